#pragma once
// The computed fields of a monthly declaration. Which field is computed from which, with
// which operation and in which order lies in the shipped rule tables (Campo, Totaliza,
// TotComp); this applies them in one pass over the declaration's lines.

#include <QString>

#include <optional>

class EscopoBanco;

// Which computed fields a pass applies: all of them, or only those of the apuração lines
// (T029 to T032), which page C recomputes on its own.
enum class RegrasTotalizacao { Todas, Apuracao };

// Cuts the positive line values of the declaration with more than two decimals to two
// (12.349 becomes 12.34; never rounded). Throws Erro.
void AjustaDecimaisDeclCamp(const QString &inscricao, const QString &referencia);

// Applies the rules to the declaration inside the caller's scope (and transaction): the two
// months' lines and the rules are read once, each computed field is written once, by key,
// when its operands are done; a field whose line the declaration lacks is skipped. The
// regime decides the previous-month operands of T029; when none is given it is read from
// the register. Throws Erro; codigoErro then holds the code TrataErro reports it with.
void AplicaRegrasTotalizacao(const EscopoBanco &banco, const QString &inscricao, const QString &referencia,
                             RegrasTotalizacao regras, const std::optional<QString> &regime, QString &codigoErro);

// The whole-declaration totalling: the cut, every rule, and the generated mark cleared, as
// one transaction (a savepoint inside a caller's). A failure rolls it all back and is shown
// through TrataErro; the answer says whether it succeeded. The pointer is the hourglass
// while it runs and the default one afterwards.
bool TotalizaDeclaracao(const QString &inscricao, const QString &referencia);

// Payment regimes whose taxpayers fill neither base nor credit of entries, nor exempt exits,
// and carry no credit balance from the month before.
bool RegimeSemCredito(const QString &regime);

// The reference (AAAAMM) of the month before: January goes to December of the year before.
QString MesAnterior(const QString &referencia);
