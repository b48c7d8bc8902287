#pragma once
// The FAC exchange file: one taxpayer row and its partner rows as numbered items, every line
// a quoted text, closed by a control line with the check code of everything before it. The
// writer and the reader here work on plain values and bytes only; ImpExpFAC.h takes them to
// and from the data file.

#include "Erro.h"
#include "ForaDoArquivo.h"
#include "Recusa.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

// First line of every FAC exchange file.
inline const QString MarcaInicialFac = QStringLiteral("FAC_EXP_01");

// A row as column name (lower case) and value.
using RegistroFac = std::map<QString, QVariant>;

// A stored text the file cannot carry as it stands (a character Windows-1252 lacks, once the text
// is composed, or a line break): Recusa throws FacRecusada; Troca writes "?" for each character
// the code page lacks and one blank for each run of line breaks.
using ForaDoArquivoFac = ForaDoArquivo;

// The differences between the export of one FAC and the export of all data.
struct OpcoesEscritaFac {
    bool itensProdutorRural = true; // items 097 to 108 (the export of all data leaves them out of an older table)
    ForaDoArquivoFac foraDoArquivo = ForaDoArquivoFac::Recusa;
};

// A FAC its writer refused for a stored text the file cannot carry; the refusal says which field.
class FacRecusada : public Erro {
public:
    explicit FacRecusada(Recusa r) : Erro(NumeroErro::ArgumentoInvalido, r.texto), recusa(std::move(r)) {}
    Recusa recusa;
};

// The text with every double quote replaced by an apostrophe.
QString TrocaAspas(const QString &texto);

// "F<CPF>_<seq>.txt" or "F<CNPJ>.txt", by the trimmed length of the document; throws Erro 52
// for a key that would not make a plain name.
QString NomeArquivoFac(const QString &cpfCnpj, const QString &sequencial);

// The texts of the file's lines, without their quotes (the control line last); every stored text
// composed (NFC). A text the file cannot carry throws FacRecusada, or is written with "?" and its
// field told in `trocados` (as NomeCampoEditor names it, a partner's document as its detail), as
// the options say.
QStringList TextosArquivoFac(const RegistroFac &contribuinte, const std::vector<RegistroFac> &socios,
                             const OpcoesEscritaFac &opcoes, std::vector<ValorTrocado> *trocados = nullptr);
// The file's text: every line quoted and ended by CR LF; as TextosArquivoFac.
QString TextoArquivoFac(const RegistroFac &contribuinte, const std::vector<RegistroFac> &socios,
                        const OpcoesEscritaFac &opcoes, std::vector<ValorTrocado> *trocados = nullptr);

// ---- Reading

// Items of one file by number, 0 (the control line's code) to 109.
constexpr int ItensFac = 110;
using TabelaItensFac = std::array<QString, ItensFac>;

enum class SituacaoLeituraFac {
    Aceito,
    NaoEhArquivo,  // empty, or its first line is not the marker
    Alterado,      // the check code does not match, or the control line is missing or not last
    LinhaInvalida, // a line that is not one quoted text, or an item number that is not 000 to 109
};

struct LeituraFac {
    SituacaoLeituraFac situacao = SituacaoLeituraFac::Aceito;
    int linha = 0;                      // the line at fault (1 = the marker)
    TabelaItensFac contribuinte;        // the items as they stood at the first partner (or at the end)
    std::vector<TabelaItensFac> socios; // the items as they stood at the end of each partner block
};

// Reads and checks the whole file; never throws for anything the bytes hold.
LeituraFac LeArquivoFac(const QByteArray &bytes);

// The value of an item in the form the data file stores (flags as yes/no).
bool IndicadorFac(const QString &valor);

// One item of the file and the column it carries.
enum class FormaItemFac { Armazenado, Texto, Indicador, ConstanteN };
struct ItemFac {
    int numero;
    const char *coluna;
    FormaItemFac forma;
};
// The 80 taxpayer items and the 22 partner items, in file order.
const std::vector<ItemFac> &ItensContribuinteFac();
const std::vector<ItemFac> &ItensSocioFac();
