#include "FimDaMigracao.h"

#include "ArquivoDados.h"
#include "ArquivoTexto.h"
#include "Banco.h"
#include "BancoArquivos.h"
#include "ConferenciaArquivo.h"
#include "Erro.h"
#include "EsquemaBanco.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtEndian>

#include <climits>
#include <optional>
#include <sys/stat.h>

namespace {

// What a run wrote, by the names it gave them in the program folder.
struct Registro {
    QString copia;  // the kept data file; empty when the record names none
    QString aviso;  // the notice file; empty when none
    QString texto;  // what the end tells before "Instalação concluída"
    // The files it names are the run's own: this build writes its record before them. A previous
    // build's marker came after them and may have outlived its run (or, empty, names none, and the
    // last copy numbered is taken for its): the copy it names is then the user's unless it is the
    // data file's very copy.
    bool doRegistro = true;
    QByteArray resumo; // the data file the new file was made from; empty: unknown
    qint32 marca = 0;  // what the new file carries in its header, and no other file; 0: none
    bool pronta = false; // the new file was complete under its pending name
};

QString caminhoRegistro() { return CaminhoNoPrograma(NomePrograma::AvisoMigrado); }
QString caminhoMigrado() { return CaminhoNoPrograma(NomePrograma::BancoMigrado); }

// The header's user version: the mark the migration gives its new file. Copies, the engine's
// compaction and a restore of a copy keep it; nothing else of the program writes it.
qint32 marcaDe(const QByteArray &resumo)
{
    return resumo.size() >= 64 ? qFromBigEndian<qint32>(resumo.constData() + 60) : 0;
}

std::optional<QByteArray> resumoDe(const QString &caminho)
{
    try {
        return ResumoArquivoDeDados(caminho);
    } catch (const Erro &) {
        return std::nullopt;
    }
}

// How the end's text names its notice file, on its last line: written by the program after all it
// quotes of the user's rows.
const QString GravadoEm = QStringLiteral("\n\nO aviso completo, com todos os itens, foi gravado em ");

// The folder and number of the kept files a text names (0: it names none), as they were when it
// was written.
struct NomesNoTexto {
    QString pasta;
    int numero = 0;
};

NomesNoTexto nomesNoTexto(const QString &texto)
{
    static const QRegularExpression re(QRegularExpression::escape(GravadoEm) +
                                       QStringLiteral("([^\\n]+)/contribuinte([1-9]\\d{0,8})\\.txt\\.$"));
    const QRegularExpressionMatch m = re.match(texto);
    return m.hasMatch() ? NomesNoTexto{m.captured(1), m.captured(2).toInt()} : NomesNoTexto{};
}

// The text as it names the kept files where they are now: the program folder may have moved
// since it was written.
QString nomeiaOndeEstao(QString texto)
{
    const NomesNoTexto nomes = nomesNoTexto(texto);
    if (nomes.numero > 0)
        for (const QString &nome : {NomePrograma::CopiaAntiga(nomes.numero), NomePrograma::AvisoCopiaAntiga(nomes.numero)})
            texto.replace(nomes.pasta + QLatin1Char('/') + nome, CaminhoNoPrograma(nome));
    return texto;
}

// The number of the plain name the migration gives a kept data file, 0 for any other name: a
// record never leads outside the program's own files.
int numeroDaCopia(const QString &nome)
{
    static const QRegularExpression re(QStringLiteral("^contribuinte([1-9]\\d{0,8})\\.md_$"));
    const QRegularExpressionMatch m = re.match(nome);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The previous build's marker: the text its end tells, nothing else. It was written once the kept
// copy and the notice were complete, and its new file took its pending name after it; the
// installation's empty file went before the new file took the data file's place.
Registro registroAnterior(const QByteArray &bytes)
{
    Registro r;
    r.texto = QString::fromUtf8(bytes);
    int n = nomesNoTexto(r.texto).numero;
    const bool comAviso = n > 0;
    // Its new file beside it, it is that run's own: each run wrote its marker anew before its new
    // file took the pending name.
    r.doRegistro = n > 0 && QFileInfo(caminhoMigrado()).isFile();
    if (n == 0) {
        // It took the first free number: its copy is the last of the row.
        while (ArquivoExiste(CaminhoNoPrograma(NomePrograma::CopiaAntiga(n + 1))))
            ++n;
    }
    if (n > 0) {
        r.copia = NomePrograma::CopiaAntiga(n);
        if (comAviso)
            r.aviso = NomePrograma::AvisoCopiaAntiga(n);
        r.resumo = resumoDe(CaminhoNoPrograma(r.copia)).value_or(QByteArray());
    }
    r.pronta = QFileInfo(caminhoMigrado()).isFile() || !ArquivoExiste(CaminhoBancoNovo());
    return r;
}

void gravaRegistro(const Registro &r)
{
    const QJsonObject dados{{QStringLiteral("resumo"), QString::fromLatin1(r.resumo.toBase64())}};
    const QJsonObject json{{QStringLiteral("copia"), r.copia},   {QStringLiteral("aviso"), r.aviso},
                           {QStringLiteral("texto"), r.texto},   {QStringLiteral("dados"), dados},
                           {QStringLiteral("marca"), r.marca},   {QStringLiteral("pronta"), r.pronta}};
    ArquivoAtomico arquivo(caminhoRegistro());
    arquivo.grava(QJsonDocument(json).toJson());
    arquivo.conclui();
}

// None when there is none. A name that is not one of the migration's own plain names is dropped.
std::optional<Registro> leRegistro()
{
    QFile arquivo(caminhoRegistro());
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = arquivo.readAll();
    const QJsonDocument documento = QJsonDocument::fromJson(bytes);
    if (!documento.isObject())
        return registroAnterior(bytes);
    const QJsonObject json = documento.object();
    Registro r;
    r.copia = json.value(QStringLiteral("copia")).toString();
    r.aviso = json.value(QStringLiteral("aviso")).toString();
    r.texto = json.value(QStringLiteral("texto")).toString();
    r.pronta = json.value(QStringLiteral("pronta")).toBool();
    r.marca = qint32(json.value(QStringLiteral("marca")).toInteger());
    r.resumo = QByteArray::fromBase64(
        json.value(QStringLiteral("dados")).toObject().value(QStringLiteral("resumo")).toString().toLatin1());
    const int n = numeroDaCopia(r.copia);
    if (n == 0 || r.copia != NomePrograma::CopiaAntiga(n))
        r.copia.clear();
    if (r.copia.isEmpty() || r.aviso != NomePrograma::AvisoCopiaAntiga(n))
        r.aviso.clear();
    return r;
}

// The data file in place, as far as the end of a migration needs it.
struct NoLugar {
    bool lido = false; // false: no file there, or one that cannot be read now
    QByteArray resumo;
    bool daVersao = false;
};

NoLugar leNoLugar()
{
    NoLugar n;
    if (std::optional<QByteArray> resumo = resumoDe(CaminhoBanco())) {
        n.lido = true;
        n.resumo = std::move(*resumo);
        n.daVersao = DaVersaoDoPrograma(CaminhoBanco());
    }
    return n;
}

// The decision on what a migration left, from what the files are, never from where they lie: a
// copied folder, or another program's compaction or restore, give the same file another inode.
EstadoMigracao decide(const std::optional<Registro> &r)
{
    const bool migrado = QFileInfo(caminhoMigrado()).isFile();
    const bool novo = ArquivoExiste(CaminhoBancoNovo());
    if (!r) {
        // A new file no record names goes only where it cannot be the way forward.
        if (migrado && (novo || leNoLugar().daVersao))
            return EstadoMigracao::Preparada;
        return EstadoMigracao::Nenhuma;
    }
    // Nothing is put in place before the record says the new file is complete.
    if (!r->pronta)
        return EstadoMigracao::Preparada;
    const NoLugar lugar = leNoLugar();
    // Undecided without the data file: only the placement, under its lock, may say; the kept copy
    // may be all the user has.
    if (!lugar.lido)
        return migrado ? EstadoMigracao::Pronta : EstadoMigracao::Nenhuma;
    if (r->marca != 0 && marcaDe(lugar.resumo) == r->marca)
        return EstadoMigracao::Colocada;
    if (!r->resumo.isEmpty() && lugar.resumo == r->resumo)
        return migrado ? EstadoMigracao::Pronta : EstadoMigracao::Preparada;
    // A file of this version over an older one kept: the new one, written to since.
    if (lugar.daVersao && !r->copia.isEmpty() && !DaVersaoDoPrograma(CaminhoNoPrograma(r->copia)))
        return EstadoMigracao::Colocada;
    if (migrado)
        return EstadoMigracao::Superada;
    // Only the placement removes the installation's empty file: while it is there, nothing was placed.
    if (novo)
        return EstadoMigracao::Preparada;
    return lugar.daVersao ? EstadoMigracao::Colocada : EstadoMigracao::Nenhuma;
}

// What a run that did not put its new file in place wrote goes, the record last: while one of them
// stays, the record names it for the next start. The new file goes after the kept files, as a
// previous build's marker tells its kept copy by it. Throws Erro.
void descarta(const std::optional<Registro> &r)
{
    QStringList arquivos;
    if (r && !r->copia.isEmpty()) {
        const QString copia = CaminhoNoPrograma(r->copia);
        std::optional<QByteArray> dela;
        if (r->doRegistro || ((dela = resumoDe(copia)) && dela == resumoDe(CaminhoBanco()))) {
            arquivos << copia;
            if (!r->aviso.isEmpty())
                arquivos << CaminhoNoPrograma(r->aviso);
        }
    }
    arquivos << caminhoMigrado() << caminhoRegistro();
    for (const QString &arquivo : arquivos)
        RemoveArquivoDeTrabalho(arquivo);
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

// The installation's empty file made again from the complete new file, so the installation can
// be offered again once that goes: the same file without the user's rows. Throws Erro; then
// nothing changed.
void refazBancoNovo()
{
    ArquivoDeTrabalho trabalho(CaminhoNoPrograma(NomePrograma::TempMigracao));
    trabalho.liberaNome();
    CopiaArquivoDeDados(caminhoMigrado(), trabalho);
    {
        const EscopoBanco banco(trabalho.caminho());
        TransacaoBanco transacao(banco);
        for (const char *tabela : TabelasDosDados())
            banco.executa(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
        transacao.confirma();
    }
    trabalho.confere();
    SubstituiArquivo(trabalho.caminho(), CaminhoBancoNovo(), PermissoesNoLugar::DoNovo);
    trabalho.entregue();
}

// The first N under which no file of the migration lies: a notice of an earlier one is never
// taken for this one's, nor replaced. The last kept copy that is the data file's very copy was
// made by a run that never put its new file in place: this one takes its number.
int proximoNumero(const QByteArray &dados)
{
    int n = 1;
    while (ArquivoExiste(CaminhoNoPrograma(NomePrograma::CopiaAntiga(n))) ||
           ArquivoExiste(CaminhoNoPrograma(NomePrograma::AvisoCopiaAntiga(n))))
        ++n;
    if (n > 1 && resumoDe(CaminhoNoPrograma(NomePrograma::CopiaAntiga(n - 1))) == dados)
        --n;
    return n;
}

QString textoRefeita()
{
    return QStringLiteral("A instalação interrompida não foi concluída, pois outro programa alterou os dados depois "
                          "dela. Nada foi perdido: os dados continuam em ") +
           CaminhoBanco() + QStringLiteral(", e a instalação é oferecida de novo.");
}

qint32 novaMarca() { return qint32(QRandomGenerator::global()->bounded(1, INT_MAX)); }

} // namespace

EstadoMigracao EstadoDaMigracao() { return decide(leRegistro()); }

FimMigracao ConcluiMigracao(TravaGravacao *trava)
{
    EstadoMigracao estado = EstadoDaMigracao();
    std::optional<TravaGravacao> propria;
    // Another user's migration may have left it: one who may not replace the data file leaves it,
    // untouched, for one who may, and starts as if it were not there.
    if ((estado == EstadoMigracao::Pronta || estado == EstadoMigracao::Superada) &&
        !RecusaSubstituicao(CaminhoBanco()).isEmpty())
        return {FimMigracao::Adiada, QString()};
    if (estado == EstadoMigracao::Pronta) {
        for (const QString &arquivo : {caminhoMigrado(), CaminhoBancoNovo(), CaminhoBanco()})
            LiberaArquivoDeDados(arquivo);
        if (!trava)
            trava = &propria.emplace(CaminhoBanco());
        // No other program commits from here until the rename.
        estado = EstadoDaMigracao();
        if (estado == EstadoMigracao::Pronta) {
            const QByteArray novo = ResumoArquivoDeDados(caminhoMigrado());
            try {
                SubstituiArquivo(caminhoMigrado(), CaminhoBanco(), PermissoesNoLugar::DoDestino, trava);
            } catch (const Erro &) {
                // The new file in place, its copy beside the data file not removed: that goes below.
                if (resumoDe(CaminhoBanco()) != novo)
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
        // The way forward stays: without the installation's empty file the installation could
        // not be offered again.
        if (!ArquivoExiste(CaminhoBancoNovo()))
            refazBancoNovo();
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
    return {FimMigracao::Concluida, r ? nomeiaOndeEstao(r->texto) : QString()};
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
    Registro r;
    r.resumo = ResumoArquivoDeDados(dados);
    const int n = proximoNumero(r.resumo);
    r.copia = NomePrograma::CopiaAntiga(n);
    const QString copia = CaminhoNoPrograma(r.copia);
    const AvisoDaMigracao textos = aviso ? aviso(copia) : AvisoDaMigracao();
    r.texto = textos.caixa;
    if (!textos.completo.isEmpty()) {
        r.aviso = NomePrograma::AvisoCopiaAntiga(n);
        r.texto += GravadoEm + CaminhoNoPrograma(r.aviso) + QLatin1Char('.');
    }
    r.marca = novaMarca();
    try {
        {
            // The mark no other file carries: a start reads the new file's placement from it.
            const EscopoBanco banco(novo.caminho());
            banco.executa(QStringLiteral("PRAGMA user_version = ") + QString::number(r.marca));
        }
        // Named before any of them is written: a cut anywhere leaves them for the next start to remove.
        gravaRegistro(r);
        // The old file is kept under its numbered name while it is still the data file, as a whole
        // copy of the rows the new file was built from.
        CopiaArquivoDeDados(dados, copia);
        const QString arquivoAviso = CaminhoNoPrograma(NomePrograma::AvisoCopiaAntiga(n));
        if (!r.aviso.isEmpty()) {
            // For the user alone: read with the system's own tools, every character as stored.
            struct stat info {};
            std::optional<unsigned> modo;
            if (::stat(QFile::encodeName(copia).constData(), &info) == 0)
                modo = info.st_mode & 0777;
            ArquivoAtomico arquivo(arquivoAviso, modo);
            arquivo.grava(textos.completo.toUtf8() + '\n');
            arquivo.conclui();
        } else if (QFileInfo(arquivoAviso).isFile()) {
            // The notice of the run whose number this one took, which told nothing this one tells.
            RemoveArquivoDeTrabalho(arquivoAviso);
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

QString ParadaNoFimDaMigracao(const std::exception &e)
{
    const auto *erro = dynamic_cast<const Erro *>(&e);
    QString motivo = erro ? erro->descricao() : QString::fromLocal8Bit(e.what());
    // The system names the file it was writing, a temporary of the program's; the user knows the
    // data file.
    if (const qsizetype fim = motivo.lastIndexOf(QStringLiteral(": ")); fim >= 0) {
        const QString nome = QFileInfo(motivo.mid(fim + 2)).fileName();
        if (NomeTemporario(nome))
            motivo = motivo.left(fim + 2) + CaminhoBanco();
    }
    const QString parada = motivo + QStringLiteral("\n\nA instalação interrompida não pôde ser concluída agora");
    const QString proxima = QStringLiteral(" na próxima vez que o programa for aberto.");
    const EstadoMigracao estado = EstadoDaMigracao();
    if (estado == EstadoMigracao::Colocada)
        return parada + QStringLiteral(". Os dados já foram levados para a nova versão, em ") + CaminhoBanco() +
               QStringLiteral(", e ela será concluída") + proxima;
    return parada + QStringLiteral(", e nenhum dado foi alterado: os dados continuam em ") + CaminhoBanco() +
           (estado == EstadoMigracao::Pronta ? QStringLiteral(". Ela será concluída")
                                             : QStringLiteral(". Ela será oferecida de novo")) +
           proxima;
}

void EncerraMigracao()
{
    try {
        RemoveArquivoDeTrabalho(caminhoRegistro());
    } catch (const Erro &) {
        // Told again at the next start.
    }
}
