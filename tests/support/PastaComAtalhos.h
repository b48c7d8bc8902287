#pragma once
// A folder where a path read by its text and the same path followed by the system lead to
// different places: ".." after a link leaves the folder the link leads to, not the folder that
// holds the link.
//   <base>/a/b/                  a folder two levels down
//   <base>/lnk  -> a/b           a link within the tree
//   <base>/fora -> <outra>/q     a link to a folder elsewhere
//   <base>/novo -> a/NaoFeita    a link to a folder not made yet

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <stdexcept>
#include <unistd.h>

// A path as the user types it, under the fixture's folder, and the folder the system reaches
// with it ("{fora}" stands for the other folder); empty when the system reaches none.
struct CaminhoDigitado {
    const char *nome;
    QString digitado;
    QString pasta;
};

inline const QList<CaminhoDigitado> &CaminhosDigitados()
{
    static const QList<CaminhoDigitado> caminhos{
        {"link then ..", QStringLiteral("lnk/../Alem/"), QStringLiteral("a/Alem")},
        {".. through a link to a folder elsewhere", QStringLiteral("fora/../Alem/"), QStringLiteral("{fora}/Alem")},
        {"plain ..", QStringLiteral("a/b/../Alem/"), QStringLiteral("a/Alem")},
        {"final /", QStringLiteral("Alem/"), QStringLiteral("Alem")},
        {"link to a folder not made yet", QStringLiteral("novo/"), QString()},
        {".. after a folder not made", QStringLiteral("falta/../Alem/"), QString()},
    };
    return caminhos;
}

class PastaComAtalhos {
public:
    explicit PastaComAtalhos(const QString &base) : m_base(base)
    {
        const auto liga = [&](const QString &alvo, const QString &nome) {
            return ::symlink(QFile::encodeName(alvo).constData(), QFile::encodeName(m_base + u'/' + nome).constData()) ==
                   0;
        };
        if (!m_outra.isValid() || !QDir(m_base).mkpath(QStringLiteral("a/b")) ||
            !QDir(m_outra.path()).mkpath(QStringLiteral("q")) || !liga(QStringLiteral("a/b"), QStringLiteral("lnk")) ||
            !liga(m_outra.filePath(QStringLiteral("q")), QStringLiteral("fora")) ||
            !liga(QStringLiteral("a/NaoFeita"), QStringLiteral("novo")))
            throw std::runtime_error("folder with links not made");
    }

    QString digitado(const QString &relativo) const { return m_base + u'/' + relativo; }
    // Where a row's folder is.
    QString onde(const QString &pasta) const
    {
        QString p = pasta;
        return p.startsWith(QLatin1String("{fora}")) ? p.replace(QStringLiteral("{fora}"), m_outra.path())
                                                      : m_base + u'/' + pasta;
    }
    // Every entry under both folders, links not followed, sorted.
    QStringList conteudo() const
    {
        QStringList entradas;
        for (const QString &raiz : {m_base, m_outra.path()}) {
            QDirIterator i(raiz, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
            while (i.hasNext())
                entradas << i.next();
        }
        entradas.sort();
        return entradas;
    }

private:
    QString m_base;
    QTemporaryDir m_outra;
};
