// An older data file holds texts the program's files cannot carry (a letter outside
// Windows-1252, a non-breaking hyphen, an arrow, a check mark, a character beyond the basic
// plane) and a name stored decomposed; or declaration values the declaration file cannot hold
// and a line of no operation. The installation of a new version, from the start-up window's
// "Continuar a Instalação" on, carries every taxpayer and every declaration, tells the user once
// which taxpayer or month and which field changed, and reaches the main window, where the user
// opens the FAC or the month to correct it. A line or guide the file has no place for is told
// among what was left out, with where the old file keeps it.

#include "Arranque.h"
#include "DadosTroca.h"
#include "InstalaTroca.h"
#include "InstalacaoAntiga.h"
#include "frmPrincipal.h"

#include "FixtureEditor.h"
#include "JanelasDeTeste.h"

#include <QAction>
#include <QPointer>
#include <QtTest>

namespace {

const QString Aviso = QStringLiteral(
    "Os campos abaixo têm caracteres que o arquivo de exportação não comporta. Eles foram exportados com \"?\" no "
    "lugar de cada um desses caracteres (e com um espaço no lugar de uma quebra de linha):\n\n"
    "- campo \"Nome / Razão Social\" da aba \"Identificação\", em 2 FACs:\n"
    "  CPF/CNPJ 200.000.000-00, sequencial 01 - ŁUKASZ COMÉRCIO\n"
    "  CPF/CNPJ 200.000.000-00, sequencial 02 - AUTO‑PEÇAS\n\n"
    "- campo \"Nome de Fantasia\" da aba \"Identificação\":\n"
    "  CPF/CNPJ 200.000.000-00, sequencial 01 - ŁUKASZ COMÉRCIO\n\n"
    "- campo \"Complemento\" da aba \"Endereço\":\n"
    "  CPF/CNPJ 200.000.000-00, sequencial 01 - ŁUKASZ COMÉRCIO\n\n"
    "- campo \"Nome / Razão Social do Sócio\" da aba \"Sócios\":\n"
    "  CPF/CNPJ 200.000.000-02, sequencial 01 - JOSÉ CAFÉ: sócio 300.000.000-00\n\n"
    "Corrija esses campos no cadastro.");

} // namespace

class TstMigracaoTextoAntigo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstalaTroca(); }
    void daInstalacaoAoEditor();
    void declaracoesDaInstalacaoAoMes();
};

void TstMigracaoTextoAntigo::daInstalacaoAoEditor()
{
    PastaCadastro pasta;
    {
        EscopoBanco b;
        // Three FACs (two of one CPF), 66 months each.
        DadosTroca::Gera(b, 3, 1, 66);
        b.executa(QStringLiteral("UPDATE CONTRIB SET No_contribuinte = 'ŁUKASZ COMÉRCIO', No_fantasia = 'LOJA ✓', "
                                 "Ed_complemento = 'SALA 12 → FUNDOS' WHERE Nu_cpf_cgc_contrib = '20000000000' AND "
                                 "Nu_sequencial = '01'"));
        b.executa(QStringLiteral("UPDATE CONTRIB SET No_contribuinte = 'AUTO‑PEÇAS' WHERE Nu_sequencial = '02'"));
        b.executa(QStringLiteral("UPDATE CONTRIB SET No_contribuinte = ? WHERE Nu_cpf_cgc_contrib = '20000000002'"),
                  {QStringLiteral("JOSE\u0301 CAFE\u0301")});
        b.executa(QStringLiteral("UPDATE SOCIO SET No_socio = 'LOJA 😀' WHERE Cpf_cgc_contribuinte = '20000000002'"));
    }
    QPointer<frmAbertura> abertura = Instala(pasta, Aviso);
    QVERIFY(abertura);

    // Every taxpayer and every declaration is in the new data file, the texts as the files took them.
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB")), 3);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar")), 3 * 66);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar WHERE Co_Inscricao = ?"), {DadosTroca::Inscricao(0)}),
             66);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE No_contribuinte = '?UKASZ COMÉRCIO' AND "
                                  "No_fantasia = 'LOJA ?' AND Ed_complemento = 'SALA 12 ? FUNDOS'")),
             1);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE No_contribuinte IN ('AUTO?PEÇAS', 'JOSÉ CAFÉ')")),
             2);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM SOCIO WHERE No_socio = 'LOJA ?'")), 1);
    QVERIFY(!QFile::exists(CaminhoBancoNovo()));

    // The main window opens, and the editor on the FAC shows the name to correct.
    frmPrincipal *principal = AbrePrincipal(abertura);
    QVERIFY(principal);
    {
        RoteiroMsgBox semCaixas;
        principal->mnuCadastro->trigger();
        frmAtualizaContribuinte &editor = AlteraFac(QStringLiteral("20000000000"), QStringLiteral("01"));
        QCOMPARE(Controle<QLineEdit>(editor, QStringLiteral("txtRazaoSocial"))->text(),
                 QStringLiteral("?UKASZ COMÉRCIO"));
        QVERIFY2(semCaixas.completo(), qPrintable(semCaixas.falhas()));
    }
    DescarregaJanelas();
    delete principal;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Declaration values the declaration file cannot hold, in every column its writer checks, in
// every column of the guides, and a line of no operation (the older program left such rows):
// the installation completes with the one notice naming each month and field, and every month is
// in the new data file, each value as the reader took it back.
void TstMigracaoTextoAntigo::declaracoesDaInstalacaoAoMes()
{
    PastaCadastro pasta;
    const QString a = DadosTroca::Inscricao(0), b = DadosTroca::Inscricao(1);
    {
        EscopoBanco banco;
        // Two FACs, eight months each from 07/2002.
        DadosTroca::Gera(banco, 2, 1, 8);
        const auto muda = [&](const QString &sql, const QString &ref) { banco.executa(sql, {a, ref}); };
        const QString onde = QStringLiteral(" WHERE Co_Inscricao = ? AND Da_Declaracao = ?");
        muda(QStringLiteral("UPDATE Declar SET dt_inventario_final = '2002123Ł'") + onde, QStringLiteral("200207"));
        muda(QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1) "
                            "VALUES (?, ?, '51X', 100)"),
             QStringLiteral("200207"));
        muda(QStringLiteral("UPDATE Garantido SET Nu_Guia_Lancamento = '12AB'") + onde +
                 QStringLiteral(" AND Nu_Guia_Lancamento = '00000000000001'"),
             QStringLiteral("200207"));
        muda(QStringLiteral("UPDATE Declar SET dt_inventario_inicial = '2002123X', vl_tributado_final = '1.234,56'") +
                 onde,
             QStringLiteral("200208"));
        muda(QStringLiteral("UPDATE Declar SET vl_ntributado_final = 'abc', Co_Receita = '16580', "
                            "vl_tributado_inicial = '12,5', vl_ntributado_inicial = '-'") +
                 onde,
             QStringLiteral("200209"));
        muda(QStringLiteral("UPDATE Declar SET In_Retificadora = 'X'") + onde, QStringLiteral("200210"));
        muda(QStringLiteral("UPDATE Garantido SET Nu_Parcela = '1A'") + onde +
                 QStringLiteral(" AND Nu_Guia_Lancamento = '00000000000030'"),
             QStringLiteral("200210"));
        muda(QStringLiteral("UPDATE Garantido SET Co_Receita = 'R16'") + onde +
                 QStringLiteral(" AND Nu_Guia_Lancamento = '00000000000031'"),
             QStringLiteral("200210"));
        muda(QStringLiteral("UPDATE Garantido SET Co_TipoGiam = ''") + onde +
                 QStringLiteral(" AND Nu_Guia_Lancamento = '00000000000032'"),
             QStringLiteral("200210"));
        banco.executa(QStringLiteral("UPDATE Declar SET In_Retificadora = '' WHERE Co_Inscricao = ?"), {b});
    }
    // Each change once, with the months that hold it: the first of them and how many more.
    const QString aviso = QStringLiteral(
        "As declarações abaixo guardam valores que o arquivo de exportação não comporta. Eles foram exportados como "
        "cada item diz:\n\n"
        "- campo \"Inventário Final em\" da aba \"C - Apuração\": foi exportado em branco:\n"
        "  Inscrição Estadual 10000000000000, referência 07/2002: guardava \"2002123Ł\"\n\n"
        "- campo \"9318 A Tributar(conta gráfica)\" da aba \"C - Apuração\": foi exportado em branco:\n"
        "  Inscrição Estadual 10000000000000, referência 08/2002: guardava \"1.234,56\"\n\n"
        "- campo \"Inventário Inicial em\" da aba \"C - Apuração\": foi exportado em branco:\n"
        "  Inscrição Estadual 10000000000000, referência 08/2002: guardava \"2002123X\"\n\n"
        "- campo \"9326 Outras / Isentas\" da aba \"C - Apuração\": foi exportado em branco:\n"
        "  Inscrição Estadual 10000000000000, referência 09/2002: guardava \"abc\"\n\n"
        "- campo \"Receitas permitidas (segundo a Atividade Econômica principal)\" da aba \"C - Apuração\": foi "
        "exportado em branco:\n"
        "  Inscrição Estadual 10000000000000, referência 09/2002: guardava \"16580\"\n\n"
        "- campo \"9296 A Tributar(conta gráfica)\" da aba \"C - Apuração\": foi exportado em branco:\n"
        "  Inscrição Estadual 10000000000000, referência 09/2002: guardava \"12,5\"\n\n"
        "- campo \"9300 Outras / Isentas\" da aba \"C - Apuração\": foi exportado em branco:\n"
        "  Inscrição Estadual 10000000000000, referência 09/2002: guardava \"-\"\n\n"
        "- campo \"Declaração é Retificadora ?\": foi exportado como \"N\" (Não), em 9 declarações:\n"
        "  Inscrição Estadual 10000000000000, referência 10/2002: guardava \"X\"\n"
        "  Inscrição Estadual 10000000000001, referência 07/2002: guardava \"\"\n"
        "  Inscrição Estadual 10000000000001, referência 08/2002: guardava \"\"\n"
        "  Inscrição Estadual 10000000000001, referência 09/2002: guardava \"\"\n"
        "  Inscrição Estadual 10000000000001, referência 10/2002: guardava \"\"\n"
        "  e mais 4 declarações\n\n"
        "- coluna \"Receita\" das guias da aba \"E - Crédito Fiscal Antecipado\": foi exportado como 0000:\n"
        "  Inscrição Estadual 10000000000000, referência 10/2002: guia \"00000000000031\", parcela \"01\": guardava "
        "\"R16\"\n\n"
        "- coluna \"Tipo Giam\" das guias da aba \"E - Crédito Fiscal Antecipado\": foi exportado em branco:\n"
        "  Inscrição Estadual 10000000000000, referência 10/2002: guia \"00000000000032\", parcela \"01\": guardava "
        "\"\"\n\n"
        "Corrija esses valores na digitação das declarações.\n\n"
        // A line or guide the file has no place for is not in the new data file: the entry window
        // cannot show it, so it is told among what was left out, and where it stays.
        "Os dados abaixo não foram levados para a nova versão, como cada item diz:\n\n"
        "- operação \"51X\": não foi exportada:\n"
        "  Inscrição Estadual 10000000000000, referência 07/2002: valores 100,00; 0,00; 0,00; 0,00; 0,00\n\n"
        "- guia da aba \"E - Crédito Fiscal Antecipado\": não foi exportada, em 2 declarações:\n"
        "  Inscrição Estadual 10000000000000, referência 07/2002: guia \"12AB\", parcela \"01\" (Receita \"1658\", "
        "Tipo Giam \"S\", Vlr.Documento 12,34)\n"
        "  Inscrição Estadual 10000000000000, referência 10/2002: guia \"00000000000030\", parcela \"1A\" (Receita "
        "\"1658\", Tipo Giam \"N\", Vlr.Documento 0,00)\n\n"
        "Eles continuam no arquivo de dados da versão anterior, guardado em ");
    QPointer<frmAbertura> abertura =
        Instala(pasta, aviso + pasta.caminho(NomePrograma::CopiaAntiga(1)) + QLatin1Char('.'));
    QVERIFY(abertura);

    // Every month is in the new data file, each value as the file carried it.
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar")), 2 * 8);
    const auto conta = [&](const QString &sql, const QString &ref) {
        return Conta(sql + QStringLiteral(" WHERE Co_Inscricao = ? AND Da_Declaracao = ?"), {a, ref});
    };
    QCOMPARE(conta(QStringLiteral("SELECT count(*) FROM Declar"), QStringLiteral("200207")), 1);
    QCOMPARE(conta(QStringLiteral("SELECT dt_inventario_final = '' FROM Declar"), QStringLiteral("200207")), 1);
    QCOMPARE(conta(QStringLiteral("SELECT count(*) FROM Garantido"), QStringLiteral("200207")), 2);
    QCOMPARE(conta(QStringLiteral("SELECT dt_inventario_inicial || vl_tributado_final = '' FROM Declar"),
                   QStringLiteral("200208")),
             1);
    QCOMPARE(conta(QStringLiteral("SELECT vl_ntributado_final || Co_Receita || vl_tributado_inicial || "
                                  "vl_ntributado_inicial = '' FROM Declar"),
                   QStringLiteral("200209")),
             1);
    QCOMPARE(conta(QStringLiteral("SELECT In_Retificadora = 'N' FROM Declar"), QStringLiteral("200210")), 1);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Declar WHERE In_Retificadora = 'N' AND Co_Inscricao = ?"), {b}),
             8);
    QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM Garantido WHERE Co_Inscricao = ? AND Da_Declaracao = '200210' "
                                  "AND ((Nu_Guia_Lancamento = '00000000000031' AND Co_Receita = '0000') OR "
                                  "(Nu_Guia_Lancamento = '00000000000032' AND Co_TipoGiam = ' '))"),
                   {a}),
             2);
    QVERIFY(!QFile::exists(CaminhoBancoNovo()));

    // The main window opens on the new data file.
    frmPrincipal *principal = AbrePrincipal(abertura);
    QVERIFY(principal);
    DescarregaJanelas();
    delete principal;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TstMigracaoTextoAntigo)
#include "tst_migracaotextoantigo.moc"
