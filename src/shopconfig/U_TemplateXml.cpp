/*
 * Writes table rows or settings to an XML package file and reads such a file back into memory. The
 * writer picks CDATA or Base64 per value, and the encoding attribute it sets is what tells the
 * reader to decode. Laden has to run first: it fills the records that Aantal, Bevat, Tekst and
 * Bytes look at, and a new load replaces the old one. The lookups by name go through Zoek, so they
 * share its range check and name matching.
 */
#include "shopconfig/U_TemplateXml.h"

#include <QDomDocument>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace brevanto {

namespace {

// Whether a CDATA section carries the text exactly: only the characters
// XML allows, and no carriage return (parsers turn it into a line feed).
bool CdataDraagt(const QString& tekst) {
  for (qsizetype i = 0; i < tekst.size(); ++i) {
    const char16_t c = tekst.at(i).unicode();
    // A character above U+FFFF takes two UTF-16 units, so a valid pair is checked here and skipped
    // as one; half a pair has no UTF-8 form.
    if (QChar::isHighSurrogate(c)) {
      if (i + 1 >= tekst.size() || !QChar::isLowSurrogate(tekst.at(i + 1).unicode()))
        return false;
      ++i;
      continue;
    }
    if (QChar::isLowSurrogate(c))
      return false;
    if (c < 0x20 && c != u'\t' && c != u'\n')
      return false;
    if (c == 0xFFFE || c == 0xFFFF)
      return false;
  }
  return true;
}

// The text of a blob when it is valid UTF-8; nullopt for binary data.
std::optional<QString> Utf8Tekst(const QByteArray& bytes) {
  // Stateless makes a multi-byte sequence that is cut off at the end count as an error too, so
  // such a blob is taken as binary.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString tekst = decoder.decode(bytes);
  if (decoder.hasError())
    return std::nullopt;
  return tekst;
}

// Base64 is reached by two routes: a blob that is not UTF-8 keeps its raw bytes, and text that
// CDATA cannot carry is turned into UTF-8 bytes first. naam goes into both tags unescaped, so it
// must be a valid XML element name.
QString VeldRegel(const QString& inspringing, const QString& naam, const TDbValue& waarde) {
  std::optional<QString> tekst;
  QByteArray ruw;
  if (waarde.Kind() == TDbValue::vkBlob) {
    ruw = waarde.ToBytes();
    tekst = Utf8Tekst(ruw);
  } else {
    tekst = waarde.ToText();
  }
  if (tekst && CdataDraagt(*tekst)) {
    // The value "a]]>b" becomes "a]]]]><![CDATA[>b", which a parser joins back to "a]]>b".
    QString cdata = *tekst;
    // "]]>" would end the section: its ">" starts a second one.
    cdata.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    return inspringing + QLatin1Char('<') + naam + QStringLiteral("><![CDATA[") + cdata + QStringLiteral("]]></") +
           naam + QLatin1Char('>');
  }
  if (tekst)
    ruw = tekst->toUtf8();
  return inspringing + QLatin1Char('<') + naam + QStringLiteral(" encoding=\"base64\">") +
         QString::fromLatin1(ruw.toBase64()) + QStringLiteral("</") + naam + QLatin1Char('>');
}

}  // namespace

QByteArray TemplateXmlSchrijven(const QString& wortel, const QString& record,
                                const QList<TTemplateXmlVelden>& records) {
  QStringList regels{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                     QLatin1Char('<') + wortel + QLatin1Char('>')};
  for (const TTemplateXmlVelden& velden : records) {
    const QString inspringing = record.isEmpty() ? QStringLiteral("  ") : QStringLiteral("    ");
    if (!record.isEmpty())
      regels << QStringLiteral("  <") + record + QLatin1Char('>');
    for (const auto& [naam, waarde] : velden)
      regels << VeldRegel(inspringing, naam, waarde);
    if (!record.isEmpty())
      regels << QStringLiteral("  </") + record + QLatin1Char('>');
  }
  regels << QStringLiteral("</") + wortel + QLatin1Char('>');
  // The join puts CR LF between the lines and the last append ends the closing tag's line as well;
  // the byte-order mark goes in front as ready-made bytes.
  return QByteArrayLiteral("\xEF\xBB\xBF") + (regels.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

bool TTemplateXml::Laden(const QByteArray& inhoud, const QString& record, QString* fout) {
  // Cleared before any check, so a refused file leaves no records of an earlier load behind.
  heeftKinderen_ = false;
  records_.clear();
  const auto mislukt = [&](const QString& reden) {
    if (fout)
      *fout = reden;
    return false;
  };
  // A document type could declare entities; a package never needs one.
  QXmlStreamReader vooraf(inhoud);
  // This pass runs ahead of QDomDocument, so a document type stops the load before the DOM parser
  // could act on it.
  while (!vooraf.atEnd()) {
    if (vooraf.readNext() == QXmlStreamReader::DTD)
      return mislukt(QStringLiteral("the file declares a document type"));
  }
  if (vooraf.hasError())
    return mislukt(vooraf.errorString());
  QDomDocument document;
  QString reden;
  // Namespace processing is off, so tagName gives each name as written, prefix included.
  if (!document.setContent(inhoud, false, &reden))
    return mislukt(reden);
  const QDomElement wortel = document.documentElement();
  // An element of any name counts, so this can be true while record matches nothing and Aantal
  // gives 0.
  heeftKinderen_ = !wortel.firstChildElement().isNull();
  const auto velden = [](const QDomElement& ouder) {
    QHash<QString, rVeld> uit;
    for (QDomElement e = ouder.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
      rVeld veld;
      if (e.attribute(QStringLiteral("encoding")) == QLatin1String("base64")) {
        veld.base64 = true;
        veld.bytes = QByteArray::fromBase64(e.text().trimmed().toLatin1());
        veld.tekst = QString::fromUtf8(veld.bytes);
      } else {
        veld.tekst = e.text();
        veld.bytes = veld.tekst.toUtf8();
      }
      // When a parent holds two elements of one name, the first wins.
      if (!uit.contains(e.tagName()))
        uit.insert(e.tagName(), veld);
    }
    return uit;
  };
  if (record.isEmpty()) {
    if (heeftKinderen_)
      records_.push_back(velden(wortel));
  } else {
    // Only direct children of the root count, and one without fields still adds an empty row.
    for (QDomElement r = wortel.firstChildElement(record); !r.isNull(); r = r.nextSiblingElement(record))
      records_.push_back(velden(r));
  }
  return true;
}

// The result points into records_, so it is valid only until the next Laden.
const TTemplateXml::rVeld* TTemplateXml::Zoek(int rij, const QString& naam) const {
  if (rij < 0 || rij >= Aantal())
    return nullptr;
  const auto& velden = records_[static_cast<size_t>(rij)];
  auto it = velden.constFind(naam);
  // The fallback works one way: asking for "Naam" finds an element "naam", but asking for "naam"
  // does not find "Naam".
  if (it == velden.constEnd())
    it = velden.constFind(naam.toLower());
  return it == velden.constEnd() ? nullptr : &*it;
}

QString TTemplateXml::Tekst(int rij, const QString& naam) const {
  const rVeld* veld = Zoek(rij, naam);
  return veld ? veld->tekst : QString();
}

QByteArray TTemplateXml::Bytes(int rij, const QString& naam) const {
  const rVeld* veld = Zoek(rij, naam);
  return veld ? veld->bytes : QByteArray();
}

}  // namespace brevanto
