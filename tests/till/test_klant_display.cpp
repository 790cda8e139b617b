// The change window and the customer display: the amounts exact from
// Currency, the total's field, the pole lines, the keys that close the
// change window, the promotion pictures, the sale panel following the sale,
// no display made with one monitor, and on a real X server with two the
// display maximized on the second.
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/text/U_TextEncoding.h"
#include "platform/ui/U_GridTableView.h"
#include "support/U_TestPty.h"
#include "support/U_TestToetsen.h"
#include "support/U_TestXServer.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "till/D_CustomerDisplay.h"
#include "till/D_Wisselgeld.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Amounts are written as text with a point and parsed, so 17.35 becomes a Currency without passing
// through a double. The literals keep the point whatever separators the user's settings hold;
// those settings matter just for the texts the tests expect.
Currency C(const char* tekst) {
  return Currency::FromText(QString::fromLatin1(tekst));
}

// Runs the event loop for at least ms milliseconds. The tests never call exec(), so posted events,
// repaints and timers are handled only while this or another processEvents loop runs. A call to
// processEvents returns early when nothing is waiting, hence the loop on the clock around it.
void Pompen(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
}

class KlantDisplay : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    FormRunnerWaits() = {1, 1};
  }
  void TearDown() override {
    // The display goes before the base class's teardown, because it follows the data module's sale
    // table. In a test that made no display the pointer is null and the delete does nothing.
    delete CustomerDisplayDialoog;
    test::TDataModTest::TearDown();
  }
  // A sale of 17,35 with one line, current in the data module.
  void Verkoop(bool metRegel = true) {
    // The customer is added through the data module's table, so its Nummer can be read back after
    // Post and used as the key in both inserts below.
    TMBTable& klanten = *Dm().Klanten_Table;
    klanten.Append();
    klanten.FieldByName("Bedrijfsnaam").SetAsString("Kassaklant");
    klanten.Post();
    const int klant = klanten.FieldByName("Nummer").AsInteger();
    // The sale number 61 is fixed here, in the sale line and in the lookup at the end, so the
    // three must change together and a test calls this helper once. With metRegel false the sale
    // still has its amount of 17.35, but no line.
    Db().Execute("INSERT INTO Verkoophandelingen (Nummer, Klantnr, Datum, BedragIncBTW) VALUES (61, ?, ?, 17.35)",
                 {klant, QDate::currentDate()});
    if (metRegel)
      Db().Execute(
          "INSERT INTO Verkoop (Verkoophandelingnr, Klantnr, Artikelnr, Aantal, Bedrag, VerleendeKorting, "
          "Extrainfo) "
          "VALUES (61, ?, 1, 1, 17.35, 0, 'Koffie')",
          {klant});
    // Makes the inserted sale the current one, which the windows under test read. An ASSERT
    // returns from this helper alone: the test is marked as failed, but its body goes on.
    ASSERT_TRUE(Dm().Verkoophandeling_Vinden(klant, 61));
  }
};

}  // namespace

TEST(KlantDisplayBedragen, TheChangeWindowsTextsAreExact) {
  // In the user's separators, whatever they are.
  const QChar d = UserFormatSettings().DecimalSeparator;
  const QChar t = UserFormatSettings().ThousandSeparator;
  // The expected texts are put together from the separators read above, so the test holds under
  // any locale. Two decimals are filled in: 2.65 gives 2, separator, 65, and 1234567.5 gives two
  // thousand separators and ends in 50.
  EXPECT_EQ(WisselgeldBedragTekst(C("2.65")), "2" + QString(d) + "65");
  EXPECT_EQ(WisselgeldBedragTekst(C("1234567.5")), "1" + QString(t) + "234" + QString(t) + "567" + QString(d) + "50");
  // The second amount is what still has to be paid. After 20 received for a sale of 17.35 it is
  // -2.65, and the pole shows that as change of 2.65 without the minus sign.
  const rPaalRegels paal = WisselgeldPaalRegels(C("20"), C("-2.65"));
  EXPECT_EQ(paal.regel1, "Ontv. : € 20" + QString(d) + "00");
  EXPECT_EQ(paal.regel2, "Retour: € 2" + QString(d) + "65");
  // The unrounded field is expected in the middle row alone, where nothing remains and the total
  // equals the amount including VAT. Change to give back (first row) or a difference of one cent,
  // 17.35 against 17.34 (last row), leads to the rounded field.
  const struct {
    const char *totaal, *resterend, *incBtw, *veld;
  } gevallen[] = {{"20", "-2.65", "17.35", "BedragIncBTWAfgerond"},
                  {"17.35", "0", "17.35", "BedragIncBTW"},
                  {"17.35", "0", "17.34", "BedragIncBTWAfgerond"}};
  for (const auto& g : gevallen)
    EXPECT_EQ(WisselgeldTotaalVeld(C(g.totaal), C(g.resterend), C(g.incBtw)), g.veld) << g.totaal;
}

TEST_P(KlantDisplay, TheChangeWindowShowsTheChangeAndClosesWithItsKeys) {
  Verkoop();
  InstellingNrOpslaanBool(tInstellingNr::POS_CustDisplayLCD, QString(), true);
  // Made directly instead of through CustomerDisplayStarten(), which makes none when there is one
  // monitor. It has to exist before the change window opens, as that window puts its amounts on
  // it.
  CustomerDisplayDialoog = new TCustomerDisplayDialoog(nullptr);
  // Each key gets a change window of its own, but the customer display is shared by the rounds. A
  // round therefore also starts from the state in which the previous close left the display.
  for (int toets : {Qt::Key_F9, Qt::Key_Return, Qt::Key_Escape}) {
    SCOPED_TRACE(toets);
    TWisselgeldDialoog d(C("20"), C("-2.65"));
    d.show();
    Pompen(20);
    EXPECT_EQ(d.windowTitle(), "Wisselgeld");
    EXPECT_EQ(d.Label_Ontvangen->text(), WisselgeldBedragTekst(C("20")));
    EXPECT_EQ(d.Label_Wisselgeld->text(), WisselgeldBedragTekst(C("2.65")));
    EXPECT_EQ(d.DBLabel_Totaal->text(), WisselgeldBedragTekst(C("17.35")));
    EXPECT_TRUE(d.Label_Wisselgeld->font().bold());
    EXPECT_TRUE(d.btnVolgendeKlant->isDefault()) << "the only default button";
    EXPECT_EQ(d.focusWidget(), d.btnVolgendeKlant);
    // The customer display shows the change while the window is open.
    EXPECT_FALSE(CustomerDisplayDialoog->VerkoopPaneel->isHidden());
    EXPECT_EQ(CustomerDisplayDialoog->PageControl->currentWidget(), CustomerDisplayDialoog->TSWisselgeld);
    EXPECT_EQ(CustomerDisplayDialoog->Label_Wisselgeld->text(), d.Label_Wisselgeld->text());
    EXPECT_EQ(CustomerDisplayDialoog->DBLabel_Totaal->text(), d.DBLabel_Totaal->text());
    // The key goes to the widget with the focus, as a real key press would. That is the button
    // checked above, so a change in the focus order changes what this test covers.
    test::Toets(d.focusWidget(), toets);
    Pompen(20);
    EXPECT_FALSE(d.isVisible());
    // The window d still exists here, so it was the close and not the destructor that hid the
    // panel. isHidden() reads the panel's own flag; isVisible() would not do, because this test
    // never shows the display itself and a child of an unshown window is not visible.
    EXPECT_TRUE(CustomerDisplayDialoog->VerkoopPaneel->isHidden()) << "hidden again on close";
    EXPECT_EQ(CustomerDisplayDialoog->PageControl->currentWidget(), CustomerDisplayDialoog->TSArtikelen);
  }
}

TEST_P(KlantDisplay, ThePoleDisplayGetsTheLinesOnlyWhenItIsOn) {
  Verkoop();
  test::TTestPty pty;
  ASSERT_TRUE(pty.Ready()) << pty.Error().toStdString();
  // The COM2 entry points at one end of a pseudo terminal and port value 1 selects that entry, so
  // the bytes the till writes to its pole display can be read back from the pty.
  LokaleInstellingOpslaan(QStringLiteral("Device_COM2"), pty.A());
  SetSales_POS_Customerdisplay_Port(1);
  // Off comes first: both rounds read the same pty, and bytes left over from a round with the
  // display on would spoil the check that nothing arrives.
  for (bool aan : {false, true}) {
    SetSales_POS_Customerdisplay_On(aan);
    TWisselgeldDialoog d(C("20"), C("-2.65"));
    d.show();
    Pompen(10);
    const QByteArray ontvangen = pty.ReadAll(300);
    if (!aan) {
      EXPECT_TRUE(ontvangen.isEmpty()) << ontvangen.toHex().toStdString();
    } else {
      const rPaalRegels regels = WisselgeldPaalRegels(C("20"), C("-2.65"));
      const QByteArray verwacht = QByteArray::fromHex("1F45000C0B") + EncodeWindows1252(regels.regel1) +
                                  QByteArray::fromHex("0B0A") + EncodeWindows1252(regels.regel2);
      // Compared as hex, so that a difference in the control bytes can be read in the failure
      // message.
      EXPECT_EQ(ontvangen.toHex(), verwacht.toHex());
      // Windows-1252 has the euro sign as the single byte 80, where UTF-8 would send three. The
      // space after \x80 ends the escape; without it the digits 20 would be taken into it.
      EXPECT_TRUE(ontvangen.contains("\x80 20")) << "the euro sign as one byte before the amount";
    }
    d.accept();
  }
  // The path belongs to a pty that ends with this test, so the entry is emptied for whatever runs
  // after it.
  LokaleInstellingOpslaan(QStringLiteral("Device_COM2"), QString());
}

TEST_P(KlantDisplay, PromotionPicturesSkipMissingFilesAndTheSalePanelFollowsTheSale) {
  const QString map = GeefMapPicturesPosPromo();
  ASSERT_TRUE(QDir().mkpath(map));
  for (const char* naam : {"een.png", "twee met spatie.png"}) {
    QImage plaatje(40, 30, QImage::Format_RGB32);
    plaatje.fill(Qt::red);
    ASSERT_TRUE(plaatje.save(QDir(map).filePath(QString::fromUtf8(naam))));
  }
  // Commas separate the names and quotes hold a name with spaces together. Of the four, weg.png is
  // never written and the last one points above the folder, which leaves een.png and the quoted
  // name. The setting is saved before the display is made, since the pictures are counted straight
  // after construction.
  InstellingNrOpslaanTekst(tInstellingNr::POS_CustDisplayLCD_Promo, QString(),
                           "een.png,weg.png,\"twee met spatie.png\",../geheim.png");
  Verkoop(/*metRegel=*/false);
  TCustomerDisplayDialoog d;
  EXPECT_EQ(d.Plaatjes().size(), 2) << "the missing file and the name outside the folder are skipped";
  EXPECT_EQ(d.SlideshowTimer.interval(), 5000);
  EXPECT_TRUE(d.SlideshowTimer.isActive());
  EXPECT_EQ(d.HuidigPlaatje(), 0);
  // The index goes 0, 1, 0 by these calls alone: no events are handled in between, so the timer of
  // 5000 ms cannot move it.
  d.VolgendPlaatje();
  EXPECT_EQ(d.HuidigPlaatje(), 1);
  d.VolgendPlaatje();
  EXPECT_EQ(d.HuidigPlaatje(), 0) << "after the last the first again";
  d.show();
  Pompen(20);
  EXPECT_TRUE(d.VerkoopPaneel->isHidden()) << "an empty sale hides the panel";
  // The first line shows it with its lines in front.
  TMBTable& regels = *Dm().Verkoop_Table;
  // Added through the data module's table and not by SQL as in Verkoop(), because the display
  // follows that table. The panel is checked after events have run. Until this line the sale
  // counted as empty in spite of its amount of 17.35.
  regels.Append();
  regels.FieldByName("Artikelnr").SetAsInteger(1);
  regels.FieldByName("Aantal").SetAsInteger(1);
  regels.Post();
  Pompen(20);
  EXPECT_FALSE(d.VerkoopPaneel->isHidden());
  EXPECT_EQ(d.PageControl->currentWidget(), d.TSArtikelen);
}

TEST_P(KlantDisplay, WithOneMonitorNoCustomerDisplayIsMade) {
  // One cause is tested at a time. First the display is on but asks for screen 1, counted from 0,
  // which a single monitor does not have. Then screen 0 does exist and only the switch that is off
  // can be the reason.
  InstellingNrOpslaanBool(tInstellingNr::POS_CustDisplayLCD, QString(), true);
  InstellingNrOpslaanInt(tInstellingNr::POS_CustDisplayLCD_Screen, QString(), 1);
  ASSERT_EQ(QGuiApplication::screens().size(), 1);
  EXPECT_FALSE(CustomerDisplayStarten());
  EXPECT_EQ(CustomerDisplayDialoog, nullptr);
  InstellingNrOpslaanInt(tInstellingNr::POS_CustDisplayLCD_Screen, QString(), 0);
  InstellingNrOpslaanBool(tInstellingNr::POS_CustDisplayLCD, QString(), false);
  EXPECT_FALSE(CustomerDisplayStarten()) << "off: none either";
}

namespace {

// What a monitor shows, for whoever looks at the run.
void Bekijk(QScreen& scherm, const QString& naam) {
  // Pictures are saved only when the environment variable names a folder. Window 0 stands for the
  // whole screen, so other windows on that monitor are in the picture too.
  if (const QByteArray map = qgetenv("BREVANTO_TEST_SCREENSHOTS"); !map.isEmpty())
    scherm.grabWindow(0).save(QDir(QString::fromLocal8Bit(map)).filePath(naam + ".png"));
}

}  // namespace

TEST_P(KlantDisplay, OnTheSecondMonitorItEndsMaximizedThere) {
  if (QGuiApplication::platformName() != QLatin1String("xcb") || QGuiApplication::screens().size() != 2)
    GTEST_SKIP() << "runs on the X server with two monitors";
  QScreen* eerste = QGuiApplication::primaryScreen();
  QScreen* tweede = QGuiApplication::screens().at(1);
  ASSERT_NE(eerste, tweede);
  // The second monitor begins at x = 1024, directly right of the first, so the position (1024, 0)
  // expected below can only be its top left corner.
  ASSERT_EQ(tweede->geometry(), QRect(1024, 0, 800, 600)) << "the monitors the server was started with";
  // A promotion picture for the slideshow.
  const QString map = GeefMapPicturesPosPromo();
  ASSERT_TRUE(QDir().mkpath(map));
  QImage plaatje(640, 480, QImage::Format_RGB32);
  plaatje.fill(QColor(30, 90, 160));
  {
    QPainter p(&plaatje);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(36);
    p.setFont(f);
    p.drawText(plaatje.rect(), Qt::AlignCenter, QStringLiteral("Aanbieding"));
  }
  ASSERT_TRUE(plaatje.save(QDir(map).filePath(QStringLiteral("aanbieding.png"))));
  InstellingNrOpslaanTekst(tInstellingNr::POS_CustDisplayLCD_Promo, QString(), "aanbieding.png");
  Verkoop(/*metRegel=*/false);
  // The till screen, active on the first monitor.
  QWidget kassa;
  kassa.setWindowTitle(QStringLiteral("Kassa"));
  kassa.setGeometry(QRect(eerste->geometry().topLeft() + QPoint(40, 60), QSize(600, 400)));
  kassa.show();
  kassa.activateWindow();
  Pompen(300);
  ASSERT_EQ(kassa.screen(), eerste);

  InstellingNrOpslaanBool(tInstellingNr::POS_CustDisplayLCD, QString(), true);
  InstellingNrOpslaanInt(tInstellingNr::POS_CustDisplayLCD_Screen, QString(), 1);
  // Started before the display is made, so the time measured is never shorter than the time its
  // timer has run. On a slow machine the check before the timer is left out once less than 200 ms
  // of margin remains.
  QElapsedTimer sinds;
  sinds.start();
  ASSERT_TRUE(CustomerDisplayStarten());
  TCustomerDisplayDialoog* d = CustomerDisplayDialoog;
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isVisible());
  // Moved to the second monitor's top left at once, maximized only later.
  EXPECT_EQ(d->screen(), tweede);
  EXPECT_EQ(d->pos(), tweede->geometry().topLeft());
  if (sinds.elapsed() < TCustomerDisplayDialoog::kMaximizeMs - 200) {
    EXPECT_FALSE(d->isMaximized()) << "before the timer";
  }
  EXPECT_TRUE(d->MaximizeTimer.isActive());
  // Made once: the till screen shown again keeps this one.
  EXPECT_TRUE(CustomerDisplayStarten());
  EXPECT_EQ(CustomerDisplayDialoog, d);
  EXPECT_EQ(QApplication::topLevelWidgets().count(d), 1);

  // The timer can fire only while events are handled. The limit of 6000 ms makes a display that
  // never maximizes fail the next check instead of hanging the run.
  while (!d->isMaximized() && sinds.elapsed() < 6000)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(d->isMaximized());
  // By the timer, not at once: a coarse timer such as this one may fire up
  // to 5 % early.
  EXPECT_GE(sinds.elapsed(), TCustomerDisplayDialoog::kMaximizeMs * 95 / 100) << "by the timer";
  Pompen(500);  // the window manager's answer
  EXPECT_EQ(d->screen(), tweede);
  EXPECT_TRUE(tweede->geometry().contains(d->frameGeometry()))
      << d->frameGeometry().x() << "," << d->frameGeometry().y() << " " << d->frameGeometry().width() << "x"
      << d->frameGeometry().height();
  EXPECT_EQ(d->frameGeometry().width(), tweede->availableGeometry().width()) << "the whole monitor";
  // height() leaves out the frame the window manager adds, so a tenth is allowed for it: with 600
  // pixels available, more than 540 must be left.
  EXPECT_GT(d->height(), tweede->availableGeometry().height() * 9 / 10);
  EXPECT_EQ(kassa.screen(), eerste) << "the till screen stays where it was";
  EXPECT_TRUE(d->VerkoopPaneel->isHidden()) << "the slideshow alone while the sale is empty";
  ASSERT_EQ(d->Plaatjes().size(), 1);
  Bekijk(*tweede, QStringLiteral("klantdisplay-diavoorstelling"));

  // A first sale line: the sale panel over the right side, on the second
  // monitor still.
  TMBTable& regels = *Dm().Verkoop_Table;
  regels.Append();
  regels.FieldByName("Artikelnr").SetAsInteger(1);
  regels.FieldByName("Aantal").SetAsInteger(2);
  regels.FieldByName("Bedrag").SetAsCurrency(C("8.50"));
  regels.FieldByName("Extrainfo").SetAsString("Koffie");
  regels.Post();
  Pompen(300);
  EXPECT_FALSE(d->VerkoopPaneel->isHidden());
  EXPECT_EQ(d->PageControl->currentWidget(), d->TSArtikelen);
  EXPECT_TRUE(d->rect().contains(d->VerkoopPaneel->geometry()));
  EXPECT_GT(d->VerkoopPaneel->geometry().left(), d->width() / 3) << "over the right side";
  // The line's columns fit the panel of an 800 pixel monitor: nothing to
  // scroll sideways.
  EXPECT_LE(d->GridVerkoopView->horizontalHeader()->length(), d->GridVerkoopView->viewport()->width());
  EXPECT_TRUE(d->isMaximized());
  EXPECT_EQ(d->screen(), tweede);
  Bekijk(*tweede, QStringLiteral("klantdisplay-verkoop"));
  Bekijk(*eerste, QStringLiteral("klantdisplay-kassascherm"));
}

// On a real X server: with two monitors the display ends on the second,
// with one none is made.
TEST(KlantDisplayOpXServer, OnTwoMonitorsAndOnOne) {
  // The test below starts this program again on an X server; a run that is already on one has no
  // need to start another.
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    GTEST_SKIP() << "already on the X server";
  QString uitvoer;
  EXPECT_EQ(
      test::RunTestsOnXServer(QStringLiteral("Engines/KlantDisplay.OnTheSecondMonitorItEndsMaximizedThere/SQLite"),
                              uitvoer, test::TwoTestMonitors()),
      0)
      << uitvoer.right(6000).toStdString();
  // The exit code alone proves too little: it is also 0 when the test was skipped or the filter
  // matched nothing. The line with one passed test shows that it really ran.
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 1 test"))) << uitvoer.right(3000).toStdString();
  EXPECT_EQ(test::RunTestsOnXServer(QStringLiteral("Engines/KlantDisplay.WithOneMonitorNoCustomerDisplayIsMade/SQLite"),
                                    uitvoer),
            0)
      << uitvoer.right(6000).toStdString();
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 1 test"))) << uitvoer.right(3000).toStdString();
}

// Without this the TEST_P tests above would not be run at all. It also yields the names with
// Engines/ and /SQLite by which the X server test picks them.
BREVANTO_ON_BOTH_ENGINES(KlantDisplay);
