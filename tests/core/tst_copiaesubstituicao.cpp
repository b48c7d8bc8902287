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

// Calls that copy, rename, move or link a file, by the system, the standard library, Qt, the
// engine (its SQL in any letter case) or the program's own routines for files that are not the
// data file. A copy of a range of values (std::copy, std::ranges::copy) is none.
const QRegularExpression Primitivas(QStringLiteral(
    R"re(\b(?<nome>rename|renameat2?|link|linkat|symlink|symlinkat|create_symlink|create_directory_symlink|)re"
    R"re(create_hard_link|copy_symlink|copy_file|copy_file_range|sendfile|moveToTrash|renomeia|CopiaArquivo|)re"
    R"re(MoveArquivo|CopiaParaConferencia|sqlite3_backup_init|sqlite3_serialize)\s*\(|)re"
    R"re((?<!std::)(?<!ranges::)\b(?<copia>copy)\s*\(|(?<sql>(?i)\bvacuum\s+into\b|\battach\b)|\b(?<clone>FICLONE))re"));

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

// The program's sources: the path from the root of the tree, and the text.
using Fontes = QMap<QString, QString>;

Fontes LeFontes()
{
    const QString raiz = QStringLiteral(PELMORA_RAIZ);
    Fontes fontes;
    for (QDirIterator it(raiz + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString caminho = it.next();
        QFile f(caminho);
        if (f.open(QIODevice::ReadOnly))
            fontes.insert(QDir(raiz).relativeFilePath(caminho), QString::fromUtf8(f.readAll()));
    }
    return fontes;
}

// Each call the sources make and the list does not hold (or holds another number of times), and
// each listed call they no longer make; empty when the two agree.
QStringList Diferencas(const Fontes &fontes)
{
    // file | call -> occurrences, with the lines where they stand
    QMap<QString, int> achadas;
    QMap<QString, QStringList> onde;
    for (auto f = fontes.cbegin(); f != fontes.cend(); ++f) {
        const QStringList linhas = SemComentarios(f.value()).split(u'\n');
        for (qsizetype n = 0; n < linhas.size(); ++n) {
            for (auto m = Primitivas.globalMatch(linhas.at(n)); m.hasNext();) {
                const QRegularExpressionMatch achado = m.next();
                QString chamada;
                for (const char *grupo : {"nome", "copia", "clone"})
                    if (chamada.isEmpty())
                        chamada = achado.captured(QLatin1String(grupo));
                if (chamada.isEmpty())
                    chamada = achado.captured(QStringLiteral("sql")).simplified().toUpper();
                const QString chave = f.key() + QStringLiteral(" | ") + chamada;
                ++achadas[chave];
                onde[chave] << QStringLiteral("%1: %2").arg(n + 1).arg(linhas.at(n).trimmed());
            }
        }
    }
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
    return diferencas;
}

} // namespace

class TstCopiaESubstituicao : public QObject {
    Q_OBJECT

private slots:
    void nadaMaisCopiaOuRenomeiaOArquivoDeDados();
    void cadaFormaDeCopiarEhApanhada_data();
    void cadaFormaDeCopiarEhApanhada();
};

void TstCopiaESubstituicao::nadaMaisCopiaOuRenomeiaOArquivoDeDados()
{
    const Fontes fontes = LeFontes();
    QVERIFY(fontes.size() > 100);
    const QStringList diferencas = Diferencas(fontes);
    QVERIFY2(diferencas.isEmpty(), qPrintable(diferencas.join(u'\n')));
}

void TstCopiaESubstituicao::cadaFormaDeCopiarEhApanhada_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("chamada");
    const QString manutencao = QStringLiteral("src/shell/Manutencao.cpp");
    const auto linha = [&](const char *nome, const char *chamada, const QString &arquivo) {
        QTest::newRow(nome) << arquivo << QString::fromUtf8(chamada);
    };
    linha("QFile::copy, static", "QFile::copy(CaminhoBanco(), destino);", manutencao);
    linha("QFile::copy, member", "QFile(CaminhoBanco()).copy(destino);", manutencao);
    linha("QFile::rename, static", "QFile::rename(CaminhoBanco(), destino);", manutencao);
    linha("QFile::rename, member", "arquivo.rename(destino);", manutencao);
    linha("QFile::link, static", "QFile::link(CaminhoBanco(), destino);", manutencao);
    linha("QFile::link, through a pointer", "arquivo->link(destino);", manutencao);
    linha("QFile::moveToTrash", "QFile::moveToTrash(CaminhoBanco());", manutencao);
    linha("QDir::rename", "QDir(pasta).rename(NomePrograma::Banco, destino);", manutencao);
    linha("std::filesystem::copy", "std::filesystem::copy(origem, destino);", manutencao);
    linha("std::filesystem::copy, a namespace alias",
          "fs::copy(origem, destino, fs::copy_options::overwrite_existing);", manutencao);
    linha("std::filesystem::copy_file", "std::filesystem::copy_file(origem, destino);", manutencao);
    linha("std::filesystem::rename", "std::filesystem::rename(origem, destino);", manutencao);
    linha("std::filesystem::create_symlink", "std::filesystem::create_symlink(origem, destino);", manutencao);
    linha("std::filesystem::create_hard_link", "std::filesystem::create_hard_link(origem, destino);", manutencao);
    linha("std::filesystem::copy_symlink", "std::filesystem::copy_symlink(origem, destino);", manutencao);
    linha("POSIX rename", "::rename(de.constData(), para.constData());", manutencao);
    linha("std::rename", "std::rename(de.constData(), para.constData());", manutencao);
    linha("POSIX renameat2", "renameat2(AT_FDCWD, de, AT_FDCWD, para, RENAME_NOREPLACE);", manutencao);
    linha("POSIX link", "::link(de.constData(), para.constData());", manutencao);
    linha("POSIX linkat", "::linkat(AT_FDCWD, de, AT_FDCWD, para, 0);", manutencao);
    linha("POSIX symlink", "::symlink(de.constData(), para.constData());", manutencao);
    linha("POSIX symlinkat", "::symlinkat(de, AT_FDCWD, para);", manutencao);
    linha("copy_file_range", "copy_file_range(entrada, nullptr, saida, nullptr, tamanho, 0);", manutencao);
    linha("sendfile", "::sendfile(saida, entrada, nullptr, tamanho);", manutencao);
    linha("a clone of the file's blocks", "::ioctl(saida, FICLONE, entrada);", manutencao);
    linha("VACUUM INTO", "banco.executa(QStringLiteral(\"VACUUM INTO ?\"), {destino});", manutencao);
    linha("vacuum into, lower case", "banco.executa(QStringLiteral(\"vacuum into ?\"), {destino});",
          QStringLiteral("src/exchange/ImportaTodos.cpp"));
    linha("Vacuum Into, mixed case and spaces", "banco.executa(QStringLiteral(\"Vacuum   Into ?\"), {destino});",
          manutencao);
    linha("ATTACH", "banco.executa(QStringLiteral(\"attach database ? as copia\"), {destino});", manutencao);
    linha("the engine's backup", "sqlite3_backup_init(para, \"main\", de, \"main\");", manutencao);
    linha("the engine's image of the file", "sqlite3_serialize(de, \"main\", &tamanho, 0);", manutencao);
    linha("the program's plain copy", "CopiaArquivo(CaminhoBanco(), destino);", manutencao);
    linha("the program's move", "MoveArquivo(CaminhoBanco(), destino);", manutencao);
    linha("one more of a listed call", "std::rename(de.constData(), para.constData());",
          QStringLiteral("src/core/ArquivoTexto.cpp"));
}

// Each call, added alone to a copy of the sources, fails the guard.
void TstCopiaESubstituicao::cadaFormaDeCopiarEhApanhada()
{
    QFETCH(QString, arquivo);
    QFETCH(QString, chamada);
    Fontes fontes = LeFontes();
    QVERIFY(fontes.contains(arquivo));
    fontes[arquivo] += QStringLiteral("\nvoid acrescentada()\n{\n    ") + chamada + QStringLiteral("\n}\n");
    const QStringList diferencas = Diferencas(fontes);
    QVERIFY2(!diferencas.isEmpty(), qPrintable(chamada));
    for (const QString &d : diferencas)
        QVERIFY2(d.startsWith(arquivo + QStringLiteral(" | ")), qPrintable(d));
}

QTEST_GUILESS_MAIN(TstCopiaESubstituicao)
#include "tst_copiaesubstituicao.moc"
