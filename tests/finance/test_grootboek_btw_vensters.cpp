// The ledger numbers window and the VAT tariffs window on both engines,
// through the data module's tables as a user meets them: the first focus,
// Ctrl+N, Enter, Esc and no default button; what each refuses (empty,
// too long, a number twice in other capitals; rates that are no
// percentage, in both locales); the one base tariff; the per-country rows
// a Dutch administration's tariffs get when their tab shows; and the
// deletions the data module's checks refuse.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_BTWOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "finance/D_BTWPercentage2.h"
#include "finance/D_Grootboeknummers.h"
#include "finance/U_FinancieelVensters.h"
#include "foundation/U_FormRunner.h"
#include "platform/ui/U_DBLookupEdit.h"
#include "platform/ui/U_GridTableView.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestReferentielijst.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestVerwijderen.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Changes the process-wide default QLocale for the life of one block. The destructor puts the
// former one back, so a test that leaves early on a failed ASSERT does not pass its locale on to
// the next test. The member is initialised before the constructor body runs, so vorige_ holds the
// default from before the change.
class TLocaleScope {
 public:
  explicit TLocaleScope(const QLocale& locale) : vorige_(QLocale()) { QLocale::setDefault(locale); }
  ~TLocaleScope() { QLocale::setDefault(vorige_); }

 private:
  QLocale vorige_;
};

// Fixture for both windows. Rows are put in and read back with plain SQL through Db(), while the
// windows work on the tables of Dm(). A test thus compares what a window shows or does with what
// really reached the database.
class Vensters : public test::TReferentielijstTest {
 protected:
  void SetUp() override {
    test::TReferentielijstTest::SetUp();
    // The country rows go first, because they carry the name of a tariff and the number of a
    // ledger account.
    Db().Execute("DELETE FROM btwperland");
    Db().Execute("DELETE FROM BTW");
    Db().Execute("DELETE FROM Grootboeknummers");
    Db().Execute("DELETE FROM Valuta");
    // A table left open would still hold the rows it read before the deletes above. Closing it
    // makes the next Open read afresh, and lets tests that look at Active() start from a closed
    // table.
    for (const char* t : {"Grootboeknummers_Table", "BTW_Table", "btwperland_Table"})
      if (TDataSet* ds = Dm().Component(t); ds && ds->Active())
        ds->Close();
  }
  // Inserts straight into the database, past the checks of the data module's table.
  void Grootboek(const QString& nummer, const QString& omschrijving) {
    Db().Execute("INSERT INTO Grootboeknummers (Nummer, Omschrijving) VALUES (?, ?)", {nummer, omschrijving});
  }
  // The rate goes from text through Currency to a raw decimal, so no binary floating point value
  // comes in between. Nothing here guards the single base tariff: the caller decides which rows
  // get the mark.
  void Tarief(const QString& naam, const QString& omschrijving, const char* hoogte, bool basis = false) {
    Db().Execute("INSERT INTO BTW (Naam, Omschrijving, Hoogte, Basistarief) VALUES (?, ?, ?, ?)",
                 {naam, omschrijving, TDbValue::Decimal(Currency::FromText(QString::fromLatin1(hoogte)).Raw()), basis});
  }
  // Nederland is the only row with the base currency mark and so the home country. Five other rows
  // are marked EU and Noorwegen is not, so a tariff is expected to get five country rows: BE, DE,
  // FR, HU and XA.
  void Nederlands() {
    const struct {
      const char* land;
      const char* iso;
      bool eu;
      bool basis;
    } rijen[] = {{"Nederland", "NL", true, true},  {"België", "BE", true, false}, {"Duitsland", "DE", true, false},
                 {"Frankrijk", "FR", true, false}, {"Hongarije", "HU", true, false}, {"Atlantis", "XA", true, false},
                 {"Noorwegen", "NO", false, false}};
    for (const auto& r : rijen)
      Db().Execute("INSERT INTO Valuta (Land, Valuta, ISOLandcode, EUland, Basisvaluta) VALUES (?, 'EUR', ?, ?, ?)",
                   {r.land, r.iso, r.eu, r.basis});
  }
  // The tests set this before they open the tariffs window, which then shows or hides its
  // countries tab accordingly.
  void PerLand(bool aan) { InstellingNrOpslaanBool(tInstellingNr::AlgAdmin_VATCountriesEU, QString(), aan); }
  // A null becomes the text <null>, so that a comparison can tell it from an empty string.
  QList<QStringList> Rijen(const QString& sql, const QList<TDbValue>& params = {}) {
    QList<QStringList> uit;
    for (const TDbRow& r : Db().Execute(sql, params).rows) {
      QStringList rij;
      for (const TDbValue& v : r)
        rij << (v.IsNull() ? QStringLiteral("<null>") : v.ToText());
      uit << rij;
    }
    return uit;
  }
  // The country rows of a tariff: "iso=rate" ascending, "" for an empty rate.
  QStringList Landen(const QString& naam) {
    QStringList uit;
    for (const TDbRow& r : Db().Execute("SELECT iso, hoogte FROM btwperland WHERE btwnaam = ? ORDER BY iso", {naam}).rows)
      uit << r[0].ToText() + "=" + (r[1].IsNull() ? QString() : Currency::FromRaw(r[1].ToDecimalRaw()).ToText());
    return uit;
  }
  // The column texts of a grid's rows as shown.
  static QStringList Kolom(TcxGridDBTableView* view, const QString& veld) {
    QStringList uit;
    // The column is found by its field name, so the order of the columns does not matter. The rows
    // come in the order of the view's model, which is why the same helper also serves to check the
    // sorting.
    const int kolom = view->ColumnOfField(veld);
    for (int rij = 0; rij < view->model()->rowCount(); ++rij)
      uit << view->model()->index(rij, kolom).data().toString();
    return uit;
  }
  // What the editor held replaced by the text, as a user selects and types.
  static void Typ(QLineEdit* e, const QString& tekst) {
    e->setFocus();
    e->selectAll();
    // With an empty text the Backspace is all that happens and the editor ends up empty, which is
    // how the cases with a missing value are made. An editor that is already empty needs no key.
    if (!e->text().isEmpty())
      test::Toets(e, Qt::Key_Backspace);
    test::Typen(e, tekst);
  }
  // Deletes through the window as a user does: each row in use is confirmed
  // and then refused (7001) and stays; the free one stays when the question
  // is answered "&Nee" and goes with "&Ja".
  void Verwijderingen(TReferentielijstDialoog& d, const QString& tabel, const QString& veld,
                      const QStringList& inGebruik, const QString& vrij) {
    // Counts in the database and not in the window's table, so a row that only vanished from the
    // list still counts as present. Table and column names cannot be bound as SQL parameters and
    // are put into the text; the key is bound.
    const auto aantal = [&](const QString& sleutel) {
      return Waarde(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(tabel, veld), {sleutel}).ToInt64();
    };
    for (const QString& sleutel : inGebruik) {
      SCOPED_TRACE(sleutel.toStdString());
      // A failed ASSERT leaves only this helper, not the test that called it.
      ASSERT_TRUE(d.Tabel()->Locate(veld, {TDbValue(sleutel)}));
      EXPECT_TRUE(d.btnVerwijderen->isEnabled());
      // Both answers are set up before the call, since the question and the refusal appear while
      // Verwijderen() is still running. The Clear() at the end of the round wipes what was
      // recorded, so that the next key has to bring up its own 7001.
      test::VerwijderVraagBeantwoorden(*scope, true);
      scope->AcceptInformation(7001);
      d.Verwijderen();
      EXPECT_TRUE(scope->Shown(7001)) << "in use";
      EXPECT_EQ(aantal(sleutel), 1);
      scope->Clear();
    }
    ASSERT_TRUE(d.Tabel()->Locate(veld, {TDbValue(vrij)}));
    test::VerwijderVraagBeantwoorden(*scope, false);
    d.Verwijderen();
    EXPECT_EQ(aantal(vrij), 1) << "not confirmed";
    test::VerwijderVraagBeantwoorden(*scope, true);
    d.Verwijderen();
    EXPECT_EQ(aantal(vrij), 0);
  }
  // The keyboard as a user meets the window: the first focus on the list, no
  // default button, Enter keeps the window and stores the row, the first Esc
  // cancels a pending edit and the next closes.
  void Toetsenbord(TReferentielijstDialoog& d, QLineEdit* eerste, const QString& naam) {
    // Leaves the window closed. A test that wants to go on must open it again, as the two callers
    // do.
    SCOPED_TRACE(naam.toStdString());
    d.activateWindow();
    // Activation and focus arrive as events; without handling them first, the focus read below
    // could still be the old one.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), d.GridView()) << test::FocusNaam();
    // In a dialog Qt makes push buttons autoDefault unless told otherwise, and such a button is
    // pressed by Enter. Both flags must therefore be off for Enter to be free to store the row.
    for (QPushButton* b : d.findChildren<QPushButton*>())
      EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->objectName().toStdString();
    EXPECT_EQ(d.actNieuw->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    // Only the shortcut's definition is compared and the action is then triggered directly.
    // Pressing the real keys is left to ByKeyboardOnARealDisplay.
    d.actNieuw->trigger();
    EXPECT_EQ(QApplication::focusWidget(), eerste) << test::FocusNaam();
    EXPECT_TRUE(d.Bewerkt());
    test::Typen(eerste, "x");
    test::Toets(eerste, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible()) << "the first Esc cancels the new row";
    EXPECT_FALSE(d.Bewerkt());
    // After the cancel the key goes to whichever widget has the focus, as a real key press would.
    test::Toets(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible()) << "Enter never closes";
    test::Toets(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible()) << "the next Esc closes";
  }
};

}  // namespace

// --- ledger numbers ----------------------------------------------------------------------------

TEST_P(Vensters, LedgerNumbersLeaveTheTableAsTheyFoundIt) {
  // Put in with the highest number first, so that the list can only show 1600 before 8000 by
  // sorting.
  Grootboek("8000", "Omzet hoog");
  Grootboek("1600", "Af te dragen BTW");
  TMBTable& t = *Dm().Grootboeknummers_Table;
  // The closed case comes first and must leave the table closed again; the second round then opens
  // it itself before the window does.
  for (const bool alOpen : {false, true}) {
    SCOPED_TRACE(alOpen);
    if (alOpen)
      t.Open();
    // The word class is needed because a function of the same name hides the type;
    // TheCommandsRunTheWindows calls that function.
    auto& d = Open<class TGrootboeknummersDialoog>();
    EXPECT_EQ(d.windowTitle(), "Grootboeknummers");
    EXPECT_TRUE(t.Active());
    EXPECT_EQ(Kolom(d.GridView(), "Nummer"), QStringList({"1600", "8000"})) << "listed by number";
    EXPECT_TRUE(d.GridView()->ColumnVisible("Nummer"));
    EXPECT_TRUE(d.GridView()->ColumnVisible("Omschrijving"));
    EXPECT_EQ(d.GridView()->editTriggers(), QAbstractItemView::NoEditTriggers) << "the list is read-only";
    ASSERT_NE(d.GridView()->SearchPanel(), nullptr);
    EXPECT_EQ(d.edtNummer->text(), "1600");
    EXPECT_EQ(d.edtOmschrijving->text(), "Af te dragen BTW");
    EXPECT_FALSE(d.btnOngedaanMaken->isEnabled()) << "nothing to undo while browsing";
    d.reject();
    // The window is destroyed before the table's state is looked at, so that the check sees what
    // is left once it is gone.
    venster.reset();
    EXPECT_EQ(t.Active(), alOpen) << "closed again only when it was closed";
  }
}

TEST_P(Vensters, LedgerNumbersByKeyboard) {
  Grootboek("8000", "Omzet hoog");
  auto& d = Open<class TGrootboeknummersDialoog>();
  // This closes the window, hence the second Open below.
  Toetsenbord(d, d.edtOmschrijving, "grootboeknummers");
  // A new row begins in its description; Enter stores it once it is whole.
  auto& e = Open<class TGrootboeknummersDialoog>();
  // The description is typed first because the focus starts there. The number replaces whatever
  // its editor holds, and Enter follows only when both are filled, as a row lacking either is
  // refused.
  e.actNieuw->trigger();
  EXPECT_EQ(QApplication::focusWidget(), e.edtOmschrijving) << test::FocusNaam();
  EXPECT_TRUE(e.btnOngedaanMaken->isEnabled());
  test::Typen(e.edtOmschrijving, "Omzet laag");
  Typ(e.edtNummer, "8010");
  test::Toets(e.edtNummer, Qt::Key_Return);
  EXPECT_TRUE(e.isVisible());
  EXPECT_FALSE(e.Bewerkt());
  EXPECT_FALSE(e.btnOngedaanMaken->isEnabled());
  EXPECT_EQ(Rijen("SELECT Nummer, Omschrijving FROM Grootboeknummers ORDER BY Nummer"),
            QList<QStringList>({{"8000", "Omzet hoog"}, {"8010", "Omzet laag"}}));
  // Typing in the list finds the row whose number begins with it.
  e.GridView()->setFocus();
  // Three characters are needed to tell the rows apart: 80 fits both 8000 and 8010, 801 only the
  // latter. The description editor shows that the table moved along with the list.
  test::Typen(e.GridView(), "801");
  EXPECT_EQ(e.edtOmschrijving->text(), "Omzet laag");
  // Closing with a half-typed new row stores it.
  e.actNieuw->trigger();
  test::Typen(e.edtOmschrijving, "Kas");
  Typ(e.edtNummer, "1000");
  // Closing through reject() stores the pending row, whereas the first Esc key in Toetsenbord
  // cancels it. The two paths must stay distinct.
  e.reject();
  EXPECT_FALSE(e.isVisible());
  EXPECT_EQ(Waarde("SELECT Omschrijving FROM Grootboeknummers WHERE Nummer = '1000'").ToText(), "Kas");
}

TEST_P(Vensters, WhatTheLedgerNumbersRefuseKeepsTheRowInEditAndTheWindowOpen) {
  Grootboek("8000A", "Omzet");
  // Each case breaks one rule on a new row while the other field is filled in. Blanks alone count
  // as empty, and 8000a collides with the stored 8000A because capitals make no difference.
  const struct {
    const char* geval;
    const char* nummer;
    const char* omschrijving;
  } gevallen[] = {
      {"no number", "", "Zonder nummer"},
      {"a blank number", "   ", "Spaties"},
      {"no description", "8100", ""},
      {"a blank description", "8100", "  "},
      {"a number twice in other capitals", "8000a", "Omzet klein"},
  };
  auto& d = Open<class TGrootboeknummersDialoog>();
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.geval);
    d.actNieuw->trigger();
    Typ(d.edtNummer, QString::fromUtf8(g.nummer));
    Typ(d.edtOmschrijving, QString::fromUtf8(g.omschrijving));
    // The answer must be waiting before reject(), as the message comes up during that call.
    scope->AnswerButton(100);
    d.reject();
    EXPECT_TRUE(d.isVisible()) << "a refused post keeps the window";
    EXPECT_EQ(scope->Dialogs().size(), 1) << "the reason is shown";
    EXPECT_EQ(Dm().Grootboeknummers_Table->State(), dsInsert) << "the row stays in edit";
    EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Grootboeknummers").ToInt64(), 1);
    // Takes the refused row out of edit. Without it the next case would begin with the previous
    // row still pending.
    d.OngedaanMaken();
    scope->Clear();
  }
  // 21 characters: the editor takes no more than the field holds.
  d.actNieuw->trigger();
  Typ(d.edtNummer, "123456789012345678901");
  // The number is cut from 21 to 20 characters and the description from 41 to 40. The longest
  // values that fit must then really be stored.
  EXPECT_EQ(d.edtNummer->text(), "12345678901234567890");
  Typ(d.edtOmschrijving, QString(41, QLatin1Char('o')));
  EXPECT_EQ(d.edtOmschrijving->text().size(), 40);
  ASSERT_TRUE(d.Bewaren());
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Grootboeknummers WHERE Nummer = '12345678901234567890'").ToInt64(), 1);
  // Editing a stored number into one that exists in other capitals.
  ASSERT_TRUE(Dm().Grootboeknummers_Table->Locate("Nummer", {TDbValue(QStringLiteral("12345678901234567890"))}));
  // The same collision as in the table of cases, now on an existing row: the state to be kept is
  // dsEdit instead of dsInsert.
  Typ(d.edtNummer, "8000a");
  scope->AnswerButton(100);
  d.reject();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(Dm().Grootboeknummers_Table->State(), dsEdit);
  d.OngedaanMaken();
  d.reject();
  EXPECT_FALSE(d.isVisible());
}

TEST_P(Vensters, ALedgerNumberInUseIsNotDeleted) {
  Grootboek("8000", "Omzet hoog");
  Grootboek("8010", "Omzet laag");
  Grootboek("8020", "Omzet nul");
  Grootboek("9999", "Vrij");
  // The two numbers in use are held from different tables, 8000 by an article and 8010 by a
  // country row, so each of the two checks has to refuse on its own. Nothing refers to 9999.
  NieuwArtikel("Fiets", {{"Grootboeknummer", TDbValue(QStringLiteral("8000"))}});
  Tarief("1", "Hoog", "21");
  Db().Execute("INSERT INTO btwperland (btwnaam, iso, grootboeknummer) VALUES ('1', 'BE', '8010')");
  // An article and a tariff's country row book on 8000 and 8010.
  Verwijderingen(Open<class TGrootboeknummersDialoog>(), "Grootboeknummers", "Nummer", {"8000", "8010"}, "9999");
}

// --- VAT tariffs -------------------------------------------------------------------------------

TEST_P(Vensters, TheTariffsWindowOpensOnItsFirstTabAndShowsTheCountriesOnlyWithTheSetting) {
  Tarief("1", "Hoog", "21", true);
  Tarief("2", "Laag", "9");
  Tarief("3", "Nul", "0");
  Grootboek("8000", "Omzet");
  Nederlands();
  for (const bool aan : {false, true}) {
    SCOPED_TRACE(aan);
    PerLand(aan);
    auto& d = Open<class TBTWPercentageDialoog2>();
    EXPECT_EQ(d.windowTitle(), "BTW-tarieven");
    EXPECT_EQ(d.PageControl->currentWidget(), d.tsBasis);
    EXPECT_EQ(d.PageControl->isTabVisible(d.PageControl->indexOf(d.tsPerLand)), aan);
    EXPECT_TRUE(Dm().Grootboeknummers_Table->Active()) << "the ledger numbers are opened for the drop-down";
    // Nul, Laag, Hoog runs backwards by description. By rate it would be ascending, 0, 9, 21, so
    // the order does not come from the rate. It also puts Hoog, the base tariff, at the end, where
    // Last() finds it below.
    EXPECT_EQ(Kolom(d.GridView(), "Omschrijving"), QStringList({"Nul", "Laag", "Hoog"})) << "descending";
    EXPECT_TRUE(d.GridView()->ColumnVisible("Hoogte"));
    QStringList zichtbaar;
    for (const QString& veld : d.GridView()->ColumnFields())
      if (d.GridView()->ColumnVisible(veld))
        zichtbaar << veld;
    EXPECT_EQ(zichtbaar, QStringList({"Omschrijving", "Hoogte"}));
    EXPECT_EQ(d.GridView()->ColumnCaption("Hoogte"), "BTW-tarief");
    EXPECT_FALSE(d.GridView()->ColumnVisible("Naam"));
    EXPECT_EQ(d.GridView()->editTriggers(), QAbstractItemView::NoEditTriggers);
    Dm().BTW_Table->Last();
    EXPECT_EQ(d.edtOmschrijving->text(), "Hoog");
    EXPECT_TRUE(d.chkBasistarief->isChecked());
    d.reject();
    venster.reset();
    EXPECT_FALSE(Dm().Grootboeknummers_Table->Active()) << "closed again";
    EXPECT_FALSE(Dm().BTW_Table->Active());
  }
  // Holds for the round with the setting on as well: the rows are made when the countries tab
  // shows, not when the window opens.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM btwperland").ToInt64(), 0) << "no country rows while only browsing";
}

TEST_P(Vensters, TheTariffsByKeyboard) {
  Tarief("1", "Hoog", "21");
  auto& d = Open<class TBTWPercentageDialoog2>();
  Toetsenbord(d, d.edtOmschrijving, "btw-tarieven");
  auto& e = Open<class TBTWPercentageDialoog2>();
  e.actNieuw->trigger();
  EXPECT_EQ(QApplication::focusWidget(), e.edtOmschrijving) << test::FocusNaam();
  EXPECT_EQ(e.PageControl->currentWidget(), e.tsBasis);
  test::Typen(e.edtOmschrijving, "Laag");
  Typ(e.edtHoogte, "9");
  test::Toets(e.edtHoogte, Qt::Key_Return);
  EXPECT_TRUE(e.isVisible());
  EXPECT_FALSE(e.Bewerkt());
  // The test never types a name. The window supplied 2, following the 1 that was there.
  EXPECT_EQ(Rijen("SELECT Naam, Omschrijving, Hoogte FROM BTW ORDER BY Naam"),
            QList<QStringList>({{"1", "Hoog", "21"}, {"2", "Laag", "9"}}))
      << "the next name";
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM BTW WHERE Basistarief = ?", {true}).ToInt64(), 0) << "not the base tariff";
  // A pending edit is stored on closing.
  e.edtHoogte->setFocus();
  // Typed with a comma and read back below as 9.5, together with a second field of the same
  // pending edit.
  Typ(e.edtHoogte, "9,5");
  Typ(e.edtBoekhoudcodeVerkoop, "V-LAAG");
  e.reject();
  EXPECT_FALSE(e.isVisible());
  EXPECT_EQ(Rijen("SELECT Hoogte, BoekhoudcodeVerkoop FROM BTW WHERE Naam = '2'"),
            QList<QStringList>({{"9.5", "V-LAAG"}}));
}

TEST_P(Vensters, ARateThatIsNoPercentageIsRefused) {
  Tarief("1", "Hoog", "21");
  // The cases mark out the rule: from 0 up to and including 100, at most four decimals, comma or
  // point as separator, and spaces around the number ignored. So 21,1234 is stored as 21.1234,
  // while 21.12345 has one decimal too many and 100.00001 is refused too.
  const struct {
    const char* getypt;
    const char* opgeslagen;  // nullptr: refused
  } gevallen[] = {
      {"abc", nullptr},    {"", nullptr},        {"-5", nullptr},     {"1000", nullptr},  {"100.00001", nullptr},
      {"21.12345", nullptr}, {"21,5", "21.5"},   {"21.5", "21.5"},    {"21,1234", "21.1234"}, {"0", "0"},
      {"100", "100"},      {" 6 ", "6"},
  };
  for (const QLocale& taal : {QLocale(QLocale::Dutch, QLocale::Netherlands), QLocale(QLocale::English, QLocale::UnitedStates)}) {
    // Set before the window is opened and restored after each round. The trailing underscore keeps
    // it from hiding the fixture's scope, which the loop below uses for the messages.
    TLocaleScope scope_(taal);
    SCOPED_TRACE(taal.name().toStdString());
    auto& d = Open<class TBTWPercentageDialoog2>();
    for (const auto& g : gevallen) {
      SCOPED_TRACE(g.getypt);
      // Each case edits the same tariff, which keeps the last accepted rate. A refused case
      // therefore has to be undone below before the next one starts.
      ASSERT_TRUE(Dm().BTW_Table->Locate("Naam", {TDbValue(QStringLiteral("1"))}));
      Typ(d.edtHoogte, QString::fromLatin1(g.getypt));
      // An answer is set up only where a refusal is expected; an accepted rate must bring up no
      // message at all.
      if (!g.opgeslagen)
        scope->AnswerButton(100);
      const bool bewaard = d.Bewaren();
      EXPECT_EQ(bewaard, g.opgeslagen != nullptr);
      if (g.opgeslagen) {
        EXPECT_EQ(Waarde("SELECT Hoogte FROM BTW WHERE Naam = '1'").ToText(), g.opgeslagen);
        EXPECT_EQ(scope->Dialogs().size(), 0);
      } else {
        EXPECT_TRUE(scope->Shown(32770));
        EXPECT_EQ(Dm().BTW_Table->State(), dsEdit) << "the row stays in edit";
        EXPECT_TRUE(d.isVisible());
        d.OngedaanMaken();
      }
      scope->Clear();
    }
    // Shown with the user's decimal separator.
    Typ(d.edtHoogte, "5.5");
    ASSERT_TRUE(d.Bewaren());
    // The point typed above counts as a decimal separator in Dutch too, although it groups
    // thousands there. The stored rate is then shown as 5,5 in Dutch and 5.5 in English.
    EXPECT_EQ(d.edtHoogte->text(), QStringLiteral("5") + QLocale().decimalPoint() + "5");
    d.reject();
  }
}

TEST_P(Vensters, TickingTheBaseTariffLeavesExactlyOneAndUntickingOnlyChangesThatOne) {
  Tarief("1", "Hoog", "21", true);
  Tarief("2", "Laag", "9");
  Tarief("3", "Nul", "0");
  auto& d = Open<class TBTWPercentageDialoog2>();
  TMBTable& t = *Dm().BTW_Table;
  // Reads the marks from the database, so a tick that only changed on screen is not mistaken for a
  // stored one.
  const auto basis = [this] {
    QStringList namen;
    for (const TDbRow& r : Db().Execute("SELECT Naam FROM BTW WHERE Basistarief = ? ORDER BY Naam", {true}).rows)
      namen << r[0].ToText();
    return namen;
  };
  // A pending edit of the tariff is stored with the tick.
  ASSERT_TRUE(t.Locate("Naam", {TDbValue(QStringLiteral("2"))}));
  Typ(d.edtOmschrijving, "Laag tarief");
  QStringList gezien;
  // Records just the UPDATE statements that mention Basistarief. The hook refers to a local list,
  // so it is taken off right after the click.
  Db().SetStatementHook([&](const QString& sql, const TDbResult&) {
    if (sql.contains("Basistarief") && sql.startsWith("UPDATE"))
      gezien << sql;
  });
  d.chkBasistarief->click();
  Db().SetStatementHook({});
  EXPECT_EQ(basis(), QStringList({"2"}));
  // The comparison is worked out for every row: with 2 as the parameter, tariff 2 becomes true and
  // 1 and 3 become false. One statement thus sets the new mark and clears the old one, with no
  // moment in between with two base tariffs or none.
  EXPECT_EQ(gezien, QStringList({"UPDATE BTW SET Basistarief = (Naam = ?)"})) << "one statement";
  EXPECT_EQ(Waarde("SELECT Omschrijving FROM BTW WHERE Naam = '2'").ToText(), "Laag tarief");
  EXPECT_TRUE(d.chkBasistarief->isChecked());
  EXPECT_EQ(t.FieldByName("Naam").AsString(), "2") << "the tariff stays current";
  EXPECT_EQ(t.State(), dsBrowse);
  // The list shows the marks as stored: the former base tariff is unmarked.
  ASSERT_TRUE(t.Locate("Naam", {TDbValue(QStringLiteral("1"))}));
  EXPECT_FALSE(d.chkBasistarief->isChecked());
  EXPECT_FALSE(t.FieldByName("Basistarief").AsBoolean());
  // A second base tariff ticked: still one.
  d.chkBasistarief->click();
  EXPECT_EQ(basis(), QStringList({"1"}));
  // Unticking changes that tariff only.
  Db().Execute("UPDATE BTW SET Basistarief = ? WHERE Naam = '3'", {true});  // two, as older data may have
  // The second mark was set behind the table's back, so the table has to read its rows again.
  // Tariffs 1 and 3 are now both marked, and unticking 1 must leave 3 alone.
  t.Refresh();
  ASSERT_TRUE(t.Locate("Naam", {TDbValue(QStringLiteral("1"))}));
  d.chkBasistarief->click();
  EXPECT_EQ(basis(), QStringList({"3"}));
  EXPECT_FALSE(d.chkBasistarief->isChecked());
  EXPECT_EQ(GeefBasisBTWNaam(), "3");
  // A tariff whose rate is refused gets no mark.
  ASSERT_TRUE(t.Locate("Naam", {TDbValue(QStringLiteral("2"))}));
  // Ticking first has to store the pending edit. With abc as the rate that fails, so the mark
  // stays on 3 in the database and the check box goes back to unticked.
  Typ(d.edtHoogte, "abc");
  scope->AnswerButton(100);
  d.chkBasistarief->click();
  EXPECT_TRUE(scope->Shown(32770));
  EXPECT_EQ(basis(), QStringList({"3"}));
  EXPECT_FALSE(d.chkBasistarief->isChecked());
  d.OngedaanMaken();
  d.reject();
}

TEST_P(Vensters, ADutchAdministrationsTariffsGetTheirCountryRowsWhenTheTabShows) {
  Tarief("1", "Hoog", "21", true);
  Tarief("2", "Laag", "9");
  Tarief("3", "Nul", "0");
  Grootboek("8000", "Omzet hoog");
  Grootboek("8010", "Omzet BE");
  Nederlands();
  PerLand(true);
  auto& d = Open<class TBTWPercentageDialoog2>();
  TMBTable& t = *Dm().BTW_Table;
  ASSERT_TRUE(t.Locate("Naam", {TDbValue(QStringLiteral("1"))}));
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM btwperland").ToInt64(), 0);
  d.PageControl->setCurrentWidget(d.tsPerLand);
  // Pending events are handled before the country rows are read, here and after each later change
  // of tariff or tab.
  QApplication::processEvents();
  EXPECT_EQ(Landen("1"), QStringList({"BE=21", "DE=19", "FR=20", "HU=27", "XA="}))
      << "every other EU country; NL is home, NO outside the EU, XA not in the table";
  // The grid must show the rows just made, not only the database hold them.
  EXPECT_EQ(Kolom(d.View_PerLand, "iso"), QStringList({"BE", "DE", "FR", "HU", "XA"})) << "ascending";
  EXPECT_TRUE(d.View_PerLand->ColumnVisible("grootboeknummer"));
  EXPECT_TRUE(d.View_PerLand->ColumnVisible("boekhoudcodeverkoop"));
  EXPECT_FALSE(d.View_PerLand->ColumnVisible("btwnaam"));
  // The user may change country rows but not add or remove them; which countries there are follows
  // from the EU marks.
  EXPECT_FALSE(d.View_PerLand->AllowInsert);
  EXPECT_FALSE(d.View_PerLand->AllowDelete);
  // Another tariff current while the tab shows: its rows come too.
  ASSERT_TRUE(t.Locate("Naam", {TDbValue(QStringLiteral("2"))}));
  QApplication::processEvents();
  EXPECT_EQ(Landen("2"), QStringList({"BE=6", "DE=7", "FR=5.5", "HU=5", "XA="}));
  EXPECT_EQ(Kolom(d.View_PerLand, "hoogte").size(), 5);
  ASSERT_TRUE(t.Locate("Naam", {TDbValue(QStringLiteral("3"))}));
  QApplication::processEvents();
  // A zero tariff still gets a row for each country, only without a rate.
  EXPECT_EQ(Landen("3"), QStringList({"BE=", "DE=", "FR=", "HU=", "XA="}));

  // The user's changes to a row stay: a ledger number chosen, an own rate.
  ASSERT_TRUE(t.Locate("Naam", {TDbValue(QStringLiteral("1"))}));
  QApplication::processEvents();
  TMBTable& landen = *Dm().btwperland_Table;
  ASSERT_TRUE(landen.Locate("iso", {TDbValue(QStringLiteral("BE"))}));
  // Belgium's row gets a ledger number and a rate of 22 instead of the table's 21. Both values
  // serve to show further down that a removed row does not come back with its old contents.
  landen.Edit();
  landen.FieldByName("grootboeknummer").SetAsString("8010");
  landen.FieldByName("hoogte").SetAsCurrency(Currency::FromInteger(22));
  landen.Post();
  // The empty button: Germany's own rate gone, sales there at the tariff's.
  ASSERT_TRUE(landen.Locate("iso", {TDbValue(QStringLiteral("DE"))}));
  // While Germany has its own rate, that one counts: 19. Once emptied, the lookup falls back on
  // the tariff's own 21.
  EXPECT_EQ(GeefBTWGegevens("1", "DE"), 19.0);
  d.btnTariefLeegmaken->click();
  EXPECT_EQ(landen.State(), dsBrowse) << "stored at once";
  EXPECT_EQ(GeefBTWGegevens("1", "DE"), 21.0);
  // Belgium no longer marked EU, then the tab shown again: its rows go from
  // the tariff brought up to date, the others keep theirs until theirs is.
  Db().Execute("UPDATE Valuta SET EUland = ? WHERE ISOLandcode = 'BE'", {false});
  d.PageControl->setCurrentWidget(d.tsBasis);
  d.PageControl->setCurrentWidget(d.tsPerLand);
  QApplication::processEvents();
  // Germany stays empty instead of getting 19 again: bringing a tariff up to date adds and removes
  // rows but leaves existing ones as the user set them. Tariff 2 is not current and keeps its
  // Belgian row until it is chosen.
  EXPECT_EQ(Landen("1"), QStringList({"DE=", "FR=20", "HU=27", "XA="}));
  EXPECT_EQ(Landen("2").size(), 5);
  ASSERT_TRUE(t.Locate("Naam", {TDbValue(QStringLiteral("2"))}));
  QApplication::processEvents();
  EXPECT_EQ(Landen("2"), QStringList({"DE=7", "FR=5.5", "HU=5", "XA="}));
  // Marked again: a fresh row, the table's rate.
  Db().Execute("UPDATE Valuta SET EUland = ? WHERE ISOLandcode = 'BE'", {true});
  ASSERT_TRUE(t.Locate("Naam", {TDbValue(QStringLiteral("1"))}));
  QApplication::processEvents();
  // 21 from the table and not the 22 entered earlier, and below no ledger number: the row was made
  // anew.
  EXPECT_EQ(Landen("1").first(), "BE=21");
  EXPECT_EQ(Rijen("SELECT grootboeknummer FROM btwperland WHERE btwnaam = '1' AND iso = 'BE'"),
            QList<QStringList>({{"<null>"}}));
  d.reject();
}

TEST_P(Vensters, ACountryRowsEditIsStoredOnCloseAndItsRateChecked) {
  Tarief("1", "Hoog", "21");
  Grootboek("8010", "Omzet BE");
  // Eleven characters, which the ledger table accepts but a country row cannot hold. It begins
  // with 80 like 8010, so a search for 80 would find both if the drop-down did not leave it out.
  Grootboek("80123456789", "Elf tekens");
  Nederlands();
  PerLand(true);
  auto& d = Open<class TBTWPercentageDialoog2>();
  d.PageControl->setCurrentWidget(d.tsPerLand);
  QApplication::processEvents();
  TMBTable& landen = *Dm().btwperland_Table;
  ASSERT_TRUE(landen.Locate("iso", {TDbValue(QStringLiteral("FR"))}));
  // The ledger number through the drop-down of the country grid.
  const int kolom = d.View_PerLand->ColumnOfField("grootboeknummer");
  ASSERT_GE(kolom, 0);
  // The row is looked up by country in the order shown, because the cell to edit is addressed
  // through the view's model.
  const int rij = static_cast<int>(Kolom(d.View_PerLand, "iso").indexOf("FR"));
  ASSERT_GE(rij, 0);
  const QModelIndex cel = d.View_PerLand->model()->index(rij, kolom);
  d.View_PerLand->setCurrentIndex(cel);
  d.View_PerLand->edit(cel);
  // The drop-down is looked for only after the cell has gone into edit, since it belongs to that
  // cell's editor.
  QApplication::processEvents();
  auto* keuze = d.View_PerLand->findChild<TDBLookupEdit*>("lkpGrootboeknummer");
  ASSERT_NE(keuze, nullptr) << "the ledger drop-down";
  EXPECT_EQ(keuze->Bron().tabel, "Grootboeknummers");
  keuze->Edit()->setText(QStringLiteral("80"));
  keuze->Zoeken();
  ASSERT_EQ(keuze->LijstRijen(), 1) << "a number longer than a country row holds is not offered";
  EXPECT_EQ(keuze->LijstTekst(0), "8010");
  EXPECT_EQ(keuze->Lijst()->model()->index(0, 0).data().toString(), "8010  (Omzet BE)")
      << "the number with its description";
  keuze->Kiezen(0);
  QApplication::processEvents();
  EXPECT_EQ(landen.FieldByName("grootboeknummer").AsString(), "8010");
  // A rate over 100 is refused for a country too.
  ASSERT_TRUE(landen.Locate("iso", {TDbValue(QStringLiteral("HU"))}));
  landen.Edit();
  landen.FieldByName("hoogte").SetAsCurrency(Currency::FromInteger(1000));
  scope->AnswerButton(100);
  d.reject();
  EXPECT_TRUE(scope->Shown(32770));
  EXPECT_TRUE(d.isVisible()) << "the refused row keeps the window";
  // No new Edit() is needed: the refused row is still being edited, so the value can be corrected
  // in place. The next reject() then stores it and closes.
  landen.FieldByName("hoogte").SetAsCurrency(Currency::FromText(u"27.5"));
  d.reject();
  EXPECT_FALSE(d.isVisible());
  // The test itself posts neither row. The choice made for FR and the corrected rate for HU both
  // got here through the window.
  EXPECT_EQ(Rijen("SELECT iso, hoogte, grootboeknummer FROM btwperland WHERE iso IN ('FR', 'HU') ORDER BY iso"),
            QList<QStringList>({{"FR", "20", "8010"}, {"HU", "27.5", "<null>"}}));
  EXPECT_EQ(GeefBTWGrootboeknummer("1", "FR"), "8010");
}

TEST_P(Vensters, ATariffInUseIsNotDeleted) {
  Tarief("1", "Hoog", "21");
  Tarief("2", "Vrij", "15");
  NieuwArtikel("Fiets", {{"BTWTarief", TDbValue(QStringLiteral("1"))}});
  auto& d = Open<class TBTWPercentageDialoog2>();
  TMBTable& t = *Dm().BTW_Table;
  Verwijderingen(d, "BTW", "Naam", {"1"}, "2");
  // With no tariffs left the command is off.
  ASSERT_TRUE(t.Locate("Naam", {TDbValue(QStringLiteral("1"))}));
  // The article was what kept tariff 1 from being deleted. With it gone the last tariff can go
  // too, which leaves the window with an empty table.
  Db().Execute("DELETE FROM Artikels");
  test::VerwijderVraagBeantwoorden(*scope, true);
  d.Verwijderen();
  EXPECT_FALSE(d.btnVerwijderen->isEnabled());
  EXPECT_FALSE(d.PageControl->isEnabled()) << "no tariff to show";
  d.reject();
}

TEST_P(Vensters, TheCommandsRunTheWindows) {
  // The form is answered while the command runs, so this must be set up before the call. The
  // callback sees the global pointer while the window is up; after the command it has to be null
  // again.
  scope->AnswerForm(QDialog::Rejected, [](QDialog& form) { EXPECT_NE(GrootboeknummersDialoog, nullptr) << form.objectName().toStdString(); });
  // Without the word class this name is the command function that shows the window, not the type.
  TGrootboeknummersDialoog();
  scope->AnswerForm(QDialog::Rejected, [](QDialog&) { EXPECT_NE(BTWPercentageDialoog2, nullptr); });
  TBTWPercentageDialoog2();
  EXPECT_EQ(scope->Forms(), (QStringList{"GrootboeknummersDialoog", "BTWPercentageDialoog2"}));
  EXPECT_EQ(GrootboeknummersDialoog, nullptr) << "freed after";
  EXPECT_EQ(BTWPercentageDialoog2, nullptr);
}

BREVANTO_ON_BOTH_ENGINES(Vensters);

// --- as the user sees them -----------------------------------------------------------------------

namespace {

// A suite of its own, so that these tests can be instantiated for one engine and picked out by
// name in the repeat under Xvfb.
class VenstersBeeld : public Vensters {};

}  // namespace

TEST_P(VenstersBeeld, HowTheyLook) {
  Grootboek("8000", "Omzet hoog");
  Tarief("1", "Hoog", "21", true);
  Nederlands();
  PerLand(true);
  Bekijk<class TGrootboeknummersDialoog>("grootboeknummers");
  Bekijk<class TBTWPercentageDialoog2>("btw-tarieven");
  {
    // Frees the window Bekijk left behind before another is made. This one is built by hand
    // because its countries tab must be chosen before it is looked at.
    venster.reset();
    auto d = std::make_unique<class TBTWPercentageDialoog2>(nullptr);
    d->PageControl->setCurrentWidget(d->tsPerLand);
    test::Bekijken(*d, "btw-tarieven-per-land");
    EXPECT_EQ(Kolom(d->View_PerLand, "iso").size(), 5);
    d->reject();
  }
  PerLand(false);
  Bekijk<class TBTWPercentageDialoog2>("btw-tarieven-zonder-landen");
}

TEST_P(VenstersBeeld, ByKeyboardOnARealDisplay) {
  // Without an X server the XToetsen calls below have nowhere to send their keys, so the test is
  // skipped instead of failing.
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  Grootboek("8000", "Omzet hoog");
  Tarief("1", "Hoog", "21");
  for (int welk : {0, 1}) {
    SCOPED_TRACE(welk);
    // The cast gives both branches of the conditional one pointer type; the second then converts
    // to the base by itself. From there on one body serves both windows, with the description
    // editor found by its object name.
    TReferentielijstDialoog* d = welk == 0 ? static_cast<TReferentielijstDialoog*>(&Open<class TGrootboeknummersDialoog>())
                                           : &Open<class TBTWPercentageDialoog2>();
    QLineEdit* omschrijving = d->findChild<QLineEdit*>("edtOmschrijving");
    d->activateWindow();
    // Activation on a real display comes from outside the process and takes a while. Keys sent
    // before it could land elsewhere.
    ASSERT_TRUE(test::WaitUntil([&] { return d->isActiveWindow(); })) << "the window never became active";
    EXPECT_EQ(QApplication::focusWidget(), d->GridView()) << test::FocusNaam();
    test::XToetsen({"key", "ctrl+n"});
    EXPECT_EQ(QApplication::focusWidget(), omschrijving) << test::FocusNaam();
    EXPECT_TRUE(d->Bewerkt());
    test::XToetsen({"type", "Nieuw"});
    test::XToetsen({"key", "Escape"});
    EXPECT_TRUE(d->isVisible()) << "the first Esc cancels the new row";
    EXPECT_FALSE(d->Bewerkt());
    test::XToetsen({"key", "Return"});
    EXPECT_TRUE(d->isVisible()) << "Enter never closes";
    test::XToetsen({"key", "Escape"});
    EXPECT_FALSE(d->isVisible());
  }
  // The seeded row is all that is left in each table: the new row typed and cancelled in either
  // window was not stored.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Grootboeknummers").ToInt64(), 1);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM BTW").ToInt64(), 1);
}

// The prefix Engines is part of the test names that the filter below matches, so the two must
// change together.
INSTANTIATE_TEST_SUITE_P(Engines, VenstersBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(VenstersBeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  // The filter picks the suite instantiated above and not this test, whose suite has another name,
  // so the repeat does not start itself again. The names listed are those HowTheyLook gives its
  // four pictures; a picture added or renamed there belongs here too.
  test::OpXvfbHerhalen("Engines/VenstersBeeld.*", {"grootboeknummers", "btw-tarieven", "btw-tarieven-per-land", "btw-tarieven-zonder-landen"});
}
