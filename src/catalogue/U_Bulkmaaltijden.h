#pragma once
// Importing a caterer's menu plan (bulk meals) from a semicolon-separated
// file, without windows.
//
// The file is read and checked whole before anything is written: a bad line
// is reported by its number and nothing is imported, so that a retailer can
// mend the file and import it again without half a plan in the database.
// The writing is then one transaction, with progress per line and a cancel
// that leaves nothing behind. Every row is found by the values a line names
// and made only when no row has exactly those values, so a file imported
// twice adds nothing the second time.

#include "platform/base/U_Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace brevanto {

class TDataMod_Ord;

// The layout of a whole file, chosen by the number of fields of its first
// line: 3 menus only, 5 menus with courses, anything else the full layout.
enum class tBulkIndeling { Menus = 3, MenusMetGangen = 5, Volledig = 11 };

// One line of the file, its fields typed.
struct rBulkRegel {
  int regelnr = 0;  // from 1, as a user counts the lines of the file
  QDate dag;
  QString menutype;  // one upper-case letter
  QString menu;
  QString gangtype, menuartikel;  // 5 fields and the full layout
  QString onderdeellabel;         // the full layout from here on
  Currency hoeveelheid;
  QString ingredient, artikelcode;
  Currency eenheden;
  QString eenheid;
};

struct rBulkBestand {
  tBulkIndeling indeling = tBulkIndeling::Menus;
  QList<rBulkRegel> regels;
};

// A line that cannot be imported: its number and the reason in the user's
// language.
class EBulkmaaltijdenFout : public std::runtime_error {
 public:
  EBulkmaaltijdenFout(int regelnr, const QString& tekst)
      : std::runtime_error(tekst.toStdString()), regelnr_(regelnr), tekst_(tekst) {}
  int Regelnr() const { return regelnr_; }
  const QString& Tekst() const { return tekst_; }

 private:
  int regelnr_;
  QString tekst_;
};

// Parses the lines of a file (no header; fields untrimmed, no quoting).
// Raises EBulkmaaltijdenFout for the first line that is bad: a day that is
// not d-m-yyyy, fewer fields than the layout needs (an empty line too), a
// menu type that is not one letter, or a text longer than its column.
rBulkBestand BulkmaaltijdenLezen(const QStringList& regels);

// What an import made, per kind of row, and what it skipped.
struct rBulkVerslag {
  int regels = 0;
  int ingredienten = 0, artikelen = 0, porties = 0, menuartikelen = 0, onderdeellabels = 0, menuartikellabels = 0,
      labelingredienten = 0, menus = 0, gangtypes = 0, menuonderdelen = 0, menusperdag = 0;
  // Label ingredients already under their label with another quantity: the
  // key (label, ingredient) allows one, so the line's ingredient is left out.
  int overgeslagen = 0;
  bool geannuleerd = false;
  // The report for the user.
  QString Tekst() const;
};

// Progress in percent after each line; false asks the import to stop (the
// transaction is rolled back, nothing stays).
using tBulkVoortgang = std::function<bool(int procent)>;

// Writes the parsed file in one transaction on the data module's database.
// New articles go through its ArtikelBestandNG_Table, so that its events
// stamp them as every posted article. Raises EDatabaseError (nothing
// written) when a statement fails.
rBulkVerslag BulkmaaltijdenImporteren(TDataMod_Ord& dm, const rBulkBestand& bestand,
                                      const tBulkVoortgang& voortgang = {});

// The "Importeren" command of the bulk-meals window: asks for the file,
// reads, checks and imports it under the progress window and says how it
// went. Returns true when something was imported.
bool BulkmaaltijdenImporterenUitBestand();

}  // namespace brevanto
