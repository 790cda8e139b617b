// The commands on the current sales line and the sale's invoice documents.
#include "shell/commands/U_VerkoopregelCommandos.h"

#include "foundation/U_CurrencyMulDiv.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_Currency.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_NumbersAndDates.h"
#include "sales/D_RegelWijzigen.h"
#include "sales/U_VerkoopTotalen.h"
#include "till/U_Hoofdcassiere.h"

#include <cmath>
#include <limits>

namespace brevanto {

namespace {

// Changes the current line of the current sale and starts its invoice documents. Each edit has
// three steps: a question function reads the starting text and limits from the row, a dialog asks
// for the new value, and an apply function takes the modal result and the text and reads the row
// again before it writes. The row is the current one of the datamodule's Verkoop_Table, so it must
// not move between those steps. Quantities are changed by the datamodule; price and discount edits
// write the line's amount here.
constexpr int kOk = 1;
// The lower limit when nothing was delivered. It lets a negative quantity such as -2 through the
// dialog, after which the head-cashier check decides.
constexpr double kGeenOndergrens = -999999999;
// What a text gives that is no number: told apart from every number typed.
constexpr double kOnleesbaar = std::numeric_limits<double>::quiet_NaN();

// Null without a datamodule, with a closed table or without rows, so callers must test it. The
// table belongs to the datamodule.
TDataSet* Regel() {
  TDataSet* regel = DataMod_Ord ? DataMod_Ord->Verkoop_Table : nullptr;
  return regel && regel->Active() && !regel->IsEmpty() ? regel : nullptr;
}

double Getal(const TDataSet& regel, const char* veld) {
  return regel.FieldByName(QString::fromLatin1(veld)).AsFloat();
}

// A number typed in a dialog, read tolerantly; the fallback when it is none.
double Gelezen(const QString& tekst, double terugval) {
  // NaN is unequal even to itself, so it has to be tested with isnan. A typed 0 stays 0 and is not
  // taken for unreadable text.
  const double waarde = StrToFloatTolerant(tekst, kOnleesbaar);
  return std::isnan(waarde) ? terugval : waarde;
}

QString Tekst(double waarde) {
  return FloatToStrGeneral(waarde, UserFormatSettings());
}

void ArtikelenEnRegelsVerversen() {
  TDataMod_Ord& dm = *DataMod_Ord;
  if (dm.Artikels_Table->Active())
    dm.Artikels_Table->Refresh();
  if (dm.Verkoop_Table->Active())
    dm.Verkoop_Table->Refresh();
}

// The caller must have put the row in edit state. This posts it, so other fields of the same
// change have to be set before the call.
void BedragHandmatigZetten(TDataSet& regel, const Currency& bedrag) {
  regel.FieldByName(QStringLiteral("Bedrag")).SetAsCurrency(bedrag);
  regel.FieldByName(QStringLiteral("bedraghandmatiggewijzigd")).SetAsBoolean(true);
  regel.Post();
}

// Makes the copy invoice with true and the reminder with false. The invoice table is opened when
// needed, and nothing is made when it has no row.
void FactuurDocument(bool kopie) {
  TDataMod_Ord& dm = *DataMod_Ord;
  TDataSet* factuur = dm.Factuur_Table;
  if (!dm.Verkoophandelingen_Table->Active() || dm.Verkoophandelingen_Table->IsEmpty())
    return;
  if (!factuur->Active())
    factuur->Open();
  if (factuur->IsEmpty())
    return;
  TVerkoophandelingUitvoerenDialoogFaktuurAanmaken(kopie);
}

}  // namespace

// With quantity 0 the discount is not applied either: price 10 with 10 percent gives 10, not 9. A
// caller that wants 0 there must handle it itself.
Currency RegelBedrag(const Currency& prijs, double korting, double aantal) {
  // The line's amount exactly, rounded once to cents as it is stored.
  if (aantal == 0)
    return prijs;
  return VerkoopregelBedrag(prijs, Currency(), Currency::FromDouble(aantal), Currency::FromDouble(korting));
}

bool VerkoopRegelAantalWijzigbaar() {
  const TDataSet* regel = Regel();
  return regel && Getal(*regel, "Aantal") != 0;
}

bool VerkoopRegelGeleverdWijzigbaar() {
  const TDataSet* regel = Regel();
  return regel && Getal(*regel, "AantalGeleverd") > 0;
}

rAantalVraag AantalWijzigenVraag() {
  rAantalVraag vraag;
  if (const TDataSet* regel = Regel()) {
    vraag.oud = Tekst(Getal(*regel, "Aantal"));
    const TField& geleverd = regel->FieldByName(QStringLiteral("AantalGeleverd"));
    // A delivered quantity of 3 makes the minimum 3. NULL counts as 0, and a minimum of 0 is then
    // replaced by the value that stands for no lower limit.
    vraag.minimum = geleverd.IsNull() ? 0 : geleverd.AsFloat();
  }
  if (vraag.minimum == 0)
    vraag.minimum = kGeenOndergrens;
  return vraag;
}

rAantalVraag GeleverdWijzigenVraag() {
  rAantalVraag vraag;
  if (const TDataSet* regel = Regel()) {
    vraag.oud = Tekst(Getal(*regel, "AantalGeleverd"));
    // The minimum stays 0, so the dialog runs from 0 up to what is delivered now. Without a line
    // the maximum stays empty.
    vraag.maximum = Getal(*regel, "AantalGeleverd");
  }
  return vraag;
}

QString PrijsPerStukWijzigenVraag() {
  const TDataSet* regel = Regel();
  return regel ? Tekst(regel->FieldByName(QStringLiteral("GebruiktePrijs")).AsCurrency().ToDouble()) : QString();
}

QString PercentageWijzigenVraag() {
  const TDataSet* regel = Regel();
  return regel ? Tekst(Getal(*regel, "VerleendeKorting")) : QString();
}

void AantalWijzigenToepassen(int modalResult, const QString& nieuw) {
  TDataSet* regel = Regel();
  if (!regel)
    return;
  try {
    const double oud = Getal(*regel, "Aantal");
    if (modalResult == kOk && oud != 0) {
      // Text that is no number gives the old quantity, which then passes through the same checks.
      const double aantal = Gelezen(nieuw, oud);
      // The order of the tests decides who is asked. With 3 delivered, 2 is refused without a
      // check; with nothing delivered, 0.5 calls for the head cashier and 4 does not.
      const double minimum = AantalWijzigenVraag().minimum;
      // The dialog keeps to its lower limit; a quantity below what was
      // delivered is refused here as well.
      const bool toegestaan = aantal >= minimum && (aantal >= 1 || HoofdcassiereControle(hccAantal, false));
      if (toegestaan)
        DataMod_Ord->Verkoop_AantalVeranderen(oud, aantal, false, true);
    }
  } catch (...) {
    // The sale is recomputed and the tables refreshed after a failure too, so that they do not
    // keep showing values from before a partly made change. The same two calls follow a cancelled
    // dialog.
    VerkoopRegelsEnTotaalUitrekennen();
    ArtikelenEnRegelsVerversen();
    throw;
  }
  VerkoopRegelsEnTotaalUitrekennen();
  ArtikelenEnRegelsVerversen();
}

void PrijsPerStukWijzigenToepassen(int modalResult, const QString& nieuw) {
  TDataSet* regel = Regel();
  if (!regel || modalResult != kOk)
    return;
  const double prijs = Gelezen(nieuw, 0);
  const double aantal = Getal(*regel, "Aantal");
  const double korting = Getal(*regel, "VerleendeKorting");
  regel->Edit();
  // The line's discount stays in force: price 20, discount 25 percent and quantity 2 store an
  // amount of 30.
  BedragHandmatigZetten(*regel, RegelBedrag(Currency::FromDouble(prijs), aantal != 0 ? korting : 0, aantal));
  VerkoopRegelsEnTotaalUitrekennen();
}

void PercentageWijzigenToepassen(int modalResult, const QString& nieuw) {
  TDataSet* regel = Regel();
  if (!regel || modalResult != kOk)
    return;
  const double korting = Gelezen(nieuw, Getal(*regel, "VerleendeKorting"));
  const Currency prijs = regel->FieldByName(QStringLiteral("GebruiktePrijs")).AsCurrency();
  const double aantal = Getal(*regel, "Aantal");
  regel->Edit();
  // Must come before the amount is set, because that call posts the row and ends the edit.
  regel->FieldByName(QStringLiteral("VerleendeKorting")).SetAsFloat(korting);
  // Quantity 0 makes the amount 0 here, not the price.
  BedragHandmatigZetten(*regel, aantal != 0 ? RegelBedrag(prijs, korting, aantal) : Currency());
  VerkoopRegelsEnTotaalUitrekennen();
}

void GeleverdWijzigenToepassen(int modalResult, const QString& nieuw) {
  TDataSet* regel = Regel();
  if (!regel || modalResult != kOk)
    return;
  const double oud = Getal(*regel, "AantalGeleverd");
  // Unreadable text gives the old value and so ends at the test below. With 5 delivered, 3 is
  // accepted, while 5, 6 and -1 change nothing.
  const double geleverd = Gelezen(nieuw, oud);
  // The delivered quantity can only be lowered, and not below nothing.
  if (geleverd == oud || geleverd > oud || geleverd < 0)
    return;
  DataMod_Ord->Verkoop_AantalGeleverdVeranderen(oud, geleverd);
  ArtikelenEnRegelsVerversen();
}

void Action_Verkopen_Regel_AantalWijzigenExecute() {
  if (!VerkoopRegelAantalWijzigbaar())
    return;
  const rAantalVraag vraag = AantalWijzigenVraag();
  QString nieuw = vraag.oud;
  // The null pointer means that there is no upper limit. The new text starts as the old one.
  const int resultaat = TAantalWijzigenDialoog(vraag.oud, vraag.minimum, nullptr, nieuw);
  AantalWijzigenToepassen(resultaat, nieuw);
}

void Action_Verkopen_Regel_PrijsPerStukWijzigenExecute() {
  const QString oud = PrijsPerStukWijzigenVraag();
  QString nieuw = oud;
  // The dialog fills the text in the same call that passes it on. This works because the parameter
  // is a const reference; passed by value, it could be copied before the dialog ran.
  PrijsPerStukWijzigenToepassen(TBedragWijzigenDialoog(oud, nieuw), nieuw);
}

void Action_Verkopen_Regel_PercentageWijzigenExecute() {
  const QString oud = PercentageWijzigenVraag();
  QString nieuw = oud;
  PercentageWijzigenToepassen(TPercentageWijzigenDialoog(oud, nieuw), nieuw);
}

void Action_Verkopen_Regel_GeleverdWijzigenExecute() {
  const rAantalVraag vraag = GeleverdWijzigenVraag();
  QString nieuw = vraag.oud;
  // Gives the dialog something to point at when there is no line; the answer is then ignored by
  // the apply function.
  const double maximum = vraag.maximum.value_or(0);
  GeleverdWijzigenToepassen(TAantalWijzigenDialoog(vraag.oud, vraag.minimum, &maximum, nieuw), nieuw);
}

void Action_Verkopen_CopieFactuurExecute() {
  FactuurDocument(true);
}

void Action_Verkopen_FactuurHerinneringExecute() {
  FactuurDocument(false);
}

}  // namespace brevanto
