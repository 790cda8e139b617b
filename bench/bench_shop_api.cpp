// bench-shop-api [--work DIR] [--calls N] [--posts N] [--entries N]
//
// The shop's own API over https through the real road (the central module's
// request core, the busy cursor, events pumped where the calls pump them)
// against the fake shop of the tests (PHP's built-in server, which checks
// every signature and Basic header) behind the local fake HTTPS service:
//   N (default 1,000) QueueCampaignMail calls, and
//   N (default 1,000) PostShopApiV2 stock posts of a 250-entry batch shaped
//   as the publication's stock records;
// beside a bare libcurl loop on one easy handle sending the same requests,
// computed beforehand, through the same HTTPS service, bodies discarded; the
// two roads take turns of 50 requests.
//
//   shop-api: 1,000 signed calls N/s, 1,000 REST posts of 250 stock entries M/s over https; ratio to a raw libcurl loop
//   Rs, Rr
#include "benchdata/U_BenchOpen.h"

#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_TextHelpers.h"
#include "platform/net/U_HttpClient.h"
#include "publication/transport/U_FTPInstellingen.h"
#include "shell/services/U_CentralModule.h"
#include "support/U_TestFakeShop.h"
#include "weborders/U_API.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>

using namespace brevanto;

namespace {

const QString kId = QStringLiteral("12345678901234");
const QString kSecret = QStringLiteral("AbCdEfGhIjKlMnOpQrS");

size_t Weg(char*, size_t size, size_t n, void*) {
  return size * n;
}

struct rVerzoek {
  QByteArray url;
  QByteArray body;  // empty: a GET
};

// The bare loop: one easy handle for the whole measurement, the same headers
// our calls send.
class TRauweLus {
 public:
  TRauweLus(const QString& caFile, const QList<QByteArray>& koppen) : curl_(curl_easy_init()) {
    for (const QByteArray& k : koppen)
      lijst_ = curl_slist_append(lijst_, k.constData());
    curl_easy_setopt(curl_, CURLOPT_CAINFO, caFile.toUtf8().constData());
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Weg);
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, lijst_);
  }
  ~TRauweLus() {
    curl_slist_free_all(lijst_);
    curl_easy_cleanup(curl_);
  }
  TRauweLus(const TRauweLus&) = delete;
  TRauweLus& operator=(const TRauweLus&) = delete;

  void Sturen(const rVerzoek& v) {
    curl_easy_setopt(curl_, CURLOPT_URL, v.url.constData());
    if (v.body.isEmpty()) {
      curl_easy_setopt(curl_, CURLOPT_HTTPGET, 1L);
    } else {
      curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, v.body.constData());
      curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, static_cast<long>(v.body.size()));
    }
    const CURLcode rc = curl_easy_perform(curl_);
    long status = 0;
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
    if (rc != CURLE_OK || status != 200)
      throw std::runtime_error("the raw loop failed: " + std::string(curl_easy_strerror(rc)) + " " +
                               std::to_string(status));
  }

 private:
  CURL* curl_;
  curl_slist* lijst_ = nullptr;
};

// Requests per turn of the two roads' alternation.
constexpr int kBeurt = 50;

struct rTijden {
  qint64 onsNs = 0;
  qint64 rauwNs = 0;
};

// Both roads send n requests, in turns of kBeurt, the road that goes first
// changing every turn. Measured one whole road after the other, the ratio
// wandered from run to run (0.74 to 0.96 on the same quiet cores), as the fake
// shop (a proxy in Python before PHP's server) and the machine drift over
// seconds; in turns that drift falls on both roads alike.
rTijden Afwisselend(int n, const std::function<void(int)>& ons, const std::function<void(int)>& rauw) {
  rTijden t;
  QElapsedTimer klok;
  for (int begin = 0, beurt = 0; begin < n; begin += kBeurt, ++beurt) {
    const int einde = std::min(n, begin + kBeurt);
    const auto meet = [&](const std::function<void(int)>& weg, qint64& som) {
      klok.start();
      for (int i = begin; i < einde; ++i)
        weg(i);
      som += klok.nsecsElapsed();
    };
    if (beurt % 2 == 0) {
      meet(ons, t.onsNs);
      meet(rauw, t.rauwNs);
    } else {
      meet(rauw, t.rauwNs);
      meet(ons, t.onsNs);
    }
  }
  return t;
}

QString Duizend(qint64 n) {
  QString t = QString::number(n);
  for (int i = static_cast<int>(t.size()) - 3; i > 0; i -= 3)
    t.insert(i, QLatin1Char(','));
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const QString werk = bench::PrepareBenchPlaces(argc, argv, QDir::tempPath() + QStringLiteral("/bench-shop-api"));
  QApplication app(argc, argv);
  bench::InstallBenchPresenter();
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption work(QStringLiteral("work"), QStringLiteral("Work folder."), QStringLiteral("DIR"));
  const QCommandLineOption calls(QStringLiteral("calls"), QStringLiteral("Signed calls (1000)."), QStringLiteral("N"),
                                 QStringLiteral("1000"));
  const QCommandLineOption posts(QStringLiteral("posts"), QStringLiteral("Stock posts (1000)."), QStringLiteral("N"),
                                 QStringLiteral("1000"));
  const QCommandLineOption entries(QStringLiteral("entries"), QStringLiteral("Entries per stock post (250)."),
                                   QStringLiteral("N"), QStringLiteral("250"));
  parser.addOptions({work, calls, posts, entries});
  parser.process(app);
  const int aantalCalls = parser.value(calls).toInt();
  const int aantalPosts = parser.value(posts).toInt();
  const int aantalEntries = parser.value(entries).toInt();
  try {
    const QString adminMap = werk + QStringLiteral("/admin");
    QDir(adminMap).removeRecursively();
    QProcess generator;
    generator.start(QCoreApplication::applicationDirPath() + QStringLiteral("/brevanto-benchdata"),
                    {QStringLiteral("--folder"), adminMap});
    if (!generator.waitForFinished(300000) || generator.exitCode() != 0)
      throw std::runtime_error("brevanto-benchdata failed: " + generator.readAllStandardError().toStdString());
    TCentralModule central;
    central.SetAdminFolder(adminMap);
    bench::TOpenBenchAdmin open(central, false, QStringLiteral("shopapi"), QStringLiteral("1"));

    test::TTestFakeShop shop(kId, kSecret);
    if (!shop.Ready())
      throw std::runtime_error(shop.Error().toStdString());
    net::SetExtraTrustedCaFile(shop.Certificates().CaFile());
    SetEOrders_API_Common_ID(kId);
    SetEOrders_API_Common_Secret(kSecret);
    InstellingOpslaan(QStringLiteral("EOrders_Order_SSL"), QStringLiteral("TRUE"));
    TMBTable& t = *open.dm.Ftpprofielen_Table;
    if (!t.Active())
      t.Open();
    t.Append();
    t.FieldByName(QStringLiteral("omschrijving")).SetAsString(QStringLiteral("Winkel"));
    t.FieldByName(QStringLiteral("server")).SetAsString(QStringLiteral("127.0.0.1"));
    t.FieldByName(QStringLiteral("url")).SetAsString(QStringLiteral("127.0.0.1:%1").arg(shop.HttpsPort()));
    t.Post();
    FTPProfielNrVanShopZetten(QString(), t.FieldByName(QStringLiteral("nummer")).AsInteger());
    const QString basis = GetShopUrl(QString(), false);

    // A stock batch as the publication writes its records.
    QString batch = QStringLiteral("[");
    for (int i = 0; i < aantalEntries; ++i)
      batch += QStringLiteral(
                   "%1{\"article_id\":\"%2\",\"variant_id\":\"\",\"stock\":%3,\"stock_display\":\"%4\","
                   "\"delivery_days\":2}")
                   .arg(i ? QStringLiteral(",") : QString())
                   .arg(100000 + i)
                   .arg(i % 17)
                   .arg(i % 3 ? QStringLiteral("op voorraad") : QStringLiteral("uitverkocht"));
    batch += QLatin1Char(']');

    // The same requests for the raw loop, computed beforehand.
    QList<rVerzoek> signed_;
    for (int i = 0; i < aantalCalls; ++i) {
      const QString email = QStringLiteral("klant%1@voorbeeld.nl").arg(i);
      const QString waarden =
          QStringList{QStringLiteral("zomer-actie"), QStringLiteral("Zomer actie"), email,
                      QStringLiteral("1"),           QStringLiteral("12,15,301"),   QStringLiteral("3")}
              .join(QLatin1Char(':'));
      const QString sig = ShopApiOndertekening(
          ShopApiOndertekeningTekst(kId, {QStringLiteral("mail"), QStringLiteral("mail"), waarden}, kSecret));
      signed_ << rVerzoek{(basis + QStringLiteral("api?api_id=") + kId +
                           QStringLiteral("&api=mail&action=mail&"
                                          "signature=") +
                           sig + QStringLiteral("&campaign=zomer-actie&email=") + UrlParamsEncode(email) +
                           QStringLiteral("&template=1&articles=12,15,301&name=Zomer%20actie&delay=3"))
                              .toUtf8(),
                          {}};
    }
    QList<rVerzoek> rest;
    for (int i = 0; i < aantalPosts; ++i)
      rest << rVerzoek{(basis + QStringLiteral("api/v2/stock")).toUtf8(), (batch + QStringLiteral("\r\n")).toUtf8()};

    const auto onsSigned = [&](int i) {
      QString response;
      QString errors;
      QueueCampaignMail(QStringLiteral("zomer-actie"), QStringLiteral("klant%1@voorbeeld.nl").arg(i),
                        QStringLiteral("1"), QStringLiteral("12,15,301"), QStringLiteral("Zomer actie"), 3, response,
                        errors);
      if (!errors.isEmpty())
        throw std::runtime_error("a signed call was refused: " + errors.toStdString());
    };
    const auto onsRest = [&](int) {
      int status = 0;
      QString reply;
      PostShopApiV2(kShopApiStock, batch, QString(), false, QString(), status, reply);
      if (status != 200)
        throw std::runtime_error("a stock post got " + std::to_string(status));
    };
    const QList<QByteArray> getKoppen{"User-Agent: Brevanto", "Accept: nethttp"};
    const QList<QByteArray> postKoppen{"Authorization: " + ShopApiBasicHeader(kId, kSecret),
                                       "Content-Type: application/json", "Accept: application/json",
                                       "User-Agent: " + ShopApiUserAgent()};
    TRauweLus rauwGet(shop.Certificates().CaFile(), getKoppen);
    TRauweLus rauwPost(shop.Certificates().CaFile(), postKoppen);
    const auto rauwSigned = [&](int i) { rauwGet.Sturen(signed_[i]); };
    const auto rauwRest = [&](int i) { rauwPost.Sturen(rest[i]); };
    // Warm both roads up (connections, the PHP workers).
    for (int i = 0; i < std::min(20, aantalCalls); ++i) {
      onsSigned(i);
      rauwSigned(i);
    }
    for (int i = 0; i < std::min(5, aantalPosts); ++i) {
      onsRest(i);
      rauwRest(i);
    }
    shop.ClearRequests();

    bench::Say(QStringLiteral("signed calls..."));
    const rTijden s = Afwisselend(aantalCalls, onsSigned, rauwSigned);
    bench::Say(QStringLiteral("stock posts..."));
    const rTijden r = Afwisselend(aantalPosts, onsRest, rauwRest);
    const auto perSeconde = [](int n, qint64 ns) { return ns > 0 ? n / (ns / 1e9) : 0.0; };
    std::printf("  raw libcurl: %.1f signed calls/s, %.1f stock posts/s\n", perSeconde(aantalCalls, s.rauwNs),
                perSeconde(aantalPosts, r.rauwNs));
    std::printf(
        "shop-api: %s signed calls %.1f/s, %s REST posts of %d stock entries %.1f/s over https; ratio to a raw "
        "libcurl loop %.2f, %.2f\n",
        qPrintable(Duizend(aantalCalls)), perSeconde(aantalCalls, s.onsNs), qPrintable(Duizend(aantalPosts)),
        aantalEntries, perSeconde(aantalPosts, r.onsNs), static_cast<double>(s.rauwNs) / s.onsNs,
        static_cast<double>(r.rauwNs) / r.onsNs);
    net::SetExtraTrustedCaFile(QString());
    QDir(adminMap).removeRecursively();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-shop-api: %s\n", e.what());
    return 1;
  }
  return 0;
}
