/*
 * Builds the parameters dialog, which reads the print type and the welcome flag once when built
 * and writes both together on save, and the welcome dialog, which writes its flag on every toggle.
 * Any failure of the data file in either dialog is reported through MostraErroParametro.
 */
#include "BotoesJanela.h"
#include "Formulario.h"
#include "frmParametro.h"

#include "Erro.h"
#include "Globais.h"
#include "MsgBox.h"
#include "Parametros.h"

#include <QPushButton>
#include <QStyle>

void MostraErroParametro(const std::exception &e)
{
    // The exception is recorded as the pending error first, so the box shows the number and
    // description that ErroPendente derived from it.
    ErroPendente::define(e);
    const ErroInfo &erro = ErroPendente::atual();
    MsgBox(QStringLiteral("Ocorreu o seguinte erro : ") + QString::number(erro.numero) + QLatin1Char('\n') +
               erro.descricao,
           vbOKOnly, TituloAtencao);
}

frmParametro::frmParametro(QWidget *parent)
    : QDialog(parent), optForm(MontaFormulario(ui, this).optForm), optCrystal(ui.optCrystal),
      chkMostrarDialogo(ui.chkMostrarDialogo), cmdSalvar(ui.cmdSalvar),
      cmdFecharCorrespondencia(ui.cmdFecharCorrespondencia)
{
    cmdSalvar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    cmdFecharCorrespondencia->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    // The save button is element 2 of its button array.
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(2); });
    connect(cmdFecharCorrespondencia, &QPushButton::clicked, this, &frmParametro::cmdFecharCorrespondencia_Click);
    DefineBotoesJanela(this, nullptr, cmdFecharCorrespondencia);
    Form_Load();
    adjustSize();
    // The width is the laid-out width or 380, whichever is larger; the height stays as laid out.
    setFixedSize(qMax(width(), 380), height());
}

void frmParametro::Form_Load()
{
    try {
        const Parametros p = LeParametros();
        // Any value other than "1", including an empty one, selects optCrystal.
        if (p.tp_impressao == QLatin1String("1"))
            optForm->setChecked(true);
        else
            optCrystal->setChecked(true);
        chkMostrarDialogo->setChecked(p.in_mostrardialogo == QLatin1String("S"));
    } catch (const std::exception &e) {
        MostraErroParametro(e);
    }
}

void frmParametro::cmdSalvar_Click(int)
{
    try {
        const Parametros p{optForm->isChecked() ? QStringLiteral("1") : QStringLiteral("2"),
                           chkMostrarDialogo->isChecked() ? QStringLiteral("S") : QStringLiteral("N")};
        GravaParametros(p);
        // This is reached only when GravaParametros did not throw, so the global print type never
        // differs from what was written.
        Globais::tp_impressao = p.tp_impressao == QLatin1String("1") ? 1 : 2;
    } catch (const std::exception &e) {
        MostraErroParametro(e);
        // After a failure the dialog stays open and no "saved" box is shown.
        return;
    }
    MsgBox(QStringLiteral("Parâmetros salvos!"), vbOKOnly, TituloAviso);
    accept();
}

void frmParametro::cmdFecharCorrespondencia_Click() { reject(); }

frmBemVindo::frmBemVindo(QWidget *parent)
    : QDialog(parent), chkMostrarDialogo(MontaFormulario(ui, this).chkMostrarDialogo), cmdFechar(ui.cmdFechar)
{
    cmdFechar->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    // Every change of the box is written at once, whether or not the dialog is closed.
    connect(chkMostrarDialogo, &QCheckBox::toggled, this, &frmBemVindo::chkMostrarDialogo_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmBemVindo::cmdFechar_Click);
    DefineBotoesJanela(this, nullptr, cmdFechar);
    adjustSize();
    setFixedSize(size());
}

void frmBemVindo::chkMostrarDialogo_Click()
{
    try {
        // The flag is the box inverted: a ticked box writes "N", and the main window shows this
        // dialog only on "S".
        GravaMostrarDialogo(chkMostrarDialogo->isChecked() ? QStringLiteral("N") : QStringLiteral("S"));
    } catch (const std::exception &e) {
        MostraErroParametro(e);
    }
}

void frmBemVindo::cmdFechar_Click() { accept(); }
