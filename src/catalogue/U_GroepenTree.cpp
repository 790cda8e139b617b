/*
 * Builds group trees from ordered table rows and translates a chosen node back into table keys,
 * ranges and selections. A fill reads one list per level, hangs each row under a parent made
 * earlier, and stores number, kind and picture indexes in the node's item data. The other routines
 * read that data back, so a tree must be filled or copied first. A property left on the tree
 * decides whether numbers are read by depth or as plain group numbers. The datasets are shared
 * with the callers: lookups move their current row and a fill changes their order, while filling,
 * filtering and selecting return to the remembered article.
 */
#include "catalogue/U_GroepenTree.h"

#include "catalogue/U_CatalogusVensters.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/db/U_DataSet.h"
#include "platform/ui/U_Iconen.h"
#include "shell/mainwindow/U_Hoofdscherm.h"

#include <QDialog>
#include <QHash>
#include <QPair>
#include <QPixmap>
#include <QSet>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <optional>

namespace brevanto {

namespace {

// Where a node keeps what it stands for.
constexpr int kRolNummer = Qt::UserRole;
constexpr int kRolSoort = Qt::UserRole + 1;
constexpr int kRolAfbeelding = Qt::UserRole + 2;
constexpr int kRolAfbeeldingGeselecteerd = Qt::UserRole + 3;

// The pictures of the group tree's list, by index: (normal, selected) pairs
// per kind of node as the nodes below use them.
QIcon Afbeelding(int index) {
  static const char* const kNamen[] = {
      "folder",            // 0 group
      "folder-blue",       // 1 category
      "folder-green",      // 2 subcategory
      "folder-open",       // 3 group, selected
      "folder-blue",       // 4 category, selected
      "folder-green",      // 5 subcategory, selected
      "folder-documents",  // 6 administrative group
      "folder-documents",  // 7 administrative group, selected
      "",                  // 8
      "",                  // 9
      "edit-copy",         // 10 variants
      "edit-copy",         // 11 variants, selected
      "checkbox",          // 12 marked group
      "checkbox",          // 13 marked group, selected
      "folder",            // 14 unmarked group
      "folder-open",       // 15 unmarked group, selected
      "view-barcode-qr",   // 16 quick sale
  };
  if (index < 0 || index >= static_cast<int>(std::size(kNamen)) || !*kNamen[index]) {
    // A node without a picture keeps its caption in line with the others.
    QPixmap leeg(16, 16);
    leeg.fill(Qt::transparent);
    return QIcon(leeg);
  }
  return ThemaIcoon(QString::fromLatin1(kNamen[index]));
}

// The indexes are stored beside the icon because marking is recognised by them later. A second
// picture is added only for a different index: a group passes 0 and 3, while quick sale passes 16
// twice and keeps one icon.
void AfbeeldingenZetten(QTreeWidgetItem* node, int normaal, int geselecteerd) {
  node->setData(0, kRolAfbeelding, normaal);
  node->setData(0, kRolAfbeeldingGeselecteerd, geselecteerd);
  QIcon icoon = Afbeelding(normaal);
  if (geselecteerd >= 0 && geselecteerd != normaal) {
    const QIcon gekozen = Afbeelding(geselecteerd);
    for (const QSize& maat : gekozen.availableSizes())
      icoon.addPixmap(gekozen.pixmap(maat), QIcon::Selected);
  }
  node->setIcon(0, icoon);
}

// The node has no parent or tree yet, so the caller owns it until it is added to one.
QTreeWidgetItem* NieuweNode(const QString& tekst, int nummer, tGroepNodeSoort soort, int normaal, int geselecteerd) {
  auto* node = new QTreeWidgetItem(QStringList{tekst});
  node->setData(0, kRolNummer, nummer);
  node->setData(0, kRolSoort, static_cast<int>(soort));
  AfbeeldingenZetten(node, normaal, geselecteerd);
  return node;
}

// Whether a tree's last fill was groups-only, kept on the tree itself: a
// groups-only fill of one window's tree must not change how another
// window's nodes are read.
constexpr const char* kAlleenGroepen = "GroepenTreeAlleenGroepen";

bool AlleenGroepenGevuld(const QTreeWidgetItem* node) {
  return node && node->treeWidget() && node->treeWidget()->property(kAlleenGroepen).toBool();
}

// heeft tells a missing current article apart from an article whose number is 0; both return 0.
int HuidigArtikel(TDataSet* artikelen, bool& heeft) {
  heeft = false;
  if (!artikelen || !artikelen->Active() || artikelen->IsEmpty())
    return 0;
  const TField* nummer = artikelen->FindField(QStringLiteral("Nummer"));
  if (!nummer || nummer->IsNull())
    return 0;
  heeft = true;
  return nummer->AsInteger();
}

// Puts the article dataset back on the remembered article when something
// moved it.
void ArtikelTerugzetten(TDataSet* artikelen, bool heeft, int nummer) {
  if (!heeft || !artikelen || !artikelen->Active())
    return;
  bool nu = false;
  if (HuidigArtikel(artikelen, nu) != nummer || !nu)
    artikelen->Locate(QStringLiteral("Nummer"), {nummer});
}

// Sets a component's order unless it already has it: a reorder re-reads the
// component's window of rows.
void IndexZetten(TDataSet* ds, const QString& index) {
  // An order given by field names counts as different even if the index name matches, so it is
  // replaced by the named index.
  if (ds->IndexName().compare(index, Qt::CaseInsensitive) != 0 || !ds->IndexFieldNames().isEmpty())
    ds->SetIndexName(index);
}

// While it lives, a detail component reads its whole table instead of its
// master's rows: a level is read as one list.
class TZonderMaster {
 public:
  explicit TZonderMaster(TDataSet* ds) : ds_(ds), master_(ds ? ds->MasterSource() : nullptr) {
    if (master_)
      ds_->SetMasterSource(nullptr);
  }
  ~TZonderMaster() {
    if (master_) {
      try {
        ds_->SetMasterSource(master_);
      } catch (...) {
        // The component reports its own failures when it is used again.
      }
    }
  }
  TZonderMaster(const TZonderMaster&) = delete;
  TZonderMaster& operator=(const TZonderMaster&) = delete;

 private:
  TDataSet* ds_;
  TDataSource* master_;
};

int Geheel(const TField& f) {
  return f.IsNull() ? 0 : f.AsInteger();
}

// The roots stay outside the tree until the last line, so this function owns them meanwhile. A
// failure while reading a level must delete them, and deleting a root takes its children along.
// The tree is therefore given the whole set or nothing.
void NodesOpbouwen(QTreeWidget* tree, TDataSet* groepen, TDataSet* categorieen, TDataSet* subcategorieen,
                   bool alleenGroepen, bool specialeNodes) {
  QList<QTreeWidgetItem*> wortels;
  if (specialeNodes) {
    const auto haken = [](const char* woord) {
      return QLatin1Char('[') + WoordSnelVertalen(QString::fromLatin1(woord)) + QLatin1Char(']');
    };
    wortels << NieuweNode(haken("Snelkassa"), kSnelkassaNode, gnsSnelkassa, 16, 16);
    wortels << NieuweNode(haken("Losse artikelen"), kLosseArtikelenNode, gnsLosseArtikelen, -1, -1);
    wortels << NieuweNode(haken("Varianten"), kVariantenNode, gnsVarianten, 10, 11);
  }

  // One ordered list per level; a node finds its parent among the nodes
  // already made, so rows whose parent is missing never show.
  QHash<int, QTreeWidgetItem*> groepNodes;
  {
    const TZonderMaster los(groepen);
    // A range left by an earlier use would hide groups, and with them the branches below.
    groepen->CancelRange();
    groepen->DisableControls();
    try {
      const TField& nr = groepen->FieldByName(QStringLiteral("Artikelgroepnr"));
      const TField& oms = groepen->FieldByName(QStringLiteral("Omschrijving"));
      const TField& admin = groepen->FieldByName(QStringLiteral("BetaalBezorgWijzen"));
      for (groepen->First(); !groepen->Eof(); groepen->Next()) {
        const bool administratief = admin.AsBoolean();
        // The administrative group is the program's own: made under its
        // Dutch name while the program spoke Dutch, it is shown in the
        // interface language.
        const QString naam = oms.AsString();
        // Both tests are needed: a renamed administrative group keeps its own name, and an
        // ordinary group that happens to have this name is not translated.
        const bool eigenNaam = administratief && naam == QLatin1String("Administratief");
        auto* node = NieuweNode(eigenNaam ? WoordSnelVertalen(naam) : naam, Geheel(nr),
                                administratief ? gnsAdministratieveGroep : gnsGroep, administratief ? 6 : 0,
                                administratief ? 7 : 3);
        wortels << node;
        // A later group with the same number replaces the earlier one here, so the categories go
        // under the later node although both are shown. A null number is filed under 0.
        groepNodes.insert(Geheel(nr), node);
      }
    } catch (...) {
      groepen->EnableControls();
      qDeleteAll(wortels);
      throw;
    }
    groepen->EnableControls();
  }

  // Categories are keyed by group and number together. Category 12 of group 3 is found under {3,
  // 12}; a subcategory row that names group 4 and category 12 finds no parent, unless group 4 has
  // a 12 of its own, and is left out.
  QHash<QPair<int, int>, QTreeWidgetItem*> categorieNodes;
  // Reads one level whole: rij runs once per row, and a return inside it skips just that row.
  // Controls are enabled again on both ways out, before los gives the master back.
  const auto leesNiveau = [&](TDataSet* ds, const auto& rij) {
    const TZonderMaster los(ds);
    ds->CancelRange();
    ds->DisableControls();
    try {
      for (ds->First(); !ds->Eof(); ds->Next())
        rij();
    } catch (...) {
      ds->EnableControls();
      throw;
    }
    ds->EnableControls();
  };
  try {
    if (!alleenGroepen) {
      const TField& cGroep = categorieen->FieldByName(QStringLiteral("Artikelgroep"));
      const TField& cNr = categorieen->FieldByName(QStringLiteral("Categorienr"));
      const TField& cNaam = categorieen->FieldByName(QStringLiteral("Categorie"));
      leesNiveau(categorieen, [&] {
        if (cGroep.IsNull())
          return;
        QTreeWidgetItem* ouder = groepNodes.value(cGroep.AsInteger());
        if (!ouder)
          return;
        auto* node = NieuweNode(cNaam.AsString(), Geheel(cNr), gnsCategorie, 1, 4);
        ouder->addChild(node);
        categorieNodes.insert({cGroep.AsInteger(), Geheel(cNr)}, node);
      });
      const TField& sGroep = subcategorieen->FieldByName(QStringLiteral("Artikelgroep"));
      const TField& sCat = subcategorieen->FieldByName(QStringLiteral("Categorie"));
      const TField& sNr = subcategorieen->FieldByName(QStringLiteral("Subcategorienr"));
      const TField& sNaam = subcategorieen->FieldByName(QStringLiteral("Omschrijving"));
      leesNiveau(subcategorieen, [&] {
        if (sGroep.IsNull() || sCat.IsNull())
          return;
        if (QTreeWidgetItem* ouder = categorieNodes.value({sGroep.AsInteger(), sCat.AsInteger()}))
          ouder->addChild(NieuweNode(sNaam.AsString(), Geheel(sNr), gnsSubcategorie, 2, 5));
      });
    }
  } catch (...) {
    qDeleteAll(wortels);
    throw;
  }
  tree->addTopLevelItems(wortels);
}

void Markeren(QTreeWidget* tree, const QString& lijst) {
  QSet<QString> gemarkeerd;
  // The parts are compared as text without trimming, so the list is written without spaces: "3,5"
  // marks the groups 3 and 5. An empty list marks none.
  for (const QString& deel : lijst.split(QLatin1Char(',')))
    gemarkeerd.insert(deel);
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    const bool aan = gemarkeerd.contains(QString::number(GroepNodeNummer(*it)));
    AfbeeldingenZetten(*it, aan ? 12 : 14, aan ? 13 : 15);
  }
}

}  // namespace

void GroepNodeMarkeren(QTreeWidgetItem* node, bool aan) {
  if (node != nullptr)
    AfbeeldingenZetten(node, aan ? 12 : 14, aan ? 13 : 15);
}

// Marked means that the normal picture index is 12, the value set by GroepNodeMarkeren and by a
// marking fill; there is no separate flag. A null node reads as -1 and so as unmarked.
bool GroepNodeGemarkeerd(const QTreeWidgetItem* node) {
  return GroepNodeAfbeelding(node) == 12;
}

namespace {

QTreeWidget* HoofdschermTree() {
  return Hoofdscherm ? Hoofdscherm->TreeView_Artikelen : nullptr;
}

// The node's row in its level's component, found by its number.
bool NodeRijZoeken(TDataSet* ds, const char* veld, int nummer) {
  if (!ds)
    return false;
  if (!ds->Active())
    ds->Open();
  return ds->Active() && ds->Locate(QString::fromLatin1(veld), {nummer});
}

}  // namespace

// Counts the parents above the node: a subcategory has two, so 2. A null node gives 0, just like a
// root, so callers that need the difference test for null themselves.
int GroepNodeNiveau(const QTreeWidgetItem* node) {
  int niveau = 0;
  for (const QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent())
    ++niveau;
  return niveau;
}

int GroepNodeNummer(const QTreeWidgetItem* node) {
  return node ? node->data(0, kRolNummer).toInt() : 0;
}

tGroepNodeSoort GroepNodeSoort(const QTreeWidgetItem* node) {
  return node ? static_cast<tGroepNodeSoort>(node->data(0, kRolSoort).toInt()) : gnsGroep;
}

int GroepNodeAfbeelding(const QTreeWidgetItem* node) {
  return node ? node->data(0, kRolAfbeelding).toInt() : -1;
}

int GroepNodeAfbeeldingGeselecteerd(const QTreeWidgetItem* node) {
  return node ? node->data(0, kRolAfbeeldingGeselecteerd).toInt() : -1;
}

bool GroepenTreeAlleenGroepen(const QTreeWidget* tree) {
  return tree && tree->property(kAlleenGroepen).toBool();
}

void GroepenTreeVullen(QTreeWidget* tree, TDataSet* groepen, TDataSet* categorieen, TDataSet* subcategorieen,
                       bool alleenGroepen, bool volledigUitklappen, TDataSet* artikelen, bool specialeNodes,
                       bool eersteSelecteren, bool markeren, const QString& markeerLijst) {
  if (!tree)
    return;
  const TBusyCursor busy;
  // Must come before the test of the datasets below: marking needs no categories or subcategories,
  // so these may then be null.
  if (markeren)
    alleenGroepen = true;

  // isHidden looks at the tree's own setting. isVisible would be false while the window around it
  // is not shown yet, and the tree would then stay hidden after the fill.
  const bool zichtbaar = !tree->isHidden();
  tree->setVisible(false);
  tree->setEnabled(false);
  // After a fill this runs when the signal blocker has gone, so selecting the first node does
  // reach the window's handler, unless the caller blocks the tree itself, as the version without
  // arguments does.
  const auto tonen = [&] {
    tree->setEnabled(true);
    if (zichtbaar)
      tree->setVisible(true);
    if (eersteSelecteren && tree->topLevelItemCount() > 0)
      tree->setCurrentItem(tree->topLevelItem(0));
  };
  if (!artikelen || !groepen || (!alleenGroepen && (!categorieen || !subcategorieen))) {
    tonen();
    return;
  }

  tree->setUpdatesEnabled(false);
  bool heeft = false;
  const int onthouden = HuidigArtikel(artikelen, heeft);
  // Runs before tonen on both ways out of the fill, because a selection handler may filter by the
  // new node and that reading depends on the property set here. Categories and subcategories are
  // skipped in a groups-only fill, where they may be null.
  const auto afronden = [&] {
    for (TDataSet* ds : {groepen, alleenGroepen ? nullptr : categorieen, alleenGroepen ? nullptr : subcategorieen})
      if (ds && ds->Active())
        ds->CancelRange();
    ArtikelTerugzetten(artikelen, heeft, onthouden);
    tree->setProperty(kAlleenGroepen, alleenGroepen);
  };
  try {
    {
      // The nodes come and go without a selection change reaching the
      // window: it sees the tree once it is whole.
      const QSignalBlocker stil(tree);
      // Deletes the old nodes, so pointers to them kept elsewhere are no longer valid. If reading
      // fails after this, the tree stays empty.
      tree->clear();
      if (!groepen->Active())
        groepen->Open();
      IndexZetten(groepen, QStringLiteral("VolgordeNr"));
      if (!alleenGroepen) {
        for (TDataSet* ds : {categorieen, subcategorieen}) {
          if (!ds->Active())
            ds->Open();
          IndexZetten(ds, QStringLiteral("VolgordeNr"));
        }
      }
      NodesOpbouwen(tree, groepen, categorieen, subcategorieen, alleenGroepen, specialeNodes);
      if (markeren)
        Markeren(tree, markeerLijst);
      if (volledigUitklappen)
        tree->expandAll();
    }
    afronden();
  } catch (...) {
    try {
      afronden();
    } catch (...) {
      // The fill's own failure is the one the caller hears of.
    }
    tree->setUpdatesEnabled(true);
    tonen();
    throw;
  }
  tree->setUpdatesEnabled(true);
  tonen();
}

void GroepenTreeVullen() {
  QTreeWidget* tree = HoofdschermTree();
  TDataMod_Ord* dm = DataMod_Ord;
  if (!tree || !dm)
    return;
  {
    // The window's handler runs once, on the finished tree.
    const QSignalBlocker stil(tree);
    GroepenTreeVullen(tree, dm->ArtikelgroepenNG_Table, dm->CategorieenNG_Table, dm->SubcategorieenNG_Table, false,
                      false, dm->Artikels_Table, true, true, false, QString());
  }
  Hoofdscherm->TreeView_ArtikelenSelectionChanged();
}

void GroepenTreeKopieren(QTreeWidget* bron, QTreeWidget* doel) {
  if (!bron || !doel || bron == doel)
    return;
  const bool bronZichtbaar = !bron->isHidden();
  const bool doelZichtbaar = !doel->isHidden();
  for (QTreeWidget* t : {bron, doel}) {
    t->setVisible(false);
    t->setEnabled(false);
  }
  {
    const QSignalBlocker stilBron(bron);
    const QSignalBlocker stilDoel(doel);
    // A tree's selection model is a separate object with its own signals, so blocking the tree
    // alone would not silence handlers connected to it.
    const QSignalBlocker stilBronSelectie(bron->selectionModel());
    const QSignalBlocker stilDoelSelectie(doel->selectionModel());
    bron->setUpdatesEnabled(false);
    doel->setUpdatesEnabled(false);
    QList<QTreeWidgetItem*> kopie;
    kopie.reserve(bron->topLevelItemCount());
    // clone copies a node with its children and item data, so number, kind and pictures come
    // along. Which nodes are expanded is kept by the view and is not copied.
    for (int i = 0; i < bron->topLevelItemCount(); ++i)
      kopie << bron->topLevelItem(i)->clone();
    doel->clear();
    doel->addTopLevelItems(kopie);
    // Without this a copied group 7 would be filtered by the target's old rule, and {7} and {7,
    // null, null} are different keys.
    doel->setProperty(kAlleenGroepen, bron->property(kAlleenGroepen));
    doel->setUpdatesEnabled(true);
    bron->setUpdatesEnabled(true);
  }
  for (QTreeWidget* t : {doel, bron})
    t->setEnabled(true);
  doel->setVisible(doelZichtbaar);
  bron->setVisible(bronZichtbaar);
}

void ArtikelenFilterenOpGroepNode(const QTreeWidgetItem* node, TDataSet* artikelen, TDataSet* groepen,
                                  TDataSet* categorieen, TDataSet* subcategorieen, QWidget* gridView) {
  if (!artikelen || !groepen)
    return;
  const TBusyCursor busy;
  bool heeft = false;
  const int onthouden = HuidigArtikel(artikelen, heeft);
  if (!groepen->Active())
    groepen->Open();
  if (!groepen->Active() || groepen->IsEmpty())
    return;
  const bool open = artikelen->Active();
  bool gridBijwerken = false;
  if (open) {
    // A pending edit is posted before the order and range change under it. This is done before
    // anything is frozen, so a failing Post leaves the grid and the controls as they were.
    if (artikelen->State() == dsEdit || artikelen->State() == dsInsert)
      artikelen->Post();
    gridBijwerken = gridView && gridView->updatesEnabled();
    if (gridBijwerken)
      gridView->setUpdatesEnabled(false);
    artikelen->DisableControls();
  }
  // The article is put back while the controls are still disabled, so the screen does not follow
  // the intermediate moves.
  const auto einde = [&] {
    ArtikelTerugzetten(artikelen, heeft, onthouden);
    if (open)
      artikelen->EnableControls();
    if (gridBijwerken)
      gridView->setUpdatesEnabled(true);
  };
  try {
    // The range keys below follow this order's fields: group, category, subcategory.
    IndexZetten(artikelen, QStringLiteral("ArtgrpCatSubcatOms"));
    // Stays empty when the row of a category or subcategory is not found; SetRange is then
    // skipped.
    std::optional<QList<TDbValue>> sleutel;
    const int nummer = GroepNodeNummer(node);
    if (!node || AlleenGroepenGevuld(node)) {
      // A groups-only node bounds the group alone: node 7 gives {7}. In a full tree root 7 gives
      // {7, null, null}, which also asks for articles without category and subcategory. No node at
      // all gives {-1}.
      sleutel = QList<TDbValue>{node ? nummer : -1};
    } else {
      switch (GroepNodeNiveau(node)) {
        case 0:
          // Loose articles have no group, so their key is null throughout instead of the node's
          // number -1. The other special nodes go by their number, so quick sale gives {-5, null,
          // null}.
          if (nummer == kLosseArtikelenNode)
            sleutel = QList<TDbValue>{TDbValue(), TDbValue(), TDbValue()};
          else
            sleutel = QList<TDbValue>{nummer, TDbValue(), TDbValue()};
          break;
        case 1:
          // The node knows just its own number, so the group comes from the category's row:
          // category 12 in group 3 gives {3, 12, null}.
          if (NodeRijZoeken(categorieen, "Categorienr", nummer))
            sleutel =
                QList<TDbValue>{categorieen->FieldByName(QStringLiteral("Artikelgroep")).Value(), nummer, TDbValue()};
          break;
        default:
          if (NodeRijZoeken(subcategorieen, "Subcategorienr", nummer))
            sleutel = QList<TDbValue>{subcategorieen->FieldByName(QStringLiteral("Artikelgroep")).Value(),
                                      subcategorieen->FieldByName(QStringLiteral("Categorie")).Value(), nummer};
          break;
      }
    }
    if (sleutel)
      artikelen->SetRange(*sleutel, *sleutel);
  } catch (...) {
    try {
      einde();
    } catch (...) {
      // The filter's own failure is the one the caller hears of.
    }
    throw;
  }
  einde();
}

void GroepNodeSelecteren(const QTreeWidgetItem* node, QTreeWidget* doel, TDataSet* artikelen) {
  if (!node || !doel)
    return;
  bool heeft = false;
  const int onthouden = HuidigArtikel(artikelen, heeft);
  const int niveau = GroepNodeNiveau(node);
  const int nummer = GroepNodeNummer(node);
  // Level and number are compared together because each level has its own numbering: a group 4 and
  // a category 4 can be in one tree.
  for (QTreeWidgetItemIterator it(doel); *it; ++it)
    if (GroepNodeNiveau(*it) == niveau && GroepNodeNummer(*it) == nummer)
      doel->setCurrentItem(*it);
  ArtikelTerugzetten(artikelen, heeft, onthouden);
}

void GroepNodeNaarSleutels(const QTreeWidgetItem* node, TDataSet* categorieen, TDataSet* subcategorieen,
                           TDbValue& groep, TDbValue& categorie, TDbValue& subcategorie) {
  // Cleared first, so the early return and a failed lookup both leave three nulls.
  groep = categorie = subcategorie = TDbValue();
  if (!node)
    return;
  const int nummer = GroepNodeNummer(node);
  if (AlleenGroepenGevuld(node)) {
    groep = nummer;
  } else {
    switch (GroepNodeNiveau(node)) {
      case 0:
        groep = nummer;
        break;
      case 1:
        if (NodeRijZoeken(categorieen, "Categorienr", nummer)) {
          groep = categorieen->FieldByName(QStringLiteral("Artikelgroep")).Value();
          categorie = nummer;
        }
        break;
      default:
        if (NodeRijZoeken(subcategorieen, "Subcategorienr", nummer)) {
          groep = subcategorieen->FieldByName(QStringLiteral("Artikelgroep")).Value();
          categorie = subcategorieen->FieldByName(QStringLiteral("Categorie")).Value();
          subcategorie = nummer;
        }
        break;
    }
  }
  // Here -1 stands for no value. This is how the loose-articles node, whose number was copied to
  // groep above, ends up as null; quick sale keeps -5 and variants -4 in groep.
  for (TDbValue* v : {&groep, &categorie, &subcategorie})
    if (!v->IsNull() && v->ToInt64() == -1)
      *v = TDbValue();
}

void GroepNodeNaarSleutels(const QTreeWidgetItem* node, TDbValue& groep, TDbValue& categorie, TDbValue& subcategorie) {
  TDataMod_Ord* dm = DataMod_Ord;
  GroepNodeNaarSleutels(node, dm ? dm->CategorieenNG_Table : nullptr, dm ? dm->SubcategorieenNG_Table : nullptr, groep,
                        categorie, subcategorie);
}

void GroepNodeFocussen(QTreeWidget* tree, int nummer, int niveau) {
  if (!tree)
    return;
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if (GroepNodeNiveau(*it) == niveau && GroepNodeNummer(*it) == nummer) {
      tree->setCurrentItem(*it);
      tree->scrollToItem(*it);
      return;
    }
}

void GroepNodeFocussen(int groep) {
  GroepNodeFocussen(HoofdschermTree(), groep, 0);
}

void ArtikelInGroepenTreeTonen(QTreeWidget* tree, int artikelnummer) {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!tree || !dm || !dm->ArtikelBestandNG_Table)
    return;
  TMBTable& ng = *dm->ArtikelBestandNG_Table;
  if (!ng.Active())
    ng.Open();
  if (!ng.Active() || !ng.Locate(QStringLiteral("Nummer"), {artikelnummer}))
    return;
  const TField& sub = ng.FieldByName(QStringLiteral("Subcategorie"));
  const TField& cat = ng.FieldByName(QStringLiteral("Categorie"));
  const TField& groep = ng.FieldByName(QStringLiteral("Artikelgroep"));
  // The deepest number filled decides: subcategory 31 is sought at level 2. In a groups-only tree
  // there is no such level, so for that article the current node stays as it was.
  if (!sub.IsNull())
    GroepNodeFocussen(tree, sub.AsInteger(), 2);
  else if (!cat.IsNull())
    GroepNodeFocussen(tree, cat.AsInteger(), 1);
  else
    GroepNodeFocussen(tree, groep.IsNull() ? kLosseArtikelenNode : groep.AsInteger(), 0);
}

QTreeWidgetItem* GeselecteerdeGroepNode() {
  // The tree is found by its object name, so renaming it in that window would silently make this
  // fall back to the main window's tree.
  if (ArtikelenDialoog)
    if (auto* tree = ArtikelenDialoog->findChild<QTreeWidget*>(QStringLiteral("_TreeView_Artikelen")))
      if (QTreeWidgetItem* node = tree->currentItem())
        return node;
  QTreeWidget* tree = HoofdschermTree();
  return tree ? tree->currentItem() : nullptr;
}

}  // namespace brevanto
