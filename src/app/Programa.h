#pragma once
// What the program does from its application object to its end.

class QApplication;

// Qt's texts in Portuguese, the help key, and every subsystem's hooks into the windows above it.
void InstalaPrograma();

// The start-up window, then the main window until it closes; the program's exit code.
int ExecutaPrograma(QApplication &app);
