#pragma once
// The questions the register, the FAC check and the FAC import put to the data file: forbidden
// pairs of codes, identification kinds a legal nature refuses, "S" indicators of the lookup
// tables, the next FAC sequence, how many FACs a person may hold, whether the responsible
// person is the accountant or a partner, and the readable list of secondary activities.
// Table and column names are checked against fixed lists; every value is bound.

#include "Recusa.h"

#include <QString>

#include <vector>

// Refusal of a 100th FAC of one person: the sequence has two digits.
inline const QString MensagemLimiteFacs = QStringLiteral("Limite de FACs atingido para este CPF.");
// Highest sequence a FAC can get.
constexpr int SequencialMaximo = 99;

// A rule's answer: yes or no, and with a no the refusal for the window to show (none when the
// rule refuses silently or has reported a failure).
struct RespostaRegra {
    bool sim = false;
    Veredito recusa;
};

// Yes when the pair is not listed in the forbidden-pair table; an unknown table or column, or
// any failure, is reported as "9999" and answers no.
bool Compativel(const QString &tabela, const QString &coluna1, const QString &coluna2, const QString &valor1,
                const QString &valor2);

// A pick in one of two related combos: no when the changed combo has no selection; yes when the
// other has none or the pair is allowed; otherwise no, refused with the message ("Aviso").
RespostaRegra CombinacaoPermitida(int indiceAlterado, int indiceOutro, const QString &valor1, const QString &valor2,
                                  const QString &tabela, const QString &coluna1, const QString &coluna2,
                                  const QString &mensagem);

// Whether the legal nature admits this kind of identification (11 characters a CPF, else a CNPJ);
// a no is refused with the message ("Aviso") when it is not empty. Failures: "9999", answers no.
RespostaRegra ValidaNaturezaJuridica(const QString &natureza, const QString &identificacao, const QString &mensagem);

// Whether an indicator's value is "S", in either case, as the original compared it upper-cased.
bool IndicadorSim(const QString &valor);

// Whether the indicator column of the row with this key holds "S" (either case). The table, the
// indicator and the key column must be one of the lookup indicators. Failures: "9999", answers no.
bool LeIndicadorSimNao(const QString &tabela, const QString &coluna, const QString &colunaChave,
                       const QString &valorChave);

// Sequence of a new FAC of this person: "01", or the highest stored plus one (gaps are not
// filled). Past 99 none, refused with MensagemLimiteFacs ("Atenção"); a failure is reported as
// "9999" and gives none.
struct SequencialNovo {
    QString sequencial; // empty: none
    Veredito recusa;
};
SequencialNovo ProximoSequencial(const QString &identificacao);

// Whether the legal nature limits the number of FACs of one person; throws Erro.
bool RestringeQuantidadeFac(const QString &natureza);

// Whether the person may hold another FAC under this legal nature; throws Erro.
bool PermiteNovaFac(const QString &identificacao, const QString &natureza);

// What the partner-percentage box becomes after a change of cargo or legal nature.
enum class AjustePercentual {
    Nenhum,    // leave it as it is
    Restringe, // show "000,00" and disable it: the cargo admits no participation
    Libera,    // enable it, keeping its text
};
// The percentage rule for a cargo; nothing while no cargo is given or the partners are not loaded.
AjustePercentual AjustaPercentualSocio(const QString &cargo, bool sociosCarregados);
// The text the restricted percentage box shows.
inline const QString PercentualZero = QStringLiteral("000,00");

// Whether the responsible person is the FAC's accountant or one of its partners; throws Erro
// (3021 when the FAC does not exist).
bool ContadorEhSocio(const QString &identificacao, const QString &sequencial, const QString &responsavel);

// The 7-character activity codes of a list (its trimmed length over 7, rounded) and the name of
// each, empty for a code ATIVECON lacks (then known is false). Throws Erro.
struct AtividadeLida {
    QString codigo;
    QString nome;
    bool conhecida = false;
};
std::vector<AtividadeLida> LeAtividades(const QString &lista);

// "code name; " for every known code of a list of 7-character activity codes (names cut to 40
// characters); unknown codes are left out. Throws Erro.
QString DescreveAtividades(const QString &lista);
