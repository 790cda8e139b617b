#pragma once
// The fixture of the shop API's tests: an administration whose base shop
// reaches the fake shop over https (through the local fake HTTPS service),
// whose multishop "1" reaches it over plain http without SSL, and whose
// preview is the fake shop's own port; the API credentials are the test's.

#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "platform/net/U_HttpClient.h"
#include "publication/transport/U_FTPInstellingen.h"
#include "support/U_TestFakeShop.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVertaling.h"

#include <QJsonObject>

namespace brevanto::test {

inline const QString kApiId = QStringLiteral("12345678901234");
inline const QString kApiSecret = QStringLiteral("AbCdEfGhIjKlMnOpQrS");
inline const QString kApiToken = QStringLiteral("MTIzNDU2Nzg5MDEyMzQ6QWJDZEVmR2hJaktsTW5PcFFyUw==");

inline QString Header(const QJsonObject& request, const QString& name) {
  const QJsonObject headers = request.value(QStringLiteral("headers")).toObject();
  for (auto it = headers.begin(); it != headers.end(); ++it)
    if (it.key().compare(name, Qt::CaseInsensitive) == 0)
      return it.value().toString();
  return {};
}

inline bool HasHeader(const QJsonObject& request, const QString& name) {
  const QJsonObject headers = request.value(QStringLiteral("headers")).toObject();
  for (auto it = headers.begin(); it != headers.end(); ++it)
    if (it.key().compare(name, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

inline QByteArray Body(const QJsonObject& request) {
  return QByteArray::fromBase64(request.value(QStringLiteral("body")).toString().toLatin1());
}

inline QString Veld(const QJsonObject& request, const char* name) {
  return request.value(QLatin1String(name)).toString();
}

// A canned reply of the shop, and one of the https service.
inline rWinkelAntwoord Winkel(int status, const QByteArray& body, const QByteArray& voorBody = {}) {
  rWinkelAntwoord a;
  a.status = status;
  a.body = body;
  a.voorBody = voorBody;
  return a;
}
inline rFakeAntwoord Nep(int status, const QByteArray& body) {
  rFakeAntwoord a;
  a.status = status;
  a.body = body;
  return a;
}

class TShopApiTest : public TDataModTest {
 protected:
  void SetUp() override {
    TDataModTest::SetUp();
    ASSERT_TRUE(shop.Ready()) << shop.Error().toStdString();
    net::SetExtraTrustedCaFile(shop.Certificates().CaFile());
    SetEOrders_API_Common_ID(kApiId);
    SetEOrders_API_Common_Secret(kApiSecret);
    InstellingOpslaan(QStringLiteral("EOrders_Order_SSL"), QStringLiteral("TRUE"));
    FTPProfielNrVanShopZetten(QString(), Profiel(QStringLiteral("Winkel"), HttpsBasis()));
    InstellingOpslaan(QStringLiteral("EOrders_Order_SSL1"), QStringLiteral("FALSE"));
    FTPProfielNrVanShopZetten(QStringLiteral("1"),
                              Profiel(QStringLiteral("Multishop"), QStringLiteral("127.0.0.1:%1").arg(shop.PhpPort())));
    InstellingNrOpslaanTekst(tInstellingNr::EOrders_Example_Port, QString(), QString::number(shop.PhpPort()));
    shop.ClearRequests();
  }
  void TearDown() override {
    net::SetExtraTrustedCaFile(QString());
    TDataModTest::TearDown();
  }
  QString HttpsBasis() const { return QStringLiteral("127.0.0.1:%1").arg(shop.Https().Port()); }
  // A connection profile with the shop's address; its number.
  int Profiel(const QString& omschrijving, const QString& url) {
    TMBTable& t = *Dm().Ftpprofielen_Table;
    if (!t.Active())
      t.Open();
    t.Append();
    t.FieldByName(QStringLiteral("omschrijving")).SetAsString(omschrijving);
    t.FieldByName(QStringLiteral("secure")).SetAsBoolean(true);
    t.FieldByName(QStringLiteral("server")).SetAsString(QStringLiteral("127.0.0.1"));
    t.FieldByName(QStringLiteral("port")).SetAsInteger(22);
    t.FieldByName(QStringLiteral("url")).SetAsString(url);
    t.Post();
    return t.FieldByName(QStringLiteral("nummer")).AsInteger();
  }
  // Points the base shop somewhere else (a port nobody listens on, another
  // fake).
  void BasisNaar(const QString& url) {
    TMBTable& t = *Dm().Ftpprofielen_Table;
    ASSERT_TRUE(FTPProfielZoeken(QString(), -1));
    t.Edit();
    t.FieldByName(QStringLiteral("url")).SetAsString(url);
    t.Post();
  }
  // The requests that reached the shop, and those of the https service.
  QList<QJsonObject> Shop() const { return shop.Requests(); }
  QList<QJsonObject> Https() const { return shop.Https().Requests(); }

  TVertaling vertaling;
  TTestFakeShop shop{kApiId, kApiSecret};
};

}  // namespace brevanto::test
