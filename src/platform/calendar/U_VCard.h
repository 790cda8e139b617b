#pragma once
// Contact cards as every contacts and mail program imports them: vCard 3.0
// text, UTF-8, CR LF line ends, long lines folded. A value left empty is
// left out of the card (the name lines always stand: the format requires
// them).

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace brevanto {

struct rVCard {
  QString uid;
  QString familienaam;   // N's family name
  QString weergavenaam;  // FN
  QString organisatie;   // ORG
  QString agent;         // AGENT as text
  // ADR;TYPE=WORK
  QString straat, plaats, postcode, land;
  QString telefoonWerk, mobiel, fax;
  QString email;
  QString notitie;
  QStringList categorieen;
  QDateTime revisie;  // REV, written in UTC
};

// One card, from BEGIN to END, each line ended by CR LF.
QByteArray VCardTekst(const rVCard& kaart);

// A text value with backslash, comma, semicolon and line breaks escaped.
QString VCardEscape(const QString& tekst);

// A content line folded at 75 octets (continuations start with a space),
// never inside a character's UTF-8 bytes, ended by CR LF.
QByteArray VCardRegel(const QString& regel);

}  // namespace brevanto
