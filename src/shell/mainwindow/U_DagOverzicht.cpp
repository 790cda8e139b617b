/*
 * Builds the day overview page, a nest of three columns, three rows and three cells, and fills the
 * widgets that the stored layout puts in it. The constructor makes every panel and widget once;
 * from then on widgets only change parent, between the page for unplaced widgets and a cell. A
 * refresh loads the layout, brings the widgets back to that page, spreads them over the cells and
 * then fills the placed ones, so the parent of a widget decides whether its query runs. Sales,
 * charts and counts come from the data module's datasets and the company database, announcements
 * from an RSS feed. Failures in charts and feed stay within their widget; others end the refresh
 * and reach the caller after the page is restored.
 */
#include "shell/mainwindow/U_DagOverzicht.h"

#include "catalogue/U_Prijs.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/datamodule/U_OverigeOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_System.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_Iconen.h"
#include "sales/U_VerkoopVensters.h"
#include "shell/mainwindow/U_DagOverzichtGrafieken.h"
#include "shell/mainwindow/U_DagOverzichtOmzet.h"
#include "shell/mainwindow/U_DashboardLayout.h"
#include "shell/mainwindow/U_StartTegels.h"
#include "shell/services/U_CentralModule.h"
#include "shopconfig/U_MultiShop.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QXmlStreamReader>

namespace brevanto {

namespace {

// Indexed by column number for the object names: column 1 with row 0 gives "GridPanelB1XYZ", since
// the row is shown counting from 1.
constexpr char kKolom[] = "ABC";
constexpr char kCel[] = "XYZ";

// The announcements' paths on the vendor's site.
constexpr const char* kFeedPad = "/rssfeed/rss.xml";
// Taken by MededelingenFeedAdres when the current language is "F"; every other language reads the
// path above.
constexpr const char* kFeedPadFrans = "/rssfeed/rss-fr.xml";

// Looks up the text behind "key=" in a list of such lines. The "=" belongs to the prefix, so key 1
// does not match "12=..."; a further "=" in the value, as in a link's query, stays in the result.
// The first match wins and an unknown key gives an empty string.
QString Waarde(const QStringList& lijst, int sleutel) {
  const QString prefix = QString::number(sleutel) + QLatin1Char('=');
  for (const QString& regel : lijst)
    if (regel.startsWith(prefix))
      return regel.mid(prefix.size());
  return {};
}

// Runs work with the group's chart table, closing it on any failure so
// that the chart shows nothing (no message).
template <typename F>
void Grafiekwerk(const char* titel, TMemTable* tabel, TOmzetGrafiek* grafiek, F&& werk) {
  // The title goes through the translation on its own, so callers pass the untranslated Dutch
  // text.
  VorderingTekst2(WoordSnelVertalen(QString::fromUtf8(titel)) + QStringLiteral(" - ") +
                  WoordSnelVertalen(QStringLiteral("Informatie wordt verzameld")));
  TBusyCursor busy;
  // Only std::exception is held back here, so one chart that fails does not stop the widgets after
  // it; anything else thrown still leaves through the caller.
  try {
    werk();
  } catch (const std::exception&) {
    // The table may be half filled at this point. Closing it and emptying the chart keeps partial
    // figures from being read as a result.
    tabel->Close();
    grafiek->Leegmaken();
  }
}

bool ExTax() {
  return GetCommon_Money_ExTax();
}

// The sign put in front of the amounts in the revenue list and the target meter; a euro sign when
// no base currency is set.
QString Valuta() {
  const QString v = GeefBasisValuta(true);
  return v.isEmpty() ? QStringLiteral("€") : v;
}

}  // namespace

// Translates the fixed picture numbers used by the page into icons of the theme. A number without
// a case gives an empty icon, which Qt shows as no picture at all.
QIcon CentraleAfbeelding(int nummer) {
  switch (nummer) {
    case 29:
      return ThemaIcoon(QStringLiteral("configure"));
    case 69:
      return ThemaIcoon(QStringLiteral("view-refresh"));
    case 70:
      return ThemaIcoon(QStringLiteral("view-calendar-day"));
    case 93:
      return ThemaIcoon(QStringLiteral("view-calendar-tasks"));
    case 100:
      return ThemaIcoon(QStringLiteral("window-close"));
    case 101:
      return ThemaIcoon(QStringLiteral("list-add"));
    case 123:
      return ThemaIcoon(QStringLiteral("news-subscribe"));
    default:
      return {};
  }
}

// --- grids of three ----------------------------------------------------------------

TGridPanel::TGridPanel(const QString& naam, Qt::Orientation richting, QWidget* parent) : QWidget(parent) {
  setObjectName(naam);
  // One class serves both directions: horizontal for the columns and for the cells within a row,
  // vertical for the rows within a column. Indelen relies on this layout being a QBoxLayout.
  QBoxLayout* l = richting == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                             : static_cast<QBoxLayout*>(new QVBoxLayout(this));
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  // The loop variable is a reference to the pointer, so the assignment stores each new widget in
  // items_. Order matters: the position in the layout is the index that Item and Indelen work
  // with.
  for (QWidget*& item : items_) {
    item = new QWidget(this);
    l->addWidget(item, 1);
  }
}

// Applies which of the three items are open. With {true, false, true} the first and third each get
// half of the length and the second disappears; it can be called again at any time with other
// flags.
void TGridPanel::Indelen(const bool open[3]) {
  auto* l = static_cast<QBoxLayout*>(layout());
  for (int i = 0; i < 3; ++i) {
    // Kept beside the visibility of the widgets, because a child of a hidden panel is itself not
    // visible even when its own flag is open.
    open_[i] = open[i];
    // Open items share the length equally; a closed one gets none.
    l->setStretch(i, open[i] ? 1 : 0);
    // A stretch of 0 alone would still leave the item its minimum size, so a closed item is hidden
    // as well.
    items_[i]->setVisible(open[i]);
  }
  update();
}

// --- announcements -----------------------------------------------------------------

bool MededelingenLezen(const QString& tekst, QList<rMededeling>& items) {
  // Walks the feed by depth: the root is 1, the channel 2, an item 3 and its fields 4. Items are
  // appended to the caller's list, which is not cleared first. The result is false when the text
  // declares a document type, or when it has a fault and no item is left.
  QXmlStreamReader xml(tekst);
  int diepte = 0;
  bool inKanaal = false, kanaalGehad = false, itemGezien = false;
  // Points into the list itself. An append can move the elements, so the pointer is set anew
  // straight after each append and dropped when the item closes.
  rMededeling* huidig = nullptr;
  QString veld;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType t = xml.readNext();
    // Stopping at the document type also means that entities declared in it are never expanded.
    if (t == QXmlStreamReader::DTD)
      return false;  // nothing declared in or outside the text is ever read
    if (t == QXmlStreamReader::StartElement) {
      ++diepte;
      // Only the first element directly under the root is taken as the channel, whatever its name;
      // a second one is passed over.
      if (diepte == 2 && !kanaalGehad) {
        inKanaal = true;
        kanaalGehad = true;
      } else if (diepte == 3 && inKanaal) {
        // From the first "item" on every element of the channel is one.
        if (xml.name() == QLatin1String("item"))
          itemGezien = true;
        // The channel's own title and link normally precede the first item and are skipped for
        // that reason. An element of another name after it still gives an entry, with only the
        // fields that it holds.
        if (itemGezien) {
          items.append(rMededeling{});
          huidig = &items.last();
        }
      } else if (diepte == 4 && huidig) {
        // Remembers which field the coming text belongs to. Elements nested deeper leave it alone,
        // so text that follows such a child still joins the same field.
        veld = xml.name().toString();
      }
    } else if (t == QXmlStreamReader::EndElement) {
      // The depth still counts the element that is closing, so these tests have to come before the
      // decrease at the end of the branch.
      if (diepte == 2)
        inKanaal = false;
      if (diepte == 3)
        huidig = nullptr;
      if (diepte == 4)
        veld.clear();
      --diepte;
    } else if ((t == QXmlStreamReader::Characters) && huidig && diepte == 4) {
      // The reader may hand over one field in several pieces, for instance around a CDATA section,
      // hence the appending. Text within a nested element is at depth 5 or more and is left out.
      const QString s = xml.text().toString();
      if (veld == QLatin1String("title"))
        huidig->titel += s;
      else if (veld == QLatin1String("link"))
        huidig->link += s;
      else if (veld == QLatin1String("description"))
        huidig->beschrijving += s;
      else if (veld == QLatin1String("pubDate"))
        huidig->datum += s;
    }
  }
  // The reader also reports a text that ends too early as an error, so a feed cut off halfway
  // passes here too.
  if (xml.hasError() && !items.isEmpty())
    items.removeLast();  // the item the fault broke off
  // Starting from an empty list, a fault in the third item leaves two items and gives true; a
  // fault in the first leaves none and gives false.
  return !xml.hasError() || !items.isEmpty();
}

// Decides whether MededelingKlik may open a link. The feed supplies the link, so only web
// addresses pass, in upper or lower case; a file path, another scheme or an empty link gives
// false.
bool MededelingLinkToegestaan(const QString& link) {
  return link.size() > 5 && (link.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                             link.startsWith(QLatin1String("https://"), Qt::CaseInsensitive));
}

// Puts the feed address together from the local setting. Without a setting the result is empty,
// and Widget_MededelingenVullen then makes no request.
QString MededelingenFeedAdres() {
  QString basis = LokaleInstellingOphalen(QStringLiteral("AnnouncementsFeedBase")).trimmed();
  if (basis.isEmpty())
    return {};
  // Both paths begin with a slash, so the ones at the end of the base are removed, however many
  // there are.
  while (basis.endsWith(QLatin1Char('/')))
    basis.chop(1);
  return basis + QLatin1String(HuidigeTaal == QLatin1String("F") ? kFeedPadFrans : kFeedPad);
}

// --- the page ----------------------------------------------------------------------

TDagOverzicht::TDagOverzicht(QWidget* pagina, QWidget* park, TStartTegels* tegels, QAction* verversen,
                             QAction* instellen, std::function<bool()> actief, QObject* parent)
    : QObject(parent),
      TabSheet_DashboardWidgets(park),
      DashboardWidget_Tegels(tegels),
      actief_(std::move(actief)),
      verversen_(verversen) {
  // The fill methods take today's date from this function for their periods, so they agree on one
  // source. The time of refresh on the label reads the clock itself.
  Vandaag = [] { return QDate::currentDate(); };
  auto* kolom = new QVBoxLayout(pagina);
  kolom->setContentsMargins(4, 4, 4, 4);
  auto* balk = new QHBoxLayout;
  for (QAction* actie : {verversen, instellen}) {
    // The button follows its action: text, icon and enabled state come from there. Disabling the
    // refresh action while the page fills therefore disables this button too, and the icons can be
    // set after the loop.
    auto* knop = new QToolButton(pagina);
    knop->setDefaultAction(actie);
    knop->setObjectName(actie->objectName());
    knop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    balk->addWidget(knop);
  }
  verversen->setIcon(CentraleAfbeelding(69));
  instellen->setIcon(CentraleAfbeelding(29));
  Label_DashBoardVerverst = new QLabel(WoordSnelVertalen(QStringLiteral("Refreshed:")), pagina);
  Label_DashBoardVerverst->setObjectName(QStringLiteral("Label_DashBoardVerverst"));
  balk->addWidget(Label_DashBoardVerverst);
  balk->addStretch(1);
  kolom->addLayout(balk);

  // The cells scroll when the window is smaller than their widgets need.
  auto* scroll = new QScrollArea(pagina);
  scroll->setObjectName(QStringLiteral("ScrollBox_Dagoverzicht"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  // Made without a parent, since the scroll area takes ownership in setWidget.
  GridPanelABC = new TGridPanel(QStringLiteral("GridPanelABC"), Qt::Horizontal);
  scroll->setWidget(GridPanelABC);
  kolom->addWidget(scroll, 1);
  // Builds the nest from the outside in: a vertical panel in each column, a horizontal one in each
  // row, 27 cells in all. Each panel sits in a layout of its own within the item, so that it fills
  // that item and follows its size.
  for (int k = 0; k < 3; ++k) {
    auto* kl = new QVBoxLayout(GridPanelABC->Item(k));
    kl->setContentsMargins(0, 0, 0, 0);
    Kolommen[k] = new TGridPanel(QStringLiteral("GridPanel%1123").arg(QLatin1Char(kKolom[k])), Qt::Vertical,
                                 GridPanelABC->Item(k));
    kl->addWidget(Kolommen[k]);
    for (int r = 0; r < 3; ++r) {
      auto* rl = new QVBoxLayout(Kolommen[k]->Item(r));
      rl->setContentsMargins(0, 0, 0, 0);
      Rijen[k][r] = new TGridPanel(QStringLiteral("GridPanel%1%2XYZ").arg(QLatin1Char(kKolom[k])).arg(r + 1),
                                   Qt::Horizontal, Kolommen[k]->Item(r));
      rl->addWidget(Rijen[k][r]);
      for (int c = 0; c < 3; ++c) {
        QWidget* cel = Rijen[k][r]->Item(c);
        cel->setObjectName(QStringLiteral("Panel") + DashboardCelNaam(k, r, c));
        auto* cl = new QVBoxLayout(cel);
        cl->setContentsMargins(4, 4, 4, 4);  // the cell's border
        // Indexed by column, row and cell, the same order in which DashboardIndelen asks the
        // layout for its cells.
        Cellen[k][r][c] = cel;
      }
    }
  }
  WidgetsMaken();
}

// Makes the frame of a widget and registers it under the number by which the layout refers to it.
// The group starts as a child of the page for unplaced widgets, and gets a layout at once because
// callers add their content through layout().
QGroupBox* TDagOverzicht::Groep(int nummer, const char* naam, const char* titel) {
  auto* g = new QGroupBox(WoordSnelVertalen(QString::fromUtf8(titel)), TabSheet_DashboardWidgets);
  g->setObjectName(QString::fromLatin1(naam));
  new QVBoxLayout(g);
  Widgets[nummer] = g;
  return g;
}

void TDagOverzicht::WidgetsMaken() {
  // The page that holds the widgets not placed has no layout: what waits
  // there is hidden and asks for no room.
  QWidget* park = TabSheet_DashboardWidgets;
  // Takes the place of a widget whose number is out of range or that the user may not see, so that
  // a cell always has something to hold.
  Panel_Blanco = new QWidget(park);
  Panel_Blanco->setObjectName(QStringLiteral("Panel_Blanco"));
  Tegels_Scroll = new QScrollArea(park);
  Tegels_Scroll->setObjectName(QStringLiteral("DashboardWidget_Tegels_Scroll"));
  Tegels_Scroll->setFrameShape(QFrame::NoFrame);
  Tegels_Scroll->setWidgetResizable(true);
  // The scroll area becomes the parent of the tiles, so placing or hiding widget 1 moves this area
  // and not the tiles themselves.
  Tegels_Scroll->setWidget(DashboardWidget_Tegels);

  // Makes a group with one chart in it and returns the chart, which the fill methods need; the
  // group itself is reachable through Widgets.
  const auto grafiek = [this](int nummer, const char* naam, const char* titel, const char* grafiekNaam) {
    QGroupBox* g = Groep(nummer, naam, titel);
    auto* grafiek = new TOmzetGrafiek(QString::fromLatin1(grafiekNaam), g);
    g->layout()->addWidget(grafiek);
    return grafiek;
  };
  Grafiek_OmzetVerdeling =
      grafiek(2, "DashboardWidget_Omzetgrafiek_OmzetVerdeling", "Omzetverdeling", "Grafiek_OmzetVerdeling");
  QGroupBox* verkopen = Groep(3, "DashboardWidget_NogTeBehandelenVerkopen", "Nog te behandelen verkopen");
  Grid_Dashboard_Bestellingen = new TbrcxGrid(QStringLiteral("Grid_Dashboard_Bestellingen"), verkopen);
  cxGridDBTableView3 = Grid_Dashboard_Bestellingen->AddView(QStringLiteral("cxGridDBTableView3"), nullptr);
  verkopen->layout()->addWidget(Grid_Dashboard_Bestellingen);
  // The index of the click is not used: the handler reads the current row of the query behind the
  // view.
  connect(cxGridDBTableView3, &QAbstractItemView::doubleClicked, this, [this] { NogTeBehandelenDubbelklik(); });

  QGroupBox* meldingen = Groep(4, "DashboardWidget_Mededelingen", "Mededelingen");
  ListView_Dagoverzichten_Meldingen3 = new QListWidget(meldingen);
  ListView_Dagoverzichten_Meldingen3->setObjectName(QStringLiteral("ListView_Dagoverzichten_Meldingen3"));
  meldingen->layout()->addWidget(ListView_Dagoverzichten_Meldingen3);
  connect(ListView_Dagoverzichten_Meldingen3, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { MededelingKlik(item); });

  // Left empty here; DagOverzichtTakenTonen receives this group when the page is filled.
  Groep(5, "DashboardWidget_Taken", "Taken");

  QGroupBox* gegevens = Groep(6, "DashboardWidget_OmzetGegevens", "Omzetgegevens");
  ListView_OmzetGegevens = new QTreeWidget(gegevens);
  ListView_OmzetGegevens->setObjectName(QStringLiteral("ListView_OmzetGegevens"));
  ListView_OmzetGegevens->setColumnCount(2);
  ListView_OmzetGegevens->setHeaderHidden(true);
  ListView_OmzetGegevens->setRootIsDecorated(false);
  // The labels take the room that is left, while the column of amounts is as wide as its longest
  // text. The last section must not stretch, or it would undo this division.
  ListView_OmzetGegevens->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  ListView_OmzetGegevens->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  ListView_OmzetGegevens->header()->setStretchLastSection(false);
  gegevens->layout()->addWidget(ListView_OmzetGegevens);

  Grafiek_OmzetGroei = grafiek(7, "DashboardWidget_Omzetgrafiek_OmzetGroei", "Omzetgroei", "Grafiek_OmzetGroei");
  Grafiek_FacturenVerdeling = grafiek(8, "DashboardWidget_Omzetgrafiek_FacturenVerdeling", "Aantal facturen verdeling",
                                      "Grafiek_FacturenVerdeling");
  Grafiek_FacturenGroei =
      grafiek(9, "DashboardWidget_Omzetgrafiek_FacturenGroei", "Aantal facturen groei", "Grafiek_FacturenGroei");
  QGroupBox* target = Groep(10, "DashboardWidget_Target", "Target");
  Target_Gauge = new TTargetMeter(target);
  target->layout()->addWidget(Target_Gauge);
  Grafiek_OmzetPerLand =
      grafiek(11, "DashboardWidget_Omzetgrafiek_OmzetPerLand", "Omzet per land", "Grafiek_OmzetPerLand");
  Grafiek_OmzetPerArtikelgroep = grafiek(12, "DashboardWidget_Omzetgrafiek_OmzetPerArtikelgroep",
                                         "Omzet per artikelgroep", "Grafiek_OmzetPerArtikelgroep");
  Grafiek_GemOrderwaardeKlant = grafiek(13, "DashboardWidget_Omzetgrafiek_GemOrderwaardeKlant",
                                        "Gemmidelde omzet per klant", "Grafiek_GemOrderwaardeKlant");
  Grafiek_HardloperPerOmzet = grafiek(14, "DashboardWidget_Omzetgrafiek_HardloperPerOmzet",
                                      "Hardlopers op basis van omzet", "Grafiek_HardloperPerOmzet");
  Grafiek_HardloperPerMarge = grafiek(15, "DashboardWidget_Omzetgrafiek_HardloperPerMarge",
                                      "Hardlopers op basis van marge", "Grafiek_HardloperPerMarge");
  // Number 1 is kept in Tegels_Scroll and not through Groep, hence the separate case, which
  // GeefDashboardWidget makes as well.
  for (int n = 1; n < kDashboardWidgets; ++n)
    if (QWidget* w = n == 1 ? static_cast<QWidget*>(Tegels_Scroll) : Widgets[n])
      w->hide();
}

// The widgets that show revenue, 2 and 6 to 15, need the right to the financial reports. Tiles,
// pending sales, announcements and tasks (1, 3, 4 and 5) are open to everyone. A new revenue
// widget has to be added to this list.
bool TDagOverzicht::WidgetToegestaan(int nummer) const {
  switch (nummer) {
    case 2:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return brModulesEnRechten().CheckUserright(urtFinancereports, false);
    default:
      return true;
  }
}

// Gives the widget for a number from the layout. The range is tested before Widgets is indexed, so
// a stored number that no longer exists gives the blank panel and no read outside the array.
QWidget* TDagOverzicht::GeefDashboardWidget(int nummer) const {
  if (nummer < 1 || nummer >= kDashboardWidgets || !WidgetToegestaan(nummer))
    return Panel_Blanco;
  if (nummer == 1)
    return Tegels_Scroll;
  return Widgets[nummer];
}

// Tells whether a widget stands in a cell, by its parent. Before the first refresh every widget
// still has the page for unplaced widgets as parent, so the answer is false. The result is
// meaningful only after DashboardIndelen has run for the current layout.
bool TDagOverzicht::WidgetGeplaatst(int nummer) const {
  if (!WidgetToegestaan(nummer))
    return false;
  QWidget* w = GeefDashboardWidget(nummer);
  return w != Panel_Blanco && w->parentWidget() != TabSheet_DashboardWidgets;
}

// Carries the layout over to the panels: first the open columns, then per column its rows and per
// row its cells, and puts a widget in each open cell. It does not take widgets out of cells that
// have closed; DagOverzichtVullen does that beforehand.
void TDagOverzicht::DashboardIndelen() {
  const rDashboardLayout& l = DashboardLayout();
  const bool kolommen[3] = {l.Kolommen[0].Visible, l.Kolommen[1].Visible, l.Kolommen[2].Visible};
  GridPanelABC->Indelen(kolommen);
  for (int k = 0; k < 3; ++k) {
    const bool rijen[3] = {l.Kolommen[k].Rijen[0].Visible, l.Kolommen[k].Rijen[1].Visible,
                           l.Kolommen[k].Rijen[2].Visible};
    Kolommen[k]->Indelen(rijen);
    for (int r = 0; r < 3; ++r) {
      const bool cellen[3] = {l.Cel(k, r, 0).Visible, l.Cel(k, r, 1).Visible, l.Cel(k, r, 2).Visible};
      Rijen[k][r]->Indelen(cellen);
      for (int c = 0; c < 3; ++c) {
        // A closed cell gets no widget. An open cell in a closed row or column does, so its widget
        // counts as placed and is filled although nobody sees it.
        if (!cellen[c])
          continue;
        // Only the cell's own flag counts; a control has one parent, so a
        // number used twice ends in the later cell.
        QWidget* w = GeefDashboardWidget(l.Cel(k, r, c).Widget);
        // Qt hides a widget when its parent is set, which is why show() has to follow. The blank
        // panel is a single widget as well: when several cells ask for it, it ends in the last of
        // them.
        w->setParent(Cellen[k][r][c]);
        Cellen[k][r][c]->layout()->addWidget(w);
        w->show();
      }
    }
  }
}

// Refreshes the whole page, or does nothing when the page is not active. As a background process
// it leaves the progress window out; the rest is the same. An exception is passed on after the
// page and the action are restored.
void TDagOverzicht::DagOverzichtVullen(bool cAchtergrondProces) {
  if (actief_ && !actief_())
    return;
  // "Verversen" cannot run again while the page fills (the progress window
  // lets events through).
  const bool verversenAan = verversen_ && verversen_->isEnabled();
  if (verversen_)
    verversen_->setEnabled(false);
  if (!cAchtergrondProces) {
    VorderingTonen(31069);
    VorderingOnmeetbaar();
  }
  // Hidden during the rebuilding, so that the user does not see widgets jump between cells or
  // half-filled lists.
  GridPanelABC->hide();
  // Used on both ways out, after success and before rethrowing; without it a failure would leave
  // the page hidden and the progress window open.
  const auto afsluiten = [&] {
    GridPanelABC->show();
    // Enabled again if it was so at the start or if other code enabled it in the meantime; it
    // stays disabled only when neither is the case.
    if (verversen_)
      verversen_->setEnabled(verversenAan || verversen_->isEnabled());
    if (!cAchtergrondProces)
      VorderingStoppen();
  };
  try {
    DashboardLaden();
    // All widgets leave their cells first. One that the new layout no longer mentions would
    // otherwise stay in its old cell and still count as placed. For a number that is not allowed
    // this moves the blank panel.
    for (int n = 1; n < kDashboardWidgets; ++n) {
      QWidget* w = GeefDashboardWidget(n);
      w->setParent(TabSheet_DashboardWidgets);
    }
    for (int i = 0; i < 3; ++i)
      DashboardIndelen();
    // Has to come after the placing, since each fill depends on WidgetGeplaatst.
    DashboardWidgetsVullen();
    // Reached only when the filling did not throw, so after a failure the label keeps the earlier
    // time. The fifth of March at seven past nine reads "5-3 09:07".
    Label_DashBoardVerverst->setText(WoordSnelVertalen(QStringLiteral("Ververst")) + QStringLiteral(": ") +
                                     QDateTime::currentDateTime().toString(QStringLiteral("d-M hh:mm")));
  } catch (...) {
    afsluiten();
    throw;
  }
  afsluiten();
}

// Fills the widgets that are placed and skips the queries of the others. The order is that of the
// widget numbers, apart from the charts that share one table.
void TDagOverzicht::DashboardWidgetsVullen() {
  if (WidgetGeplaatst(1))
    Widget_TegelsVullen();
  // These five charts draw from one table, so a single fill serves them all. The average per
  // customer is computed only when widget 13 is placed.
  if (WidgetGeplaatst(2) || WidgetGeplaatst(7) || WidgetGeplaatst(8) || WidgetGeplaatst(9) || WidgetGeplaatst(13))
    Widget_OmzetgrafiekVullen(WidgetGeplaatst(13));
  if (WidgetGeplaatst(3))
    Widget_NogTeBehandelenVerkopenVullen();
  if (WidgetGeplaatst(4))
    Widget_MededelingenVullen();
  if (WidgetGeplaatst(5))
    DagOverzichtTakenTonen(Widgets[5]);
  if (WidgetGeplaatst(6))
    Widget_OmzetGegevensVullen();
  if (WidgetGeplaatst(10))
    Widget_TargetVullen();
  if (WidgetGeplaatst(11))
    Widget_OmzetPerLandVullen();
  if (WidgetGeplaatst(12))
    Widget_OmzetPerArtikelgroepVullen();
  if (WidgetGeplaatst(14))
    Widget_HardlopersOmzetVullen();
  if (WidgetGeplaatst(15))
    Widget_HardlopersMargeVullen();
}

// Fills just the pending sales and the tasks again. The layout, the other widgets and the time of
// refresh stay as they are, and a widget that is not placed is left alone.
void TDagOverzicht::DashBoard_RepaintWidgetsClosedByDBRefresh() {
  if (actief_ && !actief_())
    return;
  if (WidgetGeplaatst(3))
    Widget_NogTeBehandelenVerkopenVullen();
  if (WidgetGeplaatst(5))
    DagOverzichtTakenTonen(Widgets[5]);
}

// --- widgets that are not revenue ------------------------------------------------------

void TDagOverzicht::Widget_TegelsVullen() {
  VorderingTekst2(WoordSnelVertalen(QStringLiteral("Tegels")) + QStringLiteral(" - ") +
                  WoordSnelVertalen(QStringLiteral("Informatie wordt verzameld")));
  TBusyCursor busy;
  // The tiles cannot be clicked while their counts are gathered; both the normal end and the catch
  // enable them again.
  DashboardWidget_Tegels->setEnabled(false);
  try {
    // Every statement passed in must name its result "thecount", as that is the field read from
    // the single row.
    const auto tel = [](const QString& sql) {
      auto q = OpenCompanyQuery(sql);
      return QString::number(q->FieldByName(QStringLiteral("thecount")).AsInteger());
    };
    // The articles of the administration, whatever node of the tree the
    // article page shows.
    DashboardWidget_Tegels->TegelTekst2(QStringLiteral("Artikelen"),
                                        tel(QStringLiteral("Select count(*) as thecount from Artikels")));
    DashboardWidget_Tegels->TegelTekst2(QStringLiteral("Klanten"),
                                        tel(QStringLiteral("Select count(*) as thecount from Klanten")));
    DashboardWidget_Tegels->TegelTekst2(QStringLiteral("Leveranciers"),
                                        tel(QStringLiteral("Select count(*) as thecount from Leveranciers")));
    // Counts sales of any date with the flag set. The list of widget 3 also takes rows without a
    // value in the flag but starts at last year, so the two numbers can differ.
    DashboardWidget_Tegels->TegelTekst2(QStringLiteral("Verkopen"),
                                        tel(QStringLiteral("Select count(*) as thecount from Verkoophandelingen where "
                                                           "(NogBehandelen = True) and (Klantnr IS NOT NULL)")));
    DashboardWidget_Tegels->TegelTekst2(QStringLiteral("Inkopen"),
                                        tel(QStringLiteral("Select count(*) as thecount from Inkoophandelingen where "
                                                           "(NogBehandelen = True) and (Leveranciersnr IS NOT NULL)")));
  } catch (...) {
    DashboardWidget_Tegels->setEnabled(true);
    throw;
  }
  DashboardWidget_Tegels->setEnabled(true);
}

void TDagOverzicht::Widget_NogTeBehandelenVerkopenVullen() {
  TBusyCursor busy;
  if (!DataMod_Ord->Status_Table->Active())
    DataMod_Ord->Status_Table->Open();
  // Painting is off while the dataset and the columns change, and is switched on again in both
  // ways out; otherwise a failed query would leave the list frozen.
  cxGridDBTableView3->setUpdatesEnabled(false);
  try {
    // A list read a page at a time in the order of the sales' numbers.
    TMBPagedQuery* q = DataMod_Ord->Query_Bestellingen;
    q->Close();
    // A flag without a value counts as still to be handled. The date limit is 1 January of the
    // previous year: on 10 March 2024 the list starts at 1 January 2023.
    q->SetStatement(QStringLiteral("Select * from Verkoophandelingen "
                                   "where ((NogBehandelen = True) or (NogBehandelen IS NULL)) "
                                   "and (Datum >= ?) and (Klantnr IS NOT NULL)"),
                    {TDbValue(QDate(Vandaag().year() - 1, 1, 1))});
    q->Open();
    cxGridDBTableView3->SetDataSet(q);
    static const QStringList kolommen{"NogBehandelen",
                                      "Datum",
                                      "Verkoopcode",
                                      "Referentienummer",
                                      "Klantenbedrijfsnaam",
                                      "Klantencontactpersoon",
                                      "Postcode",
                                      "StraatNummer",
                                      "Plaats",
                                      "Land",
                                      "Bestelling",
                                      "StatusOmschrijving",
                                      "Affiliatecode",
                                      "BedragIncBTW"};
    // Columns outside the list are hidden, not removed. The comparison ignores case, so the
    // spelling of the field names in the database does not matter.
    for (const QString& veld : cxGridDBTableView3->ColumnFields())
      cxGridDBTableView3->SetColumnVisible(veld, kolommen.contains(veld, Qt::CaseInsensitive));
    KolomBijschriftenVertalen(*cxGridDBTableView3);
  } catch (...) {
    cxGridDBTableView3->setUpdatesEnabled(true);
    throw;
  }
  cxGridDBTableView3->setUpdatesEnabled(true);
}

// Opens the sale of the current row on the sales page. Without a data module, a row, or open
// customer and sales tables it does nothing.
void TDagOverzicht::NogTeBehandelenDubbelklik() {
  TDataSet* rij = DataMod_Ord ? DataMod_Ord->Query_Bestellingen : nullptr;
  if (!rij || !rij->Active() || rij->IsEmpty())
    return;
  TDataSet* klanten = DataMod_Ord->Klanten_Table;
  TDataSet* handelingen = DataMod_Ord->Verkoophandelingen_Table;
  if (!klanten || !handelingen || !klanten->Active() || !handelingen->Active())
    return;
  // Brings the sales table to the customer and sale of the row; the request below is then read
  // from that table and not from the list.
  DataMod_Ord->Verkoophandeling_Vinden(static_cast<int>(rij->FieldByName(QStringLiteral("Klantnr")).AsInteger()),
                                       static_cast<int>(rij->FieldByName(QStringLiteral("Nummer")).AsInteger()));
  // Set before the action is triggered, so that the code behind the action can read which sale to
  // open, and emptied afterwards in both ways out, so that a later ordinary opening of the page
  // does not find it. When the action does not exist nothing opens and the request is emptied just
  // the same.
  VerkoophandelingOpenVerzoek = {true, static_cast<int>(handelingen->FieldByName(QStringLiteral("Nummer")).AsInteger()),
                                 static_cast<int>(handelingen->FieldByName(QStringLiteral("Klantnr")).AsInteger())};
  try {
    if (QAction* a = CentralModule ? CentralModule->Actie(QStringLiteral("Action_Verkopen_Verkopen")) : nullptr)
      a->trigger();
  } catch (...) {
    VerkoophandelingOpenVerzoek = {};
    throw;
  }
  VerkoophandelingOpenVerzoek = {};
}

// Fetches the feed and rebuilds the list with the two lookup lists behind it. The view is emptied
// first, so without an address or with an unusable answer it stays empty.
void TDagOverzicht::Widget_MededelingenVullen() {
  ListView_Dagoverzichten_Meldingen3->clear();
  try {
    const QString adres = MededelingenFeedAdres();
    QString tekst;
    if (!adres.isEmpty() && CentralModule) {
      int status = 0;
      tekst = CentralModule->BR_HTTPGet(adres, false, status, {}, false, {}, {}, false, {}, {},
                                        /*cShowErrorMessages=*/false);
      // The body that comes with any other status, such as an error page, is not read as a feed.
      if (status != 200)
        tekst.clear();
    }
    QCoreApplication::processEvents();
    // Emptied before the test below, so that links of an earlier feed do not remain when the new
    // answer is unusable.
    RSSFeedLinkList.clear();
    RSSFeedDescList.clear();
    if (tekst.size() <= 2 || !tekst.contains(QLatin1String("<?xml")))
      return;
    QList<rMededeling> items;
    // The result is not needed: after a fault the items read before it are still shown, and
    // without items the loop does nothing.
    MededelingenLezen(tekst, items);
    // Numbers the items from 1. The third item carries 3 as its data and has "3=..." in both
    // lists, which is how a click or a hint finds its text, whatever the row in the view.
    int n = 0;
    for (const rMededeling& m : items) {
      ++n;
      auto* item = new QListWidgetItem(CentraleAfbeelding(123), m.titel.trimmed());
      item->setData(Qt::UserRole, n);  // the state index: the key of both lists
      RSSFeedLinkList << QStringLiteral("%1=%2").arg(n).arg(m.link.trimmed());
      // Description and date go in with one call, so a "%3" within the description is not taken
      // for the place of the date. The line must be in the list before the tooltip is made,
      // because MededelingHint reads it from there.
      RSSFeedDescList << QStringLiteral("%1=%2   (%3)").arg(n).arg(m.beschrijving.trimmed(), m.datum.trimmed());
      // The description is shown as plain text, whatever markup it holds.
      item->setToolTip(QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(MededelingHint(n).toHtmlEscaped()));
      ListView_Dagoverzichten_Meldingen3->addItem(item);
    }
  } catch (const std::exception&) {
    // An unreadable or missing feed leaves what was read, without a message.
  }
}

QString TDagOverzicht::MededelingHint(int sleutel) const {
  return Waarde(RSSFeedDescList, sleutel);
}

void TDagOverzicht::MededelingKlik(QListWidgetItem* item) {
  if (!item)
    return;
  // An item without a number gives key 0, which is never handed out; the link is then empty and is
  // refused below.
  const QString link = Waarde(RSSFeedLinkList, item->data(Qt::UserRole).toInt());
  if (MededelingLinkToegestaan(link))
    RunProgram(QStringLiteral("open"), link, QString(), /*maximized*/ 3);
}

// --- revenue ---------------------------------------------------------------------------

void TDagOverzicht::Widget_OmzetgrafiekVullen(bool perKlant) {
  TMemTable* tabel = DataMod_Ord->OmzetGrafiek_MemData;
  Grafiekwerk("Omzetgrafieken", tabel, Grafiek_OmzetVerdeling, [&] {
    const rDashboardLayout& l = DashboardLayout();
    const rOmzetgrafiekUitkomst uit = OmzetgrafiekGegevensVullen(*tabel, l, perKlant, ExTax(), Vandaag());
    const bool kanalen = l.RevenueExtradata == 2;
    static const char* const kanaalStijl[kOmzetKanalen] = {
        "Style_Chart_Blue",       "Style_Chart_Orange",     "Style_Chart_DarkGreen",   "Style_Chart_Red",
        "Style_Chart_Gray",       "Style_Chart_DarkBlue",   "Style_Chart_RedBrown",    "Style_Chart_Yellow",
        "Style_Chart_LightGreen", "Style_Chart_LightBlue",  "Style_Chart_DarkViolet",  "Style_Chart_Fuchsia",
        "Style_Chart_Black",      "Style_Chart_PastelBlue", "Style_Chart_PastelOrange"};
    static const char* const kanaalNaam[5] = {"Onbepaald", "Intern", "Kassa", "Affiliate", "Webshop"};
    TMultiShop shops;
    // The shop names are needed only for the titles of the channels, so the lists are not made
    // otherwise.
    if (kanalen)
      shops.CreateShopLists();
    QList<rGrafiekReeks> reeksen, gemiddeld;
    // All series are always made and the last value decides whether one is shown. With channels
    // the total gives way to them, as both together would show the revenue twice.
    reeksen << rGrafiekReeks{QStringLiteral("Omzet"), WoordSnelVertalen(QStringLiteral("Omzet")),
                             QStringLiteral("Style_Chart_Blue"), !kanalen}
            << rGrafiekReeks{QStringLiteral("Omzet2"), WoordSnelVertalen(QStringLiteral("Omzet voorgaande periode")),
                             QStringLiteral("Style_Chart_Orange"), l.RevenueExtradata == 1};
    // The first five channels have fixed names, in the order of kanaalNaam; from there on each is
    // a shop, whose key follows from the index: 5 gives "1001", 6 gives "1002". A channel is shown
    // only when the fill met it in the data.
    for (int k = 0; k < kOmzetKanalen; ++k) {
      const QString titel = k < 5 ? WoordSnelVertalen(QString::fromLatin1(kanaalNaam[k]))
                                  : shops.GetSelectedMultishopName(QString::number(1001 + k - 5));
      reeksen << rGrafiekReeks{OmzetKanaalVeld(k), titel, QString::fromLatin1(kanaalStijl[k]),
                               kanalen && uit.kanaalGezien[k]};
    }
    // Works on a copy, so the series of the revenue chart keep their fields. The averages are in
    // fields of the same name with "avg" behind it, "Omzet" becoming "Omzetavg", and titles,
    // colours and visibility carry over.
    for (rGrafiekReeks r : reeksen) {
      r.veld += QStringLiteral("avg");
      gemiddeld << r;
    }
    // Channels are stacked, so that the height of a column is their sum; the revenue of two
    // periods stands side by side.
    const tGrafiekSoort soort = kanalen ? tGrafiekSoort::gsGestapeld : tGrafiekSoort::gsKolom;
    // With 0 there is one series, which needs no legend.
    const bool legenda = l.RevenueExtradata != 0;
    Grafiek_OmzetVerdeling->Tonen(*tabel, QStringLiteral("Maand"), soort, reeksen, legenda);
    Grafiek_GemOrderwaardeKlant->Tonen(*tabel, QStringLiteral("Maand"), soort, gemiddeld, legenda);
    Grafiek_OmzetGroei->Tonen(*tabel, QStringLiteral("Maand"), tGrafiekSoort::gsVlak,
                              {{QStringLiteral("totalvalue"), WoordSnelVertalen(QStringLiteral("Totale omzet")),
                                QStringLiteral("Style_Chart_Blue"), true}},
                              false);
    Grafiek_FacturenVerdeling->Tonen(*tabel, QStringLiteral("Maand"), tGrafiekSoort::gsKolom,
                                     {{QStringLiteral("count"), WoordSnelVertalen(QStringLiteral("Aantal")),
                                       QStringLiteral("Style_Chart_Orange"), true}},
                                     false);
    Grafiek_FacturenGroei->Tonen(*tabel, QStringLiteral("Maand"), tGrafiekSoort::gsVlak,
                                 {{QStringLiteral("totalcount"), WoordSnelVertalen(QStringLiteral("Totaal aantal")),
                                   QStringLiteral("Style_Chart_Orange"), true}},
                                 false);
  });
}

void TDagOverzicht::Widget_OmzetPerLandVullen() {
  TMemTable* tabel = DataMod_Ord->OmzetGrafiekPerLand_MemData;
  Grafiekwerk("Omzet per land", tabel, Grafiek_OmzetPerLand, [&] {
    const QStringList codes =
        OmzetPerLandGegevensVullen(*tabel, DashboardLayout().RevenuePerCountryPeriode, ExTax(), Vandaag());
    static const char* const stijl[5] = {"Style_Chart_Blue", "Style_Chart_Orange", "Style_Chart_DarkGreen",
                                         "Style_Chart_LightBlue", "Style_Chart_Line_Gray"};
    const int n = static_cast<int>(codes.size());
    QList<rGrafiekReeks> reeksen;
    // The countries come first and the series after the last one is the remainder. With two codes,
    // series 1 and 2 are countries, 3 is "Overig", and 4 and 5 are hidden. This relies on the fill
    // using the fields in the same order.
    for (int k = 1; k <= 5; ++k)
      reeksen << rGrafiekReeks{QStringLiteral("RevenueCountry%1").arg(k),
                               k <= n ? codes.at(k - 1) : WoordSnelVertalen(QStringLiteral("Overig")),
                               QString::fromLatin1(stijl[k - 1]), k <= n + 1};
    Grafiek_OmzetPerLand->Tonen(*tabel, QStringLiteral("Maand"), tGrafiekSoort::gsKolom, reeksen, true);
  });
}

// Draws one slice per article group over the period chosen in the layout; with a single series
// there is no title or legend.
void TDagOverzicht::Widget_OmzetPerArtikelgroepVullen() {
  TMemTable* tabel = DataMod_Ord->OmzetGrafiekPerGroup_MemData;
  Grafiekwerk("Omzet per artikelgroep", tabel, Grafiek_OmzetPerArtikelgroep, [&] {
    OmzetPerArtikelgroepGegevensVullen(*tabel, DashboardLayout().RevenuePeriode, ExTax(), Vandaag());
    Grafiek_OmzetPerArtikelgroep->Tonen(
        *tabel, QStringLiteral("Group"), tGrafiekSoort::gsTaart,
        {{QStringLiteral("Omzet"), QString(), QStringLiteral("Style_Chart_Blue"), true}}, false);
  });
}

void TDagOverzicht::Widget_HardlopersOmzetVullen() {
  TMemTable* tabel = DataMod_Ord->OmzetGrafiekHardlopersOmzet_MemData;
  Grafiekwerk("Hardlopers op basis van omzet", tabel, Grafiek_HardloperPerOmzet, [&] {
    // The period is the same setting as that of the margin chart, but each of the two has its own
    // table, so one can fail or be absent without the other.
    HardlopersOmzetGegevensVullen(*tabel, DashboardLayout().RunningArticlesPeriode, Vandaag());
    Grafiek_HardloperPerOmzet->Tonen(*tabel, QStringLiteral("article"), tGrafiekSoort::gsBalkOmgekeerd,
                                     {{QStringLiteral("Omzet"), QString(), QStringLiteral("Style_Chart_Blue"), true}},
                                     false, QStringLiteral("@value"));
  });
}

void TDagOverzicht::Widget_HardlopersMargeVullen() {
  TMemTable* tabel = DataMod_Ord->OmzetGrafiekHardlopersMarge_MemData;
  Grafiekwerk("Hardlopers op basis van marge", tabel, Grafiek_HardloperPerMarge, [&] {
    HardlopersMargeGegevensVullen(*tabel, DashboardLayout().RunningArticlesPeriode, Vandaag());
    // The labels carry a percent sign here, where the chart by revenue shows the bare value.
    Grafiek_HardloperPerMarge->Tonen(*tabel, QStringLiteral("article"), tGrafiekSoort::gsBalkOmgekeerd,
                                     {{QStringLiteral("Marge"), QString(), QStringLiteral("Style_Chart_Orange"), true}},
                                     false, QStringLiteral("@value %"));
  });
}

void TDagOverzicht::Widget_OmzetGegevensVullen() {
  TBusyCursor busy;
  // Determined before the list is emptied, so a failure here leaves the earlier rows in view.
  // Nothing catches it in this method: it ends the refresh.
  const rOmzetGegevens g = OmzetGegevensBepalen(ExTax(), Vandaag());
  const QString valuta = Valuta();
  ListView_OmzetGegevens->clear();
  const auto rij = [this](const QString& label, const QString& waarde) {
    // Constructing the item with the tree as parent also adds it as the last row and gives the
    // tree ownership, so the order of the calls below is the order on screen.
    auto* item = new QTreeWidgetItem(ListView_OmzetGegevens, {label, waarde});
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  };
  rij(WoordSnelVertalen(QStringLiteral("Aantal openstaande verkopen:")), QString::number(g.openAantal));
  rij(WoordSnelVertalen(QStringLiteral("Bedrag openstaande verkopen:")),
      valuta + QLatin1Char(' ') + BedragNaarTekst2(g.openBedrag));
  rij(WoordSnelVertalen(QStringLiteral("Aantal nog te factureren:")), QString::number(g.teFacturerenAantal));
  rij(WoordSnelVertalen(QStringLiteral("Bedrag nog te factureren:")),
      valuta + QLatin1Char(' ') + BedragNaarTekst2(g.teFacturerenBedrag));
  // The labels of the two months come with the figures, so that each amount stands beside the
  // month it was determined for.
  for (int m = 0; m < 2; ++m)
    rij(WoordSnelVertalen(QStringLiteral("Gefactureerd")) + QLatin1Char(' ') + g.maandLabel[m],
        valuta + QLatin1Char(' ') + BedragNaarTekst2(g.maandBedrag[m]));
}

void TDagOverzicht::Widget_TargetVullen() {
  const rDashboardLayout& l = DashboardLayout();
  const Currency omzet = TargetOmzetBepalen(l.TargetScope, ExTax(), Vandaag());
  // The target is stored as a double; a value that does not fit a Currency counts as zero instead
  // of raising an error.
  const Currency target = Currency::TryFromDouble(l.TargetTarget).value_or(Currency());
  const QString valuta = Valuta();
  Target_Gauge->Zetten(omzet, target, valuta + QLatin1Char(' ') + BedragNaarTekst(0, omzet),
                       valuta + QLatin1Char(' ') + BedragNaarTekst(0, target));
  // The title names the period of the scope: 1 is this month, every other value is shown as this
  // year.
  Widgets[10]->setTitle(
      WoordSnelVertalen(QStringLiteral("Target")) + QStringLiteral(" - ") +
      WoordSnelVertalen(l.TargetScope == 1 ? QStringLiteral("Deze maand") : QStringLiteral("Dit jaar")));
}

}  // namespace brevanto
