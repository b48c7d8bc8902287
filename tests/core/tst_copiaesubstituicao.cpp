// The data file is copied by CopiaArquivoDeDados and put in place by SubstituiArquivo, nothing
// else: every other statement in the program's sources that copies, renames or links a file, or
// starts another program that could, is listed here with what it works on. A new one fails this
// test until it is one of the two routines or is listed with a reason that keeps it away from the
// data file and its journal. The sources are read as the compiler reads them: statements, not
// lines, without comments, adjacent literals joined, every file the build compiles or includes.

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Where a form is looked for: the code (string literals emptied), or the text of the string
// literals of one statement, joined (SQL, however its text is put together).
enum class Vista { Codigo, Textos };

// One way of copying, moving or linking a file: how the list of calls below names it, the
// pattern, and a statement of that form, which the guard must refuse.
struct Forma {
    const char *nome;
    Vista vista;
    const char *padrao;
    const char *amostra;
};
const Forma Formas[] = {
    // The system and the standard library.
    {"rename", Vista::Codigo, R"(\brename\s*\()", "::rename(de.constData(), para.constData());"},
    {"renameat", Vista::Codigo, R"(\brenameat2?\s*\()", "renameat2(AT_FDCWD, de, AT_FDCWD, para, 0);"},
    {"link", Vista::Codigo, R"(\blink\s*\()", "::link(de.constData(), para.constData());"},
    {"linkat", Vista::Codigo, R"(\blinkat\s*\()", "::linkat(AT_FDCWD, de, AT_FDCWD, para, 0);"},
    {"symlink", Vista::Codigo, R"(\bsymlink\s*\()", "::symlink(de.constData(), para.constData());"},
    {"symlinkat", Vista::Codigo, R"(\bsymlinkat\s*\()", "::symlinkat(de, AT_FDCWD, para);"},
    {"copy_file_range", Vista::Codigo, R"(\bcopy_file_range\s*\()",
     "copy_file_range(entrada, nullptr, saida, nullptr, tamanho, 0);"},
    {"sendfile", Vista::Codigo, R"(\bsendfile\s*\()", "::sendfile(saida, entrada, nullptr, tamanho);"},
    {"splice", Vista::Codigo, R"(\bsplice\s*\()", "::splice(entrada, nullptr, tubo, nullptr, tamanho, 0);"},
    {"FICLONE", Vista::Codigo, R"(\bFICLONE(RANGE)?\b)", "::ioctl(saida, FICLONE, entrada);"},
    // std::filesystem, and Qt's copy (a copy of a range of values, std::copy, is none).
    {"copy", Vista::Codigo, R"((?<!std::)(?<!ranges::)\bcopy\s*\()", "QFile::copy(CaminhoBanco(), destino);"},
    {"copy_file", Vista::Codigo, R"(\bcopy_file\s*\()", "std::filesystem::copy_file(origem, destino);"},
    {"copy_symlink", Vista::Codigo, R"(\bcopy_symlink\s*\()", "std::filesystem::copy_symlink(origem, destino);"},
    {"create_symlink", Vista::Codigo, R"(\bcreate_(directory_)?symlink\s*\()",
     "std::filesystem::create_symlink(origem, destino);"},
    {"create_hard_link", Vista::Codigo, R"(\bcreate_hard_link\s*\()",
     "std::filesystem::create_hard_link(origem, destino);"},
    {"moveToTrash", Vista::Codigo, R"(\bmoveToTrash\s*\()", "QFile::moveToTrash(CaminhoBanco());"},
    // The streams' copy of a whole file.
    {"istreambuf_iterator", Vista::Codigo, R"(\bistreambuf_iterator\b)",
     "std::vector<char> bytes(std::istreambuf_iterator<char>(entrada), {});"},
    {"ostreambuf_iterator", Vista::Codigo, R"(\bostreambuf_iterator\b)",
     "std::ranges::copy(bytes, std::ostreambuf_iterator<char>(saida));"},
    {"rdbuf", Vista::Codigo, R"(\brdbuf\s*\()", "saida << entrada.rdbuf();"},
    // Another program, which may copy anything (cp, sqlite3's .backup).
    {"QProcess", Vista::Codigo, R"(\bQProcess\b)",
     "QProcess::execute(QStringLiteral(\"cp\"), {CaminhoBanco(), destino});"},
    {"system", Vista::Codigo, R"(\bsystem\s*\()", "std::system(\"cp Contribuinte.mdb copia.mdb\");"},
    {"popen", Vista::Codigo, R"(\bpopen\s*\()", "::popen(\"cp Contribuinte.mdb copia.mdb\", \"r\");"},
    {"exec", Vista::Codigo, R"(\bexec(l|lp|le|v|vp|ve|vpe)\s*\()",
     "::execlp(\"cp\", \"cp\", de.constData(), para.constData(), nullptr);"},
    {"posix_spawn", Vista::Codigo, R"(\bposix_spawnp?\s*\()",
     "posix_spawnp(&filho, \"cp\", nullptr, nullptr, argumentos, environ);"},
    // The engine: its SQL in any letter case, and its copying interfaces.
    {"VACUUM INTO", Vista::Textos, R"((?i)\bvacuum(\s+\w+)?\s+into\b)",
     "banco.executa(QStringLiteral(\"VACUUM INTO ?\"), {destino});"},
    {"ATTACH", Vista::Textos, R"((?i)\battach\b)",
     "banco.executa(QStringLiteral(\"attach database ? as copia\"), {destino});"},
    {"sqlite3_backup_init", Vista::Codigo, R"(\bsqlite3_backup_init\s*\()",
     "sqlite3_backup_init(para, \"main\", de, \"main\");"},
    {"sqlite3_serialize", Vista::Codigo, R"(\bsqlite3_serialize\s*\()",
     "sqlite3_serialize(de, \"main\", &tamanho, 0);"},
    // The program's own routines for files that are not the data file.
    {"renomeia", Vista::Codigo, R"(\brenomeia\s*\()", "renomeia(CaminhoBanco(), destino);"},
    {"CopiaArquivo", Vista::Codigo, R"(\bCopiaArquivo\s*\()", "CopiaArquivo(CaminhoBanco(), destino);"},
    {"MoveArquivo", Vista::Codigo, R"(\bMoveArquivo\s*\()", "MoveArquivo(CaminhoBanco(), destino);"},
    {"CopiaParaConferencia", Vista::Codigo, R"(\bCopiaParaConferencia\s*\()",
     "CopiaParaConferencia(CaminhoBanco(), destino, QString());"},
};

// Each listed call: the file, the form, how many, and why it is not a copy or a move of the data
// file or its journal.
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
    {"src/core/ArquivoTexto.cpp", "CopiaArquivo", 2,
     "inside SubstituiArquivo, its journals dealt with: a new file another user left (a migration's "
     "new data file), replaced under its own name by this user's copy so that its group and bits "
     "can be set; and a new file from another folder copied beside the file a link leads to, so "
     "that the rename stays in one file system"},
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
    {"src/shell/frmPrincipal.cpp", "QProcess", 2,
     "its header, and the Kavimo program started by its absolute path with no argument: it is "
     "given no file"},
};

// One statement of a source: where it starts (line, from 1), its code with every string literal
// emptied and blanks made one, and the text of its string literals joined.
struct Instrucao {
    int linha = 0;
    QString codigo;
    QString textos;
};

// The character an escape of a string literal stands for (the few that matter to a pattern).
QChar Escape(QChar c)
{
    switch (c.unicode()) {
    case 'n': return u'\n';
    case 't': return u'\t';
    case 'r': return u'\r';
    default: return c;
    }
}

bool Identificador(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The statements of a source, as the compiler sees them: comments gone, lines joined by a final
// backslash, a statement ending at ";", "{" or "}" (a preprocessor line at its end), and the
// literals of a statement joined, whether adjacent, over several lines or put together with "+".
QList<Instrucao> Instrucoes(const QString &texto)
{
    QList<Instrucao> saida;
    Instrucao atual;
    int linha = 1;
    bool inicioDeLinha = true;
    bool diretiva = false;
    const qsizetype n = texto.size();
    const auto em = [&](qsizetype i) { return i < n ? texto.at(i) : QChar(); };
    const auto fecha = [&] {
        atual.codigo = atual.codigo.simplified();
        if (!atual.codigo.isEmpty())
            saida << atual;
        atual = Instrucao{};
    };
    const auto poe = [&](QChar c) {
        if (atual.codigo.isEmpty()) {
            if (c.isSpace())
                return;
            atual.linha = linha;
        }
        atual.codigo += c;
    };
    const auto pula = [&](qsizetype de, qsizetype ate) {
        for (qsizetype j = de; j < ate && j < n; ++j)
            if (texto.at(j) == u'\n')
                ++linha;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        if (c == u'\\' && em(i + 1) == u'\n') {
            ++i;
            ++linha;
            continue;
        }
        if (c == u'\n') {
            ++linha;
            inicioDeLinha = true;
            if (diretiva) {
                diretiva = false;
                fecha();
            } else {
                poe(u' ');
            }
            continue;
        }
        if (c == u'/' && em(i + 1) == u'/') {
            // To the line's end; a final backslash carries it on.
            while (i + 1 < n && texto.at(i + 1) != u'\n') {
                if (texto.at(i + 1) == u'\\' && em(i + 2) == u'\n') {
                    ++linha;
                    ++i;
                }
                ++i;
            }
            continue;
        }
        if (c == u'/' && em(i + 1) == u'*') {
            const qsizetype fim = texto.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype ate = fim < 0 ? n : fim + 2;
            pula(i, ate);
            i = ate - 1;
            poe(u' ');
            continue;
        }
        if (c == u'#' && inicioDeLinha) {
            fecha();
            diretiva = true;
        }
        if (!c.isSpace())
            inicioDeLinha = false;
        if (c == u'"') {
            // The prefix (u8, u, U, L, R) is part of the literal.
            qsizetype p = atual.codigo.size();
            while (p > 0 && QStringLiteral("u8ULR").contains(atual.codigo.at(p - 1)))
                --p;
            const QString prefixo = atual.codigo.mid(p);
            static const QSet<QString> Prefixos{QString(),        QStringLiteral("u8"), QStringLiteral("u"),
                                                QStringLiteral("U"), QStringLiteral("L"),  QStringLiteral("R"),
                                                QStringLiteral("u8R"), QStringLiteral("uR"), QStringLiteral("UR"),
                                                QStringLiteral("LR")};
            const bool comPrefixo =
                Prefixos.contains(prefixo) && (p == 0 || !Identificador(atual.codigo.at(p - 1)));
            if (comPrefixo)
                atual.codigo.truncate(p);
            if (comPrefixo && prefixo.endsWith(u'R')) {
                const qsizetype abre = texto.indexOf(u'(', i + 1);
                const QString termina = u')' + texto.mid(i + 1, abre - i - 1) + u'"';
                const qsizetype fim = abre < 0 ? -1 : texto.indexOf(termina, abre + 1);
                const qsizetype ate = fim < 0 ? n : fim + termina.size();
                atual.textos += texto.mid(abre + 1, (fim < 0 ? n : fim) - abre - 1);
                pula(i, ate);
                i = ate - 1;
            } else {
                for (++i; i < n && texto.at(i) != u'"' && texto.at(i) != u'\n'; ++i) {
                    if (texto.at(i) == u'\\' && i + 1 < n)
                        atual.textos += Escape(texto.at(++i));
                    else
                        atual.textos += texto.at(i);
                }
            }
            poe(u'"');
            poe(u'"');
            continue;
        }
        if (c == u'\'') {
            // A digit separator (1'000) or a character literal.
            qsizetype p = i;
            while (p > 0 && (Identificador(texto.at(p - 1)) || texto.at(p - 1) == u'\'' || texto.at(p - 1) == u'.'))
                --p;
            if (p == i || !texto.at(p).isDigit()) {
                poe(c);
                for (++i; i < n && texto.at(i) != u'\'' && texto.at(i) != u'\n'; ++i) {
                    if (texto.at(i) == u'\\' && i + 1 < n)
                        poe(texto.at(i++));
                    poe(texto.at(i));
                }
                if (i < n && texto.at(i) == u'\'')
                    poe(u'\'');
                continue;
            }
        }
        poe(c);
        if (!diretiva && (c == u';' || c == u'{' || c == u'}'))
            fecha();
    }
    fecha();
    return saida;
}

// The program's sources: the path from the root of the tree, and the text.
using Fontes = QMap<QString, QString>;

// Whether the build compiles the file, or may include it, by its name.
bool EhFonte(const QString &nome)
{
    static const QSet<QString> Sufixos{
        QStringLiteral("c"),   QStringLiteral("cc"),  QStringLiteral("cp"),   QStringLiteral("cpp"),
        QStringLiteral("cxx"), QStringLiteral("c++"), QStringLiteral("cppm"), QStringLiteral("ixx"),
        QStringLiteral("h"),   QStringLiteral("hh"),  QStringLiteral("hp"),   QStringLiteral("hpp"),
        QStringLiteral("hxx"), QStringLiteral("h++"), QStringLiteral("inl"),  QStringLiteral("ipp"),
        QStringLiteral("tpp"), QStringLiteral("txx"), QStringLiteral("tcc"),  QStringLiteral("inc")};
    QString resto = nome;
    // A template the build configures (EsquemaSql.h.in) is read as the file it becomes.
    if (resto.endsWith(QStringLiteral(".in")))
        resto.chop(3);
    const qsizetype ponto = resto.lastIndexOf(u'.');
    return ponto > 0 && Sufixos.contains(resto.mid(ponto + 1).toLower());
}

// Every source under <raiz>/src, and every file there that one of them includes, whatever its name.
Fontes LeFontes(const QString &raiz)
{
    QMap<QString, QString> todos; // every file of the tree, by path from the root
    for (QDirIterator it(raiz + QStringLiteral("/src"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString caminho = it.next();
        todos.insert(QDir(raiz).relativeFilePath(caminho), caminho);
    }
    Fontes fontes;
    QStringList porLer;
    for (auto it = todos.cbegin(); it != todos.cend(); ++it)
        if (EhFonte(QFileInfo(it.key()).fileName()))
            porLer << it.key();
    static const QRegularExpression Inclusao(QStringLiteral("^\\s*#\\s*include\\s*[\"<]([^\">]+)[\">]"),
                                             QRegularExpression::MultilineOption);
    while (!porLer.isEmpty()) {
        const QString relativo = porLer.takeFirst();
        if (fontes.contains(relativo))
            continue;
        QFile f(todos.value(relativo));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString texto = QString::fromUtf8(f.readAll());
        fontes.insert(relativo, texto);
        for (auto m = Inclusao.globalMatch(texto); m.hasNext();) {
            const QString nome = QFileInfo(m.next().captured(1)).fileName();
            for (auto it = todos.cbegin(); it != todos.cend(); ++it)
                if (QFileInfo(it.key()).fileName() == nome && !fontes.contains(it.key()))
                    porLer << it.key();
        }
    }
    return fontes;
}

// The program's own, read once.
const Fontes &LeFontes()
{
    static const Fontes fontes = LeFontes(QStringLiteral(PELMORA_RAIZ));
    return fontes;
}

// Each form the sources hold and the list does not (or holds another number of times), and each
// listed call they no longer make; empty when the two agree.
QStringList Diferencas(const Fontes &fontes)
{
    static const QList<std::pair<const Forma *, QRegularExpression>> padroes = [] {
        QList<std::pair<const Forma *, QRegularExpression>> p;
        for (const Forma &f : Formas)
            p.append({&f, QRegularExpression(QString::fromUtf8(f.padrao))});
        return p;
    }();
    // file | form -> occurrences, with the statements where they stand
    // Each test adds to one file of the same sources: the others are looked at once.
    static QHash<QString, QList<std::pair<const char *, QString>>> vistas; // text -> form, where
    QMap<QString, int> achadas;
    QMap<QString, QStringList> onde;
    for (auto f = fontes.cbegin(); f != fontes.cend(); ++f) {
        auto vista = vistas.constFind(f.value());
        if (vista == vistas.cend()) {
            QList<std::pair<const char *, QString>> achadasNoTexto;
            for (const Instrucao &instrucao : Instrucoes(f.value()))
                for (const auto &[forma, padrao] : padroes) {
                    const QString &alvo = forma->vista == Vista::Codigo ? instrucao.codigo : instrucao.textos;
                    for (auto m = padrao.globalMatch(alvo); m.hasNext(); m.next())
                        achadasNoTexto.append(
                            {forma->nome, QStringLiteral("%1: %2").arg(instrucao.linha).arg(instrucao.codigo)});
                }
            vista = vistas.insert(f.value(), achadasNoTexto);
        }
        for (const auto &[forma, local] : *vista) {
            const QString chave = f.key() + QStringLiteral(" | ") + QLatin1String(forma);
            ++achadas[chave];
            onde[chave] << local;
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

// The sources with a function holding the statement added to one of them.
Fontes ComAcrescimo(Fontes fontes, const QString &arquivo, const QString &instrucao)
{
    fontes[arquivo] += QStringLiteral("\nvoid acrescentada()\n{\n    ") + instrucao + QStringLiteral("\n}\n");
    return fontes;
}

bool Nomeia(const QStringList &diferencas, const QString &chave)
{
    for (const QString &d : diferencas)
        if (d.startsWith(chave + QStringLiteral(": ")))
            return true;
    return false;
}

const QString Manutencao = QStringLiteral("src/shell/Manutencao.cpp");

} // namespace

class TstCopiaESubstituicao : public QObject {
    Q_OBJECT

private slots:
    void nadaMaisCopiaOuRenomeiaOArquivoDeDados();
    void cadaFormaDaTabelaEhApanhada_data();
    void cadaFormaDaTabelaEhApanhada();
    void cadaEscritaDeUmaFormaEhApanhada_data();
    void cadaEscritaDeUmaFormaEhApanhada();
    void oQueNaoCopiaPassa_data();
    void oQueNaoCopiaPassa();
    void todoArquivoQueOBuildLeEhLido();
};

void TstCopiaESubstituicao::nadaMaisCopiaOuRenomeiaOArquivoDeDados()
{
    const Fontes fontes = LeFontes();
    QVERIFY(fontes.size() > 100);
    const QStringList diferencas = Diferencas(fontes);
    QVERIFY2(diferencas.isEmpty(), qPrintable(diferencas.join(u'\n')));
}

// Each row of the table, by its own sample added to a copy of the sources, fails the guard there.
void TstCopiaESubstituicao::cadaFormaDaTabelaEhApanhada_data()
{
    QTest::addColumn<QString>("forma");
    QTest::addColumn<QString>("amostra");
    for (const Forma &f : Formas)
        QTest::newRow(f.nome) << QString::fromUtf8(f.nome) << QString::fromUtf8(f.amostra);
}

void TstCopiaESubstituicao::cadaFormaDaTabelaEhApanhada()
{
    QFETCH(QString, forma);
    QFETCH(QString, amostra);
    const QStringList diferencas = Diferencas(ComAcrescimo(LeFontes(), Manutencao, amostra));
    QVERIFY2(Nomeia(diferencas, Manutencao + QStringLiteral(" | ") + forma), qPrintable(diferencas.join(u'\n')));
    for (const QString &d : diferencas)
        QVERIFY2(d.startsWith(Manutencao + QStringLiteral(" | ")), qPrintable(d));
}

// The ways one form is written: each, added alone to a copy of the sources, fails the guard in
// that file.
void TstCopiaESubstituicao::cadaEscritaDeUmaFormaEhApanhada_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("chamada");
    const auto linha = [&](const char *nome, const char *chamada, const QString &arquivo = Manutencao) {
        QTest::newRow(nome) << arquivo << QString::fromUtf8(chamada);
    };
    linha("QFile::copy, member", "QFile(CaminhoBanco()).copy(destino);");
    linha("QFile::copy over two lines", "QFile::copy(CaminhoBanco(),\n        destino);");
    linha("QFile::copy with a comment before its parenthesis", "QFile::copy /* o banco */ (CaminhoBanco(), destino);");
    linha("QFile::copy in a macro", "#define COPIA(de, para) QFile::copy(de, \\\n    para)\nCOPIA(CaminhoBanco(), d);");
    linha("QFile::rename, static", "QFile::rename(CaminhoBanco(), destino);");
    linha("QFile::rename, member", "arquivo.rename(destino);");
    linha("QFile::link, through a pointer", "arquivo->link(destino);");
    linha("QDir::rename", "QDir(pasta).rename(NomePrograma::Banco, destino);");
    linha("std::filesystem::copy", "std::filesystem::copy(origem, destino);");
    linha("std::filesystem::copy, a namespace alias", "fs::copy(origem, destino, fs::copy_options::overwrite_existing);");
    linha("std::rename", "std::rename(de.constData(), para.constData());");
    linha("std::filesystem::create_directory_symlink", "std::filesystem::create_directory_symlink(de, para);");
    linha("the textbook copy through stream iterators",
          "std::copy(std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>(),\n"
          "          std::ostreambuf_iterator<char>(saida));");
    linha("a stream's buffer into another", "std::ofstream(destino, std::ios::binary)\n    << std::ifstream(origem).rdbuf();");
    linha("QProcess running cp", "QProcess cp;\ncp.start(QStringLiteral(\"cp\"), {CaminhoBanco(), destino});");
    linha("QProcess, detached", "QProcess::startDetached(\"sqlite3\", {CaminhoBanco(), \".backup copia.mdb\"});");
    linha("VACUUM INTO as two adjacent literals", "banco.executa(QStringLiteral(\"VACUUM \" \"INTO ?\"), {destino});");
    linha("VACUUM INTO over two lines", "banco.executa(QStringLiteral(\"VACUUM \"\n                             \"INTO ?\"), {destino});");
    linha("VACUUM INTO put together with +", "banco.executa(QStringLiteral(\"VACUUM \") + QLatin1String(\"INTO ?\"), {destino});");
    linha("VACUUM INTO in a raw literal", "banco.executa(QStringLiteral(R\"sql(VACUUM\n  INTO ?)sql\"), {destino});");
    linha("VACUUM of a named schema INTO", "banco.executa(\"VACUUM main INTO ?\", {destino});");
    linha("vacuum into, lower case", "banco.executa(QStringLiteral(\"vacuum into ?\"), {destino});",
          QStringLiteral("src/exchange/ImportaTodos.cpp"));
    linha("Vacuum Into, mixed case and spaces", "banco.executa(QStringLiteral(\"Vacuum   Into ?\"), {destino});");
    linha("VACUUM INTO behind a line feed escape", "banco.executa(\"VACUUM\\nINTO ?\", {destino});");
    linha("one more of a listed call", "std::rename(de.constData(), para.constData());",
          QStringLiteral("src/core/ArquivoTexto.cpp"));
    linha("one more of a listed process", "QProcess::execute(QStringLiteral(\"cp\"), {de, para});",
          QStringLiteral("src/shell/frmPrincipal.cpp"));
}

void TstCopiaESubstituicao::cadaEscritaDeUmaFormaEhApanhada()
{
    QFETCH(QString, arquivo);
    QFETCH(QString, chamada);
    const Fontes fontes = LeFontes();
    QVERIFY(fontes.contains(arquivo));
    const QStringList diferencas = Diferencas(ComAcrescimo(fontes, arquivo, chamada));
    QVERIFY2(!diferencas.isEmpty(), qPrintable(chamada));
    for (const QString &d : diferencas)
        QVERIFY2(d.startsWith(arquivo + QStringLiteral(" | ")), qPrintable(d));
}

// What only names a form (a comment, a message, a copy of values) is not one.
void TstCopiaESubstituicao::oQueNaoCopiaPassa_data()
{
    QTest::addColumn<QString>("texto");
    QTest::newRow("a line comment") << QStringLiteral("// QFile::copy(CaminhoBanco(), destino);\nint a = 0;");
    QTest::newRow("a line comment carried on by a backslash")
        << QStringLiteral("// a cópia: \\\nQFile::copy(CaminhoBanco(), destino);\nint a = 0;");
    QTest::newRow("a block comment") << QStringLiteral("/* std::rename(de, para);\n VACUUM INTO */ int a = 0;");
    QTest::newRow("a message naming a call")
        << QStringLiteral("MsgBox(QStringLiteral(\"rename(x) e copy(y) falharam\"));");
    QTest::newRow("a quote in a character literal")
        << QStringLiteral("const QChar aspa = '\"'; const QString t = QStringLiteral(\"; copy(\");");
    QTest::newRow("a digit separator") << QStringLiteral("const int n = 1'000; const char c = 'x';");
    QTest::newRow("a copy of values") << QStringLiteral("std::copy(de.begin(), de.end(), para.begin());\n"
                                                        "std::ranges::copy(de, para.begin());");
    QTest::newRow("the words apart") << QStringLiteral("executa(\"VACUUM\"); MsgBox(\"INTO\");");
}

void TstCopiaESubstituicao::oQueNaoCopiaPassa()
{
    QFETCH(QString, texto);
    const QStringList diferencas = Diferencas(ComAcrescimo(LeFontes(), Manutencao, texto));
    QVERIFY2(diferencas.isEmpty(), qPrintable(diferencas.join(u'\n')));
}

// Every file the build compiles or includes is read: a source of any C++ kind, a configured
// template, a file of any name that a source includes; a file no source names, of another kind, is not.
void TstCopiaESubstituicao::todoArquivoQueOBuildLeEhLido()
{
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QStringList lidos{QStringLiteral("src/a/um.cpp"),     QStringLiteral("src/a/um.h"),
                            QStringLiteral("src/a/dois.cc"),    QStringLiteral("src/a/tres.cxx"),
                            QStringLiteral("src/a/quatro.hpp"), QStringLiteral("src/a/cinco.hh"),
                            QStringLiteral("src/b/Copia.inl"),  QStringLiteral("src/b/Modelo.ipp"),
                            QStringLiteral("src/b/Modelo.tpp"), QStringLiteral("src/b/Esquema.h.in"),
                            QStringLiteral("src/b/tabela.def")};
    const QStringList ignorados{QStringLiteral("src/a/frmUm.ui"), QStringLiteral("src/b/CMakeLists.txt"),
                                QStringLiteral("src/b/leia.md")};
    for (const QString &nome : lidos + ignorados) {
        QVERIFY(QDir(raiz.path()).mkpath(QFileInfo(nome).path()));
        QFile f(raiz.filePath(nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(nome == QLatin1String("src/a/um.cpp") ? "#include \"um.h\"\n#include \"../b/tabela.def\"\n" : "");
    }
    const Fontes fontes = LeFontes(raiz.path());
    QCOMPARE(QStringList(fontes.keys()), [&] {
        QStringList l = lidos;
        l.sort();
        return l;
    }());
    // A copy in an included file is found there.
    Fontes comInl = LeFontes();
    comInl.insert(QStringLiteral("src/shell/CopiaBanco.inl"), QStringLiteral("QFile::copy(CaminhoBanco(), d);\n"));
    QCOMPARE(Diferencas(comInl).size(), 1);
    QVERIFY(Nomeia(Diferencas(comInl), QStringLiteral("src/shell/CopiaBanco.inl | copy")));
}

QTEST_GUILESS_MAIN(TstCopiaESubstituicao)
#include "tst_copiaesubstituicao.moc"
