#pragma once
// The payment-slip window: never shown, it issues a declaration's DAREs and holds the values
// through which the confirmation dialog hands each DARE back.

#include "ControleRelatorio.h"
#include "MesDeclaracao.h"
#include "ui_frmImprDare.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class relDARE;
struct ContribuinteDare;

// The declaration checks the issue runs first, as the declaration list offers them for its
// selection. Each tells the user why it stops.
struct VerificacoesDare {
    std::function<bool()> FacPreenchida;     // true: go on
    std::function<bool()> ReceitaPermitida;  // true: go on
    std::function<bool()> RecDif_902_908;    // true: stop
    std::function<bool()> TotalHorizCorreta; // true: go on
};

class frmImprDare : public QDialog {
    Q_OBJECT
public:
    explicit frmImprDare(QWidget *parent = nullptr);
    ~frmImprDare() override;

    QString strEndereco;     // the taxpayer's address line
    QString strMuniDistrito; // municipality, and " / " and district when there is one
    QString strVencimento;   // original due date dd/mm/aaaa
    QString strVenciAtu;     // due date confirmed, dd/mm/aaaa
    QString strPrincAtu;     // amounts confirmed, as money texts (1.234,56)
    QString strMultaAtu;
    QString strJurosAtu;
    QString strAcresAtu;
    QString strTotalAtu;
    bool booConfirmou = false; // the user confirmed the DARE
    QString strIndRef;         // months from the reference month to the due month, "1" to "9"

    // The report template control of print mode 2.
    ControleRelatorio DARE;

    // The checks of the declaration being paid; a check not given lets the issue go on.
    VerificacoesDare verificacoes;

    // Issues the DAREs of the declaration: one per receita with an amount, each confirmed by
    // the user, all printed in one job.
    void ImprimeDARE(const MesDeclaracao &mes);
    // Brings the two-character day down to the last day of the month.
    void DeterminaDia(QString &dia, int mes, int ano);

private:
    bool verificacoesPassam() const;
    void preparaImpressao(const ContribuinteDare &c, const MesDeclaracao &mes);
    // Prints one confirmed DARE; false when the run must end at once.
    bool imprimeDare(const QString &inscricao, const QString &receita, bool &impresso);

    Ui::frmImprDare ui;
    std::unique_ptr<relDARE> m_relatorio;
    bool m_modoModelo = false;
};
