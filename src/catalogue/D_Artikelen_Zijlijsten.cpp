// The article window's side lists, field commands and free-field values:
// the lists placed on their pages, the window's commands of those lists
// handed to the side-list unit, and the controls that follow the article's
// switches.
#include "catalogue/D_Artikelen.h"

#include "catalogue/Frame_ArtikelZijlijst.h"
#include "catalogue/U_ArtikelZijlijstCommandos.h"
#include "catalogue/U_ArtikelZijlijsten.h"
#include "catalogue/U_CatalogusVensters.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "foundation/U_BusyCursor.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/D_RTFViewer.h"
#include "relations/U_RelatieVensters.h"
#include "relations/U_SpreadSheetBestand.h"
#include "shell/services/U_CentralModule.h"
#include "shopconfig/U_WinkelVensters.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QLayout>
#include <QScopeGuard>
#include <QTabWidget>

namespace brevanto {

namespace {

// The window's class; the catalogue's opener of the same name hides it.
using TVenster = class TArtikelenDialoog;

// Object name by which Eenheid finds the unit among the window's direct children. The unit has to
// carry this name, because a failed lookup makes Eenheid build another unit and place all lists
// again.
const QString kEenheid = QStringLiteral("ArtikelZijlijstCommandos");

// Builds one side list and puts it on the content widget of the named page. Returns null when the
// page, its layout or the dataset is absent, so a caller that goes on to configure the panel must
// test the result; the others can ignore it.
TArtikelZijlijstPaneel* Paneel(TVenster& v, const QString& pagina, const QString& titel, const QString& naam,
                               TDataSet* lijst, std::initializer_list<const char*> acties,
                               const QStringList& kolommen) {
  QWidget* inhoud = v.PaginaInhoud(pagina);
  if (!inhoud || !inhoud->layout() || !lijst)
    return nullptr;
  // Putting the panel in the page's layout below makes the page its Qt parent, so it is destroyed
  // with the page and callers never delete the returned pointer.
  auto* p = new TArtikelZijlijstPaneel(titel, naam, lijst, inhoud);
  for (const char* a : acties) {
    QAction* actie = v.Actie(QString::fromLatin1(a));
    // The window's own action of this name comes first and the central module's is the fallback.
    // Knop is called either way, so it gets a null action when neither supplies one.
    if (!actie && CentralModule)
      actie = CentralModule->Actie(QString::fromLatin1(a));
    const QString naam = QString::fromLatin1(a);
    // The flag is true for the copy and paste commands, recognised by the end of the name,
    // case-sensitively: "Action_Bewerken_Crossmarketingkopieren" gives true,
    // "Action_CombArt_Nieuw" gives false.
    p->Knop(actie, naam.endsWith(QLatin1String("kopieren")) || naam.endsWith(QLatin1String("plakken")));
  }
  p->Kolommen(kolommen);
  // Set on every panel, though among the lists placed here only the article combinations show this
  // column.
  p->View->SetColumnCaption(QStringLiteral("Bijaantalvan"), QStringLiteral("Bij aantal van"));
  // Above the page's closing stretch, under its fields.
  auto* layout = qobject_cast<QBoxLayout*>(inhoud->layout());
  // With three items in the layout laatste is 2; if item 2 is the stretch, the panel is inserted
  // at 2 and the stretch moves to 3. An empty layout or one that is not a box layout gives -1 and
  // takes the plain addWidget path. Either way, panels on the same page end up in the order of the
  // calls.
  const int laatste = layout ? layout->count() - 1 : -1;
  if (layout && laatste >= 0 && layout->itemAt(laatste)->spacerItem())
    layout->insertWidget(laatste, p);
  else
    inhoud->layout()->addWidget(p);
  return p;
}

// The lists on their pages, once.
void LijstenPlaatsen(TVenster& v) {
  // The data module has to exist by the time the unit is first asked for: Eenheid calls this
  // function only while creating the unit, so lists not placed then are not placed later.
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm)
    return;
  // The other suppliers under the main supplier of the general page.
  Paneel(v, QStringLiteral("Algemeen"), QStringLiteral("Overige leveranciers"), QStringLiteral("OverigeLeveranciers"),
         dm->Artikelleveranciers_Table,
         {"Action_Bewerken_Overigeleveranciers_Nieuw", "Action_Bewerken_Overigeleveranciers_Verwijderen"},
         {"Leveranciernr", "Bedrijfsnaam"});
  Paneel(v, QStringLiteral("Transport"), QStringLiteral("Uitgesloten bezorgvormen"),
         QStringLiteral("Bezorgvormuitsluitingen"), dm->ArtikelbezorgvormUitsluiten_Table,
         {"Action_Bezorgvorm_Nieuw", "Action_Bezorgvorm_Wijzigen", "Action_Bezorgvorm_Verwijderen"},
         {"Bezorgvormomschrijving"});
  // Two lists share this page; the order of these calls puts the special prices above the extra
  // levies.
  Paneel(v, QStringLiteral("Kortingen"), QStringLiteral("Speciale prijzen"), QStringLiteral("SpecialePrijzen"),
         dm->Artikelprijzen_Table,
         {"Action_SpecialePrijzen_Nieuw", "Action_SpecialePrijzen_Wijzigen", "Action_Bijzondereprijzen_Verwijderen"},
         {"PrijssoortOmschrijving", "Prijs"});
  Paneel(v, QStringLiteral("Kortingen"), QStringLiteral("Extra heffingen"), QStringLiteral("Extraheffingen"),
         dm->ArtEcotaxes_Table,
         {"Action_Extraheffingen_Nieuw", "Action_Extraheffingen_Wijzigen", "Action_Extraheffingen_Verwijderen"},
         {"Naam", "Heffing"});
  // Paneel returns null when the page is absent, hence the test before in-place editing is
  // switched on.
  if (auto* p = Paneel(v, QStringLiteral("Multishop prijzen"), QStringLiteral("Multishop prijzen"),
                       QStringLiteral("Multishopprijzen"), dm->artikelmultishopprijs_Table,
                       {"Action_Multishopprijs_Nieuw", "Action_Multishopprijs_Verwijderen"},
                       {"multishopnr", "multishop", "verkoopprijs", "adviesprijs"}))
    p->InPlaatsBewerken(true);
  Paneel(v, QStringLiteral("Cross-marketing"), QStringLiteral("Cross-marketing"), QStringLiteral("Crossmarketing"),
         dm->ArtikelenCM_Table,
         {"Action_Bewerken_CrossmarketingArtToevoegen", "Action_Bewerken_CrossmarketingArtVerwijderen",
          "Action_Bewerken_Crossmarketingkopieren", "Action_Bewerken_Crossmarketingplakken"},
         {"Omschrijving", "Maat", "Artikelcode", "Volgorde"});
  Paneel(v, QStringLiteral("Artikelcombinaties"), QStringLiteral("Artikelcombinaties"),
         QStringLiteral("Artikelcombinaties"), dm->Artikelcombinatie_Table,
         {"Action_CombArt_Nieuw", "Action_CombArt_Wijzigen", "Action_CombArt_Verwijderen",
          "Action_Bewerken_Combinatieskopieren", "Action_Bewerken_Combinatiesplakken"},
         {"Omschrijving", "Maat", "Bijaantalvan", "Prijs"});
  Paneel(v, QStringLiteral("Reviews"), QStringLiteral("Reviews"), QStringLiteral("Reviews"), dm->Artikelreviews_Table,
         {"Action_Reviews_Verwijderen"}, {"Datum", "Naam", "Titel", "Beoordeling", "Tonen", "Taal"});
  Paneel(v, QStringLiteral("Betalingswijzen"), QStringLiteral("Uitgesloten betalingswijzen"),
         QStringLiteral("Betalingsuitsluitingen"), dm->Artikelbetaalwuitsl_Table,
         {"Action_Betalingswijzen_Nieuw", "Action_Betalingswijzen_Wijzigen", "Action_Betalingwijzen_Verwijderen"},
         {"betaalwijzeomschrijving"});
  Paneel(v, QStringLiteral("Samenstelling"), QStringLiteral("Samengestelde deelleveringen"),
         QStringLiteral("SamengesteldeDeelleveringen"), dm->artsmengstlddeellevrng_Table,
         {"Action_SamengesteldeDeelleveringen_Nieuw", "Action_SamengesteldeDeelleveringen_Wijzigen",
          "Action_SamengesteldeDeelleveringen_Verwijderen"},
         {"Omschrijving", "aantal", "dagendeellevrng"});
  // Action_Openen is the one command here that ZijlijstCommando carries out itself instead of
  // passing it to the unit.
  Paneel(v, QStringLiteral("Extra documenten"), QStringLiteral("Extra documenten"), QStringLiteral("ExtraDocumenten"),
         dm->ArtikelExtraDoc_Table,
         {"Action_ExtraDocumenten_Nieuw", "Action_ExtraDocumenten_Verwijderen", "Action_Openen"}, {"Pad"});
  // This list has no commands at all: its values are changed in the grid itself, and
  // ArtikelenVrijeVeldenTonen brings its rows up to date for the current article.
  if (auto* p = Paneel(v, QStringLiteral("Vrije velden / Feeds"), QStringLiteral("Vrije velden"),
                       QStringLiteral("VrijeVelden"), dm->Artfreefields_Table, {}, {"defdescription", "description"}))
    p->InPlaatsBewerken(true);
}

// The switches whose controls follow the article: the payment and delivery
// exclusions with their commands, and the discount form's data.
void SchakelaarsVolgen(TVenster& v) {
  // Each check box is paired by object name with the group it governs, which shows only while the
  // box is ticked. A pair with either half missing is skipped.
  const struct {
    const char *schakelaar, *lijst;
  } uitsluitingen[] = {{"Veld_betaalwijzeuitsl", "Group_Betalingsuitsluitingen"},
                       {"Veld_Bezorgvormuitsl", "Group_Bezorgvormuitsluitingen"}};
  for (const auto& u : uitsluitingen)
    if (auto* uitsluiten = v.findChild<QCheckBox*>(QString::fromLatin1(u.schakelaar)))
      if (QWidget* lijst = v.findChild<QWidget*>(QString::fromLatin1(u.lijst)))
        lijst->setVisible(uitsluiten->isChecked());
  if (auto* koppelen = v.findChild<QCheckBox*>(QStringLiteral("Veld_discountformlink")))
    if (QWidget* vorm = v.findChild<QWidget*>(QStringLiteral("Veld_discountformlinked"))) {
      vorm->setVisible(koppelen->isChecked());
      // A form layout keeps the label as a separate widget, so hiding only the field would leave
      // its caption standing. The parent is not null here, since findChild returns only
      // descendants of the window; a parent with another kind of layout simply has no label to
      // follow.
      if (auto* form = qobject_cast<QFormLayout*>(vorm->parentWidget()->layout()))
        if (QWidget* label = form->labelForField(vorm))
          label->setVisible(koppelen->isChecked());
    }
}

// Returns the window's side-list unit, creating it on first use. Creation also sets the hooks,
// places the lists and connects the check boxes, so this work is done once per window and
// whichever entry point comes first triggers it.
TArtikelZijlijstCommandos& Eenheid(TVenster& v) {
  if (auto* z = v.findChild<TArtikelZijlijstCommandos*>(kEenheid, Qt::FindDirectChildrenOnly))
    return *z;
  auto* z = new TArtikelZijlijstCommandos(&v, &v);
  // The dialogs and viewers are reached through these hooks. They are filled before the unit is
  // first returned, so no command started through ZijlijstCommando runs without them.
  z->SpecialePrijsDialoog = [] { return TSpecialePrijzenWijzigenDialoog(); };
  z->ExtraheffingDialoog = [] { return TExtraheffingenWijzigenDialoog(); };
  z->CombinatieDialoog = [] { return TCombinatieartikelWijzigenDialoog(); };
  z->DeelleveringDialoog = [] { return TArtikelSamengesteldDeelleveringDialoog(); };
  z->BetalingswijzenDialoog = [] { return TBetalingswijzenDialoog(); };
  z->ArtikeloverzichtTonen = [](int artikel) { TArtikeloverzichtDialoog(artikel); };
  z->SpreadsheetTonen = [](const QString& bestand) { SpreadSheetBestandTonen(bestand, QChar(), QLatin1Char('\'')); };
  // A cross-marketing or combination copy leaves the window's options or
  // attributes copy no longer ready: one thing to paste at a time.
  z->AndereKopieenWissen = [&v] {
    // The kind is read from the paste store: dkCombinatie if a combination can be pasted,
    // otherwise dkCrossmarketing. The state must be set before KopieActiesBijwerken, which brings
    // the copy actions in line with it.
    v.KopieStaat.DeelKopieZetten(TePlakkenZijlijst().KanCombinatiePlakken() ? tDeelKopie::dkCombinatie
                                                                            : tDeelKopie::dkCrossmarketing);
    v.KopieActiesBijwerken();
  };
  LijstenPlaatsen(v);
  // toggled also fires when code changes the box, for instance when another article's value is
  // loaded, so visibility follows the data and not just the user's clicks.
  for (const char* naam : {"Veld_betaalwijzeuitsl", "Veld_Bezorgvormuitsl", "Veld_discountformlink"})
    if (auto* box = v.findChild<QCheckBox*>(QString::fromLatin1(naam)))
      QObject::connect(box, &QCheckBox::toggled, &v, [&v] { SchakelaarsVolgen(v); });
  // Ticking "Geen kortingscategorie toepassen" clears the category, and
  // unticking gives an empty one "Levend", while the user edits the article
  // in this window.
  if (auto* geenKorting = v.findChild<QCheckBox*>(QStringLiteral("Veld_GeenKorting")))
    QObject::connect(geenKorting, &QCheckBox::clicked, &v, [&v](bool aan) {
      // clicked, unlike toggled, is emitted only for a user's action and not for setChecked, so
      // showing another article does not rewrite its discount category.
      TDataSet* art = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
      // The category is written only into a record already in edit or insert state; this handler
      // does not start an edit itself.
      if (!art || QApplication::activeWindow() != &v || (art->State() != dsEdit && art->State() != dsInsert))
        return;
      TField& categorie = art->FieldByName(QStringLiteral("LevendDoodOfBijzMat"));
      categorie.SetValue(KortingscategorieNaSchakelaar(aan, categorie.Value()));
    });
  return *z;
}

}  // namespace

// Brings everything around the side lists in line with the current article. The unit must update
// its own actions first, because their enabled state is then copied to the window's actions of the
// same object name; in the reverse order the window would show the previous state.
void TArtikelenDialoog::ZijlijstenBijwerken() {
  TArtikelZijlijstCommandos& z = Eenheid(*this);
  z.Bijwerken();
  // The window's own actions of these commands follow the unit's enabling.
  for (QAction* eigen : z.Acties())
    if (QAction* a = Actie(eigen->objectName()))
      a->setEnabled(eigen->isEnabled());
  // Called explicitly because toggled is silent when the box keeps its value, and a newly created
  // unit has had no signal yet.
  SchakelaarsVolgen(*this);
  for (auto* p : findChildren<TArtikelZijlijstPaneel*>())
    p->KolommenToepassen();
}

// Runs a side-list command by its action name. A name the unit does not know runs nothing, but the
// lists and actions are still refreshed.
void TArtikelenDialoog::ZijlijstCommando(const QString& actie) {
  TArtikelZijlijstCommandos& z = Eenheid(*this);
  if (actie == QLatin1String("Action_Openen")) {
    // The current extra document in the program's RTF viewer.
    TDataSet* docs = DataMod_Ord ? DataMod_Ord->ArtikelExtraDoc_Table : nullptr;
    // With the dataset closed or without documents there is no current path to read, so no viewer
    // opens.
    if (docs && docs->Active() && !docs->IsEmpty())
      RTFDocumentTonen(docs->FieldByName(QStringLiteral("Pad")).AsString(), /*readOnly=*/false);
  } else if (QAction* a = z.Actie(actie)) {
    a->trigger();
  }
  // Comes after the command, so that the enabling and visibility reflect what it changed.
  ZijlijstenBijwerken();
}

// Brings the free-field rows up to date for the current article and shows them from the first row.
// It does nothing while the window is closing or hidden, or when no article is current.
void TArtikelenDialoog::ArtikelenVrijeVeldenTonen() {
  // Only while "Vrije velden / Feeds" is the page in view.
  if (ClosingForm || !isVisible() || HuidigePagina() != QLatin1String("Media") ||
      LG_Tabs_Media->currentWidget() != Pagina(QStringLiteral("Vrije velden / Feeds")))
    return;
  TDataMod_Ord* dm = DataMod_Ord;
  TDataSet* art = Artikelen();
  const int artikel = HuidigArtikelNummer();
  // An article number of 0 or below, such as -1, counts as no article, so no values are updated
  // for it.
  if (!dm || !art || art->IsEmpty() || artikel == 0 || artikel < 0)
    return;
  const TBusyCursor bezig;
  TMBTable* waarden = dm->Artfreefields_Table;
  waarden->DisableControls();
  // The guard undoes DisableControls on every way out, including an exception from Open, Post or
  // the update; otherwise the grid would stay frozen.
  const auto terug = qScopeGuard([waarden] { waarden->EnableControls(); });
  if (!waarden->Active())
    waarden->Open();
  // A value still being edited in the grid is stored first, so that it is in the table before the
  // update and the Refresh.
  if (waarden->State() == dsEdit || waarden->State() == dsInsert)
    waarden->Post();
  // The update works over a connection and not through this dataset, so its result becomes visible
  // only with the Refresh that follows.
  ArtikelVrijeVeldenBijwerken(OpzoekVerbinding(), artikel);
  waarden->Refresh();
  waarden->First();
}

}  // namespace brevanto
