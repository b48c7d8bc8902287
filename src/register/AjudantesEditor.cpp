#include "AjudantesEditor.h"

#include "Banco.h"
#include "CaixaCombinacao.h"
#include "CaixaLista.h"
#include "Erro.h"
#include "MaskEdBox.h"
#include "RegrasCadastro.h"
#include "Texto.h"
#include "TrataErro.h"

#include <QSignalBlocker>
#include <QStringList>


namespace {
const QString MascaraData = QStringLiteral("##/##/####");
}

QString TextoValorArmazenado(const QString &armazenado)
{
    if (armazenado.isEmpty())
        return QString();
    // A one-character amount would leave nothing before its decimals.
    const QString digitos = armazenado.rightJustified(3, u'0');
    QString valor = digitos.left(digitos.size() - 2) + u',' + digitos.right(2);
    return FormataValor(valor);
}

QString TextoDataArmazenada(const QString &armazenado)
{
    if (armazenado.isEmpty())
        return QString();
    return armazenado.right(2) + u'/' + armazenado.mid(4, 2) + u'/' + armazenado.left(4);
}

QString FormataPadrao(const QString &padrao, const QString &texto)
{
    if (texto.isEmpty())
        return QString();
    QString resultado;
    int fonte = int(texto.size()) - 1;
    for (int i = int(padrao.size()) - 1; i >= 0; --i) {
        if (padrao.at(i) != u'&')
            resultado.prepend(padrao.at(i));
        else if (fonte >= 0)
            resultado.prepend(texto.at(fonte--));
        // A placeholder the text did not reach shows nothing.
    }
    return resultado;
}

QString PadraoChave(const QString &chave)
{
    return FormataPadrao(chave.trimmed().size() == 11 ? QStringLiteral("&&&.&&&.&&&-&&")
                                                      : QStringLiteral("&&.&&&.&&&/&&&&-&&"),
                         chave);
}

QString PadraoPessoa(const QString &cpf) { return FormataPadrao(QStringLiteral("&&&.&&&.&&&-&&"), cpf); }

QString FormataCampoValor(QLineEdit *caixa, const QString &armazenado)
{
    caixa->setText(TextoValorArmazenado(armazenado));
    return caixa->text();
}

QString FormataCampoData(MaskEdBox *caixa, const QString &armazenado)
{
    caixa->setMask(QString());
    caixa->setText(TextoDataArmazenada(armazenado));
    caixa->setMask(MascaraData);
    return caixa->text();
}

namespace {
// Fills a combo with (code, item) rows and selects the last row whose code is the one given.
int preencheCombo(CaixaCombinacao *combo, const QString &sql, const QString &codigo, QString *codigos)
{
    combo->Clear();
    if (codigos)
        codigos->clear();
    try {
        EscopoBanco banco;
        int resultado = -1;
        int indice = 0;
        for (Registros rs = banco.consulta(sql); !rs.eof(); rs.proximo(), ++indice) {
            const QString cod = rs.texto(0);
            combo->AddItem(rs.texto(1));
            if (codigos)
                *codigos += cod;
            if (cod == codigo)
                resultado = indice;
        }
        combo->setListIndex(resultado);
        return resultado;
    } catch (const std::exception &e) {
        TrataErroPendente(e);
        return -1;
    }
}
}

int CarregaComboCodigo(CaixaCombinacao *combo, const QString &sql, const QString &codigo, QString &codigos)
{
    return preencheCombo(combo, sql, codigo, &codigos);
}

int CarregaTipoLogradouro(CaixaCombinacao *combo, const QString &sigla)
{
    return preencheCombo(combo,
                         QStringLiteral("SELECT Sg_tipo_logradouro, Sg_tipo_logradouro || ' - ' || No_tipo_logradouro "
                                        "FROM TIPLOGR ORDER BY No_tipo_logradouro COLLATE ")
                             + ColacaoPtBr,
                         sigla, nullptr);
}

int CarregaUf(CaixaCombinacao *combo, const QString &uf)
{
    return preencheCombo(combo, QStringLiteral("SELECT sg_uf, sg_uf FROM UF ORDER BY sg_uf"), uf, nullptr);
}

void CarregaAtividadesSecundarias(CaixaLista *lista, const QString &codigos)
{
    try {
        QStringList desconhecidas;
        for (const AtividadeLida &a : LeAtividades(codigos)) {
            if (!a.conhecida)
                desconhecidas << a.codigo;
            lista->AddItem(a.codigo + QStringLiteral("  ") + a.nome);
        }
        // Listed all the same, so that a save keeps the codes that follow an unknown one.
        if (!desconhecidas.isEmpty())
            throw Erro(NumeroErro::SemRegistroAtual,
                       QStringLiteral("Atividade econômica não cadastrada: ") + desconhecidas.join(QStringLiteral(", ")),
                       QStringLiteral("frmAtualizaContribuinte"));
    } catch (const std::exception &e) {
        TrataErroPendente(e);
    }
}
