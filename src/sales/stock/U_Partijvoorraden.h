#pragma once
// The lists of stock rows and the write-off of stock past its best-before
// date.
//
// At every opening of an administration (not on a switch of employee) the
// program looks for stock rows of a positive quantity whose best-before date
// has passed; when there are, the user chooses whether to see them in a
// list, to write them off, both or neither. Writing off books each row's
// quantity as delivered through the stock module, one transaction per row.
//
// The lot-stock list shows every stock row with its article, group and
// location, for an employee with the stock-reports right.
//
// Both lists are ";"-separated text files with "'"-quoted texts, written in
// the administration's temporary folder, shown in the spreadsheet viewer and
// removed afterwards.

#include "foundation/U_Currency.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace brevanto {

class TDbConnection;

// A stock row whose best-before date has passed.
struct rVerlopenVoorraad {
  qint64 nummer = 0;
  int artikelnr = 0;
  int locatie = -1;  // -1: none (a stored number below 1 counts as none)
  QDateTime tht;
  Currency aantal;
};

// True when at least one article is perishable.
bool ErZijnTHTArtikelen(TDbConnection& db);
// The rows with a quantity above 0 whose best-before date counts as a date
// (see TDataMod_Mut::IsTHT) and lies before the moment given, in the order of
// their article and row.
QList<rVerlopenVoorraad> VerlopenTHTVoorraden(TDbConnection& db, const QDateTime& nu);

// The answers of the best-before question (its radio choices).
enum tTHTKeuze : unsigned char { thtLijstEnAfboeken, thtAfboeken, thtLijst, thtNiets };

// Writes the list of those rows to the file (UTF-8): a header of the
// translated column names, then a line per row ordered by the article's
// description. False when the file cannot be written.
bool VerlopenTHTLijstSchrijven(TDbConnection& db, const QDateTime& nu, const QString& bestand);
// Writes the lot-stock list of every stock row to the file (UTF-8); false
// when the file cannot be written.
bool PartijvoorradenLijstSchrijven(TDbConnection& db, const QString& bestand);

// Writes off the rows through the stock module: for each its group of equal
// rows merged first, then its quantity booked as delivered, in one
// transaction per row. A row that fails (its article held by another
// workstation) is passed over and offered again at the next opening; the
// number of rows written off is returned.
int VerlopenTHTAfboeken(const QList<rVerlopenVoorraad>& rijen);

// The whole check of the opening: nothing without perishable articles or
// expired rows; otherwise the question and what the user chose.
void VoorraadOverTHTControleren();

// The lot-stock list command.
void TDataMod_Ord_Partijvoorraden();

}  // namespace brevanto
