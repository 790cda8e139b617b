// The till walked as a cashier walks it, on the real main window with its
// real till pages, on an administration of the benchmark data generator
// with the till's and the walk's fixed rows, on both engines:
// - by keyboard, on Xvfb with openbox at 1024 × 768, every key a real key of
//   the X server (xdotool) and the windows that open modally driven by a
//   program of their own that waits for them by their caption: the till
//   page with its new empty sale, the first focus in the barcode field, Tab
//   on from it and back, "3*" and a barcode, the barcode again, F7 and the
//   search, ctrl+F11 past a head cashier's code, ctrl+F10, F6 and F5, F9
//   and Esc, F9 with 20,00 in cash, the change window and its F9;
// - by touch on the touch till: taps (press and release, by mouse and by
//   touch events, on a tile's caption and beside it) on the "Walk" group,
//   Walk A four times, the article search and Walk C, the checkout, the
//   checkout's number pad, "Afrekenen" and "Volgende klant (F9)";
// - both ending in the same receipt: numbered the highest + 1, its lines
//   and payments (the change as "-1", the rounding as "-2"), printed on the
//   test print system's capture queue on an 80 mm page and read back with
//   pdftotext and pdfinfo, the pole display's greeting after the sale and a
//   new empty till sale current.
// And the till pages in English.
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_NummerPad.h"
#include "foundation/U_System.h"
#include "foundation/U_brcxGrid.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_Ribbon.h"
#include "relations/U_DataMod_Print.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "support/U_TestCups.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestLezers.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestPty.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestVertaling.h"
#include "till/D_Afrekenen.h"
#include "till/D_Wisselgeld.h"
#include "till/F_Kassa.h"
#include "till/U_KassaTegels.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTouchEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace brevanto;

namespace {

test::rBenchGrootte WalkGrootte() {
  test::rBenchGrootte g;
  g.articles = 1000;
  g.customers = 20;
  g.till = true;
  return g;
}

Currency Dec(const TDbValue& v) {
  return Currency::FromRaw(v.ToDecimalRaw());
}

// A program of its own that types into the windows the walk opens modally
// (the test waits inside their loops meanwhile): each window waited for by
// its caption, at most 10 s, as a cashier waits for it to appear.
class TXScript {
 public:
  explicit TXScript(const QStringList& regels) {
    proces_.setProcessChannelMode(QProcess::MergedChannels);
    proces_.start(QStringLiteral("sh"), {QStringLiteral("-ec"), regels.join(QLatin1Char('\n'))});
    proces_.waitForStarted();
  }
  ~TXScript() {
    if (proces_.state() != QProcess::NotRunning) {
      proces_.kill();
      proces_.waitForFinished();
    }
  }
  // Waits (events processed) until it ended; what it wrote. ok: it ended
  // with exit code 0.
  QString Einde(bool& ok) {
    test::WaitUntil([&] { return proces_.state() == QProcess::NotRunning; }, 30000);
    uitvoer_ += QString::fromLocal8Bit(proces_.readAll());
    ok = proces_.state() == QProcess::NotRunning && proces_.exitStatus() == QProcess::NormalExit &&
         proces_.exitCode() == 0;
    return uitvoer_;
  }

  // The lines that wait for a window by its caption and print its place.
  static QStringList Venster(const QString& titel) {
    return {QStringLiteral("w=$(timeout 10 xdotool search --sync --onlyvisible --name '^%1$' | head -1)").arg(titel),
            QStringLiteral("test -n \"$w\""), QStringLiteral("xdotool getwindowgeometry \"$w\""),
            QStringLiteral("sleep 0.4")};
  }

 private:
  QProcess proces_;
  QString uitvoer_;
};

// The windows xdotool placed, each inside the 1024 × 768 screen.
QStringList BuitenHetScherm(const QString& uitvoer) {
  QStringList buiten;
  const QRegularExpression re(QStringLiteral(R"(Position:\s+(-?\d+),(-?\d+).*\n\s*Geometry:\s+(\d+)x(\d+))"));
  for (auto m = re.globalMatch(uitvoer); m.hasNext();) {
    const QRegularExpressionMatch g = m.next();
    const QRect r(g.captured(1).toInt(), g.captured(2).toInt(), g.captured(3).toInt(), g.captured(4).toInt());
    if (!QRect(0, 0, 1024, 768).contains(r))
      buiten << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
  }
  return buiten;
}

// A tap as a finger or mouse gives it: press and release at the point.
void Tik(QWidget* doel, const QPoint& punt) {
  ASSERT_TRUE(doel);
  QMouseEvent neer(QEvent::MouseButtonPress, punt, doel->mapToGlobal(punt), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(doel, &neer);
  QMouseEvent op(QEvent::MouseButtonRelease, punt, doel->mapToGlobal(punt), Qt::LeftButton, Qt::NoButton,
                 Qt::NoModifier);
  QApplication::sendEvent(doel, &op);
  QApplication::processEvents();
}

void TikMidden(QWidget* doel) {
  ASSERT_TRUE(doel);
  Tik(doel, doel->rect().center());
}

// A tap by a touch screen: a touch begin and end at the point.
void Aanraken(QWidget* doel, const QPoint& punt) {
  static QPointingDevice scherm(QStringLiteral("walk touch screen"), 1, QInputDevice::DeviceType::TouchScreen,
                                QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 1, 0);
  const QPointF plek(punt);
  const QPointF globaal(doel->mapToGlobal(punt));
  QTouchEvent begin(QEvent::TouchBegin, &scherm, Qt::NoModifier, {QEventPoint(1, QEventPoint::Pressed, plek, globaal)});
  QApplication::sendEvent(doel, &begin);
  QTouchEvent einde(QEvent::TouchEnd, &scherm, Qt::NoModifier, {QEventPoint(1, QEventPoint::Released, plek, globaal)});
  QApplication::sendEvent(doel, &einde);
  QApplication::processEvents();
}

// Does what is asked once the condition holds, checking every 50 ms while
// the test waits in a window's loop (a fresh timer each time, so it also
// runs in a loop that an earlier step opened).
void Wanneer(std::function<bool()> klaar, std::function<void()> doe, int over = 10000) {
  if (klaar()) {
    doe();
    return;
  }
  if (over <= 0) {
    ADD_FAILURE() << "a window of the walk did not come";
    return;
  }
  QTimer::singleShot(50, [klaar = std::move(klaar), doe = std::move(doe), over] { Wanneer(klaar, doe, over - 50); });
}

template <class T>
T* Zichtbaar() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* v = qobject_cast<T*>(w); v && v->isVisible())
      return v;
  return nullptr;
}

class TillWalk : public test::TBenchAdministratieTest {
 protected:
  TillWalk() : TBenchAdministratieTest(WalkGrootte()) {}

  void SetUp() override {
    oud_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    TBenchAdministratieTest::SetUp();
    if (HasFatalFailure())
      return;
    FormRunnerWaits() = {1, 1};
    print = std::make_unique<TDataMod_Print>();
    // The shipped till receipt, as a new administration has it.
    const QString map = admin->Folder() + QStringLiteral("/documents/nl");
    QDir().mkpath(map);
    QFile::remove(map + QStringLiteral("/kassabon.rtf"));
    ASSERT_TRUE(QFile::copy(test::SourcePath(QStringLiteral("share/documents/nl/kassabon.rtf")),
                            map + QStringLiteral("/kassabon.rtf")));
    InstellingOpslaan(QStringLiteral("Sales_POSInvoice_BasicFile"),
                      QStringLiteral("[admin_path]/documents/nl/kassabon.rtf"));
    // The generator's till-only cashier on its first till.
    kassier = static_cast<int>(Waarde("SELECT Nummer FROM Werknemers WHERE Inlognaam = 'kassa'").ToInt64());
    ASSERT_GT(kassier, 0);
    LoggedInEmployeeNumber = kassier;
    LoggedInEmployeeName = QStringLiteral("kassa");
    brModulesEnRechten().GetUserrights(kassier);
    HoofdschermGeactiveerd = true;
    HuidigeKassanummer = static_cast<int>(Waarde("SELECT MIN(Nummer) FROM Kassas").ToInt64());
    ASSERT_GT(HuidigeKassanummer, 0);
    klant = GetPos_StdCustomer();
    ASSERT_GT(klant, 0);
    if (Waarde("SELECT COUNT(*) FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = ? AND Adrestype IN "
               "('F', 'P')",
               {klant})
            .ToInt64() == 0)
      Db().Execute(
          "INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Straat) VALUES ('K', ?, "
          "'F', 1, 'Marktplein 1')",
          {klant});
    for (const char* naam : {"Walk A", "Walk C"})
      walk[QString::fromLatin1(naam)] = static_cast<int>(
          Waarde("SELECT Nummer FROM Artikels WHERE Omschrijving = ?", {QString::fromLatin1(naam)}).ToInt64());
    ASSERT_GT(walk.value("Walk A"), 0);
    ASSERT_GT(walk.value("Walk C"), 0);
    hoogste = Waarde("SELECT COALESCE(MAX(Factuurnummer), 0) FROM Factuur WHERE Kassanummer > 0").ToInt64();
  }
  void TearDown() override {
    HuidigeKassanummer = 0;
    InlogstatusWissen();
    brModulesEnRechten().Clear();
    HoofdschermGeactiveerd = false;
    TDataMod_Print::TestHook() = {};
    print.reset();
    QLocale::setDefault(oud_);
  }

  TDbValue Waarde(const QString& sql, const QList<TDbValue>& p = {}) { return Db().Execute(sql, p).Scalar(); }
  TDataMod_Ord& Dm() { return admin->DataMod(); }
  int Verkoop() { return Dm().Verkoophandelingen_Table->FieldByName("Nummer").AsInteger(); }

  // The receipt printer a capture queue, the pole display a pty pair.
  void Apparaten() {
    ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
    ASSERT_TRUE(cups.CaptureWachtrijToevoegen(QStringLiteral("Bonnen"))) << cups.Error().toStdString();
    cups.ClientenVanDitProces();
    SetSales_POSInvoice_Printer(QStringLiteral("Bonnen"));
    ASSERT_TRUE(pty.Ready()) << pty.Error().toStdString();
    LokaleInstellingOpslaan(QStringLiteral("Device_COM1"), pty.A());
    SetSales_POS_Customerdisplay_Port(0);
    ASSERT_TRUE(GetSales_POS_Customerdisplay_On()) << "the generator switches the pole display on";
  }

  // The main window at 1024 × 768 with the till page of that layout open.
  void Openen(THoofdscherm& w, int soort) {
    InstellingNrOpslaanInt(tInstellingNr::POS_Interface, QString(), soort);
    w.resize(1024, 768);
    w.Ribbon->setEnabled(true);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return w.isVisible(); }));
    PumpEventsFor(100);
    w.Action_Kassa->trigger();
    w.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return QApplication::activeWindow() == &w; }));
    PumpEventsFor(100);
  }

  // The current sale's lines as stored, "description=quantity" in order.
  QStringList Regels(int verkoop = -1) {
    QStringList r;
    for (const TDbRow& rij : Db().Execute("SELECT a.Omschrijving, v.Aantal FROM Verkoop v JOIN Artikels a ON "
                                          "a.Nummer = v.Artikelnr WHERE v.Verkoophandelingnr = ? ORDER BY v.Nummer",
                                          {verkoop < 0 ? Verkoop() : verkoop})
                                 .rows)
      r << rij[0].ToText() + QLatin1Char('=') + Dec(rij[1]).ToText();
    return r;
  }
  // Waits at most 5 s until the test's own connection sees the lines.
  void RegelsZijn(const QStringList& verwacht, int verkoop = -1) {
    test::WaitUntil([&] { return Regels(verkoop) == verwacht; }, 5000);
    EXPECT_EQ(Regels(verkoop).join(", ").toStdString(), verwacht.join(", ").toStdString());
  }

  // A picture of the whole screen, named after the step.
  void Beeld(const QString& stap) {
    if (!test::OpXServer())
      return;
    QDir().mkpath(test::AfdrukMap());
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-window"), QStringLiteral("root"),
                       test::AfdrukMap() +
                           QStringLiteral("/xcb-walk-%1-%2.png").arg(test::EngineName({GetParam(), 0}).c_str(), stap)});
  }

  // What both walks end in: one receipt numbered the highest + 1 with Walk A
  // 4 and Walk C 1, 17,37 paid with 20,00 in cash, the change and the
  // rounding booked, printed on 80 mm, the pole greeting the next customer
  // and a new empty till sale current.
  void BonControleren(int verkoop, const QString& wisselgeld) {
    EXPECT_EQ(wisselgeld, "2,65");
    const TDbResult bonnen =
        Db().Execute("SELECT Nummer, Factuurnummer, Kassanummer FROM Factuur WHERE Verkoophandelingnr = ?", {verkoop});
    ASSERT_EQ(bonnen.rows.size(), 1u);
    const qint64 nummer = Dec(bonnen.rows[0][1]).RoundedToInteger();
    EXPECT_EQ(nummer, hoogste + 1);
    EXPECT_EQ(bonnen.rows[0][2].ToInt64(), HuidigeKassanummer);
    QStringList regels;
    for (const TDbRow& r : Db().Execute("SELECT Omschrijving, Aantal FROM Factuurartikel WHERE FactuurReferentieNummer "
                                        "= ? ORDER BY Omschrijving",
                                        {bonnen.rows[0][0]})
                               .rows)
      regels << r[0].ToText() + QLatin1Char('=') + Dec(r[1]).ToText();
    EXPECT_EQ(regels, (QStringList{"Walk A=4", "Walk C=1"}));
    const int contant =
        static_cast<int>(Waarde("SELECT Nummer FROM kassabetalingen WHERE Omschrijving = 'Contant'").ToInt64());
    QStringList betalingen;
    for (const TDbRow& r : Db().Execute("SELECT Kassabetalingnr, Bedrag FROM Verkoopbetalingen WHERE Factuurnr = ? "
                                        "ORDER BY Kassabetalingnr",
                                        {TDbValue::Decimal(nummer * 10000)})
                               .rows)
      betalingen << QString::number(r[0].ToInt64()) + QLatin1Char('=') + Dec(r[1]).ToText();
    EXPECT_EQ(betalingen, (QStringList{"-2=0.02", "-1=-2.65", QString::number(contant) + "=20"}));
    EXPECT_EQ(Dec(Waarde("SELECT SUM(Bedrag) FROM Verkoopbetalingen WHERE Factuurnr = ?",
                         {TDbValue::Decimal(nummer * 10000)}))
                  .ToText(),
              "17.37")
        << "the payments add up to the sale's total";
    // The next customer's sale: a till sale of this till without lines
    // (the till takes its own emptied sale again).
    EXPECT_EQ(Dm().Verkoophandelingen_Table->FieldByName("KassaNummer").AsInteger(), HuidigeKassanummer);
    EXPECT_TRUE(Regels().isEmpty());
    const QByteArray paal = pty.ReadAll(500);
    EXPECT_TRUE(paal.contains("Welkom")) << paal.toStdString();

    ASSERT_TRUE(test::WaitUntil([&] { return !cups.OntvangenJobs().isEmpty(); }, 30000));
    const QString pdf = cups.JobDocument(cups.OntvangenJobs().last());
    const QString tekst = test::PdfTekst(pdf);
    for (const QString& deel : {QString::number(nummer), QStringLiteral("Walk A"), QStringLiteral("Walk C"),
                                QStringLiteral("17,37"), QStringLiteral("20,00"), QStringLiteral("2,65")})
      EXPECT_TRUE(tekst.contains(deel)) << deel.toStdString() << "\n" << tekst.toStdString();
    const QString info = test::PdfInfo(pdf, {QStringLiteral("-box")});
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral(R"(MediaBox:\s+([\d.]+)\s+[\d.]+\s+([\d.]+))")).match(info);
    ASSERT_TRUE(box.hasMatch()) << info.toStdString();
    EXPECT_NEAR(box.captured(2).toDouble() - box.captured(1).toDouble(), 226.8, 0.5) << info.toStdString();
  }

  // The rows the lines grid shows, "description=quantity=amount", top to
  // bottom, as the cashier reads them.
  static QStringList GridRegels(TcxGridDBTableView* v) {
    QStringList r;
    const int omschrijving = v->ColumnOfField(QStringLiteral("Omschrijving"));
    const int aantal = v->ColumnOfField(QStringLiteral("Aantal"));
    const int bedrag = v->ColumnOfField(QStringLiteral("BedragIncBTW"));
    for (int i = 0; i < v->model()->rowCount(); ++i)
      r << v->model()->index(i, omschrijving).data().toString() + QLatin1Char('=') +
               v->model()->index(i, aantal).data().toString() + QLatin1Char('=') +
               v->model()->index(i, bedrag).data().toString();
    return r;
  }

  std::unique_ptr<TDataMod_Print> print;
  test::TTestCups cups;
  test::TTestPty pty;
  QMap<QString, int> walk;
  int kassier = -1;
  int klant = -1;
  qint64 hoogste = 0;
  QLocale oud_;
};

// The classic till by keyboard alone, through the X server.
TEST_P(TillWalk, TheKeyboardWalkSellsAndChecksOutToTheReceipt) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real keys need the X server (TillWalkOpX runs this there)";
  Apparaten();
  if (HasFatalFailure())
    return;
  THoofdscherm w;
  const qint64 legeVoor = Waarde(
                              "SELECT COUNT(*) FROM Verkoophandelingen h WHERE h.Klantnr = ? AND h.Kassanummer = ? "
                              "AND NOT EXISTS (SELECT 1 FROM Verkoop v WHERE v.Verkoophandelingnr = h.Nummer)",
                              {klant, HuidigeKassanummer})
                              .ToInt64();
  Openen(w, 0);
  if (HasFatalFailure())
    return;
  TKassaPaginas* k = w.KassaSchermen;
  ASSERT_EQ(w.ActievePagina(), "TabSheet_Kassa");
  // The till page open: its own empty till sale of this till is current.
  const int verkoop = Verkoop();
  EXPECT_TRUE(Regels().isEmpty());
  EXPECT_EQ(Waarde("SELECT Kassanummer FROM Verkoophandelingen WHERE Nummer = ?", {verkoop}).ToInt64(),
            HuidigeKassanummer);
  EXPECT_LE(Waarde("SELECT COUNT(*) FROM Verkoophandelingen h WHERE h.Klantnr = ? AND h.Kassanummer = ? AND NOT "
                   "EXISTS (SELECT 1 FROM Verkoop v WHERE v.Verkoophandelingnr = h.Nummer)",
                   {klant, HuidigeKassanummer})
                .ToInt64(),
            legeVoor + 1)
      << "one empty till sale at most is made";
  pty.ReadAll();
  Beeld("01-open");

  // The first focus is the barcode field; Tab goes on to its "Zoeken"
  // button and to the lines, Shift+Tab comes back.
  EXPECT_EQ(QApplication::focusWidget(), k->Edit_Barcode) << test::FocusNaam();
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), k->cxButton3) << test::FocusNaam();
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), k->Grid_KassaVerkopen2DBTableView1) << test::FocusNaam();
  test::XToetsen({"key", "Tab"});
  EXPECT_NE(QApplication::focusWidget(), k->Grid_KassaVerkopen2DBTableView1)
      << "Tab leaves the lines instead of walking their cells";
  test::XToetsen({"key", "shift+Tab"});
  test::XToetsen({"key", "shift+Tab"});
  test::XToetsen({"key", "shift+Tab"});
  EXPECT_EQ(QApplication::focusWidget(), k->Edit_Barcode) << test::FocusNaam();
  Beeld("02-barcode");

  // A scanner's keys: "3*" and the barcode, then the barcode again.
  test::XToetsen({"type", "--delay", "20", "3*8712345000011"});
  test::XToetsen({"key", "Return"});
  RegelsZijn({"Walk A=3"});
  EXPECT_TRUE(k->Edit_Barcode->text().isEmpty());
  Beeld("03-drie");
  test::XToetsen({"type", "--delay", "20", "8712345000011"});
  test::XToetsen({"key", "Return"});
  RegelsZijn({"Walk A=4"});
  Beeld("04-vier");

  // F7: the search page with its description field; Enter searches, Enter
  // on the hit adds it and shows the sales list again.
  test::XToetsen({"key", "F7"});
  EXPECT_EQ(k->PageControl_Overzichten->currentWidget(), k->TabSheet_Zoeken);
  EXPECT_EQ(QApplication::focusWidget(), k->Edit_ZoekenOmschrijving) << test::FocusNaam();
  test::XToetsen({"type", "--delay", "20", "walk c"});
  test::XToetsen({"key", "Return"});
  Beeld("05-zoeken");
  EXPECT_EQ(Regels(), QStringList{"Walk A=4"}) << "the search's Enter adds nothing itself";
  test::XToetsen({"key", "Return"});
  RegelsZijn({"Walk A=4", "Walk C=1"});
  EXPECT_EQ(k->PageControl_Overzichten->currentWidget(), k->TabSheet_Verkooplijst);
  // The lines list in the lines dataset's order (the order's position
  // first, the line code after it).
  EXPECT_EQ(GridRegels(k->Grid_KassaVerkopen2DBTableView1).join(" | ").toStdString(),
            "Walk A=4,00=14,36 | Walk C=1,00=3,01");
  Beeld("06-walk-c");

  // ctrl+F11 below 1: the head cashier's code in "Caissière code".
  scope->LetFormAnswer(15000);
  {
    QStringList script = TXScript::Venster(QStringLiteral("Caissière code"));
    script << QStringLiteral("xdotool type --delay 20 1234") << QStringLiteral("xdotool key Return");
    TXScript x(script);
    test::XToetsen({"key", "ctrl+F11"});
    bool ok = false;
    const QString uit = x.Einde(ok);
    EXPECT_TRUE(ok) << uit.toStdString();
    EXPECT_TRUE(BuitenHetScherm(uit).isEmpty()) << uit.toStdString();
  }
  RegelsZijn({"Walk A=4", "Walk C=-1"});
  Beeld("07-minder");
  test::XToetsen({"key", "ctrl+F10"});
  RegelsZijn({"Walk A=4", "Walk C=1"});
  EXPECT_EQ(k->Label_Totaal->text(), "17,37");
  EXPECT_EQ(k->Label_Afgerond->text(), "17,35");

  // F6 and F5: the zoekpad and back to the sales list.
  test::XToetsen({"key", "F6"});
  EXPECT_EQ(k->PageControl_Overzichten->currentWidget(), k->TabSheet_Zoekpad);
  Beeld("08-zoekpad");
  test::XToetsen({"key", "F5"});
  EXPECT_EQ(k->PageControl_Overzichten->currentWidget(), k->TabSheet_Verkooplijst);

  // F9 and Esc: the checkout closes without completing anything.
  scope->LetFormAnswer(15000);
  {
    QStringList script = TXScript::Venster(QStringLiteral("Afrekenen"));
    script << QStringLiteral("xdotool key Escape");
    TXScript x(script);
    test::XToetsen({"key", "F9"});
    bool ok = false;
    const QString uit = x.Einde(ok);
    EXPECT_TRUE(ok) << uit.toStdString();
  }
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Factuur WHERE Verkoophandelingnr = ?", {verkoop}).ToInt64(), 0);
  EXPECT_EQ(Verkoop(), verkoop) << "the sale stays open";

  // F9, 20 and Enter in the first amount: the receipt and the change
  // window, whose F9 starts the next sale.
  QString wisselgeld;
  Wanneer([] { return Zichtbaar<TWisselgeldDialoog>() != nullptr; },
          [&] { wisselgeld = Zichtbaar<TWisselgeldDialoog>()->Label_Wisselgeld->text(); }, 20000);
  scope->LetFormAnswer(30000);
  scope->LetFormAnswer(30000);
  {
    QStringList script = TXScript::Venster(QStringLiteral("Afrekenen"));
    script << QStringLiteral("xdotool type --delay 20 20") << QStringLiteral("xdotool key Return");
    script << TXScript::Venster(QStringLiteral("Wisselgeld"));
    script << QStringLiteral("import -window root '%1/xcb-walk-%2-10-wisselgeld.png'")
                  .arg(test::AfdrukMap(), QString::fromStdString(test::EngineName({GetParam(), 0})));
    script << QStringLiteral("xdotool key F9");
    TXScript x(script);
    test::XToetsen({"key", "F9"});
    bool ok = false;
    const QString uit = x.Einde(ok);
    EXPECT_TRUE(ok) << uit.toStdString();
    EXPECT_TRUE(BuitenHetScherm(uit).isEmpty()) << uit.toStdString();
  }
  Beeld("11-volgende");
  BonControleren(verkoop, wisselgeld);
  test::WaitUntil([&] { return QApplication::focusWidget() == k->Edit_Barcode; });
  EXPECT_EQ(QApplication::focusWidget(), k->Edit_Barcode) << test::FocusNaam();
  const QRect scherm(0, 0, 1024, 768);
  EXPECT_TRUE(scherm.contains(w.frameGeometry())) << w.frameGeometry().width() << "x" << w.frameGeometry().height();
}

// The touch till by taps alone: the tiles, the article search, the
// checkout's pad and buttons.
TEST_P(TillWalk, TheTouchWalkSellsAndChecksOutToTheReceipt) {
  Apparaten();
  if (HasFatalFailure())
    return;
  THoofdscherm w;
  Openen(w, 1);
  if (HasFatalFailure())
    return;
  TKassaPaginas* k = w.KassaSchermen;
  ASSERT_EQ(w.ActievePagina(), "TabSheet_Kassa2");
  const int verkoop = Verkoop();
  EXPECT_TRUE(Regels().isEmpty());
  pty.ReadAll();
  Beeld("k2-01-open");

  // The "Walk" group's tile, paging on while it is not shown.
  TKassaTegels* groepen = k->Kassa2_Groepen_Grid;
  TKassaTegels* artikelen = k->Kassa2_Artikelen_Grid;
  const auto plaats = [](TKassaTegels* t, const QString& tekst) {
    for (int i = 0; i < t->GetoondeTegels(); ++i)
      if (t->TegelTekst(i) == tekst)
        return i;
    return -1;
  };
  int groep = plaats(groepen, "Walk");
  for (int blad = 0; groep < 0 && blad < 200; ++blad) {
    k->Action_Kassa2_GroepenGrid_ScrollUp->trigger();
    groep = plaats(groepen, "Walk");
  }
  ASSERT_GE(groep, 0) << "the Walk group has a tile";
  Tik(groepen, groepen->TegelRect(groep).center());
  EXPECT_EQ(k->Kassa2_Groepen_Grid_BreadCrumb->text(), "Walk");
  Beeld("k2-02-groep");
  // Walk A four times: on its caption, beside it, and by touch.
  const int a = plaats(artikelen, "Walk A");
  ASSERT_GE(a, 0) << "Walk A has a tile in its group";
  const QRect tegel = artikelen->TegelRect(a);
  Tik(artikelen, tegel.center());
  RegelsZijn({"Walk A=1"});
  Tik(artikelen, tegel.topLeft() + QPoint(6, 6));
  RegelsZijn({"Walk A=2"});
  Aanraken(artikelen, tegel.center());
  RegelsZijn({"Walk A=3"});
  Aanraken(artikelen, tegel.bottomRight() - QPoint(6, 6));
  RegelsZijn({"Walk A=4"});
  // A press on one tile released on another is no tap.
  const int ander = a == 0 ? 1 : 0;
  if (ander < artikelen->GetoondeTegels()) {
    QMouseEvent neer(QEvent::MouseButtonPress, tegel.center(), artikelen->mapToGlobal(tegel.center()), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(artikelen, &neer);
    const QPoint elders = artikelen->TegelRect(ander).center();
    QMouseEvent op(QEvent::MouseButtonRelease, elders, artikelen->mapToGlobal(elders), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(artikelen, &op);
    QApplication::processEvents();
    EXPECT_EQ(Regels(), QStringList{"Walk A=4"});
  }
  Beeld("k2-03-walk-a");

  // The article search for "walk c", its tile tapped.
  k->Edit_Kassa2_Artikelen_ZoekenOpText->setFocus(Qt::OtherFocusReason);
  test::Typen(k->Edit_Kassa2_Artikelen_ZoekenOpText, QStringLiteral("walk c"));
  TikMidden(k->TabSheet_Kassa2->findChild<QWidget*>(QStringLiteral("Button_Action_Kassa2_Artikelen_Zoeken")));
  const int c = plaats(artikelen, "Walk C");
  ASSERT_GE(c, 0) << "the search shows Walk C";
  EXPECT_EQ(artikelen->GetoondeTegels(), 1);
  Tik(artikelen, artikelen->TegelRect(c).center());
  RegelsZijn({"Walk A=4", "Walk C=1"});
  EXPECT_EQ(GridRegels(k->GridDBTableView_Kassa2).join(" | ").toStdString(), "Walk A=4,00=14,36 | Walk C=1,00=3,01");
  Beeld("k2-04-walk-c");

  // The checkout: "2" and "0" on its pad into the first amount, then
  // "Afrekenen"; the change window's "Volgende klant (F9)".
  QString wisselgeld;
  bool pad = false;
  // Its first amount has the focus as soon as it shows.
  Wanneer(
      [] {
        TAfrekenenDialoog* d = Zichtbaar<TAfrekenenDialoog>();
        return d && QApplication::focusWidget() == d->Bedragveld(0);
      },
      [&] {
        TAfrekenenDialoog* d = Zichtbaar<TAfrekenenDialoog>();
        EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(d->frameGeometry()));
        TikMidden(d->NummerPad->Knop(QLatin1Char('2')));
        TikMidden(d->NummerPad->Knop(QLatin1Char('0')));
        pad = d->Bedragveld(0)->text() == QLatin1String("20");
        EXPECT_TRUE(pad) << d->Bedragveld(0)->text().toStdString();
        Beeld("k2-05-afrekenen");
        Wanneer([] { return Zichtbaar<TWisselgeldDialoog>() != nullptr; },
                [&] {
                  TWisselgeldDialoog* z = Zichtbaar<TWisselgeldDialoog>();
                  wisselgeld = z->Label_Wisselgeld->text();
                  EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(z->frameGeometry()));
                  Beeld("k2-06-wisselgeld");
                  TikMidden(z->btnVolgendeKlant);
                },
                20000);
        TikMidden(d->Button_Afrekenen);
      });
  scope->LetFormAnswer(30000);
  scope->LetFormAnswer(30000);
  TikMidden(k->TabSheet_Kassa2->findChild<QWidget*>(QStringLiteral("Button_Kassa2_Afrekenen")));
  EXPECT_TRUE(pad);
  Beeld("k2-07-volgende");
  BonControleren(verkoop, wisselgeld);
}

// The till pages in English: their captions from the word file, none
// collected as missing.
TEST_P(TillWalk, TheTillPagesInEnglish) {
  test::TVertaling vertaling;
  test::TEngels engels;
  ASSERT_TRUE(engels.Actief());
  for (const auto& [soort, pagina] : {std::pair{0, "TabSheet_Kassa"}, std::pair{1, "TabSheet_Kassa2"}}) {
    SCOPED_TRACE(pagina);
    THoofdscherm w;
    Openen(w, soort);
    if (HasFatalFailure())
      return;
    ASSERT_EQ(w.ActievePagina(), QString::fromLatin1(pagina));
    QWidget* p = w.Pagina(QString::fromLatin1(pagina));
    QStringList teksten;
    for (QWidget* c : p->findChildren<QWidget*>()) {
      if (auto* b = qobject_cast<QAbstractButton*>(c))
        teksten << b->text();
      else if (auto* l = qobject_cast<QLabel*>(c))
        teksten << l->text();
    }
    for (const QString& t : teksten)
      EXPECT_FALSE(t.contains(QLatin1String("~~~"))) << t.toStdString();
    const struct {
      const char* knop;
      const char* engels;
    } verwacht[] = {
        {"Button_Kassa_Afrekenen", "Checkout"},
        {"Knop_Action_Kassa_Verkooplijst", "Sales list (F5)"},
        {"Knop_Action_Kassa_Zoekpad", "Search path (F6)"},
    };
    if (soort == 0)
      for (const auto& v : verwacht) {
        auto* b = p->findChild<QAbstractButton*>(QString::fromLatin1(v.knop));
        ASSERT_TRUE(b) << v.knop;
        EXPECT_EQ(b->text(), QString::fromUtf8(v.engels)) << v.knop;
      }
    else if (auto* b = p->findChild<QAbstractButton*>(QStringLiteral("Button_Kassa2_Afrekenen")))
      EXPECT_EQ(b->text(), "Checkout");
    else
      ADD_FAILURE() << "the touch till has its checkout button";
  }
  EXPECT_EQ(engels.Verzameld().join(QStringLiteral(" | ")).toStdString(), std::string()) << "not in the word file";
}

BREVANTO_ON_BOTH_ENGINES(TillWalk);

// The walks once more on Xvfb with openbox at 1024 × 768, per engine, with
// their pictures.
TEST(TillWalkOpX, TheWalksOnXvfbWithOpenboxOnSQLite) {
  test::OpXvfbHerhalen(QStringLiteral("Engines/TillWalk.The*Walk*/SQLite"),
                       {QStringLiteral("walk-SQLite-06-walk-c"), QStringLiteral("walk-SQLite-10-wisselgeld"),
                        QStringLiteral("walk-SQLite-k2-06-wisselgeld")});
}

TEST(TillWalkOpX, TheWalksOnXvfbWithOpenboxOnPostgreSQL) {
  test::OpXvfbHerhalen(QStringLiteral("Engines/TillWalk.The*Walk*/PostgreSQL"),
                       {QStringLiteral("walk-PostgreSQL-06-walk-c"), QStringLiteral("walk-PostgreSQL-10-wisselgeld"),
                        QStringLiteral("walk-PostgreSQL-k2-06-wisselgeld")});
}

}  // namespace
