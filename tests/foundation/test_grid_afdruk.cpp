// The print link over a grid view on an administration of real size, on
// both engines: printed through the print dialog on a capture queue of the
// test's own print system and read back by poppler's tools (the paper and
// its pages by pdfinfo, the title, header and footer fields, page numbers,
// groups and totals by pdftotext, the margins and the shaded group rows by
// pdftoppm), the preview, a queue whose own paper is A4 under a layout of
// 80 mm, no queue at all, a cancelled dialog, and a grid of thousands of
// rows printed a bounded part at a time.
#include "data/datamodule/MBTable.h"
#include "foundation/U_GridAfdruk.h"
#include "foundation/U_GridWalker.h"
#include "foundation/U_brcxGrid.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/ui/U_GridTableView.h"
#include "support/U_TestCups.h"
#include "support/U_TestHttpServers.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestLezers.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QDialog>
#include <QImage>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace brevanto;

namespace {

// Sales lines well past a page of the walker and a part of the printing.
constexpr test::rBenchGrootte kGrootte{300, 60, 5000};

class TLijstVenster : public QDialog {
 public:
  explicit TLijstVenster(TDataSet* verkoop) {
    setObjectName(QStringLiteral("LijstVenster"));
    grid = new TbrcxGrid(QStringLiteral("Grid_Lijst"), this);
    view = grid->AddView(QStringLiteral("View_Lijst"), verkoop);
    (new QVBoxLayout(this))->addWidget(grid);
    resize(900, 500);
  }
  TbrcxGrid* grid;
  TcxGridDBTableView* view;
};

// A group of the test's own making: its caption, rows and total.
struct rGroep {
  QString kop;
  qint64 rijen = 0;
  qint64 som = 0;  // raw, ten-thousandths
};

class GridAfdruk : public ::testing::TestWithParam<tDbEngine> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
    for (const char* q : {"Kantoor", "Kassa"})
      ASSERT_TRUE(cups.CaptureWachtrijToevoegen(QString::fromLatin1(q))) << cups.Error().toStdString();
    ASSERT_TRUE(test::RunTool(test::FindTool("lpadmin"), {"-h", cups.Server(), "-d", "Kantoor"}));
    cups.ClientenVanDitProces();
    QString fout;
    admin = test::BenchAdministratieOpenen(kGrootte, map.filePath(QStringLiteral("Winkel")), GetParam(), fout);
    ASSERT_NE(admin, nullptr) << fout.toStdString();
    // The generator's lines are of one tariff and no customer: here they
    // get three tariffs and a dozen customers to group on.
    Db().Execute(QStringLiteral(
        "UPDATE Verkoop SET Klantnr = 1 + Nummer % 12, btwnaam = CASE WHEN Nummer % 3 = 0 THEN 'Laag' "
        "WHEN Nummer % 7 = 0 THEN 'Nul' ELSE 'Hoog' END"));
    verkoop = std::make_unique<TMBTable>(&admin->DataMod().EDBDatabase);
    verkoop->SetTableName(QStringLiteral("Verkoop"));
    verkoop->SetIndexName(QStringLiteral("Artikelnr"));
    verkoop->Open();
    venster = std::make_unique<TLijstVenster>(verkoop.get());
  }
  void TearDown() override {
    venster.reset();
    verkoop.reset();
    admin.reset();
  }
  TDbConnection& Db() { return admin->DataMod().EDBDatabase.Connection(); }
  TcxGridDBTableView& View() { return *venster->view; }

  // The window shows the lines of the first tenth of the articles.
  void KleinBereik() {
    const TDbResult r = Db().Execute(QStringLiteral("SELECT min(Artikelnr), max(Artikelnr) FROM Verkoop"));
    van = r.rows[0][0].ToInt64();
    tot = van + (r.rows[0][1].ToInt64() - van) / 10;
    verkoop->SetRange({TDbValue(van)}, {TDbValue(tot)});
  }
  // Only these columns show, in this order.
  void Kolommen(const QStringList& velden) {
    for (const QString& v : View().ColumnFields())
      View().SetColumnVisible(v, velden.contains(v, Qt::CaseInsensitive));
    QHeaderView* h = View().horizontalHeader();
    for (int i = 0; i < velden.size(); ++i)
      h->moveSection(h->visualIndex(View().ColumnOfField(velden[i])), i);
  }
  // Grouped on the VAT name and then the customer (descending), the
  // amount summed per group and in the footer.
  void Groeperen(TGridPrintLink& link) {
    View().ShowFooter = true;
    ASSERT_TRUE(View().SetSummary(QStringLiteral("Bedrag"), TDataSet::agSum));
    ASSERT_TRUE(View().SetGroupSummary(QStringLiteral("Bedrag"), TDataSet::agSum));
    ASSERT_TRUE(View().GroupBy(QList<TcxGridDBTableView::TGroupLevel>{{QStringLiteral("btwnaam"), false},
                                                                       {QStringLiteral("Klantnr"), true}}));
    link.Component = &View();
    link.SetDisplayFormat(QStringLiteral("Bedrag"), QStringLiteral("#,##0.00"));
  }

  // The groups as the test reads them from the lines of the range: each
  // VAT name with its customers (descending) and their rows and totals.
  struct rVerwacht {
    std::vector<std::pair<rGroep, std::vector<rGroep>>> groepen;
    qint64 rijen = 0;
    qint64 som = 0;
  };
  rVerwacht Verwacht() {
    const TDbResult r = Db().Execute(
        QStringLiteral("SELECT btwnaam, Klantnr, Bedrag FROM Verkoop WHERE Artikelnr BETWEEN ? AND ?"),
        {TDbValue(van), TDbValue(tot)});
    std::map<QString, std::map<qint64, rGroep, std::greater<>>> per;
    rVerwacht v;
    for (const TDbRow& rij : r.rows) {
      const qint64 bedrag = rij[2].IsNull() ? 0 : rij[2].ToDecimalRaw();
      rGroep& g = per[rij[0].ToText()][rij[1].ToInt64()];
      ++g.rijen;
      g.som += bedrag;
      ++v.rijen;
      v.som += bedrag;
    }
    const QString btw = verkoop->FieldByName(QStringLiteral("btwnaam")).DisplayLabel();
    const QString klant = verkoop->FieldByName(QStringLiteral("Klantnr")).DisplayLabel();
    for (auto& [naam, klanten] : per) {
      rGroep buiten;
      std::vector<rGroep> binnen;
      for (auto& [nummer, g] : klanten) {
        g.kop = QStringLiteral("%1: %2 (%3)").arg(klant).arg(nummer).arg(g.rijen);
        buiten.rijen += g.rijen;
        buiten.som += g.som;
        binnen.push_back(g);
      }
      buiten.kop = QStringLiteral("%1: %2 (%3)").arg(btw, naam).arg(buiten.rijen);
      v.groepen.emplace_back(buiten, binnen);
    }
    return v;
  }

  // An amount as "#,##0.00" writes it in the user's settings, made here.
  static QString Bedrag(qint64 raw) {
    const TFormatSettings s = UserFormatSettings();
    const qint64 centen = (raw >= 0 ? raw + 50 : raw - 50) / 100;
    QString geheel = QString::number(std::abs(centen) / 100);
    for (int i = static_cast<int>(geheel.size()) - 3; i > 0; i -= 3)
      geheel.insert(i, s.ThousandSeparator);
    return (centen < 0 ? QStringLiteral("-") : QString()) + geheel + s.DecimalSeparator +
           QStringLiteral("%1").arg(std::abs(centen) % 100, 2, 10, QLatin1Char('0'));
  }

  // Prints through the print dialog, choosing the queue in it as a user
  // would; the job that arrives, with its document in *pdf.
  test::TTestCups::rCaptureJob Afdrukken(TGridPrintLink& link, const QString& wachtrij, QString* pdf) {
    scope->AnswerForm(QDialog::Accepted, [wachtrij](QDialog& d) {
      auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
      ASSERT_NE(printers, nullptr);
      ASSERT_GE(printers->findText(wachtrij), 0);
      printers->setCurrentIndex(printers->findText(wachtrij));
      static_cast<QPrintDialog&>(d).accept();
    });
    EXPECT_TRUE(link.Print()) << scope->MessageNumbers().join(",").toStdString();
    EXPECT_EQ(scope->Forms().value(scope->Forms().size() - 1), "PrintDialog");
    return cups.VolgendeJob(gezien, pdf, 60000);
  }

  static QStringList Paginas(const QString& pdf) {
    QStringList p = test::PdfTekst(pdf).split(QLatin1Char('\f'));
    while (!p.isEmpty() && p.last().trimmed().isEmpty())
      p.removeLast();
    return p;
  }
  static QStringList Regels(const QString& pagina) {
    QStringList r;
    for (const QString& l : pagina.split(QLatin1Char('\n')))
      if (!l.trimmed().isEmpty())
        r << l;
    return r;
  }
  // The page sizes pdfinfo gives, in points.
  static QList<QSizeF> Papier(const QString& pdf, int paginas) {
    const QString info = test::PdfInfo(pdf, {"-f", "1", "-l", QString::number(paginas)});
    QList<QSizeF> maten;
    static const QRegularExpression re(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    for (auto m = re.globalMatch(info); m.hasNext();) {
      const auto g = m.next();
      maten << QSizeF(g.captured(1).toDouble(), g.captured(2).toDouble());
    }
    return maten;
  }

  test::TScriptedPresenterScope scope;
  test::TTestCups cups;
  qsizetype gezien = 0;
  QTemporaryDir map;
  std::unique_ptr<test::TTestAdministratie> admin;
  std::unique_ptr<TMBTable> verkoop;
  std::unique_ptr<TLijstVenster> venster;
  qint64 van = 0, tot = 0;
};

const QRegularExpression kRijRegel(QStringLiteral("^\\s*\\d+\\s+\\d+\\s+\\d+\\s"));
const QRegularExpression kTotaalRegel(QStringLiteral("^\\s*-?[\\d.,]+\\s*$"));

}  // namespace

// A4 upright with the title on the first page, the header's title left and
// the moment printed right, "made by" centred in the footer and "page n of
// m" right of it: on the queue chosen in the dialog, with the nested groups
// in their order, every row, each group's total after its rows and the
// footer's total last, the amounts in their number pattern.
TEST_P(GridAfdruk, AnA4ReportPrintsOnTheChosenQueueWithItsFieldsGroupsAndTotals) {
  KleinBereik();
  Kolommen({"Nummer", "Klantnr", "Artikelnr", "Aantal", "Bedrag", "btwnaam"});
  TGridPrintLink link(QStringLiteral("Test"));
  Groeperen(link);
  link.Page.SetA4();
  link.ReportTitle = QStringLiteral("Verkoopregels per tarief");
  link.PageHeader[0] = QStringLiteral("Kassarapport - 7 / tester");
  link.PageHeader[2] = QString::fromLatin1(kGridVeldDatumTijd);
  link.PageFooter[1] = QStringLiteral("Opgemaakt door tester");
  link.PageFooter[2] = QString::fromLatin1(kGridVeldPaginaVan);
  const rVerwacht v = Verwacht();
  ASSERT_GT(v.rijen, 150);
  ASSERT_GT(v.groepen.size(), 1u);

  const QDateTime voor = QDateTime::currentDateTime();
  QString pdf;
  const auto job = Afdrukken(link, QStringLiteral("Kassa"), &pdf);
  const QDateTime na = QDateTime::currentDateTime();
  ASSERT_NE(job.id, 0);
  EXPECT_EQ(job.wachtrij, "Kassa") << "the queue chosen in the dialog, not the default";
  EXPECT_EQ(job.titel, link.ReportTitle);
  EXPECT_EQ(job.optie.value("media"), "A4");
  EXPECT_TRUE(scope->MessageNumbers().isEmpty()) << scope->MessageNumbers().join(",").toStdString();

  const QStringList paginas = Paginas(pdf);
  const int n = static_cast<int>(paginas.size());
  ASSERT_GE(n, 3);
  EXPECT_TRUE(test::PdfInfo(pdf).contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(n))));
  for (const QSizeF& maat : Papier(pdf, n)) {
    EXPECT_NEAR(maat.width(), 595, 1);
    EXPECT_NEAR(maat.height(), 842, 1);
  }
  QStringList momenten;
  for (QDateTime t = voor.addSecs(-1); t <= na.addSecs(1); t = t.addSecs(1))
    momenten << TGridPrintLink::DateTimeText(t);

  QStringList koppen, totalen;
  qint64 rijen = 0;
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i + 1);
    const QStringList r = Regels(paginas[i]);
    ASSERT_GE(r.size(), 4);
    // The header: its title top left and the moment printed top right.
    EXPECT_TRUE(r.first().trimmed().startsWith("Kassarapport - 7 / tester")) << r.first().toStdString();
    EXPECT_TRUE(std::any_of(momenten.begin(), momenten.end(), [&](const QString& m) {
      return r.first().trimmed().endsWith(m);
    })) << r.first().toStdString();
    // The footer: "made by" centred, the page of the pages right.
    EXPECT_TRUE(r.last().contains("Opgemaakt door tester")) << r.last().toStdString();
    EXPECT_TRUE(r.last().trimmed().endsWith(QStringLiteral("Pagina %1 van %2").arg(i + 1).arg(n)))
        << r.last().toStdString();
    // The title on the first page only, the captions on every page.
    EXPECT_EQ(paginas[i].contains(link.ReportTitle), i == 0);
    EXPECT_TRUE(r.at(i == 0 ? 2 : 1).contains("Bedrag")) << r.at(i == 0 ? 2 : 1).toStdString();
    for (const QString& l : r.mid(1, r.size() - 2)) {
      if (kRijRegel.match(l).hasMatch())
        ++rijen;
      else if (kTotaalRegel.match(l).hasMatch())
        totalen << l.trimmed();
      else if (l.contains(": ") && l.contains("("))
        koppen << l.trimmed();
    }
  }
  QStringList verwachteKoppen, verwachteTotalen;
  for (const auto& [buiten, binnen] : v.groepen) {
    verwachteKoppen << buiten.kop;
    for (const rGroep& g : binnen) {
      verwachteKoppen << g.kop;
      verwachteTotalen << Bedrag(g.som);
    }
    verwachteTotalen << Bedrag(buiten.som);
  }
  verwachteTotalen << Bedrag(v.som);
  EXPECT_EQ(rijen, v.rijen);
  EXPECT_EQ(koppen, verwachteKoppen);
  EXPECT_EQ(totalen, verwachteTotalen);
}

// The till roll's layout, 80 x 297 mm with its own margins and without the
// footer's total, on a queue whose own paper is A4: the job carries its
// size, nothing is drawn outside the margins (the header and footer inside
// their distances from the edge), and the group rows are shaded exactly
// when asked.
TEST_P(GridAfdruk, TheEightyMillimetreLayoutKeepsItsPaperAndMarginsOnAnA4Queue) {
  KleinBereik();
  Kolommen({"Klantnr", "Aantal", "Bedrag"});
  const rVerwacht v = Verwacht();
  for (const bool grijs : {true, false}) {
    SCOPED_TRACE(grijs ? "shaded" : "plain");
    TGridPrintLink link;
    Groeperen(link);
    link.Page.SetCustom(80, 297);
    link.Page.MarginLeft = 4.243;
    link.Page.MarginRight = 4.243;
    link.Page.MarginTop = 9.2;
    link.Page.MarginBottom = 5.006;
    link.Page.Header = 5.005;
    link.Page.Footer = 5.006;
    link.PrintFooter = false;
    link.Shading = grijs;
    link.PrintTitle = QStringLiteral("Kassarapport 80mm");
    link.PageFooter[1] = QStringLiteral("Opgemaakt door tester");
    QString pdf;
    const auto job = Afdrukken(link, QStringLiteral("Kantoor"), &pdf);
    ASSERT_NE(job.id, 0);
    EXPECT_EQ(job.titel, "Kassarapport 80mm");
    // The job itself asks for the roll's size, not the queue's A4.
    static const QRegularExpression rol(QStringLiteral("^Custom\\.226\\.\\d+x841\\.\\d+$"));
    EXPECT_TRUE(rol.match(job.optie.value("media")).hasMatch()) << job.opties.toStdString();
    const QStringList paginas = Paginas(pdf);
    const int n = static_cast<int>(paginas.size());
    ASSERT_GE(n, 2);
    const QList<QSizeF> maten = Papier(pdf, n);
    ASSERT_EQ(maten.size(), n);
    for (const QSizeF& maat : maten) {
      EXPECT_NEAR(maat.width(), 226.8, 0.5);
      EXPECT_NEAR(maat.height(), 841.9, 0.5);
    }
    // No footer total: the last total is the last group's.
    QStringList totalen;
    for (const QString& p : paginas)
      for (const QString& l : Regels(p))
        if (kTotaalRegel.match(l).hasMatch())
          totalen << l.trimmed();
    ASSERT_FALSE(totalen.isEmpty());
    EXPECT_EQ(totalen.last(), Bedrag(v.groepen.back().first.som));
    EXPECT_FALSE(totalen.contains(Bedrag(v.som)));
    EXPECT_TRUE(paginas.last().contains("Opgemaakt door tester"));

    QTemporaryDir beelden;
    const QStringList pngs = test::PdfPaginaBeelden(pdf, 150, beelden.path());
    ASSERT_EQ(pngs.size(), n);
    const double px = 150 / 25.4;
    int grijzeRegels = 0;
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(i + 1);
      const QImage beeld = QImage(pngs[i]).convertToFormat(QImage::Format_RGB32);
      ASSERT_NEAR(beeld.width(), 80 * px, 2);
      const int links = static_cast<int>(4.243 * px) - 1, rechts = beeld.width() - static_cast<int>(4.243 * px) + 1;
      const int boven = static_cast<int>(5.005 * px) - 1, onder = beeld.height() - static_cast<int>(5.006 * px) + 1;
      int buiten = 0, inkt = 0;
      for (int y = 0; y < beeld.height(); ++y) {
        int grijsInRegel = 0;
        const auto* lijn = reinterpret_cast<const QRgb*>(beeld.constScanLine(y));
        for (int x = 0; x < beeld.width(); ++x) {
          const QRgb c = lijn[x];
          const bool wit = qRed(c) > 250 && qGreen(c) > 250 && qBlue(c) > 250;
          if (!wit && (x < links || x >= rechts || y < boven || y >= onder))
            ++buiten;
          if (!wit)
            ++inkt;
          if (qAbs(qRed(c) - 0xD9) <= 3 && qAbs(qGreen(c) - 0xD9) <= 3 && qAbs(qBlue(c) - 0xD9) <= 3)
            ++grijsInRegel;
        }
        // A shaded row fills most of the width between the margins.
        if (grijsInRegel > (rechts - links) / 2)
          ++grijzeRegels;
      }
      EXPECT_EQ(buiten, 0) << "pixels outside the margins";
      EXPECT_GT(inkt, 1000) << "the page has its rows";
    }
    if (grijs)
      EXPECT_GT(grijzeRegels, 20);
    else
      EXPECT_EQ(grijzeRegels, 0);
  }
}

// The preview shows the pages the counting pass gives; margins changed in
// its page set-up lay the pages out anew.
TEST_P(GridAfdruk, ThePreviewShowsTheCountedPagesAndFollowsItsMargins) {
  KleinBereik();
  Kolommen({"Nummer", "Klantnr", "Bedrag"});
  TGridPrintLink link;
  link.Component = &View();
  link.ReportTitle = QStringLiteral("Voorbeeld");
  link.PageFooter[2] = QString::fromLatin1(kGridVeldPaginaVan);
  QPdfWriter schrijver(map.filePath("telling.pdf"));
  schrijver.setResolution(1200);
  const int geteld = link.PageCount(schrijver);
  ASSERT_GE(geteld, 2);
  int eerst = 0, daarna = 0;
  scope->AnswerForm(QDialog::Accepted, [&](QDialog& d) {
    auto* widget = d.findChild<QPrintPreviewWidget*>();
    ASSERT_NE(widget, nullptr);
    eerst = widget->pageCount();
    auto& dialoog = static_cast<QPrintPreviewDialog&>(d);
    dialoog.printer()->setPageMargins(QMarginsF(20, 60, 20, 60), QPageLayout::Millimeter);
    widget->updatePreview();
    daarna = widget->pageCount();
  });
  link.Preview();
  EXPECT_EQ(scope->Forms().value(0), "PrintPreviewDialog");
  EXPECT_EQ(eerst, geteld);
  EXPECT_GT(daarna, eerst) << "taller margins, more pages";
  EXPECT_NEAR(link.Page.MarginTop, 60, 0.01) << "the link keeps the margins chosen";
  EXPECT_TRUE(scope->MessageNumbers().isEmpty()) << scope->MessageNumbers().join(",").toStdString();
}

// Every row of the table, grouped per customer: the rows read a page at a
// time, the pages laid out a bounded part at a time, and "page n of m"
// right on every page of the job.
TEST_P(GridAfdruk, ThousandsOfRowsPrintInBoundedParts) {
  Kolommen({"Nummer", "Klantnr", "Artikelnr", "Bedrag"});
  View().ShowFooter = true;
  ASSERT_TRUE(View().SetSummary(QStringLiteral("Bedrag"), TDataSet::agSum));
  ASSERT_TRUE(View().SetGroupSummary(QStringLiteral("Bedrag"), TDataSet::agSum));
  ASSERT_TRUE(View().GroupBy(QStringLiteral("Klantnr")));
  const qint64 alle = Db().Execute(QStringLiteral("SELECT count(*) FROM Verkoop")).Scalar().ToInt64();
  ASSERT_GE(alle, kGrootte.salesLines);
  TGridPrintLink link;
  link.Component = &View();
  link.PageFooter[2] = QString::fromLatin1(kGridVeldPaginaVan);
  size_t meesteRijen = 0;
  Db().SetStatementHook([&](const QString&, const TDbResult& r) { meesteRijen = std::max(meesteRijen, r.rows.size()); });
  QString pdf;
  const auto job = Afdrukken(link, QStringLiteral("Kantoor"), &pdf);
  Db().SetStatementHook({});
  ASSERT_NE(job.id, 0);
  EXPECT_LE(meesteRijen, static_cast<size_t>(kGridWandelPagina) + 1) << "the rows read a page at a time";
  EXPECT_GT(link.LargestPart(), 0);
  EXPECT_LE(link.LargestPart(), TGridPrintLink::kPaginasPerDeel);
  const QStringList paginas = Paginas(pdf);
  const int n = static_cast<int>(paginas.size());
  ASSERT_GT(n, 2 * TGridPrintLink::kPaginasPerDeel) << "more pages than two parts";
  qint64 rijen = 0;
  for (int i = 0; i < n; ++i) {
    const QStringList r = Regels(paginas[i]);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_TRUE(r.last().trimmed().endsWith(QStringLiteral("Pagina %1 van %2").arg(i + 1).arg(n)))
        << r.last().toStdString();
    for (const QString& l : r)
      if (kRijRegel.match(l).hasMatch())
        ++rijen;
  }
  EXPECT_EQ(rijen, alle);

  // The pages from the preview's second window on, by themselves: each as
  // the whole report has it, with its number in the whole report.
  const int vanaf = TGridPrintLink::kVoorbeeldPaginas + 1;
  ASSERT_GT(n, vanaf);
  const QString deelPdf = map.filePath("deel.pdf");
  {
    QPdfWriter schrijver(deelPdf);
    schrijver.setResolution(1200);
    EXPECT_EQ(link.PrintTo(schrijver, nullptr, vanaf), n - vanaf + 1);
  }
  const QStringList deel = Paginas(deelPdf);
  ASSERT_EQ(deel.size(), n - vanaf + 1);
  for (int i = 0; i < deel.size(); ++i)
    EXPECT_EQ(Regels(deel[i]).join("\n").toStdString(), Regels(paginas[vanaf - 1 + i]).join("\n").toStdString())
        << "page " << vanaf + i;

  // The preview holds a window of pages, moved by its tool bar's buttons.
  QList<int> getoond;
  QList<bool> terug, verder;
  scope->AnswerForm(QDialog::Accepted, [&](QDialog& d) {
    auto* beeld = d.findChild<QPrintPreviewWidget*>();
    auto* vorige = d.findChild<QAction*>("ActionVorigePaginas");
    auto* volgende = d.findChild<QAction*>("ActionVolgendePaginas");
    ASSERT_TRUE(beeld && vorige && volgende);
    const auto noteer = [&] {
      getoond << beeld->pageCount();
      terug << vorige->isEnabled();
      verder << volgende->isEnabled();
    };
    noteer();
    volgende->trigger();
    noteer();
    vorige->trigger();
    noteer();
  });
  link.Preview();
  const int w = TGridPrintLink::kVoorbeeldPaginas;
  EXPECT_EQ(getoond, (QList<int>{w, std::min(w, n - w), w}));
  EXPECT_EQ(terug, (QList<bool>{false, true, false}));
  EXPECT_EQ(verder, (QList<bool>{true, n > 2 * w, true}));
}

// What stops a print before a page: no queue installed (the message, no
// dialog), the dialog cancelled (no job, no message), a link without a view.
TEST_P(GridAfdruk, NoQueueACancelledDialogAndNoViewPrintNothing) {
  KleinBereik();
  TGridPrintLink link;
  link.Component = &View();
  link.ReportTitle = QStringLiteral("Niets");

  scope->AnswerForm(QDialog::Rejected);
  EXPECT_FALSE(link.Print());
  EXPECT_EQ(scope->Forms(), QStringList{"PrintDialog"});
  EXPECT_TRUE(scope->MessageNumbers().isEmpty()) << "a cancel is no fault";

  TGridPrintLink zonder;
  QPdfWriter schrijver(map.filePath("leeg.pdf"));
  QString fout;
  EXPECT_EQ(zonder.PrintTo(schrijver, &fout), -1);
  EXPECT_FALSE(fout.isEmpty());

  {
    test::TTestCups leeg;
    ASSERT_TRUE(leeg.Ready()) << leeg.Error().toStdString();
    leeg.ClientenVanDitProces();
    scope->Clear();
    scope->AnswerButton(1);
    EXPECT_FALSE(link.Print());
    EXPECT_EQ(scope->MessageNumbers(), QStringList{"32790"});
    EXPECT_TRUE(scope->Forms().isEmpty()) << "no print dialog without a queue";
  }
  EXPECT_TRUE(cups.OntvangenJobs().isEmpty());
}

// The paper as each layout gives it, on a PDF writer: A4 upright and turned
// and the roll of 80 mm; a grid without rows prints one page with its
// captions, a caption wider than its column cut with an ellipsis.
TEST_P(GridAfdruk, EachPaperAndOrientationGivesItsPageAndAnEmptyGridItsCaptions) {
  verkoop->SetRange({TDbValue(-2)}, {TDbValue(-1)});
  Kolommen({"Nummer", "Klantnr", "Bedrag"});
  View().SetColumnCaption(QStringLiteral("Bedrag"), QStringLiteral("Bedrag incl."));
  const struct {
    const char* naam;
    double breedte, hoogte;  // mm; 0: A4
    bool liggend;
    QSizeF punten;
    const char* kop;  // the amount's caption as printed
  } gevallen[] = {
      {"A4 upright", 0, 0, false, {595, 842}, "Bedrag incl."},
      {"A4 turned", 0, 0, true, {842, 595}, "Bedrag incl."},
      {"80 mm roll", 80, 297, false, {226.8, 841.9}, "Bedrag i\u2026"},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TGridPrintLink link;
    link.Component = &View();
    if (g.breedte > 0)
      link.Page.SetCustom(g.breedte, g.hoogte);
    else
      link.Page.SetA4();
    link.Page.Landscape = g.liggend;
    link.PageFooter[2] = QString::fromLatin1(kGridVeldPaginaVan);
    const QString pdf = map.filePath(QStringLiteral("%1.pdf").arg(g.naam));
    {
      QPdfWriter schrijver(pdf);
      schrijver.setResolution(600);
      QString fout;
      EXPECT_EQ(link.PrintTo(schrijver, &fout), 1) << fout.toStdString();
    }
    const QList<QSizeF> maten = Papier(pdf, 1);
    ASSERT_EQ(maten.size(), 1);
    EXPECT_NEAR(maten[0].width(), g.punten.width(), 0.5);
    EXPECT_NEAR(maten[0].height(), g.punten.height(), 0.5);
    const QStringList r = Regels(Paginas(pdf).value(0));
    ASSERT_EQ(r.size(), 2) << r.join("\n").toStdString();
    EXPECT_EQ(r[0].simplified(), QStringLiteral("Nummer Klantnr ") + QString::fromUtf8(g.kop)) << r[0].toStdString();
    EXPECT_TRUE(r[1].trimmed().endsWith("Pagina 1 van 1")) << r[1].toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, GridAfdruk, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
