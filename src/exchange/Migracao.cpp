#include "Migracao.h"

#include "ArquivoDados.h"
#include "ArquivoTexto.h"
#include "AvisoTroca.h"
#include "Banco.h"
#include "BancoArquivos.h"
#include "ConferenciaArquivo.h"
#include "CorrecaoDeclaracao.h"
#include "Erro.h"
#include "FimDaMigracao.h"
#include "Globais.h"
#include "Manutencao.h"
#include "MsgBox.h"
#include "Parametros.h"
#include "Ponteiro.h"
#include "Recusa.h"
#include "TrataErro.h"
#include "frmExpTodos.h"
#include "frmImpTodos.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

// The window is drawn between the steps; a click or key of the user waits for the end of the job
// (a second click of Continuar would start the migration again inside this one).
void deixaDesenhar() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void passo(frmAbertura &abertura, const QString &texto)
{
    deixaDesenhar();
    abertura.Label1->setText(texto);
    deixaDesenhar();
}

// The box that ends a stopped migration: what happened and where the data stands.
void interrompida(const QString &motivo)
{
    DefinePonteiro(Ponteiro::Padrao);
    MsgBox(motivo + QStringLiteral("\n\nA instalação foi interrompida. Os dados da versão anterior continuam em ") +
               CaminhoBanco() + QStringLiteral(" e nenhum dado foi alterado."),
           vbExclamation | vbOKOnly, TituloAtencao);
}

// The user's monetary indices travel with the data.
void copiaIndices(const EscopoBanco &copia, const QString &antigo)
{
    EscopoBanco origem(antigo, ModoBanco::Leitura);
    for (Registros r = origem.consulta(QStringLiteral("SELECT da_indice, va_indice, tx_indice FROM INDICE")); !r.eof();
         r.proximo())
        copia.executa(
            QStringLiteral("INSERT OR REPLACE INTO INDICE (da_indice, va_indice, tx_indice) VALUES (?, ?, ?)"),
            {r.valor(0), r.valor(1), r.valor(2)});
}

// The box of a stop in the last steps, true to where the data stands then.
void paradaNoLugar(const std::exception &e)
{
    const auto *erro = dynamic_cast<const Erro *>(&e);
    const QString motivo = erro ? erro->descricao() : QString::fromLocal8Bit(e.what());
    if (erro && erro->numero() == ErroDadosAlteradosNaMigracao) {
        DefinePonteiro(Ponteiro::Padrao);
        MsgBox(motivo, vbExclamation | vbOKOnly, TituloAtencao);
        return;
    }
    // Once the new file is complete, the next start puts it in place.
    const EstadoMigracao estado = EstadoDaMigracao();
    if (estado != EstadoMigracao::Pronta && estado != EstadoMigracao::Colocada) {
        interrompida(motivo);
        return;
    }
    DefinePonteiro(Ponteiro::Padrao);
    MsgBox(motivo + QStringLiteral("\n\nA instalação foi interrompida. Os dados já foram levados para a nova "
                                   "versão, e a instalação será concluída na próxima vez que o programa for aberto."),
           vbExclamation | vbOKOnly, TituloAtencao);
}

} // namespace

QString PoeMigracaoNoLugar(ArquivoDeTrabalho &trabalho, const QString &dados, const QByteArray &lido,
                           const AvisoTroca *aviso)
{
    // A scope still on a file the steps move refuses them all before the first, not at the last.
    for (const QString &arquivo : {dados, trabalho.caminho(), CaminhoNoPrograma(NomePrograma::BancoMigrado),
                                   CaminhoBancoNovo()})
        LiberaArquivoDeDados(arquivo);
    VerificaSubstituicao(dados);
    // From here until the new file has the name no other program commits to the old one; a commit
    // since the export read it would be lost with it.
    TravaGravacao trava(dados);
    if (!lido.isEmpty() && ResumoArquivoDeDados(dados) != lido)
        throw Erro(ErroDadosAlteradosNaMigracao,
                   QStringLiteral("Outro programa alterou os dados durante a instalação, que foi interrompida sem "
                                  "perder nada: os dados continuam em ") +
                       dados + QStringLiteral(" e a instalação será oferecida de novo na próxima vez que o programa "
                                              "for aberto."));
    return ColocaMigracao(trabalho, trava, [&](const QString &copia) {
        if (!aviso)
            return AvisoDaMigracao();
        return AvisoDaMigracao{MensagemTextosTrocados(*aviso, copia), MensagemTextosTrocados(*aviso, copia, true)};
    });
}

frmAbertura::FimAtualizacao AtualizaBancoDados(frmAbertura &abertura)
{
    using Fim = frmAbertura::FimAtualizacao;
    if (!ArquivoExiste(CaminhoBanco()))
        return Fim::Aguarda;
    // A user who may not replace the data file is told so before anything is exported or copied.
    if (const QString recusa = RecusaSubstituicao(CaminhoBanco()); !recusa.isEmpty()) {
        interrompida(recusa);
        return Fim::Encerra;
    }
    deixaDesenhar();
    DefinePonteiro(Ponteiro::Ampulheta);
    passo(abertura, QStringLiteral("Iniciando a exportação dos Dados, aguarde! ..."));
    QByteArray lido;
    try {
        // The data file is the program's own: a write cut short in it is undone, and rows another
        // tool left in a -wal are taken into it, before the check.
        AssentaArquivoDeDados(CaminhoBanco());
        VerificaArquivoDeDados(CaminhoBanco());
        // The file the export reads, as it is before its first read: it is replaced only while it
        // still is.
        lido = ResumoArquivoDeDados(CaminhoBanco());
    } catch (const Erro &e) {
        interrompida(e.descricao());
        return Fim::Encerra;
    }

    ResultadoExportacaoTodos exportados;
    {
        frmExpTodos exportacao(&abertura);
        exportacao.instalacao = true;
        exportacao.Form_Load();
        exportados = exportacao.resultado;
        // Rows that did not reach their files would be lost: the old file stays in use.
        exportacao.ui.Label2->setText(
            exportados.semFalhas()
                ? QStringLiteral("Dados Exportados com Sucesso !")
                : QStringLiteral("A exportação dos dados teve %1 falha(s).").arg(exportados.falhas.size()));
        exportacao.exec();
    }
    if (!exportados.semFalhas()) {
        interrompida(QStringLiteral("A exportação dos dados teve %1 falha(s).").arg(exportados.falhas.size()));
        return Fim::Encerra;
    }

    passo(abertura, QStringLiteral("Preparando o banco de dados para a importação dos dados, aguarde!..."));
    // The new data file is built under a working name; the user's file and the installation's
    // empty one stay as they are until it is complete, so a migration stopped anywhere before
    // is offered again.
    const QString dados = CaminhoBanco();
    ArquivoDeTrabalho trabalho(CaminhoNoPrograma(NomePrograma::TempMigracao));
    try {
        RemoveArquivoDeTrabalho(trabalho.caminho());
        // It will hold the user's rows: as private as the file they come from.
        CopiaArquivoDeDados(CaminhoBancoNovo(), trabalho.caminho(), dados);
    } catch (const std::exception &e) {
        DefinePonteiro(Ponteiro::Padrao);
        TrataErroPendente(e);
        return Fim::Encerra;
    }

    bool importados = false;
    {
        // The import, the clean-ups and the compaction work on the new file.
        const BancoEmTrabalho emTrabalho(trabalho.caminho());
        passo(abertura, QStringLiteral("Iniciando a Importação dos Dados, aguarde! ..."));
        DefinePonteiro(Ponteiro::Ampulheta);
        {
            frmImpTodos importacao(&abertura);
            importacao.strTipoImp = QStringLiteral("I");
            importacao.opcoes.complemento = [&](const EscopoBanco &copia, const ResultadoImportacaoTodos &r) {
                // Every file the export wrote must have come back, or been left out and named.
                if (r.facs + r.facsDeFora != exportados.facs ||
                    r.declaracoes + r.declaracoesDeFora != exportados.declaracoes)
                    throw Erro(NumeroErro::ErroBancoDados,
                               QStringLiteral("Foram exportadas %1 FAC(s) e %2 declaração(ões), mas importadas %3 e "
                                              "%4, e deixadas de fora %5 e %6.")
                                   .arg(exportados.facs)
                                   .arg(exportados.declaracoes)
                                   .arg(r.facs)
                                   .arg(r.declaracoes)
                                   .arg(r.facsDeFora)
                                   .arg(r.declaracoesDeFora));
                copiaIndices(copia, dados);
            };
            importacao.Form_Load();
            importacao.exec();
            importados = importacao.resultado.aplicada();
            exportados.aviso.acrescenta(importacao.resultado.aviso);
        }
        if (importados) {
            passo(abertura, QStringLiteral("Removendo Registros em Branco, aguarde!..."));
            RemoveRegistroBranco();
            passo(abertura, QStringLiteral("Verificando CFOP anterior a 01/2003, aguarde!..."));
            SelecionaCfopIncorreto();
            passo(abertura, QStringLiteral("Finalizando a instalação, aguarde!..."));
            try {
                const PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Seta);
                const QString temporario = CaminhoNoPrograma(NomePrograma::TempComprimir);
                RemoveArquivoDeTrabalho(temporario);
                CompactaArquivoBanco(trabalho.caminho(), temporario);
            } catch (const std::exception &) {
                // The data is complete; only the compaction is missing, which the menu's compaction
                // does later. A disk too full for it stops the steps that follow, in their one box.
            }
        }
    }
    if (!importados) {
        // The new file took nothing: the working file goes, the two data files never changed.
        interrompida(QStringLiteral("A importação dos dados não foi concluída."));
        return Fim::Encerra;
    }

    QString aviso;
    try {
        aviso = PoeMigracaoNoLugar(trabalho, dados, lido, &exportados.aviso);
    } catch (const std::exception &e) {
        paradaNoLugar(e);
        return Fim::Encerra;
    }
    deixaDesenhar();
    // What the files carried otherwise and what the new file lacks, once, where the old file stays.
    if (!aviso.isEmpty())
        MsgBox(aviso, vbOKOnly | vbInformation, TituloAviso);
    MsgBox(frmAbertura::InstalacaoConcluida(), vbInformation | vbOKOnly, TituloAviso);
    EncerraMigracao();
    Globais::tp_impressao = 2;
    // The version is the new file's from now on.
    Globais::db_versao = LeParametrosAbertura(false, Globais::db_versao).db_versao;
    return Fim::Concluida;
}
