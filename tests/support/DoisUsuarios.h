#pragma once
// Two users of one group, by numeric ids that need no entry in the system's lists: each has a
// group of its own, the one its new files get, and both belong to the shared one. The tests run
// as root and give entries to them; a child process (ProcessoFilho.h) runs as one of them.

#include <QFile>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

constexpr uid_t UsuarioA = 4001, UsuarioB = 4002;
// One outside the shared group.
constexpr uid_t UsuarioDeFora = 4003;
constexpr gid_t GrupoComum = 4242;

// The setpriv arguments that run a child as the user: its own group, and the shared one unless
// it is the user from outside.
inline QStringList Como(uid_t usuario)
{
    return {QStringLiteral("--reuid=%1").arg(usuario), QStringLiteral("--regid=%1").arg(usuario),
            usuario == UsuarioDeFora ? QStringLiteral("--clear-groups")
                                     : QStringLiteral("--groups=%1").arg(GrupoComum)};
}

// Gives the entry to `dono` and `grupo` with these bits (the special ones included).
inline void DaA(const QString &caminho, mode_t modo, uid_t dono, gid_t grupo)
{
    const QByteArray nome = QFile::encodeName(caminho);
    QVERIFY2(::chown(nome.constData(), dono, grupo) == 0, nome.constData());
    QVERIFY2(::chmod(nome.constData(), modo) == 0, nome.constData());
}

// The entry given to the shared group with these bits, its owner `dono`.
inline void DaAoGrupo(const QString &caminho, mode_t modo, uid_t dono = 0) { DaA(caminho, modo, dono, GrupoComum); }

struct Dono {
    uid_t usuario;
    gid_t grupo;
    mode_t modo;
    bool operator==(const Dono &) const = default;
};

inline Dono DonoDe(const QString &caminho)
{
    struct stat info {};
    ::stat(QFile::encodeName(caminho).constData(), &info);
    return {info.st_uid, info.st_gid, info.st_mode & 0777};
}

inline char *toString(const Dono &d)
{
    return qstrdup(qPrintable(QStringLiteral("%1:%2 %3").arg(d.usuario).arg(d.grupo).arg(d.modo, 3, 8)));
}
