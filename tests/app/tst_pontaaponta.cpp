// The road an accountant takes, across the windows and files: months of declarations typed
// into the entry window for a taxpayer of a fresh data file, totalled, one declaration sent
// out and taken back, and every piece of data carried into an empty file and back intact.

#include "Banco.h"
#include "BancoArquivos.h"
#include "DadosTroca.h"
#include "ExportaTodos.h"
#include "FixtureBanco.h"
#include "ImpExpDec.h"
#include "ImportaTodos.h"
#include "JanelasDeTeste.h"
#include "NovaDeclaracao.h"
#include "RoteiroMsgBox.h"
#include "Totalizacao.h"
#include "frmDeclaracao.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Insc = QStringLiteral("12345678901234");
const QString Nome = QStringLiteral("Comércio d'Ávila Ltda");

// One line typed in a quadro: the operation as picked from the list and the five values.
struct LinhaDigitada {
    QString sufixo;   // quadro's control suffix
    QString operacao; // as the list shows it
    QString codigo;
    QStringList valores;
    ValoresLinha esperado;
};

// Two months, each with entries (A) and exits (B), within and outside the state.
const QList<QPair<QString, QList<LinhaDigitada>>> Meses{
    {QStringLiteral("200403"),
     {{QStringLiteral("A1"),
       QStringLiteral("1102 - Compra para comercialização"),
       QStringLiteral("1102"),
       {QStringLiteral("10.000,00"), QStringLiteral("10.000,00"), QStringLiteral("1.700,00"), QStringLiteral("0,00"),
        QStringLiteral("0,00")},
       {10000, 10000, 1700, 0, 0}},
      {QStringLiteral("A2"),
       QStringLiteral("2102"),
       QStringLiteral("2102"),
       {QStringLiteral("2.500,50"), QStringLiteral("2.000,00"), QStringLiteral("240,00"), QStringLiteral("500,50"),
        QStringLiteral("0,00")},
       {2500.5, 2000, 240, 500.5, 0}},
      {QStringLiteral("B1"),
       QStringLiteral("5102"),
       QStringLiteral("5102"),
       {QStringLiteral("18.345,67"), QStringLiteral("18.000,00"), QStringLiteral("3.060,00"), QStringLiteral("0,00"),
        QStringLiteral("345,67")},
       {18345.67, 18000, 3060, 0, 345.67}}}},
    {QStringLiteral("200404"),
     {{QStringLiteral("A1"),
       QStringLiteral("1102"),
       QStringLiteral("1102"),
       {QStringLiteral("7.000,00"), QStringLiteral("7.000,00"), QStringLiteral("1.190,00"), QStringLiteral("0,00"),
        QStringLiteral("0,00")},
       {7000, 7000, 1190, 0, 0}},
      {QStringLiteral("B1"),
       QStringLiteral("5102"),
       QStringLiteral("5102"),
       {QStringLiteral("9.999,99"), QStringLiteral("9.000,00"), QStringLiteral("1.530,00"), QStringLiteral("999,99"),
        QStringLiteral("0,00")},
       {9999.99, 9000, 1530, 999.99, 0}},
      {QStringLiteral("B2"),
       QStringLiteral("6102"),
       QStringLiteral("6102"),
       {QStringLiteral("1.000,00"), QStringLiteral("1.000,00"), QStringLiteral("120,00"), QStringLiteral("0,00"),
        QStringLiteral("0,00")},
       {1000, 1000, 120, 0, 0}}}},
};

const QStringList Caixas{QStringLiteral("txtVlrContabil"), QStringLiteral("txtBaseCalculo"),
                         QStringLiteral("txtCreditoIcms"), QStringLiteral("txtIsentas"), QStringLiteral("txtOutras")};

template <class T> T *Filho(QWidget *janela, const QString &nome)
{
    T *w = janela->findChild<T *>(nome);
    if (!w)
        qFatal("no control %s", qPrintable(nome));
    return w;
}

DadosTroca::Retrato RetratoAtual()
{
    EscopoBanco b;
    return DadosTroca::RetratoDoBanco(b);
}

// The header as its meaning: the window keeps a blank date as spaces and a zero inventory as
// "000", the exchange file brings them back empty and "0".
QStringList Cabecalhos(const QStringList &linhas)
{
    static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    QStringList r;
    for (const QString &linha : linhas) {
        QStringList campos = linha.split(u'|');
        for (QString &c : campos) {
            c = c.trimmed();
            if (digitos.match(c).hasMatch())
                c = QString::number(c.toLongLong());
        }
        r << campos.join(u'|');
    }
    return r;
}

QString MesAno(const QString &referencia) { return referencia.mid(4) + u'/' + referencia.left(4); }

} // namespace

class TstPontaAPonta : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { DescarregaJanelas(); }
    void declaracoesDoMesAoArquivo();
};

void TstPontaAPonta::declaracoesDoMesAoArquivo()
{
    AreaMdiDeTeste area;
    QTemporaryDir troca;
    DadosTroca::Retrato digitado;
    {
        PastaComBanco pasta;
        RoteiroMsgBox semOutrasCaixas;
        // The taxpayer is stored as the register would leave it: the activity fits the regime.
        Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                               "No_contribuinte, Co_regime_pagam, Co_ativ_economica, Flg_atveco_regpag, Flg_valid, "
                               "Flg_gera) VALUES ('11222333000181', '01', ?, ?, '001', '4711301', 1, 'N', 'N')"),
                {Insc, Nome});

        for (const auto &[referencia, linhas] : Meses) {
            CriaDeclaracao(Insc, referencia);
            auto &j = RegistroJanelas::Janela<frmDeclaracao>();
            QVERIFY(j.Abre(Insc, Nome, MesAno(referencia)));
            for (const LinhaDigitada &l : linhas) {
                Filho<CaixaCombinacao>(&j, QStringLiteral("cmbOperacao") + l.sufixo)->setEditText(l.operacao);
                for (int c = 0; c < Caixas.size(); ++c) {
                    auto *caixa = Filho<QLineEdit>(&j, Caixas.at(c) + l.sufixo);
                    caixa->setFocus();
                    caixa->selectAll();
                    QTest::keyClicks(caixa, l.valores.at(c));
                }
                Filho<QPushButton>(&j, QStringLiteral("cmdAdiciona") + l.sufixo)->click();
                QVERIFY2(semOutrasCaixas.completo(), qPrintable(semOutrasCaixas.falhas()));
            }
            DescarregaJanelas();
            QVERIFY(TotalizaDeclaracao(Insc, referencia));
            const auto gravadas = LinhasDe(Insc, referencia);
            for (const LinhaDigitada &l : linhas)
                QCOMPARE(gravadas.at(l.codigo), l.esperado);
        }
        digitado = RetratoAtual();
        QCOMPARE(digitado.declar.size(), 2);

        // One month out to its file, deleted, and taken back: the same rows as before.
        const QString referencia = Meses.first().first;
        const QString arquivo = troca.filePath(NomeArquivoDeclaracao(Insc, referencia));
        {
            RoteiroMsgBox caixas;
            caixas.espera(QStringLiteral("Arquivo exportado com sucesso : \n\n") + arquivo, QStringLiteral("Aviso"));
            ExportaDeclaracao(Insc, referencia, troca.path() + QLatin1Char('/'), true);
        }
        QVERIFY(QFile::exists(arquivo));
        Executa(QStringLiteral("DELETE FROM DeclCamp WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                {Insc, referencia});
        Executa(QStringLiteral("DELETE FROM Declar WHERE Co_Inscricao = ? AND Da_Declaracao = ?"), {Insc, referencia});
        QCOMPARE(RetratoAtual().declar.size(), 1);
        ImportaDeclaracao(arquivo, false);
        const DadosTroca::Retrato devolvido = RetratoAtual();
        QCOMPARE(Cabecalhos(devolvido.declar), Cabecalhos(digitado.declar));
        QCOMPARE(devolvido.linhas, digitado.linhas);
        QCOMPARE(devolvido.garantido, digitado.garantido);

        // Everything out, to be carried into an empty file.
        const ResultadoExportacaoTodos r = ExportaTodosDados();
        QVERIFY2(r.semFalhas(), qPrintable(r.falhas.join(u'\n')));
        QCOMPARE(r.facs, 1);
        QCOMPARE(r.declaracoes, 2);
        QFile::remove(arquivo);
        const QString pastaExport = CaminhoNoPrograma(NomePrograma::Export);
        for (const QString &nome : QDir(pastaExport).entryList(QDir::Files))
            QVERIFY(QFile::copy(pastaExport + u'/' + nome, troca.filePath(nome)));
    }
    PastaComBanco vazio;
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), 0);
    AcompanhamentoImportacao acompanha;
    acompanha.aviso = [](const QString &texto, const QString &) { QFAIL(qPrintable(texto)); };
    const ResultadoImportacaoTodos r = ImportaTodosDados(troca.path() + QLatin1Char('/'), {}, acompanha);
    QCOMPARE(int(r.fim), int(FimImportacaoTodos::Concluida));
    QCOMPARE(r.facs, 1);
    QCOMPARE(r.declaracoes, 2);
    const DadosTroca::Retrato importado = RetratoAtual();
    QCOMPARE(importado.contrib, digitado.contrib);
    QCOMPARE(Cabecalhos(importado.declar), Cabecalhos(digitado.declar));
    QCOMPARE(importado.linhas, digitado.linhas);
    QCOMPARE(importado.garantido, digitado.garantido);
}

QTEST_MAIN(TstPontaAPonta)
#include "tst_pontaaponta.moc"
