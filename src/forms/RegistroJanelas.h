#pragma once
// The window registry: at most one instance of each window class, made on first use and
// gone once it is closed (unloaded); windows are shown modal, or as children of the main
// window's MDI area.

#include <QFlags>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QMdiArea;

// A record of the data file as the windows that show it know it: a taxpayer by the key its
// declarations are kept under, one of its declarations by that key and its month, or the whole
// file.
struct RegistroDados {
    enum class Alcance { Arquivo, Contribuinte, Declaracao };
    Alcance alcance = Alcance::Arquivo;
    QString chave;
    QString mes;

    static RegistroDados arquivo() { return {}; }
    static RegistroDados contribuinte(const QString &chave) { return {Alcance::Contribuinte, chave, {}}; }
    static RegistroDados declaracao(const QString &chave, const QString &mes)
    {
        return {Alcance::Declaracao, chave, mes};
    }
    // Whether the other record lies within this one (a taxpayer holds its declarations).
    bool abrange(const RegistroDados &outro) const;
    // The least record that holds both: one of them, their taxpayer, or the whole file.
    RegistroDados junto(const RegistroDados &outro) const;
    bool operator==(const RegistroDados &) const = default;
};

// Which rows of a record a write changed, or a window shows.
enum class ParteDados : unsigned {
    Contribuintes = 1u << 0, // the taxpayers' own rows (CONTRIB, SOCIO), but for their activity codes
    Atividades = 1u << 1,    // the taxpayers' activity codes
    Declaracoes = 1u << 2,   // the declarations' own rows (Declar): which months there are, their marks
    Linhas = 1u << 3,        // the declarations' lines and guides (DeclCamp, Garantido)
};
Q_DECLARE_FLAGS(PartesDados, ParteDados)
Q_DECLARE_OPERATORS_FOR_FLAGS(PartesDados)
inline constexpr PartesDados TodasAsPartes =
    PartesDados(ParteDados::Contribuintes) | ParteDados::Atividades | ParteDados::Declaracoes | ParteDados::Linhas;

// What a window shows of the file: the rows of a record, of these parts.
struct ExibicaoDados {
    RegistroDados registro;
    PartesDados partes = TodasAsPartes;
};

// What a committed write changed.
struct MudancaDados {
    RegistroDados registro;
    // A taxpayer's key after the write, when the write changed it (its declarations went with it).
    QString chaveNova;
    // The window whose command made the write and has shown its outcome itself; it is not told.
    const QWidget *origem = nullptr;
    // Which rows of the record it changed (a declaration holds only its own row and its lines).
    PartesDados partes = TodasAsPartes;

    // Whether it may have changed something of what a window shows.
    bool toca(const ExibicaoDados &exibicao) const;
};

// A window that shows rows of the data file follows every committed write that changes them,
// whoever made it, and the replacement of the whole file.
class SegueArquivoDados {
public:
    // Whether the window holds one record being edited: it is closed, through its own close,
    // before the file is replaced.
    virtual bool guardaRegistro() const { return false; }
    // The record the window edits, when it edits one.
    virtual std::optional<RegistroDados> registroEditado() const { return std::nullopt; }
    // Whether the record the window edits lies within the given one: a write that would delete
    // it is refused while the window is open.
    bool editaRegistro(const RegistroDados &registro) const
    {
        const std::optional<RegistroDados> meu = registroEditado();
        return meu && registro.abrange(*meu);
    }
    // Whether the window's own record is still in the file. A window whose record is gone
    // closes with nothing written and nothing asked.
    virtual bool registroPresente() const { return true; }
    // Whether the window keeps something the user changed and has not saved (a tab of its own
    // not saved): lost, and told so, when its record is gone.
    virtual bool alteracaoPendente() const { return false; }
    // The record as the user is told it is gone ("esta declaração").
    virtual QString nomeRegistro() const { return NomeRegistroPadrao; }
    static inline const QString NomeRegistroPadrao = QStringLiteral("este registro");
    // What it shows of the file: it hears only of the writes that touch it, and of the whole
    // file's replacement. Everything, unless the window says less.
    virtual ExibicaoDados exibe() const { return {}; }
    // Rows it shows changed: the window reads again what it shows from the file (never from
    // another window), keeps its selection by key, and closes when its own record is gone.
    virtual void dadosMudaram(const MudancaDados &) {}

protected:
    ~SegueArquivoDados() = default;
};

namespace RegistroJanelas {

// The loaded instance of a class, or null.
QWidget *Carregada(const QString &classe);
void Registra(const QString &classe, QWidget *janela);

// The instance of T, loading it (constructing it with no parent) when it is not loaded.
// A closed window is unloaded: the next call loads a new one.
template <class T> T &Janela()
{
    const QString classe = QString::fromLatin1(T::staticMetaObject.className());
    if (auto *w = qobject_cast<T *>(Carregada(classe)))
        return *w;
    auto *novo = new T();
    Registra(classe, novo);
    return *novo;
}

// Whether an instance of T is loaded.
template <class T> bool EstaCarregada()
{
    return Carregada(QString::fromLatin1(T::staticMetaObject.className())) != nullptr;
}

template <class T> T *SeCarregada()
{
    return qobject_cast<T *>(Carregada(QString::fromLatin1(T::staticMetaObject.className())));
}

// Closes and unloads the window (its close event may refuse; then it stays loaded).
bool Descarrega(QWidget *janela);

// Shows the window modal and returns when it is hidden or closed.
void MostraModal(QWidget *janela);

// The main window's MDI area, where child windows are shown.
void DefineAreaMdi(QMdiArea *area);
QMdiArea *AreaMdi();
// Shows the window as a child of the MDI area (or as a top-level window when there is
// none) and activates it.
void MostraFilha(QWidget *janela);

// Every loaded window, in loading order.
QList<QWidget *> Todas();

// Closes every loaded window that holds a record being edited, each through its own close
// (the field typed settled, unsaved data asked about). False when one stays open: the file
// must not be replaced, and the windows already closed stay closed.
bool FechaRegistrosEmEdicao();
// Tells every loaded window that follows the data file and shows something of what a committed
// write changed (SegueArquivoDados::exibe). Each reads the file itself, so the order they are told
// in does not matter.
//
// Every write follows two rules, the bulk ones (clean-ups, conversions, whoever calls them)
// included. It never changes the rows of a record open in an editing window (EmEdicao): a
// write of one record is refused with a message, a bulk write leaves that record out and
// takes it the next time it runs; only the tools that replace the whole file close those
// windows first (FechaRegistrosEmEdicao), a Cancel there stopping them. And once it has
// committed, it tells the windows what it changed: each record, or the whole file, and which of
// its rows (MudancaDados::partes); a bulk write once for its whole run, so that no window reads the
// file again for every row it changed, and none that does not show them for a run's lines or
// activity codes.
void AvisaMudanca(const MudancaDados &mudanca);
// The whole file was replaced (restore, import of all data, compaction, repair).
inline void AvisaArquivoSubstituido() { AvisaMudanca({}); }
// Tells of several committed writes at once: each window hears once, of the least record that
// holds all those it did not make and that touch what it shows (a key change is told on its own,
// in its place).
void AvisaMudancas(const QList<MudancaDados> &mudancas);
// While one lives, the notices of the writes are held; when the last one ends, the windows are
// told of them all at once (AvisaMudancas). A command that runs several writes (an import and
// its clean-ups, a compaction and its conversions) makes each window read the file once.
class AvisosReunidos {
public:
    AvisosReunidos();
    ~AvisosReunidos();
    AvisosReunidos(const AvisosReunidos &) = delete;
    AvisosReunidos &operator=(const AvisosReunidos &) = delete;
};
// The records the loaded windows edit, each once: what a bulk write leaves out.
QList<RegistroDados> RegistrosEmEdicao();
// Whether a loaded window other than the one given edits a record within the given one (see
// editaRegistro).
bool EmEdicao(const RegistroDados &registro, const QWidget *exceto = nullptr);
// Closes, each through its own close, the windows other than the one given that edit a record
// within the given one, before a write changes its key; the window working stays the active one.
// False when one stays open (a Cancel): the write must not go on.
bool FechaEmEdicao(const RegistroDados &registro, const QWidget *exceto);
// Closes a window whose record is gone, now: nothing it holds is written, nothing is asked; what
// was typed in it and is lost is told once. A write or a leave that finds the record gone goes
// through ControleSaida::registroSumido, which closes the window here once its work is over.
void FechaSemRegistro(QWidget *janela);

}
