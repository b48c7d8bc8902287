#pragma once
// The end of the migration at installation, whoever reaches it: the migration's own last steps,
// or the next start after a cut or a failure there. One record in the program folder, on the disk
// before any file it names, says what the run wrote (the kept data file, the notice file, the new
// data file under its pending name, each a plain name of the program folder), what its end tells,
// which committed data file its new file was made from, and the mark only that new file carries.
// The previous build's marker (its end's text alone) is read and finished as that build would.
// What a start does with what it finds is decided by EstadoDaMigracao alone, from what the files
// are, never from where they lie; nothing here shows a box: the start-up window tells what
// ConcluiMigracao returns.

#include <QString>

#include <exception>
#include <functional>

class ArquivoDeTrabalho;
class TravaGravacao;

// What a migration left in the program folder, as a start finds it.
enum class EstadoMigracao {
    Nenhuma,   // nothing
    Preparada, // cut before its new file was complete: what the run wrote goes, the migration is offered again
    Pronta,    // its new file complete, the data file still the one it was made from: the new file takes its place
    Superada,  // its new file complete, but the data file changed since (another program): the new file goes,
               // the migration is offered again (the installation's empty file made again when it is gone)
    Colocada,  // the data file is its new file (its mark, or this version over an older kept copy): what is
               // left of the job goes, the installation's empty file with it, nothing is replaced again, and
               // its end is told
};

// The state on the disk now, read without a lock. Never throws.
EstadoMigracao EstadoDaMigracao();

// What the end of a migration tells: the box's text, and the whole of it with every item the box
// only counts, for a file the user keeps (empty: nothing to keep).
struct AvisoDaMigracao {
    QString caixa;
    QString completo;
};

// The last steps of the migration, under `trava`, the caller's write lock on the data file, taken
// before it made sure the file is still the one its export read: the data file kept as
// contribuinte<N>.md_ (N free of every file kept under a number), the whole notice beside it as
// contribuinte<N>.txt (UTF-8, for the user), the complete new file `novo` under its pending name,
// then put in place and the installation's empty file removed. `aviso` composes the notice for the
// kept file's path. Returns the notice to tell before the end (empty: none); the record stays until
// EncerraMigracao. Throws Erro: then what the run wrote is gone, unless its new file was already
// complete, which the next start puts in place (EstadoDaMigracao says Pronta or Colocada).
QString ColocaMigracao(ArquivoDeTrabalho &novo, TravaGravacao &trava,
                       const std::function<AvisoDaMigracao(const QString &copia)> &aviso);

// What a start must tell of what a migration left, once it dealt with it.
struct FimMigracao {
    enum Desfecho {
        Nada,      // nothing to tell (what a cut run had prepared went without a word)
        Adiada,    // a new file this user may not put in place: left untouched for one who may
        Refeita,   // the data file changed since the new file was made: the new file went, and `aviso` says so;
                   // the migration is offered again
        Concluida, // the new file is the data file: `aviso` is its notice (empty: none), then the end;
                   // EncerraMigracao once told
    } desfecho = Nada;
    QString aviso;
};

// The start's decision on what a migration left (EstadoDaMigracao), carried out under `trava` (the
// caller's write lock on the data file) or a lock of its own when a new file is to take its place.
// Throws Erro when a step fails (ParadaNoFimDaMigracao tells it); the placement's failure leaves
// the data file as it was.
FimMigracao ConcluiMigracao(TravaGravacao *trava = nullptr);

// The one box of a start whose finishing step failed (what ConcluiMigracao threw): the reason,
// naming the data file rather than a temporary of the program's, and what became of the data.
QString ParadaNoFimDaMigracao(const std::exception &e);

// Once its end was told, the migration's record goes and it is not told again; leaves the record
// when the removal fails (the next start tells it once more). Never throws.
void EncerraMigracao();
