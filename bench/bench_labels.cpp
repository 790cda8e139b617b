// bench-labels [--work DIR] [--labels N] [--runs K]
//
// N article labels (1,000 by default) of an administration made by the
// benchmark data generator (name, price, EAN-13 and a QR code of the
// article's code) on the shipped 3 x 8 A4 shelf layout, rendered to a PDF
// file by the label renderer; beside it the same texts and the same barcode
// modules drawn with QPainter straight onto a QPdfWriter, every bar and
// module computed beforehand, so that the direct road does nothing but
// draw. Prints the median of the runs of each and:
//   labels: 1,000 labels to PDF in T ms, N labels/s; ratio to drawing them directly R
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"

#include "platform/barcode/U_Ean13.h"
#include "platform/barcode/U_QRCode.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_MemTable.h"
#include "platform/print/U_LabelLayout.h"
#include "platform/print/U_LabelRender.h"
#include "schema/U_DataVersion.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace brevanto;
using bench::Mediaan;
using bench::Say;

namespace {

// One article as the texts to print; the price already has its decimal comma, and code is what the
// QR symbol encodes.
struct rArtikel {
  QString naam, prijs, barcode, code;
};

// What the direct road draws of one label, in device pixels from the
// label's corner: its texts and every bar and module.
struct rGetekend {
  // vlaggen holds the Qt alignment flags that are handed to drawText unchanged.
  struct rTekst {
    QRectF vak;
    int vlaggen;
    QString tekst;
    int font;  // index into the fonts
  };
  std::vector<rTekst> teksten;
  std::vector<QRectF> balken;
};

// Returns the first item of the kind; b matters only when the kind is a barcode. The pointer leads
// into l.items, so it holds only while the layout stays unchanged, and it is null when nothing
// matches.
const rLabelItem* ItemVan(const rLabelLayout& l, tLabelItemSoort soort, tLabelBarcode b = tLabelBarcode::lbCode39) {
  for (const rLabelItem& i : l.items)
    if (i.soort == soort && (soort != tLabelItemSoort::likBarcode || i.barcode == b))
      return &i;
  return nullptr;
}

// Binding the font to the device makes its point size, and any metrics taken from it, follow the
// PDF's resolution instead of the screen's.
QFont Font(const rLabelLettertype& l, QPaintDevice* d) {
  QFont f(l.familie);
  f.setPointSizeF(l.punten);
  f.setBold(l.vet);
  return QFont(f, d);
}

// The direct road's drawing of every label, prepared beforehand: the same
// boxes, fonts and module sizes the layout gives.
std::vector<rGetekend> Voorbereiden(const rLabelLayout& l, const std::vector<rArtikel>& artikelen, double px,
                                    QPaintDevice* device, std::vector<QFont>& fonts) {
  const rLabelItem* naam = ItemVan(l, tLabelItemSoort::likTekst);
  const rLabelItem* maat = ItemVan(l, tLabelItemSoort::likVeld);
  const rLabelItem* ean = ItemVan(l, tLabelItemSoort::likBarcode, tLabelBarcode::lbEan13);
  const rLabelItem* qr = ItemVan(l, tLabelItemSoort::likBarcode, tLabelBarcode::lbQR);
  // The price is a text item like the name, so it is recognised by "Price" in its text; the last
  // match wins. The name is simply the first text item, which makes the order of items in the
  // layout matter.
  const rLabelItem* prijs = nullptr;
  for (const rLabelItem& i : l.items)
    if (i.soort == tLabelItemSoort::likTekst && i.tekst.contains(QLatin1String("Price")))
      prijs = &i;
  if (!naam || !maat || !ean || !qr || !prijs)
    throw std::runtime_error("the shelf layout lacks its name, price, EAN-13 or QR item");
  // The order is fixed: 0 for the name, 1 for the price, 2 for the digits under the EAN-13. The
  // last value of each rTekst refers to it.
  fonts = {Font(naam->lettertype, device), Font(prijs->lettertype, device), Font(ean->lettertype, device)};
  // Converts a box from millimetres to device pixels. At 1200 dpi px is about 47.24, so 30 mm
  // becomes about 1417 pixels.
  const auto vak = [px](const rLabelItem* i) {
    return QRectF(i->vak.x() * px, i->vak.y() * px, i->vak.width() * px, i->vak.height() * px);
  };
  std::vector<rGetekend> uit;
  uit.reserve(artikelen.size());
  for (const rArtikel& a : artikelen) {
    rGetekend g;
    g.teksten.push_back({vak(naam), int(naam->uitlijning), a.naam, 0});
    g.teksten.push_back({vak(prijs), int(prijs->uitlijning), QStringLiteral("€ ") + a.prijs, 1});
    // EAN-13: 113 modules with the quiet zones, on whole pixels.
    const QRectF e = vak(ean);
    // The 113 modules are 11 of quiet zone, 95 of symbol and 7 of quiet zone. Rounding down keeps
    // the symbol inside its box: 1417 pixels give modules of 12, using 1356 and leaving 61 to be
    // split over both sides.
    const int m = static_cast<int>(std::floor(e.width() / 113));
    const QFontMetricsF fm(fonts[2]);
    // The bars give up one line of the digit font, which is drawn below them.
    const int hoogte = static_cast<int>(std::floor(e.height() - fm.ascent() - fm.descent()));
    const double links = std::round(e.x() + (e.width() - 113 * m) / 2.0);
    const double x0 = links + 11 * m;
    tEan13Modules bits;
    const QString code = Ean13Code(a.barcode);
    Ean13Modules(code, bits);
    // Adjacent modules as one bar, as few rectangles as the symbol allows.
    for (int i = 0; i < 95;) {
      if (!bits[i]) {
        ++i;
        continue;
      }
      // j stops at the first light module or at 95, and i continues from there. Dark modules 1 and
      // 2 thus become one rectangle, two modules wide.
      int j = i;
      while (j < 95 && bits[j])
        ++j;
      g.balken.emplace_back(x0 + i * m, std::round(e.y()), (j - i) * m, hoogte);
      i = j;
    }
    // The left six digits stand under modules 3 to 44 and the right six under 50 to 91, between
    // the guard bars. For 8712345678906 these are 712345 and 678906.
    g.teksten.push_back({QRectF(x0 + 3 * m, e.y() + hoogte, 42 * m, e.bottom() - e.y() - hoogte),
                         int(Qt::AlignHCenter | Qt::AlignTop), code.mid(1, 6), 2});
    g.teksten.push_back({QRectF(x0 + 50 * m, e.y() + hoogte, 42 * m, e.bottom() - e.y() - hoogte),
                         int(Qt::AlignHCenter | Qt::AlignTop), code.mid(7, 6), 2});
    // The leading digit stands in the left quiet zone, right-aligned in a box of 10 of its 11
    // modules, so one module stays free before the first bar.
    g.teksten.push_back({QRectF(links, e.y() + hoogte, 10 * m, e.bottom() - e.y() - hoogte),
                         int(Qt::AlignRight | Qt::AlignTop), code.left(1), 2});
    // QR with its quiet zone of four modules.
    const QImage beeld = QRCodeImage(a.code, 1);
    const QRectF q = vak(qr);
    const int n = beeld.width();
    // n + 8 counts four quiet modules on each side. A symbol of 21 modules in a box of 900 pixels
    // gets 900 / 29, rounded down to 31 pixels per module; the remaining pixel is split by the
    // centring below.
    const int qm = static_cast<int>(std::floor(std::min(q.width(), q.height()) / (n + 8)));
    const double qx = std::round(q.x() + (q.width() - (n + 8) * qm) / 2.0) + 4 * qm;
    const double qy = std::round(q.y() + (q.height() - (n + 8) * qm) / 2.0) + 4 * qm;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n;) {
        // The image is black and white, so one colour channel tells dark from light.
        if (qRed(beeld.pixel(x, y)) >= 128) {
          ++x;
          continue;
        }
        // Dark modules are joined within a row only, so a dark block three rows high still gives
        // three rectangles.
        int e2 = x;
        while (e2 < n && qRed(beeld.pixel(e2, y)) < 128)
          ++e2;
        g.balken.emplace_back(qx + x * qm, qy + y * qm, (e2 - x) * qm, qm);
        x = e2;
      }
    uit.push_back(std::move(g));
  }
  return uit;
}

// Unlike in Direct, the clock starts before the writer is made, so everything LabelsRenderen does
// with the layout and the rows counts. A failure is thrown with its message and ends the benchmark
// in main.
double LabelRenderer(const rLabelLayout& l, TMemTable& rijen, const QString& pdf) {
  QElapsedTimer t;
  t.start();
  QPdfWriter w(pdf);
  QString fout;
  if (!LabelsRenderen(l, rijen, w, {}, &fout))
    throw std::runtime_error(fout.toStdString());
  return t.nsecsElapsed() / 1e6;
}

double Direct(const rLabelLayout& l, const std::vector<rArtikel>& artikelen, const QString& pdf) {
  // Preparing (encoding, measuring) happens before the clock starts.
  QPdfWriter w(pdf);
  // Without margins the painter's origin is the corner of the paper, which the cell positions in
  // millimetres count from.
  w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
  const double px = w.logicalDpiX() / 25.4;
  std::vector<QFont> fonts;
  // Prepared against the same writer that is drawn on, so fonts and pixel sizes agree with it.
  const std::vector<rGetekend> labels = Voorbereiden(l, artikelen, px, &w, fonts);
  QElapsedTimer t;
  t.start();
  QPainter p(&w);
  const int perVel = l.LabelsPerVel();
  for (size_t i = 0; i < labels.size(); ++i) {
    // On a sheet of 24, label 23 fills the last cell and label 24 gets cell 0 on a new page. The
    // test on i keeps the first page from being left blank.
    const int cel = static_cast<int>(i % perVel);
    if (i > 0 && cel == 0)
      w.newPage();
    const QRectF c = l.CelMm(cel);
    const QPointF hoek(c.x() * px, c.y() * px);
    for (const auto& tk : labels[i].teksten) {
      p.setFont(fonts[tk.font]);
      p.drawText(tk.vak.translated(hoek), tk.vlaggen, tk.tekst);
    }
    for (const QRectF& b : labels[i].balken)
      p.fillRect(b.translated(hoek), Qt::black);
  }
  // Ending the painter completes the PDF, so it has to happen before the clock is read.
  p.end();
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const QString work = bench::PrepareBenchPlaces(argc, argv, QStringLiteral("/tmp/brevanto-bench-labels"));
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption workOption(QStringLiteral("work"), QStringLiteral("Work folder."), QStringLiteral("DIR"));
  const QCommandLineOption labelsOption(QStringLiteral("labels"), QStringLiteral("Labels to print."),
                                        QStringLiteral("N"), QStringLiteral("1000"));
  const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs."), QStringLiteral("K"),
                                      QStringLiteral("7"));
  parser.addOptions({workOption, labelsOption, runsOption});
  parser.process(app);
  bench::InstallBenchPresenter();
  // Text that is no number converts to 0, so it counts as 1, like zero and negative values. For
  // the runs this also guarantees at least one timed sample.
  const int aantal = std::max(1, parser.value(labelsOption).toInt());
  const int runs = std::max(1, parser.value(runsOption).toInt());

  try {
    const QString folder = work + QStringLiteral("/admin");
    // Versions.ini is written last, so its presence means the administration was finished. A
    // folder without it is removed and made again; a finished one is reused by later runs.
    if (!QFile::exists(folder + QStringLiteral("/Versions.ini"))) {
      std::printf("making %s\n", qPrintable(folder));
      QDir(folder).removeRecursively();
      bench::rBenchDataOptions options;
      options.folder = folder;
      // At least 1,000 articles are made, so a first run with few labels leaves an administration
      // that also serves the default.
      options.articles = std::max(aantal, 1000);
      options.customers = 10;
      bench::MakeBenchAdministration(options, Say);
      WriteDataVersion(VersionsIniFile(folder), cCurrentDataVersion);
    }
    std::vector<rArtikel> artikelen;
    {
      auto db = TDbConnection::Open(bench::LocalDatabaseParams(folder));
      const TDbResult r = db->Execute(
          QStringLiteral("SELECT Omschrijving, Prijs, Barcode, Artikelcode FROM Artikels ORDER BY Nummer LIMIT ?"),
          {aantal});
      // The order of the selected columns must match the members of rArtikel. A price of 12.5
      // becomes "12,50".
      for (const TDbRow& rij : r.rows)
        artikelen.push_back({rij[0].ToText(), QString::number(rij[1].ToDouble(), 'f', 2).replace('.', ','),
                             rij[2].ToText(), rij[3].ToText()});
    }
    // A reused administration can be too small: one made with 1,000 articles cannot serve --labels
    // 2000, and another work folder is then needed.
    if (static_cast<int>(artikelen.size()) < aantal)
      throw std::runtime_error("the administration has too few articles");

    rLabelLayout layout;
    QString fout;
    const QString bestand = QStringLiteral(BREVANTO_SOURCE_DIR "/share/documents/labels/articles/schaplabel-qr.lbl");
    if (!LabelLayoutLezen(bestand, layout, &fout))
      throw std::runtime_error(fout.toStdString());
    TMemTable rijen;
    rijen.Name = QStringLiteral("ArtikelLabels");
    for (const char* v : {"ArtName", "ArtMeasure", "ArtPriceincvat", "ArtBarcode", "ArtArticlecode"})
      rijen.AddField(QLatin1String(v), ftString, 100);
    rijen.Open();
    for (const rArtikel& a : artikelen) {
      rijen.Append();
      rijen.FieldByName(QStringLiteral("ArtName")).SetAsString(a.naam);
      rijen.FieldByName(QStringLiteral("ArtPriceincvat")).SetAsString(a.prijs);
      rijen.FieldByName(QStringLiteral("ArtBarcode")).SetAsString(a.barcode);
      rijen.FieldByName(QStringLiteral("ArtArticlecode")).SetAsString(a.code);
      rijen.Post();
    }

    const QString pdf = work + QStringLiteral("/labels.pdf");
    const QString pdfDirect = work + QStringLiteral("/direct.pdf");
    std::vector<double> renderer, direct;
    for (int run = 0; run <= runs; ++run) {  // run 0 warms fonts and caches
      // Both roads run in turn within each pass, so a slow spell of the machine tends to touch
      // both. With the default of 7, eight passes run and seven count.
      const double a = LabelRenderer(layout, rijen, pdf);
      const double b = Direct(layout, artikelen, pdfDirect);
      if (run > 0) {
        renderer.push_back(a);
        direct.push_back(b);
      }
    }
    const double t = Mediaan(renderer);
    const double d = Mediaan(direct);
    std::printf("renderer %.1f ms, direct %.1f ms (medians of %d)\n", t, d, runs);
    // 1,000 labels in 250 ms print as 4,000 labels/s. A ratio above 1 is what the renderer costs
    // beyond the bare drawing.
    std::printf("labels: %s labels to PDF in %.0f ms, %.0f labels/s; ratio to drawing them directly %.2f\n",
                qPrintable(QLocale(QLocale::English).toString(aantal)), t, aantal / (t / 1000.0), t / d);
    // Only the two PDFs go; the administration stays for the next run.
    QFile::remove(pdf);
    QFile::remove(pdfDirect);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-labels: %s\n", e.what());
    return 1;
  }
  return 0;
}
