#pragma once
// The revenue figures of the day overview: the statements that gather them
// and the summing of their rows into the data module's in-memory tables,
// without any window, so that the charts and the tests read the same.
//
// Amounts are the invoice lines' Bedrag: as they stand when the
// administration enters amounts without VAT ("Common_Money_ExTax"), else
// each line divided by one plus its VAT rate (a line without a rate counts at
// 0%). Periods start on the first of a month and have no upper bound.

#include "foundation/U_Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace brevanto {

class TMemTable;
struct rDashboardLayout;

// The first day of the month of vandaag, moved back that many months.
QDate OmzetPeriodeBegin(const QDate& vandaag, int maandenTerug);
// "24-03" for March 2024.
QString OmzetMaandSleutel(int jaar, int maand);

// One result row of the monthly statement.
struct rOmzetMaandRij {
  int jaar = 0;
  int maand = 0;
  Currency bedrag;    // the amount as the VAT setting chooses it
  int fcount = 0;     // joined invoice lines
  int klanten = 0;    // distinct customers
  int kanaal = 0;     // sales channel (channel mode only)
  QString multishop;  // its web shop number (channel mode only)
};

// The channel fields, in the order of their series.
constexpr int kOmzetKanalen = 15;
QString OmzetKanaalVeld(int kanaal);
// The channel field index of a row: 1 manual, 2 till, 3 web shop (1001 to
// 1010 its multishops, anything else the base shop), 4 affiliate, else
// undefined.
int OmzetKanaalIndex(int saleschannel, const QString& multishopnr);

struct rOmzetgrafiekUitkomst {
  std::array<bool, kOmzetKanalen> kanaalGezien{};
};

// The monthly figures of widgets 2, 7, 8, 9 and 13 into OmzetGrafiek_MemData.
rOmzetgrafiekUitkomst OmzetgrafiekGegevensVullen(TMemTable& mem, const rDashboardLayout& layout, bool perKlant,
                                                 bool exTax, const QDate& vandaag);
// The summing of the rows alone (the statement's rows in its order).
rOmzetgrafiekUitkomst OmzetgrafiekRijenOptellen(TMemTable& mem, const std::vector<rOmzetMaandRij>& rijen,
                                                const rDashboardLayout& layout, bool perKlant, const QDate& vandaag);

// Revenue per country: the ranked ISO codes (at most four) after filling
// OmzetGrafiekPerLand_MemData.
QStringList OmzetPerLandGegevensVullen(TMemTable& mem, int maanden, bool exTax, const QDate& vandaag);
// Revenue per article group into OmzetGrafiekPerGroup_MemData.
void OmzetPerArtikelgroepGegevensVullen(TMemTable& mem, int revenuePeriode, bool exTax, const QDate& vandaag);
// The ten articles with the most revenue (plain amounts) or margin.
void HardlopersOmzetGegevensVullen(TMemTable& mem, int maanden, const QDate& vandaag);
void HardlopersMargeGegevensVullen(TMemTable& mem, int maanden, const QDate& vandaag);

// The figures list of widget 6.
struct rOmzetGegevens {
  qint64 openAantal = 0;
  Currency openBedrag;
  qint64 teFacturerenAantal = 0;
  Currency teFacturerenBedrag;
  QString maandLabel[2];  // "2024-3"; empty when that month has no invoices
  Currency maandBedrag[2];
};
rOmzetGegevens OmzetGegevensBepalen(bool exTax, const QDate& vandaag);

// The revenue of the target widget: from 1 January (scope 0) or the first
// of this month (scope 1).
Currency TargetOmzetBepalen(int scope, bool exTax, const QDate& vandaag);

}  // namespace brevanto
