#include "RegistroJanelas.h"

#include "ControleAbas.h"
#include "Foco.h"
#include "Ponteiro.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QEvent>
#include <QEventLoop>
#include <QScopeGuard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWindow>

#include <utility>

namespace {
struct Entrada {
    QString classe;
    QPointer<QWidget> janela;
};

QList<Entrada> &entradas()
{
    static QList<Entrada> lista;
    return lista;
}

QPointer<QMdiArea> &area()
{
    static QPointer<QMdiArea> a;
    return a;
}

// Qt clears the delete-on-close mark when it accepts a close, before the deferred delete:
// from then on the window counts as unloaded.
bool viva(const QWidget *w) { return w && w->testAttribute(Qt::WA_DeleteOnClose); }
}

namespace RegistroJanelas {

QWidget *Carregada(const QString &classe)
{
    for (const Entrada &e : entradas())
        if (e.classe == classe && viva(e.janela))
            return e.janela;
    return nullptr;
}

void Registra(const QString &classe, QWidget *janela)
{
    // Its closes pass through the one close path from the first.
    ControleSaida::instancia();
    auto &lista = entradas();
    lista.removeIf([&](const Entrada &e) { return e.classe == classe || !viva(e.janela); });
    janela->setAttribute(Qt::WA_DeleteOnClose);
    lista.append(Entrada{classe, janela});
}

bool Descarrega(QWidget *janela)
{
    if (!janela)
        return true;
    QWidget *alvo = janela;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(janela->parentWidget()))
        alvo = sub;
    if (alvo == janela) {
        // An accepted or rejected dialog has lost its native window, and Qt's close() of such a
        // window does nothing: no close event, no delete on close, so it would stay loaded for
        // good. With a native window again it closes as any other.
        if (QWindow *nativa = janela->windowHandle(); nativa && !nativa->handle())
            janela->winId();
        return janela->close();
    }
    // The sub-window passes the close to the window and goes with it.
    const bool fechou = alvo->close();
    return fechou && !viva(janela);
}

void MostraModal(QWidget *janela)
{
    QPointer<QWidget> guarda(janela);
    if (auto *dialogo = qobject_cast<QDialog *>(janela)) {
        // exec() would delete a delete-on-close dialog on return, before the caller reads it.
        const bool apagar = dialogo->testAttribute(Qt::WA_DeleteOnClose);
        dialogo->setAttribute(Qt::WA_DeleteOnClose, false);
        dialogo->exec();
        if (guarda)
            guarda->setAttribute(Qt::WA_DeleteOnClose, apagar);
        return;
    }
    janela->setWindowModality(Qt::ApplicationModal);
    janela->show();
    QEventLoop laco;
    struct Vigia : QObject {
        QEventLoop *laco;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Hide)
                laco->quit();
            return false;
        }
    } vigia;
    vigia.laco = &laco;
    janela->installEventFilter(&vigia);
    QObject::connect(janela, &QObject::destroyed, &laco, &QEventLoop::quit);
    laco.exec(QEventLoop::DialogExec);
    if (guarda) {
        guarda->removeEventFilter(&vigia);
        guarda->setWindowModality(Qt::NonModal);
    }
}

namespace {
// Qt's MDI area takes Ctrl+Tab from every window of the program to switch child windows; in a
// tab control the key is the control's own, and changes its page.
class FiltroTrocaJanela : public QObject {
public:
    explicit FiltroTrocaJanela(QMdiArea *a) : QObject(a), m_area(a) { setObjectName(Nome); }
    static inline const QString Nome = QStringLiteral("FiltroTrocaJanela");

    bool eventFilter(QObject *alvo, QEvent *evento) override
    {
        if (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease) {
            const auto *tecla = static_cast<const QKeyEvent *>(evento);
            const bool ctrlTab = (tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab) &&
                                 (tecla->modifiers() & Qt::ControlModifier);
            if (ctrlTab && alvo->isWidgetType() && AbasDe(static_cast<QWidget *>(alvo)))
                return false;
        }
        return static_cast<QObject *>(m_area)->eventFilter(alvo, evento);
    }

private:
    QMdiArea *m_area;
};

// The area's own filter is put back by Qt as child windows come and go; it stays behind ours.
void FiltraTrocaJanela(QMdiArea *a)
{
    qApp->removeEventFilter(a);
    if (!a->findChild<QObject *>(FiltroTrocaJanela::Nome, Qt::FindDirectChildrenOnly))
        qApp->installEventFilter(new FiltroTrocaJanela(a));
}
}

void DefineAreaMdi(QMdiArea *a)
{
    ControleSaida::instancia();
    if (a)
        FiltraTrocaJanela(a);
    area() = a;
}

QMdiArea *AreaMdi() { return area(); }

void MostraFilha(QWidget *janela)
{
    QMdiArea *a = area();
    if (!a) {
        janela->show();
        janela->raise();
        janela->activateWindow();
        return;
    }
    auto *sub = qobject_cast<QMdiSubWindow *>(janela->parentWidget());
    if (!sub) {
        sub = a->addSubWindow(janela);
        // A window that closes itself takes its frame with it.
        QObject::connect(janela, &QObject::destroyed, sub, &QMdiSubWindow::close);
    }
    janela->show();
    sub->show();
    a->setActiveSubWindow(sub);
    FiltraTrocaJanela(a);
}

QList<QWidget *> Todas()
{
    QList<QWidget *> lista;
    for (const Entrada &e : entradas())
        if (viva(e.janela))
            lista.append(e.janela);
    return lista;
}


bool FechaRegistrosEmEdicao()
{
    // Their questions come with the default pointer, whatever the operation shows meanwhile.
    const PonteiroTemporario ponteiro(Ponteiro::Padrao);
    for (QWidget *janela : Todas())
        if (auto *segue = dynamic_cast<SegueArquivoDados *>(janela); segue && segue->guardaRegistro())
            if (!Descarrega(janela))
                return false;
    return true;
}

namespace {
// Notices held while an AvisosReunidos lives.
struct Reunidos {
    int abertos = 0;
    QList<MudancaDados> mudancas;
    // Notices being told now.
    int contando = 0;
};

Reunidos &reunidos()
{
    static Reunidos r;
    return r;
}

// What the window hears of the writes: those it did not make and that touch what it shows, in
// their order, each run of them without a key change as one notice of the least record that holds
// them all.
QList<MudancaDados> avisosPara(const QWidget *janela, const ExibicaoDados &exibicao,
                               const QList<MudancaDados> &mudancas)
{
    QList<MudancaDados> avisos;
    for (const MudancaDados &m : mudancas) {
        if (m.origem == janela || !m.toca(exibicao))
            continue;
        if (!avisos.isEmpty() && avisos.last().chaveNova.isEmpty() && m.chaveNova.isEmpty()) {
            avisos.last().registro = avisos.last().registro.junto(m.registro);
            avisos.last().partes |= m.partes;
        } else {
            avisos.append({m.registro, m.chaveNova, nullptr, m.partes});
        }
    }
    return avisos;
}
}

void AvisaMudanca(const MudancaDados &mudanca) { AvisaMudancas({mudanca}); }

void AvisaMudancas(const QList<MudancaDados> &mudancas)
{
    if (reunidos().abertos > 0) {
        reunidos().mudancas.append(mudancas);
        return;
    }
    QList<QPointer<QWidget>> janelas;
    for (QWidget *janela : Todas())
        janelas.append(janela);
    ++reunidos().contando;
    const auto fim = qScopeGuard([] { --reunidos().contando; });
    // A window may close another as it follows the change: only those still loaded hear.
    for (const QPointer<QWidget> &janela : janelas) {
        if (!viva(janela))
            continue;
        auto *segue = dynamic_cast<SegueArquivoDados *>(janela.data());
        if (!segue)
            continue;
        for (const MudancaDados &aviso : avisosPara(janela, segue->exibe(), mudancas))
            if (viva(janela))
                segue->dadosMudaram(aviso);
    }
}

AvisosReunidos::AvisosReunidos() { ++reunidos().abertos; }

AvisosReunidos::~AvisosReunidos()
{
    if (--reunidos().abertos > 0)
        return;
    const QList<MudancaDados> mudancas = std::exchange(reunidos().mudancas, {});
    if (!mudancas.isEmpty())
        AvisaMudancas(mudancas);
}

QList<RegistroDados> RegistrosEmEdicao()
{
    QList<RegistroDados> registros;
    for (QWidget *janela : Todas())
        if (auto *segue = dynamic_cast<SegueArquivoDados *>(janela))
            if (const std::optional<RegistroDados> r = segue->registroEditado(); r && !registros.contains(*r))
                registros.append(*r);
    return registros;
}

namespace {
QList<QWidget *> EditandoEm(const RegistroDados &registro, const QWidget *exceto)
{
    QList<QWidget *> janelas;
    for (QWidget *janela : Todas())
        if (auto *segue = dynamic_cast<SegueArquivoDados *>(janela);
            janela != exceto && segue && segue->editaRegistro(registro))
            janelas.append(janela);
    return janelas;
}
}

bool EmEdicao(const RegistroDados &registro, const QWidget *exceto) { return !EditandoEm(registro, exceto).isEmpty(); }

bool FechaEmEdicao(const RegistroDados &registro, const QWidget *exceto)
{
    QList<QPointer<QWidget>> janelas;
    for (QWidget *janela : EditandoEm(registro, exceto))
        janelas.append(janela);
    if (janelas.isEmpty())
        return true;
    const PonteiroTemporario ponteiro(Ponteiro::Padrao);
    const QPointer<QMdiSubWindow> ativa = area() ? area()->activeSubWindow() : nullptr;
    for (const QPointer<QWidget> &janela : janelas)
        if (janela && !Descarrega(janela))
            return false;
    // A window closed may show the one it came from; the user goes on where he was.
    if (ativa && area() && area()->subWindowList().contains(ativa))
        area()->setActiveSubWindow(ativa);
    return true;
}

void FechaSemRegistro(QWidget *janela)
{
    if (!janela)
        return;
    ControleSaida::instancia().avisaSemRegistro(janela, false);
    std::optional<RegistroDados> registro;
    if (auto *segue = dynamic_cast<SegueArquivoDados *>(janela))
        registro = segue->registroEditado();
    Descarrega(janela);
    // Another program took it: the windows that show it follow, as after a write of this one. Found
    // while they are being told of a change, they hear of it already.
    if (reunidos().contando == 0)
        AvisaMudanca({registro.value_or(RegistroDados::arquivo()), {}, nullptr});
}

}

bool RegistroDados::abrange(const RegistroDados &outro) const
{
    switch (alcance) {
    case Alcance::Arquivo: return true;
    case Alcance::Contribuinte: return outro.alcance != Alcance::Arquivo && outro.chave == chave;
    case Alcance::Declaracao: return outro.alcance == Alcance::Declaracao && outro.chave == chave && outro.mes == mes;
    }
    return false;
}

RegistroDados RegistroDados::junto(const RegistroDados &outro) const
{
    if (abrange(outro))
        return *this;
    if (outro.abrange(*this))
        return outro;
    if (alcance != Alcance::Arquivo && outro.alcance != Alcance::Arquivo && chave == outro.chave)
        return contribuinte(chave);
    return arquivo();
}

bool MudancaDados::toca(const ExibicaoDados &exibicao) const
{
    PartesDados mudadas = partes;
    if (registro.alcance == RegistroDados::Alcance::Declaracao)
        mudadas &= PartesDados(ParteDados::Declaracoes) | ParteDados::Linhas;
    return mudadas.testAnyFlags(exibicao.partes) &&
           (registro.abrange(exibicao.registro) || exibicao.registro.abrange(registro));
}
