#pragma once
// The web buyer that the test workstation's "determine ACCOUNT" command
// determines, for a test that determines the same buyer beside it: the
// same company, address and contact for one account name.

#include "sales/U_KlantBepaling.h"

namespace brevanto::test {

inline rInkomendeKlant WerkplekKoper(const QString& account) {
  rInkomendeKlant k;
  k.Username = account;
  // The identifier is exact: the same for an account name in other case.
  k.Uuid = QStringLiteral("uuid-") + account.toLower();
  k.Company = QStringLiteral("Koper ") + account.toLower();
  k.FirstName = k.DeliveryFirstName = QStringLiteral("Jan");
  k.LastName = k.DeliveryLastName = QStringLiteral("Jansen");
  k.FactStreet = k.DeliveryStreet = QStringLiteral("Marktplein");
  k.FactNumber = k.DeliveryNumber = QStringLiteral("1");
  k.FactZipcode = k.DeliveryZipcode = QStringLiteral("5611 AA");
  k.FactTown = k.DeliveryTown = QStringLiteral("Eindhoven");
  k.FactCountryIso = k.DeliveryCountryIso = QStringLiteral("NL");
  k.FactEmail = QStringLiteral("koper@example.com");
  return k;
}

}  // namespace brevanto::test
