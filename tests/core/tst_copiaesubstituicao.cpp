// The data file is copied by CopiaArquivoDeDados and put in place by SubstituiArquivo, nothing
// else: every other call in the program's sources that copies, renames or links a file is
// listed here with what it works on. A new one fails this test until it is one of the two
// routines or is listed with a reason that keeps it away from the data file and its journal.

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Calls that copy, rename or link a file, by the system, Qt, the engine or the program's own
// routines for files that are not the data file.
const QRegularExpression Primitivas(QStringLiteral(
    R"(\b(rename|renameat2?|link|linkat|copy_file_range|sendfile|copy_file|create_hard_link|renomeia|CopiaArquivo|MoveArquivo|CopiaParaConferencia|sqlite3_backup_init)\s*\(|\.(copy|rename|link)\s*\(|VACUUM\s+INTO|FICLONE)"));

// Each listed call: the file, the call as the pattern names it, how many, and why it is not a
// copy or a move of the data file or its journal.
struct Permitida {
    const char *arquivo;
    const char *chamada;
    int vezes;
    const char *motivo;
};
const Permitida Permitidas[] = {
    {"src/core/ArquivoTexto.cpp", "rename", 1,
     "the one rename of a complete file written beside its destination (renomeia)"},
    {"src/core/ArquivoTexto.cpp", "renomeia", 4,
     "a text file written whole, a batch of them, and SubstituiArquivo itself"},
    {"src/core/ConferenciaArquivo.cpp", "rename", 1,
     "a journal whose file is gone set aside under a name of its own, inside SubstituiArquivo"},
    {"src/core/ConferenciaArquivo.cpp", "CopiaArquivo", 2,
     "a file offered from outside and its journal, copied to a private working file"},
    {"src/core/ConferenciaArquivo.cpp", "CopiaParaConferencia", 1, "its definition"},
    {"src/core/ConferenciaArquivo.h", "CopiaParaConferencia", 1, "its declaration"},
    {"src/core/BancoArquivos.h", "CopiaArquivo", 1, "its declaration"},
    {"src/core/BancoArquivos.h", "MoveArquivo", 1, "its declaration"},
    {"src/core/BancoArquivos.cpp", "CopiaArquivo", 2, "its definition, and MoveArquivo's copy"},
    {"src/core/BancoArquivos.cpp", "MoveArquivo", 1, "its definition"},
    {"src/core/BancoTeste.cpp", "copy", 1,
     "a test's or a benchmark's fresh data file made from the installation's empty one"},
    {"src/exchange/ExportaTodos.cpp", "MoveArquivo", 1, "the exchange files moved from Export to ExportAnt"},
    {"src/shell/Manutencao.cpp", "VACUUM INTO", 1,
     "the compaction: the engine writes the committed rows into the working file, put in place by "
     "SubstituiArquivo"},
    {"src/shell/Manutencao.cpp", "CopiaParaConferencia", 1, "the safety copy offered to the restore"},
    {"src/shell/frmAbertura.cpp", "CopiaParaConferencia", 1, "the file chosen at start-up"},
};

// The text without its comments; string literals are kept (a statement's text names VACUUM INTO).
QString SemComentarios(const QString &texto)
{
    QString saida;
    saida.reserve(texto.size());
    enum { Codigo, Linha, Bloco, Texto, Caractere } estado = Codigo;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        const QChar proximo = i + 1 < texto.size() ? texto.at(i + 1) : QChar();
        switch (estado) {
        case Codigo:
            if (c == u'/' && proximo == u'/') {
                estado = Linha;
                ++i;
                continue;
            }
            if (c == u'/' && proximo == u'*') {
                estado = Bloco;
                ++i;
                continue;
            }
            if (c == u'"')
                estado = Texto;
            else if (c == u'\'')
                estado = Caractere;
            saida += c;
            break;
        case Linha:
            if (c == u'\n') {
                estado = Codigo;
                saida += c;
            }
            break;
        case Bloco:
            if (c == u'*' && proximo == u'/') {
                estado = Codigo;
                ++i;
            } else if (c == u'\n') {
                saida += c;
            }
            break;
        case Texto:
        case Caractere:
            saida += c;
            if (c == u'\\') {
                saida += proximo;
                ++i;
            } else if (c == (estado == Texto ? u'"' : u'\'')) {
                estado = Codigo;
            }
            break;
        }
    }
    return saida;
}

} // namespace

class TstCopiaESubstituicao : public QObject {
    Q_OBJECT

private slots:
    void nadaMaisCopiaOuRenomeiaOArquivoDeDados();
};

void TstCopiaESubstituicao::nadaMaisCopiaOuRenomeiaOArquivoDeDados()
{
    const QString raiz = QStringLiteral(PELMORA_RAIZ);
    // file | call -> occurrences, with the lines where they stand
    QMap<QString, int> achadas;
    QMap<QString, QStringList> onde;
    int arquivos = 0;
    for (QDirIterator it(raiz + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString caminho = it.next();
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::ReadOnly));
        ++arquivos;
        const QString relativo = QDir(raiz).relativeFilePath(caminho);
        const QStringList linhas = SemComentarios(QString::fromUtf8(f.readAll())).split(u'\n');
        for (qsizetype n = 0; n < linhas.size(); ++n) {
            for (auto m = Primitivas.globalMatch(linhas.at(n)); m.hasNext();) {
                const QRegularExpressionMatch achado = m.next();
                QString chamada = achado.captured(1);
                if (chamada.isEmpty())
                    chamada = achado.captured(2);
                if (chamada.isEmpty())
                    chamada = achado.captured(0).simplified();
                const QString chave = relativo + QStringLiteral(" | ") + chamada;
                ++achadas[chave];
                onde[chave] << QStringLiteral("%1: %2").arg(n + 1).arg(linhas.at(n).trimmed());
            }
        }
    }
    QVERIFY(arquivos > 100);

    QMap<QString, int> permitidas;
    for (const Permitida &p : Permitidas)
        permitidas[QLatin1String(p.arquivo) + QStringLiteral(" | ") + QLatin1String(p.chamada)] = p.vezes;
    QStringList diferencas;
    for (auto it = achadas.cbegin(); it != achadas.cend(); ++it)
        if (permitidas.value(it.key()) != it.value())
            diferencas << QStringLiteral("%1: %2 found, %3 listed\n    %4")
                              .arg(it.key())
                              .arg(it.value())
                              .arg(permitidas.value(it.key()))
                              .arg(onde.value(it.key()).join(QStringLiteral("\n    ")));
    for (auto it = permitidas.cbegin(); it != permitidas.cend(); ++it)
        if (!achadas.contains(it.key()))
            diferencas << QStringLiteral("%1: listed, not found").arg(it.key());
    QVERIFY2(diferencas.isEmpty(), qPrintable(diferencas.join(u'\n')));
}

QTEST_GUILESS_MAIN(TstCopiaESubstituicao)
#include "tst_copiaesubstituicao.moc"
