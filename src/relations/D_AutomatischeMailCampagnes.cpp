#include "relations/D_AutomatischeMailCampagnes.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_RegWdwState.h"
#include "relations/U_AutomatischeMailCampagnes.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace brevanto {

class TAutomatischeMailCampagnesDialoog* AutomatischeMailCampagnesDialoog = nullptr;

TAutomatischeMailCampagnesDialoog::TAutomatischeMailCampagnesDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("AutomatischeMailCampagnesDialoog"),
                              QStringLiteral("Automatische e-mailcampagnes"), owner) {
  // The commands under the names the rights and the menus know them by.
  actNieuw->setObjectName(QStringLiteral("Action_Bestand_Nieuw"));
  actVerwijderen->setObjectName(QStringLiteral("Action_Bestand_Verwijderen"));
  actOngedaanMaken->setObjectName(QStringLiteral("Action_Bewerken_OngedaanMaken"));
  actSluiten->setObjectName(QStringLiteral("Action_Bestand_Sluiten"));

  edtNaam = TekstEditor("edtNaam", QStringLiteral("Naam:"));
  edtOnderwerp = TekstEditor("edtOnderwerp", QStringLiteral("Onderwerp:"));
  memTemplate = MemoEditor("memTemplate", QStringLiteral("Template (HTML):"));
  // A template is wide markup: both scroll bars rather than wrapped lines.
  memTemplate->setLineWrapMode(QPlainTextEdit::NoWrap);
  memTemplate->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  memTemplate->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  TDataMod_Ord* dm = DataMod_Ord;
  TabelInstellen(dm ? dm->Emailcampagne_Table : nullptr, QStringLiteral("naam"), QStringLiteral("Grid_Emailcampagnes"),
                 QStringLiteral("Grid_EmailcampagnesDBTableView1"), {QStringLiteral("naam")});
  if (TcxGridDBTableView* view = GridView())
    view->SetColumnCaption(QStringLiteral("naam"), WoordSnelVertalen(QStringLiteral("Naam")));
  // Names are kept in lower case: the shop's slug is made from them.
  Velden()->Koppelen(
      edtNaam, QStringLiteral("naam"), [](const QString& s) { return s; },
      [](const QString& s) { return s.toLower(); });
  Velden()->Koppelen(edtOnderwerp, QStringLiteral("onderwerp"));
  Velden()->Koppelen(memTemplate, QStringLiteral("template"));

  Action_Bewerken_Basistemplate =
      CommandoToevoegen("Action_Bewerken_Basistemplate", QStringLiteral("Basistemplate"), btnBasistemplate);
  btnBasistemplate->setObjectName(QStringLiteral("btnBasistemplate"));
  connect(Action_Bewerken_Basistemplate, &QAction::triggered, this, [this] { Basistemplate(); });

  setTabOrder(GridView(), edtNaam);
  setTabOrder(edtNaam, edtOnderwerp);
  setTabOrder(edtOnderwerp, memTemplate);
  resize(900, 600);
  // Templates are long: the window opens again as large as the user made it.
  new TPJRegWdwState(this);
}

void TAutomatischeMailCampagnesDialoog::Basistemplate() {
  TMBTable* t = Tabel();
  if (!t || !t->Active() || (t->IsEmpty() && !Bewerkt()))
    return;
  TBusyCursor bezig;
  if (!Bewerkt())
    t->Edit();
  t->FieldByName(QStringLiteral("template")).SetAsString(QString());
  t->FieldByName(QStringLiteral("template")).SetAsString(MailCampagneBasisTemplate());
}

void TAutomatischeMailCampagnesDialoog::done(int r) {
  // The base class only gets here once the pending edit was stored.
  if (!gepubliceerd_) {
    gepubliceerd_ = true;
    MailCampagnesPubliceren(MailCampagnesLezen(), windowTitle());
  }
  TReferentielijstDialoog::done(r);
}

}  // namespace brevanto
