/*
 * Shows the cashier what was received and what goes back, and repeats it on the pole display and
 * the customer display. WisselgeldTonen runs the dialog; its first showEvent fills the labels and
 * both displays, and done takes the change off the customer display again. The checkout's
 * remainder is negative when change is due, so the texts show zero minus that remainder.
 * WisselgeldTotaalVeld picks the sale field for the total, and the window and the customer display
 * use the same choice.
 */
#include "till/D_Wisselgeld.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/base/U_FormatSettings.h"
#include "till/D_CustomerDisplay.h"
#include "till/U_KassaApparaten.h"

#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanto {
namespace {

// Form slot for RunDialog, which frees the dialog itself after the run.
QDialog* WisselgeldDialoog = nullptr;

// The pole display of the till's devices shows the two lines; a failure
// stays silent to the cashier (the device routine reports it once).
void PaalDisplayTonen(const rPaalRegels& regels) {
  ShowOnCustomerDisplay(GetSales_POS_Customerdisplay_Port(), regels.regel1, regels.regel2, false);
}

// Reads an amount of the current sale by field name. A missing module, closed table, absent field
// or null value gives zero, so the window still opens.
Currency VeldBedrag(const char* veld) {
  TMBTable* t = DataMod_Ord ? DataMod_Ord->Verkoophandelingen_Table : nullptr;
  if (!t || !t->Active())
    return {};
  const TField* f = t->FindField(QString::fromLatin1(veld));
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

QLabel* Bedraglabel(QWidget* ouder, const char* naam, bool vet) {
  auto* l = new QLabel(ouder);
  l->setObjectName(QString::fromLatin1(naam));
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont f = l->font();
  f.setPointSizeF(f.pointSizeF() * 1.6);
  f.setBold(vet);
  l->setFont(f);
  return l;
}

}  // namespace

QString WisselgeldBedragTekst(Currency bedrag) {
  return FormatFloat(u"#,##0.00", bedrag, UserFormatSettings());
}

// With 20.00 received for an exact total of 17.35 the remainder is -2.65, so the rounded field is
// chosen. With 20.00 received for exactly 20.00 and nothing left, the exact field is.
QString WisselgeldTotaalVeld(Currency totaal, Currency resterend, Currency bedragIncBtw) {
  if (!resterend.IsZero() || bedragIncBtw != totaal)
    return QStringLiteral("BedragIncBTWAfgerond");
  return QStringLiteral("BedragIncBTW");
}

// The minus sign turns the remainder into change: a remainder of -2.65 is written as 2.65 after
// "Retour".
rPaalRegels WisselgeldPaalRegels(Currency totaal, Currency resterend) {
  const QString euro = QStringLiteral(": € ");
  return {WoordSnelVertalen(QStringLiteral("Ontv. ")) + euro + WisselgeldBedragTekst(totaal),
          WoordSnelVertalen(QStringLiteral("Retour")) + euro + WisselgeldBedragTekst(Currency() - resterend)};
}

TWisselgeldDialoog::TWisselgeldDialoog(Currency totaal, Currency resterend, QWidget* owner)
    : QDialog(owner), totaal_(totaal), resterend_(resterend) {
  setObjectName(QStringLiteral("WisselgeldDialoog"));
  setWindowTitle(QStringLiteral("Wisselgeld"));
  auto* rijen = new QGridLayout;
  DBLabel_Totaal = Bedraglabel(this, "DBLabel_Totaal", false);
  Label_Ontvangen = Bedraglabel(this, "Label_Ontvangen", false);
  Label_Wisselgeld = Bedraglabel(this, "Label_Wisselgeld", true);
  auto* wisselgeld = new QLabel(QStringLiteral("Wisselgeld"), this);
  QFont vet = Label_Wisselgeld->font();
  wisselgeld->setFont(vet);
  // The captions borrow the fonts of the value labels beside them, so both sides of a row keep the
  // same size and weight.
  QFont gewoon = DBLabel_Totaal->font();
  auto* totaalTekst = new QLabel(QStringLiteral("Totaal"), this);
  totaalTekst->setFont(gewoon);
  auto* ontvangenTekst = new QLabel(QStringLiteral("Ontvangen"), this);
  ontvangenTekst->setFont(gewoon);
  rijen->addWidget(totaalTekst, 0, 0);
  rijen->addWidget(DBLabel_Totaal, 0, 1);
  rijen->addWidget(ontvangenTekst, 1, 0);
  rijen->addWidget(Label_Ontvangen, 1, 1);
  rijen->addWidget(wisselgeld, 2, 0);
  rijen->addWidget(Label_Wisselgeld, 2, 1);
  btnVolgendeKlant = new QPushButton(QStringLiteral("Volgende klant (F9)"), this);
  btnVolgendeKlant->setObjectName(QStringLiteral("btnVolgendeKlant"));
  btnVolgendeKlant->setDefault(true);
  btnVolgendeKlant->setAutoDefault(true);
  connect(btnVolgendeKlant, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(rijen);
  layout->addWidget(btnVolgendeKlant);
  setMinimumSize(360, 200);
}

void TWisselgeldDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus goes to the button at each show, so Enter closes the window straight away. The filling
  // below happens once, because a window can get a show event again and the displays need not be
  // written twice.
  btnVolgendeKlant->setFocus(Qt::OtherFocusReason);
  if (getoond_)
    return;
  getoond_ = true;
  const QString ontvangen = WisselgeldBedragTekst(totaal_);
  const QString retour = WisselgeldBedragTekst(Currency() - resterend_);
  Label_Ontvangen->setText(ontvangen);
  Label_Wisselgeld->setText(retour);
  const QString veld = WisselgeldTotaalVeld(totaal_, resterend_, VeldBedrag("BedragIncBTW"));
  // Looks up the amount under the chosen name; the same name goes to the customer display below,
  // so both show the same total.
  DBLabel_Totaal->setText(WisselgeldBedragTekst(VeldBedrag(veld.toLatin1().constData())));
  if (GetSales_POS_Customerdisplay_On())
    PaalDisplayTonen(WisselgeldPaalRegels(totaal_, resterend_));
  if (InstellingNrOphalen(tInstellingNr::POS_CustDisplayLCD, QString(), false) && CustomerDisplayDialoog)
    CustomerDisplayDialoog->WisselgeldTonen(veld, ontvangen, retour);
}

void TWisselgeldDialoog::keyPressEvent(QKeyEvent* event) {
  // F9 counts without modifiers; combinations such as Shift+F9 go on to the dialog's normal
  // handling, as Enter and Esc do.
  if (event->key() == Qt::Key_F9 && event->modifiers() == Qt::NoModifier) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The button, F9 and Esc end up here, so the change leaves the customer display whichever way the
// window closes.
void TWisselgeldDialoog::done(int result) {
  if (InstellingNrOphalen(tInstellingNr::POS_CustDisplayLCD, QString(), false) && CustomerDisplayDialoog)
    CustomerDisplayDialoog->WisselgeldVerbergen();
  QDialog::done(result);
}

int WisselgeldTonen(Currency totaal, Currency resterend) {
  return RunDialog(
      FormSlot(WisselgeldDialoog),
      [totaal, resterend](QWidget* owner) -> QDialog* { return new TWisselgeldDialoog(totaal, resterend, owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

}  // namespace brevanto
