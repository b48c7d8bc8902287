#pragma once
// The children a test starts (ProcessoFilho.h) while an object of this class lives find no flock
// under one folder: the library preloaded into them makes it fail with ENOLCK there, as a shared
// folder whose file system has no such locks does. The test process itself keeps its locks.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <link.h>

#include <optional>

class FilhosSemFlock {
public:
    explicit FilhosSemFlock(const QString &pasta)
        : m_pasta(anterior("PELMORA_SEM_FLOCK")), m_preload(anterior("LD_PRELOAD"))
    {
        qputenv("PELMORA_SEM_FLOCK", QFile::encodeName(QDir(pasta).canonicalPath()));
        // A sanitized build's runtime must come first among the libraries of the process.
        const QByteArray asan = runtimeDoAsan();
        qputenv("LD_PRELOAD", (asan.isEmpty() ? QByteArray() : asan + ' ') + PELMORA_SEM_FLOCK);
    }
    ~FilhosSemFlock()
    {
        repoe("PELMORA_SEM_FLOCK", m_pasta);
        repoe("LD_PRELOAD", m_preload);
    }
    FilhosSemFlock(const FilhosSemFlock &) = delete;
    FilhosSemFlock &operator=(const FilhosSemFlock &) = delete;

private:
    static std::optional<QByteArray> anterior(const char *nome)
    {
        return qEnvironmentVariableIsSet(nome) ? std::optional(qgetenv(nome)) : std::nullopt;
    }
    static void repoe(const char *nome, const std::optional<QByteArray> &valor)
    {
        if (valor)
            qputenv(nome, *valor);
        else
            qunsetenv(nome);
    }
    // The AddressSanitizer runtime this process loaded, empty when none.
    static QByteArray runtimeDoAsan()
    {
        QByteArray achado;
        dl_iterate_phdr(
            [](dl_phdr_info *info, size_t, void *dado) {
                const QByteArray nome(info->dlpi_name);
                if (!nome.contains("/libasan.so"))
                    return 0;
                *static_cast<QByteArray *>(dado) = nome;
                return 1;
            },
            &achado);
        return achado;
    }

    std::optional<QByteArray> m_pasta, m_preload;
};
