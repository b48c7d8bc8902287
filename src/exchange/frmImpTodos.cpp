/*
 * Runs the import of all data from inside the window's load, then leaves the outcome on screen
 * until its button accepts the dialog. Form_Load asks the menu run's questions and calls
 * ImportaTodosDados with progress and notice callbacks. It gathers the notices into one box and
 * hands the result to mostraDesfecho, which fills the count, the label and the occurrences box.
 * The caller sets strTipoImp and opcoes before Form_Load and reads cancelada and resultado
 * afterwards.
 */
#include "frmImpTodos.h"

#include "BancoArquivos.h"
#include "BotoesJanela.h"
#include "Globais.h"
#include "Manutencao.h"
#include "MsgBox.h"
#include "Ponteiro.h"
#include "RegistroJanelas.h"
#include "SelecionaPasta.h"
#include "Troca.h"
#include "frmPrincipal.h"

frmImpTodos::frmImpTodos(QWidget *parent) : QDialog(parent)
{
    ui.setupUi(this);
    // The outcome's one button is also the way out by Esc.
    DefineBotoesJanela(this, ui.cmd_Continua, ui.cmd_Continua);
    connect(ui.cmd_Continua, &QPushButton::clicked, this, &frmImpTodos::cmd_Continua_Click);
}

void frmImpTodos::Form_Load()
{
    const QString pastaExport = JuntaCaminho(CaminhoNoPrograma(NomePrograma::Export), QString());
    QString pasta = pastaExport;
    // The installation never stops for what the older data file holds: what the new one does not
    // take is left out, and the migration names it.
    opcoes.deixaDeFora = strTipoImp == QLatin1String("I");
    // Only the menu run asks. cancelada is set first so that every early return below shows the
    // cancelled outcome with nothing changed; it is cleared once every answer lets the run go on.
    if (strTipoImp != QLatin1String("I")) {
        DefinePonteiro(Ponteiro::Padrao);
        cancelada = true;
        if (!PodeSubstituirBanco()) {
            mostraDesfecho();
            return;
        }
        if (MsgBox(QStringLiteral("Será feita a importação das FAC's e das DECLARAÇÕES, para o Pelmora.!\n"
                                  "Esta operação vai apagar todos os dados lançados no pelmora.\nDeseja continuar ?"),
                   vbOKCancel, QStringLiteral("Fazer importação de Dados")) == vbCancel) {
            mostraDesfecho();
            return;
        }
        const int origem = MsgBox(QStringLiteral("A pasta de origem dos arquivos é ") + PastaPrograma() +
                                      QStringLiteral("/Export .\nDeseja fazer a importação apartir desta pasta ?"),
                                  vbYesNoCancel, QStringLiteral("Pasta Origem"));
        // Yes keeps the Export folder and No opens the folder picker; Cancel, or a picker closed
        // without a folder, ends the run as cancelled.
        if (origem == vbNo)
            pasta = SelecionaPasta(ModoPasta::Pasta);
        if (origem == vbCancel || pasta.isEmpty()) {
            mostraDesfecho();
            return;
        }
        cancelada = false;
        // Deleted in the working copy only: nothing is lost unless the import succeeds.
        opcoes.apagaAntes = true;
    }

    DefinePonteiro(Ponteiro::Ampulheta);
    AcompanhamentoImportacao acompanha;
    acompanha.contagem = [this](int contagem) {
        ui.txtTotalRegistros->setText(QString::number(contagem));
        repaint();
    };
    QStringList avisos, titulos;
    // Notices are gathered during the import instead of shown at once. Each title is kept once, so
    // a single distinct title can head the combined box.
    acompanha.aviso = [&](const QString &texto, const QString &titulo) {
        avisos << texto;
        if (!titulos.contains(titulo))
            titulos << titulo;
    };
    // A record being edited is closed, and asked about, before the file goes from under it.
    acompanha.antesDeSubstituir = RegistroJanelas::FechaRegistrosEmEdicao;
    resultado = ImportaTodosDados(pasta, opcoes, acompanha);
    DefinePonteiro(Ponteiro::Padrao);
    // The refusals and the failure come together, in one box, once the file is let go.
    if (!avisos.isEmpty())
        MsgBox(avisos.join(QStringLiteral("\r\n\r\n")), vbOKOnly,
               titulos.size() == 1 ? titulos.constFirst() : TituloAtencaoTroca);
    // From here on the import's own end decides whether the run was cancelled, overriding what the
    // questions left.
    cancelada = resultado.fim == FimImportacaoTodos::Cancelada;
    if (resultado.aplicada())
        RegistroJanelas::AvisaArquivoSubstituido();
    mostraDesfecho();
}

void frmImpTodos::mostraDesfecho()
{
    ui.txtTotalRegistros->setText(QString::number(resultado.contagem));
    const QString nadaAlterado = QStringLiteral(" Nenhum dado foi alterado.");
    QStringList ocorrencias;
    // The label states at most one outcome, in this order of precedence: cancelled, failed,
    // refused files, files left out. Example: 2 FACs and 1 declaration left out give "exceto 3
    // arquivo(s)". An applied import with none of these keeps the label's own text.
    if (cancelada) {
        ui.Label1->setText(QStringLiteral("Importação cancelada.") + nadaAlterado);
    } else if (resultado.fim == FimImportacaoTodos::Falhou) {
        ui.Label1->setText(QStringLiteral("A importação não foi concluída.") + nadaAlterado);
        ocorrencias << resultado.erro;
    } else if (!resultado.recusados.empty()) {
        ui.Label1->setText(
            QStringLiteral("Dados importados, exceto %1 arquivo(s) recusado(s).").arg(resultado.recusados.size()));
    } else if (resultado.facsDeFora + resultado.declaracoesDeFora > 0) {
        ui.Label1->setText(QStringLiteral("Dados importados, exceto %1 arquivo(s) que a nova versão não comporta: "
                                          "o aviso ao fim da instalação diz quais.")
                               .arg(resultado.facsDeFora + resultado.declaracoesDeFora));
    }
    // The refused files and the read counts follow only a run that was not cancelled and either
    // did not apply or refused files; a failure's error is already first in the list.
    if (!cancelada && (!resultado.aplicada() || !resultado.recusados.empty())) {
        for (const ArquivoRecusado &r : resultado.recusados)
            ocorrencias << r.arquivo + QStringLiteral(":\n") + r.motivo;
        ocorrencias << QStringLiteral("Arquivos lidos: %1 (FAC: %2, declarações: %3).")
                           .arg(resultado.contagem)
                           .arg(resultado.facs)
                           .arg(resultado.declaracoes);
    }
    // CR LF pairs in the texts become single line feeds for the plain text box, which is hidden
    // when there is nothing to list.
    ui.txtOcorrencias->setPlainText(
        ocorrencias.join(QStringLiteral("\n\n")).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    ui.txtOcorrencias->setVisible(!ocorrencias.isEmpty());
}

void frmImpTodos::cmd_Continua_Click() { accept(); }

void ImportaTodosPeloMenu()
{
    frmImpTodos janela(frmPrincipal::instancia());
    janela.strTipoImp = QStringLiteral("X");
    // Form_Load runs the questions and the whole import before exec, so the modal window first
    // appears showing the outcome.
    janela.Form_Load();
    janela.exec();
}
