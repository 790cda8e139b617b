#pragma once
// The commands on the current line of the current sale: its quantity, unit
// price, discount percentage and delivered quantity, and the copy invoice
// and invoice reminder of the sale. Each edit's rule takes the answer of its
// dialog (the modal result and the text typed), so it runs without a window.

#include <QString>

#include <optional>

namespace brevanto {

// Whether the quantity and the delivered-quantity commands can be given.
bool VerkoopRegelAantalWijzigbaar();
bool VerkoopRegelGeleverdWijzigbaar();

// What a quantity dialog starts with: the current value as text, and its
// limits.
struct rAantalVraag {
  QString oud;
  double minimum = 0;
  std::optional<double> maximum;
};
rAantalVraag AantalWijzigenVraag();
rAantalVraag GeleverdWijzigenVraag();
// The current unit price and discount percentage as the dialogs show them.
QString PrijsPerStukWijzigenVraag();
QString PercentageWijzigenVraag();

// The rules, with the dialog's modal result (1 OK) and the new text. The
// quantity: below 1 only past the head-cashier check, below the delivered
// quantity never; the sale is recomputed in every case. The unit price and
// the percentage set the line's amount (rounded to four decimals, halves
// away from zero) as changed by hand. The delivered quantity can only be
// lowered. A text that is not a number leaves the value as it was.
void AantalWijzigenToepassen(int modalResult, const QString& nieuw);
void PrijsPerStukWijzigenToepassen(int modalResult, const QString& nieuw);
void PercentageWijzigenToepassen(int modalResult, const QString& nieuw);
void GeleverdWijzigenToepassen(int modalResult, const QString& nieuw);

// The line's amount for a unit price, discount percentage and quantity (the
// price alone for quantity 0), to four decimals, halves away from zero.
class Currency;
Currency RegelBedrag(const Currency& prijs, double korting, double aantal);

// The six commands.
void Action_Verkopen_Regel_AantalWijzigenExecute();
void Action_Verkopen_Regel_PrijsPerStukWijzigenExecute();
void Action_Verkopen_Regel_PercentageWijzigenExecute();
void Action_Verkopen_Regel_GeleverdWijzigenExecute();
// Nothing happens for a sale without an invoice.
void Action_Verkopen_CopieFactuurExecute();
void Action_Verkopen_FactuurHerinneringExecute();

}  // namespace brevanto
