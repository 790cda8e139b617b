/*
 * Edits the price and the article of the current row in CadArtArtikelen_Table. The price is
 * coupled to the record through TDataControls; the article is written by Selecteren after a pick.
 * ArtikelTonen reads the description and size from Artikels by the row's number, and runs after a
 * refresh of the coupled fields as well as after a pick, so the labels follow a row that is not
 * stored yet.
 */
#include "catalogue/D_CadeauArtikelenWijzigen.h"

#include "catalogue/D_ArtikelSelecteren.h"
#include "catalogue/options/D_OptieToevoegen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "platform/db/U_DbConnection.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanto {

class TCadeauArtikelenWijzigenDialoog* CadeauArtikelenWijzigenDialoog = nullptr;

namespace {
// Null without a data module, which is why Selecteren and ArtikelTonen test the result.
TMBTable* Artikelen() {
  return DataMod_Ord ? DataMod_Ord->CadArtArtikelen_Table : nullptr;
}
}  // namespace

TCadeauArtikelenWijzigenDialoog::TCadeauArtikelenWijzigenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("CadeauArtikelenWijzigenDialoog"));
  setWindowTitle(QStringLiteral("Cadeau-artikelen"));
  velden_ = std::make_unique<TDataControls>(Artikelen(), this);
  edtPrijs = new QLineEdit(this);
  edtPrijs->setObjectName(QStringLiteral("edtPrijs"));
  edtPrijs->setAlignment(Qt::AlignRight);
  // Every key typed reaches the record at once.
  velden_->Koppelen(edtPrijs, QStringLiteral("Prijs"), BedragTonen, BedragOpslaan);
  lblOmschrijving = new QLabel(this);
  lblOmschrijving->setObjectName(QStringLiteral("lblOmschrijving"));
  // Plain text, so that a description containing something like "<b>" is shown as it stands and
  // not read as markup.
  lblOmschrijving->setTextFormat(Qt::PlainText);
  lblMaat = new QLabel(this);
  lblMaat->setObjectName(QStringLiteral("lblMaat"));
  lblMaat->setTextFormat(Qt::PlainText);
  btnSelecteren = DialoogKnop(QStringLiteral("&Selecteren"), "btnSelecteren", this);
  btnAccepteren = DialoogKnop(QStringLiteral("A&ccepteren"), "btnAccepteren", this);
  btnAnnuleren = DialoogKnop(QStringLiteral("A&nnuleren"), "btnAnnuleren", this);
  connect(btnSelecteren, &QPushButton::clicked, this, [this] { Selecteren(); });
  connect(btnAccepteren, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
  // A refresh reaches the coupled price editor alone; the labels are no part of the coupling and
  // need this hook.
  velden_->NaVernieuwen = [this] { ArtikelTonen(); };

  auto* artikel = new QHBoxLayout;
  artikel->addWidget(lblOmschrijving, 1);
  artikel->addWidget(btnSelecteren);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Artikel:"), artikel);
  form->addRow(QStringLiteral("Maat/eenheid:"), lblMaat);
  form->addRow(QStringLiteral("Prijs:"), edtPrijs);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({btnAccepteren, btnAnnuleren}));
  setMinimumSize(440, 170);
  velden_->Vernieuwen();
  ArtikelTonen();
  edtPrijs->setFocus(Qt::OtherFocusReason);
}

TCadeauArtikelenWijzigenDialoog::~TCadeauArtikelenWijzigenDialoog() = default;

// Both labels are cleared when the table is missing or closed, so that no earlier article stays on
// show.
void TCadeauArtikelenWijzigenDialoog::ArtikelTonen() {
  TMBTable* t = Artikelen();
  if (!t || !t->Active()) {
    lblOmschrijving->clear();
    lblMaat->clear();
    return;
  }
  // By key: the row's calculated fields follow a picked article only once
  // it is stored.
  const TDbResult r = DataMod_Ord->EDBDatabase.Connection().Execute(
      QStringLiteral("SELECT Omschrijving, Maat FROM Artikels WHERE Nummer = ?"),
      {t->FieldByName(QStringLiteral("Artikelnr")).Value()});
  // A null Artikelnr matches nothing in SQL, so a new row without an article gives no result row
  // and two empty labels.
  lblOmschrijving->setText(r.rows.empty() ? QString() : r.rows[0][0].ToText());
  lblMaat->setText(r.rows.empty() ? QString() : r.rows[0][1].ToText());
}

// Changes the record without posting it. A picker closed without a choice leaves the row and its
// state as they were.
void TCadeauArtikelenWijzigenDialoog::Selecteren() {
  const rArtikelKeuze keuze = ArtikelKiezen();
  TMBTable* t = Artikelen();
  if (!keuze.Gekozen() || !t || !t->Active())
    return;
  // A field can be set only in edit or insert state. A row being inserted must stay so, hence Edit
  // just for a row in neither state.
  if (t->State() != dsEdit && t->State() != dsInsert)
    t->Edit();
  t->FieldByName(QStringLiteral("Artikelnr")).SetAsInteger(keuze.artikelnr);
  // Setting the number does not touch the labels, so they are read again for the new article.
  ArtikelTonen();
}

}  // namespace brevanto
