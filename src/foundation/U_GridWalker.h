#pragma once
// The rows of a grid view as the view shows them, walked for the writers that
// put a grid elsewhere (a spreadsheet, an HTML table, printed pages): its
// visible columns in the order shown, and every row of its dataset (the
// window's range, master link and filters, in the view's order), read a page
// at a time by key so that a large table is never held in memory. Grouped,
// every group is opened: its caption comes before its rows, and the end of
// the group after them.

#include "platform/db/U_DataSet.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace brevanto {

class TcxGridDBTableView;

// The rows read at a time: of groups per level, and of rows per group.
inline constexpr int kGridWandelPagina = 500;

// A visible column of the view, in the order shown.
struct TGridKolom {
  int veld = 0;  // field index in the rows
  QString kop;   // the caption the grid shows over it
  tDbFieldType type = ftUnknown;
  const TField* field = nullptr;
  // A field with a text event (a purchase price hidden from an employee
  // without the right, say) is written as the grid shows it, never as the
  // stored value.
  bool AlsTekst() const { return static_cast<bool>(field->OnGetText); }
  QString Tekst(const TDbValue& v) const { return field->OnGetText(*field, v); }
};

QList<TGridKolom> ZichtbareKolommen(const TcxGridDBTableView& view);

// What the walk hands on; a callback left empty is skipped. Each returns
// false to stop the walk.
struct TGridWandeling {
  std::function<bool(int niveau, const QString& kop)> groepBegin;  // caption row of a group, level 0 outermost
  std::function<bool(int niveau)> groepEinde;                      // after a group's rows (may be empty)
  std::function<bool(const TDbRow&)> rij;
  // A group's totals as its group footer shows them (the view's group
  // totals, while its group footers show), by field name in lower case;
  // called before groepEinde. Left empty, the totals are not made.
  std::function<bool(int niveau, const QHash<QString, QString>& totalen)> groepTotalen;
};

// Walks every row of the view; false as soon as a callback returned false.
bool ElkeRij(TcxGridDBTableView& view, const TGridWandeling& w);

}  // namespace brevanto
