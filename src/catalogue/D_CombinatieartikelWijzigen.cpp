/*
 * Edits the current Artikelcombinatie_Table row in place: quantity and price are bound to its
 * fields, while the article's description and size are looked up in Artikels by
 * Combinatieartikelnr and only displayed. Selecteren writes a picked article and its price into
 * the row, then renews the bound edits and the looked-up texts. Accepting and cancelling both end
 * in done(), which corrects a zero quantity but neither posts nor cancels, so the row can still be
 * in edit when the window closes.
 */
#include "catalogue/D_CombinatieartikelWijzigen.h"

#include "catalogue/D_ArtikelSelecteren.h"
#include "catalogue/options/D_OptieToevoegen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_ArtikelOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanto {

class TCombinatieartikelWijzigenDialoog* CombinatieartikelWijzigenDialoog = nullptr;

namespace {

// Null without a data module, so callers test the result before they use it.
TMBTable* Combinaties() {
  return DataMod_Ord ? DataMod_Ord->Artikelcombinatie_Table : nullptr;
}

// Accepts null, so done() can test its table and state in one call before it reads a field.
bool Bewerkt(const TDataSet* t) {
  return t && t->Active() && (t->State() == dsEdit || t->State() == dsInsert);
}

}  // namespace

TCombinatieartikelWijzigenDialoog::TCombinatieartikelWijzigenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("CombinatieartikelWijzigenDialoog"));
  setWindowTitle(QStringLiteral("Combinatieartikel"));
  // These edits are not bound to the table; ArtikelTonen fills them. Without focus they also stay
  // out of the tab order.
  const auto alleenLezen = [this](const char* naam) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(naam));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
  };
  edtOmschrijving = alleenLezen("edtOmschrijving");
  edtMaat = alleenLezen("edtMaat");
  btnSelecteren = new QPushButton(QStringLiteral("&Selecteren"), this);
  btnSelecteren->setObjectName(QStringLiteral("btnSelecteren"));
  edtBijaantalvan = new QLineEdit(this);
  edtBijaantalvan->setObjectName(QStringLiteral("edtBijaantalvan"));
  edtPrijs = new QLineEdit(this);
  edtPrijs->setObjectName(QStringLiteral("edtPrijs"));
  btnAccepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  btnAccepteren->setObjectName(QStringLiteral("btnAccepteren"));
  btnAnnuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  btnAnnuleren->setObjectName(QStringLiteral("btnAnnuleren"));
  // Push buttons in a QDialog are auto-default; left that way, Enter in the quantity or price edit
  // would click one of them.
  for (QPushButton* k : {btnSelecteren, btnAccepteren, btnAnnuleren})
    k->setAutoDefault(false);
  connect(btnSelecteren, &QPushButton::clicked, this, &TCombinatieartikelWijzigenDialoog::Selecteren);
  connect(btnAccepteren, &QPushButton::clicked, this, [this] { done(kMrOk); });
  connect(btnAnnuleren, &QPushButton::clicked, this, &QDialog::reject);

  auto* artikel = new QHBoxLayout;
  artikel->addWidget(edtOmschrijving, 1);
  artikel->addWidget(btnSelecteren);
  auto* aantal = new QHBoxLayout;
  aantal->addWidget(edtBijaantalvan, 1);
  aantal->addWidget(new QLabel(QStringLiteral("basisartikel(en)"), this));
  auto* vorm = new QFormLayout;
  vorm->addRow(QStringLiteral("Combinatieartikel:"), artikel);
  vorm->addRow(QStringLiteral("Maat/eenheid:"), edtMaat);
  vorm->addRow(QStringLiteral("Bij een aantal van:"), aantal);
  vorm->addRow(QStringLiteral("Voor de prijs van:"), edtPrijs);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(vorm);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({btnAccepteren, btnAnnuleren}));
  setMinimumSize(440, 190);

  velden_ = new TDataControls(Combinaties(), this);
  velden_->Koppelen(edtBijaantalvan, QStringLiteral("Bijaantalvan"), BedragTonen, BedragOpslaan);
  velden_->Koppelen(edtPrijs, QStringLiteral("Prijs"), BedragTonen, BedragOpslaan);
  // The article texts depend on the row's Combinatieartikelnr, so they are looked up again
  // whenever the bindings report a refresh.
  velden_->NaVernieuwen = [this] { ArtikelTonen(); };
  setTabOrder(btnSelecteren, edtBijaantalvan);
  setTabOrder(edtBijaantalvan, edtPrijs);
  setTabOrder(edtPrijs, btnAccepteren);
  setTabOrder(btnAccepteren, btnAnnuleren);
  btnSelecteren->setFocus(Qt::OtherFocusReason);
  ArtikelTonen();
}

TCombinatieartikelWijzigenDialoog::~TCombinatieartikelWijzigenDialoog() {
  // Deleted while the bound edits still exist: Qt destroys the child widgets only after this body
  // has run.
  delete velden_;
  velden_ = nullptr;
  // Cleared only when it points to this window, so destroying one dialog does not drop the pointer
  // to another.
  if (CombinatieartikelWijzigenDialoog == this)
    CombinatieartikelWijzigenDialoog = nullptr;
}

void TCombinatieartikelWijzigenDialoog::ArtikelTonen() {
  TMBTable* t = Combinaties();
  // An empty table still counts while a row is being inserted: for an article's first combination
  // the texts must show before that row is stored.
  if (!t || !t->Active() || (t->IsEmpty() && t->State() != dsInsert)) {
    edtOmschrijving->clear();
    edtMaat->clear();
    return;
  }
  // One article by its key.
  const TDbValue nummer = t->FieldByName(QStringLiteral("Combinatieartikelnr")).Value();
  // An unknown article number gives no rows and leaves both texts blank.
  const TDbResult r = OpzoekRijen(QStringLiteral("SELECT Omschrijving, Maat FROM Artikels WHERE Nummer = ?"), {nummer});
  edtOmschrijving->setText(r.rows.empty() ? QString() : r.rows.front()[0].ToText());
  edtMaat->setText(r.rows.empty() ? QString() : r.rows.front()[1].ToText());
}

// The picker runs first, and a number below 1 leaves the row untouched. A row in insert stays in
// insert; otherwise it is put in edit. Each new pick overwrites the price, including one typed by
// hand.
void TCombinatieartikelWijzigenDialoog::Selecteren() {
  const rArtikelKeuze keuze = ArtikelKiezen();
  TMBTable* t = Combinaties();
  if (keuze.artikelnr < 1 || !t || !t->Active())
    return;
  if (!Bewerkt(t))
    t->Edit();
  t->FieldByName(QStringLiteral("Combinatieartikelnr")).SetAsInteger(keuze.artikelnr);
  // Its current sales price; 0 when the article is not found.
  t->FieldByName(QStringLiteral("Prijs")).SetAsCurrency(GeefArtikelPrijs(keuze.artikelnr));
  velden_->Vernieuwen();
  ArtikelTonen();
}

void TCombinatieartikelWijzigenDialoog::done(int result) {
  // A combination from 0 pieces on would apply to every sale: it starts at 1.
  TMBTable* t = Combinaties();
  // Runs for every result, cancelling included, and before QDialog::done, so the caller finds the
  // corrected value. Only exactly 0 changes: 0 becomes 1, 0.5 stays. A row not in edit is left
  // alone.
  if (Bewerkt(t) && t->FieldByName(QStringLiteral("Bijaantalvan")).AsCurrency() == Currency())
    t->FieldByName(QStringLiteral("Bijaantalvan")).SetAsCurrency(Currency::FromInteger(1));
  QDialog::done(result);
}

}  // namespace brevanto
