#pragma once
// The child process of tests/filho, which a test kills (SIGKILL) at a chosen point of a write
// to leave behind what a power cut or a forced close leaves; then the test runs the next start
// or the next operation on what is left.

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

struct FimDoFilho {
    bool morto = false; // killed, not ended by itself
    QString saida;      // what it printed (the boxes it answered, its step count)
    // The durable steps of a run that went to its end; -1 when it did not say.
    int passos() const
    {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("passos: (\\d+)")).match(saida);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // The first durable step of a run that went to its end on the file of that name; -1 when none.
    int primeiroPassoEm(const QString &nome) const
    {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("passo (\\d+): [^\n]*/") + QRegularExpression::escape(nome) +
                               QStringLiteral("\n"))
                .match(saida);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
};

// Runs the child to its end or its death; with `usuario`, as another user, the ids given to
// setpriv (--reuid, --regid, --groups).
inline FimDoFilho RodaFilho(const QStringList &argumentos, const QStringList &usuario = {})
{
    QProcess p;
    if (usuario.isEmpty())
        p.start(QStringLiteral(PELMORA_FILHO), argumentos);
    else
        p.start(QStringLiteral("setpriv"), usuario + QStringList{QStringLiteral(PELMORA_FILHO)} + argumentos);
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::CrashExit, QString::fromLocal8Bit(p.readAllStandardOutput())};
}

// The child run until it says "pronto" and then left at that point: killed when the object goes,
// unless it ended by itself before.
class FilhoPronto {
public:
    explicit FilhoPronto(const QStringList &argumentos)
    {
        m_processo.start(QStringLiteral(PELMORA_FILHO), argumentos);
        while (!m_lido.contains("pronto") && m_processo.waitForReadyRead(60000))
            m_lido += m_processo.readAllStandardOutput();
    }
    ~FilhoPronto()
    {
        m_processo.kill();
        m_processo.waitForFinished();
    }
    FilhoPronto(const FilhoPronto &) = delete;
    FilhoPronto &operator=(const FilhoPronto &) = delete;

    bool pronto() const { return m_lido.contains("pronto"); }
    // Lets a child that waits at a step (its "para:" argument) go on.
    void continua()
    {
        m_processo.write("\n");
        m_processo.waitForBytesWritten(60000);
    }
    // Waits for it to end by itself; whether it printed the text.
    bool disse(const char *texto)
    {
        m_processo.waitForFinished(60000);
        m_lido += m_processo.readAllStandardOutput();
        return m_lido.contains(texto);
    }

private:
    QProcess m_processo;
    QByteArray m_lido;
};

// Another program in the middle of a write to the file while the object lives, its pages spilt
// into the file or, `naMemoria`, still in its own memory (its journal's header not yet sealed):
// killed when it goes or, given a time, committing that long after it was ready.
class GravacaoEmCurso : public FilhoPronto {
public:
    GravacaoEmCurso(const QString &banco, const QStringList &comandos, int confirmaEmMs = 0, bool naMemoria = false)
        : FilhoPronto(QStringList{naMemoria ? QStringLiteral("transacao-na-memoria") : QStringLiteral("transacao"),
                                  banco, QString::number(confirmaEmMs)} +
                      comandos)
    {}
    // Waits for the end of a write given a time; true when it committed.
    bool confirmada() { return disse("confirmada"); }
};

// Another program's write through the engine alone, as a tool that knows nothing of this one: it
// takes the write lock as it begins (BEGIN IMMEDIATE), runs the statements and commits `seguraMs`
// after it was ready, its commit itself waiting up to `esperaMs` for the readers to go.
class EscritaImediata : public FilhoPronto {
public:
    EscritaImediata(const QString &banco, const QStringList &comandos, int seguraMs, int esperaMs = 20000)
        : FilhoPronto(
              QStringList{QStringLiteral("imediata"), banco, QString::number(seguraMs), QString::number(esperaMs)} +
              comandos)
    {}
    // Waits for its end; true when its commit landed.
    bool confirmada() { return disse("confirmada"); }
};

// Leaves the data file as a kill in the middle of a write transaction leaves it: the child runs
// the statements, its pages already spilt into the file, and is killed before the commit. True
// when the hot journal is there.
inline bool InterrompeTransacao(const QString &banco, const QStringList &comandos)
{
    bool pronto = false;
    {
        const GravacaoEmCurso escrita(banco, comandos);
        pronto = escrita.pronto();
    }
    return pronto && QFileInfo(banco + QStringLiteral("-journal")).size() > 0;
}

// Leaves the file as another tool killed after its commits leaves it: in write-ahead mode, the
// committed rows of the statements in the -wal beside it and not in the file. True when they are.
inline bool DeixaWalComRegistros(const QString &banco, const QStringList &comandos)
{
    bool pronto = false;
    {
        const FilhoPronto ferramenta(QStringList{QStringLiteral("wal"), banco} + comandos);
        pronto = ferramenta.pronto();
    }
    // A log holds its 32-byte header and then, for each page, a frame.
    return pronto && QFileInfo(banco + QStringLiteral("-wal")).size() > 32;
}

// Deletes, in a child process that commits and ends, the rows the statements name, as another
// program (another copy of this one, a tool) would.
inline void ApagaPorOutroPrograma(const QString &banco, const QStringList &exclusoes)
{
    GravacaoEmCurso outro(banco, exclusoes, 1);
    QVERIFY(outro.pronto());
    QVERIFY(outro.confirmada());
}

// What another installation sharing the data file names the three taxpayers it commits to it.
inline const QString NomeDaOutraInstalacao = QStringLiteral("GRAVADO PELA OUTRA INSTALAÇÃO");

// The statements with which another installation writes its three taxpayers.
inline QStringList InsercoesDaOutraInstalacao()
{
    QStringList insercoes;
    for (int i = 0; i < 3; ++i)
        insercoes << QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte) VALUES "
                                    "('3000000000%1', '01', '%2')")
                         .arg(i)
                         .arg(NomeDaOutraInstalacao);
    return insercoes;
}

// Another installation sharing the data file commits three taxpayers of its own to it.
inline void OutraInstalacaoGrava(const QString &banco)
{
    GravacaoEmCurso outra(banco, InsercoesDaOutraInstalacao(), 1);
    QVERIFY(outra.pronto());
    QVERIFY(outra.confirmada());
}
