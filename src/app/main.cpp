#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
    QMainWindow janela;
    janela.setWindowTitle(QStringLiteral("KORVEX - Pelmora"));
    janela.setCentralWidget(new QMdiArea(&janela));
    janela.resize(800, 600);
    janela.show();
    return app.exec();
}
