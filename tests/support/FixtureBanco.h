#pragma once
// A program folder of its own holding a fresh data file built from the shipped one, and small
// helpers to set up and read its rows.

#include "Banco.h"
#include "BancoArquivos.h"
#include "BancoTeste.h"
#include "EsquemaBanco.h"
#include "Globais.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <stdexcept>
#include <map>

class PastaComBanco {
public:
    // A setup that fails throws, so the test stops before its body runs.
    PastaComBanco()
    {
        if (!m_pasta.isValid())
            throw std::runtime_error("temporary folder not created: " + m_pasta.errorString().toStdString());
        DefinePastaPrograma(m_pasta.path());
        m_banco = CriaBancoDeTeste(m_pasta.path());
        Globais::db_versao = VersaoBancoEsperada;
        EscopoBanco b;
        b.executa(QStringLiteral("DELETE FROM PARAMETRO"));
        b.executa(QStringLiteral("INSERT INTO PARAMETRO (tp_impressao, in_mostrardialogo, db_versao) VALUES (?, ?, ?)"),
                  {QStringLiteral("2"), QStringLiteral("N"), VersaoBancoEsperada});
    }
    QString pasta() const { return m_pasta.path(); }
    QString banco() const { return m_banco; }
    QString caminho(const QString &nome) const { return m_pasta.filePath(nome); }

private:
    QTemporaryDir m_pasta;
    QString m_banco;
};

// Runs one statement on the data file (or another file).
inline void Executa(const QString &sql, const QVariantList &valores = {}, const QString &arquivo = QString())
{
    EscopoBanco b(arquivo.isEmpty() ? CaminhoBanco() : arquivo);
    b.executa(sql, valores);
}

// Rows of INDICE, one per made-up month: enough that a write of them all spills out of a small cache.
inline void InsereIndices(const QString &arquivo, int quantos)
{
    Executa(QStringLiteral("INSERT INTO INDICE (da_indice, va_indice) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                           "SELECT i + 1 FROM n WHERE i < ?) SELECT printf('%06d', i), i FROM n"),
            {quantos}, arquivo);
}

inline qint64 Conta(const QString &sql, const QVariantList &valores = {}, const QString &arquivo = QString())
{
    EscopoBanco b(arquivo.isEmpty() ? CaminhoBanco() : arquivo);
    return b.consulta(sql, valores).inteiro(0);
}

// The first column of every row the query reads, as text.
inline QStringList Coluna(const QString &sql, const QVariantList &valores = {})
{
    EscopoBanco b;
    QStringList v;
    for (Registros r = b.consulta(sql, valores); !r.eof(); r.proximo())
        v << r.texto(0);
    return v;
}

// Every row of every table, each as "table|column|...", in an order that does not depend on the
// file's layout.
inline QStringList ConteudoDoBanco(const QString &arquivo = CaminhoBanco())
{
    EscopoBanco b(arquivo, ModoBanco::Leitura);
    QStringList linhas;
    for (const TabelaDoBanco &t : TabelasDoBanco()) {
        Registros r = b.consulta(QStringLiteral("SELECT * FROM \"%1\"").arg(QString::fromLatin1(t.nome)));
        for (; !r.eof(); r.proximo()) {
            QString linha = QString::fromLatin1(t.nome);
            for (int i = 0; i < r.colunas(); ++i)
                linha += QLatin1Char('|') + r.texto(i);
            linhas.append(linha);
        }
    }
    linhas.sort();
    return linhas;
}

inline QByteArray ConteudoDe(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// The code the regrouping of old CFOP codes folds a code into; "" for a code of the current table.
inline QString CfopNovoDe(const QString &antigo)
{
    return Coluna(QStringLiteral("SELECT cfop_novo FROM Conversao_CFOP WHERE Cfop_Grupo LIKE ?"),
                  {QStringLiteral("%'") + antigo + QStringLiteral("'%")})
        .value(0);
}

using ValoresLinha = std::array<double, 5>;

inline void InsereLinha(const QString &inscricao, const QString &referencia, const QString &codigo,
                        const ValoresLinha &v = {})
{
    Executa(QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1, Va_Camp2, "
                           "Va_Camp3, Va_Camp4, Va_Camp5) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {inscricao, referencia, codigo, v[0], v[1], v[2], v[3], v[4]});
}

// A declaration's lines: code and values.
inline std::map<QString, ValoresLinha> LinhasDe(const QString &inscricao, const QString &referencia)
{
    EscopoBanco b;
    std::map<QString, ValoresLinha> linhas;
    for (Registros r = b.consulta(QStringLiteral("SELECT Co_Operacao, Va_Camp1, Va_Camp2, Va_Camp3, Va_Camp4, Va_Camp5 "
                                                 "FROM DeclCamp WHERE Co_Inscricao = ? AND Da_Declaracao = ?"),
                                  {inscricao, referencia});
         !r.eof(); r.proximo())
        linhas[r.texto(0)] = {r.numero(1), r.numero(2), r.numero(3), r.numero(4), r.numero(5)};
    return linhas;
}
