/*
 * Manages the letter template files of two relation kinds. The chosen tree node is the only source
 * of the kind: the folder, the data source and the list are derived from it each time they are
 * needed. A change of node rereads the folder, and a change in the list switches the buttons that
 * need a chosen file. Each action asks for the chosen file again when it runs, and the ones that
 * may change the folder end by rereading it.
 */
#include "relations/D_SjabloonBeheer.h"

#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_KnoppenRij.h"
#include "platform/ui/U_Presenter.h"
#include "relations/D_SjabloonNieuw.h"
#include "relations/D_TemplateVelden.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_Sjablonen.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brevanto {

namespace {

constexpr int kMsgVerwijderen = 5001;      // delete template @@1?
constexpr int kMsgNietVerwijderd = 32172;  // @@1 could not be deleted: @@2

}  // namespace

// The signals are connected before the first node is made current, so that last line already fills
// the list through MapLezen. It has to stay last, because MapLezen ends in Inschakelen, which uses
// the buttons.
TSjabloonBeheerVenster::TSjabloonBeheerVenster(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("dlgSjabloonBeheer"));
  setWindowTitle(QStringLiteral("Sjabloonbeheer"));

  Tree_Soort = new QTreeWidget(this);
  Tree_Soort->setObjectName(QStringLiteral("Tree_Soort"));
  Tree_Soort->setHeaderHidden(true);
  Tree_Soort->setRootIsDecorated(false);
  const QIcon map = style()->standardIcon(QStyle::SP_DirIcon);
  new QTreeWidgetItem(Tree_Soort, QStringList{QStringLiteral("Klanten")});
  new QTreeWidgetItem(Tree_Soort, QStringList{QStringLiteral("Leveranciers")});
  for (int i = 0; i < Tree_Soort->topLevelItemCount(); ++i)
    Tree_Soort->topLevelItem(i)->setIcon(0, map);

  ShellListView = new QListWidget(this);
  ShellListView->setObjectName(QStringLiteral("ShellListView"));
  ShellListView->setSelectionMode(QAbstractItemView::SingleSelection);
  ShellListView->setProperty("RijenVanTabel", true);  // file names, no words

  Button_Nieuw = DialoogKnop(QStringLiteral("&Nieuw"), "Button_Nieuw", this);
  Button_Bewerken = DialoogKnop(QStringLiteral("Be&werken"), "Button_Bewerken", this, /*standaard=*/true);
  Button_Verwijderen = DialoogKnop(QStringLiteral("&Verwijderen"), "Button_Verwijderen", this);
  Button_Velden = DialoogKnop(QStringLiteral("Vel&den"), "Button_Velden", this);
  Button_Sluiten = DialoogKnop(QStringLiteral("&Sluiten"), "Button_Sluiten", this);

  auto* midden = new QHBoxLayout;
  midden->addWidget(Tree_Soort, 1);
  midden->addWidget(ShellListView, 3);
  auto* acties = new QHBoxLayout;
  for (QPushButton* b : {Button_Nieuw, Button_Bewerken, Button_Verwijderen, Button_Velden})
    acties->addWidget(b);
  acties->addStretch(1);
  acties->addWidget(Button_Sluiten);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(midden, 1);
  layout->addLayout(acties);
  setMinimumSize(520, 320);
  resize(640, 420);

  connect(Tree_Soort, &QTreeWidget::currentItemChanged, this, &TSjabloonBeheerVenster::MapLezen);
  connect(ShellListView, &QListWidget::currentItemChanged, this, &TSjabloonBeheerVenster::Inschakelen);
  // The current row and the selection can change separately, and GekozenBestand depends on both,
  // so both signals are followed.
  connect(ShellListView, &QListWidget::itemSelectionChanged, this, &TSjabloonBeheerVenster::Inschakelen);
  connect(ShellListView, &QListWidget::itemDoubleClicked, this, &TSjabloonBeheerVenster::Action_BewerkenExecute);
  connect(Button_Nieuw, &QPushButton::clicked, this, &TSjabloonBeheerVenster::Action_NieuwExecute);
  connect(Button_Bewerken, &QPushButton::clicked, this, &TSjabloonBeheerVenster::Action_BewerkenExecute);
  connect(Button_Verwijderen, &QPushButton::clicked, this, &TSjabloonBeheerVenster::Action_VerwijderenExecute);
  connect(Button_Velden, &QPushButton::clicked, this, [this] { Action_VeldenExecute(); });
  connect(Button_Sluiten, &QPushButton::clicked, this, &QDialog::reject);
  Tree_Soort->setCurrentItem(Tree_Soort->topLevelItem(0));
}

tMailSjablonen TSjabloonBeheerVenster::Soort() const {
  // Relies on the order in which the constructor adds the nodes. Without a current node the answer
  // is msKlanten.
  return Tree_Soort->currentItem() == Tree_Soort->topLevelItem(1) ? msLeveranciers : msKlanten;
}

TDataSourceType TSjabloonBeheerVenster::DataSource() const {
  return SjabloonDataSource(Soort());
}

QString TSjabloonBeheerVenster::Map() const {
  return SjabloonMap(Soort());
}

QString TSjabloonBeheerVenster::GekozenBestand() const {
  const QListWidgetItem* item = ShellListView->currentItem();
  // A row can be current without being selected, for instance when the list merely receives the
  // keyboard focus. Without the second test, editing or deleting could act on a file the user
  // never marked.
  if (!item || !item->isSelected())
    return {};
  return Map() + item->text();
}

void TSjabloonBeheerVenster::MapLezen() {
  ShellListView->clear();
  ShellListView->addItems(SjabloonBestanden(Map()));
  Inschakelen();
}

void TSjabloonBeheerVenster::showEvent(QShowEvent* event) {
  // Each showing starts again at the customers. If that node is already current no signal follows,
  // so MapLezen is called explicitly to pick up files changed in the meantime.
  Tree_Soort->setCurrentItem(Tree_Soort->topLevelItem(0));
  MapLezen();
  QDialog::showEvent(event);
  Tree_Soort->setFocus();
}

// Only editing and deleting need a file. A new template and the field list depend on the kind
// alone and stay available.
void TSjabloonBeheerVenster::Inschakelen() {
  const bool gekozen = !GekozenBestand().isEmpty();
  Button_Bewerken->setEnabled(gekozen);
  Button_Verwijderen->setEnabled(gekozen);
}

void TSjabloonBeheerVenster::Action_NieuwExecute() {
  TSjabloonNieuwVenster nieuw(this);
  nieuw.TypeSjabloon = Soort();
  Presenter().ShowModalForm(nieuw);
  // Read again whatever the outcome of the dialog. This also drops the earlier choice, so editing
  // and deleting are off until a row is picked.
  MapLezen();
}

void TSjabloonBeheerVenster::Action_BewerkenExecute() {
  // Enter reaches the default button even while it is disabled.
  const QString bestand = GekozenBestand();
  if (bestand.isEmpty())
    return;
  // The field list does not wait for the user, so the template opens right after it and both can
  // be used together.
  Action_VeldenExecute();
  OpenFile(bestand);
}

void TSjabloonBeheerVenster::Action_VerwijderenExecute() {
  const QString bestand = GekozenBestand();
  if (bestand.isEmpty())
    return;
  // The current item exists here, since GekozenBestand returned a path. The name is kept for both
  // messages.
  const QString naam = ShellListView->currentItem()->text();
  if (ShowMessageDialog(windowTitle(), kMsgVerwijderen, naam, QString(), kMsgJaNee) != kMrYes)
    return;
  QFile f(bestand);
  // A file that has already disappeared also ends here, with the system's error text. The list is
  // reread after success and failure alike, so such a file drops out of it.
  if (!f.remove())
    ShowMessageDialog(windowTitle(), kMsgNietVerwijderd, naam, f.errorString(), kMsgWaarschuwing);
  MapLezen();
}

TTemplateVeldenVenster* TSjabloonBeheerVenster::Action_VeldenExecute() {
  return TemplateVeldenTonen(DataSource(), this);
}

}  // namespace brevanto
