#pragma once
// The key of one FAC, shared by the register's storage, its windows and the FAC check.

#include <QString>

struct ChaveFac {
    QString cpfCgc;
    QString sequencial;
    bool operator==(const ChaveFac &) const = default;
};
