/*
 * Plays a payment terminal's SOAP service with answers the test lists per operation. Script turns
 * those answers into JSON inside a Python handler that the fake HTTPS service runs; the handler
 * picks an operation's answers in turn and repeats the last one once they run out. The Ecr
 * functions build common answers, in which "$ref" and "$amount" are filled in when the request
 * arrives. Verzoeken reads the recorded requests back and takes their SOAP fields apart, so a test
 * can check what was sent.
 */
#include "support/U_TestFakeWebEcr.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

namespace brevanto::test {

namespace {

// The handler runs inside the fake HTTPS service; the script comes in as
// Base64 JSON so that no text of a test can break the Python source.
constexpr const char* kHandler = R"PY(
import base64, json, re, sys, threading, types

# The amounts of the transactions started, kept across scripts: a status
# answer given after the test changed its script still names the amount.
STORE = sys.modules.setdefault("webecr_store", types.ModuleType("webecr_store"))
if not hasattr(STORE, "amounts"):
    STORE.amounts = {}

SCRIPT = json.loads(base64.b64decode("@SCRIPT@").decode("utf-8"))
TURNS = {}
LOCK = threading.Lock()

def field(body, name):
    m = re.search(b"<" + name.encode() + b">(.*?)</" + name.encode() + b">", body, re.S)
    return m.group(1).decode("utf-8") if m else ""

def handle(request):
    query = request["query"]
    op = query.split("op=", 1)[1].split("&")[0] if "op=" in query else ""
    answers = SCRIPT.get(op) or [{"http": 404, "raw": ""}]
    with LOCK:
        n = TURNS.get(op, 0)
        TURNS[op] = n + 1
    a = answers[min(n, len(answers) - 1)]
    ref = field(request["body"], "transactionref")
    if op == "StartTransaction":
        STORE.amounts[ref] = field(request["body"], "amount")
    headers = [["Content-Type", "text/xml; charset=utf-8"]]
    if a.get("location"):
        headers.append(["Location", a["location"]])
    if a.get("big"):
        body = b"<" + b"x" * int(a["big"])
    elif "raw" in a:
        body = base64.b64decode(a["raw"])
    else:
        action = ""
        for k, v in request["headers"].items():
            if k.lower() == "soapaction":
                action = v
        ns = action[: -len("/" + op)] if action.endswith("/" + op) else ""
        parts = []
        for name, value in a.get("fields", []):
            if value == "$ref":
                value = field(request["body"], "transactionref")
            elif value == "$amount":
                value = STORE.amounts.get(ref, "")
            parts.append("<%s>%s</%s>" % (name, value, name))
        body = ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope '
                'xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/" '
                'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
                'xmlns:xsd="http://www.w3.org/2001/XMLSchema"><soap:Body>'
                '<%sResponse xmlns="%s"><%sResult>%s</%sResult></%sResponse></soap:Body></soap:Envelope>'
                % (op, ns, op, "".join(parts), op, op)).encode("utf-8")
    return {"status": a.get("http", 200), "headers": headers, "body": base64.b64encode(body).decode("ascii"),
            "before": a.get("before", ""), "pause_before_ms": a.get("pause_before_ms", 0),
            "pause_during_ms": a.get("pause_during_ms", 0), "close_mid_reply": a.get("close_mid_reply", False)}
)PY";

}  // namespace

// The fields become child elements of the result in the order given. The handler puts each value
// into the XML as it is, so a literal "<" or "&" must be passed already escaped.
rEcrAntwoord EcrVelden(const QList<QPair<QString, QString>>& velden) {
  rEcrAntwoord a;
  a.velden = velden;
  return a;
}

// The ticket is used for status "0" alone. EcrStatus("0", "T1", "") gives status, message "status
// 0", amount, transactionref and ticket; with status "5" the same call gives just status and
// message. An empty fout leaves the transactionerror element out altogether.
rEcrAntwoord EcrStatus(const QString& status, const QString& ticket, const QString& fout) {
  QList<QPair<QString, QString>> velden{{QStringLiteral("status"), status},
                                        {QStringLiteral("message"), QStringLiteral("status ") + status}};
  if (!fout.isEmpty())
    velden.append({QStringLiteral("transactionerror"), fout});
  if (status == QLatin1String("0")) {
    // The handler replaces this with the amount it kept from the StartTransaction that had the
    // same transactionref, or with nothing when there was none.
    velden.append({QStringLiteral("amount"), QStringLiteral("$amount")});
    velden.append({QStringLiteral("transactionref"), QStringLiteral("$ref")});
    velden.append({QStringLiteral("ticket"), ticket});
  }
  return EcrVelden(velden);
}

// The handler stores the amount of a StartTransaction before it fills in the fields, so "$amount"
// here already echoes the request being answered.
rEcrAntwoord EcrStart(const QString& status, const QString& ip, const QString& poort) {
  return EcrVelden({{QStringLiteral("status"), status},
                    {QStringLiteral("message"), QStringLiteral("start ") + status},
                    {QStringLiteral("transactionref"), QStringLiteral("$ref")},
                    {QStringLiteral("amount"), QStringLiteral("$amount")},
                    {QStringLiteral("terminalip"), ip},
                    {QStringLiteral("terminalport"), poort}});
}

// The 0 stands where TTestFakeShop passes its PHP port: no such server is used here, the replies
// come from the handler that Script sets.
TFakeWebEcr::TFakeWebEcr(const TTestCertificates& certificates, tTestCertificaat soort)
    : fake_(std::make_unique<THttpsFake>(certificates, 0, soort)) {}

QString TFakeWebEcr::Host() const {
  return QStringLiteral("127.0.0.1:%1").arg(fake_->Port());
}

// The keys are the names that follow "op=" in the address. An operation that is absent or has an
// empty list is answered with 404 and an empty body. With two answers listed, the first request
// gets the first, and the second and all later ones get the second.
void TFakeWebEcr::Script(const QMap<QString, QList<rEcrAntwoord>>& perOperatie) {
  QJsonObject script;
  for (auto it = perOperatie.cbegin(); it != perOperatie.cend(); ++it) {
    QJsonArray lijst;
    for (const rEcrAntwoord& a : it.value()) {
      QJsonObject o{{"http", a.http},
                    {"before", QString::fromUtf8(a.voor)},
                    {"pause_before_ms", a.pauzeVoorMs},
                    {"pause_during_ms", a.pauzeTijdensMs},
                    {"close_mid_reply", a.afbrekenHalverwege}};
      // The handler looks at whether "raw" is present, not at its content, so an empty raw body is
      // sent as such and the key must stay out for an answer made of fields.
      if (a.ruw)
        o.insert("raw", QString::fromLatin1(a.body.toBase64()));
      // Only the number travels; the handler makes the body itself, a "<" and that many x's, so
      // 1000 gives 1001 bytes. It takes precedence over "raw", which in turn goes before the
      // fields.
      if (a.grootBytes > 0)
        o.insert("big", static_cast<double>(a.grootBytes));
      if (!a.locatie.isEmpty())
        o.insert("location", QString::fromUtf8(a.locatie));
      QJsonArray velden;
      for (const auto& [naam, waarde] : a.velden)
        velden.append(QJsonArray{naam, waarde});
      o.insert("fields", velden);
      lijst.append(o);
    }
    script.insert(it.key(), lijst);
  }
  const QByteArray json = QJsonDocument(script).toJson(QJsonDocument::Compact);
  // Drops the handler of an earlier script before the new one is set. The turn counters are in the
  // handler's source and begin at the first answer again, while the amounts are kept in a Python
  // module and survive.
  fake_->ClearRoutes();
  fake_->Handler(
      QStringLiteral("POST"), QStringLiteral("/v2/wecr.asmx"),
      QString::fromLatin1(kHandler).replace(QStringLiteral("@SCRIPT@"), QString::fromLatin1(json.toBase64())));
}

QList<rEcrVerzoek> TFakeWebEcr::Verzoeken() const {
  QList<rEcrVerzoek> uit;
  for (const QJsonObject& o : fake_->Requests()) {
    rEcrVerzoek v;
    const QString query = o.value("query").toString();
    const qsizetype op = query.indexOf(QLatin1String("op="));
    // Cuts the name as the handler does: "op=StartTransaction&x=1" gives "StartTransaction".
    // Without "op=" it is empty.
    v.operatie = op >= 0 ? query.mid(op + 3).section(QLatin1Char('&'), 0, 0) : QString();
    const QJsonObject headers = o.value("headers").toObject();
    for (auto it = headers.begin(); it != headers.end(); ++it) {
      // Header names are case-insensitive in HTTP, so they are compared in lower case.
      const QString naam = it.key().toLower();
      const QByteArray waarde = it.value().toString().toUtf8();
      if (naam == QLatin1String("soapaction"))
        v.soapAction = waarde;
      else if (naam == QLatin1String("content-type"))
        v.contentType = waarde;
      else if (naam == QLatin1String("accept"))
        v.accept = waarde;
      else if (naam == QLatin1String("user-agent"))
        v.userAgent = waarde;
    }
    v.body = QByteArray::fromBase64(o.value("body").toString().toLatin1());
    // The fields: the children of the operation element.
    QXmlStreamReader r(v.body);
    int diepte = 0;
    // Malformed XML or an empty body also ends this loop, as atEnd() is true after an error; the
    // fields read until then are kept.
    while (!r.atEnd()) {
      const auto t = r.readNext();
      if (t == QXmlStreamReader::StartElement) {
        ++diepte;
        // Envelope is depth 1, Body 2, the operation 3 and its fields 4. Only the depth is
        // checked, not the names of the outer elements.
        if (diepte == 4) {
          const QString naam = r.name().toString();
          v.volgorde.append(naam);
          v.velden.insert(naam, r.readElementText());
          // readElementText() has already consumed the field's end tag, so the branch below never
          // sees it. Without this step the next field would count as depth 5 and be skipped.
          --diepte;
        }
      } else if (t == QXmlStreamReader::EndElement) {
        --diepte;
      }
    }
    uit.append(v);
  }
  return uit;
}

// Reads and parses all recorded requests anew on each call; the name must match exactly, including
// case.
QList<rEcrVerzoek> TFakeWebEcr::Verzoeken(const QString& operatie) const {
  QList<rEcrVerzoek> uit;
  for (const rEcrVerzoek& v : Verzoeken())
    if (v.operatie == operatie)
      uit.append(v);
  return uit;
}

}  // namespace brevanto::test
