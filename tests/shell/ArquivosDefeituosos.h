#pragma once
// Damaged and foreign files offered as data files: each made from a copy of the shipped data
// file (or from nothing), through the engine directly, never through the layer under test.

#include "BancoTeste.h"
#include "EsquemaBanco.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <stdexcept>

namespace defeituosos {

inline void executa(const QString &arquivo, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(arquivo).constData(), &db);
    char *msg = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &msg);
    const std::string erro = msg ? msg : "";
    sqlite3_free(msg);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("fixture statement failed: " + erro);
}

// A key of an index changed inside its page: the table is intact, the index lies.
inline void danificaIndice(const QString &arquivo)
{
    executa(arquivo, QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual) "
                                    "VALUES ('11144477735', '01', '12345678901231'), "
                                    "('11144477736', '01', '12345678901232');"));
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadWrite))
        throw std::runtime_error("fixture file not opened");
    QByteArray bytes = f.readAll();
    const int pagina = (uchar(bytes.at(16)) << 8) | uchar(bytes.at(17));
    // The index keeps the key beside the row's key; the table keeps it between other columns.
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(arquivo).constData(), &db);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'CONTRIB_inscricao'", -1, &st, nullptr);
    sqlite3_step(st);
    const int raiz = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    const qsizetype inicio = qsizetype(raiz - 1) * pagina;
    const qsizetype achado = bytes.indexOf("12345678901232", inicio);
    if (raiz <= 0 || achado < 0 || achado >= inicio + pagina)
        throw std::runtime_error("index key not found");
    bytes.replace(achado, 14, "12345678901230");
    f.seek(0);
    f.write(bytes);
}

// The program's tables and columns, without types, keys or STRICT.
inline void layoutFrouxo(const QString &arquivo)
{
    QString sql;
    for (const TabelaDoBanco &t : TabelasDoBanco())
        sql += QStringLiteral("CREATE TABLE %1 (%2);").arg(QLatin1String(t.nome), QLatin1String(t.colunas));
    sql += QStringLiteral("INSERT INTO PARAMETRO VALUES ('1', 'N', 47);");
    executa(arquivo, sql);
}

// Makes the file at `arquivo` one of the kinds below: "indice", "frouxo", "visao", "wal",
// "vazio", "texto"; each is refused with the reason given by Motivo().
inline void cria(const QString &arquivo, const QString &tipo)
{
    QFile::remove(arquivo);
    if (tipo == u"frouxo") {
        layoutFrouxo(arquivo);
        return;
    }
    if (tipo == u"vazio" || tipo == u"texto") {
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("fixture file not created");
        if (tipo == u"texto")
            f.write("Contribuinte;Inscricao\r\n11144477735;12345678901231\r\n");
        return;
    }
    if (!QFile::copy(CaminhoBancoModelo(), arquivo))
        throw std::runtime_error("model data file not copied");
    QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner);
    if (tipo == u"indice")
        danificaIndice(arquivo);
    else if (tipo == u"visao")
        // A query that never ends, under the name the program reads first.
        executa(arquivo, QStringLiteral("DROP TABLE PARAMETRO; CREATE VIEW PARAMETRO (tp_impressao, "
                                        "in_mostrardialogo, db_versao) AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
                                        "SELECT x + 1 FROM n) SELECT '1', 'N', 47 FROM n WHERE x < 0;"));
    else if (tipo == u"wal")
        executa(arquivo, QStringLiteral("PRAGMA journal_mode = WAL; UPDATE PARAMETRO SET db_versao = 47;"));
    else
        throw std::runtime_error("unknown kind of damaged file");
}

inline QString motivo(const QString &tipo)
{
    if (tipo == u"indice")
        return QStringLiteral("A estrutura do arquivo está danificada.");
    if (tipo == u"frouxo")
        return QStringLiteral("As tabelas do arquivo não são as do Pelmora.");
    if (tipo == u"visao")
        return QStringLiteral("O arquivo contém visões ou gatilhos, que um arquivo de dados do Pelmora não tem.");
    if (tipo == u"wal")
        return QStringLiteral("O arquivo está gravado em um modo (WAL) que o Pelmora não usa.");
    if (tipo == u"vazio")
        return QStringLiteral("O arquivo está vazio.");
    return QStringLiteral("O formato do arquivo não é reconhecido.");
}

inline const QStringList &tipos()
{
    static const QStringList t{QStringLiteral("indice"), QStringLiteral("frouxo"), QStringLiteral("visao"),
                               QStringLiteral("wal"),    QStringLiteral("vazio"),  QStringLiteral("texto")};
    return t;
}

} // namespace defeituosos
