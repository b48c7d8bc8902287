#pragma once
// Qt's own texts (the standard open-file and print dialogs, a text box's menu) in the
// Portuguese of Brazil, from the translations Debian ships with Qt.

// Loads them into the application; false when they are not installed (the texts stay English).
bool InstalaTraducaoQt();
