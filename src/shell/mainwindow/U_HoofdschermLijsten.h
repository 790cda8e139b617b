#pragma once
// The lists of the main window's article, customer, sales and purchase
// pages: each bound to its data only while its page is shown, the sales and
// purchase pages' sub-pages switching their master and detail links, the
// sales filter, the double clicks that open the editing windows, the
// context menus, the customers' toolbar with its red rows, and the 3-pixel
// strips that widen and narrow the panels.

#include <QDate>
#include <QFrame>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QDateEdit;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class QWidget;

namespace brevanto {

class TbrcxGrid;
class TcxGridDBTableView;
class TDataSet;

// A 3-pixel strip with the hint "Tabel verbreden/versmallen": releasing the
// mouse on it gives the position of the release on the strip.
class TVerbreedStrook : public QFrame {
  Q_OBJECT
 public:
  TVerbreedStrook(const QString& naam, Qt::Orientation richting, QWidget* parent = nullptr);
  std::function<void(int positie)> Losgelaten;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Qt::Orientation richting_;
};

// The new size of a panel after its strip was released at positie: at most
// grens - 5, and 1 when it comes out at 5 or less.
int StrookMaat(int huidig, int positie, int grens);

class THoofdschermLijsten : public QObject {
  Q_OBJECT
 public:
  // paginas: the main page control; zoekActie finds a command by name.
  THoofdschermLijsten(QStackedWidget* paginas, std::function<QAction*(const QString&)> zoekActie,
                      QObject* parent = nullptr);

  // The customer, sales and purchase pages are built when one is first
  // shown (their lists then take the layout the employee stored); the
  // article page, whose tree the group structure fills, is there from the
  // start. A name of another page builds nothing. True when it built now.
  bool PaginaBouwen(const QString& naam);
  bool PaginaGebouwd(const QString& naam) const;

  void GridsInTabsheetActiveren(bool activeren);
  // The sub-pages "Klanten" and "Leveranciers" (at start-up).
  void StartSubpaginasKiezen();
  void VerkoopFilterToepassen();
  void Action_Verkopen_NuZoeken();
  void PageControl1Change();
  void PageControl2Change();
  // Switches the sales page to its sub-page "Klanten" when it shows another.
  void VerkoopSubpaginaKlanten();
  void TreeView_ArtikelenSelectionChanged();
  void TabSheet_VerkoopShow();
  void TabSheet_VerkoopHide();
  void TabSheet_ArtikelenShow();
  void TabSheet_ArtikelenHide();
  // The double click of a list (by the grid's name).
  void Dubbelklik(const QString& grid);
  // Whether the main window is the active form (the tree filters only then).
  std::function<bool()> HoofdschermActief;

  TbrcxGrid* Grid(const QString& naam) const { return grids_.value(naam); }
  TcxGridDBTableView* View(const QString& naam) const;
  QTreeWidget* TreeView_Artikelen = nullptr;
  QTabWidget* PageControl_Verkoop = nullptr;
  QTabWidget* PageControl_Inkoop = nullptr;
  QDateEdit* DateEdit_VerkoopFilter = nullptr;
  QAction* Action_Verkopen_NuZoekenActie = nullptr;
  QWidget* Panel_Kl_Klanten = nullptr;
  QWidget* Panel_Kl_Rechts = nullptr;
  QWidget* Panel_Kl_Verkoophandelingen = nullptr;
  QWidget* Panel_Lev_Leveranciers = nullptr;
  QWidget* Panel_Lev_Rechts = nullptr;
  QWidget* Panel_Lev_Inkoophandelingen = nullptr;
  TVerbreedStrook* Strook_Kl_Verticaal = nullptr;
  TVerbreedStrook* Strook_Kl_Horizontaal = nullptr;
  TVerbreedStrook* Strook_Lev_Verticaal = nullptr;
  TVerbreedStrook* Strook_Lev_Horizontaal = nullptr;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  QWidget* Pagina(const QString& naam) const;
  TbrcxGrid* NieuwGrid(const QString& naam, QWidget* parent, const QString& bron);
  void Menu(TbrcxGrid* grid, const QStringList& acties);
  void ActieUitvoeren(const QString& naam);
  void Binden(const QString& grid, bool binden);
  void VerkoopLijstenVergrendelen(bool vergrendelen);
  void VerkoopOpenenOpHandeling();
  void ArtikelenPaginaBouwen();
  void KlantenPaginaBouwen();
  void VerkoopPaginaBouwen();
  void InkoopPaginaBouwen();

  QStackedWidget* paginas_ = nullptr;
  std::function<QAction*(const QString&)> zoekActie_;
  QHash<QString, TbrcxGrid*> grids_;
  QHash<QString, QString> bronnen_;  // grid -> data source
  QStringList gebouwd_;              // the pages built so far
};

}  // namespace brevanto
