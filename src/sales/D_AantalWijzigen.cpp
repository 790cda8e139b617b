/*
 * Two small modal windows that show an old value read-only beside an editable new one. The
 * quantity window tests the entry against bounds its caller sets between construction and showing,
 * and stays open while the entry is outside them. The price window tests nothing and leaves the
 * text to its caller. Both put the focus in the new value on each show and end with the program's
 * own modal results.
 */
#include "sales/D_AantalWijzigen.h"

#include "foundation/U_MessageDialog.h"
#include "foundation/U_NumbersAndDates.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanto {

// Read each time a quantity window is shown, so a change affects the next showing and not a window
// already open.
bool ControleMinimumAantalTonen = false;

TAantalWijzigenDialoog::TAantalWijzigenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("AantalWijzigenDialoog"));
  setWindowTitle(QStringLiteral("Aantal wijzigen"));
  Edit_OorsAantal = new QLineEdit(this);
  Edit_OorsAantal->setObjectName(QStringLiteral("Edit_OorsAantal"));
  Edit_OorsAantal->setReadOnly(true);
  // Keeps the tab order and the mouse off the old value, so typing goes to the new one.
  Edit_OorsAantal->setFocusPolicy(Qt::NoFocus);
  Edit_NieuwAantal = new QLineEdit(this);
  Edit_NieuwAantal->setObjectName(QStringLiteral("Edit_NieuwAantal"));
  auto* velden = new QFormLayout();
  velden->addRow(new QLabel(QStringLiteral("Oorspronkelijk aantal:"), this), Edit_OorsAantal);
  velden->addRow(new QLabel(QStringLiteral("Nieuw aantal:"), this), Edit_NieuwAantal);
  LI_ControleMinimumAantal = new QWidget(this);
  LI_ControleMinimumAantal->setObjectName(QStringLiteral("LI_ControleMinimumAantal"));
  CheckBox_ControleMinimumAantal =
      new QCheckBox(QStringLiteral("Controle op minimum aantal"), LI_ControleMinimumAantal);
  CheckBox_ControleMinimumAantal->setObjectName(QStringLiteral("CheckBox_ControleMinimumAantal"));
  auto* item = new QVBoxLayout(LI_ControleMinimumAantal);
  item->setContentsMargins(0, 0, 0, 0);
  item->addWidget(CheckBox_ControleMinimumAantal);
  Button2 = new QPushButton(QStringLiteral("A&ccepteren"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  // Enter accepts. The cancel button has autoDefault off, so it does not become the default button
  // when it gets the focus.
  Button2->setDefault(true);
  Button1 = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setAutoDefault(false);
  connect(Button2, &QPushButton::clicked, this, &TAantalWijzigenDialoog::Button2Click);
  connect(Button1, &QPushButton::clicked, this, &TAantalWijzigenDialoog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(velden);
  layout->addWidget(LI_ControleMinimumAantal);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({Button2, Button1}));
  // Last, because it uses the check box made above. It also sets the bounds, so a caller has to
  // set its own after construction; calling FormCreate again would overwrite them.
  FormCreate();
}

void TAantalWijzigenDialoog::FormCreate() {
  MinimumAantal = -9000000000.0;
  UiterstMinimumAantal = -9000000000.0;
  MaxAantal = 9000000000.0;
  // Ticked even while the box is hidden, so the strict MinimumAantal holds unless the box is
  // unticked.
  CheckBox_ControleMinimumAantal->setChecked(true);
  LI_ControleMinimumAantal->setVisible(false);
}

void TAantalWijzigenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TAantalWijzigenDialoog::FormShow() {
  // The container is shown or hidden, and the check box goes with it without losing its state.
  LI_ControleMinimumAantal->setVisible(ControleMinimumAantalTonen);
  Edit_NieuwAantal->setFocus();
  Edit_NieuwAantal->selectAll();
}

void TAantalWijzigenDialoog::Button2Click() {
  const double aantal = StrToFloatTolerant(Edit_NieuwAantal->text().trimmed(), 0);
  // With MinimumAantal 5 and UiterstMinimumAantal 2, a quantity of 3 is refused while the box is
  // ticked and accepted when it is not; 1 is refused either way. The bounds themselves are
  // allowed.
  const bool binnenMinimum =
      aantal >= MinimumAantal || (!CheckBox_ControleMinimumAantal->isChecked() && aantal >= UiterstMinimumAantal);
  if (aantal <= MaxAantal && binnenMinimum) {
    done(kMrOk);
    return;
  }
  // Only a quantity above the maximum gets a message; one below the minimum just brings the focus
  // back with the text selected, ready to be typed over.
  if (aantal > MaxAantal)
    ShowMessageDialog(windowTitle(), 30716, QString(), QString(), kMsgInformatie);
  Edit_NieuwAantal->setFocus();
  Edit_NieuwAantal->selectAll();
}

TBedragWijzigenDialoog::TBedragWijzigenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("BedragWijzigenDialoog"));
  setWindowTitle(QStringLiteral("Prijs wijzigen"));
  Edit_OorsBedrag = new QLineEdit(this);
  Edit_OorsBedrag->setObjectName(QStringLiteral("Edit_OorsBedrag"));
  Edit_OorsBedrag->setReadOnly(true);
  Edit_OorsBedrag->setFocusPolicy(Qt::NoFocus);
  Edit_NieuwBedrag = new QLineEdit(this);
  Edit_NieuwBedrag->setObjectName(QStringLiteral("Edit_NieuwBedrag"));
  auto* velden = new QFormLayout();
  velden->addRow(new QLabel(QStringLiteral("Oorspronkelijke prijs:"), this), Edit_OorsBedrag);
  velden->addRow(new QLabel(QStringLiteral("Nieuwe prijs:"), this), Edit_NieuwBedrag);
  Button_Accepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  Button_Accepteren->setObjectName(QStringLiteral("Button_Accepteren"));
  Button_Accepteren->setDefault(true);
  Button_Annuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button_Annuleren->setObjectName(QStringLiteral("Button_Annuleren"));
  Button_Annuleren->setAutoDefault(false);
  // Closes without reading the field: the caller takes the text of Edit_NieuwBedrag and has to
  // check it itself.
  connect(Button_Accepteren, &QPushButton::clicked, this, [this] { done(kMrOk); });
  connect(Button_Annuleren, &QPushButton::clicked, this, &TBedragWijzigenDialoog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(velden);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({Button_Accepteren, Button_Annuleren}));
}

void TAantalWijzigenDialoog::reject() {
  // Qt sends Esc here as well. Ending through done with kMrCancel, and not through
  // QDialog::reject, gives the caller the program's own result code.
  done(kMrCancel);
}

void TBedragWijzigenDialoog::reject() {
  done(kMrCancel);
}

void TBedragWijzigenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Selecting the text lets the first key typed replace a price the caller filled in.
  Edit_NieuwBedrag->setFocus();
  Edit_NieuwBedrag->selectAll();
}

}  // namespace brevanto
