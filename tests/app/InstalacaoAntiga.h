#pragma once
// The installation of a new version over an older data file, as the user runs it: the start-up
// window's load on the folder, then "Continuar a Instalação", each window of the export and the
// import continued as it shows.

#include "ArquivoDados.h"
#include "Continuador.h"
#include "FixtureCadastro.h"
#include "MsgBox.h"
#include "Respondedor.h"
#include "RoteiroMsgBox.h"
#include "frmAbertura.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

struct Instalacao {
    frmAbertura *abertura = nullptr; // ready for the main window, or null when it ended otherwise
    QList<PedidoMsgBox> caixas;      // every box shown, each answered with OK
    bool encerrou = false;           // the window ended the program
};

// Puts the new version's empty data file beside the older one of the folder and installs:
// `pergunta` answers the start-up window's question (by default a click of "Continuar a Instalação").
inline Instalacao InstalaVendo(
    const PastaCadastro &pasta,
    const std::function<void(frmAbertura &)> &pergunta = [](frmAbertura &abertura) { abertura.cmdContinua->click(); })
{
    CriaBancoDeTeste(pasta.pasta(), NomePrograma::BancoNovo);
    Executa(QStringLiteral("UPDATE PARAMETRO SET in_mostrardialogo = 'N'"), {}, CaminhoBancoNovo());

    Instalacao r;
    auto *abertura = new frmAbertura;
    QSignalSpy encerrar(abertura, &frmAbertura::encerrar);
    QSignalSpy pronta(abertura, &frmAbertura::prontaParaPrincipal);
    if (abertura->Form_Load() != frmAbertura::Resultado::AguardaBotao)
        return r;
    {
        const RespondedorNoEscopo<RespondedorMsgBox> responde(InstalaRespondedorMsgBox, [&](const PedidoMsgBox &p) {
            r.caixas << p;
            return vbOK;
        });
        Continuador continua;
        pergunta(*abertura);
    }
    r.encerrou = encerrar.count() > 0;
    if (encerrar.count() == 0 && pronta.count() == 1)
        r.abertura = abertura;
    return r;
}

// The same, expecting the one notice (an information box titled "Aviso") when given, then the
// end: the start-up window ready for the main window, or null (and why, as a warning). The notice
// ends with where its whole text was written, beside the kept data file.
inline frmAbertura *Instala(const PastaCadastro &pasta, const QString &aviso)
{
    const Instalacao r = InstalaVendo(pasta);
    QStringList diferencas;
    QList<PedidoMsgBox> esperadas;
    if (!aviso.isEmpty())
        esperadas << PedidoMsgBox{aviso + QStringLiteral("\n\nO aviso completo, com todos os itens, foi gravado em ") +
                                      pasta.caminho(NomePrograma::AvisoCopiaAntiga(1)) + QLatin1Char('.'),
                                  vbOKOnly | vbInformation, QStringLiteral("Aviso")};
    esperadas << PedidoMsgBox{QStringLiteral("Instalação concluída, Tenha um bom Trabalho "), vbOKOnly | vbInformation,
                              QStringLiteral("Aviso")};
    for (qsizetype i = 0; i < std::max(esperadas.size(), r.caixas.size()); ++i) {
        const QString esperada = i < esperadas.size() ? esperadas[i].titulo + QStringLiteral(": ") + esperadas[i].texto
                                                      : QStringLiteral("(nenhuma)");
        const QString mostrada = i < r.caixas.size() ? r.caixas[i].titulo + QStringLiteral(": ") + r.caixas[i].texto
                                                     : QStringLiteral("(nenhuma)");
        if (esperada != mostrada ||
            (i < r.caixas.size() && i < esperadas.size() && r.caixas[i].estilo != esperadas[i].estilo))
            diferencas << QStringLiteral("box %1:\n  expected %2\n  shown    %3")
                              .arg(i)
                              .arg(Visivel(esperada), Visivel(mostrada));
    }
    if (!diferencas.isEmpty()) {
        qWarning("%s", qPrintable(diferencas.join(QLatin1Char('\n'))));
        return nullptr;
    }
    return r.abertura;
}
