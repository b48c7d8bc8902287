#pragma once
// What the issue of a declaration's DAREs reads and works out without a window: the
// taxpayer's identification and address, the regime's due day, the amount of each receita,
// and the texts of the slip.

#include "Recusa.h"

#include <QString>

#include <vector>

class EscopoBanco;
class Registros;

// The taxpayer as the slip shows it.
struct ContribuinteDare {
    QString nome;
    QString tipoLogradouro; // name of the street type; empty when TIPLOGR has none
    QString logradouro, numero, complemento;
    QString cep, distrito, municipio, uf, ddd, telefone;
    QString regimePagamento, codigoMunicipio, atividade;
};

// The home state: no DARE is issued for a taxpayer of another state.
inline const QString UfDoEstado = QStringLiteral("QX");

// The taxpayer of the state registration; throws Erro 3021 when none is registered.
ContribuinteDare LeContribuinteDare(const EscopoBanco &banco, const QString &inscricao);

// The regime's due day as two characters; throws Erro 3021 for an unknown regime and Erro 5
// for a day of more than two digits.
QString DiaVencimentoRegime(const EscopoBanco &banco, const QString &regime);

// The address line: street type, street, ",number" and " - complement" when given.
QString EnderecoDare(const ContribuinteDare &c);
// The municipality, and " / " and the district when there is one.
QString MunicipioDistritoDare(const ContribuinteDare &c);
// "(", the area code or three blanks, ")  ", the number.
QString TelefoneDare(const QString &ddd, const QString &telefone);
// First five characters, "-", last three.
QString CepDare(const QString &cep);
// The complementary-information line: the later due date to pay by, or the original one's.
QString ObservacaoDare(const QString &vencimento, const QString &vencimentoAtualizado);

// One DARE to issue: a receita code and the sum declared under it.
struct ReceitaDare {
    QString codigo;
    double valor = 0;
};

// The receitas of a declaration, in the order first met, each with the sum of its lines
// T031, T002, T004 and T015 that hold more than zero; or the refusal of a line without a
// receita code or with one the activity may not use. A 51st distinct code throws Erro 9.
struct ReceitasDeclaracao {
    std::vector<ReceitaDare> receitas;
    Veredito recusa;
};
ReceitasDeclaracao SomaPorReceita(const EscopoBanco &banco, const Registros &linhas, const QString &receitaDeclaracao,
                                  const QString &atividade);
// The receita lines of a declaration: every DeclCamp column, the field's value position and
// the line's description.
Registros LinhasReceita(const EscopoBanco &banco, const QString &inscricao, const QString &referencia);
// The declaration's own receita code; throws Erro 3021 when the declaration is missing.
QString ReceitaDaDeclaracao(const EscopoBanco &banco, const QString &inscricao, const QString &referencia);

// Messages of the issue.
inline const QString MsgForaDoEstado =
    QStringLiteral("Não pode ser emitido DARE para contribuintes de Substituição Tributária.");
inline const QString MsgDiaVencimento = QStringLiteral("Dia de vencimento não definido para este Regime de Pagamento.\n"
                                                       "DARE de ICMS não pode ser impresso.");
inline const QString MsgSemReceita = QStringLiteral("Informe o(s) Código(s) de Receita na Declaração\n"
                                                    "antes de imprimir o(s) DARE(s)");
inline const QString MsgReceitaInvalida = QStringLiteral("Código de receita inválido em ");
inline const QString MsgNadaImpresso = QStringLiteral("Não há DARE a ser impresso.\n"
                                                      "A impressão foi cancelada ou \n"
                                                      "a declaração não apresenta débito.");
