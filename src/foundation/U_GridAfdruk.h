#pragma once
// A grid view on paper: the print link lays out the view's visible columns
// (its captions, alignments and the formats given here), its group rows
// (nested levels, every group opened) with their group footers, and the
// footer's totals, as pages of tables, and prints or previews them on the
// paper, orientation and margins of its page set-up, with a page header and
// footer of three parts each and a report title. Expand buttons and the
// filter bar are never printed.
//
// The rows are read a page at a time by the grid's walker and the pages are
// drawn a part at a time (kPaginasPerDeel pages per document laid out), so
// a grid of a million rows previews and prints without being held in
// memory. The number of pages, for "page n of m", comes from a first pass
// that only counts the lines.
//
// The page set-up travels with the job: the printer's page is set to the
// link's paper, whatever the queue's own default paper is.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class QPagedPaintDevice;
class QPrinter;

namespace brevanto {

class TcxGridDBTableView;

// The fields a page header or footer text may hold; each is replaced when
// the page is drawn.
inline constexpr const char* kGridVeldDatumTijd = "[Date & Time Printed]";
inline constexpr const char* kGridVeldPaginaVan = "[Page # of Pages #]";
inline constexpr const char* kGridVeldPagina = "[Page #]";
inline constexpr const char* kGridVeldPaginas = "[Total Pages]";

// The paper codes print drivers number papers by.
inline constexpr int kPapierA4 = 9;
inline constexpr int kPapierEigen = 256;

// The page a grid is printed on; lengths in millimetres. The header and
// footer heights are their distances from the paper's edge, so that a
// header lies inside a top margin taller than it.
struct rGridPagina {
  int PaperCode = kPapierA4;
  double PaperWidth = 210;  // upright: the shorter side across
  double PaperHeight = 297;
  bool Landscape = false;
  double MarginLeft = 12.7;
  double MarginRight = 12.7;
  double MarginTop = 12.7;
  double MarginBottom = 12.7;
  double Header = 6.35;
  double Footer = 6.35;
  // A4 (paper code 9).
  void SetA4();
  // A size of its own (paper code 256), upright.
  void SetCustom(double widthMm, double heightMm);
};

// Where the report title is printed.
enum class tGridTitel { gtNone, gtFirstPage, gtEveryPage };

class TGridPrintLink {
 public:
  explicit TGridPrintLink(const QString& name = {});
  ~TGridPrintLink();
  TGridPrintLink(const TGridPrintLink&) = delete;
  TGridPrintLink& operator=(const TGridPrintLink&) = delete;

  QString Name;
  // The view printed; nothing prints without one.
  TcxGridDBTableView* Component = nullptr;

  rGridPagina Page;
  // The page header's and footer's parts: left, centre, right.
  QString PageHeader[3];
  QString PageFooter[3];
  QString ReportTitle;
  tGridTitel TitleMode = tGridTitel::gtFirstPage;
  // The job's name in the print queue; empty: the report title.
  QString PrintTitle;
  // Group rows shaded grey.
  bool Shading = true;
  // The footer's totals printed under the rows. Group footers print as the
  // view shows them (its group footers on and a group total chosen).
  bool PrintFooter = true;
  // The size of the text in points.
  double FontSize = 8;

  // A number pattern for a column's values and totals ("#,##0.00"); empty:
  // as the grid shows them.
  void SetDisplayFormat(const QString& field, const QString& pattern);
  QString DisplayFormat(const QString& field) const;

  // The pages drawn per document laid out.
  static constexpr int kPaginasPerDeel = 20;
  // The pages the preview shows at a time.
  static constexpr int kVoorbeeldPaginas = 50;

  // Asks the print dialog (the link's paper and margins set in it), then
  // prints on the queue chosen. False when cancelled, when no printer is
  // installed or when printing failed (the user was told).
  bool Print();
  // Shows the pages in the preview window, where the margins can be changed
  // and the pages printed; it shows kVoorbeeldPaginas pages at a time, the
  // next and previous ones through two buttons of its tool bar.
  void Preview();

  // Draws the pages fromPage to toPage (1 is the first; toPage 0: to the
  // last) on the device (a printer or PDF writer already chosen) with the
  // link's page set-up, each with its number in the whole report; the pages
  // drawn, or -1 with the reason in error. A fromPage past the end draws
  // the last page.
  int PrintTo(QPagedPaintDevice& device, QString* error = nullptr, int fromPage = 1, int toPage = 0);
  // The number of pages the view gives on that device: the counting pass.
  int PageCount(QPagedPaintDevice& device);

  // The text a header or footer part gets for the moment printed (its date
  // and time field filled in).
  static QString DateTimeText(const QDateTime& moment);

  // The most pages one laid-out document held in the last print or
  // preview: never more than kPaginasPerDeel, whatever the rows.
  int LargestPart() const { return grootsteDeel_; }

 private:
  class TOpmaak;
  int grootsteDeel_ = 0;
  int paginasGeteld_ = 0;  // the pages of the report in the last print
  QHash<QString, QString> formats_;  // by field name in lower case
};

// The component printer: the print links of the program by name, owned.
class TComponentPrinter {
 public:
  TComponentPrinter();
  ~TComponentPrinter();
  // A new link of that name (or the one that has it).
  TGridPrintLink* AddLink(const QString& name);
  // The link of that name (compared without regard to case), or nullptr.
  TGridPrintLink* Link(const QString& name) const;

 private:
  QList<std::shared_ptr<TGridPrintLink>> links_;
};

}  // namespace brevanto
