#pragma once
// The message boxes a screen reader must read whole, each brought over the main window as the
// user brings it: an error report, a question, the taxpayer editor's "Deseja salvar" question
// when its window is closed by its frame, and a long notice; and what the accessibility tree
// tells of a box inside the program.

#include "AnaNaTela.h"
#include "ConfereCaixa.h"
#include "Erro.h"
#include "FixtureEditor.h"
#include "MensagemErro.h"
#include "MsgBox.h"
#include "TrataErro.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <functional>

enum class CaixaLida { Erro, Pergunta, SalvarAoFechar, AvisoLongo };

inline void LinhasDeCaixasLidas()
{
    QTest::addColumn<int>("caixa");
    QTest::newRow("error report") << int(CaixaLida::Erro);
    QTest::newRow("question") << int(CaixaLida::Pergunta);
    QTest::newRow("the editor's question at its frame's close") << int(CaixaLida::SalvarAoFechar);
    QTest::newRow("notice of 600 paragraphs") << int(CaixaLida::AvisoLongo);
}

struct CaixaEsperada {
    QString titulo;
    QString texto; // as the box shows it
};

// Asks for the box from the event loop, as a user's action does; `fecha` closes the editor's frame
// as the user closes it. Returns what the box must say.
inline CaixaEsperada PedeCaixa(CaixaLida caixa, const std::function<void(QMdiSubWindow *)> &fecha)
{
    switch (caixa) {
    case CaixaLida::Erro: {
        ErroPendente::define(Erro(3044, QStringLiteral("Caminho não encontrado: /home/contabilidade/Contribuinte.mdb"),
                                  QStringLiteral("Pelmora")));
        const QString texto = TextoParaExibicao(MensagemErro(QStringLiteral("3044")));
        QTimer::singleShot(0, [] { TrataErro("9999"); });
        return {QStringLiteral("Erro!"), texto};
    }
    case CaixaLida::Pergunta:
        QTimer::singleShot(0, [] { MsgBox(QStringLiteral("Deseja continuar ?"), vbYesNo | vbQuestion); });
        return {TituloAplicacao(), QStringLiteral("Deseja continuar ?")};
    case CaixaLida::SalvarAoFechar: {
        AbreListaContribuintes();
        frmAtualizaContribuinte &editor = AlteraFac(Ana, QStringLiteral("01"));
        QCoreApplication::processEvents();
        ClicaEDigita(Controle<QLineEdit>(editor, QStringLiteral("txtRazaoSocial")), QStringLiteral(" MARIA"));
        const QPointer<QMdiSubWindow> moldura = qobject_cast<QMdiSubWindow *>(editor.parentWidget());
        QTimer::singleShot(0, moldura, [moldura, fecha] { fecha(moldura); });
        return {QStringLiteral("Aviso"), QStringLiteral("Dados de Identificação não salvos.\nDeseja salvar ?")};
    }
    case CaixaLida::AvisoLongo:
        QTimer::singleShot(0, [] { MsgBox(AvisoDeParagrafos(600), vbInformation, QStringLiteral("Atenção")); });
        return {QStringLiteral("Atenção"), AvisoDeParagrafos(600)};
    }
    return {};
}

// Brings the box, reads it with `le` from inside the box's own loop once it is up, and answers it
// with Enter on its default button; what it must say in `esperada`.
inline void LeCaixaPedida(CaixaLida caixa, const std::function<void(QMdiSubWindow *)> &fecha,
                          const std::function<void(QMessageBox *)> &le, CaixaEsperada &esperada)
{
    bool vista = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, &vigia, [&] {
        auto *aberta = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!aberta || !aberta->isVisible() || vista)
            return;
        vista = true;
        le(aberta);
        QTest::keyClick(aberta->focusWidget() ? aberta->focusWidget() : aberta, Qt::Key_Return);
    });
    vigia.start(10);
    esperada = PedeCaixa(caixa, fecha);
    QTRY_VERIFY_WITH_TIMEOUT(vista, 20000);
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

// What the accessibility tree tells of a window, as a screen reader reads a dialog: its role and
// name, then the name of each shown static text within it, in order.
inline QStringList LidoNaArvore(QWidget *janela)
{
    QStringList lido;
    const std::function<void(QAccessibleInterface *)> visita = [&](QAccessibleInterface *i) {
        if (!i || i->state().invisible)
            return;
        if (i->role() == QAccessible::StaticText)
            lido << i->text(QAccessible::Name);
        for (int c = 0; c < i->childCount(); ++c)
            visita(i->child(c));
    };
    QAccessibleInterface *raiz = QAccessible::queryAccessibleInterface(janela);
    lido << QString::number(raiz->role()) << raiz->text(QAccessible::Name);
    for (int c = 0; c < raiz->childCount(); ++c)
        visita(raiz->child(c));
    return lido;
}
