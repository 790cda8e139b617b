#pragma once
// The plain routines the mail, calendar, contacts and tasks client over the
// Graph service rests on: values out of JSON replies, the readable message of
// an error reply, form values URL-encoded, the service's ISO 8601 time stamps
// as local date-times, base64 and hexadecimal forms of binary data, and the
// client's proxy settings put on its HTTP connection.

#include "foundation/U_JSONHelpers.h"
#include "platform/net/U_HttpClient.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

class QIODevice;

namespace brevanto {

// A JSON value as text: empty for a missing value (nullptr) or JSON null; a
// string's characters, a number or boolean as written, an object or array as
// its JSON text.
QString JsonWaardeAlsTekst(const TJSONValue* waarde);

// The value of the first member of an object whose name equals naam exactly
// (case-sensitive); nullptr when there is none or the value is no object.
const TJSONValue* JsonLidZoeken(const TJSONValue* object, const QString& naam);

// URL-encoding of a byte string: ASCII letters and digits stay, every other
// byte (space, "-", ".", "_" and "~" too) becomes "%" and two upper-case hex
// digits. Text goes in as its UTF-8 bytes, which is what the service expects.
QByteArray URLCoderen(const QByteArray& bytes);

// The whole stream as two upper-case hexadecimal digits per byte; the stream
// is left at the position it had.
QString StreamNaarHex(QIODevice& stream);

// The readable message of an error reply: the first member named "message",
// searched depth-first through the objects' members in their order; empty
// when there is none or the reply (UTF-8) is no JSON object.
QString GraphFoutmelding(const QByteArray& antwoord);

// The minutes to add to UTC to get the local time of the zone at the local
// wall-clock moment given, by the zone's own rules for that date (a wall time
// skipped or repeated by a daylight-saving change as Qt resolves it).
int UTCAfwijkingMinuten(const QDateTime& lokaal, const QTimeZone& zone = QTimeZone::systemTimeZone());

// A UTC moment as the zone's local wall-clock time (the result carries the
// zone).
QDateTime UTCNaarLokaal(const QDateTime& utc, const QTimeZone& zone = QTimeZone::systemTimeZone());

// An ISO 8601 time stamp of the service as a local date-time in the zone:
// the extended date ("2024-03-31"), optionally with "T" and an extended time
// ("T10:15:30"), or the basic date ("20240131"), optionally with "T" and a
// basic time ("T101530"). Fractions and numeric offsets are not read; a "Z"
// anywhere makes it UTC, turned into the zone's local time; without one the
// date and time are taken as they are. A text shorter than five characters,
// a field that is not all digits or a date or time that does not exist gives
// an invalid date-time.
QDateTime ISO8601NaarDatumTijd(const QString& tekst, const QTimeZone& zone = QTimeZone::systemTimeZone());

// Standard base64 (RFC 4648, "=" padding, no line breaks) of the stream from
// its current position to its end.
QByteArray StreamNaarBase64(QIODevice& stream);

// Decodes base64 text into the stream (written at its position), then sets
// the stream back to its start. Characters outside the alphabet other than
// "=" are skipped; a "=" ends the decoding after the bytes its group holds.
// A last group of two or three characters without padding gives the one or
// two bytes it holds.
void Base64NaarStream(const QByteArray& tekst, QIODevice& stream);

// The client's proxy kind, in the order the stored settings use.
enum class TOCProxyType { ptNone, ptHTTP, ptSocks4, ptSocks5 };

struct rOCProxyInstellingen {
  TOCProxyType type = TOCProxyType::ptNone;
  QString server;
  int port = 0;
  QString gebruikersnaam;
  QString wachtwoord;
};

// Puts the client's proxy settings on its HTTP connection: first any proxy
// is cleared; then, for a kind other than ptNone with a server (trimmed) and
// a port other than 0, the HTTP proxy (with basic authentication when a user
// name is given) or the SOCKS proxy of version 4 or 5 (with user name and
// password when a user name is given). Logged without the password.
void ProxyToepassen(net::THttpClient& client, const rOCProxyInstellingen& instellingen);

}  // namespace brevanto
