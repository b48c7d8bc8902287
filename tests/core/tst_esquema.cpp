/*
 * Checks the shipped database against what the program relies on: column order and STRICT typing,
 * no unexpected tables, views or triggers, the defaults of new rows, and the fixed declaration
 * lines. It also covers the consistency of the totalling rules and of the CFOP conversion, and
 * codes the program names. initTestCase builds one database in a temporary folder. One case writes
 * to it inside a transaction it never confirms, and another alters a second file. The last case
 * runs the totalling rules through a local Totaliza on a sample month.
 */
#include "Banco.h"
#include "BancoTeste.h"
#include "EsquemaBanco.h"
#include "EsquemaCfop.h"
#include "Globais.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <array>

namespace {

using Valores = std::array<double, 5>;
using Linhas = QHash<QString, Valores>;

// The totalling as the declaration entry applies the shipped rules: one pass over the rule
// rows, the accumulator starting at zero for each computed field, negative totals stored as 0.
void Totaliza(const EscopoBanco &banco, Linhas &atual, const Linhas &anterior, const QString &regime)
{
    // Each row pairs one computed field with one of its components. Columns: 0 the target field, 1
    // and 2 its line and 1-based position, 3 the component, 4 and 5 the component's line and
    // position, 6 the operator, 7 the factor, 8 the previous-month flag. Ordering by priority lets
    // a total computed earlier feed a later one in the same pass. Ordering next by target puts
    // each target's rows side by side for the group break below.
    Registros r = banco.consulta(
        QStringLiteral("SELECT Totaliza.Co_Campo, Campo.Co_Operacao AS Op1, Campo.Nu_Posicao, TotComp.Co_Campo_Comp, "
                       "Campo_1.Co_Operacao AS Op2, Campo_1.Nu_Posicao, TotComp.Tp_Operacao, TotComp.Pe_Comparacao, "
                       "TotComp.Fg_MesAnt FROM Totaliza JOIN Campo ON Campo.Co_Campo = Totaliza.Co_Campo "
                       "JOIN TotComp ON TotComp.Co_Campo = Totaliza.Co_Campo JOIN Campo AS Campo_1 "
                       "ON Campo_1.Co_Campo = TotComp.Co_Campo_Comp "
                       "ORDER BY Totaliza.Nu_Prioridade, Totaliza.Co_Campo, TotComp.Co_Campo_Comp"));
    // In these three regimes, a previous-month component of a target on line T029 counts as zero.
    // That is why the regime 008 row expects 8923 to be 0.
    const bool regimeSemSaldo = regime == u"008" || regime == u"009" || regime == u"010";
    double acumulado = 0;
    for (; !r.eof();) {
        const QString alvo = r.texto(0), linha = r.texto(1);
        const int coluna = int(r.inteiro(2)) - 1;
        double operando = 0;
        // A current-month component is read from its own line and position; a missing line reads
        // as zeros.
        if (r.texto(8) == u"N") {
            operando = atual.value(r.texto(4), Valores{})[size_t(r.inteiro(5) - 1)];
        } else if (linha == u"T029" && regimeSemSaldo) {
            operando = 0;
        } else if (!anterior.isEmpty()) {
            operando = anterior.value(r.texto(4), Valores{})[size_t(r.inteiro(5) - 1)];
        } else {
            operando = atual.value(linha, Valores{})[size_t(coluna)];
        }
        // Pe_Comparacao scales the operand; only + and - change the accumulator, and any other
        // operator leaves it as it was.
        operando *= r.numero(7);
        if (r.texto(6) == u"+")
            acumulado += operando;
        else if (r.texto(6) == u"-")
            acumulado -= operando;
        r.proximo();
        // The group ends when the next row names another target or the rows run out. The total is
        // then written, floored at zero, only into a line the map already holds, and the
        // accumulator restarts.
        if (r.eof() || r.texto(0) != alvo) {
            if (atual.contains(linha))
                atual[linha][size_t(coluna)] = qMax(acumulado, 0.0);
            acumulado = 0;
        }
    }
}

// Collects the first column of every row as text, in row order, for callers to compare or join.
QStringList colunaDe(const Registros &origem)
{
    QStringList lista;
    for (Registros r = origem; !r.eof(); r.proximo())
        lista << r.texto(0);
    return lista;
}


} // namespace

class TstEsquema : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void colunasNaOrdem_data();
    void colunasNaOrdem();
    void nenhumaTabelaAlemDasConhecidas();
    void padroesDeLinhaNova();
    void linhasFixas();
    void regrasConsistentes();
    void conversaoCfop();
    void codigosCitados();
    void totalizacaoDoExemplo_data();
    void totalizacaoDoExemplo();

private:
    // Holds the test database for the whole run; the folder and its files go when the object is
    // destroyed.
    QTemporaryDir m_pasta;
};

void TstEsquema::initTestCase()
{
    // The program is pointed at the temporary folder before CriaBancoDeTeste builds the database
    // there.
    QVERIFY(m_pasta.isValid());
    DefinePastaPrograma(m_pasta.path());
    CriaBancoDeTeste(m_pasta.path());
}

void TstEsquema::colunasNaOrdem_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("colunas");
    // One row per table the program declares, with its expected comma-joined column list.
    for (const TabelaDoBanco &t : TabelasDoBanco())
        QTest::newRow(t.nome) << QString::fromLatin1(t.nome) << QString::fromLatin1(t.colunas);
}

void TstEsquema::colunasNaOrdem()
{
    QFETCH(QString, tabela);
    QFETCH(QString, colunas);
    EscopoBanco banco;
    // Read back as a positional "SELECT *" sees them.
    Registros r = banco.consulta(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(tabela));
    QStringList lidas;
    for (int i = 0; i < r.colunas(); ++i)
        lidas << r.nomeColuna(i);
    QCOMPARE(lidas.join(QLatin1Char(',')), colunas);
    // Every table refuses a value of the wrong kind instead of storing it.
    QVERIFY(banco.consulta(QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = ?"), {tabela})
                .texto(0)
                .endsWith(QLatin1String("STRICT")));
}

void TstEsquema::nenhumaTabelaAlemDasConhecidas()
{
    // The sizes the positional readers and writers rely on.
    QCOMPARE(ColunasDaTabela(QStringLiteral("contrib")).size(), 81);
    QCOMPARE(ColunasDaTabela(QStringLiteral("SOCIO")).size(), 22);
    QCOMPARE(ColunasDaTabela(QStringLiteral("Declar")).size(), 12);
    QCOMPARE(ColunasDaTabela(QStringLiteral("DeclCamp")).size(), 8);
    QCOMPARE(ColunasDaTabela(QStringLiteral("Campo")).size(), 7);
    QCOMPARE(ColunasDaTabela(QStringLiteral("CodBarra")).size(), 2);
    // A table the program does not know has no column list.
    QVERIFY(ColunasDaTabela(QStringLiteral("Naoha")).isEmpty());
    {
        EscopoBanco banco;
        // An empty list means the shipped file matches the declared layout exactly.
        QCOMPARE(DiferencasDeEsquema(banco), QStringList());
    }

    // A file of another layout is told apart: a missing column, a further view and trigger.
    const QString outro = CriaBancoDeTeste(m_pasta.path(), QStringLiteral("outro.mdb"));
    EscopoBanco banco(outro);
    banco.executa(QStringLiteral("ALTER TABLE PARAMETRO DROP COLUMN db_versao"));
    banco.executa(QStringLiteral("CREATE VIEW Todos AS SELECT * FROM CONTRIB"));
    banco.executa(QStringLiteral("CREATE TRIGGER Apaga AFTER INSERT ON UF BEGIN DELETE FROM CONTRIB; END"));
    // After db_versao is dropped, PARAMETRO is reported with the columns it still has; the unknown
    // trigger and view are each reported by kind and name.
    QCOMPARE(DiferencasDeEsquema(banco),
             QStringList({QStringLiteral("tabela PARAMETRO com as colunas tp_impressao,in_mostrardialogo"),
                          QStringLiteral("trigger Apaga desconhecida"), QStringLiteral("view Todos desconhecida")}));
}

void TstEsquema::padroesDeLinhaNova()
{
    EscopoBanco banco;
    TransacaoBanco t(banco); // left unconfirmed: the shipped file stays empty for the other cases
    // Only the key columns are given, so the rest show their declared defaults: N flags, an
    // integer 0 and a null name.
    banco.executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial) VALUES (?, ?)"),
                  {"11144477735", "01"});
    Registros c = banco.consulta(QStringLiteral("SELECT * FROM CONTRIB"));
    QCOMPARE(c.texto(QStringLiteral("Flg_valid")), QStringLiteral("N"));
    QCOMPARE(c.texto(QStringLiteral("Flg_gera")), QStringLiteral("N"));
    QCOMPARE(c.valor(QStringLiteral("Flg_natjur_regpag")), QVariant(qint64(0)));
    QCOMPARE(c.valor(QStringLiteral("No_fantasia")), QVariant(QString()));

    // A new declaration: one line per fixed code, by the insert-select the entry uses.
    QCOMPARE(banco.executa(QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao) "
                                          "SELECT ?, ?, Co_Operacao FROM Operacao WHERE Co_Operacao > '8999'"),
                           {"00000000000019", "200403"}),
             qint64(41));
    // The 41 lines just added are the eight codes 9991 to 9998 plus the 33 of T001 to T035 less
    // T020 and T033, the set linhasFixas lists. All of them start with the five values at 0.
    QCOMPARE(banco
                 .consulta(QStringLiteral("SELECT count(*) FROM DeclCamp WHERE Va_Camp1 = 0 AND Va_Camp2 = 0 "
                                          "AND Va_Camp3 = 0 AND Va_Camp4 = 0 AND Va_Camp5 = 0"))
                 .inteiro(0),
             41);
    banco.executa(QStringLiteral("INSERT INTO Declar (Co_Inscricao, Da_Declaracao) VALUES (?, ?)"),
                  {"00000000000019", "200403"});
    // A new declaration starts with In_Gerado at 0.
    QCOMPARE(banco.consulta(QStringLiteral("SELECT In_Gerado FROM Declar")).inteiro(0), 0);

    // PARAMETRO ships with exactly one row, carrying the schema version the program expects; the
    // listed user tables ship empty.
    Registros p = banco.consulta(QStringLiteral("SELECT * FROM PARAMETRO"));
    QCOMPARE(p.quantidade(), 1);
    QCOMPARE(p.inteiro(QStringLiteral("db_versao")), qint64(VersaoBancoEsperada));
    QCOMPARE(p.texto(QStringLiteral("tp_impressao")), QStringLiteral("2"));
    QCOMPARE(p.texto(QStringLiteral("in_mostrardialogo")), QStringLiteral("S"));
    for (const char *vazia : {"SOCIO", "Garantido", "INDICE", "CodBarra"})
        QCOMPARE(banco.consulta(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(vazia))).inteiro(0), 0);
}

void TstEsquema::linhasFixas()
{
    EscopoBanco banco;
    // Codes above '8999' compare as text, so the T lines sort above every digit code and fall in
    // the fixed set together with 9991 to 9998.
    QStringList fixas = colunaDe(banco.consulta(
        QStringLiteral("SELECT Co_Operacao || ':' || Tp_Operacao FROM Operacao WHERE Co_Operacao > '8999' "
                       "ORDER BY Co_Operacao")));
    QStringList esperadas;
    for (int n = 9991; n <= 9998; ++n)
        esperadas << QStringLiteral("%1:%2").arg(n).arg(n <= 9994 ? 4 : 5);
    for (int n = 1; n <= 35; ++n) {
        if (n == 20 || n == 33)
            continue;
        // The T lines of quadro D are type 7 and the rest type 9; T020 and T033 are absent.
        const bool quadroD = n <= 6 || (n >= 15 && n <= 19) || n == 34 || n == 35;
        esperadas << QStringLiteral("T%1:%2").arg(n, 3, 10, QLatin1Char('0')).arg(quadroD ? 7 : 9);
    }
    QCOMPARE(fixas, esperadas);
    // The quadro totals carry the descriptions the operations listing prints.
    QCOMPARE(banco.consulta(QStringLiteral("SELECT De_Operacao FROM Operacao WHERE Co_Operacao = 'T025'")).texto(0),
             QStringLiteral("Total de Saídas para Outro Estado"));
    // Every CFOP line sorts below the boundary and its description begins with its code.
    QCOMPARE(banco
                 .consulta(QStringLiteral("SELECT count(*) FROM Operacao WHERE Co_Operacao < '8999' AND "
                                          "(Tp_Operacao NOT IN ('1','2','3','4','5','6') OR "
                                          "substr(De_Operacao, 1, length(Co_Operacao)) <> Co_Operacao)"))
                 .inteiro(0),
             0);
}

void TstEsquema::regrasConsistentes()
{
    EscopoBanco banco;
    // Joins the first column of every row with spaces; an empty string means the query found no
    // offending row.
    auto nenhum = [&](const char *sql) {
        return colunaDe(banco.consulta(QString::fromLatin1(sql))).join(QLatin1Char(' '));
    };
    // No target, component or totalled field may name a code absent from Campo.
    QCOMPARE(nenhum("SELECT Co_Campo FROM TotComp WHERE Co_Campo NOT IN (SELECT Co_Campo FROM Campo) "
                    "UNION SELECT Co_Campo_Comp FROM TotComp WHERE Co_Campo_Comp NOT IN (SELECT Co_Campo FROM Campo) "
                    "UNION SELECT Co_Campo FROM Totaliza WHERE Co_Campo NOT IN (SELECT Co_Campo FROM Campo)"),
             QString());
    // Totalled fields sit only on the fixed lines above '8999'.
    QCOMPARE(nenhum("SELECT c.Co_Campo FROM Totaliza t JOIN Campo c ON c.Co_Campo = t.Co_Campo "
                    "WHERE c.Co_Operacao <= '8999'"),
             QString());
    // Positions 1 to 5 keep Totaliza's zero-based index into its five-value array in range.
    QCOMPARE(nenhum("SELECT Co_Campo FROM Campo WHERE Nu_Posicao NOT BETWEEN 1 AND 5 "
                    "OR Co_Operacao NOT IN (SELECT Co_Operacao FROM Operacao)"),
             QString());
    // The factor must be stored as real, and the month flag must be N or S.
    QCOMPARE(nenhum("SELECT Co_Campo FROM TotComp WHERE Tp_Operacao NOT IN ('+','-','*','/') "
                    "OR typeof(Pe_Comparacao) <> 'real' OR Fg_MesAnt NOT IN ('N','S')"),
             QString());
    QCOMPARE(nenhum("SELECT Co_Operacao FROM Operacao WHERE Tp_Operacao = '7' ORDER BY 1"),
             QStringLiteral("T001 T002 T003 T004 T005 T006 T015 T016 T017 T018 T019 T034 T035"));
    // The fields the forms name keep their numbers and places.
    QCOMPARE(nenhum("SELECT Co_Campo || '=' || Co_Operacao || '/' || Nu_Posicao FROM Campo "
                    "WHERE Co_Campo IN ('4663','8869','8924','9024','9083','9996') ORDER BY 1"),
             QStringLiteral("4663=T027/3 8869=T028/3 8924=T032/1 9024=T031/4 9083=T002/3 9996=T035/1"));
    // A receita column always lies within the line: n + 1, or n + 3 on T035.
    QCOMPARE(nenhum("SELECT Co_Campo FROM Campo WHERE in_receita = 'S' AND "
                    "Nu_Posicao + CASE Co_Operacao WHEN 'T035' THEN 3 ELSE 1 END > 5"),
             QString());
    QCOMPARE(nenhum("SELECT Co_Campo FROM Campo WHERE In_Grava_Zero = 'S' ORDER BY 1"),
             QStringLiteral("8893 8907 8915 8923 8924 8931 8940 8958 8966 8974 8982 8991 9008 9016 9024"));
    // Fields that carry no number on the form never reach the submission file.
    QCOMPARE(nenhum("SELECT Co_Campo FROM Campo WHERE In_Nao_Grava <> 'S' AND Co_Campo GLOB '*[^0-9]*'"), QString());
}

void TstEsquema::conversaoCfop()
{
    EscopoBanco banco;
    // A group is a comma-separated list of quoted 3- or 4-digit codes, such as '123','4567'.
    const QRegularExpression lista(QStringLiteral("^'\\d{3,4}'(,'\\d{3,4}')*$"));
    QSet<QString> agrupados;
    for (Registros r = banco.consulta(QStringLiteral("SELECT * FROM Conversao_CFOP")); !r.eof(); r.proximo()) {
        const QString grupo = r.texto(QStringLiteral("Cfop_Grupo"));
        QVERIFY2(lista.match(grupo).hasMatch(), qPrintable(grupo));
        for (QString c : grupo.split(QLatin1Char(','))) {
            c.remove(QLatin1Char('\''));
            QVERIFY2(!agrupados.contains(c), qPrintable(c)); // each code merges into one line only
            agrupados.insert(c);
        }
        const QString antigo = r.texto(QStringLiteral("cfop_antigo"));
        const QString novo = r.texto(QStringLiteral("cfop_novo"));
        QCOMPARE(antigo.size(), 3);
        // A conversion never lands on a code listed as incorrect. When CfopNovoAgrupado gives a
        // merged target for the old code, the table must agree with it.
        QVERIFY(!CfopsIncorretosAte2002().contains(novo));
        if (!CfopNovoAgrupado(antigo).isEmpty())
            QCOMPARE(novo, CfopNovoAgrupado(antigo));
    }
    // Every incorrect code must appear in some group.
    for (const QString &c : CfopsIncorretosAte2002())
        QVERIFY2(agrupados.contains(c), qPrintable(c));
    QCOMPARE(CfopsIncorretosAte2002().size(), 232);

    // The single-code look-up of an imported old declaration.
    QCOMPARE(
        banco.consulta(QStringLiteral("SELECT cfop_novo FROM conversao_cfop WHERE cfop_antigo = ?"), {"512"}).texto(0),
        QStringLiteral("5102"));
    // Each of these old codes must have a merged new code.
    for (const char *antigo :
         {"215", "272", "236", "279", "636", "679", "185", "186", "285", "286", "585", "586", "685", "686"})
        QVERIFY(!CfopNovoAgrupado(QString::fromLatin1(antigo)).isEmpty());
    // Outside the merged pairs each new code stands for one old code.
    QCOMPARE(banco
                 .consulta(QStringLiteral("SELECT count(*) FROM (SELECT cfop_novo FROM Conversao_CFOP "
                                          "GROUP BY cfop_novo HAVING count(*) > 1)"))
                 .inteiro(0),
             7);
    // Every code a conversion produces or leaves in old declarations is a line of its own.
    QCOMPARE(banco
                 .consulta(QStringLiteral("SELECT count(*) FROM Conversao_CFOP WHERE cfop_novo NOT IN "
                                          "(SELECT Co_Operacao FROM Operacao) OR cfop_antigo NOT IN "
                                          "(SELECT Co_Operacao FROM Operacao)"))
                 .inteiro(0),
             0);
    for (const QString &c : CfopsIncorretosAte2002())
        QVERIFY2(!banco.consulta(QStringLiteral("SELECT 1 FROM Operacao WHERE Co_Operacao = ?"), {c}).eof(),
                 qPrintable(c));
}

void TstEsquema::codigosCitados()
{
    EscopoBanco banco;
    // True when the query finds at least one row for the code.
    auto existe = [&](const QString &sql, const QString &codigo) { return !banco.consulta(sql, {codigo}).eof(); };
    QVERIFY(existe(QStringLiteral("SELECT 1 FROM UF WHERE sg_uf = ?"), QStringLiteral("QX")));
    for (const char *r : {"008", "009", "010", "016"})
        QVERIFY(existe(QStringLiteral("SELECT 1 FROM REGIMPAG WHERE Co_regime_pagamento = ?"), QString::fromLatin1(r)));
    for (const char *c : {"98", "99"})
        QVERIFY(existe(QStringLiteral("SELECT 1 FROM CARGOSOC WHERE Co_cargo_socio = ?"), QString::fromLatin1(c)));
    for (const char *r : {"1658", "1758", "5112", "5131", "5158", "1659", "6307"})
        QVERIFY(existe(QStringLiteral("SELECT 1 FROM Receita WHERE Co_Receita = ?"), QString::fromLatin1(r)));

    // Each rule flag has a code that sets it.
    const char *flags[][2] = {
        {"NATJUR", "in_junta_comercial"},  {"NATJUR", "In_restricao_quant_fac"},      {"NATJUR", "in_restricao_socio"},
        {"NATJUR", "In_fecha_percentual"}, {"REGIMPAG", "in_restricao_mesmo_estado"}, {"REGIMPAG", "in_socio_pode_cgc"},
        {"REGIMENQ", "in_contador"},       {"CARGOSOC", "in_restricao_percentual"}};
    // Each flag must be S on at least one row; the flag name serves as the failure message.
    for (const auto &f : flags)
        QVERIFY2(banco.consulta(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 'S'")
                                    .arg(QLatin1String(f[0]), QLatin1String(f[1])))
                         .inteiro(0) > 0,
                 f[1]);
    // Where filled, In_restricao_identific holds only CGC or CPF.
    QCOMPARE(colunaDe(banco.consulta(QStringLiteral("SELECT DISTINCT In_restricao_identific FROM NATJUR "
                                                    "WHERE In_restricao_identific <> '' ORDER BY 1"))),
             QStringList({QStringLiteral("CGC"), QStringLiteral("CPF")}));
    QVERIFY(banco.consulta(QStringLiteral("SELECT count(*) FROM REGIMPAG WHERE di_limite_pagamento IN (30, 31)"))
                .inteiro(0) > 0);
    QVERIFY(banco.consulta(QStringLiteral("SELECT count(*) FROM ATIVECON WHERE length(No_atividade_economica) > 40"))
                .inteiro(0) > 0);
    QVERIFY(banco.consulta(QStringLiteral("SELECT count(*) FROM Conversao_Atividade")).inteiro(0) > 0);

    // Forbidden pairs: a few each, made of codes their lookup tables hold.
    const char *pares[][5] = {
        {"RRePagNJ", "Co_natureza_juridica", "NATJUR", "co_restricao_regime_pgto", "REGIMPAG"},
        {"RRePagAE", "Co_atividade_economica", "ATIVECON", "co_restricao_regime_pgto", "REGIMPAG"},
        {"RTpEstNJ", "Co_natureza_juridica", "NATJUR", "Co_restricao_tipo_estab", "TIPESTAB"},
        {"REnqNJ", "Co_natureza_juridica", "NATJUR", "co_restricao_enquadram", "REGIMENQ"},
        {"REnqAE", "Co_atividade_economica", "ATIVECON", "co_restricao_enquadram", "REGIMENQ"},
        {"RNatJuAE", "Co_atividade_economica", "ATIVECON", "Co_restricao_nat_juridica", "NATJUR"},
        {"RCargoNJ", "Co_natureza_juridica", "NATJUR", "Co_restricao_cargo", "CARGOSOC"},
    };
    // Key column of each lookup table, used to check the forbidden pairs.
    const QHash<QString, QString> codigoDe = {
        {QStringLiteral("NATJUR"), QStringLiteral("Co_natureza_juridica")},
        {QStringLiteral("ATIVECON"), QStringLiteral("Co_atividade_economica")},
        {QStringLiteral("REGIMPAG"), QStringLiteral("Co_regime_pagamento")},
        {QStringLiteral("TIPESTAB"), QStringLiteral("Co_tipo_estabelecimento")},
        {QStringLiteral("REGIMENQ"), QStringLiteral("Co_regime_enquadramento")},
        {QStringLiteral("CARGOSOC"), QStringLiteral("Co_cargo_socio")},
    };
    // Each pairs table must hold at least two rows, and both its columns must name only codes in
    // their lookup. The column at index 1 is checked against the table at 2, and the column at
    // index 3 against the table at 4.
    for (const auto &p : pares) {
        const QString tabela = QLatin1String(p[0]);
        QVERIFY2(banco.consulta(QStringLiteral("SELECT count(*) FROM ") + tabela).inteiro(0) >= 2, p[0]);
        for (int lado : {1, 3}) {
            const QString lookup = QLatin1String(p[lado + 1]);
            const QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 NOT IN (SELECT %3 FROM %4)")
                                    .arg(tabela, QLatin1String(p[lado]), codigoDe.value(lookup), lookup);
            QVERIFY2(banco.consulta(sql).inteiro(0) == 0, qPrintable(sql));
        }
    }
    // Every activity may declare some receita of its own ICMS.
    QCOMPARE(banco
                 .consulta(QStringLiteral("SELECT count(*) FROM ATIVECON a WHERE NOT EXISTS (SELECT 1 FROM RRecAE r "
                                          "WHERE r.Co_atividade_economica = a.Co_atividade_economica "
                                          "AND r.Co_restricao_receita IN ('1023','1031','1040','1058'))"))
                 .inteiro(0),
             0);
}

void TstEsquema::totalizacaoDoExemplo_data()
{
    QTest::addColumn<QString>("regime");
    QTest::addColumn<bool>("mesAnterior");
    QTest::addColumn<QList<double>>("esperado"); // 8893 8907 8923 8931 8940 8958 8974 8982 8991 9024
    QTest::newRow("regime 001") << "001" << true << QList<double>{230, 50, 30, 320, 510, 20, 530, 0, 210, 305};
    // The rows share the same sample month. In regime 001, 8931 is 230 + 50 + 10 + 30 = 320 and
    // 8991 is 530 − 320 = 210. Regime 008 drops the 30, giving 290 and 240.
    QTest::newRow("regime 008") << "008" << true << QList<double>{230, 50, 0, 290, 510, 20, 530, 0, 240, 335};
    // No previous declaration: the typed 8923 stays.
    QTest::newRow("first month") << "001" << false << QList<double>{230, 50, 12, 302, 510, 20, 530, 0, 228, 323};
}

void TstEsquema::totalizacaoDoExemplo()
{
    QFETCH(QString, regime);
    QFETCH(bool, mesAnterior);
    QFETCH(QList<double>, esperado);
    EscopoBanco banco;
    Linhas atual;
    // Every fixed line starts at zero, because Totaliza writes only into lines already present.
    for (const QString &fixa :
         colunaDe(banco.consulta(QStringLiteral("SELECT Co_Operacao FROM Operacao WHERE Co_Operacao > '8999'"))))
        atual.insert(fixa, Valores{});
    // Sample movement: three CFOP lines with values in positions 1 to 3, plus figures typed on
    // fixed lines.
    atual[QStringLiteral("1102")] = {1000, 1000, 170, 0, 0};
    atual[QStringLiteral("2102")] = {500, 500, 60, 0, 0};
    atual[QStringLiteral("5102")] = {3000, 3000, 510, 0, 0};
    atual[QStringLiteral("T016")][0] = 50;
    atual[QStringLiteral("T004")][0] = 20;
    atual[QStringLiteral("T029")][2] = 10;  // 8915
    atual[QStringLiteral("T029")][3] = 12;  // 8923 as typed
    atual[QStringLiteral("T031")][1] = 5;   // 9008
    atual[QStringLiteral("T032")][0] = 100; // 8924, the guides
    Linhas anterior;
    // With a previous month given, its 8982 supplies the previous-month components.
    if (mesAnterior)
        anterior[QStringLiteral("T030")] = {0, 0, 0, 0, 30}; // 8982 of the previous month

    Totaliza(banco, atual, anterior, regime);

    QCOMPARE(atual.value(QStringLiteral("T021")), (Valores{1000, 1000, 170, 0, 0}));
    QCOMPARE(atual.value(QStringLiteral("T022")), (Valores{500, 500, 60, 0, 0}));
    QCOMPARE(atual.value(QStringLiteral("T027")), (Valores{1500, 1500, 230, 0, 0}));
    QCOMPARE(atual.value(QStringLiteral("T024")), (Valores{3000, 3000, 510, 0, 0}));
    QCOMPARE(atual.value(QStringLiteral("T028")), (Valores{3000, 3000, 510, 0, 0}));
    const Valores &c = atual[QStringLiteral("T029")];
    const Valores &d = atual[QStringLiteral("T030")];
    const Valores &s = atual[QStringLiteral("T031")];
    // Reads the ten fields in the order of the esperado column comment: positions 1, 2, 4 and 5 of
    // T029 and T030, then 1 and 4 of T031.
    const QList<double> lido = {c[0], c[1], c[3], c[4], d[0], d[1], d[3], d[4], s[0], s[3]};
    QCOMPARE(lido, esperado);
}

QTEST_GUILESS_MAIN(TstEsquema)
#include "tst_esquema.moc"
