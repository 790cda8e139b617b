#pragma once
// EAN-13 barcodes: the check digit and the 95 modules of the symbol (guard
// bars included), for a renderer that draws the bars itself at the
// device's resolution.

#include <QString>

#include <array>

namespace brevanto {

// The check digit (0 ... 9) of twelve digits; -1 when the text is not
// twelve digits.
int Ean13ControleCijfer(const QString& twaalf);

// The thirteen digits a value stands for: twelve digits get their check
// digit, thirteen are taken when their check digit is right. Empty for
// anything else (letters, spaces, a wrong check digit, another length).
QString Ean13Code(const QString& waarde);

// The modules of a thirteen-digit code from left to right, true for a bar:
// start guard, six left digits (their parity coding the first digit), the
// centre guard, six right digits and the end guard. Empty (all false, and
// false returned) when the code is not thirteen digits with a right check
// digit.
using tEan13Modules = std::array<bool, 95>;
bool Ean13Modules(const QString& dertien, tEan13Modules& modules);

// Whether module i belongs to a guard (drawn longer than the digits' bars).
bool Ean13IsGuard(int module);

}  // namespace brevanto
