// Another program (a real child process, through the engine alone) writes a row of another
// taxpayer: BEGIN IMMEDIATE, the UPDATE, and its COMMIT 3 s or 12 s later, itself waiting up to 20 s
// for readers. Meanwhile the user stores something through the real windows inside the main
// window: page C's 9016 left by Tab, an A.1 cell left by Down, the editor's and a partner's Salvar,
// the months list's Novo, Excluir and Importar, the taxpayer list's Excluir and Importar. Within
// the program's wait the write waits its turn and lands, and so does the other's. Past it, one box
// says, in the same words for every write, that the file is in use, that nothing was changed and
// to try again; nothing of the step is stored, and while the box is up the program holds nothing:
// the other's commit lands under it. The same
// steps with the disk refusing the write: while the error box is up, another program writes. What
// was typed stays, and the same step once the fault is gone stores it.

#include "FalhaDiscoBanco.h"
#include "FixtureAbas.h"
#include "FixtureEditor.h"
#include "FixtureEntrada.h"
#include "ImpExpDec.h"
#include "ImpExpFAC.h"
#include "InstalaTroca.h"
#include "JanelasDeTeste.h"
#include "ListaNaPrincipal.h"
#include "MesesNaPrincipal.h"
#include "PrincipalAtiva.h"
#include "ProcessoFilho.h"

#include "ConferenciaArquivo.h"
#include "ControleAbas.h"
#include "GradeTabela.h"
#include "MaskEdBox.h"
#include "SelecionaPasta.h"
#include "frmNovaDecl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <optional>

namespace {

const QString Cnpj = QStringLiteral("11222333000181");
const QString Bruno = QStringLiteral("39053344705");
const QString Outro = QStringLiteral("52998224725");
const QString Novo = QStringLiteral("11144477735"); // the FAC the import brings
const QString Mes = QStringLiteral("201005");
const QString MesImportado = QStringLiteral("201006");
const QString EmUso = QStringLiteral("está sendo usado por outro programa");

QWidget *Focado() { return QApplication::focusWidget(); }

void Clica(QWidget *w)
{
    QVERIFY2(w && w->isVisible() && w->isEnabled(), w ? qPrintable(w->objectName()) : "none");
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

void DigitaSobre(QWidget *caixa, const QString &texto)
{
    Clica(caixa);
    QTRY_VERIFY(caixa->hasFocus());
    QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(caixa, texto);
}

bool MesNoArquivo(const QString &referencia)
{
    return Coluna(QStringLiteral("SELECT Da_Declaracao FROM Declar WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                  {Insc, referencia})
               .value(0) == referencia;
}

// What the user does: the window opened and typed into up to the step that writes; that step;
// what the file then holds; whether what was typed is still shown after a refusal; the step
// taken again once the other program is done.
struct Passos {
    std::function<void()> grava;
    std::function<bool()> gravado;
    std::function<bool()> mantido = [] { return true; };
    std::function<void()> deNovo;
    // Nothing of the step stored, not even a part (else: not `gravado`).
    std::function<bool()> nadaGravado;
    int perguntas = 0; // questions the step asks before it writes, answered Sim
    int avisos = 0;    // boxes it shows once it has stored
};

// The taxpayer list's or the months list's Importar, the file chosen.
void Importa(QWidget *lista, const QString &arquivo)
{
    const RespondedorNoEscopo<RespondedorSelecionaPasta> escolha(
        InstalaRespondedorSelecionaPasta, [arquivo](int, const QString &) { return arquivo; });
    Clica(lista->findChild<QPushButton *>(QStringLiteral("cmdImportar")));
}

int LinhasDoNovo()
{
    return Coluna(QStringLiteral("SELECT (SELECT count(*) FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ?) + "
                                 "(SELECT count(*) FROM SOCIO WHERE Cpf_cgc_contribuinte = ?)"),
                  {Novo, Novo})
        .value(0)
        .toInt();
}

// The user's boxes: questions answered Sim; the refusal, once the other program has ended with
// the box still up.
class CaixasComOutro {
public:
    explicit CaixasComOutro(EscritaImediata &outro, const QElapsedTimer &relogio)
        : m_guarda(InstalaRespondedorMsgBox, [this, &outro, &relogio](const PedidoMsgBox &p) {
              m_textos << p.texto;
              if (p.texto.contains(EmUso)) {
                  m_recusa = p;
                  m_recusaEm = relogio.elapsed();
                  m_outroConfirmou = outro.confirmada();
              }
              return p.botoes() == vbOKOnly ? int(vbOK) : int(vbYes);
          })
    {}
    const QStringList &textos() const { return m_textos; }
    int emUso() const { return int(m_textos.filter(EmUso).size()); }
    qint64 recusaEm() const { return m_recusaEm; }
    const PedidoMsgBox &recusa() const { return m_recusa; }
    std::optional<bool> outroConfirmou() const { return m_outroConfirmou; }

private:
    QStringList m_textos;
    PedidoMsgBox m_recusa;
    qint64 m_recusaEm = -1;
    std::optional<bool> m_outroConfirmou;
    RespondedorNoEscopo<RespondedorMsgBox> m_guarda;
};

// Nothing lost: once the fault is gone, the same step stores what was typed, asking only its own
// question (answered Sim).
void GravaDeNovo(const Passos &passos)
{
    QStringList textos;
    const RespondedorNoEscopo<RespondedorMsgBox> sim(InstalaRespondedorMsgBox, [&textos](const PedidoMsgBox &p) {
        textos << p.texto;
        return p.botoes() == vbOKOnly ? int(vbOK) : int(vbYes);
    });
    passos.deNovo();
    QCoreApplication::processEvents();
    QVERIFY2(textos.size() == passos.perguntas + passos.avisos, qPrintable(textos.join(QStringLiteral("\n---\n"))));
    QVERIFY(passos.gravado());
}

} // namespace

class TstEscritaNaSuaVez : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaCadastro> m_pasta;
    std::unique_ptr<frmPrincipal> m_principal;
    std::unique_ptr<QTemporaryDir> m_troca; // the exchange files the imports read

    Passos abre(const QString &acao);

private slots:
    void initTestCase()
    {
        InstalaCadastro();
        InstalaJanelasDeclaracao();
        InstalaTroca();
    }
    void init()
    {
        m_pasta = std::make_unique<PastaCadastro>();
        InsereContribuinte();
        Executa("UPDATE CONTRIB SET Co_natureza_juridica = '01'");
        Executa("INSERT INTO SOCIO (Cpf_cgc_contribuinte, Nu_sequencial, Cpf_cgc_socio, No_socio, Co_cargo_socio, "
                "Pe_part_societaria, Da_inicio_part_societaria) VALUES (?, '01', ?, 'Bruno Souza', '01', '05000', "
                "'20200101')",
                {Cnpj, Bruno});
        InsereFac({Outro, QStringLiteral("01"), QStringLiteral("OUTRO")});
        CriaDeclaracao(Insc, Mes);
        // Two lines of A.1: Down leaves the first for the second.
        for (const QString &linha : {QStringLiteral("1101"), QStringLiteral("1102")})
            InsereLinha(Insc, Mes, linha, {1, 0, 0, 0, 0});
        m_principal = std::make_unique<frmPrincipal>();
        QVERIFY(MostraAtiva(*m_principal));
    }
    void cleanup()
    {
        DescarregaJanelas();
        m_principal.reset();
        m_troca.reset();
        m_pasta.reset();
    }

    void esperaSuaVez_data();
    void esperaSuaVez();
    void caixaDeErroNadaPreso_data();
    void caixaDeErroNadaPreso();
};

Passos TstEscritaNaSuaVez::abre(const QString &acao)
{
    Passos p;
    if (acao == u"page C 9016" || acao == u"A.1 cell") {
        frmDeclaracao *entrada = AbreMes(*m_principal, Insc, QStringLiteral("05/2010"));
        if (!entrada)
            return p;
        auto *abas = Filho<ControleAbas>(entrada, QStringLiteral("mpgPaginas"));
        if (acao == u"page C 9016") {
            abas->setTab(frmDeclaracao::AbaC);
            auto *caixa = Filho<QLineEdit>(entrada, QStringLiteral("txtInceFisc"));
            DigitaSobre(caixa, QStringLiteral("300"));
            p.grava = [] { QTest::keyClick(Focado(), Qt::Key_Tab); };
            p.gravado = [] { return Valor(Mes, QStringLiteral("T031"), 3) == 300.0; };
            p.mantido = [caixa] { return caixa->text() == u"300,00"; };
            p.deNovo = [caixa] {
                Clica(caixa);
                QTest::keyClick(caixa, Qt::Key_Tab);
            };
        } else {
            abas->setTab(frmDeclaracao::AbaA1);
            auto *grade = Filho<GradeTabela>(entrada, QStringLiteral("grdEntEst"));
            grade->setFocus(Qt::MouseFocusReason);
            DigitaCelula(grade, 0, 3, QStringLiteral("55"));
            p.grava = [] { QTest::keyClick(Focado(), Qt::Key_Down); };
            p.gravado = [] { return Valor(Mes, QStringLiteral("1101"), 1) == 55.0; };
            p.mantido = [grade] { return grade->CellText(0, 3) == u"55,00"; };
            // Another page: what was typed on the one left is written first.
            p.deNovo = [abas] {
                auto *barra = abas->findChild<QTabBar *>();
                QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(frmDeclaracao::AbaA2).center());
            };
        }
    } else if (acao == u"editor Salvar" || acao == u"partner Salvar") {
        AbreListaContribuintes();
        frmAtualizaContribuinte &editor = AlteraFac(Cnpj, QStringLiteral("01"));
        QCoreApplication::processEvents();
        QWidget *salvar = nullptr;
        if (acao == u"editor Salvar") {
            DigitaSobre(Controle(editor, QStringLiteral("txtRazaoSocial")), QStringLiteral("LOJA NOVA"));
            salvar = Controle(editor, QStringLiteral("cmdSalvar_0"));
            p.gravado = [] {
                return LinhaFac(Cnpj, QStringLiteral("01")).value(QStringLiteral("No_contribuinte")).toString() ==
                       u"LOJA NOVA";
            };
        } else {
            MostraAba(editor, 5);
            QCoreApplication::processEvents();
            auto *lista = Controle<CaixaLista>(editor, QStringLiteral("lstSocio"));
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(0)).center());
            DigitaSobre(Controle(editor, QStringLiteral("txtNomeSocio")), QStringLiteral("Bruno Novo"));
            salvar = Controle(editor, QStringLiteral("cmdSalvar_5"));
            p.gravado = [] {
                return Coluna(QStringLiteral("SELECT No_socio FROM SOCIO WHERE Cpf_cgc_socio = ?"), {Bruno}).value(0) ==
                       u"Bruno Novo";
            };
        }
        p.grava = [salvar] { Clica(salvar); };
        p.deNovo = p.grava;
    } else if (acao == u"months Novo") {
        frmEscDec &meses = VoltaAosMeses(*m_principal, Insc);
        Clica(meses.findChild<QPushButton *>(QStringLiteral("cmdIncluir")));
        auto *dialogo = RegistroJanelas::SeCarregada<frmNovaDecl>();
        if (!dialogo)
            return p;
        auto *referencia = Filho<MaskEdBox>(dialogo, QStringLiteral("txtReferencia"));
        Clica(referencia);
        QTest::keyClicks(referencia, QStringLiteral("062010"));
        auto *confirma = Filho<QPushButton>(dialogo, QStringLiteral("cmdConfirma"));
        p.grava = [confirma] { Clica(confirma); };
        p.deNovo = p.grava;
        p.gravado = [] { return MesNoArquivo(QStringLiteral("201006")); };
        p.mantido = [referencia] { return referencia->text() == u"06/2010"; };
    } else if (acao == u"months Excluir") {
        frmEscDec &meses = VoltaAosMeses(*m_principal, Insc);
        auto *linhas = meses.findChild<CaixaLista *>(QStringLiteral("lstDecl"));
        QTest::mouseClick(linhas->viewport(), Qt::LeftButton, {}, linhas->visualItemRect(linhas->item(0)).center());
        auto *excluir = meses.findChild<QPushButton *>(QStringLiteral("cmdExcluir"));
        p.grava = [excluir] { Clica(excluir); };
        p.deNovo = p.grava;
        p.gravado = [] { return !MesNoArquivo(Mes); };
        p.perguntas = 1;
    } else if (acao == u"taxpayer Importar" || acao == u"months Importar") {
        // The exchange file of a FAC, or of a month, that the data file then loses.
        m_troca = std::make_unique<QTemporaryDir>();
        QString arquivo;
        if (acao == u"taxpayer Importar") {
            InsereFac({Novo, QStringLiteral("01"), QStringLiteral("NOVO DA TROCA")});
            InsereSocio(Novo, QStringLiteral("01"), Bruno);
            {
                EscopoBanco banco;
                arquivo = GravaArquivoFac(LeFacDoBanco(banco, Novo, QStringLiteral("01")), m_troca->path(), {});
            }
            Executa(QStringLiteral("DELETE FROM SOCIO WHERE Cpf_cgc_contribuinte = ?"), {Novo});
            Executa(QStringLiteral("DELETE FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ?"), {Novo});
            AbreListaContribuintes();
            QWidget *lista = &ListaAberta();
            p.grava = [lista, arquivo] { Importa(lista, arquivo); };
            p.gravado = [] { return LinhasDoNovo() == 2; };
            p.nadaGravado = [] { return LinhasDoNovo() == 0; };
        } else {
            CriaDeclaracao(Insc, MesImportado);
            InsereLinha(Insc, MesImportado, QStringLiteral("1102"), {77, 0, 0, 0, 0});
            {
                EscopoBanco banco;
                arquivo = GravaArquivoDeclaracao(banco, Insc, MesImportado, m_troca->path(), {});
            }
            for (const char *tabela : {"DeclCamp", "Garantido", "Declar"})
                Executa(QStringLiteral("DELETE FROM %1 WHERE Da_Declaracao = ?").arg(QLatin1String(tabela)),
                        {MesImportado});
            QWidget *meses = &VoltaAosMeses(*m_principal, Insc);
            p.grava = [meses, arquivo] { Importa(meses, arquivo); };
            p.gravado = [] { return Valor(MesImportado, QStringLiteral("1102"), 1) == 77.0; };
            p.nadaGravado = [] {
                return !MesNoArquivo(MesImportado) &&
                       Coluna(QStringLiteral("SELECT count(*) FROM DeclCamp WHERE Da_Declaracao = ?"), {MesImportado})
                               .value(0)
                               .toInt() == 0;
            };
        }
        p.deNovo = p.grava;
        p.avisos = 1; // "Arquivo importado com sucesso"
    } else {
        AbreListaContribuintes();
        frmAbreContribuinte &lista = ListaAberta();
        SelecionaFac(lista, Cnpj);
        auto *excluir = lista.findChild<QPushButton *>(QStringLiteral("cmdExcluir"));
        p.grava = [excluir] { Clica(excluir); };
        p.deNovo = p.grava;
        p.gravado = [] { return LinhaFac(Cnpj, QStringLiteral("01")).isEmpty(); };
        p.perguntas = 1;
    }
    return p;
}

const char *const Acoes[] = {"page C 9016",     "A.1 cell",         "editor Salvar",    "partner Salvar",
                             "months Novo",     "months Excluir",   "months Importar",  "taxpayer Excluir",
                             "taxpayer Importar"};

void TstEscritaNaSuaVez::esperaSuaVez_data()
{
    QTest::addColumn<QString>("acao");
    QTest::addColumn<int>("segura"); // ms the other program holds the write lock
    // The longer hold ends well after the program's whole wait, even when a busy machine starts
    // that wait seconds after the other program took the lock.
    for (const char *acao : Acoes)
        for (const int segura : {3000, 12000})
            QTest::addRow("%s, %d s hold", acao, segura / 1000) << QString::fromLatin1(acao) << segura;
}

void TstEscritaNaSuaVez::esperaSuaVez()
{
    QFETCH(QString, acao);
    QFETCH(int, segura);
    const Passos passos = abre(acao);
    QVERIFY2(passos.grava, "the window did not open");
    QVERIFY(!passos.gravado());
    const bool recusada = segura > EsperaArquivoOcupadoMs;
    {
        EscritaImediata outro(
            CaminhoBanco(),
            {QStringLiteral("UPDATE CONTRIB SET No_contribuinte = 'OUTRO PROGRAMA' WHERE Nu_cpf_cgc_contrib = '%1'")
                 .arg(Outro)},
            segura);
        QVERIFY(outro.pronto());
        QElapsedTimer relogio;
        relogio.start();
        CaixasComOutro caixas(outro, relogio);
        passos.grava();
        QTRY_VERIFY_WITH_TIMEOUT(caixas.textos().size() >= passos.perguntas + (recusada ? 1 : passos.avisos), 30000);
        QCoreApplication::processEvents();
        const QString lista = caixas.textos().join(QStringLiteral("\n---\n"));
        // Whatever this program did, the other's change is never lost: with a box up, it landed
        // under the box.
        if (caixas.outroConfirmou())
            QVERIFY2(*caixas.outroConfirmou(), "the other program's commit failed while the box was up");
        else
            QVERIFY(outro.confirmada());
        if (!recusada) {
            // It waited its turn: no box but the step's own, the value stored.
            QVERIFY2(caixas.textos().size() == passos.perguntas + passos.avisos, qPrintable(lista));
            QVERIFY(passos.gravado());
        } else {
            // Refused only after the whole wait, once, told as every write tells it: the file in
            // use, nothing changed, try again.
            QVERIFY2(caixas.emUso() == 1 && caixas.textos().size() == passos.perguntas + 1, qPrintable(lista));
            QVERIFY2(caixas.recusa().texto.contains(ErroArquivoEmUso(CaminhoBanco()).descricao()), qPrintable(lista));
            QVERIFY2(caixas.recusaEm() >= EsperaArquivoOcupadoMs - 500, qPrintable(QString::number(caixas.recusaEm())));
            QVERIFY(passos.nadaGravado ? passos.nadaGravado() : !passos.gravado());
            QVERIFY(passos.mantido());
        }
    }
    QCOMPARE(LinhaFac(Outro, QStringLiteral("01")).value("No_contribuinte").toString(),
             QStringLiteral("OUTRO PROGRAMA"));
    if (!recusada)
        return;
    GravaDeNovo(passos);
}

void TstEscritaNaSuaVez::caixaDeErroNadaPreso_data()
{
    QTest::addColumn<QString>("acao");
    for (const char *acao : Acoes)
        QTest::newRow(acao) << QString::fromLatin1(acao);
}

// The step's write refused by the disk (the journal cannot be made beside the file) after its
// transaction has begun: the error is told, and while each box is up another program writes at
// once (its BEGIN IMMEDIATE waits 2 s at most). The disk fine again, the same step stores what
// was typed.
void TstEscritaNaSuaVez::caixaDeErroNadaPreso()
{
    QFETCH(QString, acao);
    FalhaDiscoBanco disco(FalhaDiscoBanco::PastaSomenteLeitura, "-journal", false);
    const Passos passos = abre(acao);
    QVERIFY2(passos.grava, "the window did not open");
    QStringList textos;
    QStringList presos;
    {
        const RespondedorNoEscopo<RespondedorMsgBox> caixas(
            InstalaRespondedorMsgBox, [&textos, &presos](const PedidoMsgBox &p) {
                textos << p.texto;
                if (p.botoes() != vbOKOnly)
                    return int(vbYes);
                EscritaImediata outro(CaminhoBanco(),
                                      {QStringLiteral("UPDATE CONTRIB SET No_contribuinte = 'OUTRO PROGRAMA' "
                                                      "WHERE Nu_cpf_cgc_contrib = '%1'")
                                           .arg(Outro)},
                                      0, 2000);
                if (!outro.confirmada())
                    presos << p.texto;
                return int(vbOK);
            });
        disco.arma();
        passos.grava();
        QTRY_VERIFY_WITH_TIMEOUT(textos.size() > passos.perguntas, 10000);
        QCoreApplication::processEvents();
        disco.arma(false);
    }
    QVERIFY(disco.falhas() > 0);
    QVERIFY2(presos.isEmpty(), qPrintable(presos.join(QStringLiteral("\n---\n"))));
    QVERIFY(!passos.gravado());
    QVERIFY(passos.mantido());

    GravaDeNovo(passos);
}

QTEST_MAIN(TstEscritaNaSuaVez)
#include "tst_escritanasuavez.moc"
