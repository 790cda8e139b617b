// The customers window's construction: the grid and its filter panel, the
// eleven pages with their controls bound to the customer, its addresses and
// its contact persons, the child lists, and the ribbon.
#include "relations/D_Klanten.h"

#include "catalogue/options/D_OptieToevoegen.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSet.h"
#include "platform/db/U_DbConnection.h"
#include "platform/ui/U_DBLookupEdit.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_LookupCombo.h"
#include "platform/ui/U_Presenter.h"
#include "platform/ui/U_Ribbon.h"
#include "platform/ui/U_brcxScrollBox.h"
#include "relations/Frame_BestandenPanel.h"
#include "shell/services/U_CentralModule.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace brevanto {

namespace {

// The "not available yet" message and its explanation.
constexpr int kMsgNietBeschikbaar = 31596;

// vKlantLookup: another customer, looked up by its company a page at a time.
enum tSoort { vTekst, vHoofdletters, vMemo, vVink, vBedrag, vGetal, vDatum, vLookup, vKlantLookup, vAlleenLezen };
// Which record a control shows.
enum tBron { bKlant, bAdres, bContact };

// One row describes one control; VeldenMaken walks the table and builds label, control, binding
// and button from it. A new plain field therefore needs only a row here, provided its page exists.
struct rVeld {
  // The untranslated page title, the key under which PaginaMaken stored the page. VeldenMaken
  // passes over a row whose page is not found.
  const char* pagina;
  // Rows with the same page and group share one box, even when other groups stand between them.
  // The box takes the place of its first row: the customer's Barcode joins the box that
  // Bedrijfsnaam opened.
  const char* groep;
  // A closing colon is taken off before translation and put back after it, so the dictionary text
  // is looked up without one.
  const char* label;
  // The field name in the table that bron selects. It also goes into the control's object name,
  // and a few names are compared literally in VeldenMaken to attach a button or fill a member.
  const char* veld;
  // Decides the widget class. Some members are filled with a static_cast to QLineEdit, so the kind
  // of those rows cannot be changed to another widget without changing the cast.
  tSoort soort;
  tBron bron = bKlant;
  const char* lookup = nullptr;  // the lookup's name (vLookup)
  // The clear button: 0 none, 1 clears without posting, 2 clears and posts.
  int wissen = 0;
};

// The controls by page and group, in the order they show.
const rVeld kVelden[] = {
    {"Algemeen", "Klant", "Bedrijfsnaam:", "Bedrijfsnaam", vTekst},
    {"Algemeen", "Klant", "Trefwoord:", "Trefwoord", vHoofdletters},
    {"Algemeen", "Contactpersoon", "Voorletters:", "Voorletters", vTekst, bContact},
    {"Algemeen", "Contactpersoon", "Voornaam:", "Voornaam", vTekst, bContact},
    {"Algemeen", "Contactpersoon", "Tussenvoegsel:", "Tussenvoegsel", vTekst, bContact},
    {"Algemeen", "Contactpersoon", "Achternaam:", "Achternaam", vTekst, bContact},
    {"Algemeen", "Communicatie", "E-mail:", "EMail", vTekst},
    {"Algemeen", "Communicatie", "Nieuwsbrief", "Nieuwsbrief", vVink},
    {"Algemeen", "Communicatie", "Afgemeld voor nieuwsbrief", "nieuwsbriefafgemeld", vVink},
    {"Algemeen", "Communicatie", "Website:", "Website", vTekst},
    {"Algemeen", "Communicatie", "Geen automatisch reviewverzoek", "geenautoreview", vVink},
    {"Algemeen", "Communicatie", "Geen automatisch e-mailcampagnes", "geenautomailcampagne", vVink},
    {"Algemeen", "Klant", "Rekeningnummer:", "Rekeningnr", vTekst},
    {"Algemeen", "Klant", "Barcode:", "Barcode", vTekst},

    {"Adressen", "Adres", "Adrestype:", "Adrestype", vLookup, bAdres, "Adrestypes"},
    {"Adressen", "Adres", "Omschrijving:", "Omschrijving", vTekst, bAdres},
    {"Adressen", "Adres", "Straat:", "Straat", vTekst, bAdres},
    {"Adressen", "Adres", "Huisnummer:", "Huisnummer", vTekst, bAdres},
    {"Adressen", "Adres", "Toevoeging:", "Huisnrtoevoeging", vTekst, bAdres},
    {"Adressen", "Adres", "Postcode:", "Postcode", vTekst, bAdres},
    {"Adressen", "Adres", "Plaats:", "Plaats", vTekst, bAdres},
    {"Adressen", "Adres", "Land:", "Land", vLookup, bAdres, "Landen"},
    {"Adressen", "Adres", "Telefoon:", "Telefoon", vTekst, bAdres},
    {"Adressen", "Adres", "Mobiele telefoon:", "MobieleTelefoon", vTekst, bAdres},
    {"Adressen", "Adres", "Fax:", "Fax", vTekst, bAdres},
    {"Adressen", "Adres", "Skype:", "Skype", vTekst, bAdres},
    {"Adressen", "Contactgegevens in online account voor afleveradres", "Aanhef:", "adresaanhef", vTekst, bAdres},
    {"Adressen", "Contactgegevens in online account voor afleveradres", "Voornaam:", "voornaam", vTekst, bAdres},
    {"Adressen", "Contactgegevens in online account voor afleveradres", "Achternaam:", "achternaam", vTekst, bAdres},
    {"Adressen", "Contactgegevens in online account voor afleveradres", "E-mail:", "email", vTekst, bAdres},
    {"Adressen", "Contactgegevens in online account voor afleveradres", "Geslacht:", "gender", vLookup, bAdres,
     "Geslacht"},

    {"Naam", "Naam", "Trefwoord:", "Trefwoord", vHoofdletters, bContact},
    {"Naam", "Naam", "Aanhef:", "Aanhef", vTekst, bContact},
    {"Naam", "Naam", "Aanhef adres:", "Adresaanhef", vTekst, bContact},
    {"Naam", "Naam", "Titel:", "Titel", vTekst, bContact},
    {"Naam", "Naam", "Voorletters:", "Voorletters", vTekst, bContact},
    {"Naam", "Naam", "Voornaam:", "Voornaam", vTekst, bContact},
    {"Naam", "Naam", "Tussenvoegsel:", "Tussenvoegsel", vTekst, bContact},
    {"Naam", "Naam", "Achternaam:", "Achternaam", vTekst, bContact},
    {"Naam", "Naam", "Achtervoegsel:", "Achtervoegsel", vTekst, bContact},
    {"Naam", "Naam", "Geboortedatum:", "Geboortedatum", vDatum, bContact},
    {"Naam", "Naam", "Geslacht:", "gender", vLookup, bContact, "Geslacht"},
    {"Contact", "Contact", "Functie:", "Functie", vTekst, bContact},
    {"Contact", "Contact", "Afdeling:", "Afdeling", vTekst, bContact},
    {"Contact", "Contact", "Telefoon:", "Telefoon", vTekst, bContact},
    {"Contact", "Contact", "Mobiele telefoon:", "MobieleTelefoon", vTekst, bContact},
    {"Contact", "Contact", "Fax:", "Fax", vTekst, bContact},
    {"Contact", "Contact", "E-mail:", "EMail", vTekst, bContact},
    {"Contact", "Contact", "Skype:", "Skype", vTekst, bContact},

    {"Financieel", "Prijzen en kortingen", "Speciale klantgroep:", "Prijssoort", vLookup, bKlant, "Prijssoort", 1},
    {"Financieel", "Prijzen en kortingen", "Kortingsvorm:", "Kortingsvorm", vLookup, bKlant, "Kortingsvormen", 1},
    {"Financieel", "Prijzen en kortingen", "Kortingsvorm geldig tot:", "discountformend", vDatum},
    {"Financieel", "Prijzen en kortingen", "Assortimentsuitsluiting:", "assortimentsuitsluiting", vLookup, bKlant,
     "Assortimentsuitsluiting", 2},
    {"Financieel", "Prijzen en kortingen", "Artikelgroepuitsluiting:", "artikelgroepuitsluiting", vLookup, bKlant,
     "Artikelgroepuitsluiting", 2},
    {"Financieel", "Prijzen en kortingen", "Ordertoeslag:", "ordertoeslag", vBedrag},
    {"Financieel", "Prijzen en kortingen", "Ordertoeslag procentueel", "ordertoeslagprocentueel", vVink},
    {"Financieel", "Levering", "Soort levering:", "Levering", vLookup, bKlant, "Levering"},
    {"Financieel", "Levering", "Taal:", "Taalcode", vLookup, bKlant, "Talen"},
    {"Financieel", "Levering", "Intrastat", "Intrastat", vVink},
    {"Financieel", "Levering", "Intrastat land:", "Intrastatland", vLookup, bKlant, "ISOlanden"},
    {"Financieel", "Betaling", "Kredietlimiet:", "Kredietlimiet", vBedrag},
    {"Financieel", "Betaling", "Betalingsinfo:", "Betalinginfo", vTekst},
    {"Financieel", "Betaling", "Betalingstermijn:", "paymentterm", vLookup, bKlant, "Betalingstermijnen", 1},
    {"Financieel", "Betaling", "KvK-nummer:", "Kvk", vTekst},
    {"Financieel", "Betaling", "E-mail voor facturen:", "emailvoorfactuur", vTekst},
    {"Financieel", "Betaling", "Extern debiteurnummer:", "extdebiteurnr", vGetal, bKlant, nullptr, 2},
    {"Financieel", "Betaling", "Waarschuwing tonen in Verkopen venster", "waarschuwingbijverkopen", vVink},
    {"Financieel", "Declaratietegoed", "Declaratietegoed:", "Declaratietegoed", vBedrag},

    {"Bijzonderheden", "Bijzonderheden", "Bijzonderheden:", "Bijzonderheden", vMemo},
    {"Bijzonderheden", "Relatie", "Moederbedrijf:", "Moederbedrijf", vKlantLookup, bKlant, nullptr, 1},
    {"Bijzonderheden", "Relatie", "Relatiebeheerder:", "BedrContactpersoon", vLookup, bKlant, "Werknemers", 1},
    {"Bijzonderheden", "Administratie", "BTW-nummer:", "BTWnr", vTekst},
    {"Bijzonderheden", "Administratie", "Debiteurnummer:", "Debiteurnr", vGetal},
    {"Bijzonderheden", "Administratie", "Internnummer:", "Nummer", vAlleenLezen},

    {"Afwijkende documenten", "Documenten", "Voetnoot verkoopdocumenten:", "Verkoopdocvoetnoot", vLookup, bKlant,
     "Docteksten", 1},
    {"Afwijkende documenten", "Documenten", "Factuur:", "Fact", vLookup, bKlant, "DocumentenBijz", 1},
    {"Afwijkende documenten", "Documenten", "Factuur intracommunautair:", "FactIntra", vLookup, bKlant,
     "DocumentenBijz", 1},
    {"Afwijkende documenten", "Documenten", "Kopiefactuur:", "Factcopy", vLookup, bKlant, "DocumentenBijz", 1},
    {"Afwijkende documenten", "Documenten", "Kopiefactuur intracommunautair:", "FactcopyIntra", vLookup, bKlant,
     "DocumentenBijz", 1},
    {"Afwijkende documenten", "Documenten", "Factuurherinnering:", "Factherinnering", vLookup, bKlant, "DocumentenBijz",
     1},
    {"Afwijkende documenten", "Documenten", "Factuurherinnering intracommunautair:", "FactherinneringIntra", vLookup,
     bKlant, "DocumentenBijz", 1},

    {"Online account", "Inloggegevens", "Inlognaam:", "ShopCode", vAlleenLezen},
    {"Online account", "Inloggegevens", "Uuid:", "li_uuid", vAlleenLezen},
    {"Online account", "Contactgegevens in online account", "E-mail:", "li_email", vTekst},
    {"Online account", "Contactgegevens in online account", "Voornaam:", "li_name", vTekst},
    {"Online account", "Contactgegevens in online account", "Achternaam:", "li_surname", vTekst},
    {"Online account", "Contactgegevens in online account", "Adres:", "li_address", vTekst},
    {"Online account", "Contactgegevens in online account", "Postcode:", "li_zipcode", vTekst},
    {"Online account", "Contactgegevens in online account", "Plaats:", "li_town", vTekst},
    {"Online account", "Contactgegevens in online account", "Telefoon:", "li_phone", vTekst},
    {"Online account", "Contactgegevens in online account", "Bedrijf:", "li_company", vTekst},
    {"Online account", "Opties", "Bestelling online muteren", "li_bestellingonlinemuteren", vVink},
    {"Online account", "Opties", "Online orderreferentie", "li_onlineorderreferentie", vVink},
    {"Online account", "Opties", "OCI prijzen exclusief BTW", "li_ociprijzenexbtw", vVink},
    {"Online account", "Opties", "Prijzen exclusief BTW tonen", "li_prijzenexbtw", vVink},
    {"Online account", "Opties", "Bestellen als uitverkocht", "li_backorderifsoldout", vVink},
    {"Online account", "Opties", "Bestellingen samenvoegen", "li_mergeorders", vVink},
    {"Online account", "Opties", "Deadline annuleringen negeren", "li_negdelivdatelastchange", vVink},
    {"Online account", "Multishops", "Alleen in deze multishops", "li_mshop", vVink},

    {"Affiliates", "Affiliate", "Affiliatecode:", "AffiliateCode", vTekst},
    {"Affiliates", "Affiliate", "Soort vergoeding:", "Affiliatecomtype", vLookup, bKlant, "Affiliatecomtype"},
    {"Affiliates", "Affiliate", "Commissie:", "Affiliatecommission", vBedrag},
};

// Builds the items of a fixed list: the text is translated, the key is kept as given because it is
// the value the field holds.
QList<QPair<QString, QVariant>> Lijst(std::initializer_list<std::pair<const char*, QVariant>> items) {
  QList<QPair<QString, QVariant>> lijst;
  for (const auto& [tekst, sleutel] : items)
    lijst << qMakePair(WoordSnelVertalen(QString::fromUtf8(tekst)), sleutel);
  return lijst;
}

}  // namespace

// Follows the customer table for the window: a move restarts the timer,
// a change of state updates the commands.
class TKlantenDialoog::TVolger : public TDataLink {
 public:
  // Keeps a reference to the window, so it has to be unlinked and destroyed before the window is
  // gone; the window's destructor does both.
  explicit TVolger(TKlantenDialoog& venster) : venster_(venster) {}
  // Moving to another record and changing the data take the same path, with no particular field
  // given.
  void DataSetScrolled(TDataSet&) override { venster_.Klanten_DataSourceDataChange(nullptr); }
  void DataSetChanged(TDataSet&) override { venster_.Klanten_DataSourceDataChange(nullptr); }
  // Entering or leaving edit state shows the same customer, so only the commands are updated and
  // the data change handler is not called.
  void StateChanged(TDataSet&) override { venster_.ActiesBijwerken(false); }

 private:
  TKlantenDialoog& venster_;
};

// The build order is binding. Pages come first because controls are placed on them; the ribbon
// next because it creates the actions that later buttons connect to; then the fields, whose groups
// the lists are inserted between; then the lists, and last the lookups' contents. The table is
// followed only when all of this stands.
TKlantenDialoog::TKlantenDialoog(QWidget* owner) : TBaseForm(owner) {
  setObjectName(QStringLiteral("KlantenDialoog"));
  setWindowTitle(WoordSnelVertalen(QStringLiteral("Klanten")));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setWindowFlag(Qt::WindowMinimizeButtonHint, true);
  setMinimumSize(900, 600);

  Timer_Klanten = new QTimer(this);
  Timer_Klanten->setObjectName(QStringLiteral("Timer_Klanten"));
  // Starting a running single-shot timer begins the wait anew, so a quick run through the
  // customers ends in one timeout, after the last move.
  Timer_Klanten->setSingleShot(true);
  Timer_Klanten->setInterval(kTimerInterval);
  connect(Timer_Klanten, &QTimer::timeout, this, [this] { Timer_KlantenTimer(); });

  auto* hoofd = new QVBoxLayout(this);
  hoofd->setContentsMargins(0, 0, 0, 0);
  hoofd->setSpacing(0);
  Ribbon = new TRibbon(WoordSnelVertalen(QStringLiteral("Klanten")), this);
  Ribbon->setObjectName(QStringLiteral("Ribbon"));
  hoofd->addWidget(Ribbon);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("Splitter_Klanten"));
  hoofd->addWidget(splitter, 1);

  // The grid with the filter panel above it.
  auto* links = new QWidget(splitter);
  links->setObjectName(QStringLiteral("Panel_Klanten"));
  auto* l = new QVBoxLayout(links);
  l->setContentsMargins(2, 2, 2, 2);
  Panel_Filter = new QWidget(links);
  Panel_Filter->setObjectName(QStringLiteral("Panel_Filter"));
  auto* f = new QHBoxLayout(Panel_Filter);
  f->setContentsMargins(4, 2, 4, 2);
  auto* filterTekst = new QLabel(WoordSnelVertalen(QStringLiteral("Weergave is gefilterd")), Panel_Filter);
  filterTekst->setObjectName(QStringLiteral("Label_Filter"));
  f->addWidget(filterTekst, 1);
  Button_FilterUit = new QPushButton(WoordSnelVertalen(QStringLiteral("Uit")), Panel_Filter);
  Button_FilterUit->setObjectName(QStringLiteral("Button_FilterUit"));
  // Kept from becoming the default button, so Enter in a field does not switch the filter off.
  Button_FilterUit->setAutoDefault(false);
  connect(Button_FilterUit, &QPushButton::clicked, this, [this] { Button_FilterUitClick(); });
  f->addWidget(Button_FilterUit);
  l->addWidget(Panel_Filter);
  // Starts hidden: at this point no filter has been applied by the window.
  Panel_Filter->hide();

  Grid_Klanten = new TbrcxGrid(QStringLiteral("Grid_Klanten"), links);
  // Bound to the customers when the window shows (FormShow).
  Grid_KlantenDBTableView1 = Grid_Klanten->AddView(QStringLiteral("Grid_KlantenDBTableView1"), nullptr);
  // Several customers can be selected, but nothing is edited in the grid; changes go through the
  // controls on the pages.
  Grid_KlantenDBTableView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Grid_KlantenDBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  l->addWidget(Grid_Klanten, 1);

  // Has to precede VeldenMaken, LijstenMaken and BestandenPanelMaken, which look up their pages or
  // the container made here.
  PaginasMaken(splitter);
  // Both halves grow at the same rate when the window is widened, starting from 250 and 650,
  // together the minimum width of 900.
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({250, 650});

  // Before the fields and lists: their buttons connect to actions by name, and KnoppenBalk reads
  // the action's text without testing for null.
  RibbonMaken();
  VeldenMaken();
  // After the fields: it needs Group_Multishop, and its insert positions count the group boxes
  // already on the page.
  LijstenMaken();
  BestandenPanelMaken();

  // Opening: the state flags cleared, the lists filled, the parts shown as
  // the settings say.
  CriteriaMemoAanHetVullen = false;
  ClosingForm = false;
  KlantenAanhetVerwijderen = false;
  globKlantenTimerActief = false;
  // A table that is already open is left as it is.
  if (TDataMod_Ord* dm = DataMod_Ord)
    if (dm->Docteksten_Table && !dm->Docteksten_Table->Active())
      dm->Docteksten_Table->Open();
  // Clears the shop list and therefore comes before ZichtbaarheidToepassen, which fills it.
  MultishopsVullen();
  ZichtbaarheidToepassen();
  LookupsVullen();
  // Linked last, so that changes during construction do not reach handlers that expect finished
  // controls. The table gets a bare pointer; the window keeps ownership.
  volger_ = std::make_unique<TVolger>(*this);
  if (Klanten())
    Klanten()->AddLink(volger_.get());
  Grid_Klanten->Loaded();
}

TKlantenDialoog::~TKlantenDialoog() {
  // Raised before anything is taken down, so code that still runs during the teardown can see that
  // the window is closing.
  ClosingForm = true;
  if (Timer_Klanten)
    Timer_Klanten->stop();
  // The bindings are released while the widgets still exist: child widgets are destroyed only
  // later, by the base class destructor.
  Velden.reset();
  AdresVelden.reset();
  ContactVelden.reset();
  // Unlinked before it is destroyed, as the table would otherwise keep a pointer to a follower
  // that is gone. The data module is tested because it may have been removed earlier.
  if (volger_ && DataMod_Ord && Klanten())
    Klanten()->RemoveLink(volger_.get());
  volger_.reset();
}

// Looked up again on each call instead of stored, so a data module that is gone gives null and not
// a stale pointer.
TDataSet* TKlantenDialoog::Klanten() const {
  return DataMod_Ord ? DataMod_Ord->Klanten_Table : nullptr;
}

// Returns -1 when there is no customer to speak of: no data module, a closed or empty table, or a
// new record whose number is still null. Callers have to test for it before using the number as a
// key.
int TKlantenDialoog::HuidigeKlant() const {
  TDataSet* ds = Klanten();
  if (!ds || !ds->Active() || ds->IsEmpty())
    return -1;
  const TDbValue v = ds->FieldByName(QStringLiteral("Nummer")).Value();
  return v.IsNull() ? -1 : static_cast<int>(v.ToInt64());
}

// --- construction ------------------------------------------------------------------------

QWidget* TKlantenDialoog::PaginaMaken(QTabWidget* tabs, const QString& titel, const QString& naam) {
  // Every page scrolls when its controls do not fit.
  auto* scroll = new TbrcxScrollBox;
  scroll->setObjectName(naam);
  // The content widget follows the width of the scroll box, so scrolling starts only when its
  // minimum size no longer fits.
  scroll->setWidgetResizable(true);
  auto* inhoud = new QWidget;
  inhoud->setObjectName(naam + QStringLiteral("_Inhoud"));
  new QVBoxLayout(inhoud);
  scroll->setWidget(inhoud);
  tabs->addTab(scroll, WoordSnelVertalen(titel));
  // Stored under the untranslated title, while the tab shows the translation. The contact person's
  // inner pages share these two maps with the main pages, so a title must be unique across both
  // tab widgets: a second "Contact" would replace the first.
  paginas_.insert(titel, scroll);
  paginaInhoud_.insert(titel, inhoud);
  return inhoud;
}

void TKlantenDialoog::PaginasMaken(QWidget* ouder) {
  // Eleven page names do not fit above the pages at the window's smaller
  // sizes: they stand in a list beside them, which follows the page set.
  auto* kader = new QWidget(ouder);
  kader->setObjectName(QStringLiteral("Panel_Paginas"));
  auto* h = new QHBoxLayout(kader);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(2);
  List_Paginas = new QListWidget(kader);
  List_Paginas->setObjectName(QStringLiteral("List_Paginas"));
  List_Paginas->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  List_Paginas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  h->addWidget(List_Paginas);
  LG_Tabs = new QTabWidget(kader);
  LG_Tabs->setObjectName(QStringLiteral("LG_Tabs"));
  // The tab bar is hidden but the tab widget still does the switching; the list beside it is the
  // visible choice.
  LG_Tabs->tabBar()->hide();
  h->addWidget(LG_Tabs, 1);
  PaginaMaken(LG_Tabs, QStringLiteral("Algemeen"), QStringLiteral("LG_Tabs_Algemeen"));
  QWidget* momenten =
      PaginaMaken(LG_Tabs, QStringLiteral("Contactmomenten"), QStringLiteral("LG_Tabs_Contactmomenten"));
  // An empty container for now; BestandenPanelMaken puts the panel into it after the other parts
  // are built.
  Container_BestandenPanel = new QWidget(momenten);
  Container_BestandenPanel->setObjectName(QStringLiteral("Container_BestandenPanel"));
  new QVBoxLayout(Container_BestandenPanel);
  Container_BestandenPanel->layout()->setContentsMargins(0, 0, 0, 0);
  momenten->layout()->addWidget(Container_BestandenPanel);
  PaginaMaken(LG_Tabs, QStringLiteral("Adressen"), QStringLiteral("LG_Tabs_Adressen"));
  QWidget* contacten =
      PaginaMaken(LG_Tabs, QStringLiteral("Contactpersonen"), QStringLiteral("LG_Tabs_Contactpersonen"));
  // Only created here, with the page as parent. LijstenMaken adds it to the layout, so that it
  // lands below the grid and the buttons.
  LG_Tabs_Contactpersonen = new QTabWidget(contacten);
  LG_Tabs_Contactpersonen->setObjectName(QStringLiteral("LG_Tabs_ContactpersonenSub"));
  PaginaMaken(LG_Tabs_Contactpersonen, QStringLiteral("Naam"), QStringLiteral("LG_Tabs_Contact_Naam"));
  PaginaMaken(LG_Tabs_Contactpersonen, QStringLiteral("Contact"), QStringLiteral("LG_Tabs_Contact_Contact"));
  // Spaces are dropped for the object name: "Vrije velden" becomes LG_Tabs_Vrijevelden, while the
  // title with its space stays the key.
  for (const char* titel : {"Financieel", "Bijzonderheden", "Taken", "Vrije velden", "Afwijkende documenten",
                            "Online account", "Affiliates"})
    PaginaMaken(LG_Tabs, QString::fromUtf8(titel),
                QStringLiteral("LG_Tabs_") + QString::fromUtf8(titel).remove(QLatin1Char(' ')));
  // Rows and tabs correspond by index, which the two connections below rely on. Adding, removing
  // or moving a tab later calls for the same change in the list.
  for (int i = 0; i < LG_Tabs->count(); ++i)
    List_Paginas->addItem(LG_Tabs->tabText(i));
  List_Paginas->setCurrentRow(0);
  // Wide enough for the longest translated title plus the frame on both sides and 8 pixels. It is
  // measured after the items are in, as an empty list has no width to go by.
  List_Paginas->setFixedWidth(List_Paginas->sizeHintForColumn(0) + 2 * List_Paginas->frameWidth() + 8);
  connect(List_Paginas, &QListWidget::currentRowChanged, LG_Tabs, [this](int rij) {
    // The list reports -1 when it has no current row, for instance when it is cleared; the shown
    // page then stays.
    if (rij >= 0)
      LG_Tabs->setCurrentIndex(rij);
  });
  // Connected after all pages were added, so the change to the first tab during construction does
  // not call LG_TabsChange.
  connect(LG_Tabs, &QTabWidget::currentChanged, this, [this](int nieuw) {
    if (List_Paginas->currentRow() != nieuw) {
      // Without the blocker the list would report its new row and set the tab index again. This
      // branch matters when code changes the page, as PaginaKiezen does; after a click in the list
      // both already agree.
      const QSignalBlocker stil(List_Paginas);
      List_Paginas->setCurrentRow(nieuw);
    }
    // One change of page gives one call of LG_TabsChange; a repeated report of the same index is
    // dropped.
    if (nieuw == vorigePagina_)
      return;
    vorigePagina_ = nieuw;
    LG_TabsChange();
  });
}

// Turns kVelden into controls. Per row it finds or creates the group box, picks the binding set of
// the record concerned, makes the widget for the kind, adds a button where one belongs, and places
// the result in the form. Afterwards it adds the parts that are no plain field: the criteria, the
// credit button and the account's commands.
void TKlantenDialoog::VeldenMaken() {
  TDataMod_Ord* dm = DataMod_Ord;
  // One set of bindings per record: the customer, its address and its contact person. Each follows
  // its own table, so the same field name, such as Voornaam, can occur in more than one set.
  Velden = std::make_unique<TDataControls>(Klanten(), nullptr);
  AdresVelden = std::make_unique<TDataControls>(dm ? dm->Adressen_Table : nullptr, nullptr);
  ContactVelden = std::make_unique<TDataControls>(dm ? dm->Contactpersonen_Table : nullptr, nullptr);
  QHash<QString, QFormLayout*> groepen;
  for (const rVeld& v : kVelden) {
    const QString pagina = QString::fromUtf8(v.pagina);
    const QString groep = QString::fromUtf8(v.groep);
    QWidget* inhoud = paginaInhoud_.value(pagina);
    if (!inhoud)
      continue;
    // The page is part of the key so that equal group names on two pages would get a box each.
    const QString sleutel = pagina + QLatin1Char('|') + groep;
    QFormLayout* form = groepen.value(sleutel);
    if (!form) {
      auto* box = new QGroupBox(WoordSnelVertalen(groep), inhoud);
      box->setObjectName(QStringLiteral("Group_") + QString(groep).remove(QLatin1Char(' ')));
      form = new QFormLayout(box);
      static_cast<QVBoxLayout*>(inhoud->layout())->addWidget(box);
      groepen.insert(sleutel, form);
      // These boxes are remembered because other methods need them: LijstenMaken builds inside the
      // multishop box and the credit button goes into its own. A renamed group in the table must
      // be renamed here too, or its member stays null.
      if (sleutel == QLatin1String("Adressen|Adres"))
        Group_Adres = box;
      else if (groep == QLatin1String("Contactgegevens in online account voor afleveradres"))
        Group_AdresOnline = box;
      else if (groep == QLatin1String("Declaratietegoed"))
        Group_Declaratietegoed = box;
      else if (groep == QLatin1String("Multishops"))
        Group_Multishop = box;
    }
    // Anything that is neither address nor contact person falls to the customer.
    TDataControls& controls = v.bron == bAdres ? *AdresVelden : v.bron == bContact ? *ContactVelden : *Velden;
    const QString veld = QString::fromLatin1(v.veld);
    // "E-mail:" is translated as "E-mail" and gets its colon back; "Nieuwsbrief" has none and gets
    // none. An ampersand or other mark in the text is left as it is.
    const QString label = WoordSnelVertalen(QString::fromUtf8(v.label).remove(QLatin1Char(':'))) +
                          (QString::fromUtf8(v.label).endsWith(QLatin1Char(':')) ? QStringLiteral(":") : QString());
    QWidget* control = nullptr;
    switch (v.soort) {
      case vTekst:
      case vHoofdletters:
      case vAlleenLezen: {
        auto* edit = new QLineEdit;
        // These fields are bound and shown like any other text but cannot be typed in; the login
        // name, for one, is changed through its own command.
        edit->setReadOnly(v.soort == vAlleenLezen);
        controls.Koppelen(edit, veld, v.soort == vHoofdletters);
        control = edit;
        break;
      }
      case vBedrag:
      case vGetal: {
        // Both kinds are right-aligned. Amounts pass through a pair of functions, one for showing
        // and one for storing; plain numbers are bound directly.
        auto* edit = new QLineEdit;
        edit->setAlignment(Qt::AlignRight);
        if (v.soort == vBedrag)
          controls.Koppelen(edit, veld, BedragTonen, BedragOpslaan);
        else
          controls.Koppelen(edit, veld);
        control = edit;
        break;
      }
      case vMemo: {
        auto* memo = new QPlainTextEdit;
        // Tab moves on to the next control instead of adding a tab character to the text.
        memo->setTabChangesFocus(true);
        controls.Koppelen(memo, veld);
        control = memo;
        break;
      }
      case vVink: {
        // A check box carries its own label, which is why its row is added to the form below
        // without one.
        auto* box = new QCheckBox(label);
        controls.Koppelen(box, veld);
        control = box;
        break;
      }
      case vDatum: {
        auto* edit = new QDateEdit;
        edit->setCalendarPopup(true);
        controls.Koppelen(edit, veld);
        control = edit;
        break;
      }
      // Customers are too many for a filled list, so this control queries the table itself. The -1
      // fills the placeholder until a customer is known, matching what HuidigeKlant returns for
      // none, and excludes no customer with a positive number.
      case vKlantLookup: {
        // Over every customer but the current one (RecordWerk sets that).
        auto* lookup = new TDBLookupEdit;
        if (dm)
          lookup->SetBron(&dm->EDBDatabase, {QStringLiteral("Klanten"),
                                             QStringLiteral("Nummer"),
                                             QStringLiteral("Bedrijfsnaam"),
                                             QStringLiteral("Trefwoord"),
                                             QStringLiteral("Nummer <> ?"),
                                             {TDbValue(-1)},
                                             QStringLiteral("Plaats")});
        controls.Koppelen(lookup, veld);
        Lookup_Moederbedrijf = lookup;
        control = lookup;
        break;
      }
      case vLookup: {
        auto* combo = new TLookupCombo;
        // Rows of tables, or fixed lists translated as they are filled.
        combo->setProperty("RijenVanTabel", true);
        // The field is part of the key because one list can serve several controls:
        // DocumentenBijz|Fact and DocumentenBijz|Factcopy are two combos with the same items.
        // LookupsVullen finds them by the part before the bar.
        Lookups.insert(QString::fromLatin1(v.lookup) + QLatin1Char('|') + veld, combo);
        controls.Koppelen(combo, veld);
        control = combo;
        break;
      }
    }
    // Keeps the names of equal fields apart: Trefwoord is Veld_Trefwoord for the customer and
    // Veld_Contact_Trefwoord for the contact person. Contact fields on the first page get a suffix
    // as well, since Voornaam also stands on the page Naam.
    const QString prefix = v.bron == bAdres     ? QStringLiteral("Adres_")
                           : v.bron == bContact ? QStringLiteral("Contact_")
                                                : QString();
    control->setObjectName(
        QStringLiteral("Veld_") + prefix + veld +
        (pagina == QLatin1String("Algemeen") && v.bron == bContact ? QStringLiteral("_Algemeen") : QString()));
    // What goes into the form: the control itself, or a holder with the control and its button.
    QWidget* rij = control;
    // A clear button, or the field's own button, beside the control.
    const bool website = veld == QLatin1String("Website");
    // The comparison respects case and the record is tested too, so the address field "email" gets
    // no mail button.
    const bool klantMail = veld == QLatin1String("EMail") && v.bron == bKlant;
    const bool contactMail = veld == QLatin1String("EMail") && v.bron == bContact;
    const bool btw = veld == QLatin1String("BTWnr");
    if (v.wissen || website || klantMail || contactMail || btw) {
      rij = new QWidget;
      auto* h = new QHBoxLayout(rij);
      h->setContentsMargins(0, 0, 0, 0);
      h->addWidget(control, 1);
      auto* knop = new QPushButton;
      knop->setAutoDefault(false);
      h->addWidget(knop);
      // A clear button goes before the special ones: a row gets one button at most.
      if (v.wissen) {
        knop->setText(WoordSnelVertalen(QStringLiteral("Wissen")));
        knop->setObjectName(QStringLiteral("Button_Wissen_") + veld);
        // Taken from the row now and captured by value, as the lambda runs long after the loop has
        // moved on.
        const bool posten = v.wissen == 2;
        connect(knop, &QPushButton::clicked, this, [this, veld, posten] { VeldWissen(veld, posten); });
      } else if (website) {
        knop->setText(WoordSnelVertalen(QStringLiteral("Openen")));
        knop->setObjectName(QStringLiteral("Button_Website"));
        // These buttons have no action of their own, so they call Uitvoeren themselves. That gives
        // them the same handling of refusals and unavailable commands that ActieMaken gives each
        // action.
        connect(knop, &QPushButton::clicked, this,
                [this] { Uitvoeren(QStringLiteral("Website"), [this] { Button_WebsiteClick(); }); });
      } else if (klantMail) {
        knop->setText(WoordSnelVertalen(QStringLiteral("E-mail")));
        knop->setObjectName(QStringLiteral("Button_EMail"));
        connect(knop, &QPushButton::clicked, this,
                [this] { Uitvoeren(QStringLiteral("E-mail"), [this] { EMailKlant(); }); });
      } else if (contactMail) {
        knop->setText(WoordSnelVertalen(QStringLiteral("E-mail")));
        knop->setObjectName(QStringLiteral("Button_Contact_EMail"));
        connect(knop, &QPushButton::clicked, this,
                [this] { Uitvoeren(QStringLiteral("E-mail"), [this] { EMailContactpersoon(); }); });
      } else {
        knop->setText(QStringLiteral("VIES"));
        knop->setObjectName(QStringLiteral("Button_VIES"));
        // Runs through the action, so the button and the ribbon share one handler. The action must
        // already exist, which is why RibbonMaken comes first.
        connect(knop, &QPushButton::clicked, Actie(QStringLiteral("Action_Financieel_VIEScheck")), &QAction::trigger);
      }
    }
    if (v.soort == vVink)
      form->addRow(rij);
    else
      form->addRow(label, rij);
    if (veld == QLatin1String("Bedrijfsnaam"))
      Edit_Bedrijfsnaam = static_cast<QLineEdit*>(control);
    if (v.bron == bAdres && veld == QLatin1String("Omschrijving"))
      Edit_Adres_Omschrijving = static_cast<QLineEdit*>(control);
    // The page is tested as well, to pick the control on the contact person's own page.
    if (v.bron == bContact && pagina == QLatin1String("Naam") && veld == QLatin1String("Trefwoord"))
      Edit_Contact_Trefwoord = static_cast<QLineEdit*>(control);
    // Holds the contact person's controls on the first page together with their labels, so both
    // can be treated as one set. The label is asked for by rij, because that is the widget the
    // form knows, also when a holder surrounds the control.
    if (v.bron == bContact && pagina == QLatin1String("Algemeen")) {
      EersteContactVelden << control;
      if (QWidget* lbl = form->labelForField(rij))
        EersteContactVelden << lbl;
    }
  }

  // The criteria text with its button.
  QWidget* algemeen = paginaInhoud_.value(QStringLiteral("Algemeen"));
  auto* criteria = new QGroupBox(WoordSnelVertalen(QStringLiteral("Criteria")), algemeen);
  criteria->setObjectName(QStringLiteral("Group_Criteria"));
  auto* c = new QHBoxLayout(criteria);
  Memo_Criteria = new QPlainTextEdit(criteria);
  Memo_Criteria->setObjectName(QStringLiteral("Memo_Criteria"));
  // The text is only shown here; the button beside it triggers the command that deals with the
  // criteria.
  Memo_Criteria->setReadOnly(true);
  Memo_Criteria->setTabChangesFocus(true);
  Memo_Criteria->setMaximumHeight(60);
  c->addWidget(Memo_Criteria, 1);
  auto* knop = new QPushButton(WoordSnelVertalen(QStringLiteral("Criteria")) + QStringLiteral("..."), criteria);
  knop->setObjectName(QStringLiteral("Button_Criteria"));
  knop->setAutoDefault(false);
  connect(knop, &QPushButton::clicked, Actie(QStringLiteral("Action_Criteria")), &QAction::trigger);
  c->addWidget(knop);
  algemeen->layout()->addWidget(criteria);

  // The credit top-up beside its amount.
  if (auto* form = Group_Declaratietegoed ? qobject_cast<QFormLayout*>(Group_Declaratietegoed->layout()) : nullptr) {
    auto* aanvullen = new QPushButton(WoordSnelVertalen(QStringLiteral("Tegoed aanvullen")));
    aanvullen->setObjectName(QStringLiteral("Button_Declaratietegoed"));
    aanvullen->setAutoDefault(false);
    connect(aanvullen, &QPushButton::clicked, Actie(QStringLiteral("Action_Financieel_Declaratietegoed")),
            &QAction::trigger);
    form->addRow(QString(), aanvullen);
  }
  // The account's own commands beside its login name.
  if (QWidget* inhoud = paginaInhoud_.value(QStringLiteral("Online account"))) {
    // Two rows: the login name's commands, then the password's.
    QWidget* knoppen = KnoppenBalk(inhoud, QStringLiteral("AccountKnoppen"),
                                   {QStringLiteral("Action_GeregKlant_InlognaamBewerken"),
                                    QStringLiteral("Action_GeregKlant_InlognaamVerwijderen"), QString(),
                                    QStringLiteral("Action_GeregKlant_WachtwoordBewerken"),
                                    QStringLiteral("Action_GeregKLant_WachtwoordVerwijderen"),
                                    QStringLiteral("Action_GeregKlant_WachtwoordOnlineUpdaten")});
    // Position 1 puts the commands directly under the box with the login name, which was added
    // first. LijstenMaken counts this bar when it places the links.
    static_cast<QVBoxLayout*>(inhoud->layout())->insertWidget(1, knoppen);
  }
}

// Places grids and command bars on pages that already hold their group boxes. Positions are
// therefore indexes into an existing layout: inserting at 0 and 1 puts a grid and its buttons
// above what VeldenMaken made.
void TKlantenDialoog::LijstenMaken() {
  TDataMod_Ord* dm = DataMod_Ord;
  // Makes a grid with one view on a page and returns the view for further settings. Without a data
  // module the dataset is null and the grid is still made, so the views below can be used without
  // a test.
  const auto lijst = [this](const QString& pagina, const QString& naam, TDataSet* ds, const QStringList& kolommen,
                            int positie) -> TcxGridDBTableView* {
    QWidget* inhoud = paginaInhoud_.value(pagina);
    auto* grid = new TbrcxGrid(QStringLiteral("Grid_") + naam, inhoud);
    grid->setMinimumHeight(120);
    TcxGridDBTableView* view = grid->AddView(QStringLiteral("View_") + naam, ds);
    // The columns travel with the view as a dynamic property, in the order listed, and are set
    // before Loaded is called.
    view->setProperty("kolommen", kolommen);
    // Stretch 1 gives the grid the spare height of the page; the boxes below it keep their own
    // size.
    static_cast<QVBoxLayout*>(inhoud->layout())->insertWidget(positie, grid, 1);
    grid->Loaded();
    return view;
  };
  // Creates the buttons for existing actions; an action name unknown to RibbonMaken would make
  // KnoppenBalk dereference null.
  const auto knoppen = [this](const QString& pagina, const QString& naam, const QStringList& acties, int positie) {
    QWidget* inhoud = paginaInhoud_.value(pagina);
    static_cast<QVBoxLayout*>(inhoud->layout())->insertWidget(positie, KnoppenBalk(inhoud, naam, acties));
  };
  View_Adressen =
      lijst(QStringLiteral("Adressen"), QStringLiteral("Adressen"), dm ? dm->Adressen_Table : nullptr,
            {QStringLiteral("AdrestypeOmschrijving"), QStringLiteral("Omschrijving"), QStringLiteral("Straat"),
             QStringLiteral("Huisnummer"), QStringLiteral("Postcode"), QStringLiteral("Plaats")},
            0);
  knoppen(QStringLiteral("Adressen"), QStringLiteral("Adressen"),
          {QStringLiteral("Action_Adressen_Nieuw"), QStringLiteral("Action_Adressen_Verwijderen"),
           QStringLiteral("Action_Adressen_Kopieren"), QStringLiteral("Action_Adressen_Omhoog"),
           QStringLiteral("Action_Adressen_Omlaag")},
          1);
  QWidget* contacten = paginaInhoud_.value(QStringLiteral("Contactpersonen"));
  View_Contactpersonen = lijst(QStringLiteral("Contactpersonen"), QStringLiteral("Contactpersonen"),
                               dm ? dm->Contactpersonen_Table : nullptr,
                               {QStringLiteral("Trefwoord"), QStringLiteral("volledigenaam"), QStringLiteral("Functie"),
                                QStringLiteral("Telefoon"), QStringLiteral("EMail")},
                               0);
  knoppen(QStringLiteral("Contactpersonen"), QStringLiteral("Contactpersonen"),
          {QStringLiteral("Action_Contactpersonen_Nieuw"), QStringLiteral("Action_Contactpersonen_Verwijderen"),
           QStringLiteral("Action_Contactpersonen_Kopieren"), QStringLiteral("Action_Contactpersonen_Omhoog"),
           QStringLiteral("Action_Contactpersonen_Omlaag")},
          1);
  // Added after the grid and the buttons, so the inner pages stand below them. It shares the spare
  // height equally with the grid, as both have stretch 1.
  static_cast<QVBoxLayout*>(contacten->layout())->addWidget(LG_Tabs_Contactpersonen, 1);

  View_Adressen->SetColumnCaption(QStringLiteral("AdrestypeOmschrijving"),
                                  WoordSnelVertalen(QStringLiteral("Adrestype")));
  View_Contactpersonen->SetColumnCaption(QStringLiteral("volledigenaam"), WoordSnelVertalen(QStringLiteral("Naam")));
  View_Contactpersonen->SetColumnCaption(QStringLiteral("EMail"), WoordSnelVertalen(QStringLiteral("E-mail")));
  View_Taken = lijst(QStringLiteral("Taken"), QStringLiteral("Taken"), dm ? dm->Taken_Table : nullptr,
                     {QStringLiteral("SignalerenVanaf"), QStringLiteral("Onderwerp"), QStringLiteral("Prioriteit"),
                      QStringLiteral("Voltooid"), QStringLiteral("DatumVoltooid")},
                     0);
  // Tasks are only listed here; the button below opens the command for them.
  View_Taken->setEditTriggers(QAbstractItemView::NoEditTriggers);
  View_Taken->SetColumnCaption(QStringLiteral("SignalerenVanaf"),
                               WoordSnelVertalen(QStringLiteral("Signaleren vanaf")));
  View_Taken->SetColumnCaption(QStringLiteral("DatumVoltooid"), WoordSnelVertalen(QStringLiteral("Datum voltooid")));
  knoppen(QStringLiteral("Taken"), QStringLiteral("Taken"), {QStringLiteral("Action_Taken")}, 1);

  // This list has no command bar, unlike the others on these pages.
  View_Vrijevelden =
      lijst(QStringLiteral("Vrije velden"), QStringLiteral("Vrijevelden"), dm ? dm->KlantenVrijevelden_Table : nullptr,
            {QStringLiteral("Omschrijving"), QStringLiteral("Tekst")}, 0);

  // Position 5 follows from what the page already holds: login box 0, account commands 1, contact
  // details 2, options 3, multishops 4. The command bar then takes 6. A group added to this page
  // in kVelden shifts these numbers.
  View_Links = lijst(QStringLiteral("Online account"), QStringLiteral("Links"),
                     dm ? dm->klantaccountlinks_Table : nullptr, {QStringLiteral("tekst"), QStringLiteral("link")}, 5);
  View_Links->SetColumnCaption(QStringLiteral("tekst"), WoordSnelVertalen(QStringLiteral("Tekst")));
  View_Links->SetColumnCaption(QStringLiteral("link"), WoordSnelVertalen(QStringLiteral("Link")));
  knoppen(QStringLiteral("Online account"), QStringLiteral("Links"),
          {QStringLiteral("Action_GeregKlant_Link_Nieuw"), QStringLiteral("Action_GeregKlant_Link_Verwijderen"),
           QStringLiteral("Action_GeregKlant_Link_Omhoog"), QStringLiteral("Action_GeregKlant_Link_Omlaag")},
          6);

  // The multishop block: its rows, the shop chosen for the budget.
  if (auto* form = Group_Multishop ? qobject_cast<QFormLayout*>(Group_Multishop->layout()) : nullptr) {
    auto* grid = new TbrcxGrid(QStringLiteral("Grid_Multishops"), Group_Multishop);
    grid->setMinimumHeight(90);
    View_Multishops = grid->AddView(QStringLiteral("View_Multishops"), dm ? dm->klantenlimshop_Table : nullptr);
    // The shop alone: the customer's number and the row's moment are no
    // interface texts.
    View_Multishops->setProperty("kolommen", QStringList{QStringLiteral("mshop")});
    View_Multishops->SetColumnCaption(QStringLiteral("mshop"), WoordSnelVertalen(QStringLiteral("Multishop")));
    grid->Loaded();
    form->addRow(grid);
    // Stays empty here; the constructor clears and fills it after the lists are made.
    ComboBox_Multishop = new QComboBox(Group_Multishop);
    ComboBox_Multishop->setObjectName(QStringLiteral("ComboBox_Multishop"));
    form->addRow(WoordSnelVertalen(QStringLiteral("Multishop")) + QStringLiteral(":"), ComboBox_Multishop);
    form->addRow(KnoppenBalk(
        Group_Multishop, QStringLiteral("Multishops"),
        {QStringLiteral("Action_GeregKlant_Multishop_Nieuw"), QStringLiteral("Action_GeregKlant_Multishop_Verwijderen"),
         QStringLiteral("Action_GeregKlant_BudgetInstellen")}));
  }
  // Keeps the contents at the top of pages that have room to spare. With factor 0 the spacer gives
  // way to grids that have stretch 1. It has to be the last step, as a widget added to a page
  // afterwards would land below the spacer.
  for (QWidget* inhoud : paginaInhoud_)
    if (auto* l = qobject_cast<QVBoxLayout*>(inhoud->layout()))
      l->addStretch(0);
}

// Fills the combos that VeldenMaken registered in Lookups, first the fixed lists and then those
// from tables. Can run again, since each combo is handed its complete list of items.
void TKlantenDialoog::LookupsVullen() {
  const auto zet = [this](const char* naam, const QList<QPair<QString, QVariant>>& items) {
    // The bar closes the name, so a list whose name merely begins with this one is not filled by
    // mistake.
    const QString voor = QString::fromLatin1(naam) + QLatin1Char('|');
    for (auto it = Lookups.cbegin(); it != Lookups.cend(); ++it)
      if (it.key().startsWith(voor))
        it.value()->ItemsVullen(items);
  };
  // The four address types in their fixed order, translated.
  zet("Adrestypes", Lijst({{"Postadres", QStringLiteral("P")},
                           {"Factuuradres", QStringLiteral("F")},
                           {"Afleveradres", QStringLiteral("A")},
                           {"Vestigingsadres", QStringLiteral("V")}}));
  // The numbers are the stored values; the order and wording of the texts may change, the keys may
  // not.
  zet("Levering", Lijst({{"Binnenland of EU consument", 0}, {"Intracommunautair", 1}, {"Export", 2}}));
  zet("Geslacht", Lijst({{"Man", 0}, {"Vrouw", 1}, {"Onbepaald", 2}}));
  zet("Affiliatecomtype", Lijst({{"Percentage", 0}, {"Vast bedrag", 1}}));
  TDataMod_Ord* dm = DataMod_Ord;
  // The fixed lists above do not need the database and are filled even then.
  if (!dm)
    return;
  // The small reference tables, each read whole: they hold tens of rows.
  struct rTabel {
    const char* naam;
    const char* sql;
  };
  static const rTabel tabellen[] = {
      {"Prijssoort", "SELECT Nummer, Omschrijving FROM Prijssoort ORDER BY Omschrijving"},
      {"Kortingsvormen", "SELECT Naam, Naam FROM Kortingsvormen ORDER BY Naam"},
      {"Betalingstermijnen", "SELECT Nummer, Omschrijving FROM Betalingstermijnen ORDER BY Omschrijving"},
      {"Docteksten", "SELECT Nummer, Omschrijving FROM Docteksten ORDER BY Omschrijving"},
      {"DocumentenBijz", "SELECT Nummer, Naam FROM DocumentenBijz ORDER BY Naam"},
      {"Assortimentsuitsluiting", "SELECT nummer, omschrijving FROM assortimentsuitsluiting ORDER BY omschrijving"},
      {"Artikelgroepuitsluiting", "SELECT nummer, omschrijving FROM prijssoortartgrpuitlsuiten ORDER BY omschrijving"},
      {"Werknemers", "SELECT Nummer, Naam FROM Werknemers ORDER BY Naam"},
      {"Landen", "SELECT Land, Land FROM Valuta ORDER BY Land"},
      {"ISOlanden", "SELECT ISOCode, NaamEn FROM isolanden ORDER BY NaamEn"},
      {"Talen", "SELECT Code, Code FROM Talen ORDER BY Code"},
  };
  TDbConnection& db = dm->EDBDatabase.Connection();
  for (const rTabel& t : tabellen) {
    // Starts with an empty text and a null key, so a field without a value has an item to show. It
    // is also all that remains when the query fails.
    QList<QPair<QString, QVariant>> items{qMakePair(QString(), QVariant())};
    // Caught per table, so that one failing query leaves the remaining lookups to be filled.
    try {
      const TDbResult rijen = db.Execute(QString::fromLatin1(t.sql));
      // A row without a key could not be told from the empty first item and is left out.
      for (const TDbRow& r : rijen.rows)
        if (r.size() >= 2 && !r[0].IsNull())
          items << qMakePair(r[1].ToText(), r[0].ToVariant());
    } catch (const std::exception&) {
      // A table an older administration lacks leaves its lookup empty.
    }
    zet(t.naam, items);
  }
  // The combos were bound while they had no items, so the current record's values are shown once
  // more now that their texts can be found.
  Velden->Vernieuwen();
  AdresVelden->Vernieuwen();
  ContactVelden->Vernieuwen();
}

// The panel follows the customer through the data source and the field Nummer. Everything it works
// with is set before Refresh is called, so that call must stay last.
void TKlantenDialoog::BestandenPanelMaken() {
  // The customer's documents and contact moments, on their own page; active
  // only while that page is shown.
  auto* panel = new TFrameBestandenPanel(Container_BestandenPanel);
  panel->setObjectName(QStringLiteral("FrameBestandenPanel_1"));
  panel->CodeDataField = QStringLiteral("Nummer");
  panel->SetCodeDataSource(DataMod_Ord ? DataMod_Ord->Klanten_DataSource : nullptr);
  panel->DatabaseName = QStringLiteral("Brevanto_Comp_XXXX");
  panel->DataSourceType = dsKlanten;
  panel->TableName = QStringLiteral("Bestanden");
  panel->NaamPersoneelslid = LoggedInEmployeeName;
  // Goes into the container's layout, not the page's own, so the spacer LijstenMaken added to the
  // page stays below it.
  Container_BestandenPanel->layout()->addWidget(panel);
  frame_BestandenPanel = panel;
  panel->Refresh();
}

// Does nothing when the multishop group, and with it the combo, was not made.
void TKlantenDialoog::MultishopsVullen() {
  if (!ComboBox_Multishop)
    return;
  ComboBox_Multishop->clear();
  // Filled with the shops in ZichtbaarheidToepassen when the multishop
  // setting is on.
}

// Makes a bar of buttons for existing actions, left to right, where an empty name starts a new
// row. The buttons have no logic of their own: a click triggers the action, and the action's
// enabled state is passed on to the button.
QWidget* TKlantenDialoog::KnoppenBalk(QWidget* ouder, const QString& naam, const QStringList& acties) {
  auto* balk = new QWidget(ouder);
  balk->setObjectName(QStringLiteral("Panel_") + naam);
  auto* g = new QGridLayout(balk);
  g->setContentsMargins(0, 0, 0, 0);
  int rij = 0, kolom = 0;
  for (const QString& actie : acties) {
    // Two names, an empty one and three names give two buttons on row 0 and three on row 1, as
    // with the account's commands.
    if (actie.isEmpty()) {
      ++rij;
      kolom = 0;
      continue;
    }
    // Must be known already: the pointer is used on the next line without a test.
    QAction* a = Actie(actie);
    auto* b = new QPushButton(a->text(), balk);
    // Drops the seven characters of "Action_": Action_Taken gives Button_Taken.
    b->setObjectName(QStringLiteral("Button_") + actie.mid(7));
    b->setAutoDefault(false);
    // Sets the starting state, because the signal below reports only later changes. The text is
    // taken once and does not follow the action.
    b->setEnabled(a->isEnabled());
    connect(b, &QPushButton::clicked, a, &QAction::trigger);
    // With the button as context the connection ends when the button is destroyed, so the lambda
    // cannot reach a button that is gone.
    connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
    g->addWidget(b, rij, kolom++);
  }
  // Columns count from 0, so the column count is the index of the first unused one. With five
  // buttons in columns 0 to 4, column 5 takes the spare width and the buttons stay together on the
  // left.
  g->setColumnStretch(g->columnCount(), 1);
  return balk;
}

// The single place where this window's own actions are made. Each handler is wrapped in Uitvoeren,
// so that a ribbon button, a page button and a shortcut all behave alike.
QAction* TKlantenDialoog::ActieMaken(const QString& naam, const QString& titel, std::function<void()> handler) {
  auto* actie = new QAction(WoordSnelVertalen(titel), this);
  actie->setObjectName(naam);
  // The title is read when the command runs, so a message shows the text the action has at that
  // moment.
  connect(actie, &QAction::triggered, this, [this, actie, handler] { Uitvoeren(actie->text(), handler); });
  acties_ << actie;
  // Stored in lower case, and Actie looks up in lower case too. The names of the account's
  // commands are written with both "GeregKlant" and "GeregKLant" and have to meet.
  actiePerNaam_.insert(naam.toLower(), actie);
  // Attaching the action to the window makes its shortcut work even when no button or menu shows
  // it, as with saving.
  addAction(actie);
  return actie;
}

// Lets RibbonMaken pass a member function directly; it is called on this window.
QAction* TKlantenDialoog::ActieMaken(const QString& naam, const QString& titel, void (TKlantenDialoog::*handler)()) {
  return ActieMaken(naam, titel, [this, handler] { (this->*handler)(); });
}

// Gives null for an unknown name. A misspelled name in a button list is therefore found only when
// the window is built.
QAction* TKlantenDialoog::Actie(const QString& naam) const {
  return actiePerNaam_.value(naam.toLower());
}

// Expects the untranslated title, for main pages and the contact person's inner pages alike; null
// when there is none.
QWidget* TKlantenDialoog::Pagina(const QString& titel) const {
  return paginas_.value(titel);
}

// Goes from the shown widget back to its untranslated title, so comparisons work in every
// language. Only the main pages are considered: with the inner page Naam open the answer is still
// "Contactpersonen".
QString TKlantenDialoog::HuidigePagina() const {
  return paginas_.key(LG_Tabs->currentWidget());
}

// Finds out in which of the two tab widgets the page stands. An inner page is selected without
// bringing Contactpersonen to the front, so a caller who wants it visible chooses that page first.
// An unknown title, or a page that is in neither widget, changes nothing.
void TKlantenDialoog::PaginaKiezen(const QString& titel) {
  if (QWidget* p = Pagina(titel)) {
    if (LG_Tabs->indexOf(p) >= 0)
      LG_Tabs->setCurrentWidget(p);
    else if (LG_Tabs_Contactpersonen->indexOf(p) >= 0)
      LG_Tabs_Contactpersonen->setCurrentWidget(p);
  }
}

// Creates every action of the window, including those that never appear in the ribbon, so it has
// to run before a method that asks for one by name. The central commands come last and are
// borrowed, not made here.
void TKlantenDialoog::RibbonMaken() {
  using D = TKlantenDialoog;
  TRibbonTab* start = Ribbon->Tab(WoordSnelVertalen(QStringLiteral("Start")), QLatin1Char('T'));
  TRibbonGroep* bestand = start->Groep(WoordSnelVertalen(QStringLiteral("Bestand")));
  QAction* nieuw =
      ActieMaken(QStringLiteral("Action_Bestand_Nieuw"), QStringLiteral("&Nieuw"), &D::Action_Bestand_NieuwExecute);
  nieuw->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  // The shortcut works wherever the focus is within this window, and not in other windows.
  nieuw->setShortcutContext(Qt::WindowShortcut);
  bestand->Groot(nieuw);
  bestand->Groot(ActieMaken(QStringLiteral("Action_Bestand_Verwijderen"), QStringLiteral("&Verwijderen"),
                            &D::Action_Bestand_VerwijderenExecute));
  bestand->Groot(ActieMaken(QStringLiteral("Action_Bestand_Opschonen"), QStringLiteral("Opschonen"),
                            &D::Action_Bestand_OpschonenExecute));
  // Saving has its shortcut only, no button.
  QAction* opslaan = ActieMaken(QStringLiteral("Action_Bestand_Opslaan"), QStringLiteral("Opslaan"),
                                &D::Action_Bestand_OpslaanExecute);
  opslaan->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  opslaan->setShortcutContext(Qt::WindowShortcut);

  TRibbonGroep* bewerken = start->Groep(WoordSnelVertalen(QStringLiteral("Bewerken")));
  bewerken->Groot(ActieMaken(QStringLiteral("Action_Bewerken_OngedaanMaken"), QStringLiteral("&Ongedaan maken"),
                             &D::Action_Bewerken_OngedaanMakenExecute));
  QAction* zoeken = ActieMaken(QStringLiteral("Action_Bewerken_KlantOpCriteriaZoeken"), QStringLiteral("Klant zoeken"),
                               &D::Action_Bewerken_KlantOpCriteriaZoekenExecute);
  zoeken->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  zoeken->setShortcutContext(Qt::WindowShortcut);
  bewerken->Klein(zoeken);
  bewerken->Klein(
      ActieMaken(QStringLiteral("Action_Criteria"), QStringLiteral("Criteria"), &D::Action_CriteriaExecute));
  bewerken->Klein(ActieMaken(QStringLiteral("Action_Taken"), QStringLiteral("Taken"), &D::Button_TakenClick));

  TRibbonGroep* financieel = start->Groep(WoordSnelVertalen(QStringLiteral("Financieel")));
  financieel->Klein(ActieMaken(QStringLiteral("Action_Financieel_VIEScheck"), QStringLiteral("VIES BTW check"),
                               &D::Action_Financieel_VIEScheckExecute));
  financieel->Klein(ActieMaken(QStringLiteral("Action_Financieel_Declaratietegoed"), QStringLiteral("Tegoed aanvullen"),
                               &D::Action_Financieel_DeclaratietegoedExecute));

  // The account's, the addresses' and the contacts' commands stand on their
  // pages; their actions live here.
  ActieMaken(QStringLiteral("Action_GeregKlant_InlognaamBewerken"), QStringLiteral("Inlognaam"),
             &D::Action_GeregKlant_InlognaamBewerkenExecute);
  ActieMaken(QStringLiteral("Action_GeregKlant_InlognaamVerwijderen"), QStringLiteral("Inlognaam verwijderen"),
             &D::Action_GeregKlant_InlognaamVerwijderenExecute);
  ActieMaken(QStringLiteral("Action_GeregKlant_WachtwoordBewerken"), QStringLiteral("Wachtwoord"),
             &D::Action_GeregKlant_WachtwoordBewerkenExecute);
  // The capital L in this name does no harm, because names are stored and looked up in lower case.
  ActieMaken(QStringLiteral("Action_GeregKLant_WachtwoordVerwijderen"), QStringLiteral("Wachtwoord verwijderen"),
             &D::Action_GeregKlant_WachtwoordVerwijderenExecute);
  ActieMaken(QStringLiteral("Action_GeregKlant_WachtwoordOnlineUpdaten"), QStringLiteral("Wachtwoord online updaten"),
             &D::Action_GeregKlant_WachtwoordOnlineUpdatenExecute);
  ActieMaken(QStringLiteral("Action_GeregKlant_Link_Nieuw"), QStringLiteral("Nieuw"),
             &D::Action_GeregKlant_Link_NieuwExecute);
  ActieMaken(QStringLiteral("Action_GeregKlant_Link_Verwijderen"), QStringLiteral("Verwijderen"),
             &D::Action_GeregKlant_Link_VerwijderenExecute);
  ActieMaken(QStringLiteral("Action_GeregKlant_Link_Omhoog"), QStringLiteral("Omhoog"),
             &D::Action_GeregKlant_Link_OmhoogExecute);
  ActieMaken(QStringLiteral("Action_GeregKlant_Link_Omlaag"), QStringLiteral("Omlaag"),
             &D::Action_GeregKlant_Link_OmlaagExecute);
  ActieMaken(QStringLiteral("Action_GeregKlant_Multishop_Nieuw"), QStringLiteral("Nieuw"),
             &D::Action_GeregKlant_Multishop_NieuwExecute);
  ActieMaken(QStringLiteral("Action_GeregKlant_Multishop_Verwijderen"), QStringLiteral("Verwijderen"),
             &D::Action_GeregKlant_Multishop_VerwijderenExecute);
  ActieMaken(QStringLiteral("Action_GeregKlant_BudgetInstellen"), QStringLiteral("Budget instellen"),
             &D::Action_GeregKlant_BudgetInstellenExecute);
  ActieMaken(QStringLiteral("Action_Adressen_Nieuw"), QStringLiteral("Nieuw"), &D::Action_Adressen_NieuwExecute);
  ActieMaken(QStringLiteral("Action_Adressen_Verwijderen"), QStringLiteral("Verwijderen"),
             &D::Action_Adressen_VerwijderenExecute);
  ActieMaken(QStringLiteral("Action_Adressen_Kopieren"), QStringLiteral("Kopiëren"),
             &D::Action_Adressen_KopierenExecute);
  ActieMaken(QStringLiteral("Action_Adressen_Omhoog"), QStringLiteral("Omhoog"), &D::Action_Adressen_OmhoogExecute);
  ActieMaken(QStringLiteral("Action_Adressen_Omlaag"), QStringLiteral("Omlaag"), &D::Action_Adressen_OmlaagExecute);
  ActieMaken(QStringLiteral("Action_Contactpersonen_Nieuw"), QStringLiteral("Nieuw"),
             &D::Action_Contactpersonen_NieuwExecute);
  ActieMaken(QStringLiteral("Action_Contactpersonen_Verwijderen"), QStringLiteral("Verwijderen"),
             &D::Action_Contactpersonen_VerwijderenExecute);
  ActieMaken(QStringLiteral("Action_Contactpersonen_Kopieren"), QStringLiteral("Kopiëren"),
             &D::Action_Contactpersonen_KopierenExecute);
  ActieMaken(QStringLiteral("Action_Contactpersonen_Omhoog"), QStringLiteral("Omhoog"),
             &D::Action_Contactpersonen_OmhoogExecute);
  ActieMaken(QStringLiteral("Action_Contactpersonen_Omlaag"), QStringLiteral("Omlaag"),
             &D::Action_Contactpersonen_OmlaagExecute);

  // The central commands that work on the current or on all customers.
  if (CentralModule) {
    struct rGroep {
      const char* titel;
      std::initializer_list<const char*> acties;
    };
    const rGroep groepen[] = {
        {"Communicatie",
         {"Action_Klanten_EMailberichtVersturen", "Action_Correspondentie_Klanten", "Action_Klanten_DymolabelAfdrukken",
          "Action_Bestand_AfdrukkenRelatielabels", "Action_Agenda_NieuweAfspraakVoorKlant"}},
        {"Klanten",
         {"Action_Klanten_VrijeVeldenVoorKlanten", "Action_Bewerken_SpecialeKlantgroepen", "Action_Bewerken_Kortingen",
          "Action_Bewerken_Contracttype", "Action_Bewerken_Klantcontract", "Action_Bewerken_Assortimentsuitsluitingen",
          "Action_Klanten_Publiceren", "Action_Klanten_Afleverdagenuitsluiten", "Action_Klanten_OverzichtInlogActies",
          "Action_Klanten_Artikelgroepenuitsluiten", "Action_Klanten_ContactpersonenVerversen",
          "Action_Bewerken_KlantbarcodeGenereren", "Action_Klanten_AfmeldingenNieuwsbriefImport"}},
        {"Overzichten", {"Action_Overzichten_Bestelhistorie", "Action_Klanten_Klantrapport"}},
        {"Instellingen",
         {"Action_Bewerken_Documentteksten", "Action_Bewerken_DocumentenBijz", "Action_Bewerken_Valuta",
          "Action_Bewerken_Betalingstermijnen"}},
    };
    TRibbonTab* extra = Ribbon->Tab(WoordSnelVertalen(QStringLiteral("Klanten")), QLatin1Char('K'));
    for (const rGroep& g : groepen) {
      // The group is made before its commands are looked up; a name the module does not know is
      // skipped, so a group can turn out shorter than its list.
      TRibbonGroep* groep = extra->Groep(WoordSnelVertalen(QString::fromUtf8(g.titel)));
      for (const char* naam : g.acties)
        if (QAction* a = CentralModule->Actie(QString::fromLatin1(naam)))
          groep->Klein(a);
    }
    // The grid's context menu: mail, correspondence, an appointment, a label.
    Grid_KlantenDBTableView1->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const char* naam : {"Action_Klanten_EMailberichtVersturen", "Action_Correspondentie_Klanten",
                             "Action_Agenda_NieuweAfspraakVoorKlant", "Action_Klanten_DymolabelAfdrukken"})
      if (QAction* a = CentralModule->Actie(QString::fromLatin1(naam)))
        Grid_KlantenDBTableView1->addAction(a);
  }
}

// Runs a command and finds out from two counters whether it led to anything. Both are read before
// the handler and compared after it, so the handler itself has to report nothing.
void TKlantenDialoog::Uitvoeren(const QString& titel, const std::function<void()>& handler) {
  const int voor = NotBuiltYetTotal();
  const quint64 gevraagd = PresenterRequests();
  // A counter and not a flag, because a command can start another one: the inner one going from 2
  // back to 1 still leaves the outer one marked as busy.
  ++commandoBezig_;
  // Lowers the counter on each way out, also when an exception other than EAbort passes through to
  // the caller. It lives to the end of the method, so the command still counts as busy while the
  // message below is shown.
  struct rKlaar {
    int& teller;
    ~rKlaar() { --teller; }
  } klaar{commandoBezig_};
  try {
    handler();
  } catch (const EAbort&) {
    // A rule that refused quietly (its message was shown).
  }
  // The message appears only if the first total changed and nothing was presented meanwhile. A
  // total from 4 to 5 with equal requests shows it; if the requests rose as well, the user already
  // saw something and it is left out. The test also runs after a quiet refusal.
  if (NotBuiltYetTotal() != voor && PresenterRequests() == gevraagd)
    NogNietBeschikbaar(titel);
}

void TKlantenDialoog::NogNietBeschikbaar(const QString& titel) {
  // Works on a copy and removes the shortcut mark: "&Nieuw" appears in the message as "Nieuw".
  const QString opdracht = QString(titel).remove(QLatin1Char('&'));
  // The explanation has the number after the message's own, 31597 after 31596, so the two must
  // stay adjacent. The Dutch text is passed along with the command's name filled in.
  ShowMessageDialog(QString(), kMsgNietBeschikbaar, opdracht, QString(), kMsgInformatie, kMsgNietBeschikbaar + 1,
                    QStringLiteral("\"%1\" is nog niet beschikbaar").arg(opdracht));
}

}  // namespace brevanto
