#include "catalogue/D_SpecialePrijzenWijzigen.h"

#include "catalogue/options/D_OptieToevoegen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_KnoppenRij.h"
#include "platform/ui/U_LookupCombo.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanto {

class TSpecialePrijzenWijzigenDialoog* SpecialePrijzenWijzigenDialoog = nullptr;

namespace {

bool Bewerkt(const TDataSet* t) {
  return t && t->Active() && (t->State() == dsEdit || t->State() == dsInsert);
}

}  // namespace

void LookupVullen(TLookupCombo* combo, const QString& sql) {
  if (!DataMod_Ord)
    return;
  for (const TDbRow& r : OpzoekRijen(sql).rows)
    combo->ItemToevoegen(r[1].ToText(), QVariant(static_cast<qlonglong>(r[0].ToInt64())));
}

TSpecialePrijzenWijzigenDialoog::TSpecialePrijzenWijzigenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("SpecialePrijzenWijzigenDialoog"));
  setWindowTitle(QStringLiteral("Speciale prijzen"));
  TDataMod_Ord* dm = DataMod_Ord;
  // The price type's description is read through its table.
  if (dm && dm->Prijssoort_Table && !dm->Prijssoort_Table->Active())
    dm->Prijssoort_Table->Open();
  cbPrijssoort = new TLookupCombo(this);
  cbPrijssoort->setObjectName(QStringLiteral("cbPrijssoort"));
  LookupVullen(cbPrijssoort, QStringLiteral("SELECT Nummer, Omschrijving FROM Prijssoort ORDER BY Omschrijving"));
  edtPrijs = new QLineEdit(this);
  edtPrijs->setObjectName(QStringLiteral("edtPrijs"));
  btnAccepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  btnAccepteren->setObjectName(QStringLiteral("btnAccepteren"));
  btnAnnuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  btnAnnuleren->setObjectName(QStringLiteral("btnAnnuleren"));
  // Enter in a field is no accepting: there is no default button.
  for (QPushButton* k : {btnAccepteren, btnAnnuleren})
    k->setAutoDefault(false);
  connect(btnAccepteren, &QPushButton::clicked, this, &TSpecialePrijzenWijzigenDialoog::Accepteren);
  connect(btnAnnuleren, &QPushButton::clicked, this, &TSpecialePrijzenWijzigenDialoog::reject);

  auto* vorm = new QFormLayout;
  vorm->addRow(QStringLiteral("Speciale klantgroep:"), cbPrijssoort);
  vorm->addRow(QStringLiteral("Prijs:"), edtPrijs);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(vorm);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({btnAccepteren, btnAnnuleren}));
  setMinimumSize(360, 150);

  velden_ = new TDataControls(Tabel(), this);
  velden_->Koppelen(cbPrijssoort, QStringLiteral("PrijssoortNummer"));
  velden_->Koppelen(edtPrijs, QStringLiteral("Prijs"), BedragTonen, BedragOpslaan);
  setTabOrder(cbPrijssoort, edtPrijs);
  setTabOrder(edtPrijs, btnAccepteren);
  setTabOrder(btnAccepteren, btnAnnuleren);
  cbPrijssoort->setFocus(Qt::OtherFocusReason);
}

TSpecialePrijzenWijzigenDialoog::~TSpecialePrijzenWijzigenDialoog() {
  delete velden_;
  velden_ = nullptr;
  if (SpecialePrijzenWijzigenDialoog == this)
    SpecialePrijzenWijzigenDialoog = nullptr;
}

TMBTable* TSpecialePrijzenWijzigenDialoog::Tabel() const {
  return DataMod_Ord ? DataMod_Ord->Artikelprijzen_Table : nullptr;
}

void TSpecialePrijzenWijzigenDialoog::Accepteren() {
  TMBTable* t = Tabel();
  if (!Bewerkt(t))
    return;
  // A price without a price type is not stored; the data module would drop
  // it with what was typed, so the editor keeps it for the user to finish.
  if (t->FieldByName(QStringLiteral("PrijssoortNummer")).IsNull()) {
    cbPrijssoort->setFocus(Qt::OtherFocusReason);
    return;
  }
  try {
    t->Post();
  } catch (const EAbort&) {
    // refused; the data module said why
  } catch (const std::exception& e) {
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
  }
  if (!Bewerkt(t))
    done(kMrOk);
}

void TSpecialePrijzenWijzigenDialoog::reject() {
  if (Bewerkt(Tabel()))
    Tabel()->Cancel();
  QDialog::reject();
}

void TSpecialePrijzenWijzigenDialoog::closeEvent(QCloseEvent* event) {
  if (Bewerkt(Tabel()))
    Tabel()->Cancel();
  QDialog::closeEvent(event);
}

}  // namespace brevanto
