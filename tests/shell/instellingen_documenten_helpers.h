#pragma once
// The fixture of the tests of the settings window's sales, purchase and
// document pages: an administration on either engine with its tables open and
// an administrator logged in, the window itself, and the settings read and
// written past the window (by SQL and through the store).

#include "data/U_DataMod_Ord.h"
#include "data/U_Inlogstatus.h"
#include "data/U_Instellingen.h"
#include "data/U_LokaleInstellingen.h"
#include "data/U_Modules.h"
#include "data/U_WachtwoordCoderen.h"
#include "platform/ui/U_RadioGroup.h"
#include "shell/D_InstellingenDialoog.h"
#include "shell/U_ApplicationEvents.h"
#include "shell/U_InstellingenBinding.h"
#include "shell_test_helpers.h"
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

#include <memory>
#include <optional>

namespace brevanto::test {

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
  void TearDown() override {
    if (dlg && dlg->isVisible())
      dlg->reject();
    dlg.reset();
    InlogstatusWissen();
    brModulesEnRechten().Clear();
    HoofdschermGeactiveerd = false;
    LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), QString());
  }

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

// The control of a kind as a test sets it and reads it back.
inline void ZetControl(QWidget* c, const QString& waarde) {
  if (auto* check = qobject_cast<QCheckBox*>(c))
    check->setChecked(waarde == QLatin1String("1"));
  else if (auto* radio = qobject_cast<TRadioGroup*>(c))
    radio->SetItemIndex(waarde.toInt());
  else if (auto* groep = qobject_cast<QGroupBox*>(c))
    groep->setChecked(waarde == QLatin1String("1"));
  else if (auto* lookup = qobject_cast<TLookupCombo*>(c))
    lookup->setCurrentIndex(lookup->findData(waarde.toInt()));
  else if (auto* combo = qobject_cast<QComboBox*>(c))
    combo->setCurrentIndex(combo->findText(waarde));
  else if (auto* edit = qobject_cast<QLineEdit*>(c))
    edit->setText(waarde);
  else
    ADD_FAILURE() << "no rule for " << c->objectName().toStdString();
}

inline QString LeesControl(QWidget* c) {
  if (auto* check = qobject_cast<QCheckBox*>(c))
    return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  if (auto* radio = qobject_cast<TRadioGroup*>(c))
    return QString::number(radio->ItemIndex());
  if (auto* groep = qobject_cast<QGroupBox*>(c))
    return groep->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  if (auto* lookup = qobject_cast<TLookupCombo*>(c))
    return lookup->Sleutel().isValid() ? lookup->Sleutel().toString() : QString();
  if (auto* combo = qobject_cast<QComboBox*>(c))
    return combo->currentText();
  if (auto* edit = qobject_cast<QLineEdit*>(c))
    return edit->text();
  ADD_FAILURE() << "no rule for " << c->objectName().toStdString();
  return {};
}

}  // namespace brevanto::test
