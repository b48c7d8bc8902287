/*
 * Runs the program: Portuguese locale around the application object, the windows' hooks, then the
 * windows.
 */
#include "Programa.h"
#include "TraducaoQt.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    PreparaLocalePortugues();
    QApplication app(argc, argv);
    ConcluiLocalePortugues();
    InstalaPrograma();
    return ExecutaPrograma(app);
}
