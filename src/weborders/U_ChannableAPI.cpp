// The Channable link is made with the marketplaces.
#include "weborders/U_ChannableAPI.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

// Copies the four values into the object. Nothing is checked or sent here, so empty values are
// accepted without an error.
TChannableAPI::TChannableAPI(const QString& cCompanyID, const QString& cProjectID, const QString& cAPIToken,
                             const QString& cMultishop)
    : companyId_(cCompanyID), projectId_(cProjectID), apiToken_(cAPIToken), multishop_(cMultishop) {}

QStringList TChannableAPI::GetTransporters(const QString&, const QString&, QStringList& vTransporterCodeList) {
  BR_NOT_BUILT_YET("TChannableAPI.GetTransporters");
  // Emptied along with the empty result, so labels and codes stay equal in number.
  vTransporterCodeList.clear();
  return {};
}

void TChannableAPI::UpdateShipment(const QString&, const QString&, const QString&) {
  BR_NOT_BUILT_YET("TChannableAPI.UpdateShipment");
}

}  // namespace brevanto
