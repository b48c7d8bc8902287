/*
 * Holds a report's settings and, on Action 1, hands them to any installed observer. It then parses
 * each non-empty formula slot into a name-value map, loads the template file, and prints it once
 * per copy.
 */
#include "ControleRelatorio.h"

#include "Erro.h"
#include "GravadorImpressao.h"
#include "ModeloRelatorio.h"

namespace {
// One observer for the whole program, shared by every ControleRelatorio.
ControleRelatorio::Observador &observador()
{
    static ControleRelatorio::Observador o;
    return o;
}

void exigeSlot(int slot)
{
    if (slot < 0)
        throw Erro(NumeroErro::ArgumentoInvalido, QStringLiteral("Fórmula %1 inexistente").arg(slot),
                   QStringLiteral("Relatório"));
}
}

QString ControleRelatorio::Formulas(int slot) const
{
    exigeSlot(slot);
    return m_formulas.value(slot);
}

void ControleRelatorio::setFormulas(int slot, const QString &texto)
{
    exigeSlot(slot);
    // Writing slot 3 into an empty list first fills slots 0 to 2 with empty texts, which are
    // skipped when printing.
    while (m_formulas.size() <= slot)
        m_formulas.append(QString());
    m_formulas[slot] = texto;
}

ControleRelatorio::Observador ControleRelatorio::InstalaObservador(Observador novo)
{
    Observador anterior = std::move(observador());
    observador() = std::move(novo);
    return anterior;
}

void ControleRelatorio::setAction(int acao)
{
    if (acao != 1)
        return;
    // The observer sees the settings before the template is loaded, so it is called even when
    // loading or printing then throws.
    if (observador())
        observador()(AcaoRelatorio{m_arquivo, m_selecao, m_formulas, m_copias});
    QMap<QString, QString> formulas;
    for (const QString &texto : std::as_const(m_formulas)) {
        if (texto.trimmed().isEmpty())
            continue;
        const FormulaRelatorio f = LeFormula(texto);
        // Names are lowercased, and a later slot with the same name replaces an earlier one in the
        // map.
        formulas.insert(f.nome.toLower(), f.valor);
    }
    const ModeloRelatorio modelo = ModeloRelatorio::carrega(m_arquivo);
    // A copy count of 0 or less still prints once.
    for (int i = 0; i < std::max(1, m_copias); ++i)
        modelo.imprime(m_selecao, formulas);
}
