#pragma once
// The one pattern of the injectable services (message box, open file, printer, help, folder,
// pickers): a service keeps one responder, empty while the real window answers, and
// `InstalaRespondedorX(novo)` returns the one it replaced. Tests install theirs for a scope:
//
//     RespondedorNoEscopo guarda(InstalaRespondedorMsgBox, [](const PedidoMsgBox &) { return vbOK; });

#include "Banco.h"

#include <QString>
#include <QtGlobal>

#include <type_traits>
#include <utility>

// A service about to wait for the user (`respondido`: a test's responder answers for them). No
// statement, transaction or lock of the data file may be held then: the answer may take any time,
// and every other program would wait for it. The tests' watch sees a real dialog's event loop; a
// responder runs none, so the program stops here instead.
inline void UsuarioVaiDecidir(bool respondido, const QString &pedido)
{
    if (respondido && ChamadaDeDadosEmCurso())
        qFatal("the user was asked while the data file was held: %s", qPrintable(pedido));
    Q_ASSERT_X(!ChamadaDeDadosEmCurso(), "UsuarioVaiDecidir", qPrintable(pedido));
}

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
