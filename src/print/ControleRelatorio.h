#pragma once
// The report template control of the windows that print in template mode: a report file,
// a selection formula, numbered formula slots and the print action. The settings stay as set
// from one print to the next until the program changes them.
//
//     ControleRelatorio GIAM;
//     GIAM.setReportFileName(CaminhoNoPrograma("Giam.rpt"));
//     GIAM.setDestination(1);
//     GIAM.setFormulas(0, "lblCredPeri= '1.234,50'");
//     GIAM.setAction(1);                   // prints now, on the printer object
//
// A template reads the data file at CaminhoBanco, read only. Errors: a missing template
// (NumeroErroRelatorio::ModeloAusente), a template not understood (ModeloInvalido), a
// selection outside the grammar or naming what the template does not read (SelecaoInvalida),
// a formula slot that is not name= 'value' (FormulaInvalida), the printer (20545).

#include "SelecaoRelatorio.h"

#include <QString>
#include <QStringList>

#include <functional>

struct AcaoRelatorio;

class ControleRelatorio {
public:
    QString ReportFileName() const { return m_arquivo; }
    void setReportFileName(const QString &caminho) { m_arquivo = caminho; }
    QString SelectionFormula() const { return m_selecao; }
    void setSelectionFormula(const QString &selecao) { m_selecao = selecao; }
    // 1: the printer. The only output there is; kept as set.
    int Destination() const { return m_destino; }
    void setDestination(int destino) { m_destino = destino; }
    // Numbered formula slots from 0; an empty slot holds no formula. A negative slot is Erro 5.
    QString Formulas(int slot) const;
    void setFormulas(int slot, const QString &texto);
    int CopiesToPrinter() const { return m_copias; }
    void setCopiesToPrinter(int copias) { m_copias = copias; }
    // 1 prints the report now (a document of its own on the printer object); other values do
    // nothing.
    void setAction(int acao);

    // Observes every print action, with the settings it had (the recorder installs one).
    using Observador = std::function<void(const AcaoRelatorio &)>;
    static Observador InstalaObservador(Observador observador);

private:
    QString m_arquivo;
    QString m_selecao;
    QStringList m_formulas;
    int m_destino = 0;
    int m_copias = 1;
};
