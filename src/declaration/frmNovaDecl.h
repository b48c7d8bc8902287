#pragma once
// Creates the declaration of one month for the taxpayer of the declaration list: checks the
// typed month, writes the header and the fixed lines, totals them, and closes.

#include "ui_frmNovaDecl.h"

#include <QDialog>

class frmNovaDecl : public QDialog {
    Q_OBJECT
public:
    explicit frmNovaDecl(QWidget *parent = nullptr);

    // The taxpayer whose month is created (the list's registration).
    void DefineInscricao(const QString &inscricao) { m_inscricao = inscricao; }

    void cmdConfirma_Click();
    void cmdCancela_Click();

private:
    Ui::frmNovaDecl ui;
    QString m_inscricao;
};
