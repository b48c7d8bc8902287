#pragma once
// Where the values of the GIAM page go, in either print mode: captions of the page's labels
// (report forms) or numbered formulas of the page's template, each named like its label.

#include <QString>

#include <array>

class ModeloPagina;
class ControleRelatorio;

class DestinoGiam {
public:
    virtual ~DestinoGiam() = default;
    // Report forms address some labels by control-array index; templates never do.
    virtual bool formulas() const = 0;
    virtual void define(const QString &nome, int indice, const QString &texto) = 0;
};

// Captions of the page model's labels.
class RotulosGiam : public DestinoGiam {
public:
    explicit RotulosGiam(ModeloPagina &pagina) : m_pagina(pagina) {}
    bool formulas() const override { return false; }
    void define(const QString &nome, int indice, const QString &texto) override;

private:
    ModeloPagina &m_pagina;
};

// Formulas "name= 'value'" in the template control's slots, from the counter on.
class FormulasGiam : public DestinoGiam {
public:
    FormulasGiam(ControleRelatorio &controle, int &contador) : m_controle(controle), m_contador(contador) {}
    bool formulas() const override { return true; }
    void define(const QString &nome, int indice, const QString &texto) override;
    // A formula text set as it is (the names quoted by their own rule).
    void defineTexto(const QString &formula);

private:
    ControleRelatorio &m_controle;
    int &m_contador;
};

inline const QString MsgGiamIncompleta =
    QStringLiteral("GIAM incompleta.\nFavor comunicar o responsável pelo sistema.");

// A stored number as the page shows money: 1.234,50; 0,00 for zero.
QString TextoValorGiam(double valor);

// Values of an apuração line (T029 to T032); any other code sets nothing.
void PreencheApuracao(DestinoGiam &destino, const QString &codigo, const std::array<double, 5> &valores);
// Values of a quadro D line. False for an unknown code, which sets nothing: the window says
// MsgGiamIncompleta.
bool PreencheOutrosRecolhimentos(DestinoGiam &destino, const QString &codigo, const std::array<double, 4> &valores);
