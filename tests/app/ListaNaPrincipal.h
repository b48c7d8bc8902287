#pragma once
// The taxpayer list as the user works it in the main window: a FAC's row, found by its key and
// chosen with the mouse.

#include "CaixaLista.h"
#include "Identificadores.h"
#include "ListaContribuintes.h"
#include "frmAbreContribuinte.h"

#include <QCoreApplication>
#include <QTest>

// The row of the FAC of that key, -1 when the list does not show it.
inline int LinhaDaFac(frmAbreContribuinte &lista, const QString &chave)
{
    const auto *linhas = lista.findChild<CaixaLista *>(QStringLiteral("lstContrib"));
    for (int i = 0; i < linhas->ListCount(); ++i)
        if (linhas->List(i).startsWith(FormataCpfCnpj(chave)))
            return i;
    return -1;
}

// Clicks the FAC's row.
inline void SelecionaFac(frmAbreContribuinte &lista, const QString &chave)
{
    auto *linhas = lista.findChild<CaixaLista *>(QStringLiteral("lstContrib"));
    const int i = LinhaDaFac(lista, chave);
    if (i >= 0)
        QTest::mouseClick(linhas->viewport(), Qt::LeftButton, {}, linhas->visualItemRect(linhas->item(i)).center());
    QCoreApplication::processEvents();
}

// The rows the list must show: the FACs the file holds.
inline QStringList ContribuintesNoArquivo()
{
    QStringList linhas;
    for (const LinhaContribuinte &l : LeContribuintes().linhas)
        linhas << TextoLinhaContribuinte(l.cpfCgc, l.nome);
    return linhas;
}
