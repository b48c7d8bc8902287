#pragma once
// What the tests of the declaration entry window share: a taxpayer, a data file of its own
// with the windows closed before it goes, and the ways a user reaches the window's controls.

#include "EntradaDeclaracao.h"
#include "FixtureBanco.h"
#include "NovaDeclaracao.h"
#include "RegistroJanelas.h"
#include "RoteiroMsgBox.h"
#include "frmDeclaracao.h"

#include <QLineEdit>
#include <QTest>

inline const QString Insc = QStringLiteral("12345678901234");
const QString MsgForaDaLista = QStringLiteral("Escolha a operação na lista deste quadro.");
const QString MsgJaIncluida = QStringLiteral("Operação já incluída na declaração.");

inline void InsereContribuinte(const QString &regime = QStringLiteral("001"), const QString &inicio = QString())
{
    Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                           "No_contribuinte, Co_regime_pagam, Da_Inicio_Ativ, Co_ativ_economica) "
                           "VALUES ('11222333000181', '01', ?, 'Loja Teste', ?, ?, '4711301')"),
            {Insc, regime, inicio});
}

// A data file of its own; the windows close before it goes, and any message box not
// expected by the test fails it.
struct Ambiente {
    PastaComBanco pasta;
    RoteiroMsgBox semCaixas;
    ~Ambiente()
    {
        for (QWidget *w : RegistroJanelas::Todas())
            RegistroJanelas::Descarrega(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

template <class T> T *Filho(QWidget *janela, const QString &nome)
{
    T *w = janela->findChild<T *>(nome);
    if (!w)
        qFatal("no control %s", qPrintable(nome));
    return w;
}

inline double Valor(const QString &referencia, const QString &linha, int coluna)
{
    const auto linhas = LinhasDe(Insc, referencia);
    const auto it = linhas.find(linha);
    return it == linhas.end() ? -1 : it->second[size_t(coluna - 1)];
}

inline QString CampoDeclar(const QString &referencia, const QString &campo)
{
    EscopoBanco b;
    return b
        .consulta(QStringLiteral("SELECT %1 FROM Declar WHERE Co_Inscricao = ? AND Da_Declaracao = ?").arg(campo),
                  {Insc, referencia})
        .texto(0);
}

inline QStringList Itens(const CaixaCombinacao *combo)
{
    QStringList itens;
    for (int i = 0; i < combo->ListCount(); ++i)
        itens << combo->List(i);
    return itens;
}


inline frmDeclaracao &AbreDeclaracao(const QString &mesAno)
{
    auto &janela = RegistroJanelas::Janela<frmDeclaracao>();
    const std::optional<MesDeclaracao> mes = MesDeclaracao::deMesAno(Insc, mesAno);
    if (!mes || !janela.Abre(*mes, QStringLiteral("Loja Teste")))
        qFatal("declaration did not open");
    return janela;
}

// Types into a cell as a user would: the cell's editor opened, its text selected, then
// the keys; Backspace for an empty text.
inline void DigitaCelula(GradeTabela *g, int linha, int coluna, const QString &texto)
{
    const QModelIndex i = g->model()->index(linha, coluna);
    g->setCurrentIndex(i);
    // The editor closed before goes for good first, so the one found is the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g->edit(i);
    auto *editor = g->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    if (texto.isEmpty())
        QTest::keyClick(editor, Qt::Key_Backspace);
    else
        QTest::keyClicks(editor, texto);
}
inline int LinhaDe(GradeTabela *g, const QString &codigo)
{
    for (int r = 0; r < g->RowCount(); ++r)
        if (g->CellText(r, 0) == codigo)
            return r;
    return -1;
}
