#pragma once
// A ribbon of our own: an application button, tabs with key tips (shown
// while Alt is held, Alt+letter opens the tab), captioned groups of large
// buttons (picture above the caption) and small ones (three to a column),
// separators and drop-down buttons with nested menus. Every button shows its
// command: the command's caption, picture, tool tip, visibility and enabling,
// followed as they change. The backstage is a panel of sheets with a title
// and large buttons, reached through the application button.

#include <QFrame>
#include <QHash>
#include <QList>
#include <QToolButton>

class QAction;
class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace brevanto {

// A caption shown on a button: the accelerator marks dropped, "&&" a
// literal ampersand (the command's own shortcut answers to its letter).
QString KnopTekst(const QString& caption);

// A button that shows one command and follows it.
class TRibbonKnop : public QToolButton {
  Q_OBJECT
 public:
  enum tMaat { rkGroot, rkKlein, rkBackstage };
  TRibbonKnop(QAction* actie, tMaat maat, QWidget* parent = nullptr);
  QAction* Actie() const { return actie_; }
  // A button can be hidden for its own reasons as well as its command's.
  void SetEigenZichtbaar(bool zichtbaar);
  bool EigenZichtbaar() const { return eigenZichtbaar_; }

 private:
  void Volgen();
  QAction* actie_;
  tMaat maat_;
  bool eigenZichtbaar_ = true;
};

// The buttons that show a command (the program brings the enabling of the
// commands that are on a visible control up to date).
QList<QWidget*> KnoppenVan(QAction* actie);

// A captioned group of a ribbon tab.
class TRibbonGroep : public QFrame {
  Q_OBJECT
 public:
  explicit TRibbonGroep(const QString& titel, QWidget* parent = nullptr);
  TRibbonKnop* Groot(QAction* actie);
  TRibbonKnop* Klein(QAction* actie);
  // A drop-down button showing a menu; large or small.
  QToolButton* Menu(const QString& titel, QMenu* menu, bool groot = false, const QString& icoon = {});
  void Scheiding();
  QString Titel() const;
  QLabel* TitelLabel() const { return titel_; }
  // Whether any item of the group is visible for its command.
  bool HeeftZichtbaarItem() const;
  QList<QToolButton*> Knoppen() const { return knoppen_; }

  // A group that does not fit shows as one large button with the group's
  // caption, whose menu holds the group's commands.
  void SetSamengevouwen(bool samengevouwen);
  bool Samengevouwen() const { return samengevouwen_; }
  QToolButton* SamengevouwenKnop() const { return vouwKnop_; }
  // The width the group takes open and folded.
  int OpenBreedte() const;
  int GevouwenBreedte() const;

 private:
  QVBoxLayout* HuidigeKolom();
  void VouwMenuVullen();
  QWidget* inhoud_;
  QToolButton* vouwKnop_;
  bool samengevouwen_ = false;
  QHBoxLayout* items_;
  QLabel* titel_;
  QVBoxLayout* kolom_ = nullptr;
  int inKolom_ = 0;
  QList<QToolButton*> knoppen_;
};

// One tab's row of groups.
class TRibbonTab : public QWidget {
  Q_OBJECT
 public:
  explicit TRibbonTab(QWidget* parent = nullptr);
  TRibbonGroep* Groep(const QString& titel);
  QList<TRibbonGroep*> Groepen() const { return groepen_; }
  // Folds groups from the right until the row fits the width, and opens
  // them again as far as there is room.
  void Inrichten(int breedte);

 private:
  QHBoxLayout* rij_;
  QList<TRibbonGroep*> groepen_;
};

class TRibbon : public QFrame {
  Q_OBJECT
 public:
  explicit TRibbon(const QString& applicatieKnopTekst, QWidget* parent = nullptr);

  QToolButton* ApplicatieKnop = nullptr;
  QTabBar* Tabs = nullptr;

  // A tab with its key tip letter (Alt+letter opens it).
  TRibbonTab* Tab(const QString& titel, QChar toetsTip);
  TRibbonTab* TabOp(int index) const { return tabs_.value(index); }
  int AantalTabs() const { return tabs_.size(); }
  void SetActieveTab(int index);
  int ActieveTab() const;

  // The groups under the tabs, and the tab headers (with the application
  // button), each shown or hidden as a whole.
  void SetTabGroepenZichtbaar(bool zichtbaar);
  bool TabGroepenZichtbaar() const;
  void SetTabKoppenZichtbaar(bool zichtbaar);
  bool TabKoppenZichtbaar() const;

  // Hides every group that has no visible item; a group once hidden stays
  // hidden.
  void LegeGroepenVerbergen();
  // Folds or opens the groups of every tab for the width they have now.
  void GroepenInrichten();
  TRibbonGroep* ZoekGroep(const QString& titel, int tab = -1) const;

  // Whether the key tips are up (while Alt is held).
  bool ToetsTipsZichtbaar() const;

 signals:
  void ApplicatieKnopGeklikt();

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ToetsTipsTonen(bool tonen);
  QStackedWidget* paginas_;
  QWidget* kop_;
  QList<TRibbonTab*> tabs_;
  QList<QChar> toetsTips_;
  QList<QLabel*> tipLabels_;
  bool filterGeplaatst_ = false;
};

// The backstage: a bar of sheet names on the left and one sheet at a time,
// each with its title and a column of large buttons.
class TBackstage : public QFrame {
  Q_OBJECT
 public:
  explicit TBackstage(QWidget* parent = nullptr);
  // A sheet; scrollable puts its buttons in a scrolled area.
  int Blad(const QString& naam, const QString& titel, bool scrollbaar = false);
  TRibbonKnop* Knop(int blad, QAction* actie);
  void Scheiding(int blad);
  void SetActiefBlad(int blad);
  int ActiefBlad() const;
  QToolButton* BladKnop(int blad) const { return bladKnoppen_.value(blad); }
  QToolButton* TerugKnop = nullptr;

 signals:
  void Sluiten();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QVBoxLayout* bladLijst_;
  QStackedWidget* bladen_;
  QList<QVBoxLayout*> kolommen_;
  QList<QToolButton*> bladKnoppen_;
};

}  // namespace brevanto
