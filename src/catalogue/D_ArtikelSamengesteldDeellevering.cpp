/*
 * Edits one row of the partial-delivery table through bound fields for days and quantity, plus an
 * article chosen in the article picker. The article's name is not a column of that row, so
 * ArtikelTonen looks it up after each refresh or choice. The window works directly on the data
 * module's current row, and Sluiten decides whether a pending change is posted, cancelled or
 * deleted. Esc passes through the same decision when an edit is open.
 */
#include "catalogue/D_ArtikelSamengesteldDeellevering.h"

#include "catalogue/D_ArtikelSelecteren.h"
#include "catalogue/options/D_OptieToevoegen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanto {

class TArtikelSamengesteldDeelleveringDialoog* ArtikelSamengesteldDeelleveringDialoog = nullptr;

namespace {

// Null without a data module, a case that Bewerkt and the methods below test for.
TMBTable* Delen() {
  return DataMod_Ord ? DataMod_Ord->artsmengstlddeellevrng_Table : nullptr;
}

// True for a row with an unfinished edit or insert. A null or closed table counts as not being
// edited.
bool Bewerkt(const TDataSet* t) {
  return t && t->Active() && (t->State() == dsEdit || t->State() == dsInsert);
}

}  // namespace

TArtikelSamengesteldDeelleveringDialoog::TArtikelSamengesteldDeelleveringDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ArtikelSamengesteldDeelleveringDialoog"));
  setWindowTitle(QStringLiteral("Artikel van samengestelde deellevering"));
  edtArtikel = new QLineEdit(this);
  edtArtikel->setObjectName(QStringLiteral("edtArtikel"));
  edtArtikel->setReadOnly(true);
  edtArtikel->setFocusPolicy(Qt::NoFocus);
  Action_ArtikelSelecteren = new QAction(QStringLiteral("Artikel selecteren"), this);
  Action_ArtikelSelecteren->setObjectName(QStringLiteral("Action_ArtikelSelecteren"));
  Action_Sluiten = new QAction(QStringLiteral("&Sluiten"), this);
  Action_Sluiten->setObjectName(QStringLiteral("Action_Sluiten"));
  addAction(Action_ArtikelSelecteren);
  addAction(Action_Sluiten);
  btnArtikelSelecteren = new QPushButton(Action_ArtikelSelecteren->text(), this);
  btnArtikelSelecteren->setObjectName(QStringLiteral("btnArtikelSelecteren"));
  btnSluiten = new QPushButton(Action_Sluiten->text(), this);
  btnSluiten->setObjectName(QStringLiteral("btnSluiten"));
  // Keeps Enter in the edit fields from pressing one of these buttons, which QDialog would do with
  // an auto-default button.
  for (QPushButton* k : {btnArtikelSelecteren, btnSluiten})
    k->setAutoDefault(false);
  connect(btnArtikelSelecteren, &QPushButton::clicked, Action_ArtikelSelecteren, &QAction::trigger);
  connect(btnSluiten, &QPushButton::clicked, Action_Sluiten, &QAction::trigger);
  connect(Action_ArtikelSelecteren, &QAction::triggered, this, [this] { ArtikelSelecteren(); });
  connect(Action_Sluiten, &QAction::triggered, this, [this] { Sluiten(); });
  edtDagen = new QLineEdit(this);
  edtDagen->setObjectName(QStringLiteral("edtDagen"));
  // Whole days; anything else could not be stored.
  edtDagen->setValidator(new QIntValidator(0, 9999, edtDagen));
  edtAantal = new QLineEdit(this);
  edtAantal->setObjectName(QStringLiteral("edtAantal"));
  auto* notitie =
      new QLabel(QStringLiteral("Aantal dagen dat de levering later plaats vindt dan het basis artikel."), this);
  notitie->setWordWrap(true);

  auto* artikel = new QHBoxLayout;
  artikel->addWidget(edtArtikel, 1);
  artikel->addWidget(btnArtikelSelecteren);
  auto* vorm = new QFormLayout;
  vorm->addRow(QStringLiteral("Artikel:"), artikel);
  vorm->addRow(QStringLiteral("Dagen:"), edtDagen);
  vorm->addRow(QString(), notitie);
  vorm->addRow(QStringLiteral("Aantal:"), edtAantal);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(vorm);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({btnSluiten}));
  setMinimumSize(440, 190);

  velden_ = new TDataControls(Delen(), this);
  velden_->Koppelen(edtDagen, QStringLiteral("dagendeellevrng"));
  // The quantity passes through a pair of conversion functions, one for showing and one for
  // storing, where the days are bound without them.
  velden_->Koppelen(edtAantal, QStringLiteral("aantal"), BedragTonen, BedragOpslaan);
  velden_->NaVernieuwen = [this] { ArtikelTonen(); };
  setTabOrder(btnArtikelSelecteren, edtDagen);
  setTabOrder(edtDagen, edtAantal);
  setTabOrder(edtAantal, btnSluiten);
  btnArtikelSelecteren->setFocus(Qt::OtherFocusReason);
  ArtikelTonen();
}

TArtikelSamengesteldDeelleveringDialoog::~TArtikelSamengesteldDeelleveringDialoog() {
  // Deleted here rather than left to Qt's child cleanup, which runs after this class's own part is
  // destroyed, while the callback set in the constructor still points at this object.
  delete velden_;
  velden_ = nullptr;
  if (ArtikelSamengesteldDeelleveringDialoog == this)
    ArtikelSamengesteldDeelleveringDialoog = nullptr;
}

void TArtikelSamengesteldDeelleveringDialoog::ArtikelTonen() {
  TMBTable* t = Delen();
  // An empty table with an insert in progress still has a row to show, hence the extra state test.
  if (!t || !t->Active() || (t->IsEmpty() && t->State() != dsInsert)) {
    edtArtikel->clear();
    return;
  }
  // A row without a part skips the query. That, like a number no article has, ends in an empty
  // result and an empty field.
  const TDbValue deel = t->FieldByName(QStringLiteral("samenartnr")).Value();
  const TDbResult r =
      deel.IsNull() ? TDbResult()
                    : OpzoekRijen(QStringLiteral("SELECT Omschrijving, Maat FROM Artikels WHERE Nummer = ?"), {deel});
  edtArtikel->setText(
      r.rows.empty() ? QString() : ArtikelOmschrijvingMetMaat(r.rows.front()[0].ToText(), r.rows.front()[1].ToText()));
}

void TArtikelSamengesteldDeelleveringDialoog::ArtikelSelecteren() {
  const rArtikelKeuze keuze = ArtikelKiezen();
  TMBTable* t = Delen();
  if (keuze.artikelnr == -1 || !t || !t->Active())
    return;
  // A pending insert or edit simply continues. Only a row in browse state has to be put into edit
  // before its field can be set.
  if (!Bewerkt(t))
    t->Edit();
  t->FieldByName(QStringLiteral("samenartnr")).SetAsInteger(keuze.artikelnr);
  velden_->Vernieuwen();
  ArtikelTonen();
}

void TArtikelSamengesteldDeelleveringDialoog::Sluiten() {
  TMBTable* t = Delen();
  if (Bewerkt(t)) {
    const TField& deel = t->FieldByName(QStringLiteral("samenartnr"));
    // Null, zero and negative numbers all count as no part. With base article 120, part 0 and part
    // 120 lead to removal, and part 135 is posted.
    const bool zonderDeel = deel.IsNull() || deel.AsInteger() <= 0;
    const bool zichzelf = !zonderDeel && deel.AsInteger() == t->FieldByName(QStringLiteral("basisartnr")).AsInteger();
    if (zonderDeel || zichzelf) {
      // No part, or the composed article delivered as its own part later:
      // no partial delivery at all.
      const bool nieuw = t->State() == dsInsert;
      // The state is read before this call because cancelling ends it. For a new row the cancel is
      // enough; an existing row first drops its edits and is then deleted.
      t->Cancel();
      if (!nieuw && !t->IsEmpty()) {
        // An EAbort out of the delete is swallowed: the row stays and the window closes all the
        // same.
        try {
          t->Delete();  // the data module asks first
        } catch (const EAbort&) {
        }
      }
    } else {
      try {
        t->Post();
      } catch (const EAbort&) {
      } catch (const std::exception& e) {
        ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
      }
      // A post that failed can leave the row in edit or insert state, and it must not stay pending
      // after the window is gone.
      if (Bewerkt(t))
        t->Cancel();
    }
  }
  // The result is the same on every path, so a caller cannot tell from it whether the row was
  // stored, removed or refused.
  done(kMrOk);
}

void TArtikelSamengesteldDeelleveringDialoog::reject() {
  // Esc and the close box close as "&Sluiten" does: the row is settled.
  if (Bewerkt(Delen())) {
    // Sluiten ends in done() and not in reject(), so this does not call itself again.
    Sluiten();
    return;
  }
  QDialog::reject();
}

}  // namespace brevanto
