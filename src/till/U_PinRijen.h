#pragma once
// The rows of the card payment attempts (pintransactions) and the till's
// side of the card payment: its configuration and the settling of a sale's
// earlier attempts.
//
// Every end of an attempt writes its outcome (pin::tPinUitkomst), its status
// and message; a paid attempt keeps its converted ticket, and the receipt
// that books it writes its number into factuurnr. So the rows alone tell
// what was paid and what still has to be booked, also after the program was
// killed in between.

#include "till/U_PinBetaling.h"

namespace brevanto {

class TDbConnection;

namespace pin {

// The row and its reference in one transaction.
bool PinRijAanmaken(TDbConnection& db, int verkoophandelingnr, const QString& reference, int pintype, Currency bedrag,
                    QString& transactionRef, int& nummer);
void PinRijStatus(TDbConnection& db, int verkoophandelingnr, int nummer, int status, const QString& message);
void PinRijUitkomst(TDbConnection& db, int verkoophandelingnr, int nummer, int uitkomst, int status,
                    const QString& message, const QString& ticket);
QList<rPinRij> PinRijenVanVerkoop(TDbConnection& db, int verkoophandelingnr);

// The rows of one sale on a connection.
class TPinRijenDb : public IPinRijen {
 public:
  TPinRijenDb(TDbConnection& db, int verkoophandelingnr) : db_(db), verkoophandelingnr_(verkoophandelingnr) {}
  bool Aanmaken(const QString& reference, int pintype, Currency bedrag, QString& transactionRef,
                int& internNr) override;
  void Uitkomst(int internNr, int uitkomst, int status, const QString& message, const QString& ticket) override;

 private:
  TDbConnection& db_;
  int verkoophandelingnr_;
};

// The configuration of this workstation's till: the host and key settings
// and the till's login and SID (the till chosen at login).
rPinInstellingen PinInstellingenVanKassa();

// The client every card payment request of the run goes through, so that
// its cookies and connection are kept.
net::THttpClient& PinClient();

}  // namespace pin

// Asks the service about every attempt of the sale still running or unknown,
// writes what it learns, and answers what is paid and not yet booked.
pin::rPinBetalingen PinBetalingenVanVerkoop(int verkoophandelingnr);

}  // namespace brevanto
