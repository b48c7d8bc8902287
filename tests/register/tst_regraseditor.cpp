/*
 * Unit tests of the editing rules from RegrasEditor.h: pair checks between qualification codes,
 * the order of checks run when a field is left, CRC, share and partner-line formats, the
 * single-partner limit and the cap on secondary activities. Most tests are data-driven: each
 * *_data slot adds columns and rows, and its twin fetches them with QFETCH and compares what one
 * free function returns. QtTest calls init before and cleanup after every data row, so each row
 * runs with a freshly built PastaCadastro in m_pasta. The pair checks start from permitida() and
 * apply the edits named in the row's altera string.
 */
#include "FixtureCadastro.h"
#include "RegrasEditor.h"

#include <QTest>

#include <memory>

namespace {

// A selection in which every code is chosen and every pair is allowed; each row of the check
// table then changes one code to its forbidden partner (pairs shipped in the data file).
SelecaoQualificacao permitida()
{
    SelecaoQualificacao s;
    s.naturezaJuridica = 0;
    s.codNaturezaJuridica = "01";
    s.tipoEstabelecimento = 0;
    s.codTipoEstabelecimento = "1";
    s.regimePagamento = 0;
    s.codRegimePagamento = "001";
    s.regimeEnquadramento = 0;
    s.codRegimeEnquadramento = "1";
    s.atividade = "0111301";
    return s;
}

// Maps the field names used in the altera strings to the enum; at() throws std::out_of_range for a
// name missing here, so a mistyped row aborts instead of being skipped.
const std::map<QString, CampoQualificacao> Campos{{"NJ", CampoQualificacao::NaturezaJuridica},
                                                  {"TipEst", CampoQualificacao::TipoEstabelecimento},
                                                  {"RegPag", CampoQualificacao::RegimePagamento},
                                                  {"RegEnq", CampoQualificacao::RegimeEnquadramento},
                                                  {"AE", CampoQualificacao::Atividade}};

}

class TstRegrasEditor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void verificacoes_data();
    void verificacoes();
    void ordemAoSair_data();
    void ordemAoSair();
    void tipoPessoa();
    void crc_data();
    void crc();
    void participacao_data();
    void participacao();
    void linhaSocio_data();
    void linhaSocio();
    void socioUnico_data();
    void socioUnico();
    void atividadesSecundarias();

private:
    // Owned per data row: built in init and destroyed in cleanup, so nothing a row leaves behind
    // reaches the next one.
    std::unique_ptr<PastaCadastro> m_pasta;
};

void TstRegrasEditor::init() { m_pasta = std::make_unique<PastaCadastro>(); }
void TstRegrasEditor::cleanup() { m_pasta.reset(); }

// clang-format off
void TstRegrasEditor::verificacoes_data()
{
    QTest::addColumn<int>("indice");
    // Several edits are joined with ';' and applied left to right, so a later pair can overwrite
    // an earlier one on the same field.
    QTest::addColumn<QString>("altera"); // "field=code" made forbidden for this check, or "field=" for none chosen
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<bool>("permitido");

    const QString njRp = "Natureza Juridica e\nRegime de Pagamento\nincompatíveis.";
    const QString aeRp = "Atividade Econômica e\nRegime de Pagamento\nincompatíveis.";
    const QString njTe = "Natureza Juridica e\nTipo de Estabelecimento\nincompatíveis.";
    const QString njRe = "Natureza Juridica e\nRegime de Enquadramento\nincompatíveis.";
    const QString aeRe = "Atividade Econômica e\nRegime de Enquadramento\nincompatíveis.";
    const QString njAe = "Natureza Juridica e\nAtividade Econômica\nincompatíveis.";

    // Forbidden pairs of the shipped tables: RRePagNJ 02/003, RRePagAE 3511501/003,
    // RTpEstNJ 04/3, REnqNJ 02/2, REnqAE 3511501/2, RNatJuAE 3511501/11.
    struct Linha { const char *nome; int indice; const char *a; const char *b; const QString *aviso; };
    const Linha linhas[] = {
        {"RegPag-NJ", 0, "NJ=02", "RegPag=003", &njRp},   {"RegPag-AE", 1, "AE=3511501", "RegPag=003", &aeRp},
        {"TipEst-NJ", 2, "NJ=04", "TipEst=3", &njTe},      {"RegEnq-NJ", 3, "NJ=02", "RegEnq=2", &njRe},
        {"RegEnq-AE", 4, "AE=3511501", "RegEnq=2", &aeRe}, {"NJ-TipEst", 5, "TipEst=3", "NJ=04", &njTe},
        {"NJ-RegPag", 6, "RegPag=003", "NJ=02", &njRp},    {"NJ-RegEnq", 7, "RegEnq=2", "NJ=02", &njRe},
        {"NJ-AE", 8, "AE=3511501", "NJ=11", &njAe},        {"AE-NJ", 9, "NJ=11", "AE=3511501", &njAe},
        {"AE-RegEnq", 10, "RegEnq=2", "AE=3511501", &aeRe}, {"AE-RegPag", 11, "RegPag=003", "AE=3511501", &aeRp},
    };
    for (const Linha &l : linhas) {
        // Each pair yields two rows. Example RegPag-NJ: "NJ=02;RegPag=003" must be refused with
        // the njRp text, while "NJ=02" alone leaves RegPag at 001 and must pass with no warning.
        QTest::addRow("%s forbidden", l.nome) << l.indice << QString("%1;%2").arg(l.a, l.b) << *l.aviso << false;
        QTest::addRow("%s allowed", l.nome) << l.indice << QString(l.a) << QString() << true;
    }
    // The other side not chosen: allowed without a look at the table.
    QTest::newRow("RegPag-NJ, no natureza") << 0 << "RegPag=003;NJ=" << QString() << true;
    // NJ is set to the forbidden 11 but AE is cleared, so check 8 must answer yes.
    QTest::newRow("NJ-AE, no activity") << 8 << "NJ=11;AE=" << QString() << true;
    // The field left has no selection: no, silently.
    QTest::newRow("NJ-RegPag, no natureza") << 6 << "NJ=;RegPag=003" << QString() << false;
}
// clang-format on

void TstRegrasEditor::verificacoes()
{
    QFETCH(int, indice);
    QFETCH(QString, altera);
    QFETCH(QString, aviso);
    QFETCH(bool, permitido);

    SelecaoQualificacao s = permitida();
    for (const QString &par : altera.split(';')) {
        const QString campo = par.section('=', 0, 0);
        const QString codigo = par.section('=', 1);
        // An empty code marks the field unselected with index -1; any non-empty code gets a chosen
        // index, so only the code decides which pair is tested.
        const int selecao = codigo.isEmpty() ? -1 : 3;
        switch (Campos.at(campo)) {
        case CampoQualificacao::NaturezaJuridica:
            s.naturezaJuridica = selecao;
            s.codNaturezaJuridica = codigo;
            break;
        case CampoQualificacao::TipoEstabelecimento:
            s.tipoEstabelecimento = selecao;
            s.codTipoEstabelecimento = codigo;
            break;
        case CampoQualificacao::RegimePagamento:
            s.regimePagamento = selecao;
            s.codRegimePagamento = codigo;
            break;
        case CampoQualificacao::RegimeEnquadramento:
            s.regimeEnquadramento = selecao;
            s.codRegimeEnquadramento = codigo;
            break;
        // Atividade has no index field, so "AE=" clears it only by leaving its code empty.
        case CampoQualificacao::Atividade: s.atividade = codigo; break;
        }
    }
    // at() throws if indice is past the end of the check table, so the indices in the data must
    // stay within its size.
    const RespostaRegra r = VerificaPar(VerificacoesPar().at(size_t(indice)), s);
    QCOMPARE(r.sim, permitido);
    // A warning must exist exactly when the row names one; allowed rows and the silent refusal
    // both expect none.
    QCOMPARE(r.recusa.has_value(), !aviso.isEmpty());
    if (r.recusa) {
        QCOMPARE(r.recusa->texto, aviso);
        QCOMPARE(r.recusa->titulo, QStringLiteral("Aviso"));
    }
}

void TstRegrasEditor::ordemAoSair_data()
{
    QTest::addColumn<int>("campo");
    QTest::addColumn<QStringList>("flags");

    QTest::newRow("natureza") << int(CampoQualificacao::NaturezaJuridica)
                              << QStringList{"Flg_natjur_tipest", "Flg_natjur_regpag", "Flg_natjur_regenq",
                                             "Flg_atveco_natjur"};
    QTest::newRow("tipo de estabelecimento")
        << int(CampoQualificacao::TipoEstabelecimento) << QStringList{"Flg_natjur_tipest"};
    QTest::newRow("regime de pagamento") << int(CampoQualificacao::RegimePagamento)
                                         << QStringList{"Flg_natjur_regpag", "Flg_atveco_regpag"};
    QTest::newRow("regime de enquadramento")
        << int(CampoQualificacao::RegimeEnquadramento) << QStringList{"Flg_natjur_regenq", "Flg_atveco_regenq"};
    QTest::newRow("atividade") << int(CampoQualificacao::Atividade)
                               << QStringList{"Flg_atveco_natjur", "Flg_atveco_regenq", "Flg_atveco_regpag"};
}

void TstRegrasEditor::ordemAoSair()
{
    QFETCH(int, campo);
    QFETCH(QStringList, flags);
    QStringList vistas;
    // The flags are gathered in the order VerificacoesAoSair returns them, and QCOMPARE on
    // QStringList is order-sensitive, so the data fixes the sequence as well as the set.
    for (const VerificacaoPar &v : VerificacoesAoSair(CampoQualificacao(campo)))
        vistas << v.flag;
    QCOMPARE(vistas, flags);
}

void TstRegrasEditor::tipoPessoa()
{
    // The 11-digit key must give the CPF wording and the 14-digit key the CNPJ wording.
    QCOMPARE(MensagemTipoPessoa("12345678909"), QString("Natureza Juridica e\nTipo de Pessoa (CPF)\nincompatíveis."));
    QCOMPARE(MensagemTipoPessoa("11222333000181"),
             QString("Natureza Juridica e\nTipo de Pessoa (CNPJ)\nincompatíveis."));
}

// clang-format off
void TstRegrasEditor::crc_data()
{
    QTest::addColumn<QString>("uf");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("digito");
    QTest::addColumn<bool>("recusado");
    QTest::addColumn<QString>("armazenado");

    QTest::newRow("all four") << "QX" << "001234" << "C" << "5" << false << "QX001234C5";
    // '_' fills an unentered position: all four parts blank is accepted and stored as an empty
    // string.
    QTest::newRow("none") << "" << "______" << "_" << "_" << false << "";
    // Any mix of filled and blank parts is refused, whichever part is missing.
    QTest::newRow("number only") << "" << "001234" << "_" << "_" << true << "";
    QTest::newRow("two parts") << "QX" << "001234" << "_" << "_" << true << "";
    QTest::newRow("all but the digit") << "QX" << "001234" << "C" << "_" << true << "";
    QTest::newRow("UF missing") << "" << "001234" << "C" << "5" << true << "";
}
// clang-format on

void TstRegrasEditor::crc()
{
    QFETCH(QString, uf);
    QFETCH(QString, numero);
    QFETCH(QString, tipo);
    QFETCH(QString, digito);
    QFETCH(bool, recusado);
    QFETCH(QString, armazenado);

    const PartesCrc crc{uf, numero, tipo, digito};
    // A refused CRC is never assembled; MontaCrc is checked only on accepted input, where it
    // concatenates the parts, e.g. QX + 001234 + C + 5 gives QX001234C5.
    const Veredito recusa = RecusaCrc(crc);
    QCOMPARE(recusa.has_value(), recusado);
    if (recusa) {
        QCOMPARE(recusa->texto, QString("Crc incompleto.\nInforme o CRC completo."));
        QCOMPARE(recusa->titulo, QString("Aviso"));
    } else {
        QCOMPARE(MontaCrc(crc), armazenado);
    }
}

// clang-format off
void TstRegrasEditor::participacao_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<bool>("recusado");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("armazenado");

    // The shown form has three integer digits, a comma and two decimals; the stored form drops the
    // comma, e.g. "0,5" is shown as 000,50 and stored as 00050.
    QTest::newRow("100") << "100" << false << "100,00" << "10000";
    QTest::newRow("5") << "5" << false << "005,00" << "00500";
    QTest::newRow("0,5") << "0,5" << false << "000,50" << "00050";
    QTest::newRow("empty") << "" << false << "000,00" << "00000";
    QTest::newRow("zero") << "0" << false << "000,00" << "00000";
    QTest::newRow("leading zeros") << "0050" << false << "050,00" << "05000";
    QTest::newRow("lone comma") << "," << false << "000,00" << "00000";
    QTest::newRow("comma first") << ",75" << false << "000,75" << "00075";
    // Extra decimals are cut, not rounded: 12,345 becomes 012,34.
    QTest::newRow("more than two decimals") << "12,345" << false << "012,34" << "01234";
    // Above 100 the flag is set and the text falls back to 000,00; nothing is stored.
    QTest::newRow("over 100") << "100,50" << true << "000,00" << "";
    QTest::newRow("just over 100") << "100,001" << true << "000,00" << "";
    QTest::newRow("shown form again") << "050,00" << false << "050,00" << "05000";
}
// clang-format on

void TstRegrasEditor::participacao()
{
    QFETCH(QString, digitado);
    QFETCH(bool, recusado);
    QFETCH(QString, texto);
    QFETCH(QString, armazenado);

    const ParticipacaoLida lida = NormalizaParticipacao(digitado);
    QCOMPARE(lida.acimaDeCem, recusado);
    QCOMPARE(lida.texto, texto);
    if (!recusado) {
        // Round trip: storing the shown text and showing the stored value again must give the same
        // text.
        QCOMPARE(ParticipacaoArmazenada(lida.texto), armazenado);
        QCOMPARE(ParticipacaoExibida(armazenado), texto);
    }
}

// clang-format off
void TstRegrasEditor::linhaSocio_data()
{
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("linha");

    // The formatted key is padded to 18 characters before the name: 1234567-8 (9) gets 9 spaces,
    // 123.456.789-09 (14) gets 4, and the 18-character CNPJ form gets none.
    QTest::newRow("CPE") << "12345678" << "1234567-8         Ana";
    QTest::newRow("CPF") << "12345678909" << "123.456.789-09    Ana";
    QTest::newRow("CNPJ") << "11222333000181" << "11.222.333/0001-81Ana";
}
// clang-format on

void TstRegrasEditor::linhaSocio()
{
    QFETCH(QString, chave);
    QFETCH(QString, linha);
    QCOMPARE(LinhaSocio(chave, "Ana"), linha);
}

// clang-format off
void TstRegrasEditor::socioUnico_data()
{
    QTest::addColumn<QString>("anterior");
    QTest::addColumn<QString>("cargo");
    QTest::addColumn<bool>("excede");

    // Stored: one partner (cargo 01).
    QTest::newRow("second partner") << "" << "02" << true;
    // Cargo 99 is not counted against the limit, so adding it is not an excess.
    QTest::newRow("a proxy beside it") << "" << "99" << false;
    // Editing the row whose partner is 52998224725 while keeping cargo 02 must not count that row
    // against itself.
    QTest::newRow("the partner itself, edited") << "52998224725" << "02" << false;
}
// clang-format on

void TstRegrasEditor::socioUnico()
{
    QFETCH(QString, anterior);
    QFETCH(QString, cargo);
    QFETCH(bool, excede);
    // Two rows with cargo 01 are stored for this contribuinte under sequencial 01 and 02; each
    // data row inserts them anew into its own PastaCadastro.
    Executa("INSERT INTO SOCIO (Cpf_cgc_contribuinte, Nu_sequencial, Cpf_cgc_socio, Co_cargo_socio) "
            "VALUES ('11222333000181', '01', '52998224725', '01')");
    Executa("INSERT INTO SOCIO (Cpf_cgc_contribuinte, Nu_sequencial, Cpf_cgc_socio, Co_cargo_socio) "
            "VALUES ('11222333000181', '02', '11144477735', '01')");
    QCOMPARE(ExcedeSocioUnico("11222333000181", "01", anterior, cargo), excede);
}

void TstRegrasEditor::atividadesSecundarias()
{
    QCOMPARE(MensagemLimiteAtividades(),
             QString("Permitido informar no máximo\n   35 atividades secundárias.\nDados não salvos."));
    QStringList itens;
    for (int i = 0; i < AtividadesSecundariasMaximo; ++i)
        itens << ItemAtividade(QString("99%1").arg(i, 5, 10, QChar('0')), "Nome qualquer");
    const QString lista = JuntaAtividades(itens);
    // 245 = 35 × 7: the joined list keeps only the codes, with no separator and no names, matching
    // the 35 of the message.
    QCOMPARE(lista.size(), 245);
    QCOMPARE(lista.left(14), QString("99000009900001"));
    // An empty list must join to an empty string.
    QCOMPARE(JuntaAtividades({}), QString());
}

QTEST_MAIN(TstRegrasEditor)
#include "tst_regraseditor.moc"
