// The start-up benchmark's baseline: a bare Qt main window (an empty QMainWindow of the size
// given), shown and painted once, by a program that links Qt Widgets alone.

#include "MarcasArranque.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    marcaArranque("main");
    QApplication app(argc, argv);
    marcaArranque("aplicacao");
    VigiaArranque vigia;
    app.installEventFilter(&vigia);
    QMainWindow janela;
    janela.setWindowTitle(QStringLiteral("nua"));
    janela.resize(argc >= 3 ? atoi(argv[1]) : 800, argc >= 3 ? atoi(argv[2]) : 600);
    janela.show();
    return app.exec();
}
