#include "ArquivoDados.h"

#include "BancoArquivos.h"
#include "Erro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {
// Tables every data file of this program has had; a file without them is not ours.
const char *const TabelasEssenciais[] = {"PARAMETRO", "CONTRIB", "SOCIO", "Declar", "DeclCamp", "Garantido"};

Erro naoEhDados(const QString &caminho, const QString &motivo)
{
    return Erro(ErroNaoEhArquivoDeDados,
                QStringLiteral("O arquivo escolhido não é um arquivo de dados do Pelmora:\n") + caminho
                    + QStringLiteral("\n\n") + motivo,
                QStringLiteral("Pelmora"));
}

// A read-only connection that removes itself when the scope ends.
class ConexaoLeitura {
public:
    explicit ConexaoLeitura(const QString &caminho)
        : m_nome(QStringLiteral("verifica-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
        db.setDatabaseName(caminho);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        m_aberta = db.open();
        if (m_aberta)
            QSqlQuery(db).exec(QStringLiteral("PRAGMA trusted_schema = OFF"));
    }
    ~ConexaoLeitura()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_nome, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_nome);
    }
    bool aberta() const { return m_aberta; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_nome, false); }

private:
    QString m_nome;
    bool m_aberta = false;
};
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

    ConexaoLeitura conexao(caminho);
    if (!conexao.aberta())
        throw naoEhDados(caminho, QStringLiteral("O arquivo não pode ser aberto."));
    QSqlQuery q(conexao.db());
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next() || q.value(0).toString() != QLatin1String("ok"))
        throw naoEhDados(caminho, QStringLiteral("A estrutura do arquivo está danificada."));
    // Our data files hold tables only: code stored in a file would run inside our statements.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('trigger', 'view')")) || !q.next()
        || q.value(0).toInt() != 0)
        throw naoEhDados(caminho, QStringLiteral("O arquivo contém objetos que não são do Pelmora."));
    for (const char *tabela : TabelasEssenciais) {
        q.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
        q.addBindValue(QString::fromLatin1(tabela));
        if (!q.exec() || !q.next() || q.value(0).toInt() == 0)
            throw naoEhDados(caminho, QStringLiteral("Falta a tabela ") + QString::fromLatin1(tabela) + QLatin1Char('.'));
    }
}

void CopiaArquivoSeguro(const QString &origem, const QString &destino)
{
    QFile de(origem);
    if (!de.open(QIODevice::ReadOnly))
        throw Erro(NumeroErro::ArquivoNaoEncontrado, de.errorString() + QStringLiteral(": ") + origem);
    QSaveFile para(destino);
    if (!para.open(QIODevice::WriteOnly))
        throw Erro(NumeroErro::PermissaoNegada, para.errorString() + QStringLiteral(": ") + destino);
    QByteArray bloco;
    while (!(bloco = de.read(1 << 20)).isEmpty()) {
        if (para.write(bloco) != bloco.size()) {
            const QString motivo = para.errorString();
            para.cancelWriting();
            throw Erro(NumeroErro::DiscoCheio, motivo + QStringLiteral(": ") + destino);
        }
    }
    if (de.error() != QFileDevice::NoError) {
        para.cancelWriting();
        throw Erro(NumeroErro::ErroAcessoArquivo, de.errorString() + QStringLiteral(": ") + origem);
    }
    if (!para.commit())
        throw Erro(NumeroErro::ErroAcessoArquivo, para.errorString() + QStringLiteral(": ") + destino);
}

bool MesmoCaminho(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}
