/*
 * Matches the customer data of an internet order to a stored customer and lets the user pick or
 * add contact persons and addresses for invoice and delivery. Showing the window fills the order's
 * labels and starts a short timer; its search makes a customer current, limits the address and
 * contact datasets to it and marks in red what differs. Labels on the right mirror the current
 * rows of those datasets, so GegevensTonen has to follow a move or a write. Accepting turns the
 * four current rows into numbers. A data link on the customers table keeps the delivery views in
 * step with the customer.
 */
#include "sales/D_KlantBepalen3.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_RelatieOpzoeken.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbText.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"
#include "platform/ui/U_Presenter.h"
#include "relations/U_RelatieVensters.h"
#include "sales/D_KlantMatchen.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace brevanto {

namespace {

const QString kNummer = QStringLiteral("Nummer");
// The date text of the birth-date label, written and read back alike.
const QString kDatumFormaat = QStringLiteral("dd-MM-yyyy");

// True while a row is being edited or inserted. Callers use it to skip a second Edit, or to Post
// before they move a range or close the window.
bool InBewerking(const TDataSet& ds) {
  return ds.State() == dsEdit || ds.State() == dsInsert;
}

// Gives an empty text for a closed or empty dataset, so the display code can ask for a field
// without first checking whether there is a current row.
QString Veld(TDataSet& ds, const char* veld) {
  if (!ds.Active() || ds.IsEmpty())
    return {};
  return ds.FieldByName(QString::fromLatin1(veld)).AsString();
}

// The -1 for a closed or empty dataset is the same "no row" value the constructor puts in the four
// result numbers, so a reader of those numbers has one case to test.
int NummerVan(TDataSet& ds) {
  if (!ds.Active() || ds.IsEmpty())
    return -1;
  return ds.FieldByName(kNummer).AsInteger();
}

// Joins the parts with single spaces and drops blank ones, so a missing middle part leaves no
// double space: "Jan", " " and "Jansen" give "Jan Jansen".
QString Samen(const QStringList& delen) {
  QStringList gevuld;
  for (const QString& d : delen)
    if (!d.trimmed().isEmpty())
      gevuld << d.trimmed();
  return gevuld.join(QLatin1Char(' '));
}

// Three lines: street with number and addition, postcode with place, country. Without a row the
// text is empty; with a row both line breaks stay, even if a line has nothing on it.
QString AdresTekst(TDataSet& a) {
  if (!a.Active() || a.IsEmpty())
    return {};
  return Samen({Veld(a, "Straat"), Veld(a, "Huisnummer"), Veld(a, "Huisnrtoevoeging")}) + QLatin1Char('\n') +
         Samen({Veld(a, "Postcode"), Veld(a, "Plaats")}) + QLatin1Char('\n') + Veld(a, "Land");
}

// The radius is half the side of 10 pixels, which makes the square a round dot. The frame belongs
// to its parent; showing and hiding it is left to the search and the add actions.
QFrame* Markering(QWidget* parent, const char* naam) {
  auto* f = new QFrame(parent);
  f->setObjectName(QString::fromLatin1(naam));
  f->setFixedSize(10, 10);
  f->setStyleSheet(QStringLiteral("background-color: rgb(255, 0, 0); border-radius: 5px;"));
  return f;
}

// First, previous, next and last over a dataset; after every button the
// window takes the row's number.
QWidget* Navigator(QWidget* parent, const QString& naam, TDataSet* ds, const std::function<void()>& daarna) {
  auto* w = new QWidget(parent);
  w->setObjectName(naam);
  auto* rij = new QHBoxLayout(w);
  rij->setContentsMargins(0, 0, 0, 0);
  rij->setSpacing(1);
  // The steps hold the bare dataset pointer, so the dataset must still exist whenever a button can
  // be clicked.
  const std::pair<const char*, std::function<void()>> knoppen[] = {
      {"|<", [ds] { ds->First(); }},
      {"<", [ds] { ds->Prior(); }},
      {">", [ds] { ds->Next(); }},
      {">|", [ds] { ds->Last(); }},
  };
  for (const auto& [tekst, stap] : knoppen) {
    auto* b = new QToolButton(w);
    b->setText(QString::fromLatin1(tekst));
    b->setAutoRaise(true);
    // Reachable with Tab, but a mouse click leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::TabFocus);
    // A structured binding can't be captured by name in every language version, hence the copy
    // "stap = stap". The bar itself is the context object, so the connection ends with it.
    QObject::connect(b, &QToolButton::clicked, w, [ds, stap = stap, daarna] {
      // With no rows neither the step nor the follow-up runs, so the window's number keeps its
      // value instead of turning into -1.
      if (!ds->Active() || ds->IsEmpty())
        return;
      // Move first, then report: the follow-up reads the number of the row the step arrived at.
      stap();
      daarna();
    });
    rij->addWidget(b);
  }
  return w;
}

}  // namespace

// Re-limits the delivery views when the current customer changes, after the
// change has settled (the customers table is not re-entered from its own
// notice).
class TKlantBepalenDialoog3::TKlantVolger : public TDataLink {
 public:
  explicit TKlantVolger(TKlantBepalenDialoog3& venster) : venster_(venster) {}
  void DataSetChanged(TDataSet&) override { Later(); }
  void DataSetScrolled(TDataSet&) override { Later(); }

 private:
  // Folds a burst of notices into one pass: while a pass is planned, further calls return at once.
  // Ten scrolls within one event give one update.
  void Later() {
    if (gepland_)
      return;
    gepland_ = true;
    QPointer<TKlantBepalenDialoog3> v(&venster_);
    // A delay of 0 runs the work when control is back in the event loop, outside the table's own
    // notice. With the window as context the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, &venster_, [this, v] {
      // Cleared before the work, so that a change of the table caused by the calls below can plan
      // a new pass instead of being lost.
      gepland_ = false;
      if (!v)
        return;
      v->AfleverViewsBegrenzen();
      v->GridOpKlant();
    });
  }
  TKlantBepalenDialoog3& venster_;
  bool gepland_ = false;
};

// The one shared window: filled by KlantBepalenDialoog3Maken on first use and set back to null by
// the destructor.
TKlantBepalenDialoog3* KlantBepalenDialoog3 = nullptr;

// DataMod_Ord is dereferenced before the body starts, so the data module must exist before this
// window is made.
TKlantBepalenDialoog3::TKlantBepalenDialoog3(QWidget* owner) : QDialog(owner), TKlantBepaling(*DataMod_Ord) {
  setObjectName(QStringLiteral("KlantBepalenDialoog3"));
  setWindowTitle(QStringLiteral("Klant selecteren"));

  TDbDatabase* db = &dm_.EDBDatabase;
  // The window has its own datasets on the address and contact tables. That gives the delivery
  // side a cursor of its own, so delivery and invoice can stand on different rows of the same
  // table. They stay closed here; AfleverViewsBegrenzen opens them.
  AfleverAdressen_Table = std::make_unique<TMBTable>(db);
  AfleverAdressen_Table->Name = QStringLiteral("AfleverAdressen_Table");
  AfleverAdressen_Table->SetTableName(QStringLiteral("Adressen"));
  AflContactpersonen_Table = std::make_unique<TMBTable>(db);
  AflContactpersonen_Table->Name = QStringLiteral("AflContactpersonen_Table");
  AflContactpersonen_Table->SetTableName(QStringLiteral("Contactpersonen"));

  const auto maakLabel = [this](const char* naam) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(naam));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
  };
  Label_Naam = maakLabel("Label_Naam");
  Label_BTWnummer = maakLabel("Label_BTWnummer");
  Label_KVKnummer = maakLabel("Label_KVKnummer");
  // These two labels get their text in LabelsTonen but are put in no layout; left visible they
  // would be drawn in the window's top left corner.
  Label_BTWnummer->hide();
  Label_KVKnummer->hide();
  Label_ContactPersoon = maakLabel("Label_ContactPersoon");
  Label_Geboortedatum = maakLabel("Label_Geboortedatum");
  Label_Straat = maakLabel("Label_Straat");
  Label_Nummer = maakLabel("Label_Nummer");
  Label_NummerAddition = maakLabel("Label_NummerAddition");
  Label_Postcode = maakLabel("Label_Postcode");
  Label_Plaats = maakLabel("Label_Plaats");
  Label_Land = maakLabel("Label_Land");
  Label_LandISO = maakLabel("Label_LandISO");
  Label_Telefoon = maakLabel("Label_Telefoon");
  Label_MobTelefoon = maakLabel("Label_MobTelefoon");
  Label_EMail = maakLabel("Label_EMail");
  Label_AflShipmethod = maakLabel("Label_AflShipmethod");
  Label_AflNaam = maakLabel("Label_AflNaam");
  Label_AflContactPersoon = maakLabel("Label_AflContactPersoon");
  Label_AflStraat = maakLabel("Label_AflStraat");
  Label_AflNummer = maakLabel("Label_AflNummer");
  Label_AflNummerAddition = maakLabel("Label_AflNummerAddition");
  Label_AflPostcode = maakLabel("Label_AflPostcode");
  Label_AflPlaats = maakLabel("Label_AflPlaats");
  Label_AflLand = maakLabel("Label_AflLand");
  Label_AflLandISO = maakLabel("Label_AflLandISO");
  Label_AflTelefoon = maakLabel("Label_AflTelefoon");
  Label_AflMobTelefoon = maakLabel("Label_AflMobTelefoon");
  Label_AflEMail = maakLabel("Label_AflEMail");
  Klant_Bedrijfsnaam = maakLabel("Klant_Bedrijfsnaam");
  Klant_EMail = maakLabel("Klant_EMail");
  Contact_Naam = maakLabel("Contact_Naam");
  Contact_Geboortedatum = maakLabel("Contact_Geboortedatum");
  Factuuradres_Tekst = maakLabel("Factuuradres_Tekst");
  Afleveradres_Tekst = maakLabel("Afleveradres_Tekst");
  AflContact_Naam = maakLabel("AflContact_Naam");

  const auto actie = [this](const char* naam, const QString& tekst, auto slot) {
    auto* a = new QAction(tekst, this);
    a->setObjectName(QString::fromLatin1(naam));
    connect(a, &QAction::triggered, this, slot);
    addAction(a);
    return a;
  };
  Action_Klant_Zoeken =
      actie("Action_Klant_Zoeken", QStringLiteral("Klant &zoeken"), [this] { Action_Klant_ZoekenExecute(); });
  // The order counts: the addition has to be complete before Button_AccepterenClick, because that
  // takes its numbers from the rows current at that moment and then closes the window.
  Action_Klant_Toevoegen = actie("Action_Klant_Toevoegen", QStringLiteral("Klant &toevoegen && accepteren"), [this] {
    InTransactie([this] { KlantToevoegen(false); });
    GegevensTonen();
    Button_AccepterenClick();
  });
  Action_Contactpersoon_Toevoegen =
      actie("Action_Contactpersoon_Toevoegen", QStringLiteral("Contactpersoon toevoegen"), [this] {
        TBusyCursor busy;
        InTransactie([this] { ContactpersoonToevoegen(); });
        Shape_Contactpersoon->hide();
        GegevensTonen();
      });
  Action_Aflevercontact_Toevoegen =
      actie("Action_Aflevercontact_Toevoegen", QStringLiteral("Aflevercontact toevoegen"), [this] {
        TBusyCursor busy;
        InTransactie([this] { AflevercontactToevoegen(); });
        Shape_Aflevercontact->hide();
        GegevensTonen();
      });
  Action_Factuuradres_Toevoegen =
      actie("Action_Factuuradres_Toevoegen", QStringLiteral("Factuuradres toevoegen"), [this] {
        InTransactie([this] { FactuuradresToevoegen(); });
        Shape_Factuuradres->hide();
        GegevensTonen();
      });
  // The one add action here that takes its number straight from the call. Accepting later reads
  // Afleveradres again from the delivery view's current row.
  Action_Afleveradres_Toevoegen =
      actie("Action_Afleveradres_Toevoegen", QStringLiteral("Afleveradres toevoegen"), [this] {
        InTransactie([this] { Afleveradres = AfleveradresToevoegen(false); });
        Shape_Afleveradres->hide();
        GegevensTonen();
      });
  // The copy actions write the order's value unchanged.
  const auto kopie = [this, &actie](const char* naam, std::function<TDataSet*()> tabel,
                                    std::function<void(TDataSet&)> schrijven, std::function<void()> daarna) {
    // The three functions are captured by value because the action outlives this constructor. The
    // table is asked for at the click, so the write goes to the dataset, and the current row, of
    // that moment.
    return actie(naam, QStringLiteral(">"), [this, tabel, schrijven, daarna] {
      TDataSet* t = tabel();
      if (!t || !t->Active() || t->IsEmpty())
        return;
      // Edit, write and Post form one step inside the transaction. A row that is already in edit
      // is not put in edit again, so changes pending on it are posted together with the copied
      // value.
      InTransactie([&] {
        if (!InBewerking(*t))
          t->Edit();
        schrijven(*t);
        t->Post();
      });
      // Copy actions without a follow-up pass nullptr, which makes an empty std::function; calling
      // that without this test would throw.
      if (daarna)
        daarna();
      GegevensTonen();
    });
  };
  // The customers table is passed as a function, like the other tables, to fit the helper. The
  // cast is needed because both give a TDataSet pointer.
  const auto klanten = [this] { return static_cast<TDataSet*>(dm_.Klanten_Table); };
  const auto zet = [](TDataSet& t, const char* veld, const QString& waarde) {
    TDataMod_Ord::SetStringFieldValue(t, QString::fromLatin1(veld), waarde);
  };
  Action_AlgemeenEmail_Wijzigen = kopie(
      "Action_AlgemeenEmail_Wijzigen", klanten, [this, zet](TDataSet& t) { zet(t, "EMail", Labels.EMail); },
      [this] { Shape_EMail->hide(); });
  Action_AlgemeenBedrijfsnaam_Wijzigen = kopie(
      "Action_AlgemeenBedrijfsnaam_Wijzigen", klanten,
      [this, zet](TDataSet& t) { zet(t, "Bedrijfsnaam", Labels.Naam); }, nullptr);
  Action_ContactpersoonGeboortedatum_Wijzigen = kopie(
      "Action_ContactpersoonGeboortedatum_Wijzigen",
      [this] { return static_cast<TDataSet*>(dm_.Contactpersonen_Table); },
      [this](TDataSet& t) {
        // The label read back as a date.
        const QDate datum = QDate::fromString(Label_Geboortedatum->text(), kDatumFormaat);
        // The text comes from LabelsTonen in the same format: "05-03-1980" is read as 5 March
        // 1980. An empty label gives an invalid date, and then the stored birth date is cleared
        // rather than kept.
        TField& f = t.FieldByName(QStringLiteral("Geboortedatum"));
        if (datum.isValid())
          f.SetAsDate(datum);
        else
          f.Clear();
      },
      nullptr);
  Action_FactuuradresTelefoons_Wijzigen = kopie(
      "Action_FactuuradresTelefoons_Wijzigen", [this] { return static_cast<TDataSet*>(dm_.Adressen_Table); },
      [this, zet](TDataSet& t) {
        zet(t, "Telefoon", Labels.Telefoon);
        zet(t, "MobieleTelefoon", Labels.MobTelefoon);
      },
      nullptr);
  // Works on the window's own delivery view, not on the data module's address table, so the
  // invoice address's cursor stays where it is.
  Action_AfleveradresTelefoon_Wijzigen = kopie(
      "Action_AfleveradresTelefoon_Wijzigen", [this] { return static_cast<TDataSet*>(AfleverAdressen_Table.get()); },
      [this, zet](TDataSet& t) {
        zet(t, "Telefoon", Labels.AflTelefoon);
        zet(t, "MobieleTelefoon", Labels.AflMobTelefoon);
      },
      nullptr);
  Action_AfleveradresEmail_Wijzigen = kopie(
      "Action_AfleveradresEmail_Wijzigen", [this] { return static_cast<TDataSet*>(AfleverAdressen_Table.get()); },
      [this, zet](TDataSet& t) { zet(t, "email", Labels.AflEMail); }, [this] { Shape_Afleveradres->hide(); });
  // The customers window can leave another customer current or change its data, so the labels are
  // read again once it returns.
  Action_Klanten = actie("Action_Klanten", QStringLiteral("&Klanten"), [this] {
    TKlantenDialoog();
    GegevensTonen();
  });

  Shape_EMail = Markering(this, "Shape_EMail");
  Shape_Contactpersoon = Markering(this, "Shape_Contactpersoon");
  Shape_Factuuradres = Markering(this, "Shape_Factuuradres");
  Shape_Aflevercontact = Markering(this, "Shape_Aflevercontact");
  Shape_Afleveradres = Markering(this, "Shape_Afleveradres");
  Shape_Zoekresultaat = new QFrame(this);
  Shape_Zoekresultaat->setObjectName(QStringLiteral("Shape_Zoekresultaat"));
  Shape_Zoekresultaat->setFixedSize(16, 16);

  // --- left: the order ------------------------------------------------------------------
  auto* links = new QGroupBox(QStringLiteral("Gegevens uit internetbestelling"), this);
  links->setObjectName(QStringLiteral("Group_Internetbestelling"));
  auto* lf = new QGridLayout(links);
  int rij = 0;
  // Adds one row to the grid: caption, values side by side and, if given, a copy button. The
  // counter is shared by reference, so the order of the calls is the order on screen; an empty
  // caption continues the block above.
  const auto regel = [&](const QString& bijschrift, QList<QLabel*> labels, QAction* kopieActie = nullptr) {
    lf->addWidget(new QLabel(bijschrift, links), rij, 0);
    auto* waarden = new QHBoxLayout;
    for (QLabel* l : labels)
      waarden->addWidget(l);
    waarden->addStretch(1);
    lf->addLayout(waarden, rij, 1);
    if (kopieActie) {
      auto* b = new QToolButton(links);
      // Comes before the tooltip, because setDefaultAction takes over the action's own text and
      // tooltip and would overwrite one set earlier.
      b->setDefaultAction(kopieActie);
      b->setObjectName(kopieActie->objectName() + QStringLiteral("_Knop"));
      b->setToolTip(QStringLiteral("Overnemen"));
      lf->addWidget(b, rij, 2);
    }
    ++rij;
  };
  regel(QStringLiteral("Bedrijfsnaam:"), {Label_Naam}, Action_AlgemeenBedrijfsnaam_Wijzigen);
  regel(QStringLiteral("E-mail:"), {Label_EMail}, Action_AlgemeenEmail_Wijzigen);
  regel(QStringLiteral("Contactpersoon:"), {Label_ContactPersoon});
  regel(QStringLiteral("Geboortedatum:"), {Label_Geboortedatum}, Action_ContactpersoonGeboortedatum_Wijzigen);
  regel(QStringLiteral("Factuuradres:"), {Label_Straat, Label_Nummer, Label_NummerAddition});
  regel(QString(), {Label_Postcode, Label_Plaats});
  regel(QString(), {Label_Land, Label_LandISO});
  regel(QStringLiteral("Telefoon:"), {Label_Telefoon, Label_MobTelefoon}, Action_FactuuradresTelefoons_Wijzigen);
  regel(QStringLiteral("Verzendwijze:"), {Label_AflShipmethod});
  regel(QStringLiteral("Afleveradres:"), {Label_AflNaam});
  regel(QStringLiteral("Aflevercontact:"), {Label_AflContactPersoon});
  regel(QString(), {Label_AflStraat, Label_AflNummer, Label_AflNummerAddition});
  regel(QString(), {Label_AflPostcode, Label_AflPlaats});
  regel(QString(), {Label_AflLand, Label_AflLandISO});
  regel(QStringLiteral("Telefoon:"), {Label_AflTelefoon, Label_AflMobTelefoon}, Action_AfleveradresTelefoon_Wijzigen);
  regel(QStringLiteral("E-mail:"), {Label_AflEMail}, Action_AfleveradresEmail_Wijzigen);
  // The stretch goes to the first unused row, so spare height ends up below the lines instead of
  // between them.
  lf->setRowStretch(rij, 1);

  // --- right: what the program will use --------------------------------------------------
  auto* rechts = new QGroupBox(QStringLiteral("Gegevens zoals Brevanto ze gaat verwerken"), this);
  rechts->setObjectName(QStringLiteral("Group_Brevanto"));
  auto* rf = new QGridLayout(rechts);
  // The counter is used again for the right-hand grid, so it has to start at 0 before the first
  // block.
  rij = 0;
  const auto toon = [this] { GegevensTonen(); };
  // The right-hand counterpart of the row helper, with the values below each other. Mark,
  // navigator and add action may each be null and are then left out.
  const auto blok = [&](const QString& bijschrift, QList<QLabel*> labels, QFrame* mark, QWidget* nav,
                        QAction* toevoegen) {
    rf->addWidget(new QLabel(bijschrift, rechts), rij, 0, Qt::AlignTop);
    auto* waarden = new QVBoxLayout;
    for (QLabel* l : labels)
      waarden->addWidget(l);
    rf->addLayout(waarden, rij, 1);
    if (mark)
      rf->addWidget(mark, rij, 2, Qt::AlignTop);
    auto* knoppen = new QHBoxLayout;
    if (nav)
      knoppen->addWidget(nav);
    if (toevoegen) {
      auto* b = new QToolButton(rechts);
      b->setDefaultAction(toevoegen);
      // Set after setDefaultAction, which would otherwise put the action's full name on the
      // button; that name moves to the tooltip instead.
      b->setText(QStringLiteral("+"));
      b->setToolTip(toevoegen->text());
      b->setObjectName(toevoegen->objectName() + QStringLiteral("_Knop"));
      knoppen->addWidget(b);
    }
    knoppen->addStretch(1);
    rf->addLayout(knoppen, rij, 3, Qt::AlignTop);
    ++rij;
  };
  blok(QStringLiteral("Bedrijfsnaam:"), {Klant_Bedrijfsnaam}, nullptr, nullptr, nullptr);
  blok(QStringLiteral("E-mail:"), {Klant_EMail}, Shape_EMail, nullptr, nullptr);
  // The navigator's follow-up stores the number of the contact person it arrived at and redraws.
  // The three navigators below do the same for their own dataset and number.
  blok(QStringLiteral("Contactpersoon:"), {Contact_Naam, Contact_Geboortedatum}, Shape_Contactpersoon,
       Navigator(rechts, QStringLiteral("Navigator_Contactpersoon"), dm_.Contactpersonen_Table,
                 [this, toon] {
                   FactuuradresContactpersson = NummerVan(*dm_.Contactpersonen_Table);
                   toon();
                 }),
       Action_Contactpersoon_Toevoegen);
  blok(QStringLiteral("Factuuradres:"), {Factuuradres_Tekst}, Shape_Factuuradres,
       Navigator(rechts, QStringLiteral("Navigator_Factuuradres"), dm_.Adressen_Table,
                 [this, toon] {
                   Factuuradres = NummerVan(*dm_.Adressen_Table);
                   toon();
                 }),
       Action_Factuuradres_Toevoegen);
  // Steps through the window's own view, so browsing delivery addresses leaves the invoice address
  // untouched.
  blok(QStringLiteral("Afleveradres:"), {Afleveradres_Tekst}, Shape_Afleveradres,
       Navigator(rechts, QStringLiteral("Navigator_Afleveradres"), AfleverAdressen_Table.get(),
                 [this, toon] {
                   Afleveradres = NummerVan(*AfleverAdressen_Table);
                   toon();
                 }),
       Action_Afleveradres_Toevoegen);
  blok(QStringLiteral("Aflevercontact:"), {AflContact_Naam}, Shape_Aflevercontact,
       Navigator(rechts, QStringLiteral("Navigator_Aflevercontact"), AflContactpersonen_Table.get(),
                 [this, toon] {
                   AfleveradresContactpersson = NummerVan(*AflContactpersonen_Table);
                   toon();
                 }),
       Action_Aflevercontact_Toevoegen);
  rf->setRowStretch(rij, 1);

  // --- below: every customer ---------------------------------------------------------------
  Grid_Klanten = new TbrcxGrid(QStringLiteral("Grid_Klanten"), this);
  Grid_KlantenView = Grid_Klanten->AddView(QStringLiteral("Grid_KlantenDBTableView1"), dm_.Klanten_Table);
  // Read-only, one whole row at a time: the grid is for choosing a customer. Without tab
  // navigation the Tab key goes on to the next control instead of the next cell.
  Grid_KlantenView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid_KlantenView->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid_KlantenView->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid_KlantenView->setTabKeyNavigation(false);
  {
    const QStringList zichtbaar{QStringLiteral("Bedrijfsnaam"), QStringLiteral("Contactpersoon"),
                                QStringLiteral("Trefwoord")};
    // Hides every column except the three listed, comparing names without regard to case.
    for (const QString& veld : Grid_KlantenView->ColumnFields())
      Grid_KlantenView->SetColumnVisible(veld, zichtbaar.contains(veld, Qt::CaseInsensitive));
    QHeaderView* kop = Grid_KlantenView->horizontalHeader();
    for (int plaats = 0; plaats < zichtbaar.size(); ++plaats) {
      const int kolom = Grid_KlantenView->ColumnOfField(zichtbaar[plaats]);
      // moveSection works with screen positions, and an earlier move shifts the others, so the
      // position is looked up again for each column. A listed column at position 5 moves to its
      // place in the list, such as 2. A field the view doesn't have is skipped.
      if (kolom >= 0)
        kop->moveSection(kop->visualIndex(kolom), plaats);
    }
  }
  Grid_Klanten->Loaded();
  // A click is a deliberate choice of customer, so accepting is allowed from then on, even before
  // the search has run.
  connect(Grid_KlantenView, &QAbstractItemView::clicked, this, [this] {
    Button_Accepteren->setEnabled(true);
    GegevensTonen();
  });
  Grid_KlantenView->installEventFilter(this);

  Button_Zoeken = DialoogKnop(Action_Klant_Zoeken->text(), "Button_Zoeken", this);
  // Buttons go through their action, so button and action share one code path.
  connect(Button_Zoeken, &QPushButton::clicked, Action_Klant_Zoeken, &QAction::trigger);
  Button_Toevoegen = DialoogKnop(Action_Klant_Toevoegen->text(), "Button_Toevoegen", this);
  connect(Button_Toevoegen, &QPushButton::clicked, Action_Klant_Toevoegen, &QAction::trigger);
  Button_Klanten = DialoogKnop(QStringLiteral("&Klanten"), "Button_Klanten", this);
  connect(Button_Klanten, &QPushButton::clicked, Action_Klanten, &QAction::trigger);
  Button_Accepteren = DialoogKnop(QStringLiteral("A&ccepteren"), "Button_Accepteren", this, true);
  Button_Annuleren = DialoogKnop(QStringLiteral("A&nnuleren"), "Button_Annuleren", this);
  connect(Button_Accepteren, &QPushButton::clicked, this, &TKlantBepalenDialoog3::Button_AccepterenClick);
  connect(Button_Annuleren, &QPushButton::clicked, this, &TKlantBepalenDialoog3::reject);

  auto* boven = new QHBoxLayout;
  boven->addWidget(links, 1);
  boven->addWidget(rechts, 1);
  auto* zoekrij = new QHBoxLayout;
  zoekrij->addWidget(Button_Zoeken);
  zoekrij->addWidget(Shape_Zoekresultaat);
  zoekrij->addWidget(Button_Toevoegen);
  zoekrij->addWidget(Button_Klanten);
  zoekrij->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(boven);
  layout->addLayout(zoekrij);
  layout->addWidget(Grid_Klanten, 1);
  layout->addLayout(KnoppenRij({Button_Accepteren, Button_Annuleren}));
  setMinimumSize(800, 600);
  resize(980, 720);

  Timer_Tonen = new QTimer(this);
  Timer_Tonen->setObjectName(QStringLiteral("Timer_Tonen"));
  // Runs once per showing, a quarter of a second after it, so the window is already up when the
  // search starts; the search may open other dialogs on top of it.
  Timer_Tonen->setSingleShot(true);
  Timer_Tonen->setInterval(250);
  connect(Timer_Tonen, &QTimer::timeout, this, [this] {
    // A window that was closed or hidden in the meantime must not start a search or ask questions.
    if (isVisible())
      Action_Klant_ZoekenExecute();
  });

  // On creation: the two views open (AfleverViewsBegrenzen), the four
  // numbers -1.
  volger_ = std::make_unique<TKlantVolger>(*this);
  // The table keeps a plain pointer to the link, which is why the destructor has to remove it
  // again.
  dm_.Klanten_Table->AddLink(volger_.get());
  AfleverViewsBegrenzen();
  Factuuradres = Afleveradres = FactuuradresContactpersson = AfleveradresContactpersson = -1;
  // Comes after the marks and the result square are made. Until a search has run there are no
  // differences to show, and the square is red for "not found".
  MarkeringenTonen(false);
  ZoekresultaatTonen(false);
}

// At shutdown the data module may be gone already, hence the test on the global pointer instead of
// the stored reference. Removing the link comes first: the link is destroyed with the members, and
// the table must not go on notifying it.
TKlantBepalenDialoog3::~TKlantBepalenDialoog3() {
  if (DataMod_Ord && DataMod_Ord->Klanten_Table)
    DataMod_Ord->Klanten_Table->RemoveLink(volger_.get());
  // Deleted by hand because the members are destroyed before the base class deletes the child
  // widgets; this way the grid goes while the window is still whole.
  delete Grid_Klanten;
  Grid_Klanten = nullptr;
  // Clears the shared pointer only if it points to this window, so the next request makes a new
  // one instead of using a destroyed one.
  if (KlantBepalenDialoog3 == this)
    KlantBepalenDialoog3 = nullptr;
}

// Limits both delivery views to the current customer. It opens them when needed and remembers the
// customer in begrensdOp_, so that repeated calls do nothing.
void TKlantBepalenDialoog3::AfleverViewsBegrenzen() {
  // No open table, no row, or a customer still being inserted counts as -1, so the range then
  // points at no customer found by the search, whose numbers start at 0.
  const int klant =
      dm_.Klanten_Table->Active() && !dm_.Klanten_Table->IsEmpty() && dm_.Klanten_Table->State() != dsInsert
          ? dm_.Klanten_Table->FieldByName(kNummer).AsInteger()
          : -1;
  // The window lives for the run: an administration opened since then
  // closed its views with the database, and they open again on it.
  bool heropend = false;
  for (TMBTable* t : {AfleverAdressen_Table.get(), AflContactpersonen_Table.get()})
    if (!t->Active() && dm_.EDBDatabase.Connected()) {
      t->Open();
      heropend = true;
    }
  // Besides saving work, this keeps the cursors in place: the delayed call after a search finds
  // the same customer and leaves the views on the rows the search chose. Views that were just
  // reopened have no range yet, so they go on even for the same customer.
  if (klant == begrensdOp_ && !heropend)
    return;
  begrensdOp_ = klant;
  for (TMBTable* t : {AfleverAdressen_Table.get(), AflContactpersonen_Table.get()}) {
    if (!t->Active())
      continue;
    // A pending change is saved while its row is still in range; only then does the range move.
    if (InBewerking(*t))
      t->Post();
    // Begin and end are equal, so customer 42 gives exactly the rows with key (kRelatieKlant, 42).
    t->SetRange({kRelatieKlant, klant}, {kRelatieKlant, klant});
  }
  GegevensTonen();
}

void TKlantBepalenDialoog3::GridOpKlant() {
  // The grid shows the customer the search or an addition made current, so
  // that what the user sees highlighted is what "A&ccepteren" takes.
  TDataSetModel* model = Grid_KlantenView->Model();
  QAbstractItemModel* rijen = Grid_KlantenView->model();
  if (!model || !rijen)
    return;
  // The row comes from the dataset's side of the grid. It is skipped when there is none, when the
  // view doesn't hold that many rows, or when the view is already there; the last test also ends
  // the cycle in which the grid moves the table and the table notifies the link.
  const int rij = model->CurrentRow();
  if (rij < 0 || rij >= rijen->rowCount() || Grid_KlantenView->currentIndex().row() == rij)
    return;
  // Keeps the column the user was in. Without a current cell the column is -1, which becomes 0.
  const int kolom = std::max(0, Grid_KlantenView->currentIndex().column());
  Grid_KlantenView->setCurrentIndex(rijen->index(rij, kolom));
  Grid_KlantenView->scrollTo(Grid_KlantenView->currentIndex());
}

// Copies the order's values to the left-hand labels without touching the database. The birth date
// uses kDatumFormaat because the copy action reads this label back with the same format; an
// invalid date gives an empty label.
void TKlantBepalenDialoog3::LabelsTonen() {
  const rKlantBepalingLabels& l = Labels;
  Label_Naam->setText(l.Naam);
  Label_BTWnummer->setText(l.BTWnummer);
  Label_KVKnummer->setText(l.KVKnummer);
  Label_ContactPersoon->setText(l.ContactPersoon);
  Label_Geboortedatum->setText(l.Geboortedatum.isValid() ? l.Geboortedatum.toString(kDatumFormaat) : QString());
  Label_Straat->setText(l.Straat);
  Label_Nummer->setText(l.Nummer);
  Label_NummerAddition->setText(l.NummerAddition);
  Label_Postcode->setText(l.Postcode);
  Label_Plaats->setText(l.Plaats);
  Label_Land->setText(l.Land);
  Label_LandISO->setText(l.LandISO);
  Label_Telefoon->setText(l.Telefoon);
  Label_MobTelefoon->setText(l.MobTelefoon);
  Label_EMail->setText(l.EMail);
  Label_AflShipmethod->setText(l.AflShipmethod);
  Label_AflNaam->setText(l.AflNaam);
  Label_AflContactPersoon->setText(l.AflContactPersoon);
  Label_AflStraat->setText(l.AflStraat);
  Label_AflNummer->setText(l.AflNummer);
  Label_AflNummerAddition->setText(l.AflNummerAddition);
  Label_AflPostcode->setText(l.AflPostcode);
  Label_AflPlaats->setText(l.AflPlaats);
  Label_AflLand->setText(l.AflLand);
  Label_AflLandISO->setText(l.AflLandISO);
  Label_AflTelefoon->setText(l.AflTelefoon);
  Label_AflMobTelefoon->setText(l.AflMobTelefoon);
  Label_AflEMail->setText(l.AflEMail);
}

// Redraws the right-hand side from the current rows and changes nothing in them. The invoice side
// reads the data module's tables, the delivery side the window's own two views.
void TKlantBepalenDialoog3::GegevensTonen() {
  TDataSet& k = *dm_.Klanten_Table;
  Klant_Bedrijfsnaam->setText(Veld(k, "Bedrijfsnaam"));
  Klant_EMail->setText(Veld(k, "EMail"));
  TDataSet& c = *dm_.Contactpersonen_Table;
  Contact_Naam->setText(Samen({Veld(c, "Voornaam"), Veld(c, "Tussenvoegsel"), Veld(c, "Achternaam")}));
  // A missing row and an empty date field both have to end in an empty label, so the date's
  // validity is tested before it is formatted.
  const QDate geboren = c.Active() && !c.IsEmpty() ? c.FieldByName(QStringLiteral("Geboortedatum")).AsDate() : QDate();
  Contact_Geboortedatum->setText(geboren.isValid() ? geboren.toString(kDatumFormaat) : QString());
  Factuuradres_Tekst->setText(AdresTekst(*dm_.Adressen_Table));
  TDataSet& a = *AfleverAdressen_Table;
  Afleveradres_Tekst->setText(Samen({Veld(a, "Omschrijving")}) + QLatin1Char('\n') + AdresTekst(a) + QLatin1Char('\n') +
                              Samen({Veld(a, "email"), Veld(a, "MobieleTelefoon")}));
  TDataSet& ac = *AflContactpersonen_Table;
  AflContact_Naam->setText(Samen({Veld(ac, "Voornaam"), Veld(ac, "Tussenvoegsel"), Veld(ac, "Achternaam")}));
}

void TKlantBepalenDialoog3::ZoekresultaatTonen(bool gevonden) {
  // The outcome is also kept as a property on the frame, so it can be read without parsing the
  // colour: green for found, red for not found.
  Shape_Zoekresultaat->setProperty("gevonden", gevonden);
  Shape_Zoekresultaat->setStyleSheet(gevonden ? QStringLiteral("background-color: rgb(192, 220, 192);")
                                              : QStringLiteral("background-color: rgb(255, 0, 0);"));
}

void TKlantBepalenDialoog3::MarkeringenTonen(bool zichtbaar) {
  // Sets the five marks together, for the moments when there is no comparison per item: hidden
  // after an addition, shown when no customer was found or added.
  for (QFrame* f : {Shape_EMail, Shape_Contactpersoon, Shape_Factuuradres, Shape_Aflevercontact, Shape_Afleveradres})
    f->setVisible(zichtbaar);
}

// Looks for the order's customer from strict to loose: the registered user name, the exact company
// name, person with postcode and place, and finally the user's own choice. A step runs only while
// nummer is still negative.
void TKlantBepalenDialoog3::Action_Klant_ZoekenExecute() {
  // Turned off first, because the queries below search the whole table while Klant_Vinden has to
  // reach the number they found.
  dm_.KlantenZoekFilterUitschakelen();
  // Optional so that it can be ended around the modal dialogs below, where the user has to act,
  // and started again after them.
  std::optional<TBusyCursor> busy(std::in_place);
  TDbConnection& db = dm_.EDBDatabase.Connection();
  bool gevonden = false;
  int nummer = -1;
  if (!Username.isEmpty())
    nummer = GeregistreerdeKlant();
  if (nummer < 0 && !Labels.Naam.isEmpty()) {
    // The company exactly as the order writes it, through the customers' key
    // (the column compares without regard to case; the case is checked here).
    const TDbResult r =
        db.Execute(QStringLiteral("SELECT Nummer, Bedrijfsnaam FROM Klanten WHERE Bedrijfsnaam = ? ORDER BY Nummer"),
                   {Labels.Naam});
    // The query may return "BAKKER BV" as 7 and "Bakker BV" as 12; for an order with "Bakker BV"
    // this takes 12. With several exact matches the lowest number wins, thanks to the ORDER BY.
    for (const TDbRow& rij : r.rows)
      if (rij[1].ToText() == Labels.Naam) {
        nummer = static_cast<int>(rij[0].ToInt64());
        break;
      }
  }
  if (nummer < 0) {
    // The person and the place, each as a prefix without regard to case.
    QString persoon = Namen.Contactpersoon_Firstname;
    // The space is added only between two filled parts: "Jan" and "Jansen" give "Jan Jansen", a
    // last name alone stays without a leading space that would spoil the prefix.
    if (!persoon.isEmpty() && !Namen.Contactpersoon_LastName.isEmpty())
      persoon += QLatin1Char(' ');
    persoon += Namen.Contactpersoon_LastName;
    // The order's text is escaped so that a percent sign or underscore in it counts as an ordinary
    // character; only the percent sign added here is a wildcard. The ESCAPE clauses in the query
    // belong to this.
    const auto prefix = [](const QString& s) { return EscapeLike(s) + QStringLiteral("%"); };
    // All three prefixes have to match. If several customers do, the first by company name,
    // keyword and number is taken.
    const TDbResult r = db.Execute(
        QStringLiteral("SELECT Nummer FROM Klanten WHERE Contactpersoon LIKE ? ESCAPE '\\' AND Postcode LIKE ? "
                       "ESCAPE '\\' AND Plaats LIKE ? ESCAPE '\\' ORDER BY Bedrijfsnaam, Trefwoord, Nummer LIMIT 1"),
        {prefix(persoon), prefix(Labels.Postcode), prefix(Labels.Plaats)});
    if (!r.IsEmpty())
      nummer = static_cast<int>(r.rows[0][0].ToInt64());
  }
  if (nummer >= 0) {
    // Makes the customer current. If that fails, the code goes straight to the question about
    // adding, without the matching dialog.
    gevonden = dm_.Klant_Vinden(nummer);
  } else {
    // Gets the order's address, phone and e-mail to search with. After OK no number is passed back
    // here: the code below goes on with the customer that is current in Klanten_Table.
    TKlantMatchenDialoog matchen(this);
    matchen.Adres = Labels.Straat + (Labels.Nummer.isEmpty() ? QString() : QStringLiteral(" ") + Labels.Nummer);
    matchen.Postcode = Labels.Postcode;
    matchen.Telefoon = Labels.Telefoon;
    matchen.EMail = Labels.EMail;
    busy.reset();
    gevonden = Presenter().ShowModalForm(matchen) == kMrOk;
    busy.emplace();
  }
  if (gevonden) {
    // The comparisons below walk these datasets, so they must first hold the new customer's rows.
    // AfleverViewsBegrenzen is called directly because the data link acts only after control
    // returns to the event loop, too late for the loops.
    dm_.ZetRangeOpAdressen(true);
    dm_.ZetRangeOpContactpersonen(true);
    AfleverViewsBegrenzen();
    const auto gelijk = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    const auto begint = [](const QString& a, const QString& b) { return a.startsWith(b, Qt::CaseInsensitive); };
    // Compared in lower case, so a difference in capitals alone gives no mark.
    Shape_EMail->setVisible(Labels.EMail.toLower() != Veld(*dm_.Klanten_Table, "EMail").toLower());
    // A contact mark when no contact person is the invoice contact; the
    // delivery contact likewise on the window's view, which is moved onto
    // the one found.
    const auto contactZoeken = [&](TDataSet& t, const QString& voor, const QString& achter) {
      // First pass: first and last name both equal. Returning from inside the loop leaves the
      // dataset on the row found, and that row is what accepting later uses.
      for (t.First(); !t.Eof(); t.Next())
        if (gelijk(Veld(t, "Voornaam"), voor) && gelijk(Veld(t, "Achternaam"), achter))
          return true;
      // Second pass, reached only if the full name is absent: the first name alone is enough, and
      // the first such row is taken.
      for (t.First(); !t.Eof(); t.Next())
        if (gelijk(Veld(t, "Voornaam"), voor))
          return true;
      return false;
    };
    const auto adresZoeken = [&](TDataSet& t, const QString& straat, const QString& plaats) {
      // The stored text has to begin with the order's text, so a stored "Dorpsstraat 12" fits an
      // order with "Dorpsstraat", but not the other way round. An empty order value fits the first
      // row. Here too the dataset stays on the match.
      for (t.First(); !t.Eof(); t.Next())
        if (begint(Veld(t, "Straat"), straat) && begint(Veld(t, "Plaats"), plaats))
          return true;
      return false;
    };
    // The search does two jobs at once: it puts the dataset on the matching row and shows the mark
    // when there is none. The three lines after it work the same way.
    Shape_Contactpersoon->setVisible(
        !contactZoeken(*dm_.Contactpersonen_Table, Namen.Contactpersoon_Firstname, Namen.Contactpersoon_LastName));
    Shape_Factuuradres->setVisible(!adresZoeken(*dm_.Adressen_Table, Labels.Straat, Labels.Plaats));
    Shape_Aflevercontact->setVisible(
        !contactZoeken(*AflContactpersonen_Table, Namen.AflContactpersoon_Firstname, Namen.AflContactpersoon_LastName));
    Shape_Afleveradres->setVisible(!adresZoeken(*AfleverAdressen_Table, Labels.AflStraat, Labels.AflPlaats));
    ZoekresultaatTonen(true);
  } else {
    busy.reset();
    // The busy cursor is off while the question is open. On yes the order's data is added, so
    // there is nothing left to mark; on any other answer the marks are shown and the square stays
    // red.
    const bool toevoegen = ShowMessageDialog(windowTitle(), 30968, QString(), QString(), kMsgJaNee, 30969) == kMrYes;
    busy.emplace();
    if (toevoegen) {
      InTransactie([this] { KlantToevoegen(false); });
      MarkeringenTonen(false);
      ZoekresultaatTonen(true);
    } else {
      MarkeringenTonen(true);
      ZoekresultaatTonen(false);
    }
  }
  // Also after a fruitless search the user may accept, with the customer that is current in the
  // grid.
  Button_Accepteren->setEnabled(true);
  GegevensTonen();
}

// Reads the four numbers again from the current rows, so they match what is on screen even if no
// navigator was used. A dataset without rows gives -1.
void TKlantBepalenDialoog3::Button_AccepterenClick() {
  FactuuradresContactpersson = NummerVan(*dm_.Contactpersonen_Table);
  Factuuradres = NummerVan(*dm_.Adressen_Table);
  Afleveradres = NummerVan(*AfleverAdressen_Table);
  AfleveradresContactpersson = NummerVan(*AflContactpersonen_Table);
  done(kMrOk);
}

void TKlantBepalenDialoog3::done(int result) {
  // Accepting and cancelling both end here, so a search still waiting can't start after the window
  // has closed.
  Timer_Tonen->stop();
  // A pending edit of the customer is saved first.
  TMBTable& k = *dm_.Klanten_Table;
  if (k.Active() && InBewerking(k))
    k.Post();
  QDialog::done(result);
}

// Runs at every showing, since the same window is used again for later orders. The views are
// checked before the labels are filled from them, and the timer starts last.
void TKlantBepalenDialoog3::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  LabelsTonen();
  AfleverViewsBegrenzen();
  GegevensTonen();
  // Blocked until the search has ended or the user has clicked or pressed a key in the grid, so
  // that a customer left over from before isn't accepted unseen.
  Button_Accepteren->setEnabled(false);
  Grid_KlantenView->setFocus();
  Timer_Tonen->start();
}

bool TKlantBepalenDialoog3::eventFilter(QObject* object, QEvent* event) {
  if (object == Grid_KlantenView && event->type() == QEvent::KeyPress) {
    Button_Accepteren->setEnabled(true);
    // The filter sees the key before the grid does. The redraw therefore waits for the event loop,
    // when the grid has moved to the new row; done at once it would show the old one.
    QTimer::singleShot(0, this, [this] { GegevensTonen(); });
  }
  // The key is not consumed, so the grid still handles it.
  return QDialog::eventFilter(object, event);
}

// Returns only when the window has closed, with its modal result.
int TKlantBepalenDialoog3::VensterTonen() {
  LabelsTonen();
  return Presenter().ShowModalForm(*this);
}

// Puts the window's view on the address with this number. Refresh comes first, because a row
// written through another dataset may not be in this view yet and Locate would miss it.
void TKlantBepalenDialoog3::AfleverAdresGetoond(int nummer) {
  AfleverAdressen_Table->Refresh();
  AfleverAdressen_Table->Locate(kNummer, {nummer});
}

// The same for the delivery contact: reread first, then move to the number.
void TKlantBepalenDialoog3::AflContactGetoond(int nummer) {
  AflContactpersonen_Table->Refresh();
  AflContactpersonen_Table->Locate(kNummer, {nummer});
}

// After an addition the stored data comes from the order, so the marks go, the square turns green
// and accepting is allowed.
void TKlantBepalenDialoog3::NaToevoegen() {
  MarkeringenTonen(false);
  ZoekresultaatTonen(true);
  Button_Accepteren->setEnabled(true);
}

// Makes the window on first use and returns the same one afterwards. The window active at that
// moment becomes its owner; if that owner is destroyed, this window goes with it, the shared
// pointer becomes null and the next call makes a new one.
TKlantBepalenDialoog3& KlantBepalenDialoog3Maken() {
  if (!KlantBepalenDialoog3)
    KlantBepalenDialoog3 = new TKlantBepalenDialoog3(QApplication::activeWindow());
  return *KlantBepalenDialoog3;
}

bool KlantToevoegenUpdaten(const rInkomendeKlant& klant, bool cAutomaticDetermination, int& vFactAddressID,
                           int& vDeliveryAddressID, int& vFactContactPersonID, int& vDeliveryContactPersonID) {
  // Entry point for callers outside the class: it passes the order on to the shared window, making
  // it if needed, and the four numbers come back through the references.
  return KlantBepalenDialoog3Maken().KlantToevoegenUpdaten(klant, cAutomaticDetermination, vFactAddressID,
                                                           vDeliveryAddressID, vFactContactPersonID,
                                                           vDeliveryContactPersonID);
}

// Esc reaches this through QDialog. Going by way of done stops the timer and posts a pending
// customer edit here as well.
void TKlantBepalenDialoog3::reject() {
  done(kMrCancel);
}

}  // namespace brevanto
