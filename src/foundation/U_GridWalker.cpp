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
    const TField* veld = ds->FindField(naam);
    if (veld != nullptr)
      kolommen.append({veld->Index(), veld->DisplayLabel(), veld->DataType(), veld});
  }
  return kolommen;
}

bool ElkeRij(TcxGridDBTableView& view, const TGridWandeling& w) {
  const auto rij = [&w](const TDbRow& r) { return !w.rij || w.rij(r); };
  TDataSet& ds = *view.DataSet();
  const TField* groepVeld = view.Grouped() ? ds.FindField(view.GroupField()) : nullptr;
  if (groepVeld == nullptr)
    return Paginas([&ds](const TDbRow* na) { return ds.PeekRows(na, true, kGridWandelPagina); }, rij);
  const int veld = groepVeld->Index();
  TDbValue laatste;
  bool verder = false;
  for (;;) {
    const std::vector<TDataSet::TGroupRow> groepen =
        ds.Groups(veld, false, {}, verder ? &laatste : nullptr, kGridWandelPagina);
    for (const TDataSet::TGroupRow& groep : groepen) {
      if (w.groepBegin && !w.groepBegin(0, TcxGridDBTableView::GroupCaption(*groepVeld, groep.key, groep.count)))
        return false;
      if (!Paginas(
              [&](const TDbRow* na) {
                return ds.PeekGroupRows({{veld, groep.key}}, na, true, kGridWandelPagina);
              },
              rij))
        return false;
      if (w.groepEinde && !w.groepEinde(0))
        return false;
    }
    if (static_cast<int>(groepen.size()) < kGridWandelPagina)
      return true;
    laatste = groepen.back().key;
    verder = true;
  }
}

}  // namespace brevanto
