#include "catalogue/variants/U_Varianten.h"

#include <QFile>
#include <QLocale>
#include <QSet>
#include <QStringList>
#include <QTemporaryFile>

#include "catalogue/options/U_Opties.h"
#include "data/administrations/U_Mappen.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_Images.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbError.h"
#include "sales/stock/U_DataMod_Mut.h"

namespace brevanto {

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

int ArtikelOmschrijvingBreedte(TDbConnection& db) {
  if (const std::optional<TDbTableDef> tabel = db.ReadTable(QStringLiteral("Artikels")))
    for (const TDbColumnDef& k : tabel->columns)
      if (k.name.compare(QLatin1String("Omschrijving"), Qt::CaseInsensitive) == 0 && k.size > 0)
        return k.size;
  return 100;
}

rVariantUitkomst VariantAanmaken(TDbConnection& db, const rNieuweVariant& v) {
  rVariantUitkomst uit;
  const TDbResult moeder =
      db.Execute(QStringLiteral("SELECT Omschrijving, BTWTarief FROM Artikels WHERE Nummer = ?"), {v.moeder});
  if (moeder.IsEmpty())
    throw EDatabaseError(dbeNotFound, QStringLiteral("The main article no longer exists"));
  const QString omschrijving = VariantOmschrijving(moeder.rows[0][0].ToText(), v.variantOmschrijving);
  const int breedte = ArtikelOmschrijvingBreedte(db);
  if (omschrijving.size() > breedte) {
    uit.teVeel = static_cast<int>(omschrijving.size()) - breedte;
    return uit;
  }

  QStringList gemaakt;  // picture files written while the transaction is open
  try {
    TDbTransaction tx(db);
    const int artikel = static_cast<int>(
        db.Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving, Artikelcode, Barcode, Prijs, Inkoopprijs, "
                                  "Gewicht, BTWTarief, Artikelgroep, Categorie, Subcategorie) VALUES (?, ?, ?, ?, ?, "
                                  "?, ?, -4, NULL, NULL) RETURNING Nummer"),
                   {omschrijving, v.artikelcode, v.barcode, TDbValue::Decimal(BedragUitInvoer(v.prijs).Raw()),
                    TDbValue::Decimal(BedragUitInvoer(v.inkoopprijs).Raw()),
                    TDbValue::Decimal(BedragUitInvoer(v.gewicht).Raw()), moeder.rows[0][1]})
            .Scalar()
            .ToInt64());
    db.Execute(QStringLiteral("UPDATE Artikels SET snelkopmoeder = Nummer WHERE Nummer = ?"), {artikel});

    if (!v.afbeelding.isNull() && v.afbeelding.width() >= 2 && v.afbeelding.height() >= 2) {
      const QByteArray formaat = v.afbeelding.isNull() ? QByteArray() : v.afbeeldingFormaat.toLower();
      const QString extensie = formaat == "gif"   ? QStringLiteral(".gif")
                               : formaat == "png" ? QStringLiteral(".png")
                                                  : QStringLiteral(".jpg");
      QTemporaryFile tijdelijk(GeefAdminTempMap() + QStringLiteral("/variantXXXXXX") + extensie);
      if (!tijdelijk.open() || !v.afbeelding.save(&tijdelijk, extensie == QLatin1String(".jpg")   ? "JPEG"
                                                              : extensie == QLatin1String(".png") ? "PNG"
                                                                                                  : "GIF"))
        throw EDatabaseError(dbeInvalidState, QStringLiteral("The picture cannot be written"));
      tijdelijk.close();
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
        gemaakt << doel;
        if (!ResizeImageFile(tijdelijk.fileName(), doel, m.maat, m.maat, rmScale, rsAutomatic, false, false, false))
          throw EDatabaseError(dbeInvalidState, QStringLiteral("The picture cannot be resized"));
        db.Execute(QStringLiteral("UPDATE Artikels SET %1 = ? WHERE Nummer = ?").arg(QLatin1String(m.kolom)),
                   {naam, artikel});
      }
    }

    if (v.voorraad > 0)
      Mutatie_WijzigingInkoopAantal(artikel, vovVerhoging, Currency(), Currency::FromInteger(v.voorraad), nullptr, -1,
                                    QDateTime(), true);

    if (v.optievariantNummer >= 0) {
      db.Execute(QStringLiteral("UPDATE artikeloptievarianten2 SET variantartikelnr = ? WHERE artikelnr = ? AND "
                                "nummer = ?"),
                 {artikel, v.moeder, v.optievariantNummer});
    } else {
      db.Execute(QStringLiteral("INSERT INTO Artikelvarianten (Artikel, Volgorde, Variant) VALUES (?, 10000, ?)"),
                 {v.moeder, artikel});
    }
    ArtikelGewijzigdMarkeren(db, v.moeder);
    tx.Commit();
    uit.artikel = artikel;
  } catch (...) {
    for (const QString& f : gemaakt)
      QFile::remove(f);
    throw;
  }
  return uit;
}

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
  const std::function<void(int, rOptieVariantCombinatie)> walk = [&](int lijst, rOptieVariantCombinatie c) {
    if (lijst == 4 || lijsten[lijst].isEmpty()) {
      if (lijst == 0)
        return;  // no first list: no combinations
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
  const int breedte = metArtikelen ? ArtikelOmschrijvingBreedte(db) : 100;
  // Batches keep the disk from syncing once per combination.
  constexpr int kPerTransactie = 250;
  int geschreven = 0;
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
        if (e.ErrorCode() != dbeDuplicateKey)
          throw;
        continue;
      }
      if (rij.IsEmpty())
        continue;
      ++inBatch;
      if (!metArtikelen)
        continue;
      const TDbValue variant =
          db.Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving, Prijs, BTWTarief, Artikelgroep, Categorie, "
                                    "Subcategorie) VALUES (?, ?, ?, -4, NULL, NULL) RETURNING Nummer"),
                     {(omschrijving + QStringLiteral(" - ") + tekst).left(breedte), prijs, tarief})
              .Scalar();
      db.Execute(QStringLiteral("UPDATE Artikels SET snelkopmoeder = Nummer WHERE Nummer = ?"), {variant});
      db.Execute(QStringLiteral("UPDATE artikeloptievarianten2 SET variantartikelnr = ? WHERE artikelnr = ? AND "
                                "nummer = ?"),
                 {variant, artikel, rij.Scalar()});
    }
    tx.Commit();
    geschreven += inBatch;
    if (voortgang)
      voortgang(std::min<int>(begin + kPerTransactie, nieuw.size()), nieuw.size());
  }
  return geschreven;
}

void VariantArtikelVerwijderen(TDbConnection&, int) {
  // The link must not go while its article stays half-deleted: it fails whole.
  BR_NOT_BUILT_YET_FAIL("VariantArtikelVerwijderen");
}

void VariantenKopierenVanMoeder(TDbConnection&, int) {
  BR_NOT_BUILT_YET_FAIL("VariantenKopierenVanMoeder");
}

}  // namespace brevanto
