#pragma once
// Qt's own texts (the standard open-file and print dialogs, a text box's menu) in the
// Portuguese of Brazil, from the translations Debian ships with Qt.

// Before the application object: Qt's dialogs take dates, sizes and file kinds from the system
// locale, read once when the application starts; this makes it Brazilian Portuguese whatever
// the machine is set to.
void PreparaLocalePortugues();

// After the application object: the C library keeps the C number format (a decimal point),
// and programs started from here see the machine's own settings.
void ConcluiLocalePortugues();

// Loads them into the application; false when they are not installed (the texts stay English).
bool InstalaTraducaoQt();
