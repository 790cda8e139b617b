#pragma once
// The global variables of the sales window (its property "Group_Type" holds the selected value of its type group, empty
// when none), the purchases window and the stock-mutation window: each holds its window while it exists and is null
// otherwise.

#include <QDate>
#include <QString>
#include <cstdint>
#include "foundation/U_Constanten.h"

class QDialog;

namespace brevanto {

extern QDialog* VerkoophandelingDialoog;
extern QDialog* Inkoophandelingen2Dialoog;
extern QDialog* InkomendeGoederenRegistrerenDialoog;

// A request to the sales window to open at a sales handling rather than at
// the current one: set by the lists that open it, cleared (flag off, both
// numbers -1) once the command has run, also when it failed.
struct rVerkoopOpenVerzoek {
  bool actief = false;
  int handelingnr = -1;
  int klantnr = -1;
};
extern rVerkoopOpenVerzoek VerkoophandelingOpenVerzoek;
// What the purchase-order window makes orders of.
enum tInkoopOGenererenType : std::uint8_t { iogVerkoop, iogArtikel };
// The document the purchase-ordering window shows.
enum tInkopenBestellenMode : std::uint8_t { imBestelling, imOrderbevestiging, imOfferte };
// The carrier number of the carrier window (0 PostNL Parcelware, 1 GLS,
// 2 DHL EasyShip, 3 BPost eShipper) and the search kind of the reference
// search (0 reference, 1 customer reference, 2 purchase code, 3 supplier
// invoice number): set before each showing, not reset.
extern int TNTParcelwareVervoerder;
extern int ReferentienummerZoekSoort;
extern QDialog* LocatieDialoog2;

// --- the windows and routines of sales, purchases, stock and locations that are not built yet ---
// Each is called where the finished program calls it, with what the command
// sets before showing; until it is built a window gives 0 (cancelled), a
// check refuses and a routine does nothing.
int TBestelhistorie_Dialoog2();
int TBetalingstermijnenDialoog();
int TFactuurzoekenDialoog();
int THoofdlocatieDialoog();
int TInkomendeGoederenRegistrerenDialoog();
int TInkoopOntvangstenRegistrerenDialoog();
int TInkoophandelingen2Dialoog();
int TInkoopprijsBerekenenDialoog();
int TInkopenBestellenCorrectieDialoog();
int TLeveringsvoorwaardenDialoog();
int TLocatieDialoog2();
int TOrderPatternsDialoog();
int TOverzichtAffiliateComissieDialoog();
int TStatus_Dialoog();
int TStockTurnoverDialog();
int TTelebankingDialoog();
int TVerkoophandelingDialoog();
int TVerkoophandelingOverzettenNaarAndereKlant();
int TVoorraadInventarisatieDialoog();
int TVoorraadSituatieDialoog();
int TInkoopOrdersGenererenDialoog(tInkoopOGenererenType cType);
int TInkopenBestellenDialoog(tInkopenBestellenMode cMode);
int TReferentienummerZoekenDialoog(int cZoekSoort);
int TTNTParcelwareDialoog(int cVervoerder);
int TVerkoophandelingUitvoerenDialoog(TVerkoopdocumentType cOrderType);
// "Voorraad verplaatsen" for the article window's two commands: tag 0 moves
// the data module's current stock row, tag 1 every row of one location; the
// stock rows are refreshed afterwards.
int TVoorraadverplaatsenDialoog(int cTag);
// Refreshes the stock turnover of the purchases (on a hidden window).
void TStockTurnoverDialog_RefreshStockTurnoverOfPurchases();
// The sales window fills its status list anew.
void TVerkoophandelingDialoog_VulMemData_Status();
// The sales window refreshes its data and shows the last invoice number.
void TVerkoophandelingDialoog_ToonLaatsteFactuurNummer();
// Applies the order patterns on a date (a null date: asked, today proposed).
void BestelpatronenToepassen(const QDate& cDatum);
// The sales article picker: the picked article numbers as one
// comma-separated text (a shortcut counted as its mother), "-1" when none.
QString ArtikelSelecteren(tArtikelSelecteremDialoogTypes soort, bool kassa, bool variantenTonen, int startArtikel,
                          double aantal);

}  // namespace brevanto
