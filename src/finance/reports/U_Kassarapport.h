#pragma once
// The till report: a till's takings over a period, the sales per article
// group and the payments per payment form (change given and cash rounding
// among them), for the login till and cashier or for all, built into the
// report table without any window. The overviews window shows and prints
// that table; the till screens print it straight away.
//
// The engine sums everything in one statement. Sales count by the till's
// number without its sign (a till invoice stores it negated), per article
// group and till; where the stored amounts exclude VAT each rate's sum is
// converted on its own (two rates in one group each count at their own
// rate), rounded once to the cent. A payment counts once, when a receipt or
// till invoice of its number at its own till meets the till and cashier
// conditions, however many documents carry that number.
//
// A sale line's rate is its stored BTWHoogte, else the Hoogte of the tariff
// its BTWNaam names, else 0.

#include "finance/reports/U_OverzichtWeergave.h"

#include <QDate>

namespace brevanto {

class TDbConnection;
class TMemTable;

struct rKassarapportSelectie {
  // "Periode:" with its dates "van" and "t/m" (both inclusive): the
  // invoice date for the sales, the payment's own date for the payments.
  bool periode = true;
  QDate van;
  QDate tm;
  // "Alle kassa's en werknemers".
  bool alleKassasEnWerknemers = false;
  // The login till (0: the workstation has none) and cashier.
  int kassanummer = 0;
  int personeelnummer = -1;
  // The stored line amounts exclude VAT ("Common_Money_ExTax").
  bool exBtw = false;
};

// Today's report of the login till and cashier with the administration's
// VAT setting: the selection the window opens with and the till screens
// print.
rKassarapportSelectie KassarapportSelectieVanVandaag(const QDate& vandaag);

// Whether the report keeps to the login till: there is one, the
// administration has at least two tills and not all are asked for.
bool KassarapportAlleenHuidigeKassa(TDbConnection& db, const rKassarapportSelectie& selectie);

// The statement of a build with its values, as KassarapportBouwen runs it.
// Its rows: soort (1 sales, 2 payments), sleutel (the article group, NULL
// without an existing group above 0; the payment form), kassanr, btw (the
// rate of the sum in ex-VAT mode, else 0), bedrag (the engine's sum),
// groepnaam, betaalnaam and kassa (the descriptions).
rOverzichtStatement KassarapportStatement(TDbConnection& db, const rKassarapportSelectie& selectie);

// Empties the report table and fills it: fields Type (the translated
// "Verkopen" or "Betalingen"), Kassanummer, Omschrijving (the article
// group; the payment form, the translated "Wisselgeld" for change and
// "Afronding" for cash rounding), Bedrag and Kassa (the till's
// description). Always built. Failures of the engine reach the caller (the
// table then stays empty).
rOverzichtUitkomst KassarapportBouwen(TDbConnection& db, const rKassarapportSelectie& selectie, TMemTable& tabel);

// The report grid: grouped by Type descending (sales before payments), then
// by Kassa; columns Omschrijving and Bedrag; each group's footer sums
// Bedrag; no grid footer.
rOverzichtWeergave KassarapportWeergave();

// The figure of a benchmark: the report of every till and cashier over the
// period as the window's "&Overzicht" builds it (with the VAT setting of the
// administration), into the table; the statement it ran, to be run again
// through the engine's own interface.
rOverzichtStatement KassarapportVoorBenchmark(TDbConnection& db, const QDate& van, const QDate& tm, TMemTable& tabel);

}  // namespace brevanto
