// A record another program took from the file while a list still shows it selected: every command
// of the list that works on it, and a tab's save in the editor of a taxpayer gone, tells one plain
// sentence, opens no window on nothing and leaves the list showing what the file holds. Never the
// engine's "no current row" report.

// The FAC headers first: the register fixtures name a helper as the FAC's row type.
#include "ImpressaoFac.h"
#include "InstalaFac.h"

#include "CaixasDoUsuario.h"
#include "FixtureCadastro.h"
#include "FixtureEditor.h"
#include "FixtureEntrada.h"
#include "GeraDeclaracao.h"
#include "InstalaDare.h"
#include "InstalaTroca.h"
#include "JanelasDeTeste.h"
#include "ListaNaPrincipal.h"
#include "MesesNaPrincipal.h"
#include "NovaDeclaracao.h"
#include "PrincipalAtiva.h"
#include "ProcessoFilho.h"
#include "Recusa.h"
#include "RoteiroEscolhas.h"
#include "RoteiroMsgBox.h"
#include "SelecionaPasta.h"
#include "frmDecCont.h"
#include "frmEscDec.h"
#include "frmNovaDecl.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString Ana = QStringLiteral("12345678909");
const QString Carla = QStringLiteral("52998224725");
const QString InscAna = QStringLiteral("00000000000191");
const QString InscCarla = QStringLiteral("11111111111111");

QStringList ExclusaoDaFac(const QString &chave)
{
    return {QStringLiteral("DELETE FROM SOCIO WHERE Cpf_cgc_contribuinte = '%1'").arg(chave),
            QStringLiteral("DELETE FROM CONTRIB WHERE Nu_cpf_cgc_contrib = '%1'").arg(chave)};
}

QStringList ExclusaoDoMes(const QString &inscricao, const QString &referencia)
{
    QStringList exclusoes;
    for (const char *tabela : {"Garantido", "DeclCamp", "Declar"})
        exclusoes << QStringLiteral("DELETE FROM %1 WHERE Co_Inscricao = '%2' AND Da_Declaracao = '%3'")
                         .arg(QLatin1String(tabela), inscricao, referencia);
    return exclusoes;
}

void Clica(QWidget *janela, const QString &botao)
{
    auto *b = janela->findChild<QPushButton *>(botao);
    QVERIFY2(b && b->isEnabled(), qPrintable(botao));
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// The windows loaded besides the main window, by class.
QStringList Carregadas()
{
    QStringList classes;
    for (const QWidget *w : RegistroJanelas::Todas())
        if (w->isVisible())
            classes << QString::fromLatin1(w->metaObject()->className());
    classes.sort();
    return classes;
}

} // namespace

class TstSelecionadoSumido : public QObject {
    Q_OBJECT

    std::unique_ptr<PastaCadastro> m_pasta;
    std::unique_ptr<frmPrincipal> m_principal;
    // No dialog of a command comes up: its record is gone before it asks anything.
    std::unique_ptr<RoteiroEscolhas> m_escolhas;
    std::unique_ptr<RespondedorNoEscopo<RespondedorSelecionaPasta>> m_pastas;
    QStringList m_pastasPedidas;

private slots:
    void initTestCase()
    {
        InstalaCadastro();
        InstalaComandosFac();
        InstalaImpressaoFac();
        InstalaJanelasDeclaracao();
        InstalaTroca();
        InstalaSaidasDeclaracao();
        InstalaDare();
    }
    void init()
    {
        m_pasta = std::make_unique<PastaCadastro>();
        InsereFac({Ana, "01", "ANA", "S", "S", InscAna});
        InsereFac({Carla, "01", "CARLA", "S", "S", InscCarla});
        CriaDeclaracao(InscAna, QStringLiteral("201005"));
        CriaDeclaracao(InscAna, QStringLiteral("201006"));
        m_principal = std::make_unique<frmPrincipal>();
        QVERIFY(MostraAtiva(*m_principal));
        m_escolhas = std::make_unique<RoteiroEscolhas>();
        m_pastasPedidas.clear();
        m_pastas = std::make_unique<RespondedorNoEscopo<RespondedorSelecionaPasta>>(
            InstalaRespondedorSelecionaPasta, [this](int, const QString &padrao) {
                m_pastasPedidas << padrao;
                return QString();
            });
    }
    void cleanup()
    {
        DescarregaJanelas();
        m_pastas.reset();
        m_escolhas.reset();
        m_principal.reset();
        m_pasta.reset();
    }

    void comandoDaListaDeContribuintes_data();
    void comandoDaListaDeContribuintes();
    void salvaResponsavel();
    void comandoDaListaDeDeclaracoes_data();
    void comandoDaListaDeDeclaracoes();
    void escolhaDoContribuinte();
    void novoMes_data();
    void novoMes();
    void dialogoDoComando_data();
    void dialogoDoComando();
};

void TstSelecionadoSumido::comandoDaListaDeContribuintes_data()
{
    QTest::addColumn<QString>("botao");
    // The editor already open on another taxpayer, which stays as it was.
    QTest::addColumn<bool>("editorAberto");
    for (const char *botao : {"cmdAlterar", "cmdConsistir", "cmdImprimir", "cmdGerarDisquete", "cmdExportar"})
        QTest::newRow(botao) << QString::fromLatin1(botao) << false;
    QTest::newRow("cmdAlterar, the editor on another taxpayer") << QStringLiteral("cmdAlterar") << true;
    QTest::newRow("double click") << QString() << false;
}

// The taxpayer list, ANA chosen with the mouse, ANA taken by another program, then the command.
void TstSelecionadoSumido::comandoDaListaDeContribuintes()
{
    QFETCH(QString, botao);
    QFETCH(bool, editorAberto);
    AbreListaContribuintes();
    frmAbreContribuinte &lista = ListaAberta();
    if (editorAberto) {
        SelecionaFac(lista, Carla);
        Clica(&lista, QStringLiteral("cmdAlterar"));
        QVERIFY(RegistroJanelas::EstaCarregada<frmAtualizaContribuinte>());
    }
    SelecionaFac(lista, Ana);
    QCOMPARE(lista.CpfCgcSelecionado(), Ana);
    ApagaPorOutroPrograma(CaminhoBanco(), ExclusaoDaFac(Ana));
    const QStringList antes = Carregadas();

    RoteiroMsgBox roteiro;
    roteiro.espera(MsgSelecionadoSemRegistro(NomeContribuinteSelecionado), TituloAplicacao());
    if (botao.isEmpty()) {
        auto *linhas = lista.findChild<CaixaLista *>(QStringLiteral("lstContrib"));
        QTest::mouseDClick(linhas->viewport(), Qt::LeftButton, {},
                           linhas->visualItemRect(linhas->item(LinhaDaFac(lista, Ana))).center());
        QCoreApplication::processEvents();
    } else {
        Clica(&lista, botao);
    }
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    // Nothing opened, the editor on CARLA still on CARLA.
    QCOMPARE(Carregadas(), antes);
    QVERIFY(m_pastasPedidas.isEmpty());
    if (editorAberto)
        QCOMPARE(EditorAberto().FacEmEdicao()->cpfCgc, Carla);
    // The list shows what the file holds, as freshly opened: nothing selected, so the next press
    // finds nothing gone.
    QCOMPARE(Itens(&lista, "lstContrib"), ContribuintesNoArquivo());
    QCOMPARE(lista.IndiceSelecionado(), -1);
    QVERIFY(!lista.findChild<QPushButton *>(QStringLiteral("cmdAlterar"))->isEnabled());
}

// The responsible person typed and left, the taxpayer taken by another program, Salvar: the user
// told once that what was typed could not be stored, and the editor closes; the list follows.
void TstSelecionadoSumido::salvaResponsavel()
{
    AbreListaContribuintes();
    frmAbreContribuinte &lista = ListaAberta();
    SelecionaFac(lista, Ana);
    Clica(&lista, QStringLiteral("cmdAlterar"));
    QPointer<frmAtualizaContribuinte> editor = &EditorAberto();
    // Alt+R: "&Responsável".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    QCoreApplication::processEvents();
    auto *local = Controle<QLineEdit>(*editor, QStringLiteral("txtLocalResponsavel"));
    QVERIFY(ClicaEDigita(local, QStringLiteral("recife")));
    // Left while the taxpayer is still there: its leave has run, only the save is to come.
    QTest::keyClick(local, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ApagaPorOutroPrograma(CaminhoBanco(), ExclusaoDaFac(Ana));

    RoteiroMsgBox roteiro;
    roteiro.espera(MsgNaoGravadoSemRegistro(editor->nomeRegistro()), TituloAplicacao());
    QTest::mouseClick(Controle<QPushButton>(*editor, QStringLiteral("cmdSalvar_6")), Qt::LeftButton);
    QTRY_VERIFY(!editor);
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    QCOMPARE(Itens(&lista, "lstContrib"), ContribuintesNoArquivo());
}

void TstSelecionadoSumido::comandoDaListaDeDeclaracoes_data()
{
    QTest::addColumn<QString>("botao");
    for (const char *botao : {"cmdAlterar", "cmdGerar", "cmdGIAM", "cmdDARE", "cmdExportar"})
        QTest::newRow(botao) << QString::fromLatin1(botao);
    QTest::newRow("Enter") << QString();
}

// ANA's months, June chosen, June taken by another program, then the command.
void TstSelecionadoSumido::comandoDaListaDeDeclaracoes()
{
    QFETCH(QString, botao);
    frmEscDec &meses = VoltaAosMeses(*m_principal, InscAna);
    auto *linhas = meses.findChild<CaixaLista *>(QStringLiteral("lstDecl"));
    QTest::mouseClick(linhas->viewport(), Qt::LeftButton, {}, linhas->visualItemRect(linhas->item(1)).center());
    QCoreApplication::processEvents();
    QCOMPARE(meses.MesSelecionado()->referencia(), QStringLiteral("201006"));
    ApagaPorOutroPrograma(CaminhoBanco(), ExclusaoDoMes(InscAna, QStringLiteral("201006")));
    const QStringList antes = Carregadas();

    RoteiroMsgBox roteiro;
    roteiro.espera(MsgSelecionadoSemRegistro(NomeDeclaracaoSelecionada), TituloAplicacao());
    if (botao.isEmpty()) {
        QTest::keyClick(linhas, Qt::Key_Return);
        QCoreApplication::processEvents();
    } else {
        Clica(&meses, botao);
    }
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    QCOMPARE(Carregadas(), antes);
    QVERIFY(m_pastasPedidas.isEmpty());
    QCOMPARE(Itens(&meses, "lstDecl"), QStringList{QStringLiteral("05/2010")});
    QVERIFY(!meses.MesSelecionado());
}

// The declarations' picker on ANA, ANA taken by another program, Enter: no months list of nobody.
void TstSelecionadoSumido::escolhaDoContribuinte()
{
    m_principal->mnuDeclaracao_Click();
    auto *escolha = RegistroJanelas::SeCarregada<frmDecCont>();
    QVERIFY(escolha);
    auto *linhas = escolha->findChild<CaixaLista *>(QStringLiteral("lstContrib"));
    const int ana = int(Itens(escolha, "lstContrib").indexOf(InscAna + QStringLiteral(" - ANA")));
    QVERIFY(ana >= 0);
    QTest::mouseClick(linhas->viewport(), Qt::LeftButton, {}, linhas->visualItemRect(linhas->item(ana)).center());
    ApagaPorOutroPrograma(CaminhoBanco(), ExclusaoDaFac(Ana));

    RoteiroMsgBox roteiro;
    roteiro.espera(MsgSelecionadoSemRegistro(NomeContribuinteSelecionado), TituloAplicacao());
    QTest::keyClick(linhas, Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    QVERIFY(!Meses());
    QVERIFY(escolha->isVisible());
    QCOMPARE(Itens(escolha, "lstContrib"), QStringList{InscCarla + QStringLiteral(" - CARLA")});
}

void TstSelecionadoSumido::novoMes_data()
{
    QTest::addColumn<bool>("comDialogo");
    QTest::newRow("taken before Novo") << false;
    QTest::newRow("taken while the new month is typed, then Confirma") << true;
}

// ANA's months, ANA taken by another program, Novo (or Novo, a month typed, then Confirma): the one
// sentence, no dialog left and no month written; the months of nobody give way to the picker.
void TstSelecionadoSumido::novoMes()
{
    QFETCH(bool, comDialogo);
    QPointer<frmEscDec> meses = &VoltaAosMeses(*m_principal, InscAna);
    if (!comDialogo)
        ApagaPorOutroPrograma(CaminhoBanco(), ExclusaoDaFac(Ana));

    RoteiroMsgBox roteiro;
    roteiro.espera(MsgSelecionadoSemRegistro(NomeContribuinteSelecionado), TituloAplicacao());
    Clica(meses, QStringLiteral("cmdIncluir"));
    if (comDialogo) {
        QPointer<frmNovaDecl> dialogo = RegistroJanelas::SeCarregada<frmNovaDecl>();
        QVERIFY(dialogo && dialogo->isVisible());
        dialogo->findChild<MaskEdBox *>(QStringLiteral("txtReferencia"))->setText(QStringLiteral("07/2010"));
        ApagaPorOutroPrograma(CaminhoBanco(), ExclusaoDaFac(Ana));
        Clica(dialogo, QStringLiteral("cmdConfirma"));
        QTRY_VERIFY(!dialogo);
    }
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    QVERIFY(!RegistroJanelas::EstaCarregada<frmNovaDecl>());
    QTRY_VERIFY(!meses);
    auto *escolha = RegistroJanelas::SeCarregada<frmDecCont>();
    QVERIFY(escolha && escolha->isVisible());
    QCOMPARE(Itens(escolha, "lstContrib"), QStringList{InscCarla + QStringLiteral(" - CARLA")});
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM Declar WHERE Da_Declaracao = '201007'")), qint64(0));
}

void TstSelecionadoSumido::dialogoDoComando_data()
{
    QTest::addColumn<bool>("meses");
    QTest::addColumn<QString>("botao");
    QTest::newRow("months, Exportar, its folder") << true << QStringLiteral("cmdExportar");
    QTest::newRow("months, GIAM, its printer") << true << QStringLiteral("cmdGIAM");
    QTest::newRow("months, Gerar, its destination") << true << QStringLiteral("cmdGerar");
    QTest::newRow("taxpayers, Exportar, its folder") << false << QStringLiteral("cmdExportar");
    QTest::newRow("taxpayers, Imprimir, its printer") << false << QStringLiteral("cmdImprimir");
}

// The command's record there as it begins, taken by another program while the user answers the
// dialog the command opens (a folder, a printer, a destination): once confirmed, the one sentence,
// nothing written or printed, and the list showing what the file holds.
void TstSelecionadoSumido::dialogoDoComando()
{
    QFETCH(bool, meses);
    QFETCH(QString, botao);
    QTemporaryDir saida;
    const QString pasta = saida.path() + u'/';
    const QStringList exclusoes = meses ? ExclusaoDoMes(InscAna, QStringLiteral("201006")) : ExclusaoDaFac(Ana);
    int pedidos = 0;
    const auto apaga = [&] {
        ++pedidos;
        ApagaPorOutroPrograma(CaminhoBanco(), exclusoes);
    };
    const RespondedorNoEscopo<RespondedorSelecionaPasta> pastas(InstalaRespondedorSelecionaPasta,
                                                                [&](int, const QString &) {
                                                                    apaga();
                                                                    return pasta;
                                                                });
    const RespondedorNoEscopo<RespondedorImpressora> impressora(InstalaRespondedorImpressora,
                                                                [&](const PedidoImpressora &) {
                                                                    apaga();
                                                                    return QStringLiteral("PDF");
                                                                });
    const RespondedorNoEscopo<RespondedorDestino> destino(InstalaRespondedorDestino, [&] {
        apaga();
        return pasta;
    });
    if (botao == u"cmdGerar") {
        // What the submission file's checks ask of the FAC before its destination.
        Executa(QStringLiteral("INSERT OR IGNORE INTO REGFISC VALUES ('99', 'Região de teste')"));
        Executa(QStringLiteral("UPDATE CONTRIB SET Sg_tipo_logradouro = 'RU', No_logradouro = 'Rua A', "
                               "Co_cep = '70000000', No_municipio = 'Cidade', Sg_uf = 'QX', Co_regime_pagam = '001', "
                               "Co_regime_enquadram = '2', Co_ativ_economica = '4711301', Co_regiao_fiscal = '99' "
                               "WHERE Nu_cpf_cgc_contrib = ?"),
                {Ana});
    }
    QWidget *lista = nullptr;
    if (meses) {
        frmEscDec &m = VoltaAosMeses(*m_principal, InscAna);
        SelecionaMes(m, QStringLiteral("06/2010"));
        lista = &m;
    } else {
        AbreListaContribuintes();
        SelecionaFac(ListaAberta(), Ana);
        lista = &ListaAberta();
    }

    Caixas caixas;
    Clica(lista, botao);
    QCoreApplication::processEvents();
    QVERIFY2(pedidos == 1, qPrintable(caixas.lista()));
    const QString registro = meses ? NomeDeclaracaoSelecionada : NomeContribuinteSelecionado;
    QCOMPARE(caixas.textos(), QStringList{MsgSelecionadoSemRegistro(registro)});
    QVERIFY(QDir(saida.path()).isEmpty());
    if (meses) {
        QCOMPARE(Itens(lista, "lstDecl"), QStringList{QStringLiteral("05/2010")});
        QVERIFY(!Meses()->MesSelecionado());
    } else {
        QCOMPARE(Itens(lista, "lstContrib"), ContribuintesNoArquivo());
    }
}

QTEST_MAIN(TstSelecionadoSumido)
#include "tst_selecionadosumido.moc"
