#pragma once
// The small drawings of the register's picture buttons; each button shows its word beside it.

#include <QIcon>

enum class Figura {
    PaginaEmBranco,    // a new taxpayer
    PaginaEditada,     // open in the editor
    CaixaComX,         // delete
    Impressora,        // print
    CaixaMarcada,      // consistency check
    Disquete,          // submission file
    ComputadorSeta,    // export and import
    PastaSetaVermelha, // close
    Lupa,              // search a table
};

QIcon IconeFigura(Figura figura);
