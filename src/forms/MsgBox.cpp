#include "MsgBox.h"

#include "Ponteiro.h"
#include "Respondedor.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <optional>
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
// Wider and taller than any screen, and so than the rest of any box (its buttons, its icon).
constexpr int LarguraDeMedida = 100000;
constexpr int AlturaDeMedida = 100000;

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
    // A word of so few characters fits whatever they are: only longer ones are measured.
    const qsizetype cabeSempre = largura / qMax(1, metrica.maxWidth());
    TextoQuebravel q;
    q.texto.reserve(texto.size());
    qsizetype i = 0;
    while (i < texto.size()) {
        qsizetype fim = i;
        while (fim < texto.size() && !texto.at(fim).isSpace())
            ++fim;
        const QStringView palavra = QStringView(texto).mid(i, fim - i);
        if (palavra.size() <= cabeSempre || metrica.horizontalAdvance(palavra.toString()) <= largura) {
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

// The width of a text as the sum of its characters' own widths, each measured once.
class AvancoDosCaracteres {
public:
    AvancoDosCaracteres(const QFont &fonte, const QTextOption &opcao)
        : m_metrica(fonte), m_tabulacao(qMax(opcao.tabStopDistance(), qreal(m_metrica.horizontalAdvance(u'\t'))))
    {
        m_latin1.fill(-1);
    }

    qreal soma(const QString &texto)
    {
        qreal s = 0;
        for (const QChar c : texto)
            s += de(c);
        return s;
    }

private:
    qreal de(QChar c)
    {
        if (c == u'\t')
            return m_tabulacao;
        if (c.unicode() < m_latin1.size()) {
            qreal &a = m_latin1[c.unicode()];
            if (a < 0)
                a = m_metrica.horizontalAdvance(c);
            return a;
        }
        // Half of a pair stands for a character of its own width, which no single QChar tells.
        if (c.isSurrogate())
            return m_metrica.maxWidth();
        auto a = m_outros.find(c.unicode());
        if (a == m_outros.end())
            a = m_outros.insert(c.unicode(), m_metrica.horizontalAdvance(c));
        return *a;
    }

    QFontMetricsF m_metrica;
    qreal m_tabulacao;
    std::array<qreal, 256> m_latin1;
    QHash<char16_t, qreal> m_outros;
};

// How much room the text of a box takes, laid out as the text view lays out each paragraph, and
// only as far as the box can grow: past that the text scrolls, and what lies below need not be
// laid out to size the box. Each width is laid out once.
class MedidaDoTexto {
public:
    void define(const QString &texto, const QFont &fonte, const QTextOption &opcao)
    {
        m_paragrafos.clear();
        qsizetype de = 0;
        for (qsizetype i = 0; i <= texto.size(); ++i)
            if (i == texto.size() || texto.at(i) == u'\n' || texto.at(i) == QChar::ParagraphSeparator) {
                m_paragrafos << texto.mid(de, i - de);
                de = i + 1;
            }
        m_fonte = fonte;
        m_opcao = opcao;
        m_alturas.clear();
    }

    // The widest line, unwrapped; any width from `limite` up is told as `limite`.
    int larguraNatural(int limite) const
    {
        AvancoDosCaracteres avanco(m_fonte, m_opcao);
        qreal maior = 0;
        for (const QString &p : m_paragrafos) {
            if (maior >= limite)
                break;
            // Laid out only when it may be wider than the widest so far: its characters' own
            // widths, summed, are what shaping would narrow (kerning).
            if (avanco.soma(p) > maior)
                dispoe(p, qreal(INT_MAX), &maior);
        }
        return qMin(limite, int(std::ceil(maior)));
    }

    // The height the text takes at this width; any height over `limite` is told as limite + 1.
    int altura(int largura, int limite)
    {
        if (const auto c = m_alturas.constFind(qMakePair(largura, limite)); c != m_alturas.cend())
            return *c;
        qreal soma = 0;
        for (auto p = m_paragrafos.cbegin(); p != m_paragrafos.cend() && soma <= limite; ++p)
            soma += dispoe(*p, largura, nullptr);
        // The view scrolls unless a pixel is left below its last line.
        const int r = qMin(limite + 1, int(std::ceil(soma)) + 1);
        m_alturas.insert(qMakePair(largura, limite), r);
        return r;
    }

private:
    // A paragraph's lines as the view makes them; its height, and its widest line in `natural`.
    qreal dispoe(const QString &paragrafo, qreal largura, qreal *natural) const
    {
        QTextLayout disposicao(paragrafo, m_fonte);
        disposicao.setTextOption(m_opcao);
        disposicao.beginLayout();
        qreal y = 0;
        for (QTextLine linha = disposicao.createLine(); linha.isValid(); linha = disposicao.createLine()) {
            linha.setLeadingIncluded(true);
            linha.setLineWidth(largura);
            linha.setPosition(QPointF(0, y));
            y += linha.height();
            if (linha.leading() < 0)
                y += std::ceil(linha.leading());
            if (natural)
                *natural = qMax(*natural, linha.naturalTextWidth());
        }
        disposicao.endLayout();
        return disposicao.boundingRect().bottom();
    }

    QStringList m_paragrafos;
    QFont m_fonte;
    QTextOption m_opcao;
    QHash<QPair<int, int>, int> m_alturas;
};

void InstalaAcessivelDoTexto();

// The message of a box, selectable like a label's, but breaking a piece wider than the box (a
// folder name as long as a name can be) anywhere, where a label would cut it; whatever takes
// the selection (the copy, the context menu, a drag, the X selection) takes the message's own
// characters, never the breaks the screen was given. A text taller than the box may be scrolls,
// with its scroll bar, the keyboard and the wheel; only the lines in view are laid out.
class TextoDaCaixa : public QPlainTextEdit {
public:
    explicit TextoDaCaixa(QWidget *pai) : QPlainTextEdit(pai)
    {
        // Before the first change below: with assistive technology already listening, each one
        // asks for the view's interface, and the first one made stays the view's for its life.
        InstalaAcessivelDoTexto();
        setObjectName(QStringLiteral("txtMensagem"));
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setFocusPolicy(Qt::ClickFocus);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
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
        // Every line wraps at the view's width: nothing to scroll sideways (a selection taken to a
        // line's end would), whatever width the plain text layout reports for its lines.
        connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximo) {
            if (maximo > 0)
                horizontalScrollBar()->setRange(0, 0);
        });
    }

    // The message, laid out for a box whose text may be at most this wide and this tall.
    void mostra(const QString &texto, int largura, int altura)
    {
        if (texto == m_texto && largura == m_limite.width() && altura == m_limite.height() && font() == m_fonte)
            return;
        const int barra = verticalScrollBar()->sizeHint().width();
        // Broken for the narrowest room the text may have: beside a scroll bar.
        if (texto != m_texto || largura != m_limite.width() || font() != m_fonte) {
            TextoQuebravel q = Quebravel(texto, fontMetrics(), largura - barra);
            m_quebras = std::move(q.quebras);
            if (q.texto != m_mostrado || font() != m_fonte) {
                m_mostrado = std::move(q.texto);
                setPlainText(m_mostrado);
                m_medida.define(m_mostrado, font(), document()->defaultTextOption());
            }
            m_natural = m_medida.larguraNatural(largura) + 1;
        }
        m_texto = texto;
        m_fonte = font();
        m_limite = QSize(largura, altura);
        // As wide as its longest line, but no wider than it may be; as tall as its lines, but no
        // taller than it may be, and then beside a scroll bar.
        QSize tamanho(qMin(m_natural, largura), 0);
        tamanho.setHeight(m_medida.altura(tamanho.width(), altura));
        m_rola = tamanho.height() > altura;
        if (m_rola)
            tamanho = QSize(qMin(m_natural, largura - barra) + barra, altura);
        setVerticalScrollBarPolicy(m_rola ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // A text to scroll is one more stop of Tab, for the keyboard to scroll it.
        setFocusPolicy(m_rola ? Qt::StrongFocus : Qt::ClickFocus);
        m_tamanho = tamanho;
        updateGeometry();
    }

    // Asks for a size larger than anything else of the box, to tell what the box adds around it.
    void sonda(bool ligada)
    {
        m_sonda = ligada;
        updateGeometry();
    }

    const QString &mensagem() const { return m_texto; }

    // The selected part of the message; all of it when nothing is selected.
    QString selecionado() const
    {
        const QTextCursor c = textCursor();
        return c.hasSelection() ? original(c.selectionStart(), c.selectionEnd()) : m_texto;
    }

    QSize sizeHint() const override { return m_sonda ? QSize(LarguraDeMedida, AlturaDeMedida) : m_tamanho; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largura) const override
    {
        if (m_sonda)
            return AlturaDeMedida;
        if (m_rola)
            return m_limite.height();
        return qMin(m_limite.height(), m_medida.altura(largura, m_limite.height()));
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
        QPlainTextEdit::keyPressEvent(evento);
    }

private:
    // The message's characters between two positions of the text shown.
    QString original(qsizetype de, qsizetype ate) const
    {
        QString r;
        r.reserve(ate - de);
        auto quebra = std::lower_bound(m_quebras.cbegin(), m_quebras.cend(), de);
        for (qsizetype i = de; i < ate && i < m_mostrado.size(); ++i) {
            if (quebra != m_quebras.cend() && *quebra == i) {
                ++quebra;
                continue;
            }
            r += m_mostrado.at(i);
        }
        return r;
    }

    QString m_texto;
    QString m_mostrado;
    QList<qsizetype> m_quebras;
    QFont m_fonte;
    mutable MedidaDoTexto m_medida;
    QSize m_limite;
    int m_natural = 0;
    QSize m_tamanho;
    bool m_rola = false;
    bool m_sonda = false;
};

// The message reaches assistive technology as Qt's own box gives it: a static text named with
// the message (the message's own characters), beside the box named with its title.
class AcessivelTextoDaCaixa : public QAccessibleWidget {
public:
    explicit AcessivelTextoDaCaixa(TextoDaCaixa *texto) : QAccessibleWidget(texto, QAccessible::StaticText) {}
    QString text(QAccessible::Text tipo) const override
    {
        if (tipo == QAccessible::Name)
            return static_cast<const TextoDaCaixa *>(widget())->mensagem();
        return QAccessibleWidget::text(tipo);
    }
    QAccessible::State state() const override
    {
        QAccessible::State estado = QAccessibleWidget::state();
        estado.readOnly = true;
        estado.selectableText = true;
        return estado;
    }
};

QAccessibleInterface *acessivelDaCaixa(const QString &, QObject *objeto)
{
    if (auto *texto = dynamic_cast<TextoDaCaixa *>(objeto))
        return new AcessivelTextoDaCaixa(texto);
    return nullptr;
}

void InstalaAcessivelDoTexto()
{
    static const bool instalada = [] {
        QAccessible::installFactory(acessivelDaCaixa);
        return true;
    }();
    Q_UNUSED(instalada);
}

// A message box read whole: as wide as its longest line, so that a line breaks only where the
// message breaks it; a line wider than the screen wraps at the screen's width, where Qt's own box
// would keep its width and cut it; a text taller than the screen scrolls inside the box, its
// buttons on the screen. Its text can be selected and copied, and Ctrl+C copies it all. Its own
// label keeps the message (text()) but is not shown.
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
        m_mostrada.start();
        m_correcoes = 0;
    }
    bool event(QEvent *evento) override
    {
        const bool tratado = QMessageBox::event(evento);
        // The box lays itself out again at each of these, at its own width.
        if (evento->type() == QEvent::LayoutRequest && isVisible())
            ajusta();
        // Once framed and shown by the window manager, out of its handling.
        if (evento->type() == QEvent::Paint && emColocacao())
            QTimer::singleShot(0, this, [this] { recolheMoldura(); });
        return tratado;
    }
    void keyPressEvent(QKeyEvent *evento) override
    {
        if (evento->matches(QKeySequence::Copy)) {
            QApplication::clipboard()->setText(m_texto->selecionado());
            return;
        }
        // The keys that scroll a text scroll the message, wherever the focus is in the box (its
        // buttons leave them).
        if (const auto passo = rolagem(evento)) {
            m_texto->verticalScrollBar()->triggerAction(*passo);
            return;
        }
        QMessageBox::keyPressEvent(evento);
    }

private:
    TextoDaCaixa *m_texto;
    bool m_posicionada = false;
    QElapsedTimer m_mostrada;
    int m_correcoes = 0;

    // The first moments after it is shown, while the window manager frames and places it; a box
    // the user then moves is left where the user puts it.
    bool emColocacao() const
    {
        return isVisible() && m_mostrada.isValid() && m_mostrada.elapsed() < 2000 && m_correcoes < 3;
    }

    // The frame was guessed from the window the box comes from, and that window's frame may not be
    // known yet (a window just mapped, on a busy machine): the box's own frame, once there, is put
    // wholly on the screen.
    void recolheMoldura()
    {
        const QScreen *tela = screen();
        if (!emColocacao() || !tela)
            return;
        const QRect area = tela->availableGeometry();
        const QRect quadro = frameGeometry();
        if (area.contains(quadro) || quadro.width() > area.width() || quadro.height() > area.height())
            return;
        const QPoint desvio(qBound(area.left(), quadro.left(), area.right() + 1 - quadro.width()) - quadro.left(),
                            qBound(area.top(), quadro.top(), area.bottom() + 1 - quadro.height()) - quadro.top());
        ++m_correcoes;
        move(pos() + desvio);
    }

    static std::optional<QAbstractSlider::SliderAction> rolagem(QKeyEvent *evento)
    {
        static const std::pair<QKeySequence::StandardKey, QAbstractSlider::SliderAction> teclas[]{
            {QKeySequence::MoveToStartOfDocument, QAbstractSlider::SliderToMinimum},
            {QKeySequence::MoveToEndOfDocument, QAbstractSlider::SliderToMaximum},
            {QKeySequence::MoveToPreviousPage, QAbstractSlider::SliderPageStepSub},
            {QKeySequence::MoveToNextPage, QAbstractSlider::SliderPageStepAdd},
            {QKeySequence::MoveToPreviousLine, QAbstractSlider::SliderSingleStepSub},
            {QKeySequence::MoveToNextLine, QAbstractSlider::SliderSingleStepAdd},
        };
        for (const auto &[tecla, passo] : teclas)
            if (evento->matches(tecla))
                return passo;
        return std::nullopt;
    }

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
        const QRect area = tela->availableGeometry();
        const QSize limite = area.size() - QSize(MargemTela, MargemTela);
        // What the box adds around its text (margins, icon, buttons), measured with a text larger
        // than anything else of the box.
        m_texto->sonda(true);
        grade->invalidate();
        const int larguraSonda = grade->totalMinimumSize().width();
        const QSize moldura(larguraSonda - LarguraDeMedida, grade->totalHeightForWidth(larguraSonda) - AlturaDeMedida);
        m_texto->sonda(false);
        m_texto->setFont(r->font());
        m_texto->mostra(text(), limite.width() - moldura.width(), limite.height() - moldura.height());
        grade->invalidate();
        grade->activate();
        const int largura = qMin(grade->totalMinimumSize().width(), limite.width());
        const int altura = qMin(grade->totalHeightForWidth(largura), limite.height());
        setFixedSize(largura, altura);
        // The changes above asked for another layout, which would start this over.
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
        if (!std::exchange(m_posicionada, true))
            posiciona(area);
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
