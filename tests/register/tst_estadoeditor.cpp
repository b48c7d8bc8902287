// The editor's state as a value: what a reuse, a cancel, a key change or a close leaves in the
// window and in the data file, each in the order a user meets it.

#include "BotaoOpcao.h"
#include "CaixaTexto.h"
#include "FixtureAbas.h"
#include "JanelasDeTeste.h"
#include "RoteiroMsgBox.h"

#include <QMdiSubWindow>

#include <memory>
#include <tuple>

namespace {

const QString Cnpj = QStringLiteral("11222333000181");
const QString Cpf = QStringLiteral("52998224725");
const QString OutroCpf = QStringLiteral("12345678909");
const QString PerguntaIdentificacao = QStringLiteral("Dados de Identificação não salvos.\nDeseja salvar ?");

// A company that rents its premises, with a licence and an area in use.
void insereEmpresa()
{
    InsereFac({Cnpj, "01", "Empresa"});
    Executa("UPDATE CONTRIB SET Nu_alvara = '123', Nu_area_utilizada = '12345', Co_qualificacao_predio = '2' "
            "WHERE Nu_cpf_cgc_contrib = ?",
            {Cnpj});
}

// What a box shows, prompts included, whatever its reading kind.
QString mostrado(frmAtualizaContribuinte &editor, const QString &nome)
{
    return static_cast<QLineEdit *>(Controle<MaskEdBox>(editor, nome))->text();
}

}

class TstEstadoEditor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void reusoNaoHerdaCondicao();
    void abaVistaDepoisDoReuso();
    void cancelaDesfazSaidaDaChave();
    void trocaChaveAtualizaOutrasAbas();
    void trocaChaveDeixaProdutorNaoSalvo();
    void fechaPelaBarraPergunta();
    void mascarasDoSocio_data();
    void mascarasDoSocio();
    void saidaComparaComSalvo_data();
    void saidaComparaComSalvo();

private:
    std::unique_ptr<PastaCadastro> m_pasta;
};

void TstEstadoEditor::init() { m_pasta = std::make_unique<PastaCadastro>(); }

void TstEstadoEditor::cleanup()
{
    for (QWidget *j : RegistroJanelas::Todas())
        delete j;
    m_pasta.reset();
}

// A FAC with no condition, opened after one with "02", neither shows nor saves "02".
void TstEstadoEditor::reusoNaoHerdaCondicao()
{
    InsereFac({Cpf, "01", "Arrendatário"});
    InsereFac({OutroCpf, "01", "Sem condição"});
    Executa("UPDATE CONTRIB SET co_condicao_contribuinte = '02' WHERE Nu_cpf_cgc_contrib = ?", {Cpf});
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = AlteraFac(Cpf, "01");
    auto *condicao = Controle<CaixaCombinacao>(editor, "cmbCondicaoContribuinte");
    QCOMPARE(condicao->Text(), QStringLiteral("02 ARRENDATÁRIO"));
    QCOMPARE(&AlteraFac(OutroCpf, "01"), &editor);
    QCOMPARE(condicao->ListIndex(), -1);
    MostraAba(editor, 6);
    Digita(editor, "txtAreaTotal", "10");
    SalvaAba(editor, 6);
    QVERIFY(editor.booAbaSalva(6));
    QCOMPARE(ColunaContrib("co_condicao_contribuinte", OutroCpf, "01"), QString());
    QCOMPARE(ColunaContrib("nu_area_total", OutroCpf, "01"), QStringLiteral("1000"));
    QCOMPARE(ColunaContrib("co_condicao_contribuinte", Cpf, "01"), QStringLiteral("02"));
}

// A tab first shown after the editor took another FAC shows that FAC's saved values, unchanged:
// nothing of the FAC opened first, and nothing asked when the window closes.
void TstEstadoEditor::abaVistaDepoisDoReuso()
{
    InsereFac({Cnpj, "01", "Empresa"});
    InsereFac({Cpf, "01", "Produtor"});
    Executa("UPDATE CONTRIB SET No_contador = 'Contador A', No_bairro_corresp = 'Centro' WHERE Nu_cpf_cgc_contrib = ?",
            {Cnpj});
    Executa("UPDATE CONTRIB SET No_contador = 'Contador B', nu_area_total = '10000' WHERE Nu_cpf_cgc_contrib = ?",
            {Cpf});
    RoteiroMsgBox semCaixas;
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    QCOMPARE(&AlteraFac(Cpf, "01"), &editor);
    for (const auto &[aba, campo, valor] :
         {std::tuple{4, "txtNomeCont", "Contador B"}, std::tuple{2, "txtBairroCorresp", ""},
          std::tuple{6, "txtAreaTotal", "100,00"}}) {
        MostraAba(editor, aba);
        QCOMPARE(Controle<QLineEdit>(editor, QLatin1String(campo))->text(), QLatin1String(valor));
        QVERIFY(editor.booAbaSalva(aba));
    }
    QVERIFY(editor.close());
}

// Cancel on the identification tab after a CPF was typed into a company's key box puts the key
// back and, with it, the company's fields of the address tab, which then saves them unchanged.
void TstEstadoEditor::cancelaDesfazSaidaDaChave()
{
    insereEmpresa();
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    Digita(editor, "txtCpfCgc", Cpf);
    auto *alvara = Controle<QLineEdit>(editor, "txtAlvara");
    auto *area = Controle<QLineEdit>(editor, "txtAreaUtilizada");
    QVERIFY(!alvara->isEnabled());
    QCOMPARE(alvara->text(), QString());
    CancelaAba(editor, 0);
    QCOMPARE(Controle<QLineEdit>(editor, "txtCpfCgc")->text(), QStringLiteral("11.222.333/0001-81"));
    QVERIFY(alvara->isEnabled());
    QVERIFY(area->isEnabled());
    QCOMPARE(alvara->text(), QStringLiteral("123"));
    QCOMPARE(area->text(), QStringLiteral("123,45"));
    QVERIFY(Controle<BotaoOpcao>(editor, "optAlugado")->Value());
    QVERIFY(editor.booAbaSalva(0));
    QVERIFY(editor.booAbaSalva(1));

    MostraAba(editor, 1);
    Digita(editor, "txtLogradouro", "Rua Nova");
    SalvaAba(editor, 1);
    QVERIFY(editor.booAbaSalva(1));
    QCOMPARE(ColunaContrib("No_logradouro", Cnpj, "01"), QStringLiteral("RUA NOVA"));
    QCOMPARE(ColunaContrib("Nu_alvara", Cnpj, "01"), QStringLiteral("123"));
    QCOMPARE(ColunaContrib("Nu_area_utilizada", Cnpj, "01"), QStringLiteral("12345"));
    QCOMPARE(ColunaContrib("Co_qualificacao_predio", Cnpj, "01"), QStringLiteral("2"));
}

// A company turned CPF has its premises emptied in the data file; a Cancel on the address tab
// afterwards does not bring the company's values back for the next save to store.
void TstEstadoEditor::trocaChaveAtualizaOutrasAbas()
{
    insereEmpresa();
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    Digita(editor, "txtCpfCgc", Cpf);
    SalvaAba(editor, 0);
    QVERIFY(editor.booAbaSalva(0));
    QCOMPARE(ColunaContrib("Nu_alvara", Cpf, "01"), QString());
    QCOMPARE(editor.FacSalva().endereco.alvara, QString());
    QCOMPARE(editor.FacSalva().endereco.areaUtilizada, QString());
    QCOMPARE(editor.FacSalva().endereco.qualificacaoPredio, QString());

    MostraAba(editor, 1);
    CancelaAba(editor, 1);
    Digita(editor, "txtLogradouro", "Rua Nova");
    SalvaAba(editor, 1);
    QVERIFY(editor.booAbaSalva(1));
    QCOMPARE(ColunaContrib("Nu_alvara", Cpf, "01"), QString());
    QCOMPARE(ColunaContrib("Nu_area_utilizada", Cpf, "01"), QString());
    // A CPF's premises, not asked, are saved as owned.
    QCOMPARE(ColunaContrib("Co_qualificacao_predio", Cpf, "01"), QStringLiteral("1"));
}

// The rural producer's columns a key change empties stay on the tab as unsaved data: Cancel
// shows the emptied FAC, a save writes them back.
void TstEstadoEditor::trocaChaveDeixaProdutorNaoSalvo()
{
    InsereFac({Cpf, "01", "Produtor"});
    Executa("UPDATE CONTRIB SET nu_area_total = '10000' WHERE Nu_cpf_cgc_contrib = ?", {Cpf});
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = AlteraFac(Cpf, "01");
    Digita(editor, "txtCpfCgc", OutroCpf);
    SalvaAba(editor, 0);
    QCOMPARE(ColunaContrib("nu_area_total", OutroCpf, "01"), QString());
    QVERIFY(!editor.booAbaSalva(6));
    QCOMPARE(editor.FacMostrada().produtor.areaTotal, QStringLiteral("10000"));
    MostraAba(editor, 6);
    CancelaAba(editor, 6);
    QCOMPARE(Controle<QLineEdit>(editor, "txtAreaTotal")->text(), QString());
    QVERIFY(editor.booAbaSalva(6));
}

// Closing by the title bar asks as "Fechar" does: Cancel keeps the window and what was typed,
// No closes it and stores nothing.
void TstEstadoEditor::fechaPelaBarraPergunta()
{
    InsereFac({Cnpj, "01", "Empresa"});
    AreaMdiDeTeste area;
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    Digita(editor, "txtRazaoSocial", "Outro Nome");
    auto *moldura = qobject_cast<QMdiSubWindow *>(editor.parentWidget());
    QVERIFY(moldura);

    roteiro.espera(PerguntaIdentificacao, TituloAviso, vbCancel, vbYesNoCancel | vbDefaultButton1);
    QVERIFY(!moldura->close());
    QVERIFY(RegistroJanelas::EstaCarregada<frmAtualizaContribuinte>());
    QCOMPARE(Controle<QLineEdit>(editor, "txtRazaoSocial")->text(), QStringLiteral("Outro Nome"));

    roteiro.espera(PerguntaIdentificacao, TituloAviso, vbNo);
    moldura->close();
    QTRY_VERIFY(!RegistroJanelas::EstaCarregada<frmAtualizaContribuinte>());
    QVERIFY(roteiro.completo());
    QCOMPARE(ColunaContrib("No_contribuinte", Cnpj, "01"), QStringLiteral("Empresa"));
}

void TstEstadoEditor::mascarasDoSocio_data()
{
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<QString>("socio");

    QTest::newRow("CEP") << "txtCep"
                         << "txtCepSocio";
    QTest::newRow("DDD") << "txtDDD"
                         << "txtDDDSocio";
    QTest::newRow("phone") << "txtFone"
                           << "txtFoneSocio";
    QTest::newRow("fax") << "txtFax"
                         << "txtFaxSocio";
}

// The partner tab's empty boxes show their prompts as the address tab's do, with no partner
// stored, after "Novo" and after a Cancel.
void TstEstadoEditor::mascarasDoSocio()
{
    QFETCH(QString, endereco);
    QFETCH(QString, socio);
    InsereFac({Cnpj, "01", "Empresa"});
    Executa("UPDATE CONTRIB SET Co_natureza_juridica = '01'");
    InsereSocio(Cnpj, "01", Cpf);
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    const QString vazio = mostrado(editor, endereco);
    QVERIFY(vazio.contains(u'_'));
    MostraAba(editor, 5);
    QCOMPARE(mostrado(editor, socio), vazio);
    Clica(editor, "cmdNovoSocio");
    QCOMPARE(mostrado(editor, socio), vazio);
    Digita(editor, "txtNomeSocio", "Novo Sócio");
    CancelaAba(editor, 5);
    QCOMPARE(mostrado(editor, socio), vazio);

    Executa("DELETE FROM SOCIO");
    QCOMPARE(&AlteraFac(Cnpj, "01"), &editor);
    MostraAba(editor, 5);
    QCOMPARE(mostrado(editor, socio), vazio);
}

void TstEstadoEditor::saidaComparaComSalvo_data()
{
    QTest::addColumn<int>("aba");
    QTest::addColumn<QString>("campo");

    const std::pair<int, const char *> campos[] = {{0, "txtRazaoSocial"},
                                                   {0, "txtNomeFantasia"},
                                                   {1, "txtComplemento"},
                                                   {1, "txtNumero"},
                                                   {1, "txtEmail"},
                                                   {1, "txtDDD"},
                                                   {1, "txtFone"},
                                                   {1, "txtFax"},
                                                   {1, "cmbTpLogr"},
                                                   {2, "txtEnderecoCorresp"},
                                                   {2, "txtBairroCorresp"},
                                                   {2, "txtDistritoCorresp"},
                                                   {2, "txtMunicipioCorresp"},
                                                   {2, "txtEmailCorresp"},
                                                   {2, "txtDDDCorresp"},
                                                   {2, "cmbUfCorresp"},
                                                   {3, "cmbRegFis"},
                                                   {4, "txtNomeCont"},
                                                   {4, "txtEnderecoCont"},
                                                   {4, "txtBairroCont"},
                                                   {4, "txtFaxCont"},
                                                   {4, "cmbUfCont"},
                                                   {4, "cmbUfCRC"},
                                                   {5, "txtNomeSocio"},
                                                   {5, "txtEnderecoSocio"},
                                                   {5, "txtBairroSocio"},
                                                   {5, "txtMunicipioSocio"},
                                                   {5, "txtDDDSocio"},
                                                   {5, "cmbUfSocio"},
                                                   {5, "cmbRGUf"},
                                                   {6, "cmbTipDoc"}};
    for (const auto &[aba, campo] : campos)
        QTest::newRow(campo) << aba << QString::fromLatin1(campo);
}

// Leaving a field as it was saved marks nothing (a text box's blanks trimmed first); leaving it
// changed marks its tab, and Cancel puts the saved value back.
void TstEstadoEditor::saidaComparaComSalvo()
{
    QFETCH(int, aba);
    QFETCH(QString, campo);
    InsereFac({Cnpj, "01", "Empresa"});
    InsereFac({Cpf, "01", "Produtor"});
    Executa("UPDATE CONTRIB SET Co_natureza_juridica = '01', No_fantasia = 'Fantasia', No_bairro_corresp = 'Centro'");
    InsereSocio(Cnpj, "01", OutroCpf);
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = AlteraFac(aba == 6 ? Cpf : Cnpj, "01");
    MostraAba(editor, aba);
    QWidget *controle = editor.Campo(campo);
    QVERIFY(controle);
    auto *combo = qobject_cast<CaixaCombinacao *>(controle);
    auto *caixa = qobject_cast<QLineEdit *>(controle);
    const QString salvo = combo ? combo->currentText() : caixa->text();

    if (auto *texto = qobject_cast<CaixaTexto *>(controle))
        texto->setText(salvo + QStringLiteral("  "));
    Sai(controle);
    QVERIFY(editor.booAbaSalva(aba));
    QCOMPARE(combo ? combo->currentText() : caixa->text(), salvo);

    if (combo) {
        combo->setListIndex((combo->ListIndex() + 1) % combo->ListCount());
        Sai(combo);
    } else {
        Digita(editor, campo, QStringLiteral("12"));
    }
    QVERIFY(!editor.booAbaSalva(aba));
    CancelaAba(editor, aba);
    QVERIFY(editor.booAbaSalva(aba));
    QCOMPARE(combo ? combo->currentText() : caixa->text(), salvo);
}

QTEST_MAIN(TstEstadoEditor)
#include "tst_estadoeditor.moc"
