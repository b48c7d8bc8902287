#include "CamposEntradaDeclaracao.h"

#include <QStringList>

namespace {

struct Pagina {
    const char *nome;
    const char16_t *titulo;
};

constexpr Pagina Paginas[] = {
    {"pagA1", u"A.1 - Entradas do estado"},
    {"pagA2", u"A.2 - Entradas de outro estado"},
    {"pagA3", u"A.3 - Entradas do exterior"},
    {"pagB1", u"B.1 - Saídas para o estado"},
    {"pagB2", u"B.2 - Saídas para outro estado"},
    {"pagB3", u"B.3 - Saídas para o exterior"},
    {"pagC", u"C - Apuração"},
    {"pagD", u"D - Informações Complementares"},
    {"pagE", u"E - Crédito Fiscal Antecipado"},
};

QString naPagina(const QString &rotulo, const char *pagina)
{
    QString nome = QStringLiteral("campo \"") + rotulo + QLatin1Char('"');
    if (pagina)
        nome += QStringLiteral(" da aba \"") + NomePaginaDeclaracao(pagina) + QLatin1Char('"');
    return nome;
}

} // namespace

const std::vector<CampoEntradaDeclaracao> &CamposEntradaDeclaracao()
{
    static const std::vector<CampoEntradaDeclaracao> campos = {
        {"In_Retificadora", nullptr, "fraRetificadora", u"Declaração é Retificadora ?"},
        {"Co_Receita", "pagC", "lblReceita", u"Receitas permitidas (segundo a Atividade Econômica principal)"},
        {"dt_inventario_inicial", "pagC", "lblInventarioInicial", u"Inventário Inicial em"},
        {"vl_tributado_inicial", "pagC", "lblTributadoTitulo", u"9296 A Tributar(conta gráfica)"},
        {"vl_ntributado_inicial", "pagC", "lblNaoTributadoTitulo", u"9300 Outras / Isentas"},
        {"dt_inventario_final", "pagC", "lblInventarioFinal", u"Inventário Final em"},
        {"vl_tributado_final", "pagC", "lblTributadoFinalTitulo", u"9318 A Tributar(conta gráfica)"},
        {"vl_ntributado_final", "pagC", "lblNaoTributadoFinalTitulo", u"9326 Outras / Isentas"},
    };
    return campos;
}

QString NomePaginaDeclaracao(const char *pagina)
{
    for (const Pagina &p : Paginas)
        if (qstrcmp(p.nome, pagina) == 0)
            return QString::fromUtf16(p.titulo);
    return QString();
}

QString NomeCampoDeclaracao(const QString &coluna)
{
    for (const CampoEntradaDeclaracao &c : CamposEntradaDeclaracao())
        if (coluna.compare(QLatin1String(c.coluna), Qt::CaseInsensitive) == 0)
            return naPagina(QString::fromUtf16(c.rotulo), c.pagina);
    return QStringLiteral("campo ") + coluna;
}

QString NomeValorLinhaDeclaracao(const QString &codigo, const QString &tipoOperacao, int coluna)
{
    // Quadros A.1 to B.3 (types "1" to "6") show a line's five values under the same captions,
    // but for the ICMS column: a credit on entries, a debit on exits.
    const int quadro = tipoOperacao.size() == 1 ? tipoOperacao.front().unicode() - u'1' : -1;
    const QString operacao = QStringLiteral(" da operação \"") + codigo + QLatin1Char('"');
    if (quadro >= 0 && quadro < 6 && coluna >= 0 && coluna < 5) {
        const QStringList titulos{QStringLiteral("Vlr.Contábil"), QStringLiteral("Base Cálculo"),
                                  quadro < 3 ? QStringLiteral("Crédito ICMS") : QStringLiteral("Débito ICMS"),
                                  QStringLiteral("Isentas"), QStringLiteral("Outras")};
        return QStringLiteral("coluna \"") + titulos.at(coluna) + QLatin1Char('"') + operacao +
               QStringLiteral(" da aba \"") + QString::fromUtf16(Paginas[quadro].titulo) + QLatin1Char('"');
    }
    return QStringLiteral("valor %1").arg(coluna + 1) + operacao;
}

QString NomeGuiaDeclaracao(const QString &guia, const QString &parcela)
{
    return QStringLiteral("guia \"") + guia + QStringLiteral("\", parcela \"") + parcela +
           QStringLiteral("\", da aba \"") + NomePaginaDeclaracao("pagE") + QLatin1Char('"');
}

QString NomeCampoGuiaDeclaracao(const QString &coluna, const QString &guia, const QString &parcela)
{
    // The captions of the guides' grid.
    static const std::pair<const char *, const char16_t *> titulos[] = {
        {"Co_Receita", u"Receita"},    {"Nu_Guia_Lancamento", u"Nr.Documento"}, {"Nu_Parcela", u"Nr.Parcela"},
        {"Co_TipoGiam", u"Tipo Giam"}, {"Va_Principal", u"Vlr.Documento"},
    };
    QString titulo = coluna;
    for (const auto &[nome, rotulo] : titulos)
        if (coluna.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            titulo = QString::fromUtf16(rotulo);
    return QStringLiteral("coluna \"") + titulo + QStringLiteral("\" da ") + NomeGuiaDeclaracao(guia, parcela);
}
