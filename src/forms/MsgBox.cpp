#include "MsgBox.h"

#include "Ponteiro.h"
#include "Respondedor.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QTextDocument>
#include <QTextEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {
RespondedorMsgBox &respondedor()
{
    static RespondedorMsgBox r;
    return r;
}

struct Botao {
    int resultado;
    const char *legenda;
    QMessageBox::ButtonRole papel;
};

QList<Botao> botoesDe(int conjunto)
{
    switch (conjunto) {
    case vbOKCancel: return {{vbOK, "OK", QMessageBox::AcceptRole}, {vbCancel, "Cancelar", QMessageBox::RejectRole}};
    case vbAbortRetryIgnore:
        return {{vbAbort, "&Anular", QMessageBox::RejectRole},
                {vbRetry, "&Repetir", QMessageBox::AcceptRole},
                {vbIgnore, "&Ignorar", QMessageBox::AcceptRole}};
    case vbYesNoCancel:
        return {{vbYes, "&Sim", QMessageBox::YesRole},
                {vbNo, "&Não", QMessageBox::NoRole},
                {vbCancel, "Cancelar", QMessageBox::RejectRole}};
    case vbYesNo: return {{vbYes, "&Sim", QMessageBox::YesRole}, {vbNo, "&Não", QMessageBox::NoRole}};
    case vbRetryCancel:
        return {{vbRetry, "&Repetir", QMessageBox::AcceptRole}, {vbCancel, "Cancelar", QMessageBox::RejectRole}};
    default: return {{vbOK, "OK", QMessageBox::AcceptRole}};
    }
}

QMessageBox::Icon iconeDe(int icone)
{
    switch (icone) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The room a box leaves around itself on the screen: its window frame, and a little air.
constexpr int MargemTela = 48;
// Wider than any screen, and so than the buttons of any box.
constexpr int LarguraDeMedida = 100000;

// The text as the box lays it out: where a word is wider than the room it has (a deep path), a
// break after each of its folders, a zero-width character only the screen sees. Each one added
// is kept apart, so that what is copied is the message as the program wrote it.
struct TextoQuebravel {
    QString texto;
    QList<qsizetype> quebras; // positions in texto of the characters added, ascending
};

TextoQuebravel Quebravel(const QString &texto, const QFontMetrics &metrica, int largura)
{
    constexpr QChar Quebra(0x200B);
    TextoQuebravel q;
    q.texto.reserve(texto.size());
    qsizetype i = 0;
    while (i < texto.size()) {
        qsizetype fim = i;
        while (fim < texto.size() && !texto.at(fim).isSpace())
            ++fim;
        const QString palavra = texto.mid(i, fim - i);
        if (metrica.horizontalAdvance(palavra) <= largura) {
            q.texto += palavra;
        } else {
            for (qsizetype j = 0; j < palavra.size(); ++j) {
                q.texto += palavra.at(j);
                if ((palavra.at(j) == u'/' || palavra.at(j) == u'\\') && j + 1 < palavra.size()) {
                    q.quebras.append(q.texto.size());
                    q.texto += Quebra;
                }
            }
        }
        if (fim < texto.size())
            q.texto += texto.at(fim);
        i = fim + 1;
    }
    return q;
}

// The message of a box, selectable like a label's, but breaking a piece wider than the box (a
// folder name as long as a name can be) anywhere, where a label would cut it; whatever takes
// the selection (the copy, the context menu, a drag, the X selection) takes the message's own
// characters, never the breaks the screen was given.
class TextoDaCaixa : public QTextEdit {
public:
    explicit TextoDaCaixa(QWidget *pai) : QTextEdit(pai)
    {
        setObjectName(QStringLiteral("txtMensagem"));
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setFocusPolicy(Qt::ClickFocus);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setContextMenuPolicy(Qt::DefaultContextMenu);
        document()->setDocumentMargin(0);
        viewport()->setAutoFillBackground(false);
        QPalette cores = palette();
        cores.setColor(QPalette::Text, cores.color(QPalette::WindowText));
        setPalette(cores);
        viewport()->setCursor(Qt::IBeamCursor);
        QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
        politica.setHeightForWidth(true);
        setSizePolicy(politica);
    }

    // The message, laid out for a box whose text may be at most this wide.
    void mostra(const QString &texto, int largura)
    {
        m_texto = texto;
        const TextoQuebravel q = Quebravel(texto, fontMetrics(), largura);
        m_quebras = q.quebras;
        if (toPlainText() != q.texto)
            setPlainText(q.texto);
        // As wide as its longest line, but no wider than it may be.
        std::unique_ptr<QTextDocument> livre(document()->clone());
        livre->setTextWidth(-1);
        defineLargura(qMin(int(std::ceil(livre->idealWidth())) + 1, largura));
    }

    void defineLargura(int largura)
    {
        m_largura = largura;
        updateGeometry();
    }

    // The selected part of the message; all of it when nothing is selected.
    QString selecionado() const
    {
        const QTextCursor c = textCursor();
        return c.hasSelection() ? original(c.selectionStart(), c.selectionEnd()) : m_texto;
    }

    QSize sizeHint() const override { return {m_largura, heightForWidth(m_largura)}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largura) const override
    {
        std::unique_ptr<QTextDocument> medida(document()->clone());
        medida->setTextWidth(largura);
        return int(std::ceil(medida->size().height()));
    }

protected:
    QMimeData *createMimeDataFromSelection() const override
    {
        auto *dados = new QMimeData;
        dados->setText(selecionado());
        return dados;
    }
    void keyPressEvent(QKeyEvent *evento) override
    {
        // Nothing selected: the whole message, as the box's own copy gives it.
        if (evento->matches(QKeySequence::Copy) && !textCursor().hasSelection()) {
            QApplication::clipboard()->setText(m_texto);
            return;
        }
        QTextEdit::keyPressEvent(evento);
    }

private:
    // The message's characters between two positions of the text shown.
    QString original(qsizetype de, qsizetype ate) const
    {
        const QString mostrado = toPlainText();
        QString r;
        r.reserve(ate - de);
        auto quebra = std::lower_bound(m_quebras.cbegin(), m_quebras.cend(), de);
        for (qsizetype i = de; i < ate && i < mostrado.size(); ++i) {
            if (quebra != m_quebras.cend() && *quebra == i) {
                ++quebra;
                continue;
            }
            r += mostrado.at(i);
        }
        return r;
    }

    QString m_texto;
    QList<qsizetype> m_quebras;
    int m_largura = 0;
};

// A message box read whole: as wide as its longest line, so that a line breaks only where the
// message breaks it; a line wider than the screen wraps at the screen's width, where Qt's own box
// would keep its width and cut it. Its text can be selected and copied, and Ctrl+C copies it all.
// Its own label keeps the message (text()) but is not shown.
class CaixaMensagem : public QMessageBox {
public:
    CaixaMensagem(Icon icone, const QString &titulo, const QString &texto, QWidget *pai)
        : QMessageBox(icone, titulo, QString(), NoButton, pai), m_texto(new TextoDaCaixa(this))
    {
        setTextFormat(Qt::PlainText);
        setText(texto);
        setTextInteractionFlags(Qt::NoTextInteraction);
    }

    // Sized and placed before it is shown: the window manager then maps it where it stays, never
    // first where Qt's own box would have gone at the size it had before it grew.
    void prepara()
    {
        ensurePolished();
        ajusta();
    }

protected:
    void showEvent(QShowEvent *evento) override
    {
        QMessageBox::showEvent(evento);
        ajusta();
    }
    bool event(QEvent *evento) override
    {
        const bool tratado = QMessageBox::event(evento);
        // The box lays itself out again at each of these, at its own width.
        if (evento->type() == QEvent::LayoutRequest && isVisible())
            ajusta();
        return tratado;
    }
    void keyPressEvent(QKeyEvent *evento) override
    {
        if (evento->matches(QKeySequence::Copy)) {
            QApplication::clipboard()->setText(m_texto->selecionado());
            return;
        }
        QMessageBox::keyPressEvent(evento);
    }

private:
    TextoDaCaixa *m_texto;
    bool m_posicionada = false;

    void ajusta()
    {
        auto *r = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        auto *grade = qobject_cast<QGridLayout *>(layout());
        const QScreen *tela = parentWidget() ? parentWidget()->screen() : screen();
        if (!r || !grade || !tela)
            return;
        // In the label's place, wherever the box has put it.
        if (grade->indexOf(r) >= 0) {
            delete grade->replaceWidget(r, m_texto);
            r->hide();
            m_texto->show();
        }
        const int limite = tela->availableGeometry().width() - MargemTela;
        // What the box adds beside its text (margins, icon), measured with a text wider than
        // anything else of the box (its buttons).
        m_texto->defineLargura(LarguraDeMedida);
        grade->invalidate();
        const int moldura = grade->totalMinimumSize().width() - LarguraDeMedida;
        m_texto->setFont(r->font());
        m_texto->mostra(text(), limite - moldura);
        grade->invalidate();
        grade->activate();
        const int largura = qMin(grade->totalMinimumSize().width(), limite);
        const int altura = grade->totalHeightForWidth(largura);
        setFixedSize(largura, altura);
        // The changes above asked for another layout, which would start this over.
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
        if (!std::exchange(m_posicionada, true))
            posiciona(tela->availableGeometry());
    }

    // The box was placed for the size it had before it grew: centred again over the window it
    // comes from, its frame (guessed from that window's) wholly on the screen.
    void posiciona(const QRect &area)
    {
        const QWidget *janela = parentWidget() ? parentWidget()->window() : nullptr;
        const bool sobre = janela && janela->isVisible();
        const QRect dentro = sobre ? janela->geometry() : QRect();
        const QRect fora = sobre ? janela->frameGeometry() : QRect();
        const QMargins moldura = sobre ? QMargins(dentro.left() - fora.left(), dentro.top() - fora.top(),
                                                  fora.right() - dentro.right(), fora.bottom() - dentro.bottom())
                                       : QMargins();
        QRect quadro(QPoint(), size().grownBy(moldura));
        quadro.moveCenter(sobre ? fora.center() : area.center());
        quadro.moveLeft(qMax(area.left(), qMin(quadro.left(), area.right() + 1 - quadro.width())));
        quadro.moveTop(qMax(area.top(), qMin(quadro.top(), area.bottom() + 1 - quadro.height())));
        // Placed by its inside: where the frame goes is the window manager's, known only later.
        setGeometry(QRect(quadro.topLeft() + QPoint(moldura.left(), moldura.top()), size()));
    }
};

// The window the last box was shown over.
QPointer<QWidget> &janelaDaUltimaCaixa()
{
    static QPointer<QWidget> janela;
    return janela;
}

// The window a box asked for now belongs to: the active one, else the one the keyboard is in,
// else that of the box just answered (until the window manager hands the activation back after
// a box, no window is active).
QPointer<QWidget> janelaDaCaixa()
{
    if (QWidget *ativa = QApplication::activeWindow())
        return ativa;
    if (QWidget *foco = QApplication::focusWidget())
        return foco->window();
    return janelaDaUltimaCaixa();
}

int caixaReal(const PedidoMsgBox &pedido, QWidget *janela)
{
    if (!janela || !janela->isVisible())
        janela = QApplication::activeWindow();
    janelaDaUltimaCaixa() = janela;
    CaixaMensagem caixa(iconeDe(pedido.icone()), pedido.titulo, TextoParaExibicao(pedido.texto), janela);
    const QList<Botao> botoes = botoesDe(pedido.botoes());
    QList<QPair<QAbstractButton *, int>> mapa;
    for (const Botao &b : botoes)
        mapa.append({caixa.addButton(QString::fromUtf8(b.legenda), b.papel), b.resultado});
    const int indicePadrao = pedido.padrao() / 256;
    if (indicePadrao < mapa.size())
        caixa.setDefaultButton(qobject_cast<QPushButton *>(mapa[indicePadrao].first));
    // Escape answers Cancel where there is one, else the only button.
    for (const auto &[botao, resultado] : mapa)
        if (resultado == vbCancel || mapa.size() == 1)
            caixa.setEscapeButton(botao);
    caixa.prepara();
    caixa.exec();
    for (const auto &[botao, resultado] : mapa)
        if (caixa.clickedButton() == botao)
            return resultado;
    return pedido.botoes() == vbOKOnly ? vbOK : vbCancel;
}

struct AcaoAposCaixas {
    QPointer<QObject> contexto;
    std::function<void()> acao;
};

struct Adiadas {
    int eventos = 0;
    // Each with the window that was asking, which it is shown over.
    QList<QPair<PedidoMsgBox, QPointer<QWidget>>> caixas;
    bool mostrando = false;
    // Boxes up now, one inside another's loop included.
    int abertas = 0;
    QList<AcaoAposCaixas> acoes;
};

Adiadas &adiadas()
{
    static Adiadas a;
    return a;
}

void agendaAcoes()
{
    const Adiadas &a = adiadas();
    if (a.abertas > 0 || a.eventos > 0 || a.acoes.isEmpty())
        return;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        const QList<AcaoAposCaixas> acoes = std::exchange(adiadas().acoes, {});
        for (const AcaoAposCaixas &a : acoes)
            if (a.contexto)
                AposCaixas(a.contexto, a.acao);
    });
}

int mostra(const PedidoMsgBox &pedido, QWidget *janela)
{
    struct Aberta {
        Aberta() { ++adiadas().abertas; }
        ~Aberta()
        {
            --adiadas().abertas;
            agendaAcoes();
        }
    } aberta;
    UsuarioVaiDecidir(bool(respondedor()), pedido.texto);
    if (respondedor())
        return respondedor()(pedido);
    // A modal box shows the ordinary pointer, whatever the operation had set.
    SetaSobreCaixa seta;
    return caixaReal(pedido, janela);
}

void mostraAdiadas()
{
    Adiadas &a = adiadas();
    // Boxes asked for while one of them is up wait for it to be answered.
    if (a.mostrando || a.eventos > 0)
        return;
    a.mostrando = true;
    while (!a.caixas.isEmpty()) {
        const auto [pedido, janela] = a.caixas.takeFirst();
        mostra(pedido, janela);
    }
    a.mostrando = false;
}
}

namespace {
quint64 &pedidas()
{
    static quint64 n = 0;
    return n;
}
}

quint64 CaixasPedidas() { return pedidas(); }

int MsgBox(const QString &texto, int estilo, const QString &titulo)
{
    ++pedidas();
    PedidoMsgBox pedido{texto, estilo, titulo.isEmpty() ? TituloAplicacao() : titulo};
    Adiadas &a = adiadas();
    if (a.eventos > 0 && pedido.botoes() == vbOKOnly) {
        const bool repetida = std::any_of(a.caixas.cbegin(), a.caixas.cend(), [&pedido](const auto &c) {
            const PedidoMsgBox &p = c.first;
            return p.texto == pedido.texto && p.estilo == pedido.estilo && p.titulo == pedido.titulo;
        });
        if (!repetida)
            a.caixas.append({pedido, janelaDaCaixa()});
        return vbOK;
    }
    return mostra(pedido, janelaDaCaixa());
}

CaixasAposEvento::CaixasAposEvento() { ++adiadas().eventos; }

CaixasAposEvento::~CaixasAposEvento()
{
    Adiadas &a = adiadas();
    if (--a.eventos == 0 && !a.caixas.isEmpty())
        QTimer::singleShot(0, QCoreApplication::instance(), mostraAdiadas);
    agendaAcoes();
}

void AposCaixas(QObject *contexto, std::function<void()> acao)
{
    const QPointer<QObject> guarda(contexto);
    QTimer::singleShot(0, contexto, [guarda, acao = std::move(acao)] {
        Adiadas &a = adiadas();
        // Reached from a box's own loop, or another loop run inside a control's event: later.
        if (a.abertas > 0 || a.eventos > 0) {
            a.acoes.append({guarda, acao});
            return;
        }
        acao();
    });
}

RespondedorMsgBox InstalaRespondedorMsgBox(RespondedorMsgBox novo)
{
    return TrocaRespondedor(respondedor(), std::move(novo));
}

QString TextoParaExibicao(const QString &texto)
{
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

bool MostraRecusa(const Veredito &recusa)
{
    if (!recusa)
        return true;
    MsgBox(recusa->texto, vbOKOnly, recusa->titulo);
    return false;
}

bool MostraPergunta(const std::optional<PerguntaSimNao> &pergunta)
{
    return !pergunta || MsgBox(pergunta->texto, vbYesNo, pergunta->titulo) == vbYes;
}
