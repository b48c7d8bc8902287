/*
 * Tests the qualification tab, where legal nature, establishment type, payment regime,
 * enquadramento regime and economic activity are checked against each other in pairs. init seeds
 * one test code per lookup table and one row in each of six pair tables. The tests expect a pair
 * present there to raise an "incompatíveis" warning when the field is left and to save 0 in that
 * pair's Flg_ column. The other tests cover a nature refused for a CPF with several FACs, a typed
 * or picked activity, and the partners tab being enabled after a save. Windows and the
 * PastaCadastro are created and torn down per test as in the other tab tests.
 */
#include "FixtureAbas.h"
#include "RoteiroMsgBox.h"
#include "frmEscolheAtividade.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <memory>

namespace {

const QString Cnpj = QStringLiteral("11222333000181");
const QString Cpf = QStringLiteral("12345678909");
// Tab index for the qualification tab.
constexpr int Aba = 3;

// One FAC whose every pair is allowed; a row of the table stores one code at its forbidden
// partner and then chooses the other side.
void insereFac(const QString &chave, const QString &sequencial, const QString &natureza, const QString &tipoEstab,
               const QString &regimePag, const QString &regimeEnq, const QString &atividade)
{
    // The region is always '001'; an empty string for any code stores an empty column, which
    // salvarHabilitaSocios relies on.
    Executa("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte, Co_natureza_juridica, "
            "Co_tipo_estab, Co_regime_pagam, Co_regime_enquadram, Co_ativ_economica, Co_regiao_fiscal, Flg_valid, "
            "Flg_gera) VALUES (?, ?, 'Teste', ?, ?, ?, ?, ?, '001', 'S', 'S')",
            {chave, sequencial, natureza, tipoEstab, regimePag, regimeEnq, atividade});
}

}

class TstAbaQualificacao : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void restricoes_data();
    void restricoes();
    void naturezaRecusada();
    void atividadeDigitada_data();
    void atividadeDigitada();
    void atividadeEscolhida();
    void salvarHabilitaSocios();

private:
    std::unique_ptr<PastaCadastro> m_pasta;
};

void TstAbaQualificacao::init()
{
    m_pasta = std::make_unique<PastaCadastro>();
    // One forbidden pair per table, between test codes.
    Executa("INSERT INTO NATJUR (Co_natureza_juridica, No_natureza_juridica) VALUES ('Q1', 'Natureza de teste')");
    Executa("INSERT INTO TIPESTAB VALUES ('Z', 'Estabelecimento de teste')");
    Executa("INSERT INTO REGIMPAG (Co_regime_pagamento, No_regime_pagamento) VALUES ('901', 'Regime de teste')");
    Executa("INSERT INTO REGIMENQ (Co_regime_enquadramento, no_regime_enquadramento) VALUES ('Y', 'Enquadramento de "
            "teste')");
    Executa("INSERT INTO ATIVECON VALUES ('9900001', 'Atividade de teste')");
    // Each pair table gets one row joining Q1, 9900001, 901, Z or Y, so the stock codes such as
    // "01", "1", "001" and "0111301" are left compatible with everything.
    Executa("INSERT INTO RRePagNJ VALUES ('Q1', '901')");
    Executa("INSERT INTO RRePagAE VALUES ('9900001', '901')");
    Executa("INSERT INTO RTpEstNJ VALUES ('Q1', 'Z')");
    Executa("INSERT INTO REnqNJ VALUES ('Q1', 'Y')");
    Executa("INSERT INTO REnqAE VALUES ('9900001', 'Y')");
    Executa("INSERT INTO RNatJuAE VALUES ('9900001', 'Q1')");
}

void TstAbaQualificacao::cleanup()
{
    for (QWidget *j : RegistroJanelas::Todas())
        delete j;
    m_pasta.reset();
}

void TstAbaQualificacao::restricoes_data()
{
    QTest::addColumn<QString>("guardado");  // field=code stored with the FAC
    QTest::addColumn<QString>("escolhido"); // field=code chosen on the tab
    QTest::addColumn<QString>("aviso");
    // Name of the Flg_ column for the pair under test; valor is the expected stored flag, true
    // being "1".
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("valor");

    const QString njRp = "Natureza Juridica e\nRegime de Pagamento\nincompatíveis.";
    const QString aeRp = "Atividade Econômica e\nRegime de Pagamento\nincompatíveis.";
    const QString njTe = "Natureza Juridica e\nTipo de Estabelecimento\nincompatíveis.";
    const QString njRe = "Natureza Juridica e\nRegime de Enquadramento\nincompatíveis.";
    const QString aeRe = "Atividade Econômica e\nRegime de Enquadramento\nincompatíveis.";
    const QString njAe = "Natureza Juridica e\nAtividade Econômica\nincompatíveis.";
    struct Linha {
        // permitido is a code on the chosen side that no pair table joins with the stored code, so
        // its row expects no warning and a flag of 1.
        const char *nome, *guardado, *escolhido, *permitido;
        QString aviso;
        const char *flag;
    };
    // For example, "RegPag-NJ" stores nature Q1 and then chooses regime 901, which matches the
    // RRePagNJ row ('Q1', '901').
    const Linha linhas[] = {
        {"RegPag-NJ", "cmbNatJur=Q1", "cmbRegPag=901", "cmbRegPag=002", njRp, "Flg_natjur_regpag"},
        {"RegPag-AE", "txtAtvEco=9900001", "cmbRegPag=901", "cmbRegPag=002", aeRp, "Flg_atveco_regpag"},
        {"TipEst-NJ", "cmbNatJur=Q1", "cmbTipEst=Z", "cmbTipEst=2", njTe, "Flg_natjur_tipest"},
        {"RegEnq-NJ", "cmbNatJur=Q1", "cmbRegEnq=Y", "cmbRegEnq=3", njRe, "Flg_natjur_regenq"},
        {"RegEnq-AE", "txtAtvEco=9900001", "cmbRegEnq=Y", "cmbRegEnq=3", aeRe, "Flg_atveco_regenq"},
        {"NJ-TipEst", "cmbTipEst=Z", "cmbNatJur=Q1", "cmbNatJur=06", njTe, "Flg_natjur_tipest"},
        {"NJ-RegPag", "cmbRegPag=901", "cmbNatJur=Q1", "cmbNatJur=06", njRp, "Flg_natjur_regpag"},
        {"NJ-RegEnq", "cmbRegEnq=Y", "cmbNatJur=Q1", "cmbNatJur=06", njRe, "Flg_natjur_regenq"},
        {"NJ-AE", "txtAtvEco=9900001", "cmbNatJur=Q1", "cmbNatJur=06", njAe, "Flg_atveco_natjur"},
        {"AE-NJ", "cmbNatJur=Q1", "txtAtvEco=9900001", "txtAtvEco=0111302", njAe, "Flg_atveco_natjur"},
        {"AE-RegEnq", "cmbRegEnq=Y", "txtAtvEco=9900001", "txtAtvEco=0111302", aeRe, "Flg_atveco_regenq"},
        {"AE-RegPag", "cmbRegPag=901", "txtAtvEco=9900001", "txtAtvEco=0111302", aeRp, "Flg_atveco_regpag"},
    };
    for (const Linha &l : linhas) {
        // Each Linha yields two rows, one forbidden and one allowed, for 24 rows in all.
        QTest::addRow("%s forbidden", l.nome) << l.guardado << l.escolhido << l.aviso << l.flag << false;
        QTest::addRow("%s allowed", l.nome) << l.guardado << l.permitido << QString() << l.flag << true;
    }
}

// The warning (or none) when the field is left, the flag saved with the tab, and the stored flag
// put back by a cancel after the field was changed again.
void TstAbaQualificacao::restricoes()
{
    QFETCH(QString, guardado);
    QFETCH(QString, escolhido);
    QFETCH(QString, aviso);
    QFETCH(QString, flag);
    QFETCH(bool, valor);

    // Defaults that are compatible with every test code; only the stored field named in guardado
    // is overridden.
    QMap<QString, QString> codigos{
        {"cmbNatJur", "01"}, {"cmbTipEst", "1"}, {"cmbRegPag", "001"}, {"cmbRegEnq", "1"}, {"txtAtvEco", "0111301"}};
    // For example, "cmbNatJur=Q1" sets codigos["cmbNatJur"] to "Q1"; section('=', 1) takes
    // everything after the first '='.
    codigos[guardado.section('=', 0, 0)] = guardado.section('=', 1);
    insereFac(Cnpj, "01", codigos["cmbNatJur"], codigos["cmbTipEst"], codigos["cmbRegPag"], codigos["cmbRegEnq"],
              codigos["txtAtvEco"]);
    // Stored as allowed, so that only the choice below decides the flag.
    Executa("UPDATE CONTRIB SET " + flag + " = 1");

    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    MostraAba(editor, Aba);
    const QByteArray controle = escolhido.section('=', 0, 0).toLatin1();
    // Combos are set by code through EscolheCodigo, and any other control is treated as a line
    // edit. Leaving the control with Sai is what runs the pair check.
    auto escolhe = [&](const QString &codigo) {
        if (auto *combo = editor.findChild<CaixaCombinacao *>(controle))
            QVERIFY(EscolheCodigo(combo, codigo) >= 0);
        else
            Controle<QLineEdit>(editor, controle.constData())->setText(codigo);
        Sai(Controle(editor, controle.constData()));
    };
    {
        RoteiroMsgBox roteiro;
        if (!aviso.isEmpty())
            roteiro.espera(aviso, "Aviso", vbOK, vbOKOnly);
        escolhe(escolhido.section('=', 1));
        // Leaving again without a change asks nothing more.
        if (controle.startsWith("cmb"))
            Sai(Controle(editor, controle.constData()));
    }
    // The choice alone marks the tab unsaved; the save clears that mark and sets Flg_valid to N.
    QVERIFY(!editor.booAbaSalva(Aba));
    SalvaAba(editor, Aba);
    QVERIFY(editor.booAbaSalva(Aba));
    QCOMPARE(ColunaContrib(flag, Cnpj, "01"), valor ? QString("1") : QString("0"));
    QCOMPARE(ColunaContrib("Flg_valid", Cnpj, "01"), QString("N"));

    // Another value, then cancel: the flag saved comes back, not the one of the value given up.
    {
        CaixasVistas vistas;
        // For a forbidden row this goes back to the default compatible code; CaixasVistas collects
        // whatever boxes the choice raises, so none has to be declared.
        escolhe(valor ? escolhido.section('=', 1) : codigos.value(QString::fromLatin1(controle)));
    }
    CancelaAba(editor, Aba);
    SalvaAba(editor, Aba);
    // The cancel restores the saved state, so saving again writes the same flag as the first save.
    QCOMPARE(ColunaContrib(flag, Cnpj, "01"), valor ? QString("1") : QString("0"));
}

void TstAbaQualificacao::naturezaRecusada()
{
    // A CPF with two FACs; the nature Q2 limits the FACs of one person.
    Executa("INSERT INTO NATJUR (Co_natureza_juridica, No_natureza_juridica, In_restricao_quant_fac) "
            "VALUES ('Q2', 'Limitada', 'S')");
    // Both FACs belong to the same CPF and are edited through sequence 02.
    insereFac(Cpf, "01", "11", "1", "001", "1", "0111301");
    insereFac(Cpf, "02", "11", "1", "001", "1", "0111301");
    frmAtualizaContribuinte &editor = AlteraFac(Cpf, "02");
    MostraAba(editor, Aba);
    auto *natureza = Controle<CaixaCombinacao>(editor, "cmbNatJur");
    const int anterior = natureza->ListIndex();
    QVERIFY(anterior >= 0);
    QVERIFY(EscolheCodigo(natureza, "Q2") >= 0);
    {
        RoteiroMsgBox roteiro;
        // Choosing Q2 is refused because the CPF already has a FAC.
        roteiro.espera("Esta Natureza Jurídica não pode ser selecionada,\n"
                       "em virtude de CPF/CNPJ não definido ou Contribuinte já cadastrado.",
                       "Pelmora");
        Sai(natureza);
    }
    // The refused nature is put back to its previous index, and the tab stays saved.
    QCOMPARE(natureza->ListIndex(), anterior);
    QVERIFY(editor.booAbaSalva(Aba));
}

// clang-format off
void TstAbaQualificacao::atividadeDigitada_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("alterada");

    // A 7-digit code absent from the table is refused with a warning and the field is emptied, so
    // the tab stays saved.
    QTest::newRow("unknown code") << "1234567" << "Código incorreto para Atividade Econômica" << "" << false;
    QTest::newRow("short code") << "01113" << "Código incorreto para Atividade Econômica" << "" << false;
    // The key filter drops the letters, leaving "0111302", a known code that differs from the
    // stored "0111301", so the tab is marked.
    QTest::newRow("letters dropped") << "01a113b02" << "" << "0111302" << true;
    // Typing the stored code again is not a change.
    QTest::newRow("the stored code again") << "0111301" << "" << "0111301" << false;
    // Emptying the field is a change, and it also clears the activity name shown beside it.
    QTest::newRow("emptied") << "" << "" << "" << true;
}
// clang-format on

void TstAbaQualificacao::atividadeDigitada()
{
    QFETCH(QString, digitado);
    QFETCH(QString, mensagem);
    QFETCH(QString, texto);
    QFETCH(bool, alterada);

    insereFac(Cnpj, "01", "01", "1", "001", "1", "0111301");
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    MostraAba(editor, Aba);
    auto *atividade = Controle<EntradaTexto>(editor, "txtAtvEco");
    atividade->clear();
    QTest::keyClicks(atividade, digitado);
    RoteiroMsgBox roteiro;
    if (!mensagem.isEmpty())
        roteiro.espera(mensagem, "Atenção");
    Sai(atividade);
    QCOMPARE(atividade->text(), texto);
    // The tab counts as saved exactly when the typed value changed nothing.
    QCOMPARE(editor.booAbaSalva(Aba), !alterada);
    if (digitado.isEmpty())
        QCOMPARE(Controle<QLineEdit>(editor, "txtNoAtividade")->text(), QString());
}

// A pick fills code and name, runs the activity's pair checks and marks the tab.
void TstAbaQualificacao::atividadeEscolhida()
{
    // The stored nature is Q1, which RNatJuAE pairs with 9900001.
    insereFac(Cnpj, "01", "Q1", "1", "001", "1", "0111301");
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    MostraAba(editor, Aba);
    {
        RespondedorNoEscopo<RespondedorAtividade> picker(InstalaRespondedorAtividade, [] {
            return std::optional<ItemEscolhido>(ItemEscolhido{"9900001", "Atividade de teste"});
        });
        RoteiroMsgBox roteiro;
        // The warning does not stop the pick: code, name and strCodAtividade are still filled in
        // below.
        roteiro.espera("Natureza Juridica e\nAtividade Econômica\nincompatíveis.", "Aviso");
        Clica(editor, "cmdTabAtiv");
    }
    QCOMPARE(Controle<QLineEdit>(editor, "txtAtvEco")->text(), QString("9900001"));
    QCOMPARE(Controle<QLineEdit>(editor, "txtNoAtividade")->text(), QString("Atividade de teste"));
    QCOMPARE(editor.strCodAtividade, QString("9900001"));
    QVERIFY(!editor.booAbaSalva(Aba));
    QCOMPARE(Controle<QLabel>(editor, "lblMensagem")->text(), QString(" dados não salvos ... "));
    SalvaAba(editor, Aba);
    QCOMPARE(ColunaContrib("Co_ativ_economica", Cnpj, "01"), QString("9900001"));
    // The forbidden pair is saved with its flag at 0.
    QCOMPARE(ColunaContrib("Flg_atveco_natjur", Cnpj, "01"), QString("0"));

    // Closed without a pick: nothing changes.
    RespondedorNoEscopo<RespondedorAtividade> nada(InstalaRespondedorAtividade,
                                                   [] { return std::optional<ItemEscolhido>(); });
    // The responder returns an empty optional, as if the picker were closed without a choice.
    Clica(editor, "cmdTabAtiv");
    QCOMPARE(Controle<QLineEdit>(editor, "txtAtvEco")->text(), QString("9900001"));
    QVERIFY(editor.booAbaSalva(Aba));
}

void TstAbaQualificacao::salvarHabilitaSocios()
{
    insereFac(Cnpj, "01", "", "", "", "", "");
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    auto *abas = Controle<QTabWidget>(editor, "mpgAtualizaContrib");
    // Tab 5 holds the partners; it starts disabled for a FAC with an empty nature.
    QVERIFY(!abas->isTabEnabled(5));
    MostraAba(editor, Aba);
    SalvaAba(editor, Aba);
    // Saving with the nature still empty does not enable the partners tab.
    QVERIFY(!abas->isTabEnabled(5));
    QVERIFY(EscolheCodigo(Controle<CaixaCombinacao>(editor, "cmbNatJur"), "06") >= 0);
    Sai(Controle(editor, "cmbNatJur"));
    SalvaAba(editor, Aba);
    // Once nature "06" is saved, the partners tab is enabled.
    QVERIFY(abas->isTabEnabled(5));
    QCOMPARE(ColunaContrib("Co_natureza_juridica", Cnpj, "01"), QString("06"));
}

QTEST_MAIN(TstAbaQualificacao)
#include "tst_abaqualificacao.moc"
