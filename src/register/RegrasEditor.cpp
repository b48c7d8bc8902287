/*
 * Turns the qualification tab's selections into RegrasCadastro pair checks, and shapes the texts
 * the editor shows and stores. Each VerificacaoPar names the field left and the field it is
 * checked against. It also gives the forbidden-pair table with its two columns in that order, the
 * two names for the message, and a flag column listed in ColunasCompatibilidade.
 * VerificacoesAoSair picks the checks of one field, and VerificaPar runs one of them through
 * CombinacaoPermitida. The rest converts the CRC and the participation percentage between their
 * forms and builds partner lines and activity lists.
 */
#include "RegrasEditor.h"

#include "Banco.h"
#include "Identificadores.h"
#include "RegrasCadastro.h"
#include "Texto.h"

#include <algorithm>

namespace {

using C = CampoQualificacao;

const QString NomeNatureza = QStringLiteral("Natureza Juridica");
const QString NomeAtividade = QStringLiteral("Atividade Econômica");
const QString NomeTipoEstab = QStringLiteral("Tipo de Estabelecimento");
const QString NomeRegimePag = QStringLiteral("Regime de Pagamento");
const QString NomeRegimeEnq = QStringLiteral("Regime de Enquadramento");

const QString ColNatureza = QStringLiteral("Co_natureza_juridica");
const QString ColAtividade = QStringLiteral("Co_atividade_economica");
const QString ColTipoEstab = QStringLiteral("Co_restricao_tipo_estab");
const QString ColRegimePag = QStringLiteral("co_restricao_regime_pgto");
const QString ColRegimeEnq = QStringLiteral("co_restricao_enquadram");
const QString ColNaturezaAE = QStringLiteral("Co_restricao_nat_juridica");

// The masks' prompts: a CRC box still showing one of these holds nothing typed.
const QString PromptNumeroCrc = QStringLiteral("______");
const QString PromptUmCaractere = QStringLiteral("_");

// An index of -1 means no selection, as CombinacaoPermitida reads it.
int indiceDe(C campo, const SelecaoQualificacao &s, bool alterado)
{
    switch (campo) {
    case C::NaturezaJuridica: return s.naturezaJuridica;
    case C::TipoEstabelecimento: return s.tipoEstabelecimento;
    case C::RegimePagamento: return s.regimePagamento;
    case C::RegimeEnquadramento: return s.regimeEnquadramento;
    // The activity has no list: it counts as chosen when typed, and always when it is the
    // field being left.
    case C::Atividade: return alterado || !s.atividade.isEmpty() ? 1 : -1;
    }
    return -1;
}

QString codigoDe(C campo, const SelecaoQualificacao &s)
{
    switch (campo) {
    case C::NaturezaJuridica: return s.codNaturezaJuridica;
    case C::TipoEstabelecimento: return s.codTipoEstabelecimento;
    case C::RegimePagamento: return s.codRegimePagamento;
    case C::RegimeEnquadramento: return s.codRegimeEnquadramento;
    case C::Atividade: return s.atividade;
    }
    return QString();
}

}

// Each of the six pairs appears twice, once with each field as the changed one, so leaving either
// combo checks it. coluna1 is always the changed field's column, and Compativel accepts either
// order.
const std::array<VerificacaoPar, 12> &VerificacoesPar()
{
    static const std::array<VerificacaoPar, 12> v{{
        {C::RegimePagamento, C::NaturezaJuridica, QStringLiteral("RRePagNJ"), ColRegimePag, ColNatureza, NomeNatureza,
         NomeRegimePag, QStringLiteral("Flg_natjur_regpag")},
        {C::RegimePagamento, C::Atividade, QStringLiteral("RRePagAE"), ColRegimePag, ColAtividade, NomeAtividade,
         NomeRegimePag, QStringLiteral("Flg_atveco_regpag")},
        {C::TipoEstabelecimento, C::NaturezaJuridica, QStringLiteral("RTpEstNJ"), ColTipoEstab, ColNatureza,
         NomeNatureza, NomeTipoEstab, QStringLiteral("Flg_natjur_tipest")},
        {C::RegimeEnquadramento, C::NaturezaJuridica, QStringLiteral("REnqNJ"), ColRegimeEnq, ColNatureza, NomeNatureza,
         NomeRegimeEnq, QStringLiteral("Flg_natjur_regenq")},
        {C::RegimeEnquadramento, C::Atividade, QStringLiteral("REnqAE"), ColRegimeEnq, ColAtividade, NomeAtividade,
         NomeRegimeEnq, QStringLiteral("Flg_atveco_regenq")},
        {C::NaturezaJuridica, C::TipoEstabelecimento, QStringLiteral("RTpEstNJ"), ColNatureza, ColTipoEstab,
         NomeNatureza, NomeTipoEstab, QStringLiteral("Flg_natjur_tipest")},
        {C::NaturezaJuridica, C::RegimePagamento, QStringLiteral("RRePagNJ"), ColNatureza, ColRegimePag, NomeNatureza,
         NomeRegimePag, QStringLiteral("Flg_natjur_regpag")},
        {C::NaturezaJuridica, C::RegimeEnquadramento, QStringLiteral("REnqNJ"), ColNatureza, ColRegimeEnq, NomeNatureza,
         NomeRegimeEnq, QStringLiteral("Flg_natjur_regenq")},
        {C::NaturezaJuridica, C::Atividade, QStringLiteral("RNatJuAE"), ColNaturezaAE, ColAtividade, NomeNatureza,
         NomeAtividade, QStringLiteral("Flg_atveco_natjur")},
        {C::Atividade, C::NaturezaJuridica, QStringLiteral("RNatJuAE"), ColAtividade, ColNaturezaAE, NomeNatureza,
         NomeAtividade, QStringLiteral("Flg_atveco_natjur")},
        {C::Atividade, C::RegimeEnquadramento, QStringLiteral("REnqAE"), ColAtividade, ColRegimeEnq, NomeAtividade,
         NomeRegimeEnq, QStringLiteral("Flg_atveco_regenq")},
        {C::Atividade, C::RegimePagamento, QStringLiteral("RRePagAE"), ColAtividade, ColRegimePag, NomeAtividade,
         NomeRegimePag, QStringLiteral("Flg_atveco_regpag")},
    }};
    return v;
}

// The table's order is kept, so the checks of one field run in the order listed.
std::vector<VerificacaoPar> VerificacoesAoSair(CampoQualificacao campo)
{
    std::vector<VerificacaoPar> v;
    for (const VerificacaoPar &p : VerificacoesPar())
        if (p.alterado == campo)
            v.push_back(p);
    return v;
}

QString MensagemIncompatibilidade(const QString &nome1, const QString &nome2)
{
    // Natureza Juridica and Regime de Pagamento give "Natureza Juridica e", "Regime de Pagamento"
    // and "incompatíveis." on three lines.
    return nome1 + QStringLiteral(" e\n") + nome2 + QStringLiteral("\nincompatíveis.");
}

QString MensagemTipoPessoa(const QString &cpfCgc)
{
    // The untrimmed length is compared with TamanhoCPF; any other length is named CNPJ.
    return MensagemIncompatibilidade(
        NomeNatureza, QStringLiteral("Tipo de Pessoa ") +
                          (cpfCgc.size() == TamanhoCPF ? QStringLiteral("(CPF)") : QStringLiteral("(CNPJ)")));
}

RespostaRegra VerificaPar(const VerificacaoPar &v, const SelecaoQualificacao &s)
{
    // The changed field is read with alterado true, so a left activity box counts as chosen even
    // when empty; the other field's activity counts only when typed.
    return CombinacaoPermitida(indiceDe(v.alterado, s, true), indiceDe(v.outro, s, false), codigoDe(v.alterado, s),
                               codigoDe(v.outro, s), v.tabela, v.coluna1, v.coluna2,
                               MensagemIncompatibilidade(v.nome1, v.nome2));
}

const std::array<QString, 7> &ColunasCompatibilidade()
{
    static const std::array<QString, 7> c{QStringLiteral("Flg_atveco_regenq"), QStringLiteral("Flg_natjur_regenq"),
                                          QStringLiteral("Flg_atveco_natjur"), QStringLiteral("Flg_natjur_regpag"),
                                          QStringLiteral("Flg_natjur_tipest"), QStringLiteral("Flg_natjur_tippes"),
                                          QStringLiteral("Flg_atveco_regpag")};
    return c;
}

// Gives the flag's position in ColunasCompatibilidade; a column not listed gives 7, one past the
// end.
std::size_t IndiceCompatibilidade(const QString &coluna)
{
    const auto &c = ColunasCompatibilidade();
    return std::size_t(std::find(c.begin(), c.end(), coluna) - c.begin());
}

// An empty code gives an empty name without a query; an unknown code also gives an empty name.
QString NomeDaAtividade(const QString &codigo)
{
    if (codigo.isEmpty())
        return QString();
    EscopoBanco banco;
    const Registros rs = banco.consulta(
        QStringLiteral("SELECT No_atividade_economica FROM ATIVECON WHERE Co_atividade_economica = ?"), {codigo});
    return rs.eof() ? QString() : rs.texto(0);
}

bool AtividadeExiste(const QString &codigo)
{
    EscopoBanco banco;
    return banco.consulta(QStringLiteral("SELECT count(*) FROM ATIVECON WHERE Co_atividade_economica = ?"), {codigo})
               .inteiro(0) != 0;
}

bool CrcAlgumVazio(const PartesCrc &crc)
{
    // A part counts as empty when the UF text is empty or a masked part still equals its prompt.
    return crc.uf.isEmpty() || crc.numero == PromptNumeroCrc || crc.tipo == PromptUmCaractere ||
           crc.digito == PromptUmCaractere;
}

bool CrcTodoVazio(const PartesCrc &crc)
{
    return crc.uf.isEmpty() && crc.numero == PromptNumeroCrc && crc.tipo == PromptUmCaractere &&
           crc.digito == PromptUmCaractere;
}

Veredito RecusaCrc(const PartesCrc &crc)
{
    // Only a partly filled CRC is refused; one that is all empty passes, as does a complete one.
    if (CrcAlgumVazio(crc) && !CrcTodoVazio(crc))
        return Recusa{MsgCrcIncompleto, TituloAviso};
    return std::nullopt;
}

// No CRC is stored as nothing, not as the boxes' prompts, so the FAC check sees it missing.
QString MontaCrc(const PartesCrc &crc)
{
    if (CrcTodoVazio(crc))
        return QString();
    // UF SP, number 123456, type P and digit 7 join into SP123456P7, ten characters.
    return crc.uf + crc.numero + crc.tipo + crc.digito;
}

// Splits at 2, 6, 1 and 1 characters, the layout MontaCrc joins; a shorter text leaves the later
// parts short or empty.
PartesCrc PartesDoCrc(const QString &crc) { return PartesCrc{crc.left(2), crc.mid(2, 6), crc.mid(8, 1), crc.mid(9, 1)}; }

QString LinhaSocio(const QString &chaveDigitos, const QString &nome)
{
    // The formatted key is padded with spaces to LarguraChaveLinhaSocio, so every name starts in
    // the same column.
    return CompletaEspacosDireita(FormataCpfCnpj(chaveDigitos), LarguraChaveLinhaSocio) + nome;
}

// Read with the comma as decimal separator by our own routine, never by the machine's locale;
// the decimals beyond the second are cut, as the money texts cut them.
ParticipacaoLida NormalizaParticipacao(const QString &digitado)
{
    const QString zero = QStringLiteral("000,00");
    const std::optional<double> valor = TextoParaNumero(digitado);
    // Unreadable, zero or negative input gives 000,00 with the first value false; above 100 gives
    // 000,00 with it true.
    if (!valor || *valor <= 0)
        return {false, zero};
    if (*valor > 100)
        return {true, zero};
    // 12,5 gives 012,50 and 7,129 gives 007,12; without a comma, 45 gives 045,00.
    const qsizetype virgula = digitado.indexOf(u',');
    const QString inteiros = virgula < 0 ? digitado : digitado.left(virgula);
    const QString decimais = virgula < 0 ? QString() : digitado.mid(virgula + 1);
    const int parteInteira = inteiros.trimmed().isEmpty() ? 0 : inteiros.trimmed().toInt();
    return {false, QStringLiteral("%1,%2")
                       .arg(parteInteira, 3, 10, QLatin1Char('0'))
                       .arg((decimais + QStringLiteral("00")).left(2))};
}

// Drops the comma of the shown form, so 012,50 is stored as 01250.
QString ParticipacaoArmazenada(const QString &texto) { return texto.left(3) + texto.right(2); }

// The inverse of ParticipacaoArmazenada: 01250 shows as 012,50, and an empty stored value shows
// 000,00.
QString ParticipacaoExibida(const QString &armazenada)
{
    if (armazenada.isEmpty())
        return QStringLiteral("000,00");
    return armazenada.left(3) + u',' + armazenada.right(2);
}

// Unreadable text counts as 0.
double ValorParticipacao(const QString &texto) { return TextoParaNumero(texto).value_or(0); }

bool ExcedeSocioUnico(const QString &cpfCgc, const QString &sequencial, const QString &chaveAnterior,
                      const QString &cargo)
{
    // The partner being saved is counted first, by its own cargo.
    int procuradores = cargo == CargoProcurador ? 1 : 0;
    int socios = cargo == CargoProcurador ? 0 : 1;
    EscopoBanco banco;
    for (Registros rs = banco.consulta(QStringLiteral("SELECT Cpf_cgc_socio, Co_cargo_socio FROM SOCIO "
                                                      "WHERE Cpf_cgc_contribuinte = ? AND Nu_sequencial = ?"),
                                       {cpfCgc, sequencial});
         !rs.eof(); rs.proximo()) {
        // The stored row under the partner's previous key is skipped, so overwriting a partner
        // does not count it twice.
        if (rs.texto(0) == chaveAnterior)
            continue;
        if (rs.texto(1) == CargoProcurador)
            ++procuradores;
        else
            ++socios;
    }
    // A FAC holding one partner and one proxy, saving another partner under a new key, counts 2
    // partners and answers yes.
    return procuradores > 1 || socios > 1;
}

QString MensagemLimiteAtividades()
{
    return QStringLiteral("Permitido informar no máximo\n  ") + QStringLiteral(" %1").arg(AtividadesSecundariasMaximo) +
           QStringLiteral(" atividades secundárias.\nDados não salvos.");
}

QString JuntaAtividades(const QStringList &itens)
{
    QString lista;
    // Each item is cut to LarguraAtividade characters and joined with no separator. ItemAtividade
    // puts the code first, so each cut keeps the item's leading characters.
    for (const QString &item : itens)
        lista += item.left(LarguraAtividade);
    return lista;
}

QString ItemAtividade(const QString &codigo, const QString &nome) { return codigo + QStringLiteral("  ") + nome; }
