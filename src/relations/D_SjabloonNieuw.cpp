/*
 * Creates a letter template from a typed name. Accepteren turns the name into a file name, asks
 * before replacing an existing file, writes the starter text and opens it; each step that fails
 * returns with the dialog still open. TypeSjabloon decides the folder, the starter text and the
 * field list, so it must be set before accepting.
 */
#include "relations/D_SjabloonNieuw.h"

#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_KnoppenRij.h"
#include "relations/D_TemplateVelden.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_Sjablonen.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanto {

namespace {

constexpr int kMsgOverschrijven = 5008;    // @@1 exists: overwrite?
constexpr int kMsgNaamGeweigerd = 32170;   // @@1 is no plain template name
constexpr int kMsgNietGeschreven = 32171;  // @@1 could not be written: @@2

}  // namespace

TSjabloonNieuwVenster::TSjabloonNieuwVenster(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("SjabloonNieuwDialoog"));
  setWindowTitle(QStringLiteral("Nieuw sjabloon"));
  Edit_Naam = new QLineEdit(this);
  Edit_Naam->setObjectName(QStringLiteral("Edit_Naam"));
  Button_Accepteren = DialoogKnop(QStringLiteral("A&ccepteren"), "Button_Accepteren", this, /*standaard=*/true);
  Button_Annuleren = DialoogKnop(QStringLiteral("A&nnuleren"), "Button_Annuleren", this);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Naam:"), Edit_Naam);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({Button_Accepteren, Button_Annuleren}));
  setMinimumSize(340, 120);
  resize(380, 130);
  connect(Button_Accepteren, &QPushButton::clicked, this, &TSjabloonNieuwVenster::Accepteren);
  connect(Button_Annuleren, &QPushButton::clicked, this, &QDialog::reject);
}

void TSjabloonNieuwVenster::Accepteren() {
  const QString naam = Edit_Naam->text().trimmed();
  if (naam.isEmpty())
    return;
  const QString bestandsnaam = SjabloonBestandsnaam(naam);
  // An empty result means the name was refused. Going on would make the path below that of the
  // folder itself.
  if (bestandsnaam.isEmpty()) {
    ShowMessageDialog(windowTitle(), kMsgNaamGeweigerd, naam, QString(), kMsgWaarschuwing);
    Edit_Naam->setFocus();
    return;
  }
  const QString pad = SjabloonMap(TypeSjabloon) + bestandsnaam;
  // The question is asked only when the file exists, and any answer but yes returns to the name
  // with the file untouched.
  if (QFileInfo::exists(pad) &&
      ShowMessageDialog(windowTitle(), kMsgOverschrijven, naam, QString(), kMsgJaNee) != kMrYes) {
    Edit_Naam->setFocus();
    return;
  }
  QString fout;
  if (!SjabloonStarterSchrijven(pad, TypeSjabloon, &fout)) {
    ShowMessageDialog(windowTitle(), kMsgNietGeschreven, bestandsnaam, fout, kMsgWaarschuwing);
    Edit_Naam->setFocus();
    return;
  }
  // Set only once the file has been written, so a refused name or failed write does not change it.
  Bestand = pad;
  // The field list floats above the management window, which outlives this
  // dialog.
  TemplateVeldenTonen(SjabloonDataSource(TypeSjabloon), parentWidget() ? parentWidget() : this);
  OpenFile(pad);
  accept();
}

}  // namespace brevanto
