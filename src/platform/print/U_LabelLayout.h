#pragma once
// Label layouts: what a sheet or roll of labels looks like and what each
// label shows. A layout is a ".lbl" file of UTF-8 JSON ("format":
// "brevanto-label", "version": 1) read and written only here. Members this
// version does not know are kept on writing, so a file saved by a newer
// program and edited here loses nothing; files are replaced atomically.
//
// Units are millimetres throughout; a box is measured from the top-left
// corner of its label.

#include <QJsonObject>
#include <QList>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "platform/print/U_LabelSoort.h"

namespace brevanto {

enum class tLabelItemSoort : std::uint8_t { likTekst, likVeld, likBarcode, likAfbeelding, likLijn, likRechthoek };
enum class tLabelBarcode : std::uint8_t { lbCode39, lbEan13, lbQR };
// How a text that does not fit its box is made to fit: wrapped at words
// (cut off at the box's bottom), shrunk to one line, or cut off.
enum class tLabelPassen : std::uint8_t { lpAfbreken, lpVerkleinen, lpGeen };

struct rLabelLettertype {
  QString familie = QStringLiteral("Liberation Sans");
  double punten = 10.0;
  bool vet = false;
  bool cursief = false;
  bool onderstreept = false;
};

struct rLabelItem {
  tLabelItemSoort soort = tLabelItemSoort::likTekst;
  QRectF vak;       // mm from the label's top-left corner
  int rotatie = 0;  // 0, 90, 180 or 270 degrees, clockwise about the box's centre
  QString tekst;    // text: with markers such as \Cust:[CustCompanyName]\ or \[ArtName]\ .
  QString veld;     // field, barcode and picture: the dataset's field
  QString bestand;  // picture: a file ("[admin_path]" allowed) when no field is named
  tLabelBarcode barcode = tLabelBarcode::lbCode39;
  bool tekstOnder = true;  // barcode: its value printed under the bars
  rLabelLettertype lettertype;
  Qt::Alignment uitlijning = Qt::AlignLeft | Qt::AlignTop;
  tLabelPassen passen = tLabelPassen::lpAfbreken;
  double lijndikte = 0.3;  // line and rectangle, mm
  bool gevuld = false;     // rectangle filled black
  QJsonObject bron;        // the item as read, for the members kept unknown
};

// The page the labels are printed on.
struct rLabelPagina {
  // "A4", "A5", "Letter", ... (the named sizes of QPageSize), empty when
  // the size below is meant.
  QString formaat;
  QSizeF mm;  // a size of its own, when no name is given
  // A roll printer: the page is the queue's own media of the label's size
  // (one label per page); name and size above are not used.
  bool wachtrijMedia = false;
  bool liggend = false;
};

struct rLabelRaster {
  QSizeF label{70.0, 37.0};  // one label, mm
  int kolommen = 1;
  int rijen = 1;
  double links = 0.0;  // left and top margin of the first label
  double boven = 0.0;
  double hPitch = 70.0;  // from one label's left edge to the next one's
  double vPitch = 37.0;  // from one label's top edge to the next one's
};

struct rLabelLayout {
  tTypeLabel soort = tlCustomers;
  rLabelPagina pagina;
  rLabelRaster raster;
  QString wachtrij;  // the queue for direct printing; empty: the default queue
  QList<rLabelItem> items;
  QJsonObject bron;  // the file's object as read, for the members kept unknown

  int LabelsPerVel() const { return raster.kolommen * raster.rijen; }
  // The page in millimetres as it lies (orientation applied); for a roll
  // the label's size.
  QSizeF PaginaMm() const;
  // The label's rectangle of a cell (0 = top left, row by row) on the page.
  QRectF CelMm(int cel) const;
};

// Why a layout could not be read.
enum class tLabelLeesFout : std::uint8_t {
  llGeen,
  llNietGevonden,     // the file does not exist or cannot be opened
  llVreemdProject,    // a label file of another program: it must be drawn again
  llBeschadigd,       // damaged or cut-off JSON
  llOnbekendeVersie,  // a version this program does not know
  llOngeldig,         // our format, but sizes or grid make no label
};

// The layout's faults (sizes, grid, items), in words; empty when it can be
// printed.
QString LabelLayoutControle(const rLabelLayout& layout);

// The layout as JSON and back; UitJson checks as Lezen does.
QJsonObject LabelLayoutNaarJson(const rLabelLayout& layout);
bool LabelLayoutUitJson(const QJsonObject& json, rLabelLayout& layout, QString* fout, tLabelLeesFout* soort = nullptr);

// Reads a layout file; false with the reason in *fout (and its kind in
// *soort) when it is not a layout that can be printed.
bool LabelLayoutLezen(const QString& pad, rLabelLayout& layout, QString* fout, tLabelLeesFout* soort = nullptr);
// Writes the layout atomically (the old file stays whole until the new one
// is complete); false with the reason in *fout.
bool LabelLayoutSchrijven(const QString& pad, const rLabelLayout& layout, QString* fout);

// The page size of a name as the files write it ("A4", "Letter": the
// print system's keys, without regard to case); Custom when unknown.
QPageSize::PageSizeId LabelPaginaFormaat(const QString& naam);

// The folder name of a label kind in the files ("customers", "articles",
// "locations", "dymo", "orderpicking", "employees") and back.
QString LabelSoortNaam(tTypeLabel soort);
bool LabelSoortUitNaam(const QString& naam, tTypeLabel& soort);

// The most items a layout may hold: a label is a small thing, and a
// damaged file must not cost minutes per sheet.
inline constexpr int kLabelMaxItems = 500;

}  // namespace brevanto
