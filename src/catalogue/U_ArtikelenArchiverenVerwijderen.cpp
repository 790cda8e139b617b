/*
 * Moves articles into the archive, brings one back and deletes series, working through the data
 * module's shared article table. Since that table has one current row, pending edits are posted
 * before a series starts, and an article is made current before it is changed. Archiving is judged
 * by reading the group back from the database; a restore is judged by the state the table is left
 * in after its post.
 */
#include "catalogue/U_ArtikelenArchiverenVerwijderen.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DbError.h"

namespace brevanto {

namespace {

constexpr int kArchiverenVraag = 30737;
constexpr int kArchiverenUitleg = 30738;
constexpr int kJa = 6;

// The data module's rules on the article table stay quiet while a series
// moves or removes its rows, on every way out.
class TVolgordeVlag {
 public:
  // The earlier value is remembered instead of assuming false, so a guard inside another one
  // leaves the flag set for the outer one.
  TVolgordeVlag() : vorige_(DataMod_Ord != nullptr && DataMod_Ord->ArtikelVolgordeAanHetWijzigen) {
    if (DataMod_Ord != nullptr)
      DataMod_Ord->ArtikelVolgordeAanHetWijzigen = true;
  }
  ~TVolgordeVlag() {
    if (DataMod_Ord != nullptr)
      DataMod_Ord->ArtikelVolgordeAanHetWijzigen = vorige_;
  }
  // A copy would restore the flag a second time, possibly while the original is still in force.
  TVolgordeVlag(const TVolgordeVlag&) = delete;
  TVolgordeVlag& operator=(const TVolgordeVlag&) = delete;

 private:
  bool vorige_;
};

// Throws when no administration is open, so code after this call may use DataMod_Ord without
// testing it.
TMBTable& ArtikelTabel() {
  if (DataMod_Ord == nullptr || DataMod_Ord->Artikels_Table == nullptr)
    throw EDatabaseError(dbeCannotConnect, QStringLiteral("No administration is open"));
  TMBTable& t = *DataMod_Ord->Artikels_Table;
  if (!t.Active())
    t.Open();
  return t;
}

// The article as the current row; one added by another workstation since
// the table was read is found after reading it again.
bool NaarArtikel(TMBTable& t, int artikel) {
  if (t.Locate(QStringLiteral("Nummer"), {artikel}))
    return true;
  t.Refresh();
  return t.Locate(QStringLiteral("Nummer"), {artikel});
}

// Asks the database, not the table's current row, so it can be called before the article is
// located. Group -2 is the archive; a NULL group counts as not archived.
bool Gearchiveerd(int artikel) {
  const TDbValue groep = OpzoekWaarde(QStringLiteral("SELECT Artikelgroep FROM Artikels WHERE Nummer = ?"), {artikel});
  return !groep.IsNull() && groep.ToInt64() == -2;
}

}  // namespace

QList<int> ArtikelenZonderVraagArchiveren(const QList<int>& artikelen) {
  QList<int> gearchiveerd;
  const QList<int> reeks = ArtikelnummersEenmaal(artikelen);
  if (reeks.isEmpty())
    return gearchiveerd;
  TMBTable& t = ArtikelTabel();
  // Locating another article would leave the row being edited, and Gearchiveerd sees only what has
  // been stored.
  if (t.State() == dsEdit || t.State() == dsInsert)
    t.Post();
  TBusyCursor busy;
  for (const int artikel : reeks) {
    if (Gearchiveerd(artikel) || !NaarArtikel(t, artikel))
      continue;
    try {
      // Takes no article number: it works on the current row, which NaarArtikel has just set.
      DataMod_Ord->ArtikelArchiveren();
    } catch (const std::exception&) {
      // That one article stays where it was; the others go on.
      continue;
    }
    // Returning without an exception is not taken as success. For 12, 15 and 18, with 15 archived
    // earlier and 18 no longer found, the result can hold only 12.
    if (Gearchiveerd(artikel))
      gearchiveerd << artikel;
  }
  return gearchiveerd;
}

QList<int> ArtikelenArchiveren(const QList<int>& artikelen, const QString& titel) {
  if (ArtikelnummersEenmaal(artikelen).isEmpty())
    return {};
  // Any answer but yes gives the same empty list as a series in which nothing could be archived.
  if (ShowMessageDialog(titel, kArchiverenVraag, QString(), QString(), kMsgJaNee, kArchiverenUitleg) != kJa)
    return {};
  return ArtikelenZonderVraagArchiveren(artikelen);
}

bool ArtikelUitArchiefHalen(int artikel, const TDbValue& groep, const TDbValue& categorie,
                            const TDbValue& subcategorie) {
  if (groep.IsNull())
    return false;
  TMBTable& t = ArtikelTabel();
  if (t.State() == dsEdit || t.State() == dsInsert) {
    // An open edit of this very article is kept, so its changes are posted together with the new
    // group; pending changes to another article are stored first.
    if (t.FieldByName(QStringLiteral("Nummer")).AsInteger() != artikel)
      t.Post();
  }
  if (t.State() != dsEdit && !NaarArtikel(t, artikel))
    return false;
  // The group's default rate, or the base rate when it names none; no rate
  // for a group that is not there.
  QString btw;
  const TDbResult g =
      OpzoekRijen(QStringLiteral("SELECT StandaardBTW FROM Artikelgroepen WHERE Artikelgroepnr = ?"), {groep});
  if (!g.IsEmpty())
    btw = DataMod_Ord->BepaalBTWTariefVanArtikel(g.rows[0][0].IsNull() ? QString() : g.rows[0][0].ToText());
  if (t.State() != dsEdit)
    t.Edit();
  t.FieldByName(QStringLiteral("Artikelgroep")).SetValue(groep);
  t.FieldByName(QStringLiteral("Categorie")).SetValue(categorie);
  t.FieldByName(QStringLiteral("Subcategorie")).SetValue(subcategorie);
  // A rate the article already has is kept; the group's rate only fills a gap.
  if (t.FieldByName(QStringLiteral("BTWTarief")).IsNull() && !btw.isEmpty())
    t.FieldByName(QStringLiteral("BTWTarief")).SetAsString(btw);
  t.Post();
  // A post can return with the row still in edit. Cancelling then drops all its pending changes,
  // including edits that were open before the call.
  if (t.State() == dsEdit) {
    t.Cancel();
    return false;
  }
  return true;
}

rArtikelenVerwijderd ArtikelenVerwijderen(const QList<int>& artikelen) {
  const QList<int> reeks = ArtikelnummersEenmaal(artikelen);
  if (reeks.isEmpty())
    return {};
  TMBTable& t = ArtikelTabel();
  if (t.State() == dsEdit || t.State() == dsInsert)
    t.Post();
  rArtikelenVerwijderd uit;
  {
    // The inner block ends the guard before the Refresh below, so the table is read again with the
    // flag back at its earlier value. If deleting throws, the flag is still restored but the
    // Refresh is skipped.
    TVolgordeVlag vlag;
    uit = ArtikelenGecontroleerdVerwijderen(reeks, tVerwijderVraag::eenmaal);
  }
  t.Refresh();
  return uit;
}

}  // namespace brevanto
