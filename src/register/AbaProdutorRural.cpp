// The rural producer tab: the taxpayer's condition on the property, its document, the areas,
// the owner and the secondary activities.

#include "frmAtualizaContribuinte.h"

#include "AjudantesEditor.h"
#include "Banco.h"
#include "Datas.h"
#include "FigurasBotoes.h"
#include "GravacaoContribuinte.h"
#include "MsgBox.h"
#include "RegrasEditor.h"
#include "RotinasCampo.h"
#include "TrataErro.h"
#include "frmEscolheAtividade.h"

namespace {
constexpr int DigitosArea = 7;
const QString CondicaoProprietario = QStringLiteral("01");
const QString MascaraPessoa = QStringLiteral("&&&.&&&.&&&-&&");
const QString MascaraCpf = QStringLiteral("###########");
}

std::array<QLineEdit *, 5> frmAtualizaContribuinte::CaixasArea() const
{
    return {ui.txtAreaTotal, ui.txtAreaOutroEstado, ui.txtAreaArrendada, ui.txtAreaCultivo, ui.txtAreaPasto};
}

void frmAtualizaContribuinte::LigaProdutor()
{
    ui.cmdIncluiAtvProdutor->setIcon(IconeFigura(Figura::PaginaEmBranco));
    ui.cmdExcluiAtvProdutor->setIcon(IconeFigura(Figura::CaixaComX));
    for (QLineEdit *area : CaixasArea()) {
        auto *caixa = static_cast<CaixaTexto *>(area);
        connect(caixa, &EntradaTexto::GotFocus, this, [caixa] { PreparaCampoDecimal(caixa); });
        connect(caixa, &EntradaTexto::KeyPress, this, [caixa](int &KeyAscii) { FiltraTeclaDecimal(KeyAscii, caixa); });
        connect(caixa, &EntradaTexto::LostFocus, this, [this, caixa] {
            ValidaCampoDecimal(caixa, DigitosArea);
            ComparaTexto(AbaEditor::ProdutorRural, caixa->objectName(), caixa->text());
        });
    }
    connect(ui.cmbCondicaoContribuinte, &CaixaCombinacao::LostFocus, this,
            &frmAtualizaContribuinte::cmbCondicaoContribuinte_LostFocus);
    connect(ui.txtCpfProprietario, &EntradaTexto::GotFocus, this, [this] {
        const QString digitos = DesformataCampoCpfCnpj(ui.txtCpfProprietario);
        ui.txtCpfProprietario->setMask(QString());
        ui.txtCpfProprietario->setText(digitos);
        ui.txtCpfProprietario->setMask(MascaraCpf);
    });
    connect(ui.txtCpfProprietario, &EntradaTexto::LostFocus, this, [this] {
        SaiCampoIdentificacao(ui.txtCpfProprietario, false);
        ComparaTexto(AbaEditor::ProdutorRural, QStringLiteral("txtCpfProprietario"), ui.txtCpfProprietario->text());
    });
    for (CaixaTexto *caixa : {ui.txtNomeProprietario, ui.txtNumeroDocumento})
        connect(caixa, &EntradaTexto::LostFocus, this,
                [this, caixa] { ComparaTexto(AbaEditor::ProdutorRural, caixa->objectName(), caixa->text()); });
    connect(ui.txtTerminoContrato, &EntradaTexto::LostFocus, this, [this] {
        ValidaData(ui.txtTerminoContrato, true);
        ComparaTexto(AbaEditor::ProdutorRural, QStringLiteral("txtTerminoContrato"), ui.txtTerminoContrato->text());
    });
    connect(ui.cmdIncluiAtvProdutor, &QPushButton::clicked, this, &frmAtualizaContribuinte::cmdIncluiAtvProdutor_Click);
    connect(ui.cmdExcluiAtvProdutor, &QPushButton::clicked, this, &frmAtualizaContribuinte::cmdExcluiAtvProdutor_Click);
}

// The owner or sole holder is the taxpayer: its CPF and name are copied (which does not count
// as a change by itself).
void frmAtualizaContribuinte::cmbCondicaoContribuinte_LostFocus()
{
    const int selecao = ui.cmbCondicaoContribuinte->ListIndex();
    if (selecao >= 0 && ui.cmbCondicaoContribuinte->List(selecao).left(2) == CondicaoProprietario) {
        ui.txtCpfProprietario->setMask(QString());
        ui.txtCpfProprietario->setText(ui.txtCpfCgc->text());
        ui.txtCpfProprietario->setMask(MascaraPessoa);
        ui.txtNomeProprietario->setText(ui.txtRazaoSocial->text());
    }
    ComparaIndice(AbaEditor::ProdutorRural, QStringLiteral("cmbCondicaoContribuinte"), selecao);
}

bool frmAtualizaContribuinte::AtividadeSecundariaExiste(const QString &codigo)
{
    for (int i = 0; i < ui.lstAtvSecundariaProdutor->ListCount(); ++i) {
        if (ui.lstAtvSecundariaProdutor->List(i).left(LarguraAtividade) == codigo) {
            MsgBox(QStringLiteral("Atividade Secundária já existe na listagem."), vbOKOnly, TituloAtencao);
            return true;
        }
    }
    return false;
}

void frmAtualizaContribuinte::cmdIncluiAtvProdutor_Click()
{
    strCodAtividade.clear();
    strNomeAtividade.clear();
    if (const std::optional<ItemEscolhido> escolhida = EscolheAtividade()) {
        strCodAtividade = escolhida->codigo;
        strNomeAtividade = escolhida->nome;
    }
    const QString item = ItemAtividade(strCodAtividade, strNomeAtividade);
    if (item.trimmed().isEmpty() || AtividadeSecundariaExiste(strCodAtividade))
        return;
    ui.lstAtvSecundariaProdutor->AddItem(item);
    MarcaAbaAlterada(AbaEditor::ProdutorRural);
}

void frmAtualizaContribuinte::cmdExcluiAtvProdutor_Click()
{
    if (ui.lstAtvSecundariaProdutor->ListCount() == 0) {
        MsgBox(QStringLiteral("Lista vazia."), vbOKOnly, TituloAtencao);
        ui.lstAtvSecundariaProdutor->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int selecionada = ui.lstAtvSecundariaProdutor->ListIndex();
    if (selecionada < 0) {
        MsgBox(QStringLiteral("Selecione, na listagem, a atividade a ser excluída."), vbOKOnly, TituloAtencao);
        ui.lstAtvSecundariaProdutor->setFocus(Qt::OtherFocusReason);
        return;
    }
    ui.lstAtvSecundariaProdutor->RemoveItem(selecionada);
    MarcaAbaAlterada(AbaEditor::ProdutorRural);
}

void frmAtualizaContribuinte::SalvaProdutor()
{
    if (ui.lstAtvSecundariaProdutor->ListCount() > AtividadesSecundariasMaximo) {
        MsgBox(MensagemLimiteAtividades(), vbOKOnly, TituloAtencao);
        return;
    }
    QStringList itens;
    for (int i = 0; i < ui.lstAtvSecundariaProdutor->ListCount(); ++i)
        itens << ui.lstAtvSecundariaProdutor->List(i);
    const QString atividades = JuntaAtividades(itens);
    // An area is written in hundredths only when it is one: a text the box kept after a refusal
    // is refused again here rather than stored at another scale.
    std::array<QString, 5> areas;
    for (size_t i = 0; i < areas.size(); ++i) {
        const std::optional<QString> area = ValorDecimalArmazenado(CaixasArea()[i]->text(), DigitosArea);
        if (!area) {
            MsgBox(MsgValorMuitoGrande, vbOKOnly, TituloAviso);
            CaixasArea()[i]->setFocus(Qt::OtherFocusReason);
            return;
        }
        areas[i] = *area;
    }
    QString proprietario = DesformataCampoCpfCnpj(ui.txtCpfProprietario);
    // Digits only, whatever mask the box had.
    proprietario.removeIf([](QChar c) { return c < u'0' || c > u'9'; });
    const int condicao = ui.cmbCondicaoContribuinte->ListIndex();
    const bool gravou =
        GravaColunasDaAba({{QStringLiteral("co_condicao_contribuinte"),
                            condicao < 0 ? QString() : ui.cmbCondicaoContribuinte->List(condicao).left(2)},
                           {QStringLiteral("Co_doc_propriedade"), CodigoTipoDocumento()},
                           {QStringLiteral("nu_doc_propriedade"), ui.txtNumeroDocumento->text()},
                           {QStringLiteral("da_final_contr_arrend"), DataParaAAAAMMDD(ui.txtTerminoContrato->text())},
                           {QStringLiteral("nu_area_total"), areas[0]},
                           {QStringLiteral("nu_area_arrendada"), areas[2]},
                           {QStringLiteral("nu_area_cultivo"), areas[3]},
                           {QStringLiteral("nu_area_pasto"), areas[4]},
                           {QStringLiteral("nu_area_outro_estado"), areas[1]},
                           {QStringLiteral("nu_cpf_proprietario_rural"), proprietario},
                           {QStringLiteral("no_proprietario_rural"), ui.txtNomeProprietario->text()},
                           {QStringLiteral("co_atv_secundaria"), atividades}});
    if (!gravou)
        return;
    m_codigos.insert(QStringLiteral("lstAtvSecundariaProdutor"), atividades);
    m_copias.insert(QStringLiteral("cmbCondicaoContribuinte"), condicao);
    m_copias.insert(QStringLiteral("cmbTipDoc"), ui.cmbTipDoc->ListIndex());
    for (QLineEdit *caixa : CaixasArea())
        m_copias.insert(caixa->objectName(), caixa->text());
    for (QLineEdit *caixa : std::initializer_list<QLineEdit *>{ui.txtNumeroDocumento, ui.txtTerminoContrato,
                                                               ui.txtCpfProprietario, ui.txtNomeProprietario})
        m_copias.insert(caixa->objectName(), caixa->text());
    ConcluiGravacao(AbaEditor::ProdutorRural);
}

void frmAtualizaContribuinte::RestauraProdutor()
{
    RepoeCampos({"txtAreaTotal", "txtAreaOutroEstado", "txtAreaArrendada", "txtAreaCultivo", "txtAreaPasto",
                 "cmbCondicaoContribuinte"});
    ui.txtCpfProprietario->setMask(QString());
    RepoeCampos({"txtCpfProprietario"});
    // An empty owner gets the digit mask, so that no punctuation can stand in for a CPF.
    ui.txtCpfProprietario->setMask(CopiaTexto(QStringLiteral("txtCpfProprietario")).isEmpty() ? MascaraCpf
                                                                                              : MascaraPessoa);
    RepoeCampos({"txtNomeProprietario", "cmbTipDoc", "txtNumeroDocumento", "txtTerminoContrato"});
    ui.lstAtvSecundariaProdutor->Clear();
    CarregaAtividadesSecundarias(ui.lstAtvSecundariaProdutor,
                                 m_codigos.value(QStringLiteral("lstAtvSecundariaProdutor")));
    MarcaAbaSalva(AbaEditor::ProdutorRural);
}
