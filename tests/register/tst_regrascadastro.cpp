/*
 * Checks the table-driven registration rules against a database folder set up for each test slot:
 * pair compatibility, nature against identification, Yes/No indicators, the next FAC sequence, the
 * FAC limit, partner percentages, accountant acceptance and activity descriptions. init creates
 * the folder and seeds forbidden pairs, three legal natures and two partner cargos, and some tests
 * add FAC, partner or activity rows before calling the rule. Many rows pass text with quotes, or
 * names in another case, so the results show how values and names reach the file. Boxes are
 * observed through RoteiroMsgBox or CaixasVistas, while rules that answer with a RespostaRegra or
 * SequencialNovo carry their refusal in an optional recusa with a text and a title instead of
 * showing it.
 */
#include "FixtureCadastro.h"
#include "RegrasCadastro.h"
#include "RoteiroMsgBox.h"

#include <QTest>

#include <memory>

// Registers AjustePercentual with the meta-type system, which QTest::addColumn and QFETCH need to
// carry it as a column type.
Q_DECLARE_METATYPE(AjustePercentual)

namespace {
// Values that would change a statement built as text.
const QString Aspas = QStringLiteral("1' OR '1'='1");
// Paired with Aspas as the forbidden RCargoNJ row, so that both kinds of quote are stored and
// compared. NomeLongo is longer than 40 characters, so the description test shows the cut.
const QString AspasDuplas = QStringLiteral("Q\"X");
const QString NomeLongo = QStringLiteral("Atividade de nome muito comprido, além de quarenta letras");
}

class TstRegrasCadastro : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void compativel_data();
    void compativel();
    void compativelRecusaNomes_data();
    void compativelRecusaNomes();
    void combinacaoPermitida_data();
    void combinacaoPermitida();
    void validaNaturezaJuridica_data();
    void validaNaturezaJuridica();
    void leIndicadorSimNao_data();
    void leIndicadorSimNao();
    void proximoSequencial_data();
    void proximoSequencial();
    void permiteNovaFac_data();
    void permiteNovaFac();
    void ajustaPercentualSocio_data();
    void ajustaPercentualSocio();
    void contadorEhSocio_data();
    void contadorEhSocio();
    void descreveAtividades_data();
    void descreveAtividades();

private:
    std::unique_ptr<PastaCadastro> m_pasta;
};

void TstRegrasCadastro::init()
{
    // The folder is made in init and released in cleanup, so each slot gets its own, and every row
    // below is inserted into it.
    m_pasta = std::make_unique<PastaCadastro>();
    // One forbidden pair per table, one of them made of quotes, so that a value is seen to be
    // compared as it stands.
    Executa("INSERT INTO RRePagNJ VALUES ('Q1', '901')");
    Executa("INSERT INTO RRePagAE VALUES ('9900001', '901')");
    Executa("INSERT INTO RTpEstNJ VALUES ('Q1', 'Z')");
    Executa("INSERT INTO REnqNJ VALUES ('Q1', 'Y')");
    Executa("INSERT INTO REnqAE VALUES ('9900001', 'Y')");
    Executa("INSERT INTO RNatJuAE VALUES ('9900001', 'Q1')");
    // The quoted values are bound as parameters, so they are stored exactly as the constants hold
    // them.
    Executa("INSERT INTO RCargoNJ VALUES (?, ?)", {Aspas, AspasDuplas});

    // Q1 has In_restricao_quant_fac 'S', in_restricao_socio 's' and identification 'CPF'. Q2 has
    // 's', 'N' and lower-case 'cgc'. Q3 has 'N' and empty values. The indicator, identification
    // and FAC-limit tests read these rows.
    Executa("INSERT INTO NATJUR (Co_natureza_juridica, No_natureza_juridica, In_restricao_quant_fac, "
            "in_restricao_socio, In_restricao_identific) VALUES (?, ?, ?, ?, ?)",
            {"Q1", "Restrita a CPF", "S", "s", "CPF"});
    Executa("INSERT INTO NATJUR (Co_natureza_juridica, No_natureza_juridica, In_restricao_quant_fac, "
            "in_restricao_socio, In_restricao_identific) VALUES (?, ?, ?, ?, ?)",
            {"Q2", "Restrita a CNPJ", "s", "N", "cgc"});
    Executa("INSERT INTO NATJUR (Co_natureza_juridica, No_natureza_juridica, In_restricao_quant_fac, "
            "in_restricao_socio, In_restricao_identific) VALUES (?, ?, ?, ?, ?)",
            {"Q3", "Livre", "N", "", ""});
    // Q7 is marked 'S' and Q8 'N'. ajustaPercentualSocio expects Restringe for Q7 and Libera for
    // Q8.
    Executa("INSERT INTO CARGOSOC VALUES ('Q7', 'Sem participação', 'S')");
    Executa("INSERT INTO CARGOSOC VALUES ('Q8', 'Com participação', 'N')");
}

void TstRegrasCadastro::cleanup() { m_pasta.reset(); }

// clang-format off
void TstRegrasCadastro::compativel_data()
{
    // Each row names a table, the two columns to match, and the value for each. compativel is
    // expected true only when no stored row has valor1 in coluna1 and valor2 in coluna2.
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("coluna1");
    QTest::addColumn<QString>("coluna2");
    QTest::addColumn<QString>("valor1");
    QTest::addColumn<QString>("valor2");
    QTest::addColumn<bool>("compativel");

    QTest::newRow("RRePagNJ listed") << "RRePagNJ" << "co_restricao_regime_pgto" << "Co_natureza_juridica" << "901" << "Q1" << false;
    QTest::newRow("RRePagNJ absent") << "RRePagNJ" << "co_restricao_regime_pgto" << "Co_natureza_juridica" << "902" << "Q1" << true;
    QTest::newRow("RRePagAE listed") << "RRePagAE" << "Co_atividade_economica" << "co_restricao_regime_pgto" << "9900001" << "901" << false;
    QTest::newRow("RTpEstNJ listed") << "RTpEstNJ" << "Co_restricao_tipo_estab" << "Co_natureza_juridica" << "Z" << "Q1" << false;
    QTest::newRow("REnqNJ listed") << "REnqNJ" << "Co_natureza_juridica" << "co_restricao_enquadram" << "Q1" << "Y" << false;
    QTest::newRow("REnqAE listed") << "REnqAE" << "co_restricao_enquadram" << "Co_atividade_economica" << "Y" << "9900001" << false;
    QTest::newRow("RNatJuAE listed") << "RNatJuAE" << "Co_restricao_nat_juridica" << "Co_atividade_economica" << "Q1" << "9900001" << false;
    // The same values under swapped columns find no row, so the columns, not just the pair of
    // values, decide the match.
    QTest::newRow("RNatJuAE sides swapped") << "RNatJuAE" << "Co_atividade_economica" << "Co_restricao_nat_juridica" << "Q1" << "9900001" << true;
    // Table and column names are accepted whatever their case.
    QTest::newRow("names in another case") << "rnatjuae" << "CO_RESTRICAO_NAT_JURIDICA" << "co_atividade_economica" << "Q1" << "9900001" << false;
    QTest::newRow("quotes listed") << "RCargoNJ" << "Co_natureza_juridica" << "Co_restricao_cargo" << Aspas << AspasDuplas << false;
    QTest::newRow("quotes absent") << "RCargoNJ" << "Co_natureza_juridica" << "Co_restricao_cargo" << Aspas << "Q" << true;
    QTest::newRow("quote in the other value") << "RRePagNJ" << "Co_natureza_juridica" << "co_restricao_regime_pgto" << "Q1" << Aspas << true;
}
// clang-format on

void TstRegrasCadastro::compativel()
{
    QFETCH(QString, tabela);
    QFETCH(QString, coluna1);
    QFETCH(QString, coluna2);
    QFETCH(QString, valor1);
    QFETCH(QString, valor2);
    QFETCH(bool, compativel);
    RoteiroMsgBox roteiro;
    // The script has nothing scripted, so the rows are expected to run without a message box.
    QCOMPARE(Compativel(tabela, coluna1, coluna2, valor1, valor2), compativel);
}

// clang-format off
void TstRegrasCadastro::compativelRecusaNomes_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("coluna1");
    QTest::addColumn<QString>("coluna2");
    QTest::addColumn<bool>("semTabela");

    // Every row is refused with one error box. semTabela drops RCargoNJ, whose name and columns
    // are otherwise accepted, to reach the case of a table the file lacks.
    QTest::newRow("table not in the list") << "CONTRIB" << "Nu_cpf_cgc_contrib" << "Nu_sequencial" << false;
    QTest::newRow("statement in the table name") << "RRePagNJ WHERE 1=1; --" << "Co_natureza_juridica"
                                                 << "co_restricao_regime_pgto" << false;
    QTest::newRow("column of another table") << "RRePagNJ" << "Co_natureza_juridica" << "Co_restricao_cargo" << false;
    QTest::newRow("table missing from the file") << "RCargoNJ" << "Co_natureza_juridica" << "Co_restricao_cargo" << true;
}
// clang-format on

// A name outside the fixed lists, or a table the file lacks, is an error: reported, and the
// pair is taken as forbidden.
void TstRegrasCadastro::compativelRecusaNomes()
{
    QFETCH(QString, tabela);
    QFETCH(QString, coluna1);
    QFETCH(QString, coluna2);
    QFETCH(bool, semTabela);
    if (semTabela)
        Executa("DROP TABLE RCargoNJ");
    // CaixasVistas records each box shown. Exactly one box is expected, titled "Erro!", with text
    // beginning "Erro       : ".
    CaixasVistas vistas;
    QCOMPARE(Compativel(tabela, coluna1, coluna2, "Q1", "Z"), false);
    QCOMPARE(vistas.caixas().size(), 1);
    QCOMPARE(vistas.caixas().first().titulo, QStringLiteral("Erro!"));
    QVERIFY(vistas.caixas().first().texto.startsWith(QStringLiteral("Erro       : ")));
}

// clang-format off
void TstRegrasCadastro::combinacaoPermitida_data()
{
    // alterado and outro are the combo indices, with -1 meaning cleared. The rows with SEM_TABELA
    // only pass because no error box and no warning appear, which shows the table was never
    // consulted.
    QTest::addColumn<int>("alterado");
    QTest::addColumn<int>("outro");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("valor1");
    QTest::addColumn<bool>("aviso");
    QTest::addColumn<bool>("permitida");

    // With a combo cleared nothing is asked of the file: the unknown table would be reported.
    QTest::newRow("changed combo cleared") << -1 << 0 << "SEM_TABELA" << "Q1" << false << false;
    QTest::newRow("other combo cleared") << 0 << -1 << "SEM_TABELA" << "Q1" << false << true;
    // valor2 is always "Y", and init stores (Q1, Y) in REnqNJ. So Q1 is refused with the warning,
    // while Q3 is allowed without one.
    QTest::newRow("listed pair") << 2 << 3 << "REnqNJ" << "Q1" << true << false;
    QTest::newRow("absent pair") << 2 << 3 << "REnqNJ" << "Q3" << false << true;
}
// clang-format on

void TstRegrasCadastro::combinacaoPermitida()
{
    QFETCH(int, alterado);
    QFETCH(int, outro);
    QFETCH(QString, tabela);
    QFETCH(QString, valor1);
    QFETCH(bool, aviso);
    QFETCH(bool, permitida);
    const QString mensagem = QStringLiteral("Natureza Juridica e\nRegime de Enquadramento\nincompatíveis.");
    // The rule returns whether the pair is allowed, plus an optional refusal that carries the
    // message passed in and the title "Aviso".
    const RespostaRegra r = CombinacaoPermitida(alterado, outro, valor1, "Y", tabela, "Co_natureza_juridica",
                                                "co_restricao_enquadram", mensagem);
    QCOMPARE(r.sim, permitida);
    QCOMPARE(r.recusa.has_value(), aviso);
    if (r.recusa) {
        QCOMPARE(r.recusa->texto, mensagem);
        QCOMPARE(r.recusa->titulo, QStringLiteral("Aviso"));
    }
}

// clang-format off
void TstRegrasCadastro::validaNaturezaJuridica_data()
{
    // Q1's identification is 'CPF' and the rows show it refuses CPF identifications while
    // accepting a CNPJ. Q2's 'cgc' does the reverse despite its lower case. Blanks around the CPF
    // do not escape the rule.
    QTest::addColumn<QString>("natureza");
    QTest::addColumn<QString>("identificacao");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("valida");

    QTest::newRow("CPF nature, CPF") << "Q1" << "12345678909" << "Não permitida" << false;
    QTest::newRow("CPF nature, CPF with blanks") << "Q1" << " 12345678909 " << "Não permitida" << false;
    QTest::newRow("CPF nature, CNPJ") << "Q1" << "11222333000181" << "Não permitida" << true;
    QTest::newRow("CGC nature (stored lower case), CNPJ") << "Q2" << "11222333000181" << "Não permitida" << false;
    QTest::newRow("CGC nature, CPF") << "Q2" << "12345678909" << "Não permitida" << true;
    // With an empty message a refusal comes back with sim false and no recusa.
    QTest::newRow("refused silently") << "Q2" << "11222333000181" << "" << false;
    QTest::newRow("free nature") << "Q3" << "12345678909" << "Não permitida" << true;
    QTest::newRow("quotes in the nature") << Aspas << "12345678909" << "Não permitida" << true;
}
// clang-format on

void TstRegrasCadastro::validaNaturezaJuridica()
{
    QFETCH(QString, natureza);
    QFETCH(QString, identificacao);
    QFETCH(QString, mensagem);
    QFETCH(bool, valida);
    const RespostaRegra r = ValidaNaturezaJuridica(natureza, identificacao, mensagem);
    QCOMPARE(r.sim, valida);
    // A recusa is expected only when the rule refuses and a message was given.
    QCOMPARE(r.recusa.has_value(), !valida && !mensagem.isEmpty());
    if (r.recusa) {
        QCOMPARE(r.recusa->texto, mensagem);
        QCOMPARE(r.recusa->titulo, QStringLiteral("Aviso"));
    }
}

// clang-format off
void TstRegrasCadastro::leIndicadorSimNao_data()
{
    // The erro rows use a column or table the rule does not accept. They answer false and show one
    // "Erro!" box, while a missing row or an empty value answers false with no box.
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("sim");
    QTest::addColumn<bool>("erro");

    QTest::newRow("S") << "natjur" << "In_restricao_quant_fac" << "co_natureza_juridica" << "Q1" << true << false;
    QTest::newRow("s counts as S") << "NATJUR" << "in_restricao_socio" << "Co_natureza_juridica" << "Q1" << true << false;
    QTest::newRow("N") << "natjur" << "in_restricao_socio" << "co_natureza_juridica" << "Q2" << false << false;
    QTest::newRow("empty") << "natjur" << "in_restricao_socio" << "co_natureza_juridica" << "Q3" << false << false;
    QTest::newRow("no row") << "natjur" << "in_restricao_socio" << "co_natureza_juridica" << "QQ" << false << false;
    QTest::newRow("cargo") << "cargosoc" << "in_restricao_percentual" << "co_cargo_socio" << "Q7" << true << false;
    QTest::newRow("quotes in the key") << "cargosoc" << "in_restricao_percentual" << "co_cargo_socio" << Aspas << false << false;
    QTest::newRow("column not an indicator") << "natjur" << "No_natureza_juridica" << "co_natureza_juridica" << "Q1" << false << true;
    QTest::newRow("key column not the key") << "natjur" << "in_restricao_socio" << "No_natureza_juridica" << "Q1" << false << true;
    QTest::newRow("statement in the table") << "natjur WHERE 1=1 --" << "in_restricao_socio" << "co_natureza_juridica" << "Q1" << false << true;
}
// clang-format on

void TstRegrasCadastro::leIndicadorSimNao()
{
    QFETCH(QString, tabela);
    QFETCH(QString, coluna);
    QFETCH(QString, chave);
    QFETCH(QString, valor);
    QFETCH(bool, sim);
    QFETCH(bool, erro);
    CaixasVistas vistas;
    QCOMPARE(LeIndicadorSimNao(tabela, coluna, chave, valor), sim);
    QCOMPARE(vistas.caixas().size(), erro ? 1 : 0);
    if (erro)
        QCOMPARE(vistas.caixas().first().titulo, QStringLiteral("Erro!"));
}

// clang-format off
void TstRegrasCadastro::proximoSequencial_data()
{
    // The next sequence is the highest existing one plus one, in two digits. Gaps are not filled:
    // {"01","03"} gives "04", and "09" gives "10". After "99" the sequence is empty and a recusa
    // carries MensagemLimiteFacs with the title "Atenção".
    QTest::addColumn<QString>("identificacao");
    QTest::addColumn<QStringList>("existentes");
    QTest::addColumn<QString>("proximo");

    QTest::newRow("none") << "12345678909" << QStringList{} << "01";
    QTest::newRow("01 and 03") << "12345678909" << QStringList{"01", "03"} << "04";
    QTest::newRow("09") << "12345678909" << QStringList{"09"} << "10";
    QTest::newRow("98") << "12345678909" << QStringList{"05", "98"} << "99";
    QTest::newRow("after 99") << "12345678909" << QStringList{"99"} << "";
    QTest::newRow("quotes") << Aspas << QStringList{"01"} << "02";
}
// clang-format on

void TstRegrasCadastro::proximoSequencial()
{
    QFETCH(QString, identificacao);
    QFETCH(QStringList, existentes);
    QFETCH(QString, proximo);
    for (const QString &s : existentes)
        InsereFac({identificacao, s, "Nome " + s});
    // Another person's FACs do not count.
    InsereFac({"98765432100", "50", "Outra pessoa"});
    const SequencialNovo novo = ProximoSequencial(identificacao);
    QCOMPARE(novo.sequencial, proximo);
    QCOMPARE(novo.recusa.has_value(), proximo.isEmpty());
    if (novo.recusa) {
        QCOMPARE(novo.recusa->texto, MensagemLimiteFacs);
        QCOMPARE(novo.recusa->titulo, QStringLiteral("Atenção"));
    }
}

void TstRegrasCadastro::permiteNovaFac_data()
{
    // An empty identification is refused. A CNPJ is allowed even with three FACs under a
    // restricted nature. A CPF is refused its third FAC when In_restricao_quant_fac is 'S' or 's',
    // and allowed under Q3 or a nature with no row.
    QTest::addColumn<QString>("identificacao");
    QTest::addColumn<int>("facs");
    QTest::addColumn<QString>("natureza");
    QTest::addColumn<bool>("permite");

    QTest::newRow("empty") << "" << 0 << "Q3" << false;
    QTest::newRow("CNPJ with FACs, restricted") << "11222333000181" << 3 << "Q1" << true;
    QTest::newRow("CPF with one FAC, restricted") << "12345678909" << 1 << "Q1" << true;
    QTest::newRow("CPF with two FACs, restricted S") << "12345678909" << 2 << "Q1" << false;
    QTest::newRow("CPF with two FACs, restricted s") << "12345678909" << 2 << "Q2" << false;
    QTest::newRow("CPF with two FACs, free") << "12345678909" << 2 << "Q3" << true;
    QTest::newRow("CPF with two FACs, unknown nature") << "12345678909" << 2 << Aspas << true;
}

void TstRegrasCadastro::permiteNovaFac()
{
    QFETCH(QString, identificacao);
    QFETCH(int, facs);
    QFETCH(QString, natureza);
    QFETCH(bool, permite);
    // arg gives "01", "02", "03" for the counts used here; the "0" prefix keeps two digits only up
    // to 9.
    for (int i = 1; i <= facs; ++i)
        InsereFac({identificacao, QStringLiteral("0%1").arg(i), "Nome"});
    RoteiroMsgBox roteiro;
    QCOMPARE(PermiteNovaFac(identificacao, natureza), permite);
}

void TstRegrasCadastro::ajustaPercentualSocio_data()
{
    // With no cargo, or with partners not loaded, nothing is adjusted. A cargo with no CARGOSOC
    // row is treated like Q8, whose value is 'N'.
    QTest::addColumn<QString>("cargo");
    QTest::addColumn<bool>("carregados");
    QTest::addColumn<AjustePercentual>("ajuste");

    QTest::newRow("no cargo") << "" << true << AjustePercentual::Nenhum;
    QTest::newRow("partners not loaded") << "Q7" << false << AjustePercentual::Nenhum;
    QTest::newRow("cargo without participation") << "Q7" << true << AjustePercentual::Restringe;
    QTest::newRow("cargo with participation") << "Q8" << true << AjustePercentual::Libera;
    QTest::newRow("unknown cargo") << Aspas << true << AjustePercentual::Libera;
}

void TstRegrasCadastro::ajustaPercentualSocio()
{
    QFETCH(QString, cargo);
    QFETCH(bool, carregados);
    QFETCH(AjustePercentual, ajuste);
    RoteiroMsgBox roteiro;
    QCOMPARE(AjustaPercentualSocio(cargo, carregados), ajuste);
}

// clang-format off
void TstRegrasCadastro::contadorEhSocio_data()
{
    // The responsible person is accepted when equal to the FAC's accountant, or when a partner of
    // that same FAC, sequence "02". The quotes rows show the values are compared as text: Aspas is
    // accepted only where it is the accountant itself.
    QTest::addColumn<QString>("contador");
    QTest::addColumn<QString>("responsavel");
    QTest::addColumn<bool>("aceito");

    QTest::newRow("the accountant") << "11144477735" << "11144477735" << true;
    QTest::newRow("a partner") << "11144477735" << "52998224725" << true;
    QTest::newRow("anyone else") << "11144477735" << "39053344705" << false;
    QTest::newRow("no accountant, anyone else") << "" << "39053344705" << false;
    QTest::newRow("quotes") << AspasDuplas << Aspas << false;
    QTest::newRow("quotes, the accountant") << Aspas << Aspas << true;
}
// clang-format on

void TstRegrasCadastro::contadorEhSocio()
{
    QFETCH(QString, contador);
    QFETCH(QString, responsavel);
    QFETCH(bool, aceito);
    // The accountant is set before InsereFac, so it is stored with the FAC that ContadorEhSocio
    // reads.
    Fac fac{"12345678909", "02", "Fulano"};
    fac.contador = contador;
    InsereFac(fac);
    InsereSocio("12345678909", "02", "52998224725");
    // The same partner under another FAC of the person does not count.
    InsereSocio("12345678909", "01", "39053344705");
    QCOMPARE(ContadorEhSocio("12345678909", "02", responsavel), aceito);
}

// clang-format off
void TstRegrasCadastro::descreveAtividades_data()
{
    // lista is a run of 7-character codes. Each known code adds "code name; ", with the name cut
    // to 40 characters and trimmed, and unknown codes are skipped. For example, "88888889900002"
    // splits into "8888888", which is unknown, and "9900002", giving "9900002 Curta; ".
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QString>("descricao");

    const QString longo = NomeLongo;
    QTest::newRow("empty") << "" << "";
    QTest::newRow("unknown, then known") << "88888889900002" << "9900002 Curta; ";
    QTest::newRow("name cut to 40") << "9900001" << "9900001 " + longo.left(40).trimmed() + "; ";
    QTest::newRow("two known") << "99000029900001" << "9900002 Curta; 9900001 " + longo.left(40).trimmed() + "; ";
    QTest::newRow("quote in a code") << "99'0003" << "99'0003 Aspas; ";
    // Blanks after the last code add nothing, and the stored name ' Curta ' comes out trimmed.
    QTest::newRow("trailing blanks") << "9900002   " << "9900002 Curta; ";
}
// clang-format on

void TstRegrasCadastro::descreveAtividades()
{
    QFETCH(QString, lista);
    QFETCH(QString, descricao);
    // The activity rows are inserted here rather than in init, since only this test reads
    // ATIVECON.
    Executa("INSERT INTO ATIVECON VALUES ('9900001', ?)", {NomeLongo});
    Executa("INSERT INTO ATIVECON VALUES ('9900002', ' Curta ')");
    Executa("INSERT INTO ATIVECON VALUES (?, 'Aspas')", {QStringLiteral("99'0003")});
    QCOMPARE(DescreveAtividades(lista), descricao);
}

// QTEST_MAIN supplies main(), and the .moc include builds the meta-object for the Q_OBJECT class
// declared in this file.
QTEST_MAIN(TstRegrasCadastro)
#include "tst_regrascadastro.moc"
