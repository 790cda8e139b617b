#pragma once
// The settings dialog of the program: every option of the settings store on
// its pages. Other windows open it on the page that concerns them.

namespace brevanto {

// Opens the settings dialog on its page of picture settings (sizes and
// quality of the article pictures).
void InstellingenTonenOpAfbeeldingen();

// The page the settings dialog opens on when it is next shown.
enum tOpstartType { totStandaard, totWebwinkelEngine };
extern tOpstartType InstellingenOpstartType;
// Shows the settings dialog (it lives for the whole run) modally.
void InstellingenDialoogTonen();

}  // namespace brevanto
