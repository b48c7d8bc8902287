/*
 * Decides whether a whole data file may be taken in or opened, and builds the user-facing text
 * when it may not. RecusaArquivoDeDados and VerificaArquivoDeDados run the structure check before
 * anything else reads the file. LeVersaoDoArquivo reads the version from PARAMETRO, and VersaoEh
 * is the one comparison every version test goes through. The refusal functions return an empty
 * string to accept, while VerificaArquivoDeDados throws instead.
 */
#include "ArquivoDados.h"

#include "ArquivoTexto.h"
#include "Banco.h"
#include "BancoArquivos.h"
#include "ConferenciaArquivo.h"
#include "Erro.h"
#include "Globais.h"

#include <QFileInfo>

namespace {
const QString LF = QStringLiteral("\n");

QString naoEhDados(const QString &caminho, const QString &motivo)
{
    return QStringLiteral("O arquivo escolhido não é um arquivo de dados do Pelmora:\n") + caminho +
           QStringLiteral("\n\n") + motivo;
}

// The data file in place, which no one chose.
QString naoPodeSerUsado(const QString &caminho, const QString &motivo)
{
    return QStringLiteral("O arquivo de dados não pode ser usado:\n") + caminho + QStringLiteral("\n\n") + motivo;
}
}

QString CaminhoBancoNovo() { return CaminhoNoPrograma(NomePrograma::BancoNovo); }

VersaoDoArquivo LeVersaoDoArquivo(const QString &caminho)
{
    try {
        EscopoBanco banco(caminho, ModoBanco::Leitura);
        // The column is looked up first, case-insensitively, so a file without db_versao counts as
        // SemCampo instead of failing the SELECT and landing in Ilegivel.
        if (banco
                .consulta(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                          {QStringLiteral("PARAMETRO"), QStringLiteral("db_versao")})
                .inteiro(0) == 0)
            return {VersaoDoArquivo::SemCampo, QString()};
        const Registros r = banco.consulta(QStringLiteral("SELECT db_versao FROM PARAMETRO"));
        // An empty PARAMETRO is also SemCampo; when it has several rows only the first is read.
        if (r.eof())
            return {VersaoDoArquivo::SemCampo, QString()};
        return {VersaoDoArquivo::Lida, r.texto(0)};
    } catch (const Erro &) {
        // Any Erro while opening or querying the file becomes Ilegivel rather than propagating.
        return {VersaoDoArquivo::Ilegivel, QString()};
    }
}

// Surrounding blanks are ignored but the digits must match exactly: " 7 " is version 7, while "07"
// is not, since it differs from QString::number(7).
bool VersaoEh(const QString &valor, int versao) { return valor.trimmed() == QString::number(versao); }

bool DaVersaoDoPrograma(const QString &caminho)
{
    const VersaoDoArquivo versao = LeVersaoDoArquivo(caminho);
    return versao.estado == VersaoDoArquivo::Lida && VersaoEh(versao.valor, VersaoBancoEsperada);
}

QString TextoVersaoIncorretaArquivo(int atual, const VersaoDoArquivo &versao)
{
    return QStringLiteral("Versão incorreta do banco de dados ...") + LF + QStringLiteral("Versão Atual.: ") +
           QString::number(atual) + LF +
           (versao.estado == VersaoDoArquivo::Lida ? QStringLiteral("Versão que sendo Recuperada.: ") + versao.valor
                                                   : QStringLiteral("Versão que sendo Recuperada é anterior a Atual "));
}

QString RecusaArquivoDeDados(const QString &caminho, const QString &mostrado, int versaoAtual)
{
    if (const ConferenciaArquivo c = ConfereEstruturaDoArquivo(caminho))
        return naoEhDados(mostrado, c.motivo);
    const VersaoDoArquivo versao = LeVersaoDoArquivo(caminho);
    // A file whose version cannot be read at all is told apart by its layout below.
    if (versao.estado != VersaoDoArquivo::Ilegivel &&
        !(versao.estado == VersaoDoArquivo::Lida && VersaoEh(versao.valor, versaoAtual)))
        return TextoVersaoIncorretaArquivo(versaoAtual, versao);
    if (const ConferenciaArquivo c = ConfereLayoutDoArquivo(caminho))
        return naoEhDados(mostrado, c.motivo);
    return QString();
}

QString RecusaArquivoNoLugar(const QString &caminho)
{
    try {
        // An Erro of any other number thrown here is caught and dropped, so the check below still
        // runs.
        AssentaArquivoDeDados(caminho);
    } catch (const Erro &e) {
        // Told now, not after a second wait in the check.
        if (e.numero() == NumeroErroBanco::ArquivoEmUso)
            return naoPodeSerUsado(caminho, e.descricao());
        // What cannot be undone is named by the check.
    }
    if (const ConferenciaArquivo c = ConfereArquivoNoLugar(caminho))
        return naoPodeSerUsado(caminho, c.motivo);
    return QString();
}

void VerificaArquivoDeDados(const QString &caminho)
{
    ConferenciaArquivo c = ConfereEstruturaDoArquivo(caminho);
    // The layout is checked only when the structure passed, so the reported motivo is the first
    // failure found.
    if (!c)
        c = ConfereLayoutDoArquivo(caminho);
    if (c)
        throw Erro(ErroNaoEhArquivoDeDados, naoPodeSerUsado(caminho, c.motivo), QStringLiteral("Pelmora"));
}

bool MesmoCaminho(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so two missing paths never count
    // as the same.
    return !ca.isEmpty() && ca == cb;
}
