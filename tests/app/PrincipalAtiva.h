#pragma once
// The program's main window as the user has it: shown at a working size and active, with a
// stored company FAC whose legal nature opens every tab of the editor.

#include "FixtureBanco.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QTest>

inline void InsereEmpresaCompleta(const QString &cnpj, const QString &nome)
{
    Executa("INSERT INTO CONTRIB (Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte, Co_natureza_juridica, "
            "Co_regime_pagam, Flg_valid, Flg_gera) VALUES (?, '01', ?, '01', '001', 'S', 'S')",
            {cnpj, nome});
}

// False when the window did not become active.
[[nodiscard]] inline bool MostraAtiva(frmPrincipal &principal)
{
    principal.setAttribute(Qt::WA_DeleteOnClose, false);
    principal.resize(1200, 860);
    principal.show();
    QApplication::setActiveWindow(&principal);
    return QTest::qWaitForWindowActive(&principal);
}
