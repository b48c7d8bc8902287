#pragma once
// A file the program cannot read, as when it runs as a user without the right to read it.
// CI runs as root, whose rights to read and write past any mode (the capabilities
// CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH) would pass the file's mode: while an object of this
// class lives, the file's mode grants no one anything and the calling thread goes without those
// two rights, so the system itself refuses every open of it, the engine's included. The other
// files stay as they were: their owner's own rights are enough. Both come back with the object.
// Run as another user, the mode alone does it.

#include <QFile>
#include <QString>

#include <utility>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class LeituraNegada {
public:
    explicit LeituraNegada(QString caminho) : m_caminho(std::move(caminho)), m_permissoes(QFile::permissions(m_caminho))
    {
        QFile::setPermissions(m_caminho, QFile::Permissions());
        m_semDireitos = direitosDeDono(false);
    }
    ~LeituraNegada()
    {
        if (m_semDireitos)
            direitosDeDono(true);
        QFile::setPermissions(m_caminho, m_permissoes);
    }
    LeituraNegada(const LeituraNegada &) = delete;
    LeituraNegada &operator=(const LeituraNegada &) = delete;

    // Whether an open of the file is refused now, as the test needs it to be.
    bool recusada() const
    {
        QFile f(m_caminho);
        return !f.open(QIODevice::ReadOnly);
    }

private:
    // Takes the two rights out of (or back into) this thread's effective set; false when the
    // thread had them not or the system refused.
    static bool direitosDeDono(bool com)
    {
        __user_cap_header_struct cabecalho{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct dados[_LINUX_CAPABILITY_U32S_3]{};
        if (::syscall(SYS_capget, &cabecalho, dados) != 0)
            return false;
        constexpr __u32 Direitos = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        if (!com && (dados[0].effective & Direitos) == 0)
            return false;
        dados[0].effective =
            com ? dados[0].effective | (dados[0].permitted & Direitos) : dados[0].effective & ~Direitos;
        return ::syscall(SYS_capset, &cabecalho, dados) == 0;
    }

    QString m_caminho;
    QFile::Permissions m_permissoes;
    bool m_semDireitos = false;
};
