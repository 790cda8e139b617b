/*
 * Shows one detail table in a titled grid with command buttons under it. The owner constructs the
 * panel on a dataset, adds buttons with Knop and may choose columns with Kolommen;
 * KolommenToepassen can be repeated once the fields are known.
 */
#include "catalogue/Frame_ArtikelZijlijst.h"

#include "foundation/U_brcxGrid.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_Ribbon.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanto {

TArtikelZijlijstPaneel::TArtikelZijlijstPaneel(const QString& titel, const QString& naam, TDataSet* lijst,
                                               QWidget* parent)
    : QGroupBox(titel, parent) {
  setObjectName(QStringLiteral("Group_") + naam);
  Grid = new TbrcxGrid(QStringLiteral("Grid_") + naam, this);
  View = Grid->AddView(QStringLiteral("Grid_") + naam + QStringLiteral("DBTableView1"), lijst);
  // Read-only until InPlaatsBewerken turns editing on.
  View->Editing = false;
  View->setSelectionBehavior(QAbstractItemView::SelectRows);
  View->setSelectionMode(QAbstractItemView::SingleSelection);
  View->setTabKeyNavigation(false);
  Grid->setMinimumHeight(110);
  knoppen_ = new QHBoxLayout;
  // The stretch comes first, so the buttons added later line up on the right.
  knoppen_->addStretch(1);
  knoppen2_ = new QHBoxLayout;
  knoppen2_->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Grid, 1);
  layout->addLayout(knoppen_);
  layout->addLayout(knoppen2_);
  Grid->Loaded();
}

TArtikelZijlijstPaneel::~TArtikelZijlijstPaneel() {
  // Deletes the grid before QGroupBox destroys the remaining children; a deleted child leaves its
  // parent's list, so it is not deleted twice.
  delete Grid;
}

// A null action gives no button and returns null, so a caller that uses the result must check it.
QPushButton* TArtikelZijlijstPaneel::Knop(QAction* actie, bool tweedeRij) {
  if (!actie)
    return nullptr;
  // A command of the program's own list may show only an icon; its button
  // takes its hint as caption.
  // The command answers to its own Alt letter: the button shows its caption
  // without one, so that the two never make the letter ambiguous.
  const auto tekst = [actie] {
    return actie->text().isEmpty() ? actie->toolTip()
                                   : KnopTekst(actie->text()).replace(QLatin1Char('&'), QStringLiteral("&&"));
  };
  auto* knop = new QPushButton(actie->icon(), tekst(), this);
  // "Action_Extraheffingen_Nieuw" gives "Button_Extraheffingen_Nieuw".
  knop->setObjectName(QStringLiteral("Button_") + actie->objectName().mid(QStringLiteral("Action_").size()));
  knop->setAutoDefault(false);
  knop->setEnabled(actie->isEnabled());
  knop->setToolTip(actie->toolTip());
  connect(knop, &QPushButton::clicked, actie, &QAction::trigger);
  connect(actie, &QAction::changed, knop, [knop, actie, tekst] {
    knop->setText(tekst());
    knop->setEnabled(actie->isEnabled());
    knop->setVisible(actie->isVisible());
  });
  (tweedeRij ? knoppen2_ : knoppen_)->addWidget(knop);
  return knop;
}

void TArtikelZijlijstPaneel::InPlaatsBewerken(bool aan) {
  View->Editing = aan;
}

void TArtikelZijlijstPaneel::Kolommen(const QStringList& velden) {
  kolommen_ = velden;
  KolommenToepassen();
}

// Does nothing while the view has no fields, so it must be called again when they arrive.
void TArtikelZijlijstPaneel::KolommenToepassen() {
  if (kolommen_.isEmpty())
    return;
  const QStringList velden = View->ColumnFields();
  if (velden.isEmpty())
    return;
  for (const QString& veld : velden)
    View->SetColumnVisible(veld, kolommen_.contains(veld, Qt::CaseInsensitive));
  QHeaderView* kop = View->horizontalHeader();
  int plek = 0;
  for (const QString& veld : kolommen_) {
    const int logisch = View->ColumnOfField(veld);
    if (logisch < 0)
      continue;
    // moveSection takes visual positions, and each move shifts other columns, so the current one
    // is looked up every time. A field missing from the view uses up no place: with A, B and C
    // wanted and B missing, C lands on 1.
    kop->moveSection(kop->visualIndex(logisch), plek++);
  }
}

}  // namespace brevanto
