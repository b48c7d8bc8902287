// A paste of 10 KB and of 1 MB into a text box with no length limit of its own, into a box of 70
// characters whose key filter reads the box as each key leaves it (so it takes the text one
// character at a time, as the program's filtered boxes do), and into a masked box, beside Qt's own
// insert of the same text into a bare line box. Figures are medians; the boxes telling that the
// text was cut are answered at once.
//
//     bench_colagem [rounds]     (default 5)

#include "CaixaTexto.h"
#include "MaskEdBox.h"
#include "MsgBox.h"
#include "Medicao.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstdio>
#include <cstdlib>

namespace {

QString texto(qsizetype tamanho)
{
    QString t;
    for (int i = 0; t.size() < tamanho; ++i)
        t += QStringLiteral("RUA DAS FLORES %1, SALA %2 ").arg(i).arg(i % 97);
    return t.left(tamanho);
}

// Ctrl+V into an emptied box, as the user pastes; what the box shows after it.
qsizetype cola(QLineEdit &caixa, const QString &colado)
{
    caixa.clear();
    QApplication::clipboard()->setText(colado);
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(&caixa, &tecla);
    return caixa.text().size();
}

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rodadas = argc > 1 ? std::atoi(argv[1]) : 5;
    InstalaRespondedorMsgBox([](const PedidoMsgBox &) { return int(vbOK); });

    CaixaTexto livre;
    CaixaTexto filtrada;
    filtrada.setMaxLength(70);
    QObject::connect(&filtrada, &CaixaTexto::KeyPress, &filtrada, [&filtrada](int &tecla) {
        if (tecla == u',' && filtrada.text().contains(u','))
            tecla = 0;
    });
    MaskEdBox mascara;
    mascara.setMask(QStringLiteral("##/##/####"));
    QLineEdit nua;

    std::printf("paste into a box with no limit of its own (it keeps %d characters), median of %d runs\n",
                nua.maxLength(), rodadas);
    for (const qsizetype tamanho : {qsizetype(10 * 1024), qsizetype(1024 * 1024)}) {
        const QString colado = texto(tamanho);
        qsizetype mantidos = 0;
        const double qt = medianaDe(rodadas, [&] {
            nua.clear();
            nua.insert(colado);
        });
        const double caixa = medianaDe(rodadas, [&] { mantidos = cola(livre, colado); });
        QCoreApplication::processEvents();
        const double filtro = medianaDe(rodadas, [&] { cola(filtrada, colado); });
        QCoreApplication::processEvents();
        const double mascarada = medianaDe(rodadas, [&] { cola(mascara, colado); });
        QCoreApplication::processEvents();
        std::printf("  %7lld characters\n", static_cast<long long>(tamanho));
        std::printf("    Qt's insert into a bare line box   %9.2f ms\n", qt);
        std::printf("    text box                           %9.2f ms  (%.2fx)  kept %lld\n", caixa, caixa / qt,
                    static_cast<long long>(mantidos));
        std::printf("    text box of 70 with a key filter   %9.2f ms  (%.2fx)\n", filtro, filtro / qt);
        std::printf("    masked box (a date)                %9.2f ms\n", mascarada);
    }
    return 0;
}
