// The article window's editor controls: every column of the article record
// that has a caption, on the page of its role, bound to the current article;
// the lookups over the small reference tables; the shortcut page.
#include "catalogue/D_Artikelen.h"

#include "catalogue/U_GroepenTree.h"
#include "catalogue/options/D_OptieToevoegen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/db/U_DataSet.h"
#include "platform/db/U_DbConnection.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_LookupCombo.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace brevanto {

namespace {

// Decides in VeldenMaken which control a column gets and how it is bound. vTekst and vAlleenLezen
// share a line edit and differ only in its read-only state; vBedrag and vGetal share the
// converting edit.
enum tSoort { vTekst, vMemo, vVink, vBedrag, vGetal, vLookup, vAlleenLezen };

// One row describes one control. A new column needs only a new row in the table, plus a filled
// list in LookupsVullen when it is a lookup.
struct rVeld {
  // Must be a title that PaginaInhoud knows, or the row is skipped. "&&" is Qt's way of writing a
  // single visible ampersand in a title.
  const char* pagina;
  // Rows with the same page and group share one box, which is created at the first of them and
  // placed in that order.
  const char* groep;
  const char* label;
  // The column name also forms the control's object name, and VeldenMaken compares it to pick out
  // controls that need more work.
  const char* veld;
  tSoort soort;
  const char* lookup = nullptr;  // the lookup's name (vLookup)
};

// The columns by page and group, in the order they show. Import staging
// columns, the old text memos and the columns kept unused have no control.
const rVeld kVelden[] = {
    {"Algemeen", "Artikel", "Omschrijving:", "Omschrijving", vTekst},
    {"Algemeen", "Artikel", "Maat/eenheid:", "Maat", vTekst},
    {"Algemeen", "Artikel", "Specificatie:", "KorteOmschrijving", vTekst},
    {"Algemeen", "Artikel", "Artikelcode:", "Artikelcode", vTekst},
    {"Algemeen", "Artikel", "Artikelcode 2:", "Artikelcode2", vTekst},
    {"Algemeen", "Artikel", "Barcode:", "Barcode", vTekst},
    {"Algemeen", "Artikel", "Artikeltype:", "articletype", vLookup, "articletype"},
    {"Algemeen", "Artikel", "Merk/fabrikant:", "Fabrikant", vLookup, "Fabrikanten"},
    {"Algemeen", "Artikel", "Hoofdleverancier:", "Leverancier", vLookup, "Leveranciers"},
    {"Algemeen", "Artikel", "Master internnummer:", "updateoudinternr", vAlleenLezen},
    {"Algemeen", "Prijzen", "Prijs:", "Prijs", vBedrag},
    {"Algemeen", "Prijzen", "BTW-tarief:", "BTWTarief", vLookup, "BTW"},
    {"Algemeen", "Prijzen", "Inkoopprijs:", "Inkoopprijs", vBedrag},
    {"Algemeen", "Prijzen", "Adviesprijs:", "Adviesprijs", vBedrag},
    {"Algemeen", "Prijzen", "Marge:", "marge", vBedrag},
    {"Algemeen", "Prijzen", "Feedprijs:", "feedprijs", vBedrag},
    {"Algemeen", "Prijzen", "Webwinkel-verkooptekst:", "Prijstekst", vTekst},
    {"Algemeen", "Webwinkel", "Opnemen in webwinkel", "OpnemenInWebShop", vVink},
    {"Algemeen", "Webwinkel", "Aanbieding", "AanbiedingInWebShop", vVink},
    {"Algemeen", "Webwinkel", "Attentie", "AttentieInWebshop", vVink},
    {"Algemeen", "Webwinkel", "Niet bestelbaar", "nietbestelbaaronline", vVink},
    {"Algemeen", "Webwinkel", "Verberg aantallen veld", "verbergaantalveld", vVink},
    {"Algemeen", "Bestellen", "Minimale afname:", "MinimaleAfname", vGetal},
    {"Algemeen", "Bestellen", "Maximale afname:", "maximaleafname", vGetal},
    {"Algemeen", "Bestellen", "Besteleenheid voor klanten:", "orderstep", vGetal},
    {"Algemeen", "Bestellen", "Besteltekst:", "Besteltekst", vTekst},
    {"Algemeen", "Bestellen", "Bestelbaar bij negatieve voorraad", "Bestelnegvoorraad", vVink},
    {"Algemeen", "Voorraad", "Technische voorraad:", "Voorraad", vAlleenLezen},
    {"Algemeen", "Voorraad", "Commerciële voorraad:", "Comvoorraad", vAlleenLezen},
    {"Algemeen", "Voorraad", "Netto voorraad:", "netstock", vAlleenLezen},
    {"Algemeen", "Voorraad", "Minimumvoorraad:", "MinimumVoorraad", vGetal},
    {"Algemeen", "Voorraad", "Inkopen per:", "BestellenPer", vGetal},
    {"Algemeen", "Voorraad", "Locatie:", "Locatie", vTekst},
    {"Algemeen", "Voorraad", "Beschikbaarheid:", "Beschikbaarheid", vLookup, "Beschikbaarheid"},
    {"Algemeen", "Abonnement", "Betaaltermijnen:", "subscriptpayterms", vGetal},
    {"Algemeen", "Abonnement", "Betaalperiodes:", "subscriptpayperiods", vLookup, "subscriptpayperiods"},
    {"Algemeen", "Spreadsheet", "Bestand:", "spreadsheet_file", vAlleenLezen},
    {"Algemeen", "Spreadsheet", "Resultaat cel:", "spreadsheet_resultcell", vTekst},
    {"Algemeen", "Kassa", "Kleur kassategel:", "poscolor", vLookup, "poscolor"},
    {"Algemeen", "Kassa", "Recept", "recept", vVink},
    {"Algemeen", "Upload in winkelwagen", "Document type 1 vragen", "uploadincart_id", vVink},
    {"Algemeen", "Upload in winkelwagen", "Document type 1 verplicht", "uploadincart_id_required", vVink},
    {"Algemeen", "Upload in winkelwagen", "Document type 2 vragen", "uploadincart_license", vVink},
    {"Algemeen", "Upload in winkelwagen", "Document type 2 verplicht", "uploadincart_license_required", vVink},
    {"Kortingen", "Kortingen", "Geen kortingscategorie toepassen", "GeenKorting", vVink},
    {"Kortingen", "Kortingen", "Kortingscategorie:", "LevendDoodOfBijzMat", vLookup, "LevendDoodOfBijzMat"},
    {"Kortingen", "Kortingen", "Kortingschema:", "Kortingschema", vLookup, "Kortingschema"},
    {"Kortingen", "Kortingen", "Geen procentuele kortingsbon", "geenprockortingsbon", vVink},
    {"Kortingen", "Kortingen", "Kleinaantalgrens:", "Kleinaantalgrens", vGetal},
    {"Kortingen", "Kortingen", "Kleinaantalopslag:", "Kleinaantalopslag", vBedrag},
    {"Kortingen", "Kortingsvorm", "Kortingsvorm koppelen", "discountformlink", vVink},
    {"Kortingen", "Kortingsvorm", "Kortingsvorm:", "discountformlinked", vTekst},
    {"Kortingen", "Kortingsvorm", "Geldigheidsduur:", "discountformvalidity", vGetal},
    {"Kortingen", "Administratief", "Grootboeknummer:", "Grootboeknummer", vLookup, "Grootboeknummers"},
    {"Kortingen", "Administratief", "Administratief type:", "admintype", vLookup, "admintype"},
    {"Cross-marketing", "Cross-marketing", "Omschrijving cross-marketing:", "CrossmarketingText", vTekst},
    {"Zoekmachines", "Zoekmachines", "Titel:", "SearchTitle", vTekst},
    {"Zoekmachines", "Zoekmachines", "Zoekwoorden:", "SearchKeywords", vTekst},
    {"Zoekmachines", "Zoekmachines", "Omschrijving:", "SearchDescription", vTekst},
    {"Zoekmachines", "Zoekmachines", "Alternatieve zoekwoorden:", "altzoekwoorden", vMemo},
    {"Artikeltags && badge", "Badge", "Badge:", "badge", vTekst},
    {"Automatische e-mailcampagne", "E-mailcampagne", "Campagne:", "emailcampagne", vLookup, "Emailcampagne"},
    {"Automatische e-mailcampagne", "E-mailcampagne", "Vertraging:", "emailcampagnedelay", vGetal},
    {"Vrije velden / Feeds", "Feeds", "Uitsluiten van feeds", "uitsluitenvanfeed", vVink},
    {"Transport", "Transport", "Gewicht:", "Gewicht", vGetal},
    {"Transport", "Transport", "Basistransportprijs:", "TransportKosten", vBedrag},
    {"Transport", "Transport", "Intrastat gewicht:", "IntrastatGewicht", vGetal},
    {"Transport", "Transport", "Intrastat code:", "IntrastatCode", vTekst},
    {"Transport", "Transport", "NZI code:", "nzicode", vTekst},
    {"Transport", "Transport", "HS code:", "hscode", vTekst},
    {"Transport", "Transport", "ISIC code:", "isiccode", vTekst},
    {"Transport", "Transport", "HIBC:", "hibc", vTekst},
    {"Transport", "Transport", "Land van herkomst:", "isolandherkomst", vTekst},
    {"Transport", "Bezorgtermijn", "Bezorgtermijn:", "bezorgtermijnnr", vLookup, "Bezorgtermijnen"},
    {"Transport", "Bezorgvormen", "Bezorgvorm(en) uitsluiten voor dit artikel", "Bezorgvormuitsl", vVink},
    {"Betalingswijzen", "Betalingswijzen", "Betalingswijze(n) uitsluiten voor dit artikel", "betaalwijzeuitsl", vVink},
    {"Samenstelling", "Samenstelling", "Samenstelling van artikelen en/of deelleveringen", "smengstlddeellevrng",
     vVink},
};

// The translated words of a fixed list.
QList<QPair<QString, QVariant>> Lijst(std::initializer_list<const char*> woorden, bool leeg = false) {
  // The stored value is a word's position, counted from 0. New words can be added at the end, but
  // inserting or reordering would change the meaning of values already saved. The optional blank
  // entry carries a null value and takes no number: the first real word is still 0.
  QList<QPair<QString, QVariant>> items;
  if (leeg)
    items << qMakePair(QString(), QVariant());
  int i = 0;
  for (const char* w : woorden)
    items << qMakePair(WoordSnelVertalen(QString::fromUtf8(w)), QVariant(i++));
  return items;
}

}  // namespace

// Opens a data set on first use and leaves one that is already open, or a null pointer, alone.
void TArtikelenDialoog::OpenWhenClosed(TDataSet* ds) {
  if (ds && !ds->Active())
    ds->Open();
}

// Builds the controls from kVelden, then the parts that are not plain columns: criteria, notes,
// stock move, tags and the shortcut labels. The page stretches and the lookup lists come last, as
// they depend on all boxes and combo boxes being there.
void TArtikelenDialoog::VeldenMaken() {
  // The bindings must exist before the loop, since each control is attached to them as soon as it
  // is created.
  Velden = std::make_unique<TDataControls>(Artikelen(), nullptr);
  QHash<QString, QFormLayout*> groepen;
  for (const rVeld& v : kVelden) {
    const QString pagina = QString::fromUtf8(v.pagina);
    const QString groep = QString::fromUtf8(v.groep);
    QWidget* inhoud = PaginaInhoud(pagina);
    if (!inhoud)
      continue;
    // The page is part of the key, so equal group names on two pages would get separate boxes.
    // "Algemeen|Prijzen" finds the same form for every price row.
    const QString sleutel = pagina + QLatin1Char('|') + groep;
    QFormLayout* form = groepen.value(sleutel);
    if (!form) {
      auto* box = new QGroupBox(groep, inhoud);
      // Spaces and ampersands are removed to get a plain object name: "Upload in winkelwagen"
      // becomes Group_Uploadinwinkelwagen.
      box->setObjectName(QStringLiteral("Group_") + QString(groep).remove(QLatin1Char(' ')).remove(QLatin1Char('&')));
      form = new QFormLayout(box);
      // The cast is unchecked and relies on the page contents having a vertical box layout.
      static_cast<QVBoxLayout*>(inhoud->layout())->addWidget(box);
      groepen.insert(sleutel, form);
      // These three boxes are kept in members so that other methods can reach them as a whole.
      if (groep == QLatin1String("Abonnement"))
        Group_Abonnement = box;
      else if (groep == QLatin1String("Spreadsheet"))
        Group_Spreadsheet = box;
      else if (groep == QLatin1String("Bezorgtermijn"))
        Group_Bezorgtermijn = box;
    }
    const QString veld = QString::fromLatin1(v.veld);
    const QString label = QString::fromUtf8(v.label);
    QWidget* control = nullptr;
    switch (v.soort) {
      case vTekst:
      case vAlleenLezen: {
        auto* edit = new QLineEdit;
        // A read-only field is still bound, so it follows the current article without accepting
        // input.
        edit->setReadOnly(v.soort == vAlleenLezen);
        Velden->Koppelen(edit, veld);
        control = edit;
        break;
      }
      case vBedrag:
      case vGetal: {
        // Amounts and quantities in the user's locale, stored as decimals.
        auto* edit = new QLineEdit;
        edit->setAlignment(Qt::AlignRight);
        Velden->Koppelen(edit, veld, BedragTonen, BedragOpslaan);
        control = edit;
        break;
      }
      case vMemo: {
        auto* memo = new QPlainTextEdit;
        // Tab moves on to the next control rather than entering a tab character in the text.
        memo->setTabChangesFocus(true);
        memo->setMaximumHeight(80);
        Velden->Koppelen(memo, veld);
        control = memo;
        break;
      }
      case vVink: {
        // The check box carries the label itself, so below it is added as a full row without a
        // separate label.
        auto* box = new QCheckBox(label);
        Velden->Koppelen(box, veld);
        control = box;
        break;
      }
      case vLookup: {
        auto* combo = new TLookupCombo;
        // Registers the combo box under its lookup name, by which LookupsVullen finds it later.
        // Each lookup name occurs once in kVelden; keep it so, because a name leads to one combo
        // box.
        Lookups.insert(QString::fromLatin1(v.lookup), combo);
        Velden->Koppelen(combo, veld);
        control = combo;
        break;
      }
    }
    control->setObjectName(QStringLiteral("Veld_") + veld);
    if (v.soort == vVink)
      form->addRow(control);
    else
      form->addRow(label, control);
    // The casts here and below are unchecked and depend on the kind given in kVelden: changing
    // this column from vTekst, or the check box columns from vVink, would make them invalid.
    if (veld == QLatin1String("Omschrijving") && pagina == QLatin1String("Algemeen"))
      Edit_Omschrijving = static_cast<QLineEdit*>(control);
    if (veld == QLatin1String("verbergaantalveld"))
      CheckBox_VerbergAantallen = static_cast<QCheckBox*>(control);
    if (veld == QLatin1String("feedprijs")) {
      // Collects the edit and its label together, so that both can be treated as one.
      feedprijs_ << control;
      if (QWidget* l = form->labelForField(control))
        feedprijs_ << l;
    }
    // The variant's web flags mark its mother changed since publication.
    if (veld == QLatin1String("nietbestelbaaronline") || veld == QLatin1String("verbergaantalveld"))
      connect(static_cast<QCheckBox*>(control), &QCheckBox::clicked, this, [this] { WebvlagVanVariant(); });
  }

  // The availability, cleared by its own command.
  if (QWidget* beschikbaarheid = Lookups.value(QStringLiteral("Beschikbaarheid")))
    if (auto* form = qobject_cast<QFormLayout*>(beschikbaarheid->parentWidget()->layout())) {
      // The button joins the form that holds the availability combo box, with an empty label so
      // that it lines up under the field. Without that combo box no button is made.
      auto* knop = new QPushButton(WoordSnelVertalen(QStringLiteral("Verwijderen")));
      knop->setObjectName(QStringLiteral("Button_Beschikbaarheid_Verwijderen"));
      // The click triggers the window's own action, so the button and the command run the same
      // code.
      connect(knop, &QPushButton::clicked, Actie(QStringLiteral("Action_Bewerken_Beschikbaarheid_Verwijderen")),
              &QAction::trigger);
      form->addRow(QString(), knop);
    }

  // Criteria, notes, the stock move of the general page.
  QWidget* algemeen = PaginaInhoud(QStringLiteral("Algemeen"));
  auto* criteria = new QGroupBox(QStringLiteral("Criteria"), algemeen);
  criteria->setObjectName(QStringLiteral("Group_Criteria"));
  auto* c = new QHBoxLayout(criteria);
  Memo_Criteria = new QPlainTextEdit(criteria);
  Memo_Criteria->setObjectName(QStringLiteral("Memo_Criteria"));
  // The criteria are only displayed here; the button beside them starts Button2Click through
  // Uitvoeren.
  Memo_Criteria->setReadOnly(true);
  Memo_Criteria->setTabChangesFocus(true);
  Memo_Criteria->setMaximumHeight(60);
  c->addWidget(Memo_Criteria, 1);
  Button2 = new QPushButton(QStringLiteral("&Criteria..."), criteria);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setAutoDefault(false);
  connect(Button2, &QPushButton::clicked, this, [this] { Uitvoeren(nullptr, [this] { Button2Click(); }); });
  c->addWidget(Button2);
  algemeen->layout()->addWidget(criteria);

  auto* notities = new QGroupBox(QStringLiteral("Aantekeningen"), algemeen);
  notities->setObjectName(QStringLiteral("Group_Aantekeningen"));
  auto* n = new QVBoxLayout(notities);
  Memo_Aantekeningen = new QPlainTextEdit(notities);
  Memo_Aantekeningen->setObjectName(QStringLiteral("Memo_Aantekeningen"));
  Memo_Aantekeningen->setTabChangesFocus(true);
  Memo_Aantekeningen->setMaximumHeight(90);
  // The notes are not bound through Velden. The event filter sees the focus leave and saves them
  // through AantekeningenOpslaan.
  Memo_Aantekeningen->installEventFilter(this);
  // textChanged also comes when code sets the text, not only when the user types, so the flag goes
  // up in both cases.
  connect(Memo_Aantekeningen, &QPlainTextEdit::textChanged, this, [this] { aantekeningenGewijzigd_ = true; });
  n->addWidget(Memo_Aantekeningen);
  algemeen->layout()->addWidget(notities);

  Button_Voorraden_Verplaatsen = new QPushButton(QStringLiteral("Voorraad verplaatsen"), algemeen);
  Button_Voorraden_Verplaatsen->setObjectName(QStringLiteral("Button_Voorraden_Verplaatsen"));
  Button_Voorraden_Verplaatsen->setAutoDefault(false);
  // Like the availability button, this one only triggers an existing action.
  connect(Button_Voorraden_Verplaatsen, &QPushButton::clicked, Actie(QStringLiteral("Action_Voorraden_Verplaatsen")),
          &QAction::trigger);
  algemeen->layout()->addWidget(Button_Voorraden_Verplaatsen);

  // The group the tags go in; its list is placed by the side lists.
  QWidget* tags = PaginaInhoud(QStringLiteral("Artikeltags && badge"));
  auto* tagGroep = new QGroupBox(QStringLiteral("Artikeltags"), tags);
  tagGroep->setObjectName(QStringLiteral("Group_Artikeltags"));
  auto* t = new QHBoxLayout(tagGroep);
  auto* bewerken = new QPushButton(QStringLiteral("Bewerken"), tagGroep);
  bewerken->setObjectName(QStringLiteral("Button_Artikeltags_Bewerken"));
  connect(bewerken, &QPushButton::clicked, Actie(QStringLiteral("Action_Artikeltags_Bewerken")), &QAction::trigger);
  t->addWidget(bewerken);
  // The stretch keeps the button at the left edge of the group.
  t->addStretch(1);
  tags->layout()->addWidget(tagGroep);
  Group_Artikeltags = tagGroep;

  // The shortcut page: the mother's description, code and size.
  QWidget* snel = PaginaInhoud(QStringLiteral("Snelkoppeling"));
  auto* moeder = new QGroupBox(QStringLiteral("Snelkoppeling naar"), snel);
  moeder->setObjectName(QStringLiteral("Group_Snelkoppeling"));
  auto* m = new QFormLayout(moeder);
  // The labels start empty; SnelkoppelingTonen fills them for the current article.
  Label_SnelkoppelingOmschrijving = new QLabel(moeder);
  Label_SnelkoppelingArtikelcode = new QLabel(moeder);
  Label_SnelkoppelingMaat = new QLabel(moeder);
  Label_SnelkoppelingOmschrijving->setObjectName(QStringLiteral("Label_SnelkoppelingOmschrijving"));
  Label_SnelkoppelingArtikelcode->setObjectName(QStringLiteral("Label_SnelkoppelingArtikelcode"));
  Label_SnelkoppelingMaat->setObjectName(QStringLiteral("Label_SnelkoppelingMaat"));
  m->addRow(QStringLiteral("Omschrijving:"), Label_SnelkoppelingOmschrijving);
  m->addRow(QStringLiteral("Artikelcode:"), Label_SnelkoppelingArtikelcode);
  m->addRow(QStringLiteral("Maat/eenheid:"), Label_SnelkoppelingMaat);
  snel->layout()->addWidget(moeder);

  // The stretch goes in after all boxes, so the boxes stay at the top and spare height collects
  // below them. A widget appended to one of these layouts later would end up under the stretch.
  for (const QString& titel : paginaInhoud_.keys())
    if (auto* l = qobject_cast<QVBoxLayout*>(paginaInhoud_.value(titel)->layout()))
      l->addStretch(1);
  // Has to follow the loop, because lists are handed to the combo boxes registered there.
  LookupsVullen();
}

// Fills the fixed lists first, which need no database, and then the lists read from tables. It
// ends by refreshing the bound controls so that they show the current article against the new
// lists.
void TArtikelenDialoog::LookupsVullen() {
  TDataMod_Ord* dm = DataMod_Ord;
  const auto zet = [this](const char* naam, const QList<QPair<QString, QVariant>>& items) {
    // A name without a combo box, for instance because its page was skipped, is passed over.
    if (TLookupCombo* combo = Lookups.value(QString::fromLatin1(naam)))
      combo->ItemsVullen(items);
  };
  // The three in-memory lists of the window, every text translated.
  zet("admintype", Lijst({"Beslist paymethod", "Beslist shipmethod", "Budgetgarant", "Ordertoeslag",
                          "Korting op totaalbedrag", "Combinatie-aanbieding", "Comissie affiliate netwerk"},
                         true));
  // The values follow the order: Standaard 0, THT artikel 1, Abonnement 2, Optievariant 3,
  // Spreadsheet 4.
  QList<QPair<QString, QVariant>> types =
      Lijst({"Standaard", "THT artikel", "Abonnement", "Optievariant", "Spreadsheet"});
  // Removes Abonnement by its position after the numbers were given out, so Optievariant keeps 3
  // and Spreadsheet 4. Leaving the word out of the list beforehand would shift both. The 2 must
  // move along if the list is ever reordered.
  if (!GetEOrders_API_Subscription())
    types.removeAt(2);
  zet("articletype", types);
  // There is no blank entry here: the values run from 0 for "1 week" to 9 for "1 jaar".
  zet("subscriptpayperiods", Lijst({"1 week", "2 weken", "4 weken", "1 maand", "2 maanden", "3 maanden", "4 maanden",
                                    "5 maanden", "6 maanden", "1 jaar"}));
  // The blank entry comes first with a null value; the colours then count from 0 for "Sky blue" to
  // 9 for "Aqua".
  zet("poscolor",
      Lijst({"Sky blue", "Money green", "Cream", "Med gray", "Fuchsia", "Teal", "Red", "Lime", "Yellow", "Aqua"},
            true));
  // The discount-form categories: stored words, shown by their letters.
  QList<QPair<QString, QVariant>> categorieen;
  for (const auto& [tekst, woord] : {std::pair{"A", "Levend"}, std::pair{"B", "Dood"}, std::pair{"C", "Bijzonder"},
                                     std::pair{"D", "D"}, std::pair{"E", "E"}, std::pair{"F", "F"}})
    categorieen << qMakePair(QString::fromLatin1(tekst), QVariant(QString::fromLatin1(woord)));
  zet("LevendDoodOfBijzMat", categorieen);
  // Without a data module the fixed lists are still filled, but the table lists and the final
  // refresh are left out.
  if (!dm)
    return;
  // The small reference tables, each read whole: they hold tens of rows.
  struct rTabel {
    // Must equal the lookup name in kVelden, or the list reaches no combo box.
    const char* naam;
    // Selects the value to store first and the text to show second. The BTW query selects the name
    // twice because there the name itself is the stored value.
    const char* sql;
  };
  static const rTabel tabellen[] = {
      {"Fabrikanten", "SELECT Nummer, Naam FROM Fabrikanten ORDER BY Naam"},
      {"Leveranciers", "SELECT Nummer, Bedrijfsnaam FROM Leveranciers ORDER BY Bedrijfsnaam"},
      {"BTW", "SELECT Naam, Naam FROM BTW ORDER BY Naam"},
      {"Beschikbaarheid", "SELECT Nummer, Omschrijving FROM Beschikbaarheid ORDER BY Omschrijving"},
      {"Kortingschema", "SELECT Nummer, Naam FROM Kortingschema ORDER BY Naam"},
      {"Grootboeknummers", "SELECT Nummer, Omschrijving FROM Grootboeknummers ORDER BY Nummer"},
      {"Bezorgtermijnen", "SELECT nummer, omschrijving FROM bezorgtermijnen ORDER BY omschrijving"},
      {"Emailcampagne", "SELECT nummer, naam FROM emailcampagne ORDER BY naam"},
  };
  TDbConnection& db = dm->EDBDatabase.Connection();
  for (const rTabel& t : tabellen) {
    // Every table list begins with a blank entry of null value, so a choice can be taken back. It
    // is also what remains when the query fails.
    QList<QPair<QString, QVariant>> items{qMakePair(QString(), QVariant())};
    // The try block is inside the loop, so one failing query does not keep the later tables from
    // being read.
    try {
      const TDbResult rijen = db.Execute(QString::fromLatin1(t.sql));
      // A row without a key is skipped: null already stands for the blank entry.
      for (const TDbRow& r : rijen.rows)
        if (r.size() >= 2 && !r[0].IsNull())
          items << qMakePair(r[1].ToText(), r[0].ToVariant());
    } catch (const std::exception&) {
      // A table an older administration lacks leaves its lookup empty.
    }
    zet(t.naam, items);
  }
  // The combo boxes were bound before they had entries, so the current values are shown again now.
  // Velden can be null if this is called before VeldenMaken.
  if (Velden)
    Velden->Vernieuwen();
}

// Shows which article the current shortcut points to. For other article types it returns early and
// leaves the labels as they were.
void TArtikelenDialoog::SnelkoppelingTonen() {
  TDataSet* ds = Artikelen();
  if (!ds || !DataMod_Ord || TypeArtikel != taSnelkoppeling || ds->IsEmpty())
    return;
  const TDbValue moeder = ds->FieldByName(QStringLiteral("Snelkoppeling")).Value();
  // These start empty and are written to the labels in every case from here on, so a missing or
  // unreadable mother clears the text of the shortcut shown before.
  QString omschrijving, code, maat;
  try {
    // A separate query reads the mother, so the article data set stays on the shortcut.
    const TDbResult r = DataMod_Ord->EDBDatabase.Connection().Execute(
        QStringLiteral("SELECT Omschrijving, Artikelcode, Maat FROM Artikels WHERE Nummer = ?"), {moeder});
    if (!r.rows.empty()) {
      omschrijving = r.rows[0][0].ToText();
      code = r.rows[0][1].ToText();
      maat = r.rows[0][2].ToText();
    }
  } catch (const std::exception&) {
    // A mother that cannot be read shows empty.
  }
  Label_SnelkoppelingOmschrijving->setText(omschrijving);
  Label_SnelkoppelingArtikelcode->setText(code);
  Label_SnelkoppelingMaat->setText(maat);
}

// Called from the clicked signal of two web check boxes, which Qt does not emit when code merely
// sets their state. Moving to another article therefore does not mark a mother as changed. The
// path runs from the current article through the variant table to the mother's record.
void TArtikelenDialoog::WebvlagVanVariant() {
  TDataMod_Ord* dm = DataMod_Ord;
  TDataSet* ds = Artikelen();
  if (!dm || !ds || ds->IsEmpty())
    return;
  const TField& groep = ds->FieldByName(QStringLiteral("Artikelgroep"));
  // Only articles in the variants node have a mother to mark; a null group is ruled out before it
  // is read as a number.
  if (groep.IsNull() || groep.AsInteger() != kVariantenNode)
    return;
  TDataSet* varianten = dm->ArtikelvariantenNG_Table;
  OpenWhenClosed(varianten);
  // Locate moves the variant table to the row of this article, and the mother's number is read
  // from that row. An article without such a row ends the method.
  if (!varianten->Locate(QStringLiteral("Variant"), {ds->FieldByName(QStringLiteral("Nummer")).Value()}))
    return;
  // The number is kept in a member, so it stays set after this method, also when the mother is not
  // found below.
  VariantBasisArtikel = varianten->FieldByName(QStringLiteral("Artikel")).AsInteger();
  TDataSet* moeders = dm->ArtikelBestandNG_Table;
  OpenWhenClosed(moeders);
  // The status is set only after Locate has put the data set on the mother, since that data set is
  // passed along with her number.
  if (moeders->Locate(QStringLiteral("Nummer"), {VariantBasisArtikel}))
    dm->SetPublicatieStatus(*moeders, spstArtikelen, VariantBasisArtikel, false);
}

bool TArtikelenDialoog::eventFilter(QObject* object, QEvent* event) {
  // Leaving the notes writes them to the article they belong to.
  if (object == Memo_Aantekeningen && event->type() == QEvent::FocusOut)
    AantekeningenOpslaan();
  // Saving the notes does not consume the event: it goes on to the drag handling and then to the
  // base class, so the memo still processes its own loss of focus. Only an event that the drag
  // handling claims stops here.
  if (SleepGebeurtenis(object, event))
    return true;
  return TBaseForm::eventFilter(object, event);
}

// Sets the enabled state of the undo and delete commands from the state of the article data set,
// then lets the stock and copy commands update theirs. Actions that do not exist are skipped.
void TArtikelenDialoog::ActiesBijwerken() {
  TDataSet* ds = Artikelen();
  const bool open = ds && ds->Active();
  // True while the record is being edited or inserted. Undo needs such a change, whereas delete is
  // available only without one.
  const bool bewerkt = open && (ds->State() == dsEdit || ds->State() == dsInsert);
  if (QAction* a = Actie(QStringLiteral("Action_Bewerken_OngedaanMaken")))
    a->setEnabled(bewerkt);
  bool verwijderen = false;
  try {
    // The order matters: open already implies that ds is not null, so IsEmpty is not called on a
    // missing or closed data set.
    verwijderen = open && !bewerkt && !ds->IsEmpty();
  } catch (const std::exception&) {
    // If the state cannot be determined, delete stays disabled and the remaining commands are
    // still updated.
    verwijderen = false;
  }
  if (QAction* a = Actie(QStringLiteral("Action_Bestand_Verwijderen")))
    a->setEnabled(verwijderen);
  VoorraadActiesBijwerken();
  KopieActiesBijwerken();
}

}  // namespace brevanto
