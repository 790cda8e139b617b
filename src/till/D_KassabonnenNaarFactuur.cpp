/*
 * Asks for a period and a customer and hands both to the conversion that turns the customer's till
 * receipts into one invoice, then reports the outcome and prints if ticked. The customer is not
 * kept in the dialog: it is the current row of the data module's customers table, which the first
 * show sets, the select button may move and accepting reads at the moment of the click. The two
 * customer edits are plain copies of that row, refreshed after each of those moves.
 */
#include "till/D_KassabonnenNaarFactuur.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "sales/D_RegelWijzigen.h"
#include "shell/services/U_CentralModule.h"
#include "till/U_KassabonnenNaarFactuur.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace brevanto {

QDialog* KassabonnenNaarFactuurDialoog = nullptr;

namespace {

QString Bijschrift() {
  return QStringLiteral("Kassabonnen naar factuur");
}

QDateEdit* Datumveld(QWidget* ouder, const char* naam) {
  auto* veld = new QDateEdit(ouder);
  veld->setObjectName(QString::fromLatin1(naam));
  veld->setCalendarPopup(true);
  veld->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
  return veld;
}

// NoFocus keeps these edits out of the tab order; their text comes from KlantTonen, not from a
// live link to the table.
QLineEdit* Alleenlezen(QWidget* ouder, const char* naam) {
  auto* veld = new QLineEdit(ouder);
  veld->setObjectName(QString::fromLatin1(naam));
  veld->setReadOnly(true);
  veld->setFocusPolicy(Qt::NoFocus);
  return veld;
}

// A missing, closed or empty table and an unknown field all give an empty text, so KlantTonen
// clears the edits instead of leaving an earlier customer in them.
QString Veld(TMBTable* t, const char* naam) {
  if (!t || !t->Active() || t->IsEmpty())
    return {};
  const TField* f = t->FindField(QString::fromLatin1(naam));
  return f ? f->AsString() : QString();
}

}  // namespace

TKassabonnenNaarFactuurDialoog::TKassabonnenNaarFactuurDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("KassabonnenNaarFactuurDialoog"));
  setWindowTitle(Bijschrift());

  GroupBox_Periode = new QGroupBox(QStringLiteral(" Periode "), this);
  GroupBox_Periode->setObjectName(QStringLiteral("GroupBox_Periode"));
  DateEdit_PeriodeVan = Datumveld(GroupBox_Periode, "DateEdit_PeriodeVan");
  DateEdit_PeriodeTM = Datumveld(GroupBox_Periode, "DateEdit_PeriodeTM");
  auto* periode = new QHBoxLayout(GroupBox_Periode);
  auto* van = new QLabel(QStringLiteral("van"), GroupBox_Periode);
  van->setBuddy(DateEdit_PeriodeVan);
  auto* tm = new QLabel(QStringLiteral("t/m"), GroupBox_Periode);
  tm->setBuddy(DateEdit_PeriodeTM);
  periode->addWidget(van);
  periode->addWidget(DateEdit_PeriodeVan, 1);
  periode->addWidget(tm);
  periode->addWidget(DateEdit_PeriodeTM, 1);

  GroupBox_Klant = new QGroupBox(QStringLiteral(" Klant "), this);
  GroupBox_Klant->setObjectName(QStringLiteral("GroupBox_Klant"));
  DBEdit_Bedrijfsnaam = Alleenlezen(GroupBox_Klant, "DBEdit_Bedrijfsnaam");
  DBEdit_Contactpersoon = Alleenlezen(GroupBox_Klant, "DBEdit_Contactpersoon");
  Button4 = new QPushButton(QStringLiteral("&Selecteren..."), GroupBox_Klant);
  Button4->setObjectName(QStringLiteral("Button4"));
  // With auto-default off, Enter on this button falls through to the dialog's default button,
  // "Accepteren"; Space or a click opens the selection.
  Button4->setAutoDefault(false);
  auto* klant = new QGridLayout(GroupBox_Klant);
  klant->addWidget(DBEdit_Bedrijfsnaam, 0, 0);
  klant->addWidget(Button4, 0, 1);
  klant->addWidget(DBEdit_Contactpersoon, 1, 0);
  klant->setColumnStretch(0, 1);

  GroupBox_Afdrukken = new QGroupBox(QStringLiteral(" Afdrukken "), this);
  GroupBox_Afdrukken->setObjectName(QStringLiteral("GroupBox_Afdrukken"));
  CheckBox_Factuurafdrukken = new QCheckBox(QStringLiteral("Factuur afdrukken"), GroupBox_Afdrukken);
  CheckBox_Factuurafdrukken->setObjectName(QStringLiteral("CheckBox_Factuurafdrukken"));
  CheckBox_Factuurafdrukken->setChecked(true);
  auto* afdrukken = new QVBoxLayout(GroupBox_Afdrukken);
  afdrukken->addWidget(CheckBox_Factuurafdrukken);

  cxButton1 = new QPushButton(QStringLiteral("A&ccepteren"), this);
  cxButton1->setObjectName(QStringLiteral("cxButton1"));
  cxButton1->setDefault(true);
  cxButton2 = new QPushButton(QStringLiteral("A&nnuleren"), this);
  cxButton2->setObjectName(QStringLiteral("cxButton2"));
  cxButton2->setAutoDefault(false);
  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch(1);
  knoppen->addWidget(cxButton1);
  knoppen->addWidget(cxButton2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox_Periode);
  layout->addWidget(GroupBox_Klant);
  layout->addWidget(GroupBox_Afdrukken);
  layout->addStretch(1);
  layout->addLayout(knoppen);
  setMinimumSize(420, 300);

  setTabOrder(DateEdit_PeriodeVan, DateEdit_PeriodeTM);
  setTabOrder(DateEdit_PeriodeTM, Button4);
  setTabOrder(Button4, CheckBox_Factuurafdrukken);
  setTabOrder(CheckBox_Factuurafdrukken, cxButton1);
  setTabOrder(cxButton1, cxButton2);

  connect(Button4, &QPushButton::clicked, this, &TKassabonnenNaarFactuurDialoog::Button4Click);
  connect(cxButton1, &QPushButton::clicked, this, &TKassabonnenNaarFactuurDialoog::cxButton1Click);
  connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because it fills the date edits, which must exist by then.
  FormCreate();
}

// Runs once, at construction, so dates the user changes are not set back when the dialog is shown
// again.
void TKassabonnenNaarFactuurDialoog::FormCreate() {
  QDate van, tm;
  VorigeKalendermaand(QDate::currentDate(), van, tm);
  DateEdit_PeriodeVan->setDate(van);
  DateEdit_PeriodeTM->setDate(tm);
}

// Qt can send more than one show event, for instance after hiding and showing again. Only the
// first may run FormShow, or a customer the user has picked would be replaced by the standard one.
void TKassabonnenNaarFactuurDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (getoond_)
    return;
  getoond_ = true;
  FormShow();
  DateEdit_PeriodeVan->setFocus(Qt::OtherFocusReason);
}

// KlantTonen runs in either case and shows whatever row the table stands on after the search.
void TKassabonnenNaarFactuurDialoog::FormShow() {
  if (DataMod_Ord)
    DataMod_Ord->Klant_Vinden(GetPos_StdCustomer());
  KlantTonen();
}

int TKassabonnenNaarFactuurDialoog::Klantnummer() const {
  TMBTable* k = DataMod_Ord ? DataMod_Ord->Klanten_Table : nullptr;
  if (!k || !k->Active() || k->IsEmpty())
    return -1;
  return k->FieldByName(QStringLiteral("Nummer")).AsInteger();
}

void TKassabonnenNaarFactuurDialoog::KlantTonen() {
  TMBTable* k = DataMod_Ord ? DataMod_Ord->Klanten_Table : nullptr;
  DBEdit_Bedrijfsnaam->setText(Veld(k, "Bedrijfsnaam"));
  DBEdit_Contactpersoon->setText(Veld(k, "Contactpersoon"));
}

// KlantTonen runs as soon as trigger() returns, so it picks up the new row only when the customers
// window has closed by then. Without the action the edits are simply refreshed.
void TKassabonnenNaarFactuurDialoog::Button4Click() {
  if (QAction* a = CentralModule ? CentralModule->Actie(QStringLiteral("Action_Bewerken_Klanten")) : nullptr)
    a->trigger();
  KlantTonen();
}

void TKassabonnenNaarFactuurDialoog::cxButton1Click() {
  // May be -1 when there is no current customer; it is passed on as it is, and the outcome comes
  // back in the result.
  const int klant = Klantnummer();
  // Many receipts are read with the progress window, which the user can
  // close to stop before anything is written.
  std::optional<TVordering> vordering;
  // Called by the conversion while it reads; returning false asks it to stop. Below the threshold
  // no window is opened and the answer is always to go on.
  const auto voortgang = [&](int gelezen, int totaal) {
    if (totaal < kKassabonnenMetVoortgang)
      return true;
    if (!vordering)
      vordering.emplace(32712, QString(), QString(), /*sluitbaar=*/true);
    // Whole percentages, rounded down: 45 of 120 receipts gives 37, with the text "45 / 120".
    VorderingZetten(totaal > 0 ? gelezen * 100 / totaal : 0, QStringLiteral("%1 / %2").arg(gelezen).arg(totaal));
    return !VorderingGesloten();
  };
  const rKassabonnenNaarFactuur uit =
      KassabonnenNaarFactuurOmzetten(klant, DateEdit_PeriodeVan->date(), DateEdit_PeriodeTM->date(), voortgang);
  // Takes the progress window down before a message or the printing follows, not only at the end
  // of the method.
  vordering.reset();
  if (uit.Geannuleerd)
    return;  // nothing was written; the dialog stays for another try
  // A receipt number takes precedence over an error text, so at most one warning is shown.
  // Printing is reached only when neither is set and an invoice was made.
  if (uit.GenomenKassabon != 0) {
    ShowMessageDialog(Bijschrift(), 32710, QString::number(uit.GenomenKassabon), QString(), kMsgWaarschuwing);
  } else if (!uit.Fout.isEmpty()) {
    ShowMessageDialog(Bijschrift(), 32711, uit.Fout, QString(), kMsgWaarschuwing);
  } else if (uit.Gemaakt && CheckBox_Factuurafdrukken->isChecked()) {
    // The data module stands on the new sale and its invoice.
    TVerkoophandelingUitvoerenDialoogFaktuurAanmaken(true);
  }
  // Every outcome except a cancelled one ends here, the warned ones included.
  accept();
}

}  // namespace brevanto
