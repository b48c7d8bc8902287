// Text enters every kind of box as the program's files hold it: composed, within Windows-1252 and
// on one line, whether typed, pasted or committed by an input method. A character the files
// cannot carry is refused, the user told which, and the rest of the text goes in.

#include "Banco.h"
#include "BancoDeMunicipios.h"
#include "CaixaCombinacao.h"
#include "CaixaTexto.h"
#include "Globais.h"
#include "GradeTabela.h"
#include "InsereTexto.h"
#include "MaskEdBox.h"
#include "RoteiroMsgBox.h"
#include "Windows1252.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

enum class Tipo { Texto, Mascara, MascaraRetirada, Combinacao, Celula };
enum class Modo { Digitado, Colado, MetodoEntrada };

// A box of one kind in a window of its own, focused and empty.
struct Janela : QWidget {
    QWidget *caixa = nullptr;
    GradeTabela *grade = nullptr;
    Tipo tipo;

    explicit Janela(Tipo t) : tipo(t)
    {
        auto *layout = new QVBoxLayout(this);
        switch (tipo) {
        case Tipo::Texto: caixa = new CaixaTexto(this); break;
        case Tipo::Mascara: {
            auto *m = new MaskEdBox(this);
            m->setPromptInclude(false);
            m->setMask(QString(40, u'&'));
            caixa = m;
            break;
        }
        case Tipo::MascaraRetirada: {
            auto *m = new MaskEdBox(this);
            m->setMask(QStringLiteral("&&&"));
            m->setMask(QString());
            m->setText(QString());
            caixa = m;
            break;
        }
        case Tipo::Combinacao: {
            auto *c = new CaixaCombinacao(this);
            c->setEditable(true);
            caixa = c;
            break;
        }
        case Tipo::Celula:
            grade = new GradeTabela(this);
            grade->defineTabela(QStringLiteral("MUNICIPIO"), {QStringLiteral("co_municipio")},
                                {QStringLiteral("co_municipio"), QStringLiteral("no_municipio")});
            grade->Refresh();
            caixa = grade;
            break;
        }
        layout->addWidget(caixa);
    }

    // Room for `n` characters: the length limit, or a mask of as many places. A cell's editor keeps
    // the line box's own limit.
    int limita(int n)
    {
        switch (tipo) {
        case Tipo::Texto: static_cast<CaixaTexto *>(caixa)->setMaxLength(n); return n;
        case Tipo::Mascara: static_cast<MaskEdBox *>(caixa)->setMask(QString(n, u'&')); return n;
        case Tipo::MascaraRetirada: static_cast<MaskEdBox *>(caixa)->setMaxLength(n); return n;
        case Tipo::Combinacao: static_cast<CaixaCombinacao *>(caixa)->lineEdit()->setMaxLength(n); return n;
        case Tipo::Celula: return QLineEdit().maxLength();
        }
        return n;
    }

    // Shown and active, the box focused; the widget that takes the keys (the grid's cell editor,
    // opened on its cell), null when it did not come.
    QWidget *abre()
    {
        show();
        QApplication::setActiveWindow(this);
        if (!QTest::qWaitForWindowActive(this))
            return nullptr;
        caixa->setFocus();
        if (!grade)
            return caixa;
        grade->setCurrentIndex(grade->model()->index(0, 1));
        QTest::keyClick(grade, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        return editor != grade ? editor : nullptr;
    }

    QString texto() const
    {
        switch (tipo) {
        case Tipo::Texto: return static_cast<CaixaTexto *>(caixa)->text();
        case Tipo::Mascara:
        case Tipo::MascaraRetirada: return static_cast<MaskEdBox *>(caixa)->text();
        case Tipo::Combinacao: return static_cast<CaixaCombinacao *>(caixa)->Text();
        case Tipo::Celula: return grade->EditText();
        }
        return {};
    }
};

// Each character as a key of its own, with the text a keyboard gives it; a character beyond the
// 16-bit range comes as one key of two halves, as X sends it.
void digita(QWidget *alvo, const QString &texto)
{
    for (const char32_t c : texto.toUcs4())
        QTest::sendKeyEvent(QTest::Click, alvo, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
}

void insere(QWidget *alvo, Modo modo, const QString &texto)
{
    switch (modo) {
    case Modo::Digitado: digita(alvo, texto); break;
    case Modo::Colado:
        QApplication::clipboard()->setText(texto);
        QTest::keyClick(alvo, Qt::Key_V, Qt::ControlModifier);
        break;
    case Modo::MetodoEntrada: {
        QInputMethodEvent evento;
        evento.setCommitString(texto);
        QApplication::sendEvent(alvo, &evento);
        break;
    }
    }
}

QString recusa(const QString &caracteres)
{
    QList<char32_t> lista;
    for (const char32_t c : caracteres.toUcs4())
        lista << c;
    return Windows1252::recusaCaracteres(lista).texto;
}

} // namespace

class TstTextoEntra : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void entra_data();
    void entra();
    void acentoDigitadoSobreALetra_data();
    void acentoDigitadoSobreALetra();
    void filtroAntesDaRecusa();
    void colagemLonga_data();
    void colagemLonga();
    void colagemDeUmMega_data();
    void colagemDeUmMega();
    void colagemFiltradaLonga();

private:
    QTemporaryDir m_pasta;
};

void TstTextoEntra::initTestCase()
{
    DefinePastaPrograma(m_pasta.path());
    QVERIFY(CriaBancoDeMunicipios(m_pasta.filePath(QStringLiteral("Contribuinte.mdb"))));
}

void TstTextoEntra::entra_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<QString>("recusados");

    struct Caso {
        const char *nome;
        QString texto;
        QString esperado;
        QString recusados;
        bool quebra;
    };
    const QList<Caso> casos{
        {"L with stroke", QStringLiteral("ŁUKASZ COMÉRCIO"), QStringLiteral("UKASZ COMÉRCIO"), QStringLiteral("Ł"),
         false},
        {"non-breaking hyphen", QStringLiteral("AUTO\u2011PEÇAS"), QStringLiteral("AUTOPEÇAS"),
         QStringLiteral("\u2011"), false},
        {"emoji", QStringLiteral("LOJA \U0001F600"), QStringLiteral("LOJA "), QStringLiteral("\U0001F600"), false},
        {"check mark", QStringLiteral("\u2713 BOM"), QStringLiteral(" BOM"), QStringLiteral("\u2713"), false},
        {"arrow and emoji", QStringLiteral("SALA 12 \u2192 FUNDOS \U0001F600"), QStringLiteral("SALA 12  FUNDOS "),
         QStringLiteral("\u2192\U0001F600"), false},
        {"decomposed accents", QStringLiteral("Jose\u0301 Conceic\u0327a\u0303o"), QStringLiteral("José Conceição"),
         QString(), false},
        {"within the code page", QStringLiteral("Ÿ€ „Š“ ÇÃO"), QStringLiteral("Ÿ€ „Š“ ÇÃO"), QString(), false},
        {"line break", QStringLiteral("RUA A\r\nSALA 2\r\n"), QStringLiteral("RUA A SALA 2"), QString(), true},
    };
    const std::pair<Tipo, const char *> tipos[] = {{Tipo::Texto, "text box"},
                                                   {Tipo::Mascara, "masked box"},
                                                   {Tipo::MascaraRetirada, "box without its mask"},
                                                   {Tipo::Combinacao, "editable combo"},
                                                   {Tipo::Celula, "grid cell"}};
    const std::pair<Modo, const char *> modos[] = {
        {Modo::Digitado, "typed"}, {Modo::Colado, "pasted"}, {Modo::MetodoEntrada, "input method"}};
    for (const auto &[tipo, nomeTipo] : tipos)
        for (const auto &[modo, nomeModo] : modos)
            for (const Caso &c : casos) {
                // A line break is typed as Enter, which moves on: only pasted or committed text holds one.
                if (c.quebra && modo == Modo::Digitado)
                    continue;
                QTest::addRow("%s, %s, %s", nomeTipo, nomeModo, c.nome)
                    << int(tipo) << int(modo) << c.texto << c.esperado << c.recusados;
            }
}

void TstTextoEntra::entra()
{
    QFETCH(int, tipo);
    QFETCH(int, modo);
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QFETCH(QString, recusados);

    RoteiroMsgBox roteiro;
    // Each key typed is told on its own; what is pasted or committed at once, in one sentence.
    if (modo == int(Modo::Digitado))
        for (const char32_t c : recusados.toUcs4())
            roteiro.espera(recusa(QString::fromUcs4(&c, 1)), TituloAtencao, vbOK, vbOKOnly);
    else if (!recusados.isEmpty())
        roteiro.espera(recusa(recusados), TituloAtencao, vbOK, vbOKOnly);
    Janela janela(static_cast<Tipo>(tipo));
    QWidget *alvo = janela.abre();
    QVERIFY(alvo);
    insere(alvo, static_cast<Modo>(modo), texto);
    QCOMPARE(janela.texto(), esperado);
    QTRY_VERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    QCOMPARE(Windows1252::primeiroNaoCarregado(janela.texto()), qsizetype(-1));
}

// An accent typed on its own key after its letter, as some keyboards send it, goes onto the letter;
// one that makes no letter of the code page is refused, and the letter stays.
void TstTextoEntra::acentoDigitadoSobreALetra_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<QString>("recusados");
    const std::pair<Tipo, const char *> tipos[] = {
        {Tipo::Texto, "text box"}, {Tipo::Mascara, "masked box"}, {Tipo::Combinacao, "editable combo"},
        {Tipo::Celula, "grid cell"}};
    for (const auto &[tipo, nome] : tipos) {
        QTest::addRow("%s, e acute", nome) << int(tipo) << QStringLiteral("Jose\u0301") << QStringLiteral("José")
                                           << QString();
        QTest::addRow("%s, c cedilla in the middle", nome)
            << int(tipo) << QStringLiteral("Ac\u0327ai") << QStringLiteral("Açai") << QString();
        QTest::addRow("%s, C acute", nome) << int(tipo) << QStringLiteral("C\u0301") << QStringLiteral("C")
                                           << QStringLiteral("\u0301");
        QTest::addRow("%s, accent first", nome) << int(tipo) << QStringLiteral("\u0301A") << QStringLiteral("A")
                                                << QStringLiteral("\u0301");
    }
}

void TstTextoEntra::acentoDigitadoSobreALetra()
{
    QFETCH(int, tipo);
    QFETCH(QString, teclas);
    QFETCH(QString, esperado);
    QFETCH(QString, recusados);

    RoteiroMsgBox roteiro;
    if (!recusados.isEmpty())
        roteiro.espera(recusa(recusados), TituloAtencao, vbOK, vbOKOnly);
    Janela janela(static_cast<Tipo>(tipo));
    QWidget *alvo = janela.abre();
    QVERIFY(alvo);
    digita(alvo, teclas);
    QCOMPARE(janela.texto(), esperado);
    QTRY_VERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
}

// The box's own key filter decides first: a letter a digits box drops is dropped without a word,
// and a letter the filter changes is judged as it would go in.
void TstTextoEntra::filtroAntesDaRecusa()
{
    RoteiroMsgBox roteiro;
    CaixaTexto digitos;
    connect(&digitos, &CaixaTexto::KeyPress, &digitos, [](int &tecla) {
        if (tecla >= 0x20 && !QChar(char16_t(tecla)).isDigit())
            tecla = 0;
    });
    QApplication::clipboard()->setText(QStringLiteral("1Ł2"));
    QTest::keyClick(&digitos, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(digitos.text(), QStringLiteral("12"));

    CaixaTexto maiusculas;
    connect(&maiusculas, &CaixaTexto::KeyPress, &maiusculas,
            [](int &tecla) { tecla = QChar(char16_t(tecla)).toUpper().unicode(); });
    roteiro.espera(recusa(QStringLiteral("\u039C")), TituloAtencao, vbOK, vbOKOnly);
    digita(&maiusculas, QStringLiteral("µa"));
    QCOMPARE(maiusculas.text(), QStringLiteral("A"));
    QTRY_VERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
}

const std::pair<Tipo, const char *> TiposComLimite[] = {{Tipo::Texto, "text box"},
                                                        {Tipo::Mascara, "masked box"},
                                                        {Tipo::MascaraRetirada, "box without its mask"},
                                                        {Tipo::Combinacao, "editable combo"},
                                                        {Tipo::Celula, "grid cell"}};

// A text longer than the box keeps what the box has room for, and the user is told once; a refused
// character is named only when it stood within that room.
void TstTextoEntra::colagemLonga_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("antes");  // before the "A"s that fill the room
    QTest::addColumn<QString>("depois"); // past the room's end
    QTest::addColumn<QString>("caixa");

    const QString cortado = MsgTextoCortado;
    const QString l = recusa(QStringLiteral("Ł"));
    for (const auto &[tipo, nome] : TiposComLimite) {
        const auto linha = [&](const char *caso) -> QTestData & {
            return QTest::addRow("%s, %s", nome, caso) << int(tipo);
        };
        linha("longer") << "" << QString(290, u'B') << cortado;
        linha("refused past the room") << ""
                                       << "BBŁBB" << cortado;
        linha("refused just past a full box") << ""
                                              << "Ł" << cortado;
        linha("refused within and past the room") << "Ł"
                                                  << "\u2713B" << cortado + u'\n' + l;
        linha("refused within, fits") << "Ł"
                                      << "" << l;
        linha("blanks past the room") << ""
                                      << "   "
                                      << "";
        linha("refused and blanks past the room") << ""
                                                  << "  \u3000 "
                                                  << "";
    }
}

void TstTextoEntra::colagemLonga()
{
    QFETCH(int, tipo);
    QFETCH(QString, antes);
    QFETCH(QString, depois);
    QFETCH(QString, caixa);

    RoteiroMsgBox roteiro;
    if (!caixa.isEmpty())
        roteiro.espera(caixa, TituloAtencao, vbOK, vbOKOnly);
    Janela janela(static_cast<Tipo>(tipo));
    const int lugar = janela.limita(12);
    QWidget *alvo = janela.abre();
    QVERIFY(alvo);
    insere(alvo, Modo::Colado, antes + QString(lugar, u'A') + depois);
    QTRY_VERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    QCOMPARE(janela.texto(), QString(lugar, u'A'));
    QTest::qWait(20);
    QCOMPARE(roteiro.mostradas().size(), qsizetype(caixa.isEmpty() ? 0 : 1));
}

void TstTextoEntra::colagemDeUmMega_data()
{
    QTest::addColumn<int>("tipo");
    for (const auto &[tipo, nome] : TiposComLimite)
        QTest::newRow(nome) << int(tipo);
}

// A megabyte pasted into a box of no limit of its own goes in as one change, not one per character,
// and the box keeps what a line box holds.
void TstTextoEntra::colagemDeUmMega()
{
    QFETCH(int, tipo);
    RoteiroMsgBox roteiro;
    roteiro.espera(MsgTextoCortado, TituloAtencao, vbOK, vbOKOnly);
    Janela janela(static_cast<Tipo>(tipo));
    const int lugar = janela.limita(QLineEdit().maxLength());
    QWidget *alvo = janela.abre();
    QVERIFY(alvo);
    QLineEdit *linha = qobject_cast<QLineEdit *>(alvo);
    if (auto *combo = qobject_cast<CaixaCombinacao *>(alvo))
        linha = combo->lineEdit();
    QVERIFY(linha);
    QSignalSpy mudancas(linha, &QLineEdit::textChanged);
    QString mega;
    for (int i = 0; mega.size() < 1024 * 1024; ++i)
        mega += QStringLiteral("RUA %1 ").arg(i);
    insere(alvo, Modo::Colado, mega);
    QCOMPARE(janela.texto(), mega.left(lugar));
    QCOMPARE(mudancas.size(), 1);
    QTRY_VERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
}

// A box whose key-press event reads it takes each pasted character in turn: a second comma is
// dropped as typed; and what did not fit is said once, naming only what was refused within the room.
void TstTextoEntra::colagemFiltradaLonga()
{
    RoteiroMsgBox roteiro;
    CaixaTexto valor;
    valor.setMaxLength(6);
    connect(&valor, &CaixaTexto::KeyPress, &valor, [&valor](int &tecla) {
        if ((tecla == u',' && valor.text().contains(u',')) || (tecla >= u'a' && tecla <= u'z'))
            tecla = 0;
    });
    QApplication::clipboard()->setText(QStringLiteral("1,2,3"));
    QTest::keyClick(&valor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(valor.text(), QStringLiteral("1,23"));
    QVERIFY(roteiro.completo());

    roteiro.espera(MsgTextoCortado + u'\n' + recusa(QStringLiteral("Ł")), TituloAtencao, vbOK, vbOKOnly);
    valor.clear();
    QApplication::clipboard()->setText(QStringLiteral("1Ł,2x3,45678Ł"));
    QTest::keyClick(&valor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(valor.text(), QStringLiteral("1,2345"));
    QTRY_VERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
}

QTEST_MAIN(TstTextoEntra)
#include "tst_textoentra.moc"
