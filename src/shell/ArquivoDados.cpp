#include "ArquivoDados.h"

#include "Banco.h"
#include "BancoArquivos.h"
#include "EsquemaBanco.h"
#include "Erro.h"

#include <QFile>
#include <QFileInfo>

namespace {
Erro naoEhDados(const QString &caminho, const QString &motivo)
{
    return Erro(ErroNaoEhArquivoDeDados,
                QStringLiteral("O arquivo escolhido não é um arquivo de dados do Pelmora:\n") + caminho
                    + QStringLiteral("\n\n") + motivo,
                QStringLiteral("Pelmora"));
}
}

QString CaminhoBancoNovo() { return CaminhoNoPrograma(NomePrograma::BancoNovo); }

void VerificaArquivoDeDados(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw naoEhDados(caminho, QStringLiteral("O arquivo não pode ser lido."));
    // An SQLite file starts with this header; anything else (a Jet file included) is not ours.
    if (arquivo.read(16) != QByteArray("SQLite format 3\0", 16))
        throw naoEhDados(caminho, QStringLiteral("O formato do arquivo não é reconhecido."));
    arquivo.close();

    try {
        EscopoBanco banco(caminho, ModoBanco::Leitura);
        const Registros verificacao = banco.consulta(QStringLiteral("PRAGMA quick_check"));
        if (verificacao.eof() || verificacao.texto(0) != QLatin1String("ok"))
            throw naoEhDados(caminho, QStringLiteral("A estrutura do arquivo está danificada."));
        if (!DiferencasDeEsquema(banco).isEmpty())
            throw naoEhDados(caminho, QStringLiteral("As tabelas do arquivo não são as do Pelmora."));
    } catch (const Erro &e) {
        if (e.numero() == ErroNaoEhArquivoDeDados)
            throw;
        throw naoEhDados(caminho, QStringLiteral("O arquivo não pode ser aberto."));
    }
}

bool MesmoCaminho(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}
