/*
 * Draws a label layout onto a paged paint device, one label for each row of a dataset.
 * LabelsRenderen checks the layout, sets the page, begins the painter and then fills the sheets
 * cell by cell, moving the dataset on after each label. TRun does the work that is the same for
 * every label once, in its constructor: it looks up fields, splits marker texts, makes and
 * measures fonts and loads picture files. The field pointers it keeps read whichever row is
 * current, so a label must be drawn before the dataset moves. Faults of a single item go to the
 * message list and the run continues; faults of the layout, page or device end it with a reason.
 */
#include "platform/print/U_LabelRender.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <memory>
#include <optional>

#include "platform/barcode/U_Code39.h"
#include "platform/barcode/U_Ean13.h"
#include "platform/barcode/U_QRCode.h"

namespace brevanto {

namespace {

// One piece of a text: literal, a field of the row or a variable's value.
struct rStuk {
  QString tekst;  // literal or variable value
  // When set, this piece is the field and tekst is not used. The value is read while drawing, from
  // the row that is current then.
  TField* veld = nullptr;
};
using tStukken = std::vector<rStuk>;

// Accepts letters and digits of any script and the underscore. Empty text and names with a space
// or other sign are refused, so they are never looked up as a field.
bool IsNaam(const QString& s) {
  if (s.isEmpty())
    return false;
  for (QChar c : s)
    if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
      return false;
  return true;
}

// The field a marker's content names in this dataset, or null.
TField* VeldVanMarker(const QString& inhoud, TDataSet& ds) {
  QString rest = inhoud.trimmed();
  qsizetype sep = -1;
  for (qsizetype i = 0; i < rest.size(); ++i)
    if (rest[i] == QLatin1Char(':') || rest[i] == QLatin1Char('.')) {
      sep = i;
      break;
    }
  // A part before the first ':' or '.' must be the name of this dataset, without regard to case.
  // With a dataset Cust, "Cust:[CustCompanyName]" goes on as "[CustCompanyName]", while
  // "Art:[ArtName]" gives null. A separator in first position is no prefix; it stays in the name
  // and IsNaam refuses it.
  if (sep > 0) {
    if (rest.left(sep).trimmed().compare(ds.Name, Qt::CaseInsensitive) != 0)
      return nullptr;
    rest = rest.mid(sep + 1).trimmed();
  }
  if (rest.startsWith(QLatin1Char('[')) && rest.endsWith(QLatin1Char(']')))
    rest = rest.mid(1, rest.size() - 2).trimmed();
  return IsNaam(rest) ? ds.FindField(rest) : nullptr;
}

// Splits a text once, so that each label only has to join the pieces. In a dataset Cust with a
// field Name, "Dear \Cust:[Name]\!" becomes the literal "Dear ", the field and the literal "!". A
// field goes before a variable of the same name, and the keys of variabelen must be in lower case,
// because the marker is lowered before the lookup.
tStukken TekstOntleden(const QString& tekst, TDataSet& ds, const QHash<QString, QString>& variabelen) {
  tStukken stukken;
  QString letterlijk;
  // Closes the literal collected so far, which must happen before a field is added to keep the
  // order of the text. An empty literal adds no piece.
  const auto afsluiten = [&] {
    if (!letterlijk.isEmpty()) {
      stukken.push_back({letterlijk, nullptr});
      letterlijk.clear();
    }
  };
  qsizetype i = 0;
  while (i < tekst.size()) {
    const QChar c = tekst.at(i);
    if (c != QLatin1Char('\\')) {
      letterlijk += c;
      ++i;
      continue;
    }
    // Two backslashes in a row stand for one. This is tested before the search for a closing
    // backslash, which would otherwise take the pair for an empty marker.
    if (i + 1 < tekst.size() && tekst.at(i + 1) == QLatin1Char('\\')) {
      letterlijk += c;
      i += 2;
      continue;
    }
    const qsizetype eind = tekst.indexOf(QLatin1Char('\\'), i + 1);
    // An opening backslash without a partner is no marker: the rest of the text is kept as typed.
    if (eind < 0) {
      letterlijk += tekst.mid(i);
      break;
    }
    const QString inhoud = tekst.mid(i + 1, eind - i - 1);
    if (TField* veld = VeldVanMarker(inhoud, ds)) {
      afsluiten();
      stukken.push_back({QString(), veld});
    } else if (const auto v = variabelen.constFind(inhoud.trimmed().toLower()); v != variabelen.constEnd()) {
      // The value joins the running literal and is not searched for markers itself, so a text with
      // variables but no fields still ends as one piece.
      letterlijk += v.value();
    } else {
      // Names nothing known: stays as typed, backslashes included.
      letterlijk += tekst.mid(i, eind - i + 1);
    }
    i = eind + 1;
  }
  // Adds what follows the last field; without it the "!" of the example would be lost.
  afsluiten();
  return stukken;
}

QString Waarde(const TField* veld) {
  return veld->IsNull() ? QString() : veld->AsString();
}

// Joins the pieces for the current row. With veldnamen each field is written as its name in
// brackets and no row is read.
QString StukkenVullen(const tStukken& stukken, bool veldnamen) {
  // A text without fields is the same on each label and needs no joining.
  if (stukken.size() == 1 && !stukken.front().veld)
    return stukken.front().tekst;
  QString uit;
  for (const rStuk& s : stukken)
    uit += s.veld ? (veldnamen ? QLatin1Char('[') + s.veld->FieldName() + QLatin1Char(']') : Waarde(s.veld)) : s.tekst;
  return uit;
}

// A layout item made ready for a run: its value source resolved and its
// font made once.
struct rItem {
  // Points into the layout's own item list, so that list must stay unchanged while the run lasts.
  const rLabelItem* bron = nullptr;
  tStukken stukken;        // text
  TField* veld = nullptr;  // field, barcode, picture
  // The layout names a field that the dataset does not have. It is reported once when the run is
  // built; veld stays null and the item is then passed over when drawing.
  bool veldOnbekend = false;
  QFont font;
  // The font's measures, taken once: every label asks for them.
  double hoogte = 0, ascent = 0, descent = 0;
  // Optional because QFontMetricsF has no default constructor. The constructor of TRun fills it,
  // and TekstTekenen reads it without a test.
  std::optional<QFontMetricsF> maten;
  QImage bestandsbeeld;  // picture from a file, loaded once
};

// Where the run draws: device pixels, from millimetres.
struct rSchaal {
  double px = 1.0;  // pixels per mm
  QRectF Px(const QRectF& mm) const { return {mm.x() * px, mm.y() * px, mm.width() * px, mm.height() * px}; }
};

// Binding the font to the device makes its measures follow the device's resolution: 10 points is
// about 13 pixels at 96 dpi but about 42 at 300 dpi. Measured for the screen, the text heights
// used for the barcodes would not match the pixels of the box.
QFont FontVan(const rLabelLettertype& l, QPaintDevice* device) {
  QFont f(l.familie);
  f.setPointSizeF(l.punten);
  f.setBold(l.vet);
  f.setItalic(l.cursief);
  f.setUnderline(l.onderstreept);
  f.setStyleStrategy(QFont::PreferOutline);
  return QFont(f, device);
}

// Draws a text into the box as the item asks.
void TekstTekenen(QPainter& p, const QRectF& vak, const QString& tekst, const rItem& item) {
  if (tekst.isEmpty())
    return;
  const rLabelItem& b = *item.bron;
  const int uitlijning = static_cast<int>(b.uitlijning);
  switch (b.passen) {
    case tLabelPassen::lpAfbreken:
      p.setFont(item.font);
      p.drawText(vak, uitlijning | Qt::TextWordWrap, tekst);
      return;
    case tLabelPassen::lpGeen:
      p.setFont(item.font);
      p.drawText(vak, uitlijning, tekst);
      return;
    case tLabelPassen::lpVerkleinen: {
      // Shrinking works on a single line, so line breaks become spaces before the width is
      // measured.
      QString regel = tekst;
      regel.replace(QLatin1Char('\n'), QLatin1Char(' '));
      const double breedte = item.maten->horizontalAdvance(regel);
      const double hoogte = item.hoogte;
      // The tighter of width and height decides, and text is never enlarged. A line of 400 by 40
      // pixels in a box of 200 by 30 gives the smallest of 1, 0.5 and 0.75, so 0.5.
      const double factor = std::min({1.0, breedte > 0 ? vak.width() / breedte : 1.0, vak.height() / hoogte});
      if (factor >= 0.999) {
        p.setFont(item.font);
      } else {
        QFont klein(item.font);
        // The extra 2 percent leaves room because glyph widths need not shrink exactly in step
        // with the point size: 10 points at factor 0.5 becomes 4.9. The lower limit of 1 keeps the
        // size above zero, which setPointSizeF requires.
        klein.setPointSizeF(std::max(1.0, item.font.pointSizeF() * factor * 0.98));
        p.setFont(klein);
      }
      p.drawText(vak, uitlijning, regel);
      return;
    }
  }
}

// One brush for every bar and module: a colour passed by name would make
// a brush per rectangle.
const QBrush& Zwart() {
  static const QBrush zwart(Qt::black);
  return zwart;
}

// Bars as runs on whole pixels: x and width in pixels from the symbol's
// left edge.
void Balk(QPainter& p, double x0, double y, int van, int breedte, int hoogte) {
  // Filled rather than outlined, so no pen width is added to a bar. Callers pass a rounded x0 and
  // y, which keeps the edges on whole pixels.
  p.fillRect(QRectF(x0 + van, y, breedte, hoogte), Zwart());
}

// The number of pixels per module that lets `modules` fit into `beschikbaar`
// pixels; 0 when not even one pixel per module fits.
int PixelsPerModule(double beschikbaar, int modules) {
  // Rounded down so the symbol stays inside its box: 300 pixels for 113 modules gives 2 pixels
  // each. A fraction would make bars of equal width come out unequal.
  return static_cast<int>(std::floor(beschikbaar / modules));
}

// The elements are widths in modules, bars and gaps in turn, starting with a bar. Each refusal
// fills *reden and returns before anything has been drawn, so no half barcode is left on the
// label.
bool Code39Tekenen(QPainter& p, const QRectF& vak, const QString& waarde, const rItem& item, QString* reden) {
  const QList<int> elementen = Code39Elementen(waarde);
  if (elementen.isEmpty()) {
    *reden = QStringLiteral("Code 39 cannot carry \"%1\"").arg(waarde);
    return false;
  }
  // Blank modules on either side, counted in the total so that the quiet zones also fit in the
  // box.
  constexpr int kRust = 10;
  int modules = 2 * kRust;
  for (int w : elementen)
    modules += w;
  const int m = PixelsPerModule(vak.width(), modules);
  if (m < 1) {
    *reden = QStringLiteral("the box is too narrow for the Code 39 of \"%1\"").arg(waarde);
    return false;
  }
  const double tekstHoogte = item.bron->tekstOnder ? item.hoogte : 0.0;
  const int hoogte = static_cast<int>(std::floor(vak.height() - tekstHoogte));
  if (hoogte < 1) {
    *reden = QStringLiteral("the box is too low for a barcode");
    return false;
  }
  // Centres the symbol with its quiet zones, rounds to a whole pixel and then steps over the left
  // zone. A box 500 pixels wide with 220 modules gets 2 pixels per module, leaves 30 on each side
  // and has its first bar 50 pixels in.
  const double x0 = std::round(vak.x() + (vak.width() - modules * m) / 2.0) + kRust * m;
  const double y = std::round(vak.y());
  int pos = 0;
  for (qsizetype i = 0; i < elementen.size(); ++i) {
    if (i % 2 == 0)
      Balk(p, x0, y, pos * m, elementen[i] * m, hoogte);
    pos += elementen[i];
  }
  if (item.bron->tekstOnder) {
    p.setFont(item.font);
    p.drawText(QRectF(vak.x(), y + hoogte, vak.width(), tekstHoogte), Qt::AlignHCenter | Qt::AlignTop, waarde);
  }
  return true;
}

// Draws and prints the code that Ean13Code returns, not the value as it stands in the field. As
// with Code 39, each refusal comes before the first bar.
bool Ean13Tekenen(QPainter& p, const QRectF& vak, const QString& waarde, const rItem& item, QString* reden) {
  const QString code = Ean13Code(waarde.trimmed());
  tEan13Modules bits;
  if (code.isEmpty() || !Ean13Modules(code, bits)) {
    *reden = QStringLiteral("EAN-13 cannot carry \"%1\"").arg(waarde);
    return false;
  }
  // Quiet zones of 11 and 7 modules; the first digit stands in the left one.
  constexpr int kLinks = 11, kRechts = 7, kModules = kLinks + 95 + kRechts;
  const int m = PixelsPerModule(vak.width(), kModules);
  if (m < 1) {
    *reden = QStringLiteral("the box is too narrow for the EAN-13 of \"%1\"").arg(waarde);
    return false;
  }
  const bool tekst = item.bron->tekstOnder;
  const double tekstHoogte = tekst ? item.ascent : 0.0;
  // Guard bars reach half the text's ascent below the others, between the groups of digits.
  const int guardExtra = tekst ? static_cast<int>(std::round(tekstHoogte / 2)) : 0;
  // The bars get what the text leaves. In a box 100 pixels high with ascent 20 and descent 5 they
  // are 75 high, the guard bars 85, and the digits start at 75.
  const int hoogte = static_cast<int>(std::floor(vak.height() - tekstHoogte - (tekst ? item.descent : 0.0)));
  if (hoogte < 1) {
    *reden = QStringLiteral("the box is too low for a barcode");
    return false;
  }
  const double links = std::round(vak.x() + (vak.width() - kModules * m) / 2.0);
  const double x0 = links + kLinks * m;
  const double y = std::round(vak.y());
  for (int i = 0; i < 95;) {
    if (!bits[i]) {
      ++i;
      continue;
    }
    int j = i;
    const bool guard = Ean13IsGuard(i);
    // Neighbouring dark modules become one rectangle, but a run also ends where guard and ordinary
    // modules meet, since their heights differ.
    while (j < 95 && bits[j] && Ean13IsGuard(j) == guard)
      ++j;
    Balk(p, x0, y, i * m, (j - i) * m, hoogte + (guard ? guardExtra : 0));
    i = j;
  }
  if (tekst) {
    p.setFont(item.font);
    const double ty = y + hoogte;
    const double th = vak.bottom() - ty;
    // The first digit is set right in the left quiet zone, one module clear of the bars. The two
    // groups of six follow from the 95 modules: 3 guard, 42 digits, 5 guard, 42 digits, 3 guard,
    // which puts them at 3 and 50.
    p.drawText(QRectF(links, ty, (kLinks - 1) * m, th), Qt::AlignRight | Qt::AlignTop, code.left(1));
    p.drawText(QRectF(x0 + 3 * m, ty, 42 * m, th), Qt::AlignHCenter | Qt::AlignTop, code.mid(1, 6));
    p.drawText(QRectF(x0 + 50 * m, ty, 42 * m, th), Qt::AlignHCenter | Qt::AlignTop, code.mid(7, 6));
  }
  return true;
}

// The image is asked for at scale 1 and its width is taken as the number of modules. Its lines are
// read as QRgb, so it must have 32 bits per pixel.
bool QrTekenen(QPainter& p, const QRectF& vak, const QString& waarde, QString* reden) {
  const QImage beeld = waarde.isEmpty() ? QImage() : QRCodeImage(waarde, 1);
  if (beeld.isNull()) {
    *reden = waarde.isEmpty() ? QStringLiteral("no value for the QR code")
                              : QStringLiteral("a QR code cannot carry %1 characters").arg(waarde.size());
    return false;
  }
  constexpr int kRust = 4;
  const int n = beeld.width();
  // The shorter side of the box decides. A code of 21 modules needs 29 with its quiet zones; in a
  // box of 100 by 80 pixels that gives 2 pixels per module and a square of 58, centred both ways.
  const int m = PixelsPerModule(std::min(vak.width(), vak.height()), n + 2 * kRust);
  if (m < 1) {
    *reden = QStringLiteral("the box is too small for the QR code");
    return false;
  }
  const double zijde = (n + 2 * kRust) * m;
  const double x0 = std::round(vak.x() + (vak.width() - zijde) / 2.0) + kRust * m;
  const double y0 = std::round(vak.y() + (vak.height() - zijde) / 2.0) + kRust * m;
  for (int y = 0; y < n; ++y) {
    const QRgb* lijn = reinterpret_cast<const QRgb*>(beeld.constScanLine(y));
    for (int x = 0; x < n;) {
      if (qRed(lijn[x]) >= 128) {
        ++x;
        continue;
      }
      int e = x;
      // Dark modules side by side in a row are drawn as one rectangle.
      while (e < n && qRed(lijn[e]) < 128)
        ++e;
      p.fillRect(QRectF(x0 + x * m, y0 + y * m, (e - x) * m, m), Zwart());
      x = e;
    }
  }
  return true;
}

// A sample value of the symbology for the preview with field names.
QString VoorbeeldWaarde(tLabelBarcode b) {
  switch (b) {
    case tLabelBarcode::lbEan13:
      return QStringLiteral("871234567890");
    case tLabelBarcode::lbQR:
      return QStringLiteral("Brevanto");
    case tLabelBarcode::lbCode39:
      break;
  }
  return QStringLiteral("12345");
}

// Holds references to the layout, dataset, painter and options, all of which must outlive it.
// Items are drawn in the order of the layout, so a later one covers an earlier one.
class TRun {
 public:
  // The painter must already have begun, because the fonts are made for p.device().
  TRun(const rLabelLayout& l, TDataSet& ds, QPainter& p, double pxPerMm, const rLabelRenderOpties& o)
      : layout_(l), ds_(ds), p_(p), opties_(o) {
    schaal_.px = pxPerMm;
    items_.reserve(l.items.size());
    for (const rLabelItem& b : l.items) {
      rItem it;
      it.bron = &b;
      it.font = FontVan(b.lettertype, p.device());
      it.maten.emplace(it.font);
      it.hoogte = it.maten->height();
      it.ascent = it.maten->ascent();
      it.descent = it.maten->descent();
      switch (b.soort) {
        case tLabelItemSoort::likTekst:
          it.stukken = TekstOntleden(b.tekst, ds, o.variabelen);
          break;
        case tLabelItemSoort::likVeld:
        case tLabelItemSoort::likBarcode:
          it.veld = ds.FindField(b.veld);
          it.veldOnbekend = !it.veld;
          break;
        case tLabelItemSoort::likAfbeelding:
          if (!b.veld.isEmpty()) {
            it.veld = ds.FindField(b.veld);
            it.veldOnbekend = !it.veld;
          } else if (!b.bestand.isEmpty()) {
            // bestandPad, when given, turns the path written in the layout into the one to open;
            // otherwise the path is used as it stands.
            const QString pad = o.bestandPad ? o.bestandPad(b.bestand) : b.bestand;
            // A file that cannot be loaded leaves the image null: one message for the whole run,
            // and the item draws nothing.
            if (!QFileInfo(pad).isFile() || !it.bestandsbeeld.load(pad))
              Melding(0, QStringLiteral("the picture \"%1\" cannot be read").arg(b.bestand), true);
          }
          break;
        case tLabelItemSoort::likLijn:
        case tLabelItemSoort::likRechthoek:
          break;
      }
      if (it.veldOnbekend)
        Melding(0, QStringLiteral("the field \"%1\" is not in %2").arg(b.veld, ds.Name), true);
      items_.push_back(std::move(it));
    }
  }

  // Draws one label with its top-left corner at the cell (pixels).
  void Label(const QRectF& cel, int rij, bool veldnamen) {
    for (const rItem& it : items_) {
      const rLabelItem& b = *it.bron;
      // The item's box is relative to its label; the shift puts it in the cell.
      QRectF vak = schaal_.Px(b.vak).translated(cel.topLeft());
      const bool gedraaid = b.rotatie != 0;
      if (gedraaid) {
        // Saved and restored around each turned item, otherwise its shift and rotation would carry
        // over to the next one.
        p_.save();
        const QPointF midden = vak.center();
        p_.translate(midden);
        p_.rotate(b.rotatie);
        // A box turned by a quarter lays its text along its long side.
        const QSizeF s = (b.rotatie == 90 || b.rotatie == 270) ? vak.size().transposed() : vak.size();
        // The origin now lies in the box's centre, so the box is laid around it. A box of 20 by 60
        // turned by 90 degrees is drawn as 60 by 20, and the rotation brings it back onto its 20
        // by 60 place.
        vak = QRectF(QPointF(-s.width() / 2, -s.height() / 2), s);
      }
      ItemTekenen(it, vak, rij, veldnamen);
      if (gedraaid)
        p_.restore();
    }
  }

  // With eenmaal the text has no row number and is added only if the list does not hold it yet;
  // other messages carry their row. Without a list, messages are dropped.
  void Melding(int rij, const QString& tekst, bool eenmaal = false) {
    if (!opties_.meldingen)
      return;
    const QString regel = eenmaal ? tekst : QStringLiteral("row %1: %2").arg(rij).arg(tekst);
    if (eenmaal && opties_.meldingen->contains(regel))
      return;
    opties_.meldingen->append(regel);
  }

 private:
  // The box is given in the painter's present coordinates, with any rotation already applied, so
  // the drawing below need not know about it.
  void ItemTekenen(const rItem& it, const QRectF& vak, int rij, bool veldnamen) {
    const rLabelItem& b = *it.bron;
    switch (b.soort) {
      case tLabelItemSoort::likTekst:
        TekstTekenen(p_, vak, StukkenVullen(it.stukken, veldnamen), it);
        return;
      case tLabelItemSoort::likVeld:
        if (it.veld)
          TekstTekenen(p_, vak,
                       veldnamen ? QLatin1Char('[') + it.veld->FieldName() + QLatin1Char(']') : Waarde(it.veld), it);
        return;
      case tLabelItemSoort::likBarcode: {
        if (!it.veld)
          return;
        const QString waarde = veldnamen ? VoorbeeldWaarde(b.barcode) : Waarde(it.veld);
        if (waarde.isEmpty())
          return;  // no value is no barcode, and no fault
        QString reden;
        bool gelukt = false;
        switch (b.barcode) {
          case tLabelBarcode::lbCode39:
            gelukt = Code39Tekenen(p_, vak, waarde, it, &reden);
            break;
          case tLabelBarcode::lbEan13:
            gelukt = Ean13Tekenen(p_, vak, waarde, it, &reden);
            break;
          case tLabelBarcode::lbQR:
            gelukt = QrTekenen(p_, vak, waarde, &reden);
            break;
        }
        // A value that cannot be drawn costs only this barcode; the other items and labels still
        // follow.
        if (!gelukt)
          Melding(rij, reden);
        return;
      }
      case tLabelItemSoort::likAfbeelding: {
        QImage beeld;
        // With field names shown, a picture field is not read. It has no file image either, since
        // a file is loaded only when no field is named, so its box stays empty.
        if (it.veld && !veldnamen) {
          const QByteArray bytes = it.veld->AsBytes();
          // An empty field is simply no picture; only bytes that cannot be decoded are reported.
          if (!bytes.isEmpty() && !beeld.loadFromData(bytes))
            Melding(rij, QStringLiteral("the picture in %1 cannot be read").arg(b.veld));
        } else if (!it.bestandsbeeld.isNull()) {
          beeld = it.bestandsbeeld;
        }
        if (beeld.isNull())
          return;
        // Fitted into the box, its proportions kept, centred.
        QSizeF s = QSizeF(beeld.size()).scaled(vak.size(), Qt::KeepAspectRatio);
        p_.drawImage(QRectF(vak.center() - QPointF(s.width() / 2, s.height() / 2), s), beeld);
        return;
      }
      case tLabelItemSoort::likLijn: {
        // At least one pixel, so a thin line does not vanish on a coarse device: 0.1 mm at 96 dpi
        // would be 0.38 pixels.
        const double dikte = std::max(1.0, b.lijndikte * schaal_.px);
        // Along the box's longer side, through its middle.
        if (vak.width() >= vak.height())
          p_.fillRect(QRectF(vak.left(), vak.center().y() - dikte / 2, vak.width(), dikte), Zwart());
        else
          p_.fillRect(QRectF(vak.center().x() - dikte / 2, vak.top(), dikte, vak.height()), Zwart());
        return;
      }
      case tLabelItemSoort::likRechthoek: {
        if (b.gevuld) {
          p_.fillRect(vak, Zwart());
          return;
        }
        const double d = std::max(1.0, b.lijndikte * schaal_.px);
        // Four filled strips inside the box; a pen would lie half outside its edge.
        p_.fillRect(QRectF(vak.left(), vak.top(), vak.width(), d), Zwart());
        p_.fillRect(QRectF(vak.left(), vak.bottom() - d, vak.width(), d), Zwart());
        p_.fillRect(QRectF(vak.left(), vak.top(), d, vak.height()), Zwart());
        p_.fillRect(QRectF(vak.right() - d, vak.top(), d, vak.height()), Zwart());
        return;
      }
    }
  }

  const rLabelLayout& layout_;
  TDataSet& ds_;
  QPainter& p_;
  const rLabelRenderOpties& opties_;
  rSchaal schaal_;
  std::vector<rItem> items_;
};

// Gives the page as an upright size plus an orientation, without margins.
QPageLayout PaginaVan(const rLabelLayout& l) {
  QPageSize maat;
  QPageLayout::Orientation stand = QPageLayout::Portrait;
  if (l.pagina.wachtrijMedia) {
    // A roll printer names its label sizes upright (28 x 89 mm), the way it
    // feeds them; a label read across lies on it in landscape. The queue's
    // own size of those measures is then the one chosen.
    const QSizeF s = l.raster.label;
    maat = QPageSize(s.width() <= s.height() ? s : s.transposed(), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
    stand = s.width() > s.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
  } else if (!l.pagina.formaat.isEmpty()) {
    maat = QPageSize(LabelPaginaFormaat(l.pagina.formaat));
    stand = l.pagina.liggend ? QPageLayout::Landscape : QPageLayout::Portrait;
  } else {
    const QSizeF s = l.pagina.mm;
    // A size of its own is turned upright and its orientation follows from the measures: 100 by 50
    // mm becomes a 50 by 100 page in landscape. The liggend setting counts only for named sizes.
    maat = QPageSize(s.width() <= s.height() ? s : s.transposed(), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
    stand = s.width() > s.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
  }
  QPageLayout pagina(maat, stand, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  // Labels are measured from the paper's edge: no printer margin moves them.
  pagina.setMode(QPageLayout::FullPageMode);
  return pagina;
}

}  // namespace

// Fills one text for the current row by the same steps as a text item on a label. The text is
// split anew on each call.
QString LabelTekstVullen(const QString& tekst, TDataSet& rij, const QHash<QString, QString>& variabelen) {
  return StukkenVullen(TekstOntleden(tekst, rij, variabelen), false);
}

bool LabelsRenderen(const rLabelLayout& layout, TDataSet& rijen, QPagedPaintDevice& device,
                    const std::function<bool(int, int)>& voortgang, QString* fout) {
  // The temporary options live until this call returns, which is as long as the run refers to
  // them.
  return LabelsRenderen(layout, rijen, device, voortgang, fout, rLabelRenderOpties());
}

// Returns true without touching the device when there are no rows and no preview is asked for. On
// failure it returns false with the reason in *fout, if given; sheets drawn before that are not
// taken back.
bool LabelsRenderen(const rLabelLayout& layout, TDataSet& rijen, QPagedPaintDevice& device,
                    const std::function<bool(int, int)>& voortgang, QString* fout, const rLabelRenderOpties& opties) {
  const auto mislukt = [&](const QString& reden) {
    if (fout)
      *fout = reden;
    return false;
  };
  // Cleared first, so that after a false result the caller can tell a stop by the user from a
  // fault.
  if (opties.geannuleerd)
    *opties.geannuleerd = false;
  const QString controle = LabelLayoutControle(layout);
  if (!controle.isEmpty())
    return mislukt(controle);
  if (!rijen.Active())
    rijen.Open();
  const qint64 aantal = rijen.RecordCount();
  const bool voorbeeld = aantal == 0 && opties.veldnamenAlsVoorbeeld;
  if (aantal == 0 && !voorbeeld)
    return true;

  // Done before the painter begins, so that the first sheet already has this page. Without
  // paginaInstellen the device keeps the page it has.
  if (opties.paginaInstellen && !device.setPageLayout(PaginaVan(layout)))
    return mislukt(QStringLiteral("the device does not take a page of %1 x %2 mm")
                       .arg(layout.PaginaMm().width())
                       .arg(layout.PaginaMm().height()));

  const int perVel = layout.LabelsPerVel();
  // Rounded up: 50 rows at 24 per sheet give (50 + 23) / 24 = 3 sheets, the last one partly
  // filled.
  int vellen = voorbeeld ? 1 : static_cast<int>((aantal + perVel - 1) / perVel);
  if (opties.maxVellen > 0)
    vellen = std::min(vellen, opties.maxVellen);

  QPainter p;
  if (!p.begin(&device))
    return mislukt(QStringLiteral("the device cannot be painted on"));
  // Off, so that the edges of bars and modules stay black or white instead of turning grey.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(Qt::black);
  // The printable area's origin is not the paper's on every device: the
  // cells are measured from the paper's corner.
  const double pxPerMm = device.logicalDpiX() / 25.4;
  const QRectF papier = device.pageLayout().fullRectPixels(device.logicalDpiX());
  const QRectF bedrukbaar = device.pageLayout().paintRectPixels(device.logicalDpiX());
  // The painter's origin is the corner of the printable area. If that starts 50 pixels in from the
  // paper's edge, the shift is -50 and the cells are again measured from the paper.
  const QPointF oorsprong = papier.topLeft() - bedrukbaar.topLeft();

  TRun run(layout, rijen, p, pxPerMm, opties);
  std::vector<QRectF> cellen;
  cellen.reserve(perVel);
  for (int c = 0; c < perVel; ++c) {
    const QRectF mm = layout.CelMm(c);
    cellen.emplace_back(oorsprong + QPointF(mm.x() * pxPerMm, mm.y() * pxPerMm),
                        QSizeF(mm.width() * pxPerMm, mm.height() * pxPerMm));
  }

  // The dataset may stand at any row when it is handed in.
  if (!voorbeeld)
    rijen.First();
  // Counts on across the sheets, so a message names the row in the dataset and not the cell.
  int rij = 1;
  for (int vel = 1; vel <= vellen; ++vel) {
    // Asked before each sheet: a stop at sheet 3 leaves two sheets drawn. The painter is ended
    // first, and the result is false with geannuleerd set.
    if (voortgang && !voortgang(vel, vellen)) {
      p.end();
      if (opties.geannuleerd)
        *opties.geannuleerd = true;
      return mislukt(QStringLiteral("printing was stopped at sheet %1 of %2").arg(vel).arg(vellen));
    }
    // The first page is there once the painter has begun; asking for one then would leave a blank
    // sheet in front.
    if (vel > 1 && !device.newPage()) {
      p.end();
      return mislukt(QStringLiteral("the device gave no new page"));
    }
    // The preview fills each cell of a single sheet with field names and reads no rows.
    if (voorbeeld) {
      for (const QRectF& cel : cellen)
        run.Label(cel, 0, true);
      break;
    }
    // Eof ends the last sheet early. Next comes after Label, because the fields read the row that
    // is current.
    for (int c = 0; c < perVel && !rijen.Eof(); ++c) {
      run.Label(cellen[c], rij++, false);
      rijen.Next();
    }
  }
  // A device may finish its output only here, so the result of end() decides whether the run
  // succeeded.
  if (!p.end())
    return mislukt(QStringLiteral("the labels could not be written to the device"));
  return true;
}

}  // namespace brevanto
