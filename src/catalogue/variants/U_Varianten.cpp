/*
 * Creates, copies to, converts and removes the variant articles of a mother article. A plain
 * variant is linked by a row in Artikelvarianten, an option variant by variantartikelnr in
 * artikeloptievarianten2. Articles made here get Artikelgroep -4, and the removal of a single
 * variant relies on that to spare articles that were merely linked. Creating, converting and
 * removing each commit as one unit and mark the mother as changed. Writing option combinations
 * commits per batch, and copying to the variants handles its files before it opens its
 * transaction.
 */
#include "catalogue/variants/U_Varianten.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStringList>
#include <QTemporaryFile>

#include "catalogue/mediablocks/U_MediaBlokMap.h"
#include "catalogue/options/U_Opties.h"
#include "data/administrations/U_Mappen.h"
#include "data/maintenance/U_VerwijderRonde.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_Constanten.h"
#include "foundation/U_Images.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbError.h"
#include "sales/stock/U_DataMod_Mut.h"

namespace brevanto {

// Reads an amount in the user's locale first and in the plain form of Currency second. With Dutch
// settings "1.234,50" becomes "1234.50", while "12.50" is no valid grouping there and goes
// unchanged to the second attempt. Empty or unreadable text gives a default Currency and no error.
Currency BedragUitInvoer(const QString& tekst) {
  const QString t = tekst.trimmed();
  if (t.isEmpty())
    return {};
  const QLocale locale;
  bool ok = false;
  locale.toDouble(t, &ok);
  if (ok) {
    // Checked in the user's form; converted exactly, never through a double.
    QString genormaliseerd = t;
    // Group separators go first. In the other order "1.234,50" would turn into "1.234.50" and then
    // lose both points, giving 123450.
    genormaliseerd.remove(locale.groupSeparator());
    genormaliseerd.replace(locale.decimalPoint(), QStringLiteral("."));
    if (const std::optional<Currency> c = Currency::TryFromText(genormaliseerd))
      return *c;
  }
  if (const std::optional<Currency> c = Currency::TryFromText(t))
    return *c;
  return {};
}

QString VariantOmschrijving(const QString& moederOmschrijving, const QString& variant) {
  return moederOmschrijving + QStringLiteral(" - ") + variant;
}

// The width comes from the table definition, so length checks follow the database at hand. The
// default applies when the table cannot be read, the column is not found or it has no positive
// size.
int KolomBreedte(TDbConnection& db, const QString& tabel, const QString& kolom, int standaard) {
  if (const std::optional<TDbTableDef> def = db.ReadTable(tabel))
    for (const TDbColumnDef& k : def->columns)
      if (k.name.compare(kolom, Qt::CaseInsensitive) == 0 && k.size > 0)
        return k.size;
  return standaard;
}

int ArtikelOmschrijvingBreedte(TDbConnection& db) {
  return KolomBreedte(db, QStringLiteral("Artikels"), QStringLiteral("Omschrijving"), 100);
}

// Makes the article, its pictures, its opening stock and its link to the mother, or nothing. The
// mother and the length are checked before the transaction opens; a missing mother throws, too
// long a description returns through teVeel with no article made.
rVariantUitkomst VariantAanmaken(TDbConnection& db, const rNieuweVariant& v) {
  rVariantUitkomst uit;
  const TDbResult moeder =
      db.Execute(QStringLiteral("SELECT Omschrijving, BTWTarief FROM Artikels WHERE Nummer = ?"), {v.moeder});
  if (moeder.IsEmpty())
    throw EDatabaseError(dbeNotFound, QStringLiteral("The main article no longer exists"));
  const QString omschrijving = VariantOmschrijving(moeder.rows[0][0].ToText(), v.variantOmschrijving);
  const int breedte = ArtikelOmschrijvingBreedte(db);
  // With a width of 100, a combined description of 104 characters gives teVeel 4. The text is
  // refused and not cut, so the user decides what to drop.
  if (omschrijving.size() > breedte) {
    uit.teVeel = static_cast<int>(omschrijving.size()) - breedte;
    return uit;
  }

  // A rollback does not undo files, so their paths are remembered for the handler below.
  QStringList gemaakt;  // picture files written while the transaction is open
  try {
    // Declared inside the try block, so the transaction object is destroyed before the handler
    // starts deleting files.
    TDbTransaction tx(db);
    // RETURNING gives the new number at once; the picture names, the stock mutation and the link
    // all need it. The tax tariff is taken from the mother's row.
    const int artikel = static_cast<int>(
        db.Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving, Artikelcode, Barcode, Prijs, Inkoopprijs, "
                                  "Gewicht, BTWTarief, Artikelgroep, Categorie, Subcategorie) VALUES (?, ?, ?, ?, ?, "
                                  "?, ?, -4, NULL, NULL) RETURNING Nummer"),
                   {omschrijving, v.artikelcode, v.barcode, TDbValue::Decimal(BedragUitInvoer(v.prijs).Raw()),
                    TDbValue::Decimal(BedragUitInvoer(v.inkoopprijs).Raw()),
                    TDbValue::Decimal(BedragUitInvoer(v.gewicht).Raw()), moeder.rows[0][1]})
            .Scalar()
            .ToInt64());
    // A separate statement, because the article's own number is known only after the insert.
    db.Execute(QStringLiteral("UPDATE Artikels SET snelkopmoeder = Nummer WHERE Nummer = ?"), {artikel});

    // A picture less than 2 pixels wide or high is treated like no picture, and the article is
    // made without one.
    if (!v.afbeelding.isNull() && v.afbeelding.width() >= 2 && v.afbeelding.height() >= 2) {
      // The format is put in lower case before it is compared. A format without a case of its own,
      // such as bmp, or an empty one is stored as .jpg.
      const QByteArray formaat = v.afbeelding.isNull() ? QByteArray() : v.afbeeldingFormaat.toLower();
      const QString extensie = formaat == "gif"   ? QStringLiteral(".gif")
                               : formaat == "png" ? QStringLiteral(".png")
                                                  : QStringLiteral(".jpg");
      QTemporaryFile tijdelijk(GeefAdminTempMap() + QStringLiteral("/variantXXXXXX") + extensie);
      if (!tijdelijk.open() || !v.afbeelding.save(&tijdelijk, extensie == QLatin1String(".jpg")   ? "JPEG"
                                                              : extensie == QLatin1String(".png") ? "PNG"
                                                                                                  : "GIF"))
        throw EDatabaseError(dbeInvalidState, QStringLiteral("The picture cannot be written"));
      // Closing flushes the picture before ResizeImageFile opens it by name. The temporary file
      // exists until this block ends, so the three sizes can be made from it.
      tijdelijk.close();
      // The same name is used in the three folders: article 512 with a PNG gets 512.png in each.
      const QString naam = QString::number(artikel) + extensie;
      const struct {
        QString map;
        int maat;
        const char* kolom;
      } maten[] = {{GeefMapPicturesArticlesMini(), GetArticles_AddingPicture_DimMini(), "Fotomini"},
                   {GeefMapPicturesArticlesSmall(), GetArticles_AddingPicture_DimSmall(), "FotoKlein"},
                   {GeefMapPicturesArticlesBig(), GetArticles_AddingPicture_DimBig(), "FotoGroot"}};
      for (const auto& m : maten) {
        const QString doel = m.map + QLatin1Char('/') + naam;
        // Noted before the resize, so that a file left half-written by a failure is removed as
        // well.
        gemaakt << doel;
        if (!ResizeImageFile(tijdelijk.fileName(), doel, m.maat, m.maat, rmScale, rsAutomatic, false, false, false))
          throw EDatabaseError(dbeInvalidState, QStringLiteral("The picture cannot be resized"));
        db.Execute(QStringLiteral("UPDATE Artikels SET %1 = ? WHERE Nummer = ?").arg(QLatin1String(m.kolom)),
                   {naam, artikel});
      }
    }

    // Zero or negative stock makes no mutation. The article has to exist by now, because the
    // mutation is booked on its number.
    if (v.voorraad > 0)
      Mutatie_WijzigingInkoopAantal(artikel, vovVerhoging, Currency(), Currency::FromInteger(v.voorraad), nullptr, -1,
                                    QDateTime(), true);

    // The two links exclude each other: an option variant fills the existing row of its
    // combination, another variant gets a new row in Artikelvarianten.
    if (v.optievariantNummer >= 0) {
      db.Execute(QStringLiteral("UPDATE artikeloptievarianten2 SET variantartikelnr = ? WHERE artikelnr = ? AND "
                                "nummer = ?"),
                 {artikel, v.moeder, v.optievariantNummer});
    } else {
      // New links share Volgorde 10000. Lists sorted by Volgorde and then Nummer, as in
      // VariantenVan, therefore fall back on Nummer among them.
      db.Execute(QStringLiteral("INSERT INTO Artikelvarianten (Artikel, Volgorde, Variant) VALUES (?, 10000, ?)"),
                 {v.moeder, artikel});
    }
    ArtikelGewijzigdMarkeren(db, v.moeder);
    tx.Commit();
    // Filled in after the commit, so the number handed back belongs to a stored article.
    uit.artikel = artikel;
  } catch (...) {
    // Removes the files for which no article will exist, then passes the original exception on to
    // the caller.
    for (const QString& f : gemaakt)
      QFile::remove(f);
    throw;
  }
  return uit;
}

// Builds the combinations of up to four option lists, the first list changing slowest. S and M in
// list 1 with red and blue in list 2 give S/red, S/blue, M/red, M/blue. The first empty list ends
// the combination, so with list 2 empty the lines of lists 3 and 4 are not used.
QList<rOptieVariantCombinatie> OptieVariantCombinaties(TDbConnection& db, int artikel) {
  QList<QList<QPair<int, QString>>> lijsten;
  for (const char* tabel :
       {"Artikeloptieregels1", "Artikeloptieregels2", "Artikeloptieregels3", "Artikeloptieregels4"}) {
    QList<QPair<int, QString>> regels;
    const TDbResult r =
        db.Execute(QStringLiteral("SELECT Nummer, Optie FROM %1 WHERE Artikelnr = ? ORDER BY Volgorde, Nummer")
                       .arg(QLatin1String(tabel)),
                   {artikel});
    for (const TDbRow& rij : r.rows)
      regels << qMakePair(static_cast<int>(rij[0].ToInt64()), rij[1].ToText());
    lijsten << regels;
  }
  QList<rOptieVariantCombinatie> combinaties;
  QSet<QString> gezien;
  // The combination is passed by value, so each deeper level fills its own copy. Positions after
  // the last filled list keep the defaults of rOptieVariantCombinatie.
  const std::function<void(int, rOptieVariantCombinatie)> walk = [&](int lijst, rOptieVariantCombinatie c) {
    if (lijst == 4 || lijsten[lijst].isEmpty()) {
      if (lijst == 0)
        return;  // no first list: no combinations
      // The key uses the line numbers and not the texts: two lines that both read "Red" remain two
      // combinations.
      const QString sleutel =
          QStringLiteral("%1|%2|%3|%4").arg(c.nummer[0]).arg(c.nummer[1]).arg(c.nummer[2]).arg(c.nummer[3]);
      if (!gezien.contains(sleutel)) {
        gezien.insert(sleutel);
        combinaties << c;
      }
      return;
    }
    for (const auto& regel : lijsten[lijst]) {
      c.nummer[lijst] = regel.first;
      c.tekst[lijst] = regel.second;
      walk(lijst + 1, c);
    }
  };
  walk(0, rOptieVariantCombinatie{});

  return combinaties;
}

int OptieVariantenSchrijven(TDbConnection& db, int artikel, const QList<rOptieVariantCombinatie>& combinaties,
                            bool metArtikelen, const QString& omschrijving, const TDbValue& prijs,
                            const QString& tarief, const std::function<bool()>& doorgaan,
                            const std::function<void(int, int)>& voortgang) {
  // The same key is built for stored and new combinations. The separators keep 1, 23 apart from
  // 12, 3. Positions without an option must hold the same number on both sides, or a stored
  // combination would look new.
  const auto sleutel = [](int a, int b, int c, int d) {
    return QStringLiteral("%1|%2|%3|%4").arg(a).arg(b).arg(c).arg(d);
  };
  // The stored combinations, read once; only the others are written.
  QSet<QString> bestaand;
  for (const TDbRow& rij :
       db.Execute(
             QStringLiteral("SELECT optie1, optie2, optie3, optie4 FROM artikeloptievarianten2 WHERE artikelnr = ?"),
             {artikel})
           .rows)
    bestaand.insert(sleutel(static_cast<int>(rij[0].ToInt64()), static_cast<int>(rij[1].ToInt64()),
                            static_cast<int>(rij[2].ToInt64()), static_cast<int>(rij[3].ToInt64())));
  QList<rOptieVariantCombinatie> nieuw;
  for (const rOptieVariantCombinatie& c : combinaties)
    if (!bestaand.contains(sleutel(c.nummer[0], c.nummer[1], c.nummer[2], c.nummer[3])))
      nieuw << c;
  // The column width is looked up when articles are made too; otherwise the value is not used.
  const int breedte = metArtikelen ? ArtikelOmschrijvingBreedte(db) : 100;
  // Batches keep the disk from syncing once per combination.
  constexpr int kPerTransactie = 250;
  int geschreven = 0;
  // With 600 new combinations the batches hold 250, 250 and 100, and voortgang reports 250, 500
  // and 600 of 600. The question whether to go on is put between batches, so stopping keeps the
  // batches already committed and the return value counts them.
  for (int begin = 0; begin < nieuw.size(); begin += kPerTransactie) {
    if (doorgaan && !doorgaan())
      break;
    TDbTransaction tx(db);
    int inBatch = 0;
    for (int i = begin; i < std::min<int>(begin + kPerTransactie, nieuw.size()); ++i) {
      const rOptieVariantCombinatie& c = nieuw[i];
      QStringList delen;
      for (const QString& t : c.tekst)
        if (!t.isEmpty())
          delen << t;
      // Empty texts are left out, so a combination of two lists reads "S - Red" without trailing
      // dashes.
      const QString tekst = delen.join(QStringLiteral(" - "));
      TDbResult rij;
      try {
        // Another workstation may have stored the combination since it was
        // read: its key then refuses this one, which is skipped.
        TDbGuardedStatements bewaakt(db);
        rij = db.Execute(
            QStringLiteral("INSERT INTO artikeloptievarianten2 (artikelnr, optie1, optie2, optie3, optie4, optietext) "
                           "SELECT CAST(? AS INTEGER), CAST(? AS INTEGER), CAST(? AS INTEGER), CAST(? AS INTEGER), "
                           "CAST(? AS INTEGER), CAST(? AS VARCHAR(1024)) WHERE NOT EXISTS (SELECT 1 FROM "
                           "artikeloptievarianten2 WHERE artikelnr = ? AND optie1 = ? AND optie2 = ? AND optie3 = ? "
                           "AND optie4 = ?) RETURNING nummer"),
            {artikel, c.nummer[0], c.nummer[1], c.nummer[2], c.nummer[3], tekst.left(1024), artikel, c.nummer[0],
             c.nummer[1], c.nummer[2], c.nummer[3]});
      } catch (const EDatabaseError& e) {
        // Another database error leaves this batch uncommitted and goes to the caller; earlier
        // batches stay stored.
        if (e.ErrorCode() != dbeDuplicateKey)
          throw;
        continue;
      }
      // No returned row means that NOT EXISTS found the combination already present. It is not
      // counted and gets no article.
      if (rij.IsEmpty())
        continue;
      ++inBatch;
      if (!metArtikelen)
        continue;
      // The article follows its combination row, so a refused duplicate leaves no loose article
      // behind. Unlike in VariantAanmaken, too long a description is cut to the column's width,
      // since one long text should not stop the whole series.
      const TDbValue variant =
          db.Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving, Prijs, BTWTarief, Artikelgroep, Categorie, "
                                    "Subcategorie) VALUES (?, ?, ?, -4, NULL, NULL) RETURNING Nummer"),
                     {(omschrijving + QStringLiteral(" - ") + tekst).left(breedte), prijs, tarief})
              .Scalar();
      db.Execute(QStringLiteral("UPDATE Artikels SET snelkopmoeder = Nummer WHERE Nummer = ?"), {variant});
      // Closes the circle between the two inserts: the row number returned by the first now
      // receives the article number returned by the second.
      db.Execute(QStringLiteral("UPDATE artikeloptievarianten2 SET variantartikelnr = ? WHERE artikelnr = ? AND "
                                "nummer = ?"),
                 {variant, artikel, rij.Scalar()});
    }
    tx.Commit();
    // Added after the commit, so the result counts stored combinations.
    geschreven += inBatch;
    if (voortgang)
      voortgang(std::min<int>(begin + kPerTransactie, nieuw.size()), nieuw.size());
  }
  return geschreven;
}

// --- removing variants ------------------------------------------------------------------------------

rArtikelenVerwijderd VariantArtikelVerwijderen(TDbConnection& db, int moeder, int variant, bool metArtikel,
                                               int optievariantNummer) {
  // Stays at its defaults when just the link is removed, which is also what happens if the article
  // is missing or belongs to another group.
  rArtikelenVerwijderd uit;
  // One round: the article's delete, the link and the mark commit together,
  // and the article's files go after that commit.
  TVerwijderRonde ronde;
  VerwijderTransactieStarten(db);
  // The article itself is a candidate only on request. The comparison with moeder keeps a link
  // from the mother to itself from deleting the mother; such a link is simply removed.
  if (metArtikel && variant > 0 && variant != moeder) {
    // Only an article made as a variant goes; one linked from its own group stays.
    const TDbValue groep =
        db.Execute(QStringLiteral("SELECT Artikelgroep FROM Artikels WHERE Nummer = ?"), {variant}).Scalar();
    if (!groep.IsNull() && groep.ToInt64() == -4)
      uit = ArtikelenGecontroleerdVerwijderen({variant});
  }
  // An option variant loses its whole combination row here, not merely the article number in it.
  if (optievariantNummer >= 0)
    db.Execute(QStringLiteral("DELETE FROM artikeloptievarianten2 WHERE artikelnr = ? AND nummer = ?"),
               {moeder, optievariantNummer});
  else
    db.Execute(QStringLiteral("DELETE FROM Artikelvarianten WHERE Artikel = ? AND Variant = ?"), {moeder, variant});
  ArtikelGewijzigdMarkeren(db, moeder);
  ronde.Einde(true);
  return uit;
}

// --- copying to the variants --------------------------------------------------------------------------

QStringList VariantKopieOnderdelen() {
  // Each label stands for a part that VariantenKopierenVanMoeder tests with a vk flag, so a new
  // part needs an entry here and handling there.
  return {QStringLiteral("Verkoopprijs"),
          QStringLiteral("BTW-tarief"),
          QStringLiteral("Inkoopprijs"),
          QStringLiteral("Adviesprijs"),
          QStringLiteral("Staffelprijzen"),
          QStringLiteral("Feedprijs"),
          QStringLiteral("Afbeeldingen (mini t/m zoom)"),
          QStringLiteral("Mediablokken"),
          QStringLiteral("Hoofdleverancier"),
          QStringLiteral("Transport gewicht")};
}

namespace {

// The variants of a mother, each once, in the list's order; never the mother itself.
QList<int> VariantenVan(TDbConnection& db, int moeder) {
  QList<int> varianten;
  for (const TDbRow& rij :
       db.Execute(QStringLiteral("SELECT Variant FROM Artikelvarianten WHERE Artikel = ? ORDER BY Volgorde, Nummer"),
                  {moeder})
           .rows) {
    const int v = static_cast<int>(rij[0].ToInt64());
    // Rows 12, 15, 12 under mother 3 give 12, 15. A row that names mother 3 is passed over, so
    // callers can write to or delete the result without touching her.
    if (v > 0 && v != moeder && !varianten.contains(v))
      varianten << v;
  }
  return varianten;
}

// An amount the mother has not filled in is written to the variants as 0 and not as NULL.
TDbValue BedragOfNul(const TDbValue& v) {
  return v.IsNull() ? TDbValue::Decimal(0) : v;
}

}  // namespace

// Works in three steps: read the mother's values once, copy the files for each variant, then
// update the variants in one transaction. A file that cannot be copied is listed in nietGekopieerd
// and does not stop the rest. Without choices or variants nothing happens.
rVariantKopieUitkomst VariantenKopierenVanMoeder(TDbConnection& db, int moeder, unsigned keuzes) {
  rVariantKopieUitkomst uit;
  if (keuzes == 0)
    return uit;
  const QList<int> varianten = VariantenVan(db, moeder);
  if (varianten.isEmpty())
    return uit;

  // The columns, from a fixed list of names; the mother's values bound.
  QStringList kolommen{QStringLiteral("Prijs"),       QStringLiteral("BTWTarief"), QStringLiteral("Inkoopprijs"),
                       QStringLiteral("Adviesprijs"), QStringLiteral("feedprijs"), QStringLiteral("Leverancier"),
                       QStringLiteral("Gewicht")};
  // The first price step has no number in its column names, the others run from 2 to 10. The pairs
  // follow the seven fixed columns, so their positions start at 7; the code below addresses names
  // and values by these positions, and a column inserted earlier would shift them.
  for (int k = 1; k <= 10; ++k) {
    const QString n = k == 1 ? QString() : QString::number(k);
    kolommen << QStringLiteral("GrootafnameAantal") + n << QStringLiteral("GrootafnamePrijs") + n;
  }
  const TDbResult bron = db.Execute(
      QStringLiteral("SELECT %1 FROM Artikels WHERE Nummer = ?").arg(kolommen.join(QStringLiteral(", "))), {moeder});
  if (bron.IsEmpty())
    throw EDatabaseError(dbeNotFound, QStringLiteral("The main article no longer exists"));
  const TDbRow& m = bron.rows[0];
  QStringList zet;
  QList<TDbValue> waarden;
  // Name and value are added together because the placeholders are bound by position.
  const auto stuk = [&](const QString& kolom, const TDbValue& waarde) {
    zet << kolom + QStringLiteral(" = ?");
    waarden << waarde;
  };
  if (keuzes & vkVerkoopprijs)
    stuk(kolommen[0], BedragOfNul(m[0]));
  // The tariff is copied as it stands, NULL included, since zero would be a value of its own.
  if (keuzes & vkBTWTarief)
    stuk(kolommen[1], m[1]);
  if (keuzes & vkInkoopprijs)
    stuk(kolommen[2], BedragOfNul(m[2]));
  if (keuzes & vkAdviesprijs)
    stuk(kolommen[3], BedragOfNul(m[3]));
  // For k = 2 the positions are 11 and 12, GrootafnameAantal3 and GrootafnamePrijs3. A step
  // without a quantity on the mother is skipped, so the variant keeps what it has there.
  if (keuzes & vkStaffelprijzen)
    for (int k = 0; k < 10; ++k)
      if (!m[7 + 2 * k].IsNull()) {
        stuk(kolommen[7 + 2 * k], m[7 + 2 * k]);
        stuk(kolommen[8 + 2 * k], BedragOfNul(m[8 + 2 * k]));
      }
  if (keuzes & vkFeedprijs)
    stuk(kolommen[4], BedragOfNul(m[4]));
  // A mother without a supplier does not wipe the supplier of a variant.
  if ((keuzes & vkHoofdleverancier) && !m[5].IsNull() && m[5].ToInt64() > 0)
    stuk(kolommen[5], m[5]);
  if (keuzes & vkGewicht)
    stuk(kolommen[6], BedragOfNul(m[6]));

  // Pictures: per size the kinds the mother has, copied under the variant's
  // number; the last kind that exists names the size's column.
  struct rMaat {
    QString map;
    const char* kolom;
  };
  const QList<rMaat> maten{{GeefMapPicturesArticlesMini(), "Fotomini"},
                           {GeefMapPicturesArticlesSmall(), "FotoKlein"},
                           {GeefMapPicturesArticlesBig(), "FotoGroot"},
                           {GeefMapPicturesArticlesZoom(), "Fotozoom"}};
  // The order decides which name ends up in the column. With 3.png and 3.jpg for mother 3, variant
  // 12 gets both files and the column gets 12.jpg.
  static const char* const kSoorten[] = {".bmp", ".gif", ".png", ".jpg", ".jpeg"};
  QHash<int, QList<QPair<QString, QString>>> afbeeldingen;  // variant -> (column, name)
  for (const int v : varianten) {
    if (keuzes & vkAfbeeldingen) {
      for (const rMaat& maat : maten) {
        if (maat.map.isEmpty())
          continue;
        QString naam;
        for (const char* soort : kSoorten) {
          const QString bronBestand = maat.map + QLatin1Char('/') + QString::number(moeder) + QLatin1String(soort);
          if (!QFileInfo(bronBestand).isFile())
            continue;
          const QString doelNaam = QString::number(v) + QLatin1String(soort);
          if (FileCopy(bronBestand, maat.map + QLatin1Char('/') + doelNaam))
            naam = doelNaam;
          else
            uit.nietGekopieerd << maat.map + QLatin1Char('/') + doelNaam;
        }
        // When no file was copied for this size, its column is left out of the update and the
        // variant keeps its present picture name.
        if (!naam.isEmpty())
          afbeeldingen[v] << qMakePair(QLatin1String(maat.kolom), naam);
      }
    }
    if (keuzes & vkMediablokken) {
      // A kind's tree holds its language folders: one copy takes them all.
      for (const char* blok : {"s", "l"}) {
        const QString van = GeefMediablokMap(mbktArticles, QString::number(moeder), QLatin1String(blok), QString(),
                                             /*maken=*/false);
        const QString naar =
            GeefMediablokMap(mbktArticles, QString::number(v), QLatin1String(blok), QString(), /*maken=*/false);
        QString fout;
        // An empty path on either side skips the copy without a report; a failed copy adds its
        // error text to the list.
        if (!van.isEmpty() && !naar.isEmpty() && !TMediaBlokMap::Kopieren(van, naar, &fout))
          uit.nietGekopieerd << fout;
      }
    }
  }

  // Opened after the file work, so slow copying does not keep a transaction open.
  TDbTransaction tx(db);
  for (const int v : varianten) {
    // Each variant starts from a copy of the shared values, because the picture names added to it
    // differ per variant.
    QStringList stukken = zet;
    QList<TDbValue> params = waarden;
    for (const auto& [kolom, naam] : afbeeldingen.value(v)) {
      stukken << kolom + QStringLiteral(" = ?");
      params << naam;
    }
    // With media blocks as the sole choice there are no columns to set, and an UPDATE with an
    // empty SET would be invalid. The variant is still marked and counted. Its number is bound
    // last, for the WHERE.
    if (!stukken.isEmpty()) {
      params << v;
      db.Execute(QStringLiteral("UPDATE Artikels SET %1 WHERE Nummer = ?").arg(stukken.join(QStringLiteral(", "))),
                 params);
    }
    // Here the variants are marked as changed and not the mother, whose data was only read.
    ArtikelGewijzigdMarkeren(db, v);
    ++uit.varianten;
  }
  tx.Commit();
  return uit;
}

// --- the type change to option variant --------------------------------------------------------------

QString OptieTekstVanVariant(const QString& moederOmschrijving, const QString& variantOmschrijving, int positie) {
  // Takes the mother's name off the front of the variant's. Under "Shirt", both "Shirt - Red" and
  // "Shirt Red" give "Red", and "Blue" stays "Blue". A variant named just "Shirt" leaves nothing
  // and gets its position, such as "3", so the option text is not empty.
  const QString moeder = moederOmschrijving.trimmed();
  const QString variant = variantOmschrijving.trimmed();
  const QString voor = moeder + QStringLiteral(" - ");
  QString tekst;
  // The full prefix is tried before the bare name. An empty mother name is kept out of the second
  // test, because an empty prefix matches any text.
  if (variant.startsWith(voor, Qt::CaseInsensitive)) {
    tekst = variant.mid(voor.size());
  } else if (!moeder.isEmpty() && variant.startsWith(moeder, Qt::CaseInsensitive)) {
    tekst = variant.mid(moeder.size());
    while (!tekst.isEmpty() && (tekst.front().isSpace() || tekst.front() == QLatin1Char('-')))
      tekst.remove(0, 1);
  } else {
    tekst = variant;
  }
  tekst = tekst.trimmed();
  return tekst.isEmpty() ? QString::number(positie) : tekst;
}

// Turns the plain variants of an article into option variants on a single option list named
// lijstNaam. The variant articles stay as they are; what changes is how the mother refers to them.
// The result is the number of variants converted.
int VariantenNaarOptievariantenOmzetten(TDbConnection& db, int artikel, const QString& lijstNaam) {
  TDbTransaction tx(db);
  const TDbResult moeder = db.Execute(QStringLiteral("SELECT Omschrijving FROM Artikels WHERE Nummer = ?"), {artikel});
  if (moeder.IsEmpty())
    throw EDatabaseError(dbeNotFound, QStringLiteral("The article no longer exists"));
  const QString omschrijving = moeder.rows[0][0].ToText();
  // Read before the changes below, since the links are deleted at the end. The join drops links
  // whose article no longer exists, and a link to the mother herself is left out.
  const TDbResult varianten =
      db.Execute(QStringLiteral("SELECT v.Variant, a.Omschrijving FROM Artikelvarianten v JOIN Artikels a ON "
                                "a.Nummer = v.Variant WHERE v.Artikel = ? AND v.Variant <> v.Artikel ORDER BY "
                                "v.Volgorde, v.Nummer"),
                 {artikel});

  const int naamBreedte = KolomBreedte(db, QStringLiteral("Artikels"), QStringLiteral("Optie1"), 50);
  // List 1 gets the given name, cut to the column's width, and the names of the other lists are
  // cleared.
  QStringList namen{QStringLiteral("Optie1 = ?")};
  for (int n = 2; n <= kOptielijsten; ++n)
    namen << QStringLiteral("Optie%1 = NULL").arg(n);
  db.Execute(
      QStringLiteral("UPDATE Artikels SET %1, articletype = 3 WHERE Nummer = ?").arg(namen.join(QStringLiteral(", "))),
      {lijstNaam.left(naamBreedte), artikel});
  // Old option lines and their language rows are cleared for each list, so list 1 will hold just
  // the lines made below.
  for (int n = 1; n <= kOptielijsten; ++n) {
    db.Execute(QStringLiteral("DELETE FROM %1 WHERE Artikelnr = ?").arg(OptieregelTalenTabel(n)), {artikel});
    db.Execute(QStringLiteral("DELETE FROM %1 WHERE Artikelnr = ?").arg(OptieregelTabel(n)), {artikel});
  }

  const int regelBreedte = KolomBreedte(db, OptieregelTabel(1), QStringLiteral("Optie"), 50);
  int positie = 0;
  // The position rises with each row and serves twice: as the option text when a name leaves
  // nothing over, and as the count returned.
  for (const TDbRow& rij : varianten.rows) {
    ++positie;
    // Cut once, so the option line and the optietext of its combination carry the same text.
    const QString tekst = OptieTekstVanVariant(omschrijving, rij[1].ToText(), positie).left(regelBreedte);
    const TDbValue regel =
        db.Execute(QStringLiteral("INSERT INTO %1 (Artikelnr, Volgorde, Optie) VALUES (?, 10000, ?) RETURNING Nummer")
                       .arg(OptieregelTabel(1)),
                   {artikel, tekst})
            .Scalar();
    // One list is in use, so positions 2 to 4 get -1. The existing variant article is linked at
    // once through variantartikelnr.
    db.Execute(QStringLiteral("INSERT INTO artikeloptievarianten2 (artikelnr, optie1, optie2, optie3, optie4, "
                              "variantartikelnr, optietext) VALUES (?, ?, -1, -1, -1, ?, ?)"),
               {artikel, regel, rij[0], tekst});
  }
  // The old links go after each of them has its option row, within the same transaction, so a
  // failure leaves the old arrangement in place.
  db.Execute(QStringLiteral("DELETE FROM Artikelvarianten WHERE Artikel = ?"), {artikel});
  ArtikelGewijzigdMarkeren(db, artikel);
  tx.Commit();
  return positie;
}

// Deletes the variants' articles, empties the list of links and sets articletype to 3, the value
// that the conversion above also sets.
rArtikelenVerwijderd AlleVariantenVerwijderen(TDbConnection& db, int artikel) {
  TVerwijderRonde ronde;
  VerwijderTransactieStarten(db);
  // The list has to be read before the links are deleted on the next step. VariantenVan leaves out
  // the mother, so she is not among the articles handed over for deletion.
  const rArtikelenVerwijderd uit = ArtikelenGecontroleerdVerwijderen(VariantenVan(db, artikel));
  db.Execute(QStringLiteral("DELETE FROM Artikelvarianten WHERE Artikel = ?"), {artikel});
  db.Execute(QStringLiteral("UPDATE Artikels SET articletype = 3 WHERE Nummer = ?"), {artikel});
  ArtikelGewijzigdMarkeren(db, artikel);
  // Reached when no step has thrown; until then the deletes, the type change and the mark are
  // still pending together.
  ronde.Einde(true);
  return uit;
}

}  // namespace brevanto
