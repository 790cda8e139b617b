#pragma once
// The global variables of the articles window (kept alive after use; its property "ArchiefTabActief" tells whether its
// archive tab shows): each holds its window while it exists and is null otherwise. The windows themselves are made
// where this part of the program lives; until then they stay null.

class QDialog;

#include <QList>
#include <QString>

namespace brevanto {

extern QDialog* ArtikelenDialoog;

// --- the windows and routines of the catalogue (articles, groups, prices, labels of the kitchen) that are not built
// yet --- Each is called where the finished program calls it, with what the command sets before showing; until it is
// built a window gives 0 (cancelled), a check refuses and a routine does nothing.
int TAfbeeldingbiblithekenDialoog();
int TArtFreeFieldsDefinitionDialoog();
int TArtikelbarcodesDialoog();
int TArtikelenDialoog();
int TArtikelgegevensOvernemenInOverigeTalenDialoog();
int TArtikelgroepen2Dialoog();
// The running sales and purchases of one article (0: none yet).
int TArtikeloverzichtDialoog(int artikel = 0);
int TArtikelreviewsDialoog();
int TArtikeltagsDialoog();
int TAssortimentuitsluitingenDialoog();
int TAttributenDialoog();
int TBeschikbaarheidDialoog();
int TBezorgtermijnenDialoog();
int TEcoTaxesDialoog();
int TFabrikantenDialoog();
int TGewijzigdePrijzenDialoog();
int TKortingschemasDialoog();
int TPrijssoortDialoog();
int TPrijssoortartgrpuitlsuiten_Dialoog();
int TPrijzenWijzigenDialoog();
int TPromotieGenererenDialoog();
int TStandaardmatenDialoog();
int Tkel_Ingredientenbieb_Dialoog();
int Tkel_Menu_Dialoog();
int Tkel_alternativelabels_Dialoog();
int Tkel_bulkmaaltijden_Dialoog();
int Tkel_gangtypes_Dialoog();
int Tkel_menuartikelen_Dialoog();
int Tkel_onderdeellabels_Dialoog();
// The selection window of tags (mode 0), attributes (1) or the attributes
// assigned to the selected articles (2).
int TSelectieDialoog(int modus);
// The dialogs that edit one row of an article's side list (a special price,
// a levy, a combination article, a composed delivery), on the row the caller
// put in insert or edit state.
int TSpecialePrijzenWijzigenDialoog();
int TExtraheffingenWijzigenDialoog();
int TCombinatieartikelWijzigenDialoog();
int TArtikelSamengesteldDeelleveringDialoog();
// A bulk change of one field over the articles (soort: the row of the change
// table, "Wel - Directe verkoop ook mogelijk" first).
void ArtikelenBulkWijzigen(int soort, const QList<int>& artikelen);
// The margins of the articles calculated anew.
void ArtikelMargesBepalen(const QList<int>& artikelen);
// The picture-library choice of an option page, on the current row of the
// article's library choices; its modal result.
int TOptieAfbeeldingenToevoegenDialoog();
// The budgets the shop keeps for a customer's login name in a multishop (0:
// none chosen); its modal result.
int TBudgetinstellenDialoog(const QString& inlognaam, int multishop);
// The articles window shows the free fields anew.
void TArtikelenDialoog_ArtikelenVrijeVeldenTonen();
// The articles window rebuilds its group tree and selects the node the main window's tree has selected.
void TArtikelenDialoog_GroepNodeSelecteren();

}  // namespace brevanto
