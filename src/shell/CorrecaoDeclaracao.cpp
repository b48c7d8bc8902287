#include "CorrecaoDeclaracao.h"

#include "Banco.h"
#include "CaixaErroRotina.h"
#include "Erro.h"
#include "Ponteiro.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace {

// Lines from this code up are the fixed GIAM lines, never a typed CFOP.
const QString PrimeiraLinhaFixa = QStringLiteral("8999");
// The last reference month (AAAAMM) of the CFOP table replaced in 01/2003.
const QString UltimaReferenciaCfopAntigo = QStringLiteral("200212");

// The codes of the replaced table that mark a declaration for conversion.
constexpr const char16_t *CfopsAntigos[] = {
    u"1111", u"1113", u"1116", u"1117", u"1118", u"1120", u"1121", u"1122", u"1125", u"1203", u"1204", u"1206", u"1208", u"1209",
    u"1254", u"1306", u"1356", u"1414", u"1503", u"1504", u"1553", u"1554", u"1555", u"1601", u"1602", u"1902", u"1903", u"1905",
    u"1906", u"1907", u"1908", u"1909", u"1910", u"1911", u"1912", u"1913", u"1914", u"1915", u"1916", u"1917", u"1918", u"1920",
    u"1921", u"1922", u"1923", u"1924", u"1925", u"1926", u"2111", u"2113", u"2116", u"2117", u"2118", u"2120", u"2121", u"2122",
    u"2125", u"2203", u"2204", u"2206", u"2208", u"2254", u"2306", u"2356", u"2414", u"2503", u"2504", u"2553", u"2554", u"2555",
    u"2902", u"2903", u"2905", u"2906", u"2907", u"2908", u"2909", u"2910", u"2911", u"2912", u"2913", u"2914", u"2915", u"2916",
    u"2917", u"2918", u"2920", u"2921", u"2922", u"2923", u"2924", u"2925", u"3206", u"3211", u"3355", u"3356", u"3503", u"3553",
    u"3930", u"5109", u"5110", u"5111", u"5112", u"5113", u"5114", u"5115", u"5116", u"5117", u"5118", u"5119", u"5120", u"5122",
    u"5123", u"5125", u"5206", u"5208", u"5209", u"5210", u"5254", u"5255", u"5302", u"5304", u"5305", u"5306", u"5352", u"5354",
    u"5355", u"5356", u"5401", u"5405", u"5412", u"5413", u"5554", u"5555", u"5556", u"5557", u"5601", u"5602", u"5606", u"5902",
    u"5903", u"5905", u"5906", u"5907", u"5908", u"5909", u"5910", u"5911", u"5912", u"5913", u"5914", u"5915", u"5916", u"5917",
    u"5918", u"5919", u"5920", u"5921", u"5922", u"5923", u"5924", u"5926", u"5927", u"5928", u"5929", u"5931", u"5932", u"6109",
    u"6110", u"6111", u"6112", u"6113", u"6114", u"6115", u"6116", u"6117", u"6118", u"6119", u"6120", u"6122", u"6123", u"6125",
    u"6206", u"6208", u"6209", u"6254", u"6255", u"6302", u"6304", u"6305", u"6306", u"6352", u"6354", u"6355", u"6356", u"6401",
    u"6404", u"6412", u"6413", u"6414", u"6554", u"6555", u"6556", u"6557", u"6902", u"6903", u"6905", u"6906", u"6907", u"6908",
    u"6909", u"6910", u"6911", u"6912", u"6913", u"6914", u"6915", u"6916", u"6917", u"6918", u"6919", u"6920", u"6921", u"6922",
    u"6923", u"6924", u"6929", u"6931", u"6932", u"7127", u"7206", u"7210",};
static_assert(std::size(CfopsAntigos) == 232);

constexpr int CamposValor = 5;
using Valores = std::array<double, CamposValor>;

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
    for (Registros r = banco.consulta(QStringLiteral("SELECT cfop_novo, Cfop_Grupo FROM Conversao_CFOP ORDER BY rowid"));
         !r.eof(); r.proximo())
        grupos.push_back({r.texto(0), CodigosDoGrupoCfop(r.texto(1))});
    return grupos;
}

// Applies the groups one after another to the declaration's lines, each to what the
// previous ones left. The lines are read once; the database follows the same steps.
void reagrupa(const EscopoBanco &banco, const std::vector<GrupoCfop> &grupos, const QString &inscricao,
              const QString &referencia)
{
    if (grupos.empty())
        return;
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

    TransacaoBanco transacao(banco);
    for (const GrupoCfop &grupo : grupos) {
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
        banco.executa(QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1, "
                                     "Va_Camp2, Va_Camp3, Va_Camp4, Va_Camp5) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                                     "ON CONFLICT (Co_Inscricao, Da_Declaracao, Co_Operacao) DO UPDATE SET "
                                     "Va_Camp1 = Va_Camp1 + excluded.Va_Camp1, Va_Camp2 = Va_Camp2 + excluded.Va_Camp2, "
                                     "Va_Camp3 = Va_Camp3 + excluded.Va_Camp3, Va_Camp4 = Va_Camp4 + excluded.Va_Camp4, "
                                     "Va_Camp5 = Va_Camp5 + excluded.Va_Camp5"),
                      {inscricao, referencia, grupo.novo, soma[0], soma[1], soma[2], soma[3], soma[4]});
        Valores &destino = linhas[grupo.novo];
        for (size_t i = 0; i < soma.size(); ++i)
            destino[i] += soma[i];
    }
    transacao.confirma();
}

bool ehCodigoCfop(const QString &codigo)
{
    return (codigo.size() == 3 || codigo.size() == 4)
        && std::all_of(codigo.cbegin(), codigo.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QStringList CodigosDoGrupoCfop(const QString &grupo)
{
    QStringList codigos;
    for (const QString &parte : grupo.split(QLatin1Char(','))) {
        const QString item = parte.trimmed();
        const bool entreAspas = item.size() >= 2 && item.front() == item.back()
            && (item.front() == u'\'' || item.front() == u'"');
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
    try {
        DefinePonteiro(Ponteiro::Ampulheta);
        EscopoBanco banco;
        banco.executa(QStringLiteral("DELETE FROM DeclCamp WHERE Co_Operacao < ? AND Va_Camp1 = 0 AND Va_Camp2 = 0 "
                                     "AND Va_Camp3 = 0 AND Va_Camp4 = 0 AND Va_Camp5 = 0"),
                      {PrimeiraLinhaFixa});
        DefinePonteiro(Ponteiro::Seta);
    } catch (const std::exception &e) {
        MostraErroRotina(e, TituloRemove);
    }
}

void SelecionaCfopIncorreto()
{
    try {
        DefinePonteiro(Ponteiro::Ampulheta);
        EscopoBanco banco;
        QVariantList valores{UltimaReferenciaCfopAntigo};
        QStringList marcas;
        for (const char16_t *codigo : CfopsAntigos) {
            valores.append(QString::fromUtf16(codigo));
            marcas.append(QStringLiteral("?"));
        }
        const Registros declaracoes =
            banco.consulta(QStringLiteral("SELECT DISTINCT Co_Inscricao, Da_Declaracao FROM DeclCamp WHERE "
                                          "Da_Declaracao <= ? AND Co_Operacao IN (")
                               + marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                           valores);
        if (!declaracoes.eof()) {
            // The table is read and checked once for all declarations: a group that is not a
            // list of codes stops the conversion before anything is deleted.
            std::vector<GrupoCfop> grupos;
            try {
                grupos = carregaConversaoCfop(banco);
            } catch (const std::exception &e) {
                MostraErroRotina(e, TituloOrganiza);
                return;
            }
            // Each declaration is converted whole or not at all (a savepoint of its own); the
            // run is written to the disk once, at its end.
            TransacaoBanco execucao(banco);
            for (Registros r = declaracoes; !r.eof(); r.proximo()) {
                try {
                    reagrupa(banco, grupos, r.texto(0), r.texto(1));
                } catch (const std::exception &e) {
                    // One declaration's failure ends its own conversion only.
                    MostraErroRotina(e, TituloOrganiza);
                    DefinePonteiro(Ponteiro::Ampulheta);
                }
            }
            execucao.confirma();
        }
        DefinePonteiro(Ponteiro::Seta);
    } catch (const std::exception &e) {
        MostraErroRotina(e, TituloSeleciona);
    }
}

void OrganizaCfopNovo(const QString &inscricao, const QString &referencia)
{
    try {
        DefinePonteiro(Ponteiro::Ampulheta);
        EscopoBanco banco;
        reagrupa(banco, carregaConversaoCfop(banco), inscricao, referencia);
        DefinePonteiro(Ponteiro::Seta);
    } catch (const std::exception &e) {
        MostraErroRotina(e, TituloOrganiza);
    }
}
