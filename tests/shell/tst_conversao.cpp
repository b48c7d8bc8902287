// Conversion of the taxpayers' main and secondary activity codes.

#include "ConversaoAtividade.h"
#include "FixtureBanco.h"
#include "RoteiroMsgBox.h"

#include "Ponteiro.h"

#include <QtTest>

namespace {
// Seven-character codes of fixed width, so a secondary list is their plain concatenation, as in A
// + B.
const QString A = QStringLiteral("1111111");
const QString B = QStringLiteral("2222222");
const QString C = QStringLiteral("3333333");
const QString D = QStringLiteral("4444444");
const QString E = QStringLiteral("5555555");
const QString Aspas = QStringLiteral("66'6666"); // a code as a file may bring it

// Replaces the whole conversion table with the given (De, para) pairs; an empty list leaves the
// table empty, which tabelaVazia relies on.
void DefineConversoes(const QList<QPair<QString, QString>> &linhas)
{
    Executa(QStringLiteral("DELETE FROM Conversao_Atividade"));
    for (const auto &[de, para] : linhas)
        Executa(QStringLiteral("INSERT INTO Conversao_Atividade (De, para) VALUES (?, ?)"), {de, para});
}

// Adds one CONTRIB row with sequence '01'; the secondary codes go in as one string, so two codes
// make fourteen characters.
void InsereContribuinte(const QString &cpf, const QString &principal, const QString &secundarias)
{
    Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Co_ativ_economica, "
                           "co_atv_secundaria) VALUES (?, '01', ?, ?)"),
            {cpf, principal, secundarias});
}

// The column name is joined into the SQL, so callers pass only the fixed column names used here;
// texto(0) gives the first field of the first row.
QString Campo(const QString &cpf, const QString &coluna)
{
    EscopoBanco b;
    return b
        .consulta(QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ?"),
                  {cpf})
        .texto(0);
}
}

class TstConversao : public QObject {
    Q_OBJECT
private slots:
    void tabelaVazia();
    void principalSegueCadeiaSecundariaNao();
    void secundariaSoReescreveListasAlteradas();
};

void TstConversao::tabelaVazia()
{
    PastaComBanco pasta;
    DefineConversoes({});
    InsereContribuinte(QStringLiteral("11144477735"), A, A + B);
    RoteiroMsgBox roteiro;
    // The scripted box has this text and title and is answered with OK; the row must come through
    // both passes unchanged.
    roteiro.espera(QStringLiteral("Não Existem registros na tabela Conversao_Atividade"), QStringLiteral("Mensagem"),
                   vbOK, vbOKOnly | vbInformation);
    ConverteAtividadePrincipal();
    ConverteAtividadeSecundaria();
    QCOMPARE(Campo(QStringLiteral("11144477735"), QStringLiteral("Co_ativ_economica")), A);
    QCOMPARE(Campo(QStringLiteral("11144477735"), QStringLiteral("co_atv_secundaria")), A + B);
    QCOMPARE(PonteiroAtual(), Ponteiro::Seta);
}

void TstConversao::principalSegueCadeiaSecundariaNao()
{
    PastaComBanco pasta;
    // A converts to B and B to C, so a code can follow two steps; Aspas carries a quote inside the
    // code.
    DefineConversoes({{A, B}, {B, C}, {Aspas, D}});
    InsereContribuinte(QStringLiteral("11144477735"), A, A);
    InsereContribuinte(QStringLiteral("11222333000181"), Aspas, Aspas + A);
    RoteiroMsgBox roteiro;
    ConverteAtividadePrincipal();
    ConverteAtividadeSecundaria();
    // The main code follows the chain: A to B, then B to C.
    QCOMPARE(Campo(QStringLiteral("11144477735"), QStringLiteral("Co_ativ_economica")), C);
    // The secondary list takes one step only: A becomes B, not C.
    QCOMPARE(Campo(QStringLiteral("11144477735"), QStringLiteral("co_atv_secundaria")), B);
    QCOMPARE(Campo(QStringLiteral("11222333000181"), QStringLiteral("Co_ativ_economica")), D);
    // The list is read as seven-character codes: 66'6666 becomes D and 1111111 becomes B, in their
    // order.
    QCOMPARE(Campo(QStringLiteral("11222333000181"), QStringLiteral("co_atv_secundaria")), D + B);
    QCOMPARE(PonteiroAtual(), Ponteiro::Seta);
}

void TstConversao::secundariaSoReescreveListasAlteradas()
{
    PastaComBanco pasta;
    DefineConversoes({{B, D}});
    InsereContribuinte(QStringLiteral("11144477735"), E, A + B);
    InsereContribuinte(QStringLiteral("11222333000181"), E, E);
    InsereContribuinte(QStringLiteral("00000000000"), E, QString());
    // The trigger logs every UPDATE naming co_atv_secundaria, even one writing the same value, so
    // its rows count the lists the pass rewrote.
    Executa(QStringLiteral("CREATE TABLE Escritas (cpf TEXT)"));
    Executa(QStringLiteral("CREATE TRIGGER anota AFTER UPDATE OF co_atv_secundaria ON CONTRIB "
                           "BEGIN INSERT INTO Escritas VALUES (NEW.Nu_cpf_cgc_contrib); END"));
    RoteiroMsgBox roteiro;
    ConverteAtividadeSecundaria();
    QCOMPARE(Campo(QStringLiteral("11144477735"), QStringLiteral("co_atv_secundaria")), A + D);
    QCOMPARE(Campo(QStringLiteral("11222333000181"), QStringLiteral("co_atv_secundaria")), E);
    EscopoBanco b;
    const Registros escritas = b.consulta(QStringLiteral("SELECT cpf FROM Escritas"));
    // Only the list holding B was written; the list of E alone and the empty list were left alone.
    QCOMPARE(escritas.quantidade(), 1);
    QCOMPARE(escritas.texto(0), QStringLiteral("11144477735"));
}

QTEST_GUILESS_MAIN(TstConversao)
#include "tst_conversao.moc"
