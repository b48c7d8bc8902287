#include "ImpExpFAC.h"

#include "ArquivoTexto.h"
#include "Banco.h"
#include "Erro.h"
#include "Globais.h"
#include "MsgBox.h"
#include "TrataErro.h"
#include "Troca.h"

namespace {

RegistroFac registroAtual(const Registros &r)
{
    RegistroFac registro;
    for (int i = 0; i < r.colunas(); ++i)
        registro[r.nomeColuna(i).toLower()] = r.valor(i);
    return registro;
}

} // namespace

DadosFac LeFacDoBanco(const EscopoBanco &banco, const QString &cpfCnpj, const QString &sequencial)
{
    DadosFac fac;
    const Registros c = banco.consulta(QStringLiteral("SELECT * FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? AND "
                                                      "Nu_sequencial = ?"),
                                       {cpfCnpj, sequencial});
    if (c.eof())
        c.valor(0); // the data layer's "no current row"
    fac.contribuinte = registroAtual(c);
    for (Registros s = banco.consulta(QStringLiteral("SELECT * FROM SOCIO WHERE Cpf_cgc_contribuinte = ? AND "
                                                     "Nu_sequencial = ? ORDER BY rowid"),
                                      {cpfCnpj, sequencial});
         !s.eof(); s.proximo())
        fac.socios.push_back(registroAtual(s));
    return fac;
}

QString GravaArquivoFac(const DadosFac &fac, const QString &pasta, const OpcoesEscritaFac &opcoes)
{
    const auto texto = [&fac](const char *coluna) {
        const auto it = fac.contribuinte.find(QString::fromLatin1(coluna).toLower());
        return it == fac.contribuinte.end() ? QString() : it->second.toString();
    };
    const QString caminho = JuntaCaminho(pasta, NomeArquivoFac(texto("Nu_cpf_cgc_contrib"), texto("Nu_sequencial")));
    const QString conteudo = TextoArquivoFac(fac.contribuinte, fac.socios, opcoes);
    GravaArquivoTexto(caminho, conteudo);
    return caminho;
}

void ExportaFAC(const QString &cpfCnpj, const QString &sequencial, const QString &pasta, bool mostraMsg)
{
    const QString destino = PastaDaExportacao(pasta);
    if (destino.isEmpty())
        return;
    DadosFac fac;
    try {
        EscopoBanco banco;
        fac = LeFacDoBanco(banco, cpfCnpj, sequencial);
    } catch (const std::exception &e) {
        ErroPendente::define(e);
        TrataErro("0010");
        return;
    }
    try {
        const QString caminho = GravaArquivoFac(fac, destino, {});
        if (mostraMsg)
            MsgBox(MensagemArquivoExportado(caminho), vbOKOnly, TituloAvisoTroca);
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}
