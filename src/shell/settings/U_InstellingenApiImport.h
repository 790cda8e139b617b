#pragma once
// The rules behind the links page's product-information, optician-export and
// ERP-sync groups that are more than a binding: the lists of option names
// the optician export maps to lens parameters, the option values the user
// chooses them from, the foodservice information layout's standard texts
// and the choice of a VAT tariff by name.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "data/settings/U_InstellingSleutels.h"

namespace brevanto {

class TDbConnection;

// --- lists of option names ------------------------------------------------------
// A list as stored: the names joined with "~" and nothing else (blanks and
// commas belong to the name). A name that holds "~" or a double quote is
// enclosed in double quotes, its inner double quotes doubled.
QString OptieLijstCoderen(const QStringList& namen);
// The names of a stored list. Only "~" outside quotes separates; a field
// that begins with a double quote runs to the closing quote ("" is one
// quote inside it), and what follows that quote up to the next "~" is part
// of the name. Empty fields are no names and are left out.
QStringList OptieLijstDecoderen(const QString& opgeslagen);
// Appends a chosen name unless it is empty or the list holds it already;
// whether it was appended.
bool OptieNaamToevoegen(QStringList& lijst, const QString& naam);

// --- the articles' option values ---------------------------------------------------
// The distinct non-empty values of the option columns 1 to 10 of the
// articles, column after column, each column's values ascending: one query
// per column, so a value used in two columns comes twice.
QStringList OptieWaardenLezen(TDbConnection& db);
// Fills the cache with those values joined with "~@@~" when it is empty
// (once per opening of the settings window); returns the cache.
const QString& OptieWaardenCacheVullen(QString& cache, TDbConnection& db);

// --- the foodservice information layout ---------------------------------------------
struct rInfoFormat {
  const char* caption;
  tSleutel sleutel;
};
// The eleven parts of the layout in the order the page shows them.
const QList<rInfoFormat>& InfoFormaten();
// The text "Standaard format" puts in a part: the store's standard text with
// its lines broken by "\n"; the start and the end are emptied.
QString InfoFormatStandaard(tSleutel sleutel);

// --- a VAT tariff kept by name ---------------------------------------------------------
// What a VAT field shows for a stored tariff name: the tariff's description,
// or the name itself when no tariff has that name (any more) or its
// description is empty, so that a kept name is visible; empty for no name.
QString BTWVeldTekst(const QString& naam);
struct rBTWKeuze {
  QString naam;
  QString omschrijving;
};
// Runs the VAT-rates command; when it ran, the tariff the data module's VAT
// table stands on afterwards is the choice. Nothing when the command did not
// run or the table has no current row.
bool BTWTariefKiezen(const std::function<bool()>& commando, rBTWKeuze& keuze);
// The VAT-rates command of the command list: false when there is no command
// list or the command is disabled, else true after running it. The data
// module's VAT table is opened first (the settings window closes it), so
// that the command's window browses it.
bool BTWTarievenCommando();

}  // namespace brevanto
