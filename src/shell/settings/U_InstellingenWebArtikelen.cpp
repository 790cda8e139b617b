// The settings window's web shop pages of articles and prices and of search,
// and the customer-login half of the login and checkout page: how the shop
// shows and sorts its articles, from where visitors order, how search and
// its filter behave, who may log in, what guests see, login throttling and
// the fields of the order form.
#include "shell/settings/U_InstellingenWebArtikelen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "data/administrations/U_Archief.h"
#include "data/settings/U_Instellingen.h"
#include "platform/ui/U_RadioGroup.h"
#include "shell/settings/U_InstellingenPagina.h"

namespace brevanto {

// --- the guests' choice -------------------------------------------------------------------

int GastenKeuzeUitSchakelaars(const TGastSchakelaars& schakelaars) {
  // Stays -1 when no switch is on, which stands for no choice at all. GastenSchakelaarsUitKeuze
  // turns -1 back into four switches that are off, so the empty state survives a round trip.
  int keuze = -1;
  // The loop runs upward without stopping at the first hit, so the highest switch that is on
  // decides. With switches 0 and 2 both on the result is 2, and saving that choice turns switch 0
  // off.
  for (int i = 0; i < kGastOpties; ++i)
    if (schakelaars[static_cast<std::size_t>(i)])
      keuze = i;
  return keuze;
}

// The inverse of GastenKeuzeUitSchakelaars: at most one switch comes out on. Choice 2 gives false,
// false, true, false; a choice below 0 or from kGastOpties upward gives no switch at all instead
// of an index outside the array.
TGastSchakelaars GastenSchakelaarsUitKeuze(int keuze) {
  // The empty braces start the switches at false, so the single assignment below is enough to
  // describe a choice.
  TGastSchakelaars schakelaars{};
  if (keuze >= 0 && keuze < kGastOpties)
    schakelaars[static_cast<std::size_t>(keuze)] = true;
  return schakelaars;
}

// The place of a switch in this list is its choice number, so the order must match
// GastenKeuzeOpslaan and the items of Radio_Gasten: ordering, prices, articles, article groups.
// Swapping two lines would silently change what a stored setting means on the page.
int GastenKeuzeOphalen(const QString& shop) {
  return GastenKeuzeUitSchakelaars({
      InstellingNrOphalen(tInstellingNr::WShop_OrderProc_Guest_Catalog, shop, false),
      InstellingNrOphalen(tInstellingNr::WShop_OrderProc_Guest_HidePrices, shop, false),
      GetEOrders_Order_NoArticlesIfNotLoggedIn(shop),
      GetEOrders_Order_NoArticlegroupsIfNotLoggedIn(shop),
  });
}

// Writes all four switches on every save, the false ones too. Going from choice 1 to choice 3 must
// clear the price switch; if it stayed on next to the new one, two restrictions would be stored at
// once.
void GastenKeuzeOpslaan(int keuze, const QString& shop) {
  const TGastSchakelaars s = GastenSchakelaarsUitKeuze(keuze);
  InstellingNrOpslaanBool(tInstellingNr::WShop_OrderProc_Guest_Catalog, shop, s[0]);
  InstellingNrOpslaanBool(tInstellingNr::WShop_OrderProc_Guest_HidePrices, shop, s[1]);
  // These two setters take the value first and the shop second, the other way round from the two
  // calls above.
  SetEOrders_Order_NoArticlesIfNotLoggedIn(s[2], shop);
  SetEOrders_Order_NoArticlegroupsIfNotLoggedIn(s[3], shop);
}

// --- the login choice -----------------------------------------------------------------------

rLoginKeuzeRegels LoginKeuzeRegels(int keuze) {
  // The choice is the item index of the login radio group: 0 no login, 1 optional, 2 and 3
  // required. Choice 1 gives account options and wish lists but no guest options; choice 3 gives
  // account options and guest options but no wish lists.
  rLoginKeuzeRegels r;
  r.accountOpties = keuze != 0;
  r.wensenlijsten = keuze == 1;
  r.gastenArtikelOpties = keuze == 2 || keuze == 3;
  // Follows the same condition as the line above but steers something else: gastenArtikelOpties
  // shows or hides two of the guest buttons, gastenGroep enables or disables the whole group.
  r.gastenGroep = r.gastenArtikelOpties;
  return r;
}

// --- what the shop offers -----------------------------------------------------------------

rWebArtikelenZichtbaarheid WebArtikelenZichtbaarheid(const QString& shop) {
  rWebArtikelenZichtbaarheid z;
  // Read with an empty shop on purpose of scope: the version counts for the whole administration,
  // whichever shop is being edited. An absent value falls back to 0, which leaves the double price
  // display hidden.
  z.dubbelePrijs = InstellingNrOphalenInt(tInstellingNr::WShop_Engine_TVLVersion, QString(), 0) > 0;
  z.nieuwFramework = FrameworkVersieNieuwerDan(0);
  // An empty suffix means that no separate shop is being edited. Settings that have no value per
  // shop can then be offered.
  z.basisAdministratie = shop.isEmpty();
  return z;
}

namespace {

// --- building the pages ---------------------------------------------------------------------

QGroupBox* Groep(QVBoxLayout* kolom, const QString& titel, QLayout* inhoud, const QString& naam = QString()) {
  // Made without a parent: setLayout moves the widgets of the layout into the box, and adding the
  // box to the column hands it to Qt's parent chain. The caller therefore never deletes the
  // returned pointer.
  auto* groep = new QGroupBox(titel);
  // Without a name the box keeps an empty object name. With one, for example Varianten, it becomes
  // GroupBox_Varianten.
  if (!naam.isEmpty())
    groep->setObjectName(QStringLiteral("GroupBox_") + naam);
  groep->setLayout(inhoud);
  kolom->addWidget(groep);
  return groep;
}

QLineEdit* Veld(const QString& sleutel) {
  QLineEdit* veld = PaginaVeld(sleutel);
  // Narrows the standard page field, because the texts entered here are short numbers such as a
  // count or a number of minutes.
  veld->setMaximumWidth(80);
  return veld;
}

// Shared by the three groups that choose how visitors order from a list. The position of an item
// is the value of the choice: 0 no ordering, 1 a button, 2 a button with a quantity. New items
// belong at the end, or stored choices change meaning.
const QStringList& BestelKnoppen() {
  // A local static is built on the first call and then reused, so the returned reference stays
  // valid after the function ends.
  static const QStringList items{QStringLiteral("Geen bestelmogelijkheid"), QStringLiteral("Bestelknop"),
                                 QStringLiteral("Bestelknop met aantallen veld")};
  return items;
}

// Grid is 0 and list is 1, both for the preferred display of list pages and for the display of
// variants, so a change of this order touches two settings.
const QStringList& RasterOfLijst() {
  static const QStringList items{QStringLiteral("Rasterweergave"), QStringLiteral("Lijstweergave")};
  return items;
}

// The three pages share one object. The constructor builds the controls and binds them to
// settings, after which the overrides adjust them: DialoogTonen decides what this shop gets to
// see, Laden reapplies the rules between controls after loading, and PaginaTonen handles a rule
// that depends on another box. Controls needed after building are members; the others live on in
// Qt and in the bindings.
class TInstellingenWebArtikelen : public TInstellingenPagina {
 public:
  // The pages are built in the constructor body, after the member pointers have received their
  // nullptr initialisers, so the assignments in the page methods last. The overrides below use
  // those pointers without a check and depend on all three calls.
  explicit TInstellingenWebArtikelen(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    PaginaArtikelen(NieuwePagina(905));
    PaginaZoeken(NieuwePagina(940));
    PaginaLogin(NieuwePagina(920));
  }

  // Changes visibility and nothing else: the values and the bindings of hidden controls remain as
  // they are. The answer depends on the current shop suffix, so it has to be asked again when
  // another shop is being edited.
  void DialoogTonen() override {
    const rWebArtikelenZichtbaarheid z = WebArtikelenZichtbaarheid(Omgeving().MultishopSuffix());
    Radio_DubbelePrijs->setVisible(z.dubbelePrijs);
    CheckBox_NietBeschikbaarAchteraan->setVisible(z.nieuwFramework);
    GroupBox_Varianten->setVisible(z.nieuwFramework);
    GroupBox_Inlogbeperkingen->setVisible(z.nieuwFramework);
    GroupBox_WachtwoordReset->setVisible(z.nieuwFramework);
    // This setting is bound without brPerShop, so it is offered when the base administration is
    // edited and hidden for a separate shop.
    CheckBox_AlleenEmail->setVisible(z.basisAdministratie);
  }

  void Laden() override {
    // Must come first: the base class puts the stored values into the controls, and the two rules
    // below read those controls.
    TInstellingenPagina::Laden();
    // A choice loaded equal to the one shown changes nothing, so the rules
    // run here as well as on every change.
    LoginKeuzeToepassen(Radio_LoginType->ItemIndex());
    // Needed for the same reason. A new check box is unticked, so loading a stored false sends no
    // toggled signal, and the two number fields would stay enabled beside a switch that is off.
    InlogbeperkingenToepassen();
  }

  // Code 920 is the page the constructor hands to PaginaLogin, so the two numbers must stay equal.
  // The box is read at the moment the page is shown, after any loading that went before.
  void PaginaTonen(int code) override {
    // The check of VAT numbers asks for a number the order form shows.
    if (code == 920)
      GroupBox_BtwControle->setVisible(!CheckBox_BtwNummerVerbergen->isChecked());
  }

 private:
  // Creates the groups from top to bottom in the order they appear, and binds everything in one
  // call at the end, when all the controls exist. The last string given to each helper is the key
  // of the setting.
  void PaginaArtikelen(QVBoxLayout* kolom) {
    // General display.
    auto* algemeen = new QVBoxLayout;
    // Item 0 is no double display, which is also the default in the binding below. Kept as a
    // member because DialoogTonen hides the whole group when the engine version is 0.
    Radio_DubbelePrijs = PaginaKeuzes(
        algemeen, QStringLiteral("Dubbele prijs-weergave (zowel incl. als excl. BTW)"),
        {QStringLiteral("Geen dubbele weergave"), QStringLiteral("Dubbele weergave op artikeldetailpagina"),
         QStringLiteral("Dubbele weergave op artikeldetail-, artikelgroeps- en homepagina")},
        QStringLiteral("WShop_Art_DoublePriceDisplay"));
    QCheckBox* artcode2 =
        PaginaVinkje(algemeen, QStringLiteral("Artikelcode 2 tonen"), QStringLiteral("WShop_Art_DisplayArtCode2"));
    Groep(kolom, QStringLiteral("Algemene weergave"), algemeen);

    // Ordering from lists.
    auto* bestellen = new QVBoxLayout;
    TRadioGroup* vanuitGroepen =
        PaginaKeuzes(bestellen, QStringLiteral("...artikelgroepspagina's, zoekpagina's && crossmarketing artikelen"),
                     BestelKnoppen(), QStringLiteral("EOrders_Art_OrderFromArticlegroupPage"));
    TRadioGroup* vanuitAanbieding = PaginaKeuzes(bestellen, QStringLiteral("...aanbiedingsartikelen"), BestelKnoppen(),
                                                 QStringLiteral("EOrders_Art_OrderFromPromotionList"));
    TRadioGroup* vanuitAttentie = PaginaKeuzes(bestellen, QStringLiteral("...attentieartikelen"), BestelKnoppen(),
                                               QStringLiteral("EOrders_Art_OrderFromAttentionList"));
    Groep(kolom, QStringLiteral("Bestelmogelijkheid vanuit..."), bestellen);

    // Attention and promotion articles.
    auto* attentie = new QVBoxLayout;
    QCheckBox* prijzen = PaginaVinkje(attentie, QStringLiteral("Prijzen tonen"),
                                      QStringLiteral("WShop_ArtPag_AttentionDisplay_ShowPrice"));
    auto* spotlightRij = new QFormLayout;
    QLineEdit* spotlight = Veld(QStringLiteral("WShop_Home_AttentionArtsInSpotlight"));
    spotlightRij->addRow(QStringLiteral("Aantal artikelen in attentieartikelen spotlight:"), spotlight);
    attentie->addLayout(spotlightRij);
    // The double ampersand shows as a single one. Qt reads a lone ampersand in a group box title
    // as the mark of a shortcut key and would not show it.
    Groep(kolom, QStringLiteral("Attentie- && aanbiedingsartikelen"), attentie);

    // List pages.
    auto* lijsten = new QVBoxLayout;
    auto* lijstRijen = new QFormLayout;
    auto* aantal = new QSpinBox;
    // The spin box and the combo box are created directly instead of through a page helper, so
    // their object names, a prefix plus the key of the setting, are set by hand.
    aantal->setObjectName(QStringLiteral("Spin_WShop_ArtPag_ArtsOnPage"));
    // QSpinBox keeps every value within its range: a stored 0 would show as 1 and a stored 500 as
    // 200. The range has to be set before a value is loaded.
    aantal->setRange(1, 200);
    lijstRijen->addRow(QStringLiteral("Standaard aantal artikelen:"), aantal);
    auto* sorteren = new QComboBox;
    sorteren->setObjectName(QStringLiteral("Combo_EOrders_ArticleSort"));
    // The items carry no data of their own, so position and text are all that tell them apart.
    // Keep both stable when adding a sort order.
    sorteren->addItems({QStringLiteral("Omschrijving"), QStringLiteral("Artikelcode"), QStringLiteral("Prijs"),
                        QStringLiteral("Volgorde")});
    lijstRijen->addRow(QStringLiteral("Artikelen sorteren op:"), sorteren);
    lijsten->addLayout(lijstRijen);
    TRadioGroup* voorkeur = PaginaKeuzes(lijsten, QStringLiteral("Voorkeur weergave"), RasterOfLijst(),
                                         QStringLiteral("WShop_ArtList_DefaultDisplay"));
    QCheckBox* wisselen = PaginaVinkje(lijsten, QStringLiteral("Mogelijkheid om weergave te wisselen"),
                                       QStringLiteral("WShop_ArtList_SwitchDisplay"));
    TRadioGroup* beschrijving =
        PaginaKeuzes(lijsten, QStringLiteral("Beschrijving tonen..."),
                     {QStringLiteral("boven aan de pagina"), QStringLiteral("onder aan de pagina")},
                     QStringLiteral("WShop_ArtPag_ShowDescription"));
    TRadioGroup* subgroepen = PaginaKeuzes(
        lijsten, QStringLiteral("Weergave van subgroepen op artikelgroeppagina's"),
        {QStringLiteral("Niet tonen"), QStringLiteral("Alleen namen tonen"), QStringLiteral("Met afbeelding tonen")},
        QStringLiteral("WShop_ListPag_ShowSubgroups"));
    QCheckBox* voorraad =
        PaginaVinkje(lijsten, QStringLiteral("Voorraden weergeven op lijstpagina's (indien voorraad geactiveerd is) "),
                     QStringLiteral("EOrders_Art_ShowStockInArtlist"));
    // Sits among the list options but is a member, because it disappears on its own when the
    // framework is not newer than version 0, while the rest of the group stays.
    CheckBox_NietBeschikbaarAchteraan =
        PaginaVinkje(lijsten, QStringLiteral("Niet beschikbare artikelen achteraan zetten"),
                     QStringLiteral("EOrders_Search_NotAvailableAtBottom"));
    TRadioGroup* varianten =
        PaginaKeuzes(lijsten, QStringLiteral("Weergave artikelvarianten op detailpagina's van artikelen"),
                     RasterOfLijst(), QStringLiteral("EOrders_Art_VariantsDisplay"));
    Groep(kolom, QStringLiteral("Lijstpagina's van artikelen (artikelgroepen, zoekresultaten,...)"), lijsten);

    // Miscellaneous.
    auto* divers = new QVBoxLayout;
    QCheckBox* eenheid = PaginaVinkje(divers, QStringLiteral("Maat/eenheid opnemen in sorteermogelijkheid"),
                                      QStringLiteral("EOrders_SortOnUnit"));
    QCheckBox* tags =
        PaginaVinkje(divers, QStringLiteral("Artikeltags gebruiken"), QStringLiteral("EOrders_UseArticletags"));
    QCheckBox* biblio = PaginaVinkje(divers, QStringLiteral("Afbeeldingenbibliotheek gebruiken"),
                                     QStringLiteral("EOrders_UsePicturebiblio"));
    Groep(kolom, QStringLiteral("Divers"), divers);

    // Each row ties a control to its setting, with flags and sometimes a fallback. Rows marked
    // brPerShop follow the shop being edited; the last three have no mark and belong to the
    // administration as a whole. Defaults are item positions for the radio groups: ordering from
    // group pages starts at 1, a button, the promotion and attention lists at 0, no ordering.
    Binden({
        {Radio_DubbelePrijs, Nummer(tInstellingNr::WShop_Art_DoublePriceDisplay, 0), brPerShop},
        {artcode2, Nummer(tInstellingNr::WShop_Art_DisplayArtCode2, false), brPerShop},
        {vanuitGroepen, Nummer(tInstellingNr::EOrders_Art_OrderFromArticlegroupPage, 1), brPerShop},
        {vanuitAanbieding, Nummer(tInstellingNr::EOrders_Art_OrderFromPromotionList, 0), brPerShop},
        {vanuitAttentie, Nummer(tInstellingNr::EOrders_Art_OrderFromAttentionList, 0), brPerShop},
        {prijzen, BR_ACCESSOR(WShop_ArtPag_AttentionDisplay_ShowPrice), brPerShop},
        {spotlight, BR_ACCESSOR(WShop_Home_AttentionArtsInSpotlight), brPerShop | brGetypt, kStandaardSpotlightAantal},
        {aantal, BR_ACCESSOR(WShop_ArtPag_ArtsOnPage), brPerShop},
        {sorteren, BR_ACCESSOR(EOrders_ArticleSort), brPerShop},
        {voorkeur, Nummer(tInstellingNr::WShop_ArtList_DefaultDisplay, 0), brPerShop},
        {wisselen, Nummer(tInstellingNr::WShop_ArtList_SwitchDisplay, false), brPerShop},
        {beschrijving, BR_ACCESSOR(WShop_ArtPag_ShowDescription), brPerShop},
        {subgroepen, BR_ACCESSOR(WShop_ListPag_ShowSubgroups), brPerShop},
        {voorraad, Nummer(tInstellingNr::EOrders_Art_ShowStockInArtlist, false), brPerShop},
        {CheckBox_NietBeschikbaarAchteraan, Nummer(tInstellingNr::EOrders_Search_NotAvailableAtBottom, false),
         brPerShop},
        {varianten, Nummer(tInstellingNr::EOrders_Art_VariantsDisplay, 0), brPerShop},
        {eenheid, BR_ACCESSOR(EOrders_SortOnUnit)},
        {tags, BR_ACCESSOR(EOrders_UseArticletags)},
        {biblio, BR_ACCESSOR(EOrders_UsePicturebiblio)},
    });
  }

  // Builds three groups: registering searches, searching with its filter, and variants. The filter
  // is a group box inside the second group.
  void PaginaZoeken(QVBoxLayout* kolom) {
    auto* registreren = new QVBoxLayout;
    QCheckBox* intern = PaginaVinkje(registreren, QStringLiteral("Interne zoekopdrachten registreren"),
                                     QStringLiteral("EOrders_InternalSearch"));
    Groep(kolom, QStringLiteral("Zoekopdrachten registreren"), registreren);

    auto* zoeken = new QVBoxLayout;
    QCheckBox* suggesties =
        PaginaVinkje(zoeken, QStringLiteral("Zoeksuggesties tonen"), QStringLiteral("WShop_Searchsuggestions"));
    // These two boxes go into a layout of their own, so that they become children of the checkable
    // filter box and follow its tick.
    auto* filterInhoud = new QVBoxLayout;
    QCheckBox* groepen = PaginaVinkje(filterInhoud, QStringLiteral("Artikelgroepen opnemen in de filter"),
                                      QStringLiteral("EOrders_Search_Filter_IncludeArticlgroups"));
    QCheckBox* merken =
        PaginaVinkje(filterInhoud, QStringLiteral("Merken/fabrikanten opnemen als attribuut in de filter"),
                     QStringLiteral("EOrders_Search_BrandAsAttribute"));
    // This box is itself the switch, bound to EOrders_FilterAttributes, and therefore carries that
    // key in its object name.
    auto* filter = new QGroupBox(QStringLiteral("Filter activeren"));
    filter->setObjectName(QStringLiteral("GroupBox_EOrders_FilterAttributes"));
    // With the tick off Qt disables the boxes inside but leaves their own ticks alone, so the
    // choice of groups and brands returns when the filter is switched on again. Qt ticks the box
    // as soon as it becomes checkable; the stored value replaces that on loading.
    filter->setCheckable(true);
    filter->setLayout(filterInhoud);
    zoeken->addWidget(filter);
    QCheckBox* seo =
        PaginaVinkje(zoeken, QStringLiteral("SEO/zoekmachine zoekwoorden opnemen in interne zoekresultaten"),
                     QStringLiteral("WShop_Search_SearchEngineKeywords"));
    Groep(kolom, QStringLiteral("Zoeken"), zoeken);

    auto* variantInhoud = new QVBoxLayout;
    QCheckBox* tonenOfVerbergen =
        PaginaVinkje(variantInhoud, QStringLiteral("Mogelijkheid geven om varianten te tonen of te verbergen"),
                     QStringLiteral("WShop_Search_VariantVisibilityOptions"));
    QCheckBox* standaardTonen = PaginaVinkje(variantInhoud, QStringLiteral("Varianten standaard tonen"),
                                             QStringLiteral("WShop_Search_VariantStdVisible"));
    // Named and kept, because DialoogTonen hides both variant options together through this box.
    GroupBox_Varianten = Groep(kolom, QStringLiteral("Varianten"), variantInhoud, QStringLiteral("Varianten"));

    // Registering internal searches is the one row here without brPerShop. Article groups in the
    // filter and the option to show or hide variants default to true, the other numbered settings
    // to false.
    Binden({
        {intern, BR_ACCESSOR(EOrders_InternalSearch)},
        {suggesties, BR_ACCESSOR(WShop_Searchsuggestions), brPerShop},
        {filter, BR_ACCESSOR(EOrders_FilterAttributes), brPerShop},
        {groepen, Nummer(tInstellingNr::EOrders_Search_Filter_IncludeArticlgroups, true), brPerShop},
        {merken, Nummer(tInstellingNr::EOrders_Search_BrandAsAttribute, false), brPerShop},
        {seo, Nummer(tInstellingNr::WShop_Search_SearchEngineKeywords, false), brPerShop},
        {tonenOfVerbergen, Nummer(tInstellingNr::WShop_Search_VariantVisibilityOptions, true), brPerShop},
        {standaardTonen, Nummer(tInstellingNr::WShop_Search_VariantStdVisible, false), brPerShop},
    });
  }

  // Builds the page from top to bottom and binds it at the end. The controls that
  // LoginKeuzeToepassen, InlogbeperkingenToepassen, PaginaTonen and DialoogTonen reach for later
  // are stored in members along the way.
  void PaginaLogin(QVBoxLayout* kolom) {
    // Customers' login.
    auto* login = new QVBoxLayout;
    // The order of these four items is fixed by LoginKeuzeRegels, which tests for 0, 1, 2 and 3.
    // Inserting an item in between would give the wrong options to every later choice.
    Radio_LoginType = PaginaKeuzes(
        login, QStringLiteral("Mogelijkheid tot inloggen"),
        {QStringLiteral("Niet"), QStringLiteral("Mogelijk"), QStringLiteral("Verplicht (NIET aan te maken online)"),
         QStringLiteral("Verplicht (WEL aan te maken online)")},
        QStringLiteral("EOrders_Login_Type"));
    CheckBox_Bestelgeschiedenis = PaginaVinkje(login, QStringLiteral("Bestelgeschiedenis voor inlogklanten tonen"),
                                               QStringLiteral("EOrders_Login_Orderhistory"));
    CheckBox_Status = PaginaVinkje(login, QStringLiteral("Status van bestelling online vermelden"),
                                   QStringLiteral("EOrders_Order_Status"));
    CheckBox_Wensenlijsten = PaginaVinkje(login, QStringLiteral("Wensenlijsten voor inlogklanten tonen"),
                                          QStringLiteral("EOrders_Order_PublicWishlist"));
    CheckBox_Winkelwagen =
        PaginaVinkje(login, QStringLiteral("Winkelwagen onthouden"), QStringLiteral("EOrders_SaveShoppingCart"));
    CheckBox_AlleenEmail = PaginaVinkje(login, QStringLiteral("Alleen inloggen met e-mailadres"),
                                        QStringLiteral("EOrders_LoginWithEmail"));
    // A local variable, since no rule touches it: it stays enabled even when logging in is
    // switched off.
    QCheckBox* negeren = PaginaVinkje(login, QStringLiteral("Online wijzigingen negeren (administratie)"),
                                      QStringLiteral("EOrders_Order_IgnoreOnlineAccountEdits"));
    Groep(kolom, QStringLiteral("Klanten login"), login);
    // The radio group is both sender and context, so the connection ends when the group is
    // destroyed. The lambda uses this page object, which has to exist for as long as the group can
    // still send changes.
    QObject::connect(Radio_LoginType, &TRadioGroup::ItemIndexChanged, Radio_LoginType,
                     [this](int keuze) { LoginKeuzeToepassen(keuze); });

    // Guests: one choice, stored as four switches.
    Radio_Gasten = PaginaKeuzes(
        kolom, QStringLiteral("Gasten (niet ingelogde bezoekers)"),
        {QStringLiteral("Bestelmogelijkheid verbergen voor gasten"), QStringLiteral("Prijzen verbergen voor gasten"),
         QStringLiteral("Artikelen verbergen voor gasten"), QStringLiteral("Artikelgroepen verbergen voor gasten")},
        QStringLiteral("WShop_OrderProc_Guest"));

    // Login throttling.
    auto* beperkingen = new QVBoxLayout;
    // The switch over the two number fields below. It is bound per shop and defaults to true,
    // while the fields are bound with brGeen and so hold one value for the administration.
    CheckBox_Inlogbeperkingen =
        PaginaVinkje(beperkingen, QStringLiteral("Inlogbeperkingen opleggen om inbraakpogingen te bemoeilijken"),
                     QStringLiteral("WShop_OrderProc_Login_Throttling"));
    auto* beperkingRijen = new QFormLayout;
    Edit_MaxPogingen = Veld(QStringLiteral("WShop_OrderProc_Login_Throttling_MaxAttempts"));
    Edit_Interval = Veld(QStringLiteral("WShop_OrderProc_Login_Throttling_Interval"));
    beperkingRijen->addRow(QStringLiteral("Max. aantal pogingen per interval:"), Edit_MaxPogingen);
    beperkingRijen->addRow(QStringLiteral("Interval in minuten:"), Edit_Interval);
    beperkingen->addLayout(beperkingRijen);
    GroupBox_Inlogbeperkingen =
        Groep(kolom, QStringLiteral("Inlogbeperkingen"), beperkingen, QStringLiteral("Inlogbeperkingen"));
    // Qt lets a slot take fewer arguments than the signal sends. The new state is dropped here
    // because the method reads the box itself, which lets Laden call it in the same way.
    QObject::connect(CheckBox_Inlogbeperkingen, &QCheckBox::toggled, CheckBox_Inlogbeperkingen,
                     [this] { InlogbeperkingenToepassen(); });

    // Password reset of accounts that do not exist.
    auto* reset = new QVBoxLayout;
    // Two separate ticks, not a choice between them: both can be on, and both default to false.
    QCheckBox* foutmelding = PaginaVinkje(
        reset,
        QStringLiteral("Toon een foutmelding dat er geen account is met de opgegeven gebruikersnaam/E-mailadres"),
        QStringLiteral("WShop_OrderProc_Login_PassResetNonExAcc_ShowError"));
    QCheckBox* registratiemail = PaginaVinkje(
        reset,
        QStringLiteral("Stuur een registratiemail in plaats van een reset-mail (indien een e-mailadres is opgegeven)"),
        QStringLiteral("WShop_OrderProc_Login_PassResetNonExAcc_SendRegMail"));
    GroupBox_WachtwoordReset = Groep(kolom, QStringLiteral("Wachtwoord reset van onbestaande accounts"), reset,
                                     QStringLiteral("WachtwoordReset"));

    // Fields of the order form.
    auto* verplicht = new QVBoxLayout;
    QCheckBox* voornaam =
        PaginaVinkje(verplicht, QStringLiteral("Voornaam verplicht"), QStringLiteral("EOrders_Check_FirstName"));
    QCheckBox* naam = PaginaVinkje(verplicht, QStringLiteral("Naam verplicht"), QStringLiteral("EOrders_Check_Name"));
    QCheckBox* straat =
        PaginaVinkje(verplicht, QStringLiteral("Straat/Nr verplicht"), QStringLiteral("EOrders_Check_StreetNr"));
    QCheckBox* bedrijf =
        PaginaVinkje(verplicht, QStringLiteral("Bedrijfsnaam verplicht"), QStringLiteral("EOrders_Check_CompanyName"));
    QCheckBox* postcode =
        PaginaVinkje(verplicht, QStringLiteral("Postcode verplicht"), QStringLiteral("EOrders_Check_Postalcode"));
    QCheckBox* plaats =
        PaginaVinkje(verplicht, QStringLiteral("Plaats verplicht"), QStringLiteral("EOrders_Check_City"));
    QCheckBox* telefoon =
        PaginaVinkje(verplicht, QStringLiteral("Telefoon verplicht"), QStringLiteral("EOrders_Check_Phone"));
    QCheckBox* email =
        PaginaVinkje(verplicht, QStringLiteral("E-mail verplicht"), QStringLiteral("EOrders_Check_Email"));
    // Unlike its neighbours this one does not make a field required but fills in a gender
    // beforehand.
    QCheckBox* geslacht = PaginaVinkje(verplicht, QStringLiteral("Geslacht standaard ingevuld (Dhr.)"),
                                       QStringLiteral("EOrders_Check_PrefillOrderGender"));
    Groep(kolom, QStringLiteral("Velden verplicht stellen in het bestelporces"), verplicht);

    auto* extra = new QVBoxLayout;
    QCheckBox* mobiel =
        PaginaVinkje(extra, QStringLiteral("Mobiele telefoon tonen"), QStringLiteral("EOrders_ExtraField_MobPhone"));
    QCheckBox* geboortedatum =
        PaginaVinkje(extra, QStringLiteral("Geboortedatum tonen"), QStringLiteral("EOrders_ExtraField_Birthdate"));
    Groep(kolom, QStringLiteral("Extra velden tonen in het bestelproces"), extra);

    auto* verbergen = new QVBoxLayout;
    QCheckBox* geslachtVerbergen = PaginaVinkje(verbergen, QStringLiteral("Geslacht selectie verbergen"),
                                                QStringLiteral("EOrders_OrderProc_HideGenderSelection"));
    // A member because PaginaTonen reads it: when the VAT number is hidden from the order form,
    // the group for checking that number is hidden too.
    CheckBox_BtwNummerVerbergen =
        PaginaVinkje(verbergen, QStringLiteral("BTW-nummer verbergen"), QStringLiteral("EOrders_OrderProc_HideVATnr"));
    QCheckBox* regnrVerbergen = PaginaVinkje(verbergen, QStringLiteral("Registratienummer KVK/KBO verbergen"),
                                             QStringLiteral("EOrders_OrderProc_HideRegnr"));
    Groep(kolom, QStringLiteral("Velden verbergen in het bestelproces"), verbergen);

    // Order history.
    TRadioGroup* sortering = PaginaKeuzes(kolom, QStringLiteral("Bestelgeschiedenis voor klanten tonen op..."),
                                          {QStringLiteral("Besteldatum"), QStringLiteral("Afleverdatum")},
                                          QStringLiteral("EOrders_OrderhistorySorting"));
    auto* historieRij = new QFormLayout;
    QLineEdit* maxBestellingen = Veld(QStringLiteral("EOrders_OrderhistoryMaxShow"));
    historieRij->addRow(QStringLiteral("Maximaal aantal bestellingen in bestelgeschiedenis:"), maxBestellingen);
    kolom->addLayout(historieRij);

    // The VAT-number check is one switch of the administration: the shop's
    // scripts read it without a shop, so a shop's own value would never count.
    auto* btw = new QVBoxLayout;
    QCheckBox* btwControle =
        PaginaVinkje(btw, QStringLiteral("BTW-Nummercontrole activeren"), QStringLiteral("EOrders_Login_BTWControle"));
    // Hiding this box does not change the tick inside it, so the stored switch is not turned off
    // by hiding the VAT number.
    GroupBox_BtwControle =
        Groep(kolom, QStringLiteral("Online BTW-nummercontrole via VIES"), btw, QStringLiteral("BtwControle"));

    // Miscellaneous order switches.
    QCheckBox* vrijeVelden = PaginaVinkje(kolom, QStringLiteral("Vrije velden in gebruikersaccount tonen"),
                                          QStringLiteral("WShop_FFOnline"));
    // From here on the boxes go straight into the column, without a group box around them.
    QCheckBox* adviesprijs =
        PaginaVinkje(kolom, QStringLiteral("Bij klantspecifieke korting de standaard prijs tonen als adviesprijs"),
                     QStringLiteral("EOrders_StdPriceDisplayAsRecom"));
    QCheckBox* inlogActies = PaginaVinkje(kolom, QStringLiteral("Inlog-acties van klanten registreren"),
                                          QStringLiteral("EOrders_RegistLoginCustomers"));
    // The one switch in this run of loose boxes that is bound per shop; the others hold for the
    // administration.
    QCheckBox* muteerbaar =
        PaginaVinkje(kolom, QStringLiteral("Muteerbaarheid van bestellingen (op klantniveau - Multishop afhankelijk)"),
                     QStringLiteral("EOrders_EditOnlineOrder"));
    QCheckBox* adresOpslaan = PaginaVinkje(
        kolom, QStringLiteral("Adres uit bestelproces op kunnen laten slaan als standaard adres van inlog-account"),
        QStringLiteral("EOrders_SaveInvAddressInAccount"));
    QCheckBox* geenBevestiging = PaginaVinkje(kolom, QStringLiteral("Geen automatische bestelbevestiging versturen"),
                                              QStringLiteral("EOrders_NoAutoOrderMail"));
    QCheckBox* bezorgtermijnen =
        PaginaVinkje(kolom, QStringLiteral("Toon bezorgtermijnen van artikelen in bestelproces"),
                     QStringLiteral("EOrders_DelivTermArtInOrderProcess"));
    QCheckBox* referentie = PaginaVinkje(kolom, QStringLiteral("Referentie bij bestelling op kunnen geven"),
                                         QStringLiteral("EOrders_OnlineOrderReferentie"));

    // The guests' row has a source of its own: the radio group holds one number, so reading and
    // saving go through GastenKeuzeOphalen and GastenKeuzeOpslaan, with the shop passed along. The
    // three text fields for attempts, interval and order history each come with their own fallback
    // constant.
    Binden({
        {Radio_LoginType, BR_ACCESSOR(EOrders_Login_Type), brPerShop},
        {CheckBox_Bestelgeschiedenis, BR_ACCESSOR(EOrders_Login_Orderhistory), brPerShop},
        {CheckBox_Status, BR_ACCESSOR(EOrders_Order_Status), brPerShop},
        {CheckBox_Wensenlijsten, BR_ACCESSOR(EOrders_Order_PublicWishlist), brPerShop},
        {CheckBox_Winkelwagen, BR_ACCESSOR(EOrders_SaveShoppingCart), brPerShop},
        {CheckBox_AlleenEmail, BR_ACCESSOR(EOrders_LoginWithEmail)},
        {negeren, BR_ACCESSOR(EOrders_Order_IgnoreOnlineAccountEdits)},
        {Radio_Gasten,
         EigenBron([](const QString& shop) { return QVariant(GastenKeuzeOphalen(shop)); },
                   [](const QVariant& keuze, const QString& shop) { GastenKeuzeOpslaan(keuze.toInt(), shop); }),
         brPerShop},
        {CheckBox_Inlogbeperkingen, Nummer(tInstellingNr::WShop_OrderProc_Login_Throttling, true), brPerShop},
        {Edit_MaxPogingen, Nummer(tInstellingNr::WShop_OrderProc_Login_Throttling_MaxAttempts, 5), brGeen,
         kTerugvalInlogPogingen},
        {Edit_Interval, Nummer(tInstellingNr::WShop_OrderProc_Login_Throttling_Interval, 1), brGeen,
         kTerugvalInlogInterval},
        {foutmelding, Nummer(tInstellingNr::WShop_OrderProc_Login_PassResetNonExAcc_ShowError, false), brPerShop},
        {registratiemail, Nummer(tInstellingNr::WShop_OrderProc_Login_PassResetNonExAcc_SendRegMail, false), brPerShop},
        {voornaam, BR_ACCESSOR(EOrders_Check_FirstName), brPerShop},
        {naam, BR_ACCESSOR(EOrders_Check_Name), brPerShop},
        {straat, BR_ACCESSOR(EOrders_Check_StreetNr), brPerShop},
        {bedrijf, BR_ACCESSOR(EOrders_Check_CompanyName), brPerShop},
        {postcode, BR_ACCESSOR(EOrders_Check_Postalcode), brPerShop},
        {plaats, BR_ACCESSOR(EOrders_Check_City), brPerShop},
        {telefoon, BR_ACCESSOR(EOrders_Check_Phone), brPerShop},
        {email, BR_ACCESSOR(EOrders_Check_Email), brPerShop},
        {geslacht, BR_ACCESSOR(EOrders_Check_PrefillOrderGender), brPerShop},
        {mobiel, BR_ACCESSOR(EOrders_ExtraField_MobPhone), brPerShop},
        {geboortedatum, BR_ACCESSOR(EOrders_ExtraField_Birthdate), brPerShop},
        {geslachtVerbergen, Nummer(tInstellingNr::EOrders_OrderProc_HideGenderSelection, false), brPerShop},
        {CheckBox_BtwNummerVerbergen, Nummer(tInstellingNr::EOrders_OrderProc_HideVATnr, false), brPerShop},
        {regnrVerbergen, Nummer(tInstellingNr::EOrders_OrderProc_HideRegnr, false), brPerShop},
        {sortering, BR_ACCESSOR(EOrders_OrderhistorySorting)},
        {maxBestellingen, BR_ACCESSOR(EOrders_OrderhistoryMaxShow), brGeen, kTerugvalBestelgeschiedenis},
        {btwControle, BR_ACCESSOR(EOrders_Login_BTWControle)},
        {vrijeVelden, BR_ACCESSOR(WShop_FFOnline)},
        {adviesprijs, BR_ACCESSOR(EOrders_StdPriceDisplayAsRecom)},
        {inlogActies, BR_ACCESSOR(EOrders_RegistLoginCustomers)},
        {muteerbaar, BR_ACCESSOR(EOrders_EditOnlineOrder), brPerShop},
        {adresOpslaan, BR_ACCESSOR(EOrders_SaveInvAddressInAccount)},
        {geenBevestiging, BR_ACCESSOR(EOrders_NoAutoOrderMail)},
        {bezorgtermijnen, BR_ACCESSOR(EOrders_DelivTermArtInOrderProcess)},
        {referentie, BR_ACCESSOR(EOrders_OnlineOrderReferentie)},
    });
  }

  // Runs on every change of the login choice and once after loading. Choice 0 disables the account
  // boxes, the wish lists and the guest group; choice 1 enables the account boxes and wish lists;
  // choices 2 and 3 enable the account boxes and the guest group. No tick or selected item is
  // changed.
  void LoginKeuzeToepassen(int keuze) {
    const rLoginKeuzeRegels r = LoginKeuzeRegels(keuze);
    for (QCheckBox* box : {CheckBox_Bestelgeschiedenis, CheckBox_Status, CheckBox_Winkelwagen, CheckBox_AlleenEmail})
      box->setEnabled(r.accountOpties);
    // Disabled, the wish lists keep their tick: it counts again as soon as
    // logging in is a choice once more.
    CheckBox_Wensenlijsten->setEnabled(r.wensenlijsten);
    // Buttons 2 and 3 are hiding articles and hiding article groups, by their position in the item
    // list. They make sense where logging in is required; the first two buttons remain visible,
    // greyed out with the group if need be.
    Radio_Gasten->Button(2)->setVisible(r.gastenArtikelOpties);
    Radio_Gasten->Button(3)->setVisible(r.gastenArtikelOpties);
    Radio_Gasten->setEnabled(r.gastenGroep);
  }

  // Greys out the limits when throttling is off. Their text stays, so switching it on again brings
  // back the same numbers.
  void InlogbeperkingenToepassen() {
    const bool aan = CheckBox_Inlogbeperkingen->isChecked();
    Edit_MaxPogingen->setEnabled(aan);
    Edit_Interval->setEnabled(aan);
  }

  // These pointers are for reaching the controls, not for owning them: the widgets belong to their
  // Qt parents. The first two are filled by PaginaArtikelen, GroupBox_Varianten by PaginaZoeken
  // and the rest by PaginaLogin.
  TRadioGroup* Radio_DubbelePrijs = nullptr;
  QCheckBox* CheckBox_NietBeschikbaarAchteraan = nullptr;
  QGroupBox* GroupBox_Varianten = nullptr;
  TRadioGroup* Radio_LoginType = nullptr;
  QCheckBox* CheckBox_Bestelgeschiedenis = nullptr;
  QCheckBox* CheckBox_Status = nullptr;
  QCheckBox* CheckBox_Wensenlijsten = nullptr;
  QCheckBox* CheckBox_Winkelwagen = nullptr;
  QCheckBox* CheckBox_AlleenEmail = nullptr;
  // Its buttons are addressed by number in LoginKeuzeToepassen, and its index is what the guest
  // functions translate into switches.
  TRadioGroup* Radio_Gasten = nullptr;
  QGroupBox* GroupBox_Inlogbeperkingen = nullptr;
  QCheckBox* CheckBox_Inlogbeperkingen = nullptr;
  QLineEdit* Edit_MaxPogingen = nullptr;
  QLineEdit* Edit_Interval = nullptr;
  QGroupBox* GroupBox_WachtwoordReset = nullptr;
  QCheckBox* CheckBox_BtwNummerVerbergen = nullptr;
  QGroupBox* GroupBox_BtwControle = nullptr;
};

}  // namespace

// The way in from outside, as the class itself is hidden in the unnamed namespace. The caller owns
// the page; the environment is passed by reference and used again in DialoogTonen, so it must
// outlive the page.
std::unique_ptr<TInstellingenPagina> MaakInstellingenWebArtikelen(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenWebArtikelen>(omgeving);
}

}  // namespace brevanto
