#pragma once
// The windows of this part of the program.

#include <QList>
#include "foundation/U_Constanten.h"

class QDialog;

namespace brevanto {

// --- the windows and routines of publication, feeds and exports that are not built yet ---
// Each is called where the finished program calls it, with what the command
// sets before showing; until it is built a window gives 0 (cancelled), a
// check refuses and a routine does nothing.
int TExportDialoog();
int TFTPProfielenDialoog();
int TVergelijkingsites2Dialoog();
// The feed definitions of the comparison sites (tag 1: the marketplace
// feed of the links page).
int TVergelijkingsitesDefinitiesDialoog(int cTag);
// The publication window of a type, publishing or previewing; for a selection of articles their numbers. The modal
// result.
int SiteAanmakenUitvoeren(tPublicatieTypes cType, tPublicatieOfVoorbeeld cPublicatieOfVoorbeeld,
                          const QList<int>& cArtikelen = {});

}  // namespace brevanto
