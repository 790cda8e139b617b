// bench-product-information [--work DIR] [--articles N] [--engine sqlite|postgresql]
//
// The product-information import over its real road (InventoryPsProducts:
// the selection, one POST per article through the central module's client,
// the reply read and rendered, the article posted through the data module
// with its events, and with pictures on the downloads into the picture
// folders and the lightbox) against the fake service of the tests (PHP's
// built-in server answering every article with the full product), with
// pictures off and on; beside the server's own serving rate: the same
// requests, computed beforehand, sent by a bare libcurl loop on one easy
// handle, bodies discarded.
//
//   product-information: N articles/s for 1,000 articles (pictures off|on); ratio to the server's serving rate R
#include "benchdata/U_BenchOpen.h"

#include "catalogue/U_PsProductInfo.h"
#include "data/settings/U_Instellingen.h"
#include "platform/db/U_DbConnection.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestHttpServers.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <curl/curl.h>

#include <cstdio>
#include <stdexcept>

using namespace brevanto;

namespace {

// libcurl takes a return value other than the number of bytes offered as a write error and breaks
// off the transfer, so the discarded bytes are reported as handled.
size_t Weg(char*, size_t size, size_t n, void*) {
  return size * n;
}

struct rVerzoek {
  QByteArray url;
  QByteArray body;  // empty: a GET
};

// The server's serving rate: one easy handle, the headers our road sends.
double RauweLus(const QList<rVerzoek>& verzoeken, const QByteArray& autorisatie) {
  // One handle for the whole list, so that libcurl can keep its connection and no request pays for
  // a new handle.
  CURL* curl = curl_easy_init();
  curl_slist* koppen = nullptr;
  koppen = curl_slist_append(koppen, autorisatie.constData());
  koppen = curl_slist_append(koppen, "Content-Type: application/x-www-form-urlencoded");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Weg);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, koppen);
  QElapsedTimer klok;
  klok.start();
  for (const rVerzoek& v : verzoeken) {
    curl_easy_setopt(curl, CURLOPT_URL, v.url.constData());
    // The request kind stays set on the handle. Setting the form data makes it a POST, so after
    // the POST of an article the picture requests must switch back with CURLOPT_HTTPGET.
    if (v.body.isEmpty()) {
      curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
      // libcurl keeps only the pointer to the body, so the bytes must stay alive through
      // curl_easy_perform; the list of requests holds them.
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, v.body.constData());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(v.body.size()));
    }
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // An HTTP error page still gives CURLE_OK, so the status is tested as well; a failed request
    // would otherwise count as a quick answer.
    if (rc != CURLE_OK || status != 200)
      throw std::runtime_error("the raw loop failed: " + std::string(curl_easy_strerror(rc)) + " " +
                               std::to_string(status));
  }
  const double s = klok.nsecsElapsed() / 1e9;
  curl_slist_free_all(koppen);
  curl_easy_cleanup(curl);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const QString werk =
      bench::PrepareBenchPlaces(argc, argv, QDir::tempPath() + QStringLiteral("/bench-product-information"));
  QApplication app(argc, argv);
  bench::InstallBenchPresenter();
  QCommandLineParser parser;
  parser.addHelpOption();
  // Declared only for process(), which ends the program at an option it does not know; the folder
  // itself comes from PrepareBenchPlaces, which gets the same arguments.
  const QCommandLineOption work(QStringLiteral("work"), QStringLiteral("Work folder."), QStringLiteral("DIR"));
  const QCommandLineOption articles(QStringLiteral("articles"), QStringLiteral("Web-shop articles (1000)."),
                                    QStringLiteral("N"), QStringLiteral("1000"));
  const QCommandLineOption engine(QStringLiteral("engine"), QStringLiteral("Only this engine."), QStringLiteral("E"));
  parser.addOptions({work, articles, engine});
  parser.process(app);
  const int n = parser.value(articles).toInt();
  try {
    const QString adminMap = werk + QStringLiteral("/admin");
    QDir(adminMap).removeRecursively();
    QProcess generator;
    // 500 articles more than will be in the shop: the default of 1,000 gives 1,500, so the
    // selection also has articles to leave out.
    generator.start(QCoreApplication::applicationDirPath() + QStringLiteral("/brevanto-benchdata"),
                    {QStringLiteral("--folder"), adminMap, QStringLiteral("--articles"), QString::number(n + 500)});
    if (!generator.waitForFinished(300000) || generator.exitCode() != 0)
      throw std::runtime_error("brevanto-benchdata failed: " + generator.readAllStandardError().toStdString());

    const QString gebruiker = QStringLiteral("winkel");
    const QString wachtwoord = QStringLiteral("geheim");
    test::TPhpHttpServer server(test::SourcePath(QStringLiteral("tests/catalogue/data/psfs/router.php")),
                                {{QStringLiteral("BR_PSFS_USER"), gebruiker},
                                 {QStringLiteral("BR_PSFS_PASSWORD"), wachtwoord},
                                 {QStringLiteral("BR_PSFS_DEFAULT"), QStringLiteral("8712345678906")}});
    if (!server.Ready())
      throw std::runtime_error(server.Error().toStdString());
    // The raw loop must log in with the same pair the server was started with and the settings
    // below get; HTTP Basic sends it as base64 of user:password.
    const QByteArray autorisatie =
        "Authorization: Basic " + (gebruiker + QLatin1Char(':') + wachtwoord).toUtf8().toBase64();

    for (const bool postgres : {false, true}) {
      if (!bench::EngineMeten(postgres) ||
          (parser.isSet(engine) && parser.value(engine) != (postgres ? "postgresql" : "sqlite")))
        continue;
      TCentralModule central;
      central.SetAdminFolder(adminMap);
      bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("psinfo"), QStringLiteral("1"));
      TDbConnection& db = open.dm.EDBDatabase.Connection();
      const QString artikels = db.Quote(QStringLiteral("Artikels"));
      const QString nummer = db.Quote(QStringLiteral("Nummer"));
      // n web-shop articles with barcodes the service knows; the rest out of the shop.
      db.Execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(artikels, db.Quote(QStringLiteral("OpnemenInWebShop"))),
                 {TDbValue(false)});
      std::vector<int> nrs;
      // The n lowest numbers are kept. Later counts use nrs.size() and not n, so they also hold
      // when there are fewer articles.
      for (const TDbRow& r : db.Execute(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(nummer, artikels)).rows)
        if (int(nrs.size()) < n)
          nrs.push_back(int(r[0].ToInt64()));
      {
        TDbTransaction t(db);
        // The barcode is 86 followed by 10000000000 + i, 13 digits and different for each article:
        // i = 7 gives 8610000000007. One transaction around the loop saves a commit per article.
        for (size_t i = 0; i < nrs.size(); ++i)
          db.Execute(
              QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
                  .arg(artikels, db.Quote(QStringLiteral("Barcode")), db.Quote(QStringLiteral("OpnemenInWebShop")),
                       nummer),
              {TDbValue(QStringLiteral("86%1").arg(10000000000LL + qint64(i))), TDbValue(true), TDbValue(nrs[i])});
        t.Commit();
      }
      SetEOrders_API_PSinFoodservice(true);
      SetEOrders_API_PSinFoodservice_Host(QStringLiteral("127.0.0.1:%1").arg(server.Port()));
      SetEOrders_API_PSinFoodservice_ComOverSSL(false);
      SetEOrders_API_PSinFoodservice_Username(gebruiker);
      SetEOrders_API_PSinFoodservice_Password(wachtwoord);
      const QString basis = QStringLiteral("http://127.0.0.1:%1").arg(server.Port());

      for (const bool afbeeldingen : {false, true}) {
        SetEOrders_API_PSinFoodservice_PictImport(afbeeldingen);
        // Clears both stamps and then refreshes the open tables, because the UPDATE goes past
        // them. Without it the articles would still carry the stamps of the round before, and the
        // check after the import would pass on old values.
        const auto terugzetten = [&] {
          db.Execute(QStringLiteral("UPDATE %1 SET %2 = NULL, %3 = NULL")
                         .arg(artikels, db.Quote(QStringLiteral("lastextprodinfocheck")),
                              db.Quote(QStringLiteral("lastupdateextprodinfo"))));
          open.dm.BestandenRefreshen();
        };
        // The same requests for the raw loop, as the selection sends them.
        terugzetten();
        QList<rVerzoek> verzoeken;
        for (const rPsArtikel& a : PsProductSelectie(db, QDate::currentDate())) {
          verzoeken << rVerzoek{(basis + QStringLiteral("/v6/prod/api/Product/Search")).toUtf8(),
                                PsZoekFormulier(a, GetEOrders_API_PSinFoodservice_IntImport())};
          // With pictures on, each article adds four PNG sizes and two sizes each of JPEG and GIF:
          // nine requests with the POST, or 9,000 for 1,000 articles. arg(d) fills both %1 places,
          // so a size of 60 gives w=60&h=60.
          if (afbeeldingen) {
            for (const int d : {GetArticles_AddingPicture_DimMini(), GetArticles_AddingPicture_DimSmall(),
                                GetArticles_AddingPicture_DimBig(), GetArticles_AddingPicture_DimZoom()})
              verzoeken << rVerzoek{(basis + QStringLiteral("/img/png?w=%1&h=%1").arg(d)).toUtf8(), {}};
            for (const char* soort : {"jpeg", "gif"})
              for (const char* maat : {"?w=60&h=60", "?w=1000&h=1000"})
                verzoeken << rVerzoek{(basis + "/img/" + soort + maat).toUtf8(), {}};
          }
        }
        if (verzoeken.isEmpty())
          throw std::runtime_error("no article selected");
        // Warm-up of both roads (the PHP server, the first connection).
        RauweLus(verzoeken.mid(0, 20), autorisatie);
        std::vector<double> ons, rauw;
        for (int ronde = 0; ronde < 3; ++ronde) {
          // Reset and clearing fall outside the clock; the time covers InventoryPsProducts alone.
          // The cleared request list makes the number in the error message that of this round.
          terugzetten();
          server.ClearRequests();
          QElapsedTimer klok;
          klok.start();
          InventoryPsProducts();
          ons.push_back(klok.nsecsElapsed() / 1e9);
          // Every article of the shop must have its stamp, and no other article may: a higher
          // count fails too. A round that skipped articles would otherwise look fast.
          if (db.Execute(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NOT NULL")
                             .arg(artikels, db.Quote(QStringLiteral("lastextprodinfocheck"))))
                  .Scalar()
                  .ToInt64() != qint64(nrs.size()))
            throw std::runtime_error(QStringLiteral("not every article was stored (%1 requests served)")
                                         .arg(server.Requests().size())
                                         .toStdString());
          // Run in the same round as the import, so that both times are taken close together.
          rauw.push_back(RauweLus(verzoeken, autorisatie));
        }
        const double o = bench::Mediaan(ons);
        const double r = bench::Mediaan(rauw);
        std::printf("  %s, pictures %s: ours %.2f s, raw libcurl %.2f s for %lld requests (medians of 3)\n",
                    postgres ? "PostgreSQL" : "SQLite", afbeeldingen ? "on" : "off", o, r,
                    static_cast<long long>(verzoeken.size()));
        // The ratio is raw time over import time: with 1,000 articles, 10 s for the import and 4 s
        // for the raw loop this prints 100.0 articles/s and 0.40. At 1.00 the import would be as
        // fast as the bare loop.
        std::printf(
            "product-information: %.1f articles/s for %d articles (pictures %s); ratio to the server's serving rate "
            "%.2f\n",
            nrs.size() / o, int(nrs.size()), afbeeldingen ? "on" : "off", r / o);
        std::fflush(stdout);
      }
    }
    // Reached only when all went well; after an error the folder stays until the next run removes
    // it at its start.
    QDir(adminMap).removeRecursively();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-product-information: %s\n", e.what());
    return 1;
  }
  return 0;
}
