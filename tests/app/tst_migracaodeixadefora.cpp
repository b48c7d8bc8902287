// What an older data file holds never stops the installation of a new version: what the new data
// file cannot take (a month whose taxpayer is gone, a month whose reference makes no file name, a
// line of an operation no table has) is left out, named in the one notice as the user finds it
// (a document that is not one of 11 or 14 digits as stored, quoted) and kept in the old file; the
// installation completes and the next start reaches the main window. The notice names a fixed
// line's value where the entry window shows it, and stays short whatever the number of months
// that share a change.

#include "Arranque.h"
#include "DadosTroca.h"
#include "InstalaTroca.h"
#include "InstalacaoAntiga.h"
#include "ProximaAbertura.h"
#include "frmPrincipal.h"

#include "JanelasDeTeste.h"

#include <QPointer>
#include <QtTest>

#include <memory>

namespace {

using DadosTroca::Inscricao;
using DadosTroca::Referencia;

const QString DeFora = QStringLiteral("Os dados abaixo não foram levados para a nova versão, como cada item diz:\n\n");

QString GuardadoEm(const PastaCadastro &pasta)
{
    return QStringLiteral("\n\nEles continuam no arquivo de dados da versão anterior, guardado em ") +
           pasta.caminho(NomePrograma::CopiaAntiga(1)) + QLatin1Char('.');
}

// The main window opens on the new data file, and so does the next start, without a word.
void ChegaAPrincipal(frmAbertura *abertura)
{
    QPointer<frmPrincipal> principal = AbrePrincipal(abertura);
    QVERIFY(principal);
    DescarregaJanelas();
    delete principal;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const AberturaSeguinte seguinte = AbreDeNovo();
    QVERIFY2(seguinte.semTropeco(), qPrintable(seguinte.caixas.join(QLatin1Char('\n'))));
}

qint64 ContaNoAntigo(const PastaCadastro &pasta, const QString &sql)
{
    return Conta(sql, {}, pasta.caminho(NomePrograma::CopiaAntiga(1)));
}

} // namespace

class TstMigracaoDeixaDeFora : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstalaTroca(); }
    void oQueONovoArquivoNaoTomaFicaDeFora_data();
    void oQueONovoArquivoNaoTomaFicaDeFora();
    void linhasFixasComoAJanelaMostra();
    void seisMilMesesNumAvisoCurto();
    void tecladoNaPerguntaDaInstalacao_data();
    void tecladoNaPerguntaDaInstalacao();
};

void TstMigracaoDeixaDeFora::oQueONovoArquivoNaoTomaFicaDeFora_data()
{
    QTest::addColumn<QStringList>("antigo");  // what the older data file holds besides the fixture
    QTest::addColumn<QString>("aviso");       // the notice, but for where the old file stays
    QTest::addColumn<int>("declaracoes");     // months in the new data file
    QTest::addColumn<QString>("semAnterior"); // a count of 0 in the new data file, of 1 or more in the old one

    QTest::newRow("declaração cujo contribuinte sumiu")
        << QStringList{QStringLiteral("DELETE FROM SOCIO WHERE Cpf_cgc_contribuinte = '20000000002'"),
                       QStringLiteral("DELETE FROM CONTRIB WHERE Nu_cpf_cgc_contrib = '20000000002'")}
        << DeFora + QStringLiteral("- a declaração: não foi importada, pois nenhuma FAC tem a sua inscrição estadual, "
                                   "em 8 declarações:\n"
                                   "  Inscrição Estadual 10000000000002, referência 07/2002\n"
                                   "  Inscrição Estadual 10000000000002, referência 08/2002\n"
                                   "  Inscrição Estadual 10000000000002, referência 09/2002\n"
                                   "  Inscrição Estadual 10000000000002, referência 10/2002\n"
                                   "  Inscrição Estadual 10000000000002, referência 11/2002\n"
                                   "  e mais 3 declarações")
        << 16 << QStringLiteral("SELECT count(*) FROM Declar WHERE Co_Inscricao = '10000000000002'");

    // A second row of one document, but for a blank: one file name for two FACs. The later is left
    // out, and its month with it, for no FAC has its inscrição.
    QTest::newRow("FAC cujo nome de arquivo já é de outra")
        << QStringList{QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                                      "No_contribuinte) VALUES ('20000000002 ', '01', '10000000000009', 'OUTRA')"),
                       QStringLiteral("INSERT INTO Declar (Co_Inscricao, Da_Declaracao, In_Retificadora) VALUES "
                                      "('10000000000009', '200207', 'N')")}
        << DeFora + QStringLiteral("- a FAC: não foi exportada, pois o seu CPF/CNPJ e sequencial não formam um nome "
                                   "de arquivo, ou formam o de outra FAC:\n"
                                   "  CPF/CNPJ \"20000000002 \", sequencial 01 - OUTRA\n\n"
                                   "- a declaração: não foi importada, pois nenhuma FAC tem a sua inscrição estadual:\n"
                                   "  Inscrição Estadual 10000000000009, referência 07/2002")
        << 24 << QStringLiteral("SELECT count(*) FROM Declar WHERE Co_Inscricao = '10000000000009'");

    // Named as stored, for formatted it would read as some other document.
    QTest::newRow("FAC cujo CPF/CNPJ não tem algarismos")
        << QStringList{QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                                      "No_contribuinte) VALUES ('ABC', '01', '10000000000010', 'LETRAS')")}
        << DeFora + QStringLiteral("- a FAC: não foi exportada, pois o seu CPF/CNPJ e sequencial não formam um nome "
                                   "de arquivo, ou formam o de outra FAC:\n"
                                   "  CPF/CNPJ \"ABC\", sequencial 01 - LETRAS")
        << 24 << QStringLiteral("SELECT count(*) FROM CONTRIB WHERE Nu_cpf_cgc_contrib = 'ABC'");

    const QString onde = QStringLiteral("Co_Inscricao = '10000000000000' AND Da_Declaracao = '200210'");
    QTest::newRow("referência que não forma nome de arquivo")
        << QStringList{QStringLiteral("INSERT INTO Declar SELECT Co_Inscricao, '20041A', dt_inventario_final, "
                                      "vl_tributado_final, vl_ntributado_final, Co_Receita, In_Gerado, In_Reservado, "
                                      "dt_inventario_inicial, vl_tributado_inicial, vl_ntributado_inicial, "
                                      "In_Retificadora FROM Declar WHERE ") +
                           onde,
                       QStringLiteral("INSERT INTO DeclCamp SELECT Co_Inscricao, '20041A', Co_Operacao, Va_Camp1, "
                                      "Va_Camp2, Va_Camp3, Va_Camp4, Va_Camp5 FROM DeclCamp WHERE ") +
                           onde,
                       QStringLiteral("INSERT INTO Garantido SELECT Co_Inscricao, '20041A', Nu_Guia_Lancamento, "
                                      "Nu_Parcela, Co_Receita, Co_TipoGiam, Va_Principal FROM Garantido WHERE ") +
                           onde}
        << DeFora + QStringLiteral("- a declaração: não foi exportada, pois a sua inscrição estadual (14 algarismos) "
                                   "e referência (ano e mês) não formam um nome de arquivo:\n"
                                   "  Inscrição Estadual 10000000000000, referência \"20041A\"")
        << 24 << QStringLiteral("SELECT count(*) FROM Declar WHERE Da_Declaracao = '20041A'");

    QTest::newRow("operação que as novas tabelas não têm")
        << QStringList{QStringLiteral("INSERT INTO Operacao (Co_Operacao, De_Operacao, Tp_Operacao) "
                                      "VALUES ('5999', '5999 - Outra saída', '4')"),
                       QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1) "
                                      "VALUES ('10000000000000', '200210', '5999', 777.77)")}
        << DeFora + QStringLiteral("- operação \"5999\": não foi importada, pois esta versão não tem esta operação:\n"
                                   "  Inscrição Estadual 10000000000000, referência 10/2002: valores 777,77; 0,00; "
                                   "0,00; 0,00; 0,00")
        << 24 << QStringLiteral("SELECT count(*) FROM DeclCamp WHERE Co_Operacao = '5999'");

    // No table, old or new, has the operation: the file has no place for the line, and the entry
    // window never shows it; it stays in the old file with the rest of what was left out.
    QTest::newRow("operação que nem as tabelas antigas têm")
        << QStringList{QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1) "
                                      "VALUES ('10000000000000', '200210', '5107', 555.55)")}
        << DeFora + QStringLiteral("- operação \"5107\": não foi exportada:\n"
                                   "  Inscrição Estadual 10000000000000, referência 10/2002: valores 555,55; 0,00; "
                                   "0,00; 0,00; 0,00")
        << 24 << QStringLiteral("SELECT count(*) FROM DeclCamp WHERE Co_Operacao = '5107'");
}

// Each as the issue met it: before, the installation stopped, and stopped again at every start.
void TstMigracaoDeixaDeFora::oQueONovoArquivoNaoTomaFicaDeFora()
{
    QFETCH(QStringList, antigo);
    QFETCH(QString, aviso);
    QFETCH(int, declaracoes);
    QFETCH(QString, semAnterior);
    PastaCadastro pasta;
    {
        EscopoBanco b;
        // Three FACs (two of one CPF), eight months each from 07/2002.
        DadosTroca::Gera(b, 3, 1, 8);
        for (const QString &sql : antigo)
            b.executa(sql);
    }
    QPointer<frmAbertura> abertura = Instala(pasta, aviso + GuardadoEm(pasta));
    QVERIFY(abertura);
    QVERIFY(!QFile::exists(CaminhoBancoNovo()));

    // Every other taxpayer and month is in the new data file; what was left out stays in the old one.
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")),
             ContaNoAntigo(pasta, QStringLiteral("SELECT count(*) FROM CONTRIB WHERE Nu_cpf_cgc_contrib NOT IN "
                                                 "('20000000002 ', 'ABC')")));
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM SOCIO")), ContaNoAntigo(pasta, QStringLiteral("SELECT count(*) "
                                                                                                      "FROM SOCIO")));
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar")), declaracoes);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar WHERE Co_Inscricao IN (SELECT Nu_inscricao_estadual "
                                  "FROM CONTRIB) AND Da_Declaracao GLOB '[0-9][0-9][0-9][0-9][0-9][0-9]'")),
             declaracoes);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Garantido")), declaracoes * 3);
    QCOMPARE(Conta(semAnterior), 0);
    QVERIFY(ContaNoAntigo(pasta, semAnterior) > 0);
    // The month that lost a line keeps the others, as the month before it has them.
    const auto linhas = [](const char *referencia) {
        EscopoBanco b;
        return DadosTroca::Linhas(b, QStringLiteral("SELECT Co_Operacao FROM DeclCamp WHERE Co_Inscricao = "
                                                    "'10000000000000' AND Da_Declaracao = '%1' ORDER BY 1")
                                         .arg(QLatin1String(referencia)));
    };
    QCOMPARE(linhas("200210"), linhas("200209"));
    QVERIFY(linhas("200210").contains(QStringLiteral("2403")));

    ChegaAPrincipal(abertura);
}

// Every value of every fixed line the file carries, too large for it: the notice names each where
// the entry window shows it (the caption of its box on page C; the title of page D's column and
// the description its row shows), one the window does not show by the line's description, and
// never by the line's code, which the window never shows.
void TstMigracaoDeixaDeFora::linhasFixasComoAJanelaMostra()
{
    PastaCadastro pasta;
    QStringList esperados;
    {
        EscopoBanco b;
        DadosTroca::Gera(b, 1, 1, 1);
        b.executa(QStringLiteral("INSERT OR IGNORE INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao) SELECT ?, "
                                 "?, Co_Operacao FROM Operacao WHERE Co_Operacao LIKE 'T%'"),
                  {Inscricao(0), Referencia(0)});
        b.executa(QStringLiteral("UPDATE DeclCamp SET Va_Camp1 = 1e16, Va_Camp2 = 1e16, Va_Camp3 = 1e16, Va_Camp4 = "
                                 "1e16, Va_Camp5 = 1e16 WHERE Co_Operacao LIKE 'T%'"));
        // Page C: the captions beside its boxes, in the order the lines go to the file.
        for (const char *rotulo :
             {"8893 Créditos do Período", "8907 Outros Créditos", "8915 Estorno de Débitos",
              "8923 Saldo Credor Anterior", "8931 Total Créditos Período", "8940 Débitos do Perído",
              "8958 Outros Débitos", "8966 Estorno de Créditos", "8974 Total Déditos Período", "8982 Saldo Credor",
              "8991 Saldo Devedor", "9008 Deduções", "9016 Incentivo Fiscal", "9024 Saldo a recolher",
              "8924 Crédito Fiscal Antecipado"})
            esperados << QStringLiteral("campo \"") + QString::fromUtf8(rotulo) +
                             QStringLiteral("\" da aba \"C - Apuração\"");
        // Page D: the three value columns of every row its grid shows.
        for (Registros r = b.consulta(QStringLiteral("SELECT De_Operacao FROM Operacao WHERE Tp_Operacao = '7' AND "
                                                     "Co_Operacao <> 'T006'"));
             !r.eof(); r.proximo())
            for (const char *titulo : {"Valor Total", "Incentivo Fiscal", "Débito ICMS"})
                esperados << QStringLiteral("coluna \"") + QString::fromUtf8(titulo) +
                                 QStringLiteral("\" da linha \"") + r.texto(0) +
                                 QStringLiteral("\" da aba \"D - Informações Complementares\"");
        // What the window does not show: quadro D's total, the totals and complements, and the
        // antecipated credit past its one box.
        for (Registros r =
                 b.consulta(QStringLiteral("SELECT Co_Operacao, De_Operacao FROM Operacao WHERE "
                                           "Co_Operacao = 'T006' OR (Tp_Operacao = '9' AND Co_Operacao NOT IN "
                                           "('T029', 'T030', 'T031'))"));
             !r.eof(); r.proximo()) {
            const int primeiro = r.texto(0) == QLatin1String("T032") ? 2 : 1;
            const int ultimo = r.texto(0) == QLatin1String("T006") ? 3 : 5;
            for (int valor = primeiro; valor <= ultimo; ++valor)
                esperados << QStringLiteral("valor %1 da linha \"").arg(valor) + r.texto(1) +
                                 QStringLiteral("\", que a janela de digitação não mostra");
        }
    }
    const Instalacao instalacao = InstalaVendo(pasta);
    QVERIFY(instalacao.abertura);
    QCOMPARE(instalacao.caixas.size(), 2);
    const QString aviso = instalacao.caixas.front().texto;
    QStringList nomeados;
    for (const QString &linha : aviso.split(QLatin1Char('\n')))
        if (linha.startsWith(QStringLiteral("- ")))
            nomeados << linha.mid(2).section(QStringLiteral(": foi exportado como 0,00:"), 0, 0);
    esperados.sort();
    nomeados.sort();
    QCOMPARE(nomeados, esperados);
    QVERIFY2(!aviso.contains(QStringLiteral("\"T0")), qPrintable(aviso));
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar")), 1);
    ChegaAPrincipal(instalacao.abertura);
}

// 6,000 months, each holding an inventory date that is not a date and an empty rectifying mark:
// every month is carried, and the notice says each change once, with how many months and the
// first of them.
void TstMigracaoDeixaDeFora::seisMilMesesNumAvisoCurto()
{
    constexpr int Contribuintes = 50, Meses = 120;
    PastaCadastro pasta;
    {
        EscopoBanco b;
        DadosTroca::Gera(b, Contribuintes, 0, Meses);
        b.executa(
            QStringLiteral("UPDATE Declar SET In_Retificadora = '', dt_inventario_final = Da_Declaracao || '3X'"));
    }
    const Instalacao instalacao = InstalaVendo(pasta);
    QVERIFY(instalacao.abertura);
    QCOMPARE(instalacao.caixas.size(), 2);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar")), Contribuintes * Meses);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar WHERE In_Retificadora = 'N' AND dt_inventario_final = "
                                  "''")),
             Contribuintes * Meses);

    const QString aviso = instalacao.caixas.front().texto;
    QVERIFY2(aviso.size() < 2000 && aviso.count(QLatin1Char('\n')) < 25, qPrintable(aviso));
    for (const char *troca : {"- campo \"Inventário Final em\" da aba \"C - Apuração\": foi exportado em branco, em "
                              "6.000 declarações:\n"
                              "  Inscrição Estadual 10000000000000, referência 07/2002: guardava \"2002073X\"\n"
                              "  Inscrição Estadual 10000000000000, referência 08/2002: guardava \"2002083X\"\n",
                              "  e mais 5.995 declarações\n",
                              "- campo \"Declaração é Retificadora ?\": foi exportado como \"N\" (Não), em 6.000 "
                              "declarações:\n"
                              "  Inscrição Estadual 10000000000000, referência 07/2002: guardava \"\"\n"})
        QVERIFY2(aviso.contains(QString::fromUtf8(troca)), qPrintable(aviso));
    ChegaAPrincipal(instalacao.abertura);
}

void TstMigracaoDeixaDeFora::tecladoNaPerguntaDaInstalacao_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("modificadores");
    QTest::addColumn<bool>("continua"); // the installation runs; otherwise the program ends
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("Enter do teclado numérico") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
}

// The question as the user meets it: the window shown, a key on whatever holds the focus. Enter
// continues, as the notice says and as the window's default button; Esc cancels and changes
// nothing. The focus is on "Continuar a Instalação", with its frame drawn, before any key.
void TstMigracaoDeixaDeFora::tecladoNaPerguntaDaInstalacao()
{
    QFETCH(int, tecla);
    QFETCH(int, modificadores);
    QFETCH(bool, continua);
    PastaCadastro pasta;
    {
        EscopoBanco b;
        DadosTroca::Gera(b, 3, 1, 2);
        // An older file with a left-out: a month whose taxpayer is gone.
        b.executa(QStringLiteral("DELETE FROM SOCIO WHERE Cpf_cgc_contribuinte = '20000000002'"));
        b.executa(QStringLiteral("DELETE FROM CONTRIB WHERE Nu_cpf_cgc_contrib = '20000000002'"));
    }
    QPointer<frmAbertura> janela;
    QPointer<QWidget> focado;
    bool molduraDoFoco = false;
    const Instalacao instalacao = InstalaVendo(pasta, [&](frmAbertura &abertura) {
        janela = &abertura;
        abertura.show();
        QVERIFY(QTest::qWaitForWindowActive(&abertura));
        focado = QApplication::focusWidget();
        if (focado == abertura.cmdContinua) {
            // The button looks otherwise with the focus than without it.
            const QImage comFoco = abertura.cmdContinua->grab().toImage();
            abertura.cmdCancelar->setFocus(Qt::OtherFocusReason);
            molduraDoFoco = comFoco != abertura.cmdContinua->grab().toImage();
            abertura.cmdContinua->setFocus(Qt::OtherFocusReason);
        }
        QTest::keyClick(focado ? focado : &abertura, Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
    });
    // A window that ended the program goes with the test.
    const std::unique_ptr<frmAbertura> encerrada(instalacao.abertura ? nullptr : janela.data());
    if (QTest::currentTestFailed())
        return;

    if (continua) {
        QVERIFY2(instalacao.abertura,
                 qPrintable(instalacao.caixas.isEmpty() ? QString() : instalacao.caixas.back().texto));
        QCOMPARE(instalacao.caixas.back().texto, QStringLiteral("Instalação concluída, Tenha um bom Trabalho "));
        QVERIFY(!QFile::exists(CaminhoBancoNovo()));
        QVERIFY(QFile::exists(pasta.caminho(NomePrograma::CopiaAntiga(1))));
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar")), 4);
    } else {
        QVERIFY(instalacao.encerrou);
        QVERIFY(instalacao.caixas.isEmpty());
        QVERIFY(QFile::exists(CaminhoBancoNovo()));
        QVERIFY(!QFile::exists(pasta.caminho(NomePrograma::CopiaAntiga(1))));
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar")), 6);
    }
    QVERIFY2(focado && focado->objectName() == QLatin1String("cmdContinua"),
             qPrintable(focado ? focado->objectName() : QStringLiteral("(nenhum)")));
    QVERIFY(molduraDoFoco);
    if (instalacao.abertura)
        ChegaAPrincipal(instalacao.abertura);
}

QTEST_MAIN(TstMigracaoDeixaDeFora)
#include "tst_migracaodeixadefora.moc"
