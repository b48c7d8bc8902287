#pragma once
// A FAC as the editor holds it: one plain value per tab, as the data file stores it (codes,
// digits, amounts in hundredths, dates as yyyymmdd), read with one explicit column list and
// written back through the same list by the tabs' savers.

#include "Banco.h"
#include "ChaveFac.h"

#include <QString>

#include <array>
#include <vector>

// Where a party of the FAC is found and reached: the part of an address the establishment,
// the correspondence, the accountant and each partner have alike.
struct DadosLocal {
    QString bairro;
    QString distrito;
    QString municipio;
    QString uf;
    QString cep;
    QString email;
    QString ddd;
    QString fone;
    QString fax;
    bool operator==(const DadosLocal &) const = default;
};

struct DadosIdentificacao {
    QString cpfCgc;
    QString inscricao;
    QString nome;
    QString fantasia;
    QString juntaComercial;
    QString capital;         // digits with two implied decimals, or empty
    QString inicioAtividade; // yyyymmdd, or empty
    bool operator==(const DadosIdentificacao &) const = default;
};

struct DadosEndereco {
    QString tipoLogradouro;
    QString logradouro;
    QString numero;
    QString complemento;
    DadosLocal local;
    QString codMunicipio; // held only for the home state
    QString alvara;
    QString areaUtilizada;
    QString qualificacaoPredio; // "1" owned, "2" rented, empty for none
    bool operator==(const DadosEndereco &) const = default;
};

struct DadosCorrespondencia {
    QString endereco;
    DadosLocal local;
    bool operator==(const DadosCorrespondencia &) const = default;
};

struct DadosQualificacao {
    QString naturezaJuridica;
    QString regiaoFiscal;
    QString regimeEnquadramento;
    QString tipoEstabelecimento;
    QString regimePagamento;
    QString atividade;
    // The compatibility outcomes, in the order of ColunasCompatibilidade().
    std::array<bool, 7> compatibilidade{};
    bool operator==(const DadosQualificacao &) const = default;
};

struct DadosContador {
    QString cpfCgc;
    QString crc; // UF, number, type and digit side by side, or empty
    QString nome;
    QString endereco;
    DadosLocal local;
    QString inicioEscrituracao;
    QString fimEscrituracao;
    bool livros = false;
    bool empregado = false;
    bool operator==(const DadosContador &) const = default;
};

struct DadosProdutorRural {
    QString condicao;
    QString tipoDocumento;
    QString numeroDocumento;
    QString terminoContrato;
    QString areaTotal;
    QString areaArrendada;
    QString areaCultivo;
    QString areaPasto;
    QString areaOutroEstado;
    QString cpfProprietario;
    QString nomeProprietario;
    QString atividades; // the secondary activities' codes, seven characters each
    bool operator==(const DadosProdutorRural &) const = default;
};

struct DadosResponsavel {
    QString cpf;
    QString local;
    bool operator==(const DadosResponsavel &) const = default;
};

struct DadosSocio {
    QString cpfCgc;
    QString cargo;
    QString rg;
    QString rgOrgao;
    QString rgUf;
    QString nome;
    QString endereco;
    DadosLocal local;
    QString participacao; // five digits, two of them decimals
    QString inicio;
    QString fim;
    bool natjurCargo = true;
    bool operator==(const DadosSocio &) const = default;
};

struct ValorFac {
    DadosIdentificacao identificacao;
    DadosEndereco endereco;
    DadosCorrespondencia correspondencia;
    DadosQualificacao qualificacao;
    DadosContador contador;
    DadosProdutorRural produtor;
    DadosResponsavel responsavel;
    bool operator==(const ValorFac &) const = default;
};

// The FAC of the key; 3021 when no row has it. Throws Erro.
ValorFac LeDadosFac(const EscopoBanco &banco, const ChaveFac &chave);
// The partner of the FAC with that key; 3021 when there is none. Throws Erro.
DadosSocio LeDadosSocio(const EscopoBanco &banco, const ChaveFac &fac, const QString &socio);

// The columns each tab's saver writes, with their values.
CamposValores ColunasDe(const DadosEndereco &d);
CamposValores ColunasDe(const DadosCorrespondencia &d);
CamposValores ColunasDe(const DadosQualificacao &d);
CamposValores ColunasDe(const DadosContador &d);
CamposValores ColunasDe(const DadosProdutorRural &d);
CamposValores ColunasDe(const DadosResponsavel &d);
CamposValores ColunasDe(const DadosSocio &d);

// What a change of key leaves of the FAC's other tabs: the rural producer's columns always
// emptied, and the premises' for a CPF; in the value, and as the columns to write.
void AplicaTrocaChave(ValorFac &fac, bool cpf);
CamposValores ColunasEsvaziadasPelaTrocaChave(bool cpf);
