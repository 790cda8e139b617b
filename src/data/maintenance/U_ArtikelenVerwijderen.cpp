#include "data/maintenance/U_ArtikelenVerwijderen.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "platform/db/U_DbError.h"

#include <QSet>

namespace brevanto {

namespace {

// The batch state of the checked deletion for the length of one series,
// reset afterwards on every path (as it was, inside a caller's series).
class TVerwijderSerie {
 public:
  TVerwijderSerie(int aantal, bool gevraagd)
      : mode_(DeleteBatchMode),
        confirmed_(DeleteBatchConfirmed),
        stopped_(DeleteBatchStopped),
        count_(DeleteBatchCount),
        position_(DeleteBatchPosition) {
    DeleteBatchMode = true;
    DeleteBatchConfirmed = gevraagd;
    DeleteBatchStopped = false;
    DeleteBatchCount = aantal;
    DeleteBatchPosition = 0;
  }
  ~TVerwijderSerie() {
    if (!mode_) {
      // The outermost series: everything off again, as a delete outside
      // any series expects it.
      DeleteBatchMode = DeleteBatchConfirmed = DeleteBatchStopped = false;
      DeleteBatchCount = DeleteBatchPosition = 0;
      return;
    }
    DeleteBatchMode = mode_;
    DeleteBatchConfirmed = confirmed_;
    DeleteBatchStopped = stopped_;
    DeleteBatchCount = count_;
    DeleteBatchPosition = position_;
  }
  TVerwijderSerie(const TVerwijderSerie&) = delete;
  TVerwijderSerie& operator=(const TVerwijderSerie&) = delete;

 private:
  bool mode_, confirmed_, stopped_;
  int count_, position_;
};

}  // namespace

QList<int> ArtikelnummersEenmaal(const QList<int>& artikelen) {
  QList<int> reeks;
  QSet<int> gezien;
  for (const int a : artikelen)
    if (a > 0 && !gezien.contains(a)) {
      gezien.insert(a);
      reeks << a;
    }
  return reeks;
}

rArtikelenVerwijderd ArtikelenGecontroleerdVerwijderen(const QList<int>& artikelen, tVerwijderVraag vraag,
                                                       const std::function<void(int)>& voortgang) {
  rArtikelenVerwijderd uit;
  const QList<int> reeks = ArtikelnummersEenmaal(artikelen);
  if (reeks.isEmpty())
    return uit;
  if (DataMod_Ord == nullptr || DataMod_Ord->Artikels_TableLookUp == nullptr)
    throw EDatabaseError(dbeCannotConnect, QStringLiteral("No administration is open"));
  // The full article table carries the article's delete guard and no range:
  // the window's current article and its lists stay where they are.
  TMBTable& tabel = *DataMod_Ord->Artikels_TableLookUp;
  if (!tabel.Active())
    tabel.Open();
  else if (tabel.State() == dsEdit || tabel.State() == dsInsert)
    tabel.Post();

  TVerwijderSerie serie(static_cast<int>(reeks.size()), vraag == tVerwijderVraag::alGevraagd);
  for (int i = 0; i < reeks.size(); ++i) {
    const int artikel = reeks[i];
    if (DeleteBatchStopped && vraag == tVerwijderVraag::perArtikelTotJa) {
      // "&Nee" kept the last article only: the next one is asked again.
      DeleteBatchStopped = false;
      DeleteBatchConfirmed = false;
    }
    if (DeleteBatchStopped) {
      uit.gebleven << reeks.mid(i);
      break;
    }
    DeleteBatchPosition = i + 1;
    if (voortgang)
      voortgang(i);
    if (!tabel.Locate(QStringLiteral("Nummer"), {artikel})) {
      // Added by another workstation since the table was read: read it
      // again; gone from the database, it was deleted meanwhile.
      tabel.Refresh();
      if (!tabel.Locate(QStringLiteral("Nummer"), {artikel})) {
        if (OpzoekRijen(QStringLiteral("SELECT 1 FROM Artikels WHERE Nummer = ?"), {artikel}).IsEmpty())
          uit.verwijderd << artikel;
        else
          uit.gebleven << artikel;
        continue;
      }
    }
    try {
      tabel.Delete();
      uit.verwijderd << artikel;
      continue;
    } catch (const EAbort&) {
      // Archived or kept by its check: the database says which.
    }
    const TDbResult stand =
        OpzoekRijen(QStringLiteral("SELECT Artikelgroep FROM Artikels WHERE Nummer = ?"), {artikel});
    if (stand.IsEmpty())
      uit.verwijderd << artikel;
    else if (stand.rows[0][0].ToInt64() == -2)
      uit.gearchiveerd << artikel;
    else
      uit.gebleven << artikel;
  }
  return uit;
}

}  // namespace brevanto
