/*
 * Tests TrataErro, which shows a box titled "Erro!" with OK and the exclamation icon for a step's
 * code string. Codes in its table give fixed Portuguese texts. Code 9999 takes the number of the
 * pending error, shows the fixed text when one exists for that number (20545, 3265) and otherwise
 * a five-line report, then writes the number back into the caller's string. Code 0001, and any
 * code missing from the table, gives the report; "002" is not read as 0002. init clears the
 * pending error before every test, because 9999 and 0001 read it.
 */
#include "Banco.h"
#include "ConferenciaArquivo.h"
#include "Erro.h"
#include "Globais.h"
#include "Ponteiro.h"
#include "Respondedor.h"
#include "RoteiroMsgBox.h"
#include "TrataErro.h"

#include <QApplication>
#include <QTest>

class TstTrataErro : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        ErroPendente::limpa();
        // The 3265 text embeds this version number.
        Globais::db_versao = 47;
    }
    void mensagens_data();
    void mensagens();
    void codigo9999SubstituiVariavel();
    void codigoDoPasso_data();
    void codigoDoPasso();
    void ponteiroPadraoDuranteCaixa();
};

// Report lines are joined with a bare carriage return, unlike the \r\n and \n inside the fixed
// texts.
static const QString CR = QStringLiteral("\r");

void TstTrataErro::mensagens_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<int>("numeroPendente");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("0002") << "0002" << 0 << QStringLiteral("Número Inválido");
    QTest::newRow("0003") << "0003" << 0 << QStringLiteral("Data Inválida");
    QTest::newRow("0005") << "0005" << 0 << QStringLiteral("Erro na unidade de disco durante a gravação");
    QTest::newRow("0006") << "0006" << 0 << QStringLiteral("Impressão cancelada");
    QTest::newRow("0007") << "0007" << 0 << QStringLiteral("Problemas na impressão");
    QTest::newRow("0008") << "0008" << 0 << QStringLiteral("Data do estoque menor que a data início das atividades");
    QTest::newRow("0009") << "0009" << 0 << QStringLiteral("Caminho não encontrado");
    QTest::newRow("0010") << "0010" << 0 << QStringLiteral("Erro de acesso ao Banco de Dados");
    QTest::newRow("0011") << "0011" << 0 << QStringLiteral("Erro ao gravar no Banco de Dados");
    QTest::newRow("0012") << "0012" << 0
                          << QStringLiteral("Dare não pode ser impresso!\n\nNo Menu Iniciar\n     > Configurações\n"
                                            "       > Painel de Controle\n         > Configurações Regionais\n"
                                            "           > Número\n\n verifique se está sendo utilizada\n"
                                            " a vírgula (,) como Símbolo decimal e\n"
                                            " o ponto (.) como Símbolo de agrupamento de dígitos!");
    QTest::newRow("0061") << "0061" << 0
                          << QStringLiteral("Disquete cheio.\nInsira outro disquete no drive A:\\ ou B:\\");
    const QString impressora =
        QStringLiteral("Verifique a impressora !\r\nProvaveis causa: Impressora desligada ou \r\n"
                       "Usuario sem acesso a impressora da rede");
    const QString versao = QStringLiteral("Versão incorreta do banco de dados ...\nVersão Atual.: 47\n"
                                          "Versão que sendo Recuperada.: 00 ");
    QTest::newRow("20545 direct") << "20545" << 0 << impressora;
    QTest::newRow("9999 as 20545") << "9999" << 20545 << impressora;
    QTest::newRow("9999 as 3265") << "9999" << 3265 << versao;
    // The number field reads like a signed number with room for its sign: 61 gives " 61" after the
    // colon's space, and -2147217900 gives "-2147217900".
    const QString relatorio61 = QStringLiteral("Erro       :  61") + CR + "Programa   : Origem" + CR +
                                QStringLiteral("Descrição  : Texto") + CR + "HelpFile   : ajuda.hlp" + CR +
                                "HelpContext: 7";
    QTest::newRow("9999 as 61 is the report") << "9999" << 61 << relatorio61;
    const QString relatorio3021 = QStringLiteral("Erro       :  3021") + CR + "Programa   : Origem" + CR +
                                  QStringLiteral("Descrição  : Texto") + CR + "HelpFile   : ajuda.hlp" + CR +
                                  "HelpContext: 7";
    QTest::newRow("0001 is the report") << "0001" << 3021 << relatorio3021;
    const QString negativo = QStringLiteral("Erro       : -2147217900") + CR + "Programa   : Origem" + CR +
                             QStringLiteral("Descrição  : Texto") + CR + "HelpFile   : ajuda.hlp" + CR +
                             "HelpContext: 7";
    QTest::newRow("negative number") << "9999" << -2147217900 << negativo;
    QTest::newRow("code compared exactly")
        << "002" << 5
        << QStringLiteral("Erro       :  5") + CR + "Programa   : Origem" + CR + QStringLiteral("Descrição  : Texto") +
               CR + "HelpFile   : ajuda.hlp" + CR + "HelpContext: 7";
}

void TstTrataErro::mensagens()
{
    QFETCH(QString, codigo);
    QFETCH(int, numeroPendente);
    QFETCH(QString, esperado);
    // Zero leaves nothing pending, as init left it.
    if (numeroPendente != 0)
        ErroPendente::define(ErroInfo{numeroPendente, "Origem", "Texto", "ajuda.hlp", 7});
    RoteiroMsgBox roteiro;
    roteiro.espera(esperado, "Erro!", vbOK, vbOKOnly | vbExclamation);
    TrataErro(codigo);
}

// The code string is passed by reference: 9999 becomes the pending number in decimal, or "0" when
// nothing is pending, in which case every text field of the report is empty and HelpContext is 0.
void TstTrataErro::codigo9999SubstituiVariavel()
{
    // The third argument to Erro becomes the report's Programa line; no help file is given, so
    // HelpFile is empty and HelpContext is 0.
    ErroPendente::define(Erro(3021, "Nenhum registro atual.", "DAO.Recordset"));
    QString codigo = "9999";
    RoteiroMsgBox roteiro;
    roteiro.espera(QStringLiteral("Erro       :  3021") + CR + "Programa   : DAO.Recordset" + CR +
                       QStringLiteral("Descrição  : Nenhum registro atual.") + CR + "HelpFile   : " + CR +
                       "HelpContext: 0",
                   "Erro!");
    TrataErro(codigo);
    QCOMPARE(codigo, QStringLiteral("3021"));

    // Nothing pending: the report of error 0.
    ErroPendente::limpa();
    codigo = "9999";
    roteiro.espera(QStringLiteral("Erro       :  0") + CR + "Programa   : " + CR + QStringLiteral("Descrição  : ") +
                       CR + "HelpFile   : " + CR + "HelpContext: 0",
                   "Erro!");
    TrataErro(codigo);
    QCOMPARE(codigo, QStringLiteral("0"));
}

void TstTrataErro::codigoDoPasso_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<int>("numero"); // of the error caught
    QTest::addColumn<bool>("emUso"); // told as the file in use

    // Each code is paired with a file-in-use error and with a duplicate-key error.
    for (const char *codigo : {"0010", "0011", "0007", "0001"}) {
        QTest::addRow("%s, file in use", codigo) << codigo << int(NumeroErroBanco::ArquivoEmUso) << true;
        QTest::addRow("%s, duplicate key", codigo) << codigo << int(NumeroErroBanco::ChaveDuplicada) << false;
    }
}

// A step's own code names its failure; another program's write is none: it is told as such.
void TstTrataErro::codigoDoPasso()
{
    QFETCH(QString, codigo);
    QFETCH(int, numero);
    QFETCH(bool, emUso);
    // A refusal of an earlier step, still pending, says nothing of this one.
    ErroPendente::define(ErroArquivoEmUso(QStringLiteral("/antes/Contribuinte.mdb")));
    const Erro erro = numero == NumeroErroBanco::ArquivoEmUso
                          ? ErroArquivoEmUso(QStringLiteral("/dados/Contribuinte.mdb"))
                          : Erro(numero, QStringLiteral("Já existe um registro com esta chave (CONTRIB)."));
    // The Erro carries no source, and the Programa line expected here is the application's title.
    const QString relatorio = QStringLiteral("Erro       :  ") + QString::number(numero) + CR +
                              "Programa   : Pelmora" + CR + QStringLiteral("Descrição  : ") + erro.descricao() + CR +
                              "HelpFile   : " + CR + "HelpContext: 0";
    RoteiroMsgBox roteiro;
    // A file in use always gives the report, whatever the code, and so does 0001; otherwise the
    // step's own text, e.g. "0010" with a duplicate key shows MensagemErro("0010").
    roteiro.espera(emUso || codigo == u"0001" ? relatorio : MensagemErro(codigo), "Erro!", vbOK,
                   vbOKOnly | vbExclamation);
    TrataErro(codigo, erro);
    // The error passed in becomes the pending one, replacing the earlier refusal.
    QCOMPARE(ErroPendente::atual().numero, numero);
}

// The hourglass set before the call gives way to the default pointer while the box is up, and
// stays default afterwards.
void TstTrataErro::ponteiroPadraoDuranteCaixa()
{
    DefinePonteiro(Ponteiro::Ampulheta);
    Ponteiro durante = Ponteiro::Ampulheta;
    {
        // The braces limit the scripted responder to this one TrataErro call; it answers OK and
        // records the pointer in use while the box is shown.
        RespondedorNoEscopo guarda(InstalaRespondedorMsgBox, [&](const PedidoMsgBox &) {
            durante = PonteiroAtual();
            return int(vbOK);
        });
        TrataErro("0002");
    }
    QCOMPARE(durante, Ponteiro::Padrao);
    QCOMPARE(PonteiroAtual(), Ponteiro::Padrao);
}

QTEST_MAIN(TstTrataErro)
#include "tst_trataerro.moc"
