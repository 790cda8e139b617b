/*
 * Checks that customers are stripped of personal data while their records and sales stay. The plan
 * tests need no database: they turn ticked parts into a plan and compare its columns and delete
 * flags. The other tests start from three customers with linked rows and files on disk, run the
 * clean-up for some of them and compare rows, counts and folders afterwards. Customer 127 is never
 * cleaned and serves as the control. Window tests register their answers to messages before the
 * call that raises them, because such a call waits for its answer.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "data/administrations/U_Archief.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbConnection.h"
#include "relations/D_KlantOpschonen.h"
#include "support/U_TestFileSystem.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

using namespace brevanto;

namespace {

// The array starts with all parts off and the part number is the index, so an empty list gives a
// plan request with nothing ticked. The index is not checked, so a number must be below
// kOpschoonOnderdelen.
std::array<bool, kOpschoonOnderdelen> Alleen(std::initializer_list<int> delen) {
  std::array<bool, kOpschoonOnderdelen> a{};
  for (int d : delen)
    a[static_cast<size_t>(d)] = true;
  return a;
}

std::array<bool, kOpschoonOnderdelen> Alles() {
  std::array<bool, kOpschoonOnderdelen> a{};
  a.fill(true);
  return a;
}

// Stands in for the translator and returns the word unchanged, so the expected placeholders can be
// written out: "Bedrijf" with customer 125 gives "Bedrijf125".
QString Vertaal(const QString& w) {
  return w;
}

// Keeps the order of the assignments and lowers the case, so the expected lists below compare
// names and order but not capitals.
QStringList KolomNamen(const QList<rOpschoonToewijzing>& lijst) {
  QStringList uit;
  for (const auto& t : lijst)
    uit << t.kolom.toLower();
  return uit;
}

// QFile does not create folders, so the path is made first. A short write counts as failure as
// well as a file that will not open.
bool Schrijven(const QString& pad, const QByteArray& inhoud) {
  QDir().mkpath(QFileInfo(pad).absolutePath());
  QFile f(pad);
  return f.open(QIODevice::WriteOnly) && f.write(inhoud) == inhoud.size();
}

// Gives each test a fresh set of three customers in the database of the engine under test.
// Customers 125 and 126 are there to be cleaned; 127 holds the same kind of data and shows whether
// a statement reaches too far.
class KlantOpschonen : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // A fatal failure in the base class only leaves that SetUp, not this one. Without this check
    // the inserts would run on a base that is not ready.
    if (HasFatalFailure())
      return;
    for (int k : {125, 126, 127}) {
      const QString n = QString::number(k);
      // The columns filled here start with values that differ from the cleaned state, such as a
      // credit limit of 500, a budget of 3 persons and flags set to true. A column that the
      // clean-up forgets therefore shows up in the checks.
      Db().Execute(
          QStringLiteral("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Trefwoord, Contactpersoon, Plaats, "
                         "EMail, BTWnr, Kvk, Rekeningnr, Kredietlimiet, Nieuwsbrief, Bijzonderheden, li_email, "
                         "li_mshop, li_budgetpersonen, AffiliateCode, Website) VALUES (?, ?, 'TREF', 'Jan', "
                         "'Zwolle', 'jan@x.nl', 'NL1B01', '1234', 'NL91', 500, ?, 'Allergie', 'jan@x.nl', ?, "
                         "3, 'AFF', 'x.nl')"),
          {k, QStringLiteral("Bakker ") + n, true, true});
      // No Nummer is given, so the database hands one out. The tests look that number up, because
      // the placeholders of a contact person are built from it.
      Db().Execute(QStringLiteral("INSERT INTO Contactpersonen (Relatietype, Relatienummer, Volgorde, Voornaam, "
                                  "Achternaam, Telefoon, Geboortedatum) VALUES ('K', ?, 1, 'Piet', 'Smit', '06', ?)"),
                   {k, QDate(1970, 1, 2)});
      Db().Execute(
          QStringLiteral("INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Omschrijving, "
                         "Straat, Plaats, voornaam, email) VALUES ('K', ?, 'A', 1, 'Thuis', 'Dorpsstraat', "
                         "'Zwolle', 'Piet', 'p@x.nl')"),
          {k});
      Db().Execute(QStringLiteral("INSERT INTO Taken (KlantNummer, Onderwerp) VALUES (?, 'Bellen')"), {k});
      Db().Execute(QStringLiteral("INSERT INTO Agenda (Caption, Contactnummer) VALUES ('Bezoek', ?)"), {k});
      Db().Execute(QStringLiteral("INSERT INTO KlantenVrijevelden (Klantnr, Vrijveldnr, Tekst) VALUES (?, 1, 'x')"),
                   {k});
      Db().Execute(QStringLiteral("INSERT INTO subscription (klantnr, firstname, email) VALUES (?, 'Piet', 'p@x.nl')"),
                   {k});
      Db().Execute(QStringLiteral("INSERT INTO Verkoophandelingen (Klantnr) VALUES (?)"), {k});
      // The declaration needs the number of the sale just added. Each customer has one sale here,
      // so MAX finds exactly that one.
      const qint64 vh =
          Waarde(QStringLiteral("SELECT MAX(Nummer) FROM Verkoophandelingen WHERE Klantnr = ?"), {k}).ToInt64();
      Db().Execute(QStringLiteral("INSERT INTO Verzekerdeclaratie (Verkoophandelingnr, Eigennaam) VALUES (?, 'Smit')"),
                   {vh});
      // The row and the file written next belong together: customer 125 gets document number 1250,
      // stored as 1250/brief.pdf in the customer's contact folder. Code holds the customer number
      // as text, which is why later queries compare it with '125'.
      Db().Execute(QStringLiteral("INSERT INTO Bestanden (DataSource, Code, Nummer, TName, Beschrijving, FileName, "
                                  "Handelsbestand) VALUES (1, ?, ?, '', 'brief', 'brief.pdf', ?)"),
                   {n, k * 10, false});
      EXPECT_TRUE(Schrijven(GeefArchiefMapContactdocs(1, k) + QString::number(k * 10) + QStringLiteral("/brief.pdf"),
                            "%PDF-1.4\n"));
      // An archived invoice such as F125.pdf is a sales record and has to survive even a complete
      // clean-up, unlike the contact document above.
      EXPECT_TRUE(
          Schrijven(GeefArchiefMap(otFactuur, k, -1) + QStringLiteral("F") + n + QStringLiteral(".pdf"), "%PDF-1.4\n"));
    }
  }
  // Reads a single value as a number, mostly for counts; Tekst below does the same for text.
  qint64 Tel(const QString& sql, const QList<TDbValue>& p = {}) { return Waarde(sql, p).ToInt64(); }
  QString Tekst(const QString& sql, const QList<TDbValue>& p = {}) { return Waarde(sql, p).ToText(); }
  // Every column of a customer, as text, for before-and-after comparisons.
  QMap<QString, QString> KlantRij(int k) {
    const TDbResult r = Db().Execute(QStringLiteral("SELECT * FROM Klanten WHERE Nummer = ?"), {k});
    QMap<QString, QString> uit;
    // A customer that does not exist gives an empty map. Two such maps are equal, so a
    // before-and-after comparison only means something when the customer was there at the start.
    if (r.rows.empty())
      return uit;
    // PostgreSQL reports unquoted column names in lower case, while SQLite keeps them as declared.
    // Lowering the keys lets the tests use one spelling for both.
    for (qsizetype i = 0; i < r.columns.size(); ++i)
      uit.insert(r.columns[i].name.toLower(), r.rows[0][i].ToText());
    return uit;
  }
};

}  // namespace

TEST(KlantOpschonenPlan, EachPartAssignsItsOwnColumns) {
  // One part with the columns it must assign in each of the three tables. An empty list means that
  // the part must leave that table alone.
  struct rGeval {
    int deel;
    QStringList klant;
    QStringList contact;
    QStringList adres;
  };
  // Some columns belong to two parts: li_email falls under the contact details and under the
  // online account, li_name under the names and the online account. Each part must list them when
  // it is ticked alone; the check on the full plan further down makes sure they are not assigned
  // twice.
  const QList<rGeval> gevallen{
      {ooNamen,
       {"bedrijfsnaam", "trefwoord", "contactpersoon", "achternaamcontactpersoon", "aflcontactpersoon", "aanhef",
        "cpvoorletters", "cpvoornaam", "cptussenvoegsel", "cpachtervoegsel", "cpadresaanhef", "li_name", "li_surname"},
       {"aanhef", "adresaanhef", "titel", "voorletters", "voornaam", "tussenvoegsel", "achtervoegsel", "achternaam",
        "geboortedatum"},
       {"adresaanhef", "voornaam", "achternaam"}},
      {ooAdressen,
       {"straatnummer",
        "postcode",
        "plaats",
        "land",
        "aflstraatnummer",
        "aflpostcode",
        "aflplaats",
        "aflland",
        "huisnummer",
        "huisnrtoevoeging",
        "aflhuisnummer",
        "aflhuisnrtoevoeging",
        "veststraat",
        "vesthuisnummer",
        "vesthuisnrtoevoeging",
        "vestpostcode",
        "vestplaats",
        "vestland",
        "li_address",
        "li_zipcode",
        "li_town"},
       {},
       {"omschrijving", "straat", "huisnummer", "huisnrtoevoeging", "postcode", "plaats", "land"}},
      {ooTelefoonEmailWebsite,
       {"telefoon", "mobieletelefoon", "fax", "email", "afltelefoon", "aflmobieletelefoon", "aflfax", "vesttelefoon",
        "vestmobieletelefoon", "vestfax", "website", "cptelefoon", "cpmobieletelefoon", "cpemail", "li_email",
        "li_phone"},
       {"telefoon", "mobieletelefoon", "fax", "email", "skype"},
       {"telefoon", "mobieletelefoon", "fax", "skype", "email"}},
      {ooRekeningKredietBetaalinfo, {"rekeningnr", "betalinginfo", "kredietlimiet"}, {}, {}},
      {ooBtwKvk, {"btwnr", "kvk"}, {}, {}},
      {ooAanmeldingen, {"nieuwsbrief", "geenautoreview", "geenautomailcampagne"}, {}, {}},
      {ooBijzonderheden, {"bijzonderheden"}, {}, {}},
      {ooOnlineAccount,
       {"shopcode",
        "shopwachtwoord",
        "li_encpassword",
        "li_salt",
        "li_email",
        "li_name",
        "li_surname",
        "li_address",
        "li_zipcode",
        "li_town",
        "li_phone",
        "li_company",
        "li_bulkmaaltijdstd",
        "li_mshop",
        "li_budgetgarantie",
        "li_budgetoverschrijden",
        "li_bestellingonlinemuteren",
        "li_onlineorderreferentie",
        "li_ociprijzenexbtw",
        "li_budgetperpersoon",
        "li_budgetpersonen",
        "li_budgetdebiteurnr",
        "li_portionfactor"},
       {},
       {}},
      {ooAffiliates, {"affiliatecode", "affiliatecomtype", "affiliatecommission"}, {}, {}},
  };
  // Each part is planned alone, so a column that slips into the wrong part makes the comparison
  // fail.
  for (const rGeval& g : gevallen) {
    const rOpschoonPlan plan = OpschoonPlanMaken(Alleen({g.deel}), Vertaal);
    EXPECT_EQ(KolomNamen(plan.klanten), g.klant) << "part " << g.deel;
    EXPECT_EQ(KolomNamen(plan.contactpersonen), g.contact) << "part " << g.deel;
    EXPECT_EQ(KolomNamen(plan.adressen), g.adres) << "part " << g.deel;
    EXPECT_TRUE(plan.abonnementen.isEmpty());
    // None of the parts in this table may delete rows, so all five delete flags must stay off for
    // them.
    EXPECT_FALSE(plan.contactmomenten || plan.taken || plan.agenda || plan.vrijeVelden || plan.declaraties);
  }
  // The parts that delete, and the subscriptions.
  EXPECT_TRUE(OpschoonPlanMaken(Alleen({ooContactmomenten}), Vertaal).contactmomenten);
  EXPECT_TRUE(OpschoonPlanMaken(Alleen({ooTaken}), Vertaal).taken);
  EXPECT_TRUE(OpschoonPlanMaken(Alleen({ooAgenda}), Vertaal).agenda);
  EXPECT_TRUE(OpschoonPlanMaken(Alleen({ooVrijeVelden}), Vertaal).vrijeVelden);
  EXPECT_TRUE(OpschoonPlanMaken(Alleen({ooDeclaraties}), Vertaal).declaraties);
  // Only the number of assignments is checked here, not the column names.
  EXPECT_EQ(OpschoonPlanMaken(Alleen({ooAbonnementen}), Vertaal).abonnementen.size(), 18);
  // With nothing ticked the plan must report itself as empty.
  EXPECT_TRUE(OpschoonPlanMaken(Alleen({}), Vertaal).Leeg());

  // Everything: each column once; the values are bound, never written into
  // the statement.
  const rOpschoonPlan alles = OpschoonPlanMaken(Alles(), [](const QString& w) { return w + QStringLiteral("'x"); });
  // A set drops duplicates, so equal sizes prove that no column occurs twice. PostgreSQL refuses
  // an UPDATE that assigns the same column more than once.
  const QStringList kolommen = KolomNamen(alles.klanten);
  EXPECT_EQ(QSet<QString>(kolommen.begin(), kolommen.end()).size(), kolommen.size());
  // The translator used for this plan adds a quote to every word. If a translated word were pasted
  // into an expression instead of bound, that quote would turn up here.
  for (const auto& t : alles.klanten + alles.contactpersonen + alles.adressen + alles.abonnementen)
    EXPECT_FALSE(t.expressie.contains(QLatin1Char('\''))) << t.kolom.toStdString();
  const auto bedrijf = std::find_if(alles.klanten.begin(), alles.klanten.end(),
                                    [](const auto& t) { return t.kolom == QLatin1String("Bedrijfsnaam"); });
  // Must stop the test when the column is missing, because the next line reads through the
  // iterator.
  ASSERT_NE(bedrijf, alles.klanten.end());
  EXPECT_EQ(bedrijf->waarden, (QList<TDbValue>{QStringLiteral("Bedrijf'x")}));
}

TEST(KlantOpschonenPlan, CaptionsAreThePartsInOrder) {
  const QStringList b = OpschoonOnderdeelBijschriften();
  // The size is asserted first because the captions are then read by part number. The texts picked
  // below pin the order: a caption moved to another place would label the wrong part.
  ASSERT_EQ(b.size(), kOpschoonOnderdelen);
  EXPECT_EQ(b[ooNamen], QStringLiteral("Namen anonimiseren"));
  EXPECT_EQ(b[ooOnlineAccount], QStringLiteral("\"Geregistreerde klant\" / Online account"));
  EXPECT_EQ(b[ooDeclaraties], QStringLiteral("Declaraties"));
}

TEST_P(KlantOpschonen, CompleteCleanUpKeepsCustomersAndSales) {
  // Taken before the clean-up, so the untouched customer can be compared column by column at the
  // end.
  const QMap<QString, QString> ander = KlantRij(127);
  const rOpschoonUitkomst u = KlantenOpschonen(Db(), {125, 126}, OpschoonPlanMaken(Alles(), Vertaal));
  ASSERT_TRUE(u.gelukt) << u.fout.toStdString();
  EXPECT_EQ(u.klantenBijgewerkt, 2);
  EXPECT_TRUE(u.nietVerwijderd.isEmpty());
  // A placeholder is a word followed by the customer's number, which keeps cleaned customers
  // apart. The search word becomes the bare number, 125.
  EXPECT_EQ(Tekst(QStringLiteral("SELECT Bedrijfsnaam FROM Klanten WHERE Nummer = 125")), QStringLiteral("Bedrijf125"));
  EXPECT_EQ(Tekst(QStringLiteral("SELECT Trefwoord FROM Klanten WHERE Nummer = 125")), QStringLiteral("125"));
  EXPECT_EQ(Tekst(QStringLiteral("SELECT Contactpersoon FROM Klanten WHERE Nummer = 126")),
            QStringLiteral("Contactpersoon126"));
  EXPECT_EQ(Tekst(QStringLiteral("SELECT AchternaamContactpersoon FROM Klanten WHERE Nummer = 126")),
            QStringLiteral("Achternaam126"));
  // In Qt a null QString equals an empty one, so this accepts both.
  for (const char* kolom :
       {"Plaats", "EMail", "BTWnr", "Kvk", "Rekeningnr", "Bijzonderheden", "li_email", "AffiliateCode", "Website"})
    EXPECT_EQ(Tekst(QStringLiteral("SELECT %1 FROM Klanten WHERE Nummer = 125").arg(QLatin1String(kolom))), QString())
        << kolom;
  // The flags are bound as values because PostgreSQL has a real boolean type and SQLite stores
  // numbers. Nieuwsbrief goes to false but geenautoreview goes to true, since that flag is an
  // opt-out. A count of 2 means that both customers meet every condition.
  EXPECT_EQ(Tel(QStringLiteral("SELECT COUNT(*) FROM Klanten WHERE Nummer IN (125, 126) AND Kredietlimiet = 0 AND "
                               "li_budgetpersonen = 0 AND Nieuwsbrief = ? AND li_mshop = ? AND geenautoreview = ?"),
                {false, false, true}),
            2);
  // Contact persons and addresses: placeholders by their own numbers.
  const qint64 cp =
      Tel(QStringLiteral("SELECT Nummer FROM Contactpersonen WHERE Relatietype = 'K' AND Relatienummer = 125"));
  EXPECT_EQ(Tekst(QStringLiteral("SELECT Achternaam FROM Contactpersonen WHERE Nummer = ?"), {cp}),
            QStringLiteral("Achternaam") + QString::number(cp));
  // The birth date has to become NULL; a date column has no empty text to fall back on.
  EXPECT_TRUE(Waarde(QStringLiteral("SELECT Geboortedatum FROM Contactpersonen WHERE Nummer = ?"), {cp}).IsNull());
  EXPECT_EQ(Tekst(QStringLiteral("SELECT Telefoon FROM Contactpersonen WHERE Nummer = ?"), {cp}), QString());
  const qint64 ad = Tel(QStringLiteral("SELECT Nummer FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = 125"));
  EXPECT_EQ(Tekst(QStringLiteral("SELECT Omschrijving FROM Adressen WHERE Nummer = ?"), {ad}),
            QStringLiteral("Adres") + QString::number(ad));
  EXPECT_EQ(Tekst(QStringLiteral("SELECT Straat FROM Adressen WHERE Nummer = ?"), {ad}), QString());
  EXPECT_EQ(Tekst(QStringLiteral("SELECT email FROM Adressen WHERE Nummer = ?"), {ad}), QString());
  // Deleted rows, for the two customers only.
  for (const char* sql : {"SELECT COUNT(*) FROM Taken WHERE KlantNummer IN (125, 126)",
                          "SELECT COUNT(*) FROM Agenda WHERE Contactnummer IN (125, 126)",
                          "SELECT COUNT(*) FROM KlantenVrijevelden WHERE Klantnr IN (125, 126)",
                          "SELECT COUNT(*) FROM Bestanden WHERE Code IN ('125', '126')",
                          "SELECT COUNT(*) FROM Verzekerdeclaratie WHERE Verkoophandelingnr IN (SELECT Nummer FROM "
                          "Verkoophandelingen WHERE Klantnr IN (125, 126))",
                          "SELECT COUNT(*) FROM subscription WHERE klantnr IN (125, 126) AND firstname <> ''"})
    EXPECT_EQ(Tel(QString::fromLatin1(sql)), 0) << sql;
  // Subscriptions are emptied, not deleted: the query above found no first name left, yet both
  // rows are still there.
  EXPECT_EQ(Tel(QStringLiteral("SELECT COUNT(*) FROM subscription WHERE klantnr IN (125, 126)")), 2);
  for (const char* sql :
       {"SELECT COUNT(*) FROM Taken WHERE KlantNummer = 127", "SELECT COUNT(*) FROM Agenda WHERE Contactnummer = 127",
        "SELECT COUNT(*) FROM Bestanden WHERE Code = '127'"})
    EXPECT_EQ(Tel(QString::fromLatin1(sql)), 1) << sql;
  // Compares the whole row, so a change to any column of the third customer is noticed, also in
  // columns that no other check names.
  EXPECT_EQ(KlantRij(127), ander);
  // The customers, their sales and archived invoices stay; their contact
  // documents are gone.
  EXPECT_EQ(Tel(QStringLiteral("SELECT COUNT(*) FROM Klanten")), 3);
  EXPECT_EQ(Tel(QStringLiteral("SELECT COUNT(*) FROM Verkoophandelingen")), 3);
  EXPECT_TRUE(QFileInfo(GeefArchiefMap(otFactuur, 125, -1) + QStringLiteral("F125.pdf")).isFile());
  EXPECT_FALSE(QFileInfo::exists(GeefArchiefMapContactdocs(1, 125)));
  EXPECT_FALSE(QFileInfo::exists(GeefArchiefMapContactdocs(1, 126)));
  EXPECT_TRUE(QFileInfo::exists(GeefArchiefMapContactdocs(1, 127)));
}

TEST_P(KlantOpschonen, OnlyVatAndChamberNumbersWhenOnlyThatPartIsTicked) {
  QMap<QString, QString> voor = KlantRij(125);
  const qint64 taken = Tel(QStringLiteral("SELECT COUNT(*) FROM Taken"));
  const rOpschoonUitkomst u = KlantenOpschonen(Db(), {125}, OpschoonPlanMaken(Alleen({ooBtwKvk}), Vertaal));
  ASSERT_TRUE(u.gelukt) << u.fout.toStdString();
  QMap<QString, QString> na = KlantRij(125);
  EXPECT_EQ(na.value(QStringLiteral("btwnr")), QString());
  EXPECT_EQ(na.value(QStringLiteral("kvk")), QString());
  // The two cleaned columns are taken out of both copies. What remains must be equal, which proves
  // that no other column of the customer changed.
  for (const char* k : {"btwnr", "kvk"}) {
    voor.remove(QString::fromLatin1(k));
    na.remove(QString::fromLatin1(k));
  }
  EXPECT_EQ(na, voor);
  EXPECT_EQ(Tel(QStringLiteral("SELECT COUNT(*) FROM Taken")), taken);
  // The contact folder may only go when the contact moments are ticked, and here they are not.
  EXPECT_TRUE(QFileInfo::exists(GeefArchiefMapContactdocs(1, 125)));
}

TEST_P(KlantOpschonen, AFailureChangesNothing) {
  // The last of the statements fails: the deletions before it are undone.
  if (GetParam() == dePostgreSQL) {
    // PostgreSQL needs a function for the trigger to call, so two statements are run as a script.
    // From then on every update of an address row fails with a message that the test can
    // recognise.
    Db().ExecuteScript(QStringLiteral(
        "CREATE FUNCTION weiger() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'adres vergrendeld'; END $$ "
        "LANGUAGE plpgsql;\n"
        "CREATE TRIGGER weiger_adres BEFORE UPDATE ON adressen FOR EACH ROW EXECUTE FUNCTION weiger();"));
  } else {
    // In SQLite, RAISE(ABORT) undoes only the statement that failed and leaves the transaction
    // open. The earlier deletions come back only if the clean-up itself rolls back.
    Db().Execute(
        QStringLiteral("CREATE TRIGGER weiger_adres BEFORE UPDATE ON Adressen BEGIN SELECT "
                       "RAISE(ABORT, 'adres vergrendeld'); END"));
  }
  const QMap<QString, QString> voor = KlantRij(125);
  const rOpschoonUitkomst u = KlantenOpschonen(Db(), {125}, OpschoonPlanMaken(Alles(), Vertaal));
  EXPECT_FALSE(u.gelukt);
  // The text raised by the trigger must reach the caller, so the user can be told why nothing was
  // changed.
  EXPECT_TRUE(u.fout.contains(QStringLiteral("adres vergrendeld"))) << u.fout.toStdString();
  EXPECT_EQ(KlantRij(125), voor);
  // SetUp gave the customer one task and one document, and the three customers one declaration
  // each, so 1, 1 and 3 mean that no deletion was kept.
  EXPECT_EQ(Tel(QStringLiteral("SELECT COUNT(*) FROM Taken WHERE KlantNummer = 125")), 1);
  EXPECT_EQ(Tel(QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE Code = '125'")), 1);
  EXPECT_EQ(Tel(QStringLiteral("SELECT COUNT(*) FROM Verzekerdeclaratie")), 3);
  // Files cannot be rolled back, so the folder may only be removed once the database work has
  // succeeded.
  EXPECT_TRUE(QFileInfo::exists(GeefArchiefMapContactdocs(1, 125)));
  // An open transaction would draw later statements on this connection into the failed run.
  EXPECT_FALSE(Db().InTransaction());
}

TEST_P(KlantOpschonen, ACustomerDeletedByAnotherWorkstationMeanwhile) {
  // A second writer removes customer 126 and is released before the clean-up starts, so the list
  // passed below still names a customer who is gone.
  test::TOtherWriter ander(Db().Params(), QStringLiteral("DELETE FROM Klanten WHERE Nummer = 126"), true);
  ASSERT_TRUE(ander.Holds());
  ASSERT_TRUE(ander.Release());
  const rOpschoonUitkomst u = KlantenOpschonen(Db(), {125, 126}, OpschoonPlanMaken(Alles(), Vertaal));
  ASSERT_TRUE(u.gelukt) << u.fout.toStdString();
  // The count covers rows really changed, not numbers asked for: two customers were passed and one
  // was updated. The missing one is not an error, and the last check shows that it is not created
  // again.
  EXPECT_EQ(u.klantenBijgewerkt, 1);
  EXPECT_EQ(Tekst(QStringLiteral("SELECT Bedrijfsnaam FROM Klanten WHERE Nummer = 125")), QStringLiteral("Bedrijf125"));
  EXPECT_EQ(Tel(QStringLiteral("SELECT COUNT(*) FROM Klanten WHERE Nummer = 126")), 0);
}

TEST_P(KlantOpschonen, AFolderThatCannotBeRemovedIsReportedAfterTheCommit) {
  // This is the folder of document 1250 inside the contact folder of customer 125. Holding it in
  // place keeps the whole contact folder from being removed.
  const QString entry = GeefArchiefMapContactdocs(1, 125) + QStringLiteral("1250");
  test::TVastgezetteMap vast(entry);
  // Setting the immutable flag needs rights and a file system that not every machine offers, so
  // the test is skipped there instead of failing.
  if (!vast.Ok())
    GTEST_SKIP() << "chattr +i is not allowed here";
  const rOpschoonUitkomst u = KlantenOpschonen(Db(), {125}, OpschoonPlanMaken(Alleen({ooContactmomenten}), Vertaal));
  // The run still counts as a success: the database part is committed, and the folder that stayed
  // behind is only reported in nietVerwijderd.
  ASSERT_TRUE(u.gelukt) << u.fout.toStdString();
  ASSERT_EQ(u.nietVerwijderd.size(), 1);
  EXPECT_TRUE(u.nietVerwijderd.first().contains(QStringLiteral("125")));
  EXPECT_EQ(Tel(QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE Code = '125'")), 0);
}

TEST_P(KlantOpschonen, WindowRefusesMoreThanTwentyCustomers) {
  const QMap<QString, QString> voor = KlantRij(125);
  TKlantOpschonenDialoog dlg;
  // Twenty-one entries are one more than the window allows. They all name customer 125, so it is
  // the length of the list that counts, not the number of different customers.
  for (int i = 0; i < 21; ++i)
    dlg.Klantnummers << 125;
  scope->AcceptInformation(30941);
  // The single shot fires inside the event loop of exec, so it looks at the timer while the window
  // is open. A check before exec could not show that.
  QTimer::singleShot(0, &dlg, [&] { EXPECT_TRUE(dlg.Timer1->isActive()); });
  QElapsedTimer t;
  t.start();
  dlg.exec();
  // The limit is 900 and not 1000 milliseconds because Qt timers may fire slightly early. The call
  // to exec returns only because the window closes itself after the message.
  EXPECT_GE(t.elapsed(), 900) << "the check runs a second after the window opened";
  EXPECT_TRUE(scope->Shown(30941));
  EXPECT_FALSE(dlg.Opgeschoond);
  EXPECT_EQ(KlantRij(125), voor);
}

TEST_P(KlantOpschonen, WindowChoicesAnswersAndDefaultButton) {
  TKlantOpschonenDialoog dlg;
  dlg.Klantnummers = {125};
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Geselecteerde klant(en) opschonen"));
  EXPECT_TRUE(dlg.Button_Accepteren->isDefault());
  EXPECT_TRUE(dlg.Radio_Volledig->isChecked());
  // In the full mode every part is ticked but the group is disabled, so the ticks show what will
  // happen and cannot be changed.
  EXPECT_FALSE(dlg.Group_Onderdelen->isEnabled());
  for (QCheckBox* c : dlg.Check_Onderdeel)
    EXPECT_TRUE(c->isChecked());
  // A single ampersand in a Qt caption marks a shortcut key; doubled, it is shown as one plain
  // character.
  EXPECT_EQ(dlg.Check_Onderdeel[ooTelefoonEmailWebsite]->text(),
            QStringLiteral("Telefoonnummers, e-mailadressen && website"));
  // Switching to the partial mode clears every tick, so the user starts from nothing and only the
  // parts chosen on purpose are cleaned.
  dlg.Radio_Deels->setChecked(true);
  EXPECT_TRUE(dlg.Group_Onderdelen->isEnabled());
  for (QCheckBox* c : dlg.Check_Onderdeel)
    EXPECT_FALSE(c->isChecked());
  dlg.Check_Onderdeel[ooBtwKvk]->setChecked(true);

  // "No" to the question changes nothing.
  const QMap<QString, QString> voor = KlantRij(125);
  // The answer has to be set before the action runs, because the action asks its question and
  // waits inside that call.
  scope->AnswerButton(101);  // "&Nee"
  dlg.Action_AccepterenExecute();
  EXPECT_TRUE(scope->Shown(30939));
  EXPECT_EQ(KlantRij(125), voor);
  EXPECT_FALSE(dlg.Opgeschoond);

  scope->AnswerButton(100);  // "&Ja"
  // The same window is used again after the refusal, so a "No" must leave the choices as they
  // were.
  dlg.Action_AccepterenExecute();
  EXPECT_TRUE(dlg.Opgeschoond);
  EXPECT_EQ(dlg.result(), kMrOk);
  EXPECT_EQ(Tekst(QStringLiteral("SELECT BTWnr FROM Klanten WHERE Nummer = 125")), QString());
  // The company name is still the original one, which shows that only the ticked part was carried
  // out.
  EXPECT_EQ(Tekst(QStringLiteral("SELECT Bedrijfsnaam FROM Klanten WHERE Nummer = 125")), QStringLiteral("Bakker 125"));

  // Going back to the full mode ticks everything again, including the parts that were left off in
  // the partial mode.
  dlg.Radio_Volledig->setChecked(true);
  for (QCheckBox* c : dlg.Check_Onderdeel)
    EXPECT_TRUE(c->isChecked());
}

TEST_P(KlantOpschonen, EntryRunsTheWindowForTheCustomers) {
  // The function is kept and runs once the window opens, inside KlantenOpschonenUitvoeren. The
  // cast relies on that window being the clean-up dialog. Clicking the button raises the
  // confirmation question, whose answer is registered below, still before anything is opened.
  scope->AnswerForm(kMrOk, [](QDialog& form) {
    auto& dlg = static_cast<TKlantOpschonenDialoog&>(form);
    EXPECT_EQ(dlg.Klantnummers, (QList<int>{125, 126}));
    EXPECT_TRUE(dlg.Button_Accepteren->isDefault());
    dlg.Button_Accepteren->click();
  });
  scope->AnswerButton(100);  // "&Ja"
  // Returns true here because the customers were cleaned; the last check reads the database to
  // confirm it.
  EXPECT_TRUE(KlantenOpschonenUitvoeren(nullptr, {125, 126}));
  EXPECT_EQ(Tekst(QStringLiteral("SELECT Bedrijfsnaam FROM Klanten WHERE Nummer = 126")), QStringLiteral("Bedrijf126"));
}

// Runs every TEST_P of this fixture once on SQLite and once on PostgreSQL. The two plan tests are
// plain TESTs and run once.
INSTANTIATE_TEST_SUITE_P(Engines, KlantOpschonen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
