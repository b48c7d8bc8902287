#pragma once
// Text files as the program writes them: Windows-1252, written to a temporary file in the
// destination folder and renamed into place only when complete, so a failure never leaves a
// half-written file and never spoils an existing good one. Failures throw Erro with the
// numbers the callers test (61 disk full, 70 permission, 71 not ready, 75 access, 76 path).

#include "BancoArquivos.h"

#include <QSet>
#include <QString>

#include <sys/types.h>

#include <optional>
#include <utility>
#include <vector>

class Erro;
class TravaGravacao;

// What follows a destination's name in the name of its temporary file while it is written.
inline const QString SufixoTemporario = QStringLiteral(".pelmora-tmp.");

// Whether a file name is one this writer gives a temporary file.
bool NomeTemporario(const QString &nome);

// The CR LF that ends a line of the program's files.
inline const QString FimDeLinha = QStringLiteral("\r\n");

// A file replaced whole or not at all: the bytes go to a temporary file in the destination
// folder; conclui() writes out and syncs it, renames it over the destination and syncs the
// folder. Every write and sync is checked, so success means the whole file is on the disk.
// The temporary file is held (PosseArquivo) until it is put in place or removed. The first time a
// run writes into a folder, the temporary files a killed run left there are removed (only those
// of this pattern, older than the run, that no running program holds).
class ArquivoAtomico {
public:
    // Creates the temporary file beside the destination; throws Erro. It takes the permission
    // bits given, else those of the file it replaces or of a new file, no more open than the
    // data file's (every file the program writes holds the user's rows).
    explicit ArquivoAtomico(const QString &caminho, std::optional<unsigned> permissoes = std::nullopt);
    // Without conclui() the temporary file is removed and the destination left as it was.
    ~ArquivoAtomico();
    ArquivoAtomico(const ArquivoAtomico &) = delete;
    ArquivoAtomico &operator=(const ArquivoAtomico &) = delete;

    void grava(const QByteArray &bytes); // appends; throws Erro
    // Puts the complete file in place; throws Erro. With `posse`, the lock of the file now in
    // place is handed there (a working file's copy); a batch's file keeps none.
    void conclui(PosseArquivo *posse = nullptr);
    // Writes out and syncs the complete file and hands over its temporary name and its lock: the
    // caller puts it in place (a data file's copy, through SubstituiArquivo) or removes it.
    // Throws Erro.
    QString entrega(PosseArquivo &posse);

private:
    [[noreturn]] void falha(int codigoSistema);
    void descarrega();
    void descarta();

    QString m_caminho; // as given, for the messages
    QString m_destino; // as the system finds it (CaminhoResolvido)
    QString m_temporario;
    int m_fd = -1;
    PosseArquivo m_posse;
    QByteArray m_pendente;
};

// Many files written in one run (the export of all data): while an object of this class lives,
// each file an ArquivoAtomico of this thread completes waits under its temporary name, written
// but not yet synced; conclui() syncs them all with one sync of their file system, renames each
// into place and syncs each folder once. A file is still in place only once its bytes are on the
// disk, as when it is written alone, for one sync per run instead of two per file.
class LoteArquivos {
public:
    LoteArquivos();
    // Without conclui() the waiting files are removed and their destinations left as they were.
    ~LoteArquivos();
    LoteArquivos(const LoteArquivos &) = delete;
    LoteArquivos &operator=(const LoteArquivos &) = delete;

    // Puts the waiting files in place; throws Erro. When the sync fails none of them is put in
    // place; when one cannot be renamed the others still are and the first failure is thrown.
    void conclui();

    // For a run that has just prepared the folder: its entries are listed now, and a file of
    // this batch whose name is not among them is written without a look at its destination
    // (its permissions then come from the mask, as for a new file). Throws Erro.
    void listaPasta(const QString &pasta);

private:
    friend class ArquivoAtomico;
    bool destinoAusente(const QString &pasta, const QString &nome) const;
    struct Pendente {
        QString temporario;
        QString destino;
    };
    struct Pasta {
        QString nome;
        int fd;
        // The group a new file in it takes, none when it keeps its own.
        std::optional<gid_t> grupo;
    };
    const Pasta &acompanhaPasta(const QString &pasta);
    // The data file's permission bits, read at the batch's first file: one look for the run
    // instead of one per file.
    std::optional<unsigned> permissoesDoBanco();
    void descarta();

    LoteArquivos *m_anterior;
    std::vector<Pendente> m_pendentes;
    // Each folder's descriptor, open from before its first file was written: the sync reports
    // a failed write-back of any file written since.
    std::vector<Pasta> m_pastas;
    std::optional<std::optional<unsigned>> m_permissoesDoBanco;
    QString m_pastaListada;
    QSet<QString> m_nomesListados;
};

// Writes a folder's entries (files created, renamed or removed in it) to the disk before anything
// relies on them; throws Erro when the folder cannot be opened.
void SincronizaPasta(const QString &pasta);

// The one way the program makes a folder. Creates the folder, or narrows the one there, so that
// it is no more open than the data file: its read and write bits, each read bit with its search
// bit (a new one also within the mask). A new one takes the group of the folder it is made in,
// as a set-group folder gives it, whatever form the path has (a final "/", "." or ".."). Another
// user's folder that only lets more users write or search it than the data file lets write is
// left as it is. Throws Erro.
void CriaPastaProtegida(const QString &pasta);

// Writes the bytes as the whole file at the path; throws Erro.
void GravaArquivo(const QString &caminho, const QByteArray &bytes);

// Whose permission bits a file put in place carries: the file it replaces (the user set them on
// the data file, and a restore changes its rows, not who may read them), or its own (a copy,
// which carries its source's).
enum class PermissoesNoLugar { DoDestino, DoNovo };
// Puts a complete file of the same folder in place of the destination in one rename: at any
// moment the destination is the old file or the new. The one way a file takes a data file's
// name. The engine's write lock on the destination is held from the start until the rename (the
// caller's, taken before it read the rows the new file holds, or one of its own): no other
// program's write is lost, and a file still written past the busy wait is refused as in use.
// What the engine keeps beside both goes first (RetiraJornal, TravaGravacao::retiraJornais): the
// new file's and the old one's journals and logs are undone, written back, removed or, the old
// file gone, set aside; one that cannot be read or undone refuses the replacement. The new file
// takes the destination's permission bits, group and, for root, owner (when there is one and not
// told otherwise; a group this user cannot give is refused), or, where there is none, the
// folder's group when this user may give it; only what differs is changed, and a new file of
// another user's that must change is first replaced by this user's own copy of it. It is synced
// before the rename, the folder after the journals went and after the rename. A destination this
// user may not replace (RecusaSubstituicao) is refused before anything changes. The data files' connections on either are
// closed first; one a scope still holds refuses it. Where the destination is a link, the file it
// leads to is replaced and the link stays; a new file of another folder is first copied beside
// that file, and removed once the copy is in place. Throws Erro; then the destination is as it
// was, but for that last removal, whose failure is told with the new file already in place.
void SubstituiArquivo(const QString &novo, const QString &destino,
                      PermissoesNoLugar permissoes = PermissoesNoLugar::DoDestino,
                      TravaGravacao *travaDoDestino = nullptr);
// How a refused write is told, by the system's code of the refusal (EACCES, EPERM, EROFS): the
// end of a sentence about a file ("gravá-lo") or, given its folder, about writing in the folder.
// A read-only disk is no permission the user lacks. Empty for a code that refuses no write.
QString MotivoGravacaoRecusada(int codigoSistema, const QString &pasta = QString());
// What a name leads to, links followed, when that is no file: a link to nothing (or to what cannot
// be reached) or to a folder, or a folder. One shape for every sentence that tells it.
struct DestinoSemArquivo {
    enum Tipo { AtalhoSemDestino, AtalhoInalcancavel, AtalhoParaPasta, Pasta } tipo;
    QString alvo; // where the last link leads (a link's only)
    // "é um atalho para <alvo>, que não existe" (", que não pode ser alcançado", ", que é uma
    // pasta"), or "é uma pasta".
    QString descricao() const;
};
// None when the name leads to a file or nothing is there at all.
std::optional<DestinoSemArquivo> DestinoSemArquivoDe(const QString &caminho);
// Why this user may not put another file in place of the destination, in a sentence for the
// user; empty when it may. It must be able to read and write the file (or, where there is none,
// write the folder), rename in the folder (a sticky folder lets only the file's owner), and give
// the new file the file's group when that group gives more than every user has. Asked by every
// job that replaces the data file before it does any work.
QString RecusaSubstituicao(const QString &destino);
// The same as an error (70) saying that nothing was changed; nothing thrown when the user may.
void VerificaSubstituicao(const QString &destino);
// Closes the data files' connections on a file about to be replaced, moved or removed; throws
// Erro while a scope still holds one, so a job of several steps can ask before its first.
void LiberaArquivoDeDados(const QString &caminho);

class ArquivoTextoSaida {
public:
    // Opens the temporary file beside the destination; throws Erro.
    explicit ArquivoTextoSaida(const QString &caminho);
    // Without conclui() the temporary file is removed and the destination left as it was.
    ~ArquivoTextoSaida();
    ArquivoTextoSaida(const ArquivoTextoSaida &) = delete;
    ArquivoTextoSaida &operator=(const ArquivoTextoSaida &) = delete;

    // Appends the text; throws Erro.
    void escreve(const QString &texto);
    // Appends the text and CR LF; throws Erro.
    void escreveLinha(const QString &texto);
    // Puts the complete file in place of the destination; throws Erro.
    void conclui();

private:
    ArquivoAtomico m_arquivo;
};

// Writes the whole text as the file at the path (through a temporary file); throws Erro.
void GravaArquivoTexto(const QString &caminho, const QString &texto);

// The whole file decoded from Windows-1252; throws Erro (53 when it does not exist).
QString LeArquivoTexto(const QString &caminho);

// The error of a failed file operation, from the system's error code (errno).
Erro ErroArquivo(int codigoSistema, const QString &caminho);

// Where a simulated failure strikes while writing.
// Substituicao is the rename that puts a complete file in place; Conclusao aimed at a folder
// strikes at the sync of a LoteArquivos that holds files of that folder; Remocao is the removal
// of a file left over or no longer needed (a working data file, its journals, a temporary file).
enum class EtapaArquivo { Abertura, Gravacao, Conclusao, Substituicao, Remocao };
struct FalhaArquivo {
    EtapaArquivo etapa;
    int codigoSistema; // errno
    QString destino;   // only the file at this path fails; every file when empty
};

// For tests (which run as root, so real permission errors cannot be staged): while an object
// of this class lives, every file written fails at the given step with the given errno.
class FalhaArquivoSimulada {
public:
    FalhaArquivoSimulada(EtapaArquivo etapa, int codigoSistema, const QString &destino = QString());
    ~FalhaArquivoSimulada();
    FalhaArquivoSimulada(const FalhaArquivoSimulada &) = delete;
    FalhaArquivoSimulada &operator=(const FalhaArquivoSimulada &) = delete;

private:
    std::optional<FalhaArquivo> m_anterior;
};

// The errno of the failure simulated at this step, if any: file routines outside this
// module (whole-file copies and replacements) honour the same simulation.
std::optional<int> FalhaArquivoSimuladaEm(EtapaArquivo etapa, const QString &destino);

// For tests that kill the program at each step of its writes: called before every step of
// every file written (none by default); returns the one it replaces.
using ObservadorEtapas = void (*)(EtapaArquivo etapa, const QString &destino);
ObservadorEtapas DefineObservadorEtapas(ObservadorEtapas observador);
