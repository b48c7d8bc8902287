#pragma once
// A scripted stand-in for the chooser and help services: each expected request is given
// with the answer to give. An unexpected request fails the running test, and so does an
// expected one that never came.

#include "Ajuda.h"
#include "Escolhas.h"
#include "Respondedor.h"

#include <QList>
#include <QString>
#include <QStringList>

class RoteiroEscolhas {
public:
    enum class Tipo { Arquivo, Impressora, Ajuda };

    RoteiroEscolhas();
    ~RoteiroEscolhas();

    // Title "" is not checked. The answer is a path or printer name ("" = cancel).
    RoteiroEscolhas &esperaArquivo(const QString &titulo, const QString &resposta);
    RoteiroEscolhas &esperaImpressora(const QString &resposta);
    RoteiroEscolhas &esperaAjuda(int contexto);

    const QList<PedidoArquivo> &arquivos() const { return m_arquivos; }
    const QList<PedidoAjuda> &ajudas() const { return m_ajudas; }

private:
    struct Espera {
        Tipo tipo;
        QString titulo;
        QString resposta;
        int contexto = 0;
    };
    QString responde(Tipo tipo, const QString &titulo, int contexto = 0);

    QList<Espera> m_esperas;
    QList<PedidoArquivo> m_arquivos;
    QList<PedidoAjuda> m_ajudas;
    QStringList m_falhas;
    RespondedorNoEscopo<RespondedorArquivo> m_arquivo;
    RespondedorNoEscopo<RespondedorImpressora> m_impressora;
    RespondedorNoEscopo<RespondedorAjuda> m_ajuda;
};
