#pragma once
// Documents on paper: a TRichDocument laid out in pages of its own page
// set-up and drawn on a paged device (a PDF writer, a printer on a print
// queue). Each page gets the document's margins, its header and footer (the
// first page's own when the document asks for one), its page numbers filled
// in, and the header rows of a table repeated at its top. Pictures are drawn
// at their size and never smoothed, so that barcodes keep their edges.
//
// Text boxes and frames that another program positions on the page are
// printed where their text stands in the flow.

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class QPaintDevice;
class QPagedPaintDevice;
class QPainter;

namespace brevanto {

class TRichDocument;
struct rPageSetup;

class TRichPrint {
 public:
  TRichPrint();
  ~TRichPrint();
  TRichPrint(const TRichPrint&) = delete;
  TRichPrint& operator=(const TRichPrint&) = delete;

  // Called before each page is drawn, with its number (1 is the first) and
  // the number of pages; false stops the printing there.
  std::function<bool(int pagina, int aantal)> OpPagina;

  // Sets the device's page to the document's page set-up (the whole paper,
  // without margins of the device's own) and draws the document on it.
  // Returns the number of pages drawn; -1 when stopped by OpPagina or when
  // the device cannot be drawn on, with the reason in *fout. A stopped
  // printer job is aborted; a PDF writer's output is then incomplete.
  int Afdrukken(const TRichDocument& doc, QPagedPaintDevice& device, QString* fout = nullptr);

  // Whether the last Afdrukken was stopped by OpPagina.
  bool Afgebroken() const { return FAfgebroken; }

  // One job of several documents of one page set-up drawn one after the
  // other on the device, each laid out on its own: a report of many pages
  // is never one document in memory. Beginnen sets the device's page as
  // Afdrukken does and begins drawing; each Verder draws a document's pages
  // after the pages drawn before (its page set-up is not looked at again);
  // Beeindigen ends the job. Page fields count over the whole job: a page's
  // number is its place in the job, and the number of pages is PaginaTotaal
  // when set (else the pages of the document being drawn). Verder returns
  // the pages it drew, -1 as Afdrukken does.
  bool Beginnen(const rPageSetup& pagina, QPagedPaintDevice& device, QString* fout = nullptr);
  int Verder(const TRichDocument& doc, QString* fout = nullptr);
  void Beeindigen();
  int PaginaTotaal = 0;
  // The number the job's first page carries (a job of some pages of a
  // longer report).
  int EerstePagina = 1;
  // The pages drawn in this job so far.
  int Getekend() const { return FGetekend; }

  // Where a page's text is drawn on the device (device units), as Afdrukken
  // places it: inside the margins, below a header taller than its margin
  // and above such a footer.
  static QRectF Tekstvlak(const TRichDocument& doc, QPaintDevice& device);
  // The height of the document's text laid out on the device at that width
  // (device units), as one endless page.
  static double TekstHoogte(const TRichDocument& doc, QPaintDevice& device, double breedte);

 private:
  bool FAfgebroken = false;
  QPagedPaintDevice* FDevice = nullptr;
  std::unique_ptr<QPainter> FPainter;
  int FGetekend = 0;
};

// Converts an RTF file to a PDF file of its pages (fonts embedded). The PDF
// is written whole or not at all: an existing file of that name stays as it
// was when reading or writing fails. False with the reason in *fout when the
// RTF cannot be read, is no RTF, or the PDF cannot be written.
bool RtfBestandNaarPdf(const QString& rtf, const QString& pdf, QString* fout);

}  // namespace brevanto
