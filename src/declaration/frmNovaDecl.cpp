#include "frmNovaDecl.h"

#include "BotoesJanela.h"
#include "Datas.h"
#include "EntradaDeclaracao.h"
#include "Erro.h"
#include "Foco.h"
#include "MsgBox.h"
#include "NovaDeclaracao.h"
#include "Recusa.h"
#include "RegistroJanelas.h"
#include "SelecionadoSumido.h"
#include "SemRegistro.h"
#include "Totalizacao.h"
#include "TrataErro.h"

#include <QStyle>

frmNovaDecl::frmNovaDecl(QWidget *parent) : QDialog(parent)
{
    ui.setupUi(this);
    ui.cmdConfirma->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ui.cmdCancela->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(ui.cmdConfirma, &QPushButton::clicked, this, &frmNovaDecl::cmdConfirma_Click);
    connect(ui.cmdCancela, &QPushButton::clicked, this, &frmNovaDecl::cmdCancela_Click);
    DefineBotoesJanela(this, ui.cmdConfirma, ui.cmdCancela);
    // It stays the active window until confirmed or cancelled.
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(sizeHint());
}

void frmNovaDecl::cmdConfirma_Click()
{
    const QString digitado = ui.txtReferencia->text();
    QString referencia;
    // Another program may have taken the taxpayer since the dialog opened: it is told once, and the
    // dialog goes with the list.
    if (!SelecionadoPresente(m_lista, NomeContribuinteSelecionado,
                             [this] { return ContribuinteGravado(m_inscricao); })) {
        RegistroJanelas::Descarrega(this);
        return;
    }
    try {
        if (const auto recusa = VerificaNovaDeclaracao(digitado, m_inscricao, Hoje())) {
            MsgBox(recusa->texto, vbOKOnly, recusa->titulo);
            // The month is typed again over the one refused.
            EntraNoCampo(ui.txtReferencia);
            return;
        }
        referencia = ReferenciaDigitada(digitado);
        CriaDeclaracao(m_inscricao, referencia);
    } catch (const std::exception &e) {
        // Taken between the look above and the checks' read of it.
        if (SemRegistroAtual(e)) {
            SelecionadoSumido(m_lista, NomeContribuinteSelecionado);
            RegistroJanelas::Descarrega(this);
            return;
        }
        ErroPendente::define(e);
        TrataErro("0001");
        return;
    }
    // The totalling reports its own failure; the month exists and is listed even then.
    TotalizaDeclaracao(m_inscricao, referencia);
    RegistroJanelas::AvisaMudanca({RegistroDados::declaracao(m_inscricao, referencia), {}, nullptr});
    RegistroJanelas::Descarrega(this);
}

void frmNovaDecl::cmdCancela_Click() { RegistroJanelas::Descarrega(this); }
