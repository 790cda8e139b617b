#pragma once
// The fixture of the tests of the settings window's sales, purchase and
// document pages: an administration on either engine with its tables open and
// an administrator logged in, the window itself, and the settings read and
// written past the window (by SQL and through the store).

#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Modules.h"
#include "data/administrations/U_WachtwoordCoderen.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "platform/ui/U_RadioGroup.h"
#include "shell/instellingen_test_controls.h"
#include "shell/settings/D_InstellingenDialoog.h"
#include "shell/settings/U_InstellingenBinding.h"
#include "shell/shell_test_helpers.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestWerknemers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace brevanto::test {

// Per control of a table of cases: what the test sets, what must be stored,
// then what another workstation stores and what the control must show after
// loading.
struct rTekstRondje {
  const char* control;
  const char* sleutel;
  const char* zetten;
  const char* opgeslagen;
  const char* terug;
  const char* getoond;
};

// Closes the settings window of a test and logs its administrator out.
inline void InstellingenVensterOpruimen(std::unique_ptr<TInstellingenDialoog>& dlg) {
  if (dlg && dlg->isVisible())
    dlg->reject();
  dlg.reset();
  InlogstatusWissen();
  brModulesEnRechten().Clear();
  HoofdschermGeactiveerd = false;
  LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), QString());
}

class TInstellingenPaginas : public ::testing::TestWithParam<tDbEngine> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), "4"));
    ASSERT_TRUE(admin.OpenenOp(GetParam()));
    WerknemerToevoegen({1, "Baas", WachtwoordCoderen("baas"), true, true, "8712345678906", false});
    brModulesEnRechten().GetUserrights(1);
    HoofdschermGeactiveerd = true;
    dlg = std::make_unique<TInstellingenDialoog>();
  }
  void TearDown() override { InstellingenVensterOpruimen(dlg); }

  TDataMod_Ord& Dm() { return admin.DataMod(); }
  TDbConnection& Db() { return Dm().EDBDatabase.Connection(); }

  // The stored text of a key (its case as the store's lookups ignore it),
  // nullopt when no row holds it.
  std::optional<QString> Opgeslagen(const QString& sleutel) { return test::OpgeslagenInstelling(Db(), sleutel); }
  // A value written past the window, as another workstation would: by SQL,
  // with the store's cache forgotten.
  void Zetten(const QString& sleutel, const QString& waarde) {
    if (Opgeslagen(sleutel))
      Db().Execute(QStringLiteral("UPDATE settings SET value = ? WHERE lower(\"key\") = lower(?)"),
                   {TDbValue(waarde), TDbValue(sleutel)});
    else
      Db().Execute(QStringLiteral("INSERT INTO settings (\"key\", value) VALUES (?, ?)"),
                   {TDbValue(sleutel), TDbValue(waarde)});
    Verversen();
  }
  void Wissen(const QString& sleutel) {
    Db().Execute(QStringLiteral("DELETE FROM settings WHERE lower(\"key\") = lower(?)"), {TDbValue(sleutel)});
    Verversen();
  }
  // The store reads what was written past it.
  static void Verversen() {
    InstellingenCacheWissen();
    InstellingenTabellenVerversen();
  }

  // The window shown as its openers show it (lists filled, controls loaded),
  // without waiting for the user.
  void Tonen() {
    dlg->show();
    QApplication::processEvents();
  }
  // Accept without closing; then the window closes as after "A&nnuleren"
  // (closing reloads the stored values).
  void Accepteren() {
    ASSERT_TRUE(dlg->InstellingenToepassen());
    dlg->reject();
    QApplication::processEvents();
  }

  template <class T>
  T* Control(const QString& naam) {
    T* c = dlg->findChild<T*>(naam);
    EXPECT_NE(c, nullptr) << naam.toStdString();
    return c;
  }

  // Every control set and accepted, each key read by SQL; then every key
  // written as another workstation would and each control read again after
  // the next show. waarde makes the value of a case's text.
  template <size_t N>
  void RondjesControleren(
      const rTekstRondje (&rondjes)[N],
      const std::function<QString(const char*)>& waarde = [](const char* t) { return QString::fromUtf8(t); }) {
    Tonen();
    for (const rTekstRondje& r : rondjes) {
      QWidget* c = Control<QWidget>(QString::fromLatin1(r.control));
      ASSERT_NE(c, nullptr);
      ZetControl(c, waarde(r.zetten));
    }
    Accepteren();
    for (const rTekstRondje& r : rondjes)
      EXPECT_EQ(Opgeslagen(QString::fromLatin1(r.sleutel)).value_or("<none>"), waarde(r.opgeslagen)) << r.sleutel;
    for (const rTekstRondje& r : rondjes)
      Zetten(QString::fromLatin1(r.sleutel), waarde(r.terug));
    Tonen();
    for (const rTekstRondje& r : rondjes)
      EXPECT_EQ(LeesControl(Control<QWidget>(QString::fromLatin1(r.control))), waarde(r.getoond)) << r.control;
  }

  // A status as another workstation adds it.
  int StatusToevoegen(const QString& omschrijving) {
    Db().Execute(QStringLiteral("INSERT INTO Status (Omschrijving) VALUES (?)"), {TDbValue(omschrijving)});
    return static_cast<int>(
        Db().Execute(QStringLiteral("SELECT Nummer FROM Status WHERE Omschrijving = ?"), {TDbValue(omschrijving)})
            .Scalar()
            .ToInt64());
  }

  TScriptedPresenterScope scope;
  TTestAdministratie admin;
  std::unique_ptr<TInstellingenDialoog> dlg;
};

}  // namespace brevanto::test
