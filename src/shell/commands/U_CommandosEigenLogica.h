#pragma once
// The commands of the command list that carry steps of their own: the
// address labels of a sale, the contact persons of all customers, a group's
// VAT rate onto its articles, location labels, the publication of selected
// articles, correspondence with selected customers; the help and web pages;
// the desktop tools.

#include "relations/U_RelatieVensters.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace brevanto {

class TDataSet;

// --- address labels of a sale ----------------------------------------------------
// The texts of the current sale's labels: the customer's label, and the
// delivery label when it differs (lines separated by a carriage return).
// With cMetReferentie and a reference on the sale, each starts with
// "(reference)". Empty without customers or sales.
QStringList VerkoopDymolabelTeksten(bool cMetReferentie);
// The labels in the DYMO label window; a beep without customers or sales.
void VerkoopDymolabelAfdrukken(bool cMetReferentie);

// --- contact persons of all customers --------------------------------------------
// Refreshes every customer's contact-person data (progress 7037) and returns
// to the customer it started on.
void ContactpersonenVanAlleKlantenVerversen();

// --- VAT rates onto articles -----------------------------------------------------
// Sets BTWTarief of every article of a group (kind 1), category (2) or
// subcategory (3) to the rate, in one statement; the number of articles
// changed.
qint64 ArtikelenBTWTariefZetten(int cSoort, int cNummer, const QString& cTarief);

// --- location labels ----------------------------------------------------------------
// The current Locatie row as a label.
rLocatieLabel LocatieLabel();
// Adds the current Locatie row to the list.
void LocatieLabelToevoegen(QList<rLocatieLabel>& cLabels);
// The labels to print: with fewer than two rows selected in the locations
// window's grid the current location, otherwise each selected one.
QList<rLocatieLabel> GeselecteerdeLocatieLabels();
// The label file the user picks for locations (with cForceInAdmin placed in
// the administration), "[admin_path]" expanded; empty when none was picked
// or it does not exist.
QString LocatieLabelBestandKiezen(bool cForceInAdmin);

// --- publication of selected articles -------------------------------------------
// Adds the article (or, for a shortcut, the article it points to) when it is
// in the web shop, then each of its variant articles in the web shop.
void ArtikelAanPublicatieToevoegen(int cArtikelnr, QList<int>& cLijst);
// The list for the articles selected in the articles window (two or more),
// else for the current article.
QList<int> ArtikelenVoorPublicatie();

// --- correspondence --------------------------------------------------------------
// The customer numbers for the template window: each selected row of the
// customers window (two or more), else the current customer.
QStringList KlantenVoorCorrespondentie();

// --- help and web pages ---------------------------------------------------------
// The installation's base address of a site (the per-workstation keys
// "Site_Product", "Site_Help", "Site_Documentatie"), without a trailing "/".
inline constexpr const char* kSiteProductSleutel = "Site_Product";
inline constexpr const char* kSiteHelpSleutel = "Site_Help";
inline constexpr const char* kSiteDocumentatieSleutel = "Site_Documentatie";
QString SiteAdres(const char* cSleutel);
// The help page for an interface language letter.
QString HelpPagina(const QString& cTaal);
// Opens the page below a site's base address in the desktop's browser; a
// site without an address says so (31540) and opens nothing. False when
// nothing was opened.
bool WebPaginaOpenen(const char* cSleutel, const QString& cPad);

// --- desktop tools -----------------------------------------------------------------
// Per tool an installation key with its command line (split as a stored
// command line), else the first of its programs found on the path.
struct rWerktuig {
  const char* sleutel;
  QStringList programmas;
};
extern const rWerktuig kRekenmachine;
extern const rWerktuig kTekstverwerker;
extern const rWerktuig kSchijfgebruik;
extern const rWerktuig kSchermtoetsenbord;
// The program and its arguments; empty when none is there.
QStringList WerktuigCommando(const rWerktuig& cWerktuig);
// Starts the tool without waiting; a missing one says so (31542). False when
// nothing was started.
bool WerktuigStarten(const rWerktuig& cWerktuig);

// --- still-empty parts of the main window ------------------------------------------
void DashBoard_RepaintWidgetsClosedByDBRefresh();
void SchedulerAfdrukken();
void SchedulerNieuweAfspraak();

}  // namespace brevanto
