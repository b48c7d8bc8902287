/*
 * Maps an error code to the text to show, using a chain of exact string comparisons. Most codes
 * give a fixed text, and two are built at call time: the regional-settings notice, and one that
 * includes Globais::db_versao. Any other code produces a report of the pending error from
 * ErroPendente::atual().
 */
#include "MensagemErro.h"

#include "Erro.h"
#include "Globais.h"

#include <QStringList>

namespace {

// The messages use different separators: the notice joins with LF, the printer message with CRLF,
// and the pending report with CR.
const QString LF = QStringLiteral("\n");
const QString CRLF = QStringLiteral("\r\n");
const QString CR = QStringLiteral("\r");

QString textoRegional()
{
    // The empty entries become blank lines once joined.
    const QStringList linhas{
        QStringLiteral("Dare não pode ser impresso!"),
        QString(),
        QStringLiteral("No Menu Iniciar"),
        QStringLiteral("     > Configurações"),
        QStringLiteral("       > Painel de Controle"),
        QStringLiteral("         > Configurações Regionais"),
        QStringLiteral("           > Número"),
        QString(),
        QStringLiteral(" verifique se está sendo utilizada"),
        QStringLiteral(" a vírgula (,) como Símbolo decimal e"),
        QStringLiteral(" o ponto (.) como Símbolo de agrupamento de dígitos!"),
    };
    return linhas.join(LF);
}

QString relatorioPendente()
{
    const ErroInfo &e = ErroPendente::atual();
    // A non-negative number gets a leading blank so the sign column lines up: -5 shows "-5", 5
    // shows " 5".
    const QString numero = e.numero < 0 ? QString::number(e.numero) : QStringLiteral(" ") + QString::number(e.numero);
    return QStringLiteral("Erro       : ") + numero + CR + QStringLiteral("Programa   : ") + e.origem + CR +
           QStringLiteral("Descrição  : ") + e.descricao + CR + QStringLiteral("HelpFile   : ") + e.arquivoAjuda + CR +
           QStringLiteral("HelpContext: ") + QString::number(e.contextoAjuda);
}

}

// Matches are exact, so "2" or "02" does not match "0002" and falls through to the pending report.
QString MensagemErro(const QString &codigo)
{
    if (codigo == QLatin1String("0002"))
        return QStringLiteral("Número Inválido");
    if (codigo == QLatin1String("0003"))
        return QStringLiteral("Data Inválida");
    if (codigo == QLatin1String("0005"))
        return QStringLiteral("Erro na unidade de disco durante a gravação");
    if (codigo == QLatin1String("0006"))
        return QStringLiteral("Impressão cancelada");
    if (codigo == QLatin1String("0007"))
        return QStringLiteral("Problemas na impressão");
    if (codigo == QLatin1String("0008"))
        return QStringLiteral("Data do estoque menor que a data início das atividades");
    if (codigo == QLatin1String("0009"))
        return QStringLiteral("Caminho não encontrado");
    if (codigo == QLatin1String("0010"))
        return QStringLiteral("Erro de acesso ao Banco de Dados");
    if (codigo == QLatin1String("0011"))
        return QStringLiteral("Erro ao gravar no Banco de Dados");
    if (codigo == QLatin1String("0012"))
        return textoRegional();
    if (codigo == QLatin1String("0061"))
        return QStringLiteral("Disquete cheio.") + LF + QStringLiteral("Insira outro disquete no drive A:\\ ou B:\\");
    if (codigo == QLatin1String("20545"))
        return QStringLiteral("Verifique a impressora !") + CRLF +
               QStringLiteral("Provaveis causa: Impressora desligada ou ") + CRLF +
               QStringLiteral("Usuario sem acesso a impressora da rede");
    if (codigo == QLatin1String("3265"))
        return QStringLiteral("Versão incorreta do banco de dados ...") + LF + QStringLiteral("Versão Atual.: ") +
               QString::number(Globais::db_versao) + LF + QStringLiteral("Versão que sendo Recuperada.: 00 ");
    // Every code not listed above, the empty one included, ends here.
    return relatorioPendente();
}
