/*
 * Prints label layouts to PDF and reads the result back with outside tools: pdftotext gives the
 * words and their places, zbarimg the barcodes. The fixture owns one in-memory dataset that a test
 * fills before it renders, since the renderer walks the rows present at that moment. A shared A4
 * layout serves as the starting point, and tests adjust its items by index. Besides the printed
 * result, the tests check the reports about values that could not be printed, the filling of
 * markers in text, and stopping between sheets.
 */
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "platform/barcode/U_Ean13.h"
#include "platform/db/U_MemTable.h"
#include "platform/print/U_LabelRender.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestLezers.h"

using namespace brevanto;

namespace {

// A word pdftotext found, in millimetres from the page's top-left corner.
struct rWoord {
  int pagina = 0;  // from 1
  QString tekst;
  QRectF mm;
};

// With -bbox pdftotext writes a page element for each page and word elements whose corners are in
// points. Counting page starts gives the page number, and 25.4 / 72 turns points into millimetres:
// an xMin of 72 lies 25.4 mm from the left edge. If the tool fails, the test is marked as failed
// but parsing goes on with what came back, so callers must cope with an empty list.
QList<rWoord> PdfWoorden(const QString& pdf) {
  QByteArray xml;
  QString fout;
  if (!test::ToolUitvoer("pdftotext", {"-bbox", pdf, "-"}, &xml, &fout))
    ADD_FAILURE() << fout.toStdString();
  QList<rWoord> woorden;
  QXmlStreamReader r(xml);
  int pagina = 0;
  constexpr double kMmPerPunt = 25.4 / 72.0;
  while (!r.atEnd()) {
    r.readNext();
    if (!r.isStartElement())
      continue;
    if (r.name() == QLatin1String("page"))
      ++pagina;
    if (r.name() == QLatin1String("word")) {
      const auto a = r.attributes();
      const double x0 = a.value("xMin").toDouble(), y0 = a.value("yMin").toDouble();
      const double x1 = a.value("xMax").toDouble(), y1 = a.value("yMax").toDouble();
      // readElementText moves the reader on to the word's end tag, so the corners have to be taken
      // from the start tag before it.
      woorden.append({pagina, r.readElementText(),
                      QRectF(x0 * kMmPerPunt, y0 * kMmPerPunt, (x1 - x0) * kMmPerPunt, (y1 - y0) * kMmPerPunt)});
    }
  }
  return woorden;
}

class LabelRender : public test::TTempFolderTest {
 protected:
  void SetUp() override {
    test::TTempFolderTest::SetUp();
    rijen_.Name = QStringLiteral("ArtikelLabels");
    // The width of 4000 leaves room for the 3,000 characters that one test stores in
    // ArtArticlecode.
    for (const char* v : {"ArtName", "ArtPriceincvat", "ArtBarcode", "ArtArticlecode"})
      rijen_.AddField(QLatin1String(v), ftString, 4000);
    rijen_.Open();
  }
  void Rij(const QString& naam, const QString& prijs, const QString& barcode, const QString& code) {
    rijen_.Append();
    rijen_.FieldByName("ArtName").SetAsString(naam);
    rijen_.FieldByName("ArtPriceincvat").SetAsString(prijs);
    rijen_.FieldByName("ArtBarcode").SetAsString(barcode);
    rijen_.FieldByName("ArtArticlecode").SetAsString(code);
    rijen_.Post();
  }
  static rLabelItem Item(tLabelItemSoort soort, const QRectF& vak) {
    rLabelItem i;
    i.soort = soort;
    i.vak = vak;
    return i;
  }
  // Three by eight on A4, name on top, price right, EAN-13 left, QR of the
  // code right below the price.
  static rLabelLayout Schap(tLabelBarcode tweede = tLabelBarcode::lbQR) {
    rLabelLayout l;
    l.soort = tlArtikelen;
    l.pagina.formaat = "A4";
    // Three labels of 70 mm fill the 210 mm width of A4, so there is no side margin. Eight of 37
    // mm take 296 of its 297 mm, which leaves 0.5 mm above and below.
    l.raster = {QSizeF(70, 37), 3, 8, 0, 0.5, 70, 37};
    // Item boxes are in millimetres from the top-left corner of their own label, not of the page.
    rLabelItem naam = Item(tLabelItemSoort::likTekst, QRectF(2, 1, 66, 6));
    naam.tekst = "\\ArtikelLabels:[ArtName]\\";
    naam.passen = tLabelPassen::lpVerkleinen;
    rLabelItem prijs = Item(tLabelItemSoort::likVeld, QRectF(44, 8, 24, 6));
    prijs.veld = "ArtPriceincvat";
    prijs.uitlijning = Qt::AlignRight | Qt::AlignTop;
    rLabelItem ean = Item(tLabelItemSoort::likBarcode, QRectF(1, 8, 42, 28));
    ean.barcode = tLabelBarcode::lbEan13;
    ean.veld = "ArtBarcode";
    rLabelItem qr = Item(tLabelItemSoort::likBarcode, QRectF(46, 15, 21, 21));
    qr.barcode = tweede;
    qr.veld = "ArtArticlecode";
    qr.tekstOnder = false;
    // Tests reach into this list by index, so the order must stay: 0 name, 1 price, 2 EAN-13, 3
    // the second barcode.
    l.items = {naam, prijs, ean, qr};
    return l;
  }
  // The writer is local, so it is closed by the time a caller opens the returned file. Rendering
  // twice in one test under the same name overwrites the first PDF.
  QString Renderen(const rLabelLayout& l, QStringList* meldingen = nullptr, const QString& naam = "labels.pdf") {
    const QString pdf = Path() + "/" + naam;
    QPdfWriter w(pdf);
    rLabelRenderOpties o;
    o.meldingen = meldingen;
    QString fout;
    EXPECT_TRUE(LabelsRenderen(l, rijen_, w, {}, &fout, o)) << fout.toStdString();
    return pdf;
  }
  TMemTable rijen_;
};

// What zbarimg reads in a page picture, "TYPE:data" per symbol, sorted.
QStringList Gescand(const QString& png, const QStringList& extra = {}) {
  QByteArray uit;
  // The tool's result is ignored because zbarimg also ends with an error status when it finds no
  // symbol; such a page simply gives an empty list.
  test::ToolUitvoer("zbarimg", QStringList{"-q"} + extra + QStringList{"--nodbus", png}, &uit);
  QStringList codes;
  for (const QByteArray& regel : uit.split('\n'))
    if (!regel.isEmpty())
      codes << QString::fromUtf8(regel);
  // Symbols come in the order the scanner meets them, not in row order, so expected lists have to
  // be sorted as well.
  codes.sort();
  return codes;
}

// Code 39's full-ASCII pairs for lower case ("+A" is "a"), as the
// symbology defines them.
QString VolledigAscii(QString s) {
  for (QChar c = u'A'; c <= u'Z'; c = QChar(c.unicode() + 1))
    s.replace(QStringLiteral("+") + c, QString(c.toLower()));
  return s;
}

// Pads i to four digits so that Ean13Code gets twelve: 7 gives 871234500007, whose weighted sum is
// 77, so the check digit is 3. From 10000 on the number would be too long.
QString Ean(int i) {
  return Ean13Code(QStringLiteral("87123450%1").arg(i, 4, 10, QLatin1Char('0')));
}

}  // namespace

TEST_F(LabelRender, EveryRowLandsInItsCellSheetAfterSheet) {
  // At 24 labels a sheet, 30 rows fill one sheet and put six labels on a second.
  for (int i = 1; i <= 30; ++i)
    Rij(QStringLiteral("Artikel%1").arg(i), QStringLiteral("%1,95").arg(i), Ean(i), QStringLiteral("A%1").arg(i));
  const rLabelLayout l = Schap();
  const QString pdf = Renderen(l);
  EXPECT_TRUE(test::PdfInfo(pdf).contains(QRegularExpression("Pages:\\s+2\\b"))) << test::PdfInfo(pdf).toStdString();
  EXPECT_TRUE(test::PdfInfo(pdf).contains("(A4)")) << test::PdfInfo(pdf).toStdString();

  const QList<rWoord> woorden = PdfWoorden(pdf);
  for (int i = 1; i <= 30; ++i) {
    SCOPED_TRACE(i);
    // Cells count from 0 and pages from 1: row 24 is cell 23 of page 1, row 25 is cell 0 of page
    // 2.
    const int cel = (i - 1) % 24;
    const int pagina = (i - 1) / 24 + 1;
    const QRectF celMm = l.CelMm(cel);
    // Compares whole words, so "Artikel1" does not match "Artikel10". It works because the printed
    // names and prices hold no spaces, at which pdftotext would split them.
    const auto vind = [&](const QString& tekst) -> const rWoord* {
      for (const rWoord& w : woorden)
        if (w.tekst == tekst)
          return &w;
      return nullptr;
    };
    const rWoord* naam = vind(QStringLiteral("Artikel%1").arg(i));
    ASSERT_NE(naam, nullptr);
    EXPECT_EQ(naam->pagina, pagina);
    EXPECT_TRUE(celMm.contains(naam->mm.center()));
    // The name stands in the top strip of its label, the price at its right.
    EXPECT_LT(naam->mm.center().y() - celMm.top(), 7.5);
    const rWoord* prijs = vind(QStringLiteral("%1,95").arg(i));
    ASSERT_NE(prijs, nullptr);
    EXPECT_TRUE(celMm.contains(prijs->mm.center()));
    // The price box starts at 44 mm and is 24 mm wide, so right-aligned text must end 68 mm from
    // the cell's left side.
    EXPECT_NEAR(prijs->mm.right(), celMm.left() + 68, 0.8);
  }
}

TEST_F(LabelRender, EveryBarcodeScansAt300Dpi) {
  // Exactly one full sheet, hence the single page picture expected below.
  for (int i = 1; i <= 24; ++i)
    Rij(QStringLiteral("A%1").arg(i), "1,00", Ean(i), QStringLiteral("CODE-%1").arg(i));
  for (const auto& [tweede, type] : {std::pair{tLabelBarcode::lbQR, QStringLiteral("QR-Code")},
                                     std::pair{tLabelBarcode::lbCode39, QStringLiteral("CODE-39")}}) {
    SCOPED_TRACE(type.toStdString());
    rLabelLayout l = Schap(tweede);
    if (tweede == tLabelBarcode::lbCode39) {
      // Code 39 is long: across the label, under a lower EAN-13.
      l.items[2].vak = QRectF(1, 7, 42, 18);
      // The EAN-13 now ends at 7 + 18 = 25 mm, so this box starts just below it and ends at 36 mm,
      // inside the 37 mm label.
      l.items[3].vak = QRectF(2, 26, 66, 10);
    }
    const QString pdf = Renderen(l, nullptr, type + ".pdf");
    const QStringList beelden = test::PdfPaginaBeelden(pdf, 300, Path());
    ASSERT_EQ(beelden.size(), 1);
    const QStringList gelezen = Gescand(beelden.first());
    QStringList verwacht;
    for (int i = 1; i <= 24; ++i) {
      verwacht << QStringLiteral("EAN-13:") + Ean(i);
      verwacht << type + QStringLiteral(":CODE-%1").arg(i);
    }
    // Sorting is by text, which puts CODE-10 before CODE-2; both lists only match because they are
    // sorted the same way.
    verwacht.sort();
    EXPECT_EQ(gelezen, verwacht);
  }
}

TEST_F(LabelRender, TurnedItemsAndACode39OfLowerCaseScan) {
  // Lower case takes Code 39's extended pairs; a turned box lays its bars
  // across.
  Rij("links", "2,50", Ean(7), "abc-12");
  rLabelLayout l = Schap(tLabelBarcode::lbCode39);
  l.raster = {QSizeF(100, 60), 1, 1, 10, 10, 100, 60};
  // Turned by 90 degrees, the bars run along the 56 mm height, which gives the long code more room
  // than the 38 mm width.
  l.items[3].vak = QRectF(60, 2, 38, 56);
  l.items[3].rotatie = 90;
  l.items[2].vak = QRectF(1, 8, 55, 40);
  l.items[2].rotatie = 180;
  const QString pdf = Renderen(l);
  const QStringList beelden = test::PdfPaginaBeelden(pdf, 300, Path());
  ASSERT_EQ(beelden.size(), 1);
  const QStringList gelezen = Gescand(beelden.first());
  ASSERT_EQ(gelezen.size(), 2) << gelezen.join(" ").toStdString();
  // After sorting, "CODE-39" comes before "EAN-13", so index 0 is the Code 39.
  EXPECT_EQ(VolledigAscii(gelezen[0]), "CODE-39:abc-12");
  EXPECT_EQ(gelezen[1], "EAN-13:" + Ean(7));
}

TEST_F(LabelRender, AValueASymbologyCannotCarryLeavesItsBoxEmptyAndIsReported) {
  // Twelve letters have a length that EAN-13 accepts, so it is the characters that get refused. A
  // QR code holds at most 2,953 bytes, so 3,000 cannot fit.
  Rij("Letters", "1", "ABCDEFGHIJKL", QString(3000, QLatin1Char('x')));
  // The first twelve digits weigh 89, so the right check digit is 1 and not 2.
  Rij("FoutCheck", "1", "4006381333932", "ok");
  Rij("Twaalf", "1", "400638133393", "ok");
  QStringList meldingen;
  const QString pdf = Renderen(Schap(), &meldingen);
  // Row 1: letters for EAN-13, 3,000 characters for QR; row 2: a wrong
  // check digit. Row 3's twelve digits get their check digit.
  ASSERT_EQ(meldingen.size(), 3) << meldingen.join("\n").toStdString();
  EXPECT_TRUE(meldingen[0].startsWith("row 1:") && meldingen[0].contains("EAN-13"));
  EXPECT_TRUE(meldingen[1].startsWith("row 1:") && meldingen[1].contains("3000"));
  EXPECT_TRUE(meldingen[2].startsWith("row 2:") && meldingen[2].contains("4006381333932"));
  const QStringList beelden = test::PdfPaginaBeelden(pdf, 300, Path());
  // Row 1 yields nothing, row 2 only its QR code, row 3 both: a refused value leaves the other
  // items of its label in place.
  EXPECT_EQ(Gescand(beelden.first()), (QStringList{"EAN-13:4006381333931", "QR-Code:ok", "QR-Code:ok"}));
}

TEST_F(LabelRender, MarkersFillFromTheRowAndUnknownOnesStayAsTyped) {
  Rij("Kaas", "4,95", Ean(1), "K1");
  // LabelTekstVullen gets no row number and reads the dataset's current row, so the cursor is set
  // first.
  rijen_.First();
  const QHash<QString, QString> vars{{"correspondencedate", "5 maart 2024"}};
  // Names match without regard to case, and the dataset prefix and brackets may be left out. A
  // marker for another dataset or an unknown field keeps its backslashes, a doubled backslash
  // gives one, and a marker that is never closed stays plain text.
  const struct {
    const char* tekst;
    const char* verwacht;
  } gevallen[] = {
      {"\\ArtikelLabels:[ArtName]\\", "Kaas"},
      {"\\artikellabels:artname\\ voor \\ArtikelLabels.ArtPriceincvat\\", "Kaas voor 4,95"},
      {"\\[ArtName]\\/\\ArtArticlecode\\", "Kaas/K1"},
      {"Op \\CorrespondenceDate\\", "Op 5 maart 2024"},
      {"\\Cust:[ArtName]\\", "\\Cust:[ArtName]\\"},
      {"\\NoSuchField\\ en \\\\", "\\NoSuchField\\ en \\"},
      {"open \\ArtName", "open \\ArtName"},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    EXPECT_EQ(LabelTekstVullen(QString::fromUtf8(g.tekst), rijen_, vars), QString::fromUtf8(g.verwacht));
  }
}

TEST_F(LabelRender, UnknownFieldsMissingPicturesAndNoRows) {
  QStringList meldingen;
  rLabelLayout l = Schap();
  l.items[1].veld = "ArtNoSuchPrice";
  rLabelItem beeld = Item(tLabelItemSoort::likAfbeelding, QRectF(1, 1, 10, 10));
  beeld.bestand = Path() + "/missing.png";
  l.items.append(beeld);
  // No rows: nothing printed, no failure, no page written.
  {
    const QString pdf = Path() + "/leeg.pdf";
    QPdfWriter w(pdf);
    QString fout;
    EXPECT_TRUE(LabelsRenderen(l, rijen_, w, {}, &fout));
  }
  Rij("Brood", "2,10", Ean(2), "B2");
  const QString pdf = Renderen(l, &meldingen);
  EXPECT_TRUE(meldingen.join("\n").contains("ArtNoSuchPrice")) << meldingen.join("\n").toStdString();
  EXPECT_TRUE(meldingen.join("\n").contains("missing.png"));
  // The rest of the label still prints.
  EXPECT_TRUE(test::PdfTekst(pdf).contains("Brood"));
}

TEST_F(LabelRender, CancelStopsBeforeTheNextSheetAndThePreviewShowsFieldNames) {
  // 60 rows make 24 + 24 + 12 labels, so three sheets.
  for (int i = 0; i < 60; ++i)
    Rij(QStringLiteral("R%1").arg(i), "1", Ean(i), "x");
  QList<QPair<int, int>> gezien;
  bool geannuleerd = false;
  rLabelRenderOpties o;
  o.geannuleerd = &geannuleerd;
  QString fout;
  {
    QPdfWriter w(Path() + "/stop.pdf");
    EXPECT_FALSE(LabelsRenderen(
        Schap(), rijen_, w,
        [&](int vel, int vellen) {
          gezien.append({vel, vellen});
          // The callback is asked before a sheet is drawn; refusing at 2 means sheet 3 is never
          // announced.
          return vel < 2;
        },
        &fout, o));
  }
  // The flag tells a cancelled run from a failed one, as both return false.
  EXPECT_TRUE(geannuleerd);
  EXPECT_EQ(gezien, (QList<QPair<int, int>>{{1, 3}, {2, 3}}));

  // The designer's preview of an empty dataset: one sheet of field names.
  TMemTable leeg;
  // The same name as the fixture's dataset, so that the layout's markers find it.
  leeg.Name = "ArtikelLabels";
  for (const char* v : {"ArtName", "ArtPriceincvat", "ArtBarcode", "ArtArticlecode"})
    leeg.AddField(QLatin1String(v), ftString, 100);
  leeg.Open();
  rLabelRenderOpties voorbeeld;
  voorbeeld.veldnamenAlsVoorbeeld = true;
  const QString pdf = Path() + "/voorbeeld.pdf";
  {
    QPdfWriter w(pdf);
    EXPECT_TRUE(LabelsRenderen(Schap(), leeg, w, {}, &fout, voorbeeld)) << fout.toStdString();
  }
  const QString tekst = test::PdfTekst(pdf);
  // One name for each of the 24 cells, although the dataset has no rows.
  EXPECT_EQ(tekst.count("[ArtName]"), 24);
  EXPECT_EQ(tekst.count("[ArtPriceincvat]"), 24);
}
