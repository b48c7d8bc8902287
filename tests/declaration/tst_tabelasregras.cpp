// The shipped line catalogue and GIAM fields, checked whole against the form: every fixed
// line with its quadro type, every field of quadro D and of the apuração in its line and
// column, the fields that carry a receita code, and what the totalling needs of its rules.

#include "Banco.h"
#include "FixtureBanco.h"

#include <QtTest>

namespace {

QStringList Codigos(const char *de, const char *ate, char prefixo = 'T')
{
    QStringList v;
    for (int i = QByteArray(de).toInt(); i <= QByteArray(ate).toInt(); ++i)
        v << (prefixo ? QStringLiteral("%1%2").arg(QLatin1Char(prefixo)).arg(i, 3, 10, QLatin1Char('0'))
                      : QString::number(i));
    return v;
}

} // namespace

class TstTabelasRegras : public QObject {
    Q_OBJECT

    PastaComBanco *m_pasta = nullptr;

private slots:
    void initTestCase() { m_pasta = new PastaComBanco; }
    void cleanupTestCase() { delete m_pasta; }

    void linhasFixasETipos();
    void camposDasLinhas_data();
    void camposDasLinhas();
    void camposComReceita();
    void regrasUtilizaveis();
    void cfopsPorQuadro();
    void gruposCfopPorSentido_data();
    void gruposCfopPorSentido();
};

void TstTabelasRegras::linhasFixasETipos()
{
    const QStringList fixas = Coluna(QStringLiteral("SELECT Co_Operacao FROM Operacao WHERE Co_Operacao > '8999' "
                                                    "ORDER BY Co_Operacao"));
    QStringList esperadas = Codigos("9991", "9998", 0) + Codigos("1", "19") + Codigos("21", "32") + Codigos("34", "35");
    QCOMPARE(fixas, esperadas);
    QCOMPARE(Coluna(QStringLiteral("SELECT Co_Operacao FROM Operacao WHERE Tp_Operacao = '7' ORDER BY 1")),
             Codigos("1", "6") + Codigos("15", "19") + Codigos("34", "35"));
    QCOMPARE(Coluna(QStringLiteral("SELECT Co_Operacao FROM Operacao WHERE Co_Operacao > '8999' AND Tp_Operacao = '9' "
                                   "AND Co_Operacao NOT BETWEEN 'T007' AND 'T014' ORDER BY 1")),
             Codigos("21", "32"));
    QCOMPARE(Coluna(QStringLiteral("SELECT Co_Operacao FROM Operacao WHERE Co_Operacao BETWEEN '9991' AND '9998' "
                                   "AND Tp_Operacao IN ('4', '5') ORDER BY 1")),
             Codigos("9991", "9998", 0));
    // T007 to T014 never reach a grid, check or print of quadros A, B or D.
    QCOMPARE(Coluna(QStringLiteral("SELECT Co_Operacao FROM Operacao WHERE Co_Operacao BETWEEN 'T007' AND 'T014' "
                                   "AND Tp_Operacao IN ('1','2','3','4','5','6','7')")),
             QStringList());
    const QStringList totais{QStringLiteral("Total de Entradas do Estado"),
                             QStringLiteral("Total de Entradas de Outro Estado"),
                             QStringLiteral("Total de Entradas do Exterior"),
                             QStringLiteral("Total de Saídas para o Estado"),
                             QStringLiteral("Total de Saídas para Outro Estado"),
                             QStringLiteral("Total de Saídas para o Exterior"),
                             QStringLiteral("Total de Entradas"),
                             QStringLiteral("Total de Saídas")};
    QCOMPARE(Coluna(QStringLiteral("SELECT De_Operacao FROM Operacao WHERE Co_Operacao BETWEEN 'T021' AND 'T028' "
                                   "ORDER BY Co_Operacao")),
             totais);
}

void TstTabelasRegras::camposDasLinhas_data()
{
    QTest::addColumn<QString>("linha");
    QTest::addColumn<QStringList>("campos"); // by column 1 to 5; "" for none
    QTest::addColumn<QString>("descricao");
    const struct {
        const char *linha, *descricao;
        QStringList campos;
    } tabela[] = {
        {"T001", "SUBSTITUIÇÃO - ENTRADA", {"9032", "9040", "9059"}},
        {"T002", "SUBSTITUIÇÃO - SAÍDA INTERNA", {"9067", "9075", "9083"}},
        {"T003", "PRODUTOS PRIMÁRIOS", {"9091", "9105", "9113"}},
        {"T004", "ALÍQUOTA ATIVO FIXO (Deb)", {"9121", "9130", "9148"}},
        {"T005", "EVENTUAIS / OUTROS (Deb)", {"9156", "9164", "9172"}},
        {"T015", "ALÍQUOTA USO/CONSUMO (Deb)", {"9856", "9857", "9858"}},
        {"T016", "RESSARCIMENTO (Cred)", {"9859", "9860", "9861"}},
        {"T017", "PRESUMIDO (Cred)", {"9862", "9863", "9864"}},
        {"T018", "EVENTUAIS / OUTROS (Cred)", {"9865", "9866", "9867"}},
        {"T019", "PIT (LC 231/00)", {"9868", "9869", "9870"}},
        {"T034", "DIF. ALÍQ CONSUMIDOR FINAL OUTRA UF (Deb)", {"9991", "9992", "9993"}},
        {"T035", "FECOEP", {"9996", "9997", "9998"}},
        {"T029", "", {"8893", "8907", "8915", "8923", "8931"}},
        {"T030", "", {"8940", "8958", "8966", "8974", "8982"}},
        {"T031", "", {"8991", "9008", "9016", "9024"}},
        {"T032", "", {"8924"}},
    };
    for (const auto &l : tabela)
        QTest::newRow(l.linha) << QString::fromLatin1(l.linha) << l.campos << QString::fromUtf8(l.descricao);
    QTest::newRow("T006 has no field") << QStringLiteral("T006") << QStringList() << QString();
}

void TstTabelasRegras::camposDasLinhas()
{
    QFETCH(QString, linha);
    QFETCH(QStringList, campos);
    QFETCH(QString, descricao);
    // Fields with a number of the form; the synthetic total fields ("X...") are never written.
    const QStringList lidos = Coluna(QStringLiteral("SELECT Co_Campo FROM Campo WHERE Co_Operacao = ? AND "
                                                    "Co_Campo NOT LIKE 'X%' ORDER BY Nu_Posicao"),
                                     {linha});
    QCOMPARE(lidos, campos);
    for (int c = 0; c < campos.size(); ++c)
        QCOMPARE(Coluna(QStringLiteral("SELECT Nu_Posicao FROM Campo WHERE Co_Campo = ?"), {campos[c]}),
                 QStringList{QString::number(c + 1)});
    if (!descricao.isEmpty())
        QCOMPARE(Coluna(QStringLiteral("SELECT De_Operacao FROM Operacao WHERE Co_Operacao = ?"), {linha}),
                 QStringList{descricao});
}

void TstTabelasRegras::camposComReceita()
{
    // The DARE field of the quadro D lines whose receita the grid takes, 9996 of FECOEP (its
    // receita in column 4) and the balance to pay, whose code is the header's.
    QCOMPARE(
        Coluna(QStringLiteral("SELECT Co_Campo FROM Campo WHERE in_receita = 'S' ORDER BY Co_Campo")),
        (QStringList{QStringLiteral("9024"), QStringLiteral("9059"), QStringLiteral("9083"), QStringLiteral("9113"),
                     QStringLiteral("9148"), QStringLiteral("9858"), QStringLiteral("9870"), QStringLiteral("9996")}));
    // The receita column of every such field exists: n + 1, or n + 3 on T035.
    QCOMPARE(Coluna(QStringLiteral("SELECT Co_Campo FROM Campo WHERE in_receita = 'S' AND Co_Operacao NOT IN ('T031') "
                                   "AND Nu_Posicao + CASE Co_Operacao WHEN 'T035' THEN 3 ELSE 1 END > 5")),
             QStringList());
    // Every field is either written or never written, explicitly.
    QCOMPARE(Coluna(QStringLiteral("SELECT Co_Campo FROM Campo WHERE In_Nao_Grava NOT IN ('S', 'N') "
                                   "OR In_Grava_Zero NOT IN ('S', 'N') OR in_receita NOT IN ('S', 'N')")),
             QStringList());
    QCOMPARE(Coluna(QStringLiteral("SELECT Co_Campo FROM Campo WHERE In_Grava_Zero = 'S' ORDER BY Co_Campo")),
             Coluna(QStringLiteral("SELECT Co_Campo FROM Campo WHERE Co_Operacao BETWEEN 'T029' AND 'T032' "
                                   "ORDER BY Co_Campo")));
    QCOMPARE(Coluna(QStringLiteral("SELECT Co_Campo FROM Campo WHERE Co_Operacao BETWEEN 'T027' AND 'T028' AND "
                                   "In_Nao_Grava = 'N' ORDER BY Co_Campo")),
             (QStringList{QStringLiteral("4663"), QStringLiteral("8869")}));
}

void TstTabelasRegras::regrasUtilizaveis()
{
    QCOMPARE(Coluna(QStringLiteral("SELECT t.Co_Campo FROM TotComp t LEFT JOIN Campo c ON c.Co_Campo = t.Co_Campo_Comp "
                                   "WHERE c.Co_Campo IS NULL OR t.Tp_Operacao NOT IN ('+', '-', '*', '/') "
                                   "OR t.Fg_MesAnt NOT IN ('N', 'S')")),
             QStringList());
    QCOMPARE(Coluna(QStringLiteral("SELECT t.Co_Campo FROM Totaliza t JOIN Campo c USING (Co_Campo) "
                                   "WHERE c.Co_Operacao <= '8999'")),
             QStringList());
    // Every computed field's operand list starts with a sum or a subtraction.
    QCOMPARE(Coluna(QStringLiteral("SELECT Co_Campo FROM TotComp t WHERE Co_Campo_Comp = (SELECT MIN(Co_Campo_Comp) "
                                   "FROM TotComp u WHERE u.Co_Campo = t.Co_Campo) AND Tp_Operacao NOT IN ('+', '-')")),
             QStringList());
    // Only 8923 comes from the previous month; 8924 (the guides) and the typed fields are no rule.
    QCOMPARE(Coluna(QStringLiteral("SELECT Co_Campo || '<' || Co_Campo_Comp FROM TotComp WHERE Fg_MesAnt <> 'N'")),
             QStringList{QStringLiteral("8923<8982")});
    QCOMPARE(Coluna(QStringLiteral("SELECT Co_Campo FROM Totaliza WHERE Co_Campo IN ('8915', '8966', '9008', '9016', "
                                   "'8924')")),
             QStringList());
}

void TstTabelasRegras::cfopsPorQuadro()
{
    // A CFOP's quadro follows its first digit; every description begins with the code.
    QCOMPARE(Coluna(QStringLiteral("SELECT Co_Operacao FROM Operacao WHERE Co_Operacao < '8999' AND ("
                                   "Tp_Operacao <> CASE substr(Co_Operacao, 1, 1) WHEN '1' THEN '1' WHEN '2' THEN '2' "
                                   "WHEN '3' THEN '3' WHEN '5' THEN '4' WHEN '6' THEN '5' WHEN '7' THEN '6' END "
                                   "OR substr(De_Operacao, 1, length(Co_Operacao)) <> Co_Operacao)")),
             QStringList());
}

// clang-format off
void TstTabelasRegras::gruposCfopPorSentido_data()
{
    QTest::addColumn<QString>("antigo");
    QTest::addColumn<QStringList>("membros");
    // Purchases for industrialisation, own production and industrialisation by another firm
    // stay apart from resale; a cancelled service is no returned good.
    QTest::newRow("111") << "111" << QStringList{"1111", "1116", "1120", "1122"};
    QTest::newRow("112") << "112" << QStringList{"1113", "1117", "1118", "1121"};
    QTest::newRow("113") << "113" << QStringList{"1125"};
    QTest::newRow("131") << "131" << QStringList{"1203", "1208"};
    QTest::newRow("132") << "132" << QStringList{"1204", "1209"};
    QTest::newRow("199") << "199" << QStringList{"1206", "1910"};
    QTest::newRow("511") << "511" << QStringList{"5109", "5111", "5122", "5401"};
    QTest::newRow("512") << "512" << QStringList{"5110", "5123", "5405"};
    QTest::newRow("513") << "513" << QStringList{"5125"};
    QTest::newRow("531") << "531" << QStringList{"5208"};
    QTest::newRow("611") << "611" << QStringList{"6401"};
    QTest::newRow("711") << "711" << QStringList{"7127"};
}
// clang-format on

void TstTabelasRegras::gruposCfopPorSentido()
{
    QFETCH(QString, antigo);
    QFETCH(QStringList, membros);
    const QStringList grupo =
        Coluna(QStringLiteral("SELECT Cfop_Grupo FROM Conversao_CFOP WHERE cfop_antigo = ?"), {antigo});
    QCOMPARE(grupo.size(), 1);
    for (const QString &m : membros) {
        QVERIFY2(grupo[0].contains(u'\'' + m + u'\''), qPrintable(m + QStringLiteral(" not in ") + grupo[0]));
        // and in no other group
        QCOMPARE(Coluna(QStringLiteral("SELECT cfop_antigo FROM Conversao_CFOP WHERE Cfop_Grupo LIKE ?"),
                        {QStringLiteral("%'") + m + QStringLiteral("'%")}),
                 QStringList{antigo});
    }
}

QTEST_GUILESS_MAIN(TstTabelasRegras)
#include "tst_tabelasregras.moc"
