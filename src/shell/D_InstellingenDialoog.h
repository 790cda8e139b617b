#pragma once
// The settings dialog of the program: every option of the settings store on
// its pages. Other windows open it on the page that concerns them.

namespace brevanto {

// Opens the settings dialog on its page of picture settings (sizes and
// quality of the article pictures).
void InstellingenTonenOpAfbeeldingen();

}  // namespace brevanto
