// Finding or adding a customer or supplier from any window, on both engines:
// the new relation written with its contact and address in one go, cut to
// its columns, the data module left on it; the window's pages per mode, its
// first focus, Enter on a row and the default button.
#include "data/datamodule/MBTable.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DbConnection.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/D_CustomerSupplierSelection.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// Tests how a new customer or supplier reaches the database, first by calling
// NieuweRelatieSchrijven directly and then through the selection window, driven by key presses.
// The fixture empties the relation tables, seeds two countries and brings the data module's tables
// in step with that. A test then writes through the data module or the window and reads the result
// back with SQL, next to the row the table object stands on. Raw SQL goes past those table
// objects, so a test that inserts or deletes that way must call Refresh before it relies on them.
// The keyword rule has its own test without a database.
class RelatieSelectie : public test::TDataModTest {
 public:
  using test::TDataModTest::Db;
  using test::TDataModTest::Dm;
  using test::TDataModTest::Waarde;
  void SetUp() override {
    test::TDataModTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the statements below would run on a fixture that is half set up.
    if (HasFatalFailure())
      return;
    for (const char* tabel : {"Adressen", "Contactpersonen", "Klanten", "Leveranciers"})
      Db().Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(tabel)));
    // Removing these codes first leaves one row for each. The checks need exactly these names: DE
    // must turn into Duitsland in an address, and NL, as the base currency's row, is the country
    // the window preselects.
    Db().Execute(QStringLiteral("DELETE FROM Valuta WHERE ISOLandcode IN ('NL', 'DE')"));
    Db().Execute(QStringLiteral("INSERT INTO Valuta (Land, Valuta, ISOLandcode, Basisvaluta) VALUES (?, ?, ?, ?)"),
                 {QStringLiteral("Nederland"), QStringLiteral("EUR"), QStringLiteral("NL"), true});
    Db().Execute(QStringLiteral("INSERT INTO Valuta (Land, Valuta, ISOLandcode, Basisvaluta) VALUES (?, ?, ?, ?)"),
                 {QStringLiteral("Duitsland"), QStringLiteral("EUR"), QStringLiteral("DE"), false});
    // The rows were changed by SQL behind the tables' backs: one that is already open has to
    // reread them, a closed one reads them on opening.
    for (TMBTable* t : {Dm().Klanten_Table, Dm().Leveranciers_Table, Dm().Adressen_Table, Dm().Contactpersonen_Table})
      if (t->Active())
        t->Refresh();
      else
        t->Open();
  }
  // The SQL text is read as Latin-1, so keep it plain ASCII and pass values with other characters
  // as parameters.
  QString Tekst(const char* sql, const QList<TDbValue>& params = {}) {
    return Waarde(QString::fromLatin1(sql), params).ToText();
  }
  int Getal(const char* sql, const QList<TDbValue>& params = {}) {
    return static_cast<int>(Waarde(QString::fromLatin1(sql), params).ToInt64());
  }
};

TEST_P(RelatieSelectie, NewRelationsAsThePageHoldsThem) {
  struct rGeval {
    const char* naam;
    tRelatieSelectieModus modus;
    rNieuweRelatie invoer;
    // The check reaches the fixture through a plain RelatieSelectie reference, so what it uses
    // must be public there. A protected member would not compile, even though the test's own class
    // derives from the fixture.
    std::function<void(RelatieSelectie&, int)> controle;
  };
  rNieuweRelatie alleenAchternaam;
  alleenAchternaam.Achternaam = QStringLiteral("de Vries");
  rNieuweRelatie bakker;
  // 14 characters plus 90 times x makes 104, well over the 75 that the company column is checked
  // for. The tenth character is the G, so the keyword is cut just before the ß, whose upper case
  // would be two letters.
  bakker.Bedrijfsnaam = QStringLiteral("Bäckerei Groß ") + QString(90, QLatin1Char('x'));
  bakker.Voornaam = QStringLiteral("Hans");
  bakker.Voorletters = QStringLiteral("H.J.");
  bakker.Straat = QStringLiteral("Hauptstraße");
  bakker.Huisnummer = QStringLiteral("12");
  bakker.Toevoeging = QStringLiteral("a");
  bakker.Postcode = QStringLiteral("40210");
  bakker.Plaats = QStringLiteral("Düsseldorf");
  bakker.Telefoon = QStringLiteral("+49 211 1234");
  bakker.EMail = QStringLiteral("info@baeckerei.example");
  bakker.BTWnummer = QStringLiteral("DE123456789");
  bakker.Nieuwsbrief = true;
  bakker.LandISO = QStringLiteral("DE");
  rNieuweRelatie leverancier;
  leverancier.Bedrijfsnaam = QStringLiteral("Groothandel Noord");
  leverancier.Contactpersoon = QStringLiteral("Piet Jansen");
  // A supplier has no use for this first name: its check expects the contact person's text in the
  // supplier's own row and an empty Contactpersonen table.
  leverancier.Voornaam = QStringLiteral("niet voor leveranciers");
  leverancier.Straat = QStringLiteral("Industrieweg 4");
  leverancier.Postcode = QStringLiteral("9700 AA");
  leverancier.Plaats = QStringLiteral("Groningen");
  leverancier.Telefoon = QStringLiteral("050-1234567");
  leverancier.LandISO = QStringLiteral("NL");
  const std::vector<rGeval> gevallen{
      {"a customer with only a last name: no keyword, its contact, no address", rsmKlanten, alleenAchternaam,
       [](RelatieSelectie& t, int n) {
         EXPECT_EQ(t.Tekst("SELECT Trefwoord FROM Klanten WHERE Nummer = ?", {n}), "");
         // The last name does become the contact's keyword, "de Vries" giving DE VRIES, while the
         // customer's own keyword stays empty for the same input.
         EXPECT_EQ(t.Getal("SELECT COUNT(*) FROM Contactpersonen WHERE Relatietype = 'K' AND Relatienummer = ? AND "
                           "Achternaam = 'de Vries' AND Trefwoord = 'DE VRIES'",
                           {n}),
                   1);
         EXPECT_EQ(t.Getal("SELECT COUNT(*) FROM Adressen WHERE Relatienummer = ?", {n}), 0);
       }},
      {"a customer with every field: keyword cut, company cut, contact and invoice address", rsmKlanten, bakker,
       [](RelatieSelectie& t, int n) {
         EXPECT_EQ(t.Tekst("SELECT Trefwoord FROM Klanten WHERE Nummer = ?", {n}), "BÄCKEREI G");
         EXPECT_EQ(t.Tekst("SELECT Bedrijfsnaam FROM Klanten WHERE Nummer = ?", {n}).size(), 75);
         EXPECT_EQ(t.Tekst("SELECT BTWnr FROM Klanten WHERE Nummer = ?", {n}), "DE123456789");
         EXPECT_EQ(t.Tekst("SELECT EMail FROM Klanten WHERE Nummer = ?", {n}), "info@baeckerei.example");
         EXPECT_TRUE(t.Waarde(QStringLiteral("SELECT Nieuwsbrief FROM Klanten WHERE Nummer = ?"), {n}).ToBool());
         EXPECT_GT(t.Getal("SELECT Debiteurnr FROM Klanten WHERE Nummer = ?", {n}), 0);
         EXPECT_EQ(t.Tekst("SELECT Voorletters FROM Contactpersonen WHERE Relatienummer = ?", {n}), "H.J.");
         EXPECT_EQ(t.Tekst("SELECT Voornaam FROM Contactpersonen WHERE Relatienummer = ?", {n}), "Hans");
         EXPECT_EQ(t.Tekst("SELECT Adrestype FROM Adressen WHERE Relatienummer = ?", {n}), "F");
         EXPECT_EQ(t.Tekst("SELECT Straat FROM Adressen WHERE Relatienummer = ?", {n}), "Hauptstraße");
         EXPECT_EQ(t.Tekst("SELECT Huisnrtoevoeging FROM Adressen WHERE Relatienummer = ?", {n}), "a");
         // The input carried the code DE; what is stored is the country's name from the row seeded
         // in SetUp.
         EXPECT_EQ(t.Tekst("SELECT Land FROM Adressen WHERE Relatienummer = ?", {n}), "Duitsland");
         EXPECT_EQ(t.Tekst("SELECT Telefoon FROM Adressen WHERE Relatienummer = ?", {n}), "+49 211 1234");
         // The customer's copy of its address follows the new address.
         EXPECT_EQ(t.Tekst("SELECT Plaats FROM Klanten WHERE Nummer = ?", {n}), "Düsseldorf");
       }},
      {"every field empty: an empty customer", rsmKlanten, rNieuweRelatie{},
       [](RelatieSelectie& t, int n) {
         EXPECT_EQ(t.Getal("SELECT COUNT(*) FROM Klanten WHERE Nummer = ?", {n}), 1);
         // Counts the whole table, not just this customer's rows, which works because the loop
         // below clears contacts and addresses after each case.
         EXPECT_EQ(t.Getal("SELECT COUNT(*) FROM Contactpersonen"), 0);
         EXPECT_EQ(t.Getal("SELECT COUNT(*) FROM Adressen"), 0);
       }},
      {"a supplier: street into its own row, no address row, the contact as text", rsmLeveranciers, leverancier,
       [](RelatieSelectie& t, int n) {
         EXPECT_EQ(t.Tekst("SELECT StraatNummer FROM Leveranciers WHERE Nummer = ?", {n}), "Industrieweg 4");
         EXPECT_EQ(t.Tekst("SELECT Contactpersoon FROM Leveranciers WHERE Nummer = ?", {n}), "Piet Jansen");
         EXPECT_EQ(t.Tekst("SELECT Land FROM Leveranciers WHERE Nummer = ?", {n}), "Nederland");
         // Ten characters of "Groothandel Noord" in capitals: the cut falls before the l.
         EXPECT_EQ(t.Tekst("SELECT Trefwoord FROM Leveranciers WHERE Nummer = ?", {n}), "GROOTHANDE");
         EXPECT_EQ(t.Getal("SELECT COUNT(*) FROM Adressen"), 0);
         EXPECT_EQ(t.Getal("SELECT COUNT(*) FROM Contactpersonen"), 0);
         EXPECT_EQ(t.Dm().Leveranciers_Table->FieldByName(QStringLiteral("Nummer")).AsInteger(), n);
       }},
  };
  // Customers and suppliers stay in place between the cases, so the checks look them up by the
  // number just returned. The order of the cases does not matter for that.
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const int nummer = NieuweRelatieSchrijven(Dm(), g.modus, g.invoer);
    ASSERT_GT(nummer, 0);
    // Suppliers are left out here because their number is in another table; their own check
    // compares it with Leveranciers_Table.
    if (g.modus == rsmKlanten)
      EXPECT_EQ(Dm().Klanten_Table->FieldByName(QStringLiteral("Nummer")).AsInteger(), nummer);
    g.controle(*this, nummer);
    // The write covers several tables, yet it must not leave the connection inside a transaction,
    // or the next statements would silently become part of it.
    EXPECT_FALSE(Db().InCallerTransaction());
    // Addresses and contacts are looked up by relation number, often without the relation type. A
    // customer and a supplier can have the same number, so rows left by one case could be counted
    // for the next.
    for (const char* tabel : {"Adressen", "Contactpersonen"})
      Db().Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(tabel)));
    for (TMBTable* t : {Dm().Adressen_Table, Dm().Contactpersonen_Table})
      t->Refresh();
  }
}

TEST_P(RelatieSelectie, TheWindowStartsOnTheGridAndEnterAcceptsTheRow) {
  for (const char* naam : {"Aardbei", "Bessen", "Citroen"})
    Db().Execute(QStringLiteral("INSERT INTO Klanten (Bedrijfsnaam, Trefwoord) VALUES (?, ?)"),
                 {QString::fromLatin1(naam), QString::fromLatin1(naam).toUpper()});
  Dm().Klanten_Table->Refresh();
  TCustomerSupplierSelectionDialoog venster(nullptr, rsmKlanten);
  venster.show();
  // A widget has focus only within the active window, so activate it and let the pending events
  // run before asking the grid.
  QApplication::setActiveWindow(&venster);
  QApplication::processEvents();
  EXPECT_EQ(venster.windowTitle(), "Klant zoeken & nieuw");
  EXPECT_TRUE(venster.GridView->hasFocus());
  EXPECT_TRUE(venster.Button_Accepteren->isDefault());
  EXPECT_TRUE(venster.GridView->ShowSearchPanel);
  EXPECT_TRUE(venster.GridView->ColumnVisible(QStringLiteral("Debiteurnr")));
  EXPECT_FALSE(venster.GridView->ColumnVisible(QStringLiteral("BTWnr")));
  EXPECT_EQ(venster.PageControl->currentWidget(), venster.TabZoeken);
  // The customer fields of the new page, the base country chosen.
  EXPECT_FALSE(venster.edtVoornaam->isHidden());
  // isHidden tells whether the field itself was hidden. isVisible would be false for both fields
  // here, since their page is not the current one.
  EXPECT_TRUE(venster.edtContactpersoon->isHidden());
  EXPECT_EQ(venster.cmbLand->currentData().toString(), "NL");
  // Moves the table from outside the window, to a row that was neither the first nor the last
  // inserted. Enter must accept that row and leave the table on it.
  Dm().Klanten_Table->Locate(QStringLiteral("Bedrijfsnaam"), {QStringLiteral("Bessen")});
  QApplication::processEvents();
  test::Toets(venster.GridView, Qt::Key_Return);
  EXPECT_FALSE(venster.isVisible());
  EXPECT_EQ(venster.result(), kMrOk);
  EXPECT_EQ(Dm().Klanten_Table->FieldByName(QStringLiteral("Bedrijfsnaam")).AsString(), "Bessen");
  // Accepting on the search page picks an existing row and adds none: still the three inserted
  // above.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Klanten"), 3);
}

TEST_P(RelatieSelectie, AcceptOnTheNewPageWritesTheSupplierAndEscapeWritesNothing) {
  {
    // The inner block destroys this window before the next one opens, so the typed "Escape BV"
    // cannot carry over into it.
    TCustomerSupplierSelectionDialoog venster(nullptr, rsmLeveranciers);
    venster.show();
    QApplication::processEvents();
    EXPECT_EQ(venster.windowTitle(), "Leverancier zoeken & nieuw");
    EXPECT_TRUE(venster.edtVoornaam->isHidden());
    EXPECT_FALSE(venster.edtContactpersoon->isHidden());
    EXPECT_TRUE(venster.chkNieuwsbrief->isHidden());
    venster.PageControl->setCurrentWidget(venster.TabNieuw);
    venster.edtBedrijfsnaam->setText(QStringLiteral("Escape BV"));
    test::Toets(venster.edtBedrijfsnaam, Qt::Key_Escape);
    EXPECT_FALSE(venster.isVisible());
    EXPECT_EQ(venster.result(), kMrCancel);
    EXPECT_EQ(Getal("SELECT COUNT(*) FROM Leveranciers"), 0);
  }
  TCustomerSupplierSelectionDialoog venster(nullptr, rsmLeveranciers);
  venster.show();
  QApplication::processEvents();
  venster.PageControl->setCurrentWidget(venster.TabNieuw);
  venster.edtBedrijfsnaam->setText(QStringLiteral("Groothandel Zuid"));
  venster.edtStraat->setText(QStringLiteral("Kade 1"));
  // Enter comes from a text field on the new page this time, so accepting has to write the typed
  // supplier instead of taking a row from the grid.
  test::Toets(venster.edtBedrijfsnaam, Qt::Key_Return);
  EXPECT_EQ(venster.result(), kMrOk);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Leveranciers WHERE Bedrijfsnaam = 'Groothandel Zuid' AND "
                  "StraatNummer = 'Kade 1'"),
            1);
  // The caller reads its choice from the data module, so the table must stand on the row just
  // written.
  EXPECT_EQ(Dm().Leveranciers_Table->FieldByName(QStringLiteral("Bedrijfsnaam")).AsString(), "Groothandel Zuid");
}

// Runs each TEST_P above once per engine.
INSTANTIATE_TEST_SUITE_P(Engines, RelatieSelectie, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// The same record is filled step by step, so each later field has to win over those already set: a
// last name alone gives nothing, "jan" gives JAN, and "Bakkerij" then replaces it although the
// first name is still there.
TEST(RelatieSelectieRegels, TheKeywordIsTheCompanyElseTheFirstName) {
  rNieuweRelatie r;
  EXPECT_EQ(NieuweRelatieTrefwoord(r), "");
  r.Achternaam = QStringLiteral("Jansen");
  EXPECT_EQ(NieuweRelatieTrefwoord(r), "");
  r.Voornaam = QStringLiteral("jan");
  EXPECT_EQ(NieuweRelatieTrefwoord(r), "JAN");
  r.Bedrijfsnaam = QStringLiteral("Bakkerij");
  EXPECT_EQ(NieuweRelatieTrefwoord(r), "BAKKERIJ");
}

}  // namespace
}  // namespace brevanto
