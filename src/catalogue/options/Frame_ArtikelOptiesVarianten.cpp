/*
 * Builds and drives the page on which an article's options, variants and option variants are
 * edited. Commands are QActions made by Actie, which runs the handler, reports exceptions and then
 * recomputes what is enabled. The constructor makes the actions, then the three pages, then the
 * signal connections, and last selects the first lists so that the binding methods run. Handlers
 * work on tables of the shared data module, found by name and possibly absent, or write through
 * OpzoekVerbinding and refresh those tables afterwards. VariantBasisArtikel remembers the way back
 * from a variant to its article.
 */
#include "catalogue/options/Frame_ArtikelOptiesVarianten.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "catalogue/D_ArtikelSelecteren.h"
#include "catalogue/U_CatalogusVensters.h"
#include "catalogue/options/D_ArtikeloptieSelecteren.h"
#include "catalogue/options/D_OptieToevoegen.h"
#include "catalogue/options/U_ArtikelVensterHost.h"
#include "catalogue/options/U_Opties.h"
#include "catalogue/variants/D_VariantToevoegen.h"
#include "catalogue/variants/U_Varianten.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_InputCheckboxes.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Images.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_files.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_Presenter.h"
#include "sales/U_VerkoopVensters.h"

namespace brevanto {

namespace {

// Looks a table up by its component name. The result is null without a data module, and also when
// the name leads to nothing or to a component of another class, so a mistyped name shows up as a
// command that does nothing.
TMBTable* Tabel(const QString& naam) {
  return DataMod_Ord ? dynamic_cast<TMBTable*>(DataMod_Ord->Component(naam)) : nullptr;
}
// Opens on first use and hands the same pointer back, null included, so it can wrap a lookup
// directly, as in Open(Tabel(name)).
TMBTable* Open(TMBTable* t) {
  if (t && !t->Active())
    t->Open();
  return t;
}
// The usual guard before a field of the current row is read: a missing, closed or empty table has
// no such row. A table that was never opened therefore counts as empty and is not opened for the
// question.
bool HeeftRijen(TMBTable* t) {
  return t && t->Active() && !t->IsEmpty();
}
// The wanted columns are only stored here, as a property of the grid, because columns can be
// chosen once a table is bound; GridBinden applies them. Editing is switched off: rows change
// through the dialogs and actions.
TcxGridDBTableView* Grid(const char* naam, QWidget* ouder, const QStringList& velden = {}) {
  auto* g = new TcxGridDBTableView(QLatin1String(naam), ouder);
  g->setMinimumHeight(120);
  g->Editing = false;
  g->setProperty("velden", velden);
  return g;
}
// Binding comes first, since ColumnFields is asked for the columns of the bound table. Names are
// compared without regard to case, and columns outside the list are hidden. A grid without a list,
// or without a table, keeps its columns as they are.
void GridBinden(TcxGridDBTableView* g, TMBTable* t) {
  g->SetDataSet(t);
  const QStringList velden = g->property("velden").toStringList();
  if (velden.isEmpty() || !t)
    return;
  for (const QString& veld : g->ColumnFields())
    g->SetColumnVisible(veld, velden.contains(veld, Qt::CaseInsensitive));
}
QPushButton* Knop(QAction* a, QWidget* ouder) {
  auto* b = new QPushButton(a->text(), ouder);
  // Drops the seven characters of "Action_": Action_Varianten_Nieuw gives Button_Varianten_Nieuw.
  // An action name with another prefix would lose the wrong letters.
  b->setObjectName(QStringLiteral("Button_") + a->objectName().mid(7));
  b->setAutoDefault(false);
  QObject::connect(b, &QPushButton::clicked, a, &QAction::trigger);
  // The button follows its action: ActiesBijwerken sets the state on the action alone and this
  // signal carries it over. The text is copied once, when the button is made. A new action is
  // enabled and visible, just like the new button, so both start out equal.
  QObject::connect(a, &QAction::changed, b, [a, b] {
    b->setEnabled(a->isEnabled());
    b->setVisible(a->isVisible());
  });
  return b;
}
// The returned row has no parent yet; the caller takes it into a layout. The stretch at the end
// keeps the buttons to the left.
QHBoxLayout* Knoppen(std::initializer_list<QAction*> acties, QWidget* ouder) {
  auto* rij = new QHBoxLayout;
  for (QAction* a : acties)
    rij->addWidget(Knop(a, ouder));
  rij->addStretch(1);
  return rij;
}
// Shows the exception's own text, passed where other calls give a message number; -1 stands in
// that place.
void Fout(const std::exception& e) {
  ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
}

}  // namespace

TArtikelOptiesVariantenFrame::TArtikelOptiesVariantenFrame(QWidget* parent, TArtikelVensterHost* host)
    : QWidget(parent), host_(host) {
  setObjectName(QStringLiteral("ArtikelOptiesVariantenFrame"));
  using F = TArtikelOptiesVariantenFrame;
  // The actions come before the pages because Knoppen needs them to make the buttons. The object
  // names matter too: the button names are derived from them.
  Action_Opties_Optielijst_Nieuw = Actie("Action_Opties_Optielijst_Nieuw", "Nieuw", &F::OptielijstNieuw);
  Action_Opties_Optielijst_Wijzigen = Actie("Action_Opties_Optielijst_Wijzigen", "Wijzigen", &F::OptielijstWijzigen);
  Action_Opties_Optielijst_Verwijderen =
      Actie("Action_Opties_Optielijst_Verwijderen", "Verwijderen", &F::OptielijstVerwijderen);
  Action_Opties_Optielijst_Omhoog = Actie("Action_Opties_Optielijst_Omhoog", "Omhoog", &F::OptielijstOmhoog);
  Action_Opties_Optielijst_Omlaag = Actie("Action_Opties_Optielijst_Omlaag", "Omlaag", &F::OptielijstOmlaag);
  Action_Opties_Optielijst_NieuwAlsArtikel =
      Actie("Action_Opties_Optielijst_NieuwAlsArtikel", "Nieuw als artikel", &F::OptielijstNieuwAlsArtikel);
  Action_Opties_Optielijst_NieuwAlsArtikel->setToolTip(WoordSnelVertalen(QStringLiteral("Nieuwe optie als artikel")));
  Action_Opties_Optielijst_InfoAfb_Nieuw = Actie("Action_Opties_Optielijst_InfoAfb_Nieuw", "Nieuw", &F::InfoAfbNieuw);
  Action_Opties_Optielijst_InfoAfb_Verwijderen =
      Actie("Action_Opties_Optielijst_InfoAfb_Verwijderen", "Verwijderen", &F::InfoAfbVerwijderen);
  Action_OptieUitsluitingen_Uitsl_Nieuw = Actie("Action_OptieUitsluitingen_Uitsl_Nieuw", "Nieuw", &F::UitslNieuw);
  Action_OptieUitsluitingen_Uitsl_Verwijderen =
      Actie("Action_OptieUitsluitingen_Uitsl_Verwijderen", "Verwijderen", &F::UitslVerwijderen);
  Action_OptieUitsluitingen_Cond_Nieuw = Actie("Action_OptieUitsluitingen_Cond_Nieuw", "Nieuw", &F::CondNieuw);
  Action_OptieUitsluitingen_Cond_Verwijderen =
      Actie("Action_OptieUitsluitingen_Cond_Verwijderen", "Verwijderen", &F::CondVerwijderen);
  Action_OptieUitsluitingen_Optie_Nieuw = Actie("Action_OptieUitsluitingen_Optie_Nieuw", "Nieuw", &F::OptieNieuw);
  Action_OptieUitsluitingen_Optie_Verwijderen =
      Actie("Action_OptieUitsluitingen_Optie_Verwijderen", "Verwijderen", &F::OptieVerwijderen);
  Action_Opties_DatumtijdNieuw = Actie("Action_Opties_DatumtijdNieuw", "Nieuw", &F::DatumNieuw);
  Action_Opties_DatumtijdWijzigen = Actie("Action_Opties_DatumtijdWijzigen", "Wijzigen", &F::DatumWijzigen);
  Action_Opties_DatumtijdVerwijderen = Actie("Action_Opties_DatumtijdVerwijderen", "Verwijderen", &F::DatumVerwijderen);
  Action_Opties_Afbeeldingen_Nieuw = Actie("Action_Opties_Afbeeldingen_Nieuw", "Nieuw", &F::AfbNieuw);
  Action_Opties_Afbeeldingen_Wijzigen = Actie("Action_Opties_Afbeeldingen_Wijzigen", "Wijzigen", &F::AfbWijzigen);
  Action_Opties_Afbeeldingen_Verwijderen =
      Actie("Action_Opties_Afbeeldingen_Verwijderen", "Verwijderen", &F::AfbVerwijderen);
  Action_Varianten_Nieuw = Actie("Action_Varianten_Nieuw", "Nieuw", &F::VariantenNieuw);
  Action_Varianten_NieuwBestaandArtikel =
      Actie("Action_Varianten_NieuwBestaandArtikel", "Nieuw (bestaand artikel)", &F::VariantenNieuwBestaand);
  Action_Varianten_Wijzigen = Actie("Action_Varianten_Wijzigen", "Wijzigen", &F::VariantenWijzigen);
  Action_Varianten_Verwijderen = Actie("Action_Varianten_Verwijderen", "Verwijderen", &F::VariantenVerwijderen);
  Action_Varianten_Omhoog = Actie("Action_Varianten_Omhoog", "Omhoog", &F::VariantenOmhoog);
  Action_Varianten_Omlaag = Actie("Action_Varianten_Omlaag", "Omlaag", &F::VariantenOmlaag);
  Action_Varianten_VanMoederKopieren =
      Actie("Action_Varianten_VanMoederKopieren", "Kopiëren naar varianten", &F::VariantenVanMoederKopieren);
  // Runs the same handler as the Wijzigen action above: editing a variant means going to its
  // article. The two differ in when they are offered, which ActiesBijwerken decides.
  Action_Varianten_NaarVariantArtikel =
      Actie("Action_Varianten_NaarVariantArtikel", "Naar variant artikel", &F::VariantenWijzigen);
  Action_Varianten_TerugNaarBasisArtikel =
      Actie("Action_Varianten_TerugNaarBasisArtikel", "Naar basisartikel", &F::VariantenTerugNaarBasis);
  Action_Optievarianten_Optielijst_Nieuw = Actie("Action_Optievarianten_Optielijst_Nieuw", "Nieuw", &F::OvLijstNieuw);
  Action_Optievarianten_Optielijst_Wijzigen =
      Actie("Action_Optievarianten_Optielijst_Wijzigen", "Wijzigen", &F::OvLijstWijzigen);
  Action_Optievarianten_Optielijst_Verwijderen =
      Actie("Action_Optievarianten_Optielijst_Verwijderen", "Verwijderen", &F::OvLijstVerwijderen);
  Action_Optievarianten_Optielijst_Omhoog =
      Actie("Action_Optievarianten_Optielijst_Omhoog", "Omhoog", &F::OvLijstOmhoog);
  Action_Optievarianten_Optielijst_Omlaag =
      Actie("Action_Optievarianten_Optielijst_Omlaag", "Omlaag", &F::OvLijstOmlaag);
  Action_Optievarianten_Genereervarianten =
      Actie("Action_Optievarianten_Genereervarianten", "Genereer varianten", &F::OvGenereren);
  Action_Optievarianten_Nieuw = Actie("Action_Optievarianten_Nieuw", "Nieuw", &F::OvNieuw);
  Action_Optievarianten_NieuwBestaandartikel =
      Actie("Action_Optievarianten_NieuwBestaandartikel", "Nieuw (bestaand artikel)", &F::OvNieuwBestaand);
  Action_Optievarianten_Wijzigen = Actie("Action_Optievarianten_Wijzigen", "Wijzigen", &F::OvWijzigen);
  Action_Optievarianten_Verwijderen = Actie("Action_Optievarianten_Verwijderen", "Verwijderen", &F::OvVerwijderen);

  TMBTable* artikelen = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
  // Has to exist before the pages are built, since the two helpers further down bind their fields
  // to it on the spot. Without a data module it is made with a null table.
  artikelVelden_ = new TDataControls(artikelen, this);

  Tabs_Options = new QStackedWidget(this);
  Tabs_Options->setObjectName(QStringLiteral("Tabs_Options"));
  auto* hoofd = new QVBoxLayout(this);
  hoofd->setContentsMargins(0, 0, 0, 0);
  hoofd->addWidget(Tabs_Options);

  // --- "Opties" ---------------------------------------------------------------------------------
  Page_Opties = new QWidget(Tabs_Options);
  Page_Opties->setObjectName(QStringLiteral("Page_Opties"));
  Tabs_Options->addWidget(Page_Opties);
  auto* opties = new QVBoxLayout(Page_Opties);
  auto* keuze = new QHBoxLayout;
  Combo_OptiesVarianten = new QComboBox(Page_Opties);
  Combo_OptiesVarianten->setObjectName(QStringLiteral("DBRadioGroup_OptiesVarianten"));
  Combo_OptiesVarianten->addItems(
      {WoordSnelVertalen(QStringLiteral("Opties")), WoordSnelVertalen(QStringLiteral("Varianten"))});
  keuze->addWidget(Combo_OptiesVarianten);
  keuze->addStretch(1);
  opties->addLayout(keuze);
  Tabs_Options_Options = new QTabWidget(Page_Opties);
  Tabs_Options_Options->setObjectName(QStringLiteral("Tabs_Options_Options"));
  opties->addWidget(Tabs_Options_Options, 1);

  auto* lijstPagina = new QWidget(Tabs_Options_Options);
  auto* lijstRij = new QHBoxLayout(lijstPagina);
  ListView_Optielijsten = new QListWidget(lijstPagina);
  ListView_Optielijsten->setObjectName(QStringLiteral("ListView_Optielijsten"));
  ListView_Optielijsten->setMaximumWidth(150);
  // The list number travels in UserRole, 1 up to kOptielijsten, and the exclusions entry after the
  // loop carries -1. GekozenLijst reads it back and adds 0 for no choice at all; the code tests
  // these numbers and not the rows.
  for (int n = 1; n <= kOptielijsten; ++n) {
    auto* item = new QListWidgetItem(WoordSnelVertalen(QStringLiteral("Optielijst")) + QStringLiteral(" %1").arg(n),
                                     ListView_Optielijsten);
    item->setData(Qt::UserRole, n);
  }
  (new QListWidgetItem(WoordSnelVertalen(QStringLiteral("Uitsluitingen")), ListView_Optielijsten))
      ->setData(Qt::UserRole, -1);
  lijstRij->addWidget(ListView_Optielijsten);
  Pages_Optielijst = new QStackedWidget(lijstPagina);
  Pages_Optielijst->setObjectName(QStringLiteral("Pages_Optielijst"));
  lijstRij->addWidget(Pages_Optielijst, 1);
  // The order in which pages enter this stack is fixed: 0 is the empty page, 1 the option list, 2
  // the exclusions. OptielijstenKoppelen selects them by these positions.
  auto* leeg = new QLabel(Pages_Optielijst);
  leeg->setObjectName(QStringLiteral("Page_Leeg"));
  Pages_Optielijst->addWidget(leeg);
  auto* lijst = new QWidget(Pages_Optielijst);
  lijst->setObjectName(QStringLiteral("Page_Optielijsten"));
  auto* lijstKolom = new QVBoxLayout(lijst);
  auto* kop = new QFormLayout;
  // Not bound here, unlike the other article fields, because the field depends on the chosen list.
  // OptielijstenKoppelen binds this edit and the Verplicht box to the right one at each change of
  // list.
  Edit_OptieNaam = new QLineEdit(lijst);
  Edit_OptieNaam->setObjectName(QStringLiteral("Edit_OptieNaam"));
  Combo_OptieType = new QComboBox(lijst);
  Combo_OptieType->setObjectName(QStringLiteral("Combo_OptieType"));
  Combo_OptieType->addItems(
      {WoordSnelVertalen(QStringLiteral("Standaard")), WoordSnelVertalen(QStringLiteral("Maat"))});
  Check_OptieVerplicht = new QCheckBox(WoordSnelVertalen(QStringLiteral("Verplicht")), lijst);
  Check_OptieVerplicht->setObjectName(QStringLiteral("Check_OptieVerplicht"));
  kop->addRow(QStringLiteral("Omschrijving:"), Edit_OptieNaam);
  kop->addRow(QStringLiteral("Type:"), Combo_OptieType);
  kop->addRow(QString(), Check_OptieVerplicht);
  lijstKolom->addLayout(kop);
  Grid_Optieregels =
      Grid("Grid_Optieregels", lijst, {"Optie", "Prijs", "Inkoopprijs", "eenmaligemeerprijs", "gewicht"});
  lijstKolom->addWidget(Grid_Optieregels, 1);
  lijstKolom->addLayout(Knoppen(
      {Action_Opties_Optielijst_Nieuw, Action_Opties_Optielijst_Wijzigen, Action_Opties_Optielijst_Verwijderen,
       Action_Opties_Optielijst_Omhoog, Action_Opties_Optielijst_Omlaag, Action_Opties_Optielijst_NieuwAlsArtikel},
      lijst));
  Group_InfoAfbeelding = new QGroupBox(WoordSnelVertalen(QStringLiteral("Informatie afbeelding")), lijst);
  Group_InfoAfbeelding->setObjectName(QStringLiteral("Group_InfoAfbeelding"));
  auto* info = new QHBoxLayout(Group_InfoAfbeelding);
  Image_InfoAfbeelding = new QLabel(Group_InfoAfbeelding);
  Image_InfoAfbeelding->setObjectName(QStringLiteral("Image_InfoAfbeelding"));
  Image_InfoAfbeelding->setFixedSize(80, 80);
  Image_InfoAfbeelding->setFrameShape(QFrame::StyledPanel);
  info->addWidget(Image_InfoAfbeelding);
  info->addLayout(Knoppen({Action_Opties_Optielijst_InfoAfb_Nieuw, Action_Opties_Optielijst_InfoAfb_Verwijderen},
                          Group_InfoAfbeelding));
  lijstKolom->addWidget(Group_InfoAfbeelding);
  Pages_Optielijst->addWidget(lijst);

  auto* uitsl = new QWidget(Pages_Optielijst);
  uitsl->setObjectName(QStringLiteral("Page_Uitsluitingen"));
  auto* uitslKolom = new QVBoxLayout(uitsl);
  Grid_Uitsluitingen = Grid("Grid_Uitsluitingen", uitsl, {"omschrijving"});
  Grid_Condities = Grid("Grid_Condities", uitsl, {"optielijst", "optie"});
  Grid_UitgeslotenOpties = Grid("Grid_UitgeslotenOpties", uitsl, {"optielijst", "optie"});
  auto* drie = new QHBoxLayout;
  // Three columns from left to right, each a grid with its own New and Delete: the rule, its
  // conditions, the options it excludes. The order matches the order in which they can be filled,
  // as ActiesBijwerken enforces.
  for (auto [g, acties] :
       {std::pair{Grid_Uitsluitingen,
                  std::pair{Action_OptieUitsluitingen_Uitsl_Nieuw, Action_OptieUitsluitingen_Uitsl_Verwijderen}},
        std::pair{Grid_Condities,
                  std::pair{Action_OptieUitsluitingen_Cond_Nieuw, Action_OptieUitsluitingen_Cond_Verwijderen}},
        std::pair{Grid_UitgeslotenOpties,
                  std::pair{Action_OptieUitsluitingen_Optie_Nieuw, Action_OptieUitsluitingen_Optie_Verwijderen}}}) {
    auto* k = new QVBoxLayout;
    k->addWidget(g, 1);
    k->addLayout(Knoppen({acties.first, acties.second}, uitsl));
    drie->addLayout(k);
  }
  uitslKolom->addLayout(drie);
  Pages_Optielijst->addWidget(uitsl);
  Tabs_Options_Options->addTab(lijstPagina, WoordSnelVertalen(QStringLiteral("Opties")));

  // The other groups of the options page, bound to the article.
  const auto tekstVeld = [this](QWidget* ouder, const QString& veld) {
    // Creates an edit and binds it to an article field in one go; the field name also ends up in
    // the object name.
    auto* e = new QLineEdit(ouder);
    e->setObjectName(QStringLiteral("Edit_") + veld);
    artikelVelden_->Koppelen(e, veld);
    return e;
  };
  // The same for a tick box, with the caption translated first.
  const auto vinkje = [this](QWidget* ouder, const QString& veld, const QString& caption) {
    auto* b = new QCheckBox(WoordSnelVertalen(caption), ouder);
    b->setObjectName(QStringLiteral("Check_") + veld);
    artikelVelden_->Koppelen(b, veld);
    return b;
  };
  auto* teksten = new QWidget(Tabs_Options_Options);
  auto* tekstForm = new QFormLayout(teksten);
  // Five text fields, each beside its own Verplicht box: for n = 2 the fields are
  // Tekst2omschrijving and Tekst2omsverplicht.
  for (int n = 1; n <= 5; ++n) {
    auto* rij = new QHBoxLayout;
    rij->addWidget(tekstVeld(teksten, QStringLiteral("Tekst%1omschrijving").arg(n)), 1);
    rij->addWidget(vinkje(teksten, QStringLiteral("Tekst%1omsverplicht").arg(n), QStringLiteral("Verplicht")));
    tekstForm->addRow(QStringLiteral("Omschrijving %1:").arg(n), rij);
  }
  auto* alsArtikel = new QGroupBox(WoordSnelVertalen(QStringLiteral("Opties als artikelen verwerken")), teksten);
  auto* alsKolom = new QVBoxLayout(alsArtikel);
  alsKolom->addWidget(
      vinkje(alsArtikel, QStringLiteral("optiesalsarikelinverkoop"), QStringLiteral("Opties als artikelen verwerken")));
  alsKolom->addWidget(vinkje(alsArtikel, QStringLiteral("optiesalsarikelinverbasisniet"),
                             QStringLiteral("Basisartikel niet mee verwerken")));
  alsKolom->addWidget(vinkje(alsArtikel, QStringLiteral("optiesalsarikelinverprijsv"),
                             QStringLiteral("Prijzen van opties gelijk aan \"Verwerken als\"-artikel")));
  tekstForm->addRow(alsArtikel);
  tekstForm->addRow(vinkje(teksten, QStringLiteral("Uploadfile"), QStringLiteral("Bestand uploaden")));
  Tabs_Options_Options->addTab(teksten, WoordSnelVertalen(QStringLiteral("Teksten")));

  auto* datum = new QWidget(Tabs_Options_Options);
  auto* datumKolom = new QVBoxLayout(datum);
  datumKolom->addWidget(vinkje(datum, QStringLiteral("Datumtijdverplicht"), QStringLiteral("Verplicht")));
  Grid_Datumtijd = Grid("Grid_Datumtijd", datum, {"Omschrijving", "Prijs"});
  datumKolom->addWidget(Grid_Datumtijd, 1);
  datumKolom->addLayout(Knoppen(
      {Action_Opties_DatumtijdNieuw, Action_Opties_DatumtijdWijzigen, Action_Opties_DatumtijdVerwijderen}, datum));
  Tabs_Options_Options->addTab(datum, WoordSnelVertalen(QStringLiteral("Datum")));

  auto* afb = new QWidget(Tabs_Options_Options);
  // This name is more than a label: LG_Tabs_Options_Tabs_OptionsTabChanged compares it to know
  // when the library table must be opened and bound. Change both together.
  afb->setObjectName(QStringLiteral("Page_Afbeeldingen"));
  auto* afbKolom = new QVBoxLayout(afb);
  Grid_Afbeeldingen = Grid("Grid_Afbeeldingen", afb, {"omschrijving", "bibliotheek", "verplicht"});
  afbKolom->addWidget(Grid_Afbeeldingen, 1);
  afbKolom->addLayout(Knoppen(
      {Action_Opties_Afbeeldingen_Nieuw, Action_Opties_Afbeeldingen_Wijzigen, Action_Opties_Afbeeldingen_Verwijderen},
      afb));
  Tabs_Options_Options->addTab(afb, WoordSnelVertalen(QStringLiteral("Afbeeldingen")));

  auto* calc = new QWidget(Tabs_Options_Options);
  auto* calcForm = new QFormLayout(calc);
  auto* calcKeuze = new QComboBox(calc);
  calcKeuze->setObjectName(QStringLiteral("Combo_Calcform"));
  // Entry 0 means no form and entry i carries number i, so the index can be stored as it is in
  // Calcform and read back the same way. An entry inserted between them would shift what is
  // stored.
  calcKeuze->addItem(WoordSnelVertalen(QStringLiteral("Geen")));
  for (int i = 1; i <= 30; ++i)
    calcKeuze->addItem(QString::number(i));
  calcForm->addRow(QStringLiteral("Berekeningsformulier:"), calcKeuze);
  // The field names change their first letter halfway: 1 to 3 are Calcformvar, 4 to 6 calcformvar.
  // The object names of the edits take over the same spelling.
  for (int i = 1; i <= 6; ++i)
    calcForm->addRow(
        QStringLiteral("Veld %1:").arg(i),
        tekstVeld(calc, i <= 3 ? QStringLiteral("Calcformvar%1").arg(i) : QStringLiteral("calcformvar%1").arg(i)));
  auto* waarschuwing = new QLabel(
      QStringLiteral("Let op! Indien ingevoerde waardes bedragen/prijzen betreffen, dienen deze altijd exclusief BTW "
                     "ingevoerd te worden. Dit staat volledig los van de instelling die u heeft gezet aangaande de "
                     "overige prijzen in de backoffice."),
      calc);
  waarschuwing->setWordWrap(true);
  calcForm->addRow(waarschuwing);
  calcForm->addRow(vinkje(calc, QStringLiteral("calcformdirectsales"), QStringLiteral("Directe verkoop ook mogelijk")));
  calcForm->addRow(vinkje(calc, QStringLiteral("calcformdirectsalesnebasicprice"),
                          QStringLiteral("Basisprijs niet in rekening brengen bij gebruik van berekeningsformulier")));
  Tabs_Options_Options->addTab(calc, WoordSnelVertalen(QStringLiteral("Berekeningsformulieren")));

  // --- "Varianten" ---------------------------------------------------------------------------------
  Page_Varianten = new QWidget(Tabs_Options);
  Page_Varianten->setObjectName(QStringLiteral("Page_Varianten"));
  Tabs_Options->addWidget(Page_Varianten);
  auto* var = new QVBoxLayout(Page_Varianten);
  auto* varKeuze = new QHBoxLayout;
  varKeuze->addWidget(vinkje(Page_Varianten, QStringLiteral("vargrouporder"), QStringLiteral("In serie bestellen")));
  varKeuze->addWidget(
      vinkje(Page_Varianten, QStringLiteral("varquantityzero"), QStringLiteral("Bestelaantallen standaard op nul")));
  varKeuze->addStretch(1);
  var->addLayout(varKeuze);
  Grid_Varianten =
      Grid("Grid_Varianten", Page_Varianten, {"stdaantal", "Artikelcode", "Omschrijving", "Prijs", "Voorraad"});
  var->addWidget(Grid_Varianten, 1);
  var->addLayout(Knoppen({Action_Varianten_Nieuw, Action_Varianten_NieuwBestaandArtikel, Action_Varianten_Wijzigen,
                          Action_Varianten_Verwijderen, Action_Varianten_Omhoog, Action_Varianten_Omlaag},
                         Page_Varianten));
  var->addLayout(Knoppen(
      {Action_Varianten_VanMoederKopieren, Action_Varianten_NaarVariantArtikel, Action_Varianten_TerugNaarBasisArtikel},
      Page_Varianten));

  // --- "Optievarianten" ----------------------------------------------------------------------------
  Page_Optievarianten = new QWidget(Tabs_Options);
  Page_Optievarianten->setObjectName(QStringLiteral("Page_Optievarianten"));
  Tabs_Options->addWidget(Page_Optievarianten);
  auto* ov = new QHBoxLayout(Page_Optievarianten);
  auto* ovLinks = new QVBoxLayout;
  ListView_Optielijsten_Optievarianten = new QListWidget(Page_Optievarianten);
  ListView_Optielijsten_Optievarianten->setObjectName(QStringLiteral("ListView_Optielijsten_Optievarianten"));
  ListView_Optielijsten_Optievarianten->setMaximumHeight(90);
  // Option variants work with the first four option lists only. They are the same lists and tables
  // as on the options page, so a line added here shows up there as well.
  for (int n = 1; n <= 4; ++n)
    (new QListWidgetItem(WoordSnelVertalen(QStringLiteral("Optielijst")) + QStringLiteral(" %1").arg(n),
                         ListView_Optielijsten_Optievarianten))
        ->setData(Qt::UserRole, n);
  ovLinks->addWidget(ListView_Optielijsten_Optievarianten);
  auto* ovKop = new QFormLayout;
  Edit_OptievariantNaam = new QLineEdit(Page_Optievarianten);
  Edit_OptievariantNaam->setObjectName(QStringLiteral("Edit_OptievariantNaam"));
  Combo_OptievariantType = new QComboBox(Page_Optievarianten);
  Combo_OptievariantType->setObjectName(QStringLiteral("Combo_OptievariantType"));
  Combo_OptievariantType->addItems(
      {WoordSnelVertalen(QStringLiteral("Standaard")), WoordSnelVertalen(QStringLiteral("Maat"))});
  ovKop->addRow(QStringLiteral("Omschrijving:"), Edit_OptievariantNaam);
  ovKop->addRow(QStringLiteral("Type:"), Combo_OptievariantType);
  ovLinks->addLayout(ovKop);
  Grid_OptievariantRegels = Grid("Grid_OptievariantRegels", Page_Optievarianten, {"Optie"});
  ovLinks->addWidget(Grid_OptievariantRegels, 1);
  ovLinks->addLayout(Knoppen({Action_Optievarianten_Optielijst_Nieuw, Action_Optievarianten_Optielijst_Wijzigen,
                              Action_Optievarianten_Optielijst_Verwijderen, Action_Optievarianten_Optielijst_Omhoog,
                              Action_Optievarianten_Optielijst_Omlaag},
                             Page_Optievarianten));
  ov->addLayout(ovLinks, 1);
  auto* ovRechts = new QVBoxLayout;
  Grid_Optievarianten =
      Grid("Grid_Optievarianten", Page_Optievarianten, {"optietext", "Artikelcode", "Omschrijving", "Maat"});
  ovRechts->addWidget(Grid_Optievarianten, 1);
  ovRechts->addLayout(Knoppen({Action_Optievarianten_Genereervarianten, Action_Optievarianten_Nieuw,
                               Action_Optievarianten_NieuwBestaandartikel},
                              Page_Optievarianten));
  ovRechts->addLayout(
      Knoppen({Action_Optievarianten_Wijzigen, Action_Optievarianten_Verwijderen}, Page_Optievarianten));
  ov->addLayout(ovRechts, 1);

  // Binding and page handlers.
  if (TMBTable* t = Tabel(QStringLiteral("artikeloptieuitsluitingsregel_Table")))
    GridBinden(Grid_Uitsluitingen, t);
  if (TMBTable* t = Tabel(QStringLiteral("artikeloptieuitsluitingconditie_Table")))
    GridBinden(Grid_Condities, t);
  if (TMBTable* t = Tabel(QStringLiteral("artikeloptieuitsluitingoptie_Table")))
    GridBinden(Grid_UitgeslotenOpties, t);
  GridBinden(Grid_Datumtijd, Tabel(QStringLiteral("Artikeldatumtijd_Table")));
  // Connected before the first row is selected at the end of the constructor, because that
  // selection is what triggers the first binding of both lists.
  connect(ListView_Optielijsten, &QListWidget::currentRowChanged, this, [this] { OptielijstenKoppelen(); });
  connect(ListView_Optielijsten_Optievarianten, &QListWidget::currentRowChanged, this,
          [this] { OptievariantlijstenKoppelen(); });
  connect(Tabs_Options_Options, &QTabWidget::currentChanged, this,
          [this] { LG_Tabs_Options_Tabs_OptionsTabChanged(); });
  // The activated signal comes from a choice by the user and not from setCurrentIndex, so showing
  // a type in ToonLijstType does not write it back. The choice puts the article in edit state if
  // needed and stays pending there; nothing is posted here. On the exclusions entry n is -1 and
  // nothing happens.
  connect(Combo_OptieType, &QComboBox::activated, this, [this](int i) {
    TMBTable* art = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
    const int n = GekozenLijst(ListView_Optielijsten);
    if (!HeeftRijen(art) || n < 1)
      return;
    if (art->State() != dsEdit && art->State() != dsInsert)
      art->Edit();
    art->FieldByName(QStringLiteral("optie%1type").arg(n)).SetAsInteger(i);
  });
  // Writes the same optie1type to optie4type fields as the combo on the options page, with the
  // number taken from the other list.
  connect(Combo_OptievariantType, &QComboBox::activated, this, [this](int i) {
    TMBTable* art = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
    const int n = GekozenLijst(ListView_Optielijsten_Optievarianten);
    if (!HeeftRijen(art) || n < 1)
      return;
    if (art->State() != dsEdit && art->State() != dsInsert)
      art->Edit();
    art->FieldByName(QStringLiteral("optie%1type").arg(n)).SetAsInteger(i);
  });
  connect(Combo_OptiesVarianten, &QComboBox::activated, this, [this](int i) {
    TMBTable* art = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
    if (!HeeftRijen(art))
      return;
    if (art->State() != dsEdit && art->State() != dsInsert)
      art->Edit();
    // Only the pending field is set; BinnenPaginaKiezen then reads it back from the row, so the
    // page switches before anything has been posted.
    art->FieldByName(QStringLiteral("optievariant")).SetAsInteger(i);
    // The choice re-arranges the page.
    BinnenPaginaKiezen();
  });
  connect(calcKeuze, &QComboBox::activated, this, [](int i) {
    TMBTable* art = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
    if (!HeeftRijen(art))
      return;
    if (art->State() != dsEdit && art->State() != dsInsert)
      art->Edit();
    art->FieldByName(QStringLiteral("Calcform")).SetAsInteger(i);
  });
  // Fills in by hand what is not bound to a field: the combos and the state of the actions. While
  // bezig_ is set the call is ignored, because a binding is then being changed and may itself
  // cause a refresh.
  artikelVelden_->NaVernieuwen = [this, calcKeuze] {
    TMBTable* art = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
    if (!HeeftRijen(art) || bezig_)
      return;
    // Keeps a stored number within the entries that exist: -1 shows entry 0 and 45 shows entry 30.
    // The field itself is not corrected.
    calcKeuze->setCurrentIndex(std::clamp(art->FieldByName(QStringLiteral("Calcform")).AsInteger(), 0, 30));
    Combo_OptiesVarianten->setCurrentIndex(art->FieldByName(QStringLiteral("optievariant")).AsInteger() == 1 ? 1 : 0);
    // Without a chosen list the name becomes optie0type, and on the exclusions optie-1type.
    // ToonLijstType looks it up with FindField, so a field that does not exist simply shows the
    // first entry.
    ToonLijstType(Combo_OptieType, QStringLiteral("optie%1type").arg(GekozenLijst(ListView_Optielijsten)));
    ToonLijstType(Combo_OptievariantType,
                  QStringLiteral("optie%1type").arg(GekozenLijst(ListView_Optielijsten_Optievarianten)));
    ActiesBijwerken();
  };
  // These selections run the two binding methods through the connections above. The page choice
  // and the action states follow, once the lists have a current row to be judged by.
  ListView_Optielijsten->setCurrentRow(0);
  ListView_Optielijsten_Optievarianten->setCurrentRow(0);
  BinnenPaginaKiezen();
  ActiesBijwerken();
}

TArtikelOptiesVariantenFrame::~TArtikelOptiesVariantenFrame() = default;

// Makes one action with a translated caption, owned by this frame. A handler may throw: Qt does
// not support exceptions passing through its signal handling, so they are caught here and shown.
// The states are recomputed after success and failure alike, so handlers need not do it
// themselves.
QAction* TArtikelOptiesVariantenFrame::Actie(const char* naam, const QString& caption,
                                             void (TArtikelOptiesVariantenFrame::*handler)()) {
  auto* a = new QAction(WoordSnelVertalen(caption), this);
  a->setObjectName(QLatin1String(naam));
  connect(a, &QAction::triggered, this, [this, handler] {
    try {
      (this->*handler)();
    } catch (const std::exception& e) {
      Fout(e);
    }
    ActiesBijwerken();
  });
  return a;
}

// A negative number means that there is no current article; the handlers test for that before they
// write anything.
int TArtikelOptiesVariantenFrame::Artikel() const {
  return HuidigArtikel();
}

// The table with the lines of one option list. Numbers outside 1 up to kOptielijsten give null, so
// the 0 and -1 that GekozenLijst can return may be passed in unchecked; the receiving methods all
// accept null.
TMBTable* TArtikelOptiesVariantenFrame::Regels(int lijst) const {
  return lijst >= 1 && lijst <= kOptielijsten ? Tabel(QStringLiteral("Artikeloptieregels%1_Table").arg(lijst))
                                              : nullptr;
}

// Returns 1 or higher for an option list, -1 for the exclusions entry and 0 when nothing is
// selected or the widget is null.
int TArtikelOptiesVariantenFrame::GekozenLijst(const QListWidget* lijst) {
  const QListWidgetItem* item = lijst ? lijst->currentItem() : nullptr;
  return item ? item->data(Qt::UserRole).toInt() : 0;
}

// Only the value 1 shows the second entry. No article, no such field and any other value show the
// first.
void TArtikelOptiesVariantenFrame::ToonLijstType(QComboBox* combo, const QString& veld) {
  TMBTable* art = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
  const TField* f = HeeftRijen(art) ? art->FindField(veld) : nullptr;
  combo->setCurrentIndex(f && f->AsInteger() == 1 ? 1 : 0);
}

// Brings the right-hand side in line with the selected entry: the empty page, the exclusions, or
// one option list whose name, tick box, type, lines and picture are all switched to its number.
// Call it again after a change that none of the bindings notices, as NieuweOptieAfbeelding does
// for the picture.
void TArtikelOptiesVariantenFrame::OptielijstenKoppelen() {
  const int n = GekozenLijst(ListView_Optielijsten);
  if (n == 0) {
    Pages_Optielijst->setCurrentIndex(0);
  } else if (n < 0) {
    for (const char* t : {"artikeloptieuitsluitingsregel_Table", "artikeloptieuitsluitingconditie_Table",
                          "artikeloptieuitsluitingoptie_Table"})
      Open(Tabel(QLatin1String(t)));
    Pages_Optielijst->setCurrentIndex(2);
  } else {
    Pages_Optielijst->setCurrentIndex(1);
    // Held while the two controls move to other fields, so that a refresh caused by this does not
    // run the NaVernieuwen handler halfway, with one control on the new list and the other still
    // on the old.
    bezig_ = true;
    // VeldWijzigen moves an existing binding to another field; false means the control has none
    // yet, as on the first selection, and Koppelen then makes it. The casts pick the version of
    // Koppelen for the type of control. Binding anew each time would pile up bindings.
    const auto koppel = [this](QWidget* control, const QString& veld) {
      if (!artikelVelden_->VeldWijzigen(control, veld)) {
        if (auto* e = qobject_cast<QLineEdit*>(control))
          artikelVelden_->Koppelen(e, veld);
        else if (auto* b = qobject_cast<QCheckBox*>(control))
          artikelVelden_->Koppelen(b, veld);
      }
    };
    koppel(Edit_OptieNaam, QStringLiteral("Optie%1").arg(n));
    koppel(Check_OptieVerplicht, QStringLiteral("Optie%1Verplicht").arg(n));
    bezig_ = false;
    ToonLijstType(Combo_OptieType, QStringLiteral("optie%1type").arg(n));
    TMBTable* t = Open(Regels(n));
    if (t)
      t->SetIndexName(QString());
    GridBinden(Grid_Optieregels, t);
    // The picture is cleared before the lookup, so a list without a picture, or with one that
    // cannot be loaded, does not keep showing that of the previous list.
    const bool info = GetArt_PictureOptionLists();
    Group_InfoAfbeelding->setVisible(info);
    Image_InfoAfbeelding->clear();
    if (info) {
      const QString bestand = OptieAfbeeldingBestand(n);
      QImage beeld;
      if (!bestand.isEmpty() && LoadPictureSafe(bestand, beeld, false))
        Image_InfoAfbeelding->setPixmap(
            QPixmap::fromImage(beeld.scaled(Image_InfoAfbeelding->size(), Qt::KeepAspectRatio)));
    }
  }
  ActiesBijwerken();
}

// The counterpart for the option variants page. It has no exclusions or picture, so a missing
// selection is the one case to skip. The lines come from the same tables that Regels gives the
// options page.
void TArtikelOptiesVariantenFrame::OptievariantlijstenKoppelen() {
  const int n = GekozenLijst(ListView_Optielijsten_Optievarianten);
  if (n < 1)
    return;
  bezig_ = true;
  if (!artikelVelden_->VeldWijzigen(Edit_OptievariantNaam, QStringLiteral("Optie%1").arg(n)))
    artikelVelden_->Koppelen(Edit_OptievariantNaam, QStringLiteral("Optie%1").arg(n));
  bezig_ = false;
  ToonLijstType(Combo_OptievariantType, QStringLiteral("optie%1type").arg(n));
  GridBinden(Grid_OptievariantRegels, Open(Regels(n)));
  ActiesBijwerken();
}

// Pictures are found by name alone and not through a field: list 3 of article 120 is option3_120
// with one of four extensions. The first that exists wins, so .jpg goes before .png. Empty when
// there is no folder, no article or no such file.
QString TArtikelOptiesVariantenFrame::OptieAfbeeldingBestand(int lijst) const {
  const QString map = GeefMapPicturesArticlesOptions();
  const int artikel = Artikel();
  if (map.isEmpty() || artikel < 0)
    return {};
  for (const char* e : {".jpg", ".jpeg", ".gif", ".png"}) {
    const QString f = map + QStringLiteral("/option%1_%2").arg(lijst).arg(artikel) + QLatin1String(e);
    if (QFileInfo(f).isFile())
      return f;
  }
  return {};
}

// Chooses the outer page from the current article. Type 3 goes first and leads to the option
// variants whatever the optievariant field says; for other types that field decides between
// variants and options. Call it whenever the article or one of these two fields has changed.
void TArtikelOptiesVariantenFrame::BinnenPaginaKiezen() {
  TMBTable* art = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
  if (!HeeftRijen(art)) {
    Tabs_Options->setCurrentWidget(Page_Opties);
    return;
  }
  const bool optievariant = art->FieldByName(QStringLiteral("articletype")).AsInteger() == 3;
  // For an option variant the choice between options and variants has no meaning, so its combo is
  // hidden.
  Combo_OptiesVarianten->setVisible(!optievariant);
  if (optievariant)
    Tabs_Options->setCurrentWidget(Page_Optievarianten);
  else if (art->FieldByName(QStringLiteral("optievariant")).AsInteger() == 1)
    Tabs_Options->setCurrentWidget(Page_Varianten);
  else
    Tabs_Options->setCurrentWidget(Page_Opties);
  // Called outright, as the tables must also be opened and bound when the page was already the
  // current one and nothing switched.
  LG_Tabs_Options_TabsTabChanged();
}

void TArtikelOptiesVariantenFrame::LG_Tabs_Options_TabsTabChanged() {
  if (Tabs_Options->currentWidget() == Page_Opties) {
    Combo_OptiesVarianten->setParent(Page_Opties);
    return;
  }
  // The variant tables are opened here and not in the constructor, so an article that only shows
  // its options does not load them. Their grids are bound at the same moment.
  Open(Tabel(QStringLiteral("ArtikelBestandNG_Table")));
  TMBTable* varianten = Open(Tabel(QStringLiteral("Artikelvarianten_Table")));
  TMBTable* ov = Open(Tabel(QStringLiteral("Artikeloptievarianten_Table")));
  GridBinden(Grid_Varianten, varianten);
  GridBinden(Grid_Optievarianten, ov);
  if (Tabs_Options->currentWidget() == Page_Varianten) {
    // The choice between options and variants stands on both pages.
    static_cast<QBoxLayout*>(Page_Varianten->layout())->insertWidget(0, Combo_OptiesVarianten);
    Combo_OptiesVarianten->show();
  }
  ActiesBijwerken();
}

void TArtikelOptiesVariantenFrame::LG_Tabs_Options_Tabs_OptionsTabChanged() {
  // The library table and its translations wait until their tab is opened for the first time. The
  // tab is recognised by object name, so its position among the tabs may change.
  if (Tabs_Options_Options->currentWidget() &&
      Tabs_Options_Options->currentWidget()->objectName() == QLatin1String("Page_Afbeeldingen")) {
    GridBinden(Grid_Afbeeldingen, Open(Tabel(QStringLiteral("artikelafbbiblio_Table"))));
    Open(Tabel(QStringLiteral("artikelafbbibliotalen_Table")));
  }
}

// The one place that decides what can be pressed. It reads the current state of the tables and
// changes nothing in them, so it may be called at any time after the constructor has made the
// actions and pages; any code that changes rows or selections outside an action has to call it
// itself.
void TArtikelOptiesVariantenFrame::ActiesBijwerken() {
  TMBTable* art = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
  const bool artikel = HeeftRijen(art);
  const int n = GekozenLijst(ListView_Optielijsten);
  const bool lijst = artikel && n >= 1;
  // The tests build on each other: lijst is false for the exclusions entry and without an article,
  // and regels also needs a line to work on. New needs the first, Edit, Delete and the moves need
  // the second.
  const bool regels = lijst && HeeftRijen(Regels(n));
  Action_Opties_Optielijst_Nieuw->setEnabled(lijst);
  for (QAction* a : {Action_Opties_Optielijst_Wijzigen, Action_Opties_Optielijst_Verwijderen,
                     Action_Opties_Optielijst_Omhoog, Action_Opties_Optielijst_Omlaag})
    a->setEnabled(regels);
  // Safe to read the field because lijst already implies that the article table exists and has a
  // row.
  Action_Opties_Optielijst_NieuwAlsArtikel->setEnabled(
      lijst && art->FieldByName(QStringLiteral("optiesalsarikelinverkoop")).AsBoolean());
  const bool info = GetArt_PictureOptionLists();
  Action_Opties_Optielijst_InfoAfb_Nieuw->setVisible(info);
  Action_Opties_Optielijst_InfoAfb_Verwijderen->setVisible(info);
  // The three levels open up one after the other: a condition needs a rule, and an excluded option
  // needs a condition. This keeps rows from being added under a parent that is not there.
  TMBTable* rule = Tabel(QStringLiteral("artikeloptieuitsluitingsregel_Table"));
  TMBTable* cond = Tabel(QStringLiteral("artikeloptieuitsluitingconditie_Table"));
  TMBTable* uitg = Tabel(QStringLiteral("artikeloptieuitsluitingoptie_Table"));
  Action_OptieUitsluitingen_Uitsl_Nieuw->setEnabled(artikel);
  Action_OptieUitsluitingen_Uitsl_Verwijderen->setEnabled(HeeftRijen(rule));
  Action_OptieUitsluitingen_Cond_Nieuw->setEnabled(HeeftRijen(rule));
  Action_OptieUitsluitingen_Cond_Verwijderen->setEnabled(HeeftRijen(cond));
  Action_OptieUitsluitingen_Optie_Nieuw->setEnabled(HeeftRijen(cond));
  Action_OptieUitsluitingen_Optie_Verwijderen->setEnabled(HeeftRijen(uitg));
  Action_Opties_DatumtijdNieuw->setEnabled(artikel);
  const bool data = HeeftRijen(Tabel(QStringLiteral("Artikeldatumtijd_Table")));
  Action_Opties_DatumtijdWijzigen->setEnabled(data);
  Action_Opties_DatumtijdVerwijderen->setEnabled(data);
  Action_Opties_Afbeeldingen_Nieuw->setEnabled(artikel);
  const bool afb = HeeftRijen(Tabel(QStringLiteral("artikelafbbiblio_Table")));
  Action_Opties_Afbeeldingen_Wijzigen->setEnabled(afb);
  Action_Opties_Afbeeldingen_Verwijderen->setEnabled(afb);

  const bool varianten = HeeftRijen(Tabel(QStringLiteral("Artikelvarianten_Table")));
  // Two actions are hidden, not just disabled, unless the variants page is really on screen with
  // rows in it. Since isVisible counts the parents too, the answer is false while the frame itself
  // is hidden.
  const bool variantPagina = Tabs_Options->currentWidget() == Page_Varianten && Tabs_Options->isVisible();
  Action_Varianten_Nieuw->setEnabled(artikel);
  Action_Varianten_NieuwBestaandArtikel->setEnabled(artikel);
  for (QAction* a :
       {Action_Varianten_Wijzigen, Action_Varianten_Verwijderen, Action_Varianten_Omhoog, Action_Varianten_Omlaag})
    a->setEnabled(varianten);
  Action_Varianten_NaarVariantArtikel->setVisible(variantPagina && varianten);
  Action_Varianten_VanMoederKopieren->setVisible(variantPagina && varianten);
  // Offered as long as a way back is known. 0 counts as known: the article is then looked up when
  // the action runs. -1 hides the action.
  Action_Varianten_TerugNaarBasisArtikel->setVisible(VariantBasisArtikel >= 0);

  const int ovn = GekozenLijst(ListView_Optielijsten_Optievarianten);
  const bool ovRegels = artikel && ovn >= 1 && HeeftRijen(Regels(ovn));
  Action_Optievarianten_Optielijst_Nieuw->setEnabled(artikel && ovn >= 1);
  for (QAction* a : {Action_Optievarianten_Optielijst_Wijzigen, Action_Optievarianten_Optielijst_Verwijderen,
                     Action_Optievarianten_Optielijst_Omhoog, Action_Optievarianten_Optielijst_Omlaag})
    a->setEnabled(ovRegels);
  // All the commands on a combination, adding an article included, need an existing row, because
  // they fill or follow a combination that is already there. Generating is the command that works
  // from an empty table.
  const bool combinaties = HeeftRijen(Tabel(QStringLiteral("Artikeloptievarianten_Table")));
  Action_Optievarianten_Genereervarianten->setEnabled(artikel);
  Action_Optievarianten_Nieuw->setEnabled(combinaties);
  Action_Optievarianten_NieuwBestaandartikel->setEnabled(combinaties);
  Action_Optievarianten_Wijzigen->setEnabled(combinaties);
  Action_Optievarianten_Verwijderen->setEnabled(combinaties);
}

// --- option lines -------------------------------------------------------------------------------------

void TArtikelOptiesVariantenFrame::RegelBewerken(TMBTable* t, bool nieuw, bool datum, bool optievariant) {
  // The common path for adding and changing, for option lines and date entries alike. A null
  // table, such as Regels gives for the exclusions entry, ends it quietly, as does the absence of
  // an article.
  if (!t || Artikel() < 0)
    return;
  Open(t);
  // Must be made before the dialog, which reads the mode while it builds its form, and must
  // outlive it. On leaving this method by any path, an exception included, the mode is cleared
  // again, so the next dialog starts in normal mode.
  TOptieDialoogModus modus(datum, optievariant);
  if (nieuw) {
    t->Append();
    // A new date entry starts with a number in this field, which the dialog itself offers no
    // control for.
    if (datum)
      t->FieldByName(QStringLiteral("Metingtijd")).SetAsInteger(0);
  } else {
    if (t->IsEmpty())
      return;
    t->Edit();
  }
  TOptieToevoegenDialoog d(t, this);
  Presenter().ShowModalForm(d);
  // The dialog cancels an unposted row when it closes, so normally nothing is left here. The check
  // makes sure that the table never stays in edit or insert state, whatever way the dialog ended.
  if (t->State() == dsEdit || t->State() == dsInsert)
    t->Cancel();
}

void TArtikelOptiesVariantenFrame::RegelVerplaatsen(TMBTable* t, bool omhoog) {
  // Option lines and variants are both moved by this method. The data module does the work on the
  // current row, told that Nummer is the key and Volgorde holds the order; the two calls differ in
  // direction only.
  if (!HeeftRijen(t) || !DataMod_Ord)
    return;
  if (omhoog)
    DataMod_Ord->RecordVolgorde_Omhoog(*t, QStringLiteral("Nummer"), QString(), QString(), true,
                                       QStringLiteral("Volgorde"), QString());
  else
    DataMod_Ord->RecordVolgorde_Omlaag(*t, QStringLiteral("Nummer"), QString(), QString(), true,
                                       QStringLiteral("Volgorde"), QString());
}

void TArtikelOptiesVariantenFrame::OptielijstNieuw() {
  RegelBewerken(Regels(GekozenLijst(ListView_Optielijsten)), true, false, false);
}
void TArtikelOptiesVariantenFrame::OptielijstWijzigen() {
  RegelBewerken(Regels(GekozenLijst(ListView_Optielijsten)), false, false, false);
}
// Deletes through OptieregelVerwijderen with list, article and line number, and not with Delete on
// the table. The table therefore has to be refreshed to lose the row, and so does the table with
// its translations if that one is open.
void TArtikelOptiesVariantenFrame::OptielijstVerwijderen() {
  const int n = GekozenLijst(ListView_Optielijsten);
  TMBTable* t = Regels(n);
  if (!HeeftRijen(t))
    return;
  OptieregelVerwijderen(OpzoekVerbinding(), n, Artikel(), t->FieldByName(QStringLiteral("Nummer")).AsInteger());
  t->Refresh();
  if (TMBTable* l = Tabel(QStringLiteral("Artikeloptieregels%1Talen_Table").arg(n)); l && l->Active())
    l->Refresh();
}
void TArtikelOptiesVariantenFrame::OptielijstOmhoog() {
  RegelVerplaatsen(Regels(GekozenLijst(ListView_Optielijsten)), true);
}
void TArtikelOptiesVariantenFrame::OptielijstOmlaag() {
  RegelVerplaatsen(Regels(GekozenLijst(ListView_Optielijsten)), false);
}

void TArtikelOptiesVariantenFrame::OptielijstNieuwAlsArtikel() {
  const int n = GekozenLijst(ListView_Optielijsten);
  if (n < 1 || Artikel() < 0)
    return;
  // The article is chosen before anything is posted, so cancelling the picker leaves pending edits
  // as they were.
  const rArtikelKeuze keuze = ArtikelKiezen();
  if (!keuze.Gekozen())
    return;
  // The new line is written through the connection, which sees posted data only; hence first the
  // pending edits, then the addition, then the refresh that makes it visible.
  AlleBestandenPosten();
  OptieregelAlsArtikelToevoegen(OpzoekVerbinding(), Artikel(), n, keuze.artikelnr, keuze.omschrijving);
  if (TMBTable* t = Regels(n))
    t->Refresh();
}

void TArtikelOptiesVariantenFrame::InfoAfbNieuw() {
  NieuweOptieAfbeelding(GekozenLijst(ListView_Optielijsten));
}
void TArtikelOptiesVariantenFrame::InfoAfbVerwijderen() {
  VerwijderOptieAfbeelding(GekozenLijst(ListView_Optielijsten));
}

// Puts a chosen picture in the folder of option pictures under the name OptieAfbeeldingBestand
// searches for. Nothing happens without a list, an article, a choice or an existing source file.
void TArtikelOptiesVariantenFrame::NieuweOptieAfbeelding(int lijst) {
  const int artikel = Artikel();
  if (lijst < 1 || artikel < 0)
    return;
  TBROpenDialog kies(QString(), ocdtPictureDefault, QString(), false);
  if (!kies.Execute(false))
    return;
  const QString bron = ExpandCompanyFolderMacro(kies.fFileName);
  if (!QFileInfo(bron).isFile())
    return;
  TBusyCursor busy;
  // The source's own extension is kept: a .png for list 3 of article 120 becomes option3_120.png.
  const QString doel = GeefMapPicturesArticlesOptions() + QStringLiteral("/option%1_%2.").arg(lijst).arg(artikel) +
                       QFileInfo(bron).suffix();
  // One size from the settings, 350 if none is set, serves as both width and height for the
  // resizing.
  const int maat = InstellingNrOphalenInt(tInstellingNr::AlgAfb_Art_Option, QString(), 350);
  ResizeImageFile(bron, doel, maat, maat, rmScale, rsAutomatic, false, true, true);
  // No field changed, so no binding will notice the new file; running the list binding again loads
  // it into the preview.
  OptielijstenKoppelen();
}

// Removes the picture in all its variants, not just the one being shown. An empty folder name ends
// it at once, as the path would otherwise start at the root.
void TArtikelOptiesVariantenFrame::VerwijderOptieAfbeelding(int lijst) {
  const int artikel = Artikel();
  const QString map = GeefMapPicturesArticlesOptions();
  if (lijst < 1 || artikel < 0 || map.isEmpty())
    return;
  // Any letter case of the four extensions: Windows installations wrote ".JPG" too.
  const QString stam = QStringLiteral("option%1_%2").arg(lijst).arg(artikel);
  // The whole file name is compared, so list 1 of article 12 does not also remove option1_123.jpg.
  for (const QString& f : QDir(map).entryList(QDir::Files))
    for (const char* e : {".jpg", ".jpeg", ".gif", ".png"})
      if (f.compare(stam + QLatin1String(e), Qt::CaseInsensitive) == 0)
        QFile::remove(map + QLatin1Char('/') + f);
  Image_InfoAfbeelding->clear();
}

// --- exclusions, dates, library choices ---------------------------------------------------------------

void TArtikelOptiesVariantenFrame::UitslNieuw() {
  TMBTable* t = Open(Tabel(QStringLiteral("artikeloptieuitsluitingsregel_Table")));
  if (!t || Artikel() < 0)
    return;
  // An exclusion starts as a row without any input and is posted at once, because conditions and
  // excluded options refer to it by its number.
  t->Insert();
  t->Post();
}
void TArtikelOptiesVariantenFrame::UitslVerwijderen() {
  if (TMBTable* t = Tabel(QStringLiteral("artikeloptieuitsluitingsregel_Table")); HeeftRijen(t))
    t->Delete();
}

namespace {
// Adds one option line to the current exclusion, either as a condition or as an excluded option;
// the two tables have the same three fields, so the name is all that differs. It needs a current
// rule and stops before the picker opens if there is none.
void UitsluitingToevoegen(const QString& tabel) {
  TMBTable* regels = Tabel(QStringLiteral("artikeloptieuitsluitingsregel_Table"));
  TMBTable* t = Open(Tabel(tabel));
  if (!HeeftRijen(regels) || !t)
    return;
  TArtikeloptieSelecteren_Dialoog d;
  // The result alone is not enough: accepting with a group heading current also gives kMrOk, but
  // leaves both numbers at -1.
  if (Presenter().ShowModalForm(d) != kMrOk || GekozenOptienr == -1 || GekozenOptieregelnr == -1)
    return;
  TBusyCursor busy;
  t->Insert();
  t->FieldByName(QStringLiteral("uitsluitnr")).SetAsInteger(regels->FieldByName(QStringLiteral("nummer")).AsInteger());
  t->FieldByName(QStringLiteral("optienr")).SetAsInteger(GekozenOptienr);
  t->FieldByName(QStringLiteral("optieregelnr")).SetAsInteger(GekozenOptieregelnr);
  // A refused post takes the new row back, so the table does not stay in insert state and block
  // what follows.
  try {
    t->Post();
  } catch (const std::exception&) {
    t->Cancel();
  }
}
}  // namespace

void TArtikelOptiesVariantenFrame::CondNieuw() {
  UitsluitingToevoegen(QStringLiteral("artikeloptieuitsluitingconditie_Table"));
}
void TArtikelOptiesVariantenFrame::CondVerwijderen() {
  if (TMBTable* t = Tabel(QStringLiteral("artikeloptieuitsluitingconditie_Table")); HeeftRijen(t))
    t->Delete();
}
void TArtikelOptiesVariantenFrame::OptieNieuw() {
  // Checked here as well as in ActiesBijwerken, so the handler keeps the rule even when it is
  // called directly.
  if (HeeftRijen(Tabel(QStringLiteral("artikeloptieuitsluitingconditie_Table"))))
    UitsluitingToevoegen(QStringLiteral("artikeloptieuitsluitingoptie_Table"));
}
void TArtikelOptiesVariantenFrame::OptieVerwijderen() {
  if (TMBTable* t = Tabel(QStringLiteral("artikeloptieuitsluitingoptie_Table")); HeeftRijen(t))
    t->Delete();
}

void TArtikelOptiesVariantenFrame::DatumNieuw() {
  // The two flags after the table say: a new row, in date mode. The dialog then shows the text
  // alone.
  RegelBewerken(Tabel(QStringLiteral("Artikeldatumtijd_Table")), true, true, false);
}
void TArtikelOptiesVariantenFrame::DatumWijzigen() {
  RegelBewerken(Tabel(QStringLiteral("Artikeldatumtijd_Table")), false, true, false);
}
void TArtikelOptiesVariantenFrame::DatumVerwijderen() {
  TMBTable* t = Tabel(QStringLiteral("Artikeldatumtijd_Table"));
  if (!HeeftRijen(t))
    return;
  // Removed through the connection with the article and entry number, so the table is refreshed to
  // show it.
  DatumregelVerwijderen(OpzoekVerbinding(), Artikel(), t->FieldByName(QStringLiteral("Nummer")).AsInteger());
  t->Refresh();
}

void TArtikelOptiesVariantenFrame::AfbNieuw() {
  TMBTable* t = Open(Tabel(QStringLiteral("artikelafbbiblio_Table")));
  if (!t || Artikel() < 0)
    return;
  // The row is already in insert state when the dialog opens, as the dialog function gets no row
  // passed to it. If it ends without kMrOk the row is cancelled; the state test skips that when
  // nothing is pending any more.
  t->Append();
  if (TOptieAfbeeldingenToevoegenDialoog() != kMrOk && (t->State() == dsInsert || t->State() == dsEdit))
    t->Cancel();
}
void TArtikelOptiesVariantenFrame::AfbWijzigen() {
  TMBTable* t = Tabel(QStringLiteral("artikelafbbiblio_Table"));
  if (!HeeftRijen(t))
    return;
  // The same pattern for an existing row, where Cancel restores the old values.
  t->Edit();
  if (TOptieAfbeeldingenToevoegenDialoog() != kMrOk && (t->State() == dsInsert || t->State() == dsEdit))
    t->Cancel();
}
void TArtikelOptiesVariantenFrame::AfbVerwijderen() {
  if (TMBTable* t = Tabel(QStringLiteral("artikelafbbiblio_Table")); HeeftRijen(t))
    t->Delete();
}

// --- variants -----------------------------------------------------------------------------------------

void TArtikelOptiesVariantenFrame::VariantTonen(int variant) {
  // Remembered before the switch below, since Artikel() answers for the variant from then on.
  // VariantenTerugNaarBasis uses it to return.
  VariantBasisArtikel = Artikel();
  if (variant < 1)
    return;
  // With a host the whole article window moves along and opens its general page. Without one only
  // the data module's current article changes.
  if (host_) {
    host_->ArtikelTonen(variant);
    host_->PaginaTonen(QStringLiteral("Algemeen"));
  } else if (DataMod_Ord) {
    DataMod_Ord->SelecteerArtikel(variant);
  }
  ActiesBijwerken();
}

void TArtikelOptiesVariantenFrame::VariantenNieuw() {
  if (Artikel() < 0)
    return;
  // Pending edits are posted before the dialog opens, so that it works from the article as it is
  // now on screen. Tag tells the dialog which task it has: 0 here, 2 in OvNieuw.
  AlleBestandenPosten();
  TVariantToevoegenDialoog d(this);
  d.Tag = 0;
  Presenter().ShowModalForm(d);
}

void TArtikelOptiesVariantenFrame::VariantenNieuwBestaand() {
  const int moeder = Artikel();
  if (moeder < 0)
    return;
  AlleBestandenPosten();
  // The host's grid updates are held only around the picker; the begin and the end must stay
  // paired, so no return may come between them.
  if (host_)
    host_->GridBijwerkenBegin();
  const QString gekozen = ArtikelSelecteren(asdtEmpty, false, false, -1, 1);
  if (host_)
    host_->GridBijwerkenEinde();
  TDbConnection& db = OpzoekVerbinding();
  // The picker gives the chosen numbers as one text. From "12, x,15" the parts 12 and 15 are
  // linked and x is skipped because it does not parse; an empty text from a cancelled picker gives
  // no parts and so no insert.
  for (const QString& deel : gekozen.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int nr = deel.trimmed().toInt(&ok);
    if (ok && nr > 0)
      db.Execute(QStringLiteral("INSERT INTO Artikelvarianten (Artikel, Volgorde, Variant) VALUES (?, 10000, ?)"),
                 {moeder, nr});
  }
  if (TMBTable* v = Tabel(QStringLiteral("Artikelvarianten_Table")); v && v->Active())
    v->Refresh();
}

// Follows the link in the current row to the variant's own article, where it is edited.
void TArtikelOptiesVariantenFrame::VariantenWijzigen() {
  TMBTable* v = Tabel(QStringLiteral("Artikelvarianten_Table"));
  if (HeeftRijen(v))
    VariantTonen(v->FieldByName(QStringLiteral("Variant")).AsInteger());
}

void TArtikelOptiesVariantenFrame::VariantenVerwijderen() {
  TMBTable* v = Tabel(QStringLiteral("Artikelvarianten_Table"));
  if (!HeeftRijen(v))
    return;
  if (ShowMessageDialog(QString(), 30914, QString(), QString(), kMsgJaNee, -1, QString(), false, 0, 30915, 30916) !=
      kMrYes)
    return;
  TBusyCursor busy;
  // The number is read while the cursor still stands on the chosen row; posting and removing may
  // both move it.
  const int variant = v->FieldByName(QStringLiteral("Variant")).AsInteger();
  AlleBestandenPosten();
  VariantArtikelVerwijderen(OpzoekVerbinding(), Artikel(), variant, LastDialogChoice == 200);
  // The article may have lost its last variant, so its own row is read again too and the host is
  // brought back to this page.
  VariantenLijstenVernieuwen(true);
}

void TArtikelOptiesVariantenFrame::VariantenOmhoog() {
  RegelVerplaatsen(Tabel(QStringLiteral("Artikelvarianten_Table")), true);
}
void TArtikelOptiesVariantenFrame::VariantenOmlaag() {
  RegelVerplaatsen(Tabel(QStringLiteral("Artikelvarianten_Table")), false);
}

void TArtikelOptiesVariantenFrame::VariantenVanMoederKopieren() {
  const int moeder = Artikel();
  if (moeder < 0 || !HeeftRijen(Tabel(QStringLiteral("Artikelvarianten_Table"))))
    return;
  // The captions are translated in the order of VariantKopieOnderdelen, as the position of a part
  // is what identifies it from here on.
  QStringList onderdelen;
  for (const QString& o : VariantKopieOnderdelen())
    onderdelen << WoordSnelVertalen(o);
  QStringList gekozen;
  bool extra = false;
  if (!InputCheckboxes(WoordSnelVertalen(QStringLiteral("Gegevens naar varianten kopiëren")), onderdelen, gekozen,
                       /*allChecked=*/true, QString(), extra))
    return;
  // The answers are position numbers as text, each turned into one bit: "0" and "2" give 1 | 4 =
  // 5. No bits means nothing was ticked, and the copy is not started.
  unsigned keuzes = 0;
  for (const QString& g : gekozen)
    keuzes |= 1u << g.toUInt();
  if (keuzes == 0)
    return;
  TBusyCursor busy;
  // The mother's values as the user sees them.
  AlleBestandenPosten();
  VariantenKopierenVanMoeder(OpzoekVerbinding(), moeder, keuzes);
  VariantenLijstenVernieuwen(false);
}

// The way back from a variant to the article it belongs to. The remembered number is used when it
// is positive, 0 asks the database for the owner, and a negative number means there is nothing to
// return to.
void TArtikelOptiesVariantenFrame::VariantenTerugNaarBasis() {
  if (VariantBasisArtikel < 0)
    return;
  TBusyCursor busy;
  int moeder = VariantBasisArtikel;
  const int huidig = Artikel();
  if (moeder == 0) {
    // The variant's owner is sought first among the plain variants and then among the option
    // variants, whose link stands in another table. If both give nothing, moeder is not positive
    // and no article is shown.
    moeder = static_cast<int>(
        OpzoekWaarde(QStringLiteral("SELECT Artikel FROM Artikelvarianten WHERE Variant = ?"), {huidig}).ToInt64());
    if (moeder <= 0)
      moeder = static_cast<int>(
          OpzoekWaarde(QStringLiteral("SELECT artikelnr FROM artikeloptievarianten2 WHERE variantartikelnr = ?"),
                       {huidig})
              .ToInt64());
  }
  if (moeder > 0) {
    if (host_) {
      host_->ArtikelTonen(moeder);
      host_->PaginaTonen(QStringLiteral("Opties && varianten"));
    } else if (DataMod_Ord) {
      DataMod_Ord->SelecteerArtikel(moeder);
    }
    // The page has to match the article just returned to before its rows can be found. Then both
    // variant tables are searched for the variant that was left, so the user sees it selected in
    // whichever list holds it.
    BinnenPaginaKiezen();
    for (const auto& [naam, veld] :
         {std::pair{"Artikelvarianten_Table", "Variant"}, std::pair{"Artikeloptievarianten_Table", "variantartikelnr"}})
      if (TMBTable* t = Open(Tabel(QLatin1String(naam))))
        t->Locate(QLatin1String(veld), {huidig});
  }
  // Spent after one use, whether an owner was found or not; the state update that follows every
  // action then hides the command.
  VariantBasisArtikel = -1;
}

// --- option variants ----------------------------------------------------------------------------------

void TArtikelOptiesVariantenFrame::OvLijstNieuw() {
  // The last flag selects the option variant mode, in which the dialog asks for the line's text
  // and no amounts.
  RegelBewerken(Regels(GekozenLijst(ListView_Optielijsten_Optievarianten)), true, false, true);
}
void TArtikelOptiesVariantenFrame::OvLijstWijzigen() {
  RegelBewerken(Regels(GekozenLijst(ListView_Optielijsten_Optievarianten)), false, false, false);
}
// The same removal as on the options page, with the number taken from this page's own list.
void TArtikelOptiesVariantenFrame::OvLijstVerwijderen() {
  const int n = GekozenLijst(ListView_Optielijsten_Optievarianten);
  TMBTable* t = Regels(n);
  if (!HeeftRijen(t))
    return;
  OptieregelVerwijderen(OpzoekVerbinding(), n, Artikel(), t->FieldByName(QStringLiteral("Nummer")).AsInteger());
  t->Refresh();
}
void TArtikelOptiesVariantenFrame::OvLijstOmhoog() {
  RegelVerplaatsen(Regels(GekozenLijst(ListView_Optielijsten_Optievarianten)), true);
}
void TArtikelOptiesVariantenFrame::OvLijstOmlaag() {
  RegelVerplaatsen(Regels(GekozenLijst(ListView_Optielijsten_Optievarianten)), false);
}

void TArtikelOptiesVariantenFrame::OvGenereren() {
  if (!DataMod_Ord)
    return;
  // Generating works on stored data, so option lines and names still being edited are posted
  // first. The table is refreshed only if it is open; otherwise it reads the new rows when the
  // page opens it.
  AlleBestandenPosten();
  DataMod_Ord->GenereerArtikelOptieVarianten();
  if (TMBTable* t = Tabel(QStringLiteral("Artikeloptievarianten_Table")); t && t->Active())
    t->Refresh();
}

// Makes a new article for the current combination: the dialog receives the owning article and the
// combination's number, and Tag 2 marks the task.
void TArtikelOptiesVariantenFrame::OvNieuw() {
  TMBTable* ov = Tabel(QStringLiteral("Artikeloptievarianten_Table"));
  if (!HeeftRijen(ov))
    return;
  TVariantToevoegenDialoog d(this, Artikel(), ov->FieldByName(QStringLiteral("nummer")).AsInteger());
  d.Tag = 2;
  Presenter().ShowModalForm(d);
}

void TArtikelOptiesVariantenFrame::OvNieuwBestaand() {
  TMBTable* ov = Tabel(QStringLiteral("Artikeloptievarianten_Table"));
  if (!HeeftRijen(ov))
    return;
  // Noted before the picker opens, so the update goes to the combination that was current when the
  // user pressed the button. That row exists already and only receives the article's number; no
  // row is inserted.
  const int nummer = ov->FieldByName(QStringLiteral("nummer")).AsInteger();
  const QString gekozen = ArtikelSelecteren(asdtEmpty, false, false, -1, 1);
  for (const QString& deel : gekozen.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const int nr = deel.trimmed().toInt();
    if (nr > 0)
      OpzoekVerbinding().Execute(
          QStringLiteral("UPDATE artikeloptievarianten2 SET variantartikelnr = ? WHERE artikelnr = ? AND nummer = ?"),
          {nr, Artikel(), nummer});
  }
  ov->Refresh();
}

// Opens the article linked to the current combination, in the same way as for a plain variant.
void TArtikelOptiesVariantenFrame::OvWijzigen() {
  TMBTable* ov = Tabel(QStringLiteral("Artikeloptievarianten_Table"));
  if (HeeftRijen(ov))
    VariantTonen(ov->FieldByName(QStringLiteral("variantartikelnr")).AsInteger());
}

void TArtikelOptiesVariantenFrame::OvVerwijderen() {
  TMBTable* ov = Tabel(QStringLiteral("Artikeloptievarianten_Table"));
  if (!HeeftRijen(ov))
    return;
  if (ShowMessageDialog(QString(), 30914, QString(), QString(), kMsgJaNee, -1, QString(), false, 0, 30915, 30916) !=
      kMrYes)
    return;
  TBusyCursor busy;
  // Both numbers come from the current row, so they are read before posting can move the cursor.
  // The combination's number goes along as an extra argument, which the removal of a plain variant
  // leaves out.
  const int variant = ov->FieldByName(QStringLiteral("variantartikelnr")).AsInteger();
  const int nummer = ov->FieldByName(QStringLiteral("nummer")).AsInteger();
  AlleBestandenPosten();
  VariantArtikelVerwijderen(OpzoekVerbinding(), Artikel(), variant, LastDialogChoice == 200, nummer);
  VariantenLijstenVernieuwen(true);
}

// Call this after variants were changed through the connection. It reads the article and the open
// variant tables again and updates the actions; paginaTonen also asks the host, if there is one,
// to show this page.
void TArtikelOptiesVariantenFrame::VariantenLijstenVernieuwen(bool paginaTonen) {
  // The article's own row may have changed under it (its mark, its type).
  if (TMBTable* art = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr; HeeftRijen(art)) {
    // The number is kept aside because the refresh may leave the cursor on another article; Locate
    // then puts it back.
    const int artikel = Artikel();
    art->Refresh();
    art->Locate(QStringLiteral("Nummer"), {artikel});
  }
  // Closed tables are skipped, as they read fresh data when they are opened.
  for (const char* naam : {"Artikelvarianten_Table", "Artikeloptievarianten_Table", "ArtikelBestandNG_Table"})
    if (TMBTable* t = Tabel(QLatin1String(naam)); t && t->Active())
      t->Refresh();
  if (host_ && paginaTonen)
    host_->PaginaTonen(QStringLiteral("Opties && varianten"));
  ActiesBijwerken();
}

// --- the type change to option variant --------------------------------------------------------------

namespace {

// What becomes of the variants of an article that turns option variant: the
// task dialog's command pressed (100..102), or -1 when it was closed.
int TypeWijzigingVragen() {
  rMessageDialogRequest r;
  r.title = WoordSnelVertalen(QStringLiteral("Omzetten naar Optievariant"));
  r.instruction = r.title;
  r.icon = tDialogIcon::diWarning;
  r.content = GeefBericht(QStringLiteral("31078"));
  r.commandLinks = true;
  r.buttons = {{100, WoordSnelVertalen(QStringLiteral("Bestaande varianten omzetten naar optievarianten."))},
               {101, WoordSnelVertalen(QStringLiteral(
                         "Bestaande varianten verwijderen. Hierbij worden niet alleen de koppelingen met de "
                         "varianten verwijderd, maar ook de volledige artikelen (varianten). Dit zelfs als ze aan "
                         "andere artikelen gekoppeld zijn."))},
               {102, WoordSnelVertalen(QStringLiteral("Dit artikel niet omzetten naar het type Optievariant, maar "
                                                      "terug zetten naar het type Standaard."))}};
  // The default is the choice that leaves the variants in place and gives up the conversion, so a
  // quick Enter does no harm to data.
  r.defaultButton = 102;
  r.footer = QStringLiteral("Msg 31078");
  r.footerIcon = tDialogIcon::diInformation;
  return Presenter().ShowMessageDialog(r).button;
}

}  // namespace

// Carries out a change of article type and returns the type that holds in the end, which can
// differ from the one asked for. Without a current article it returns the request untouched. The
// type is written either by one of the conversions or by the plain edit below them, never by both.
int TArtikelOptiesVariantenFrame::cxDBLookupComboBox8PropertiesValidate(int nieuwType) {
  TMBTable* art = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
  if (!HeeftRijen(art))
    return nieuwType;
  const int artikel = Artikel();
  int type = nieuwType;
  try {
    // The question whether there are variants goes to the database, so pending work has to be
    // posted before it is asked.
    AlleBestandenPosten();
    bool vastgelegd = false;  // the conversion wrote the type with its own work
    // Only a change to type 3 with at least one variant needs a decision. The query yields null
    // when there is no row, and the type is then simply written further down.
    if (nieuwType == 3 &&
        !OpzoekWaarde(QStringLiteral("SELECT 1 FROM Artikelvarianten WHERE Artikel = ? LIMIT 1"), {artikel}).IsNull()) {
      // The two drastic choices ask for a second confirmation and set vastgelegd only after their
      // work has succeeded. If that is declined, type is still 3 and vastgelegd false, so the type
      // is written without touching the variants.
      switch (TypeWijzigingVragen()) {
        case 100:
          if (ShowMessageDialog(QString(), 31079, QString(), QString(), kMsgJaNee) == kMrYes) {
            TBusyCursor busy;
            VariantenNaarOptievariantenOmzetten(OpzoekVerbinding(), artikel,
                                                WoordSnelVertalen(QStringLiteral("Varianten")));
            vastgelegd = true;
          }
          break;
        case 101:
          if (ShowMessageDialog(QString(), 31080, QString(), QString(), kMsgJaNee, 31081) == kMrYes) {
            TBusyCursor busy;
            AlleVariantenVerwijderen(OpzoekVerbinding(), artikel);
            vastgelegd = true;
          }
          break;
        case 102:
          type = 0;  // back to "Standaard"
          break;
        default:
          break;  // closed, or a confirmation declined: option variant, the variants untouched
      }
    }
    // The conversion wrote outside the tables, so the article, the variants and the open option
    // lists are all read again. Otherwise the row is edited only if the type really differs, which
    // avoids an empty post.
    if (vastgelegd) {
      VariantenLijstenVernieuwen(false);
      for (int n = 1; n <= kOptielijsten; ++n)
        if (TMBTable* t = Regels(n); t && t->Active())
          t->Refresh();
    } else if (art->FieldByName(QStringLiteral("articletype")).AsInteger() != type) {
      art->Edit();
      art->FieldByName(QStringLiteral("articletype")).SetAsInteger(type);
      art->Post();
    }
  } catch (const std::exception& e) {
    Fout(e);
    // The article row is taken out of edit state before the refresh, and the type is read from it
    // afterwards, so the caller gets the type the row holds after the failure and not the one that
    // was asked for.
    if (art->State() == dsEdit || art->State() == dsInsert)
      art->Cancel();
    VariantenLijstenVernieuwen(false);
    type = art->FieldByName(QStringLiteral("articletype")).AsInteger();
  }
  // Runs after success and failure alike: first the page that fits the type now in the row, then
  // the option variant lists on it.
  BinnenPaginaKiezen();
  OptievariantlijstenKoppelen();
  return type;
}

}  // namespace brevanto
