/*
 * Edits one table row in place through a small dialog whose fields are bound to that row.
 * TRijEditorDialoog builds the lookup, the amount and the buttons from an rRijEditorOpzet and
 * binds the two fields; the special price editor supplies the names and tables and decides what
 * the buttons do. The caller must have put the row in edit or insert state beforehand. Accepting
 * posts that row, while cancelling or closing the window cancels it if it is still pending.
 */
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

// True while a row is waiting to be posted or cancelled. A null or closed table gives false, so
// callers can pass Tabel() unchecked and use the table once this returns true.
bool Bewerkt(const TDataSet* t) {
  return t && t->Active() && (t->State() == dsEdit || t->State() == dsInsert);
}

}  // namespace

// The first column of the query is the key and the second the caption. Items are added without
// clearing the combo, so it should be empty beforehand; without a data module it stays as it is.
void LookupVullen(TLookupCombo* combo, const QString& sql) {
  if (!DataMod_Ord)
    return;
  for (const TDbRow& r : OpzoekRijen(sql).rows)
    combo->ItemToevoegen(r[1].ToText(), QVariant(static_cast<qlonglong>(r[0].ToInt64())));
}

TRijEditorDialoog::TRijEditorDialoog(QWidget* owner, const rRijEditorOpzet& opzet) : QDialog(owner) {
  setObjectName(opzet.naam);
  setWindowTitle(opzet.titel);
  // Opened before the fields are bound below, and left open when the dialog closes.
  if (opzet.keuzeTabel && !opzet.keuzeTabel->Active())
    opzet.keuzeTabel->Open();
  keuze_ = new TLookupCombo(this);
  keuze_->setObjectName(opzet.keuzeNaam);
  LookupVullen(keuze_, opzet.keuzeSql);
  bedrag_ = new QLineEdit(this);
  bedrag_->setObjectName(opzet.bedragNaam);
  btnAccepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  btnAccepteren->setObjectName(QStringLiteral("btnAccepteren"));
  btnAnnuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  btnAnnuleren->setObjectName(QStringLiteral("btnAnnuleren"));
  // Enter in a field is no accepting: there is no default button.
  for (QPushButton* k : {btnAccepteren, btnAnnuleren})
    k->setAutoDefault(false);

  auto* vorm = new QFormLayout;
  vorm->addRow(opzet.keuzeLabel, keuze_);
  vorm->addRow(opzet.bedragLabel, bedrag_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(vorm);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({btnAccepteren, btnAnnuleren}));
  setMinimumSize(360, 150);

  // Each key passes the typed amount to the row at once.
  velden_ = new TDataControls(opzet.tabel, this);
  velden_->Koppelen(keuze_, opzet.keuzeVeld);
  velden_->Koppelen(bedrag_, opzet.bedragVeld, BedragTonen, BedragOpslaan);
  setTabOrder(keuze_, bedrag_);
  setTabOrder(bedrag_, btnAccepteren);
  setTabOrder(btnAccepteren, btnAnnuleren);
  keuze_->setFocus(Qt::OtherFocusReason);
}

TRijEditorDialoog::~TRijEditorDialoog() {
  delete velden_;
  velden_ = nullptr;
}

// The set-up is built before the base class exists, which works because Tabel() is static.
// Designated initializers must keep the order in which rRijEditorOpzet declares its fields.
// Without a data module both tables are null.
TSpecialePrijzenWijzigenDialoog::TSpecialePrijzenWijzigenDialoog(QWidget* owner)
    : TRijEditorDialoog(
          owner, {.naam = QStringLiteral("SpecialePrijzenWijzigenDialoog"),
                  .titel = QStringLiteral("Speciale prijzen"),
                  .keuzeNaam = QStringLiteral("cbPrijssoort"),
                  .keuzeLabel = QStringLiteral("Speciale klantgroep:"),
                  .keuzeSql = QStringLiteral("SELECT Nummer, Omschrijving FROM Prijssoort ORDER BY Omschrijving"),
                  .keuzeVeld = QStringLiteral("PrijssoortNummer"),
                  .bedragNaam = QStringLiteral("edtPrijs"),
                  .bedragLabel = QStringLiteral("Prijs:"),
                  .bedragVeld = QStringLiteral("Prijs"),
                  .keuzeTabel = DataMod_Ord ? DataMod_Ord->Prijssoort_Table : nullptr,
                  .tabel = Tabel()}) {
  // These are second names for the base class's widgets, not widgets of their own.
  cbPrijssoort = keuze_;
  edtPrijs = bedrag_;
  connect(btnAccepteren, &QPushButton::clicked, this, &TSpecialePrijzenWijzigenDialoog::Accepteren);
  connect(btnAnnuleren, &QPushButton::clicked, this, &TSpecialePrijzenWijzigenDialoog::reject);
}

TSpecialePrijzenWijzigenDialoog::~TSpecialePrijzenWijzigenDialoog() {
  if (SpecialePrijzenWijzigenDialoog == this)
    SpecialePrijzenWijzigenDialoog = nullptr;
}

TMBTable* TSpecialePrijzenWijzigenDialoog::Tabel() {
  return DataMod_Ord ? DataMod_Ord->Artikelprijzen_Table : nullptr;
}

// Without a pending row this returns and leaves the dialog open.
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
  // The row's state decides, not whether an exception came: a refused Post leaves the row in edit
  // or insert state and the dialog open, a stored one is back in browse state and closes it.
  if (!Bewerkt(t))
    done(kMrOk);
}

// Both the cancel button and Escape end here. The row is cancelled before the dialog closes, so no
// half-typed price stays pending in the shared table.
void TSpecialePrijzenWijzigenDialoog::reject() {
  if (Bewerkt(Tabel()))
    Tabel()->Cancel();
  QDialog::reject();
}

// QDialog::closeEvent calls reject() on a visible dialog; its own check then finds no pending row,
// so the row is not cancelled twice.
void TSpecialePrijzenWijzigenDialoog::closeEvent(QCloseEvent* event) {
  if (Bewerkt(Tabel()))
    Tabel()->Cancel();
  QDialog::closeEvent(event);
}

}  // namespace brevanto
