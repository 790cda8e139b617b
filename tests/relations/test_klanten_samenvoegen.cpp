// Merging customers, on both engines: everything of the sources ends up with
// the target, each source is merged whole or not at all (also when its
// process is killed midway), a row in use stops a source before anything
// is written, and the documents follow after the commit.
#include "data/administrations/U_Archief.h"
#include "data/datamodule/MBTable.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_files.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbConnection.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/D_KlantenOmzetten.h"
#include "relations/U_KlantenSamenvoegen.h"
#include "relations/U_RelatieVensters.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestFileSystem.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestWerkplek.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// These numbers also feed other values in KlantMaken: contact moment k * 10, coupon, shop and free
// field k, and the menu letter from k % 10. A replacement must keep those apart, so no two
// customers may end in the same digit, and 1 and 7 are taken by the rows that all of them share.
constexpr int kBron1 = 201;
constexpr int kBron2 = 202;
constexpr int kDoel = 300;

// The tables that point at a customer, with the column that does, and how
// many rows each customer of the fixture has there.
struct rVerwijzing {
  // Both names are pasted into the SQL text, since an identifier cannot be a bound parameter. They
  // have to be plain names that either engine accepts without quotes.
  const char* tabel;
  const char* kolom;
};
// Only tables where one column is enough to find the customer belong here. Adressen,
// Contactpersonen and Bestanden need a second condition on the kind of relation or source, so
// RijenVan counts those separately.
const QList<rVerwijzing> kVerwijzingen{
    {"Verkoophandelingen", "Klantnr"}, {"Verkoop", "Klantnr"},          {"Taken", "KlantNummer"},
    {"klantcontract", "klantnr"},      {"orderpattern", "customer"},    {"subscription", "klantnr"},
    {"Agenda", "Contactnummer"},       {"lijsten", "Klantnummer"},      {"klantaccountlinks", "klantnr"},
    {"KlantenVrijevelden", "Klantnr"}, {"kortingsboncust", "klantnr"},  {"klantenlimshop", "klantnr"},
    {"kel_klant_menutype", "klantnr"}, {"Klantcriteria", "KlantNummer"}};

// Parameterised by engine: each test starts with customers 201, 202 and 300, filled alike except
// for their credit and the values derived from their number. The other suites below that derive
// from it inherit the same start.
class KlantenSamenvoegenKlein : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the inserts would run against a database that may not be there.
    if (HasFatalFailure())
      return;
    for (int k : {kBron1, kBron2, kDoel})
      KlantMaken(k);
  }
  void TearDown() override {
    // The hook is set through a free function and outlives the test object. A test that stops at
    // an ASSERT skips its own reset, and the next merge would then call a lambda whose captured
    // locals are gone.
    KlantenSamenvoegen_SetTestHook({});
    test::TDataModTest::TearDown();
  }

  void Sql(const QString& sql, const QList<TDbValue>& p = {}) { Db().Execute(sql, p); }
  // For queries that yield a single number, such as a COUNT, MIN or MAX; only one value is read.
  qint64 Tel(const QString& sql, const QList<TDbValue>& p = {}) { return Waarde(sql, p).ToInt64(); }

  // A customer with two sales of three lines, an invoice address and two
  // other addresses, two contact persons, one row in every table that
  // points at customers, a contact moment with its file and an archived
  // invoice.
  void KlantMaken(int k) {
    const QString n = QString::number(k);
    // The raw decimals carry four places: 125000 is 12.50 and 1000000 is 100. Source 201 gets a
    // different amount, so a sum that took the wrong customer's credit would show.
    Sql(QStringLiteral("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Trefwoord, Declaratietegoed) VALUES (?, ?, ?, ?)"),
        {k, QStringLiteral("Klant ") + n, n, k == kBron1 ? TDbValue::Decimal(125000) : TDbValue::Decimal(1000000)});
    Sql(QStringLiteral("INSERT INTO Klantcriteria (KlantNummer, Omschrijving) VALUES (?, 'Vast')"), {k});
    // Type, position and description. F and P both sit at position 1, so a position is not unique
    // by itself, and the merge has to renumber the positions of a source to put them behind the
    // target's.
    const QList<std::tuple<QString, int, QString>> adressen{{QStringLiteral("F"), 1, QStringLiteral("Factuur")},
                                                            {QStringLiteral("P"), 1, QStringLiteral("Hoofd")},
                                                            {QStringLiteral("A"), 2, QStringLiteral("Magazijn")}};
    for (const auto& [soort, volgorde, omschrijving] : adressen)
      Sql(QStringLiteral("INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Omschrijving, "
                         "Straat) VALUES ('K', ?, ?, ?, ?, 'Dorpsstraat')"),
          {k, soort, volgorde, omschrijving});
    for (int v : {1, 2})
      Sql(QStringLiteral("INSERT INTO Contactpersonen (Relatietype, Relatienummer, Volgorde, Achternaam) "
                         "VALUES ('K', ?, ?, ?)"),
          {k, v, QStringLiteral("Smit %1").arg(v)});
    for (int v = 0; v < 2; ++v)
      Sql(QStringLiteral("INSERT INTO Verkoophandelingen (Klantnr) VALUES (?)"), {k});
    // The join with a derived table of three rows gives three lines for each sale, so two sales
    // become six lines. The customer number is copied from the sale onto its lines, which lets
    // Verkoop be counted by customer too.
    Sql(QStringLiteral("INSERT INTO Verkoop (Verkoophandelingnr, Klantnr) SELECT v.Nummer, v.Klantnr FROM "
                       "Verkoophandelingen v, (SELECT 1 AS r UNION ALL SELECT 2 UNION ALL SELECT 3) x "
                       "WHERE v.Klantnr = ?"),
        {k});
    Sql(QStringLiteral("INSERT INTO Taken (KlantNummer, Onderwerp) VALUES (?, 'Bellen')"), {k});
    Sql(QStringLiteral("INSERT INTO klantcontract (klantnr, contracttypenr) VALUES (?, 1)"), {k});
    Sql(QStringLiteral("INSERT INTO orderpattern (customer) VALUES (?)"), {k});
    Sql(QStringLiteral("INSERT INTO subscription (klantnr, firstname) VALUES (?, 'Piet')"), {k});
    Sql(QStringLiteral("INSERT INTO Agenda (Caption, Contactnummer) VALUES ('Bezoek', ?)"), {k});
    Sql(QStringLiteral("INSERT INTO lijsten (Omschrijving, Klantnummer) VALUES ('Lijst', ?)"), {k});
    Sql(QStringLiteral("INSERT INTO klantaccountlinks (klantnr, volgorde, tekst) VALUES (?, 1, 'Shop')"), {k});
    // One free field, one coupon, one shop and one menu type that every
    // customer has, and one of each of its own.
    Sql(QStringLiteral("INSERT INTO KlantenVrijevelden (Klantnr, Vrijveldnr, Tekst) VALUES (?, 1, ?), (?, ?, ?)"),
        {k, QStringLiteral("eigen ") + n, k, k, QStringLiteral("alleen ") + n});
    Sql(QStringLiteral("INSERT INTO kortingsboncust (bonnr, klantnr) VALUES (7, ?), (?, ?)"), {k, k, k});
    Sql(QStringLiteral("INSERT INTO klantenlimshop (klantnr, mshop) VALUES (?, 1), (?, ?)"), {k, k, k});
    // The second letter comes from the last digit: 300 gives B, 201 gives C and 202 gives D. A is
    // the type that collides.
    Sql(QStringLiteral("INSERT INTO kel_klant_menutype (klantnr, menutype) VALUES (?, 'A'), (?, ?)"),
        {k, k, QString(QChar(u'B' + (k % 10)))});
    // Code holds the customer number as text, while Nummer is the contact moment's own number.
    // That number is also the name of the folder the file is written to: 2010 for customer 201.
    Sql(QStringLiteral("INSERT INTO Bestanden (DataSource, Code, Nummer, TName, Beschrijving, FileName) "
                       "VALUES (1, ?, ?, '', 'brief', 'brief.pdf')"),
        {n, k * 10});
    // The content ends in the customer number, so after a merge the test can tell whose file lies
    // in a folder and not just that some file is there.
    test::WriteFile(GeefArchiefMapContactdocs(1, k) + QString::number(k * 10) + QStringLiteral("/brief.pdf"),
                    "%PDF-1.4 " + n.toUtf8());
    // The invoice is filed under the customer's lowest sale number, which the database hands out,
    // so the tests look the files up by customer and compare names only.
    const int verkoop =
        static_cast<int>(Tel(QStringLiteral("SELECT MIN(Nummer) FROM Verkoophandelingen WHERE Klantnr = ?"), {k}));
    test::WriteFile(GeefArchiefMap(otFactuur, k, verkoop) + QStringLiteral("F") + n + QStringLiteral(".pdf"),
                    "%PDF-1.4 factuur " + n.toUtf8());
  }

  // Every row that points at the customer, per table.
  QMap<QString, qint64> RijenVan(int k) {
    // Keyed by table name, so two snapshots can be compared as a whole with EXPECT_EQ. It holds
    // counts only: a row whose content changed but which still points at the same customer does
    // not show.
    QMap<QString, qint64> uit;
    for (const rVerwijzing& v : kVerwijzingen)
      uit.insert(QLatin1String(v.tabel), Tel(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                                 .arg(QLatin1String(v.tabel), QLatin1String(v.kolom)),
                                             {k}));
    uit.insert(QStringLiteral("Adressen"),
               Tel(QStringLiteral("SELECT COUNT(*) FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = ?"), {k}));
    uit.insert(
        QStringLiteral("Contactpersonen"),
        Tel(QStringLiteral("SELECT COUNT(*) FROM Contactpersonen WHERE Relatietype = 'K' AND Relatienummer = ?"), {k}));
    // Code is a text column, so the number is bound as text; PostgreSQL does not compare text with
    // an integer by itself.
    uit.insert(
        QStringLiteral("Bestanden"),
        Tel(QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE DataSource = 1 AND Code = ?"), {QString::number(k)}));
    // The customer's own row counts as well: 1 while the customer exists and 0 once it has been
    // merged away.
    uit.insert(QStringLiteral("Klanten"), Tel(QStringLiteral("SELECT COUNT(*) FROM Klanten WHERE Nummer = ?"), {k}));
    return uit;
  }
  QStringList Tekstlijst(const QString& sql, const QList<TDbValue>& p = {}) {
    // Takes the first column only and keeps the order of the result, so a caller that compares
    // with a fixed list needs an ORDER BY.
    QStringList uit;
    for (const TDbRow& r : Db().Execute(sql, p).rows)
      uit << r[0].ToText();
    return uit;
  }
};

TEST_P(KlantenSamenvoegenKlein, TwoCustomersMergeIntoAThirdWithEverythingTheyHad) {
  QList<std::pair<int, int>> voortgang;
  // The callback receives the number of sources done and the total, and is expected once per
  // source, after it: (1, 2) and then (2, 2).
  const rSamenvoegUitkomst u = KlantenSamenvoegen(
      Db(), {kBron1, kBron2}, kDoel, [&](int gedaan, int totaal) { voortgang << std::make_pair(gedaan, totaal); });
  ASSERT_TRUE(u.Gelukt()) << u.fout.toStdString();
  EXPECT_EQ(u.samengevoegd, (QList<int>{kBron1, kBron2}));
  EXPECT_TRUE(u.nietVerplaatst.isEmpty()) << u.nietVerplaatst.join(u' ').toStdString();
  EXPECT_EQ(voortgang, (QList<std::pair<int, int>>{{1, 2}, {2, 2}}));

  // Nothing points at the sources any more; they and their criteria are gone.
  for (int bron : {kBron1, kBron2})
    for (auto [tabel, aantal] : RijenVan(bron).asKeyValueRange())
      EXPECT_EQ(aantal, 0) << tabel.toStdString() << " of " << bron;

  const QMap<QString, qint64> doel = RijenVan(kDoel);
  // Sales, lines and the single rows of every source arrive.
  EXPECT_EQ(doel["Verkoophandelingen"], 6);
  // Three customers with two sales of three lines each: 3 * 2 * 3 = 18.
  EXPECT_EQ(doel["Verkoop"], 18);
  for (const char* t : {"Taken", "klantcontract", "orderpattern", "subscription", "Agenda", "lijsten",
                        "klantaccountlinks", "Bestanden"})
    EXPECT_EQ(doel[QLatin1String(t)], 3) << t;
  // Only its own criteria; the sources' invoice addresses are deleted, the
  // other addresses moved behind its own.
  EXPECT_EQ(doel["Klantcriteria"], 1);
  // Counted without a customer number on purpose of the check: an invoice address left behind
  // under any customer would make this more than 1.
  EXPECT_EQ(Tel(QStringLiteral("SELECT COUNT(*) FROM Adressen WHERE Adrestype = 'F'")), 1);
  // Each source starts at the next free hundred: positions 1 and 2 of 201 become 101 and 102, and
  // those of 202 become 201 and 202. The source's number is put behind the description, so the
  // origin of a moved address stays visible.
  EXPECT_EQ(Tekstlijst(QStringLiteral("SELECT Adrestype || ':' || CAST(Volgorde AS VARCHAR(10)) || ':' || "
                                      "Omschrijving FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = ? "
                                      "ORDER BY Volgorde, Adrestype"),
                       {kDoel}),
            (QStringList{"F:1:Factuur", "P:1:Hoofd", "A:2:Magazijn", "P:101:Hoofd 201", "A:102:Magazijn 201",
                         "P:201:Hoofd 202", "A:202:Magazijn 202"}));
  // Contact persons are renumbered by the same hundreds: 1 and 2 of each source become 101 and
  // 102, then 201 and 202. Their names do not tell the customers apart, so only the positions are
  // compared.
  EXPECT_EQ(Tekstlijst(QStringLiteral("SELECT Volgorde FROM Contactpersonen WHERE "
                                      "Relatietype = 'K' AND Relatienummer = ? ORDER BY Volgorde"),
                       {kDoel}),
            (QStringList{"1", "2", "101", "102", "201", "202"}));
  // Keyed rows: the target's own value stays where both had one.
  EXPECT_EQ(
      Tekstlijst(QStringLiteral("SELECT Tekst FROM KlantenVrijevelden WHERE Klantnr = ? ORDER BY Vrijveldnr"), {kDoel}),
      (QStringList{"eigen 300", "alleen 201", "alleen 202", "alleen 300"}));
  // Coupon 7 belonged to all three and remains once; 201, 202 and 300 were held by one customer
  // each.
  EXPECT_EQ(Tekstlijst(QStringLiteral("SELECT bonnr FROM kortingsboncust WHERE klantnr = ? "
                                      "ORDER BY bonnr"),
                       {kDoel}),
            (QStringList{"7", "201", "202", "300"}));
  // Shop 1, which all had, plus shops 201, 202 and 300.
  EXPECT_EQ(doel["klantenlimshop"], 4);
  EXPECT_EQ(Tekstlijst(QStringLiteral("SELECT menutype FROM kel_klant_menutype WHERE klantnr = ? ORDER BY menutype"),
                       {kDoel}),
            (QStringList{"A", "B", "C", "D"}));
  // The credits of the sources (12.50 and 100) are added to the target's
  // 100.
  EXPECT_EQ(Waarde(QStringLiteral("SELECT Declaratietegoed FROM Klanten WHERE Nummer = ?"), {kDoel}).ToDecimalRaw(),
            2125000);

  // The documents are where the target's documents are looked for.
  for (int bron : {kBron1, kBron2}) {
    const QString n = QString::number(bron);
    EXPECT_EQ(
        test::ReadFile(GeefArchiefMapContactdocs(1, kDoel) + QString::number(bron * 10) + QStringLiteral("/brief.pdf")),
        "%PDF-1.4 " + n.toUtf8());
    // For contact documents the folder of the source itself must be gone, while for the invoices
    // below it is enough that no file is left.
    EXPECT_FALSE(QFileInfo::exists(GeefArchiefMapContactdocs(1, bron)));
    EXPECT_TRUE(test::TreeOf(GeefArchiefMap(otFactuur, bron, -1)).isEmpty()) << bron;
  }
  // The folders between the customer and the file carry sale numbers from the database, so only
  // the file names are compared, sorted to be independent of the order in which the tree is read.
  QStringList facturen;
  for (const QString& f : test::TreeOf(GeefArchiefMap(otFactuur, kDoel, -1)))
    facturen << QFileInfo(f).fileName();
  facturen.sort();
  EXPECT_EQ(facturen, (QStringList{"F201.pdf", "F202.pdf", "F300.pdf"}));
}

TEST_P(KlantenSamenvoegenKlein, RefusedMergesChangeNothing) {
  // Snapshots from before the first attempt; they are compared once at the end, so they cover all
  // three calls together.
  const auto voor1 = RijenVan(kBron1);
  const auto voorDoel = RijenVan(kDoel);
  // The target among the sources.
  rSamenvoegUitkomst u = KlantenSamenvoegen(Db(), {kBron1, kDoel}, kDoel);
  EXPECT_FALSE(u.Gelukt());
  EXPECT_EQ(u.foutCode, dbeInvalidState);
  // The list holds 201 next to the target, and 201 must not have been merged before the bad entry
  // was noticed.
  EXPECT_TRUE(u.samengevoegd.isEmpty());
  // A target that does not exist.
  u = KlantenSamenvoegen(Db(), {kBron1}, 999);
  // A missing target is reported as a failure at the first source, not as a separate kind of
  // outcome.
  EXPECT_EQ(u.misluktBij, kBron1);
  EXPECT_EQ(u.foutCode, dbeNotFound);
  // Nothing chosen: nothing to do.
  u = KlantenSamenvoegen(Db(), {}, kDoel);
  // An empty list counts as success, so Gelukt alone does not tell a caller that something was
  // merged.
  EXPECT_TRUE(u.Gelukt());
  EXPECT_TRUE(u.samengevoegd.isEmpty());
  EXPECT_EQ(RijenVan(kBron1), voor1);
  EXPECT_EQ(RijenVan(kDoel), voorDoel);
}

// Throws from inside the merge at a named point through the test hook, and checks that the source
// being worked on is rolled back while a source committed before it stays merged.
TEST_P(KlantenSamenvoegenKlein, AFailureMidwayLeavesThatSourceWholeAndTheEarlierOneMerged) {
  const auto voor2 = RijenVan(kBron2);
  // The first run merges the first source and fails in the second; the
  // later runs have only the second left.
  struct rRun {
    // The name of the hook point, the sources to pass, and the passing of that point at which the
    // hook throws.
    const char* punt;
    QList<int> bronnen;
    int bij;
  };
  // In the first run the point "adressen" is passed for 201 and then for 202, so throwing at the
  // second passing hits 202. After that 201 no longer exists, and the later runs throw at the
  // first passing.
  const QList<rRun> runs{{"adressen", {kBron1, kBron2}, 2}, {"verkopen", {kBron2}, 1}, {"commit", {kBron2}, 1}};
  for (const rRun& run : runs) {
    SCOPED_TRACE(run.punt);
    int doorgang = 0;
    KlantenSamenvoegen_SetTestHook([&doorgang, &run](const char* hier) {
      // The name is compared by content, not by pointer. The counter only goes up when the name
      // matches, because of the order of the two conditions.
      if (QByteArray(hier) == run.punt && ++doorgang == run.bij)
        throw EDatabaseError(dbeInvalidState, QStringLiteral("injected"));
    });
    const rSamenvoegUitkomst u = KlantenSamenvoegen(Db(), run.bronnen, kDoel);
    // Cleared inside the loop, because the hook refers to doorgang, which ends with this pass.
    KlantenSamenvoegen_SetTestHook({});
    // Proves that the point was reached. If the name no longer existed in the merge, nothing would
    // be thrown and the run would test nothing.
    EXPECT_EQ(doorgang, run.bij);
    EXPECT_EQ(u.misluktBij, kBron2);
    EXPECT_EQ(u.fout, QStringLiteral("injected"));
    EXPECT_EQ(RijenVan(kBron2), voor2);
    // 2020 is the contact moment of 202 (202 * 10). Its folder must still be in place, since
    // documents move only after the commit that did not happen.
    EXPECT_TRUE(QFileInfo::exists(GeefArchiefMapContactdocs(1, kBron2) + QStringLiteral("2020/brief.pdf")));
  }
  EXPECT_EQ(RijenVan(kBron1)["Klanten"], 0);
  // The target's own two sales plus two of 201; nothing of 202 may have arrived in any of the
  // three runs. The same holds for the lines: 6 + 6 = 12.
  EXPECT_EQ(RijenVan(kDoel)["Verkoophandelingen"], 4);
  EXPECT_EQ(RijenVan(kDoel)["Verkoop"], 12);
}

TEST_P(KlantenSamenvoegenKlein, ASourceDeletedMeanwhileIsSkipped) {
  // Removes only the customer row. The sales, addresses and other rows of 201 stay behind without
  // a customer.
  Sql(QStringLiteral("DELETE FROM Klanten WHERE Nummer = ?"), {kBron1});
  const rSamenvoegUitkomst u = KlantenSamenvoegen(Db(), {kBron1, kBron2}, kDoel);
  ASSERT_TRUE(u.Gelukt()) << u.fout.toStdString();
  // A source that is not found is reported in a list of its own and does not stop the others, so
  // the outcome still counts as success.
  EXPECT_EQ(u.nietGevonden, QList<int>{kBron1});
  EXPECT_EQ(u.samengevoegd, QList<int>{kBron2});
  // What the deleted customer left is not taken along on a guess.
  EXPECT_EQ(RijenVan(kBron1)["Verkoophandelingen"], 2);
  // Two of its own and two of 202; with the sales left by 201 it would have been 6.
  EXPECT_EQ(RijenVan(kDoel)["Verkoophandelingen"], 4);
}

TEST_P(KlantenSamenvoegenKlein, ACustomerOrSaleInEditHereStopsThatSourceUntilTheEditEnds) {
  const auto voor = RijenVan(kBron1);
  // The table of the data module itself, in the same process as the merge, so the edit below is
  // one that this program holds.
  TMBTable& klanten = *Dm().Klanten_Table;
  if (!klanten.Active())
    klanten.Open();
  // Edit works on the current record, so the cursor must stand on the source first; otherwise the
  // edit would hold some other customer and the merge would rightly go through.
  ASSERT_TRUE(klanten.Locate(QStringLiteral("Nummer"), {kBron1}));
  klanten.Edit();
  rSamenvoegUitkomst u = KlantenSamenvoegen(Db(), {kBron1}, kDoel);
  EXPECT_EQ(u.foutCode, dbeLocked);
  EXPECT_EQ(RijenVan(kBron1), voor);
  // The edit of the customer has to end before the second half, or it would explain the next
  // refusal as well and the sale would not be tested.
  klanten.Cancel();

  TMBTable& verkopen = *Dm().Verkoophandelingen_Table;
  if (!verkopen.Active())
    verkopen.Open();
  // The highest number is the second of the two sales, so a merge that looked only at a customer's
  // first sale would not notice this edit.
  const qint64 verkoop = Tel(QStringLiteral("SELECT MAX(Nummer) FROM Verkoophandelingen WHERE Klantnr = ?"), {kBron1});
  ASSERT_TRUE(verkopen.Locate(QStringLiteral("Nummer"), {verkoop}));
  verkopen.Edit();
  u = KlantenSamenvoegen(Db(), {kBron1}, kDoel);
  EXPECT_EQ(u.foutCode, dbeLocked);
  EXPECT_EQ(RijenVan(kBron1), voor);
  verkopen.Cancel();

  // The same call as the two refused ones: nothing of a refusal lingers once the edits are
  // cancelled.
  u = KlantenSamenvoegen(Db(), {kBron1}, kDoel);
  EXPECT_TRUE(u.Gelukt()) << u.fout.toStdString();
  EXPECT_EQ(RijenVan(kBron1)["Klanten"], 0);
}

TEST_P(KlantenSamenvoegenKlein, ASaleHeldByAnotherWorkstationStopsTheSourceAtOnce) {
  if (GetParam() != dePostgreSQL)
    GTEST_SKIP() << "one workstation at a time on the embedded engine";
  // A second process with its own connection, driven by text commands that each get an answer.
  // Every answer is awaited before going on, so the sale is known to be held before the merge
  // starts.
  test::TTestWerkplek ander(test::WerkplekDatabaseArgumenten(Dm().EDBDatabase.Params()));
  ASSERT_EQ(ander.Antwoord(), "ready");
  ASSERT_EQ(ander.Opdracht("tables " + admin.Folder()), "ready");
  const qint64 verkoop = Tel(QStringLiteral("SELECT MAX(Nummer) FROM Verkoophandelingen WHERE Klantnr = ?"), {kBron1});
  ASSERT_EQ(ander.Opdracht(QStringLiteral("holdsale %1").arg(verkoop)), "holding");
  const auto voor = RijenVan(kBron1);
  QElapsedTimer klok;
  klok.start();
  rSamenvoegUitkomst u = KlantenSamenvoegen(Db(), {kBron1}, kDoel);
  // Without waiting for the lock timeout.
  EXPECT_LT(klok.elapsed(), 2000);
  EXPECT_EQ(u.foutCode, dbeLocked);
  EXPECT_EQ(RijenVan(kBron1), voor);
  // The other process still runs and only lets go of the sale; the repeated merge then brings the
  // target to 2 + 2 sales.
  ASSERT_EQ(ander.Opdracht("releasesale"), "released");
  u = KlantenSamenvoegen(Db(), {kBron1}, kDoel);
  EXPECT_TRUE(u.Gelukt()) << u.fout.toStdString();
  EXPECT_EQ(RijenVan(kDoel)["Verkoophandelingen"], 4);
}

TEST_P(KlantenSamenvoegenKlein, AFolderThatCannotBeMovedIsNamedWhileTheDataIsMerged) {
  // The folder of contact moment 2010, which is 201 * 10.
  const QString map = GeefArchiefMapContactdocs(1, kBron1) + QStringLiteral("2010");
  // Keeps the folder immovable for as long as this object lives, so it must stay in scope until
  // the last check below.
  test::TVastgezetteMap vast(map);
  if (!vast.Ok())
    GTEST_SKIP() << "chattr +i is not allowed here";
  const rSamenvoegUitkomst u = KlantenSamenvoegen(Db(), {kBron1}, kDoel);
  // The data is committed before folders are moved, so a folder that stays behind is no failure of
  // the merge; callers have to read nietVerplaatst to learn about it.
  ASSERT_TRUE(u.Gelukt()) << u.fout.toStdString();
  ASSERT_EQ(u.nietVerplaatst.size(), 1);
  EXPECT_TRUE(u.nietVerplaatst.first().endsWith(QStringLiteral("2010")));
  EXPECT_EQ(RijenVan(kBron1)["Klanten"], 0);
  // The record of the contact moment has moved to the target (1 + 1), even though its file still
  // lies in the folder of the source.
  EXPECT_EQ(RijenVan(kDoel)["Bestanden"], 2);
  // Nothing is lost: the documents stay readable where they were.
  EXPECT_EQ(test::ReadFile(map + QStringLiteral("/brief.pdf")), "%PDF-1.4 201");
}

// The wizard: the steps, the buttons, the "to" list without the chosen
// customers, the question, and the merge it runs.
TEST_P(KlantenSamenvoegenKlein, TheWizardChoosesSourcesAndTargetAndAsksFirst) {
  FormRunnerWaits() = {1, 1};
  // The word "class" is needed here: a function of the same name, the command that opens the
  // wizard, hides the class name otherwise.
  class TKlantenOmzettenNaarContactpersonen_Dialoog d(nullptr);
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(d.windowTitle(), "Klanten omzetten naar contactpersonen");
  EXPECT_EQ(d.lblStap->text(), "1/3 - Selecteer de klanten die omgezet moeten worden");
  EXPECT_TRUE(d.btnVolgende->isDefault()) << "Enter goes on from the first step";
  EXPECT_TRUE(d.btnVolgende->isVisible());
  EXPECT_FALSE(d.btnOmzetten->isVisible());
  EXPECT_EQ(d.focusWidget(), d.ViewVan);
  EXPECT_EQ(d.ViewVan->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(d.ViewNaar->selectionMode(), QAbstractItemView::SingleSelection);
  for (const char* veld : {"Debiteurnr", "Trefwoord", "Bedrijfsnaam", "Plaats"})
    EXPECT_TRUE(d.ViewVan->ColumnVisible(QLatin1String(veld))) << veld;
  EXPECT_FALSE(d.ViewVan->ColumnVisible("Declaratietegoed"));

  // Two customers chosen, in this order.
  auto RijVan = [&](int klant) {
    for (int r = 0; r < d.ViewVan->Model()->rowCount(); ++r)
      if (d.ViewVan->Model()->RowValue(r, "Nummer").ToInt64() == klant)
        return r;
    return -1;
  };
  // 202 goes first, so that the checks below can tell the order of choosing from the order of the
  // numbers.
  for (int klant : {kBron2, kBron1}) {
    const int r = RijVan(klant);
    ASSERT_GE(r, 0) << klant;
    // Select without Clear adds to what is already selected, and Rows extends it from the one cell
    // to the whole row. With Clear the second customer would replace the first.
    d.ViewVan->selectionModel()->select(d.ViewVan->Model()->index(r, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  EXPECT_EQ(d.GekozenKlanten(), (QList<int>{kBron2, kBron1}));
  // The key goes to the list, which has the focus, and must get through to the dialog's default
  // button.
  test::Toets(d.ViewVan, Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_EQ(d.Paginas->currentIndex(), 1) << "Enter pressed the default button";
  EXPECT_EQ(d.lblStap->text(), "2/3 - Selecteer de klant waar de gegevens naar overgezet moeten worden");
  EXPECT_EQ(d.DeFilterNaarLijst, (QStringList{"202", "201"}));
  // On this step Enter must not start the merge, because that cannot be undone; the button has to
  // be pressed on purpose.
  EXPECT_FALSE(d.btnOmzetten->isDefault());
  EXPECT_TRUE(d.btnOmzetten->isVisible());
  EXPECT_TRUE(d.btnVorige->isVisible());
  QList<qint64> aangeboden;
  // Walks the table behind the second list, which shows the customers really offered as a target,
  // whatever part of them is visible on the screen.
  TMBTable& naar = *d.KlantenNaar_Table;
  for (naar.First(); !naar.Eof(); naar.Next())
    aangeboden << naar.FieldByName("Nummer").AsInteger();
  EXPECT_FALSE(aangeboden.contains(kBron1));
  EXPECT_FALSE(aangeboden.contains(kBron2));
  ASSERT_TRUE(aangeboden.contains(kDoel));
  // The current record of this table is the target that the wizard will use, so the cursor has to
  // stand on it before Omzetten is called.
  ASSERT_TRUE(naar.Locate("Nummer", {kDoel}));

  // "No" changes nothing and stays on the step.
  const auto voor = RijenVan(kBron1);
  // The answer is put ready before the call, since the question is asked and answered inside
  // Omzetten.
  scope->AnswerButton(101);  // "&Nee"
  d.Omzetten();
  EXPECT_TRUE(scope->Shown(7036));
  EXPECT_EQ(d.Paginas->currentIndex(), 1);
  EXPECT_EQ(RijenVan(kBron1), voor);
  // The flag tells that the wizard changed the database, so it must still be false after a
  // refusal.
  EXPECT_FALSE(d.DatabaseUpdaten);

  // The choice of sources and target survived the "No", so a second call needs nothing but the
  // other answer.
  scope->AnswerButton(100);  // "&Ja"
  d.Omzetten();
  EXPECT_TRUE(d.DatabaseUpdaten);
  EXPECT_EQ(d.Paginas->currentIndex(), 0) << "back to the first step";
  EXPECT_EQ(d.lblStap->text(), "1/3 - Selecteer de klanten die omgezet moeten worden");
  EXPECT_EQ(d.Voortgang->value(), 100);
  EXPECT_EQ(RijenVan(kBron1)["Klanten"], 0);
  EXPECT_EQ(RijenVan(kBron2)["Klanten"], 0);
  // The target's own two sales and two of each source.
  EXPECT_EQ(RijenVan(kDoel)["Verkoophandelingen"], 6);
  EXPECT_EQ(RijVan(kBron1), -1) << "the list is read again";
  // "Vorige" and "Sluiten".
  d.Volgende();
  // Going forward and back again must work after a merge as well, with the wizard reset to its
  // first step.
  d.Vorige();
  EXPECT_EQ(d.Paginas->currentIndex(), 0);
  d.btnSluiten->click();
  EXPECT_FALSE(d.isVisible());
}

TEST_P(KlantenSamenvoegenKlein, TheCommandRunsTheWizard) {
  FormRunnerWaits() = {1, 1};
  // The form is run modally by the command, so its result is put ready first; otherwise nothing
  // would close it.
  scope->AnswerForm(QDialog::Rejected);
  // Without "class" in front the name means the function, which creates the form, runs it and
  // frees it.
  TKlantenOmzettenNaarContactpersonen_Dialoog();
  ASSERT_FALSE(scope->Forms().isEmpty());
  EXPECT_EQ(scope->Forms().last(), "KlantenOmzettenNaarContactpersonen_Dialoog");
  // The form's global pointer has to be null again, or later code would reach for a form that no
  // longer exists.
  EXPECT_EQ(KlantenOmzettenNaarContactpersonen_Dialoog, nullptr) << "freed after closing";
}

// The engine is part of the test's name, so a failure tells at once on which of the two it
// happened.
INSTANTIATE_TEST_SUITE_P(Engines, KlantenSamenvoegenKlein, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// How the wizard looks and walks with the keyboard.
class KlantenSamenvoegenBeeld : public KlantenSamenvoegenKlein {};

// A suite of its own on top of the same fixture, so that it can have its own list of engines and
// be selected by name for the run under Xvfb.
TEST_P(KlantenSamenvoegenBeeld, HowItLooks) {
  class TKlantenOmzettenNaarContactpersonen_Dialoog d(nullptr);
  test::Bekijken(d, "klanten-omzetten-1");
  // Moves on with no customer chosen by the test, so the second picture needs no selection first.
  d.Volgende();
  test::Bekijken(d, "klanten-omzetten-2");
  d.reject();
}

TEST_P(KlantenSamenvoegenBeeld, TheWizardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  class TKlantenOmzettenNaarContactpersonen_Dialoog d(nullptr);
  d.show();
  d.activateWindow();
  // A window manager activates a window some time after it was asked to. Keys sent before that
  // would end up in another window.
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  EXPECT_EQ(QApplication::focusWidget(), d.ViewVan) << test::FocusNaam();
  // A real key press through the X server, which follows the actual focus, unlike test::Toets,
  // which is handed a widget.
  test::XToetsen({"key", "Return"});
  EXPECT_EQ(d.Paginas->currentIndex(), 1) << "Enter pressed Volgende";
  EXPECT_EQ(QApplication::focusWidget(), d.ViewNaar) << test::FocusNaam();
  // Enter on the second step never merges.
  test::XToetsen({"key", "Return"});
  // No question and no vanished customer: Enter in the second list neither starts the merge nor
  // gets as far as asking.
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << "no question was asked";
  EXPECT_EQ(RijenVan(kBron1)["Klanten"], 1);
  test::XToetsen({"key", "Tab"});
  EXPECT_NE(QApplication::focusWidget(), nullptr);
  test::XToetsen({"key", "Escape"});
  EXPECT_FALSE(d.isVisible());
}

// Runs on one engine only. The prefix "Engines" is part of the filter used below.
INSTANTIATE_TEST_SUITE_P(Engines, KlantenSamenvoegenBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(KlantenSamenvoegenBeeldOpX, TheSameWindowOnXvfbWithOpenbox) {
  // The filter and the picture names are plain text, so they must follow when the suite, its
  // prefix or the names in HowItLooks change.
  test::OpXvfbHerhalen("Engines/KlantenSamenvoegenBeeld.*", {"klanten-omzetten-1", "klanten-omzetten-2"});
}

// A source of 10,000 sales merged by another process that is killed at a
// point of the merge: afterwards the source is whole, and a merge here
// finishes it.
class KlantenSamenvoegenGedood : public KlantenSamenvoegenKlein {
 protected:
  // Adds to what KlantMaken already made, so the customer ends up with 10,002 sales.
  void VeelVerkopen(int k) {
    // 10,000 sales of three lines, made by the engine in two statements.
    const QString cijfers = QStringLiteral(
        "(SELECT 0 AS c UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL "
        "SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9)");
    // Four copies of the ten digits joined without a condition give 10 * 10 * 10 * 10 = 10,000
    // rows. One arg call fills in all four places marked %1.
    Sql(QStringLiteral("INSERT INTO Verkoophandelingen (Klantnr) SELECT ? FROM %1 a, %1 b, %1 c, %1 d").arg(cijfers),
        {k});
    // NOT EXISTS leaves out the two sales that already have their lines. Without it those would
    // get three more each, and the total would be 30,012 in place of 30,006.
    Sql(QStringLiteral("INSERT INTO Verkoop (Verkoophandelingnr, Klantnr) SELECT v.Nummer, v.Klantnr FROM "
                       "Verkoophandelingen v, (SELECT 1 AS r UNION ALL SELECT 2 UNION ALL SELECT 3) x "
                       "WHERE v.Klantnr = ? AND NOT EXISTS (SELECT 1 FROM Verkoop l WHERE l.Verkoophandelingnr = "
                       "v.Nummer)"),
        {k});
  }
};

TEST_P(KlantenSamenvoegenGedood, AKilledMergeLeavesTheSourceWholeAtEveryPoint) {
  VeelVerkopen(kBron1);
  const auto voor = RijenVan(kBron1);
  ASSERT_EQ(voor["Verkoophandelingen"], 10002);
  ASSERT_EQ(voor["Verkoop"], 30006);
  // The same database arguments as the other workstation test, with the folder of the
  // administration added, so this process needs no "tables" command.
  const QStringList argumenten = test::WerkplekDatabaseArgumenten(Dm().EDBDatabase.Params()) << admin.Folder();
  // The hook points in the order of the merge: early, with the sales under way, and just before
  // the work becomes final.
  for (const char* punt : {"adressen", "verkopen", "commit"}) {
    SCOPED_TRACE(punt);
    // A new process for each point, since the previous one did not survive.
    test::TTestWerkplek ander(argumenten);
    ASSERT_EQ(ander.Antwoord(), "ready");
    // Sent without waiting for an answer, because the process dies during this command and would
    // never give one.
    ander.Zenden(QStringLiteral("merge %1 %2 %3").arg(kBron1).arg(kDoel).arg(QLatin1String(punt)));
    // The process must really have ended, within a minute, before anything is counted; until then
    // its transaction could still be open.
    ASSERT_TRUE(ander.Einde(60000));
    EXPECT_EQ(RijenVan(kBron1), voor);
  }
  // Merging for real also shows that the killed processes left no lock behind that would stop a
  // later attempt.
  const rSamenvoegUitkomst u = KlantenSamenvoegen(Db(), {kBron1}, kDoel);
  ASSERT_TRUE(u.Gelukt()) << u.fout.toStdString();
  // The lines of the source plus the target's own six.
  EXPECT_EQ(RijenVan(kDoel)["Verkoop"], 30006 + 6);
  EXPECT_EQ(RijenVan(kBron1)["Verkoop"], 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, KlantenSamenvoegenGedood, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

// On an administration of the benchmark generator: two customers with the
// most sales merged into a third, through the indexes (no statement walks
// a whole table of sale lines or appointments).
constexpr test::rBenchGrootte kGrootte{.articles = 500, .customers = 3000, .salesLines = 30000, .customerExtras = true};

// Works on generated data, without the three customers of KlantMaken, and therefore does not
// derive from the fixture above.
class KlantenSamenvoegenBench : public test::TBenchAdministratieTest {
 protected:
  KlantenSamenvoegenBench() : TBenchAdministratieTest(kGrootte) {}
  qint64 Tel(const QString& sql, const QList<TDbValue>& p = {}) { return Db().Execute(sql, p).Scalar().ToInt64(); }
};

TEST_P(KlantenSamenvoegenBench, TheBusiestCustomersMergeThroughTheIndexes) {
  // Busiest first; the customer number settles ties, so the same data gives the same three
  // customers on both engines.
  const auto rijen = Db().Execute(QStringLiteral("SELECT Klantnr, COUNT(*) FROM Verkoophandelingen WHERE Klantnr IS "
                                                 "NOT NULL GROUP BY Klantnr ORDER BY COUNT(*) DESC, Klantnr"))
                         .rows;
  ASSERT_GE(rijen.size(), 3u);
  const int bron1 = static_cast<int>(rijen[0][0].ToInt64());
  const int bron2 = static_cast<int>(rijen[1][0].ToInt64());
  const int doel = static_cast<int>(rijen[2][0].ToInt64());
  // The first source has at least as many sales as the second, so this one check covers both.
  ASSERT_GT(rijen[1][1].ToInt64(), 1);
  // The lines carry their sale's customer, as the program writes them.
  Db().Execute(QStringLiteral("UPDATE Verkoop SET Klantnr = (SELECT h.Klantnr FROM Verkoophandelingen h WHERE "
                              "h.Nummer = Verkoop.Verkoophandelingnr) WHERE Verkoophandelingnr IN (SELECT Nummer "
                              "FROM Verkoophandelingen WHERE Klantnr IN (?, ?, ?))"),
               {bron1, bron2, doel});
  auto Van = [&](const char* tabel, const char* kolom, int k) {
    return Tel(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(QLatin1String(tabel), QLatin1String(kolom)),
               {k});
  };
  // The sum over all three customers before the merge is what the target alone must have
  // afterwards, because lines only change owner.
  const qint64 regels =
      Van("Verkoop", "Klantnr", bron1) + Van("Verkoop", "Klantnr", bron2) + Van("Verkoop", "Klantnr", doel);
  ASSERT_GT(regels, 0);
  const qint64 verkopen = Van("Verkoophandelingen", "Klantnr", bron1) + Van("Verkoophandelingen", "Klantnr", bron2) +
                          Van("Verkoophandelingen", "Klantnr", doel);
  const qint64 taken =
      Van("Taken", "KlantNummer", bron1) + Van("Taken", "KlantNummer", bron2) + Van("Taken", "KlantNummer", doel);
  const qint64 contactpersonen =
      Tel(QStringLiteral("SELECT COUNT(*) FROM Contactpersonen WHERE Relatietype = 'K' AND Relatienummer IN (?, ?, ?)"),
          {bron1, bron2, doel});
  // All addresses except the invoice addresses of the two sources, which the merge deletes. The
  // target keeps its own, hence the last parameter.
  const qint64 adressen = Tel(QStringLiteral("SELECT COUNT(*) FROM Adressen WHERE Relatietype = 'K' AND "
                                             "Relatienummer IN (?, ?, ?) AND (Adrestype <> 'F' OR Relatienummer = ?)"),
                              {bron1, bron2, doel, doel});
  const qint64 momenten = Tel(QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE DataSource = 1 AND Code IN "
                                             "(?, ?, ?)"),
                              {QString::number(bron1), QString::number(bron2), QString::number(doel)});
  const qint64 klanten = Tel(QStringLiteral("SELECT COUNT(*) FROM Klanten"));

  // The two statements that meet the largest tables are served by an index.
  const QList<std::pair<const char*, const char*>> plannen{
      {"UPDATE Verkoop SET Klantnr = ? WHERE Klantnr = ?", "ZoekKlantnr"},
      {"UPDATE Agenda SET Contactnummer = ? WHERE Contactnummer = ?", "ZoekContactnummer"}};
  for (const auto& [sql, index] : plannen) {
    // Asked before the merge, while the source still has its rows. Case is ignored because
    // PostgreSQL folds unquoted names to lower case.
    const QString plan = Db().QueryPlan(QLatin1String(sql), {doel, bron1});
    EXPECT_TRUE(plan.contains(QLatin1String(index), Qt::CaseInsensitive)) << sql << "\n" << plan.toStdString();
  }

  const rSamenvoegUitkomst u = KlantenSamenvoegen(Db(), {bron1, bron2}, doel);
  ASSERT_TRUE(u.Gelukt()) << u.fout.toStdString();
  // Exactly the two sources are gone and no other customer.
  EXPECT_EQ(Tel(QStringLiteral("SELECT COUNT(*) FROM Klanten")), klanten - 2);
  EXPECT_EQ(Van("Verkoop", "Klantnr", doel), regels);
  EXPECT_EQ(Van("Verkoophandelingen", "Klantnr", doel), verkopen);
  EXPECT_EQ(Van("Taken", "KlantNummer", doel), taken);
  EXPECT_EQ(
      Tel(QStringLiteral("SELECT COUNT(*) FROM Contactpersonen WHERE Relatietype = 'K' AND Relatienummer = ?"), {doel}),
      contactpersonen);
  // Counts every type of address, so an invoice address wrongly carried over would make this too
  // high.
  EXPECT_EQ(Tel(QStringLiteral("SELECT COUNT(*) FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = ?"), {doel}),
            adressen);
  EXPECT_EQ(
      Tel(QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE DataSource = 1 AND Code = ?"), {QString::number(doel)}),
      momenten);
  for (int bron : {bron1, bron2}) {
    EXPECT_EQ(Van("Verkoop", "Klantnr", bron), 0);
    EXPECT_EQ(Van("Klantcriteria", "KlantNummer", bron), 0);
    EXPECT_EQ(Van("KlantenVrijevelden", "Klantnr", bron), 0);
  }
  // No free field twice for one customer and definition (the key).
  EXPECT_EQ(Tel(QStringLiteral("SELECT COUNT(*) FROM (SELECT Vrijveldnr FROM KlantenVrijevelden WHERE Klantnr = ? "
                               "GROUP BY Vrijveldnr HAVING COUNT(*) > 1) x"),
                {doel}),
            0);
}

INSTANTIATE_TEST_SUITE_P(Engines, KlantenSamenvoegenBench, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// The generator's merge pair (two customers of 10,000 sales with all their
// rows and documents): the source goes into the target whole, its folders
// follow once its rows are committed, and what hangs on the sales (their
// lines and payments) stays with them.
constexpr test::rBenchGrootte kPaarGrootte{.articles = 200, .customers = 500, .salesLines = 2000, .mergePair = true};

// Merges the generator's own pair and adds a count of the files on disk, to follow the documents
// as well as the rows.
class KlantenSamenvoegenPaar : public test::TBenchAdministratieTest {
 protected:
  KlantenSamenvoegenPaar() : TBenchAdministratieTest(kPaarGrootte) {}
  qint64 Tel(const QString& sql, const QList<TDbValue>& p = {}) { return Db().Execute(sql, p).Scalar().ToInt64(); }
  // The files in the customer's archive folders of every kind of sales
  // document, and in its contact moments' folder.
  int Documenten(int klant) {
    // Some kinds share a folder (the invoices and the till's invoices).
    QSet<QString> mappen;
    // Walks the enum by number from the first to the last kind, so the kinds must stay
    // consecutive. The set keeps a shared folder from being counted twice.
    for (int soort = otPrijsofferte; soort <= otExtraDocument; ++soort)
      mappen.insert(GeefArchiefMap(static_cast<TVerkoopdocumentType>(soort), klant, -1));
    int n = 0;
    for (const QString& map : mappen)
      if (QFileInfo(map).isDir())
        n += CountFilesRecursive(map);
    const QString docs = GeefArchiefMapContactdocs(1, klant);
    // A folder that does not exist counts as no files, which is what a source without documents
    // must give after the merge.
    return n + (QFileInfo(docs).isDir() ? CountFilesRecursive(docs) : 0);
  }
};

TEST_P(KlantenSamenvoegenPaar, TheGeneratedPairMergesWithItsRowsAndFolders) {
  // The generator's numbers are not fixed here; the pair is found by its search word. The check
  // for more than 0 below stops the test when it is missing.
  const int bron = static_cast<int>(
      Tel(QStringLiteral("SELECT Nummer FROM Klanten WHERE Trefwoord = ?"), {QStringLiteral("SAMENBRON")}));
  const int doel = static_cast<int>(
      Tel(QStringLiteral("SELECT Nummer FROM Klanten WHERE Trefwoord = ?"), {QStringLiteral("SAMENDOEL")}));
  ASSERT_GT(bron, 0);
  ASSERT_GT(doel, 0);
  auto Van = [&](const char* tabel, const char* kolom, int k) {
    return Tel(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(QLatin1String(tabel), QLatin1String(kolom)),
               {k});
  };
  // What the generator promises of each.
  for (int k : {bron, doel}) {
    EXPECT_EQ(Van("Verkoophandelingen", "Klantnr", k), 10000);
    EXPECT_EQ(Van("Verkoop", "Klantnr", k), 30000);
    EXPECT_EQ(Van("Taken", "KlantNummer", k), 1000);
    EXPECT_EQ(Van("klantcontract", "klantnr", k), 10);
    EXPECT_EQ(Van("Agenda", "Contactnummer", k), 100);
    EXPECT_EQ(
        Tel(QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE DataSource = 1 AND Code = ?"), {QString::number(k)}),
        100);
    EXPECT_EQ(Van("Klantcriteria", "KlantNummer", k), 3);
  }
  const qint64 definities = Tel(QStringLiteral("SELECT COUNT(*) FROM KlantenVrijeveldenDef"));
  // With a single definition the target would have it already, (1 + 1) / 2 = 1, and no free field
  // would have to move.
  ASSERT_GT(definities, 1);
  EXPECT_EQ(Van("KlantenVrijevelden", "Klantnr", bron), definities);
  // The target has half of the definitions, rounded up: with 5 definitions it has 3. So some
  // fields of the source collide and others are new to the target.
  EXPECT_EQ(Van("KlantenVrijevelden", "Klantnr", doel), (definities + 1) / 2);
  // Counted over the whole table: payments hang on a sale and not on a customer, so a merge must
  // leave their number alone.
  const qint64 betalingen = Tel(QStringLiteral("SELECT COUNT(*) FROM Verkoopbetalingen"));
  EXPECT_GE(betalingen, 20000);
  // Counted before the merge, because the hook and the final checks compare with these numbers.
  const int bronDocs = Documenten(bron);
  const int doelDocs = Documenten(doel);
  // 1,000 invoices, 100 delivery notes and 100 letters each.
  EXPECT_EQ(bronDocs, 1200);
  EXPECT_EQ(doelDocs, 1200);
  const qint64 klanten = Tel(QStringLiteral("SELECT COUNT(*) FROM Klanten"));

  // Right after the commit the source is gone and its folders still wait.
  int mappenPunt = 0;
  // The hook is called at every point of the merge; only "mappen", between the commit and the
  // moving of the folders, matters here.
  KlantenSamenvoegen_SetTestHook([&](const char* punt) {
    if (QByteArray(punt) != "mappen")
      return;
    ++mappenPunt;
    // No open transaction means that the missing customer seen on the next line is committed and
    // not a state that could still be rolled back.
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(Van("Klanten", "Nummer", bron), 0);
    EXPECT_EQ(Documenten(bron), bronDocs);
  });
  const rSamenvoegUitkomst u = KlantenSamenvoegen(Db(), {bron}, doel);
  // The hook refers to locals of this test, so it is taken away as soon as the merge returns.
  KlantenSamenvoegen_SetTestHook({});
  ASSERT_TRUE(u.Gelukt()) << u.fout.toStdString();
  // Once for one source. It also shows that the checks inside the hook have run at all.
  EXPECT_EQ(mappenPunt, 1);
  EXPECT_TRUE(u.nietVerplaatst.isEmpty()) << u.nietVerplaatst.join(u' ').toStdString();

  EXPECT_EQ(Tel(QStringLiteral("SELECT COUNT(*) FROM Klanten")), klanten - 1);
  EXPECT_EQ(Van("Verkoophandelingen", "Klantnr", doel), 20000);
  EXPECT_EQ(Van("Verkoop", "Klantnr", doel), 60000);
  EXPECT_EQ(Van("Taken", "KlantNummer", doel), 2000);
  EXPECT_EQ(Van("klantcontract", "klantnr", doel), 20);
  EXPECT_EQ(Van("Agenda", "Contactnummer", doel), 200);
  EXPECT_EQ(Van("lijsten", "Klantnummer", doel), 4);
  EXPECT_EQ(
      Tel(QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE DataSource = 1 AND Code = ?"), {QString::number(doel)}),
      200);
  // Each definition once; the target's own criteria only.
  EXPECT_EQ(Van("KlantenVrijevelden", "Klantnr", doel), definities);
  EXPECT_EQ(Van("Klantcriteria", "KlantNummer", doel), 3);
  // The target's own four plus three of the source, whose invoice address is not taken along.
  EXPECT_EQ(Tel(QStringLiteral("SELECT COUNT(*) FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = ?"), {doel}),
            4 + 3);
  EXPECT_EQ(Tel(QStringLiteral("SELECT COUNT(*) FROM Verkoopbetalingen")), betalingen);
  EXPECT_EQ(Documenten(bron), 0);
  // 1,200 + 1,200 = 2,400: a file that overwrote another of the same name on the way would make
  // the total lower.
  EXPECT_EQ(Documenten(doel), bronDocs + doelDocs);
}

INSTANTIATE_TEST_SUITE_P(Engines, KlantenSamenvoegenPaar, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
