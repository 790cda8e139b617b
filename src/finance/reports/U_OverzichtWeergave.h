#pragma once
// What the builders of the financial overviews hand to the window besides
// their memory tables: how each result grid groups, sorts, shows and totals
// its table, and the statement a build runs with its bound values, so that a
// benchmark can run the very same statement through the engine's own
// interface.
//
// A builder declares its table's fields with their captions (the fields'
// display labels, translated) and which of them show; the grid takes the
// rest from here.

#include "platform/db/U_DbValue.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace brevanto {

class TMemTable;
struct TDbResult;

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

// A statement as a build runs it: the text with "?" and its values in order.
struct rOverzichtStatement {
  QString sql;
  QList<TDbValue> params;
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
// Appends the rows of a result to the table: every field of the table takes
// the result column of its name (without regard to case), converted to the
// field's type; a field without such a column stays empty.
void OverzichtRijenToevoegen(TMemTable& tabel, const TDbResult& resultaat);

}  // namespace brevanto
