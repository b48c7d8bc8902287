#include "ConversaoAtividade.h"

#include "Banco.h"
#include "BancoArquivos.h"
#include "CaixaErroRotina.h"
#include "MsgBox.h"
#include "Ponteiro.h"
#include "RegistroJanelas.h"

#include <QHash>
#include <cmath>
#include <utility>
#include <vector>

namespace {
// Width of one activity code; the secondary list is such codes one after the other.
constexpr int TamanhoCodigoAtividade = 7;

// On the data file, the taxpayers open in an editing window (a FAC in the editor, a month of
// theirs in the entry window) are left out of the statements, converted the next time; a
// working copy has no window on it. The clause to add to a condition over CONTRIB; their keys
// are added to the values.
QString foraDosAbertos(bool noBanco, QVariantList &valores)
{
    QStringList chaves;
    if (noBanco)
        for (const RegistroDados &r : RegistroJanelas::RegistrosEmEdicao())
            if (r.alcance != RegistroDados::Alcance::Arquivo && !valores.contains(r.chave)) {
                chaves << QStringLiteral("?");
                valores << r.chave;
            }
    if (chaves.isEmpty())
        return QString();
    return QStringLiteral(" AND Nu_inscricao_estadual NOT IN (") + chaves.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

void avisa(bool noBanco, bool mudou)
{
    if (noBanco && mudou)
        RegistroJanelas::AvisaMudanca({RegistroDados::arquivo(), {}, nullptr, ParteDados::Atividades});
}
}

void ConverteAtividadePrincipal()
{
    if (const std::optional<CaixaRotina> caixa = ConverteAtividadePrincipalEm(CaminhoBanco()))
        MostraCaixaRotina(*caixa);
}

std::optional<CaixaRotina> ConverteAtividadePrincipalEm(const QString &arquivo)
{
    const bool noBanco = arquivo == CaminhoBanco();
    bool mudou = false;
    try {
        const PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Seta);
        EscopoBanco banco(arquivo);
        std::vector<std::pair<QString, QString>> conversoes;
        for (Registros r = banco.consulta(QStringLiteral("SELECT De, para FROM Conversao_Atividade ORDER BY rowid"));
             !r.eof(); r.proximo())
            conversoes.emplace_back(r.texto(0), r.texto(1));
        if (conversoes.empty())
            return CaixaRotina{QStringLiteral("Não Existem registros na tabela Conversao_Atividade"),
                               vbOKOnly | vbInformation, QStringLiteral("Mensagem")};
        QVariantList fora;
        const QString clausula = foraDosAbertos(noBanco, fora);
        // An update that finds nothing would still take the file's write lock and wait for every
        // program reading it. A code that a row makes comes from a code the table converts: with
        // none of those, no row changes anything.
        if (!banco.ha(QStringLiteral("CONTRIB"),
                      QStringLiteral("Co_ativ_economica IN (SELECT De FROM Conversao_Atividade WHERE De <> para)") +
                          clausula,
                      fora))
            return std::nullopt;
        // One statement per row, in the table's order: a code changed by one row is changed again
        // by a later row that starts from the new code.
        TransacaoBanco transacao(banco);
        for (const auto &[de, para] : conversoes) {
            if (de == para)
                continue;
            QVariantList valores{para, de};
            valores.append(fora);
            if (banco.executa(QStringLiteral("UPDATE CONTRIB SET Co_ativ_economica = ? WHERE Co_ativ_economica = ?") +
                                  clausula,
                              valores) > 0)
                mudou = true;
        }
        transacao.confirma();
    } catch (const std::exception &e) {
        return CaixaErroRotina(e, QStringLiteral("Erro ConverteAtividadePrincipal"));
    }
    avisa(noBanco, mudou);
    return std::nullopt;
}

void ConverteAtividadeSecundaria()
{
    if (const std::optional<CaixaRotina> caixa = ConverteAtividadeSecundariaEm(CaminhoBanco()))
        MostraCaixaRotina(*caixa);
}

std::optional<CaixaRotina> ConverteAtividadeSecundariaEm(const QString &arquivo)
{
    const bool noBanco = arquivo == CaminhoBanco();
    bool mudou = false;
    try {
        const PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Seta);
        EscopoBanco banco(arquivo);
        // The first row of a code is the one that converts it.
        QHash<QString, QString> novoCodigo;
        for (Registros r = banco.consulta(QStringLiteral("SELECT De, para FROM Conversao_Atividade ORDER BY rowid"));
             !r.eof(); r.proximo())
            if (!novoCodigo.contains(r.texto(0)))
                novoCodigo.insert(r.texto(0), r.texto(1));
        QVariantList fora;
        const QString clausula = foraDosAbertos(noBanco, fora);
        struct Mudanca {
            QString cpfCgc, sequencial, lista, nova;
        };
        std::vector<Mudanca> mudancas;
        for (Registros r = banco.consulta(QStringLiteral("SELECT Nu_cpf_cgc_contrib, Nu_sequencial, co_atv_secundaria "
                                                         "FROM CONTRIB WHERE co_atv_secundaria <> ''") +
                                              clausula,
                                          fora);
             !r.eof(); r.proximo()) {
            const QString lista = r.texto(2);
            // A trailing fragment of less than half a code is dropped, a longer one kept as a code.
            const auto codigos = qsizetype(std::lround(double(lista.size()) / TamanhoCodigoAtividade));
            QString nova;
            for (qsizetype i = 0; i < codigos; ++i) {
                const QString codigo = lista.mid(i * TamanhoCodigoAtividade, TamanhoCodigoAtividade);
                nova += novoCodigo.value(codigo, codigo);
            }
            if (nova != lista)
                mudancas.push_back({r.texto(0), r.texto(1), lista, nova});
        }
        // With no list to change, no transaction begins, and no other program's write is waited
        // for. A list another program changed since it was read is left as that program wrote it.
        if (mudancas.empty())
            return std::nullopt;
        TransacaoBanco transacao(banco);
        for (const Mudanca &m : mudancas)
            if (banco.executa(QStringLiteral("UPDATE CONTRIB SET co_atv_secundaria = ? WHERE Nu_cpf_cgc_contrib = ? "
                                             "AND Nu_sequencial = ? AND co_atv_secundaria = ?"),
                              {m.nova, m.cpfCgc, m.sequencial, m.lista}) > 0)
                mudou = true;
        transacao.confirma();
    } catch (const std::exception &e) {
        return CaixaErroRotina(e, QStringLiteral("Erro ConverteAtividadeSecundaria"));
    }
    avisa(noBanco, mudou);
    return std::nullopt;
}
