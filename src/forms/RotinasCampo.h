#pragma once
// The routines the windows call when the user enters or leaves a box: date, period and
// identification boxes, postal-code length, whole-text selection, the key filters of the
// amount and number boxes, and the filling of a combo box from a query.

#include "Datas.h"
#include "Identificadores.h"

#include <QString>
#include <QVariantList>

class CaixaCombinacao;
class MaskEdBox;
class QWidget;

// Mask of the identification box while it is edited, and the empty texts of the boxes.
inline const QString MascaraCpfCnpj = QStringLiteral("##############");
inline const QString MsgCepIncompleto = QStringLiteral("Cep incompleto.");
inline const QString TituloErroCarregaCombo = QStringLiteral("Erro Carrega_ComboBox");
// The column a combo-filling query names for the text of its entries.
inline const QString ColunaDescricaoCombo = QStringLiteral("cmb_Descricao");

// Yes when the text is a date and, unless future dates are allowed, not after today; shows
// the refusal itself when answering no.
bool VerificaDataFutura(const QString &data, bool permiteFutura);
// Leaving a date box: normalises a partly typed date (1_/2_/2020 → 01/02/2020) or refuses it
// with a message, emptying the box and giving it the focus back.
void ValidaData(MaskEdBox *caixa, bool permiteFutura);
// Leaving an end-date box: refuses an end without a start, a date the flag does not allow,
// or an end before the start, emptying the box and giving it the focus back.
void ValidaPeriodo(MaskEdBox *fim, const QString &inicio, bool permiteFutura);

// The digits of the identification box, whether it shows the display form or is in editing.
QString DesformataCampoCpfCnpj(MaskEdBox *caixa);
// Entering the identification box: its digits from the first position under the edit mask.
void PreparaCampoCpfCnpj(MaskEdBox *caixa);
// Leaving the identification box: the display form of a valid number, or a refusal that
// empties the box and gives it the focus back; an empty box gets its mask back silently.
void ValidaCampoCpfCnpj(MaskEdBox *caixa, bool permiteCpe);
// Refuses a box whose text is neither empty nor of the length: message (no title), box
// emptied under the given mask, focus back on it.
void ValidaTamanhoCampo(MaskEdBox *caixa, int tamanho, const QString &mensagem, const QString &mascara);

// Selects the whole text of a box; anything without a text is left alone.
void SelecionaTexto(QWidget *caixa);
// Key filters of the amount boxes (digits, one comma, Backspace) and of the number boxes
// (digits, Backspace): the key code becomes 0 when the key is discarded.
void FiltraTeclaDecimal(int &KeyAscii, const QWidget *caixa);
void FiltraTeclaNumerica(int &KeyAscii, const QWidget *caixa);

// Appends to the combo one entry per row of the query (its column cmb_Descricao, trimmed),
// each with the 1-based position of its row as item data. The statement is a constant of
// the code; every value travels in `valores`. Errors are shown in a box of their own.
void Carrega_ComboBox(CaixaCombinacao *combo, const QString &sql, const QVariantList &valores = {});
