#pragma once
// The table of monetary correction indices, edited directly in a grid.

#include <QDialog>

class GradeTabela;
class QPushButton;

class frmIndice : public QDialog {
    Q_OBJECT
public:
    explicit frmIndice(QWidget *parent = nullptr);

    GradeTabela *grdIndice;
    QPushButton *cmdFechar;

    void Form_Load();
    void cmdFechar_Click();

    // A dialog's reject sends no close event: the changed row is written first, as on closing.
    void reject() override;
};
