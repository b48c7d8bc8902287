// A window whose record is gone closes once no box is up. A control's handler that finds the
// record gone (the window told to close) and then shows another box in the same event, a question
// or a box that only tells, gets its window back alive when that box returns, and so does the
// toolkit's own code that raised the event; the window goes once the event is over. With the real
// boxes: only they run an event loop of their own.

#include "CaixaCombinacao.h"
#include "CaixaVerificacao.h"
#include "CaixasNaTela.h"
#include "Foco.h"
#include "MsgBox.h"
#include "Recusa.h"
#include "RegistroJanelas.h"

#include <QMdiArea>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

namespace {
const QString Pergunta = QStringLiteral("Continuar?");
const QString Aviso = QStringLiteral("Nada foi alterado.");

// A window following a record that another program has taken from the file.
class frmSemRegistro : public QWidget, public SegueArquivoDados {
    Q_OBJECT
public:
    CaixaCombinacao *combo = new CaixaCombinacao(this);
    CaixaVerificacao *marca = new CaixaVerificacao(this);
    int estilo = vbOKOnly;
    // Whether the window was still there when the handler's own box returned.
    static inline std::optional<bool> vivaAposCaixa;

    frmSemRegistro()
    {
        auto *l = new QVBoxLayout(this);
        l->addWidget(combo);
        l->addWidget(marca);
        for (const char *item : {"um", "dois", "três"})
            combo->AddItem(QString::fromUtf8(item));
        connect(combo, &CaixaCombinacao::Click, this, &frmSemRegistro::trata);
        connect(marca, &CaixaVerificacao::Click, this, &frmSemRegistro::trata);
    }
    bool registroPresente() const override { return false; }

private:
    void trata()
    {
        ControleSaida::instancia().registroSumido(this, QStringLiteral("a linha"));
        const QPointer<QWidget> guarda(this);
        MsgBox(estilo == vbOKOnly ? Aviso : Pergunta, estilo);
        vivaAposCaixa = !guarda.isNull();
    }
};
}

class TstFechamentoAposCaixa : public QObject {
    Q_OBJECT
private slots:
    void fechaDepoisDaCaixa_data();
    void fechaDepoisDaCaixa();
};

void TstFechamentoAposCaixa::fechaDepoisDaCaixa_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<int>("estilo");
    for (const char *controle : {"combo by its key", "check box clicked"}) {
        QTest::addRow("%s, a question", controle) << QString::fromLatin1(controle) << int(vbYesNo);
        QTest::addRow("%s, a box that tells", controle) << QString::fromLatin1(controle) << int(vbOKOnly);
    }
}

void TstFechamentoAposCaixa::fechaDepoisDaCaixa()
{
    QFETCH(QString, controle);
    QFETCH(int, estilo);
    QMdiArea area;
    RegistroJanelas::DefineAreaMdi(&area);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QPointer<frmSemRegistro> janela = &RegistroJanelas::Janela<frmSemRegistro>();
    janela->estilo = estilo;
    frmSemRegistro::vivaAposCaixa.reset();
    // The control worked holds the focus from the start: no field is left first, whose leave
    // would find the record gone before the control acts.
    const bool combo = controle == u"combo by its key";
    (combo ? static_cast<QWidget *>(janela->marca) : janela->combo)->setFocusPolicy(Qt::NoFocus);
    RegistroJanelas::MostraFilha(janela);

    CaixasNaTela caixas;
    if (combo) {
        QTRY_VERIFY(janela->combo->hasFocus());
        QTest::keyClick(janela->combo, Qt::Key_Down);
    } else {
        QTRY_VERIFY(janela->marca->hasFocus());
        // On its box, at its left: the rest of the row is no part of it.
        QTest::mouseClick(janela->marca, Qt::LeftButton, {}, {6, janela->marca->height() / 2});
    }
    QTRY_VERIFY(!janela);
    QCOMPARE(frmSemRegistro::vivaAposCaixa, std::optional<bool>(true));
    QTest::qWait(100);
    const QString fecha = TituloAplicacao() + u'|' + MsgFechaSemRegistro(SegueArquivoDados::NomeRegistroPadrao);
    const QString propria = TituloAplicacao() + u'|' + (estilo == vbOKOnly ? Aviso : Pergunta);
    QCOMPARE(caixas.vistas(), (QStringList{fecha, propria}));
    RegistroJanelas::DefineAreaMdi(nullptr);
}

QTEST_MAIN(TstFechamentoAposCaixa)
#include "tst_fechamentoaposcaixa.moc"
