/*
 * Speaks Microsoft Graph over https for one mailbox: it signs in, keeps the tokens and turns mail
 * messages into JSON and back. Graph calls go through Verzoek, which fetches an access token when
 * there is none, renews it once after a 401 or 403 and leaves the exchange itself to Versturen;
 * token posts and upload pieces go to Versturen directly. The client owns its messages, and they
 * call back into it, so they must not outlive it. A message remembers what changed since the last
 * exchange, so Store sends the differences and then rereads the whole message from the reply.
 * Uploading an attachment needs a message id, so Store comes first.
 */
#include "relations/U_OutlookCom.h"

#include "foundation/U_FormRunner.h"
#include "foundation/U_LogFiles.h"
#include "relations/D_WebViewForm.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QIODevice>
#include <QRandomGenerator>
#include <QSet>
#include <QTime>
#include <QUrl>

#include <algorithm>

#include <array>

namespace brevanto {

namespace {

// Indexed by half a byte, 0 to 15. Both the percent codes and the hex entry ids are written in
// upper case.
constexpr char kHexCijfers[] = "0123456789ABCDEF";
// The position of a character is its six-bit value; Base64NaarStream turns the table around to
// decode.
constexpr char kBase64Alfabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Fixed to the ASCII ranges whatever the locale, because URLCoderen must escape each byte outside
// them.
bool IsAsciiAlfanumeriek(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The number at 1-based positions van..van+lengte-1, all ASCII digits;
// -1 when the text is too short there or holds anything else.
int Getal(const QString& tekst, int van, int lengte) {
  // Checked before the loop, so at() stays inside the text. In "2024-05" a day at position 9 of
  // length 2 would need ten characters, so it gives -1.
  if (van - 1 + lengte > tekst.size())
    return -1;
  int waarde = 0;
  for (int i = van - 1; i < van - 1 + lengte; ++i) {
    const QChar c = tekst.at(i);
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return -1;
    waarde = waarde * 10 + (c.unicode() - '0');
  }
  return waarde;
}

// Searches depth first, in the order of the members, and enters nested objects but not arrays. For
// {"error":{"code":"X","message":"Y"}} the outer level has no "message", so the search goes into
// "error" and returns Y. An empty find in a nested object lets the search go on with the next
// member.
QString ZoekBericht(const TJSONObject& object) {
  for (qsizetype i = 0; i < object.Count(); ++i) {
    const TJSONPair& lid = object.Pair(i);
    if (lid.Name == QLatin1String("message"))
      return JsonWaardeAlsTekst(&lid.Value);
    if (const TJSONObject* binnen = lid.Value.AsObject()) {
      const QString gevonden = ZoekBericht(*binnen);
      if (!gevonden.isEmpty())
        return gevonden;
    }
  }
  return {};
}

// Reads the stream from where it stands to its end in pieces.
template <class F>
void LeesTotEinde(QIODevice& stream, F&& verwerk) {
  std::array<char, 64 * 1024> buffer;
  for (;;) {
    const qint64 gelezen = stream.read(buffer.data(), buffer.size());
    // The end (0) and a read error (-1) both stop the loop; what was read until then has been
    // handed over.
    if (gelezen <= 0)
      break;
    verwerk(buffer.data(), gelezen);
  }
}

}  // namespace

// Absent and null both become an empty text, so readers can assign the result without checks. An
// object or array comes back as its JSON text. Where an absent member must be told from an empty
// one, Heeft is used.
QString JsonWaardeAlsTekst(const TJSONValue* waarde) {
  if (!waarde || waarde->IsNull())
    return {};
  if (waarde->Kind() == TJSONValue::jkObject || waarde->Kind() == TJSONValue::jkArray)
    return waarde->ToJSON();
  return waarde->Value();
}

// A null pointer or a value that is not an object gives null, so lookups can be chained.
// AdresLezen relies on this when an address is missing altogether.
const TJSONValue* JsonLidZoeken(const TJSONValue* object, const QString& naam) {
  if (!object)
    return nullptr;
  const TJSONObject* o = object->AsObject();
  return o ? o->Get(naam) : nullptr;
}

// Works on bytes, so callers pass UTF-8. Only letters and digits stay as they are: a space becomes
// %20, and "é", two bytes in UTF-8, becomes %C3%A9.
QByteArray URLCoderen(const QByteArray& bytes) {
  QByteArray uit;
  // The worst case, where each byte becomes three characters.
  uit.reserve(bytes.size() * 3);
  for (const char teken : bytes) {
    const auto c = static_cast<unsigned char>(teken);
    if (IsAsciiAlfanumeriek(c)) {
      uit.append(teken);
    } else {
      uit.append('%');
      uit.append(kHexCijfers[c >> 4]);
      uit.append(kHexCijfers[c & 0x0F]);
    }
  }
  return uit;
}

// Reads from the very start wherever the stream stands, and puts the position back afterwards. The
// byte 31 gives "1F". A stream that cannot seek to its start gives an empty text.
QString StreamNaarHex(QIODevice& stream) {
  const qint64 positie = stream.pos();
  QString uit;
  if (!stream.isSequential() && stream.size() > 0)
    uit.reserve(stream.size() * 2);
  if (stream.seek(0)) {
    LeesTotEinde(stream, [&uit](const char* data, qint64 n) {
      for (qint64 i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        uit.append(QLatin1Char(kHexCijfers[c >> 4]));
        uit.append(QLatin1Char(kHexCijfers[c & 0x0F]));
      }
    });
  }
  stream.seek(positie);
  return uit;
}

// Empty when the reply is not JSON, is no object or holds no message; callers then fall back on a
// text of their own, such as the HTTP status.
QString GraphFoutmelding(const QByteArray& antwoord) {
  TJSONValue waarde;
  if (!TJSONValue::Parse(QString::fromUtf8(antwoord), waarde))
    return {};
  const TJSONObject* object = waarde.AsObject();
  return object ? ZoekBericht(*object) : QString();
}

// Positive east of UTC: an offset of 7200 seconds gives 120, one of -12600 gives -210. An invalid
// moment or zone gives 0, which is also the answer for UTC itself.
int UTCAfwijkingMinuten(const QDateTime& lokaal, const QTimeZone& zone) {
  if (!lokaal.isValid() || !zone.isValid())
    return 0;
  // The wall-clock moment read in the zone itself; Qt resolves a moment in a
  // gap or an overlap by the zone's rules.
  const QDateTime inZone(lokaal.date(), lokaal.time(), zone);
  return zone.offsetFromUtc(inZone) / 60;
}

// Only the date and time of the argument count: they are read as UTC whatever time zone it
// carries. An invalid zone falls back to that of the system.
QDateTime UTCNaarLokaal(const QDateTime& utc, const QTimeZone& zone) {
  if (!utc.isValid())
    return {};
  // The offset is that of the moment itself, so a time stamp just after a
  // daylight-saving change gets the new offset.
  const QDateTime moment(utc.date(), utc.time(), QTimeZone::utc());
  return moment.toTimeZone(zone.isValid() ? zone : QTimeZone::systemTimeZone());
}

// Reads two layouts by fixed 1-based positions, told apart by a "-" in fifth place.
// "2024-05-03T10:20:30Z" has its month at 6, day at 9, hour at 12, minute at 15 and second at 18;
// "20240503T102030" has them at 5, 7, 10, 12 and 14. What follows the seconds, such as a fraction,
// is not read. A part that is missing or not numeric makes the whole result invalid.
QDateTime ISO8601NaarDatumTijd(const QString& tekst, const QTimeZone& zone) {
  if (tekst.size() < 5)
    return {};
  const bool uitgebreid = tekst.at(4) == QLatin1Char('-');
  const int jaar = Getal(tekst, 1, 4);
  const int maand = uitgebreid ? Getal(tekst, 6, 2) : Getal(tekst, 5, 2);
  const int dag = uitgebreid ? Getal(tekst, 9, 2) : Getal(tekst, 7, 2);
  if (jaar < 0 || maand < 0 || dag < 0)
    return {};
  const QDate datum(jaar, maand, dag);
  if (!datum.isValid())
    return {};
  // A text without a time part stands for midnight.
  QTime tijd(0, 0);
  if (tekst.contains(QLatin1Char('T'))) {
    const bool tijdUitgebreid = tekst.contains(QLatin1Char(':'));
    const int uur = tijdUitgebreid ? Getal(tekst, 12, 2) : Getal(tekst, 10, 2);
    const int minuut = tijdUitgebreid ? Getal(tekst, 15, 2) : Getal(tekst, 12, 2);
    const int seconde = tijdUitgebreid ? Getal(tekst, 18, 2) : Getal(tekst, 14, 2);
    if (uur < 0 || minuut < 0 || seconde < 0)
      return {};
    tijd = QTime(uur, minuut, seconde);
    // The digits may be readable and still no time: QTime refuses hour 24 and second 60.
    if (!tijd.isValid())
      return {};
  }
  const QTimeZone doel = zone.isValid() ? zone : QTimeZone::systemTimeZone();
  // With a "Z" the moment is converted from UTC; without one the digits are taken as wall-clock
  // time in the target zone.
  if (tekst.contains(QLatin1Char('Z')))
    return UTCNaarLokaal(QDateTime(datum, tijd, QTimeZone::utc()), doel);
  return QDateTime(datum, tijd, doel);
}

// Starts where the stream stands and does not rewind, unlike StreamNaarHex; UploadAttachment seeks
// to 0 beforehand.
QByteArray StreamNaarBase64(QIODevice& stream) {
  QByteArray uit;
  // Whole groups of three bytes are encoded as they come; the rest waits for
  // the next piece, so that padding appears only at the very end.
  QByteArray rest;
  LeesTotEinde(stream, [&](const char* data, qint64 n) {
    rest.append(data, n);
    // The largest multiple of three. A full piece of 65536 bytes gives 65535 to encode and leaves
    // one byte for the next round.
    const qsizetype heel = rest.size() - rest.size() % 3;
    uit.append(rest.left(heel).toBase64());
    rest.remove(0, heel);
  });
  uit.append(rest.toBase64());
  return uit;
}

void Base64NaarStream(const QByteArray& tekst, QIODevice& stream) {
  std::array<int, 256> waarde;
  // -1 marks each byte outside the alphabet, so the loop below can skip it.
  waarde.fill(-1);
  for (int i = 0; i < 64; ++i)
    waarde[static_cast<unsigned char>(kBase64Alfabet[i])] = i;

  QByteArray uit;
  // Four characters hold three bytes; the extra three cover an unfinished last group.
  uit.reserve(tekst.size() / 4 * 3 + 3);
  std::array<int, 4> groep{};
  int inGroep = 0;
  bool einde = false;
  for (const char teken : tekst) {
    const auto c = static_cast<unsigned char>(teken);
    if (c == '=') {
      // "=" in the third place leaves one byte of the group, in the fourth
      // two; earlier it leaves none.
      if (inGroep >= 2)
        uit.append(static_cast<char>((groep[0] << 2) | (groep[1] >> 4)));
      if (inGroep == 3)
        uit.append(static_cast<char>(((groep[1] & 0x0F) << 4) | (groep[2] >> 2)));
      einde = true;
      break;
    }
    // Line breaks and other foreign characters are passed over. That goes for "-" and "_" too,
    // which is why TranslateExchangeIds puts URL-safe ids into the standard alphabet first.
    if (waarde[c] < 0)
      continue;
    groep[inGroep++] = waarde[c];
    if (inGroep == 4) {
      // Four six-bit values make three bytes. "TWFu" gives 19, 22, 5 and 46: 19*4+1 is 77 (M),
      // 6*16+1 is 97 (a) and 1*64+46 is 110 (n).
      uit.append(static_cast<char>((groep[0] << 2) | (groep[1] >> 4)));
      uit.append(static_cast<char>(((groep[1] & 0x0F) << 4) | (groep[2] >> 2)));
      uit.append(static_cast<char>(((groep[2] & 0x03) << 6) | groep[3]));
      inGroep = 0;
    }
  }
  // Text that ends without "=" still has its last group to decode. After a "=" this was done in
  // the loop, and doing it again would repeat the bytes. A single leftover character holds only
  // six bits and gives no byte.
  if (!einde) {
    if (inGroep >= 2)
      uit.append(static_cast<char>((groep[0] << 2) | (groep[1] >> 4)));
    if (inGroep == 3)
      uit.append(static_cast<char>(((groep[1] & 0x0F) << 4) | (groep[2] >> 2)));
  }
  stream.write(uit);
  // Rewound so that the caller can read the decoded bytes at once, as EntryIDHex does.
  stream.seek(0);
}

void ProxyToepassen(net::THttpClient& client, const rOCProxyInstellingen& instellingen) {
  net::rHttpProxy proxy;  // none: any proxy of before is gone
  const QString server = instellingen.server.trimmed();
  // Type, server and port must all be filled in; with one of them missing the empty proxy is
  // applied, which also removes an earlier one.
  if (instellingen.type != TOCProxyType::ptNone && !server.isEmpty() && instellingen.port != 0) {
    proxy.soort = instellingen.type == TOCProxyType::ptHTTP     ? net::tProxySoort::psHttp
                  : instellingen.type == TOCProxyType::ptSocks4 ? net::tProxySoort::psSocks4
                                                                : net::tProxySoort::psSocks5;
    proxy.server = server;
    proxy.port = instellingen.port;
    // A password without a user name is not passed on.
    if (!instellingen.gebruikersnaam.trimmed().isEmpty()) {
      proxy.gebruiker = instellingen.gebruikersnaam;
      proxy.wachtwoord = instellingen.wachtwoord;
    }
  }
  client.SetProxy(proxy);
  WriteLogLine(1, QStringLiteral("Graph client proxy: ") + net::ProxyVoorMelding(proxy));
}

// --- the client ------------------------------------------------------------------

namespace {

// The members the service gives back after a store or a reload.
const char kVeldenlijst[] =
    "body,bodyPreview,categories,changeKey,conversationId,conversationIndex,createdDateTime,flag,hasAttachments,id,"
    "importance,inferenceClassification,internetMessageId,lastModifiedDateTime,parentFolderId,receivedDateTime,"
    "sentDateTime,subject,internetMessageHeaders,isDeliveryReceiptRequested,isDraft,isRead,isReadReceiptRequested,"
    "uniqueBody,webLink,from,sender,toRecipients,ccRecipients,bccRecipients,replyTo&$expand=attachments($select="
    "contentType,lastModifiedDateTime,id,isInline,name,size),singleValueExtendedProperties($filter=Id%20eq%20'LONG%"
    "200x0E08')";

// Both Store and ReloadMessage ask for this list. ReadFromJson resets the fields before it reads,
// so a member taken out of the list comes back as its default after the next exchange. The text
// goes into the address as it stands, so its spaces are already written as %20.
QString Veldenlijst() {
  return QStringLiteral("?$select=") + QString::fromLatin1(kVeldenlijst);
}

// The URL-safe alphabet without "=", so the state, the verifier and the challenge can stand in a
// query or form without further encoding.
QByteArray Base64Url(const QByteArray& bytes) {
  return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// fillRange counts words of 32 bits, so aantal must be a multiple of four: with 6 only the first
// four bytes would be filled. The callers ask for 16 and 32. The system generator is used because
// the results serve as sign-in secrets.
QByteArray WillekeurigeBytes(int aantal) {
  QByteArray uit(aantal, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(uit.data()), aantal / 4);
  return uit;
}

QString Lid(const TJSONValue& object, const char* naam) {
  return JsonWaardeAlsTekst(JsonLidZoeken(&object, QString::fromLatin1(naam)));
}

// True for a member that is present but null as well.
bool Heeft(const TJSONValue& object, const char* naam) {
  return JsonLidZoeken(&object, QString::fromLatin1(naam)) != nullptr;
}

// Only the JSON literal true counts; an absent member, a number or the text "true" is false.
bool Waar(const TJSONValue* waarde) {
  return waarde && waarde->Kind() == TJSONValue::jkTrue;
}

// All line ends are first brought down to a bare line feed. Replacing line feeds directly would
// turn an existing CR LF into CR CR LF.
QString CrLf(QString tekst) {
  tekst.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  tekst.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  tekst.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return tekst;
}

// Graph wraps each address in an "emailAddress" object; without it both parts stay empty.
TOCEmailAdres AdresLezen(const TJSONValue* waarde) {
  const TJSONValue* email = JsonLidZoeken(waarde, QStringLiteral("emailAddress"));
  if (!email)
    return {};
  return {Lid(*email, "address"), Lid(*email, "name")};
}

TOCEmailAdressen AdressenLezen(const TJSONValue* lijst) {
  TOCEmailAdressen uit;
  if (!lijst || lijst->Kind() != TJSONValue::jkArray)
    return uit;
  for (qsizetype i = 0; i < lijst->Count(); ++i)
    uit.append(AdresLezen(&lijst->Item(i)));
  return uit;
}

// The form in which address lists are compared. Only the addresses and their order take part, so a
// different display name alone does not count as a change.
QString AdressenTekst(const TOCEmailAdressen& lijst) {
  QStringList adressen;
  for (const TOCEmailAdres& a : lijst)
    adressen.append(a.Address);
  return adressen.join(QLatin1String("\r\n"));
}

// Appends one member to an object that starts as "{": a length of 1 means no member yet, so no
// comma. The value must already be JSON, because only the name is escaped here.
void Lid(QString& uit, const char* naam, const QString& jsonWaarde) {
  if (uit.size() > 1)
    uit += QLatin1Char(',');
  JSONStringToevoegen(uit, QString::fromLatin1(naam));
  uit += QLatin1Char(':');
  uit += jsonWaarde;
}

QString AdresJson(const TOCEmailAdres& a) {
  return QStringLiteral("{\"emailAddress\":{\"address\":") + JSONString(a.Address) + QStringLiteral(",\"name\":") +
         JSONString(a.Name) + QStringLiteral("}}");
}

QString AdressenJson(const TOCEmailAdressen& lijst) {
  QString uit = QStringLiteral("[");
  for (const TOCEmailAdres& a : lijst) {
    if (uit.size() > 1)
      uit += QLatin1Char(',');
    uit += AdresJson(a);
  }
  return uit + QLatin1Char(']');
}

QString Bool(bool b) {
  return b ? QStringLiteral("true") : QStringLiteral("false");
}

// Indexed by the value of TOCFollowupFlagStatus when writing and searched for it when reading, so
// the order must follow that enum. ReadFromJson counts to three as well.
const char* const kVlagTeksten[] = {"notFlagged", "complete", "flagged"};

// A body that does not parse raises nothing here; callers judge by the members they find, as
// TokenAntwoordLezen does with the access token.
TJSONValue JsonLezen(const QByteArray& body) {
  TJSONValue waarde;
  TJSONValue::Parse(QString::fromUtf8(body), waarde);
  return waarde;
}

// The leading number of an expected range ("123-" or "123-456" or "123");
// -1 when it is no number.
qint64 BereikBegin(const QString& bereik, qint64* einde) {
  // "300-" gives 300 with no end, "300-399" gives 300 and 399, "300" gives 300. "-5" has nothing
  // before the hyphen and gives -1.
  const qsizetype streep = bereik.indexOf(QLatin1Char('-'));
  const QString begin = streep < 0 ? bereik : bereik.left(streep);
  bool ok = false;
  const qint64 eerste = begin.trimmed().toLongLong(&ok);
  *einde = -1;
  if (streep >= 0) {
    bool eindeOk = false;
    const qint64 e = bereik.mid(streep + 1).trimmed().toLongLong(&eindeOk);
    if (eindeOk)
      *einde = e;
  }
  return ok && eerste >= 0 ? eerste : -1;
}

// Looks for both spellings of the member and takes the first range only. An empty result means
// that no range was named, which UploadAttachment reads as byte 0.
QString EersteBereik(const TJSONValue& antwoord) {
  const TJSONValue* bereiken = JsonLidZoeken(&antwoord, QStringLiteral("nextExpectedRanges"));
  if (!bereiken)
    bereiken = JsonLidZoeken(&antwoord, QStringLiteral("NextExpectedRanges"));
  if (!bereiken || bereiken->Kind() != TJSONValue::jkArray || bereiken->Count() == 0)
    return {};
  return JsonWaardeAlsTekst(&bereiken->Item(0));
}

bool IsHttps(const QString& url) {
  return url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

}  // namespace

// Decodes the stored base64 into a memory buffer and writes those bytes as hex. Without a
// translated id the result is empty.
QString TOCItem::EntryIDHex() const {
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  Base64NaarStream(FEntryIDBase64.toLatin1(), buffer);
  return StreamNaarHex(buffer);
}

// --- the mail message ---------------------------------------------------------------

TOCMailMessage::TOCMailMessage(TOutlookCom* client) : FOutlookCom(client) {}

TOCMailMessage::~TOCMailMessage() = default;

// Like the setters below, this names the bit of FChangedFields that MessageJson tests to decide
// whether the member goes along.
void TOCMailMessage::SetSubject(const QString& waarde) {
  Zetten(FSubject, waarde, mmfSubject);
}

// A getter that may go to the network: a message that is not fully loaded is fetched first. That
// fetch replaces all fields read from the service, so changes not yet stored are lost, and it can
// raise.
QString TOCMailMessage::BodyContent() {
  if (!FIsFullyLoaded)
    ReloadMessage();
  return FBodyContent;
}

TOCBodyContentType TOCMailMessage::BodyContentType() {
  if (!FIsFullyLoaded)
    ReloadMessage();
  return FBodyContentType;
}

QString TOCMailMessage::UniqueBodyContent() {
  if (!FIsFullyLoaded)
    ReloadMessage();
  return FUniqueBodyContent;
}

TOCBodyContentType TOCMailMessage::UniqueBodyContentType() {
  if (!FIsFullyLoaded)
    ReloadMessage();
  return FUniqueBodyContentType;
}

void TOCMailMessage::SetBodyContent(const QString& waarde) {
  Zetten(FBodyContent, waarde, mmfBody);
}

void TOCMailMessage::SetBodyContentType(TOCBodyContentType waarde) {
  Zetten(FBodyContentType, waarde, mmfBody);
}

void TOCMailMessage::SetFollowupFlagStatus(TOCFollowupFlagStatus waarde) {
  Zetten(FFollowupFlagStatus, waarde, mmfFlag);
}

void TOCMailMessage::SetImportance(int waarde) {
  // Keeps the value a valid index: MessageJson looks up importance + 1 in a table of three, so -1,
  // 0 and 1 become 0, 1 and 2.
  waarde = std::clamp(waarde, -1, 1);
  Zetten(FImportance, waarde, mmfImportance);
}

void TOCMailMessage::SetInferenceClassification(const QString& waarde) {
  // Any other value is ignored and the old classification stays.
  if (waarde != QLatin1String("focused") && waarde != QLatin1String("other"))
    return;
  Zetten(FInferenceClassification, waarde, mmfInferenceClassification);
}

void TOCMailMessage::SetInternetMessageId(const QString& waarde) {
  Zetten(FInternetMessageId, waarde, mmfInternetMessageId);
}

void TOCMailMessage::SetIsDeliveryReceiptRequested(bool waarde) {
  Zetten(FIsDeliveryReceiptRequested, waarde, mmfIsDeliveryReceiptRequested);
}

void TOCMailMessage::SetIsRead(bool waarde) {
  Zetten(FIsRead, waarde, mmfIsRead);
}

void TOCMailMessage::SetIsReadReceiptRequested(bool waarde) {
  Zetten(FIsReadReceiptRequested, waarde, mmfIsReadReceiptRequested);
}

void TOCMailMessage::SetCategories(const QStringList& waarde) {
  FCategories = waarde;
  // The joined text stands in for the list in the comparison, so the same categories in another
  // order count as a change.
  const QString tekst = FCategories.join(QLatin1String("\r\n"));
  if (tekst != FLastCategories)
    Wijzig(mmfCategories);
  FLastCategories = tekst;
}

// The address lists are public and assigned directly, without a setter that could mark a change.
// This snapshot is what MessageJson compares them with, so it must be retaken once the service
// holds the current addresses.
void TOCMailMessage::RecordStoredAddresses() {
  FParsedFrom = FFrom.Address;
  FParsedSender = FSender.Address;
  FParsedToRecipients = AdressenTekst(FToRecipients);
  FParsedCcRecipients = AdressenTekst(FCcRecipients);
  FParsedBccRecipients = AdressenTekst(FBccRecipients);
  FParsedReplyTo = AdressenTekst(FReplyTo);
}

// Writes the members that differ from what the service last gave. After a change of subject alone
// on a stored message the result is {"subject":"..."}; without changes it is {}. For a message
// that was never stored the comparison is with empty values, so everything filled in goes along.
QByteArray TOCMailMessage::MessageJson() const {
  QString uit = QStringLiteral("{");
  if (FChangedFields & mmfSubject)
    Lid(uit, "subject", JSONString(FSubject));
  if (FChangedFields & mmfCategories) {
    QString lijst = QStringLiteral("[");
    for (const QString& c : FCategories) {
      if (lijst.size() > 1)
        lijst += QLatin1Char(',');
      lijst += JSONString(c);
    }
    Lid(uit, "categories", lijst + QLatin1Char(']'));
  }
  if (FChangedFields & mmfImportance) {
    static const char* const teksten[] = {"low", "normal", "high"};
    Lid(uit, "importance", JSONString(QString::fromLatin1(teksten[FImportance + 1])));
  }
  // Type and content form one member in Graph, so a change of either sends both.
  if (FChangedFields & mmfBody)
    Lid(uit, "body",
        QStringLiteral("{\"contentType\":") +
            JSONString(FBodyContentType == TOCBodyContentType::obctHTML ? QStringLiteral("html")
                                                                        : QStringLiteral("text")) +
            QStringLiteral(",\"content\":") + JSONString(FBodyContent) + QLatin1Char('}'));
  if (FChangedFields & mmfFlag)
    Lid(uit, "flag",
        QStringLiteral("{\"flagStatus\":") +
            JSONString(QString::fromLatin1(kVlagTeksten[static_cast<int>(FFollowupFlagStatus)])) + QLatin1Char('}'));
  if (FChangedFields & mmfInferenceClassification)
    Lid(uit, "inferenceClassification", JSONString(FInferenceClassification));
  if (FChangedFields & mmfInternetMessageId)
    Lid(uit, "internetMessageId", JSONString(FInternetMessageId));
  // Header lines go along only while the message has no id, that is when it is created or sent
  // unstored.
  if (FID.isEmpty()) {
    QString koppen = QStringLiteral("[");
    for (const QString& regel : FInternetMessageHeaders) {
      const qsizetype scheiding = regel.indexOf(QLatin1String(": "));
      // A line without ": " or with nothing after it is left out. "X-Order: 12" is split into the
      // name X-Order and the value 12.
      if (scheiding < 0 || scheiding + 2 >= regel.size())
        continue;
      if (koppen.size() > 1)
        koppen += QLatin1Char(',');
      koppen += QStringLiteral("{\"name\":") + JSONString(regel.left(scheiding)) + QStringLiteral(",\"value\":") +
                JSONString(regel.mid(scheiding + 2)) + QLatin1Char('}');
    }
    // More than the bare "[" means that at least one header was usable; an empty list is not sent.
    if (koppen.size() > 1)
      Lid(uit, "internetMessageHeaders", koppen + QLatin1Char(']'));
  }
  if (FChangedFields & mmfIsDeliveryReceiptRequested)
    Lid(uit, "isDeliveryReceiptRequested", Bool(FIsDeliveryReceiptRequested));
  if (FChangedFields & mmfIsRead)
    Lid(uit, "isRead", Bool(FIsRead));
  if (FChangedFields & mmfIsReadReceiptRequested)
    Lid(uit, "isReadReceiptRequested", Bool(FIsReadReceiptRequested));
  // An emptied list differs from its snapshot too and is sent as [], which clears those recipients
  // in the mailbox.
  if (AdressenTekst(FToRecipients) != FParsedToRecipients)
    Lid(uit, "toRecipients", AdressenJson(FToRecipients));
  if (AdressenTekst(FCcRecipients) != FParsedCcRecipients)
    Lid(uit, "ccRecipients", AdressenJson(FCcRecipients));
  if (AdressenTekst(FBccRecipients) != FParsedBccRecipients)
    Lid(uit, "bccRecipients", AdressenJson(FBccRecipients));
  if (AdressenTekst(FReplyTo) != FParsedReplyTo)
    Lid(uit, "replyTo", AdressenJson(FReplyTo));
  if (FFrom.Address != FParsedFrom)
    Lid(uit, "from", AdresJson(FFrom));
  if (FSender.Address != FParsedSender)
    Lid(uit, "sender", AdresJson(FSender));
  return (uit + QLatin1Char('}')).toUtf8();
}

// Brings the fields back to the values of a new message. FID and the entry id are left alone, so a
// reply that does not name the id keeps the message tied to its mailbox item.
void TOCMailMessage::Resetten() {
  FSubject.clear();
  FChangeKey.clear();
  FParentFolderID.clear();
  FBodyPreview.clear();
  FConversationID.clear();
  FConversationIndex.clear();
  FInferenceClassification = QStringLiteral("other");
  FInternetMessageId.clear();
  FWebLink.clear();
  FBodyContent.clear();
  FUniqueBodyContent.clear();
  FBodyContentType = TOCBodyContentType::obctText;
  FUniqueBodyContentType = TOCBodyContentType::obctText;
  FImportance = 0;
  FCreatedDateTime = FLastModifiedDateTime = FReceivedDateTime = FSentDateTime = QDateTime();
  FSize = 0;
  FHasAttachments = FIsDeliveryReceiptRequested = FIsRead = FIsReadReceiptRequested = false;
  FIsDraft = true;
  FFollowupFlagStatus = TOCFollowupFlagStatus::ffsNotFlagged;
  FCategories.clear();
  FLastCategories.clear();
  FInternetMessageHeaders.clear();
  FFrom = FSender = TOCEmailAdres();
  FToRecipients.clear();
  FCcRecipients.clear();
  FBccRecipients.clear();
  FReplyTo.clear();
  FAttachments.clear();
}

// Makes the object a mirror of the reply: everything is reset first, so a member the reply lacks
// ends up as its default and not as an old value. The fields are assigned directly and not through
// the setters, and members with other names are passed over.
void TOCMailMessage::ReadFromJson(const TJSONValue& json) {
  Resetten();
  RecordStoredAddresses();
  const TJSONObject* object = json.AsObject();
  for (qsizetype i = 0; object && i < object->Count(); ++i) {
    const QString& naam = object->Pair(i).Name;
    const TJSONValue& w = object->Pair(i).Value;
    const QString tekst = JsonWaardeAlsTekst(&w);
    if (naam == QLatin1String("createdDateTime"))
      FCreatedDateTime = ISO8601NaarDatumTijd(tekst);
    else if (naam == QLatin1String("lastModifiedDateTime"))
      FLastModifiedDateTime = ISO8601NaarDatumTijd(tekst);
    else if (naam == QLatin1String("receivedDateTime"))
      FReceivedDateTime = ISO8601NaarDatumTijd(tekst);
    else if (naam == QLatin1String("sentDateTime"))
      FSentDateTime = ISO8601NaarDatumTijd(tekst);
    else if (naam == QLatin1String("subject"))
      FSubject = tekst;
    else if (naam == QLatin1String("from"))
      FFrom = AdresLezen(&w);
    else if (naam == QLatin1String("sender"))
      FSender = AdresLezen(&w);
    else if (naam == QLatin1String("id"))
      FID = tekst;
    else if (naam == QLatin1String("internetMessageId"))
      FInternetMessageId = tekst;
    else if (naam == QLatin1String("bodyPreview"))
      FBodyPreview = tekst;
    else if (naam == QLatin1String("body") || naam == QLatin1String("uniqueBody")) {
      // Both members have the same shape, so one branch fills either pair of fields. An unknown
      // content type leaves the text type that the reset set.
      const bool uniek = naam == QLatin1String("uniqueBody");
      const QString soort = Lid(w, "contentType");
      TOCBodyContentType& type = uniek ? FUniqueBodyContentType : FBodyContentType;
      if (soort == QLatin1String("text"))
        type = TOCBodyContentType::obctText;
      else if (soort == QLatin1String("html"))
        type = TOCBodyContentType::obctHTML;
      (uniek ? FUniqueBodyContent : FBodyContent) = CrLf(Lid(w, "content"));
    } else if (naam == QLatin1String("importance")) {
      const QString t = tekst.toLower();
      // Anything but low or high, whatever its case, counts as normal.
      FImportance = t == QLatin1String("low") ? -1 : t == QLatin1String("high") ? 1 : 0;
    } else if (naam == QLatin1String("hasAttachments"))
      FHasAttachments = Waar(&w);
    else if (naam == QLatin1String("attachments")) {
      for (qsizetype j = 0; j < w.Count(); ++j) {
        const TJSONValue& a = w.Item(j);
        // Attached items and links to files are passed over, so the list can be empty while
        // FHasAttachments is true.
        if (Lid(a, "@odata.type") != QLatin1String("#microsoft.graph.fileAttachment"))
          continue;
        TOCAttachment bijlage;
        bijlage.FID = Lid(a, "id");
        bijlage.FLastModifiedDateTime = ISO8601NaarDatumTijd(Lid(a, "lastModifiedDateTime"));
        bijlage.FName = Lid(a, "name");
        bijlage.FContentType = Lid(a, "contentType");
        bijlage.FSize = Lid(a, "size").toLongLong();
        bijlage.FIsInline = Waar(JsonLidZoeken(&a, QStringLiteral("isInline")));
        FAttachments.append(bijlage);
      }
    } else if (naam == QLatin1String("singleValueExtendedProperties")) {
      // Compared in lower case and without the leading zero that the request's "LONG 0x0E08" has.
      for (qsizetype j = 0; j < w.Count(); ++j)
        if (Lid(w.Item(j), "id").toLower() == QLatin1String("long 0xe08"))
          FSize = Lid(w.Item(j), "value").toLongLong();
    } else if (naam == QLatin1String("isDeliveryReceiptRequested"))
      FIsDeliveryReceiptRequested = Waar(&w);
    else if (naam == QLatin1String("isDraft"))
      FIsDraft = Waar(&w);
    else if (naam == QLatin1String("isRead"))
      FIsRead = Waar(&w);
    else if (naam == QLatin1String("isReadReceiptRequested"))
      FIsReadReceiptRequested = Waar(&w);
    else if (naam == QLatin1String("parentFolderId"))
      FParentFolderID = tekst;
    else if (naam == QLatin1String("changeKey"))
      FChangeKey = tekst;
    else if (naam == QLatin1String("conversationId"))
      FConversationID = tekst;
    else if (naam == QLatin1String("conversationIndex"))
      FConversationIndex = tekst;
    else if (naam == QLatin1String("inferenceClassification"))
      FInferenceClassification = tekst;
    else if (naam == QLatin1String("webLink"))
      FWebLink = tekst;
    else if (naam == QLatin1String("flag")) {
      const QString status = Lid(w, "flagStatus");
      // A status outside the table leaves the message as not flagged, the value set by the reset.
      for (int v = 0; v < 3; ++v)
        if (status == QLatin1String(kVlagTeksten[v]))
          FFollowupFlagStatus = static_cast<TOCFollowupFlagStatus>(v);
    } else if (naam == QLatin1String("internetMessageHeaders")) {
      // Joined in the "name: value" form that MessageJson splits again.
      for (qsizetype j = 0; j < w.Count(); ++j)
        FInternetMessageHeaders.append(Lid(w.Item(j), "name") + QStringLiteral(": ") + Lid(w.Item(j), "value"));
    } else if (naam == QLatin1String("toRecipients"))
      FToRecipients = AdressenLezen(&w);
    else if (naam == QLatin1String("ccRecipients"))
      FCcRecipients = AdressenLezen(&w);
    else if (naam == QLatin1String("bccRecipients"))
      FBccRecipients = AdressenLezen(&w);
    else if (naam == QLatin1String("replyTo"))
      FReplyTo = AdressenLezen(&w);
    else if (naam == QLatin1String("categories")) {
      for (qsizetype j = 0; j < w.Count(); ++j)
        FCategories.append(JsonWaardeAlsTekst(&w.Item(j)));
      // Remembered so that setting the same categories again marks no change.
      FLastCategories = FCategories.join(QLatin1String("\r\n"));
    }
  }
  // From here on the service's values are the starting point: the next MessageJson holds only what
  // changes after this.
  FChangedFields = 0;
  RecordStoredAddresses();
}

void TOCMailMessage::Store() {
  // ReadFromJson empties the header lines, and the reply may not bring any back; the caller's
  // lines are then restored at the end.
  const QStringList koppen = FInternetMessageHeaders;
  QString pad;
  QByteArray methode = "POST";
  // An id means that the message exists and is only updated. Otherwise it is created, in its
  // folder when one is set and in the mailbox's drafts when not.
  if (!FID.isEmpty()) {
    methode = "PATCH";
    pad = QStringLiteral("/v1.0/me/messages/") + FID;
  } else if (!FParentFolderID.isEmpty()) {
    pad = QStringLiteral("/v1.0/me/mailFolders/") + FParentFolderID + QStringLiteral("/messages");
  } else {
    pad = QStringLiteral("/v1.0/me/messages");
  }
  // A refusal raises inside Verzoek, so the changes stay marked for another attempt.
  const TOutlookCom::rAntwoord antwoord =
      FOutlookCom->Verzoek(methode, FOutlookCom->GraphUrl(pad + Veldenlijst()), MessageJson());
  if ((antwoord.status == 200 || antwoord.status == 201) && !antwoord.body.isEmpty()) {
    // Cleared because TranslateExchangeIds asks only for messages without an entry id, and the id
    // in the reply may be a new one.
    FEntryIDBase64.clear();
    ReadFromJson(JsonLezen(antwoord.body));
    FIsFullyLoaded = true;
    // The whole list is passed, but messages that already have an entry id cost nothing.
    if (FOutlookCom->EntryIDNeed())
      FOutlookCom->TranslateExchangeIds(FOutlookCom->MailMessages());
  } else {
    RecordStoredAddresses();
  }
  if (FInternetMessageHeaders.isEmpty())
    FInternetMessageHeaders = koppen;
}

// A stored message is sent by its id alone, with no body, so only what the last Store saved goes
// out. A message without an id travels whole in the request, with a copy kept in the sent items,
// and gets no id from it.
void TOCMailMessage::Send() {
  if (!FID.isEmpty()) {
    FOutlookCom->Verzoek("POST",
                         FOutlookCom->GraphUrl(QStringLiteral("/v1.0/me/messages/") + FID + QStringLiteral("/send")),
                         QByteArray(), /*json=*/false);
  } else {
    const QByteArray body =
        QByteArrayLiteral("{\"message\":") + MessageJson() + QByteArrayLiteral(",\"saveToSentItems\":true}");
    FOutlookCom->Verzoek("POST", FOutlookCom->GraphUrl(QStringLiteral("/v1.0/me/sendMail")), body);
  }
  RecordStoredAddresses();
}

void TOCMailMessage::ReloadMessage() {
  // Only the service can supply the content, and without an id there is nothing to ask for.
  if (FID.isEmpty())
    throw EOutlookCom(QStringLiteral("Can not reload just created message"));
  const TOutlookCom::rAntwoord antwoord = FOutlookCom->Verzoek(
      "GET", FOutlookCom->GraphUrl(QStringLiteral("/v1.0/me/messages/") + FID + Veldenlijst()), QByteArray(), false);
  if (antwoord.status == 200) {
    ReadFromJson(JsonLezen(antwoord.body));
    FIsFullyLoaded = true;
  }
}

// Sends a small file in one request as base64 inside the JSON. A larger one goes in raw pieces to
// an upload session, where each reply names the range that the service expects next. The stream
// must be able to seek and know its size, since both routes depend on it.
void TOCMailMessage::UploadAttachment(QIODevice& dataStream, const QString& aName) {
  if (FID.isEmpty())
    throw EOutlookCom(QStringLiteral("An attachment needs a stored message"));
  dataStream.seek(0);
  const qint64 grootte = dataStream.size();
  const QString basis = QStringLiteral("/v1.0/me/messages/") + FID + QStringLiteral("/attachments");
  if (grootte <= TOutlookCom::kInlineMax) {
    QByteArray body = QByteArrayLiteral("{\"@odata.type\":\"#microsoft.graph.fileAttachment\",\"name\":") +
                      JSONString(aName).toUtf8() + QByteArrayLiteral(",\"ContentID\":") + JSONString(aName).toUtf8() +
                      QByteArrayLiteral(",\"contentBytes\":\"");
    // Base64 holds no quotes or backslashes, so it can go into the JSON text without escaping.
    body += StreamNaarBase64(dataStream);
    body += "\"}";
    const TOutlookCom::rAntwoord antwoord = FOutlookCom->Verzoek("POST", FOutlookCom->GraphUrl(basis), body);
    if (antwoord.status == 200 || antwoord.status == 201) {
      const TJSONValue a = JsonLezen(antwoord.body);
      TOCAttachment bijlage;
      // Filled from the reply and not from the request, so the list holds the id and size the
      // service assigned.
      bijlage.FID = Lid(a, "id");
      bijlage.FLastModifiedDateTime = ISO8601NaarDatumTijd(Lid(a, "lastModifiedDateTime"));
      bijlage.FName = Lid(a, "name");
      bijlage.FContentType = Lid(a, "contentType");
      bijlage.FSize = Lid(a, "size").toLongLong();
      bijlage.FIsInline = Waar(JsonLidZoeken(&a, QStringLiteral("isInline")));
      FAttachments.append(bijlage);
    }
    return;
  }

  // The size announced here must be the total that each Content-Range names later.
  const QByteArray sessie = QByteArrayLiteral("{\"attachmentItem\":{\"attachmentType\":\"file\",\"name\":") +
                            JSONString(aName).toUtf8() + QByteArrayLiteral(",\"size\":") + QByteArray::number(grootte) +
                            QByteArrayLiteral("}}");
  const TOutlookCom::rAntwoord begin =
      FOutlookCom->Verzoek("POST", FOutlookCom->GraphUrl(basis + QStringLiteral("/createUploadSession")), sessie);
  if (begin.status != 200 && begin.status != 201)
    throw EOutlookCom(QStringLiteral("The upload session was not opened (HTTP %1)").arg(begin.status));
  const TJSONValue sessieAntwoord = JsonLezen(begin.body);
  QString adres = Lid(sessieAntwoord, "uploadUrl");
  QString bereik = EersteBereik(sessieAntwoord);
  // Below any byte position, so a first range that starts at 0 passes the test for progress.
  qint64 vorigeEerste = -1;
  for (;;) {
    if (adres.isEmpty())
      throw EOutlookCom(QStringLiteral("The upload session gave no address"));
    // The session's address comes from the reply: it carries the file only
    // over https.
    if (!IsHttps(adres))
      throw EOutlookCom(QStringLiteral("The upload address is not https: ") + net::UrlVoorMelding(adres));
    qint64 bereikEinde = -1;
    // No range named means the start of the file. After the first piece that answer fails the test
    // for progress below, so a reply without ranges ends the upload with an error instead of
    // starting it again.
    const qint64 eerste = bereik.isEmpty() ? 0 : BereikBegin(bereik, &bereikEinde);
    if (eerste < 0)
      throw EOutlookCom(QStringLiteral("The upload session expects an unreadable range: ") + bereik.left(40));
    // The server must move on: a range it asks again (or before) would send
    // the same bytes without end.
    if (eerste <= vorigeEerste || eerste >= grootte)
      throw EOutlookCom(QStringLiteral("The upload did not advance at byte %1 of %2").arg(eerste).arg(grootte));
    // Positions are inclusive, hence the two subtractions. If kChunkMax were 100, a file of 250
    // bytes would go as 0-99, 100-199 and 200-249.
    qint64 laatste = std::min(eerste + TOutlookCom::kChunkMax - 1, grootte - 1);
    // A range end given by the service can shorten the piece but never lengthen it.
    if (bereikEinde >= eerste)
      laatste = std::min(laatste, bereikEinde);
    dataStream.seek(eerste);
    const QByteArray stuk = dataStream.read(laatste - eerste + 1);
    // A short read, for example of a file that shrank meanwhile, must stop here: the piece would
    // no longer match its Content-Range.
    if (stuk.size() != laatste - eerste + 1)
      throw EOutlookCom(QStringLiteral("The file could not be read"));
    // Goes out without the bearer token, because the session address carries its own
    // authorization.
    const TOutlookCom::rAntwoord antwoord =
        FOutlookCom->VerzoekStuk(adres, stuk,
                                 QByteArrayLiteral("Content-Range: bytes ") + QByteArray::number(eerste) + '-' +
                                     QByteArray::number(laatste) + '/' + QByteArray::number(grootte));
    vorigeEerste = eerste;
    if (antwoord.status != 200 && antwoord.status != 201)
      throw EOutlookCom(QStringLiteral("The upload was refused (HTTP %1)").arg(antwoord.status));
    // The Location header marks the finished attachment. As long as it is missing the reply is
    // read for the next range.
    if (!antwoord.Header("Location").isEmpty()) {
      FOutlookCom->Annuleren();
      return;
    }
    const TJSONValue volgende = JsonLezen(antwoord.body);
    // A reply without an address keeps the one in use.
    if (Heeft(volgende, "uploadUrl"))
      adres = Lid(volgende, "uploadUrl");
    bereik = EersteBereik(volgende);
  }
}

// --- mail folders -------------------------------------------------------------------

TOCMailFolder* TOCMailFolder::ParentFolder() const {
  if (FParentFolderID.isEmpty() || !FOutlookCom)
    return nullptr;
  const auto& lijst = FOutlookCom->FMailFolders;
  // Searched from the back, so the folder added last wins when an id occurs twice. A parent
  // outside the loaded list gives null.
  for (auto it = lijst.rbegin(); it != lijst.rend(); ++it)
    if ((*it)->FID == FParentFolderID)
      return it->get();
  return nullptr;
}

// Empty when the parent is not in the list, even though the service named one, so a caller gets
// only ids it can look up.
QString TOCMailFolder::ParentFolderID() const {
  return ParentFolder() ? FParentFolderID : QString();
}

// Counts the ancestors present in the list: a folder without a known parent is at 0, its child at
// 1, a grandchild at 2.
int TOCMailFolder::Level() const {
  int niveau = 0;
  QSet<const TOCMailFolder*> gezien{this};
  for (const TOCMailFolder* ouder = ParentFolder(); ouder; ouder = ouder->ParentFolder()) {
    // A folder that is its own ancestor (a corrupt list) ends the count.
    if (gezien.contains(ouder))
      break;
    gezien.insert(ouder);
    ++niveau;
  }
  return niveau;
}

// --- the client ---------------------------------------------------------------------

TOutlookCom::TOutlookCom() : FHTTP(std::make_unique<net::THttpClient>()) {
  // Through the setter, because that also builds the redirect address.
  SetLoginHost(QString::fromLatin1(kStandaardLoginHost));
  FGraphHost = QString::fromLatin1(kStandaardGraphHost);
}

TOutlookCom::~TOutlookCom() {
  // Emptied while the client is still whole, since the messages and folders hold a pointer to it.
  FMailMessages.clear();
  FMailFolders.clear();
  FTasks.clear();
  FTaskFolders.clear();
  FContacts.clear();
  FContactFolders.clear();
  FCalendars.clear();
  SetLogFileName(QString());
}

// The redirect address follows the host and is built only here. The authorization page, the token
// request and the sign-in window all use this one value, and the service refuses a code when the
// addresses differ.
void TOutlookCom::SetLoginHost(const QString& host) {
  FLoginHost = host;
  FRedirectURI = QStringLiteral("https://") + host + QStringLiteral("/common/oauth2/nativeclient");
}

// Another token may belong to another account, so the access token that came with the old one is
// dropped and the next request fetches a new one. The same token again changes nothing. The change
// callback is not called from here.
void TOutlookCom::SetRefreshToken(const QString& token) {
  if (token == FRefreshToken)
    return;
  FRefreshToken = token;
  FAccessToken.clear();
}

// Each proxy setter applies the whole set again, so they can be called in any order; until type,
// server and port are all known the client works without a proxy.
void TOutlookCom::ProxyOpnieuw() {
  ProxyToepassen(*FHTTP, FProxy);
}

void TOutlookCom::SetProxyServer(const QString& server) {
  FProxy.server = server;
  ProxyOpnieuw();
}
void TOutlookCom::SetProxyPort(int port) {
  FProxy.port = port;
  ProxyOpnieuw();
}
void TOutlookCom::SetProxyType(TOCProxyType type) {
  FProxy.type = type;
  ProxyOpnieuw();
}
void TOutlookCom::SetProxyUsername(const QString& naam) {
  FProxy.gebruikersnaam = naam;
  ProxyOpnieuw();
}
void TOutlookCom::SetProxyPassword(const QString& wachtwoord) {
  FProxy.wachtwoord = wachtwoord;
  ProxyOpnieuw();
}

// The user id shows whether the profile has been read. The first call asks the service, and signs
// in if needed; later calls answer from memory.
QString TOutlookCom::UserName() {
  if (FUserID.isEmpty())
    Me();
  return FUserName;
}
QString TOutlookCom::UserID() {
  if (FUserID.isEmpty())
    Me();
  return FUserID;
}
QString TOutlookCom::UserEMail() {
  if (FUserID.isEmpty())
    Me();
  return FUserEMail;
}

void TOutlookCom::Me() {
  // Cleared first, so a request that raises leaves no data of an earlier user.
  FUserID.clear();
  FUserName.clear();
  FUserEMail.clear();
  const rAntwoord antwoord = Verzoek("GET", GraphUrl(QStringLiteral("/v1.0/me")), QByteArray(), false);
  if (antwoord.status != 200)
    return;
  const TJSONValue me = JsonLezen(antwoord.body);
  if (Heeft(me, "displayName"))
    FUserName = Lid(me, "displayName");
  if (Heeft(me, "id"))
    FUserID = Lid(me, "id");
  if (Heeft(me, "userPrincipalName"))
    FUserEMail = Lid(me, "userPrincipalName");
}

// The pointers are borrowed: each is valid until its message is deleted or the client goes.
QList<TOCMailMessage*> TOutlookCom::MailMessages() const {
  QList<TOCMailMessage*> uit;
  for (const auto& m : FMailMessages)
    uit.append(m.get());
  return uit;
}

TOCMailMessage* TOutlookCom::NewMailMessage(const QString& folderID, bool asFirst) {
  auto bericht = std::make_unique<TOCMailMessage>(this);
  // Taken before the move, which leaves the unique_ptr empty.
  TOCMailMessage* uit = bericht.get();
  if (asFirst)
    FMailMessages.insert(FMailMessages.begin(), std::move(bericht));
  else
    FMailMessages.push_back(std::move(bericht));
  // A new message has nothing to fetch. Without this mark, reading its body would call
  // ReloadMessage, which raises for lack of an id.
  uit->FIsFullyLoaded = true;
  uit->FParentFolderID = folderID;
  return uit;
}

void TOutlookCom::DeleteMailMessage(TOCMailMessage* message, bool localItemOnly) {
  if (!message)
    return;
  // The mailbox comes first: if the request raises, the local message stays and the delete can be
  // tried again. A message that was never stored needs no request.
  if (!localItemOnly && !message->FID.isEmpty())
    Verzoek("DELETE", GraphUrl(QStringLiteral("/v1.0/me/messages/") + message->FID), QByteArray(), false);
  // Destroys the object, so the caller's pointer may not be used after this.
  std::erase_if(FMailMessages, [message](const auto& m) { return m.get() == message; });
}

TOCMailFolder* TOutlookCom::GetMailFolder(int index) const {
  return index >= 0 && index < int(FMailFolders.size()) ? FMailFolders[index].get() : nullptr;
}

// Asks for the entry ids in batches and fills them in on the messages. With a batch size of 2 and
// five messages open, the rounds ask for 2, 2 and 1. It stops when no message is left to ask for,
// when the service does not answer 200 or when a round translated nothing.
void TOutlookCom::TranslateExchangeIds(const QList<TOCMailMessage*>& berichten) {
  QSet<QString> gevraagd;
  for (;;) {
    QStringList ids;
    for (TOCMailMessage* m : berichten) {
      if (ids.size() >= kEntryIdBatch)
        break;
      // Remembering the ids already asked for keeps one that the service cannot translate from
      // coming back in each round.
      if (!m->FID.isEmpty() && m->FEntryIDBase64.isEmpty() && !gevraagd.contains(m->FID)) {
        ids.append(m->FID);
        gevraagd.insert(m->FID);
      }
    }
    if (ids.isEmpty())
      return;
    QString body = QStringLiteral(R"({"sourceIdType":"restId","targetIdType":"entryId","inputIds":[)");
    for (int i = 0; i < ids.size(); ++i)
      body += (i ? QStringLiteral(",") : QString()) + JSONString(ids[i]);
    body += QStringLiteral("]}");
    const rAntwoord antwoord =
        Verzoek("POST", GraphUrl(QStringLiteral("/v1.0/me/translateExchangeIds")), body.toUtf8());
    if (antwoord.status != 200)
      return;
    int vertaald = 0;
    const TJSONValue reply = JsonLezen(antwoord.body);
    const TJSONValue* waarden = JsonLidZoeken(&reply, QStringLiteral("value"));
    for (qsizetype i = 0; waarden && i < waarden->Count(); ++i) {
      const QString bron = Lid(waarden->Item(i), "sourceId");
      QString doel = Lid(waarden->Item(i), "targetId");
      if (doel.isEmpty())
        continue;
      // URL-safe base64 whose padding is given as a count in the last digit.
      const QChar laatste = doel.back();
      // "_w2" loses its digit, gets two "=" and becomes "/w==" after the replacements below. A 0
      // adds no padding.
      if (laatste.isDigit()) {
        doel.chop(1);
        doel += QString(laatste.digitValue(), QLatin1Char('='));
      }
      doel.replace(QLatin1Char('-'), QLatin1Char('+')).replace(QLatin1Char('_'), QLatin1Char('/'));
      for (TOCMailMessage* m : berichten)
        if (m->FID == bron) {
          m->FEntryIDBase64 = doel;
          ++vertaald;
        }
    }
    if (vertaald == 0)
      return;
  }
}

QString TOutlookCom::GraphUrl(const QString& pad) const {
  return QStringLiteral("https://") + FGraphHost + pad;
}

// HTTP header names do not depend on case; the first match wins, and a missing header gives an
// empty value.
QByteArray TOutlookCom::rAntwoord::Header(const QByteArray& naam) const {
  for (const auto& [n, w] : headers)
    if (n.compare(naam, Qt::CaseInsensitive) == 0)
      return w;
  return {};
}

// 32 random bytes give 43 characters, the shortest verifier that PKCE (RFC 7636) allows.
QString TOutlookCom::NieuweCodeVerifier() {
  return QString::fromLatin1(Base64Url(WillekeurigeBytes(32)));
}

// Hashes the verifier's text, not the bytes it was made from, as the S256 method requires; the
// service repeats this on the verifier that comes with the code.
QString TOutlookCom::CodeChallenge(const QString& verifier) {
  return QString::fromLatin1(Base64Url(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)));
}

// Only the application id, the scope and the redirect address are encoded; state and challenge are
// URL-safe already. prompt=login asks for credentials even when the browser still has a session.
QString TOutlookCom::AutorisatieUrl(const QString& state, const QString& challenge) const {
  return QStringLiteral("https://") + FLoginHost + QStringLiteral("/common/oauth2/v2.0/authorize?client_id=") +
         QString::fromLatin1(URLCoderen(FApplicationID.toUtf8())) + QStringLiteral("&scope=") +
         QString::fromLatin1(URLCoderen(kScope)) + QStringLiteral("&response_type=code&prompt=login&redirect_uri=") +
         QString::fromLatin1(URLCoderen(FRedirectURI.toUtf8())) + QStringLiteral("&state=") + state +
         QStringLiteral("&code_challenge=") + challenge + QStringLiteral("&code_challenge_method=S256");
}

QString TOutlookCom::CodeVragen(const QString& url, const QString& state) {
  QString code;
  // When a callback is set it takes the place of the window altogether.
  if (FOnAuthorizationCodeRequest) {
    FOnAuthorizationCodeRequest(*this, url, code);
    return code;
  }
  // Through the form runner: modal, with the application's rights check,
  // and answerable by the tests' presenter.
  TWebViewForm* venster = nullptr;
  const QString redirect = FRedirectURI;
  CreateDialogForm(
      FormSlot(venster),
      [&](QWidget* owner) -> QDialog* {
        auto* form = new TWebViewForm(owner, url);
        // The window needs both the address at which the sign-in ends and the state that must come
        // back with it.
        form->SetVerwachting(redirect, state);
        return form;
      },
      false, false);
  // The code is copied before the window is deleted. It stays empty when the window was not
  // accepted, which the caller takes as a failed sign-in.
  if (venster && ShowDialogModal(FormSlot(venster), false) == QDialog::Accepted)
    code = venster->FCode;
  delete venster;
  return code;
}

void TOutlookCom::TokenAntwoordLezen(const QByteArray& body, bool verversen) {
  const TJSONValue reply = JsonLezen(body);
  const QString access = Lid(reply, "access_token");
  // Tested before anything is stored, so a reply without an access token changes no field. For a
  // renewal the exception ends up in AccessTokenOphalen, which decides whether to sign in again.
  if (access.isEmpty())
    throw EOutlookCom(verversen ? QStringLiteral("The token was not renewed: no access token in the reply")
                                : QStringLiteral("Authorization failed: no access token in the reply"),
                      !verversen);
  FAccessToken = access;
  const QString refresh = Lid(reply, "refresh_token");
  // A reply may leave the refresh token out, and then the present one stays in use. The callback
  // runs only for a token that really differs, so its owner need not store each renewal.
  if (!refresh.isEmpty() && refresh != FRefreshToken) {
    FRefreshToken = refresh;
    if (FOnRefreshTokenChanged)
      FOnRefreshTokenChanged(FRefreshToken);
  }
}

// Renews with the refresh token when there is one and otherwise lets the user sign in. The loop
// runs at most twice: a failed renewal empties the refresh token, so the second round goes
// straight to the sign-in, which returns or raises. In silent mode no window appears and the
// failure is raised instead.
void TOutlookCom::AccessTokenOphalen() {
  FAccessToken.clear();
  const QString tokenUrl = QStringLiteral("https://") + FLoginHost + QStringLiteral("/common/oauth2/v2.0/token");
  // Shared by both token requests, so the redirect address is the one that the authorization page
  // was given.
  const QByteArray basis = QByteArrayLiteral("client_id=") + URLCoderen(FApplicationID.toUtf8()) +
                           QByteArrayLiteral("&redirect_uri=") + URLCoderen(FRedirectURI.toUtf8());
  const QByteArray scope = QByteArrayLiteral("&scope=") + URLCoderen(kScope);
  const QByteArray form = "application/x-www-form-urlencoded";
  for (;;) {
    if (!FRefreshToken.isEmpty()) {
      try {
        const QByteArray body = basis + QByteArrayLiteral("&refresh_token=") + URLCoderen(FRefreshToken.toUtf8()) +
                                scope + QByteArrayLiteral("&grant_type=refresh_token");
        // Sent with Versturen and not as a normal request: that would look for an access token and
        // come back here.
        const rAntwoord antwoord = Versturen("POST", tokenUrl, body, form, {}, true);
        if (antwoord.status != 200)
          throw EOutlookCom(QStringLiteral("The token was not renewed (HTTP %1)").arg(antwoord.status));
        TokenAntwoordLezen(antwoord.body, true);
        return;
      } catch (const EOutlookCom& fout) {
        if (FSilentMode)
          throw EOutlookCom(fout.Tekst(), true);
        WriteLogLine(1, QStringLiteral("Graph: the token was not renewed, signing in again: ") + fout.Tekst());
        FRefreshToken.clear();
        continue;
      }
    }
    if (FSilentMode)
      throw EOutlookCom(QStringLiteral("Refresh token must not be empty in silent mode"), true);
    // New for each attempt. Its 16 bytes give 22 characters, and a reply must return them to be
    // accepted as the answer to this sign-in.
    const QString state = QString::fromLatin1(Base64Url(WillekeurigeBytes(16)));
    const QString verifier = NieuweCodeVerifier();
    const QString code = CodeVragen(AutorisatieUrl(state, CodeChallenge(verifier)), state);
    if (code.isEmpty())
      throw EOutlookCom(QStringLiteral("Authorization failed"), true);
    // The verifier shows the service that this is the client whose challenge went with the
    // authorization page.
    const QByteArray body = basis + QByteArrayLiteral("&code=") + URLCoderen(code.toUtf8()) + scope +
                            QByteArrayLiteral("&grant_type=authorization_code&code_verifier=") + verifier.toLatin1();
    const rAntwoord antwoord = Versturen("POST", tokenUrl, body, form, {}, true);
    if (antwoord.status != 200) {
      // The user sees the most telling text there is: a "message" member, then the description,
      // then the short error name, and the HTTP status when none is given.
      const TJSONValue reply = JsonLezen(antwoord.body);
      QString tekst = GraphFoutmelding(antwoord.body);
      if (tekst.isEmpty())
        tekst = Lid(reply, "error_description");
      if (tekst.isEmpty())
        tekst = Lid(reply, "error");
      throw EOutlookCom(tekst.isEmpty() ? QStringLiteral("Authorization failed (HTTP %1)").arg(antwoord.status) : tekst,
                        true);
    }
    TokenAntwoordLezen(antwoord.body, false);
    return;
  }
}

// Returns each answer below 400 and raises for the rest, so callers only have to tell the
// successes apart. The header list is built anew in each round, which is how a renewed token
// reaches the second attempt.
TOutlookCom::rAntwoord TOutlookCom::Verzoek(const QByteArray& methode, const QString& url, const QByteArray& body,
                                            bool json, bool zonderToken) {
  FCancel = false;
  bool vernieuwd = false;
  for (;;) {
    QList<QByteArray> koppen;
    if (!zonderToken) {
      if (FAccessToken.isEmpty())
        AccessTokenOphalen();
      koppen.append(QByteArrayLiteral("Authorization: Bearer ") + FAccessToken.toLatin1());
    }
    const rAntwoord antwoord = Versturen(
        methode, url, body, json ? QByteArrayLiteral("application/json; charset=UTF-8") : QByteArray(), koppen, true);
    if (antwoord.status < 400)
      return antwoord;
    // A token can expire between two calls, so the first 401 or 403 costs only a new one. If the
    // second answer is again 401 or 403, the request is refused for good and raises below.
    if (!zonderToken && !vernieuwd && (antwoord.status == 401 || antwoord.status == 403)) {
      vernieuwd = true;
      FAccessToken.clear();
      continue;
    }
    if (antwoord.Header("Content-Type").contains("application/json")) {
      const QString tekst = GraphFoutmelding(antwoord.body);
      if (!tekst.isEmpty())
        throw EOutlookCom(tekst);
    }
    throw EOutlookCom(QStringLiteral("HTTP %1 from %2").arg(antwoord.status).arg(net::UrlVoorMelding(url)));
  }
}

// No bearer token, no renewal and no test of the status: the caller judges the answer.
TOutlookCom::rAntwoord TOutlookCom::VerzoekStuk(const QString& url, const QByteArray& stuk, const QByteArray& bereik) {
  return Versturen("PUT", url, stuk, QByteArrayLiteral("application/octet-stream"), {bereik}, true);
}

// One exchange, without knowledge of tokens. It raises for an address that is not https and when
// no answer came; an HTTP error status is returned as a normal answer.
TOutlookCom::rAntwoord TOutlookCom::Versturen(const QByteArray& methode, const QString& url, const QByteArray& body,
                                              const QByteArray& contentType, const QList<QByteArray>& koppen,
                                              bool httpsOnly) {
  // Tested here, where all requests pass, since they carry tokens and mail contents and some
  // addresses come from a reply.
  if (!IsHttps(url))
    throw EOutlookCom(QStringLiteral("Only https addresses are used: ") + net::UrlVoorMelding(url));
  net::rHttpRequest request;
  request.method = methode;
  request.url = url;
  request.headers = koppen;
  request.contentType = contentType;
  request.body = body;
  request.connectTimeoutMs = 60000;
  request.responseTimeoutMs = 120000;
  request.httpsOnly = httpsOnly;
  request.maxRedirects = 2;
  request.minimumTls = net::tTlsMinimum::tm12;
  // Each request runs on a fresh transfer handle of its own.
  const net::rHttpResponse response = FHTTP->Perform(request);
  if (!response.Received())
    throw EOutlookCom(response.errorText.isEmpty() ? QStringLiteral("No answer from ") + net::UrlVoorMelding(url)
                                                   : response.errorText);
  rAntwoord antwoord;
  antwoord.status = response.status;
  antwoord.body = response.body;
  antwoord.headers = response.headers;
  // Verzoek looks for the type among the headers, so a type known only from the response's own
  // field is added there.
  if (antwoord.Header("Content-Type").isEmpty() && !response.contentType.isEmpty())
    antwoord.headers.append({QByteArrayLiteral("Content-Type"), response.contentType});
  return antwoord;
}

// Sets the file that receives the trace of the requests; an empty name stops the trace.
void TOutlookCom::SetLogFileName(const QString& naam) {
  FLogFileName = naam.trimmed();
  if (FLogFileName.isEmpty()) {
    FHTTP->SetTraceSink({});
    return;
  }
  // The log holds mail contents: readable by its owner only. The client's
  // trace leaves the values of tokens, codes and Authorization out.
  const QString pad = FLogFileName;
  {
    // Opening for append creates the file when it is missing, so its permissions are set before
    // the first block is written.
    QFile bestand(pad);
    if (bestand.open(QIODevice::Append))
      bestand.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  // The sink holds its own copy of the path and opens the file for each block, so a file removed
  // meanwhile is made again. That is why the permissions are set here once more, before writing.
  FHTTP->SetTraceSink([pad](const QByteArray& blok) {
    QFile bestand(pad);
    if (bestand.open(QIODevice::Append)) {
      bestand.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      bestand.write(blok);
    }
  });
}

// Judges the address at which a sign-in ended and takes the code from it. When it holds neither a
// usable code nor a refusal, the result keeps its initial outcome.
rCodeControle CodeControleren(const QString& tekst, const QString& verwachteState, bool stateVerplicht) {
  rCodeControle uit;
  const QString klein = tekst.toLower();
  // The value of a query member as received (not lower-cased), up to the
  // next "&" or "#"; -1 in *positie when it is not there.
  const auto waarde = [&](const QString& naam, qsizetype* positie) -> QString {
    // Names are found in the lower-cased copy, but the value is cut from the original, because
    // codes depend on case. The "?" or "&" in front keeps a longer name such as "errorcode" from
    // matching.
    qsizetype p = klein.indexOf(QLatin1Char('?') + naam + QLatin1Char('='));
    if (p < 0)
      p = klein.indexOf(QLatin1Char('&') + naam + QLatin1Char('='));
    *positie = p;
    if (p < 0)
      return {};
    // The 2 stands for the separator and the "=": in "?code=ab" the match is at 0 and the value
    // starts at 0 + 4 + 2 = 6.
    const qsizetype begin = p + naam.size() + 2;
    qsizetype einde = tekst.indexOf(QLatin1Char('&'), begin);
    if (einde < 0)
      einde = tekst.size();
    return tekst.mid(begin, einde - begin);
  };
  qsizetype codePositie = -1;
  const QString code = waarde(QStringLiteral("code"), &codePositie);
  if (codePositie >= 0) {
    qsizetype statePositie = -1;
    const QString state = QUrl::fromPercentEncoding(waarde(QStringLiteral("state"), &statePositie).toUtf8());
    // Without an expected state everything passes. Otherwise a state that is present must match
    // exactly, and one that is absent passes only when it is not required.
    const bool stateGoed = verwachteState.isEmpty() || (statePositie >= 0 ? state == verwachteState : !stateVerplicht);
    if (!stateGoed) {
      // A code of another sign-in than ours: never used.
      uit.uitkomst = rCodeControle::ccGeweigerd;
      return uit;
    }
    const QString gedecodeerd = QUrl::fromPercentEncoding(code.toUtf8());
    // An empty code is no code, so the search for a refusal below still gets its turn.
    if (!gedecodeerd.isEmpty()) {
      uit.uitkomst = rCodeControle::ccCode;
      uit.code = gedecodeerd;
      return uit;
    }
  }
  if (klein.contains(QLatin1String("access_denied")))
    uit.uitkomst = rCodeControle::ccGeweigerd;
  return uit;
}

}  // namespace brevanto
