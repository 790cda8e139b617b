#pragma once
// The till report computed again by the test's own statements, written
// from the report's rules (sales per article group, absolute till and rate;
// each payment once, when a till document of its number at its own till
// meets the conditions), run through the engine's own interface, and
// compared with what the builder made of the same selection: every row and
// every group total (per Type and till), to the cent.

#include "finance/reports/U_Kassarapport.h"

#include <QString>

namespace brevanto::test {

// Empty when the builder's report equals the test's own; else what differs.
QString KassarapportVerschil(TDbConnection& db, const rKassarapportSelectie& selectie);

}  // namespace brevanto::test
