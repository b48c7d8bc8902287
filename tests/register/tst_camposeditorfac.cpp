// How a message names a stored FAC field: by the tab and the caption the editor shows, checked
// against the editor itself, and the exact texts built from them.

#include "CamposEditorFac.h"
#include "ControleAbas.h"
#include "FixtureEditor.h"
#include "RoteiroMsgBox.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

namespace {

// What the editor shows as the control's caption: the label beside it, or its own frame or box text.
QString Legenda(frmAtualizaContribuinte &editor, QWidget *controle)
{
    // The label named "lbl_" plus the control's object name wins even over a frame's title or a
    // button's own text; for a control named txtCep it is lbl_txtCep.
    if (auto *rotulo = editor.findChild<QLabel *>(QStringLiteral("lbl_") + controle->objectName()))
        return rotulo->text().trimmed();
    if (auto *moldura = qobject_cast<QGroupBox *>(controle))
        return moldura->title().trimmed();
    // An '&' in a button's text marks its access key and is not drawn, so each one is removed
    // before comparing.
    if (auto *botao = qobject_cast<QAbstractButton *>(controle))
        return botao->text().remove(QLatin1Char('&')).trimmed();
    // A control with no such label, frame or button text gives an empty caption, which matches
    // only an empty caption in the table.
    return QString();
}

} // namespace

// Checks both the field tables against a live editor and the message texts built from them, so a
// caption changed in one place alone fails here.
class TstCamposEditorFac : public QObject {
    Q_OBJECT

private slots:
    void comoOEditorMostra();
    void nomes_data();
    void nomes();
};

// Every field of the tables sits on the tab it names, under the caption it names.
void TstCamposEditorFac::comoOEditorMostra()
{
    PastaCadastro pasta;
    InsereFac({QStringLiteral("52998224725"), QStringLiteral("01"), QStringLiteral("Nome")});
    {
        // The inner braces end the message-box script before the windows are deleted below.
        RoteiroMsgBox roteiro;
        frmAtualizaContribuinte &editor = AlteraFac(QStringLiteral("52998224725"), QStringLiteral("01"));
        // Both tables are checked, the taxpayer's fields and the partner's, against the same
        // editor.
        for (const auto *tabela : {&CamposEditorContribuinte(), &CamposEditorSocio()})
            for (const CampoEditorFac &campo : *tabela) {
                // The column name serves only to tell which field failed.
                const QString nome = QString::fromLatin1(campo.coluna);
                QWidget *controle = Controle(editor, QString::fromLatin1(campo.controle));
                QTabWidget *abas = AbasDe(controle);
                QVERIFY2(abas, qPrintable(nome));
                // Pages of one tab widget do not hold one another, so at most one page matches,
                // and -1 remains when none does.
                int aba = -1;
                for (int i = 0; i < abas->count(); ++i)
                    if (abas->widget(i)->isAncestorOf(controle))
                        aba = i;
                QVERIFY2(aba == IndiceAba(campo.aba), qPrintable(nome));
                // The tab text loses its access-key '&' just as a button's does in Legenda.
                QCOMPARE(abas->tabText(aba).remove(QLatin1Char('&')), NomeAbaEditor(campo.aba));
                QCOMPARE(Legenda(editor, controle), QString::fromUtf16(campo.rotulo));
            }
    }
    // Deletes every window the registry lists, so the next test does not start with this editor
    // still open.
    for (QWidget *j : RegistroJanelas::Todas())
        delete j;
}

void TstCamposEditorFac::nomes_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("socio"); // "-": not a partner's
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("recusa"); // what the text holds that the file cannot carry
    QTest::newRow("complemento") << "Ed_complemento"
                                 << "-"
                                 << "SALA 12 → FUNDOS"
                                 << "campo \"Complemento\" da aba \"Endereço\""
                                 << "o caractere \"→\" (U+2192)";
    // Same column as the "marca de ordem de bytes" row but in lower case, with the same name
    // expected: the lookup ignores the column's case.
    QTest::newRow("coluna em minúsculas") << "no_fantasia"
                                          << "-"
                                          << "✓ LOJA"
                                          << "campo \"Nome de Fantasia\" da aba \"Identificação\""
                                          << "o caractere \"✓\" (U+2713)";
    QTest::newRow("sócio") << "No_socio"
                           << "11122233396"
                           << "LOJA 😀"
                           << "campo \"Nome / Razão Social do Sócio\" da aba \"Sócios\" (sócio 111.222.333-96)"
                           << "o caractere \"😀\" (U+1F600)";
    // Both '\r' and '\n' are named by one phrase, not by character code.
    QTest::newRow("quebra de linha") << "no_local_responsavel" << "-" << "A\r\nB"
                                     << "campo \"Município onde se encontra o declarante (responsável)\" da aba "
                                        "\"Responsável\""
                                     << "uma quebra de linha";
    // Characters no one sees between quotes: named by their code alone.
    QTest::newRow("espaço de largura zero") << "Ed_complemento"
                                            << "-"
                                            << "SALA\u200B12"
                                            << "campo \"Complemento\" da aba \"Endereço\""
                                            << "o caractere U+200B";
    QTest::newRow("marca de ordem de bytes") << "No_fantasia"
                                             << "-"
                                             << "LOJA\uFEFFNOVA"
                                             << "campo \"Nome de Fantasia\" da aba \"Identificação\""
                                             << "o caractere U+FEFF";
    QTest::newRow("acento sozinho") << "No_bairro"
                                    << "-"
                                    << "SALA \u0301FUNDOS"
                                    << "campo \"Bairro\" da aba \"Endereço\""
                                    << "o caractere U+0301";
    // With no tab or caption to give, the name is the bare column without quotes.
    QTest::newRow("coluna que o editor não mostra") << "Nu_sequencial"
                                                    << "-"
                                                    << "0Ł"
                                                    << "campo Nu_sequencial"
                                                    << "o caractere \"Ł\" (U+0141)";
}

void TstCamposEditorFac::nomes()
{
    QFETCH(QString, coluna);
    QFETCH(QString, socio);
    QFETCH(QString, texto);
    QFETCH(QString, nome);
    QFETCH(QString, recusa);
    // "-" becomes no partner; any other value is passed as the partner's number.
    const std::optional<QString> doSocio = socio == QLatin1String("-") ? std::nullopt : std::optional(socio);
    QCOMPARE(NomeCampoEditor(coluna, doSocio), nome);
    qsizetype fora = 0;
    // fora is the index of the first character the file cannot carry: the first at or above
    // U+0100, or a '\r'; for "SALA 12 → FUNDOS" it is 8, for "A\r\nB" it is 1.
    while (texto[fora] < QChar(0x100) && texto[fora] != u'\r')
        ++fora;
    const Recusa r = RecusaTextoDaFac(coluna, doSocio, texto, fora);
    // The text is built from the same name checked just above, so a wrong name fails both
    // comparisons.
    QCOMPARE(r.texto, "A FAC não pode ser gravada em arquivo.\nO " + nome + " contém " + recusa +
                          ", que o arquivo não comporta.\nCorrija o campo e tente de novo.");
    QCOMPARE(r.titulo, QStringLiteral("Atenção"));
}

QTEST_MAIN(TstCamposEditorFac)
#include "tst_camposeditorfac.moc"
