/*
 * Declares a memory table from a field list and fills it from one statement. The fill finds its
 * target fields by name, so the table must already be set up with those fields and open.
 */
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

void OverzichtVullen(TDbConnection& db, const rOverzichtStatement& st, TMemTable& tabel, const QStringList& kolommen) {
  std::vector<TField*> velden;
  velden.reserve(static_cast<size_t>(kolommen.size()));
  // Looked up once before the first row; position i here stands for result column i.
  for (const QString& k : kolommen)
    velden.push_back(&tabel.FieldByName(k));
  tabel.DisableControls();
  try {
    db.ExecuteEach(st.sql, st.waarden, [&](TDbRow& rij) {
      tabel.Append();
      // Stops at the shorter side: with three names and five columns, the last two columns are
      // ignored.
      for (size_t i = 0; i < velden.size() && i < rij.size(); ++i)
        if (!rij[i].IsNull())
          velden[i]->SetValue(rij[i].ConvertedTo(velden[i]->DataType()));
      tabel.Post();
    });
  } catch (...) {
    // Drops a half-filled record before emptying; the controls must be enabled again before the
    // rethrow.
    tabel.Cancel();
    tabel.EmptyTable();
    tabel.EnableControls();
    throw;
  }
  tabel.EnableControls();
  tabel.First();
}

}  // namespace brevanto
