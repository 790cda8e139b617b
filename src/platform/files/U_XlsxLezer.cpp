/*
 * Reads zipped XML workbooks and delimited text files into the same rSpreadsheet structure, and
 * holds the cell storage and the parsing of cell references. For a workbook, the "xl/" parts are
 * first unpacked into memory; the relationships then lead from each sheet's id to its part, the
 * shared texts are collected, and each sheet is parsed against them. A text file goes through a
 * character loop that yields one sheet. Both roads store values through ZetCel, which enforces the
 * size limits and keeps the used row and column counts. Positions are 0-based inside, while
 * written references such as "B12" count from 1.
 */
#include "platform/files/U_XlsxLezer.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "platform/archive/U_Archive.h"
#include "platform/text/U_TextEncoding.h"

namespace brevanto {

// An invalid QVariant answers for a position out of range as well as for a cell that was never
// set.
QVariant rSpreadsheetBlad::Cel(int rij, int kolom) const {
  if (rij < 0 || kolom < 0 || rij >= kMaxRijen || kolom >= kMaxKolommen)
    return {};
  return cellen.value(qint64(rij) * kMaxKolommen + kolom);
}

// Positions out of range and invalid values are dropped silently, so callers need no checks of
// their own and empty cells never enlarge the sheet. A second value for the same cell replaces the
// first.
void rSpreadsheetBlad::ZetCel(int rij, int kolom, const QVariant& waarde) {
  if (rij < 0 || kolom < 0 || rij >= kMaxRijen || kolom >= kMaxKolommen || !waarde.isValid())
    return;
  // Row and column fold into one key, unique because kolom stays below kMaxKolommen. The cast
  // comes before the multiplication so that it runs in 64 bits.
  cellen.insert(qint64(rij) * kMaxKolommen + kolom, waarde);
  rijen = qMax(rijen, rij + 1);
  kolommen = qMax(kolommen, kolom + 1);
}

// Parses a reference such as "AB12" into 0-based numbers; kolom and rij are written only on
// success. Letters may be lower case, and surrounding spaces are ignored.
bool CelVerwijzingLezen(const QString& verwijzing, int& kolom, int& rij) {
  const QString tekst = verwijzing.trimmed();
  qsizetype eersteCijfer = 0;
  while (eersteCijfer < tekst.size() && !tekst.at(eersteCijfer).isDigit())
    ++eersteCijfer;
  const QString letters = tekst.left(eersteCijfer).toUpper();
  if (letters.isEmpty())
    return false;
  qint64 k = 0;
  for (const QChar c : letters) {
    if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
      return false;
    // Base 26 with digits 1 to 26 and no zero: "AB" gives 1, then 1 * 26 + 2 = 28, so kolom
    // becomes 27. Checking the limit inside the loop keeps a long run of letters from overflowing.
    k = k * 26 + (c.unicode() - 'A' + 1);
    if (k > rSpreadsheetBlad::kMaxKolommen)
      return false;
  }
  bool getal = false;
  qint64 r = tekst.mid(eersteCijfer).toLongLong(&getal);
  // A column alone, such as "C", means its first row.
  if (!getal)
    r = 1;
  if (r < 1 || r > rSpreadsheetBlad::kMaxRijen)
    return false;
  kolom = int(k - 1);
  rij = int(r - 1);
  return true;
}

namespace {

void ZetFout(QString* fout, const QString& tekst) {
  if (fout)
    *fout = tekst;
}

// "B12" of a cell element: column and row, 0-based.
bool CelVanR(QStringView r, int& kolom, int& rij) {
  // Works on the view without copying, as it runs for each cell that carries a reference. Unlike
  // CelVerwijzingLezen it demands a row number: "B12" gives kolom 1 and rij 11, "B" alone fails.
  // The outputs are untouched on failure.
  qsizetype i = 0;
  qint64 k = 0;
  while (i < r.size() && r.at(i).isLetter()) {
    k = k * 26 + (r.at(i).toUpper().unicode() - 'A' + 1);
    if (k > rSpreadsheetBlad::kMaxKolommen)
      return false;
    ++i;
  }
  bool getal = false;
  const qint64 n = r.mid(i).toLongLong(&getal);
  if (k < 1 || !getal || n < 1 || n > rSpreadsheetBlad::kMaxRijen)
    return false;
  kolom = int(k - 1);
  rij = int(n - 1);
  return true;
}

// The text of an element and of everything inside it ("<si>" with runs,
// "<is>"), leaving the reader on its end. Phonetic runs are not text.
QString TekstVan(QXmlStreamReader& xml) {
  QString tekst;
  // Starts at 1 because the caller has already read the opening tag; the matching end tag brings
  // it to 0 and ends the loop.
  int diepte = 1;
  bool fonetisch = false;
  while (diepte > 0 && !xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      ++diepte;
      if (xml.name() == QLatin1String("rPh"))
        fonetisch = true;
    } else if (xml.isEndElement()) {
      --diepte;
      if (xml.name() == QLatin1String("rPh"))
        fonetisch = false;
    } else if (xml.isCharacters() && !fonetisch) {
      tekst += xml.text();
    }
  }
  return tekst;
}

// The order must be kept, since cells refer to these texts by their index. An empty text is
// appended too, or the later indexes would shift.
QStringList GedeeldeTeksten(const QByteArray& bytes) {
  QStringList teksten;
  QXmlStreamReader xml(bytes);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("si"))
      teksten.append(TekstVan(xml));
  }
  return teksten;
}

// The zip's path of a relationship's target, seen from "xl/".
QString DeelPad(const QString& doel) {
  // A target with a leading slash counts from the zip's root, and zip names carry no such slash.
  // Others are relative: "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
  if (doel.startsWith(QLatin1Char('/')))
    return doel.mid(1);
  QString pad = QStringLiteral("xl/") + doel;
  pad.replace(QStringLiteral("/./"), QStringLiteral("/"));
  return pad;
}

// Walks the sheet's XML once and stores each cell as it closes. Rows and cells may leave out their
// "r" attribute, so the expected position is carried along: a cell without one that follows C5
// lands in D5.
bool BladLezen(const QByteArray& bytes, const QStringList& gedeeld, rSpreadsheetBlad& blad, QString* fout) {
  QXmlStreamReader xml(bytes);
  int volgendeRij = 0;
  int volgendeKolom = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement())
      continue;
    if (xml.name() == QLatin1String("row")) {
      bool ok = false;
      const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
      volgendeRij = ok && r >= 1 ? r - 1 : volgendeRij;
      volgendeKolom = 0;
      continue;
    }
    if (xml.name() != QLatin1String("c"))
      continue;
    int kolom = volgendeKolom;
    int rij = volgendeRij;
    const QStringView r = xml.attributes().value(QLatin1String("r"));
    // A reference that is present but unreadable or out of range drops the cell, rather than
    // putting its value at a guessed place.
    if (!r.isEmpty() && !CelVanR(r, kolom, rij)) {
      xml.skipCurrentElement();
      continue;
    }
    const QString soort = xml.attributes().value(QLatin1String("t")).toString();
    QString v;
    QString inline_;
    bool heeftInline = false;
    // Consumes the children up to the cell's own end tag, so the outer loop resumes at the next
    // cell. Children other than "v" and "is", such as the formula, are skipped.
    while (xml.readNextStartElement()) {
      if (xml.name() == QLatin1String("v")) {
        v = xml.readElementText();
      } else if (xml.name() == QLatin1String("is")) {
        inline_ = TekstVan(xml);
        heeftInline = true;
      } else {
        xml.skipCurrentElement();
      }
    }
    QVariant waarde;
    if (soort == QLatin1String("s")) {
      bool ok = false;
      const int i = v.toInt(&ok);
      // Type "s" holds an index into the shared texts; one outside the list leaves the cell unset.
      if (ok && i >= 0 && i < gedeeld.size())
        waarde = gedeeld.at(i);
    } else if (soort == QLatin1String("inlineStr") || heeftInline) {
      waarde = inline_;
    } else if (soort == QLatin1String("str") || soort == QLatin1String("e")) {
      // A formula's text result and an error code such as "#N/A" are both kept as text.
      waarde = v;
    } else if (soort == QLatin1String("b")) {
      waarde = v == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    } else if (!v.isEmpty()) {
      bool ok = false;
      // No type, or one not handled above, is tried as a number and otherwise kept as text. The
      // cell's style is not consulted, so a date stored as a serial number arrives as that plain
      // number.
      const double d = v.toDouble(&ok);
      waarde = ok ? QVariant(d) : QVariant(v);
    }
    blad.ZetCel(rij, kolom, waarde);
    volgendeRij = rij;
    volgendeKolom = kolom + 1;
  }
  // The XML reader ends its loop on an error just as at the end of the document, so only this
  // check tells a truncated sheet from a complete one.
  if (xml.hasError()) {
    ZetFout(fout, xml.errorString());
    return false;
  }
  return true;
}

// The workbook's XML parts ("xl/..."), read in one pass over the whole zip,
// so that a damaged or truncated file is found as such rather than read in
// part. A part larger than any real sheet is refused (a zip bomb).
bool DelenLezen(const QString& bestand, QHash<QString, QByteArray>& delen, QString* fout) {
  QString reden;
  if (ZipEntriesLezen(
          bestand, [](const QString& naam) { return naam.startsWith(QLatin1String("xl/")); }, 512LL * 1024 * 1024,
          delen, reden))
    return true;
  if (fout)
    *fout = QStringLiteral("no workbook, or a damaged one: ") + reden;
  return false;
}

}  // namespace

// Returns false at the first part that is missing or damaged, with the reason in fout when given.
// Sheets read before that stay in uit, so its content counts only on true.
bool XlsxLezen(const QString& bestand, rSpreadsheet& uit, QString* fout) {
  uit = {};
  QHash<QString, QByteArray> delen;
  if (!DelenLezen(bestand, delen, fout))
    return false;
  const QByteArray werkboek = delen.value(QStringLiteral("xl/workbook.xml"));
  if (werkboek.isEmpty()) {
    ZetFout(fout, QStringLiteral("no workbook part (xl/workbook.xml) in the file"));
    return false;
  }
  // The sheets by relationship id, then their parts.
  QHash<QString, QString> doelen;
  {
    QXmlStreamReader xml(delen.value(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name() == QLatin1String("Relationship"))
        doelen.insert(xml.attributes().value(QLatin1String("Id")).toString(),
                      xml.attributes().value(QLatin1String("Target")).toString());
    }
  }
  struct rBladRef {
    QString naam;
    QString pad;
  };
  QList<rBladRef> refs;
  {
    QXmlStreamReader xml(werkboek);
    while (!xml.atEnd()) {
      xml.readNext();
      if (!xml.isStartElement())
        continue;
      if (xml.name() == QLatin1String("workbookView")) {
        // Taken as it stands, or 0 when absent; it can be bounded only once the number of sheets
        // is known.
        uit.actiefBlad = xml.attributes().value(QLatin1String("activeTab")).toInt();
      } else if (xml.name() == QLatin1String("sheet")) {
        QString id;
        // Compares the local name, because the relationship id carries a namespace prefix that the
        // writing program may choose. The plain "sheetId" attribute does not match.
        for (const QXmlStreamAttribute& a : xml.attributes())
          if (a.name() == QLatin1String("id"))
            id = a.value().toString();
        // An id without a relationship gives the path "xl/", which finds no content below and is
        // reported as an unreadable sheet.
        refs.append({xml.attributes().value(QLatin1String("name")).toString(), DeelPad(doelen.value(id))});
      }
    }
    if (xml.hasError()) {
      ZetFout(fout, QStringLiteral("the workbook part is damaged: ") + xml.errorString());
      return false;
    }
  }
  if (refs.isEmpty()) {
    ZetFout(fout, QStringLiteral("the workbook has no sheets"));
    return false;
  }
  // A workbook without this part gives an empty list, which is no error: its cells may hold only
  // numbers or inline texts.
  const QStringList gedeeld = GedeeldeTeksten(delen.value(QStringLiteral("xl/sharedStrings.xml")));
  for (const rBladRef& ref : refs) {
    rSpreadsheetBlad blad;
    blad.naam = ref.naam;
    const QByteArray bytes = delen.value(ref.pad);
    if (bytes.isEmpty()) {
      ZetFout(fout, QStringLiteral("the sheet \"%1\" (%2) cannot be read").arg(ref.naam, ref.pad));
      return false;
    }
    QString reden;
    if (!BladLezen(bytes, gedeeld, blad, &reden)) {
      ZetFout(fout, QStringLiteral("the sheet \"%1\" is damaged: %2").arg(ref.naam, reden));
      return false;
    }
    uit.bladen.append(std::move(blad));
  }
  // With three sheets, an active tab of 7 becomes 2 and a negative one 0. refs was not empty, so
  // the upper bound is at least 0.
  uit.actiefBlad = qBound(0, uit.actiefBlad, int(uit.bladen.size()) - 1);
  return true;
}

namespace {

// A field that is wholly a number, with "." or "," as its decimal sign.
QVariant VeldWaarde(const QString& veld) {
  // Only one decimal sign is accepted: "1,5" becomes 1.5, while "1.234,5" stays text because
  // grouping signs do not match.
  static const QRegularExpression getal(QStringLiteral(R"(^\s*[-+]?(\d+([.,]\d*)?|[.,]\d+)([eE][-+]?\d+)?\s*$)"));
  if (getal.match(veld).hasMatch()) {
    bool ok = false;
    const double d = QString(veld).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    if (ok)
      return d;
  }
  return veld;
}

}  // namespace

// Reads the file as one sheet named after it. A null scheiding or aanhaling switches off splitting
// or quoting.
bool CsvLezen(const QString& bestand, QChar scheiding, QChar aanhaling, rSpreadsheet& uit, QString* fout) {
  uit = {};
  QFile f(bestand);
  if (!f.open(QIODevice::ReadOnly)) {
    ZetFout(fout, f.errorString());
    return false;
  }
  const QString tekst = DecodeText(f.readAll(), tNoBomRule::nbrUtf8ElseWindows1252).text;
  rSpreadsheetBlad blad;
  blad.naam = QFileInfo(bestand).completeBaseName();
  int rij = 0;
  int kolom = 0;
  QString veld;
  bool inAanhaling = false;
  bool regelHeeftIets = false;
  // Closes the current field. An empty one stores nothing but still advances the column, so "a;;b"
  // split on ";" fills columns 0 and 2.
  const auto veldKlaar = [&] {
    if (!veld.isEmpty())
      blad.ZetCel(rij, kolom, VeldWaarde(veld));
    veld.clear();
    ++kolom;
  };
  for (qsizetype i = 0; i < tekst.size(); ++i) {
    const QChar c = tekst.at(i);
    if (inAanhaling) {
      if (c == aanhaling) {
        // A doubled quote inside quotes stands for one literal quote; a single one ends the quoted
        // part. Separators and line breaks in between belong to the field.
        if (i + 1 < tekst.size() && tekst.at(i + 1) == aanhaling) {
          veld += c;
          ++i;
        } else {
          inAanhaling = false;
        }
      } else {
        veld += c;
      }
      continue;
    }
    if (!aanhaling.isNull() && c == aanhaling) {
      inAanhaling = true;
      regelHeeftIets = true;
    } else if (!scheiding.isNull() && c == scheiding) {
      veldKlaar();
      regelHeeftIets = true;
    } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      // A carriage return with its line feed counts as one line end; either alone counts too.
      if (c == QLatin1Char('\r') && i + 1 < tekst.size() && tekst.at(i + 1) == QLatin1Char('\n'))
        ++i;
      // A blank line closes no field but still takes up a row, so later rows keep their place.
      if (regelHeeftIets || !veld.isEmpty())
        veldKlaar();
      ++rij;
      kolom = 0;
      regelHeeftIets = false;
    } else {
      veld += c;
      regelHeeftIets = true;
    }
  }
  // The last line may lack a line end, so its pending field is closed here.
  if (regelHeeftIets || !veld.isEmpty())
    veldKlaar();
  // Blank lines at the end count as rows although they hold no cells: "a" followed by two line
  // ends gives 2 rows.
  blad.rijen = qMax(blad.rijen, rij);
  uit.bladen.append(std::move(blad));
  return true;
}

}  // namespace brevanto
