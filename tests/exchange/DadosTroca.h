#pragma once
// A whole data file made up for the export and import of all data: taxpayers (CPFs with two
// FACs, CNPJs) with partners, and their declarations month after month with guides; the
// months of 2002 carry old CFOP codes (a merged pair among them), amounts include negatives.

#include "Banco.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>

namespace DadosTroca {

inline QString Digitos(qint64 n, int largura) { return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0')); }

// The inscrição of the taxpayer row i.
inline QString Inscricao(int i) { return Digitos(10000000000000LL + i, 14); }

// The reference of the k-th declaration: from 07/2002 on, month after month.
inline QString Referencia(int k) { return Digitos(2002 + (k + 6) / 12, 4) + Digitos((k + 6) % 12 + 1, 2); }

// Fills the data file of the scope: `contribuintes` FAC rows, each with `socios` partners and
// `declaracoes` months. Every third document has a second FAC (sequence 02); every fifth is a CNPJ.
inline void Gera(const EscopoBanco &b, int contribuintes, int socios, int declaracoes)
{
    TransacaoBanco t(b);
    for (int i = 0; i < contribuintes; ++i) {
        const bool cnpj = i % 5 == 4;
        const bool segunda = !cnpj && i % 3 == 1;
        const int base = segunda ? i - 1 : i;
        const QString doc = cnpj ? Digitos(11222333000000LL + base, 14) : Digitos(20000000000LL + base, 11);
        const QString seq = segunda ? QStringLiteral("02") : QStringLiteral("01");
        b.executa(QStringLiteral("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, Nu_inscricao_estadual, "
                                 "No_contribuinte, No_fantasia, No_logradouro, Ed_numero, No_bairro, Co_cep, "
                                 "Nu_tel, Va_capital_social, da_inicio_ativ, nu_cpf_responsavel, "
                                 "no_local_responsavel, Flg_valid, Flg_gera) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', 'N')"),
                  {doc, seq, Inscricao(i), QStringLiteral("Comércio d'Ávila Nº %1 Ltda").arg(i),
                   QStringLiteral("Fantasia %1").arg(i), QStringLiteral("Rua São João"), QString::number(i % 900 + 1),
                   QStringLiteral("Centro"), QStringLiteral("70000000"), QStringLiteral("6133334444"),
                   QString::number(100000 + i), QStringLiteral("20010115"),
                   i % 2 ? QStringLiteral("12345678909") : QString(), QStringLiteral("José Çá")});
        for (int s = 0; s < socios; ++s)
            b.executa(QStringLiteral("INSERT INTO SOCIO (Cpf_cgc_contribuinte, Nu_sequencial, Cpf_cgc_socio, "
                                     "No_socio, Pe_part_societaria, Flg_natjur_cargo) VALUES (?, ?, ?, ?, ?, ?)"),
                      {doc, seq, Digitos(30000000000LL + s, 11), QStringLiteral("Sócio %1 d'Ângelo").arg(s),
                       QString::number(100 / socios), s % 2});
        for (int k = 0; k < declaracoes; ++k) {
            const QString ref = Referencia(k);
            const bool antiga = ref < QLatin1String("200301");
            b.executa(QStringLiteral("INSERT INTO Declar (Co_Inscricao, Da_Declaracao, dt_inventario_final, "
                                     "vl_tributado_final, vl_ntributado_final, Co_Receita, In_Gerado, In_Reservado, "
                                     "dt_inventario_inicial, vl_tributado_inicial, vl_ntributado_inicial, "
                                     "In_Retificadora) VALUES (?, ?, ?, ?, ?, '1658', 0, 'N', ?, ?, ?, ?)"),
                      {Inscricao(i), ref, k % 4 ? QString() : QStringLiteral("20021231"), QString::number(12345 + k),
                       QString(), QString(), QStringLiteral("0"), QString::number(500 + i),
                       k % 7 ? QStringLiteral("N") : QStringLiteral("S")});
            auto linha = [&](const char *codigo, double v1, double v2, double v3, double v4, double v5) {
                b.executa(QStringLiteral("INSERT INTO DeclCamp (Co_Inscricao, Da_Declaracao, Co_Operacao, Va_Camp1, "
                                         "Va_Camp2, Va_Camp3, Va_Camp4, Va_Camp5) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                          {Inscricao(i), ref, QLatin1String(codigo), v1, v2, v3, v4, v5});
            };
            const double v = 100 + i + k * 0.25;
            if (antiga) {
                linha("512", v, -2.5, 0, 0, 1);
                linha("215", v, 10, 1.5, 0, 0);
                linha("272", 1, -1, 0.5, 0, 0);
                linha("112", 7.77, 0, 0, 0, 0);
            } else {
                linha("5102", v, -2.5, 0, 0, 1);
                linha("1102", 7.77, 0, 0, 0, 0);
                linha("6102", 0.01, 0, 0, 0, 0);
            }
            linha("T001", 3, 2, 1, 1234, 0);
            linha("T013", 1, 2, 3, 4, 5);
            linha("T029", v, 0, 0.5, 0, 0);
            linha("T031", 0, 0, 0, 0.1, 0);
            for (int g = 0; g < 3; ++g)
                b.executa(
                    QStringLiteral("INSERT INTO Garantido (Co_Inscricao, Da_Declaracao, Nu_Guia_Lancamento, "
                                   "Nu_Parcela, Co_Receita, Co_TipoGiam, Va_Principal) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {Inscricao(i), ref, Digitos(qint64(i) * 1000 + k * 10 + g, 14), QStringLiteral("01"),
                     QStringLiteral("1658"), g % 2 ? QStringLiteral("S") : QStringLiteral("N"), g * 12.34});
        }
    }
    t.confirma();
}

// The code columns of a FAC (lower case) and the lookup table and column each code must be in:
// the import blanks a code its table does not hold.
inline const std::map<QString, std::pair<const char *, const char *>> &Codigos()
{
    static const std::map<QString, std::pair<const char *, const char *>> c = {
        {QStringLiteral("co_regiao_fiscal"), {"REGFISC", "Co_regiao_fiscal"}},
        {QStringLiteral("co_tipo_estab"), {"TIPESTAB", "Co_tipo_estabelecimento"}},
        {QStringLiteral("co_natureza_juridica"), {"NATJUR", "Co_natureza_juridica"}},
        {QStringLiteral("co_ativ_economica"), {"ATIVECON", "Co_atividade_economica"}},
        {QStringLiteral("sg_tipo_logradouro"), {"TIPLOGR", "Sg_tipo_logradouro"}},
        {QStringLiteral("co_regime_pagam"), {"REGIMPAG", "Co_regime_pagamento"}},
        {QStringLiteral("co_regime_enquadram"), {"REGIMENQ", "Co_regime_enquadramento"}},
        {QStringLiteral("co_municipio"), {"MUNICIPIO", "Co_municipio"}},
        {QStringLiteral("co_cargo_socio"), {"CARGOSOC", "Co_cargo_socio"}},
    };
    return c;
}

// Every row of a table, each as its columns' texts joined, in key order.
inline QStringList Linhas(const EscopoBanco &b, const QString &sql)
{
    QStringList linhas;
    for (Registros r = b.consulta(sql); !r.eof(); r.proximo()) {
        QStringList colunas;
        for (int c = 0; c < r.colunas(); ++c)
            colunas << (r.colunaNumerica(c) ? QString::number(r.numero(c), 'f', 2) : r.texto(c));
        linhas << colunas.join(QLatin1Char('|'));
    }
    return linhas;
}

// What the import of all data must give back: the rows of every table it fills, the
// declaration lines holding a value with old CFOPs converted (merged pairs summed).
struct Retrato {
    QStringList contrib, socio, declar, garantido, linhas;
    bool operator==(const Retrato &o) const = default;
};

inline Retrato RetratoDoBanco(const EscopoBanco &b)
{
    Retrato r;
    r.contrib = Linhas(b, QStringLiteral("SELECT * FROM CONTRIB ORDER BY Nu_cpf_cgc_contrib, Nu_sequencial"));
    r.socio =
        Linhas(b, QStringLiteral("SELECT * FROM SOCIO ORDER BY Cpf_cgc_contribuinte, Nu_sequencial, Cpf_cgc_socio"));
    r.declar = Linhas(b, QStringLiteral("SELECT * FROM Declar ORDER BY Co_Inscricao, Da_Declaracao"));
    r.garantido = Linhas(b, QStringLiteral("SELECT * FROM Garantido ORDER BY 1, 2, 3, 4"));
    std::map<QString, std::array<double, 5>> somas;
    for (Registros l =
             b.consulta(QStringLiteral("SELECT DC.Co_Inscricao, DC.Da_Declaracao, coalesce(CASE WHEN DC.Co_Operacao IN "
                                       "('215', '272') THEN '2403' "
                                       "WHEN length(DC.Co_Operacao) = 3 THEN C.cfop_novo END, DC.Co_Operacao), "
                                       "Va_Camp1, Va_Camp2, Va_Camp3, Va_Camp4, Va_Camp5 FROM DeclCamp DC "
                                       "LEFT JOIN Conversao_CFOP C ON C.cfop_antigo = DC.Co_Operacao"));
         !l.eof(); l.proximo()) {
        auto &s = somas[l.texto(0) + u'|' + l.texto(1) + u'|' + l.texto(2)];
        for (int c = 0; c < 5; ++c)
            s[size_t(c)] += l.numero(3 + c);
    }
    for (const auto &[chave, v] : somas)
        if (v != std::array<double, 5>{})
            r.linhas << chave + QStringLiteral("|%1|%2|%3|%4|%5")
                                    .arg(v[0], 0, 'f', 2)
                                    .arg(v[1], 0, 'f', 2)
                                    .arg(v[2], 0, 'f', 2)
                                    .arg(v[3], 0, 'f', 2)
                                    .arg(v[4], 0, 'f', 2);
    return r;
}

} // namespace DadosTroca
