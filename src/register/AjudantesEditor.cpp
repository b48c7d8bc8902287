/*
 * Helpers shared by the taxpayer editor's tabs that turn stored values into shown text and back,
 * and that fill combos and lists from the database. Amounts are stored as digits with two implied
 * decimals: TextoValorArmazenado shows them, and ValorDecimalArmazenado turns typed or shown text
 * back into that form. Keys, CPFs and dates are punctuated through patterns and masks, and combos
 * are filled by one query routine that can also collect each row's code into a string read by
 * position. Database errors go to TrataErroPendente.
 */
#include "AjudantesEditor.h"
#include "Foco.h"

#include <QLineEdit>
#include "MsgBox.h"

#include "Banco.h"
#include "CaixaCombinacao.h"
#include "CaixaLista.h"
#include "Datas.h"
#include "Erro.h"
#include "MaskEdBox.h"
#include "RegrasCadastro.h"
#include "Texto.h"
#include "TrataErro.h"

#include <QRegularExpression>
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
    // The last two digits become the decimals: "5" gives "0,05" and "12345" gives "123,45" before
    // FormataValor.
    QString valor = digitos.left(digitos.size() - 2) + u',' + digitos.right(2);
    return FormataValor(valor);
}

QString FormataPadrao(const QString &padrao, const QString &texto)
{
    if (texto.isEmpty())
        return QString();
    QString resultado;
    // Walks the pattern from its end and takes characters from the text's end, so the text aligns
    // right; literals are always kept and surplus leading text is dropped. For example, the CPF
    // pattern with "12345" gives "..123-45".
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
    // Exactly 11 characters after trimming take the CPF pattern and any other length the CNPJ
    // pattern; the pattern is applied to the untrimmed text.
    return FormataPadrao(
        chave.trimmed().size() == 11 ? QStringLiteral("&&&.&&&.&&&-&&") : QStringLiteral("&&.&&&.&&&/&&&&-&&"), chave);
}

QString PadraoPessoa(const QString &cpf) { return FormataPadrao(QStringLiteral("&&&.&&&.&&&-&&"), cpf); }

QString FormataCampoValor(QLineEdit *caixa, const QString &armazenado)
{
    caixa->setText(TextoValorArmazenado(armazenado));
    return caixa->text();
}

QString FormataCampoData(MaskEdBox *caixa, const QString &armazenado)
{
    // The mask is dropped before the text is set, so the date is not fitted to the old mask, and
    // it is then put back.
    caixa->setMask(QString());
    caixa->setText(DataArmazenadaParaTexto(armazenado));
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
        // If the query throws, this is never reached: the combo keeps the rows added so far and
        // its selection is not set here.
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
                                        "FROM TIPLOGR ORDER BY No_tipo_logradouro COLLATE ") +
                             ColacaoPtBr,
                         sigla, nullptr);
}

int CarregaUf(CaixaCombinacao *combo, const QString &uf)
{
    return preencheCombo(combo, QStringLiteral("SELECT sg_uf, sg_uf FROM UF ORDER BY sg_uf"), uf, nullptr);
}

void CarregaUfs(std::initializer_list<CaixaCombinacao *> combos)
{
    if (combos.size() == 0)
        return;
    CaixaCombinacao *primeiro = *combos.begin();
    // Only the first combo queries the database; the others get a copy of its texts with no
    // selection.
    CarregaUf(primeiro, QString());
    QStringList ufs;
    for (int i = 0; i < primeiro->ListCount(); ++i)
        ufs << primeiro->List(i);
    for (CaixaCombinacao *combo : combos) {
        if (combo == primeiro)
            continue;
        combo->Clear();
        for (const QString &uf : ufs)
            combo->AddItem(uf);
        combo->setListIndex(-1);
    }
}

QStringList ItensAtividadesSecundarias(const QString &codigos)
{
    QStringList itens;
    try {
        QStringList desconhecidas;
        for (const AtividadeLida &a : LeAtividades(codigos)) {
            if (!a.conhecida)
                desconhecidas << a.codigo;
            // Unknown codes are listed too, as the code, two spaces and the name.
            itens << a.codigo + QStringLiteral("  ") + a.nome;
        }
        // Listed all the same, so that a save keeps the codes that follow an unknown one.
        if (!desconhecidas.isEmpty())
            throw Erro(NumeroErro::SemRegistroAtual,
                       QStringLiteral("Atividade econômica não cadastrada: ") +
                           desconhecidas.join(QStringLiteral(", ")),
                       QStringLiteral("frmAtualizaContribuinte"));
    } catch (const std::exception &e) {
        // The error thrown above is caught and reported here, and the items gathered are still
        // returned.
        TrataErroPendente(e);
    }
    return itens;
}

void CarregaAtividadesSecundarias(CaixaLista *lista, const QString &codigos)
{
    for (const QString &item : ItensAtividadesSecundarias(codigos))
        lista->AddItem(item);
}

int DigitosInteiros(const QString &texto)
{
    const qsizetype virgula = texto.indexOf(u',');
    // Counts everything before the comma, points included, so "1.234,56" gives 5; text with no
    // comma counts whole.
    return int(virgula < 0 ? texto.size() : virgula);
}

std::optional<QString> ValorDecimalArmazenado(const QString &texto, int digitos)
{
    // Empty text is a valid empty amount, not a failure.
    if (texto.isEmpty())
        return QString();
    // The shown form (points between thousands) or the bare number left by a refused leave.
    static const QRegularExpression mostrado(QStringLiteral("^\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    static const QRegularExpression digitado(QStringLiteral("^\\d*(,\\d{0,2})?$"));
    QString numero = texto;
    if (mostrado.match(texto).hasMatch())
        numero.remove(u'.');
    else if (!digitado.match(texto).hasMatch())
        return std::nullopt;
    if (DigitosInteiros(numero) > digitos)
        return std::nullopt;
    const qsizetype virgula = numero.indexOf(u',');
    QString inteiros = virgula < 0 ? numero : numero.left(virgula);
    QString decimais = virgula < 0 ? QString() : numero.mid(virgula + 1);
    if (inteiros.isEmpty())
        inteiros = QStringLiteral("0");
    // "12,5" gives "1250", ",5" gives "050" and "1.234,56" gives "123456", the two-implied-decimal
    // form TextoValorArmazenado reads.
    return inteiros + decimais.leftJustified(2, u'0');
}

QString MensagemInscricaoIncorreta(const QString &inscricao)
{
    QString mensagem = QStringLiteral("Inscrição Estadual incorreta.");
    // Characters six to eight are read as a number; if they are not digits, toInt gives 0 and no
    // hint is added.
    if (inscricao.mid(5, 3).toInt() >= 100)
        mensagem += QStringLiteral("\nNão se usa mais os três dígitos do município à"
                                   "\nesquerda do número da inscrição estadual."
                                   "\nSe você informou a inscrição no formato XXX99999-9,"
                                   "\nonde 'XXX' >= 100, substitua tal valor por '000'."
                                   "\nPor exemplo, uma inscrição do tipo 10134567-8"
                                   "\nficaria assim: 00034567-8.");
    return mensagem;
}

QString LinhaCorrespondencia(const QString &tipo, const QString &logradouro, const QString &numero,
                             const QString &complemento)
{
    if (numero.isEmpty() && complemento.isEmpty())
        return tipo + QStringLiteral(". ") + logradouro;
    if (numero.isEmpty())
        return tipo + QStringLiteral(". ") + logradouro + QStringLiteral(" / ") + complemento;
    if (complemento.isEmpty())
        return tipo + QStringLiteral(". ") + logradouro + QStringLiteral(", ") + numero;
    const qsizetype total = tipo.size() + logradouro.size() + numero.size() + complemento.size();
    // Separators shrink as the four parts grow. Up to 93 they add 7 characters, at 94 they add 6,
    // at 95 and 96 they add 4, and at 97 they add 3, which keeps the line at 100 characters or
    // fewer. Above 97 the street and the number are joined, leaving 2.
    if (total <= 93)
        return tipo + QStringLiteral(". ") + logradouro + QStringLiteral(", ") + numero + QStringLiteral(" / ") +
               complemento;
    if (total == 94)
        return tipo + QStringLiteral(". ") + logradouro + u',' + numero + QStringLiteral(" / ") + complemento;
    if (total <= 96)
        return tipo + QStringLiteral(". ") + logradouro + u',' + numero + u'/' + complemento;
    if (total == 97)
        return tipo + u'.' + logradouro + u',' + numero + u'/' + complemento;
    return tipo + u'.' + logradouro + numero + u'/' + complemento;
}

void PreparaCampoDecimal(QLineEdit *campo)
{
    // The thousand points are removed, so the box is edited as a bare number.
    if (!campo->text().isEmpty())
        campo->setText(SubstituiTexto(campo->text(), QStringLiteral("."), QString()));
}

void ValidaCampoDecimal(QLineEdit *campo, int digitos)
{
    if (campo->text().isEmpty())
        return;
    // With too many integer digits the message is shown and the box is entered again, and the text
    // stays unformatted.
    if (DigitosInteiros(campo->text()) > digitos) {
        MsgBox(MsgValorMuitoGrande, vbOKOnly, TituloAviso);
        EntraNoCampo(campo);
        return;
    }
    QString valor = campo->text();
    campo->setText(FormataValor(valor));
}

void SelecionaItem(CaixaCombinacao *combo, const QString &codigo, int largura)
{
    int achado = -1;
    // A positive width compares only that many leading characters and 0 the whole text; the last
    // match wins, and an empty code selects nothing.
    if (!codigo.isEmpty())
        for (int i = 0; i < combo->ListCount(); ++i)
            if ((largura > 0 ? combo->List(i).left(largura) : combo->List(i)) == codigo)
                achado = i;
    combo->setListIndex(achado);
}
