#pragma once
// The chooser services: open a file, choose a printer. Each shows the platform's dialog, or
// asks a responder that tests install (as with the message box). Folders are chosen with the
// program's own chooser, SelecionaPasta.
// An empty result means the user cancelled.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The error number the printer chooser raises on cancel when asked to.
constexpr int32_t ErroCancelamentoEscolha = 32755;

struct PedidoArquivo {
    QString titulo;
    QString pasta;       // where the dialog starts
    QString nome;        // preset file name
    QStringList filtros; // e.g. "Banco de dados (*.mdb)"
};

struct PedidoImpressora {
    QString titulo;
};

using RespondedorArquivo = std::function<QString(const PedidoArquivo &)>;
using RespondedorImpressora = std::function<QString(const PedidoImpressora &)>;

// The chosen file's full path, empty on cancel.
QString EscolheArquivo(const PedidoArquivo &pedido);
// The chosen printer's name, empty on cancel.
QString EscolheImpressora(const PedidoImpressora &pedido = {});
// As EscolheImpressora, but a cancel throws the error ErroCancelamentoEscolha.
QString EscolheImpressoraOuErro(const PedidoImpressora &pedido = {});

// The printer the last EscolheImpressora chose (empty: the system's default).
QString ImpressoraEscolhida();

RespondedorArquivo InstalaRespondedorArquivo(RespondedorArquivo respondedor);
RespondedorImpressora InstalaRespondedorImpressora(RespondedorImpressora respondedor);
