// The taxpayer editor's saves, each killed (a real child process) at every durable step: the
// data file holds the rows of before the save or every row it writes, never a part of them;
// the next start works and leaves no journal to roll back; and the same save run again ends
// with the new rows whole and no journal at all.

#include "FixtureCadastro.h"
#include "ConferenciaArquivo.h"
#include "ProcessoFilho.h"
#include "ProximaAbertura.h"

#include <QtTest>

namespace {

using EmpresaCompleta::Cnpj;

// The tables whose rows differ.
QStringList TabelasMudadas(const QStringList &antes, const QStringList &depois)
{
    QStringList tabelas;
    for (const QStringList *a : {&antes, &depois})
        for (const QString &linha : *a)
            if (!(a == &antes ? depois : antes).contains(linha))
                tabelas << linha.section(u'|', 0, 0);
    tabelas.removeDuplicates();
    tabelas.sort();
    return tabelas;
}

} // namespace

class TstEdicaoInterrompida : public QObject {
    Q_OBJECT

private slots:
    void salvaMorta_data();
    void salvaMorta();
};

void TstEdicaoInterrompida::salvaMorta_data()
{
    QTest::addColumn<QStringList>("acoes");   // what the user does in the editor (tests/filho)
    QTest::addColumn<QStringList>("tabelas"); // the tables the whole save changes
    QTest::newRow("address") << QStringList{"aba=1",     "txtLogradouro=Rua Nova", "txtBairro=Jardim",
                                            "cmbUf=SP",  "txtMunicipio=Campinas",  "txtCep=13010000",
                                            "txtDDD=19", "txtFone=32345678",       "salva=1"}
                             << QStringList{"CONTRIB"};
    QTest::newRow("new partner") << QStringList{"aba=5",
                                                "clica=cmdNovoSocio",
                                                "txtCpfCgcSocio=11144477735",
                                                "txtNomeSocio=Carla Dias",
                                                "cmbCargoSocio=Sócio",
                                                "salva=5"}
                                 << QStringList{"CONTRIB", "SOCIO"};
    QTest::newRow("partner deleted") << QStringList{"aba=5", "lstSocio=Bruno Souza", "clica=cmdExcluirSocio"}
                                     << QStringList{"CONTRIB", "SOCIO"};
    // The key and the registration: the partners and the declarations follow the FAC.
    QTest::newRow("key changed") << QStringList{"txtCpfCgc=44555666000181", "txtInscricao=00000000222224", "salva=0"}
                                 << QStringList{"CONTRIB", "DeclCamp", "Declar", "Garantido", "SOCIO"};
    // A CPF now, a registration emptied: the declarations are deleted (the question answered Yes).
    QTest::newRow("key to a CPF") << QStringList{"txtCpfCgc=52998224725", "txtInscricao=", "salva=0"}
                                  << QStringList{"CONTRIB", "DeclCamp", "Declar", "Garantido", "SOCIO"};
}

void TstEdicaoInterrompida::salvaMorta()
{
    QFETCH(QStringList, acoes);
    QFETCH(QStringList, tabelas);
    const auto edita = [&](const PastaComBanco &pasta, int n) {
        return RodaFilho(QStringList{QStringLiteral("edita"), pasta.pasta(), Cnpj, QStringLiteral("01")} + acoes +
                         QStringList{QString::number(n)});
    };

    QStringList antes, novo;
    int passos = 0;
    {
        const PastaCadastro pasta;
        InsereFacCompleta();
        antes = ConteudoDoBanco();
        const FimDoFilho inteira = edita(pasta, 0);
        QVERIFY2(!inteira.morto && !inteira.saida.contains(QStringLiteral("ausente")), qPrintable(inteira.saida));
        novo = ConteudoDoBanco();
        QVERIFY2(TabelasMudadas(antes, novo) == tabelas, qPrintable(inteira.saida));
        QCOMPARE(Conta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE Flg_valid = 'N' AND Flg_gera = 'N'")), 1);
        passos = inteira.passos();
        QVERIFY(passos > 0);
    }

    for (int n = 1; n <= passos; ++n) {
        const QString passo = QStringLiteral("step %1 ").arg(n);
        const PastaCadastro pasta;
        InsereFacCompleta();
        const FimDoFilho fim = edita(pasta, n);
        QVERIFY2(fim.morto, qPrintable(passo + fim.saida));

        const AberturaSeguinte abertura = AbreDeNovo();
        QVERIFY2(abertura.semTropeco(), qPrintable(passo + abertura.caixas.join(QLatin1Char('\n'))));
        QVERIFY2(!JornalPorDesfazer(pasta.banco()), qPrintable(passo));
        const QStringList depois = ConteudoDoBanco();
        QVERIFY2(depois == antes || depois == novo,
                 qPrintable(passo + TabelasMudadas(antes, depois).join(u' ') + QStringLiteral(" / ") +
                            TabelasMudadas(novo, depois).join(u' ')));

        // The same save again: what it finds already saved it leaves as it is.
        const FimDoFilho outra = edita(pasta, 0);
        QVERIFY2(!outra.morto, qPrintable(passo + outra.saida));
        QVERIFY2(ConteudoDoBanco() == novo, qPrintable(passo + TabelasMudadas(novo, ConteudoDoBanco()).join(u' ')));
        QVERIFY2(!QFile::exists(pasta.banco() + QStringLiteral("-journal")), qPrintable(passo));
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_MAIN(TstEdicaoInterrompida)
#include "tst_edicaointerrompida.moc"
