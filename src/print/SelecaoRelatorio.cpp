/*
 * Parses the two kinds of text a report template carries, a selection formula and a numbered
 * formula, into plain data without evaluating either. Leitor is a cursor over the text: it keeps
 * one position, skips blanks where asked, and reads a name, an operator, a quoted literal or the
 * word "and". LeSelecao drives it through brace, table name, dot, column name, brace, operator and
 * literal, then either the end of the text or "and" and the next comparison. Every failure in a
 * selection goes through Leitor::recusa, which throws Erro SelecaoInvalida. LeFormula splits its
 * text directly, without the cursor, and throws Erro FormulaInvalida.
 */
#include "SelecaoRelatorio.h"

#include "Erro.h"

namespace {
const QString OrigemRelatorio = QStringLiteral("Relatório");

// Accepts only ASCII letters, the underscore and, after the first character, ASCII digits. An
// accented letter such as "é" passes isLetter but fails the below-128 test, so it is refused.
bool ehLetraNome(QChar c, bool primeira)
{
    return c == u'_' || (c.unicode() < 128 && (c.isLetter() || (!primeira && c.isDigit())));
}

// m_t is a reference, so the text must outlive the Leitor; in LeSelecao it is the caller's
// argument, which does.
class Leitor {
public:
    explicit Leitor(const QString &texto) : m_t(texto) {}

    // Moves the position past trailing blanks as a side effect, so text ending in blanks counts as
    // finished.
    bool fim()
    {
        pulaBrancos();
        return m_i >= m_t.size();
    }
    void pulaBrancos()
    {
        while (m_i < m_t.size() && m_t.at(m_i).isSpace())
            ++m_i;
    }
    // The reported position is one-based: a failure on the first character reports position 1. The
    // whole text is quoted so the message stands on its own.
    [[noreturn]] void recusa(const QString &esperado) const
    {
        throw Erro(NumeroErroRelatorio::SelecaoInvalida,
                   QStringLiteral("Fórmula de seleção inválida: %1 na posição %2 de \"%3\"")
                       .arg(esperado)
                       .arg(m_i + 1)
                       .arg(m_t),
                   OrigemRelatorio);
    }
    // Blanks may come before the expected character. Only a match consumes it.
    void exige(QChar c, const QString &esperado)
    {
        pulaBrancos();
        if (m_i >= m_t.size() || m_t.at(m_i) != c)
            recusa(esperado);
        ++m_i;
    }
    // Reads from the current position without skipping blanks. For "{ T.c}" it stops at the blank
    // with nothing read and refuses. A blank before "}" passes because exige skips it. For
    // "{T1.c}" it reads "T1" and stops at the dot.
    QString nome()
    {
        const qsizetype inicio = m_i;
        while (m_i < m_t.size() && ehLetraNome(m_t.at(m_i), m_i == inicio))
            ++m_i;
        if (m_i == inicio)
            recusa(QStringLiteral("nome esperado"));
        return m_t.mid(inicio, m_i - inicio);
    }
    QString operador()
    {
        pulaBrancos();
        // The operator text must follow at once after any blanks. "==" matches "=", and the second
        // "=" is then refused by literal. "<>" is refused here.
        for (const char *op : {">=", "<=", "="})
            if (m_t.mid(m_i).startsWith(QLatin1String(op))) {
                m_i += qsizetype(qstrlen(op));
                return QLatin1String(op);
            }
        recusa(QStringLiteral("=, >= ou <= esperado"));
    }
    // The value runs to the next quote of the same kind, with no escape, so it can hold the other
    // kind: "it's" in double quotes gives it's. '' gives the empty value.
    QString literal()
    {
        pulaBrancos();
        if (m_i >= m_t.size() || (m_t.at(m_i) != u'\'' && m_t.at(m_i) != u'"'))
            recusa(QStringLiteral("valor entre aspas esperado"));
        const QChar aspa = m_t.at(m_i);
        const qsizetype fecha = m_t.indexOf(aspa, m_i + 1);
        if (fecha < 0)
            recusa(QStringLiteral("aspas sem fechamento"));
        const QString valor = m_t.mid(m_i + 1, fecha - m_i - 1);
        m_i = fecha + 1;
        return valor;
    }
    bool e()
    {
        pulaBrancos();
        // With fewer than three characters left, mid returns a shorter string, the comparison
        // fails and no "and" is read.
        if (m_t.mid(m_i, 3).compare(QLatin1String("and"), Qt::CaseInsensitive) != 0)
            return false;
        // "and" must stand alone: a blank or the next comparison's brace after it.
        if (m_i + 3 < m_t.size() && !m_t.at(m_i + 3).isSpace() && m_t.at(m_i + 3) != u'{')
            return false;
        m_i += 3;
        return true;
    }

private:
    const QString &m_t;
    qsizetype m_i = 0;
};
}

// "{A.b} = '1' and {A.c} >= '2'" gives two terms in order. The loop ends only at the end of the
// text or by a throw.
QList<TermoSelecao> LeSelecao(const QString &texto)
{
    QList<TermoSelecao> termos;
    Leitor l(texto);
    // Empty or all-blank text returns no terms.
    if (l.fim())
        return termos;
    for (;;) {
        TermoSelecao t;
        l.exige(u'{', QStringLiteral("{ esperado"));
        t.tabela = l.nome();
        l.exige(u'.', QStringLiteral(". esperado"));
        t.coluna = l.nome();
        l.exige(u'}', QStringLiteral("} esperado"));
        t.operador = l.operador();
        t.valor = l.literal();
        termos.append(t);
        if (l.fim())
            return termos;
        // After "{A.b}='1' or ..." this refuses with "and esperado" at the position of "or".
        if (!l.e())
            l.recusa(QStringLiteral("and esperado"));
    }
}

FormulaRelatorio LeFormula(const QString &texto)
{
    // Every bad formula gets the same message, which carries the whole text and no position.
    const auto recusa = [&] {
        throw Erro(NumeroErroRelatorio::FormulaInvalida, QStringLiteral("Fórmula inválida: \"%1\"").arg(texto),
                   OrigemRelatorio);
    };
    // Only the first "=" splits, so "x = 'a=b'" gives the name x and the value a=b.
    const qsizetype igual = texto.indexOf(u'=');
    if (igual < 0)
        recusa();
    FormulaRelatorio f;
    f.nome = texto.left(igual).trimmed();
    if (f.nome.isEmpty() || !ehLetraNome(f.nome.at(0), true))
        recusa();
    for (QChar c : f.nome)
        if (!ehLetraNome(c, false))
            recusa();
    const QString resto = texto.mid(igual + 1).trimmed();
    // The value needs an opening and a closing quote of the same kind: "'a'" gives a, "''" the
    // empty value, and "'a'b'" gives a'b with the inner quote kept.
    if (resto.size() < 2 || (resto.front() != u'\'' && resto.front() != u'"') || resto.back() != resto.front())
        recusa();
    f.valor = resto.mid(1, resto.size() - 2);
    return f;
}
