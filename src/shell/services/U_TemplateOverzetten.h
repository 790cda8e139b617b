#pragma once
// Moving a shop's look between administrations: its content pages with their
// translations and forms, the slider, free menus and highlight blocks, the
// media-block, slider and highlight-block folders, the template translations
// and every shop's template settings travel in one package (a zip file).
// Two smaller packages carry only the menu pages or only the home-page
// blocks.
//
// An import either takes the whole package or leaves the shop as it was,
// also when the process is stopped midway: the package is unpacked (every
// entry checked to stay inside the work folder) into a work folder inside
// the administration folder and read and checked before anything changes,
// every table and setting is written in one transaction, and the folders and
// the translations file are put in place by renames that a journal records
// before the transaction commits (U_TemplateJournaal.h); the next opening of
// the administration finishes or undoes what a stop left.

#include "foundation/U_Constanten.h"

#include <QString>

namespace brevanto {

// The extension of a kind's package, with its dot (".brtpldef", ...).
QString TemplatePakketExtensie(tTemplateTVLInstellingenOverzetten soort);

// Asks where to save the package (the save dialog of the kind) and writes it.
// False when the dialog was cancelled or the package could not be written
// (the user has been told why).
bool TemplateTVLInstellingenOverzetten_Export(tTemplateTVLInstellingenOverzetten cTemplateTVLInstellingenOverzetten);

// Writes the package of the kind into the file without asking; false with
// the reason.
bool TemplatePakketSchrijven(tTemplateTVLInstellingenOverzetten soort, const QString& bestand, QString& fout);

// Imports a package: cBestandsNaam, or the file chosen in the open dialog of
// the kind when empty; with cBevestigingVragen the user confirms first. True
// when the package was imported; false when the user declined or cancelled
// or the import failed (the user has been told why, and the shop is as it
// was).
bool TemplateTVLInstellingenOverzetten_Import(tTemplateTVLInstellingenOverzetten cTemplateTVLInstellingenOverzetten,
                                              const QString& cBestandsNaam, bool cBevestigingVragen);

// The template compatibility check of the template settings window: there is
// nothing to check.
void TVLTemplatecompatibiliteitCheck();

}  // namespace brevanto
