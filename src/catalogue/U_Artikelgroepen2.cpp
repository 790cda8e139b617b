/*
 * Serves the three-level group tree and its accessories. Niveau describes each level by its table,
 * key column and parent columns, and the renumbering, the insertion of a node and the name look-up
 * build their SQL from that description instead of repeating it per level. Renumbering and
 * insertion each open their own transaction on the caller's connection. The remaining functions
 * find and store pictures, load the taxonomy lines and turn a shop's group choice into text and
 * back; they need no database connection from the caller.
 */
#include "catalogue/U_Artikelgroepen2.h"

#include "data/settings/U_Instellingen.h"
#include "foundation/U_Images.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <utility>
#include <vector>

namespace brevanto {

namespace {

// Describes how one level is stored. Groups have no parent fields, so all groups are siblings of
// each other.
struct rNiveau {
  const char* tabel;
  const char* nummer;
  QStringList ouders;  // the fields the siblings share
};

// The level is used directly as index, so the rows must keep the order of tGroepNiveau. The array
// is static, which keeps the returned reference valid.
const rNiveau& Niveau(tGroepNiveau n) {
  static const rNiveau niveaus[] = {
      {"Artikelgroepen", "Artikelgroepnr", {}},
      {"Categorieen", "Categorienr", {QStringLiteral("Artikelgroep")}},
      {"Subcategorieen", "Subcategorienr", {QStringLiteral("Artikelgroep"), QStringLiteral("Categorie")}},
  };
  return niveaus[n];
}

}  // namespace

// Large and small prefixes differ by more than their case, which matters because AfbeeldingZoeken
// ignores case: "G_12" and "g_s_12" stay two pictures.
QString AfbeeldingsNaam(tGroepNiveau niveau, bool groot, int nummer) {
  static const char* const groteNamen[] = {"G_", "C_", "S_"};
  static const char* const kleineNamen[] = {"g_s_", "c_s_", "s_s_"};
  return QString::fromLatin1(groot ? groteNamen[niveau] : kleineNamen[niveau]) + QString::number(nummer);
}

int AfbeeldingsMaat(bool groot) {
  return groot ? InstellingNrOphalenInt(tInstellingNr::AlgAfb_ArtGr_Big, QString(), 2000)
               : InstellingNrOphalenInt(tInstellingNr::AlgAfb_ArtGr_Mini, QString(), 600);
}

QString AfbeeldingZoeken(const QString& map, const QString& naam, const QStringList& extensies) {
  // The order of the extensions decides: where both a .jpg and a .png exist, the default list
  // gives the .jpg.
  for (const QString& ext : extensies) {
    const QString pad = ResolveInsideFolderIgnoringCase(map, naam + ext);
    // A folder that happens to bear the name is passed over.
    if (!pad.isEmpty() && QFileInfo(pad).isFile())
      return pad;
  }
  return {};
}

bool AfbeeldingOpslaan(const QString& bron, const QString& map, const QString& naam, int maat) {
  // A missing source is refused before the target folder is created.
  if (!QFileInfo(bron).isFile())
    return false;
  QDir().mkpath(map);
  // Only the last suffix counts and it is lowered: "foto.oud.JPG" stored as "G_12" becomes
  // "G_12.jpg".
  const QString doel = QDir(map).filePath(naam + QLatin1Char('.') + QFileInfo(bron).suffix().toLower());
  // Written first, the others of the name removed after: a failed resize,
  // or the stored picture chosen again, keeps the picture there was.
  return ResizeImageFile(bron, doel, maat, maat, rmScale, rsAutomatic, /*center=*/false,
                         /*noMagnify=*/true, /*deleteSameName=*/true);
}

QString GoogleTaxonomieBestandsnaam(const QString& basisTaal) {
  static const QList<QPair<QString, QString>> bestanden = {
      {QStringLiteral("NL"), QStringLiteral("taxonomy.nl-NL.txt")},
      {QStringLiteral("FR"), QStringLiteral("taxonomy.fr-FR.txt")},
      {QStringLiteral("IT"), QStringLiteral("taxonomy.it-IT.txt")},
      {QStringLiteral("ES"), QStringLiteral("taxonomy.es-ES.txt")},
      {QStringLiteral("EN"), QStringLiteral("taxonomy.en-GB.txt")},
      {QStringLiteral("DE"), QStringLiteral("taxonomy.de-DE.txt")},
  };
  // Spaces and case do not matter, so " nl " finds the Dutch file.
  const QString code = basisTaal.trimmed().toUpper();
  for (const auto& [taal, bestand] : bestanden)
    if (taal == code)
      return bestand;
  return {};
}

QStringList GoogleTaxonomieLaden(const QString& map, const QString& basisTaal) {
  const QString naam = GoogleTaxonomieBestandsnaam(basisTaal);
  if (naam.isEmpty())
    return {};
  QFile f(QDir(map).filePath(naam));
  if (!f.open(QIODevice::ReadOnly))
    return {};
  const QByteArray inhoud = f.readAll();
  // Stateless makes a character cut off at the end of the file count as an error too, instead of
  // being kept for a next call that never comes.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString tekst = utf8(inhoud);
  if (utf8.hasError()) {
    // One invalid byte sends the whole file, from its original bytes, through the other encoding.
    // Where Qt does not offer Windows-1252, Latin-1 serves; it differs only in the bytes 0x80 to
    // 0x9F.
    QStringDecoder ansi("Windows-1252");
    tekst = ansi.isValid() ? ansi(inhoud) : QString::fromLatin1(inhoud);
  }
  // A byte order mark left in place would stick to the first line and spoil comparisons with it.
  if (tekst.startsWith(QChar(0xFEFF)))
    tekst.remove(0, 1);
  QStringList regels;
  for (QString regel : tekst.split(QLatin1Char('\n'))) {
    // Trimming also removes the carriage return that splitting on the line feed leaves behind in
    // files with Windows line ends.
    regel = regel.trimmed();
    if (!regel.isEmpty())
      regels << regel;
  }
  return regels;
}

namespace {

// Thrown inside the renumbering's transaction when a row it changes is held.
struct EVastgehouden {
  rGroepNode node;
};

// Takes the rows of keys for the rest of the transaction without waiting,
// as an edit takes its row. A held one throws EVastgehouden naming it: the
// batch failed as a whole, so then each key is taken alone from a
// savepoint.
void RijenNemen(TDbConnection& db, tGroepNiveau n, const QString& tabel, const QString& nummer,
                const QList<TDbValue>& sleutels) {
  // Rows in edit in a dataset of this workstation are looked for first, separately from the row
  // locks the database is asked for below.
  for (const TDbValue& s : sleutels)
    if (db.RowInEdit(QString::fromLatin1(Niveau(n).tabel), QString::fromLatin1(Niveau(n).nummer), s))
      throw EVastgehouden{{n, static_cast<int>(s.ToInt64())}};
  const QString slot = db.LockRowsNowaitClause();
  if (slot.isEmpty())
    return;  // one writer holds the whole file for the transaction
  const QString punt = QStringLiteral("groepen_nemen");
  QStringList vragen;
  for (qsizetype i = 0; i < sleutels.size(); ++i)
    vragen << QStringLiteral("?");
  // The savepoint confines a refused lock to this statement: rolling back to it keeps the levels
  // already renumbered and leaves the transaction usable for the search below.
  db.Savepoint(punt);
  try {
    db.Execute(
        QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3)").arg(nummer, tabel, vragen.join(QLatin1Char(','))) + slot,
        sleutels);
    db.ReleaseSavepoint(punt);
    return;
  } catch (const EDatabaseError& e) {
    db.RollbackToSavepoint(punt);
    if (e.ErrorCode() != dbeLocked)
      throw;
  }
  // Each key gets its own savepoint, so the first one that is refused can be named. Errors other
  // than a lock are passed on unchanged.
  for (const TDbValue& s : sleutels) {
    db.Savepoint(punt);
    try {
      db.Execute(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(nummer, tabel) + slot, {s});
      db.ReleaseSavepoint(punt);
    } catch (const EDatabaseError& e) {
      db.RollbackToSavepoint(punt);
      if (e.ErrorCode() == dbeLocked)
        throw EVastgehouden{{n, static_cast<int>(s.ToInt64())}};
      throw;
    }
  }
  // Let go between the two tries: every row is taken now, one by one.
}

}  // namespace

bool VolgordeHernummeren(TDbConnection& db, rGroepNode* vastgehouden) {
  // Only a held row becomes false; other errors go on to the caller. In both cases the transaction
  // object is left without Commit.
  try {
    TDbTransaction transactie(db);
    std::vector<std::pair<qint64, int>> wijzigingen;  // (number, new order) of one level
    for (tGroepNiveau n : {gnGroep, gnCategorie, gnSubcategorie}) {
      const rNiveau& niveau = Niveau(n);
      const QString tabel = db.Quote(QString::fromLatin1(niveau.tabel));
      const QString nummer = db.Quote(QString::fromLatin1(niveau.nummer));
      QStringList ouders;
      for (const QString& o : niveau.ouders)
        ouders << db.Quote(o);
      // The parents come first, so that siblings stand together. The number comes last and settles
      // equal order numbers, so the result does not depend on how the engine happens to return
      // them.
      const QString volgorde =
          (ouders + QStringList{QStringLiteral("COALESCE(Volgorde, 0)"), nummer}).join(QStringLiteral(", "));
      // Each level read once in its order; the siblings of one parent are
      // numbered from 1.
      QStringList kolommen = ouders;
      // The parents fill columns 0 to k - 1, the number is column k and the stored order column k
      // + 1; the loop below reads them by these positions.
      kolommen << nummer << QStringLiteral("Volgorde");
      const TDbResult rijen = db.Execute(
          QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(kolommen.join(QStringLiteral(", ")), tabel, volgorde));
      const int k = static_cast<int>(ouders.size());
      QStringList vorigeOuder;
      int plaats = 0;
      bool eerste = true;
      for (const TDbRow& r : rijen.rows) {
        QStringList ouder;
        for (int i = 0; i < k; ++i)
          ouder << r[i].ToText();
        // Counting starts again at each new parent. Groups have an empty parent list, so they form
        // one series.
        if (eerste || ouder != vorigeOuder)
          plaats = 0;
        eerste = false;
        vorigeOuder = ouder;
        ++plaats;
        // Take siblings 7 and 9, both with order 2, and 4 with NULL. They sort as 4, 7, 9 and get
        // 1, 2, 3; 7 already has 2, so only 4 and 9 are written. NULL is written in any case.
        if (!r[k + 1].IsNull() && r[k + 1].ToInt64() == plaats)
          continue;
        wijzigingen.push_back({r[k].ToInt64(), plaats});
      }
      // Written by key in batches: one statement per few hundred rows rather
      // than per row; each batch's rows taken first, so that a row held
      // elsewhere is reported at once instead of waited for.
      constexpr size_t kPerKeer = 400;
      // With 1000 changes this makes batches of 400, 400 and 200; a level without changes runs no
      // statement at all.
      for (size_t begin = 0; begin < wijzigingen.size(); begin += kPerKeer) {
        const size_t eind = std::min(wijzigingen.size(), begin + kPerKeer);
        QString gevallen;
        QStringList sleutels;
        QList<TDbValue> p;
        QList<TDbValue> inLijst;
        for (size_t i = begin; i < eind; ++i) {
          // The CAST gives the CASE an integer result, whatever type the engine would infer for a
          // bare parameter.
          gevallen += QStringLiteral(" WHEN ? THEN CAST(? AS INTEGER)");
          p << TDbValue(wijzigingen[i].first) << TDbValue(static_cast<std::int64_t>(wijzigingen[i].second));
          sleutels << QStringLiteral("?");
          inLijst << TDbValue(wijzigingen[i].first);
        }
        RijenNemen(db, n, tabel, nummer, inLijst);
        // The WHERE must list the same keys as the CASE: without it, rows outside the batch would
        // match no WHEN and get NULL. The values for the CASE come before those for the IN list,
        // as in the text.
        db.Execute(QStringLiteral("UPDATE %1 SET Volgorde = CASE %2%3 END WHERE %2 IN (%4)")
                       .arg(tabel, nummer, gevallen, sleutels.join(QLatin1Char(','))),
                   p + inLijst);
      }
      // The numbers belong to this level's table, so they must not carry over into the next.
      wijzigingen.clear();
    }
    transactie.Commit();
    return true;
  } catch (const EVastgehouden& e) {
    if (vastgehouden)
      *vastgehouden = e.node;
    return false;
  }
}

QString GroepNodeNaam(TDbConnection& db, const rGroepNode& node) {
  const rNiveau& n = Niveau(node.niveau);
  // Categories keep their name in Categorie. In Subcategorieen a column of that name holds the
  // parent instead, so the choice cannot be made by column name alone.
  const QString kolom = node.niveau == gnCategorie ? QStringLiteral("Categorie") : QStringLiteral("Omschrijving");
  const TDbResult r =
      db.Execute(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                     .arg(kolom, db.Quote(QString::fromLatin1(n.tabel)), db.Quote(QString::fromLatin1(n.nummer))),
                 {node.nummer});
  return r.rows.empty() ? QString() : r.rows.front()[0].ToText();
}

int VolgordeVoorNieuweNode(TDbConnection& db, tGroepNiveau niveau, int geselecteerd) {
  const rNiveau& n = Niveau(niveau);
  const QString tabel = db.Quote(QString::fromLatin1(n.tabel));
  const QString nummer = db.Quote(QString::fromLatin1(n.nummer));
  TDbTransaction transactie(db);
  // This moves every row of the table, whatever its parent, so it suits only the groups, which
  // have none.
  if (geselecteerd <= 0) {
    // Without a selection (groups only) the new node goes first.
    db.Execute(QStringLiteral("UPDATE %1 SET Volgorde = COALESCE(Volgorde, 0) + 1").arg(tabel));
    transactie.Commit();
    return 0;
  }
  QStringList velden{QStringLiteral("COALESCE(Volgorde, 0)")};
  for (const QString& o : n.ouders)
    velden << db.Quote(o);
  const TDbResult sel =
      db.Execute(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(velden.join(QStringLiteral(", ")), tabel, nummer),
                 {geselecteerd});
  // The selected node no longer exists: nothing is moved and the new node gets 0.
  if (sel.rows.empty())
    return 0;
  const TDbRow& rij = sel.rows.front();
  const qint64 v = rij[0].ToInt64();
  // After the selected node means a higher order, or the same order with a higher number. With 5
  // selected at order 3, sibling 8 at 3 goes to 4 and sibling 9 at 4 goes to 5. The new node also
  // gets 3 and follows 5 as long as its own number is higher.
  QString waar = QStringLiteral("(COALESCE(Volgorde, 0) > ? OR (COALESCE(Volgorde, 0) = ? AND %1 > ?))").arg(nummer);
  QList<TDbValue> p{v, v, geselecteerd};
  for (int i = 0; i < n.ouders.size(); ++i) {
    waar += QStringLiteral(" AND %1 = ?").arg(db.Quote(n.ouders[i]));
    // Column 0 of the selected row is its order, so the parent values start at column 1.
    p << rij[i + 1];
  }
  db.Execute(QStringLiteral("UPDATE %1 SET Volgorde = COALESCE(Volgorde, 0) + 1 WHERE %2").arg(tabel, waar), p);
  transactie.Commit();
  return static_cast<int>(v);
}

// An empty choice gives an empty text, which WinkelGroepenUitTekst reads back as an empty list.
QString WinkelGroepenTekst(const QList<int>& gemarkeerd) {
  QStringList delen;
  for (const int g : gemarkeerd)
    delen << QString::number(g);
  return delen.join(QLatin1Char(','));
}

QList<int> WinkelGroepenUitTekst(const QString& tekst) {
  QList<int> groepen;
  // Lenient reading: empty parts, parts that are no number and repeats are dropped and the first
  // order is kept, so "3, 7,,x,3" gives 3 and 7.
  for (const QString& deel : tekst.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int g = deel.trimmed().toInt(&ok);
    if (ok && !groepen.contains(g))
      groepen << g;
  }
  return groepen;
}

}  // namespace brevanto
