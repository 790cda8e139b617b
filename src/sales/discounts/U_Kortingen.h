#pragma once
// Discounts on the current sale: its lines priced again for the customer
// with the combination offers, the discount on the order total, and
// discount coupons with the count of their uses.

#include "foundation/U_Currency.h"

#include <QString>

#include <functional>

namespace brevanto {

// Every line nobody priced by hand gets the customer's current price for
// its quantity again; an article whose base article is on the sale gets the
// combination offer's price when that is lower.
void KortingenToepassenOpVerkopen();
// The line of the discount on the order total, rebuilt: the old one goes,
// a new one comes when the coupon base reaches a level.
void OrderkortingToepassen();
// Adds the line of the coupon with that code to the current sale and counts
// its use, together; false (and the user told why) when the coupon does not
// apply or has no use left.
bool Kortingsbon_ToepassenOpActieveVerkoop(const QString& cCouponCode);
// Counts one use of the coupon with that code (a web order's, whose use
// happened online): never below 0; unknown codes and unlimited coupons stay.
void Kortingsbon_GebruikRegistreren(const QString& cBoncode);

// The discount of a level: a percentage of the base, or an amount.
Currency OrderkortingVan(Currency basis);

// Test-only: called at named points of a coupon's application ("geteld":
// its use is counted, the transaction still open).
void Kortingsbon_SetTestHook(std::function<void(const char*)> hook);

}  // namespace brevanto
