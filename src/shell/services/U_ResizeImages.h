#pragma once
// Shrinking the pictures stored earlier to the sizes the settings give each
// picture kind now (TCentralModule::ResizeImages does the asking).
//
// A picture whose header says it already fits is not decoded at all, so a
// second run only reads headers and writes nothing. A damaged picture whose
// header still gives a fitting size therefore goes unreported.

#include <QList>
#include <QStringList>

namespace brevanto {

// The captions of the fourteen picture kinds, in their order (words in the
// interface language; "&&" shows one "&" in a check box).
QStringList AfbeeldingSoortCaptions();

// Shrinks the pictures of the kinds (their numbers, 0 to 13) in place under
// the closable progress window, stopping once the user closes it; the number
// of folder entries handled (subfolders and other files count too).
int AfbeeldingenTerugSchalen(const QList<int>& soorten);

// The command "Bestaande afbeeldingen terug schalen": asks which kinds and
// for confirmation, then shrinks them.
void Action_Beheer_ResizeImagesExecute();

}  // namespace brevanto
