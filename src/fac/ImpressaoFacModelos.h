#pragma once
// The FAC's report templates (print mode 2): the seven .rpt files hold the same pages as the
// report forms, written from the forms' page models with each value label bound to its column
// (by the same display rules) or to the formula the program sets; and the three template
// controls of the list window that print them.

#include "ImpressaoFac.h"

#include <QString>

// The template of a kind of page, as the text of its .rpt file.
QString TextoModeloFac(TipoPaginaFac tipo);
// Every kind of page, with its template's file name.
struct ArquivoModeloFac {
    TipoPaginaFac tipo;
    QString arquivo;
};
const std::vector<ArquivoModeloFac> &ArquivosModelosFac();

// Makes the FAC's display rules known to the template engine.
void RegistraFormatadoresFac();

// Sets the destination of the three controls to the printer, once before a run's pages.
void PreparaControlesModeloFac();
// Prints one template page through its control: the selection and all eight slots emptied,
// then the file, the selection and the formulas set, then the print action.
void ImprimeModeloFac(const ChamadaModeloFac &chamada);
