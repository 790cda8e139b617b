/*
 * Copies an article's options to another article in two stages: a snapshot read into memory, then
 * a paste from it. The snapshot keeps column names beside its rows, so the paste can match them by
 * name with the columns that the target's tables have. Within one transaction the paste takes hold
 * of the target row, writes lines with their language rows, then the article's columns, exclusions
 * and language texts, and marks the target. Lines come before exclusions because these need the
 * map from old to new line numbers. Picture files follow after the commit.
 */
#include "catalogue/options/U_OptiesPlakken.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <optional>

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/U_AfbeeldingKopie.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "platform/db/U_DbBatch.h"
#include "platform/db/U_DbError.h"

namespace brevanto {

// Column names are compared without regard to case, since the tables mix spellings such as
// Artikelnr and artikelnr. An unknown name gives -1.
int rKopieRijen::Kolom(const QString& naam) const {
  for (int i = 0; i < kolommen.size(); ++i)
    if (kolommen.at(i).compare(naam, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

// A column that the source lacks, or a row too short to hold it, gives an empty value instead of
// an error, so callers can ask for a column without testing for it first.
TDbValue rKopieRijen::Waarde(const TDbRow& rij, const QString& naam) const {
  const int i = Kolom(naam);
  return i < 0 || i >= static_cast<int>(rij.size()) ? TDbValue() : rij[i];
}

namespace {

// The rows are moved out of the result and hold values by position only, so the column names must
// be kept in the same order beside them.
rKopieRijen Lezen(TDbConnection& db, const QString& sql, const QList<TDbValue>& params) {
  TDbResult r = db.Execute(sql, params);
  rKopieRijen k;
  for (const TDbResultColumn& c : r.columns)
    k.kolommen << c.name;
  k.rijen = std::move(r.rows);
  return k;
}

// The columns of a table that a copy may set: those of the schema, less
// identities and the named ones.
QSet<QString> Kolommen(TDbConnection& db, const QString& tabel, const QStringList& zonder) {
  // Names are stored in lower case because the insert and update builders look them up that way.
  // If the table cannot be read the set stays empty, and only the values given explicitly are
  // written.
  QSet<QString> namen;
  if (const std::optional<TDbTableDef> def = db.ReadTable(tabel))
    for (const TDbColumnDef& c : def->columns)
      if (c.identity == ikNone && !zonder.contains(c.name, Qt::CaseInsensitive))
        namen.insert(c.name.toLower());
  return namen;
}

// Inserts a row of the source into the table with the given values first and
// every other column the table has copied by name. The new row's identity
// when asked for.
QPair<QString, QList<TDbValue>> InvoegZin(TDbConnection& db, const QString& tabel, const rKopieRijen& bron,
                                          const TDbRow& rij, const QList<QPair<QString, TDbValue>>& vast,
                                          const QSet<QString>& kopieerbaar, const QString& terug = {}) {
  QStringList namen, vragen;
  QList<TDbValue> waarden;
  // Remembers the columns already given a fixed value. A column named twice in one INSERT would be
  // refused, and the fixed value has to win over the source's.
  QSet<QString> gezet;
  for (const auto& [naam, waarde] : vast) {
    namen << naam;
    vragen << QStringLiteral("?");
    waarden << waarde;
    gezet.insert(naam.toLower());
  }
  for (int i = 0; i < bron.kolommen.size(); ++i) {
    const QString k = bron.kolommen.at(i).toLower();
    // With Artikelnr fixed to the target, the source's own Artikelnr is skipped here. Columns
    // outside kopieerbaar, such as identities, are dropped too, so the database assigns the new
    // number.
    if (gezet.contains(k) || !kopieerbaar.contains(k))
      continue;
    namen << db.Quote(k);
    vragen << QStringLiteral("?");
    waarden << rij[i];
  }
  QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(tabel, namen.join(QStringLiteral(", ")), vragen.join(QStringLiteral(", ")));
  // Naming a column here lets the caller read the new row's number from the result of the same
  // statement.
  if (!terug.isEmpty())
    sql += QStringLiteral(" RETURNING ") + terug;
  return {sql, waarden};
}

// Runs the built statement at once and gives back its first value: the new number when terug names
// the identity column. Callers that pass no terug ignore the result.
TDbValue Invoegen(TDbConnection& db, const QString& tabel, const rKopieRijen& bron, const TDbRow& rij,
                  const QList<QPair<QString, TDbValue>>& vast, const QSet<QString>& kopieerbaar,
                  const QString& terug = {}) {
  const auto [sql, waarden] = InvoegZin(db, tabel, bron, rij, vast, kopieerbaar, terug);
  return db.Execute(sql, waarden).Scalar();
}

// A language row of a new line: made, or overwritten where one stands; a row
// that cannot be written is passed over and the next one follows.
void TaalrijZetten(TDbConnection& db, const QString& tabel, const rKopieRijen& bron, const TDbRow& rij,
                   const QString& artikelKolom, const QString& nummerKolom, const QString& taalKolom,
                   const QString& tekstKolom, int doel, const TDbValue& nummer, const QSet<QString>& kopieerbaar,
                   bool zoeken) {
  const TDbValue taal = bron.Waarde(rij, taalKolom);
  const TDbValue tekst = bron.Waarde(rij, tekstKolom);
  if (!zoeken) {
    // A surely new target has no row of its own to meet: written without a
    // savepoint of its own, a failure fails the paste.
    Invoegen(db, tabel, bron, rij,
             {{artikelKolom, doel}, {nummerKolom, nummer}, {taalKolom, taal}, {tekstKolom, tekst}}, kopieerbaar);
    return;
  }
  try {
    // The guard covers the update and the insert as one attempt, so a refused row is dropped by
    // itself and the paste goes on. Only database errors are swallowed; other exceptions still
    // leave the function.
    TDbGuardedStatements bewaakt(db);
    if (zoeken) {
      // The values must follow the question marks: the text first, then the copied columns, and
      // last the article, number and language of the WHERE clause.
      QStringList zetten{tekstKolom + QStringLiteral(" = ?")};
      QList<TDbValue> waarden{tekst};
      for (int i = 0; i < bron.kolommen.size(); ++i) {
        const QString k = bron.kolommen.at(i).toLower();
        if (!kopieerbaar.contains(k) || k == tekstKolom.toLower())
          continue;
        zetten << db.Quote(k) + QStringLiteral(" = ?");
        waarden << rij[i];
      }
      waarden << doel << nummer << taal;
      // A row that was found has been overwritten completely and the work is done. Otherwise
      // control falls through to the insert below.
      if (db.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4 = ? AND %5 = ?")
                         .arg(tabel, zetten.join(QStringLiteral(", ")), artikelKolom, nummerKolom, taalKolom),
                     waarden)
              .rowsAffected > 0)
        return;
    }
    Invoegen(db, tabel, bron, rij,
             {{artikelKolom, doel}, {nummerKolom, nummer}, {taalKolom, taal}, {tekstKolom, tekst}}, kopieerbaar);
  } catch (const EDatabaseError&) {
    // The row is left out; the others follow.
  }
}

// Gives pointers into k.rijen, so the rowset must outlive the list and stay unchanged while it is
// used. Numbers are compared as 64-bit integers. A missing column gives an empty list.
QList<const TDbRow*> RijenVan(const rKopieRijen& k, const QString& kolom, const TDbValue& waarde) {
  QList<const TDbRow*> uit;
  const int i = k.Kolom(kolom);
  if (i < 0)
    return uit;
  for (const TDbRow& r : k.rijen)
    if (r[i].ToInt64() == waarde.ToInt64())
      uit << &r;
  return uit;
}

const QStringList kAfbeeldingExtensies{".bmp", ".gif", ".png", ".jpg", ".jpeg"};

// A table of numbered lines of an article with its language rows.
struct rRegelTabel {
  QString tabel, talen;
  QString artikelKolom, nummerKolom, taalKolom, tekstKolom;
  QSet<QString> kolommen, taalKolommen;
};

// Lines of a source for a new article: their table, the source's rows and
// language rows (null: none), and the key they are known by.
struct rRegelDeel {
  rRegelTabel tabel;
  const rKopieRijen* bron;
  const rKopieRijen* bronTalen;
  // The first half of the key in the returned map: the option list's number 1..10, or 0 for the
  // picture library. It keeps equal line numbers of different tables apart.
  int lijst;
};

// The lines of the parts copied onto a new article, which has none of its
// own to meet, with their language rows: two round trips for all parts, the
// lines with their new numbers and then the language rows, instead of one
// per row. A failure fails the paste. The new number of each source line by
// its part's key and its old number.
QHash<QPair<int, qint64>, qint64> NieuweRegelsInvoegen(TDbConnection& db, int doel, const QList<rRegelDeel>& delen) {
  QHash<QPair<int, qint64>, qint64> uit;
  TDbBatch regels(db);
  // Ties a source line to its place in the first batch, so that its new number can be found after
  // the run. The pointer refers into delen, which does not change during the call.
  struct rRegel {
    const rRegelDeel* deel;
    qint64 oud;
    int index;
  };
  QList<rRegel> oud;
  for (const rRegelDeel& d : delen) {
    const rRegelTabel& t = d.tabel;
    for (const TDbRow& rij : d.bron->rijen) {
      const auto [sql, w] = InvoegZin(db, t.tabel, *d.bron, rij, {{t.artikelKolom, doel}}, t.kolommen, t.nummerKolom);
      oud.append({&d, d.bron->Waarde(rij, t.nummerKolom).ToInt64(), regels.Add(sql, w)});
    }
  }
  // Without lines there can be no language rows either, so neither batch is sent.
  if (regels.IsEmpty())
    return uit;
  // The lines have to be written first: their new numbers exist only after this run, and each
  // language row in the second batch carries one.
  regels.Run();
  TDbBatch talen(db);
  for (const rRegel& r : oud) {
    const rRegelTabel& t = r.deel->tabel;
    const TDbValue nieuw = regels.Result(r.index).Scalar();
    uit.insert({r.deel->lijst, r.oud}, nieuw.ToInt64());
    const rKopieRijen* bt = r.deel->bronTalen;
    if (!bt)
      continue;
    // The language rows still carry the source line's number, so they are looked up by the old
    // number and written with the new one.
    for (const TDbRow* rij : RijenVan(*bt, t.nummerKolom, TDbValue(r.oud))) {
      const auto [sql, w] = InvoegZin(db, t.talen, *bt, *rij,
                                      {{t.artikelKolom, doel},
                                       {t.nummerKolom, nieuw},
                                       {t.taalKolom, bt->Waarde(*rij, t.taalKolom)},
                                       {t.tekstKolom, bt->Waarde(*rij, t.tekstKolom)}},
                                      t.taalKolommen);
      talen.Add(sql, w);
    }
  }
  if (!talen.IsEmpty())
    talen.Run();
  return uit;
}

}  // namespace

// Reads the article's row, its lines, language rows and exclusion rules as they stand now; later
// changes to the source do not reach the copy. An article that is not found gives a copy whose
// article number was never set.
TOptiesKopie OptiesKopieMaken(TDbConnection& db, int artikel) {
  TOptiesKopie k;
  // Every read of the snapshot, in one round trip where the engine allows
  // it (inside a transaction: a batch), else one after another.
  QList<QPair<QString, rKopieRijen*>> lezen{
      {QStringLiteral("SELECT * FROM Artikels WHERE Nummer = ?"), &k.artikelRij},
      {QStringLiteral("SELECT * FROM ArtikelenTalen WHERE Artikelnummer = ? ORDER BY Taalcode"), &k.talen}};
  // List n is kept at index n - 1, so list 1 is in regels[0] and list 10 in regels[9]. The paste
  // uses the same shift.
  for (int n = 1; n <= kOptielijsten; ++n) {
    lezen.append({QStringLiteral("SELECT * FROM %1 WHERE Artikelnr = ? ORDER BY Volgorde, Optie, Nummer")
                      .arg(OptieregelTabel(n)),
                  &k.regels[n - 1]});
    lezen.append(
        {QStringLiteral("SELECT * FROM %1 WHERE Artikelnr = ? ORDER BY Nummer, Taalcode").arg(OptieregelTalenTabel(n)),
         &k.regelTalen[n - 1]});
  }
  lezen.append(
      {QStringLiteral("SELECT * FROM Artikeldatumtijd WHERE Artikelnr = ? ORDER BY Metingtijd, Nummer"), &k.datum});
  lezen.append({QStringLiteral("SELECT * FROM ArtikeldatumtijdTalen WHERE Artikelnr = ?"), &k.datumTalen});
  lezen.append({QStringLiteral("SELECT * FROM artikelafbbiblio WHERE artikelnr = ? ORDER BY nummer"), &k.bibliotheek});
  lezen.append({QStringLiteral("SELECT * FROM artikelafbbibliotalen WHERE artikelnr = ?"), &k.bibliotheekTalen});
  lezen.append(
      {QStringLiteral("SELECT * FROM artikeloptieuitsluitingsregel WHERE artikelnr = ? ORDER BY volgorde, nummer"),
       &k.uitsluitingen});
  lezen.append({QStringLiteral("SELECT c.* FROM artikeloptieuitsluitingconditie c JOIN artikeloptieuitsluitingsregel r "
                               "ON r.nummer = c.uitsluitnr WHERE r.artikelnr = ? ORDER BY c.nummer"),
                &k.condities});
  lezen.append({QStringLiteral("SELECT o.* FROM artikeloptieuitsluitingoptie o JOIN artikeloptieuitsluitingsregel r "
                               "ON r.nummer = o.uitsluitnr WHERE r.artikelnr = ? ORDER BY o.nummer"),
                &k.uitgeslotenOpties});
  // A transaction that has already failed would refuse the batch, so that case takes the
  // statement-by-statement way as well.
  if (db.InTransaction() && !db.TransactionFailed()) {
    TDbBatch batch(db);
    for (const auto& [sql, doel] : lezen)
      batch.Add(sql, {artikel});
    batch.Run();
    // Results come back under the position at which they were added, so result i belongs to entry
    // i, and its pointer leads straight into the snapshot.
    for (int i = 0; i < lezen.size(); ++i) {
      TDbResult r = batch.Result(i);
      rKopieRijen& doel = *lezen[i].second;
      for (const TDbResultColumn& c : r.columns)
        doel.kolommen << c.name;
      doel.rijen = std::move(r.rows);
    }
  } else {
    *lezen.front().second = Lezen(db, lezen.front().first, {artikel});
    // Reading one by one can stop here, as the article's row is the first entry and nothing else
    // is worth reading without it.
    if (k.artikelRij.rijen.empty())
      return k;
    for (int i = 1; i < lezen.size(); ++i)
      *lezen[i].second = Lezen(db, lezen[i].first, {artikel});
  }
  // The batch has read everything before this can be tested, so a fresh copy is returned in place
  // of the partly filled one.
  if (k.artikelRij.rijen.empty())
    return TOptiesKopie();
  k.artikel = artikel;
  return k;
}

rPlakUitkomst OptiesPlakken(TDbConnection& db, const TOptiesKopie& kopie, int doel, const rPlakKeuzes& keuzes) {
  rPlakUitkomst uit;
  {
    // The optional lets the transaction begin inside the try block and yet live on after it until
    // the commit. An exception from the paste destroys it uncommitted.
    std::optional<TDbTransaction> tx;
    // Where one writer holds the whole file, a target in edit elsewhere
    // stops the paste as the transaction begins.
    try {
      tx.emplace(db);
    } catch (const EDatabaseError& e) {
      // Only a lock is reworded with the article number for the user; other errors pass on
      // unchanged.
      if (e.ErrorCode() == dbeLocked)
        throw EDatabaseError(dbeLocked, QStringLiteral("Article %1 is being edited on another workstation").arg(doel));
      throw;
    }
    uit = OptiesPlakkenInTransactie(db, kopie, doel, keuzes);
    // The commit comes before the pictures are copied, because a rollback could not undo changes
    // to files.
    tx->Commit();
  }
  // The lists' information pictures, once the rows stand.
  OptieAfbeeldingenKopieren(kopie, doel, keuzes);
  return uit;
}

// For callers with a transaction of their own: it does not commit and does not copy pictures. It
// reports failure by throwing, after which earlier writes may already stand in the transaction, so
// the caller must roll back.
rPlakUitkomst OptiesPlakkenInTransactie(TDbConnection& db, const TOptiesKopie& kopie, int doel,
                                        const rPlakKeuzes& keuzes) {
  rPlakUitkomst uit;
  // The rows come from memory, yet the source must still exist in the database. This is tested
  // before the first write.
  if (kopie.Leeg() || db.Execute(QStringLiteral("SELECT 1 FROM Artikels WHERE Nummer = ?"), {kopie.artikel}).IsEmpty())
    throw EDatabaseError(dbeNotFound, QStringLiteral("The article whose options were copied (%1) no longer exists; "
                                                     "nothing was pasted")
                                          .arg(kopie.artikel));

  // Record events leave the publication mark alone meanwhile; the target is
  // marked once at the end.
  struct TVlag {
    bool* vlag;
    bool oud;
    // Keeps the earlier value so that the destructor can put it back on every way out, an
    // exception included. A flag that was already set by an outer operation therefore stays set.
    // Without a data module the pointer is null and nothing happens.
    explicit TVlag(bool* v) : vlag(v), oud(v ? *v : false) {
      if (vlag)
        *vlag = true;
    }
    ~TVlag() {
      if (vlag)
        *vlag = oud;
    }
  } vlag(DataMod_Ord ? &DataMod_Ord->PublicatieStatusAanHetZetten : nullptr);

  // The source's three settings are looked up only when at least one is to be pasted. Without a
  // data module they stay false, and false is then what a chosen setting writes.
  const bool instellingen =
      keuzes.optiesAlsArtikelen || keuzes.basisartikelNietVerwerken || keuzes.prijzenGelijkAanVerwerkenAls;
  bool alsArtikel = false, basisNiet = false, prijsGelijk = false;
  if (instellingen && DataMod_Ord)
    DataMod_Ord->ArtikelOptiesAlsArtikelInformatie(kopie.artikel, alsArtikel, basisNiet, prijsGelijk);

  // The target's row first: one held in edit elsewhere stops the paste at
  // once, before anything is written.
  try {
    // Setting editedon to itself changes no data but makes the database take the row for writing,
    // so a lock held elsewhere shows now. A count of zero means that the target does not exist.
    if (db.Execute(QStringLiteral("UPDATE Artikels SET editedon = editedon WHERE Nummer = ?"), {doel}).rowsAffected ==
        0)
      throw EDatabaseError(dbeNotFound, QStringLiteral("Article %1 does not exist").arg(doel));
  } catch (const EDatabaseError& e) {
    // The not-found error thrown inside the try block also arrives here; its code is not
    // dbeLocked, so it leaves unchanged.
    if (e.ErrorCode() == dbeLocked)
      throw EDatabaseError(dbeLocked, QStringLiteral("Article %1 is being edited on another workstation").arg(doel));
    throw;
  }

  // Source line (list, number) -> the new line's number.
  QHash<QPair<int, qint64>, qint64>& nieuweRegels = uit.nieuweRegels;
  // A new article's lines of every list go in together.
  QList<rRegelDeel> nieuweDelen;
  for (int n = 1; n <= kOptielijsten; ++n) {
    if (!keuzes.optie[n - 1])
      continue;
    const QString regels = OptieregelTabel(n);
    const QString talen = OptieregelTalenTabel(n);
    // Clearing comes before the test for an empty source, so pasting a chosen list without lines
    // empties the target's list. Language rows are deleted ahead of their lines.
    if (keuzes.opschonen) {
      db.Execute(QStringLiteral("DELETE FROM %1 WHERE Artikelnr = ?").arg(talen), {doel});
      db.Execute(QStringLiteral("DELETE FROM %1 WHERE Artikelnr = ?").arg(regels), {doel});
    }
    const rKopieRijen& bron = kopie.regels[n - 1];
    if (bron.rijen.empty())
      continue;
    const QSet<QString> kolommen = Kolommen(db, regels, {"Artikelnr", "Nummer", "CreatedOn"});
    const QSet<QString> taalKolommen = Kolommen(db, talen, {"Artikelnr", "Nummer", "Taalcode", "Optie", "CreatedOn"});
    // For a new article the lines are only collected here and written together after the loop. The
    // pointers lead into kopie, which lives for the whole call; a null in place of the language
    // rows leaves them out.
    if (keuzes.nieuwArtikel) {
      nieuweDelen.append({{regels, talen, QStringLiteral("Artikelnr"), QStringLiteral("Nummer"),
                           QStringLiteral("Taalcode"), QStringLiteral("Optie"), kolommen, taalKolommen},
                          &bron,
                          keuzes.meertalig ? &kopie.regelTalen[n - 1] : nullptr,
                          n});
      continue;
    }
    for (const TDbRow& rij : bron.rijen) {
      const TDbValue optie = bron.Waarde(rij, QStringLiteral("Optie"));
      // Lines are matched by text: if the target has "Red" and the source "Red" and "Blue", only
      // "Blue" is added. A text repeated in the source also goes in once, as the second finds the
      // first. A line passed over here gets no entry in nieuweRegels, which matters for the
      // exclusions.
      if (!keuzes.nieuwArtikel &&
          !db.Execute(QStringLiteral("SELECT 1 FROM %1 WHERE Artikelnr = ? AND Optie = ?").arg(regels), {doel, optie})
               .IsEmpty())
        continue;  // the target's own line of that text stays, with its language rows
      const TDbValue nummer =
          Invoegen(db, regels, bron, rij, {{QStringLiteral("Artikelnr"), doel}}, kolommen, QStringLiteral("Nummer"));
      const qint64 oud = bron.Waarde(rij, QStringLiteral("Nummer")).ToInt64();
      // Recorded even when languages are not pasted, because the exclusion rules refer to lines by
      // this number.
      nieuweRegels.insert({n, oud}, nummer.ToInt64());
      ++uit.regels;
      if (!keuzes.meertalig)
        continue;
      const rKopieRijen& bt = kopie.regelTalen[n - 1];
      for (const TDbRow* t : RijenVan(bt, QStringLiteral("Nummer"), TDbValue(oud)))
        TaalrijZetten(db, talen, bt, *t, QStringLiteral("Artikelnr"), QStringLiteral("Nummer"),
                      QStringLiteral("Taalcode"), QStringLiteral("Optie"), doel, nummer, taalKolommen,
                      !keuzes.nieuwArtikel);
    }
  }

  if (!nieuweDelen.isEmpty()) {
    // Replacing the whole map loses nothing: for a new article the loop above went on to the next
    // list before it could insert an entry.
    nieuweRegels = NieuweRegelsInvoegen(db, doel, nieuweDelen);
    uit.regels += static_cast<int>(nieuweRegels.size());
  }

  if (keuzes.datumtijd) {
    if (keuzes.opschonen) {
      db.Execute(QStringLiteral("DELETE FROM ArtikeldatumtijdTalen WHERE Artikelnr = ?"), {doel});
      db.Execute(QStringLiteral("DELETE FROM Artikeldatumtijd WHERE Artikelnr = ?"), {doel});
    }
    const QSet<QString> kolommen = Kolommen(db, QStringLiteral("Artikeldatumtijd"), {"Artikelnr", "Nummer"});
    const QSet<QString> taalKolommen =
        Kolommen(db, QStringLiteral("ArtikeldatumtijdTalen"), {"Artikelnr", "Nummer", "Taalcode", "Omschrijving"});
    for (const TDbRow& rij : kopie.datum.rijen) {
      const TDbValue omschrijving = kopie.datum.Waarde(rij, QStringLiteral("Omschrijving"));
      // Date lines follow the same rule as option lines, matched by description, and this test
      // runs for a new article too. Their language rows are copied whatever keuzes.meertalig says.
      if (!db.Execute(QStringLiteral("SELECT 1 FROM Artikeldatumtijd WHERE Artikelnr = ? AND Omschrijving = ?"),
                      {doel, omschrijving})
               .IsEmpty())
        continue;
      const TDbValue nummer = Invoegen(db, QStringLiteral("Artikeldatumtijd"), kopie.datum, rij,
                                       {{QStringLiteral("Artikelnr"), doel}}, kolommen, QStringLiteral("Nummer"));
      for (const TDbRow* t :
           RijenVan(kopie.datumTalen, QStringLiteral("Nummer"), kopie.datum.Waarde(rij, QStringLiteral("Nummer"))))
        TaalrijZetten(db, QStringLiteral("ArtikeldatumtijdTalen"), kopie.datumTalen, *t, QStringLiteral("Artikelnr"),
                      QStringLiteral("Nummer"), QStringLiteral("Taalcode"), QStringLiteral("Omschrijving"), doel,
                      nummer, taalKolommen, true);
    }
  }

  if (keuzes.afbeeldingen) {
    // Library entries are not compared with the target's own: without clearing, the pasted ones
    // are added beside those already there.
    if (keuzes.opschonen) {
      db.Execute(QStringLiteral("DELETE FROM artikelafbbibliotalen WHERE artikelnr = ?"), {doel});
      db.Execute(QStringLiteral("DELETE FROM artikelafbbiblio WHERE artikelnr = ?"), {doel});
    }
    const QSet<QString> kolommen = Kolommen(db, QStringLiteral("artikelafbbiblio"), {"artikelnr", "nummer"});
    const QSet<QString> taalKolommen =
        Kolommen(db, QStringLiteral("artikelafbbibliotalen"), {"artikelnr", "nummer", "taal", "omschrijving"});
    // The returned map is not kept, since exclusions refer to option lines and not to library
    // entries. For the same reason the key can be a plain 0, and these rows do not count in
    // uit.regels.
    if (keuzes.nieuwArtikel)
      NieuweRegelsInvoegen(
          db, doel,
          {{{QStringLiteral("artikelafbbiblio"), QStringLiteral("artikelafbbibliotalen"), QStringLiteral("artikelnr"),
             QStringLiteral("nummer"), QStringLiteral("taal"), QStringLiteral("omschrijving"), kolommen, taalKolommen},
            &kopie.bibliotheek,
            &kopie.bibliotheekTalen,
            0}});
    else
      for (const TDbRow& rij : kopie.bibliotheek.rijen) {
        const TDbValue nummer = Invoegen(db, QStringLiteral("artikelafbbiblio"), kopie.bibliotheek, rij,
                                         {{QStringLiteral("artikelnr"), doel}}, kolommen, QStringLiteral("nummer"));
        for (const TDbRow* t : RijenVan(kopie.bibliotheekTalen, QStringLiteral("nummer"),
                                        kopie.bibliotheek.Waarde(rij, QStringLiteral("nummer"))))
          TaalrijZetten(db, QStringLiteral("artikelafbbibliotalen"), kopie.bibliotheekTalen, *t,
                        QStringLiteral("artikelnr"), QStringLiteral("nummer"), QStringLiteral("taal"),
                        QStringLiteral("omschrijving"), doel, nummer, taalKolommen, true);
      }
  }

  // The article's own columns, from a fixed list.
  const rKopieRijen& a = kopie.artikelRij;
  // OptiesKopieMaken hands out a filled copy only after finding the article's row, so there is a
  // first row to take.
  const TDbRow& bronRij = a.rijen.front();
  QStringList zetten;
  QList<TDbValue> waarden;
  // Adds a column and its value together, so the question marks and the values stay in the same
  // order however many choices are on.
  const auto zet = [&](const QString& kolom, const TDbValue& waarde) {
    zetten << kolom + QStringLiteral(" = ?");
    waarden << waarde;
  };
  // Only the chosen lists pass on their caption and their required mark; the target keeps its own
  // for the others.
  for (int n = 1; n <= kOptielijsten; ++n)
    if (keuzes.optie[n - 1]) {
      zet(QStringLiteral("Optie%1").arg(n), a.Waarde(bronRij, QStringLiteral("Optie%1").arg(n)));
      zet(QStringLiteral("Optie%1verplicht").arg(n), a.Waarde(bronRij, QStringLiteral("Optie%1verplicht").arg(n)));
    }
  if (keuzes.teksten)
    for (int n = 1; n <= 5; ++n) {
      zet(QStringLiteral("Tekst%1omschrijving").arg(n),
          a.Waarde(bronRij, QStringLiteral("Tekst%1omschrijving").arg(n)));
      zet(QStringLiteral("Tekst%1omsverplicht").arg(n),
          a.Waarde(bronRij, QStringLiteral("Tekst%1omsverplicht").arg(n)));
    }
  if (keuzes.datumtijd)
    zet(QStringLiteral("Datumtijdverplicht"), a.Waarde(bronRij, QStringLiteral("Datumtijdverplicht")));
  if (keuzes.optiesAlsArtikelen)
    zet(QStringLiteral("optiesalsarikelinverkoop"), alsArtikel);
  if (keuzes.basisartikelNietVerwerken)
    zet(QStringLiteral("optiesalsarikelinverbasisniet"), basisNiet);
  if (keuzes.prijzenGelijkAanVerwerkenAls)
    zet(QStringLiteral("optiesalsarikelinverprijsv"), prijsGelijk);
  // Without any choice that touches the article's row the SET part would be empty and the
  // statement invalid, so it is left out. The target's number goes last, to match the WHERE
  // clause.
  if (!zetten.isEmpty()) {
    waarden << doel;
    db.Execute(QStringLiteral("UPDATE Artikels SET %1 WHERE Nummer = ?").arg(zetten.join(QStringLiteral(", "))),
               waarden);
  }

  if (keuzes.uitsluitingen) {
    // Conditions and excluded options are found through their rule's article, so they must be
    // deleted while the rules still exist. Once the rules were gone the subquery would find
    // nothing.
    if (keuzes.opschonen) {
      for (const char* tabel : {"artikeloptieuitsluitingconditie", "artikeloptieuitsluitingoptie"})
        db.Execute(QStringLiteral("DELETE FROM %1 WHERE uitsluitnr IN (SELECT nummer FROM "
                                  "artikeloptieuitsluitingsregel WHERE artikelnr = ?)")
                       .arg(QLatin1String(tabel)),
                   {doel});
      db.Execute(QStringLiteral("DELETE FROM artikeloptieuitsluitingsregel WHERE artikelnr = ?"), {doel});
    }
    for (const TDbRow& regel : kopie.uitsluitingen.rijen) {
      // Each rule becomes a new row with a number of its own, under which its conditions and
      // excluded options are then stored.
      const TDbValue nieuw =
          db.Execute(QStringLiteral("INSERT INTO artikeloptieuitsluitingsregel (artikelnr, volgorde, omschrijving) "
                                    "VALUES (?, ?, ?) RETURNING nummer"),
                     {doel, kopie.uitsluitingen.Waarde(regel, QStringLiteral("volgorde")),
                      kopie.uitsluitingen.Waarde(regel, QStringLiteral("omschrijving"))})
              .Scalar();
      const TDbValue oud = kopie.uitsluitingen.Waarde(regel, QStringLiteral("nummer"));
      // Both tables have the same three columns, so one loop can serve them; rows are picked by
      // the rule's old number.
      const struct {
        const rKopieRijen* rijen;
        const char* tabel;
      } delen[] = {{&kopie.condities, "artikeloptieuitsluitingconditie"},
                   {&kopie.uitgeslotenOpties, "artikeloptieuitsluitingoptie"}};
      for (const auto& d : delen)
        for (const TDbRow* r : RijenVan(*d.rijen, QStringLiteral("uitsluitnr"), oud)) {
          const int lijst = static_cast<int>(d.rijen->Waarde(*r, QStringLiteral("optienr")).ToInt64());
          const qint64 bronRegel = d.rijen->Waarde(*r, QStringLiteral("optieregelnr")).ToInt64();
          const auto gevonden = nieuweRegels.constFind({lijst, bronRegel});
          // The line has no new number when its list was not chosen or when the target's line of
          // the same text was kept. The condition is then left out and counted, while the rule
          // itself remains.
          if (gevonden == nieuweRegels.constEnd()) {
            ++uit.uitsluitingenOvergeslagen;
            continue;
          }
          db.Execute(QStringLiteral("INSERT INTO %1 (uitsluitnr, optienr, optieregelnr) VALUES (?, ?, ?)")
                         .arg(QLatin1String(d.tabel)),
                     {nieuw, lijst, *gevonden});
        }
    }
  }

  // The language rows of the article: captions of the pasted lists and the texts.
  for (const TDbRow& t : kopie.talen.rijen) {
    const TDbValue code = kopie.talen.Waarde(t, QStringLiteral("Taalcode"));
    QStringList kol;
    QList<TDbValue> w;
    // The same choices as for the article's own row, so a caption and its translations are pasted
    // together.
    for (int n = 1; n <= kOptielijsten; ++n)
      if (keuzes.optie[n - 1]) {
        kol << QStringLiteral("Optie%1").arg(n);
        w << kopie.talen.Waarde(t, QStringLiteral("Optie%1").arg(n));
      }
    if (keuzes.teksten)
      for (int n = 1; n <= 5; ++n) {
        kol << QStringLiteral("Tekst%1omschrijving").arg(n);
        w << kopie.talen.Waarde(t, QStringLiteral("Tekst%1omschrijving").arg(n));
      }
    // A missing language row is made even when no caption or text was chosen; the check for an
    // empty column list comes after it.
    if (db.Execute(QStringLiteral("SELECT 1 FROM ArtikelenTalen WHERE Artikelnummer = ? AND Taalcode = ?"),
                   {doel, code})
            .IsEmpty())
      db.Execute(QStringLiteral("INSERT INTO ArtikelenTalen (Artikelnummer, Taalcode) VALUES (?, ?)"), {doel, code});
    if (kol.isEmpty())
      continue;
    // The join puts " = ?, " between the names and the statement adds the last " = ?", so Optie1
    // and Optie3 become "Optie1 = ?, Optie3 = ?". The values follow in that order, then the
    // article and the code.
    db.Execute(QStringLiteral("UPDATE ArtikelenTalen SET %1 = ? WHERE Artikelnummer = ? AND Taalcode = ?")
                   .arg(kol.join(QStringLiteral(" = ?, "))),
               w + QList<TDbValue>{doel, code});
  }

  // Marked inside the same transaction, so the target counts as changed only if the paste itself
  // is kept.
  ArtikelGewijzigdMarkeren(db, doel);
  return uit;
}

// Works on files alone and needs no connection, so a caller of OptiesPlakkenInTransactie can run
// it after its own commit. Gives the full paths of the pictures written; OptiesPlakken does not
// use them.
QStringList OptieAfbeeldingenKopieren(const TOptiesKopie& kopie, int doel, const rPlakKeuzes& keuzes) {
  QStringList geschreven;
  if (!keuzes.informatieAfbeeldingen || kopie.Leeg())
    return geschreven;
  const QString map = GeefMapPicturesArticlesOptions();
  for (int n = 1; n <= kOptielijsten; ++n) {
    if (!keuzes.optie[n - 1] || map.isEmpty())
      continue;
    // The name holds the list and the article: list 3 of article 120 is "option3_120", with the
    // extension added separately.
    const QString doelNaam = QStringLiteral("option%1_%2").arg(n).arg(doel);
    // Every known extension is removed, so that an old .png does not stay beside a new .jpg of the
    // same name. This happens even when the source has no picture for the list.
    if (keuzes.opschonen)
      for (const QString& e : kAfbeeldingExtensies)
        QFile::remove(map + QLatin1Char('/') + doelNaam + e);
    QString resultaat;
    // A list whose picture could not be copied, or for which no file name came back, is passed
    // over and the next one follows.
    if (GeefAfbeelding(map, map, QStringLiteral("option%1_%2").arg(n).arg(kopie.artikel), resultaat, false, false, true,
                       QString(), doelNaam) &&
        !resultaat.isEmpty())
      geschreven << map + QLatin1Char('/') + resultaat;
  }
  return geschreven;
}

}  // namespace brevanto
