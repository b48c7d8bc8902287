#pragma once
// The taxpayer editor: one FAC in eight tabs. This part holds the frame (mode, key, the
// tabs' enabled state and unsaved flags, the clock, the buttons of each tab) and the loading
// of every field with its stored copy; each tab's own rules, saver and restore plug into it.

#include "frmAbreContribuinte.h"
#include "ui_frmAtualizaContribuinte.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QPushButton;

class frmAtualizaContribuinte : public QWidget {
    Q_OBJECT
public:
    explicit frmAtualizaContribuinte(QWidget *parent = nullptr);
    ~frmAtualizaContribuinte() override;

    // The stored state registration (the stored copy of txtInscricao), and the picks of the pickers.
    QString strInscricao;
    QString strCodMunicipio;
    QString strCodAtividade;
    QString strNomeAtividade;

    // Mode (1 new, 2 alter) and key of the FAC to edit.
    void SinalizaAcao(int acao, const QString &cpfcgc, const QString &sequencial);
    void DesabilitaTabs();
    void HabilitaTabs();
    // Loads the FAC of the key into every field and fills the combos.
    void BuscaDadosContribuinte();
    void InicializaVars();
    void SetaCodigoSocio(const QString &cpfcgc);
    void MunicipioNoEstado();
    void CarregaMunicipios();
    void MunicipioOutroEstado();

    // Makes the tab current and gives the focus to the control of that name (none when empty).
    void MostraCampo(int aba, const QString &controle);
    // The FAC held, when one is stored (alter mode).
    std::optional<ChaveFac> FacEmEdicao() const;
    int intAcao() const { return m_intAcao; }
    bool booAbaSalva(int aba) const { return m_booAbaSalva.at(size_t(aba)); }
    // A field's stored copy (a text, or a list index for a combo), by the control's name.
    QVariant CopiaArmazenada(const QString &controle) const { return m_copias.value(controle); }
    // A code read from the data file for a combo filled afterwards, by the combo's name.
    QString CodigoArmazenado(const QString &controle) const { return m_codigos.value(controle); }

    QString CodigoNaturezaJuridica() const;
    QString CodigoRegiaoFiscal() const;
    QString CodigoRegimeEnquadramento() const;
    QString CodigoTipoEstabelecimento() const;
    QString CodigoRegimePagamento() const;
    QString CodigoTipoDocumento() const;
    QString SiglaTipoLogradouro() const;

    // The time the clock shows (tests inject one; empty puts the system clock back).
    static void DefineRelogio(std::function<QDateTime()> relogio);
    void Timer1_Timer();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void Form_Load();
    void CarregaDadosContribuinte();
    void mpgAtualizaContrib_Click(int anterior);
    void HabilitaBotoesAba(int aba);
    void MostraHora(const QDateTime &agora);

    Ui::frmAtualizaContribuinte ui;
    int m_intAcao = 0;
    QString m_strCpfCgc;
    QString m_strSequencial;
    QString m_strCodigoSocio;
    bool m_booSociosCarregados = false;
    bool m_booRestricaoSocio = false;
    bool m_booMunicipiosCarregados = false;
    std::array<bool, 8> m_booAbaSalva{true, true, true, true, true, true, true, true};
    QHash<QString, QVariant> m_copias;
    QHash<QString, QString> m_codigos;
    // Codes of the lookup combos' items, in list order, at their fixed widths.
    QHash<QString, QString> m_codigosCombo;
    // The seven compatibility results of the qualification tab: working and stored.
    QHash<QString, bool> m_flags;
    QHash<QString, bool> m_flagsArmazenados;
    int intNatJurAnterior = -1;
    int intRegEnqAnterior = -1;
    int intRegPagAnterior = -1;
    int intTipEstAnterior = -1;
    int intUfAnterior = -1;
    QTimer Timer1;
    QString m_horaMostrada;
    std::array<QPushButton *, 8> cmdSalvar{};
    std::array<QPushButton *, 8> cmdCancelar{};
    std::array<QPushButton *, 8> cmdFechar{};
};

// Opens the editor from the taxpayer list: a new FAC, the selected one, or the selected one at
// a tab and field (the FAC check's jump).
void AbreEditorNovo(frmAbreContribuinte &lista);
void AbreEditorAlterar(frmAbreContribuinte &lista);
void AbreEdicaoNoCampo(frmAbreContribuinte &lista, int aba, const QString &socio, bool foco, const QString &controle);
