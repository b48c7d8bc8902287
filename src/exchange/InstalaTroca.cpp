#include "InstalaTroca.h"

#include "Globais.h"
#include "ImpExpDec.h"
#include "ImpExpFAC.h"
#include "Migracao.h"
#include "RegistroJanelas.h"
#include "frmAbreContribuinte.h"
#include "frmDecCont.h"
#include "frmEscDec.h"
#include "frmExpTodos.h"
#include "frmImpTodos.h"
#include "frmPrincipal.h"

void ExportaTodosNaSaida()
{
    frmExpTodos janela(frmPrincipal::instancia());
    janela.Form_Load();
    janela.ui.Label2->setText(
        QStringLiteral("Os dados foram exportados para arquivos de texto, no diretorio ") + PastaPrograma() +
        QStringLiteral("/Export , Para sua maior segurança copie estes arquivos para disquete !"));
    janela.ui.cmd_Continua->setText(QStringLiteral("Exportação Concluida !"));
    janela.exec();
}

void AtualizaListasAbertas()
{
    if (auto *lista = RegistroJanelas::SeCarregada<frmAbreContribuinte>()) {
        const QString documento = lista->CpfCgcSelecionado();
        const QString sequencial = lista->SequencialSelecionado();
        // As newly opened (no row, no bulb lit), then on the FAC it showed while it is there.
        lista->Form_Load();
        if (!documento.isEmpty())
            lista->lstContribRefresh(documento, sequencial);
    }
    frmDecCont *escolha = RegistroJanelas::SeCarregada<frmDecCont>();
    if (escolha)
        escolha->Atualiza();
    if (auto *meses = RegistroJanelas::SeCarregada<frmEscDec>()) {
        // The months of a taxpayer the data no longer holds give way to the taxpayers; not
        // from under the declaration opened from them.
        if (escolha && escolha->lstContrib().ListIndex() < 0) {
            if (meses->isVisible())
                RegistroJanelas::Descarrega(meses);
            return;
        }
        const std::optional<MesDeclaracao> mes = meses->MesSelecionado();
        meses->frmRefresh();
        if (mes)
            meses->SelecionaMes(*mes);
    }
}

void InstalaTroca()
{
    frmPrincipal::acoes().exportacaoNaSaida = ExportaTodosNaSaida;
    frmPrincipal::acoes().importacaoTodos = [] {
        ImportaTodosPeloMenu();
        AtualizaListasAbertas();
    };
    frmAbertura::acoes().atualizaBancoDados = AtualizaBancoDados;
    frmAbreContribuinte::Acoes &cadastro = frmAbreContribuinte::acoes();
    cadastro.exportar = [](frmAbreContribuinte &lista) {
        ExportaFAC(lista.CpfCgcSelecionado(), lista.SequencialSelecionado(), QString(), true);
    };
    cadastro.importar = [](frmAbreContribuinte &lista) { ImportaFAC(QString(), true, &lista); };
    // The submission file leaves its exchange copy beside it.
    cadastro.copiaTrocaFac = ExportaFAC;
    frmEscDec::acoes().exportar = [](const MesDeclaracao &mes) {
        ExportaDeclaracao(mes.inscricao, mes.referencia(), QString(), true);
    };
    frmEscDec::acoes().importar = [] { ImportaDeclaracao(QString(), true); };
}
