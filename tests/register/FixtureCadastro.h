#pragma once
// A program folder with a fresh data file and the two bulbs, and helpers to store FACs,
// partners and declarations in it.

#include "FixtureBanco.h"

#include "MsgBox.h"

#include <QCoreApplication>
#include <QFile>

#include <memory>
#include <utility>

class PastaCadastro : public PastaComBanco {
public:
    PastaCadastro()
    {
        // The build lays the bulbs next to the program; the tests' program folder is their own.
        const QString origem = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/");
        for (const QString &nome : {QStringLiteral("bulbon.bmp"), QStringLiteral("bulboff.bmp")})
            QVERIFY2(QFile::copy(origem + nome, caminho(nome)), qPrintable(origem + nome));
    }
};

struct Fac {
    QString cpfCgc;
    QString sequencial;
    QString nome;
    QString flgValid = QStringLiteral("N");
    QString flgGera = QStringLiteral("N");
    QString inscricao = QString();
    QString contador = QString();
};

inline void InsereFac(const Fac &f)
{
    Executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte, Flg_valid, "
                           "Flg_gera, Nu_inscricao_estadual, Nu_cpf_cgc_contador) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {f.cpfCgc, f.sequencial, f.nome, f.flgValid, f.flgGera, f.inscricao, f.contador});
}

inline void InsereSocio(const QString &cpfCgc, const QString &sequencial, const QString &socio)
{
    Executa(QStringLiteral("INSERT INTO SOCIO (Cpf_cgc_contribuinte, Nu_sequencial, Cpf_cgc_socio) VALUES (?, ?, ?)"),
            {cpfCgc, sequencial, socio});
}

// A declaration of a month with one line and one guide.
inline void InsereDeclaracao(const QString &inscricao, const QString &referencia, const QString &guia)
{
    Executa(QStringLiteral("INSERT INTO Declar (Co_Inscricao, Da_Declaracao) VALUES (?, ?)"), {inscricao, referencia});
    InsereLinha(inscricao, referencia, QStringLiteral("1102"), {100, 0, 0, 0, 0});
    Executa(QStringLiteral("INSERT INTO Garantido (Co_Inscricao, Da_Declaracao, Nu_Guia_Lancamento, Nu_Parcela) "
                           "VALUES (?, ?, ?, ?)"),
            {inscricao, referencia, guia, QStringLiteral("01")});
}

// A company with a legal nature, two partners and declarations under its registration, already
// consistent and generated, so that the invalidation a save writes shows.
namespace EmpresaCompleta {
inline const QString Cnpj = QStringLiteral("11222333000181");
inline const QString Inscricao = QStringLiteral("00000000111112");
} // namespace EmpresaCompleta

inline void InsereFacCompleta()
{
    using namespace EmpresaCompleta;
    InsereFac(
        {Cnpj, QStringLiteral("01"), QStringLiteral("Empresa"), QStringLiteral("S"), QStringLiteral("S"), Inscricao});
    Executa(QStringLiteral("UPDATE CONTRIB SET Co_natureza_juridica = '01', Co_regime_pagam = '001', "
                           "No_logradouro = 'RUA VELHA', No_bairro = 'CENTRO', sg_uf = 'QX', Co_cep = '99100000', "
                           "nu_area_total = '100'"));
    for (const auto &[socio, nome] : {std::pair{QStringLiteral("52998224725"), QStringLiteral("Ana Lima")},
                                      std::pair{QStringLiteral("39053344705"), QStringLiteral("Bruno Souza")}}) {
        InsereSocio(Cnpj, QStringLiteral("01"), socio);
        Executa(QStringLiteral("UPDATE SOCIO SET No_socio = ?, Co_cargo_socio = '01' WHERE Cpf_cgc_socio = ?"),
                {nome, socio});
    }
    InsereDeclaracao(Inscricao, QStringLiteral("202301"), QStringLiteral("G1"));
    InsereDeclaracao(Inscricao, QStringLiteral("202302"), QStringLiteral("G2"));
}

// Every message box shown, answered with OK (or the given answer); for boxes whose text
// carries the engine's own words.
class CaixasVistas {
public:
    explicit CaixasVistas(int resposta = vbOK)
    {
        m_anterior = InstalaRespondedorMsgBox([this, resposta](const PedidoMsgBox &p) {
            m_caixas.append(p);
            return resposta;
        });
    }
    ~CaixasVistas() { InstalaRespondedorMsgBox(std::move(m_anterior)); }
    const QList<PedidoMsgBox> &caixas() const { return m_caixas; }

private:
    QList<PedidoMsgBox> m_caixas;
    RespondedorMsgBox m_anterior;
};
