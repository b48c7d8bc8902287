#pragma once
// What the taxpayer editor shows of stored values, without its window: amounts, dates and
// keys in their display forms, and the combos filled from the lookup tables.

#include <QColor>
#include <QString>

#include <initializer_list>
#include <optional>

class CaixaCombinacao;
class CaixaLista;
class MaskEdBox;
class QLineEdit;

// An amount stored as digits with two implied decimals, as the box shows it (1.234,56); empty
// for empty. A value shorter than three digits is read with leading zeros ("5" is 0,05).
QString TextoValorArmazenado(const QString &armazenado);
// A text laid into a pattern of "&" placeholders filled from the right; the other characters
// of the pattern stand as they are. Empty for an empty text.
QString FormataPadrao(const QString &padrao, const QString &texto);
// The editor's key pattern: a CPF (11 characters, trimmed) as 123.456.789-01, anything else in
// the CNPJ layout.
QString PadraoChave(const QString &chave);
// The person pattern of a CPF: 123.456.789-01.
QString PadraoPessoa(const QString &cpf);

// Shows a stored amount in a box; returns the box's text, which is its stored copy.
QString FormataCampoValor(QLineEdit *caixa, const QString &armazenado);
// Shows a stored date under the date mask; returns the box's text ("__/__/____" when empty).
QString FormataCampoData(MaskEdBox *caixa, const QString &armazenado);

// Fills the combo from a lookup query (first column the code, second the item) and selects the
// item whose code is the one given; the codes, in list order, are joined into codigos. Answers
// the selected index, -1 when none (also after a failure, which is reported as "9999").
int CarregaComboCodigo(CaixaCombinacao *combo, const QString &sql, const QString &codigo, QString &codigos);
// "SG - name" items of the street types; the item of the abbreviation is selected.
int CarregaTipoLogradouro(CaixaCombinacao *combo, const QString &sigla);
// The UF codes in order; the item of the code is selected.
int CarregaUf(CaixaCombinacao *combo, const QString &uf);
// The UF codes in order in every combo given, read once; none selected.
void CarregaUfs(std::initializer_list<CaixaCombinacao *> combos);
// "code  name" for each 7-character code; an unknown code is listed with an empty name and
// reported once (as "9999" would be), never dropped. The lines, or added to the list.
QStringList ItensAtividadesSecundarias(const QString &codigos);
void CarregaAtividadesSecundarias(CaixaLista *lista, const QString &codigos);

// Selects the combo's item whose first characters (or, for width 0, whole text) are the code;
// the last when several are, none for an empty code.
void SelecionaItem(CaixaCombinacao *combo, const QString &codigo, int largura);

// Background of a box the key or the form rules out (as that of the activity name).
inline const QColor FundoDesabilitado(224, 224, 224);

// The length of the integer part of a typed amount: before its first comma, or the whole text.
int DigitosInteiros(const QString &texto);
// The amount of a decimal box as it is stored: digits with two implied decimals ("7,50" and
// "7,5" give "750", "1.234,56" gives "123456", empty gives empty). None when the text is not an
// amount of at most that many integer digits and two decimals.
std::optional<QString> ValorDecimalArmazenado(const QString &texto, int digitos);
// The refusal of an amount with more integer digits than its box takes.
inline const QString MsgValorMuitoGrande = QStringLiteral("Valor muito grande.");
// Entering a decimal box: its thousands points go, so that the digits can be edited.
void PreparaCampoDecimal(QLineEdit *campo);
// Leaving a decimal box: an amount of more integer digits than given is refused ("Valor muito
// grande.", the text kept and the focus back); otherwise it is shown as money text.
void ValidaCampoDecimal(QLineEdit *campo, int digitos);

// The refusal of a state registration (14 digits) whose check digit fails; registrations whose
// characters 6 to 8 hold an old municipality number (100 or more) get the explanation of the
// old format.
QString MensagemInscricaoIncorreta(const QString &inscricao);

// The one-line correspondence address made of street type, street, number and complement
// (each already trimmed); the separators shrink so that the line keeps within 100 characters.
QString LinhaCorrespondencia(const QString &tipo, const QString &logradouro, const QString &numero,
                             const QString &complemento);
