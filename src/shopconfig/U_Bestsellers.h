#pragma once
// Two small services of the shop configuration: the best-selling articles of
// a recent period (the promotion generator fills a promotion with them) and
// the payment link of an invoice, asked of the shop's REST API.

#include "platform/base/U_Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace brevanto {

// The article numbers sold most over the period, best first: 0 the last 7
// days, 1 the last month, 2 the last 3 months, 3 the last 6 months, 4 the
// last 12 months, each counted back from today. At most maximum rows are
// walked; a row without an article number is skipped but counts. Equal sums
// go by the highest single invoice amount, then by article number. With
// webshopOnly only articles published in the webshop. Another period gives
// an empty list without a query.
QStringList BestsellersOpvragen(int period, int maximum, bool webshopOnly);
// The first day counted for the period, from the given day; invalid for a
// period outside 0 to 4.
QDate BestsellersBegin(int period, const QDate& vandaag);

// The body of a payment request: amount, description and the order reference
// padded to 13 characters with "0", byte for byte as the shop reads it.
QString BetaalverzoekBody(const QString& description, const QString& orderReference, Currency amount);
// The payment link of an order, asked of the shop's REST API (no preview);
// empty when the reply holds no "link" or cannot be read. A shop that did
// not answer raises EShopApiFout.
QString BetaalverzoekLinkOphalen(const QString& shop, const QString& description, const QString& orderReference,
                                 Currency amount);

}  // namespace brevanto
