// The data module's record rules on a real administration, on both engines:
// what a new row starts with, and what a post refuses, fills in or reports.
// Every rule is reached through the component the module binds it to, by
// inserting and posting as a screen does.
#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_NotBuiltYet.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Works the module's tables the way a screen does: a test inserts, edits or posts through a bound
// component, then checks the fields, the dataset's state, the message numbers and the rows read
// back with SQL. The tests lean on the base fixture for the module, its database and the scope
// that records dialogs. Rows written with plain SQL reach an open table only after a Refresh, and
// the row a master table stands on decides what a new detail or sale belongs to. PostWeigert
// covers refusals that keep the row open; refusals that drop the row are checked by hand.
class DataModRecordregels : public test::TDataModTest {
 protected:
  // A customer made through the customers table.
  int Klant(const QString& bedrijf) {
    // Append already stores the row and returns it in edit, so this Post only saves the name. The
    // table stays on the new customer, which makes it the current one for the sales and tasks
    // inserted afterwards.
    TMBTable& k = *Dm().Klanten_Table;
    k.Append();
    k.FieldByName("Bedrijfsnaam").SetAsString(bedrijf);
    k.Post();
    return k.FieldByName("Nummer").AsInteger();
  }
  QStringList Berichten() const { return scope->MessageNumbers(); }
  // Posts and expects the refusal with that message, then the silent stop;
  // the record stays in edit or insert.
  void PostWeigert(TDataSet& ds, int bericht) {
    // The answer is set before the post, because the dialog comes up while Post is running.
    scope->AnswerButton(1);
    // The dialogs are counted relative to this moment, so one test can expect several refusals in
    // a row without clearing the scope.
    const qsizetype voor = scope->Dialogs().size();
    EXPECT_THROW(ds.Post(), EAbort);
    // A failed ASSERT leaves only this helper and not the calling test. It also keeps last() below
    // from running when no dialog was added.
    ASSERT_EQ(scope->Dialogs().size(), voor + 1);
    EXPECT_EQ(Berichten().last(), QString::number(bericht));
    EXPECT_TRUE(ds.State() == dsInsert || ds.State() == dsEdit);
  }
};

// --- defaults --------------------------------------------------------------------------------

TEST_P(DataModRecordregels, ANewCustomerOrSupplierGetsTheNextNumberAndExistsAtOnce) {
  TMBTable& klanten = *Dm().Klanten_Table;
  klanten.Append();
  // A screen that expects dsInsert after Append would be wrong here: the row is already in the
  // database, so the query below finds its number while the table is still in edit.
  EXPECT_EQ(klanten.State(), dsEdit) << "posted at once and put back in edit";
  EXPECT_EQ(klanten.FieldByName("Debiteurnr").AsInteger(), 1) << "the first customer of an empty administration";
  const int eerste = klanten.FieldByName("Nummer").AsInteger();
  EXPECT_EQ(Waarde("SELECT Debiteurnr FROM Klanten WHERE Nummer = ?", {eerste}).ToInt64(), 1);
  EXPECT_FALSE(klanten.FieldByName("Nieuwsbrief").AsBoolean());
  EXPECT_EQ(klanten.FieldByName("Levering").AsInteger(), 0);
  klanten.FieldByName("Bedrijfsnaam").SetAsString("Jansen BV");
  klanten.Post();

  // The highest number counts, wherever it lies.
  Db().Execute("INSERT INTO Klanten (Bedrijfsnaam, Debiteurnr) VALUES ('Oud', 41)");
  // The row with 41 came in through SQL and the table was not refreshed, yet the new number is 41
  // + 1 = 42 and not 2, one past the number this table gave out last.
  klanten.Append();
  EXPECT_EQ(klanten.FieldByName("Debiteurnr").AsInteger(), 42);
  klanten.Post();

  // Suppliers have a number series of their own: it starts at 1 although the customers have
  // already reached 42.
  TMBTable& leveranciers = *Dm().Leveranciers_Table;
  leveranciers.Append();
  EXPECT_EQ(leveranciers.State(), dsEdit);
  EXPECT_EQ(leveranciers.FieldByName("Crediteurnr").AsInteger(), 1);
  EXPECT_TRUE(leveranciers.FieldByName("active").AsBoolean());
  leveranciers.Post();
  leveranciers.Append();
  EXPECT_EQ(leveranciers.FieldByName("Crediteurnr").AsInteger(), 2);
  leveranciers.Post();
  // Each supplier was stored by its Append and again by its Post; two rows show that the second
  // step updates the first row and adds none.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Leveranciers").ToInt64(), 2);
}

TEST_P(DataModRecordregels, ASaleNeedsACustomerAndStartsAsAQuotationOfIt) {
  TMBTable& handelingen = *Dm().Verkoophandelingen_Table;
  scope->AnswerButton(1);
  // With no customer to belong to, the insert reports 7038 and ends in the silent EAbort. The
  // table must then be back in browse, with no half-made sale left open.
  EXPECT_THROW(handelingen.Append(), EAbort);
  EXPECT_EQ(Berichten(), QStringList{"7038"});
  EXPECT_EQ(handelingen.State(), dsBrowse) << "the insert is cancelled";
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Verkoophandelingen").ToInt64(), 0);

  const int klant = Klant("Jansen BV");
  // A new customer starts with Levering 0, so the value 2 on the sale can only have been copied
  // from the customer.
  Db().Execute("UPDATE Klanten SET Levering = 2 WHERE Nummer = ?", {klant});
  // Without this Refresh the customers table would still hold the old Levering in its current row.
  Dm().Klanten_Table->Refresh();
  // Set before Append, because the employee number is filled in when the row is inserted and not
  // when it is posted.
  LoggedInEmployeeNumber = 7;
  handelingen.Append();
  ASSERT_EQ(handelingen.State(), dsInsert);
  EXPECT_EQ(handelingen.FieldByName("Klantnr").AsInteger(), klant);
  EXPECT_EQ(handelingen.FieldByName("Type").AsString(), "Prijsofferte");
  EXPECT_EQ(handelingen.FieldByName("Datum").AsDate(), QDate::currentDate());
  EXPECT_EQ(handelingen.FieldByName("Levering").AsInteger(), 2);
  EXPECT_EQ(handelingen.FieldByName("Werknemersnr").AsInteger(), 7);
  EXPECT_EQ(handelingen.FieldByName("KassaNummer").AsInteger(), 1);
  EXPECT_TRUE(handelingen.FieldByName("NogBehandelen").AsBoolean());
  EXPECT_FALSE(handelingen.FieldByName("Betaald").AsBoolean());
  handelingen.Post();
  EXPECT_EQ(Waarde("SELECT Klantnr FROM Verkoophandelingen").ToInt64(), klant);
}

TEST_P(DataModRecordregels, NewRowsStartWithTheirDefaults) {
  // The expected value of aangemaaktdoor in the table below; it has to be set before the inserts,
  // which read it.
  LoggedInEmployeeName = QStringLiteral("piet");
  struct rGeval {
    const char* component;
    const char* veld;
    TDbValue verwacht;
  };
  // A component may appear more than once to check several of its fields; each case makes its own
  // insert. Only components that stay in insert fit here, so one that posts its new row at once
  // needs a separate test.
  const rGeval gevallen[] = {
      {"Standaardcoupures_Table", "volgorde", 1000},
      {"Standaardmaten_Table", "Artikelgroep", 0},
      {"Fabrikanten_Table", "Minimumafname", 0},
      {"Ftpprofielen_Table", "port", 22},
      {"Ftpprofielen_Table", "secure", true},
      {"Artikelreviews_Table", "Tonen", false},
      {"Valuta_Table", "Basisvaluta", false},
      {"klantaccountlinks_Table", "volgorde", 1000},
      {"Status_Table", "Verbergen", false},
      {"StatusNG_Table", "Verbergen", false},
      {"CatalogusPgnForm_Table", "Type", 3},
      {"CatalogusPgnForm_Table", "AantalKarakters", 20},
      {"CatalogusPaginas_Table", "Volgorde", 100000},
      {"CatalogusPaginas_Table", "WeergaveInMenu", true},
      {"Kortingschemaregels_Table", "Tm", 999999999},
      {"Artikeloptieregels3_Table", "Volgorde", 10000},
      {"ArtikelvariantenNG_Table", "Volgorde", 10000},
      {"attributen_Table", "volgorde", 1},
      {"attributenNG_Table", "vergelijken", true},
      {"Artfreefieldsdef_Table", "id", 1},
      {"KassaHoofdcassieres_Table", "aangemaaktdoor", "piet"},
      {"Klantcontract_Table", "Opgezegd", false},
      {"Werknemers_Table", "Naam", ""},
      {"Verzekerdeclaratie_Table", "Nogbehandelen", true},
  };
  for (const rGeval& g : gevallen) {
    TDataSet& ds = Component(QString::fromLatin1(g.component));
    ds.Insert();
    ASSERT_EQ(ds.State(), dsInsert) << g.component;
    const TField& veld = ds.FieldByName(QString::fromLatin1(g.veld));
    // Both sides are converted to the field's own type first, so the plain integers, booleans and
    // texts of the table compare by value and do not fail on a difference in type.
    EXPECT_EQ(veld.Value().ConvertedTo(veld.DataType()), g.verwacht.ConvertedTo(veld.DataType()))
        << g.component << "." << g.veld << ": " << veld.AsString().toStdString();
    // Cancelling leaves no row behind, so a later case on the same component starts from the same
    // stored data.
    ds.Cancel();
  }
  // Filling in defaults must be silent: a message from one of these inserts fails the test here,
  // with its number.
  EXPECT_TRUE(Berichten().isEmpty()) << Berichten().join(", ").toStdString();
}

TEST_P(DataModRecordregels, NextPositionsFollowTheHighestOne) {
  TDataSet& slider = Component("Slider_Table");
  slider.Insert();
  EXPECT_EQ(slider.FieldByName("volgorde").AsInteger(), 1) << "the first slide";
  // The first slide is posted so that there is a stored position 1 for the next insert to follow.
  slider.Post();
  slider.Insert();
  EXPECT_EQ(slider.FieldByName("volgorde").AsInteger(), 2);
  slider.Cancel();

  // A delivery method follows the last payment method, not the last
  // delivery method.
  Db().Execute("DELETE FROM Betalingswijzen");
  // The two highest positions differ on purpose: the delivery method must get 7 + 1 = 8, where
  // counting its own kind would give 31.
  Db().Execute("INSERT INTO Betalingswijzen (Omschrijving, volgorde) VALUES ('Contant', 7)");
  Db().Execute("INSERT INTO Bezorgvormen (Omschrijving, volgorde) VALUES ('Post', 30)");
  TDataSet& bezorg = Component("BezorgVorm_Table");
  bezorg.Insert();
  EXPECT_EQ(bezorg.FieldByName("volgorde").AsInteger(), 8);
  EXPECT_TRUE(bezorg.FieldByName("OpnemenInWebShop").AsBoolean());
  EXPECT_TRUE(bezorg.FieldByName("Allelanden").AsBoolean());
  bezorg.Cancel();
  TDataSet& betaal = Component("Betalingswijzen_Table");
  betaal.Insert();
  // Payment methods follow the same highest position 7, so this is 8 as well.
  EXPECT_EQ(betaal.FieldByName("volgorde").AsInteger(), 8);
  EXPECT_FALSE(betaal.FieldByName("Betalingssysteem").AsBoolean());
  betaal.Cancel();

  // Payment systems of our own start at 1000, above the supplied ones.
  const qint64 eigen = Waarde("SELECT MAX(Nummer) FROM Betalingssystemen WHERE Nummer > 999").ToInt64();
  TDataSet& systemen = Component("Betalingssystemen_Table");
  systemen.Insert();
  // With no number above 999 the maximum is empty and reads as 0, which gives 1000. With a highest
  // number of 1004 it would be 1005.
  const int verwacht = eigen > 0 ? static_cast<int>(eigen) + 1 : 1000;
  EXPECT_EQ(systemen.FieldByName("Nummer").AsInteger(), verwacht);
  EXPECT_EQ(systemen.FieldByName("Naam").AsString(), QString::number(verwacht));
  const QString formulier = systemen.FieldByName("Codeblock").AsString();
  // Four carriage returns separate five lines; a closing line end would make the count five.
  EXPECT_EQ(formulier.count(QLatin1Char('\r')), 4) << "five lines";
  for (const char* plaats : {"[ADDRESS OF PROCESSING SCRIPT]", "[AMOUNT IN CENT]", "[ORDER DESCRIPTION]",
                             "[OTHER HIDDEN FIELD]", "[FIELD VALUE]", "target=\"_top\"", "name=\"form1\""})
    EXPECT_TRUE(formulier.contains(QLatin1String(plaats))) << plaats;
  systemen.Cancel();

  // The first option exclusion rule of an article is 1, named after its number.
  Db().Execute("INSERT INTO Artikels (Omschrijving) VALUES ('Taart')");
  // Refresh brings in the article added with SQL and Last moves to it, so the exclusion rule below
  // is made for that article.
  Dm().Artikels_Table->Refresh();
  Dm().Artikels_Table->Last();
  TDataSet& uitsluiting = Component("artikeloptieuitsluitingsregel_Table");
  uitsluiting.Insert();
  EXPECT_EQ(uitsluiting.FieldByName("Volgorde").AsInteger(), 1);
  EXPECT_EQ(uitsluiting.FieldByName("Omschrijving").AsString(), "1");
  uitsluiting.Cancel();
}

TEST_P(DataModRecordregels, ANewVatTariffIsNamedOnePastTheHighestNumber) {
  struct rGeval {
    QStringList namen;
    QString verwacht;
  };
  // Names that are no number are passed over and the rest compare as numbers: 21 is above 9, so
  // the next is 22, where a comparison as text would pick 9 and give 10. With no numeric name at
  // all the first is 1.
  const rGeval gevallen[] = {{{"21", "9", "Hoog"}, "22"}, {{"Hoog", "Laag"}, "1"}, {{}, "1"}};
  TMBTable& btw = *Dm().BTW_Table;
  for (const rGeval& g : gevallen) {
    // The table is emptied for each case, so the names of the case before, or rows already
    // present, cannot raise the highest number.
    Db().Execute("DELETE FROM BTW");
    for (const QString& naam : g.namen)
      Db().Execute("INSERT INTO BTW (Naam) VALUES (?)", {naam});
    btw.Refresh();
    btw.Insert();
    EXPECT_EQ(btw.FieldByName("Naam").AsString(), g.verwacht) << g.namen.join(",").toStdString();
    EXPECT_FALSE(btw.FieldByName("Basistarief").AsBoolean());
    btw.Cancel();
  }
}

TEST_P(DataModRecordregels, ANewArticleWithoutATreeNodeIsPostedAtOnceWithoutGroup) {
  // With this setting on a new article starts with GeenKorting set. It is checked twice: on the
  // stored row, and on the row left in insert while copying.
  SetData_Articles_StdReduction(true);
  TMBTable& artikels = *Dm().Artikels_Table;
  artikels.Append();
  // Unlike a new customer, the article is not put back in edit; code that goes on to fill in
  // fields must call Edit first.
  EXPECT_EQ(artikels.State(), dsBrowse) << "posted by its insert";
  const int nummer = artikels.FieldByName("Nummer").AsInteger();
  ASSERT_GT(nummer, 0);
  // The three group columns must be NULL; a 0 would fail here.
  for (const char* veld : {"Artikelgroep", "Categorie", "Subcategorie"})
    EXPECT_TRUE(Waarde(QStringLiteral("SELECT %1 FROM Artikels WHERE Nummer = ?").arg(veld), {nummer}).IsNull())
        << veld;
  EXPECT_TRUE(Waarde("SELECT GeenKorting FROM Artikels WHERE Nummer = ?", {nummer}).ToBool());
  EXPECT_EQ(Waarde("SELECT snelkopmoeder FROM Artikels WHERE Nummer = ?", {nummer}).ToInt64(), nummer)
      << "a new article is its own shortcut mother";
  EXPECT_EQ(Dm().LastPostedArticle, nummer);

  // While articles are copied the insert leaves the new one to its caller.
  Dm().ArtikelenAanHetKopieren = true;
  // The same call as above now stops in insert, so the defaults are read from the fields and the
  // caller decides when to post.
  artikels.Append();
  EXPECT_EQ(artikels.State(), dsInsert);
  EXPECT_EQ(artikels.FieldByName("LevendDoodOfBijzMat").AsString(), "Levend");
  EXPECT_TRUE(artikels.FieldByName("GeenKorting").AsBoolean());
  artikels.Cancel();
  // The flag stays on until it is put back; left on, further inserts would no longer post
  // themselves.
  Dm().ArtikelenAanHetKopieren = false;
}

TEST_P(DataModRecordregels, ATaskBelongsToTheEmployeeAndInTheCustomerWindowToTheCustomer) {
  // The customer is current during both inserts, yet the first task gets no customer. A current
  // customer alone is therefore not enough to link a task to it.
  const int klant = Klant("Jansen BV");
  TMBTable& taken = *Dm().Taken_Table;
  taken.Insert();
  EXPECT_TRUE(taken.FieldByName("Werknemernummer").IsNull()) << "nobody is logged in";
  EXPECT_TRUE(taken.FieldByName("KlantNummer").IsNull()) << "the main window's list";
  EXPECT_EQ(taken.FieldByName("Prioriteit").AsInteger(), 1);
  taken.Cancel();

  LoggedInEmployeeNumber = 3;
  // The chosen index tells the insert which list it works for: under KlantSignaleren the new task
  // takes the number of the current customer.
  taken.SetIndexName("KlantSignaleren");
  taken.Insert();
  EXPECT_EQ(taken.FieldByName("Werknemernummer").AsInteger(), 3);
  EXPECT_EQ(taken.FieldByName("KlantNummer").AsInteger(), klant);
  EXPECT_FALSE(taken.FieldByName("Voltooid").AsBoolean());
  taken.Cancel();
}

TEST_P(DataModRecordregels, AMasterBeingEditedIsPostedBeforeItsDetailIsInserted) {
  TDataSet& menu = Component("kel_menu_Table");
  TDataSet& onderdelen = Component("kel_menuonderdelen_Table");
  menu.Insert();
  menu.FieldByName("naam").SetAsString("Kerst");
  // The menu is still in insert at this point. Inserting the part posts it first, because the part
  // needs the number of a stored menu.
  onderdelen.Insert();
  EXPECT_EQ(menu.State(), dsBrowse);
  const qint64 nummer = Waarde("SELECT menunr FROM kel_menu WHERE naam = 'Kerst'").ToInt64();
  ASSERT_GT(nummer, 0);
  // The number is filled in by the insert; the test itself never sets menunr.
  EXPECT_EQ(onderdelen.FieldByName("menunr").AsLargeInt(), nummer);
  onderdelen.Cancel();

  // A discount schema exists at once, with its first rule.
  TDataSet& schema = Component("Kortingschema_Table");
  TDataSet& regels = Component("Kortingschemaregels_Table");
  // One Insert on the schema does three things: it posts the schema under the name "-", leaves it
  // in browse, and opens a first rule in the detail table. The test never calls Insert on the
  // rules.
  schema.Insert();
  EXPECT_EQ(schema.State(), dsBrowse);
  EXPECT_EQ(schema.FieldByName("Naam").AsString(), "-");
  ASSERT_EQ(regels.State(), dsInsert);
  EXPECT_EQ(regels.FieldByName("Van").AsInteger(), 1);
  regels.Cancel();
}

TEST_P(DataModRecordregels, ANewContractIsLoggedBeforeItIsInserted) {
  TDataSet& contracten = Component("Klantcontract_Table");
  contracten.Insert();
  EXPECT_FALSE(contracten.FieldByName("Opgezegd").AsBoolean());
  contracten.Cancel();
  // The log is read after the Cancel: the entry is written during the insert and stays although
  // the contract itself is gone.
  QFile log(LogFilePath(15));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString tekst = QString::fromUtf8(log.readAll());
  // The file may hold older entries, so the search runs from the end and takes the latest one.
  const qsizetype regel = tekst.lastIndexOf(QLatin1String("Before insert  | "));
  ASSERT_GE(regel, 0) << tekst.toStdString();
  EXPECT_TRUE(tekst.mid(regel).contains(QLatin1String(", opgezegd: "))) << "one item per field, comma-separated";
}

// --- post rules ---------------------------------------------------------------------------------

TEST_P(DataModRecordregels, ATaskWithoutASubjectIsRefusedAndStaysAsTyped) {
  TMBTable& taken = *Dm().Taken_Table;
  // A subject of spaces only is refused just like an empty one.
  for (const char* onderwerp : {"", "   "}) {
    // Cleared on each pass, because the checks below expect exactly one message and one dialog.
    scope->Clear();
    taken.Insert();
    taken.FieldByName("Onderwerp").SetAsString(QString::fromLatin1(onderwerp));
    taken.FieldByName("Memo").SetAsString("Bellen");
    PostWeigert(taken, 5029);
    EXPECT_EQ(Berichten(), QStringList{"5029"}) << "'" << onderwerp << "'";
    // Stricter than PostWeigert, which also accepts edit: a refused new task must still be an
    // insert, or its next post would look for a row that was never stored.
    ASSERT_EQ(taken.State(), dsInsert) << "the record stays in insert";
    EXPECT_EQ(taken.FieldByName("Memo").AsString(), "Bellen");
    ASSERT_EQ(scope->Dialogs().size(), 1);
    EXPECT_TRUE(scope->Dialogs().front().instruction.contains("Onderwerp"));
    taken.Cancel();
  }
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Taken").ToInt64(), 0);
  scope->Clear();
  taken.Insert();
  taken.FieldByName("Onderwerp").SetAsString("Offerte nabellen");
  taken.Post();
  EXPECT_TRUE(Berichten().isEmpty());
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Taken").ToInt64(), 1);
}

TEST_P(DataModRecordregels, MethodsWithoutTheirRequiredDataAreRefused) {
  TDataSet& bezorg = Component("BezorgVorm_Table");
  bezorg.Insert();
  bezorg.FieldByName("Omschrijving").SetAsString("Koerier");
  // Refusals follow one another on the same open row: first 1102, then, with the article number
  // and verzendtype 1 filled in, 30936 for the missing shipsystem. The third post succeeds.
  PostWeigert(bezorg, 1102);
  bezorg.FieldByName("Artikelnr").SetAsInteger(1);
  bezorg.FieldByName("verzendtype").SetAsInteger(1);
  PostWeigert(bezorg, 30936);
  bezorg.FieldByName("shipsystem").SetAsString("postnl");
  bezorg.Post();
  EXPECT_EQ(bezorg.State(), dsBrowse);

  // Drops the dialogs of the delivery method, so that the count of two below covers the payment
  // method only.
  scope->Clear();
  TDataSet& betaal = Component("Betalingswijzen_Table");
  betaal.Insert();
  betaal.FieldByName("Omschrijving").SetAsString("iDEAL");
  betaal.FieldByName("Artikelnr").SetAsInteger(1);
  betaal.FieldByName("Betalingssysteem").SetAsBoolean(true);
  betaal.FieldByName("Betalingssysteemnr").SetAsInteger(98765);
  PostWeigert(betaal, 30352);  // a system that does not exist
  // The system is added while the payment method is still open in insert. The next post must look
  // it up again and get past the first rule to the one about the account.
  Db().Execute("INSERT INTO Betalingssystemen (Nummer, Naam) VALUES (98765, 'Mijn kassa')");
  Db().Execute("INSERT INTO Betalingssystemenregels (Nummer, Volgorde, Waarde) VALUES (98765, 1, '')");
  PostWeigert(betaal, 30351);  // its account is not filled in
  ASSERT_EQ(scope->Dialogs().size(), 2);
  EXPECT_TRUE(scope->Dialogs().back().instruction.contains("Mijn kassa"));
  // A single empty Waarde was enough for the refusal; once it is filled the unchanged payment
  // method posts.
  Db().Execute("UPDATE Betalingssystemenregels SET Waarde = 'NL12' WHERE Nummer = 98765");
  betaal.Post();
  EXPECT_EQ(betaal.State(), dsBrowse);
}

TEST_P(DataModRecordregels, ADuplicateKeyIsReportedOnceAndTheInsertStaysOpen) {
  TDataSet& maten = Component("Standaardmaten_Table");
  maten.Insert();
  maten.FieldByName("Maat").SetAsString("XL");
  maten.Post();
  ASSERT_EQ(maten.State(), dsBrowse);
  maten.Insert();
  maten.FieldByName("Maat").SetAsString("XL");
  // The duplicate surfaces as the silent EAbort after its own message 30729, not as a database
  // error, so a screen has nothing more to report.
  PostWeigert(maten, 30729);
  EXPECT_EQ(Berichten(), QStringList{"30729"}) << "one message, not the general one as well";
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(scope->Dialogs().front().instruction.contains("Maat/eenheid"));
  EXPECT_EQ(maten.State(), dsInsert);
  EXPECT_EQ(maten.FieldByName("Maat").AsString(), "XL");
  maten.Cancel();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Standaardmaten").ToInt64(), 1);
}

TEST_P(DataModRecordregels, OnePageHoldsTheTermsOfDeliveryAndPagesStartWithTheirDefaults) {
  TMBTable& paginas = *Dm().CatalogusPaginas_Table;
  // Opened only when it is not active yet, as the inserts below need an open table.
  if (!paginas.Active())
    paginas.Open();
  // Both pages ask for the terms of delivery. Posting the second must take the mark off the first,
  // so one marked page remains and it is the later one.
  for (const char* naam : {" Voorwaarden ", "Nieuwe voorwaarden"}) {
    paginas.Insert();
    paginas.FieldByName("Naam").SetAsString(QString::fromLatin1(naam));
    paginas.FieldByName("Levvoorw").SetAsBoolean(true);
    paginas.Post();
  }
  // Unmarking the other page must not leave the table on that page, or the user would go on
  // editing the wrong one.
  EXPECT_EQ(paginas.FieldByName("Naam").AsString(), "Nieuwe voorwaarden") << "back on the page posted";
  // The boolean is passed as a parameter, so the same SQL serves both engines.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM CatalogusPaginas WHERE Levvoorw = ?", {true}).ToInt64(), 1);
  EXPECT_EQ(Waarde("SELECT Naam FROM CatalogusPaginas WHERE Levvoorw = ?", {true}).ToText(), "Nieuwe voorwaarden");
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM CatalogusPaginas WHERE Naam = 'Voorwaarden'").ToInt64(), 1)
      << "one space cut at each end";
}

TEST_P(DataModRecordregels, AnAgendaEntryGetsItsEntryIdAndAParent) {
  TDataSet& agenda = Component("Agenda_Table");
  agenda.Insert();
  agenda.FieldByName("Caption").SetAsString("Leverancier bellen");
  agenda.Post();
  const TDbResult rij = Db().Execute("SELECT ID, EntryID, ParentID FROM Agenda");
  ASSERT_EQ(rij.rows.size(), 1u);
  // The entry id is built from the row's own ID: a row with ID 1 gets BREntryID_1.
  EXPECT_EQ(rij.rows[0][1].ToText(), "BREntryID_" + rij.rows[0][0].ToText());
  // An entry for which no parent was set stores -1.
  EXPECT_EQ(rij.rows[0][2].ToInt64(), -1);
}

TEST_P(DataModRecordregels, AnOrderLinesQuantityChangeNeedsTheStockAndAQuotationsDoesNot) {
  // Only the side effect counts here: without a current customer the Append of the sale would be
  // refused.
  Klant("Jansen BV");
  TMBTable& handelingen = *Dm().Verkoophandelingen_Table;
  handelingen.Append();
  // The sale is posted before its line is added, so that the line can refer to a stored sale.
  handelingen.Post();
  TMBTable& regels = *Dm().Verkoop_Table;
  regels.Append();
  EXPECT_EQ(regels.FieldByName("Verkoophandelingnr").AsInteger(), handelingen.FieldByName("Nummer").AsInteger());
  regels.FieldByName("Aantal").SetAsFloat(2);
  regels.Post();
  EXPECT_EQ(Waarde("SELECT Aantal FROM Verkoop").ToDouble(), 2.0) << "a quotation moves no stock";
  EXPECT_FALSE(regels.FieldByName("Verkoopregelcode").IsNull());

  handelingen.Edit();
  // From here on the sale is an order, so changing the quantity of the existing line from 2 to 5
  // falls under the stock rule, which the quotation did not.
  handelingen.FieldByName("Type").SetAsString("Bestelling");
  handelingen.Post();
  regels.Edit();
  regels.FieldByName("Aantal").SetAsFloat(5);
  // A line without an article has no stock to move: the post goes through.
  regels.Post();
  EXPECT_EQ(Waarde("SELECT Aantal FROM Verkoop").ToDouble(), 5.0);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM voorraadqueue").ToInt64(), 0);
  // Posting the line unchanged moves nothing.
  regels.Edit();
  regels.Post();
  EXPECT_EQ(regels.State(), dsBrowse);
}

TEST_P(DataModRecordregels, ACurrencyShownInTheShopNeedsItsCountryCode) {
  TDataSet& valuta = Component("Valuta_Table");
  valuta.Insert();
  valuta.FieldByName("Land").SetAsString("Verweggistan");
  // Refused with 5029 because the country code is empty and the shop mark is off. Turning that
  // mark on is the only change before the next post, which then fills in NL by itself.
  PostWeigert(valuta, 5029);
  EXPECT_TRUE(scope->Dialogs().back().instruction.contains("ISOLandcode", Qt::CaseInsensitive));
  valuta.FieldByName("OpnemenInWebshop").SetAsBoolean(true);
  valuta.Post();
  EXPECT_EQ(valuta.State(), dsBrowse) << "the program's language gives the code";
  EXPECT_EQ(valuta.FieldByName("ISOLandcode").AsString(), "NL");
}

TEST_P(DataModRecordregels, ANewSaleTakesTheCustomersAddressesAndFirstContact) {
  const int klant = Klant("Jansen BV");
  // There is a type F address in first place and a type A one in second, and none for post. This
  // makes the two choices differ: post falls back on the first by order, delivery takes the type A
  // one.
  Db().Execute(
      "INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Plaats) VALUES ('K', ?, 'F', 1, "
      "'Ede'), ('K', ?, 'A', 2, 'Epe')",
      {klant, klant});
  // The contacts are stored in reverse, Volgorde 2 before 1, so picking the earliest stored row
  // would give the wrong person.
  Db().Execute(
      "INSERT INTO Contactpersonen (Relatietype, Relatienummer, Volgorde, Achternaam) VALUES ('K', ?, 2, "
      "'Tweede'), ('K', ?, 1, 'Eerste')",
      {klant, klant});
  const qint64 factuur = Waarde("SELECT Nummer FROM Adressen WHERE Plaats = 'Ede'").ToInt64();
  const qint64 aflever = Waarde("SELECT Nummer FROM Adressen WHERE Plaats = 'Epe'").ToInt64();
  const qint64 eerste = Waarde("SELECT Nummer FROM Contactpersonen WHERE Achternaam = 'Eerste'").ToInt64();
  TMBTable& handelingen = *Dm().Verkoophandelingen_Table;
  handelingen.Append();
  handelingen.Post();
  const TDbResult rij =
      Db().Execute("SELECT Postadresnr, Afleveradresnr, Postcontactnr, Aflevercontactnr FROM Verkoophandelingen");
  ASSERT_EQ(rij.rows.size(), 1u);
  EXPECT_EQ(rij.rows[0][0].ToInt64(), factuur) << "no postal address: the first address";
  EXPECT_EQ(rij.rows[0][1].ToInt64(), aflever) << "the delivery address";
  EXPECT_EQ(rij.rows[0][2].ToInt64(), eerste) << "the first contact by its order";
  EXPECT_EQ(rij.rows[0][3].ToInt64(), eerste);
}

TEST_P(DataModRecordregels, RowsThatMayNotBeStoredAreDroppedAndDefaultsFillEmptyColumns) {
  Db().Execute("INSERT INTO Artikels (Omschrijving) VALUES ('Taart')");
  Dm().Artikels_Table->Refresh();
  Dm().Artikels_Table->Last();
  TDataSet& prijzen = Component("Artikelprijzen_Table");
  prijzen.Insert();
  // PostWeigert does not fit here: it expects the row to stay open, while this rule cancels it and
  // returns the table to browse.
  EXPECT_THROW(prijzen.Post(), EAbort);
  EXPECT_EQ(prijzen.State(), dsBrowse) << "a price without its kind is dropped";
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikelprijzen").ToInt64(), 0);

  TDataSet& varianten = Component("Artikelvarianten_Table");
  varianten.Insert();
  // An article number alone does not make a variant that may be stored; the row is dropped like
  // the price above.
  varianten.FieldByName("Artikel").SetAsInteger(1);
  EXPECT_THROW(varianten.Post(), EAbort);
  EXPECT_EQ(varianten.State(), dsBrowse);

  Db().Execute("INSERT INTO Bezorgvormen (Omschrijving, volgorde, Artikelnr) VALUES ('Post', 1, 1)");
  TDataSet& bezorg = Component("BezorgVorm_Table");
  // The delivery method came in through SQL, so it is read in and made current before its VormID
  // is copied to the rule.
  bezorg.Refresh();
  bezorg.First();
  TDataSet& regels = Component("Bezorgvormenregels_Table");
  regels.Insert();
  regels.FieldByName("VormID").SetValue(bezorg.FieldByName("VormID").Value());
  // Van and Kosten were never set; the stored row must give 0 for both.
  regels.Post();
  const TDbResult rij = Db().Execute("SELECT Van, Kosten FROM Bezorgvormenregels");
  ASSERT_EQ(rij.rows.size(), 1u);
  EXPECT_EQ(rij.rows[0][0].ToDouble(), 0.0);
  EXPECT_EQ(rij.rows[0][1].ToDouble(), 0.0);

  // A block shown on one line keeps its first line only.
  TDataSet& blokken = Component("Catalogusblokken_Table");
  blokken.Insert();
  blokken.FieldByName("Blokcategorie").SetAsInteger(1);
  blokken.FieldByName("Volgorde").SetAsInteger(1);
  blokken.FieldByName("Formaat3").SetAsString("L");
  // The text is cut before the line break: "Welkom" is stored without a trailing carriage return.
  blokken.FieldByName("Memo").SetAsString("Welkom\r\nin onze winkel");
  blokken.Post();
  EXPECT_EQ(Waarde("SELECT Memo FROM Catalogusblokken").ToText(), "Welkom");
}

TEST_P(DataModRecordregels, AChangedGroupIsMarkedForTheNextPublication) {
  // A date far in the past makes the new mark plain without comparing to the exact time: anything
  // after 1 January 2021, 12:00 passes.
  const QDateTime lang(QDate(2020, 1, 1), QTime(12, 0));
  Db().Execute("INSERT INTO Artikelgroepen (Omschrijving, Volgorde, editedon) VALUES ('Taarten', 1, ?)", {lang});
  TMBTable& groepen = *Dm().ArtikelGroepen_Table;
  groepen.Refresh();
  // The test stops if the group is not found, since Edit would then change whichever group happens
  // to be current.
  ASSERT_TRUE(groepen.Locate("Omschrijving", {QStringLiteral("Taarten")}));
  groepen.Edit();
  groepen.FieldByName("Omschrijving").SetAsString("Gebak");
  groepen.Post();
  const QDateTime gewijzigd = Waarde("SELECT editedon FROM Artikelgroepen WHERE Omschrijving = 'Gebak'").ToDateTime();
  EXPECT_GT(gewijzigd, lang.addYears(1)) << "marked changed now";
}

TEST_P(DataModRecordregels, CancellingAnArticleCancelsItsPendingLanguageText) {
  Db().Execute("INSERT INTO Artikels (Omschrijving) VALUES ('Taart')");
  TMBTable& artikels = *Dm().Artikels_Table;
  artikels.Refresh();
  artikels.Last();
  TDataSet& talen = Component("ArtikelenTalen_Table");
  artikels.Edit();
  talen.Insert();
  talen.FieldByName("Artikelnummer").SetValue(artikels.FieldByName("Nummer").Value());
  // Only the article is cancelled. The language row still in insert must be cancelled along with
  // it, or it could be posted later on its own.
  artikels.Cancel();
  EXPECT_EQ(talen.State(), dsBrowse);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM ArtikelenTalen").ToInt64(), 0);
}

// TEST_P only defines the cases; this line runs each of them once per engine, and without it they
// would not run.
BREVANTO_ON_BOTH_ENGINES(DataModRecordregels);

}  // namespace
