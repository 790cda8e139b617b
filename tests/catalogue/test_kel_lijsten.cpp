// The foodservice module's ordered name lists (course types, part labels,
// alternative labels) on both engines: a new row stored at once in the next
// place, moving rows up and down with the buttons following the ends, the
// reference-checked delete, closing with a pending edit, and how they look.
#include "catalogue/D_KelLijsten.h"
#include "catalogue/U_CatalogusVensters.h"
#include "data/datamodule/MBTable.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestReferentielijst.h"
#include "support/core/U_TestVerwijderen.h"

#include <QAction>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Puts the three list windows through the same steps by way of templates that take the window
// class, the table and its key column. Drie fills an empty list, Verplaatsen builds on it, and
// Namen reads the stored order back after each step. The windows share the members used here
// (Nieuw, Bewaren, Omhoog, Omlaag, the actions and edtNaam), so a change to one of those names
// touches all three.
class KelLijsten : public test::TReferentielijstTest {
 protected:
  // Gives each row as name:place, so one comparison covers both the order and the numbers. Rows
  // with an equal place are sorted by key, which keeps the result the same on both engines. Table
  // and column names cannot be bound as parameters and are therefore put into the text.
  QStringList Namen(const QString& tabel, const QString& sleutel) {
    QStringList uit;
    for (const TDbRow& r :
         Db().Execute(QStringLiteral("SELECT naam, volgorde FROM %1 ORDER BY volgorde, %2").arg(tabel, sleutel)).rows)
      uit << QStringLiteral("%1:%2").arg(r[0].ToText()).arg(r[1].ToInt64());
    return uit;
  }

  // Three names typed after "Nieuw", each stored at once in the next place.
  template <class TVenster>
  TVenster& Drie(const QString& tabel, const QString& sleutel) {
    auto& d = Open<TVenster>();
    // With no rows there is nothing to delete or move. These are EXPECTs because a fatal gtest
    // assertion cannot be used in a function that returns a value.
    EXPECT_FALSE(d.actVerwijderen->isEnabled());
    EXPECT_FALSE(d.actOmhoog->isEnabled());
    EXPECT_FALSE(d.actOmlaag->isEnabled());
    for (const char* naam : {"Een", "Twee", "Drie"}) {
      d.Nieuw();
      // The row is already posted before it has a name. Typing then starts a new edit, which
      // Bewaren has to store.
      EXPECT_EQ(d.Tabel()->State(), dsBrowse) << "stored at once";
      EXPECT_EQ(d.focusWidget(), d.edtNaam);
      test::Typen(d.edtNaam, QString::fromLatin1(naam));
      EXPECT_TRUE(d.Bewaren());
    }
    EXPECT_EQ(Namen(tabel, sleutel), QStringList({"Een:1", "Twee:2", "Drie:3"}));
    return d;
  }

  // Walks one list past both of its ends. The steps depend on each other: each expected order
  // starts from the one before it, and the row named Drie stays the current one from t.Last() on.
  template <class TVenster>
  void Verplaatsen(const QString& tabel, const QString& sleutel) {
    auto& d = Drie<TVenster>(tabel, sleutel);
    TMBTable& t = *d.Tabel();
    t.First();
    // The buttons follow the current row through the event loop, so the events have to run before
    // their state is checked.
    QApplication::processEvents();
    EXPECT_FALSE(d.actOmhoog->isEnabled()) << "the first cannot go up";
    EXPECT_TRUE(d.actOmlaag->isEnabled());
    t.Last();
    QApplication::processEvents();
    EXPECT_FALSE(d.actOmlaag->isEnabled()) << "the last cannot go down";
    EXPECT_TRUE(d.actOmhoog->isEnabled());
    d.Omhoog();
    // Only two neighbours trade places: Drie goes from 3 to 2, Twee from 2 to 3, and Een keeps 1.
    EXPECT_EQ(Namen(tabel, sleutel), QStringList({"Een:1", "Drie:2", "Twee:3"}));
    EXPECT_EQ(t.FieldByName("naam").AsString(), "Drie") << "the moved row stays current";
    d.Omhoog();
    EXPECT_EQ(Namen(tabel, sleutel), QStringList({"Drie:1", "Een:2", "Twee:3"}));
    QApplication::processEvents();
    EXPECT_FALSE(d.actOmhoog->isEnabled());
    d.Omlaag();
    EXPECT_EQ(Namen(tabel, sleutel), QStringList({"Een:1", "Drie:2", "Twee:3"}));
    // A pending edit is stored on closing.
    test::Typen(d.edtNaam, "!");
    d.reject();
    EXPECT_FALSE(d.isVisible());
    // The exclamation mark landed behind the name of the moved row, which shows that the edit box
    // followed the table through all the moves.
    EXPECT_EQ(Namen(tabel, sleutel), QStringList({"Een:1", "Drie!:2", "Twee:3"}));
  }
};

TEST_P(KelLijsten, CourseTypesKeepTheirOrder) {
  // The class keyword picks the window class, because a function with the same name starts the
  // window.
  Verplaatsen<class Tkel_gangtypes_Dialoog>("kel_gangtypes", "gangtypenr");
}

TEST_P(KelLijsten, PartLabelsKeepTheirOrder) {
  Verplaatsen<class Tkel_onderdeellabels_Dialoog>("kel_onderdeellabels", "onderdeellabelnr");
}

TEST_P(KelLijsten, AlternativeLabelsKeepTheirOrder) {
  Verplaatsen<class Tkel_alternativelabels_Dialoog>("kel_alternativelabels", "alternativelabelnr");
}

TEST_P(KelLijsten, ACourseTypeInUseIsNotDeletedAndAFreeOneIsAskedFor) {
  auto& d = Drie<class Tkel_gangtypes_Dialoog>("kel_gangtypes", "gangtypenr");
  // The key is handed out by the database, so it is looked up and not assumed to be 1.
  const qint64 eerste = Waarde("SELECT gangtypenr FROM kel_gangtypes WHERE naam = 'Een'").ToInt64();
  Db().Execute("INSERT INTO kel_menu (naam) VALUES ('Menu')");
  Db().Execute("INSERT INTO kel_menuartikelen (naam) VALUES ('Soep')");
  // One menu and one dish were inserted, so the unconditioned select makes one menu part, and that
  // part refers to the course type Een.
  Db().Execute(
      "INSERT INTO kel_menuonderdelen (menunr, gangtypenr, menuartikelnr) "
      "SELECT m.menunr, ?, a.menuartikelnr FROM kel_menu m, kel_menuartikelen a",
      {eerste});
  TMBTable& t = *d.Tabel();
  // Fatal on purpose: if the row is not found, the delete below would hit whichever row is
  // current.
  ASSERT_TRUE(t.Locate("gangtypenr", {eerste}));
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->Answer({});  // "still in use": the refusal
  d.Verwijderen();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM kel_gangtypes").ToInt64(), 3);

  ASSERT_TRUE(t.Locate("naam", {QStringLiteral("Twee")}));
  test::VerwijderVraagBeantwoorden(*scope, false);
  d.Verwijderen();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM kel_gangtypes").ToInt64(), 3) << "answered no";
  // Located again, so the second attempt does not depend on where the refused delete left the
  // table.
  ASSERT_TRUE(t.Locate("naam", {QStringLiteral("Twee")}));
  test::VerwijderVraagBeantwoorden(*scope, true);
  // Only the question is answered this time. Nothing refers to Twee, so no refusal follows.
  d.Verwijderen();
  // Deleting does not renumber: Drie keeps place 3 and place 2 stays open.
  EXPECT_EQ(Namen("kel_gangtypes", "gangtypenr"), QStringList({"Een:1", "Drie:3"}));
}

TEST_P(KelLijsten, TheCommandsRunTheWindows) {
  // Taking the address selects the functions, not the classes of the same name. The three must
  // share one signature, or the braced list would have no common type.
  for (const auto& [start, naam] : {std::pair{&Tkel_gangtypes_Dialoog, "kel_gangtypes_Dialoog"},
                                    std::pair{&Tkel_onderdeellabels_Dialoog, "kel_onderdeellabels_Dialoog"},
                                    std::pair{&Tkel_alternativelabels_Dialoog, "kel_alternativelabels_Dialoog"}}) {
    // Each window uses up one answer, so it is queued anew in every round.
    scope->AnswerForm(QDialog::Rejected);
    start();
    ASSERT_FALSE(scope->Forms().isEmpty());
    EXPECT_EQ(scope->Forms().last(), naam);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, KelLijsten, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// A separate suite name, so that the looks run on SQLite alone and the filter at the end can
// select them.
class KelLijstenBeeld : public KelLijsten {};

TEST_P(KelLijstenBeeld, HowTheyLook) {
  // Only the course types get rows; no rows are added here for the other two lists.
  Db().Execute("INSERT INTO kel_gangtypes (volgorde, naam) VALUES (1, 'Voorgerecht'), (2, 'Hoofdgerecht')");
  Bekijk<class Tkel_gangtypes_Dialoog>("kel-gangtypes");
  Bekijk<class Tkel_onderdeellabels_Dialoog>("kel-onderdeellabels");
  Bekijk<class Tkel_alternativelabels_Dialoog>("kel-alternativelabels");
}

INSTANTIATE_TEST_SUITE_P(Engines, KelLijstenBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(KelLijstenBeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  // The image names have to match those given to Bekijk above, and the pattern has to match the
  // instantiated fixture.
  test::OpXvfbHerhalen("Engines/KelLijstenBeeld.*", {"kel-gangtypes", "kel-onderdeellabels", "kel-alternativelabels"});
}

}  // namespace
