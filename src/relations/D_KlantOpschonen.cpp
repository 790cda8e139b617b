/*
 * Anonymises or deletes the personal data of chosen customers in two steps that the window joins.
 * OpschoonPlanMaken turns the ticked parts into column assignments per table and flags for row
 * deletions, without touching the database. KlantenOpschonen turns that plan into SQL, runs it in
 * one transaction and then removes the contact folders. The window collects the ticks, asks for
 * confirmation, runs both steps and records success in Opgeschoond, which
 * KlantenOpschonenUitvoeren returns to its caller. Klantnummers must be set before the window is
 * shown, since showing it starts the timer that checks their number.
 */
#include "relations/D_KlantOpschonen.h"

#include "data/administrations/U_Archief.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbConnection.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace brevanto {

namespace {

// Fills the set of one table: a column assigned twice keeps the later value
// in the place of the first.
class TToewijzingen {
 public:
  // Keeps a reference to one of the plan's own lists, so each call writes straight into the plan,
  // and the plan must outlive this object.
  explicit TToewijzingen(QList<rOpschoonToewijzing>& lijst) : lijst_(lijst) {}
  // SQL does not accept the same column twice in one SET, while several parts touch the same
  // columns: li_name is emptied for both the names and the online account. The comparison ignores
  // case, as unquoted SQL names do.
  void Zet(const QString& kolom, const QString& expressie, const QList<TDbValue>& waarden = {}) {
    for (rOpschoonToewijzing& t : lijst_) {
      if (t.kolom.compare(kolom, Qt::CaseInsensitive) == 0) {
        t.expressie = expressie;
        t.waarden = waarden;
        return;
      }
    }
    lijst_.append({kolom, expressie, waarden});
  }
  void Leeg(const QStringList& kolommen) {
    for (const QString& k : kolommen)
      Zet(k, QStringLiteral("?"), {QString()});
  }
  void Waarde(const QStringList& kolommen, const TDbValue& waarde) {
    for (const QString& k : kolommen)
      Zet(k, QStringLiteral("?"), {waarde});
  }
  // The translated word directly followed by the row's own number.
  void Plaatshouder(const QString& kolom, const QString& woord) {
    // The word is bound once and the number comes from the row, so a single statement gives each
    // row its own text: "Bedrijf" on the row with Nummer 12 becomes "Bedrijf12".
    Zet(kolom, QStringLiteral("CAST(? AS VARCHAR(250)) || CAST(Nummer AS VARCHAR(20))"), {woord});
  }

 private:
  QList<rOpschoonToewijzing>& lijst_;
};

// Callers write long lists as adjacent string literals, which the compiler joins without a
// separator. Each piece but the last must therefore end in a space, or two column names would run
// together into one.
QStringList Kolommen(const char* lijst) {
  return QString::fromLatin1(lijst).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Vragen(3) gives "?, ?, ?". Zero gives an empty text and so an invalid "IN ()", which is why
// KlantenOpschonen returns early when there are no customers.
QString Vragen(qsizetype n) {
  QStringList v;
  for (qsizetype i = 0; i < n; ++i)
    v << QStringLiteral("?");
  return v.join(QStringLiteral(", "));
}

// Appends the bound values in the order in which their question marks appear in the returned text,
// and the two must stay in step. An assignment may bring no value at all, as Trefwoord does, so
// values cannot be counted by columns.
QString SetDeel(const QList<rOpschoonToewijzing>& lijst, QList<TDbValue>& waarden) {
  QStringList delen;
  for (const rOpschoonToewijzing& t : lijst) {
    delen << t.kolom + QStringLiteral(" = ") + t.expressie;
    waarden << t.waarden;
  }
  return delen.join(QStringLiteral(", "));
}

}  // namespace

// The window indexes this list with the part's number, so it needs kOpschoonOnderdelen entries in
// the order of tOpschoonOnderdeel. A caption moved here without its enum value would make a check
// box clean up something other than it says.
QStringList OpschoonOnderdeelBijschriften() {
  return {QStringLiteral("Namen anonimiseren"),
          QStringLiteral("Adressen anonimiseren"),
          QStringLiteral("Telefoonnummers, e-mailadressen & website"),
          QStringLiteral("Rekeningnummer, kredietlimiet & betalinginfo"),
          QStringLiteral("BTW- & KVK-nummer"),
          QStringLiteral("Nieuwsbrief-, autoreview- & auto e-mailcampagneaanmeldingen uit zetten"),
          QStringLiteral("Contactmomenten (excl. verkoopdocumenten)"),
          QStringLiteral("Bijzonderheden (Aantekeningen)"),
          QStringLiteral("Taken"),
          QStringLiteral("Agenda afspraken"),
          QStringLiteral("Vrije velden"),
          QStringLiteral("\"Geregistreerde klant\" / Online account"),
          QStringLiteral("Affiliates"),
          QStringLiteral("Abonnementen anonimiseren"),
          QStringLiteral("Declaraties")};
}

// Lets KlantenOpschonen report success without opening a transaction when no part was ticked. A
// new list or flag in the plan must be added here too, or a plan holding only that part would be
// skipped.
bool rOpschoonPlan::Leeg() const {
  return klanten.isEmpty() && contactpersonen.isEmpty() && adressen.isEmpty() && abonnementen.isEmpty() &&
         !contactmomenten && !taken && !agenda && !vrijeVelden && !declaraties;
}

// Works on the ticks alone and takes the translation as a function, so it needs neither the window
// nor a database. The parts are handled in enum order, and that order decides which value stays
// when two of them set the same column.
rOpschoonPlan OpschoonPlanMaken(const std::array<bool, kOpschoonOnderdelen>& aangevinkt,
                                const std::function<QString(const QString&)>& vertaal) {
  rOpschoonPlan plan;
  TToewijzingen klant(plan.klanten);
  TToewijzingen contact(plan.contactpersonen);
  TToewijzingen adres(plan.adressen);
  TToewijzingen abonnement(plan.abonnementen);
  const QString achternaam = vertaal(QStringLiteral("Achternaam"));
  if (aangevinkt[ooNamen]) {
    klant.Plaatshouder(QStringLiteral("Bedrijfsnaam"), vertaal(QStringLiteral("Bedrijf")));
    // The bare number, without a word in front: customer 12 gets "12".
    klant.Zet(QStringLiteral("Trefwoord"), QStringLiteral("CAST(Nummer AS VARCHAR(10))"));
    klant.Plaatshouder(QStringLiteral("Contactpersoon"), vertaal(QStringLiteral("Contactpersoon")));
    klant.Plaatshouder(QStringLiteral("AchternaamContactpersoon"), achternaam);
    klant.Leeg(
        Kolommen("AflContactpersoon Aanhef CpVoorletters CpVoornaam CpTussenvoegsel CpAchtervoegsel "
                 "CpAdresAanhef li_name li_surname"));
    contact.Leeg(Kolommen("Aanhef Adresaanhef Titel Voorletters Voornaam Tussenvoegsel Achtervoegsel"));
    contact.Plaatshouder(QStringLiteral("Achternaam"), achternaam);
    // A date column has no use for the empty text given to the name columns, so it takes a
    // default-constructed value.
    contact.Waarde({QStringLiteral("Geboortedatum")}, TDbValue());
    adres.Leeg(Kolommen("adresaanhef voornaam achternaam"));
  }
  if (aangevinkt[ooAdressen]) {
    klant.Leeg(
        Kolommen("StraatNummer Postcode Plaats Land AflStraatNummer AflPostcode AflPlaats AflLand Huisnummer "
                 "Huisnrtoevoeging AflHuisnummer AflHuisnrtoevoeging VestStraat VestHuisnummer "
                 "VestHuisnrtoevoeging VestPostcode VestPLaats VestLand li_address li_zipcode li_town"));
    adres.Plaatshouder(QStringLiteral("Omschrijving"), vertaal(QStringLiteral("Adres")));
    adres.Leeg(Kolommen("Straat Huisnummer Huisnrtoevoeging Postcode Plaats Land"));
  }
  if (aangevinkt[ooTelefoonEmailWebsite]) {
    klant.Leeg(
        Kolommen("Telefoon MobieleTelefoon Fax EMail AflTelefoon AflMobieleTelefoon AflFax VestTelefoon "
                 "VestMobieleTelefoon VestFax Website CpTelefoon CpMobieleTelefoon CpEmail li_email li_phone"));
    contact.Leeg(Kolommen("Telefoon MobieleTelefoon Fax EMail Skype"));
    adres.Leeg(Kolommen("Telefoon MobieleTelefoon Fax Skype email"));
  }
  if (aangevinkt[ooRekeningKredietBetaalinfo]) {
    klant.Leeg(Kolommen("Rekeningnr Betalinginfo"));
    klant.Waarde({QStringLiteral("Kredietlimiet")}, TDbValue(0));
  }
  if (aangevinkt[ooBtwKvk])
    klant.Leeg(Kolommen("BTWnr Kvk"));
  if (aangevinkt[ooAanmeldingen]) {
    klant.Waarde({QStringLiteral("Nieuwsbrief")}, TDbValue(false));
    // These two columns say "geen", so switching the sign-ups off means true here, while
    // Nieuwsbrief is switched off with false.
    klant.Waarde(Kolommen("geenautoreview geenautomailcampagne"), TDbValue(true));
  }
  // This part, like the others that only set a flag, removes whole rows, so it has no column
  // assignments.
  plan.contactmomenten = aangevinkt[ooContactmomenten];
  if (aangevinkt[ooBijzonderheden])
    klant.Leeg({QStringLiteral("Bijzonderheden")});
  plan.taken = aangevinkt[ooTaken];
  plan.agenda = aangevinkt[ooAgenda];
  plan.vrijeVelden = aangevinkt[ooVrijeVelden];
  // Repeats li_ columns that the name, address and telephone parts also empty, so that the account
  // is cleared when this part is ticked alone. When those are ticked as well, Zet keeps one
  // assignment per column.
  if (aangevinkt[ooOnlineAccount]) {
    klant.Leeg(
        Kolommen("ShopCode ShopWachtwoord li_encpassword li_salt li_email li_name li_surname li_address "
                 "li_zipcode li_town li_phone li_company li_bulkmaaltijdstd"));
    klant.Waarde(Kolommen("li_mshop li_budgetgarantie li_budgetoverschrijden li_bestellingonlinemuteren "
                          "li_onlineorderreferentie li_ociprijzenexbtw"),
                 TDbValue(false));
    klant.Waarde(Kolommen("li_budgetperpersoon li_budgetpersonen li_budgetdebiteurnr li_portionfactor"), TDbValue(0));
  }
  if (aangevinkt[ooAffiliates]) {
    klant.Leeg({QStringLiteral("AffiliateCode")});
    klant.Waarde(Kolommen("Affiliatecomtype Affiliatecommission"), TDbValue(0));
  }
  if (aangevinkt[ooAbonnementen])
    abonnement.Leeg(
        Kolommen("firstname lastname gender company vatnumber companynumber street number suffix zipcode "
                 "town country phone mobile email birthdate address countryiso"));
  plan.declaraties = aangevinkt[ooDeclaraties];
  return plan;
}

// A standard exception from the database ends in the result, with gelukt false and the text in
// fout. Folders that could not be removed do not make the run fail, as the rows are committed by
// then. An empty customer list or plan counts as success.
rOpschoonUitkomst KlantenOpschonen(TDbConnection& db, const QList<int>& klantnummers, const rOpschoonPlan& plan) {
  rOpschoonUitkomst uit;
  if (klantnummers.isEmpty() || plan.Leeg()) {
    uit.gelukt = true;
    return uit;
  }
  QList<TDbValue> nummers;
  // Bestanden is matched on Code with the customer numbers as text, so the same numbers are kept a
  // second time as strings.
  QList<TDbValue> codes;
  for (int k : klantnummers) {
    nummers << k;
    codes << QString::number(k);
  }
  const QString in = QStringLiteral(" IN (") + Vragen(nummers.size()) + QStringLiteral(")");
  const QString relaties = QStringLiteral(" WHERE Relatietype = ? AND Relatienummer") + in;
  // The relation type comes before the numbers because its question mark comes first in the
  // condition.
  QList<TDbValue> relatieWaarden{QStringLiteral("K")};
  relatieWaarden << nummers;
  try {
    db.StartTransaction();
    if (plan.contactmomenten)
      db.Execute(QStringLiteral("DELETE FROM Bestanden WHERE DataSource = 1 AND Code") + in, codes);
    if (plan.taken)
      db.Execute(QStringLiteral("DELETE FROM Taken WHERE KlantNummer") + in, nummers);
    if (plan.agenda)
      db.Execute(QStringLiteral("DELETE FROM Agenda WHERE Contactnummer") + in, nummers);
    if (plan.vrijeVelden)
      db.Execute(QStringLiteral("DELETE FROM KlantenVrijevelden WHERE Klantnr") + in, nummers);
    if (!plan.abonnementen.isEmpty()) {
      QList<TDbValue> w;
      const QString set = SetDeel(plan.abonnementen, w);
      // Values are bound by position, so those of SET go before those of WHERE. Two columns with
      // one value each and three customers make five values, in that order.
      db.Execute(QStringLiteral("UPDATE subscription SET ") + set + QStringLiteral(" WHERE klantnr") + in, w + nummers);
    }
    // The claims carry no customer number in this condition and are found through the customer's
    // sales. The sales themselves are only read.
    if (plan.declaraties)
      db.Execute(QStringLiteral("DELETE FROM Verzekerdeclaratie WHERE Verkoophandelingnr IN "
                                "(SELECT Nummer FROM Verkoophandelingen WHERE Klantnr") +
                     in + QStringLiteral(")"),
                 nummers);
    if (!plan.klanten.isEmpty()) {
      QList<TDbValue> w;
      const QString set = SetDeel(plan.klanten, w);
      uit.klantenBijgewerkt =
          db.Execute(QStringLiteral("UPDATE Klanten SET ") + set + QStringLiteral(" WHERE Nummer") + in, w + nummers)
              .rowsAffected;
    }
    if (!plan.contactpersonen.isEmpty()) {
      QList<TDbValue> w;
      const QString set = SetDeel(plan.contactpersonen, w);
      db.Execute(QStringLiteral("UPDATE Contactpersonen SET ") + set + relaties, w + relatieWaarden);
    }
    if (!plan.adressen.isEmpty()) {
      QList<TDbValue> w;
      const QString set = SetDeel(plan.adressen, w);
      db.Execute(QStringLiteral("UPDATE Adressen SET ") + set + relaties, w + relatieWaarden);
    }
    db.Commit();
  } catch (const std::exception& e) {
    // A failing rollback is swallowed so that fout reports the error that stopped the work.
    // InTransaction is asked first because StartTransaction itself may have thrown.
    try {
      if (db.InTransaction())
        db.Rollback();
    } catch (const std::exception&) {
    }
    uit.fout = QString::fromUtf8(e.what());
    // The customer update may have succeeded before a later statement failed, and its count no
    // longer holds after the rollback.
    uit.klantenBijgewerkt = 0;
    return uit;
  }
  uit.gelukt = true;
  // The files go only once their rows are gone for good.
  if (plan.contactmomenten) {
    for (int k : klantnummers) {
      // A customer without a contact folder is normal and is passed over without being reported.
      const QString map = GeefArchiefMapContactdocs(1, k);
      if (map.isEmpty() || !QFileInfo::exists(map))
        continue;
      // The folder is looked up again after the purge, so one that is still there is reported even
      // when the purge returned success.
      if (!DirPurge(map, false, true) || QFileInfo::exists(map))
        uit.nietVerwijderd << QDir::toNativeSeparators(map);
    }
  }
  return uit;
}

// --- the window ---------------------------------------------------------------------

TKlantOpschonenDialoog::TKlantOpschonenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("KlantOpschonenDialoog"));
  setWindowTitle(QStringLiteral("Geselecteerde klant(en) opschonen"));

  auto* keuze = new QGroupBox(QStringLiteral("Opschonen"), this);
  keuze->setObjectName(QStringLiteral("RadioGroup_Opschonen"));
  Radio_Volledig = new QRadioButton(QStringLiteral("Volledig"), keuze);
  Radio_Volledig->setObjectName(QStringLiteral("Radio_Volledig"));
  Radio_Deels = new QRadioButton(QStringLiteral("Deels"), keuze);
  Radio_Deels->setObjectName(QStringLiteral("Radio_Deels"));
  auto* keuzeLayout = new QHBoxLayout(keuze);
  keuzeLayout->addWidget(Radio_Volledig);
  keuzeLayout->addWidget(Radio_Deels);
  keuzeLayout->addStretch(1);

  Group_Onderdelen = new QGroupBox(QStringLiteral("Op te schonen onderdelen"), this);
  Group_Onderdelen->setObjectName(QStringLiteral("CheckGroup_Onderdelen"));
  auto* onderdelen = new QVBoxLayout(Group_Onderdelen);
  const QStringList bijschriften = OpschoonOnderdeelBijschriften();
  for (int i = 0; i < kOpschoonOnderdelen; ++i) {
    // "&" in a caption is a character here, not a shortcut mark.
    auto* c = new QCheckBox(QString(bijschriften[i]).replace(QLatin1Char('&'), QStringLiteral("&&")), Group_Onderdelen);
    c->setObjectName(QStringLiteral("Check_Onderdeel%1").arg(i));
    c->setChecked(true);
    onderdelen->addWidget(c);
    Check_Onderdeel[static_cast<size_t>(i)] = c;
  }

  Button_Accepteren = new QPushButton(QStringLiteral("Accepteren"), this);
  Button_Accepteren->setObjectName(QStringLiteral("Button_Accepteren"));
  Button_Accepteren->setDefault(true);
  Button_Annuleren = new QPushButton(QStringLiteral("Annuleren"), this);
  Button_Annuleren->setObjectName(QStringLiteral("Button_Annuleren"));
  Button_Annuleren->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(keuze);
  layout->addWidget(Group_Onderdelen, 1);
  layout->addLayout(KnoppenRij({Button_Accepteren, Button_Annuleren}));
  setMinimumSize(sizeHint());

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setSingleShot(true);
  Timer1->setInterval(1000);

  // Checked before the signal is connected, so KeuzeVeranderd is called by hand to set the boxes
  // for the first time.
  Radio_Volledig->setChecked(true);
  KeuzeVeranderd();
  // One connection is enough: radio buttons under the same parent exclude each other, so choosing
  // Radio_Deels switches this one off and fires its signal too.
  connect(Radio_Volledig, &QRadioButton::toggled, this, &TKlantOpschonenDialoog::KeuzeVeranderd);
  connect(Timer1, &QTimer::timeout, this, &TKlantOpschonenDialoog::Timer1Timer);
  connect(Button_Accepteren, &QPushButton::clicked, this, &TKlantOpschonenDialoog::Action_AccepterenExecute);
  connect(Button_Annuleren, &QPushButton::clicked, this, &TKlantOpschonenDialoog::reject);
}

// The timer is stopped so that its check cannot still fire after the window has been cancelled
// within the first second.
void TKlantOpschonenDialoog::reject() {
  Timer1->stop();
  done(kMrCancel);
}

// The flag is cleared at each showing, so an earlier success cannot be taken for the result of
// this one. The count check follows one second later from the event loop, with the window already
// on screen behind the message.
void TKlantOpschonenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Opgeschoond = false;
  Radio_Volledig->setFocus();
  Timer1->start();
}

// The full choice ticks all boxes and locks the group; switching to the partial one clears them,
// so the user starts from nothing. Aangevinkt can therefore read the boxes alone, whichever radio
// button is on.
void TKlantOpschonenDialoog::KeuzeVeranderd() {
  const bool volledig = Radio_Volledig->isChecked();
  for (QCheckBox* c : Check_Onderdeel)
    c->setChecked(volledig);
  Group_Onderdelen->setEnabled(!volledig);
}

// Runs from the timer and also directly from the accept handler. 20 customers pass, while 21 bring
// the message and close the window as cancelled.
void TKlantOpschonenDialoog::Timer1Timer() {
  if (!isVisible() || Klantnummers.size() <= kOpschonenMaximum)
    return;
  ShowMessageDialog(windowTitle(), 30941, QString(), QString(), kMsgWaarschuwing, 30942);
  done(kMrCancel);
}

// Position i in the result is the tOpschoonOnderdeel value i, because the constructor stored the
// boxes in that order.
std::array<bool, kOpschoonOnderdelen> TKlantOpschonenDialoog::Aangevinkt() const {
  std::array<bool, kOpschoonOnderdelen> uit{};
  for (size_t i = 0; i < uit.size(); ++i)
    uit[i] = Check_Onderdeel[i]->isChecked();
  return uit;
}

void TKlantOpschonenDialoog::Action_AccepterenExecute() {
  // The limit holds also when accepted before the check has run.
  if (Klantnummers.size() > kOpschonenMaximum) {
    Timer1Timer();
    return;
  }
  if (ShowMessageDialog(windowTitle(), 30939, QString(), QString(), kMsgJaNee, 30940) != kMrYes)
    return;
  if (Klantnummers.isEmpty() || !DataMod_Ord)
    return;
  const rOpschoonPlan plan = OpschoonPlanMaken(Aangevinkt(), [](const QString& w) { return WoordSnelVertalen(w); });
  rOpschoonUitkomst uitkomst;
  {
    // Lives in a block of its own so that the busy cursor is gone before one of the messages below
    // appears.
    TBusyCursor busy;
    uitkomst = KlantenOpschonen(DataMod_Ord->EDBDatabase.Connection(), Klantnummers, plan);
  }
  // The window stays open after a failure, with the ticks as they were, so the user can accept
  // again.
  if (!uitkomst.gelukt) {
    ShowMessageDialog(windowTitle(), 31861, uitkomst.fout, QString(), kMsgWaarschuwing);
    return;
  }
  // Folders left behind are only reported. The rows have been committed, so the clean-up still
  // counts as done and the caller has to reload.
  if (!uitkomst.nietVerwijderd.isEmpty())
    ShowMessageDialog(windowTitle(), 31862, uitkomst.nietVerwijderd.join(QStringLiteral(", ")), QString(),
                      kMsgWaarschuwing);
  Opgeschoond = true;
  done(kMrOk);
}

TKlantOpschonenDialoog* KlantOpschonenDialoog = nullptr;

bool KlantenOpschonenUitvoeren(QWidget* parent, const QList<int>& klantnummers) {
  // The creating function is passed in so that the window can belong to the caller's parent, with
  // the form runner's owner used when there is none.
  CreateDialogForm(
      FormSlot(KlantOpschonenDialoog),
      [parent](QWidget* owner) -> QDialog* { return new TKlantOpschonenDialoog(parent ? parent : owner); }, false,
      false);
  QPointer<TKlantOpschonenDialoog> dlg = KlantOpschonenDialoog;
  if (!dlg)
    return false;
  dlg->Klantnummers = klantnummers;
  ShowDialogModal(KlantOpschonenDialoog, false);
  // Reads the flag instead of the modal result. The pointer is tested first because the window may
  // have been destroyed while it was shown, and the answer is then false.
  const bool opgeschoond = dlg && dlg->Opgeschoond;
  delete dlg.data();
  // Cleared so that the global does not keep pointing at the deleted window.
  KlantOpschonenDialoog = nullptr;
  return opgeschoond;
}

}  // namespace brevanto
