#include "relations/U_OutlookCom.h"

#include "foundation/U_LogFiles.h"

#include <QDate>
#include <QIODevice>
#include <QTime>

#include <array>

namespace brevanto {

namespace {

constexpr char kHexCijfers[] = "0123456789ABCDEF";
constexpr char kBase64Alfabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool IsAsciiAlfanumeriek(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The number at 1-based positions van..van+lengte-1, all ASCII digits;
// -1 when the text is too short there or holds anything else.
int Getal(const QString& tekst, int van, int lengte) {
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
    if (gelezen <= 0)
      break;
    verwerk(buffer.data(), gelezen);
  }
}

}  // namespace

QString JsonWaardeAlsTekst(const TJSONValue* waarde) {
  if (!waarde || waarde->IsNull())
    return {};
  if (waarde->Kind() == TJSONValue::jkObject || waarde->Kind() == TJSONValue::jkArray)
    return waarde->ToJSON();
  return waarde->Value();
}

const TJSONValue* JsonLidZoeken(const TJSONValue* object, const QString& naam) {
  if (!object)
    return nullptr;
  const TJSONObject* o = object->AsObject();
  return o ? o->Get(naam) : nullptr;
}

QByteArray URLCoderen(const QByteArray& bytes) {
  QByteArray uit;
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

QString GraphFoutmelding(const QByteArray& antwoord) {
  TJSONValue waarde;
  if (!TJSONValue::Parse(QString::fromUtf8(antwoord), waarde))
    return {};
  const TJSONObject* object = waarde.AsObject();
  return object ? ZoekBericht(*object) : QString();
}

int UTCAfwijkingMinuten(const QDateTime& lokaal, const QTimeZone& zone) {
  if (!lokaal.isValid() || !zone.isValid())
    return 0;
  // The wall-clock moment read in the zone itself; Qt resolves a moment in a
  // gap or an overlap by the zone's rules.
  const QDateTime inZone(lokaal.date(), lokaal.time(), zone);
  return zone.offsetFromUtc(inZone) / 60;
}

QDateTime UTCNaarLokaal(const QDateTime& utc, const QTimeZone& zone) {
  if (!utc.isValid())
    return {};
  // The offset is that of the moment itself, so a time stamp just after a
  // daylight-saving change gets the new offset.
  const QDateTime moment(utc.date(), utc.time(), QTimeZone::utc());
  return moment.toTimeZone(zone.isValid() ? zone : QTimeZone::systemTimeZone());
}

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
  QTime tijd(0, 0);
  if (tekst.contains(QLatin1Char('T'))) {
    const bool tijdUitgebreid = tekst.contains(QLatin1Char(':'));
    const int uur = tijdUitgebreid ? Getal(tekst, 12, 2) : Getal(tekst, 10, 2);
    const int minuut = tijdUitgebreid ? Getal(tekst, 15, 2) : Getal(tekst, 12, 2);
    const int seconde = tijdUitgebreid ? Getal(tekst, 18, 2) : Getal(tekst, 14, 2);
    if (uur < 0 || minuut < 0 || seconde < 0)
      return {};
    tijd = QTime(uur, minuut, seconde);
    if (!tijd.isValid())
      return {};
  }
  const QTimeZone doel = zone.isValid() ? zone : QTimeZone::systemTimeZone();
  if (tekst.contains(QLatin1Char('Z')))
    return UTCNaarLokaal(QDateTime(datum, tijd, QTimeZone::utc()), doel);
  return QDateTime(datum, tijd, doel);
}

QByteArray StreamNaarBase64(QIODevice& stream) {
  QByteArray uit;
  // Whole groups of three bytes are encoded as they come; the rest waits for
  // the next piece, so that padding appears only at the very end.
  QByteArray rest;
  LeesTotEinde(stream, [&](const char* data, qint64 n) {
    rest.append(data, n);
    const qsizetype heel = rest.size() - rest.size() % 3;
    uit.append(rest.left(heel).toBase64());
    rest.remove(0, heel);
  });
  uit.append(rest.toBase64());
  return uit;
}

void Base64NaarStream(const QByteArray& tekst, QIODevice& stream) {
  std::array<int, 256> waarde;
  waarde.fill(-1);
  for (int i = 0; i < 64; ++i)
    waarde[static_cast<unsigned char>(kBase64Alfabet[i])] = i;

  QByteArray uit;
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
    if (waarde[c] < 0)
      continue;
    groep[inGroep++] = waarde[c];
    if (inGroep == 4) {
      uit.append(static_cast<char>((groep[0] << 2) | (groep[1] >> 4)));
      uit.append(static_cast<char>(((groep[1] & 0x0F) << 4) | (groep[2] >> 2)));
      uit.append(static_cast<char>(((groep[2] & 0x03) << 6) | groep[3]));
      inGroep = 0;
    }
  }
  if (!einde) {
    if (inGroep >= 2)
      uit.append(static_cast<char>((groep[0] << 2) | (groep[1] >> 4)));
    if (inGroep == 3)
      uit.append(static_cast<char>(((groep[1] & 0x0F) << 4) | (groep[2] >> 2)));
  }
  stream.write(uit);
  stream.seek(0);
}

void ProxyToepassen(net::THttpClient& client, const rOCProxyInstellingen& instellingen) {
  net::rHttpProxy proxy;  // none: any proxy of before is gone
  const QString server = instellingen.server.trimmed();
  if (instellingen.type != TOCProxyType::ptNone && !server.isEmpty() && instellingen.port != 0) {
    proxy.soort = instellingen.type == TOCProxyType::ptHTTP     ? net::tProxySoort::psHttp
                  : instellingen.type == TOCProxyType::ptSocks4 ? net::tProxySoort::psSocks4
                                                                : net::tProxySoort::psSocks5;
    proxy.server = server;
    proxy.port = instellingen.port;
    if (!instellingen.gebruikersnaam.trimmed().isEmpty()) {
      proxy.gebruiker = instellingen.gebruikersnaam;
      proxy.wachtwoord = instellingen.wachtwoord;
    }
  }
  client.SetProxy(proxy);
  WriteLogLine(1, QStringLiteral("Graph client proxy: ") + net::ProxyVoorMelding(proxy));
}

}  // namespace brevanto
