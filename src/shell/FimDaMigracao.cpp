#include "FimDaMigracao.h"

#include "ArquivoDados.h"
#include "ArquivoTexto.h"
#include "BancoArquivos.h"
#include "ConferenciaArquivo.h"
#include "Erro.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>
#include <sys/stat.h>

namespace {

// Which file a data file is: where it lies (a rename puts another file there) and which committed
// state it holds (another program's commit changes it).
struct Identidade {
    quint64 dispositivo = 0;
    quint64 inode = 0;
    QByteArray resumo;
};

// What a run wrote, by the names it gave them in the program folder.
struct Registro {
    QString copia;   // the kept data file
    QString aviso;   // the notice file; empty when none
    QString texto;   // what the end tells before "Instalação concluída"
    Identidade dados; // the data file the new file was made from
    bool pronta = false; // the new file was complete under its pending name
};

QString caminhoRegistro() { return CaminhoNoPrograma(NomePrograma::AvisoMigrado); }
QString caminhoMigrado() { return CaminhoNoPrograma(NomePrograma::BancoMigrado); }

// Throws Erro.
Identidade identidadeDe(const QString &caminho)
{
    struct stat info {};
    if (::stat(QFile::encodeName(caminho).constData(), &info) != 0)
        throw ErroArquivo(errno, caminho);
    return {quint64(info.st_dev), quint64(info.st_ino), ResumoArquivoDeDados(caminho)};
}

std::optional<Identidade> identidadeAtual()
{
    try {
        return identidadeDe(CaminhoBanco());
    } catch (const Erro &) {
        return std::nullopt;
    }
}

void gravaRegistro(const Registro &r)
{
    const QJsonObject dados{{QStringLiteral("dispositivo"), QString::number(r.dados.dispositivo)},
                            {QStringLiteral("inode"), QString::number(r.dados.inode)},
                            {QStringLiteral("resumo"), QString::fromLatin1(r.dados.resumo.toBase64())}};
    const QJsonObject json{{QStringLiteral("copia"), r.copia},       {QStringLiteral("aviso"), r.aviso},
                           {QStringLiteral("texto"), r.texto},       {QStringLiteral("dados"), dados},
                           {QStringLiteral("pronta"), r.pronta}};
    ArquivoAtomico arquivo(caminhoRegistro());
    arquivo.grava(QJsonDocument(json).toJson());
    arquivo.conclui();
}

// None when there is none, or it cannot be read whole.
std::optional<Registro> leRegistro()
{
    QFile arquivo(caminhoRegistro());
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument documento = QJsonDocument::fromJson(arquivo.readAll());
    if (!documento.isObject())
        return std::nullopt;
    const QJsonObject json = documento.object();
    const QJsonObject dados = json.value(QStringLiteral("dados")).toObject();
    Registro r;
    r.copia = json.value(QStringLiteral("copia")).toString();
    r.aviso = json.value(QStringLiteral("aviso")).toString();
    r.texto = json.value(QStringLiteral("texto")).toString();
    r.pronta = json.value(QStringLiteral("pronta")).toBool();
    r.dados.dispositivo = dados.value(QStringLiteral("dispositivo")).toString().toULongLong();
    r.dados.inode = dados.value(QStringLiteral("inode")).toString().toULongLong();
    r.dados.resumo = QByteArray::fromBase64(dados.value(QStringLiteral("resumo")).toString().toLatin1());
    if (r.copia.isEmpty() || r.dados.resumo.isEmpty())
        return std::nullopt;
    return r;
}

// What a run that did not put its new file in place wrote goes, the record last: while one of them
// stays, the record names it for the next start. A record that cannot be read names only the new
// file. Throws Erro.
void descarta(const std::optional<Registro> &r)
{
    QStringList arquivos{caminhoMigrado()};
    if (r) {
        arquivos << CaminhoNoPrograma(r->copia);
        if (!r->aviso.isEmpty())
            arquivos << CaminhoNoPrograma(r->aviso);
    }
    for (const QString &arquivo : arquivos)
        RemoveArquivoDeTrabalho(arquivo);
    RemoveArquivoDeTrabalho(caminhoRegistro());
}

bool descartaSePuder(const std::optional<Registro> &r)
{
    try {
        descarta(r);
        return true;
    } catch (const Erro &) {
        return false;
    }
}

// The first N under which no file of the migration lies: a notice of an earlier one is never
// taken for this one's, nor replaced.
int proximoNumero()
{
    int n = 1;
    while (ArquivoExiste(CaminhoNoPrograma(NomePrograma::CopiaAntiga(n))) ||
           ArquivoExiste(CaminhoNoPrograma(NomePrograma::AvisoCopiaAntiga(n))))
        ++n;
    return n;
}

QString textoRefeita()
{
    return QStringLiteral("A instalação interrompida não foi concluída, pois outro programa alterou os dados depois "
                          "dela. Nada foi perdido: os dados continuam em ") +
           CaminhoBanco() + QStringLiteral(", e a instalação é oferecida de novo.");
}

} // namespace

EstadoMigracao EstadoDaMigracao()
{
    const std::optional<Registro> r = leRegistro();
    if (!r)
        return ArquivoExiste(caminhoMigrado()) || ArquivoExiste(caminhoRegistro()) ? EstadoMigracao::Preparada
                                                                                    : EstadoMigracao::Nenhuma;
    // Nothing is put in place before the record says the new file is complete.
    if (!r->pronta)
        return EstadoMigracao::Preparada;
    const bool migrado = QFileInfo(caminhoMigrado()).isFile();
    const std::optional<Identidade> atual = identidadeAtual();
    // Undecided without the data file: only the placement, under its lock, may say.
    if (!atual)
        return migrado ? EstadoMigracao::Pronta : EstadoMigracao::Colocada;
    // The placement always gives the data file's name another file: the one that lies there now is
    // the new one, whatever was written to it since.
    if (atual->dispositivo != r->dados.dispositivo || atual->inode != r->dados.inode)
        return EstadoMigracao::Colocada;
    if (atual->resumo != r->dados.resumo)
        return EstadoMigracao::Superada;
    return migrado ? EstadoMigracao::Pronta : EstadoMigracao::Preparada;
}

FimMigracao ConcluiMigracao(TravaGravacao *trava)
{
    EstadoMigracao estado = EstadoDaMigracao();
    std::optional<TravaGravacao> propria;
    if (estado == EstadoMigracao::Pronta) {
        // Another user's migration may have left it: one who may not replace the data file leaves
        // it, untouched, for one who may, and starts as if it were not there.
        if (!RecusaSubstituicao(CaminhoBanco()).isEmpty())
            return {FimMigracao::Adiada, QString()};
        for (const QString &arquivo : {caminhoMigrado(), CaminhoBancoNovo(), CaminhoBanco()})
            LiberaArquivoDeDados(arquivo);
        if (!trava)
            trava = &propria.emplace(CaminhoBanco());
        // No other program commits from here until the rename.
        estado = EstadoDaMigracao();
        if (estado == EstadoMigracao::Pronta) {
            try {
                SubstituiArquivo(caminhoMigrado(), CaminhoBanco(), PermissoesNoLugar::DoDestino, trava);
            } catch (const Erro &) {
                // The new file in place, its copy beside the data file not removed: that goes below.
                if (EstadoDaMigracao() != EstadoMigracao::Colocada)
                    throw;
            }
            estado = EstadoMigracao::Colocada;
        }
    }
    switch (estado) {
    case EstadoMigracao::Nenhuma:
    case EstadoMigracao::Pronta: return {};
    case EstadoMigracao::Preparada:
        descartaSePuder(leRegistro());
        return {};
    case EstadoMigracao::Superada:
        descartaSePuder(leRegistro());
        return {FimMigracao::Refeita, textoRefeita()};
    case EstadoMigracao::Colocada: break;
    }
    // Only leftovers now, never put in place again: one that stays goes at a later start.
    try {
        RemoveArquivoDeTrabalho(caminhoMigrado());
    } catch (const Erro &) {
    }
    // While the installation's empty file is there a start offers the migration again.
    RemoveArquivoDeTrabalho(CaminhoBancoNovo());
    const std::optional<Registro> r = leRegistro();
    return {FimMigracao::Concluida, r ? r->texto : QString()};
}

QString ColocaMigracao(ArquivoDeTrabalho &novo, TravaGravacao &trava,
                       const std::function<AvisoDaMigracao(const QString &copia)> &aviso)
{
    const QString dados = CaminhoBanco();
    // What an earlier run left unfinished is that run's: it goes before this one takes a number. Of
    // one that completed, only its record: its kept files are the user's now.
    switch (EstadoDaMigracao()) {
    case EstadoMigracao::Nenhuma: break;
    case EstadoMigracao::Colocada: RemoveArquivoDeTrabalho(caminhoRegistro()); break;
    default: descarta(leRegistro()); break;
    }
    const int n = proximoNumero();
    Registro r;
    r.copia = NomePrograma::CopiaAntiga(n);
    const QString copia = CaminhoNoPrograma(r.copia);
    const AvisoDaMigracao textos = aviso ? aviso(copia) : AvisoDaMigracao();
    r.texto = textos.caixa;
    if (!textos.completo.isEmpty()) {
        r.aviso = NomePrograma::AvisoCopiaAntiga(n);
        r.texto += QStringLiteral("\n\nO aviso completo, com todos os itens, foi gravado em ") +
                   CaminhoNoPrograma(r.aviso) + QLatin1Char('.');
    }
    r.dados = identidadeDe(dados);
    try {
        // Named before any of them is written: a cut anywhere leaves them for the next start to remove.
        gravaRegistro(r);
        // The old file is kept under its numbered name while it is still the data file, as a whole
        // copy of the rows the new file was built from.
        CopiaArquivoDeDados(dados, copia);
        if (!r.aviso.isEmpty()) {
            // For the user alone: read with the system's own tools, every character as stored.
            struct stat info {};
            std::optional<unsigned> modo;
            if (::stat(QFile::encodeName(copia).constData(), &info) == 0)
                modo = info.st_mode & 0777;
            ArquivoAtomico arquivo(CaminhoNoPrograma(r.aviso), modo);
            arquivo.grava(textos.completo.toUtf8() + '\n');
            arquivo.conclui();
        }
        SubstituiArquivo(novo.caminho(), caminhoMigrado());
        novo.entregue();
        r.pronta = true;
        gravaRegistro(r);
    } catch (...) {
        if (EstadoDaMigracao() == EstadoMigracao::Preparada)
            descartaSePuder(leRegistro());
        throw;
    }
    const FimMigracao fim = ConcluiMigracao(&trava);
    if (fim.desfecho != FimMigracao::Concluida) {
        const QString recusa = RecusaSubstituicao(dados);
        descartaSePuder(leRegistro());
        throw Erro(NumeroErro::PermissaoNegada, recusa);
    }
    return fim.aviso;
}

void EncerraMigracao()
{
    try {
        RemoveArquivoDeTrabalho(caminhoRegistro());
    } catch (const Erro &) {
        // Told again at the next start.
    }
}
