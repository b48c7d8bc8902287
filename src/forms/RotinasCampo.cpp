/*
 * Routines the windows call when a box is entered or left: dates, an end date, the identification
 * number, fixed-length boxes, text selection, key filters and combo filling. Date and
 * identification checks get their verdict from the Recusa functions through MostraRecusa, which
 * answers true when the value is accepted. On a refusal the box is emptied and EntraNoCampo gives
 * it the focus back with its text selected. The identification box has two forms: its digits under
 * MascaraCpfCnpj with the "_" prompt while it is edited, and the formatted number with no mask
 * once it is left.
 */
#include "RotinasCampo.h"
#include "Foco.h"

#include "Banco.h"
#include "CaixaCombinacao.h"
#include "Datas.h"
#include "Erro.h"
#include "Identificadores.h"
#include "MaskEdBox.h"
#include "MsgBox.h"
#include "Ponteiro.h"
#include "Texto.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
// "_" is the prompt while the box is edited. The blank prompt is set only while text is read, so
// unfilled positions become blanks that AparaBrancos trims.
const QString PromptPadrao = QStringLiteral("_");
const QString PromptBranco = QStringLiteral(" ");
// Free positions after the digits put back into the edit mask.
constexpr int PromptsAposCpe = TamanhoCNPJ - TamanhoCPE;
constexpr int PromptsAposCpf = TamanhoCNPJ - TamanhoCPF;

void recusa(MaskEdBox *caixa, const QString &vazio)
{
    caixa->setText(vazio);
    EntraNoCampo(caixa);
}

// A widget of any other kind gives an empty text, so the decimal filter sees no text.
QString textoDe(const QWidget *caixa)
{
    if (auto *m = qobject_cast<const MaskEdBox *>(caixa))
        return m->text();
    if (auto *l = qobject_cast<const QLineEdit *>(caixa))
        return l->text();
    if (auto *c = qobject_cast<const QComboBox *>(caixa))
        return c->currentText();
    return QString();
}
}

bool VerificaDataFutura(const QString &data, bool permiteFutura)
{
    return MostraRecusa(RecusaDataFutura(data, permiteFutura));
}

void ValidaData(MaskEdBox *caixa, bool permiteFutura)
{
    QString data = caixa->text();
    // The check works on this copy, and whatever it leaves there is written back into the box.
    if (MostraRecusa(RecusaDataDigitada(data, permiteFutura)))
        caixa->setText(data);
    else
        recusa(caixa, DataVazia);
}

void ValidaPeriodo(MaskEdBox *fim, const QString &inicio, bool permiteFutura)
{
    if (!MostraRecusa(RecusaPeriodo(fim->text(), inicio, permiteFutura)))
        recusa(fim, DataVazia);
}

QString DesformataCampoCpfCnpj(MaskEdBox *caixa)
{
    caixa->setPromptChar(PromptBranco);
    const QString texto = AparaBrancos(caixa->text());
    // An empty box gives an empty string without calling DesformataCpfCnpj.
    const QString digitos = texto.isEmpty() ? QString() : DesformataCpfCnpj(texto);
    caixa->setPromptChar(PromptPadrao);
    return digitos;
}

void PreparaCampoCpfCnpj(MaskEdBox *caixa)
{
    // The mask comes off first so the digits can be read and set from the first position.
    caixa->setMask(QString());
    const QString digitos = DesformataCampoCpfCnpj(caixa);
    // Prompts are added so the text fills TamanhoCNPJ positions, for a CPE or a CPF alike.
    if (digitos.size() == TamanhoCPE)
        caixa->setText(digitos + PromptPadrao.repeated(PromptsAposCpe));
    else if (digitos.size() == TamanhoCPF)
        caixa->setText(digitos + PromptPadrao.repeated(PromptsAposCpf));
    else
        caixa->setText(digitos);
    caixa->setMask(MascaraCpfCnpj);
    EntraNoCampo(caixa);
}

void ValidaCampoCpfCnpj(MaskEdBox *caixa, bool permiteCpe)
{
    // The blank prompt goes first so that removing the mask leaves blanks, not prompts,
    // after the typed digits.
    caixa->setPromptChar(PromptBranco);
    caixa->setMask(QString());
    QString numero = AparaBrancos(caixa->text());
    caixa->setText(numero);
    // An empty box is no refusal: it gets its prompt and mask back with no message.
    if (numero.isEmpty()) {
        caixa->setPromptChar(PromptPadrao);
        caixa->setMask(MascaraCpfCnpj);
        return;
    }
    if (MostraRecusa(RecusaCpfCnpj(numero, permiteCpe))) {
        // The formatted number stays with the mask still off.
        caixa->setText(FormataCpfCnpj(numero));
        return;
    }
    // The box is emptied before the mask returns, so it reopens blank.
    caixa->setText(QString());
    EntraNoCampo(caixa);
    caixa->setPromptChar(PromptPadrao);
    caixa->setMask(MascaraCpfCnpj);
}

void ValidaTamanhoCampo(MaskEdBox *caixa, int tamanho, const QString &mensagem, const QString &mascara)
{
    const QString texto = caixa->text();
    // With tamanho 8, an empty text or an 8-character text passes, and a 5-character one is
    // refused.
    if (texto.isEmpty() || texto.size() == tamanho)
        return;
    MsgBox(mensagem, vbOKOnly);
    caixa->setMask(QString());
    caixa->setText(QString());
    caixa->setMask(mascara);
    EntraNoCampo(caixa);
}

void SelecionaTexto(QWidget *caixa)
{
    QLineEdit *linha = qobject_cast<QLineEdit *>(caixa);
    // For a combo, its line edit is selected; a combo that is not editable has none, so nothing is
    // selected.
    if (auto *combo = qobject_cast<QComboBox *>(caixa))
        linha = combo->lineEdit();
    if (linha)
        linha->setSelection(0, linha->text().size());
}

void FiltraTeclaDecimal(int &KeyAscii, const QWidget *caixa)
{
    KeyAscii = FiltraTeclaDecimalTexto(KeyAscii, textoDe(caixa));
}

void FiltraTeclaNumerica(int &KeyAscii, const QWidget *) { KeyAscii = FiltraTeclaNumericaTexto(KeyAscii); }

void Carrega_ComboBox(CaixaCombinacao *combo, const QString &sql, const QVariantList &valores)
{
    try {
        const PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Seta);
        Registros rs;
        {
            // The database scope ends here, before the rows are read from rs.
            EscopoBanco banco;
            rs = banco.consulta(sql, valores);
        }
        // Item data counts from 1 and goes to the entry just appended: the third row gets 3.
        for (int item = 1; !rs.eof(); rs.proximo(), ++item) {
            combo->AddItem(AparaBrancos(rs.texto(ColunaDescricaoCombo)));
            combo->setItemData(combo->ListCount() - 1, item);
        }
    } catch (const std::exception &e) {
        // The error becomes the pending one, and its number and description are shown on separate
        // lines. Entries already added stay in the combo.
        ErroPendente::define(e);
        const ErroInfo &erro = ErroPendente::atual();
        MsgBox(QString::number(erro.numero) + QLatin1Char('\r') + erro.descricao, vbOKOnly | vbInformation,
               TituloErroCarregaCombo);
    }
}
