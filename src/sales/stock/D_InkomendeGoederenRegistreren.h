#pragma once
// "Voorraad muteren": goods that come in or go out outside any purchase or
// sale. The window works on the data module's article list, whose current
// article is the main window's too: pick an article (by the group tree or
// the article search), type a quantity, optionally a location and a
// best-before date, and register it; the stock module books it. Two repairs
// go with it: the planned quantities of the current article, and the stock
// of every article brought to its standard location.
//
// The rules stand apart from the window, so that they run without one.

#include "foundation/U_Currency.h"
#include "platform/db/U_DbValue.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;

namespace brevanto {

class TArtikelZoekargumentenFrame;
class TbrcxGrid;
class TcxGridDBTableView;
class TMBTable;

// --- the rules ------------------------------------------------------------------------------

// A typed quantity in the user's format or with "." ("1,5" and "1.5" alike);
// a text that is no number gives 0, more than four decimals are rounded. A
// number too large for any stock raises ECurrencyOverflow.
Currency VoorraadAantalUitInvoer(const QString& tekst);
// The same, but nothing for a text that is no number.
std::optional<Currency> VoorraadAantalLezen(const QString& tekst);

// Books aantal of the article: above 0 as goods that come in, below 0 as
// goods that go out, 0 not at all. The location is a description (empty: the
// article's standard location, the undetermined one when it has none); the
// best-before date counts only for a perishable article. deTable is the
// article view to refresh. True when the stock module applied the change
// now (false also when it waits in the stock queue).
bool VoorraadMuteren(TMBTable* deTable, int artikelnr, Currency aantal, const QString& locatie, const QDate& tht);

// Which planned quantities "Geplande aantallen wijzigen" changes (the task
// dialog's buttons).
enum tGeplandWijzigen : int { gwUitgaand = 100, gwInkomend = 101, gwBeide = 102, gwAnnuleren = 103 };

// Gives the current article of the table the new planned quantities (only
// those chosen), recomputes its economic and free stock, stamps the
// correction and logs it, in one transaction. A failure leaves the article
// as it was (its edit cancelled) and passes on.
void GeplandeAantallenZetten(TMBTable& artikelen, tGeplandWijzigen welke, Currency uitgaand, Currency inkomend);

// What the mass relocation did.
struct rMassaalVerplaatst {
  int bekeken = 0;     // articles with stock rows looked at
  int verplaatst = 0;  // articles brought to their standard location
  int mislukt = 0;     // articles the stock module could not book now (left as they were)
  bool gestopt = false;
};

// Brings every article's stock to its standard location: stock rows of
// articles that no longer exist are removed; then, per article, its rows
// are booked out, its technical stock set to 0, and the new quantity booked
// in at its standard location (the undetermined location when its location
// names none): the sum of its rows (somVanLocaties) or its technical stock.
// An article with one row at its standard location that equals its stock is
// left alone, so that a second run does nothing. Each article is one
// transaction; the articles are read a page at a time by number. verder is
// asked after each article with the percentage done; false stops.
rMassaalVerplaatst VoorraadMassaalNaarStandaardlocatie(bool somVanLocaties, const std::function<bool(int)>& verder);

// --- the window ---------------------------------------------------------------------------

class TInkomendeGoederenRegistrerenDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TInkomendeGoederenRegistrerenDialoog(QWidget* owner = nullptr);
  ~TInkomendeGoederenRegistrerenDialoog() override;

  QLabel* Label_Intro = nullptr;
  QLabel* Label_Voorbeeld = nullptr;
  QTabWidget* PageControl4 = nullptr;
  QWidget* TabSheet_Groepen = nullptr;
  QWidget* TabSheet_Zoeken = nullptr;
  QTreeWidget* TreeView_Artikelen = nullptr;
  TArtikelZoekargumentenFrame* ArtikelZoekargumentenFrame = nullptr;
  TbrcxGrid* brcxGrid1 = nullptr;
  TcxGridDBTableView* brcxGrid1DBTableView1 = nullptr;
  QLineEdit* AantalEdit = nullptr;
  QComboBox* ComboBox_Locatie = nullptr;
  QToolButton* Button_LocatieVerwijderen = nullptr;
  QLabel* Label_THT = nullptr;
  QDateEdit* DateEdit_Houdbaarheidsdatum = nullptr;
  QToolButton* Button_THTVerwijderen = nullptr;
  QPushButton* Button_Registreren = nullptr;
  QPushButton* Button_Sluiten = nullptr;
  QToolButton* Button_Artikelen = nullptr;
  QMenuBar* MenuBar = nullptr;
  QAction* Action_Registreren = nullptr;
  QAction* Action_Locatie_Verwijderen = nullptr;
  QAction* Action_THT_Verwijderen = nullptr;
  QAction* Action_Bestand_GeplandeAantallenResetten = nullptr;
  QAction* Action_Extra_LocatieMassaalNaarStandaard = nullptr;
  QAction* Action_Bestand_Sluiten = nullptr;
  QAction* Action_Bewerken_Locaties = nullptr;   // the main window's location editor
  QAction* Action_Bewerken_Artikelen = nullptr;  // the main window's article editor
  QTimer* Timer1 = nullptr;

  void Action_RegistrerenExecute();
  void Action_Locatie_VerwijderenExecute();
  void Action_THT_VerwijderenExecute();
  void Action_Bestand_GeplandeAantallenResettenExecute();
  void Action_Extra_LocatieMassaalNaarStandaardExecute();
  void Action_Bestand_SluitenExecute();
  void PageControl4Change();
  void TreeView_ArtikelenChange();
  void ArtikelZoekargumentenFrameEdit_ZoekenOpKeyPress();
  void brcxGrid1DBTableView1DblClick();
  void AantalEditKeyPress();
  void Timer1Timer();
  // Every change of the current article: the best-before field for a
  // perishable one, and its location.
  void DataSource_ArtikelsDataChange();

  // Where Enter in the quantity field sends the focus back to: the grid or
  // the search field, whichever was used last.
  QWidget* LaatstePlek() const { return laatstePlek_; }

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  class TArtikelVolger;
  TMBTable* Artikelen() const;
  void PendingEditPosten();
  void LocatiesVullen();
  void GridOpHuidigArtikel();
  void Sluiten();
  std::unique_ptr<TArtikelVolger> volger_;
  QWidget* laatstePlek_ = nullptr;
  bool sluiten_ = false;
  bool getoond_ = false;
  // The article list's own view condition before this window put its own on it.
  QString oudeVoorwaarde_;
  QList<TDbValue> oudeWaarden_;
};

}  // namespace brevanto
