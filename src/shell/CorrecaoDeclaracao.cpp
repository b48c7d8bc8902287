#include "CorrecaoDeclaracao.h"

#include "Banco.h"
#include "CaixaErroRotina.h"
#include "Erro.h"
#include "EsquemaCfop.h"
#include "Ponteiro.h"
#include "RegistroJanelas.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <vector>

namespace {

// Lines from this code up are the fixed GIAM lines, never a typed CFOP.
const QString PrimeiraLinhaFixa = QStringLiteral("8999");
// The last reference month (AAAAMM) of the CFOP table replaced in 01/2003.
const QString UltimaReferenciaCfopAntigo = QStringLiteral("200212");

struct GrupoCfop {
    QString novo;
    QStringList antigos;
};

const QString TituloRemove = QStringLiteral("Erro RemoveRegistroBranco");
const QString TituloSeleciona = QStringLiteral("Erro SelecionaCfopIncorreto");
const QString TituloOrganiza = QStringLiteral("Erro OrganizaCfopNovo");

constexpr int CamposValor = 5;
using Valores = std::array<double, CamposValor>;

// The table read and checked once, before anything is changed: its groups in order and, for
// each old code, the groups that hold it.
struct ConversaoCfop {
    std::vector<GrupoCfop> grupos;
    // By their places in `grupos`, in order.
    QHash<QString, std::vector<size_t>> gruposDoCodigo;
    // Every old code once, as the values of an IN list.
    QVariantList antigos;
};

ConversaoCfop carregaConversaoCfop(const EscopoBanco &banco)
{
    ConversaoCfop conversao;
    for (Registros r =
             banco.consulta(QStringLiteral("SELECT cfop_novo, Cfop_Grupo FROM Conversao_CFOP ORDER BY rowid"));
         !r.eof(); r.proximo()) {
        const size_t lugar = conversao.grupos.size();
        conversao.grupos.push_back({r.texto(0), CodigosDoGrupoCfop(r.texto(1))});
        for (const QString &codigo : std::as_const(conversao.grupos.back().antigos)) {
            std::vector<size_t> &grupos = conversao.gruposDoCodigo[codigo];
            if (grupos.empty())
                conversao.antigos.append(codigo);
            if (grupos.empty() || grupos.back() != lugar)
                grupos.push_back(lugar);
        }
    }
    return conversao;
}

QString marcas(qsizetype quantidade) { return QStringList(quantidade, QStringLiteral("?")).join(QStringLiteral(", ")); }

// Applies the groups one after another to the declaration's lines, each to what the
// previous ones left. The lines are read once, inside the declaration's own transaction, so that
// what is summed is what is deleted; the database follows the same steps.
void reagrupa(const EscopoBanco &banco, const ConversaoCfop &conversao, const QString &inscricao,
              const QString &referencia)
{
    if (conversao.grupos.empty())
        return;
    TransacaoBanco transacao(banco);
    std::map<QString, Valores> linhas;
    for (Registros r = banco.consulta(QStringLiteral("SELECT Co_Operacao, Va_Camp1, Va_Camp2, Va_Camp3, Va_Camp4, "
                                                     "Va_Camp5 FROM DeclCamp WHERE Co_Inscricao = ? AND "
                                                     "Da_Declaracao = ?"),
                                      {inscricao, referencia});
         !r.eof(); r.proximo()) {
        Valores &v = linhas[r.texto(0)];
        for (int i = 0; i < CamposValor; ++i)
            v[size_t(i)] = r.numero(i + 1);
    }

    // Only a group that holds a code the declaration has, or comes to have under an earlier
    // group's new code, can find a line: those are taken in the table's order.
    std::set<size_t> aExaminar;
    const auto examina = [&](const QString &codigo, size_t aPartirDe) {
        const auto grupos = conversao.gruposDoCodigo.constFind(codigo);
        if (grupos != conversao.gruposDoCodigo.cend())
            for (size_t lugar : *grupos)
                if (lugar >= aPartirDe)
                    aExaminar.insert(lugar);
    };
    for (const auto &linha : linhas)
        examina(linha.first, 0);
    while (!aExaminar.empty()) {
        const size_t lugar = *aExaminar.begin();
        aExaminar.erase(aExaminar.begin());
        const GrupoCfop &grupo = conversao.grupos[lugar];
        QStringList achados;
        for (const QString &codigo : grupo.antigos)
            if (linhas.count(codigo) && !achados.contains(codigo))
                achados.append(codigo);
        if (achados.isEmpty())
            continue;
        // Summed in the lines' own order, as a query over the key returns them.
        std::sort(achados.begin(), achados.end());
        Valores soma{};
        for (const QString &codigo : std::as_const(achados)) {
            const Valores &v = linhas[codigo];
            for (size_t i = 0; i < soma.size(); ++i)
                soma[i] += v[i];
            linhas.erase(codigo);
            banco.executa(QStringLiteral("DELETE FROM DeclCamp WHERE Co_Inscricao = ? AND Da_Declaracao = ? AND "
                                         "Co_Operacao = ?"),
                          {inscricao, referencia, codigo});
        }
        // A line the declaration already has under the new code receives the sums.
        SomaNaLinhaDeclaracao(banco, inscricao, referencia, grupo.novo, soma);
        Valores &destino = linhas[grupo.novo];
        for (size_t i = 0; i < soma.size(); ++i)
            destino[i] += soma[i];
        examina(grupo.novo, lugar + 1);
    }
    transacao.confirma();
}

// Leaves the declarations open in an editing window (rarely more than one) out of a statement
// over DeclCamp: the window shows and writes their lines, and they are taken the next time. The
// clause to add to the statement's condition; their keys are added to its values.
QString foraDasAbertas(QVariantList &valores)
{
    QStringList chaves;
    for (const RegistroDados &r : RegistroJanelas::RegistrosEmEdicao())
        if (r.alcance == RegistroDados::Alcance::Declaracao) {
            chaves << QStringLiteral("(?, ?)");
            valores << r.chave << r.mes;
        }
    if (chaves.isEmpty())
        return QString();
    return QStringLiteral(" AND (Co_Inscricao, Da_Declaracao) NOT IN (VALUES ") + chaves.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

// One notice for the run, once it is committed: the windows that show declaration lines read them
// as they are now.
void avisa(const RegistroDados &registro)
{
    RegistroJanelas::AvisaMudanca({registro, {}, nullptr, ParteDados::Linhas});
}

const QString CondicaoLinhaBranca =
    QStringLiteral("Co_Operacao < ? AND Va_Camp1 = 0 AND Va_Camp2 = 0 AND Va_Camp3 = 0 AND Va_Camp4 = 0 AND "
                   "Va_Camp5 = 0");

bool ehCodigoCfop(const QString &codigo)
{
    return (codigo.size() == 3 || codigo.size() == 4) &&
           std::all_of(codigo.cbegin(), codigo.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

void SomaNaLinhaDeclaracao(const EscopoBanco &banco, const QString &inscricao, const QString &referencia,
                           const QString &codigo, const std::array<double, 5> &valores)
{
    banco.executa(QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1, "
                                 "Va_Camp2, Va_Camp3, Va_Camp4, Va_Camp5) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                                 "ON CONFLICT (Co_Inscricao, Da_Declaracao, Co_Operacao) DO UPDATE SET "
                                 "Va_Camp1 = Va_Camp1 + excluded.Va_Camp1, Va_Camp2 = Va_Camp2 + excluded.Va_Camp2, "
                                 "Va_Camp3 = Va_Camp3 + excluded.Va_Camp3, Va_Camp4 = Va_Camp4 + excluded.Va_Camp4, "
                                 "Va_Camp5 = Va_Camp5 + excluded.Va_Camp5"),
                  {inscricao, referencia, codigo, valores[0], valores[1], valores[2], valores[3], valores[4]});
}

QStringList CodigosDoGrupoCfop(const QString &grupo)
{
    QStringList codigos;
    for (const QString &parte : grupo.split(QLatin1Char(','))) {
        const QString item = parte.trimmed();
        const bool entreAspas =
            item.size() >= 2 && item.front() == item.back() && (item.front() == u'\'' || item.front() == u'"');
        const QString codigo = entreAspas ? item.mid(1, item.size() - 2) : QString();
        if (!ehCodigoCfop(codigo))
            throw Erro(NumeroErroCorrecao::GrupoCfopInvalido,
                       QStringLiteral("Grupo de CFOP inválido na tabela Conversao_CFOP: ") + grupo);
        codigos.append(codigo);
    }
    return codigos;
}

void RemoveRegistroBranco()
{
    qint64 apagadas = 0;
    try {
        const PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Seta);
        EscopoBanco banco;
        QVariantList valores{PrimeiraLinhaFixa};
        const QString condicao = CondicaoLinhaBranca + foraDasAbertas(valores);
        // A delete that finds nothing would still take the file's write lock and wait for every
        // program reading it.
        if (banco.ha(QStringLiteral("DeclCamp"), condicao, valores))
            apagadas = banco.executa(QStringLiteral("DELETE FROM DeclCamp WHERE ") + condicao, valores);
    } catch (const std::exception &e) {
        MostraErroRotina(e, TituloRemove);
        return;
    }
    if (apagadas > 0)
        avisa(RegistroDados::arquivo());
}

void SelecionaCfopIncorreto()
{
    bool mudou = false;
    std::vector<CaixaRotina> caixas;
    try {
        const PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Seta);
        EscopoBanco banco;
        QVariantList valores{UltimaReferenciaCfopAntigo};
        for (const QString &codigo : CfopsIncorretosAte2002())
            valores.append(codigo);
        const QString codigos = marcas(valores.size() - 1);
        const QString fora = foraDasAbertas(valores);
        const Registros declaracoes = banco.consulta(QStringLiteral("SELECT DISTINCT Co_Inscricao, Da_Declaracao "
                                                                    "FROM DeclCamp WHERE Da_Declaracao <= ? AND "
                                                                    "Co_Operacao IN (") +
                                                         codigos + QLatin1Char(')') + fora,
                                                     valores);
        if (!declaracoes.eof()) {
            // The table is read and checked once for all declarations: a group that is not a
            // list of codes stops the conversion before anything is deleted.
            ConversaoCfop conversao;
            try {
                conversao = carregaConversaoCfop(banco);
            } catch (const std::exception &e) {
                caixas.push_back(CaixaErroRotina(e, TituloOrganiza));
            }
            // Only the declarations with a line of some group change: with none, no transaction
            // begins, and no other program's write is waited for. When every code that chose them
            // is in some group, each has such a line.
            const QStringList &marcadores = CfopsIncorretosAte2002();
            const bool todasComGrupo =
                !conversao.grupos.empty() && std::all_of(marcadores.cbegin(), marcadores.cend(), [&](const QString &c) {
                    return conversao.gruposDoCodigo.contains(c);
                });
            QSet<std::pair<QString, QString>> comGrupo;
            if (!todasComGrupo && !conversao.antigos.isEmpty()) {
                QVariantList valoresGrupo{UltimaReferenciaCfopAntigo};
                valoresGrupo.append(conversao.antigos);
                for (Registros r = banco.consulta(QStringLiteral("SELECT DISTINCT Co_Inscricao, Da_Declaracao FROM "
                                                                 "DeclCamp WHERE Da_Declaracao <= ? AND "
                                                                 "Co_Operacao IN (") +
                                                      marcas(conversao.antigos.size()) + QLatin1Char(')'),
                                                  valoresGrupo);
                     !r.eof(); r.proximo())
                    comGrupo.insert({r.texto(0), r.texto(1)});
            }
            std::vector<std::pair<QString, QString>> aConverter;
            for (Registros r = declaracoes; !r.eof(); r.proximo())
                if (todasComGrupo || comGrupo.contains({r.texto(0), r.texto(1)}))
                    aConverter.emplace_back(r.texto(0), r.texto(1));
            if (!aConverter.empty()) {
                // Each declaration is converted whole or not at all (a savepoint of its own); the
                // run is written to the disk once, at its end.
                TransacaoBanco execucao(banco);
                bool convertidas = false;
                for (const auto &[inscricao, referencia] : aConverter) {
                    try {
                        reagrupa(banco, conversao, inscricao, referencia);
                        convertidas = true;
                    } catch (const std::exception &e) {
                        // One declaration's failure ends its own conversion only, unless the engine
                        // dropped the whole run (a full disk): then nothing of it is kept, and the
                        // failure is told once.
                        if (execucao.perdida()) {
                            caixas = {CaixaErroRotina(e, TituloOrganiza)};
                            convertidas = false;
                            break;
                        }
                        caixas.push_back(CaixaErroRotina(e, TituloOrganiza));
                    }
                }
                if (!execucao.perdida())
                    execucao.confirma();
                mudou = convertidas;
            }
        }
    } catch (const std::exception &e) {
        // Nothing of the run was kept: the failures of single declarations went with it.
        caixas = {CaixaErroRotina(e, TituloSeleciona)};
    }
    // Told once the file is let go: the user's answer holds nothing of it.
    for (const CaixaRotina &caixa : caixas)
        MostraCaixaRotina(caixa);
    if (mudou)
        avisa(RegistroDados::arquivo());
}

void OrganizaCfopNovo(const QString &inscricao, const QString &referencia)
{
    if (RegistroJanelas::EmEdicao(RegistroDados::declaracao(inscricao, referencia)))
        return;
    try {
        const PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Seta);
        EscopoBanco banco;
        const ConversaoCfop conversao = carregaConversaoCfop(banco);
        QVariantList valores{inscricao, referencia};
        valores.append(conversao.antigos);
        // A declaration with no line of any group changes in nothing: no transaction begins.
        if (conversao.antigos.isEmpty() ||
            !banco.ha(QStringLiteral("DeclCamp"),
                      QStringLiteral("Co_Inscricao = ? AND Da_Declaracao = ? AND Co_Operacao IN (") +
                          marcas(conversao.antigos.size()) + QLatin1Char(')'),
                      valores))
            return;
        reagrupa(banco, conversao, inscricao, referencia);
    } catch (const std::exception &e) {
        MostraErroRotina(e, TituloOrganiza);
        return;
    }
    avisa(RegistroDados::declaracao(inscricao, referencia));
}
