/*
 * Sends requests to a web shop's server and turns the replies into texts, status numbers or
 * dataset rows. A call first lets Voorbereiden find the base address and the credentials, then
 * builds its own request, signed or with Basic credentials, and hands it to Versturen, which may
 * try twice. Two pieces of state outlive a call: the held settings, and the central module's flag
 * for showing errors, which has to be true again afterwards. A failure to prepare or to get a
 * response is reported before control returns to the calling method, so that method raises or
 * returns without a message of its own.
 */
#include "weborders/U_API.h"

#include "data/settings/U_Instellingen.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_JSONHelpers.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_System.h"
#include "foundation/U_TextHelpers.h"
#include "platform/db/U_MemTable.h"
#include "platform/net/U_HttpClient.h"
#include "publication/transport/U_FTPInstellingen.h"
#include "shell/services/U_CentralModule.h"
#include "shell/services/U_Notifications.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <optional>

namespace brevanto {

namespace {

using net::rHttpRequest;
using net::rHttpResponse;

constexpr int kMsgOnversleuteldTitel = 31600;
constexpr int kMsgOnversleuteldTekst = 31601;
constexpr int kMsgCodeGeweigerd = 31602;
constexpr int kMsgArtikelsGeweigerd = 31603;
constexpr int kMsgGeenAdministratie = 31604;
constexpr int kMsgAdresOnbekend = 31605;
constexpr int kMsgAbonnementen = 31055;

const QByteArray kJson = QByteArrayLiteral("application/json");

// What every call reads from the settings store: the credentials and, per
// shop, its SSL switch and profile number. They are held until the store
// says a setting may have changed (InstellingenWijziging): a mail campaign or
// a stock update sends thousands of calls, and every setting read is a
// query. The profile's own address is read on every call (the row in hand
// needs no search), so an edited profile counts at once.
struct rWinkelInstellingen {
  bool ssl = false;
  int profiel = -1;
};

struct rGehouden {
  QString id;
  QString secret;
  // Keyed by the shop's name as the caller passes it. The campaign and subscription calls pass an
  // empty name, which gets an entry of its own like any other.
  QHash<QString, rWinkelInstellingen> winkels;
};

// One holder for the whole process, built on first use, so no other static object can find it
// unconstructed.
TGehoudenInstellingen<rGehouden>& Houder() {
  static TGehoudenInstellingen<rGehouden> houder;
  return houder;
}

// Fetch this again for every call instead of keeping the reference: the held values give way once
// a setting may have changed, and Actueel is where that is noticed.
rGehouden& Gehouden() {
  return Houder().Actueel();
}

// The credentials, drawn on first read; empty while no administration is
// open (then nothing is sent, and nothing is held).
bool Gegevens(QString& id, QString& secret) {
  rGehouden& g = Gehouden();
  // One empty half is enough to read both again, so an incomplete pair is never used and a failed
  // read is tried again on the next call.
  if (g.id.isEmpty() || g.secret.isEmpty()) {
    g.id = GetEOrders_API_Common_ID();
    g.secret = GetEOrders_API_Common_Secret();
    // A value drawn just now was written, which moved the store's number on.
    Houder().Gelezen();
  }
  id = g.id;
  secret = g.secret;
  return !id.isEmpty() && !secret.isEmpty();
}

// GetShopUrl over the held switches of the shop.
QString ShopBasis(const QString& shop, bool preview) {
  // The preview and an inactive settings table bypass the held values: GetShopUrl works the
  // address out anew and nothing is stored for the shop.
  if (preview || !InstellingenTabelActief())
    return GetShopUrl(shop, preview);
  rGehouden& g = Gehouden();
  auto it = g.winkels.constFind(shop);
  // First call for this shop since the values were last dropped. The braces fill
  // rWinkelInstellingen by position, SSL switch first and profile number second, so the order has
  // to follow the struct.
  if (it == g.winkels.constEnd())
    it = g.winkels.insert(shop, {GetEOrders_Order_SSL(shop), FTPProfielNrVanShop(shop)});
  return ShopUrlMetSsl(shop, false, it->ssl, it->profiel);
}

// A request that could not even be made counts as one that got no response:
// shown once through the client's error event.
rHttpResponse NietVerstuurd(const QString& reden, const QString& adres) {
  // Lets failures that occur before anything is sent take the same path as network failures. The
  // returned response carries just the reason, so a caller that tests Received() needs no separate
  // case for it.
  if (CentralModule) {
    // The flag may still be off from a muted first attempt; without this line the error event
    // could pass unseen.
    CentralModule->globNetHTTPClientShowErroMessages = true;
    CentralModule->NetHTTPClient1RequestError(reden, static_cast<int>(net::tHttpFout::hfAnders), adres);
  }
  rHttpResponse response;
  response.errorText = reden;
  return response;
}

// The shop's base address, or empty with the reason.
QString Basis(const QString& shop, bool preview, QString& reden) {
  const QString basis = ShopBasis(shop, preview);
  // The address is judged here once, so callers can take an empty result as the sign that the shop
  // is unknown.
  if (!ShopUrlBekend(basis)) {
    reden = GeefBericht(QString::number(kMsgAdresOnbekend));
    return {};
  }
  return basis;
}

// What every call needs before it sends: the shop's base address, the
// call's address and the credentials.
struct rAanroep {
  QString basis;
  QString adres;
  QString id;
  QString secret;
};

// False, the reason shown once, when the shop's address is not known or no
// administration is open: nothing is sent then.
bool Voorbereiden(const QString& shop, bool preview, const QString& pad, rAanroep& a) {
  // The address is looked up before the credentials, so for an unknown shop that reason is
  // reported and the credentials are not read at all.
  QString reden;
  a.basis = Basis(shop, preview, reden);
  // Filled in before the checks because callers put a.adres in the exception when this method
  // returns false. With an unknown shop it holds just the path, for example "api".
  a.adres = a.basis + pad;
  if (a.basis.isEmpty()) {
    NietVerstuurd(reden, QString());
    return false;
  }
  if (!Gegevens(a.id, a.secret)) {
    NietVerstuurd(GeefBericht(QString::number(kMsgGeenAdministratie)), a.adres);
    return false;
  }
  return true;
}

// Sends through the central module's request core. With herhalen a request
// without response goes once more after 500 ms with events pumped, the first
// failure unshown; only the last one is shown.
rHttpResponse Versturen(const rHttpRequest& verzoek, bool herhalen) {
  // Received() on the result says that the shop answered, not that it agreed: a 404 or 500 also
  // counts as a response and is not retried. Callers that care about the status test it
  // themselves.
  if (!CentralModule)
    return NietVerstuurd(QStringLiteral("No central module."), verzoek.url);
  TCentralModule& m = *CentralModule;
  // Sets the flag back to true on every way out, including the early return after the first
  // attempt and an exception from Uitvoeren. Otherwise later failures elsewhere in the program
  // would stay hidden.
  struct TTerug {
    bool& vlag;
    ~TTerug() { vlag = true; }
  } terug{m.globNetHTTPClientShowErroMessages};
  rHttpRequest request = verzoek;
  // Over https nothing may leave https, redirects included.
  request.httpsOnly = request.url.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
  if (herhalen) {
    m.globNetHTTPClientShowErroMessages = false;
    // The first attempt works on a copy, so the second one starts from the request exactly as it
    // was built.
    rHttpRequest eerste = request;
    rHttpResponse response = m.Uitvoeren(eerste);
    if (response.Received())
      return response;
    // Events are handled during the wait, so other code of the program can run between the two
    // attempts.
    Delay(500, true);
  }
  // From here on a failure is final and has to be seen, whether this is the second attempt or the
  // single one of a call without herhalen.
  m.globNetHTTPClientShowErroMessages = true;
  return m.Uitvoeren(request);
}

QString Tekst(const rHttpResponse& response) {
  if (!response.Received())
    return {};
  return net::DecodeBody(response.body, response.contentType);
}

// Call it after Voorbereiden or Versturen has reported the failure, since the exception itself is
// not shown again. Being noreturn, it lets callers carry on below it without a return of their
// own.
[[noreturn]] void Verheffen(const QString& url) {
  throw EShopApiFout(net::UrlVoorMelding(url).toStdString());
}

// Credentials that travel over plain http (a shop without SSL): a warning
// notification, at most once a day. The local preview stays on the machine.
void OnversleuteldMelden(const QString& basis, bool preview) {
  // The signed calls do not come here: they send the id and a signature, while the callers of this
  // method send or offer the secret itself.
  if (preview || !basis.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
    return;
  try {
    BRWindowsNotification(wnkWarning, kMsgOnversleuteldTitel, kMsgOnversleuteldTekst, net::UrlVoorMelding(basis),
                          QString(), 1, false);
  } catch (...) {
    // A notification that cannot be raised stops no call.
  }
}

void CodeGeweigerd(const QString& code) {
  ShowMessageDialog(QString(), kMsgCodeGeweigerd, code, QString(), kMsgWaarschuwing);
}

}  // namespace

// --- signatures -----------------------------------------------------------------------------

QString ShopApiOndertekeningTekst(const QString& id, const QStringList& waarden, const QString& secret) {
  // Id "7", values "u1" and "" and secret "s" give "7:u1::s": an empty value keeps its place. A
  // value that already contains colons counts as several, which is how CallShopApi can pass its
  // signatureValues as one joined text.
  QStringList delen;
  delen.reserve(waarden.size() + 2);
  delen << id << waarden << secret;
  return delen.join(QLatin1Char(':'));
}

QString ShopApiOndertekening(const QString& tekst) {
  // The result is 40 characters long and plain ASCII, so it can stand in a query, a form or a JSON
  // text without encoding.
  return QString::fromLatin1(QCryptographicHash::hash(tekst.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QByteArray ShopApiBasicHeader(const QString& id, const QString& secret) {
  return QByteArrayLiteral("Basic ") + BasicToken(id, secret);
}

QByteArray ShopApiUserAgent() {
  QString versie = GetFileVersionText();
  if (versie.isEmpty())
    versie = QStringLiteral("No Version information found");
  return QByteArrayLiteral("brevanto/") + versie.toUtf8();
}

QString ShopApiPadSegment(const QString& code) {
  // Percent-encoding leaves dots alone, so "." and ".." would reach the address unchanged and be
  // resolved as steps in the path: "api/v2/parcel/.." would point at another entry. Callers treat
  // the empty result as a refusal.
  if (code.isEmpty() || code == QLatin1String(".") || code == QLatin1String(".."))
    return {};
  return QString::fromLatin1(QUrl::toPercentEncoding(code));
}

// --- the "api" entry ---------------------------------------------------------------------

namespace {

// CallShopApi with whether the shop answered.
bool ApiAanroep(const QString& api, const QString& action, const QString& signatureValues,
                const QString& parameterLines, const QString& shop, bool preview, QString& response,
                QString& responseCode, QString& errors, QString& adres) {
  TBusyCursor busy;
  // Emptied before anything can fail, so an early return never leaves texts of a previous call
  // with the caller.
  response.clear();
  responseCode.clear();
  errors.clear();
  rAanroep a;
  const bool klaar = Voorbereiden(shop, preview, QStringLiteral("api"), a);
  // Handed back on failure too, because the campaign calls raise with it. It stays without the
  // query, which is added to request.url separately.
  adres = a.adres;
  if (!klaar)
    return false;
  // Signs the plain values, whereas the parameter lines carry them encoded. A value changed in one
  // place has to change in the other, or signature and query no longer describe the same call.
  const QString signature =
      ShopApiOndertekening(ShopApiOndertekeningTekst(a.id, {api, action, signatureValues}, a.secret));
  QString query = QStringLiteral("api_id=") + a.id + QStringLiteral("&api=") + api + QStringLiteral("&action=") +
                  action + QStringLiteral("&signature=") + signature;
  // "campaign=c7\rname=a" becomes "&campaign=c7&name=a". Empty lines are dropped, so a trailing CR
  // adds no stray "&". Nothing is encoded here; the lines must arrive ready for the query.
  for (const QString& regel : parameterLines.split(QLatin1Char('\r'), Qt::SkipEmptyParts))
    query += QLatin1Char('&') + regel;
  rHttpRequest request;
  request.url = a.basis + QStringLiteral("api?") + query;
  const rHttpResponse antwoord = Versturen(request, true);
  if (!antwoord.Received())
    return false;
  TJSONObject object;
  JSONObjectParsen(Tekst(antwoord), object);
  response = JSONWaarde(object, QStringLiteral("response"), false, true);
  responseCode = JSONWaarde(object, QStringLiteral("response_code"), false, true);
  errors = JSONWaarde(object, QStringLiteral("errors"), false, true);
  // True for any response, whatever its status or content; the caller has to judge the three
  // texts.
  return true;
}

// Lets callers test for an empty text to learn that there were no errors, instead of knowing the
// word "false".
QString ZonderFalse(const QString& errors) {
  return errors.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ? QString() : errors;
}

// Encodes the value and leaves the name as it is, since ApiAanroep adds the line to the query
// unchanged.
QString Regel(const QString& naam, const QString& waarde) {
  return naam + QLatin1Char('=') + UrlParamsEncode(waarde);
}

}  // namespace

void CallShopApi(const QString& api, const QString& action, const QString& signatureValues,
                 const QString& parameterLines, const QString& shop, bool preview, QString& response,
                 QString& responseCode, QString& errors) {
  QString adres;
  // The answered flag and the address are dropped here, so callers of this form cannot tell a
  // silent shop from an empty reply and nothing is raised.
  ApiAanroep(api, action, signatureValues, parameterLines, shop, preview, response, responseCode, errors, adres);
}

int SetMailCampaignSubject(const QString& campaign, QString& name, QString& response) {
  if (name.isEmpty())
    name = campaign;
  // Six places, the last four empty: campaign "c7" without a name gives "c7:c7::::". The other two
  // campaign calls sign six places as well, so the empty ones must stay.
  const QString waarden = QStringList{campaign, name, {}, {}, {}, {}}.join(QLatin1Char(':'));
  const QString regels =
      QStringList{Regel(QStringLiteral("campaign"), campaign), Regel(QStringLiteral("name"), name)}.join(
          QLatin1Char('\r'));
  QString code;
  QString errors;
  CallShopApi(QStringLiteral("mail"), QStringLiteral("subject"), waarden, regels, QString(), false, response, code,
              errors);
  bool ok = false;
  const int getal = code.toInt(&ok);
  // An empty code, as after a call without an answer, is no integer either and ends up as 501. The
  // errors text is not passed on.
  return ok ? getal : 501;
}

void QueueCampaignMail(const QString& campaign, const QString& email, const QString& templateName,
                       const QString& articles, const QString& name, int delay, QString& response, QString& errors) {
  response.clear();
  errors.clear();
  // The articles go into the query as they stand: only what a query carries
  // unchanged, and nothing that could add a parameter of its own.
  static const QRegularExpression kArtikels(QStringLiteral("^[0-9,]*$"));
  // An empty list passes the pattern. The test comes before the request is built, so a refused
  // list costs no call and raises nothing; the caller sees it in the errors text.
  if (!kArtikels.match(articles).hasMatch()) {
    errors = GeefBericht(QString::number(kMsgArtikelsGeweigerd), articles);
    return;
  }
  // The campaign stands in for a missing name, but unlike in SetMailCampaignSubject the caller's
  // name stays unchanged.
  const QString naam = name.isEmpty() ? campaign : name;
  const QString vertraging = QString::number(delay);
  // The order of these six values is part of the signature; the order of the lines below is a
  // different one and does not affect it.
  const QString waarden = QStringList{campaign, naam, email, templateName, articles, vertraging}.join(QLatin1Char(':'));
  const QString regels = QStringList{Regel(QStringLiteral("campaign"), campaign),
                                     Regel(QStringLiteral("email"), email),
                                     Regel(QStringLiteral("template"), templateName),
                                     QStringLiteral("articles=") + articles,
                                     Regel(QStringLiteral("name"), naam),
                                     QStringLiteral("delay=") + vertraging}
                             .join(QLatin1Char('\r'));
  QString code;
  QString adres;
  if (!ApiAanroep(QStringLiteral("mail"), QStringLiteral("mail"), waarden, regels, QString(), false, response, code,
                  errors, adres))
    Verheffen(adres);
  errors = ZonderFalse(errors);
}

void ProcessCampaignMails(const QString& campaign, QString& response, QString& errors) {
  // The fixed name "a" fills the second of the six places and returns in the parameter lines
  // below; both have to stay the same.
  const QString waarden = campaign + QStringLiteral(":a::::");
  const QString regels = Regel(QStringLiteral("campaign"), campaign) + QStringLiteral("\rname=a");
  QString code;
  QString adres;
  if (!ApiAanroep(QStringLiteral("mail"), QStringLiteral("process"), waarden, regels, QString(), false, response, code,
                  errors, adres))
    Verheffen(adres);
  errors = ZonderFalse(errors);
}

// --- budgets -----------------------------------------------------------------------------------

void BudgetDatasetVelden(TMemTable& budgets) {
  // LoadCustomerBudgets finds these fields by name, so a renamed field has to be changed there
  // too.
  budgets.AddField(QStringLiteral("Nieuw"), ftBoolean);
  budgets.AddField(QStringLiteral("Ingangsdatum"), ftDate);
  budgets.AddField(QStringLiteral("Einddatum"), ftDate);
  budgets.AddField(QStringLiteral("Dagbudget"), ftDecimal);
}

namespace {

// "d-M-yyyy" with or without leading zeros; never the workstation's locale.
QDate BudgetDatum(const QString& tekst, const QDate& anders) {
  static const QRegularExpression kDatum(QStringLiteral("^(\\d{1,2})-(\\d{1,2})-(\\d{4})$"));
  const QRegularExpressionMatch m = kDatum.match(tekst.trimmed());
  if (!m.hasMatch())
    return anders;
  // The pattern checks the shape and QDate the calendar: "3-1-2025" becomes 3 January 2025, while
  // "31-2-2025" fits the pattern but is no date and gives the fallback.
  const QDate datum(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
  return datum.isValid() ? datum : anders;
}

// "daily_budget" as an amount, exactly: a JSON number or a text with "." as
// it stands ("12.50", 12.5); a number in exponent form through its value; 0
// when it cannot be read.
Currency BudgetBedrag(const TJSONObject& element) {
  const QString tekst = JSONWaarde(element, QStringLiteral("daily_budget"), false, true);
  if (const std::optional<Currency> bedrag = Currency::TryFromText(tekst))
    return *bedrag;
  const TJSONValue* waarde = element.Get(QStringLiteral("daily_budget"));
  // Reached when the text is not a plain amount. A JSON number such as 1.25e1 is read as 12.5; a
  // quoted text does not qualify and ends as 0, as does a number that Currency cannot hold.
  if (waarde && waarde->Kind() == TJSONValue::jkNumber) {
    bool ok = false;
    const double getal = tekst.toDouble(&ok);
    if (ok)
      return Currency::TryFromDouble(getal).value_or(Currency());
  }
  return {};
}

}  // namespace

void LoadCustomerBudgets(const QString& user, TMemTable& budgets, int& periodChoice, const QString& shop) {
  TBusyCursor busy;
  // Closed and reopened before the preparation, so each early return below leaves an empty dataset
  // instead of the previous customer's rows.
  budgets.Close();
  budgets.Open();
  rAanroep a;
  if (!Voorbereiden(shop, false, QStringLiteral("/budget.php"), a))
    return;
  const QString signature = ShopApiOndertekening(ShopApiOndertekeningTekst(a.id, {user}, a.secret));
  const QString query = UrlParamsEncode(QStringLiteral("api_id=") + a.id + QStringLiteral("&user=") + user +
                                        QStringLiteral("&signature=") + signature);
  rHttpRequest request;
  request.url = a.adres + QLatin1Char('?') + query;
  const rHttpResponse antwoord = Versturen(request, true);
  if (!antwoord.Received() || antwoord.status != 200)
    return;
  TJSONObject object;
  JSONObjectParsen(Tekst(antwoord), object);
  TJSONValue lijst;
  // The list is taken out of the reply as text and parsed a second time, into the value from which
  // the loop reads its elements.
  TJSONValue::Parse(JSONWaarde(object, QStringLiteral("budgets"), true), lijst);
  const QString periode = JSONWaarde(object, QStringLiteral("default_period"), false, true);
  // Taken once, so rows without a readable start date share the same day even when the loop runs
  // past midnight.
  const QDate vandaag = QDate::currentDate();
  // Stands in for an end date that is missing or unreadable, so such a budget still gets a date
  // far ahead instead of an empty field.
  const QDate eind(3000, 1, 1);
  for (qsizetype i = 0; i < lijst.Count(); ++i) {
    const TJSONObject* element = lijst.Item(i).AsObject();
    // The try block is inside the loop so that one bad element costs its own row and the rest
    // still load.
    try {
      if (element == nullptr)
        throw std::invalid_argument("not an object");
      budgets.Append();
      budgets.FieldByName(QStringLiteral("Nieuw")).SetAsBoolean(false);
      budgets.FieldByName(QStringLiteral("Ingangsdatum"))
          .SetAsDate(BudgetDatum(JSONWaarde(*element, QStringLiteral("start_date"), false, true), vandaag));
      budgets.FieldByName(QStringLiteral("Einddatum"))
          .SetAsDate(BudgetDatum(JSONWaarde(*element, QStringLiteral("end_date"), false, true), eind));
      budgets.FieldByName(QStringLiteral("Dagbudget")).SetAsCurrency(BudgetBedrag(*element));
      budgets.Post();
    } catch (const std::exception&) {
      // Cancels a half-filled row. The state is tested first because the exception may have come
      // before Append, when there is nothing to cancel.
      if (budgets.State() == dsInsert || budgets.State() == dsEdit)
        budgets.Cancel();
    }
  }
  // Anything but exactly "weekly", including a missing value, means per month. Being the last
  // step, it leaves the caller's choice alone on every early return.
  periodChoice = periode == QLatin1String("weekly") ? kBudgetPerWeek : kBudgetPerMaand;
}

bool SaveCustomerBudget(const QString& user, bool weekly, const QString& shop, Currency dailyAmount,
                        const QDate& startDate) {
  TBusyCursor busy;
  rAanroep a;
  if (!Voorbereiden(shop, false, QStringLiteral("/budget.php"), a))
    Verheffen(a.adres);
  const QString& adres = a.adres;
  const QString& id = a.id;
  const QString& secret = a.secret;
  // Date, amount and display mode are turned into text once and used for both the signature and
  // the form, so the two cannot differ. 3 January 2025 becomes "03-01-2025", with leading zeros.
  const QString start = startDate.toString(QStringLiteral("dd-MM-yyyy"));
  const QString bedrag = dailyAmount.ToText();
  const QString weergave = weekly ? QStringLiteral("weekly") : QStringLiteral("monthly");
  const QString signature =
      ShopApiOndertekening(ShopApiOndertekeningTekst(id, {user, start, bedrag, weergave}, secret));
  rHttpRequest request;
  request.method = "POST";
  request.url = adres;
  // The form carries the same plain values that were signed; encoding is left to FormulierCoderen,
  // so do not encode them beforehand.
  request.body =
      FormulierCoderen({QStringLiteral("api_id=") + id, QStringLiteral("user=") + user,
                        QStringLiteral("start_date=") + start, QStringLiteral("daily_amount=") + bedrag,
                        QStringLiteral("display_mode=") + weergave, QStringLiteral("signature=") + signature});
  request.contentType = "application/x-www-form-urlencoded";
  const rHttpResponse antwoord = Versturen(request, true);
  if (!antwoord.Received())
    Verheffen(adres);
  // The shop did answer, so this is a refusal and not a lost connection: the user gets the status
  // in a dialog and the caller gets false instead of an exception.
  if (antwoord.status != 200) {
    ShowMessageDialog(QCoreApplication::applicationName(), -1, QString(), QString(), kMsgWaarschuwing, -1,
                      QStringLiteral("Budget API nr. ") + QString::number(antwoord.status));
    return false;
  }
  return true;
}

// --- subscriptions -----------------------------------------------------------------------

void PostSubscriptionOrderStatus(const QString& subscriptionId, const QString& user, const QString& orderId,
                                 const QString& statusText, const QDate& shipmentDate) {
  // Checked before the settings are read or anything is sent, so an unusable id ends in a message,
  // without an exception.
  const QString segment = ShopApiPadSegment(subscriptionId);
  if (segment.isEmpty()) {
    CodeGeweigerd(subscriptionId);
    return;
  }
  rAanroep a;
  if (!Voorbereiden(QString(), false, QStringLiteral("subscriptions/") + segment, a))
    Verheffen(a.adres);
  const QString& adres = a.adres;
  const QString& id = a.id;
  const QString& secret = a.secret;
  // Signs the id as it was given, while the address carries its percent-encoded form. For "a/b"
  // the signature covers "a/b" and the path ends in "a%2Fb".
  const QString signature = ShopApiOndertekening(ShopApiOndertekeningTekst(
      id, {QStringLiteral("subscriptions"), user, subscriptionId, QStringLiteral("1")}, secret));
  // No leading zeros here, unlike in SaveCustomerBudget: 3 January 2025 becomes "3-1-2025".
  const QString datum = shipmentDate.toString(QStringLiteral("d-M-yyyy"));
  // The JSON is put together by hand, so every variable value has to go through JSONString, which
  // supplies the quotes and escapes; a value added without it could break the text.
  const QString body = QStringLiteral("{\"api_user\":") + JSONString(id) + QStringLiteral(",\"signature\":") +
                       JSONString(signature) + QStringLiteral(",\"user\":") + JSONString(user) +
                       QStringLiteral(",\"orders\":[{\"order_id\":") + JSONString(orderId) +
                       QStringLiteral(",\"shipment_date\":") + JSONString(datum) + QStringLiteral(",\"status\":") +
                       JSONString(statusText) + QStringLiteral("}]}");
  rHttpRequest request;
  request.method = "POST";
  request.url = adres;
  request.body = (body + QStringLiteral("\r\n")).toUtf8();
  request.contentType = kJson;
  // A response of any status counts as delivered; nothing in it is read.
  if (!Versturen(request, true).Received())
    Verheffen(adres);
}

void RequestSubscriptions() {
  // Lives until the method ends, by return or by exception, so it covers the whole wait for the
  // shop.
  TVordering vordering(kMsgAbonnementen);
  VorderingOnmeetbaar();
  rAanroep a;
  if (!Voorbereiden(QString(), false, QStringLiteral("api"), a))
    Verheffen(a.adres);
  const QString& basis = a.basis;
  const QString& adres = a.adres;
  const QString& id = a.id;
  const QString& secret = a.secret;
  const QString signature =
      ShopApiOndertekening(ShopApiOndertekeningTekst(id, {QStringLiteral("subscriptions")}, secret));
  const QString body = QStringLiteral("{\"api\":\"subscriptions\",\"api_id\":") + JSONString(id) +
                       QStringLiteral(",\"signature\":") + JSONString(signature) + QStringLiteral("}");
  rHttpRequest request;
  request.method = "POST";
  request.url = adres;
  request.body = (body + QStringLiteral("\r\n")).toUtf8();
  request.contentType = kJson;
  request.accept = kJson;
  request.userAgent = ShopApiUserAgent();
  // The credentials are handed to the client for use when the server asks for them; no
  // Authorization header is added here.
  request.challengeUser = id;
  request.challengePassword = secret;
  // The progress window stays alive (painted, its indicator running) while
  // the shop prepares the files.
  request.processEvents = true;
  OnversleuteldMelden(basis, false);
  // Sent once, without the silent second attempt, so a missing response is shown and raised
  // straight away. The content of the reply is not used.
  if (!Versturen(request, false).Received())
    Verheffen(adres);
}

QString UnescapeJsonText(const QString& text) {
  QString tekst = text;
  if (tekst.startsWith(QLatin1Char('"')))
    tekst.remove(0, 1);
  if (tekst.endsWith(QLatin1Char('"')))
    tekst.chop(1);
  tekst.replace(QLatin1String("\\/"), QLatin1String("/"));
  tekst.replace(QLatin1String("\\u0026"), QLatin1String("&"));
  return tekst;
}

// --- REST v2 ---------------------------------------------------------------------------------

void PostShopApiV2(int kind, const QString& body, const QString& accountCode, bool preview, const QString& shop,
                   int& status, QString& reply) {
  // Set before the kind is looked at, so -1 remains whenever nothing was sent or no response came.
  status = -1;
  reply.clear();
  QString pad;
  switch (kind) {
    case kShopApiParcel:
      pad = QStringLiteral("api/v2/parcel");
      break;
    case kShopApiReviewInvite:
      pad = QStringLiteral("api/v2/review/invite");
      break;
    case kShopApiPaymentRequest:
      pad = QStringLiteral("api/v2/payment_request");
      break;
    case kShopApiStock:
      pad = QStringLiteral("api/v2/stock");
      break;
    // The one kind that uses accountCode, which becomes part of the path and therefore has to pass
    // as a segment first.
    case kShopApiUserConvert: {
      const QString segment = ShopApiPadSegment(accountCode);
      if (segment.isEmpty()) {
        CodeGeweigerd(accountCode);
        return;
      }
      pad = QStringLiteral("api/v2/user/") + segment + QStringLiteral("/convert");
      break;
    }
    default:
      return;  // no such request: nothing is sent
  }
  TBusyCursor busy;
  rAanroep a;
  if (!Voorbereiden(shop, preview, pad, a))
    Verheffen(a.adres);
  const QString& basis = a.basis;
  const QString& adres = a.adres;
  const QString& id = a.id;
  const QString& secret = a.secret;
  rHttpRequest request;
  request.method = "POST";
  request.url = adres;
  request.accept = kJson;
  request.contentType = kJson;
  request.userAgent = ShopApiUserAgent();
  // A conversion sends no body, so the body parameter is ignored, and its credentials wait for the
  // server's challenge. The other kinds send the body with a line end and put the credentials in
  // the header at once.
  if (kind == kShopApiUserConvert) {
    request.challengeUser = id;
    request.challengePassword = secret;
  } else {
    request.body = (body + QStringLiteral("\r\n")).toUtf8();
    request.headers << QByteArrayLiteral("Authorization: ") + ShopApiBasicHeader(id, secret);
  }
  OnversleuteldMelden(basis, preview);
  const rHttpResponse antwoord = Versturen(request, false);
  if (!antwoord.Received())
    Verheffen(adres);
  // Error statuses reach the caller as well, together with their reply text, so the caller must
  // look at the status before using the reply.
  status = antwoord.status;
  reply = Tekst(antwoord);
}

void GetShopApiParcel(bool plural, const QString& code, bool preview, const QString& shop, int& status,
                      QString& reply) {
  status = -1;
  reply.clear();
  const QString segment = ShopApiPadSegment(code);
  // The refusal dialog comes before the busy cursor is set and before any setting is read.
  if (segment.isEmpty()) {
    CodeGeweigerd(code);
    return;
  }
  TBusyCursor busy;
  rAanroep a;
  // Unlike PostShopApiV2 this returns quietly when preparation fails; the reason has been shown
  // and status is still -1.
  if (!Voorbereiden(shop, preview,
                    (plural ? QStringLiteral("api/v2/parcels/") : QStringLiteral("api/v2/parcel/")) + segment, a))
    return;
  const QString& basis = a.basis;
  const QString& adres = a.adres;
  const QString& id = a.id;
  const QString& secret = a.secret;
  rHttpRequest request;
  request.url = adres;
  request.accept = kJson;
  request.userAgent = ShopApiUserAgent();
  request.headers << QByteArrayLiteral("Authorization: ") + ShopApiBasicHeader(id, secret);
  OnversleuteldMelden(basis, preview);
  const rHttpResponse antwoord = Versturen(request, false);
  if (!antwoord.Received())
    return;
  status = antwoord.status;
  reply = Tekst(antwoord);
}

}  // namespace brevanto
