/*
 * Edits the order amount and the shop of the current gift step in CadArtGroep_Table. TDataControls
 * couples the amount to the record, and the shop choice works through that same object, so the two
 * buttons merely give the dialog's result. The hook NaVernieuwen lets the shop choice follow the
 * record when the coupled fields are refreshed.
 */
#include "catalogue/D_CadeauArtikelenGroepenWijzigen.h"

#include "catalogue/D_KortingsbonnenWijzigen.h"
#include "catalogue/options/D_OptieToevoegen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevanto {

class TCadeauArtikelenGroepenWijzigenDialoog* CadeauArtikelenGroepenWijzigenDialoog = nullptr;

TCadeauArtikelenGroepenWijzigenDialoog::TCadeauArtikelenGroepenWijzigenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("CadeauArtikelenGroepenWijzigenDialoog"));
  setWindowTitle(QStringLiteral("Totaalbedrag bestelling"));
  // Null when there is no data module; the coupling is then built without a table.
  TMBTable* stappen = DataMod_Ord ? DataMod_Ord->CadArtGroep_Table : nullptr;
  velden_ = std::make_unique<TDataControls>(stappen, this);
  edtBedrag = new QLineEdit(this);
  edtBedrag->setObjectName(QStringLiteral("edtBedrag"));
  edtBedrag->setAlignment(Qt::AlignRight);
  // Every key typed reaches the record at once.
  velden_->Koppelen(edtBedrag, QStringLiteral("Bedrag"), BedragTonen, BedragOpslaan);

  grpMultishop = new QGroupBox(QStringLiteral("Multishop"), this);
  grpMultishop->setObjectName(QStringLiteral("grpMultishop"));
  cmbMultishop = new QComboBox(grpMultishop);
  cmbMultishop->setObjectName(QStringLiteral("cmbMultishop"));
  btnMultishopLegen = new QToolButton(grpMultishop);
  btnMultishopLegen->setObjectName(QStringLiteral("btnMultishopLegen"));
  btnMultishopLegen->setText(QStringLiteral("X"));
  btnMultishopLegen->setToolTip(QStringLiteral("Leegmaken"));
  auto* mg = new QHBoxLayout(grpMultishop);
  mg->addWidget(cmbMultishop, 1);
  mg->addWidget(btnMultishopLegen);
  // Decides three things below: whether the group is visible, whether the shops are fetched and
  // how high the window must be.
  const bool multishop = GetEOrders_MultiShop_On();
  grpMultishop->setVisible(multishop);
  // Built without multishop too, because the hook and the clear button use it without a test. Its
  // list is then empty and MultishopLijst is not called.
  shopKeuze_ = std::make_unique<TMultishopKeuze>(cmbMultishop, *velden_, QStringLiteral("multishop"),
                                                 multishop ? MultishopLijst() : QList<QPair<int, QString>>());
  // Set before the Vernieuwen at the end of the constructor, so that the first refresh can show
  // the shop as well.
  velden_->NaVernieuwen = [this] { shopKeuze_->Tonen(); };
  // As the coupon's: the step then counts for every shop.
  connect(btnMultishopLegen, &QToolButton::clicked, this, [this] { shopKeuze_->Legen(); });

  btnAccepteren = DialoogKnop(QStringLiteral("A&ccepteren"), "btnAccepteren", this);
  btnAnnuleren = DialoogKnop(QStringLiteral("A&nnuleren"), "btnAnnuleren", this);
  connect(btnAccepteren, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnAnnuleren, &QPushButton::clicked, this, &QDialog::reject);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Vanaf:"), edtBedrag);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(grpMultishop);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({btnAccepteren, btnAnnuleren}));
  // The shop group accounts for the extra 60 pixels.
  setMinimumSize(360, multishop ? 200 : 140);
  velden_->Vernieuwen();
  edtBedrag->setFocus(Qt::OtherFocusReason);
}

// Defined here, where both member types are complete, as unique_ptr needs to delete them. Members
// go in reverse order of declaration, so shopKeuze_ is gone before the velden_ it was built on.
TCadeauArtikelenGroepenWijzigenDialoog::~TCadeauArtikelenGroepenWijzigenDialoog() = default;

}  // namespace brevanto
