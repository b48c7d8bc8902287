/*
 * Reads and writes the user parameters in the single PARAMETRO row. Each public routine opens its
 * own EscopoBanco and reaches the row through primeiraLinha, which throws when the table is empty.
 * Writes first compare with what is stored and touch nothing when the value is the same.
 * LeParametrosAbertura wraps each start-up read in a step that keeps the number of the last
 * failure and goes on to the next step.
 */
#include "Parametros.h"

#include "ArquivoDados.h"
#include "Banco.h"
#include "Erro.h"
#include "Globais.h"

#include <optional>

namespace {
const QString Tabela = QStringLiteral("PARAMETRO");

// The first row of PARAMETRO, as start-up and the windows read it.
Registros primeiraLinha(const EscopoBanco &banco)
{
    // LIMIT 1 takes any one row; an empty table gives eof and the throw below.
    Registros rs = banco.consulta(QStringLiteral("SELECT * FROM PARAMETRO LIMIT 1"));
    if (rs.eof())
        throw Erro(NumeroErro::SemRegistroAtual, QStringLiteral("Nenhum registro atual."), QStringLiteral("PARAMETRO"));
    return rs;
}

// A value stored already is not written: the write would still wait for another program's.
void gravaPrimeiraLinha(const QString &campo, const QString &valor)
{
    EscopoBanco banco;
    if (primeiraLinha(banco).texto(campo) == valor) // no row: 3021, as editing a missing row would
        return;
    // PARAMETRO holds one row; its column names come from this file only.
    banco.executa(QStringLiteral("UPDATE PARAMETRO SET ") + campo +
                      QStringLiteral(" = ? WHERE rowid = (SELECT min(rowid) FROM PARAMETRO)"),
                  {valor});
}
}

Parametros LeParametros()
{
    EscopoBanco banco;
    const Registros rs = primeiraLinha(banco);
    return Parametros{rs.texto(QStringLiteral("tp_impressao")), rs.texto(QStringLiteral("in_mostrardialogo"))};
}

void GravaParametros(const Parametros &p)
{
    EscopoBanco banco;
    // Both fields are compared before the transaction opens, so an unchanged pair starts no
    // transaction. Inside it, each gravaPrimeiraLinha compares again: when only in_mostrardialogo
    // differs, only one UPDATE runs.
    const Registros atual = primeiraLinha(banco);
    if (atual.texto(QStringLiteral("tp_impressao")) == p.tp_impressao &&
        atual.texto(QStringLiteral("in_mostrardialogo")) == p.in_mostrardialogo)
        return;
    TransacaoBanco t(banco);
    gravaPrimeiraLinha(QStringLiteral("tp_impressao"), p.tp_impressao);
    gravaPrimeiraLinha(QStringLiteral("in_mostrardialogo"), p.in_mostrardialogo);
    // Reached only when both writes returned; a throw from either skips confirma.
    t.confirma();
}

void GravaMostrarDialogo(const QString &valor) { gravaPrimeiraLinha(QStringLiteral("in_mostrardialogo"), valor); }

LeituraParametros LeParametrosAbertura(bool verificaVersao, int versaoAtual)
{
    LeituraParametros r;
    r.db_versao = versaoAtual;
    int ultimoErro = 0;
    // Runs one step and returns whether it finished. An Erro keeps its number, any other
    // std::exception keeps ErroInterno, and other throws are not caught. ultimoErro is not reset
    // by a later step that succeeds.
    auto passo = [&](auto &&acao) -> bool {
        try {
            acao();
            return true;
        } catch (const Erro &e) {
            ultimoErro = e.numero();
        } catch (const std::exception &) {
            ultimoErro = NumeroErro::ErroInterno;
        }
        return false;
    };

    // Held as optionals so a failed open or empty table leaves linha unset; campo then throws for
    // every later step, so each of them fails too.
    std::optional<EscopoBanco> banco;
    std::optional<Registros> linha;
    passo([&] {
        banco.emplace();
        linha = primeiraLinha(*banco);
    });
    auto campo = [&](const QString &nome) -> QVariant {
        if (!linha)
            throw Erro(91, QStringLiteral("Variável de objeto não definida"));
        return linha->valor(nome);
    };

    r.tp_impressao = 1;
    bool ehDois = false;
    // A failing test lets the statement it guards run: no field means print mode 2.
    if (!passo([&] { ehDois = campo(QStringLiteral("tp_impressao")).toString() == QLatin1String("2"); }) || ehDois)
        r.tp_impressao = 2;

    passo([&] {
        bool ok = false;
        // For example " 7 " gives 7. "abc" or 40000 throws, and db_versao keeps versaoAtual.
        const int v = campo(QStringLiteral("db_versao")).toString().trimmed().toInt(&ok);
        if (!ok || v < -32768 || v > 32767)
            throw Erro(13, QStringLiteral("Tipos incompatíveis"));
        r.db_versao = v;
    });

    if (verificaVersao) {
        // Starts true, so a step that throws before comparing marks the version as incorrect.
        bool diferente = true;
        passo([&] { diferente = !VersaoEh(campo(QStringLiteral("db_versao")).toString(), VersaoBancoEsperada); });
        if (diferente)
            r.versaoIncorreta = true;
    }
    // Tests only the number of the most recent failing step. With no version check, a missing
    // db_versao ends here with VersaoBancoEsperada.
    if (!r.versaoIncorreta && ultimoErro == NumeroErro::CampoInexistente)
        r.db_versao = VersaoBancoEsperada;
    return r;
}
