#pragma once
// Puts the exchange operations where the earlier parts of the program call them: the export of
// all data at the exit, the import of all data on the menu, the migration on the start-up
// window, the export and import of one FAC on the register list and of one declaration on the
// declaration list. Called once by the program at start-up.

void InstalaTroca();

// The exit's export of all data to the Export folder, with its notice.
void ExportaTodosNaSaida();
