#include "ImportaTodos.h"

#include "TrocaDeclaracao.h"
#include "TrocaFac.h"
#include "ArquivoTexto.h"
#include "Banco.h"
#include "BancoArquivos.h"
#include "ConferenciaArquivo.h"
#include "ConversaoAtividade.h"
#include "Erro.h"
#include "EsquemaBanco.h"
#include "ImpExpDec.h"
#include "ImpExpFAC.h"
#include "Texto.h"
#include "Troca.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

ErroInfo infoDe(const std::exception &e)
{
    if (const auto *erro = dynamic_cast<const Erro *>(&e))
        return erro->info();
    return {NumeroErro::ErroInterno, QString(), QString::fromLocal8Bit(e.what()), QString(), 0};
}

// Errors that belong to the file being stored, not to the data file: that file is refused
// and the run goes on.
bool erroDoArquivo(const ErroInfo &e)
{
    return e.numero == NumeroErroBanco::ChaveDuplicada || e.numero == NumeroErro::ArgumentoInvalido;
}

// Stops the run: the data file must stay as it was.
struct FimDaImportacao {
    QString mensagem;
};

class Importacao {
public:
    Importacao(const QString &pasta, const OpcoesImportacaoTodos &o, const AcompanhamentoImportacao &a)
        : m_pasta(pasta), m_opcoes(o), m_acompanha(a)
    {}
    ResultadoImportacaoTodos executa();

private:
    QFileInfoList candidatos(const QString &padrao) const
    {
        QDir pasta(m_pasta);
        pasta.setNameFilters({padrao});
        QFileInfoList lista;
        for (const QFileInfo &f : pasta.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
            if (!f.isSymLink())
                lista << f;
        return lista;
    }
    // Kept for the end of the run: the box waits for the user, and nothing of the data file is
    // held then.
    void aviso(const QString &texto, const QString &titulo = TituloAtencaoTroca)
    {
        m_avisos.push_back({texto, titulo});
    }
    void recusa(const QFileInfo &arquivo, const QString &motivo, const QString &titulo = TituloAtencaoTroca)
    {
        m_resultado.recusados.push_back({arquivo.fileName(), motivo});
        aviso(motivo, titulo);
    }
    // A file the run leaves out without a box (one of the run's name pattern that does not
    // begin with the marker, a FAC stored already): the outcome still names it, so that
    // nothing vanishes unseen.
    void semCaixa(const QFileInfo &arquivo, const QString &motivo)
    {
        m_resultado.recusados.push_back({arquivo.fileName(), motivo});
    }
    void conta(int multiplo)
    {
        if (++m_resultado.contagem % multiplo == 0 && m_acompanha.contagem)
            m_acompanha.contagem(m_resultado.contagem);
    }
    // The file's bytes; an empty or unreadable one is refused (empty answer).
    QByteArray le(const QFileInfo &arquivo);
    // An error while the file's rows were stored: the file's own (its text returned), or the run ends.
    QString erroAoGravar(const QFileInfo &arquivo, const std::exception &e);
    // A FAC or a declaration the new data file does not take, in the installation's run: left out
    // and named, instead of refused.
    void facDeFora(const QFileInfo &arquivo, const LeituraFac &leitura, const QString &comoFoi);
    void declaracaoDeFora(const QString &inscricao, const QString &referencia, const QString &comoFoi);
    // The lines of an operation the new data file lacks, left out of the declarations taken.
    void linhasDeFora(const std::vector<DeclaracaoLida> &declaracoes);
    void importaFacs(const EscopoBanco &banco);
    void importaDeclaracoes(const EscopoBanco &banco);

    QString m_pasta;
    const OpcoesImportacaoTodos &m_opcoes;
    const AcompanhamentoImportacao &m_acompanha;
    ResultadoImportacaoTodos m_resultado;
    std::vector<std::pair<QString, QString>> m_avisos; // text and title, in the order met
};

QByteArray Importacao::le(const QFileInfo &arquivo)
{
    QFile f(arquivo.filePath());
    QByteArray bytes;
    // Read straight into the answer: the file is taken whole, a buffer would copy it twice.
    if (f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        recusa(arquivo, MensagemErroImportacaoTodos(arquivo.fileName() + QStringLiteral(" - ") + f.errorString()));
        return QByteArray();
    }
    if (bytes.isEmpty())
        recusa(arquivo, MensagemErroImportacaoTodos(arquivo.fileName() + QStringLiteral(" - Arquivo vazio.")));
    return bytes;
}

QString Importacao::erroAoGravar(const QFileInfo &arquivo, const std::exception &e)
{
    const ErroInfo info = infoDe(e);
    const QString texto =
        MensagemErroImportacaoTodos(arquivo.fileName() + QStringLiteral("\r\n") + QString::number(info.numero) +
                                    QStringLiteral(" - ") + info.descricao);
    if (!erroDoArquivo(info))
        throw FimDaImportacao{texto};
    return texto;
}

void Importacao::facDeFora(const QFileInfo &arquivo, const LeituraFac &leitura, const QString &comoFoi)
{
    // F<document>[_<sequence>].txt
    QString documento = arquivo.completeBaseName().mid(1);
    documento.truncate(documento.indexOf(u'_') < 0 ? documento.size() : documento.indexOf(u'_'));
    m_resultado.aviso.facsDeFora.push_back({documento,
                                            SequencialDoNomeFac(arquivo.fileName()),
                                            AparaBrancos(leitura.contribuinte[3]),
                                            {{QStringLiteral("a FAC"), comoFoi, {}}}});
    ++m_resultado.facsDeFora;
}

void Importacao::declaracaoDeFora(const QString &inscricao, const QString &referencia, const QString &comoFoi)
{
    m_resultado.aviso.declaracoesDeFora.push_back(
        {inscricao, referencia, {{QStringLiteral("a declaração"), comoFoi, {}}}});
}

void Importacao::linhasDeFora(const std::vector<DeclaracaoLida> &declaracoes)
{
    for (const DeclaracaoLida &d : declaracoes) {
        if (d.linhasSemOperacao.empty())
            continue;
        DeclaracaoComValorTrocado deFora{d.cabecalho.inscricao, d.cabecalho.referencia, {}};
        for (const LinhaLida &l : d.linhasSemOperacao)
            deFora.trocas.push_back({NomeLinhaCfop(l.codigo),
                                     QStringLiteral("não foi importada, pois esta versão não tem esta operação"),
                                     ValoresLegiveis(l.valores)});
        m_resultado.aviso.declaracoesDeFora.push_back(std::move(deFora));
    }
}

// What became of a record the new data file refused, and why, as one line of the notice.
QString naoImportado(QString motivo)
{
    motivo.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("não foi importada (") + motivo.trimmed() + QLatin1Char(')');
}

QString naoImportado(const std::exception &e)
{
    const ErroInfo info = infoDe(e);
    return naoImportado(QString::number(info.numero) + QStringLiteral(" - ") + info.descricao);
}

// Whether the data holds the file's FAC already, under the sequence of its name.
bool facGravada(const EscopoBanco &banco, const LeituraFac &leitura, const QString &sequencial)
{
    return banco
               .consulta(QStringLiteral("SELECT count(*) FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? "
                                        "AND Nu_sequencial = ?"),
                         {AparaBrancos(leitura.contribuinte[1]), sequencial})
               .inteiro(0) > 0;
}

void Importacao::importaFacs(const EscopoBanco &banco)
{
    for (const QFileInfo &arquivo : candidatos(QStringLiteral("F*.txt"))) {
        const QByteArray bytes = le(arquivo);
        if (bytes.isEmpty()) {
            conta(10);
            continue;
        }
        const LeituraFac leitura = LeArquivoFac(bytes);
        if (leitura.situacao == SituacaoLeituraFac::NaoEhArquivo) {
            semCaixa(arquivo, MensagemLeituraFac(leitura.situacao));
            continue;
        }
        if (leitura.situacao != SituacaoLeituraFac::Aceito) {
            recusa(arquivo, arquivo.fileName() + QStringLiteral("\n") + MensagemLeituraFac(leitura.situacao));
        } else {
            const QString sequencial = SequencialDoNomeFac(arquivo.fileName());
            try {
                // One savepoint per file: a refused taxpayer row takes its partners with it.
                GravaFacLido(banco, leitura, sequencial);
                ++m_resultado.facs;
            } catch (const std::exception &e) {
                if (infoDe(e).numero == NumeroErroBanco::ChaveDuplicada && facGravada(banco, leitura, sequencial)) {
                    if (m_opcoes.deixaDeFora)
                        facDeFora(arquivo, leitura, naoImportado(MensagemFacJaGravada(sequencial)));
                    else
                        semCaixa(arquivo, arquivo.fileName() + QStringLiteral("\n") + MensagemFacJaGravada(sequencial));
                } else if (const QString motivo = erroAoGravar(arquivo, e); m_opcoes.deixaDeFora) {
                    facDeFora(arquivo, leitura, naoImportado(e));
                } else {
                    recusa(arquivo, motivo);
                }
            }
        }
        conta(10);
    }
}

void Importacao::importaDeclaracoes(const EscopoBanco &banco)
{
    OpcoesImportacaoDeclaracao opcoes = OpcoesImportacaoDeclaracao::todosDados();
    opcoes.deixaOperacaoDesconhecida = m_opcoes.deixaDeFora;
    ConsultasDeclaracao consultas = ConsultasDoBanco(banco);
    // The code tables and the taxpayers do not change while the declarations are read: one
    // reading each instead of a query per record.
    auto codigos = [&banco](const QString &sql) {
        QSet<QString> c;
        for (Registros r = banco.consulta(sql); !r.eof(); r.proximo())
            c.insert(r.texto(0));
        return c;
    };
    const QSet<QString> operacoes = codigos(QStringLiteral("SELECT Co_Operacao FROM Operacao"));
    const QSet<QString> antigos = codigos(QStringLiteral("SELECT cfop_antigo FROM Conversao_CFOP"));
    const QSet<QString> inscricoes = codigos(QStringLiteral("SELECT Nu_inscricao_estadual FROM CONTRIB"));
    consultas.operacaoExiste = [&operacoes](const QString &c) { return operacoes.contains(c); };
    consultas.cfopAntigoExiste = [&antigos](const QString &c) { return antigos.contains(c); };
    consultas.contribuinteCadastrado = [&inscricoes](const QString &i) { return inscricoes.contains(i); };
    for (const QFileInfo &arquivo : candidatos(QStringLiteral("D*.txt"))) {
        const QByteArray bytes = le(arquivo);
        if (bytes.isEmpty()) {
            conta(50);
            continue;
        }
        LeituraDeclaracao leitura;
        try {
            leitura = LeArquivoDeclaracao(bytes, opcoes, consultas);
        } catch (const std::exception &e) {
            recusa(arquivo, erroAoGravar(arquivo, e));
            conta(50);
            continue;
        }
        const MensagemRecusa m = MensagemLeituraDeclaracao(leitura, opcoes);
        if (leitura.situacao == SituacaoLeituraDeclaracao::NaoEhArquivo) {
            semCaixa(arquivo, m.texto);
            continue;
        }
        if (leitura.situacao == SituacaoLeituraDeclaracao::Recusado && m_opcoes.deixaDeFora) {
            // The installation cannot ask for the FAC first, as the box would.
            declaracaoDeFora(leitura.inscricao, leitura.referencia,
                             leitura.codigo == CodigoRecusaDeclaracao::ContribuinteNaoCadastrado
                                 ? QStringLiteral("não foi importada, pois nenhuma FAC tem a sua inscrição estadual")
                                 : naoImportado(MotivoRecusaDeclaracao(leitura, opcoes)));
            ++m_resultado.declaracoesDeFora;
        } else if (leitura.situacao != SituacaoLeituraDeclaracao::Aceito) {
            recusa(arquivo, m.texto, m.titulo);
        } else {
            try {
                GravaDeclaracoesLidas(banco, leitura.declaracoes, opcoes);
                ++m_resultado.declaracoes;
                linhasDeFora(leitura.declaracoes);
            } catch (const std::exception &e) {
                const QString motivo = erroAoGravar(arquivo, e);
                if (!m_opcoes.deixaDeFora) {
                    recusa(arquivo, motivo);
                } else {
                    for (const DeclaracaoLida &d : leitura.declaracoes)
                        declaracaoDeFora(d.cabecalho.inscricao, d.cabecalho.referencia, naoImportado(e));
                    ++m_resultado.declaracoesDeFora;
                }
            }
        }
        conta(50);
    }
}

ResultadoImportacaoTodos Importacao::executa()
{
    try {
        if (!QFileInfo(m_pasta).isDir())
            throw Erro(NumeroErro::CaminhoNaoEncontrado, QStringLiteral("Caminho não encontrado: ") + m_pasta);
        const QString dados = CaminhoBanco();
        // Before a window is closed or a row read: one who may only read the file never replaces it.
        VerificaSubstituicao(dados);
        // A record in edit is closed, and saved if the user says so, before the rows are read:
        // from then until the copy has the data file's name no other writer may touch them.
        if (m_acompanha.antesDeSubstituir && !m_acompanha.antesDeSubstituir()) {
            m_resultado.fim = FimImportacaoTodos::Cancelada;
            return m_resultado;
        }
        TravaGravacao trava(dados);
        ArquivoDeTrabalho copia(CaminhoAoLadoDoBanco(NomePrograma::TempImportacao));
        // A copy left by a run that was cut short is of no use to anyone; its journal would be
        // rolled into the new copy.
        copia.liberaNome();
        // The committed rows only: the engine undoes a write cut short in the data file first.
        CopiaArquivoDeDados(dados, copia);
        {
            // The register's rule lookups read the data file: one connection for the whole run.
            const EscopoBanco consultas(dados);
            EscopoBanco banco(copia.caminho());
            // The whole run is one transaction on a file no one else uses: its pages stay in
            // memory until the commit instead of being written out, journal synced, each time
            // the cache fills, and each file's savepoint keeps what it would undo in memory.
            banco.executa(QStringLiteral("PRAGMA cache_size = -262144"));
            banco.executa(QStringLiteral("PRAGMA temp_store = MEMORY"));
            TransacaoBanco transacao(banco);
            if (m_opcoes.apagaAntes)
                ApagaTodosDados(banco);
            // The taxpayers first, so that their declarations find them.
            importaFacs(banco);
            importaDeclaracoes(banco);
            for (const auto converte : {ConverteAtividadePrincipalEm, ConverteAtividadeSecundariaEm})
                if (const std::optional<CaixaRotina> caixa = converte(copia.caminho()))
                    aviso(caixa->texto, caixa->titulo);
            if (m_opcoes.complemento)
                m_opcoes.complemento(banco, m_resultado);
            transacao.confirma();
        }
        copia.confere();
        SubstituiArquivo(copia.caminho(), dados, PermissoesNoLugar::DoDestino, &trava);
        copia.entregue();
    } catch (const FimDaImportacao &fim) {
        m_resultado.fim = FimImportacaoTodos::Falhou;
        m_resultado.erro = fim.mensagem;
        aviso(fim.mensagem);
    } catch (const std::exception &e) {
        const ErroInfo info = infoDe(e);
        m_resultado.fim = FimImportacaoTodos::Falhou;
        m_resultado.erro =
            MensagemErroImportacaoTodos(QString::number(info.numero) + QStringLiteral(" - ") + info.descricao);
        aviso(m_resultado.erro);
    }
    // The data file, its lock and the copy are let go by now.
    if (m_acompanha.aviso)
        for (const auto &[texto, titulo] : m_avisos)
            m_acompanha.aviso(texto, titulo);
    return m_resultado;
}

} // namespace

QString MensagemErroImportacaoTodos(const QString &detalhe)
{
    return QStringLiteral("Ocorreu um erro durante a importação dos dados cadastrados !!!\r\n") + detalhe;
}

QString MensagemFacJaGravada(const QString &sequencial)
{
    return QStringLiteral("Já consta FAC com este CPF/CNPJ e o sequencial ") + sequencial +
           QStringLiteral(". Arquivo não importado.");
}

void ApagaTodosDados(const EscopoBanco &banco)
{
    for (const char *tabela : TabelasDosDados())
        banco.executa(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
}

ResultadoImportacaoTodos ImportaTodosDados(const QString &pasta, const OpcoesImportacaoTodos &opcoes,
                                           const AcompanhamentoImportacao &acompanhamento)
{
    return Importacao(pasta, opcoes, acompanhamento).executa();
}
