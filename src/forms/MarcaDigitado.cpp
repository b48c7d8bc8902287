/*
 * Keeps the windows where a key changed a field outside any grid. pendente asks that list, then
 * the window's own pending change, a field held in m_recusadas, and each grid's unwritten row.
 * anota runs for each key; limpa drops a window and any destroyed ones.
 */
#include "MarcaDigitado.h"

#include "GradeTabela.h"
#include "JanelaDoCampo.h"
#include "RegistroJanelas.h"
#include "SaidasRecusadas.h"

#include <QKeyEvent>

#include <algorithm>

namespace {
// A key that changes a field's text, as opposed to one that moves, leaves or cancels.
bool TeclaDeTexto(const QKeyEvent *tecla)
{
    switch (tecla->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: return false;
    default:
        // Only printable text typed without Ctrl or Alt counts, so a shortcut such as Ctrl+C does
        // not mark the window.
        return !tecla->text().isEmpty() && tecla->text().at(0).isPrint() &&
               !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    }
}

bool EmGrade(const QWidget *campo)
{
    // Grid cells are left out because pendente asks each grid through temAlteracao.
    for (const QWidget *w = campo; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const GradeTabela *>(w))
            return true;
    return false;
}
}

void MarcaDigitado::anota(QWidget *foco, const QKeyEvent *tecla)
{
    if (!TeclaDeTexto(tecla) || EmGrade(foco))
        return;
    QWidget *janela = JanelaDe(foco);
    // A destroyed window's pointer turns null and is pruned here, so closed windows do not pile
    // up.
    m_janelas.removeIf([](const QPointer<QWidget> &w) { return !w; });
    if (!m_janelas.contains(janela))
        m_janelas.append(janela);
}

void MarcaDigitado::limpa(const QWidget *janela)
{
    m_janelas.removeIf([janela](const QPointer<QWidget> &w) { return !w || w == janela; });
}

bool MarcaDigitado::pendente(QWidget *janela) const
{
    if (m_janelas.contains(janela))
        return true;
    if (auto *segue = dynamic_cast<const SegueArquivoDados *>(janela); segue && segue->alteracaoPendente())
        return true;
    if (m_recusadas.campo(janela))
        return true;
    const QList<GradeTabela *> grades = janela->findChildren<GradeTabela *>();
    return std::any_of(grades.cbegin(), grades.cend(), [](const GradeTabela *g) { return g->temAlteracao(); });
}
