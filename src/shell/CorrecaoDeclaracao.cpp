#include "CorrecaoDeclaracao.h"

#include "Banco.h"
#include "CaixaErroRotina.h"
#include "Erro.h"
#include "EsquemaCfop.h"
#include "Ponteiro.h"
#include "RegistroJanelas.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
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

// Every group of the table, in its order, checked before anything is changed.
std::vector<GrupoCfop> carregaConversaoCfop(const EscopoBanco &banco)
{
    std::vector<GrupoCfop> grupos;
    for (Registros r =
             banco.consulta(QStringLiteral("SELECT cfop_novo, Cfop_Grupo FROM Conversao_CFOP ORDER BY rowid"));
         !r.eof(); r.proximo())
        grupos.push_back({r.texto(0), CodigosDoGrupoCfop(r.texto(1))});
    return grupos;
}

// The values of a line that a regrouping adds into the line the declaration already has under
// the group's new code.
const QString SomaNaLinhaExistente =
    QStringLiteral(" ON CONFLICT (Co_Inscricao, Da_Declaracao, Co_Operacao) DO UPDATE SET "
                   "Va_Camp1 = Va_Camp1 + excluded.Va_Camp1, Va_Camp2 = Va_Camp2 + excluded.Va_Camp2, "
                   "Va_Camp3 = Va_Camp3 + excluded.Va_Camp3, Va_Camp4 = Va_Camp4 + excluded.Va_Camp4, "
                   "Va_Camp5 = Va_Camp5 + excluded.Va_Camp5");

QString marcas(qsizetype quantidade) { return QStringList(quantidade, QStringLiteral("?")).join(QStringLiteral(", ")); }

// The declarations a regrouping works on, and the sums of one group in each: tables of the
// connection's own, which no other program sees.
void preparaSelecao(const EscopoBanco &banco)
{
    banco.executa(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS CfopDeclaracoes (Co_Inscricao TEXT NOT NULL, "
                                 "Da_Declaracao TEXT NOT NULL, PRIMARY KEY (Co_Inscricao, Da_Declaracao)) "
                                 "WITHOUT ROWID"));
    banco.executa(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS CfopSomas (Co_Inscricao TEXT NOT NULL, "
                                 "Da_Declaracao TEXT NOT NULL, Va_Camp1 REAL, Va_Camp2 REAL, Va_Camp3 REAL, "
                                 "Va_Camp4 REAL, Va_Camp5 REAL, PRIMARY KEY (Co_Inscricao, Da_Declaracao)) "
                                 "WITHOUT ROWID"));
    banco.executa(QStringLiteral("DELETE FROM temp.CfopDeclaracoes"));
}

// Applies the groups one after another to the lines of every declaration of CfopDeclaracoes,
// each group to what the previous ones left, one statement per step for all of them. True when
// a line changed.
bool reagrupa(const EscopoBanco &banco, const std::vector<GrupoCfop> &grupos)
{
    bool mudou = false;
    for (const GrupoCfop &grupo : grupos) {
        const QVariantList codigos(grupo.antigos.cbegin(), grupo.antigos.cend());
        const QString doGrupo = QStringLiteral("Co_Operacao IN (") + marcas(codigos.size()) + QLatin1Char(')');
        banco.executa(QStringLiteral("DELETE FROM temp.CfopSomas"));
        // Declaration by declaration (CROSS JOIN keeps that order: the lines of the few chosen
        // are looked up by key, never the whole table read), each one's lines by their key, so
        // they are summed in the key's order.
        if (banco.executa(QStringLiteral("INSERT INTO temp.CfopSomas SELECT s.Co_Inscricao, s.Da_Declaracao, "
                                         "sum(d.Va_Camp1), sum(d.Va_Camp2), sum(d.Va_Camp3), sum(d.Va_Camp4), "
                                         "sum(d.Va_Camp5) FROM temp.CfopDeclaracoes s CROSS JOIN DeclCamp d "
                                         "ON d.Co_Inscricao = s.Co_Inscricao AND d.Da_Declaracao = s.Da_Declaracao "
                                         "WHERE d.") +
                              doGrupo + QStringLiteral(" GROUP BY s.Co_Inscricao, s.Da_Declaracao"),
                          codigos) == 0)
            continue;
        banco.executa(QStringLiteral("DELETE FROM DeclCamp WHERE ") + doGrupo +
                          QStringLiteral(" AND (Co_Inscricao, Da_Declaracao) IN "
                                         "(SELECT Co_Inscricao, Da_Declaracao FROM temp.CfopSomas)"),
                      codigos);
        banco.executa(QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1, "
                                     "Va_Camp2, Va_Camp3, Va_Camp4, Va_Camp5) SELECT Co_Inscricao, Da_Declaracao, ?, "
                                     "Va_Camp1, Va_Camp2, Va_Camp3, Va_Camp4, Va_Camp5 FROM temp.CfopSomas WHERE 1") +
                          SomaNaLinhaExistente,
                      {grupo.novo});
        mudou = true;
    }
    return mudou;
}

// Regroups the declarations of CfopDeclaracoes: all of them together; when that fails, each on
// its own, whole or not at all, so that one declaration's failure ends its own conversion only
// (each such failure shown). Empty when the engine dropped the whole run (a full disk): nothing
// of it will be kept, and the failure has been shown once.
std::optional<bool> reagrupaSelecao(const EscopoBanco &banco, const TransacaoBanco &execucao,
                                    const std::vector<GrupoCfop> &grupos)
{
    try {
        TransacaoBanco todas(banco);
        const bool mudou = reagrupa(banco, grupos);
        todas.confirma();
        return mudou;
    } catch (const std::exception &e) {
        if (execucao.perdida()) {
            MostraErroRotina(e, TituloOrganiza);
            return std::nullopt;
        }
    }
    std::vector<std::pair<QString, QString>> declaracoes;
    for (Registros r = banco.consulta(QStringLiteral("SELECT Co_Inscricao, Da_Declaracao FROM temp.CfopDeclaracoes"));
         !r.eof(); r.proximo())
        declaracoes.emplace_back(r.texto(0), r.texto(1));
    bool mudou = false;
    for (const auto &[inscricao, referencia] : declaracoes) {
        try {
            TransacaoBanco uma(banco);
            banco.executa(QStringLiteral("DELETE FROM temp.CfopDeclaracoes"));
            banco.executa(QStringLiteral("INSERT INTO temp.CfopDeclaracoes VALUES (?, ?)"), {inscricao, referencia});
            const bool esta = reagrupa(banco, grupos);
            uma.confirma();
            mudou = mudou || esta;
        } catch (const std::exception &e) {
            MostraErroRotina(e, TituloOrganiza);
            if (execucao.perdida())
                return std::nullopt;
            DefinePonteiro(Ponteiro::Ampulheta);
        }
    }
    return mudou;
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

// One notice for the run, once it is committed: each window reads the rows as they are now.
void avisa(const RegistroDados &registro) { RegistroJanelas::AvisaMudanca({registro, {}, nullptr}); }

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
                                 "Va_Camp2, Va_Camp3, Va_Camp4, Va_Camp5) VALUES (?, ?, ?, ?, ?, ?, ?, ?)") +
                      SomaNaLinhaExistente,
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
        const QString fora = foraDasAbertas(valores);
        apagadas = banco.executa(QStringLiteral("DELETE FROM DeclCamp WHERE ") + CondicaoLinhaBranca + fora, valores);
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
    try {
        const PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Seta);
        EscopoBanco banco;
        QVariantList valores{UltimaReferenciaCfopAntigo};
        for (const QString &codigo : CfopsIncorretosAte2002())
            valores.append(codigo);
        const QString selecao = QStringLiteral("INSERT INTO temp.CfopDeclaracoes SELECT DISTINCT Co_Inscricao, "
                                               "Da_Declaracao FROM DeclCamp WHERE Da_Declaracao <= ? AND "
                                               "Co_Operacao IN (") +
                                marcas(valores.size() - 1) + QLatin1Char(')') + foraDasAbertas(valores);
        // The run is written to the disk once, at its end.
        TransacaoBanco execucao(banco);
        preparaSelecao(banco);
        if (banco.executa(selecao, valores) == 0)
            return;
        // The table is read and checked once for all declarations: a group that is not a list
        // of codes stops the conversion before anything is deleted.
        std::vector<GrupoCfop> grupos;
        try {
            grupos = carregaConversaoCfop(banco);
        } catch (const std::exception &e) {
            MostraErroRotina(e, TituloOrganiza);
            return;
        }
        const std::optional<bool> convertidas = reagrupaSelecao(banco, execucao, grupos);
        if (!convertidas)
            return;
        execucao.confirma();
        mudou = *convertidas;
    } catch (const std::exception &e) {
        MostraErroRotina(e, TituloSeleciona);
    }
    if (mudou)
        avisa(RegistroDados::arquivo());
}

void OrganizaCfopNovo(const QString &inscricao, const QString &referencia)
{
    if (RegistroJanelas::EmEdicao(RegistroDados::declaracao(inscricao, referencia)))
        return;
    bool mudou = false;
    try {
        const PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Seta);
        EscopoBanco banco;
        const std::vector<GrupoCfop> grupos = carregaConversaoCfop(banco);
        // Converted whole or not at all.
        TransacaoBanco transacao(banco);
        preparaSelecao(banco);
        banco.executa(QStringLiteral("INSERT INTO temp.CfopDeclaracoes VALUES (?, ?)"), {inscricao, referencia});
        mudou = reagrupa(banco, grupos);
        transacao.confirma();
    } catch (const std::exception &e) {
        MostraErroRotina(e, TituloOrganiza);
        return;
    }
    if (mudou)
        avisa(RegistroDados::declaracao(inscricao, referencia));
}
