/*
 * Builds a floating window with a tree of groups per relation kind beside one sorted list of merge
 * fields, and turns the chosen row into a merge code on the clipboard. DataSourceNr must be set
 * before the first show, because showEvent then picks the tree and chooses the "Common" group.
 * Choosing a node goes through GroepGewisseld to GroepKiezen, which sets DeNodeText and TableNaam
 * and refills the list. The details, the buttons and the code are then worked out from the current
 * row and TableNaam; an empty TableNaam means the rows are common variables, not dataset fields.
 */
#include "relations/D_TemplateVelden.h"

#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/ui/U_KnoppenRij.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_DataMod_Print_Brieven.h"
#include "relations/U_Sjablonen.h"

#include <QAction>
#include <QClipboard>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brevanto {

namespace {

// Compared with a node's kGroepRol text, not with its caption, so it must stay untranslated.
const QString kCommon = QStringLiteral("Common");
// What an item of the list stands for: a dataset's field name, or the
// definition ("Name=value") of a common variable.
constexpr int kVeldRol = Qt::UserRole;
// A row carries one of the two roles: GroepKiezen fills this one for "Common" and kVeldRol for a
// dataset, and GekozenCode decides by TableNaam which one to read.
constexpr int kVariabeleRol = Qt::UserRole + 1;
// A group node's own text, which a translation of its caption leaves alone.
constexpr int kGroepRol = Qt::UserRole;

// The text is stored twice, as the caption and under kGroepRol; lookups use the second. The node
// has no owner until the caller adds it to a tree.
QTreeWidgetItem* GroepNode(const QString& tekst) {
  auto* item = new QTreeWidgetItem(QStringList{tekst});
  item->setData(0, kGroepRol, tekst);
  return item;
}

// The pages in the order of the relation kinds after dsNone.
constexpr TDataSourceType kPaginas[] = {dsKlanten, dsContactPersonen, dsLeveranciers, dsWerknemers};

}  // namespace

TTemplateVeldenVenster::TTemplateVeldenVenster(QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::WindowStaysOnTopHint), dmGenereerDocumenten2(std::make_unique<TDataMod_Print>()) {
  setObjectName(QStringLiteral("dlgInvoerTemplateVeldenInWord"));
  setWindowTitle(QStringLiteral("Sjabloon velden"));
  setModal(false);
  dmGenereerDocumenten2->CreateVars();

  pcSoortTemplate = new QStackedWidget(this);
  pcSoortTemplate->setObjectName(QStringLiteral("pcSoortTemplate"));
  // Pages are numbered in the order of these calls. The signal is connected before the trees are
  // filled, which does no harm: DataSourceNr is still dsNone, so GroepGewisseld ignores it.
  const auto boom = [this](const char* naam) {
    auto* t = new QTreeWidget(pcSoortTemplate);
    t->setObjectName(QString::fromLatin1(naam));
    t->setHeaderHidden(true);
    t->setRootIsDecorated(false);
    pcSoortTemplate->addWidget(t);
    connect(t, &QTreeWidget::currentItemChanged, this, [this, t](QTreeWidgetItem* item) { GroepGewisseld(t, item); });
    return t;
  };
  // The order of these four calls is a rule: a kind is shown on the page with its own value minus
  // one, so a kind with value 2 gets page 1. HuidigeBoom and the loop below both count on it.
  Tree_Klanten = boom("Tree_Klanten");
  Tree_Contactpersonen = boom("Tree_Contactpersonen");
  Tree_Leveranciers = boom("Tree_Leveranciers");
  Tree_Werknemers = boom("Tree_Werknemers");
  // The groups are the datasets a letter of the kind may name.
  for (const TDataSourceType soort : kPaginas) {
    QTreeWidget* t = qobject_cast<QTreeWidget*>(pcSoortTemplate->widget(static_cast<int>(soort) - 1));
    for (const rMergeRecordSoort& s : MergeRecordSoorten()[soort])
      if (!s.Leeg())
        t->addTopLevelItem(GroepNode(s.omschrijving));
  }

  ListBoxVelden = new QListWidget(this);
  ListBoxVelden->setObjectName(QStringLiteral("ListBoxVelden"));
  // A right-click shows the actions added to the list itself, which is why Action_Kopieren is
  // added to it below.
  ListBoxVelden->setContextMenuPolicy(Qt::ActionsContextMenu);
  // Filled in the user's language when a group is chosen, long after the
  // window's own texts were translated.
  ListBoxVelden->setProperty("RijenVanTabel", true);

  auto* details = new QGroupBox(this);
  details->setObjectName(QStringLiteral("GroupBox_Details"));
  auto* form = new QFormLayout(details);
  const auto waarde = [details](const char* naam) {
    auto* l = new QLabel(details);
    l->setObjectName(QString::fromLatin1(naam));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
  };
  Label_Naam = waarde("Label_NaamWaarde");
  Label_Type = waarde("Label_TypeWaarde");
  Label_Lengte = waarde("Label_LengteWaarde");
  Label_Veld = waarde("Label_VeldWaarde");
  form->addRow(QStringLiteral("Naam:"), Label_Naam);
  form->addRow(QStringLiteral("Type:"), Label_Type);
  form->addRow(QStringLiteral("Lengte:"), Label_Lengte);
  form->addRow(QStringLiteral("Veld:"), Label_Veld);

  Action_Kopieren = new QAction(QStringLiteral("&Kopiëren"), this);
  Action_Kopieren->setObjectName(QStringLiteral("Action_Kopieren"));
  ListBoxVelden->addAction(Action_Kopieren);
  Button_Kopieren = DialoogKnop(QStringLiteral("&Kopiëren"), "Button_Kopieren", this, /*standaard=*/true);
  Button_Sluiten = DialoogKnop(QStringLiteral("&Sluiten"), "Button_Sluiten", this);

  auto* midden = new QHBoxLayout;
  midden->addWidget(pcSoortTemplate, 1);
  midden->addWidget(ListBoxVelden, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(midden, 1);
  layout->addWidget(details);
  layout->addLayout(KnoppenRij({Button_Kopieren, Button_Sluiten}));
  setMinimumSize(460, 400);
  resize(480, 480);

  // Both signals are needed: a row can lose its selection while it stays the current one, and
  // GekozenCode wants it to be both.
  connect(ListBoxVelden, &QListWidget::currentItemChanged, this, &TTemplateVeldenVenster::VeldGekozen);
  connect(ListBoxVelden, &QListWidget::itemSelectionChanged, this, &TTemplateVeldenVenster::VeldGekozen);
  connect(ListBoxVelden, &QListWidget::itemDoubleClicked, this, &TTemplateVeldenVenster::Kopieren);
  connect(Action_Kopieren, &QAction::triggered, this, &TTemplateVeldenVenster::Kopieren);
  connect(Button_Kopieren, &QPushButton::clicked, this, &TTemplateVeldenVenster::Kopieren);
  connect(Button_Sluiten, &QPushButton::clicked, this, &QDialog::close);
  // Nothing is chosen yet: this blanks the details and disables copying from the start.
  VeldGekozen();
}

// Defined here, where TDataMod_Print is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
TTemplateVeldenVenster::~TTemplateVeldenVenster() = default;

// Null for dsNone and for a kind beyond the last page, so callers must test the result. With four
// pages the values 1 to 4 give pages 0 to 3.
QTreeWidget* TTemplateVeldenVenster::HuidigeBoom() const {
  if (DataSourceNr == dsNone || static_cast<int>(DataSourceNr) > pcSoortTemplate->count())
    return nullptr;
  return qobject_cast<QTreeWidget*>(pcSoortTemplate->widget(static_cast<int>(DataSourceNr) - 1));
}

// The page, the "Common" nodes and the placing are done at the first show only; setting
// DataSourceNr later does not change the visible page. The focus goes to the list at each show.
void TTemplateVeldenVenster::showEvent(QShowEvent* event) {
  if (!getoond_) {
    getoond_ = true;
    // Beside the template. A window manager adds its frame some time after
    // the first show: placed once the window is on the screen, again as it
    // moves in the first seconds and once more later, so that the title bar
    // is on the screen too.
    plaatsenSinds_.start();
    for (const int ms : {0, 1000})
      QTimer::singleShot(ms, this, &TTemplateVeldenVenster::Plaatsen);
    QTreeWidget* boom = HuidigeBoom();
    // Without a tree the list takes the whole width and stays empty.
    pcSoortTemplate->setVisible(boom != nullptr);
    if (boom) {
      pcSoortTemplate->setCurrentWidget(boom);
      for (QTreeWidget* t : findChildren<QTreeWidget*>()) {
        // Looks at the stored text of the first node, so a tree that already starts with "Common"
        // does not get a second one.
        if (t->topLevelItemCount() == 0 || t->topLevelItem(0)->data(0, kGroepRol).toString() != kCommon)
          t->insertTopLevelItem(0, GroepNode(kCommon));
      }
      // Normally this signals GroepGewisseld, which fills the list and sets DeNodeText. If the
      // node was current already no signal comes, and the test below fills the list directly.
      boom->setCurrentItem(boom->topLevelItem(0));
      if (DeNodeText != kCommon)
        GroepKiezen(kCommon);
    }
  }
  QDialog::showEvent(event);
  ListBoxVelden->setFocus();
}

void TTemplateVeldenVenster::Plaatsen() {
  // Beside the template: the frame 20 pixels from the screen's right edge,
  // 10 from its top.
  const QScreen* scherm = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!scherm)
    return;
  const QRect vlak = scherm->availableGeometry();
  const QRect frame = frameGeometry();
  // The right edge of a QRect is its last pixel, hence the minus one. On a free area 1920 wide
  // starting at 0, right() is 1919; a frame of 500 gets x = 1919 - 20 - 499 = 1400 and ends at
  // pixel 1899, with 20 pixels free beside it.
  const QPoint doel(vlak.right() - 20 - (frame.width() - 1), vlak.top() + 10);
  // Moving leads back here through moveEvent; the test ends that circle once the frame is in
  // place.
  if (frame.topLeft() != doel)
    move(doel);
}

void TTemplateVeldenVenster::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // The timer is not valid before the first show. For two seconds after it a move is put back;
  // later the user can drag the window freely.
  if (plaatsenSinds_.isValid() && plaatsenSinds_.elapsed() < 2000)
    Plaatsen();
}

void TTemplateVeldenVenster::GroepGewisseld(QTreeWidget* boom, QTreeWidgetItem* item) {
  // Only the page shown answers; the others get their "Common" node
  // inserted without filling the list.
  if (item && boom == HuidigeBoom())
    GroepKiezen(item->data(0, kGroepRol).toString());
}

// Refills the list for one group and leaves TableNaam matching the rows. A group whose dataset
// cannot be found gives an empty list.
void TTemplateVeldenVenster::GroepKiezen(const QString& nodeTekst) {
  TBusyCursor bezig;
  DeNodeText = nodeTekst;
  // Sorting is off while rows are added and done once at the end, instead of placing each new row
  // in order.
  ListBoxVelden->setSortingEnabled(false);
  ListBoxVelden->clear();
  if (nodeTekst == kCommon) {
    TableNaam.clear();
    const QStringList definities = dmGenereerDocumenten2->EKRtfVars();
    const QStringList& omschrijvingen = dmGenereerDocumenten2->EKRtfVarsOmschrijving;
    // Description and definition belong together by position. The shorter list ends the loop: five
    // descriptions with four definitions give four rows.
    for (qsizetype i = 0; i < omschrijvingen.size() && i < definities.size(); ++i) {
      auto* item = new QListWidgetItem(WoordSnelVertalen(omschrijvingen[i]), ListBoxVelden);
      item->setData(kVariabeleRol, definities[i]);
    }
  } else {
    TableNaam = DatasetNaamBijOmschrijving(nodeTekst, DataSourceNr);
    if (const TPrintDataset* ds = TableNaam.isEmpty() ? nullptr : dmGenereerDocumenten2->DatasetBijNaam(TableNaam)) {
      // From here on the dataset's own spelling of the name counts: GekozenCode puts TableNaam
      // into the merge code.
      TableNaam = ds->Name;
      for (const rPrintVeld& veld : ds->Velden()) {
        // Hidden fields and fields without a description are not offered.
        if (veld.verborgen || veld.omschrijving.isEmpty())
          continue;
        auto* item = new QListWidgetItem(WoordSnelVertalen(veld.omschrijving), ListBoxVelden);
        // The row shows the translated description, but the field name is kept as it is, because
        // the lookup and the merge code need it.
        item->setData(kVeldRol, veld.naam);
      }
    }
  }
  ListBoxVelden->setSortingEnabled(true);
  ListBoxVelden->sortItems();
  // The new list has no chosen row, so the details of the previous group must be wiped and copying
  // disabled.
  VeldGekozen();
}

// Null without a selected row, for a common variable, or when the dataset is not found. The field
// is looked up by name at each call, so no pointer into the dataset is kept; the caller must not
// delete the result.
const rPrintVeld* TTemplateVeldenVenster::GekozenVeld() const {
  const QListWidgetItem* item = ListBoxVelden->currentItem();
  if (!item || !item->isSelected() || TableNaam.isEmpty())
    return nullptr;
  const TPrintDataset* ds = dmGenereerDocumenten2->DatasetBijNaam(TableNaam);
  return ds ? ds->Declaratie(item->data(kVeldRol).toString()) : nullptr;
}

// A null field blanks all four labels. A size of 0 is shown as "-", a size of 30 as "30"; the
// field name is the one value that is not translated or formatted.
void TTemplateVeldenVenster::DetailsTonen(const rPrintVeld* veld) {
  Label_Naam->setText(veld ? WoordSnelVertalen(veld->omschrijving) : QString());
  Label_Type->setText(veld ? WoordSnelVertalen(SjabloonVeldTypeNaam(veld->type)) : QString());
  Label_Lengte->setText(veld ? (veld->grootte == 0 ? QStringLiteral("-") : QString::number(veld->grootte)) : QString());
  Label_Veld->setText(veld ? veld->naam : QString());
}

// A common variable has no field, so its details stay blank while copying is still enabled: that
// depends on the code, not on the field.
void TTemplateVeldenVenster::VeldGekozen() {
  DetailsTonen(GekozenVeld());
  const bool gekozen = !GekozenCode().isEmpty();
  Button_Kopieren->setEnabled(gekozen);
  Action_Kopieren->setEnabled(gekozen);
}

QString TTemplateVeldenVenster::GekozenCode() const {
  const QListWidgetItem* item = ListBoxVelden->currentItem();
  if (!item || !item->isSelected())
    return {};
  // Common variables get their code from the stored definition, dataset fields from the dataset
  // and field name together.
  if (TableNaam.isEmpty())
    return item->data(kVariabeleRol).isValid() ? SjabloonVariabeleCode(item->data(kVariabeleRol).toString())
                                               : QString();
  const rPrintVeld* veld = GekozenVeld();
  return veld ? SjabloonVeldCode(TableNaam, veld->naam) : QString();
}

void TTemplateVeldenVenster::Kopieren() {
  // Enter reaches the default button even while it is disabled.
  const QString code = GekozenCode();
  // Without a code the clipboard keeps what it held.
  if (!code.isEmpty())
    QGuiApplication::clipboard()->setText(code);
}

// DataSourceNr is set before show(), since showEvent reads it. The returned pointer is invalid
// once the window has been closed and has freed itself, so a caller that keeps it must watch for
// that.
TTemplateVeldenVenster* TemplateVeldenTonen(TDataSourceType soort, QWidget* owner) {
  auto* venster = new TTemplateVeldenVenster(owner);
  venster->setAttribute(Qt::WA_DeleteOnClose);
  venster->setProperty("tag", 1);
  venster->DataSourceNr = soort;
  venster->show();
  return venster;
}

}  // namespace brevanto
