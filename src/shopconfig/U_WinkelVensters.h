#pragma once
// The windows of this part of the program.

#include <QString>

class QDialog;

namespace brevanto {

// The catalogue wizard's flags, set before it runs: a new administration,
// open on the layout selection page, open on the content pages page. The
// wizard clears them.
extern bool WizardCatalogus_NieuweAdministratie;
extern bool WizardCatalogus_LayoutSelecteren;
extern bool WizardCatalogus_ContentPaginas;
// The wizard while it exists, else null.
extern QDialog* WizardCatalogusDialoog;
// The shop of the wizard's selected shop tab while the wizard exists: its
// number (the key suffix of its per-shop settings; empty for the base
// administration) and its name. The wizard keeps both current.
extern QString WizardCatalogus_GekozenShopNummer;
extern QString WizardCatalogus_GekozenShopNaam;

// --- the windows and routines of the shop's set-up that are not built yet ---
// Each is called where the finished program calls it, with what the command
// sets before showing; until it is built a window gives 0 (cancelled), a
// check refuses and a routine does nothing.
int TBetalingswijzenDialoog();
int TBezorgvormen2Dialoog();
int TDownloadBestandenDialoog();
int TInterneZoekopdrachtenDialoog();
int TLanguagesBewerkenDialoog();
int TTestForm();
int TValutaDialoog2();
int TVoorraadweergaveOnlineDialoog();
// The catalogue wizard; cEigenschappen opens it on the administration's properties. It reads and clears the flags
// below.
int TWizardCatalogusDialoog(bool cEigenschappen);
// Confirms the languages of the shop.
void TWizardCatalogusDialoog_Bevestiging_Talen(bool cVragen);
// The open wizard confirms its layout properties.
void TWizardCatalogusDialoog_Bevestiging_LayoutEigenschappen();
int TTemplateTVLInstellingenDialoog(int cTag);
// The key pair of a link (tag 1: the shop's API keys); the public key is
// stored in its setting.
int TRSAKeysGenereren_Dialoog(int cTag);
// The window that moves the template's settings to or from a package file:
// cDeType says which way.
inline constexpr int kTemplateOverzettenExporteren = 0;
inline constexpr int kTemplateOverzettenImporteren = 1;
int TTemplateTVLInstellingenOverzetten_Dialoog(int cDeType);

}  // namespace brevanto
