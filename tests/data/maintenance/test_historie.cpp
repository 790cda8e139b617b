// The history archive (written as an administration backup) and the zeroing
// of stock, purchases and old sales on a real administration, on both
// engines: the archive reads back before anything goes, a failed archive
// leaves every row, and each zeroing happens whole or not at all.
#include "data/maintenance/D_InkoopEnVerkoopOpNulZetten.h"
#include "data/datamodule/MBTable.h"
#include "data/administrations/U_Archief.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/administrations/U_DbVerbinding.h"
#include "data/maintenance/U_HistorieNulzetten.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "data/administrations/U_Mappen.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NumbersAndDates.h"
#include "foundation/U_files.h"
#include "shell/services/U_Reservekopie.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// QFile does not make folders, so the parent path is made first, and an existing file is
// overwritten. A failed open ends only this helper: ASSERT_TRUE returns from here and marks the
// test failed, but the calling test runs on.
void Bestand(const QString& pad, const QByteArray& inhoud = "x") {
  QDir().mkpath(QFileInfo(pad).absolutePath());
  QFile f(pad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(inhoud);
}

// An administration with stock, purchases and sales, on the engine of the
// test.
class Historie : public ::testing::TestWithParam<tDbEngine> {
 protected:
  // The steps build on each other: the move to PostgreSQL comes before the tables are opened, so
  // that they open on the engine under test. A failed ASSERT here keeps the test body from
  // running.
  void SetUp() override {
    ASSERT_TRUE(admin.Verbinden());
    admin.VersieActueel();
    if (GetParam() == dePostgreSQL)
      admin.NaarPostgres();
    ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
  }
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  // Takes a query with a single number as its result, such as a count or a max.
  qint64 Tel(const QString& sql) { return Db().Execute(sql).Scalar().ToInt64(); }

  // count sales dated `datum`, each with one line and one invoice with one
  // invoice line.
  void Verkopen(int aantal, QDate datum, bool open = false, QDate levering = QDate()) {
    // One transaction covers the whole loop. The batch test makes 1200 sales at four inserts each,
    // and committing each of those 4800 separately would be slow.
    Db().StartTransaction();
    for (int i = 0; i < aantal; ++i) {
      // A sale without a valid delivery date gets an empty value, which the database holds as
      // NULL. The open mark is written as true or false here, so a sale without a mark needs a
      // separate UPDATE.
      Db().Execute("INSERT INTO Verkoophandelingen (Datum, leveringsdatum, NogBehandelen) VALUES (?, ?, ?)",
                   {datum, levering.isValid() ? TDbValue(levering) : TDbValue(), open});
      // Reading back the highest number works alike on both engines, but it finds the new sale
      // only while numbers go up and nothing else inserts in between.
      const qint64 nummer = Tel("SELECT max(Nummer) FROM Verkoophandelingen");
      Db().Execute("INSERT INTO Verkoop (Verkoophandelingnr, Artikelnr, Aantal) VALUES (?, 1, 1)", {nummer});
      Db().Execute("INSERT INTO Factuur (Verkoophandelingnr) VALUES (?)", {nummer});
      const qint64 factuur = Tel("SELECT max(Nummer) FROM Factuur");
      // This row hangs on the invoice and not on the sale, so a deletion has to reach it through
      // Factuur.
      Db().Execute("INSERT INTO Factuurartikel (FactuurReferentieNummer, Artikelnr) VALUES (?, 1)", {factuur});
    }
    Db().Commit();
  }
  // Makes articles 1 to 3, each with a stock row, a stock mutation and a purchase of one line. The
  // amounts are fixed because tests count on them: a stock of 5 each gives the sum of 15 looked
  // for in the archive.
  void VoorraadEnInkoop() {
    for (int i = 1; i <= 3; ++i) {
      Db().Execute(
          "INSERT INTO Artikels (Nummer, Omschrijving, Voorraad, Comvoorraad, GeplandInkomend, GeplandUitgaand, "
          "netstock) VALUES (?, 'A', 5, 4, 3, 2, 1)",
          {i});
      Db().Execute("INSERT INTO artikelvoorraad (artikelnr) VALUES (?)", {i});
      Db().Execute("INSERT INTO voorraadmutaties (artikelnr, mutatie) VALUES (?, 5)", {i});
      Db().Execute("INSERT INTO Inkoophandelingen (Leveranciersnr) VALUES (?)", {i});
      // The loop number serves as article number and as purchase number, which counts on
      // Inkoophandelingen numbering its rows from 1.
      Db().Execute("INSERT INTO Inkoop (Artikelnr, Inkoophandelingnr) VALUES (?, ?)", {i, i});
    }
  }
  // Everything a zeroing could touch, as counts and sums.
  QString Stand() {
    // The nine results become one text, so a single comparison before and after covers them all.
    // The articles of VoorraadEnInkoop add 3 x (5 + 4 + 3 + 2 + 1) = 45 to the last number. A
    // change that leaves every count and sum equal goes unnoticed.
    QStringList delen;
    for (const char* sql :
         {"SELECT count(*) FROM Verkoophandelingen", "SELECT count(*) FROM Verkoop", "SELECT count(*) FROM Factuur",
          "SELECT count(*) FROM Factuurartikel", "SELECT count(*) FROM Inkoop",
          "SELECT count(*) FROM Inkoophandelingen", "SELECT count(*) FROM artikelvoorraad",
          "SELECT count(*) FROM voorraadmutaties",
          "SELECT sum(Voorraad + Comvoorraad + GeplandInkomend + GeplandUitgaand + netstock) FROM Artikels"})
      delen << Db().Execute(sql).Scalar().ToText();
    return delen.join(" ");
  }

  // Declared before admin, so the scripted presenter is in place before the administration is made
  // and goes only after it has been cleaned up.
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
};

TEST_P(Historie, StockAndPurchasesGoToZero) {
  VoorraadEnInkoop();
  VoorraadOpNulZetten(Db());
  // The three articles of the test; the opening made the order surcharge
  // article besides them.
  EXPECT_EQ(Tel("SELECT count(*) FROM Artikels WHERE Voorraad = 0 AND Comvoorraad = 0 AND GeplandInkomend = 0 AND "
                "GeplandUitgaand = 0 AND netstock = 0 AND Omschrijving <> 'Ordertoeslag'"),
            3);
  // The articles themselves stay with their amounts at zero, while the rows in these two tables
  // are deleted.
  EXPECT_EQ(Tel("SELECT count(*) FROM artikelvoorraad"), 0);
  EXPECT_EQ(Tel("SELECT count(*) FROM voorraadmutaties"), 0);
  EXPECT_EQ(Tel("SELECT count(*) FROM Inkoop"), 3) << "purchases are a step of their own";
  InkoopVerwijderen(Db());
  EXPECT_EQ(Tel("SELECT count(*) FROM Inkoop"), 0);
  EXPECT_EQ(Tel("SELECT count(*) FROM Inkoophandelingen"), 0);
  EXPECT_EQ(Tel("SELECT count(*) FROM Artikels WHERE Omschrijving <> 'Ordertoeslag'"), 3);
}

TEST_P(Historie, OldSalesGoWithTheirLinesAndInvoicesInBatches) {
  const QDate grens(2025, 12, 31);
  Verkopen(1200, grens);
  Verkopen(2, grens.addDays(1));
  Verkopen(3, grens.addDays(-10), /*open=*/true);
  // The result lists the sales deleted per batch: 501 + 500 + 199 = 1200, which includes those
  // dated on the limit itself. The 2 of a day later and the 3 open ones stay, hence the 5 in the
  // counts below.
  EXPECT_EQ(VerkopenVerwijderen(Db(), VerkoopSelectie(false, grens, true)), QList<int>({501, 500, 199}));
  EXPECT_EQ(Tel("SELECT count(*) FROM Verkoophandelingen"), 5);
  EXPECT_EQ(Tel("SELECT count(*) FROM Verkoop"), 5);
  EXPECT_EQ(Tel("SELECT count(*) FROM Factuur"), 5);
  EXPECT_EQ(Tel("SELECT count(*) FROM Factuurartikel"), 5);
  EXPECT_EQ(Tel("SELECT count(*) FROM Verkoop V JOIN Verkoophandelingen H ON V.Verkoophandelingnr = H.Nummer"), 5)
      << "the lines left belong to the sales left";
  // Nothing selected: no deletion of lines at all.
  EXPECT_TRUE(VerkopenVerwijderen(Db(), VerkoopSelectie(false, grens, true)).isEmpty());
  // Without keeping the open ones, they go too.
  EXPECT_EQ(VerkopenVerwijderen(Db(), VerkoopSelectie(false, grens, false)), QList<int>({3}));
  EXPECT_EQ(Tel("SELECT count(*) FROM Verkoophandelingen"), 2);
}

TEST_P(Historie, KeepingOpenSalesKeepsThoseWithoutAMark) {
  const QDate grens(2025, 12, 31);
  Verkopen(2, grens.addDays(-3));
  Verkopen(1, grens.addDays(-3), /*open=*/true);
  Verkopen(1, grens.addDays(-3));
  // The highest number is the sale made last, which is why that one has a Verkopen call of its own
  // just above.
  Db().Execute(
      "UPDATE Verkoophandelingen SET NogBehandelen = NULL WHERE Nummer = (SELECT max(Nummer) FROM "
      "Verkoophandelingen)");
  // In SQL, NULL <> true gives NULL and not true, so the condition passes over the sale without a
  // mark. Of the four old sales only the two marked false go.
  EXPECT_EQ(VerkopenVerwijderen(Db(), VerkoopSelectie(false, grens, true)), QList<int>({2}));
  EXPECT_EQ(Tel("SELECT count(*) FROM Verkoophandelingen WHERE NogBehandelen IS NULL"), 1)
      << "a sale whose mark was never set is kept with its lines";
  EXPECT_EQ(Tel("SELECT count(*) FROM Verkoophandelingen"), 2);
  EXPECT_EQ(Tel("SELECT count(*) FROM Verkoop"), 2);
  EXPECT_EQ(Tel("SELECT count(*) FROM Factuur"), 2);
  // Not keeping them: every old sale goes.
  EXPECT_EQ(VerkopenVerwijderen(Db(), VerkoopSelectie(false, grens, false)), QList<int>({2}));
  EXPECT_EQ(Tel("SELECT count(*) FROM Verkoophandelingen"), 0);
}

TEST_P(Historie, TheDeliveryDateCountsAndASaleWithoutOneCountsByItsDate) {
  const QDate grens(2025, 6, 30);
  Verkopen(1, grens.addDays(5), false, grens.addDays(-1));  // delivered before: goes
  Verkopen(1, grens.addDays(-5), false, grens.addDays(1));  // delivered after: stays
  Verkopen(1, grens);                                       // no delivery date, on the date: goes
  Verkopen(1, grens.addDays(1));                            // no delivery date, after: stays
  VerkopenVerwijderen(Db(), VerkoopSelectie(true, grens, true));
  EXPECT_EQ(Tel("SELECT count(*) FROM Verkoophandelingen"), 2);
  // A total of 2 does not show which sales stayed. One must be without a delivery date (dated 1
  // July) and the other with one (dated 25 June, delivered 1 July).
  EXPECT_EQ(Tel("SELECT count(*) FROM Verkoophandelingen WHERE leveringsdatum IS NULL"), 1);
}

TEST_P(Historie, AFailingDeletionLeavesEveryRow) {
  Verkopen(4, QDate(2020, 1, 1));
  const QString voor = Stand();
  // The lines' table is gone: the invoices deleted before must come back.
  admin.DataMod().BestandenSluiten(true);
  // The tables were closed first so that no open query on Verkoop stands in the way of the rename.
  Db().Execute("ALTER TABLE Verkoop RENAME TO verkoop_weg");
  // The limit lies after all four sales, so there is real work to undo when the missing table
  // raises the error.
  EXPECT_THROW(VerkopenVerwijderen(Db(), VerkoopSelectie(false, QDate(2021, 1, 1), false)), EDatabaseError);
  // The name has to be back before Stand can count Verkoop. On PostgreSQL this statement also
  // needs the failed transaction to be rolled back, since until then the connection refuses
  // further statements.
  Db().Execute("ALTER TABLE verkoop_weg RENAME TO Verkoop");
  EXPECT_EQ(Stand(), voor);
}

TEST_P(Historie, TheArchiveHoldsTheFolderAndADatabaseThatReadsBack) {
  VoorraadEnInkoop();
  // Four files set the limits of the archive: the two in ordinary subfolders must go in, the one
  // in Trash and the one starting with a dot must stay out.
  Bestand(admin.Folder() + "/archive/klant/factuur.rtf");
  Bestand(admin.Folder() + "/Trash/oud.txt");
  Bestand(admin.Folder() + "/texts/notitie.rvf");
  Bestand(admin.Folder() + "/.verborgen");
  const QString archief = GeefHistorieMap() + "/Winkel (31-12-2025).brhz";
  ASSERT_TRUE(MaakReservekopie(archief, true, false));
  ASSERT_TRUE(QFileInfo::exists(archief));
  EXPECT_TRUE(QDir(GeefHistorieMap()).entryList({"*.part*"}, QDir::AllEntries | QDir::Hidden).isEmpty())
      << "no work file is left";
  EXPECT_TRUE(admin.DataMod().Klanten_Table->Active()) << "the tables are open again";
  EXPECT_TRUE(scope->Dialogs().isEmpty());

  // The database inside is a SQLite file on both engines.
  const QString database = QDir(admin.Folder()).relativeFilePath(LokaalDatabaseBestand(GeefDatabaseMap()));
  QTemporaryDir werk;
  ASSERT_TRUE(werk.isValid());
  QStringList inhoud;
  QString fout;
  // The function selects the entries to unpack into werk, while inhoud also receives the names of
  // entries that are not unpacked. That is how the checks below can see the whole content.
  ASSERT_TRUE(ZipControleren(
      {archief}, [&](const QString& naam) { return naam == database; }, werk.path(), inhoud, fout))
      << fout.toStdString();
  EXPECT_TRUE(inhoud.contains("archive/klant/factuur.rtf"));
  EXPECT_TRUE(inhoud.contains("texts/notitie.rvf"));
  EXPECT_FALSE(inhoud.contains("Trash/oud.txt"));
  EXPECT_FALSE(inhoud.contains(".verborgen"));
  const QString backup = QDir(admin.Folder()).relativeFilePath(GeefBackupNaam(edbtStandaad, 1));
  EXPECT_TRUE(inhoud.contains(backup)) << "the fresh standard backup goes along";
  ASSERT_TRUE(inhoud.contains(database));
  EXPECT_EQ(QDir(werk.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"db"})
      << "only the database was unpacked";
  // The database inside holds the stock as it was.
  {
    // Opened as SQLite whatever the engine of the test. The sum is 3 articles x 5 = 15.
    TDbConnectionParams p;
    p.engine = deSQLite;
    p.file = werk.filePath(database);
    auto db = TDbConnection::Open(p);
    EXPECT_EQ(db->Execute("SELECT sum(Voorraad) FROM Artikels").Scalar().ToInt64(), 15);
  }
  // A damaged archive does not pass.
  QFile f(archief);
  // ReadWrite keeps the existing content, where WriteOnly would empty the file. Only 64 bytes in
  // the middle change and the length stays the same. Closing the file writes them out before the
  // check reads it.
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.seek(f.size() / 2);
  f.write(QByteArray(64, '\x55'));
  f.close();
  EXPECT_FALSE(ZipControleren({archief}, {}, {}, inhoud, fout));
  EXPECT_FALSE(fout.isEmpty());
}

TEST_P(Historie, TheWindowArchivesFirstAndThenZeroesWhatWasAskedFor) {
  VoorraadEnInkoop();
  // The dates follow the current year: 1 June of last year falls before the proposed limit of 31
  // December and today falls after it, so 3 sales go and 2 stay in any year.
  Verkopen(3, QDate(QDate::currentDate().year() - 1, 6, 1));
  Verkopen(2, QDate::currentDate());
  TInkoopEnVerkoopOpNulZettenDialoog venster;
  EXPECT_TRUE(venster.CheckBox_Historie->isChecked());
  EXPECT_FALSE(venster.CheckBox_Voorraad->isChecked());
  EXPECT_EQ(venster.DateEdit_Datum->date(), LastDayOfPreviousYear());
  EXPECT_TRUE(venster.Radio_Datum->isChecked());
  EXPECT_TRUE(venster.CheckBox_OpenBehouden->isChecked());
  venster.CheckBox_Voorraad->setChecked(true);
  venster.CheckBox_Verkoop->setChecked(true);
  // The window is never shown, so isVisible would be false in any case. isHidden tells whether the
  // box itself was hidden.
  EXPECT_FALSE(venster.GroupBox_Verkoop->isHidden());
  const QString archief = GeefHistorieMap() + "/gekozen.brhz";
  // All answers are set up before the click, because the click runs through every question before
  // it returns. They stand in the order of asking: file name, stock, sales. Purchases were not
  // ticked, so 7031 must not appear.
  scope->AnswerFileDialog({archief});
  scope->AnswerButton(100);  // stock
  scope->AnswerButton(100);  // sales
  EXPECT_TRUE(venster.Button_AccepterenClick());
  ASSERT_EQ(scope->FileDialogs().size(), 1);
  EXPECT_EQ(scope->FileDialogs()[0].fileName, HistorieBestandsnaamVoorstel(admin.Folder(), QDate::currentDate()));
  EXPECT_TRUE(QFileInfo::exists(archief));
  EXPECT_TRUE(scope->Shown(7030));
  EXPECT_TRUE(scope->Shown(7032));
  EXPECT_FALSE(scope->Shown(7031));
  EXPECT_EQ(Tel("SELECT count(*) FROM voorraadmutaties"), 0);
  EXPECT_EQ(Tel("SELECT count(*) FROM Verkoophandelingen"), 2);
  EXPECT_EQ(Tel("SELECT count(*) FROM Inkoop"), 3);
  EXPECT_EQ(venster.result(), 1);
  EXPECT_TRUE(admin.DataMod().Klanten_Table->Active());
}

TEST_P(Historie, AFailedArchiveLeavesEveryRowInPlace) {
  VoorraadEnInkoop();
  Verkopen(3, QDate(2020, 1, 1));
  const QString voor = Stand();
  // The chosen folder cannot take a file (a file stands where its parent
  // folder should be, which stops the superuser too).
  Bestand(GeefHistorieMap() + "/geenmap");
  const QString archief = GeefHistorieMap() + "/geenmap/historie.brhz";
  TInkoopEnVerkoopOpNulZettenDialoog venster;
  venster.CheckBox_Voorraad->setChecked(true);
  venster.CheckBox_Inkoop->setChecked(true);
  venster.CheckBox_Verkoop->setChecked(true);
  venster.DateEdit_Datum->setDate(QDate(2021, 1, 1));
  scope->AnswerFileDialog({archief});
  scope->AnswerButton(1);  // the warning
  EXPECT_FALSE(venster.Button_AccepterenClick());
  ASSERT_EQ(scope->Dialogs().size(), 1) << "no zeroing was asked";
  // The two texts are joined because the path may stand in either of them.
  EXPECT_TRUE((scope->Dialogs()[0].content + scope->Dialogs()[0].instruction).contains("geenmap"));
  EXPECT_EQ(Stand(), voor);
  // The window stays usable after a failure, and the second half of this test clicks the same
  // window again with the same boxes ticked.
  EXPECT_TRUE(venster.Button_Accepteren->isEnabled());
  EXPECT_TRUE(admin.DataMod().Klanten_Table->Active());

  // An existing archive of the chosen name stays as it was when the new one fails.
  scope->Clear();
  const QString bestaand = GeefHistorieMap() + "/bestaand.brhz";
  Bestand(bestaand, "oud");
  QFile::remove(GeefHistorieMap() + "/geenmap");
  // A folder with the name of the work file prevents a file of that name from being opened, so the
  // archive fails before it can replace the existing one.
  QDir().mkpath(GeefHistorieMap() + "/bestaand.brhz.part1");  // the work file cannot be made
  scope->AnswerFileDialog({bestaand});
  scope->AnswerButton(1);
  EXPECT_FALSE(venster.Button_AccepterenClick());
  EXPECT_EQ(Stand(), voor);
  QFile oud(bestaand);
  ASSERT_TRUE(oud.open(QIODevice::ReadOnly));
  EXPECT_EQ(oud.readAll(), "oud");
}

TEST_P(Historie, CancellingTheSaveWindowStillZeroesWithoutAnArchive) {
  VoorraadEnInkoop();
  // Counted beforehand, so the check at the end does not depend on the folder being empty.
  const int archieven = static_cast<int>(QDir(GeefHistorieMap()).entryList(QDir::Files).size());
  TInkoopEnVerkoopOpNulZettenDialoog venster;
  venster.CheckBox_Voorraad->setChecked(true);
  scope->CancelFileDialog();
  scope->AnswerButton(100);
  EXPECT_TRUE(venster.Button_AccepterenClick());
  EXPECT_EQ(Tel("SELECT count(*) FROM voorraadmutaties"), 0);
  EXPECT_EQ(QDir(GeefHistorieMap()).entryList(QDir::Files).size(), archieven);
}

TEST_P(Historie, NoSkipsOnlyThatStep) {
  VoorraadEnInkoop();
  TInkoopEnVerkoopOpNulZettenDialoog venster;
  venster.CheckBox_Historie->setChecked(false);
  venster.CheckBox_Voorraad->setChecked(true);
  venster.CheckBox_Inkoop->setChecked(true);
  // The questions come in the order stock, purchases, so the 101 falls on stock. Its 3 mutations
  // stay, the purchases go, and the click still reports success.
  scope->AnswerButton(101);  // stock: no
  scope->AnswerButton(100);  // purchases: yes
  EXPECT_TRUE(venster.Button_AccepterenClick());
  EXPECT_TRUE(scope->FileDialogs().isEmpty());
  EXPECT_EQ(Tel("SELECT count(*) FROM voorraadmutaties"), 3);
  EXPECT_EQ(Tel("SELECT count(*) FROM Inkoop"), 0);
}

TEST_P(Historie, OnAHostedDesktopThereIsNoArchiveAndOneMoreQuestionFirst) {
  VoorraadEnInkoop();
  // The destructor puts the setting back even when an ASSERT leaves the test early, otherwise
  // later tests would run in cloud mode. The cache is cleared after each write so that the next
  // read sees the new value.
  struct TCloud {
    TCloud() { Zetten("TRUE"); }
    ~TCloud() { Zetten("FALSE"); }
    static void Zetten(const char* waarde) {
      LokaleInstellingOpslaan("CloudMode", waarde);
      InstellingenCacheWissen();
    }
  } cloud;
  ASSERT_TRUE(CloudModus());
  // Made after the setting was switched on, because the state of the archive box is checked
  // straight after construction.
  TInkoopEnVerkoopOpNulZettenDialoog venster;
  EXPECT_FALSE(venster.CheckBox_Historie->isChecked());
  EXPECT_TRUE(venster.CheckBox_Historie->isHidden());
  venster.CheckBox_Inkoop->setChecked(true);
  scope->AnswerButton(101);  // no: nothing at all
  EXPECT_FALSE(venster.Button_AccepterenClick());
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(scope->Shown(31200));
  EXPECT_EQ(Tel("SELECT count(*) FROM Inkoop"), 3);

  // The same window is clicked again. The first yes answers the extra question 31200, the second
  // the question on purchases, 7031.
  scope->AnswerButton(100);  // yes
  scope->AnswerButton(100);  // purchases: yes
  EXPECT_TRUE(venster.Button_AccepterenClick());
  EXPECT_TRUE(scope->FileDialogs().isEmpty());
  EXPECT_TRUE(scope->Shown(7031));
  EXPECT_EQ(Tel("SELECT count(*) FROM Inkoop"), 0);
}

// Runs each TEST_P above once per engine. The value arrives in SetUp through GetParam, and
// EngineName supplies the name shown for each run.
INSTANTIATE_TEST_SUITE_P(Engines, Historie, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// Compares text only and needs no administration, so it runs once and not per engine. The alias H
// in the condition must be given to Verkoophandelingen by the query that uses it.
TEST(HistorieSelectie, TheConditionOnTheSales) {
  const QDate d(2025, 12, 31);
  EXPECT_EQ(VerkoopSelectie(false, d, false), "  Where (H.Datum <= '2025-12-31')");
  // The outer brackets matter: AND binds tighter than OR, so without them the part on open sales,
  // added at the end, would apply only to sales without a delivery date.
  EXPECT_EQ(VerkoopSelectie(true, d, false),
            "  Where ((H.leveringsdatum <= '2025-12-31') or ((H.leveringsdatum IS NULL) and (H.Datum <= "
            "'2025-12-31')))");
  EXPECT_TRUE(VerkoopSelectie(false, d, true).endsWith(" And H.NogBehandelen <> true"));
}

}  // namespace
