#pragma once
// The month of one taxpayer's declaration: the key every declaration window, check, writer
// and printer works on. Listed and typed as "MM/AAAA", stored as "AAAAMM".

#include <QString>
#include <QStringView>

#include <optional>

struct MesDeclaracao {
    QString inscricao; // 14 digits
    int ano = 0;
    int mes = 0; // 1 to 12

    // The month of "MM/AAAA"; nothing when the text is blank or not a month.
    static std::optional<MesDeclaracao> deMesAno(const QString &inscricao, QStringView mesAno);
    // The month of "AAAAMM"; nothing when the text is blank or not a month.
    static std::optional<MesDeclaracao> deReferencia(const QString &inscricao, QStringView referencia);

    QString mesAno() const;     // "MM/AAAA"
    QString referencia() const; // "AAAAMM"
    QString textoMes() const;   // "MM"
    QString textoAno() const;   // "AAAA"

    friend bool operator==(const MesDeclaracao &, const MesDeclaracao &) = default;
};
