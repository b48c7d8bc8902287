#pragma once
// The FAC's report forms (print mode 1): seven page models, each created for one page, filled
// by its Adiciona operations, printed by Imprimir and discarded. The forms read the data file
// themselves; every value a box shows follows the rules of ImpressaoFacTextos.h.

#include "ModeloPagina.h"

#include <QString>

class Registros;

// What every FAC page form shares: its page and its footer.
class FormularioFac {
public:
    const ModeloPagina &pagina() const { return m_pagina; }

protected:
    explicit FormularioFac(QSizeF tamanho) : m_pagina(tamanho) {}
    // Sets the page number and the version, and prints the page by itself.
    void imprimePagina(int pagina);
    // Fills the slot's partner labels (index -1 on the forms with one slot) from the current row.
    void preencheSocio(const Registros &rs, int indice);
    // Fills block 8 of a rural producer.
    void preencheProdutor(const QString &cpf, const QString &seq);
    // Fills the responsible person of the declaration block, with today's date.
    void preencheResponsavel(const QString &cpf, const QString &seq);
    // The closing pages' print: the responsible person, then the page.
    void imprimeComResponsavel(const QString &cpf, const QString &seq, int pagina);

    ModeloPagina m_pagina;
};

// Page 1: blocks 1 to 6.
class relFacInicio : public FormularioFac {
public:
    relFacInicio();
    void AdicionaContrib(const QString &cpf, const QString &seq);
    void Imprimir(int pagina) { imprimePagina(pagina); }
};

// A page of three partners (block 7).
class relFacSocio : public FormularioFac {
public:
    relFacSocio();
    // Slot 1, 2 or 3, from the top of the page.
    void AdicionaSocio(const Registros &rs, int slot);
    void LimpaCampos();
    // Prints the page, then empties the three slots.
    void Imprimir(int pagina);
};

// A rural producer's last partner, with block 8.
class relFacSocioProdutor : public FormularioFac {
public:
    relFacSocioProdutor();
    void AdicionaSocio(const Registros &rs) { preencheSocio(rs, -1); }
    void AdicionaProdutor(const QString &cpf, const QString &seq) { preencheProdutor(cpf, seq); }
    void Imprimir(int pagina) { imprimePagina(pagina); }
};

// The last partner of a FAC that is no producer's, with blocks 8 to 10.
class relFacSocioFim : public FormularioFac {
public:
    relFacSocioFim();
    void AdicionaSocio(const Registros &rs) { preencheSocio(rs, -1); }
    void AdicionaResponsavel(const QString &cpf, const QString &seq) { preencheResponsavel(cpf, seq); }
    void Imprimir(int pagina) { imprimePagina(pagina); }
};

// A rural producer's closing page: blocks 8 to 11.
class relFacProdutorFim : public FormularioFac {
public:
    relFacProdutorFim();
    void AdicionaProdutor(const QString &cpf, const QString &seq) { preencheProdutor(cpf, seq); }
    void Imprimir(const QString &cpf, const QString &seq, int pagina) { imprimeComResponsavel(cpf, seq, pagina); }
};

// The closing page: blocks 8 to 10.
class relFacFim : public FormularioFac {
public:
    relFacFim();
    void Imprimir(const QString &cpf, const QString &seq, int pagina) { imprimeComResponsavel(cpf, seq, pagina); }
};

// A rural producer's closing page after block 8: blocks 9 to 11.
class relFacFimProdutor : public FormularioFac {
public:
    relFacFimProdutor();
    void Imprimir(const QString &cpf, const QString &seq, int pagina) { imprimeComResponsavel(cpf, seq, pagina); }
};
