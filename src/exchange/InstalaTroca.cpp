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

void InstalaTroca()
{
    frmPrincipal::acoes().exportacaoNaSaida = ExportaTodosNaSaida;
    frmPrincipal::acoes().importacaoTodos = ImportaTodosPeloMenu;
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
    frmEscDec::acoes().importar = [] { return ImportaDeclaracao(QString(), true); };
}
