#pragma once
// Coupons without a window: the cleaning of a typed code, the rule that says
// whether a code is free, the store that checks and writes in one
// transaction, and the shop account a coupon customer needs.
//
// Two workstations that accept the same new code at once must not both store
// it: the key of the table (code, number) lets any number of equal codes in,
// so the check and the post run under a named lock of the transaction keyed
// on the code as the column compares it (folded), which every workstation
// takes before it counts.

#include <QString>

#include <functional>

namespace brevanto {

class TDbConnection;
class TMBTable;

// Every character other than "0" to "9", "A" to "Z", "a" to "z" and "_"
// becomes one "_" (also a character outside the basic plane).
QString KortingsboncodeOpschonen(const QString& code);

// The coupons whose code equals that one as the column compares it (without
// regard to case), counted by the key that leads with the code.
int KortingsboncodeAantal(TDbConnection& db, const QString& code);

// Whether a code counted that many times may be stored: a new coupon needs
// it unused; an edited coupon whose code is unchanged (equal, case included,
// to the code it had when the dialog opened, or that code empty) may find
// itself once; an edited coupon with a changed code needs it unused.
bool KortingsboncodeVrij(int aantal, bool nieuw, const QString& code, const QString& startcode);

// Stores the coupon being edited or inserted in the table when its code is
// free (the check and the post in one transaction under the code's lock);
// false, and the coupon left as it is, when the code is taken. A coupon
// that is neither edited nor inserted is left alone: true. A failing post
// rolls back and reaches the caller.
bool KortingsbonOpslaan(TMBTable& bonnen, const QString& startcode);

// The shop account of a customer who gets a customer-specific coupon: when
// its li_uuid is empty and its ShopCode is not, the shop converts the
// customer into an account and its id is stored in li_uuid. Any failure
// (no answer, another status, no "user" or no "id", not JSON, a code that
// cannot be a path segment) leaves li_uuid as it was. The customer is the
// current row of the data module's customers table; shop is the coupon's
// shop (empty for the base shop). The id stored, or empty.
QString KlantShopAccountMaken(const QString& shop);

// The id of a convert reply, or empty when the reply does not give one.
QString ShopAccountIdUitAntwoord(int status, const QString& antwoord);

// Points of the store where a test may wait: "geteld" after the count,
// under the lock.
void Kortingsbonnen_SetTestHook(std::function<void(const char*)> hook);

}  // namespace brevanto
