// The road an accountant takes through the declaration windows of a fresh data file: two
// months created in the list, typed quadro by quadro, checked and written to their
// submission files, printed, one of them sent out, deleted and taken back, the data file
// copied, compacted and restored, and every piece of data carried into an empty file.

#include "Banco.h"
#include "BancoArquivos.h"
#include "DadosDeTeste.h"
#include "DadosTroca.h"
#include "ExportaTodos.h"
#include "FixtureEntrada.h"
#include "ImpExpDec.h"
#include "ImportaTodos.h"
#include "InstalaDare.h"
#include "InstalaTroca.h"
#include "JanelasDeTeste.h"
#include "RoteiroConfirmacao.h"
#include "RoteiroEscolhas.h"
#include "RoteiroMsgBox.h"
#include "GeraDeclaracao.h"
#include "SelecionaPasta.h"
#include "frmDecCont.h"
#include "frmEscDec.h"
#include "frmNovaDecl.h"
#include "frmPrincipal.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString Nome = QStringLiteral("Comércio d'Ávila Ltda");
const QString Contador = QStringLiteral("Marta Guimarães");
// The typed line of the first month's DARE (65,00 of receita 1023, due 10/10/2004), worked
// out by hand from the collection layout: the four blocks with their check digits.
const QString LinhaDigitavelDare = QStringLiteral("856900000006 650000226045 284123456782 901234102316");

// One line typed in a quadro: the operation as picked from the list and the five values.
struct LinhaDigitada {
    QString sufixo;   // quadro's control suffix
    QString operacao; // as the list shows it, or the typed code
    QString codigo;
    QStringList valores;
    ValoresLinha esperado;
};

// A cell of quadro D's grid: line, grid column, typed text.
struct CelulaD {
    QString linha;
    int coluna;
    QString texto;
};

// A box of page C and what is typed into it.
struct CaixaDigitada {
    QString caixa;
    QString texto;
};

struct GuiaDigitada {
    QString receita, documento, parcela, valor;
};

struct MesDigitado {
    QString mes;        // as the list shows it
    QString referencia; // AAAAMM
    QList<LinhaDigitada> linhas;
    QList<CelulaD> quadroD;
    QList<CaixaDigitada> paginaC; // money boxes and inventory, in typing order
    QString receita;              // picked in the page's receita list
    QList<GuiaDigitada> guias;
};

// Two months: entries and exits within and outside the state; the first with the other
// debits and credits of quadro D, the balance carried from before, reversals, deductions,
// inventory and a guide; the second carrying the first's credit and one line that does not
// add up, which the check points out.
const QList<MesDigitado> Meses{
    {QStringLiteral("09/2004"),
     QStringLiteral("200409"),
     {{QStringLiteral("A1"),
       QStringLiteral("1102 - Compra para comercialização"),
       QStringLiteral("1102"),
       {QStringLiteral("10.000,00"), QStringLiteral("10.000,00"), QStringLiteral("1.700,00"), QStringLiteral("0,00"),
        QStringLiteral("0,00")},
       {10000, 10000, 1700, 0, 0}},
      {QStringLiteral("A2"),
       QStringLiteral("2102"),
       QStringLiteral("2102"),
       {QStringLiteral("2.500,50"), QStringLiteral("2.000,00"), QStringLiteral("240,00"), QStringLiteral("500,50"),
        QStringLiteral("0,00")},
       {2500.5, 2000, 240, 500.5, 0}},
      {QStringLiteral("B1"),
       QStringLiteral("5102"),
       QStringLiteral("5102"),
       {QStringLiteral("18.345,67"), QStringLiteral("18.000,00"), QStringLiteral("3.060,00"), QStringLiteral("0,00"),
        QStringLiteral("345,67")},
       {18345.67, 18000, 3060, 0, 345.67}}},
     {{QStringLiteral("T001"), 3, QStringLiteral("500")},
      {QStringLiteral("T001"), 5, QStringLiteral("85")},
      {QStringLiteral("T001"), 6, QStringLiteral("1112")},
      {QStringLiteral("T004"), 3, QStringLiteral("120")},
      {QStringLiteral("T016"), 3, QStringLiteral("40")}},
     {{QStringLiteral("txtCredAnte"), QStringLiteral("1500")},
      {QStringLiteral("txtDebiEsto"), QStringLiteral("10")},
      {QStringLiteral("txtCredEsto"), QStringLiteral("5")},
      {QStringLiteral("txtDeducoes"), QStringLiteral("20")},
      {QStringLiteral("txtInceFisc"), QStringLiteral("15")},
      {QStringLiteral("mskDtInventarioInicial"), QStringLiteral("01092004")},
      {QStringLiteral("mskDtInventarioFinal"), QStringLiteral("30092004")},
      {QStringLiteral("txtTributadoInicial"), QStringLiteral("1234,56")},
      {QStringLiteral("txtNaoTributadoFinal"), QStringLiteral("78,9")}},
     QStringLiteral("1023"),
     {{QStringLiteral("5112"), QStringLiteral("12345678901234"), QStringLiteral("01"), QStringLiteral("100")}}},
    {QStringLiteral("10/2004"),
     QStringLiteral("200410"),
     {{QStringLiteral("A1"),
       QStringLiteral("1102"),
       QStringLiteral("1102"),
       {QStringLiteral("7.000,00"), QStringLiteral("7.000,00"), QStringLiteral("1.190,00"), QStringLiteral("0,00"),
        QStringLiteral("0,00")},
       {7000, 7000, 1190, 0, 0}},
      {QStringLiteral("B1"),
       QStringLiteral("5102"),
       QStringLiteral("5102"),
       {QStringLiteral("9.999,99"), QStringLiteral("9.000,00"), QStringLiteral("1.530,00"), QStringLiteral("999,99"),
        QStringLiteral("0,00")},
       {9999.99, 9000, 1530, 999.99, 0}},
      {QStringLiteral("B2"),
       QStringLiteral("6102"),
       QStringLiteral("6102"),
       {QStringLiteral("1.000,00"), QStringLiteral("900,00"), QStringLiteral("120,00"), QStringLiteral("0,00"),
        QStringLiteral("0,00")},
       {1000, 900, 120, 0, 0}}},
     {},
     {},
     QStringLiteral("1023"),
     {}},
};

const QStringList Caixas{QStringLiteral("txtVlrContabil"), QStringLiteral("txtBaseCalculo"),
                         QStringLiteral("txtCreditoIcms"), QStringLiteral("txtIsentas"), QStringLiteral("txtOutras")};

// What the month's lines hold once typed and totalled: the typed values, and the sums the
// declaration's rules make of them (quadro totals, apuração).
const std::map<QString, std::map<QString, ValoresLinha>> LinhasTotalizadas{
    {QStringLiteral("200409"),
     {{QStringLiteral("T001"), {500, 0, 85, 1112, 0}},
      {QStringLiteral("T004"), {120, 0, 0, 0, 0}},
      {QStringLiteral("T016"), {40, 0, 0, 0, 0}},
      {QStringLiteral("T027"), {12500.5, 12000, 1940, 500.5, 0}},
      {QStringLiteral("T028"), {18345.67, 18000, 3060, 0, 345.67}},
      {QStringLiteral("T029"), {1940, 40, 10, 1500, 3490}},
      {QStringLiteral("T030"), {3060, 120, 5, 3185, 305}},
      {QStringLiteral("T031"), {0, 20, 15, 65, 0}},
      {QStringLiteral("T032"), {100, 0, 0, 0, 0}}}},
    {QStringLiteral("200410"),
     {{QStringLiteral("T027"), {7000, 7000, 1190, 0, 0}},
      {QStringLiteral("T028"), {10999.99, 9900, 1650, 999.99, 0}},
      {QStringLiteral("T029"), {1190, 0, 0, 305, 1495}},
      {QStringLiteral("T030"), {1650, 0, 0, 1650, 0}},
      {QStringLiteral("T031"), {155, 0, 0, 155, 0}},
      {QStringLiteral("T032"), {0, 0, 0, 0, 0}}}},
};

DadosTroca::Retrato RetratoAtual()
{
    EscopoBanco b;
    return DadosTroca::RetratoDoBanco(b);
}

// The header as its meaning: the window keeps a blank date as spaces and a zero inventory as
// "000", the exchange file brings them back empty and "0". The generated mark (column 6) is
// left out: taking a month back in is a change that clears it.
QStringList Cabecalhos(const QStringList &linhas)
{
    static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    QStringList r;
    for (const QString &linha : linhas) {
        QStringList campos = linha.split(u'|');
        campos[6].clear();
        for (QString &c : campos) {
            c = c.trimmed();
            if (digitos.match(c).hasMatch())
                c = QString::number(c.toLongLong());
        }
        r << campos.join(u'|');
    }
    return r;
}

// The scripted folder and file chooser: each request answered in turn.
class RoteiroPastas {
public:
    RoteiroPastas()
        : m_guarda(InstalaRespondedorSelecionaPasta, [this](int modo, const QString &) -> QString {
              if (m_respostas.isEmpty()) {
                  m_falhas << QStringLiteral("unexpected folder request, mode %1").arg(modo);
                  return QString();
              }
              const auto [esperado, resposta] = m_respostas.takeFirst();
              if (esperado != modo)
                  m_falhas << QStringLiteral("folder request in mode %1, expected %2").arg(modo).arg(esperado);
              return resposta;
          })
    {}
    ~RoteiroPastas()
    {
        if (!m_respostas.isEmpty())
            m_falhas << QStringLiteral("%1 folder request(s) not made").arg(m_respostas.size());
        if (!m_falhas.isEmpty())
            QTest::qFail(qPrintable(m_falhas.join(u'\n')), __FILE__, __LINE__);
    }
    RoteiroPastas &espera(int modo, const QString &resposta)
    {
        m_respostas.append({modo, resposta});
        return *this;
    }

private:
    QList<QPair<int, QString>> m_respostas;
    QStringList m_falhas;
    RespondedorNoEscopo<RespondedorSelecionaPasta> m_guarda;
};

// Answers the next modal dialog of class T once it shows.
template <class T> class RespondeModal {
public:
    explicit RespondeModal(std::function<void(T &)> acao) : m_acao(std::move(acao))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget()); d && d->isVisible()) {
                m_timer.stop();
                ++m_vezes;
                m_acao(*d);
            }
        });
        m_timer.start();
    }
    int vezes() const { return m_vezes; }

private:
    std::function<void(T &)> m_acao;
    QTimer m_timer;
    int m_vezes = 0;
};

template <class T> void Clica(QWidget *janela, const QString &nome) { Filho<T>(janela, nome)->click(); }

// Types into a box as a user would: the focus in, the text replaced key by key, then Tab.
void DigitaCaixa(QWidget *janela, const QString &nome, const QString &texto)
{
    auto *caixa = Filho<QLineEdit>(janela, nome);
    caixa->setFocus();
    QCoreApplication::processEvents();
    caixa->selectAll();
    if (texto.isEmpty())
        QTest::keyClick(caixa, Qt::Key_Backspace);
    else
        QTest::keyClicks(caixa, texto);
    QTest::keyClick(caixa, Qt::Key_Tab);
}

// Picks an item of a list as a user would: the focus in, then the item.
void SelecionaItem(CaixaCombinacao *combo, const QString &inicio)
{
    combo->setFocus();
    const int i = combo->findText(inicio, Qt::MatchStartsWith);
    QVERIFY2(i >= 0, qPrintable(inicio));
    combo->setListIndex(i);
}

void SelecionaMes(frmEscDec &lista, const QString &mes)
{
    auto &meses = const_cast<CaixaLista &>(lista.lstDecl());
    for (int i = 0; i < meses.ListCount(); ++i)
        if (meses.List(i) == mes) {
            meses.setListIndex(i);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("month not listed: ") + mes));
}

QString TextoDoPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    // Runs of blanks are only layout: compare with single blanks.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

} // namespace

class TstPontaAPonta : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { DescarregaJanelas(); }
    void declaracoesDoMesAoArquivo();

private:
    void criaMes(frmEscDec &lista, const MesDigitado &m);
    void digitaMes(frmEscDec &lista, const MesDigitado &m);
    void confereDigitado();
    void geraArquivo(frmEscDec &lista, const MesDigitado &m, const QString &pasta, bool escolhePasta);
    void imprime(frmEscDec &lista, const MesDigitado &m, const QString &pasta);
    void devolveMes(frmEscDec &lista, const MesDigitado &m, const QString &pasta);
    void copiaCompactaRestaura(frmPrincipal &principal, const QString &pasta);
};

void TstPontaAPonta::initTestCase()
{
    InstalaJanelasDeclaracao();
    InstalaTroca();
    InstalaSaidasDeclaracao();
    InstalaDare();
}

// "Incluir", the month typed into "Nova", confirmed: the list shows the month.
void TstPontaAPonta::criaMes(frmEscDec &lista, const MesDigitado &m)
{
    Clica<QPushButton>(&lista, QStringLiteral("cmdIncluir"));
    auto *nova = RegistroJanelas::SeCarregada<frmNovaDecl>();
    QVERIFY(nova && nova->isVisible());
    auto *referencia = Filho<MaskEdBox>(nova, QStringLiteral("txtReferencia"));
    referencia->setFocus();
    QTest::keyClicks(referencia, QString(m.mes).remove(u'/'));
    QCOMPARE(referencia->text(), m.mes);
    QTest::keyClick(referencia, Qt::Key_Return);
    QVERIFY(!RegistroJanelas::EstaCarregada<frmNovaDecl>());
    QVERIFY(Conta(QStringLiteral("SELECT count(*) FROM Declar WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                  {Insc, m.referencia}) == 1);
    QVERIFY(lista.lstDecl().ListCount() > 0);
    SelecionaMes(lista, m.mes);
}

// The month opened from the list and typed tab by tab, then closed: the list comes back.
void TstPontaAPonta::digitaMes(frmEscDec &lista, const MesDigitado &m)
{
    SelecionaMes(lista, m.mes);
    Clica<QPushButton>(&lista, QStringLiteral("cmdAlterar"));
    auto *j = RegistroJanelas::SeCarregada<frmDeclaracao>();
    QVERIFY(j);
    QCOMPARE(Filho<QLabel>(j, QStringLiteral("lblDecl"))->text(), m.mes);
    // The main window active again after the dialog that created the month, as the user's click makes it.
    j->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(j->window()));
    auto *abas = Filho<ControleAbas>(j, QStringLiteral("mpgPaginas"));

    static const QStringList quadros{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"),
                                     QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3")};
    for (const LinhaDigitada &l : m.linhas) {
        abas->setTab(int(quadros.indexOf(l.sufixo)));
        Filho<CaixaCombinacao>(j, QStringLiteral("cmbOperacao") + l.sufixo)->setEditText(l.operacao);
        for (int c = 0; c < Caixas.size(); ++c)
            DigitaCaixa(j, Caixas.at(c) + l.sufixo, l.valores.at(c));
        Clica<QPushButton>(j, QStringLiteral("cmdAdiciona") + l.sufixo);
    }

    if (!m.quadroD.isEmpty()) {
        abas->setTab(frmDeclaracao::AbaD);
        auto *d = Filho<GradeTabela>(j, QStringLiteral("grdRecAnt"));
        d->setFocus();
        for (const CelulaD &c : m.quadroD)
            DigitaCelula(d, LinhaDe(d, c.linha), c.coluna, c.texto);
    }

    abas->setTab(frmDeclaracao::AbaC);
    for (const CaixaDigitada &c : m.paginaC)
        DigitaCaixa(j, c.caixa, c.texto);
    SelecionaItem(Filho<CaixaCombinacao>(j, QStringLiteral("cboReceita")), m.receita);

    if (!m.guias.isEmpty()) {
        abas->setTab(frmDeclaracao::AbaE);
        for (const GuiaDigitada &g : m.guias) {
            SelecionaItem(Filho<CaixaCombinacao>(j, QStringLiteral("cmbReceitaE")), g.receita);
            DigitaCaixa(j, QStringLiteral("txt_NuDocumento"), g.documento);
            DigitaCaixa(j, QStringLiteral("txt_NuParcela"), g.parcela);
            DigitaCaixa(j, QStringLiteral("txt_VlrDocumento"), g.valor);
            Clica<QPushButton>(j, QStringLiteral("cmdAdicionaE"));
        }
    }
    abas->setTab(frmDeclaracao::AbaA1);
    Clica<QPushButton>(j, QStringLiteral("cmd_Fechar"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!RegistroJanelas::EstaCarregada<frmDeclaracao>());
    QVERIFY(lista.isVisible());
}

// Every value typed is in its table, and the month's totals are those the rules make of them.
void TstPontaAPonta::confereDigitado()
{
    for (const MesDigitado &m : Meses) {
        const auto gravadas = LinhasDe(Insc, m.referencia);
        for (const LinhaDigitada &l : m.linhas)
            QCOMPARE(gravadas.at(l.codigo), l.esperado);
        for (const auto &[codigo, valores] : LinhasTotalizadas.at(m.referencia)) {
            const ValoresLinha &gravada = gravadas.at(codigo);
            for (size_t c = 0; c < 5; ++c)
                QVERIFY2(
                    qAbs(gravada[c] - valores[c]) < 0.00005,
                    qPrintable(
                        QStringLiteral("%1 %2 column %3: %4").arg(m.referencia, codigo).arg(c + 1).arg(gravada[c])));
        }
        QCOMPARE(CampoDeclar(m.referencia, QStringLiteral("Co_Receita")), m.receita);
        QCOMPARE(CampoDeclar(m.referencia, QStringLiteral("In_Retificadora")), QStringLiteral("N"));
    }
    // The inventory of the first month, as the page stores it.
    const QString primeiro = Meses.first().referencia;
    QCOMPARE(CampoDeclar(primeiro, QStringLiteral("dt_inventario_inicial")), QStringLiteral("20040901"));
    QCOMPARE(CampoDeclar(primeiro, QStringLiteral("dt_inventario_final")), QStringLiteral("20040930"));
    QCOMPARE(CampoDeclar(primeiro, QStringLiteral("vl_tributado_inicial")).toLongLong(), 123456);
    QCOMPARE(CampoDeclar(primeiro, QStringLiteral("vl_ntributado_final")).toLongLong(), 7890);
    QCOMPARE(CampoDeclar(primeiro, QStringLiteral("vl_tributado_final")).toLongLong(), 0);
    QCOMPARE(CampoDeclar(primeiro, QStringLiteral("vl_ntributado_inicial")).toLongLong(), 0);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Garantido")), 1);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Garantido WHERE Co_Inscricao = ? AND Da_Declaracao = ? AND "
                                  "Nu_Guia_Lancamento = '12345678901234' AND Nu_Parcela = '01' AND Co_Receita = '5112' "
                                  "AND Co_TipoGiam = 'N' AND Va_Principal = 100"),
                   {Insc, primeiro}),
             1);
}

// "Gerar": the checks, the destination dialog (its folder chosen, or the one it proposes),
// the file, and the month's lit bulb; the file equals the one written by hand from the layout.
void TstPontaAPonta::geraArquivo(frmEscDec &lista, const MesDigitado &m, const QString &pasta, bool escolhePasta)
{
    SelecionaMes(lista, m.mes);
    RoteiroPastas pastas;
    if (escolhePasta)
        pastas.espera(ModoPasta::Pasta, pasta + u'/');
    RespondeModal<frmGeraDisq> destino([escolhePasta](frmGeraDisq &d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Gera Disquete Declaração"));
        if (escolhePasta)
            d.cmdAlteraPath->click();
        d.cmdConfirma->click();
    });
    Clica<QPushButton>(&lista, QStringLiteral("cmdGerar"));
    QCOMPARE(destino.vezes(), 1);
    const QString nome = Insc + m.referencia + QStringLiteral(".dec");
    const QByteArray escrito = ConteudoDe(pasta + u'/' + nome);
    QVERIFY2(!escrito.isEmpty(), qPrintable(nome));
    QCOMPARE(escrito, ConteudoDe(DadoDeTeste(QStringLiteral("golden/") + nome)));
    QCOMPARE(CampoDeclar(m.referencia, QStringLiteral("In_Gerado")), QStringLiteral("1"));
    QCOMPARE(lista.strGerado().at(lista.lstDecl().ListIndex()), u'1');
}

// "GIAM" in both print modes and "DARE" in both, each to a PDF file: the text of every page
// shows what was typed.
void TstPontaAPonta::imprime(frmEscDec &lista, const MesDigitado &m, const QString &pasta)
{
    SelecionaMes(lista, m.mes);
    QStringList giams, dares;
    for (int modo : {1, 2}) {
        Globais::tp_impressao = modo;
        giams << pasta + QStringLiteral("/giam_modo%1.pdf").arg(modo);
        dares << pasta + QStringLiteral("/dare_modo%1.pdf").arg(modo);
        {
            RoteiroEscolhas escolhas;
            escolhas.esperaImpressora(giams.last());
            Clica<QPushButton>(&lista, QStringLiteral("cmdGIAM"));
        }
        {
            RoteiroEscolhas escolhas;
            escolhas.esperaImpressora(dares.last());
            RoteiroConfirmacao confirmacoes;
            confirmacoes.espera(RoteiroConfirmacao::confirma());
            Clica<QPushButton>(&lista, QStringLiteral("cmdDARE"));
            QCOMPARE(confirmacoes.vistos, QStringList{QStringLiteral("65,00 1023")});
        }
    }
    for (const QString &pdf : giams + dares)
        QVERIFY2(QFileInfo(pdf).size() > 1000, qPrintable(pdf));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed: the printed pages' text is not checked");

    // The GIAM: taxpayer, accountant, month, the listing's typed lines and the apuração.
    const QStringList naGiam{Nome,
                             Contador,
                             QStringLiteral("12345678901234"),
                             QStringLiteral("09/2004"),
                             QStringLiteral("10.000,00"),
                             QStringLiteral("2.500,50"),
                             QStringLiteral("18.345,67"),
                             QStringLiteral("1.500,00"),
                             QStringLiteral("3.490,00"),
                             QStringLiteral("65,00"),
                             QStringLiteral("100,00"),
                             QStringLiteral("1.234,56"),
                             QStringLiteral("78,90"),
                             QStringLiteral("01/09/2004"),
                             QStringLiteral("30/09/2004"),
                             QStringLiteral("1023")};
    for (const QString &pdf : giams) {
        const QString texto = TextoDoPdf(pdf);
        for (const QString &valor : naGiam)
            QVERIFY2(texto.contains(valor), qPrintable(pdf + QStringLiteral(": ") + valor));
    }
    // The DARE: taxpayer, reference, receita, due date, amount and the barcode's typed line.
    const QStringList noDare{Nome,
                             QStringLiteral("09/2004"),
                             QStringLiteral("1023"),
                             QStringLiteral("10/10/2004"),
                             QStringLiteral("65,00"),
                             LinhaDigitavelDare};
    for (const QString &pdf : dares) {
        const QString texto = TextoDoPdf(pdf);
        for (const QString &valor : noDare)
            QVERIFY2(texto.contains(valor), qPrintable(pdf + QStringLiteral(": ") + valor));
    }
}

// "Exportar" to a chosen folder, "Excluir" confirmed, "Importar" of the file written: the
// month comes back as it was.
void TstPontaAPonta::devolveMes(frmEscDec &lista, const MesDigitado &m, const QString &pasta)
{
    const DadosTroca::Retrato antes = RetratoAtual();
    const QString arquivo = pasta + u'/' + NomeArquivoDeclaracao(Insc, m.referencia);
    SelecionaMes(lista, m.mes);
    {
        RoteiroPastas pastas;
        pastas.espera(ModoPasta::Pasta, pasta + u'/');
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Arquivo exportado com sucesso : \n\n") + arquivo, QStringLiteral("Aviso"));
        Clica<QPushButton>(&lista, QStringLiteral("cmdExportar"));
    }
    QVERIFY(QFile::exists(arquivo));
    {
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Declaração: ") + m.mes, QStringLiteral("Confirma exclusão de Declaração"), vbYes);
        Clica<QPushButton>(&lista, QStringLiteral("cmdExcluir"));
    }
    for (const char *tabela : {"Declar", "DeclCamp", "Garantido"})
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE Co_Inscricao = ? AND Da_Declaracao = ?")
                           .arg(QLatin1String(tabela)),
                       {Insc, m.referencia}),
                 0);
    QCOMPARE(lista.lstDecl().ListCount(), Meses.size() - 1);
    {
        RoteiroPastas pastas;
        pastas.espera(ModoPasta::Arquivo, arquivo);
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Arquivo importado com sucesso."), QStringLiteral("Aviso"));
        Clica<QPushButton>(&lista, QStringLiteral("cmdImportar"));
    }
    QCOMPARE(lista.lstDecl().ListCount(), Meses.size());
    const DadosTroca::Retrato depois = RetratoAtual();
    QCOMPARE(Cabecalhos(depois.declar), Cabecalhos(antes.declar));
    QCOMPARE(depois.linhas, antes.linhas);
    QCOMPARE(depois.garantido, antes.garantido);
}

// The safety copy to a chosen folder, the compaction, and the restore of that copy over a
// data file that lost a month meanwhile, each from the main window's menu.
void TstPontaAPonta::copiaCompactaRestaura(frmPrincipal &principal, const QString &pasta)
{
    const QString fecheJanelas = QStringLiteral("Feche todos os diálogos (janelas) que estiverem abertos");
    const QString backup = CaminhoNoPrograma(NomePrograma::Backup);
    const DadosTroca::Retrato antes = RetratoAtual();
    {
        RoteiroPastas pastas;
        pastas.espera(ModoPasta::Pasta, pasta + u'/');
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Será feita uma cópia do arquivo contribuinte.mdb\npara a pasta que você indicar. "
                                     "Pode ser uma pasta\nneste computador ou uma pasta compartilhada de\noutro "
                                     "computador.\n\nRecomenda-se fazer a Cópia de Segurança após\nqualquer inclusão "
                                     "ou alteração de dados.\n\nTodavia, não se recomenda fazer a Cópia de Segurança\n"
                                     "se houver suspeita de falha no banco de dados. Neste caso,\nprefira corrigir e "
                                     "compactar o banco de dados.\n\n") +
                          fecheJanelas + QStringLiteral("\nantes de prosseguir.\n\nDeseja continuar ?"),
                      QStringLiteral("Fazer Cópia de Segurança"), vbOK);
        caixas.espera(QStringLiteral("A pasta padrão é ") + backup +
                          QStringLiteral(" .\nDeseja fazer a Cópia de Segurança para esta pasta ?"),
                      QStringLiteral("Pasta destino"), vbNo);
        caixas.espera(QStringLiteral("Cópia de contribuinte.mdb armazenada em \n\n") + pasta +
                          QStringLiteral("/\n\ncom sucesso !"),
                      QStringLiteral("Aviso"));
        principal.mnuFazerCopiaSeguranca->trigger();
    }
    {
        RoteiroMsgBox caixas;
        caixas.espera(QStringLiteral("Quando registros são excluídos, o banco de dados torna-se fragmentado.\nAo "
                                     "compactar o banco, elimina-se tal fragmentação e libera-se espaço,\ntornando-o "
                                     "ligeiramente menor.\nÉ preciso ter espaço livre em disco (tanto quanto for o "
                                     "tamanho de seu banco).\n\n") +
                          fecheJanelas + QStringLiteral(" antes de prosseguir.\n\nDeseja continuar ?"),
                      QStringLiteral("Compactar Banco"), vbYes);
        caixas.espera(QStringLiteral("Compactação concluída !"), QStringLiteral("Aviso"));
        principal.mnuCompactarBanco->trigger();
    }
    QCOMPARE(RetratoAtual(), antes);

    Executa(QStringLiteral("DELETE FROM DeclCamp WHERE Da_Declaracao = ?"), {Meses.last().referencia});
    {
        RoteiroPastas pastas;
        pastas.espera(ModoPasta::Pasta, pasta + u'/');
        RoteiroMsgBox caixas;
        caixas.espera(
            QStringLiteral("Esta ferramenta permite recuperar os dados da última Cópia de\nSegurança "
                           "realizada (se houver). Nota : os dados serão aqueles\nda época em que foi feita a "
                           "Cópia de Segurança. Inclusões ou\nalterações feitas após a geração da cópia serão "
                           "perdidos.\nCuidado, este processo é irreversível.\n\nPrimeiramente tente corrigir "
                           "e compactar o banco de dados.\nSomente depois, persistindo o problema, utilize "
                           "esta ferramenta.\n\n") +
                fecheJanelas + QStringLiteral("\nantes de prosseguir.\n\nDeseja continuar ?"),
            QStringLiteral("Restaurar Cópia de Segurança"), vbYes);
        caixas.espera(
            QStringLiteral("Agora você deve indicar onde encontra-se a Cópia de Segurança.\nA pasta padrão é ") +
                backup + QStringLiteral(".\nA Cópia de Segurança encontra-se nesta pasta ?"),
            QStringLiteral("Pasta origem"), vbNo);
        caixas.espera(QStringLiteral("Cópia de contribuinte.mdb restaurada a partir de\n\n") + pasta +
                          QStringLiteral("/\n\ncom sucesso !"),
                      QStringLiteral("Aviso"));
        principal.mnuRestaurarCopiaSeguranca->trigger();
    }
    QCOMPARE(RetratoAtual(), antes);
}

void TstPontaAPonta::declaracoesDoMesAoArquivo()
{
    QTemporaryDir troca, entrega, copia;
    DadosTroca::Retrato digitado;
    {
        PastaComBanco pasta;
        for (const char *modelo : {"Giam.rpt", "Giam1.rpt", "KVdare.rpt"})
            QVERIFY(QFile::copy(ArquivoDistribuido(QLatin1String(modelo)), pasta.caminho(QLatin1String(modelo))));
        // The taxpayer as the register leaves it, complete for the declaration's outputs (the
        // compatibility flags as the register's rules set them).
        Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                               "No_contribuinte, Sg_tipo_logradouro, No_logradouro, Ed_numero, Ed_complemento, Co_cep, "
                               "Co_municipio, No_municipio, Sg_uf, Co_regime_pagam, Co_regime_enquadram, "
                               "Co_regiao_fiscal, Co_ativ_economica, Da_Inicio_Ativ, Nu_cpf_cgc_contador, "
                               "Nu_crc_contador, No_contador, Nu_ddd_contador, Nu_tel_contador, Flg_atveco_regpag, "
                               "Flg_atveco_regenq, Flg_valid, Flg_gera) VALUES ('11222333000181', '01', ?, ?, 'AV', "
                               "'Central', '1500', "
                               "'Sala 3', '70000000', '9900108', 'Porto Alvorada', 'QX', '001', '1', '001', '4711301', "
                               "'20000101', '52998224725', 'QX123456O1', ?, '61', '32345678', 1, 1, 'N', 'N')"),
                {Insc, Nome, Contador});
        // The value of the fiscal unit in the month the tax falls due, as the index table holds it.
        Executa(QStringLiteral("INSERT INTO INDICE (da_indice, va_indice) VALUES ('200410', 1.5)"));

        auto principal = std::make_unique<frmPrincipal>();
        principal->setAttribute(Qt::WA_DeleteOnClose, false);
        principal->resize(1200, 860);
        principal->show();
        principal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(principal.get()));
        RoteiroMsgBox semOutrasCaixas;
        principal->mnuDeclaracao->trigger();
        auto *picker = RegistroJanelas::SeCarregada<frmDecCont>();
        QVERIFY(picker);
        const_cast<CaixaLista &>(picker->lstContrib()).setListIndex(0);
        Clica<QPushButton>(picker, QStringLiteral("cmdAlterar"));
        auto *lista = RegistroJanelas::SeCarregada<frmEscDec>();
        QVERIFY(lista);
        QCOMPARE(lista->Inscricao(), Insc);

        for (const MesDigitado &m : Meses) {
            criaMes(*lista, m);
            if (QTest::currentTestFailed())
                return;
            digitaMes(*lista, m);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY2(semOutrasCaixas.completo(), qPrintable(semOutrasCaixas.falhas()));
        confereDigitado();
        digitado = RetratoAtual();
        QCOMPARE(digitado.declar.size(), 2);

        {
            RoteiroMsgBox caixas;
            caixas.espera(QStringLiteral("Declaração 09/2004 gerada com sucesso!\n"), QStringLiteral("Aviso"));
            caixas.espera(
                QStringLiteral("Pode haver erro de totalização\n\n    na operação 6102\n\nIgnorar mensagens e "
                               "continuar com o processo ?"),
                QStringLiteral("Aviso"), vbYes);
            caixas.espera(QStringLiteral("Declaração 10/2004 gerada com sucesso!\n"), QStringLiteral("Aviso"));
            // The second month goes where the first went: the dialog proposes the last folder chosen.
            geraArquivo(*lista, Meses.at(0), entrega.path(), true);
            geraArquivo(*lista, Meses.at(1), entrega.path(), false);
        }
        if (QTest::currentTestFailed())
            return;
        // PELMORA_PDF_PONTA names a folder where the printed pages and the data file are kept to
        // be looked at.
        const QString paraVer = qEnvironmentVariable("PELMORA_PDF_PONTA");
        imprime(*lista, Meses.first(), paraVer.isEmpty() ? entrega.path() : paraVer);
        devolveMes(*lista, Meses.first(), troca.path());
        confereDigitado();
        copiaCompactaRestaura(*principal, copia.path());
        confereDigitado();
        if (!paraVer.isEmpty()) {
            QFile::remove(paraVer + QStringLiteral("/Contribuinte.mdb"));
            QFile::copy(CaminhoBanco(), paraVer + QStringLiteral("/Contribuinte.mdb"));
        }

        // Everything out, to be carried into an empty file.
        digitado = RetratoAtual();
        const ResultadoExportacaoTodos r = ExportaTodosDados();
        QVERIFY2(r.semFalhas(), qPrintable(r.falhas.join(u'\n')));
        QCOMPARE(r.facs, 1);
        QCOMPARE(r.declaracoes, 2);
        QDir(troca.path()).removeRecursively();
        QDir().mkpath(troca.path());
        const QString pastaExport = CaminhoNoPrograma(NomePrograma::Export);
        for (const QString &nome : QDir(pastaExport).entryList(QDir::Files))
            QVERIFY(QFile::copy(pastaExport + u'/' + nome, troca.filePath(nome)));
        DescarregaJanelas();
        principal.reset();
    }
    PastaComBanco vazio;
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), 0);
    AcompanhamentoImportacao acompanha;
    acompanha.aviso = [](const QString &texto, const QString &) { QFAIL(qPrintable(texto)); };
    const ResultadoImportacaoTodos r = ImportaTodosDados(troca.path() + QLatin1Char('/'), {}, acompanha);
    QCOMPARE(int(r.fim), int(FimImportacaoTodos::Concluida));
    QCOMPARE(r.facs, 1);
    QCOMPARE(r.declaracoes, 2);
    const DadosTroca::Retrato importado = RetratoAtual();
    QCOMPARE(importado.contrib, digitado.contrib);
    QCOMPARE(Cabecalhos(importado.declar), Cabecalhos(digitado.declar));
    QCOMPARE(importado.linhas, digitado.linhas);
    QCOMPARE(importado.garantido, digitado.garantido);
    confereDigitado();
}

QTEST_MAIN(TstPontaAPonta)
#include "tst_pontaaponta.moc"
