#pragma once
// The timer of the windows: raises Timer every Interval milliseconds while Enabled;
// an interval of 0 raises nothing. Changing the interval starts the count again.

#include <QObject>
#include <QTimer>

class Temporizador : public QObject {
    Q_OBJECT
public:
    explicit Temporizador(QObject *parent = nullptr);

    bool Enabled() const { return m_habilitado; }
    void setEnabled(bool habilitado);
    int Interval() const { return m_intervalo; }
    void setInterval(int milissegundos);

signals:
    void Timer();

private:
    void aplica();

    QTimer m_relogio;
    bool m_habilitado = true;
    int m_intervalo = 0;
};
