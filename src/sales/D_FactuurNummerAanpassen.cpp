/*
 * Lets the user change the stored last invoice number and returns the number after it. The opening
 * function creates the window, runs it modally, takes the result and frees it. Each show reads the
 * stored number afresh; accepting writes the new one first and closes only when that worked.
 * Reading and writing go through the connection of DataMod_Ord, and without it the window can only
 * be cancelled.
 */
#include "sales/D_FactuurNummerAanpassen.h"

#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_KnoppenRij.h"
#include "platform/ui/U_RegWdwState.h"
#include "sales/U_Factureren.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace brevanto {

TFactuurNummerAanpassenDialoog* FactuurNummerAanpassenDialoog = nullptr;

bool FactuurnummeringAanpassen(QString& volgendNummer) {
  CreateDialogForm(FactuurNummerAanpassenDialoog, false, false);
  // A guarded pointer: it becomes null when the window is destroyed during the modal loop, which a
  // plain pointer would not show.
  QPointer<TFactuurNummerAanpassenDialoog> dlg = FactuurNummerAanpassenDialoog;
  if (!dlg)
    return false;
  const int resultaat = ShowDialogModal(FactuurNummerAanpassenDialoog, false);
  const bool ok = resultaat == kMrOk && dlg;
  // The number lives in the window, so it is copied out before the delete. Without an accept the
  // caller's volgendNummer is left alone.
  if (ok)
    volgendNummer = dlg->VolgendNummer();
  // The delete does nothing when the window is already gone; the global is cleared either way, so
  // it does not point at a freed window.
  delete dlg.data();
  FactuurNummerAanpassenDialoog = nullptr;
  return ok;
}

TFactuurNummerAanpassenDialoog::TFactuurNummerAanpassenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FactuurNummerAanpassenDialoog"));
  setWindowTitle(QStringLiteral("Factuurnummering aanpassen"));
  new TPJRegWdwState(this);

  Label1 = new QLabel(QStringLiteral("Nummer laatste factuur:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  SpinEdit1 = new QSpinBox(this);
  SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
  // A number is never negative; the top is the largest the stored column
  // holds.
  SpinEdit1->setRange(0, std::numeric_limits<int>::max());
  SpinEdit1->setAccelerated(true);
  Label1->setBuddy(SpinEdit1);
  Label2 = new QLabel(QStringLiteral("Het hieronder getoonde nummer geeft aan wat het laatste factuurnummer is. Het "
                                     "volgende factuurnummer is dit nummer + 1. Als u het nummer wijzigt heeft dit dus "
                                     "gevolgen voor uw factuurnummering!"),
                      this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setWordWrap(true);
  Button2 = new QPushButton(QStringLiteral("A&ccepteren"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setDefault(true);
  Button1 = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label2);
  auto* regel = new QHBoxLayout;
  regel->addWidget(Label1);
  regel->addWidget(SpinEdit1, 1);
  layout->addLayout(regel);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({Button2, Button1}));
  setMinimumSize(380, 170);
  resize(420, 180);

  connect(Button2, &QPushButton::clicked, this, &TFactuurNummerAanpassenDialoog::Button2Click);
  connect(Button1, &QPushButton::clicked, this, &TFactuurNummerAanpassenDialoog::Button1Click);
}

void TFactuurNummerAanpassenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TFactuurNummerAanpassenDialoog::FormShow() {
  const TBusyCursor busy;
  qint64 laatste = 0;
  bool gelezen = false;
  // A failed read is not passed on; gelezen stays false and the window opens with its field and
  // accept button disabled. Otherwise the 0 shown could be accepted and stored as the last invoice
  // number.
  try {
    if (DataMod_Ord) {
      laatste = LaatsteFactuurnummer(DataMod_Ord->EDBDatabase.Connection());
      gelezen = true;
    }
  } catch (const std::exception&) {
  }
  // Clamped before the cast, because the value is read as 64 bits and the spin box holds an int: a
  // negative number shows as 0, one above 2147483647 as 2147483647.
  SpinEdit1->setValue(static_cast<int>(std::clamp<qint64>(laatste, 0, std::numeric_limits<int>::max())));
  SpinEdit1->setEnabled(gelezen);
  Button2->setEnabled(gelezen);
  SpinEdit1->setFocus();
  SpinEdit1->selectAll();
}

void TFactuurNummerAanpassenDialoog::Button2Click() {
  if (!DataMod_Ord || !Button2->isEnabled())
    return;
  // A value typed but not yet taken by the spin edit counts as well.
  SpinEdit1->interpretText();
  const qint64 nummer = SpinEdit1->value();
  // When storing fails the window stays open with the typed number, and volgendNummer_ keeps its
  // old value.
  if (!LaatsteFactuurnummerOpslaan(DataMod_Ord->EDBDatabase.Connection(), nummer))
    return;
  // 1041 gives "1042". The sum is made in 64 bits, so the highest number the field allows,
  // 2147483647, gives 2147483648 and does not overflow.
  volgendNummer_ = QString::number(nummer + 1);
  done(kMrOk);
}

void TFactuurNummerAanpassenDialoog::Button1Click() {
  // Nothing is written here; the stored number changes only on accepting.
  reject();
}

}  // namespace brevanto
