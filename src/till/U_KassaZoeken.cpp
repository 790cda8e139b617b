#include "till/U_KassaZoeken.h"

#include "catalogue/U_Prijs.h"
#include "platform/db/U_DataSet.h"
#include "platform/db/U_DbPagedQuery.h"
#include "platform/db/U_DbText.h"

namespace brevanto {

QString KassaZoekKolom(tKassaZoekVeld veld) {
  switch (veld) {
    case tKassaZoekVeld::Barcode:
      return QStringLiteral("Barcode");
    case tKassaZoekVeld::Artikelcode:
      return QStringLiteral("Artikelcode");
    case tKassaZoekVeld::Artikelcode2:
      return QStringLiteral("Artikelcode2");
    case tKassaZoekVeld::Omschrijving:
      break;
  }
  return QStringLiteral("Omschrijving");
}

QString KassaZoekPatroon(const QString& tekst, bool bevat) {
  const QString kern = EscapeLike(tekst) + QLatin1Char('%');
  return bevat ? QLatin1Char('%') + kern : kern;
}

rKassaZoekOpdracht KassaZoekOpdracht(tKassaZoekVeld veld, const QString& tekst, bool bevat) {
  // The column name comes from our own list, never from the user; the
  // pattern and the flags are bound.
  const QString kolom = KassaZoekKolom(veld);
  rKassaZoekOpdracht o;
  o.sql = QStringLiteral(
              "SELECT A.Nummer, A.Omschrijving, A.Barcode, A.Prijs, A.Artikelcode, A.Artikelcode2, A.Maat, "
              "A.IsSnelkoppeling, A.BTWTarief, B.Hoogte AS BTWHoogte "
              "FROM Artikels A LEFT OUTER JOIN BTW B ON B.Naam = A.BTWTarief "
              "WHERE A.%1 LIKE ? ESCAPE '\\' "
              "AND (A.Artikelgroep IS NULL OR A.Artikelgroep <> ?) "
              "AND (A.IsSnelkoppeling IS NULL OR A.IsSnelkoppeling = ?)")
              .arg(kolom);
  o.params = {TDbValue(KassaZoekPatroon(tekst, bevat)), TDbValue(-2), TDbValue(false)};
  return o;
}

void KassaZoekenOpenen(TDbPagedQuery& query, tKassaZoekVeld veld, const QString& tekst, bool bevat) {
  query.Close();
  const rKassaZoekOpdracht o = KassaZoekOpdracht(veld, tekst, bevat);
  query.SetStatement(o.sql, o.params);
  query.SetKeyFields({QStringLiteral("Nummer")});
  query.SetIndexFieldNames(QStringLiteral("Omschrijving;Nummer"));
  if (!query.FindField(QStringLiteral("PrijsIncBTW")))
    query.AddCalculatedField(QStringLiteral("PrijsIncBTW"), ftDecimal);
  query.OnCalcFields = [](TDataSet& ds) {
    const TField& prijs = ds.FieldByName(QStringLiteral("Prijs"));
    const Currency metBtw = PrijsIncBTWVanArtikel(static_cast<int>(ds.FieldByName(QStringLiteral("Nummer")).AsInteger()),
                                                  prijs.IsNull() ? Currency() : prijs.AsCurrency());
    ds.FieldByName(QStringLiteral("PrijsIncBTW")).SetAsCurrency(metBtw.RoundedTo(2));
  };
  query.Open();
}

void KassaArtikelTekstFilter(TDataSet& artikelen, int keuze, const QString& tekst) {
  const QString kolom = keuze == 1   ? QStringLiteral("Barcode")
                        : keuze == 2 ? QStringLiteral("Artikelcode")
                        : keuze == 3 ? QStringLiteral("Artikelcode2")
                                     : QStringLiteral("Omschrijving");
  artikelen.SetFiltered(false);
  artikelen.SetFilterCondition(QStringLiteral("(%1 LIKE ?) AND ((Artikelgroep IS NULL) OR (Artikelgroep <> -2))")
                                   .arg(kolom),
                               {TDbValue(KassaZoekPatroon(tekst, true))});
  artikelen.SetFiltered(true);
}

}  // namespace brevanto
