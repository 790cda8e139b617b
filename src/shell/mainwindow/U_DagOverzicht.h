#pragma once
// The day overview page: the logged-in employee's widgets laid in three
// columns of three rows of three cells as the employee's dashboard layout
// places them; the widgets not placed wait on a page that is never shown.
// It fills only while it is the shown page; revenue widgets need the
// financial right, without it they stand for an empty panel and none of
// their statements runs.

#include <QDate>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QScrollArea;
class QTreeWidget;

namespace brevanto {

class TbrcxGrid;
class TcxGridDBTableView;
class TOmzetGrafiek;
class TStartTegels;
class TTargetMeter;
struct rDashboardLayout;

// A grid of three: its items share the length equally among the open ones;
// a closed one gets none.
class TGridPanel : public QWidget {
  Q_OBJECT
 public:
  TGridPanel(const QString& naam, Qt::Orientation richting, QWidget* parent = nullptr);
  QWidget* Item(int i) const { return items_[i]; }
  void Indelen(const bool open[3]);
  bool Open(int i) const { return open_[i]; }

 private:
  QWidget* items_[3] = {};
  bool open_[3] = {true, true, true};
};

// An announcement of the vendor's feed.
struct rMededeling {
  QString titel, link, beschrijving, datum;
};
// The items of an RSS 2.0 text; reading stops at the first fault (a
// document type declaration counts as one: nothing outside the text is
// ever read). False when the text is not a feed at all.
bool MededelingenLezen(const QString& tekst, QList<rMededeling>& items);
// Whether a feed link may be opened: a web address longer than 5
// characters beginning with "http://" or "https://".
bool MededelingLinkToegestaan(const QString& link);

class TDagOverzicht : public QObject {
  Q_OBJECT
 public:
  // pagina: the day overview's page; park: the page that holds the widgets
  // not placed; tegels: the start tiles; actief: whether the day overview is
  // the shown page.
  TDagOverzicht(QWidget* pagina, QWidget* park, TStartTegels* tegels, QAction* verversen, QAction* instellen,
                std::function<bool()> actief, QObject* parent = nullptr);

  // Fills the page (only while it is the shown page), with the progress
  // window unless cAchtergrondProces.
  void DagOverzichtVullen(bool cAchtergrondProces);
  void DashBoard_RepaintWidgetsClosedByDBRefresh();
  QWidget* GeefDashboardWidget(int nummer) const;
  void DashboardIndelen();
  void DashboardWidgetsVullen();
  // Whether the widget's condition holds (the financial right for revenue).
  bool WidgetToegestaan(int nummer) const;
  bool WidgetGeplaatst(int nummer) const;

  void Widget_TegelsVullen();
  void Widget_NogTeBehandelenVerkopenVullen();
  void Widget_MededelingenVullen();
  void Widget_OmzetgrafiekVullen(bool perKlant);
  void Widget_OmzetPerLandVullen();
  void Widget_OmzetPerArtikelgroepVullen();
  void Widget_HardlopersOmzetVullen();
  void Widget_HardlopersMargeVullen();
  void Widget_OmzetGegevensVullen();
  void Widget_TargetVullen();

  // A click and the hint of an announcement (by its state index).
  void MededelingKlik(QListWidgetItem* item);
  QString MededelingHint(int sleutel) const;
  // Opens the sales window at the sales-to-handle grid's current row.
  void NogTeBehandelenDubbelklik();

  QLabel* Label_DashBoardVerverst = nullptr;
  TGridPanel* GridPanelABC = nullptr;
  TGridPanel* Kolommen[3] = {};   // GridPanelA123 ...
  TGridPanel* Rijen[3][3] = {};   // GridPanelA1XYZ ...
  QWidget* Cellen[3][3][3] = {};  // PanelA1X ...
  QWidget* TabSheet_DashboardWidgets = nullptr;
  QWidget* Panel_Blanco = nullptr;
  TStartTegels* DashboardWidget_Tegels = nullptr;
  QScrollArea* Tegels_Scroll = nullptr;  // widget 1: the tiles, scrolling in their cell
  QGroupBox* Widgets[16] = {};           // 2 to 15 (the group boxes)
  TbrcxGrid* Grid_Dashboard_Bestellingen = nullptr;
  TcxGridDBTableView* cxGridDBTableView3 = nullptr;
  QListWidget* ListView_Dagoverzichten_Meldingen3 = nullptr;
  QWidget* Grid_Dashboard_Taken = nullptr;
  QTreeWidget* ListView_OmzetGegevens = nullptr;
  TTargetMeter* Target_Gauge = nullptr;
  TOmzetGrafiek* Grafiek_OmzetVerdeling = nullptr;
  TOmzetGrafiek* Grafiek_OmzetGroei = nullptr;
  TOmzetGrafiek* Grafiek_FacturenVerdeling = nullptr;
  TOmzetGrafiek* Grafiek_FacturenGroei = nullptr;
  TOmzetGrafiek* Grafiek_OmzetPerLand = nullptr;
  TOmzetGrafiek* Grafiek_OmzetPerArtikelgroep = nullptr;
  TOmzetGrafiek* Grafiek_GemOrderwaardeKlant = nullptr;
  TOmzetGrafiek* Grafiek_HardloperPerOmzet = nullptr;
  TOmzetGrafiek* Grafiek_HardloperPerMarge = nullptr;

  QStringList RSSFeedLinkList;
  QStringList RSSFeedDescList;
  // The day the revenue periods count from (today unless a test sets it).
  std::function<QDate()> Vandaag;

 private:
  void WidgetsMaken();
  QGroupBox* Groep(int nummer, const char* naam, const char* titel);
  std::function<bool()> actief_;
  QAction* verversen_ = nullptr;
};

// The day overview's announcements: the feed's base address in the
// workstation's "brevanto.ini" ("AnnouncementsFeedBase"; empty: no request)
// and the path for the interface language.
QString MededelingenFeedAdres();

// The tasks widget: the agenda's task grid (Grid_Dashboard_Taken) in the
// widget's group box, refreshed by the agenda page's show handler. Lives
// with the agenda's task grid.
void DagOverzichtTakenTonen(QGroupBox* widget);

// A picture of the central image list by its number (29, 69, 70, 93, 100,
// 101, 123), from the icon theme.
QIcon CentraleAfbeelding(int nummer);

}  // namespace brevanto
