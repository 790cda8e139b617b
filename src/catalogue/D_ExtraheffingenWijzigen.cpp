#include "catalogue/D_ExtraheffingenWijzigen.h"

#include "catalogue/D_SpecialePrijzenWijzigen.h"
#include "catalogue/options/D_OptieToevoegen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_KnoppenRij.h"
#include "platform/ui/U_LookupCombo.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanto {

class TExtraheffingenWijzigenDialoog* ExtraheffingenWijzigenDialoog = nullptr;

TExtraheffingenWijzigenDialoog::TExtraheffingenWijzigenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ExtraheffingenWijzigenDialoog"));
  setWindowTitle(QStringLiteral("Extra heffingen"));
  TDataMod_Ord* dm = DataMod_Ord;
  // The levy's name is read through its table.
  if (dm && dm->Ecotaxes_Table && !dm->Ecotaxes_Table->Active())
    dm->Ecotaxes_Table->Open();
  cbEcotaxes = new TLookupCombo(this);
  cbEcotaxes->setObjectName(QStringLiteral("cbEcotaxes"));
  LookupVullen(cbEcotaxes, QStringLiteral("SELECT Nummer, Naam FROM Ecotaxes ORDER BY Naam"));
  edtHeffing = new QLineEdit(this);
  edtHeffing->setObjectName(QStringLiteral("edtHeffing"));
  btnAccepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  btnAccepteren->setObjectName(QStringLiteral("btnAccepteren"));
  btnAnnuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  btnAnnuleren->setObjectName(QStringLiteral("btnAnnuleren"));
  for (QPushButton* k : {btnAccepteren, btnAnnuleren})
    k->setAutoDefault(false);
  connect(btnAccepteren, &QPushButton::clicked, this, [this] { done(kMrOk); });
  connect(btnAnnuleren, &QPushButton::clicked, this, &QDialog::reject);

  auto* vorm = new QFormLayout;
  vorm->addRow(QStringLiteral("Heffing type:"), cbEcotaxes);
  vorm->addRow(QStringLiteral("Heffing hoogte:"), edtHeffing);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(vorm);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({btnAccepteren, btnAnnuleren}));
  setMinimumSize(360, 150);

  // Each key passes the typed amount to the row at once.
  velden_ = new TDataControls(dm ? dm->ArtEcotaxes_Table : nullptr, this);
  velden_->Koppelen(cbEcotaxes, QStringLiteral("Ecotaxesnummer"));
  velden_->Koppelen(edtHeffing, QStringLiteral("Heffing"), BedragTonen, BedragOpslaan);
  setTabOrder(cbEcotaxes, edtHeffing);
  setTabOrder(edtHeffing, btnAccepteren);
  setTabOrder(btnAccepteren, btnAnnuleren);
  cbEcotaxes->setFocus(Qt::OtherFocusReason);
}

TExtraheffingenWijzigenDialoog::~TExtraheffingenWijzigenDialoog() {
  delete velden_;
  velden_ = nullptr;
  if (ExtraheffingenWijzigenDialoog == this)
    ExtraheffingenWijzigenDialoog = nullptr;
}

}  // namespace brevanto
