// What the platform layer needs from the program above it without depending
// on it: a line in the program's log, a word in the interface language, and a
// warning shown to the user. The program installs its own routines at start
// (the foundation's log files, translation and message dialog); until then a
// log line goes nowhere, a word stays as given, the language is Dutch and a warning goes to the
// presenter as a plain message.
#pragma once

#include <QString>

namespace brevanto {

using tPlatformLogHook = void (*)(quint8 logNumber, const QString& text);
using tPlatformWordHook = QString (*)(const QString& word);
using tPlatformWarningHook = void (*)(const QString& text);
using tPlatformLanguageHook = QString (*)();

void SetPlatformLogHook(tPlatformLogHook hook);
void SetPlatformWordHook(tPlatformWordHook hook);
void SetPlatformWarningHook(tPlatformWarningHook hook);
void SetPlatformLanguageHook(tPlatformLanguageHook hook);

// A line in one of the program's logs (0 is the general log).
void PlatformLogLine(quint8 logNumber, const QString& text);
// The word in the interface language.
QString PlatformWord(const QString& word);
// A warning with one button.
void PlatformWarning(const QString& text);
// The interface language's code ("N" Dutch, "E" English, ...).
QString PlatformLanguage();

}  // namespace brevanto
