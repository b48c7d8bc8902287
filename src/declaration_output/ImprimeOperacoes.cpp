/*
 * Reads and prints the GIAM operations listing. LeListagem collects one month's operation lines
 * into six quadros, three of entries and three of exits, plus eight totals matched by the codes in
 * TotaisListagem. ImprimeOperacoes prints the title, the taxpayer line, then each quadro's
 * non-empty lines, its total and the section totals, repeating the column header on each new page.
 * The formatters registered by RegistraFormatadoresListagem give report templates the same
 * section, column and total texts from a quadro type.
 */
#include "ImprimeOperacoes.h"

#include "Banco.h"
#include "Impressora.h"
#include "ModeloRelatorio.h"
#include "Texto.h"

const std::array<TotalListagem, 8> TotaisListagem = {{
    {u"T021", u"Total de Entradas do Estado"},
    {u"T022", u"Total de Entradas de Outro Estado"},
    {u"T023", u"Total de Entradas do Exterior"},
    {u"T024", u"Total de Saídas para o Estado"},
    {u"T025", u"Total de Saídas para Outro Estado"},
    {u"T026", u"Total de Saídas para o Exterior"},
    {u"T027", u"Total de Entradas"},
    {u"T028", u"Total de Saídas"},
}};

namespace {

// Column widths in characters. The other numbers are printer units added to CurrentY.
constexpr int LarguraDescricao = 50;
constexpr int LarguraValor = 16;
constexpr double MargemInferior = 1000;
constexpr double EspacoSecao = 269;
constexpr double EspacoCabecalho = 161;
const QString FonteListagem = QStringLiteral("Courier New");
const QString ColunaCredito = QStringLiteral("Crédito");
const QString ColunaDebito = QStringLiteral("Débito");

// Only number types count. A QString holding digits is not numeric here, so vazia ignores it.
bool Numerico(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

// One printed line at y + salto, in size 7.
void Linha(Impressora &p, const QString &texto, bool negrito, double salto = 1)
{
    p.setFontSize(7);
    p.setFontBold(negrito);
    p.setCurrentX(0);
    // The jump is relative to the current position, so each call moves down from the previous
    // line.
    p.setCurrentY(p.CurrentY() + salto);
    p.Print(texto);
}

void Centrada(Impressora &p, const QString &texto, double tamanho, bool negrito, double salto)
{
    p.setFontSize(tamanho);
    p.setFontBold(negrito);
    // Centres by half the text width at the font just set, which is why the size is set before
    // measuring.
    p.setCurrentX(p.ScaleWidth() / 2 - p.TextWidth(texto) / 2);
    p.setCurrentY(p.CurrentY() + salto);
    p.Print(texto);
}

// The line that names whose declaration it is, centred under the title. Too wide for the
// page (a long name), it takes the rule of every printed value, the month kept whole at its end.
void Identificacao(Impressora &p, const Listagem &l)
{
    const QString texto = ContribuinteListagem(l.mes, l.nome);
    p.setFontSize(12);
    p.setFontBold(false);
    if (p.TextWidth(texto) <= p.ScaleWidth()) {
        Centrada(p, texto, 12, false, 1);
        return;
    }
    const QRectF caixa(0, p.CurrentY() + 1, p.ScaleWidth(), 2 * p.TextHeight());
    // The length of " - " and the month, for example 10 for a seven-character mesAno, which Rotulo
    // keeps whole at the end.
    const int mes = int((QStringLiteral(" - ") + l.mes.mesAno()).size());
    p.setCurrentY(p.Rotulo(caixa, texto, Alinhamento::Centro, QString(), -1, mes));
}

} // namespace

QString FormataColuna(const QVariant &valor, int largura)
{
    // Invalid, null and unknown types all become blanks of the full width, so the columns stay
    // aligned.
    if (!valor.isValid() || valor.isNull())
        return QString(largura, u' ');
    if (Numerico(valor)) {
        QString texto = NumeroParaTexto(valor.toDouble());
        const QString dinheiro = FormataValor(texto);
        // Right-aligned in the width. A money text longer than the width is kept whole and pushes
        // the later columns right.
        return dinheiro.size() >= largura ? dinheiro : QString(largura - dinheiro.size(), u' ') + dinheiro;
    }
    if (valor.typeId() == QMetaType::QString) {
        const QString texto = valor.toString();
        if (texto.isEmpty())
            return QString(largura, u' ');
        // Strings are trimmed, cut to the width, then padded on the right.
        return CompletaEspacosDireita(AparaBrancos(texto).left(largura), largura);
    }
    return QString(largura, u' ');
}

// True when every value is zero, null or non-numeric. The description does not count.
bool LinhaListagem::vazia() const
{
    for (const QVariant &v : valores)
        if (Numerico(v) && v.toDouble() != 0)
            return false;
    return true;
}

QString LinhaListagem::texto() const
{
    QString t = FormataColuna(descricao, LarguraDescricao) + u' ';
    for (const QVariant &v : valores)
        t += FormataColuna(v, LarguraValor);
    return t;
}

QString CabecalhoListagem(bool saidas)
{
    // The exits column gets a leading blank, so " Débito" and "Crédito" both take 7 characters and
    // the header width does not change.
    return QStringLiteral("Código da Operação") + QString(36, u' ') + QStringLiteral("Vlr. Contábil ") +
           QStringLiteral("   Base Cálculo    ") + (saidas ? u' ' + ColunaDebito : ColunaCredito) +
           QStringLiteral(" ICMS ") + QStringLiteral("        Isentas ") + QStringLiteral("         Outras ");
}

void RegistraFormatadoresListagem()
{
    // Quadro 1 to 6 as 0 to 5; anything else as -1, for which the texts are empty.
    const auto quadro = [](const QString &tipo) {
        bool ok = false;
        const int q = tipo.toInt(&ok) - 1;
        return ok && q >= 0 && q < 6 ? q : -1;
    };
    const auto porQuadro = [quadro](auto texto) {
        return [quadro, texto](const QString &tipo) {
            const int q = quadro(tipo);
            return q < 0 ? QString() : texto(q);
        };
    };
    RegistraFormatadorRelatorio(QStringLiteral("secao"),
                                porQuadro([](int q) { return q < 3 ? TituloEntradas : TituloSaidas; }));
    RegistraFormatadorRelatorio(QStringLiteral("colunaicms"), porQuadro([](int q) {
                                    return (q < 3 ? ColunaCredito : ColunaDebito) + QStringLiteral(" ICMS");
                                }));
    RegistraFormatadorRelatorio(QStringLiteral("totalquadro"),
                                porQuadro([](int q) { return QString::fromUtf16(TotaisListagem[q].descricao); }));
    RegistraFormatadorRelatorio(QStringLiteral("totalsecao"), porQuadro([](int q) {
                                    return QString::fromUtf16(TotaisListagem[q < 3 ? 6 : 7].descricao);
                                }));
    RegistraFormatadorRelatorio(QStringLiteral("descricao"), [](const QString &descricao) {
        return AparaBrancos(descricao).left(LarguraDescricao);
    });
}

QString ContribuinteListagem(const MesDeclaracao &mes, const QString &nome)
{
    return mes.inscricao + QStringLiteral(" - ") + AparaBrancos(nome) + QStringLiteral(" - ") + mes.mesAno();
}

bool ListagemRetificadora(const EscopoBanco &banco, const MesDeclaracao &mes)
{
    return banco
               .consulta(QStringLiteral("SELECT In_Retificadora FROM Declar WHERE Co_Inscricao = ? "
                                        "AND Da_Declaracao = ?"),
                         {mes.inscricao, mes.referencia()})
               .texto(0) == u"S";
}

Listagem LeListagem(const EscopoBanco &banco, const MesDeclaracao &mes, const QString &nome)
{
    Listagem l;
    l.mes = mes;
    l.nome = nome;
    const QString &inscricao = mes.inscricao;
    const QString referencia = mes.referencia();
    l.retificadora = ListagemRetificadora(banco, mes);
    // One read of the quadro lines and totals; lines in code order, so listings repeat.
    Registros linhas = banco.consulta(
        QStringLiteral("SELECT o.Tp_Operacao, d.Co_Operacao, o.De_Operacao, d.Va_Camp1, d.Va_Camp2, d.Va_Camp3, "
                       "d.Va_Camp4, d.Va_Camp5 FROM Operacao o JOIN DeclCamp d ON o.Co_Operacao = d.Co_Operacao "
                       "WHERE d.Co_Inscricao = ? AND d.Da_Declaracao = ? AND o.Tp_Operacao IN "
                       "('1', '2', '3', '4', '5', '6', '9') ORDER BY d.Co_Operacao"),
        {inscricao, referencia});
    // Totals start at zero so that a missing total row leaves it empty, and ImprimeOperacoes then
    // skips it.
    for (auto &t : l.totais)
        t.valores = {0.0, 0.0, 0.0, 0.0, 0.0};
    for (int i = 0; i < 8; ++i)
        l.totais[i].descricao = QString::fromUtf16(TotaisListagem[i].descricao);
    for (; !linhas.eof(); linhas.proximo()) {
        LinhaListagem linha{linhas.texto(2),
                            {linhas.valor(3), linhas.valor(4), linhas.valor(5), linhas.valor(6), linhas.valor(7)}};
        const QString tipo = linhas.texto(0);
        // Type 9 rows hold totals and are placed by their code. A code that matches none of the
        // eight is dropped.
        if (tipo == u"9") {
            const QString codigo = linhas.texto(1);
            for (int i = 0; i < 8; ++i)
                if (codigo == QString::fromUtf16(TotaisListagem[i].codigo))
                    l.totais[i].valores = linha.valores;
        } else {
            // The query admits only types 1 to 6 besides 9, so this index is 0 to 5.
            l.linhas[tipo.toInt() - 1].push_back(linha);
        }
    }
    return l;
}

void ImprimeOperacoes(Impressora &p, const Listagem &l)
{
    p.setFontName(FonteListagem);
    p.setCurrentY(0);
    // Printed at the top of the page, with no jump.
    Centrada(p, l.retificadora ? TituloGiam + MarcaRetificadora : TituloGiam, 12, true, 0);
    Identificacao(p, l);
    Linha(p, QString(140, u'_'), false);

    for (int q = 0; q < 6; ++q) {
        const bool saidas = q >= 3;
        const QString cabecalho = CabecalhoListagem(saidas);
        // Checked after printing, so the line that crosses the margin stays on the old page. The
        // next page starts with the column header again.
        const auto verificaPagina = [&] {
            if (p.CurrentY() > p.ScaleHeight() - MargemInferior) {
                p.NewPage();
                Linha(p, cabecalho, true, EspacoCabecalho);
            }
        };
        // The section title and header come only before quadros 1 and 4. Quadros 2, 3, 5 and 6
        // continue under them.
        if (q == 0 || q == 3) {
            Centrada(p, saidas ? TituloSaidas : TituloEntradas, 7, true, EspacoSecao);
            Linha(p, cabecalho, true, EspacoCabecalho);
        }
        for (const LinhaListagem &linha : l.linhas[q]) {
            if (linha.vazia())
                continue;
            Linha(p, linha.texto(), false);
            verificaPagina();
        }
        const LinhaListagem &total = l.totais[q];
        // A quadro total is printed only when it has a non-zero value, and is followed by extra
        // space.
        if (!total.vazia()) {
            Linha(p, total.texto(), true);
            p.setCurrentY(p.CurrentY() + EspacoCabecalho);
            verificaPagina();
        }
        // After quadros 3 and 6, the section total T027 or T028 is printed even when all its
        // values are zero.
        if (q == 2 || q == 5) {
            Linha(p, l.totais[q == 2 ? 6 : 7].texto(), true);
            verificaPagina();
        }
    }
    // Ends the document after the last quadro; nothing may be printed after this call.
    p.EndDoc();
}
