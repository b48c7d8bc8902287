#pragma once
// The least a program can do to write a file that a kill leaves old or new whole, by plain
// system calls: the baselines of the benchmarks that write files.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

// A temporary file written, synced, renamed into place, the folder synced; false on a failure.
inline bool gravaSeguro(const QString &pasta, const QString &nome, const QByteArray &bytes)
{
    const QByteArray destino = QFile::encodeName(pasta + QLatin1Char('/') + nome);
    const QByteArray temporario = destino + ".tmp";
    const int fd = ::open(temporario.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fsync(fd) != 0 ||
        ::close(fd) != 0 || ::rename(temporario.constData(), destino.constData()) != 0)
        return false;
    const int dir = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dir);
    ::close(dir);
    return true;
}
