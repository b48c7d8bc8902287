// An older data file holds texts the program's files cannot carry (a letter outside
// Windows-1252, a non-breaking hyphen, an arrow, a check mark, a character beyond the basic
// plane) and a name stored decomposed. The installation of a new version, from the start-up
// window's "Continuar a Instalação" on, carries every taxpayer and every declaration, tells the
// user once which taxpayer and which field changed, and reaches the main window, where the user
// opens the editor on the FAC to correct it.

#include "Arranque.h"
#include "ArquivoDados.h"
#include "Continuador.h"
#include "DadosTroca.h"
#include "InstalaTroca.h"
#include "frmAbertura.h"
#include "frmPrincipal.h"

#include "FixtureEditor.h"
#include "JanelasDeTeste.h"
#include "RoteiroMsgBox.h"

#include <QAction>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString Aviso = QStringLiteral(
    "Os campos abaixo têm caracteres que o arquivo de exportação não comporta. Eles foram exportados com \"?\" no "
    "lugar de cada um desses caracteres (e com um espaço no lugar de uma quebra de linha):\n\n"
    "CPF/CNPJ 200.000.000-00, sequencial 01 - ŁUKASZ COMÉRCIO:\n"
    "- campo \"Nome / Razão Social\" da aba \"Identificação\"\n"
    "- campo \"Nome de Fantasia\" da aba \"Identificação\"\n"
    "- campo \"Complemento\" da aba \"Endereço\"\n\n"
    "CPF/CNPJ 200.000.000-00, sequencial 02 - AUTO‑PEÇAS:\n"
    "- campo \"Nome / Razão Social\" da aba \"Identificação\"\n\n"
    "CPF/CNPJ 200.000.000-02, sequencial 01 - JOSÉ CAFÉ:\n"
    "- campo \"Nome / Razão Social do Sócio\" da aba \"Sócios\" (sócio 300.000.000-00)\n\n"
    "Corrija esses campos no cadastro.");

} // namespace

class TstMigracaoTextoAntigo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstalaTroca(); }
    void daInstalacaoAoEditor();
};

void TstMigracaoTextoAntigo::daInstalacaoAoEditor()
{
    PastaCadastro pasta;
    {
        EscopoBanco b;
        // Three FACs (two of one CPF), 66 months each.
        DadosTroca::Gera(b, 3, 1, 66);
        b.executa(QStringLiteral("UPDATE CONTRIB SET No_contribuinte = 'ŁUKASZ COMÉRCIO', No_fantasia = 'LOJA ✓', "
                                 "Ed_complemento = 'SALA 12 → FUNDOS' WHERE Nu_cpf_cgc_contrib = '20000000000' AND "
                                 "Nu_sequencial = '01'"));
        b.executa(QStringLiteral("UPDATE CONTRIB SET No_contribuinte = 'AUTO‑PEÇAS' WHERE Nu_sequencial = '02'"));
        b.executa(QStringLiteral("UPDATE CONTRIB SET No_contribuinte = ? WHERE Nu_cpf_cgc_contrib = '20000000002'"),
                  {QStringLiteral("JOSE\u0301 CAFE\u0301")});
        b.executa(QStringLiteral("UPDATE SOCIO SET No_socio = 'LOJA 😀' WHERE Cpf_cgc_contribuinte = '20000000002'"));
    }
    CriaBancoDeTeste(pasta.pasta(), NomePrograma::BancoNovo);
    Executa(QStringLiteral("UPDATE PARAMETRO SET in_mostrardialogo = 'N'"), {}, CaminhoBancoNovo());

    QPointer<frmAbertura> abertura = new frmAbertura;
    QSignalSpy encerrar(abertura.data(), &frmAbertura::encerrar);
    QSignalSpy pronta(abertura.data(), &frmAbertura::prontaParaPrincipal);
    QCOMPARE(abertura->Form_Load(), frmAbertura::Resultado::AguardaBotao);
    {
        RoteiroMsgBox caixas;
        caixas.espera(Aviso, QStringLiteral("Aviso"), vbOK, vbOKOnly | vbInformation);
        caixas.espera(QStringLiteral("Instalação concluída, Tenha um bom Trabalho "), QStringLiteral("Aviso"));
        Continuador continua;
        abertura->cmdContinua->click();
        QVERIFY2(caixas.completo(), qPrintable(caixas.falhas()));
    }
    QCOMPARE(encerrar.count(), 0);
    QCOMPARE(pronta.count(), 1);

    // Every taxpayer and every declaration is in the new data file, the texts as the files took them.
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), 3);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar")), 3 * 66);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar WHERE Co_Inscricao = ?"), {DadosTroca::Inscricao(0)}),
             66);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE No_contribuinte = '?UKASZ COMÉRCIO' AND "
                                  "No_fantasia = 'LOJA ?' AND Ed_complemento = 'SALA 12 ? FUNDOS'")),
             1);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE No_contribuinte IN ('AUTO?PEÇAS', 'JOSÉ CAFÉ')")),
             2);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM SOCIO WHERE No_socio = 'LOJA ?'")), 1);
    QVERIFY(!QFile::exists(CaminhoBancoNovo()));

    // The main window opens, and the editor on the FAC shows the name to correct.
    frmPrincipal *principal = AbrePrincipal(abertura);
    QVERIFY(principal);
    {
        RoteiroMsgBox semCaixas;
        principal->mnuCadastro->trigger();
        frmAtualizaContribuinte &editor = AlteraFac(QStringLiteral("20000000000"), QStringLiteral("01"));
        QCOMPARE(Controle<QLineEdit>(editor, QStringLiteral("txtRazaoSocial"))->text(),
                 QStringLiteral("?UKASZ COMÉRCIO"));
        QVERIFY2(semCaixas.completo(), qPrintable(semCaixas.falhas()));
    }
    DescarregaJanelas();
    delete principal;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TstMigracaoTextoAntigo)
#include "tst_migracaotextoantigo.moc"
