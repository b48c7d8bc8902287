/*
 * Carries one FAC, meaning its CONTRIB row and its SOCIO rows, between the data file and an
 * exchange file, in both directions. For export, LeFacDoBanco turns the rows into maps keyed by
 * lower-case column name, GravaArquivoFac names the file from the CPF/CNPJ and sequence and writes
 * the text TextoArquivoFac builds, and ExportaFAC runs both and shows the outcome. For import,
 * ImportaFAC reads the bytes, lets LeArquivoFac judge them, picks the next sequence and hands the
 * accepted item tables to GravaFacLido, which inserts everything in one transaction. Items are
 * addressed by their numbered position in TabelaItensFac.
 */
#include "ImpExpFAC.h"

#include "ArquivoTexto.h"
#include "Banco.h"
#include "BancoRotinas.h"
#include "Identificadores.h"
#include "RegrasCadastro.h"
#include "Texto.h"
#include "ListaContribuintes.h"
#include "RegistroJanelas.h"
#include "frmAbreContribuinte.h"
#include "Erro.h"
#include "Globais.h"
#include "MsgBox.h"
#include "TrataErro.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include "Troca.h"

namespace {

// The row key of a column: its name in lower case, made once for each name (an export reads
// the same columns for every FAC).
QString chaveDaColuna(const QString &nome)
{
    // The cache is per thread, so it needs no lock; it gains one entry per distinct column name
    // and is never emptied.
    thread_local QHash<QString, QString> chaves;
    auto it = chaves.constFind(nome);
    if (it == chaves.constEnd())
        it = chaves.insert(nome, nome.toLower());
    return *it;
}

// Copies every column of the current row, so "Nu_sequencial" is stored under "nu_sequencial";
// GravaArquivoFac lower-cases its lookups to match.
RegistroFac registroAtual(const Registros &r)
{
    RegistroFac registro;
    for (int i = 0; i < r.colunas(); ++i)
        registro[chaveDaColuna(r.nomeColuna(i))] = r.valor(i);
    return registro;
}

} // namespace

DadosFac LeFacDoBanco(const EscopoBanco &banco, const QString &cpfCnpj, const QString &sequencial)
{
    DadosFac fac;
    const Registros c = banco.consulta(QStringLiteral("SELECT * FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? AND "
                                                      "Nu_sequencial = ?"),
                                       {cpfCnpj, sequencial});
    // The call is made only for the error it raises, so a key without a CONTRIB row never yields
    // an empty FAC.
    if (c.eof())
        c.valor(0); // the data layer's "no current row"
    fac.contribuinte = registroAtual(c);
    // Partners come in rowid order, the order in which GravaFacLido inserts them.
    for (Registros s = banco.consulta(QStringLiteral("SELECT * FROM SOCIO WHERE Cpf_cgc_contribuinte = ? AND "
                                                     "Nu_sequencial = ? ORDER BY rowid"),
                                      {cpfCnpj, sequencial});
         !s.eof(); s.proximo())
        fac.socios.push_back(registroAtual(s));
    return fac;
}

QString GravaArquivoFac(const DadosFac &fac, const QString &pasta, const OpcoesEscritaFac &opcoes,
                        std::vector<ValorTrocado> *trocados)
{
    // A column the row lacks reads as an empty string rather than failing.
    const auto texto = [&fac](const char *coluna) {
        const auto it = fac.contribuinte.find(QString::fromLatin1(coluna).toLower());
        return it == fac.contribuinte.end() ? QString() : it->second.toString();
    };
    const QString caminho = JuntaCaminho(pasta, NomeArquivoFac(texto("Nu_cpf_cgc_contrib"), texto("Nu_sequencial")));
    const QString conteudo = TextoArquivoFac(fac.contribuinte, fac.socios, opcoes, trocados);
    GravaArquivoTexto(caminho, conteudo);
    return caminho;
}

bool ExportaFAC(const QString &cpfCnpj, const QString &sequencial, const QString &pasta, bool mostraMsg)
{
    const QString destino = PastaDaExportacao(pasta);
    // An empty destination means no folder was chosen, so nothing is shown.
    if (destino.isEmpty())
        return false;
    DadosFac fac;
    // Reading and writing are caught separately, so a read failure is reported under code 0010
    // while a refusal names its field.
    try {
        EscopoBanco banco;
        fac = LeFacDoBanco(banco, cpfCnpj, sequencial);
    } catch (const std::exception &e) {
        TrataErro("0010", e);
        return false;
    }
    try {
        const QString caminho = GravaArquivoFac(fac, destino, {});
        if (mostraMsg)
            MsgBox(MensagemArquivoExportado(caminho), vbOKOnly, TituloAvisoTroca);
    } catch (const FacRecusada &r) {
        MostraRecusa(r.recusa);
        return false;
    } catch (const std::exception &e) {
        TrataErroPendente(e);
        return false;
    }
    return true;
}

namespace {

// Only this exact "S" counts as yes when contributor indicators are stored.
const QString Sim = QStringLiteral("S");

QString indicador(bool v) { return v ? Sim : QStringLiteral("N"); }

// A yes/no of the rule queries, false while either code is missing.
bool compativel(const TabelaItensFac &e, int guarda1, int guarda2, const char *tabela, const char *coluna1, int item1,
                const char *coluna2, int item2)
{
    // The guard positions are tested apart from the compared items, although every caller here
    // passes the same ones.
    if (e[size_t(guarda1)].isEmpty() || e[size_t(guarda2)].isEmpty())
        return false;
    return Compativel(QLatin1String(tabela), QLatin1String(coluna1), QLatin1String(coluna2), e[size_t(item1)],
                      e[size_t(item2)]);
}

// A code missing from its table is cleared, and an empty code is left as it is.
void blanqueiaDesconhecido(TabelaItensFac &e, int item, const char *tabela, const char *coluna)
{
    QString &valor = e[size_t(item)];
    if (!valor.isEmpty() && !ExisteRegistro(valor, QLatin1String(tabela), QLatin1String(coluna)))
        valor.clear();
}

// One "?" is made per column, so columns A and B give "INSERT INTO T (A, B) VALUES (?, ?)". The
// value list must match the column list in length and order.
void insere(const EscopoBanco &banco, const char *tabela, const QStringList &colunas, const QVariantList &valores)
{
    banco.executa(QStringLiteral("INSERT INTO ") + QLatin1String(tabela) + QStringLiteral(" (") +
                      colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                      QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')'),
                  valores);
}

} // namespace

QString SequencialDoNomeFac(const QString &nomeArquivo)
{
    // Only the file name is matched, so "F12345678901_03.txt" gives "03" and "F12345678901.txt"
    // gives "01".
    static const QRegularExpression comSequencia(QStringLiteral("_([0-9]{2})\\.txt$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = comSequencia.match(QFileInfo(nomeArquivo).fileName());
    return m.hasMatch() ? m.captured(1) : QStringLiteral("01");
}

void GravaFacLido(const EscopoBanco &banco, const LeituraFac &leitura, const QString &sequencial)
{
    TabelaItensFac e = leitura.contribuinte;
    // The trimmed document must be bare digits: "12345678901" passes, while a punctuated
    // "123.456.789-01" throws.
    const QString documento = AparaBrancos(e[1]);
    static const QRegularExpression documentoValido(QStringLiteral("^([0-9]{11}|[0-9]{14})$"));
    if (!documentoValido.match(documento).hasMatch())
        throw Erro(NumeroErro::ArgumentoInvalido, QStringLiteral("CPF/CNPJ inválido no arquivo: ") + e[1]);

    // The flags from the codes as the file gives them, before unknown codes are blanked.
    e[57] = indicador(compativel(e, 65, 10, "REnqAE", "Co_restricao_enquadram", 65, "Co_atividade_economica", 10));
    e[58] = indicador(compativel(e, 65, 7, "REnqNJ", "Co_natureza_juridica", 7, "Co_restricao_enquadram", 65));
    e[59] = indicador(compativel(e, 10, 7, "RNatJuAE", "Co_atividade_economica", 10, "Co_restricao_nat_juridica", 7));
    e[60] = indicador(compativel(e, 64, 7, "RRePagNJ", "Co_natureza_juridica", 7, "Co_restricao_regime_pgto", 64));
    e[61] = indicador(compativel(e, 7, 6, "RTpEstNJ", "Co_natureza_juridica", 7, "Co_restricao_tipo_estab", 6));
    // Item 62 checks the legal nature against the document itself and also requires item 65.
    e[62] = indicador(!e[65].isEmpty() && !e[7].isEmpty() && ValidaNaturezaJuridica(e[7], e[1], QString()).sim);
    e[66] = indicador(compativel(e, 64, 10, "RRePagAE", "Co_atividade_economica", 10, "Co_restricao_regime_pgto", 64));

    blanqueiaDesconhecido(e, 5, "REGFISC", "Co_regiao_fiscal");
    blanqueiaDesconhecido(e, 6, "TIPESTAB", "Co_tipo_estabelecimento");
    blanqueiaDesconhecido(e, 7, "NATJUR", "Co_natureza_juridica");
    blanqueiaDesconhecido(e, 10, "ATIVECON", "Co_atividade_economica");
    blanqueiaDesconhecido(e, 11, "TIPLOGR", "Sg_tipo_logradouro");
    blanqueiaDesconhecido(e, 64, "REGIMPAG", "Co_regime_pagamento");
    blanqueiaDesconhecido(e, 65, "REGIMENQ", "Co_regime_enquadramento");
    blanqueiaDesconhecido(e, 96, "MUNICIPIO", "Co_municipio");

    // The person's CPF loses its ".", "-" and "/" and is trimmed. It is kept only when it is
    // exactly TamanhoCPF digits long and valid, and is blanked otherwise.
    if (!e[91].isEmpty()) {
        QString cpf = e[91];
        for (const char *sinal : {".", "-", "/"})
            cpf = SubstituiTexto(cpf, QLatin1String(sinal), QString());
        cpf = AparaBrancos(cpf);
        e[91] = cpf.size() == TamanhoCPF && ValidaCpfCnpj(cpf) ? cpf : QString();
    }

    // Every insert runs inside this transaction, and only confirma commits it, so a throw before
    // that point keeps none of the rows.
    TransacaoBanco transacao(banco);
    // The sequence always comes from the caller, never from the file. Each item then adds one
    // column and one value, which keeps the two lists paired.
    QStringList colunas{QStringLiteral("Nu_sequencial")};
    QVariantList valores{sequencial};
    for (const ItemFac &item : ItensContribuinteFac()) {
        colunas << QLatin1String(item.coluna);
        const QString &valor = e[size_t(item.numero)];
        switch (item.forma) {
        // Only an exact "S" is stored as 1, and any other text is stored as 0.
        case FormaItemFac::Indicador: valores << int(valor == Sim); break;
        // A file cannot mark its FAC as checked or generated: that is the FAC check's to say.
        case FormaItemFac::ConstanteN: valores << QStringLiteral("N"); break;
        // Item 1 stores the trimmed document, and item 91 is cut to TamanhoCPF characters.
        default: valores << (item.numero == 1 ? documento : item.numero == 91 ? valor.left(TamanhoCPF) : valor);
        }
    }
    insere(banco, "CONTRIB", colunas, valores);

    // Each partner is copied, so clearing its unknown position code leaves the reading untouched.
    for (TabelaItensFac p : leitura.socios) {
        blanqueiaDesconhecido(p, 70, "CARGOSOC", "Co_cargo_socio");
        QStringList colunasSocio;
        QVariantList valoresSocio;
        for (const ItemFac &item : ItensSocioFac()) {
            colunasSocio << QLatin1String(item.coluna);
            const QString &valor = p[size_t(item.numero)];
            // The partners belong to the FAC being added, whatever their items 067 and 068 say.
            if (item.numero == 67)
                valoresSocio << documento;
            else if (item.numero == 68)
                valoresSocio << sequencial;
            else if (item.forma == FormaItemFac::Indicador)
                valoresSocio << int(valor == Sim || valor.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
            else
                valoresSocio << valor;
        }
        insere(banco, "SOCIO", colunasSocio, valoresSocio);
    }
    transacao.confirma();
}

QString MensagemLeituraFac(SituacaoLeituraFac situacao)
{
    switch (situacao) {
    case SituacaoLeituraFac::Aceito: return QString();
    case SituacaoLeituraFac::NaoEhArquivo:
        return QStringLiteral("Este arquivo não é de Importação e Exportação de FAC");
    case SituacaoLeituraFac::Alterado:
    case SituacaoLeituraFac::LinhaInvalida: break;
    }
    // Both an altered file and a bad line get this shared text.
    return QStringLiteral("Arquivo não é de Importação e Exportação de FAC\nou foi alterado depois de gerado.");
}

void ImportaFAC(const QString &pasta, bool mostraMsg, frmAbreContribuinte *lista)
{
    // The argument is taken as the file path itself, and an empty one opens the picker.
    const QString arquivo = pasta.isEmpty() ? SelecionaPasta(ModoPasta::Arquivo) : pasta;
    if (arquivo.isEmpty())
        return;
    QByteArray bytes;
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly)) {
            // A file that cannot be opened is reported under code 0009, with nothing stored.
            TrataErro("0009");
            return;
        }
        bytes = f.readAll();
    }
    const LeituraFac leitura = LeArquivoFac(bytes);
    if (leitura.situacao != SituacaoLeituraFac::Aceito) {
        MsgBox(MensagemLeituraFac(leitura.situacao), vbOKOnly, TituloAtencaoTroca);
        return;
    }

    // ConfirmaInclusaoFAC: the next free sequence; a registered CNPJ is refused, a registered
    // CPF asked about.
    const QString documento = AparaBrancos(leitura.contribuinte[1]);
    // Any refusal is shown first. An empty sequence then ends the import.
    const SequencialNovo novo = ProximoSequencial(documento);
    MostraRecusa(novo.recusa);
    const QString &sequencial = novo.sequencial;
    if (sequencial.isEmpty())
        return;
    // A sequence above 1 means the document already has a FAC, so a CNPJ is refused and a CPF
    // needs a yes.
    if (sequencial.toInt() > 1) {
        if (documento.size() == TamanhoCNPJ) {
            MsgBox(QStringLiteral("Contribuinte Pessoa Jurídica (CNPJ) já cadastrado.\nImportação cancelada."),
                   vbOKOnly, TituloAtencaoTroca);
            return;
        }
        if (MsgBox(QStringLiteral("Já existe FAC com este CPF.\nIncluir outra FAC ?"), vbYesNo, TituloAtencaoTroca) ==
            vbNo)
            return;
    }
    try {
        EscopoBanco banco;
        GravaFacLido(banco, leitura, sequencial);
    } catch (const std::exception &e) {
        TrataErro("0011", e);
        return;
    }
    // The list is reloaded only when one was given.
    if (lista)
        lista->lstContribRefresh(QString(), QString());
    try {
        // A failure of the change notice is reported but does not undo the rows already stored.
        RegistroJanelas::AvisaMudanca(
            {RegistroDados::contribuinte(InscricaoDoFac(ChaveFac{documento, sequencial})), {}, lista});
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
    if (mostraMsg)
        MsgBox(QStringLiteral("Arquivo importado com sucesso"), vbOKOnly, TituloAvisoTroca);
}
