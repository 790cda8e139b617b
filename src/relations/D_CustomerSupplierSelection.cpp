/*
 * Finds a customer or supplier in a grid, or takes the data of a new one and writes it. The mode
 * is fixed when the window is made and decides the table, the grid columns and the input fields.
 * Accepting on the "Nieuw" page gathers the input into one record, and NieuweRelatieSchrijven
 * turns it into table rows and puts the shared data module on the new relation. Accepting on the
 * search page writes nothing. The caller gets only kMrOk or kMrCancel as the result; a new
 * relation is found through the data module.
 */
#include "relations/D_CustomerSupplierSelection.h"

#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/datamodule/U_RelatieOpzoeken.h"
#include "data/datamodule/U_TabellenTransactie.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"
#include "relations/U_RelatieVensters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace brevanto {

namespace {

// Both states hold a row that still needs a Post. It is asked before posting wherever earlier
// steps may already have stored the row.
bool InBewerking(const TDataSet& ds) {
  return ds.State() == dsEdit || ds.State() == dsInsert;
}

void Zet(TDataSet& ds, const char* veld, const QString& waarde) {
  TDataMod_Ord::SetStringFieldValue(ds, QString::fromLatin1(veld), waarde);
}

// Only a value that was entered is written.
void ZetGegeven(TDataSet& ds, const char* veld, const QString& waarde) {
  if (!waarde.isEmpty())
    Zet(ds, veld, waarde);
}

// The grid's columns: these shown in this order, those after them hidden
// (available to the user), every other field hidden too.
void KolommenZetten(TcxGridDBTableView& view, const QStringList& zichtbaar) {
  for (const QString& veld : view.ColumnFields())
    view.SetColumnVisible(veld, zichtbaar.contains(veld, Qt::CaseInsensitive));
  QHeaderView* kop = view.horizontalHeader();
  for (int plaats = 0; plaats < zichtbaar.size(); ++plaats) {
    const int kolom = view.ColumnOfField(zichtbaar[plaats]);
    // moveSection works with visual places, so the column's logical index is translated first.
    // Going from left to right keeps the places already filled: with Plaats, Postcode, Trefwoord
    // in the grid and "Trefwoord Plaats" asked for, Trefwoord moves from 2 to 0, and Plaats,
    // pushed to 1 by that, is already right. A field without a column is skipped.
    if (kolom >= 0)
      kop->moveSection(kop->visualIndex(kolom), plaats);
  }
}

QStringList Velden(const char* lijst) {
  // SkipEmptyParts keeps doubled spaces in the literal from giving an empty field name.
  return QString::fromLatin1(lijst).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

}  // namespace

// The company name goes before the first name: "Bakkerij Zon" gives "BAKKERIJ ZON". With both
// empty the result is empty, and unlike the optional fields it is written all the same.
QString NieuweRelatieTrefwoord(const rNieuweRelatie& r) {
  if (!r.Bedrijfsnaam.isEmpty())
    return r.Bedrijfsnaam.toUpper();
  return r.Voornaam.toUpper();
}

int NieuweRelatieSchrijven(TDataMod_Ord& dm, tRelatieSelectieModus modus, const rNieuweRelatie& r) {
  const bool klanten = modus == rsmKlanten;
  TMBTable& t = klanten ? *dm.Klanten_Table : *dm.Leveranciers_Table;
  if (!t.Active())
    t.Open();
  // The customers' search filter goes off before the append, so that the new row does not have to
  // match an earlier search.
  if (klanten)
    dm.KlantenZoekFilterUitschakelen();
  // The window passes an ISO code, while the tables keep the country's name. Without a code there
  // is no lookup and the empty name is not written.
  const QString land = r.LandISO.isEmpty() ? QString() : GeefLandVanISOLandcode(r.LandISO);
  int nummer = -1;
  // The relation, its contact and its address are written within one call that names all three
  // tables, since a contact or address has no meaning without its customer. The lambda fills
  // nummer by reference, and the code after the call depends on it.
  TabellenInTransactie(dm.EDBDatabase.Connection(), {dm.Adressen_Table, dm.Contactpersonen_Table, &t}, [&] {
    // The relation exists at once, with the number the insert rules give.
    t.Append();
    // Posted only when Append has left the row open; the Edit after it then starts from a stored
    // row in either case.
    if (InBewerking(t))
      t.Post();
    t.Edit();
    // Read only now that the row is stored. The contact, the address and the search at the end all
    // go by this number.
    nummer = t.FieldByName(QStringLiteral("Nummer")).AsInteger();
    Zet(t, "Trefwoord", NieuweRelatieTrefwoord(r));
    ZetGegeven(t, "Bedrijfsnaam", r.Bedrijfsnaam);
    ZetGegeven(t, "BTWnr", r.BTWnummer);
    ZetGegeven(t, "EMail", r.EMail);
    // Set only when ticked; otherwise the value the new row already has stays.
    if (klanten && r.Nieuwsbrief)
      t.FieldByName(QStringLiteral("Nieuwsbrief")).SetAsBoolean(true);
    // The customer is stored before its contact and address are added, as those refer to its
    // number.
    t.Post();
    if (!klanten) {
      t.Edit();
      ZetGegeven(t, "Contactpersoon", r.Contactpersoon);
      // A supplier has street and house number in one field, so edtStraat takes both and the
      // separate house number fields are hidden in this mode.
      ZetGegeven(t, "StraatNummer", r.Straat);
      ZetGegeven(t, "Postcode", r.Postcode);
      ZetGegeven(t, "Plaats", r.Plaats);
      ZetGegeven(t, "Land", land);
      ZetGegeven(t, "Telefoon", r.Telefoon);
      t.Post();
      // Leaves only the lambda. A supplier keeps its contact and address in its own row, so the
      // separate tables are not touched; Leverancier_Vinden below still runs.
      return;
    }
    // A first or last name is needed for a contact; initials or a Tussenvoegsel alone make none.
    if (!r.Voornaam.isEmpty() || !r.Achternaam.isEmpty()) {
      dm.Contactpersonen_Toevoegen(kRelatieKlant, nummer);
      // Contactpersonen_Toevoegen has to leave the table on the new contact and open for editing,
      // as the fields are filled and posted without another Edit. The address below works the same
      // way.
      TMBTable& c = *dm.Contactpersonen_Table;
      ZetGegeven(c, "Achternaam", r.Achternaam);
      // A contact's Trefwoord comes from the last name, "Berg" giving "BERG". With only a first
      // name nothing is written here.
      ZetGegeven(c, "Trefwoord", r.Achternaam.toUpper());
      ZetGegeven(c, "Voorletters", r.Voorletters);
      ZetGegeven(c, "Voornaam", r.Voornaam);
      ZetGegeven(c, "Tussenvoegsel", r.Tussenvoegsel);
      c.Post();
    }
    // The telephone number is kept with the address, so it is reason enough to make one. The
    // country does not count: showEvent fills it in beforehand, and it would give every customer
    // an address row. A house number alone does not count either.
    if (!r.Straat.isEmpty() || !r.Postcode.isEmpty() || !r.Plaats.isEmpty() || !r.Telefoon.isEmpty()) {
      dm.Adressen_Toevoegen(kRelatieKlant, nummer, aatAutomatic);
      TMBTable& a = *dm.Adressen_Table;
      a.FieldByName(QStringLiteral("Adrestype")).SetAsString(QStringLiteral("F"));
      ZetGegeven(a, "Straat", r.Straat);
      ZetGegeven(a, "Huisnummer", r.Huisnummer);
      ZetGegeven(a, "Huisnrtoevoeging", r.Toevoeging);
      ZetGegeven(a, "Postcode", r.Postcode);
      ZetGegeven(a, "Plaats", r.Plaats);
      ZetGegeven(a, "Land", land);
      ZetGegeven(a, "Telefoon", r.Telefoon);
      a.Post();
    }
    // Adding the contact or address may have opened the customer's row again; whatever is pending
    // there is posted before the transaction ends.
    if (InBewerking(t))
      t.Post();
  });
  // The data module on the new relation, its addresses and contacts with it.
  if (klanten) {
    dm.Klant_Vinden(nummer);
    dm.ZetRangeOpAdressen(true);
    dm.ZetRangeOpContactpersonen(true);
  } else {
    dm.Leverancier_Vinden(nummer);
  }
  return nummer;
}

// Any tag other than rsmLeveranciers gives the customers mode. modus_ is set before the body runs,
// because the whole layout is built from it.
TCustomerSupplierSelectionDialoog::TCustomerSupplierSelectionDialoog(QWidget* owner, int tag)
    : QDialog(owner), modus_(tag == rsmLeveranciers ? rsmLeveranciers : rsmKlanten) {
  setObjectName(QStringLiteral("CustomerSupplierSelectionDialoog"));
  const bool klanten = modus_ == rsmKlanten;
  setWindowTitle(klanten ? QStringLiteral("Klant zoeken & nieuw") : QStringLiteral("Leverancier zoeken & nieuw"));
  TMBTable* tabel = DataMod_Ord ? (klanten ? DataMod_Ord->Klanten_Table : DataMod_Ord->Leveranciers_Table) : nullptr;
  // Opened before the grid is bound to it, as the column setup below works from the view's fields.
  // Without a data module the grid gets a null table.
  if (tabel && !tabel->Active())
    tabel->Open();

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  TabZoeken = new QWidget(PageControl);
  TabZoeken->setObjectName(QStringLiteral("TabZoeken"));
  TabNieuw = new QWidget(PageControl);
  TabNieuw->setObjectName(QStringLiteral("TabNieuw"));
  PageControl->addTab(TabZoeken, QStringLiteral("Zoeken"));
  PageControl->addTab(TabNieuw, QStringLiteral("Nieuw"));

  // --- the search page
  Grid = new TbrcxGrid(klanten ? QStringLiteral("Grid_Klanten") : QStringLiteral("Grid_Leveranciers"), TabZoeken);
  GridView = Grid->AddView(
      klanten ? QStringLiteral("Grid_KlantenDBTableView1") : QStringLiteral("Grid_LeveranciersDBTableView1"), tabel);
  GridView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridView->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridView->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab then leaves the grid for the next control; Qt would otherwise move from cell to cell.
  GridView->setTabKeyNavigation(false);
  KolommenZetten(*GridView, klanten ? Velden("Trefwoord Debiteurnr Contactpersoon Bedrijfsnaam StraatNummer "
                                             "Postcode Plaats Barcode")
                                    : Velden("Trefwoord Bedrijfsnaam Contactpersoon Plaats"));
  GridView->SetColumnCaption(QStringLiteral("StraatNummer"), QStringLiteral("Straat + nummer"));
  GridView->SetColumnCaption(QStringLiteral("Debiteurnr"), QStringLiteral("Debiteurnummer"));
  GridView->SetColumnCaption(QStringLiteral("EMail"), QStringLiteral("E-mail"));
  GridView->SetColumnCaption(QStringLiteral("BTWnr"), QStringLiteral("BTW-nummer"));
  Grid->Loaded();
  // The find panel open, empty.
  GridView->ShowSearchPanel = true;
  GridView->SetSearchText(QString());
  GridView->installEventFilter(this);
  // A double click takes the same path as the button. As the grid lies on the search page, it does
  // not write a new relation.
  connect(GridView, &QAbstractItemView::doubleClicked, this,
          &TCustomerSupplierSelectionDialoog::Button_AccepterenClick);
  Button_Relaties = DialoogKnop(klanten ? QStringLiteral("&Klanten...") : QStringLiteral("&Leveranciers..."),
                                "Button_Relaties", TabZoeken);
  connect(Button_Relaties, &QPushButton::clicked, this, [this] {
    if (modus_ == rsmKlanten)
      TKlantenDialoog();
    else
      TLeveranciersDialoog();
  });
  auto* zoeken = new QVBoxLayout(TabZoeken);
  zoeken->addWidget(Grid, 1);
  auto* relatieRij = new QHBoxLayout;
  relatieRij->addWidget(Button_Relaties);
  relatieRij->addStretch(1);
  zoeken->addLayout(relatieRij);

  // --- the "Nieuw" page
  const auto veld = [](QWidget* ouder, const char* naam) {
    auto* e = new QLineEdit(ouder);
    e->setObjectName(QString::fromLatin1(naam));
    return e;
  };
  Group_Algemeen = new QGroupBox(QStringLiteral("Algemeen"), TabNieuw);
  Group_Algemeen->setObjectName(QStringLiteral("Group_Algemeen"));
  auto* algemeen = new QFormLayout(Group_Algemeen);
  edtVoorletters = veld(Group_Algemeen, "edtVoorletters");
  edtVoornaam = veld(Group_Algemeen, "edtVoornaam");
  edtTussenvoegsel = veld(Group_Algemeen, "edtTussenvoegsel");
  edtAchternaam = veld(Group_Algemeen, "edtAchternaam");
  edtContactpersoon = veld(Group_Algemeen, "edtContactpersoon");
  edtBedrijfsnaam = veld(Group_Algemeen, "edtBedrijfsnaam");
  edtBTWnummer = veld(Group_Algemeen, "edtBTWnummer");
  edtTelefoon = veld(Group_Algemeen, "edtTelefoon");
  edtEMail = veld(Group_Algemeen, "edtEMail");
  chkNieuwsbrief = new QCheckBox(QStringLiteral("Nieuwsbrief ontvangen"), Group_Algemeen);
  chkNieuwsbrief->setObjectName(QStringLiteral("chkNieuwsbrief"));
  // The fields of both modes exist in either mode, and those not used are hidden and left out of
  // the form. Invoer can therefore read every one without a null test and gets an empty text from
  // the hidden ones.
  if (klanten) {
    algemeen->addRow(QStringLiteral("Voorletters:"), edtVoorletters);
    algemeen->addRow(QStringLiteral("Voornaam:"), edtVoornaam);
    algemeen->addRow(QStringLiteral("Tussenvoegsel:"), edtTussenvoegsel);
    algemeen->addRow(QStringLiteral("Achternaam:"), edtAchternaam);
    edtContactpersoon->hide();
  } else {
    algemeen->addRow(QStringLiteral("Contactpersoon:"), edtContactpersoon);
    for (QLineEdit* e : {edtVoorletters, edtVoornaam, edtTussenvoegsel, edtAchternaam})
      e->hide();
  }
  algemeen->addRow(QStringLiteral("Bedrijfsnaam:"), edtBedrijfsnaam);
  algemeen->addRow(QStringLiteral("BTW-nummer:"), edtBTWnummer);
  algemeen->addRow(QStringLiteral("Telefoonnummer:"), edtTelefoon);
  algemeen->addRow(QStringLiteral("E-mailadres:"), edtEMail);
  if (klanten)
    algemeen->addRow(QString(), chkNieuwsbrief);
  else
    chkNieuwsbrief->hide();

  Group_Factuuradres = new QGroupBox(QStringLiteral("Factuuradres"), TabNieuw);
  Group_Factuuradres->setObjectName(QStringLiteral("Group_Factuuradres"));
  auto* adres = new QFormLayout(Group_Factuuradres);
  edtStraat = veld(Group_Factuuradres, "edtStraat");
  edtHuisnummer = veld(Group_Factuuradres, "edtHuisnummer");
  edtToevoeging = veld(Group_Factuuradres, "edtToevoeging");
  edtPostcode = veld(Group_Factuuradres, "edtPostcode");
  edtPlaats = veld(Group_Factuuradres, "edtPlaats");
  cmbLand = new QComboBox(Group_Factuuradres);
  cmbLand->setObjectName(QStringLiteral("cmbLand"));
  adres->addRow(QStringLiteral("Straat:"), edtStraat);
  if (klanten) {
    adres->addRow(QStringLiteral("Huisnummer:"), edtHuisnummer);
    adres->addRow(QStringLiteral("Toevoeging:"), edtToevoeging);
  } else {
    edtHuisnummer->hide();
    edtToevoeging->hide();
  }
  adres->addRow(QStringLiteral("Postcode:"), edtPostcode);
  adres->addRow(QStringLiteral("Plaats:"), edtPlaats);
  adres->addRow(QStringLiteral("Land:"), cmbLand);
  // The countries of the currency table, by their code (a short list).
  if (DataMod_Ord) {
    const TDbResult landen = OpzoekRijen(QStringLiteral(
        "SELECT Land, ISOLandcode FROM Valuta WHERE ISOLandcode IS NOT NULL AND ISOLandcode <> '' ORDER BY Land"));
    for (const TDbRow& rij : landen.rows)
      if (cmbLand->findData(rij[1].ToText()) < 0)
        cmbLand->addItem(rij[0].ToText(), rij[1].ToText());
  }
  auto* nieuw = new QHBoxLayout(TabNieuw);
  nieuw->addWidget(Group_Algemeen, 1);
  nieuw->addWidget(Group_Factuuradres, 1);

  Button_Accepteren = DialoogKnop(QStringLiteral("A&ccepteren"), "Button_Accepteren", this, true);
  Button_Annuleren = DialoogKnop(QStringLiteral("A&nnuleren"), "Button_Annuleren", this);
  connect(Button_Accepteren, &QPushButton::clicked, this, &TCustomerSupplierSelectionDialoog::Button_AccepterenClick);
  connect(Button_Annuleren, &QPushButton::clicked, this, &TCustomerSupplierSelectionDialoog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl, 1);
  layout->addLayout(KnoppenRij({Button_Accepteren, Button_Annuleren}));
  setMinimumSize(640, 420);
  resize(900, 560);
  PageControl->setCurrentWidget(TabZoeken);
}

// Left to Qt, the grid would go only in the base class destructor, together with the other child
// widgets. Deleting it here also takes it from its parent, so it is not deleted twice.
TCustomerSupplierSelectionDialoog::~TCustomerSupplierSelectionDialoog() {
  // The grid lets go of the data module's table before the window goes.
  delete Grid;
  Grid = nullptr;
}

void TCustomerSupplierSelectionDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first showing tests the rights and goes to the search page; a later one keeps the
  // page the user was on.
  if (!getoond_) {
    getoond_ = true;
    // The customers window is not for an employee limited to the till.
    Button_Relaties->setVisible(modus_ == rsmLeveranciers || !brModulesEnRechten().ur_OnlyPOS());
    PageControl->setCurrentWidget(TabZoeken);
  }
  QString land, iso;
  if (DataMod_Ord)
    GeefBasisLand(land, iso);
  // Runs at every showing, so the basic country is put back each time. A code that is not in the
  // list gives -1 and leaves the choice as it was.
  const int plaats = cmbLand->findData(iso);
  if (plaats >= 0)
    cmbLand->setCurrentIndex(plaats);
  GridView->setFocus();
}

bool TCustomerSupplierSelectionDialoog::eventFilter(QObject* object, QEvent* event) {
  // Enter on a row accepts it.
  if (object == GridView && event->type() == QEvent::KeyPress) {
    const int toets = static_cast<QKeyEvent*>(event)->key();
    if (toets == Qt::Key_Return || toets == Qt::Key_Enter) {
      Button_AccepterenClick();
      // The key stops here. Passed on, it could also reach the dialog's default button and accept
      // a second time.
      return true;
    }
  }
  return QDialog::eventFilter(object, event);
}

// Every text is trimmed, so a field with only spaces counts as empty; the tests in
// NieuweRelatieSchrijven for what to write, and whether to make a contact or address, rest on
// that. With no country chosen currentData is invalid and gives an empty code.
rNieuweRelatie TCustomerSupplierSelectionDialoog::Invoer() const {
  rNieuweRelatie r;
  r.Voorletters = edtVoorletters->text().trimmed();
  r.Voornaam = edtVoornaam->text().trimmed();
  r.Tussenvoegsel = edtTussenvoegsel->text().trimmed();
  r.Achternaam = edtAchternaam->text().trimmed();
  r.Contactpersoon = edtContactpersoon->text().trimmed();
  r.Bedrijfsnaam = edtBedrijfsnaam->text().trimmed();
  r.BTWnummer = edtBTWnummer->text().trimmed();
  r.Telefoon = edtTelefoon->text().trimmed();
  r.EMail = edtEMail->text().trimmed();
  r.Nieuwsbrief = modus_ == rsmKlanten && chkNieuwsbrief->isChecked();
  r.Straat = edtStraat->text().trimmed();
  r.Huisnummer = edtHuisnummer->text().trimmed();
  r.Toevoeging = edtToevoeging->text().trimmed();
  r.Postcode = edtPostcode->text().trimmed();
  r.Plaats = edtPlaats->text().trimmed();
  r.LandISO = cmbLand->currentData().toString();
  return r;
}

void TCustomerSupplierSelectionDialoog::Button_AccepterenClick() {
  // The page in front decides: data typed on "Nieuw" is not written when the user accepts from
  // "Zoeken". The busy cursor lasts until the end of this block and is gone before the window
  // closes.
  if (PageControl->currentWidget() == TabNieuw && DataMod_Ord) {
    TBusyCursor busy;
    NieuweRelatieSchrijven(*DataMod_Ord, modus_, Invoer());
  }
  done(kMrOk);
}

// QDialog sends Esc and the close box through reject(), so they too answer kMrCancel and write
// nothing.
void TCustomerSupplierSelectionDialoog::reject() {
  done(kMrCancel);
}

}  // namespace brevanto
