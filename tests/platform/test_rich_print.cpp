/*
 * Prints rich documents to PDF and judges the result from the finished file: page count, paper
 * size, text per page, embedded pictures and fonts, and a scanned barcode. A test either fills a
 * TRichDocument through text cursors and prints it, or writes RTF text to disk and converts that
 * with RtfBestandNaarPdf; one sends its pages through a QPrinter to a print queue of its own. The
 * helpers share nothing but file names in the test's folder, so a PDF has to be written before the
 * readers are called on it. Page counts are asserted before the list of page texts is indexed,
 * because a short list would otherwise be read past its end.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

#include "platform/barcode/U_Code39.h"
#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_RichPrint.h"
#include "platform/rtf/U_Rtf.h"
#include "support/U_TestCups.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestLezers.h"
#include "support/U_TestNetwork.h"

using namespace brevanto;

namespace {

class RichPrint : public test::TTempFolderTest {
 protected:
  // Draws the document into a PDF file; the page count TRichPrint gave.
  int NaarPdf(const TRichDocument& doc, const QString& naam, TRichPrint* afdruk = nullptr) {
    // A caller passes its own TRichPrint when it needs OpPagina set beforehand; otherwise a fresh
    // one serves for this single run.
    TRichPrint eigen;
    TRichPrint& a = afdruk ? *afdruk : eigen;
    // The writer is local, so its file is closed by the time this returns and the readers can open
    // it straight away.
    QPdfWriter writer(Path(naam));
    return a.Afdrukken(doc, writer);
  }

  // The text of each page of a PDF.
  QStringList PaginaTeksten(const QString& naam) {
    // pdftotext closes a page with a form feed, the last one included. Two pages come as "A\fB\f",
    // which would split into three parts; with the final feed cut off they give two. One feed goes
    // at most, so an empty last page still counts: "A\f\f" gives "A" and "".
    QString tekst = test::PdfTekst(Path(naam));
    if (tekst.endsWith(QLatin1Char('\f')))
      tekst.chop(1);
    return tekst.split(QLatin1Char('\f'));
  }

  // Gives -1 when pdfinfo printed no page count, as for an unreadable file, so a comparison with a
  // real count fails instead of passing on 0.
  int Paginas(const QString& naam) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(test::PdfInfo(Path(naam)));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  }

  // The first page's size in points as pdfinfo gives it ("595.276 x 841.89").
  QSizeF PaginaMaat(const QString& naam) {
    // Without a match the result is an invalid QSizeF of -1 by -1, which fails the size checks of
    // the callers.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(test::PdfInfo(Path(naam)));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
  }
};

// A page field is ordinary text with a PageField property in its character format. The "1" is a
// placeholder that printing replaces by the real number.
void VoegPaginaVeldToe(QTextCursor& c, tPageField soort) {
  QTextCharFormat f = c.charFormat();
  f.setProperty(RichProp::PageField, static_cast<int>(soort));
  c.insertText(QStringLiteral("1"), f);
  // The cursor would otherwise keep the property, and the text inserted next, such as " of ",
  // would become part of the field. The reset also drops other formatting the cursor had.
  c.setCharFormat(QTextCharFormat());
}

// A footer "Page N of M" made of two page fields.
void PaginaVoet(TRichDocument& doc, tHeaderFooter soort, const QString& woord) {
  // The returned document is edited in place. With the word "Page" it reads "Page 1 of 1" until it
  // is printed.
  TRichDocument& voet = doc.MakeHeaderFooter(soort);
  QTextCursor c(&voet.Doc());
  c.insertText(woord + QStringLiteral(" "));
  VoegPaginaVeldToe(c, tPageField::pfPage);
  c.insertText(QStringLiteral(" of "));
  VoegPaginaVeldToe(c, tPageField::pfNumPages);
}

// Appends numbered paragraphs, counting from 1, after whatever the document already holds. The
// numbers let a test recognise a line that went missing or moved.
void Alineas(TRichDocument& doc, int aantal, const QString& voorvoegsel) {
  QTextCursor c(&doc.Doc());
  c.movePosition(QTextCursor::End);
  for (int i = 0; i < aantal; ++i) {
    // A new QTextDocument already has one empty block, which the first paragraph fills. Three
    // paragraphs in an empty document thus give three blocks, with no blank line on top.
    if (i > 0 || !doc.Doc().isEmpty())
      c.insertBlock();
    c.insertText(QStringLiteral("%1 %2").arg(voorvoegsel).arg(i + 1));
  }
}

}  // namespace

// The page setup keeps its default measures here, and those are expected to be A4: 210 x 297 mm is
// 595 x 842 points.
TEST_F(RichPrint, APageOfTheDocumentsOwnSizeWithItsHeaderAndFooterNumbered) {
  TRichDocument doc;
  doc.PageSetup().given = true;
  doc.Doc().setDefaultFont(QFont(QStringLiteral("Times New Roman"), 12));
  Alineas(doc, 150, QStringLiteral("Regel"));
  QTextCursor(&doc.MakeHeaderFooter(tHeaderFooter::hfHeader).Doc()).insertText(QStringLiteral("Kop Brevanto"));
  PaginaVoet(doc, tHeaderFooter::hfFooter, QStringLiteral("Page"));

  // At least three pages are wanted, so that there is a page between the first and the last.
  const int paginas = NaarPdf(doc, QStringLiteral("a4.pdf"));
  ASSERT_GE(paginas, 3);
  EXPECT_EQ(Paginas(QStringLiteral("a4.pdf")), paginas);
  const QSizeF maat = PaginaMaat(QStringLiteral("a4.pdf"));
  EXPECT_NEAR(maat.width(), 595, 1);
  EXPECT_NEAR(maat.height(), 842, 1);

  const QStringList teksten = PaginaTeksten(QStringLiteral("a4.pdf"));
  ASSERT_EQ(teksten.size(), paginas);
  for (int i = 0; i < paginas; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(teksten[i].contains(QStringLiteral("Kop Brevanto")));
    EXPECT_TRUE(teksten[i].contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(paginas)));
  }
  // Every line once, in order, none lost at a page break.
  const QString alles = teksten.join(QString());
  // Each search starts where the previous match ended, so a line printed before its predecessor is
  // not found. The word boundaries keep "Regel 1" from matching the start of "Regel 15".
  int vanaf = 0;
  for (int i = 1; i <= 150; ++i) {
    const QRegularExpression regel(QStringLiteral("\\bRegel %1\\b").arg(i));
    const QRegularExpressionMatch m = regel.match(alles, vanaf);
    ASSERT_TRUE(m.hasMatch()) << i;
    vanaf = m.capturedEnd();
  }
}

// One document is printed twice with just the title-page flag changed, so a difference between the
// two PDFs comes from that flag.
TEST_F(RichPrint, TheFirstPageHasItsOwnHeaderAndFooterWhenTheDocumentAsks) {
  TRichDocument doc;
  doc.PageSetup().given = true;
  doc.PageSetup().titlePage = true;
  Alineas(doc, 100, QStringLiteral("Tekst"));
  QTextCursor(&doc.MakeHeaderFooter(tHeaderFooter::hfHeader).Doc()).insertText(QStringLiteral("Vervolgkop"));
  QTextCursor(&doc.MakeHeaderFooter(tHeaderFooter::hfHeaderFirst).Doc()).insertText(QStringLiteral("Briefhoofd"));
  PaginaVoet(doc, tHeaderFooter::hfFooter, QStringLiteral("Blad"));
  // The exact count matters: the texts expected below name page 2 of 2.
  ASSERT_EQ(NaarPdf(doc, QStringLiteral("titel.pdf")), 2);
  const QStringList teksten = PaginaTeksten(QStringLiteral("titel.pdf"));
  ASSERT_EQ(teksten.size(), 2);
  EXPECT_TRUE(teksten[0].contains(QStringLiteral("Briefhoofd")));
  EXPECT_FALSE(teksten[0].contains(QStringLiteral("Vervolgkop")));
  // No first-page footer: the first page has none at all.
  EXPECT_FALSE(teksten[0].contains(QStringLiteral("Blad")));
  EXPECT_TRUE(teksten[1].contains(QStringLiteral("Vervolgkop")));
  EXPECT_TRUE(teksten[1].contains(QStringLiteral("Blad 2 of 2")));

  // Without the title-page flag the all-pages variants stand on page 1 too.
  doc.PageSetup().titlePage = false;
  // The first-page header is still in the document during this run; it is the flag that has to
  // bring the general header back on page 1.
  ASSERT_EQ(NaarPdf(doc, QStringLiteral("zonder.pdf")), 2);
  const QStringList zonder = PaginaTeksten(QStringLiteral("zonder.pdf"));
  EXPECT_TRUE(zonder[0].contains(QStringLiteral("Vervolgkop")));
  EXPECT_TRUE(zonder[0].contains(QStringLiteral("Blad 1 of 2")));
}

// Paper measures are in twips, 1440 to the inch: 4535 / 1440 * 25.4 is 80 mm and 11339 gives 200
// mm. The margins of 170 are 3 mm.
TEST_F(RichPrint, AReceiptPageIsEightyMillimetresWideAndLandscapeTurnsThePaper) {
  TRichDocument bon;
  bon.PageSetup().given = true;
  bon.PageSetup().paperWidth = 4535;    // 80 mm
  bon.PageSetup().paperHeight = 11339;  // 200 mm
  bon.PageSetup().marginLeft = bon.PageSetup().marginRight = 170;
  bon.PageSetup().marginTop = bon.PageSetup().marginBottom = 170;
  Alineas(bon, 5, QStringLiteral("Artikel"));
  ASSERT_EQ(NaarPdf(bon, QStringLiteral("bon.pdf")), 1);
  QSizeF maat = PaginaMaat(QStringLiteral("bon.pdf"));
  // pdfinfo reports points, 72 to the inch, so 226.8 points come back as 80 mm. Half a millimetre
  // of slack absorbs the rounding to twips and points.
  EXPECT_NEAR(maat.width() / 72 * 25.4, 80, 0.5);
  EXPECT_NEAR(maat.height() / 72 * 25.4, 200, 0.5);
  EXPECT_TRUE(PaginaTeksten(QStringLiteral("bon.pdf"))[0].contains(QStringLiteral("Artikel 5")));

  // Landscape given with the upright size, as some writers do, or turned.
  for (bool gedraaid : {false, true}) {
    // In the first round the paper is upright and the landscape flag has to turn it; in the second
    // the width is already the longer side and must not be turned back. Both have to end at 842 x
    // 595 points.
    TRichDocument liggend;
    liggend.PageSetup().given = true;
    liggend.PageSetup().landscape = true;
    if (gedraaid)
      std::swap(liggend.PageSetup().paperWidth, liggend.PageSetup().paperHeight);
    Alineas(liggend, 3, QStringLiteral("Breed"));
    ASSERT_EQ(NaarPdf(liggend, QStringLiteral("liggend.pdf")), 1);
    maat = PaginaMaat(QStringLiteral("liggend.pdf"));
    EXPECT_NEAR(maat.width(), 842, 1) << gedraaid;
    EXPECT_NEAR(maat.height(), 595, 1) << gedraaid;
  }
}

// The table has to run over more than five pages, so that the repeated heading is tested at
// several page breaks and not just at one.
TEST_F(RichPrint, TableHeaderRowsStandAtTheTopOfEveryPage) {
  TRichDocument doc;
  doc.PageSetup().given = true;
  QTextCursor c(&doc.Doc());
  c.insertText(QStringLiteral("Factuur"));
  c.insertBlock();
  const int rijen = 400;
  QTextTableFormat tf;
  tf.setHeaderRowCount(1);
  // One row more than the data needs: row 0 holds the headings, so row r is article r.
  QTextTable* tabel = c.insertTable(rijen + 1, 3, tf);
  const QStringList koppen = {QStringLiteral("Omschrijving"), QStringLiteral("Aantal"), QStringLiteral("Bedrag")};
  for (int k = 0; k < 3; ++k)
    tabel->cellAt(0, k).firstCursorPosition().insertText(koppen[k]);
  for (int r = 1; r <= rijen; ++r) {
    tabel->cellAt(r, 0).firstCursorPosition().insertText(QStringLiteral("Artikel %1").arg(r));
    tabel->cellAt(r, 1).firstCursorPosition().insertText(QString::number(r % 7 + 1));
    tabel->cellAt(r, 2).firstCursorPosition().insertText(QStringLiteral("%1,95").arg(r));
  }
  // The callback checks the order while printing runs: pages are reported from 1 upward without
  // gaps or repeats. The totals are compared afterwards, once the page count is known.
  int gemeld = 0, laatsteAantal = 0;
  TRichPrint afdruk;
  afdruk.OpPagina = [&](int pagina, int aantal) {
    EXPECT_EQ(pagina, gemeld + 1);
    ++gemeld;
    laatsteAantal = aantal;
    return true;
  };
  const int paginas = NaarPdf(doc, QStringLiteral("tabel.pdf"), &afdruk);
  ASSERT_GT(paginas, 5);
  EXPECT_EQ(gemeld, paginas);
  EXPECT_EQ(laatsteAantal, paginas);
  EXPECT_EQ(Paginas(QStringLiteral("tabel.pdf")), paginas);
  const QStringList teksten = PaginaTeksten(QStringLiteral("tabel.pdf"));
  ASSERT_EQ(teksten.size(), paginas);
  // Carries over from page to page and holds the next article not yet seen. If page 1 ends with
  // article 57, page 2 has to contain article 58 below its heading.
  int rij = 1;
  for (int i = 0; i < paginas; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(teksten[i].count(QStringLiteral("Omschrijving")), 1);
    // The header row is the page's first table line.
    const qsizetype kop = teksten[i].indexOf(QStringLiteral("Omschrijving"));
    // The space after the number keeps "Artikel 5 " from matching "Artikel 57". It comes from the
    // gap between the columns in the extracted text.
    const qsizetype eersteRij = teksten[i].indexOf(QStringLiteral("Artikel %1 ").arg(rij));
    EXPECT_GE(eersteRij, 0);
    EXPECT_LT(kop, eersteRij);
    // Takes in the rows on this page and stops at the first one that is not there. A row lost at a
    // page break leaves the counter stuck, so it never reaches 401.
    while (rij <= rijen && teksten[i].contains(QStringLiteral("Artikel %1 ").arg(rij)))
      ++rij;
  }
  EXPECT_EQ(rij, rijen + 1) << "every row printed once";
}

// The barcode is checked in two ways: the picture data inside the PDF must be unscaled, and the
// page turned into an image must still scan.
TEST_F(RichPrint, PicturesAtTheirSizeAndBarcodesScanFromThePage) {
  TRichDocument doc;
  doc.PageSetup().given = true;
  const QImage code = Code39Afbeelding(QStringLiteral("BR110000000005"), 2, false, 300);
  QByteArray png;
  {
    // The buffer sits in its own block so that it is closed before the PNG bytes are used.
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    code.save(&b, "PNG");
  }
  QTextCursor c(&doc.Doc());
  c.insertText(QStringLiteral("Factuur BR110000000005"));
  c.insertBlock();
  QTextImageFormat beeld;
  // The image format refers to its picture by name, so the name AddPicture returns has to be the
  // one set here. As for the size, a picture 600 pixels wide becomes 600 * 96 / 300 = 192 units,
  // or 2 inches, which puts 300 pixels on an inch of paper.
  beeld.setName(doc.AddPicture(png, tPictureKind::pkPng));
  // The picture's size in document units (96 per inch): its physical size.
  beeld.setWidth(code.width() * 96.0 / 300.0);
  beeld.setHeight(code.height() * 96.0 / 300.0);
  c.insertImage(beeld);
  ASSERT_EQ(NaarPdf(doc, QStringLiteral("code.pdf")), 1);

  QByteArray lijst;
  ASSERT_TRUE(test::ToolUitvoer(QStringLiteral("pdfimages"),
                                {QStringLiteral("-list"), Path(QStringLiteral("code.pdf"))}, &lijst));
  // One picture of the barcode's pixels, unscaled: its own width and height.
  const QStringList regels = QString::fromUtf8(lijst).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // pdfimages prints two heading lines and then one line per picture, so three lines mean exactly
  // one picture.
  ASSERT_EQ(regels.size(), 3) << lijst.constData();
  // Columns are padded with spaces, which simplified() reduces to one so that fixed positions
  // work: 3 and 4 are width and height, 9 is interpolation, 12 the horizontal resolution. A
  // missing column gives an empty string and fails its check.
  const QStringList velden = regels[2].simplified().split(QLatin1Char(' '));
  EXPECT_EQ(velden.value(3).toInt(), code.width());
  EXPECT_EQ(velden.value(4).toInt(), code.height());
  // Printed at its physical size: 300 pixels per inch on the paper.
  EXPECT_NEAR(velden.value(12).toDouble(), 300, 2) << regels[2].toStdString();
  // And never smoothed by the viewer either.
  EXPECT_EQ(velden.value(9), QStringLiteral("no")) << regels[2].toStdString();

  const QString map = Path(QStringLiteral("pages"));
  ASSERT_TRUE(QDir().mkpath(map));
  const QStringList paginas = test::PdfPaginaBeelden(Path(QStringLiteral("code.pdf")), 300, map);
  ASSERT_EQ(paginas.size(), 1);
  // The codes found are joined before comparing, so a second or misread code fails the test as
  // surely as none.
  EXPECT_EQ(test::GescandeCodes(paginas[0]).join(QLatin1Char(' ')).toStdString(), "BR110000000005");
}

// The document must reach a third page, or the callback would never ask to stop.
TEST_F(RichPrint, TheCallbackStopsThePrinting) {
  TRichDocument doc;
  Alineas(doc, 300, QStringLiteral("Regel"));
  TRichPrint afdruk;
  int gezien = 0;
  afdruk.OpPagina = [&](int pagina, int) {
    gezien = pagina;
    // True for pages 1 and 2, false for page 3. That the last page seen stays 3 shows the callback
    // was not called again after its refusal.
    return pagina < 3;
  };
  QString fout;
  {
    // A stopped run returns -1 and not the pages done so far, so a caller cannot take a partial
    // print for a complete one.
    QPdfWriter writer(Path(QStringLiteral("stop.pdf")));
    EXPECT_EQ(afdruk.Afdrukken(doc, writer, &fout), -1);
  }
  EXPECT_TRUE(afdruk.Afgebroken());
  EXPECT_EQ(gezien, 3);
  EXPECT_FALSE(fout.isEmpty());
}

// The good conversion comes first because its PDF is the existing file that the failing
// conversions must leave untouched.
TEST_F(RichPrint, AnRtfFileBecomesAPdfFileOrNothingChanges) {
  TRichDocument doc;
  Alineas(doc, 3, QStringLiteral("Geachte heer"));
  test::WriteFile(Path(QStringLiteral("brief.rtf")), WriteRtf(doc));
  QString fout;
  ASSERT_TRUE(RtfBestandNaarPdf(Path(QStringLiteral("brief.rtf")), Path(QStringLiteral("brief.pdf")), &fout))
      << fout.toStdString();
  EXPECT_EQ(Paginas(QStringLiteral("brief.pdf")), 1);
  EXPECT_TRUE(PaginaTeksten(QStringLiteral("brief.pdf"))[0].contains(QStringLiteral("Geachte heer 3")));
  // Its fonts travel inside the PDF.
  QByteArray fonts;
  ASSERT_TRUE(test::ToolUitvoer(QStringLiteral("pdffonts"), {Path(QStringLiteral("brief.pdf"))}, &fonts));
  const QStringList fontRegels = QString::fromUtf8(fonts).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Two heading lines and at least one font: without this minimum the loop below could pass having
  // checked nothing.
  ASSERT_GE(fontRegels.size(), 3);
  for (qsizetype i = 2; i < fontRegels.size(); ++i)
    EXPECT_TRUE(fontRegels[i].contains(QStringLiteral(" yes "))) << fontRegels[i].toStdString();

  // A PDF renamed to .rtf, a missing file, a folder that cannot be written:
  // false with a reason, and the PDF already there stays as it was.
  const QByteArray eerder = test::ReadFile(Path(QStringLiteral("brief.pdf")));
  test::WriteFile(Path(QStringLiteral("nep.rtf")), eerder);
  struct rGeval {
    QString rtf, pdf;
  };
  // The first two cases fail on their source and aim at the existing PDF. The third has a good
  // source, but its target folder does not exist.
  const rGeval gevallen[] = {
      {Path(QStringLiteral("nep.rtf")), Path(QStringLiteral("brief.pdf"))},
      {Path(QStringLiteral("weg.rtf")), Path(QStringLiteral("brief.pdf"))},
      {Path(QStringLiteral("brief.rtf")), Path(QStringLiteral("geen/map/brief.pdf"))},
  };
  for (const rGeval& g : gevallen) {
    // Emptied for each case, or the reason left by an earlier failure would satisfy the check for
    // a message.
    fout.clear();
    EXPECT_FALSE(RtfBestandNaarPdf(g.rtf, g.pdf, &fout)) << g.rtf.toStdString();
    EXPECT_FALSE(fout.isEmpty());
    EXPECT_EQ(test::ReadFile(Path(QStringLiteral("brief.pdf"))), eerder);
  }
}

TEST_F(RichPrint, APrinterOnAPrintQueueGetsTheDocumentsPagesAndPaper) {
  test::TTestCups cups;
  ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
  // The queue has to exist before the QPrinter below names it.
  ASSERT_TRUE(cups.CaptureWachtrijToevoegen(QStringLiteral("Kassa"))) << cups.Error().toStdString();
  cups.ClientenVanDitProces();

  TRichDocument bon;
  bon.PageSetup().given = true;
  bon.PageSetup().paperWidth = 4535;  // 80 x 200 mm
  bon.PageSetup().paperHeight = 11339;
  bon.PageSetup().marginLeft = bon.PageSetup().marginRight = 170;
  Alineas(bon, 80, QStringLiteral("Bonregel"));
  QTextCursor(&bon.MakeHeaderFooter(tHeaderFooter::hfHeader).Doc()).insertText(QStringLiteral("Winkel Centrum"));
  PaginaVoet(bon, tHeaderFooter::hfFooter, QStringLiteral("Page"));

  int paginas = 0;
  {
    // The printer has its own block, so it is gone and its output handed over before the wait for
    // the job begins. The page count is declared outside because the checks need it later.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QStringLiteral("Kassa"));
    printer.setDocName(QStringLiteral("Bon 12"));
    TRichPrint afdruk;
    paginas = afdruk.Afdrukken(bon, printer);
  }
  ASSERT_GT(paginas, 1);
  // The queue handles the job in its own time, so its arrival is waited for. The assertion also
  // guards last(), which must not be called on an empty list.
  ASSERT_TRUE(test::WaitUntil([&] { return !cups.OntvangenJobs().isEmpty(); }, 20000));
  const int job = cups.OntvangenJobs().last();
  ASSERT_TRUE(cups.JobOntvangen(job, 10000));
  const QString pdf = cups.JobDocument(job);
  const QString info = test::PdfInfo(pdf);
  // The line end belongs to the pattern: without it an expected 2 would also match 25 pages.
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\n").arg(paginas)))) << info.toStdString();
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
  ASSERT_TRUE(m.hasMatch()) << info.toStdString();
  EXPECT_NEAR(m.captured(1).toDouble() / 72 * 25.4, 80, 0.5);
  EXPECT_NEAR(m.captured(2).toDouble() / 72 * 25.4, 200, 0.5);
  const QString tekst = test::PdfTekst(pdf);
  EXPECT_EQ(tekst.count(QStringLiteral("Winkel Centrum")), paginas);
  // Both places take the same number, so for three pages this looks for "Page 3 of 3", the footer
  // of the last page.
  EXPECT_TRUE(tekst.contains(QStringLiteral("Page %1 of %1").arg(paginas)));
  EXPECT_TRUE(tekst.contains(QStringLiteral("Bonregel 80")));
}

TEST_F(RichPrint, AMegabyteOfRtfBecomesItsPages) {
  // Some 1 MB of paragraphs in two fonts, with a table every so often, as a
  // long price list or a catalogue page.
  QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}\\fs20\n";
  int regels = 0;
  // The loop runs on size and not on a line count, so the number of paragraphs is known only
  // afterwards. The bounds and the search for the last line therefore use the counter.
  while (rtf.size() < 1024 * 1024) {
    ++regels;
    // Odd paragraphs are set in font 1 and even ones in font 0, so the font changes at every line.
    // The \pard also takes the paragraph after a table row out of the table again.
    rtf += "\\pard\\f" + QByteArray::number(regels % 2) + " Prijslijst regel " + QByteArray::number(regels) +
           " {\\b vet} en {\\i schuin} Lorem ipsum dolor sit amet, consectetur adipiscing elit\\par\n";
    if (regels % 500 == 0)
      rtf += "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Cel A\\cell Cel B\\cell\\row\n";
  }
  rtf += "}";
  test::WriteFile(Path(QStringLiteral("groot.rtf")), rtf);
  QString fout;
  ASSERT_TRUE(RtfBestandNaarPdf(Path(QStringLiteral("groot.rtf")), Path(QStringLiteral("groot.pdf")), &fout))
      << fout.toStdString();
  const int paginas = Paginas(QStringLiteral("groot.pdf"));
  // 10-point lines of some 95 characters, a line each: 50 to 70 a page.
  EXPECT_GT(paginas, regels / 70);
  // The limit of 40 lines a page leaves room for the table rows and for a line that wraps. With
  // 9000 paragraphs the count has to be above 128 and below 225.
  EXPECT_LT(paginas, regels / 40);
  const QStringList teksten = PaginaTeksten(QStringLiteral("groot.pdf"));
  // The space after the number makes this the first paragraph and not number 10 or 100.
  EXPECT_TRUE(teksten.first().contains(QStringLiteral("Prijslijst regel 1 ")));
  EXPECT_TRUE(teksten.last().contains(QStringLiteral("Prijslijst regel %1 ").arg(regels)));
}

TEST_F(RichPrint, AWordProcessorsTemplateConvertsWithItsPageHeadersFieldsAndHeadingRows) {
  // As a word processor writes an invoice: A5 landscape in the first
  // section, a letterhead on the first page only, a footer with PAGE and
  // NUMPAGES fields, and a line table whose heading row repeats.
  QByteArray rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\n"
      "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1800\\margb1400\n"
      "\\sectd\\lndscpsxn\\pgwsxn11906\\pghsxn8391\\headery500\\footery400\\titlepg\n"
      "{\\headerf \\pard\\plain\\f1\\fs28 Briefhoofd Fietsen Jansen\\par}\n"
      "{\\header \\pard\\plain\\f0\\fs18 Vervolg factuur 2026-0042\\par}\n"
      "{\\footer \\pard\\plain\\qc\\f0\\fs16 Pagina {\\field{\\*\\fldinst { PAGE }}{\\fldrslt {1}}} van "
      "{\\field{\\*\\fldinst { NUMPAGES }}{\\fldrslt {1}}}\\par}\n"
      "{\\footerf \\pard\\plain\\qc\\f0\\fs16 Pagina {\\chpgn} van {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt "
      "1}}\\par}\n"
      "\\pard\\plain\\f0\\fs20 Factuur 2026-0042\\par\n"
      "\\trowd\\trhdr\\cellx5000\\cellx7000\\cellx9600\\pard\\intbl\\b Omschrijving\\cell Aantal\\cell Bedrag\\cell"
      "\\row\n";
  // These rows lack \trhdr, so the heading row alone repeats. The \plain ends the bold that the
  // heading row switched on, which would otherwise carry on into the data.
  for (int r = 1; r <= 120; ++r)
    rtf += "\\trowd\\cellx5000\\cellx7000\\cellx9600\\pard\\intbl\\plain\\f0\\fs20 Fietsbel model " +
           QByteArray::number(r) + "\\cell " + QByteArray::number(r % 5 + 1) + "\\cell " + QByteArray::number(r) +
           ",50\\cell\\row\n";
  // The \pard leaves the table, so the total is a paragraph of its own below the last row.
  rtf += "\\pard\\plain\\f0\\fs20 Totaal\\par}";
  test::WriteFile(Path(QStringLiteral("factuur.rtf")), rtf);
  QString fout;
  ASSERT_TRUE(RtfBestandNaarPdf(Path(QStringLiteral("factuur.rtf")), Path(QStringLiteral("factuur.pdf")), &fout))
      << fout.toStdString();

  // The section's size must win over the A4 size given for the whole document. At 20 twips to the
  // point, 11906 x 8391 is 595 x 420 points.
  const QSizeF maat = PaginaMaat(QStringLiteral("factuur.pdf"));
  EXPECT_NEAR(maat.width(), 595, 1);  // A5 turned: 210 x 148 mm
  EXPECT_NEAR(maat.height(), 420, 1);
  const int paginas = Paginas(QStringLiteral("factuur.pdf"));
  ASSERT_GE(paginas, 3);
  const QStringList teksten = PaginaTeksten(QStringLiteral("factuur.pdf"));
  ASSERT_EQ(teksten.size(), paginas);
  EXPECT_TRUE(teksten[0].contains(QStringLiteral("Briefhoofd Fietsen Jansen")));
  EXPECT_FALSE(teksten[0].contains(QStringLiteral("Vervolg factuur")));
  // The first page has its own footer, which writes its page number with \chpgn instead of a PAGE
  // field. Both forms must give the same text, so one check covers all pages.
  for (int i = 0; i < paginas; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(teksten[i].contains(QStringLiteral("Pagina %1 van %2").arg(i + 1).arg(paginas)));
    EXPECT_EQ(teksten[i].count(QStringLiteral("Omschrijving")), 1) << teksten[i].toStdString();
    if (i > 0) {
      EXPECT_TRUE(teksten[i].contains(QStringLiteral("Vervolg factuur 2026-0042")));
      EXPECT_FALSE(teksten[i].contains(QStringLiteral("Briefhoofd")));
    }
  }
  EXPECT_TRUE(teksten.last().contains(QStringLiteral("Totaal")));
  EXPECT_TRUE(teksten.join(QString()).contains(QStringLiteral("Fietsbel model 120")));
}

TEST_F(RichPrint, PageFieldsInTheTextShowThePageTheyStandOn) {
  TRichDocument doc;
  doc.Doc().setDefaultFont(QFont(QStringLiteral("Arial"), 12));
  QTextCursor c(&doc.Doc());
  for (int i = 1; i <= 150; ++i) {
    if (i > 1)
      c.insertBlock();
    // Fields go into every tenth line, spread over the pages, so they have to follow the page
    // breaks. Before printing such a line ends in "[1/1]"; the brackets and slash let the pattern
    // below pick the two numbers apart.
    if (i % 10 == 0) {
      c.insertText(QStringLiteral("Regel %1 op blad [").arg(i));
      VoegPaginaVeldToe(c, tPageField::pfPage);
      c.insertText(QStringLiteral("/"));
      VoegPaginaVeldToe(c, tPageField::pfNumPages);
      c.insertText(QStringLiteral("]"));
    } else {
      c.insertText(QStringLiteral("Regel %1").arg(i));
    }
  }
  const int paginas = NaarPdf(doc, QStringLiteral("velden.pdf"));
  ASSERT_GE(paginas, 3);
  const QStringList teksten = PaginaTeksten(QStringLiteral("velden.pdf"));
  ASSERT_EQ(teksten.size(), paginas);
  int gevonden = 0;
  for (int i = 0; i < paginas; ++i) {
    const QRegularExpression veld(QStringLiteral("Regel \\d+ op blad \\[(\\d+)/(\\d+)\\]"));
    for (auto it = veld.globalMatch(teksten[i]); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      // The number in the text is compared with the page on which the text was found, so a field
      // filled from the wrong page shows up here.
      EXPECT_EQ(m.captured(1).toInt(), i + 1) << m.captured(0).toStdString();
      EXPECT_EQ(m.captured(2).toInt(), paginas) << m.captured(0).toStdString();
      ++gevonden;
    }
  }
  // 150 lines with fields in every tenth make 15. The count also catches fields that vanished or
  // were printed in another form, which the loop would pass over in silence.
  EXPECT_EQ(gevonden, 15);
  // The document itself keeps its fields unfilled: printing changed a copy.
  EXPECT_FALSE(doc.Doc().toPlainText().contains(QStringLiteral("[2/")));
}

TEST_F(RichPrint, ATallHeaderOrFooterPushesTheTextAwayInsteadOfOverlappingIt) {
  TRichDocument doc;
  doc.PageSetup().given = true;
  // Between the header's start at 360 twips and the margin at 720 there are 18 points, far too
  // little for six lines; the footer has the same room. The text area has to shrink for both to
  // fit.
  doc.PageSetup().marginTop = 720;  // half an inch, the header starting at a quarter
  doc.PageSetup().headerY = 360;
  doc.PageSetup().marginBottom = 720;
  doc.PageSetup().footerY = 360;
  QTextCursor kop(&doc.MakeHeaderFooter(tHeaderFooter::hfHeader).Doc());
  QTextCursor voet(&doc.MakeHeaderFooter(tHeaderFooter::hfFooter).Doc());
  for (int i = 1; i <= 6; ++i) {
    if (i > 1) {
      kop.insertBlock();
      voet.insertBlock();
    }
    kop.insertText(QStringLiteral("Kopregel %1").arg(i));
    voet.insertText(QStringLiteral("Voetregel %1").arg(i));
  }
  Alineas(doc, 200, QStringLiteral("Tekstregel"));
  const int paginas = NaarPdf(doc, QStringLiteral("hoog.pdf"));
  ASSERT_GE(paginas, 2);
  const QStringList teksten = PaginaTeksten(QStringLiteral("hoog.pdf"));
  ASSERT_EQ(teksten.size(), paginas);
  for (int i = 0; i < paginas; ++i) {
    SCOPED_TRACE(i);
    // pdftotext gives the lines from top to bottom: the whole header, then
    // the text, then the whole footer, none on the same line as another.
    const QStringList regels = teksten[i].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // -1 means not seen. A page without text or without a footer fails the order checks below,
    // since no line index is less than -1; a missing header would slip through them and is caught
    // by the count of six.
    int laatsteKop = -1, eersteTekst = -1, laatsteTekst = -1, eersteVoet = -1;
    for (int r = 0; r < regels.size(); ++r) {
      const bool isKop = regels[r].contains(QStringLiteral("Kopregel"));
      const bool isTekst = regels[r].contains(QStringLiteral("Tekstregel"));
      const bool isVoet = regels[r].contains(QStringLiteral("Voetregel"));
      // Two kinds on one extracted line would mean they were printed at the same height, that is,
      // over each other.
      EXPECT_LE(int(isKop) + int(isTekst) + int(isVoet), 1) << regels[r].toStdString();
      if (isKop)
        laatsteKop = r;
      if (isTekst && eersteTekst < 0)
        eersteTekst = r;
      if (isTekst)
        laatsteTekst = r;
      if (isVoet && eersteVoet < 0)
        eersteVoet = r;
    }
    EXPECT_LT(laatsteKop, eersteTekst);
    EXPECT_LT(laatsteTekst, eersteVoet);
    EXPECT_EQ(teksten[i].count(QStringLiteral("Kopregel")), 6);
    EXPECT_EQ(teksten[i].count(QStringLiteral("Voetregel")), 6);
  }
}

TEST_F(RichPrint, TemplatesInTheCommonOfficeFontsPrintInTheirMetricTwins) {
  // Arial, Times New Roman and Courier New are not on this system; the
  // Liberation fonts have their widths, so a template's lines break where
  // its author saw them break. They go into the PDF.
  test::WriteFile(Path(QStringLiteral("fonts.rtf")),
                  "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}"
                  "{\\f2\\fmodern Courier New;}}\\pard\\f0 Sans\\par\\pard\\f1 Serif\\par\\pard\\f2 Mono\\par}");
  QString fout;
  ASSERT_TRUE(RtfBestandNaarPdf(Path(QStringLiteral("fonts.rtf")), Path(QStringLiteral("fonts.pdf")), &fout))
      << fout.toStdString();
  QByteArray lijst;
  ASSERT_TRUE(test::ToolUitvoer(QStringLiteral("pdffonts"), {Path(QStringLiteral("fonts.pdf"))}, &lijst));
  const QString fonts = QString::fromUtf8(lijst);
  // A font embedded in part is listed with a tag before its name, so the names are looked for
  // within the list instead of compared whole.
  for (const char* naam : {"LiberationSans", "LiberationSerif", "LiberationMono"})
    EXPECT_TRUE(fonts.contains(QLatin1String(naam))) << naam << "\n" << fonts.toStdString();
}
