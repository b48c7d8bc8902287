#include "PaginaEditor.h"

#include "AjudantesEditor.h"
#include "CaixaCombinacao.h"
#include "CaixaTexto.h"
#include "MaskEdBox.h"
#include "RotinasCampo.h"

void PaginaEditor::GuardaMascaras()
{
    for (const MaskEdBox *caixa : findChildren<MaskEdBox *>())
        m_mascaras.insert(caixa->objectName(), caixa->Mask());
}

QString PaginaEditor::MascaraProjeto(const MaskEdBox *caixa)
{
    for (const QWidget *w = caixa->parentWidget(); w; w = w->parentWidget())
        if (const auto *pagina = dynamic_cast<const PaginaEditor *>(w))
            return pagina->m_mascaras.value(caixa->objectName());
    return QString();
}

void PaginaEditor::MostraMascarado(MaskEdBox *caixa, const QString &texto)
{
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
    auto uf = [](const CaixaCombinacao *combo) { return combo->ListIndex() < 0 ? QString() : combo->Text(); };
    return DadosLocal{caixas.bairro->text(), caixas.distrito->text(), caixas.municipio->text(),
                      uf(caixas.uf),         caixas.cep->text(),      caixas.email->text(),
                      caixas.ddd->text(),    caixas.fone->text(),     caixas.fax->text()};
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
