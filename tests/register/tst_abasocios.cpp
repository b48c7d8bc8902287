/*
 * Tests the partners tab: the list and the detail fields, entering and saving a new partner,
 * deletion, cancel, and the prompt when switching away from unsaved edits. It also covers
 * participation formatting, cargo and nature restrictions, company partners by payment regime,
 * duplicate keys and the one-partner rule of nature 04. abre inserts a FAC with Bruno and then Ana
 * as partners and opens tab 5, where Ana is listed first. Results are read back from SOCIO with
 * colunaSocio and from CONTRIB with ColunaContrib.
 */
#include "CaixaLista.h"
#include "FixtureAbas.h"
#include "MaskEdBox.h"
#include "RoteiroMsgBox.h"

#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace {

const QString Cnpj = QStringLiteral("11222333000181");
const QString Ana = QStringLiteral("52998224725");
const QString Bruno = QStringLiteral("39053344705");
const QString Carla = QStringLiteral("11144477735");
const QString EmpresaSocia = QStringLiteral("11444777000161");
// Tab index for the partners tab.
constexpr int Aba = 5;
// Question asked when another partner is selected while the shown one has unsaved edits.
const QString Pergunta = QStringLiteral("Salvar dados do sócio ?");

// The FAC always uses Cnpj with sequence '01'; natureza and regime drive the cargo and CNPJ
// checks.
void insereFac(const QString &natureza, const QString &regime)
{
    Executa("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte, Co_natureza_juridica, "
            "Co_regime_pagam, Flg_valid, Flg_gera) VALUES (?, '01', 'Teste', ?, ?, 'S', 'S')",
            {Cnpj, natureza, regime});
}

void insereSocio(const QString &chave, const QString &nome, const QString &cargo)
{
    // Every partner is stored with participation '05000', shown as "050,00", and start date
    // '20200101', shown as "01/01/2020".
    Executa("INSERT INTO SOCIO (Cpf_cgc_contribuinte, Nu_sequencial, Cpf_cgc_socio, No_socio, Co_cargo_socio, "
            "Pe_part_societaria, Da_inicio_part_societaria) VALUES (?, '01', ?, ?, ?, '05000', '20200101')",
            {Cnpj, chave, nome, cargo});
}

QString colunaSocio(const QString &coluna, const QString &chave)
{
    EscopoBanco b;
    const Registros rs = b.consulta(
        "SELECT " + coluna + " FROM SOCIO WHERE Cpf_cgc_contribuinte = ? AND Cpf_cgc_socio = ?", {Cnpj, chave});
    return rs.eof() ? QStringLiteral("<none>") : rs.texto(0);
}

void digita(MaskEdBox *caixa, const QString &texto)
{
    // Starts typing at the first mask position so that the keystrokes fill the mask from the left.
    caixa->setSelStart(0);
    QTest::keyClicks(caixa, texto);
}

void escolheCargo(frmAtualizaContribuinte &editor, const QString &nome)
{
    auto *cargo = Controle<CaixaCombinacao>(editor, "cmbCargoSocio");
    // Selects by displayed text, such as "Sócio" or "Procurador", not by stored code.
    cargo->setListIndex(cargo->findText(nome));
    QVERIFY(cargo->ListIndex() >= 0);
}

// Rows are the masked key, four spaces and the partner name.
QStringList linhas(frmAtualizaContribuinte &editor)
{
    auto *lista = Controle<CaixaLista>(editor, "lstSocio");
    QStringList l;
    for (int i = 0; i < lista->ListCount(); ++i)
        l << lista->List(i);
    return l;
}

}

class TstAbaSocios : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lista();
    void novoSalva();
    void semSocios();
    void exclui_data();
    void exclui();
    void cancela();
    void cancelaNovo();
    void troca_data();
    void troca();
    void participacao_data();
    void participacao();
    void cargoProibido();
    void socioCnpj_data();
    void socioCnpj();
    void socioJaCadastrado();
    void socioUnico_data();
    void socioUnico();

private:
    // Defaults to nature "01" and regime "001", which admit both partners and a company partner.
    frmAtualizaContribuinte &abre(const QString &natureza = "01", const QString &regime = "001");
    std::unique_ptr<PastaCadastro> m_pasta;
};

void TstAbaSocios::init() { m_pasta = std::make_unique<PastaCadastro>(); }

void TstAbaSocios::cleanup()
{
    for (QWidget *j : RegistroJanelas::Todas())
        delete j;
    m_pasta.reset();
}

frmAtualizaContribuinte &TstAbaSocios::abre(const QString &natureza, const QString &regime)
{
    insereFac(natureza, regime);
    insereSocio(Bruno, "Bruno Souza", "02");
    insereSocio(Ana, "Ana Lima", "01");
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    MostraAba(editor, Aba);
    return editor;
}

void TstAbaSocios::lista()
{
    frmAtualizaContribuinte &editor = abre();
    // Ana is listed first although Bruno was inserted first.
    QCOMPARE(linhas(editor), (QStringList{"529.982.247-25    Ana Lima", "390.533.447-05    Bruno Souza"}));
    // The first row is selected on opening, and its data fill the detail fields.
    QCOMPARE(Controle<CaixaLista>(editor, "lstSocio")->ListIndex(), 0);
    QCOMPARE(Controle<QLineEdit>(editor, "txtNomeSocio")->text(), QString("Ana Lima"));
    QCOMPARE(Controle<QLineEdit>(editor, "txtParticipacaoSocio")->text(), QString("050,00"));
    QCOMPARE(Controle<QLineEdit>(editor, "txtDataInicioPartSocio")->text(), QString("01/01/2020"));
    QVERIFY(Controle<QPushButton>(editor, "cmdNovoSocio")->isEnabled());
    QVERIFY(editor.booAbaSalva(Aba));
}

void TstAbaSocios::novoSalva()
{
    frmAtualizaContribuinte &editor = abre();
    // The new-partner state clears the key, removes its mask so that a CPF or a CNPJ can be typed,
    // zeroes the participation and deselects the list.
    Clica(editor, "cmdNovoSocio");
    auto *chave = Controle<MaskEdBox>(editor, "txtCpfCgcSocio");
    QCOMPARE(chave->text(), QString());
    QCOMPARE(chave->Mask(), QString());
    QCOMPARE(Controle<QLineEdit>(editor, "txtParticipacaoSocio")->text(), QString("000,00"));
    QVERIFY(!Controle<QPushButton>(editor, "cmdNovoSocio")->isEnabled());
    QVERIFY(!Controle<QPushButton>(editor, "cmdExcluirSocio")->isEnabled());
    QCOMPARE(Controle<CaixaLista>(editor, "lstSocio")->ListIndex(), -1);

    Entra(chave);
    digita(chave, Carla);
    Sai(chave);
    // Eleven digits receive the CPF mask when the field is left.
    QCOMPARE(chave->text(), QString("111.444.777-35"));
    auto *nome = Controle<QLineEdit>(editor, "txtNomeSocio");
    nome->setText("Carla Dias");
    Sai(nome);
    escolheCargo(editor, "Sócio");
    Sai(Controle(editor, "cmbCargoSocio"));
    auto *participacao = Controle<QLineEdit>(editor, "txtParticipacaoSocio");
    participacao->clear();
    // The leading zeros are absorbed: "0050" is shown as "050,00" and stored as "05000".
    QTest::keyClicks(participacao, "0050");
    Sai(participacao);
    QCOMPARE(participacao->text(), QString("050,00"));
    QVERIFY(!editor.booAbaSalva(Aba));
    SalvaAba(editor, Aba);

    QVERIFY(editor.booAbaSalva(Aba));
    QCOMPARE(linhas(editor).last(), QString("111.444.777-35    Carla Dias"));
    // The saved new partner is appended last and selected, at index 2.
    QCOMPARE(Controle<CaixaLista>(editor, "lstSocio")->ListIndex(), 2);
    QCOMPARE(colunaSocio("No_socio", Carla), QString("Carla Dias"));
    QCOMPARE(colunaSocio("Pe_part_societaria", Carla), QString("05000"));
    // The cargo "Sócio" is stored as code "01"; no start date was typed, so that column is empty.
    QCOMPARE(colunaSocio("Co_cargo_socio", Carla), QString("01"));
    QCOMPARE(colunaSocio("Da_inicio_part_societaria", Carla), QString());
    QCOMPARE(ColunaContrib("Flg_valid", Cnpj, "01"), QString("N"));
    QVERIFY(Controle<QPushButton>(editor, "cmdNovoSocio")->isEnabled());
}

void TstAbaSocios::semSocios()
{
    insereFac("01", "001");
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    MostraAba(editor, Aba);
    QVERIFY(linhas(editor).isEmpty());
    // Without partners the tab starts in new-partner mode: the participation is zeroed, the date
    // shows its placeholders, and New and Delete are disabled.
    QCOMPARE(Controle<QLineEdit>(editor, "txtParticipacaoSocio")->text(), QString("000,00"));
    QCOMPARE(Controle<QLineEdit>(editor, "txtDataFimPartSocio")->text(), QString("__/__/____"));
    QVERIFY(!Controle<QPushButton>(editor, "cmdNovoSocio")->isEnabled());
    QVERIFY(!Controle<QPushButton>(editor, "cmdExcluirSocio")->isEnabled());
    // The first partner is typed straight away and saved as a new one.
    auto *chave = Controle<MaskEdBox>(editor, "txtCpfCgcSocio");
    Entra(chave);
    digita(chave, Ana);
    Sai(chave);
    escolheCargo(editor, "Sócio");
    SalvaAba(editor, Aba);
    QCOMPARE(colunaSocio("Co_cargo_socio", Ana), QString("01"));
    QCOMPARE(linhas(editor).size(), 1);
}

void TstAbaSocios::exclui_data()
{
    QTest::addColumn<int>("resposta");
    QTest::addColumn<QStringList>("restantes");
    QTest::addColumn<QString>("flgValid");

    // Yes deletes Bruno and sets Flg_valid and Flg_gera to N; No leaves the row and both flags at
    // S.
    QTest::newRow("Yes") << int(vbYes) << QStringList{"529.982.247-25    Ana Lima"} << "N";
    QTest::newRow("No") << int(vbNo) << QStringList{"529.982.247-25    Ana Lima", "390.533.447-05    Bruno Souza"}
                        << "S";
}

void TstAbaSocios::exclui()
{
    QFETCH(int, resposta);
    QFETCH(QStringList, restantes);
    QFETCH(QString, flgValid);

    frmAtualizaContribuinte &editor = abre();
    Controle<CaixaLista>(editor, "lstSocio")->setListIndex(1);
    QCOMPARE(Controle<QLineEdit>(editor, "txtNomeSocio")->text(), QString("Bruno Souza"));
    {
        RoteiroMsgBox roteiro;
        // The box is answered with resposta and offers Yes/No buttons with the question icon.
        roteiro.espera("Confirma Exclusão de Sócio ?", "Aviso", resposta, vbYesNo | vbQuestion);
        Clica(editor, "cmdExcluirSocio");
    }
    QCOMPARE(linhas(editor), restantes);
    QCOMPARE(colunaSocio("No_socio", Bruno), resposta == vbYes ? QString("<none>") : QString("Bruno Souza"));
    QCOMPARE(ColunaContrib("Flg_valid", Cnpj, "01"), flgValid);
    QCOMPARE(ColunaContrib("Flg_gera", Cnpj, "01"), flgValid);
    if (resposta == vbYes) {
        // After a deletion the remaining first partner is selected and shown.
        QCOMPARE(Controle<QLineEdit>(editor, "txtNomeSocio")->text(), QString("Ana Lima"));
        // The last one deleted: back to typing a new partner.
        RoteiroMsgBox roteiro;
        roteiro.espera("Confirma Exclusão de Sócio ?", "Aviso", vbYes);
        Clica(editor, "cmdExcluirSocio");
        QVERIFY(linhas(editor).isEmpty());
        QCOMPARE(Controle<QLineEdit>(editor, "txtNomeSocio")->text(), QString());
        QVERIFY(!Controle<QPushButton>(editor, "cmdExcluirSocio")->isEnabled());
    }
}

void TstAbaSocios::cancela()
{
    frmAtualizaContribuinte &editor = abre();
    auto *nome = Controle<QLineEdit>(editor, "txtNomeSocio");
    nome->setText("Ana Lima Alterada");
    Sai(nome);
    QVERIFY(!editor.booAbaSalva(Aba));
    CancelaAba(editor, Aba);
    // The cancel restores the stored name, marks the tab saved and clears the unsaved-data label.
    QCOMPARE(nome->text(), QString("Ana Lima"));
    QVERIFY(editor.booAbaSalva(Aba));
    QCOMPARE(Controle<QLabel>(editor, "lblMensagem")->text(), QString());
}

void TstAbaSocios::cancelaNovo()
{
    frmAtualizaContribuinte &editor = abre();
    Controle<CaixaLista>(editor, "lstSocio")->setListIndex(1);
    Clica(editor, "cmdNovoSocio");
    auto *chave = Controle<MaskEdBox>(editor, "txtCpfCgcSocio");
    Entra(chave);
    digita(chave, Carla);
    Sai(chave);
    CancelaAba(editor, Aba);
    // Cancelling a new partner selects the first row, not the row selected before New.
    QCOMPARE(Controle<CaixaLista>(editor, "lstSocio")->ListIndex(), 0);
    QCOMPARE(Controle<QLineEdit>(editor, "txtNomeSocio")->text(), QString("Ana Lima"));
    QVERIFY(Controle<QPushButton>(editor, "cmdNovoSocio")->isEnabled());
    QVERIFY(Controle<QPushButton>(editor, "cmdExcluirSocio")->isEnabled());
    QVERIFY(editor.booAbaSalva(Aba));
}

void TstAbaSocios::troca_data()
{
    QTest::addColumn<bool>("porClique");
    QTest::addColumn<int>("resposta");
    QTest::addColumn<QString>("gravado");

    // The partner the list showed first, and one reached by a click: both ask.
    QTest::newRow("shown first, Yes") << false << int(vbYes) << "Ana Nova";
    // porClique true selects Ana by moving to row 1 and back; gravado is the name expected in
    // SOCIO after the answer.
    QTest::newRow("shown first, No") << false << int(vbNo) << "Ana Lima";
    QTest::newRow("shown first, Cancel") << false << int(vbCancel) << "Ana Lima";
    QTest::newRow("reached by a click, Yes") << true << int(vbYes) << "Ana Nova";
    QTest::newRow("reached by a click, No") << true << int(vbNo) << "Ana Lima";
    QTest::newRow("reached by a click, Cancel") << true << int(vbCancel) << "Ana Lima";
}

void TstAbaSocios::troca()
{
    QFETCH(bool, porClique);
    QFETCH(int, resposta);
    QFETCH(QString, gravado);

    frmAtualizaContribuinte &editor = abre();
    auto *lista = Controle<CaixaLista>(editor, "lstSocio");
    auto *nome = Controle<QLineEdit>(editor, "txtNomeSocio");
    if (porClique) {
        lista->setListIndex(1);
        lista->setListIndex(0);
    }
    nome->setText("Ana Nova");
    Sai(nome);
    {
        RoteiroMsgBox roteiro;
        // Selecting row 1 with an unsaved name edit asks the question with Yes/No/Cancel buttons.
        roteiro.espera(Pergunta, "Atenção", resposta, vbYesNoCancel);
        lista->setListIndex(1);
    }
    QCOMPARE(colunaSocio("No_socio", Ana), gravado);
    // Yes saves Ana and moves on; No discards the edit and moves on; Cancel keeps row 0 with the
    // edit shown and the tab unsaved.
    const bool fica = resposta == vbCancel;
    QCOMPARE(lista->ListIndex(), fica ? 0 : 1);
    QCOMPARE(nome->text(), fica ? QString("Ana Nova") : QString("Bruno Souza"));
    QCOMPARE(editor.booAbaSalva(Aba), !fica);
    if (resposta == vbYes)
        QCOMPARE(lista->List(0), QString("529.982.247-25    Ana Nova"));
}

// clang-format off
void TstAbaSocios::participacao_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("mostrado");
    QTest::addColumn<QString>("gravado");

    // The display is three integer digits and two decimals, and the stored value is the same five
    // digits without the comma.
    QTest::newRow("leading zeros") << "0050" << "" << "050,00" << "05000";
    QTest::newRow("lone comma") << "," << "" << "000,00" << "00000";
    // Extra decimals are cut off, not rounded: "12,345" becomes "012,34".
    QTest::newRow("more than two decimals") << "12,345" << "" << "012,34" << "01234";
    // The key filter drops the second comma, leaving "1,25".
    QTest::newRow("second comma refused by the key filter") << "1,2,5" << "" << "001,25" << "00125";
    QTest::newRow("letters refused") << "1a0" << "" << "010,00" << "01000";
    // A value above 100 warns and resets the field to zero.
    QTest::newRow("over 100") << "100,50" << "Participação do sócio\nnão pode ser maior que 100,00%" << "000,00"
                              << "00000";
    QTest::newRow("100") << "100" << "" << "100,00" << "10000";
}
// clang-format on

void TstAbaSocios::participacao()
{
    QFETCH(QString, digitado);
    QFETCH(QString, mensagem);
    QFETCH(QString, mostrado);
    QFETCH(QString, gravado);

    // The edit applies to Ana, the partner selected on opening, and is saved on her row.
    frmAtualizaContribuinte &editor = abre();
    auto *participacao = Controle<QLineEdit>(editor, "txtParticipacaoSocio");
    participacao->clear();
    QTest::keyClicks(participacao, digitado);
    {
        RoteiroMsgBox roteiro;
        if (!mensagem.isEmpty())
            roteiro.espera(mensagem, "Atenção");
        Sai(participacao);
    }
    QCOMPARE(participacao->text(), mostrado);
    SalvaAba(editor, Aba);
    QCOMPARE(colunaSocio("Pe_part_societaria", Ana), gravado);
}

// Natureza 04 and cargo 02 form a forbidden pair of the shipped table: the cargo is put back.
void TstAbaSocios::cargoProibido()
{
    // Nature "04" with regime "001"; Ana, with cargo "01", is selected.
    frmAtualizaContribuinte &editor = abre("04");
    auto *cargo = Controle<CaixaCombinacao>(editor, "cmbCargoSocio");
    const int anterior = cargo->ListIndex();
    escolheCargo(editor, "Sócio-Gerente");
    {
        RoteiroMsgBox roteiro;
        roteiro.espera("Natureza Jurídica e\nCargo do Sócio\nincompatíveis.", "Aviso");
        Sai(cargo);
    }
    // The refused cargo is put back, and the tab stays saved.
    QCOMPARE(cargo->ListIndex(), anterior);
    QVERIFY(editor.booAbaSalva(Aba));
    // An allowed cargo stays and marks the tab.
    escolheCargo(editor, "Diretor");
    Sai(cargo);
    QCOMPARE(cargo->Text(), QString("Diretor"));
    QVERIFY(!editor.booAbaSalva(Aba));
    // A cargo without participation empties and closes the box.
    QCOMPARE(Controle<QLineEdit>(editor, "txtParticipacaoSocio")->text(), QString("000,00"));
    // The participation box is also disabled, so it can no longer be typed into.
    QVERIFY(!Controle<QLineEdit>(editor, "txtParticipacaoSocio")->isEnabled());
}

void TstAbaSocios::socioCnpj_data()
{
    QTest::addColumn<QString>("regime");
    QTest::addColumn<bool>("recusado");

    // Regime "001" admits a company partner, "003" refuses it, and an empty regime skips the
    // check.
    QTest::newRow("regime that admits a company") << "001" << false;
    QTest::newRow("regime that does not") << "003" << true;
    QTest::newRow("no regime") << "" << false;
}

void TstAbaSocios::socioCnpj()
{
    QFETCH(QString, regime);
    QFETCH(bool, recusado);

    frmAtualizaContribuinte &editor = abre("01", regime);
    Clica(editor, "cmdNovoSocio");
    auto *chave = Controle<MaskEdBox>(editor, "txtCpfCgcSocio");
    Entra(chave);
    digita(chave, EmpresaSocia);
    RoteiroMsgBox roteiro;
    if (recusado)
        roteiro.espera("Regime de Pagamento fornecido não\npermite sócio Pessoa Jurídica (CNPJ).", "Aviso");
    Sai(chave);
    // A refused company key is cleared, leaving the 14 placeholders of the empty mask; an accepted
    // one receives the CNPJ mask.
    QCOMPARE(chave->text(), recusado ? QString("______________") : QString("11.444.777/0001-61"));
}

void TstAbaSocios::socioJaCadastrado()
{
    frmAtualizaContribuinte &editor = abre();
    // An existing partner shown is not checked against itself.
    auto *chave = Controle<MaskEdBox>(editor, "txtCpfCgcSocio");
    Entra(chave);
    // Leaving the key of the shown partner unchanged raises no box and keeps the CPF mask.
    Sai(chave);
    QCOMPARE(chave->text(), QString("529.982.247-25"));
    Clica(editor, "cmdNovoSocio");
    Entra(chave);
    // Bruno is already a partner of this FAC, so his key is refused and cleared.
    digita(chave, Bruno);
    RoteiroMsgBox roteiro;
    roteiro.espera("Sócio já cadastrado.", "Aviso");
    Sai(chave);
    QCOMPARE(chave->text(), QString("______________"));
}

// clang-format off
void TstAbaSocios::socioUnico_data()
{
    QTest::addColumn<QString>("cargo");
    QTest::addColumn<QString>("participacao");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("mensagem");

    const QString excede = "Para esta Natureza Jurídica é permitido apenas um sócio e,\n"
                           "se for o caso, um procurador. O procurador deverá ter Participação\n"
                           "igual a 0,00%, com data de Início Participação igual à data de\n"
                           "início da procuração. Havendo data de término da procuração, \n"
                           "informe-a no campo Fim Participação.\n\nOperação cancelada!";
    // A second "Sócio" is refused because Ana already holds the one partner place of nature 04.
    QTest::newRow("second partner") << "Sócio" << "" << "" << excede;
    // A proxy must have zero participation and a start date; "01022020" fills the date mask as
    // 01/02/2020.
    QTest::newRow("proxy with participation") << "Procurador" << "1" << "01022020"
                                               << "O procurador não deve ter participação societária.\n"
                                                  "Logo, informar 0,00 % como participação.\n\nOperação cancelada!";
    QTest::newRow("proxy without start") << "Procurador" << "" << ""
                                          << "Informar data de Início Participação igual à data de\n"
                                             "início da procuração. Havendo data de término da procuração, \n"
                                             "informe-a no campo Fim Participação.\n\nOperação cancelada!";
    // The only accepted row: a proxy without participation and with a start date, stored with
    // cargo code "99".
    QTest::newRow("proxy") << "Procurador" << "" << "01022020" << "";
}
// clang-format on

// Natureza 04 admits one partner and one proxy.
void TstAbaSocios::socioUnico()
{
    QFETCH(QString, cargo);
    QFETCH(QString, participacao);
    QFETCH(QString, inicio);
    QFETCH(QString, mensagem);

    insereFac("04", "001");
    // Ana is the one existing partner, with cargo "01".
    insereSocio(Ana, "Ana Lima", "01");
    frmAtualizaContribuinte &editor = AlteraFac(Cnpj, "01");
    MostraAba(editor, Aba);
    Clica(editor, "cmdNovoSocio");
    auto *chave = Controle<MaskEdBox>(editor, "txtCpfCgcSocio");
    Entra(chave);
    digita(chave, Carla);
    Sai(chave);
    escolheCargo(editor, cargo);
    Sai(Controle(editor, "cmbCargoSocio"));
    auto *caixaParticipacao = Controle<QLineEdit>(editor, "txtParticipacaoSocio");
    if (!participacao.isEmpty()) {
        // The proxy's cargo closed the box; a participation typed before it stays to be refused.
        caixaParticipacao->setEnabled(true);
        caixaParticipacao->setText(participacao);
        Sai(caixaParticipacao);
    }
    // An empty inicio types nothing, leaving the date empty for the rows that test its absence.
    auto *dataInicio = Controle<MaskEdBox>(editor, "txtDataInicioPartSocio");
    digita(dataInicio, inicio);
    Sai(dataInicio);
    {
        RoteiroMsgBox roteiro;
        if (!mensagem.isEmpty())
            roteiro.espera(mensagem, "Atenção");
        SalvaAba(editor, Aba);
    }
    // A refused save leaves no SOCIO row for Carla, and the tab stays unsaved.
    QCOMPARE(colunaSocio("Co_cargo_socio", Carla), mensagem.isEmpty() ? QString("99") : QString("<none>"));
    QCOMPARE(editor.booAbaSalva(Aba), mensagem.isEmpty());
    // The partner itself is edited and saved again without a refusal.
    if (mensagem.isEmpty()) {
        // Saving the existing partner again does not trip the one-partner check, even though a
        // proxy now exists too.
        Controle<CaixaLista>(editor, "lstSocio")->setListIndex(0);
        auto *nome = Controle<QLineEdit>(editor, "txtNomeSocio");
        nome->setText("Ana Lima Souza");
        Sai(nome);
        SalvaAba(editor, Aba);
        QCOMPARE(colunaSocio("No_socio", Ana), QString("Ana Lima Souza"));
    }
}

QTEST_MAIN(TstAbaSocios)
#include "tst_abasocios.moc"
