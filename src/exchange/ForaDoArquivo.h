#pragma once
// What an exchange-file writer does with a stored value its file cannot carry as it stands, and
// how a value carried otherwise, or left out, is told.

#include <QString>

enum class ForaDoArquivo {
    Recusa, // the row is refused before a byte is written, naming the field, so that the user mends it
    Troca,  // the value goes in a form the file's reader takes back, and the field is listed
};

// One stored value, line, guide or record carried otherwise than stored, or left out. Many records
// may share one (oQue, comoFoi): the notice then says it once, with the records.
struct ValorTrocado {
    QString oQue;    // named as the user finds it in a window: 'campo "Inventário Final em" da aba ...'
    QString comoFoi; // what became of it: 'foi exportado em branco'; empty where the notice's heading says it
    QString detalhe; // what it held, or whose it is, in this record: 'guardava "2002123X"'; may be empty
    bool deFora = false; // the file does not carry it at all (a line or guide): no reader gets it back
    bool operator==(const ValorTrocado &) const = default;
};
