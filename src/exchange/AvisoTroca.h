#pragma once
// The one notice of the export of all data and of the migration: what the exchange files carried
// otherwise than stored, and what did not reach the new data file, each named as the user finds
// it in a window. Many records that share one change are told once, with how many and the first.

#include "ForaDoArquivo.h"

#include <QString>

#include <vector>

// A FAC written with "?" in some of its texts, or not carried.
struct FacComTextoTrocado {
    QString cpfCnpj, sequencial, nome; // as stored; the name may be unknown (empty)
    std::vector<ValorTrocado> campos;
};

// A declaration written with values changed or without a line or guide its file cannot place,
// or not carried, whole or without a line.
struct DeclaracaoComValorTrocado {
    QString inscricao, referencia;
    std::vector<ValorTrocado> trocas;
};

struct AvisoTroca {
    std::vector<FacComTextoTrocado> facs;               // written with "?" in some of their texts
    std::vector<DeclaracaoComValorTrocado> declaracoes; // written with values changed
    // What the new data file does not have, whole or in part; the old file keeps it.
    std::vector<FacComTextoTrocado> facsDeFora;
    std::vector<DeclaracaoComValorTrocado> declaracoesDeFora;

    void acrescenta(const AvisoTroca &outro);
};

// The notice's text, empty when there is nothing to tell. `arquivoAnterior` is where what was left
// out stays (the migration's kept data file), said when given. `completa` names every record, none
// told as a count (for a file the user keeps, not a box).
QString MensagemTextosTrocados(const AvisoTroca &aviso, const QString &arquivoAnterior = QString(),
                               bool completa = false);

// How the notice names a declaration: "Inscrição Estadual 1234, referência 10/2002" (a reference
// that is no month as it is stored, quoted).
QString NomeDeclaracaoNoAviso(const QString &inscricao, const QString &referencia);
