#pragma once
// What the builders of the till report and the stock overviews hand to the
// window besides their memory tables: how each result grid groups, sorts,
// shows and totals its table. The statement a build runs with its bound
// values (rOverzichtStatement) and a build's outcome (rOverzichtUitkomst)
// are those of every financial overview.
//
// A builder declares its table's fields with their captions (the fields'
// display labels, translated) and which of them show; the grid takes the
// rest from here.

#include "finance/reports/U_FinancieleOverzichten.h"
#include "platform/db/U_DbValue.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace brevanto {

class TDbConnection;
class TMemTable;

// One level of a grid's grouping, outermost first.
struct rOverzichtGroep {
  QString veld;
  bool aflopend = false;  // groups in descending order of their value
};

struct rOverzichtWeergave {
  QList<rOverzichtGroep> groepen;
  // The rows' order within their groups (empty: as the table holds them).
  QString sorteerVeld;
  bool sorteerAflopend = false;
  // The fields shown, in the order of their columns; the other fields of the
  // table are hidden but available.
  QStringList kolommen;
  // Display formats by field ("#,##0.00").
  QMap<QString, QString> formaten;
  // Sums shown in the group rows, in the group footers and in the grid's
  // footer (no footer when empty).
  QStringList groepRijSommen;
  QStringList groepVoetSommen;
  QStringList voetSommen;
};

// The amounts' display format of every overview.
inline const QString kBedragFormaat = QStringLiteral("#,##0.00");

// A field of a result table with the caption its column shows (Dutch; the
// table gets it translated) and whether the column shows.
struct rOverzichtVeld {
  QString naam;
  tDbFieldType type = ftString;
  int size = 0;
  QString bijschrift;  // empty: the field's name
  bool zichtbaar = true;
};
// Makes the table a result table of these fields, open and empty: closed,
// its fields declared again, opened, captions and visibility set. A build
// starts with it, so that a table the window bound to a grid is rebuilt in
// place.
void OverzichtTabelInrichten(TMemTable& tabel, const QList<rOverzichtVeld>& velden);
// Runs the statement and appends its rows to the table as the engine hands
// them over: result column i goes to the field kolommen[i], converted to the
// field's type (a NULL leaves the field empty). Then the first row is
// current. A failure of the engine reaches the caller with the table
// emptied.
void OverzichtVullen(TDbConnection& db, const rOverzichtStatement& st, TMemTable& tabel, const QStringList& kolommen);

}  // namespace brevanto
