// The calculated fields of the data module's tables: declared as data, and
// filled by each table's calculation event as its rows are fetched, on both
// engines, through the components the map binds the events to (and through
// a grid over them on an administration of real size).
#include "catalogue/U_Prijs.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_DataMod_OrdMap.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_files.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/ui/U_GridTableView.h"
#include "schema/U_BaseSchema.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Amounts start from text so that a value such as 12.37, which a double cannot hold exactly,
// enters the comparison unaltered.
Currency Bedrag(const char* tekst) {
  return Currency::FromText(QString::fromLatin1(tekst));
}

// --- the declarations ----------------------------------------------------------------------------

const TDbTableDef* SchemaTabel(const QString& naam) {
  return BaseSchema().Table(naam);
}

// Checks the link between declared fields and calculation events from both sides: the first loop
// starts from the fields and gathers their components in metVelden, the second starts from the CF
// events and looks for components missing there. Findings are collected in problemen, so one run
// reports them together.
TEST(BerekendeVelden, EveryCalculationEventHasFieldsOfItsOwn) {
  QSet<QString> metVelden;
  QStringList problemen;
  for (const rBerekendVeld& b : BerekendeVelden()) {
    metVelden << b.component;
    // A component is a table, a query or a list. TabelComponent gives null when the name is no
    // table, so the other two registers are searched before the component is called unknown.
    const rTabelComponent* c = TabelComponent(b.component);
    bool query = false;
    for (const rQueryComponent& q : QueryComponenten())
      query = query || q.naam == b.component;
    for (const rLijstComponent& l : LijstComponenten())
      query = query || l.naam == b.component;
    if (!c && !query) {
      problemen << b.component + ": no such component";
      continue;
    }
    // FieldByName goes by name, so a calculated field may not share a column's name. This is
    // checked for table components, which name their schema table.
    if (c && SchemaTabel(c->tabel)->Column(b.veld))
      problemen << b.component + "." + b.veld + ": a column of its table has that name";
    if (b.type == ftString && b.grootte <= 0)
      problemen << b.component + "." + b.veld + ": a text without a size";
  }
  for (const rTabelComponent& c : TabelComponenten())
    for (const rEventKoppeling& e : c.events)
      // The shops' documents borrow the automatic tasks' event for nothing;
      // the returns belong to the sales returns still to be built.
      if (e.afkorting == "CF" && !metVelden.contains(c.naam) && c.naam != "multishopdocs_Table" &&
          c.naam != "Verkoopretouren_Table")
        problemen << c.naam + ": a calculation event without fields";
  EXPECT_TRUE(problemen.isEmpty()) << problemen.join("\n").toStdString();
}

// A calculated copy declared shorter than its source column could not hold the longest value, so
// type and size are compared with the schema. component.veld names the copy, tabel.kolom the
// source; the two may be named differently, as with StatusOmschrijving and Status.Omschrijving.
TEST(BerekendeVelden, CopiesAreAsLongAsTheColumnTheyCopy) {
  struct rKopie {
    const char* component;
    const char* veld;
    const char* tabel;
    const char* kolom;
  };
  const rKopie kopieen[] = {
      {"Verkoophandelingen_Table", "Klantenbedrijfsnaam", "Klanten", "Bedrijfsnaam"},
      {"Verkoophandelingen_Table", "Plaats", "Klanten", "Plaats"},
      {"Query_Bestellingen", "Klantencontactpersoon", "Klanten", "Contactpersoon"},
      {"Verkoop_Table", "Omschrijving", "Artikels", "Omschrijving"},
      {"Verkoop_Table", "StdLocatie", "Artikels", "Locatie"},
      {"Verkoop_Table", "Leveranciersnaam", "Leveranciers", "Bedrijfsnaam"},
      {"Verkoop_Table", "BTWOmschrijving", "BTW", "Omschrijving"},
      {"Inkoop_Table", "Artikelcode2", "Artikels", "Artikelcode2"},
      {"Artikelvarianten_Table", "Optie7", "Artikels", "Optie7"},
      {"Artikelbetaalwuitsl_Table", "betaalwijzeomschrijving", "Betalingswijzen", "Omschrijving"},
      {"Bezorgvlandsel_Table", "Landomschrijving", "isolanden", "NaamEn"},
      {"Verzekerdeclaratie_Table", "StatusOmschrijving", "Status", "Omschrijving"},
  };
  for (const rKopie& k : kopieen) {
    const rBerekendVeld* veld = nullptr;
    for (const rBerekendVeld& b : BerekendeVelden())
      if (b.component == k.component && b.veld == k.veld)
        veld = &b;
    ASSERT_NE(veld, nullptr) << k.component << "." << k.veld;
    const TDbColumnDef* kolom = SchemaTabel(k.tabel)->Column(k.kolom);
    ASSERT_NE(kolom, nullptr) << k.tabel << "." << k.kolom;
    EXPECT_EQ(veld->type, kolom->type) << k.component << "." << k.veld;
    EXPECT_EQ(veld->grootte, kolom->size) << k.component << "." << k.veld;
  }
}

// Rounding goes to the nearest step, halves upwards: 12.37 / 0.05 = 247.4 becomes 247 steps,
// 12.35, and 12.37 / 0.10 = 123.7 becomes 124, 12.40. The halves are 17.375 / 0.05 = 347.5, giving
// 348 or 17.40, and -0.05 / 0.10 = -0.5, giving 0 and not -0.10.
TEST(KassaTotaalAfronden, RoundsToFiveOrTenCents) {
  EXPECT_EQ(AfrondenOpVijfCent(Bedrag("12.37")), Bedrag("12.35"));
  EXPECT_EQ(AfrondenOpTienCent(Bedrag("12.37")), Bedrag("12.40"));
  EXPECT_EQ(AfrondenOpVijfCent(Bedrag("17.38")), Bedrag("17.40"));
  EXPECT_EQ(AfrondenOpVijfCent(Bedrag("17.375")), Bedrag("17.40")) << "a half goes up";
  EXPECT_EQ(AfrondenOpTienCent(Bedrag("-0.05")), Bedrag("0")) << "a negative half goes up too";
}

// --- the events, on both engines --------------------------------------------------------------------

class Berekend : public test::TDataModTest {
 protected:
  // Builds one small shop around sale 71: customer 61, article 501, supplier 7, maker 3, group 11
  // and VAT at 21 %. Expected values in the tests below are worked out from these rows, so a
  // changed amount here changes them too.
  void SetUp() override {
    test::TDataModTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that method only, so the failure is asked for
    // before the database is used.
    if (HasFatalFailure())
      return;
    // Booleans are bound as parameters here, so the same text runs on SQLite and PostgreSQL.
    Sql("INSERT INTO BTW (Naam, Hoogte, Omschrijving, Basistarief) VALUES ('Hoog', 21, 'BTW hoog', ?)", {true});
    Sql("INSERT INTO BTW (Naam, Hoogte, Omschrijving, Basistarief) VALUES ('Laag', 9, 'BTW laag', ?)", {false});
    Sql("INSERT INTO Leveranciers (Nummer, Bedrijfsnaam, Trefwoord) VALUES (7, 'Groothandel Oost', 'OOST')");
    Sql("INSERT INTO Leveranciers (Nummer, Bedrijfsnaam, Trefwoord) VALUES (8, 'Groothandel West', 'WEST')");
    Sql("INSERT INTO fabrikanten (Nummer, Naam) VALUES (3, 'Fabriek Zuid')");
    Sql("INSERT INTO Artikelgroepen (Artikelgroepnr, Omschrijving, Volgorde) VALUES (11, 'Gereedschap', 1)");
    Sql("INSERT INTO Artikels (Nummer, Omschrijving, Maat, Artikelcode, Prijs, Inkoopprijs, BTWTarief, Leverancier, "
        "Fabrikant, Artikelgroep, Gewicht, Locatie, IsSnelkoppeling) "
        "VALUES (501, 'Hamer', 'XL', 'H-1', 10, 4, 'Hoog', 7, 3, 11, 0.5, 'Schap 3', ?)",
        {false});
    Sql("INSERT INTO Status (Nummer, Omschrijving) VALUES (4, 'Verzonden')");
    Sql("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Trefwoord, Contactpersoon, StraatNummer, Postcode, Plaats, Land) "
        "VALUES (61, 'Bouwbedrijf Jansen', 'JANSEN', 'Piet Jansen', 'Dijk 4', '1234 AB', 'Ede', 'Nederland')");
    Sql("INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Nummer, Straat, Huisnummer, Postcode, "
        "Plaats, Land) VALUES ('K', 61, 'P', 1, 901, 'Dijk', '4', '1234 AB', 'Ede', 'Nederland')");
    // The amount tells the two rounding settings apart: 17.37 / 0.05 = 347.4 goes down to 347
    // steps, 17.35, while 17.37 / 0.10 = 173.7 goes up to 174, 17.40.
    Sql("INSERT INTO Verkoophandelingen (Nummer, Klantnr, Type, Status, BedragIncBTW, Postadresnr, Afleveradresnr) "
        "VALUES (71, 61, 'Bestelling', 4, 17.37, 901, 901)");
    // Three hammers for 27 with 10 % discount; one for nothing (100 %); one
    // of an article that no longer exists.
    Sql("INSERT INTO Verkoop (Nummer, Verkoophandelingnr, Verkoopregelcode, Artikelnr, Aantal, Bedrag, "
        "Verleendekorting, btwnaam, btwhoogte) VALUES (81, 71, 1, 501, 3, 27, 10, 'Hoog', 21)");
    Sql("INSERT INTO Verkoop (Nummer, Verkoophandelingnr, Verkoopregelcode, Artikelnr, Aantal, Bedrag, "
        "Verleendekorting, btwnaam, btwhoogte) VALUES (82, 71, 2, 501, 1, 0, 100, 'Hoog', 21)");
    Sql("INSERT INTO Verkoop (Nummer, Verkoophandelingnr, Verkoopregelcode, Artikelnr, Aantal, Bedrag, "
        "Verleendekorting, btwnaam, btwhoogte) VALUES (83, 71, 3, 999, 2, 5, 0, 'Hoog', 21)");
    // The amounts above are thus read as without VAT, and the fields with VAT add 21 %.
    Dm().BedragenExBTW = true;
  }
  // The rounding setting is put back before the base TearDown runs. The check is there because a
  // failed SetUp can leave the settings table closed.
  void TearDown() override {
    if (Dm().Settings_Table->Active())
      InstellingNrOpslaanInt(tInstellingNr::POS_RoundingTotal, QString(), 0);
    test::TDataModTest::TearDown();
  }
  void Sql(const QString& sql, const QList<TDbValue>& waarden = {}) { Db().Execute(sql, waarden); }
  // The sale 71 of customer 61, its lines in their order.
  void NaarVerkoop() {
    // The order goes from master to detail: the sales follow the customer and the lines follow the
    // sale. Each table is read again before it is used, because the rows were written with SQL.
    Vers(*Dm().Klanten_Table);
    ASSERT_TRUE(Dm().Klant_Vinden(61));
    Vers(*Dm().Verkoophandelingen_Table);
    ASSERT_TRUE(Dm().Verkoophandeling_Vinden(61, 71));
    Vers(*Dm().Verkoop_Table);
  }
  // The component's rows read again (opened when it was closed).
  static void Vers(TDataSet& t) {
    if (t.Active())
      t.Refresh();
    else
      t.Open();
  }
  bool NaarRegel(int nummer) { return Dm().Verkoop_Table->Locate("Nummer", {nummer}); }
  QString Tekst(TDataSet& ds, const char* veld) { return ds.FieldByName(veld).AsString(); }
  Currency Geld(TDataSet& ds, const char* veld) { return ds.FieldByName(veld).AsCurrency(); }
};

TEST_P(Berekend, ASalesLineShowsItsArticleAndItsPricesWithVat) {
  // The note is a text file named after the article number. It has to exist before NaarVerkoop,
  // since the calculated fields are filled while rows are fetched.
  QDir().mkpath(GeefMapTextsNotes());
  QFile notitie(QDir(GeefMapTextsNotes()).filePath("501.txt"));
  ASSERT_TRUE(notitie.open(QIODevice::WriteOnly));
  notitie.write("Voorzichtig met de steel");
  notitie.close();
  NaarVerkoop();
  TMBTable& v = *Dm().Verkoop_Table;
  ASSERT_TRUE(NaarRegel(81));
  EXPECT_EQ(Tekst(v, "Omschrijving"), "Hamer");
  EXPECT_EQ(Tekst(v, "Maat"), "XL");
  EXPECT_EQ(Tekst(v, "StdLocatie"), "Schap 3");
  EXPECT_EQ(v.FieldByName("Leveranciernr").AsInteger(), 7);
  EXPECT_EQ(Tekst(v, "Leveranciersnaam"), "Groothandel Oost");
  EXPECT_EQ(Tekst(v, "hoofdgroep"), "Gereedschap");
  EXPECT_EQ(Tekst(v, "BTWOmschrijving"), "BTW hoog");
  EXPECT_EQ(Tekst(v, "artikelaantekeningen"), "Voorzichtig met de steel");
  EXPECT_EQ(Geld(v, "Inkoopprijs"), Bedrag("12"));
  EXPECT_EQ(Geld(v, "GebruiktePrijs"), Bedrag("10"));
  EXPECT_EQ(Geld(v, "GebruiktePrijsIncBTW"), Bedrag("12.10"));
  EXPECT_EQ(Geld(v, "BedragIncBTW"), Bedrag("32.67"));
  EXPECT_EQ(Geld(v, "TotaalGewicht"), Bedrag("1.5"));

  ASSERT_TRUE(NaarRegel(82));
  // With 100 % discount the amount is 0 and the price cannot be worked back (0 / 0), so the
  // article's own 10 is used.
  EXPECT_EQ(Geld(v, "GebruiktePrijs"), Bedrag("10")) << "a free line shows the article's price";
  ASSERT_TRUE(NaarRegel(83));
  // Without an article the supplier number is -1 and the description is null, but the price needs
  // just the line itself: 5 / 2 = 2.5.
  EXPECT_EQ(v.FieldByName("Leveranciernr").AsInteger(), -1) << "the article is gone";
  EXPECT_TRUE(v.FieldByName("Omschrijving").IsNull());
  EXPECT_EQ(Geld(v, "GebruiktePrijs"), Bedrag("2.5"));

  // Prices stored with VAT show as they are.
  Dm().BedragenExBTW = false;
  // A switch has no effect on rows already fetched; the Refresh runs the calculation again.
  v.Refresh();
  ASSERT_TRUE(NaarRegel(81));
  EXPECT_EQ(Geld(v, "GebruiktePrijsIncBTW"), Bedrag("10"));
  EXPECT_EQ(Geld(v, "BedragIncBTW"), Bedrag("27"));
  // While a sale's totals are computed the prices are left out.
  Dm().HetVerkoopTotaalUitrekenen = false;
  // False is the value that leaves the prices out; the article texts are still filled.
  v.Refresh();
  ASSERT_TRUE(NaarRegel(81));
  EXPECT_EQ(Tekst(v, "Omschrijving"), "Hamer");
  EXPECT_TRUE(v.FieldByName("GebruiktePrijs").IsNull());
  // Put back before the next step, or the null GebruiktePrijs there would prove nothing about the
  // other switch.
  Dm().HetVerkoopTotaalUitrekenen = true;
  // With the switch off the event does nothing.
  Dm().Verkopen_CalcFields_Enabled = false;
  v.Refresh();
  ASSERT_TRUE(NaarRegel(81));
  EXPECT_TRUE(v.FieldByName("Omschrijving").IsNull());
  EXPECT_TRUE(v.FieldByName("GebruiktePrijs").IsNull());
  Dm().Verkopen_CalcFields_Enabled = true;
}

TEST_P(Berekend, AHandlingShowsItsCustomerStatusAddressAndRoundedTotal) {
  // Value 1 selects steps of five cents and 2, further on, steps of ten. It is stored before the
  // sales are fetched, because the rounded total is calculated then.
  InstellingNrOpslaanInt(tInstellingNr::POS_RoundingTotal, QString(), 1);
  NaarVerkoop();
  TMBTable& h = *Dm().Verkoophandelingen_Table;
  EXPECT_EQ(Tekst(h, "Klantenbedrijfsnaam"), "Bouwbedrijf Jansen");
  EXPECT_EQ(Tekst(h, "Klantencontactpersoon"), "Piet Jansen");
  EXPECT_EQ(Tekst(h, "StraatNummer"), "Dijk 4");
  EXPECT_EQ(Tekst(h, "Plaats"), "Ede");
  EXPECT_EQ(Tekst(h, "StatusOmschrijving"), "Verzonden");
  EXPECT_TRUE(h.FieldByName("Bestelling").AsBoolean());
  EXPECT_EQ(Tekst(h, "Postadres"), "Dijk 4 - 1234 AB - Ede - Nederland");
  EXPECT_EQ(Tekst(h, "Afleveradres2"), "Dijk 4 - 1234 AB - Ede - Nederland");
  EXPECT_EQ(Geld(h, "BedragIncBTWAfgerond"), Bedrag("17.35"));
  // The lookup cursor stays where the row's customer is, for the next row.
  EXPECT_EQ(Dm().Klanten_TableLookUp->FieldByName("Nummer").AsInteger(), 61);
  InstellingNrOpslaanInt(tInstellingNr::POS_RoundingTotal, QString(), 2);
  h.Refresh();
  EXPECT_EQ(Geld(h, "BedragIncBTWAfgerond"), Bedrag("17.40"));

  // A sale whose customer was removed: "***" in the table and in the order list.
  Sql("DELETE FROM Klanten WHERE Nummer = 61");
  // The DELETE went past the lookup table, which must drop its copy of customer 61 before the list
  // is calculated.
  Dm().Klanten_TableLookUp->Refresh();
  TMBPagedQuery& lijst = *Dm().Query_Bestellingen;
  lijst.Close();
  lijst.SetStatement("Select * from Verkoophandelingen where Nummer = 71");
  lijst.Open();
  ASSERT_FALSE(lijst.IsEmpty());
  for (const char* veld :
       {"Klantenbedrijfsnaam", "Klantencontactpersoon", "StraatNummer", "Postcode", "Plaats", "Land"})
    EXPECT_EQ(Tekst(lijst, veld), "***") << veld;
  EXPECT_EQ(Tekst(lijst, "StatusOmschrijving"), "Verzonden");
  h.Refresh();
  Dm().Klanten_TableLookUp->Refresh();
  // The handlings table follows its customer; read the sale through a range of its own.
  h.SetMasterSource(nullptr);
  ASSERT_TRUE(h.Locate("Nummer", {71}));
  EXPECT_EQ(Tekst(h, "Klantenbedrijfsnaam"), "***");
  EXPECT_EQ(Tekst(h, "Land"), "***");
}

// Artikelstatus takes three values here: 0 for the ordinary article, 2 once its group is -2, and 1
// for a shortcut. PrijsIncBTW is 10 x 1.21 = 12.10 while prices are stored without VAT, and the
// plain 10 when they are stored with it.
TEST_P(Berekend, AnArticleShowsItsPriceWithVatKindSupplierAndMaker) {
  TMBTable& a = *Dm().Artikels_Table;
  Vers(a);
  ASSERT_TRUE(a.Locate("Nummer", {501}));
  EXPECT_EQ(Geld(a, "PrijsIncBTW"), Bedrag("12.10"));
  EXPECT_EQ(a.FieldByName("Artikelstatus").AsInteger(), 0);
  EXPECT_EQ(Tekst(a, "Leveranciersnaam"), "Groothandel Oost");
  EXPECT_EQ(Tekst(a, "fabrikantnaam"), "Fabriek Zuid");
  Dm().BedragenExBTW = false;
  a.Refresh();
  EXPECT_EQ(Geld(a, "PrijsIncBTW"), Bedrag("10"));
  Dm().BedragenExBTW = true;

  // A lookup cursor that holds an edit is not moved (that would post it): the
  // supplier is read beside it.
  TMBTable& lev = *Dm().LeveranciersNG_Table;
  // The article needs supplier 7 while the shared cursor is held on 8, so an ordinary lookup would
  // have to leave a row in edit.
  ASSERT_TRUE(lev.Locate("Nummer", {8}));
  lev.Edit();
  lev.FieldByName("Bedrijfsnaam").SetAsString("Half getypt");
  a.Refresh();
  ASSERT_TRUE(a.Locate("Nummer", {501}));
  EXPECT_EQ(Tekst(a, "Leveranciersnaam"), "Groothandel Oost");
  EXPECT_EQ(lev.State(), dsEdit);
  EXPECT_EQ(lev.FieldByName("Nummer").AsInteger(), 8);
  EXPECT_EQ(Db().Execute("SELECT Bedrijfsnaam FROM Leveranciers WHERE Nummer = 8").Scalar().ToText(),
            "Groothandel West");
  lev.Cancel();

  // An archived article and a shortcut; while articles are renumbered the
  // event does nothing.
  Sql("UPDATE Artikels SET Artikelgroep = -2 WHERE Nummer = 501");
  // The filter is taken off first, so that finding the article does not depend on whether the
  // filter lets group -2 through.
  a.SetFiltered(false);
  a.Refresh();
  ASSERT_TRUE(a.Locate("Nummer", {501}));
  EXPECT_EQ(a.FieldByName("Artikelstatus").AsInteger(), 2);
  Sql("UPDATE Artikels SET Artikelgroep = 11, IsSnelkoppeling = ? WHERE Nummer = 501", {true});
  a.Refresh();
  ASSERT_TRUE(a.Locate("Nummer", {501}));
  EXPECT_EQ(a.FieldByName("Artikelstatus").AsInteger(), 1);
  Dm().ArtikelVolgordeAanHetWijzigen = true;
  a.Refresh();
  ASSERT_TRUE(a.Locate("Nummer", {501}));
  EXPECT_TRUE(a.FieldByName("PrijsIncBTW").IsNull());
  Dm().ArtikelVolgordeAanHetWijzigen = false;
}

TEST_P(Berekend, SmallTablesShowWhatTheyReferTo) {
  // A review of an article that exists, and of one that no longer does.
  Sql("INSERT INTO Artikelreviews (Artikelnr, Reviewnr, Titel) VALUES (501, 1, 'Goed')");
  Sql("INSERT INTO Artikelreviews (Artikelnr, Reviewnr, Titel) VALUES (999, 2, 'Weg')");
  TMBTable& reviews = *Dm().Artikelreviews_Table;
  Vers(reviews);
  ASSERT_TRUE(reviews.Locate("Reviewnr", {1}));
  // Description and size are joined without a space, then comes the code in brackets: Hamer, XL,
  // H-1.
  EXPECT_EQ(Tekst(reviews, "Artikelomschrijving"), "HamerXL (H-1)");
  ASSERT_TRUE(reviews.Locate("Reviewnr", {2}));
  EXPECT_EQ(Tekst(reviews, "Artikelomschrijving"), "***");

  // A cash count: 4 coins of 0.50 at the start of the day, 6 at its end.
  Sql("INSERT INTO standaardcoupures (volgorde, nummer, munt, bedrag) VALUES (1, 31, ?, 0.5)", {true});
  Sql("INSERT INTO standaardcoupures (volgorde, nummer, munt, bedrag) VALUES (2, 32, ?, 20)", {false});
  Sql("INSERT INTO kassadagverslag (kassanummer, personeelnummer, nummer) VALUES (1, 1, 41)");
  Sql("INSERT INTO kassadagverslagregels (dagverslagnummer, coupurenummer, nummer, aantalbegindag, aantaleinddag) "
      "VALUES (41, 31, 1, 4, 6)");
  Sql("INSERT INTO kassadagverslagregels (dagverslagnummer, coupurenummer, nummer, aantalbegindag, aantaleinddag) "
      "VALUES (41, 32, 2, 1, 3)");
  TMBTable& dag = *Dm().Kassadagverslag_Table;
  // The report comes first because its lines follow it; with report 41 current, both counted lines
  // can be found.
  Vers(dag);
  ASSERT_TRUE(dag.Locate("nummer", {41}));
  TMBTable& regels = *Dm().Kassadagverslagregels_Table;
  Vers(regels);
  ASSERT_TRUE(regels.Locate("nummer", {1}));
  EXPECT_EQ(Tekst(regels, "type"), WoordSnelVertalen("Munten"));
  // Count times value: 4 x 0.50 = 2 and 6 x 0.50 = 3 for the coins, 3 x 20 = 60 for the notes.
  EXPECT_EQ(Geld(regels, "beginwaarde"), Bedrag("2"));
  EXPECT_EQ(Geld(regels, "eindwaarde"), Bedrag("3"));
  ASSERT_TRUE(regels.Locate("nummer", {2}));
  EXPECT_EQ(Tekst(regels, "type"), WoordSnelVertalen("Biljetten"));
  EXPECT_EQ(Geld(regels, "eindwaarde"), Bedrag("60"));

  // An invoice line of 3 pieces for 27 with 10 % discount.
  Sql("INSERT INTO Factuur (Nummer, Verkoophandelingnr) VALUES (91, 71)");
  Sql("INSERT INTO Factuurartikel (Nummer, FactuurReferentieNummer, Artikelnr, Aantal, VerleendeKorting, Bedrag, "
      "Artikelindexering) VALUES (92, 91, 501, 3, 10, 27, 'a')");
  NaarVerkoop();
  TMBTable& factuur = *Dm().Factuur_Table;
  Vers(factuur);
  ASSERT_TRUE(factuur.Locate("Nummer", {91}));
  TMBTable& fregels = *Dm().Factuurartikel_Table;
  Vers(fregels);
  ASSERT_TRUE(fregels.Locate("Nummer", {92}));
  EXPECT_EQ(Geld(fregels, "GebruiktePrijs"), Bedrag("10"));

  // An automatic task names its action; a catalogue page its kind of picture.
  Sql("INSERT INTO autoactions (Nummer, Actie, Volgorde) VALUES (51, 4, 1)");
  TMBTable& taken = *Dm().Autoactions_Table;
  Vers(taken);
  ASSERT_TRUE(taken.Locate("Nummer", {51}));
  EXPECT_EQ(Tekst(taken, "Actienaam"), WoordSnelVertalen("Publiceren (volledig)"));
  struct rPagina {
    int nummer, moeder, blok, image;
  };
  // image is the expected outcome and is not inserted; it has to follow from the row itself. The
  // number also serves as Volgorde, and the same three rows are repeated below for the check.
  for (const rPagina& p : {rPagina{1, -1, -1, 0}, rPagina{2, -5, 0, 1}, rPagina{3, -50, 0, 2}})
    Sql("INSERT INTO CatalogusPaginas (Volgorde, Nummer, Naam, moeder, block) VALUES (?, ?, 'p', ?, ?)",
        {p.nummer, p.nummer, p.moeder, p.blok});
  TMBTable& paginas = *Dm().CatalogusPaginas_Table;
  paginas.SetFiltered(false);
  Vers(paginas);
  for (const rPagina& p : {rPagina{1, -1, -1, 0}, rPagina{2, -5, 0, 1}, rPagina{3, -50, 0, 2}}) {
    ASSERT_TRUE(paginas.Locate("Nummer", {p.nummer}));
    EXPECT_EQ(paginas.FieldByName("image").AsInteger(), p.image) << p.nummer;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, Berekend, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// --- a sales grid on an administration of real size -----------------------------------------------

constexpr test::rBenchGrootte kGrootte{2000, 800, 6000};

// Shows the calculated fields through real grids on a larger administration. SetUp copies a
// template folder, so a test's changes stay out of the template, opens the copy and moves it to
// PostgreSQL when the parameter asks for that; Tonen then binds a grid to one of the tables and
// Cel reads a cell as text.
class VerkoopRaster : public ::testing::TestWithParam<tDbEngine> {
 protected:
  void SetUp() override {
    QString fout;
    const QString sjabloon = test::BenchAdministratieSjabloon(kGrootte, fout);
    ASSERT_FALSE(sjabloon.isEmpty()) << fout.toStdString();
    ASSERT_TRUE(CopyFolderTree(sjabloon, map.filePath("Winkel"), false));
    admin = std::make_unique<test::TTestAdministratie>(false, map.filePath("Winkel"));
    ASSERT_TRUE(admin->Verbinden());
    admin->VersieActueel();
    // The move comes before the tables are opened, so they open on the engine under test.
    if (GetParam() == dePostgreSQL)
      admin->NaarPostgres();
    ASSERT_TRUE(Dm().BestandenOpenen(false, false));
    Dm().BedragenExBTW = true;
  }
  TDataMod_Ord& Dm() { return admin->DataMod(); }
  TDbConnection& Db() { return Dm().EDBDatabase.Connection(); }
  static void Tonen(TcxGridDBTableView& view, TDataSet* dataSet) {
    view.SetDataSet(dataSet);
    view.resize(900, 300);
    view.show();
  }
  // The text a grid cell shows.
  static QString Cel(TcxGridDBTableView& view, int rij, const char* veld) {
    // Asks the model for the display text, so formatting is tested along with the value. Rows
    // count from 0.
    return view.model()->data(view.model()->index(rij, view.ColumnOfField(veld))).toString();
  }

  test::TScriptedPresenterScope scope;
  // Declared before admin and so destroyed after it: the folder is still there while the
  // administration is taken down.
  QTemporaryDir map;
  std::unique_ptr<test::TTestAdministratie> admin;
};

TEST_P(VerkoopRaster, ShowsTheCustomersNameAndThePriceWithVat) {
  // A company with several sales.
  const TDbResult klant = Db().Execute(
      "SELECT K.Nummer, K.Bedrijfsnaam FROM Klanten K WHERE K.Bedrijfsnaam <> '' AND "
      "(SELECT count(*) FROM Verkoophandelingen V WHERE V.Klantnr = K.Nummer) >= 2 ORDER BY K.Nummer LIMIT 1");
  ASSERT_FALSE(klant.IsEmpty());
  const int klantnr = static_cast<int>(klant.rows[0][0].ToInt64());
  const QString naam = klant.rows[0][1].ToText();
  // Makes the customer current, so that the sales table, which follows it, holds just this
  // customer's sales.
  ASSERT_TRUE(Dm().Klant_Vinden(klantnr));

  TcxGridDBTableView verkopen("View_Verkopen");
  Tonen(verkopen, Dm().Verkoophandelingen_Table);
  const int aantalVerkopen = verkopen.model()->rowCount();
  ASSERT_GE(aantalVerkopen, 2);
  for (int r = 0; r < aantalVerkopen; ++r)
    EXPECT_EQ(Cel(verkopen, r, "Klantenbedrijfsnaam"), naam) << r;

  // The lines of the customer's first sale: the price per piece with VAT.
  verkopen.Model()->SelectRow(0);
  TcxGridDBTableView regels("View_Verkoopregels");
  Tonen(regels, Dm().Verkoop_Table);
  const int aantalRegels = regels.model()->rowCount();
  ASSERT_GE(aantalRegels, 1);
  // The comparison goes row by row, so this order must equal that of the lines table; the count is
  // asserted first to keep the index within both.
  const TDbResult verwacht =
      Db().Execute("SELECT Bedrag, Aantal FROM Verkoop WHERE Verkoophandelingnr = ? ORDER BY Artikelindexering, Nummer",
                   {Dm().Verkoophandelingen_Table->FieldByName("Nummer").Value()});
  ASSERT_EQ(static_cast<int>(verwacht.rows.size()), aantalRegels);
  for (int r = 0; r < aantalRegels; ++r) {
    const Currency bedrag = Currency::FromRaw(verwacht.rows[r][0].ToDecimalRaw());
    const double aantal = Currency::FromRaw(verwacht.rows[r][1].ToDecimalRaw()).ToDouble();
    // As an example, 27 for 3 pieces gives 9 and with VAT 10.89. The formula leaves out discount
    // and uses 21 % throughout, so it fits generated lines without discount at that rate; an
    // Aantal of 0 would break it.
    const Currency metBtw = (bedrag * (1.0 / aantal)) * 1.21;
    // The expected text is formatted by the default locale, so the decimal sign is not fixed in
    // the test.
    EXPECT_EQ(Cel(regels, r, "GebruiktePrijsIncBTW"), QLocale().toString(metBtw.ToDouble(), 'f', 2)) << r;
    EXPECT_FALSE(Cel(regels, r, "Omschrijving").isEmpty()) << r;
  }

  // With the switch off the grid's calculated columns stay empty.
  Dm().Verkopen_CalcFields_Enabled = false;
  Dm().Verkoop_Table->Refresh();
  EXPECT_EQ(Cel(regels, 0, "GebruiktePrijsIncBTW"), "");
  EXPECT_EQ(Cel(regels, 0, "Omschrijving"), "");
  Dm().Verkopen_CalcFields_Enabled = true;
}

INSTANTIATE_TEST_SUITE_P(Engines, VerkoopRaster, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
