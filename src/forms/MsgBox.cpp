#include "MsgBox.h"

#include "Ponteiro.h"
#include "Respondedor.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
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

// The text with a word wider than the room it has (a deep path, a folder name as long as a name
// can be) made breakable, a label breaking lines between words only: after each folder of a
// path, and between any two characters of a piece still too wide.
QString Quebravel(const QString &texto, const QFontMetrics &metrica, int largura)
{
    constexpr QChar Quebra(0x200B);
    const auto cabe = [&](const QString &t) { return metrica.horizontalAdvance(t) <= largura; };
    QString resultado;
    resultado.reserve(texto.size());
    qsizetype i = 0;
    while (i < texto.size()) {
        qsizetype fim = i;
        while (fim < texto.size() && !texto.at(fim).isSpace())
            ++fim;
        const QString palavra = texto.mid(i, fim - i);
        if (cabe(palavra)) {
            resultado += palavra;
        } else {
            qsizetype inicio = 0;
            while (inicio < palavra.size()) {
                qsizetype corte = inicio;
                while (corte < palavra.size() && palavra.at(corte) != u'/' && palavra.at(corte) != u'\\')
                    ++corte;
                const QString pedaco = palavra.mid(inicio, qMin(corte + 1, palavra.size()) - inicio);
                if (cabe(pedaco)) {
                    resultado += pedaco;
                } else {
                    for (qsizetype j = 0; j < pedaco.size(); ++j) {
                        if (j > 0 && !pedaco.at(j).isLowSurrogate())
                            resultado += Quebra;
                        resultado += pedaco.at(j);
                    }
                }
                inicio += pedaco.size();
                if (inicio < palavra.size())
                    resultado += Quebra;
            }
        }
        if (fim < texto.size())
            resultado += texto.at(fim);
        i = fim + 1;
    }
    return resultado;
}

// A message box read whole: as wide as its longest line, so that a line breaks only where the
// message breaks it; a line wider than the screen wraps at the screen's width, where Qt's own box
// would keep its width and cut it. Its text can be selected and copied, and Ctrl+C copies it all.
class CaixaMensagem : public QMessageBox {
public:
    CaixaMensagem(Icon icone, const QString &titulo, const QString &texto, QWidget *pai)
        : QMessageBox(icone, titulo, texto, NoButton, pai), m_texto(texto)
    {
        setTextInteractionFlags(Qt::TextSelectableByMouse);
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
            const QLabel *r = rotulo();
            QApplication::clipboard()->setText(r && r->hasSelectedText() ? r->selectedText() : m_texto);
            return;
        }
        QMessageBox::keyPressEvent(evento);
    }

private:
    QLabel *rotulo() const { return findChild<QLabel *>(QStringLiteral("qt_msgbox_label")); }

    QString m_texto;
    bool m_posicionada = false;

    void ajusta()
    {
        QLabel *r = rotulo();
        const QScreen *tela = screen();
        if (!r || !tela || !layout())
            return;
        r->setMinimumWidth(0);
        r->setWordWrap(false);
        layout()->activate();
        const int limite = tela->availableGeometry().width() - MargemTela;
        const int moldura = layout()->totalMinimumSize().width() - r->minimumSizeHint().width();
        r->setText(Quebravel(m_texto, r->fontMetrics(), limite - moldura));
        layout()->activate();
        int largura = layout()->totalMinimumSize().width();
        if (largura > limite) {
            r->setWordWrap(true);
            largura = limite;
        }
        layout()->activate();
        const int altura = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(largura)
                                                         : layout()->totalMinimumSize().height();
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

int caixaReal(const PedidoMsgBox &pedido)
{
    CaixaMensagem caixa(iconeDe(pedido.icone()), pedido.titulo, TextoParaExibicao(pedido.texto),
                        QApplication::activeWindow());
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
    QList<PedidoMsgBox> caixas;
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

int mostra(const PedidoMsgBox &pedido)
{
    struct Aberta {
        Aberta() { ++adiadas().abertas; }
        ~Aberta()
        {
            --adiadas().abertas;
            agendaAcoes();
        }
    } aberta;
    if (respondedor())
        return respondedor()(pedido);
    // A modal box shows the ordinary pointer, whatever the operation had set.
    SetaSobreCaixa seta;
    return caixaReal(pedido);
}

void mostraAdiadas()
{
    Adiadas &a = adiadas();
    // Boxes asked for while one of them is up wait for it to be answered.
    if (a.mostrando || a.eventos > 0)
        return;
    a.mostrando = true;
    while (!a.caixas.isEmpty())
        mostra(a.caixas.takeFirst());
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
        const bool repetida = std::any_of(a.caixas.cbegin(), a.caixas.cend(), [&pedido](const PedidoMsgBox &p) {
            return p.texto == pedido.texto && p.estilo == pedido.estilo && p.titulo == pedido.titulo;
        });
        if (!repetida)
            a.caixas.append(pedido);
        return vbOK;
    }
    return mostra(pedido);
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
