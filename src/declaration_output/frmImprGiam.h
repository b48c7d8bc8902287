#pragma once
// The GIAM print of one monthly declaration: the operations listing, then the GIAM page,
// drawn on the printer object (report forms) or through the templates Giam1.rpt and
// Giam.rpt (report templates), into one print job. The window of the original existed
// only to hold the two template controls and the printer dialog; it is never shown, so
// it is a plain object here.

#include "ControleRelatorio.h"
#include "Globais.h"
#include "MesDeclaracao.h"

#include <QString>

class ModeloPagina;

inline const QString MsgFaltaParametro =
    QStringLiteral("Falta de Parametro para imprimir !\r\nFavor verificar a inscricao estadual ou o Periodo");

// Line of a receipt or page foot: "PELMORA   versão 004.7.B".
QString ViaPrograma();

// A stored inventory amount as money read as centavos ("0000" prints 0,00); a text that is
// not digits throws Erro naming the value.
QString ValorEstoqueImpresso(const QString &armazenado);

// The GIAM page as the report form prints it: the layout of Giam.rpt with the form's
// control-array indices and its version caption. Throws Erro when the template is missing.
ModeloPagina CriaRelGiam();

class frmImprGiam {
public:
    ControleRelatorio GIAM1; // the listing, Giam1.rpt
    ControleRelatorio GIAM;  // the page, Giam.rpt

    // Prints the declaration of the month; every refusal and failure is shown here.
    void ImprimeGiam(const MesDeclaracao &mes, const QString &nome);
};
