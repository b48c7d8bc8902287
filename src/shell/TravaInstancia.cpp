#include "TravaInstancia.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lock file opened, or -1. A file another user made (mode 0644 under the usual umask) is
// opened for reading: the kernel's lock needs no more, so whoever may write the folder shares
// the one lock. No link is followed: a lock never opens, nor changes, a file elsewhere.
int abreArquivo(const QByteArray &caminho)
{
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        int descritor = ::open(caminho.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (descritor >= 0) {
            // Made here: readable by every user whatever this process's umask, which is all
            // another user's lock needs; nobody else needs to write it.
            ::fchmod(descritor, 0644);
            return descritor;
        }
        if (errno != EEXIST)
            return -1;
        descritor = ::open(caminho.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (descritor < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
            descritor = ::open(caminho.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (descritor >= 0 || errno != ENOENT)
            return descritor;
        // Removed between the two openings: make it again.
    }
    return -1;
}

// Locks the file for this opening alone; 0, or the system's code of the failure (EWOULDBLOCK:
// another holds it).
int trava(int descritor)
{
    if (::flock(descritor, LOCK_EX | LOCK_NB) == 0)
        return 0;
    if (errno == EWOULDBLOCK || (errno != ENOLCK && errno != EOPNOTSUPP && errno != EINVAL))
        return errno;
    // A file system without flock (some shared folders) may still lock a range of the file, for
    // this opening alone as flock does.
    struct flock f {};
    f.l_type = F_WRLCK;
    f.l_whence = SEEK_SET;
    if (::fcntl(descritor, F_OFD_SETLK, &f) == 0)
        return 0;
    return errno == EAGAIN || errno == EACCES ? EWOULDBLOCK : errno;
}

} // namespace

std::unique_ptr<TravaInstancia> TravaInstancia::toma(const QString &arquivo, Falha *falha)
{
    const auto recusa = [falha](Falha motivo) {
        if (falha)
            *falha = motivo;
        return std::unique_ptr<TravaInstancia>();
    };
    // The file stays when the lock goes: removing it could let a process that opened it just
    // before lock the removed file while another locks a new one of the same name.
    const int descritor = abreArquivo(QFile::encodeName(arquivo));
    if (descritor < 0)
        return recusa(errno == EROFS ? Falha::SomenteLeitura : Falha::Pasta);
    if (const int erro = trava(descritor); erro != 0) {
        const Falha motivo = erro == EWOULDBLOCK ? Falha::EmUso : Falha::Pasta;
        ::close(descritor);
        return recusa(motivo);
    }
    // A lock file that opens is not enough: the program writes its data file in the folder.
    const QByteArray pasta = QFile::encodeName(QFileInfo(arquivo).absolutePath());
    if (::faccessat(AT_FDCWD, pasta.constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        const Falha motivo = errno == EROFS ? Falha::SomenteLeitura : Falha::Pasta;
        ::close(descritor);
        return recusa(motivo);
    }
    if (falha)
        *falha = Falha::Nenhuma;
    return std::unique_ptr<TravaInstancia>(new TravaInstancia(descritor));
}

TravaInstancia::~TravaInstancia() { ::close(m_descritor); }
