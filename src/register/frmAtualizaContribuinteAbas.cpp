// The frame's part of each tab: the handlers whose rules reach other tabs or the window's
// state, and each tab's save and restore of the FAC's last saved value.

#include "frmAtualizaContribuinte.h"
#include "Foco.h"

#include "AbasEditor.h"

#include "AjudantesEditor.h"
#include "Banco.h"
#include "CaixaTexto.h"
#include "EntradaTexto.h"
#include "GravacaoContribuinte.h"
#include "ListaContribuintes.h"
#include "MsgBox.h"
#include "RegistroJanelas.h"
#include "RegrasCadastro.h"
#include "RegrasEditor.h"
#include "RotinasCampo.h"
#include "TrataErro.h"

#include <QHeaderView>
#include <QSignalBlocker>

namespace {
// The first characters of a list row's name after a change of key or name.
constexpr int NomeNaLinha = 60;
const QString CondicaoProprietario = QStringLiteral("01");
const QString MascaraPessoa = QStringLiteral("&&&.&&&.&&&-&&");
}

// Identification tab

void frmAtualizaContribuinte::LigaIdentificacao()
{
    connect(Identificacao().ui.txtCpfCgc, &EntradaTexto::GotFocus, this, &frmAtualizaContribuinte::txtCpfCgc_GotFocus);
    connect(Identificacao().ui.txtCpfCgc, &EntradaTexto::LostFocus, this,
            &frmAtualizaContribuinte::txtCpfCgc_LostFocus);
}

void frmAtualizaContribuinte::HabilitaCamposEmpresa(bool cpf)
{
    m_camposEmpresaFechados = cpf;
    std::vector<QLineEdit *> caixas;
    if (Construida(AbaEditor::Identificacao))
        caixas.insert(caixas.end(), {Identificacao().ui.txtJuntaComercial, Identificacao().ui.txtCapitalSocial});
    if (Construida(AbaEditor::Endereco)) {
        caixas.insert(caixas.end(), {Endereco().ui.txtAlvara, Endereco().ui.txtAreaUtilizada});
        Endereco().ui.optAlugado->setEnabled(!cpf);
        Endereco().ui.optProprio->setEnabled(!cpf);
    }
    for (QLineEdit *caixa : caixas) {
        if (cpf)
            caixa->clear();
        caixa->setEnabled(!cpf);
        QPalette p = caixa->palette();
        p.setColor(QPalette::Base, cpf ? FundoDesabilitado : palette().color(QPalette::Base));
        caixa->setPalette(p);
    }
}

// The company's fields follow the key shown (a CPF's are empty and closed).
void frmAtualizaContribuinte::MostraIdentificacao(const DadosIdentificacao &d)
{
    Identificacao().Mostra(d);
    HabilitaCamposEmpresa(d.cpfCgc.trimmed().size() == TamanhoCPF);
}

void frmAtualizaContribuinte::txtCpfCgc_GotFocus()
{
    if (!Identificacao().ui.txtCpfCgc->text().isEmpty())
        PreparaCampoCpfCnpj(Identificacao().ui.txtCpfCgc);
}

void frmAtualizaContribuinte::txtCpfCgc_LostFocus()
{
    ValidaCampoCpfCnpj(Identificacao().ui.txtCpfCgc, false);
    const QString digitos = DesformataCampoCpfCnpj(Identificacao().ui.txtCpfCgc);
    const QString salva = m_salva.identificacao.cpfCgc;
    if (!digitos.isEmpty() && (m_intAcao == 1 || digitos != salva)) {
        bool cadastrada = false;
        try {
            cadastrada = NaturezaJuridicaCadastrada(digitos);
        } catch (const std::exception &e) {
            TrataErroPendente(e);
        }
        if (cadastrada) {
            MsgBox(QStringLiteral("Não permitida nova inclusão\npara este contribuinte."), vbOKOnly, TituloAtencao);
            Identificacao().ui.txtCpfCgc->setMask(QString());
            Identificacao().ui.txtCpfCgc->clear();
            Identificacao().ui.txtCpfCgc->setMask(MascaraCpfCnpj);
            EntraNoCampo(Identificacao().ui.txtCpfCgc);
            return;
        }
    }
    HabilitaCamposEmpresa(digitos.trimmed().size() == TamanhoCPF);
    Compara(AbaEditor::Identificacao, digitos, salva);
}

void frmAtualizaContribuinte::SalvaIdentificacao()
{
    QString chave = DesformataCampoCpfCnpj(Identificacao().ui.txtCpfCgc);
    if (!ValidaCpfCnpj(chave)) {
        MsgBox(QStringLiteral("CPF/CNPJ incorreto.\nNão pode gravar contribuinte com CPF/CNPJ incorreto."), vbOKOnly,
               TituloAviso);
        return;
    }
    if (!Identificacao().ConfereCapital())
        return;
    const DadosIdentificacao dados = Identificacao().Mostrado();
    const QString inscricaoAnterior = m_salva.identificacao.inscricao;
    try {
        MudancaIdentificacao mudanca;
        mudanca.inscricaoAnterior = inscricaoAnterior;
        if (dados.inscricao != inscricaoAnterior) {
            if (!dados.inscricao.isEmpty() && ContaInscricaoEstadual(dados.inscricao)) {
                MsgBox(QStringLiteral("Inscrição Estadual em uso por outro contribuinte.\nAtualização não pode ser "
                                      "efetuada !"),
                       vbOKOnly, TituloAtencao);
                EntraNoCampo(Identificacao().ui.txtInscricao);
                return;
            }
            const bool temDeclaracoes = !inscricaoAnterior.isEmpty() && ContaDeclaracoesInscricao(inscricaoAnterior);
            const RegistroDados declaracoes = RegistroDados::contribuinte(inscricaoAnterior);
            if (temDeclaracoes && dados.inscricao.isEmpty()) {
                // A declaration open in the entry window is never deleted under it.
                if (RegistroJanelas::EmEdicao(declaracoes, this)) {
                    MsgBox(MsgDeclaracaoEmEdicao);
                    return;
                }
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
                    EntraNoCampo(Identificacao().ui.txtInscricao);
                    return;
                }
                // A declaration open in the entry window is stored and closed under the old
                // registration before its rows move; a Cancel there keeps everything as it is.
                if (!RegistroJanelas::FechaEmEdicao(declaracoes, this))
                    return;
                mudanca.moveDeclaracoes = true;
            }
        }

        auto *lista = ListaDoEditor::Aberta();
        if (m_intAcao == 1) {
            // Checked again here: the key box's own check runs only when the box is left.
            if (NaturezaJuridicaCadastrada(chave)) {
                MsgBox(QStringLiteral("Não permitida nova inclusão\npara este contribuinte."), vbOKOnly, TituloAtencao);
                return;
            }
            const SequencialNovo novo = ProximoSequencial(chave);
            MostraRecusa(novo.recusa);
            const QString &sequencial = novo.sequencial;
            if (sequencial.isEmpty())
                return;
            {
                EscopoBanco banco;
                TransacaoBanco transacao(banco);
                IncluiContribuinte(banco, dados, sequencial);
                transacao.confirma();
            }
            m_intAcao = 2;
            m_strCpfCgc = chave;
            m_strSequencial = sequencial;
            if (lista)
                lista->lstContribRefresh(chave, sequencial);
            HabilitaTabs();
            BuscaDadosContribuinte();
        } else {
            mudanca.anterior = ChaveFac{m_strCpfCgc, m_strSequencial};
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
            mudanca.levaSocios = mudanca.trocaChave || m_salva.identificacao.nome != dados.nome;
            {
                EscopoBanco banco;
                TransacaoBanco transacao(banco);
                AlteraIdentificacao(banco, dados, mudanca);
                InvalidaNoBanco(banco, ChaveFac{chave, mudanca.sequencial});
                transacao.confirma();
            }
            m_strCpfCgc = chave;
            m_strSequencial = mudanca.sequencial;
            m_salva.identificacao = dados;
            if (mudanca.trocaChave)
                TrocaChaveGravada(mudanca.naturezaCompativel);
            // The list's row follows only while the list shows it.
            if (mudanca.levaSocios && lista && lista->LinhaEmEdicao() >= 0) {
                lista->DefineTextoLinha(lista->LinhaEmEdicao(),
                                        TextoLinhaContribuinte(chave, dados.nome.left(NomeNaLinha)));
                lista->InMatContrib(lista->LinhaEmEdicao(), 2, mudanca.sequencial);
            }
            InvalidaNaLista();
        }
        ui.mpgAtualizaContrib->setTabEnabled(IndiceAba(AbaEditor::ProdutorRural), chave.size() == TamanhoCPF);
        MarcaAbaSalva(AbaEditor::Identificacao);
    } catch (const std::exception &e) {
        TrataFalhaGravacao(this, e, nomeRegistro());
    }
}

// What leaving the key box did to the address tab (the company's fields closed or opened) is
// undone with the key.
void frmAtualizaContribuinte::RestauraIdentificacao()
{
    const bool cpfMostrado = ChaveMostradaCpf();
    MostraIdentificacao(m_salva.identificacao);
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
    AplicaTrocaChave(m_salva, cpf);
    const std::size_t tippes = IndiceCompatibilidade(QStringLiteral("Flg_natjur_tippes"));
    if (Construida(AbaEditor::Qualificacao))
        Qualificacao().DefineCompatibilidade(tippes, naturezaCompativel);
    m_salva.qualificacao.compatibilidade[tippes] = naturezaCompativel;
    // A tab not made shows the saved values when it is.
    if (!Construida(AbaEditor::ProdutorRural) || ProdutorRural().Mostrado() == m_salva.produtor)
        return;
    if (cpf)
        m_booAbaSalva.at(PosicaoAba(AbaEditor::ProdutorRural)) = false;
    else
        MostraProdutor(m_salva.produtor);
}

// Address tab

void frmAtualizaContribuinte::LigaEndereco()
{
    Endereco().ui.dbgMunicipio->setWordWrap(false);
    Endereco().ui.dbgMunicipio->horizontalHeader()->setStretchLastSection(true);
    connect(Endereco().ui.cmbUf, &CaixaCombinacao::LostFocus, this, &frmAtualizaContribuinte::cmbUf_LostFocus);
    connect(Endereco().ui.cmdMunicipio, &QPushButton::clicked, this, &frmAtualizaContribuinte::cmdMunicipio_Click);
    connect(Endereco().ui.dbgMunicipio, &GradeConsulta::DblClick, this, &frmAtualizaContribuinte::EscolheMunicipio);
    connect(Endereco().ui.dbgMunicipio, &GradeConsulta::KeyPress, this,
            &frmAtualizaContribuinte::dbgMunicipio_KeyPress);
}

// The premises follow the key shown, the municipality's mode the UF.
void frmAtualizaContribuinte::MostraEndereco(const DadosEndereco &d)
{
    Endereco().Mostra(d);
    MostraCamposEmpresa(d);
    strCodMunicipio = d.codMunicipio;
    intUfAnterior = Endereco().ui.cmbUf->ListIndex();
    MostraModoMunicipio();
}

void frmAtualizaContribuinte::MostraCamposEmpresa(const DadosEndereco &d)
{
    if (ChaveMostradaCpf()) {
        HabilitaCamposEmpresa(true);
        // A CPF's premises are its own, which is what its save writes; no click rule runs, as
        // the choice is not the user's.
        const QSignalBlocker semClique(Endereco().ui.optProprio);
        Endereco().ui.optProprio->setValue(true);
        return;
    }
    Endereco().MostraPredio(d);
}

void frmAtualizaContribuinte::MostraModoMunicipio()
{
    if (PaginaEditor::TextoDoCombo(Endereco().ui.cmbUf) == PaginaEndereco::UfDoEstado)
        MunicipioNoEstado();
    else
        MunicipioOutroEstado();
}

DadosEndereco frmAtualizaContribuinte::EnderecoMostrado() const
{
    DadosEndereco d = Endereco().Mostrado();
    // The code is kept for the home state only.
    d.codMunicipio = d.local.uf == PaginaEndereco::UfDoEstado ? strCodMunicipio : QString();
    return d;
}

void frmAtualizaContribuinte::cmbUf_LostFocus()
{
    const int selecao = Endereco().ui.cmbUf->ListIndex();
    if (selecao != intUfAnterior) {
        // The code goes with the name: a municipality of the home state is chosen again.
        Endereco().ui.txtMunicipio->clear();
        strCodMunicipio.clear();
        MostraModoMunicipio();
    }
    intUfAnterior = selecao;
    Compara(AbaEditor::Endereco, PaginaEditor::TextoDoCombo(Endereco().ui.cmbUf), m_salva.endereco.local.uf);
}

void frmAtualizaContribuinte::cmdMunicipio_Click()
{
    m_booGradeMunicipio = !m_booGradeMunicipio;
    Endereco().ui.dbgMunicipio->setVisible(m_booGradeMunicipio);
    if (m_booGradeMunicipio)
        EntraNoCampo(Endereco().ui.dbgMunicipio);
}

void frmAtualizaContribuinte::dbgMunicipio_KeyPress(int &KeyAscii)
{
    if (KeyAscii == EntradaTexto::TeclaEscape) {
        m_booGradeMunicipio = false;
        Endereco().ui.dbgMunicipio->hide();
    } else if (KeyAscii == EntradaTexto::TeclaEnter) {
        EscolheMunicipio();
    }
}

// A municipality chosen is an edit like any other: the tab is marked when it differs.
void frmAtualizaContribuinte::EscolheMunicipio()
{
    if (Endereco().ui.dbgMunicipio->Row() < 0)
        return;
    Endereco().ui.txtMunicipio->setText(Endereco().ui.dbgMunicipio->Text(1));
    strCodMunicipio = Endereco().ui.dbgMunicipio->Text(0);
    m_booGradeMunicipio = false;
    // The grid that had the focus goes: the CEP, next in the Tab order, takes it, so that what is
    // typed next is not lost.
    Endereco().ui.txtCep->setFocus(Qt::TabFocusReason);
    Endereco().ui.dbgMunicipio->hide();
    if (Endereco().ui.txtMunicipio->text() != m_salva.endereco.local.municipio ||
        strCodMunicipio != m_salva.endereco.codMunicipio)
        MarcaAbaAlterada(AbaEditor::Endereco);
}

void frmAtualizaContribuinte::SalvaEndereco()
{
    if (!Endereco().ConfereArea())
        return;
    const DadosEndereco dados = EnderecoMostrado();
    if (!GravaColunasDaAba(ColunasDe(dados)))
        return;
    strCodMunicipio = dados.codMunicipio;
    m_salva.endereco = dados;
    ConcluiGravacao(AbaEditor::Endereco);
}

void frmAtualizaContribuinte::RestauraEndereco()
{
    MostraEndereco(m_salva.endereco);
    MarcaAbaSalva(AbaEditor::Endereco);
}

// Correspondence tab

void frmAtualizaContribuinte::LigaCorrespondencia()
{
    connect(Correspondencia().ui.cmdCopiar, &QPushButton::clicked, this, &frmAtualizaContribuinte::cmdCopiar_Click);
}

void frmAtualizaContribuinte::cmdCopiar_Click()
{
    const DadosEndereco endereco = Endereco().Mostrado();
    Correspondencia().Mostra(
        DadosCorrespondencia{LinhaCorrespondencia(endereco.tipoLogradouro, endereco.logradouro.trimmed(),
                                                  endereco.numero.trimmed(), endereco.complemento.trimmed()),
                             endereco.local});
    MarcaAbaAlterada(AbaEditor::Correspondencia);
}

void frmAtualizaContribuinte::SalvaCorrespondencia()
{
    const DadosCorrespondencia dados = Correspondencia().Mostrado();
    if (!GravaColunasDaAba(ColunasDe(dados)))
        return;
    m_salva.correspondencia = dados;
    ConcluiGravacao(AbaEditor::Correspondencia);
}

void frmAtualizaContribuinte::RestauraCorrespondencia()
{
    Correspondencia().Mostra(m_salva.correspondencia);
    MarcaAbaSalva(AbaEditor::Correspondencia);
}

// Qualification tab

void frmAtualizaContribuinte::SalvaQualificacao()
{
    const DadosQualificacao dados = Qualificacao().Mostrado();
    if (!GravaColunasDaAba(ColunasDe(dados)))
        return;
    if (Qualificacao().ui.cmbNatJur->ListIndex() >= 0)
        ui.mpgAtualizaContrib->setTabEnabled(IndiceAba(AbaEditor::Socios), true);
    m_salva.qualificacao = dados;
    ConcluiGravacao(AbaEditor::Qualificacao);
}

void frmAtualizaContribuinte::RestauraQualificacao()
{
    Qualificacao().Mostra(m_salva.qualificacao);
    MarcaAbaSalva(AbaEditor::Qualificacao);
}

// Accountant tab

void frmAtualizaContribuinte::SalvaContador()
{
    if (!MostraRecusa(RecusaCrc(Contador().CrcDigitado())))
        return;
    const DadosContador dados = Contador().Mostrado();
    if (!GravaColunasDaAba(ColunasDe(dados)))
        return;
    m_salva.contador = dados;
    ConcluiGravacao(AbaEditor::Contador);
}

void frmAtualizaContribuinte::RestauraContador()
{
    Contador().Mostra(m_salva.contador);
    MarcaAbaSalva(AbaEditor::Contador);
}

// Rural producer tab

void frmAtualizaContribuinte::LigaProdutor()
{
    connect(ProdutorRural().ui.cmbCondicaoContribuinte, &CaixaCombinacao::LostFocus, this,
            &frmAtualizaContribuinte::cmbCondicaoContribuinte_LostFocus);
}

// The owner or sole holder is the taxpayer: its CPF and name are copied (which does not count
// as a change by itself).
void frmAtualizaContribuinte::cmbCondicaoContribuinte_LostFocus()
{
    if (ProdutorRural().CondicaoMostrada() == CondicaoProprietario) {
        ProdutorRural().ui.txtCpfProprietario->setMask(QString());
        ProdutorRural().ui.txtCpfProprietario->setText(Identificacao().ui.txtCpfCgc->text());
        ProdutorRural().ui.txtCpfProprietario->setMask(MascaraPessoa);
        ProdutorRural().ui.txtNomeProprietario->setText(Identificacao().ui.txtRazaoSocial->text());
    }
    Compara(AbaEditor::ProdutorRural, ProdutorRural().CondicaoMostrada(), m_salva.produtor.condicao);
}

// The activities read with the load are listed as read.
void frmAtualizaContribuinte::MostraProdutor(const DadosProdutorRural &d)
{
    ProdutorRural().Mostra(d);
    // This FAC's activities only, never those of one shown before.
    ProdutorRural().ui.lstAtvSecundariaProdutor->Clear();
    // The lines read when the FAC was loaded, before the tab was made, are shown once.
    if (!d.atividades.isEmpty() && m_atividadesLidas && m_atividadesLidas->first == d.atividades)
        for (const QString &item : m_atividadesLidas->second)
            ProdutorRural().ui.lstAtvSecundariaProdutor->AddItem(item);
    else if (!d.atividades.isEmpty())
        CarregaAtividadesSecundarias(ProdutorRural().ui.lstAtvSecundariaProdutor, d.atividades);
    m_atividadesLidas.reset();
}

void frmAtualizaContribuinte::SalvaProdutor()
{
    if (ProdutorRural().ui.lstAtvSecundariaProdutor->ListCount() > AtividadesSecundariasMaximo) {
        MsgBox(MensagemLimiteAtividades(), vbOKOnly, TituloAtencao);
        return;
    }
    if (!ProdutorRural().ConfereAreas())
        return;
    const DadosProdutorRural dados = ProdutorRural().Mostrado();
    if (!GravaColunasDaAba(ColunasDe(dados)))
        return;
    m_salva.produtor = dados;
    ConcluiGravacao(AbaEditor::ProdutorRural);
}

void frmAtualizaContribuinte::RestauraProdutor()
{
    MostraProdutor(m_salva.produtor);
    MarcaAbaSalva(AbaEditor::ProdutorRural);
}

// Responsible person tab

// Saving who is responsible leaves the FAC's consistency as it was.
void frmAtualizaContribuinte::SalvaResponsavel()
{
    const DadosResponsavel dados = Responsavel().Mostrado();
    if (!GravaColunasDaAba(ColunasDe(dados), false))
        return;
    m_salva.responsavel = dados;
    MarcaAbaSalva(AbaEditor::Responsavel);
}

void frmAtualizaContribuinte::RestauraResponsavel()
{
    Responsavel().Mostra(m_salva.responsavel);
    MarcaAbaSalva(AbaEditor::Responsavel);
}
