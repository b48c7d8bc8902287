#pragma once
// What the taxpayer editor asks of the taxpayer list window: the row it edits, the status of
// that row, the row's text and the selected FAC. The list window answers it; the editor reaches
// the list only through it, so neither window's files need the other's.

#include <QString>

class ListaDoEditor {
public:
    // The list window open, or null when it is not.
    static ListaDoEditor *Aberta();

    // Row of the FAC open in the editor, -1 when none.
    virtual int LinhaEmEdicao() const = 0;
    virtual void DefineLinhaEmEdicao(int indice) = 0;
    // Reloads rows, status string and count; selects the FAC doc/seq when doc is not empty.
    virtual void lstContribRefresh(const QString &doc, const QString &seq) = 0;
    // Writes a row's slot: column 0 Flg_valid, 1 Flg_gera, 2 the sequence.
    virtual void InMatContrib(int indice, int coluna, const QString &valor) = 0;
    // Rewrites the text of a row; a row that does not exist is left alone.
    virtual void DefineTextoLinha(int indice, const QString &texto) = 0;
    enum class Lampada { Consistido, DisqueteGerado };
    // Shows a bulb lit (bulbon.bmp) or out (bulboff.bmp); throws Erro when the picture is missing.
    virtual void AcendeLampada(Lampada lampada, bool acesa) = 0;
    // The selected row's index (-1 none), key digits and sequence.
    virtual int IndiceSelecionado() const = 0;
    virtual QString CpfCgcSelecionado() const = 0;
    virtual QString SequencialSelecionado() const = 0;
    // Whether the selected FAC is still in the file; when it is not, FacSelecionadaSumiu.
    virtual bool FacSelecionadaPresente() = 0;
    // The selected FAC was found gone from the file: the user is told and the list reads it again.
    virtual void FacSelecionadaSumiu() = 0;

protected:
    ~ListaDoEditor() = default;
};
