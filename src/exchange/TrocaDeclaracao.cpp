/*
 * Builds and reads the declaration exchange text. It is a series of lines ended by CR LF: a start
 * marker, records of the form "{", a two-digit type, fixed-width fields and "}", then a final
 * marker. On the writing side, textoDoArquivo walks the header, the lines and the guides. It
 * checks each value through CamposDaDeclaracao, which throws Erro or, in Troca mode, puts in a
 * value the reader accepts and notes a ValorTrocado, and it collects the text in TextoDoArquivo.
 * On the reading side, Leitor::le decodes Windows-1252 bytes and validates every record up to the
 * final marker, stopping at the first refusal code. Only after that does it store the records into
 * a LeituraDeclaracao. The RegistrosFixos table ties record types to line codes and field layouts
 * for both directions.
 */
#include "TrocaDeclaracao.h"

#include "CamposEntradaDeclaracao.h"
#include "Erro.h"
#include "EsquemaCfop.h"
#include "Texto.h"
#include "Windows1252.h"

#include <QRegularExpression>

#include <algorithm>

#include <map>
#include <set>
#include <utility>

namespace {

// Fields of the fixed lines, by record layout.
enum class Forma { CincoValores, QuatroValores, TresValoresReceita, TresValores };

// One entry links a record type of the file to a line code, its quadro and its field layout;
// registroDoCodigo looks it up when writing and registroDoTipo when reading.
struct RegistroFixo {
    // The two digits written right after "{".
    const char *tipo;
    // Compared with LinhaDeclaracao::codigo when writing, and stored as the line's code when
    // reading.
    const char *codigo;
    const char *curto; // the three-character code older data files may hold, or null
    char quadro;       // Operacao.Tp_Operacao of the code
    // Sets both the number of amounts written (valoresDaForma) and the record length the reader
    // expects (tamanhoDaForma).
    Forma forma;
    bool soTodosDados; // written and read by the export and import of all data only
};

// The record type of every fixed GIAM line the file carries.
constexpr RegistroFixo RegistrosFixos[] = {
    {"04", "T029", "T29", '9', Forma::CincoValores, false},
    {"05", "T030", "T30", '9', Forma::CincoValores, false},
    {"06", "T031", "T31", '9', Forma::QuatroValores, false},
    {"07", "T001", "T01", '7', Forma::TresValoresReceita, false},
    {"08", "T002", "T02", '7', Forma::TresValoresReceita, false},
    {"09", "T003", "T03", '7', Forma::TresValoresReceita, false},
    {"10", "T004", "T04", '7', Forma::TresValoresReceita, false},
    {"11", "T005", "T05", '7', Forma::TresValoresReceita, false},
    {"12", "T006", "T06", '7', Forma::TresValores, false},
    {"13", "T021", "T21", '9', Forma::CincoValores, false},
    {"14", "T022", "T22", '9', Forma::CincoValores, false},
    {"15", "T023", "T23", '9', Forma::CincoValores, false},
    {"16", "T024", "T24", '9', Forma::CincoValores, false},
    {"17", "T025", "T25", '9', Forma::CincoValores, false},
    {"18", "T026", "T26", '9', Forma::CincoValores, false},
    {"19", "T027", "T27", '9', Forma::CincoValores, false},
    {"20", "T028", "T28", '9', Forma::CincoValores, false},
    {"21", "T007", nullptr, '9', Forma::CincoValores, false},
    {"22", "T008", nullptr, '9', Forma::CincoValores, false},
    {"23", "T009", nullptr, '9', Forma::CincoValores, false},
    {"24", "T010", nullptr, '9', Forma::CincoValores, false},
    {"25", "T011", nullptr, '9', Forma::CincoValores, false},
    {"26", "T012", nullptr, '9', Forma::CincoValores, false},
    {"27", "T013", nullptr, '9', Forma::CincoValores, true},
    {"28", "T014", nullptr, '9', Forma::CincoValores, true},
    {"29", "T032", "T32", '9', Forma::CincoValores, false},
    {"30", "T015", nullptr, '7', Forma::TresValoresReceita, false},
    {"31", "T016", nullptr, '7', Forma::TresValoresReceita, false},
    {"32", "T017", nullptr, '7', Forma::TresValoresReceita, false},
    {"33", "T018", nullptr, '7', Forma::TresValoresReceita, false},
    {"34", "T019", nullptr, '7', Forma::TresValoresReceita, false},
    {"35", "T034", nullptr, '7', Forma::TresValoresReceita, false},
    {"36", "T035", nullptr, '7', Forma::TresValoresReceita, false},
};

// Each amount takes 17 characters; valorCabecalho also allows at most 17 characters, minus sign
// included.
constexpr int LarguraValor = 17;
constexpr int LarguraData = 8;
constexpr int LarguraReceita = 4;
// Guide number and parcel are zero-padded to these widths, so a record 90 is 1+2+14+2+4+1+17+1 =
// 42 characters, the length validaRegistro requires.
constexpr int LarguraGuia = 14;
constexpr int LarguraParcela = 2;
// Record 01 is "{", "01", inscricao (14), referencia (6), date (8), two amounts (34) and "}": 66
// characters.
const QString RegistroCabecalho = QStringLiteral("01");
// Record 02 is "{", "02", receita (4), date (8), two amounts (34), indicator (1) and "}": 51
// characters.
const QString RegistroCabecalho2 = QStringLiteral("02");
// Record 03 carries a 3- or 4-digit code and five amounts, so it has 92 or 93 characters.
const QString RegistroCfop = QStringLiteral("03");
const QString RegistroGuia = QStringLiteral("90");
const QString DataSublinhada = QStringLiteral("________");

// The number of amounts the layout writes. The final return is reached only for a value outside
// the enum.
int valoresDaForma(Forma f)
{
    switch (f) {
    case Forma::CincoValores: return 5;
    case Forma::QuatroValores: return 4;
    case Forma::TresValoresReceita:
    case Forma::TresValores: return 3;
    }
    return 0;
}

// Record length is 3 + 17 per amount + 1, plus 4 for a trailing receita. Five values give 89, four
// give 72, three with receita give 3+51+4+1 = 59, and three give 55.
int tamanhoDaForma(Forma f)
{
    switch (f) {
    case Forma::CincoValores: return 89;
    case Forma::QuatroValores: return 72;
    case Forma::TresValoresReceita: return 59;
    case Forma::TresValores: return 55;
    }
    return 0;
}

const RegistroFixo *registroDoCodigo(const QString &codigo, QChar quadro, bool todosDados)
{
    for (const RegistroFixo &r : RegistrosFixos) {
        if (quadro != QLatin1Char(r.quadro) || (r.soTodosDados && !todosDados))
            continue;
        if (codigo == QLatin1String(r.codigo) || (todosDados && r.curto && codigo == QLatin1String(r.curto)))
            return &r;
    }
    return nullptr;
}

// Ignores soTodosDados; guardaRegistro applies that filter itself.
const RegistroFixo *registroDoTipo(const QString &tipo)
{
    for (const RegistroFixo &r : RegistrosFixos)
        if (tipo == QLatin1String(r.tipo))
            return &r;
    return nullptr;
}

// True when the text is empty once AparaBrancos has trimmed it.
bool vazio(const QString &texto) { return AparaBrancos(texto).isEmpty(); }

// Empty text is not digits, so optional fields must be tested for blank first.
bool soDigitos(QStringView texto)
{
    if (texto.isEmpty())
        return false;
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A value the reader would refuse, or take back changed, refuses the whole declaration before
// a byte is written, naming the field, so that the user can correct it; or, where the file must
// carry every declaration, goes in the form the reader takes back, and the change is told.
class CamposDaDeclaracao {
public:
    // The header is held by reference and must outlive this object. With a null list, replaced
    // values are still replaced but go unrecorded (see conta).
    CamposDaDeclaracao(const CabecalhoDeclaracao &c, ForaDoArquivo fora, std::vector<ValorTrocado> *trocados)
        : m_cabecalho(c), m_troca(fora == ForaDoArquivo::Troca), m_trocados(trocados)
    {}

    // True when values the file cannot carry are replaced and noted rather than refused.
    bool troca() const { return m_troca; }

    // The referencia is stored as YYYYMM and shown as MM/YYYY, so "202403" appears as "03/2024".
    // The text is built in memory, so this throw leaves no partial file behind.
    [[noreturn]] void recusa(const QString &campo, const QString &valor, const QString &forma) const
    {
        throw Erro(NumeroErro::ArgumentoInvalido,
                   QStringLiteral("A declaração da inscrição %1, referência %2, não pode ser exportada: o campo %3 "
                                  "guarda \"%4\", e o arquivo de exportação só comporta %5. Corrija o valor e "
                                  "exporte de novo.")
                       .arg(m_cabecalho.inscricao,
                            m_cabecalho.referencia.mid(4, 2) + QLatin1Char('/') + m_cabecalho.referencia.left(4), campo,
                            valor, forma));
    }

    // Refused, or told: what it is (`nome` gives it, and whose it is in its detail when the
    // field is one of many rows), what it held and what became of it.
    template <class Nome>
    void foraDoArquivo(const QString &campo, const Nome &nome, const QString &valor, const QString &forma,
                       const QString &comoFoi) const
    {
        // Outside Troca mode this throws, so everything below runs only when replacing.
        if (!m_troca)
            recusa(campo, valor, forma);
        // The name is built only here, so files with nothing to replace never pay for it.
        ValorTrocado t = nome();
        t.comoFoi = comoFoi;
        // Any existing detail comes first: a guide detail D becomes `D: guardava "x"`.
        t.detalhe = (t.detalhe.isEmpty() ? QString() : t.detalhe + QStringLiteral(": ")) +
                    QStringLiteral("guardava \"") + valor + QLatin1Char('"');
        conta(std::move(t));
    }
    // Records the change only if a list was given.
    void conta(ValorTrocado troca) const
    {
        if (m_trocados)
            m_trocados->push_back(std::move(troca));
    }

    QString data(const QString &texto, const char *coluna, bool todosDados) const
    {
        if (vazio(texto) || (todosDados && texto == DataSublinhada))
            return QString(LarguraData, QLatin1Char(' '));
        if (texto != DataSublinhada && (texto.size() != LarguraData || !soDigitos(texto))) {
            doCabecalho(coluna, texto, QStringLiteral("uma data de 8 algarismos"));
            return QString(LarguraData, QLatin1Char(' '));
        }
        return texto;
    }

    // Digit text with two implied decimals, a minus sign allowed before it.
    QString valorCabecalho(const QString &texto, const char *coluna) const
    {
        // Seventeen spaces read back as an empty value, because valorOuBranco accepts blanks and
        // guardaRegistro leaves them empty.
        if (vazio(texto))
            return QString(LarguraValor, QLatin1Char(' '));
        const QString aparado = AparaBrancos(texto);
        // The size test uses the trimmed text, sign included. So "-12345" passes and is padded
        // with zeros on the left to "00000000000-12345". That is the negative form campoValor
        // accepts and CentavosDoCampo reads back as -12345.
        const QStringView digitos = QStringView(aparado).mid(aparado.startsWith(u'-') ? 1 : 0);
        if (!soDigitos(digitos) || aparado.size() > LarguraValor) {
            doCabecalho(coluna, texto, QStringLiteral("um valor em centavos de até %1 algarismos").arg(LarguraValor));
            return QString(LarguraValor, QLatin1Char(' '));
        }
        return CompletaZerosEsquerda(aparado, LarguraValor);
    }

    // Four digits whatever the stored text, so the record keeps its length and reads back.
    QString receita(const QString &texto) const
    {
        if (vazio(texto))
            return QString(LarguraReceita, QLatin1Char(' '));
        // A receita longer than four digits, or with non-digits, is refused or written as four
        // blanks.
        if (!numeroCabe(texto, LarguraReceita)) {
            doCabecalho("Co_Receita", texto, formaNumero(LarguraReceita));
            return QString(LarguraReceita, QLatin1Char(' '));
        }
        return CompletaZerosEsquerda(AparaBrancos(texto), LarguraReceita);
    }

    // The reader takes "S" or "N" in either case; the window shows anything but "S" as "Não".
    QString indicador(const QString &texto) const
    {
        // Only "S", "N", "s" or "n" pass, and lower case is kept because the reader upper-cases
        // before comparing. Anything else is refused, or written as "N" and noted.
        if (texto.size() != 1 || !QStringLiteral("SNsn").contains(texto)) {
            foraDoArquivo(
                QStringLiteral("In_Retificadora"),
                [] {
                    return ValorTrocado{NomeCampoDeclaracao(QStringLiteral("In_Retificadora")), {}, {}};
                },
                texto, QStringLiteral("\"S\" ou \"N\""), QStringLiteral("foi exportado como \"N\" (Não)"));
            return QStringLiteral("N");
        }
        return texto;
    }

    // Whether a guide's number and parcel are written as stored: otherwise the guide is refused,
    // or left out and told with its values.
    bool chaveDaGuia(const GuiaDeclaracao &g) const
    {
        // Both are tested up front, so when both are bad the guide number is the field named in
        // the refusal.
        const bool cabeGuia = numeroCabe(g.guia, LarguraGuia), cabeParcela = numeroCabe(g.parcela, LarguraParcela);
        if (cabeGuia && cabeParcela)
            return true;
        if (!m_troca) {
            if (!cabeGuia)
                recusa(QStringLiteral("Nu_Guia_Lancamento"), g.guia, formaNumero(LarguraGuia));
            recusa(QStringLiteral("Nu_Parcela"), g.parcela, formaNumero(LarguraParcela));
        }
        // In Troca mode the whole guide is dropped and noted, not just the bad field.
        guiaDeFora(g);
        return false;
    }
    // Notes a dropped guide with its number, parcel, receita, type and principal, so the user can
    // enter it again.
    void guiaDeFora(const GuiaDeclaracao &g) const
    {
        conta({NomeGuiasDeclaracao(), QStringLiteral("não foi exportada"),
               NomeGuiaDeclaracao(g.guia, g.parcela) + QStringLiteral(" (Receita \"") + g.receita +
                   QStringLiteral("\", Tipo Giam \"") + g.tipoGiam + QStringLiteral("\", Vlr.Documento ") +
                   ValorLegivel(g.principal) + QLatin1Char(')'),
               true});
    }

    // A blank receita fails numeroCabe here, with no blank test first, so it is refused or written
    // as "0000".
    QString receitaDaGuia(const GuiaDeclaracao &g) const
    {
        if (numeroCabe(g.receita, LarguraReceita))
            return CompletaZerosEsquerda(AparaBrancos(g.receita), LarguraReceita);
        foraDoArquivo(
            QStringLiteral("Co_Receita da guia"), [&g] { return daGuia(QStringLiteral("Co_Receita"), g); }, g.receita,
            formaNumero(LarguraReceita), QStringLiteral("foi exportado como 0000"));
        return QString(LarguraReceita, QLatin1Char('0'));
    }

    // One character the reader takes as it is: no separator of the line or of the item.
    QString tipoGiam(const GuiaDeclaracao &g) const
    {
        const QString &texto = g.tipoGiam;
        // The character must not be a comma, a quote, CR or LF, since the reader refuses lines
        // with a comma or quote and splits at line ends. It must also have a Windows-1252 byte; a
        // negative byteDe means none.
        if (texto.size() != 1 || QStringLiteral(",\"\r\n").contains(texto) || Windows1252::byteDe(texto.front()) < 0) {
            foraDoArquivo(
                QStringLiteral("Co_TipoGiam"), [&g] { return daGuia(QStringLiteral("Co_TipoGiam"), g); }, texto,
                QStringLiteral("um caractere"), QStringLiteral("foi exportado em branco"));
            return QStringLiteral(" ");
        }
        return texto;
    }

    // A line the file has no place for: told with its values, so that the user can enter them again.
    void linhaDeFora(const LinhaDeclaracao &l) const
    {
        // Used both for CFOP codes the reader would refuse and for lines no record type carries.
        conta({NomeLinhaCfop(l.codigo), QStringLiteral("não foi exportada"), ValoresLegiveis(l.valores), true});
    }

    // A guide's column: by the title of the guides' grid, the guide as whose it is.
    static ValorTrocado daGuia(const QString &coluna, const GuiaDeclaracao &g)
    {
        // Builds the name of a guide column, with the guide's number and parcel as its detail.
        return {NomeColunaGuias(coluna), {}, NomeGuiaDeclaracao(g.guia, g.parcela)};
    }

    // The line receita: the number's text without its separators and sign, cut to its width, as
    // the file has always carried it (12.5 is "0125").
    static QString receitaDaLinha(double valor)
    {
        QString texto = NumeroParaTexto(valor);
        for (const char *sinal : {",", ".", "-"})
            texto = SubstituiTexto(texto, QLatin1String(sinal), QString());
        // Only the first four characters survive, so a text that becomes "12345" once its
        // separators are removed is written as "1234".
        return CompletaZerosEsquerda(texto.left(LarguraReceita), LarguraReceita);
    }

    // An amount in whole centavos, cut toward zero as the file's form has it; one beyond the
    // field is refused (or written as zero), naming the field. The names are made only then: most
    // files refuse nothing.
    template <class NomeCampo, class NomeTroca>
    void valor(QString &texto, double v, const NomeCampo &campo, const NomeTroca &nome) const
    {
        // Marks where this amount starts, so a failed write can be cut back.
        const qsizetype inicio = texto.size();
        try {
            AcrescentaValorArquivo(texto, v, LarguraValor);
        } catch (const Erro &) {
            // Drops whatever AcrescentaValorArquivo may have appended before failing, so the 17
            // zeros below keep the record at its fixed length.
            texto.truncate(inicio);
            foraDoArquivo(campo(), nome, NumeroParaTexto(v),
                          QStringLiteral("valores de até %1 caracteres em centavos").arg(LarguraValor),
                          QStringLiteral("foi exportado como 0,00"));
            // Reached only in Troca mode, since foraDoArquivo throws otherwise.
            texto += QString(LarguraValor, QLatin1Char('0'));
        }
    }

    static QString formaNumero(int largura) { return QStringLiteral("um número de até %1 algarismos").arg(largura); }

    // Trimmed digits up to the width; blank text fails because soDigitos refuses empty.
    static bool numeroCabe(const QString &texto, int largura)
    {
        const QString aparado = AparaBrancos(texto);
        return soDigitos(aparado) && aparado.size() <= largura;
    }

private:
    // Header fields are always replaced by blanks, and named by their column.
    void doCabecalho(const char *coluna, const QString &valor, const QString &forma) const
    {
        const QString c = QLatin1String(coluna);
        foraDoArquivo(
            c,
            [&c] {
                return ValorTrocado{NomeCampoDeclaracao(c), {}, {}};
            },
            valor, forma, QStringLiteral("foi exportado em branco"));
    }

    const CabecalhoDeclaracao &m_cabecalho;
    bool m_troca;
    std::vector<ValorTrocado> *m_trocados;
};

// Only the first `quantos` values count, and only strictly positive ones: a line of zeros or
// negatives is not written.
bool algumPositivo(const ValoresLinhaDeclaracao &v, int quantos)
{
    for (int i = 0; i < quantos; ++i)
        if (v[size_t(i)] > 0)
            return true;
    return false;
}

// The file's text as it is built, line after line, each ended by CR LF; the lines' ends are
// noted for whoever wants them apart.
class TextoDoArquivo {
public:
    // About 95 characters per line: the longest record is 93 characters plus CR LF.
    TextoDoArquivo(qsizetype linhas, std::vector<qsizetype> *fins, const CamposDaDeclaracao &campos)
        : m_fins(fins), m_campos(campos)
    {
        m_texto.reserve(linhas * 95);
    }

    void linha(QStringView texto)
    {
        m_texto += texto;
        termina();
    }
    // A record: "{", its type, its fields and "}".
    template <class Tipo> TextoDoArquivo &abre(const Tipo &tipo)
    {
        m_texto += u'{';
        m_texto += tipo;
        return *this;
    }
    TextoDoArquivo &operator<<(QStringView campo)
    {
        m_texto += campo;
        return *this;
    }
    // Delegates to CamposDaDeclaracao so that a failed amount can be cut back from this same text.
    template <class NomeCampo, class NomeTroca>
    TextoDoArquivo &valor(double v, const NomeCampo &campo, const NomeTroca &nome)
    {
        m_campos.valor(m_texto, v, campo, nome);
        return *this;
    }
    void fecha()
    {
        m_texto += u'}';
        termina();
    }
    // Moves the text out; callable only on an rvalue, and leaves this object empty.
    QString texto() && { return std::move(m_texto); }

private:
    // The end is recorded before CR LF is added, so LinhasArquivoDeclaracao can cut lines without
    // their terminator by skipping 2 characters.
    void termina()
    {
        if (m_fins)
            m_fins->push_back(m_texto.size());
        m_texto += QLatin1String("\r\n");
    }

    QString m_texto;
    std::vector<qsizetype> *m_fins;
    const CamposDaDeclaracao &m_campos;
};

// Whether a line holds anything a user typed or the totalling made.
bool algumValor(const ValoresLinhaDeclaracao &v)
{
    // Counts negatives too, unlike algumPositivo, so a line of only negative values that no record
    // carries is still noted in Troca mode.
    return std::any_of(v.begin(), v.end(), [](double x) { return x != 0; });
}

// The two code widths record 03 allows (92 or 93 characters).
bool codigoCfop(const QString &codigo) { return (codigo.size() == 3 || codigo.size() == 4) && soDigitos(codigo); }

QString textoDoArquivo(const DeclaracaoTroca &d, const OpcoesEscritaDeclaracao &opcoes, std::vector<qsizetype> *fins,
                       std::vector<ValorTrocado> *trocados)
{
    const CabecalhoDeclaracao &c = d.cabecalho;
    const CamposDaDeclaracao campos(c, opcoes.foraDoArquivo, trocados);
    // The count covers the lines, the guides, both markers and the two header records.
    TextoDoArquivo t(qsizetype(d.linhas.size() + d.guias.size()) + 4, fins, campos);
    t.linha(MarcaInicialDeclaracao);
    (t.abre(RegistroCabecalho) << c.inscricao << c.referencia
                               << campos.data(c.dtInventarioFinal, "dt_inventario_final", opcoes.todosDados)
                               << campos.valorCabecalho(c.vlTributadoFinal, "vl_tributado_final")
                               << campos.valorCabecalho(c.vlNTributadoFinal, "vl_ntributado_final"))
        .fecha();
    (t.abre(RegistroCabecalho2) << campos.receita(c.coReceita)
                                << campos.data(c.dtInventarioInicial, "dt_inventario_inicial", opcoes.todosDados)
                                << campos.valorCabecalho(c.vlTributadoInicial, "vl_tributado_inicial")
                                << campos.valorCabecalho(c.vlNTributadoInicial, "vl_ntributado_inicial")
                                << campos.indicador(c.inRetificadora))
        .fecha();
    // Returns a lambda, so the field's name text is built only when a value is refused or
    // replaced. The code is captured by reference and lives as long as the declaration.
    const auto coluna = [](int i, const QString &codigo) {
        return [i, &codigo] { return QStringLiteral("Va_Camp%1 da linha %2").arg(i + 1).arg(codigo); };
    };
    const auto nomeValor = [](int i, const LinhaDeclaracao &l) {
        return [i, &l] {
            return ValorTrocado{NomeValorLinhaDeclaracao(l.codigo, l.tipoOperacao, i, l.descricao), {}, {}};
        };
    };

    for (const LinhaDeclaracao &l : d.linhas) {
        // A one-character tipoOperacao is the quadro. Any other length gives a null QChar, which
        // matches no table entry.
        const QChar quadro = l.tipoOperacao.size() == 1 ? l.tipoOperacao.front() : QChar();
        // Quadros 1 to 6 are CFOP lines, written as record 03 with all their values; they are
        // skipped when none is positive.
        if (quadro >= u'1' && quadro <= u'6') {
            if (!algumPositivo(l.valores, ValoresPorLinha))
                continue;
            // A code the reader would not take as a CFOP would cost the whole declaration.
            if (campos.troca() && !codigoCfop(l.codigo)) {
                campos.linhaDeFora(l);
                continue;
            }
            // The code is written as stored, so its 3 or 4 digits decide whether the record is 92
            // or 93 characters long.
            t.abre(RegistroCfop) << l.codigo;
            for (int i = 0; i < ValoresPorLinha; ++i)
                t.valor(l.valores[size_t(i)], coluna(i, l.codigo), nomeValor(i, l));
            t.fecha();
            continue;
        }
        // Any other quadro goes through the table of fixed records.
        const RegistroFixo *f = registroDoCodigo(l.codigo, quadro, opcoes.todosDados);
        if (!f) {
            // The Part leaves such a line out of the file; carrying every line, it is told.
            if (campos.troca() && algumValor(l.valores))
                campos.linhaDeFora(l);
            continue;
        }
        // For quadro '7' only the first four values decide, for the others all of ValoresPorLinha.
        if (!algumPositivo(l.valores, f->quadro == '7' ? 4 : ValoresPorLinha))
            continue;
        t.abre(QLatin1String(f->tipo));
        // Writes only as many amounts as the layout holds, leaving any later values out.
        for (int i = 0; i < valoresDaForma(f->forma); ++i)
            t.valor(l.valores[size_t(i)], coluna(i, l.codigo), nomeValor(i, l));
        // The fourth value is written as the four-character receita, not as an amount.
        if (f->forma == Forma::TresValoresReceita)
            t << CamposDaDeclaracao::receitaDaLinha(l.valores[3]);
        t.fecha();
    }

    // Parcels "1" and "01" of one guide are written alike, and the reader would keep one of them.
    std::set<std::pair<QString, QString>> chavesGuias;
    for (const GuiaDeclaracao &g : d.guias) {
        if (!campos.chaveDaGuia(g))
            continue;
        // Trimmed and zero-padded, so "123" becomes eleven zeros followed by "123".
        const QString guia = CompletaZerosEsquerda(AparaBrancos(g.guia), LarguraGuia);
        const QString parcela = CompletaZerosEsquerda(AparaBrancos(g.parcela), LarguraParcela);
        // The first guide with a given padded key is written. A later one is refused outside Troca
        // mode, or dropped and noted in it.
        if (!chavesGuias.insert({guia, parcela}).second) {
            if (!campos.troca())
                campos.recusa(QStringLiteral("Nu_Parcela da guia ") + g.guia, g.parcela,
                              QStringLiteral("uma guia de cada número e parcela, e outra parcela desta guia se "
                                             "escreve igual"));
            campos.guiaDeFora(g);
            continue;
        }
        (t.abre(RegistroGuia) << guia << parcela << campos.receitaDaGuia(g) << campos.tipoGiam(g))
            .valor(
                g.principal, [&g] { return QStringLiteral("Va_Principal da guia ") + g.guia; },
                [&g] { return CamposDaDeclaracao::daGuia(QStringLiteral("Va_Principal"), g); })
            .fecha();
    }
    t.linha(MarcaFinalDeclaracao);
    return std::move(t).texto();
}

} // namespace

// Needs a 14-digit inscricao and a 6-digit YYYYMM referencia. For "202403" the name is "D" +
// inscricao + "_03_2024.txt". Anything else throws NomeArquivoInvalido.
QString NomeArquivoDeclaracao(const QString &inscricao, const QString &referencia)
{
    if (inscricao.size() != 14 || !soDigitos(inscricao) || referencia.size() != 6 || !soDigitos(referencia))
        throw Erro(NumeroErro::NomeArquivoInvalido,
                   QStringLiteral("Inscrição ou referência inválida para o nome do arquivo: ") + inscricao +
                       QLatin1Char(' ') + referencia);
    return QLatin1Char('D') + inscricao + QLatin1Char('_') + referencia.mid(4, 2) + QLatin1Char('_') +
           referencia.left(4) + QStringLiteral(".txt");
}

// Number text passed through FormataValor, for use in notices.
QString ValorLegivel(double valor)
{
    QString texto = NumeroParaTexto(valor);
    return FormataValor(texto);
}

// Gives "valores a; b; c", one entry per value of the line.
QString ValoresLegiveis(const ValoresLinhaDeclaracao &valores)
{
    QStringList textos;
    for (double v : valores)
        textos << ValorLegivel(v);
    return QStringLiteral("valores ") + textos.join(QStringLiteral("; "));
}

QString NomeLinhaCfop(const QString &codigo) { return QStringLiteral("operação \"") + codigo + QLatin1Char('"'); }

// Cuts the built text at the noted line ends. For "AB\r\nC\r\n", the ends are {2, 5}, which gives
// "AB" and "C", each next line starting at fim + 2.
QStringList LinhasArquivoDeclaracao(const DeclaracaoTroca &declaracao, const OpcoesEscritaDeclaracao &opcoes,
                                    std::vector<ValorTrocado> *trocados)
{
    std::vector<qsizetype> fins;
    const QString texto = textoDoArquivo(declaracao, opcoes, &fins, trocados);
    QStringList linhas;
    linhas.reserve(qsizetype(fins.size()));
    qsizetype inicio = 0;
    for (const qsizetype fim : fins) {
        linhas << texto.mid(inicio, fim - inicio);
        inicio = fim + 2;
    }
    return linhas;
}

// No line ends are needed when the text is kept whole.
QString TextoArquivoDeclaracao(const DeclaracaoTroca &declaracao, const OpcoesEscritaDeclaracao &opcoes,
                               std::vector<ValorTrocado> *trocados)
{
    return textoDoArquivo(declaracao, opcoes, nullptr, trocados);
}

// ---------------------------------------------------------------- reading

qint64 CentavosDoCampo(const QString &campo)
{
    // Matches the writer's negative form: zeros, a minus sign, then digits. So "00000000000-12345"
    // gives -12345.
    static const QRegularExpression negativo(QStringLiteral("^0*-([0-9]+)$"));
    const QRegularExpressionMatch m = negativo.match(campo);
    if (m.hasMatch()) {
        qint64 n = 0;
        for (QChar c : m.capturedView(1))
            n = n * 10 + (c.unicode() - u'0');
        return -n;
    }
    // Otherwise leading spaces and one optional sign are skipped, then digits are read up to the
    // first non-digit. Blank or non-numeric text gives 0.
    qsizetype i = 0;
    while (i < campo.size() && campo[i] == u' ')
        ++i;
    bool negativoSinal = false;
    if (i < campo.size() && (campo[i] == u'-' || campo[i] == u'+'))
        negativoSinal = campo[i++] == u'-';
    qint64 n = 0;
    // A field is 17 characters at most, so the digits always fit.
    for (; i < campo.size() && campo[i] >= u'0' && campo[i] <= u'9' && n < (qint64(1) << 58); ++i)
        n = n * 10 + (campo[i].unicode() - u'0');
    return negativoSinal ? -n : n;
}

namespace {

// The position is 1-based and the field holds centavos: "00000000000012345" gives 123.45.
double valorEm(const QString &linha, int posicao)
{
    return double(CentavosDoCampo(linha.mid(posicao - 1, LarguraValor))) / 100.0;
}

// Digits, or the writer's negative form of an amount.
bool campoValor(QStringView campo)
{
    // Plain digits, or zeros before a minus and then digits. "-5" passes; spaces or a "+" do not.
    if (soDigitos(campo))
        return true;
    const qsizetype menos = campo.indexOf(u'-');
    if (menos < 0 || !soDigitos(campo.mid(menos + 1)))
        return false;
    for (QChar c : campo.left(menos))
        if (c != u'0')
            return false;
    return true;
}

// Empty text counts as blank.
bool branco(QStringView texto)
{
    for (QChar c : texto)
        if (c != u' ')
            return false;
    return true;
}

bool valorOuBranco(QStringView campo) { return branco(campo) || campoValor(campo); }

// Accepts blanks, the underscores, or exactly 8 digits; the date itself is not checked.
bool dataOuBranco(QStringView campo)
{
    return branco(campo) || campo == DataSublinhada || (campo.size() == LarguraData && soDigitos(campo));
}

bool receitaOuBranco(QStringView campo)
{
    return branco(campo) || (campo.size() == LarguraReceita && soDigitos(campo));
}

// YYYYMM with a month from 01 to 12; the year is not checked, so "202413" fails and "000001"
// passes.
bool referenciaValida(QStringView ref)
{
    if (ref.size() != 6 || !soDigitos(ref))
        return false;
    const int mes = ref.mid(4, 2).toInt();
    return mes >= 1 && mes <= 12;
}

// The amounts (and the receita of the layouts that end with one) between the braces of a
// fixed-line record, from position 4.
bool camposNumericos(const QString &linha, int inicio, bool terminaComReceita)
{
    // Runs from the 1-based position `inicio` up to, but not including, the closing brace.
    QStringView campos = QStringView(linha).mid(inicio - 1, linha.size() - inicio);
    // When the layout ends with a receita, the last four characters must be digits and are set
    // aside before the amounts are checked.
    if (terminaComReceita && campos.size() >= LarguraReceita) {
        if (!soDigitos(campos.right(LarguraReceita)))
            return false;
        campos.chop(LarguraReceita);
    }
    // Each full 17-character chunk must be an amount. A shorter remainder passes only if it is
    // empty or all digits.
    while (campos.size() >= LarguraValor) {
        if (!campoValor(campos.left(LarguraValor)))
            return false;
        campos = campos.mid(LarguraValor);
    }
    return campos.isEmpty() || soDigitos(campos);
}

// Used for a single reading. It keeps the decoded lines, builds the result in place, and remembers
// the declarations already seen and the CFOP lines to leave out.
class Leitor {
public:
    // Options and queries are held by reference and must outlive the reader.
    Leitor(const OpcoesImportacaoDeclaracao &o, const ConsultasDeclaracao &c) : m_opcoes(o), m_consultas(c) {}

    LeituraDeclaracao le(const QByteArray &bytes);

private:
    int verificaFormatoCfop(const QString &referencia);
    int validaRegistro(const QString &linha, int numero);
    void guardaRegistro(const QString &linha, bool semOperacao);

    const OpcoesImportacaoDeclaracao &m_opcoes;
    const ConsultasDeclaracao &m_consultas;
    QStringList m_linhas;
    LeituraDeclaracao m_resultado;
    // Inscricao and referencia of each declaration accepted so far in this file, used to detect
    // DeclaracaoRepetida.
    std::set<std::pair<QString, QString>> m_chaves;
    std::set<int> m_semOperacao;     // line numbers of CFOP records the tables lack, left out
    bool m_esperaRegistro02 = false; // the line before was a record 01
    // -1 means the CFOP records have not been counted yet.
    int m_todosCfop = -1, m_antigosCfop = 0, m_novosCfop = 0;
};

// Returns 0 or a refusal code. All 93-character records, or no record 03 at all, give 0. All
// 92-character records give 0 up to year 2002 and CfopAntigoNaoPermitido after it. A mix of both
// gives CfopFormatosMisturados. Other lengths give FormatoInvalido.
int Leitor::verificaFormatoCfop(const QString &referencia)
{
    // The counts cover the whole file whichever record 01 asks: counted once.
    if (m_todosCfop < 0) {
        m_todosCfop = m_antigosCfop = m_novosCfop = 0;
        for (const QString &l : std::as_const(m_linhas)) {
            if (QStringView(l).mid(1, 2) != RegistroCfop)
                continue;
            ++m_todosCfop;
            // A length of 92 means a three-digit old code and 93 a four-digit new one; other
            // lengths count toward neither.
            m_antigosCfop += l.size() == 92;
            m_novosCfop += l.size() == 93;
        }
    }
    const int todos = m_todosCfop, antigos = m_antigosCfop, novos = m_novosCfop;
    if (novos == todos)
        return 0;
    // The year is the first four characters of the YYYYMM referencia.
    const QStringView ano = QStringView(referencia).left(4);
    if (!soDigitos(ano))
        return CodigoRecusaDeclaracao::FormatoInvalido;
    if (antigos == todos)
        return ano.toInt() <= 2002 ? 0 : CodigoRecusaDeclaracao::CfopAntigoNaoPermitido;
    if (antigos > 0 && novos > 0)
        return CodigoRecusaDeclaracao::CfopFormatosMisturados;
    return CodigoRecusaDeclaracao::FormatoInvalido;
}

// Returns 0 or a refusal code. Within one record a later check can overwrite an earlier code, so a
// wrong length followed by a bad field reports FormatoInvalido.
int Leitor::validaRegistro(const QString &linha, int numero)
{
    using namespace CodigoRecusaDeclaracao;
    if (!linha.startsWith(u'{') || !linha.endsWith(u'}'))
        return SemChaves;
    // Each record is read as one whole line: a comma or a quote would have split it.
    if (linha.contains(u',') || linha.contains(u'"'))
        return FormatoInvalido;
    const QString tipo = linha.mid(1, 2);
    if (numero == 2 && tipo != RegistroCabecalho)
        return FaltaRegistro01;
    // Set by le after a 01: the next line must be a 02.
    if (m_esperaRegistro02 && tipo != RegistroCabecalho2)
        return FaltaRegistro02;
    const qsizetype n = linha.size();
    const QStringView l(linha);
    int codigo = 0;

    if (tipo == RegistroCabecalho) {
        if (n != 66)
            codigo = TamanhoInvalido;
        // The first 22 characters after "{" are the type, inscricao and referencia, and all must
        // be digits. Then come the date at index 23 and the two amounts at 31 and 48.
        if (!soDigitos(l.mid(1, 22)) || !referenciaValida(l.mid(17, 6)) || !dataOuBranco(l.mid(23, 8)) ||
            !valorOuBranco(l.mid(31, 17)) || !valorOuBranco(l.mid(48, 17)))
            codigo = FormatoInvalido;
        const QString inscricao = linha.mid(3, 14), referencia = linha.mid(17, 6);
        // A missing taxpayer replaces earlier codes, but a declaration already stored still takes
        // precedence below.
        if (!m_consultas.contribuinteCadastrado(inscricao))
            codigo = ContribuinteNaoCadastrado;
        if (m_consultas.declaracaoCadastrada(inscricao, referencia))
            return DeclaracaoJaCadastrada;
        // The key is kept only for a record that is otherwise valid.
        if (codigo == 0 && !m_chaves.insert({inscricao, referencia}).second)
            return DeclaracaoRepetida;
        return codigo;
    }
    if (tipo == RegistroCabecalho2) {
        // A 02 not right after a 01 is refused.
        if (!m_esperaRegistro02)
            return Registro02Repetido;
        if (n != 51)
            codigo = TamanhoInvalido;
        // Index 49 is the indicator, accepted as S or N in either case.
        if (!soDigitos(l.mid(1, 2)) || !receitaOuBranco(l.mid(3, 4)) || !dataOuBranco(l.mid(7, 8)) ||
            !valorOuBranco(l.mid(15, 17)) || !valorOuBranco(l.mid(32, 17)) ||
            (l.mid(49, 1).toString().toUpper() != u"S" && l.mid(49, 1).toString().toUpper() != u"N"))
            codigo = FormatoInvalido;
        return codigo;
    }
    if (tipo == RegistroCfop) {
        // For a wrong length no lookup is made. The code is FormatoInvalido if the inner
        // characters are not all digits, else TamanhoInvalido.
        if (n != 92 && n != 93) {
            codigo = TamanhoInvalido;
            if (!soDigitos(l.mid(1, n - 2)))
                codigo = FormatoInvalido;
            return codigo;
        }
        const int largura = n == 93 ? 4 : 3;
        // Type and code must be digits, then five amounts from 1-based position 7 (old) or 8
        // (new).
        if (!soDigitos(l.mid(1, 2 + largura)) || !camposNumericos(linha, 4 + largura, false))
            codigo = FormatoInvalido;
        const QString cfop = linha.mid(3, largura);
        // Four-digit codes are looked up as operations, three-digit ones as old CFOPs.
        const bool existe = largura == 4 ? m_consultas.operacaoExiste(cfop) : m_consultas.cfopAntigoExiste(cfop);
        if (!existe) {
            // With deixaOperacaoDesconhecida, an otherwise valid line with an unknown code is
            // noted by number and kept apart later; otherwise the file is refused.
            if (m_opcoes.deixaOperacaoDesconhecida && codigo == 0)
                m_semOperacao.insert(numero);
            else
                codigo = OperacaoNaoCadastrada;
        }
        return codigo;
    }
    if (tipo == RegistroGuia) {
        if (n != 42)
            codigo = TamanhoInvalido;
        // Covers the type, the guide (14), the parcel (2) and the receita (4); the type character
        // at index 23 is not checked.
        if (!soDigitos(l.mid(1, 22)))
            codigo = FormatoInvalido;
        // A bad amount returns at once, overriding any size code set above.
        if (!campoValor(l.mid(24, 17)))
            return FormatoInvalido;
        return codigo;
    }
    const RegistroFixo *r = registroDoTipo(tipo);
    // Unknown types and types "27" to "36" pass unchecked; the two-character strings compare in
    // numeric order.
    if (!r || tipo > QLatin1String("26"))
        return 0; // records the validation leaves alone
    const bool aceito =
        n == tamanhoDaForma(r->forma) || (tipo == u"04" && n == 55) || ((tipo == u"05" || tipo == u"06") && n == 38);
    if (!aceito)
        codigo = TamanhoInvalido;
    // The trailing receita is checked only for a full-length 59-character record of that layout.
    if (!soDigitos(l.mid(1, 2)) || !camposNumericos(linha, 4, r->forma == Forma::TresValoresReceita && n == 59))
        return FormatoInvalido;
    return codigo;
}

// Expects a record that validaRegistro accepted, with a 01 already stored, since every other type
// is added to the last declaration.
void Leitor::guardaRegistro(const QString &linha, bool semOperacao)
{
    const QString tipo = linha.mid(1, 2);
    if (tipo == RegistroCabecalho) {
        DeclaracaoLida d;
        CabecalhoDeclaracao &c = d.cabecalho;
        c.inscricao = linha.mid(3, 14);
        c.referencia = linha.mid(17, 6);
        c.dtInventarioFinal = AparaBrancos(linha.mid(23, 8));
        const auto textoValor = [](const QString &campo) {
            // Blank gives an empty value; anything else gives the centavos as integer text, the
            // form valorCabecalho writes.
            return vazio(campo) ? QString() : QString::number(CentavosDoCampo(AparaBrancos(campo)));
        };
        c.vlTributadoFinal = textoValor(linha.mid(31, 17));
        c.vlNTributadoFinal = textoValor(linha.mid(48, 17));
        m_resultado.declaracoes.push_back(std::move(d));
        return;
    }
    DeclaracaoLida &d = m_resultado.declaracoes.back();
    if (tipo == RegistroCabecalho2) {
        CabecalhoDeclaracao &c = d.cabecalho;
        const auto textoValor = [](const QString &campo) {
            return vazio(campo) ? QString() : QString::number(CentavosDoCampo(AparaBrancos(campo)));
        };
        c.coReceita = AparaBrancos(linha.mid(3, 4));
        c.dtInventarioInicial = AparaBrancos(linha.mid(7, 8));
        c.vlTributadoInicial = textoValor(linha.mid(15, 17));
        c.vlNTributadoInicial = textoValor(linha.mid(32, 17));
        c.inRetificadora = linha.mid(49, 1);
        return;
    }
    if (tipo == RegistroGuia) {
        // Guide number, parcel, receita and type are taken as raw text; the amount starts at
        // position 25.
        d.guias.push_back({linha.mid(3, 14), linha.mid(17, 2), linha.mid(19, 4), linha.mid(23, 1), valorEm(linha, 25)});
        return;
    }
    LinhaLida l;
    // The column is 1-based and marked as set, so columns the record lacks stay unset.
    const auto define = [&l](int coluna, double valor) {
        l.valores[size_t(coluna - 1)] = valor;
        l.define[size_t(coluna - 1)] = true;
    };
    if (tipo == RegistroCfop) {
        const bool antigo = linha.size() == 92;
        // Amounts start at 1-based position 7 after a three-digit code, or 8 after a four-digit
        // one.
        const int inicio = antigo ? 7 : 8;
        for (int i = 0; i < ValoresPorLinha; ++i)
            define(i + 1, valorEm(linha, inicio + LarguraValor * i));
        // A line whose operation is unknown keeps its raw code and goes to a separate list.
        if (semOperacao) {
            l.codigo = linha.mid(3, antigo ? 3 : 4);
            d.linhasSemOperacao.push_back(std::move(l));
            return;
        }
        if (!antigo) {
            l.codigo = linha.mid(3, 4);
        } else {
            l.cfopAntigo = linha.mid(3, 3);
            // An old code is turned into a new one by CfopNovoAgrupado; agrupado is set only when
            // a new code comes back.
            l.codigo = CfopNovoAgrupado(l.cfopAntigo);
            l.agrupado = !l.codigo.isEmpty();
        }
        d.linhas.push_back(std::move(l));
        return;
    }
    const RegistroFixo *r = registroDoTipo(tipo);
    // Records 27 and 28 are stored only with gravaRegistros27e28; unknown types are dropped.
    if (!r || (r->soTodosDados && !m_opcoes.gravaRegistros27e28))
        return;
    l.codigo = QLatin1String(r->codigo);
    // The short 04 fills columns 2 to 4, and the short 05 fills columns 2 and 3.
    if (tipo == u"04" && linha.size() == 55) {
        for (int i = 0; i < 3; ++i)
            define(i + 2, valorEm(linha, 4 + LarguraValor * i));
    } else if (tipo == u"05" && linha.size() == 38) {
        for (int i = 0; i < 2; ++i)
            define(i + 2, valorEm(linha, 4 + LarguraValor * i));
    } else {
        for (int i = 0; i < valoresDaForma(r->forma); ++i)
            define(i + 1, valorEm(linha, 4 + LarguraValor * i));
        if (r->forma == Forma::TresValoresReceita)
            define(4, double(CentavosDoCampo(linha.mid(54, LarguraReceita))));
    }
    d.linhas.push_back(std::move(l));
}

} // namespace

// Works in two passes: first validate every line up to the final marker, then store them, so a
// refused file yields no declarations.
LeituraDeclaracao Leitor::le(const QByteArray &bytes)
{
    using namespace CodigoRecusaDeclaracao;
    LeituraDeclaracao &r = m_resultado;
    if (bytes.isEmpty()) {
        r.situacao = SituacaoLeituraDeclaracao::Vazio;
        return r;
    }
    // Splits at LF only; the CR is removed from each line below.
    m_linhas = Windows1252::decodifica(bytes).split(QLatin1Char('\n'));
    // A file ending in a line break leaves an empty last piece, which is dropped.
    if (m_linhas.back().isEmpty())
        m_linhas.removeLast(); // the line end of the last line
    for (QString &l : m_linhas)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // The first line must be exactly the start marker.
    if (m_linhas.isEmpty() || m_linhas.front() != MarcaInicialDeclaracao) {
        r.situacao = SituacaoLeituraDeclaracao::NaoEhArquivo;
        return r;
    }

    int fim = -1; // index of the last-line marker
    for (int i = 1; i < m_linhas.size(); ++i) {
        const QString &linha = m_linhas[i];
        const int numero = i + 1;
        r.linha = numero;
        // The inscricao and referencia are recorded before validation, so a refusal message can
        // name the declaration.
        if (linha.mid(1, 2) == RegistroCabecalho) {
            r.inscricao = linha.mid(3, 14);
            r.referencia = linha.mid(17, 6);
            if (m_opcoes.verificaFormatoCfop)
                r.codigo = verificaFormatoCfop(r.referencia);
            if (r.codigo)
                break;
        }
        // Lines after the final marker are never read.
        if (linha == MarcaFinalDeclaracao) {
            fim = i;
            break;
        }
        r.codigo = validaRegistro(linha, numero);
        if (r.codigo)
            break;
        // After each accepted line, notes whether the next must be a 02.
        m_esperaRegistro02 = linha.mid(1, 2) == RegistroCabecalho;
    }
    // A marker right after the start means no 01. A marker right after a 01 means no 02. Either
    // way, r.linha names the marker's line.
    if (!r.codigo && fim > 0) {
        if (fim == 1)
            r.codigo = FaltaRegistro01;
        else if (m_esperaRegistro02)
            r.codigo = FaltaRegistro02;
        r.linha = fim + 1;
    }
    if (r.codigo) {
        r.situacao = SituacaoLeituraDeclaracao::Recusado;
        return r;
    }
    // All lines were read without finding the final marker.
    if (fim < 0) {
        r.situacao = SituacaoLeituraDeclaracao::SemMarcaFinal;
        return r;
    }
    // Line numbers are i + 1 to match the keys noted in m_semOperacao.
    for (int i = 1; i < fim; ++i)
        guardaRegistro(m_linhas[i], m_semOperacao.count(i + 1) > 0);
    r.situacao = SituacaoLeituraDeclaracao::Aceito;
    r.linha = 0;
    return r;
}

// A fresh Leitor each call, so no counts or keys carry over between files.
LeituraDeclaracao LeArquivoDeclaracao(const QByteArray &bytes, const OpcoesImportacaoDeclaracao &opcoes,
                                      const ConsultasDeclaracao &consultas)
{
    return Leitor(opcoes, consultas).le(bytes);
}

// Accepted files give an empty message; the other states give fixed texts. A refusal adds the
// reason, the inscricao and the referencia as MM/YYYY.
MensagemRecusa MensagemLeituraDeclaracao(const LeituraDeclaracao &leitura, const OpcoesImportacaoDeclaracao &opcoes)
{
    const QString atencao = QStringLiteral("Atenção");
    switch (leitura.situacao) {
    case SituacaoLeituraDeclaracao::Aceito: return {};
    case SituacaoLeituraDeclaracao::Vazio:
        return {QStringLiteral("Arquivo vazio. Não possui dados de Declaração.\nImportação cancelada."), atencao};
    case SituacaoLeituraDeclaracao::NaoEhArquivo:
        return {QStringLiteral("Este arquivo não é de Importação e Exportação de Declaração."), atencao};
    case SituacaoLeituraDeclaracao::SemMarcaFinal:
        return {QStringLiteral("Este arquivo não foi devidamente gerado.\nMarca no final do arquivo não encontrado.\n"
                               "Importação cancelada !"),
                atencao};
    case SituacaoLeituraDeclaracao::Recusado: break;
    }
    const QString ref = leitura.referencia.mid(4, 2) + QLatin1Char('/') + leitura.referencia.left(4);
    return {QStringLiteral("Declaração não importada !\n\n") + MotivoRecusaDeclaracao(leitura, opcoes) +
                QStringLiteral("\n\nInscrição Estadual : ") + leitura.inscricao +
                QStringLiteral("\nReferencia         : ") + ref + QStringLiteral("\n\nImportação não efetuada !"),
            atencao};
}

// Maps the refusal code to its reason. Code 0, or any code not listed, gives empty text; the
// wording for DeclaracaoJaCadastrada depends on textoJaConstaSemAcento.
QString MotivoRecusaDeclaracao(const LeituraDeclaracao &leitura, const OpcoesImportacaoDeclaracao &opcoes)
{
    using namespace CodigoRecusaDeclaracao;
    QString motivo;
    switch (leitura.codigo) {
    case TamanhoInvalido: motivo = QStringLiteral("Tamanho de registro inválido."); break;
    case OperacaoNaoCadastrada: motivo = QStringLiteral("Operacao nao cadastrada."); break;
    case FaltaRegistro01:
        motivo = QStringLiteral("A linha %1 do arquivo deve conter um registro do tipo 01.").arg(leitura.linha);
        break;
    case FaltaRegistro02:
        motivo = QStringLiteral("A linha %1 do arquivo deve conter um registro do tipo 02.").arg(leitura.linha);
        break;
    case SemChaves:
        motivo = QStringLiteral("Cada linha deve comecar com o sinal de abre chaves \"{\"\n"
                                "e terminhar com o sinal de fecha chaves \"}\" .");
        break;
    case FormatoInvalido: motivo = QStringLiteral("Registro com formato de dados invalido."); break;
    case ContribuinteNaoCadastrado:
        motivo = QStringLiteral("Contribuinte com inscrição ") + leitura.inscricao +
                 QStringLiteral(" não encontrado.\nFavor cadastrar ou importar a FAC deste contribuinte antes de\n"
                                "proceder com a importação da declaração.");
        break;
    case DeclaracaoJaCadastrada:
        motivo = (opcoes.textoJaConstaSemAcento ? QStringLiteral("Ja consta") : QStringLiteral("Já consta")) +
                 QStringLiteral(" declaração para esta referência.\nSe mesmo assim deseja importar a declaração, "
                                "primeiramente\nexclua a declaração previamente cadastrada.");
        break;
    case CfopAntigoNaoPermitido: motivo = QStringLiteral("Formato de CFOP não permitido para esta data"); break;
    case CfopFormatosMisturados: motivo = QStringLiteral("Declaração com CFOP no formato antigo E atual.\n"); break;
    case DeclaracaoRepetida:
        motivo = QStringLiteral("A linha %1 do arquivo repete uma declaração já contida nele.").arg(leitura.linha);
        break;
    case Registro02Repetido:
        motivo = QStringLiteral("A linha %1 do arquivo contém um registro do tipo 02 que não segue "
                                "um registro do tipo 01.")
                     .arg(leitura.linha);
        break;
    }
    return motivo;
}
