#include "ConversaoAtividade.h"

#include "Banco.h"
#include "BancoArquivos.h"
#include "CaixaErroRotina.h"
#include "MsgBox.h"
#include "Ponteiro.h"

#include <QHash>
#include <cmath>

namespace {
// Width of one activity code; the secondary list is such codes one after the other.
constexpr int TamanhoCodigoAtividade = 7;
}

void ConverteAtividadePrincipal() { ConverteAtividadePrincipalEm(CaminhoBanco()); }

void ConverteAtividadePrincipalEm(const QString &arquivo)
{
    try {
        const PonteiroDuranteOperacao ponteiro(Ponteiro::Ampulheta, Ponteiro::Seta);
        EscopoBanco banco(arquivo);
        const Registros conversoes =
            banco.consulta(QStringLiteral("SELECT De, para FROM Conversao_Atividade ORDER BY rowid"));
        if (conversoes.eof()) {
            DefinePonteiro(Ponteiro::Seta);
            MsgBox(QStringLiteral("Não Existem registros na tabela Conversao_Atividade"), vbOKOnly | vbInformation,
                   QStringLiteral("Mensagem"));
            return;
        }
        // One statement per row, in the table's order: that is what makes chains apply.
        TransacaoBanco transacao(banco);
        for (Registros r = conversoes; !r.eof(); r.proximo())
            banco.executa(QStringLiteral("UPDATE CONTRIB SET Co_ativ_economica = ? WHERE Co_ativ_economica = ?"),
                          {r.texto(1), r.texto(0)});
        transacao.confirma();
    } catch (const std::exception &e) {
        MostraErroRotina(e, QStringLiteral("Erro ConverteAtividadePrincipal"));
    }
}

void ConverteAtividadeSecundaria() { ConverteAtividadeSecundariaEm(CaminhoBanco()); }

void ConverteAtividadeSecundariaEm(const QString &arquivo)
{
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
        for (Registros r = banco.consulta(QStringLiteral("SELECT Nu_cpf_cgc_contrib, Nu_sequencial, co_atv_secundaria "
                                                         "FROM CONTRIB WHERE co_atv_secundaria <> ''"));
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
                banco.executa(QStringLiteral("UPDATE CONTRIB SET co_atv_secundaria = ? "
                                             "WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = ?"),
                              {nova, r.texto(0), r.texto(1)});
        }
        transacao.confirma();
    } catch (const std::exception &e) {
        MostraErroRotina(e, QStringLiteral("Erro ConverteAtividadeSecundaria"));
    }
}
