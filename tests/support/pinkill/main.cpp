// brevanto-test-pinkill ENGINE FILE-OR-DATABASE HOST PORT USER PASSWORD SERVICEHOST KEYFILE CAFILE SALE AMOUNT
//
// A till killed at the worst moment of a card payment: it runs one attempt
// of the sale against the service, and when the service has answered that
// the customer paid, it ends itself with SIGKILL before the row's outcome is
// written. The row is left as the start wrote it (running); what a fresh
// process then learns from the service is the test's to check.

#include "platform/db/U_DbConnection.h"
#include "platform/net/U_HttpClient.h"
#include "till/U_PinBetaling.h"
#include "till/U_PinRijen.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>

using namespace brevanto;

namespace {

class TStil : public pin::IPinWeergave {
 public:
  void Regel(int, const QString&) override {}
  void Knoppen(pin::tPinKnoppen) override {}
  void Activiteit(pin::tPinActiviteit) override {}
  void RodeBalk(bool) override {}
};

// The rows as the till writes them, with the kill just before a paid
// attempt's outcome reaches the database.
class TDodelijk : public pin::IPinRijen {
 public:
  explicit TDodelijk(pin::IPinRijen& echt) : echt_(echt) {}
  bool Aanmaken(const QString& reference, int pintype, Currency bedrag, QString& ref, int& nummer) override {
    const bool ok = echt_.Aanmaken(reference, pintype, bedrag, ref, nummer);
    std::printf("row %d\n", nummer);
    std::fflush(stdout);
    return ok;
  }
  void Uitkomst(int nummer, int uitkomst, int status, const QString& message, const QString& ticket) override {
    if (uitkomst == pin::puBetaald)
      std::raise(SIGKILL);
    echt_.Uitkomst(nummer, uitkomst, status, message, ticket);
  }

 private:
  pin::IPinRijen& echt_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 12)
    return 2;
  TDbConnectionParams p;
  p.engine = QByteArray(argv[1]) == "pg" ? dePostgreSQL : deSQLite;
  (p.engine == dePostgreSQL ? p.database : p.file) = QString::fromLocal8Bit(argv[2]);
  p.host = QString::fromLocal8Bit(argv[3]);
  p.port = QByteArray(argv[4]).toInt();
  p.user = QString::fromLocal8Bit(argv[5]);
  p.password = QString::fromLocal8Bit(argv[6]);
  std::unique_ptr<TDbConnection> db = TDbConnection::Open(p);
  pin::rPinInstellingen inst;
  inst.host = QString::fromLocal8Bit(argv[7]);
  QFile sleutel(QString::fromLocal8Bit(argv[8]));
  if (!sleutel.open(QIODevice::ReadOnly))
    return 3;
  inst.sleutelPem = sleutel.readAll();
  inst.login = QStringLiteral("winkel&1");
  inst.sid = QStringLiteral("sid<1>");
  net::SetExtraTrustedCaFile(QString::fromLocal8Bit(argv[9]));
  const int verkoop = QByteArray(argv[10]).toInt();
  TStil stil;
  pin::TPinRijenDb rijen(*db, verkoop);
  TDodelijk dodelijk(rijen);
  net::THttpClient client;
  pin::TPinTransactie t(inst, stil, dodelijk, client);
  const int uitkomst =
      t.ExecuteTransaction(QString::number(verkoop), Currency::FromText(QString::fromLocal8Bit(argv[11])), 1);
  std::printf("ended %d\n", uitkomst);
  return 0;
}
