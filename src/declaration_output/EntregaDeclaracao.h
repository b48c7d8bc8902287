#pragma once
// The declaration submission file (".dec"): what it is built from, its record layouts as
// data, and the text it holds. No window here: the list window's "Gerar" asks, writes and
// shows; tests build the text directly.

#include <QHash>
#include <QString>

#include <array>
#include <span>
#include <vector>

class EscopoBanco;

// How a value fills its place in a record.
enum class AjusteCampo {
    Constante,      // fixed text of exactly the width
    Exato,          // digits filling the width exactly
    BrancosDireita, // left-aligned, blanks on the right
    ZerosEsquerda,  // digits only, trimmed, zeros on the left
};

struct CampoRegistro {
    const char16_t *nome; // as the refusal names it
    int largura;
    AjusteCampo ajuste;
};

// The records of the file, field by field in their order.
namespace LayoutDeclaracao {
extern const std::array<CampoRegistro, 4> Cabecalho;      // "1"
extern const std::array<CampoRegistro, 8> Declaracao;     // "2"
extern const std::array<CampoRegistro, 4> ValorCampo;     // "3" ("4" the last)
extern const std::array<CampoRegistro, 5> Garantido;      // "8"
extern const std::array<CampoRegistro, 2> TotalGarantido; // "9"
extern const std::array<CampoRegistro, 2> Controle;       // "5"
}

// One record: each value placed by its field; a value that does not fit, or that is not
// digits where the field takes only digits, throws Erro naming the field.
QString MontaRegistro(std::span<const CampoRegistro> layout, const std::vector<QString> &valores);

// The taxpayer as the file needs it.
struct ContribuinteDeclaracao {
    QString documento;         // CPF or CNPJ
    QString regime;            // payment regime code
    QString documentoContador; // empty when there is no accountant
};

struct CampoArquivo {
    QString codigo;                       // Co_Campo
    QString operacao;                     // the line that holds it
    int posicao = 1;                      // value column 1 to 5
    QString gravaZero, naoGrava, receita; // "S" flags
};

struct GuiaArquivo {
    QString guia, parcela, receita;
    double principal = 0;
};

// One month's declaration as the file needs it.
struct DeclaracaoArquivo {
    QString inscricao;  // 14 digits
    QString referencia; // AAAAMM
    QString retificadora, inventarioInicial, inventarioFinal;
    QString tributadoFinal, naoTributadoFinal, tributadoInicial, naoTributadoInicial; // digit text, 2 decimals
    QString receita;                                                                  // of field 9024
    QHash<QString, std::array<double, 5>> linhas;                                     // by Co_Operacao
    std::vector<GuiaArquivo> guias;
};

// The taxpayer with its fiscal region (no row: Erro 3021).
ContribuinteDeclaracao LeContribuinteDeclaracao(const EscopoBanco &banco, const QString &inscricao);
// The rules of the fields the file may hold, in the order the records follow: the same for every
// declaration, read once for all the files of a run.
std::vector<CampoArquivo> LeCamposArquivo(const EscopoBanco &banco);
// The declaration, its lines, and its guides by guide and instalment.
DeclaracaoArquivo LeDeclaracaoArquivo(const EscopoBanco &banco, const QString &inscricao, const QString &referencia);

// The amount of a field in hundredths, zero-padded to the width (the cut of every money
// text of the program); a negative or too long amount throws Erro naming the field: `valorDe`
// completes "O valor" ("do campo 9024", "principal da guia 00000000000123/01").
QString FormataValorCampo(double valor, int largura, const QString &valorDe = QString());

// The whole text of the file, every record closed by CR LF, the check record last.
QString MontaArquivoDeclaracao(const ContribuinteDeclaracao &contribuinte, const std::vector<CampoArquivo> &campos,
                               const DeclaracaoArquivo &declaracao);

// The file's name in the folder: inscrição, reference, ".dec"; Erro when either is malformed.
QString CaminhoArquivoDeclaracao(const QString &pasta, const QString &inscricao, const QString &referencia);

// Regimes that may not be declared after 06/2007, and the message that says so.
bool RegimeEncerrado(const QString &regime, const QString &referencia);
QString MsgRegimeEncerrado(const QString &regime);

inline const QString MsgRegimeAusente = QStringLiteral(
    "Antes de gerar o disquete de declaração\ninforme o regime de pagamento em Dados do Contribuinte (Menu Cadastro)");
