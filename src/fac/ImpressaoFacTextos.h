#pragma once
// How the printed FAC shows what the data file stores: each rule takes the stored text and
// gives the text of its box, the same on the report forms and in the templates' formulas.

#include <QDate>
#include <QString>

#include <array>

// "ALTERAÇÃO" for a taxpayer that has a state registration, else "INCLUSÃO".
QString TextoSolicitacaoFac(const QString &inscricao);
// The code, two blanks and its description.
QString TextoCodigoDescricao(const QString &codigo, const QString &descricao);
// The first five characters, "-" and the last three, as stored (an empty CEP gives "-").
QString TextoCepFac(const QString &cep);
// "PRÓPRIO" for building qualification 1, "ALUGADO" for any other; empty when none is stored.
QString TextoPredioFac(const QString &qualificacao);
// The activity code as 12.345/6-7, two blanks and its description; empty for no code.
QString TextoAtividadeFac(const QString &codigo, const QString &descricao);
// "SIM" for "S", else "NÃO".
QString TextoSimNaoFac(const QString &indicador);

// The page number in three digits (007); larger numbers as they are.
QString TextoPaginaFac(int pagina);
// The program's version as the FAC pages show it (004.7.B).
QString TextoVersaoFac();

// A partner's participation (five digits, two implied decimals) as "100,00  %".
QString TextoParticipacaoFac(const QString &participacao);
// A partner's identity card: number, three blanks, organ, "/", UF.
QString TextoRgFac(const QString &numero, const QString &orgao, const QString &uf);
// A partner's cargo: code, two blanks, name.
QString TextoCargoFac(const QString &codigo, const QString &nome);
// A partner's address on two lines of the form: the first 70 characters and the rest.
constexpr int CaracteresLinhaEnderecoSocio = 70;
std::array<QString, 2> LinhasEnderecoSocio(const QString &endereco);

// An area stored in hundredths of a hectare, in the plain numeric form of the producer block
// (" 1.5", " .05", " 1000"); empty when what is stored is not a number.
QString TextoHectaresFac(const QString &area);
// The printed text of a producer's condition code ("01" to "08"); empty for any other.
QString TextoCondicaoFac(const QString &codigo);
// The secondary activities text on the four lines of the producer block (95 characters each;
// what lies beyond the fourth is not printed).
constexpr int CaracteresLinhaAtividades = 95;
std::array<QString, 4> LinhasAtividadesFac(const QString &atividades);

// The declaration's place line: the municipality, ", " and the date as dd/mm/yyyy.
QString TextoLocalFac(const QString &municipio, const QDate &data);
