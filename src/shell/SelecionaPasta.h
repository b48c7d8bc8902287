#pragma once
// The program's own folder and file chooser, and the two dialogs that ask where a
// submission file goes.

#include "ui_frmDestinoGeracao.h"
#include "ui_frmPath.h"

#include <QDialog>
#include <QString>
#include <functional>

class QFileSystemModel;

namespace ModoPasta {
constexpr int Pasta = 1;   // choose a folder to write into
constexpr int Arquivo = 2; // choose a file to read
}

// Shows frmPath modally; returns a file path (file mode), a folder ending in "/" (folder
// mode) or the empty text when cancelled. The result is also left in Globais::CaminhoSelecionado.
QString SelecionaPasta(int modo, const QString &padrao = QString());

// Answers SelecionaPasta without a window (tests); an empty function puts the window back.
using RespondedorSelecionaPasta = std::function<QString(int modo, const QString &padrao)>;
RespondedorSelecionaPasta InstalaRespondedorSelecionaPasta(RespondedorSelecionaPasta r);

// The last folder chosen in folder mode in this run, else the user's home folder; ends in "/".
QString PastaPadraoDestino();

class frmPath : public QDialog {
    Q_OBJECT
public:
    explicit frmPath(QWidget *parent = nullptr);

    int intFormato = ModoPasta::Pasta;
    QString strTipo;

    // What the lists show; tests and the handlers use the same entry points.
    QString pastaAtual() const;
    void definePasta(const QString &pasta);
    QString arquivoSelecionado() const;
    void selecionaArquivo(const QString &nome);
    QStringList arquivosVisiveis() const;

private:
    Ui::frmPath ui;

public:
    QComboBox *const drvDrive;
    QTreeView *const dirDiretorio;
    QListView *const filArquivos;
    QComboBox *const cmbTipoArquivo;
    QPushButton *const cmdConfirma;
    QPushButton *const cmdCancelar;

    void Form_Activate();
    void cmbTipoArquivo_Click();
    void drvDrive_Change();
    void dirDiretorio_Change();
    void cmdConfirma_Click();
    void cmdCancelar_Click();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void mostraPastaAtual();

    QFileSystemModel *m_pastas;
    QFileSystemModel *m_arquivos;
    QString m_pasta;
    int m_unidade = 0; // the drive whose folders are shown
    bool m_ativado = false;
    bool m_escolhida = false; // the user picked a folder: the list no longer follows the current one
};

// The destination dialog of the FAC submission file (and, with other texts and its own
// result, of the declaration submission file).
class frmDestinoGeracao : public QDialog {
    Q_OBJECT
private:
    Ui::frmDestinoGeracao ui;

public:
    QPushButton *const cmdConfirma;
    QPushButton *const cmdAlteraPath;
    QPushButton *const cmdCancela;
    QLabel *const lblPath;

    // The folder confirmed, read after the dialog has closed; empty when cancelled.
    const QString &PastaConfirmada() const { return m_resultado; }

    void Form_Load();
    void cmdAlteraPath_Click();
    void cmdConfirma_Click();
    void cmdCancela_Click();

protected:
    struct Textos {
        QString titulo, explicacao, dicaConfirma, dicaAltera, nomeCancela;
    };
    frmDestinoGeracao(const Textos &textos, QWidget *parent);

private:
    QString m_resultado;
};

class frmConfirmPathFac : public frmDestinoGeracao {
    Q_OBJECT
public:
    explicit frmConfirmPathFac(QWidget *parent = nullptr);
};

class frmGeraDisq : public frmDestinoGeracao {
    Q_OBJECT
public:
    explicit frmGeraDisq(QWidget *parent = nullptr);
};
