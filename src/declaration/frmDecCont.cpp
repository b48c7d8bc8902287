/*
 * Lists the taxpayers that have a state registration, ordered by name, and opens the declaration
 * list for the one chosen. Form_Load reads the Contrib rows into items built as registration,
 * separator and name, and InscricaoDoItem and NomeDoItem take items apart again by fixed widths.
 * Atualiza rebuilds the list and selects the same taxpayer again by registration, following a
 * registration the change replaced. Double click, Enter and the change button all go through
 * abreLista, which checks that the taxpayer is still stored, hides this window and calls the
 * action installed in acoes().
 */
#include "frmDecCont.h"

#include "Banco.h"
#include "BotoesJanela.h"
#include "EntradaDeclaracao.h"
#include "Erro.h"
#include "JanelaFilha.h"
#include "Recusa.h"
#include "RegistroJanelas.h"
#include "SelecionadoSumido.h"
#include "TrataErro.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStyle>

frmDecCont::Acoes &frmDecCont::acoes()
{
    // A function-local static, so every frmDecCont shares one Acoes, built on the first call.
    // Until start-up installs abreListaDeclaracoes it is empty, and abreLista then returns without
    // doing anything.
    static Acoes a;
    return a;
}

namespace {
const QString Separador = QStringLiteral(" - ");
constexpr int TamanhoInscricao = 14;
constexpr int TamanhoNome = 70;
}

// The registration is the item's first 14 characters, as Form_Load wrote it before the separator.
QString InscricaoDoItem(const QString &item) { return item.left(TamanhoInscricao); }
// The name starts after the 14-character registration and the 3-character separator, at index 17,
// and at most 70 characters are taken: "12345678901234 - LOJA" gives "LOJA".
QString NomeDoItem(const QString &item) { return item.mid(TamanhoInscricao + Separador.size(), TamanhoNome); }

frmDecCont::frmDecCont(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    ui.cmdAlterar->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    ui.cmdFechar->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // A fixed-pitch list keeps the names in one column under their caption.
    const QFont fonte = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    ui.lstContrib->setFont(fonte);
    // The caption is as wide as 17 zeros, the registration plus the separator in the fixed font,
    // plus the list's frame and 4 pixels, so the name caption next to it starts above the names.
    ui.lblCabecalhoInscricao->setFixedWidth(QFontMetrics(fonte).horizontalAdvance(QString(TamanhoInscricao + 3, u'0')) +
                                            ui.lstContrib->frameWidth() + 4);

    connect(ui.lstContrib, &CaixaLista::DblClick, this, &frmDecCont::lstContrib_DblClick);
    connect(ui.lstContrib, &CaixaLista::KeyPress, this, &frmDecCont::lstContrib_KeyPress);
    connect(ui.cmdAlterar, &QPushButton::clicked, this, &frmDecCont::cmdAlterar_Click);
    connect(ui.cmdFechar, &QPushButton::clicked, this, &frmDecCont::cmdFechar_Click);
    DefineBotoesJanela(this, nullptr, ui.cmdFechar);
    Form_Load();
}

void frmDecCont::Form_Load()
{
    // "0001" reports a failure of the query itself; once rows are being read, the code becomes
    // "9999".
    QString codigo = QStringLiteral("0001");
    try {
        EscopoBanco banco;
        Registros r = banco.consulta(QStringLiteral("SELECT Nu_inscricao_estadual, No_contribuinte FROM Contrib "
                                                    "WHERE Nu_inscricao_estadual <> '' "
                                                    "ORDER BY No_contribuinte COLLATE PTBR"));
        codigo = QStringLiteral("9999");
        // The count shown is of the rows listed, so taxpayers with an empty registration are left
        // out of it.
        int quantidade = 0;
        for (; !r.eof(); r.proximo()) {
            ui.lstContrib->AddItem(r.texto(0) + Separador + r.texto(1));
            ++quantidade;
        }
        ui.lbl_QtdCadastro->setText(QString::number(quantidade));
    } catch (const std::exception &e) {
        ErroPendente::define(e);
        TrataErro(codigo);
    }
}

void frmDecCont::Atualiza(const MudancaDados &mudanca)
{
    // The registration is taken before Clear, because the reload below loses the selection.
    const int selecionado = ui.lstContrib->ListIndex();
    QString inscricao = selecionado < 0 ? QString() : InscricaoDoItem(ui.lstContrib->List(selecionado));
    // When the change gave the selected taxpayer a new key, the new registration is searched for
    // instead of the old one.
    if (!mudanca.chaveNova.isEmpty() && inscricao == mudanca.registro.chave)
        inscricao = mudanca.chaveNova;
    ui.lstContrib->Clear();
    Form_Load();
    // The search stops at the first match. With nothing selected before, or with the taxpayer gone
    // from the new list, nothing ends up selected.
    for (int i = 0; !inscricao.isEmpty() && i < ui.lstContrib->ListCount(); ++i)
        if (InscricaoDoItem(ui.lstContrib->List(i)) == inscricao) {
            ui.lstContrib->setListIndex(i);
            break;
        }
}

void frmDecCont::abreLista()
{
    try {
        const int selecionado = ui.lstContrib->ListIndex();
        // An index of -1 or less means no selection, and an action not yet installed cannot open
        // anything.
        if (selecionado <= -1 || !acoes().abreListaDeclaracoes)
            return;
        // The declarations of a taxpayer another program took are not listed: nothing opens.
        const QString inscricao = InscricaoDoItem(ui.lstContrib->List(selecionado));
        if (!SelecionadoPresente(this, NomeContribuinteSelecionado,
                                 [&inscricao] { return ContribuinteGravado(inscricao); }))
            return;
        // This window is hidden only after the taxpayer is confirmed present, just before the list
        // is opened.
        OcultaFilha(this);
        acoes().abreListaDeclaracoes();
    } catch (const std::exception &e) {
        ErroPendente::define(e);
        TrataErro("0001");
    }
}

void frmDecCont::lstContrib_DblClick() { abreLista(); }

void frmDecCont::lstContrib_KeyPress(int &KeyAscii)
{
    // Only the Enter key (13) opens the list. Every other key reaches the list box unchanged.
    if (KeyAscii == 13)
        abreLista();
}

void frmDecCont::cmdAlterar_Click()
{
    // abreLista checks the selection again, so this check only keeps the button from doing
    // anything with no selection.
    if (ui.lstContrib->ListIndex() != -1)
        abreLista();
}

void frmDecCont::cmdFechar_Click() { RegistroJanelas::Descarrega(this); }
