#include "finance/reports/U_OverzichtWeergave.h"

#include "foundation/U_Internationaliseer.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_MemTable.h"

#include <vector>

namespace brevanto {

void OverzichtTabelInrichten(TMemTable& tabel, const QList<rOverzichtVeld>& velden) {
  tabel.Close();
  tabel.RemoveFieldDefs();
  for (const rOverzichtVeld& v : velden)
    tabel.AddField(v.naam, v.type, v.size);
  tabel.Open();
  for (const rOverzichtVeld& v : velden) {
    TField& f = tabel.FieldByName(v.naam);
    f.SetDisplayLabel(WoordSnelVertalen(v.bijschrift.isEmpty() ? v.naam : v.bijschrift));
    f.SetVisible(v.zichtbaar);
  }
}

void OverzichtRijenToevoegen(TMemTable& tabel, const TDbResult& resultaat) {
  // The result column of every field, found once.
  std::vector<int> kolom(static_cast<size_t>(tabel.FieldCount()), -1);
  for (int i = 0; i < tabel.FieldCount(); ++i)
    kolom[static_cast<size_t>(i)] = resultaat.ColumnIndex(tabel.Field(i)->FieldName());
  tabel.DisableControls();
  try {
    for (const TDbRow& rij : resultaat.rows) {
      tabel.Append();
      for (int i = 0; i < tabel.FieldCount(); ++i) {
        const int k = kolom[static_cast<size_t>(i)];
        if (k < 0 || rij[static_cast<size_t>(k)].IsNull())
          continue;
        TField* f = tabel.Field(i);
        f->SetValue(rij[static_cast<size_t>(k)].ConvertedTo(f->DataType()));
      }
      tabel.Post();
    }
  } catch (...) {
    tabel.Cancel();
    tabel.EnableControls();
    throw;
  }
  tabel.EnableControls();
}

}  // namespace brevanto
