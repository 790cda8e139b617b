#pragma once
// Answers the checked deletion's question in its real modal loop, as a user
// would: the button is pressed once the dialog shows.
//
//   test::VerwijderVraagBeantwoorden(*scope, true);   // "&Ja"
//   Dm().Klanten_Table->Delete();

#include "support/core/U_ScriptedPresenter.h"

#include <functional>

class QDialog;

namespace brevanto::test {

// Presses "&Ja" (ja) or "&Nee" on the next show of the dialog; look (when
// given) sees the dialog first, as it is shown.
void VerwijderVraagBeantwoorden(TScriptedPresenter& presenter, bool ja, std::function<void(QDialog&)> look = {});

}  // namespace brevanto::test
