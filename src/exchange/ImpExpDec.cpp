/*
 * Moves declarations between the database and exchange files. For export, LeDeclaracoesDoBanco
 * gathers headers, lines and guides with one statement each, keyed by month.
 * GravaArquivoDeclaracao writes one declaration to its file and reports changed values only after
 * the write. For import, ImportaArquivoDeclaracao reads the bytes, parses them with the lookups
 * from ConsultasDoBanco, and on acceptance GravaDeclaracoesLidas stores everything in one
 * transaction. ImportaDeclaracao also totals each imported month inside an outer transaction
 * before confirming, then announces the changes.
 */
#include "ImpExpDec.h"

#include "ArquivoTexto.h"
#include "Banco.h"
#include "BancoRotinas.h"
#include "CorrecaoDeclaracao.h"
#include "Erro.h"
#include "EsquemaCfop.h"
#include "Globais.h"
#include "MsgBox.h"
#include "Ponteiro.h"
#include "RegistroJanelas.h"
#include "SelecionaPasta.h"
#include "Totalizacao.h"
#include "TrataErro.h"
#include "Troca.h"

#include <QFile>
#include <QHash>

#include <array>
#include <cerrno>

namespace {

// The value columns of DeclCamp, in order.
const QString ColunasValor[ValoresPorLinha] = {
    QStringLiteral("Va_Camp1"), QStringLiteral("Va_Camp2"), QStringLiteral("Va_Camp3"),
    QStringLiteral("Va_Camp4"), QStringLiteral("Va_Camp5"),
};

// The statement that writes the given value columns (bit i for Va_Camp<i+1>) of a line: an
// insert that updates the line when it exists, or an update of the existing line.
QString comandoLinha(unsigned colunas, bool insereSeFaltar)
{
    // Bit i selects Va_Camp<i+1>: mask 0b101 names Va_Camp1 and Va_Camp3, in ascending order.
    QStringList nomes;
    for (int i = 0; i < ValoresPorLinha; ++i)
        if (colunas & (1u << i))
            nomes << ColunasValor[i];
    // For mask 0b101 this gives "(…, Va_Camp1, Va_Camp3) VALUES (?, ?, ?, ?, ?)", three key
    // placeholders plus one per column. On conflict only those columns are set, so the line's
    // other values stay as they were.
    if (insereSeFaltar) {
        QStringList atualiza;
        for (const QString &c : std::as_const(nomes))
            atualiza << c + QStringLiteral(" = excluded.") + c;
        return QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, ") +
               nomes.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?, ?, ?") +
               QStringLiteral(", ?").repeated(nomes.size()) +
               QStringLiteral(") ON CONFLICT (Co_Inscricao, Da_Declaracao, Co_Operacao) DO UPDATE SET ") +
               atualiza.join(QStringLiteral(", "));
    }
    // Value placeholders come before the key here. gravaLinha binds in exactly that order, the
    // reverse of the insert's.
    QStringList atribui;
    for (const QString &c : std::as_const(nomes))
        atribui << c + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE DeclCamp SET ") + atribui.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE Co_Inscricao = ? AND Da_Declaracao = ? AND Co_Operacao = ?");
}

// Writes the columns a record sets into its line: in place in the line the header insert
// created (the import of one declaration), or adding the line when it is missing.
void gravaLinha(const EscopoBanco &banco, const QString &inscricao, const QString &referencia, const QString &codigo,
                const LinhaLida &l, bool insereSeFaltar)
{
    // Each statement is built once: an import runs one for nearly every record it stores.
    static std::array<std::array<QString, 1u << ValoresPorLinha>, 2> comandos;
    // Values are gathered in the same ascending column order comandoLinha names them, so each
    // placeholder gets its own column's value.
    unsigned colunas = 0;
    QVariantList valores;
    for (int i = 0; i < ValoresPorLinha; ++i)
        if (l.define[size_t(i)]) {
            colunas |= 1u << i;
            valores << l.valores[size_t(i)];
        }
    // A record that defines no column writes nothing, not even a missing line.
    if (!colunas)
        return;
    // The cache is indexed by form (0 update, 1 insert) and by mask. An empty string means that
    // statement has not been built yet, and it is built on first use.
    QString &sql = comandos[insereSeFaltar][colunas];
    if (sql.isEmpty())
        sql = comandoLinha(colunas, insereSeFaltar);
    if (insereSeFaltar) {
        // The insert binds the key first, then the values.
        banco.executa(sql, QVariantList{inscricao, referencia, codigo} + valores);
        return;
    }
    // An update that gives 0 from executa is taken as a missing line and throws SemRegistroAtual
    // naming the code.
    if (banco.executa(sql, valores + QVariantList{inscricao, referencia, codigo}) == 0)
        throw Erro(NumeroErro::SemRegistroAtual,
                   QStringLiteral("Nenhum registro atual: a linha ") + codigo + QStringLiteral(" não existe."));
}

void insereCabecalho(const EscopoBanco &banco, const CabecalhoDeclaracao &c, bool todasAsLinhas)
{
    // In_Gerado and In_Reservado always start as 0 and 'N'. There is no conflict clause, so the
    // header insert does not update an existing one.
    banco.executa(QStringLiteral("INSERT INTO Declar (Co_Inscricao, Da_Declaracao, dt_inventario_final, "
                                 "vl_tributado_final, vl_ntributado_final, Co_Receita, In_Gerado, In_Reservado, "
                                 "dt_inventario_inicial, vl_tributado_inicial, vl_ntributado_inicial, "
                                 "In_Retificadora) VALUES (?, ?, ?, ?, ?, ?, 0, 'N', ?, ?, ?, ?)"),
                  {c.inscricao, c.referencia, c.dtInventarioFinal, c.vlTributadoFinal, c.vlNTributadoFinal, c.coReceita,
                   c.dtInventarioInicial, c.vlTributadoInicial, c.vlNTributadoInicial, c.inRetificadora});
    // With todasAsLinhas, an empty line is added for every operation, so later records update in
    // place. Otherwise only codes above "8999" get one, and GravaDeclaracoesLidas lets gravaLinha
    // add the rest.
    if (todasAsLinhas)
        banco.executa(QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao) "
                                     "SELECT ?, ?, Co_Operacao FROM Operacao"),
                      {c.inscricao, c.referencia});
    else
        banco.executa(QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao) "
                                     "SELECT ?, ?, Co_Operacao FROM Operacao WHERE Co_Operacao > ?"),
                      {c.inscricao, c.referencia, QStringLiteral("8999")});
}

void gravaGuia(const EscopoBanco &banco, const QString &inscricao, const QString &referencia, const GuiaDeclaracao &g)
{
    // Keyed by declaration, guide and parcel: a guide repeated in the file overwrites the earlier
    // one, and the last one wins.
    banco.executa(QStringLiteral("INSERT INTO Garantido (Co_Inscricao, Da_Declaracao, Nu_Guia_Lancamento, Nu_Parcela, "
                                 "Co_Receita, Co_TipoGiam, Va_Principal) VALUES (?, ?, ?, ?, ?, ?, ?) "
                                 "ON CONFLICT (Co_Inscricao, Da_Declaracao, Nu_Guia_Lancamento, Nu_Parcela) DO UPDATE "
                                 "SET Co_Receita = excluded.Co_Receita, Co_TipoGiam = excluded.Co_TipoGiam, "
                                 "Va_Principal = excluded.Va_Principal"),
                  {inscricao, referencia, g.guia, g.parcela, g.receita, g.tipoGiam, g.principal});
}

bool conta(const EscopoBanco &banco, const QString &sql, const QVariantList &valores)
{
    // True when the first column of the first row, the count, is above zero.
    return banco.consulta(sql, valores).inteiro(0) > 0;
}

QByteArray leArquivo(const QString &caminho)
{
    QFile f(caminho);
    // A missing file is reported as ENOENT. Any other open failure is reported as EACCES.
    if (!f.exists())
        throw ErroArquivo(ENOENT, caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroArquivo(EACCES, caminho);
    return f.readAll();
}

} // namespace

TiposOperacao LeTiposOperacao(const EscopoBanco &banco)
{
    TiposOperacao tipos;
    // Maps each Co_Operacao to its type and description, for the line look-ups in
    // LeDeclaracoesDoBanco.
    banco.percorre(QStringLiteral("SELECT Co_Operacao, Tp_Operacao, De_Operacao FROM Operacao"), {},
                   [&](const LinhaConsulta &r) { tipos.insert(r.texto(0), {r.texto(1), r.texto(2)}); });
    return tipos;
}

std::vector<DeclaracaoTroca> LeDeclaracoesDoBanco(const EscopoBanco &banco, const QString &inscricao,
                                                  const QString &referencia, bool comGuias, const TiposOperacao *tipos)
{
    // The same three statements read one declaration or every declaration of the taxpayer.
    const bool uma = !referencia.isEmpty();
    // An empty referencia reads every month of the taxpayer. chave binds one or two values to
    // match the filter's placeholders.
    const QString filtro = uma ? QStringLiteral(" WHERE Co_Inscricao = ? AND Da_Declaracao = ?")
                               : QStringLiteral(" WHERE Co_Inscricao = ?");
    const QVariantList chave = uma ? QVariantList{inscricao, referencia} : QVariantList{inscricao};
    std::vector<DeclaracaoTroca> declaracoes;
    // Holds indices rather than pointers, because push_back may move the vector while headers are
    // still read.
    QHash<QString, size_t> posicao;
    banco.percorre(QStringLiteral("SELECT Co_Inscricao, Da_Declaracao, dt_inventario_final, vl_tributado_final, "
                                  "vl_ntributado_final, Co_Receita, dt_inventario_inicial, vl_tributado_inicial, "
                                  "vl_ntributado_inicial, In_Retificadora FROM Declar") +
                       filtro + QStringLiteral(" ORDER BY Da_Declaracao"),
                   chave, [&](const LinhaConsulta &c) {
                       posicao.insert(c.texto(1), declaracoes.size());
                       declaracoes.push_back({{c.texto(0), c.texto(1), c.texto(2), c.texto(3), c.texto(4), c.texto(5),
                                               c.texto(6), c.texto(7), c.texto(8), c.texto(9)},
                                              {},
                                              {}});
                   });
    // The rows come in the order of the months: one look-up for each month.
    DeclaracaoTroca *ultima = nullptr;
    // Keeps the last month found. Lines and guides come ordered by Da_Declaracao, so consecutive
    // rows of one month skip the hash. This pointer is safe because no header is added after this
    // point.
    auto declaracaoDe = [&](const QString &ref) -> DeclaracaoTroca * {
        if (ultima && ultima->cabecalho.referencia == ref)
            return ultima;
        const auto p = posicao.constFind(ref);
        ultima = p == posicao.constEnd() ? nullptr : &declaracoes[*p];
        return ultima;
    };
    // Without headers, nothing more is read, not even the operation types.
    if (declaracoes.empty())
        return declaracoes;
    // The types are looked up here rather than joined in the statement: the export of all data
    // reads them once for every taxpayer.
    TiposOperacao lidos;
    // The types are read here only when the caller gave none. lidos lives until the return.
    if (!tipos) {
        lidos = LeTiposOperacao(banco);
        tipos = &lidos;
    }
    banco.percorre(QStringLiteral("SELECT Da_Declaracao, Co_Operacao, Va_Camp1, Va_Camp2, Va_Camp3, Va_Camp4, "
                                  "Va_Camp5 FROM DeclCamp") +
                       filtro + QStringLiteral(" ORDER BY Da_Declaracao, Co_Operacao"),
                   chave, [&](const LinhaConsulta &r) {
                       // Lines of a month that has no header are dropped.
                       DeclaracaoTroca *d = declaracaoDe(r.texto(0));
                       if (!d)
                           return;
                       // A code missing from Operacao keeps its line and values, with an empty
                       // type and description.
                       QString codigo = r.texto(1);
                       const auto operacao = tipos->constFind(codigo);
                       const bool tem = operacao != tipos->constEnd();
                       d->linhas.push_back({std::move(codigo),
                                            tem ? operacao->tipo : QString(),
                                            {r.numero(2), r.numero(3), r.numero(4), r.numero(5), r.numero(6)},
                                            tem ? operacao->descricao : QString()});
                   });
    // Without the Garantido table, the declarations carry no guides.
    if (comGuias)
        banco.percorre(QStringLiteral("SELECT Da_Declaracao, Nu_Guia_Lancamento, Nu_Parcela, Co_Receita, "
                                      "Co_TipoGiam, Va_Principal FROM Garantido") +
                           filtro + QStringLiteral(" ORDER BY Da_Declaracao, Nu_Guia_Lancamento, Nu_Parcela"),
                       chave, [&](const LinhaConsulta &r) {
                           if (DeclaracaoTroca *d = declaracaoDe(r.texto(0)))
                               d->guias.push_back({r.texto(1), r.texto(2), r.texto(3), r.texto(4), r.numero(5)});
                       });
    return declaracoes;
}

DeclaracaoTroca LeDeclaracaoDoBanco(const EscopoBanco &banco, const QString &inscricao, const QString &referencia)
{
    // Whether the Garantido table exists is checked on each call. No matching header throws
    // ErroSemRegistroAtual.
    std::vector<DeclaracaoTroca> d =
        LeDeclaracoesDoBanco(banco, inscricao, referencia, TabelaExiste(QStringLiteral("Garantido")));
    if (d.empty())
        throw ErroSemRegistroAtual();
    return std::move(d.front());
}

QString GravaArquivoDeclaracao(const DeclaracaoTroca &declaracao, const QString &pasta,
                               const OpcoesEscritaDeclaracao &opcoes, std::vector<ValorTrocado> *trocados)
{
    const QString caminho =
        JuntaCaminho(pasta, NomeArquivoDeclaracao(declaracao.cabecalho.inscricao, declaracao.cabecalho.referencia));
    // Told only once the file is in place.
    std::vector<ValorTrocado> ditos;
    // Changed values collected while the text is built are added to trocados only after
    // GravaArquivoTexto returns, so a failed write reports none. They are appended to what
    // trocados already holds, and a null trocados drops them.
    GravaArquivoTexto(caminho, TextoArquivoDeclaracao(declaracao, opcoes, &ditos));
    if (trocados)
        trocados->insert(trocados->end(), ditos.begin(), ditos.end());
    return caminho;
}

QString GravaArquivoDeclaracao(const EscopoBanco &banco, const QString &inscricao, const QString &referencia,
                               const QString &pasta, const OpcoesEscritaDeclaracao &opcoes)
{
    // The single-declaration path asks for no list of changed values.
    return GravaArquivoDeclaracao(LeDeclaracaoDoBanco(banco, inscricao, referencia), pasta, opcoes);
}

QString ConverteCfop(const EscopoBanco &banco, const QString &cfopAntigo)
{
    // Gives cfop_novo from the first row mapped to the old CFOP.
    return banco.consulta(QStringLiteral("SELECT cfop_novo FROM Conversao_CFOP WHERE cfop_antigo = ?"), {cfopAntigo})
        .texto(0);
}

void SomaCfopAgrupado(const EscopoBanco &banco, const QString &cfopAntigo, const QString &inscricao,
                      const QString &referencia, const ValoresLinhaDeclaracao &valores)
{
    // An old CFOP with no grouped code throws ArgumentoInvalido naming it. Otherwise its values
    // are summed into the new code's line.
    const QString novo = CfopNovoAgrupado(cfopAntigo);
    if (novo.isEmpty())
        throw Erro(NumeroErro::ArgumentoInvalido, QStringLiteral("CFOP sem agrupamento: ") + cfopAntigo);
    SomaNaLinhaDeclaracao(banco, inscricao, referencia, novo, valores);
}

ConsultasDeclaracao ConsultasDoBanco(const EscopoBanco &banco)
{
    ConsultasDeclaracao c;
    // Each lambda captures banco by reference, so these look-ups must not be called after that
    // EscopoBanco ends. ImportaArquivoDeclaracao uses them only inside its own scope.
    c.contribuinteCadastrado = [&banco](const QString &inscricao) {
        return conta(banco, QStringLiteral("SELECT count(*) FROM CONTRIB WHERE Nu_inscricao_estadual = ?"),
                     {inscricao});
    };
    c.declaracaoCadastrada = [&banco](const QString &inscricao, const QString &referencia) {
        return conta(banco, QStringLiteral("SELECT count(*) FROM Declar WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                     {inscricao, referencia});
    };
    c.cfopAntigoExiste = [&banco](const QString &cfop) {
        return conta(banco, QStringLiteral("SELECT count(*) FROM Conversao_CFOP WHERE cfop_antigo = ?"), {cfop});
    };
    c.operacaoExiste = [&banco](const QString &codigo) {
        return conta(banco, QStringLiteral("SELECT count(*) FROM Operacao WHERE Co_Operacao = ?"), {codigo});
    };
    return c;
}

void GravaDeclaracoesLidas(const EscopoBanco &banco, const std::vector<DeclaracaoLida> &declaracoes,
                           const OpcoesImportacaoDeclaracao &opcoes)
{
    // One transaction covers every declaration of the file. An exception before confirma leaves it
    // unconfirmed.
    TransacaoBanco transacao(banco);
    for (const DeclaracaoLida &d : declaracoes) {
        const QString &inscricao = d.cabecalho.inscricao;
        const QString &referencia = d.cabecalho.referencia;
        insereCabecalho(banco, d.cabecalho, opcoes.todasAsLinhas);
        for (const LinhaLida &l : d.linhas) {
            // Grouped lines are summed into their new code. The others go to their code, or to the
            // converted CFOP when they have none. Lines are added only when insereCabecalho did
            // not create them all.
            if (l.agrupado)
                SomaCfopAgrupado(banco, l.cfopAntigo, inscricao, referencia, l.valores);
            else
                gravaLinha(banco, inscricao, referencia,
                           l.codigo.isEmpty() ? ConverteCfop(banco, l.cfopAntigo) : l.codigo, l, !opcoes.todasAsLinhas);
        }
        for (const GuiaDeclaracao &g : d.guias)
            gravaGuia(banco, inscricao, referencia, g);
    }
    transacao.confirma();
}

ImportacaoDeclaracao ImportaArquivoDeclaracao(const QString &arquivo, const OpcoesImportacaoDeclaracao &opcoes)
{
    // The file is read before the database is opened, so a file that cannot be read fails without
    // touching it.
    const QByteArray bytes = leArquivo(arquivo);
    EscopoBanco banco;
    ImportacaoDeclaracao r;
    r.leitura = LeArquivoDeclaracao(bytes, opcoes, ConsultasDoBanco(banco));
    // A refused or failed reading returns with importadas empty and nothing stored.
    if (r.leitura.situacao != SituacaoLeituraDeclaracao::Aceito)
        return r;
    GravaDeclaracoesLidas(banco, r.leitura.declaracoes, opcoes);
    // importadas lists the months in the file's order. ImportaDeclaracao totals and announces each
    // one.
    for (const DeclaracaoLida &d : r.leitura.declaracoes)
        r.importadas.emplace_back(d.cabecalho.inscricao, d.cabecalho.referencia);
    return r;
}

void ExportaDeclaracao(const QString &inscricao, const QString &referencia, const QString &pasta, bool mostraMsg)
{
    try {
        // An empty destination ends the export without a message.
        const QString destino = PastaDaExportacao(pasta);
        if (destino.isEmpty())
            return;
        QString caminho;
        {
            EscopoBanco banco;
            caminho = GravaArquivoDeclaracao(banco, inscricao, referencia, destino, {});
        }
        if (mostraMsg)
            MsgBox(MensagemArquivoExportado(caminho), vbOKOnly, TituloAvisoTroca);
    } catch (const std::exception &e) {
        // Errors are handed to TrataErroPendente, so this function does not throw them on.
        TrataErroPendente(e);
    }
}

bool ImportaDeclaracao(const QString &pasta, bool mostraMsg)
{
    // With no path given, the user picks a file. An empty choice returns false.
    const QString arquivo = pasta.isEmpty() ? SelecionaPasta(ModoPasta::Arquivo) : pasta;
    if (arquivo.isEmpty())
        return false;
    const OpcoesImportacaoDeclaracao opcoes = OpcoesImportacaoDeclaracao::unica();
    ImportacaoDeclaracao r;
    try {
        PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Padrao);
        // Stored and totalled in one transaction: a kill or a failure in either leaves the data
        // file as it was, never a month stored without its totals.
        EscopoBanco banco;
        // ImportaArquivoDeclaracao opens its own EscopoBanco and GravaDeclaracoesLidas its own
        // TransacaoBanco inside this one.
        TransacaoBanco transacao(banco);
        r = ImportaArquivoDeclaracao(arquivo, opcoes);
        if (r.leitura.situacao == SituacaoLeituraDeclaracao::Aceito) {
            // Every declaration the file held is totalled, not only its last one. A failed
            // totalling has shown its error: the import is undone.
            for (const auto &[inscricao, referencia] : r.importadas)
                if (!TotalizaDeclaracao(inscricao, referencia))
                    return false;
            // Confirmed only when every month totals. A failed totalling returns false above,
            // before this line.
            transacao.confirma();
        }
    } catch (const std::exception &e) {
        TrataErroPendente(e);
        return false;
    }
    // The refusal message is shown after the database scope has closed.
    if (r.leitura.situacao != SituacaoLeituraDeclaracao::Aceito) {
        const MensagemRecusa m = MensagemLeituraDeclaracao(r.leitura, opcoes);
        MsgBox(m.texto, vbOKOnly, m.titulo);
        return false;
    }
    // Each imported month is announced as a changed declaration through
    // RegistroJanelas::AvisaMudancas.
    QList<MudancaDados> mudancas;
    for (const auto &[inscricao, referencia] : r.importadas)
        mudancas.append({RegistroDados::declaracao(inscricao, referencia), {}, nullptr});
    RegistroJanelas::AvisaMudancas(mudancas);
    if (mostraMsg)
        MsgBox(QStringLiteral("Arquivo importado com sucesso."), vbOKOnly, TituloAvisoTroca);
    return true;
}
