// The ingredient library on both engines: ingredients and their portions
// (an article picked, its code and description shown), the picker's cancel,
// the reference-checked delete, the number handed back on closing, and how
// it looks.
#include "catalogue/D_ArtikelSelecteren.h"
#include "catalogue/D_KelIngredientenbieb.h"
#include "catalogue/U_CatalogusVensters.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_GridTableView.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestVerwijderen.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Stands in for the user at the article picker: Kies queues an answer on scope, and the next
// NieuwePortie that opens the picker consumes it. The answer therefore has to be queued before the
// call. Results are checked on two sides, through the data module's tables while the window is
// open and through plain SQL once it has closed. KelIngredientenbiebBeeld below inherits this
// set-up for the test of the window's looks.
class KelIngredientenbieb : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    FormRunnerWaits() = {1, 1};
  }
  // An article of the catalogue, its number.
  int Artikel(const QString& code, const QString& omschrijving, const QString& maat = QString()) {
    // RETURNING yields the new key from the insert itself, so no second query has to find the row
    // again. Without a maat a null QString is bound.
    return static_cast<int>(Db().Execute("INSERT INTO Artikels (Artikelcode, Omschrijving, Maat) VALUES (?, ?, ?) "
                                         "RETURNING Nummer",
                                         {code, omschrijving, maat})
                                .Scalar()
                                .ToInt64());
  }
  // The picker answers with that article (or nothing for -1), as it hands
  // its choice back.
  void Kies(int artikel) {
    // The lambda copies artikel because it runs later, when the picker opens and Kies has long
    // returned. On a cancel it leaves GekozenArtikelnr as it was.
    scope->AnswerForm(artikel > 0 ? kMrOk : kMrCancel, [artikel](QDialog&) {
      if (artikel > 0)
        GekozenArtikelnr = artikel;
    });
  }
};

TEST_P(KelIngredientenbieb, PortionsAreArticlesOfTheCurrentIngredient) {
  const int tomaat = Artikel("TOM-1", "Tomaat", "1 kg");
  const int blik = Artikel("TOM-2", "Tomatenblokjes");
  // The class keyword is needed: a function of the same name opens the window as a command, and in
  // C++ that function hides the class name.
  class Tkel_Ingredientenbieb_Dialoog d(nullptr);
  d.show();
  // Showing the window and giving it focus leave events in the queue, which must be handled before
  // focusWidget is checked.
  QApplication::processEvents();
  EXPECT_EQ(d.focusWidget(), d.View_Ingredienten);
  d.NieuwePortie();  // no ingredient yet: the picker is not even asked
  EXPECT_TRUE(scope->Forms().isEmpty());

  d.NieuwIngredient();
  EXPECT_EQ(d.focusWidget(), d.Edit_Naam);
  test::Typen(d.Edit_Naam, "Tomaat");
  Kies(tomaat);
  d.NieuwePortie();
  EXPECT_EQ(d.focusWidget(), d.Edit_Eenheden);
  // This is the data module's own table, so it shows the row the window is working on without a
  // detour through the database.
  TMBTable& porties = *Dm().kel_ingredientenbiebporties_Table;
  EXPECT_EQ(porties.FieldByName("artikelcode").AsString(), "TOM-1");
  // The size follows the description after a dash. The second article has no Maat and shows its
  // description alone, without the dash.
  EXPECT_EQ(porties.FieldByName("omschrijving").AsString(), "Tomaat - 1 kg");
  // The field is emptied first, so that the typed 2 is the whole value and not an addition to what
  // stood there.
  d.Edit_Eenheden->clear();
  test::Typen(d.Edit_Eenheden, "2");
  test::Typen(d.Edit_Eenheid, "kg");
  Kies(-1);
  d.NieuwePortie();  // the picker cancelled: nothing
  Kies(blik);
  d.NieuwePortie();
  EXPECT_EQ(porties.FieldByName("omschrijving").AsString(), "Tomatenblokjes");
  // Closing must leave nothing pending, because the checks below read the stored rows with SQL.
  d.reject();
  EXPECT_FALSE(d.isVisible());
  const qint64 nr = Waarde("SELECT ingredientnr FROM kel_ingredientenbieb WHERE naam = 'Tomaat'").ToInt64();
  EXPECT_EQ(kel_IngredientenbiebGekozen, nr);
  // NieuwePortie ran four times but only two rows exist: the call without an ingredient and the
  // cancelled picker added none.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM kel_ingredientenbiebporties WHERE ingredientnr = ?", {nr}).ToInt64(), 2);
  EXPECT_EQ(Waarde("SELECT eenheid FROM kel_ingredientenbiebporties WHERE artikelnr = ?", {tomaat}).ToText(), "kg");
  // The raw decimal counts ten-thousandths, so 2 units read as 20000.
  EXPECT_EQ(Waarde("SELECT eenheden FROM kel_ingredientenbiebporties WHERE artikelnr = ?", {tomaat}).ToDecimalRaw(),
            20000);
}

TEST_P(KelIngredientenbieb, AnEmptyLibraryHandsBackMinusOneAndAnIngredientInUseStays) {
  {
    class Tkel_Ingredientenbieb_Dialoog d(nullptr);
    d.show();
    d.reject();
    EXPECT_EQ(kel_IngredientenbiebGekozen, -1);
  }
  Db().Execute("INSERT INTO kel_ingredientenbieb (naam) VALUES ('Ui')");
  Db().Execute("INSERT INTO kel_menuartikelen (naam) VALUES ('Soep')");
  Db().Execute("INSERT INTO kel_onderdeellabels (volgorde, naam) VALUES (1, 'Basis')");
  // There is no join condition, so the select pairs all rows of both tables. With the one dish and
  // one label inserted above, that gives one link.
  Db().Execute(
      "INSERT INTO kel_menuartikellabels (menuartikelnr, onderdeellabelnr) SELECT menuartikelnr, onderdeellabelnr "
      "FROM kel_menuartikelen, kel_onderdeellabels");
  Db().Execute(
      "INSERT INTO kel_menuartikellabelingredienten (menuartikellabelnr, ingredientnr, eenheden) "
      "SELECT menuartikellabelnr, ingredientnr, 1 FROM kel_menuartikellabels, kel_ingredientenbieb");
  // The rows above went in by SQL, past the table object, so it has to read again before the
  // window opens on it.
  Dm().kel_ingredientenbieb_Table->Refresh();
  class Tkel_Ingredientenbieb_Dialoog d(nullptr);
  d.show();
  QApplication::processEvents();
  // The answers are queued in the order the windows will ask: first yes to the delete question,
  // then the message that refuses it.
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->Answer({});  // "still in use": the refusal
  d.VerwijderIngredient();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM kel_ingredientenbieb").ToInt64(), 1);
  d.reject();
}

TEST_P(KelIngredientenbieb, TheCommandRunsTheWindowAndEscCloses) {
  // Queued before the command below, since the keys have to be pressed while the window is
  // running.
  scope->AnswerForm(QDialog::Rejected, [](QDialog& dlg) {
    // A cast to a reference throws when another window was opened, so a wrong window cannot pass
    // unnoticed.
    auto& d = dynamic_cast<class Tkel_Ingredientenbieb_Dialoog&>(dlg);
    test::Toets(d.View_Ingredienten, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible()) << "Enter never closes";
    test::Toets(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
  });
  // Without the class keyword this name is the function, which runs the window as the command
  // does.
  Tkel_Ingredientenbieb_Dialoog();
  ASSERT_FALSE(scope->Forms().isEmpty());
  EXPECT_EQ(scope->Forms().last(), "kel_Ingredientenbieb_Dialoog");
}

INSTANTIATE_TEST_SUITE_P(Engines, KelIngredientenbieb, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// Adds nothing but a suite name of its own, so that the looks can be instantiated on one engine
// and picked by a filter.
class KelIngredientenbiebBeeld : public KelIngredientenbieb {};

TEST_P(KelIngredientenbiebBeeld, HowItLooks) {
  Db().Execute("INSERT INTO kel_ingredientenbieb (naam) VALUES ('Ui'), ('Prei')");
  class Tkel_Ingredientenbieb_Dialoog d(nullptr);
  test::Bekijken(d, "kel-ingredientenbieb");
  d.reject();
}

INSTANTIATE_TEST_SUITE_P(Engines, KelIngredientenbiebBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(KelIngredientenbiebBeeldOpX, TheSameWindowOnXvfbWithOpenbox) {
  // The pattern consists of the Engines prefix and the fixture name, and the image name is the one
  // given to Bekijken. Renaming one of them means changing it here too. This test's own suite name
  // falls outside the pattern.
  test::OpXvfbHerhalen("Engines/KelIngredientenbiebBeeld.*", {"kel-ingredientenbieb"});
}

}  // namespace
