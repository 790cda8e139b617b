/*
 * Turns a grid view into a stream of callbacks, so that a writer meets its columns, group
 * captions, rows and totals in display order without handling the dataset itself. An ungrouped
 * view is read as one run of pages. A grouped view is walked recursively, one call per group
 * level, and the keys of the open groups are held in one shared list that narrows both the inner
 * groups and the rows. A callback that returns false ends the walk through all levels at once.
 */
#include "foundation/U_GridWalker.h"

#include "platform/ui/U_GridTableView.h"

namespace brevanto {

namespace {

// Hands every row of the pages that read gives to each, a page at a time;
// false as soon as each returns false.
bool Paginas(const std::function<TDataSet::TRowBatch(const TDbRow*)>& lees,
             const std::function<bool(const TDbRow&)>& each) {
  TDataSet::TRowBatch pagina = lees(nullptr);
  for (;;) {
    for (const TDbRow& rij : pagina.rows)
      if (!each(rij))
        return false;
    if (pagina.reachedEnd || pagina.rows.empty())
      return true;
    // The key row is copied out first, because the assignment below replaces the page that holds
    // it.
    const TDbRow laatste = pagina.rows.back();
    pagina = lees(&laatste);
  }
}

}  // namespace

QList<TGridKolom> ZichtbareKolommen(const TcxGridDBTableView& view) {
  QList<TGridKolom> kolommen;
  TDataSet* ds = view.DataSet();
  for (const QString& naam : view.ColumnFields()) {
    if (!view.ColumnVisible(naam))
      continue;
    // A column whose field the dataset does not know is left out, so the field pointer in a result
    // is never null.
    const TField* veld = ds->FindField(naam);
    if (veld != nullptr)
      kolommen.append({veld->Index(), veld->DisplayLabel(), veld->DataType(), veld});
  }
  return kolommen;
}

bool ElkeRij(TcxGridDBTableView& view, const TGridWandeling& w) {
  const auto rij = [&w](const TDbRow& r) { return !w.rij || w.rij(r); };
  TDataSet& ds = *view.DataSet();
  struct rNiveau {
    const TField* veld;
    bool aflopend;
  };
  std::vector<rNiveau> niveaus;
  for (const TcxGridDBTableView::TGroupLevel& n : view.GroupLevels())
    if (const TField* f = ds.FindField(n.field))
      niveaus.push_back({f, n.descending});
  if (niveaus.empty())
    return Paginas([&ds](const TDbRow* na) { return ds.PeekRows(na, true, kGridWandelPagina); }, rij);
  // The group totals, made by the engine with the groups.
  QList<TDataSet::TAggregate> totalen;
  // Runs parallel to totalen: the name at t belongs to the total at t, and to the value at t in
  // each group.
  QStringList totaalVelden;
  if (w.groepTotalen && view.ShowGroupFooters) {
    QHash<QString, TDataSet::tAggregate> gevraagd;
    for (const QString& veld : view.ColumnFields())
      if (view.GroupSummary(veld) != TDataSet::agNone)
        gevraagd.insert(veld.toLower(), view.GroupSummary(veld));
    totalen = view.AggregatesOf(gevraagd, &totaalVelden);
  }
  // The groups of a level within the values of the outer ones, a page of
  // groups at a time; at the last level each group's rows.
  QList<TDataSet::TFieldValue> binnen;
  // Walks level n and calls itself for n + 1 until the last level, where rows are read instead. It
  // must be a named std::function to be able to call itself.
  std::function<bool(size_t)> niveau = [&](size_t n) {
    const rNiveau& nv = niveaus[n];
    const int veld = nv.veld->Index();
    TDbValue laatste;
    bool verder = false;
    for (;;) {
      const std::vector<TDataSet::TGroupRow> groepen =
          ds.Groups(veld, nv.aflopend, binnen, verder ? &laatste : nullptr, kGridWandelPagina, totalen);
      for (const TDataSet::TGroupRow& groep : groepen) {
        if (w.groepBegin &&
            !w.groepBegin(static_cast<int>(n), TcxGridDBTableView::GroupCaption(*nv.veld, groep.key, groep.count)))
          return false;
        // The key stays in the list while everything inside the group is read, and is removed
        // before any return, so that the next group is not sought within this one.
        binnen.append({veld, groep.key});
        const bool goed = n + 1 < niveaus.size()
                              ? niveau(n + 1)
                              : Paginas(
                                    [&](const TDbRow* na) {
                                      return ds.PeekGroupRows(binnen, na, true, kGridWandelPagina);
                                    },
                                    rij);
        binnen.removeLast();
        if (!goed)
          return false;
        if (w.groepTotalen && !totalen.isEmpty()) {
          QHash<QString, QString> teksten;
          for (int t = 0; t < totalen.size() && t < groep.values.size(); ++t)
            teksten.insert(totaalVelden[t], TcxGridDBTableView::SummaryText(totalen[t].kind,
                                                                            ds.FindField(totaalVelden[t]),
                                                                            groep.values[t]));
          if (!w.groepTotalen(static_cast<int>(n), teksten))
            return false;
        }
        if (w.groepEinde && !w.groepEinde(static_cast<int>(n)))
          return false;
      }
      // A page that is not full is the last one. With exactly 500 groups a second read follows,
      // returns none and ends the level here.
      if (static_cast<int>(groepen.size()) < kGridWandelPagina)
        return true;
      laatste = groepen.back().key;
      verder = true;
    }
  };
  return niveau(0);
}

}  // namespace brevanto
