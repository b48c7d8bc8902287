/*
 * Checks that DescricaoErroMotor turns raw SQLite error texts into Portuguese messages for the
 * user. There is one row per recognised message and one for unrecognised text, which must come
 * back unchanged.
 */
#include "Banco.h"

#include <QTest>

class TstErroMotor : public QObject {
    Q_OBJECT
private slots:
    // clang-format off
    void descricoes_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("usuario");
        // For a type mismatch only the column name after the table prefix reaches the message, and
        // any text after it is dropped. A numeric column adds the hint to type a number; a text
        // column does not.
        QTest::newRow("text in a number column")
            << "cannot store TEXT value in REAL column INDICE.va_indice Unable to fetch row"
            << "O valor informado não é válido para o campo va_indice: informe um número.";
        QTest::newRow("number in a text column") << "cannot store REAL value in TEXT column UF.Sg_uf"
                                                 << "O valor informado não é válido para o campo Sg_uf.";
        // Key conflicts keep the whole table.column list as the engine gave it, while NOT NULL
        // names only the column.
        QTest::newRow("duplicate key") << "UNIQUE constraint failed: INDICE.da_indice"
                                       << "Já existe um registro com esta chave (INDICE.da_indice).";
        QTest::newRow("primary key") << "PRIMARY KEY constraint failed: T.a, T.b"
                                     << "Já existe um registro com esta chave (T.a, T.b).";
        QTest::newRow("missing value") << "NOT NULL constraint failed: INDICE.da_indice"
                                       << "O campo da_indice deve ser preenchido.";
        QTest::newRow("missing table") << "no such table: PARAMETRO"
                                       << "A tabela PARAMETRO não existe no banco de dados.";
        QTest::newRow("missing column") << "no such column: db_versao"
                                        << "O campo db_versao não existe no banco de dados.";
        // File-level failures carry no name and map to fixed sentences.
        QTest::newRow("damaged file") << "database disk image is malformed"
                                      << "O arquivo do banco de dados está danificado.";
        QTest::newRow("not a database") << "file is not a database" << "O arquivo não é um banco de dados.";
        QTest::newRow("cannot open") << "unable to open database file"
                                     << "Não foi possível abrir o arquivo do banco de dados.";
        QTest::newRow("any other text unchanged") << "falha simulada" << "falha simulada";
    }
    // clang-format on
    void descricoes()
    {
        QFETCH(QString, motor);
        QFETCH(QString, usuario);
        QCOMPARE(DescricaoErroMotor(motor), usuario);
    }
};

QTEST_GUILESS_MAIN(TstErroMotor)
#include "tst_erromotor.moc"
