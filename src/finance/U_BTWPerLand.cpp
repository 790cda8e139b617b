/*
 * Keeps a VAT tariff's rows per EU country in step with the countries in the currency table and
 * marks the base tariff. BTWPerLandBijwerken finds the tariff, compares its rate with the home
 * country's rates to learn its kind, then adds a row for each country that lacks one and deletes
 * the rows of countries that no longer count. Country codes are trimmed and upper-cased before
 * they are compared, and the writing runs in one transaction, its own or the caller's.
 */
#include "finance/U_BTWPerLand.h"

#include "data/datamodule/U_Opzoeken.h"
#include "platform/db/U_DbConnection.h"

#include <QSet>

#include <array>
#include <optional>

namespace brevanto {

namespace {

// A rate in tenths of a per cent (55 is 5.5 %).
constexpr Currency Tienden(std::int64_t tienden) {
  // A raw Currency counts ten-thousandths, so a tenth of a per cent is 1000: 55 becomes 55000,
  // which is 5.5.
  return Currency::FromRaw(tienden * 1000);
}

// The standard rate is given in whole per cents, the reduced one in tenths: T("FR", 20, 55) means
// 20 and 5.5.
constexpr rEUTarief T(const char* iso, std::int64_t standaard, std::int64_t verlaagd) {
  return {iso, Tienden(standaard * 10), Tienden(verlaagd)};
}

// The standard and reduced rates as the program has always carried them.
constexpr std::array<rEUTarief, 27> kEUTarieven{{
    T("BE", 21, 60),  T("BG", 20, 90), T("CY", 19, 50),  T("DK", 25, 250), T("DE", 19, 70),  T("EE", 20, 90),
    T("FI", 24, 100), T("FR", 20, 55), T("GR", 24, 60),  T("HU", 27, 50),  T("IE", 23, 90),  T("IT", 22, 50),
    T("LV", 21, 120), T("LT", 21, 50), T("LU", 17, 80),  T("MT", 18, 50),  T("NL", 21, 90),  T("AT", 20, 100),
    T("PL", 23, 50),  T("PT", 23, 60), T("RO", 19, 50),  T("SI", 22, 95),  T("SK", 20, 100), T("ES", 21, 100),
    T("CZ", 21, 100), T("SE", 25, 60), T("HR", 25, 50),
}};

// Runs work in one transaction of its own, or inside the caller's.
template <typename F>
void InEenTransactie(TDbConnection& db, F&& werk) {
  // Inside the caller's transaction nothing is committed here; the caller decides whether the work
  // stands. Otherwise an exception from werk skips the Commit below.
  if (db.InCallerTransaction()) {
    werk();
    return;
  }
  TDbTransaction transactie(db);
  werk();
  transactie.Commit();
}

}  // namespace

std::span<const rEUTarief> EUTarieven() {
  return kEUTarieven;
}

const rEUTarief* EUTarief(const QString& iso) {
  const QString code = iso.trimmed().toUpper();
  if (code.isEmpty())
    return nullptr;
  for (const rEUTarief& t : kEUTarieven)
    if (code == QLatin1String(t.iso))
      return &t;
  return nullptr;
}

tBTWSoort BTWSoortVoorLand(Currency hoogte, const QString& thuisIso) {
  const rEUTarief* thuis = EUTarief(thuisIso);
  if (!thuis)
    return tBTWSoort::Ander;
  // Standard is tested first, which matters where both rates are equal: with DK as home country,
  // 25 counts as Standaard and not as Verlaagd.
  if (hoogte == thuis->standaard)
    return tBTWSoort::Standaard;
  if (hoogte == thuis->verlaagd)
    return tBTWSoort::Verlaagd;
  return tBTWSoort::Ander;
}

QString ThuislandIso(TDbConnection& db) {
  const TDbResult r =
      db.Execute(QStringLiteral("SELECT ISOLandcode FROM Valuta WHERE Basisvaluta = ? ORDER BY Land, Valuta"), {true});
  return r.rows.empty() ? QString() : r.rows.front()[0].ToText().trimmed().toUpper();
}

QStringList AndereEULanden(TDbConnection& db) {
  const QString thuis = ThuislandIso(db);
  QSet<QString> gezien;
  QStringList landen;
  // The currency table holds a row per country and currency: a few dozen.
  db.ExecuteEach(QStringLiteral("SELECT ISOLandcode FROM Valuta WHERE EUland = ? AND (Basisvaluta = ? OR Basisvaluta "
                                "IS NULL) AND ISOLandcode IS NOT NULL"),
                 {true, false}, [&](TDbRow& rij) {
                   const QString code = rij[0].ToText().trimmed().toUpper();
                   // The home country can have further rows that are not the base currency, so it
                   // is filtered by its code too. gezien drops a country that is listed with
                   // several currencies.
                   if (code.isEmpty() || code == thuis || gezien.contains(code))
                     return;
                   gezien.insert(code);
                   landen << code;
                 });
  landen.sort();
  return landen;
}

rBTWPerLandResultaat BTWPerLandBijwerken(TDbConnection& db, const QString& naam) {
  rBTWPerLandResultaat uit;
  InEenTransactie(db, [&] {
    const TDbResult tarief = db.Execute(QStringLiteral("SELECT Naam, Hoogte FROM BTW WHERE Naam = ?"), {naam});
    if (tarief.rows.empty())
      return;
    // The stored name, in its own letter case, is what the rows carry.
    const QString btwnaam = tarief.rows.front()[0].ToText();
    const TDbValue& hoogte = tarief.rows.front()[1];
    const tBTWSoort soort = hoogte.IsNull() ? tBTWSoort::Ander
                                            : BTWSoortVoorLand(Currency::FromRaw(hoogte.ToDecimalRaw()),
                                                               ThuislandIso(db));
    const QStringList landen = AndereEULanden(db);
    const QSet<QString> eu(landen.cbegin(), landen.cend());

    // The tariff's rows as stored (their code as written, for the delete).
    QSet<QString> aanwezig;
    QStringList verouderd;
    db.ExecuteEach(QStringLiteral("SELECT iso FROM btwperland WHERE btwnaam = ?"), {btwnaam}, [&](TDbRow& rij) {
      // Compared in normalised form but kept as stored, so that the delete matches: a stored "de "
      // is compared as DE and deleted as "de ".
      const QString iso = rij[0].ToText();
      const QString code = iso.trimmed().toUpper();
      aanwezig.insert(code);
      if (!eu.contains(code))
        verouderd << iso;
    });

    for (const QString& land : landen) {
      if (aanwezig.contains(land))
        continue;
      // With home country NL, a 9 % tariff is Verlaagd and gives FR 5.5, a 21 % one is Standaard
      // and gives FR 20, and a 15 % one is Ander and leaves the rate empty.
      TDbValue tarief;  // empty: the tariff's own rate applies
      if (const rEUTarief* t = EUTarief(land); t && soort != tBTWSoort::Ander)
        tarief = TDbValue::Decimal((soort == tBTWSoort::Standaard ? t->standaard : t->verlaagd).Raw());
      try {
        // Another workstation may have added the row since it was read: its
        // duplicate key is expected and leaves this transaction usable.
        const TDbGuardedStatements bewaakt(db);
        db.Execute(QStringLiteral("INSERT INTO btwperland (btwnaam, iso, hoogte) VALUES (?, ?, ?)"),
                   {btwnaam, land, tarief});
        uit.toegevoegd << land;
      } catch (const EDatabaseError& e) {
        // Only a duplicate key is passed over, and that country is then not reported as added;
        // another error ends the whole update.
        if (e.ErrorCode() != dbeDuplicateKey)
          throw;
      }
    }
    for (const QString& iso : verouderd) {
      db.Execute(QStringLiteral("DELETE FROM btwperland WHERE btwnaam = ? AND iso = ?"), {btwnaam, iso});
      uit.verwijderd << iso.trimmed().toUpper();
    }
  });
  return uit;
}

rBTWPerLandResultaat BTWPerLandBijwerken(const QString& naam) {
  return BTWPerLandBijwerken(OpzoekVerbinding(), naam);
}

void BasistariefZetten(TDbConnection& db, const QString& naam) {
  // The comparison sets the flag on each row of the table, so the old base tariff is cleared in
  // the same statement that marks the new one.
  InEenTransactie(db, [&] { db.Execute(QStringLiteral("UPDATE BTW SET Basistarief = (Naam = ?)"), {naam}); });
}

}  // namespace brevanto
