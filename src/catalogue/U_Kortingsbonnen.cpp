/*
 * Keeps coupon codes unique and links customers to a shop account. Saving a coupon cleans its
 * code, then locks, counts and posts inside one transaction, so the check still holds when the row
 * is written. For an account, the current customer's shop code is sent to the shop service and the
 * id from its JSON answer is stored on the customer. Both paths need DataMod_Ord to exist.
 */
#include "catalogue/U_Kortingsbonnen.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbText.h"
#include "weborders/U_API.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace brevanto {

namespace {

std::function<void(const char*)>& TestHook() {
  static std::function<void(const char*)> hook;
  return hook;
}

void Punt(const char* naam) {
  if (TestHook())
    TestHook()(naam);
}

bool Toegestaan(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'_';
}

}  // namespace

QString KortingsboncodeOpschonen(const QString& code) {
  QString uit;
  uit.reserve(code.size());
  // "ZOMER 10%" becomes "ZOMER_10_". Going through UCS-4 gives an emoji one underscore, where its
  // two UTF-16 units would give two.
  for (const char32_t c : code.toUcs4())
    uit += Toegestaan(c) ? QChar(static_cast<char16_t>(c)) : QChar(u'_');
  return uit;
}

int KortingsboncodeAantal(TDbConnection& db, const QString& code) {
  // The column compares without regard to case; the layer spells that out
  // for each engine, on the key that leads with the code.
  return static_cast<int>(
      db.Execute(QStringLiteral("SELECT COUNT(*) FROM Kortingsbonnen WHERE Boncode = ?"), {code}).Scalar().ToInt64());
}

bool KortingsboncodeVrij(int aantal, bool nieuw, const QString& code, const QString& startcode) {
  if (nieuw)
    return aantal == 0;
  // While a coupon with an unchanged code is edited, its own stored row is in the count, so 1 is
  // still free; a changed code must count 0.
  const bool ongewijzigd = startcode.isEmpty() || code == startcode;
  return ongewijzigd ? aantal <= 1 : aantal == 0;
}

bool KortingsbonOpslaan(TMBTable& bonnen, const QString& startcode) {
  const tDataSetState staat = bonnen.State();
  if (staat != dsEdit && staat != dsInsert)
    return true;
  TField& veld = bonnen.FieldByName(QStringLiteral("Boncode"));
  const QString schoon = KortingsboncodeOpschonen(veld.AsString());
  if (schoon != veld.AsString())
    veld.SetAsString(schoon);
  TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
  TDbTransaction tx(db);
  // The lock is taken before counting, or two sessions could both count 0 and both post. It is
  // named after the folded code because the count ignores case.
  db.TransactionLock(QStringLiteral("kortingsbonnen.boncode:") + FoldText(schoon));
  const int aantal = KortingsboncodeAantal(db, schoon);
  Punt("geteld");
  if (!KortingsboncodeVrij(aantal, staat == dsInsert, schoon, startcode))
    return false;  // the transaction rolls back; the coupon stays in edit
  bonnen.Post();
  tx.Commit();
  return true;
}

QString ShopAccountIdUitAntwoord(int status, const QString& antwoord) {
  if (status != 200 && status != 208)
    return {};
  const QJsonDocument doc = QJsonDocument::fromJson(antwoord.toUtf8());
  if (!doc.isObject())
    return {};
  const QJsonValue user = doc.object().value(QStringLiteral("user"));
  if (!user.isObject())
    return {};
  const QJsonValue id = user.toObject().value(QStringLiteral("id"));
  if (id.isString())
    return id.toString();
  // Printed as an integer: as a double, 1234567 would become 1.23457e+06.
  if (id.isDouble())
    return QString::number(id.toInteger());
  return {};
}

QString KlantShopAccountMaken(const QString& shop) {
  TMBTable& klanten = *DataMod_Ord->Klanten_Table;
  if (!klanten.FieldByName(QStringLiteral("li_uuid")).AsString().isEmpty())
    return {};
  const QString shopCode = klanten.FieldByName(QStringLiteral("ShopCode")).AsString();
  if (shopCode.isEmpty())
    return {};
  // Starts at a value that ShopAccountIdUitAntwoord refuses.
  int status = -1;
  QString antwoord;
  try {
    PostShopApiV2(kShopApiUserConvert, QString(), shopCode, false, shop, status, antwoord);
  } catch (const std::exception&) {
    // No answer was shown once by the client; the customer is added anyway.
    return {};
  }
  const QString id = ShopAccountIdUitAntwoord(status, antwoord);
  if (id.isEmpty())
    return {};
  // A customer already being edited stays so; Post then also saves what the caller had entered.
  if (klanten.State() != dsEdit && klanten.State() != dsInsert)
    klanten.Edit();
  klanten.FieldByName(QStringLiteral("li_uuid")).SetAsString(id);
  klanten.Post();
  return id;
}

void Kortingsbonnen_SetTestHook(std::function<void(const char*)> hook) {
  TestHook() = std::move(hook);
}

}  // namespace brevanto
