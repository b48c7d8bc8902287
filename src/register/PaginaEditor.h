#pragma once
// What every tab of the taxpayer editor has: the masks its form gives its masked boxes, put back
// whenever a box is shown, and the local part of an address shown from and read into its value.

#include "AbaEditor.h"
#include "ValorFac.h"

#include <QHash>
#include <QWidget>

#include <functional>

class CaixaCombinacao;
class CaixaTexto;
class EscopoBanco;
class MaskEdBox;
class QLineEdit;
class PaginaQualificacao;
struct ItemEscolhido;

// The boxes of a tab's local part.
struct CaixasLocal {
    CaixaTexto *bairro;
    CaixaTexto *distrito;
    CaixaTexto *municipio;
    CaixaCombinacao *uf;
    MaskEdBox *cep;
    CaixaTexto *email;
    MaskEdBox *ddd;
    MaskEdBox *fone;
    MaskEdBox *fax;
};

// What a tab's own handlers ask of the window that holds the tabs.
class JanelaDasAbas {
public:
    // The FAC as each tab last saved it: what a tab's fields are compared with.
    virtual const ValorFac &FacSalva() const = 0;
    // The FAC held (empty for a new one).
    virtual ChaveFac ChaveEmEdicao() const = 0;
    // Marks the tab as holding unsaved data, when what is shown differs from what was saved.
    virtual void Compara(AbaEditor aba, const QString &mostrado, const QString &salvo) = 0;
    virtual void MarcaAbaAlterada(AbaEditor aba) = 0;
    virtual void MarcaAbaSalva(AbaEditor aba) = 0;
    virtual bool AbaSalva(AbaEditor aba) const = 0;
    // The digits the key box shows now, saved or not.
    virtual QString ChaveMostrada() const = 0;
    // The activity picker, through the window's public code and name (both empty for no pick).
    virtual ItemEscolhido PedeAtividade() = 0;
    // The qualification tab as it shows now: the partners' rules read its combos, saved or not.
    virtual const PaginaQualificacao &QualificacaoAtual() const = 0;
    // The legal nature shown changed: the partners' restriction and percentage follow it.
    virtual void NaturezaJuridicaMudou(const QString &natureza) = 0;
    // One partner and one proxy at most, by the legal nature; whether the partners were listed.
    virtual bool RestricaoSocio() const = 0;
    virtual bool SociosCarregados() const = 0;
    // Marks the FAC as neither consistent nor generated: in the data file, inside the caller's
    // transaction, and then in the list window.
    virtual void InvalidaNoBanco(const EscopoBanco &banco, const ChaveFac &chave) const = 0;
    virtual void InvalidaNaLista() = 0;

protected:
    ~JanelaDasAbas() = default;
};

class PaginaEditor : public QWidget {
public:
    using QWidget::QWidget;

    // The mask the form of the box's tab gives it; empty for none.
    static QString MascaraProjeto(const MaskEdBox *caixa);
    // Shows a text in a masked box under the mask the form gives it.
    static void MostraMascarado(MaskEdBox *caixa, const QString &texto);
    static void MostraLocal(const CaixasLocal &caixas, const DadosLocal &d);
    static DadosLocal LocalMostrado(const CaixasLocal &caixas);
    // Fills a lookup combo from its query (code, item), none selected, and keeps its codes, each
    // of that fixed width.
    static void CarregaCodigos(CaixaCombinacao *combo, const QString &sql, int largura);
    // Selects the lookup combo's item of that code (the last when several have it; none for none).
    static void SelecionaCodigo(CaixaCombinacao *combo, const QString &codigo);
    // The code of the lookup combo's item selected; empty for none.
    static QString CodigoDoCombo(const CaixaCombinacao *combo);
    // The text of the item selected; empty for none.
    static QString TextoDoCombo(const CaixaCombinacao *combo);
    // Entering and leaving a key box (accountant, partner, owner).
    static void EntraCampoIdentificacao(MaskEdBox *caixa);
    static void SaiCampoIdentificacao(MaskEdBox *caixa, bool permiteCpe);
    // A person's CPF box (the rural property's owner, the responsible person): shown punctuated,
    // or empty under the digit mask so that no punctuation stands in for a CPF; entered as its
    // bare digits under that mask.
    static void MostraCpf(MaskEdBox *caixa, const QString &cpf);
    static void EntraCampoCpf(MaskEdBox *caixa);
    // An amount box whose text can be stored with that many integer digits (one left as typed
    // after a refusal cannot); otherwise says so and takes the focus there.
    static bool ConfereDecimal(QLineEdit *caixa, int digitos, const QString &mensagem);

protected:
    // Keeps the masks as the form has just set them.
    void GuardaMascaras();
    // Leaving the box marks the tab when what it shows differs from its last saved value: a
    // text box trimmed first, a masked box as typed, a combo by what it shows.
    void ComparaAoSair(AbaEditor aba, CaixaTexto *caixa, std::function<QString()> salvo);
    void ComparaAoSair(AbaEditor aba, MaskEdBox *caixa, std::function<QString()> salvo);
    void ComparaAoSair(AbaEditor aba, CaixaCombinacao *combo, std::function<QString()> mostrado,
                       std::function<QString()> salvo);
    // The same for the boxes of a local part, the CEP refused unless whole; with its names
    // (bairro, district, municipality) and UF too, unless the tab has rules of its own for them.
    void ComparaLocalAoSair(AbaEditor aba, const CaixasLocal &caixas, std::function<const DadosLocal &()> salvo,
                            bool nomes);

    // The window that holds the tabs, once the tab's handlers are connected.
    JanelaDasAbas *m_janela = nullptr;

private:
    struct Codigos {
        QString codigos;
        int largura = 1;
    };
    static PaginaEditor *PaginaDe(const QWidget *controle);

    QHash<QString, QString> m_mascaras;
    QHash<QString, Codigos> m_codigos;
};

// A tab laid out by its own form: the form's controls, set up with the masks they were given.
template <class Forma> class PaginaComForma : public PaginaEditor {
public:
    explicit PaginaComForma(QWidget *parent = nullptr) : PaginaEditor(parent)
    {
        ui.setupUi(this);
        GuardaMascaras();
    }
    Forma ui;
};
