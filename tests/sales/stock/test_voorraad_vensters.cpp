// The stock windows on both engines: "Voorraad muteren" through its real
// widgets (quantity, location, best-before date, the archived question, the
// shortcut articles it never lists, the planned quantities and the mass
// relocation to the standard locations) and "Voorraad verplaatsen" (one row,
// a whole location, its spin range and default button); the figures, stock
// rows and log rows each leaves; the article list of an administration of
// real size; the windows on a real X server.
#include "catalogue/Frame_ArtikelZoekargumenten.h"
#include "data/administrations/U_Archief.h"
#include "data/administrations/U_ExclusieveToegang.h"
#include "data/administrations/U_Mappen.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbTable.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_IntegerEdit.h"
#include "sales/U_VerkoopVensters.h"
#include "sales/stock/D_InkomendeGoederenRegistreren.h"
#include "sales/stock/D_Voorraadverplaatsen.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "support/U_TestXServer.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestWerknemers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <iostream>

using namespace brevanto;

// The window classes share their runners' names.
using TMuterenVenster = class brevanto::TInkomendeGoederenRegistrerenDialoog;
using TVerplaatsVenster = class brevanto::TVoorraadverplaatsenDialoog;

namespace {

// Builds the expected amounts of the tests from a literal with a point as decimal mark, such as
// "13.5". The first test uses it under a Dutch and a British default locale alike, so an
// expectation is written the same way in both.
Currency C(const char* text) {
  return Currency::FromText(QString::fromLatin1(text));
}

// Processes events in rounds of at most 10 ms until the given time has passed. The test comes
// after the round, so even a wait of 0 handles the pending events once. Timers and paint events of
// a shown window run here, because these tests have no event loop of their own.
void Pompen(int ms) {
  QElapsedTimer klok;
  klok.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  } while (klok.elapsed() < ms);
}

// Delivers the press and the release directly, so their effects are there when the call returns.
// Both go to the same widget even when the press moves the focus, so that widget must outlive the
// press. The events carry no text: they suit Enter, Tab and Esc, while typed text is put in with
// setText.
void Toets(QWidget* w, int toets, Qt::KeyboardModifiers mod = Qt::NoModifier) {
  QKeyEvent druk(QEvent::KeyPress, toets, mod);
  QApplication::sendEvent(w, &druk);
  QKeyEvent los(QEvent::KeyRelease, toets, mod);
  QApplication::sendEvent(w, &los);
}

// The folder hangs on the build directory compiled in, not on the working directory. cleanPath
// folds the "..", so "<build>/bin/../screenshots" becomes "<build>/screenshots".
QString AfdrukMap() {
  return QDir::cleanPath(QStringLiteral(BREVANTO_BUILD_BIN_DIR "/../screenshots"));
}

// --- the quantity as typed ------------------------------------------------------------

TEST(VoorraadAantal, ReadsWhatAUserTypesInEitherForm) {
  // The default locale belongs to the whole process. It is kept here and put back at the end, and
  // the checks in between are EXPECTs, which let a failed test still reach that last line.
  const QLocale vorig;
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  // The cases that need care under the Dutch locale: "1.5" is read as one and a half although the
  // point is the Dutch group separator, while in "1.234,5" the point does group and gives 1234.5.
  // More decimals than four are rounded, 0,123456 to 0.1235. A text in exponent form or with a
  // double sign counts as no number and gives 0.
  const struct {
    const char* tekst;
    const char* aantal;
  } gevallen[] = {
      {"5", "5"}, {"-3", "-3"}, {"1,5", "1.5"},         {"1.5", "1.5"},        {" 2 ", "2"}, {"-0", "0"},
      {"", "0"},  {"abc", "0"}, {"0,123456", "0.1235"}, {"1.234,5", "1234.5"}, {"1e3", "0"}, {"--2", "0"},
  };
  for (const auto& g : gevallen)
    EXPECT_EQ(VoorraadAantalUitInvoer(QString::fromLatin1(g.tekst)), C(g.aantal)) << g.tekst;
  // The reading function keeps "no number" apart from zero: it gives no value for "abc" and "",
  // and a real 0 for "0". The other function turns all three into 0, so a caller that must know
  // the difference needs this one.
  EXPECT_FALSE(VoorraadAantalLezen("abc").has_value());
  EXPECT_FALSE(VoorraadAantalLezen("").has_value());
  EXPECT_EQ(VoorraadAantalLezen("0"), Currency());
  // A number that is too large must not end as 0 like a text without a number, or a booking would
  // vanish without a word. It throws, and the caller has to handle that.
  EXPECT_THROW(VoorraadAantalUitInvoer("1000000000000000"), ECurrencyOverflow) << "10^15 does not fit";
  // The same texts with the separators the other way round: "1,5" is still one and a half although
  // the comma groups in this locale, and "1,234.5" uses it as a group separator.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  EXPECT_EQ(VoorraadAantalUitInvoer("1.5"), C("1.5"));
  EXPECT_EQ(VoorraadAantalUitInvoer("1,5"), C("1.5"));
  EXPECT_EQ(VoorraadAantalUitInvoer("1,234.5"), C("1234.5"));
  QLocale::setDefault(vorig);
}

// --- both windows on a small fixture ------------------------------------------------------------

class VoorraadVensters : public test::TDataModTest {
 protected:
  // Sets up one article with a stock of 10 and two locations. The base class comes first, because
  // the inserts need its open administration. The Dutch locale makes the quantities and titles in
  // the windows come out as the tests expect them.
  void SetUp() override {
    test::TDataModTest::SetUp();
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    FormRunnerWaits() = {1, 1};
    Db().Execute("INSERT INTO Locatie (Code, Omschrijving) VALUES ('A1', 'Magazijn A')");
    Db().Execute("INSERT INTO Locatie (Code, Omschrijving) VALUES ('B1', 'Winkel')");
    // The inserts give no Locatienr, so the numbers are read back by code instead of being
    // assumed.
    locA = Nr("SELECT Locatienr FROM Locatie WHERE Code = 'A1'");
    locB = Nr("SELECT Locatienr FROM Locatie WHERE Code = 'B1'");
    // The article names its standard location by description, "Magazijn A", while the stock rows
    // hold the location's number. Tests that add articles or rows must use the right form for
    // each.
    art = NieuwArtikel("Tulpenbol", {{"Locatie", QString("Magazijn A")},
                                     {"Voorraad", 10},
                                     {"Comvoorraad", 10},
                                     {"netstock", 10},
                                     {"GeplandUitgaand", 0},
                                     {"GeplandInkomend", 0}});
    // One row of 10 to match the article's Voorraad of 10. Identiteiten asks that the rows add up
    // to the stock, so a fixture without this row would fail it from the start.
    Rij(art, C("10"), locA);
  }
  void TearDown() override {
    // The window goes before the base class takes the administration down: on closing it still
    // gives the article list its old condition back, and needs the table for that.
    venster.reset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    test::TDataModTest::TearDown();
  }
  int Nr(const QString& sql, const QList<TDbValue>& p = {}) { return static_cast<int>(Waarde(sql, p).ToInt64()); }
  TDataMod_Mut& Mut() { return admin.DataMut(); }
  // The column name is put into the SQL text because a column cannot be a bound parameter, so pass
  // fixed names here. NULL reads as 0, and the raw decimal is taken over so that no locale comes
  // in between.
  Currency Figuur(const char* kolom, int artikel) {
    const TDbValue v = Waarde(QStringLiteral("SELECT %1 FROM Artikels WHERE Nummer = ?").arg(kolom), {artikel});
    return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
  }
  // Inserts a stock row and nothing else; the article's own figures stay as they are. A location
  // of -1 and an invalid date are stored as NULL. The caller keeps Voorraad in step, or leaves it
  // out of step where a test is about that.
  void Rij(int artikel, Currency aantal, int locatie, const QDateTime& tht = {}) {
    Db().Execute("INSERT INTO artikelvoorraad (artikelnr, locatie, aantal, tht) VALUES (?, ?, ?, ?)",
                 {artikel, locatie == -1 ? TDbValue() : TDbValue(locatie), TDbValue::Decimal(aantal.Raw()),
                  tht.isValid() ? TDbValue(tht) : TDbValue()});
  }
  // Rows of (quantity, location, date) as "quantity@location/yyyy-MM-dd".
  QStringList Regels(const QString& sql, int artikel) {
    // The query must return quantity, location and date in that order and take the article number
    // as its one parameter. NULL becomes "-", so 5 at Winkel without a date reads "5@B/-" and 4
    // with a date "4@B/2031-04-02".
    QStringList out;
    for (const TDbRow& r : Db().Execute(sql, {artikel}).rows)
      out << QStringLiteral("%1@%2/%3")
                 .arg(Currency::FromRaw(r[0].ToDecimalRaw()).ToText(), r[1].IsNull() ? "-" : Naam(r[1].ToInt64()),
                      r[2].IsNull() ? "-" : r[2].ToDateTime().date().toString(Qt::ISODate));
    return out;
  }
  // The stock rows, by location and date.
  QStringList Rijen(int artikel) {
    // The sort terms for the two columns that can be NULL come from the connection, since the
    // tests run on two engines and compare whole lists. The row's number settles ties. A comes
    // before B because the fixture inserted A first.
    return Regels(QStringLiteral("SELECT aantal, locatie, tht FROM artikelvoorraad WHERE artikelnr = ? ORDER BY %1, "
                                 "%2, nummer")
                      .arg(Db().OrderTerm("locatie", false), Db().OrderTerm("tht", false)),
                  artikel);
  }
  // The two locations of the fixture get a letter, another one shows as its bare number. That is
  // how the test for the undetermined location can expect a text such as "3@" followed by the
  // number.
  QString Naam(qint64 locatie) { return locatie == locA ? "A" : locatie == locB ? "B" : QString::number(locatie); }
  // The log's quantities, in their order.
  QStringList Log(int artikel) {
    // Changes of planned quantities are logged in the same table with mutatie NULL. They are left
    // out here, so this list holds stock bookings alone.
    return Regels(QStringLiteral("SELECT mutatie, locatienr, tht FROM voorraadmutaties WHERE artikelnr = ? AND "
                                 "mutatie IS NOT NULL ORDER BY nummer"),
                  artikel);
  }
  // Checks the rules that tie the figures together. With a stock of 10, 4 planned out and 7.5
  // planned in, netstock is 10 - 4 = 6 and Comvoorraad is 10 + 7.5 - 4 = 13.5. The rows must add
  // up to the stock; a sum over no rows is NULL and counts as 0.
  void Identiteiten(int artikel) {
    EXPECT_EQ(Figuur("netstock", artikel), Figuur("Voorraad", artikel) - Figuur("GeplandUitgaand", artikel));
    EXPECT_EQ(Figuur("Comvoorraad", artikel),
              Figuur("Voorraad", artikel) + Figuur("GeplandInkomend", artikel) - Figuur("GeplandUitgaand", artikel));
    const TDbValue som = Waarde("SELECT SUM(aantal) FROM artikelvoorraad WHERE artikelnr = ?", {artikel});
    EXPECT_EQ(som.IsNull() ? Currency() : Currency::FromRaw(som.ToDecimalRaw()), Figuur("Voorraad", artikel))
        << "the rows hold the stock";
  }
  // This is the table the window itself lists from. Moving its current record with Locate
  // therefore changes the article the open window works on, and several tests switch articles that
  // way.
  TMBTable& Artikelen() { return *Dm().Artikels_Table; }
  // Puts the shared table on the article before the window is built, because the window starts on
  // the current record. The Refresh comes first so that rows written with plain SQL are found.
  TMuterenVenster& Open(int artikel) {
    Artikelen().Refresh();
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns a reference.
    EXPECT_TRUE(Artikelen().Locate("Nummer", {artikel}));
    // The new window is built before the assignment destroys an earlier one. A test that opens a
    // second window resets venster first, so that two never stand at the same time.
    venster = std::make_unique<TMuterenVenster>();
    venster->show();
    Pompen(150);
    return *venster;
  }
  // Types a quantity and presses Enter in the field, as a user does.
  void Registreer(const QString& aantal) {
    // Enter is sent to the field itself, so the booking takes the path of a real key press. The
    // text is read under the Dutch locale the fixture sets. The short wait lets queued work finish
    // before the caller looks at the figures.
    venster->AantalEdit->setFocus();
    venster->AantalEdit->setText(aantal);
    Toets(venster->AantalEdit, Qt::Key_Return);
    Pompen(20);
  }
  void KiesLocatie(const QString& omschrijving) {
    const int i = venster->ComboBox_Locatie->findText(omschrijving);
    // A failed ASSERT leaves this helper and not the test that called it, which then goes on with
    // the location chosen earlier.
    ASSERT_GE(i, 0) << omschrijving.toStdString();
    venster->ComboBox_Locatie->setCurrentIndex(i);
  }
  // Asks the grid's model instead of the table, so the result is what the window lists. The edit
  // role gives the plain number where the display text could be formatted.
  QList<qint64> GetoondeArtikelen() {
    QList<qint64> nummers;
    TcxGridDBTableView& view = *venster->brcxGrid1DBTableView1;
    QAbstractItemModel& m = *view.model();
    const int kolom = view.ColumnOfField("Nummer");
    for (int i = 0; i < m.rowCount(); ++i)
      nummers << m.data(m.index(i, kolom), Qt::EditRole).toLongLong();
    return nummers;
  }

  // Owned by the fixture so that TearDown closes it even when a test stops halfway. Null until
  // Open and after a reset.
  std::unique_ptr<TMuterenVenster> venster;
  int art = 0;
  int locA = 0;
  int locB = 0;
};

// Traces the stock from 10 to 15 and then to 12, with one row per location. The location field
// decides where a booking lands: a chosen one wins, an empty one falls back to the article's
// standard location.
TEST_P(VoorraadVensters, RegistersFiveInAndThreeOutWithTheirLogRows) {
  auto& v = Open(art);
  EXPECT_EQ(InkomendeGoederenRegistrerenDialoog, venster.get()) << "the main window's command sees it open";
  EXPECT_EQ(v.ComboBox_Locatie->currentText(), "Magazijn A") << "the article's own location";
  KiesLocatie("Winkel");
  Registreer("5");
  EXPECT_EQ(Figuur("Voorraad", art), C("15"));
  EXPECT_EQ(Rijen(art), (QStringList{"10@A/-", "5@B/-"})) << "the five at the chosen location";
  EXPECT_EQ(v.AantalEdit->text(), QString()) << "the field is emptied";
  EXPECT_EQ(QApplication::focusWidget(), v.brcxGrid1DBTableView1) << "back to the grid";
  EXPECT_EQ(Artikelen().FieldByName("Voorraad").AsCurrency(), C("15")) << "the list shows the new stock";

  // With the field cleared, the -3 comes off Magazijn A: 10 - 3 = 7. The 5 at Winkel stay,
  // although Winkel was the location chosen last.
  v.Action_Locatie_VerwijderenExecute();
  EXPECT_EQ(v.ComboBox_Locatie->currentText(), QString());
  Registreer("-3");
  EXPECT_EQ(Figuur("Voorraad", art), C("12"));
  EXPECT_EQ(Rijen(art), (QStringList{"7@A/-", "5@B/-"})) << "the cleared field means the standard location";
  EXPECT_EQ(Log(art), (QStringList{"5@B/-", "-3@A/-"}));
  Identiteiten(art);
  // An empty queue shows that the bookings were carried through and none was left waiting.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM voorraadqueue").ToInt64(), 0);

  Registreer("0");
  Registreer("abc");
  EXPECT_EQ(v.AantalEdit->text(), QString()) << "nothing to book still empties the field";
  EXPECT_EQ(Log(art).size(), 2) << "0 and a text that is no number book nothing";
  // Destroying the window must also clear the global pointer, or the main window would go on using
  // an object that is gone.
  venster.reset();
  EXPECT_EQ(InkomendeGoederenRegistrerenDialoog, nullptr);
}

TEST_P(VoorraadVensters, TheRunnerAsksTheStockRightAndHoldsTheGlobalWhileOpen) {
  // The right is taken from the employee in the database first and loaded afterwards. In the other
  // order the rights in memory would still be those from before the update.
  RechtencontroleInstalleren();
  test::WerknemerToevoegen({8, "Verkoper", QString(), true, false, QString(), false});
  Db().Execute("UPDATE Werknemers SET " + UserRightColumn(urtStockmutate) + " = FALSE WHERE Nummer = 8");
  brModulesEnRechten().GetUserrights(8);
  ASSERT_FALSE(brModulesEnRechten().ur_stockmutate());
  // The answer is queued before the call, because the runner does not return until its message has
  // been answered.
  scope->AnswerButton(1);  // the missing right
  EXPECT_EQ(TInkomendeGoederenRegistrerenDialoog(), 0);
  EXPECT_TRUE(scope->Shown(31090));
  EXPECT_TRUE(scope->Forms().isEmpty());

  // The same employee with the right given back. The rights are loaded again after the update, and
  // the runner now gets past its check.
  Db().Execute("UPDATE Werknemers SET " + UserRightColumn(urtStockmutate) + " = TRUE WHERE Nummer = 8");
  brModulesEnRechten().GetUserrights(8);
  ASSERT_TRUE(Artikelen().Locate("Nummer", {art}));
  bool open = false;
  // The function runs while the form is open, the one moment at which the global can be compared
  // with it. The result is kept in a variable outside, to be judged once the runner has returned.
  // The booking of 2 makes the stock 10 + 2 = 12.
  scope->AnswerForm(kMrClose, [&](QDialog& form) {
    open = InkomendeGoederenRegistrerenDialoog == &form;
    auto& v = static_cast<TMuterenVenster&>(form);
    v.AantalEdit->setText("2");
    v.Action_RegistrerenExecute();
  });
  TInkomendeGoederenRegistrerenDialoog();
  EXPECT_TRUE(open) << "the main window's command sees the window while it is open";
  EXPECT_EQ(InkomendeGoederenRegistrerenDialoog, nullptr) << "and no longer afterwards";
  EXPECT_EQ(scope->Forms(), QStringList{"InkomendeGoederenRegistrerenDialoog"});
  EXPECT_EQ(Figuur("Voorraad", art), C("12"));
  // The rights are global to the process. Clearing them leaves nobody logged in for the next test,
  // which the test of the planned quantities counts on.
  brModulesEnRechten().Clear();
}

// One window goes from an ordinary article to a perishable one, articletype 1. The date field is
// shown for the second alone, and a date set while it was hidden must not end up in a row of the
// first.
TEST_P(VoorraadVensters, TheBestBeforeDateOnlyForAPerishableArticle) {
  const int vers = NieuwArtikel("Aardbeien", {{"Locatie", QString("Winkel")}, {"articletype", 1}, {"Voorraad", 0}});
  auto& v = Open(art);
  EXPECT_FALSE(v.DateEdit_Houdbaarheidsdatum->isVisible());
  EXPECT_FALSE(v.Label_THT->isVisible());
  EXPECT_EQ(v.DateEdit_Houdbaarheidsdatum->date(), QDate::currentDate().addMonths(1));
  // Sets the date although the field is hidden. The 2 must still join the row without a date, 10 +
  // 2 = 12, and not start a dated one.
  v.DateEdit_Houdbaarheidsdatum->setDate(QDate(2031, 4, 2));
  Registreer("2");
  EXPECT_EQ(Rijen(art), QStringList{"12@A/-"}) << "a date entered earlier is not passed";

  // Changing the current record of the shared table is enough: the open window follows it and
  // shows the date fields, with the article's own location filled in. The date set earlier is
  // still there and now counts.
  ASSERT_TRUE(Artikelen().Locate("Nummer", {vers}));
  Pompen(20);
  EXPECT_TRUE(v.DateEdit_Houdbaarheidsdatum->isVisible());
  EXPECT_TRUE(v.Button_THTVerwijderen->isVisible());
  EXPECT_EQ(v.ComboBox_Locatie->currentText(), "Winkel");
  Registreer("4");
  EXPECT_EQ(Rijen(vers), QStringList{"4@B/2031-04-02"});
  EXPECT_EQ(Log(vers), QStringList{"4@B/2031-04-02"});
  // Without a date the 1 does not open a second row. It joins the one already at the location, 4 +
  // 1 = 5, and that row keeps its date.
  v.Action_THT_VerwijderenExecute();
  Registreer("1");
  EXPECT_EQ(Rijen(vers), QStringList{"5@B/2031-04-02"}) << "without a date: onto the location's first row";
  EXPECT_EQ(Log(vers).size(), 2);
  Identiteiten(vers);
}

TEST_P(VoorraadVensters, AnArticleWithoutALocationUsesTheUndeterminedOne) {
  const int los = NieuwArtikel("Los artikel", {{"Voorraad", 0}});
  Open(los);
  Registreer("3");
  // The number of the undetermined location comes back through the parameter; the description
  // returned is not needed here. It is asked after the booking and must be above 0, a real
  // location.
  int onbepaald = 0;
  Mut().Locaties_GeefOmschrijvingOnbepaaldeLocatie(onbepaald);
  ASSERT_GT(onbepaald, 0);
  EXPECT_EQ(Rijen(los), QStringList{QStringLiteral("3@%1/-").arg(onbepaald)});
  Identiteiten(los);
}

// Group -2 marks an archived article. The same quantity is entered twice: the answer no leaves the
// stock at 0, the answer yes brings it to 6 at the article's standard location.
TEST_P(VoorraadVensters, AnArchivedArticleIsBookedOnlyAfterYes) {
  const int oud = NieuwArtikel("Oude bol", {{"Locatie", QString("Winkel")}, {"Voorraad", 0}, {"Artikelgroep", -2}});
  Db().Execute("UPDATE Artikels SET Artikelgroep = -2 WHERE Nummer = ?", {oud});
  Dm().ArtikelsFilterZetten(QStringLiteral("(Nummer > 0)"));  // the archive listed, as the search can
  Open(oud);
  // Without the wider filter the list could leave the archived article out, and the bookings below
  // would then go to another one. That is why this stops the test.
  ASSERT_EQ(Artikelen().FieldByName("Nummer").AsInteger(), oud);
  scope->AnswerButton(101);  // "&Nee"
  Registreer("6");
  EXPECT_TRUE(scope->Shown(31044));
  EXPECT_EQ(scope->Dialogs().last().content, GeefBericht("31045"));
  EXPECT_EQ(Figuur("Voorraad", oud), Currency()) << "refused: nothing booked";
  scope->AnswerButton(100);  // "&Ja"
  Registreer("6");
  EXPECT_EQ(Figuur("Voorraad", oud), C("6"));
  EXPECT_EQ(Rijen(oud), QStringList{"6@B/-"});
}

// Two sizes of too much. The first does not fit a Currency at all; the second is 5000 times
// smaller and must be refused with the same message. After both, the stock, the log and the queue
// are as they were.
TEST_P(VoorraadVensters, AQuantityTooLargeIsRefusedPlainlyAndNothingBooked) {
  auto& v = Open(art);
  for (const char* groot : {"1000000000000000", "200000000000"}) {
    SCOPED_TRACE(groot);
    // The dialogs of both rounds pile up in one list, so the count from before shows that this
    // round brought exactly one message and not one left from the round before.
    const int voor = static_cast<int>(scope->Dialogs().size());
    scope->AnswerButton(100);
    Registreer(groot);
    ASSERT_EQ(scope->Dialogs().size(), voor + 1);
    EXPECT_TRUE(scope->Shown(31680));
    EXPECT_TRUE(scope->Dialogs().last().instruction.contains(groot))
        << scope->Dialogs().last().instruction.toStdString();
    EXPECT_EQ(v.AantalEdit->text(), groot) << "kept for the user to correct";
  }
  EXPECT_EQ(Figuur("Voorraad", art), C("10"));
  EXPECT_TRUE(Log(art).isEmpty());
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM voorraadqueue").ToInt64(), 0);
}

// A shortcut is an article row that points at another article, here with the same name. The window
// narrows the shared list to leave shortcuts out, so on closing it has to give the main window its
// own condition back.
TEST_P(VoorraadVensters, ShortcutArticlesNeverShowAndTheListGetsItsConditionBack) {
  const int snel = NieuwArtikel("Tulpenbol", {{"IsSnelkoppeling", true}, {"Snelkoppeling", art}, {"Voorraad", 10}});
  // Read before Open, since opening the window changes the condition. The comparison at the end
  // needs the value from before.
  const QString voor = Artikelen().ViewCondition();
  Open(art);
  const QList<qint64> getoond = GetoondeArtikelen();
  EXPECT_TRUE(getoond.contains(art));
  EXPECT_FALSE(getoond.contains(snel)) << "the shortcut is its mother's";
  EXPECT_FALSE(Artikelen().Locate("Nummer", {snel})) << "the list itself holds no shortcut while the window is open";
  venster->PageControl4->setCurrentWidget(venster->TabSheet_Zoeken);
  venster->ArtikelZoekargumentenFrame->CheckBox_Snelkoppelingen->setChecked(true);
  // Calls the timer's handler directly, so the search runs at once and the test need not wait for
  // the delay after typing.
  venster->ArtikelZoekargumentenFrame->Timer_ZoekenTimer();
  Pompen(20);
  EXPECT_FALSE(GetoondeArtikelen().contains(snel)) << "not even when the search would list shortcuts";
  venster.reset();
  EXPECT_EQ(Artikelen().ViewCondition(), voor) << "the main window's list as it was";
  EXPECT_TRUE(Artikelen().Locate("Nummer", {snel}));
}

// The window remembers where the user came from. Enter in the search field goes to the quantity,
// and Enter there books and goes back to the search; after a double click on the grid, the grid is
// the place to return to.
TEST_P(VoorraadVensters, TheSearchFieldsEnterGoesToTheQuantityAndBackAfterwards) {
  auto& v = Open(art);
  v.PageControl4->setCurrentWidget(v.TabSheet_Zoeken);
  Pompen(20);
  QLineEdit* zoek = v.ArtikelZoekargumentenFrame->Edit_ZoekenOp;
  EXPECT_EQ(QApplication::focusWidget(), zoek);
  zoek->setText("Tulpen");
  Toets(zoek, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), v.AantalEdit);
  // The search must have left the right article current, because the 1 typed next is booked on
  // whatever article that is: 10 + 1 = 11.
  EXPECT_EQ(Artikelen().FieldByName("Nummer").AsInteger(), art);
  v.AantalEdit->setText("1");
  Toets(v.AantalEdit, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), zoek) << "the search was used last";
  EXPECT_EQ(Figuur("Voorraad", art), C("11"));
  // A double click on the grid makes the grid the place to go back to.
  emit v.brcxGrid1DBTableView1->doubleClicked(v.brcxGrid1DBTableView1->currentIndex());
  EXPECT_EQ(QApplication::focusWidget(), v.AantalEdit);
  EXPECT_EQ(v.LaatstePlek(), v.brcxGrid1DBTableView1);
}

TEST_P(VoorraadVensters, PlannedQuantitiesChangeForAdministratorsOnly) {
  {
    auto& v = Open(art);
    EXPECT_FALSE(v.Action_Bestand_GeplandeAantallenResetten->isVisible()) << "nobody with the right logged in";
    // The first window is gone before the rights are loaded. The second is built with the
    // administrator right in place, and there the command is visible.
    venster.reset();
  }
  test::WerknemerToevoegen({7, "Beheerder", QString(), true, false, QString(), false});
  Db().Execute("UPDATE Werknemers SET " + UserRightColumn(urtAdministrator) + " = TRUE WHERE Nummer = 7");
  brModulesEnRechten().GetUserrights(7);
  // Figures that already obey the rules: 10 + 2 - 4 = 8 and 10 - 4 = 6. A difference further on
  // then comes from the command and not from the starting point.
  Db().Execute(
      "UPDATE Artikels SET GeplandUitgaand = 4, GeplandInkomend = 2, Comvoorraad = 8, netstock = 6 "
      "WHERE Nummer = ?",
      {art});
  auto& v = Open(art);
  EXPECT_TRUE(v.Action_Bestand_GeplandeAantallenResetten->isVisible());

  // Cancelled: nothing changes.
  scope->AnswerButton(gwAnnuleren);
  v.Action_Bestand_GeplandeAantallenResettenExecute();
  ASSERT_FALSE(scope->Dialogs().isEmpty());
  const rMessageDialogRequest& vraag = scope->Dialogs().last();
  EXPECT_EQ(vraag.defaultButton, gwAnnuleren);
  ASSERT_EQ(vraag.buttons.size(), 4);
  EXPECT_EQ(vraag.buttons[0].id, 100);
  EXPECT_EQ(vraag.buttons[3].id, 103);
  EXPECT_EQ(vraag.instruction, "Welke geplande aantallen wilt u wijzigen?");

  // Only the planned incoming: the log holds 0 for the outgoing.
  scope->AnswerButton(gwInkomend);
  // The box offers the current value and takes Dutch input, "7,5". The button is clicked instead
  // of closing the form from outside, so the window's own acceptance runs.
  scope->AnswerForm(QDialog::Accepted, [](QDialog& form) {
    auto& box = static_cast<TInputBoxWithFormatDialoog&>(form);
    EXPECT_EQ(box.windowTitle(), "Wijzig waarde van Gepland inkomend");
    EXPECT_EQ(box.DoubleEdit->text(), "2") << "the current value offered";
    box.DoubleEdit->setText("7,5");
    box.btnAccepteren->click();
  });
  // Two seconds of slack, so that a reset time stored without fractions of a second still counts
  // as later than this moment.
  const QDateTime voor = QDateTime::currentDateTime().addSecs(-2);
  v.Action_Bestand_GeplandeAantallenResettenExecute();
  // The incoming quantity enters Comvoorraad alone: 10 + 7.5 - 4 = 13.5. The netstock depends on
  // the outgoing one and stays 6.
  EXPECT_EQ(Figuur("GeplandInkomend", art), C("7.5"));
  EXPECT_EQ(Figuur("GeplandUitgaand", art), C("4"));
  EXPECT_EQ(Figuur("Comvoorraad", art), C("13.5"));
  EXPECT_EQ(Figuur("netstock", art), C("6"));
  EXPECT_GE(Waarde("SELECT stockreset FROM Artikels WHERE Nummer = ?", {art}).ToDateTime(), voor);
  // A change of planned quantities is found in the log by its empty mutatie. It holds the new
  // value for the quantity that was changed and 0 for the other one.
  const TDbResult log = Db().Execute(
      "SELECT mutatieplannedincoming, mutatieplannedoutgoing FROM voorraadmutaties WHERE artikelnr = ? AND "
      "mutatie IS NULL",
      {art});
  ASSERT_EQ(log.rows.size(), 1u);
  EXPECT_EQ(Currency::FromRaw(log.rows[0][0].ToDecimalRaw()), C("7.5"));
  EXPECT_EQ(Currency::FromRaw(log.rows[0][1].ToDecimalRaw()), Currency());

  // Both, one answer not a number: that one keeps its value.
  scope->AnswerButton(gwBeide);
  // With both chosen, two boxes follow each other and the answers are used in the order they were
  // queued. The first sets the outgoing quantity to 1. The second gets a text that is no number,
  // so the incoming one keeps 7.5.
  scope->AnswerForm(QDialog::Accepted, [](QDialog& form) {
    auto& box = static_cast<TInputBoxWithFormatDialoog&>(form);
    box.DoubleEdit->setText("1");
    box.btnAccepteren->click();
  });
  scope->AnswerForm(QDialog::Accepted, [](QDialog& form) {
    auto& box = static_cast<TInputBoxWithFormatDialoog&>(form);
    box.DoubleEdit->setText("veel");
    box.btnAccepteren->click();
  });
  v.Action_Bestand_GeplandeAantallenResettenExecute();
  EXPECT_EQ(Figuur("GeplandUitgaand", art), C("1"));
  EXPECT_EQ(Figuur("GeplandInkomend", art), C("7.5"));
  Identiteiten(art);
  brModulesEnRechten().Clear();
}

// The mass relocation's cases, each on an article of its own.
TEST_P(VoorraadVensters, TheMassRelocationBringsEveryArticleToItsStandardLocation) {
  // One case of the table: the state of an article before the run, the choice made, and the rows
  // and the stock expected afterwards.
  struct rGeval {
    const char* naam;
    const char* locatie;  // the article's standard location
    Currency voorraad;
    QList<QPair<int, Currency>> rijen;  // location (0 A, 1 B, -1 none), quantity
    // True makes the sum of the rows the new stock; false keeps the article's recorded stock and
    // makes the one remaining row equal to it.
    bool som;
    QStringList na;
    Currency voorraadNa;
  };
  // The first two cases share their data: rows of 4 and 6 against a stock of 9. Summing gives 10,
  // keeping gives 9. In the third, -2 and 5 add up to 3. In the fourth, 2 and -2 cancel out, yet
  // the stock of 5 must end in one row. The last keeps a negative stock, -4, although its row says
  // 1.
  const QList<rGeval> gevallen{
      {"choice 100", "Winkel", C("9"), {{0, C("4")}, {1, C("6")}}, true, {"10@B/-"}, C("10")},
      {"choice 101", "Winkel", C("9"), {{0, C("4")}, {1, C("6")}}, false, {"9@B/-"}, C("9")},
      {"a negative row and one without a location",
       "Magazijn A",
       C("3"),
       {{1, C("-2")}, {-1, C("5")}},
       true,
       {"3@A/-"},
       C("3")},
      {"no rows worth anything: technical stock",
       "Winkel",
       C("5"),
       {{0, C("2")}, {0, C("-2")}},
       false,
       {"5@B/-"},
       C("5")},
      {"a negative stock", "Winkel", C("-4"), {{0, C("1")}}, false, {"-4@B/-"}, C("-4")},
  };
  // Untouched: one row at the standard location that equals the stock.
  const int goed = NieuwArtikel("Goed", {{"Locatie", QString("Winkel")}, {"Voorraad", 7}});
  Rij(goed, C("7"), locB);
  // Stock rows of an article that is gone.
  Rij(999999, C("3"), locA);
  // The fixture's own article lies at its standard location already.
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // The planned quantities differ on purpose, 3 in and 1 out. The expected Comvoorraad is
    // therefore the new stock plus 2, which shows that the figures are worked out again and not
    // just copied from the stock.
    const int a = NieuwArtikel(QString::fromLatin1(g.naam), {{"Locatie", QString::fromLatin1(g.locatie)},
                                                             {"Voorraad", TDbValue::Decimal(g.voorraad.Raw())},
                                                             {"GeplandUitgaand", 1},
                                                             {"GeplandInkomend", 3}});
    // The table cannot hold the real location numbers, which are known once the fixture has run,
    // so 0 and 1 are translated here. A -1 is passed on and becomes NULL.
    for (const auto& [loc, aantal] : g.rijen)
      Rij(a, aantal, loc == 0 ? locA : loc == 1 ? locB : -1);
    // The callback gets the percentage and returns true to go on. It is called once per article
    // looked at, so the number of calls equals bekeken; the values must not go down and must end
    // at 100.
    QList<int> voortgang;
    const rMassaalVerplaatst r = VoorraadMassaalNaarStandaardlocatie(g.som, [&](int p) {
      voortgang << p;
      return true;
    });
    EXPECT_FALSE(r.gestopt);
    EXPECT_EQ(r.mislukt, 0);
    // The articles of the earlier rounds are in order by now and must not be counted again. Each
    // round thus also checks that an article once put right is left alone.
    EXPECT_EQ(r.verplaatst, 1) << "only the new article";
    EXPECT_EQ(voortgang.size(), r.bekeken);
    EXPECT_EQ(voortgang.last(), 100);
    EXPECT_TRUE(std::is_sorted(voortgang.begin(), voortgang.end()));
    EXPECT_EQ(Rijen(a), g.na);
    EXPECT_EQ(Figuur("Voorraad", a), g.voorraadNa);
    EXPECT_EQ(Figuur("Comvoorraad", a), g.voorraadNa + C("2"));
    Identiteiten(a);
  }
  EXPECT_EQ(Rijen(goed), QStringList{"7@B/-"});
  EXPECT_TRUE(Log(goed).isEmpty()) << "left alone";
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artikelvoorraad WHERE artikelnr = 999999").ToInt64(), 0);

  // A second run finds everything done.
  const qint64 logVoor = Waarde("SELECT COUNT(*) FROM voorraadmutaties").ToInt64();
  // An empty callback is allowed: no progress is reported and the run goes through to its end. No
  // new log rows may appear, since a run without changes books nothing.
  const rMassaalVerplaatst nogmaals = VoorraadMassaalNaarStandaardlocatie(false, {});
  EXPECT_EQ(nogmaals.verplaatst, 0);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM voorraadmutaties").ToInt64(), logVoor);
}

// One article cannot be changed because its record is being edited elsewhere. It must keep its
// rows, stock and log as they were and be counted as failed, while the article after it is still
// moved.
TEST_P(VoorraadVensters, AnArticleHeldInEditIsLeftWholeAndTheRestGoesOn) {
  const int tweede = NieuwArtikel("Narcis", {{"Locatie", QString("Winkel")}, {"Voorraad", 9}});
  Rij(tweede, C("4"), locA);
  Rij(tweede, C("6"), locB);
  const int derde = NieuwArtikel("Krokus", {{"Locatie", QString("Winkel")}, {"Voorraad", 2}});
  Rij(derde, C("2"), locA);
  // A second table object on the same table plays the other user. As long as its record is in
  // edit, the relocation cannot change that article.
  TMBTable bezet;
  bezet.SetTableName("Artikels");
  bezet.Open();
  ASSERT_TRUE(bezet.Locate("Nummer", {tweede}));
  bezet.Edit();
  const rMassaalVerplaatst r = VoorraadMassaalNaarStandaardlocatie(true, {});
  EXPECT_EQ(r.mislukt, 1);
  EXPECT_EQ(r.verplaatst, 1);
  EXPECT_EQ(Rijen(tweede), (QStringList{"4@A/-", "6@B/-"})) << "nothing of it half done";
  EXPECT_EQ(Figuur("Voorraad", tweede), C("9"));
  EXPECT_TRUE(Log(tweede).isEmpty());
  EXPECT_EQ(Rijen(derde), QStringList{"2@B/-"}) << "the next article went on";
  bezet.Cancel();
  QApplication::processEvents();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM voorraadqueue").ToInt64(), 0) << "nothing of it left waiting";
  // Once the edit is cancelled, the same run picks up the article left behind: 4 + 6 = 10 at
  // Winkel, and the stock goes from 9 to 10. Krokus is in order already, hence a count of 1.
  const rMassaalVerplaatst later = VoorraadMassaalNaarStandaardlocatie(true, {});
  EXPECT_EQ(later.verplaatst, 1);
  EXPECT_EQ(Rijen(tweede), QStringList{"10@B/-"});
  Identiteiten(tweede);
}

// The command asks two things: how to settle the stock, then whether to go on. The answers are
// queued in that order, and stopping at either question must leave the rows alone.
TEST_P(VoorraadVensters, TheMassRelocationThroughItsCommandAsksBacksUpAndStops) {
  const int tweede = NieuwArtikel("Narcis", {{"Locatie", QString("Winkel")}, {"Voorraad", 9}});
  Rij(tweede, C("4"), locA);
  Rij(tweede, C("6"), locB);
  auto& v = Open(art);
  // The first question's cancel, then "no" to the second: nothing changes.
  scope->AnswerButton(102);
  v.Action_Extra_LocatieMassaalNaarStandaardExecute();
  // A copy, so that the checks below do not depend on what later dialogs do to the list.
  const rMessageDialogRequest keuze = scope->Dialogs().last();
  EXPECT_EQ(keuze.defaultButton, 102);
  EXPECT_EQ(keuze.icon, tDialogIcon::diWarning);
  EXPECT_EQ(keuze.content, GeefBericht("31072"));
  scope->AnswerButton(100);
  scope->AnswerButton(101);  // "&Nee" to 31073
  v.Action_Extra_LocatieMassaalNaarStandaardExecute();
  EXPECT_TRUE(scope->Shown(31073));
  EXPECT_EQ(Rijen(tweede), (QStringList{"4@A/-", "6@B/-"}));

  // The first 100 chooses the sum of the rows, the second confirms. The rows of 4 and 6 become one
  // of 10, and the stock of 9 follows.
  scope->AnswerButton(100);
  scope->AnswerButton(100);  // "&Ja"
  v.Action_Extra_LocatieMassaalNaarStandaardExecute();
  EXPECT_EQ(Rijen(tweede), QStringList{"10@B/-"});
  EXPECT_EQ(Figuur("Voorraad", tweede), C("10"));
  EXPECT_EQ(Rijen(art), QStringList{"10@A/-"}) << "already at its standard location";
  // The backup was made first.
  EXPECT_TRUE(QFileInfo::exists(GeefBackupNaam(edbtStandaad, 1))) << GeefBackupNaam(edbtStandaad, 1).toStdString();
}

TEST_P(VoorraadVensters, TheMassRelocationIsRefusedWhileAnotherWorkstationWorks) {
  const int tweede = NieuwArtikel("Narcis", {{"Locatie", QString("Winkel")}, {"Voorraad", 9}});
  Rij(tweede, C("4"), locA);
  auto& v = Open(art);
  // Another workstation has the administration open.
  auto verbinding = Dm().EDBDatabase.NewConnection();
  // The claim is made over a connection of its own, so the administration sees a second
  // workstation and not the test's own session.
  TAdminClaim ander;
  ASSERT_TRUE(ander.Nemen(*verbinding, GeefDatabaseMap()));
  // Three answers for three dialogs: the choice, the confirmation and the refusal. The check for
  // other workstations thus comes after both questions, and before the backup and the first
  // change.
  scope->AnswerButton(100);
  scope->AnswerButton(100);  // "&Ja"
  scope->AnswerButton(1);    // the warning that someone else works in it
  v.Action_Extra_LocatieMassaalNaarStandaardExecute();
  EXPECT_TRUE(scope->Shown(30810));
  EXPECT_EQ(Rijen(tweede), QStringList{"4@A/-"}) << "refused before any change";
  EXPECT_EQ(Figuur("Voorraad", tweede), C("9"));
  EXPECT_FALSE(QFileInfo::exists(GeefBackupNaam(edbtStandaad, 1))) << "not even the backup";
  // Given back before the connection and the administration are taken down.
  ander.Loslaten();
}

// Moves 3 of a row of 5 and follows the window from its first state to the rows it leaves. The
// stock stays 5, because a move changes where goods lie and not how many there are.
TEST_P(VoorraadVensters, TheMoveWindowMovesPartOfARow) {
  const QDateTime mei(QDate(2031, 5, 1), QTime(0, 0));
  // Replaces the fixture's row of 10 by one of 5 with a date. The article's figures are changed
  // along with it, so that Identiteiten can hold at the end.
  Db().Execute("DELETE FROM artikelvoorraad WHERE artikelnr = ?", {art});
  Db().Execute("UPDATE Artikels SET Voorraad = 5, Comvoorraad = 5, netstock = 5 WHERE Nummer = ?", {art});
  Rij(art, C("5"), locA, mei);
  Artikelen().Refresh();
  ASSERT_TRUE(Artikelen().Locate("Nummer", {art}));
  // The runner is given nothing but the kind of move; the article and the stock row come from the
  // current records of the shared tables. So the table must be open, refreshed and not empty
  // before the call.
  TMBTable& rijen = *Dm().artikelvoorraad_Table;
  if (!rijen.Active())
    rijen.Open();
  rijen.Refresh();
  ASSERT_FALSE(rijen.IsEmpty());
  scope->AnswerForm(QDialog::Accepted, [&](QDialog& form) {
    auto& d = static_cast<TVerplaatsVenster&>(form);
    EXPECT_EQ(d.objectName(), "VoorraadverplaatsenDialoog");
    // Cancel is the default button, so that an Enter pressed too soon closes the window without
    // moving anything.
    EXPECT_TRUE(d.Button_Annuleren->isDefault());
    EXPECT_FALSE(d.Button_Accepeteren->isDefault());
    EXPECT_EQ(d.Label_Artikel->text().trimmed(), "Tulpenbol");
    EXPECT_FALSE(d.LookupComboBox_VanLocatie->isEnabled()) << "the row's own location";
    EXPECT_EQ(TVerplaatsVenster::GekozenLocatie(d.LookupComboBox_VanLocatie), locA);
    EXPECT_EQ(d.SpinEdit_Aantal->value(), 5.0);
    EXPECT_EQ(d.SpinEdit_Aantal->minimum(), 0.0);
    EXPECT_EQ(d.SpinEdit_Aantal->maximum(), 5.0);
    // The spin box pulls a value outside its range back to the nearest end: 9 becomes 5.
    d.SpinEdit_Aantal->setValue(9);
    EXPECT_EQ(d.SpinEdit_Aantal->value(), 5.0) << "never more than the row holds";
    d.SpinEdit_Aantal->setValue(3);
    // The list shows the description, two spaces and the code in brackets. The search is for that
    // whole text.
    d.LookupComboBox_NaarLocatie->setCurrentIndex(d.LookupComboBox_NaarLocatie->findText("Winkel  (B1)"));
    d.Button_Accepeteren->click();
  });
  EXPECT_EQ(TVoorraadverplaatsenDialoog(kVerplaatsRij), kMrOk);
  // 5 - 3 = 2 stay at the old place and 3 make a new row at the other.
  EXPECT_EQ(Rijen(art), (QStringList{"2@A/2031-05-01", "3@B/2031-05-01"})) << "the same best-before date";
  EXPECT_EQ(Figuur("Voorraad", art), C("5"));
  Identiteiten(art);
  EXPECT_EQ(rijen.RecordCount(), 2) << "the caller's stock rows refreshed";
}

// For a row of -2 the range turns round and runs from -2 to 0, because a spin box needs its
// minimum below its maximum. The whole row is offered as the starting value here too.
TEST_P(VoorraadVensters, TheMoveWindowOffersANegativeRowsRangeAndEscMovesNothing) {
  Db().Execute("DELETE FROM artikelvoorraad WHERE artikelnr = ?", {art});
  Rij(art, C("-2"), locA);
  Artikelen().Refresh();
  ASSERT_TRUE(Artikelen().Locate("Nummer", {art}));
  TMBTable& rijen = *Dm().artikelvoorraad_Table;
  if (!rijen.Active())
    rijen.Open();
  rijen.Refresh();
  TVerplaatsVenster d;
  // The tag says whether the window moves one row or a whole location. It is set before the window
  // is shown.
  SetFormTag(d, kVerplaatsRij);
  d.show();
  Pompen(30);
  EXPECT_EQ(d.SpinEdit_Aantal->minimum(), -2.0);
  EXPECT_EQ(d.SpinEdit_Aantal->maximum(), 0.0);
  EXPECT_EQ(d.SpinEdit_Aantal->value(), -2.0);
  EXPECT_EQ(QApplication::focusWidget(), d.SpinEdit_Aantal) << "first focus";
  Toets(&d, Qt::Key_Escape);
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(Rijen(art), QStringList{"-2@A/-"});
}

// Stops a move of 40 rows after ten and then finishes it. Rows are moved one at a time, so a stop
// leaves ten done and thirty where they were, and a second call takes up just those thirty.
TEST_P(VoorraadVensters, AWholeLocationMovesRowByRowAndCanBeStopped) {
  // Empties the stock rows of all articles, the fixture's own included, so that the counts per
  // location are exactly those of the 40 made below.
  Db().Execute("DELETE FROM artikelvoorraad");
  QList<int> artikelen;
  for (int i = 0; i < 40; ++i) {
    const int a =
        NieuwArtikel(QStringLiteral("Bol %1").arg(i),
                     {{"Locatie", QString("Magazijn A")}, {"Voorraad", 2}, {"Comvoorraad", 2}, {"netstock", 2}});
    // One row in four has a date. The day runs from 1 to 28 and so fits June: i = 0 gives 1 June,
    // i = 36 gives 36 % 28 = 8 and so 9 June.
    Rij(a, C("2"), locA, i % 4 == 0 ? QDateTime(QDate(2031, 6, 1 + i % 28), QTime(0, 0)) : QDateTime());
    artikelen << a;
  }
  QList<int> voortgang;
  // The callback runs after a row has been moved. On the tenth call the list holds 10 values, 10 <
  // 10 is false, and the move stops with that row included: 10 of 40 is 25 percent.
  const rLocatieVerplaatst r = VoorraadVanLocatieVerplaatsen(locA, locB, [&](int p) {
    voortgang << p;
    return voortgang.size() < 10;
  });
  EXPECT_TRUE(r.gestopt);
  EXPECT_EQ(r.rijen, 10);
  ASSERT_EQ(voortgang.size(), 10);
  EXPECT_EQ(voortgang.last(), 25) << "the bar after 10 of 40 rows";
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artikelvoorraad WHERE locatie = ?", {locB}).ToInt64(), 10)
      << "the rows moved so far stay moved";
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artikelvoorraad WHERE locatie = ?", {locA}).ToInt64(), 30);
  EXPECT_EQ(Rijen(artikelen[0]), QStringList{"2@B/2031-06-01"});

  const rLocatieVerplaatst rest = VoorraadVanLocatieVerplaatsen(locA, locB, {});
  EXPECT_FALSE(rest.gestopt);
  EXPECT_EQ(rest.rijen, 30);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artikelvoorraad WHERE locatie = ?", {locB}).ToInt64(), 40);
  for (int a : artikelen)
    Identiteiten(a);
  EXPECT_EQ(VoorraadVanLocatieVerplaatsen(locB, locB, {}).rijen, 0) << "the same place moves nothing";
}

TEST_P(VoorraadVensters, TheWholeLocationWindowAsksFirstAndOnlyForTwoPlaces) {
  Db().Execute("DELETE FROM artikelvoorraad");
  Rij(art, C("10"), locA);
  TMBTable& locaties = *Dm().Locatie_Table;
  if (!locaties.Active())
    locaties.Open();
  // The window takes its starting location from the current record of this table and puts it in
  // both lists. Source and target are thus the same until the user picks another target.
  ASSERT_TRUE(locaties.Locate("Locatienr", {locA}));
  {
    // Source and target the same: no question, nothing moved.
    TVerplaatsVenster d;
    SetFormTag(d, kVerplaatsLocatie);
    d.show();
    Pompen(20);
    EXPECT_EQ(d.Label_Artikel->text(), "Alle artikelen");
    EXPECT_FALSE(d.SpinEdit_Aantal->isVisible());
    EXPECT_TRUE(d.LookupComboBox_VanLocatie->isEnabled());
    EXPECT_EQ(TVerplaatsVenster::GekozenLocatie(d.LookupComboBox_VanLocatie), locA);
    EXPECT_EQ(TVerplaatsVenster::GekozenLocatie(d.LookupComboBox_NaarLocatie), locA);
    // With the same place twice, the button must not even ask. The number of dialogs before and
    // after shows that.
    const auto voor = scope->Dialogs().size();
    d.Button_AccepeterenClick();
    EXPECT_EQ(scope->Dialogs().size(), voor);
  }
  // No comes first, because yes empties the source location and would leave the other round
  // nothing to move.
  for (const bool ja : {false, true}) {
    TVerplaatsVenster d;
    SetFormTag(d, kVerplaatsLocatie);
    d.show();
    Pompen(20);
    d.LookupComboBox_NaarLocatie->setCurrentIndex(d.LookupComboBox_NaarLocatie->findText("Winkel  (B1)"));
    scope->AnswerButton(ja ? 100 : 101);
    d.Button_AccepeterenClick();
    EXPECT_TRUE(scope->Shown(31110));
    // The question names both places by description alone, without the code that the list shows
    // behind it.
    EXPECT_EQ(scope->Dialogs().last().instruction, GeefBericht("31110", "Magazijn A", "Winkel"));
    EXPECT_EQ(Rijen(art), ja ? QStringList{"10@B/-"} : QStringList{"10@A/-"});
  }
}

// Runs each test of the suite once per engine. The test that follows further down is included as
// well, because the combinations are made when the program starts running its tests. The names
// made here, such as "Engines/" and "/SQLite", are used as a filter by the test for the X server.
INSTANTIATE_TEST_SUITE_P(Engines, VoorraadVensters, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// The windows as a user meets them: first focus, Tab through the fields,
// Enter, Esc and the default button, at 1024x768 and at their minimum size,
// kept as pictures in the build tree (taken from a real X server with a
// window manager when run from the test below): nothing runs past its
// window or lies over another control.
TEST_P(VoorraadVensters, TheWindowsAsAUserMeetsThem) {
  const QString map = AfdrukMap();
  QDir().mkpath(map);
  const QString platform = QGuiApplication::platformName();
  // A window has no handle until it has been created, and under a window manager it can take a
  // while before it is on the screen. The wait ends after 3 seconds at the latest and then goes
  // on, so a display that never reports the window cannot hang the test.
  const auto wacht = [](QWidget& w) {
    QElapsedTimer klok;
    klok.start();
    while (klok.elapsed() < 3000 && !(w.windowHandle() && w.windowHandle()->isExposed()))
      Pompen(20);
    w.activateWindow();
    Pompen(300);
  };
  // Checks the layout of a shown window and then saves its picture. The checks are EXPECTs, so a
  // window with a fault in its layout still gets its picture to look at.
  const auto bekijk = [&](QWidget& w, const QString& naam) {
    for (QWidget* deel : w.findChildren<QWidget*>()) {
      // Visibility is judged relative to the window, so controls on a tab page that is not in
      // front are skipped. Windows of their own are skipped too, because their position is not
      // relative to this one.
      if (!deel->isVisibleTo(&w) || deel->isWindow() || !deel->parentWidget())
        continue;
      if (qobject_cast<QAbstractButton*>(deel) || qobject_cast<QLineEdit*>(deel) || qobject_cast<QComboBox*>(deel)) {
        // A widget's geometry is in the coordinates of its parent, so it is compared with the
        // parent's own rectangle and not with the window's.
        EXPECT_TRUE(deel->parentWidget()->rect().contains(deel->geometry()))
            << naam.toStdString() << " " << deel->objectName().toStdString();
      }
      // A push button narrower than its minimum hint would cut off its text, a risk at the
      // smallest window size.
      if (auto* knop = qobject_cast<QPushButton*>(deel)) {
        EXPECT_GE(knop->width(), knop->minimumSizeHint().width()) << knop->text().toStdString();
      }
    }
    // Buttons and fields of one parent never overlap.
    QList<QWidget*> velden;
    // Leaves out the parts inside a compound control: the edit of a spin box or combo box and the
    // buttons in a line edit. They lie within their owner by design and are no layout of the
    // window.
    for (QWidget* deel : w.findChildren<QWidget*>())
      if (deel->isVisibleTo(&w) && (qobject_cast<QAbstractButton*>(deel) || qobject_cast<QLineEdit*>(deel)) &&
          !qobject_cast<QLineEdit*>(deel->parentWidget()) && deel->parentWidget() &&
          !deel->parentWidget()->inherits("QAbstractSpinBox") && !deel->parentWidget()->inherits("QComboBox"))
        velden << deel;
    // Compares each pair once. Two widgets under different parents are skipped, because their
    // positions are in different coordinates.
    for (int i = 0; i < velden.size(); ++i)
      for (int j = i + 1; j < velden.size(); ++j)
        if (velden[i]->parentWidget() == velden[j]->parentWidget()) {
          EXPECT_FALSE(velden[i]->geometry().intersects(velden[j]->geometry()))
              << naam.toStdString() << ": " << velden[i]->objectName().toStdString() << " / "
              << velden[j]->objectName().toStdString();
        }
    // On a real X server the picture is taken from the screen, so it shows what the display really
    // holds. On other platforms the widget draws itself into a picture.
    const QPixmap beeld = platform == QLatin1String("xcb") && w.screen() ? w.screen()->grabWindow(w.winId()) : w.grab();
    EXPECT_FALSE(beeld.isNull());
    // The platform is part of the name, as in "xcb-voorraad-verplaatsen.png", so a run on the X
    // server does not overwrite the pictures of the run that started it.
    EXPECT_TRUE(beeld.save(map + "/" + platform + "-" + naam + ".png"));
  };

  {
    auto& v = Open(art);
    v.resize(1024, 768);
    wacht(v);
    EXPECT_EQ(QApplication::focusWidget(), v.brcxGrid1DBTableView1) << "first focus: the articles";
    for (QPushButton* knop : v.findChildren<QPushButton*>())
      EXPECT_FALSE(knop->isDefault()) << knop->text().toStdString() << ": Enter books nothing by accident";
    // Tab from the grid reaches the quantity, the location and the button.
    QStringList pad;
    // Presses Tab six times and notes the control reached after each. The quantity must come
    // first; the location and the button may come anywhere in the six, so a control added between
    // them does not break the test.
    for (int i = 0; i < 6; ++i) {
      QWidget* f = QApplication::focusWidget();
      ASSERT_TRUE(f);
      Toets(f, Qt::Key_Tab);
      Pompen(5);
      pad << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    EXPECT_EQ(pad.first(), "AantalEdit") << pad.join(" > ").toStdString();
    EXPECT_TRUE(pad.contains("ComboBox_Locatie")) << pad.join(" > ").toStdString();
    EXPECT_TRUE(pad.contains("Button_Registreren")) << pad.join(" > ").toStdString();
    bekijk(v, "voorraad-muteren-1024x768");
    // The smallest size the window allows is where controls are most likely to overlap or be cut
    // off.
    v.resize(v.minimumSize());
    Pompen(200);
    bekijk(v, "voorraad-muteren-minimum");
    Toets(&v, Qt::Key_Escape);
    EXPECT_FALSE(v.isVisible()) << "Esc closes";
    EXPECT_EQ(Figuur("Voorraad", art), C("10"));
    // Closed for good before the move window is opened, so that its condition on the article list
    // is gone when the article is looked up below.
    venster.reset();
  }
  {
    TMBTable& rijen = *Dm().artikelvoorraad_Table;
    if (!rijen.Active())
      rijen.Open();
    ASSERT_TRUE(Artikelen().Locate("Nummer", {art}));
    rijen.Refresh();
    // Shown directly and not through the runner, so that the test can send keys and take the
    // picture while it is open.
    TVerplaatsVenster d;
    SetFormTag(d, kVerplaatsRij);
    d.show();
    wacht(d);
    EXPECT_EQ(QApplication::focusWidget(), d.SpinEdit_Aantal) << "first focus";
    bekijk(d, "voorraad-verplaatsen");
    // Enter takes the default button: the window closes and nothing moves.
    Toets(QApplication::focusWidget(), Qt::Key_Return);
    Pompen(20);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), kMrCancel) << "\"A&nnuleren\"";
    EXPECT_EQ(Rijen(art), QStringList{"10@A/-"});
  }
}

TEST(VoorraadVenstersOpXServer, TheWindowsOnARealDisplay) {
  // The test starts other tests on an X server of its own. When it already runs on one there is
  // nothing left to start, and it would only begin the same thing again.
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    GTEST_SKIP() << "already on the X server";
  QString uitvoer;
  // The filter names tests by suite, test and engine. After a rename it would match nothing, and a
  // run without tests can still end with 0; that is why the output is also checked for exactly 2
  // passed tests. Change that number along with the filter.
  EXPECT_EQ(test::RunTestsOnXServer(QStringLiteral("Engines/VoorraadVensters.TheWindowsAsAUserMeetsThem/SQLite:"
                                                   "Engines/VoorraadVensters.TheSearchFields*/SQLite"),
                                    uitvoer),
            0)
      << uitvoer.right(6000).toStdString();
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 2 tests"))) << uitvoer.right(3000).toStdString();
}

// --- an administration of real size ---------------------------------------------------------------

// Tens of thousands of articles with shortcuts and archived ones, made once
// per process by the generator; a few hundred get stock rows spread over
// two locations, more than a page of the mass relocation.
constexpr test::rBenchGrootte kEchteGrootte{20000, 10, 0, true};

// A fixture of its own, apart from the small one, that opens the generated administration in a
// temporary folder. It opens the files itself and leaves the setting up of locations and stock to
// the tests, which first look up articles they can use.
class VoorraadVenstersEchteGrootte : public ::testing::TestWithParam<tDbEngine> {
 protected:
  void SetUp() override {
    QString fout;
    // A null result comes with the reason in fout. The test stops there, because the lines below
    // use the administration straight away.
    admin = test::BenchAdministratieOpenen(kEchteGrootte, map.filePath(QStringLiteral("Winkel")), GetParam(), fout);
    ASSERT_NE(admin, nullptr) << fout.toStdString();
    ASSERT_TRUE(Dm().BestandenOpenen(false, false));
    FormRunnerWaits() = {1, 1};
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  }
  void TearDown() override {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The administration is closed here, while its temporary folder still exists.
    admin.reset();
  }
  TDataMod_Ord& Dm() { return admin->DataMod(); }
  TDbConnection& Db() { return Dm().EDBDatabase.Connection(); }
  Currency Figuur(const char* kolom, qint64 artikel) {
    const TDbValue v =
        Db().Execute(QStringLiteral("SELECT %1 FROM Artikels WHERE Nummer = ?").arg(kolom), {artikel}).Scalar();
    return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
  }

  test::TScriptedPresenterScope scope;
  // Declared before the administration, so it is destroyed after it: the folder is not removed
  // while files in it are still open.
  QTemporaryDir map;
  std::unique_ptr<test::TTestAdministratie> admin;
};

// Measures how many rows the database hands over when the window opens on a large list, then books
// 5 in and 3 out on one article.
TEST_P(VoorraadVenstersEchteGrootte, TheListReadsAFewScreensAndTheBookingsLand) {
  const qint64 artikelen = Db().Execute("SELECT COUNT(*) FROM Artikels").Scalar().ToInt64();
  ASSERT_GT(artikelen, kEchteGrootte.articles);
  ASSERT_GT(Db().Execute("SELECT COUNT(*) FROM Artikels WHERE IsSnelkoppeling = TRUE").Scalar().ToInt64(), 0);
  // An ordinary article from the middle.
  const qint64 nr = Db().Execute(
                            "SELECT Nummer FROM Artikels WHERE (IsSnelkoppeling IS NULL OR IsSnelkoppeling = "
                            "FALSE) AND (Artikelgroep IS NULL OR Artikelgroep <> -2) ORDER BY Nummer LIMIT 1 "
                            "OFFSET 9000")
                        .Scalar()
                        .ToInt64();
  Db().Execute(
      "UPDATE Artikels SET Voorraad = 10, Comvoorraad = 10, netstock = 10, GeplandInkomend = 0, "
      "GeplandUitgaand = 0 WHERE Nummer = ?",
      {nr});
  TMBTable& lijst = *Dm().Artikels_Table;
  ASSERT_TRUE(lijst.Locate("Nummer", {nr}));

  // A running counter of the connection. It is read after the preparation, so the difference holds
  // what the window itself asked for.
  const qint64 terug = Db().RowsReturned();
  TMuterenVenster v;
  v.resize(1024, 768);
  v.show();
  Pompen(200);
  // Paints at once instead of waiting for the event loop, so the grid has fetched the rows it
  // shows before they are counted.
  v.brcxGrid1DBTableView1->viewport()->repaint();
  Pompen(20);
  // A few screens of the grid and a few pages of the tables behind the
  // window (the list, the tree's groups, the locations), never the articles.
  const qint64 gelezen = Db().RowsReturned() - terug;
  // The rows that fit on one screen, at least 1, so that a very low grid does not bring the limits
  // down to nothing.
  const int scherm = std::max(1, v.brcxGrid1DBTableView1->viewport()->height() /
                                     v.brcxGrid1DBTableView1->verticalHeader()->defaultSectionSize());
  // The tree has a node for each group, category and subcategory and may read them all. That
  // number depends on the administration, so it is counted and added to the limit.
  const qint64 boom = Db().Execute(
                              "SELECT (SELECT COUNT(*) FROM Artikelgroepen) + (SELECT COUNT(*) FROM Categorieen) + "
                              "(SELECT COUNT(*) FROM Subcategorieen)")
                          .Scalar()
                          .ToInt64();
  std::cout << "the window read " << gelezen << " rows of " << artikelen << " articles; its group tree holds " << boom
            << " nodes\n";
  // The limit grows with the tree, the screen and the page size, but not with the number of
  // articles. Reading the article list from end to end would go past it.
  EXPECT_LE(gelezen, boom + 5 * scherm + 12 * TDbTable::kPageSize);
  EXPECT_LE(v.brcxGrid1DBTableView1->Model()->RowsRead(), 5 * scherm + TDbTable::kPageSize);
  EXPECT_EQ(lijst.FieldByName("Nummer").AsInteger(), nr) << "the main window's article stays current";

  // Booked through the field as a user does: 10 + 5 = 15, then 15 - 3 = 12, with the two log rows
  // in that order.
  v.AantalEdit->setText("5");
  Toets(v.AantalEdit, Qt::Key_Return);
  EXPECT_EQ(Figuur("Voorraad", nr), Currency::FromInteger(15));
  v.AantalEdit->setText("-3");
  Toets(v.AantalEdit, Qt::Key_Return);
  EXPECT_EQ(Figuur("Voorraad", nr), Currency::FromInteger(12));
  const TDbResult log = Db().Execute(
      "SELECT mutatie FROM voorraadmutaties WHERE artikelnr = ? AND mutatie IS NOT NULL ORDER BY nummer", {nr});
  ASSERT_EQ(log.rows.size(), 2u);
  EXPECT_EQ(Currency::FromRaw(log.rows[0][0].ToDecimalRaw()), Currency::FromInteger(5));
  EXPECT_EQ(Currency::FromRaw(log.rows[1][0].ToDecimalRaw()), Currency::FromInteger(-3));
  // Counts from before the window opened, the bookings and the checks included. One full read of
  // the articles would already break it.
  EXPECT_LT(Db().RowsReturned() - terug, 20000) << "booking reads no whole table either";
}

TEST_P(VoorraadVenstersEchteGrootte, TheMassRelocationPagesThroughTheArticles) {
  Db().Execute("INSERT INTO Locatie (Code, Omschrijving) VALUES ('A1', 'Magazijn A')");
  Db().Execute("INSERT INTO Locatie (Code, Omschrijving) VALUES ('B1', 'Winkel')");
  const qint64 a = Db().Execute("SELECT Locatienr FROM Locatie WHERE Code = 'A1'").Scalar().ToInt64();
  const qint64 b = Db().Execute("SELECT Locatienr FROM Locatie WHERE Code = 'B1'").Scalar().ToInt64();
  // 450 articles, more than two pages: 3 at A and 4 at B each, their
  // standard location B, their stock 6.
  const TDbResult gekozen = Db().Execute(
      "SELECT Nummer FROM Artikels WHERE (IsSnelkoppeling IS NULL OR "
      "IsSnelkoppeling = FALSE) ORDER BY Nummer LIMIT 450 OFFSET 100");
  ASSERT_EQ(gekozen.rows.size(), 450u);
  {
    // One transaction around three statements for each of 450 articles. It has to be committed
    // before the relocation starts, which then works from the finished rows.
    TDbTransaction tx(Db());
    for (const TDbRow& r : gekozen.rows) {
      Db().Execute(
          "UPDATE Artikels SET Locatie = 'Winkel', Voorraad = 6, GeplandInkomend = 0, GeplandUitgaand = 0 "
          "WHERE Nummer = ?",
          {r[0]});
      Db().Execute("INSERT INTO artikelvoorraad (artikelnr, locatie, aantal) VALUES (?, ?, 3)", {r[0], a});
      Db().Execute("INSERT INTO artikelvoorraad (artikelnr, locatie, aantal) VALUES (?, ?, 4)", {r[0], b});
    }
    tx.Commit();
  }
  // With the sum chosen, 3 + 4 = 7 replaces the recorded stock of 6. The 450 looked at are the
  // articles prepared here, so articles without stock rows do not enter the count.
  const rMassaalVerplaatst r = VoorraadMassaalNaarStandaardlocatie(true, {});
  EXPECT_EQ(r.bekeken, 450);
  EXPECT_EQ(r.verplaatst, 450);
  EXPECT_EQ(r.mislukt, 0);
  EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM artikelvoorraad WHERE locatie = ?", {a}).Scalar().ToInt64(), 0);
  EXPECT_EQ(
      Db().Execute("SELECT COUNT(*) FROM artikelvoorraad WHERE locatie = ? AND aantal = 7", {b}).Scalar().ToInt64(),
      450);
  // The last of the 450 lies beyond the first pages, so its figures show that the later pages were
  // handled in full as well.
  const qint64 laatste = gekozen.rows.back()[0].ToInt64();
  EXPECT_EQ(Figuur("Voorraad", laatste), Currency::FromInteger(7));
  EXPECT_EQ(Figuur("netstock", laatste), Currency::FromInteger(7));

  // Then the whole location back, more rows than a page, row by row.
  int laatstePercentage = -1;
  // The way back moves one row of 7 per article, 450 in all. The rows leave the location while it
  // is being read page by page, and still none may be skipped.
  const rLocatieVerplaatst terug = VoorraadVanLocatieVerplaatsen(static_cast<int>(b), static_cast<int>(a), [&](int p) {
    laatstePercentage = p;
    return true;
  });
  EXPECT_EQ(terug.rijen, 450);
  EXPECT_EQ(laatstePercentage, 100);
  EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM artikelvoorraad WHERE locatie = ?", {b}).Scalar().ToInt64(), 0);
  EXPECT_EQ(
      Db().Execute("SELECT COUNT(*) FROM artikelvoorraad WHERE locatie = ? AND aantal = 7", {a}).Scalar().ToInt64(),
      450);
  EXPECT_EQ(Figuur("Voorraad", laatste), Currency::FromInteger(7)) << "a move leaves the stock";
  EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM voorraadqueue").Scalar().ToInt64(), 0);
}

// A suite needs an instantiation of its own, or its tests would not run. Both engines are covered
// here too, since paging and row counts can differ between them.
INSTANTIATE_TEST_SUITE_P(Engines, VoorraadVenstersEchteGrootte, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

}  // namespace
