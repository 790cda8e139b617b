#pragma once
// The VAT tariffs' rows per EU country, without any window: the built-in
// table of the EU member states' standard and reduced rates, how a tariff
// counts against the rates of the administration's own country, bringing a
// tariff's country rows up to date with the currency table's EU countries,
// and marking the one base tariff.
//
// Several workstations may do either at the same moment: bringing rows up to
// date only adds what is missing (a row another workstation added meanwhile
// is left as it is) and removes what is stale, and marking the base tariff
// is one statement, so that every moment sees exactly one base tariff.

#include "foundation/U_Currency.h"

#include <QString>
#include <QStringList>

#include <span>

namespace brevanto {

class TDbConnection;

struct rEUTarief {
  const char* iso;  // ISO 3166-1 alpha-2
  Currency standaard;
  Currency verlaagd;
};

// The 27 member states in their fixed order.
std::span<const rEUTarief> EUTarieven();
// The row of a country code (compared without regard to case); nullptr when
// the country is not in the table.
const rEUTarief* EUTarief(const QString& iso);

enum class tBTWSoort { Standaard, Verlaagd, Ander };

// How a tariff of that percentage counts in the home country (its ISO code):
// the home country's standard rate, its reduced rate, or another tariff (also
// for a home country missing from the table or not given).
tBTWSoort BTWSoortVoorLand(Currency hoogte, const QString& thuisIso);
// The ISO code of the administration's own country: of the currency marked
// as home currency (the first by country and currency when several are),
// upper-cased; empty when none is marked or it has no code.
QString ThuislandIso(TDbConnection& db);
// The other EU countries of the currency table: the distinct codes of the
// rows marked EU that are not the home currency, upper-cased and ascending,
// without rows lacking a code and without the home country itself.
QStringList AndereEULanden(TDbConnection& db);

struct rBTWPerLandResultaat {
  QStringList toegevoegd;  // the countries whose row was added now
  QStringList verwijderd;  // the stale countries whose row was removed
};

// Brings the country rows of the tariff named naam up to date, in one
// transaction: a row for every other EU country that has none (the rate of
// that country that matches the tariff's kind, empty for another tariff or a
// country missing from the table), and the rows of countries that are no
// longer other EU countries removed. Existing rows are never changed. A
// tariff that does not exist gets nothing. Throws EDatabaseError when the
// database refuses (the transaction is then undone).
rBTWPerLandResultaat BTWPerLandBijwerken(TDbConnection& db, const QString& naam);
// The same on the open administration.
rBTWPerLandResultaat BTWPerLandBijwerken(const QString& naam);

// Marks the tariff named naam as the base tariff and every other tariff as
// not: one statement in one transaction.
void BasistariefZetten(TDbConnection& db, const QString& naam);

}  // namespace brevanto
