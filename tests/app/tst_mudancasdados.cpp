// Every write that changes rows another window shows reaches every open window, whoever made it:
// the taxpayer list, the editor, the declarations' picker, a taxpayer's months and the entry
// window show what the data file holds afterwards, or were closed through their own close; no
// error box comes, and the program's exit completes. A record open in the entry window is never
// deleted under it: the delete is refused with a message; a change of its taxpayer's registration
// closes it first, what it holds stored.

#include "CaixaLista.h"
#include "CaixasNaTela.h"
#include "FixtureCadastro.h"
#include "FixtureEditor.h"
#include "FixtureEntrada.h"
#include "ImpExpDec.h"
#include "ImpExpFAC.h"
#include "InstalaTroca.h"
#include "JanelasDeTeste.h"
#include "ListaContribuintes.h"
#include "ListaNaPrincipal.h"
#include "MesesNaPrincipal.h"
#include "ControleAbas.h"
#include "NovaDeclaracao.h"
#include "PrincipalAtiva.h"
#include "ProcessoFilho.h"
#include "PerguntasManutencao.h"
#include "Recusa.h"
#include "RoteiroMsgBox.h"
#include "frmDecCont.h"
#include "frmEscDec.h"
#include "frmNovaDecl.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

namespace {

const QString Ana = QStringLiteral("12345678909");
const QString Carla = QStringLiteral("52998224725");
const QString Davi = QStringLiteral("11144477735");
const QString InscAna = QStringLiteral("00000000000191");
const QString InscCarla = QStringLiteral("11111111111111");
const QString InscDavi = QStringLiteral("22222222222222");
const QString InscNova = QStringLiteral("00000000222224");

QString Texto(const QWidget *janela, const char *rotulo)
{
    return janela->findChild<QLabel *>(QLatin1String(rotulo))->text();
}

// What each window must show, read from the file.
QStringList EscolhasNoArquivo()
{
    return Coluna(QStringLiteral("SELECT Nu_inscricao_estadual || ' - ' || No_contribuinte FROM Contrib "
                                 "WHERE Nu_inscricao_estadual <> '' ORDER BY No_contribuinte COLLATE PTBR"));
}

QStringList MesesNoArquivo(const QString &inscricao)
{
    QStringList meses;
    for (const QString &r : Coluna(QStringLiteral("SELECT Da_Declaracao FROM Declar WHERE Co_Inscricao = ? "
                                                  "ORDER BY Da_Declaracao"),
                                   {inscricao}))
        meses << r.mid(4, 2) + QLatin1Char('/') + r.left(4);
    return meses;
}

QString NomeNoArquivo(const QString &inscricao)
{
    const QStringList nomes =
        Coluna(QStringLiteral("SELECT No_contribuinte FROM Contrib WHERE Nu_inscricao_estadual = ?"), {inscricao});
    return nomes.value(0);
}

// The windows a row opens before its write, and which of them must still be open after it.
enum Janela { Editor = 1, Entrada = 2 };

struct Caso {
    int abertas = 0;
    // Makes the write as the user does, answering the boxes it shows.
    std::function<void(RoteiroMsgBox &)> escreve;
    // The months list and the entry window still open afterwards.
    bool mesesFicam = true;
    bool entradaFica = true;
    // What the file holds of the write afterwards.
    std::function<bool()> escrito;
};

// A button of the editor clicked with the mouse: it takes the focus first, as it does for the user.
void ClicaNoEditor(const QString &botao)
{
    QTest::mouseClick(Controle<QPushButton>(EditorAberto(), botao), Qt::LeftButton);
    QCoreApplication::processEvents();
}

void SalvaNoEditor(const QString &campo, const QString &texto)
{
    Digita(EditorAberto(), campo, texto);
    ClicaNoEditor(QStringLiteral("cmdSalvar_0"));
}

void ExcluiNaLista(const QString &chave)
{
    frmAbreContribuinte &lista = ListaAberta();
    SelecionaFac(lista, chave);
    lista.findChild<QPushButton *>(QStringLiteral("cmdExcluir"))->click();
    QCoreApplication::processEvents();
}

const QString PerguntaExclusao = QStringLiteral("Confirma Exclusão ?");
const QString PerguntaBranco =
    QStringLiteral("Gravar a inscrição estadual em branco irá ocasionar a\nEXCLUSÃO das DECLARAÇÕES já cadastradas "
                   "para tal contribuinte.\nConfirma atualização e conseqüente exclusão de declarações ?");

// A file of the export of one FAC or one declaration, made from rows then taken out of the data file.
QString &PastaTroca()
{
    static QString pasta;
    return pasta;
}

std::map<QString, Caso> Casos(frmPrincipal *&principal)
{
    // Back to ANA's months from the menu, the month selected, Excluir, Sim.
    auto mesesDe = [&principal](const QString &mes, RoteiroMsgBox &r, bool recusada) {
        frmEscDec &meses = VoltaAosMeses(*principal, InscAna);
        SelecionaMes(meses, mes);
        r.espera(QStringLiteral("Declaração: ") + mes, QStringLiteral("Confirma exclusão de Declaração"), vbYes);
        if (recusada)
            r.espera(MsgDeclaracaoEmEdicao, TituloAplicacao());
        meses.findChild<QPushButton *>(QStringLiteral("cmdExcluir"))->click();
        QCoreApplication::processEvents();
    };
    return {
        {"editor saves a name",
         {Editor | Entrada, [](RoteiroMsgBox &) { SalvaNoEditor(QStringLiteral("txtRazaoSocial"), "ANA MARIA"); }, true,
          true, [] { return NomeNoArquivo(InscAna) == u"ANA MARIA"; }}},
        {"editor changes the registration",
         {Editor | Entrada, [](RoteiroMsgBox &) { SalvaNoEditor(QStringLiteral("txtInscricao"), InscNova); }, true,
          false, [] { return MesesNoArquivo(InscNova).size() == 2 && MesesNoArquivo(InscAna).isEmpty(); }}},
        {"editor blanks the registration, a month open",
         {Editor | Entrada,
          [](RoteiroMsgBox &r) {
              r.espera(MsgDeclaracaoEmEdicao, TituloAplicacao());
              SalvaNoEditor(QStringLiteral("txtInscricao"), QString());
              // What was refused is given up, so that the exit has nothing to ask.
              ClicaNoEditor(QStringLiteral("cmdCancelar_0"));
          },
          true, true, [] { return MesesNoArquivo(InscAna).size() == 2; }}},
        {"editor blanks the registration",
         {Editor,
          [](RoteiroMsgBox &r) {
              r.espera(PerguntaBranco, TituloAtencao, vbYes);
              SalvaNoEditor(QStringLiteral("txtInscricao"), QString());
          },
          false, false, [] { return MesesNoArquivo(InscAna).isEmpty(); }}},
        {"list deletes the taxpayer, a month open",
         {Entrada,
          [](RoteiroMsgBox &r) {
              r.espera(PerguntaExclusao, TituloAviso, vbYes).espera(MsgContribuinteEmEdicao, TituloAplicacao());
              ExcluiNaLista(Ana);
          },
          true, true, [] { return !NomeNoArquivo(InscAna).isEmpty(); }}},
        {"list deletes the taxpayer",
         {0,
          [](RoteiroMsgBox &r) {
              r.espera(PerguntaExclusao, TituloAviso, vbYes);
              ExcluiNaLista(Ana);
          },
          false, false, [] { return NomeNoArquivo(InscAna).isEmpty() && MesesNoArquivo(InscAna).isEmpty(); }}},
        {"list deletes another taxpayer",
         {Editor | Entrada,
          [](RoteiroMsgBox &r) {
              r.espera(PerguntaExclusao, TituloAviso, vbYes);
              ExcluiNaLista(Carla);
          },
          true, true, [] { return NomeNoArquivo(InscCarla).isEmpty(); }}},
        {"months delete the month open",
         {Entrada, [mesesDe](RoteiroMsgBox &r) { mesesDe(QStringLiteral("06/2010"), r, true); }, true, true,
          [] { return MesesNoArquivo(InscAna).size() == 2; }}},
        {"months delete the month before the one open",
         {Editor | Entrada, [mesesDe](RoteiroMsgBox &r) { mesesDe(QStringLiteral("05/2010"), r, false); }, true, true,
          [] { return MesesNoArquivo(InscAna) == QStringList{QStringLiteral("06/2010")}; }}},
        {"months add a month",
         {Editor,
          [](RoteiroMsgBox &) {
              frmEscDec &meses = *Meses();
              meses.findChild<QPushButton *>(QStringLiteral("cmdIncluir"))->click();
              auto &dialogo = RegistroJanelas::Janela<frmNovaDecl>();
              dialogo.findChild<MaskEdBox *>(QStringLiteral("txtReferencia"))->setText(QStringLiteral("072010"));
              dialogo.findChild<QPushButton *>(QStringLiteral("cmdConfirma"))->click();
              QCoreApplication::processEvents();
          },
          true, true, [] { return MesesNoArquivo(InscAna).size() == 3; }}},
        {"import of one FAC",
         {Editor | Entrada,
          [](RoteiroMsgBox &r) {
              r.espera(QStringLiteral("Arquivo importado com sucesso"), QStringLiteral("Aviso"));
              ImportaFAC(PastaTroca() + QStringLiteral("/fac/arquivo"), true, &ListaAberta());
          },
          true, true, [] { return NomeNoArquivo(InscDavi) == u"DAVI"; }}},
        {"import of one declaration",
         {Editor | Entrada,
          [](RoteiroMsgBox &r) {
              r.espera(QStringLiteral("Arquivo importado com sucesso."), QStringLiteral("Aviso"));
              ImportaDeclaracao(PastaTroca() + QStringLiteral("/dec/arquivo"), true);
          },
          true, true, [] { return MesesNoArquivo(InscAna).size() == 3; }}},
    };
}

} // namespace

class TstMudancasDados : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaCadastro> m_pasta;
    std::unique_ptr<frmPrincipal> m_principal;
    frmPrincipal *m_ponteiro = nullptr;
    QTemporaryDir m_troca;

    void abre(int abertas);
    void verifica(const Caso &caso);
    void sai();

private slots:
    void initTestCase();
    void init();
    void cleanup()
    {
        DescarregaJanelas();
        m_principal.reset();
        m_pasta.reset();
    }

    void janelasSeguemAEscrita_data();
    void janelasSeguemAEscrita();
    void registroSumidoFecha_data();
    void registroSumidoFecha();
    void saidaComRegistroSumido_data();
    void saidaComRegistroSumido();
    void excluiSocioSumido_data();
    void excluiSocioSumido();
};

void TstMudancasDados::initTestCase()
{
    InstalaCadastro();
    InstalaJanelasDeclaracao();
    InstalaTroca();
    // The exchange files: DAVI's FAC and ANA's April, written from a data file of their own.
    PastaCadastro pasta;
    InsereFac({Davi, "01", "DAVI", "N", "N", InscDavi});
    InsereFac({Ana, "01", "ANA", "N", "N", InscAna});
    CriaDeclaracao(InscAna, QStringLiteral("201004"));
    QDir(m_troca.path()).mkpath(QStringLiteral("fac"));
    QDir(m_troca.path()).mkpath(QStringLiteral("dec"));
    PastaTroca() = m_troca.path();
    QVERIFY(ExportaFAC(Davi, QStringLiteral("01"), m_troca.path() + QStringLiteral("/fac/"), false));
    ExportaDeclaracao(InscAna, QStringLiteral("201004"), m_troca.path() + QStringLiteral("/dec/"), false);
    for (const char *sub : {"fac", "dec"}) {
        const QStringList arquivos = QDir(m_troca.filePath(QLatin1String(sub))).entryList(QDir::Files);
        QCOMPARE(arquivos.size(), 1);
        QVERIFY(QFile::rename(m_troca.filePath(QLatin1String(sub)) + u'/' + arquivos.first(),
                              m_troca.filePath(QLatin1String(sub)) + QStringLiteral("/arquivo")));
    }
}

void TstMudancasDados::init()
{
    m_pasta = std::make_unique<PastaCadastro>();
    InsereFac({Ana, "01", "ANA", "S", "S", InscAna});
    InsereFac({Carla, "01", "CARLA", "S", "S", InscCarla});
    CriaDeclaracao(InscAna, QStringLiteral("201005"));
    CriaDeclaracao(InscAna, QStringLiteral("201006"));
    CriaDeclaracao(InscCarla, QStringLiteral("201005"));
    m_principal = std::make_unique<frmPrincipal>();
    m_ponteiro = m_principal.get();
    QVERIFY(MostraAtiva(*m_principal));
}

// The taxpayer list, the picker on ANA and ANA's months, as the menus open them; the editor on
// ANA and the entry window of ANA's June when the row asks for them.
void TstMudancasDados::abre(int abertas)
{
    AbreListaContribuintes();
    if (abertas & Editor) {
        AlteraFac(Ana, QStringLiteral("01"));
        QCoreApplication::processEvents();
    }
    frmEscDec &meses = VoltaAosMeses(*m_principal, InscAna);
    QCOMPARE(meses.Inscricao(), InscAna);
    if (abertas & Entrada) {
        SelecionaMes(meses, QStringLiteral("06/2010"));
        QVERIFY(frmEscDec::acoes().abreDeclaracao(*meses.MesSelecionado(), meses.Nome()));
        QVERIFY(EntradaAberta());
    }
}

void TstMudancasDados::verifica(const Caso &caso)
{
    QCOMPARE(Itens(&ListaAberta(), "lstContrib"), ContribuintesNoArquivo());
    if (auto *escolha = RegistroJanelas::SeCarregada<frmDecCont>())
        QCOMPARE(Itens(escolha, "lstContrib"), EscolhasNoArquivo());
    frmEscDec *meses = Meses();
    QCOMPARE(meses != nullptr, caso.mesesFicam);
    if (meses) {
        QCOMPARE(meses->Nome(), NomeNoArquivo(meses->Inscricao()));
        QCOMPARE(Itens(meses, "lstDecl"), MesesNoArquivo(meses->Inscricao()));
    }
    frmDeclaracao *entrada = EntradaAberta();
    QCOMPARE(entrada != nullptr, caso.entradaFica && (caso.abertas & Entrada));
    if (entrada) {
        const QString inscricao = Texto(entrada, "lblInsc");
        QVERIFY(MesesNoArquivo(inscricao).contains(Texto(entrada, "lblDecl")));
        QCOMPARE(Texto(entrada, "lblNome"), NomeNoArquivo(inscricao));
    }
    if (auto *editor = RegistroJanelas::SeCarregada<frmAtualizaContribuinte>())
        QVERIFY(editor->registroPresente());
}

// The program's exit completes once its own questions are answered: no window keeps it.
void TstMudancasDados::sai()
{
    RoteiroMsgBox roteiro;
    EsperaSaida(roteiro);
    QVERIFY(m_principal->close());
    QCoreApplication::processEvents();
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    QVERIFY(RegistroJanelas::Todas().isEmpty() || !m_principal->isVisible());
}

void TstMudancasDados::janelasSeguemAEscrita_data()
{
    QTest::addColumn<QString>("caso");
    for (const auto &[nome, caso] : Casos(m_ponteiro))
        QTest::newRow(qPrintable(nome)) << nome;
}

void TstMudancasDados::janelasSeguemAEscrita()
{
    QFETCH(QString, caso);
    const Caso c = Casos(m_ponteiro).at(caso);
    abre(c.abertas);
    {
        RoteiroMsgBox roteiro;
        c.escreve(roteiro);
        QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    }
    QVERIFY(c.escrito());
    verifica(c);
    sai();
}

QString ExclusaoDoMes(const char *tabela, const QString &linha = QString())
{
    return QStringLiteral("DELETE FROM %1 WHERE Co_Inscricao = '%2' AND Da_Declaracao = '201006'")
               .arg(QLatin1String(tabela), InscAna) +
           (linha.isEmpty() ? QString() : QStringLiteral(" AND Co_Operacao = '%1'").arg(linha));
}

void TstMudancasDados::registroSumidoFecha_data()
{
    QTest::addColumn<QString>("campo");
    // What the other program takes: the record, or only the line typed into.
    QTest::addColumn<bool>("soALinha");
    QTest::addColumn<QString>("fecho");
    for (const char *campo : {"a cell of quadro A1", "a box of page C", "the editor's name"})
        for (const bool linha : {false, true})
            for (const char *fecho : {"Fechar", "Esc", "title bar", "Ctrl+W", "Sair", "compaction",
                                      "another page by its key"}) {
                const bool grade = QLatin1String(campo) == "a cell of quadro A1";
                const bool editor = QLatin1String(campo) == "the editor's name";
                // In a grid, Esc undoes the row typed into, as in any grid: nothing is left to lose.
                // The editor's rows are its taxpayer's: it has no line of its own.
                if ((grade && QLatin1String(fecho) == "Esc") || (editor && linha))
                    continue;
                QTest::newRow((QByteArray(campo) + (linha ? ", its line taken, " : ", ") + fecho).constData())
                    << QString::fromLatin1(campo) << linha << QString::fromLatin1(fecho);
            }
}

// The record, or the line typed into, taken from the file by another program while a value typed
// into the entry window or the taxpayer editor is not stored yet: every way of closing the window
// closes it at the first try, the user told once in a plain sentence that what was typed could not
// be stored; nothing is written and the exit completes. A change of page stores what it can: a
// line gone is told the same way and the window stays, showing what the file holds.
void TstMudancasDados::registroSumidoFecha()
{
    QFETCH(QString, campo);
    QFETCH(bool, soALinha);
    QFETCH(QString, fecho);
    InsereLinha(InscAna, QStringLiteral("201006"), QStringLiteral("1102"), {1, 0, 0, 0, 0});
    QPointer<QWidget> janela;
    QString registro = soALinha ? QStringLiteral("a linha") : QStringLiteral("esta declaração");
    QStringList exclusoes;
    // Alt+S: "B.1 - Saídas para o estado", which the menu's Sair leaves to the window; Alt+D: the
    // editor's "Endereço".
    Qt::Key pagina = Qt::Key_S;
    if (campo == u"the editor's name") {
        AbreListaContribuintes();
        frmAtualizaContribuinte &editor = AlteraFac(Ana, QStringLiteral("01"));
        QCoreApplication::processEvents();
        QVERIFY(ClicaEDigita(Controle<QLineEdit>(editor, QStringLiteral("txtRazaoSocial")), QStringLiteral(" MARIA")));
        janela = &editor;
        registro = editor.nomeRegistro();
        exclusoes << QStringLiteral("DELETE FROM CONTRIB WHERE Nu_cpf_cgc_contrib = '%1'").arg(Ana);
        pagina = Qt::Key_D;
    } else {
        QPointer<frmDeclaracao> entrada = AbreMes(*m_principal, InscAna, QStringLiteral("06/2010"));
        QVERIFY(entrada);
        janela = entrada.data();
        auto *abas = Filho<ControleAbas>(entrada, QStringLiteral("mpgPaginas"));
        if (campo == u"a cell of quadro A1") {
            abas->setTab(frmDeclaracao::AbaA1);
            auto *grade = Filho<GradeTabela>(entrada, QStringLiteral("grdEntEst"));
            grade->setFocus(Qt::MouseFocusReason);
            DigitaCelula(grade, LinhaDe(grade, QStringLiteral("1102")), 3, QStringLiteral("55"));
            if (soALinha)
                exclusoes << ExclusaoDoMes("DeclCamp", QStringLiteral("1102"));
        } else {
            abas->setTab(frmDeclaracao::AbaC);
            auto *caixa = Filho<QLineEdit>(entrada, QStringLiteral("txtDeducoes"));
            QTest::mouseClick(caixa, Qt::LeftButton, {}, caixa->rect().center());
            QTRY_VERIFY(caixa->hasFocus());
            QTest::keyClicks(caixa, QStringLiteral("300"));
            // The total line the box is stored in.
            if (soALinha)
                exclusoes << ExclusaoDoMes("DeclCamp", QStringLiteral("T031"));
        }
        if (!soALinha)
            for (const char *tabela : {"DeclCamp", "Garantido", "Declar"})
                exclusoes << ExclusaoDoMes(tabela);
    }
    ApagaPorOutroPrograma(CaminhoBanco(), exclusoes);
    // Only a line gone, and the window not asked to close: it stays.
    const bool fica = soALinha && fecho == u"another page by its key";

    RoteiroMsgBox roteiro;
    if (fecho == u"compaction")
        roteiro.espera(PerguntaCompactar, QStringLiteral("Compactar Banco"), vbYes);
    roteiro.espera(MsgNaoGravadoSemRegistro(registro), TituloAplicacao());
    if (fecho == u"compaction")
        roteiro.espera(QStringLiteral("Compactação concluída !"), QStringLiteral("Aviso"));
    if (fecho == u"Sair")
        EsperaSaida(roteiro);
    if (fecho == u"Fechar") {
        QTest::mouseClick(campo == u"the editor's name" ? Controle<QPushButton>(EditorAberto(), QStringLiteral("cmdFecharIdentificacao"))
                                                       : Filho<QPushButton>(janela, QStringLiteral("cmd_Fechar")),
                          Qt::LeftButton);
    } else if (fecho == u"Esc") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else if (fecho == u"title bar") {
        qobject_cast<QMdiSubWindow *>(janela->parentWidget())->close();
    } else if (fecho == u"Ctrl+W") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    } else if (fecho == u"Sair") {
        QVERIFY(m_principal->close());
    } else if (fecho == u"another page by its key") {
        QTest::keyClick(QApplication::focusWidget(), pagina, Qt::AltModifier);
    } else {
        m_principal->mnuCompactarBanco_Click();
    }
    QCoreApplication::processEvents();
    if (fica) {
        QTRY_VERIFY(roteiro.completo());
        QVERIFY(janela);
        QCOMPARE(Filho<ControleAbas>(janela, QStringLiteral("mpgPaginas"))->Tab(), int(frmDeclaracao::AbaB1));
    } else {
        QTRY_VERIFY(!janela);
    }
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    if (campo == u"the editor's name") {
        QVERIFY(Coluna(QStringLiteral("SELECT No_contribuinte FROM CONTRIB WHERE No_contribuinte LIKE '%MARIA%'"))
                    .isEmpty());
    } else {
        QCOMPARE(Coluna(QStringLiteral("SELECT COUNT(*) FROM DeclCamp WHERE Da_Declaracao = '201006' AND "
                                       "Co_Operacao IN ('1102', 'T031') AND (Va_Camp1 = 55 OR Va_Camp2 = 300)"))
                     .value(0),
                 QStringLiteral("0"));
        if (!soALinha)
            QCOMPARE(Coluna(QStringLiteral("SELECT COUNT(*) FROM DeclCamp WHERE Da_Declaracao = '201006'")).value(0),
                     QStringLiteral("0"));
    }
    if (fecho != u"Sair")
        sai();
}

namespace {
// Where a value is typed: a page of the entry window and its grid, with the line typed into and
// another one; or the editor's partners.
struct LugarDigitado {
    int aba = -1;
    const char *grade = nullptr;
    const char *linha = nullptr;
    const char *outra = nullptr;
};
const std::map<QString, LugarDigitado> &LugaresDigitados()
{
    static const std::map<QString, LugarDigitado> lugares{
        {"A.1", {frmDeclaracao::AbaA1, "grdEntEst", "1102", "1101"}},
        {"A.2", {frmDeclaracao::AbaA2, "grdEntOut", "2102", "2101"}},
        {"A.3", {frmDeclaracao::AbaA3, "grdEntExt", "3102", "3101"}},
        {"B.1", {frmDeclaracao::AbaB1, "grdSaiEst", "5102", "5101"}},
        {"B.2", {frmDeclaracao::AbaB2, "grdSaiOut", "6102", "6101"}},
        {"B.3", {frmDeclaracao::AbaB3, "grdSaiExt", "7102", "7101"}},
        {"D", {frmDeclaracao::AbaD, "grdRecAnt", nullptr, nullptr}},
        {"E", {frmDeclaracao::AbaE, "grdGarantido", "12345678901234", "12345678901235"}},
        // Page C has no grid: a box of its total line, and another box for the click.
        {"C", {frmDeclaracao::AbaC, nullptr, "T031", nullptr}},
        {"partners", {}},
    };
    return lugares;
}
const QString Cnpj = QStringLiteral("11222333000181");
// A FAC with two partners, its editor open on the partners' tab.
frmAtualizaContribuinte &EditorNosSocios()
{
    InsereEmpresaCompleta(Cnpj, QStringLiteral("LOJA"));
    for (const char *socio : {"52998224725", "39053344705"})
        Executa("INSERT INTO SOCIO (Cpf_cgc_contribuinte, Nu_sequencial, Cpf_cgc_socio, No_socio, Co_cargo_socio, "
                "Pe_part_societaria, Da_inicio_part_societaria) VALUES (?, '01', ?, ?, '01', '05000', '20200101')",
                {Cnpj, QLatin1String(socio), QStringLiteral("SOCIO ") + QLatin1String(socio)});
    AbreListaContribuintes();
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, QStringLiteral("01"));
    QCoreApplication::processEvents();
    MostraAba(editor, 5);
    QCoreApplication::processEvents();
    return editor;
}
// A press of one of the pointer's buttons as a hand makes it, let go at once: while a box the
// press brought up is on the screen, the release goes to that box, as on a real display.
void PressionaComAMao(QWidget *botao, const CaixasNaTela &caixas, Qt::MouseButton qual = Qt::LeftButton)
{
    const QPointer<QWidget> guarda(botao);
    const qsizetype vistas = caixas.vistas().size();
    QTest::mousePress(botao, qual);
    if (guarda && caixas.vistas().size() == vistas)
        QTest::mouseRelease(botao, qual);
}
// A right or middle press on Fechar leaves the field as any press does, and clicks nothing.
const std::map<QString, Qt::MouseButton> PressoesQueNaoClicam{{"right press on Fechar", Qt::RightButton},
                                                              {"middle press on Fechar", Qt::MiddleButton}};
const QStringList SaidasDoDigitado{"Tab",  "Enter",  "Down", "click on another row", "Ctrl+Tab",
                                   "Fechar", "title bar", "Esc", "Sair"};
} // namespace

void TstMudancasDados::saidaComRegistroSumido_data()
{
    QTest::addColumn<QString>("lugar");
    QTest::addColumn<bool>("soALinha");
    QTest::addColumn<QString>("saida");
    QStringList saidas = SaidasDoDigitado;
    for (const auto &[pressao, _] : PressoesQueNaoClicam)
        saidas << pressao;
    for (const auto &[lugar, _] : LugaresDigitados())
        for (const bool linha : {false, true})
            for (const QString &saida : saidas)
                QTest::addRow("%s, %s, %s", qPrintable(lugar), linha ? "its row taken" : "the record taken",
                              qPrintable(saida))
                    << lugar << linha << saida;
}

// A value typed and not left, in every grid of the entry window (in quadro E, in the guide's value,
// since guides change only through its buttons), in a box of page C and in the editor's partners; another program
// takes the record, or only the row; the user goes out by each way there is, answering Sim (the
// default) to every real box: one plain sentence, which says what was typed is lost when it was,
// the window closed at the first press of a close (a way that is no close, then Fechar once), the
// program's exit completed, and the value stored nowhere. A right or middle press on Fechar is no
// close: only the record's going closes the window then.
void TstMudancasDados::saidaComRegistroSumido()
{
    QFETCH(QString, lugar);
    QFETCH(bool, soALinha);
    QFETCH(QString, saida);
    const LugarDigitado onde = LugaresDigitados().at(lugar);
    const bool socios = lugar == u"partners";
    QPointer<QWidget> janela;
    QWidget *outraLinha = nullptr;
    QPoint pontoOutraLinha;
    QPushButton *fechar = nullptr;
    QStringList exclusoes;
    QString sentenca;
    std::function<qint64()> gravados;
    if (socios) {
        frmAtualizaContribuinte &editor = EditorNosSocios();
        auto *lista = Controle<CaixaLista>(editor, QStringLiteral("lstSocio"));
        QCOMPARE(lista->ListCount(), 2);
        QVERIFY(ClicaEDigita(Controle<QLineEdit>(editor, QStringLiteral("txtNomeSocio")), QString()));
        Controle<QLineEdit>(editor, QStringLiteral("txtNomeSocio"))->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("SOCIO NOVO"));
        janela = &editor;
        outraLinha = lista->viewport();
        pontoOutraLinha = lista->visualItemRect(lista->item(1)).center();
        fechar = Controle<QPushButton>(editor, QStringLiteral("cmdFecharSocio"));
        exclusoes << QStringLiteral("DELETE FROM SOCIO WHERE Cpf_cgc_contribuinte = '%1'").arg(Cnpj);
        if (!soALinha)
            exclusoes << QStringLiteral("DELETE FROM CONTRIB WHERE Nu_cpf_cgc_contrib = '%1'").arg(Cnpj);
        sentenca = MsgNaoGravadoSemRegistro(soALinha ? QStringLiteral("este sócio") : editor.nomeRegistro());
        gravados = [] { return Conta(QStringLiteral("SELECT COUNT(*) FROM SOCIO WHERE No_socio = 'SOCIO NOVO'")); };
    } else {
        const bool quadroE = onde.aba == frmDeclaracao::AbaE;
        const bool paginaC = onde.aba == frmDeclaracao::AbaC;
        if (quadroE) {
            for (const char *guia : {onde.linha, onde.outra})
                Executa(QStringLiteral("INSERT INTO Garantido (Co_Inscricao, Da_Declaracao, Nu_Guia_Lancamento, "
                                       "Nu_Parcela, Co_Receita, Co_TipoGiam, Va_Principal) "
                                       "VALUES (?, '201006', ?, '01', '1658', 'N', 10)"),
                        {InscAna, QLatin1String(guia)});
        } else if (onde.linha && !paginaC) {
            for (const char *codigo : {onde.linha, onde.outra})
                InsereLinha(InscAna, QStringLiteral("201006"), QLatin1String(codigo), {1, 0, 0, 0, 0});
        }
        QPointer<frmDeclaracao> entrada = AbreMes(*m_principal, InscAna, QStringLiteral("06/2010"));
        QVERIFY(entrada);
        janela = entrada.data();
        auto *abas = Filho<ControleAbas>(entrada, QStringLiteral("mpgPaginas"));
        QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(onde.aba).center());
        QTRY_COMPARE(abas->Tab(), onde.aba);
        fechar = Filho<QPushButton>(entrada, QStringLiteral("cmd_Fechar"));
        gravados = [] {
            return Conta(QStringLiteral("SELECT COUNT(*) FROM DeclCamp WHERE Va_Camp1 = 777 OR Va_Camp2 = 777")) +
                   Conta(QStringLiteral("SELECT COUNT(*) FROM Garantido WHERE Va_Principal = 777"));
        };
        if (paginaC) {
            auto *caixa = Filho<QLineEdit>(entrada, QStringLiteral("txtDeducoes"));
            QTest::mouseClick(caixa, Qt::LeftButton, {}, caixa->rect().center());
            QTRY_VERIFY(caixa->hasFocus());
            QTest::keyClicks(caixa, QStringLiteral("777"));
            auto *outra = Filho<QLineEdit>(entrada, QStringLiteral("txtInceFisc"));
            outraLinha = outra;
            pontoOutraLinha = outra->rect().center();
            exclusoes << ExclusaoDoMes("DeclCamp", QLatin1String(onde.linha));
            if (!soALinha)
                exclusoes = QStringList{ExclusaoDoMes("DeclCamp"), ExclusaoDoMes("Garantido"), ExclusaoDoMes("Declar")};
            sentenca = MsgNaoGravadoSemRegistro(soALinha ? NomeLinha : entrada->nomeRegistro());
        }
    }
    if (!socios && onde.aba != frmDeclaracao::AbaC) {
        QPointer<frmDeclaracao> entrada = EntradaAberta();
        const bool quadroE = onde.aba == frmDeclaracao::AbaE;
        auto *grade = Filho<GradeTabela>(entrada, QLatin1String(onde.grade));
        // A guide is known by its document number, a line by its code.
        const int chave = quadroE ? 1 : 0;
        const auto linhaDe = [grade, chave](const QString &texto) {
            for (int r = 0; r < grade->RowCount(); ++r)
                if (grade->CellText(r, chave) == texto)
                    return r;
            return -1;
        };
        const QString linha = onde.linha ? QLatin1String(onde.linha) : grade->CellText(0, chave);
        const int r = linhaDe(linha);
        const int outra = linhaDe(onde.outra ? QLatin1String(onde.outra) : grade->CellText(1, chave));
        QVERIFY(r >= 0 && outra >= 0 && outra != r);
        const QModelIndex celulaOutra = grade->model()->index(outra, 3);
        outraLinha = grade->viewport();
        pontoOutraLinha = grade->visualRect(celulaOutra).center();
        if (quadroE) {
            grade->setCurrentIndex(grade->model()->index(r, 0));
            QVERIFY(ClicaEDigita(Filho<QLineEdit>(entrada, QStringLiteral("txt_VlrDocumento")), QStringLiteral("777")));
            exclusoes << QStringLiteral("DELETE FROM Garantido WHERE Nu_Guia_Lancamento = '%1'").arg(linha);
        } else {
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                              grade->visualRect(grade->model()->index(r, 3)).center());
            QTRY_VERIFY(grade->hasFocus());
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("777"));
            QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
            exclusoes << ExclusaoDoMes("DeclCamp", linha);
        }
        if (!soALinha)
            exclusoes = QStringList{ExclusaoDoMes("DeclCamp"), ExclusaoDoMes("Garantido"), ExclusaoDoMes("Declar")};
        // The guide's value is never stored but through its button: only the record's going loses it.
        // In a grid, Esc undoes the cell typed, as in any grid: nothing is left to lose, and a window
        // going by itself says only that it goes.
        if (!quadroE && saida == u"Esc")
            sentenca = soALinha ? QString() : MsgFechaSemRegistro(entrada->nomeRegistro());
        else if (!(quadroE && soALinha))
            sentenca = MsgNaoGravadoSemRegistro(soALinha && !quadroE ? NomeLinha : entrada->nomeRegistro());
    }
    ApagaPorOutroPrograma(CaminhoBanco(), exclusoes);

    CaixasNaTela caixas;
    caixas.responde(QStringLiteral("Deseja que o sistema Compacte"), QStringLiteral("&Não"))
        .responde(QStringLiteral("Deseja gerar a Cópia de Segurança"), QStringLiteral("&Não"));
    const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(QApplication::focusWidget(), k, m); };
    if (saida == u"Tab")
        tecla(Qt::Key_Tab);
    else if (saida == u"Enter")
        tecla(Qt::Key_Return);
    else if (saida == u"Down")
        tecla(Qt::Key_Down);
    else if (saida == u"click on another row")
        QTest::mouseClick(outraLinha, Qt::LeftButton, {}, pontoOutraLinha);
    else if (saida == u"Ctrl+Tab")
        tecla(Qt::Key_Tab, Qt::ControlModifier);
    else if (saida == u"Fechar")
        PressionaComAMao(fechar, caixas);
    else if (PressoesQueNaoClicam.count(saida))
        PressionaComAMao(fechar, caixas, PressoesQueNaoClicam.at(saida));
    else if (saida == u"title bar")
        qobject_cast<QMdiSubWindow *>(janela->parentWidget())->close();
    else if (saida == u"Esc")
        tecla(Qt::Key_Escape);
    else
        m_principal->close();
    QCoreApplication::processEvents();
    const bool fecho =
        saida == u"Fechar" || saida == u"title bar" || saida == u"Sair" ||
        (saida == u"Esc" && (socios || onde.aba == frmDeclaracao::AbaE || onde.aba == frmDeclaracao::AbaC));
    if (fecho) {
        QTRY_VERIFY2(!janela, "closed at the first press");
    } else {
        QTest::qWait(50);
        // Only the record's going closes the window: the press itself did not act.
        if (PressoesQueNaoClicam.count(saida) && soALinha)
            QVERIFY2(janela && janela->isVisible(), "a press of another button than the left one clicked");
        if (janela) {
            // The editor's Fechar is the one of the tab shown: Ctrl+Tab went on to the next one.
            if (socios)
                for (auto *botao : janela->findChildren<QPushButton *>(QRegularExpression(QStringLiteral("^cmdFechar"))))
                    if (botao->isVisible() && botao->isEnabled())
                        fechar = botao;
            QTest::mouseClick(fechar, Qt::LeftButton);
            QTRY_VERIFY2(!janela, "closed at the first press of Fechar");
        }
    }
    if (saida != u"Sair") {
        QVERIFY(m_principal->close());
        QCoreApplication::processEvents();
    }
    QTRY_VERIFY(!m_principal->isVisible());
    QTest::qWait(50);
    // The sentences said; every other box was a question, answered Sim, or the exit's own.
    QStringList sentencas;
    for (const QString &vista : caixas.vistas())
        if (vista.contains(QStringLiteral("arquivo de dados")))
            sentencas << vista.section(u'|', 1);
        else
            QVERIFY2(vista.endsWith(u'?') || vista.contains(QStringLiteral("Finalizar sistema")) ||
                         vista.contains(QStringLiteral("Compacte")),
                     qPrintable(vista));
    QVERIFY2(sentencas == (sentenca.isEmpty() ? QStringList{} : QStringList{sentenca}),
             qPrintable(caixas.vistas().join(QStringLiteral(" / "))));
    QCOMPARE(gravados(), qint64(0));
}

void TstMudancasDados::excluiSocioSumido_data()
{
    QTest::addColumn<bool>("soALinha");
    QTest::newRow("the partners' rows taken") << true;
    QTest::newRow("the whole FAC taken") << false;
}

// The partner shown is deleted by the user after another program took it: no error. With only the
// partners gone, the deletion is what the file already holds and the tab shows the file's (none);
// with the whole FAC gone, the editor says it goes and goes.
void TstMudancasDados::excluiSocioSumido()
{
    QFETCH(bool, soALinha);
    QPointer<frmAtualizaContribuinte> editor = &EditorNosSocios();
    auto *lista = Controle<CaixaLista>(*editor, QStringLiteral("lstSocio"));
    QCOMPARE(lista->ListCount(), 2);
    QStringList exclusoes{QStringLiteral("DELETE FROM SOCIO WHERE Cpf_cgc_contribuinte = '%1'").arg(Cnpj)};
    if (!soALinha)
        exclusoes << QStringLiteral("DELETE FROM CONTRIB WHERE Nu_cpf_cgc_contrib = '%1'").arg(Cnpj);
    ApagaPorOutroPrograma(CaminhoBanco(), exclusoes);

    RoteiroMsgBox roteiro;
    roteiro.espera(QStringLiteral("Confirma Exclusão de Sócio ?"), QStringLiteral("Aviso"), vbYes);
    if (!soALinha)
        roteiro.espera(MsgFechaSemRegistro(editor->nomeRegistro()), TituloAplicacao());
    QTest::mouseClick(Controle<QPushButton>(*editor, QStringLiteral("cmdExcluirSocio")), Qt::LeftButton);
    QCoreApplication::processEvents();
    if (soALinha) {
        QVERIFY(editor);
        QCOMPARE(lista->ListCount(), 0);
        QVERIFY(!Controle<QPushButton>(*editor, QStringLiteral("cmdExcluirSocio"))->isEnabled());
        // Nothing left to ask about: the editor closes at the first press.
        QTest::mouseClick(Controle<QPushButton>(*editor, QStringLiteral("cmdFecharSocio")), Qt::LeftButton);
    }
    QTRY_VERIFY(!editor);
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    sai();
}

QTEST_MAIN(TstMudancasDados)
#include "tst_mudancasdados.moc"
