// Nothing typed or stored is lost in the taxpayer editor, as the user works it inside the main
// window with the mouse and the keys: every box takes its column's widest value, a close that
// comes from no button still leaves the field being typed in and asks, the editor reused for
// another FAC while a key box holds the focus keeps that FAC's values, a municipality picked in
// the grid hands the focus on, and a CPF's premises show as its own.

#include "FixtureAbas.h"
#include "JanelasDeTeste.h"
#include "PercursoTab.h"
#include "PrincipalAtiva.h"
#include "RoteiroMsgBox.h"

#include "CaixaLista.h"
#include "GradeConsulta.h"
#include "PaginaEditor.h"
#include "RotinasCampo.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QtTest>

namespace {

const QString Cnpj = QStringLiteral("11222333000181");
const QString CpfA = QStringLiteral("12345678909");
const QString CpfB = QStringLiteral("52998224725");
const QString ContadorA = QStringLiteral("11144477735");
const QString ContadorB = QStringLiteral("39053344705");
const QString DonoA = QStringLiteral("98765432100");
const QString DonoB = QStringLiteral("71428793860");
const QString Fantasia30 = QStringLiteral("COMERCIO DE FERRAGENS BOA VIS1");
const QString PerguntaIdentificacao = QStringLiteral("Dados de Identificação não salvos.\nDeseja salvar ?");

void clica(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

// Every column the editor shows, the accountant's, the owner's and the responsible person's
// keys among them, with a whole CRC so that the accountant's tab saves as it stands.
void InsereCpf(const QString &cpf, const QString &nome, const QString &contador, const QString &dono)
{
    Executa("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte, Co_natureza_juridica, "
            "Co_regime_pagam, Flg_valid, Flg_gera, Nu_cpf_cgc_contador, Nu_crc_contador, No_contador, "
            "nu_cpf_proprietario_rural, no_proprietario_rural, co_condicao_contribuinte, nu_cpf_responsavel, "
            "no_local_responsavel, Co_qualificacao_predio) "
            "VALUES (?, '01', ?, '01', '001', 'S', 'S', ?, 'QX123456C5', 'CONTADOR', ?, 'DONO', '02', ?, "
            "'PORTO ALVORADA', '2')",
            {cpf, nome, contador, dono, contador});
}

void SelecionaNaLista(frmAbreContribuinte &lista, const QString &chave)
{
    auto *linhas = lista.findChild<CaixaLista *>(QStringLiteral("lstContrib"));
    for (int i = 0; i < linhas->ListCount(); ++i)
        if (linhas->List(i).startsWith(FormataCpfCnpj(chave))) {
            QTest::mouseClick(linhas->viewport(), Qt::LeftButton, {}, linhas->visualItemRect(linhas->item(i)).center());
            break;
        }
    QCOMPARE(lista.CpfCgcSelecionado(), chave);
}

// "Alterar" in the list, with the mouse.
frmAtualizaContribuinte &Alterar(const QString &chave)
{
    frmAbreContribuinte &lista = ListaAberta();
    SelecionaNaLista(lista, chave);
    clica(lista.findChild<QPushButton *>(QStringLiteral("cmdAlterar")));
    QCoreApplication::processEvents();
    return EditorAberto();
}

QStringList AbasSalvas(const frmAtualizaContribuinte &editor)
{
    QStringList salvas;
    for (int aba = 0; aba < QuantidadeAbasEditor; ++aba)
        salvas << (editor.booAbaSalva(aba) ? QStringLiteral("1") : QStringLiteral("0"));
    return salvas;
}

// Clicks into a box and types over what it holds.
void DigitaNaCaixa(QLineEdit *caixa, const QString &texto)
{
    clica(caixa);
    QTRY_VERIFY(caixa->hasFocus());
    caixa->selectAll();
    QTest::keyClicks(caixa, texto);
}

int Marcadores(const QString &mascara)
{
    int n = 0;
    for (QChar c : mascara)
        n += MaskEdBox::EhMarcador(c) ? 1 : 0;
    return n;
}

} // namespace

class TstEditorSemPerda : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_pasta = std::make_unique<PastaCadastro>();
        m_principal = std::make_unique<frmPrincipal>();
        QVERIFY(MostraAtiva(*m_principal));
        Executa("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte, No_fantasia, "
                "Co_natureza_juridica, Co_regime_pagam, Flg_valid, Flg_gera, sg_uf) "
                "VALUES (?, '01', 'LOJA TESTE', ?, '01', '001', 'S', 'S', 'QX')",
                {Cnpj, Fantasia30});
        InsereCpf(CpfA, QStringLiteral("ANA AGRICULTORA"), ContadorA, DonoA);
        InsereCpf(CpfB, QStringLiteral("BRUNO PRODUTOR"), ContadorB, DonoB);
        AbreListaContribuintes();
    }
    void cleanup()
    {
        DescarregaJanelas();
        m_principal.reset();
        m_pasta.reset();
    }

    void larguras_data();
    void larguras();
    void todasAsCaixasNaTabela();
    void fantasiaInteira();
    void fechaComTextoDigitado_data();
    void fechaComTextoDigitado();
    void reusoComFocoNaChave_data();
    void reusoComFocoNaChave();
    void municipioPassaFoco_data();
    void municipioPassaFoco();
    void predioDoCpf();

private:
    std::unique_ptr<PastaCadastro> m_pasta;
    std::unique_ptr<frmPrincipal> m_principal;
};

namespace {

// Each box's most characters, and what its column's widest value takes in it as shown (an amount
// with its points and comma); a masked box by the mask its form gives it.
struct Largura {
    const char *caixa;
    int maximo;      // -1 for a masked box
    QString mascara; // empty for a text box
    int largura;
};

const QList<Largura> &TabelaLarguras()
{
    static const QList<Largura> tabela = [] {
        const QString chave = QStringLiteral("##############");
        const QString data = QStringLiteral("##/##/####");
        const QString cpf = QStringLiteral("###########");
        const QString cep = QStringLiteral("#####-###");
        const QString ddd = QStringLiteral("####");
        const QString fone = QStringLiteral("########");
        const QString seis = QStringLiteral("######");
        QList<Largura> t{
            {"txtCpfCgc", -1, chave, 14},
            {"txtInscricao", 14, {}, 14},
            {"txtRazaoSocial", 70, {}, 70},
            {"txtNomeFantasia", 30, {}, 30},
            {"txtCapitalSocial", 22, {}, 22}, // 17 digits: 999.999.999.999.999,99
            {"txtJuntaComercial", 18, {}, 18},
            {"txtDataInicioAtv", -1, data, 8},

            {"txtLogradouro", 40, {}, 40},
            {"txtNumero", -1, seis, 6},
            {"txtComplemento", 50, {}, 50},
            {"txtBairro", 25, {}, 25},
            {"txtDistrito", 40, {}, 40},
            {"txtMunicipio", 70, {}, 70},
            {"txtCep", -1, cep, 8},
            {"txtDDD", -1, ddd, 4},
            {"txtFone", -1, fone, 8},
            {"txtFax", -1, fone, 8},
            {"txtEmail", 35, {}, 35},
            {"txtAlvara", 11, {}, 11},
            {"txtAreaUtilizada", 10, {}, 10}, // 8 digits: 999.999,99

            {"txtEnderecoCorresp", 100, {}, 100},
            {"txtBairroCorresp", 25, {}, 25},
            {"txtDistritoCorresp", 40, {}, 40},
            {"txtMunicipioCorresp", 70, {}, 70},
            {"txtCepCorresp", -1, cep, 8},
            {"txtDDDCorresp", -1, ddd, 4},
            {"txtFoneCorresp", -1, fone, 8},
            {"txtFaxCorresp", -1, fone, 8},
            {"txtEmailCorresp", 35, {}, 35},

            {"txtAtvEco", 7, {}, 7},
            {"txtNoAtividade", 70, {}, 70},

            {"txtCpfCgcCont", -1, chave, 14},
            {"txtNuCRC", -1, seis, 6},
            {"txtTpSitCRC", -1, QStringLiteral("?"), 1},
            {"txtDvCRC", -1, QStringLiteral("#"), 1},
            {"txtNomeCont", 70, {}, 70},
            {"txtEnderecoCont", 100, {}, 100},
            {"txtBairroCont", 25, {}, 25},
            {"txtDistritoCont", 40, {}, 40},
            {"txtMunicipioCont", 70, {}, 70},
            {"txtCepCont", -1, cep, 8},
            {"txtDDDCont", -1, ddd, 4},
            {"txtFoneCont", -1, fone, 8},
            {"txtFaxCont", -1, fone, 8},
            {"txtEmailCont", 35, {}, 35},
            {"txtDataInicioEscrituracao", -1, data, 8},
            {"txtDataFimEscrituracao", -1, data, 8},

            {"txtCpfCgcSocio", -1, chave, 14},
            {"txtNomeSocio", 70, {}, 70},
            {"txtParticipacaoSocio", 6, {}, 6}, // 5 digits: 100,00
            {"txtDataInicioPartSocio", -1, data, 8},
            {"txtDataFimPartSocio", -1, data, 8},
            {"txtRGSocio", 15, {}, 15},
            {"txtRGOrgao", 6, {}, 6},
            {"txtEnderecoSocio", 100, {}, 100},
            {"txtBairroSocio", 25, {}, 25},
            {"txtDistritoSocio", 40, {}, 40},
            {"txtMunicipioSocio", 70, {}, 70},
            {"txtCepSocio", -1, cep, 8},
            {"txtDDDSocio", -1, ddd, 4},
            {"txtFoneSocio", -1, fone, 8},
            {"txtFaxSocio", -1, fone, 8},
            {"txtEmailSocio", 35, {}, 35},

            {"txtNumeroDocumento", 14, {}, 14},
            {"txtTerminoContrato", -1, data, 8},
            {"txtCpfProprietario", -1, cpf, 11},
            {"txtNomeProprietario", 70, {}, 70},

            {"txtCpfResponsavel", -1, cpf, 11},
            {"txtLocalResponsavel", 50, {}, 50},
        };
        // 9 digits: 9.999.999,99
        for (const char *area :
             {"txtAreaTotal", "txtAreaOutroEstado", "txtAreaArrendada", "txtAreaCultivo", "txtAreaPasto"})
            t.append({area, 12, {}, 12});
        return t;
    }();
    return tabela;
}

} // namespace

void TstEditorSemPerda::larguras_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<int>("maximo");
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<int>("largura");
    for (const Largura &l : TabelaLarguras())
        QTest::newRow(l.caixa) << QString::fromLatin1(l.caixa) << l.maximo << l.mascara << l.largura;
}

void TstEditorSemPerda::larguras()
{
    QFETCH(QString, caixa);
    QFETCH(int, maximo);
    QFETCH(QString, mascara);
    QFETCH(int, largura);

    RoteiroMsgBox semCaixas;
    frmAtualizaContribuinte &editor = Alterar(CpfA);
    auto *entrada = Controle<EntradaTexto>(editor, caixa);
    if (auto *m = qobject_cast<MaskEdBox *>(entrada)) {
        QCOMPARE(PaginaEditor::MascaraProjeto(m), mascara);
        QVERIFY(Marcadores(mascara) >= largura);
    } else {
        QVERIFY(mascara.isEmpty());
        // A box closed to typing (a looked-up name) cuts nothing the program shows in it.
        if (entrada->isReadOnly())
            QVERIFY(entrada->maxLength() >= maximo);
        else
            QCOMPARE(entrada->maxLength(), maximo);
        QVERIFY(maximo >= largura);
    }
}

// The table leaves no box of the editor out.
void TstEditorSemPerda::todasAsCaixasNaTabela()
{
    RoteiroMsgBox semCaixas;
    frmAtualizaContribuinte &editor = Alterar(CpfA);
    QVERIFY(!editor.Campo(QStringLiteral("<every tab made>")));
    QStringList caixas;
    for (const EntradaTexto *e : editor.findChildren<EntradaTexto *>())
        caixas << e->objectName();
    QStringList naTabela;
    for (const Largura &l : TabelaLarguras())
        naTabela << QString::fromLatin1(l.caixa);
    caixas.sort();
    naTabela.sort();
    QCOMPARE(caixas, naTabela);
}

// A stored trade name of the whole width survives a save of its tab, and the box takes as many
// characters typed.
void TstEditorSemPerda::fantasiaInteira()
{
    RoteiroMsgBox semCaixas;
    frmAtualizaContribuinte &editor = Alterar(Cnpj);
    auto *fantasia = Controle<QLineEdit>(editor, QStringLiteral("txtNomeFantasia"));
    QCOMPARE(fantasia->text(), Fantasia30);
    DigitaNaCaixa(Controle<QLineEdit>(editor, QStringLiteral("txtRazaoSocial")), QStringLiteral("LOJA NOVA"));
    clica(Controle(editor, QStringLiteral("cmdSalvar_0")));
    QCoreApplication::processEvents();
    QVERIFY2(semCaixas.completo(), qPrintable(semCaixas.falhas()));
    QCOMPARE(LinhaFac(Cnpj, QStringLiteral("01")).value(QStringLiteral("No_contribuinte")).toString(),
             QStringLiteral("LOJA NOVA"));
    QCOMPARE(LinhaFac(Cnpj, QStringLiteral("01")).value(QStringLiteral("No_fantasia")).toString(), Fantasia30);

    const QString digitado = QStringLiteral("Ferragens e Ferramentas do Sul");
    DigitaNaCaixa(fantasia, digitado);
    QCOMPARE(fantasia->text(), digitado);
}

void TstEditorSemPerda::fechaComTextoDigitado_data()
{
    QTest::addColumn<int>("como"); // 0 the editor's close, 1 its title bar's close, 2 the main window's exit
    QTest::addColumn<int>("resposta"); // 0 when nothing is typed
    for (int como = 0; como < 3; ++como) {
        const char *nome[] = {"editor", "title bar", "main window"};
        QTest::addRow("%s, nothing typed", nome[como]) << como << 0;
        QTest::addRow("%s, Yes", nome[como]) << como << int(vbYes);
        QTest::addRow("%s, No", nome[como]) << como << int(vbNo);
        QTest::addRow("%s, Cancel", nome[como]) << como << int(vbCancel);
    }
}

// The name box holds typed text, never left, when the window is closed by no button of its
// own: the text counts as an edit, the question is asked as "Fechar" asks it, and Cancel keeps
// the window with the text where it was.
void TstEditorSemPerda::fechaComTextoDigitado()
{
    QFETCH(int, como);
    QFETCH(int, resposta);

    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = Alterar(Cnpj);
    auto *nome = Controle<QLineEdit>(editor, QStringLiteral("txtRazaoSocial"));
    if (resposta != 0) {
        DigitaNaCaixa(nome, QStringLiteral("LOJA NOVA"));
        roteiro.espera(PerguntaIdentificacao, QStringLiteral("Aviso"), resposta, vbYesNoCancel);
    } else {
        clica(nome);
        QTRY_VERIFY(nome->hasFocus());
    }
    if (como == 2 && resposta != vbCancel)
        roteiro.espera(QStringLiteral("Finalizar sistema ?"), TituloAplicacao(), vbNo);

    auto *moldura = qobject_cast<QMdiSubWindow *>(editor.parentWidget());
    QVERIFY(moldura);
    if (como == 0)
        editor.close();
    else if (como == 1)
        moldura->close();
    else
        m_principal->close();
    QCoreApplication::processEvents();
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));

    const bool fica = resposta == vbCancel;
    QCOMPARE(RegistroJanelas::EstaCarregada<frmAtualizaContribuinte>(), fica);
    if (fica) {
        QCOMPARE(nome->text(), QStringLiteral("LOJA NOVA"));
        QTRY_VERIFY(nome->hasFocus());
    }
    QCOMPARE(LinhaFac(Cnpj, QStringLiteral("01")).value(QStringLiteral("No_contribuinte")).toString(),
             resposta == vbYes ? QStringLiteral("LOJA NOVA") : QStringLiteral("LOJA TESTE"));
}

void TstEditorSemPerda::reusoComFocoNaChave_data()
{
    QTest::addColumn<int>("aba");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("salvar"); // empty: the user clicks into the box instead
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("valorA");

    QTest::newRow("responsible CPF") << 7 << "txtCpfResponsavel" << "cmdSalvar_6" << "nu_cpf_responsavel"
                                     << ContadorA;
    QTest::newRow("accountant's key") << 4 << "txtCpfCgcCont" << "cmdSalvar_4" << "Nu_cpf_cgc_contador" << ContadorA;
    QTest::newRow("owner's CPF") << 6 << "txtCpfProprietario" << "" << "nu_cpf_proprietario_rural" << DonoA;
}

// FAC B saved on a tab whose key box then holds the focus; "Alterar" on FAC A in the list shows
// A's value in that box, asks nothing and marks nothing, and closing writes nothing to either.
void TstEditorSemPerda::reusoComFocoNaChave()
{
    QFETCH(int, aba);
    QFETCH(QString, caixa);
    QFETCH(QString, salvar);
    QFETCH(QString, coluna);
    QFETCH(QString, valorA);

    const QVariantMap antesA = LinhaFac(CpfA, QStringLiteral("01"));
    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = Alterar(CpfB);
    MostraAba(editor, aba);
    QCoreApplication::processEvents();
    auto *chave = Controle<MaskEdBox>(editor, caixa);
    if (salvar.isEmpty())
        clica(chave);
    else
        clica(Controle(editor, salvar));
    QCoreApplication::processEvents();
    QTRY_COMPARE(NomeDoFoco(), caixa);
    const QVariantMap antesB = LinhaFac(CpfB, QStringLiteral("01"));

    Alterar(CpfA);
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    QCOMPARE(DesformataCampoCpfCnpj(chave), valorA);
    QCOMPARE(AbasSalvas(editor).join(QString()), QStringLiteral("11111111"));
    // Back to the box and on: A's value is taken as it stands.
    MostraAba(editor, aba);
    clica(chave);
    QTRY_VERIFY(chave->hasFocus());
    QTest::keyClick(chave, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    QCOMPARE(DesformataCampoCpfCnpj(chave), valorA);
    QCOMPARE(AbasSalvas(editor).join(QString()), QStringLiteral("11111111"));

    const QString fechar = aba == 4 ? QStringLiteral("cmdFecharContador")
                           : aba == 6 ? QStringLiteral("cmdFecharProdutorRural")
                                      : QStringLiteral("cmdFecharResponsavel");
    clica(Controle(editor, fechar));
    QCoreApplication::processEvents();
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    QVERIFY(!RegistroJanelas::EstaCarregada<frmAtualizaContribuinte>());
    QCOMPARE(LinhaFac(CpfA, QStringLiteral("01")).value(coluna).toString(), valorA);
    QCOMPARE(LinhaFac(CpfA, QStringLiteral("01")), antesA);
    QCOMPARE(LinhaFac(CpfB, QStringLiteral("01")), antesB);
}

void TstEditorSemPerda::municipioPassaFoco_data()
{
    QTest::addColumn<bool>("duploClique");
    QTest::newRow("Enter") << false;
    QTest::newRow("double click") << true;
}

// The grid goes once a municipality is picked; the CEP box, next in the Tab order, has the
// focus, so the CEP typed next lands there.
void TstEditorSemPerda::municipioPassaFoco()
{
    QFETCH(bool, duploClique);

    RoteiroMsgBox semCaixas;
    frmAtualizaContribuinte &editor = Alterar(Cnpj);
    MostraAba(editor, 1);
    QCoreApplication::processEvents();
    clica(Controle(editor, QStringLiteral("cmdMunicipio")));
    auto *grade = Controle<GradeConsulta>(editor, QStringLiteral("dbgMunicipio"));
    QTRY_VERIFY(grade->isVisible());
    QTRY_COMPARE(NomeDoFoco(), QStringLiteral("dbgMunicipio"));
    grade->setRow(1);
    const QString nome = grade->Text(1);
    if (duploClique) {
        const QRect celula = grade->visualRect(grade->model()->index(1, 1));
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    } else {
        QTest::keyClick(grade, Qt::Key_Return);
    }
    QCoreApplication::processEvents();
    QVERIFY(!grade->isVisible());
    QCOMPARE(Controle<QLineEdit>(editor, QStringLiteral("txtMunicipio"))->text(), nome);
    QCOMPARE(NomeDoFoco(), QStringLiteral("txtCep"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("99100200"));
    QCOMPARE(Controle<MaskEdBox>(editor, QStringLiteral("txtCep"))->text(), QStringLiteral("99100200"));
    QVERIFY2(semCaixas.completo(), qPrintable(semCaixas.falhas()));
}

// A CPF's premises show as its own, the pair closed, after the load and after a Cancel, with
// nothing marked though its row says rented.
void TstEditorSemPerda::predioDoCpf()
{
    RoteiroMsgBox semCaixas;
    frmAtualizaContribuinte &editor = Alterar(CpfA);
    MostraAba(editor, 1);
    auto *proprio = Controle<QRadioButton>(editor, QStringLiteral("optProprio"));
    auto *alugado = Controle<QRadioButton>(editor, QStringLiteral("optAlugado"));
    QVERIFY(proprio->isChecked());
    QVERIFY(!proprio->isEnabled() && !alugado->isEnabled());
    QVERIFY(editor.booAbaSalva(1));
    clica(Controle(editor, QStringLiteral("cmdCancelar_1")));
    QCoreApplication::processEvents();
    QVERIFY(proprio->isChecked());
    QVERIFY(editor.booAbaSalva(1));
    QVERIFY2(semCaixas.completo(), qPrintable(semCaixas.falhas()));
}

QTEST_MAIN(TstEditorSemPerda)
#include "tst_editorsemperda.moc"
