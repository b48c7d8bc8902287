/*
 * Hooks the declaration list's DARE action: each press loads the print window, gives it the list's
 * checks when the list is loaded, prints the chosen month's DAREs and unloads the window.
 */
#include "InstalaDare.h"

#include "RegistroJanelas.h"
#include "frmEscDec.h"
#include "frmImprDare.h"

#include <QPointer>

void InstalaDare()
{
    frmEscDec::acoes().dare = [](const MesDeclaracao &mes) {
        frmImprDare &dare = RegistroJanelas::Janela<frmImprDare>();
        // The checks work on the list's selection, as when the list asks them itself.
        if (QPointer<frmEscDec> lista = RegistroJanelas::SeCarregada<frmEscDec>()) {
            // A check whose list has closed returns seFechada, so a closed list lets
            // RecDif_902_908 block printing.
            const auto pergunta = [lista](bool (frmEscDec::*verificacao)(), bool seFechada) {
                return [lista, verificacao, seFechada] { return lista ? (lista->*verificacao)() : seFechada; };
            };
            dare.verificacoes = {
                pergunta(&frmEscDec::FacPreenchida, false), pergunta(&frmEscDec::ReceitaPermitida, false),
                pergunta(&frmEscDec::RecDif_902_908, true), pergunta(&frmEscDec::TotalHorizCorreta, false)};
        }
        dare.ImprimeDARE(mes);
        RegistroJanelas::Descarrega(&dare);
    };
}
