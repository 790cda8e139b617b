#include "shell/settings/U_InstellingenPagina.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "data/datamodule/MBTable.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_RadioGroup.h"
#include "shell/startup/U_ApplicationEvents.h"

namespace brevanto {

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
  scroll->setWidgetResizable(true);
  auto* inhoud = new QWidget(scroll);
  auto* kolom = new QVBoxLayout(inhoud);
  kolom->setAlignment(Qt::AlignTop);
  scroll->setWidget(inhoud);
  paginas_.insert(code, scroll);
  return kolom;
}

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

bool TabelInBewerking(const TDataSet* t) {
  return t && t->Active() && (t->State() == dsEdit || t->State() == dsInsert);
}

bool TabelRijNieuw(TcxGridDBTableView* view, TMBTable* t) {
  if (!t || !t->Active())
    return false;
  if (view && view->InsertRecord(/*append=*/true))
    return true;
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
