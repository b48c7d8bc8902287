/*
 * Builds and parses the list's row text, and reads, checks and deletes FACs in CONTRIB.
 * TextoLinhaContribuinte pads the formatted key with blanks, so a CPF row's name starts at
 * character 24 (14 + 10) and a CNPJ row's at 20 (18 + 2). CpfCgcDaLinha and InicioNomeLinha read
 * those rows back. Each query function opens its own EscopoBanco. ExcluiContribuinte also opens a
 * transaction and confirms it only after its last delete.
 */
#include "ListaContribuintes.h"

#include "Banco.h"
#include "Identificadores.h"
#include "Texto.h"

namespace {
// Blanks after the key, so that names line up in the original's list.
constexpr int BrancosCpf = 10;
constexpr int BrancosCnpj = 2;
}

// A key of neither length, an empty one included, is neither formatted nor padded and is joined
// straight to the name.
QString TextoLinhaContribuinte(const QString &cpfCgc, const QString &nome)
{
    switch (cpfCgc.size()) {
    case TamanhoCPF: return FormataCpfCnpj(cpfCgc) + QString(BrancosCpf, u' ') + nome;
    case TamanhoCNPJ: return FormataCpfCnpj(cpfCgc) + QString(BrancosCnpj, u' ') + nome;
    default: return cpfCgc + nome;
    }
}

// Takes 18 characters, the width of a formatted CNPJ. For a CPF row that is the CPF's 14
// characters plus four blanks, which AparaBrancos then drops.
QString CpfCgcDaLinha(const QString &texto) { return DesformataCpfCnpj(AparaBrancos(texto.left(LarguraChaveLinha))); }

// The CPF form is tried before the CNPJ form. A prefix counts only if reformatting its digits
// gives it back unchanged and the characters after it are all white space. For example,
// "123.456.789-01" followed by ten blanks gives 24.
int InicioNomeLinha(const QString &texto)
{
    auto formaDe = [&](int tamanho, int brancos) {
        const int inicio = tamanho + brancos;
        // Too short to hold this key and its blanks, so the row is not in this form.
        if (texto.size() < inicio)
            return false;
        const QString chave = texto.left(tamanho);
        return FormataCpfCnpj(DesformataCpfCnpj(chave)) == chave && texto.mid(tamanho, brancos).trimmed().isEmpty();
    };
    // A CPF in display form has 14 characters, a CNPJ 18.
    if (formaDe(14, BrancosCpf))
        return 14 + BrancosCpf;
    if (formaDe(18, BrancosCnpj))
        return 18 + BrancosCnpj;
    return -1;
}

ContribuintesLidos LeContribuintes()
{
    EscopoBanco banco;
    ContribuintesLidos lidos;
    // quantidade comes from its own count(*), not from the rows read below.
    lidos.quantidade = banco.consulta(QStringLiteral("SELECT count(*) FROM CONTRIB")).inteiro(0);
    Registros rs = banco.consulta(
        QStringLiteral("SELECT Nu_cpf_cgc_contrib, Nu_sequencial, No_contribuinte, Flg_valid, Flg_gera FROM CONTRIB "
                       "ORDER BY No_contribuinte COLLATE ") +
        ColacaoPtBr);
    // quantidade() only sizes the reservation; the loop itself runs until eof.
    lidos.linhas.reserve(size_t(rs.quantidade()));
    for (; !rs.eof(); rs.proximo())
        lidos.linhas.push_back({rs.texto(0), rs.texto(1), rs.texto(2), rs.texto(3), rs.texto(4)});
    return lidos;
}

bool FacGravada(const ChaveFac &chave)
{
    EscopoBanco banco;
    return !banco
                .consulta(QStringLiteral("SELECT 1 FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = ?"),
                          {chave.cpfCgc, chave.sequencial})
                .eof();
}

QString InscricaoDoFac(const ChaveFac &chave)
{
    EscopoBanco banco;
    const Registros fac = banco.consulta(
        QStringLiteral("SELECT Nu_inscricao_estadual FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = ?"),
        {chave.cpfCgc, chave.sequencial});
    return fac.eof() ? QString() : fac.texto(0);
}

// The registration is read first because declarations are keyed by it, not by the FAC key. With no
// row, the three declaration deletes are skipped, but the SOCIO and CONTRIB deletes still run. A
// throw from any statement skips confirma.
void ExcluiContribuinte(const QString &cpfCgc, const QString &sequencial)
{
    EscopoBanco banco;
    TransacaoBanco transacao(banco);
    const Registros fac = banco.consulta(
        QStringLiteral("SELECT Nu_inscricao_estadual FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = ?"),
        {cpfCgc, sequencial});
    if (!fac.eof()) {
        const QString inscricao = fac.texto(0);
        banco.executa(QStringLiteral("DELETE FROM Declar WHERE Co_Inscricao = ?"), {inscricao});
        banco.executa(QStringLiteral("DELETE FROM DeclCamp WHERE Co_Inscricao = ?"), {inscricao});
        banco.executa(QStringLiteral("DELETE FROM Garantido WHERE Co_Inscricao = ?"), {inscricao});
    }
    banco.executa(QStringLiteral("DELETE FROM SOCIO WHERE Cpf_cgc_contribuinte = ? AND Nu_sequencial = ?"),
                  {cpfCgc, sequencial});
    banco.executa(QStringLiteral("DELETE FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? AND Nu_sequencial = ?"),
                  {cpfCgc, sequencial});
    transacao.confirma();
}
