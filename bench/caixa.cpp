// A message box shown, from the call until it has been painted once, for a short message and for
// notices of one paragraph per month (60, 600, and 942,192 characters, the size of the notice of
// 6,000 months), beside Qt's own box of the same text (a label: the previous way). Also the size
// each box took on this screen. Figures are medians; each box is closed once painted. The goal: any
// box painted within a second of the call, told beside each figure (the tests check what the box
// does, never how long it takes).
//
//     bench_caixa [rounds]     (default 5; Qt's box on the largest text only with 1 round)

#include "ConfereCaixa.h"
#include "Medicao.h"
#include "MsgBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// The longest a user waits for a box, however long its text.
constexpr int MetaMs = 1000;

// Times `mostra` until the first paint of a box, which it then closes; the box's size in `tamanho`.
class PrimeiraPinturaDaCaixa : public QObject {
public:
    double mede(const std::function<void()> &mostra, QSize &tamanho)
    {
        m_pintada = false;
        qApp->installEventFilter(this);
        QElapsedTimer relogio;
        relogio.start();
        m_relogio = &relogio;
        mostra();
        qApp->removeEventFilter(this);
        tamanho = m_tamanho;
        return m_ms;
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Paint && !m_pintada)
            if (auto *caixa = qobject_cast<QMessageBox *>(static_cast<QWidget *>(objeto)->window())) {
                m_pintada = true;
                m_ms = ms(*m_relogio);
                m_tamanho = caixa->frameGeometry().size();
                // Once the paint is done.
                QTimer::singleShot(0, caixa, &QDialog::accept);
            }
        return false;
    }

private:
    bool m_pintada = false;
    double m_ms = 0;
    QSize m_tamanho;
    const QElapsedTimer *m_relogio = nullptr;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rodadas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QSize tela = QGuiApplication::primaryScreen()->availableGeometry().size();
    std::printf("a box from the call to its first paint, median of %d runs, screen area %dx%d\n", rodadas,
                tela.width(), tela.height());
    const QList<QPair<const char *, QString>> textos{
        {"short message", QStringLiteral("Disco cheio")},
        {"notice of 60 paragraphs", AvisoDeParagrafos(60)},
        {"notice of 600 paragraphs", AvisoDeParagrafos(600)},
        {"notice of 942,192 characters", AvisoDeCaracteres(942192)},
    };
    PrimeiraPinturaDaCaixa pintura;
    for (const auto &[nome, texto] : textos) {
        QSize nosso, doQt;
        const double caixa = medianaDe(rodadas, [&] {
            pintura.mede([&] { MsgBox(texto, vbOKOnly | vbInformation, QStringLiteral("Atenção")); }, nosso);
        });
        // Qt's label lays the whole text out at each size query: on the largest text, once.
        const bool qtUmaVez = texto.size() > 100000;
        double qt = -1;
        if (!qtUmaVez || rodadas == 1)
            qt = medianaDe(rodadas, [&] {
                pintura.mede(
                    [&] {
                        QMessageBox b(QMessageBox::Information, QStringLiteral("Atenção"), TextoParaExibicao(texto));
                        b.exec();
                    },
                    doQt);
            });
        std::printf("  %s (%lld characters)\n", nome, static_cast<long long>(texto.size()));
        std::printf("    message box                 %9.2f ms  box %dx%d  (goal: at most %d ms, %s)\n", caixa,
                    nosso.width(), nosso.height(), MetaMs, caixa <= MetaMs ? "met" : "missed");
        if (qt >= 0)
            std::printf("    Qt's box (a label)          %9.2f ms  box %dx%d  (message box %.2fx)\n", qt, doQt.width(),
                        doQt.height(), caixa / qt);
        else
            std::printf("    Qt's box (a label)          run with 1 round to time it\n");
    }
    return 0;
}
