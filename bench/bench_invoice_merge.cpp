// Merges the shipped Dutch invoice template with 20, 200 and 2,000 lines
// (texts as real invoice lines, two VAT rows, the barcode pictures), filled
// through the print module's own routines, to RTF and converts the result
// to PDF. Beside it stands writing the merged RTF's bytes to a file, the
// physical limit of producing the document. Medians of several runs:
//   invoice-merge: 200 lines RTF X ms, PDF Y ms; ratio to writing the bytes W;
//   ratio 2,000 to 200 lines RTF Rr, PDF Rp
// Goals: Y < 1,000 ms; Rr and Rp at most 12 (linear).

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_RichPrint.h"
#include "platform/rtf/U_RichText.h"
#include "platform/rtf/U_Rtf.h"
#include "platform/rtf/U_RtfMerge.h"
#include "relations/U_DataMod_Print.h"

using namespace brevanto;

namespace {

// Takes its samples by value, so sorting leaves the caller's vector in run order. Seven runs give
// index 3, the true middle; an even count gives the upper of the two middle values, and an empty
// vector gives 0.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Turns whole cents into Dutch text with two decimals: 123456 becomes "1.234,56".
QString Amount(qint64 cents) {
  return QLocale(QLocale::Dutch).toString(cents / 100.0, 'f', 2);
}

// Fills the print module with one invoice of the given number of lines.
void FillInvoice(TDataMod_Print& dm, const QString& sjabloon, int lines) {
  // Measure calls this for 20, 200 and 2,000 lines on the same dm, so the files are closed and
  // opened again before each new invoice.
  dm.FactBestandenSluiten();
  dm.FactBestandenOpenen(QString(), QString());
  dm.NieuweFact(sjabloon, 1);
  rFactgegevens g;
  g.CustCompanyname = QStringLiteral("Tuincentrum De Groene Vingers B.V.");
  g.CustAddressBeginning = QStringLiteral("T.a.v.");
  g.CustBeginning = QStringLiteral("Geachte heer");
  g.CustName = QStringLiteral("van");
  g.CustSalutationName = QStringLiteral("Dijk");
  g.CustStreetNumber = QStringLiteral("Kerkstraat 12");
  g.CustZipcode = QStringLiteral("3512 AB");
  g.CustTown = QStringLiteral("Utrecht");
  g.CustCountry = QStringLiteral("Nederland");
  g.CustDebtorNumber = QStringLiteral("10234");
  g.CustVatnmber = QStringLiteral("NL001234567B01");
  g.InvDate = QStringLiteral("28-12-2026");
  g.InvNumber = QStringLiteral("20260417");
  g.InvOrdercode = QStringLiteral("WEB-88123");
  g.InvReferencecustomer = QStringLiteral("Voorjaarsbestelling");
  g.InvTermofpaymentLastday = QStringLiteral("11-01-2027");
  g.InvNotes = QStringLiteral("Levering in twee delen; de tweede zending volgt na ontvangst.");
  g.InvFooter = QStringLiteral("IBAN NL91 ABNA 0417 1643 00 - KvK 30123456");
  g.VAT = true;
  g.cInternalNr = 417;
  qint64 total = 0;
  // The lines wait here because the invoice row and the VAT rows, which are written first, need
  // the total of all lines.
  std::vector<rFactline> rows;
  for (int i = 0; i < lines; ++i) {
    rFactline r;
    const qint64 price = 195 + (i * 37) % 4800;
    const int number = 1 + i % 7;
    r.cNumber = QString::number(number);
    r.Articlecode = QStringLiteral("ART-%1").arg(10000 + i);
    r.DeName = QStringLiteral("Terracotta bloempot %1 cm, vorstbestendig, met schotel").arg(12 + i % 40);
    r.Priceincvat = Amount(price);
    r.Amountincvat = Amount(price * number);
    r.DiscountPerc = i % 5 == 0 ? QStringLiteral("10") : QString();
    r.Extrainfo = i % 9 == 0 ? QStringLiteral("Nalevering week 3") : QString();
    r.VatPercentage = i % 4 == 0 ? QStringLiteral("9") : QStringLiteral("21");
    total += price * number;
    rows.push_back(r);
  }
  g.InvTotalamountincvat = Amount(total);
  // Takes the VAT out of an inclusive total at 21%: 12100 cents give 10000. Multiplying before the
  // whole-number division keeps the loss under one cent.
  g.InvTotalamountexvat = Amount(total * 100 / 121);
  dm.FactgegevensToekennen(g);
  dm.Fact.Post();
  dm.NieuweFactvat(QStringLiteral("21"), QStringLiteral("Hoog"), Amount(total * 21 / 121), Amount(total * 100 / 121),
                   Amount(total));
  dm.NieuweFactvat(QStringLiteral("9"), QStringLiteral("Laag"), Amount(total * 9 / 109 / 4), Amount(total / 4),
                   Amount(total / 4));
  for (const rFactline& r : rows)
    dm.NieuweFactline(r);
}

// Times are medians in milliseconds. pdf counts from the start of the merge, so it includes the
// rtf time; bytes is the size of the last merged RTF.
struct rFigures {
  double rtf = 0;
  double pdf = 0;
  double write = 0;
  qint64 bytes = 0;
};

// Fills the invoice once, outside the clock, then repeats merge, conversion and plain write. Runs
// of one size overwrite the same files, whose names carry the line count; main later opens
// factuur-20.rtf by that name. A failed merge or conversion ends the program, so no median rests
// on a failed run.
rFigures Measure(TDataMod_Print& dm, TRtfMerge& engine, const QString& sjabloon, const QString& folder, int lines,
                 int runs) {
  FillInvoice(dm, sjabloon, lines);
  // The engine is shared by all three sizes, so its variables are reset and then set again from
  // what FillInvoice left in dm.
  engine.WisVariabelen();
  for (const tMergeVariabele& v : std::as_const(dm.MergeVariabelen))
    engine.ZetVariabele(v.first, v.second);
  std::vector<double> rtf, pdf, write;
  rFigures f;
  for (int run = 0; run < runs; ++run) {
    const QString out = QDir(folder).filePath(QStringLiteral("factuur-%1.rtf").arg(lines));
    const QString pdfOut = QDir(folder).filePath(QStringLiteral("factuur-%1.pdf").arg(lines));
    QString fout;
    QElapsedTimer t;
    t.start();
    if (!engine.Samenvoegen(sjabloon, out, &fout)) {
      std::fprintf(stderr, "merge failed: %s\n", qPrintable(fout));
      std::exit(1);
    }
    rtf.push_back(t.nsecsElapsed() / 1e6);
    t.restart();
    if (!RtfBestandNaarPdf(out, pdfOut, &fout)) {
      std::fprintf(stderr, "PDF failed: %s\n", qPrintable(fout));
      std::exit(1);
    }
    // Adds this run's merge time, which must already be in rtf: a 40 ms merge and a 300 ms
    // conversion count as 340 ms.
    pdf.push_back(rtf.back() + t.nsecsElapsed() / 1e6);
    // The physical limit: the same bytes written to a file.
    QFile in(out);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    f.bytes = bytes.size();
    // Restarted after the read, so only opening, writing and closing the copy count. The close
    // belongs inside the clock because QFile buffers writes and flushes them there.
    t.restart();
    QFile copy(QDir(folder).filePath(QStringLiteral("bytes-%1.rtf").arg(lines)));
    copy.open(QIODevice::WriteOnly);
    copy.write(bytes);
    copy.close();
    write.push_back(t.nsecsElapsed() / 1e6);
  }
  f.rtf = Median(rtf);
  f.pdf = Median(pdf);
  f.write = Median(write);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString sjabloon = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QStringLiteral(BREVANTO_SOURCE_DIR "/share/documents/nl/factuur.rtf");
  if (!QFileInfo(sjabloon).isFile()) {
    std::fprintf(stderr, "no template %s\n", qPrintable(sjabloon));
    return 1;
  }
  QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/bench-invoice-merge-XXXXXX"));
  TDataMod_Print dm;
  TRtfMerge engine;
  // The engine is given pointers to the data sets inside dm. dm is declared before engine and is
  // therefore destroyed after it.
  for (TPrintDataset* ds : {&dm.Fact, &dm.Factvat, &dm.Factlines, &dm.User})
    engine.ZetDataset(ds->Name, ds);
  // Ties the invoice lines, and below them the VAT rows, to their invoice through the Factnr both
  // sides carry.
  engine.ZetDetail(QStringLiteral("Factlines"), QStringLiteral("Fact"),
                   {{QStringLiteral("Factnr"), QStringLiteral("Factnr")}});
  engine.ZetDetail(QStringLiteral("Factvat"), QStringLiteral("Fact"),
                   {{QStringLiteral("Factnr"), QStringLiteral("Factnr")}});

  // The smallest size goes first, so a wrong merge is found before the long runs start.
  const rFigures f20 = Measure(dm, engine, sjabloon, folder.path(), 20, 7);
  {
    // A merge that left markers would make the figures meaningless.
    QFile merged(QDir(folder.path()).filePath(QStringLiteral("factuur-20.rtf")));
    merged.open(QIODevice::ReadOnly);
    TRichDocument doc;
    ReadRtf(merged.readAll(), doc);
    const QString text = PlainText(doc);
    const QRegularExpression marker(QStringLiteral(R"(\\[A-Za-z]+([:.(]|\\))"));
    const QRegularExpressionMatch left = marker.match(text);
    // The second test is needed because an empty or truncated text holds no markers either; it
    // asks for the first line's article.
    if (left.hasMatch() || !text.contains(QStringLiteral("Terracotta bloempot 12 cm"))) {
      std::fprintf(stderr, "the merged invoice is wrong (%s):\n%s\n", qPrintable(left.captured(0)), qPrintable(text));
      return 1;
    }
  }
  const rFigures f200 = Measure(dm, engine, sjabloon, folder.path(), 200, 7);
  const rFigures f2000 = Measure(dm, engine, sjabloon, folder.path(), 2000, 5);
  std::printf("  20 lines: RTF %.1f ms, PDF %.1f ms, writing %lld bytes %.2f ms\n", f20.rtf, f20.pdf,
              static_cast<long long>(f20.bytes), f20.write);
  std::printf("  200 lines: RTF %.1f ms, PDF %.1f ms, writing %lld bytes %.2f ms\n", f200.rtf, f200.pdf,
              static_cast<long long>(f200.bytes), f200.write);
  std::printf("  2,000 lines: RTF %.1f ms, PDF %.1f ms, writing %lld bytes %.2f ms\n", f2000.rtf, f2000.pdf,
              static_cast<long long>(f2000.bytes), f2000.write);
  // Ten times the lines should cost about ten times the time: 30 ms growing to 300 ms prints 10.0.
  // A zero denominator prints 0 instead of dividing.
  std::printf(
      "invoice-merge: 200 lines RTF %.1f ms, PDF %.1f ms; ratio to writing the bytes %.1f; ratio 2,000 to 200 lines "
      "RTF %.1f, PDF %.1f\n",
      f200.rtf, f200.pdf, f200.write > 0 ? f200.rtf / f200.write : 0, f200.rtf > 0 ? f2000.rtf / f200.rtf : 0,
      f200.pdf > 0 ? f2000.pdf / f200.pdf : 0);
  return 0;
}
