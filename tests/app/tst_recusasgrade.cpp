// A cell's refusal never ends the program. Every editable grid (the value grids of the entry
// window and the index table), inside the main window, each refusal a cell of it can give, the
// cell reached by Tab, by a click and after Enter, typed into with real keys and answered in the
// real box: the program lives, the box comes once, and what the row holds besides is stored when
// the window closes.

#include "CaixasNaTela.h"
#include "FixtureEntrada.h"
#include "JanelasDeTeste.h"
#include "MesesNaPrincipal.h"
#include "PrincipalAtiva.h"
#include "ControleAbas.h"
#include "GradeTabela.h"
#include "frmIndice.h"
#include "Windows1252.h"

#include <QClipboard>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

#include <memory>

namespace {

const QString Ref = QStringLiteral("201005");
const QString Invalido = QStringLiteral("Atenção|Valor informado inválido!\nInforme somente valores numéricos.");
const QString Restrita = QStringLiteral("Atenção|Não é permitido informar valores nesta coluna !");

QWidget *Focado() { return QApplication::focusWidget(); }

void Clica(QWidget *w, QPoint ponto)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, ponto);
    QCoreApplication::processEvents();
}

void ClicaCelula(GradeTabela *g, int linha, int coluna)
{
    const QModelIndex i = g->model()->index(linha, coluna);
    g->scrollTo(i);
    Clica(g->viewport(), g->visualRect(i).center());
}

void Tecla(Qt::Key tecla, Qt::KeyboardModifiers modificadores = {})
{
    QTest::keyClick(Focado(), tecla, modificadores);
    QCoreApplication::processEvents();
}

// Typed as the user types: into the cell's editor when one is open, else into the grid, which
// opens it; a text that is no keys empties the cell.
void Digita(const QString &texto)
{
    // What the open editor holds is replaced.
    if (qobject_cast<QLineEdit *>(Focado()))
        QTest::keyClick(Focado(), Qt::Key_A, Qt::ControlModifier);
    if (texto.isEmpty()) {
        // Backspace opens no editor: the edit key does.
        if (!qobject_cast<QLineEdit *>(Focado())) {
            QTest::keyClick(Focado(), Qt::Key_F2);
            QTest::keyClick(Focado(), Qt::Key_A, Qt::ControlModifier);
        }
        QTest::keyClick(Focado(), Qt::Key_Backspace);
    } else {
        for (const QChar c : texto)
            QTest::keyClick(Focado(), c.toLatin1());
    }
}

// The cell made current from the cell `de` of its row, as the user reaches it: by Tab from the
// cell's editor; by a click; or with Enter closing the editor of `de` and the arrow keys.
void Alcanca(GradeTabela *g, int linha, int de, int alvo, const QString &modo)
{
    if (modo == u"Tab") {
        for (int c = de; c < alvo; ++c)
            if (!g->isColumnHidden(c + 1) || c + 1 == alvo)
                Tecla(Qt::Key_Tab);
    } else if (modo == u"click") {
        ClicaCelula(g, linha, alvo);
    } else {
        Tecla(Qt::Key_Return);
        for (int c = de; c < alvo; ++c)
            if (!g->isColumnHidden(c + 1))
                Tecla(Qt::Key_Right);
    }
    QCOMPARE(g->currentIndex().row(), linha);
    QCOMPARE(g->currentIndex().column(), alvo);
}

// The boxes of one refusal: each once it is up, and no other within a while.
void EsperaCaixas(const CaixasNaTela &caixas, const QStringList &esperadas)
{
    QTRY_COMPARE(caixas.vistas().size(), esperadas.size());
    QTest::qWait(150);
    QCOMPARE(caixas.vistas(), esperadas);
}

QString GuiaGravada()
{
    EscopoBanco b;
    Registros r = b.consulta(QStringLiteral("SELECT Co_Receita, Nu_Parcela, Co_TipoGiam, Va_Principal FROM Garantido"));
    return r.texto(0) + u'/' + r.texto(1) + u'/' + r.texto(2) + u'/' + r.texto(3);
}

}

class TstRecusasGrade : public QObject {
    Q_OBJECT

    void abreMes();
    GradeTabela *pagina(int aba, const QString &grade);

    std::unique_ptr<PastaComBanco> m_pasta;
    std::unique_ptr<frmPrincipal> m_principal;
    QPointer<frmDeclaracao> m_entrada;

private slots:
    void initTestCase() { InstalaJanelasDeclaracao(); }
    void init();
    void cleanup()
    {
        DescarregaJanelas();
        m_principal.reset();
        m_pasta.reset();
    }

    void aliquotaUsoConsumo();
    void entrada_data();
    void entrada();
    void indices_data();
    void indices();
    void colagem_data();
    void colagem();
};

void TstRecusasGrade::init()
{
    m_pasta = std::make_unique<PastaComBanco>();
    InsereContribuinte();
    CriaDeclaracao(Insc, Ref);
    for (const char *codigo : {"1102", "2102", "3102", "5102", "6102", "7102"})
        InsereLinha(Insc, Ref, QLatin1String(codigo), {1, 1, 1, 1, 1});
    Executa(QStringLiteral("INSERT INTO Garantido (Co_Inscricao, Da_Declaracao, Nu_Guia_Lancamento, Nu_Parcela, "
                           "Co_Receita, Co_TipoGiam, Va_Principal) VALUES (?, ?, '12345678901234', '01', '1658', 'N', 10)"),
            {Insc, Ref});
    Executa(QStringLiteral("DELETE FROM INDICE"));
    Executa(QStringLiteral("INSERT INTO INDICE VALUES ('200101', 1, '1'), ('200102', 2, '2')"));
    m_principal = std::make_unique<frmPrincipal>();
    QVERIFY(MostraAtiva(*m_principal));
}

void TstRecusasGrade::abreMes()
{
    m_entrada = AbreMes(*m_principal, Insc, QStringLiteral("05/2010"));
    QVERIFY(m_entrada);
    QVERIFY(qobject_cast<QMdiSubWindow *>(m_entrada->parentWidget()));
    QCoreApplication::processEvents();
}

// The page clicked on its tab; its grid.
GradeTabela *TstRecusasGrade::pagina(int aba, const QString &grade)
{
    auto *abas = Filho<ControleAbas>(m_entrada, QStringLiteral("mpgPaginas"));
    Clica(abas->tabBar(), abas->tabBar()->tabRect(aba).center());
    if (abas->currentIndex() != aba)
        return nullptr;
    return Filho<GradeTabela>(m_entrada, grade);
}

// The fault as it was met: quadro D, "ALÍQUOTA USO/CONSUMO (Deb)", 200 typed into "Valor Total",
// Tab twice to "Débito ICMS", 34 typed; the box's OK; the window closed.
void TstRecusasGrade::aliquotaUsoConsumo()
{
    CaixasNaTela caixas;
    abreMes();
    GradeTabela *g = pagina(frmDeclaracao::AbaD, QStringLiteral("grdRecAnt"));
    QVERIFY(g);
    int linha = -1;
    for (int r = 0; r < g->RowCount(); ++r)
        if (g->CellText(r, 1) == u"ALÍQUOTA USO/CONSUMO (Deb)")
            linha = r;
    QVERIFY(linha >= 0);
    ClicaCelula(g, linha, 3);
    Digita(QStringLiteral("200"));
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Tab);
    QCOMPARE(g->currentIndex().column(), 5);
    Digita(QStringLiteral("34"));
    EsperaCaixas(caixas, {Restrita});
    Clica(Filho<QPushButton>(m_entrada, QStringLiteral("cmd_Fechar")), {5, 5});
    QTRY_VERIFY(!m_entrada);
    QCOMPARE(Valor(Ref, QStringLiteral("T015"), 1), 200.0);
    QCOMPARE(Valor(Ref, QStringLiteral("T015"), 3), 0.0);
    QCOMPARE(caixas.vistas(), QStringList{Restrita});
}

// clang-format off
void TstRecusasGrade::entrada_data()
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<int>("aba");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("linha");
    QTest::addColumn<int>("coluna");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QStringList>("esperadas");
    QTest::addColumn<double>("gravado");

    struct Grade { int aba; const char *nome; const char *linha; };
    const Grade cfop[] = {{frmDeclaracao::AbaA1, "grdEntEst", "1102"}, {frmDeclaracao::AbaA2, "grdEntOut", "2102"},
                          {frmDeclaracao::AbaA3, "grdEntExt", "3102"}, {frmDeclaracao::AbaB1, "grdSaiEst", "5102"},
                          {frmDeclaracao::AbaB2, "grdSaiOut", "6102"}, {frmDeclaracao::AbaB3, "grdSaiExt", "7102"}};
    for (const char *modo : {"Tab", "click", "Enter"}) {
        const auto linha = [modo](const char *grade, const char *caso) -> QTestData & {
            return QTest::addRow("%s, %s, %s", grade, caso, modo) << QString::fromLatin1(modo);
        };
        for (const Grade &g : cfop) {
            linha(g.nome, "letter") << g.aba << g.nome << g.linha << 5 << "3a" << QStringList{Invalido} << 3.0;
            linha(g.nome, "blank") << g.aba << g.nome << g.linha << 5 << "" << QStringList{} << 0.0;
        }
        const int d = frmDeclaracao::AbaD;
        linha("grdRecAnt", "letter") << d << "grdRecAnt" << "T001" << 4 << "3a" << QStringList{Invalido} << 3.0;
        linha("grdRecAnt", "restricted column") << d << "grdRecAnt" << "T015" << 5 << "34" << QStringList{Restrita} << 0.0;
        linha("grdRecAnt", "restricted column, letter") << d << "grdRecAnt" << "T017" << 6 << "a"
                                                        << QStringList{Invalido, Restrita} << 0.0;
        linha("grdRecAnt", "blank") << d << "grdRecAnt" << "T001" << 5 << "" << QStringList{} << 0.0;
        linha("grdGarantido", "typed") << int(frmDeclaracao::AbaE) << "grdGarantido" << "1658" << 4 << "34"
                                       << QStringList{} << 10.0;
    }
}
// clang-format on

void TstRecusasGrade::entrada()
{
    QFETCH(QString, modo);
    QFETCH(int, aba);
    QFETCH(QString, grade);
    QFETCH(QString, linha);
    QFETCH(int, coluna);
    QFETCH(QString, digitado);
    QFETCH(QStringList, esperadas);
    QFETCH(double, gravado);
    CaixasNaTela caixas;
    abreMes();
    GradeTabela *g = pagina(aba, grade);
    QVERIFY(g);
    int r = -1;
    for (int i = 0; i < g->RowCount(); ++i)
        if (g->CellText(i, 0) == linha)
            r = i;
    QVERIFY(r >= 0);
    const bool garantido = grade == u"grdGarantido";
    // The row's first value typed, then the cell refused reached from it.
    const int primeira = garantido ? 0 : 3;
    ClicaCelula(g, r, primeira);
    if (!garantido)
        Digita(QStringLiteral("200"));
    Alcanca(g, r, primeira, coluna, modo);
    Digita(digitado);
    EsperaCaixas(caixas, esperadas);
    QVERIFY(m_entrada);
    Clica(Filho<QPushButton>(m_entrada, QStringLiteral("cmd_Fechar")), {5, 5});
    QTRY_VERIFY(!m_entrada);
    QCOMPARE(caixas.vistas(), esperadas);
    if (garantido) {
        QCOMPARE(GuiaGravada(), QStringLiteral("1658/01/N/10"));
        return;
    }
    QCOMPARE(Valor(Ref, linha, 1), 200.0);
    QCOMPARE(Valor(Ref, linha, coluna - 2), gravado);
}

// clang-format off
void TstRecusasGrade::indices_data()
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<int>("linha");
    QTest::addColumn<int>("coluna");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("caixa");

    for (const char *modo : {"Tab", "click", "Enter"}) {
        const QString m = QString::fromLatin1(modo);
        QTest::addRow("text in Valor, %s", modo)
            << m << 0 << 1 << "abc" << "Pelmora|O valor informado não é válido para o campo Valor: informe um número.";
        QTest::addRow("new row without AnoMes, %s", modo) << m << 2 << 1 << "2,5"
                                                          << "Pelmora|O campo AnoMes deve ser preenchido.";
    }
}
// clang-format on

// The index table: nothing is checked while typing (a blank value is 0); the row is refused when
// it is left (the box once, the row kept with what was typed), and stored once put right.
void TstRecusasGrade::indices()
{
    QFETCH(QString, modo);
    QFETCH(int, linha);
    QFETCH(int, coluna);
    QFETCH(QString, digitado);
    QFETCH(QString, caixa);

    CaixasNaTela caixas;
    frmIndice janela(m_principal.get());
    janela.open();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    GradeTabela *g = janela.grdIndice();
    ClicaCelula(g, linha, 0);
    Alcanca(g, linha, 0, coluna, modo);
    Digita(digitado);
    Tecla(Qt::Key_Tab);
    Digita(QStringLiteral("7"));
    // Leaving the row writes it.
    Tecla(linha == 0 ? Qt::Key_Down : Qt::Key_Up);
    QTRY_COMPARE(caixas.vistas().size(), 1);
    QTest::qWait(150);
    QCOMPARE(caixas.vistas().size(), 1);
    QCOMPARE(caixas.vistas().first(), caixa);
    QTRY_COMPARE(g->currentIndex().row(), linha);
    // Put right: a number in Valor, the new row's AnoMes.
    ClicaCelula(g, linha, 1);
    Digita(QStringLiteral("3,5"));
    Tecla(Qt::Key_Return);
    if (linha == 2) {
        ClicaCelula(g, linha, 0);
        Digita(QStringLiteral("200103"));
        Tecla(Qt::Key_Return);
    }
    Clica(janela.cmdFechar(), {5, 5});
    QTRY_VERIFY(!janela.isVisible());
    QCOMPARE(caixas.vistas().size(), 1);
    const QString chave = linha == 2 ? QStringLiteral("200103") : QStringLiteral("200101");
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM INDICE WHERE da_indice = ? AND va_indice = 3.5 AND "
                                  "tx_indice = '7'"),
                   {chave}),
             1);
}


void TstRecusasGrade::colagem_data()
{
    QTest::addColumn<QString>("colado");
    QTest::addColumn<QStringList>("esperadas");
    QTest::addColumn<double>("gravado");

    const auto recusa = [](QList<char32_t> caracteres) {
        const Recusa r = Windows1252::recusaCaracteres(caracteres);
        return r.titulo + u'|' + r.texto;
    };
    QTest::newRow("amount refused, with a character the files lack")
        << QStringLiteral("7€—Ł") << QStringList{Invalido} << 1.0;
    QTest::newRow("amount, with characters the files lack")
        << QStringLiteral("7Ł\u2713") << QStringList{recusa({U'Ł', U'\u2713'})} << 7.0;
    QTest::newRow("amount with decimals, with a character the files lack")
        << QStringLiteral("7,5Ł") << QStringList{recusa({U'Ł'})} << 7.5;
    QTest::newRow("letters") << QStringLiteral("abc") << QStringList{Invalido} << 1.0;
}

// A text pasted into an amount cell is judged whole: one box, whatever it holds.
void TstRecusasGrade::colagem()
{
    QFETCH(QString, colado);
    QFETCH(QStringList, esperadas);
    QFETCH(double, gravado);
    CaixasNaTela caixas;
    abreMes();
    GradeTabela *g = pagina(frmDeclaracao::AbaA1, QStringLiteral("grdEntEst"));
    QVERIFY(g);
    int r = -1;
    for (int i = 0; i < g->RowCount(); ++i)
        if (g->CellText(i, 0) == u"1102")
            r = i;
    QVERIFY(r >= 0);
    ClicaCelula(g, r, 3);
    Tecla(Qt::Key_F2);
    QVERIFY(qobject_cast<QLineEdit *>(Focado()));
    Tecla(Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(colado);
    Tecla(Qt::Key_V, Qt::ControlModifier);
    EsperaCaixas(caixas, esperadas);
    QVERIFY(m_entrada);
    Clica(Filho<QPushButton>(m_entrada, QStringLiteral("cmd_Fechar")), {5, 5});
    QTRY_VERIFY(!m_entrada);
    QCOMPARE(caixas.vistas(), esperadas);
    QCOMPARE(Valor(Ref, QStringLiteral("1102"), 1), gravado);
}

QTEST_MAIN(TstRecusasGrade)
#include "tst_recusasgrade.moc"
