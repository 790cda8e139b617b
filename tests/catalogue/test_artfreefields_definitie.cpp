// The article free-field definitions: the window over the list on a real
// administration, and the numbers two workstations draw at the same time,
// on both engines.
#include "catalogue/D_ArtFreeFieldsDefinition.h"
#include "catalogue/U_CatalogusVensters.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVerwijderen.h"
#include "support/core/U_TestWerkplek.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Typed as the user types: key presses, through the edit's own input.
void Typen(QWidget* w, const QString& tekst) {
  for (const QChar c : tekst) {
    // The key code stays 0, so the text alone carries the character. Unlike setText, this route
    // makes a QLineEdit report the change as a user edit.
    QKeyEvent druk(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &druk);
  }
}

class VrijeVeldenDefinitie : public ::testing::TestWithParam<tDbEngine> {
 protected:
  // Each test starts without definitions or article values, so numbering can be checked from 1.
  // The deletes go straight to the connection, past the table object, hence the Refresh at the
  // end.
  void SetUp() override {
    ASSERT_TRUE(admin.OpenenOp(GetParam()));
    VerwijderUitDB_OrdDialoogMaken();
    Db().Execute("DELETE FROM artfreefields");
    Db().Execute("DELETE FROM artfreefieldsdef");
    admin.DataMod().Artfreefieldsdef_Table->Refresh();
  }
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  // Reads the stored rows by SQL instead of through the table object. A number stored twice would
  // show twice, and no rows give an empty string.
  QString Nummers() {
    QStringList n;
    for (const TDbRow& r : Db().Execute("SELECT id FROM artfreefieldsdef ORDER BY id").rows)
      n << r[0].ToText();
    return n.join(',');
  }
  // Declared before admin, so it is constructed first and destroyed last: the presenter scope
  // outlives the administration.
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
};

TEST_P(VrijeVeldenDefinitie, NewFieldsAreStoredAtOnceAndOnlyTheLastUnfilledOneGoes) {
  // The word "class" is needed because a function of the same name, called in the next test, hides
  // the type.
  class TArtFreeFieldsDefinitionDialoog d;
  d.show();
  for (int i = 0; i < 3; ++i) {
    d.actNieuw->trigger();
    EXPECT_EQ(QApplication::focusWidget(), d.Edit_Omschrijving) << "the description is next";
  }
  EXPECT_EQ(Nummers(), "1,2,3") << "each stored at once, numbered from 1";
  d.Edit_Omschrijving->setFocus();
  Typen(d.Edit_Omschrijving, QString(60, QLatin1Char('x')));
  EXPECT_EQ(d.Edit_Omschrijving->text().size(), 50) << "the column holds 50";
  d.CheckBox_Omzetuitsplitsing->click();
  ASSERT_TRUE(d.Bewaren());
  EXPECT_TRUE(Db().Execute("SELECT showinsalesreport FROM artfreefieldsdef WHERE id = 3").Scalar().ToBool());

  // Only the last one can go, and not while an article has filled it in.
  TMBTable& t = *admin.DataMod().Artfreefieldsdef_Table;
  // Moving the shared table to another record is enough to switch the delete action off or on.
  ASSERT_TRUE(t.Locate("id", {2}));
  EXPECT_FALSE(d.actVerwijderen->isEnabled());
  ASSERT_TRUE(t.Locate("id", {3}));
  EXPECT_TRUE(d.actVerwijderen->isEnabled());
  Db().Execute("INSERT INTO Artikels (Nummer, Omschrijving, Artikelgroep) VALUES (90001, 'A', 1)");
  Db().Execute("INSERT INTO artfreefields (artid, affdid, description) VALUES (90001, 3, 'rood')");
  // Answers must be lined up before the trigger, which asks its questions while it runs.
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->AnswerButton(100);  // 7001
  d.actVerwijderen->trigger();
  EXPECT_TRUE(scope->Shown(7001));
  EXPECT_EQ(Nummers(), "1,2,3");
  // The article's row stays and only its text is emptied: an empty description does not count as
  // filled in.
  Db().Execute("UPDATE artfreefields SET description = '' WHERE affdid = 3");
  ASSERT_TRUE(t.Locate("id", {3}));
  test::VerwijderVraagBeantwoorden(*scope, true);
  d.actVerwijderen->trigger();
  EXPECT_EQ(Nummers(), "1,2");
  // With 1 and 2 left, the next number is 3 again.
  d.actNieuw->trigger();
  EXPECT_EQ(Nummers(), "1,2,3") << "the number comes back";

  // A pending edit is stored on closing.
  d.Edit_Omschrijving->clear();
  Typen(d.Edit_Omschrijving, "Kleur");
  // Bewaren is not called here, so closing itself has to write the typed text.
  d.reject();
  EXPECT_EQ(Db().Execute("SELECT description FROM artfreefieldsdef WHERE id = 3").Scalar().ToText(), "Kleur");
}

TEST_P(VrijeVeldenDefinitie, TheCommandOpensTheWindow) {
  // The check is registered first because it runs while the window is open.
  scope->AnswerForm(0, [](QDialog& d) { EXPECT_EQ(d.windowTitle(), "Vrije velden voor artikelen"); });
  TArtFreeFieldsDefinitionDialoog();
  EXPECT_EQ(scope->Forms(), QStringList({"ArtFreeFieldsDefinitionDialoog"}));
  EXPECT_EQ(ArtFreeFieldsDefinitionDialoog, nullptr) << "freed after use";
}

TEST_P(VrijeVeldenDefinitie, TwoWorkstationsAddingTwentyEachAtOnceDrawOneToFortyNoneTwice) {
  // Both workstations get this test's own connection settings, so they draw numbers from the same
  // database.
  const QStringList argumenten = test::WerkplekDatabaseArgumenten(admin.DataMod().EDBDatabase.Params());
  test::TTestWerkplek a(argumenten);
  test::TTestWerkplek b(argumenten);
  ASSERT_EQ(a.Antwoord(), "ready");
  ASSERT_EQ(b.Antwoord(), "ready");
  ASSERT_EQ(a.Opdracht("tables " + admin.Folder()), "ready");
  ASSERT_EQ(b.Opdracht("tables " + admin.Folder()), "ready");
  // Zenden does not wait for the answer, whereas Opdracht returns it. Using Opdracht here would
  // let a finish its twenty before b began.
  a.Zenden("freefields 20");
  b.Zenden("freefields 20");
  // Both answers are awaited before the numbers are read, otherwise rows could still be on their
  // way.
  EXPECT_EQ(a.Antwoord(), "freefields 20");
  EXPECT_EQ(b.Antwoord(), "freefields 20");
  QStringList verwacht;
  for (int i = 1; i <= 40; ++i)
    verwacht << QString::number(i);
  // Two times twenty gives exactly 1 to 40; a gap or a duplicate changes the joined text.
  EXPECT_EQ(Nummers(), verwacht.join(','));
}

// Runs every test above once per engine; SetUp receives the engine through GetParam.
INSTANTIATE_TEST_SUITE_P(Engines, VrijeVeldenDefinitie, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
