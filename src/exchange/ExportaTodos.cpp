#include "ExportaTodos.h"

#include "TrocaDeclaracao.h"
#include "TrocaFac.h"
#include "ArquivoTexto.h"
#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoRotinas.h"
#include "Erro.h"
#include "Globais.h"
#include "Identificadores.h"
#include "Texto.h"
#include "Windows1252.h"
#include "ImpExpDec.h"
#include "ImpExpFAC.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

namespace {

// The columns of the taxpayer table whose FAC files carry items 097 to 108.
constexpr int ColunasContribuinteCompleto = 81;

QString descricaoDe(const std::exception &e)
{
    if (const auto *erro = dynamic_cast<const Erro *>(&e))
        return erro->descricao();
    return QString::fromLocal8Bit(e.what());
}

// The failures every later file meets too: a folder this user may not write, a disk full, gone
// or not ready. Told once with the files they touched; any other is of one file or record.
int causaRepetida(const std::exception &e)
{
    const auto *erro = dynamic_cast<const Erro *>(&e);
    if (!erro)
        return 0;
    switch (erro->numero()) {
    case NumeroErro::DiscoCheio:
    case NumeroErro::PermissaoNegada:
    case NumeroErro::DispositivoNaoPronto:
    case NumeroErro::CaminhoNaoEncontrado: return erro->numero();
    default: return 0;
    }
}

class Exportacao {
public:
    explicit Exportacao(const AcompanhamentoExportacao &a) : m_acompanha(a) {}
    ResultadoExportacaoTodos executa();

private:
    struct Falha {
        int causa;         // causaRepetida's, 0 for one of a single file or record
        QString descricao; // the first file's
        QSet<QString> arquivos;
    };

    // The file the failure is of, by name, when there is one: a move and a write of one name
    // are one file touched.
    void falha(const std::exception &e, const QString &arquivo = QString())
    {
        const int causa = causaRepetida(e);
        auto mesma =
            std::find_if(m_falhas.begin(), m_falhas.end(), [&](const Falha &f) { return causa && f.causa == causa; });
        if (mesma == m_falhas.end())
            mesma = m_falhas.insert(m_falhas.end(), Falha{causa, descricaoDe(e), {}});
        if (!arquivo.isEmpty())
            mesma->arquivos.insert(arquivo);
    }
    void relataFalhas();
    // A record whose key makes no file name of its own: the migration leaves it out and names it
    // (what the old file holds never stops it), the exit's export reports it as a failure.
    struct SemNome {};
    template <class Nomeia> QString nomeDoArquivo(const Nomeia &nomeia) const
    {
        try {
            return nomeia();
        } catch (const Erro &) {
            if (m_acompanha.instalacao)
                throw SemNome{};
            throw;
        }
    }
    void conta(int multiplo)
    {
        if (++m_resultado.contagem % multiplo == 0 && m_acompanha.contagem)
            m_acompanha.contagem(m_resultado.contagem);
    }
    // A line or guide the file does not carry never reaches the new data file: the installation
    // tells it among what it left out, not as a value to correct in the entry window, which
    // cannot show it.
    void avisaTrocas(const CabecalhoDeclaracao &c, std::vector<ValorTrocado> trocas)
    {
        std::vector<ValorTrocado> deFora;
        if (m_acompanha.instalacao) {
            const auto fora =
                std::stable_partition(trocas.begin(), trocas.end(), [](const ValorTrocado &t) { return !t.deFora; });
            deFora.assign(std::make_move_iterator(fora), std::make_move_iterator(trocas.end()));
            trocas.erase(fora, trocas.end());
        }
        if (!trocas.empty())
            m_resultado.aviso.declaracoes.push_back({c.inscricao, c.referencia, std::move(trocas)});
        if (!deFora.empty())
            m_resultado.aviso.declaracoesDeFora.push_back({c.inscricao, c.referencia, std::move(deFora)});
    }
    void preparaPastas();
    void exportaFacs(const EscopoBanco &banco);
    void exportaDeclaracoes(const EscopoBanco &banco);

    const AcompanhamentoExportacao &m_acompanha;
    ResultadoExportacaoTodos m_resultado;
    std::vector<Falha> m_falhas;
    QString m_export;
};

void Exportacao::relataFalhas()
{
    for (const Falha &f : m_falhas) {
        QString descricao = f.descricao;
        if (f.causa && f.arquivos.size() > 1)
            descricao += QStringLiteral("\n\nO mesmo erro ocorreu em %1 arquivos ao todo.").arg(f.arquivos.size());
        m_resultado.falhas << MensagemFalhaExportacao(descricao, m_acompanha.instalacao);
    }
    if (m_acompanha.falha)
        for (const QString &mensagem : m_resultado.falhas)
            m_acompanha.falha(mensagem);
}

void Exportacao::preparaPastas()
{
    m_export = CaminhoNoPrograma(NomePrograma::Export);
    const QString anterior = CaminhoNoPrograma(NomePrograma::ExportAnt);
    // Both hold every taxpayer's rows: no more open than the data file, also when an earlier
    // version left them open.
    const bool havia = QFileInfo(m_export).isDir();
    try {
        CriaPastaProtegida(m_export);
        if (QFileInfo(anterior).isDir())
            CriaPastaProtegida(anterior);
    } catch (const std::exception &e) {
        falha(e);
    }
    if (!havia)
        return;
    // Each file is tried once: one that cannot be moved is reported and left, never retried.
    // A killed run's temporary files stay: the first write into the folder removes them.
    const QFileInfoList arquivos = QDir(m_export).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &arquivo : arquivos) {
        if (arquivo.isSymLink() || NomeTemporario(arquivo.fileName()))
            continue;
        try {
            if (!QFileInfo(anterior).isDir())
                CriaPastaProtegida(anterior);
            MoveArquivo(arquivo.filePath(), JuntaCaminho(anterior, arquivo.fileName()));
        } catch (const std::exception &e) {
            falha(e, arquivo.fileName());
        }
    }
}

void Exportacao::exportaFacs(const EscopoBanco &banco)
{
    const Registros chaves = banco.consulta(QStringLiteral("SELECT Nu_cpf_cgc_contrib, Nu_sequencial FROM CONTRIB"));
    // A text already stored that the file cannot carry never leaves its taxpayer out: it goes
    // with "?", and the user is told which field.
    const OpcoesEscritaFac opcoes{banco.consulta(QStringLiteral("SELECT * FROM CONTRIB LIMIT 0")).colunas() ==
                                      ColunasContribuinteCompleto,
                                  ForaDoArquivoFac::Troca};
    std::set<QString> nomes;
    for (Registros r = chaves; !r.eof(); r.proximo()) {
        QString nome, contribuinte;
        try {
            const DadosFac fac = LeFacDoBanco(banco, r.texto(0), r.texto(1));
            contribuinte = Windows1252::compoe(fac.contribuinte.at(QStringLiteral("no_contribuinte")).toString());
            nome = nomeDoArquivo([&] {
                const QString n = NomeArquivoFac(r.texto(0), r.texto(1));
                // Two rows whose documents differ only by blanks would give one file name.
                if (!nomes.insert(n.toLower()).second)
                    throw Erro(NumeroErro::NomeArquivoInvalido,
                               QStringLiteral("O arquivo ") + n + QStringLiteral(" já foi gravado nesta exportação."));
                return n;
            });
            std::vector<ValorTrocado> trocados;
            GravaArquivoFac(fac, m_export, opcoes, &trocados);
            ++m_resultado.facs;
            if (!trocados.empty())
                m_resultado.aviso.facs.push_back({r.texto(0), r.texto(1), contribuinte, trocados});
        } catch (const SemNome &) {
            m_resultado.aviso.facsDeFora.push_back(
                {r.texto(0),
                 r.texto(1),
                 contribuinte,
                 {{QStringLiteral("a FAC"),
                   QStringLiteral("não foi exportada, pois o seu CPF/CNPJ e sequencial não formam um nome de "
                                  "arquivo, ou formam o de outra FAC"),
                   {}}}});
        } catch (const std::exception &e) {
            falha(e, nome);
        }
        conta(10);
    }
}

void Exportacao::exportaDeclaracoes(const EscopoBanco &banco)
{
    // What an older data file holds never leaves a declaration out: a value the file cannot
    // hold goes as its reader takes it back, and the user is told which month and which field.
    const OpcoesEscritaDeclaracao opcoes{true, ForaDoArquivo::Troca};
    const bool comGuias = TabelaExiste(QStringLiteral("Garantido"));
    // The operation types are read once; if that fails, each taxpayer's read tries and reports.
    std::optional<TiposOperacao> tipos;
    try {
        tipos = LeTiposOperacao(banco);
    } catch (const std::exception &) {
    }
    // A taxpayer at a time: three statements read all of its declarations.
    for (Registros r = banco.consulta(
             QStringLiteral("SELECT Co_Inscricao, count(*) FROM Declar GROUP BY Co_Inscricao ORDER BY Co_Inscricao"));
         !r.eof(); r.proximo()) {
        std::vector<DeclaracaoTroca> declaracoes;
        try {
            declaracoes = LeDeclaracoesDoBanco(banco, r.texto(0), QString(), comGuias, tipos ? &*tipos : nullptr);
        } catch (const std::exception &e) {
            falha(e);
            for (qint64 i = r.inteiro(1); i > 0; --i)
                conta(100);
            continue;
        }
        for (const DeclaracaoTroca &d : declaracoes) {
            QString nome;
            try {
                nome = nomeDoArquivo(
                    [&d] { return NomeArquivoDeclaracao(d.cabecalho.inscricao, d.cabecalho.referencia); });
                std::vector<ValorTrocado> trocas;
                GravaArquivoDeclaracao(d, m_export, opcoes, &trocas);
                ++m_resultado.declaracoes;
                avisaTrocas(d.cabecalho, std::move(trocas));
            } catch (const SemNome &) {
                m_resultado.aviso.declaracoesDeFora.push_back(
                    {d.cabecalho.inscricao,
                     d.cabecalho.referencia,
                     {{QStringLiteral("a declaração"),
                       QStringLiteral("não foi exportada, pois a sua inscrição estadual (14 algarismos) e referência "
                                      "(ano e mês) não formam um nome de arquivo"),
                       {}}}});
            } catch (const std::exception &e) {
                falha(e, nome);
            }
            conta(100);
        }
    }
}

ResultadoExportacaoTodos Exportacao::executa()
{
    preparaPastas();
    if (!QFileInfo(m_export).isDir()) {
        relataFalhas();
        return m_resultado;
    }
    try {
        // The files are synced together at the end instead of one by one.
        LoteArquivos lote;
        try {
            lote.listaPasta(m_export);
        } catch (const std::exception &) {
            // Without the list every destination is looked at, as a single file's is.
        }
        EscopoBanco banco;
        try {
            exportaFacs(banco);
        } catch (const std::exception &e) {
            falha(e);
        }
        exportaDeclaracoes(banco);
        lote.conclui();
    } catch (const std::exception &e) {
        falha(e);
    }
    // Told once the files are in place and the data file let go.
    relataFalhas();
    return m_resultado;
}

} // namespace

QString MensagemFalhaExportacao(const QString &descricao, bool instalacao)
{
    return QStringLiteral("Ocorreu o seguinte erro durante\na recuperação dos dados.\n\n") + descricao +
           (instalacao ? QStringLiteral("\n\nA exportação continua, mas a instalação será interrompida ao fim dela, "
                                        "com os dados da versão anterior como estão.")
                       : QStringLiteral("\n\nTodavia, a instalação continua."));
}

ResultadoExportacaoTodos ExportaTodosDados(const AcompanhamentoExportacao &acompanhamento)
{
    return Exportacao(acompanhamento).executa();
}
