#pragma once
// The month's declaration, quadro by quadro. There is no Save: every line added or removed,
// every value typed and every guide is written at once, and the declaration is totalled
// again when it opens, when page C is entered after a change and when it closes after one.

#include "MesDeclaracao.h"
#include "RegistroJanelas.h"
#include "ui_frmDeclaracao.h"

#include <QHash>
#include <QWidget>

#include <array>
#include <functional>

class frmDeclaracao : public QWidget, public SegueArquivoDados {
    Q_OBJECT
public:
    explicit frmDeclaracao(QWidget *parent = nullptr);

    // One month being entered: closed, its values stored, before the data file is replaced.
    bool guardaRegistro() const override { return true; }
    std::optional<RegistroDados> registroEditado() const override;
    bool registroPresente() const override;
    QString nomeRegistro() const override { return QStringLiteral("esta declaração"); }
    // Its taxpayer's row and months: its own and the one before, whose balance it takes.
    ExibicaoDados exibe() const override
    {
        return {RegistroDados::contribuinte(Inscricao()), PartesDados(ParteDados::Contribuintes) | ParteDados::Declaracoes};
    }
    // Its taxpayer read again (the header's name, what its regime locks); closed with nothing
    // written when its month is gone.
    void dadosMudaram(const MudancaDados &mudanca) override;

    // Opens the declaration of the month as a child window; false, with the window unloaded,
    // when that declaration does not exist.
    bool Abre(const MesDeclaracao &mes, const QString &nome);

    // What the declaration list's side hangs on this window; installed at start-up.
    struct Acoes {
        // Shows the declaration list again once the window closes.
        std::function<void()> mostraListaDeclaracoes;
    };
    static Acoes &acoes();

    // The tabs, by index.
    enum Aba { AbaA1, AbaA2, AbaA3, AbaB1, AbaB2, AbaB3, AbaC, AbaD, AbaE };

    bool Alterado() const { return booAlterado; }

    void Form_Load();
    void Form_Unload();
    void cmd_Fechar_Click();
    void optRetSim_Click();
    void optRetNao_Click();
    void mpgPaginas_Click(int PreviousTab);

    // Quadros A.1 to B.3 by index 0 to 5.
    void cmdAdiciona_Click(int quadro);
    void cmdRemove_Click(int quadro);
    void Zera_TextBox();

    // Page C.
    void CarregaApuracao();
    // False when the write failed (reported).
    bool SalvaApuracao(int intOpcao);
    // The write alone: its error is thrown, for the caller to tell once its transaction is over.
    void gravaApuracao(int intOpcao);
    void TotalizaApuracao();
    void TotalizaOutrosDebitos();
    void TotalizaOutrosCreditos();

    // Quadro E.
    void cmdAdicionaE_Click();
    void cmdRemoveE_Click();
    void TotalizaGarantido();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    // The user is leaving the window (its close button, or any close): checks a close skips are skipped.
    bool saindo() const;
    struct Quadro {
        CaixaCombinacao *combo;
        std::array<CaixaTexto *, 5> caixas;
        QPushButton *adiciona;
        QPushButton *remove;
        GradeTabela *grade;
        QString nome; // "A1" ... "B3"
    };

    void ligaQuadros();
    void ligaGrade(GradeTabela *grade, bool quadroD);
    void ligaPaginaC();
    void ligaQuadroE();
    void configuraGrades();
    void carregaGrades();
    void carregaCombos();
    void leContribuinte();
    void bloqueiaRegime();
    void estadoSaldoAnterior();

    // Grid events, on the grid that raised them.
    void grade_GotFocus(GradeTabela *grade);
    void grade_Change(GradeTabela *grade, bool quadroD);
    void grade_RowColChange(GradeTabela *grade);
    void grade_LostFocus(GradeTabela *grade, bool quadroD);
    void grade_Error(GradeTabela *grade, int &Response);
    bool regraVazio(GradeTabela *grade);
    GradeTabela *gradeDaAba(int aba) const;
    void gravaGrades();

    // The sum of quadro D's total column of the lines into its page C box, then page C saved and totalled.
    void totalizaOutros(const QStringList &linhas, QLineEdit *caixa, const QString &operacao);
    void caixaApuracao_LostFocus(CaixaTexto *caixa);
    void caixaInventario_LostFocus(CaixaTexto *caixa);
    void dataInventario_LostFocus(MaskEdBox *caixa);
    void cboReceita_Click();
    // A row page C's save found gone, told once (the page then shows the file's rows); while the
    // save runs inside a totalling, told when the totalling is over.
    void avisaLinhaSumida();
    void txt_NuDocumento_LostFocus();
    void txt_NuParcela_LostFocus();
    void limpaGuia();

    QString FormataCampoValor(QLineEdit *caixa);
    // The eight typed or summed boxes of page C whose leaving may total it.
    QList<CaixaTexto *> caixasApuracao() const;
    std::optional<QString> dataParaGravar(const MaskEdBox *caixa) const;
    QString Inscricao() const { return ui.lblInsc->text(); }
    QString Referencia() const { return ui.lblRef->text(); }

    Ui::frmDeclaracao ui;
    std::array<Quadro, 6> m_quadros{};
    bool booAlterado = false;
    QString strRegimePagamento;
    QString strInicioAtiv;
    int intUltimaLinha = -1;
    int intUltimaColuna = -1;
    QString strValorAnterior = QStringLiteral("0");
    QString strValorCelula;
    // The text each typed or summed box of page C had when the page was last loaded.
    QHash<QLineEdit *, QString> m_carregado;
    bool m_carregando = false;
    bool m_linhaSumida = false;
};
