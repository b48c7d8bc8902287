#include "frmImprDare.h"

#include "CalculoDare.h"

frmImprDare::frmImprDare(QWidget *parent) : QDialog(parent) { ui.setupUi(this); }

void frmImprDare::DeterminaDia(QString &dia, int mes, int ano) { ::DeterminaDia(dia, mes, ano); }
