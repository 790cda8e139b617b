#include "catalogue/variants/U_Varianten.h"

#include <QFile>
#include <QLocale>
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

void VariantArtikelVerwijderen(TDbConnection&, int) {
  // The link must not go while its article stays half-deleted: it fails whole.
  BR_NOT_BUILT_YET_FAIL("VariantArtikelVerwijderen");
}

void VariantenKopierenVanMoeder(TDbConnection&, int) {
  BR_NOT_BUILT_YET_FAIL("VariantenKopierenVanMoeder");
}

}  // namespace brevanto
