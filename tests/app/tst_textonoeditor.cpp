// What the user types or pastes into the taxpayer editor is stored as the FAC files hold it, in
// every free text box of every tab, worked with real keys and the clipboard inside the main
// window: composed, within Windows-1252, on one line. A character the files cannot carry is
// refused with a sentence naming it; the rest is stored, and the FAC so stored is written to its
// exchange file and read back the same.

#include "FixtureAbas.h"
#include "JanelasDeTeste.h"
#include "ListaNaPrincipal.h"
#include "PrincipalAtiva.h"
#include "RoteiroMsgBox.h"

#include "CaixaLista.h"
#include "ImpExpFAC.h"
#include "InsereTexto.h"
#include "Windows1252.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Cnpj = QStringLiteral("11222333000181");
const QString Cpf = QStringLiteral("12345678909");
const QString Contador = QStringLiteral("11144477735");
const QString Socio = QStringLiteral("52998224725");

// Typed key by key: an accent on a key of its own after its letter, as text copied from some
// documents holds it; three characters the files lack.
const QString Digitado = QStringLiteral("ŁJOSE\u0301-\u2011AC\u0327A\u0303O\U0001F600 LTDA");
// Pasted: the same, its accents apart and a line break where the blank was.
const QString Colado = QStringLiteral("ŁJOSE\u0301-\u2011AC\u0327A\u0303O\U0001F600\r\nLTDA\r\n");
const QString Guardado = QStringLiteral("JOSÉ-AÇÃO LTDA");
const QString Recusados = QStringLiteral("Ł\u2011\U0001F600");
// For a box shorter than that.
const QString DigitadoCurto = QStringLiteral("ŁJOSE\u0301\U0001F600");
const QString ColadoCurto = QStringLiteral("ŁJOSE\u0301\U0001F600\r\n");
const QString GuardadoCurto = QStringLiteral("JOSÉ");
const QString RecusadosCurto = QStringLiteral("Ł\U0001F600");

void clica(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

QString TextoRecusa(const QString &caracteres)
{
    QList<char32_t> lista;
    for (const char32_t c : caracteres.toUcs4())
        lista << c;
    return Windows1252::recusaCaracteres(lista).texto;
}

// A company in another state, with its accountant, a partner and the accountant as the
// responsible person; and a rural producer. Each tab saves as it stands.
void InsereFacs()
{
    Executa("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte, Co_natureza_juridica, "
            "Co_regime_pagam, Flg_valid, Flg_gera, sg_uf, Nu_cpf_cgc_contador, Nu_crc_contador, No_contador, "
            "nu_cpf_responsavel, no_local_responsavel) "
            "VALUES (?, '01', 'LOJA', '01', '001', 'S', 'S', 'SP', ?, 'QX123456C5', 'CONTADOR', ?, 'PORTO')",
            {Cnpj, Contador, Contador});
    Executa("INSERT INTO SOCIO (Cpf_cgc_contribuinte, Nu_sequencial, Cpf_cgc_socio, No_socio, Co_cargo_socio, "
            "Pe_part_societaria, Da_inicio_part_societaria) VALUES (?, '01', ?, 'ANA', '01', '05000', '20200101')",
            {Cnpj, Socio});
    Executa("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte, Co_natureza_juridica, "
            "Co_regime_pagam, Flg_valid, Flg_gera, Nu_cpf_cgc_contador, Nu_crc_contador, No_contador, "
            "nu_cpf_proprietario_rural, no_proprietario_rural, co_condicao_contribuinte, nu_cpf_responsavel, "
            "no_local_responsavel, Co_qualificacao_predio) "
            "VALUES (?, '01', 'ANA AGRICULTORA', '01', '001', 'S', 'S', ?, 'QX123456C5', 'CONTADOR', ?, 'DONO', "
            "'02', ?, 'PORTO', '2')",
            {Cpf, Contador, QStringLiteral("98765432100"), Contador});
}

frmAtualizaContribuinte &Alterar(const QString &chave)
{
    frmAbreContribuinte &lista = ListaAberta();
    SelecionaFac(lista, chave);
    clica(lista.findChild<QPushButton *>(QStringLiteral("cmdAlterar")));
    QCoreApplication::processEvents();
    return EditorAberto();
}

// Each character as a key of its own, with the text the keyboard gives it (one beyond the
// 16-bit range as one key of two halves, as X sends it).
void Digita(QWidget *caixa, const QString &texto)
{
    for (const char32_t c : texto.toUcs4())
        QTest::sendKeyEvent(QTest::Click, caixa, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
}

// The column's value as the FAC's exchange file carries it back.
QString ItemLido(const LeituraFac &leitura, const QString &coluna, bool socio)
{
    for (const ItemFac &item : socio ? ItensSocioFac() : ItensContribuinteFac())
        if (coluna.compare(QLatin1String(item.coluna), Qt::CaseInsensitive) == 0)
            return socio ? (leitura.socios.empty() ? QStringLiteral("<no partner>") : leitura.socios[0][item.numero])
                         : leitura.contribuinte[item.numero];
    return QStringLiteral("<no item>");
}

// The box on its tab shown, with the FAC's first partner chosen for a partner's box.
QLineEdit *CaixaNaAba(frmAtualizaContribuinte &editor, int aba, const QString &caixa)
{
    MostraAba(editor, aba);
    QCoreApplication::processEvents();
    if (aba == 5) {
        auto *lista = Controle<CaixaLista>(editor, QStringLiteral("lstSocio"));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(0)).center());
        QCoreApplication::processEvents();
    }
    return Controle<QLineEdit>(editor, caixa);
}

// The tab's own save button, clicked.
void SalvaAbaClicando(frmAtualizaContribuinte &editor, int aba)
{
    const int elemento = aba == 6 ? 7 : aba == 7 ? 6 : aba;
    clica(Controle(editor, QStringLiteral("cmdSalvar_%1").arg(elemento)));
    QCoreApplication::processEvents();
}

// The column as the data file holds it: of the FAC, or of its partner.
QString Gravado(const QString &chave, const QString &coluna, bool socio)
{
    EscopoBanco b;
    const Registros r =
        socio ? b.consulta(QStringLiteral("SELECT %1 FROM SOCIO WHERE Cpf_cgc_contribuinte = ? AND Cpf_cgc_socio = ?")
                               .arg(coluna),
                           {chave, Socio})
              : b.consulta(QStringLiteral("SELECT %1 FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ?").arg(coluna), {chave});
    return r.eof() ? QStringLiteral("<no row>") : r.texto(0);
}

// The column as the FAC so stored goes through its exchange file's writer and reader.
QString LidoDoArquivo(const QString &chave, const QString &coluna, bool socio)
{
    QTemporaryDir destino;
    QString arquivo;
    {
        EscopoBanco b;
        arquivo = GravaArquivoFac(LeFacDoBanco(b, chave, QStringLiteral("01")), destino.path(), {});
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<no file>");
    const LeituraFac leitura = LeArquivoFac(f.readAll());
    if (leitura.situacao != SituacaoLeituraFac::Aceito)
        return QStringLiteral("<refused>");
    return ItemLido(leitura, coluna, socio);
}

} // namespace

class TstTextoNoEditor : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_pasta = std::make_unique<PastaCadastro>();
        m_principal = std::make_unique<frmPrincipal>();
        QVERIFY(MostraAtiva(*m_principal));
        InsereFacs();
        AbreListaContribuintes();
    }
    void cleanup()
    {
        DescarregaJanelas();
        m_principal.reset();
        m_pasta.reset();
    }

    void caixaLivre_data();
    void caixaLivre();
    void colagemLonga_data();
    void colagemLonga();
    void maiusculas_data();
    void maiusculas();

private:
    std::unique_ptr<PastaCadastro> m_pasta;
    std::unique_ptr<frmPrincipal> m_principal;
};

void TstTextoNoEditor::caixaLivre_data()
{
    QTest::addColumn<QString>("chave");
    QTest::addColumn<int>("aba");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<bool>("colado");

    struct Caixa {
        int aba;
        const char *caixa;
        const char *coluna;
        bool produtor = false; // on the rural producer's FAC
    };
    const Caixa caixas[] = {
        {0, "txtRazaoSocial", "No_contribuinte"},
        {0, "txtNomeFantasia", "No_fantasia"},
        {1, "txtLogradouro", "No_logradouro"},
        {1, "txtComplemento", "Ed_complemento"},
        {1, "txtBairro", "No_bairro"},
        {1, "txtDistrito", "No_distrito"},
        {1, "txtMunicipio", "No_municipio"},
        {1, "txtEmail", "Co_email"},
        {1, "txtAlvara", "Nu_alvara"},
        {2, "txtEnderecoCorresp", "No_endereco_corresp"},
        {2, "txtBairroCorresp", "No_bairro_corresp"},
        {2, "txtDistritoCorresp", "No_distrito_corresp"},
        {2, "txtMunicipioCorresp", "No_municipio_corresp"},
        {2, "txtEmailCorresp", "Co_email_corresp"},
        {4, "txtNomeCont", "No_contador"},
        {4, "txtEnderecoCont", "No_endereco_contador"},
        {4, "txtBairroCont", "No_bairro_contador"},
        {4, "txtDistritoCont", "No_distrito_contador"},
        {4, "txtMunicipioCont", "No_municipio_contador"},
        {4, "txtEmailCont", "Co_email_contador"},
        {5, "txtNomeSocio", "No_socio"},
        {5, "txtRGSocio", "Nu_rg_socio"},
        {5, "txtRGOrgao", "Sg_rg_orgao"},
        {5, "txtEnderecoSocio", "No_endereco_socio"},
        {5, "txtBairroSocio", "No_bairro_socio"},
        {5, "txtDistritoSocio", "No_distrito_socio"},
        {5, "txtMunicipioSocio", "No_municipio_socio"},
        {5, "txtEmailSocio", "Co_email_socio"},
        {6, "txtNomeProprietario", "no_proprietario_rural", true},
        {7, "txtLocalResponsavel", "no_local_responsavel"},
    };
    for (const Caixa &c : caixas)
        for (const bool colado : {false, true})
            QTest::addRow("%s, %s", c.caixa, colado ? "pasted" : "typed")
                << (c.produtor ? Cpf : Cnpj) << c.aba << QString::fromLatin1(c.caixa) << QString::fromLatin1(c.coluna)
                << colado;
}

void TstTextoNoEditor::caixaLivre()
{
    QFETCH(QString, chave);
    QFETCH(int, aba);
    QFETCH(QString, caixa);
    QFETCH(QString, coluna);
    QFETCH(bool, colado);

    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = Alterar(chave);
    const bool socio = aba == 5;
    QLineEdit *entrada = CaixaNaAba(editor, aba, caixa);
    QVERIFY2(entrada->isEnabled() && !entrada->isReadOnly(), qPrintable(caixa));
    const bool curta = entrada->maxLength() < Guardado.size();
    const QString guardado = curta ? GuardadoCurto : Guardado;
    const QString recusados = curta ? RecusadosCurto : Recusados;

    clica(entrada);
    QTRY_VERIFY(entrada->hasFocus());
    QTest::keyClick(entrada, Qt::Key_A, Qt::ControlModifier);
    if (colado) {
        roteiro.espera(TextoRecusa(recusados), TituloAtencao, vbOK, vbOKOnly);
        QApplication::clipboard()->setText(curta ? ColadoCurto : Colado);
        QTest::keyClick(entrada, Qt::Key_V, Qt::ControlModifier);
    } else {
        for (const char32_t c : recusados.toUcs4())
            roteiro.espera(TextoRecusa(QString::fromUcs4(&c, 1)), TituloAtencao, vbOK, vbOKOnly);
        Digita(entrada, curta ? DigitadoCurto : Digitado);
    }
    QCOMPARE(entrada->text(), guardado);
    QTRY_VERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    QTRY_VERIFY(entrada->hasFocus());

    // Moves on and saves the tab with its own button, as the user does.
    QTest::keyClick(entrada, Qt::Key_Tab);
    QCoreApplication::processEvents();
    SalvaAbaClicando(editor, aba);
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    QVERIFY(editor.booAbaSalva(aba));

    QCOMPARE(Gravado(chave, coluna, socio), guardado);
    // The FAC as stored is written by its exchange file's writer, and reads back the same.
    QCOMPARE(LidoDoArquivo(chave, coluna, socio), guardado);
}

void TstTextoNoEditor::maiusculas_data()
{
    QTest::addColumn<int>("aba");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("guardado");

    struct Caixa {
        int aba;
        const char *caixa;
        const char *coluna;
    };
    const Caixa caixas[] = {
        {1, "txtLogradouro", "No_logradouro"},
        {1, "txtBairro", "No_bairro"},
        {1, "txtDistrito", "No_distrito"},
        {1, "txtMunicipio", "No_municipio"},
        {5, "txtRGSocio", "Nu_rg_socio"},
        {5, "txtRGOrgao", "Sg_rg_orgao"},
        {7, "txtLocalResponsavel", "no_local_responsavel"},
    };
    // Typed to the box's length; the length is looked up on the box itself.
    for (const Caixa &c : caixas)
        QTest::newRow(c.caixa) << c.aba << QString::fromLatin1(c.caixa) << QString::fromLatin1(c.coluna) << QString()
                               << QString();
    // The CRC's type: one letter in a masked box, stored inside the CRC.
    for (const auto &[digitado, guardado] : {std::pair{u"ß", u"ß"}, {u"µ", u"µ"}, {u"ÿ", u"Ÿ"}})
        QTest::addRow("txtTpSitCRC, %s", qPrintable(QString::fromUtf16(digitado)))
            << 4 << QStringLiteral("txtTpSitCRC") << QStringLiteral("Nu_crc_contador") << QString::fromUtf16(digitado)
            << QStringLiteral("QX123456") + QString::fromUtf16(guardado) + u'5';
}

// Upper case on leaving a box keeps every typed character, one for one: a letter whose capital
// the files lack, or whose capital is two letters ("ß"), stays as typed; "ÿ" has its capital in
// the code page. Typed to the box's length, nothing falls off its end.
void TstTextoNoEditor::maiusculas()
{
    QFETCH(int, aba);
    QFETCH(QString, caixa);
    QFETCH(QString, coluna);
    QFETCH(QString, digitado);
    QFETCH(QString, guardado);

    RoteiroMsgBox semCaixas;
    frmAtualizaContribuinte &editor = Alterar(Cnpj);
    const bool socio = aba == 5;
    QLineEdit *entrada = CaixaNaAba(editor, aba, caixa);
    QVERIFY2(entrada->isEnabled() && !entrada->isReadOnly(), qPrintable(caixa));
    if (digitado.isEmpty()) {
        digitado = QStringLiteral("ßµÿstraße das flores ");
        while (digitado.size() < entrada->maxLength())
            digitado += QChar(char16_t(u'0' + digitado.size() % 10));
        digitado.truncate(entrada->maxLength());
        for (const QChar c : digitado)
            guardado += c == u'ÿ' ? QChar(u'Ÿ') : c == u'ß' || c == u'µ' ? c : c.toUpper();
    }

    clica(entrada);
    QTRY_VERIFY(entrada->hasFocus());
    QTest::keyClick(entrada, Qt::Key_A, Qt::ControlModifier);
    Digita(entrada, digitado);
    QCOMPARE(entrada->text().remove(u'_'), digitado);
    QTest::keyClick(entrada, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QVERIFY(!entrada->hasFocus());
    QCOMPARE(entrada->text(), aba == 4 ? guardado.mid(8, 1) : guardado);

    SalvaAbaClicando(editor, aba);
    QVERIFY2(semCaixas.completo(), qPrintable(semCaixas.falhas()));
    QVERIFY(editor.booAbaSalva(aba));
    QCOMPARE(Gravado(Cnpj, coluna, socio), guardado);
    QCOMPARE(LidoDoArquivo(Cnpj, coluna, socio), guardado);
}

void TstTextoNoEditor::colagemLonga_data()
{
    QTest::addColumn<int>("aba");
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("colado");
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("mensagem");

    const QString comercio = QStringLiteral("COMÉRCIO ").repeated(40);
    QTest::newRow("Razão Social, refused past the room")
        << 0 << "txtRazaoSocial"
        << "No_contribuinte" << QString(200, u'A') + u'Ł' + QString(99, u'B') << QString(70, u'A') << MsgTextoCortado;
    QTest::newRow("Razão Social, refused within the room")
        << 0 << "txtRazaoSocial"
        << "No_contribuinte" << u'Ł' + comercio << comercio.left(70)
        << MsgTextoCortado + u'\n' + TextoRecusa(QStringLiteral("Ł"));
    QTest::newRow("CEP, with the town") << 1 << "txtCep"
                                        << "Co_cep" << QStringLiteral("70040-910 Brasília")
                                        << QStringLiteral("70040910") << MsgTextoCortado;
}

// The fault as it was met: a long text pasted into Razão Social kept the box's 70 characters
// without a word, and the box named a character of the part dropped.
void TstTextoNoEditor::colagemLonga()
{
    QFETCH(int, aba);
    QFETCH(QString, caixa);
    QFETCH(QString, coluna);
    QFETCH(QString, colado);
    QFETCH(QString, guardado);
    QFETCH(QString, mensagem);

    RoteiroMsgBox roteiro;
    frmAtualizaContribuinte &editor = Alterar(Cnpj);
    MostraAba(editor, aba);
    QCoreApplication::processEvents();
    auto *entrada = Controle<QLineEdit>(editor, caixa);
    clica(entrada);
    QTRY_VERIFY(entrada->hasFocus());
    QTest::keyClick(entrada, Qt::Key_A, Qt::ControlModifier);
    roteiro.espera(mensagem, TituloAtencao, vbOK, vbOKOnly);
    QApplication::clipboard()->setText(colado);
    QTest::keyClick(entrada, Qt::Key_V, Qt::ControlModifier);
    QTRY_VERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    QTRY_VERIFY(entrada->hasFocus());

    QTest::keyClick(entrada, Qt::Key_Tab);
    QCoreApplication::processEvents();
    clica(Controle(editor, QStringLiteral("cmdSalvar_%1").arg(aba)));
    QCoreApplication::processEvents();
    QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
    QVERIFY(editor.booAbaSalva(aba));
    EscopoBanco b;
    const Registros r =
        b.consulta(QStringLiteral("SELECT %1 FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ?").arg(coluna), {Cnpj});
    QVERIFY(!r.eof());
    QCOMPARE(r.texto(0), guardado);
}

QTEST_MAIN(TstTextoNoEditor)
#include "tst_textonoeditor.moc"
