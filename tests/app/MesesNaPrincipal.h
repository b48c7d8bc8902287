#pragma once
// A taxpayer's months as the user reaches them in the main window: "Declaração", the taxpayer,
// Enter; a month opened in the entry window; and the program's exit, its questions answered.

#include "CaixaLista.h"
#include "MesDeclaracao.h"
#include "RegistroJanelas.h"
#include "RoteiroMsgBox.h"
#include "frmDecCont.h"
#include "frmDeclaracao.h"
#include "frmEscDec.h"
#include "frmPrincipal.h"

#include <QCoreApplication>
#include <QTest>

inline QStringList Itens(const QWidget *janela, const char *nome)
{
    QStringList itens;
    const auto *lista = janela->findChild<CaixaLista *>(QLatin1String(nome));
    for (int i = 0; i < lista->ListCount(); ++i)
        itens << lista->List(i);
    return itens;
}

inline frmEscDec *Meses() { return RegistroJanelas::SeCarregada<frmEscDec>(); }
inline frmDeclaracao *EntradaAberta() { return RegistroJanelas::SeCarregada<frmDeclaracao>(); }

// The months list shown again from the menu, as the user goes back to it while the entry window
// is open: "Declaração", the taxpayer, Enter.
inline frmEscDec &VoltaAosMeses(frmPrincipal &principal, const QString &inscricao)
{
    principal.mnuDeclaracao_Click();
    auto *escolha = RegistroJanelas::SeCarregada<frmDecCont>();
    const QStringList itens = Itens(escolha, "lstContrib");
    for (int i = 0; i < itens.size(); ++i)
        if (InscricaoDoItem(itens.at(i)) == inscricao)
            escolha->findChild<CaixaLista *>(QStringLiteral("lstContrib"))->setListIndex(i);
    frmDecCont::acoes().abreListaDeclaracoes();
    return *Meses();
}

inline void SelecionaMes(frmEscDec &meses, const QString &mesAno)
{
    meses.SelecionaMes(*MesDeclaracao::deMesAno(meses.Inscricao(), mesAno));
}

// The month opened in the entry window from its taxpayer's months; null when it did not open.
inline frmDeclaracao *AbreMes(frmPrincipal &principal, const QString &inscricao, const QString &mesAno)
{
    frmEscDec &meses = VoltaAosMeses(principal, inscricao);
    SelecionaMes(meses, mesAno);
    if (!frmEscDec::acoes().abreDeclaracao(*meses.MesSelecionado(), meses.Nome()))
        return nullptr;
    return EntradaAberta();
}

// The exit's own questions: end the program, no compaction, no safety copy.
inline void EsperaSaida(RoteiroMsgBox &roteiro)
{
    roteiro.espera(QStringLiteral("Finalizar sistema ?"), TituloAplicacao(), vbYes)
        .espera(QStringLiteral("Deseja que o sistema Compacte as informações do banco de dados ?\r\n"
                               "Este procedimento pode demorar alguns minutos !!!"),
                TituloAplicacao(), vbNo)
        .espera(QStringLiteral("Deseja gerar a Cópia de Segurança agora ?"), QStringLiteral("Cópia de Segurança"),
                vbNo);
}
