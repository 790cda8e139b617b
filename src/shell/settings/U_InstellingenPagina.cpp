/*
 * Builds the widgets that page groups of the settings window are made of and handles the pending
 * record of tables edited directly on a page. A group creates its columns during setup. They are
 * kept by tree code, and the window later fetches them from those maps. Loading and saving walk
 * one shared binding list, so a control takes part only once it is bound. The table helpers check
 * the dataset's state first and report exceptions instead of letting them reach the event loop.
 */
#include "shell/settings/U_InstellingenPagina.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "data/datamodule/MBTable.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_RadioGroup.h"
#include "shell/startup/U_ApplicationEvents.h"

namespace brevanto {

// The suffix is asked for at each call, not stored, so loading and saving follow the shop the
// window edits at that moment.
void TInstellingenPagina::Laden() {
  BindingenLaden(bindingen_, omgeving_.MultishopSuffix());
}

void TInstellingenPagina::Opslaan() {
  BindingenOpslaan(bindingen_, omgeving_.MultishopSuffix());
}

QVBoxLayout* TInstellingenPagina::NieuwePagina(int code) {
  // Long pages scroll; every page starts scrolled to its top.
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("Pagina_%1").arg(code));
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the content take the viewport's width, which is what makes long captions wrap instead of
  // scrolling sideways.
  scroll->setWidgetResizable(true);
  auto* inhoud = new QWidget(scroll);
  auto* kolom = new QVBoxLayout(inhoud);
  kolom->setAlignment(Qt::AlignTop);
  scroll->setWidget(inhoud);
  // The map keeps one widget per code; a second insert under the same code would replace the
  // first.
  paginas_.insert(code, scroll);
  return kolom;
}

// Has no scroll area of its own, since it ends up inside a page that already scrolls.
QVBoxLayout* TInstellingenPagina::PaginaUitbreiden(int code) {
  auto* deel = new QWidget;
  deel->setObjectName(QStringLiteral("PaginaDeel_%1").arg(code));
  auto* kolom = new QVBoxLayout(deel);
  kolom->setContentsMargins(0, 0, 0, 0);
  kolom->setAlignment(Qt::AlignTop);
  uitbreidingen_.insert(code, deel);
  return kolom;
}

QCheckBox* PaginaVinkje(QLayout* waar, const QString& tekst, const QString& sleutel) {
  auto* box = new QCheckBox(tekst);
  box->setObjectName(QStringLiteral("CheckBox_") + sleutel);
  waar->addWidget(box);
  return box;
}

namespace {
// The caption of a long check box: a click on it is a click on the box.
class TVinkjeBijschrift : public QLabel {
 public:
  TVinkjeBijschrift(const QString& tekst, QCheckBox* box) : QLabel(tekst), box_(box) {
    setWordWrap(true);
    setBuddy(box);
    setTextInteractionFlags(Qt::NoTextInteraction);
    // The event filter only hears later changes, so the starting state is copied here.
    setEnabled(box->isEnabled());
    // The caption is greyed with its box.
    box->installEventFilter(this);
  }
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object == box_ && event->type() == QEvent::EnabledChange)
      setEnabled(box_->isEnabled());
    return QLabel::eventFilter(object, event);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // A release outside the caption does nothing, as with a real button. click() also emits the
    // box's clicked signal, which setChecked() would not.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && box_->isEnabled())
      box_->click();
    QLabel::mouseReleaseEvent(event);
  }

 private:
  QCheckBox* box_;
};
}  // namespace

// Unlike PaginaVinkje, this adds no prefix: "CheckBox_A" names the box itself and gives
// "CheckBox_A_Houder" and "CheckBox_A_Bijschrift".
QCheckBox* PaginaVinkjeLang(QLayout* waar, const QString& tekst, const QString& naam) {
  auto* houder = new QWidget;
  houder->setObjectName(naam + QStringLiteral("_Houder"));
  auto* rij = new QHBoxLayout(houder);
  rij->setContentsMargins(0, 0, 0, 0);
  auto* box = new QCheckBox;
  box->setObjectName(naam);
  // The box has no text of its own, so screen readers get the caption this way.
  box->setAccessibleName(tekst);
  auto* bijschrift = new TVinkjeBijschrift(tekst, box);
  bijschrift->setObjectName(naam + QStringLiteral("_Bijschrift"));
  rij->addWidget(box, 0, Qt::AlignTop);
  rij->addWidget(bijschrift, 1);
  waar->addWidget(houder);
  return box;
}

TRadioGroup* PaginaKeuzes(QLayout* waar, const QString& titel, const QStringList& items, const QString& sleutel) {
  auto* groep = new TRadioGroup(titel, items);
  groep->setObjectName(QStringLiteral("Radio_") + sleutel);
  waar->addWidget(groep);
  return groep;
}

QPushButton* PaginaKnop(const QString& tekst, const QString& naam) {
  auto* knop = new QPushButton(tekst);
  knop->setObjectName(naam);
  // Enter in a field of the window never presses a page's button.
  knop->setAutoDefault(false);
  knop->setDefault(false);
  return knop;
}

// Null or closed tables give false, so callers can pass either.
bool TabelInBewerking(const TDataSet* t) {
  return t && t->Active() && (t->State() == dsEdit || t->State() == dsInsert);
}

bool TabelRijNieuw(TcxGridDBTableView* view, TMBTable* t) {
  if (!t || !t->Active())
    return false;
  if (view && view->InsertRecord(/*append=*/true))
    return true;
  // A record already pending counts as begun, so no second one is appended.
  if (TabelInBewerking(t))
    return true;
  try {
    t->Append();
    return true;
  } catch (...) {
    ApplicationException(std::current_exception());
    return false;
  }
}

void TabelRijPosten(TMBTable* t) {
  if (!TabelInBewerking(t))
    return;
  try {
    t->Post();
  } catch (...) {
    ApplicationException(std::current_exception());
  }
  // Does nothing after a successful post; it acts only when the table is still in edit or insert.
  TabelRijAnnuleren(t);
}

void TabelRijAnnuleren(TMBTable* t) {
  if (!TabelInBewerking(t))
    return;
  try {
    t->Cancel();
  } catch (...) {
    ApplicationException(std::current_exception());
  }
}

void TabelRijVerwijderen(TMBTable* t) {
  if (!t || !t->Active())
    return;
  try {
    // A record being inserted is not stored yet, so it is cancelled rather than deleted. An empty
    // table is left alone.
    if (t->State() == dsInsert)
      t->Cancel();
    else if (!t->IsEmpty())
      t->Delete();
  } catch (const EAbort&) {
    // The delete was not confirmed.
  } catch (...) {
    ApplicationException(std::current_exception());
  }
}

}  // namespace brevanto
