// The checked deletion and the delete guards on a real administration, on
// both engines: every delete goes through the component the data module binds
// its guard to, and the question is answered in the dialog's real modal loop.
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/ui/U_GuardedApplication.h"
#include "shell/services/U_CentralModule.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVerwijderen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Every time the deletion dialog is shown the presenter notes this name in scope->Forms(), so the
// length of the expected list is the number of questions that were asked.
const QString kDialoog = QStringLiteral("VerwijderUitDB_OrdDialoog");

// Each test opens its own administration on the engine given as parameter. The dialog and the
// DeleteBatch variables are global and outlive a test, so TearDown puts the series variables back.
class Verwijderen : public ::testing::TestWithParam<tDbEngine> {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp skips the test body but not TearDown, so TearDown must not count on
    // an opened administration.
    ASSERT_TRUE(admin.OpenenOp(GetParam()));
    VerwijderUitDB_OrdDialoogMaken();
    // The tests dereference the global dialog without looking, so a missing one has to stop them
    // here.
    ASSERT_NE(VerwijderUitDB_OrdDialoog, nullptr);
  }
  void TearDown() override {
    // Both series tests end with DeleteBatchMode still on, and one with DeleteBatchStopped on too.
    // Left standing, these would change how the next test's deletes are asked.
    DeleteBatchMode = DeleteBatchConfirmed = DeleteBatchStopped = false;
    DeleteBatchCount = DeleteBatchPosition = 0;
    InlogstatusWissen();
    brModulesEnRechten().Clear();
  }
  TDataMod_Ord& Dm() { return admin.DataMod(); }
  TDbConnection& Db() { return Dm().EDBDatabase.Connection(); }
  // Counts in the database itself, so a filter or range on a component cannot hide a row. The
  // table and condition are pasted into the SQL text and only the values are bound. It uses the
  // data module's own connection and so also sees rows changed in a transaction that is still
  // open, which is why some tests check InTransaction() as well.
  qint64 Aantal(const QString& tabel, const QString& waar, const QList<TDbValue>& params = {}) {
    return Db().Execute(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabel, waar), params).Scalar().ToInt64();
  }
  // Adds the customer through the component and reads the number back from the posted row. Callers
  // must use that number, as they do not choose it themselves.
  int Klant(const QString& naam) {
    TMBTable& k = *Dm().Klanten_Table;
    k.Append();
    k.FieldByName("Bedrijfsnaam").SetAsString(naam);
    k.Post();
    return k.FieldByName("Nummer").AsInteger();
  }
  // Writes the sale straight to the database, past the component. The caller picks a sale number
  // that is not in use yet.
  void Verkoop(int klant, int nummer, const QString& datum = QStringLiteral("2024-05-01")) {
    Db().Execute("INSERT INTO Verkoophandelingen (Nummer, Klantnr, Datum, Type) VALUES (?, ?, ?, 'Factuur')",
                 {nummer, klant, datum});
  }
  // Everything that hangs on a customer.
  void Aanhang(int klant) {
    // One row goes into each of five tables, so AanhangAantal gives 5 for an untouched customer
    // and 0 when the whole cascade ran. A table added here has to be added there, and the expected
    // 5 raised.
    Db().Execute("INSERT INTO Klantcriteria (KlantNummer, Omschrijving) VALUES (?, 'Vast')", {klant});
    Db().Execute("INSERT INTO klantaccountlinks (klantnr, volgorde, tekst) VALUES (?, 1, 'site')", {klant});
    Db().Execute(
        "INSERT INTO Contactpersonen (Relatietype, Relatienummer, Volgorde, Achternaam) VALUES ('K', ?, 1, 'A')",
        {klant});
    Db().Execute(
        "INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Plaats) "
        "VALUES ('K', ?, 'F', 1, 'Ede')",
        {klant});
    // Code holds the customer number as text here, so it is bound as a string, both here and in
    // the count.
    Db().Execute("INSERT INTO Bestanden (DataSource, Code, Beschrijving) VALUES (1, ?, 'Gebeld')",
                 {QString::number(klant)});
  }
  // Adds up the five tables of Aanhang. A result between 0 and 5 means the cascade ran only in
  // part.
  qint64 AanhangAantal(int klant) {
    return Aantal("Klantcriteria", "KlantNummer = ?", {klant}) + Aantal("klantaccountlinks", "klantnr = ?", {klant}) +
           Aantal("Contactpersonen", "Relatietype = 'K' AND Relatienummer = ?", {klant}) +
           Aantal("Adressen", "Relatietype = 'K' AND Relatienummer = ?", {klant}) +
           Aantal("Bestanden", "DataSource = 1 AND Code = ?", {QString::number(klant)});
  }
  // Refreshes first, because many rows are written by SQL behind the component's back. The Locate
  // matters as much as its result: Delete works on the current row, so a test must stop when this
  // gives false.
  bool NaarKlant(int klant) {
    Dm().Klanten_Table->Refresh();
    return Dm().Klanten_Table->Locate("Nummer", {klant});
  }
  // Deletes the current row of the component; false when the delete was
  // aborted.
  static bool Weg(TDataSet& ds) {
    // Only EAbort counts as a delete that was stopped. Another exception, such as a database error
    // the guard did not handle, leaves this method and fails the test.
    try {
      ds.Delete();
      return true;
    } catch (const EAbort&) {
      return false;
    }
  }
  // Declared before admin and so destroyed after it: a message or form that shows up while the
  // administration closes still meets the scripted presenter.
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
};

// Three customers with the same five dependent rows: one that must be refused, one that must go,
// and one that shows the cascade keeps to the number of the deleted customer.
TEST_P(Verwijderen, ACustomerWithASaleStaysAndOneWithoutGoesWithAllThatHangsOnIt) {
  const int metVerkoop = Klant("Met verkoop");
  const int zonder = Klant("Zonder verkoop");
  const int ander = Klant("Ander");
  // The one sale lies long before any sales period the lists would show.
  Verkoop(metVerkoop, 9001, "2001-01-01");
  Aanhang(metVerkoop);
  Aanhang(zonder);
  Aanhang(ander);

  ASSERT_TRUE(NaarKlant(metVerkoop));
  // The answers must be queued before the delete, because Delete() runs the modal question itself
  // and returns only after it. The second answer is for message 7001, which follows the "&Ja".
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->AnswerButton(100);
  EXPECT_FALSE(Weg(*Dm().Klanten_Table));
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"7001"}));
  EXPECT_EQ(scope->Dialogs().first().title, VerwijderUitDB_OrdDialoog->windowTitle());
  // The refusal has to hold in the database too, not only in the result of the delete.
  EXPECT_EQ(Aantal("Klanten", "Nummer = ?", {metVerkoop}), 1);
  EXPECT_EQ(AanhangAantal(metVerkoop), 5) << "a refused customer keeps everything";

  ASSERT_TRUE(NaarKlant(zonder));
  test::VerwijderVraagBeantwoorden(*scope, true);
  EXPECT_TRUE(Weg(*Dm().Klanten_Table));
  EXPECT_EQ(Aantal("Klanten", "Nummer = ?", {zonder}), 0);
  EXPECT_EQ(AanhangAantal(zonder), 0);
  EXPECT_EQ(AanhangAantal(ander), 5) << "another customer's rows stay";
  // One question for each of the two deletes. The refused customer was asked about as well, so the
  // check for use comes after the answer.
  EXPECT_EQ(scope->Forms(), QStringList({kDialoog, kDialoog}));
  // The counts above run over the same connection and would also be 0 with an uncommitted delete,
  // so only this line shows that the transaction was ended.
  EXPECT_FALSE(Dm().EDBDatabase.InTransaction()) << "the delete committed";
}

// Goes through three ways to say no: Enter, Escape and a click on "&Nee". Each must leave the
// customer and its five dependent rows in place, without a message.
TEST_P(Verwijderen, NoKeepsTheRecordAndTheDialogAnswersNoToEnterAndEscape) {
  const int k = Klant("Blijft");
  Aanhang(k);
  ASSERT_TRUE(NaarKlant(k));
  TVerwijderUitDB_OrdDialoog& d = *VerwijderUitDB_OrdDialoog;
  for (const int toets : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
    // Proves that the callback ran. Without it the expectations inside would be skipped unnoticed
    // if the dialog never appeared.
    bool bekeken = false;
    // The result passed here is Accepted, yet the delete below must be refused: the key sent from
    // the callback has to decide, not the scripted result.
    scope->AnswerForm(QDialog::Accepted, [&](QDialog& dialoog) {
      bekeken = true;
      EXPECT_EQ(dialoog.windowTitle(), QStringLiteral("Verwijderen van gegevens bevestigen"));
      EXPECT_EQ(d.Label1->text(), QStringLiteral("Weet u zeker dat u de geselecteerde gegevens wilt verwijderen?"));
      EXPECT_EQ(dialoog.focusWidget(), d.Button1) << "first focus on \"&Nee\"";
      EXPECT_TRUE(d.Button1->isDefault());
      EXPECT_FALSE(d.Button2->isDefault());
      // In Qt an auto-default button takes over Enter once it has the focus. With this off, Enter
      // does not move to Button2 when the user tabs to it.
      EXPECT_FALSE(d.Button2->autoDefault());
      EXPECT_TRUE(d.ProgressBar1->isHidden());
      EXPECT_EQ(d.Timer1->interval(), 1);
      QKeyEvent druk(QEvent::KeyPress, toets, Qt::NoModifier);
      // The key goes to the dialog and not to the focused button: QDialog itself clicks its
      // default button on Return and rejects on Escape. sendEvent delivers at once, so the event
      // may live on the stack.
      QApplication::sendEvent(&dialoog, &druk);
    });
    EXPECT_FALSE(Weg(*Dm().Klanten_Table));
    EXPECT_TRUE(bekeken);
    EXPECT_FALSE(d.isVisible());
  }
  EXPECT_EQ(Aantal("Klanten", "Nummer = ?", {k}), 1);
  EXPECT_EQ(AanhangAantal(k), 5);
  // Saying no is not a refusal by the guard, so no message may have been shown.
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  // "&Nee" clicked does the same.
  test::VerwijderVraagBeantwoorden(*scope, false);
  EXPECT_FALSE(Weg(*Dm().Klanten_Table));
  EXPECT_EQ(Aantal("Klanten", "Nummer = ?", {k}), 1);
}

// A series of three with the middle customer in use. The first delete asks, the other two show the
// dialog with progress only, and the refusal of the second must not keep the third from going.
TEST_P(Verwijderen, ASeriesAsksOnceShowsItsProgressAndStillRefusesWhatIsInUse) {
  const QList<int> klanten{Klant("Een"), Klant("Twee"), Klant("Drie")};
  Verkoop(klanten[1], 9101);
  TVerwijderUitDB_OrdDialoog& d = *VerwijderUitDB_OrdDialoog;
  // The state of the progress bar at the moment the dialog closes, one entry for each time it was
  // shown.
  struct rStand {
    bool zichtbaar;
    int maximum, waarde;
  };
  QList<rStand> standen;
  const auto verbinding = QObject::connect(&d, &QDialog::finished, [&] {
    // When finished is emitted the dialog is already hidden, so isVisible() would be false for the
    // bar in any case. isHidden() looks only at the bar's own state.
    standen << rStand{!d.ProgressBar1->isHidden(), d.ProgressBar1->maximum(), d.ProgressBar1->value()};
  });
  // The queue follows the series: "&Ja" for the first customer, a dialog that answers itself for
  // the second, the button of its 7001 message, and again a dialog that answers itself for the
  // third.
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->LetFormAnswer();
  scope->AnswerButton(100);  // 7001 for the one in use
  scope->LetFormAnswer();

  // The caller owns these variables. They must be set before the first delete, with Confirmed
  // false so that the first one still asks.
  DeleteBatchMode = true;
  DeleteBatchConfirmed = false;
  DeleteBatchStopped = false;
  DeleteBatchCount = klanten.size();
  // The loop itself has to watch DeleteBatchStopped, as a delete can only set it and cannot end
  // the series.
  for (int i = 0; i < klanten.size() && !DeleteBatchStopped; ++i) {
    // Counts from 1, as the progress bar shows it: i = 1 gives position 2 of 3.
    DeleteBatchPosition = i + 1;
    ASSERT_TRUE(NaarKlant(klanten[i]));
    // The result is ignored on purpose, because a refused customer does not end the series. The
    // counts below tell what happened to each.
    Weg(*Dm().Klanten_Table);
  }
  // The dialog lives on after this test while the lambda refers to local variables, so the
  // connection has to be cut before they disappear.
  QObject::disconnect(verbinding);
  EXPECT_EQ(Aantal("Klanten", "Nummer = ?", {klanten[0]}), 0);
  EXPECT_EQ(Aantal("Klanten", "Nummer = ?", {klanten[1]}), 1);
  EXPECT_EQ(Aantal("Klanten", "Nummer = ?", {klanten[2]}), 0);
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"7001"}));
  // The dialog was shown for every customer, also for the one that was refused, so there are three
  // entries.
  ASSERT_EQ(standen.size(), 3);
  EXPECT_FALSE(standen[0].zichtbaar) << "the first question shows no progress";
  for (int i = 1; i < 3; ++i) {
    EXPECT_TRUE(standen[i].zichtbaar);
    EXPECT_EQ(standen[i].maximum, 3);
    // standen[1] must hold 2 and standen[2] must hold 3, both with a maximum of 3.
    EXPECT_EQ(standen[i].waarde, i + 1);
  }
}

// The "no" at i = 0 sets DeleteBatchStopped, the loop condition then fails at i = 1, and so
// gevraagd ends at 1 with all three customers still there.
TEST_P(Verwijderen, NoOnTheFirstQuestionOfASeriesStopsIt) {
  const QList<int> klanten{Klant("Een"), Klant("Twee"), Klant("Drie")};
  test::VerwijderVraagBeantwoorden(*scope, false);
  // Confirmed and Stopped are not set here: the test leans on TearDown having cleared them.
  DeleteBatchMode = true;
  DeleteBatchCount = klanten.size();
  int gevraagd = 0;
  for (int i = 0; i < klanten.size() && !DeleteBatchStopped; ++i) {
    DeleteBatchPosition = i + 1;
    ASSERT_TRUE(NaarKlant(klanten[i]));
    Weg(*Dm().Klanten_Table);
    ++gevraagd;
  }
  EXPECT_TRUE(DeleteBatchStopped);
  EXPECT_EQ(gevraagd, 1);
  EXPECT_EQ(Aantal("Klanten", "Bedrijfsnaam IN ('Een', 'Twee', 'Drie')"), 3);
}

// One delete starts another while the question is still open. The inner one must pass at once, as
// a second modal question on top of the first would have no scripted answer.
TEST_P(Verwijderen, ADeleteAskedWhileTheDialogIsOpenPassesWithoutAQuestion) {
  const int k = Klant("Weg");
  Db().Execute("INSERT INTO Betalingstermijnen (Nummer, Omschrijving, TermijnInDagen) VALUES (5, 'Vijf', 5)");
  TMBTable& termijnen = *Dm().Betalingstermijnen_Table;
  termijnen.Refresh();
  ASSERT_TRUE(termijnen.Locate("Nummer", {5}));
  ASSERT_TRUE(NaarKlant(k));
  // The callback runs while the dialog is on screen and before "&Ja" is given, so the payment term
  // is gone before the customer's own delete goes on.
  test::VerwijderVraagBeantwoorden(*scope, true, [&](QDialog&) {
    EXPECT_TRUE(VerwijderDialoogZichtbaar());
    EXPECT_TRUE(Weg(termijnen)) << "no second question";
  });
  EXPECT_TRUE(Weg(*Dm().Klanten_Table));
  // A single entry shows that the inner delete did not open the dialog again.
  EXPECT_EQ(scope->Forms(), QStringList({kDialoog}));
  EXPECT_EQ(Aantal("Betalingstermijnen", "Nummer = 5"), 0);
  EXPECT_EQ(Aantal("Klanten", "Nummer = ?", {k}), 0);
}

// The guard has to turn the database error into message 5007 and a silent abort. Weg catches
// nothing but EAbort, so an error that came through unhandled would fail the test.
TEST_P(Verwijderen, ACheckThatFailsOnTheDatabaseShows5007AndDeletesNothing) {
  Db().Execute("INSERT INTO Kortingsbonnen (Nummer, Boncode) VALUES (7, 'BON7')");
  Db().Execute("INSERT INTO kortingsbonart (bonnr, artikelnr) VALUES (7, 1)");
  // The second table of the cascade is gone: the first statement ran before
  // the failure and must be undone.
  Db().Execute("DROP TABLE kortingsboncust");
  TMBTable& bonnen = *Dm().Kortingsbonnen_Table;
  if (!bonnen.Active())
    bonnen.Open();
  bonnen.Refresh();
  ASSERT_TRUE(bonnen.Locate("Nummer", {7}));
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->AnswerButton(100);
  EXPECT_FALSE(Weg(bonnen));
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"5007"}));
  EXPECT_EQ(Aantal("Kortingsbonnen", "Nummer = 7"), 1);
  EXPECT_EQ(Aantal("kortingsbonart", "bonnr = 7"), 1) << "the cascade's first statement was taken back";
  // A transaction left open after the failure would take in the statements that follow, so it must
  // have been rolled back and closed.
  EXPECT_FALSE(Dm().EDBDatabase.InTransaction());
}

TEST_P(Verwijderen, ARecordAnotherWorkstationRemovedIsReportedAndTheDeleteGoesOn) {
  const int k = Klant("Elders weg");
  Aanhang(k);
  ASSERT_TRUE(NaarKlant(k));
  // Deleted behind the component, without a refresh, so Klanten_Table still stands on a row that
  // the database no longer has.
  Db().Execute("DELETE FROM Klanten WHERE Nummer = ?", {k});
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->AnswerButton(100);
  // Expected to be true: the record is gone as the user wished, and 7005 only informs. An abort
  // here would leave the dependent rows without a customer.
  EXPECT_TRUE(Weg(*Dm().Klanten_Table));
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"7005"}));
  EXPECT_EQ(AanhangAantal(k), 0) << "what hung on it went too";
  // Asked without a refresh, so the component itself must have let go of the row.
  EXPECT_FALSE(Dm().Klanten_Table->Locate("Nummer", {k}));
}

// Two kinds of use count: a sale that points to the record, and a setting that names it. Term 8
// and status 3 are used by sale 9201 of the second customer, status 4 only by the setting, and
// status 5 by neither.
TEST_P(Verwijderen, TermsStatusesAndFormsInUseAnywhereAreRefused) {
  const int k1 = Klant("Een");
  const int k2 = Klant("Twee");
  Db().Execute("INSERT INTO Betalingstermijnen (Nummer, Omschrijving, TermijnInDagen) VALUES (8, 'Acht', 8)");
  Db().Execute(
      "INSERT INTO Verkoophandelingen (Nummer, Klantnr, Datum, Betalingstermijnnr, Status) "
      "VALUES (9201, ?, '2024-01-01', 8, 3)",
      {k2});
  Db().Execute("INSERT INTO Status (Nummer, Omschrijving) VALUES (3, 'Drie')");
  Db().Execute("INSERT INTO Status (Nummer, Omschrijving) VALUES (4, 'Vier')");
  Db().Execute("INSERT INTO Status (Nummer, Omschrijving) VALUES (5, 'Vijf')");
  // Status 4 is in use through this setting alone. No sale in this test has it, so a check of the
  // sales tables by itself would let it go.
  SetSales_Common_StateOnEmptySales(4);
  // The customer the lists stand on has no sale with the term.
  ASSERT_TRUE(NaarKlant(k1));
  TMBTable& termijnen = *Dm().Betalingstermijnen_Table;
  termijnen.Refresh();
  ASSERT_TRUE(termijnen.Locate("Nummer", {8}));
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->AnswerButton(100);
  EXPECT_FALSE(Weg(termijnen)) << "a term only another customer's sale uses";

  TMBTable& statussen = *Dm().Status_Table;
  if (!statussen.Active())
    statussen.Open();
  const struct {
    int status;
    bool weg;
  } gevallen[] = {{3, false}, {4, false}, {5, true}};
  for (const auto& g : gevallen) {
    statussen.Refresh();
    ASSERT_TRUE(statussen.Locate("Nummer", {g.status}));
    test::VerwijderVraagBeantwoorden(*scope, true);
    // A message is expected only for the refused ones. Status 5 must go without a word, so no
    // button is queued for it.
    if (!g.weg)
      scope->AnswerButton(100);
    EXPECT_EQ(Weg(statussen), g.weg) << g.status;
  }
  // One for the term and one each for statuses 3 and 4.
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"7001", "7001", "7001"}));
  EXPECT_EQ(Aantal("Status", "Nummer IN (3, 4)"), 2);
}

// The customer row keeps a copy of the contact's name, so deleting the contact has to change a
// second table as well.
TEST_P(Verwijderen, TheLastContactGoneClearsTheCustomersContactFields) {
  const int k = Klant("Contact");
  ASSERT_TRUE(Dm().Klant_Vinden(k));
  Dm().ZetRangeOpContactpersonen(true);
  Dm().Contactpersonen_Toevoegen("K", k);
  TMBTable& contacten = *Dm().Contactpersonen_Table;
  contacten.FieldByName("Voornaam").SetAsString("Jan");
  contacten.FieldByName("Achternaam").SetAsString("Dijk");
  contacten.Post();
  TMBTable& klanten = *Dm().Klanten_Table;
  // Posting the contact can leave the customer row in edit mode with the copied name. It is posted
  // so that the name is really stored before the delete has to clear it.
  if (klanten.State() == dsEdit)
    klanten.Post();
  // Makes sure there is something to clear, as the checks at the end would also pass on a field
  // that was never filled.
  ASSERT_EQ(klanten.FieldByName("Contactpersoon").AsString(), QStringLiteral("Jan Dijk"));
  test::VerwijderVraagBeantwoorden(*scope, true);
  EXPECT_TRUE(Weg(contacten));
  EXPECT_TRUE(contacten.IsEmpty());
  EXPECT_TRUE(klanten.FieldByName("Contactpersoon").AsString().isEmpty());
  // The component's row and the stored row are checked separately, because a value changed only in
  // the row buffer would not show up here.
  EXPECT_TRUE(Db().Execute("SELECT Contactpersoon FROM Klanten WHERE Nummer = ?", {k}).Scalar().ToText().isEmpty());
}

namespace {

// Makes the folder when needed and writes one byte. The ASSERT leaves only this helper and not the
// calling test, though it does mark the test as failed. The file is closed when f goes out of
// scope.
void Bestand(const QString& map, const QString& naam) {
  QDir().mkpath(map);
  QFile f(QDir(map).filePath(naam));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
}

bool Bestaat(const QString& map, const QString& naam) {
  return QFile::exists(QDir(map).filePath(naam));
}

}  // namespace

// Five articles, each with its part: 501 is sold, 502 is a shortcut to it, 503 is the cost article
// of a delivery method, 504 is unused but has rows and files, and 505 has 501 as a variant.
TEST_P(Verwijderen, ASoldArticleIsArchivedACostArticleStaysAndAnUnusedOneGoesWithItsFiles) {
  for (const int n : {501, 502, 503, 504, 505})
    Db().Execute(
        "INSERT INTO Artikels (Nummer, Omschrijving, Artikelgroep, Categorie, Subcategorie, "
        "OpnemenInWebShop) VALUES (?, ?, 1, 2, 3, TRUE)",
        {n, QStringLiteral("Artikel %1").arg(n)});
  Db().Execute("UPDATE Artikels SET Snelkoppeling = 501, IsSnelkoppeling = TRUE WHERE Nummer = 502");
  Db().Execute("INSERT INTO Artikelvarianten (Artikel, Volgorde, Variant) VALUES (505, 1, 501)");
  Db().Execute("INSERT INTO Verkoop (Nummer, Verkoophandelingnr, Artikelnr, Aantal) VALUES (1, 1, 501, 1)");
  Db().Execute("INSERT INTO Bezorgvormen (VormID, Omschrijving, Artikelnr) VALUES (1, 'Post', 503)");
  Db().Execute("INSERT INTO Criteria (ArtikelNummer, Omschrijving) VALUES (504, 'Rood')");
  Db().Execute("INSERT INTO Artikelprijzen (ArtikelNummer, PrijssoortNummer, Prijs) VALUES (504, 1, 2)");
  // The option line and its translation share article 504 and number 31, so the cascade has to
  // clear both tables.
  Db().Execute("INSERT INTO Artikeloptieregels3 (Artikelnr, Volgorde, Nummer, Optie) VALUES (504, 1, 31, 'L')");
  Db().Execute(
      "INSERT INTO Artikeloptieregels3Talen (Artikelnr, Volgorde, Nummer, Taalcode, Optie) "
      "VALUES (504, 1, 31, 'EN', 'L')");
  Db().Execute("INSERT INTO artfreefields (artid, affdid, description) VALUES (504, 1, 'x')");
  const QString groot = GeefMapPicturesArticlesBig();
  const QString klein = GeefMapPicturesArticlesSmall();
  const QString teksten = admin.Central().TextsDir();
  Bestand(groot, "504.jpg");
  Bestand(klein, "504.jpg");
  Bestand(teksten, "artikels.db_memo1_504.rvf");
  // The name starts with 504 as well. Deleting by a pattern such as 504* would take this picture
  // along.
  Bestand(groot, "5040.jpg");

  TMBTable& artikels = *Dm().Artikels_Table;
  // Refreshes each time, since the rows were written by SQL and the guard of an earlier delete may
  // have changed or removed others.
  const auto naar = [&](int n) {
    artikels.Refresh();
    return artikels.Locate("Nummer", {n});
  };
  // Sold: archived, without a word, its shortcut and variant links gone.
  ASSERT_TRUE(naar(501));
  test::VerwijderVraagBeantwoorden(*scope, true);
  // False does not mean refused here: the guard rewrites the row and then aborts the real delete,
  // so the sold article stays available to its sales line.
  EXPECT_FALSE(Weg(artikels));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  const TDbRow rij = Db().Execute(
                             "SELECT Artikelgroep, Categorie, Subcategorie, OpnemenInWebShop FROM Artikels "
                             "WHERE Nummer = 501")
                         .rows.at(0);
  // The archived row moves from group 1 to group -2, loses category 2 and subcategory 3, and
  // leaves the web shop.
  EXPECT_EQ(rij[0].ToInt64(), -2);
  EXPECT_TRUE(rij[1].IsNull());
  EXPECT_TRUE(rij[2].IsNull());
  EXPECT_FALSE(rij[3].ToBool());
  EXPECT_EQ(Aantal("Artikels", "Nummer = 502"), 0) << "its shortcut";
  EXPECT_EQ(Aantal("Artikelvarianten", "Variant = 501"), 0);
  // The abort that keeps the row may not undo the archiving, so the changes must have been
  // committed before it.
  EXPECT_FALSE(Dm().EDBDatabase.InTransaction());

  // The cost article of a delivery method stays with 7002.
  ASSERT_TRUE(naar(503));
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->AnswerButton(100);
  EXPECT_FALSE(Weg(artikels));
  // The list covers the whole test so far, so this also confirms that archiving 501 gave no
  // message.
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"7002"}));
  EXPECT_EQ(Aantal("Artikels", "Nummer = 503"), 1);

  // Unused: everything that hangs on it goes, files after the commit.
  ASSERT_TRUE(naar(504));
  test::VerwijderVraagBeantwoorden(*scope, true);
  EXPECT_TRUE(Weg(artikels));
  EXPECT_EQ(Aantal("Artikels", "Nummer = 504"), 0);
  // These two tables name the article column ArtikelNummer, the option tables below Artikelnr,
  // hence two loops.
  for (const char* tabel : {"Criteria", "Artikelprijzen"})
    EXPECT_EQ(Aantal(tabel, "ArtikelNummer = 504"), 0) << tabel;
  for (const char* tabel : {"Artikeloptieregels3", "Artikeloptieregels3Talen"})
    EXPECT_EQ(Aantal(tabel, "Artikelnr = 504"), 0) << tabel;
  EXPECT_EQ(Aantal("artfreefields", "artid = 504"), 0);
  EXPECT_FALSE(Bestaat(groot, "504.jpg"));
  EXPECT_FALSE(Bestaat(klein, "504.jpg"));
  EXPECT_FALSE(Bestaat(teksten, "artikels.db_memo1_504.rvf"));
  EXPECT_TRUE(Bestaat(groot, "5040.jpg")) << "another article's picture stays";
}

// The mother article keeps its mark as long as one shortcut points to it. After 701 goes, 702
// still refers to 700 and the 9 stays; after 702 goes, the field becomes NULL.
TEST_P(Verwijderen, TheLastShortcutGoneClearsItsMothersMark) {
  // On the mother the value 9 is only a mark that is not NULL. No article 9 is created here, so
  // the check must go by the shortcuts that refer to 700.
  Db().Execute("INSERT INTO Artikels (Nummer, Omschrijving, Artikelgroep, Snelkoppeling) VALUES (700, 'Moeder', 1, 9)");
  for (const int n : {701, 702})
    Db().Execute(
        "INSERT INTO Artikels (Nummer, Omschrijving, Artikelgroep, Snelkoppeling, IsSnelkoppeling) "
        "VALUES (?, 'Kopie', 1, 700, TRUE)",
        {n});
  TMBTable& artikels = *Dm().Artikels_Table;
  const auto snelkoppelingMoeder = [&] {
    return Db().Execute("SELECT Snelkoppeling FROM Artikels WHERE Nummer = 700").Scalar();
  };
  artikels.Refresh();
  ASSERT_TRUE(artikels.Locate("Nummer", {701}));
  test::VerwijderVraagBeantwoorden(*scope, true);
  EXPECT_TRUE(Weg(artikels));
  EXPECT_EQ(snelkoppelingMoeder().ToInt64(), 9) << "one shortcut is left";
  artikels.Refresh();
  ASSERT_TRUE(artikels.Locate("Nummer", {702}));
  test::VerwijderVraagBeantwoorden(*scope, true);
  EXPECT_TRUE(Weg(artikels));
  EXPECT_TRUE(snelkoppelingMoeder().IsNull());
}

TEST_P(Verwijderen, AnOrderLineCannotGoUntilItsStockCanBeCorrectedAQuotationLineGoes) {
  const int k = Klant("Regels");
  Db().Execute(
      "INSERT INTO Verkoophandelingen (Nummer, Klantnr, Datum, Type) VALUES (9301, ?, '2024-02-01', 'bestelling')",
      {k});
  Db().Execute(
      "INSERT INTO Verkoophandelingen (Nummer, Klantnr, Datum, Type) VALUES (9302, ?, '2024-02-01', "
      "'Prijsofferte')",
      {k});
  // Three ordered and one delivered, which leaves two still planned. The article below gets
  // GeplandUitgaand 2 to match.
  Db().Execute(
      "INSERT INTO Verkoop (Nummer, Verkoophandelingnr, Klantnr, Artikelnr, Aantal, AantalGeleverd, "
      "Artikelindexering) VALUES (11, 9301, ?, 9401, 3, 1, 1)",
      {k});
  Db().Execute(
      "INSERT INTO Verkoop (Nummer, Verkoophandelingnr, Klantnr, Artikelnr, Aantal, AantalGeleverd, "
      "Artikelindexering) VALUES (12, 9302, ?, 9401, 3, 0, 1)",
      {k});
  ASSERT_TRUE(NaarKlant(k));
  TMBTable& handelingen = *Dm().Verkoophandelingen_Table;
  TMBTable& regels = *Dm().Verkoop_Table;
  if (!regels.Active())
    regels.Open();
  handelingen.Refresh();
  ASSERT_TRUE(handelingen.Locate("Nummer", {9301}));
  ASSERT_TRUE(regels.Locate("Nummer", {11}));
  // The order's line goes with its stock: what was still planned is given
  // back and what was delivered returns to the shelf, in one step. (A number
  // of its own: the administration's standard articles hold the low ones.)
  ASSERT_EQ(Aantal("Artikels", "Nummer = 9401"), 0);
  Db().Execute("INSERT INTO Artikels (Nummer, Omschrijving, Voorraad, GeplandUitgaand) VALUES (9401, 'Bol', 10, 2)");
  // With this permission the delete passes without the dialog, so no answer is queued. Delete() is
  // called directly, so an abort would fail the test instead of giving false.
  VerwijderUitDB_OrdDialoog->PermissionToDelete = true;
  regels.Delete();
  // Has to be taken back, or the quotation line below would also be let through without its
  // question.
  VerwijderUitDB_OrdDialoog->PermissionToDelete = false;
  EXPECT_EQ(Aantal("Verkoop", "Nummer = 11"), 0);
  // Planned 2 - (3 - 1) = 0, and the stock becomes 10 + 1 = 11. These whole numbers are exact in a
  // double, so they can be compared directly.
  EXPECT_EQ(Db().Execute("SELECT GeplandUitgaand FROM Artikels WHERE Nummer = 9401").Scalar().ToDouble(), 0.0);
  EXPECT_EQ(Db().Execute("SELECT Voorraad FROM Artikels WHERE Nummer = 9401").Scalar().ToDouble(), 11.0);
  EXPECT_FALSE(Dm().EDBDatabase.InTransaction());

  ASSERT_TRUE(handelingen.Locate("Nummer", {9302}));
  ASSERT_TRUE(regels.Locate("Nummer", {12}));
  test::VerwijderVraagBeantwoorden(*scope, true);
  EXPECT_TRUE(Weg(regels));
  EXPECT_EQ(Aantal("Verkoop", "Nummer = 12"), 0);
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

// Both rows must go, but only the file that lies inside the slider folder may go with its row.
TEST_P(Verwijderen, ASliderPictureGoesWithItsRowButNeverOneOutsideItsFolder) {
  const QString map = GeefMapPicturesSlider();
  Bestand(map, "dia.jpg");
  Bestand(admin.Folder(), "buiten.jpg");
  Db().Execute("INSERT INTO slider (volgorde, id, filename) VALUES (1, 1, 'dia.jpg')");
  // Joined to the slider folder this name points one level up, out of the folder. The file made
  // above stands ready to show whether it is touched.
  Db().Execute("INSERT INTO slider (volgorde, id, filename) VALUES (2, 2, '../buiten.jpg')");
  TMBTable& slider = *Dm().Slider_Table;
  if (!slider.Active())
    slider.Open();
  for (const int id : {1, 2}) {
    slider.Refresh();
    ASSERT_TRUE(slider.Locate("id", {id}));
    test::VerwijderVraagBeantwoorden(*scope, true);
    EXPECT_TRUE(Weg(slider));
  }
  EXPECT_FALSE(Bestaat(map, "dia.jpg"));
  EXPECT_TRUE(Bestaat(admin.Folder(), "buiten.jpg")) << "a name that leaves the folder deletes nothing";
  EXPECT_EQ(Aantal("slider", "id IN (1, 2)"), 0);
}

// The delete becomes an update: the guard fills in the mark, the name and the date, and then
// aborts, so that the row stays in the table.
TEST_P(Verwijderen, AHeadCashierIsMarkedNotRemoved) {
  // Set before the delete, because this name must end up in verwijderddoor.
  LoggedInEmployeeName = QStringLiteral("Beheer");
  Db().Execute(
      "INSERT INTO kassahoofdcassieres (code, nummer, omschrijving, verwijderd) VALUES ('HC1', 1, 'Eerste', "
      "FALSE)");
  TMBTable& hc = *Dm().KassaHoofdcassieres_Table;
  if (!hc.Active())
    hc.Open();
  hc.Refresh();
  ASSERT_TRUE(hc.Locate("code", {QStringLiteral("HC1")}));
  test::VerwijderVraagBeantwoorden(*scope, true);
  EXPECT_FALSE(Weg(hc));
  // Read with SQL, since the component no longer shows the row once it is marked.
  const TDbRow rij =
      Db().Execute("SELECT verwijderd, verwijderddoor, verwijderdatum FROM kassahoofdcassieres WHERE code = 'HC1'")
          .rows.at(0);
  EXPECT_TRUE(rij[0].ToBool());
  EXPECT_EQ(rij[1].ToText(), QStringLiteral("Beheer"));
  EXPECT_EQ(rij[2].ToDate(), QDate::currentDate());
  EXPECT_FALSE(hc.Locate("code", {QStringLiteral("HC1")})) << "hidden by the component's filter";
}

// No answers are queued in this test: both deletes must pass without the dialog, and the empty
// Forms() at the end confirms it.
TEST_P(Verwijderen, OptionLinesAndExtraPagesTakeTheirRowsAndFoldersUnasked) {
  Db().Execute("INSERT INTO Artikels (Nummer, Omschrijving, Artikelgroep) VALUES (800, 'Opties', 1)");
  Db().Execute("INSERT INTO Artikeloptieregels2 (Artikelnr, Volgorde, Nummer, Optie) VALUES (800, 1, 21, 'S')");
  Db().Execute(
      "INSERT INTO Artikeloptieregels2Talen (Artikelnr, Volgorde, Nummer, Taalcode, Optie) "
      "VALUES (800, 1, 21, 'EN', 'S')");
  // A translation of the same article under another number. It must stay, so the cascade may not
  // delete by article alone.
  Db().Execute(
      "INSERT INTO Artikeloptieregels2Talen (Artikelnr, Volgorde, Nummer, Taalcode, Optie) "
      "VALUES (800, 2, 22, 'EN', 'M')");
  TMBTable& artikels = *Dm().Artikels_Table;
  artikels.Refresh();
  ASSERT_TRUE(artikels.Locate("Nummer", {800}));
  TMBTable& opties = *Dm().Artikeloptieregels2_Table;
  if (!opties.Active())
    opties.Open();
  ASSERT_TRUE(opties.Locate("Nummer", {21}));
  EXPECT_TRUE(Weg(opties));
  EXPECT_EQ(Aantal("Artikeloptieregels2", "Nummer = 21"), 0);
  EXPECT_EQ(Aantal("Artikeloptieregels2Talen", "Nummer = 21"), 0);
  EXPECT_EQ(Aantal("Artikeloptieregels2Talen", "Nummer = 22"), 1);

  Db().Execute("INSERT INTO Cataloguspaginas (Nummer, Volgorde) VALUES (61, 1)");
  const QString map = GeefMediablokMap(1, QStringLiteral("61"), QString(), QString(), false);
  // The file lies in a subfolder, so removing the page's folder has to work through all levels: a
  // plain rmdir fails on a folder that is not empty.
  Bestand(QDir(map).filePath("sub"), "blok.html");
  TMBTable& paginas = *Dm().CatalogusPaginas_Table;
  if (!paginas.Active())
    paginas.Open();
  paginas.Refresh();
  ASSERT_TRUE(paginas.Locate("Nummer", {61}));
  EXPECT_TRUE(Weg(paginas));
  EXPECT_FALSE(QDir(map).exists());
  EXPECT_TRUE(scope->Forms().isEmpty()) << "neither asks";
}

// Two conditions in a fixed order: first the definition must be the newest, which is decided
// without a question, and only after "&Ja" comes the check whether an article has filled it in.
TEST_P(Verwijderen, OnlyTheNewestFreeFieldDefinitionGoesAndOnlyWhenNoArticleFilledItIn) {
  for (const int id : {1, 2})
    Db().Execute("INSERT INTO artfreefieldsdef (id, description) VALUES (?, 'Veld')", {id});
  Db().Execute("INSERT INTO artfreefields (artid, affdid, description) VALUES (1, 2, 'ingevuld')");
  TMBTable& defs = *Dm().Artfreefieldsdef_Table;
  if (!defs.Active())
    defs.Open();
  defs.Refresh();
  ASSERT_TRUE(defs.Locate("id", {1}));
  // Definition 2 exists, so 1 is not the newest and the delete aborts before the dialog.
  EXPECT_FALSE(Weg(defs)) << "not the newest: nothing asked, nothing said";
  EXPECT_TRUE(scope->Forms().isEmpty());
  ASSERT_TRUE(defs.Locate("id", {2}));
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->AnswerButton(100);
  EXPECT_FALSE(Weg(defs));
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"7001"}));
  // The row for the article stays and only its text is emptied. An empty description has to count
  // as not filled in, so the same definition can go now.
  Db().Execute("UPDATE artfreefields SET description = '' WHERE affdid = 2");
  defs.Refresh();
  ASSERT_TRUE(defs.Locate("id", {2}));
  test::VerwijderVraagBeantwoorden(*scope, true);
  EXPECT_TRUE(Weg(defs));
  EXPECT_EQ(Aantal("artfreefieldsdef", "id = 2"), 0);
}

// Two components show the same BTW table. The guard must look at the row of the component being
// deleted from, not at the row the main one stands on.
TEST_P(Verwijderen, ASecondComponentChecksItsOwnRow) {
  Db().Execute("INSERT INTO BTW (Naam, Hoogte, Nummer) VALUES ('Hoog', 21, 1)");
  Db().Execute("INSERT INTO BTW (Naam, Hoogte, Nummer) VALUES ('Nul', 0, 2)");
  Db().Execute("INSERT INTO btwperland (btwnaam, iso, hoogte, nummer) VALUES ('Nul', 'BE', 0, 1)");
  Db().Execute("INSERT INTO Artikels (Nummer, Omschrijving, Artikelgroep, BTWTarief) VALUES (900, 'A', 1, 'Hoog')");
  TMBTable& hoofd = *Dm().BTW_Table;
  TMBTable& tweede = *Dm().BtwNG_Table;
  for (TMBTable* t : {&hoofd, &tweede}) {
    if (!t->Active())
      t->Open();
    t->Refresh();
  }
  // The main component stands on the rate in use, the second one on the
  // free one: the second one's row is checked and goes.
  ASSERT_TRUE(hoofd.Locate("Naam", {QStringLiteral("Hoog")}));
  // If the guard read the main component here, it would find 'Hoog' in use by article 900 and
  // wrongly refuse the free rate.
  ASSERT_TRUE(tweede.Locate("Naam", {QStringLiteral("Nul")}));
  test::VerwijderVraagBeantwoorden(*scope, true);
  EXPECT_TRUE(Weg(tweede));
  EXPECT_EQ(Aantal("BTW", "Naam = 'Nul'"), 0);
  EXPECT_EQ(Aantal("btwperland", "btwnaam = 'Nul'"), 0);
  tweede.Refresh();
  // Now the second component stands on the rate in use itself, so the same guard has to refuse.
  ASSERT_TRUE(tweede.Locate("Naam", {QStringLiteral("Hoog")}));
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->AnswerButton(100);
  EXPECT_FALSE(Weg(tweede));
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"7001"}));
  EXPECT_EQ(scope->Forms(), QStringList({kDialoog, kDialoog}));
}

// The lines are deleted one by one with their handling, and a single line that may not go has to
// bring everything back.
TEST_P(Verwijderen, APurchaseHandlingGoesWithItsLinesOrKeepsThemAll) {
  Db().Execute("INSERT INTO Leveranciers (Nummer, Bedrijfsnaam) VALUES (41, 'Groothandel')");
  Db().Execute("INSERT INTO Inkoophandelingen (Nummer, Leveranciersnr, Type) VALUES (51, 41, 'Offerte')");
  Db().Execute("INSERT INTO Inkoophandelingen (Nummer, Leveranciersnr, Type) VALUES (52, 41, 'Offerte')");
  const struct {
    int nummer, handeling;
    double geleverd;
  } regels[] = {{61, 51, 0}, {62, 51, 2}, {63, 52, 0}, {64, 52, 0}};
  for (const auto& r : regels)
    Db().Execute(
        "INSERT INTO Inkoop (Nummer, Inkoophandelingnr, Artikelnr, AantalIngekocht, AantalGeleverd, "
        "Artikelindexering) VALUES (?, ?, 1, 2, ?, ?)",
        {r.nummer, r.handeling, r.geleverd, r.nummer});
  ASSERT_TRUE(Dm().Leverancier_Vinden(41));
  TMBTable& handelingen = *Dm().Inkoophandelingen_Table;
  if (!Dm().Inkoop_Table->Active())
    Dm().Inkoop_Table->Open();
  handelingen.Refresh();
  // A delivered line keeps the handling and every line, also the ones the
  // cascade had deleted before it.
  ASSERT_TRUE(handelingen.Locate("Nummer", {51}));
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->AnswerButton(100);
  EXPECT_FALSE(Weg(handelingen));
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"7001"}));
  EXPECT_EQ(Aantal("Inkoop", "Inkoophandelingnr = 51"), 2);
  EXPECT_EQ(Aantal("Inkoophandelingen", "Nummer = 51"), 1);
  handelingen.Refresh();
  ASSERT_TRUE(handelingen.Locate("Nummer", {52}));
  test::VerwijderVraagBeantwoorden(*scope, true);
  EXPECT_TRUE(Weg(handelingen));
  EXPECT_EQ(Aantal("Inkoop", "Inkoophandelingnr = 52"), 0);
  EXPECT_EQ(Aantal("Inkoophandelingen", "Nummer = 52"), 0);
  EXPECT_EQ(scope->Forms(), QStringList({kDialoog, kDialoog})) << "the lines go without a question";
}

// Every TEST_P of Verwijderen runs once on each engine. The derived fixture below is a suite of
// its own and does not repeat these tests.
INSTANTIATE_TEST_SUITE_P(Engines, Verwijderen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// The server connection of the administration is lost while the question
// stands open: the customers' timer (following the customer just chosen)
// asks the server from inside the dialog's loop and fails, and the user's
// "&Ja" can no longer check. Nothing goes, nothing crashes, and the kept
// dialog asks again next time.
class VerwijderenZonderVerbinding : public Verwijderen {
 protected:
  // With both fields at their start values no exception came out of the delete, so it went through
  // or never began.
  struct rUitkomst {
    bool afgebroken = false;  // the delete stopped silently (its guard said why)
    // 1 for a lost connection, -1 for another database error, 0 when no database error came out.
    int verbindingWeg = 0;    // the lost connection that reached the caller
  };
  // Selects the customer, has the server end the session of the data module, and then deletes with
  // "&Ja" queued. It returns how the delete ended instead of judging it, as that differs between
  // the two tests.
  rUitkomst KlantVerwijderenNaVerbreken(int klant) {
    if (!NaarKlant(klant)) {
      ADD_FAILURE() << "customer " << klant << " not found";
      return {};
    }
    // Asked over the connection that is to be broken, because PostgreSQL answers with the process
    // of the session that asks.
    const qint64 pid = Db().Execute(QStringLiteral("SELECT pg_backend_pid()")).Scalar().ToInt64();
    // A session cannot be used any more once it is ended, so a second one does it. It is kept in a
    // member for the counts afterwards.
    tweede_ = TDbConnection::Open(Db().Params());
    tweede_->Execute(QStringLiteral("SELECT pg_terminate_backend(?::int)"), {static_cast<std::int64_t>(pid)});
    // The timer was set going by choosing the customer. If it had already run, the failure inside
    // the dialog's loop would not happen and the test would prove nothing.
    EXPECT_TRUE(Dm().Klanten_Timer->isActive()) << "the customers' timer still has to run";
    test::VerwijderVraagBeantwoorden(*scope, true, [&](QDialog& dialoog) {
      // The user reads the question; the timer runs meanwhile and fails.
      Delay(200, true);
      EXPECT_FALSE(Dm().Klanten_Timer->isActive());
      EXPECT_TRUE(dialoog.isVisible()) << "the failing timer left the question open";
    });
    rUitkomst uitkomst;
    try {
      // Not through Weg, since here an abort and a database error have to be told apart.
      Dm().Klanten_Table->Delete();
    } catch (const EAbort&) {
      uitkomst.afgebroken = true;
    } catch (const EDatabaseError& e) {
      uitkomst.verbindingWeg = e.ErrorCode() == dbeConnectionLost ? 1 : -1;
    }
    return uitkomst;
  }
  // Read through the second connection: the dead one answers nothing.
  qint64 Blijft(const QString& tabel, const QString& waar, int klant) {
    return tweede_->Execute(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabel, waar), {klant})
        .Scalar()
        .ToInt64();
  }
  // Looks from another session and so sees only committed data. PostgreSQL rolls back what a
  // session had open when it ends, so a half-done cascade would not remain.
  void NietsWeg(int klant) {
    EXPECT_EQ(Blijft("Klanten", "Nummer = ?", klant), 1);
    EXPECT_EQ(Blijft("Contactpersonen", "Relatietype = 'K' AND Relatienummer = ?", klant), 1);
    EXPECT_EQ(Blijft("Adressen", "Relatietype = 'K' AND Relatienummer = ?", klant), 1);
    EXPECT_EQ(Blijft("Klantcriteria", "KlantNummer = ?", klant), 1);
  }
  // The kept dialog shows again and answers.
  void DialoogVraagtWeer() {
    // Fatal because the next lines use the dialog. It leaves only this helper, not the calling
    // test.
    ASSERT_NE(VerwijderUitDB_OrdDialoog, nullptr) << "the kept dialog stays";
    EXPECT_FALSE(VerwijderUitDB_OrdDialoog->isVisible());
    test::VerwijderVraagBeantwoorden(*scope, false);
    // Calls the check directly instead of deleting a row, as the component's connection is dead.
    // "&Nee" is enough to end it, so the answer needs no database.
    EXPECT_FALSE(SuccesfulDeletionOfRecord(tItemsToDelete::Klanten));
  }
  // Empty until KlantVerwijderenNaVerbreken has broken the first connection.
  std::unique_ptr<TDbConnection> tweede_;
};

// Without a handler of the program's own (tests, tools): the timer's error
// reaches the delete's caller once the dialog has closed.
TEST_P(VerwijderenZonderVerbinding, YesReports5007AndTheLostConnectionReachesTheCallerAfterTheDialog) {
  const int k = Klant("Verbinding weg");
  Aanhang(k);
  // Queued here for message 5007, because the helper runs the delete itself and leaves no moment
  // for it afterwards.
  scope->AnswerButton(100);
  const rUitkomst uitkomst = KlantVerwijderenNaVerbreken(k);
  // The caller gets the timer's lost connection and not the guard's EAbort, although the guard had
  // already reported 5007.
  EXPECT_EQ(uitkomst.verbindingWeg, 1);
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"5007"}));
  EXPECT_EQ(scope->Dialogs().first().title, VerwijderUitDB_OrdDialoog->windowTitle());
  NietsWeg(k);
  DialoogVraagtWeer();
}

// In the program: its handler reports the lost connection where it happens,
// the question stays, and "&Ja" answers 5007.
TEST_P(VerwijderenZonderVerbinding, InTheProgramTheLostConnectionIsReportedAndYesReports5007) {
  const int k = Klant("Verbinding weg");
  Aanhang(k);
  // Two messages come one after the other: the lost connection while the question is open, and
  // 5007 after "&Ja".
  scope->AnswerButton(100);
  scope->AnswerButton(100);
  // The handler is global, so it is set only around the delete and taken away straight after it.
  // Left in place, it would also take the errors of later tests.
  EventErrorTakers().program = &ApplicationException;
  const rUitkomst uitkomst = KlantVerwijderenNaVerbreken(k);
  EventErrorTakers().program = nullptr;
  // The handler has already taken the timer's error, so only the guard's own abort is left for the
  // caller.
  EXPECT_TRUE(uitkomst.afgebroken);
  // The order matters: 30825 has to come while the question still stands, before the answer leads
  // to 5007.
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"30825", "5007"}));
  NietsWeg(k);
  DialoogVraagtWeer();
}

// Only PostgreSQL, because these tests end a server session through its pg_ functions. SQLite
// works inside the program and has no such session.
INSTANTIATE_TEST_SUITE_P(Server, VerwijderenZonderVerbinding, ::testing::Values(dePostgreSQL), test::EngineName);

}  // namespace
