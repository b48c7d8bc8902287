#pragma once
// The one pattern of the injectable services (message box, open file, printer, help, folder,
// pickers): a service keeps one responder, empty while the real window answers, and
// `InstalaRespondedorX(novo)` returns the one it replaced. Tests install theirs for a scope:
//
//     RespondedorNoEscopo guarda(InstalaRespondedorMsgBox, [](const PedidoMsgBox &) { return vbOK; });

#include <type_traits>
#include <utility>

// Puts the new responder in the service's slot and returns the one it replaces.
template <class Funcao> Funcao TrocaRespondedor(Funcao &atual, Funcao novo)
{
    std::swap(atual, novo);
    return novo;
}

// A responder installed for the lifetime of this object; the previous one comes back after.
template <class Funcao> class RespondedorNoEscopo {
public:
    using Instala = Funcao (*)(Funcao);
    RespondedorNoEscopo(Instala instala, std::type_identity_t<Funcao> respondedor)
        : m_instala(instala), m_anterior(instala(std::move(respondedor)))
    {}
    ~RespondedorNoEscopo() { m_instala(std::move(m_anterior)); }
    RespondedorNoEscopo(const RespondedorNoEscopo &) = delete;
    RespondedorNoEscopo &operator=(const RespondedorNoEscopo &) = delete;

private:
    Instala m_instala;
    Funcao m_anterior;
};
