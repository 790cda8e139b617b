// The data module's customers, addresses and contact persons: the address
// and contact tables follow the current customer (behind a 50 ms timer when
// the list scrolls), the customer's copies of its first address and contact
// follow their posts, a debtor number of a customer with invoices stays,
// the customer list is filtered by criteria or a free text, and a change of
// a login field marks the customer for republication of its web login.
#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/datamodule/U_RelatieOpzoeken.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "shell/mainwindow/U_Hoofdscherm.h"

#include <QCoreApplication>

namespace brevanto {
namespace {

bool InBewerking(const TDataSet& ds) {
  return ds.State() == dsEdit || ds.State() == dsInsert;
}

// Gives -1 for a closed table, or for an empty one without a new row. A row being inserted does
// count, even in an otherwise empty table, and gives the number in its field.
int KlantNummer(TDataMod_Ord& dm) {
  TMBTable& k = *dm.Klanten_Table;
  if (!k.Active() || k.IsEmpty() || k.State() == dsInsert)
    return k.Active() && k.State() == dsInsert ? k.FieldByName(QStringLiteral("Nummer")).AsInteger() : -1;
  return k.FieldByName(QStringLiteral("Nummer")).AsInteger();
}

// Posts a pending edit or insert; a refused post stays in edit (the table
// reported it).
void Vastleggen(TDataSet& ds) {
  if (InBewerking(ds))
    ds.Post();
}

// A pending edit of the customer before a row of it is added: posted, unless
// the work that holds it posts it itself (KlantPostOpgeschort). A new
// customer is always posted: its rows need its number.
void KlantVastleggenVoorRij(TDataMod_Ord& dm) {
  if (dm.KlantPostOpgeschort > 0 && dm.Klanten_Table->State() == dsEdit)
    return;
  Vastleggen(*dm.Klanten_Table);
}

// Ranges a table (primary order Relatietype, Relatienummer, ...) on a
// customer's rows.
void RangeOpKlant(TDataSet& t, int klant) {
  t.SetRange({kRelatieKlant, klant}, {kRelatieKlant, klant});
}

// True only when both ends of the range are exactly this customer's key; a wider range or another
// customer's does not count.
bool RangeStaatOpKlant(const TDataSet& t, int klant) {
  const QList<TDbValue> sleutel{TDbValue(kRelatieKlant), TDbValue(klant)};
  return t.HasRange() && t.RangeStart() == sleutel && t.RangeEnd() == sleutel;
}

// The form in which street texts are compared: "Dorps Straat" and "dorpsstraat" both become
// "dorpsstraat". Only spaces and tabs go; dots and hyphens stay.
QString Sleutel(const QString& tekst) {
  QString s = tekst;
  s.remove(QLatin1Char(' '));
  s.remove(QLatin1Char('\t'));
  return s.toLower();
}

// The switch of a range routine is off while it works, so that a nested
// call does nothing; it is on again afterwards, also after an error.
struct TSchakelaar {
  bool& vlag;
  explicit TSchakelaar(bool& v) : vlag(v) { vlag = false; }
  ~TSchakelaar() { vlag = true; }
};

// Pairs DisableControls with EnableControls through the scope, so an early return or an exception
// cannot leave the controls disabled.
struct TBesturing {
  TDataSet& ds;
  explicit TBesturing(TDataSet& d) : ds(d) { ds.DisableControls(); }
  ~TBesturing() { ds.EnableControls(); }
};

}  // namespace

// --- following the current customer -------------------------------------------------------

void TDataMod_Ord::Klanten_DataSourceDataChange(TDataSource& source, TField* field) {
  // Only an event without a field starts the timer. While the controls are disabled, code is
  // moving through the table and the details need not follow.
  if (field || !source.DataSet() || source.DataSet()->ControlsDisabled())
    return;
  // Stopping before starting begins the interval anew, so a quick scroll through many customers
  // ends in one refresh, for the row where it comes to rest.
  Klanten_Timer->stop();
  Klanten_TimerEnabled = true;
  Klanten_Timer->start();
}

// Does the delayed work of Klanten_DataSourceDataChange. Called while nothing is pending it
// returns at once, because the flag, not the timer, decides.
void TDataMod_Ord::Klanten_TimerTimer() {
  if (!Klanten_TimerEnabled)
    return;
  // Cleared before the work starts: a scroll handled by processEvents below can then set it again
  // and have its own turn.
  Klanten_TimerEnabled = false;
  Klanten_Timer->stop();
  const int nummer = KlantNummer(*this);
  // The ranges are set again only for another customer than the last one handled; a data change on
  // the same row leaves them alone.
  if (nummer != NummerVorigeKlantenRecord) {
    ZetRangeOpAdressen(true);
    ZetRangeOpContactpersonen(true);
    QCoreApplication::processEvents();
    NummerVorigeKlantenRecord = nummer;
  }
  // The sales handlings move to their last row unless Tag is 1. Tag returns to 0 afterwards, so a
  // 1 holds back a single jump only.
  TMBTable& v = *Verkoophandelingen_Table;
  if (v.Active() && v.MasterSource() && v.Tag != 1 && !v.IsEmpty())
    v.Last();
  v.Tag = 0;
}

// False keeps the range routine switched off until a later call with true, which also applies the
// range at once. The customer's post uses this pair around itself.
void TDataMod_Ord::ZetRangeOpAdressen(bool RangeZetten) {
  RangeZettenOpAdressen = RangeZetten;
  if (RangeZetten)
    ZetRangeOpAdressen();
}

void TDataMod_Ord::ZetRangeOpAdressen() {
  if (!RangeZettenOpAdressen)
    return;
  // Posting the address below runs its record events, which may come back here; with the switch
  // off such a call returns at the test above.
  TSchakelaar schakelaar(RangeZettenOpAdressen);
  TMBTable& a = *Adressen_Table;
  if (!a.Active())
    return;
  // A pending address is posted before the range moves, while its row is still the current one.
  Vastleggen(a);
  // While rereading is postponed, a range that already stands on this customer is left as it is.
  // The customer number is asked for again further down, because the post above can run other
  // handlers.
  if (DetailHerlezenOpgeschort > 0 && RangeStaatOpKlant(a, KlantNummer(*this)))
    return;
  TBesturing besturing(a);
  const int klant = KlantNummer(*this);
  // The address stood on stays current when it is one of this customer's;
  // another customer's range never holds it, so it is not looked for.
  const bool vanKlant = !a.IsEmpty() && a.FieldByName(QStringLiteral("Relatietype")).AsString() == kRelatieKlant &&
                        a.FieldByName(QStringLiteral("Relatienummer")).AsInteger() == klant;
  // -1 stands for no address to return to. The number is read before the range is set, since
  // setting it can move the cursor.
  const int huidig = vanKlant ? a.FieldByName(QStringLiteral("Nummer")).AsInteger() : -1;
  RangeOpKlant(a, klant);
  if (!a.IsEmpty() && huidig != -1)
    a.Locate(QStringLiteral("Nummer"), {huidig});
}

void TDataMod_Ord::ZetRangeOpContactpersonen(bool RangeZetten) {
  RangeZettenOpContactpersonen = RangeZetten;
  if (RangeZetten)
    ZetRangeOpContactpersonen();
}

// Handles the contact table and two lookup tables in one pass, one of them on addresses. Unlike
// the address routine it does not post a pending row first, nor look up the row it stood on.
void TDataMod_Ord::ZetRangeOpContactpersonen() {
  if (!RangeZettenOpContactpersonen)
    return;
  TSchakelaar schakelaar(RangeZettenOpContactpersonen);
  const int klant = KlantNummer(*this);
  for (TMBTable* t : {Adressen_TableLookUp, Contactpersonen_Table, Contactpersonen_TableLookup}) {
    if (!t->Active())
      continue;
    // A table with a pending edit is not skipped here, even when its range is already right and
    // rereading is postponed.
    if (DetailHerlezenOpgeschort > 0 && RangeStaatOpKlant(*t, klant) && !InBewerking(*t))
      continue;
    TBesturing besturing(*t);
    RangeOpKlant(*t, klant);
  }
}

// The web login's fields: a change marks the customer for republication.
// Bound when the component opens (its fields exist then).
void TDataMod_Ord::Klanten_TableAfterOpen(TDataSet& ds) {
  // Fields the table does not have are skipped. The handler hangs on the field itself, so a value
  // set by code marks the customer just as typing does.
  for (const char* veld : {"Bedrijfsnaam", "Contactpersoon", "StraatNummer", "Postcode", "Plaats", "Telefoon", "EMail",
                           "ShopCode", "li_encpassword"})
    if (TField* f = ds.FindField(QString::fromLatin1(veld)))
      f->OnChange = [this](TField&) { KlantInlogWijzigingMarkeren(); };
}

// --- finding ---------------------------------------------------------------------------------

bool TDataMod_Ord::Klant_Vinden(int cKlantnr) {
  // Looks in the list as it is filtered now, and only when that fails switches the filter off and
  // looks again. The filter then stays off, also when the second search finds nothing.
  QCoreApplication::processEvents();
  TMBTable& k = *Klanten_Table;
  if (!k.Active())
    k.Open();
  if (!k.Active())
    return false;
  // Already on the right row: no search, so the cursor does not move. A row still being inserted
  // is not accepted as found.
  if (!k.IsEmpty() && k.State() != dsInsert && k.FieldByName(QStringLiteral("Nummer")).AsInteger() == cKlantnr)
    return true;
  bool gevonden = k.Locate(QStringLiteral("Nummer"), {cKlantnr});
  if (!gevonden) {
    KlantenZoekFilterUitschakelen();
    gevonden = k.Locate(QStringLiteral("Nummer"), {cKlantnr});
  }
  QCoreApplication::processEvents();
  return gevonden;
}

// Works like Klant_Vinden but without a second attempt: a supplier that the table does not show at
// this moment is reported as not found.
bool TDataMod_Ord::Leverancier_Vinden(int cLeveranciernr) {
  TBusyCursor busy;
  TMBTable& l = *Leveranciers_Table;
  if (!l.Active())
    l.Open();
  if (!l.Active())
    return false;
  if (!l.IsEmpty() && l.State() != dsInsert && l.FieldByName(QStringLiteral("Nummer")).AsInteger() == cLeveranciernr)
    return true;
  // The key search by number: through the Nummer column's own index.
  return l.Locate(QStringLiteral("Nummer"), {cLeveranciernr});
}

void TDataMod_Ord::KlantenZoekFilterUitschakelen() {
  TBusyCursor busy;
  TMBTable& k = *Klanten_Table;
  if (!k.Filtered())
    return;
  // KlantenHoofd_Table may be null; when present, its controls are held so that clearing the text
  // and switching the filter off show as one change.
  TDataSet* hoofd = KlantenHoofd_Table;
  if (hoofd)
    hoofd->DisableControls();
  if (!k.Filter().isEmpty())
    k.SetFilter(QString());
  k.SetFiltered(false);
  if (hoofd)
    hoofd->EnableControls();
}

// Turns the search settings into either a condition for the engine or a test per row, never both.
// With no criteria type and an empty search text neither is set, and the filter lets all customers
// through.
void TDataMod_Ord::KlantenFilterToepassen() {
  TMBTable& k = *Klanten_Table;
  QString conditie;
  QList<TDbValue> waarden;
  bool perRij = false;
  if (KlantenFilterType == kftCriteria) {
    QStringList vragen;
    if (KlantenFilter)
      for (const QString& n : *KlantenFilter) {
        // Entries that are not whole numbers are left out: "12", "x", "30" gives "Nummer IN (?,
        // ?)" with the values 12 and 30.
        bool ok = false;
        const int nummer = n.toInt(&ok);
        if (ok) {
          vragen << QStringLiteral("?");
          waarden << nummer;
        }
      }
    // An empty IN list is not valid SQL. The contradictory condition makes an empty criteria
    // result show no customers instead of all of them.
    conditie = vragen.isEmpty() ? QStringLiteral("Nummer IS NULL AND Nummer IS NOT NULL")
                                : QStringLiteral("Nummer IN (%1)").arg(vragen.join(QStringLiteral(", ")));
  } else if (!KlantenFilterGebruikerFilter.isEmpty()) {
    // The field is one of the customer's own text columns; a text with the
    // pattern characters of LIKE, or another kind of field, is decided row
    // by row.
    const TField* veld = k.Active() ? k.FindField(KlantenFilterGebruikerVeld) : nullptr;
    // Only a stored text column goes to the engine. With the table closed or the field unknown,
    // veld is null and the test per row is chosen.
    const bool tekstVeld = veld && !veld->IsCalculated() && IsTextType(veld->DataType()) && veld->IsUniCi();
    if (tekstVeld && !KlantenFilterGebruikerFilter.contains(QLatin1Char('%')) &&
        !KlantenFilterGebruikerFilter.contains(QLatin1Char('_')) &&
        !KlantenFilterGebruikerFilter.contains(QLatin1Char('*'))) {
      // The column name comes from the field object and the search text travels as a parameter.
      // The second half keeps rows whose three name columns are all empty, the same exception
      // Klanten_TableFilterRecord makes.
      conditie = QStringLiteral(
                     "([%1] LIKE ? OR ((Trefwoord IS NULL OR Trefwoord = '') AND (Bedrijfsnaam IS NULL OR "
                     "Bedrijfsnaam = '') AND (Contactpersoon IS NULL OR Contactpersoon = '')))")
                     .arg(veld->FieldName());
      waarden << QStringLiteral("%") + KlantenFilterGebruikerFilter + QStringLiteral("%");
    } else {
      perRij = true;
    }
  }
  // The handler is also cleared when it is not needed; otherwise one from an earlier search would
  // go on filtering beside the new condition.
  if (perRij)
    k.OnFilterRecord = [this](TDataSet& ds, bool& accept) { Klanten_TableFilterRecord(ds, accept); };
  else
    k.OnFilterRecord = nullptr;
  k.SetFilterCondition(conditie, waarden);
  // An active filter is switched off and on to make the new condition take effect. One that is off
  // stays off; switching it on is left to the caller.
  if (k.Filtered()) {
    k.SetFiltered(false);
    k.SetFiltered(true);
  }
}

// The test per row, with the same outcome rules as the conditions built in KlantenFilterToepassen:
// in criteria mode the number decides, otherwise the search text.
void TDataMod_Ord::Klanten_TableFilterRecord(TDataSet& ds, bool& accept) {
  accept = true;
  if (KlantenFilterType == kftCriteria) {
    // Without a criteria list no row is accepted. Numbers are compared as text, because the list
    // holds strings.
    accept = KlantenFilter && KlantenFilter->contains(ds.FieldByName(QStringLiteral("Nummer")).AsString());
    return;
  }
  if (KlantenFilterGebruikerFilter.isEmpty())
    return;
  const auto leeg = [&ds](const char* veld) { return ds.FieldByName(QString::fromLatin1(veld)).AsString().isEmpty(); };
  if (leeg("Trefwoord") && leeg("Bedrijfsnaam") && leeg("Contactpersoon"))
    return;  // a freshly inserted customer stays visible
  const TField* veld = ds.FindField(KlantenFilterGebruikerVeld);
  // An unknown field rejects the row. The text may stand anywhere in the value, in upper or lower
  // case, and %, _ and * are ordinary characters here.
  accept = veld && veld->AsString().toLower().contains(KlantenFilterGebruikerFilter.toLower());
}

// --- calculated fields ------------------------------------------------------------------------

void TDataMod_Ord::Klanten_TableCalcFields(TDataSet& ds) {
  // With the switch off the calculated fields are not filled, which also saves the queries below
  // that run for each row.
  if (!Klanten_CalcFields_Enabled)
    return;
  const TField& moeder = ds.FieldByName(QStringLiteral("Moederbedrijf"));
  QString moedernaam;
  if (!moeder.IsNull())
    moedernaam =
        OpzoekWaarde(QStringLiteral("SELECT Bedrijfsnaam FROM Klanten WHERE Nummer = ?"), {moeder.Value()}).ToText();
  ds.FieldByName(QStringLiteral("Moederbedrijfnaam")).SetAsString(moedernaam.left(40));
  // Company and contact are joined with a comma: "Bakkerij" and "Inkoop" give "Bakkerij, Inkoop".
  // When one is empty the other stands alone, without a comma.
  QString klant = ds.FieldByName(QStringLiteral("Bedrijfsnaam")).AsString();
  const QString contact = ds.FieldByName(QStringLiteral("Contactpersoon")).AsString();
  if (!contact.isEmpty())
    klant = klant.isEmpty() ? contact : klant + QStringLiteral(", ") + contact;
  ds.FieldByName(QStringLiteral("Klant")).SetAsString(klant.left(120));
  bool voldoet = false;
  // The criteria are queried only when some have been chosen; without them VoldoetAanCriteria is
  // false. One matching description is enough to make it true.
  if (Hoofdscherm && Hoofdscherm->CriteriaList && !Hoofdscherm->CriteriaList->isEmpty()) {
    const TDbResult r = OpzoekRijen(QStringLiteral("SELECT Omschrijving FROM Klantcriteria WHERE KlantNummer = ?"),
                                    {ds.FieldByName(QStringLiteral("Nummer")).Value()});
    for (const TDbRow& rij : r.rows)
      voldoet = voldoet || Hoofdscherm->CriteriaList->contains(rij[0].ToText());
  }
  ds.FieldByName(QStringLiteral("VoldoetAanCriteria")).SetAsBoolean(voldoet);
}

void TDataMod_Ord::Adressen_TableCalcFields(TDataSet& ds) {
  if (Adressen_CalcFields_Enabled)
    ds.FieldByName(QStringLiteral("AdrestypeOmschrijving")).SetAsString(GeefAdrestypeOmschrijving(ds).left(30));
}

void TDataMod_Ord::Contactpersonen_TableCalcFields(TDataSet& ds) {
  if (!Contactpersonen_CalcFields_Enabled)
    return;
  const auto v = [&ds](const char* veld) { return ds.FieldByName(QString::fromLatin1(veld)).AsString(); };
  ds.FieldByName(QStringLiteral("volledigenaam"))
      .SetAsString(
          RegelsSamenvoegen(v("Voornaam"), QString(), v("Tussenvoegsel"), v("Achternaam"), QString()).left(250));
}

// --- posting a customer ------------------------------------------------------------------------

QString TDataMod_Ord::AndereKlantMetDebiteurnummer(int klantnummer, int debiteurnummer) {
  // Zero counts as no debtor number, so customers without one are not reported as each other's
  // duplicates.
  if (debiteurnummer == 0)
    return {};
  const TDbResult r = OpzoekRijen(
      QStringLiteral("SELECT Bedrijfsnaam FROM Klanten WHERE Debiteurnr = ? AND Nummer <> ? ORDER BY Nummer LIMIT 1"),
      {debiteurnummer, klantnummer});
  // An empty result means no other customer. A holder without a company name therefore comes back
  // as a single space, so that callers testing for empty still see it; the message trims it again.
  return r.IsEmpty() ? QString() : (r.rows[0][0].ToText().isEmpty() ? QStringLiteral(" ") : r.rows[0][0].ToText());
}

bool TDataMod_Ord::KlantHeeftFacturen(int klantnummer) {
  // One query through the handlings' customer index and the invoices'
  // handling index.
  return !OpzoekRijen(QStringLiteral("SELECT F.Nummer FROM Factuur F JOIN Verkoophandelingen V ON V.Nummer = "
                                     "F.Verkoophandelingnr WHERE V.Klantnr = ? LIMIT 1"),
                      {klantnummer})
              .IsEmpty();
}

// Runs the checks first, then posts or cancels the pending detail rows, and finally switches the
// range routines off for the duration of the post. Klanten_TableAfterPost switches them on again.
void TDataMod_Ord::Klanten_TableBeforePost(TDataSet& ds) {
  // Comes before the debtor number is read below, because it can fill that number in.
  NummerOnderSlot(ds, QStringLiteral("Debiteurnr"));
  const int nummer =
      ds.FieldByName(QStringLiteral("Nummer")).IsNull() ? -1 : ds.FieldByName(QStringLiteral("Nummer")).AsInteger();
  const int debiteur = ds.FieldByName(QStringLiteral("debiteurnr")).AsInteger();
  const QString titel = Hoofdscherm ? Hoofdscherm->windowTitle() : QString();
  // Another customer's number is looked for when an edit set the number. A
  // new customer's number was drawn above as the highest plus one under the
  // numbering lock, so no other customer can hold it; a number the edit left
  // as it was was checked when it was set, and a customer posted several
  // times in one piece of work asks the engine once.
  const bool debiteurGezet =
      ds.State() != dsInsert && (OudDebiteurnummer == -1 || OudDebiteurnummer != debiteur);
  const QString ander = debiteurGezet ? AndereKlantMetDebiteurnummer(nummer, debiteur) : QString();
  // A duplicate number is only a warning: the post goes on after the message.
  if (!ander.isEmpty())
    ShowMessageDialog(titel, 7404, ander.trimmed(), QString(), kMsgWaarschuwing);
  // Here the post is refused. With 500 remembered from the start of the edit, 510 now in the field
  // and an invoice present, the message appears and Abort ends the post. -1 means that no earlier
  // number is known.
  if (OudDebiteurnummer != -1 && OudDebiteurnummer != debiteur && KlantHeeftFacturen(nummer)) {
    ShowMessageDialog(titel, 7405, ds.FieldByName(QStringLiteral("Bedrijfsnaam")).AsString(), QString(),
                      kMsgWaarschuwing);
    Abort();
  }
  // Pending address and contact rows are settled while the customer is still in edit, so that the
  // copies their after-post handlers write can go along in this same post. A row without
  // Relatietype belongs to nobody and is dropped.
  for (TMBTable* t : {Adressen_Table, Contactpersonen_Table}) {
    if (!InBewerking(*t))
      continue;
    if (!t->FieldByName(QStringLiteral("Relatietype")).AsString().isEmpty())
      t->Post();
    else
      t->Cancel();
  }
  ZetRangeOpAdressen(false);
  ZetRangeOpContactpersonen(false);
}

// Passing true switches the range routines on again and applies them at once, so the details stand
// on the customer just posted, including a new one.
void TDataMod_Ord::Klanten_TableAfterPost(TDataSet&) {
  TBusyCursor busy;
  ZetRangeOpAdressen(true);
  ZetRangeOpContactpersonen(true);
}

void TDataMod_Ord::Klanten_TableAfterEdit(TDataSet& ds) {
  // Taken at the start of the edit, before anything is typed; the post compares against it to see
  // whether the number was changed.
  OudDebiteurnummer = ds.FieldByName(QStringLiteral("debiteurnr")).AsInteger();
  Klanten_TableEditVastleggen(ds);
}

// From the after-edit event the row is already in edit, so the Edit below is skipped and the event
// does not call itself. Other callers may come with a row that is only being viewed.
void TDataMod_Ord::Klanten_TableEditVastleggen(TDataSet& KlantenDataset) {
  if (!InBewerking(KlantenDataset))
    KlantenDataset.Edit();
  KlantenDataset.FieldByName(QStringLiteral("LastEditTimestamp")).SetAsDateTime(QDateTime::currentDateTime());
  SetStringFieldValue(KlantenDataset, QStringLiteral("LastEditBy"), LoggedInEmployeeName);
}

// The mark is set once; later changes find it true and return. It is not posted here but goes
// along when the customer is posted.
void TDataMod_Ord::KlantInlogWijzigingMarkeren() {
  TMBTable& k = *Klanten_Table;
  if (k.FieldByName(QStringLiteral("Inlogwijziging")).AsBoolean())
    return;
  if (!InBewerking(k))
    k.Edit();
  k.FieldByName(QStringLiteral("Inlogwijziging")).SetAsBoolean(true);
}

void TDataMod_Ord::SetAllInlogWijzigingToFalse() {
  TBusyCursor busy;
  // One statement for the whole table, so customers outside the current filter are reset too. It
  // bypasses the open table, which is why that is refreshed afterwards.
  OpzoekVerbinding().Execute(QStringLiteral("UPDATE Klanten SET Inlogwijziging = FALSE WHERE Inlogwijziging = TRUE"));
  if (Klanten_Table->Active())
    Klanten_Table->Refresh();
}

// --- addresses ------------------------------------------------------------------------------------

void TDataMod_Ord::Adressen_Toevoegen(const QString& Relatietype, int Relatienummer,
                                      tAddressAppendType cAddressAppendType,
                                      const std::function<void(TDataSet&)>& vullen) {
  // The customer comes first, since a new one must have been posted before a row can refer to its
  // number.
  KlantVastleggenVoorRij(*this);
  tAddressAppendType soort = cAddressAppendType;
  if (soort == aatAutomatic)
    soort = GeefAdrestypeVanRelatie(KlantNummer(*this)) ? aatDelivery : aatInvoice;
  TMBTable& a = *Adressen_Table;
  if (!a.Active())
    a.Open();
  // Read before the insert, so the new row does not count itself: with 3 as the highest order the
  // address gets 4.
  const int volgorde = GeefHoogsteAdresVolgorde(Relatietype, Relatienummer) + 1;
  a.Insert();
  a.FieldByName(QStringLiteral("Relatietype")).SetAsString(Relatietype);
  a.FieldByName(QStringLiteral("Relatienummer")).SetAsInteger(Relatienummer);
  a.FieldByName(QStringLiteral("Adrestype"))
      .SetAsString(soort == aatInvoice ? QStringLiteral("F") : QStringLiteral("A"));
  a.FieldByName(QStringLiteral("Volgorde")).SetAsInteger(volgorde);
  if (vullen)
    vullen(a);
  a.Post();
  // With vullen the row is complete after the post. Without it the row is reopened for the user to
  // fill in, but only when the table is back in browse; a refused post is still in edit.
  if (!vullen && a.State() == dsBrowse)
    a.Edit();
}

// Makes room at DeVolgorde and puts the address there. With 2, the orders 0, 1, 2, 3 become 0, 1,
// 3, 4 and the address takes 2; with 0 or less every address of the customer moves up one.
void TDataMod_Ord::Adressen_PlaatsAdresVooraan(int AdresNummer, bool MaakFactuurAdres, int DeVolgorde) {
  TBusyCursor busy;
  const int klant = KlantNummer(*this);
  try {
    if (DeVolgorde > 0)
      OpzoekVerbinding().Execute(QStringLiteral("UPDATE Adressen SET Volgorde = Volgorde + 1 WHERE Relatietype = 'K' "
                                                "AND Relatienummer = ? AND Volgorde >= ?"),
                                 {klant, DeVolgorde});
    else
      OpzoekVerbinding().Execute(
          QStringLiteral("UPDATE Adressen SET Volgorde = Volgorde + 1 WHERE Relatietype = 'K' AND Relatienummer = ?"),
          {klant});
  } catch (const std::exception&) {
    // The address still moves to the front.
  }
  TMBTable& a = *Adressen_Table;
  // The update went past the open table, so its rows are read again before one is looked up and
  // edited.
  a.Refresh();
  if (!a.Locate(QStringLiteral("Nummer"), {AdresNummer}))
    return;
  a.Edit();
  a.FieldByName(QStringLiteral("Volgorde")).SetAsInteger(DeVolgorde);
  if (MaakFactuurAdres)
    a.FieldByName(QStringLiteral("Adrestype")).SetAsString(QStringLiteral("F"));
  a.Post();
}

bool TDataMod_Ord::AdresGelijkZonderSpaties(const QString& a, const QString& b) {
  return Sleutel(a) == Sleutel(b);
}

// Compares in two passes over one query result. The first wants all seven columns equal; the
// second is looser on the street and leaves the country out.
bool TDataMod_Ord::Adressen_BestaatReeds(const QString& Relatietype, int Relatienummer, const QString& Address,
                                         const QString& Streetnumber, const QString& Streetnumberaddition,
                                         const QString& Zipcode, const QString& Town, const QString& Country,
                                         const QString& Phone) {
  // The relation's addresses by its key; the exact test first, then the one
  // that ignores spaces, tabs and case in street and number.
  const TDbResult r = OpzoekRijen(
      QStringLiteral("SELECT Straat, Huisnummer, Huisnrtoevoeging, Postcode, Plaats, Land, Telefoon FROM Adressen "
                     "WHERE Relatietype = ? AND Relatienummer = ?"),
      {Relatietype, Relatienummer});
  const auto gelijk = [](const TDbValue& v, const QString& s) { return v.ToText() == s; };
  for (const TDbRow& a : r.rows)
    if (gelijk(a[0], Address) && gelijk(a[1], Streetnumber) && gelijk(a[2], Streetnumberaddition) &&
        gelijk(a[3], Zipcode) && gelijk(a[4], Town) && gelijk(a[5], Country) && gelijk(a[6], Phone))
      return true;
  // Street, number and addition are joined before comparing, so it does not matter how they were
  // split: "Dorpsstraat 12" with addition "A" equals "Dorpsstraat", "12", "a".
  const QString gezocht = Address + Streetnumber + Streetnumberaddition;
  for (const TDbRow& a : r.rows)
    if (gelijk(a[3], Zipcode) && gelijk(a[4], Town) && gelijk(a[6], Phone) &&
        AdresGelijkZonderSpaties(a[0].ToText() + a[1].ToText() + a[2].ToText(), gezocht))
      return true;
  return false;
}

void TDataMod_Ord::Adressen_TableAfterPost(TDataSet&) {
  AdresVanKlantVerversen();
}

// Copies the address data of the relation into the customer's own columns. The customer is left in
// edit: posting is up to whoever holds the edit.
void TDataMod_Ord::AdresVanKlantVerversen() {
  if (!AdresVanKlantVerversen_Eanbled)
    return;
  TBusyCursor busy;
  TMBTable& k = *Klanten_Table;
  if (!k.Active() || k.IsEmpty())
    return;
  rRelatieAdres adres;
  if (!GeefRelatieAdressen(k, adres))
    return;
  const QList<QPair<const char*, QString>> velden{{"StraatNummer", adres.straatEnNummer},
                                                  {"Postcode", adres.postcode},
                                                  {"Plaats", adres.plaats},
                                                  {"Land", adres.land},
                                                  {"Telefoon", adres.telefoon},
                                                  {"MobieleTelefoon", adres.mobiel},
                                                  {"Fax", adres.fax}};
  // All columns are compared first, so a customer whose copies are already right is not put in
  // edit and gets no new edit stamp.
  bool anders = false;
  for (const auto& v : velden)
    anders = anders || k.FieldByName(QString::fromLatin1(v.first)).AsString() != v.second;
  if (!anders)
    return;
  if (!InBewerking(k))
    k.Edit();
  for (const auto& v : velden)
    SetStringFieldValue(k, QString::fromLatin1(v.first), v.second);
}

// --- contact persons ---------------------------------------------------------------------------

void TDataMod_Ord::Contactpersonen_Toevoegen(const QString& Relatietype, int Relatienummer,
                                             const std::function<void(TDataSet&)>& vullen) {
  KlantVastleggenVoorRij(*this);
  // A pending address is posted before the customer is put in edit again, so that its after-post
  // handler has already run.
  Vastleggen(*Adressen_Table);
  // The customer is opened for edit on purpose. The contact's after-post handler then finds an
  // edit in progress, writes the names into it and does not post the customer itself.
  if (!InBewerking(*Klanten_Table) && Klanten_Table->Active() && !Klanten_Table->IsEmpty())
    Klanten_Table->Edit();
  TMBTable& c = *Contactpersonen_Table;
  if (!c.Active())
    c.Open();
  const int volgorde = GeefHoogsteContactVolgorde(Relatietype, Relatienummer) + 1;
  c.Insert();
  c.FieldByName(QStringLiteral("Relatietype")).SetAsString(Relatietype);
  c.FieldByName(QStringLiteral("Relatienummer")).SetAsInteger(Relatienummer);
  c.FieldByName(QStringLiteral("Volgorde")).SetAsInteger(volgorde);
  if (vullen)
    vullen(c);
  c.Post();
  // As with addresses: a row without vullen stays open for the user, provided its post succeeded.
  if (!vullen && c.State() == dsBrowse)
    c.Edit();
}

bool TDataMod_Ord::Contactpersonen_BestaatReeds(const QString& Relatietype, int Relatienummer,
                                                const QString& Achternaam, const QString& Voornaam) {
  TMBTable& c = *Contactpersonen_Table;
  if (!c.Active())
    c.Open();
  // Both names are first put in the form in which the fields would hold them, so that they can be
  // compared with stored values.
  const QString achter = DefineValueForStringField(c, QStringLiteral("Achternaam"), Achternaam);
  const QString voor = DefineValueForStringField(c, QStringLiteral("Voornaam"), Voornaam);
  const TDbResult r = OpzoekRijen(
      QStringLiteral(
          "SELECT Achternaam, Tussenvoegsel FROM Contactpersonen WHERE Relatietype = ? AND Relatienummer = ? "
          "AND Voornaam = ? ORDER BY Volgorde, Nummer"),
      {Relatietype, Relatienummer, voor});
  // Any contact with this first name and exactly this last name counts as a match.
  for (const TDbRow& rij : r.rows)
    if (rij[0].ToText() == achter)
      return true;
  if (r.IsEmpty())
    return false;
  // Otherwise only the first contact in order is tried with its prefix in front: "van der" and
  // "Berg" give "van der Berg", which matches when the whole was passed as last name. The result
  // is cut to the column's size, as a stored name would be.
  QString samen = r.rows[0][1].ToText();
  if (!samen.isEmpty() && !r.rows[0][0].ToText().isEmpty())
    samen += QLatin1Char(' ');
  samen += r.rows[0][0].ToText();
  return samen.left(c.FieldByName(QStringLiteral("Achternaam")).Size()) == achter;
}

// Moves all contacts of the customer up one and gives this one 0: orders 0, 1, 2 become 1, 2, 3,
// and the last one then becomes 0. A failed renumbering does not stop the move.
void TDataMod_Ord::Contactpersonen_PlaatsCPVooraan(int CPNummer) {
  TBusyCursor busy;
  try {
    OpzoekVerbinding().Execute(
        QStringLiteral(
            "UPDATE Contactpersonen SET Volgorde = Volgorde + 1 WHERE Relatietype = 'K' AND Relatienummer = ?"),
        {KlantNummer(*this)});
  } catch (const std::exception&) {
  }
  TMBTable& c = *Contactpersonen_Table;
  c.Refresh();
  if (!c.Locate(QStringLiteral("Nummer"), {CPNummer}))
    return;
  c.Edit();
  c.FieldByName(QStringLiteral("Volgorde")).SetAsInteger(0);
  // Cancelling after a refused post takes the table out of edit; the error still reaches the
  // caller.
  try {
    c.Post();
  } catch (...) {
    c.Cancel();
    throw;
  }
}

// Editing a contact opens the customer as well, so the names copied after the contact's post land
// in that edit and are saved with the customer.
void TDataMod_Ord::Contactpersonen_TableAfterEdit(TDataSet&) {
  TMBTable& k = *Klanten_Table;
  if (k.Active() && !k.IsEmpty() && !InBewerking(k))
    k.Edit();
}

void TDataMod_Ord::Contactpersonen_TableAfterPost(TDataSet&) {
  ContactpersoonVanKlantVerversen();
}

void TDataMod_Ord::ContactpersoonVanKlantVerversen() {
  TBusyCursor busy;
  TMBTable& c = *Contactpersonen_Table;
  TMBTable& k = *Klanten_Table;
  TBesturing besturing(c);
  // The contact's own row tells whose names to refresh; the current customer is used only when no
  // contacts are left.
  const int relatie = c.IsEmpty() ? KlantNummer(*this) : c.FieldByName(QStringLiteral("Relatienummer")).AsInteger();
  QString volledig, achternaam, voornaam;
  GeefContactpersoonVolledigeNaam(relatie, volledig, achternaam, voornaam);
  // The current customer is another one: its pending edit is posted before the search below moves
  // away from it.
  if (KlantNummer(*this) != relatie)
    Vastleggen(k);
  // Without contacts both copies are emptied and the customer is posted at once, but only when
  // there was something to empty.
  if (c.IsEmpty()) {
    if (!k.FieldByName(QStringLiteral("Contactpersoon")).AsString().isEmpty() ||
        !k.FieldByName(QStringLiteral("AchternaamContactpersoon")).AsString().isEmpty()) {
      if (!InBewerking(k))
        k.Edit();
      k.FieldByName(QStringLiteral("Contactpersoon")).Clear();
      k.FieldByName(QStringLiteral("AchternaamContactpersoon")).Clear();
      k.Post();
    }
    return;
  }
  // The names may only be written to the contact's own customer; when that one cannot be found in
  // the list, nothing is changed.
  if (KlantNummer(*this) != relatie && !k.Locate(QStringLiteral("Nummer"), {relatie}))
    return;
  // Remembers whether the edit was opened here. Only then is it posted at the end; an edit that
  // was already open remains with its holder.
  bool zelf = false;
  const auto zet = [&](const char* veld, const QString& waarde) {
    const QString naam = QString::fromLatin1(veld);
    // Compared with the value as the field would hold it, so that a name adapted to the column
    // does not count as a change each time.
    if (k.FieldByName(naam).AsString() == DefineValueForStringField(k, naam, waarde))
      return;
    if (!InBewerking(k)) {
      k.Edit();
      zelf = true;
    }
    SetStringFieldValue(k, naam, waarde);
  };
  zet("Contactpersoon", volledig);
  zet("AchternaamContactpersoon", achternaam);
  if (zelf)
    k.Post();
}

// The purchases follow to their last row, except while one is being edited, because moving would
// leave that row.
void TDataMod_Ord::Leveranciers_DataSourceDataChange(TDataSource&, TField*) {
  TMBTable& i = *Inkoophandelingen_Table;
  if (i.Active() && !InBewerking(i))
    i.Last();
}

}  // namespace brevanto
