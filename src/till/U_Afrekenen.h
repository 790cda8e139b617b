#pragma once
// The checkout of a till sale without its window: the payment rows, the
// recalculation after each amount, when checking out is possible, the
// amount entry rules, the payment list and summary handed to the document,
// and the run itself: the card step, the receipt or till invoice, the drawer,
// the change, the next sale and the pole greeting. The window
// (D_Afrekenen) shows this state and calls these steps; the second-till test
// tool and the benchmark run the same steps without it.
//
// Amounts are Currency throughout: the change must be right to the cent and
// "exactly 0" is an exact test. The texts handed to the document are written
// from Currency in the user's number format, which the invoice transaction
// reads back the same way (BetalingLezen).
//
// A card payment is booked with exactly one receipt: the attempts the card
// step counted go into the receipt's own transaction, which writes the
// receipt's key into each of them or makes nothing. So a receipt that fails
// after a paid card payment leaves that payment for the next try, which
// counts it instead of charging the card again.

#include "foundation/U_Currency.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace brevanto {

// Messages of the checkout (transmessages.xml).
inline constexpr int kMeldingForcerenVraag = 31171;     // accept the card payment without the terminal?
inline constexpr int kMeldingForcerenUitleg = 31172;    // its details
inline constexpr int kMeldingPinAlMeerBetaald = 32680;  // more was paid by card than the PIN row asks now
inline constexpr int kMeldingGeenBedrag = 32681;        // the text typed is no amount
inline constexpr int kMeldingPinAlGeboekt = 32682;      // another receipt booked that card payment meanwhile

// The largest amount one payment row takes: anything above is a typing
// error, and sums of rows stay far from Currency's range.
inline constexpr std::int64_t kMaxBetaalbedrag = 1000000000;

// The prefix of the n-th payment row ("(F1)  " ... "(F6)  ", then none).
QString BetaalrijPrefix(int n);

// An amount as the payment list writes it: the user's decimal separator, no
// grouping, every decimal it has and no trailing zeros ("-2,65", "20").
QString AfrekenBedragTekst(Currency bedrag);

// A typed amount: empty text is no amount (the row unused, nullopt with
// geldig true); digits with at most one separator ("." or the user's) and at
// most two decimals, not above kMaxBetaalbedrag. Anything else ("abc",
// "12,3,4", "-5", 10^12) gives geldig false.
std::optional<Currency> AfrekenBedragLezen(const QString& tekst, bool* geldig);

// Decimal-input mode: the text after a key, rebuilt as a cash register fills
// from the right ("1" -> "0,01", "0,012" -> "0,12", "0,123" -> "1,23").
QString DecimaleInvoerOpbouwen(const QString& tekst, QChar scheiding);

// Normal mode: the text before a separator key when the text already holds
// the separator (cut back to the part before it), else the text unchanged.
QString VoorScheidingsteken(const QString& tekst, QChar scheiding);

// A payment form of the administration (kassabetalingen).
struct rBetaalvorm {
  int Nummer = 0;
  QString Omschrijving;
  bool Pin = false;
};

// The payment forms in table order; when there are none, "Contant" is
// inserted through the data module's table first (its order filled there).
QList<rBetaalvorm> BetaalvormenLezen();

struct rBetaalRij {
  QString Omschrijving;            // prefix and description
  std::optional<Currency> Bedrag;  // empty: not used
  int Nummer = 0;
  bool Pin = false;
  QString Beschrijving;  // the description without the prefix
  Currency Waarde() const { return Bedrag.value_or(Currency()); }
};

class TAfrekenModel {
 public:
  // --- filling -----------------------------------------------------------------
  // The rows of the forms: every form without pin in order, then the first
  // one with pin; the sale's totals; with totaalInvullen the PIN row (or
  // else the first) gets the rounded total. The first row is selected.
  void Vullen(const QList<rBetaalvorm>& vormen, Currency bedragIncBtw, Currency afgerond, bool totaalInvullen);
  // The same for the data module's current sale with the administration's
  // forms and settings (decimal input, presets 264 and 265, the customer's
  // mail addresses) and the pole line.
  bool BetaalwijzenVullen();
  // The sale's totals read again (after a voucher) and recalculated.
  void TotalenVernieuwen();

  // --- recalculation and rules ----------------------------------------------------
  void BetaalbedragBerekenen();
  bool AfrekenenMogelijk() const;
  // Sets a row's amount from its text; false (and nothing changed) when the
  // text is no amount. The PIN row is never typed into.
  bool BedragZetten(int rij, const QString& tekst);
  void BedragZetten(int rij, std::optional<Currency> bedrag);

  enum class tVolgende { Niets, VolgendeRij, Afrekenen };
  // Enter: after completion nothing; while the received amount is short the
  // next row is selected; otherwise checkout.
  tVolgende VolgendeRijOfAfrekenen();
  // The amount button: every row emptied, the selected row the rounded total.
  void ZetBedrag();
  // F1 ... F6: select that row; false when there is none or it is done.
  bool Functietoets(int n);

  // --- what the document gets -------------------------------------------------------
  QStringList LijstBetaalwijzen() const;
  QString Betalingsvormen() const;

  int PinRij() const;  // -1: none
  Currency PinBedrag() const;
  bool MetPin() const { return globPinActive; }

  // --- state -----------------------------------------------------------------
  int Verkoophandelingnr = -1;
  Currency BedragIncBTW;
  Currency BedragIncBTWAfgerond;
  QList<rBetaalRij> Rijen;
  int Geselecteerd = 0;
  Currency Totaal;
  Currency Resterend;
  bool globPinActive = false;
  bool globDecimalenVerplichtInvullen = false;
  bool globDisplayInitialized = false;
  bool BonAfgedrukt = false;
  // 0 receipt, 1 without receipt, 2 invoice (the radio group).
  int Bonkeuze = 0;
  bool ViaEmailMogelijk = false;
  bool ViaEmail = false;
  bool KortingsbonToegepast = false;
  // Guards: the recalculation, a running checkout and a running voucher.
  bool BetaalbedragAanHetUitrekenen = false;
  bool AfrekenenBezig = false;
  bool KortingsbonBezig = false;
};

// --- the run ---------------------------------------------------------------------

// The card step: whether checkout may go on, the terminal's ticket and the
// card payment attempts the receipt must book.
struct rPinStap {
  bool Verder = false;
  QString Ticket;
  QList<int> Pogingen;
};
rPinStap PinBetalingUitvoeren(const TAfrekenModel& model, bool geforceerd);

// "Afrekenen" (forced: "Transactie geforceerd accepteren"): the card step,
// then completion by the receipt choice. True when the sale was completed.
// Runs once at a time: a second call while one runs does nothing.
bool Afrekenen(TAfrekenModel& model, bool geforceerd);

// Completion: the document, the drawer, the change, the next sale, the pole
// greeting. False (and nothing after the document) when no receipt was made.
bool AfrekeningVoltooien(TAfrekenModel& model, bool factuur, bool printen, bool mailen, const QString& ticket,
                         const QList<int>& pogingen);

// "Kortingsbon (F7)": asks the code and applies it to the open sale, then
// recalculates. True when a voucher was applied.
bool KortingsbonToepassen(TAfrekenModel& model);

// The question for the voucher's code; false on cancel. One small function,
// so the text-entry window replaces the input box in one place.
bool KortingsbonCodeVragen(QString& code);

}  // namespace brevanto
