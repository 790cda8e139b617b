/*
 * Asks for the name of a new article group in a small modal-style dialog and hands the answer back
 * through two globals, not through the dialog object. Showing the dialog resets both globals, and
 * only accepting fills them again. A caller therefore reads NieuweGroepAkkoord and NieuweGroepNaam
 * after the dialog has closed and before it is shown again.
 */
#include "catalogue/D_NieuwArtikelgroep.h"

#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanto {

bool NieuweGroepAkkoord = false;
QString NieuweGroepNaam;
TNieuwArtikelgroepDialoog* NieuwArtikelgroepDialoog = nullptr;

TNieuwArtikelgroepDialoog::TNieuwArtikelgroepDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("NieuwArtikelgroepDialoog"));
  setWindowTitle(QStringLiteral("Nieuw artikelgroep"));
  Label_Omschrijving = new QLabel(QStringLiteral("Omschrijving:"), this);
  Edit_Omschrijving = new QLineEdit(this);
  Edit_Omschrijving->setObjectName(QStringLiteral("Edit_Omschrijving"));
  Edit_Omschrijving->setMinimumWidth(240);
  // The name goes into a group's, category's or subcategory's description,
  // which takes 50 characters: longer text is cut as it is typed or pasted.
  Edit_Omschrijving->setMaxLength(kGroepNaamLengte);
  Label_Omschrijving->setBuddy(Edit_Omschrijving);
  Button_Accepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  Button_Accepteren->setObjectName(QStringLiteral("Button_Accepteren"));
  // Enter in the name field triggers this button.
  Button_Accepteren->setDefault(true);
  Button_Annuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button_Annuleren->setObjectName(QStringLiteral("Button_Annuleren"));

  auto* velden = new QFormLayout;
  velden->addRow(Label_Omschrijving, Edit_Omschrijving);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(velden);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({Button_Annuleren, Button_Accepteren}));

  connect(Button_Accepteren, &QPushButton::clicked, this, &TNieuwArtikelgroepDialoog::Button_AccepterenClick);
  connect(Button_Annuleren, &QPushButton::clicked, this, [this] { done(kMrCancel); });
}

void TNieuwArtikelgroepDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Clearing here keeps a cancelled dialog from leaving the previous answer behind.
  NieuweGroepAkkoord = false;
  NieuweGroepNaam.clear();
  Edit_Omschrijving->setFocus();
}

void TNieuwArtikelgroepDialoog::Button_AccepterenClick() {
  // Both globals are set before done(), which emits finished() and ends a running exec(). The text
  // goes out as typed, untrimmed and possibly empty.
  NieuweGroepAkkoord = true;
  NieuweGroepNaam = Edit_Omschrijving->text();
  done(kMrOk);
}

// Escape and the window's close button arrive here, so they give the same result code as
// Button_Annuleren.
void TNieuwArtikelgroepDialoog::reject() {
  done(kMrCancel);
}

}  // namespace brevanto
