/*
 * Works out how a till sale is paid and then completes it. BetaalwijzenVullen reads the data
 * module's current sale and the payment forms and hands them to Vullen; later changes of an amount
 * end in BetaalbedragBerekenen, which refreshes Totaal and Resterend for the tests and lists built
 * on them. Afrekenen runs the card step first, which decides whether checkout may go on and which
 * card attempts the receipt books, and only then AfrekeningVoltooien, which makes the document and
 * starts the next sale. The steps share one TAfrekenModel, whose flags block a second run and mark
 * a finished sale.
 */
#include "till/U_Afrekenen.h"

#include "foundation/D_TekstIngeven.h"

#include "catalogue/U_Prijs.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_files.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/db/U_DbConnection.h"
#include "sales/U_VerkoopUitvoeren.h"
#include "sales/U_VerkoopdocumentSjabloon.h"
#include "sales/discounts/U_Kortingen.h"
#include "till/D_PinDialoog.h"
#include "till/D_Wisselgeld.h"
#include "till/U_Hoofdcassiere.h"
#include "till/U_KassaApparaten.h"
#include "till/U_PinRijen.h"

#include <QFileInfo>

namespace brevanto {

namespace {

QString Woord(const char* tekst) {
  return WoordSnelVertalen(QString::fromUtf8(tekst));
}

QChar Scheiding() {
  return UserFormatSettings().DecimalSeparator;
}

// NULL counts as zero. The value goes over in its raw decimal form, so no binary fraction can
// shift a cent.
Currency AlsBedrag(const TDbValue& v) {
  return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
}

// Dereferences the data module without a test, so DataMod_Ord must exist; BetaalwijzenVullen calls
// HuidigeVerkoop first, which does test it.
TDbConnection& Db() {
  return DataMod_Ord->EDBDatabase.Connection();
}

// The number of the record the sales table stands on, or -1 when there is no data module or table,
// or the table is closed or empty.
int HuidigeVerkoop() {
  if (!DataMod_Ord || !DataMod_Ord->Verkoophandelingen_Table)
    return -1;
  TMBTable& v = *DataMod_Ord->Verkoophandelingen_Table;
  return v.Active() && !v.IsEmpty() ? v.FieldByName(QStringLiteral("Nummer")).AsInteger() : -1;
}

// The template the receipt or till invoice will be merged with, as the
// document run resolves it. Checked before anything is booked: a receipt
// whose document cannot be made would otherwise take the sale's lines and
// its card payment while the checkout reports a failure.
bool SjabloonAanwezig(TVerkoopdocumentType soort, int verkoop, QString& sjabloon) {
  // Filled also when the check fails, because AfrekeningVoltooien passes this path to its message.
  sjabloon = ExpandCompanyFolderMacro(BasisbestandBepalen(Db(), soort, {verkoop, -1}));
  return !sjabloon.isEmpty() && QFileInfo(sjabloon).isFile();
}

}  // namespace

// --- texts and entry rules --------------------------------------------------------------

QString BetaalrijPrefix(int n) {
  return n >= 1 && n <= 6 ? QStringLiteral("(F%1)  ").arg(n) : QString();
}

QString AfrekenBedragTekst(Currency bedrag) {
  QString t = bedrag.ToText();
  const QChar s = Scheiding();
  if (s != QLatin1Char('.'))
    t.replace(QLatin1Char('.'), s);
  return t;
}

// Copies the digits into a text with "." as separator and counts as it goes, so the user's
// separator, "." and "," all read alike. geldig is set on each way out; a nullopt alone does not
// tell an empty field from a wrong text.
std::optional<Currency> AfrekenBedragLezen(const QString& tekst, bool* geldig) {
  const QString t = tekst.trimmed();
  *geldig = true;
  if (t.isEmpty())
    return std::nullopt;
  *geldig = false;
  const QChar s = Scheiding();
  int scheidingen = 0;
  int decimalen = 0;
  int cijfers = 0;
  QString gewoon;
  for (QChar c : t) {
    // isDigit also accepts digits of other scripts; the second test keeps to 0-9.
    if (c.isDigit() && c.unicode() < 128) {
      gewoon += c;
      ++cijfers;
      if (scheidingen > 0)
        ++decimalen;
    } else if (c == s || c == QLatin1Char('.') || c == QLatin1Char(',')) {
      // A grouping mark counts as a separator too: "1.234,50" fails here on its second one, and
      // "1.234" fails below because it reads as three decimals.
      if (++scheidingen > 1)
        return std::nullopt;
      gewoon += QLatin1Char('.');
    } else {
      return std::nullopt;
    }
  }
  // Refuses a lone separator, which has no digit, and anything finer than a cent.
  if (cijfers == 0 || decimalen > 2)
    return std::nullopt;
  const std::optional<Currency> c = Currency::TryFromText(gewoon);
  if (!c || c->IsNegative() || *c > Currency::FromInteger(kMaxBetaalbedrag))
    return std::nullopt;
  *geldig = true;
  return c;
}

// Keeps the digits only, takes the last two as cents and the rest as whole units. Deleting works
// through the same path: "0,12" with its last character gone arrives as "0,1", whose digits "01"
// are padded to "001" and come back as "0,01".
QString DecimaleInvoerOpbouwen(const QString& tekst, QChar scheiding) {
  QString cijfers;
  for (QChar c : tekst)
    if (c.isDigit() && c.unicode() < 128)
      cijfers += c;
  if (tekst.size() < 3) {
    // What a fresh field holds after one or two keys.
    if (cijfers.isEmpty())
      return QStringLiteral("0") + scheiding + QStringLiteral("00");
    if (cijfers.size() == 1)
      return QStringLiteral("0") + scheiding + QLatin1Char('0') + cijfers;
    return QStringLiteral("0") + scheiding + cijfers;
  }
  if (cijfers.size() < 3)
    cijfers = QString(3 - cijfers.size(), QLatin1Char('0')) + cijfers;
  QString geheel = cijfers.left(cijfers.size() - 2);
  // Drops the zeros that the earlier "0,.." left in front, down to one digit: "0,123" gives "01"
  // and then "1", while "00" stays "0".
  while (geheel.size() > 1 && geheel.startsWith(QLatin1Char('0')))
    geheel.remove(0, 1);
  if (geheel.isEmpty())
    geheel = QStringLiteral("0");
  return geheel + scheiding + cijfers.right(2);
}

// "12,50" becomes "12" and ",50" becomes empty; a text without the separator comes back whole.
QString VoorScheidingsteken(const QString& tekst, QChar scheiding) {
  const qsizetype i = tekst.indexOf(scheiding);
  return i < 0 ? tekst : tekst.left(i);
}

// --- the payment forms ------------------------------------------------------------------

QList<rBetaalvorm> BetaalvormenLezen() {
  TDbConnection& db = Db();
  const QString sql = QStringLiteral("SELECT Nummer, Omschrijving, pin FROM kassabetalingen ORDER BY Volgorde, Nummer");
  TDbResult r = db.Execute(sql);
  // Without any payment form the checkout would have no row to pay on. The query runs again after
  // the insert, so the new row is read with the number the database holds for it. Without the
  // table object the list stays empty.
  if (r.IsEmpty() && DataMod_Ord->Kassabetalingen_Table) {
    TMBTable& t = *DataMod_Ord->Kassabetalingen_Table;
    if (!t.Active())
      t.Open();
    t.Append();
    t.FieldByName(QStringLiteral("Omschrijving")).SetAsString(Woord("Contant"));
    t.Post();
    r = db.Execute(sql);
  }
  QList<rBetaalvorm> vormen;
  for (const TDbRow& rij : r.rows)
    vormen << rBetaalvorm{static_cast<int>(rij[0].ToInt64()), rij[1].ToText(), rij[2].ToBool()};
  return vormen;
}

// --- the model ----------------------------------------------------------------------------

void TAfrekenModel::Vullen(const QList<rBetaalvorm>& vormen, Currency bedragIncBtw, Currency afgerond,
                           bool totaalInvullen) {
  globPinActive = false;
  Rijen.clear();
  // Numbers the rows in the order they are added, not the order of the forms, so the prefix
  // matches the row that Functietoets selects.
  int teller = 1;
  auto toevoegen = [&](const rBetaalvorm& v) {
    rBetaalRij r;
    r.Beschrijving = v.Omschrijving;
    r.Omschrijving = BetaalrijPrefix(teller) + v.Omschrijving;
    r.Nummer = v.Nummer;
    r.Pin = v.Pin;
    Rijen << r;
    ++teller;
  };
  for (const rBetaalvorm& v : vormen)
    if (!v.Pin)
      toevoegen(v);
  // Only the first card form gets a row, placed last. Forms Cash, Card A, Voucher, Card B give F1
  // Cash, F2 Voucher, F3 Card A, and Card B is left out. PinRij and the recalculation rely on
  // there being one such row at most.
  for (const rBetaalvorm& v : vormen)
    if (v.Pin) {
      toevoegen(v);
      globPinActive = true;
      break;
    }
  BedragIncBTW = bedragIncBtw;
  BedragIncBTWAfgerond = afgerond;
  BonAfgedrukt = false;
  if (totaalInvullen && !Rijen.isEmpty())
    Rijen[globPinActive ? PinRij() : 0].Bedrag = afgerond;
  Geselecteerd = 0;
  BetaalbedragBerekenen();
  // Until this is set BedragZetten ignores amounts, so nothing can be entered before the rows and
  // totals exist.
  globDisplayInitialized = true;
}

bool TAfrekenModel::BetaalwijzenVullen() {
  Verkoophandelingnr = HuidigeVerkoop();
  if (Verkoophandelingnr < 0)
    return false;
  globDecimalenVerplichtInvullen = GetSales_POS_DecimalInput();
  // The LEFT JOIN keeps a sale without a customer; its mail fields are then NULL and mailing is
  // not offered.
  const TDbResult r = Db().Execute(
      QStringLiteral("SELECT v.BedragIncBTW, k.EMail, k.emailvoorfactuur FROM Verkoophandelingen v LEFT JOIN Klanten "
                     "k ON k.Nummer = v.Klantnr WHERE v.Nummer = ?"),
      {Verkoophandelingnr});
  if (r.IsEmpty())
    return false;
  ViaEmailMogelijk = !r.rows[0][1].ToText().trimmed().isEmpty() || !r.rows[0][2].ToText().trimmed().isEmpty();
  Bonkeuze = InstellingNrOphalenInt(tInstellingNr::POS_Preset_ReceiptInvoice, QString(), 0);
  // A stored preset outside 0 to 2 falls back to the receipt.
  if (Bonkeuze < 0 || Bonkeuze > 2)
    Bonkeuze = 0;
  ViaEmail = ViaEmailMogelijk && InstellingNrOphalen(tInstellingNr::POS_Preset_Email, QString(), false);
  const Currency incBtw = AlsBedrag(r.rows[0][0]);
  const Currency afgerond = KassaTotaalAfronden(incBtw);
  const QList<rBetaalvorm> vormen = BetaalvormenLezen();
  if (GetSales_POS_Customerdisplay_On())
    ShowOnCustomerDisplay(GetSales_POS_Customerdisplay_Port(), Woord("Totaal") + QLatin1Char(':'),
                          FormatFloat(u"0.00", afgerond, UserFormatSettings()), false);
  Vullen(vormen, incBtw, afgerond, GetSales_POS_ShowTotalamountInCheckout());
  return true;
}

// Entered amounts stay as they are and only the card row moves with the new total. Without a card
// row the difference shows up in Resterend.
void TAfrekenModel::TotalenVernieuwen() {
  const TDbValue v = Db()
                         .Execute(QStringLiteral("SELECT BedragIncBTW FROM Verkoophandelingen WHERE Nummer = ?"),
                                  {Verkoophandelingnr})
                         .Scalar();
  BedragIncBTW = AlsBedrag(v);
  BedragIncBTWAfgerond = KassaTotaalAfronden(BedragIncBTW);
  BetaalbedragBerekenen();
}

int TAfrekenModel::PinRij() const {
  for (int i = 0; i < Rijen.size(); ++i)
    if (Rijen[i].Pin)
      return i;
  return -1;
}

Currency TAfrekenModel::PinBedrag() const {
  const int p = PinRij();
  return p < 0 ? Currency() : Rijen[p].Waarde();
}

// Adds up the rows without pin, lets the card row fill the gap and derives what remains. Say the
// total is 12.48, rounded to 12.50: with 5.00 cash the card row becomes 7.50, Totaal 12.50 and
// Resterend 0. With 20.00 cash the card row becomes 0, Totaal 20.00 and Resterend -7.50, which is
// the change.
void TAfrekenModel::BetaalbedragBerekenen() {
  if (BetaalbedragAanHetUitrekenen)
    return;
  BetaalbedragAanHetUitrekenen = true;
  Totaal = Currency();
  for (const rBetaalRij& r : std::as_const(Rijen))
    if (!r.Pin)
      Totaal += r.Waarde();
  if (const int p = PinRij(); p >= 0) {
    // The PIN row always carries the rest of the rounded total.
    if (BedragIncBTWAfgerond >= Totaal) {
      Rijen[p].Bedrag = BedragIncBTWAfgerond - Totaal;
      Totaal = BedragIncBTWAfgerond;
    } else {
      Rijen[p].Bedrag = Currency();
    }
  }
  // Paying the unrounded total exactly also leaves nothing open: without a card row, 12.48
  // received on 12.48 rounded to 12.50 gives 0 and not 0.02.
  Resterend = (BedragIncBTW - Totaal).IsZero() ? Currency() : BedragIncBTWAfgerond - Totaal;
  BetaalbedragAanHetUitrekenen = false;
}

// Reaching either total is enough. For 12.48 rounded to 12.50 a payment of 12.48 passes; when
// rounding goes down, the lower rounded total passes.
bool TAfrekenModel::AfrekenenMogelijk() const {
  return !(BedragIncBTW > Totaal && BedragIncBTWAfgerond > Totaal);
}

// Empty text is valid and empties the row. A wrong text, a row out of range or the card row
// changes nothing.
bool TAfrekenModel::BedragZetten(int rij, const QString& tekst) {
  bool geldig = false;
  const std::optional<Currency> bedrag = AfrekenBedragLezen(tekst, &geldig);
  if (!geldig || rij < 0 || rij >= Rijen.size() || Rijen[rij].Pin)
    return false;
  BedragZetten(rij, bedrag);
  return true;
}

// The card row is refused because the recalculation writes it and would replace the amount at
// once.
void TAfrekenModel::BedragZetten(int rij, std::optional<Currency> bedrag) {
  if (!globDisplayInitialized || rij < 0 || rij >= Rijen.size() || Rijen[rij].Pin)
    return;
  Rijen[rij].Bedrag = bedrag;
  BetaalbedragBerekenen();
}

TAfrekenModel::tVolgende TAfrekenModel::VolgendeRijOfAfrekenen() {
  if (BonAfgedrukt)
    return tVolgende::Niets;
  if (!AfrekenenMogelijk()) {
    // On the last row the selection stays put, yet the answer is still VolgendeRij, so a short
    // payment does not lead to checkout.
    if (Geselecteerd + 1 < Rijen.size())
      ++Geselecteerd;
    return tVolgende::VolgendeRij;
  }
  return tVolgende::Afrekenen;
}

void TAfrekenModel::ZetBedrag() {
  if (Rijen.isEmpty())
    return;
  for (rBetaalRij& r : Rijen)
    r.Bedrag.reset();
  // With another row selected the card row then comes out at 0; with the card row selected, the
  // recalculation gives it this same amount.
  Rijen[qBound(0, Geselecteerd, static_cast<int>(Rijen.size()) - 1)].Bedrag = BedragIncBTWAfgerond;
  BetaalbedragBerekenen();
}

bool TAfrekenModel::Functietoets(int n) {
  if (BonAfgedrukt || n < 1 || n > 6 || n > Rijen.size())
    return false;
  Geselecteerd = n - 1;
  return true;
}

QStringList TAfrekenModel::LijstBetaalwijzen() const {
  QStringList lijst;
  for (const rBetaalRij& r : Rijen)
    if (!r.Waarde().IsZero())
      lijst << QString::number(r.Nummer) + QLatin1Char('=') + AfrekenBedragTekst(r.Waarde());
  if (!Resterend.IsZero())
    lijst << QStringLiteral("-1=") + AfrekenBedragTekst(Resterend);
  if (BedragIncBTW != BedragIncBTWAfgerond)
    lijst << QStringLiteral("-2=") + AfrekenBedragTekst(BedragIncBTW - BedragIncBTWAfgerond);
  return lijst;
}

// The readable counterpart of LijstBetaalwijzen: descriptions without the F-key prefix, two
// decimals, a carriage return between rows. It leaves out the remainder and the rounding.
QString TAfrekenModel::Betalingsvormen() const {
  TFormatSettings fs = UserFormatSettings();
  QStringList regels;
  for (const rBetaalRij& r : Rijen)
    if (!r.Waarde().IsZero())
      regels << r.Beschrijving + QStringLiteral(" : ") + FormatFloat(u"0.00", r.Waarde(), fs);
  return regels.join(QChar(13));
}

// --- the run ----------------------------------------------------------------------------

rPinStap PinBetalingUitvoeren(const TAfrekenModel& model, bool geforceerd) {
  rPinStap stap;
  const Currency pinBedrag = model.PinBedrag();
  const int verkoop = model.Verkoophandelingnr;
  // The sale's own attempts, read locally: a sale that never met the
  // terminal asks nobody.
  const bool eerderePogingen = !pin::PinRijenVanVerkoop(Db(), verkoop).isEmpty();
  // Nothing to collect by card, so checkout goes on without a ticket. Earlier attempts block this
  // shortcut in a normal run, because they must still be counted; a forced run with no card amount
  // skips them.
  if ((!model.MetPin() || pinBedrag.IsZero()) && (geforceerd || !eerderePogingen)) {
    stap.Verder = true;
    return stap;
  }
  const QString titel = Woord("Afrekenen");
  if (geforceerd) {
    Currency betaald;
    if (ShowMessageDialog(titel, kMeldingForcerenVraag, QString(), QString(), kMsgJaNee, kMeldingForcerenUitleg) ==
            kMrYes &&
        HoofdcassiereControle(hccPinAccepteren, true)) {
      WriteLogLine(17, QStringLiteral("Sales ID: ") + QString::number(verkoop) + QStringLiteral(" - Amount: ") +
                           FormatFloat(u"0.00", pinBedrag, UserFormatSettings()));
      betaald = pinBedrag;
      // Card payments the service confirmed for this sale are part of what
      // the head cashier accepted: booked with this receipt, never again.
      for (const pin::rPinRij& r : pin::PinRijenVanVerkoop(Db(), verkoop))
        if (r.uitkomst == pin::puBetaald && r.factuurnr == 0)
          stap.Pogingen << r.nummer;
    }
    // The card amount is not zero here, so a refused question or a failed head cashier check
    // leaves betaald at 0 and stops the checkout.
    stap.Verder = betaald.RoundedTo(2) == pinBedrag.RoundedTo(2);
    return stap;
  }
  // What the sale's earlier attempts paid counts first; only the rest goes
  // to the terminal, and nothing runs while an attempt's outcome is unknown
  // (the card may have been charged).
  // Also when cash pays it all: a charged card must not stay unbooked.
  const pin::rPinBetalingen eerder = eerderePogingen ? PinBetalingenVanVerkoop(verkoop) : pin::rPinBetalingen{};
  if (eerder.onbekend) {
    ShowMessageDialog(titel, pin::kMeldingEerdereOnbekend, QString(), QString(), kMsgWaarschuwing);
    return stap;
  }
  // For example 30.00 was charged earlier and the card row now asks 20.00: no receipt is made
  // until the amounts are changed, since the receipt would book more card money than its row
  // shows.
  if (eerder.betaald > pinBedrag) {
    const TFormatSettings fs = UserFormatSettings();
    ShowMessageDialog(titel, kMeldingPinAlMeerBetaald, FormatFloat(u"0.00", eerder.betaald, fs),
                      FormatFloat(u"0.00", pinBedrag, fs), kMsgWaarschuwing);
    return stap;
  }
  Currency betaald = eerder.betaald;
  QStringList tickets = eerder.tickets;
  QList<int> pogingen = eerder.nummers;
  // With 10.00 already paid on a card row of 25.00 the terminal is asked for 15.00; at zero it is
  // not asked at all.
  const Currency rest = pinBedrag - eerder.betaald;
  if (!rest.IsZero()) {
    QString ticket;
    const Currency nieuw = RunPinPayment(QString::number(verkoop), ticket, rest, true);
    if (pin::PinRijenVanVerkoop(Db(), verkoop).isEmpty()) {
      // A link without rows of its own: its answer is all there is.
      betaald += nieuw;
      if (!ticket.isEmpty())
        tickets << ticket;
    } else {
      // The rows are what was paid: read again, also what the dialog wrote.
      const pin::rPinBetalingen na = PinBetalingenVanVerkoop(verkoop);
      if (na.onbekend)
        return stap;
      // Assigned, not added: the second reading covers the earlier payments as well, so adding
      // would count them twice.
      betaald = na.betaald;
      tickets = na.tickets;
      pogingen = na.nummers;
    }
  }
  stap.Ticket = tickets.join(QChar(13));
  stap.Pogingen = pogingen;
  // A part payment or a refused card gives Verder false. What was paid is read again from the
  // sale's rows at the next try.
  stap.Verder = betaald.RoundedTo(2) == pinBedrag.RoundedTo(2);
  return stap;
}

bool Afrekenen(TAfrekenModel& model, bool geforceerd) {
  if (model.AfrekenenBezig || model.BonAfgedrukt || !model.AfrekenenMogelijk())
    return false;
  // Stays set through the card step and the completion. The catch below clears it before passing
  // the exception on; otherwise the first test would refuse each later checkout on this model.
  model.AfrekenenBezig = true;
  bool voltooid = false;
  try {
    const rPinStap stap = PinBetalingUitvoeren(model, geforceerd);
    if (stap.Verder) {
      WriteLogLine(4, QString(60, QLatin1Char('=')));
      bool factuur = false;
      bool printen = true;
      // Without a receipt on paper the sale is still booked as a receipt; only printen changes.
      // The invoice choice changes the document type and leaves printing on.
      if (model.Bonkeuze == 1) {
        WriteLogLine(4, QStringLiteral("========== Do not print receipt"));
        printen = false;
      } else if (model.Bonkeuze == 2) {
        WriteLogLine(4, QStringLiteral("========== Print invoice"));
        factuur = true;
      } else {
        WriteLogLine(4, QStringLiteral("========== Print receipt"));
      }
      voltooid = AfrekeningVoltooien(model, factuur, printen, model.ViaEmail, stap.Ticket, stap.Pogingen);
    }
  } catch (...) {
    model.AfrekenenBezig = false;
    throw;
  }
  model.AfrekenenBezig = false;
  return voltooid;
}

bool AfrekeningVoltooien(TAfrekenModel& model, bool factuur, bool printen, bool mailen, const QString& ticket,
                         const QList<int>& pogingen) {
  const QStringList lijst = model.LijstBetaalwijzen();
  const QString vormen = model.Betalingsvormen();
  const TVerkoopdocumentType soort = factuur ? otKassaFactuur : otKassabon;
  QString sjabloon;
  if (!SjabloonAanwezig(soort, model.Verkoophandelingnr, sjabloon)) {
    ShowMessageDialog(QString(), 5002, sjabloon, QString(), kMsgWaarschuwing);
    return false;
  }
  bool gemaakt = false;
  {
    // The inner block ends the run object's life before the drawer, the change window and the next
    // sale. Sluiten is called on the normal path and on the exception path.
    TVerkoopUitvoeren run(Db());
    try {
      // The run takes what remains and hands its negation, the change, to
      // the document.
      run.VerkoopdocumentCreeren(soort, printen, mailen, lijst, vormen, model.Totaal, model.Resterend, false, ticket,
                                 pogingen);
    } catch (...) {
      WriteLogLine(4, QStringLiteral("Before FreeAndNil VerkoophandleingUitvoerenDialoog"));
      run.Sluiten();
      WriteLogLine(4, QStringLiteral("After FreeAndNil VerkoophandelingUitvoerenDialoog"));
      throw;
    }
    // A receipt that was booked is the completed sale, also when its paper
    // failed afterwards (that was reported): the money was taken for it.
    gemaakt = run.GemaakteFactuur >= 0;
    WriteLogLine(4, QStringLiteral("Before FreeAndNil VerkoophandleingUitvoerenDialoog"));
    run.Sluiten();
  }
  WriteLogLine(4, QStringLiteral("After FreeAndNil VerkoophandelingUitvoerenDialoog"));
  if (!gemaakt)
    return false;
  if (GetSales_POS_Cashdrawer_Open()) {
    WriteLogLine(4, QStringLiteral("Before OpenCashDrawer"));
    OpenCashDrawer(GetSales_POS_Cashdrawer_Port());
    WriteLogLine(4, QStringLiteral("After OpenCashDrawer"));
  }
  // Compared in cents with the rounded total, so the window appears only when more was received
  // than had to be paid.
  if (GetSales_POS_ShowChangeWindow() && model.Totaal.RoundedTo(2) > model.BedragIncBTWAfgerond.RoundedTo(2)) {
    WriteLogLine(4, QStringLiteral("Before WisselgeldDialoog"));
    WisselgeldTonen(model.Totaal, model.Resterend);
    WriteLogLine(4, QStringLiteral("After WisselgeldDialoog"));
  }
  WriteLogLine(4, QStringLiteral("Before NieuweVerkoophandeling"));
  // Comes after the change window. The model keeps the finished sale's number and amounts until it
  // is filled again.
  DataMod_Ord->NieuweVerkoophandeling(sctPOS);
  WriteLogLine(4, QStringLiteral("After NieuweVerkoophandeling"));
  if (GetSales_POS_Customerdisplay_On()) {
    WriteLogLine(4, QStringLiteral("Before Klantendisplay"));
    ShowOnCustomerDisplay(GetSales_POS_Customerdisplay_Port(), GetSales_POS_Customerdisplay_Text(), QString(), false);
    WriteLogLine(4, QStringLiteral("After Klantendisplay"));
  }
  // From here Enter, the F-keys, the voucher and another checkout do nothing on this model, until
  // Vullen clears the flag for a next sale.
  model.BonAfgedrukt = true;
  return true;
}

bool KortingsbonCodeVragen(QString& code) {
  // Deletes the dialog and clears its global pointer on each way out of the function, also on
  // cancel or an exception.
  struct rVrij {
    ~rVrij() {
      delete TekstIngeven_Dialoog;
      TekstIngeven_Dialoog = nullptr;
    }
  } vrij;
  CreateDialogForm(TekstIngeven_Dialoog, true, false);
  TekstIngeven_Dialoog->Voorbereiden(WoordSnelVertalen(QStringLiteral("Kortingsbon")), QString());
  // The global pointer is tested again because the dialog may be gone once its modal run ends.
  if (ShowDialogModal(TekstIngeven_Dialoog, false) != QDialog::Accepted || !TekstIngeven_Dialoog)
    return false;
  code = TekstIngeven_Dialoog->Edit1->text().trimmed();
  // An empty code counts as a cancel; the caller then applies nothing.
  return !code.isEmpty();
}

bool KortingsbonToepassen(TAfrekenModel& model) {
  if (model.KortingsbonBezig || model.BonAfgedrukt)
    return false;
  model.KortingsbonBezig = true;
  bool toegepast = false;
  try {
    QString code;
    if (KortingsbonCodeVragen(code))
      toegepast = Kortingsbon_ToepassenOpActieveVerkoop(code);
    if (toegepast)
      model.KortingsbonToegepast = true;
    // Read again also after a cancel or a refused code, so the rows follow the sale as it is
    // stored now. KortingsbonToegepast is only ever set here, so a later cancel does not undo it.
    model.TotalenVernieuwen();
  } catch (...) {
    model.KortingsbonBezig = false;
    throw;
  }
  model.KortingsbonBezig = false;
  return toegepast;
}

}  // namespace brevanto
