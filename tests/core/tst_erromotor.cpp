#include "Banco.h"

#include <QTest>

class TstErroMotor : public QObject {
    Q_OBJECT
private slots:
    void descricoes_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("usuario");
        QTest::newRow("text in a number column")
            << "cannot store TEXT value in REAL column INDICE.va_indice Unable to fetch row"
            << "O valor informado não é válido para o campo va_indice: informe um número.";
        QTest::newRow("number in a text column") << "cannot store REAL value in TEXT column UF.Sg_uf"
                                                 << "O valor informado não é válido para o campo Sg_uf.";
        QTest::newRow("duplicate key") << "UNIQUE constraint failed: INDICE.da_indice"
                                       << "Já existe um registro com esta chave (INDICE.da_indice).";
        QTest::newRow("primary key") << "PRIMARY KEY constraint failed: T.a, T.b"
                                     << "Já existe um registro com esta chave (T.a, T.b).";
        QTest::newRow("missing value") << "NOT NULL constraint failed: INDICE.da_indice"
                                       << "O campo da_indice deve ser preenchido.";
        QTest::newRow("anything else unchanged") << "no such table: PARAMETRO" << "no such table: PARAMETRO";
    }
    void descricoes()
    {
        QFETCH(QString, motor);
        QFETCH(QString, usuario);
        QCOMPARE(DescricaoErroMotor(motor), usuario);
    }
};

QTEST_GUILESS_MAIN(TstErroMotor)
#include "tst_erromotor.moc"
