/*
 * Prints the declaration delivery receipt in one of two ways. One passes the values as formulas to
 * a report control bound to recdisq.rpt; the other fills the labels of a page loaded from that
 * same file and prints it. Both take the same five inputs and join the two agency parts with " -
 * ".
 */
#include "ReciboDeclaracao.h"

#include "BancoArquivos.h"
#include "BancoRotinas.h"
#include "ControleRelatorio.h"
#include "Erro.h"
#include "Escolhas.h"
#include "ModeloRelatorio.h"
#include "Ponteiro.h"
#include "TrataErro.h"
#include "frmImprGiam.h"

namespace {
const QString ArquivoRecibo = QStringLiteral("recdisq.rpt");
}

void ImprimeReciboDeclaracao(ControleRelatorio &RecGiam, const QString &inscricao, const QString &referencia,
                             const QString &nome, const QString &agencia1, const QString &agencia2)
{
    try {
        RecGiam.setReportFileName(CaminhoNoPrograma(ArquivoRecibo));
        RecGiam.setDestination(1);
        RecGiam.setCopiesToPrinter(1);
        RecGiam.setFormulas(0, QStringLiteral("fmlinscricao= '") + inscricao + u'\'');
        RecGiam.setFormulas(1, QStringLiteral("fmlreferencia= '") + referencia + u'\'');
        QString n = nome;
        // The name is put in single quotes when TipoAspas returns 2, and in double quotes
        // otherwise.
        RecGiam.setFormulas(2, TipoAspas(n) == 2 ? QStringLiteral("fmlnome= '") + n + u'\''
                                                 : QStringLiteral("fmlnome= \"") + n + u'"');
        RecGiam.setFormulas(3, QStringLiteral("fmlagencia= '") + agencia1 + QStringLiteral(" - ") + agencia2 + u'\'');
        RecGiam.setFormulas(4, QStringLiteral("fmlvia= '") + ViaPrograma() + u'\'');
        RecGiam.setAction(1);
        // Slots 0 to 4 are emptied after the action, so the control keeps no receipt formulas for
        // its next report.
        for (int i = 0; i < 5; ++i)
            RecGiam.setFormulas(i, QString());
    } catch (const std::exception &e) {
        DefinePonteiro(Ponteiro::Padrao);
        // A cancelled choice ends quietly; any other failure is reported after the pointer is
        // reset.
        if (const auto *erro = dynamic_cast<const Erro *>(&e); erro && erro->numero() == ErroCancelamentoEscolha)
            return;
        TrataErroPendente(e);
    }
}

relReciboGiam::relReciboGiam()
    : m_pagina(ModeloRelatorio::carrega(CaminhoNoPrograma(ArquivoRecibo)).paginas({}, {}).first())
{}

void relReciboGiam::Imprimir(const QString &inscricao, const QString &referencia, const QString &nome,
                             const QString &agencia1, const QString &agencia2)
{
    m_pagina.defineTexto(QStringLiteral("lblInscricao"), inscricao);
    m_pagina.defineTexto(QStringLiteral("lblReferencia"), referencia);
    m_pagina.defineTexto(QStringLiteral("lblNome"), nome);
    m_pagina.defineTexto(QStringLiteral("lblAgencia"), agencia1 + QStringLiteral(" - ") + agencia2);
    m_pagina.defineTexto(QStringLiteral("lblVia"), ViaPrograma());
    m_pagina.Imprimir();
}
