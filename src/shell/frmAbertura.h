#pragma once
// The start-up window: one instance only, the pending migration, the parameters and the
// version check; its timer then shows the main window.

#include "TravaInstancia.h"
#include "ui_frmAbertura.h"

#include <QWidget>
#include <functional>
#include <memory>

class QTimer;

class frmAbertura : public QWidget {
    Q_OBJECT
public:
    explicit frmAbertura(QWidget *parent = nullptr);
    ~frmAbertura() override;

    static frmAbertura *instancia();

    enum class Resultado {
        Encerrar,        // the program ends at once
        MostraPrincipal, // the timer will show the main window
        AguardaBotao,    // a migration is offered: the buttons decide
    };

    // The whole start-up decision; the caller ends the program on Encerrar.
    Resultado Form_Load();

    // How the migration that "Continuar a Instalação" runs ended.
    enum class FimAtualizacao {
        Aguarda,   // nothing done: the window keeps waiting
        Concluida, // the main window follows
        Encerra,   // stopped (and said why): the program ends
    };
    // What a later part of the program hangs on this window; installed at start-up.
    struct Acoes {
        // The migration "Continuar a Instalação" runs; none: the button says it is not available.
        std::function<FimAtualizacao(frmAbertura &)> atualizaBancoDados;
    };
    static Acoes &acoes();

    void tmrTimer_Timer();
    void cmdContinua_Click();
    void cmdCancelar_Click();

private:
    Ui::frmAbertura ui;

public:
    QFrame *const Frame1;
    QLabel *const Label1;
    QPushButton *const cmdCancelar;
    QPushButton *const cmdContinua;
    QTimer *const tmrTimer;

    // The notice that asks the user to let the migration run.
    static QString AvisoMigracao();
    // The box that ends a migration, at its own end or at the start that tells it.
    static QString InstalacaoConcluida() { return QStringLiteral("Instalação concluída, Tenha um bom Trabalho "); }

    // Hands the single-instance lock to the window that outlives this one.
    std::unique_ptr<TravaInstancia> entregaTrava() { return std::move(m_trava); }

signals:
    // The program must end now (a cancelled installation).
    void encerrar();
    // The timer has run out: time to show the main window (AbrePrincipal).
    void prontaParaPrincipal();

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void mostraAviso();
    // The start's steps, in order; each false when the program must end (it said why).
    bool tomaInstancia();
    bool confereNomeDoBanco();
    bool concluiMigracaoDeixada();
    bool ofereceMigracao(bool &aguardaBotao);
    bool confereVersao();

    std::unique_ptr<TravaInstancia> m_trava;
    bool m_emManipulador = false; // a handler of this window is running (a box may be open)
};

// Takes the single-instance lock of the program folder. Null when it could not be taken; then
// `falha` tells whether another instance holds it or the folder refused it.
std::unique_ptr<TravaInstancia> TravaInstanciaUnica(TravaInstancia::Falha *falha = nullptr);
