// The declaration checks as tables over fixture declarations: their messages, answers and
// what they write.

#include "FixtureBanco.h"
#include "NovaDeclaracao.h"
#include "RoteiroMsgBox.h"
#include "VerificacoesDeclaracao.h"
#include "frmEscDec.h"

#include <QtTest>

using namespace VerificacoesDeclaracao;

namespace {

const QString Insc = QStringLiteral("12345678901234");
const QString Ref = QStringLiteral("200409");
// Mes names the same month as Ref (2004, 9); the checks that take Mes read the declaration created
// under Ref, so the two must change together.
const MesDeclaracao Mes{Insc, 2004, 9};
const QString ErroAcesso = QStringLiteral("Erro de acesso ao Banco de Dados");

// A complete FAC: enquadramento "1" requires an accountant, "2" does not.
void InsereContribuinte(const QString &enquadramento = QStringLiteral("2"),
                        const QString &regime = QStringLiteral("001"))
{
    // Binds Insc, regime and enquadramento to the three placeholders in that order. Every column
    // that facPreenchida checks starts filled, including the accountant's CPF, CRC and name, so
    // tests provoke messages by blanking columns afterwards.
    Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                           "No_contribuinte, Sg_tipo_logradouro, No_logradouro, Co_cep, No_municipio, sg_uf, "
                           "Co_regime_pagam, Co_regime_enquadram, Co_ativ_economica, Nu_cpf_cgc_contador, "
                           "Nu_crc_contador, No_contador) VALUES ('11222333000181', '01', ?, 'Loja', 'RU', 'Rua A', "
                           "'70000000', 'Cidade', 'QX', ?, ?, '4711301', '12345678909', 'QX123456O1', 'Contador')"),
            {Insc, regime, enquadramento});
}

// Writes Va_Camp<coluna> of line `linha` in the declaration of Insc for Ref. For example,
// Define("T029", 4, 120) sets Va_Camp4 = 120. The row must already exist from InsereLinha or
// CriaDeclaracao, otherwise the UPDATE changes nothing.
void Define(const QString &linha, int coluna, double valor)
{
    Executa(QStringLiteral("UPDATE DeclCamp SET Va_Camp%1 = ? WHERE Co_Inscricao = ? AND Da_Declaracao = ? "
                           "AND Co_Operacao = ?")
                .arg(coluna),
            {valor, Insc, Ref, linha});
}

// Builds the expected refusal text: MsgFacIncompleta followed by each label and a newline, in the
// order given, so Fac({"A", "B"}) yields MsgFacIncompleta + "A\nB\n".
QString Fac(const QStringList &rotulos)
{
    QString texto = MsgFacIncompleta;
    for (const QString &r : rotulos)
        texto += r + u'\n';
    return texto;
}

} // namespace

class TstVerificacoes : public QObject {
    Q_OBJECT

private slots:
    void facPreenchida_data();
    void facPreenchida();
    void totalHorizontal_data();
    void totalHorizontal();
    void totalHorizontalListaDezesseis();
    void regimeSimplificado_data();
    void regimeSimplificado();
    void receitaPermitida_data();
    void receitaPermitida();
    void receitasDiferentes_data();
    void receitasDiferentes();
};

// clang-format off
void TstVerificacoes::facPreenchida_data()
{
    // Each row gives the enquadramento of the FAC, the CONTRIB columns to blank, and the expected
    // message, or an empty message when the FAC must pass.
    QTest::addColumn<QString>("enquadramento");
    QTest::addColumn<QStringList>("vazias");
    QTest::addColumn<QString>("mensagem");
    const struct {
        const char *coluna;
        const char *rotulo;
    } colunas[] = {
        {"No_contribuinte", "Nome/Razão Social do Contribuinte"},
        {"Sg_tipo_logradouro", "Tipo de Logradouro do endereço do Contribuinte"},
        {"No_logradouro", "Logradouro do endereço do Contribuinte"},
        {"Co_cep", "Cep do endereço do Contribuinte"},
        {"No_municipio", "Município do endereço do Contribuinte"},
        {"sg_uf", "UF do endereço do Contribuinte"},
        {"Co_regime_pagam", "Regime de Pagamento do Contribuinte"},
        {"Co_regime_enquadram", "Regime de Enquadramento do Contribuinte"},
        {"Co_ativ_economica", "Atividade Econômica do Contribuinte"},
    };
    // With enquadramento "2" the accountant is not required, so a blank CRC still passes.
    QTest::newRow("complete, no accountant required") << "2" << QStringList{QStringLiteral("Nu_crc_contador")} << "";
    QTest::newRow("complete with accountant") << "1" << QStringList() << "";
    // One row per required column, each blanked on its own under enquadramento "2", expecting just
    // that column's label.
    for (const auto &c : colunas)
        QTest::addRow("missing %s", c.coluna) << "2" << QStringList{QString::fromLatin1(c.coluna)}
                                              << Fac({QString::fromUtf8(c.rotulo)});
    QTest::newRow("only the CRC missing") << "1" << QStringList{QStringLiteral("Nu_crc_contador")}
                                          << Fac({QStringLiteral("CRC do Contador")});
    // The columns are blanked in one order but the labels are expected in another (name, CEP,
    // accountant CPF, accountant name), so the message follows the check's own column order, not
    // the order of the blanks.
    QTest::newRow("several, in the table's order")
        << "1"
        << QStringList{QStringLiteral("No_contador"), QStringLiteral("Co_cep"), QStringLiteral("No_contribuinte"),
                       QStringLiteral("Nu_cpf_cgc_contador")}
        << Fac({QStringLiteral("Nome/Razão Social do Contribuinte"), QStringLiteral("Cep do endereço do Contribuinte"),
                QStringLiteral("CPF/CNPJ do Contador"), QStringLiteral("Nome do Contador")});
    // Blanking the enquadramento itself drops the accountant columns from the check: No_contador
    // is blank too, yet only the enquadramento label is expected.
    QTest::newRow("empty enquadramento: no accountant columns")
        << "1" << QStringList{QStringLiteral("Co_regime_enquadram"), QStringLiteral("No_contador")}
        << Fac({QStringLiteral("Regime de Enquadramento do Contribuinte")});
}
// clang-format on

void TstVerificacoes::facPreenchida()
{
    QFETCH(QString, enquadramento);
    QFETCH(QStringList, vazias);
    QFETCH(QString, mensagem);
    PastaComBanco pasta;
    InsereContribuinte(enquadramento);
    // Blanks each listed column to an empty string on every CONTRIB row; InsereContribuinte added
    // only one.
    for (const QString &c : vazias)
        Executa(QStringLiteral("UPDATE CONTRIB SET %1 = ''").arg(c));
    // Blanks are content.
    Executa(QStringLiteral("UPDATE CONTRIB SET Ed_complemento = '', No_municipio = CASE No_municipio WHEN '' THEN '' "
                           "ELSE '  ' END"));
    RoteiroMsgBox caixas;
    // A box is scripted only when a refusal is expected: it must carry this text and title with OK
    // only, and it is answered vbOK.
    if (!mensagem.isEmpty())
        caixas.espera(mensagem, QStringLiteral("Atenção"), vbOK, vbOKOnly);
    // The form's check returns true exactly when no message is expected.
    QCOMPARE(frmEscDec::FacPreenchida(Insc), mensagem.isEmpty());
    // Found without a box: the refusal as data.
    const Verificacao v = FacPreenchida(Insc);
    // The direct check shows no box; it returns the same refusal text as data and never sets a
    // question or a failure.
    QCOMPARE(v.recusa.has_value(), !mensagem.isEmpty());
    QVERIFY(!v.pergunta && !v.falha);
    if (v.recusa)
        QCOMPARE(v.recusa->texto, mensagem);
}

void TstVerificacoes::totalHorizontal_data()
{
    QTest::addColumn<QList<double>>("valores");
    QTest::addColumn<bool>("erro");
    // Column 1 must equal columns 2 + 4 + 5, and column 3 is left out: 100 = 60 + 40 (18 ignored),
    // 0.3 against 0.1 + 0.2 compares equal, 100 = 50 + 50, while 60 + 30 = 90 is not 100.
    QTest::newRow("credit is not summed") << QList<double>{100, 60, 18, 40, 0} << false;
    QTest::newRow("equal to fifteen digits") << QList<double>{0.3, 0.1, 0, 0.2, 0} << false;
    QTest::newRow("other counts") << QList<double>{100, 50, 0, 0, 50} << false;
    QTest::newRow("does not add up") << QList<double>{100, 60, 0, 30, 0} << true;
}

void TstVerificacoes::totalHorizontal()
{
    QFETCH(QList<double>, valores);
    QFETCH(bool, erro);
    PastaComBanco pasta;
    InsereContribuinte();
    CriaDeclaracao(Insc, Ref);
    InsereLinha(Insc, Ref, QStringLiteral("5102"), {valores[0], valores[1], valores[2], valores[3], valores[4]});
    // The 1102 line adds up (10 = 10, with the 1 in column 3 ignored), so only operation 5102
    // appears in the warning.
    InsereLinha(Insc, Ref, QStringLiteral("1102"), {10, 10, 1, 0, 0});
    // The expected warning is the intro, one indented line per failing operation, a blank line,
    // then the question.
    const QString texto = MsgTotalizacao + QStringLiteral("    na operação 5102\n\n") + MsgTotalizacaoPergunta;
    // Each answer runs in its own script: with an error, Yes accepts and No rejects; without one,
    // no box appears and the result is true.
    for (int resposta : {vbYes, vbNo}) {
        RoteiroMsgBox caixas;
        if (erro)
            caixas.espera(texto, QStringLiteral("Aviso"), resposta, vbYesNo);
        QCOMPARE(frmEscDec::TotalHorizCorreta(Mes), !erro || resposta == vbYes);
    }
}

void TstVerificacoes::totalHorizontalListaDezesseis()
{
    PastaComBanco pasta;
    InsereContribuinte();
    CriaDeclaracao(Insc, Ref);
    QString texto = MsgTotalizacao;
    // Twenty operations from 5101 to 5120 each fail (100 against 1), but the warning lists only
    // the first sixteen, 5101 through 5116.
    for (int i = 0; i < 20; ++i) {
        const QString codigo = QString::number(5101 + i);
        // Adds each code to Operacao with the code as both its first and second value; OR IGNORE
        // keeps rows that already exist.
        Executa(QStringLiteral("INSERT OR IGNORE INTO Operacao VALUES (?, ?, '4')"), {codigo, codigo});
        InsereLinha(Insc, Ref, codigo, {100, 1, 0, 0, 0});
        if (i < 16)
            texto += QStringLiteral("    na operação ") + codigo + u'\n';
    }
    RoteiroMsgBox caixas;
    caixas.espera(texto + u'\n' + MsgTotalizacaoPergunta, QStringLiteral("Aviso"), vbNo, vbYesNo);
    // Answering No to the warning makes the check return false.
    QVERIFY(!frmEscDec::TotalHorizCorreta(Mes));
}

void TstVerificacoes::regimeSimplificado_data()
{
    QTest::addColumn<QString>("regime");
    QTest::addColumn<double>("saldoAnterior");
    QTest::addColumn<bool>("proibido");
    QTest::addColumn<QStringList>("perguntas");
    QTest::addColumn<int>("resposta");
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<bool>("zerado");
    const QStringList colunas{MsgRegimeColunas};
    const QStringList saldo{MsgRegimeSaldoAnterior};
    // Regime 001 and an empty regime are not examined: even with forbidden values and a balance
    // there is no question, the result is true and nothing changes.
    QTest::newRow("regime 001 is not looked at")
        << "001" << 120.0 << true << QStringList() << int(vbYes) << true << false;
    QTest::newRow("empty regime") << "" << 120.0 << true << QStringList() << int(vbYes) << true << false;
    QTest::newRow("008, nothing forbidden") << "008" << 0.0 << false << QStringList() << int(vbYes) << true << false;
    // Under 009 with forbidden values, one question covers the lines and the balance; Yes zeroes
    // them and No leaves everything untouched but returns false.
    QTest::newRow("009, Yes covers the lines and the balance")
        << "009" << 120.0 << true << colunas << int(vbYes) << true << true;
    QTest::newRow("009, No changes nothing") << "009" << 120.0 << true << colunas << int(vbNo) << false << false;
    // Under 010 only the balance question is asked, even though no line holds forbidden values.
    QTest::newRow("010, balance alone, Yes") << "010" << 120.0 << false << saldo << int(vbYes) << true << true;
    QTest::newRow("010, balance alone, No") << "010" << 120.0 << false << saldo << int(vbNo) << false << false;
}

void TstVerificacoes::regimeSimplificado()
{
    QFETCH(QString, regime);
    QFETCH(double, saldoAnterior);
    QFETCH(bool, proibido);
    QFETCH(QStringList, perguntas);
    QFETCH(int, resposta);
    QFETCH(bool, resultado);
    QFETCH(bool, zerado);
    PastaComBanco pasta;
    InsereContribuinte(QStringLiteral("2"), regime);
    CriaDeclaracao(Insc, Ref);
    // An entry line with nothing forbidden, then an exit with exempt values, then an entry with a base.
    InsereLinha(Insc, Ref, QStringLiteral("1101"), {10, 0, 0, 10, 0});
    // The forbidden values are column 4 of 5102 and columns 2 and 3 of 1102.
    InsereLinha(Insc, Ref, QStringLiteral("5102"), {50, 0, 0, proibido ? 50.0 : 0.0, 0});
    InsereLinha(Insc, Ref, QStringLiteral("1102"), {200, proibido ? 200.0 : 0.0, proibido ? 34.0 : 0.0, 0, 0});
    Define(QStringLiteral("T029"), 4, saldoAnterior);
    Define(QStringLiteral("T029"), 5, 500);
    const auto antes = LinhasDe(Insc, Ref);

    RoteiroMsgBox caixas;
    for (const QString &p : perguntas)
        caixas.espera(p, QStringLiteral("Atenção"), resposta, vbYesNo);
    // LeAjusteRegime reads the question without showing a box; it has one exactly when a box is
    // scripted.
    QCOMPARE(LeAjusteRegime(Mes).pergunta().has_value(), !perguntas.isEmpty());
    QCOMPARE(frmEscDec::DeclPreechCerta(Mes), resultado);
    // completo confirms that every scripted box was actually shown.
    QVERIFY(caixas.completo());
    const auto depois = LinhasDe(Insc, Ref);
    if (!zerado) {
        QVERIFY(depois == antes);
        return;
    }
    // After Yes, 5102 loses column 4 and 1102 loses columns 2 and 3. T029 column 4 drops to 0 and
    // column 5 falls by the old balance: 500 - 120 = 380.
    QCOMPARE(depois.at(QStringLiteral("5102")), (ValoresLinha{50, 0, 0, 0, 0}));
    QCOMPARE(depois.at(QStringLiteral("1102")), (ValoresLinha{200, 0, 0, 0, 0}));
    QCOMPARE(depois.at(QStringLiteral("1101")), (ValoresLinha{10, 0, 0, 10, 0}));
    QCOMPARE(depois.at(QStringLiteral("T029"))[3], 0.0);
    QCOMPARE(depois.at(QStringLiteral("T029"))[4], 380.0);
}

// clang-format off
void TstVerificacoes::receitaPermitida_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<QString>("linha");
    QTest::addColumn<double>("valor");
    QTest::addColumn<double>("receita");
    QTest::addColumn<QString>("receitaDeclaracao");
    QTest::addColumn<QString>("mensagem");
    const QString invalida = MsgReceitaInvalida;
    // Activity 4711301 (commerce) may use 1023, 1104, 1659 and 6307; not 1031.
    QTest::newRow("no amount, nothing checked") << "200409" << "T002" << 0.0 << 0.0 << "" << "";
    QTest::newRow("negative amount, nothing checked") << "200409" << "T002" << -5.0 << 0.0 << "" << "";
    QTest::newRow("T002 permitted") << "200409" << "T002" << 80.0 << 1104.0 << "" << "";
    // Code 0 is still looked up and refused; the message names the line's description.
    QTest::newRow("T002 code 0 is looked up") << "200409" << "T002" << 80.0 << 0.0 << ""
                                              << invalida + QStringLiteral("SUBSTITUIÇÃO - SAÍDA INTERNA");
    QTest::newRow("T002 not permitted for the activity")
        << "200409" << "T002" << 80.0 << 1031.0 << "" << invalida + QStringLiteral("SUBSTITUIÇÃO - SAÍDA INTERNA");
    // Code 1659 is accepted up to 200407 and refused from 200408 with its own message.
    QTest::newRow("1659 up to 07/2004") << "200407" << "T002" << 80.0 << 1659.0 << "" << "";
    QTest::newRow("1659 after 07/2004") << "200408" << "T002" << 80.0 << 1659.0 << "" << MsgReceita1659;
    QTest::newRow("T035 6307") << "200409" << "T035" << 10.0 << 6307.0 << "" << "";
    QTest::newRow("T035 another code") << "200409" << "T035" << 10.0 << 1104.0 << ""
                                       << invalida + QStringLiteral("FECOEP");
    // T031 takes its code from Co_Receita of the Declar header, and a header made only of spaces
    // counts as missing.
    QTest::newRow("T031 from the header") << "200409" << "T031" << 300.0 << 0.0 << "1023" << "";
    QTest::newRow("T031 without a code") << "200409" << "T031" << 300.0 << 0.0 << "  " << MsgReceitaFalta;
}
// clang-format on

void TstVerificacoes::receitaPermitida()
{
    QFETCH(QString, referencia);
    QFETCH(QString, linha);
    QFETCH(double, valor);
    QFETCH(double, receita);
    QFETCH(QString, receitaDeclaracao);
    QFETCH(QString, mensagem);
    PastaComBanco pasta;
    InsereContribuinte();
    CriaDeclaracao(Insc, referencia);
    Executa(QStringLiteral("UPDATE Declar SET Co_Receita = ?"), {receitaDeclaracao});
    // T031 holds its amount in column 4 and has no code column (0 skips the code write), T035 uses
    // columns 1 and 4, and the other lines use columns 3 and 4.
    const auto [colunaValor, colunaReceita] = linha == QLatin1String("T031")   ? std::pair{4, 0}
                                              : linha == QLatin1String("T035") ? std::pair{1, 4}
                                                                               : std::pair{3, 4};
    // Only one declaration exists in this fixture, so the line code alone selects the row.
    Executa(QStringLiteral("UPDATE DeclCamp SET Va_Camp%1 = ? WHERE Co_Operacao = ?").arg(colunaValor), {valor, linha});
    if (colunaReceita)
        Executa(QStringLiteral("UPDATE DeclCamp SET Va_Camp%1 = ? WHERE Co_Operacao = ?").arg(colunaReceita),
                {receita, linha});
    RoteiroMsgBox caixas;
    if (!mensagem.isEmpty())
        caixas.espera(mensagem, QStringLiteral("Atenção"), vbOK, vbOKOnly);
    // The result of deReferencia is dereferenced unchecked, so every referencia in the table must
    // be one it accepts.
    QCOMPARE(frmEscDec::ReceitaPermitida(*MesDeclaracao::deReferencia(Insc, referencia)), mensagem.isEmpty());
}

void TstVerificacoes::receitasDiferentes_data()
{
    QTest::addColumn<QString>("receita9024");
    QTest::addColumn<double>("receita9083");
    QTest::addColumn<bool>("para");
    // The header text and column 4 of T002 are compared as numbers, so spaces and leading zeros
    // don't matter. Equal codes show the box and return true, while zero or a blank header never
    // stops.
    QTest::newRow("equal, with blanks") << " 6307 " << 6307.0 << true;
    QTest::newRow("leading zeros") << "0104" << 104.0 << true;
    QTest::newRow("different") << "1023" << 1104.0 << false;
    QTest::newRow("both zero") << "0" << 0.0 << false;
    QTest::newRow("blank header code") << "" << 1104.0 << false;
}

void TstVerificacoes::receitasDiferentes()
{
    QFETCH(QString, receita9024);
    QFETCH(double, receita9083);
    QFETCH(bool, para);
    PastaComBanco pasta;
    InsereContribuinte();
    CriaDeclaracao(Insc, Ref);
    Executa(QStringLiteral("UPDATE Declar SET Co_Receita = ?"), {receita9024});
    Define(QStringLiteral("T002"), 4, receita9083);
    RoteiroMsgBox caixas;
    if (para)
        caixas.espera(MsgReceitasIguais, QStringLiteral("Atenção"), vbOK, vbOKOnly);
    QCOMPARE(frmEscDec::RecDif_902_908(Mes), para);
    // Without the line T002 the codes cannot clash.
    Executa(QStringLiteral("DELETE FROM DeclCamp WHERE Co_Operacao = 'T002'"));
    // With T002 deleted, the check returns false with no box scripted.
    QVERIFY(!frmEscDec::RecDif_902_908(Mes));
}

QTEST_MAIN(TstVerificacoes)
#include "tst_verificacoes.moc"
