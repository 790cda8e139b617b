/*
 * Flags articles for the shop and fills cross-marketing lists, all through the data module's one
 * database connection, so the data module must exist before any call. A flag run asks for the best
 * sellers first, then clears and sets one flag column in a single transaction and re-reads the
 * open article table. A cross-marketing run selects article numbers and handles them one by one:
 * texts first, then the candidates, which come either from invoice counts or from random draws.
 * Those draws share one generator that lives as long as the program and moves on with every draw.
 */
#include "catalogue/U_Promotie.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "platform/db/U_DataSet.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbError.h"
#include "shopconfig/U_Bestsellers.h"

#include <QDate>
#include <QRandomGenerator>
#include <QStringList>

#include <optional>

namespace brevanto {

namespace {

TDbConnection& Db() {
  return DataMod_Ord->EDBDatabase.Connection();
}

// An SQL parameter can't stand for a column name, so the name is put into the statement as text;
// it is one of these two literals.
QString Kolom(tPromotieStatus status) {
  return status == tPromotieStatus::Aanbieding ? QStringLiteral("AanbiedingInWebShop")
                                               : QStringLiteral("AttentieInWebshop");
}

// Without a callback the answer is "go on". Only CrossmarketingGenereren acts on a false; the flag
// run ignores it.
bool Melden(const tPromotieVoortgang& voortgang, int procent) {
  return !voortgang || voortgang(procent);
}

void ArtikelsHerlezen() {
  if (DataMod_Ord->Artikels_Table && DataMod_Ord->Artikels_Table->Active())
    DataMod_Ord->Artikels_Table->Refresh();
}

// Empty until the first draw or an explicit seed, which lets Generator tell whether the clock is
// still needed.
std::optional<QRandomGenerator>& Toeval() {
  static std::optional<QRandomGenerator> toeval;
  return toeval;
}

QRandomGenerator& Generator() {
  if (!Toeval())
    Toeval().emplace(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
  return *Toeval();
}

// "Col = ?" for a level that has a number, "Col IS NULL" for an empty one.
void Niveau(const QString& kolom, const TDbValue& waarde, QStringList& voorwaarden, QList<TDbValue>& params) {
  // In SQL "= NULL" matches no row, hence IS NULL. That form has no placeholder, so nothing is
  // added to the parameters and both lists stay in step.
  if (waarde.IsNull()) {
    voorwaarden << kolom + QStringLiteral(" IS NULL");
  } else {
    voorwaarden << kolom + QStringLiteral(" = ?");
    params << waarde;
  }
}

void ArtikelTekstZetten(int artikel, const QString& tekst) {
  TDataSet& artikelen = *DataMod_Ord->ArtikelBestandNG_Table;
  if (!artikelen.Active())
    artikelen.Open();
  // An article that can't be found is left without a text and without an error.
  if (!artikelen.Locate(QStringLiteral("Nummer"), {artikel}))
    return;
  artikelen.Edit();
  artikelen.FieldByName(QStringLiteral("CrossmarketingText")).SetAsString(tekst.left(60));
  // The post stamps the article as changed since publication.
  artikelen.Post();
}

void TaalTekstZetten(int artikel, const rCrossmarketingTaal& taal) {
  const QString tekst = taal.Beschrijving.left(60);
  const TDbResult r =
      Db().Execute(QStringLiteral("UPDATE Artikelentalen SET CrossmarketingText = ? WHERE Artikelnummer = ? AND "
                                  "Taalcode = ?"),
                   {tekst, artikel, taal.Taalcode});
  // No row matched means the article has no entry in this language yet, so one is made. The
  // parameters stand in a different order here than in the update.
  if (r.rowsAffected == 0)
    Db().Execute(QStringLiteral("INSERT INTO Artikelentalen (Artikelnummer, Taalcode, CrossmarketingText) VALUES "
                                "(?, ?, ?)"),
                 {artikel, taal.Taalcode, tekst});
}

}  // namespace

int PromotieAantal(const QString& tekst, int standaard) {
  bool ok = false;
  // Spaces around the number are accepted, so " 12 " gives 12; a number too large for an int fails
  // the conversion and gives the default.
  const int n = tekst.trimmed().toInt(&ok);
  return ok && n >= 0 ? n : standaard;
}

int PromotieArtikelenZetten(tPromotieStatus status, int periode, int aantal, const tPromotieVoortgang& voortgang) {
  Melden(voortgang, 5);
  const QStringList lijst = BestsellersOpvragen(periode, aantal, true);
  if (status == tPromotieStatus::Aanbieding)
    Melden(voortgang, 10);
  const QString kolom = Kolom(status);
  {
    // Clearing and setting belong together: a failure before the commit must not leave the shop
    // with no flagged articles.
    TDbTransaction t(Db());
    Db().Execute(QStringLiteral("UPDATE Artikels SET %1 = ? WHERE %1 = ?").arg(kolom), {false, true});
    Melden(voortgang, 50);
    // With no best sellers the flags are only cleared; an empty "IN ()" is not valid standard SQL.
    if (!lijst.isEmpty()) {
      // Every number bound as a parameter: the list never becomes SQL text.
      QList<TDbValue> params{true};
      // The flag value comes first because SET precedes IN in the statement: articles 12 and 40
      // give the parameters true, 12, 40 and the text "?, ?".
      QStringList vragen;
      for (const QString& nummer : lijst) {
        params << nummer.toLongLong();
        vragen << QStringLiteral("?");
      }
      Db().Execute(QStringLiteral("UPDATE Artikels SET %1 = ? WHERE Nummer IN (%2)")
                       .arg(kolom, vragen.join(QStringLiteral(", "))),
                   params);
    }
    t.Commit();
  }
  Melden(voortgang, 85);
  // Re-read only after the commit, so the table shows the final flags.
  ArtikelsHerlezen();
  Melden(voortgang, 100);
  return static_cast<int>(lijst.size());
}

void PromotieOpschonen(tPromotieStatus status) {
  Db().Execute(QStringLiteral("UPDATE Artikels SET %1 = ? WHERE %1 = ?").arg(Kolom(status)), {false, true});
  ArtikelsHerlezen();
}

void CrossmarketingZaadZetten(quint32 zaad) {
  // Replaces the generator, also one already in use, so the sequence starts again from this seed.
  Toeval().emplace(zaad);
}

QList<int> GeefCrossmarketingArtikelen(int basis, int aantal, int artikel) {
  QList<int> uit;
  // Also keeps a negative number out of the LIMIT below.
  if (aantal <= 0)
    return uit;
  if (basis == 0 || basis == 1) {
    // The comparison is strict, so invoices dated on this day itself don't count.
    const QDate vanaf = QDate::currentDate().addMonths(basis == 0 ? -12 : -6);
    // The invoices that carry the article (each once, however often it
    // appears on one), then the other articles' lines on them counted.
    const TDbResult r =
        Db().Execute(QStringLiteral("SELECT FA2.Artikelnr, COUNT(*) AS Aantal FROM Factuurartikel FA2 "
                                    "WHERE FA2.FactuurReferentieNummer IN ("
                                    "SELECT FA.FactuurReferentieNummer FROM Factuurartikel FA "
                                    "INNER JOIN Factuur F ON F.Nummer = FA.FactuurReferentieNummer "
                                    "WHERE FA.Artikelnr = ? AND F.Datum > ?) "
                                    "AND FA2.Artikelnr IS NOT NULL AND FA2.Artikelnr <> ? "
                                    "GROUP BY FA2.Artikelnr ORDER BY Aantal DESC, FA2.Artikelnr LIMIT ?"),
                     {artikel, vanaf, artikel, aantal});
    // The rows are already ranked; the count served only for the sorting. An article with two
    // lines on one shared invoice and one on another counts 3.
    for (const TDbRow& rij : r.rows)
      uit << static_cast<int>(rij[0].ToInt64());
    return uit;
  }
  if (basis != 2)
    return uit;
  // Shortcuts left out: they stand for another article already in the shop.
  const QString waar = QStringLiteral(
      "FROM Artikels WHERE OpnemenInWebShop = ? AND Nummer <> ? AND (IsSnelkoppeling IS NULL OR IsSnelkoppeling = ?)");
  const qint64 mogelijk =
      Db().Execute(QStringLiteral("SELECT COUNT(*) ") + waar, {true, artikel, false}).Scalar().ToInt64();
  // Asking 5 with 3 possible articles gives 3 draws. With none possible the loop is skipped, so
  // the generator is never asked for a number below 0.
  const int trekkingen = static_cast<int>(std::min<qint64>(aantal, mogelijk));
  for (int i = 0; i < trekkingen; ++i) {
    // The upper bound is exclusive: 3 articles give offsets 0 to 2, and the fixed order by number
    // ties each offset to one article. Every draw covers the whole range, so an article can come
    // up twice.
    const qint64 plaats = static_cast<qint64>(Generator().bounded(static_cast<quint64>(mogelijk)));
    const TDbValue nummer =
        Db().Execute(QStringLiteral("SELECT Nummer ") + waar + QStringLiteral(" ORDER BY Nummer LIMIT 1 OFFSET ?"),
                     {true, artikel, false, plaats})
            .Scalar();
    // Null when fewer rows are left than were counted.
    if (!nummer.IsNull())
      uit << static_cast<int>(nummer.ToInt64());
  }
  return uit;
}

rCrossmarketingUitkomst CrossmarketingGenereren(const rCrossmarketingOpdracht& opdracht,
                                                const tPromotieVoortgang& voortgang) {
  rCrossmarketingUitkomst uitkomst;
  QStringList voorwaarden{QStringLiteral("OpnemenInWebShop = ?")};
  QList<TDbValue> params{true};
  if (opdracht.AlleenGroep) {
    Niveau(QStringLiteral("Artikelgroep"), opdracht.Groep, voorwaarden, params);
    Niveau(QStringLiteral("Categorie"), opdracht.Categorie, voorwaarden, params);
    Niveau(QStringLiteral("Subcategorie"), opdracht.Subcategorie, voorwaarden, params);
  }
  // Only the numbers of the chosen articles, in the article table's order.
  const TDbResult artikelen = Db().Execute(QStringLiteral("SELECT Nummer FROM Artikels WHERE %1 ORDER BY Nummer")
                                               .arg(voorwaarden.join(QStringLiteral(" AND "))),
                                           params);
  const qsizetype n = static_cast<qsizetype>(artikelen.rows.size());
  // Set before the loop, so it holds the number selected, also when the run stops early.
  uitkomst.Artikelen = static_cast<int>(n);
  for (qsizetype k = 0; k < n; ++k) {
    const int artikel = static_cast<int>(artikelen.rows[static_cast<size_t>(k)][0].ToInt64());
    bool gevuld = false;
    try {
      TDbTransaction t(Db());
      // Deleting inside the article's transaction brings the old list back if a later write fails.
      if (opdracht.Overschrijven)
        Db().Execute(QStringLiteral("DELETE FROM Artikelencm WHERE Masterartikelnr = ?"), {artikel});
      const bool heeftLijst =
          !Db().Execute(QStringLiteral("SELECT 1 FROM Artikelencm WHERE Masterartikelnr = ? LIMIT 1"), {artikel})
               .IsEmpty();
      // An article that keeps its list keeps its texts too. After the delete above this check
      // finds nothing, so overwriting takes the same path.
      if (!heeftLijst) {
        ArtikelTekstZetten(artikel, opdracht.Beschrijving);
        for (const rCrossmarketingTaal& taal : opdracht.Talen)
          TaalTekstZetten(artikel, taal);
        const QList<int> kandidaten = GeefCrossmarketingArtikelen(opdracht.Basis, opdracht.Aantal, artikel);
        for (qsizetype i = 0; i < kandidaten.size(); ++i)
          Db().Execute(
              QStringLiteral("INSERT INTO Artikelencm (Masterartikelnr, Volgorde, Detailartikelnr) VALUES (?, ?, ?)"),
              {artikel, static_cast<int>(i + 1), kandidaten[i]});
        // Counts as filled even when no candidates came; without rows, a next run treats the
        // article as having no list.
        gevuld = true;
      }
      t.Commit();
      // Counted only after the commit, so a rolled-back article is not included.
      if (gevuld)
        ++uitkomst.Gevuld;
    } catch (const EDatabaseError& e) {
      // The transaction is rolled back; the article table's edit goes too
      // and its rows are read again, so it shows what the database holds.
      TDataSet& tabel = *DataMod_Ord->ArtikelBestandNG_Table;
      if (tabel.State() == dsEdit || tabel.State() == dsInsert)
        tabel.Cancel();
      if (tabel.Active())
        tabel.Refresh();
      uitkomst.FoutArtikel = artikel;
      uitkomst.Fout = e.Message();
      break;
    }
    // Percentage rounded to the nearest whole number: with 3 articles it reports 33, 67 and 100.
    if (!Melden(voortgang, static_cast<int>((200 * (k + 1) + n) / (2 * n)))) {
      // A cancel after the last article stopped nothing, so it isn't reported as broken off.
      uitkomst.Afgebroken = k + 1 < n;
      break;
    }
  }
  return uitkomst;
}

}  // namespace brevanto
