/*
 * Builds vCard text from the inside out: a value is escaped, joined to its property name, and the
 * finished line is folded last, so the 75 octets count the escapes too. VCardTekst drives the
 * other two functions, which keep no state.
 */
#include "platform/calendar/U_VCard.h"

namespace brevanto {

QString VCardEscape(const QString& tekst) {
  QString uit;
  uit.reserve(tekst.size());
  for (qsizetype i = 0; i < tekst.size(); ++i) {
    const QChar c = tekst.at(i);
    if (c == QLatin1Char('\\'))
      uit += QStringLiteral("\\\\");
    else if (c == QLatin1Char(','))
      uit += QStringLiteral("\\,");
    else if (c == QLatin1Char(';'))
      uit += QStringLiteral("\\;");
    else if (c == QLatin1Char('\r')) {
      // CR LF and a lone CR are one line break.
      uit += QStringLiteral("\\n");
      if (i + 1 < tekst.size() && tekst.at(i + 1) == QLatin1Char('\n'))
        ++i;
    } else if (c == QLatin1Char('\n'))
      uit += QStringLiteral("\\n");
    else
      uit += c;
  }
  return uit;
}

// 200 ASCII octets come out as pieces of 75, 74 and 51.
QByteArray VCardRegel(const QString& regel) {
  const QByteArray utf8 = regel.toUtf8();
  QByteArray uit;
  uit.reserve(utf8.size() + utf8.size() / 70 * 3 + 2);
  qsizetype begin = 0;
  // The first line holds 75 octets, a continuation 74 after its space.
  qsizetype ruimte = 75;
  while (utf8.size() - begin > ruimte) {
    // The loop condition keeps eind below the size, so reading the octet at eind stays inside the
    // text.
    qsizetype eind = begin + ruimte;
    // Back to the start of a character: continuation bytes are 10xxxxxx.
    while (eind > begin && (static_cast<unsigned char>(utf8.at(eind)) & 0xC0) == 0x80)
      --eind;
    uit += utf8.mid(begin, eind - begin);
    uit += "\r\n ";
    begin = eind;
    ruimte = 74;
  }
  uit += utf8.mid(begin);
  uit += "\r\n";
  return uit;
}

QByteArray VCardTekst(const rVCard& k) {
  QByteArray uit;
  const auto regel = [&](const QString& naam, const QString& waarde) {
    if (!waarde.isEmpty())
      uit += VCardRegel(naam + QLatin1Char(':') + waarde);
  };
  uit += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
  regel(QStringLiteral("UID"), VCardEscape(k.uid));
  // N has five parts split by semicolons; only the first is filled, the four others stay empty.
  uit += VCardRegel(QStringLiteral("N:") + VCardEscape(k.familienaam) + QStringLiteral(";;;;"));
  uit += VCardRegel(QStringLiteral("FN:") + VCardEscape(k.weergavenaam));
  regel(QStringLiteral("ORG"), VCardEscape(k.organisatie));
  regel(QStringLiteral("AGENT;VALUE=text"), VCardEscape(k.agent));
  // The four values go into arg() together, so a street that holds "%2" is not taken for a
  // placeholder.
  if (!(k.straat.isEmpty() && k.plaats.isEmpty() && k.postcode.isEmpty() && k.land.isEmpty()))
    uit += VCardRegel(
        QStringLiteral("ADR;TYPE=WORK:;;%1;%2;;%3;%4")
            .arg(VCardEscape(k.straat), VCardEscape(k.plaats), VCardEscape(k.postcode), VCardEscape(k.land)));
  regel(QStringLiteral("TEL;TYPE=WORK,VOICE"), VCardEscape(k.telefoonWerk));
  regel(QStringLiteral("TEL;TYPE=CELL"), VCardEscape(k.mobiel));
  regel(QStringLiteral("TEL;TYPE=WORK,FAX"), VCardEscape(k.fax));
  regel(QStringLiteral("EMAIL;TYPE=INTERNET"), VCardEscape(k.email));
  regel(QStringLiteral("NOTE"), VCardEscape(k.notitie));
  // Each category is escaped before the join: a comma inside one becomes "\,", while the
  // separators stay bare.
  QStringList categorieen;
  for (const QString& c : k.categorieen)
    if (!c.isEmpty())
      categorieen << VCardEscape(c);
  regel(QStringLiteral("CATEGORIES"), categorieen.join(QLatin1Char(',')));
  // The Z in the pattern is plain text, so the time must be UTC before it is formatted.
  if (k.revisie.isValid())
    regel(QStringLiteral("REV"), k.revisie.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
  uit += "END:VCARD\r\n";
  return uit;
}

}  // namespace brevanto
