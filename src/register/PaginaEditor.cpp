/*
 * Holds what every editor tab shares: the masks the form designed for each MaskEdBox, the code
 * strings behind each code combo, showing and reading a local part, and the focus-loss handlers
 * that compare a box with the saved FAC. The static helpers find their tab by walking up from a
 * control to the first PaginaEditor ancestor. They look up the stored mask or codes by the
 * control's object name, and a control outside any tab gets an empty mask or code. MostraMascarado
 * restores masks from the map that GuardaMascaras fills, so that map must be filled first.
 */
#include "PaginaEditor.h"
#include "Foco.h"

#include "AjudantesEditor.h"
#include "CaixaCombinacao.h"
#include "CaixaTexto.h"
#include "MaskEdBox.h"
#include "MsgBox.h"
#include "RotinasCampo.h"

namespace {
constexpr int TamanhoCep = 8;
const QString MascaraCep = QStringLiteral("#####-###");
const QString MascaraCpf = QStringLiteral("###########");
}

void PaginaEditor::GuardaMascaras()
{
    // Each mask box's mask is kept under its object name, so a box can be unmasked while loading
    // and given the same mask back. A later box with the same name replaces the earlier one.
    for (const MaskEdBox *caixa : findChildren<MaskEdBox *>())
        m_mascaras.insert(caixa->objectName(), caixa->Mask());
}

PaginaEditor *PaginaEditor::PaginaDe(const QWidget *controle)
{
    // The walk starts at the parent, so a tab passed in as the control does not find itself. The
    // result is null when no ancestor is a tab.
    for (QWidget *w = controle->parentWidget(); w; w = w->parentWidget())
        if (auto *pagina = dynamic_cast<PaginaEditor *>(w))
            return pagina;
    return nullptr;
}

QString PaginaEditor::MascaraProjeto(const MaskEdBox *caixa)
{
    const PaginaEditor *pagina = PaginaDe(caixa);
    return pagina ? pagina->m_mascaras.value(caixa->objectName()) : QString();
}

void PaginaEditor::CarregaCodigos(CaixaCombinacao *combo, const QString &sql, int largura)
{
    QString codigos;
    // The combo is filled from the query, and the codes come back in one string that is later read
    // in fixed-width slices of largura. They are kept only when the combo sits inside a tab.
    CarregaComboCodigo(combo, sql, QString(), codigos);
    if (PaginaEditor *pagina = PaginaDe(combo))
        pagina->m_codigos.insert(combo->objectName(), Codigos{codigos, largura});
}

void PaginaEditor::SelecionaCodigo(CaixaCombinacao *combo, const QString &codigo)
{
    const PaginaEditor *pagina = PaginaDe(combo);
    const Codigos c = pagina ? pagina->m_codigos.value(combo->objectName()) : Codigos{};
    int achado = -1;
    // Scans the slices in order. With largura 2 and "0102", code "02" gives index 1. No match, an
    // empty code or an unknown combo gives -1; with duplicate codes the last one wins.
    if (!codigo.isEmpty())
        for (int i = 0; qsizetype(i) * c.largura < c.codigos.size(); ++i)
            if (c.codigos.mid(qsizetype(i) * c.largura, c.largura) == codigo)
                achado = i;
    combo->setListIndex(achado);
}

QString PaginaEditor::CodigoDoCombo(const CaixaCombinacao *combo)
{
    const int i = combo->ListIndex();
    const PaginaEditor *pagina = PaginaDe(combo);
    // The inverse of SelecionaCodigo: returns the slice at the selected index, or empty when
    // nothing is selected or the combo has no tab.
    if (i < 0 || !pagina)
        return QString();
    const Codigos c = pagina->m_codigos.value(combo->objectName());
    return c.codigos.mid(qsizetype(i) * c.largura, c.largura);
}

void PaginaEditor::MostraMascarado(MaskEdBox *caixa, const QString &texto)
{
    // The mask is dropped first so the text goes in as given, then the designed mask comes back; a
    // box with no stored mask ends up unmasked.
    caixa->setMask(QString());
    caixa->setText(texto);
    caixa->setMask(MascaraProjeto(caixa));
}

void PaginaEditor::MostraLocal(const CaixasLocal &caixas, const DadosLocal &d)
{
    caixas.bairro->setText(d.bairro);
    caixas.distrito->setText(d.distrito);
    caixas.municipio->setText(d.municipio);
    SelecionaItem(caixas.uf, d.uf, 0);
    MostraMascarado(caixas.cep, d.cep);
    caixas.email->setText(d.email);
    MostraMascarado(caixas.ddd, d.ddd);
    MostraMascarado(caixas.fone, d.fone);
    MostraMascarado(caixas.fax, d.fax);
}

DadosLocal PaginaEditor::LocalMostrado(const CaixasLocal &caixas)
{
    return DadosLocal{caixas.bairro->text(),   caixas.distrito->text(), caixas.municipio->text(),
                      TextoDoCombo(caixas.uf), caixas.cep->text(),      caixas.email->text(),
                      caixas.ddd->text(),      caixas.fone->text(),     caixas.fax->text()};
}

QString PaginaEditor::TextoDoCombo(const CaixaCombinacao *combo)
{
    // The combo's text is used only when an item is selected, so typed text that matches no item
    // reads as empty.
    return combo->ListIndex() < 0 ? QString() : combo->Text();
}

void PaginaEditor::ComparaAoSair(AbaEditor aba, CaixaTexto *caixa, std::function<QString()> salvo)
{
    connect(caixa, &EntradaTexto::LostFocus, this, [this, aba, caixa, salvo = std::move(salvo)] {
        // The box is left trimmed as well, so blanks at either end never count as a change.
        caixa->setText(caixa->text().trimmed());
        m_janela->Compara(aba, caixa->text(), salvo());
    });
}

void PaginaEditor::ComparaAoSair(AbaEditor aba, MaskEdBox *caixa, std::function<QString()> salvo)
{
    // Mask boxes are compared untrimmed.
    connect(caixa, &EntradaTexto::LostFocus, this,
            [this, aba, caixa, salvo = std::move(salvo)] { m_janela->Compara(aba, caixa->text(), salvo()); });
}

void PaginaEditor::ComparaAoSair(AbaEditor aba, CaixaCombinacao *combo, std::function<QString()> mostrado,
                                 std::function<QString()> salvo)
{
    connect(combo, &CaixaCombinacao::LostFocus, this,
            [this, aba, mostrado = std::move(mostrado), salvo = std::move(salvo)] {
                // Both sides are read only when focus leaves.
                m_janela->Compara(aba, mostrado(), salvo());
            });
}

void PaginaEditor::ComparaLocalAoSair(AbaEditor aba, const CaixasLocal &caixas,
                                      std::function<const DadosLocal &()> salvo, bool nomes)
{
    // With nomes false, only the CEP, e-mail, DDD, phone and fax boxes are compared. Each box is
    // paired with its DadosLocal member, and the member is read from salvo() when focus leaves.
    if (nomes) {
        for (const auto &[caixa, membro] :
             {std::pair{caixas.bairro, &DadosLocal::bairro}, std::pair{caixas.distrito, &DadosLocal::distrito},
              std::pair{caixas.municipio, &DadosLocal::municipio}})
            ComparaAoSair(aba, caixa, [salvo, membro = membro] { return salvo().*membro; });
        ComparaAoSair(
            aba, caixas.uf, [uf = caixas.uf] { return TextoDoCombo(uf); }, [salvo] { return salvo().uf; });
    }
    connect(caixas.cep, &EntradaTexto::LostFocus, this, [this, aba, cep = caixas.cep, salvo] {
        // The CEP is checked against eight digits and the #####-### mask before it is compared.
        ValidaTamanhoCampo(cep, TamanhoCep, MsgCepIncompleto, MascaraCep);
        m_janela->Compara(aba, cep->text(), salvo().cep);
    });
    ComparaAoSair(aba, caixas.email, [salvo] { return salvo().email; });
    for (const auto &[caixa, membro] :
         {std::pair{caixas.ddd, &DadosLocal::ddd}, std::pair{caixas.fone, &DadosLocal::fone},
          std::pair{caixas.fax, &DadosLocal::fax}})
        ComparaAoSair(aba, caixa, [salvo, membro = membro] { return salvo().*membro; });
}

// Entering a key box: the bare digits under the edit mask, also for an empty box, so that only
// digits can be typed.
void PaginaEditor::EntraCampoIdentificacao(MaskEdBox *caixa) { PreparaCampoCpfCnpj(caixa); }

// Leaving a key box: a valid key in its display form, a refused one emptied; a box left without
// digits is empty and unmasked, as the load shows it, so leaving it changes nothing.
void PaginaEditor::SaiCampoIdentificacao(MaskEdBox *caixa, bool permiteCpe)
{
    if (DesformataCampoCpfCnpj(caixa).isEmpty()) {
        caixa->setMask(QString());
        caixa->clear();
        return;
    }
    ValidaCampoCpfCnpj(caixa, permiteCpe);
}

void PaginaEditor::MostraCpf(MaskEdBox *caixa, const QString &cpf)
{
    caixa->setMask(QString());
    // An empty CPF leaves the box cleared under the CPF mask, ready for typing; a non-empty one is
    // shown unmasked in PadraoPessoa's form.
    if (cpf.isEmpty()) {
        caixa->clear();
        caixa->setMask(MascaraCpf);
    } else {
        caixa->setText(PadraoPessoa(cpf));
    }
}

void PaginaEditor::EntraCampoCpf(MaskEdBox *caixa)
{
    // The shown form is swapped for its bare digits under the eleven-digit mask.
    const QString digitos = DesformataCampoCpfCnpj(caixa);
    caixa->setMask(QString());
    caixa->setText(digitos);
    caixa->setMask(MascaraCpf);
}

bool PaginaEditor::ConfereDecimal(QLineEdit *caixa, int digitos, const QString &mensagem)
{
    // A value that ValorDecimalArmazenado refuses brings up a warning and puts focus back in the
    // box; the false return tells the caller.
    if (ValorDecimalArmazenado(caixa->text(), digitos))
        return true;
    MsgBox(mensagem, vbOKOnly, TituloAviso);
    EntraNoCampo(caixa);
    return false;
}
