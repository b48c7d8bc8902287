#include "BotaoEsquerdo.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace {
class FiltroBotaoEsquerdo : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override
    {
        bool outroBotao = false;
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            outroBotao = static_cast<QMouseEvent *>(evento)->button() != Qt::LeftButton;
            break;
        case QEvent::MouseMove: {
            // Dragged with another button held, the view would move its row as under the left one.
            const Qt::MouseButtons botoes = static_cast<QMouseEvent *>(evento)->buttons();
            outroBotao = botoes != Qt::NoButton && !(botoes & Qt::LeftButton);
            break;
        }
        default: break;
        }
        if (!outroBotao)
            return QObject::eventFilter(alvo, evento);
        evento->accept();
        return true;
    }
};
} // namespace

void SoBotaoEsquerdoEscolhe(QAbstractItemView *vista)
{
    // Installed last, so it sees the press before the view and whatever else watches its rows.
    QWidget *superficie = vista->viewport();
    superficie->installEventFilter(new FiltroBotaoEsquerdo(superficie));
}
