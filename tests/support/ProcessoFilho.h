#pragma once
// The child process of tests/filho, which a test kills (SIGKILL) at a chosen point of a write
// to leave behind what a power cut or a forced close leaves; then the test runs the next start
// or the next operation on what is left.

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

struct FimDoFilho {
    bool morto = false; // killed, not ended by itself
    QString saida;      // what it printed (the boxes it answered, its step count)
    // The durable steps of a run that went to its end; -1 when it did not say.
    int passos() const
    {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("passos: (\\d+)")).match(saida);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
};

// Runs the child to its end or its death.
inline FimDoFilho RodaFilho(const QStringList &argumentos)
{
    QProcess p;
    p.start(QStringLiteral(PELMORA_FILHO), argumentos);
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::CrashExit, QString::fromLocal8Bit(p.readAllStandardOutput())};
}

// Leaves the data file as a kill in the middle of a write transaction leaves it: the child runs
// the statements, its pages already spilt into the file, and is killed before the commit. True
// when the hot journal is there.
inline bool InterrompeTransacao(const QString &banco, const QStringList &comandos)
{
    QProcess p;
    p.start(QStringLiteral(PELMORA_FILHO),
            QStringList{QStringLiteral("transacao"), banco, QStringLiteral("0")} + comandos);
    QByteArray lido;
    while (!lido.contains("pronto") && p.waitForReadyRead(60000))
        lido += p.readAllStandardOutput();
    p.kill();
    p.waitForFinished();
    return lido.contains("pronto") && QFileInfo(banco + QStringLiteral("-journal")).size() > 0;
}

// Another program in the middle of a write to the file, its pages spilt into it, while the object
// lives: killed when it goes or, given a time, committing that long after it was ready.
class GravacaoEmCurso {
public:
    GravacaoEmCurso(const QString &banco, const QStringList &comandos, int confirmaEmMs = 0)
    {
        m_processo.start(QStringLiteral(PELMORA_FILHO),
                         QStringList{QStringLiteral("transacao"), banco, QString::number(confirmaEmMs)} + comandos);
        while (!m_lido.contains("pronto") && m_processo.waitForReadyRead(60000))
            m_lido += m_processo.readAllStandardOutput();
    }
    ~GravacaoEmCurso()
    {
        m_processo.kill();
        m_processo.waitForFinished();
    }
    GravacaoEmCurso(const GravacaoEmCurso &) = delete;
    GravacaoEmCurso &operator=(const GravacaoEmCurso &) = delete;

    bool pronta() const { return m_lido.contains("pronto"); }
    // Waits for the end of a write given a time; true when it committed.
    bool confirmada()
    {
        m_processo.waitForFinished(60000);
        m_lido += m_processo.readAllStandardOutput();
        return m_lido.contains("confirmada");
    }

private:
    QProcess m_processo;
    QByteArray m_lido;
};

// Leaves the file as another tool killed after its commits leaves it: in write-ahead mode, the
// committed rows of the statements in the -wal beside it and not in the file. True when they are.
inline bool DeixaWalComRegistros(const QString &banco, const QStringList &comandos)
{
    QProcess p;
    p.start(QStringLiteral(PELMORA_FILHO), QStringList{QStringLiteral("wal"), banco} + comandos);
    QByteArray lido;
    while (!lido.contains("pronto") && p.waitForReadyRead(60000))
        lido += p.readAllStandardOutput();
    p.kill();
    p.waitForFinished();
    // A log holds its 32-byte header and then, for each page, a frame.
    return lido.contains("pronto") && QFileInfo(banco + QStringLiteral("-wal")).size() > 32;
}
