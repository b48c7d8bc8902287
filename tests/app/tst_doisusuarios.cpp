// Two users of one group share the program folder and its data file. Each job that replaces the
// data file (the compaction of the menu and of the exit, the repair, the restore, the import of
// all data, the migration) and the start's Localizar, run by one of them as a real process under
// setpriv, leaves a file the other starts and saves in; one who may only read the file is refused
// before anything is touched; a migration killed, refused or left half-done never stands in the
// way of the other's start.

#include "ArquivoDados.h"
#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoTeste.h"
#include "ConferenciaArquivo.h"
#include "DoisUsuarios.h"
#include "ExportaTodos.h"
#include "FixtureCadastro.h"
#include "ImportaTodos.h"
#include "MigracaoPronta.h"
#include "ProcessoFilho.h"
#include "frmAbertura.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

namespace {

using Resultado = frmAbertura::Resultado;

// The child run as the user (root when 0) on the program folder, to its end.
FimDoFilho Roda(uid_t usuario, const QString &pasta, QStringList argumentos)
{
    argumentos.insert(1, pasta);
    argumentos << QStringLiteral("0");
    return RodaFilho(argumentos, usuario == 0 ? QStringList() : Como(usuario));
}

// What the start-up window's load of a child ended with; -1 when it did not say.
int ResultadoDaAbertura(const FimDoFilho &fim)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("abertura: (\\d+)")).match(fim.saida);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The user's start: the window the data file calls for, and no box at all.
void Abre(uid_t usuario, const QString &pasta, Resultado esperado)
{
    const FimDoFilho fim = Roda(usuario, pasta, {QStringLiteral("abertura")});
    QVERIFY2(!fim.morto && ResultadoDaAbertura(fim) == int(esperado) && !fim.saida.contains(QStringLiteral("caixa:")),
             qPrintable(QStringLiteral("start of %1:\n").arg(usuario) + fim.saida));
}

// The start that puts in place a migration's new file another run left: the main window, after
// the installation's end told once.
void AbreConcluindo(uid_t usuario, const QString &pasta)
{
    const FimDoFilho fim = Roda(usuario, pasta, {QStringLiteral("abertura")});
    QVERIFY2(!fim.morto && ResultadoDaAbertura(fim) == int(Resultado::MostraPrincipal) &&
                 fim.saida.count(QStringLiteral("caixa:")) == 1 &&
                 fim.saida.contains(QStringLiteral("caixa: Instalação concluída")),
             qPrintable(QStringLiteral("start of %1:\n").arg(usuario) + fim.saida));
}

// The user changes the company's address in the editor and saves it, and it is in the file (the
// editor keeps names in capitals).
void Salva(uid_t usuario, const QString &pasta, const QString &bairro)
{
    const FimDoFilho fim =
        Roda(usuario, pasta,
             {QStringLiteral("edita"), EmpresaCompleta::Cnpj, QStringLiteral("01"), QStringLiteral("aba=1"),
              QStringLiteral("txtLogradouro=Rua Nova"), QStringLiteral("txtBairro=") + bairro,
              QStringLiteral("cmbUf=SP"), QStringLiteral("txtMunicipio=Campinas"), QStringLiteral("txtCep=13010000"),
              QStringLiteral("salva=1")});
    QVERIFY2(!fim.morto && !fim.saida.contains(QStringLiteral("caixa:")) &&
                 !fim.saida.contains(QStringLiteral("ausente")),
             qPrintable(QStringLiteral("save of %1:\n").arg(usuario) + fim.saida));
    QCOMPARE(Coluna(QStringLiteral("SELECT No_bairro FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ?"),
                    {EmpresaCompleta::Cnpj}),
             QStringList{bairro});
    QVERIFY(EscopoBanco::fechaConexoes());
}

// Every entry under the folder but the single-instance lock, with its owner, group, bits and
// bytes: what a refused job must leave as it was.
QStringList Retrato(const QString &pasta)
{
    QStringList entradas;
    for (QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString entrada = it.next();
        if (it.fileName() == QLatin1String(".pelmora.lock"))
            continue;
        const Dono d = DonoDe(entrada);
        QString linha = QStringLiteral("%1 %2:%3 %4").arg(entrada).arg(d.usuario).arg(d.grupo).arg(d.modo, 3, 8);
        if (it.fileInfo().isFile()) {
            QFile f(entrada);
            if (f.open(QIODevice::ReadOnly))
                linha += QLatin1Char(' ') + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex());
        }
        entradas << linha;
    }
    entradas.sort();
    return entradas;
}

// The company, its declarations as an export carries them (without the made-up guides).
void InsereEmpresa()
{
    InsereFacCompleta();
    Executa(QStringLiteral("UPDATE Declar SET In_Retificadora = 'N'"));
    Executa(QStringLiteral("DELETE FROM Garantido"));
}

// The installation's empty data file beside the user's, as a new version lays it (root's,
// readable by all).
void PoeBancoNovo(const QString &pasta)
{
    CriaBancoDeTeste(pasta, NomePrograma::BancoNovo);
    Executa(QStringLiteral("UPDATE PARAMETRO SET db_versao = 47, in_mostrardialogo = 'N'"), {}, CaminhoBancoNovo());
    QVERIFY(EscopoBanco::fechaConexoes());
    DaA(CaminhoBancoNovo(), 0644, 0, 0);
}

// The program folder of the group (`modoPasta`, 02770 setting the group on what is made in
// it), the data file A's with `modoArquivo`, holding the company: a safety copy in Backup, the
// exchange files of every taxpayer in Export, and the installation's empty file when `migra`.
void Prepara(const PastaCadastro &pasta, mode_t modoPasta, mode_t modoArquivo, bool migra)
{
    InsereEmpresa();
    const QString backup = pasta.caminho(NomePrograma::Backup);
    QVERIFY(QDir(pasta.pasta()).mkdir(NomePrograma::Backup));
    CopiaArquivoDeDados(pasta.banco(), backup + QStringLiteral("/contribuinte.mdb"));
    QVERIFY(ExportaTodosDados().semFalhas());
    if (migra)
        PoeBancoNovo(pasta.pasta());
    QVERIFY(EscopoBanco::fechaConexoes());
    for (QDirIterator it(pasta.pasta(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString entrada = it.next();
        if (entrada != pasta.banco() && entrada != CaminhoBancoNovo())
            DaAoGrupo(entrada, it.fileInfo().isDir() ? modoPasta : 0660);
    }
    DaAoGrupo(pasta.pasta(), modoPasta);
    DaAoGrupo(pasta.banco(), modoArquivo, UsuarioA);
}

// The sentence that refuses a job to one who may only read the data file.
QString SoLeitura(const QString &banco)
{
    return QStringLiteral("O arquivo ") + banco +
           QStringLiteral(" não pode ser substituído: este usuário não tem permissão para gravá-lo.");
}

} // namespace

class TstDoisUsuarios : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void substituidoPorUmUsuario_data();
    void substituidoPorUmUsuario();
    void localizadoNaPastaDoGrupo_data();
    void localizadoNaPastaDoGrupo();
    void migracaoMortaEmCadaPasso_data();
    void migracaoMortaEmCadaPasso();
    void migracaoDeQuemNaoEhDoGrupo();
    void migracaoDeixadaPorOutro_data();
    void migracaoDeixadaPorOutro();
    void exportacaoDeQuemSoLe();
    void copiaDepoisDaDoOutro_data();
    void copiaDepoisDaDoOutro();
};

void TstDoisUsuarios::initTestCase()
{
    // As users who share their files through a group set it: what each makes the group may write.
    ::umask(002);
}

void TstDoisUsuarios::substituidoPorUmUsuario_data()
{
    QTest::addColumn<QStringList>("argumentos"); // the job, as tests/filho runs it
    QTest::addColumn<QString>("concluida");      // what its output holds when it went to its end
    QTest::addColumn<int>("modoPasta");
    QTest::addColumn<int>("modoArquivo");
    const struct {
        const char *nome;
        QStringList argumentos;
        QString concluida;
    } trabalhos[] = {
        {"menu compaction", {"manutencao", "compactar"}, "caixa: Compactação concluída !"},
        {"compaction on leaving", {"sai"}, "sai: 1"},
        {"repair", {"manutencao", "corrigir"}, "caixa: Correção concluída !"},
        {"restore", {"manutencao", "restaurar"}, "restaurada a partir de"},
        {"import of all data", {"importa-menu"}, QStringLiteral("fim: %1 cancelada: 0").arg(int(FimImportacaoTodos::Concluida))},
        {"migration", {"migracao"}, "caixa: Instalação concluída"},
    };
    for (const auto &t : trabalhos)
        for (const int pasta : {0770, 02770})
            for (const int arquivo : {0660, 0640})
                QTest::addRow("%s, folder %o, file %o", t.nome, pasta, arquivo)
                    << t.argumentos << t.concluida << pasta << arquivo;
}

// B runs the job on A's data file. Where the group may write the file, the job goes to its end
// and the file stays the group's, with its bits: A starts and saves. Where the group may only
// read it, B is refused with one plain sentence before anything is read, copied or asked, and
// the folder stays as it was to the byte; then A, who may write it, runs the same job, and B
// still starts.
void TstDoisUsuarios::substituidoPorUmUsuario()
{
    QFETCH(QStringList, argumentos);
    QFETCH(QString, concluida);
    QFETCH(int, modoPasta);
    QFETCH(int, modoArquivo);
    const bool migra = argumentos.first() == QLatin1String("migracao");
    const PastaCadastro pasta;
    Prepara(pasta, mode_t(modoPasta), mode_t(modoArquivo), migra);
    const QStringList antes = Retrato(pasta.pasta());
    const auto semFalha = [](const FimDoFilho &fim) {
        return !fim.morto && !fim.saida.contains(QStringLiteral("Erro")) &&
               !fim.saida.contains(QStringLiteral("negada")) &&
               !fim.saida.contains(QStringLiteral("não pode ser substituído"));
    };

    const FimDoFilho porB = Roda(UsuarioB, pasta.pasta(), argumentos);
    if (modoArquivo == 0660) {
        QVERIFY2(porB.saida.contains(concluida) && semFalha(porB), qPrintable(porB.saida));
        // B's own now, yet the group's, with its bits.
        QCOMPARE(DonoDe(pasta.banco()), (Dono{UsuarioB, GrupoComum, 0660}));
        Abre(UsuarioA, pasta.pasta(), Resultado::MostraPrincipal);
        Salva(UsuarioA, pasta.pasta(), QStringLiteral("JARDIM A"));
        return;
    }

    // The exit dialogue goes on with its other questions, and ends as it always ends.
    QVERIFY2(!porB.morto && porB.saida.contains(SoLeitura(pasta.banco())) &&
                 (argumentos.first() == QLatin1String("sai") || !porB.saida.contains(concluida)),
             qPrintable(porB.saida));
    // Refused first: not a question asked, nor a window closed, before it.
    const QString primeira = porB.saida.section(QStringLiteral("caixa: "), 1, 1);
    QVERIFY2(argumentos.first() == QLatin1String("sai") || primeira.startsWith(SoLeitura(pasta.banco())),
             qPrintable(porB.saida));
    QCOMPARE(Retrato(pasta.pasta()), antes);

    Abre(UsuarioA, pasta.pasta(), migra ? Resultado::AguardaBotao : Resultado::MostraPrincipal);
    const FimDoFilho porA = Roda(UsuarioA, pasta.pasta(), argumentos);
    QVERIFY2(porA.saida.contains(concluida) && semFalha(porA), qPrintable(porA.saida));
    QCOMPARE(DonoDe(pasta.banco()), (Dono{UsuarioA, GrupoComum, 0640}));
    Abre(UsuarioB, pasta.pasta(), Resultado::MostraPrincipal);
    Salva(UsuarioA, pasta.pasta(), QStringLiteral("JARDIM A"));
}

void TstDoisUsuarios::localizadoNaPastaDoGrupo_data()
{
    QTest::addColumn<uid_t>("quem");
    QTest::addColumn<int>("modoPasta");
    for (const int pasta : {0770, 02770}) {
        QTest::addRow("A locates, folder %o", pasta) << UsuarioA << pasta;
        QTest::addRow("root locates, folder %o", pasta) << uid_t(0) << pasta;
    }
}

// A new installation in the group's folder, no data file yet: the start of one user (or root)
// locates the previous version's file, the group's, elsewhere. The data file it becomes is the
// folder's group's, as a file made in a set-group folder is: B then starts, migrates and saves.
void TstDoisUsuarios::localizadoNaPastaDoGrupo()
{
    QFETCH(uid_t, quem);
    QFETCH(int, modoPasta);
    const PastaCadastro pasta;
    InsereEmpresa();
    QTemporaryDir fora;
    const QString anterior = fora.filePath(QStringLiteral("Contribuinte.mdb"));
    CopiaArquivoDeDados(pasta.banco(), anterior);
    QVERIFY(EscopoBanco::fechaConexoes());
    QVERIFY(QFile::remove(pasta.banco()));
    for (const QString &nome : QDir(pasta.pasta()).entryList(QDir::Files | QDir::Hidden))
        DaAoGrupo(pasta.caminho(nome), 0660);
    PoeBancoNovo(pasta.pasta());
    DaAoGrupo(fora.path(), 0750);
    DaAoGrupo(anterior, 0660, UsuarioA);
    DaAoGrupo(pasta.pasta(), mode_t(modoPasta));

    const FimDoFilho localiza =
        RodaFilho({QStringLiteral("localiza"), pasta.pasta(), anterior, QStringLiteral("0")},
                  quem == 0 ? QStringList() : Como(quem));
    QVERIFY2(ResultadoDaAbertura(localiza) == int(Resultado::AguardaBotao) &&
                 !localiza.saida.contains(QStringLiteral("Erro")),
             qPrintable(localiza.saida));
    QCOMPARE(DonoDe(pasta.banco()), (Dono{quem, GrupoComum, 0660}));

    Abre(UsuarioB, pasta.pasta(), Resultado::AguardaBotao);
    const FimDoFilho migracao = Roda(UsuarioB, pasta.pasta(), {QStringLiteral("migracao")});
    QVERIFY2(migracao.saida.contains(QStringLiteral("caixa: Instalação concluída")), qPrintable(migracao.saida));
    Abre(UsuarioB, pasta.pasta(), Resultado::MostraPrincipal);
    Salva(UsuarioB, pasta.pasta(), QStringLiteral("JARDIM B"));
    Salva(UsuarioA, pasta.pasta(), QStringLiteral("JARDIM A"));
}

void TstDoisUsuarios::migracaoMortaEmCadaPasso_data()
{
    QTest::addColumn<int>("modoPasta");
    QTest::newRow("folder 2770") << 02770;
    QTest::newRow("folder 770") << 0770;
}

// A's migration killed at each of its durable steps, the files the group's to write. B's next
// start says nothing: the main window, or the migration offered again, which B then runs to its
// end; B then starts and saves.
void TstDoisUsuarios::migracaoMortaEmCadaPasso()
{
    QFETCH(int, modoPasta);
    int passos = 0;
    {
        const PastaCadastro pasta;
        Prepara(pasta, mode_t(modoPasta), 0660, true);
        const FimDoFilho inteira = Roda(UsuarioA, pasta.pasta(), {QStringLiteral("migracao")});
        QVERIFY2(inteira.saida.contains(QStringLiteral("caixa: Instalação concluída")), qPrintable(inteira.saida));
        passos = inteira.passos();
        QVERIFY(passos > 0);
    }
    for (int n = 1; n <= passos; ++n) {
        const QString passo = QStringLiteral("step %1 of %2\n").arg(n).arg(passos);
        const PastaCadastro pasta;
        Prepara(pasta, mode_t(modoPasta), 0660, true);
        const FimDoFilho morta = RodaFilho(
            {QStringLiteral("migracao"), pasta.pasta(), QString::number(n)}, Como(UsuarioA));
        QVERIFY2(morta.morto, qPrintable(passo + morta.saida));

        const FimDoFilho abertura = Roda(UsuarioB, pasta.pasta(), {QStringLiteral("abertura")});
        const int resultado = ResultadoDaAbertura(abertura);
        // A migration whose new file took the old one's place is told at its end, by the start
        // that comes after a cut if A's run did not tell it.
        const qsizetype caixas = abertura.saida.count(QStringLiteral("caixa:"));
        QVERIFY2((resultado == int(Resultado::MostraPrincipal) || resultado == int(Resultado::AguardaBotao)) &&
                     (caixas == 0 || (caixas == 1 && resultado == int(Resultado::MostraPrincipal) &&
                                      abertura.saida.contains(QStringLiteral("caixa: Instalação concluída")))),
                 qPrintable(passo + abertura.saida));
        if (resultado == int(Resultado::AguardaBotao)) {
            const FimDoFilho migracao = Roda(UsuarioB, pasta.pasta(), {QStringLiteral("migracao")});
            QVERIFY2(migracao.saida.contains(QStringLiteral("caixa: Instalação concluída")),
                     qPrintable(passo + migracao.saida));
        }
        Abre(UsuarioB, pasta.pasta(), Resultado::MostraPrincipal);
        Salva(UsuarioB, pasta.pasta(), QStringLiteral("JARDIM B"));
        if (QTest::currentTestFailed()) {
            qWarning("%s", qPrintable(passo));
            return;
        }
    }
}

// A user outside the group, who may read the data file in an open folder but not write it, is
// refused the migration before it exports or copies anything: no new data file is left behind,
// and A then starts, migrates and saves.
void TstDoisUsuarios::migracaoDeQuemNaoEhDoGrupo()
{
    const PastaCadastro pasta;
    Prepara(pasta, 0777, 0664, true);
    // The folders the migration writes are made by whoever runs it.
    QVERIFY(QDir(pasta.caminho(NomePrograma::Export)).removeRecursively());
    const QStringList antes = Retrato(pasta.pasta());

    const FimDoFilho deFora = Roda(UsuarioDeFora, pasta.pasta(), {QStringLiteral("migracao")});
    QVERIFY2(deFora.saida.contains(SoLeitura(pasta.banco())) &&
                 !deFora.saida.contains(QStringLiteral("Instalação concluída")),
             qPrintable(deFora.saida));
    QCOMPARE(Retrato(pasta.pasta()), antes);

    Abre(UsuarioA, pasta.pasta(), Resultado::AguardaBotao);
    const FimDoFilho porA = Roda(UsuarioA, pasta.pasta(), {QStringLiteral("migracao")});
    QVERIFY2(porA.saida.contains(QStringLiteral("caixa: Instalação concluída")), qPrintable(porA.saida));
    Abre(UsuarioB, pasta.pasta(), Resultado::MostraPrincipal);
    Salva(UsuarioA, pasta.pasta(), QStringLiteral("JARDIM A"));
}

void TstDoisUsuarios::migracaoDeixadaPorOutro_data()
{
    QTest::addColumn<uid_t>("donoSobra");  // whose the migration's new data file is
    QTest::addColumn<gid_t>("grupoSobra");
    QTest::addColumn<int>("modoSobra");
    QTest::addColumn<int>("modoArquivo"); // the data file's, A's
    // Another program committed to the data file since the new file was made from it: the new file
    // goes, the installation's empty file is made again, and the installation is offered again.
    QTest::addColumn<bool>("alterado");
    QTest::newRow("A's, as the data file") << UsuarioA << GrupoComum << 0660 << 0660 << false;
    QTest::newRow("another user's, its group and bits") << UsuarioDeFora << gid_t(UsuarioDeFora) << 0644 << 0660 << false;
    QTest::newRow("A's, B may only read") << UsuarioA << GrupoComum << 0640 << 0640 << false;
    QTest::newRow("A's, as the data file, the data file changed since") << UsuarioA << GrupoComum << 0660 << 0660 << true;
    QTest::newRow("A's, B may only read, the data file changed since") << UsuarioA << GrupoComum << 0640 << 0640 << true;
}

// A migration stopped once its new data file was complete left it for a start to put in place,
// in the group's set-group folder. B's start puts it in place when B may replace the data file,
// as the group's with the data file's bits, whoever left it; when B may only read the data file,
// B starts on the file in place, without a word, and leaves the new one untouched for A. The start
// that puts it in place tells the installation's end.
void TstDoisUsuarios::migracaoDeixadaPorOutro()
{
    QFETCH(uid_t, donoSobra);
    QFETCH(gid_t, grupoSobra);
    QFETCH(int, modoSobra);
    QFETCH(int, modoArquivo);
    QFETCH(bool, alterado);
    const PastaCadastro pasta;
    Prepara(pasta, 02770, mode_t(modoArquivo), false);
    const QString migrado = pasta.caminho(NomePrograma::BancoMigrado);
    const QString trabalho = pasta.caminho(NomePrograma::TempMigracao);
    CopiaArquivoDeDados(pasta.banco(), trabalho);
    Executa(QStringLiteral("UPDATE CONTRIB SET No_contribuinte = 'MIGRADA'"), {}, trabalho);
    DeixaMigracaoPronta(trabalho);
    QVERIFY(EscopoBanco::fechaConexoes());
    DaA(migrado, mode_t(modoSobra), donoSobra, grupoSobra);
    const QByteArray sobra = ConteudoDe(migrado);
    const auto nome = [] {
        const QStringList nomes = Coluna(QStringLiteral("SELECT No_contribuinte FROM CONTRIB"));
        EscopoBanco::fechaConexoes();
        return nomes;
    };

    if (alterado) {
        Executa(QStringLiteral("UPDATE CONTRIB SET No_contribuinte = 'ALTERADA'"));
        QVERIFY(EscopoBanco::fechaConexoes());
        const QStringList antes = Retrato(pasta.pasta());
        // One who may only read the data file leaves all of it to one who may, without a word.
        if (modoArquivo == 0640) {
            Abre(UsuarioB, pasta.pasta(), Resultado::MostraPrincipal);
            QCOMPARE(Retrato(pasta.pasta()), antes);
        }
        const uid_t quem = modoArquivo == 0640 ? UsuarioA : UsuarioB;
        const FimDoFilho abertura = Roda(quem, pasta.pasta(), {QStringLiteral("abertura")});
        QVERIFY2(ResultadoDaAbertura(abertura) == int(Resultado::AguardaBotao) &&
                     abertura.saida.count(QStringLiteral("caixa:")) == 1 &&
                     abertura.saida.contains(QStringLiteral("caixa: A instalação interrompida não foi concluída")),
                 qPrintable(abertura.saida));
        QVERIFY(!QFile::exists(migrado));
        const FimDoFilho migracao = Roda(quem, pasta.pasta(), {QStringLiteral("migracao")});
        QVERIFY2(migracao.saida.contains(QStringLiteral("caixa: Instalação concluída")), qPrintable(migracao.saida));
        Abre(UsuarioB, pasta.pasta(), Resultado::MostraPrincipal);
        QCOMPARE(nome(), QStringList{QStringLiteral("ALTERADA")});
        Salva(UsuarioA, pasta.pasta(), QStringLiteral("JARDIM A"));
        return;
    }
    if (modoArquivo == 0640) {
        Abre(UsuarioB, pasta.pasta(), Resultado::MostraPrincipal);
        QCOMPARE(ConteudoDe(migrado), sobra);
        QCOMPARE(nome(), QStringList{QStringLiteral("Empresa")});
        AbreConcluindo(UsuarioA, pasta.pasta());
        QCOMPARE(DonoDe(pasta.banco()), (Dono{UsuarioA, GrupoComum, 0640}));
    } else {
        AbreConcluindo(UsuarioB, pasta.pasta());
        QCOMPARE(DonoDe(pasta.banco()), (Dono{donoSobra == UsuarioA ? UsuarioA : UsuarioB, GrupoComum, 0660}));
    }
    QVERIFY(!QFile::exists(migrado));
    QCOMPARE(nome(), QStringList{QStringLiteral("MIGRADA")});
    Salva(UsuarioA, pasta.pasta(), QStringLiteral("JARDIM A"));
}

// A exports all data into the group's folder; B, who may only read the data file and so may not
// write A's Export, exports too: one box says the refusal of the first file and how many files
// met it, and A's files are as A left them.
void TstDoisUsuarios::exportacaoDeQuemSoLe()
{
    if (::geteuid() != 0)
        QSKIP("two users need root");
    const PastaCadastro pasta;
    Prepara(pasta, 0770, 0640, false);
    const QString exportacao = pasta.caminho(NomePrograma::Export);
    QVERIFY(QDir(exportacao).removeRecursively());
    const FimDoFilho porA = Roda(UsuarioA, pasta.pasta(), {QStringLiteral("exporta-todos")});
    QVERIFY2(!porA.morto && porA.saida.contains(QStringLiteral("falhas: 0")) &&
                 !porA.saida.contains(QStringLiteral("caixa:")),
             qPrintable(porA.saida));
    const QStringList arquivos = QDir(exportacao).entryList(QDir::Files, QDir::Name);
    QVERIFY(arquivos.size() > 2);
    const QStringList antes = Retrato(exportacao);

    const FimDoFilho porB = Roda(UsuarioB, pasta.pasta(), {QStringLiteral("exporta-todos")});
    QVERIFY2(!porB.morto && porB.saida.count(QStringLiteral("caixa:")) == 1, qPrintable(porB.saida));
    QVERIFY2(porB.saida.contains(QStringLiteral("caixa: ") +
                                 MensagemFalhaExportacao(QStringLiteral("Permissão negada: ") + exportacao +
                                                         QLatin1Char('/') + arquivos.first() +
                                                         QStringLiteral("\n\nO mesmo erro ocorreu em %1 arquivos "
                                                                        "ao todo.")
                                                             .arg(arquivos.size()))),
             qPrintable(porB.saida));
    QCOMPARE(Retrato(exportacao), antes);
}

void TstDoisUsuarios::copiaDepoisDaDoOutro_data()
{
    QTest::addColumn<int>("modoPasta");
    QTest::addColumn<QString>("escolhida"); // the folder typed in the chooser, under the program's; none for Sim
    for (const int modo : {0770, 02770}) {
        QTest::addRow("Backup, folder %o", modo) << modo << QString();
        QTest::addRow("chosen with a final slash, folder %o", modo) << modo << QStringLiteral("Copias/");
    }
}

// A's safety copy makes its folder in the group's folder; B's then replaces A's copy in it, by the
// default folder and by a new one chosen, its name typed with the chooser's final "/". The folder
// is the group's, as the folder it was made in, whether or not that one sets the group itself.
void TstDoisUsuarios::copiaDepoisDaDoOutro()
{
    QFETCH(int, modoPasta);
    QFETCH(QString, escolhida);
    if (::geteuid() != 0)
        QSKIP("two users need root");
    const PastaCadastro pasta;
    Prepara(pasta, mode_t(modoPasta), 0660, false);
    const QString destino = escolhida.isEmpty() ? pasta.caminho(NomePrograma::Backup) : pasta.caminho(escolhida);
    QVERIFY(QDir(pasta.caminho(NomePrograma::Backup)).removeRecursively());
    QStringList argumentos{QStringLiteral("copia-seguranca")};
    if (!escolhida.isEmpty())
        argumentos << destino;
    for (const uid_t usuario : {UsuarioA, UsuarioB}) {
        const FimDoFilho fim = Roda(usuario, pasta.pasta(), argumentos);
        QVERIFY2(!fim.morto && fim.saida.contains(QStringLiteral("caixa: Cópia de contribuinte.mdb armazenada em")) &&
                     !fim.saida.contains(QStringLiteral("Erro")),
                 qPrintable(QStringLiteral("copy of %1:\n").arg(usuario) + fim.saida));
        QCOMPARE(DonoDe(destino).grupo, GrupoComum);
        QCOMPARE(DonoDe(destino + QStringLiteral("/contribuinte.mdb")), (Dono{usuario, GrupoComum, 0660}));
    }
}

QTEST_MAIN(TstDoisUsuarios)
#include "tst_doisusuarios.moc"
