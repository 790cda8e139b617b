#include "schema/U_UpgradeRun.h"

namespace brevanto {

const std::vector<rUpgradeStep>& UpgradeSteps() {
  static const std::vector<rUpgradeStep> steps = {};
  return steps;
}

}  // namespace brevanto
