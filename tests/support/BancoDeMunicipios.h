#pragma once
// A data file holding MUNICIPIO alone, with one row: all a grid over a table needs.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// Creates it at the path; false when it could not be made.
inline bool CriaBancoDeMunicipios(const QString &arquivo)
{
    bool feito = false;
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cria"));
        bd.setDatabaseName(arquivo);
        QSqlQuery q(bd);
        feito = bd.open() &&
                q.exec(QStringLiteral("CREATE TABLE MUNICIPIO (co_municipio TEXT NOT NULL PRIMARY KEY, no_municipio "
                                      "TEXT NOT NULL DEFAULT '') STRICT")) &&
                q.exec(QStringLiteral("INSERT INTO MUNICIPIO VALUES ('0001', '')"));
        bd.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("cria"));
    return feito;
}
