#pragma once
// Names of the program folder and the few file routines every subsystem shares.
// The program folder is PastaPrograma() (Globais.h).

#include "Recusa.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class Erro;
class PosseArquivo;

// The names the program gives its files and folders in the program folder.
namespace NomePrograma {
inline const QString Banco = QStringLiteral("Contribuinte.mdb");
inline const QString BancoNovo = QStringLiteral("Contribuinte_novo.mdb");
inline const QString TempComprimir = QStringLiteral("TempComprimir.mdb");
// Where a file offered from outside (a safety copy, the file chosen at start-up) is checked
// before it takes the data file's place.
inline const QString TempRestaurar = QStringLiteral("TempRestaurar.mdb");
// The working copy of the import of all data.
inline const QString TempImportacao = QStringLiteral("TempImportacao.mdb");
// The new data file the migration builds, under its working name and, once complete, under
// the name that tells a start to put it in place.
inline const QString TempMigracao = QStringLiteral("TempMigracao.mdb");
inline const QString BancoMigrado = QStringLiteral("Contribuinte_migrado.mdb");
inline const QString Backup = QStringLiteral("Backup");
inline const QString Export = QStringLiteral("Export");
inline const QString ExportAnt = QStringLiteral("ExportAnt");
QString CopiaAntiga(int n); // "contribuinte<n>.md_", the data file kept after a migration
// "contribuinte<n>.txt": the whole notice of the migration that kept contribuinte<n>.md_, for the user.
QString AvisoCopiaAntiga(int n);
// The record of a migration's last steps: what the run wrote, which data file its new file was
// made from, and what its end tells, until that was told.
inline const QString AvisoMigrado = QStringLiteral("Contribuinte_migrado.aviso");
// The leftovers a start could not remove and has told the user of, one a line.
inline const QString SobrasAvisadas = QStringLiteral(".sobras_avisadas");
}

// What the engine keeps beside a data file under the file's name and these: its rollback
// journal, and the write-ahead log with the log's index.
namespace SufixoMotor {
inline const QString Jornal = QStringLiteral("-journal");
inline const QString Wal = QStringLiteral("-wal");
inline const QString Shm = QStringLiteral("-shm");
}

// Path of an entry of a folder: the existing entry whose name matches without regard to
// case, else the name as given (the canonical spelling).
QString CaminhoNaPasta(const QString &pasta, const QString &nome);
// The same in the program folder.
QString CaminhoNoPrograma(const QString &nome);
// Path of the data file: the program folder, "/" and its name (a folder ending in "/" doubles it).
QString CaminhoBanco();
// Path of a working file that is to take the data file's place: beside the file the data file's
// name leads to when that name is a link (the rename then stays in one folder), else in the
// program folder.
QString CaminhoAoLadoDoBanco(const QString &nome);
// The data file's name when it leads to no file.
struct BancoAusente {
    // Nothing at all under the name, no link either: a program with no data file yet.
    bool nadaNoNome;
    // One sentence naming it and, for a link, where it leads; then what to change outside the
    // program (nothing is ever made where a link leads, nor put in the link's place).
    Recusa recusa;
};
// None when the name leads to a file.
std::optional<BancoAusente> BancoAusenteEm(const QString &caminho);
// While an object of this class lives, CaminhoBanco() names another file: the migration builds
// the new data file under a working name with the operations that work on the data file.
class BancoEmTrabalho {
public:
    explicit BancoEmTrabalho(const QString &caminho);
    ~BancoEmTrabalho();
    BancoEmTrabalho(const BancoEmTrabalho &) = delete;
    BancoEmTrabalho &operator=(const BancoEmTrabalho &) = delete;

private:
    QString m_anterior;
};
// The data file's permission bits, none when there is no data file: no file or folder the
// program writes with the user's rows is more open than it.
std::optional<unsigned> PermissoesDoBanco();
// Whether a file or a folder exists at the path; never fails.
bool ArquivoExiste(const QString &caminho);
// Copies the source over the destination through a temporary file beside it, so the
// destination is either the old file or the complete copy, with the permission bits given or
// else the source's, no more open than the data file's; throws Erro. With `posse`, the lock of
// the copy now in place is handed there (a working file's copy).
void CopiaArquivo(const QString &origem, const QString &destino, std::optional<unsigned> permissoes = std::nullopt,
                  PosseArquivo *posse = nullptr);
// Removes a working data file together with the journals the engine keeps beside it
// (-journal, -wal, -shm): a journal left alone would be rolled into the next file of that
// name. The removal is on the disk when it returns. Throws Erro when one of them stays.
void RemoveArquivoDeTrabalho(const QString &caminho);
// This running program's hold on a file it made for its own work (a working data file, a
// writer's temporary): an advisory lock (flock, which on Linux does not meet the engine's fcntl
// locks) kept from the file's creation until it is put in place or removed. A start, or another
// program's sweep of a folder, removes only a file whose lock it can take (RemoveSemDono): a
// killed program's, never a running job's.
class PosseArquivo {
public:
    PosseArquivo() = default;
    ~PosseArquivo() { solta(); }
    PosseArquivo(PosseArquivo &&outra) noexcept : m_fd(std::exchange(outra.m_fd, -1)) {}
    PosseArquivo &operator=(PosseArquivo &&outra) noexcept;
    PosseArquivo(const PosseArquivo &) = delete;
    PosseArquivo &operator=(const PosseArquivo &) = delete;
    // The lock on the file just made at the path, taken through its descriptor and kept in a copy
    // of it, so the descriptor may close; none when the name no longer leads to that file (a
    // clean-up removed it between its creation and the lock). Throws Erro.
    static std::optional<PosseArquivo> toma(int fd, const QString &caminho);
    bool ativa() const { return m_fd >= 0; }
    // Whether the name still leads to the file held.
    bool em(const QString &caminho) const;
    void solta();

private:
    int m_fd = -1;
};
// What a sweep found under a name a program gives a file of its own work.
enum class SobraAchada {
    Removida,    // nothing, or a killed run's file, now removed
    EmUso,       // a running program holds it: it stays
    Inacessivel, // this user may not open it to tell: it stays for one who may
    // The folder has no lock to tell by (a file system without flock): it stays, whoever it
    // belongs to, and no sweep there will ever remove it.
    SemTrava,
};
// Whether it stays for want of a way to tell whose it is.
inline bool DonoIncerto(SobraAchada achada)
{
    return achada == SobraAchada::Inacessivel || achada == SobraAchada::SemTrava;
}
// Runs `remove` on a file a program made for its own work, holding its lock, unless a running
// program holds it or the folder cannot tell. What is no regular file, or no longer there, holds
// no one's work: `remove` runs.
SobraAchada RemoveSemDono(const QString &caminho, const std::function<void()> &remove);
// A working data file with its journals (RemoveArquivoDeTrabalho) that a run cut short left.
// Throws Erro when it cannot be removed.
SobraAchada RemoveSobraDeTrabalho(const QString &caminho);
// The first of a job's working name and those after it ("TempComprimir-2.mdb" after
// "TempComprimir.mdb", then "-3", ...) that no leftover whose owner cannot be told holds; what
// lies under it, if anything, is left as it is.
QString NomeDeTrabalhoLivre(const QString &caminho);
// The name and those after it that are in its folder (the name itself always, for its journals).
QStringList NomesDeTrabalho(const QString &caminho);
// The refusal of a job whose working file another program removed before it was put in place.
Erro ErroArquivoRemovido(const QString &caminho);
// A working data file of one operation, made and held by it (PosseArquivo), removed with its
// journals when the operation ends without putting it in place.
class ArquivoDeTrabalho {
public:
    explicit ArquivoDeTrabalho(QString caminho) : m_caminho(std::move(caminho)) {}
    // A file already made under the name, and its lock.
    ArquivoDeTrabalho(QString caminho, PosseArquivo posse) : m_caminho(std::move(caminho)), m_posse(std::move(posse)) {}
    ~ArquivoDeTrabalho();
    ArquivoDeTrabalho(const ArquivoDeTrabalho &) = delete;
    ArquivoDeTrabalho &operator=(const ArquivoDeTrabalho &) = delete;
    const QString &caminho() const { return m_caminho; }
    // Frees the name of what a run cut short left there (the file with its journals, also this
    // object's earlier file); one another running program holds is refused, nothing removed. A
    // leftover whose owner cannot be told stays, and the job takes the next name
    // (NomeDeTrabalhoLivre). Throws Erro.
    void liberaNome();
    // Creates the empty file for the engine to fill with the rows of `permissoesDe`, whose
    // permission bits it takes from the start; throws Erro, also when the name is taken.
    void cria(const QString &permissoesDe);
    // The lock of the file just put under the name (a copy's temporary renamed to it).
    void recebe(PosseArquivo posse) { m_posse = std::move(posse); }
    // Throws ErroArquivoRemovido when the name no longer leads to the file made.
    void confere() const;
    // Put in place: kept. Its lock goes to `novoDono`, the working file it now is, when given.
    void entregue(ArquivoDeTrabalho *novoDono = nullptr);

private:
    QString m_caminho;
    bool m_entregue = false;
    PosseArquivo m_posse;
};
// Copies the source over the destination (replacing it), then deletes the source; throws Erro.
void MoveArquivo(const QString &origem, const QString &destino);
