/*
 * Lets the user edit the dashboard layout through a clickable miniature of three columns, nine
 * rows and 27 cells. The constructor loads the layout, builds the controls from it and then sizes
 * the miniature to it, an order that matters because each step uses what the one before prepared.
 * The controls write straight into the object DashboardLayout() returns, so the dialog holds no
 * working copy; the accept button is what calls DashboardOpslaan. The selected cell is kept only
 * as the text of Label_Sel_Tegel, which is parsed back into indices when a widget is chosen.
 */
#include "shell/mainwindow/D_DashboardDialoog.h"

#include "foundation/U_FormatSettings.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_NumbersAndDates.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_KnoppenRij.h"
#include "shell/mainwindow/U_DagOverzicht.h"
#include "shell/mainwindow/U_DashboardLayout.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevanto {

// The constructor does not set this pointer; the destructor clears it if it still points at the
// dialog being destroyed.
TDashboardDialoog* DashboardDialoog = nullptr;

namespace {

constexpr char kKolom[] = "ABC";
constexpr int kGeslotenKolomRij = 26;  // a closed column or row keeps room for its button
// Also the minimum width of every cell, so a closed cell, which gets it as its maximum too, is
// exactly this wide.
constexpr int kGeslotenCel = 24;

// Actions and buttons share one numbering: 0 to 2 for the columns, 3 to 11 for the rows and 12 to
// 38 for the cells. The three index functions must keep filling those 39 slots without overlap.
int KolomIndex(int k) {
  return k;
}
int RijIndex(int k, int r) {
  return 3 + k * 3 + r;
}
// Cell B2Y has k, r and c all 1 and gets 12 + 9 + 3 + 1 = 25; the last cell, C3Z, gets 12 + 18 + 6
// + 2 = 38.
int CelIndex(int k, int r, int c) {
  return 12 + k * 9 + r * 3 + c;
}

// The button shows its action's icon and a click triggers that action, so MiniatuurIndelen only
// has to change the icon on the action.
QToolButton* SluitKnop(QAction* actie, QWidget* parent) {
  auto* knop = new QToolButton(parent);
  knop->setDefaultAction(actie);
  knop->setToolTip(actie->property("Code").toString());
  knop->setAutoRaise(true);
  knop->setIconSize(QSize(12, 12));
  knop->setFixedSize(20, 20);
  knop->setFocusPolicy(Qt::NoFocus);
  return knop;
}

// The cell named by "A1X", or false.
bool CelVanNaam(const QString& naam, int& k, int& r, int& c) {
  if (naam.size() != 3)
    return false;
  k = QStringLiteral("ABC").indexOf(naam.at(0));
  // The digit counts from one: '1' gives 0 and '3' gives 2, while '0', '4' and a non-digit fall
  // outside the range tested below. The outputs are written before that test, so they mean nothing
  // when the result is false.
  r = naam.at(1).digitValue() - 1;
  c = QStringLiteral("XYZ").indexOf(naam.at(2));
  return k >= 0 && r >= 0 && r < 3 && c >= 0;
}

}  // namespace

TDashboardDialoog::TDashboardDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DashboardDialoog"));
  setWindowTitle(WoordSnelVertalen(QStringLiteral("Dashboard instellingen")));
  // A fixed dialog border.
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

  // Puts the widgets in order of name for the list that Bouwen fills. The id field keeps the
  // widget's number, which the sorted position no longer tells.
  MemData = new TMemTable;
  MemData->AddField(QStringLiteral("id"), ftInteger);
  MemData->AddField(QStringLiteral("Naam"), ftString, 50);
  MemData->SetIndexFieldNames(QStringLiteral("Naam"));
  MemData->Open();
  for (int n = 0; n < kDashboardWidgets; ++n) {
    MemData->Append();
    MemData->FieldByName(QStringLiteral("id")).SetAsInteger(n);
    // Cut to the 50 characters the Naam field is declared with.
    MemData->FieldByName(QStringLiteral("Naam")).SetAsString(DashboardWidgetNaam(n).left(50));
    MemData->Post();
  }
  DashboardLaden();
  Bouwen();
  MiniatuurIndelen();
  Button_Accepteren->setFocus();
}

TDashboardDialoog::~TDashboardDialoog() {
  // Created without a parent, so it has to be freed here; the child widgets and actions go with
  // the dialog.
  delete MemData;
  if (DashboardDialoog == this)
    DashboardDialoog = nullptr;
}

// Compares the full object name, such as Action_Close_A1X; an unknown name gives null.
QAction* TDashboardDialoog::Actie(const QString& naam) const {
  for (QAction* a : CloseActies)
    if (a->objectName() == naam)
      return a;
  return nullptr;
}

void TDashboardDialoog::Bouwen() {
  // While this is set, the combo box and spin box handlers leave the layout alone. The radio and
  // edit handlers do without it, because idClicked and textEdited do not fire when a value is set
  // from code.
  laden_ = true;
  rDashboardLayout& l = DashboardLayout();
  auto* hoofd = new QVBoxLayout(this);

  auto* inrichting = new QGroupBox(WoordSnelVertalen(QStringLiteral("Inrichting tegels")), this);
  inrichting->setObjectName(QStringLiteral("GroupBox_Inrichting"));
  auto* kolommen = new QHBoxLayout(inrichting);
  kolommen->setSpacing(3);
  // Sized beforehand because the slots are not filled in order: A, A1 and A1X are created one
  // after the other but go to 0, 3 and 12.
  CloseActies.resize(39);
  // vlag returns a reference to the flag, so the layout is looked up again at each click instead
  // of a pointer into it being kept.
  const auto actie = [this](int index, const QString& naam, std::function<bool&()> vlag) {
    auto* a = new QAction(this);
    a->setObjectName(QStringLiteral("Action_Close_") + naam);
    // The code it closes, which is no word to translate: kept on the action's
    // button, whose texts the translation leaves to its action.
    a->setProperty("Code", naam);
    // The flag is flipped in the layout first and the miniature is then derived from it, so the
    // layout stays the one record of what is open.
    connect(a, &QAction::triggered, this, [this, vlag] {
      vlag() = !vlag();
      MiniatuurIndelen();
    });
    CloseActies[index] = a;
    return a;
  };
  for (int k = 0; k < 3; ++k) {
    const QString kn(QLatin1Char(kKolom[k]));
    auto* kolom = new QFrame(inrichting);
    kolom->setObjectName(k == 0   ? QStringLiteral("PanelA")
                         : k == 1 ? QStringLiteral("Panel10")
                                  : QStringLiteral("Panel27"));
    kolom->setFrameShape(QFrame::StyledPanel);
    (k == 0 ? PanelA : k == 1 ? Panel10 : Panel27) = kolom;
    auto* kl = new QVBoxLayout(kolom);
    kl->setContentsMargins(2, 2, 2, 2);
    kl->setSpacing(2);
    knoppen_[KolomIndex(k)] =
        SluitKnop(actie(KolomIndex(k), kn, [k]() -> bool& { return DashboardLayout().Kolommen[k].Visible; }), kolom);
    kl->addWidget(knoppen_[KolomIndex(k)], 0, Qt::AlignRight);
    for (int r = 0; r < 3; ++r) {
      const QString rn = kn + QString::number(r + 1);
      auto* rij = new QFrame(kolom);
      rij->setObjectName(QStringLiteral("PanelRij") + rn);
      rij->setFrameShape(QFrame::Panel);
      RijPanelen[k][r] = rij;
      auto* rl = new QHBoxLayout(rij);
      rl->setContentsMargins(2, 2, 2, 2);
      rl->setSpacing(2);
      knoppen_[RijIndex(k, r)] = SluitKnop(
          actie(RijIndex(k, r), rn, [k, r]() -> bool& { return DashboardLayout().Kolommen[k].Rijen[r].Visible; }), rij);
      rl->addWidget(knoppen_[RijIndex(k, r)], 0, Qt::AlignTop);
      for (int c = 0; c < 3; ++c) {
        // Must have the form CelVanNaam can read, because a click brings the name back through the
        // Caption property.
        const QString cn = DashboardCelNaam(k, r, c);
        auto* cel = new QFrame(rij);
        cel->setObjectName(QStringLiteral("Panel") + cn);
        cel->setFrameShape(QFrame::Box);
        cel->setProperty("Caption", cn);
        // At 44 a cell is taller than the 26 of a closed row, so it cannot be shown there;
        // MiniatuurIndelen hides it.
        cel->setMinimumSize(kGeslotenCel, 44);
        cel->installEventFilter(this);
        cel->setCursor(Qt::PointingHandCursor);
        CelPanelen[k][r][c] = cel;
        auto* cl = new QVBoxLayout(cel);
        cl->setContentsMargins(1, 1, 1, 1);
        cl->setSpacing(0);
        knoppen_[CelIndex(k, r, c)] = SluitKnop(
            actie(CelIndex(k, r, c), cn, [k, r, c]() -> bool& { return DashboardLayout().Cel(k, r, c).Visible; }), cel);
        cl->addWidget(knoppen_[CelIndex(k, r, c)], 0, Qt::AlignRight);
        CelTitels[k][r][c] = new QLabel(cn, cel);
        // A cell's code, no word: its name keeps the translation off it.
        CelTitels[k][r][c]->setObjectName(QStringLiteral("_Titel") + cn);
        CelTitels[k][r][c]->setAlignment(Qt::AlignCenter);
        // Clicks on the title pass through to the cell panel, which is where the event filter is
        // installed.
        CelTitels[k][r][c]->setAttribute(Qt::WA_TransparentForMouseEvents);
        cl->addWidget(CelTitels[k][r][c], 1);
        rl->addWidget(cel, 1);
      }
      kl->addWidget(rij, 1);
    }
    kolommen->addWidget(kolom, 1);
  }
  hoofd->addWidget(inrichting, 1);

  auto* keuze = new QHBoxLayout;
  auto* keuzeLabel = new QLabel(WoordSnelVertalen(QStringLiteral("Inhoud geselecteerde tegel:")), this);
  keuze->addWidget(keuzeLabel);
  Label_Sel_Tegel = new QLabel(QStringLiteral("---"), this);
  Label_Sel_Tegel->setObjectName(QStringLiteral("Label_Sel_Tegel"));
  Label_Sel_Tegel->setMinimumWidth(30);
  keuze->addWidget(Label_Sel_Tegel);
  Lookup_Inhoud = new QComboBox(this);
  // Its entries are the widgets' names, translated as they are filled in.
  Lookup_Inhoud->setObjectName(QStringLiteral("_Lookup_Inhoud"));
  // The position in the list follows the names while the item data holds the id, so a choice is
  // read with currentData and set with findData.
  for (MemData->First(); !MemData->Eof(); MemData->Next())  // sorted by Naam
    Lookup_Inhoud->addItem(MemData->FieldByName(QStringLiteral("Naam")).AsString(),
                           static_cast<int>(MemData->FieldByName(QStringLiteral("id")).AsInteger()));
  Lookup_Inhoud->setCurrentIndex(-1);
  keuzeLabel->setBuddy(Lookup_Inhoud);
  // activated fires for a choice by the user and not for setCurrentIndex, so clicking another cell
  // does not write to the layout.
  connect(Lookup_Inhoud, &QComboBox::activated, this, [this] { Lookup_InhoudChange(); });
  keuze->addWidget(Lookup_Inhoud, 1);
  hoofd->addLayout(keuze);

  PageControl_Opties = new QTabWidget(this);
  PageControl_Opties->setObjectName(QStringLiteral("PageControl_Opties"));
  // "Omzetgrafieken algemeen".
  auto* algemeen = new QWidget;
  auto* al = new QFormLayout(algemeen);
  ComboBox_Periode = new QComboBox(algemeen);
  ComboBox_Periode->addItems(
      {WoordSnelVertalen(QStringLiteral("1 jaar")), WoordSnelVertalen(QStringLiteral("2 jaar"))});
  // The clamp only affects what is shown: a stored 5 appears as the second entry and stays 5 in
  // the layout until the user picks another.
  ComboBox_Periode->setCurrentIndex(std::clamp(l.RevenuePeriode, 0, 1));
  connect(ComboBox_Periode, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!laden_)
      DashboardLayout().RevenuePeriode = i;
  });
  al->addRow(WoordSnelVertalen(QStringLiteral("Periode:")), ComboBox_Periode);
  auto* extra = new QGroupBox(WoordSnelVertalen(QStringLiteral("Extra data")), algemeen);
  auto* el = new QHBoxLayout(extra);
  RadioGroup_Extradata = new QButtonGroup(this);
  const char* const extraTeksten[] = {"Geen", "Vorige periode", "Verkoopkanalen"};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(WoordSnelVertalen(QString::fromLatin1(extraTeksten[i])), extra);
    RadioGroup_Extradata->addButton(radio, i);
    el->addWidget(radio);
  }
  // An id outside 0 to 2 gives null here, and then no radio button is checked.
  if (QAbstractButton* b = RadioGroup_Extradata->button(l.RevenueExtradata))
    b->setChecked(true);
  connect(RadioGroup_Extradata, &QButtonGroup::idClicked, this,
          [](int id) { DashboardLayout().RevenueExtradata = id; });
  al->addRow(extra);
  PageControl_Opties->addTab(algemeen, WoordSnelVertalen(QStringLiteral("Omzetgrafieken algemeen")));

  // Makes a tab page with one month spinner and returns both. The handler keeps doel as a
  // reference to the layout's own field, so the layout object must stay in place as long as the
  // spinner lives.
  const auto maanden = [this](int waarde, int& doel) {
    auto* pagina = new QWidget;
    auto* fl = new QFormLayout(pagina);
    auto* spin = new QSpinBox(pagina);
    spin->setRange(1, 12);
    spin->setValue(std::clamp(waarde, 1, 12));
    connect(spin, &QSpinBox::valueChanged, this, [this, &doel](int v) {
      if (!laden_)
        doel = v;
    });
    fl->addRow(WoordSnelVertalen(QStringLiteral("Aantal maanden:")), spin);
    return std::pair{pagina, spin};
  };
  auto [land, landSpin] = maanden(l.RevenuePerCountryPeriode, l.RevenuePerCountryPeriode);
  SpinEdit_LandMaanden = landSpin;
  PageControl_Opties->addTab(land, WoordSnelVertalen(QStringLiteral("Omzet per land")));

  auto* target = new QWidget;
  auto* tl = new QFormLayout(target);
  ComboBox_TargetScope = new QComboBox(target);
  ComboBox_TargetScope->addItems(
      {WoordSnelVertalen(QStringLiteral("Jaar")), WoordSnelVertalen(QStringLiteral("Kwartaal"))});
  ComboBox_TargetScope->setCurrentIndex(std::clamp(l.TargetScope, 0, 1));
  connect(ComboBox_TargetScope, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!laden_)
      DashboardLayout().TargetScope = i;
  });
  tl->addRow(WoordSnelVertalen(QStringLiteral("Scope:")), ComboBox_TargetScope);
  // Shown with two decimals and the default locale's separators, so 1234.5 reads 1.234,50 under
  // Dutch settings. That rounding does not reach the layout, which changes only when the user
  // edits the text.
  Edit_Target = new QLineEdit(QLocale().toString(l.TargetTarget, 'f', 2), target);
  Edit_Target->setObjectName(QStringLiteral("Edit_Target"));
  connect(Edit_Target, &QLineEdit::textEdited, this,
          [](const QString& t) { DashboardLayout().TargetTarget = StrToFloatTolerant(t, 0); });
  tl->addRow(WoordSnelVertalen(QStringLiteral("Target:")), Edit_Target);
  PageControl_Opties->addTab(target, WoordSnelVertalen(QStringLiteral("Target")));

  auto [hardlopers, hardSpin] = maanden(l.RunningArticlesPeriode, l.RunningArticlesPeriode);
  SpinEdit_HardlopersMaanden = hardSpin;
  PageControl_Opties->addTab(hardlopers, WoordSnelVertalen(QStringLiteral("Hardlopers")));
  hoofd->addWidget(PageControl_Opties);

  Button_Accepteren = new QPushButton(WoordSnelVertalen(QStringLiteral("A&ccepteren")), this);
  Button_Accepteren->setObjectName(QStringLiteral("Button_Accepteren"));
  Button_Accepteren->setDefault(true);
  Button_Annuleren = new QPushButton(WoordSnelVertalen(QStringLiteral("A&nnuleren")), this);
  Button_Annuleren->setObjectName(QStringLiteral("Button_Annuleren"));
  // Keeps this button from becoming the default one when it gets the focus.
  Button_Annuleren->setAutoDefault(false);
  connect(Button_Accepteren, &QPushButton::clicked, this, [this] {
    // The layout is stored before the dialog closes; 1 is the value of QDialog::Accepted.
    DashboardOpslaan();
    done(1);
  });
  connect(Button_Annuleren, &QPushButton::clicked, this, &QDialog::reject);
  hoofd->addLayout(KnoppenRij({Button_Accepteren, Button_Annuleren}));
  setMinimumSize(560, 520);
  laden_ = false;
}

// Derives every size, stretch and icon from the Visible flags, so it can run after any change
// without knowing what changed. Bouwen must have made the panels and their layouts first.
void TDashboardDialoog::MiniatuurIndelen() {
  const rDashboardLayout& l = DashboardLayout();
  const auto knop = [this](int index, bool open) {
    knoppen_[index]->defaultAction()->setIcon(CentraleAfbeelding(open ? 100 : 101));
  };
  QFrame* kolommen[3] = {PanelA, Panel10, Panel27};
  auto* kl = static_cast<QBoxLayout*>(PanelA->parentWidget()->layout());
  for (int k = 0; k < 3; ++k) {
    const bool open = l.Kolommen[k].Visible;
    // Open columns share the width equally and a closed one is held to its strip: with B closed, A
    // and C divide what is left after its 26 pixels. Rows and cells work the same way.
    kl->setStretch(k, open ? 1 : 0);
    kolommen[k]->setMaximumWidth(open ? QWIDGETSIZE_MAX : kGeslotenKolomRij);
    knop(KolomIndex(k), open);
    auto* rl = static_cast<QBoxLayout*>(kolommen[k]->layout());
    for (int r = 0; r < 3; ++r) {
      const bool rijOpen = l.Kolommen[k].Rijen[r].Visible;
      rl->setStretch(r + 1, rijOpen ? 1 : 0);  // item 0 is the column's button
      RijPanelen[k][r]->setMaximumHeight(rijOpen ? QWIDGETSIZE_MAX : kGeslotenKolomRij);
      // What lies in a closed column or row keeps its flags but is not shown
      // in the narrow strip; only the strip's own button is.
      RijPanelen[k][r]->setVisible(open);
      knop(RijIndex(k, r), rijOpen);
      auto* cl = static_cast<QBoxLayout*>(RijPanelen[k][r]->layout());
      for (int c = 0; c < 3; ++c) {
        const bool celOpen = l.Cel(k, r, c).Visible;
        // Item 0 is the row's button, so cell c is item c + 1.
        cl->setStretch(c + 1, celOpen ? 1 : 0);
        CelPanelen[k][r][c]->setMaximumWidth(celOpen ? QWIDGETSIZE_MAX : kGeslotenCel);
        // Only the title of a closed cell disappears; its button stays visible so that the cell
        // can be opened again.
        CelTitels[k][r][c]->setVisible(celOpen);
        CelPanelen[k][r][c]->setVisible(rijOpen);
        knop(CelIndex(k, r, c), celOpen);
      }
    }
  }
}

void TDashboardDialoog::PanelA1XClick(QFrame* panel) {
  const QString naam = panel->property("Caption").toString();
  int k = 0, r = 0, c = 0;
  if (!CelVanNaam(naam, k, r, c))
    return;
  Label_Sel_Tegel->setText(naam);
  // A widget id that is not in the list gives -1, and the list then shows no choice.
  Lookup_Inhoud->setCurrentIndex(Lookup_Inhoud->findData(DashboardLayout().Cel(k, r, c).Widget));
}

// Until a cell has been clicked the label reads "---", which CelVanNaam refuses, so a choice in
// the list then changes nothing.
void TDashboardDialoog::Lookup_InhoudChange() {
  int k = 0, r = 0, c = 0;
  if (!CelVanNaam(Label_Sel_Tegel->text(), k, r, c) || Lookup_Inhoud->currentIndex() < 0)
    return;
  DashboardLayout().Cel(k, r, c).Widget = Lookup_Inhoud->currentData().toInt();
}

// Reacts to the release of any mouse button on a cell panel. A left click on the cell's small
// button is handled by that button and does not select the cell.
bool TDashboardDialoog::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease)
    if (auto* panel = qobject_cast<QFrame*>(object); panel && panel->property("Caption").isValid()) {
      PanelA1XClick(panel);
      return true;
    }
  return QDialog::eventFilter(object, event);
}

}  // namespace brevanto
