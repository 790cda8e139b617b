// The catalogue's reference lists on the reference-list window, on both
// engines: price types, levies, lead times and sizes kept through the shared
// commands; a duplicate size or barcode refused with the row kept in edit;
// a manufacturer's scheme emptied to null; excluded groups through the
// group selector and excluded articles through the picker, each once; the
// availability texts' translations made on first choice of a language.
#include "catalogue/D_ArtikelSelecteren.h"
#include "catalogue/D_ArtikelgroepSelecteren.h"
#include "catalogue/D_CatalogusReferentielijsten.h"
#include "catalogue/U_TaalBalk.h"
#include "data/datamodule/MBTable.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_LookupCombo.h"
#include "platform/ui/U_NavBar.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestReferentielijst.h"
#include "support/core/U_TestVerwijderen.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace brevanto;

namespace {

// Shared steps for the tests below. They put rows in place with plain SQL, drive a dialog as a
// user would, and read the database back with SQL, so an expectation covers what was really stored
// and not only what the dialog's dataset holds.
class ReferentielijstenCatalogus : public test::TReferentielijstTest {
 protected:
  // Flattens a result into one string to compare: fields joined by a colon, rows by a comma, so
  // two rows of two fields read as a:b,c:d. A null becomes <null> to keep it apart from an empty
  // text, and no rows gives an empty string. Without an ORDER BY the row order is up to the
  // engine, so a query that expects several rows has to sort.
  QString Rijen(const QString& sql, const QList<TDbValue>& p = {}) {
    QStringList uit;
    for (const TDbRow& r : Db().Execute(sql, p).rows) {
      QStringList velden;
      for (const TDbValue& v : r)
        velden << (v.IsNull() ? QStringLiteral("<null>") : v.ToText());
      uit << velden.join(':');
    }
    return uit.join(',');
  }
  // The focus moves first, so the editor typed in before loses it, as when a user goes on to the
  // next field.
  static void Typ(QLineEdit* e, const QString& tekst) {
    e->setFocus();
    test::Typen(e, tekst);
  }
  // Rows inserted through Execute bypass the dataset, so a table that is already open has to be
  // read again before a dialog shows them. A null or closed table is skipped.
  static void Verversen(TDataSet* t) {
    if (t && t->Active())
      t->Refresh();
  }
};

// Runs one scenario over five dialogs. Each case needs its table empty at the start, because the
// first checks expect a list with nothing to delete.
TEST_P(ReferentielijstenCatalogus, EachListAddsUndoesAndStoresItsRows) {
  // One dialog under test. The editor function casts to the concrete dialog without a check, so it
  // may only be given the dialog that open of the same case returned.
  struct rGeval {
    const char* titel;
    std::function<TReferentielijstDialoog&()> open;
    std::function<QLineEdit*(TReferentielijstDialoog&)> editor;
    const char* lees;  // what was stored
  };
  // Writing class before the dialog names makes the compiler look up the type even where a
  // variable of the same name hides it. The open functions capture this because Open belongs to
  // the fixture; the editor functions need no capture.
  const QList<rGeval> gevallen{
      {"Speciale klantgroepen", [this]() -> TReferentielijstDialoog& { return Open<class TPrijssoortDialoog>(); },
       [](TReferentielijstDialoog& d) { return static_cast<class TPrijssoortDialoog&>(d).edtOmschrijving; },
       "SELECT Omschrijving FROM Prijssoort"},
      {"Extra heffingen", [this]() -> TReferentielijstDialoog& { return Open<class TEcoTaxesDialoog>(); },
       [](TReferentielijstDialoog& d) { return static_cast<class TEcoTaxesDialoog&>(d).edtNaam; },
       "SELECT Naam FROM Ecotaxes"},
      {"Bezorgtermijnen", [this]() -> TReferentielijstDialoog& { return Open<class TBezorgtermijnenDialoog>(); },
       [](TReferentielijstDialoog& d) { return static_cast<class TBezorgtermijnenDialoog&>(d).edtOmschrijving; },
       "SELECT omschrijving FROM bezorgtermijnen"},
      {"Maten/eenheden", [this]() -> TReferentielijstDialoog& { return Open<class TStandaardmatenDialoog>(); },
       [](TReferentielijstDialoog& d) { return static_cast<class TStandaardmatenDialoog&>(d).edtMaat; },
       "SELECT Artikelgroep, Maat FROM Standaardmaten"},
      {"Merken/fabrikanten", [this]() -> TReferentielijstDialoog& { return Open<class TFabrikantenDialoog>(); },
       [](TReferentielijstDialoog& d) { return static_cast<class TFabrikantenDialoog&>(d).edtNaam; },
       "SELECT Naam FROM fabrikanten"},
  };
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.titel);
    TReferentielijstDialoog& d = g.open();
    EXPECT_EQ(d.windowTitle(), g.titel);
    EXPECT_EQ(d.focusWidget(), d.GridView()) << "the list has the first focus";
    EXPECT_FALSE(d.actVerwijderen->isEnabled()) << "nothing to delete in an empty list";
    EXPECT_FALSE(d.actOngedaanMaken->isEnabled());
    // The first row is started with the keyboard shortcut, the second one further down by calling
    // Nieuw, so both ways in are used.
    test::Toets(&d, Qt::Key_N, Qt::ControlModifier);
    // Fetched once and used again for the second row, so the dialog must keep the same editor
    // while rows come and go.
    QLineEdit* e = g.editor(d);
    EXPECT_EQ(d.focusWidget(), e) << "a new row starts in the first editor";
    test::Typen(e, "Eerste");
    EXPECT_TRUE(d.actOngedaanMaken->isEnabled());
    d.actOngedaanMaken->trigger();
    EXPECT_FALSE(d.Bewerkt());
    EXPECT_EQ(Rijen(QString::fromLatin1(g.lees)), "") << "undone before it was stored";
    d.Nieuw();
    test::Typen(e, "Stuks");
    // Nothing saves the row explicitly: reject itself has to store what is pending before the
    // window closes.
    d.reject();
    EXPECT_FALSE(d.isVisible());
    // The sizes query reads two columns. Nobody typed a group, so the new row carries group 0 and
    // reads back as 0:Stuks, where the other lists give just Stuks.
    const QString verwacht = QString::fromLatin1(g.titel) == "Maten/eenheden" ? "0:Stuks" : "Stuks";
    EXPECT_EQ(Rijen(QString::fromLatin1(g.lees)), verwacht) << "closing stored the pending row";
  }
}

TEST_P(ReferentielijstenCatalogus, ADuplicateSizeIsRefusedAndTheRowStaysInEdit) {
  // Takes the key of group 0 with kg. A new row also gets group 0, so typing kg again is enough
  // for a duplicate.
  Db().Execute("INSERT INTO Standaardmaten (Artikelgroep, Maat, Omschrijving) VALUES (0, 'kg', 'Kilogram')");
  Verversen(Dm().Standaardmaten_Table);
  auto& d = Open<class TStandaardmatenDialoog>();
  EXPECT_TRUE(d.actVerwijderen->isEnabled()) << "a list with rows can delete";
  d.Nieuw();
  Typ(d.edtMaat, "kg");
  Typ(d.edtOmschrijving, "Nog eens");
  // The answer has to be ready before Bewaren, because the message appears inside that call.
  scope->AnswerButton(100);
  EXPECT_FALSE(d.Bewaren());
  EXPECT_TRUE(scope->Shown(30729));
  EXPECT_EQ(d.Tabel()->State(), dsInsert) << "the user keeps what he typed";
  // Closing with it refused keeps the window open.
  scope->AnswerButton(100);
  // Closing tries to store the same row and is refused again, which is why a second answer was set
  // just before.
  d.reject();
  EXPECT_TRUE(d.isVisible());
  // With the pending row undone there is nothing left to store, so the next reject closes without
  // a message and needs no answer.
  d.OngedaanMaken();
  d.reject();
  // The old description shows that the refused row did not overwrite the existing one.
  EXPECT_EQ(Rijen("SELECT Maat, Omschrijving FROM Standaardmaten"), "kg:Kilogram");
}

// Both articles end up with the same barcode, while a repeat within one article is refused.
TEST_P(ReferentielijstenCatalogus, TheBarcodesOfTheCurrentArticleAreKeptOnceEach) {
  const int artikel = NieuwArtikel(QStringLiteral("Vaas"));
  const int ander = NieuwArtikel(QStringLiteral("Kan"));
  Db().Execute("INSERT INTO Artikelbarcodes (Artikelnr, Barcode) VALUES (?, '8710000000017')", {ander});
  Verversen(Dm().Artikels_Table);
  // The dialog works on the article that is current in the shared table, so this must come before
  // Open. It asserts because every later step depends on it.
  ASSERT_TRUE(Dm().Artikels_Table->Locate("Nummer", {artikel}));
  auto& d = Open<class TArtikelbarcodesDialoog>();
  EXPECT_EQ(d.windowTitle(), "Artikelbarcodes");
  EXPECT_FALSE(d.btnOngedaanMaken->isVisible()) << "the window has no undo";
  // The table does hold a row by now, that of the other article, so this also shows that the list
  // is limited to the current one.
  EXPECT_FALSE(d.actVerwijderen->isEnabled()) << "this article has no barcode yet";
  // The other article's barcode is allowed here: the key is per article.
  d.Nieuw();
  Typ(d.edtBarcode, "8710000000017");
  EXPECT_TRUE(d.Bewaren());
  EXPECT_TRUE(d.actVerwijderen->isEnabled());
  // A barcode of 41 characters is cut at the column's 40.
  d.Nieuw();
  Typ(d.edtBarcode, QString(41, QLatin1Char('1')));
  EXPECT_EQ(d.edtBarcode->text().size(), 40);
  EXPECT_TRUE(d.Bewaren());
  // Given twice: refused, kept in edit, and the window stays open on close.
  d.Nieuw();
  Typ(d.edtBarcode, "8710000000017");
  scope->AnswerButton(100);
  // Here the refusal is reached by closing instead of by Bewaren, so reject must both report the
  // duplicate and leave the row in edit.
  d.reject();
  EXPECT_TRUE(scope->Shown(30729));
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(d.Bewerkt());
  // Esc without undo closes; the refused row goes with it.
  scope->AnswerButton(100);
  test::Toets(d.edtBarcode, Qt::Key_Escape);
  EXPECT_TRUE(d.isVisible()) << "the refused row is still there";
  // Without an undo in this window the test drops the refused row on the dataset itself, so that
  // the following Locate and delete work on stored rows.
  d.Tabel()->Cancel();
  // Deleting asks nothing.
  ASSERT_TRUE(d.Tabel()->Locate("Barcode", {QString(40, QLatin1Char('1'))}));
  d.Verwijderen();
  d.reject();
  EXPECT_FALSE(d.isVisible());
  // Only the row of forty ones is gone; the barcode shared with the other article is still there
  // for both.
  EXPECT_EQ(Rijen("SELECT Barcode FROM Artikelbarcodes WHERE Artikelnr = ?", {artikel}), "8710000000017");
  EXPECT_EQ(Rijen("SELECT Barcode FROM Artikelbarcodes WHERE Artikelnr = ?", {ander}), "8710000000017");
}

TEST_P(ReferentielijstenCatalogus, AManufacturersSchemeIsEmptiedToNull) {
  Db().Execute("INSERT INTO Kortingschema (Naam) VALUES ('Groothandel')");
  // The engine hands out the number, so it is looked up by name instead of assumed.
  const qint64 schema = Waarde("SELECT Nummer FROM Kortingschema WHERE Naam = 'Groothandel'").ToInt64();
  Db().Execute("INSERT INTO fabrikanten (Naam, Minimumafname, Kortingschema) VALUES ('Acme', 0, ?)", {schema});
  Verversen(Dm().Fabrikanten_Table);
  auto& d = Open<class TFabrikantenDialoog>();
  ASSERT_TRUE(d.Tabel()->Locate("Naam", {QStringLiteral("Acme")}));
  EXPECT_EQ(d.cbKortingschema->currentText(), "Groothandel");
  EXPECT_FALSE(d.lblUitleg->text().isEmpty());
  // The action only changes the row in edit. Nothing saves it here: starting the next row has to
  // store it, which the null for Acme at the end proves.
  d.Action_Bewerken_KortingschemaVerwijderen->trigger();
  EXPECT_TRUE(d.Bewerkt());
  // A new manufacturer starts with a minimum of 0.
  d.Nieuw();
  Typ(d.edtNaam, "Bosch");
  // Read before the row is stored, so the zero comes from the defaults of the new row and not from
  // the database.
  EXPECT_EQ(d.Tabel()->FieldByName("Minimumafname").AsCurrency(), Currency());
  d.reject();
  EXPECT_EQ(Rijen("SELECT Naam, Kortingschema FROM fabrikanten ORDER BY Naam"), "Acme:<null>,Bosch:<null>");
}

// The selector hands its choice back through the globals GekozenNiveau and GekozenNummer, so the
// test plays the user by setting them while the form runs.
TEST_P(ReferentielijstenCatalogus, AnExcludedGroupComesFromTheGroupSelector) {
  Db().Execute("INSERT INTO prijssoortartgrpuitlsuiten (omschrijving) VALUES ('Zakelijk')");
  const qint64 lijst = Waarde("SELECT nummer FROM prijssoortartgrpuitlsuiten").ToInt64();
  Verversen(Dm().prijssoortartgrpuitlsuiten_Table);
  auto& d = Open<class TPrijssoortartgrpuitlsuiten_Dialoog>();
  EXPECT_EQ(d.windowTitle(), "Artikelgroepen uitsluiten");
  ASSERT_TRUE(d.Tabel()->Locate("nummer", {lijst}));
  EXPECT_TRUE(d.Action_UitgeslotenGroepen_Nieuw->isEnabled());
  EXPECT_FALSE(d.Action_UitgeslotenGroepen_Verwijderen->isEnabled()) << "no group to delete yet";
  // Cancelled: nothing added, also when the selector had a node.
  scope->AnswerForm(kMrCancel, [](QDialog&) {
    EXPECT_EQ(GekozenNiveau, -1) << "preset before the run";
    EXPECT_EQ(GekozenNummer, -1);
    GekozenNiveau = 1;
    GekozenNummer = 7;
  });
  d.Action_UitgeslotenGroepen_Nieuw->trigger();
  EXPECT_EQ(Rijen("SELECT groepniveau FROM prijssoortuitgeslotengroepen"), "");
  // Accepted without a node: no choice.
  scope->AnswerForm(kMrOk);
  d.Action_UitgeslotenGroepen_Nieuw->trigger();
  EXPECT_EQ(Rijen("SELECT groepniveau FROM prijssoortuitgeslotengroepen"), "");
  // A category chosen: stored at once under the list.
  scope->AnswerForm(kMrOk, [](QDialog&) {
    GekozenNiveau = 1;
    GekozenNummer = 7;
  });
  d.Action_UitgeslotenGroepen_Nieuw->trigger();
  // The list's own number comes first, then level 1 and group 7 as chosen.
  EXPECT_EQ(Rijen("SELECT prijssoortnummer, groepniveau, groepnummer FROM prijssoortuitgeslotengroepen"),
            QStringLiteral("%1:1:7").arg(lijst));
  EXPECT_TRUE(d.Action_UitgeslotenGroepen_Verwijderen->isEnabled());
  // The delete question comes up inside trigger, so its answer is prepared first.
  test::VerwijderVraagBeantwoorden(*scope, true);
  d.Action_UitgeslotenGroepen_Verwijderen->trigger();
  EXPECT_EQ(Rijen("SELECT groepniveau FROM prijssoortuitgeslotengroepen"), "");
  d.reject();
}

TEST_P(ReferentielijstenCatalogus, AnArticleIsExcludedOncePerList) {
  const int vaas = NieuwArtikel(QStringLiteral("Vaas"), {{"Artikelcode", TDbValue(QStringLiteral("V1"))}});
  auto& d = Open<class TAssortimentuitsluitingenDialoog>();
  EXPECT_FALSE(d.btnOngedaanMaken->isVisible()) << "the window has no undo";
  EXPECT_FALSE(d.Action_Artikel_Nieuw->isEnabled()) << "no list to add to";
  d.Nieuw();
  Typ(d.edtOmschrijving, "Groothandel");
  // The list row is not stored yet at this point; being in edit is enough to enable adding.
  EXPECT_TRUE(d.Action_Artikel_Nieuw->isEnabled());
  // Prepares the picker's answer and fills both the single number and its text form. The number is
  // captured by value, because the inner function runs only after kies has returned.
  const auto kies = [this](int nummer) {
    scope->AnswerForm(kMrOk, [nummer](QDialog&) {
      GekozenArtikelnr = nummer;
      GekozenArtikelnrs = QString::number(nummer);
    });
  };
  // Nothing picked: nothing added, and the pending list row is still pending.
  scope->AnswerForm(kMrCancel);
  d.Action_Artikel_Nieuw->trigger();
  EXPECT_EQ(Rijen("SELECT artnr FROM assortuitslarts"), "");
  // Picked: the list row is stored first and the article goes under it.
  kies(vaas);
  d.Action_Artikel_Nieuw->trigger();
  // Can only be read now: adding the article is what stored the list row and gave it a number.
  const qint64 lijst =
      Waarde("SELECT nummer FROM assortimentsuitsluiting WHERE omschrijving = 'Groothandel'").ToInt64();
  EXPECT_EQ(Rijen("SELECT assortnr, artnr FROM assortuitslarts"), QStringLiteral("%1:%2").arg(lijst).arg(vaas));
  // Twice: refused by the key, the row cancelled.
  kies(vaas);
  // Two answers are prepared for one trigger: first the picker's, then the one for the message
  // about the duplicate.
  scope->AnswerButton(100);
  d.Action_Artikel_Nieuw->trigger();
  // Unlike a duplicate size or barcode, which stays in edit, this row holds nothing the user
  // typed, so it does not remain pending.
  EXPECT_FALSE(d.Artikelen.tabel->State() == dsInsert) << "the refused row is cancelled";
  EXPECT_EQ(Rijen("SELECT assortnr, artnr FROM assortuitslarts"), QStringLiteral("%1:%2").arg(lijst).arg(vaas));
  d.reject();
  EXPECT_FALSE(d.isVisible());
}

TEST_P(ReferentielijstenCatalogus, AnAvailabilityTranslationIsMadeOnFirstChoiceOnly) {
  // Starts from an empty table, so the number of languages does not depend on what the test
  // database already contains.
  Db().Execute("DELETE FROM Talen");
  for (const auto& [code, geselecteerd, basis] :
       QList<std::tuple<QString, bool, bool>>{{"NL", true, true}, {"EN", true, false}, {"DE", true, false}})
    Db().Execute("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES (?, ?, ?)",
                 {TDbValue(code), TDbValue(geselecteerd), TDbValue(basis)});
  Verversen(Dm().Talen_Table);
  Db().Execute("INSERT INTO Beschikbaarheid (Omschrijving) VALUES ('Op voorraad'), ('Binnen een week')");
  // Both numbers are looked up, but the sorted comparison further down also needs the first text
  // to have the lower one.
  const qint64 eerste = Waarde("SELECT Nummer FROM Beschikbaarheid WHERE Omschrijving = 'Op voorraad'").ToInt64();
  const qint64 tweede = Waarde("SELECT Nummer FROM Beschikbaarheid WHERE Omschrijving = 'Binnen een week'").ToInt64();
  Verversen(Dm().Beschikbaarheid_Table);
  auto& d = Open<class TBeschikbaarheidDialoog>();
  EXPECT_EQ(d.PageControl->currentWidget(), d.TabSheet_Algemeen);
  ASSERT_TRUE(d.Tabel()->Locate("Nummer", {eerste}));
  d.PageControl->setCurrentWidget(d.TabSheet_Talen);
  // Three languages are selected, but NL is the base language, so EN and DE remain. It asserts
  // because the first item is clicked below.
  ASSERT_EQ(d.NavBar_Talen->Items().size(), 2);
  EXPECT_EQ(d.TaalBalk->Taalcode(), "EN");
  // No language was clicked: opening the page already chose EN and made its row in the database.
  EXPECT_EQ(Rijen("SELECT Nummer, Taalcode FROM BeschikbaarheidTalen"), QStringLiteral("%1:EN").arg(eerste));
  d.Edit_TaalOmschrijving->setText(QStringLiteral("In stock"));
  // In Qt setText does not emit textEdited, only typing does, so the signal is sent by hand to
  // make the dialog treat the text as user input.
  emit d.Edit_TaalOmschrijving->textEdited(QStringLiteral("In stock"));
  // Chosen again: no second row.
  d.NavBar_Talen->Click(d.NavBar_Talen->Items()[0]);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM BeschikbaarheidTalen").ToInt64(), 1);
  // Another text: the remembered language again.
  ASSERT_TRUE(d.Tabel()->Locate("Nummer", {tweede}));
  // Lets posted events run before the database is read, so work that follows the move to another
  // row is finished.
  QApplication::processEvents();
  // The move stored In stock with the first text and made an EN row for the second, whose
  // description is null until someone types one.
  EXPECT_EQ(Rijen("SELECT Nummer, Taalcode, Omschrijving FROM BeschikbaarheidTalen ORDER BY Nummer"),
            QStringLiteral("%1:EN:In stock,%2:EN:<null>").arg(eerste).arg(tweede));
  // A new text starts on the general page; closing stores the typed one.
  d.Nieuw();
  // The languages page was in front until now, so Nieuw has to switch back before the focus can go
  // to the description.
  EXPECT_EQ(d.PageControl->currentWidget(), d.TabSheet_Algemeen);
  EXPECT_EQ(d.focusWidget(), d.edtOmschrijving);
  Typ(d.edtOmschrijving, "Uitverkocht");
  d.reject();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Beschikbaarheid WHERE Omschrijving = 'Uitverkocht'").ToInt64(), 1);
}

// Every test above runs twice, once per engine, with EngineName supplying the suffix of the test
// name.
INSTANTIATE_TEST_SUITE_P(Engines, ReferentielijstenCatalogus, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

// Kept as a separate fixture so that the window pictures can run on SQLite alone and be selected
// by name from the test at the end.
class ReferentielijstenCatalogusBeeld : public test::TReferentielijstTest {};

TEST_P(ReferentielijstenCatalogusBeeld, HowTheyLook) {
  // Gives the price types and the manufacturers a row to show.
  Db().Execute("INSERT INTO Prijssoort (Omschrijving) VALUES ('Horeca')");
  Db().Execute("INSERT INTO fabrikanten (Naam, Minimumafname) VALUES ('Acme', 0)");
  Bekijk<class TPrijssoortDialoog>("speciale-klantgroepen");
  Bekijk<class TPrijssoortartgrpuitlsuiten_Dialoog>("artikelgroepen-uitsluiten");
  Bekijk<class TStandaardmatenDialoog>("maten-eenheden");
  Bekijk<class TBezorgtermijnenDialoog>("bezorgtermijnen");
  Bekijk<class TBeschikbaarheidDialoog>("beschikbaarheid");
  Bekijk<class TFabrikantenDialoog>("merken-fabrikanten");
  Bekijk<class TEcoTaxesDialoog>("extra-heffingen");
  Bekijk<class TAssortimentuitsluitingenDialoog>("assortimentuitsluitingen");
  Bekijk<class TArtikelbarcodesDialoog>("artikelbarcodes");
}

INSTANTIATE_TEST_SUITE_P(Engines, ReferentielijstenCatalogusBeeld, ::testing::Values(deSQLite), test::EngineName);

// The filter is built from the instantiation name Engines and the fixture name, and the list
// repeats the nine names passed to Bekijk. Renaming any of these, or adding a window above, has to
// be done here too.
TEST(ReferentielijstenCatalogusBeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen(
      "Engines/ReferentielijstenCatalogusBeeld.*",
      {"speciale-klantgroepen", "artikelgroepen-uitsluiten", "maten-eenheden", "bezorgtermijnen", "beschikbaarheid",
       "merken-fabrikanten", "extra-heffingen", "assortimentuitsluitingen", "artikelbarcodes"});
}

}  // namespace
