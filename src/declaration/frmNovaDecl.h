#pragma once
// Creates the declaration of one month for the taxpayer of the declaration list: checks the
// typed month, writes the header and the fixed lines, totals them, and closes.

#include "ui_frmNovaDecl.h"

#include <QDialog>
#include <QPointer>

class frmNovaDecl : public QDialog {
    Q_OBJECT
public:
    explicit frmNovaDecl(QWidget *parent = nullptr);

    // The taxpayer whose month is created (the registration of the list it is created for).
    void DefineInscricao(const QString &inscricao, QWidget *lista = nullptr)
    {
        m_inscricao = inscricao;
        m_lista = lista;
    }

    void cmdConfirma_Click();
    void cmdCancela_Click();

private:
    Ui::frmNovaDecl ui;
    QString m_inscricao;
    QPointer<QWidget> m_lista;
};
