#pragma once
// Hangs the FAC commands on the taxpayer list's buttons ("Consistir", "Gerar Arq").

#include "ConsistenciaFac.h"

// The check's lookups, answered by the register's rule queries.
class ConsultasCadastro : public ConsultasFac {
public:
    bool indicador(IndicadorConsulta qual, const QString &codigo) override;
    bool cargoCompativel(const QString &natureza, const QString &cargo) override;
    bool contadorEhSocio(const QString &chave, const QString &sequencial, const QString &cpf) override;
};

// Installs the two commands on every taxpayer list window; called once at start-up.
void InstalaComandosFac();
