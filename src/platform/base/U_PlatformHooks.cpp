/*
 * Holds four replaceable function pointers (log, word, warning, language), each in its own atomic.
 * A Set call stores a pointer; a Platform call loads it once into a local, tests that copy and
 * calls it, so a hook changed from another thread in between cannot turn a tested pointer into a
 * null one. Null is the starting value and selects the built-in behaviour, so setting null brings
 * that back.
 */
#include "platform/base/U_PlatformHooks.h"

#include <QCoreApplication>

#include <atomic>

#include "platform/ui/U_Presenter.h"

namespace brevanto {
namespace {

// Function-local statics: a hook may be installed from another unit's static
// initialisation, before this unit's globals would exist.
std::atomic<tPlatformLogHook>& LogHook() {
  static std::atomic<tPlatformLogHook> hook{nullptr};
  return hook;
}
std::atomic<tPlatformWordHook>& WordHook() {
  static std::atomic<tPlatformWordHook> hook{nullptr};
  return hook;
}
std::atomic<tPlatformWarningHook>& WarningHook() {
  static std::atomic<tPlatformWarningHook> hook{nullptr};
  return hook;
}

std::atomic<tPlatformLanguageHook>& LanguageHook() {
  static std::atomic<tPlatformLanguageHook> hook{nullptr};
  return hook;
}

}  // namespace

void SetPlatformLanguageHook(tPlatformLanguageHook hook) {
  LanguageHook() = hook;
}

QString PlatformLanguage() {
  const auto hook = LanguageHook().load();
  return hook ? hook() : QStringLiteral("N");
}

void SetPlatformLogHook(tPlatformLogHook hook) {
  LogHook() = hook;
}

void SetPlatformWordHook(tPlatformWordHook hook) {
  WordHook() = hook;
}

void SetPlatformWarningHook(tPlatformWarningHook hook) {
  WarningHook() = hook;
}

void PlatformLogLine(quint8 logNumber, const QString& text) {
  if (const auto hook = LogHook().load())
    hook(logNumber, text);
}

QString PlatformWord(const QString& word) {
  const auto hook = WordHook().load();
  return hook ? hook(word) : word;
}

void PlatformWarning(const QString& text) {
  if (const auto hook = WarningHook().load()) {
    hook(text);
    return;
  }
  // Without a hook the dialog's only button is also its default. The title is the application's
  // name, or a fixed one when that name is empty, so the dialog does not appear untitled.
  rMessageDialogRequest request;
  request.title =
      QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Brevanto") : QCoreApplication::applicationName();
  request.content = text;
  request.buttons = {{kDialogButtonClose, QStringLiteral("OK")}};
  request.defaultButton = kDialogButtonClose;
  Presenter().ShowMessageDialog(request);
}

}  // namespace brevanto
