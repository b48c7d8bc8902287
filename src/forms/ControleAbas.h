#pragma once
// The tab control of the windows: the current tab, tabs enabled one by one, and a Click
// event that gives the previous tab, raised also when code changes the tab. Disabling a
// tab never moves the current tab by itself. The tab strip takes the focus on click, on a
// caption's access key and on Ctrl+Tab, so the leave of the field being edited runs before
// the tab changes (and can keep it). Captions may run over two lines (larguraTitulo), so a
// window with many long captions shows them all in one row. In the window's Tab order the
// strip stands just before the first control of the pages, so the key goes from the strip into
// the page shown and from the page's last control on to the window's own controls.

#include <QTabWidget>

class ControleAbas : public QTabWidget {
    Q_OBJECT
    Q_PROPERTY(int larguraTitulo READ larguraTitulo WRITE setLarguraTitulo)
public:
    explicit ControleAbas(QWidget *parent = nullptr);

    // Width in pixels at which a caption breaks between words; 0 keeps every caption on one line.
    int larguraTitulo() const;
    void setLarguraTitulo(int largura);

    int Tab() const { return currentIndex(); }
    void setTab(int aba) { setCurrentIndex(aba); }
    bool TabEnabled(int aba) const { return isTabEnabled(aba); }
    // Use this, not setTabEnabled: it keeps the current tab where it is.
    void setTabEnabled(int aba, bool habilitada);
    int Tabs() const { return count(); }

signals:
    void Click(int PreviousTab);
    void KeyDown(int &KeyCode, int Shift);

protected:
    void tabInserted(int indice) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    void posicionaBarraNaOrdem();

    int m_anterior = -1;
};

// The tab control that is the control or holds it (on its strip or one of its pages), within
// the control's own window (a child window of the main window counts as one); null when none.
QTabWidget *AbasDe(QWidget *controle);
