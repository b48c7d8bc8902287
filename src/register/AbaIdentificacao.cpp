// The identification tab of the taxpayer editor: the key, the state registration, the names,
// the company's fields and the start of the activity; its saver creates a new FAC or changes
// the identification of a stored one, carrying partners and declarations along.

#include "frmAtualizaContribuinte.h"

#include "AbasEditor.h"

#include "AjudantesEditor.h"
#include "CaixaTexto.h"
#include "GravacaoContribuinte.h"
#include "ListaContribuintes.h"
#include "MsgBox.h"
#include "RegistroJanelas.h"
#include "RegrasCadastro.h"
#include "RegrasEditor.h"
#include "RotinasCampo.h"
#include "Texto.h"
#include "TrataErro.h"

namespace {
// Integer digits allowed in the share capital.
constexpr int DigitosCapital = 15;
// The commercial registry number's width once zero-padded.
constexpr int TamanhoJunta = 18;
// The first characters of a list row's name after a change of key or name.
constexpr int NomeNaLinha = 60;

// Digits only, padded with zeros on the left to the width once something was typed.
QString completaZeros(const QString &texto, int largura)
{
    // "123" at width 5 gives "00123". Empty text stays empty, and longer text is kept whole, not
    // cut.
    return texto.isEmpty() || texto.size() >= largura ? texto : texto.rightJustified(largura, u'0');
}
}

void frmAtualizaContribuinte::LigaIdentificacao()
{
    // The key box is wired on the window because leaving it opens or closes fields on the address
    // tab.
    connect(Identificacao().ui.txtCpfCgc, &EntradaTexto::GotFocus, this, &frmAtualizaContribuinte::txtCpfCgc_GotFocus);
    connect(Identificacao().ui.txtCpfCgc, &EntradaTexto::LostFocus, this,
            &frmAtualizaContribuinte::txtCpfCgc_LostFocus);
}

void PaginaIdentificacao::Liga(JanelaDasAbas &janela)
{
    // Set first because every lambda and slot below reads the saved FAC through it.
    m_janela = &janela;
    ComparaAoSair(AbaEditor::Identificacao, ui.txtRazaoSocial,
                  [this] { return m_janela->FacSalva().identificacao.nome; });
    ComparaAoSair(AbaEditor::Identificacao, ui.txtNomeFantasia,
                  [this] { return m_janela->FacSalva().identificacao.fantasia; });
    // The first three fields' labels in dark blue, the others in the highlight colour.
    int ordem = 0;
    for (QLabel *rotulo : {ui.lbl_txtCpfCgc, ui.lbl_txtInscricao, ui.lbl_txtRazaoSocial, ui.lbl_txtNomeFantasia,
                           ui.lbl_txtCapitalSocial, ui.lbl_txtJuntaComercial, ui.lbl_txtDataInicioAtv}) {
        QPalette p = rotulo->palette();
        // ordem takes 0, 1 and 2 for the first three labels.
        p.setColor(QPalette::WindowText, ordem++ < 3 ? QColor(0, 0, 128) : p.color(QPalette::Highlight));
        rotulo->setPalette(p);
    }
    // Both boxes accept only digit keys.
    for (CaixaTexto *numerico : {ui.txtInscricao, ui.txtJuntaComercial})
        connect(numerico, &EntradaTexto::KeyPress, this,
                [numerico](int &KeyAscii) { FiltraTeclaNumerica(KeyAscii, numerico); });
    connect(ui.txtInscricao, &EntradaTexto::LostFocus, this, &PaginaIdentificacao::txtInscricao_LostFocus);
    connect(ui.txtJuntaComercial, &EntradaTexto::LostFocus, this, &PaginaIdentificacao::txtJuntaComercial_LostFocus);
    connect(ui.txtDataInicioAtv, &EntradaTexto::LostFocus, this, &PaginaIdentificacao::txtDataInicioAtv_LostFocus);
    connect(ui.txtCapitalSocial, &EntradaTexto::GotFocus, this, [this] { PreparaCampoDecimal(ui.txtCapitalSocial); });
    connect(ui.txtCapitalSocial, &EntradaTexto::KeyPress, this,
            [this](int &KeyAscii) { FiltraTeclaDecimal(KeyAscii, ui.txtCapitalSocial); });
    connect(ui.txtCapitalSocial, &EntradaTexto::LostFocus, this, &PaginaIdentificacao::txtCapitalSocial_LostFocus);
}

void frmAtualizaContribuinte::HabilitaCamposEmpresa(bool cpf)
{
    // The closed state is kept in m_camposEmpresaFechados as well as applied. The boxes are
    // touched only on tabs already built.
    m_camposEmpresaFechados = cpf;
    std::vector<QLineEdit *> caixas;
    if (Construida(AbaEditor::Identificacao))
        caixas.insert(caixas.end(), {Identificacao().ui.txtJuntaComercial, Identificacao().ui.txtCapitalSocial});
    if (Construida(AbaEditor::Endereco)) {
        caixas.insert(caixas.end(), {Endereco().ui.txtAlvara, Endereco().ui.txtAreaUtilizada});
        // The premises options are disabled but not cleared here. MostraCamposEmpresa clears them
        // with DesmarcaPredio.
        Endereco().ui.optAlugado->setEnabled(!cpf);
        Endereco().ui.optProprio->setEnabled(!cpf);
    }
    for (QLineEdit *caixa : caixas) {
        // Boxes are emptied only on closing. Reopening leaves them empty, with the window's own
        // base colour.
        if (cpf)
            caixa->clear();
        caixa->setEnabled(!cpf);
        QPalette p = caixa->palette();
        p.setColor(QPalette::Base, cpf ? FundoDesabilitado : palette().color(QPalette::Base));
        caixa->setPalette(p);
    }
}

void PaginaIdentificacao::Mostra(const DadosIdentificacao &d)
{
    // The mask is cleared before the key is shown in display form.
    ui.txtCpfCgc->setMask(QString());
    ui.txtCpfCgc->setText(PadraoChave(d.cpfCgc));
    ui.txtInscricao->setText(d.inscricao);
    ui.txtRazaoSocial->setText(d.nome);
    ui.txtNomeFantasia->setText(d.fantasia);
    ui.txtJuntaComercial->setText(d.juntaComercial);
    FormataCampoValor(ui.txtCapitalSocial, d.capital);
    FormataCampoData(ui.txtDataInicioAtv, d.inicioAtividade);
}

// The company's fields follow the key shown (a CPF's are empty and closed).
void frmAtualizaContribuinte::MostraIdentificacao(const DadosIdentificacao &d)
{
    Identificacao().Mostra(d);
    // The key counts as a CPF when its trimmed length is TamanhoCPF.
    HabilitaCamposEmpresa(d.cpfCgc.trimmed().size() == TamanhoCPF);
}

DadosIdentificacao PaginaIdentificacao::Mostrado() const
{
    const QString capital = ui.txtCapitalSocial->text();
    return DadosIdentificacao{DesformataCampoCpfCnpj(ui.txtCpfCgc),
                              ui.txtInscricao->text(),
                              ui.txtRazaoSocial->text(),
                              ui.txtNomeFantasia->text(),
                              ui.txtJuntaComercial->text(),
                              ValorDecimalArmazenado(capital, DigitosCapital).value_or(capital),
                              DataParaAAAAMMDD(ui.txtDataInicioAtv->text())};
}

void frmAtualizaContribuinte::txtCpfCgc_GotFocus()
{
    // Unlike the accountant's key box, an empty box is not prepared on entry.
    if (!Identificacao().ui.txtCpfCgc->text().isEmpty())
        PreparaCampoCpfCnpj(Identificacao().ui.txtCpfCgc);
}

void frmAtualizaContribuinte::txtCpfCgc_LostFocus()
{
    // The key is validated first, so the lookup below sees only what validation left.
    ValidaCampoCpfCnpj(Identificacao().ui.txtCpfCgc, false);
    const QString digitos = DesformataCampoCpfCnpj(Identificacao().ui.txtCpfCgc);
    const QString salva = m_salva.identificacao.cpfCgc;
    // The lookup runs for a new FAC, or when the key differs from the saved one.
    if (!digitos.isEmpty() && (m_intAcao == 1 || digitos != salva)) {
        bool cadastrada = false;
        try {
            cadastrada = NaturezaJuridicaCadastrada(digitos);
        } catch (const std::exception &e) {
            // A failed lookup is reported and treated as not registered.
            TrataErroPendente(e);
        }
        if (cadastrada) {
            MsgBox(QStringLiteral("Não permitida nova inclusão\npara este contribuinte."), vbOKOnly, TituloAtencao);
            // The mask is dropped to empty the box, set again, and focus returned. The return
            // skips the field update and the comparison.
            Identificacao().ui.txtCpfCgc->setMask(QString());
            Identificacao().ui.txtCpfCgc->clear();
            Identificacao().ui.txtCpfCgc->setMask(MascaraCpfCnpj);
            Identificacao().ui.txtCpfCgc->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // Here the key's length is taken from the bare digits.
    HabilitaCamposEmpresa(digitos.trimmed().size() == TamanhoCPF);
    Compara(AbaEditor::Identificacao, digitos, salva);
}

void PaginaIdentificacao::txtInscricao_LostFocus()
{
    if (!ui.txtInscricao->text().isEmpty()) {
        // Padded with zeros to the registration's width, then validated. An invalid one is
        // emptied, and the comparison below still runs against the emptied box.
        ui.txtInscricao->setText(completaZeros(ui.txtInscricao->text(), TamanhoInscricaoEstadual));
        if (!ValidaInscricaoEstadual(ui.txtInscricao->text())) {
            MsgBox(MensagemInscricaoIncorreta(ui.txtInscricao->text()), vbOKOnly, TituloAtencao);
            ui.txtInscricao->clear();
            ui.txtInscricao->setFocus(Qt::OtherFocusReason);
        }
    }
    m_janela->Compara(AbaEditor::Identificacao, ui.txtInscricao->text(), m_janela->FacSalva().identificacao.inscricao);
}

void PaginaIdentificacao::txtJuntaComercial_LostFocus()
{
    // Empty stays empty. Otherwise the number is padded to 18.
    ui.txtJuntaComercial->setText(completaZeros(ui.txtJuntaComercial->text(), TamanhoJunta));
    m_janela->Compara(AbaEditor::Identificacao, ui.txtJuntaComercial->text(),
                      m_janela->FacSalva().identificacao.juntaComercial);
}

void PaginaIdentificacao::txtDataInicioAtv_LostFocus()
{
    ValidaData(ui.txtDataInicioAtv, false);
    m_janela->Compara(AbaEditor::Identificacao, DataParaAAAAMMDD(ui.txtDataInicioAtv->text()),
                      m_janela->FacSalva().identificacao.inicioAtividade);
}

void PaginaIdentificacao::txtCapitalSocial_LostFocus()
{
    // Checked at 15 integer digits, then compared with the saved amount in display form.
    ValidaCampoDecimal(ui.txtCapitalSocial, DigitosCapital);
    m_janela->Compara(AbaEditor::Identificacao, ui.txtCapitalSocial->text(),
                      TextoValorArmazenado(m_janela->FacSalva().identificacao.capital));
}

void frmAtualizaContribuinte::SalvaIdentificacao()
{
    // The order: key validity, then the capital's scale, then the registration rules, and only
    // then the write.
    QString chave = DesformataCampoCpfCnpj(Identificacao().ui.txtCpfCgc);
    if (!ValidaCpfCnpj(chave)) {
        MsgBox(QStringLiteral("CPF/CNPJ incorreto.\nNão pode gravar contribuinte com CPF/CNPJ incorreto."), vbOKOnly,
               TituloAviso);
        return;
    }
    // An amount the box could not format (left as typed after a refusal) is never stored at
    // another scale.
    const std::optional<QString> capital =
        ValorDecimalArmazenado(Identificacao().ui.txtCapitalSocial->text(), DigitosCapital);
    if (!capital) {
        MsgBox(MsgValorMuitoGrande, vbOKOnly, TituloAviso);
        Identificacao().ui.txtCapitalSocial->setFocus(Qt::OtherFocusReason);
        return;
    }
    const DadosIdentificacao dados = Identificacao().Mostrado();
    const QString inscricaoAnterior = m_salva.identificacao.inscricao;
    try {
        MudancaIdentificacao mudanca;
        mudanca.inscricaoAnterior = inscricaoAnterior;
        // The registration rules apply only when it changed.
        if (dados.inscricao != inscricaoAnterior) {
            // A non-empty new registration already counted for another taxpayer refuses the save.
            if (!dados.inscricao.isEmpty() && ContaInscricaoEstadual(dados.inscricao)) {
                MsgBox(QStringLiteral("Inscrição Estadual em uso por outro contribuinte.\nAtualização não pode ser "
                                      "efetuada !"),
                       vbOKOnly, TituloAtencao);
                Identificacao().ui.txtInscricao->setFocus(Qt::OtherFocusReason);
                return;
            }
            // Declarations are looked for only under a non-empty previous registration.
            const bool temDeclaracoes = !inscricaoAnterior.isEmpty() && ContaDeclaracoesInscricao(inscricaoAnterior);
            // Emptying a registration that has declarations needs a confirmation. No cancels
            // without writing, Yes asks the write to delete them.
            if (temDeclaracoes && dados.inscricao.isEmpty()) {
                if (MsgBox(QStringLiteral("Gravar a inscrição estadual em branco irá ocasionar a\nEXCLUSÃO das "
                                          "DECLARAÇÕES já cadastradas para tal contribuinte.\nConfirma atualização e "
                                          "conseqüente exclusão de declarações ?"),
                           vbYesNo | vbDefaultButton1, TituloAtencao) == vbNo)
                    return;
                mudanca.excluiDeclaracoes = true;
            } else if (temDeclaracoes) {
                // Two sets of declarations would mix under one registration.
                if (ContaDeclaracoesInscricao(dados.inscricao)) {
                    MsgBox(QStringLiteral("Já existem declarações cadastradas para a nova inscrição estadual.\n"
                                          "Atualização não pode ser efetuada !"),
                           vbOKOnly, TituloAtencao);
                    Identificacao().ui.txtInscricao->setFocus(Qt::OtherFocusReason);
                    return;
                }
                mudanca.moveDeclaracoes = true;
            }
        }

        // The list window only if it is loaded, otherwise null.
        auto *lista = RegistroJanelas::SeCarregada<frmAbreContribuinte>();
        // m_intAcao 1 inserts a new FAC and then becomes 2, so a later save of the same FAC takes
        // the change path.
        if (m_intAcao == 1) {
            // Checked again here: the key box's own check runs only when the box is left.
            if (NaturezaJuridicaCadastrada(chave)) {
                MsgBox(QStringLiteral("Não permitida nova inclusão\npara este contribuinte."), vbOKOnly, TituloAtencao);
                return;
            }
            const SequencialNovo novo = ProximoSequencial(chave);
            // The result is not used. An empty sequence stops the save whether or not a refusal
            // was shown.
            MostraRecusa(novo.recusa);
            const QString &sequencial = novo.sequencial;
            if (sequencial.isEmpty())
                return;
            {
                // confirma is reached only when IncluiContribuinte returns. A throw skips it and
                // goes to the catch below.
                EscopoBanco banco;
                TransacaoBanco transacao(banco);
                IncluiContribuinte(banco, dados, sequencial);
                transacao.confirma();
            }
            // The window takes the new key and sequence only after the commit, then enables the
            // tabs and reloads from the database.
            m_intAcao = 2;
            m_strCpfCgc = chave;
            m_strSequencial = sequencial;
            if (lista)
                lista->lstContribRefresh(chave, sequencial);
            HabilitaTabs();
            BuscaDadosContribuinte();
        } else {
            mudanca.anterior = ChaveFac{m_strCpfCgc, m_strSequencial};
            // The sequence is kept unless the CNPJ-to-CPF case below gives a new one. A CPF turned
            // CNPJ keeps it.
            mudanca.sequencial = m_strSequencial;
            // A CNPJ turned CPF joins that person's FACs under its next sequence.
            if (chave.size() == TamanhoCPF && m_strCpfCgc.size() == TamanhoCNPJ) {
                const SequencialNovo novo = ProximoSequencial(chave);
                MostraRecusa(novo.recusa);
                mudanca.sequencial = novo.sequencial;
                if (mudanca.sequencial.isEmpty())
                    return;
            }
            mudanca.trocaChave = m_strCpfCgc != chave;
            if (mudanca.trocaChave)
                mudanca.naturezaCompativel = ValidaNaturezaJuridica(CodigoNaturezaJuridica(), chave, QString()).sim;
            // Partners go along with a change of key or of name.
            mudanca.levaSocios = mudanca.trocaChave || m_salva.identificacao.nome != dados.nome;
            {
                EscopoBanco banco;
                TransacaoBanco transacao(banco);
                AlteraIdentificacao(banco, dados, mudanca);
                // Invalidation under the new key runs in the same transaction as the change.
                InvalidaNoBanco(banco, ChaveFac{chave, mudanca.sequencial});
                transacao.confirma();
            }
            // The in-memory key, sequence and saved identification follow only after the commit.
            m_strCpfCgc = chave;
            m_strSequencial = mudanca.sequencial;
            m_salva.identificacao = dados;
            if (mudanca.trocaChave)
                TrocaChaveGravada(mudanca.naturezaCompativel);
            // The list's row follows only while the list shows it.
            if (mudanca.levaSocios && lista && lista->intIndLstContrib >= 0) {
                // The row text is rebuilt with the key and the first 60 characters of the name,
                // and the new sequence is stored at position 2 of the row.
                lista->DefineTextoLinha(lista->intIndLstContrib,
                                        TextoLinhaContribuinte(chave, dados.nome.left(NomeNaLinha)));
                lista->InMatContrib(lista->intIndLstContrib, 2, mudanca.sequencial);
            }
            InvalidaNaLista();
        }
        // The rural producer tab is enabled only for a key of CPF length.
        ui.mpgAtualizaContrib->setTabEnabled(IndiceAba(AbaEditor::ProdutorRural), chave.size() == TamanhoCPF);
        MarcaAbaSalva(AbaEditor::Identificacao);
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}

// What leaving the key box did to the address tab (the company's fields closed or opened) is
// undone with the key.
void frmAtualizaContribuinte::RestauraIdentificacao()
{
    const bool cpfMostrado = ChaveMostradaCpf();
    MostraIdentificacao(m_salva.identificacao);
    // Example: a CNPJ typed over a saved CPF opened the company fields. Restoring the CPF closes
    // them again, and the reverse shows the saved alvará, area and premises.
    if (cpfMostrado != ChaveMostradaCpf())
        MostraCamposEmpresa(m_salva.endereco);
    MarcaAbaSalva(AbaEditor::Identificacao);
}

// The change of key emptied columns of other tabs in the data file: their saved values follow,
// so that no Cancel brings the old ones back. The rural producer's values still shown are
// unsaved data of a CPF's tab from here on.
void frmAtualizaContribuinte::TrocaChaveGravada(bool naturezaCompativel)
{
    // The rural producer's tab shows what it held before the change, as the values it may lose.
    if (!(m_salva.produtor == DadosProdutorRural{}))
        Aba(AbaEditor::ProdutorRural);
    const bool cpf = m_strCpfCgc.trimmed().size() == TamanhoCPF;
    // The saved copy is brought to what the key change left in the data file, for CPF or CNPJ.
    AplicaTrocaChave(m_salva, cpf);
    // The legal-nature compatibility flag is set on the built Qualificacao page and in the saved
    // copy, so both agree.
    const std::size_t tippes = IndiceCompatibilidade(QStringLiteral("Flg_natjur_tippes"));
    if (Construida(AbaEditor::Qualificacao))
        Qualificacao().DefineCompatibilidade(tippes, naturezaCompativel);
    m_salva.qualificacao.compatibilidade[tippes] = naturezaCompativel;
    // A tab not made shows the saved values when it is.
    if (!Construida(AbaEditor::ProdutorRural) || ProdutorRural().Mostrado() == m_salva.produtor)
        return;
    // For a CPF, the tab is flagged unsaved, so the old values still shown are offered to be
    // saved. For a CNPJ, it shows the saved values instead.
    if (cpf)
        m_booAbaSalva.at(PosicaoAba(AbaEditor::ProdutorRural)) = false;
    else
        MostraProdutor(m_salva.produtor);
}
