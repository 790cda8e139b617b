// The unit lives in the platform layer, which the database layer and the
// controls use too; the foundation's name stays for its callers.
#pragma once

#include "platform/base/U_CurrencyMulDiv.h"
