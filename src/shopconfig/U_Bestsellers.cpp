/*
 * Ranks articles by the quantity invoiced since the start of a period, and fetches a payment link
 * by posting a small JSON body to the shop. The ranking is sorted by the database and cut to
 * length while its rows are walked. The link is the one field taken from the shop's reply.
 */
#include "shopconfig/U_Bestsellers.h"

#include "data/datamodule/U_MBQuery.h"
#include "foundation/U_JSONHelpers.h"
#include "foundation/U_TextHelpers.h"
#include "weborders/U_API.h"

namespace brevanto {

// addMonths falls back to the last day of a shorter month: 31 May less three months is the last
// day of February. The null date for another period is what BestsellersOpvragen tests before it
// builds a query.
QDate BestsellersBegin(int period, const QDate& vandaag) {
  switch (period) {
    case 0:
      return vandaag.addDays(-7);
    case 1:
      return vandaag.addMonths(-1);
    case 2:
      return vandaag.addMonths(-3);
    case 3:
      return vandaag.addMonths(-6);
    case 4:
      return vandaag.addMonths(-12);
    default:
      return {};
  }
}

QStringList BestsellersOpvragen(int period, int maximum, bool webshopOnly) {
  QStringList lijst;
  const QDate begin = BestsellersBegin(period, QDate::currentDate());
  if (!begin.isValid() || maximum <= 0)
    return lijst;
  TMBQuery query;
  query.AddSQL(QStringLiteral("Select FA.Artikelnr, MAX(FA.Bedrag) as Maxim, "));
  query.AddSQL(QStringLiteral("SUM(FA.Aantal) as Som "));
  query.AddSQL(QStringLiteral("from Factuurartikel FA "));
  query.AddSQL(QStringLiteral("INNER JOIN Factuur F ON FA.FactuurReferentieNummer = F.Nummer "));
  query.AddSQL(QStringLiteral("INNER JOIN Artikels A ON A.Nummer = FA.Artikelnr "));
  // The invoice's date: both tables have a Datum.
  query.AddSQL(QStringLiteral("where F.Datum >= :Begin "));
  if (webshopOnly)
    query.AddSQL(QStringLiteral("and A.OpnemenInWebShop = :InWebShop "));
  query.AddSQL(QStringLiteral("Group by FA.Artikelnr "));
  // Full ties by article number, so that both engines give the same order.
  query.AddSQL(QStringLiteral("Order by Som desc, Maxim desc, FA.Artikelnr"));
  // Bound after the whole text is assembled; InWebShop is bound under the same condition that
  // added its clause.
  query.ParamByName(QStringLiteral("Begin")).SetAsDate(begin);
  if (webshopOnly)
    query.ParamByName(QStringLiteral("InWebShop")).SetAsBoolean(true);
  query.Open();
  if (!query.Active())
    return lijst;
  // The limit counts rows, not results: with maximum 10 and one row without a number the list
  // holds 9.
  for (int rij = 0; rij < maximum && !query.Eof(); ++rij, query.Next()) {
    const QString nummer = query.FieldByName(QStringLiteral("Artikelnr")).AsString();
    if (!nummer.isEmpty())
      lijst << nummer;
  }
  return lijst;
}

QString BetaalverzoekBody(const QString& description, const QString& orderReference, Currency amount) {
  // The amount goes in as a bare JSON number, while both texts pass through JSONString. Order
  // "12345" becomes "0000000012345".
  return QStringLiteral("{\"amount\": ") + amount.ToText() + QStringLiteral(", \"description\": ") +
         JSONString(description) + QStringLiteral(", \"order_id\": ") +
         JSONString(PadLeft(orderReference, QLatin1Char('0'), 13)) + QLatin1Char('}');
}

QString BetaalverzoekLinkOphalen(const QString& shop, const QString& description, const QString& orderReference,
                                 Currency amount) {
  int status = -1;
  QString antwoord;
  PostShopApiV2(kShopApiPaymentRequest, BetaalverzoekBody(description, orderReference, amount), QString(), false, shop,
                status, antwoord);
  TJSONObject object;
  JSONObjectParsen(antwoord, object);
  return JSONWaarde(object, QStringLiteral("link"), false, true);
}

}  // namespace brevanto
