#pragma once
// The declaration exchange file: one month's declaration (header, the lines that hold values
// and the guides) as fixed-width records between two markers. The writer and the reader here
// work on plain values and bytes only; ImpExpDec.h takes them to and from the data file.

#include "ForaDoArquivo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

// First and last line of every declaration exchange file.
inline const QString MarcaInicialDeclaracao = QStringLiteral("DECL_INI01");
inline const QString MarcaFinalDeclaracao = QStringLiteral("DECL_FIM01");

constexpr int ValoresPorLinha = 5;
using ValoresLinhaDeclaracao = std::array<double, ValoresPorLinha>;

// The Declar columns the file carries, as stored (dates yyyymmdd, amounts as digit text with
// two implied decimals).
struct CabecalhoDeclaracao {
    QString inscricao;
    QString referencia; // AAAAMM
    QString dtInventarioFinal;
    QString vlTributadoFinal;
    QString vlNTributadoFinal;
    QString coReceita;
    QString dtInventarioInicial;
    QString vlTributadoInicial;
    QString vlNTributadoInicial;
    QString inRetificadora;
};

// One DeclCamp line, the quadro type of its code (Operacao.Tp_Operacao; empty for a code that
// is not an operation) and its description, which names a fixed line where the window shows it.
struct LinhaDeclaracao {
    QString codigo;
    QString tipoOperacao;
    ValoresLinhaDeclaracao valores{};
    QString descricao{};
};

// One Garantido row.
struct GuiaDeclaracao {
    QString guia;
    QString parcela;
    QString receita;
    QString tipoGiam;
    double principal = 0;
};

// A declaration as the writer takes it from the data file.
struct DeclaracaoTroca {
    CabecalhoDeclaracao cabecalho;
    std::vector<LinhaDeclaracao> linhas;
    std::vector<GuiaDeclaracao> guias;
};

// The differences between the export of one declaration and the export of all data.
struct OpcoesEscritaDeclaracao {
    bool todosDados = false; // records 27 and 28, three-character T codes, "________" dates as blanks
    // Troca: a value its field cannot hold goes as the reader takes it back (a blank date, amount or
    // receita, "N" for the rectifying flag, a blank guide type, 0000 for a guide's receita, zero for
    // an amount), and a line or guide the file cannot place is left out; each is told in `trocados`.
    ForaDoArquivo foraDoArquivo = ForaDoArquivo::Recusa;
};

// The file's lines, without their CR LF. With Recusa, throws Erro 5, naming the field, when a
// value does not fit its field or would not read back as it is stored; with Troca, appends to
// `trocados` each value changed and each line or guide left out.
QStringList LinhasArquivoDeclaracao(const DeclaracaoTroca &declaracao, const OpcoesEscritaDeclaracao &opcoes,
                                    std::vector<ValorTrocado> *trocados = nullptr);
// The file's text, every line ended by CR LF.
QString TextoArquivoDeclaracao(const DeclaracaoTroca &declaracao, const OpcoesEscritaDeclaracao &opcoes,
                               std::vector<ValorTrocado> *trocados = nullptr);
// "D<inscrição>_<MM>_<AAAA>.txt"; throws Erro 52 for a key that would not make a plain name.
QString NomeArquivoDeclaracao(const QString &inscricao, const QString &referencia);

// How a notice shows an amount ("1.234,56"), a line's five values ("valores 1,00; 0,00; ...") and
// a CFOP line ('operação "5102"').
QString ValorLegivel(double valor);
QString ValoresLegiveis(const ValoresLinhaDeclaracao &valores);
QString NomeLinhaCfop(const QString &codigo);

// ---- Reading

// The differences between the import of one declaration and the import of all data.
struct OpcoesImportacaoDeclaracao {
    bool verificaFormatoCfop = true;  // old and new CFOP forms against the reference month
    bool gravaRegistros27e28 = false; // T013 and T014
    bool todasAsLinhas = true;        // an empty line for every Operacao code, else only the fixed ones
    bool textoJaConstaSemAcento = false;
    // A CFOP line of a code the tables lack leaves that line out (listed in linhasSemOperacao)
    // instead of refusing the file: the migration carries the month without it.
    bool deixaOperacaoDesconhecida = false;

    static OpcoesImportacaoDeclaracao unica() { return {}; }
    static OpcoesImportacaoDeclaracao todosDados() { return {false, true, false, true}; }
};

// What the reader asks of the data file while it validates.
struct ConsultasDeclaracao {
    std::function<bool(const QString &inscricao)> contribuinteCadastrado;
    std::function<bool(const QString &inscricao, const QString &referencia)> declaracaoCadastrada;
    std::function<bool(const QString &cfopAntigo)> cfopAntigoExiste; // in Conversao_CFOP
    std::function<bool(const QString &codigo)> operacaoExiste;       // in Operacao
};

// Why a file is refused by the validation.
namespace CodigoRecusaDeclaracao {
constexpr int TamanhoInvalido = 1;
constexpr int OperacaoNaoCadastrada = 2;
constexpr int FaltaRegistro01 = 3;
constexpr int FaltaRegistro02 = 4;
constexpr int SemChaves = 5;
constexpr int FormatoInvalido = 6;
constexpr int ContribuinteNaoCadastrado = 7;
constexpr int DeclaracaoJaCadastrada = 8;
constexpr int CfopAntigoNaoPermitido = 9;
constexpr int CfopFormatosMisturados = 10;
constexpr int DeclaracaoRepetida = 11; // the same inscrição and month twice in one file
constexpr int Registro02Repetido = 12; // a record 02 that does not follow its record 01
}

// One line of DeclCamp to store: the columns the record sets.
struct LinhaLida {
    QString codigo;        // the line's code; empty when cfopAntigo must be converted first
    QString cfopAntigo;    // a three-digit CFOP of the old table
    bool agrupado = false; // an old code merged with another: added into the new code's line
    ValoresLinhaDeclaracao valores{};
    std::array<bool, ValoresPorLinha> define{};
};

// One declaration of a file that passed the validation.
struct DeclaracaoLida {
    CabecalhoDeclaracao cabecalho; // as the Declar row is inserted
    std::vector<LinhaLida> linhas;
    std::vector<GuiaDeclaracao> guias;
    std::vector<LinhaLida> linhasSemOperacao; // left out, each under the code the file gives
};

enum class SituacaoLeituraDeclaracao {
    Aceito,
    Vazio,         // a file without any byte
    NaoEhArquivo,  // its first line is not the first-line marker
    Recusado,      // a validation code
    SemMarcaFinal, // every line passed, but the last-line marker was not found
};

struct LeituraDeclaracao {
    SituacaoLeituraDeclaracao situacao = SituacaoLeituraDeclaracao::Aceito;
    int codigo = 0;    // the validation code when refused
    int linha = 0;     // the line it refers to (1 = the first-line marker)
    QString inscricao; // of the latest record 01 read
    QString referencia;
    std::vector<DeclaracaoLida> declaracoes; // when accepted, in file order
};

// Reads and validates the whole file; never throws for anything the bytes hold (only what
// the consultas throw passes through).
LeituraDeclaracao LeArquivoDeclaracao(const QByteArray &bytes, const OpcoesImportacaoDeclaracao &opcoes,
                                      const ConsultasDeclaracao &consultas);

// The box the import shows for a file it does not take: text and title ("Atenção").
struct MensagemRecusa {
    QString texto;
    QString titulo;
};
MensagemRecusa MensagemLeituraDeclaracao(const LeituraDeclaracao &leitura, const OpcoesImportacaoDeclaracao &opcoes);
// The reason a validation code gives, as that box says it.
QString MotivoRecusaDeclaracao(const LeituraDeclaracao &leitura, const OpcoesImportacaoDeclaracao &opcoes);

// The number a 17-character amount field holds, in centavos: the writer's negative form
// (zeros, "-", digits) included; otherwise blanks, an optional sign and the leading digits.
qint64 CentavosDoCampo(const QString &campo);
