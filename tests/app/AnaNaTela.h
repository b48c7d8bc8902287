#pragma once
// The ground of the tests on a real X display with a window manager: the manager for the whole
// program, and for each row a data file of its own holding Ana's FAC and her month 06/2010, with
// the main window shown and active.

#include "FixtureCadastro.h"
#include "GerenteJanelas.h"
#include "InstalaTroca.h"
#include "JanelasDeTeste.h"
#include "NovaDeclaracao.h"
#include "PrincipalAtiva.h"

#include "frmAbreContribuinte.h"
#include "frmEscDec.h"
#include "frmPrincipal.h"

#include <QtTest>

#include <memory>

inline const QString Ana = QStringLiteral("12345678909");
inline const QString InscAna = QStringLiteral("00000000000191");

class AnaNaTela : public QObject {
protected:
    // The program's windows, without a manager of its own (one on the display already, or none).
    static void instalaJanelas()
    {
        InstalaCadastro();
        InstalaJanelasDeclaracao();
        InstalaTroca();
    }
    void instala()
    {
        instalaJanelas();
        m_gerente = std::make_unique<GerenteJanelas>();
        QVERIFY(m_gerente->gerindo());
    }
    // `linhas`: the month's operations beside its fixed lines.
    void abre(const QStringList &linhas = {})
    {
        m_pasta = std::make_unique<PastaCadastro>();
        InsereFac({Ana, "01", "ANA", "S", "S", InscAna});
        CriaDeclaracao(InscAna, QStringLiteral("201006"));
        for (const QString &linha : linhas)
            InsereLinha(InscAna, QStringLiteral("201006"), linha, {1, 0, 0, 0, 0});
        m_principal = std::make_unique<frmPrincipal>();
        QVERIFY(MostraAtiva(*m_principal));
    }
    void fecha()
    {
        DescarregaJanelas();
        m_principal.reset();
        m_pasta.reset();
    }

    std::unique_ptr<GerenteJanelas> m_gerente;
    std::unique_ptr<PastaCadastro> m_pasta;
    std::unique_ptr<frmPrincipal> m_principal;
};
