/*
 * Keeps card payment attempts as rows of pintransactions and supplies the till's settings and the
 * HTTP client for settling them. The functions taking a TDbConnection hold the SQL; TPinRijenDb
 * calls them for a fixed sale, the TDataMod_Ord methods for the sale current in its table. A row
 * starts as puBezig and gets its outcome later; PinBetalingenVanVerkoop reads a sale's rows back
 * and passes them to Afrekenen.
 */
#include "till/U_PinRijen.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_OverigeOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "platform/db/U_DbConnection.h"

namespace brevanto {

namespace pin {

namespace {

// Hands over the raw number without floating point; PinRijenVanVerkoop reverses it with FromRaw.
TDbValue Decimaal(Currency c) {
  return TDbValue::Decimal(c.Raw());
}

}  // namespace

// The transaction reference joins the sale and row numbers: sale 812 and row 37 give "812-37". The
// outputs are filled only after the commit, and a refused sale number leaves them as they were.
bool PinRijAanmaken(TDbConnection& db, int verkoophandelingnr, const QString& reference, int pintype, Currency bedrag,
                    QString& transactionRef, int& nummer) {
  if (verkoophandelingnr <= 0)
    return false;
  TDbTransaction tx(db);
  // With a number reserved up front, one insert writes the row complete with its reference.
  // Otherwise the row goes in first, RETURNING gives its number and an update adds the reference,
  // both inside the same transaction.
  const std::optional<qint64> gereserveerd =
      db.ReserveIdentity(QStringLiteral("pintransactions"), QStringLiteral("nummer"));
  qint64 n = 0;
  if (gereserveerd) {
    n = *gereserveerd;
    db.Execute(QStringLiteral("INSERT INTO pintransactions (verkoophandelingnr, nummer, transactionref, reference, "
                              "amount, pintype, outcome) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {verkoophandelingnr, n, QStringLiteral("%1-%2").arg(verkoophandelingnr).arg(n), reference.left(100),
                Decimaal(bedrag), pintype, static_cast<int>(puBezig)});
  } else {
    n = db.Execute(QStringLiteral("INSERT INTO pintransactions (verkoophandelingnr, reference, amount, pintype, "
                                  "outcome) VALUES (?, ?, ?, ?, ?) RETURNING nummer"),
                   {verkoophandelingnr, reference.left(100), Decimaal(bedrag), pintype, static_cast<int>(puBezig)})
            .Scalar()
            .ToInt64();
    db.Execute(QStringLiteral("UPDATE pintransactions SET transactionref = ? WHERE verkoophandelingnr = ? AND "
                              "nummer = ?"),
               {QStringLiteral("%1-%2").arg(verkoophandelingnr).arg(n), verkoophandelingnr, n});
  }
  tx.Commit();
  nummer = static_cast<int>(n);
  transactionRef = QStringLiteral("%1-%2").arg(verkoophandelingnr).arg(n);
  return n > 0;
}

// Leaves outcome and ticket alone, so writing a status never settles an attempt.
void PinRijStatus(TDbConnection& db, int verkoophandelingnr, int nummer, int status, const QString& message) {
  db.Execute(QStringLiteral("UPDATE pintransactions SET status = ?, message = ? WHERE verkoophandelingnr = ? AND "
                            "nummer = ?"),
             {status, message, verkoophandelingnr, nummer});
}

// Overwrites all four columns, so an empty ticket also replaces one stored earlier. The row is
// matched on sale and number together; when nothing matches, the caller isn't told.
void PinRijUitkomst(TDbConnection& db, int verkoophandelingnr, int nummer, int uitkomst, int status,
                    const QString& message, const QString& ticket) {
  db.Execute(QStringLiteral("UPDATE pintransactions SET outcome = ?, status = ?, message = ?, ticket = ? WHERE "
                            "verkoophandelingnr = ? AND nummer = ?"),
             {uitkomst, status, message, ticket.isEmpty() ? TDbValue() : TDbValue(ticket), verkoophandelingnr, nummer});
}

QList<rPinRij> PinRijenVanVerkoop(TDbConnection& db, int verkoophandelingnr) {
  QList<rPinRij> rijen;
  // Cells are read by position below, so the SELECT list and the indexes must change together.
  const TDbResult r = db.Execute(
      QStringLiteral("SELECT nummer, transactionref, amount, outcome, ticket, factuurnr FROM pintransactions WHERE "
                     "verkoophandelingnr = ? ORDER BY nummer"),
      {verkoophandelingnr});
  for (const TDbRow& row : r.rows) {
    rPinRij rij;
    rij.nummer = static_cast<int>(row[0].ToInt64());
    rij.transactionRef = row[1].ToText();
    rij.bedrag = Currency::FromRaw(row[2].ToDecimalRaw());
    // A row of an older version has no outcome: only its status tells.
    rij.uitkomst = static_cast<int>(row[3].ToInt64());
    rij.ticket = row[4].ToText();
    rij.factuurnr = static_cast<int>(row[5].ToInt64());
    rijen.append(rij);
  }
  return rijen;
}

bool TPinRijenDb::Aanmaken(const QString& reference, int pintype, Currency bedrag, QString& transactionRef,
                           int& internNr) {
  return PinRijAanmaken(db_, verkoophandelingnr_, reference, pintype, bedrag, transactionRef, internNr);
}

void TPinRijenDb::Uitkomst(int internNr, int uitkomst, int status, const QString& message, const QString& ticket) {
  PinRijUitkomst(db_, verkoophandelingnr_, internNr, uitkomst, status, message, ticket);
}

rPinInstellingen PinInstellingenVanKassa() {
  rPinInstellingen i;
  i.host = GetPOS_PIN_Host().trimmed();
  i.sleutelPem = GetPOS_PIN_PrivateKey().toUtf8();
  // Without a chosen till, login and sid stay empty.
  if (HuidigeKassanummer > 0) {
    i.login = GeefKassaPinLogin(HuidigeKassanummer);
    i.sid = GeefKassaPinSid(HuidigeKassanummer);
  }
  return i;
}

// The client is built on the first call and then shared by later callers.
net::THttpClient& PinClient() {
  static net::THttpClient client;
  return client;
}

}  // namespace pin

// More than a query: attempts still running or unknown are asked at the service and their rows
// updated, so the call can wait on the network.
pin::rPinBetalingen PinBetalingenVanVerkoop(int verkoophandelingnr) {
  TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
  QList<pin::rPinRij> rijen = pin::PinRijenVanVerkoop(db, verkoophandelingnr);
  pin::TPinRijenDb schrijver(db, verkoophandelingnr);
  return pin::Afrekenen(pin::PinInstellingenVanKassa(), rijen, schrijver, pin::PinClient());
}

// Takes the sale from the current record of Verkoophandelingen_Table; when that table is closed or
// empty, nothing is written and the outputs stay unchanged.
bool TDataMod_Ord::Create_PinTransaction(const QString& cReference, int cPintype, QString& vTRansactionRef,
                                         int& vInternDBTRansNr, Currency cAmount) {
  TMBTable& verkoop = *Verkoophandelingen_Table;
  if (!verkoop.Active() || verkoop.IsEmpty())
    return false;
  const int nummer = verkoop.FieldByName(QStringLiteral("Nummer")).AsInteger();
  const bool gelukt = pin::PinRijAanmaken(EDBDatabase.Connection(), nummer, cReference, cPintype, cAmount,
                                          vTRansactionRef, vInternDBTRansNr);
  // The table follows the current sale: it shows the new row.
  if (gelukt && Pintransactions_Table->Active())
    Pintransactions_Table->Refresh();
  return gelukt;
}

// The table must still stand on the sale the attempt belongs to, since the row is found by both
// numbers. Without a current sale the status is dropped silently.
void TDataMod_Ord::Set_PinTransaction_StatusMessage(int cInternDBTRansNr, int cStatus, const QString& cMessage) {
  TMBTable& verkoop = *Verkoophandelingen_Table;
  if (!verkoop.Active() || verkoop.IsEmpty())
    return;
  pin::PinRijStatus(EDBDatabase.Connection(), verkoop.FieldByName(QStringLiteral("Nummer")).AsInteger(),
                    cInternDBTRansNr, cStatus, cMessage);
}

}  // namespace brevanto
