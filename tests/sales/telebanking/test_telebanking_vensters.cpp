// The telebanking windows, the quantity and price windows and the invoice
// search as a user works them: a statement read, linked and booked through
// the window's own buttons on an administration of real size, the report
// printed and read back by pdftotext; the quantity window's bounds; the
// invoice search over both engines; and each window at its minimum size, on
// the offscreen platform and once more on Xvfb with openbox at 1024x768.

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_MessageDialog.h"
#include "sales/D_AantalWijzigen.h"
#include "sales/D_Factuurzoeken.h"
#include "sales/D_RegelWijzigen.h"
#include "sales/D_Telebanking.h"
#include "sales/support/U_VerkoopTest.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QValidator>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// On an administration for its translations: the messages by number.
class AantalWijzigen : public test::TDataModTest {};

// Each row gets a fresh window: the bounds and the state of the check go in, the text is entered,
// Button2 is pressed, and the result, the open or closed window and message 30716 are compared
// with the row. A refusal leaves the window open, with or without a message.
TEST_P(AantalWijzigen, TheBoundsOfASaleLineAndOfAPurchaseLine) {
  // minimum and uiterst go into MinimumAantal and UiterstMinimumAantal, tonen shows the check box
  // and controle ticks it. aanvaard and melding are the expected outcome; both can be false,
  // because a quantity under the bound is refused without a message.
  struct rGeval {
    const char* tekst;
    double minimum;
    double uiterst;
    bool tonen;
    bool controle;
    bool aanvaard;
    bool melding;
  };
  // With the check ticked the minimum decides, without it the ultimate minimum does. In the
  // purchase rows 2 is under 5, so it is refused when ticked and accepted when not, while 1 is
  // under both. The message belongs to the maximum: 9000000001 brings it, exactly 9000000000 does
  // not. For 2.5 against 2.4 the fraction has to survive, since 2 or 0 would be refused.
  const rGeval gevallen[] = {
      // A sale line with 3 delivered, the check hidden.
      {"2", 3, -9000000000.0, false, true, false, false},
      {"3", 3, -9000000000.0, false, true, true, false},
      {"9000000001", 3, -9000000000.0, false, true, false, true},
      {"9000000000", 3, -9000000000.0, false, true, true, false},
      // Nothing delivered: every quantity down to the sale line's floor;
      // what does not read is 0.
      {"abc", -999999999, -9000000000.0, false, true, true, false},
      {"-4", -999999999, -9000000000.0, false, true, true, false},
      {"2.5", 2.4, -9000000000.0, false, true, true, false},
      // A purchase line with 5 ordered and 2 received, the check shown.
      {"2", 5, 2, true, false, true, false},
      {"1", 5, 2, true, false, false, false},
      {"2", 5, 2, true, true, false, false},
      {"5", 5, 2, true, true, true, false},
  };
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    // A global flag, set before show() because it decides whether the check box appears.
    ControleMinimumAantalTonen = g.tonen;
    // The keyword class is needed here: a function of the same name, called in the next test,
    // hides the type.
    class TAantalWijzigenDialoog d(nullptr);
    // The box starts ticked even when it is hidden, so a sale line is held to its minimum without
    // the user seeing a check.
    EXPECT_TRUE(d.CheckBox_ControleMinimumAantal->isChecked());
    d.MinimumAantal = g.minimum;
    d.UiterstMinimumAantal = g.uiterst;
    d.show();
    EXPECT_EQ(d.LI_ControleMinimumAantal->isVisible(), g.tonen);
    EXPECT_EQ(d.focusWidget(), d.Edit_NieuwAantal);
    d.CheckBox_ControleMinimumAantal->setChecked(g.controle);
    d.Edit_NieuwAantal->setText(QString::fromLatin1(g.tekst));
    // Dialogs recorded for an earlier row would otherwise spoil the count for this one.
    scope->Clear();
    // The answer has to wait in the queue before the click, because the message appears during it.
    if (g.melding)
      scope->AnswerButton(100);
    d.Button2->click();
    EXPECT_EQ(d.result() == kMrOk, g.aanvaard);
    EXPECT_EQ(d.isVisible(), !g.aanvaard);
    EXPECT_EQ(scope->Shown(30716), g.melding);
    EXPECT_EQ(scope->Dialogs().size(), g.melding ? 1 : 0);
    d.hide();
  }
  // The flag outlives the test, so it goes back to hidden for whatever runs next in this process.
  ControleMinimumAantalTonen = false;
}

// The runner functions take the old text, the minimum and the optional bounds, and write the new
// text back through a reference. The queued handlers run inside the runner call, so their checks
// see the window as the runner filled it.
TEST_P(AantalWijzigen, TheRunnersGiveTheNewTextAndTheResult) {
  // The form runs modally; the user types and accepts.
  scope->AnswerForm(kMrOk, [](QDialog& form) {
    // The cast is unchecked: handlers have to be queued in the order in which the windows run, or
    // one would treat another window's form as its own.
    auto& d = static_cast<class TAantalWijzigenDialoog&>(form);
    EXPECT_EQ(d.Edit_OorsAantal->text(), QStringLiteral("4"));
    EXPECT_EQ(d.Edit_NieuwAantal->text(), QStringLiteral("4"));
    EXPECT_EQ(d.MinimumAantal, 2);
    EXPECT_EQ(d.MaxAantal, 6);
    EXPECT_EQ(d.UiterstMinimumAantal, 1);
    EXPECT_TRUE(d.Button2->isDefault());
    d.Edit_NieuwAantal->setText(QStringLiteral("5"));
  });
  QString nieuw = QStringLiteral("4");
  // The optional bounds go in by pointer, so that a null pointer or a left-out argument can mean
  // "not given", which a number such as 0 could not.
  const double maximum = 6, uiterst = 1;
  EXPECT_EQ(TAantalWijzigenDialoog(QStringLiteral("4"), 2, &maximum, nieuw, &uiterst), kMrOk);
  EXPECT_EQ(nieuw, QStringLiteral("5"));
  // Without a maximum or ultimate minimum their defaults stand.
  scope->AnswerForm(kMrCancel, [](QDialog& form) {
    auto& d = static_cast<class TAantalWijzigenDialoog&>(form);
    // The same outer bounds as in the rows of the previous test: 9000000000 upwards and its
    // negative downwards.
    EXPECT_EQ(d.MaxAantal, 9000000000.0);
    EXPECT_EQ(d.UiterstMinimumAantal, -9000000000.0);
  });
  EXPECT_EQ(TAantalWijzigenDialoog(QStringLiteral("4"), 2, nullptr, nieuw), kMrCancel);
  scope->AnswerForm(kMrOk, [](QDialog& form) {
    auto& d = static_cast<class TBedragWijzigenDialoog&>(form);
    EXPECT_EQ(d.Edit_OorsBedrag->text(), QStringLiteral("12,50"));
    EXPECT_TRUE(d.Edit_OorsBedrag->isReadOnly());
    d.Edit_NieuwBedrag->setText(QStringLiteral("11,00"));
  });
  // Starts empty, so the 11,00 found afterwards can only come from the window's edit.
  QString prijs;
  EXPECT_EQ(TBedragWijzigenDialoog(QStringLiteral("12,50"), prijs), kMrOk);
  EXPECT_EQ(prijs, QStringLiteral("11,00"));
  // Esc cancels.
  class TBedragWijzigenDialoog b(nullptr);
  b.show();
  b.reject();
  EXPECT_EQ(b.result(), kMrCancel);
}

// These tests run no SQL of their own, so one engine is enough; the invoice search below runs on
// both.
INSTANTIATE_TEST_SUITE_P(Engines, AantalWijzigen, ::testing::Values(deSQLite), test::EngineName);

// Sets up six invoices over two customers: 1200, 12, 7, 112 and 120 on sales made before the
// second customer exists, and 99 on a sale made after it. handelingen maps each invoice number to
// its sale, so that a test can tell which sale should become current.
class Factuurzoeken : public test::TVerkoopTest {
 protected:
  // A failed ASSERT in the base set-up returns from that function only, so HasFatalFailure() is
  // asked before the tables are used.
  void SetUp() override {
    test::TVerkoopTest::SetUp();
    if (HasFatalFailure())
      return;
    klant = static_cast<int>(Dm().Klanten_Table->FieldByName("Nummer").AsInteger());
    // Deliberately out of numeric order: a sorted result then shows that the search itself sorts.
    for (const int nr : {1200, 12, 7, 112, 120}) {
      const int handeling = Verkoop("Bestelling");
      handelingen[nr] = handeling;
      // Decimals are passed as whole ten-thousandths: number 12 goes in as 120000 and 1200 as
      // 12000000. The LL suffix makes the multiplication 64-bit.
      Db().Execute("INSERT INTO Factuur (Verkoophandelingnr, Factuurnummer, Datum) VALUES (?, ?, ?)",
                   {TDbValue::Decimal(handeling * 10000LL), TDbValue::Decimal(nr * 10000LL), QDate(2024, 1, 2)});
    }
    // A second customer whose sale the search must make current.
    TMBTable& k = *Dm().Klanten_Table;
    k.Append();
    k.FieldByName("Bedrijfsnaam").SetAsString("Bakkerij Pietersen");
    k.Post();
    // Read after Post, when the row has been stored and its key can be relied on.
    tweede = static_cast<int>(k.FieldByName("Nummer").AsInteger());
    handelingen[99] = Verkoop("Bestelling");
    // 990000 is 99 in ten-thousandths, the invoice number under which handelingen keeps this sale.
    Db().Execute("INSERT INTO Factuur (Verkoophandelingnr, Factuurnummer, Datum) VALUES (?, ?, ?)",
                 {TDbValue::Decimal(handelingen[99] * 10000LL), TDbValue::Decimal(990000), QDate(2024, 1, 3)});
    // Back to the first customer, so that accepting invoice 99 really has to move the table.
    ASSERT_TRUE(Dm().Klanten_Table->Locate("Nummer", {klant}));
  }
  // Searches through the window's own edit and button and returns the numbers in the query's
  // order. A query that is not open gives "closed", which keeps it apart from a search that ran
  // and found nothing.
  QStringList Gevonden(class TFactuurzoekenDialoog& d, const QString& tekst) {
    d.IntegerEdit1->setText(tekst);
    d.Button1->click();
    QStringList l;
    if (!d.Query1 || !d.Query1->Active())
      return {QStringLiteral("closed")};
    // The stored value goes from raw ten-thousandths through Currency to a double, so 120000
    // becomes "12". QString::number keeps six significant digits by default: a test number of
    // 1000000 would come out as "1e+06". The walk ends with the query at Eof.
    for (d.Query1->First(); !d.Query1->Eof(); d.Query1->Next())
      l << QString::number(Currency::FromRaw(d.Query1->FieldByName("Factuurnummer").Value().ToDecimalRaw()).ToDouble());
    return l;
  }
  int klant = 0;
  int tweede = 0;
  QMap<int, int> handelingen;
};

TEST_P(Factuurzoeken, PartOfTheNumberFindsItAnywhereInOrder) {
  class TFactuurzoekenDialoog d(nullptr);
  // Numeric order: sorted as text, 112 would come before 12.
  EXPECT_EQ(Gevonden(d, "12"), QStringList({"12", "112", "120", "1200"}));
  // The whole number's text: "0" is not in "12.0000".
  EXPECT_EQ(Gevonden(d, "0"), QStringList({"120", "1200"}));
  // An empty text is part of every number, so all six invoices come back, that of the second
  // customer included.
  EXPECT_EQ(Gevonden(d, ""), QStringList({"7", "12", "99", "112", "120", "1200"}));
  // Twenty digits exceed a signed 64-bit integer. The search still has to open its query and find
  // nothing, as an empty list and not "closed" shows.
  EXPECT_EQ(Gevonden(d, "12345678901234567890"), QStringList());
  // The field takes up to 20 digits and nothing else.
  for (const auto& [tekst, goed] : {std::pair{"1a", false},
                                    {"%", false},
                                    {"12345678901234567890", true},
                                    {"123456789012345678901", false},
                                    {"", true}}) {
    // validate() takes its text and position by non-const reference, hence the local copies.
    QString t = QString::fromLatin1(tekst);
    int pos = 0;
    EXPECT_EQ(d.IntegerEdit1->validator()->validate(t, pos) == QValidator::Acceptable, goed) << tekst;
  }
  // The grid shows number, name and contact; the keys are hidden.
  QStringList koppen;
  // The model's column count covers the shown columns, so a key column that became visible would
  // lengthen this list.
  for (int c = 0; c < d.Grid_FactuurnummerZoeken->model()->columnCount(); ++c)
    koppen << d.Grid_FactuurnummerZoeken->model()->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(koppen, QStringList({"Factuurnummer", "Bedrijfsnaam", "Contactpersoon"}));
}

TEST_P(Factuurzoeken, AcceptMakesTheCustomerAndTheSaleCurrent) {
  class TFactuurzoekenDialoog d(nullptr);
  d.show();
  EXPECT_TRUE(d.Button1->isDefault());
  // Stops the test unless exactly invoice 99 was found, since accepting acts on the search result.
  ASSERT_EQ(Gevonden(d, "99"), QStringList({"99"}));
  // The sales window's command is reached; that window says it is still to
  // come.
  scope->AnswerButton(100);
  d.Button_Accepteren->click();
  EXPECT_EQ(d.result(), kMrOk);
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(scope->Dialogs()[0].instruction.contains(QStringLiteral("Verkopen")));
  // Both tables have to move: the set-up left the first customer current, and sale 99 belongs to
  // the second.
  EXPECT_EQ(Dm().Klanten_Table->FieldByName("Nummer").AsInteger(), tweede);
  EXPECT_EQ(Dm().Verkoophandelingen_Table->FieldByName("Nummer").AsInteger(), handelingen[99]);
  // Nothing found: accept closes without changing anything.
  ASSERT_TRUE(Dm().Klanten_Table->Locate("Nummer", {klant}));
  // A second window with an empty result. The first customer is made current again beforehand, so
  // an unwanted move would show in the last check.
  class TFactuurzoekenDialoog leeg(nullptr);
  leeg.show();
  EXPECT_EQ(Gevonden(leeg, "555"), QStringList());
  leeg.Button_Accepteren->click();
  EXPECT_EQ(leeg.result(), kMrOk);
  EXPECT_EQ(Dm().Klanten_Table->FieldByName("Nummer").AsInteger(), klant);
}

INSTANTIATE_TEST_SUITE_P(Engines, Factuurzoeken, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// Invoices are switched on because the telebanking tests need at least two open ones to link and
// pay.
constexpr test::rBenchGrootte kGrootte{.articles = 200, .customers = 100, .salesLines = 300, .invoices = true};

// Runs on a generated administration in which each invoice has been reset to unpaid, so the list
// of open invoices does not depend on what the generator marked as paid. Its helpers write a bank
// file and read an invoice's paid flag straight from the database.
class TelebankingVenster : public test::TBenchAdministratieTest {
 protected:
  TelebankingVenster() : TBenchAdministratieTest(kGrootte) {}
  void SetUp() override {
    TBenchAdministratieTest::SetUp();
    if (HasFatalFailure())
      return;
    Db().Execute(QStringLiteral("UPDATE Factuur SET Betaald = FALSE, BedragBetaald = 0"));
  }
  // Opened without the Text flag, so line ends reach the disk exactly as given. The file is closed
  // when f goes out of scope, before the window reads it. If opening fails the test is marked
  // failed, but the path is still returned.
  QString Bestand(const char* naam, const QByteArray& inhoud) {
    const QString pad = map.filePath(QString::fromLatin1(naam));
    QFile f(pad);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhoud);
    return pad;
  }
  // Looks the invoice up by its Nummer, for which callers pass Internfactuurnummer, not the number
  // printed on the invoice.
  bool IsBetaald(int nummer) {
    return Db().Execute(QStringLiteral("SELECT Betaald FROM Factuur WHERE Nummer = ?"), {nummer}).Scalar().ToBool();
  }
};

// Follows one statement through the three pages: read, link, book, then print and read again. The
// steps build on each other: booking uses up the links, and the last read depends on the invoices
// having been paid.
TEST_P(TelebankingVenster, AStatementReadWithCreditMarksTwoInvoicesPaid) {
  const QList<rOpenFactuur> open = OpenFacturenLaden(Db(), GetCommon_Money_ExTax());
  ASSERT_GE(open.size(), 2);
  // MT940 writes amounts with a decimal comma, so 12.50 becomes "12,50".
  const auto bedrag = [](Currency c) { return c.ToText(2).replace(QLatin1Char('.'), QLatin1Char(',')).toLatin1(); };
  // The statement holds three transactions: a credit for the first invoice, then a debit and a
  // credit of the same amount for the second. Reading with Credit chosen has to leave two; a debit
  // let through would make three.
  QByteArray mt(":20:T\r\n:25:NL91ABNA0417164300EUR\r\n:28C:1/1\r\n:60F:C240101EUR0,00\r\n");
  // This :61: line carries both a value date (240102) and an entry date (0102); the other two have
  // the value date alone, so both forms are read.
  mt += ":61:2401020102C" + bedrag(open[0].Totaal) + "NTRFNONREF\r\n:86:/REMI/Factuur " +
        open[0].FactuurnummerTekst().toLatin1() + "\r\n";
  mt += ":61:240102D" + bedrag(open[1].Totaal) + "NTRFNONREF\r\n:86:Factuur " +
        open[1].FactuurnummerTekst().toLatin1() + "\r\n";
  mt += ":61:240103C" + bedrag(open[1].Totaal) + "NTRFNONREF\r\n:86:Factuur " +
        open[1].FactuurnummerTekst().toLatin1() + "\r\n:62F:C240103EUR0,00\r\n";
  const QString pad = Bestand("afschrift.sta", mt);

  class TTelebankingDialoog d(nullptr);
  d.show();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Telebanking"));
  EXPECT_EQ(d.PageControl->currentWidget(), d.TabSheet_Bestandsformaat);
  EXPECT_TRUE(d.RadioButton_MT940->isChecked());
  EXPECT_TRUE(d.RadioButton_Debit->isChecked());
  // The default button moves along with the page: cxButton5 here, cxButton6 on the link page and
  // cxButton12 on the acceptance page.
  EXPECT_TRUE(d.cxButton5->isDefault());
  EXPECT_TRUE(d.CheckBox_ExacteMatch->isChecked());

  // A file that is not there: nothing read, the page stays, no message.
  d.Edit_BestandMT940->setText(map.filePath(QStringLiteral("weg.sta")));
  d.cxButton5->click();
  EXPECT_EQ(d.PageControl->currentWidget(), d.TabSheet_Bestandsformaat);
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  // The open invoices are in the work data even though no statement was read.
  EXPECT_EQ(d.Werk().Facturen.size(), open.size());

  // The open button fills the edit and chooses the format.
  d.RadioButton_CSV->setChecked(true);
  // The choice of file is queued before the click that asks for it. CSV was ticked first, so that
  // the return to MT940 is the button's doing.
  scope->AnswerFileDialog({pad});
  d.Button_OpenMT940->click();
  EXPECT_EQ(d.Edit_BestandMT940->text(), pad);
  EXPECT_TRUE(d.RadioButton_MT940->isChecked());
  d.RadioButton_Credit->setChecked(true);
  d.cxButton5->click();
  // An ASSERT, because the steps below use the link page and index into its lists.
  ASSERT_EQ(d.PageControl->currentWidget(), d.TabSheet_Koppeling);
  ASSERT_EQ(d.Werk().Transacties.size(), 2);
  EXPECT_EQ(d.Grid_Transacties->model()->rowCount(), 2);
  EXPECT_EQ(d.Grid_Facturen->model()->rowCount(), open.size());
  EXPECT_TRUE(d.cxButton6->isDefault());

  // Exact: "/REMI/Factuur n" is not the number; containment links both.
  d.cxButton9->click();
  EXPECT_EQ(d.Werk().Koppelingen.size(), 0);
  d.CheckBox_ExacteMatch->setChecked(false);
  d.cxButton9->click();
  ASSERT_EQ(d.Werk().Koppelingen.size(), 2);
  EXPECT_EQ(d.Grid_Koppelingen->model()->rowCount(), 2);
  // Linked invoices leave the open list, so a second transaction cannot be linked to the same one.
  EXPECT_EQ(d.Grid_Facturen->model()->rowCount(), open.size() - 2);
  // Unlinked and linked again by hand.
  d.Grid_Koppelingen->setCurrentIndex(d.Grid_Koppelingen->model()->index(1, 0));
  // Kept before the link is removed, because afterwards the entry is gone from Koppelingen.
  const int terug = d.Werk().Koppelingen[1].Factuur.Internfactuurnummer;
  d.Button_KoppelingVerwijderen->click();
  ASSERT_EQ(d.Werk().Koppelingen.size(), 1);
  // Removing a link puts its transaction back among the unlinked ones.
  ASSERT_EQ(d.Werk().Transacties.size(), 1);
  // Where the invoice returns in the list is not assumed, so it is looked up by its internal
  // number. The index found also serves as the grid row, which holds as long as the grid shows
  // Facturen in list order.
  int f = -1;
  for (int i = 0; i < d.Werk().Facturen.size(); ++i)
    if (d.Werk().Facturen[i].Internfactuurnummer == terug)
      f = i;
  ASSERT_GE(f, 0);
  d.Grid_Transacties->setCurrentIndex(d.Grid_Transacties->model()->index(0, 0));
  d.Grid_Facturen->setCurrentIndex(d.Grid_Facturen->model()->index(f, 0));
  d.Button_Koppelen->click();
  ASSERT_EQ(d.Werk().Koppelingen.size(), 2);

  d.cxButton6->click();
  ASSERT_EQ(d.PageControl->currentWidget(), d.TabSheet_Acceptatie);
  // Report and print button stay hidden until something has been booked.
  EXPECT_FALSE(d.Memo_Overzicht->isVisible());
  EXPECT_FALSE(d.Button_Afdrukken->isVisible());
  EXPECT_TRUE(d.cxButton12->isDefault());
  d.cxButton12->click();
  EXPECT_TRUE(d.Memo_Overzicht->isVisible());
  EXPECT_TRUE(d.Memo_Overzicht->isReadOnly());
  EXPECT_TRUE(d.Button_Afdrukken->isVisible());
  EXPECT_EQ(d.ProgressBar->value(), 100);
  EXPECT_TRUE(d.Memo_Overzicht->toPlainText().startsWith(QStringLiteral("Volledig betaalde facturen (2)")));
  // Read from the database, not from the window, so the booking itself is checked and not just its
  // report.
  EXPECT_TRUE(IsBetaald(open[0].Internfactuurnummer));
  EXPECT_TRUE(IsBetaald(open[1].Internfactuurnummer));
  // Again: the link list is empty, nothing more is booked.
  d.cxButton12->click();
  EXPECT_TRUE(d.Memo_Overzicht->toPlainText().startsWith(QStringLiteral("Volledig betaalde facturen (0)")));

  // The report printed, read back by an independent reader.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = map.filePath(QStringLiteral("rapport.pdf"));
  printer.setOutputFileName(pdf);
  // The second booking left a report of 0 invoices in the memo, so a known text is put there to
  // look for in the PDF.
  d.Memo_Overzicht->setPlainText(QStringLiteral("Volledig betaalde facturen (2)\n") + QString(55, QLatin1Char('=')));
  // Takes the printer as an argument, so the report can go to a PDF without a print dialog.
  d.RapportAfdrukken(printer);
  QProcess tekst;
  // The dash sends the extracted text to standard output. If the program cannot be started,
  // waitForFinished() returns false and the ASSERT ends the test.
  tekst.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_TRUE(tekst.waitForFinished(30000));
  EXPECT_TRUE(
      QString::fromUtf8(tekst.readAllStandardOutput()).contains(QStringLiteral("Volledig betaalde facturen (2)")));
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {pdf});
  ASSERT_TRUE(info.waitForFinished(30000));
  // The window's name has to be in the document's properties; the memo text put in above does not
  // contain it.
  EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("Telebanking")));

  // Back to the first page and read again: the paid invoices are gone.
  d.cxButton11->click();
  d.cxButton4->click();
  d.cxButton5->click();
  // Reading again loads the open invoices afresh, without the two just paid.
  EXPECT_EQ(d.Werk().Facturen.size(), open.size() - 2);
  d.reject();
  EXPECT_EQ(d.result(), kMrCancel);
}

TEST_P(TelebankingVenster, StatementsThatDoNotReadAreSaidSo) {
  class TTelebankingDialoog d(nullptr);
  d.show();
  // 240230 is 30 February, a date that does not exist. Message 32070 has to quote the offending
  // line, and no transaction may be kept.
  d.Edit_BestandMT940->setText(Bestand("fout.sta", ":60F:C240101EUR0,00\n:61:240230C1,00NTRFX\n"));
  scope->AnswerButton(100);
  d.cxButton5->click();
  EXPECT_TRUE(scope->Shown(32070));
  EXPECT_TRUE(scope->Dialogs().last().instruction.contains(QStringLiteral(":61:240230C1,00NTRFX")))
      << scope->Dialogs().last().instruction.toStdString();
  EXPECT_EQ(d.PageControl->currentWidget(), d.TabSheet_Bestandsformaat);
  EXPECT_TRUE(d.Werk().Transacties.isEmpty());
  // A PDF under a statement's name holds no transactions.
  d.Edit_BestandMT940->setText(Bestand("afschrift.pdf", "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n%%EOF\n"));
  scope->AnswerButton(100);
  d.cxButton5->click();
  EXPECT_TRUE(scope->Shown(32071));
  // A CSV keeps every line, its header too.
  d.RadioButton_CSV->setChecked(true);
  // The CSV path has an edit of its own; the chosen format decides which of the two cxButton5
  // reads. Two lines in the file make two transactions.
  d.Edit_BestandCSV->setText(Bestand("bank.csv", "Datum;Valuta;Bedrag\n03-01-2024;EUR;12,50\n"));
  d.cxButton5->click();
  ASSERT_EQ(d.PageControl->currentWidget(), d.TabSheet_Koppeling);
  EXPECT_EQ(d.Werk().Transacties.size(), 2);
  // Linking with an empty list changes nothing.
  d.Button_KoppelingVerwijderen->click();
  EXPECT_TRUE(d.Werk().Koppelingen.isEmpty());
  EXPECT_EQ(d.Werk().Transacties.size(), 2);
}

// Opens the settings window twice from the telebanking window: the first time it is accepted and
// the stored settings are read back, the second time it is cancelled to show that a changed field
// is dropped.
TEST_P(TelebankingVenster, TheCsvSettingsAreStoredAndShownAgain) {
  class TTelebankingDialoog t(nullptr);
  scope->AnswerForm(kMrOk, [](QDialog& form) {
    auto& d = static_cast<TTelebankingCSVInstellingenDialoog&>(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Telebanking CSV-instellingen"));
    EXPECT_TRUE(d.Scheidingsteken[1]->isChecked());  // ";" by default
    EXPECT_EQ(d.ComboBox_Transactietype->currentText(), QStringLiteral("4"));
    EXPECT_EQ(d.ComboBox_Datum->count(), 20);
    EXPECT_TRUE(d.CheckBox_ControlerenOpBedrag->isChecked());
    EXPECT_TRUE(d.cxButton1->isDefault());
    // The index of the ticked button is the value stored: button 2 is read back below as separator
    // 2.
    d.Scheidingsteken[2]->setChecked(true);
    d.ComboBox_Transactietype->setCurrentText(QStringLiteral("9"));
    // Not a number: it is stored as 0.
    d.ComboBox_Datum->setCurrentText(QStringLiteral("abc"));
    // The list ends at 20, yet 21 is taken and stored, so the choice is not limited to the list.
    d.ComboBox_Bedrag->setCurrentText(QStringLiteral("21"));
    d.CheckBox_BedragInCenten->setChecked(true);
    d.cxButton1->click();
  });
  t.cxButton3->click();
  EXPECT_EQ(GetTelebanking_CSV_Separator(), 2);
  EXPECT_EQ(GetTelebanking_CSV_TransactiontypeField(), 9);
  EXPECT_EQ(GetTelebanking_CSV_DateField(), 0);
  EXPECT_EQ(GetTelebanking_CSV_AmountField(), 21);
  EXPECT_TRUE(GetTelebanking_CSV_AmountInCents());
  // Shown again; cancel stores nothing.
  scope->AnswerForm(kMrCancel, [](QDialog& form) {
    auto& d = static_cast<TTelebankingCSVInstellingenDialoog&>(form);
    EXPECT_EQ(d.ComboBox_Transactietype->currentText(), QStringLiteral("9"));
    EXPECT_TRUE(d.Scheidingsteken[2]->isChecked());
    d.ComboBox_Transactietype->setCurrentText(QStringLiteral("3"));
    d.cxButton2->click();
  });
  t.cxButton3->click();
  EXPECT_EQ(GetTelebanking_CSV_TransactiontypeField(), 9);
}

INSTANTIATE_TEST_SUITE_P(Engines, TelebankingVenster, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// A suite of its own, so that the filter at the end of this file can pick out the window tests and
// repeat them on Xvfb.
class TelebankingBeeld : public TelebankingVenster {};

// Shows each page and window under a name. Those names return in the list given to OpXvfbHerhalen,
// so a renamed or added window has to be changed in both places.
TEST_P(TelebankingBeeld, TheWindowsAtTheirMinimumSize) {
  class TTelebankingDialoog d(nullptr);
  test::Bekijken(d, "telebanking-bestand");
  d.Edit_BestandMT940->setText(QStringLiteral(BREVANTO_SOURCE_DIR "/tests/sales/telebanking/bestanden/crlf-1252.sta"));
  d.RadioButton_Credit->setChecked(true);
  d.cxButton5->click();
  test::Bekijken(d, "telebanking-koppeling");
  d.cxButton6->click();
  test::Bekijken(d, "telebanking-acceptatie");
  d.reject();
  TTelebankingCSVInstellingenDialoog c(nullptr);
  test::Bekijken(c, "telebanking-csv");
  c.reject();
  class TAantalWijzigenDialoog a(nullptr);
  // Set for this one window so that its check box takes up room in the layout, and cleared right
  // after.
  ControleMinimumAantalTonen = true;
  test::Bekijken(a, "aantal-wijzigen");
  ControleMinimumAantalTonen = false;
  a.reject();
  class TBedragWijzigenDialoog b(nullptr);
  test::Bekijken(b, "prijs-wijzigen");
  b.reject();
  class TFactuurzoekenDialoog z(nullptr);
  // A search that finds invoices, so the grid is seen with rows in it.
  z.IntegerEdit1->setText(QStringLiteral("1"));
  z.Button1->click();
  test::Bekijken(z, "factuur-zoeken");
  z.reject();
}

// Sends real key presses through the X server. Each window has its own block, so it is gone before
// the next one asks to become active.
TEST_P(TelebankingBeeld, TheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  {
    class TTelebankingDialoog d(nullptr);
    d.show();
    d.activateWindow();
    // Activation is granted by the window manager some time after the request; keys sent earlier
    // could go elsewhere.
    ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), d.RadioButton_MT940) << test::FocusNaam();
    EXPECT_LE(d.frameGeometry().width(), 1024);
    EXPECT_LE(d.frameGeometry().height(), 768);
    test::XToetsen({"key", "Tab"});
    EXPECT_EQ(QApplication::focusWidget(), d.Edit_BestandMT940) << test::FocusNaam();
    test::XToetsen({"type", QStringLiteral(BREVANTO_SOURCE_DIR "/tests/sales/telebanking/bestanden/crlf-1252.sta")});
    d.RadioButton_Credit->setChecked(true);
    // Return has to be pressed from the path edit, as a user would after typing the name.
    d.Edit_BestandMT940->setFocus();
    // Enter reads on.
    test::XToetsen({"key", "Return"});
    EXPECT_EQ(d.PageControl->currentWidget(), d.TabSheet_Koppeling);
    EXPECT_EQ(d.Werk().Transacties.size(), 2);
    EXPECT_EQ(QApplication::focusWidget(), d.Grid_Transacties) << test::FocusNaam();
    test::XToetsen({"key", "Escape"});
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), kMrCancel);
  }
  {
    class TAantalWijzigenDialoog a(nullptr);
    a.Edit_NieuwAantal->setText(QStringLiteral("3"));
    a.show();
    a.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return a.isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), a.Edit_NieuwAantal) << test::FocusNaam();
    // The 7 replaces the 3 set before the window opened; without the old text being selected on
    // entry the result would be 37 or 73.
    test::XToetsen({"type", "7"});
    test::XToetsen({"key", "Return"});
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(a.result(), kMrOk);
    EXPECT_EQ(a.Edit_NieuwAantal->text(), QStringLiteral("7"));
  }
  {
    class TFactuurzoekenDialoog z(nullptr);
    z.show();
    z.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return z.isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), z.IntegerEdit1) << test::FocusNaam();
    test::XToetsen({"type", "1"});
    // Enter searches and keeps the window open.
    test::XToetsen({"key", "Return"});
    EXPECT_TRUE(z.isVisible());
    ASSERT_TRUE(z.Query1 && z.Query1->Active());
    EXPECT_FALSE(z.Query1->IsEmpty());
    test::XToetsen({"key", "Escape"});
    EXPECT_FALSE(z.isVisible());
    EXPECT_EQ(z.result(), kMrCancel);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, TelebankingBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(TelebankingBeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  // The filter is the full suite name, with the Engines prefix from the instantiation above;
  // renaming either would leave nothing to repeat.
  test::OpXvfbHerhalen("Engines/TelebankingBeeld.*",
                       {"telebanking-bestand", "telebanking-koppeling", "telebanking-acceptatie", "telebanking-csv",
                        "aantal-wijzigen", "prijs-wijzigen", "factuur-zoeken"});
}

}  // namespace
}  // namespace brevanto
