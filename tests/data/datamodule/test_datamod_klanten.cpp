// The data module's customers, addresses and contacts, sales handlings,
// purchase lines, sales lines, list order, contact moments, contracts,
// picture copies and option variants on a real administration, on both
// engines; every event through the component the map binds it to.
#include "data/administrations/U_Archief.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_AfbeeldingKopie.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_RelatieOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/Regist.h"
#include "foundation/U_GridExport.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_brcxGrid.h"
#include "platform/archive/U_Archive.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/ui/U_GridTableView.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Each test builds its own rows, by SQL where only the data matters and through the data module's
// tables where their events are under test. After SQL the open table usually needs a Refresh
// before it is searched.
class DataModKlanten : public test::TDataModTest {
 protected:
  // Gives the first value of the result as a whole number, so expectations compare with plain
  // integers. Amounts with a fraction need another way of reading.
  qint64 Waarde(const QString& sql, const QList<TDbValue>& params = {}) {
    return Db().Execute(sql, params).Scalar().ToInt64();
  }
  QString Tekst(const QString& sql, const QList<TDbValue>& params = {}) {
    return Db().Execute(sql, params).Scalar().ToText();
  }
  // A customer made through the customers table.
  int Klant(const QString& bedrijf, const QString& contact = {}, int debiteur = 0) {
    // The row goes through the table and not through SQL, so the events bound to the customers
    // table run as they do in the program.
    TMBTable& k = *Dm().Klanten_Table;
    k.Append();
    k.FieldByName("Bedrijfsnaam").SetAsString(bedrijf);
    k.FieldByName("Contactpersoon").SetAsString(contact);
    k.FieldByName("debiteurnr").SetAsInteger(debiteur);
    k.Post();
    // Nummer is not assigned here, so it is read back only once the row has been posted.
    return k.FieldByName("Nummer").AsInteger();
  }
  // Waits while running the event loop. A QTimer fires from that loop, so a plain sleep would hold
  // up the very timer a test is waiting for.
  void Wacht(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
};

TEST_P(DataModKlanten, ACustomersFirstAddressAndContactFollowTheirRows) {
  const int k = Klant("Jansen BV");
  TMBTable& klanten = *Dm().Klanten_Table;
  ASSERT_TRUE(Dm().Klant_Vinden(k));
  Dm().ZetRangeOpAdressen(true);
  Dm().ZetRangeOpContactpersonen(true);

  // The first address becomes the invoice address, the next a delivery one.
  Dm().Adressen_Toevoegen("K", k, aatAutomatic);
  TMBTable& adressen = *Dm().Adressen_Table;
  // Adressen_Toevoegen leaves the new row open with its type and order filled in; the caller
  // completes the fields and posts.
  EXPECT_EQ(adressen.FieldByName("Adrestype").AsString(), "F");
  EXPECT_EQ(adressen.FieldByName("Volgorde").AsInteger(), 1);
  adressen.FieldByName("Straat").SetAsString("Dorpsstraat");
  adressen.FieldByName("Huisnummer").SetAsString("12");
  adressen.FieldByName("Postcode").SetAsString("1234 AB");
  adressen.FieldByName("Plaats").SetAsString("Ede");
  adressen.Post();
  EXPECT_EQ(adressen.FieldByName("AdrestypeOmschrijving").AsString(), "Factuuradres");
  // The trailing space belongs to the result: nothing follows the house number, and the text is
  // not trimmed.
  EXPECT_EQ(klanten.FieldByName("StraatNummer").AsString(), "Dorpsstraat 12 ");
  EXPECT_EQ(klanten.FieldByName("Plaats").AsString(), "Ede");
  ASSERT_EQ(klanten.State(), dsEdit) << "the customer's copy waits for the customer's own post";
  // This ends the edit that the address's post opened on the customer, so the second address
  // starts from a stored customer.
  klanten.Post();
  Dm().Adressen_Toevoegen("K", k, aatAutomatic);
  EXPECT_EQ(adressen.FieldByName("Adrestype").AsString(), "A");
  EXPECT_EQ(adressen.FieldByName("Volgorde").AsInteger(), 2);
  adressen.FieldByName("Plaats").SetAsString("Elders");
  adressen.Post();
  EXPECT_EQ(klanten.FieldByName("Plaats").AsString(), "Ede") << "a later address changes nothing";
  if (klanten.State() == dsEdit)
    klanten.Post();

  struct rGeval {
    QString straat, nummer, toevoeging, postcode;
    bool bestaat;
  };
  Db().Execute(
      "INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Straat, Huisnummer, "
      "Huisnrtoevoeging, Postcode, Plaats, Land, Telefoon) VALUES ('K', ?, 'A', 3, 'Main Street', '1', 'a', "
      "'9999', 'Town', 'NL', '06')",
      {k});
  // The stored row is Main Street, 1, a. The second case still matches because number and addition
  // count as one text, "1" with "a" against "1a", and spaces in the street do not count. The third
  // shows the same for a tab and for upper or lower case. Another number or postcode is another
  // address.
  const rGeval gevallen[] = {{"Main Street", "1", "a", "9999", true},
                             {"MainStreet", "1a", "", "9999", true},
                             {"main\tstreet", "1", "A", "9999", true},
                             {"Main Street", "2", "a", "9999", false},
                             {"Main Street", "1", "a", "0000", false}};
  // The call passes BE while the stored row has NL, so a match here also shows that the country
  // plays no part.
  for (const rGeval& g : gevallen)
    EXPECT_EQ(Dm().Adressen_BestaatReeds("K", k, g.straat, g.nummer, g.toevoeging, g.postcode, "Town", "BE", "06"),
              g.bestaat)
        << g.straat.toStdString() << " " << g.nummer.toStdString();

  // The first contact's name goes to the customer.
  Dm().Contactpersonen_Toevoegen("K", k);
  TMBTable& contacten = *Dm().Contactpersonen_Table;
  contacten.FieldByName("Voornaam").SetAsString("Jan");
  contacten.FieldByName("Tussenvoegsel").SetAsString("van");
  contacten.FieldByName("Achternaam").SetAsString("Dijk");
  contacten.Post();
  EXPECT_EQ(contacten.FieldByName("volledigenaam").AsString(), "Jan van Dijk");
  // The customer was in edit: it takes the names and posts them itself.
  EXPECT_EQ(klanten.FieldByName("Contactpersoon").AsString(), "Jan van Dijk");
  // The surname comes first and the infix after it, unlike the full name in the field before.
  EXPECT_EQ(klanten.FieldByName("AchternaamContactpersoon").AsString(), "Dijk van");
  ASSERT_EQ(klanten.State(), dsEdit);
  // Until this post the names exist only in the table's edit buffer; the query that follows reads
  // them from the database.
  klanten.Post();
  EXPECT_EQ(Tekst("SELECT Contactpersoon FROM Klanten WHERE Nummer = ?", {k}), "Jan van Dijk");
  EXPECT_TRUE(Dm().Contactpersonen_BestaatReeds("K", k, "Dijk", "Jan"));
  // The row holds "van" and "Dijk" apart, and the search must find it whether or not the caller
  // put the infix in the surname.
  EXPECT_TRUE(Dm().Contactpersonen_BestaatReeds("K", k, "van Dijk", "Jan")) << "the infix joins the surname";
  EXPECT_FALSE(Dm().Contactpersonen_BestaatReeds("K", k, "Dijk", "Piet"));

  // The calculated name of the customer.
  klanten.Refresh();
  ASSERT_TRUE(Dm().Klant_Vinden(k));
  EXPECT_EQ(klanten.FieldByName("Klant").AsString(), "Jansen BV, Jan van Dijk");
  EXPECT_EQ(klanten.FieldByName("Moederbedrijfnaam").AsString(), "");
  // With no company name the calculated text is the contact alone, without a leading comma.
  const int zonder = Klant("", "Piet");
  ASSERT_TRUE(Dm().Klant_Vinden(zonder));
  EXPECT_EQ(klanten.FieldByName("Klant").AsString(), "Piet");
}

TEST_P(DataModKlanten, DebtorNumbersLoginChangesAndTheCustomerFilter) {
  const int a = Klant("Aap", {}, 100);
  Klant("Noot", {}, 200);
  TMBTable& klanten = *Dm().Klanten_Table;

  // A duplicate debtor number is reported; the post goes on.
  ASSERT_TRUE(Dm().Klant_Vinden(a));
  klanten.Edit();
  // 200 already belongs to Noot, which makes this the duplicate.
  klanten.FieldByName("debiteurnr").SetAsInteger(200);
  // The answer is queued before the post, because the message appears during the post and needs
  // its reply at that moment.
  scope->AnswerButton(1);
  klanten.Post();
  EXPECT_TRUE(scope->Shown(7404));
  EXPECT_EQ(Waarde("SELECT debiteurnr FROM Klanten WHERE Nummer = ?", {a}), 200);
  // With invoices the number stays.
  Db().Execute("INSERT INTO Verkoophandelingen (Nummer, Klantnr) VALUES (501, ?)", {a});
  // The invoice reaches the customer only through its handling: Factuur names handling 501, and
  // that row names the customer.
  Db().Execute("INSERT INTO Factuur (Verkoophandelingnr) VALUES (501)");
  ASSERT_TRUE(Dm().Klant_Vinden(a));
  klanten.Edit();
  // No other customer has 300, so the refusal that follows comes from the invoice and not from a
  // duplicate.
  klanten.FieldByName("debiteurnr").SetAsInteger(300);
  scope->AnswerButton(1);
  EXPECT_THROW(klanten.Post(), EAbort);
  EXPECT_TRUE(scope->Shown(7405));
  EXPECT_EQ(klanten.State(), dsEdit) << "the post was refused";
  // The refused post left the row in edit, so it has to be cancelled before the table can move on
  // with the old number.
  klanten.Cancel();
  EXPECT_EQ(Waarde("SELECT debiteurnr FROM Klanten WHERE Nummer = ?", {a}), 200);

  // A login field's change marks the customer, through the field's own event.
  Dm().SetAllInlogWijzigingToFalse();
  ASSERT_TRUE(Dm().Klant_Vinden(a));
  klanten.Edit();
  EXPECT_FALSE(klanten.FieldByName("Inlogwijziging").AsBoolean());
  klanten.FieldByName("EMail").SetAsString("aap@example.com");
  EXPECT_TRUE(klanten.FieldByName("Inlogwijziging").AsBoolean());
  // The debtor number is still shared but unchanged: it was reported when it
  // was set, not again at every later post.
  const qsizetype gemeld = scope->MessageNumbers().count("7404");
  klanten.Post();
  EXPECT_EQ(scope->MessageNumbers().count("7404"), gemeld);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Klanten WHERE Inlogwijziging = TRUE"), 1);
  Dm().SetAllInlogWijzigingToFalse();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Klanten WHERE Inlogwijziging = TRUE"), 0);

  // The filter: by a list of numbers, or a text in a column, as a condition.
  Db().Execute("UPDATE Klanten SET Plaats = 'Amsterdam' WHERE Nummer = ?", {a});
  Db().Execute("INSERT INTO Klanten (Bedrijfsnaam) VALUES ('')");  // a fresh, empty customer
  // Walks the table itself rather than a query, so the list holds only what the filter lets
  // through, in the table's own order. It leaves the cursor at the end.
  const auto namen = [&] {
    QStringList n;
    for (klanten.First(); !klanten.Eof(); klanten.Next())
      n << klanten.FieldByName("Bedrijfsnaam").AsString();
    return n;
  };
  Dm().KlantenFilterType = kftGebruikerfilter;
  Dm().KlantenFilterGebruikerVeld = "Plaats";
  Dm().KlantenFilterGebruikerFilter = "DAM";
  Dm().KlantenFilterToepassen();
  klanten.SetFiltered(true);
  EXPECT_FALSE(klanten.OnFilterRecord) << "a text column: a condition";
  // "DAM" is found inside "Amsterdam" whatever the case. Noot has no such place and drops out,
  // while the customer with the empty name is listed although its place does not match.
  EXPECT_EQ(namen(), QStringList({"", "Aap"}));
  Dm().KlantenFilterGebruikerVeld = "Plaats; DROP TABLE Klanten";
  Dm().KlantenFilterToepassen();
  EXPECT_EQ(namen(), QStringList({""})) << "a name that is no column matches nothing";
  Dm().KlantenFilterType = kftCriteria;
  *Dm().KlantenFilter = QStringList{QString::number(a)};
  Dm().KlantenFilterToepassen();
  // With a list of numbers the empty customer gets no exception: only the listed number is left.
  EXPECT_EQ(namen(), QStringList({"Aap"}));
  Dm().KlantenZoekFilterUitschakelen();
  EXPECT_FALSE(klanten.Filtered());
  // Aap, Noot and the empty customer are all still there, so the odd column name above had no
  // effect on the table.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Klanten"), 3);
}

TEST_P(DataModKlanten, TheAddressesFollowTheCustomerFiftyMillisecondsAfterTheLastMove) {
  const int a = Klant("Aap");
  const int b = Klant("Bes");
  Db().Execute(
      "INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Plaats) VALUES ('K', ?, 'F', 1, "
      "'Assen'), ('K', ?, 'F', 1, 'Breda')",
      {a, b});
  TMBTable& klanten = *Dm().Klanten_Table;
  // The refresh makes the table read its rows again, so the two moves below begin from a known
  // state.
  klanten.Refresh();
  ASSERT_TRUE(klanten.Locate("Nummer", {a}));
  // Three times the delay leaves room for a slow machine; a wait close to fifty milliseconds would
  // fail now and then.
  Wacht(150);
  EXPECT_EQ(Dm().Adressen_Table->FieldByName("Plaats").AsString(), "Assen");
  ASSERT_TRUE(klanten.Locate("Nummer", {b}));
  EXPECT_TRUE(Dm().Klanten_Timer->isActive()) << "a record move restarts the timer";
  // The detail table must still show the earlier customer here. Following at once would run a
  // query for every row passed while scrolling.
  EXPECT_EQ(Dm().Adressen_Table->FieldByName("Plaats").AsString(), "Assen") << "not yet";
  Wacht(150);
  EXPECT_EQ(Dm().Adressen_Table->FieldByName("Plaats").AsString(), "Breda");
  // Once the timer has run, the remembered number is that of the customer whose addresses are now
  // shown.
  EXPECT_EQ(Dm().NummerVorigeKlantenRecord, b);
}

TEST_P(DataModKlanten, TheSalesPeriodAndFindingAHandling) {
  // A stored month outside 1 to 12 counts as unset: two months back.
  ProgramRegistry().WriteInteger("Main", "SalesFilterMonth", 13);
  // Month and year must come from the same shifted date: from 15 January 2027 two months back is
  // November 2026, so the year changes along with the month.
  const QDate standaard = QDate::currentDate().addMonths(-2);
  EXPECT_EQ(Dm().VerkoophandelingZoekFilterGezetteMaand(), standaard.month());
  EXPECT_EQ(Dm().VerkoophandelingZoekFilterGezetteJaar(), standaard.year());

  const int a = Klant("Aap");
  const int b = Klant("Bes");
  // Handling 11 is old and has a full integrator name and id, 12 is recent and has neither, and 13
  // belongs to the other customer and has a name without an id. The searches below depend on these
  // differences.
  Db().Execute(
      "INSERT INTO Verkoophandelingen (Nummer, Klantnr, Datum, integrator_name, integrator_id) VALUES "
      "(11, ?, '2019-05-01', 'bol', '123'), (12, ?, ?, '', ''), (13, ?, ?, 'bol', '')",
      {a, a, QDate::currentDate(), b, QDate::currentDate()});
  TMBTable& v = *Dm().Verkoophandelingen_Table;
  ASSERT_TRUE(Dm().Klant_Vinden(a));
  Dm().VerkoophandelingZoekFilter(v, QDate::currentDate().month(), QDate::currentDate().year(), true);
  EXPECT_FALSE(v.OnFilterRecord) << "the period is a condition";
  EXPECT_FALSE(v.Locate("Nummer", {11})) << "older than the period";
  EXPECT_TRUE(v.Locate("Nummer", {12}));
  // Finding the old one widens the period to everything.
  EXPECT_TRUE(Dm().Verkoophandeling_Vinden(11, true));
  // The wider period is also written to the registry as the year 2000, so it outlasts this one
  // search.
  EXPECT_EQ(ProgramRegistry().ReadInteger("Main", "SalesFilterYear", -1), 2000);
  // A handling of another customer switches the customer.
  EXPECT_TRUE(Dm().Verkoophandeling_Vinden(13, false));
  EXPECT_EQ(Dm().Klanten_Table->FieldByName("Nummer").AsInteger(), b);

  // The text is a name and an id with a bar between them. With the last argument false the result
  // is found in the NG table, and the main table is left out of these checks.
  EXPECT_TRUE(Dm().Verkoophandelingen_ZoekenOp(vztIntegratorID, "bol|123", false, false));
  EXPECT_EQ(Dm().VerkoophandelingenNG_Table->FieldByName("Nummer").AsInteger(), 11);
  EXPECT_TRUE(Dm().Verkoophandelingen_ZoekenOp(vztIntegratorID, "bol", false, false));
  // Handlings 11 and 13 both carry the name "bol". Without a bar the id counts as empty and must
  // be empty in the row too, so 11 is not a match.
  EXPECT_EQ(Dm().VerkoophandelingenNG_Table->FieldByName("Nummer").AsInteger(), 13) << "a name with an empty id";
  // The quote and dashes are part of the id being searched for, and no row has that id, so the
  // answer is a plain miss.
  EXPECT_FALSE(Dm().Verkoophandelingen_ZoekenOp(vztIntegratorID, "bol|999'; --", true, false));
  EXPECT_FALSE(scope->Sounds().isEmpty()) << "a miss sounds the warning";
  // With the last argument true the main table moves to the handling as well, although customer b
  // was current and 11 belongs to a.
  EXPECT_TRUE(Dm().Verkoophandelingen_ZoekenOp(vztIntegratorID, "bol|123", false, true));
  EXPECT_EQ(v.FieldByName("Nummer").AsInteger(), 11);
  EXPECT_TRUE(Dm().Verkoophandelingen_BezorgvormVastgelegd()) << "no delivery method: fixed";

  Dm().Verkoophandelingen_Paymentstatus_FullyPayed();
  // The method only fills the fields of the current handling, so a caller that forgets to post
  // loses the payment status.
  ASSERT_EQ(v.State(), dsEdit) << "left for the caller to post";
  EXPECT_EQ(v.FieldByName("paymentstatuscode").AsInteger(), PaymentStatusCodes[2]);
  EXPECT_TRUE(v.FieldByName("paymentstatusprocessed").AsBoolean());
  v.Post();

  // Moving to its own customer changes nothing; to another moves its lines.
  Db().Execute("INSERT INTO Verkoop (Verkoophandelingnr, Klantnr) VALUES (11, ?)", {a});
  Dm().VerkoophandelingOverzettenNaarAndereKlant(a, a, 11, 0);
  EXPECT_EQ(Waarde("SELECT Klantnr FROM Verkoophandelingen WHERE Nummer = 11"), a);
  // The first number is the new customer and the second the present one. Both tables must end up
  // on the moved handling and its new owner.
  Dm().VerkoophandelingOverzettenNaarAndereKlant(b, a, 11, 2);
  EXPECT_EQ(Waarde("SELECT Klantnr FROM Verkoophandelingen WHERE Nummer = 11"), b);
  EXPECT_EQ(Waarde("SELECT Klantnr FROM Verkoop WHERE Verkoophandelingnr = 11"), b);
  EXPECT_EQ(Dm().Klanten_Table->FieldByName("Nummer").AsInteger(), b);
  EXPECT_EQ(v.FieldByName("Nummer").AsInteger(), 11);
}

TEST_P(DataModKlanten, AQuotationBecomesAnOrderOnlyWithItsStock) {
  const int a = Klant("Aap");
  Db().Execute("INSERT INTO Verkoophandelingen (Nummer, Klantnr, Datum, Type) VALUES (21, ?, ?, 'OFFERTE')",
               {a, QDate::currentDate()});
  // The line asks for three of article 1, which does not exist yet, so the first conversion cannot
  // depend on its stock.
  Db().Execute("INSERT INTO Verkoop (Verkoophandelingnr, Klantnr, Artikelnr, Aantal) VALUES (21, ?, 1, 3)", {a});
  ASSERT_TRUE(Dm().Verkoophandeling_Vinden(a, 21));
  // Quotation to expired: no stock, the type changes.
  Dm().Verkoophandelingen_OfferteOmzettenNaarBestelling(2, 0);
  EXPECT_EQ(Tekst("SELECT Type FROM Verkoophandelingen WHERE Nummer = 21"), "VERVALLEN");
  // To an order the lines' stock changes with the type.
  Db().Execute("INSERT INTO Artikels (Nummer, Omschrijving, Voorraad) VALUES (1, 'Bol', 10)");
  Dm().Verkoophandelingen_OfferteOmzettenNaarBestelling(1, 2);
  EXPECT_EQ(Tekst("SELECT Type FROM Verkoophandelingen WHERE Nummer = 21"), "BESTELLING");
  // The three pieces on the line are planned to go out. Comvoorraad ends at -3 and not at 7
  // because the article was inserted with only Voorraad filled: the change is applied as a
  // difference and not worked out again from the 10 in stock.
  EXPECT_EQ(Waarde("SELECT GeplandUitgaand FROM Artikels WHERE Nummer = 1"), 3);
  EXPECT_EQ(Waarde("SELECT Comvoorraad FROM Artikels WHERE Nummer = 1"), -3);
}

TEST_P(DataModKlanten, PurchaseLinesRegisterReceiptsAndKeepTheirHandlingsTotals) {
  Db().Execute("INSERT INTO Leveranciers (Nummer, Bedrijfsnaam) VALUES (4, 'Groothandel')");
  Db().Execute("INSERT INTO Inkoophandelingen (Nummer, Leveranciersnr, Type, Inkoopcode) VALUES (31, 4, 'OFFERTE', 7)");
  // Ten at 2.5 and two at 1 make 27, the total expected further on. It counts what was purchased,
  // so receiving five of the ten does not lower it.
  Db().Execute(
      "INSERT INTO Inkoop (Nummer, Inkoophandelingnr, Artikelnr, AantalIngekocht, Inkoopprijsperstuk, "
      "Inkoopregelcode) VALUES (41, 31, 1, 10, 2.5, 3), (42, 31, 2, 2, 1, 4)");
  Dm().Leveranciers_Table->Refresh();
  ASSERT_TRUE(Dm().Inkoophandelingen_Vinden(4, 31));
  SetPurchase_DisableAutoChangeStock(false);
  Dm().Inkoop_LeveringRegistreren(31, 41, 5, lrtBestelling, 0);
  EXPECT_EQ(Waarde("SELECT AantalGeleverd FROM Inkoop WHERE Nummer = 41"), 5);
  EXPECT_EQ(Waarde("SELECT AantalOntvangen FROM Inkoop WHERE Nummer = 41"), 5) << "the setting is off";
  // The batch code joins the handling's Inkoopcode 7 and the line's Inkoopregelcode 3, so both
  // rows need their codes before a delivery is registered.
  EXPECT_EQ(Tekst("SELECT Partijcode FROM Inkoop WHERE Nummer = 41"), "7-3");
  EXPECT_EQ(Waarde("SELECT Totaalbedrag FROM Inkoophandelingen WHERE Nummer = 31"), 27) << "a quotation's total";
  EXPECT_FALSE(Db().Execute("SELECT Besteld FROM Inkoophandelingen WHERE Nummer = 31").Scalar().ToBool());
  Dm().Inkoop_CorrectieRegistreren(31, 41, 3);
  // The same correction runs twice on purpose: adding to the five delivered would give 11,
  // replacing them gives 3 both times.
  Dm().Inkoop_CorrectieRegistreren(31, 41, 3);
  EXPECT_EQ(Waarde("SELECT AantalGeleverd FROM Inkoop WHERE Nummer = 41"), 3) << "a replacement, not an addition";

  // An order's line change goes to the stock with its post.
  Db().Execute("INSERT INTO Artikels (Nummer, Omschrijving, Voorraad) VALUES (2, 'Pot', 0)");
  Db().Execute("UPDATE Inkoophandelingen SET Type = 'BESTELLING' WHERE Nummer = 31");
  // The type was changed by SQL, so the handling is read again; otherwise the table would still
  // hold a quotation.
  Dm().Inkoophandelingen_Table->Refresh();
  ASSERT_TRUE(Dm().Inkoophandelingen_Vinden(4, 31));
  Dm().Inkoop_LeveringRegistreren(31, 42, 2, lrtLevering, 0);
  EXPECT_EQ(Waarde("SELECT AantalOntvangen FROM Inkoop WHERE Nummer = 42"), 2);
  // The article started at 0, so the stock of 2 comes entirely from the line's delivery.
  EXPECT_EQ(Waarde("SELECT Voorraad FROM Artikels WHERE Nummer = 2"), 2);
  Dm().Inkoop_CorrectieRegistreren(31, 42, 2);
  EXPECT_EQ(Waarde("SELECT AantalGeleverd FROM Inkoop WHERE Nummer = 42"), 2) << "no stock in a correction";
}

TEST_P(DataModKlanten, ASalesLineTakesItsArticlesSellingData) {
  Db().Execute(
      "INSERT INTO Artikels (Nummer, Omschrijving, Prijs, LevendDoodOfBijzMat, Locatie) VALUES (101, 'Plant', "
      "10, 'Levend', 'A1'), (102, 'Pot', 4, 'X', ''), (103, 'Aarde', 2, 'Dood', '')");
  Db().Execute("UPDATE Artikels SET GeenKorting = TRUE WHERE Nummer = 103");
  // Only article 101 has a row for price type 5; the other articles have to fall back on their own
  // price.
  Db().Execute("INSERT INTO Artikelprijzen (ArtikelNummer, PrijssoortNummer, Prijs) VALUES (101, 5, 8)");
  Db().Execute("INSERT INTO Kortingsvormen (Naam, HoogteLevendMat, HoogteDoodMat) VALUES ('Vast', 10, 20)");
  Db().Execute("INSERT INTO Ecotaxes (Nummer, Naam) VALUES (1, 'Heffing')");
  Db().Execute("INSERT INTO ArtEcotaxes (Artnummer, Ecotaxesnummer, Heffing) VALUES (102, 1, 0.5)");
  const int k = Klant("Kweker");
  ASSERT_TRUE(Dm().Klant_Vinden(k));
  struct rGeval {
    int artikel, prijssoort;
    QString vorm;
    double prijs, korting;
  };
  const rGeval gevallen[] = {
      {101, 0, "", 10, 0},         // no price type: its own price
      {101, 5, "Vast", 8, 10},     // the price type's price, the "Levend" discount
      {102, 5, "Vast", 4.5, 0},    // no row of the price type; the charge added; an unknown category
      {103, 0, "Vast", 2, 0},      // no discount for this article
      {101, 0, "Onbekend", 10, 0}  // a scheme that does not exist
  };
  TMBTable& klanten = *Dm().Klanten_Table;
  for (const rGeval& g : gevallen) {
    // The selling data call gets no customer, it works from the current one, so price type and
    // scheme are posted there first. For 101 with type 5 and "Vast" that gives price 8 and the 10
    // percent for living material; for 102 it gives 4 plus the charge of 0.5.
    klanten.Edit();
    klanten.FieldByName("Prijssoort").SetAsInteger(g.prijssoort);
    klanten.FieldByName("Kortingsvorm").SetAsString(g.vorm);
    klanten.Post();
    const auto d = Dm().VerkoopgegevensGeselecteerdArtikel(g.artikel, true, true, true);
    EXPECT_DOUBLE_EQ(d.prijs.ToDouble(), g.prijs) << g.artikel;
    EXPECT_DOUBLE_EQ(d.kortingspercentage, g.korting) << g.artikel;
  }
  const auto pot = Dm().VerkoopgegevensGeselecteerdArtikel(102, false, false, true);
  // The text holds the charge's name and its amount with a decimal comma, closed by a carriage
  // return. Whoever shows or splits it must expect that last character.
  EXPECT_EQ(pot.extraheffingenTeksten, "Heffing (0,50)\r");
  EXPECT_EQ(Dm().VerkoopgegevensGeselecteerdArtikel(101, false, false, false).locatie, "A1");
  // An article that does not exist gives empty data rather than an exception, so callers have to
  // check for it themselves.
  EXPECT_EQ(Dm().VerkoopgegevensGeselecteerdArtikel(99, true, true, true).omschrijving, "");

  // A line's quantity: the amount rounded to four decimals.
  Db().Execute("INSERT INTO Verkoophandelingen (Nummer, Klantnr, Datum) VALUES (61, ?, ?)", {k, QDate::currentDate()});
  Db().Execute(
      "INSERT INTO Verkoop (Verkoophandelingnr, Klantnr, Artikelnr, Aantal, Bedrag, VerleendeKorting) "
      "VALUES (61, ?, 1, 1, 0.3333, 0)",
      {k});
  ASSERT_TRUE(Dm().Verkoophandeling_Vinden(k, 61));
  TMBTable& regel = *Dm().Verkoop_Table;
  ASSERT_FALSE(regel.IsEmpty());
  // The first number is the present quantity and the second the new one. Zero is accepted only
  // when the last argument is true, as in the final call of this test.
  Dm().Verkoop_AantalVeranderen(1, 0, false, false);
  EXPECT_EQ(regel.FieldByName("Aantal").AsFloat(), 1) << "0 is refused";
  // The third argument being true carries the new quantity over to AantalGeleverd too.
  Dm().Verkoop_AantalVeranderen(1, 3, true, false);
  EXPECT_EQ(regel.FieldByName("Bedrag").AsCurrency(), Currency::FromRaw(10000))
      << "three at 0.3333: 0.9999, stored to the cent";
  EXPECT_EQ(regel.FieldByName("AantalGeleverd").AsFloat(), 3);
  // Raw values count ten-thousandths, so 20000 is a price of 2.00 each; three pieces make 6.00,
  // which is raw 60000. The line is then marked as priced by hand.
  Dm().Verkoop_PrijsHandmatigVeranderen(Currency::FromRaw(20000));
  EXPECT_EQ(regel.FieldByName("Bedrag").AsCurrency(), Currency::FromRaw(60000));
  EXPECT_TRUE(regel.FieldByName("bedraghandmatiggewijzigd").AsBoolean());
  Dm().Verkoop_AantalVeranderen(3, 0, false, true);
  EXPECT_EQ(regel.FieldByName("Bedrag").AsCurrency(), Currency());
}

TEST_P(DataModKlanten, ARecordMovesUpOrDownInItsOwnList) {
  // Two lists (article 1 and 2) of option lines; list 1: A 10, B 20, C 30, N -1.
  Db().Execute(
      "INSERT INTO Artikeloptieregels1 (Artikelnr, Volgorde, Optie) VALUES (1, 10, 'A'), (1, 20, 'B'), "
      "(1, 30, 'C'), (1, -1, 'N'), (2, 7, 'X'), (2, 9, 'Y')");
  TMBTable t;
  t.SetTableName("Artikeloptieregels1");
  // The list is sorted by article first and order second, so the neighbours of a record belong to
  // the same list.
  t.SetIndexFieldNames("Artikelnr;Volgorde");
  t.Open();
  // Reads the stored value by query, because looking it up in t would move the cursor that the
  // moves depend on and that is checked afterwards.
  const auto volgorde = [&](const char* optie) {
    return Waarde("SELECT Volgorde FROM Artikeloptieregels1 WHERE Optie = ?", {QString::fromLatin1(optie)});
  };
  ASSERT_TRUE(t.Locate("Optie", {QStringLiteral("C")}));
  Dm().RecordVolgorde_Omhoog(t, "Nummer", "Artikelnr", "", false, "Volgorde", "");
  EXPECT_EQ(volgorde("N"), -1) << "a negative order stays";
  // The old 10, 20 and 30 are replaced, not swapped: 2, 3 and 4 now sort as A, C, B, so C has
  // passed B. Only the relative order of the values matters.
  EXPECT_EQ(volgorde("A"), 2);
  EXPECT_EQ(volgorde("B"), 4);
  EXPECT_EQ(volgorde("C"), 3);
  EXPECT_EQ(volgorde("X"), 7) << "another list keeps its values";
  EXPECT_EQ(t.FieldByName("Optie").AsString(), "C");
  ASSERT_TRUE(t.Locate("Optie", {QStringLiteral("A")}));
  Dm().RecordVolgorde_Omlaag(t, "Nummer", "Artikelnr", "", false, "Volgorde", "");
  // A went from 2 to 3 and C from 3 to 2, so the two changed places.
  EXPECT_EQ(volgorde("A"), 3);
  EXPECT_EQ(volgorde("C"), 2);
  ASSERT_TRUE(t.Locate("Optie", {QStringLiteral("Y")}));
  Dm().RecordVolgorde_Omlaag(t, "Nummer", "Artikelnr", "", false, "Volgorde", "");
  // Y was already last and stays after X. The gap between 1 and 3 does no harm, as the values only
  // serve for sorting.
  EXPECT_EQ(volgorde("X"), 1);
  EXPECT_EQ(volgorde("Y"), 3) << "the last of a shorter list only goes up by one";
}

TEST_P(DataModKlanten, ContactMomentsContractsAndFittedTexts) {
  QTemporaryDir dir;
  const QString doc = dir.filePath("offerte.pdf");
  QFile f(doc);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("%PDF");
  // Closing writes the bytes to disk, so the document is complete before it is copied into the
  // archive.
  f.close();
  EXPECT_EQ(Dm().VolgendContactmomentNummer(), 2) << "an empty table starts at 2";
  const QDateTime datum(QDate(2024, 3, 1), QTime(9, 0));
  ASSERT_TRUE(Dm().ContactMomentToevoegen(dsKlanten, 7, "Gebeld", "Jan", doc, true, datum));
  EXPECT_EQ(Tekst("SELECT FileName FROM Bestanden WHERE Nummer = 2"), doc) << "a linked document keeps its path";
  // With the flag false the document is copied into the archive under its contact number, and the
  // row keeps only the bare file name. The path is then worked out from relation, number and name.
  ASSERT_TRUE(Dm().ContactMomentToevoegen(dsKlanten, 7, "Offerte", "Jan", doc, false, QDateTime()));
  EXPECT_EQ(Tekst("SELECT FileName FROM Bestanden WHERE Nummer = 3"), "offerte.pdf");
  EXPECT_TRUE(QFile::exists(GeefArchiefBestandsnaamContact(dsKlanten, 7, 3, "offerte.pdf")));
  EXPECT_FALSE(Dm().ContactMomentToevoegen(dsKlanten, 7, "Kwijt", "Jan", dir.filePath("weg.pdf"), false, QDateTime()))
      << "a missing file: false";
  // The failed call must not leave a row behind that points to a document which was never stored.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Bestanden"), 2) << "stored with its copy or not at all";

  TMBTable& k = *Dm().Klanten_Table;
  // The new row exists only to give the field an edit state and is cancelled afterwards, so no
  // customer is stored.
  k.Append();
  TDataMod_Ord::SetStringFieldValue(k, "Trefwoord", "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(k.FieldByName("Trefwoord").AsString(), "ABCDEFGHIJ") << "cut to the field's size";
  k.Cancel();
  EXPECT_TRUE(TDataMod_Ord::HerinneringTonen({3, 5}, 5));
  EXPECT_FALSE(TDataMod_Ord::HerinneringTonen({3}, 5));
}

TEST_P(DataModKlanten, OptionVariantsAreGeneratedOnceAfterAnAnswer) {
  Db().Execute("INSERT INTO Artikels (Nummer, Omschrijving, Prijs, BTWTarief) VALUES (101, 'Shirt', 20, 'Hoog')");
  // Two colours and three sizes make six combinations, the number expected after the first
  // generation.
  Db().Execute(
      "INSERT INTO Artikeloptieregels1 (Artikelnr, Volgorde, Optie) VALUES (101, 1, 'Rood'), (101, 2, "
      "'Blauw')");
  Db().Execute(
      "INSERT INTO Artikeloptieregels2 (Artikelnr, Volgorde, Optie) VALUES (101, 1, 'S'), (101, 2, 'M'), "
      "(101, 3, 'L')");
  TMBTable& art = *Dm().Artikels_Table;
  art.Refresh();
  ASSERT_TRUE(Dm().SelecteerArtikel(101));
  // An empty answer stands for closing the question without a choice, and then nothing may be
  // generated.
  scope->Answer(rMessageDialogAnswer{});  // Esc
  Dm().GenereerArtikelOptieVarianten();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artikeloptievarianten2"), 0);
  const rMessageDialogRequest& vraag = scope->Dialogs().last();
  for (const rDialogButton& b : vraag.buttons)
    if (b.id == 101 || b.id == 102) {
      EXPECT_NE(vraag.defaultButton, b.id) << "neither choice is a default";
    }

  scope->AnswerButton(101);
  Dm().GenereerArtikelOptieVarianten();
  // The article uses two of the four option levels; -1 marks a level without an option.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artikeloptievarianten2 WHERE optie3 = -1 AND optie4 = -1"), 6);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikels WHERE Artikelgroep = -4"), 6);
  // The variant's description is the article's own followed by its options in level order, joined
  // by " - ".
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikels WHERE Omschrijving = 'Shirt - Blauw - M'"), 1);
  scope->AnswerButton(102);
  Db().Execute("INSERT INTO Artikeloptieregels2 (Artikelnr, Volgorde, Optie) VALUES (101, 4, 'XL')");
  // Two colours with four sizes make eight, and six exist already, so only the two XL combinations
  // are new. Answer 102 adds them without an article, which leaves variantartikelnr empty and the
  // number of variant articles at six.
  Dm().GenereerArtikelOptieVarianten();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artikeloptievarianten2"), 8) << "only the new combinations";
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artikeloptievarianten2 WHERE variantartikelnr IS NULL"), 2);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikels WHERE Artikelgroep = -4"), 6);
}

TEST_P(DataModKlanten, APictureIsCopiedUnderItsWebName) {
  QTemporaryDir dir;
  const QString bron = dir.filePath("bron");
  const QString doel = dir.filePath("doel");
  QDir().mkpath(bron);
  QDir().mkpath(doel);
  // A failed ASSERT in a lambda returns from the lambda only, not from the test, so a file that
  // could not be made shows up again in the checks below. The file is closed when f goes out of
  // scope.
  const auto maak = [](const QString& pad, const QByteArray& inhoud) {
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhoud);
  };
  // Number 12 exists as gif and as jpg, so the copy has to choose between them.
  maak(bron + "/12.gif", "gif");
  maak(bron + "/12.jpg", "jpg");
  maak(bron + "/13.jpg", "jpg");
  maak(doel + "/rode-jas.png", "oud");
  QString naam;
  EXPECT_TRUE(GeefAfbeelding(bron, doel, "12", naam, false, false, true, "", "Rode Jas"));
  EXPECT_EQ(naam, "rode-jas.gif") << "the earlier kind wins; lower case, safe";
  EXPECT_TRUE(GeefAfbeelding(bron, doel, "13", naam, false, true, true, "img/groot", "Rode Jas"));
  // The given folder is put in front of the returned name with a slash, so the result serves as a
  // relative path.
  EXPECT_EQ(naam, "img/groot/rode-jas.jpg");
  EXPECT_FALSE(QFile::exists(doel + "/rode-jas.png")) << "the stale copies went first";
  EXPECT_FALSE(GeefAfbeelding(bron, doel, "14", naam, false, false, true, "", "x"));
  // On a miss the name is emptied, so a caller cannot go on with the name of the previous picture.
  EXPECT_EQ(naam, "");
  // This path leads back to the existing picture 12, and is refused all the same because it leaves
  // the source folder on the way.
  EXPECT_FALSE(GeefAfbeelding(bron, doel, "../bron/12", naam, false, false, true, "", "x")) << "out of its folder";
  EXPECT_TRUE(GeefAfbeelding(bron, dir.filePath("bestaat-niet"), "12", naam, false, false, false, "", "Alleen Naam"));
  EXPECT_EQ(naam, "alleen-naam.gif") << "without copying it only names the file";
  // The same missing target that did not matter a line earlier counts as soon as a copy is asked
  // for.
  EXPECT_FALSE(GeefAfbeelding(bron, dir.filePath("bestaat-niet"), "12", naam, false, false, true, "", "x"));
  // On the pool: the name at once, the failures named by the wait.
  EXPECT_TRUE(GeefAfbeelding(bron, dir.filePath("bestaat-niet"), "12", naam, true, false, true, "", "Pool"));
  // On the pool the call answers true before the copy has run, so this result says nothing about
  // the copy, which will fail here.
  EXPECT_EQ(naam, "pool.gif");
  EXPECT_TRUE(GeefAfbeelding(bron, doel, "13", naam, true, false, true, "", "Pool"));
  // The wait has to come before the files are checked, and before the temporary folder disappears
  // with its copies still running. It names the one target that failed; the copy into the existing
  // folder succeeded.
  const QStringList fouten = AfbeeldingKopieenAfwachten();
  EXPECT_EQ(fouten, QStringList({QDir(dir.filePath("bestaat-niet")).filePath("pool.gif")}));
  EXPECT_TRUE(QFile::exists(doel + "/pool.jpg"));
}

TEST_P(DataModKlanten, RelationTextsAndTheAddressesOfASale) {
  struct rNaam {
    QString voorletters, voornaam, tussen, achter, achtervoegsel, wordt;
  };
  // Initials take the place of the first name, which is used only when they are empty. Empty parts
  // leave no double spaces.
  const rNaam namen[] = {{"J.", "Jan", "de", "Vries", "jr.", "J. de Vries jr."},
                         {"", "Jan", "de", "Vries", "jr.", "Jan de Vries jr."},
                         {"", "", "", "Vries", "", "Vries"}};
  for (const rNaam& n : namen)
    EXPECT_EQ(RegelsSamenvoegen(n.voorletters, n.voornaam, n.tussen, n.achter, n.achtervoegsel), n.wordt);
  // Without a number the addition follows the street after one space.
  EXPECT_EQ(AdresRegelSamenstellen("Laan", "", "b"), "Laan b");
  EXPECT_EQ(AdresRegelSamenstellen("Laan", "", ""), "Laan ");
  // An infix at the start of a name gets a capital, so "de" becomes "De".
  EXPECT_EQ(NaamSamenstellen("de", "Vries", ""), "De Vries");

  const int k = Klant("Bakker");
  Db().Execute(
      "INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Omschrijving, Straat, "
      "Huisnummer, Postcode, Plaats, Land) VALUES ('K', ?, 'F', 1, 'Winkel', 'Markt', '1', '1000 AA', "
      "'Gouda', 'Nederland'), ('K', ?, 'A', 2, 'Magazijn', 'Haven', '9', '2000 BB', 'Gent', 'Belgie')",
      {k, k});
  const int post = static_cast<int>(Waarde("SELECT Nummer FROM Adressen WHERE Omschrijving = 'Winkel'"));
  const int aflever = static_cast<int>(Waarde("SELECT Nummer FROM Adressen WHERE Omschrijving = 'Magazijn'"));
  Db().Execute(
      "INSERT INTO Valuta (Land, Valuta, ISOLandcode, Basisvaluta, EUland) VALUES ('Nederland', 'EUR', 'NL', "
      "TRUE, TRUE), ('Belgie', 'EUR', 'BE', FALSE, TRUE)");
  // The base country comes from the currency rows, so this has to run after they are inserted. The
  // Netherlands is the base here, which is why a delivery there later gives an empty country.
  Dm().BasisISOBepalen();
  // Handling 71 is delivered to Gent and invoiced to Gouda, while 72 uses the Gouda address for
  // both.
  Db().Execute(
      "INSERT INTO Verkoophandelingen (Nummer, Klantnr, Postadresnr, Afleveradresnr) "
      "VALUES (71, ?, ?, ?), (72, ?, ?, ?)",
      {k, post, aflever, k, post, post});
  TMBTable v;
  v.SetTableName("Verkoophandelingen");
  v.Open();
  rAdresTekst adres;
  ASSERT_TRUE(v.Locate("Nummer", {72}));
  ASSERT_TRUE(GeefAfleveradres(v, true, false, adres));
  EXPECT_EQ(adres.omschrijving, "Winkel") << "the post address serves; without a company name its own description";
  EXPECT_EQ(adres.plaats, "Gouda");
  ASSERT_TRUE(v.Locate("Nummer", {71}));
  ASSERT_TRUE(GeefAfleveradres(v, false, false, adres));
  EXPECT_EQ(adres.omschrijving, "Magazijn");
  // The address stores only the country's name; the code is found through the currency row with
  // that name.
  EXPECT_EQ(adres.iso, "BE");
  // The invoice address of 71 stays in Gouda although its goods go to Gent.
  ASSERT_TRUE(GeefFactuuradres(v, adres));
  EXPECT_EQ(adres.plaats, "Gouda");

  EXPECT_EQ(GeefLandVanKlant(71), "") << "the EU VAT countries setting is off";
  InstellingNrOpslaanBool(tInstellingNr::AlgAdmin_VATCountriesEU, QString(), true);
  // With the setting on, the country follows the delivery address: Gent gives BE, as an EU country
  // other than the base.
  EXPECT_EQ(GeefLandVanKlant(71), "BE");
  EXPECT_EQ(GeefLandVanKlant(72), "") << "the base country";

  // A customer without contacts but with a free-text one gets it as a contact.
  Db().Execute("UPDATE Klanten SET Contactpersoon = 'Piet' WHERE Nummer = ?", {k});
  Dm().Klanten_Table->Refresh();
  rContactTekst contact;
  ASSERT_TRUE(GeefContactpersoonVoorVerkoop(v, contact));
  // The free text is not split into names: all of it goes into the surname.
  EXPECT_EQ(contact.achternaam, "Piet");
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Contactpersonen WHERE Relatienummer = ?", {k}), 1);
  // The contact made by the previous call is now found as an ordinary one, so asking again must
  // not add a second.
  ASSERT_TRUE(GeefContactpersonenVanKlant(v, contact));
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Contactpersonen WHERE Relatienummer = ?", {k}), 1) << "added once";
}

// A purchase price shows only to an employee with the right to see it, in a
// grid and in an export alike.
TEST_P(DataModKlanten, PurchasePricesShowOnlyWithTheRight) {
  Db().Execute("INSERT INTO Artikels (Nummer, Omschrijving, Inkoopprijs) VALUES (201, 'Duur', 12.5)");
  TMBTable& art = *Dm().Artikels_Table;
  // The filter leaves one article, so row 0 of the model is certain to be the priced one.
  Dm().ArtikelsFilterZetten("Nummer = 201");
  art.SetFiltered(true);
  TDataSetModel model(&art);
  ASSERT_EQ(model.rowCount(), 1);
  // The column is found by its heading, whatever the case, so the test does not depend on the
  // order of the fields. The -1 stays if there is none.
  int kolom = -1;
  for (int c = 0; c < model.columnCount(); ++c)
    if (model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().compare("Inkoopprijs", Qt::CaseInsensitive) ==
        0)
      kolom = c;
  ASSERT_NE(kolom, -1);
  TField& prijs = art.FieldByName("Inkoopprijs");
  // The grid's exports write what the grid shows.
  QTemporaryDir uit;
  TbrcxGrid grid("Grid_Artikels", nullptr);
  TcxGridDBTableView* view = grid.AddView("View_Artikels", &art);
  // Exports the same view to both formats and returns the sheet's XML and the HTML. An xlsx file
  // is a zip archive, so the sheet has to be taken out before it can be searched. The name keeps
  // the two runs from overwriting each other.
  const auto exporten = [&](const QString& naam) {
    QString fout;
    EXPECT_TRUE(GridViewNaarXlsx(*view, uit.filePath(naam + ".xlsx"), &fout)) << fout.toStdString();
    EXPECT_TRUE(GridViewNaarHtml(*view, uit.filePath(naam + ".html"), &fout)) << fout.toStdString();
    QFile html(uit.filePath(naam + ".html"));
    EXPECT_TRUE(html.open(QIODevice::ReadOnly));
    return std::make_pair(ZipEntryLezen(uit.filePath(naam + ".xlsx"), "xl/worksheets/sheet1.xml"), html.readAll());
  };
  // With the rights cleared no employee has any, and then the price must be hidden and the field
  // closed to changes.
  brModulesEnRechten().Clear();
  EXPECT_EQ(model.data(model.index(0, kolom), Qt::DisplayRole).toString(), "******");
  EXPECT_EQ(prijs.DisplayText(), "******");
  EXPECT_TRUE(prijs.ReadOnly());
  {
    const auto [xlsx, html] = exporten("zonder");
    EXPECT_TRUE(xlsx.contains("<t>******</t>")) << xlsx.toStdString();
    EXPECT_FALSE(xlsx.contains("<v>12.5</v>"));
    EXPECT_TRUE(html.contains("<td>******</td>"));
    // Checks both the plain number and the form of the current locale, such as 12,50, as either
    // one would give the price away.
    EXPECT_FALSE(html.contains("12.5") || html.contains(QLocale().toString(12.5, 'f', 2).toUtf8()));
  }
  // A column name cannot be a bound parameter, so it is put into the text, taken from the same
  // right that is tested below.
  Db().Execute(QStringLiteral("INSERT INTO Werknemers (Nummer, Inloggen, %1) VALUES (5, TRUE, TRUE)")
                   .arg(UserRightColumn(urtPurchasesViewEditPrices)));
  brModulesEnRechten().GetUserrights(5);
  ASSERT_TRUE(brModulesEnRechten().ur_Purchases_ViewEditPrices());
  // Model, field and grid are the same objects as before and were not reopened, so the right is
  // looked up each time a value is shown.
  EXPECT_EQ(model.data(model.index(0, kolom), Qt::DisplayRole).toString(), QLocale().toString(12.5, 'f', 2));
  EXPECT_EQ(prijs.DisplayText(), QLocale().toString(12.5, 'f', 2));
  EXPECT_FALSE(prijs.ReadOnly());
  {
    const auto [xlsx, html] = exporten("met");
    EXPECT_TRUE(xlsx.contains("<v>12.5</v>")) << "a number cell again";
    EXPECT_FALSE(xlsx.contains("******"));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>%1</td>").arg(QLocale().toString(12.5, 'f', 2)).toUtf8()));
  }
}

// Every test above runs once on each engine, with GetParam telling which, so the SQL in them has
// to be valid for both.
INSTANTIATE_TEST_SUITE_P(Engines, DataModKlanten, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
