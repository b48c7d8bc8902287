#pragma once
// What the declaration entry window reads and writes, without the window: the quadros' views
// and add lists, the CFOP lines, the grid values, page C and the guides of quadro E.

#include "Datas.h"
#include "Recusa.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <map>
#include <optional>

class EscopoBanco;

// A statement of the code with its bound values.
struct Consulta {
    QString sql;
    QVariantList valores;
};

// The quadros A.1 to B.3 and D: type of their line codes (Operacao.Tp_Operacao).
constexpr int QuadrosCfop = 6;
QString TipoQuadro(int quadro); // quadro 0..5 → "1".."6"; 6 → "7" (quadro D)

// Quadro D's total line, which its grid does not show.
inline const QString LinhaTotalQuadroD = QStringLiteral("T006");

// The lines a quadro's grid shows: every column of DeclCamp, then De_Operacao and Tp_Operacao.
// B.1 and B.2 leave out the fixed lines 9991 to 9998; quadro D leaves out T006, by description.
Consulta ConsultaQuadro(int quadro, const QString &inscricao, const QString &referencia);
Consulta ConsultaQuadroD(const QString &inscricao, const QString &referencia);
Consulta ConsultaGarantido(const QString &inscricao, const QString &referencia);

// The descriptions a quadro's add list offers for the reference (AAAAMM), as cmb_Descricao;
// declarations of 2002 and earlier cannot take the codes of CfopsIncorretosAte2002.
Consulta ConsultaOperacoesQuadro(int quadro, const QString &referencia);
// The receitas of quadro E's list, as cmb_Descricao; empty (no statement) before 2003.
std::optional<Consulta> ConsultaReceitasGarantido(const QString &referencia);
// The receitas permitted for the taxpayer's main activity: code, then "code - name".
Consulta ConsultaReceitasPermitidas(const QString &inscricao);

// The line code an item of an add list (or a typed text) stands for: its first four
// characters, trimmed ("111 - ..." gives "111").
QString CodigoDoItem(const QString &texto);
// Whether a typed or chosen text names one of the list's items by its code.
bool CodigoDaLista(const QString &texto, const QStringList &itens);

using ValoresLinha5 = std::array<double, 5>;

// Whether the declaration of the month is stored. Throws Erro.
bool DeclaracaoGravada(const QString &inscricao, const QString &referencia);
// Whether a taxpayer of the state registration is stored. Throws Erro.
bool ContribuinteGravado(const QString &inscricao);

// Adds a CFOP line. False when the declaration already has the code (nothing written).
// Throws Erro.
bool IncluiLinhaCfop(const QString &inscricao, const QString &referencia, const QString &codigo,
                     const ValoresLinha5 &valores);
// Removes a line and clears the generated mark, in one transaction. Throws Erro.
void ExcluiLinhaCfop(const QString &inscricao, const QString &referencia, const QString &codigo);

// Sets the declaration's rectifying indicator ("S" or "N"). Throws Erro (3021: the declaration is gone).
void GravaRetificadora(const QString &inscricao, const QString &referencia, bool retificadora);

// Whether a text typed into a grid cell may stay: empty, or a non-negative number in the
// decimal-comma form with at most two decimals; in a code column digits only.
bool TextoCelulaAceito(const QString &texto, bool somenteDigitos);

// Quadro D lines whose only value is the total: page C sums them as other debits and credits.
bool LinhaRestritaQuadroD(const QString &codigo);
inline const QStringList LinhasOutrosDebitos{QStringLiteral("T004"), QStringLiteral("T005"), QStringLiteral("T015"),
                                             QStringLiteral("T034")};
inline const QStringList LinhasOutrosCreditos{QStringLiteral("T016"), QStringLiteral("T017"), QStringLiteral("T018")};
// Sum of the total column of the lines. Throws Erro.
double SomaValorTotal(const QString &inscricao, const QString &referencia, const QStringList &linhas);

// Page C: the four apuração lines (T029 to T032) and the declaration's inventory and receita.
inline const QStringList LinhasApuracao{QStringLiteral("T029"), QStringLiteral("T030"), QStringLiteral("T031"),
                                        QStringLiteral("T032")};
struct DadosApuracao {
    std::map<QString, ValoresLinha5> linhas; // the lines present
    bool temDeclar = false;
    QString dtInventarioInicial, dtInventarioFinal; // as stored
    QString vlTributadoInicial, vlNaoTributadoInicial, vlTributadoFinal, vlNaoTributadoFinal;
};
// Throws Erro; codigoErro says with which code to report it.
DadosApuracao LeApuracao(const QString &inscricao, const QString &referencia, QString &codigoErro);

// The money text of a stored inventory value (digits with two implied decimals), or none for
// an empty one. Leading zeros go first, so "0000" shows 0,00 and "5" shows 0,05.
std::optional<QString> TextoInventario(const QString &armazenado);
// The stored form of an inventory box: "0000" when empty, else its text without "." and ",".
QString InventarioParaGravar(const QString &texto);
// The stored form of a date box: eight blanks for "__/__/____", else year, month, day; none
// for a text that is no date, which is never stored.
std::optional<QString> DataInventarioParaGravar(const QString &texto);

// What SalvaApuracao writes: the typed and summed apuração values (line → column → value)
// and, for the declaration row, the texts already in their stored form.
struct GravacaoApuracao {
    std::map<QString, std::map<int, double>> linhas;
    struct Declar {
        std::optional<QString> dtFinal, dtInicial; // none: the stored date stays
        QString tributadoFinal, naoTributadoFinal, tributadoInicial, naoTributadoInicial, receita;
    };
    std::optional<Declar> declar;
};
// Writes it and clears the generated mark, in one transaction. False when a row it had a value
// for is not in the file (another program deleted it): the rest is written, that value nowhere;
// a line absent holding only zeros is what a line of zeros is, and nothing is lost. Throws Erro.
[[nodiscard]] bool GravaApuracao(const QString &inscricao, const QString &referencia,
                                 const GravacaoApuracao &gravacao);

// The apuração rules applied and the generated mark cleared, in one transaction. Throws Erro;
// codigoErro then holds the code to report it with.
void TotalizaApuracaoBanco(const QString &inscricao, const QString &referencia, const QString &regime,
                           QString &codigoErro);

// Quadro E.
inline const QString TituloErro = QStringLiteral("Erro");
inline const QString TituloAtencaoExclamacao = QStringLiteral("Atenção!");
constexpr int LimiteGuias = 50;
inline const QString MsgReceitaForaDaLista = QStringLiteral("Escolha a receita na lista.");
inline const QString MsgOperacaoForaDaLista = QStringLiteral("Escolha a operação na lista deste quadro.");
inline const QString MsgOperacaoJaIncluida = QStringLiteral("Operação já incluída na declaração.");
struct Guia {
    QString documento, parcela, receitaTexto, valorTexto;
};
// The checks of an add, in order, up to the limit of guides; the receita must name one of the
// list's items by its code. Throws Erro when the data file cannot be read.
Veredito VerificaGuia(const Guia &guia, const QStringList &itensReceita, const QString &inscricao,
                      const QString &referencia, const QString &mesAno);
void IncluiGuia(const QString &inscricao, const QString &referencia, const QString &documento, const QString &parcela,
                const QString &receita, const QString &tipo, double valor);
void ExcluiGuia(const QString &inscricao, const QString &referencia, const QString &documento, const QString &parcela);
// A rectifying declaration removes only the guides it added itself (type "S").
Veredito VerificaExclusaoGuia(bool retificadora, const QString &tipo);
double SomaGuias(const QString &inscricao, const QString &referencia);
