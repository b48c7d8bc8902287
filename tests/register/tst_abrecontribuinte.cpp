/*
 * Exercises the taxpayer list window against a fixture database that init seeds with six FACs, one
 * CPF holding two of them under sequences 01 and 02. The window is built lazily by janela(), so a
 * test can insert rows, install actions or remove files before it loads. Message boxes are
 * answered by a RoteiroMsgBox script that must match text, title and buttons. The static action
 * slots of frmAbreContribuinte::acoes() are shared between tests, so cleanup destroys the window
 * and then resets them. Deletions are checked both in the database tables and in the list's rows,
 * its status string and its editor index.
 */
#include "FixtureCadastro.h"
#include "ListaContribuintes.h"
#include "RegistroJanelas.h"
#include "RoteiroMsgBox.h"
#include "frmAbreContribuinte.h"
#include "frmPrincipal.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Exact texts the scripted boxes must match: the delete confirmation, and the refusal shown when
// the FAC is open in the editor.
const QString Confirma = QStringLiteral("Confirma Exclusão ?");
const QString EmEdicao =
    QStringLiteral("Este Contribuinte está sendo editado.\nNão pode ser excluido enquanto estiver sendo editado.");

// The buttons that act on a selected row.
const QStringList BotoesSelecao{"cmdAlterar",  "cmdExcluir",       "cmdConsistir",
                                "cmdImprimir", "cmdGerarDisquete", "cmdExportar"};
// Clicked in this order, these buttons produce slot numbers 0 to 4, because instalaTodas numbers
// the slots in the same order.
const QStringList BotoesOperacao{"cmdConsistir", "cmdGerarDisquete", "cmdImprimir", "cmdExportar", "cmdImportar"};

// Reads the text of every list row in display order. It dereferences the list without a null
// check, so the window must already be loaded.
QStringList linhas(frmAbreContribuinte &j)
{
    auto *lista = j.findChild<CaixaLista *>("lstContrib");
    QStringList l;
    for (int i = 0; i < lista->ListCount(); ++i)
        l << lista->List(i);
    return l;
}

CaixaLista *lista(frmAbreContribuinte &j) { return j.findChild<CaixaLista *>("lstContrib"); }
QPushButton *botao(frmAbreContribuinte &j, const QString &nome) { return j.findChild<QPushButton *>(nome); }

// The names are sorted, so comparisons do not depend on the order in which findChildren returns
// the buttons.
QStringList habilitados(frmAbreContribuinte &j)
{
    QStringList l;
    for (QPushButton *b : j.findChildren<QPushButton *>())
        if (b->isEnabled())
            l << b->objectName();
    l.sort();
    return l;
}

// Lit or out, as the window last showed each bulb.
QString lampadas(frmAbreContribuinte &j)
{
    // "?" stands for a label with no pixmap loaded, which keeps a missing image distinct from a
    // bulb that is out. Otherwise the label's "acesa" property decides between on and off.
    auto estado = [&](const char *nome) {
        auto *img = j.findChild<QLabel *>(nome);
        if (img->pixmap().isNull())
            return QStringLiteral("?");
        return img->property("acesa").toBool() ? QStringLiteral("on") : QStringLiteral("off");
    };
    // The result is "consisted/disk-generated". For example, a row whose flags are S and N reads
    // "on/off".
    return estado("imgConsistido") + "/" + estado("imgDisqueteGerado");
}

// Installs every button's slot; the action learns which slot ran by its number, in button order.
void instalaTodas(std::function<void(frmAbreContribuinte &, int)> acao)
{
    // The slots are static state that outlives the window. cleanup resets them to default after
    // every test.
    frmAbreContribuinte::Acoes &a = frmAbreContribuinte::acoes();
    int numero = 0;
    // n is captured by value as the counter advances, so consistir gets 0, gerarDisquete 1,
    // imprimir 2, exportar 3 and importar 4.
    for (frmAbreContribuinte::AcaoLista *slot : {&a.consistir, &a.gerarDisquete, &a.imprimir, &a.exportar, &a.importar})
        *slot = [acao, n = numero++](frmAbreContribuinte &j) { acao(j, n); };
}

// Sums the rows under one registration across three tables, binding ?1 once for all three. The
// counts in excluir show that each InsereDeclaracao call adds three to this total: two calls give
// 6 and one gives 3.
qint64 contaSob(const QString &inscricao)
{
    return Conta("SELECT (SELECT count(*) FROM Declar WHERE Co_Inscricao = ?1) + "
                 "(SELECT count(*) FROM DeclCamp WHERE Co_Inscricao = ?1) + "
                 "(SELECT count(*) FROM Garantido WHERE Co_Inscricao = ?1)",
                 {inscricao});
}

}

class TstAbreContribuinte : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void textoDaLinha_data();
    void textoDaLinha();
    void ordemELinhas();
    void selecaoHabilitaELampadas();
    void operacoesInstaladas();
    void refreshSeleciona_data();
    void refreshSeleciona();
    void matrizSituacao();
    void excluir_data();
    void excluir();
    void excluirFalhaNoMeio();
    void excluirEmEdicao_data();
    void excluirEmEdicao();
    void excluirAcimaDoEditado();
    void excluirUltima();
    void lampadaFaltando();
    void menuCadastro();

private:
    // Created first in init, before any row is inserted, and released last in cleanup.
    std::unique_ptr<PastaCadastro> m_pasta;
    std::unique_ptr<frmAbreContribuinte> m_janela;
    // Building the window on first use lets tests such as operacoesInstaladas and lampadaFaltando
    // prepare actions or files before the window loads.
    frmAbreContribuinte &janela()
    {
        if (!m_janela)
            m_janela = std::make_unique<frmAbreContribuinte>();
        return *m_janela;
    }
};

// The fourth and fifth fields become the row's two status flags, and the second field becomes its
// sequence. Together they form each four-character slot of strMatContrib, for example S, S and 01
// giving "SS01".
void TstAbreContribuinte::init()
{
    m_pasta = std::make_unique<PastaCadastro>();
    InsereFac({"12345678909", "02", "Zélia Prado", "S", "N", "00000000000191"});
    InsereFac({"12345678909", "01", "ana Lima", "N", "S", "00000000000272"});
    InsereFac({"11222333000181", "01", "Álvaro Comércio Ltda", "S", "S", "00000000000353"});
    InsereFac({"98765432100", "03", "Bruno Reis", "N", "N"});
    InsereFac({"52998224725", "01", "érica Nunes", "N", "N", "00000000000434"});
    InsereFac({"39053344705", "01", "Carlos Dias", "N", "N"});
}

void TstAbreContribuinte::cleanup()
{
    // The window goes before the actions are reset and before the folder its database lives in is
    // released.
    m_janela.reset();
    // Lambdas installed by a test, such as the one in operacoesInstaladas that captures a local
    // list by reference, must not survive into the next test.
    frmAbreContribuinte::acoes() = {};
    m_pasta.reset();
}

// clang-format off
void TstAbreContribuinte::textoDaLinha_data()
{
    // inicioNome is the index where the name starts, or -1 for a key of any other length. A CPF
    // formats to 14 characters plus 10 blanks, giving 24. A CNPJ formats to 18 characters plus 2
    // blanks, giving 20.
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("inicioNome");

    QTest::newRow("CPF") << "12345678909" << "Fulano" << "123.456.789-09          Fulano" << 24;
    QTest::newRow("CNPJ") << "11222333000181" << "Empresa" << "11.222.333/0001-81  Empresa" << 20;
    // An eight-digit key is neither CPF nor CNPJ. It is left unformatted and unpadded, so the line
    // carries no recognisable name position.
    QTest::newRow("other length") << "12345678" << "Fulano" << "12345678Fulano" << -1;
    QTest::newRow("empty name") << "12345678909" << "" << "123.456.789-09          " << 24;
}
// clang-format on

void TstAbreContribuinte::textoDaLinha()
{
    QFETCH(QString, chave);
    QFETCH(QString, nome);
    QFETCH(QString, texto);
    QFETCH(int, inicioNome);
    QCOMPARE(TextoLinhaContribuinte(chave, nome), texto);
    QCOMPARE(InicioNomeLinha(texto), inicioNome);
    // The raw key can be recovered from a line only when the name position is known. CpfCgcDaLinha
    // is therefore skipped for the -1 row.
    if (inicioNome >= 0)
        QCOMPARE(CpfCgcDaLinha(texto), chave);
}

// Names in the order a Portuguese reader expects, whatever their accents and case; each row
// with its own slot and the count.
void TstAbreContribuinte::ordemELinhas()
{
    RoteiroMsgBox roteiro;
    frmAbreContribuinte &j = janela();
    // Sorting ignores case and accents. A name with a lowercase or accented first letter lands
    // among the names of its base letter, not after the whole alphabet.
    QCOMPARE(linhas(j), (QStringList{
                            "11.222.333/0001-81  Álvaro Comércio Ltda",
                            "123.456.789-09          ana Lima",
                            "987.654.321-00          Bruno Reis",
                            "390.533.447-05          Carlos Dias",
                            "529.982.247-25          érica Nunes",
                            "123.456.789-09          Zélia Prado",
                        }));
    // Six rows of four characters make 24 characters, in display order. The last slot, "SN02",
    // belongs to the second FAC of the CPF that appears twice.
    QCOMPARE(j.strMatContrib(), QStringLiteral("SS01NS01NN03NN01NN01SN02"));
    QCOMPARE(j.findChild<QLabel *>("lbl_QtdCadastro")->text(), QStringLiteral("6"));
    QCOMPARE(j.windowTitle(), QStringLiteral("Abre Contribuinte"));
    // With no editor open the editor's row index is -1, and the list starts with nothing selected.
    QCOMPARE(j.intIndLstContrib, -1);
    QCOMPARE(lista(j)->ListIndex(), -1);
}

void TstAbreContribuinte::selecaoHabilitaELampadas()
{
    RoteiroMsgBox roteiro;
    frmAbreContribuinte &j = janela();
    // Until a row is selected only "Novo" and "Fechar" act (no operation is installed).
    QCOMPARE(habilitados(j), (QStringList{"cmdFechar", "cmdNovo"}));
    QCOMPARE(lampadas(j), QStringLiteral("off/off"));

    // Row 1 has flags N and S, hence "off/on". The operation buttons stay off because cleanup left
    // no action installed.
    lista(j)->setListIndex(1);
    QCOMPARE(habilitados(j), (QStringList{"cmdAlterar", "cmdExcluir", "cmdFechar", "cmdNovo"}));
    QCOMPARE(lampadas(j), QStringLiteral("off/on"));
    QCOMPARE(j.CpfCgcSelecionado(), QStringLiteral("12345678909"));
    QCOMPARE(j.SequencialSelecionado(), QStringLiteral("01"));

    // Row 5 is the same CPF's FAC with sequence 02 and flags S and N, hence "on/off".
    lista(j)->setListIndex(5);
    QCOMPARE(lampadas(j), QStringLiteral("on/off"));
    QCOMPARE(j.SequencialSelecionado(), QStringLiteral("02"));

    lista(j)->setListIndex(0);
    QCOMPARE(lampadas(j), QStringLiteral("on/on"));
    QCOMPARE(j.CpfCgcSelecionado(), QStringLiteral("11222333000181"));

    // A click of the user selects as well.
    const QRect linha = lista(j)->visualItemRect(lista(j)->item(2));
    // The window is shown so that the click reaches a laid-out, visible viewport at the row's
    // centre.
    j.show();
    QTest::mouseClick(lista(j)->viewport(), Qt::LeftButton, {}, linha.center());
    QCOMPARE(lista(j)->ListIndex(), 2);
    QCOMPARE(lampadas(j), QStringLiteral("off/off"));
    QCOMPARE(j.CpfCgcSelecionado(), QStringLiteral("98765432100"));
}

// The buttons of the FAC check, print and exchange run what their parts installed, on the
// selected row; each stays disabled while nothing is installed.
void TstAbreContribuinte::operacoesInstaladas()
{
    RoteiroMsgBox roteiro;
    QStringList chamadas;
    // Installed before janela() builds the window, so its buttons are already enabled when it
    // loads.
    instalaTodas([&](frmAbreContribuinte &j, int slot) {
        chamadas << QStringLiteral("%1:%2/%3").arg(slot).arg(j.CpfCgcSelecionado(), j.SequencialSelecionado());
    });
    frmAbreContribuinte &j = janela();
    // With no row selected, only Importar among the installed operations is enabled, since it is
    // not one of the row buttons.
    QCOMPARE(habilitados(j), (QStringList{"cmdFechar", "cmdImportar", "cmdNovo"}));
    lista(j)->setListIndex(5);
    QCOMPARE(habilitados(j), (QStringList{"cmdAlterar", "cmdConsistir", "cmdExcluir", "cmdExportar", "cmdFechar",
                                          "cmdGerarDisquete", "cmdImportar", "cmdImprimir", "cmdNovo"}));
    for (const QString &nome : BotoesOperacao)
        botao(j, nome)->click();
    // Every slot read the key and sequence of row 5, the row still selected when its button was
    // clicked.
    QCOMPARE(chamadas, (QStringList{"0:12345678909/02", "1:12345678909/02", "2:12345678909/02", "3:12345678909/02",
                                    "4:12345678909/02"}));

    // Their work writes back through the window: the bulbs and the slot.
    j.InMatContrib(j.IndiceSelecionado(), 1, "S");
    j.AcendeLampada(frmAbreContribuinte::Lampada::DisqueteGerado, true);
    QCOMPARE(lampadas(j), QStringLiteral("on/on"));
    QCOMPARE(j.OutMatContrib(5, 1), QStringLiteral("S"));
    QCOMPARE(j.strMatContrib(), QStringLiteral("SS01NS01NN03NN01NN01SS02"));
}

// clang-format off
void TstAbreContribuinte::refreshSeleciona_data()
{
    QTest::addColumn<QString>("doc");
    QTest::addColumn<QString>("seq");
    QTest::addColumn<int>("indice");

    // The row inserted below sorts between the last two names, which pushes the second FAC of this
    // CPF from row 5 to row 6.
    QTest::newRow("second FAC of a CPF") << "12345678909" << "02" << 6;
    QTest::newRow("first FAC of a CPF") << "12345678909" << "01" << 1;
    // Blanks around the key are ignored when the refresh looks for the row to select.
    QTest::newRow("with blanks") << " 11222333000181 " << "01" << 0;
    QTest::newRow("not stored") << "12345678909" << "03" << -1;
    QTest::newRow("empty") << "" << "" << -1;
}
// clang-format on

void TstAbreContribuinte::refreshSeleciona()
{
    QFETCH(QString, doc);
    QFETCH(QString, seq);
    QFETCH(int, indice);
    RoteiroMsgBox roteiro;
    frmAbreContribuinte &j = janela();
    // A stale editor index shows that the refresh recomputes it instead of keeping it.
    j.intIndLstContrib = 3;
    // The row is inserted behind the window's back. Seven rows and a count label of 7 prove the
    // refresh re-reads the table.
    InsereFac({"11144477735", "01", "Nova Pessoa"});
    j.lstContribRefresh(doc, seq);
    QCOMPARE(linhas(j).size(), 7);
    QCOMPARE(j.findChild<QLabel *>("lbl_QtdCadastro")->text(), QStringLiteral("7"));
    QCOMPARE(lista(j)->ListIndex(), indice);
    // The row in edit is the editor's FAC, found by its key, never the selection: no editor, none.
    QCOMPARE(j.intIndLstContrib, -1);
    if (indice >= 0) {
        QCOMPARE(j.SequencialSelecionado(), seq);
        QVERIFY(botao(j, "cmdAlterar")->isEnabled());
    }
}

void TstAbreContribuinte::matrizSituacao()
{
    frmAbreContribuinte &j = janela();
    // Columns 0 and 1 are single-character flags, and column 2 is the two-character sequence. Row
    // 2 goes from "NN03" to "SN07".
    j.InMatContrib(2, 0, "S");
    j.InMatContrib(2, 2, "07");
    QCOMPARE(j.strMatContrib(), QStringLiteral("SS01NS01SN07NN01NN01SN02"));
    QCOMPARE(j.OutMatContrib(2, 2), QStringLiteral("07"));
    QCOMPARE(j.OutMatContrib(1, 1), QStringLiteral("S"));
    // A row that does not exist changes nothing and reads empty.
    j.InMatContrib(6, 0, "S");
    j.InMatContrib(-1, 0, "S");
    QCOMPARE(j.OutMatContrib(6, 0), QString());
    QCOMPARE(j.strMatContrib(), QStringLiteral("SS01NS01SN07NN01NN01SN02"));

    RoteiroMsgBox roteiro;
    // A bad column, unlike a bad row, reports itself. One box is expected for the write and one
    // for the read, in that order.
    roteiro.espera("Parâmetro incorreto passado para InMatContrib", "Pelmora", vbOK, vbOKOnly)
        .espera("Parâmetro incorreto passado para OutMatContrib", "Pelmora", vbOK, vbOKOnly);
    j.InMatContrib(0, 3, "X");
    QCOMPARE(j.OutMatContrib(0, 3), QString());
    QCOMPARE(j.strMatContrib(), QStringLiteral("SS01NS01SN07NN01NN01SN02"));
}

void TstAbreContribuinte::excluir_data()
{
    QTest::addColumn<int>("resposta");
    QTest::newRow("Yes") << int(vbYes);
    QTest::newRow("No") << int(vbNo);
}

// The FAC goes with its partners and everything declared under its registration; the other
// FAC of the same person and its declarations stay.
void TstAbreContribuinte::excluir()
{
    QFETCH(int, resposta);
    // Partners and declarations are placed under both FACs of the same CPF. Registration ...191
    // belongs to the sequence-02 FAC and ...272 to the sequence-01 FAC.
    InsereSocio("12345678909", "02", "52998224725");
    InsereSocio("12345678909", "01", "39053344705");
    InsereDeclaracao("00000000000191", "202401", "G1");
    InsereDeclaracao("00000000000191", "202402", "G2");
    InsereDeclaracao("00000000000272", "202401", "G3");

    RoteiroMsgBox roteiro;
    frmAbreContribuinte &j = janela();
    lista(j)->setListIndex(5);
    // The confirmation must ask Yes/No with a question icon and the first button as default. The
    // row's answer decides whether anything is deleted.
    roteiro.espera(Confirma, "Aviso", resposta, vbYesNo | vbQuestion | vbDefaultButton1);
    botao(j, "cmdExcluir")->click();

    const bool excluiu = resposta == vbYes;
    QCOMPARE(Conta("SELECT count(*) FROM CONTRIB WHERE Nu_cpf_cgc_contrib = '12345678909' AND Nu_sequencial = '02'"),
             excluiu ? 0 : 1);
    QCOMPARE(Conta("SELECT count(*) FROM SOCIO WHERE Nu_sequencial = '02'"), excluiu ? 0 : 1);
    // Six rows, from two declarations of three rows each, disappear only when the answer is Yes.
    QCOMPARE(contaSob("00000000000191"), excluiu ? 0 : 6);
    QCOMPARE(Conta("SELECT count(*) FROM CONTRIB"), excluiu ? 5 : 6);
    QCOMPARE(Conta("SELECT count(*) FROM SOCIO WHERE Nu_sequencial = '01'"), 1);
    QCOMPARE(contaSob("00000000000272"), 3);

    QCOMPARE(linhas(j).size(), excluiu ? 5 : 6);
    QCOMPARE(j.strMatContrib(),
             excluiu ? QStringLiteral("SS01NS01NN03NN01NN01") : QStringLiteral("SS01NS01NN03NN01NN01SN02"));
    // A deleted row leaves nothing selected, while a refused deletion keeps row 5 selected.
    QCOMPARE(lista(j)->ListIndex(), excluiu ? -1 : 5);
    // The count is recomputed only at the next reload.
    QCOMPARE(j.findChild<QLabel *>("lbl_QtdCadastro")->text(), QStringLiteral("6"));
}

void TstAbreContribuinte::excluirFalhaNoMeio()
{
    InsereSocio("12345678909", "02", "52998224725");
    InsereDeclaracao("00000000000191", "202401", "G1");
    // The last statement fails: everything before it must be undone.
    Executa("CREATE TRIGGER falha BEFORE DELETE ON CONTRIB BEGIN SELECT RAISE(ABORT, 'falha injetada'); END");

    frmAbreContribuinte &j = janela();
    lista(j)->setListIndex(5);
    // The error report carries the engine's words: only its title is compared.
    QStringList titulos;
    // A temporary responder records each box's title, answering Yes to the confirmation and OK to
    // anything else. The previous responder is put back right after the click.
    const RespondedorMsgBox anterior = InstalaRespondedorMsgBox([&](const PedidoMsgBox &p) {
        titulos << p.titulo;
        return p.titulo == QLatin1String("Aviso") ? vbYes : vbOK;
    });
    botao(j, "cmdExcluir")->click();
    InstalaRespondedorMsgBox(anterior);

    QCOMPARE(titulos, (QStringList{"Aviso", "Erro!"}));
    // Partner and declarations are still there, so every delete was rolled back as one unit.
    QCOMPARE(Conta("SELECT count(*) FROM CONTRIB"), 6);
    QCOMPARE(Conta("SELECT count(*) FROM SOCIO"), 1);
    QCOMPARE(contaSob("00000000000191"), 3);
    QCOMPARE(linhas(j).size(), 6);
    QCOMPARE(j.strMatContrib(), QStringLiteral("SS01NS01NN03NN01NN01SN02"));
    // List, slots and selection are untouched after the failure.
    QCOMPARE(lista(j)->ListIndex(), 5);
}

void TstAbreContribuinte::excluirEmEdicao_data()
{
    QTest::addColumn<int>("indiceEditado");
    QTest::addColumn<bool>("pelaChave");

    QTest::newRow("row open in the editor") << 2 << false;
    // After a reload the editor's row is no longer known; its key still is.
    QTest::newRow("key open in the editor") << -1 << true;
}

void TstAbreContribuinte::excluirEmEdicao()
{
    QFETCH(int, indiceEditado);
    QFETCH(bool, pelaChave);
    // Only the key-match row installs this callback, returning the key and sequence of row 2. In
    // that row the editor index is -1, so only the key can cause the refusal.
    if (pelaChave)
        frmAbreContribuinte::acoes().facEmEdicao = [] { return ChaveFac{"98765432100", "03"}; };
    RoteiroMsgBox roteiro;
    frmAbreContribuinte &j = janela();
    j.intIndLstContrib = indiceEditado;
    lista(j)->setListIndex(2);
    // Yes to the confirmation, then the refusal box, answered with OK.
    roteiro.espera(Confirma, "Aviso", vbYes).espera(EmEdicao, "Pelmora", vbOK, vbOKOnly);
    botao(j, "cmdExcluir")->click();
    QCOMPARE(Conta("SELECT count(*) FROM CONTRIB WHERE Nu_cpf_cgc_contrib = '98765432100'"), 1);
    QCOMPARE(linhas(j).size(), 6);
    // A refused deletion leaves the editor index as it was.
    QCOMPARE(j.intIndLstContrib, indiceEditado);

    // Another row with the same person's key but another sequence is not the one in the editor.
    if (pelaChave) {
        // With sequence 04 stored, the row no longer matches the editor's key and sequence 03, so
        // the same delete now goes through.
        Executa("UPDATE CONTRIB SET Nu_sequencial = '04' WHERE Nu_cpf_cgc_contrib = '98765432100'");
        // Empty arguments reload the list without selecting any row.
        j.lstContribRefresh("", "");
        lista(j)->setListIndex(2);
        roteiro.espera(Confirma, "Aviso", vbYes);
        botao(j, "cmdExcluir")->click();
        QCOMPARE(Conta("SELECT count(*) FROM CONTRIB WHERE Nu_cpf_cgc_contrib = '98765432100'"), 0);
    }
}

// The editor's row index follows its taxpayer when a row above it goes; the rows below keep
// their own slots, so the next selection reads the key and bulbs of the row now there.
void TstAbreContribuinte::excluirAcimaDoEditado()
{
    RoteiroMsgBox roteiro;
    frmAbreContribuinte &j = janela();
    // The editor is on row 4 and row 1 is deleted, so the editor's row moves up to 3.
    j.intIndLstContrib = 4;
    lista(j)->setListIndex(1);
    roteiro.espera(Confirma, "Aviso", vbYes);
    botao(j, "cmdExcluir")->click();
    QCOMPARE(j.intIndLstContrib, 3);
    QCOMPARE(linhas(j).at(3), QStringLiteral("529.982.247-25          érica Nunes"));
    // Row 1 now holds what was row 2: its key, sequence 03 and flags N and N, read from the slot
    // that moved with it.
    lista(j)->setListIndex(1);
    QCOMPARE(j.CpfCgcSelecionado(), QStringLiteral("98765432100"));
    QCOMPARE(j.SequencialSelecionado(), QStringLiteral("03"));
    QCOMPARE(lampadas(j), QStringLiteral("off/off"));
    // Below the editor's row nothing moves.
    lista(j)->setListIndex(4);
    roteiro.espera(Confirma, "Aviso", vbYes);
    botao(j, "cmdExcluir")->click();
    QCOMPARE(j.intIndLstContrib, 3);
}

void TstAbreContribuinte::excluirUltima()
{
    // Only the second FAC of one CPF remains, with flags S and N.
    Executa("DELETE FROM CONTRIB WHERE No_contribuinte <> 'Zélia Prado'");
    // No-op actions enable the operation buttons, so the check below shows that only Importar
    // survives once no row is left.
    instalaTodas([](frmAbreContribuinte &, int) {});
    RoteiroMsgBox roteiro;
    frmAbreContribuinte &j = janela();
    lista(j)->setListIndex(0);
    QCOMPARE(lampadas(j), QStringLiteral("on/off"));
    roteiro.espera(Confirma, "Aviso", vbYes);
    botao(j, "cmdExcluir")->click();
    QCOMPARE(linhas(j), QStringList{});
    QCOMPARE(j.strMatContrib(), QString());
    QCOMPARE(habilitados(j), (QStringList{"cmdFechar", "cmdImportar", "cmdNovo"}));
    QCOMPARE(lampadas(j), QStringLiteral("off/off"));
    // With no row selected the row buttons do nothing.
    j.cmdExcluir_Click();
    j.lstContrib_DblClick();
}

void TstAbreContribuinte::lampadaFaltando()
{
    // The bitmap is removed before janela() loads the window.
    QFile::remove(m_pasta->caminho("bulboff.bmp"));
    CaixasVistas vistas;
    frmAbreContribuinte &j = janela();
    // Exactly one box appears, an error naming the missing file.
    QCOMPARE(vistas.caixas().size(), 1);
    QCOMPARE(vistas.caixas().first().titulo, QStringLiteral("Erro!"));
    QVERIFY(vistas.caixas().first().texto.contains(QStringLiteral("bulboff.bmp")));
    // The loading stopped there.
    QCOMPARE(linhas(j).size(), 0);
}

void TstAbreContribuinte::menuCadastro()
{
    RoteiroMsgBox roteiro;
    {
        // Before InstalaCadastro the menu entry is disabled. The scope destroys this window before
        // the real one is built.
        frmPrincipal semCadastro;
        QVERIFY(!semCadastro.mnuCadastro->isEnabled());
    }
    InstalaCadastro();
    // Allocated with new and deleted at the end, after its static action is cleared.
    auto *principal = new frmPrincipal;
    QVERIFY(principal->mnuCadastro->isEnabled());
    principal->mnuCadastro->trigger();
    auto *lista = RegistroJanelas::SeCarregada<frmAbreContribuinte>();
    QVERIFY(lista);
    QCOMPARE(principal->mdiArea()->subWindowList().size(), 1);
    QCOMPARE(principal->mdiArea()->subWindowList().first()->widget(), lista);
    // The child window is placed at (7, 7) inside the MDI area.
    QCOMPARE(principal->mdiArea()->subWindowList().first()->pos(), QPoint(7, 7));
    // A second use shows the same window.
    principal->mnuCadastro->trigger();
    QCOMPARE(principal->mdiArea()->subWindowList().size(), 1);
    // "Fechar" unloads it.
    botao(*lista, "cmdFechar")->click();
    // The unload is checked only after pending events have run.
    QCoreApplication::processEvents();
    QVERIFY(!RegistroJanelas::EstaCarregada<frmAbreContribuinte>());
    // cleanup resets frmAbreContribuinte's actions but not frmPrincipal's, so the action
    // InstalaCadastro installed is cleared here.
    frmPrincipal::acoes().abreCadastro = nullptr;
    delete principal;
}

QTEST_MAIN(TstAbreContribuinte)
#include "tst_abrecontribuinte.moc"
