#pragma once
// The locale of the interface language: day and month names that the
// windows write (the agenda's headers, a weekday's name) follow the language
// the program speaks, not the machine's. The translation sets it whenever
// the language is chosen.

#include <QLocale>

namespace brevanto {

QLocale InterfaceLocale();
void SetInterfaceLocale(const QLocale& locale);

}  // namespace brevanto
