/*
 * Turns label layouts into JSON files and back, and refuses a layout whose numbers do not hold
 * together. Reading runs from LabelLayoutLezen, which judges the file, through LabelLayoutUitJson,
 * which fills page, grid and items, to LabelLayoutControle; writing runs that same check before
 * the disk is touched. The JSON object that a layout or item came from travels along in bron, and
 * writing starts from that copy, so members this code does not know survive a load and save.
 * Failures come back as false with an optional reason, and the caller's layout is replaced only
 * after everything has passed.
 */
#include "platform/print/U_LabelLayout.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QPageSize>
#include <QSaveFile>

#include <cmath>

namespace brevanto {

namespace {

// Written into each file and required on reading, so changing it makes existing files count as
// foreign.
constexpr const char* kFormaat = "brevanto-label";
// Reading tests for equality, not for "at most": raising this number alone makes files of version
// 1 unreadable.
constexpr int kVersie = 1;
// A layout file is small; anything far larger is not one of ours.
constexpr qint64 kMaxBestand = 16 * 1024 * 1024;
// The largest page or label a layout may name: a long roll label, a
// poster sheet.
constexpr double kMaxMm = 2000.0;

// Ties a label kind to the word that stands for it in the file. The words are part of the file
// format: renaming one makes files that carry the old word fail on their kind.
struct rNaam {
  tTypeLabel soort;
  const char* naam;
};
constexpr rNaam kSoorten[] = {
    {tlCustomers, "customers"}, {tlArtikelen, "articles"},        {tlLocaties, "locations"},
    {tlDymo, "dymo"},           {tlOrderpicking, "orderpicking"}, {tlEmployees, "employees"},
};

// One row of a table that maps an enum value to its word in the file. The lookups below walk such
// a table in both directions, so a new value needs just one new row.
template <typename E>
struct rWoord {
  E waarde;
  const char* woord;
};
// The first row of each of these tables doubles as the fallback of WoordVan, so the order of the
// rows matters there.
constexpr rWoord<tLabelItemSoort> kItemSoorten[] = {
    {tLabelItemSoort::likTekst, "text"},      {tLabelItemSoort::likVeld, "field"},
    {tLabelItemSoort::likBarcode, "barcode"}, {tLabelItemSoort::likAfbeelding, "picture"},
    {tLabelItemSoort::likLijn, "line"},       {tLabelItemSoort::likRechthoek, "rectangle"},
};
constexpr rWoord<tLabelBarcode> kBarcodes[] = {
    {tLabelBarcode::lbCode39, "code39"}, {tLabelBarcode::lbEan13, "ean13"}, {tLabelBarcode::lbQR, "qr"}};
constexpr rWoord<tLabelPassen> kPassen[] = {
    {tLabelPassen::lpAfbreken, "wrap"}, {tLabelPassen::lpVerkleinen, "shrink"}, {tLabelPassen::lpGeen, "clip"}};

// The array is taken by reference so that N is deduced from the table and no separate count can go
// out of step.
template <typename E, size_t N>
QString WoordVan(const rWoord<E> (&tabel)[N], E waarde) {
  for (const auto& w : tabel)
    if (w.waarde == waarde)
      return QLatin1String(w.woord);
  // A value without a row is written as the table's first word, for instance "wrap" for kPassen,
  // so the file still holds a word that WaardeVan can read back.
  return QLatin1String(tabel[0].woord);
}

// The comparison is exact, case included: "QR" does not match "qr". When no row matches, waarde
// keeps what it had, and the caller decides whether that is an error.
template <typename E, size_t N>
bool WaardeVan(const rWoord<E> (&tabel)[N], const QString& woord, E& waarde) {
  for (const auto& w : tabel)
    if (woord == QLatin1String(w.woord)) {
      waarde = w.waarde;
      return true;
    }
  return false;
}

// Needed beside the range checks: each comparison with NaN is false, so a test such as "width < 0
// or width > kMaxMm" would let NaN through.
bool Eindig(double v) {
  return std::isfinite(v);
}

// The counterpart of Uitlijning for the horizontal half. Flags other than centre and right, such
// as justify, end up as "left".
QString Horizontaal(Qt::Alignment a) {
  if (a & Qt::AlignHCenter)
    return QStringLiteral("center");
  if (a & Qt::AlignRight)
    return QStringLiteral("right");
  return QStringLiteral("left");
}
QString Verticaal(Qt::Alignment a) {
  if (a & Qt::AlignVCenter)
    return QStringLiteral("middle");
  if (a & Qt::AlignBottom)
    return QStringLiteral("bottom");
  return QStringLiteral("top");
}
// Missing or unknown words give left and top instead of an error, unlike the words for type,
// symbology and fit. One flag per direction is combined, so "center" with "bottom" becomes
// AlignHCenter | AlignBottom.
Qt::Alignment Uitlijning(const QString& h, const QString& v) {
  Qt::Alignment a = h == QLatin1String("center")  ? Qt::AlignHCenter
                    : h == QLatin1String("right") ? Qt::AlignRight
                                                  : Qt::AlignLeft;
  a |= v == QLatin1String("middle") ? Qt::AlignVCenter : v == QLatin1String("bottom") ? Qt::AlignBottom : Qt::AlignTop;
  return a;
}

QJsonObject ItemNaarJson(const rLabelItem& item) {
  // Starting from the object the item was read from keeps members this code does not know; the
  // assignments below overwrite the known ones.
  QJsonObject o = item.bron;
  o[QLatin1String("type")] = WoordVan(kItemSoorten, item.soort);
  o[QLatin1String("x")] = item.vak.x();
  o[QLatin1String("y")] = item.vak.y();
  o[QLatin1String("width")] = item.vak.width();
  o[QLatin1String("height")] = item.vak.height();
  o[QLatin1String("rotation")] = item.rotatie;
  // Only the members of the item's kind: another kind's leftovers would
  // only confuse a reader of the file.
  switch (item.soort) {
    case tLabelItemSoort::likTekst:
    case tLabelItemSoort::likVeld: {
      if (item.soort == tLabelItemSoort::likTekst)
        o[QLatin1String("text")] = item.tekst;
      else
        o[QLatin1String("field")] = item.veld;
      // The font object is also taken from the source first, so extra members inside it are kept.
      // It is a copy, which is why it has to be stored back into o afterwards.
      QJsonObject f = o.value(QLatin1String("font")).toObject();
      f[QLatin1String("family")] = item.lettertype.familie;
      f[QLatin1String("size")] = item.lettertype.punten;
      f[QLatin1String("bold")] = item.lettertype.vet;
      f[QLatin1String("italic")] = item.lettertype.cursief;
      f[QLatin1String("underline")] = item.lettertype.onderstreept;
      o[QLatin1String("font")] = f;
      o[QLatin1String("align")] = Horizontaal(item.uitlijning);
      o[QLatin1String("valign")] = Verticaal(item.uitlijning);
      o[QLatin1String("fit")] = WoordVan(kPassen, item.passen);
      break;
    }
    case tLabelItemSoort::likBarcode: {
      o[QLatin1String("symbology")] = WoordVan(kBarcodes, item.barcode);
      o[QLatin1String("field")] = item.veld;
      o[QLatin1String("textBelow")] = item.tekstOnder;
      // A barcode writes just family and size; bold, italic and underline stay as the source
      // object had them.
      QJsonObject f = o.value(QLatin1String("font")).toObject();
      f[QLatin1String("family")] = item.lettertype.familie;
      f[QLatin1String("size")] = item.lettertype.punten;
      o[QLatin1String("font")] = f;
      break;
    }
    // A picture can come from a field, a file or both. An empty one must be removed explicitly,
    // because o began as a copy of bron and would otherwise bring back a source that has since
    // been cleared.
    case tLabelItemSoort::likAfbeelding:
      if (!item.veld.isEmpty())
        o[QLatin1String("field")] = item.veld;
      else
        o.remove(QLatin1String("field"));
      if (!item.bestand.isEmpty())
        o[QLatin1String("file")] = item.bestand;
      else
        o.remove(QLatin1String("file"));
      break;
    case tLabelItemSoort::likLijn:
      o[QLatin1String("thickness")] = item.lijndikte;
      break;
    case tLabelItemSoort::likRechthoek:
      o[QLatin1String("thickness")] = item.lijndikte;
      o[QLatin1String("filled")] = item.gevuld;
      break;
  }
  return o;
}

// Reads one item without judging its sizes; ItemControle does that later, once the whole layout is
// filled. Only an unknown word for type, symbology or fit fails here. nummer counts from 0, while
// messages count from 1, so index 2 is reported as "item 3".
bool ItemUitJson(const QJsonObject& o, int nummer, rLabelItem& item, QString* fout) {
  const auto mislukt = [&](const QString& reden) {
    if (fout)
      *fout = QStringLiteral("item %1: %2").arg(nummer + 1).arg(reden);
    return false;
  };
  // The reset comes first because the defaults of rLabelItem serve as fallbacks below, for the
  // font size and line thickness among others. It also keeps values of an earlier item from
  // shining through.
  item = rLabelItem();
  item.bron = o;
  if (!WaardeVan(kItemSoorten, o.value(QLatin1String("type")).toString(), item.soort))
    return mislukt(QStringLiteral("unknown type \"%1\"").arg(o.value(QLatin1String("type")).toString()));
  item.vak = QRectF(o.value(QLatin1String("x")).toDouble(), o.value(QLatin1String("y")).toDouble(),
                    o.value(QLatin1String("width")).toDouble(), o.value(QLatin1String("height")).toDouble());
  // toInt gives the fallback for a number that is not whole, so a rotation of 90.5 is read as 0,
  // whereas 45 is kept and refused later by ItemControle.
  item.rotatie = o.value(QLatin1String("rotation")).toInt(0);
  item.tekst = o.value(QLatin1String("text")).toString();
  item.veld = o.value(QLatin1String("field")).toString();
  item.bestand = o.value(QLatin1String("file")).toString();
  // A missing symbology keeps the default of rLabelItem; one that is present must be known. The
  // test does not look at the item's type, so a text item with an unknown symbology is refused as
  // well.
  if (o.contains(QLatin1String("symbology")) &&
      !WaardeVan(kBarcodes, o.value(QLatin1String("symbology")).toString(), item.barcode))
    return mislukt(QStringLiteral("unknown symbology \"%1\"").arg(o.value(QLatin1String("symbology")).toString()));
  item.tekstOnder = o.value(QLatin1String("textBelow")).toBool(true);
  const QJsonObject f = o.value(QLatin1String("font")).toObject();
  if (f.contains(QLatin1String("family")))
    item.lettertype.familie = f.value(QLatin1String("family")).toString();
  item.lettertype.punten = f.value(QLatin1String("size")).toDouble(item.lettertype.punten);
  item.lettertype.vet = f.value(QLatin1String("bold")).toBool(false);
  item.lettertype.cursief = f.value(QLatin1String("italic")).toBool(false);
  item.lettertype.onderstreept = f.value(QLatin1String("underline")).toBool(false);
  item.uitlijning = Uitlijning(o.value(QLatin1String("align")).toString(), o.value(QLatin1String("valign")).toString());
  if (o.contains(QLatin1String("fit")) && !WaardeVan(kPassen, o.value(QLatin1String("fit")).toString(), item.passen))
    return mislukt(QStringLiteral("unknown fit \"%1\"").arg(o.value(QLatin1String("fit")).toString()));
  item.lijndikte = o.value(QLatin1String("thickness")).toDouble(item.lijndikte);
  item.gevuld = o.value(QLatin1String("filled")).toBool(false);
  return true;
}

// Returns an empty string when the item is in order, else the first fault found. The box is not
// compared with the label: x and y may be negative, down to -2000 mm, and a width or height of 0
// is allowed, as a straight horizontal or vertical line needs.
QString ItemControle(const rLabelItem& item, int nummer) {
  const QString wie = QStringLiteral("item %1").arg(nummer + 1);
  const QRectF& v = item.vak;
  if (!Eindig(v.x()) || !Eindig(v.y()) || !Eindig(v.width()) || !Eindig(v.height()) || v.width() < 0 ||
      v.height() < 0 || v.width() > kMaxMm || v.height() > kMaxMm || std::abs(v.x()) > kMaxMm ||
      std::abs(v.y()) > kMaxMm)
    return wie + QStringLiteral(": its box has a negative or impossible size");
  if (item.rotatie != 0 && item.rotatie != 90 && item.rotatie != 180 && item.rotatie != 270)
    return wie + QStringLiteral(": rotation %1 is not 0, 90, 180 or 270").arg(item.rotatie);
  // The font size counts only where text is drawn, so a barcode without text below passes with any
  // size.
  const bool heeftTekst = item.soort == tLabelItemSoort::likTekst || item.soort == tLabelItemSoort::likVeld ||
                          (item.soort == tLabelItemSoort::likBarcode && item.tekstOnder);
  // Written as "not within the range" so that NaN fails too; "smaller than 1 or larger than 400"
  // would accept it. The line thickness below is tested the same way.
  if (heeftTekst && !(item.lettertype.punten >= 1.0 && item.lettertype.punten <= 400.0))
    return wie + QStringLiteral(": font size %1 is outside 1 to 400 points").arg(item.lettertype.punten);
  if ((item.soort == tLabelItemSoort::likLijn || item.soort == tLabelItemSoort::likRechthoek) &&
      !(item.lijndikte >= 0.0 && item.lijndikte <= 50.0))
    return wie + QStringLiteral(": line thickness is outside 0 to 50 mm");
  return {};
}

}  // namespace

// Gives an empty string for a kind without a row in kSoorten.
QString LabelSoortNaam(tTypeLabel soort) {
  for (const rNaam& n : kSoorten)
    if (n.soort == soort)
      return QLatin1String(n.naam);
  return {};
}

// Leaves soort untouched when the name is unknown; LabelLayoutUitJson then refuses the file.
bool LabelSoortUitNaam(const QString& naam, tTypeLabel& soort) {
  for (const rNaam& n : kSoorten)
    if (naam == QLatin1String(n.naam)) {
      soort = n.soort;
      return true;
    }
  return false;
}

// Walks Qt's page size numbers and compares their keys, so "a4" finds A4. Custom is skipped in the
// loop because it is the answer for "unknown", which LabelLayoutControle relies on.
QPageSize::PageSizeId LabelPaginaFormaat(const QString& naam) {
  for (int i = 0; i <= QPageSize::LastPageSize; ++i) {
    const auto id = static_cast<QPageSize::PageSizeId>(i);
    if (id != QPageSize::Custom && QPageSize::key(id).compare(naam, Qt::CaseInsensitive) == 0)
      return id;
  }
  return QPageSize::Custom;
}

// The source of the size is chosen in a fixed order: the queue's media, then a named size, then
// the explicit millimetres. With queue media the page is the label itself, and orientation plays
// no part.
QSizeF rLabelLayout::PaginaMm() const {
  if (pagina.wachtrijMedia)
    return raster.label;
  QSizeF s = pagina.mm;
  if (!pagina.formaat.isEmpty()) {
    const QPageSize ps(LabelPaginaFormaat(pagina.formaat));
    if (ps.isValid())
      s = ps.size(QPageSize::Millimeter);
  }
  // Swaps only an upright page: 210 x 297 becomes 297 x 210, while a page already given as 297 x
  // 210 stays as it is instead of being turned back.
  if (pagina.liggend && s.width() < s.height())
    s.transpose();
  return s;
}

// Cells count from 0, left to right and then down. With 3 columns, cell 7 lies in column 7 % 3 = 1
// and row 7 / 3 = 2; with left 5, top 10 and pitches of 70 and 40 its corner is at 75, 90. Without
// columns the first cell's place is returned, which avoids dividing by zero.
QRectF rLabelLayout::CelMm(int cel) const {
  const int k = raster.kolommen > 0 ? cel % raster.kolommen : 0;
  const int r = raster.kolommen > 0 ? cel / raster.kolommen : 0;
  return {raster.links + k * raster.hPitch, raster.boven + r * raster.vPitch, raster.label.width(),
          raster.label.height()};
}

// Returns an empty string for a sound layout, else the first fault. The order matters: the grid
// counts and pitches are checked before the last cell is computed from them. Both reading and
// writing pass through here, so a rule added here also makes existing files that break it
// unreadable.
QString LabelLayoutControle(const rLabelLayout& layout) {
  const rLabelRaster& r = layout.raster;
  if (!layout.pagina.wachtrijMedia && !layout.pagina.formaat.isEmpty() &&
      LabelPaginaFormaat(layout.pagina.formaat) == QPageSize::Custom)
    return QStringLiteral("the page size \"%1\" is unknown").arg(layout.pagina.formaat);
  const QSizeF pagina = layout.PaginaMm();
  if (!Eindig(pagina.width()) || !Eindig(pagina.height()) || pagina.width() <= 0 || pagina.height() <= 0 ||
      pagina.width() > kMaxMm || pagina.height() > kMaxMm)
    return QStringLiteral("the page has no size or an impossible one");
  if (!Eindig(r.label.width()) || !Eindig(r.label.height()) || r.label.width() <= 0 || r.label.height() <= 0 ||
      r.label.width() > kMaxMm || r.label.height() > kMaxMm)
    return QStringLiteral("the label has no size or an impossible one");
  if (r.kolommen < 1 || r.rijen < 1 || r.kolommen > 100 || r.rijen > 100)
    return QStringLiteral("the grid needs 1 to 100 columns and rows (it has %1 x %2)").arg(r.kolommen).arg(r.rijen);
  // A pitch is compared with the label size only when there is a second column or row, since with
  // one it is never applied. A pitch equal to the label size is allowed: the labels then touch
  // without overlapping.
  if (!Eindig(r.links) || !Eindig(r.boven) || !Eindig(r.hPitch) || !Eindig(r.vPitch) || r.links < 0 || r.boven < 0 ||
      (r.kolommen > 1 && r.hPitch < r.label.width()) || (r.rijen > 1 && r.vPitch < r.label.height()))
    return QStringLiteral("the margins are negative or the labels overlap");
  // The last cell must lie on the page; a hundredth of a millimetre is
  // rounding, not a fault.
  const QRectF laatste = layout.CelMm(layout.LabelsPerVel() - 1);
  // Pitches are at least the label size here, so when the last cell fits, the others do too. Three
  // columns of 70 mm at pitch 70 end at 210 and fit a 210 mm page; with a left margin of 1 they
  // end at 211 and are refused.
  if (laatste.right() > pagina.width() + 0.01 || laatste.bottom() > pagina.height() + 0.01)
    return QStringLiteral("the labels do not fit on the page (%1 x %2 mm needed, the page is %3 x %4 mm)")
        .arg(laatste.right(), 0, 'f', 1)
        .arg(laatste.bottom(), 0, 'f', 1)
        .arg(pagina.width(), 0, 'f', 1)
        .arg(pagina.height(), 0, 'f', 1);
  if (layout.items.size() > kLabelMaxItems)
    return QStringLiteral("the layout has %1 items, more than the %2 a label may hold")
        .arg(layout.items.size())
        .arg(kLabelMaxItems);
  for (int i = 0; i < layout.items.size(); ++i) {
    const QString f = ItemControle(layout.items.at(i), i);
    if (!f.isEmpty())
      return f;
  }
  return {};
}

// Builds the object without checking the layout; LabelLayoutSchrijven does that beforehand.
QJsonObject LabelLayoutNaarJson(const rLabelLayout& layout) {
  QJsonObject o = layout.bron;
  o[QLatin1String("format")] = QLatin1String(kFormaat);
  o[QLatin1String("version")] = kVersie;
  o[QLatin1String("kind")] = LabelSoortNaam(layout.soort);

  // The members that give the page size are cleared first, so that just one way of naming it
  // remains. A stale "size" left from the source would win over new "width" and "height" on the
  // next read.
  QJsonObject pagina = o.value(QLatin1String("page")).toObject();
  pagina.remove(QLatin1String("size"));
  pagina.remove(QLatin1String("width"));
  pagina.remove(QLatin1String("height"));
  pagina.remove(QLatin1String("media"));
  if (layout.pagina.wachtrijMedia) {
    pagina[QLatin1String("media")] = QLatin1String("queue");
  } else if (!layout.pagina.formaat.isEmpty()) {
    pagina[QLatin1String("size")] = layout.pagina.formaat;
  } else {
    pagina[QLatin1String("width")] = layout.pagina.mm.width();
    pagina[QLatin1String("height")] = layout.pagina.mm.height();
  }
  pagina[QLatin1String("orientation")] = layout.pagina.liggend ? QLatin1String("landscape") : QLatin1String("portrait");
  o[QLatin1String("page")] = pagina;

  // Label and grid start from their source objects too, so unknown members inside them are kept.
  QJsonObject label = o.value(QLatin1String("label")).toObject();
  label[QLatin1String("width")] = layout.raster.label.width();
  label[QLatin1String("height")] = layout.raster.label.height();
  o[QLatin1String("label")] = label;

  QJsonObject raster = o.value(QLatin1String("grid")).toObject();
  raster[QLatin1String("columns")] = layout.raster.kolommen;
  raster[QLatin1String("rows")] = layout.raster.rijen;
  raster[QLatin1String("left")] = layout.raster.links;
  raster[QLatin1String("top")] = layout.raster.boven;
  raster[QLatin1String("hpitch")] = layout.raster.hPitch;
  raster[QLatin1String("vpitch")] = layout.raster.vPitch;
  o[QLatin1String("grid")] = raster;

  // An empty queue has to be removed, or the name held in the source object would return on
  // saving.
  if (layout.wachtrij.isEmpty())
    o.remove(QLatin1String("queue"));
  else
    o[QLatin1String("queue")] = layout.wachtrij;

  // The array is built anew from the layout's own list, so deleted items disappear and the new
  // order holds; what must be kept of each item sits in its own bron.
  QJsonArray items;
  for (const rLabelItem& item : layout.items)
    items.append(ItemNaarJson(item));
  o[QLatin1String("items")] = items;
  return o;
}

// Both fout and soort may be null. Format and version are judged before the rest, so a foreign
// file or another version is reported as such and not as an invalid layout.
bool LabelLayoutUitJson(const QJsonObject& o, rLabelLayout& layout, QString* fout, tLabelLeesFout* soort) {
  const auto mislukt = [&](tLabelLeesFout s, const QString& reden) {
    if (soort)
      *soort = s;
    if (fout)
      *fout = reden;
    return false;
  };
  if (o.value(QLatin1String("format")).toString() != QLatin1String(kFormaat))
    return mislukt(tLabelLeesFout::llVreemdProject, QStringLiteral("it is not a label layout of this program"));
  const QJsonValue versie = o.value(QLatin1String("version"));
  // Compared as a double, so 1.5 is refused instead of being cut down to 1. A missing version, or
  // one written as a string, is reported as "none".
  if (!versie.isDouble() || versie.toDouble() != kVersie)
    return mislukt(tLabelLeesFout::llOnbekendeVersie,
                   QStringLiteral("its version (%1) is not one this program reads")
                       .arg(versie.isDouble() ? QString::number(versie.toDouble()) : QStringLiteral("none")));

  // Everything is filled into a local layout, so a failure halfway leaves the caller's layout as
  // it was.
  rLabelLayout l;
  l.bron = o;
  if (!LabelSoortUitNaam(o.value(QLatin1String("kind")).toString(), l.soort))
    return mislukt(tLabelLeesFout::llOngeldig,
                   QStringLiteral("its label kind \"%1\" is unknown").arg(o.value(QLatin1String("kind")).toString()));

  const QJsonObject pagina = o.value(QLatin1String("page")).toObject();
  l.pagina.wachtrijMedia = pagina.value(QLatin1String("media")).toString() == QLatin1String("queue");
  l.pagina.formaat = pagina.value(QLatin1String("size")).toString();
  l.pagina.mm =
      QSizeF(pagina.value(QLatin1String("width")).toDouble(), pagina.value(QLatin1String("height")).toDouble());
  l.pagina.liggend = pagina.value(QLatin1String("orientation")).toString() == QLatin1String("landscape");

  const QJsonObject label = o.value(QLatin1String("label")).toObject();
  // A missing size becomes -1, which LabelLayoutControle refuses. A missing page width or height
  // becomes 0 and is refused as well, unless the page takes its size from the queue or a name.
  l.raster.label =
      QSizeF(label.value(QLatin1String("width")).toDouble(-1), label.value(QLatin1String("height")).toDouble(-1));
  const QJsonObject raster = o.value(QLatin1String("grid")).toObject();
  l.raster.kolommen = raster.value(QLatin1String("columns")).toInt(1);
  l.raster.rijen = raster.value(QLatin1String("rows")).toInt(1);
  l.raster.links = raster.value(QLatin1String("left")).toDouble(0);
  l.raster.boven = raster.value(QLatin1String("top")).toDouble(0);
  // A missing pitch falls back to the label's size, so labels of 70 mm lie 70 mm apart without a
  // gap. The label must therefore be read before the grid.
  l.raster.hPitch = raster.value(QLatin1String("hpitch")).toDouble(l.raster.label.width());
  l.raster.vPitch = raster.value(QLatin1String("vpitch")).toDouble(l.raster.label.height());
  l.wachtrij = o.value(QLatin1String("queue")).toString();

  const QJsonArray items = o.value(QLatin1String("items")).toArray();
  // Checked before memory is reserved and the items are parsed, so an oversized list costs no
  // further work. The same test in LabelLayoutControle covers layouts that do not come from a
  // file.
  if (items.size() > kLabelMaxItems)
    return mislukt(tLabelLeesFout::llOngeldig,
                   QStringLiteral("the layout has %1 items, more than the %2 a label may hold")
                       .arg(items.size())
                       .arg(kLabelMaxItems));
  l.items.reserve(items.size());
  for (int i = 0; i < items.size(); ++i) {
    rLabelItem item;
    QString reden;
    // An entry that is no object never reaches ItemUitJson, so reden is still empty and the
    // general message is used.
    if (!items.at(i).isObject() || !ItemUitJson(items.at(i).toObject(), i, item, &reden))
      return mislukt(tLabelLeesFout::llOngeldig,
                     reden.isEmpty() ? QStringLiteral("item %1 is not an object").arg(i + 1) : reden);
    l.items.append(std::move(item));
  }
  const QString controle = LabelLayoutControle(l);
  if (!controle.isEmpty())
    return mislukt(tLabelLeesFout::llOngeldig, controle);
  // Reached only after all checks; soort is then set to llGeen, while fout is left alone on
  // success.
  layout = std::move(l);
  if (soort)
    *soort = tLabelLeesFout::llGeen;
  return true;
}

// Sorts failures for the caller: not openable, foreign, damaged, or whatever LabelLayoutUitJson
// finds in an intact object.
bool LabelLayoutLezen(const QString& pad, rLabelLayout& layout, QString* fout, tLabelLeesFout* soort) {
  const auto mislukt = [&](tLabelLeesFout s, const QString& reden) {
    if (soort)
      *soort = s;
    if (fout)
      *fout = reden;
    return false;
  };
  QFile f(pad);
  if (!QFileInfo(pad).isFile() || !f.open(QIODevice::ReadOnly))
    return mislukt(tLabelLeesFout::llNietGevonden, QStringLiteral("the file cannot be opened"));
  // Tested before readAll, so a huge file is never loaded into memory.
  if (f.size() > kMaxBestand)
    return mislukt(tLabelLeesFout::llVreemdProject, QStringLiteral("it is not a label layout of this program"));
  const QByteArray inhoud = f.readAll();
  QJsonParseError fp;
  const QJsonDocument doc = QJsonDocument::fromJson(inhoud, &fp);
  if (fp.error != QJsonParseError::NoError || !doc.isObject()) {
    // A file that does not even begin as a JSON object is another
    // program's project; one that does and breaks off is ours, damaged.
    const QByteArray begin = inhoud.trimmed();
    // The second form is the UTF-8 byte order mark followed by the brace. An empty file or a JSON
    // array fails both tests and counts as foreign; a file that starts with a brace but stops
    // halfway counts as damaged.
    const bool eigen = begin.startsWith('{') || begin.startsWith("\xEF\xBB\xBF{");
    if (!eigen)
      return mislukt(tLabelLeesFout::llVreemdProject, QStringLiteral("it is not a label layout of this program"));
    return mislukt(tLabelLeesFout::llBeschadigd,
                   QStringLiteral("it is damaged (%1 at byte %2)").arg(fp.errorString()).arg(fp.offset));
  }
  return LabelLayoutUitJson(doc.object(), layout, fout, soort);
}

bool LabelLayoutSchrijven(const QString& pad, const rLabelLayout& layout, QString* fout) {
  // The check comes before the file is opened, so a refused layout leaves an existing file as it
  // was.
  const QString controle = LabelLayoutControle(layout);
  if (!controle.isEmpty()) {
    if (fout)
      *fout = controle;
    return false;
  }
  // QSaveFile writes to a temporary file and puts it in place of the target on commit, so a
  // failure halfway keeps the old file.
  QSaveFile f(pad);
  if (!f.open(QIODevice::WriteOnly)) {
    if (fout)
      *fout = f.errorString();
    return false;
  }
  f.write(QJsonDocument(LabelLayoutNaarJson(layout)).toJson(QJsonDocument::Indented));
  // The result of write needs no test of its own: QSaveFile remembers a write error, and commit
  // then fails.
  if (!f.commit()) {
    if (fout)
      *fout = f.errorString();
    return false;
  }
  return true;
}

}  // namespace brevanto
