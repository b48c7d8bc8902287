#include "Manutencao.h"

#include "ArquivoDados.h"
#include "ArquivoTexto.h"
#include "Banco.h"
#include "BancoArquivos.h"
#include "ConferenciaArquivo.h"
#include "ConversaoAtividade.h"
#include "CorrecaoDeclaracao.h"
#include "Erro.h"
#include "Globais.h"
#include "MsgBox.h"
#include "Ponteiro.h"
#include "RegistroJanelas.h"
#include "SelecionaPasta.h"
#include "TrataErro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace {

const QString LF = QStringLiteral("\n");
const QString TituloErroBackup = QStringLiteral("Erro ao recuperar Backup");
// The name of the safety copy in its folder.
const QString NomeCopia = QStringLiteral("contribuinte.mdb");
const QString FecheJanelas = QStringLiteral("Feche todos os diálogos (janelas) que estiverem abertos");

// On Linux a replaced file stays open under an older connection, whose later writes would be
// lost: a window still working on the file holds it. The connection kept between operations is
// closed when the file is replaced.
void recusaSeEmUso(const QString &banco)
{
    if (EscopoBanco::conexoesEmUso(banco) > 0)
        throw Erro(NumeroErroManutencao::BancoEmUso,
                   QStringLiteral("O banco de dados está aberto em outra janela do programa. "
                                  "Feche todas as janelas e tente novamente."));
}

// The first problem the engine finds in the file's structure, empty when there is none.
QString problemaDeEstrutura(const QString &arquivo)
{
    EscopoBanco banco(arquivo);
    const Registros r = banco.consulta(QStringLiteral("PRAGMA integrity_check"));
    if (r.eof() || r.texto(0) == QLatin1String("ok"))
        return QString();
    return r.texto(0);
}

void reconstroi(const QString &banco, const QString &trabalho, bool conferir)
{
    // Before the wait and the copy: one who may only read the file never replaces it.
    VerificaSubstituicao(banco);
    recusaSeEmUso(banco);
    // A leftover no one can tell the owner of is passed by; any other is refused and kept.
    const QString nome = NomeDeTrabalhoLivre(trabalho);
    if (ArquivoExiste(nome))
        throw Erro(NumeroErroManutencao::ArquivoJaExiste, QStringLiteral("O arquivo já existe: ") + nome);
    // From the rows read here until the new file has the name, no other program writes them:
    // a commit in between would be lost with the old file.
    TravaGravacao trava(banco);
    ArquivoDeTrabalho provisorio(nome);
    const QString &temporario = provisorio.caminho();
    // Journals of a working file removed by hand would be rolled into the new one.
    provisorio.liberaNome();
    try {
        // The engine writes into an empty file as gladly as into a new one, which it would make
        // readable by everyone.
        provisorio.cria(banco);
        EscopoBanco origem(banco);
        origem.executa(QStringLiteral("VACUUM INTO ?"), {temporario});
    } catch (const Erro &e) {
        if (e.numero() == NumeroErroBanco::ArquivoEmUso)
            throw;
        // The data file's own journal stopped the engine, not the working file.
        if (JornalPorDesfazer(banco))
            throw ErroGravacaoInterrompida(banco);
        // Reported as every other writer of the program reports a full disk or a refused write.
        if (e.numero() == NumeroErro::DiscoCheio)
            throw ErroArquivo(ENOSPC, temporario);
        if (e.numero() == NumeroErro::PermissaoNegada)
            throw ErroArquivo(EACCES, temporario);
        throw;
    }
    if (conferir) {
        const QString problema = problemaDeEstrutura(temporario);
        if (!problema.isEmpty())
            throw Erro(NumeroErro::ErroBancoDados,
                       QStringLiteral("O banco de dados está danificado e não pôde ser corrigido: ") + problema);
    }
    provisorio.confere();
    SubstituiArquivo(temporario, banco, PermissoesNoLugar::DoDestino, &trava);
    provisorio.entregue();
}

ErroInfo erroCapturado(const std::exception &e)
{
    ErroPendente::define(e);
    return ErroPendente::atual();
}

QString linhasDoErro(const ErroInfo &erro)
{
    return QStringLiteral("  numero    : ") + QString::number(erro.numero) + LF + QStringLiteral("  descrição : ") +
           erro.descricao;
}

QString pastaBackup() { return CaminhoNoPrograma(NomePrograma::Backup); }

// The safety copy in a folder, found without regard to case (it may have been copied by hand).
QString arquivoDaCopia(QString pasta)
{
    while (pasta.size() > 1 && pasta.endsWith(QLatin1Char('/')))
        pasta.chop(1);
    return CaminhoNaPasta(pasta, NomeCopia);
}

// Copying the data file onto itself would destroy it.
bool ehPastaDoPrograma(const QString &pasta) { return MesmoCaminho(pasta, PastaPrograma()); }

// The folder of the safety copy: Backup when the question is answered yes, a chosen folder
// on no; none on cancel or when the choice is abandoned.
std::optional<QString> pastaDaCopia(const QString &pergunta, const QString &titulo)
{
    switch (MsgBox(pergunta, vbYesNoCancel, titulo)) {
    case vbYes: return pastaBackup() + QLatin1Char('/');
    case vbNo: {
        const QString escolhida = SelecionaPasta(ModoPasta::Pasta, QString());
        if (escolhida.isEmpty())
            return std::nullopt;
        return escolhida;
    }
    default: return std::nullopt;
    }
}

// Whether the folder was made here.
bool criaPastaSeFalta(const QString &pasta)
{
    // A folder the user chose is left as it is; one made here is as private as the copy it takes.
    if (QFileInfo(pasta).isDir())
        return false;
    CriaPastaProtegida(pasta);
    return true;
}

// What names one leftover and tells it from a later one of the same name: its inode and its
// last change, then its path.
QString identidadeDaSobra(const QString &arquivo)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(arquivo).constData(), &info) != 0)
        return QString();
    return QStringLiteral("%1 %2.%3 ").arg(info.st_ino).arg(info.st_mtim.tv_sec).arg(info.st_mtim.tv_nsec) + arquivo;
}

// The leftovers a start told of, as the program folder keeps them.
QString registroSobras() { return CaminhoNoPrograma(NomePrograma::SobrasAvisadas); }

QStringList sobrasJaAvisadas()
{
    QFile f(registroSobras());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

QString AvisoSobrasIncertas(const QStringList &arquivos)
{
    return QStringLiteral("A pasta destes arquivos de trabalho não permite saber se outro programa ainda os usa; "
                          "por isso eles não foram apagados:") +
           LF + LF + arquivos.join(LF) + LF + LF +
           QStringLiteral("Eles não impedem nenhuma operação. Apague-os quando nenhum outro programa estiver usando "
                          "essa pasta.");
}

void CompactaArquivoBanco(const QString &banco, const QString &temporario) { reconstroi(banco, temporario, false); }

bool BancoPresente(bool nadaServe)
{
    const std::optional<BancoAusente> ausente = BancoAusenteEm(CaminhoBanco());
    if (!ausente || (nadaServe && ausente->nadaNoNome))
        return true;
    MsgBox(ausente->recusa.texto, vbExclamation | vbOKOnly, ausente->recusa.titulo);
    return false;
}

bool PodeSubstituirBanco(bool nadaServe)
{
    if (!BancoPresente(nadaServe))
        return false;
    const QString recusa = RecusaSubstituicao(CaminhoBanco());
    if (recusa.isEmpty())
        return true;
    MsgBox(recusa + LF + QStringLiteral("Nada foi alterado."), vbExclamation | vbOKOnly, TituloAtencao);
    return false;
}

SobrasDeixadas RemoveSobrasDeOperacoes()
{
    // What stays because its folder cannot tell whether a running program holds it. One this
    // user may not open goes at a start of one who may.
    QStringList incertas;
    const auto conta = [&](SobraAchada achada, const QString &arquivo) {
        if (achada == SobraAchada::SemTrava && !incertas.contains(arquivo))
            incertas << arquivo;
    };
    // What another running program holds beside a shared data file stays: only a killed run's goes.
    const auto remove = [&](const QString &nome) {
        for (const QString &arquivo : NomesDeTrabalho(nome)) {
            try {
                conta(RemoveSobraDeTrabalho(arquivo), arquivo);
            } catch (const Erro &) {
                // Removed again before the name is used.
            }
        }
    };
    // The working files of a data file reached through a link lie beside the file it leads to.
    for (QString (*onde)(const QString &) : {CaminhoNoPrograma, CaminhoAoLadoDoBanco}) {
        if (QFileInfo(CaminhoBanco()).isFile())
            remove(onde(NomePrograma::TempComprimir));
        remove(onde(NomePrograma::TempRestaurar));
        remove(onde(NomePrograma::TempImportacao));
    }
    remove(CaminhoNoPrograma(NomePrograma::TempMigracao));
    // Every folder a job writes its copies in: the program's, the safety copy's, and the one of
    // the file the data file's link leads to.
    QStringList pastas{PastaPrograma(), pastaBackup()};
    if (const QString aoLado = QFileInfo(CaminhoAoLadoDoBanco(NomePrograma::Banco)).path(); !pastas.contains(aoLado))
        pastas << aoLado;
    for (const QString &pasta : pastas) {
        const QDir dir(pasta);
        // Hidden ones too: the clean close's mark is a hidden file. Only names the writer gives
        // its temporary files: a user's file that merely holds the suffix stays.
        for (const QString &nome :
             dir.entryList({QLatin1Char('*') + SufixoTemporario + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
            if (!NomeTemporario(nome))
                continue;
            const QString arquivo = dir.filePath(nome);
            if (FalhaArquivoSimuladaEm(EtapaArquivo::Remocao, arquivo))
                continue; // removed at the next start
            conta(RemoveSemDono(arquivo, [&] { QFile::remove(arquivo); }), arquivo);
        }
    }
    // Each told once; those gone since are forgotten, so a new one under the same name is told again.
    SobrasDeixadas r;
    const QStringList ditas = sobrasJaAvisadas();
    QStringList novas;
    for (const QString &arquivo : std::as_const(incertas)) {
        const QString identidade = identidadeDaSobra(arquivo);
        if (identidade.isEmpty())
            continue;
        r.identidades << identidade;
        if (!ditas.contains(identidade))
            novas << arquivo;
    }
    if (!novas.isEmpty())
        r.aviso = AvisoSobrasIncertas(novas);
    return r;
}

void LembraSobrasAvisadas(const SobrasDeixadas &sobras)
{
    if (sobras.identidades == sobrasJaAvisadas())
        return;
    if (sobras.identidades.isEmpty()) {
        QFile::remove(registroSobras());
        return;
    }
    try {
        GravaArquivo(registroSobras(), (sobras.identidades.join(LF) + LF).toUtf8());
    } catch (const Erro &) {
        // Told again at the next start.
    }
}

void CorrigeArquivoBanco(const QString &banco, const QString &temporario)
{
    VerificaSubstituicao(banco);
    recusaSeEmUso(banco);
    reconstroi(banco, temporario, !problemaDeEstrutura(banco).isEmpty());
}

void CompactaNaSaida() { CompactaArquivoBanco(CaminhoBanco(), CaminhoAoLadoDoBanco(NomePrograma::TempComprimir)); }

void CompactarBancoDados()
{
    if (!PodeSubstituirBanco())
        return;
    // Its clean-ups and the new file are one change: the windows read the file once, at its end.
    const RegistroJanelas::AvisosReunidos avisos;
    // Once the new file was being put in place, the open windows read the file again, whichever
    // way it ended.
    bool comecou = false;
    try {
        const QString pergunta =
            QStringLiteral("Quando registros são excluídos, o banco de dados torna-se fragmentado.") + LF +
            QStringLiteral("Ao compactar o banco, elimina-se tal fragmentação e libera-se espaço,") + LF +
            QStringLiteral("tornando-o ligeiramente menor.") + LF +
            QStringLiteral("É preciso ter espaço livre em disco (tanto quanto for o tamanho de seu banco).") + LF + LF +
            FecheJanelas + QStringLiteral(" antes de prosseguir.") + LF + LF + QStringLiteral("Deseja continuar ?");
        if (MsgBox(pergunta, vbYesNo, QStringLiteral("Compactar Banco")) != vbYes ||
            !RegistroJanelas::FechaRegistrosEmEdicao())
            return;
        {
            const PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Padrao);
            // One wait for the whole command: a clean-up refused by another program's lock has
            // said so in its own box, and the compaction ends there.
            const EsperaUnicaNaAcao umaEspera;
            // A file the compaction would refuse is refused once, before the clean-ups, which
            // report each its own failure.
            AssentaArquivoDeDados(CaminhoBanco());
            for (void (*limpeza)() : {ConverteAtividadePrincipal, ConverteAtividadeSecundaria, RemoveRegistroBranco}) {
                limpeza();
                if (umaEspera.recusou())
                    return;
            }
            // The routines above leave the arrow; the compaction is the longest step.
            DefinePonteiro(Ponteiro::Ampulheta);
            comecou = true;
            CompactaArquivoBanco(CaminhoBanco(), CaminhoAoLadoDoBanco(NomePrograma::TempComprimir));
        }
        MsgBox(QStringLiteral("Compactação concluída !"), vbOKOnly, TituloAviso);
    } catch (const std::exception &e) {
        // The pointer guard has put the default back before this box.
        const ErroInfo erro = erroCapturado(e);
        MsgBox(QStringLiteral("Erro compactando-se o banco de dados.") + LF + LF + linhasDoErro(erro), vbOKOnly,
               TituloAtencao);
    }
    if (comecou)
        RegistroJanelas::AvisaArquivoSubstituido();
}

void CorrigirBancoDados()
{
    if (!PodeSubstituirBanco())
        return;
    // Its clean-ups and the new file are one change: the windows read the file once, at its end.
    const RegistroJanelas::AvisosReunidos avisos;
    // Once it began, what it changed is read again by the open windows, whichever way it ends.
    bool comecou = false;
    try {
        const QString pergunta = QStringLiteral("Tenta corrigir danos ao banco de dados,") + LF +
                                 QStringLiteral("validando as tabelas do sistema e os índices.") + LF +
                                 QStringLiteral("Os dados que não puderem ser corrigidos serão descartados.") + LF +
                                 LF + FecheJanelas + QStringLiteral(" antes de prosseguir.") + LF + LF +
                                 QStringLiteral("Deseja continuar ?");
        if (MsgBox(pergunta, vbYesNo, QStringLiteral("Corrigir Banco")) != vbYes ||
            !RegistroJanelas::FechaRegistrosEmEdicao())
            return;
        comecou = true;
        {
            const PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Padrao);
            CorrigeArquivoBanco(CaminhoBanco(), CaminhoAoLadoDoBanco(NomePrograma::TempComprimir));
            RemoveRegistroBranco();
        }
        MsgBox(QStringLiteral("Correção concluída !") + LF + QStringLiteral("Recomenda-se também, após a correção,") +
                   LF + QStringLiteral("que se efetue a compactação do banco."),
               vbOKOnly, TituloAviso);
    } catch (const std::exception &e) {
        const ErroInfo erro = erroCapturado(e);
        MsgBox(linhasDoErro(erro), vbOKOnly, TituloAtencao);
    }
    if (comecou)
        RegistroJanelas::AvisaArquivoSubstituido();
}

void FazerCopiaSeguranca()
{
    if (!BancoPresente())
        return;
    try {
        const QString explicacao = QStringLiteral("Será feita uma cópia do arquivo contribuinte.mdb") + LF +
                                   QStringLiteral("para a pasta que você indicar. Pode ser uma pasta") + LF +
                                   QStringLiteral("neste computador ou uma pasta compartilhada de") + LF +
                                   QStringLiteral("outro computador.") + LF + LF +
                                   QStringLiteral("Recomenda-se fazer a Cópia de Segurança após") + LF +
                                   QStringLiteral("qualquer inclusão ou alteração de dados.") + LF + LF +
                                   QStringLiteral("Todavia, não se recomenda fazer a Cópia de Segurança") + LF +
                                   QStringLiteral("se houver suspeita de falha no banco de dados. Neste caso,") + LF +
                                   QStringLiteral("prefira corrigir e compactar o banco de dados.") + LF + LF +
                                   FecheJanelas + LF + QStringLiteral("antes de prosseguir.") + LF + LF +
                                   QStringLiteral("Deseja continuar ?");
        if (MsgBox(explicacao, vbOKCancel, QStringLiteral("Fazer Cópia de Segurança")) != vbOK)
            return;
        const std::optional<QString> pasta =
            pastaDaCopia(QStringLiteral("A pasta padrão é ") + pastaBackup() + QStringLiteral(" .") + LF +
                             QStringLiteral("Deseja fazer a Cópia de Segurança para esta pasta ?"),
                         QStringLiteral("Pasta destino"));
        if (!pasta)
            return;
        const QString destino = *pasta;
        if (ehPastaDoPrograma(destino)) {
            MsgBox(QStringLiteral("A Cópia de Segurança não pode ser feita na pasta do próprio programa.") + LF +
                       QStringLiteral("Escolha outra pasta."),
                   vbOKOnly, TituloAtencao);
            return;
        }
        const bool feita = criaPastaSeFalta(destino);
        try {
            const PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Padrao);
            // Never the bytes alone: a write cut short in them is undone first.
            CopiaArquivoDeDados(CaminhoBanco(), arquivoDaCopia(destino));
        } catch (...) {
            // A refused copy leaves no empty folder behind.
            if (feita)
                QDir().rmdir(CaminhoResolvido(destino));
            throw;
        }
        MsgBox(QStringLiteral("Cópia de contribuinte.mdb armazenada em ") + LF + LF + destino + LF + LF +
                   QStringLiteral("com sucesso !"),
               vbOKOnly, TituloAviso);
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}

void RestaurarCopiaSeguranca()
{
    // A safety copy may become the data file where there is none.
    if (!PodeSubstituirBanco(true))
        return;
    // Then the copy must be of this program's own version.
    const int versaoAtual = BancoAusenteEm(CaminhoBanco()) ? VersaoBancoEsperada : Globais::db_versao;
    try {
        const QString explicacao =
            QStringLiteral("Esta ferramenta permite recuperar os dados da última Cópia de") + LF +
            QStringLiteral("Segurança realizada (se houver). Nota : os dados serão aqueles") + LF +
            QStringLiteral("da época em que foi feita a Cópia de Segurança. Inclusões ou") + LF +
            QStringLiteral("alterações feitas após a geração da cópia serão perdidos.") + LF +
            QStringLiteral("Cuidado, este processo é irreversível.") + LF + LF +
            QStringLiteral("Primeiramente tente corrigir e compactar o banco de dados.") + LF +
            QStringLiteral("Somente depois, persistindo o problema, utilize esta ferramenta.") + LF + LF +
            FecheJanelas + LF + QStringLiteral("antes de prosseguir.") + LF + LF + QStringLiteral("Deseja continuar ?");
        if (MsgBox(explicacao, vbYesNo, QStringLiteral("Restaurar Cópia de Segurança")) != vbYes)
            return;
        const std::optional<QString> pasta =
            pastaDaCopia(QStringLiteral("Agora você deve indicar onde encontra-se a Cópia de Segurança.") + LF +
                             QStringLiteral("A pasta padrão é ") + pastaBackup() + QStringLiteral(".") + LF +
                             QStringLiteral("A Cópia de Segurança encontra-se nesta pasta ?"),
                         QStringLiteral("Pasta origem"));
        if (!pasta)
            return;
        const QString origem = *pasta;
        if (ehPastaDoPrograma(origem)) {
            MsgBox(QStringLiteral("A Cópia de Segurança não pode ser restaurada da pasta do próprio programa.") + LF +
                       QStringLiteral("Restauração cancelada."),
                   vbOKOnly, TituloAtencao);
            return;
        }
        // The refusal a step ends on, shown once the default pointer is back.
        Veredito recusa;
        int estiloRecusa = vbOKOnly;
        {
            const PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Padrao);
            const QString copia = arquivoDaCopia(origem);
            if (!QFileInfo(copia).isFile()) {
                recusa = Recusa{QStringLiteral("Arquivo contribuinte.mdb não encontrado.") + LF +
                                    QStringLiteral("Restauração cancelada."),
                                TituloAtencao};
            } else {
                // Everything is checked on a copy beside the data file, which changes only at
                // the last step, in one rename.
                // The copy's journal comes along, and a write cut short in it is undone there.
                ArquivoDeTrabalho guarda(CaminhoAoLadoDoBanco(NomePrograma::TempRestaurar));
                const QString &provisorio = guarda.caminho();
                CopiaParaConferencia(copia, guarda, CaminhoBanco());
                // Nothing of the copy is read before its structure passed; then its version, then its layout.
                const QString motivo = RecusaArquivoDeDados(provisorio, copia, versaoAtual);
                if (!motivo.isEmpty()) {
                    recusa = Recusa{motivo, TituloErroBackup};
                    estiloRecusa = vbOKOnly | vbExclamation;
                } else if (!RegistroJanelas::FechaRegistrosEmEdicao()) {
                    return;
                } else {
                    const QString banco = CaminhoBanco();
                    recusaSeEmUso(banco);
                    guarda.confere();
                    SubstituiArquivo(provisorio, banco);
                    guarda.entregue();
                    Globais::db_versao = versaoAtual;
                    RegistroJanelas::AvisaArquivoSubstituido();
                }
            }
        }
        if (recusa) {
            MsgBox(recusa->texto, estiloRecusa, recusa->titulo);
            return;
        }
        MsgBox(QStringLiteral("Cópia de contribuinte.mdb restaurada a partir de") + LF + LF + origem + LF + LF +
                   QStringLiteral("com sucesso !"),
               vbOKOnly, TituloAviso);
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}
