/*
 * Builds the window for changing sales prices, turns the page in front into one options record and
 * hands that to the matching price run. The constructor lays out tree and pages, the first
 * showEvent fills them from the database, and a click in the tree is passed on to the main window.
 * Button_AccepterenClick ties it together: it reads the page, takes the group from the tree, runs
 * under a progress callback that can stop the run, and turns the status that comes back into
 * closing, a message or nothing. The data module and the main window may both be absent, so each
 * use tests for null first.
 */
#include "catalogue/D_PrijzenWijzigen.h"

#include "catalogue/U_GroepenTree.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_KnoppenRij.h"
#include "shell/mainwindow/U_Hoofdscherm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brevanto {

TPrijzenWijzigenDialoog* PrijzenWijzigenDialoog = nullptr;

namespace {

// Message numbers for an article that is held. The first is the warning itself and takes the
// article number or the run's own text, the second goes along as the last argument of the same
// ShowMessageDialog call.
constexpr int kInGebruik = 30821;
constexpr int kInGebruikUitleg = 30822;
// "The surcharge '@@1' is not a number."
constexpr int kOpslagOnleesbaar = 32231;
// "The prices were not changed: article @@1 (@@2)."
constexpr int kPrijsFout = 32232;
// The progress window's text while prices change.
constexpr int kPrijzenVordering = 32233;

// Only creates the box and gives it its parent, which also owns it. The caller must still add it
// to a layout, or it stays unplaced at the parent's top left corner.
QCheckBox* Vinkje(const QString& tekst, const char* naam, bool aan, QWidget* ouder) {
  auto* c = new QCheckBox(tekst, ouder);
  c->setObjectName(QLatin1String(naam));
  c->setChecked(aan);
  return c;
}

// A framed choice of radio buttons, the first one on.
QGroupBox* Keuze(const QString& titel, const QList<QPair<QRadioButton**, QPair<const char*, QString>>>& knoppen,
                 QWidget* ouder) {
  auto* box = new QGroupBox(titel, ouder);
  auto* layout = new QVBoxLayout(box);
  // Parented to the box, so the group goes when the box goes. It keeps the buttons exclusive,
  // which lets the readers below test one button and take the other as the remaining case.
  auto* groep = new QButtonGroup(box);
  // Each entry holds the address of a dialog member, the object name and the caption; the loop
  // stores the new button through that address. The list must not be empty, because its first
  // entry is checked after the loop. The order therefore also sets the default, as with "Huidige
  // verkoopprijs" before "Inkoopprijs".
  for (const auto& [knop, tekst] : knoppen) {
    *knop = new QRadioButton(tekst.second, box);
    (*knop)->setObjectName(QLatin1String(tekst.first));
    groep->addButton(*knop);
    layout->addWidget(*knop);
  }
  (*knoppen.front().first)->setChecked(true);
  return box;
}

QLineEdit* OpslagVeld(const char* naam, QWidget* ouder) {
  auto* e = new QLineEdit(QStringLiteral("0"), ouder);
  e->setObjectName(QLatin1String(naam));
  return e;
}

}  // namespace

// Qt's parent links own all the widgets made here, so the members are plain pointers that are
// never deleted by hand. The tree and the price types stay empty until showEvent.
TPrijzenWijzigenDialoog::TPrijzenWijzigenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("PrijzenWijzigenDialoog"));
  setWindowTitle(QStringLiteral("Verkoopprijzen wijzigen"));
  setMinimumSize(640, 460);

  TreeView_Groepen = new QTreeWidget(this);
  TreeView_Groepen->setObjectName(QStringLiteral("TreeView_Groepen"));
  TreeView_Groepen->setHeaderHidden(true);
  TreeView_Groepen->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeView_Groepen->setSelectionMode(QAbstractItemView::SingleSelection);

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));

  auto* standaard = new QWidget(PageControl);
  standaard->setObjectName(QStringLiteral("TabSheet_Standaard"));
  {
    auto* layout = new QVBoxLayout(standaard);
    auto* form = new QFormLayout;
    Edit_Opslag = OpslagVeld("Edit_Opslag", standaard);
    form->addRow(QStringLiteral("Opslag:"), Edit_Opslag);
    layout->addLayout(form);
    CheckBox_Onderliggend =
        Vinkje(QStringLiteral("Inclusief onderliggende groepen"), "CheckBox_Onderliggend", true, standaard);
    CheckBox_NulPrijzen = Vinkje(QStringLiteral("Nul-prijzen wijzigen"), "CheckBox_NulPrijzen", false, standaard);
    layout->addWidget(CheckBox_Onderliggend);
    layout->addWidget(CheckBox_NulPrijzen);
    auto* rij = new QHBoxLayout;
    rij->addWidget(Keuze(QStringLiteral("Basis voor verkoopprijs"),
                         {{&Radio_HuidigePrijs, {"Radio_HuidigePrijs", QStringLiteral("Huidige verkoopprijs")}},
                          {&Radio_Inkoopprijs, {"Radio_Inkoopprijs", QStringLiteral("Inkoopprijs")}}},
                         standaard));
    rij->addWidget(Keuze(QStringLiteral("Wijze"),
                         {{&Radio_Procentueel, {"Radio_Procentueel", QStringLiteral("Procentueel")}},
                          {&Radio_Bedrag, {"Radio_Bedrag", QStringLiteral("Bedrag")}}},
                         standaard));
    layout->addLayout(rij);
    auto* overige = new QGroupBox(QStringLiteral("Overige te wijzigen prijzen"), standaard);
    auto* o = new QVBoxLayout(overige);
    CheckBox_Optieprijzen = Vinkje(QStringLiteral("Optieprijzen"), "CheckBox_Optieprijzen", true, overige);
    CheckBox_Staffelprijzen = Vinkje(QStringLiteral("Staffelprijzen"), "CheckBox_Staffelprijzen", true, overige);
    o->addWidget(CheckBox_Optieprijzen);
    o->addWidget(CheckBox_Staffelprijzen);
    layout->addWidget(overige);
    layout->addStretch(1);
  }
  // The order of the three addTab calls is part of the logic: Button_AccepterenClick takes index 0
  // as this page, 1 as the margin page and anything else as the special prices. A page put in
  // between would send its choices to the wrong run.
  PageControl->addTab(standaard, QStringLiteral("Standaard"));

  auto* marge = new QWidget(PageControl);
  marge->setObjectName(QStringLiteral("TabSheet_Marge"));
  {
    auto* layout = new QVBoxLayout(marge);
    CheckBox_Afronden =
        Vinkje(QStringLiteral("Afronden op 1 positie achter de comma"), "CheckBox_Afronden", true, marge);
    layout->addWidget(CheckBox_Afronden);
    layout->addWidget(Keuze(
        QStringLiteral("Artikelgroep-margeberekening over..."),
        {{&Radio_GeselecteerdeGroep, {"Radio_GeselecteerdeGroep", QStringLiteral("Geselecteerde groep")}},
         {&Radio_GroepEnSubgroepen, {"Radio_GroepEnSubgroepen", QStringLiteral("Geselecteerde groep en subgroepen")}},
         {&Radio_AlleGroepen, {"Radio_AlleGroepen", QStringLiteral("Alle groepen")}}},
        marge));
    layout->addStretch(1);
  }
  PageControl->addTab(marge, QStringLiteral("Marge"));

  auto* speciaal = new QWidget(PageControl);
  speciaal->setObjectName(QStringLiteral("TabSheet_SpecialePrijzen"));
  {
    auto* layout = new QVBoxLayout(speciaal);
    auto* form = new QFormLayout;
    Edit_OpslagSpeciaal = OpslagVeld("Edit_OpslagSpeciaal", speciaal);
    form->addRow(QStringLiteral("Opslag:"), Edit_OpslagSpeciaal);
    // Gets its entries in showEvent, each with the price type's number as item data. The run reads
    // that data and not the text shown.
    Combo_Prijssoort = new QComboBox(speciaal);
    Combo_Prijssoort->setObjectName(QStringLiteral("Combo_Prijssoort"));
    form->addRow(QStringLiteral("Speciale klantgroep:"), Combo_Prijssoort);
    layout->addLayout(form);
    CheckBox_OnderliggendSpeciaal =
        Vinkje(QStringLiteral("Inclusief onderliggende groepen"), "CheckBox_OnderliggendSpeciaal", true, speciaal);
    CheckBox_NulPrijzenSpeciaal =
        Vinkje(QStringLiteral("Nul-prijzen wijzigen"), "CheckBox_NulPrijzenSpeciaal", false, speciaal);
    layout->addWidget(CheckBox_OnderliggendSpeciaal);
    layout->addWidget(CheckBox_NulPrijzenSpeciaal);
    layout->addWidget(Keuze(QStringLiteral("Wijze"),
                            {{&Radio_ProcentueelSpeciaal, {"Radio_ProcentueelSpeciaal", QStringLiteral("Procentueel")}},
                             {&Radio_BedragSpeciaal, {"Radio_BedragSpeciaal", QStringLiteral("Bedrag")}}},
                            speciaal));
    layout->addStretch(1);
  }
  PageControl->addTab(speciaal, QStringLiteral("Speciale prijzen"));

  Button_Accepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  Button_Accepteren->setObjectName(QStringLiteral("Button_Accepteren"));
  Button_Accepteren->setDefault(true);
  Button_Annuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button_Annuleren->setObjectName(QStringLiteral("Button_Annuleren"));
  // Without this the button would become the default as soon as it had the focus. Now Enter keeps
  // going to "A&ccepteren".
  Button_Annuleren->setAutoDefault(false);

  auto* midden = new QHBoxLayout;
  midden->addWidget(TreeView_Groepen, 2);
  midden->addWidget(PageControl, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(midden, 1);
  layout->addLayout(KnoppenRij({Button_Annuleren, Button_Accepteren}));

  connect(Button_Accepteren, &QPushButton::clicked, this, &TPrijzenWijzigenDialoog::Button_AccepterenClick);
  connect(Button_Annuleren, &QPushButton::clicked, this, [this] { done(kMrCancel); });
  // itemClicked comes from the mouse and not from a current item set in code, so the preselection
  // in showEvent does not travel back to the main window's tree.
  connect(TreeView_Groepen, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { GroepGekozen(node); });

  setTabOrder(TreeView_Groepen, PageControl);
}

// Fills the window at its first show only; a later show keeps the group, page and values as they
// were left. The flag is set before the loading starts, so an absent data module or a failed query
// is not tried again for this window.
void TPrijzenWijzigenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (gevuld_)
    return;
  gevuld_ = true;
  if (TDataMod_Ord* dm = DataMod_Ord) {
    GroepenTreeVullen(TreeView_Groepen, dm->ArtikelgroepenNG_Table, dm->CategorieenNG_Table, dm->SubcategorieenNG_Table,
                      false, false, dm->Artikels_Table, true, true, false, QString());
    // Starts on the group that is current in the main window, if there is one. The last argument
    // is null here, whereas GroepGekozen passes the article table when it selects in the other
    // direction.
    if (const QTreeWidgetItem* hoofd =
            Hoofdscherm && Hoofdscherm->TreeView_Artikelen ? Hoofdscherm->TreeView_Artikelen->currentItem() : nullptr)
      GroepNodeSelecteren(hoofd, TreeView_Groepen, nullptr);
    // The price types to choose from: none first.
    Combo_Prijssoort->clear();
    // The empty entry carries -1, the same value Button_AccepterenClick falls back on when the
    // list has no current entry. It is added before the query, so it is there even when the query
    // throws.
    Combo_Prijssoort->addItem(QString(), -1);
    try {
      // The number as second sort key gives price types with equal descriptions a fixed order. The
      // loop depends on the column order: column 0 becomes the item data, column 1 the text.
      const TDbResult soorten = OpzoekVerbinding().Execute(
          QStringLiteral("SELECT Nummer, Omschrijving FROM Prijssoort ORDER BY Omschrijving, Nummer"));
      for (const TDbRow& rij : soorten.rows)
        Combo_Prijssoort->addItem(rij[1].ToText(), static_cast<int>(rij[0].ToInt64()));
    } catch (const std::exception&) {
      // Without price types the page has nothing to change.
    }
  }
  Edit_Opslag->setFocus();
  Edit_Opslag->selectAll();
}

// Makes the main window's tree follow the click, so both windows stand on the same group. Without
// a main window or its tree nothing happens, and the choice still counts for this dialog.
void TPrijzenWijzigenDialoog::GroepGekozen(QTreeWidgetItem* node) {
  if (node && Hoofdscherm && Hoofdscherm->TreeView_Artikelen)
    GroepNodeSelecteren(node, Hoofdscherm->TreeView_Artikelen, DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr);
}

rPrijsGroep TPrijzenWijzigenDialoog::GekozenGroep() const {
  rPrijsGroep g;
  GroepNodeNaarSleutels(TreeView_Groepen->currentItem(), g.groep, g.categorie, g.subcategorie);
  return g;
}

// Writes the amount only when OpslagLezen yields a value; otherwise opslag is left alone and the
// caller must stop. The message quotes the text as typed, and the field is then selected so that
// new typing replaces it.
bool TPrijzenWijzigenDialoog::OpslagVan(QLineEdit* veld, Currency& opslag) {
  if (const auto c = OpslagLezen(veld->text())) {
    opslag = *c;
    return true;
  }
  ShowMessageDialog(QString(), kOpslagOnleesbaar, veld->text(), QString(), kMsgWaarschuwing);
  veld->setFocus();
  veld->selectAll();
  return false;
}

// Fills only the record of the page shown; the other two keep their defaults and are not used. An
// unreadable surcharge returns before the run and the table refresh have begun. The page index is
// read once, so filling and running use the same page even if the tab changes while the progress
// callback handles events.
void TPrijzenWijzigenDialoog::Button_AccepterenClick() {
  const int pagina = PageControl->currentIndex();
  rStandaardPrijsOpties standaard;
  rMargePrijsOpties marge;
  rSpecialePrijsOpties speciaal;
  if (pagina == 0) {
    if (!OpslagVan(Edit_Opslag, standaard.opslag))
      return;
    standaard.onderliggendeGroepen = CheckBox_Onderliggend->isChecked();
    standaard.nulPrijzenWijzigen = CheckBox_NulPrijzen->isChecked();
    standaard.basis = Radio_Inkoopprijs->isChecked() ? tPrijsBasis::Inkoopprijs : tPrijsBasis::HuidigePrijs;
    standaard.wijze = Radio_Bedrag->isChecked() ? tPrijsWijze::Bedrag : tPrijsWijze::Procentueel;
    standaard.optieprijzen = CheckBox_Optieprijzen->isChecked();
    standaard.staffelprijzen = CheckBox_Staffelprijzen->isChecked();
  } else if (pagina == 1) {
    marge.afrondenOpEenDecimaal = CheckBox_Afronden->isChecked();
    // The narrowest range is the fallback: the selected group alone is used unless one of the
    // wider buttons is on.
    marge.bereik = Radio_AlleGroepen->isChecked()         ? tMargeBereik::AlleGroepen
                   : Radio_GroepEnSubgroepen->isChecked() ? tMargeBereik::GroepEnSubgroepen
                                                          : tMargeBereik::GeselecteerdeGroep;
  } else {
    if (!OpslagVan(Edit_OpslagSpeciaal, speciaal.opslag))
      return;
    speciaal.prijssoort = Combo_Prijssoort->currentData().isValid() ? Combo_Prijssoort->currentData().toInt() : -1;
    speciaal.onderliggendeGroepen = CheckBox_OnderliggendSpeciaal->isChecked();
    speciaal.nulPrijzenWijzigen = CheckBox_NulPrijzenSpeciaal->isChecked();
    speciaal.wijze = Radio_BedragSpeciaal->isChecked() ? tPrijsWijze::Bedrag : tPrijsWijze::Procentueel;
  }
  // Read before the run, because the callback below lets events through while the run is busy. The
  // keys stay those of the node that was current at the click.
  const rPrijsGroep node = GekozenGroep();
  rPrijsWijzigingUitkomst uitkomst;
  {
    // Whatever happens the tables the article window shows are read again.
    struct TVerversen {
      // Declared first in the block and so destroyed last: the refresh comes after the progress
      // window's object is gone, and before the switch below shows a message.
      ~TVerversen() { PrijzenWijzigenTabellenVerversen(); }
    } verversen;
    TBusyCursor busy;
    const TVordering vordering(kPrijzenVordering, QString(), QString(), /*sluitbaar=*/true);
    // Returns true to go on and false to stop. Events must be handled between the two progress
    // calls, because a click on the close box is only noticed once it has been processed.
    const TPrijsVoortgang voortgang = [](int procent) {
      VorderingZetten(procent, QString());
      QCoreApplication::processEvents();
      return !VorderingGesloten();
    };
    // A record of this workstation in edit counts as held: the run names it
    // and changes nothing.
    TDbConnection& db = OpzoekVerbinding();
    if (pagina == 0)
      uitkomst = PrijzenWijzigenStandaard(db, node, standaard, voortgang);
    else if (pagina == 1)
      uitkomst = PrijzenWijzigenMarge(db, node, marge, voortgang);
    else
      uitkomst = PrijzenWijzigenSpeciaal(db, node, speciaal, voortgang);
  }
  // Only Gedaan closes the window. The other statuses leave it open with its choices intact, so
  // the user can adjust them and accept again; Geannuleerd does so without a message.
  switch (uitkomst.status) {
    case rPrijsWijzigingUitkomst::Gedaan:
      done(kMrOk);
      return;
    case rPrijsWijzigingUitkomst::Geannuleerd:
      return;
    case rPrijsWijzigingUitkomst::Vastgehouden:
      // An article number above 0 is named, for instance 1204 as "1204"; with 0 the run's own text
      // takes its place.
      ShowMessageDialog(QString(), kInGebruik,
                        uitkomst.artikel > 0 ? QString::number(uitkomst.artikel) : uitkomst.melding, QString(),
                        kMsgWaarschuwing, kInGebruikUitleg);
      return;
    case rPrijsWijzigingUitkomst::Fout:
      // Here the run's text always has its own place, @@2. Article 512 gives "article 512 (...)",
      // and without an article number @@1 stays empty.
      ShowMessageDialog(QString(), kPrijsFout, uitkomst.artikel > 0 ? QString::number(uitkomst.artikel) : QString(),
                        uitkomst.melding, kMsgWaarschuwing);
      return;
  }
}

// Escape and the window's close box arrive here through QDialog. They end with the same result as
// "A&nnuleren", so whoever opened the window has one code to test.
void TPrijzenWijzigenDialoog::reject() {
  done(kMrCancel);
}

}  // namespace brevanto
