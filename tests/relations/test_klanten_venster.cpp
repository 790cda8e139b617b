// The customers window offscreen on a real administration, on both engines:
// its parts by the names the shell reads, the delayed record-change work,
// new customers with their debtor numbers, addresses, contact persons, the
// login name and password, the clear buttons, deletes one by one and in a
// series, and the keyboard walk with a picture of every page.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include "data/datamodule/MBTable.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_EncryptIt.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/ui/U_DBLookupEdit.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/D_Klanten.h"
#include "relations/U_RelatieVensters.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestVerwijderen.h"

// Drives a live customers window and checks each step twice: in the dataset, which shows what is
// being edited, and in SQL, which shows what is stored. A test inserts its customers by SQL,
// Openen refreshes the table, shows the window and waits for its first record-change work, and
// NaarKlant makes a customer current. Answers to message boxes and forms are queued on scope
// before an action is triggered, because those dialogs run inside the trigger. Key presses go
// through Sneltoets, which offers them to the shortcuts first by way of the Qt function declared
// here.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

using namespace brevanto;

namespace {

using TVenster = class brevanto::TKlantenDialoog;

// Qt's shortcut handling is asked first, as with a real key press. Only a key that no shortcut
// takes goes on to the focus widget as an ordinary key. Without a focus widget nothing is sent, so
// the caller's next expectation is what fails.
void Sneltoets(int toets, Qt::KeyboardModifiers mods) {
  QWidget* doel = QApplication::focusWidget();
  if (!doel)
    return;
  if (!qt_sendShortcutOverrideEvent(doel, 0, toets, mods, QString(), false, 1))
    test::Toets(doel, toets, mods);
  QApplication::processEvents();
}

// Keeps the event loop turning for the given time, since a plain sleep would keep the window's
// timers from firing. The 5 caps a single round in milliseconds, so the total can run slightly
// over ms.
void Wachten(int ms) {
  QElapsedTimer klok;
  klok.start();
  while (klok.elapsed() < ms)
    QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The cast is unchecked, so use it only in an answer to a form that really is this input box; with
// another dialog the behaviour is undefined.
TInputBoxWithFormatDialoog& Box(QDialog& form) {
  return static_cast<TInputBoxWithFormatDialoog&>(form);
}

class KlantenVenster : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    VerwijderUitDB_OrdDialoogMaken();
  }
  // The global pointer is cleared before the window it points to is destroyed, and the window goes
  // before the base class takes down the data module it works on. The batch variables are reset
  // here as well, so a test that stops halfway through a series does not leave the next one in
  // batch mode.
  void TearDown() override {
    KlantenDialoog = nullptr;
    venster.reset();
    DeleteBatchMode = DeleteBatchConfirmed = DeleteBatchStopped = false;
    DeleteBatchCount = DeleteBatchPosition = 0;
    test::TDataModTest::TearDown();
  }
  // The row bypasses Klanten_Table, so an open dataset needs a Refresh before it shows the
  // customer; Openen does one. The keyword is the first ten characters in capitals: "Adressen bv"
  // gives "ADRESSEN B". When a name occurs more than once, the highest number is returned.
  int Klant(const QString& naam, int debiteurnr = 0) {
    Db().Execute("INSERT INTO Klanten (Bedrijfsnaam, Trefwoord, Debiteurnr) VALUES (?, ?, ?)",
                 {naam, naam.left(10).toUpper(), debiteurnr});
    return static_cast<int>(Waarde("SELECT MAX(Nummer) FROM Klanten WHERE Bedrijfsnaam = ?", {naam}).ToInt64());
  }
  // Table and condition become part of the SQL text, so pass literals there and bind values
  // through params, in the order of the question marks. The two-argument arg() fills both places
  // in one pass and leaves a percent sign inside the condition alone.
  qint64 Aantal(const QString& tabel, const QString& waar, const QList<TDbValue>& params = {}) {
    return Waarde(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabel, waar), params).ToInt64();
  }
  // The refresh comes first so that the window opens on the customers inserted by SQL. The 5 ms
  // interval keeps the delayed work short, and the wait at the end means a test starts after the
  // first run, not in the middle of it. A second call replaces the window of the first.
  void Openen() {
    Dm().Klanten_Table->Refresh();
    venster = std::make_unique<TVenster>(nullptr);
    KlantenDialoog = venster.get();
    venster->Timer_Klanten->setInterval(5);
    venster->show();
    QApplication::processEvents();
    WachtOpWerk(0);
  }
  // Waits until the record-change work ran more than voor times (at most a second).
  void WachtOpWerk(int voor) {
    // A thousand rounds of 10 ms put the limit at about ten seconds. Running out of time is not
    // reported here; the caller's own expectations have to show it.
    for (int i = 0; i < 1000 && venster->AantalRecordWerk() <= voor; ++i)
      Wachten(10);
  }
  // Moves to the customer and waits for the record work of that customer: a
  // timer of an earlier move may fire while the locate runs and count as
  // work done for the customer before.
  bool NaarKlant(int klant) {
    // The count is read before the locate, so a run that fires during the locate already counts as
    // new. That is why the loop below also compares the customer worked on. The result only tells
    // whether the customer was found, not whether the work finished in time.
    const int voor = venster->AantalRecordWerk();
    if (!Dm().Klant_Vinden(klant))
      return false;
    for (int i = 0; i < 1000 && !(venster->AantalRecordWerk() > voor && venster->GewerkteKlant() == klant); ++i)
      Wachten(10);
    return true;
  }
  // Selects the grid's rows of these customers.
  void Selecteren(const QList<int>& klanten) {
    TcxGridDBTableView* view = venster->Grid_KlantenDBTableView1;
    TDataSetModel* model = view->Model();
    QItemSelection keuze;
    // One cell per matching row is enough, because the Rows flag below widens it to the whole row.
    // ClearAndSelect drops an earlier selection, and a number that is not in the grid is skipped
    // silently.
    for (int r = 0; r < model->rowCount(); ++r)
      if (klanten.contains(static_cast<int>(model->RowValue(r, "Nummer").ToInt64())))
        keuze.select(model->index(r, 0), model->index(r, 0));
    view->selectionModel()->select(keuze, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  std::unique_ptr<TVenster> venster;
};

}  // namespace

TEST_P(KlantenVenster, TheShellFindsItsGridAndTheElevenPagesStandInOrder) {
  Klant("Bakker");
  Openen();
  EXPECT_EQ(venster->findChild<TcxGridDBTableView*>("Grid_KlantenDBTableView1"), venster->Grid_KlantenDBTableView1);
  EXPECT_EQ(venster->Grid_KlantenDBTableView1->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(venster->Grid_KlantenDBTableView1->DataSet(), Dm().Klanten_Table);
  const QStringList paginas{"Algemeen",        "Contactmomenten", "Adressen",
                            "Contactpersonen", "Financieel",      "Bijzonderheden",
                            "Taken",           "Vrije velden",    "Afwijkende documenten",
                            "Online account",  "Affiliates"};
  // An assertion, because the loop below uses the page names as tab positions and makes sense only
  // when the counts agree.
  ASSERT_EQ(venster->LG_Tabs->count(), paginas.size());
  for (int i = 0; i < paginas.size(); ++i)
    EXPECT_EQ(venster->LG_Tabs->widget(i), venster->Pagina(paginas[i])) << paginas[i].toStdString();
  EXPECT_EQ(venster->LG_Tabs_Contactpersonen->count(), 2);
  EXPECT_EQ(venster->Container_BestandenPanel->parentWidget(),
            venster->Pagina("Contactmomenten")->findChild<QWidget*>("LG_Tabs_Contactmomenten_Inhoud"));
  // The grid's columns in the window's order.
  const QStringList kolommen{"Trefwoord", "Bedrijfsnaam", "Debiteurnr", "Contactpersoon", "Land", "Plaats"};
  // logicalIndex(i) gives the column standing at visible position i, so the loop checks the order
  // the user sees, not the order in the model.
  QHeaderView* kop = venster->Grid_KlantenDBTableView1->horizontalHeader();
  for (int i = 0; i < kolommen.size(); ++i)
    EXPECT_EQ(kop->logicalIndex(i), venster->Grid_KlantenDBTableView1->ColumnOfField(kolommen[i]))
        << kolommen[i].toStdString();
  EXPECT_FALSE(venster->Grid_KlantenDBTableView1->ColumnVisible("Bijzonderheden"));
  EXPECT_EQ(venster->HuidigePagina(), "Algemeen");
}

TEST_P(KlantenVenster, NewCustomersGetTheHighestDebtorNumberPlusOneAndAFirstContact) {
  Openen();
  venster->Actie("Action_Bestand_Nieuw")->trigger();
  WachtOpWerk(venster->AantalRecordWerk() - 1);
  // Several times the 5 ms interval set in Openen, so the delayed work for the new customer can
  // run and add the contact that is counted below.
  Wachten(30);
  const int eerste = venster->HuidigeKlant();
  EXPECT_EQ(Waarde("SELECT Debiteurnr FROM Klanten WHERE Nummer = ?", {eerste}).ToInt64(), 1)
      << "the first customer of an administration";
  EXPECT_EQ(Dm().Klanten_Table->State(), dsEdit) << "stored at once and left in edit";
  EXPECT_EQ(QApplication::focusWidget(), venster->Edit_Bedrijfsnaam);
  EXPECT_EQ(Aantal("Contactpersonen", "Relatietype = 'K' AND Relatienummer = ?", {eerste}), 1)
      << "on \"Algemeen\" the record-change work adds the first contact";
  test::Typen(venster->Edit_Bedrijfsnaam, "Nieuw bv");
  venster->Actie("Action_Bestand_Opslaan")->trigger();
  EXPECT_EQ(Waarde("SELECT Bedrijfsnaam FROM Klanten WHERE Nummer = ?", {eerste}).ToText(), "Nieuw bv");

  // Lower free numbers are not reused.
  Klant("Hoog", 40);
  // The numbers in use are now 1, 40 and 7. The next one must be 40 + 1 = 41, although 2 to 6 and
  // 8 to 39 are free.
  Klant("Laag", 7);
  Dm().Klanten_Table->Refresh();
  venster->Actie("Action_Bestand_Nieuw")->trigger();
  EXPECT_EQ(Waarde("SELECT Debiteurnr FROM Klanten WHERE Nummer = ?", {venster->HuidigeKlant()}).ToInt64(), 41);
  // Undo cancels only what came after the first store.
  venster->Actie("Action_Bewerken_OngedaanMaken")->trigger();
  // The row with 41 was already stored when the customer was made, so undo ends the edit without
  // removing the customer.
  EXPECT_EQ(Aantal("Klanten", "Debiteurnr = 41"), 1);
}

TEST_P(KlantenVenster, MovesCollapseIntoOneRecordChangeWithCriteriaTasksAndFreeFields) {
  const int a = Klant("Aap");
  const int b = Klant("Beer");
  const int c = Klant("Cavia");
  Db().Execute("INSERT INTO Klantcriteria (KlantNummer, Omschrijving) VALUES (?, 'Vegan'), (?, 'Bio')", {c, c});
  Db().Execute("INSERT INTO Taken (KlantNummer, Onderwerp, SignalerenVanaf) VALUES (?, 'Bellen', ?)",
               {c, QStringLiteral("2026-01-05")});
  Db().Execute("INSERT INTO Taken (KlantNummer, Onderwerp, SignalerenVanaf) VALUES (?, 'Ander', ?)",
               {a, QStringLiteral("2026-01-05")});
  Db().Execute("INSERT INTO KlantenVrijeveldenDef (Volgorde, Omschrijving) VALUES (1, 'Maat'), (2, 'Kleur')");
  // A value of a definition deleted since.
  Db().Execute("INSERT INTO KlantenVrijevelden (Klantnr, Vrijveldnr, Volgorde, Tekst) VALUES (?, 999, 9, 'weg')", {c});
  Openen();
  // Raised only after opening, so that opening stays quick while three moves with 5 ms waits
  // between them fit inside one interval.
  venster->Timer_Klanten->setInterval(60);
  const int voor = venster->AantalRecordWerk();
  // Three moves within the wait: one run, on the customer moved to last.
  for (int k : {a, b, c}) {
    ASSERT_TRUE(Dm().Klant_Vinden(k));
    Wachten(5);
  }
  EXPECT_EQ(venster->AantalRecordWerk(), voor);
  WachtOpWerk(voor);
  // Longer than the 60 ms interval, so a second run still pending would fire here and make the
  // count voor + 2.
  Wachten(80);
  EXPECT_EQ(venster->AantalRecordWerk(), voor + 1);
  // The criteria were inserted as Vegan, then Bio; the memo shows them in alphabetical order,
  // joined with a semicolon.
  EXPECT_EQ(venster->Memo_Criteria->toPlainText(), "Bio; Vegan");
  EXPECT_TRUE(venster->Memo_Criteria->isReadOnly());
  TDataSet& taken = *Dm().Taken_Table;
  EXPECT_EQ(taken.IndexName(), "KlantSignaleren");
  // Two tasks exist, one for a and one for c. Only the one of c may remain in the dataset, which
  // shows that it follows the current customer.
  EXPECT_EQ(taken.RecordCount(), 1);
  EXPECT_EQ(taken.FieldByName("Onderwerp").AsString(), "Bellen");

  // On "Vrije velden" the customer gets a row per definition, and the row
  // of the deleted one goes.
  venster->PaginaKiezen("Vrije velden");
  // The customer had one row, for definition 999. That one goes and the definitions Maat and Kleur
  // each add one, so 1 - 1 + 2 = 2. There is no wait, because choosing the page does this work at
  // once.
  EXPECT_EQ(Aantal("KlantenVrijevelden", "Klantnr = ?", {c}), 2);
  EXPECT_EQ(Aantal("KlantenVrijevelden", "Klantnr = ? AND Vrijveldnr = 999", {c}), 0);
  EXPECT_EQ(Aantal("KlantenVrijevelden", "Klantnr = ?", {a}), 0) << "only the current customer";
  ASSERT_TRUE(NaarKlant(a));
  EXPECT_EQ(Aantal("KlantenVrijevelden", "Klantnr = ?", {a}), 2);
  // The table now holds rows of both a and c; the dataset must show only the two of the current
  // customer.
  EXPECT_EQ(Dm().KlantenVrijevelden_Table->RecordCount(), 2);
  // A first contact for the customer shown at opening and the one the moves
  // ended on (both on "Algemeen"), none for the one passed, none on "Vrije velden".
  EXPECT_EQ(Aantal("Contactpersonen", "Relatietype = 'K' AND Relatienummer = ?", {b}), 0);
  EXPECT_EQ(Aantal("Contactpersonen", "Relatietype = 'K' AND Relatienummer = ?", {c}), 1);
  EXPECT_EQ(Aantal("Contactpersonen", "Relatietype = 'K'"), 2);
}

TEST_P(KlantenVenster, AddressesFirstInvoiceThenDeliveryACopyOfTheInvoiceIsPostal) {
  const int k = Klant("Adressen bv");
  Openen();
  ASSERT_TRUE(NaarKlant(k));
  EXPECT_FALSE(venster->Actie("Action_Adressen_Verwijderen")->isEnabled()) << "no address yet";
  EXPECT_FALSE(venster->Group_Adres->isEnabled());
  venster->Actie("Action_Adressen_Nieuw")->trigger();
  EXPECT_EQ(QApplication::focusWidget(), venster->Edit_Adres_Omschrijving);
  TDataSet& a = *Dm().Adressen_Table;
  EXPECT_EQ(a.State(), dsEdit);
  a.FieldByName("Straat").SetAsString("Markt");
  a.FieldByName("Postcode").SetAsString("1234 AB");
  a.Post();
  venster->Actie("Action_Adressen_Nieuw")->trigger();
  // Posted without any input: the second address becomes type A because an invoice address, type
  // F, already exists.
  a.Post();
  EXPECT_EQ(Aantal("Adressen", "Relatienummer = ? AND Adrestype = 'F'", {k}), 1);
  EXPECT_EQ(Aantal("Adressen", "Relatienummer = ? AND Adrestype = 'A'", {k}), 1);
  // The copy is made of the current address, so the invoice address is made current first. Only
  // that one has the street Markt, which proves below what was copied.
  ASSERT_TRUE(a.Locate("Adrestype", {"F"}));
  venster->Actie("Action_Adressen_Kopieren")->trigger();
  EXPECT_EQ(Aantal("Adressen", "Relatienummer = ? AND Adrestype = 'P' AND Straat = 'Markt'", {k}), 1);
  EXPECT_EQ(Aantal("Adressen", "Relatienummer = ? AND Adrestype = 'F'", {k}), 1) << "still one invoice address";
  // Order: up not on the first row, down not on the last.
  a.First();
  // The test moved the dataset itself, so the enabled states are recalculated explicitly before
  // they are read.
  venster->ActiesBijwerken();
  EXPECT_FALSE(venster->Actie("Action_Adressen_Omhoog")->isEnabled());
  EXPECT_TRUE(venster->Actie("Action_Adressen_Omlaag")->isEnabled());
  const int eerste = a.FieldByName("Nummer").AsInteger();
  const qint64 volgorde = Waarde("SELECT Volgorde FROM Adressen WHERE Nummer = ?", {eerste}).ToInt64();
  venster->Actie("Action_Adressen_Omlaag")->trigger();
  EXPECT_EQ(Waarde("SELECT Volgorde FROM Adressen WHERE Nummer = ?", {eerste}).ToInt64(), volgorde + 1);
  // The invoice address cannot be deleted.
  ASSERT_TRUE(a.Locate("Adrestype", {"F"}));
  // The delete question is answered with yes, so it is the check behind it that stops the delete.
  // Message 7001 appears and the three addresses, types F, A and P, all remain.
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->AnswerButton(100);
  venster->Actie("Action_Adressen_Verwijderen")->trigger();
  EXPECT_TRUE(scope->Shown(7001));
  EXPECT_EQ(Aantal("Adressen", "Relatienummer = ?", {k}), 3);
}

TEST_P(KlantenVenster, ContactPersonsNewCopyAndTheCustomersCopyOfTheFirst) {
  const int k = Klant("Contact bv");
  Openen();
  ASSERT_TRUE(NaarKlant(k));
  // "Algemeen" gave the customer its first contact.
  TDataSet& c = *Dm().Contactpersonen_Table;
  // The contact comes from the record-change work that NaarKlant waited for. The edits below need
  // that record, so the test stops here without it.
  ASSERT_EQ(c.RecordCount(), 1);
  c.Edit();
  c.FieldByName("Voornaam").SetAsString("Jan");
  c.FieldByName("Achternaam").SetAsString("Smit");
  c.Post();
  venster->Actie("Action_Contactpersonen_Kopieren")->trigger();
  c.Post();
  EXPECT_EQ(Aantal("Contactpersonen", "Relatienummer = ? AND Achternaam = 'Smit'", {k}), 2);
  venster->Actie("Action_Contactpersonen_Nieuw")->trigger();
  EXPECT_EQ(venster->HuidigePagina(), "Contactpersonen");
  EXPECT_EQ(venster->LG_Tabs_Contactpersonen->currentIndex(), 0);
  EXPECT_EQ(QApplication::focusWidget(), venster->Edit_Contact_Trefwoord);
  c.Post();
  Dm().Klanten_Table->Refresh();
  // By now there are three contacts, the last one without a name. The customer's row must still
  // carry the surname of the first.
  EXPECT_EQ(Waarde("SELECT AchternaamContactpersoon FROM Klanten WHERE Nummer = ?", {k}).ToText(), "Smit");
}

TEST_P(KlantenVenster, LoginNamesAreUniqueWithoutRegardToCaseIncludingTheCustomerItself) {
  const int jan = Klant("Jan bv");
  const int ander = Klant("Ander");
  Db().Execute("UPDATE Klanten SET ShopCode = 'Jan' WHERE Nummer = ?", {jan});
  Openen();
  ASSERT_TRUE(NaarKlant(ander));
  struct rGeval {
    const char* naam;
    bool opgeslagen;
  };
  // "jan smit" and 151 characters never leave the box (format 6, the
  // column's width); "jan" meets "Jan".
  const rGeval gevallen[] = {{"jan", false}, {"", false}, {"piet@x.nl", true}, {"Piet@X.nl", false}};
  for (const rGeval& g : gevallen) {
    // Forgets the messages of the previous round, so that the check on 30731 speaks only about
    // this name.
    scope->Clear();
    const QString naam = QString::fromLatin1(g.naam);
    const QString voor = Waarde("SELECT ShopCode FROM Klanten WHERE Nummer = ?", {ander}).ToText();
    scope->AnswerForm(QDialog::Accepted, [naam](QDialog& form) { Box(form).MaskEdit->setText(naam); });
    // A button answer is queued only for the two names that bring up the message.
    if (naam.compare("jan", Qt::CaseInsensitive) == 0 || naam == "Piet@X.nl")
      scope->AnswerButton(100);
    venster->Actie("Action_GeregKlant_InlognaamBewerken")->trigger();
    const QString opgeslagen = Waarde("SELECT ShopCode FROM Klanten WHERE Nummer = ?", {ander}).ToText();
    if (g.opgeslagen)
      EXPECT_EQ(opgeslagen, naam);
    else
      EXPECT_EQ(opgeslagen, voor) << g.naam;
    EXPECT_EQ(scope->Shown(30731), naam == "jan" || naam == "Piet@X.nl") << g.naam;
  }
  // The format refuses a space and the width a 151st character.
  TInputBoxWithFormatDialoog box;
  box.Prepare("Inlognaam", QString(), "Inlognaam", QString(), ifLoginName, false, QString(), QString(), QString(),
              QString(), false, 150);
  test::Typen(box.MaskEdit, "jan smit");
  EXPECT_FALSE(box.MaskEdit->text().contains(' ') && box.MaskEdit->hasAcceptableInput());
  box.MaskEdit->clear();
  test::Typen(box.MaskEdit, QString(151, 'a'));
  EXPECT_LE(box.MaskEdit->text().size(), 150);
  EXPECT_TRUE(venster->Actie("Action_GeregKlant_WachtwoordOnlineUpdaten")->isEnabled()) << "a login name exists";
  venster->Actie("Action_GeregKlant_InlognaamVerwijderen")->trigger();
  EXPECT_TRUE(Waarde("SELECT ShopCode FROM Klanten WHERE Nummer = ?", {ander}).IsNull() ||
              Waarde("SELECT ShopCode FROM Klanten WHERE Nummer = ?", {ander}).ToText().isEmpty());
  EXPECT_FALSE(venster->Actie("Action_GeregKlant_WachtwoordOnlineUpdaten")->isEnabled());
}

TEST_P(KlantenVenster, APasswordIsStoredOnlyAsItsBcryptHashWithTheHashsSalt) {
  const int k = Klant("Wachtwoord bv");
  Openen();
  ASSERT_TRUE(NaarKlant(k));
  // The first password has characters outside ASCII, which take several bytes in UTF-8. The second
  // is longer than the 72 bytes bcrypt reads of a password. Both must match their stored hash
  // afterwards.
  for (const QString& wachtwoord : {QStringLiteral("é€"), QString(100, 'x')}) {
    scope->Clear();
    // True only in the second round, when the first password is already stored. Message 30733 then
    // comes up before the input box, so its button answer is queued before the form answer.
    const bool al = !Waarde("SELECT li_encpassword FROM Klanten WHERE Nummer = ?", {k}).ToText().isEmpty();
    if (al)
      scope->AnswerButton(100);
    bool gemaskeerd = false;
    scope->AnswerForm(QDialog::Accepted, [&](QDialog& form) {
      gemaskeerd = Box(form).MaskEdit->echoMode() == QLineEdit::Password;
      Box(form).MaskEdit->setText(wachtwoord);
    });
    venster->Actie("Action_GeregKlant_WachtwoordBewerken")->trigger();
    EXPECT_EQ(scope->Shown(30733), al);
    EXPECT_TRUE(gemaskeerd);
    const QString hash = Waarde("SELECT li_encpassword FROM Klanten WHERE Nummer = ?", {k}).ToText();
    const QString salt = Waarde("SELECT li_salt FROM Klanten WHERE Nummer = ?", {k}).ToText();
    EXPECT_TRUE(hash.startsWith("$2y$13$")) << hash.toStdString();
    // The prefix "$2y$13$" takes positions 0 to 6 and names the variant and the cost 13. The 22
    // characters from position 7 are the salt, so the separate column must equal that piece of the
    // hash.
    EXPECT_EQ(salt, hash.mid(7, 22));
    EXPECT_TRUE(BcryptPasswordMatches(wachtwoord, hash));
    EXPECT_EQ(Aantal("Klanten", "Nummer = ? AND Inlogwijziging = ?", {k, true}), 1);
  }
  // An empty answer changes nothing.
  const QString hash = Waarde("SELECT li_encpassword FROM Klanten WHERE Nummer = ?", {k}).ToText();
  // A password exists at this point, so the message has to be answered here too before the empty
  // box can be accepted.
  scope->AnswerButton(100);
  scope->AnswerForm(QDialog::Accepted, [](QDialog& form) { Box(form).MaskEdit->clear(); });
  venster->Actie("Action_GeregKlant_WachtwoordBewerken")->trigger();
  EXPECT_EQ(Waarde("SELECT li_encpassword FROM Klanten WHERE Nummer = ?", {k}).ToText(), hash);
  venster->Actie("Action_GeregKLant_WachtwoordVerwijderen")->trigger();
  EXPECT_TRUE(Waarde("SELECT li_encpassword FROM Klanten WHERE Nummer = ?", {k}).ToText().isEmpty());
}

TEST_P(KlantenVenster, ClearButtonsPostOnlyWhereTheyShouldAndTheCreditAddsInCurrency) {
  const int k = Klant("Wissen bv");
  Db().Execute("INSERT INTO Prijssoort (Nummer, Omschrijving) VALUES (3, 'Groot')");
  Db().Execute("UPDATE Klanten SET Prijssoort = 3, extdebiteurnr = 77, Declaratietegoed = 10 WHERE Nummer = ?", {k});
  Openen();
  ASSERT_TRUE(NaarKlant(k));
  venster->findChild<QPushButton*>("Button_Wissen_Prijssoort")->click();
  EXPECT_EQ(Dm().Klanten_Table->State(), dsEdit);
  EXPECT_TRUE(Dm().Klanten_Table->FieldByName("Prijssoort").IsNull());
  EXPECT_EQ(Waarde("SELECT Prijssoort FROM Klanten WHERE Nummer = ?", {k}).ToInt64(), 3) << "not posted";
  // The cleared Prijssoort is still in edit. Without this undo the next button, which does post,
  // would store it as empty too, and the check for 3 further down would fail.
  venster->Actie("Action_Bewerken_OngedaanMaken")->trigger();
  venster->findChild<QPushButton*>("Button_Wissen_extdebiteurnr")->click();
  EXPECT_EQ(Dm().Klanten_Table->State(), dsBrowse);
  EXPECT_TRUE(Waarde("SELECT extdebiteurnr FROM Klanten WHERE Nummer = ?", {k}).IsNull());
  EXPECT_EQ(Waarde("SELECT Prijssoort FROM Klanten WHERE Nummer = ?", {k}).ToInt64(), 3);

  scope->AnswerForm(QDialog::Accepted, [](QDialog& form) { Box(form).DoubleEdit->setText("12.35"); });
  venster->Actie("Action_Financieel_Declaratietegoed")->trigger();
  // 10 + 12.35 = 22.35, and Currency counts in ten-thousandths, so the raw value is 223500. The
  // entered amount is added to the credit and does not replace it.
  EXPECT_EQ(Dm().Klanten_Table->FieldByName("Declaratietegoed").AsCurrency(), Currency::FromRaw(223500));
}

TEST_P(KlantenVenster, OneCustomerOrASeriesIsDeletedThroughTheCheckedDelete) {
  const int verkocht = Klant("Verkocht");
  QList<int> weg;
  for (int i = 0; i < 4; ++i)
    weg << Klant(QStringLiteral("Weg %1").arg(i));
  // This single quotation is what keeps the customer from being deleted, both on its own and in
  // the series.
  Db().Execute("INSERT INTO Verkoophandelingen (Nummer, Klantnr, Type) VALUES (9001, ?, 'Offerte')", {verkocht});
  Db().Execute("INSERT INTO Taken (KlantNummer, Onderwerp) VALUES (?, 'Blijft')", {weg[0]});
  Db().Execute("INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde) VALUES ('K', ?, 'A', 1)",
               {weg[0]});
  Openen();
  // One customer with a single quotation stays (7001).
  ASSERT_TRUE(NaarKlant(verkocht));
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->AnswerButton(100);
  venster->Actie("Action_Bestand_Verwijderen")->trigger();
  EXPECT_TRUE(scope->Shown(7001));
  EXPECT_EQ(Aantal("Klanten", "Nummer = ?", {verkocht}), 1);

  // A series: asked once, the one in use skipped, the others gone with
  // their addresses; tasks stay; the batch state is reset afterwards.
  scope->Clear();
  // The customer in use is selected along with two free ones, so the test shows that a refusal
  // skips that one and does not end the series.
  Selecteren({weg[0], verkocht, weg[1]});
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->LetFormAnswer();
  scope->AnswerButton(100);
  scope->LetFormAnswer();
  venster->Actie("Action_Bestand_Verwijderen")->trigger();
  EXPECT_EQ(Aantal("Klanten", "Nummer IN (?, ?)", {weg[0], weg[1]}), 0);
  EXPECT_EQ(Aantal("Klanten", "Nummer = ?", {verkocht}), 1);
  EXPECT_EQ(Aantal("Adressen", "Relatienummer = ?", {weg[0]}), 0);
  EXPECT_EQ(Aantal("Taken", "KlantNummer = ?", {weg[0]}), 1);
  EXPECT_FALSE(DeleteBatchMode);
  // The window's own flag and the grid, as well as the batch mode, must be back to normal, or the
  // window would stay locked after a series.
  EXPECT_FALSE(venster->KlantenAanhetVerwijderen);
  EXPECT_TRUE(venster->Grid_KlantenDBTableView1->isEnabled());

  // "&Nee" on the first question of a series stops it.
  scope->Clear();
  Selecteren({weg[2], weg[3]});
  test::VerwijderVraagBeantwoorden(*scope, false);
  venster->Actie("Action_Bestand_Verwijderen")->trigger();
  EXPECT_EQ(Aantal("Klanten", "Nummer IN (?, ?)", {weg[2], weg[3]}), 2);
  EXPECT_FALSE(DeleteBatchStopped) << "reset after the series";
}

TEST_P(KlantenVenster, TheFilterPanelShowsTheQuerysFilterAndClosingClearsIt) {
  const int a = Klant("Gefilterd");
  Klant("Ander");
  Openen();
  EXPECT_TRUE(venster->Panel_Filter->isHidden());
  Dm().KlantenFilterType = kftCriteria;
  Dm().Klanten_Table->SetFilterCondition("Nummer = ?", {a});
  Dm().Klanten_Table->SetFiltered(true);
  // The filter was set on the dataset directly, not through the window, so the panel is told to
  // look again.
  venster->FilterPaneelBijwerken();
  EXPECT_FALSE(venster->Panel_Filter->isHidden());
  venster->Button_FilterUit->click();
  EXPECT_TRUE(venster->Panel_Filter->isHidden());
  EXPECT_FALSE(Dm().Klanten_Table->Filtered());
  // Closing clears a query's filter but keeps another window's.
  Dm().Klanten_Table->SetFiltered(true);
  venster->close();
  EXPECT_FALSE(Dm().Klanten_Table->Filtered());
  Openen();
  Dm().KlantenFilterType = kftGebruikerfilter;
  Dm().Klanten_Table->SetFiltered(true);
  venster->close();
  EXPECT_TRUE(Dm().Klanten_Table->Filtered());
  // Closing left this filter on, as it should, so the test switches it off itself.
  Dm().Klanten_Table->SetFiltered(false);
}

TEST_P(KlantenVenster, TheKeyboardWalkAndEachPageAtTheMinimumSize) {
  Klant("Walk");
  Openen();
  venster->activateWindow();
  // On a real X server the window manager activates the window a moment later.
  for (int i = 0; i < 300 && !venster->isActiveWindow(); ++i)
    Wachten(10);
  // Called once more now that the window has had time to become active, because
  // QApplication::focusWidget() gives a widget only while the application has the focus.
  venster->FormShow();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), venster->Grid_KlantenDBTableView1) << "first focus the grid";
  Sneltoets(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), venster->Edit_Bedrijfsnaam) << "Ctrl+N focuses the company";
  test::Typen(venster->Edit_Bedrijfsnaam, "Toetsen");
  Sneltoets(Qt::Key_Return, Qt::NoModifier);
  EXPECT_TRUE(venster->isVisible()) << "Enter does not close the window";
  Sneltoets(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Dm().Klanten_Table->State(), dsBrowse) << "Ctrl+S posts";
  EXPECT_EQ(Aantal("Klanten", "Bedrijfsnaam = 'Toetsen'"), 1);
  // Tab walks on from the company.
  venster->Edit_Bedrijfsnaam->setFocus();
  Sneltoets(Qt::Key_Tab, Qt::NoModifier);
  EXPECT_NE(QApplication::focusWidget(), venster->Edit_Bedrijfsnaam);
  // Enter in a dialog presses its default button. With no default button anywhere in the window,
  // Enter in a field cannot set one off.
  for (QPushButton* knop : venster->findChildren<QPushButton*>())
    EXPECT_FALSE(knop->isDefault()) << knop->objectName().toStdString();
  // The closing with Esc at the end comes after this return too, so it runs on SQLite only.
  if (GetParam() != deSQLite)
    return;  // the pictures once
  for (int i = 0; i < venster->LG_Tabs->count(); ++i) {
    if (!venster->LG_Tabs->isTabVisible(i))
      continue;
    venster->LG_Tabs->setCurrentIndex(i);
    // Makes the picture name from the tab: "Vrije velden" becomes "klanten-vrije-velden".
    QString naam = venster->LG_Tabs->tabText(i).toLower();
    naam.replace(QLatin1Char(' '), QLatin1Char('-'));
    test::Bekijken(*venster, QStringLiteral("klanten-") + naam);
  }
  // Esc closes the window through its close query.
  venster->PaginaKiezen("Algemeen");
  // Esc is pressed from the grid, so that no field on a page can use the key for itself.
  venster->Grid_KlantenDBTableView1->setFocus();
  Sneltoets(Qt::Key_Escape, Qt::NoModifier);
  EXPECT_FALSE(venster->isVisible());
}

TEST_P(KlantenVenster, TheWebsiteButtonRefusesWhatIsNoWebAddress) {
  const int k = Klant("Site bv");
  Openen();
  ASSERT_TRUE(NaarKlant(k));
  for (const char* site : {"javascript:alert(1)", "file:///etc/passwd"}) {
    scope->Clear();
    TDataSet& klanten = *Dm().Klanten_Table;
    // The button posts, so the second round normally finds the table in browse again and has to
    // open the record for editing once more.
    if (klanten.State() == dsBrowse)
      klanten.Edit();
    klanten.FieldByName("Website").SetAsString(QString::fromLatin1(site));
    scope->AnswerButton(100);
    venster->findChild<QPushButton*>("Button_Website")->click();
    // The whole list is compared, so exactly one message may appear. The text itself is stored all
    // the same; what is refused is opening it.
    EXPECT_EQ(scope->MessageNumbers(), QStringList({"31840"})) << site;
    EXPECT_EQ(Waarde("SELECT Website FROM Klanten WHERE Nummer = ?", {k}).ToText(), QString::fromLatin1(site))
        << "the button posts first";
  }
}

TEST_P(KlantenVenster, TheParentCompanyIsLookedUpByKeyAndNeverTheCustomerItself) {
  const int moeder = Klant("Moeder bv");
  const int dochter = Klant("Dochter bv");
  Db().Execute("UPDATE Klanten SET Moederbedrijf = ? WHERE Nummer = ?", {moeder, dochter});
  Openen();
  ASSERT_TRUE(NaarKlant(dochter));
  TDBLookupEdit* lookup = venster->Lookup_Moederbedrijf;
  ASSERT_NE(lookup, nullptr);
  EXPECT_EQ(lookup->Sleutel().toInt(), moeder);
  EXPECT_EQ(lookup->Omschrijving(), "Moeder bv");
  // The lookup's source takes one bound value, the number of the customer to leave out of the
  // list.
  ASSERT_EQ(lookup->Bron().waarden.size(), 1);
  EXPECT_EQ(lookup->Bron().waarden.first().ToInt64(), dochter) << "the current customer is not offered";
  // Its clear button empties the key without posting.
  venster->findChild<QPushButton*>("Button_Wissen_Moederbedrijf")->click();
  EXPECT_TRUE(Dm().Klanten_Table->FieldByName("Moederbedrijf").IsNull());
  EXPECT_EQ(Waarde("SELECT Moederbedrijf FROM Klanten WHERE Nummer = ?", {dochter}).ToInt64(), moeder);
  // Ends the edit left by the clear button, so the parent company is kept and no half-finished
  // change goes along to the next customer.
  venster->Actie("Action_Bewerken_OngedaanMaken")->trigger();
  ASSERT_TRUE(NaarKlant(moeder));
  // The excluded number has moved along with the current customer. This one has no parent company,
  // so its key below is either invalid or not above zero.
  EXPECT_EQ(lookup->Bron().waarden.first().ToInt64(), moeder);
  EXPECT_FALSE(lookup->Sleutel().isValid() && lookup->Sleutel().toInt() > 0);
}

// Every test above runs once per engine, each time with its own fixture object; GetParam() tells
// which engine it is.
INSTANTIATE_TEST_SUITE_P(Engines, KlantenVenster, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
