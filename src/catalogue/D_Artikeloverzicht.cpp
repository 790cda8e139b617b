/*
 * Builds the dialog and runs the two grouped queries behind its grids. ArtikelTonen is the centre:
 * the first show calls it with the window's tag, and the select button calls it with the chosen
 * number. It puts the data module's article table on that article, has LijstOpenen replace each
 * list, and then writes the heading. The dialog owns both queries while the views merely point at
 * them, so a view has to be detached or deleted before its query goes.
 */
#include "catalogue/D_Artikeloverzicht.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/datamodule/U_Opzoeken.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_brcxGrid.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"
#include "sales/U_VerkoopVensters.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace brevanto {

// The destructor clears this when it points at the dialog being destroyed.
class TArtikeloverzichtDialoog* ArtikeloverzichtDialoog = nullptr;

namespace {

// Per order of a customer: what was ordered of the article and what was
// delivered. "Resteerd" is what is still to come.
constexpr const char* kVerkoop =
    "SELECT h.Nummer AS Verkoophandelingnr, k.Bedrijfsnaam, k.Contactpersoon, h.Verkoopcode, h.Referentienummer, "
    "SUM(v.Aantal) AS Aantal, SUM(v.AantalGeleverd) AS AantalGeleverd, "
    "SUM(v.Aantal) - SUM(v.AantalGeleverd) AS Resteerd "
    "FROM Verkoop v JOIN Verkoophandelingen h ON h.Nummer = v.Verkoophandelingnr "
    "LEFT JOIN Klanten k ON k.Nummer = h.Klantnr "
    "WHERE v.Artikelnr = ? AND UPPER(h.Type) = 'BESTELLING' "
    "GROUP BY h.Nummer, k.Bedrijfsnaam, k.Contactpersoon, h.Verkoopcode, h.Referentienummer";

// Per purchase from a supplier, of every kind.
constexpr const char* kInkoop =
    "SELECT h.Nummer AS Inkoophandelingnr, l.Bedrijfsnaam, h.Inkoopcode, "
    "SUM(i.AantalIngekocht) AS AantalIngekocht, SUM(i.AantalGeleverd) AS AantalGeleverd, "
    "SUM(i.AantalIngekocht) - SUM(i.AantalGeleverd) AS Resteerd "
    "FROM Inkoop i JOIN Inkoophandelingen h ON h.Nummer = i.Inkoophandelingnr "
    "LEFT JOIN Leveranciers l ON l.Nummer = h.Leveranciersnr "
    "WHERE i.Artikelnr = ? "
    "GROUP BY h.Nummer, l.Bedrijfsnaam, h.Inkoopcode";

}  // namespace

// Builds the controls without data: the views get no data set here, since the article is known
// only at the first show or after a choice.
TArtikeloverzichtDialoog::TArtikeloverzichtDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ArtikeloverzichtDialoog"));
  setWindowTitle(QStringLiteral("Lopende verkopen en inkopen van artikel"));
  auto* groep = new QGroupBox(QStringLiteral(" Geselecteerd artikel "), this);
  groep->setObjectName(QStringLiteral("GroupBox_Artikel"));
  btnSelecteren = new QPushButton(QStringLiteral("Se&lecteren"), groep);
  btnSelecteren->setObjectName(QStringLiteral("btnSelecteren"));
  edtArtikel = new QLineEdit(groep);
  edtArtikel->setObjectName(QStringLiteral("edtArtikel"));
  edtArtikel->setReadOnly(true);
  edtArtikel->setFocusPolicy(Qt::NoFocus);
  auto* rij = new QHBoxLayout(groep);
  rij->addWidget(btnSelecteren);
  rij->addWidget(edtArtikel, 1);

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  TabSheet_Verkoop = new QWidget(PageControl);
  TabSheet_Verkoop->setObjectName(QStringLiteral("TabSheet_Verkoop"));
  TabSheet_Inkoop = new QWidget(PageControl);
  TabSheet_Inkoop->setObjectName(QStringLiteral("TabSheet_Inkoop"));
  Grid_Verkoop = new TbrcxGrid(QStringLiteral("Grid_Verkoop"), TabSheet_Verkoop);
  Grid_Inkoop = new TbrcxGrid(QStringLiteral("Grid_Inkoop"), TabSheet_Inkoop);
  (new QVBoxLayout(TabSheet_Verkoop))->addWidget(Grid_Verkoop);
  (new QVBoxLayout(TabSheet_Inkoop))->addWidget(Grid_Inkoop);
  viewVerkoop_ = Grid_Verkoop->AddView(QStringLiteral("Grid_VerkoopDBTableView1"), nullptr);
  viewInkoop_ = Grid_Inkoop->AddView(QStringLiteral("Grid_InkoopDBTableView1"), nullptr);
  // The quantities are sums over a group, with no single record behind a cell, so editing is off
  // and a click selects the whole row.
  for (TcxGridDBTableView* v : {viewVerkoop_, viewInkoop_}) {
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
  }
  Grid_Verkoop->Loaded();
  Grid_Inkoop->Loaded();
  PageControl->addTab(TabSheet_Verkoop, QStringLiteral("Verkoop"));
  PageControl->addTab(TabSheet_Inkoop, QStringLiteral("Inkoop"));

  btnSluiten = new QPushButton(QStringLiteral("&Sluiten"), this);
  btnSluiten->setObjectName(QStringLiteral("btnSluiten"));
  // In a QDialog a push button is auto-default, so Enter could press one of these; that is
  // switched off.
  for (QPushButton* k : {btnSelecteren, btnSluiten})
    k->setAutoDefault(false);
  connect(btnSelecteren, &QPushButton::clicked, this, &TArtikeloverzichtDialoog::Selecteren);
  connect(btnSluiten, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(groep);
  layout->addWidget(PageControl, 1);
  layout->addLayout(KnoppenRij({btnSluiten}));
  setMinimumSize(640, 420);
  resize(820, 540);
}

// The query members are destroyed after this body and the child widgets later still, in the base
// class. Without the explicit deletes the views would outlive the data sets they point to.
TArtikeloverzichtDialoog::~TArtikeloverzichtDialoog() {
  // The grids let go of the lists before these go.
  delete Grid_Verkoop;
  delete Grid_Inkoop;
  // A deleted child has already left its parent, so the tab pages do not delete the grids again.
  Grid_Verkoop = Grid_Inkoop = nullptr;
  if (ArtikeloverzichtDialoog == this)
    ArtikeloverzichtDialoog = nullptr;
}

// Qt sends a show event at each showing. getoond_ limits the work to the first, so that a later
// one does not put the tag's article back over one picked by hand.
void TArtikeloverzichtDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (getoond_)
    return;
  getoond_ = true;
  btnSelecteren->setFocus(Qt::OtherFocusReason);
  if (const int tag = FormTag(*this); tag != 0)
    ArtikelTonen(tag);
}

// Replaces one list. The new query is built in a local and reaches the member only once it is
// open, so after a failure the member is null and the view empty, never showing the previous
// article's rows.
void TArtikeloverzichtDialoog::LijstOpenen(std::unique_ptr<TMBPagedQuery>& query, TcxGridDBTableView* view,
                                           const QString& sql, const QString& sleutel, int artikel) {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm)
    return;
  // The view lets go first, because the reset destroys the data set it was showing.
  view->SetDataSet(nullptr);
  query.reset();
  auto nieuw = std::make_unique<TMBPagedQuery>(&dm->EDBDatabase);
  // The statement must hold exactly one parameter, the article number. The key must be a column
  // alias in it and unique per row, which grouping on h.Nummer ensures.
  nieuw->SetStatement(sql, {artikel});
  nieuw->SetKeyFields({sleutel});
  nieuw->Open();
  if (!nieuw->Active())
    return;  // reported; the list stays empty
  nieuw->FieldByName(sleutel).SetVisible(false);
  // FindField is used because the lists differ: the sales list has no AantalIngekocht, so there
  // only AantalGeleverd gets a new heading.
  for (const auto& [veld, kop] :
       {std::pair{"AantalIngekocht", "Aantal ingekocht"}, {"AantalGeleverd", "Aantal geleverd"}})
    if (TField* f = nieuw->FindField(QString::fromLatin1(veld)))
      f->SetDisplayLabel(QString::fromLatin1(kop));
  query = std::move(nieuw);
  view->SetDataSet(query.get());
}

void TArtikeloverzichtDialoog::ArtikelTonen(int artikel) {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm)
    return;
  const TBusyCursor bezig;
  // The article becomes the current one of the data module, unfiltered.
  if (TMBTable* artikelen = dm->Artikels_Table) {
    if (!artikelen->Active())
      artikelen->Open();
    if (artikelen->Active()) {
      // A filter could hide the article from Locate. It is not put back afterwards, so the table
      // stays unfiltered for its other users.
      artikelen->SetFiltered(false);
      artikelen->Locate(QStringLiteral("Nummer"), {artikel});
    }
  }
  LijstOpenen(inkoop_, viewInkoop_, QString::fromLatin1(kInkoop), QStringLiteral("Inkoophandelingnr"), artikel);
  LijstOpenen(verkoop_, viewVerkoop_, QString::fromLatin1(kVerkoop), QStringLiteral("Verkoophandelingnr"), artikel);
  // Read with a query of its own, so the heading does not depend on the Locate above. Values Jas,
  // M and J10 give "Jas - M - J10"; an unknown number gives an empty heading.
  const TDbResult r =
      OpzoekRijen(QStringLiteral("SELECT Omschrijving, Maat, Artikelcode FROM Artikels WHERE Nummer = ?"), {artikel});
  edtArtikel->setText(r.rows.empty() ? QString()
                                     : r.rows.front()[0].ToText() + QStringLiteral(" - ") + r.rows.front()[1].ToText() +
                                           QStringLiteral(" - ") + r.rows.front()[2].ToText());
}

void TArtikeloverzichtDialoog::Selecteren() {
  bool getal = false;
  // A text such as "12,15" does not convert and leaves getal false; "-1" does convert but fails
  // the test on the sign.
  const int artikel = ArtikelSelecteren(asdtVerkoop, false, false, -1, 1).toInt(&getal);
  // "-1", or anything that is no one article's number, shows nothing new.
  if (getal && artikel > 0)
    ArtikelTonen(artikel);
}

}  // namespace brevanto
