/*
 * Checks a typed "MM/AAAA" month for a taxpayer and creates that month's empty declaration.
 * VerificaNovaDeclaracao returns the first refusal it meets. The order is: malformed month, future
 * month, month before the start of activity, existing declaration. The dialog calls CriaDeclaracao
 * only after a month passes. It writes the Declar header and one DeclCamp line per fixed code in
 * one transaction.
 */
#include "NovaDeclaracao.h"

#include "Banco.h"
#include "MesDeclaracao.h"

namespace {

const QString MsgReferenciaInvalida = QStringLiteral("Data de referência inválida");
const QString MsgReferenciaFutura = QStringLiteral("Período de referência não pode ser maior que data atual.");
const QString MsgAntesDoInicio = QStringLiteral("Data de referência da declaração menor do que a\r"
                                                "data de início das atividades do contribuinte");
const QString MsgJaExiste = QStringLiteral("Já existe declaração para esta referência.");

// A partly typed box still holds its prompt characters, and is no month.
std::optional<MesDeclaracao> mesCompleto(const QString &digitado)
{
    const std::optional<MesDeclaracao> mes = MesDeclaracao::deMesAno(QString(), digitado);
    // Only years 1901 to 2999 count as a whole month.
    if (!mes || mes->ano <= 1900 || mes->ano >= 3000)
        return std::nullopt;
    return mes;
}

} // namespace

QString ReferenciaDigitada(const QString &digitado)
{
    const std::optional<MesDeclaracao> mes = mesCompleto(digitado);
    return mes ? mes->referencia() : QString();
}

std::optional<Recusa> VerificaNovaDeclaracao(const QString &digitado, const QString &inscricao, const QDate &hoje)
{
    const std::optional<MesDeclaracao> mes = mesCompleto(digitado);
    if (!mes)
        return Recusa{MsgReferenciaInvalida, QString()};
    const QString referencia = mes->referencia();
    // Fixed-width AAAAMM texts compare correctly as strings, so "202405" > "202404" refuses May
    // when hoje is in April.
    if (referencia > hoje.toString(QStringLiteral("yyyyMM")))
        return Recusa{MsgReferenciaFutura, TituloAtencao};

    EscopoBanco banco;
    // When several rows share the registration, the first by CPF/CGC and sequence is used.
    const Registros contrib = banco.consulta(
        QStringLiteral("SELECT Nu_inscricao_estadual, Da_Inicio_Ativ FROM Contrib WHERE Nu_inscricao_estadual = ? "
                       "ORDER BY Nu_cpf_cgc_contrib, Nu_sequencial LIMIT 1"),
        {inscricao});
    // The taxpayer's row must be there: reading it fails as the original's did.
    const QString inicio = contrib.texto(1);
    // The first six characters of the stored start date are compared as AAAAMM. An empty start
    // skips this check.
    if (!inicio.isEmpty() && referencia < inicio.left(6))
        return Recusa{MsgAntesDoInicio, QString()};

    const Registros existente = banco.consulta(
        QStringLiteral("SELECT Co_Inscricao, Da_Declaracao FROM Declar WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
        {inscricao, referencia});
    // Any row for the month refuses, whatever its contents.
    if (!existente.eof())
        return Recusa{MsgJaExiste, QString()};
    return std::nullopt;
}

void CriaDeclaracao(const QString &inscricao, const QString &referencia)
{
    EscopoBanco banco;
    TransacaoBanco transacao(banco);
    banco.executa(QStringLiteral("INSERT INTO Declar VALUES (?, ?, '', '', '', '', 0, 'N', '', '', '', 'N')"),
                  {inscricao, referencia});
    // Old lines for the same month are removed first, so the inserted lines are not duplicated.
    banco.executa(QStringLiteral("DELETE FROM DeclCamp WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                  {inscricao, referencia});
    // Every Operacao code above '8999' (compared as text) gets one line, with its value columns
    // left unset by this statement.
    banco.executa(QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao) "
                                 "SELECT ?, ?, Co_Operacao FROM Operacao WHERE Co_Operacao > '8999'"),
                  {inscricao, referencia});
    transacao.confirma();
}
