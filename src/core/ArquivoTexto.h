#pragma once
// Text files as the program writes them: Windows-1252, written to a temporary file in the
// destination folder and renamed into place only when complete, so a failure never leaves a
// half-written file and never spoils an existing good one. Failures throw Erro with the
// numbers the callers test (61 disk full, 70 permission, 71 not ready, 75 access, 76 path).

#include <QString>

#include <optional>

class Erro;

// What follows a destination's name in the name of its temporary file while it is written.
inline const QString SufixoTemporario = QStringLiteral(".pelmora-tmp.");

// The CR LF that ends a line of the program's files.
inline const QString FimDeLinha = QStringLiteral("\r\n");

// A file replaced whole or not at all: the bytes go to a temporary file in the destination
// folder; conclui() writes out and syncs it, renames it over the destination and syncs the
// folder. Every write and sync is checked, so success means the whole file is on the disk.
class ArquivoAtomico {
public:
    // Creates the temporary file beside the destination; throws Erro.
    explicit ArquivoAtomico(const QString &caminho);
    // Without conclui() the temporary file is removed and the destination left as it was.
    ~ArquivoAtomico();
    ArquivoAtomico(const ArquivoAtomico &) = delete;
    ArquivoAtomico &operator=(const ArquivoAtomico &) = delete;

    void grava(const QByteArray &bytes); // appends; throws Erro
    void conclui();                      // puts the complete file in place; throws Erro

private:
    [[noreturn]] void falha(int codigoSistema);
    void descarrega();
    void descarta();

    QString m_caminho;
    QString m_temporario;
    int m_fd = -1;
    QByteArray m_pendente;
};

// Writes the bytes as the whole file at the path; throws Erro.
void GravaArquivo(const QString &caminho, const QByteArray &bytes);

// Puts a complete file of the same folder in place of the destination in one step (synced
// before, the folder synced after): at any moment the destination is the old file or the new.
void SubstituiArquivo(const QString &novo, const QString &destino);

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
// Substituicao is the rename that puts a complete file in place.
enum class EtapaArquivo { Abertura, Gravacao, Conclusao, Substituicao };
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
