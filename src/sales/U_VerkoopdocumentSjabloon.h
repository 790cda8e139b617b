#pragma once
// Which template, printer and line order a sales document of a kind gets.
//
// The template comes from the kind's setting, may be replaced by the
// template of the sale's shop and, for invoices, copies and reminders, by a
// template chosen for the customer. Template texts keep a leading
// "[admin_path]": it is expanded only where a file is opened, so a template
// stored that way follows the administration when its folder moves.

#include "foundation/U_Constanten.h"

#include <QString>

namespace brevanto {

class TDataMod_Ord;
class TDbConnection;

// The sale (and, for copies and reminders, the invoice) a template is chosen
// for.
struct rSjabloonSale {
  int Verkoophandelingnr = -1;
  int Factuurnr = -1;  // the invoice's key for kinds 7 and 8; -1: none
};

// The shop's own template of that shop type (1 quote ... 11 grouped
// picklist) for a sale of shop multishopnr, as stored (with its
// "[admin_path]"), when it is set and its file exists; else the default.
QString MultishopSjabloonBepalen(TDbConnection& db, const QString& multishopnr, int shopType, const QString& standaard);

// The template of a document of that kind for the sale: the kind's setting,
// the shop's template, or the customer's own template for invoices, copies
// and reminders (empty when the customer's template row is gone). Kinds 4
// and 11 have none.
QString BasisbestandBepalen(TDbConnection& db, TVerkoopdocumentType soort, const rSjabloonSale& sale);

// The printer setting of the kind; empty for the print module's choice.
QString PrinterBepalen(TVerkoopdocumentType soort);

// The line order of a kind: the index names of the sale lines and of the
// invoice lines.
struct rRegelvolgorde {
  int Nummer = 1;  // the order number of the settings
  QString VerkoopIndex;
  QString FactuurartikelIndex;
};

// The line order of the kind by the settings; with a data module, its
// Verkoop and Factuurartikel tables are put on those indexes (each only
// when it differs, so an unchanged order does not reread the table).
rRegelvolgorde SorteringZetten(TVerkoopdocumentType soort, TDataMod_Ord* dm = nullptr);

// The "Openen" button of the template field: the program's open window in
// the administration's documents folder with the language sub-folder; the
// chosen file (in the "[admin_path]" form when it lies in the
// administration) replaces sjabloon. False, sjabloon unchanged, when
// nothing was chosen.
bool SjabloonKiezen(QString& sjabloon);

// The ORDER BY terms (without the words) that read a table's rows in the
// order of its index, each column qualified by alias when given, the key
// last as tie-breaker; the key alone for an index the table lacks.
QString IndexVolgordeSql(TDbConnection& db, const QString& tabel, const QString& index,
                         const QString& alias = QString());

}  // namespace brevanto
