#pragma once
// Bank statements for the benchmarks and tests of statement matching: N
// transactions in MT940 and in CSV (";", the default column layout) that pay
// a sample of the given open invoices the ways customers pay them: by the
// invoice number in the description, by the order reference, a cent off, in
// part; with payments that belong to no invoice and debits among them.

#include "platform/base/U_Currency.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace brevanto::bench {

struct rAfschriftFactuur {
  QString nummer;      // the invoice number as printed ("12")
  QString referentie;  // the sale's reference, may be empty
  Currency open;       // the amount still to pay
};

struct rBenchAfschrift {
  QByteArray mt940;
  QByteArray csv;
  // How many transactions of each kind were written.
  int opNummer = 0;
  int opReferentie = 0;
  int centVerschil = 0;
  int deels = 0;
  int onbekend = 0;
  int debet = 0;
};

rBenchAfschrift SchrijfAfschrift(const std::vector<rAfschriftFactuur>& facturen, int transacties, unsigned seed);

}  // namespace brevanto::bench
