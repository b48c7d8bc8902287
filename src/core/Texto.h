#pragma once
// Small text routines shared by every window and file writer: replacing, padding, money
// texts and the fixed-width amount fields of the files. None depends on the machine's locale.

#include <QString>

#include <optional>

// Key code of Backspace, which every key filter lets through.
constexpr int TeclaBackspace = 8;

// The text without the blanks (spaces) at either end; other white space is kept.
QString AparaBrancos(const QString &texto);

// Every occurrence of busca replaced by troca, each search starting again at the beginning.
QString SubstituiTexto(QString texto, const QString &busca, const QString &troca);

// The text followed by blanks up to the width; a longer text is never cut.
QString CompletaEspacosDireita(const QString &texto, int largura);

// The text trimmed of blanks, preceded by "0" up to the width; throws Erro 5 when longer.
QString CompletaZerosEsquerda(const QString &texto, int largura);

// The text without its leading "0"s, "0" when nothing else remains, empty when empty.
QString RetiraZerosEsquerda(const QString &texto);

// The money text (1.234,56) of an amount text; the points are removed in the caller's variable.
QString FormataValor(QString &valor);

// Whether the leading zeros of a stored amount show: the register and the FAC show the digits
// as stored, grouped by FormataValor ("0000" gives "00,00"); the declaration reads them as
// a number of centavos ("0000" gives "0,00").
enum class ZerosValor { Mantidos, Retirados };

// A stored amount (digit text, two implied decimals) as money text (1.234,56); blank gives
// the empty text. One or two digits are centavos ("5" gives "0,05").
QString ValorArmazenadoParaTexto(const QString &armazenado, ZerosValor zeros = ZerosValor::Mantidos);

// The amount in hundredths, cut (never rounded) after the second decimal, zero-padded to the
// width; throws Erro 5 when it does not fit.
QString FormataValorArquivo(double valor, int largura);
// The same field appended to the text (left as it was when it throws).
void AcrescentaValorArquivo(QString &texto, double valor, int largura);

// The amount as text with at most 15 significant digits, decimal comma, never an exponent.
QString NumeroParaTexto(double valor);
// A typed number: points group thousands, the comma separates the decimals. None when the
// text is no finite number.
std::optional<double> TextoParaNumero(const QString &texto);

// Does nothing; key handlers call it for Backspace.
template <class A, class B> void NaoFazNada(A &, B &) {}

// Decision of the amount boxes' key filter: the key code, or 0 when the key is discarded.
int FiltraTeclaDecimalTexto(int tecla, const QString &textoAtual);

// Decision of the number boxes' key filter: the key code, or 0 when the key is discarded.
int FiltraTeclaNumericaTexto(int tecla);

// A text of several lines made one: each run of line breaks one blank, none at its ends and none
// beside a blank already there, as a line copied with its line break comes. The one rule for what
// is typed or pasted into a box and for a stored text a file line must carry.
QString LinhasEmUma(const QString &texto);
// A text put into a one-line box: its line breaks as LinhasEmUma, and each tab one blank.
QString EmUmaLinha(const QString &texto);
