/*
 * Writes and reads the FAC exchange file: a contributor's row and its partners' rows as numbered
 * item lines, each wrapped in quotes, opened by MarcaInicialFac and closed by a control line
 * holding a check code. TextosArquivoFac walks the two static item tables in their vector order,
 * turns each row value into text by its form, and passes any value outside the Windows-1252 line
 * to ajustaItem. TextoArquivoFac then quotes each text and ends it with CR LF. LeArquivoFac undoes
 * that quoting, checks the marker and the check code, and regroups the item lines into one
 * contributor table and one table per partner, splitting at item 67.
 */
#include "TrocaFac.h"

#include "CamposEditorFac.h"
#include "CodigoControle.h"
#include "Erro.h"
#include "Identificadores.h"
#include "Texto.h"
#include "Windows1252.h"

#include <QRegularExpression>


namespace {

using F = FormaItemFac;

// Wraps every line, and Texto items lose it to TrocaAspas, so a quote inside a written text can
// come only from an Armazenado item.
const QString Aspas = QStringLiteral("\"");
// The reader takes the first text after the marker that starts with these digits as the control
// line; when it groups items, the same line parses as item 0.
const QString LinhaControle = QStringLiteral("000");
// Each partner's block starts at this number, so the reader opens a new partner table at every
// line that carries it.
constexpr int PrimeiroItemSocio = 67;
// Contributor items numbered from here up are written only with itensProdutorRural; every lower
// number is always written.
constexpr int PrimeiroItemProdutorRural = 97;

// An absent key and a null value both give an empty QString, so a missing column writes a line
// holding only the item's number.
QString textoDe(const RegistroFac &registro, const QString &chave)
{
    const auto it = registro.find(chave);
    return it == registro.end() || it->second.isNull() ? QString() : it->second.toString();
}

// `chave` is the item's column as the row's keys name it (lower case).
QString valorDoItem(const RegistroFac &registro, const ItemFac &item, const QString &chave)
{
    // An Indicador whose column is absent gives "N". ConstanteN ignores the row.
    switch (item.forma) {
    case F::Armazenado: return textoDe(registro, chave);
    case F::Texto: return TrocaAspas(textoDe(registro, chave));
    case F::Indicador: {
        const auto it = registro.find(chave);
        return it != registro.end() && IndicadorFac(it->second.toString()) ? QStringLiteral("S") : QStringLiteral("N");
    }
    case F::ConstanteN: return QStringLiteral("N");
    }
    // A forma outside the four cases writes an empty value.
    return QString();
}

// The row keys of the items' columns, made once for each table of items.
std::vector<QString> chavesDe(const std::vector<ItemFac> &itens)
{
    // Kept in the same order as the items, so TextosArquivoFac can index both with one counter.
    std::vector<QString> chaves;
    chaves.reserve(itens.size());
    for (const ItemFac &item : itens)
        chaves.push_back(QString::fromLatin1(item.coluna).toLower());
    return chaves;
}

// A stored text the file cannot carry as it stands (found by the caller's one pass over it):
// composed, it may fit; otherwise it is refused, or written with "?" for each character the code
// page lacks and its lines made one as a paste makes them, since a break would split the item's line.
void ajustaItem(QString &valor, const ItemFac &item, const RegistroFac *socio, const OpcoesEscritaFac &opcoes,
                std::vector<ValorTrocado> *trocados)
{
    // When the composed text has no character outside the line, it is written composed and nothing
    // goes to `trocados`.
    valor = Windows1252::compoe(valor);
    const qsizetype fora = Windows1252::PrimeiroForaDaLinha(valor);
    if (fora < 0)
        return;
    const QString coluna = QLatin1String(item.coluna);
    // Set only for a partner's item, to that partner's cpf_cgc_socio, so the refusal or notice can
    // name which partner's field it was.
    const std::optional<QString> doSocio =
        socio ? std::optional<QString>(textoDe(*socio, QStringLiteral("cpf_cgc_socio"))) : std::nullopt;
    if (opcoes.foraDoArquivo == ForaDoArquivoFac::Recusa)
        throw FacRecusada(RecusaTextoDaFac(coluna, doSocio, valor, fora));
    // A view from CaractereEm may span two code units; `i` skips the extra one, so each such
    // character becomes a single "?".
    const QString linha = LinhasEmUma(valor);
    QString trocado;
    trocado.reserve(linha.size());
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const QStringView c = Windows1252::CaractereEm(linha, i);
        i += c.size() - 1;
        trocado += Windows1252::primeiroNaoCarregado(c) < 0 ? c : QStringView(u"?");
    }
    valor = std::move(trocado);
    // The partner is the detail: one field of many partners is told once.
    if (trocados)
        trocados->push_back({NomeCampoEditorGeral(coluna, doSocio.has_value()), QString(),
                             doSocio ? QStringLiteral("sócio ") + NomeCpfCnpj(*doSocio, true) : QString()});
}

// The item's line: its three-digit number and its value (one the code page holds, so it reads
// back as it is).
QString linhaDoItem(int numero, const QString &valor)
{
    // Only the last three digits of `numero` are kept: item 7 with value "ABC" gives "007ABC", and
    // 108 gives "108" followed by its value.
    QString linha;
    linha.reserve(3 + valor.size());
    linha += QChar(u'0' + numero / 100 % 10);
    linha += QChar(u'0' + numero / 10 % 10);
    linha += QChar(u'0' + numero % 10);
    linha += valor;
    return linha;
}

} // namespace

const std::vector<ItemFac> &ItensContribuinteFac()
{
    // Each entry holds a number, a column and a form, and the vector order is the file order.
    // Numbers are not contiguous: 63, 67–90 and 92–94 are absent here.
    static const std::vector<ItemFac> itens = {
        {1, "Nu_cpf_cgc_contrib", F::Armazenado},
        {2, "Nu_inscricao_estadual", F::Armazenado},
        {3, "No_contribuinte", F::Texto},
        {4, "No_fantasia", F::Texto},
        {5, "Co_regiao_fiscal", F::Armazenado},
        {6, "Co_tipo_estab", F::Armazenado},
        {7, "Co_natureza_juridica", F::Armazenado},
        {8, "Nu_junta_comercial", F::Armazenado},
        {9, "Va_capital_social", F::Armazenado},
        {10, "Co_ativ_economica", F::Armazenado},
        {11, "Sg_tipo_logradouro", F::Armazenado},
        {12, "No_logradouro", F::Texto},
        {13, "Ed_numero", F::Armazenado},
        {14, "Ed_complemento", F::Texto},
        {15, "No_bairro", F::Texto},
        {16, "Co_cep", F::Armazenado},
        {17, "No_distrito", F::Texto},
        {18, "No_municipio", F::Texto},
        {19, "sg_uf", F::Armazenado},
        {20, "Nu_ddd", F::Armazenado},
        {21, "Nu_tel", F::Armazenado},
        {22, "Nu_fax", F::Armazenado},
        {23, "Co_email", F::Texto},
        {24, "Nu_alvara", F::Armazenado},
        {25, "Nu_area_utilizada", F::Armazenado},
        {26, "Co_qualificacao_predio", F::Armazenado},
        {27, "No_endereco_corresp", F::Texto},
        {28, "No_bairro_corresp", F::Texto},
        {29, "Co_cep_corresp", F::Armazenado},
        {30, "No_distrito_corresp", F::Texto},
        {31, "No_municipio_corresp", F::Texto},
        {32, "Sg_uf_corresp", F::Armazenado},
        {33, "Nu_ddd_corresp", F::Armazenado},
        {34, "Nu_tel_corresp", F::Armazenado},
        {35, "Nu_fax_corresp", F::Armazenado},
        {36, "Co_email_corresp", F::Texto},
        {37, "da_inicio_ativ", F::Armazenado},
        {38, "Nu_cpf_cgc_contador", F::Armazenado},
        {39, "Nu_crc_contador", F::Texto},
        {40, "No_contador", F::Texto},
        {41, "No_endereco_contador", F::Texto},
        {42, "No_bairro_contador", F::Texto},
        {43, "Co_cep_contador", F::Armazenado},
        {44, "No_distrito_contador", F::Texto},
        {45, "No_municipio_contador", F::Texto},
        {46, "Sg_uf_contador", F::Armazenado},
        {47, "Nu_ddd_contador", F::Armazenado},
        {48, "Nu_tel_contador", F::Armazenado},
        {49, "Nu_fax_contador", F::Armazenado},
        {50, "Co_email_contador", F::Texto},
        {51, "In_livro_contador", F::Armazenado},
        {52, "In_contador_empregado", F::Armazenado},
        {53, "da_inicio_escrituracao", F::Armazenado},
        {54, "Da_fim_escrituracao", F::Armazenado},
        {55, "Flg_valid", F::ConstanteN},
        {56, "Flg_gera", F::ConstanteN},
        {57, "Flg_atveco_regenq", F::Indicador},
        {58, "Flg_natjur_regenq", F::Indicador},
        {59, "Flg_atveco_natjur", F::Indicador},
        {60, "Flg_natjur_regpag", F::Indicador},
        {61, "Flg_natjur_tipest", F::Indicador},
        {62, "Flg_natjur_tippes", F::Indicador},
        {64, "Co_regime_pagam", F::Armazenado},
        {65, "Co_regime_enquadram", F::Armazenado},
        {66, "Flg_atveco_regpag", F::Indicador},
        {91, "nu_cpf_responsavel", F::Armazenado},
        {95, "no_local_responsavel", F::Texto},
        {96, "Co_municipio", F::Armazenado},
        {97, "co_condicao_contribuinte", F::Armazenado},
        {98, "Co_doc_propriedade", F::Armazenado},
        {99, "nu_doc_propriedade", F::Armazenado},
        {100, "da_final_contr_arrend", F::Armazenado},
        {101, "nu_area_total", F::Armazenado},
        {102, "nu_area_arrendada", F::Armazenado},
        {103, "nu_area_cultivo", F::Armazenado},
        {104, "nu_area_pasto", F::Armazenado},
        {105, "nu_area_outro_estado", F::Armazenado},
        {106, "nu_cpf_proprietario_rural", F::Armazenado},
        {107, "no_proprietario_rural", F::Armazenado},
        {108, "co_atv_secundaria", F::Armazenado},
    };
    return itens;
}

const std::vector<ItemFac> &ItensSocioFac()
{
    // Item 67 comes first, and the reader relies on that to split partners. Every number here is
    // below 97, so the produtor rural option never drops a partner item.
    static const std::vector<ItemFac> itens = {
        {67, "Cpf_cgc_contribuinte", F::Armazenado},
        {68, "Nu_sequencial", F::Armazenado},
        {69, "Cpf_cgc_socio", F::Armazenado},
        {70, "Co_cargo_socio", F::Armazenado},
        {71, "Nu_rg_socio", F::Texto},
        {72, "Sg_rg_orgao", F::Texto},
        {73, "Sg_rg_uf", F::Armazenado},
        {74, "No_socio", F::Texto},
        {75, "No_endereco_socio", F::Texto},
        {76, "No_bairro_socio", F::Texto},
        {77, "Co_cep_socio", F::Armazenado},
        {78, "No_distrito_socio", F::Texto},
        {79, "No_municipio_socio", F::Texto},
        {80, "Sg_uf_socio", F::Armazenado},
        {81, "Nu_ddd_socio", F::Armazenado},
        {82, "Nu_tel_socio", F::Armazenado},
        {83, "Nu_fax_socio", F::Armazenado},
        {84, "Co_email_socio", F::Texto},
        {85, "Pe_part_societaria", F::Armazenado},
        {86, "Da_inicio_part_societaria", F::Armazenado},
        {87, "Da_fim_part_societaria", F::Armazenado},
        {88, "Flg_natjur_cargo", F::Indicador},
    };
    return itens;
}

QString TrocaAspas(const QString &texto)
{
    // Text without a double quote is returned unchanged. Otherwise each double quote becomes a
    // single quote.
    return texto.contains(Aspas) ? SubstituiTexto(texto, Aspas, QStringLiteral("'")) : texto;
}

bool IndicadorFac(const QString &valor)
{
    // "TRUE" and "True" count as yes. Lower-case "s", "0", "N" and an empty text count as no.
    return valor == QLatin1String("1") || valor == QLatin1String("S") ||
           valor.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString NomeArquivoFac(const QString &cpfCnpj, const QString &sequencial)
{
    static const QRegularExpression documento(QStringLiteral("^([0-9]{11}|[0-9]{14})$"));
    static const QRegularExpression sequencia(QStringLiteral("^[0-9]{2}$"));
    const QString doc = AparaBrancos(cpfCnpj);
    // Only an 11-digit document (a CPF) needs the two-digit sequencial; a CNPJ's sequencial is
    // neither checked nor used. The sequencial is not trimmed.
    const bool cpf = doc.size() == 11;
    if (!documento.match(doc).hasMatch() || (cpf && !sequencia.match(sequencial).hasMatch()))
        throw Erro(NumeroErro::NomeArquivoInvalido,
                   QStringLiteral("CPF/CNPJ ou sequencial inválido para o nome do arquivo: ") + cpfCnpj +
                       QLatin1Char(' ') + sequencial);
    // E.g. "12345678901" with "03" gives "F12345678901_03.txt"; a 14-digit CNPJ gives
    // "F<cnpj>.txt".
    return QLatin1Char('F') + doc + (cpf ? QLatin1Char('_') + sequencial : QString()) + QStringLiteral(".txt");
}

QStringList TextosArquivoFac(const RegistroFac &contribuinte, const std::vector<RegistroFac> &socios,
                             const OpcoesEscritaFac &opcoes, std::vector<ValorTrocado> *trocados)
{
    // Built on the first call, then shared by every later call.
    static const std::vector<QString> chavesContribuinte = chavesDe(ItensContribuinteFac());
    static const std::vector<QString> chavesSocio = chavesDe(ItensSocioFac());
    QStringList textos{MarcaInicialFac};
    // Every item line, plus the marker and the control line.
    textos.reserve(qsizetype(ItensContribuinteFac().size() + socios.size() * ItensSocioFac().size()) + 2);
    for (size_t i = 0; i < ItensContribuinteFac().size(); ++i) {
        const ItemFac &item = ItensContribuinteFac()[i];
        if (opcoes.itensProdutorRural || item.numero < PrimeiroItemProdutorRural) {
            QString valor = valorDoItem(contribuinte, item, chavesContribuinte[i]);
            // Only values that the line cannot carry go to ajustaItem. Under Recusa it throws, and
            // no file text is returned.
            if (Windows1252::PrimeiroForaDaLinha(valor) >= 0)
                ajustaItem(valor, item, nullptr, opcoes, trocados);
            textos << linhaDoItem(item.numero, valor);
        }
    }
    for (const RegistroFac &socio : socios)
        for (size_t i = 0; i < ItensSocioFac().size(); ++i) {
            const ItemFac &item = ItensSocioFac()[i];
            QString valor = valorDoItem(socio, item, chavesSocio[i]);
            if (Windows1252::PrimeiroForaDaLinha(valor) >= 0)
                ajustaItem(valor, item, &socio, opcoes, trocados);
            textos << linhaDoItem(item.numero, valor);
        }
    // The code covers every text before this line, marker included, joined with no separator and
    // without quotes. The reader rebuilds that same string, and "000" plus two spaces lead the
    // line.
    textos << LinhaControle + QStringLiteral("  ") + CalculaCodigoControle(textos.join(QString()));
    return textos;
}

QString TextoArquivoFac(const RegistroFac &contribuinte, const std::vector<RegistroFac> &socios,
                        const OpcoesEscritaFac &opcoes, std::vector<ValorTrocado> *trocados)
{
    const QStringList textos = TextosArquivoFac(contribuinte, socios, opcoes, trocados);
    qsizetype tamanho = 0;
    for (const QString &t : textos)
        tamanho += t.size() + 4;
    QString texto;
    texto.reserve(tamanho);
    for (const QString &t : textos) {
        texto += Aspas;
        texto += t;
        texto += Aspas;
        texto += QLatin1String("\r\n");
    }
    return texto;
}

LeituraFac LeArquivoFac(const QByteArray &bytes)
{
    LeituraFac r;
    // Lines are split on LF and each trailing CR is dropped, so CR LF and bare LF endings both
    // read. A final line end leaves an empty last piece, which is removed.
    QStringList linhas = Windows1252::decodifica(bytes).split(QLatin1Char('\n'));
    if (linhas.back().isEmpty())
        linhas.removeLast();
    QStringList textos;
    for (int i = 0; i < linhas.size(); ++i) {
        QString l = linhas[i];
        if (l.endsWith(u'\r'))
            l.chop(1);
        // One quoted text per line. A stored item is written as it is, so a quote inside the
        // outer two belongs to the text, as it did when the check code was made.
        if (l.size() < 2 || !l.startsWith(u'"') || !l.endsWith(u'"')) {
            // A bad first line means the bytes are not this file; a later bad line is
            // LinhaInvalida, with `linha` counted from 1.
            r.situacao = i == 0 ? SituacaoLeituraFac::NaoEhArquivo : SituacaoLeituraFac::LinhaInvalida;
            r.linha = i + 1;
            return r;
        }
        textos << l.mid(1, l.size() - 2);
    }
    if (textos.isEmpty() || textos.front() != MarcaInicialFac) {
        r.situacao = SituacaoLeituraFac::NaoEhArquivo;
        r.linha = 1;
        return r;
    }

    // Exactly one control line, the last: anything after it would not be covered by the code.
    QString verificado;
    // The search starts after the marker. Each text before the control line is appended in the
    // order the writer joined them.
    int controle = -1;
    for (int i = 0; i < textos.size(); ++i) {
        if (i > 0 && textos[i].startsWith(LinhaControle)) {
            controle = i;
            break;
        }
        verificado += textos[i];
    }
    // The control line must be the last text, and the codes are compared trimmed. With no control
    // line, `controle` is -1 and `linha` is the count of texts. E.g. a control line at index 5 of
    // 8 texts gives Alterado with `linha` 6.
    if (controle != textos.size() - 1 ||
        AparaBrancos(textos[controle].mid(3)) != AparaBrancos(CalculaCodigoControle(verificado))) {
        r.situacao = SituacaoLeituraFac::Alterado;
        r.linha = controle < 0 ? int(textos.size()) : controle + 1;
        return r;
    }

    TabelaItensFac itens;
    int socios = 0;
    // The first three characters pick the slot. A non-digit among them, a shorter text, or a
    // number not below ItensFac gives LinhaInvalida.
    for (int i = 1; i < textos.size(); ++i) {
        const QString &t = textos[i];
        const QStringView numero = QStringView(t).left(3);
        bool ok = numero.size() == 3;
        for (QChar c : numero)
            ok = ok && c >= u'0' && c <= u'9';
        const int n = ok ? numero.toInt() : -1;
        if (n < 0 || n >= ItensFac) {
            r.situacao = SituacaoLeituraFac::LinhaInvalida;
            r.linha = i + 1;
            return r;
        }
        // A table is handed over when a new item 67 starts or at the last line, the control line,
        // item 0. For the marker, contributor items, two partners and the control line: the first
        // 67 hands over the contributor, the second hands over partner 1, and the control line
        // hands over partner 2.
        if (n == PrimeiroItemSocio || i == textos.size() - 1) {
            if (socios == 0)
                r.contribuinte = itens;
            else
                r.socios.push_back(itens);
            if (n == PrimeiroItemSocio)
                ++socios;
        }
        // Stored after the hand-over, so a 67 line goes into the table being started.
        itens[size_t(n)] = t.mid(3);
    }
    return r;
}
