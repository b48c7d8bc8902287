#pragma once
// The tools of the main window's Ferramentas menu that put another file in the data file's place,
// with the boxes each shows on its way, as the user answers them.

#include "FixtureBanco.h"
#include "PerguntasManutencao.h"
#include "RoteiroMsgBox.h"

#include "Manutencao.h"
#include "frmImpTodos.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QtTest>

inline const QString PerguntaImportar =
    QStringLiteral("Será feita a importação das FAC's e das DECLARAÇÕES, para o Pelmora.!\n"
                   "Esta operação vai apagar todos os dados lançados no pelmora.\nDeseja continuar ?");

inline QString PastaBackup() { return PastaPrograma() + QStringLiteral("/Backup/"); }

// A safety copy into the Backup folder.
inline void FazCopia()
{
    RoteiroMsgBox roteiro;
    roteiro.espera(PerguntaCopia, QStringLiteral("Fazer Cópia de Segurança"), vbOK)
        .espera(QStringLiteral("A pasta padrão é ") + PastaPrograma() +
                    QStringLiteral("/Backup .\nDeseja fazer a Cópia de Segurança para esta pasta ?"),
                QStringLiteral("Pasta destino"), vbYes)
        .espera(QStringLiteral("Cópia de contribuinte.mdb armazenada em \n\n") + PastaBackup() +
                    QStringLiteral("\n\ncom sucesso !"),
                QStringLiteral("Aviso"));
    FazerCopiaSeguranca();
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
}

// The boxes of a restore from the Backup folder up to its end.
inline void EsperaRestauracao(RoteiroMsgBox &roteiro)
{
    roteiro.espera(PerguntaRestaurar, QStringLiteral("Restaurar Cópia de Segurança"), vbYes)
        .espera(QStringLiteral("Agora você deve indicar onde encontra-se a Cópia de Segurança.\nA pasta padrão é ") +
                    PastaPrograma() + QStringLiteral("/Backup.\nA Cópia de Segurança encontra-se nesta pasta ?"),
                QStringLiteral("Pasta origem"), vbYes);
}

inline QString Restaurada()
{
    return QStringLiteral("Cópia de contribuinte.mdb restaurada a partir de\n\n") + PastaBackup() +
           QStringLiteral("\n\ncom sucesso !");
}

// The boxes of the import of all data from the Export folder, before it closes the windows.
inline void EsperaImportacao(RoteiroMsgBox &roteiro)
{
    roteiro.espera(PerguntaImportar, QStringLiteral("Fazer importação de Dados"), vbOK)
        .espera(QStringLiteral("A pasta de origem dos arquivos é ") + PastaPrograma() +
                    QStringLiteral("/Export .\nDeseja fazer a importação apartir desta pasta ?"),
                QStringLiteral("Pasta Origem"), vbYes);
}

// The outcome window of the import of all data: its first line, closed with Enter once it is up.
inline void LeDesfecho(QString &texto)
{
    QTimer::singleShot(50, [&texto] {
        auto *janela = qobject_cast<frmImpTodos *>(QApplication::activeModalWidget());
        if (!janela) {
            LeDesfecho(texto);
            return;
        }
        texto = janela->findChild<QLabel *>(QStringLiteral("Label1"))->text();
        QTest::keyClick(janela, Qt::Key_Return);
    });
}
