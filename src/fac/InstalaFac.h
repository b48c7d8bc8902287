#pragma once
// Hangs the FAC commands on the taxpayer list's buttons ("Consistir", "Gerar Arq").

#include "ConsistenciaFac.h"

#include <QPair>
#include <QSet>

#include <map>
#include <optional>

// The check's lookups, answered from the register's rule tables. Each table is read whole at
// its first question and kept for the run: they hold a few rows, and a FAC with many partners
// asks of every one.
class ConsultasCadastro : public ConsultasFac {
public:
    bool indicador(IndicadorConsulta qual, const QString &codigo) override;
    bool cargoCompativel(const QString &natureza, const QString &cargo) override;
    bool contadorEhSocio(const QString &chave, const QString &sequencial, const QString &cpf) override;

private:
    std::map<int, QSet<QString>> m_sim;               // by indicator: the codes whose row holds "S"
    std::optional<QSet<QPair<QString, QString>>> m_proibidos; // natureza and cargo
};

// Installs the two commands on every taxpayer list window; called once at start-up.
void InstalaComandosFac();
