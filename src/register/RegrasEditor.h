#pragma once
// The rules of the editor's qualification, accountant, partner, rural-producer and
// responsible-person tabs that need no window: the forbidden-pair checks and their warnings,
// the CRC, the partner's participation and list row, the limit of the secondary activities.

#include "Recusa.h"
#include "RegrasCadastro.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The text the message label shows while the current tab has unsaved changes.
inline const QString MensagemDadosNaoSalvos = QStringLiteral(" dados não salvos ... ");

// ---- Qualification: the pairs of codes that may not stand together

enum class CampoQualificacao { NaturezaJuridica, TipoEstabelecimento, RegimePagamento, RegimeEnquadramento, Atividade };

// What the qualification tab shows: each combo's selection (-1 none) and code, and the activity
// as typed.
struct SelecaoQualificacao {
    int naturezaJuridica = -1;
    int tipoEstabelecimento = -1;
    int regimePagamento = -1;
    int regimeEnquadramento = -1;
    QString codNaturezaJuridica;
    QString codTipoEstabelecimento;
    QString codRegimePagamento;
    QString codRegimeEnquadramento;
    QString atividade;
};

// One pair check: the field left, the field it is checked against, the forbidden-pair table
// with the column of each side, the two names of the warning and the compatibility column
// that keeps the outcome.
struct VerificacaoPar {
    CampoQualificacao alterado;
    CampoQualificacao outro;
    QString tabela;
    QString coluna1;
    QString coluna2;
    QString nome1;
    QString nome2;
    QString flag;
};

// The twelve checks, in the order the fields run them.
const std::array<VerificacaoPar, 12> &VerificacoesPar();
// The checks that leaving the field runs, in order.
std::vector<VerificacaoPar> VerificacoesAoSair(CampoQualificacao campo);
// The three-line warning of a forbidden pair.
QString MensagemIncompatibilidade(const QString &nome1, const QString &nome2);
// The warning of a legal nature the kind of person (CPF or CNPJ) may not have.
QString MensagemTipoPessoa(const QString &cpfCgc);
// Runs one check on what the tab shows: yes when allowed or a side is not chosen; a forbidden
// pair answers no with its warning ("Aviso").
RespostaRegra VerificaPar(const VerificacaoPar &verificacao, const SelecaoQualificacao &selecao);

// The seven compatibility columns, in the order the qualification saver writes them.
const std::array<QString, 7> &ColunasCompatibilidade();
// The place of a compatibility column in that order.
std::size_t IndiceCompatibilidade(const QString &coluna);

// A legal nature refused because the person may not hold another FAC under it.
inline const QString MsgNaturezaNaoPermitida =
    QStringLiteral("Esta Natureza Jurídica não pode ser selecionada,\n"
                   "em virtude de CPF/CNPJ não definido ou Contribuinte já cadastrado.");
inline const QString MsgAtividadeIncorreta = QStringLiteral("Código incorreto para Atividade Econômica");

// The activity's name; empty for an empty or unknown code. Throws Erro.
QString NomeDaAtividade(const QString &codigo);
// Whether the activity code exists; throws Erro.
bool AtividadeExiste(const QString &codigo);

// ---- Accountant: the CRC typed in four parts

struct PartesCrc {
    QString uf;     // the UF combo's text, empty when none is selected
    QString numero; // the boxes' texts with their prompts: "______", "_", "_" when empty
    QString tipo;
    QString digito;
};
inline const QString MsgCrcObrigatorio = QStringLiteral("Os dados do CRC são obrigatórios !!");
inline const QString MsgCrcIncompleto = QStringLiteral("Crc incompleto.\nInforme o CRC completo.");
// Whether any, and whether every, part is empty.
bool CrcAlgumVazio(const PartesCrc &crc);
bool CrcTodoVazio(const PartesCrc &crc);
// The refusal of a CRC given in part only ("Aviso").
Veredito RecusaCrc(const PartesCrc &crc);
// The stored CRC: UF, number, type and digit side by side; the empty text when none was given.
QString MontaCrc(const PartesCrc &crc);
// The four parts of a stored CRC, as its boxes take them (without their prompts).
PartesCrc PartesDoCrc(const QString &crc);

// ---- Partners

constexpr int LarguraChaveLinhaSocio = 18;
// Cargo code of a proxy.
inline const QString CargoProcurador = QStringLiteral("99");
// The row of the partner list: the key in display form padded to 18 characters, then the name.
QString LinhaSocio(const QString &chaveDigitos, const QString &nome);

// The participation box after it is left: "ddd,cc" (an empty text, a zero or a text that is no
// number give "000,00"), or refused over 100.
struct ParticipacaoLida {
    bool acimaDeCem = false;
    QString texto;
};
ParticipacaoLida NormalizaParticipacao(const QString &digitado);
// Stored as five digits (050,00 is 05000) and shown back as "ddd,cc".
QString ParticipacaoArmazenada(const QString &texto);
QString ParticipacaoExibida(const QString &armazenada);
// The participation's value, zero when the text is no number.
double ValorParticipacao(const QString &texto);
inline const QString MsgParticipacaoAcimaDeCem =
    QStringLiteral("Participação do sócio\nnão pode ser maior que 100,00%");

// Whether a legal nature that admits one partner and one proxy refuses this partner: the
// partners of the FAC besides the one stored under chaveAnterior, with this one counted by its
// cargo. Throws Erro.
bool ExcedeSocioUnico(const QString &cpfCgc, const QString &sequencial, const QString &chaveAnterior,
                      const QString &cargo);

// ---- Rural producer

constexpr int AtividadesSecundariasMaximo = 35;
constexpr int LarguraAtividade = 7;
QString MensagemLimiteAtividades();
// The stored list: the first seven characters of every item, in order.
QString JuntaAtividades(const QStringList &itens);
// A list item: the code, two blanks, the name.
QString ItemAtividade(const QString &codigo, const QString &nome);

// ---- Responsible person

inline const QString MsgInformeCpfValido = QStringLiteral("Informe CPF válido.");
inline const QString MsgResponsavelNaoAceito =
    QStringLiteral("O responsável deve ser o contador ou estar cadastrado entre os sócios.\n"
                   "Se o responsável for um Procurador, cadastre-o junto aos sócios, com\n"
                   "Percentual de Participação igual a 0,00% e datas de Início e Fim de\n"
                   "Participação iguais às datas de Início e Fim de Procuração,\n"
                   "respectivamente.");
