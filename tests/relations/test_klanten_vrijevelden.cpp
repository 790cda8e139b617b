// The customers' free fields, on both engines: a new field stored at once
// in the next place, moving fields up and down, the order carried over to
// every customer's values on closing (and only when it changed), and the
// extra-documents box following its setting.
#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "relations/D_Klantcontract.h"
#include "relations/D_KlantenVrijevelden.h"
#include "relations/U_RelatieVensters.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestReferentielijst.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Field definitions are keyed by Nummer and ordered by Volgorde. Each customer's value row points
// to its field through Vrijveldnr and carries its own copy of Volgorde, and it is this copy that
// must follow when fields are moved.
class KlantenVrijevelden : public test::TReferentielijstTest {
 protected:
  // Three fields in places 1..3 and a value of each for two customers.
  void Velden() {
    // Nummer is ten times the starting place, so a mix-up of key and place shows: field 30 starts
    // in place 3.
    for (int i = 1; i <= 3; ++i)
      Db().Execute(
          "INSERT INTO KlantenVrijeveldenDef (Nummer, Volgorde, Omschrijving, Type, Printextradoc) "
          "VALUES (?, ?, ?, 0, TRUE)",
          {i * 10, i, QStringLiteral("Veld %1").arg(i)});
    for (int klant : {7, 8})
      for (int i = 1; i <= 3; ++i)
        Db().Execute("INSERT INTO KlantenVrijevelden (Klantnr, Vrijveldnr, Tekst, Volgorde) VALUES (?, ?, 'x', ?)",
                     {klant, i * 10, i});
    // The rows above went in through SQL, past the table object. Closing it makes the next user
    // open it again and read them.
    if (Dm().KlantenVrijeveldenDef_Table->Active())
      Dm().KlantenVrijeveldenDef_Table->Close();
  }
  // One text per value row as customer:field:place, sorted by customer and then place. "7:30:1"
  // means that customer 7 has field 30 first.
  QStringList Waarden() {
    QStringList uit;
    for (const TDbRow& r : Db().Execute("SELECT Klantnr, Vrijveldnr, Volgorde FROM KlantenVrijevelden ORDER BY "
                                        "Klantnr, Volgorde")
                               .rows)
      uit << QStringLiteral("%1:%2:%3").arg(r[0].ToInt64()).arg(r[1].ToInt64()).arg(r[2].ToInt64());
    return uit;
  }
};

TEST_P(KlantenVrijevelden, TheFirstFieldOfAnEmptyListGetsPlaceOne) {
  auto& d = Open<class TKlantenVrijeveldenDefinitieDialoog>();
  EXPECT_EQ(d.windowTitle(), "Vrije velden voor klanten");
  EXPECT_FALSE(d.actVerwijderen->isEnabled());
  d.Nieuw();
  EXPECT_EQ(d.Tabel()->State(), dsBrowse) << "stored at once";
  EXPECT_EQ(d.focusWidget(), d.edtOmschrijving);
  EXPECT_EQ(Waarde("SELECT Volgorde FROM KlantenVrijeveldenDef").ToInt64(), 1);
  test::Typen(d.edtOmschrijving, "Allergie");
  EXPECT_TRUE(d.actOngedaanMaken->isEnabled());
  // The typed text has not been stored yet; closing through reject must still write it, as the
  // query below checks.
  d.reject();
  EXPECT_EQ(Waarde("SELECT Omschrijving FROM KlantenVrijeveldenDef").ToText(), "Allergie");
}

TEST_P(KlantenVrijevelden, MovingAFieldUpTwiceReordersEveryCustomersValuesOnClosing) {
  Velden();
  auto& d = Open<class TKlantenVrijeveldenDefinitieDialoog>();
  TMBTable& t = *d.Tabel();
  t.First();
  // The buttons are read only after the events that follow a cursor move have run.
  QApplication::processEvents();
  EXPECT_FALSE(d.actOmhoog->isEnabled()) << "the first cannot go up";
  EXPECT_TRUE(d.actOmlaag->isEnabled());
  ASSERT_TRUE(t.Locate("Nummer", {30}));
  QApplication::processEvents();
  EXPECT_FALSE(d.actOmlaag->isEnabled()) << "the last cannot go down";
  d.Omhoog();
  // Located again so that the second move acts on field 30 wherever the first one left the cursor.
  ASSERT_TRUE(t.Locate("Nummer", {30}));
  d.Omhoog();
  EXPECT_TRUE(d.VolgordeGewijzigd);
  EXPECT_EQ(Waarden(), (QStringList{"7:10:1", "7:20:2", "7:30:3", "8:10:1", "8:20:2", "8:30:3"}))
      << "the values follow only on closing";
  d.reject();
  // Field 30 went from place 3 to 2 to 1, which pushed 10 from place 1 to 2 and 20 from 2 to 3,
  // the same for both customers.
  EXPECT_EQ(Waarden(), (QStringList{"7:30:1", "7:10:2", "7:20:3", "8:30:1", "8:10:2", "8:20:3"}));
}

TEST_P(KlantenVrijevelden, ClosingWithoutMovingRunsNoUpdateOfTheValues) {
  Velden();
  auto& d = Open<class TKlantenVrijeveldenDefinitieDialoog>();
  d.Tabel()->First();
  // Leaves an edit pending, so closing does have something to write, only not to the customers'
  // values.
  test::Typen(d.edtOmschrijving, "!");
  int updates = 0;
  Db().SetStatementHook([&updates](const QString& sql, const TDbResult&) {
    // The space after the table name matters: without it an update of KlantenVrijeveldenDef, where
    // the typed description belongs, would be counted too.
    if (sql.contains("UPDATE KlantenVrijevelden ", Qt::CaseInsensitive))
      ++updates;
  });
  d.reject();
  // The hook refers to the local counter, so it is taken off before that goes out of scope.
  Db().SetStatementHook({});
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(Waarde("SELECT Omschrijving FROM KlantenVrijeveldenDef WHERE Nummer = 10").ToText(), "Veld 1!")
      << "the pending edit is posted";
}

TEST_P(KlantenVrijevelden, TheExtraDocumentsBoxFollowsItsSettingAndLeavesTheFlagAlone) {
  Velden();
  // The setting is put in place before the window opens, and the second round opens a new window
  // on the same rows.
  for (bool aan : {false, true}) {
    SCOPED_TRACE(aan);
    SetCM_UseExtraDocs(aan);
    auto& d = Open<class TKlantenVrijeveldenDefinitieDialoog>();
    EXPECT_EQ(d.chkPrintextradoc->isVisible(), aan);
    ASSERT_TRUE(d.Tabel()->Locate("Nummer", {10}));
    QApplication::processEvents();
    if (aan)
      EXPECT_TRUE(d.chkPrintextradoc->isChecked());
    // Changing another box of the same row gives closing a row to write; Printextradoc must come
    // through as TRUE, also while its own box is hidden.
    d.chkShowonline->click();
    d.reject();
    EXPECT_TRUE(Waarde("SELECT Printextradoc FROM KlantenVrijeveldenDef WHERE Nummer = 10").ToBool());
  }
}

TEST_P(KlantenVrijevelden, TheCommandRunsTheWindow) {
  scope->AnswerForm(QDialog::Rejected);
  // This calls the function that shares its name with the window class. The other tests write
  // "class" before the name to get the type instead.
  TKlantenVrijeveldenDefinitieDialoog();
  ASSERT_FALSE(scope->Forms().isEmpty());
  EXPECT_EQ(scope->Forms().last(), "KlantenVrijeveldenDefinitieDialoog");
}

INSTANTIATE_TEST_SUITE_P(Engines, KlantenVrijevelden, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// A fixture of its own lets the pictures be instantiated for SQLite alone and be picked by name in
// the filter below.
class KlantenVrijeveldenBeeld : public KlantenVrijevelden {};

TEST_P(KlantenVrijeveldenBeeld, HowTheyLook) {
  Velden();
  Bekijk<class TKlantenVrijeveldenDefinitieDialoog>("vrije-velden-klanten");
  Db().Execute("INSERT INTO cvontracttype (omschrijving, duurinmaanden, waarshuwingindagen) VALUES ('Jaar', 12, 1)");
  Bekijk<class TContracttypeDialoog>("contracttype");
  class TKlantcontractDialoog d(nullptr);
  test::Bekijken(d, "klantcontract");
  d.reject();
}

INSTANTIATE_TEST_SUITE_P(Engines, KlantenVrijeveldenBeeld, ::testing::Values(deSQLite), test::EngineName);

// The filter holds the suite prefix and the fixture name, and the list repeats the picture names
// used above, so a rename there has to be made here as well.
TEST(KlantenVrijeveldenBeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/KlantenVrijeveldenBeeld.*", {"vrije-velden-klanten", "contracttype", "klantcontract"});
}

}  // namespace
