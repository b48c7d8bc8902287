#pragma once
// The activity picker: an economic activity found by the first digits of its code or by part
// of its name, in a modal window behind a service that tests answer without the window.

#include "ui_frmEscolheAtividade.h"

#include <QDialog>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

// A row chosen in a picker: its code and its name.
struct ItemEscolhido {
    QString codigo;
    QString nome;
};

// The activity search: the code's first digits when given (they win), else a part of the name
// anywhere in it, without regard to case or accents. What was typed is bound as a plain text,
// so quotes, "%" and "_" are characters like any other.
struct ConsultaAtividades {
    QString sql;
    QVariantList valores;
};
ConsultaAtividades ConsultaDeAtividades(const QString &codigo, const QString &nome);

// Shows the activity picker modally; nothing when it was closed without a choice.
std::optional<ItemEscolhido> EscolheAtividade();
using RespondedorAtividade = std::function<std::optional<ItemEscolhido>()>;
RespondedorAtividade InstalaRespondedorAtividade(RespondedorAtividade respondedor);

class frmEscolheAtividade : public QDialog {
    Q_OBJECT
public:
    explicit frmEscolheAtividade(QWidget *parent = nullptr);

    // The activity chosen, once the window has closed on a choice.
    std::optional<ItemEscolhido> escolhida;

    void txtCodigo_GotFocus();
    void txtNome_Change();
    void txtCodigo_KeyPress(int &KeyAscii);
    void txtNome_KeyPress(int &KeyAscii);
    void cmdConsultar_Click();
    void Escolhe();
    void cmd_Fechar_Click();

private:
    Ui::frmEscolheAtividade ui;
};
