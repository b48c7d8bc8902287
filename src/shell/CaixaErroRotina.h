#pragma once
// The box with which the data fix-ups and conversions report their own failures.

#include <QString>
#include <exception>

// Arrow pointer, then an information box: the error number, CR, its description.
void MostraErroRotina(const std::exception &e, const QString &titulo);
