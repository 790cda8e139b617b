/*
 * Draws a tabbed ribbon and a panel of sheets whose buttons mirror QActions. TRibbon makes the
 * tabs, a tab its groups and a group its buttons; a TRibbonKnop copies text, icon and state from
 * its action when that changes, and triggers it when clicked. Width travels down the same way: a
 * resized viewport reaches TRibbon's event filter, which lets the tab fold its groups from the
 * right. A register shared by the whole file links an action to the widgets that show it; buttons
 * and folded groups enter and leave it. TBackstage puts the same buttons on its sheets.
 */
#include "platform/ui/U_Ribbon.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMultiHash>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

#include "platform/ui/U_Iconen.h"

namespace brevanto {

namespace {

constexpr int kGrootIcoon = 32;
constexpr int kKleinIcoon = 16;

// One action can have several widgets, hence the multi-hash. It owns none of them, so a widget
// that is entered must be taken out when it is destroyed, or KnoppenVan() would hand out a dead
// pointer.
QMultiHash<QAction*, QWidget*>& KnoppenRegister() {
  static QMultiHash<QAction*, QWidget*> register_;
  return register_;
}

QFrame* Lijn(Qt::Orientation richting, QWidget* parent) {
  auto* lijn = new QFrame(parent);
  lijn->setFrameShape(richting == Qt::Vertical ? QFrame::VLine : QFrame::HLine);
  lijn->setFrameShadow(QFrame::Plain);
  lijn->setStyleSheet(QStringLiteral("color: #d5d5d5;"));
  return lijn;
}

}  // namespace

// Turns "&&" into one "&" and drops a single "&", also at the end of the text: "&Zoek && vervang"
// becomes "Zoek & vervang".
QString KnopTekst(const QString& caption) {
  QString uit;
  uit.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
        uit += QLatin1Char('&');
        // Steps over the second "&" of the pair, which would otherwise be read as a mark of its
        // own.
        ++i;
      }
      continue;
    }
    uit += caption[i];
  }
  return uit;
}

// ---------------------------------------------------------------------------

TRibbonKnop::TRibbonKnop(QAction* actie, tMaat maat, QWidget* parent)
    : QToolButton(parent), actie_(actie), maat_(maat) {
  setAutoRaise(true);
  setFocusPolicy(Qt::TabFocus);
  // Large buttons may stretch in height to fill the group, small ones in width so that a column
  // lines up.
  switch (maat_) {
    case rkGroot:
      setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      setIconSize(QSize(kGrootIcoon, kGrootIcoon));
      setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
      break;
    case rkKlein:
      setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      setIconSize(QSize(kKleinIcoon, kKleinIcoon));
      setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
      break;
    case rkBackstage:
      setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      setIconSize(QSize(kGrootIcoon, kGrootIcoon));
      setFixedSize(200, 75);  // wider when its caption needs it (Volgen)
      break;
  }
  if (actie_) {
    setObjectName(actie_->objectName());
    // Its texts are the command's: the translation translates the command.
    setProperty("VolgtActie", true);
    connect(actie_, &QAction::changed, this, &TRibbonKnop::Volgen);
    // The removal below captures both pointers by value, because the button's own members are
    // already gone when destroyed is sent.
    KnoppenRegister().insert(actie_, this);
    connect(this, &QObject::destroyed, this, [actie = actie_, knop = this] { KnoppenRegister().remove(actie, knop); });
    // With the action as receiver, this connection ends when the action is deleted.
    connect(this, &QToolButton::clicked, actie_, [this] {
      if (actie_->isEnabled())
        actie_->trigger();
    });
  }
  // The changed signal reports later changes only, so the present state is copied here.
  Volgen();
}

// The button shows only when its action is visible and this switch is on. They are kept apart so
// that a change of the action does not undo a hiding asked for here.
void TRibbonKnop::SetEigenZichtbaar(bool zichtbaar) {
  eigenZichtbaar_ = zichtbaar;
  Volgen();
}

// The button of a folded group is in the list too, so not every widget in it has to be a
// TRibbonKnop. An action without widgets gives an empty list.
QList<QWidget*> KnoppenVan(QAction* actie) {
  return KnoppenRegister().values(actie);
}

// Runs on any change of the action and copies everything again, as the signal does not say what
// changed. The text goes through two steps: "&Knippen && plakken" is stripped to "Knippen &
// plakken" and then doubled to "Knippen && plakken", which the button draws with one "&".
void TRibbonKnop::Volgen() {
  if (!actie_) {
    setVisible(eigenZichtbaar_);
    return;
  }
  // The accelerator marks are the command's; a literal "&" stays one.
  setText(KnopTekst(actie_->text()).replace(QLatin1Char('&'), QStringLiteral("&&")));
  // A backstage button shows its whole caption.
  if (maat_ == rkBackstage)
    setFixedWidth(qMax(200, QToolButton::sizeHint().width()));
  setIcon(actie_->icon());
  setToolTip(actie_->toolTip());
  setEnabled(actie_->isEnabled());
  setVisible(actie_->isVisible() && eigenZichtbaar_);
}

// ---------------------------------------------------------------------------

TRibbonGroep::TRibbonGroep(const QString& titel, QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("RibbonGroep"));
  auto* buiten = new QHBoxLayout(this);
  buiten->setContentsMargins(0, 0, 0, 0);
  buiten->setSpacing(0);
  auto* binnen = new QVBoxLayout;
  binnen->setContentsMargins(4, 2, 4, 2);
  binnen->setSpacing(2);
  // The contents and the folding button below sit in the same column and take turns:
  // SetSamengevouwen() shows one and hides the other.
  inhoud_ = new QWidget(this);
  items_ = new QHBoxLayout(inhoud_);
  items_->setContentsMargins(0, 0, 0, 0);
  items_->setSpacing(2);
  binnen->addWidget(inhoud_, 1);
  // Named with "_": its caption is the group's, translated with it.
  vouwKnop_ = new QToolButton(this);
  vouwKnop_->setObjectName(QStringLiteral("_RibbonGroepGevouwen"));
  vouwKnop_->setText(QString(titel).replace(QLatin1Char('&'), QStringLiteral("&&")));
  vouwKnop_->setToolTip(titel);
  vouwKnop_->setAutoRaise(true);
  vouwKnop_->setFocusPolicy(Qt::TabFocus);
  vouwKnop_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  vouwKnop_->setIconSize(QSize(kGrootIcoon, kGrootIcoon));
  vouwKnop_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  vouwKnop_->setPopupMode(QToolButton::InstantPopup);
  auto* vouwMenu = new QMenu(vouwKnop_);
  vouwMenu->setObjectName(QStringLiteral("_RibbonGroepMenu"));
  connect(vouwMenu, &QMenu::aboutToShow, this, &TRibbonGroep::VouwMenuVullen);
  vouwKnop_->setMenu(vouwMenu);
  vouwKnop_->hide();
  // A group destroyed while folded still has this button in the register, once for each of its
  // commands. The group's own list of buttons is gone by the time its children are deleted, so the
  // whole register is searched by value.
  connect(vouwKnop_, &QObject::destroyed, vouwKnop_, [knop = static_cast<QWidget*>(vouwKnop_)] {
    auto& register_ = KnoppenRegister();
    for (auto it = register_.begin(); it != register_.end();)
      it = it.value() == knop ? register_.erase(it) : std::next(it);
  });
  binnen->addWidget(vouwKnop_, 1);
  titel_ = new QLabel(titel, this);
  titel_->setAlignment(Qt::AlignCenter);
  titel_->setStyleSheet(QStringLiteral("color: #5f5f5f;"));
  binnen->addWidget(titel_);
  buiten->addLayout(binnen);
  buiten->addWidget(Lijn(Qt::Vertical, this));
}

// Read from the label, so a title changed there, by a translation for instance, is the one
// ZoekGroep() matches.
QString TRibbonGroep::Titel() const {
  return titel_->text();
}

void TRibbonGroep::SetSamengevouwen(bool samengevouwen) {
  // Inrichten() calls this on each resize. Without this return a group that stays folded would
  // enter its button in the multi-hash again and again.
  if (samengevouwen == samengevouwen_)
    return;
  samengevouwen_ = samengevouwen;
  if (samengevouwen) {
    // The picture of the group's first command that has one.
    QIcon icoon;
    for (QToolButton* knop : std::as_const(knoppen_))
      if (!knop->icon().isNull()) {
        icoon = knop->icon();
        break;
      }
    vouwKnop_->setIcon(icoon.isNull() ? ThemaIcoon(QStringLiteral("view-more")) : icoon);
    // Taken from the label again, since the title may have changed after the constructor set this
    // text.
    vouwKnop_->setText(titel_->text().replace(QLatin1Char('&'), QStringLiteral("&&")));
    vouwKnop_->setToolTip(titel_->text());
  }
  inhoud_->setVisible(!samengevouwen);
  vouwKnop_->setVisible(samengevouwen);
  titel_->setVisible(!samengevouwen);
  // Folded, the group's button is where its commands show: their enabling
  // is kept up to date as for a button of their own.
  for (QToolButton* knop : std::as_const(knoppen_))
    if (auto* r = qobject_cast<TRibbonKnop*>(knop); r && r->Actie()) {
      if (samengevouwen)
        KnoppenRegister().insert(r->Actie(), vouwKnop_);
      else
        KnoppenRegister().remove(r->Actie(), vouwKnop_);
    }
}

int TRibbonGroep::OpenBreedte() const {
  // The 8 is the left and right margin of 4 each, the 1 is for the dividing line: contents of 120
  // and a title of 60 give 129. Size hints do not depend on being shown, so this also works while
  // the group is folded.
  return qMax(inhoud_->sizeHint().width(), titel_->sizeHint().width()) + 8 + 1;
}

int TRibbonGroep::GevouwenBreedte() const {
  return vouwKnop_->sizeHint().width() + 8 + 1;
}

void TRibbonGroep::VouwMenuVullen() {
  // The group's commands as they are now: visible, enabled and captioned
  // as their buttons show them.
  QMenu* menu = vouwKnop_->menu();
  // Deletes only the actions this menu owns, such as the entries made below for plain buttons; the
  // commands belong to others and are merely taken out.
  menu->clear();
  for (QToolButton* knop : std::as_const(knoppen_)) {
    if (auto* r = qobject_cast<TRibbonKnop*>(knop)) {
      if (r->Actie() && r->Actie()->isVisible() && r->EigenZichtbaar())
        menu->addAction(r->Actie());
    } else if (knop->menu()) {
      QMenu* sub = knop->menu();
      sub->setTitle(knop->text().replace(QStringLiteral("&&"), QStringLiteral("&")));
      if (sub->icon().isNull())
        sub->setIcon(knop->icon());
      // The menu is not taken over by this: it stays with its drop-down button, which goes on
      // using it when the group is open again.
      menu->addMenu(sub);
    } else if (knop->isVisibleTo(this) || !knop->isHidden()) {
      for (QAction* a : knop->actions())
        menu->addAction(a);
      if (knop->actions().isEmpty()) {
        // A plain button has no action to show, so an entry is made that clicks the button and
        // thereby runs whatever is connected to it.
        QAction* a = menu->addAction(knop->icon(), knop->text());
        connect(a, &QAction::triggered, knop, &QToolButton::click);
      }
    }
  }
}

TRibbonKnop* TRibbonGroep::Groot(QAction* actie) {
  // Ends the running column; otherwise a small button added later would land in the column to the
  // left of this large one.
  kolom_ = nullptr;
  auto* knop = new TRibbonKnop(actie, TRibbonKnop::rkGroot, this);
  items_->addWidget(knop);
  knoppen_ << knop;
  return knop;
}

// Gives the column for the next small item and counts that item at once, so call it once per item.
// A column takes three: five small buttons in a row make one column of three and one of two.
QVBoxLayout* TRibbonGroep::HuidigeKolom() {
  if (!kolom_ || inKolom_ >= 3) {
    kolom_ = new QVBoxLayout;
    kolom_->setSpacing(0);
    kolom_->addStretch(1);
    items_->addLayout(kolom_);
    inKolom_ = 0;
  }
  ++inKolom_;
  return kolom_;
}

TRibbonKnop* TRibbonGroep::Klein(QAction* actie) {
  QVBoxLayout* kolom = HuidigeKolom();
  auto* knop = new TRibbonKnop(actie, TRibbonKnop::rkKlein, this);
  // The column ends in a stretch, which must stay last to keep the buttons at the top. The first
  // button goes in at 1 - 1 = 0, the second at 2 - 1 = 1.
  kolom->insertWidget(kolom->count() - 1, knop);
  knoppen_ << knop;
  return knop;
}

QToolButton* TRibbonGroep::Menu(const QString& titel, QMenu* menu, bool groot, const QString& icoon) {
  auto* knop = new QToolButton(this);
  knop->setText(KnopTekst(titel).replace(QLatin1Char('&'), QStringLiteral("&&")));
  knop->setObjectName(titel);
  knop->setAutoRaise(true);
  knop->setFocusPolicy(Qt::TabFocus);
  // The button does not become the owner of the menu, so whoever made the menu must keep it alive
  // as long as the button.
  knop->setMenu(menu);
  knop->setPopupMode(QToolButton::InstantPopup);
  if (!icoon.isEmpty())
    knop->setIcon(ThemaIcoon(icoon));
  if (groot) {
    kolom_ = nullptr;
    knop->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    knop->setIconSize(QSize(kGrootIcoon, kGrootIcoon));
    knop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    items_->addWidget(knop);
  } else {
    knop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    knop->setIconSize(QSize(kKleinIcoon, kKleinIcoon));
    knop->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QVBoxLayout* kolom = HuidigeKolom();
    kolom->insertWidget(kolom->count() - 1, knop);
  }
  // This button has no action of its own and is not in the register; folding and the search for
  // visible items recognise it by its menu.
  knoppen_ << knop;
  return knop;
}

// The line is not added to knoppen_, so it does not count as an item that keeps a group visible.
void TRibbonGroep::Scheiding() {
  kolom_ = nullptr;
  items_->addWidget(Lijn(Qt::Vertical, this));
}

// Looks at the commands and not at the widgets, because a button on another tab or in a folded
// group is not visible even when its command is available.
bool TRibbonGroep::HeeftZichtbaarItem() const {
  for (QToolButton* knop : knoppen_) {
    if (auto* r = qobject_cast<TRibbonKnop*>(knop)) {
      if (!r->Actie() || (r->Actie()->isVisible() && r->EigenZichtbaar()))
        return true;
    } else if (knop->menu()) {
      // A drop-down counts when its menu offers something.
      for (QAction* a : knop->menu()->actions())
        if (a->isVisible() && !a->isSeparator())
          return true;
    } else {
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------

TRibbonTab::TRibbonTab(QWidget* parent) : QWidget(parent) {
  rij_ = new QHBoxLayout(this);
  rij_->setContentsMargins(2, 2, 2, 0);
  rij_->setSpacing(2);
  rij_->addStretch(1);
}

// Adds up the width with all groups open, then folds from the right until it fits. With margins of
// 2 + 2, spacing 2 and groups of 200, 150 and 100 that fold to 60, the need is 4 + 202 + 152 + 102
// = 460. For a width of 400, folding the last gives 420 and the second 330, so only the first
// stays open.
void TRibbonTab::Inrichten(int breedte) {
  const QMargins m = rij_->contentsMargins();
  int nodig = m.left() + m.right();
  QList<TRibbonGroep*> zichtbaar;
  for (TRibbonGroep* g : std::as_const(groepen_))
    if (!g->isHidden()) {
      zichtbaar << g;
      nodig += g->OpenBreedte() + rij_->spacing();
    }
  // Folded from the right: the first groups (the most used) stay open.
  int i = static_cast<int>(zichtbaar.size());
  // Afterwards i is the first group to fold. At 0 all are folded, and if they still do not fit the
  // scroll area takes over.
  while (nodig > breedte && i > 0) {
    --i;
    nodig -= zichtbaar[i]->OpenBreedte() - zichtbaar[i]->GevouwenBreedte();
  }
  for (int j = 0; j < zichtbaar.size(); ++j)
    zichtbaar[j]->SetSamengevouwen(j >= i);
}

TRibbonGroep* TRibbonTab::Groep(const QString& titel) {
  auto* groep = new TRibbonGroep(titel, this);
  rij_->insertWidget(rij_->count() - 1, groep);
  groepen_ << groep;
  return groep;
}

// ---------------------------------------------------------------------------

TRibbon::TRibbon(const QString& applicatieKnopTekst, QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("Ribbon"));
  // The selectors go by object name, so the names RibbonKop and ApplicatieKnop set below must stay
  // equal to these.
  setStyleSheet(
      QStringLiteral("#Ribbon { background: white; }"
                     "#RibbonKop { background: white; }"
                     "#ApplicatieKnop { background: #2B579A; color: white; border: none; padding: 4px 14px; }"
                     "#ApplicatieKnop:hover, #ApplicatieKnop:focus { background: #3469BA; }"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  kop_ = new QWidget(this);
  kop_->setObjectName(QStringLiteral("RibbonKop"));
  auto* kopLayout = new QHBoxLayout(kop_);
  kopLayout->setContentsMargins(0, 0, 0, 0);
  kopLayout->setSpacing(4);
  ApplicatieKnop = new QToolButton(kop_);
  ApplicatieKnop->setObjectName(QStringLiteral("ApplicatieKnop"));
  ApplicatieKnop->setText(applicatieKnopTekst);
  ApplicatieKnop->setFocusPolicy(Qt::TabFocus);
  ApplicatieKnop->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  connect(ApplicatieKnop, &QToolButton::clicked, this, &TRibbon::ApplicatieKnopGeklikt);
  kopLayout->addWidget(ApplicatieKnop);
  Tabs = new QTabBar(kop_);
  Tabs->setObjectName(QStringLiteral("RibbonTabs"));
  Tabs->setDrawBase(false);
  Tabs->setExpanding(false);
  Tabs->setFocusPolicy(Qt::TabFocus);
  kopLayout->addWidget(Tabs);
  kopLayout->addStretch(1);
  layout->addWidget(kop_);

  paginas_ = new QStackedWidget(this);
  paginas_->setObjectName(QStringLiteral("RibbonGroepen"));
  paginas_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  layout->addWidget(paginas_);
  // This relies on tab and page having the same index, which Tab() ensures by adding one of each.
  connect(Tabs, &QTabBar::currentChanged, paginas_, &QStackedWidget::setCurrentIndex);
}

TRibbonTab* TRibbon::Tab(const QString& titel, QChar toetsTip) {
  // A narrow window scrolls the groups sideways instead of growing past
  // its minimum width.
  auto* scroll = new QScrollArea(paginas_);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* tab = new TRibbonTab;
  scroll->setWidget(tab);
  // Groups fold to their large button as the window narrows.
  scroll->viewport()->installEventFilter(this);
  // The page goes in before its tab: the first tab becomes current as soon as it is added and then
  // selects page 0. The lists below grow in the same order, so one index fits the tab, its page
  // and its key tip.
  paginas_->addWidget(scroll);
  const int index = Tabs->addTab(titel);
  tabs_ << tab;
  toetsTips_ << toetsTip;
  auto* tip = new QLabel(QString(toetsTip), this);
  // The letter is a key, not a text to translate.
  tip->setObjectName(QStringLiteral("_ToetsTip_") + titel);
  tip->setStyleSheet(
      QStringLiteral("background: #404040; color: white; border-radius: 2px; padding: 0px 3px; font-weight: bold;"));
  tip->hide();
  tipLabels_ << tip;
  // Alt+letter opens the tab wherever the focus is in the window.
  auto* sneltoets = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(toetsTip.toUpper().unicode())), this);
  sneltoets->setContext(Qt::WindowShortcut);
  // The index is fixed here, so tabs may not be moved or removed later. While the row of tabs is
  // hidden or disabled the key does nothing.
  connect(sneltoets, &QShortcut::activated, this, [this, index] {
    if (Tabs->isVisible() && Tabs->isEnabled())
      SetActieveTab(index);
  });
  paginas_->setFixedHeight(qMax(paginas_->height(), 0));
  return tab;
}

void TRibbon::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  // The groups' row is as high as the tallest tab needs.
  int hoogte = 0;
  for (TRibbonTab* tab : tabs_)
    hoogte = qMax(hoogte, tab->sizeHint().height());
  // The extra height leaves room for the horizontal scroll bar, which would otherwise cover the
  // bottom of the groups.
  paginas_->setFixedHeight(hoogte + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  GroepenInrichten();
  // Done at the first show and not in the constructor, when the ribbon may not be in its final
  // window yet. The flag keeps a later show from doing it again.
  if (!filterGeplaatst_ && window()) {
    window()->installEventFilter(this);
    // Key events go to the widget with the focus, so Alt is seen everywhere only by watching the
    // whole application.
    qApp->installEventFilter(this);
    filterGeplaatst_ = true;
  }
}

void TRibbon::SetActieveTab(int index) {
  Tabs->setCurrentIndex(index);
}

int TRibbon::ActieveTab() const {
  return Tabs->currentIndex();
}

void TRibbon::SetTabGroepenZichtbaar(bool zichtbaar) {
  paginas_->setVisible(zichtbaar);
}

bool TRibbon::TabGroepenZichtbaar() const {
  // Asks for the page row's own setting; isVisible() would also be false while the window itself
  // is not shown.
  return !paginas_->isHidden();
}

void TRibbon::SetTabKoppenZichtbaar(bool zichtbaar) {
  kop_->setVisible(zichtbaar);
}

bool TRibbon::TabKoppenZichtbaar() const {
  return !kop_->isHidden();
}

// Only hides: a group whose commands become visible later stays hidden until something else shows
// it.
void TRibbon::LegeGroepenVerbergen() {
  for (TRibbonTab* tab : tabs_)
    for (TRibbonGroep* groep : tab->Groepen())
      if (!groep->isHidden() && !groep->HeeftZichtbaarItem())
        groep->hide();
  // The hidden groups free some width, so groups that were folded may open again.
  GroepenInrichten();
}

void TRibbon::GroepenInrichten() {
  // A scroll area places its widget inside its viewport, so the scroll area is the tab's
  // grandparent.
  for (TRibbonTab* tab : std::as_const(tabs_))
    if (auto* scroll = qobject_cast<QScrollArea*>(tab->parentWidget() ? tab->parentWidget()->parentWidget() : nullptr))
      tab->Inrichten(scroll->viewport()->width());
}

// A negative tab searches all tabs. With equal titles the first group wins, and without a match
// the answer is null.
TRibbonGroep* TRibbon::ZoekGroep(const QString& titel, int tab) const {
  for (int i = 0; i < tabs_.size(); ++i) {
    if (tab >= 0 && i != tab)
      continue;
    for (TRibbonGroep* groep : tabs_[i]->Groepen())
      if (groep->Titel() == titel)
        return groep;
  }
  return nullptr;
}

bool TRibbon::ToetsTipsZichtbaar() const {
  for (QLabel* tip : tipLabels_)
    if (tip->isVisible())
      return true;
  return false;
}

void TRibbon::ToetsTipsTonen(bool tonen) {
  tonen = tonen && kop_->isVisible() && isEnabled();
  for (int i = 0; i < tipLabels_.size(); ++i) {
    QLabel* tip = tipLabels_[i];
    if (!tonen) {
      tip->hide();
      continue;
    }
    const QRect tabRect = Tabs->tabRect(i);
    // The tips are children of the ribbon while tabRect() counts from the tab bar, hence the
    // mapping. The tip is centred on the tab's lower edge: for a point at 100, 30 and a tip of 14
    // by 18 it goes to 93, 21. Its size must be settled before the move.
    const QPoint onder = Tabs->mapTo(this, QPoint(tabRect.center().x(), tabRect.bottom()));
    tip->adjustSize();
    tip->move(onder.x() - tip->width() / 2, onder.y() - tip->height() / 2);
    tip->raise();
    tip->show();
  }
}

bool TRibbon::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::Resize)
    for (TRibbonTab* tab : std::as_const(tabs_))
      if (auto* scroll =
              qobject_cast<QScrollArea*>(tab->parentWidget() ? tab->parentWidget()->parentWidget() : nullptr);
          scroll && scroll->viewport() == object)
        tab->Inrichten(static_cast<QResizeEvent*>(event)->size().width());
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    auto* toets = static_cast<QKeyEvent*>(event);
    QWidget* w = qobject_cast<QWidget*>(object);
    // Keys of the whole application come by here, so those of other windows are kept out. Holding
    // Alt down repeats the key, which is ignored; pressing another key puts the tips away.
    if (w && w->window() == window() && toets->key() == Qt::Key_Alt && !toets->isAutoRepeat())
      ToetsTipsTonen(event->type() == QEvent::KeyPress);
    else if (event->type() == QEvent::KeyPress && toets->key() != Qt::Key_Alt && ToetsTipsZichtbaar())
      ToetsTipsTonen(false);
  } else if (event->type() == QEvent::WindowDeactivate && object == window()) {
    // When the user switches windows with Alt held, its release goes elsewhere and the tips would
    // stay up.
    ToetsTipsTonen(false);
  }
  return QFrame::eventFilter(object, event);
}

// ---------------------------------------------------------------------------

TBackstage::TBackstage(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("Backstage"));
  setAutoFillBackground(true);
  setStyleSheet(QStringLiteral(
      "#Backstage { background: white; }"
      "#BackstageBalk { background: #2B579A; }"
      "#BackstageBalk QToolButton { color: white; background: transparent; border: none; padding: 8px 16px;"
      " text-align: left; }"
      "#BackstageBalk QToolButton:hover, #BackstageBalk QToolButton:focus { background: #3469BA; }"
      "#BackstageBalk QToolButton:checked { background: #124078; }"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* balk = new QWidget(this);
  balk->setObjectName(QStringLiteral("BackstageBalk"));
  balk->setMinimumWidth(150);
  bladLijst_ = new QVBoxLayout(balk);
  bladLijst_->setContentsMargins(0, 8, 0, 8);
  bladLijst_->setSpacing(0);
  TerugKnop = new QToolButton(balk);
  TerugKnop->setObjectName(QStringLiteral("BackstageTerug"));
  TerugKnop->setText(QStringLiteral("\u2190"));
  TerugKnop->setFocusPolicy(Qt::TabFocus);
  // Only passes the wish to close on as a signal; the panel does not hide itself.
  connect(TerugKnop, &QToolButton::clicked, this, &TBackstage::Sluiten);
  bladLijst_->addWidget(TerugKnop);
  bladLijst_->addStretch(1);
  layout->addWidget(balk);
  bladen_ = new QStackedWidget(this);
  layout->addWidget(bladen_, 1);
}

// Returns the index that Knop(), Scheiding() and SetActiefBlad() expect. The sheet, its column and
// its button in the bar are added together so that they share it.
int TBackstage::Blad(const QString& naam, const QString& titel, bool scrollbaar) {
  auto* blad = new QWidget;
  auto* kolom = new QVBoxLayout(blad);
  kolom->setContentsMargins(24, 12, 24, 12);
  kolom->setSpacing(6);
  auto* kop = new QLabel(titel, blad);
  QFont font = kop->font();
  font.setPixelSize(40);
  font.setWeight(QFont::Light);
  kop->setFont(font);
  kop->setObjectName(QStringLiteral("BackstageTitel"));
  kolom->addWidget(kop);
  kolom->addStretch(1);
  // Every sheet scrolls in a window lower than its buttons are tall, so
  // that the window keeps its minimum height; the scrollable one also shows
  // its scroll bar when the window is wide enough.
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(scrollbaar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  scroll->setWidget(blad);
  bladen_->addWidget(scroll);
  kolommen_ << kolom;
  const int index = kolommen_.size() - 1;
  auto* knop = new QToolButton;
  knop->setText(naam);
  knop->setObjectName(QStringLiteral("BackstageBlad_") + naam);
  knop->setCheckable(true);
  // This works among buttons with the same parent; inserting the button in the bar's layout below
  // gives it that parent.
  knop->setAutoExclusive(true);
  knop->setFocusPolicy(Qt::TabFocus);
  knop->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(knop, &QToolButton::clicked, this, [this, index] { SetActiefBlad(index); });
  bladLijst_->insertWidget(bladLijst_->count() - 1, knop);
  bladKnoppen_ << knop;
  // Comes after the button is in bladKnoppen_, since SetActiefBlad() has to check it too.
  if (index == 0)
    SetActiefBlad(0);
  return index;
}

TRibbonKnop* TBackstage::Knop(int blad, QAction* actie) {
  // For an index outside the list, value() gives null, so an unknown sheet gets no button.
  QVBoxLayout* kolom = kolommen_.value(blad);
  if (!kolom)
    return nullptr;
  auto* knop = new TRibbonKnop(actie, TRibbonKnop::rkBackstage, kolom->parentWidget());
  knop->setAutoRaise(false);
  knop->setStyleSheet(
      QStringLiteral("QToolButton { background: white; border: 1px solid #d5d5d5; }"
                     "QToolButton:hover, QToolButton:focus { background: #dbe6f4; border-color: #2B579A; }"));
  kolom->insertWidget(kolom->count() - 1, knop);
  return knop;
}

void TBackstage::Scheiding(int blad) {
  QVBoxLayout* kolom = kolommen_.value(blad);
  if (!kolom)
    return;
  auto* lijn = Lijn(Qt::Horizontal, kolom->parentWidget());
  lijn->setFixedWidth(200);
  kolom->insertWidget(kolom->count() - 1, lijn);
}

void TBackstage::SetActiefBlad(int blad) {
  if (blad < 0 || blad >= bladen_->count())
    return;
  bladen_->setCurrentIndex(blad);
  // Needed when the program picks the sheet; after a click the button is already checked.
  // setChecked() does not send clicked, so this does not come back here.
  if (QToolButton* knop = bladKnoppen_.value(blad))
    knop->setChecked(true);
}

int TBackstage::ActiefBlad() const {
  return bladen_->currentIndex();
}

void TBackstage::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    emit Sluiten();
    // Accepted, so that Escape stops here and does not go on to the parent widget.
    event->accept();
    return;
  }
  QFrame::keyPressEvent(event);
}

}  // namespace brevanto
