// Test-only, preloaded (LD_PRELOAD) into the child processes of a test and never linked into
// anything: flock fails with ENOLCK on every file under the folder PELMORA_SEM_FLOCK names, as on
// a shared folder whose file system has no such locks (NFS without lock support, some SMB mounts).
// Other files, and the engine's fcntl locks everywhere, lock as usual.

#include <dlfcn.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
bool naPastaSemFlock(int fd)
{
    const char *nomeada = std::getenv("PELMORA_SEM_FLOCK");
    char pasta[PATH_MAX];
    if (!nomeada || !*nomeada || !::realpath(nomeada, pasta))
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char arquivo[PATH_MAX];
    const ssize_t n = ::readlink(link, arquivo, sizeof arquivo - 1);
    if (n <= 0)
        return false;
    arquivo[n] = '\0';
    const size_t tamanho = std::strlen(pasta);
    return std::strncmp(arquivo, pasta, tamanho) == 0 && arquivo[tamanho] == '/';
}
} // namespace

extern "C" int flock(int fd, int operacao)
{
    if (naPastaSemFlock(fd)) {
        errno = ENOLCK;
        return -1;
    }
    using Flock = int (*)(int, int);
    static const Flock original = reinterpret_cast<Flock>(::dlsym(RTLD_NEXT, "flock"));
    return original(fd, operacao);
}
