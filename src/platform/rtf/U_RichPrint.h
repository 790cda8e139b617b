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

#include <QString>

#include <functional>

class QPagedPaintDevice;

namespace brevanto {

class TRichDocument;

class TRichPrint {
 public:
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

 private:
  bool FAfgebroken = false;
};

// Converts an RTF file to a PDF file of its pages (fonts embedded). The PDF
// is written whole or not at all: an existing file of that name stays as it
// was when reading or writing fails. False with the reason in *fout when the
// RTF cannot be read, is no RTF, or the PDF cannot be written.
bool RtfBestandNaarPdf(const QString& rtf, const QString& pdf, QString* fout);

}  // namespace brevanto
