#include "TravaInstancia.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

std::unique_ptr<TravaInstancia> TravaInstancia::toma(const QString &arquivo, Falha *falha)
{
    const auto recusa = [falha](Falha motivo) {
        if (falha)
            *falha = motivo;
        return std::unique_ptr<TravaInstancia>();
    };
    // The file stays when the lock goes: removing it could let a process that opened it just
    // before lock the removed file while another locks a new one of the same name.
    const int descritor = ::open(QFile::encodeName(arquivo).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descritor < 0)
        return recusa(Falha::Pasta);
    if (::flock(descritor, LOCK_EX | LOCK_NB) != 0) {
        const Falha motivo = errno == EWOULDBLOCK ? Falha::EmUso : Falha::Pasta;
        ::close(descritor);
        return recusa(motivo);
    }
    if (falha)
        *falha = Falha::Nenhuma;
    return std::unique_ptr<TravaInstancia>(new TravaInstancia(descritor));
}

TravaInstancia::~TravaInstancia() { ::close(m_descritor); }
