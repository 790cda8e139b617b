// Stock past its best-before date (which rows are offered, the list, the
// write-off through the stock module, the question at the opening) and the
// lot-stock list with its right, on both engines; the lot-stock list also at
// real size.
#include "data/administrations/U_Mappen.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_TextHelpers.h"
#include "foundation/U_files.h"
#include "platform/base/U_FormatSettings.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "sales/stock/U_Partijvoorraden.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestWerknemers.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Checks how expired stock is found, listed and written off, and how the list of all lot stock is
// made. The StockRows fixture stores two articles with fixed figures, and its tests add stock rows
// straight into the table, which leaves those figures alone. The rows that VerlopenTHTVoorraden
// returns are handed to VerlopenTHTAfboeken, after which the tests compare the rows left, the
// article's figures and the log. The lists are read back as bytes or through the viewer's model. A
// last fixture repeats the lot list on a generated administration with more than 12000 stock rows.
Currency C(const char* text) {
  return Currency::FromText(QString::fromLatin1(text));
}

// Midnight of a day counted from today, negative for the past, so the tests keep their meaning on
// whatever day they run.
QDateTime Dag(int dagenVanafVandaag) {
  return QDateTime(QDate::currentDate().addDays(dagenVanafVandaag), QTime(0, 0));
}

// Splits at CR LF only, so a line ended by a bare LF would stay joined to the next and the counts
// in the tests would fail. A file that cannot be opened gives an empty list.
QStringList Regels(const QString& bestand) {
  QFile f(bestand);
  // Opened without the text flag, because Qt would otherwise turn CR LF into LF and the split
  // would find nothing.
  if (!f.open(QIODevice::ReadOnly))
    return {};
  const QByteArray inhoud = f.readAll();
  // EXPECT and not ASSERT: the fatal form returns without a value and does not compile in a
  // function that has a result. A byte order mark at the start is reported as a failure.
  EXPECT_FALSE(inhoud.startsWith("\xEF\xBB\xBF"));
  QStringList regels = QString::fromUtf8(inhoud).split(QStringLiteral("\r\n"));
  // The break after the last line yields one empty part: "a", CR LF, "b", CR LF splits into three,
  // of which two are kept.
  if (!regels.isEmpty() && regels.last().isEmpty())
    regels.removeLast();
  return regels;
}

// The csv files left in the administration's temporary folder.
QStringList CsvBestanden() {
  return QDir(GeefAdminTempMap()).entryList({QStringLiteral("*.csv")}, QDir::Files);
}

// Holds two articles and two locations. The article figures are set once in SetUp, 12 for melk and
// 4 for schroef, and change only when the code under test books something.
class StockRows : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // The temporary folder is the process's: what an earlier test left there
    // does not count.
    for (const QString& f : CsvBestanden())
      QFile::remove(GeefAdminTempMap() + "/" + f);
    Db().Execute("INSERT INTO Locatie (Code, Omschrijving) VALUES ('A1', 'Magazijn A')");
    // Stored as B'2 and Winkel 't Hoekje. The quotes are there for the lists, which have to double
    // them.
    Db().Execute("INSERT INTO Locatie (Code, Omschrijving) VALUES ('B''2', 'Winkel ''t Hoekje')");
    locA = static_cast<int>(Waarde("SELECT Locatienr FROM Locatie WHERE Code = 'A1'").ToInt64());
    locB = static_cast<int>(Waarde("SELECT Locatienr FROM Locatie WHERE Code = 'B''2'").ToInt64());
    // Every text column is filled so that each column of the lists shows something, and the second
    // code holds the lists' own separator. The three stock figures start equal, so a booking that
    // misses one of them is seen.
    melk = NieuwArtikel("Melk", {{"Locatie", QString("Magazijn A")},
                                 {"articletype", 1},
                                 {"Artikelcode", QString("M-1")},
                                 {"Artikelcode2", QString("M;2")},
                                 {"Maat", QString("1 l")},
                                 {"Barcode", QString("8712345678906")},
                                 {"Voorraad", 12},
                                 {"Comvoorraad", 12},
                                 {"netstock", 12},
                                 {"GeplandUitgaand", 0},
                                 {"GeplandInkomend", 0}});
    // The counterpart: a quote in the description, no codes, size or barcode, and an article type
    // of 0.
    schroef = NieuwArtikel(
        "Schroef O'Neil",
        {{"Locatie", QString("Magazijn A")}, {"articletype", 0}, {"Voorraad", 4}, {"Comvoorraad", 4}, {"netstock", 4}});
  }
  TDataMod_Mut& Mut() { return admin.DataMut(); }
  // Inserts the row directly, without the stock module, so neither the article's figures nor the
  // log follow. An invalid date is stored as NULL. A location can be a number, -1 or NULL, and the
  // tests need all three. The quantity goes in as a raw decimal and is not rounded on the way.
  void Rij(int artikel, Currency aantal, const TDbValue& locatie, const QDateTime& tht = {}) {
    Db().Execute("INSERT INTO artikelvoorraad (artikelnr, locatie, aantal, tht) VALUES (?, ?, ?, ?)",
                 {artikel, locatie, TDbValue::Decimal(aantal.Raw()), tht.isValid() ? TDbValue(tht) : TDbValue()});
  }
  // The column name is put into the text because a parameter can only stand for a value. A NULL
  // figure reads as 0.
  Currency Figuur(const char* kolom, int artikel) {
    const TDbValue v = Waarde(QStringLiteral("SELECT %1 FROM Artikels WHERE Nummer = ?").arg(kolom), {artikel});
    return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
  }
  // The article's stock rows as "quantity@location/yyyy-MM-dd", sorted.
  QStringList Rijen(int artikel) {
    // A missing location or date becomes "-", so "3@-/-" has neither, while a stored location of
    // -1 would show as "-1".
    QStringList out;
    for (const TDbRow& r :
         Db().Execute("SELECT aantal, locatie, tht FROM artikelvoorraad WHERE artikelnr = ?", {artikel}).rows)
      out << QStringLiteral("%1@%2/%3")
                 .arg(Currency::FromRaw(r[0].ToDecimalRaw()).ToText(), r[1].IsNull() ? "-" : r[1].ToText(),
                      r[2].IsNull() ? "-" : r[2].ToDateTime().date().toString(Qt::ISODate));
    // Sorted as text and not by quantity: "10@" would come before "9@".
    out.sort();
    return out;
  }
  // The logged changes of one article in the order of their numbers; lines without a quantity are
  // left out.
  QStringList Log(int artikel) {
    QStringList out;
    for (const TDbRow& r : Db().Execute("SELECT mutatie FROM voorraadmutaties WHERE artikelnr = ? AND mutatie IS NOT "
                                        "NULL ORDER BY nummer",
                                        {artikel})
                               .rows)
      out << Currency::FromRaw(r[0].ToDecimalRaw()).ToText();
    return out;
  }
  QString Loc(int nr) { return QString::number(nr); }
  // Stores the right and then loads it for employee 77, who is made on the first call and reused
  // afterwards.
  void RechtGeven(bool recht) {
    if (Waarde("SELECT COUNT(*) FROM Werknemers WHERE Nummer = 77").ToInt64() == 0) {
      test::rTestWerknemer w;
      w.nummer = 77;
      w.naam = "Voorraadbeheer";
      test::WerknemerToevoegen(w);
    }
    Db().Execute(QStringLiteral("UPDATE Werknemers SET %1 = ? WHERE Nummer = 77").arg(UserRightColumn(urtStockreports)),
                 {recht});
    // Has to follow the update: the rights are read from the employee's row, and the check below
    // confirms that the new value arrived.
    brModulesEnRechten().GetUserrights(77);
    ASSERT_EQ(brModulesEnRechten().ur_stockreports(), recht);
  }

  int locA = 0, locB = 0, melk = 0, schroef = 0;
};

// All cases go into one table for the same article and location, so the selection has to tell them
// apart by quantity and date alone.
TEST_P(StockRows, OnlyRowsWithAQuantityAndARealPastDateAreOffered) {
  struct rGeval {
    const char* wat;
    const char* aantal;
    QDateTime tht;
    bool aangeboden;
  };
  // The limits lie next to each other: 30 December 1999 counts as a date and the day before it
  // does not, and older dates are treated as no date at all.
  const rGeval gevallen[] = {
      {"yesterday, 5", "5", Dag(-1), true},
      {"a fraction", "0.25", Dag(-3), true},
      {"the first day that counts as a date", "1", QDateTime(QDate(1999, 12, 30), QTime(0, 0)), true},
      {"quantity 0", "0", Dag(-1), false},
      {"a negative row", "-2", Dag(-1), false},
      {"tomorrow", "3", Dag(1), false},
      {"no date", "4", QDateTime(), false},
      {"a day-zero date", "2", QDateTime(QDate(1899, 12, 30), QTime(0, 0)), false},
      {"1900", "2", QDateTime(QDate(1900, 1, 1), QTime(0, 0)), false},
      {"the day before the dates count", "2", QDateTime(QDate(1999, 12, 29), QTime(0, 0)), false},
  };
  for (const rGeval& g : gevallen)
    Rij(melk, C(g.aantal), locA, g.tht);
  const QList<rVerlopenVoorraad> rijen = VerlopenTHTVoorraden(Db(), QDateTime::currentDateTime());
  QStringList gevonden, verwacht;
  // Quantity and date together name a case, and no two cases share both. The lists are sorted
  // before the comparison, so the order in which the rows are offered is not tested here.
  for (const rVerlopenVoorraad& r : rijen)
    gevonden << r.aantal.ToText() + QLatin1Char('/') + r.tht.date().toString(Qt::ISODate);
  for (const rGeval& g : gevallen)
    if (g.aangeboden)
      verwacht << C(g.aantal).ToText() + QLatin1Char('/') + g.tht.date().toString(Qt::ISODate);
  gevonden.sort();
  verwacht.sort();
  EXPECT_EQ(gevonden, verwacht);
  for (const rVerlopenVoorraad& r : rijen) {
    EXPECT_EQ(r.artikelnr, melk);
    EXPECT_EQ(r.locatie, locA);
  }
}

// The two rows add up to the article's 12, so after the write-off the figures and the remaining
// row must agree on 7.
TEST_P(StockRows, AnExpiredRowWrittenOffLeavesNoRowLessStockAndItsLogLine) {
  Rij(melk, C("5"), locA, Dag(-1));
  Rij(melk, C("7"), locA, Dag(20));
  const QList<rVerlopenVoorraad> rijen = VerlopenTHTVoorraden(Db(), QDateTime::currentDateTime());
  ASSERT_EQ(rijen.size(), 1);
  // The result is the number of rows written off, not the quantity.
  EXPECT_EQ(VerlopenTHTAfboeken(rijen), 1);
  EXPECT_EQ(Rijen(melk), QStringList{"7@" + Loc(locA) + "/" + Dag(20).date().toString(Qt::ISODate)});
  EXPECT_EQ(Figuur("Voorraad", melk), C("7"));
  EXPECT_EQ(Figuur("netstock", melk), C("7"));
  EXPECT_EQ(Figuur("Comvoorraad", melk), C("7"));
  EXPECT_EQ(Log(melk), QStringList{"-5"});
  // Nothing may stay behind in the queue once the booking is done.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM voorraadqueue").ToInt64(), 0);
}

TEST_P(StockRows, AWriteOffMergesItsGroupFirstAndTakesOnlyTheRowsQuantity) {
  // The first of May of last year has passed on any day the test runs.
  const QDateTime mei(QDate(QDate::currentDate().year() - 1, 5, 1), QTime(0, 0));
  // Two rows of the same group: the list offers both; together they go.
  Rij(melk, C("1"), locA, mei);
  Rij(melk, C("2"), locA, mei);
  // A row stored with location -1 is a row without location.
  Rij(melk, C("3"), -1, mei);
  const QList<rVerlopenVoorraad> rijen = VerlopenTHTVoorraden(Db(), QDateTime::currentDateTime());
  ASSERT_EQ(rijen.size(), 3);
  // Whichever row of 1 and 2 comes first, the group is merged to 3 and only that row's own
  // quantity is taken; the other call takes the rest. With the row of 3 without location, 6 of the
  // 12 are booked off.
  EXPECT_EQ(VerlopenTHTAfboeken(rijen), 3);
  EXPECT_EQ(Rijen(melk), QStringList{});
  EXPECT_EQ(Figuur("Voorraad", melk), C("6"));
  QStringList log = Log(melk);
  // Three separate log lines, although two of the rows were merged. They are sorted because the
  // order of the offered rows is not part of this test.
  log.sort();
  EXPECT_EQ(log, (QStringList{"-1", "-2", "-3"}));
}

TEST_P(StockRows, MergingAGroupOfRows) {
  // A fixed date will do, since merging compares dates with each other and not with today.
  const QDateTime mei(QDate(2024, 5, 1), QTime(0, 0));
  const QString datum = "/2024-05-01";
  for (const char* a : {"1", "2", "3"})
    Rij(melk, C(a), locA, mei);
  Rij(melk, C("9"), locB, mei);     // another location
  Rij(melk, C("4"), locA, Dag(5));  // another date
  // The rows of 1, 2 and 3 share article, location and date and become one of 6. The 9 and the 4
  // each differ in one of these and stay apart.
  Mut().VoorraadGroepSamenvoegen(melk, locA, mei);
  EXPECT_EQ(Rijen(melk), (QStringList{"4@" + Loc(locA) + "/" + Dag(5).date().toString(Qt::ISODate),
                                      "6@" + Loc(locA) + datum, "9@" + Loc(locB) + datum}));
  // Rows that add up to 0 leave none.
  Rij(schroef, C("2"), locB);
  Rij(schroef, C("-2"), locB);
  // An empty date selects the rows without a date. 2 and -2 cancel out, and no row of 0 is kept.
  Mut().VoorraadGroepSamenvoegen(schroef, locB, {});
  EXPECT_EQ(Rijen(schroef), QStringList{});
  // Without location: the rows of -1 count as rows without one.
  Rij(schroef, C("1"), TDbValue());
  Rij(schroef, C("2"), -1);
  // As an argument -1 means without location. It gathers the NULL row of 1 and the -1 row of 2
  // into one of 3, and that one is stored with NULL.
  Mut().VoorraadGroepSamenvoegen(schroef, -1, {});
  EXPECT_EQ(Rijen(schroef), QStringList{"3@-/-"});
  // One row alone stays as it is.
  Mut().VoorraadGroepSamenvoegen(schroef, -1, {});
  EXPECT_EQ(Rijen(schroef), QStringList{"3@-/-"});
}

TEST_P(StockRows, TheListOfExpiredStockIsQuotedWithSingleQuotesAndOrderedByDescription) {
  // Stored before Melk, so the order in the file comes from the sorting. The third row has a date
  // still to come and must be missing: a heading and two lines remain.
  Rij(schroef, C("2.5"), locB, Dag(-10));
  Rij(melk, C("5"), locA, Dag(-1));
  Rij(melk, C("3"), locA, Dag(3));
  QTemporaryDir map;
  const QString bestand = map.filePath("lijst.csv");
  ASSERT_TRUE(VerlopenTHTLijstSchrijven(Db(), QDateTime::currentDateTime(), bestand));
  const QStringList regels = Regels(bestand);
  ASSERT_EQ(regels.size(), 3) << regels.join("\n").toStdString();
  EXPECT_EQ(regels[0], "Artikelcode;Artikelcode 2;Omschrijving;Maat/eenheid;Barcode;Voorraad;THT;Locatie;Locatiecode");
  // Dates and decimals follow the user's settings, so the expected lines are built from the same
  // settings and hold on any machine.
  const TFormatSettings fs = UserFormatSettings();
  const auto datum = [&](int dagen) { return FormatDate(fs.ShortDateFormat, Dag(dagen).date(), fs); };
  // Texts are quoted, the quantity and the date are not. The quotes keep the semicolon of M;2
  // inside its cell.
  EXPECT_EQ(regels[1], "'M-1';'M;2';'Melk';'1 l';'8712345678906';5;" + datum(-1) + ";'Magazijn A';'A1'");
  // A quote inside a text is doubled, and an empty or missing text still gets its pair of quotes.
  EXPECT_EQ(regels[2], "'';'';'Schroef O''Neil';'';'';2" + QString(fs.DecimalSeparator) + "5;" + datum(-10) +
                           ";'Winkel ''t Hoekje';'B''2'");
}

// The steps build on each other: the article's 12 stays through the first choices, becomes 7 after
// the first write-off and 5 after the second.
TEST_P(StockRows, TheQuestionAtTheOpeningAndEachOfItsChoices) {
  // Without a perishable article nothing is asked.
  Db().Execute("UPDATE Artikels SET articletype = 0");
  Rij(melk, C("5"), locA, Dag(-1));
  scope->Clear();
  VoorraadOverTHTControleren();
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  Db().Execute("UPDATE Artikels SET articletype = 1 WHERE Nummer = ?", {melk});

  // "No": nothing happens. The list shows in the spreadsheet viewer.
  const auto lijsten = [&] { return scope->Forms().count(QStringLiteral("SpreadSheetDialoog")); };
  int rijen = 0;
  // Has to be called before each run that shows the list. It closes the viewer and notes its
  // number of rows, or -1 when the grid or its model is not found.
  const auto lijstBekijken = [&] {
    scope->AnswerForm(kMrClose, [&](QDialog& d) {
      auto* view = d.findChild<QTableView*>(QStringLiteral("SheetView"));
      rijen = view && view->model() ? view->model()->rowCount() : -1;
    });
  };
  const qsizetype viewer = lijsten();
  // The first number is the button, the second the radio choice: 200 list and write-off, 201
  // write-off only, 202 list only, 203 neither. Here "No" is given together with 200, so the
  // button has to win from the choice.
  scope->AnswerRadio(101, 200);
  VoorraadOverTHTControleren();
  ASSERT_TRUE(scope->Shown(30908));
  // A reference into the presenter's own list, used at once and not after the next Clear().
  const rMessageDialogRequest& vraag = scope->Dialogs().last();
  EXPECT_EQ(vraag.radioButtons.size(), 4);
  EXPECT_EQ(Figuur("Voorraad", melk), C("12"));
  EXPECT_EQ(lijsten(), viewer);

  // The list only: shown, then its file is gone; no stock moves.
  scope->AnswerRadio(100, 202);
  lijstBekijken();
  VoorraadOverTHTControleren();
  EXPECT_EQ(lijsten(), viewer + 1);
  EXPECT_GE(rijen, 2) << "a heading and the row past its date";
  EXPECT_TRUE(CsvBestanden().isEmpty()) << CsvBestanden().join(",").toStdString();
  EXPECT_EQ(Figuur("Voorraad", melk), C("12"));

  // Nothing: nothing.
  scope->AnswerRadio(100, 203);
  VoorraadOverTHTControleren();
  EXPECT_EQ(lijsten(), viewer + 1);
  EXPECT_EQ(Figuur("Voorraad", melk), C("12"));

  // Writing off only: no list, the row is gone.
  scope->AnswerRadio(100, 201);
  VoorraadOverTHTControleren();
  EXPECT_EQ(lijsten(), viewer + 1);
  // 12 less the expired 5.
  EXPECT_EQ(Figuur("Voorraad", melk), C("7"));
  EXPECT_EQ(Rijen(melk), QStringList{});

  // Nothing left past its date: no question any more.
  scope->Clear();
  VoorraadOverTHTControleren();
  EXPECT_TRUE(scope->Dialogs().isEmpty());

  // Both: the list, then the write-off.
  Rij(melk, C("2"), locA, Dag(-2));
  scope->AnswerRadio(100, 200);
  lijstBekijken();
  VoorraadOverTHTControleren();
  EXPECT_EQ(lijsten(), 1) << "the list once since the question came back";
  EXPECT_GE(rijen, 2);
  // 7 less the 2 of the new row. The row was inserted directly and had not raised the figure.
  EXPECT_EQ(Figuur("Voorraad", melk), C("5"));
  EXPECT_TRUE(CsvBestanden().isEmpty());
}

TEST_P(StockRows, AWriteOffOfAnArticleHeldElsewhereIsPassedOverAndTheOthersFollow) {
  if (GetParam() != dePostgreSQL)
    GTEST_SKIP() << "one writer holds the whole file on this engine";
  Rij(melk, C("5"), locA, Dag(-1));
  Db().Execute("UPDATE Artikels SET articletype = 1 WHERE Nummer = ?", {schroef});
  Rij(schroef, C("1"), locB, Dag(-1));
  // A second connection with its own transaction. FOR UPDATE keeps Melk's article row locked until
  // the rollback, so a booking that needs this row cannot get it meanwhile.
  auto ander = Db().Clone();
  ander->StartTransaction();
  ander->Execute("SELECT Nummer FROM Artikels WHERE Nummer = ? FOR UPDATE", {melk});
  // In PostgreSQL a plain read does not wait for a row lock, so the held article is still offered
  // and only its write-off fails.
  const QList<rVerlopenVoorraad> rijen = VerlopenTHTVoorraden(Db(), QDateTime::currentDateTime());
  ASSERT_EQ(rijen.size(), 2);
  // One of the two: the held article is not counted, and it does not stop the other.
  EXPECT_EQ(VerlopenTHTAfboeken(rijen), 1);
  ander->Rollback();
  EXPECT_EQ(Figuur("Voorraad", melk), C("12")) << "nothing of the held article changed";
  EXPECT_EQ(Rijen(melk).size(), 1);
  EXPECT_EQ(Figuur("Voorraad", schroef), C("3"));
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM voorraadqueue").ToInt64(), 0) << "nothing half done waits";
}

// Without the right, the refusal has to come before a file is written or the viewer opens.
TEST_P(StockRows, TheLotStockListNeedsTheStockReportsRight) {
  Rij(melk, C("5"), locA, Dag(9));
  RechtGeven(false);
  scope->AnswerButton(100);
  TDataMod_Ord_Partijvoorraden();
  EXPECT_TRUE(scope->Shown(31090));
  EXPECT_TRUE(scope->Forms().isEmpty());
  EXPECT_TRUE(CsvBestanden().isEmpty());

  RechtGeven(true);
  scope->Clear();
  QStringList regel;
  // Row 0 of the model is the heading, so row 1 is the first stock row. A missing grid or an empty
  // list leaves regel empty, and the size check below then fails.
  scope->AnswerForm(kMrClose, [&](QDialog& d) {
    auto* view = d.findChild<QTableView*>(QStringLiteral("SheetView"));
    const QAbstractItemModel* m = view ? view->model() : nullptr;
    for (int k = 0; m && m->rowCount() > 1 && k < m->columnCount(); ++k)
      regel << m->index(1, k).data().toString();
  });
  TDataMod_Ord_Partijvoorraden();
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  EXPECT_EQ(scope->Forms(), QStringList{QStringLiteral("SpreadSheetDialoog")});
  // Read with the list's own separator and quote: "M;2" is one cell.
  ASSERT_EQ(regel.size(), 10) << regel.join("|").toStdString();
  EXPECT_EQ(regel.mid(0, 4), (QStringList{"M-1", "M;2", "", "Melk"}));
  EXPECT_EQ(regel.at(9), QStringLiteral("A1"));
  EXPECT_TRUE(CsvBestanden().isEmpty()) << "the file is removed after showing";
}

// Unlike the list of expired stock, this one takes rows with a future date, without a date and
// with a negative quantity.
TEST_P(StockRows, TheLotStockListHasTheGroupAndEveryRow) {
  Db().Execute("INSERT INTO Artikelgroepen (Omschrijving) VALUES ('Zuivel')");
  // The highest number is the group inserted just above.
  Db().Execute("UPDATE Artikels SET Artikelgroep = (SELECT MAX(Artikelgroepnr) FROM Artikelgroepen) WHERE Nummer = ?",
               {melk});
  Rij(melk, C("5"), locA, Dag(9));
  Rij(melk, C("-1"), TDbValue());
  Rij(schroef, C("4"), locB);
  QTemporaryDir map;
  const QString bestand = map.filePath("stock-b.csv");
  ASSERT_TRUE(PartijvoorradenLijstSchrijven(Db(), bestand));
  const QStringList regels = Regels(bestand);
  ASSERT_EQ(regels.size(), 4) << regels.join("\n").toStdString();
  EXPECT_EQ(
      regels[0],
      "Artikelcode;Artikelcode 2;Artikelgroep;Omschrijving;Maat/eenheid;Barcode;Voorraad;THT;Locatie;Locatiecode");
  const TFormatSettings fs = UserFormatSettings();
  EXPECT_EQ(regels[1], "'M-1';'M;2';'Zuivel';'Melk';'1 l';'8712345678906';5;" +
                           FormatDate(fs.ShortDateFormat, Dag(9).date(), fs) + ";'Magazijn A';'A1'");
  // A missing date leaves its cell bare, while a missing location gives two pairs of quotes,
  // because those columns are text.
  EXPECT_EQ(regels[2], "'M-1';'M;2';'Zuivel';'Melk';'1 l';'8712345678906';-1;;'';''");
  EXPECT_EQ(regels[3], "'';'';'';'Schroef O''Neil';'';'';4;;'Winkel ''t Hoekje';'B''2'");
}

BREVANTO_ON_BOTH_ENGINES(StockRows);

// The lot-stock list of an administration of real size: every stock row once,
// in the order of the articles' descriptions, however many blocks it takes.
class StockRowsRealSize : public ::testing::TestWithParam<tDbEngine> {};

// Compares the whole file with a query of its own, so a row lost, doubled or moved where one block
// meets the next is found.
TEST_P(StockRowsRealSize, TheLotStockListHoldsEveryRowOnceInOrder) {
  // This fixture does not derive from TDataModTest and so has no scope; the test makes its own.
  test::TScriptedPresenterScope scope;
  QTemporaryDir map;
  QString fout;
  test::rBenchGrootte grootte;
  grootte.articles = 14000;
  grootte.stock = true;
  // Declared after map, so it is destroyed first and the administration closes before its folder
  // is removed. On failure fout holds the text for the report.
  auto admin = test::BenchAdministratieOpenen(grootte, map.filePath("Groot"), GetParam(), fout);
  ASSERT_TRUE(admin) << fout.toStdString();
  TDbConnection& db = admin->DataMod().EDBDatabase.Connection();
  const qint64 rijen = db.Execute("SELECT COUNT(*) FROM artikelvoorraad").Scalar().ToInt64();
  // With fewer rows the list would fit in one block and the test would prove nothing about the
  // joins.
  ASSERT_GT(rijen, 12000) << "more rows than one block";
  // The generator's rows add up to each article's stock.
  EXPECT_EQ(db.Execute("SELECT COUNT(*) FROM Artikels a WHERE COALESCE(a.Voorraad, 0) <> COALESCE((SELECT "
                       "SUM(v.aantal) FROM artikelvoorraad v WHERE v.artikelnr = a.Nummer), 0)")
                .Scalar()
                .ToInt64(),
            0);
  EXPECT_GT(db.Execute("SELECT COUNT(*) FROM Artikels WHERE articletype = 1").Scalar().ToInt64(), 1000);
  EXPECT_FALSE(VerlopenTHTVoorraden(db, QDateTime::currentDateTime()).isEmpty());

  const QString bestand = map.filePath("stock-b.csv");
  ASSERT_TRUE(PartijvoorradenLijstSchrijven(db, bestand));
  const QStringList regels = Regels(bestand);
  // One line for each stock row and one for the heading.
  ASSERT_EQ(regels.size(), rijen + 1);
  // Every article's rows; the descriptions in the order the engine sorts
  // them without regard to case.
  QStringList omschrijvingen;
  // Starts behind the heading and takes the fourth cell, the description. section() also cuts at
  // semicolons inside quotes, so this holds only while the first four cells of the generated
  // articles contain none.
  for (qsizetype i = 1; i < regels.size(); ++i)
    omschrijvingen << regels[i].section(QLatin1Char(';'), 3, 3);
  // Rows of one description follow their own number, which makes the order exact. The LEFT JOIN
  // keeps a stock row whose article is gone; it sorts as an empty description.
  const TDbResult volgorde =
      db.Execute(QStringLiteral("SELECT a.Omschrijving FROM artikelvoorraad v LEFT JOIN Artikels a ON a.Nummer = "
                                "v.artikelnr ORDER BY %1, v.nummer")
                     .arg(db.CaseFolded("COALESCE(a.Omschrijving, '')")));
  // Fatal, because the loop below uses one index for both lists.
  ASSERT_EQ(static_cast<qsizetype>(volgorde.rows.size()), omschrijvingen.size());
  // Stops at the first difference, since a single shifted row would otherwise report thousands.
  // The line named is i + 2: index 0 is the second line of the file.
  for (qsizetype i = 0; i < omschrijvingen.size(); ++i)
    ASSERT_EQ(omschrijvingen[i], QuoteCsvField(volgorde.rows[static_cast<size_t>(i)][0].ToText(), QLatin1Char('\'')))
        << "line " << i + 2;
}

BREVANTO_ON_BOTH_ENGINES(StockRowsRealSize);

}  // namespace
