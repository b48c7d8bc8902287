/*
 * Reads a line-oriented report template language into shared Dados and caches each file by path
 * until it, or a picture it loaded, changes. The template's tables, joins, filter, order and zero
 * rule are compiled into one SQLite query, and the rows read are laid out as ModeloPagina pages.
 * LeitorModelo passes each line's first word to a member that fills Dados through a Leitura, which
 * parses and checks tokens and refuses the line with its number. CompiladorConsulta resolves names
 * against the data file's own schema, Paginador places the band's rows and the groups' headers and
 * footers on sheets, and formata turns each column value into its printed text.
 */
#include "ModeloRelatorio.h"

#include "Banco.h"
#include "BancoArquivos.h"
#include "Datas.h"
#include "Erro.h"
#include "Identificadores.h"
#include "Texto.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
// Source named in every Erro raised while reading or running a template.
const QString OrigemRelatorio = QStringLiteral("Relatório");

// entreAspas keeps a quoted word apart from a bare one, so a quoted "hoje" or "esquerda" stays
// literal text and is never taken as a keyword.
struct Token {
    QString texto;
    bool entreAspas = false;
};

// A line's words; a text between double quotes is one word ("" inside is a quote).
bool separa(const QString &linha, QList<Token> &tokens)
{
    qsizetype i = 0;
    while (i < linha.size()) {
        if (linha.at(i).isSpace()) {
            ++i;
            continue;
        }
        Token t;
        if (linha.at(i) == u'"') {
            t.entreAspas = true;
            ++i;
            for (;;) {
                // The line ended inside quotes: false, which linha turns into "aspas sem
                // fechamento".
                if (i >= linha.size())
                    return false;
                if (linha.at(i) == u'"') {
                    // A doubled quote inside quotes gives one quote character, so "a""b" yields
                    // the text a"b.
                    if (i + 1 < linha.size() && linha.at(i + 1) == u'"') {
                        t.texto += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t.texto += linha.at(i++);
            }
        } else {
            // A bare word also stops at a quote, so abc"d" gives two tokens: abc and a quoted d.
            while (i < linha.size() && !linha.at(i).isSpace() && linha.at(i) != u'"')
                t.texto += linha.at(i++);
        }
        tokens.append(t);
    }
    return true;
}

// Quotes an SQL identifier by doubling its inner quotes, so a name my"t becomes "my""t".
QString aspasSql(const QString &nome)
{
    QString n = nome;
    n.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

bool ehPalavra(const Token &t, const char *palavra)
{
    // A quoted token never counts as a keyword.
    return !t.entreAspas && t.texto.compare(QLatin1String(palavra), Qt::CaseInsensitive) == 0;
}

// Moves an item down by dy: both ends of a line, or the retangulo that every other item kind has.
void desloca(ModeloPagina::Item &item, double dy)
{
    std::visit(
        [dy](auto &i) {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, LinhaModelo>) {
                i.de.ry() += dy;
                i.ate.ry() += dy;
            } else {
                i.retangulo.translate(0, dy);
            }
        },
        item);
}

// soma is summed in Paginador::valor and is not one of formata's cases.
const QString Soma = QStringLiteral("soma");
// Names parte accepts after a field's colon, besides the registered ones.
const QStringList Formatadores{QStringLiteral("apara"),  QStringLiteral("cpfcnpj"),  QStringLiteral("cep"),
                               QStringLiteral("data"),   QStringLiteral("valor"),    QStringLiteral("numero"),
                               QStringLiteral("simnao"), QStringLiteral("semzeros"), Soma};

QString textoDe(const QVariant &v)
{
    // Null becomes an empty text, and a double goes through NumeroParaTexto instead of QVariant's
    // own conversion.
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return NumeroParaTexto(v.toDouble());
    return v.toString();
}

QHash<QString, FormatadorRelatorio> &formatadoresRegistrados()
{
    // Function-local static, so the registry exists before its first use. Keys are lower case,
    // matching the lower-cased formatter that parte stores.
    static QHash<QString, FormatadorRelatorio> f;
    return f;
}

bool formatadorConhecido(const QString &nome)
{
    // Checked while the template is read, so an unknown formatter refuses the template line at
    // load time.
    return Formatadores.contains(nome) || formatadoresRegistrados().contains(nome);
}

QString formata(const QString &formatador, const QVariant &v)
{
    const QString t = textoDe(v);
    if (formatador.isEmpty())
        return t;
    // A registered formatter is looked up first, so it takes precedence over a built-in of the
    // same name; like most built-ins it receives the text from textoDe.
    if (const auto it = formatadoresRegistrados().constFind(formatador); it != formatadoresRegistrados().cend())
        return (*it)(t);
    if (formatador == u"apara")
        return AparaBrancos(t);
    if (formatador == u"cpfcnpj")
        return FormataCpfCnpj(t);
    // cep takes the first five and last three characters, so 01310100 gives 01310-100; the length
    // is not checked.
    if (formatador == u"cep")
        return t.left(5) + u'-' + t.right(3);
    if (formatador == u"data")
        return DataArmazenadaParaTexto(t);
    if (formatador == u"valor")
        return ValorArmazenadoParaTexto(t);
    // numero converts the variant to a double itself instead of using textoDe's text; null stays
    // blank.
    if (formatador == u"numero") {
        if (v.isNull())
            return QString();
        QString texto = NumeroParaTexto(v.toDouble());
        return FormataValor(texto);
    }
    if (formatador == u"simnao")
        return t == u"S" ? QStringLiteral("SIM") : QStringLiteral("NÃO");
    // semzeros is the last built-in and the fall-through.
    return RetiraZerosEsquerda(t); // semzeros
}
}

// Everything read from one template, shared by copies of ModeloRelatorio. A field is referred to
// everywhere by its index in colunas, which is also its position in the query's SELECT list.
struct ModeloRelatorio::Dados {
    // Where an item stands: on every page, in the detail band, or in a group's header or footer.
    enum class Lugar { Pagina, Faixa, Cabecalho, Rodape };
    struct Coluna {
        QString tabela;
        QString coluna;
        // Used by conclui to report an undeclared table at the line that first named it.
        int linha = 0; // where the template first names it
    };
    // One piece of a label's value; the pieces are concatenated in order. For a Campo, coluna
    // indexes colunas.
    struct Parte {
        enum class Tipo { Literal, Campo, Formula, Hoje } tipo = Tipo::Literal;
        QString texto; // literal text, or the formula's key
        int coluna = -1;
        QString formatador;
    };
    // A page item and how to fill it. valor and temValor come from a rotulo line, colunaFigura is
    // the column of a picture whose image comes from the data, and grupo indexes grupos for header
    // and footer items and is -1 otherwise.
    struct Item {
        ModeloPagina::Item item;
        QList<Parte> valor;
        bool temValor = false;
        int colunaFigura = -1;
        Lugar lugar = Lugar::Pagina;
        int grupo = -1;
    };
    struct Grupo {
        Parte chave;        // a new group starts where this value changes
        QStringList sempre; // key values whose header and footer stand even without rows
        bool temCabecalho = false, temRodape = false, repete = false;
        double alturaCabecalho = 0, alturaRodape = 0;
    };
    struct Juncao {
        QString tabela;
        // Each pair holds two indices into colunas.
        QList<std::pair<int, int>> pares; // columns equal to each other
    };
    struct Formula {
        QString nome;
        QString padrao;
    };

    QString origem;
    QSizeF pagina;
    QList<Item> itens;
    QHash<QString, Formula> formulas; // by lower-case name
    QStringList ordemFormulas;
    QString tabela;
    QList<Juncao> juncoes;
    QList<TermoSelecao> filtro;
    // Indices into colunas, in order of sort priority.
    QList<int> ordem;
    // Indices into colunas: a row is dropped when all of these are zero or null.
    QList<int> omiteZeros;
    QStringList figuras; // picture files read with the template
    QList<Grupo> grupos;
    QList<Coluna> colunas;
    bool temFaixa = false;
    // faixaY is the band's top, faixaAltura the height of one row, faixaLinhas the rows that fit
    // on a sheet.
    double faixaY = 0, faixaAltura = 0;
    int faixaLinhas = 0;

    // True for the dados table or any junta table, ignoring case.
    bool declarada(const QString &tabela) const
    {
        if (tabela.compare(this->tabela, Qt::CaseInsensitive) == 0)
            return true;
        for (const Juncao &j : juncoes)
            if (j.tabela.compare(tabela, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    // Index of table.column, ignoring case. A new column is appended with the line that first
    // names it, so a field written twice shares one SELECT column.
    int coluna(const QString &tabela, const QString &coluna, int linha)
    {
        for (int i = 0; i < colunas.size(); ++i)
            if (colunas[i].tabela.compare(tabela, Qt::CaseInsensitive) == 0 &&
                colunas[i].coluna.compare(coluna, Qt::CaseInsensitive) == 0)
                return i;
        colunas.append({tabela, coluna, linha});
        return int(colunas.size()) - 1;
    }
};

namespace {
[[noreturn]] void recusaLinha(const QString &origem, int linha, const QString &motivo)
{
    throw Erro(NumeroErroRelatorio::ModeloInvalido,
               QStringLiteral("Modelo de relatório %1, linha %2: %3").arg(origem).arg(linha).arg(motivo),
               OrigemRelatorio);
}

// One line's tokens and its number, with typed access; each accessor refuses the line instead of
// returning a bad value. It keeps references to the caller's token list and text, so linha can
// build it before separa fills the list.
class Leitura {
public:
    Leitura(ModeloRelatorio::Dados &d, int numero, const QList<Token> &t, const QString &texto)
        : m_d(d), m_linha(numero), m_t(t), m_texto(texto)
    {}

    [[noreturn]] void recusa(const QString &motivo) const { recusaLinha(m_d.origem, m_linha, motivo); }
    qsizetype tamanho() const { return m_t.size(); }
    const QString &texto() const { return m_texto; } // the whole line
    const Token &at(qsizetype i) const
    {
        // An index past the end refuses with "faltam valores", so optional trailing values must be
        // guarded with tamanho().
        if (i >= m_t.size())
            recusa(QStringLiteral("faltam valores"));
        return m_t.at(i);
    }
    double numero(qsizetype i) const
    {
        bool ok = false;
        const Token &t = at(i);
        // A quoted token is never a number, even "12"; a bare one must convert as a whole.
        const double v = t.entreAspas ? 0 : t.texto.toDouble(&ok);
        if (!ok)
            recusa(QStringLiteral("número esperado em vez de \"%1\"").arg(t.texto));
        return v;
    }
    // x, y, width and height from four consecutive tokens.
    QRectF retangulo(qsizetype i) const { return QRectF(numero(i), numero(i + 1), numero(i + 2), numero(i + 3)); }
    QString texto(qsizetype i) const
    {
        if (!at(i).entreAspas)
            recusa(QStringLiteral("texto entre aspas esperado"));
        return at(i).texto;
    }
    QString nome(qsizetype i) const
    {
        const Token &t = at(i);
        // Quoted words, {fields} and @formulas are refused, so a name cannot be taken for a value.
        if (t.entreAspas || t.texto.isEmpty() || t.texto.startsWith(u'{') || t.texto.startsWith(u'@'))
            recusa(QStringLiteral("nome esperado em vez de \"%1\"").arg(t.texto));
        return t.texto;
    }
    // A {TABELA.Coluna} of a table the template reads.
    int campo(const QString &texto) const
    {
        // Both table and column must be identifiers of letters, digits and underscores inside the
        // braces. A match registers the column in Dados.
        static const QRegularExpression re(
            QStringLiteral(R"(^\{([A-Za-z_][A-Za-z0-9_]*)\.([A-Za-z_][A-Za-z0-9_]*)\}$)"));
        const auto m = re.match(texto);
        if (!m.hasMatch())
            recusa(QStringLiteral("campo {TABELA.Coluna} esperado em vez de \"%1\"").arg(texto));
        return m_d.coluna(m.captured(1), m.captured(2), m_linha);
    }
    // A quoted token is literal text; a bare hoje in any case is today's date. @name is a formula,
    // which must be declared on an earlier line. Anything else is a field with an optional
    // formatter after the closing brace, so {CLI.Cpf}:CpfCnpj gives the column for CLI.Cpf with
    // formatter cpfcnpj.
    ModeloRelatorio::Dados::Parte parte(const Token &t) const
    {
        using Parte = ModeloRelatorio::Dados::Parte;
        Parte p;
        if (t.entreAspas) {
            p.texto = t.texto;
            return p;
        }
        if (t.texto.compare(QLatin1String("hoje"), Qt::CaseInsensitive) == 0) {
            p.tipo = Parte::Tipo::Hoje;
            return p;
        }
        if (t.texto.startsWith(u'@')) {
            p.tipo = Parte::Tipo::Formula;
            p.texto = t.texto.mid(1).toLower();
            if (!m_d.formulas.contains(p.texto))
                recusa(QStringLiteral("fórmula %1 não declarada").arg(t.texto));
            return p;
        }
        p.tipo = Parte::Tipo::Campo;
        QString nomeCampo = t.texto;
        const qsizetype doisPontos = nomeCampo.lastIndexOf(u':');
        // The colon counts only right after a closing brace; any other colon stays in the text,
        // and campo then refuses it.
        if (doisPontos > 0 && nomeCampo.at(doisPontos - 1) == u'}') {
            p.formatador = nomeCampo.mid(doisPontos + 1).toLower();
            nomeCampo = nomeCampo.left(doisPontos);
            if (!formatadorConhecido(p.formatador))
                recusa(QStringLiteral("formatador desconhecido: %1").arg(p.formatador));
        }
        p.coluna = campo(nomeCampo);
        return p;
    }
    // era says whether the token was an alignment word; when it is not, Esquerda is returned with
    // era false.
    Alinhamento alinhamento(const Token &t, bool &era) const
    {
        era = true;
        if (ehPalavra(t, "esquerda"))
            return Alinhamento::Esquerda;
        if (ehPalavra(t, "direita"))
            return Alinhamento::Direita;
        if (ehPalavra(t, "centro"))
            return Alinhamento::Centro;
        era = false;
        return Alinhamento::Esquerda;
    }

private:
    ModeloRelatorio::Dados &m_d;
    int m_linha;
    const QList<Token> &m_t;
    const QString &m_texto;
};
}

// The copy operations copy the shared pointer, so copies share one Dados.
ModeloRelatorio::ModeloRelatorio() : d(std::make_shared<Dados>()) {}
ModeloRelatorio::~ModeloRelatorio() = default;
ModeloRelatorio::ModeloRelatorio(const ModeloRelatorio &) = default;
ModeloRelatorio &ModeloRelatorio::operator=(const ModeloRelatorio &) = default;
ModeloRelatorio::ModeloRelatorio(ModeloRelatorio &&) noexcept = default;
ModeloRelatorio &ModeloRelatorio::operator=(ModeloRelatorio &&) noexcept = default;

void RegistraFormatadorRelatorio(const QString &nome, FormatadorRelatorio formatador)
{
    // Registering a name again replaces the earlier formatter.
    formatadoresRegistrados().insert(nome.toLower(), std::move(formatador));
}

namespace {
// What a file was when it was read: a change of either means it must be read again.
struct MarcaArquivo {
    QString caminho;
    qint64 tamanho = -1;
    qint64 alterado = -1;

    // A missing file gets size and time -1, so it counts as unchanged while it stays missing and
    // as changed once it appears.
    static MarcaArquivo de(const QString &caminho)
    {
        const QFileInfo info(caminho);
        return info.exists() ? MarcaArquivo{caminho, info.size(), info.lastModified().toMSecsSinceEpoch()}
                             : MarcaArquivo{caminho};
    }
    bool atual() const
    {
        const MarcaArquivo agora = de(caminho);
        // Only size and modification time are compared; the content is not.
        return agora.tamanho == tamanho && agora.alterado == alterado;
    }
};

struct ModeloLido {
    // The picture files are marked after the template is read.
    QList<MarcaArquivo> arquivos; // the template, then its pictures
    ModeloRelatorio modelo;
};

QHash<QString, ModeloLido> &modelosLidos()
{
    // Keyed by the path exactly as passed, so two spellings of one file are cached twice.
    static QHash<QString, ModeloLido> lidos;
    return lidos;
}
} // namespace

// Runs under one mutex. A cached template is returned while the file and every picture it loaded
// keep their size and modification time; otherwise the entry is dropped and the file read again. A
// template that fails to read throws before insert, so nothing is cached for it.
ModeloRelatorio ModeloRelatorio::carrega(const QString &caminho)
{
    static QMutex guarda;
    const QMutexLocker trava(&guarda);
    if (const auto it = modelosLidos().constFind(caminho); it != modelosLidos().cend()) {
        if (std::all_of(it->arquivos.cbegin(), it->arquivos.cend(), [](const MarcaArquivo &m) { return m.atual(); }))
            return it->modelo;
        modelosLidos().erase(it);
    }
    // Marked before reading: a change while it is read is seen at the next load.
    const MarcaArquivo marca = MarcaArquivo::de(caminho);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Erro(NumeroErroRelatorio::ModeloAusente,
                   QStringLiteral("Modelo de relatório não encontrado: %1").arg(caminho), OrigemRelatorio);
    // Read as UTF-8; le throws ModeloInvalido on any bad line.
    ModeloLido lido{{marca}, le(QString::fromUtf8(arquivo.readAll()), caminho)};
    for (const QString &figura : std::as_const(lido.modelo.d->figuras))
        lido.arquivos << MarcaArquivo::de(figura);
    modelosLidos().insert(caminho, lido);
    return lido.modelo;
}

namespace {
// Reads a template line by line; each statement of the language is one member.
class LeitorModelo {
public:
    explicit LeitorModelo(ModeloRelatorio::Dados &d) : m_d(d) {}

    // The first statement must be "relatorio 1". Each later one looks up its first word in lower
    // case and calls that member through a pointer. le passes only lines that are not blank after
    // trimming, so t has at least one token.
    void linha(int numero, const QString &texto)
    {
        QList<Token> t;
        const Leitura l(m_d, numero, t, texto);
        if (!separa(texto, t))
            l.recusa(QStringLiteral("aspas sem fechamento"));
        const QString comando = t.first().texto.toLower();
        if (!m_cabecalho) {
            if (comando != u"relatorio" || l.numero(1) != 1)
                l.recusa(QStringLiteral("a primeira linha deve ser \"relatorio 1\""));
            m_cabecalho = true;
            return;
        }
        const auto it = comandos().constFind(comando);
        if (it == comandos().cend())
            l.recusa(QStringLiteral("comando desconhecido: %1").arg(t.first().texto));
        (this->*(*it))(l);
    }

    // What only the whole file shows.
    void conclui() const
    {
        // No "relatorio 1" line, or no pagina line with a non-empty size.
        if (!m_cabecalho || m_d.pagina.isEmpty())
            throw Erro(NumeroErroRelatorio::ModeloInvalido,
                       QStringLiteral("Modelo de relatório %1 sem página").arg(m_d.origem), OrigemRelatorio);
        // A faixa, cabecalho or rodape was left open without fim.
        if (m_lugar != Lugar::Pagina)
            throw Erro(NumeroErroRelatorio::ModeloInvalido,
                       QStringLiteral("Modelo de relatório %1: %2 sem fim").arg(m_d.origem, nomeLugar(m_lugar)),
                       OrigemRelatorio);
        // Groups are laid out only inside the band.
        if (!m_d.grupos.isEmpty() && !m_d.temFaixa)
            throw Erro(NumeroErroRelatorio::ModeloInvalido,
                       QStringLiteral("Modelo de relatório %1: grupo sem faixa").arg(m_d.origem), OrigemRelatorio);
        // Checked only at the end because dados and junta may come after the fields that name
        // their tables.
        for (const Dados::Coluna &c : std::as_const(m_d.colunas))
            if (!m_d.declarada(c.tabela))
                recusaLinha(m_d.origem, c.linha,
                            QStringLiteral("a tabela %1 não está em dados nem junta").arg(c.tabela));
    }

private:
    using Dados = ModeloRelatorio::Dados;
    using Lugar = Dados::Lugar;
    using Comando = void (LeitorModelo::*)(const Leitura &);
    // The statements of the language, by their lower-case word.
    static const QHash<QString, Comando> &comandos();

    static QString nomeLugar(Lugar l)
    {
        return l == Lugar::Faixa       ? QStringLiteral("faixa")
               : l == Lugar::Cabecalho ? QStringLiteral("cabecalho")
                                       : QStringLiteral("rodape");
    }

    // An item of the section being read.
    Dados::Item &item(ModeloPagina::Item i)
    {
        // Items inside a header or footer belong to the last group declared. The reference
        // returned stays valid only until the next append.
        const bool doGrupo = m_lugar == Lugar::Cabecalho || m_lugar == Lugar::Rodape;
        m_d.itens.append({std::move(i), {}, false, -1, m_lugar, doGrupo ? int(m_d.grupos.size()) - 1 : -1});
        return m_d.itens.last();
    }

    // pagina width height, in the same units as the item positions.
    void pagina(const Leitura &l) { m_d.pagina = QSizeF(l.numero(1), l.numero(2)); }

    void fonte(const Leitura &l)
    {
        // Becomes the font of every later texto and rotulo line: a quoted family and a size, then
        // any of negrito and italico.
        m_fonte = Fonte{l.texto(1), l.numero(2), false, false};
        for (qsizetype i = 3; i < l.tamanho(); ++i) {
            if (ehPalavra(l.at(i), "negrito"))
                m_fonte.negrito = true;
            else if (ehPalavra(l.at(i), "italico"))
                m_fonte.italico = true;
            else
                l.recusa(QStringLiteral("negrito ou italico esperado"));
        }
    }

    void texto(const Leitura &l)
    {
        // texto x y w h "caption" [alignment]: a fixed caption with no name.
        RotuloModelo r{QString(), -1, l.texto(5), l.retangulo(1), m_fonte};
        bool era = false;
        if (l.tamanho() > 6)
            r.alinhamento = l.alinhamento(l.at(6), era);
        // A seventh token is allowed only when it is an alignment word.
        if (l.tamanho() > 7 || (l.tamanho() == 7 && !era))
            l.recusa(QStringLiteral("texto: sobra \"%1\"").arg(l.at(l.tamanho() - 1).texto));
        item(r);
    }

    void rotulo(const Leitura &l)
    {
        // rotulo name x y w h, then in any order: alignment words, oculto, preserva n, and value
        // parts joined in the order written.
        RotuloModelo r{l.nome(1), -1, QString(), l.retangulo(2), m_fonte};
        QList<Dados::Parte> partes;
        for (qsizetype i = 6; i < l.tamanho(); ++i) {
            bool era = false;
            const Alinhamento a = l.alinhamento(l.at(i), era);
            if (era)
                r.alinhamento = a;
            else if (ehPalavra(l.at(i), "oculto"))
                r.visivel = false;
            else if (ehPalavra(l.at(i), "preserva")) {
                const double n = l.numero(++i);
                // preserva needs a whole number of zero or more.
                if (n < 0 || n != std::floor(n))
                    l.recusa(QStringLiteral("preserva: número de caracteres esperado"));
                r.preservados = int(n);
            } else
                partes.append(l.parte(l.at(i)));
        }
        // A sum runs over a group's rows, which only a footer has.
        for (const Dados::Parte &p : std::as_const(partes))
            if (p.formatador == Soma && m_lugar != Lugar::Rodape)
                l.recusa(QStringLiteral("soma só no rodapé de um grupo"));
        Dados::Item &novo = item(r);
        novo.valor = partes;
        novo.temValor = true;
    }

    void linhaDesenhada(const Leitura &l)
    {
        // linha x1 y1 x2 y2, then espessura n or pontilhada.
        LinhaModelo li{QPointF(l.numero(1), l.numero(2)), QPointF(l.numero(3), l.numero(4))};
        for (qsizetype i = 5; i < l.tamanho(); ++i) {
            if (ehPalavra(l.at(i), "espessura"))
                li.espessura = l.numero(++i);
            else if (ehPalavra(l.at(i), "pontilhada"))
                li.estilo = EstiloTraco::Pontilhado;
            else
                l.recusa(QStringLiteral("espessura ou pontilhada esperado"));
        }
        item(li);
    }

    void caixa(const Leitura &l)
    {
        RetanguloModelo c{l.retangulo(1)};
        for (qsizetype i = 5; i < l.tamanho(); ++i) {
            if (ehPalavra(l.at(i), "espessura")) {
                c.espessura = l.numero(++i);
            } else if (ehPalavra(l.at(i), "pontilhada")) {
                c.estilo = EstiloTraco::Pontilhado;
            } else if (ehPalavra(l.at(i), "cheia")) {
                // cheia takes the next token as a colour QColor can parse, such as a colour name
                // or #rrggbb.
                c.preenchimento = QColor(l.at(++i).texto);
                if (!c.preenchimento.isValid())
                    l.recusa(QStringLiteral("cor inválida"));
            } else {
                l.recusa(QStringLiteral("espessura, pontilhada ou cheia esperado"));
            }
        }
        item(c);
    }

    void figura(const Leitura &l)
    {
        // figura name x y w h, then either arquivo "path" or a field whose value holds the image
        // bytes.
        FiguraModelo f{l.nome(1), l.retangulo(2)};
        int coluna = -1;
        if (ehPalavra(l.at(6), "arquivo")) {
            // A picture that is missing prints as nothing, as an empty picture box would.
            m_d.figuras << CaminhoNoPrograma(l.texto(7));
            f.imagem.load(m_d.figuras.last());
        } else {
            coluna = l.campo(l.at(6).texto);
        }
        item(f).colunaFigura = coluna;
    }

    void formula(const Leitura &l)
    {
        const QString nome = l.nome(1);
        // Declaring a name twice replaces its default, while ordemFormulas lists it twice.
        m_d.formulas.insert(nome.toLower(), {nome, l.tamanho() > 2 ? l.texto(2) : QString()});
        m_d.ordemFormulas << nome;
    }

    void dados(const Leitura &l)
    {
        // Only one dados table per template.
        if (!m_d.tabela.isEmpty())
            l.recusa(QStringLiteral("dados repetido"));
        m_d.tabela = l.nome(1);
    }

    // {A} = {B} [and {C} = {D} ...]
    void junta(const Leitura &l)
    {
        // junta TABLE field = field [and field = field ...]: from token 2 the tokens come in
        // fours, so two conditions give two pairs.
        if (m_d.tabela.isEmpty())
            l.recusa(QStringLiteral("junta antes de dados"));
        m_d.juncoes.append({l.nome(1), {}});
        for (qsizetype i = 2;; i += 4) {
            if (l.at(i + 1).texto != u"=")
                l.recusa(QStringLiteral("= esperado"));
            const int a = l.campo(l.at(i).texto);
            const int b = l.campo(l.at(i + 2).texto);
            m_d.juncoes.last().pares.append({a, b});
            if (l.tamanho() <= i + 3)
                break;
            if (!ehPalavra(l.at(i + 3), "and"))
                l.recusa(QStringLiteral("and esperado"));
        }
    }

    void filtro(const Leitura &l)
    {
        try {
            // Everything after the six characters of the word filtro goes to LeSelecao, and its
            // error becomes this line's refusal.
            m_d.filtro += LeSelecao(l.texto().mid(6));
        } catch (const Erro &e) {
            l.recusa(e.descricao());
        }
        // Registering each term's field puts it in the SELECT list and lets conclui check its
        // table; fields already registered are reused.
        for (const TermoSelecao &termo : std::as_const(m_d.filtro))
            l.campo(QStringLiteral("{%1.%2}").arg(termo.tabela, termo.coluna));
    }

    void ordem(const Leitura &l)
    {
        for (qsizetype i = 1; i < l.tamanho(); ++i)
            m_d.ordem << l.campo(l.at(i).texto);
    }

    void omiteZeros(const Leitura &l)
    {
        for (qsizetype i = 1; i < l.tamanho(); ++i)
            m_d.omiteZeros << l.campo(l.at(i).texto);
        if (m_d.omiteZeros.isEmpty())
            l.recusa(QStringLiteral("omitezeros sem campos"));
    }

    void faixa(const Leitura &l)
    {
        if (m_d.temFaixa)
            l.recusa(QStringLiteral("um relatório tem uma faixa só"));
        if (m_lugar != Lugar::Pagina)
            l.recusa(QStringLiteral("faixa dentro de %1").arg(nomeLugar(m_lugar)));
        m_d.temFaixa = true;
        m_lugar = Lugar::Faixa;
        // faixa y altura linhas; the band's items follow until fim. The row count is truncated, so
        // 2.7 gives 2.
        m_d.faixaY = l.numero(1);
        m_d.faixaAltura = l.numero(2);
        m_d.faixaLinhas = int(l.numero(3));
        if (m_d.faixaLinhas < 1 || m_d.faixaAltura <= 0)
            l.recusa(QStringLiteral("faixa sem linhas"));
    }

    void grupo(const Leitura &l)
    {
        if (m_lugar != Lugar::Pagina)
            l.recusa(QStringLiteral("grupo dentro de %1").arg(nomeLugar(m_lugar)));
        // Groups nest in the order declared: the first is the outermost.
        Dados::Grupo g;
        // The key must be a field, possibly formatted, but never a sum.
        g.chave = l.parte(l.at(1));
        if (g.chave.tipo != Dados::Parte::Tipo::Campo || g.chave.formatador == Soma)
            l.recusa(QStringLiteral("grupo: um campo {TABELA.Coluna} esperado"));
        if (l.tamanho() > 2) {
            if (!ehPalavra(l.at(2), "sempre"))
                l.recusa(QStringLiteral("grupo: sobra \"%1\"").arg(l.at(2).texto));
            // Only the outermost group: a row-less inner one would need its outer one's value.
            if (!m_d.grupos.isEmpty())
                l.recusa(QStringLiteral("sempre só no primeiro grupo"));
            // The sempre values are quoted texts, compared with the key as formatted.
            for (qsizetype i = 3; i < l.tamanho(); ++i)
                g.sempre << l.texto(i);
            if (g.sempre.isEmpty())
                l.recusa(QStringLiteral("sempre sem valores"));
        }
        m_d.grupos.append(g);
    }

    void cabecalho(const Leitura &l) { secaoDeGrupo(l, true); }
    void rodape(const Leitura &l) { secaoDeGrupo(l, false); }

    // Opens the header or footer of the last group declared, with its height; only a header may
    // add repete. It stays open until fim.
    void secaoDeGrupo(const Leitura &l, bool ehCabecalho)
    {
        const QString comando = ehCabecalho ? QStringLiteral("cabecalho") : QStringLiteral("rodape");
        if (m_d.grupos.isEmpty() || m_lugar != Lugar::Pagina)
            l.recusa(QStringLiteral("%1 fora de um grupo").arg(comando));
        Dados::Grupo &g = m_d.grupos.last();
        bool &tem = ehCabecalho ? g.temCabecalho : g.temRodape;
        if (tem)
            l.recusa(QStringLiteral("%1 repetido no grupo").arg(comando));
        tem = true;
        (ehCabecalho ? g.alturaCabecalho : g.alturaRodape) = l.numero(1);
        for (qsizetype i = 2; i < l.tamanho(); ++i) {
            if (!ehCabecalho || !ehPalavra(l.at(i), "repete"))
                l.recusa(QStringLiteral("%1: sobra \"%2\"").arg(comando, l.at(i).texto));
            g.repete = true;
        }
        m_lugar = ehCabecalho ? Lugar::Cabecalho : Lugar::Rodape;
    }

    void fim(const Leitura &l)
    {
        // fim closes whichever of band, header or footer is open.
        if (m_lugar == Lugar::Pagina)
            l.recusa(QStringLiteral("fim sem faixa"));
        m_lugar = Lugar::Pagina;
    }

    ModeloRelatorio::Dados &m_d;
    Fonte m_fonte;
    bool m_cabecalho = false; // the first line, "relatorio 1", was read
    Lugar m_lugar = Lugar::Pagina;
};

const QHash<QString, LeitorModelo::Comando> &LeitorModelo::comandos()
{
    static const QHash<QString, Comando> c{
        {QStringLiteral("pagina"), &LeitorModelo::pagina},
        {QStringLiteral("fonte"), &LeitorModelo::fonte},
        {QStringLiteral("texto"), &LeitorModelo::texto},
        {QStringLiteral("rotulo"), &LeitorModelo::rotulo},
        {QStringLiteral("linha"), &LeitorModelo::linhaDesenhada},
        {QStringLiteral("caixa"), &LeitorModelo::caixa},
        {QStringLiteral("figura"), &LeitorModelo::figura},
        {QStringLiteral("formula"), &LeitorModelo::formula},
        {QStringLiteral("dados"), &LeitorModelo::dados},
        {QStringLiteral("junta"), &LeitorModelo::junta},
        {QStringLiteral("filtro"), &LeitorModelo::filtro},
        {QStringLiteral("ordem"), &LeitorModelo::ordem},
        {QStringLiteral("omitezeros"), &LeitorModelo::omiteZeros},
        {QStringLiteral("faixa"), &LeitorModelo::faixa},
        {QStringLiteral("grupo"), &LeitorModelo::grupo},
        {QStringLiteral("cabecalho"), &LeitorModelo::cabecalho},
        {QStringLiteral("rodape"), &LeitorModelo::rodape},
        {QStringLiteral("fim"), &LeitorModelo::fim},
    };
    return c;
}
} // namespace

ModeloRelatorio ModeloRelatorio::le(const QString &texto, const QString &origem)
{
    ModeloRelatorio modelo;
    modelo.d->origem = origem;
    LeitorModelo leitor(*modelo.d);
    // Each line is trimmed, which also removes a trailing carriage return. Lines are numbered from
    // 1, skipped blank and # lines included, so errors point at the file's own line.
    const QStringList linhas = texto.split(u'\n');
    for (int n = 0; n < linhas.size(); ++n) {
        const QString linha = linhas[n].trimmed();
        if (!linha.isEmpty() && !linha.startsWith(u'#'))
            leitor.linha(n + 1, linha);
    }
    leitor.conclui();
    return modelo;
}

QStringList ModeloRelatorio::formulas() const { return d->ordemFormulas; }

namespace {
// Names of the data file's own tables and columns, found without regard to case.
class Esquema {
public:
    explicit Esquema(const EscopoBanco &banco) : m_banco(banco) {}

    QString tabela(const QString &nome)
    {
        return primeiro(
            m_banco.consulta(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                                            "AND name = ? COLLATE NOCASE"),
                             {nome}));
    }
    QString coluna(const QString &tabela, const QString &nome)
    {
        return primeiro(m_banco.consulta(
            QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"), {tabela, nome}));
    }

private:
    static QString primeiro(const Registros &rs) { return rs.eof() ? QString() : rs.texto(0); }

    const EscopoBanco &m_banco;
};

[[noreturn]] void selecaoRecusada(const QString &motivo)
{
    throw Erro(NumeroErroRelatorio::SelecaoInvalida, QStringLiteral("Fórmula de seleção inválida: %1").arg(motivo),
               OrigemRelatorio);
}

// The statement that reads a template's rows: its columns in the order the template first names
// them, every compared value bound.
struct ConsultaRelatorio {
    QString sql;
    QVariantList parametros;
};

// Compiles a template's tables, joins, filter, order and zero rule, with the selection's terms,
// into SQL on the data file's own names. A name the file lacks is the template's fault, or the
// selection's when the selection wrote it.
class CompiladorConsulta {
public:
    CompiladorConsulta(const ModeloRelatorio::Dados &d, const EscopoBanco &banco) : m_d(d), m_esquema(banco) {}

    // SELECT lists every column in colunas order, so the column at index i of the rows read is
    // Dados column i. With no fields, SELECT 1 keeps the statement valid. Joins are LEFT JOIN, so
    // a row without a match still prints, with its joined columns null.
    ConsultaRelatorio compila(const QList<TermoSelecao> &termos)
    {
        QStringList colunas;
        for (const ModeloRelatorio::Dados::Coluna &c : m_d.colunas)
            colunas << coluna(c.tabela, c.coluna, false);
        ConsultaRelatorio c;
        c.sql = QStringLiteral("SELECT ") + (colunas.isEmpty() ? QStringLiteral("1") : colunas.join(u", ")) +
                QStringLiteral(" FROM ") + aspasSql(tabela(m_d.tabela, false));
        for (const ModeloRelatorio::Dados::Juncao &j : m_d.juncoes) {
            QStringList iguais;
            for (const auto &[a, b] : j.pares)
                iguais << colunas[a] + QStringLiteral(" = ") + colunas[b];
            c.sql += QStringLiteral(" LEFT JOIN ") + aspasSql(tabela(j.tabela, false)) + QStringLiteral(" ON ") +
                     iguais.join(QStringLiteral(" AND "));
        }
        QStringList condicoes;
        // The template's filter and the caller's terms are all ANDed, each value bound to its ? in
        // order.
        for (const TermoSelecao &t : m_d.filtro + termos) {
            condicoes << coluna(t.tabela, t.coluna, true) + QLatin1Char(' ') + t.operador + QStringLiteral(" ?");
            c.parametros << t.valor;
        }
        // NOT (a = 0 AND b = 0) drops only the rows where every listed field is zero or null; a
        // single nonzero field keeps the row.
        if (!m_d.omiteZeros.isEmpty()) {
            QStringList zeros;
            for (int i : m_d.omiteZeros)
                zeros << QStringLiteral("COALESCE(") + colunas[i] + QStringLiteral(", 0) = 0");
            condicoes << QStringLiteral("NOT (") + zeros.join(QStringLiteral(" AND ")) + u')';
        }
        if (!condicoes.isEmpty())
            c.sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
        if (!m_d.ordem.isEmpty()) {
            QStringList ordem;
            for (int i : m_d.ordem)
                ordem << colunas[i];
            c.sql += QStringLiteral(" ORDER BY ") + ordem.join(u", ");
        }
        return c;
    }

private:
    // Cached by lower-case name, so each table is looked up once per compilation. A missing name
    // is reported as the selection's error when daSelecao is set, otherwise as the template's.
    QString tabela(const QString &nome, bool daSelecao)
    {
        const QString chave = nome.toLower();
        if (!m_tabelas.contains(chave)) {
            const QString real = m_esquema.tabela(nome);
            if (real.isEmpty()) {
                if (daSelecao)
                    selecaoRecusada(QStringLiteral("tabela %1 inexistente").arg(nome));
                throw Erro(NumeroErroRelatorio::ModeloInvalido,
                           QStringLiteral("Modelo de relatório %1: tabela %2 inexistente").arg(m_d.origem, nome),
                           OrigemRelatorio);
            }
            m_tabelas.insert(chave, real);
        }
        return m_tabelas.value(chave);
    }
    // The column as SQL names it, table and all.
    QString coluna(const QString &nomeTabela, const QString &nome, bool daSelecao)
    {
        const QString t = tabela(nomeTabela, daSelecao);
        const QString c = m_esquema.coluna(t, nome);
        if (c.isEmpty()) {
            if (daSelecao)
                selecaoRecusada(QStringLiteral("coluna %1.%2 inexistente").arg(nomeTabela, nome));
            throw Erro(
                NumeroErroRelatorio::ModeloInvalido,
                QStringLiteral("Modelo de relatório %1: coluna %2.%3 inexistente").arg(m_d.origem, nomeTabela, nome),
                OrigemRelatorio);
        }
        // Qualified and quoted, such as "Cli"."Nome", so the same column name in two joined tables
        // stays apart.
        return aspasSql(t) + QLatin1Char('.') + aspasSql(c);
    }

    const ModeloRelatorio::Dados &m_d;
    Esquema m_esquema;
    QHash<QString, QString> m_tabelas; // lower-case name as written → the file's own name
};

// Lays a template's items out on pages over the rows read: the items outside the band once a
// page, the band's rows and its groups' headers and footers one under the other.
class Paginador {
public:
    using Dados = ModeloRelatorio::Dados;

    // Today's date is formatted once, so every page of the report shows the same date.
    Paginador(const Dados &d, Registros &linhas, const QHash<QString, QString> &formulas)
        : m_d(d), m_linhas(linhas), m_formulas(formulas), m_hoje(Hoje().toString(QStringLiteral("dd/MM/yyyy")))
    {}

    QList<ModeloPagina> paginas()
    {
        QList<ModeloPagina> paginas;
        // Each sheet gets every item outside the band, filled from the sheet's first row. Each
        // band, header or footer item is then added once for every placement of its kind and
        // group, moved down by that placement's y, so these items are written relative to the top
        // of their row.
        for (const Folha &folha : distribui()) {
            ModeloPagina pagina(m_d.pagina);
            for (const Dados::Item &i : m_d.itens) {
                if (i.lugar == Lugar::Pagina) {
                    // Index -1, so labels outside the band keep their own index.
                    adiciona(pagina, preenche(i, folha.primeira, folha.primeira, 0, -1));
                    continue;
                }
                for (const Colocado &c : folha.colocados)
                    if (c.lugar == i.lugar && c.grupo == i.grupo)
                        adiciona(pagina, preenche(i, c.linha, c.inicio, c.y, c.indice, c.semLinhas));
            }
            paginas.append(std::move(pagina));
        }
        return paginas;
    }

private:
    using Lugar = Dados::Lugar;
    // A band item placed: a row, or a group's header or footer.
    struct Colocado {
        // linha is the row whose values show, inicio the first row of the group for sums, y the
        // top on the sheet, and indice the count of this kind and group on the sheet so far.
        Lugar lugar;
        int grupo;
        int linha, inicio;
        double y;
        int indice;
        std::optional<QString> semLinhas; // a group without rows: its key value
    };
    struct Folha {
        // Also the row a sheet break happened at.
        int primeira = 0; // the row the items outside the band show
        QList<Colocado> colocados;
    };

    // Where the first group's "sempre" values that no row brings stand: before the first row
    // whose key is greater (the rows come ordered by it), in the order of the values.
    QList<std::pair<int, QString>> gruposSemLinhas()
    {
        QList<std::pair<int, QString>> faltam;
        if (m_d.grupos.isEmpty())
            return faltam;
        const Dados::Parte &chave = m_d.grupos[0].chave;
        Dados::Parte bruta = chave;
        bruta.formatador.clear();
        const int quantidade = m_linhas.quantidade();
        QStringList chaves, brutas;
        for (int r = 0; r < quantidade; ++r) {
            chaves << valor({chave}, r, r);
            brutas << valor({bruta}, r, r);
        }
        QStringList sempre = m_d.grupos[0].sempre;
        sempre.sort();
        for (const QString &v : std::as_const(sempre)) {
            if (chaves.contains(formata(chave.formatador, v)))
                continue;
            int antes = 0;
            while (antes < quantidade && brutas[antes] <= v)
                ++antes;
            faltam.append({antes, v});
        }
        return faltam;
    }

    // Each row, and the header and footer of each group where its value changes (an outer
    // group's change closes the inner ones too), one under the other from the band's top, on a
    // new page when the next one does not fit in the band's rows; the first group's values that
    // must stand without rows get their header and footer in their place.
    QList<Folha> distribui()
    {
        // There is always at least one sheet, so with no band or no rows the items outside the
        // band still print on one page.
        QList<Folha> folhas(1);
        if (!m_d.temFaixa)
            return folhas;
        const int quantidade = m_linhas.quantidade();
        const int niveis = int(m_d.grupos.size());
        // For example, faixaY 3000 with 20 rows of 240 gives a limit of 7800.
        const double limite = m_d.faixaY + m_d.faixaLinhas * m_d.faixaAltura;
        double y = m_d.faixaY;
        QHash<int, int> contagem; // per page: how many of each kind, for the labels' indices
        QList<int> inicios(niveis, 0);
        int abertos = 0;                  // groups whose header has been placed
        std::optional<QString> semLinhas; // the first group's value standing open without rows
        const auto poe = [&](Lugar lugar, int grupo, int linha, int inicio, double altura) {
            // The key lugar*1000+grupo gives each kind and group its own counter, which restarts
            // on each sheet and becomes the labels' array index.
            int &n = contagem[int(lugar) * 1000 + grupo];
            folhas.last().colocados.append(
                {lugar, grupo, linha, inicio, y, n++, grupo == 0 ? semLinhas : std::nullopt});
            y += altura;
        };
        const auto coloca = [&](Lugar lugar, int grupo, int linha, int inicio, double altura) {
            // A new sheet starts only when the current one already has something, so an item
            // taller than the band still goes on a sheet of its own; the 0.5 absorbs rounding. The
            // open groups whose header repeats get it again at the top of the new sheet.
            if (y + altura > limite + 0.5 && !folhas.last().colocados.isEmpty()) {
                folhas.append(Folha{linha, {}});
                y = m_d.faixaY;
                contagem.clear();
                for (int g = 0; g < abertos; ++g)
                    if (m_d.grupos[g].repete)
                        poe(Lugar::Cabecalho, g, inicios[g], inicios[g], m_d.grupos[g].alturaCabecalho);
            }
            poe(lugar, grupo, linha, inicio, altura);
        };
        // Closes groups from the innermost down to level ate, each footer showing the group's last
        // row. After each footer abertos drops to g, so only groups still open repeat their header
        // on a later sheet.
        const auto fecha = [&](int ate, int ultima) {
            for (int g = niveis - 1; g >= ate; --g) {
                if (m_d.grupos[g].temRodape)
                    coloca(Lugar::Rodape, g, ultima, inicios[g], m_d.grupos[g].alturaRodape);
                abertos = g;
            }
        };
        // Places the header and footer back to back for a sempre value no row has. While semLinhas
        // is set, poe tags group 0's placements with the value, so valor prints the key and
        // blanks.
        const auto grupoSemLinhas = [&](const QString &chave, int linha) {
            const Dados::Grupo &g = m_d.grupos[0];
            semLinhas = chave;
            inicios[0] = linha;
            if (g.temCabecalho)
                coloca(Lugar::Cabecalho, 0, linha, linha, g.alturaCabecalho);
            abertos = 1;
            if (g.temRodape)
                coloca(Lugar::Rodape, 0, linha, linha, g.alturaRodape);
            abertos = 0;
            semLinhas.reset();
        };
        const QList<std::pair<int, QString>> faltam = gruposSemLinhas();
        qsizetype proximo = 0;
        QStringList chaves(niveis), anteriores;
        for (int r = 0; r < quantidade; ++r) {
            for (int g = 0; g < niveis; ++g)
                chaves[g] = valor({m_d.grupos[g].chave}, r, r);
            bool continua = r > 0;
            // When missing values fall before row r, all open groups close first, and the row then
            // opens every group again (muda stays 0).
            if (proximo < faltam.size() && faltam[proximo].first == r) {
                if (continua)
                    fecha(0, r - 1);
                for (; proximo < faltam.size() && faltam[proximo].first == r; ++proximo)
                    grupoSemLinhas(faltam[proximo].second, r);
                continua = false;
            }
            // muda is the outermost level whose key changed. With two levels, going from keys
            // (A,1) to (A,2) gives muda 1, so only the inner footer and header are placed.
            int muda = 0;
            if (continua) {
                while (muda < niveis && chaves[muda] == anteriores[muda])
                    ++muda;
                fecha(muda, r - 1);
            }
            for (int g = muda; g < niveis; ++g) {
                inicios[g] = r;
                abertos = g;
                if (m_d.grupos[g].temCabecalho)
                    coloca(Lugar::Cabecalho, g, r, r, m_d.grupos[g].alturaCabecalho);
                abertos = g + 1;
            }
            // The row itself, after any headers it opened.
            coloca(Lugar::Faixa, -1, r, r, m_d.faixaAltura);
            anteriores = chaves;
        }
        if (quantidade > 0)
            fecha(0, quantidade - 1);
        // Values greater than every key, or all of them when there are no rows, go after the last
        // row.
        for (; proximo < faltam.size(); ++proximo)
            grupoSemLinhas(faltam[proximo].second, quantidade);
        return folhas;
    }

    // Rows are only stepped forward, so going back rewinds to the first row and steps forward
    // again; m_atual tracks the current row.
    void posiciona(int linha)
    {
        if (linha < m_atual) {
            m_linhas.primeiro();
            m_atual = 0;
        }
        for (; m_atual < linha; ++m_atual)
            m_linhas.proximo();
    }

    // A footer's sums run over its group's rows, from `inicio` to `linha`. A group without rows
    // shows its key value, sums of nothing, and every other field blank.
    QString valor(const QList<Dados::Parte> &partes, int linha, int inicio,
                  const std::optional<QString> &semLinhas = std::nullopt)
    {
        QString texto;
        // A group without rows: other parts print as usual, a sum prints as zero in numero format,
        // the group's key field prints the value, and every other field prints nothing.
        if (semLinhas) {
            for (const Dados::Parte &p : partes) {
                if (p.tipo != Dados::Parte::Tipo::Campo)
                    texto += valor({p}, linha, inicio);
                else if (p.formatador == Soma)
                    texto += formata(QStringLiteral("numero"), 0.0);
                else if (p.coluna == m_d.grupos[0].chave.coluna)
                    texto += formata(p.formatador, *semLinhas);
            }
            return texto;
        }
        // A text built on the data is blank when there are no data, separators and all.
        if (linha >= m_linhas.quantidade())
            for (const Dados::Parte &p : partes)
                if (p.tipo == Dados::Parte::Tipo::Campo)
                    return texto;
        for (const Dados::Parte &p : partes) {
            switch (p.tipo) {
            case Dados::Parte::Tipo::Literal: texto += p.texto; break;
            case Dados::Parte::Tipo::Formula: texto += m_formulas.value(p.texto); break;
            case Dados::Parte::Tipo::Hoje: texto += m_hoje; break;
            case Dados::Parte::Tipo::Campo:
                if (p.formatador == Soma) {
                    // In whole hundredths, so that a long column adds up to what its lines show.
                    qint64 centavos = 0;
                    // A footer's rows run from its group's first row to the last, bounded by the
                    // rows read.
                    for (int k = inicio; k <= linha && k < m_linhas.quantidade(); ++k) {
                        posiciona(k);
                        centavos += qRound64(m_linhas.numero(p.coluna) * 100);
                    }
                    texto += formata(QStringLiteral("numero"), double(centavos) / 100);
                } else {
                    posiciona(linha);
                    texto += formata(p.formatador, m_linhas.valor(p.coluna));
                }
                break;
            }
        }
        return texto;
    }

    QImage figura(int coluna, int linha)
    {
        QImage imagem;
        // Past the last row, or with bytes that do not decode, the image stays null.
        if (linha < m_linhas.quantidade()) {
            posiciona(linha);
            imagem.loadFromData(m_linhas.valor(coluna).toByteArray());
        }
        return imagem;
    }

    ModeloPagina::Item preenche(const Dados::Item &origem, int linha, int inicio, double dy, int indice,
                                const std::optional<QString> &semLinhas = std::nullopt)
    {
        // A copy of the template item, so the same item can be filled once per placement.
        ModeloPagina::Item item = origem.item;
        if (auto *r = std::get_if<RotuloModelo>(&item)) {
            if (origem.temValor)
                r->texto = valor(origem.valor, linha, inicio, semLinhas);
            // Only a named label with no index of its own gets one, so the band's repeated labels
            // become an array such as lblX(0), lblX(1) on each sheet.
            if (indice >= 0 && r->indice < 0 && !r->nome.isEmpty())
                r->indice = indice;
        } else if (auto *f = std::get_if<FiguraModelo>(&item); f && origem.colunaFigura >= 0 && !semLinhas) {
            f->imagem = figura(origem.colunaFigura, linha);
        }
        if (dy != 0)
            desloca(item, dy);
        return item;
    }

    static void adiciona(ModeloPagina &pagina, const ModeloPagina::Item &i)
    {
        // Passes the variant back to ModeloPagina's typed adder for its kind.
        std::visit(
            [&pagina](const auto &x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, RotuloModelo>)
                    pagina.adicionaRotulo(x);
                else if constexpr (std::is_same_v<T, LinhaModelo>)
                    pagina.adicionaLinha(x);
                else if constexpr (std::is_same_v<T, RetanguloModelo>)
                    pagina.adicionaRetangulo(x);
                else
                    pagina.adicionaFigura(x);
            },
            i);
    }

    const Dados &m_d;
    Registros &m_linhas;
    const QHash<QString, QString> &m_formulas; // by lower-case name
    const QString m_hoje;
    int m_atual = 0; // the row m_linhas stands on
};
} // namespace

QList<ModeloPagina> ModeloRelatorio::paginas(const QString &selecao, const QMap<QString, QString> &formulas) const
{
    // Selection terms may name only the dados or junta tables.
    const QList<TermoSelecao> termos = LeSelecao(selecao);
    for (const TermoSelecao &t : termos)
        if (!d->declarada(t.tabela))
            selecaoRecusada(QStringLiteral("a tabela %1 não é lida por este relatório").arg(t.tabela));

    QHash<QString, QString> valores;
    for (auto it = d->formulas.cbegin(); it != d->formulas.cend(); ++it)
        valores.insert(it.key(), it->padrao);
    // The caller's values replace defaults only for formulas the template declares, matched
    // ignoring case; other keys are ignored.
    for (auto it = formulas.cbegin(); it != formulas.cend(); ++it)
        if (valores.contains(it.key().toLower()))
            valores.insert(it.key().toLower(), it.value());

    Registros linhas;
    // A template without dados runs no query and opens no database.
    if (!d->tabela.isEmpty()) {
        EscopoBanco banco(CaminhoBanco(), ModoBanco::Leitura);
        const ConsultaRelatorio consulta = CompiladorConsulta(*d, banco).compila(termos);
        linhas = banco.consulta(consulta.sql, consulta.parametros);
    }
    return Paginador(*d, linhas, valores).paginas();
}

void ModeloRelatorio::imprime(const QString &selecao, const QMap<QString, QString> &formulas) const
{
    const QList<ModeloPagina> lista = paginas(selecao, formulas);
    Impressora &p = Printer();
    // One print job: NewPage only between pages, and a single EndDoc after the last one.
    p.PaginaPropria();
    for (int i = 0; i < lista.size(); ++i) {
        if (i > 0)
            p.NewPage();
        lista[i].desenha(p);
    }
    p.EndDoc();
}
