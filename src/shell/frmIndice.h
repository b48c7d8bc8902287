#pragma once
// The table of monetary correction indices, edited directly in a grid.

#include "ui_frmIndice.h"

#include <QDialog>

class frmIndice : public QDialog {
    Q_OBJECT
public:
    explicit frmIndice(QWidget *parent = nullptr);

    GradeTabela *grdIndice() const { return ui.grdIndice; }
    QPushButton *cmdFechar() const { return ui.cmdFechar; }

    void Form_Load();
    void cmdFechar_Click();

    // A dialog's reject sends no close event: the changed row is written first, as on closing.
    void reject() override;

private:
    Ui::frmIndice ui;
};
