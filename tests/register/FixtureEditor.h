#pragma once
// The taxpayer editor opened from the list on FACs stored in a fresh data file, and what a
// user does to a field: type into it and leave it.

#include "FixtureCadastro.h"
#include "RegistroJanelas.h"
#include "frmAbreContribuinte.h"
#include "frmAtualizaContribuinte.h"

#include "CaixaCombinacao.h"
#include "MaskEdBox.h"
#include "ValorFac.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

// Every column of a FAC as stored, by name.
inline QVariantMap LinhaFac(const QString &cpfCgc, const QString &sequencial)
{
    EscopoBanco b;
    const Registros r = b.consulta(QStringLiteral("SELECT * FROM CONTRIB WHERE Nu_cpf_cgc_contrib = ? AND "
                                                  "Nu_sequencial = ?"),
                                   {cpfCgc, sequencial});
    QVariantMap linha;
    if (!r.eof())
        for (int i = 0; i < r.colunas(); ++i)
            linha.insert(r.nomeColuna(i), r.valor(i));
    return linha;
}

inline frmAbreContribuinte &ListaAberta() { return RegistroJanelas::Janela<frmAbreContribuinte>(); }
inline frmAtualizaContribuinte &EditorAberto() { return RegistroJanelas::Janela<frmAtualizaContribuinte>(); }

// "Alterar" on the list's row of the FAC.
inline frmAtualizaContribuinte &AlteraFac(const QString &cpfCgc, const QString &sequencial)
{
    frmAbreContribuinte &l = ListaAberta();
    l.lstContribRefresh(cpfCgc, sequencial);
    l.findChild<QPushButton *>(QStringLiteral("cmdAlterar"))->click();
    return EditorAberto();
}

// The control of that name; a tab not shown yet is made first, as showing it would.
template <class T = QWidget> T *Controle(frmAtualizaContribuinte &editor, const QString &nome)
{
    T *c = qobject_cast<T *>(editor.Campo(nome));
    if (!c)
        qFatal("no control %s", qPrintable(nome));
    return c;
}

// A click into the box and text typed there, the user still in it; whether the box took the focus.
inline bool ClicaEDigita(QWidget *campo, const QString &texto)
{
    QTest::mouseClick(campo, Qt::LeftButton, {}, campo->rect().center());
    if (!QTest::qWaitFor([campo] { return campo->hasFocus(); }))
        return false;
    QTest::keyClicks(campo, texto);
    return true;
}

// The leave of a field, as when the user moves on.
inline void Sai(QWidget *campo)
{
    if (auto *e = qobject_cast<EntradaTexto *>(campo))
        emit e->LostFocus();
    else if (auto *c = qobject_cast<CaixaCombinacao *>(campo))
        emit c->LostFocus();
}

// Types a text into a box (replacing it) and leaves it.
inline void Digita(frmAtualizaContribuinte &editor, const QString &nome, const QString &texto)
{
    auto *caixa = Controle<EntradaTexto>(editor, nome);
    if (auto *m = qobject_cast<MaskEdBox *>(caixa)) {
        emit m->GotFocus();
        m->setText(texto);
    } else {
        emit caixa->GotFocus();
        caixa->setText(texto);
    }
    Sai(caixa);
}

inline void MostraAba(frmAtualizaContribuinte &editor, int aba)
{
    Controle<QTabWidget>(editor, QStringLiteral("mpgAtualizaContrib"))->setCurrentIndex(aba);
}

inline void Clica(frmAtualizaContribuinte &editor, const QString &botao)
{
    Controle<QPushButton>(editor, botao)->click();
}

// A FAC value as "column=value" lines, so that a failed comparison shows what differs.
inline QString DescreveCampos(const CamposValores &campos)
{
    QString texto;
    for (const CampoValor &c : campos)
        texto += c.campo + u'=' + c.valor.toString() + u'\n';
    return texto;
}
inline QString DescreveFac(const ValorFac &f)
{
    const DadosIdentificacao &i = f.identificacao;
    return QStringList{i.cpfCgc, i.inscricao, i.nome, i.fantasia, i.juntaComercial, i.capital, i.inicioAtividade}.join(
               u'|') +
           u'\n' + DescreveCampos(ColunasDe(f.endereco)) + DescreveCampos(ColunasDe(f.correspondencia)) +
           DescreveCampos(ColunasDe(f.qualificacao)) + DescreveCampos(ColunasDe(f.contador)) +
           DescreveCampos(ColunasDe(f.produtor)) + DescreveCampos(ColunasDe(f.responsavel));
}
// The lines where two FAC values differ, "expected -> actual".
inline QString DiferencaFac(const ValorFac &esperada, const ValorFac &lida)
{
    const QStringList a = DescreveFac(esperada).split(u'\n');
    const QStringList b = DescreveFac(lida).split(u'\n');
    QString texto;
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            texto += a[i] + QStringLiteral(" -> ") + b[i] + u'\n';
    return texto;
}
#define COMPARA_FAC(lida, esperada) QVERIFY2((lida) == (esperada), qPrintable(DiferencaFac((esperada), (lida))))
inline char *toString(const DadosSocio &s) { return qstrdup(qPrintable(DescreveCampos(ColunasDe(s)))); }
