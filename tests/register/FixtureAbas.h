#pragma once
// More of what a user does on the editor's tabs: enter a field, choose a combo item by its
// code, save or cancel a tab with its own buttons; and a stored column of a FAC.

#include "FixtureEditor.h"

#include <QTest>

inline void Entra(QWidget *campo)
{
    if (auto *e = qobject_cast<EntradaTexto *>(campo))
        emit e->GotFocus();
}

// Selects the item of that code ("code - name", or the code alone); -1 when none has it.
inline int EscolheCodigo(CaixaCombinacao *combo, const QString &codigo)
{
    for (int i = 0; i < combo->ListCount(); ++i)
        if (combo->List(i) == codigo || combo->List(i).startsWith(codigo + QStringLiteral(" - "))) {
            combo->setListIndex(i);
            return i;
        }
    combo->setListIndex(-1);
    return -1;
}

// Picks the combo's item of that code, or of that text, and leaves the combo.
inline void Escolhe(frmAtualizaContribuinte &editor, const QString &combo, const QString &codigo)
{
    auto *c = Controle<CaixaCombinacao>(editor, combo);
    QVERIFY2(EscolheCodigo(c, codigo) >= 0, qPrintable(combo + QLatin1Char(' ') + codigo));
    Sai(c);
}
inline void EscolheTexto(frmAtualizaContribuinte &editor, const QString &combo, const QString &texto)
{
    auto *c = Controle<CaixaCombinacao>(editor, combo);
    c->setListIndex(c->findText(texto));
    QVERIFY2(c->ListIndex() >= 0, qPrintable(combo + QLatin1Char(' ') + texto));
    Sai(c);
}

// The save or cancel button on the tab (elements 6 and 7 sit on tabs 7 and 6).
inline void BotaoDaAba(frmAtualizaContribuinte &editor, int aba, const char *familia)
{
    MostraAba(editor, aba);
    const int elemento = aba == 6 ? 7 : aba == 7 ? 6 : aba;
    Clica(editor, QStringLiteral("%1_%2").arg(QLatin1String(familia)).arg(elemento));
}
inline void SalvaAba(frmAtualizaContribuinte &editor, int aba) { BotaoDaAba(editor, aba, "cmdSalvar"); }
inline void CancelaAba(frmAtualizaContribuinte &editor, int aba) { BotaoDaAba(editor, aba, "cmdCancelar"); }

inline QString ColunaContrib(const QString &coluna, const QString &cpfCgc, const QString &sequencial)
{
    const QVariantMap linha = LinhaFac(cpfCgc, sequencial);
    for (auto it = linha.cbegin(); it != linha.cend(); ++it)
        if (it.key().compare(coluna, Qt::CaseInsensitive) == 0)
            return it.value().toString();
    return QStringLiteral("<no column>");
}
