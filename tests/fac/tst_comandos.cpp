// "Consistir" and "Gerar Arq" on the FAC of the selected row: the answers to the check's
// questions, the marks, the submission file in its folder, and every way it may not be written.

#include "EntregaFac.h"
#include "ArquivoTexto.h"
#include "ComandosFac.h"
#include "FixtureFac.h"
#include "RoteiroMsgBox.h"
#include "SelecionaPasta.h"
#include "Windows1252.h"

#include "FixtureBanco.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include <cerrno>
#include <optional>

namespace {
// Message texts join their lines with a bare line feed.
const QString LF = "\n";

// The list window as the commands see it, recording what they do to it.
class ListaFalsa : public ListaContribuintesFac {
public:
    // Row 3 is selected by default, so marks read "3:column=value"; -1 stands for no selection.
    int linha = 3;
    // Copied from the fixture at construction, so changes made to the fixture afterwards never
    // reach the list.
    QString chave, sequencial;
    // The answer to the folder question. Left empty, it acts as a cancelled choice, as
    // pastaCancelada shows.
    QString pasta;
    // Each InMatContrib call formatted as row:column=value, e.g. "3:0=S".
    QStringList marcas;
    // How many times each bulb was lit and the folder question asked; tests use these to show a
    // step did or did not happen.
    int bulboConsistido = 0;
    int bulboGerado = 0;
    int perguntasPasta = 0;
    QList<DestinoEdicao> aberturas;

    explicit ListaFalsa(const FixtureFac &f) : chave(f.chave()), sequencial(f.sequencial()) {}
    int linhaSelecionada() const override { return linha; }
    QString CpfCgcSelecionado() const override { return chave; }
    QString SequencialSelecionado() const override { return sequencial; }
    void InMatContrib(int l, int coluna, const QString &valor) override
    {
        marcas << QString("%1:%2=%3").arg(l).arg(coluna).arg(valor);
    }
    void acendeConsistido() override { ++bulboConsistido; }
    void acendeDisqueteGerado() override { ++bulboGerado; }
    void AbreEdicaoNoCampo(const DestinoEdicao &destino) override { aberturas << destino; }
    QString PerguntaPastaFac() override
    {
        ++perguntasPasta;
        return pasta;
    }
};

// Reads one column of this fixture's CONTRIB row through its own connection, so it sees what the
// commands stored. The column name is spliced into the query text.
QString marca(const FixtureFac &f, const char *coluna)
{
    EscopoBanco b;
    return b
        .consulta(QString("SELECT %1 FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = ?").arg(coluna),
                  {f.chave(), f.sequencial()})
        .texto(0);
}

// The question a blank required field raises, with rotulo as that field's label.
QString campoObrigatorio(const QString &rotulo)
{
    return "Campo obrigatório não preenchido : " + rotulo + "." + LF + "Preencher este campo agora ?";
}

// The refusal shown when generation finds the FAC not yet consistent; naoConsistida expects it
// right after the failed check.
const QString NaoGerada = "A FAC não pode ser gerada" + LF + "enquanto não for consistida com sucesso.";
const QString Sucesso = "Disquete gerado com sucesso!";
const QString TituloGeracao = "Gerar Disquete Contribuinte";
// Retry questions for a protected or absent destination, asked under TituloGeracao.
const QString Protegido = "O disco está protegido contra gravação." + LF + "Tentar novamente ?";
const QString SemDisco = "Não existe disco na unidade escolhida." + LF + "Tentar novamente ?";

// An error report as its box shows it: five fields separated by carriage returns, with the number
// and description filled in, e.g. 3021 with "Nenhum registro atual.".
QString relatorioErro(int numero, const QString &descricao)
{
    return QString("Erro       :  %1\rPrograma   : Pelmora\rDescrição  : %2\rHelpFile   : \rHelpContext: 0")
        .arg(numero)
        .arg(descricao);
}

// Records the exchange copies asked for.
struct Exportacao {
    QStringList chamadas;
    bool gravada = true; // what the copy answers (a failed copy has shown its own error)
    // The returned callable keeps a pointer to this Exportacao, which must outlive every use of
    // it. Each call records key|sequence|folder|flag, the flag written as 0 or 1, and answers
    // gravada.
    ExportacaoFac copia()
    {
        return [this](const QString &c, const QString &s, const QString &p, bool mostra) {
            chamadas << QString("%1|%2|%3|%4").arg(c, s, p).arg(mostra);
            return gravada;
        };
    }
};
}

class TstComandos : public QObject {
    Q_OBJECT
private slots:
    // Three broken rules, and what each answer does to the run.
    void protocolo_data()
    {
        // Each row lists the answers given to the questions in order. The run stops at the first
        // Yes or Cancel, so the later questions are never asked.
        QTest::addColumn<QList<int>>("respostas");
        QTest::addColumn<int>("abertaEm"); // the question whose target opened, -1 none
        QTest::newRow("Não a todas") << QList<int>{vbNo, vbNo, vbNo} << -1;
        QTest::newRow("Sim na segunda") << QList<int>{vbNo, vbYes} << 1;
        QTest::newRow("Sim na primeira") << QList<int>{vbYes} << 0;
        QTest::newRow("Cancelar na segunda") << QList<int>{vbNo, vbCancel} << -1;
    }
    void protocolo()
    {
        QFETCH(QList<int>, respostas);
        QFETCH(int, abertaEm);
        PastaComBanco pasta;
        FixtureFac f = FacCpf();
        // A blank name, CEP and local of the responsible raise three required-field questions, in
        // that order. A Yes opens the editor at that question's field, a Cancel opens nothing, and
        // in no case is the FAC marked consistent.
        f.contrib["No_contribuinte"] = "";
        f.contrib["Co_cep"] = "";
        f.contrib["no_local_responsavel"] = "";
        f.grava();
        const QList<QPair<QString, DestinoEdicao>> perguntas{
            {campoObrigatorio("Nome/Razão Social"), {AbaEditor::Identificacao, "", true, "txtRazaoSocial"}},
            {campoObrigatorio("Cep"), {AbaEditor::Endereco, "", true, "txtCep"}},
            {campoObrigatorio("Município onde se encontra o declarante (responsável)"),
             {AbaEditor::Responsavel, "", true, "txtLocalResponsavel"}}};
        ListaFalsa lista(f);
        ConsultasFixas consultas;
        {
            // The script lives in its own block, so it is finished before the results are checked.
            RoteiroMsgBox roteiro;
            for (int i = 0; i < respostas.size(); ++i)
                roteiro.espera(perguntas[i].first, "Aviso", respostas[i], vbYesNoCancel);
            cmdConsistir_Click(lista, consultas);
        }
        QCOMPARE(lista.aberturas.size(), abertaEm < 0 ? 0 : 1);
        if (abertaEm >= 0)
            QCOMPARE(lista.aberturas.first(), perguntas[abertaEm].second);
        QCOMPARE(marca(f, "Flg_valid"), QString("N"));
        QVERIFY(lista.marcas.isEmpty());
        QCOMPARE(lista.bulboConsistido, 0);
    }

    // The notice that only informs goes on to the end, and the run still fails.
    void avisoSemPergunta()
    {
        // Shown with OK only because it asks nothing. The opener lambda fails the test if it is
        // ever called, and the result is still false.
        const std::vector<AchadoFac> achados{{"Aviso um", "Atenção", false, {}}};
        RoteiroMsgBox roteiro;
        roteiro.espera("Aviso um", "Atenção", vbOK, vbOKOnly);
        QVERIFY(!PerguntaAchados(achados, [](const DestinoEdicao &) { QFAIL("opened"); }));
    }

    // An area that is no number ends the check at its error: nothing after it is asked, and
    // the FAC is not marked consistent.
    void numeroInvalidoNaoConsiste()
    {
        PastaComBanco pasta;
        FixtureFac f = FacCpf();
        f.contrib["nu_area_cultivo"] = "dez";
        // The blank local of the responsible would raise a question later in the check. The script
        // expects only the number error, which proves the check stops there.
        f.contrib["no_local_responsavel"] = "";
        f.grava();
        ListaFalsa lista(f);
        ConsultasFixas consultas;
        {
            RoteiroMsgBox roteiro;
            roteiro.espera("O campo Área de cultivo não contém um número: \"dez\".\nA FAC não foi consistida.", "Erro!",
                           vbOK, vbOKOnly | vbExclamation);
            cmdConsistir_Click(lista, consultas);
        }
        QCOMPARE(marca(f, "Flg_valid"), QString("N"));
        QVERIFY(lista.marcas.isEmpty());
        QCOMPARE(lista.bulboConsistido, 0);
    }

    void consistidaComSucesso_data()
    {
        QTest::addColumn<bool>("cnpj");
        QTest::newRow("CPF") << false;
        QTest::newRow("CNPJ") << true;
    }
    void consistidaComSucesso()
    {
        // Both fixtures pass. Only Flg_valid turns to "S", the list gets a single mark in column 0
        // of row 3, and one bulb is lit.
        QFETCH(bool, cnpj);
        PastaComBanco pasta;
        const FixtureFac f = cnpj ? FacCnpj() : FacCpf();
        f.grava();
        ListaFalsa lista(f);
        ConsultasFixas consultas;
        {
            RoteiroMsgBox roteiro;
            roteiro.espera("FAC consistida com sucesso.", "Pelmora", vbOK, vbOKOnly);
            cmdConsistir_Click(lista, consultas);
        }
        QCOMPARE(marca(f, "Flg_valid"), QString("S"));
        QCOMPARE(marca(f, "Flg_gera"), QString("N"));
        QCOMPARE(lista.marcas, QStringList{"3:0=S"});
        QCOMPARE(lista.bulboConsistido, 1);
    }

    void marcaAnteriorFica()
    {
        // A stored "S" survives a failed check: the run answers No to the CEP question and the
        // mark stays as it was.
        PastaComBanco pasta;
        FixtureFac f = FacCpf();
        f.contrib["Flg_valid"] = "S";
        f.contrib["Co_cep"] = "";
        f.grava();
        ListaFalsa lista(f);
        ConsultasFixas consultas;
        {
            RoteiroMsgBox roteiro;
            roteiro.espera(campoObrigatorio("Cep"), "Aviso", vbNo);
            cmdConsistir_Click(lista, consultas);
        }
        QCOMPARE(marca(f, "Flg_valid"), QString("S"));
    }

    void semLinhaSelecionada()
    {
        // No row is selected: neither command shows a box or asks for a folder, and no FAC needs
        // to be written for that.
        PastaComBanco pasta;
        const FixtureFac f = FacCpf();
        ListaFalsa lista(f);
        lista.linha = -1;
        ConsultasFixas consultas;
        RoteiroMsgBox roteiro; // no box at all
        cmdConsistir_Click(lista, consultas);
        cmdGerarDisquete_Click(lista, consultas);
        QCOMPARE(lista.perguntasPasta, 0);
    }

    // A FAC deleted after the list was read.
    void facInexistente()
    {
        // The FAC is never written, so reading it fails with error 3021 and FacCompletaSemErro
        // returns false.
        PastaComBanco pasta;
        const FixtureFac f = FacCpf();
        ListaFalsa lista(f);
        ConsultasFixas consultas;
        RoteiroMsgBox roteiro;
        roteiro.espera(relatorioErro(3021, "Nenhum registro atual."), "Erro!");
        QVERIFY(!FacCompletaSemErro(lista, consultas));
    }

    void gerado_data()
    {
        QTest::addColumn<bool>("cnpj");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("copiaGravada");
        // The file name keeps the sequence for a CPF key, 12345678909_01.fac, and drops it for a
        // CNPJ key, 11222333000181.fac.
        QTest::newRow("CPF") << false << "12345678909_01.fac" << true;
        QTest::newRow("CNPJ") << true << "11222333000181.fac" << true;
        // The submission file is written and marked; the box says so, and that the copy is missing.
        QTest::newRow("exchange copy failed") << false << "12345678909_01.fac" << false;
    }
    void gerado()
    {
        QFETCH(bool, cnpj);
        QFETCH(QString, nome);
        QFETCH(bool, copiaGravada);
        // Checking, writing, marking and copying all happen in one command, even when the copy
        // fails and only the closing box differs.
        PastaComBanco pasta;
        const FixtureFac f = cnpj ? FacCnpj() : FacCpf();
        f.grava();
        QTemporaryDir destino;
        ListaFalsa lista(f);
        lista.pasta = destino.path() + "/";
        ConsultasFixas consultas;
        Exportacao exportacao;
        exportacao.gravada = copiaGravada;
        {
            RoteiroMsgBox roteiro;
            if (copiaGravada)
                roteiro.espera(Sucesso, "Aviso", vbOK, vbOKOnly);
            else
                roteiro.espera("O arquivo da FAC foi gravado em" + LF + lista.pasta + nome + LF + LF +
                                   "mas a cópia da FAC para importação (arquivo de intercâmbio) não foi gravada." +
                                   LF + "Gere o arquivo novamente ou exporte a FAC.",
                               "Atenção", vbOK, vbOKOnly | vbExclamation);
            cmdGerarDisquete_Click(lista, consultas, exportacao.copia());
            QVERIFY(roteiro.completo());
        }
        // The file must equal the Windows-1252 encoding of the records MontaDisqueteFac builds
        // from the stored FAC, joined with no separator, and it must be the only file in the
        // folder.
        const QByteArray esperado =
            Windows1252::codifica(MontaDisqueteFac(LeFac(f.chave(), f.sequencial())).registros.join(QString()));
        QCOMPARE(ConteudoDe(destino.filePath(nome)), esperado);
        QCOMPARE(QDir(destino.path()).entryList(QDir::Files), QStringList{nome});
        QCOMPARE(marca(f, "Flg_valid"), QString("S"));
        QCOMPARE(marca(f, "Flg_gera"), QString("S"));
        // Both marks reach the list, column 0 before column 1. The exchange copy is asked for
        // once, with the chosen folder and its flag at 0.
        QCOMPARE(lista.marcas, (QStringList{"3:0=S", "3:1=S"}));
        QCOMPARE(lista.bulboGerado, 1);
        QCOMPARE(exportacao.chamadas, QStringList{f.chave() + "|01|" + lista.pasta + "|0"});
    }

    void naoConsistida()
    {
        PastaComBanco pasta;
        FixtureFac f = FacCnpj();
        // Generation checks an unchecked FAC first. A No to the CEP question ends with the refusal
        // box, before any folder is asked and with no mark.
        f.contrib["Co_cep"] = "";
        f.grava();
        ListaFalsa lista(f);
        ConsultasFixas consultas;
        {
            RoteiroMsgBox roteiro;
            roteiro.espera(campoObrigatorio("Cep"), "Aviso", vbNo);
            roteiro.espera(NaoGerada, "Atenção", vbOK, vbOKOnly);
            cmdGerarDisquete_Click(lista, consultas);
        }
        QCOMPARE(lista.perguntasPasta, 0);
        QCOMPARE(marca(f, "Flg_valid"), QString("N"));
        QVERIFY(lista.marcas.isEmpty());
    }

    // A FAC marked consistent is not checked again.
    void jaConsistida()
    {
        PastaComBanco pasta;
        FixtureFac f = FacCnpj();
        // Flg_valid already at "S" skips the check, so the blank CEP raises no question and the
        // file is written.
        f.contrib["Flg_valid"] = "S";
        f.contrib["Co_cep"] = "";
        f.grava();
        QTemporaryDir destino;
        ListaFalsa lista(f);
        lista.pasta = destino.path() + "/";
        ConsultasFixas consultas;
        {
            RoteiroMsgBox roteiro;
            roteiro.espera(Sucesso, "Aviso");
            cmdGerarDisquete_Click(lista, consultas);
        }
        QCOMPARE(lista.marcas, (QStringList{"3:0=S", "3:1=S"}));
        QVERIFY(QFile::exists(destino.filePath("11222333000181.fac")));
    }

    void pastaCancelada()
    {
        // An empty folder answer cancels. The check has already passed and marked the FAC
        // consistent, but nothing is generated.
        PastaComBanco pasta;
        const FixtureFac f = FacCnpj();
        f.grava();
        ListaFalsa lista(f);
        ConsultasFixas consultas;
        {
            RoteiroMsgBox roteiro;
            cmdGerarDisquete_Click(lista, consultas);
        }
        QCOMPARE(lista.perguntasPasta, 1);
        QCOMPARE(marca(f, "Flg_valid"), QString("S"));
        QCOMPARE(marca(f, "Flg_gera"), QString("N"));
    }

    void sobrescrever_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::newRow("Não") << int(vbNo);
        QTest::newRow("Sim") << int(vbYes);
    }
    void sobrescrever()
    {
        // An existing file raises a question whose default button is No. No keeps the old content
        // and leaves Flg_gera at "N"; Yes overwrites it and marks the FAC.
        QFETCH(int, resposta);
        PastaComBanco pasta;
        const FixtureFac f = FacCnpj();
        f.grava();
        QTemporaryDir destino;
        const QString caminho = destino.filePath("11222333000181.fac");
        GravaArquivoTexto(caminho, "anterior");
        ListaFalsa lista(f);
        lista.pasta = destino.path() + "/";
        ConsultasFixas consultas;
        {
            RoteiroMsgBox roteiro;
            roteiro.espera("Arquivo " + caminho + " já existe. Sobrescrever ?", "Atenção", resposta,
                           vbYesNo | vbDefaultButton2);
            if (resposta == vbYes)
                roteiro.espera(Sucesso, "Aviso");
            cmdGerarDisquete_Click(lista, consultas);
        }
        QCOMPARE(ConteudoDe(caminho) == "anterior", resposta == vbNo);
        QCOMPARE(marca(f, "Flg_gera"), QString(resposta == vbYes ? "S" : "N"));
    }

    // A stored text neither file of the command can carry (the submission file nor its exchange
    // copy) is refused before a folder is asked for, naming the field by its tab and label: nothing
    // written, not marked generated. A text stored decomposed is written composed.
    void textoQueOsArquivosNaoComportam_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("recusa"); // empty: written
        // The partner case names the partner by key 12345678909, formatted as 123.456.789-09. The
        // last row is a decomposed name that must be accepted.
        const QString inicio = "A FAC não pode ser gravada em arquivo." + LF;
        const QString fim = ", que o arquivo não comporta." + LF + "Corrija o campo e tente de novo.";
        QTest::newRow("seta no complemento")
            << "Ed_complemento"
            << "SALA 12 → FUNDOS"
            << inicio + "O campo \"Complemento\" da aba \"Endereço\" contém o caractere \"→\" (U+2192)" + fim;
        QTest::newRow("marca no nome de fantasia")
            << "No_fantasia"
            << "LOJA ✓"
            << inicio + "O campo \"Nome de Fantasia\" da aba \"Identificação\" contém o caractere \"✓\" (U+2713)" + fim;
        QTest::newRow("letra fora do código no nome")
            << "No_contribuinte"
            << "ŁUKASZ COMÉRCIO"
            << inicio + "O campo \"Nome / Razão Social\" da aba \"Identificação\" contém o caractere \"Ł\" (U+0141)" +
                   fim;
        QTest::newRow("emoji no nome do sócio")
            << "No_socio"
            << "LOJA 😀"
            << inicio +
                   "O campo \"Nome / Razão Social do Sócio\" da aba \"Sócios\" (sócio 123.456.789-09) contém o "
                   "caractere \"😀\" (U+1F600)" +
                   fim;
        // Characters no one sees between quotes: named by their code alone.
        QTest::newRow("espaço de largura zero no complemento")
            << "Ed_complemento"
            << "SALA\u200B12" << inicio + "O campo \"Complemento\" da aba \"Endereço\" contém o caractere U+200B" + fim;
        QTest::newRow("marca de ordem de bytes no nome de fantasia")
            << "No_fantasia"
            << "LOJA\uFEFFNOVA"
            << inicio + "O campo \"Nome de Fantasia\" da aba \"Identificação\" contém o caractere U+FEFF" + fim;
        QTest::newRow("acento sozinho no bairro")
            << "No_bairro"
            << "SALA \u0301FUNDOS" << inicio + "O campo \"Bairro\" da aba \"Endereço\" contém o caractere U+0301" + fim;
        // Only the exchange copy carries it: the command still writes neither.
        QTest::newRow("quebra de linha no local do responsável")
            << "no_local_responsavel" << "BRASÍLIA\r\nDF"
            << inicio +
                   "O campo \"Município onde se encontra o declarante (responsável)\" da aba \"Responsável\" "
                   "contém uma quebra de linha" +
                   fim;
        QTest::newRow("nome decomposto") << "No_contribuinte" << "JOSE\u0301 DA CONCEIC\u0327A\u0303O" << "";
    }
    void textoQueOsArquivosNaoComportam()
    {
        QFETCH(QString, coluna);
        QFETCH(QString, valor);
        QFETCH(QString, recusa);
        PastaComBanco pasta;
        FixtureFac f = FacCpf();
        // Flg_valid at "S" skips the check, so the only box is the refusal or the success notice.
        // No_socio goes into the first partner; every other column goes into the contributor.
        f.contrib["Flg_valid"] = "S";
        (coluna == "No_socio" ? f.socios.front() : f.contrib)[coluna] = valor;
        f.grava();
        QTemporaryDir destino;
        ListaFalsa lista(f);
        lista.pasta = destino.path() + "/";
        ConsultasFixas consultas;
        Exportacao exportacao;
        {
            RoteiroMsgBox roteiro;
            roteiro.espera(recusa.isEmpty() ? Sucesso : recusa, recusa.isEmpty() ? "Aviso" : "Atenção", vbOK, vbOKOnly);
            cmdGerarDisquete_Click(lista, consultas, exportacao.copia());
            QVERIFY2(roteiro.completo(), qPrintable(roteiro.falhas()));
        }
        // On refusal, nothing was asked, written, copied or marked.
        if (!recusa.isEmpty()) {
            QCOMPARE(lista.perguntasPasta, 0);
            QVERIFY(QDir(destino.path()).isEmpty());
            QVERIFY(exportacao.chamadas.isEmpty());
            QCOMPARE(marca(f, "Flg_gera"), QString("N"));
            QCOMPARE(lista.bulboGerado, 0);
            return;
        }
        // E with U+0301 and C with U+0327 come out as É and Ç: the 70 bytes from offset 41 equal
        // the composed name padded with spaces to 70.
        const QByteArray arquivo = ConteudoDe(destino.filePath("12345678909_01.fac"));
        QCOMPARE(arquivo.mid(41, 70), Windows1252::codifica(QString("JOSÉ DA CONCEIÇÃO").leftJustified(70)));
        QCOMPARE(marca(f, "Flg_gera"), QString("S"));
    }

    // An owner's CPF holding a CNPJ is refused by name before a folder is asked for.
    void campoLargoDemais()
    {
        PastaComBanco pasta;
        FixtureFac f = FacCpf();
        f.contrib["Flg_valid"] = "S";
        // Fourteen characters in a column the file holds at eleven are refused before any folder
        // question.
        f.contrib["nu_cpf_proprietario_rural"] = "11222333000181";
        f.grava();
        ListaFalsa lista(f);
        ConsultasFixas consultas;
        {
            RoteiroMsgBox roteiro;
            roteiro.espera("O campo \"CPF\" da aba \"Produtor Rural\" tem 14 caracteres, e o arquivo da FAC só "
                           "comporta 11." + LF +
                               "Corrija-o antes de gerar o arquivo.",
                           "Atenção", vbOK, vbOKOnly);
            cmdGerarDisquete_Click(lista, consultas);
        }
        QCOMPARE(lista.perguntasPasta, 0);
        QCOMPARE(marca(f, "Flg_gera"), QString("N"));
    }

    void chaveQueNaoFormaNome()
    {
        PastaComBanco pasta;
        FixtureFac f = FacCpf();
        f.contrib["Flg_valid"] = "S";
        // A "/" in the key cannot be part of a file name, so the command stops before asking for a
        // folder.
        f.contrib["Nu_cpf_cgc_contrib"] = "1234567890/";
        f.grava();
        ListaFalsa lista(f);
        ConsultasFixas consultas;
        {
            RoteiroMsgBox roteiro;
            roteiro.espera("O CPF/CNPJ ou o sequencial desta FAC não forma um nome de arquivo válido." + LF +
                               "O arquivo não foi gerado.",
                           "Atenção");
            cmdGerarDisquete_Click(lista, consultas);
        }
        QCOMPARE(lista.perguntasPasta, 0);
    }

    // Full, protected or missing destinations: no file, no partial file, nothing marked.
    // clang-format off
    void destinoQueFalha_data()
    {
        // etapa picks the step where the simulated failure strikes, and errno_ the error it
        // reports. A full disk at either step shows error 61 with the path; a read-only or missing
        // medium on opening asks to retry, and the answer here is No.
        QTest::addColumn<int>("etapa");
        QTest::addColumn<int>("errno_");
        QTest::addColumn<QString>("pergunta");
        QTest::addColumn<QString>("erro");
        QTest::newRow("disco cheio") << int(EtapaArquivo::Conclusao) << ENOSPC << "" << "Disco cheio";
        QTest::newRow("disco cheio ao gravar") << int(EtapaArquivo::Gravacao) << ENOSPC << "" << "Disco cheio";
        QTest::newRow("protegido") << int(EtapaArquivo::Abertura) << EROFS << Protegido << "";
        QTest::newRow("sem disco") << int(EtapaArquivo::Abertura) << ENOMEDIUM << SemDisco << "";
    }
    // clang-format on
    void destinoQueFalha()
    {
        QFETCH(int, etapa);
        QFETCH(int, errno_);
        QFETCH(QString, pergunta);
        QFETCH(QString, erro);
        PastaComBanco pasta;
        const FixtureFac f = FacCnpj();
        f.grava();
        QTemporaryDir destino;
        ListaFalsa lista(f);
        lista.pasta = destino.path() + "/";
        ConsultasFixas consultas;
        {
            // The simulated failure and the script both end with this block.
            FalhaArquivoSimulada falha(EtapaArquivo(etapa), errno_);
            RoteiroMsgBox roteiro;
            if (!pergunta.isEmpty())
                roteiro.espera(pergunta, TituloGeracao, vbNo, vbYesNo);
            else
                roteiro.espera(relatorioErro(61, erro + ": " + destino.filePath("11222333000181.fac")), "Erro!");
            cmdGerarDisquete_Click(lista, consultas);
        }
        // Hidden files are listed too, so a partial file left under a hidden name would also fail
        // the test.
        QVERIFY(QDir(destino.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QCOMPARE(marca(f, "Flg_gera"), QString("N"));
        QCOMPARE(lista.bulboGerado, 0);
    }

    void pastaQueSumiu()
    {
        PastaComBanco pasta;
        const FixtureFac f = FacCnpj();
        f.grava();
        QTemporaryDir destino;
        ListaFalsa lista(f);
        // A folder that does not exist is taken as a missing disk, and the retry is answered No.
        lista.pasta = destino.filePath("retirado") + "/";
        ConsultasFixas consultas;
        RoteiroMsgBox roteiro;
        roteiro.espera(SemDisco, TituloGeracao, vbNo);
        cmdGerarDisquete_Click(lista, consultas);
    }

    // Yes once the protection is gone writes the whole file.
    void tentarNovamente()
    {
        PastaComBanco pasta;
        const FixtureFac f = FacCnpj();
        f.grava();
        QTemporaryDir destino;
        ListaFalsa lista(f);
        lista.pasta = destino.path() + "/";
        ConsultasFixas consultas;
        // The fault is held in an optional so the responder can remove it when the first box
        // appears, which lets the retry succeed.
        std::optional<FalhaArquivoSimulada> falha;
        falha.emplace(EtapaArquivo::Abertura, EROFS);
        QStringList caixas;
        // Yes/No boxes are answered Yes and all others OK, and the previous responder is put back
        // after the command.
        const RespondedorMsgBox anterior = InstalaRespondedorMsgBox([&](const PedidoMsgBox &p) {
            caixas << p.titulo + ": " + p.texto;
            falha.reset();
            return p.botoes() == vbYesNo ? vbYes : vbOK;
        });
        cmdGerarDisquete_Click(lista, consultas);
        InstalaRespondedorMsgBox(anterior);
        QCOMPARE(caixas, (QStringList{TituloGeracao + ": " + Protegido, "Aviso: " + Sucesso}));
        // 248 * 16 = 3968 bytes, which shows the file was written in full after the retry.
        QCOMPARE(ConteudoDe(destino.filePath("11222333000181.fac")).size(), 248 * 16);
        QCOMPARE(marca(f, "Flg_gera"), QString("S"));
    }

    // The destination dialog proposes the last folder chosen and hands back what is confirmed.
    void dialogoDaPasta()
    {
        // A zero-delay singleShot runs once the dialog's own event loop is running, when the modal
        // widget exists. Confirming hands back the proposed folder; cancelling hands back an empty
        // string.
        QTimer::singleShot(0, [] {
            QWidget *dialogo = QApplication::activeModalWidget();
            QVERIFY(dialogo);
            dialogo->findChild<QPushButton *>("cmdConfirma")->click();
        });
        QCOMPARE(PerguntaPastaFac(nullptr), PastaPadraoDestino());
        QTimer::singleShot(0,
                           [] { QApplication::activeModalWidget()->findChild<QPushButton *>("cmdCancela")->click(); });
        QCOMPARE(PerguntaPastaFac(nullptr), QString());
    }
};

// QTEST_MAIN creates the application the dialog test needs. The moc include supplies the
// meta-object code for TstComandos, since the class is declared in this .cpp.
QTEST_MAIN(TstComandos)
#include "tst_comandos.moc"
