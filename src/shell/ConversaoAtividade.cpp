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

// On the data file, a taxpayer open in an editing window is left as it is (converted the next
// time); a working copy has no window on it.
bool deixaDeFora(bool noBanco, const QString &inscricao)
{
    return noBanco && !inscricao.isEmpty() && RegistroJanelas::EmEdicao(RegistroDados::contribuinte(inscricao));
}

void avisa(bool noBanco, bool mudou)
{
    if (noBanco && mudou)
        RegistroJanelas::AvisaMudanca({RegistroDados::arquivo(), {}, nullptr});
}
}

void ConverteAtividadePrincipal() { ConverteAtividadePrincipalEm(CaminhoBanco()); }

void ConverteAtividadePrincipalEm(const QString &arquivo)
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
        if (conversoes.empty()) {
            DefinePonteiro(Ponteiro::Seta);
            MsgBox(QStringLiteral("Não Existem registros na tabela Conversao_Atividade"), vbOKOnly | vbInformation,
                   QStringLiteral("Mensagem"));
            return;
        }
        // Each taxpayer's code goes through the rows in the table's order, as one statement per
        // row would take it: that is what makes chains apply.
        TransacaoBanco transacao(banco);
        for (Registros r = banco.consulta(QStringLiteral("SELECT Nu_cpf_cgc_contrib, Nu_sequencial, "
                                                         "Nu_inscricao_estadual, Co_ativ_economica FROM CONTRIB"));
             !r.eof(); r.proximo()) {
            QString codigo = r.texto(3);
            for (const auto &[de, para] : conversoes)
                if (codigo == de)
                    codigo = para;
            if (codigo == r.texto(3) || deixaDeFora(noBanco, r.texto(2)))
                continue;
            banco.executa(QStringLiteral("UPDATE CONTRIB SET Co_ativ_economica = ? "
                                         "WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = ?"),
                          {codigo, r.texto(0), r.texto(1)});
            mudou = true;
        }
        transacao.confirma();
    } catch (const std::exception &e) {
        MostraErroRotina(e, QStringLiteral("Erro ConverteAtividadePrincipal"));
        return;
    }
    avisa(noBanco, mudou);
}

void ConverteAtividadeSecundaria() { ConverteAtividadeSecundariaEm(CaminhoBanco()); }

void ConverteAtividadeSecundariaEm(const QString &arquivo)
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
        TransacaoBanco transacao(banco);
        for (Registros r = banco.consulta(QStringLiteral("SELECT Nu_cpf_cgc_contrib, Nu_sequencial, co_atv_secundaria, "
                                                         "Nu_inscricao_estadual FROM CONTRIB "
                                                         "WHERE co_atv_secundaria <> ''"));
             !r.eof(); r.proximo()) {
            const QString lista = r.texto(2);
            // A trailing fragment of less than half a code is dropped, a longer one kept as a code.
            const auto codigos = qsizetype(std::lround(double(lista.size()) / TamanhoCodigoAtividade));
            QString nova;
            for (qsizetype i = 0; i < codigos; ++i) {
                const QString codigo = lista.mid(i * TamanhoCodigoAtividade, TamanhoCodigoAtividade);
                nova += novoCodigo.value(codigo, codigo);
            }
            if (nova == lista || deixaDeFora(noBanco, r.texto(3)))
                continue;
            banco.executa(QStringLiteral("UPDATE CONTRIB SET co_atv_secundaria = ? "
                                         "WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = ?"),
                          {nova, r.texto(0), r.texto(1)});
            mudou = true;
        }
        transacao.confirma();
    } catch (const std::exception &e) {
        MostraErroRotina(e, QStringLiteral("Erro ConverteAtividadeSecundaria"));
        return;
    }
    avisa(noBanco, mudou);
}
