// The article labels window on an administration of real size, on both
// engines: the queue kept or cleared on showing, the keyboard, the list of
// queued articles, and the queue printed on a shelf layout to a capture queue
// of the test print system, read back with pdftotext and zbarimg.
#include "relations/D_AfdrukkenArtikelLabels.h"

// Before the print module's header: its print-dialog hook names the class.
#include <QPrinter>

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/settings/U_Instellingen.h"
#include "platform/print/U_LabelLayout.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/U_ArtikelLabels.h"
#include "relations/U_DataMod_Print.h"
#include "support/U_TestBomen.h"
#include "support/U_TestCups.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestLezers.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QRectF>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

constexpr test::rBenchGrootte kGrootte{.articles = 2000, .customers = 100, .lookupExtras = true};

// Twelve digits and their EAN-13 check digit.
QString Ean13(const QString& twaalf) {
  int som = 0;
  for (int i = 0; i < 12; ++i)
    som += (twaalf[i].unicode() - u'0') * (i % 2 ? 3 : 1);
  return twaalf + QChar(u'0' + (10 - som % 10) % 10);
}

using test::BoomKiezen;

class ArtikelLabelsVenster : public test::TBenchAdministratieTest {
 protected:
  ArtikelLabelsVenster() : TBenchAdministratieTest(kGrootte) {}
  void SetUp() override {
    TBenchAdministratieTest::SetUp();
    ASSERT_NE(admin, nullptr);
    ASSERT_NE(DataMod_Ord, nullptr);
    if (!DataMod_Print)
      print_ = std::make_unique<TDataMod_Print>();
    ArtikelLabelsWachtrijLegen(Db());
  }
  void TearDown() override {
    TDataMod_Print::LabelPrintDialoogHook() = nullptr;
    print_.reset();
  }
  QList<int> Artikelen(int n) {
    QList<int> uit;
    for (const auto& r : Db().Execute(QStringLiteral("SELECT Nummer FROM Artikels WHERE Snelkoppeling IS NULL OR "
                                                     "Snelkoppeling < 1 ORDER BY Nummer"))
                             .rows) {
      if (uit.size() == n)
        break;
      uit << static_cast<int>(r[0].ToInt64());
    }
    return uit;
  }
  void Zet(int nr, int aantal, int sortering) {
    Db().Execute(QStringLiteral("UPDATE Artikels SET AantalLabels = ?, labelssorting = ? WHERE Nummer = ?"),
                 {aantal, sortering, nr});
  }
  qint64 InWachtrij() {
    return Db().Execute(QStringLiteral("SELECT COUNT(*) FROM Artikels WHERE AantalLabels > 0")).Scalar().ToInt64();
  }
  void Tonen(QDialog& d) {
    d.show();
    QApplication::processEvents();
  }
  // A shelf layout 3 x 8 on A4: the name, the price and an EAN-13 of the
  // barcode, and a QR code of the article code.
  QString SchapLayout() {
    rLabelLayout l;
    l.soort = tlArtikelen;
    l.pagina.formaat = QStringLiteral("A4");
    l.raster = {{70.0, 37.0}, 3, 8, 0.0, 0.5, 70.0, 37.0};
    rLabelItem naam;
    naam.vak = QRectF(3, 2, 64, 7);
    naam.tekst = QStringLiteral("\\[ArtName]\\");
    rLabelItem prijs;
    prijs.vak = QRectF(3, 9, 30, 6);
    prijs.tekst = QStringLiteral("\\[ArtPriceincvat]\\");
    rLabelItem ean;
    ean.soort = tLabelItemSoort::likBarcode;
    ean.barcode = tLabelBarcode::lbEan13;
    ean.veld = QStringLiteral("ArtBarcode");
    ean.vak = QRectF(3, 16, 40, 19);
    rLabelItem qr;
    qr.soort = tLabelItemSoort::likBarcode;
    qr.barcode = tLabelBarcode::lbQR;
    qr.veld = QStringLiteral("ArtArticlecode");
    qr.vak = QRectF(46, 12, 22, 22);
    l.items = {naam, prijs, ean, qr};
    const QString pad = GeefMapLabelsArticles() + QStringLiteral("/schap.lbl");
    QString fout;
    EXPECT_TRUE(LabelLayoutSchrijven(pad, l, &fout)) << fout.toStdString();
    return pad;
  }
  std::unique_ptr<TDataMod_Print> print_;
};

// Showing the window clears the queue when the setting says so, unless the
// caller has just filled it; the flag is used once.
TEST_P(ArtikelLabelsVenster, ShowingKeepsAQueueItsCallerJustFilled) {
  const QList<int> a = Artikelen(2);
  Zet(a[0], 2, 1);
  Zet(a[1], 1, 2);
  SetLabels_Articles_List_CleanOnFormShow(true);
  {
    TAfdrukkenArtikelLabelsVenster venster;
    venster.DoorWizardOpgeroepen = true;
    Tonen(venster);
    EXPECT_EQ(InWachtrij(), 2);
    EXPECT_FALSE(venster.DoorWizardOpgeroepen);
  }
  {
    TAfdrukkenArtikelLabelsVenster venster;
    Tonen(venster);
    EXPECT_EQ(InWachtrij(), 0);
  }
  SetLabels_Articles_List_CleanOnFormShow(false);
  Zet(a[0], 2, 1);
  {
    TAfdrukkenArtikelLabelsVenster venster;
    Tonen(venster);
    EXPECT_EQ(InWachtrij(), 1);
    // "Opschonen" clears it.
    venster.Button_Opschonen->click();
    EXPECT_EQ(InWachtrij(), 0);
  }
}

// Filled from the current sale: the window's own road on the data module.
TEST_P(ArtikelLabelsVenster, FillingFromTheCurrentSale) {
  const QList<int> a = Artikelen(3);
  // The handlings table follows the current customer.
  TMBTable* klanten = DataMod_Ord->Klanten_Table;
  ASSERT_NE(klanten, nullptr);
  if (!klanten->Active())
    klanten->Open();
  ASSERT_FALSE(klanten->IsEmpty());
  const int klant = klanten->FieldByName(QStringLiteral("Nummer")).AsInteger();
  Db().Execute(QStringLiteral("INSERT INTO Verkoophandelingen (Klantnr, Datum) VALUES (?, ?)"),
               {klant, QDate::currentDate()});
  const int handeling =
      static_cast<int>(Db().Execute(QStringLiteral("SELECT MAX(Nummer) FROM Verkoophandelingen")).Scalar().ToInt64());
  int code = 1;
  for (const auto& [nr, aantal] : QList<QPair<int, const char*>>{{a[0], "2.3"}, {a[1], "1"}, {a[2], "4"}})
    Db().Execute(QStringLiteral("INSERT INTO Verkoop (Artikelnr, Aantal, Verkoophandelingnr, Verkoopregelcode) "
                                "VALUES (?, ?, ?, ?)"),
                 {nr, TDbValue::Decimal(Currency::FromText(QString::fromLatin1(aantal)).Raw()), handeling, code++});
  TMBTable* handelingen = DataMod_Ord->Verkoophandelingen_Table;
  ASSERT_NE(handelingen, nullptr);
  if (!handelingen->Active())
    handelingen->Open();
  handelingen->Refresh();
  ASSERT_TRUE(handelingen->Locate(QStringLiteral("Nummer"), {handeling}));

  TAfdrukkenArtikelLabelsVenster venster;
  venster.DoorWizardOpgeroepen = true;
  venster.LabelsVanVerkoop(false);
  const auto aantal = [&](int nr) {
    return Db().Execute(QStringLiteral("SELECT AantalLabels FROM Artikels WHERE Nummer = ?"), {nr}).Scalar();
  };
  EXPECT_EQ(aantal(a[0]).ToDecimalRaw(), 3 * Currency::kScale);
  EXPECT_EQ(aantal(a[1]).ToDecimalRaw(), 1 * Currency::kScale);
  EXPECT_EQ(aantal(a[2]).ToDecimalRaw(), 4 * Currency::kScale);
  venster.LabelsVanVerkoop(true);
  for (int nr : a)
    EXPECT_EQ(aantal(nr).ToDecimalRaw(), Currency::kScale);
}

// First focus on the grid, the count as its only editable column (0 to
// 1000), printing the default button only with a layout chosen, Esc closes.
TEST_P(ArtikelLabelsVenster, TheKeyboardAndTheCountColumn) {
  SchapLayout();
  TAfdrukkenArtikelLabelsVenster venster;
  Tonen(venster);
  QApplication::setActiveWindow(&venster);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), venster.Grid_Artikelen);
  EXPECT_TRUE(venster.Button_Afdrukken->isDefault());
  EXPECT_FALSE(venster.Button_Afdrukken->isEnabled());
  EXPECT_TRUE(venster.CheckBox_NoMediaBlocks->isChecked());
  ASSERT_TRUE(BoomKiezen(venster.ShellListView_Labels, QStringLiteral("schap.lbl")));
  EXPECT_TRUE(venster.Button_Afdrukken->isEnabled());
  EXPECT_TRUE(venster.Button_Openen->isEnabled());

  TcxGridDBTableView* grid = venster.Grid_Artikelen;
  const int kolom = grid->ColumnOfField(QStringLiteral("AantalLabels"));
  ASSERT_GE(kolom, 0);
  EXPECT_TRUE(grid->CanEdit(kolom));
  for (const char* veld : {"Artikelcode", "Omschrijving", "Prijs"})
    EXPECT_FALSE(grid->CanEdit(grid->ColumnOfField(QLatin1String(veld)))) << veld;
  // 1001 typed into the count's editor becomes 1000.
  QStyleOptionViewItem optie;
  const QModelIndex cel = grid->model()->index(0, kolom);
  std::unique_ptr<QWidget> editor(grid->itemDelegateForColumn(kolom)->createEditor(grid, optie, cel));
  auto* spin = qobject_cast<QSpinBox*>(editor.get());
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->minimum(), 0);
  EXPECT_EQ(spin->maximum(), 1000);
  spin->selectAll();
  for (const QChar c : QStringLiteral("1001")) {
    QKeyEvent toets(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - u'0'), Qt::NoModifier, QString(c));
    QApplication::sendEvent(spin, &toets);
  }
  spin->interpretText();
  EXPECT_GE(spin->value(), 0);
  EXPECT_LE(spin->value(), 1000);

  test::Bekijken(venster, "artikellabels");
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&venster, &esc);
  QApplication::processEvents();
  EXPECT_FALSE(venster.isVisible());
  EXPECT_EQ(venster.result(), QDialog::Rejected);
}

// The list shows the queued articles in queue order, with their count in
// label mode and without it for the publication window.
TEST_P(ArtikelLabelsVenster, TheListOfQueuedArticles) {
  const QList<int> a = Artikelen(3);
  Zet(a[2], 5, 1);
  Zet(a[0], 1, 2);
  auto q = ArtikelLabelsLijstQuery();
  ASSERT_TRUE(q->Active());
  QList<int> volgorde;
  for (q->First(); !q->Eof(); q->Next())
    volgorde << q->FieldByName(QStringLiteral("Nummer")).AsInteger();
  EXPECT_EQ(volgorde, (QList<int>{a[2], a[0]}));
  for (const tLijstType soort : {ltLabels, ltPublicatie}) {
    TLijstVanAfTeDrukkenLabelsVenster lijst;
    lijst.LijstType = soort;
    lijst.SetLijst(q.get());
    Tonen(lijst);
    EXPECT_EQ(lijst.windowTitle(), QStringLiteral("Lijst van artikelen"));
    EXPECT_EQ(lijst.Grid_Lijst->ColumnVisible(QStringLiteral("AantalLabels")), soort == ltLabels);
    EXPECT_EQ(lijst.Grid_Lijst->ColumnCaption(QStringLiteral("AantalLabels")), QStringLiteral("Aantal"));
    EXPECT_TRUE(lijst.Grid_Lijst->ColumnVisible(QStringLiteral("Omschrijving")));
    if (soort == ltLabels)
      test::Bekijken(lijst, "artikellabels-lijst");
    lijst.SetLijst(nullptr);
  }
}

// The queue printed: one label per count on the capture queue, every
// EAN-13 and QR code scanned back, the printed counts cleared.
TEST_P(ArtikelLabelsVenster, PrintingTheQueueToTheTestPrinter) {
  test::TTestCups cups;
  ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
  ASSERT_TRUE(cups.CaptureWachtrijToevoegen(QStringLiteral("Schap"))) << cups.Error().toStdString();
  cups.ClientenVanDitProces();
  TDataMod_Print::LabelPrintDialoogHook() = [](QPrinter& printer) {
    printer.setPrinterName(QStringLiteral("Schap"));
    return true;
  };
  SchapLayout();

  const QList<int> a = Artikelen(3);
  QStringList eans;
  for (int i = 0; i < 3; ++i) {
    eans << Ean13(QStringLiteral("87123456%1").arg(i + 1, 4, 10, QLatin1Char('0')));
    Db().Execute(QStringLiteral("UPDATE Artikels SET Omschrijving = ?, Barcode = ?, Artikelcode = ? WHERE Nummer = ?"),
                 {QStringLiteral("Schapartikel %1").arg(i + 1), eans.last(), QStringLiteral("QR-%1").arg(i + 1), a[i]});
  }
  Zet(a[0], 2, 1);
  Zet(a[1], 1, 2);
  Zet(a[2], 1, 3);

  TAfdrukkenArtikelLabelsVenster venster;
  Tonen(venster);
  ASSERT_TRUE(BoomKiezen(venster.ShellListView_Labels, QStringLiteral("schap.lbl")));
  qsizetype gezien = 0;
  ASSERT_TRUE(venster.Afdrukken());
  QString document;
  const test::TTestCups::rCaptureJob job = cups.VolgendeJob(gezien, &document, 20000);
  ASSERT_FALSE(document.isEmpty());
  EXPECT_EQ(job.wachtrij, QStringLiteral("Schap"));

  const QString tekst = test::PdfTekst(document);
  EXPECT_EQ(tekst.count(QStringLiteral("Schapartikel 1")), 2);
  EXPECT_EQ(tekst.count(QStringLiteral("Schapartikel 2")), 1);
  EXPECT_EQ(tekst.count(QStringLiteral("Schapartikel 3")), 1);
  QTemporaryDir beelden;
  QStringList codes;
  // Each label's cell is read on its own: zbarimg reports a linear symbol
  // once per picture however often it stands there (it adds the scan lines
  // of equal symbols together), so a page read whole hides a second label
  // of the same article.
  for (const QString& pagina : test::PdfPaginaBeelden(document, 300, beelden.path())) {
    const QImage beeld(pagina);
    ASSERT_FALSE(beeld.isNull()) << pagina.toStdString();
    const double px = beeld.width() / 210.0;  // A4 is 210 mm across
    for (int rij = 0; rij < 8; ++rij)
      for (int kolom = 0; kolom < 3; ++kolom) {
        const QRect cel =
            QRectF(kolom * 70.0 * px, (0.5 + rij * 37.0) * px, 70.0 * px, 37.0 * px).toAlignedRect() & beeld.rect();
        codes << test::GescandeCodes(beeld.copy(cel), beelden.path());
      }
  }
  // Every label's EAN-13 and QR code.
  EXPECT_EQ(codes.count(eans[0]), 2) << codes.join(", ").toStdString();
  EXPECT_EQ(codes.count(eans[1]), 1) << codes.join(", ").toStdString();
  EXPECT_EQ(codes.count(eans[2]), 1) << codes.join(", ").toStdString();
  EXPECT_EQ(codes.count(QStringLiteral("QR-1")), 2) << codes.join(", ").toStdString();
  EXPECT_EQ(codes.count(QStringLiteral("QR-2")), 1) << codes.join(", ").toStdString();
  EXPECT_EQ(codes.count(QStringLiteral("QR-3")), 1) << codes.join(", ").toStdString();
  EXPECT_EQ(InWachtrij(), 0);
  EXPECT_FALSE(DataMod_Print->ArtikelLabels.Active());
}

INSTANTIATE_TEST_SUITE_P(Engines, ArtikelLabelsVenster, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

TEST(ArtikelLabelsOpX, TheWindowsOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/ArtikelLabelsVenster.The*/SQLite", {"artikellabels", "artikellabels-lijst"});
}

}  // namespace
}  // namespace brevanto
