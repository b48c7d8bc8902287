#include "NovaDeclaracao.h"

#include "Banco.h"

#include <QRegularExpression>

namespace {

const QString MsgReferenciaInvalida = QStringLiteral("Data de referência inválida");
const QString MsgReferenciaFutura = QStringLiteral("Período de referência não pode ser maior que data atual.");
const QString MsgAntesDoInicio = QStringLiteral("Data de referência da declaração menor do que a\r"
                                                "data de início das atividades do contribuinte");
const QString MsgJaExiste = QStringLiteral("Já existe declaração para esta referência.");

// Two digits, "/", four digits: a partly typed box still holds its prompt characters.
bool mesCompleto(const QString &digitado)
{
    static const QRegularExpression formato(QStringLiteral("^[0-9]{2}/[0-9]{4}$"));
    if (!formato.match(digitado).hasMatch())
        return false;
    const QString mes = digitado.left(2);
    const QString ano = digitado.mid(3, 4);
    return mes > QLatin1String("00") && mes < QLatin1String("13") && ano > QLatin1String("1900") &&
           ano < QLatin1String("3000");
}

} // namespace

QString ReferenciaDigitada(const QString &digitado) { return digitado.mid(3, 4) + digitado.left(2); }

std::optional<Recusa> VerificaNovaDeclaracao(const QString &digitado, const QString &inscricao, const QDate &hoje)
{
    if (!mesCompleto(digitado))
        return Recusa{MsgReferenciaInvalida, QString()};
    const QString referencia = ReferenciaDigitada(digitado);
    if (referencia > hoje.toString(QStringLiteral("yyyyMM")))
        return Recusa{MsgReferenciaFutura, TituloAtencao};

    EscopoBanco banco;
    const Registros contrib = banco.consulta(
        QStringLiteral("SELECT Nu_inscricao_estadual, Da_Inicio_Ativ FROM Contrib WHERE Nu_inscricao_estadual = ? "
                       "ORDER BY Nu_cpf_cgc_contrib, Nu_sequencial LIMIT 1"),
        {inscricao});
    // The taxpayer's row must be there: reading it fails as the original's did.
    const QString inicio = contrib.texto(1);
    if (!inicio.isEmpty() && referencia < inicio.left(6))
        return Recusa{MsgAntesDoInicio, QString()};

    const Registros existente = banco.consulta(
        QStringLiteral("SELECT Co_Inscricao, Da_Declaracao FROM Declar WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
        {inscricao, referencia});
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
    banco.executa(QStringLiteral("DELETE FROM DeclCamp WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                  {inscricao, referencia});
    banco.executa(QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao) "
                                 "SELECT ?, ?, Co_Operacao FROM Operacao WHERE Co_Operacao > '8999'"),
                  {inscricao, referencia});
    transacao.confirma();
}
