#include "data/settings/U_LokaleInstellingen.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include "data/settings/U_Instellingen.h"
#include "platform/ini/U_IniLock.h"
#include "platform/ini/U_SectionlessIni.h"
#include "platform/paths/U_Locations.h"

namespace brevanto {
namespace {

struct rLokaleIni {
  QString path;
  bool loaded = false;
  TSectionlessIni ini;
};

rLokaleIni& State() {
  static rLokaleIni state;
  return state;
}

void PumpMessages() {
  if (QCoreApplication::instance())
    QCoreApplication::processEvents();
}

void WaitPumping(int milliseconds) {
  if (!QCoreApplication::instance())
    return;
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

QString LokaleIniPad() {
  rLokaleIni& state = State();
  if (!state.path.isEmpty())
    return state.path;

  const QString program = locations::ProgramFolder();
  const QString serverIni = program + QStringLiteral("/server.ini");
  QString path;
  if (QFile::exists(serverIni)) {
    const QString redirect = TSectionlessIni::ReadValue(serverIni, QStringLiteral("brevanto-ini"));
    if (redirect == QLatin1String("[ROOT]"))
      path = program + QStringLiteral("/brevanto.ini");
    else if (!redirect.isEmpty())
      path = redirect;
  }
  if (path.isEmpty()) {
    const QString local = program + QStringLiteral("/brevanto.ini");
    const QString central = locations::MachineFolder() + QStringLiteral("/brevanto.ini");
    path = central;
    if (central != local && !QFile::exists(central) && QFile::exists(local))
      QFile::copy(local, central);  // a one-time move of an older installation's file
  }
  state.path = path;
  return state.path;
}

void LokaleIniLaden() {
  rLokaleIni& state = State();
  if (state.loaded)
    return;
  // An unreadable file reads as empty, like a missing one; the next write
  // reports whether it can be saved.
  state.ini.Load(LokaleIniPad());
  state.loaded = true;
  InstellingenIniCacheWissen();
}

bool LokaleIniBewaren(QString* error) {
  rLokaleIni& state = State();
  PumpMessages();
  if (state.ini.Save(LokaleIniPad(), error))
    return true;
  WaitPumping(500);
  return state.ini.Save(LokaleIniPad(), error);
}

QString LokaleInstellingOphalen(const QString& key, const QString& defaultValue) {
  LokaleIniLaden();
  const QString value = State().ini.Value(key);
  return value.isEmpty() ? defaultValue : value;
}

bool LokaleInstellingOpslaan(const QString& key, const QString& value, QString* error) {
  rLokaleIni& state = State();
  const QString path = LokaleIniPad();
  // A value the file already holds is not saved again (the start stores the
  // language and more every time): no lock, no write. A save replaces the
  // file whole, so a read without the lock sees one version or the other.
  {
    TSectionlessIni nu;
    if (!value.isEmpty() && nu.Load(path) && nu.Contains(key) && nu.Value(key) == value) {
      state.ini = nu;
      state.loaded = true;
      InstellingenIniCacheWissen();
      return true;
    }
  }
  // Every user of the machine writes this file: read, change and save it
  // under its lock, so that what another program wrote meanwhile stays.
  TIniLock lock(path);
  if (!lock.Locked())
    return lock.Failed(error);
  // Read the file again before changing it; a file that cannot be read is
  // not replaced by one that holds only this key.
  QString reason;
  state.loaded = true;
  if (!state.ini.Load(path, &reason)) {
    state.loaded = false;
    if (error)
      *error = reason;
    return false;
  }
  InstellingenIniCacheWissen();
  PumpMessages();
  state.ini.SetValue(key, value);
  return LokaleIniBewaren(error);
}

void LokaleIniCacheWissen() {
  rLokaleIni& state = State();
  state.path.clear();
  state.loaded = false;
  state.ini.Clear();
}

}  // namespace brevanto
