// A write of many rows at once (the clean-up of blank lines, the conversion of the old CFOP
// codes), from whichever command runs it, never changes the lines of the month open in the entry
// window: the window goes on showing what the file holds, what was typed into the line is stored
// when the window closes, and no box but the command's own comes. The other months are cleaned
// as before. A tool that replaces the file closes the window first, what it holds stored. The
// activity conversion leaves the FAC open in the editor as it is. An open list reads its rows
// again once for a run that changed what it shows, and not at all for one that changed only
// what it does not show (declaration lines, activity codes).

#include "ConversaoAtividade.h"
#include "FixtureCadastro.h"
#include "FixtureEditor.h"
#include "FixtureEntrada.h"
#include "ImpExpDec.h"
#include "InstalaTroca.h"
#include "JanelasDeTeste.h"
#include "MesesNaPrincipal.h"
#include "PerguntasManutencao.h"
#include "PrincipalAtiva.h"
#include "SelecionaPasta.h"
#include "RoteiroMsgBox.h"

#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

namespace {

const QString Ana = QStringLiteral("12345678909");
const QString Carla = QStringLiteral("52998224725");
const QString InscAna = QStringLiteral("00000000000191");
const QString InscCarla = QStringLiteral("11111111111111");

// The month open in the entry window and the line of quadro A1 typed into: one the clean-up of
// blank lines would delete (every value stored as zero), or one the conversion of the old
// codes would fold into its new code.
struct Mes {
    QString mesAno;
    QString referencia;
    QString linha;
    ValoresLinha valores;
};

const std::map<QString, Mes> &MesesAbertos()
{
    static const std::map<QString, Mes> meses{
        {"05/2010, a line stored as zeros", {"05/2010", "201005", "1102", {0, 0, 0, 0, 0}}},
        {"12/2002, a line of the old codes", {"12/2002", "200212", "1113", {10, 0, 0, 0, 0}}},
    };
    return meses;
}

bool TemLinha(const QString &inscricao, const QString &referencia, const QString &linha)
{
    return LinhasDe(inscricao, referencia).count(linha) > 0;
}

// What the write does to CARLA's months, which no window shows.
enum Limpeza { Nada = 0, Brancas = 1, Antigas = 2 };

struct Escrita {
    // Runs the write from where the user starts it, answering the boxes it shows.
    std::function<void(frmPrincipal &, RoteiroMsgBox &)> escreve;
    // A tool that replaces the file: the entry window is closed through its own close first.
    bool fechaEntrada = false;
    int limpeza = Nada;
};

QString &ArquivoDeOutroMes()
{
    static QString arquivo;
    return arquivo;
}

// The months list's Importar, the file chosen (or the choice cancelled: "").
void Importa(frmPrincipal &principal, const QString &arquivo)
{
    frmEscDec &meses = VoltaAosMeses(principal, InscAna);
    const RespondedorNoEscopo<RespondedorSelecionaPasta> escolha(InstalaRespondedorSelecionaPasta,
                                                                 [&arquivo](int, const QString &) { return arquivo; });
    QTest::mouseClick(meses.findChild<QPushButton *>(QStringLiteral("cmdImportar")), Qt::LeftButton);
    QCoreApplication::processEvents();
}

const std::map<QString, Escrita> &Escritas()
{
    static const std::map<QString, Escrita> escritas{
        {"months list, import of another month",
         {[](frmPrincipal &p, RoteiroMsgBox &r) {
              r.espera(QStringLiteral("Arquivo importado com sucesso."), QStringLiteral("Aviso"));
              Importa(p, ArquivoDeOutroMes());
          },
          false, Brancas | Antigas}},
        {"months list, import cancelled",
         {[](frmPrincipal &p, RoteiroMsgBox &) { Importa(p, QString()); }, false, Nada}},
        {"compaction",
         {[](frmPrincipal &p, RoteiroMsgBox &r) {
              r.espera(PerguntaCompactar, QStringLiteral("Compactar Banco"), vbYes)
                  .espera(QStringLiteral("Compactação concluída !"), QStringLiteral("Aviso"));
              p.mnuCompactarBanco_Click();
          },
          true, Brancas}},
        {"repair",
         {[](frmPrincipal &p, RoteiroMsgBox &r) {
              r.espera(PerguntaCorrigir, QStringLiteral("Corrigir Banco"), vbYes)
                  .espera(QStringLiteral("Correção concluída !\nRecomenda-se também, após a correção,\n"
                                         "que se efetue a compactação do banco."),
                          QStringLiteral("Aviso"));
              p.mnuCorrigirBanco_Click();
          },
          true, Brancas}},
        {"clean-up of blank lines",
         {[](frmPrincipal &p, RoteiroMsgBox &) { p.RemoveRegistroBranco(); }, false, Brancas}},
        {"conversion of the old codes",
         {[](frmPrincipal &p, RoteiroMsgBox &) { p.SelecionaCfopIncorreto(); }, false, Antigas}},
        {"conversion of the open month",
         {[](frmPrincipal &p, RoteiroMsgBox &) { p.OrganizaCfopNovo(InscAna, QStringLiteral("200212")); }, false,
          Nada}},
    };
    return escritas;
}

GradeTabela *QuadroA1(frmDeclaracao &entrada)
{
    Filho<ControleAbas>(&entrada, QStringLiteral("mpgPaginas"))->setTab(frmDeclaracao::AbaA1);
    return Filho<GradeTabela>(&entrada, QStringLiteral("grdEntEst"));
}

// The codes quadro A1 shows, and those the file holds for it.
QStringList CodigosNaGrade(GradeTabela *grade)
{
    QStringList codigos;
    for (int r = 0; r < grade->RowCount(); ++r)
        codigos << grade->CellText(r, 0);
    codigos.sort();
    return codigos;
}

QStringList CodigosNoArquivo(const QString &referencia, const QStringList &entre)
{
    QStringList codigos;
    for (const auto &[codigo, valores] : LinhasDe(InscAna, referencia))
        if (entre.contains(codigo))
            codigos << codigo;
    codigos.sort();
    return codigos;
}

const QString ListaContribuintes = QStringLiteral("taxpayer list");
const QString Seletor = QStringLiteral("declaration picker");
const QString ListaMeses = QStringLiteral("months list");

// How many times each open list has read its rows again: the taxpayer list, the declaration
// picker's list (hidden behind the months) and the months list.
class Recargas {
public:
    Recargas()
    {
        segue(RegistroJanelas::SeCarregada<frmAbreContribuinte>(), "lstContrib", ListaContribuintes);
        segue(RegistroJanelas::SeCarregada<frmDecCont>(), "lstContrib", Seletor);
        segue(Meses(), "lstDecl", ListaMeses);
    }
    ~Recargas()
    {
        for (const QMetaObject::Connection &c : m_ligacoes)
            QObject::disconnect(c);
    }
    // The lists read again so far, by name; one read twice is there twice.
    QStringList releram() const
    {
        QStringList listas;
        for (const auto &[lista, vezes] : m_contagem)
            for (int i = 0; i < vezes; ++i)
                listas << lista;
        return listas;
    }

private:
    void segue(QWidget *janela, const char *lista, const QString &nome)
    {
        QVERIFY2(janela, qPrintable(nome));
        m_contagem[nome] = 0;
        // A reload empties the list first, its signals blocked: its model still tells.
        m_ligacoes.push_back(QObject::connect(janela->findChild<CaixaLista *>(QLatin1String(lista))->model(),
                                              &QAbstractItemModel::modelReset, [this, nome] { ++m_contagem[nome]; }));
    }
    std::map<QString, int> m_contagem;
    std::vector<QMetaObject::Connection> m_ligacoes;
};

// Bulk runs, as the user starts them with the lists open.
struct ExecucaoEmMassa {
    std::function<void(frmPrincipal &, RoteiroMsgBox &)> executa;
    // The lists that show something it changed: each reads its rows again once.
    QStringList releem;
};

// Bulk runs, as the user starts them with the lists open.
const std::map<QString, ExecucaoEmMassa> &ExecucoesEmMassa()
{
    static const std::map<QString, ExecucaoEmMassa> execucoes{
        {"months list, Importar (the import and both clean-ups)",
         {[](frmPrincipal &, RoteiroMsgBox &r) {
              r.espera(QStringLiteral("Arquivo importado com sucesso."), QStringLiteral("Aviso"));
              const RespondedorNoEscopo<RespondedorSelecionaPasta> escolha(
                  InstalaRespondedorSelecionaPasta, [](int, const QString &) { return ArquivoDeOutroMes(); });
              QTest::mouseClick(Meses()->findChild<QPushButton *>(QStringLiteral("cmdImportar")), Qt::LeftButton);
              QCoreApplication::processEvents();
          },
          {ListaMeses}}},
        {"clean-up of blank lines", {[](frmPrincipal &p, RoteiroMsgBox &) { p.RemoveRegistroBranco(); }, {}}},
        {"conversion of the old codes", {[](frmPrincipal &p, RoteiroMsgBox &) { p.SelecionaCfopIncorreto(); }, {}}},
        {"activity conversion", {[](frmPrincipal &, RoteiroMsgBox &) { ConverteAtividadePrincipal(); }, {}}},
        {"compaction with its clean-ups",
         {[](frmPrincipal &p, RoteiroMsgBox &r) {
              r.espera(PerguntaCompactar, QStringLiteral("Compactar Banco"), vbYes)
                  .espera(QStringLiteral("Compactação concluída !"), QStringLiteral("Aviso"));
              p.mnuCompactarBanco_Click();
          },
          {ListaContribuintes, Seletor, ListaMeses}}},
    };
    return execucoes;
}

struct Aviso {
    MudancaDados mudanca;
    QStringList releem;
};

// Notices of what a write changed, and the lists that show it (ANA's months among them).
const std::map<QString, Aviso> &Avisos()
{
    static const std::map<QString, Aviso> avisos{
        {"lines of every declaration",
         {{RegistroDados::arquivo(), {}, nullptr, ParteDados::Linhas}, {}}},
        {"activity codes of every taxpayer",
         {{RegistroDados::arquivo(), {}, nullptr, ParteDados::Atividades}, {}}},
        {"a month of ANA",
         {{RegistroDados::declaracao(InscAna, QStringLiteral("201005")), {}, nullptr}, {ListaMeses}}},
        {"the lines of a month of ANA",
         {{RegistroDados::declaracao(InscAna, QStringLiteral("201005")), {}, nullptr, ParteDados::Linhas}, {}}},
        {"a month of CARLA", {{RegistroDados::declaracao(InscCarla, QStringLiteral("201005")), {}, nullptr}, {}}},
        {"CARLA's rows", {{RegistroDados::contribuinte(InscCarla), {}, nullptr}, {ListaContribuintes, Seletor}}},
        {"ANA's rows", {{RegistroDados::contribuinte(InscAna), {}, nullptr}, {ListaContribuintes, Seletor, ListaMeses}}},
        {"ANA's activity codes",
         {{RegistroDados::contribuinte(InscAna), {}, nullptr, ParteDados::Atividades}, {}}},
        {"ANA's row and activity codes",
         {{RegistroDados::contribuinte(InscAna), {}, nullptr,
           PartesDados(ParteDados::Contribuintes) | ParteDados::Atividades},
          {ListaContribuintes, Seletor, ListaMeses}}},
        {"the whole file", {{RegistroDados::arquivo(), {}, nullptr}, {ListaContribuintes, Seletor, ListaMeses}}},
    };
    return avisos;
}

} // namespace

class TstEscritasEmMassa : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaCadastro> m_pasta;
    std::unique_ptr<frmPrincipal> m_principal;
    QTemporaryDir m_troca;

private slots:
    void initTestCase();
    void init();
    void cleanup()
    {
        DescarregaJanelas();
        m_principal.reset();
        m_pasta.reset();
    }

    void mesAbertoFicaDeFora_data();
    void mesAbertoFicaDeFora();
    void atividadeDaFacAberta();
    void listasLidasUmaVez_data();
    void listasLidasUmaVez();
    void listasLeemOQueMostram_data();
    void listasLeemOQueMostram();
};

void TstEscritasEmMassa::initTestCase()
{
    InstalaCadastro();
    InstalaJanelasDeclaracao();
    InstalaTroca();
    // ANA's April, exported from a data file of its own: the other month the list imports.
    PastaCadastro pasta;
    InsereFac({Ana, "01", "ANA", "N", "N", InscAna});
    CriaDeclaracao(InscAna, QStringLiteral("201004"));
    ExportaDeclaracao(InscAna, QStringLiteral("201004"), m_troca.path() + QLatin1Char('/'), false);
    const QStringList arquivos = QDir(m_troca.path()).entryList(QDir::Files);
    QCOMPARE(arquivos.size(), 1);
    ArquivoDeOutroMes() = m_troca.filePath(arquivos.first());
}

void TstEscritasEmMassa::init()
{
    m_pasta = std::make_unique<PastaCadastro>();
    InsereFac({Ana, "01", "ANA", "S", "S", InscAna});
    InsereFac({Carla, "01", "CARLA", "S", "S", InscCarla});
    for (const QString &inscricao : {InscAna, InscCarla})
        for (const auto &[nome, mes] : MesesAbertos()) {
            CriaDeclaracao(inscricao, mes.referencia);
            InsereLinha(inscricao, mes.referencia, mes.linha, mes.valores);
        }
    m_principal = std::make_unique<frmPrincipal>();
    QVERIFY(MostraAtiva(*m_principal));
}

void TstEscritasEmMassa::mesAbertoFicaDeFora_data()
{
    QTest::addColumn<QString>("escrita");
    QTest::addColumn<QString>("mes");
    // Typed before the write (still in the cell when the user goes to the command), or after it.
    QTest::addColumn<bool>("digitaAntes");
    for (const auto &[nomeEscrita, escrita] : Escritas())
        for (const auto &[nomeMes, mes] : MesesAbertos())
            for (const bool antes : {true, false}) {
                if (!antes && escrita.fechaEntrada)
                    continue;
                QTest::newRow(qPrintable(nomeEscrita + QStringLiteral(", ") + nomeMes +
                                         (antes ? QStringLiteral(", typed before") : QStringLiteral(", typed after"))))
                    << nomeEscrita << nomeMes << antes;
            }
}

void TstEscritasEmMassa::mesAbertoFicaDeFora()
{
    QFETCH(QString, escrita);
    QFETCH(QString, mes);
    QFETCH(bool, digitaAntes);
    const Escrita &e = Escritas().at(escrita);
    const Mes &m = MesesAbertos().at(mes);
    const QString novo = CfopNovoDe(m.linha);

    QPointer<frmDeclaracao> entrada = AbreMes(*m_principal, InscAna, m.mesAno);
    QVERIFY(entrada);
    GradeTabela *grade = QuadroA1(*entrada);
    QVERIFY(LinhaDe(grade, m.linha) >= 0);
    const auto digita = [&] {
        // Its subwindow made active as a click on it does; the cell typed into and not left.
        auto *moldura = qobject_cast<QMdiSubWindow *>(entrada->parentWidget());
        moldura->mdiArea()->setActiveSubWindow(moldura);
        grade->setFocus(Qt::MouseFocusReason);
        DigitaCelula(grade, LinhaDe(grade, m.linha), 3, QStringLiteral("55"));
    };
    if (digitaAntes)
        digita();
    {
        RoteiroMsgBox roteiro;
        e.escreve(*m_principal, roteiro);
        QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    }

    // The open month's line is as the user left it; the window shows what the file holds.
    if (e.fechaEntrada) {
        QTRY_VERIFY(!entrada);
        QCOMPARE(LinhasDe(InscAna, m.referencia).at(m.linha)[0], 55.0);
    } else {
        QVERIFY(entrada);
        QVERIFY(TemLinha(InscAna, m.referencia, m.linha));
        QCOMPARE(CodigosNaGrade(grade), CodigosNoArquivo(m.referencia, CodigosNaGrade(grade) << novo));
    }
    // The months no window shows are cleaned as the write cleans them.
    QCOMPARE(!TemLinha(InscCarla, QStringLiteral("201005"), QStringLiteral("1102")), bool(e.limpeza & Brancas));
    QCOMPARE(!TemLinha(InscCarla, QStringLiteral("200212"), QStringLiteral("1113")), bool(e.limpeza & Antigas));
    if (e.limpeza & Antigas) {
        const auto linhas = LinhasDe(InscCarla, QStringLiteral("200212"));
        const auto convertida = linhas.find(CfopNovoDe(QStringLiteral("1113")));
        QVERIFY(convertida != linhas.end());
        QCOMPARE(convertida->second[0], 10.0);
    }

    if (!e.fechaEntrada && !digitaAntes) {
        // Fault's own steps: typed after the write, then Fechar.
        digita();
        RoteiroMsgBox semCaixa;
        QTest::mouseClick(Filho<QPushButton>(entrada, QStringLiteral("cmd_Fechar")), Qt::LeftButton);
        QTRY_VERIFY(!entrada);
        QVERIFY2(semCaixa.completo(), qPrintable(semCaixa.falhas()));
    }
    // The exit completes, and what was typed is in the file.
    {
        RoteiroMsgBox roteiro;
        EsperaSaida(roteiro);
        QVERIFY(m_principal->close());
        QCoreApplication::processEvents();
        QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    }
    QVERIFY(!entrada);
    QCOMPARE(LinhasDe(InscAna, m.referencia).at(m.linha)[0], 55.0);
}

// The activity conversion, run with the editor open on a FAC whose activity it converts: that
// FAC is left as the editor has it, the others are converted.
void TstEscritasEmMassa::atividadeDaFacAberta()
{
    const QStringList conversao =
        Coluna(QStringLiteral("SELECT De || ',' || para FROM Conversao_Atividade ORDER BY rowid LIMIT 1"))
            .value(0)
            .split(QLatin1Char(','));
    QCOMPARE(conversao.size(), 2);
    for (const QString &codigo : conversao)
        Executa(QStringLiteral("INSERT OR IGNORE INTO ATIVECON VALUES (?, 'Atividade de teste')"), {codigo});
    Executa(QStringLiteral("UPDATE CONTRIB SET Co_ativ_economica = ?, Co_atv_secundaria = ?"),
            {conversao.at(0), conversao.at(0)});
    {
        RoteiroMsgBox semCaixa;
        AbreListaContribuintes();
        AlteraFac(Ana, QStringLiteral("01"));
        QCoreApplication::processEvents();
        QVERIFY2(semCaixa.completo(), qPrintable(semCaixa.falhas()));
    }
    QVERIFY(RegistroJanelas::EstaCarregada<frmAtualizaContribuinte>());
    {
        RoteiroMsgBox semCaixa;
        ConverteAtividadePrincipal();
        ConverteAtividadeSecundaria();
        QVERIFY2(semCaixa.completo(), qPrintable(semCaixa.falhas()));
    }
    const auto atividades = [](const QString &cpf) {
        return Coluna(QStringLiteral("SELECT Co_ativ_economica || ',' || Co_atv_secundaria FROM CONTRIB "
                                     "WHERE Nu_cpf_cgc_contrib = ?"),
                      {cpf})
            .value(0);
    };
    QCOMPARE(atividades(Ana), conversao.at(0) + u',' + conversao.at(0));
    QCOMPARE(atividades(Carla), conversao.at(1) + u',' + conversao.at(1));
    // Once the editor is gone, the next run takes it.
    DescarregaJanelas();
    ConverteAtividadePrincipal();
    ConverteAtividadeSecundaria();
    QCOMPARE(atividades(Ana), conversao.at(1) + u',' + conversao.at(1));
}

void TstEscritasEmMassa::listasLidasUmaVez_data()
{
    QTest::addColumn<QString>("execucao");
    for (const auto &[nome, execucao] : ExecucoesEmMassa())
        QTest::newRow(qPrintable(nome)) << nome;
}

// The taxpayer list, the picker (hidden behind the months) and ANA's months, as the menus open them.
void AbreListas(frmPrincipal &principal)
{
    AbreListaContribuintes();
    VoltaAosMeses(principal, InscAna);
    QCoreApplication::processEvents();
}

// A run over many declarations of many taxpayers makes each open list that shows something it
// changed read its rows once, as one write of one month does; not once for every declaration it
// changed. A list that shows nothing it changed does not read them at all.
void TstEscritasEmMassa::listasLidasUmaVez()
{
    QFETCH(QString, execucao);
    // Six taxpayers, each with a month of a blank line and a month of old codes, and an activity
    // the conversion changes: the run changes a dozen declarations, or six taxpayers.
    for (int i = 0; i < 4; ++i) {
        const QString inscricao = QStringLiteral("2222222222220%1").arg(i);
        InsereFac({QStringLiteral("1111111110%1").arg(i), "01", QStringLiteral("OUTRO %1").arg(i), "S", "S", inscricao});
        for (const auto &[nome, mes] : MesesAbertos()) {
            CriaDeclaracao(inscricao, mes.referencia);
            InsereLinha(inscricao, mes.referencia, mes.linha, mes.valores);
        }
    }
    Executa(QStringLiteral("UPDATE CONTRIB SET Co_ativ_economica = "
                           "(SELECT De FROM Conversao_Atividade ORDER BY rowid LIMIT 1)"));
    AbreListas(*m_principal);

    const ExecucaoEmMassa &e = ExecucoesEmMassa().at(execucao);
    const Recargas recargas;
    {
        RoteiroMsgBox roteiro;
        e.executa(*m_principal, roteiro);
        QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    }
    QStringList esperadas = e.releem;
    esperadas.sort();
    QCOMPARE(recargas.releram(), esperadas);
}

void TstEscritasEmMassa::listasLeemOQueMostram_data()
{
    QTest::addColumn<QString>("aviso");
    for (const auto &[nome, aviso] : Avisos())
        QTest::newRow(qPrintable(nome)) << nome;
}

// A notice of a write reaches the lists that show something it changed, each reading its rows
// again once, and no other; the whole file's replacement reaches them all.
void TstEscritasEmMassa::listasLeemOQueMostram()
{
    QFETCH(QString, aviso);
    const Aviso &a = Avisos().at(aviso);
    AbreListas(*m_principal);
    const Recargas recargas;
    RegistroJanelas::AvisaMudanca(a.mudanca);
    QStringList esperadas = a.releem;
    esperadas.sort();
    QCOMPARE(recargas.releram(), esperadas);
}

QTEST_MAIN(TstEscritasEmMassa)
#include "tst_escritasemmassa.moc"
