#include "data/maintenance/D_VerwijderUitDB_Ord.h"

#include "data/maintenance/U_VerwijderControles.h"
#include "data/maintenance/U_VerwijderRonde.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace brevanto {

bool DeleteBatchMode = false;
bool DeleteBatchConfirmed = false;
bool DeleteBatchStopped = false;
int DeleteBatchCount = 0;
int DeleteBatchPosition = 0;

TVerwijderUitDB_OrdDialoog* VerwijderUitDB_OrdDialoog = nullptr;

namespace {

const char* const kVraag = "Weet u zeker dat u de geselecteerde gegevens wilt verwijderen?";
const char* const kContactmoment = "Dit betreft het geselecteerde contactmoment";

}  // namespace

TVerwijderUitDB_OrdDialoog::TVerwijderUitDB_OrdDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("VerwijderUitDB_OrdDialoog"));
  setWindowTitle(QStringLiteral("Verwijderen van gegevens bevestigen"));
  Label1 = new QLabel(QString::fromLatin1(kVraag), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  Label1->setMinimumWidth(320);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setMinimum(0);
  ProgressBar1->hide();
  Button1 = new QPushButton(QStringLiteral("&Nee"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  Button2 = new QPushButton(QStringLiteral("&Ja"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setAutoDefault(false);
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1);
  Timer1->setSingleShot(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(ProgressBar1);
  layout->addStretch();
  layout->addLayout(KnoppenRij({Button2, Button1}));
  setTabOrder(Button1, Button2);

  connect(Button1, &QPushButton::clicked, this, &TVerwijderUitDB_OrdDialoog::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TVerwijderUitDB_OrdDialoog::Button2Click);
  connect(Timer1, &QTimer::timeout, this, &TVerwijderUitDB_OrdDialoog::Timer1Timer);
}

void TVerwijderUitDB_OrdDialoog::showEvent(QShowEvent* event) {
  ClosingForm = false;
  geweigerd_ = false;
  // Set on every show: the contact-moment note belongs to that kind only.
  QString vraag = WoordSnelVertalen(QString::fromLatin1(kVraag));
  if (ItemToDelete == tItemsToDelete::Bestanden)
    vraag += QStringLiteral(" (") + WoordSnelVertalen(QString::fromLatin1(kContactmoment)) + QStringLiteral(")");
  Label1->setText(vraag);
  // The wrapped question decides the height: the window never gets lower
  // than what the question needs at the window's smallest width.
  if (layout() != nullptr) {
    layout()->activate();
    const int breedte = minimumSizeHint().width();
    if (layout()->hasHeightForWidth())
      setMinimumHeight(layout()->totalHeightForWidth(breedte));
  }
  if (!(DeleteBatchMode && DeleteBatchConfirmed))
    ProgressBar1->hide();
  QDialog::showEvent(event);
  Button1->setFocus(Qt::OtherFocusReason);
  Timer1->start();
}

void TVerwijderUitDB_OrdDialoog::done(int result) {
  ClosingForm = true;
  Timer1->stop();
  QDialog::done(result);
}

void TVerwijderUitDB_OrdDialoog::reject() {
  // Escape and the close box answer "&Nee".
  Button1Click();
}

void TVerwijderUitDB_OrdDialoog::Timer1Timer() {
  Timer1->stop();
  if (ClosingForm)
    return;
  if (!DeleteBatchMode) {
    ProgressBar1->hide();
    return;
  }
  if (!DeleteBatchConfirmed) {
    // The first question of a series: the user answers it for all.
    ProgressBar1->hide();
    DeleteBatchConfirmed = true;
    return;
  }
  if (DeleteBatchCount > 0) {
    ProgressBar1->setMaximum(DeleteBatchCount);
    ProgressBar1->setValue(DeleteBatchPosition);
    ProgressBar1->show();
  }
  Button2Click();
}

void TVerwijderUitDB_OrdDialoog::Button1Click() {
  if (beantwoorden_)
    return;  // "&Ja" is being carried out
  DeleteBatchStopped = true;
  done(QDialog::Rejected);
}

void TVerwijderUitDB_OrdDialoog::Weigeren(int bericht) {
  geweigerd_ = true;
  if (bericht > 0)
    ShowMessageDialog(windowTitle(), bericht, QString(), QString(), kMsgInformatie);
}

void TVerwijderUitDB_OrdDialoog::Button2Click() {
  if (!isVisible() || ClosingForm || beantwoorden_)
    return;
  // The answer is given: the timer may not give it a second time while the
  // check runs (the busy cursor lets waiting events through).
  Timer1->stop();
  beantwoorden_ = true;
  struct rKlaar {
    bool& vlag;
    ~rKlaar() { vlag = false; }
  } klaar{beantwoorden_};
  DeleteBatchConfirmed = true;
  geweigerd_ = false;
  int bericht = 0;
  {
    TBusyCursor busy;
    // Asked without a table's delete around it (a dialog deleting by its
    // own means): the check and the cascade commit here.
    std::optional<TVerwijderRonde> eigen;
    if (!VerwijderRondeActief())
      eigen.emplace();
    // Nothing may leave a button's handler: the modal loop would not survive
    // it. What the caller must hear of waits for the end of the show.
    try {
      const rVerwijderUitkomst uitkomst = VerwijderControleUitvoeren(ItemToDelete, DataSetToDelete, windowTitle());
      if (uitkomst.uitkomst != vuToegestaan) {
        geweigerd_ = true;
        bericht = uitkomst.bericht;
      }
    } catch (const ENotBuiltYet&) {
      UitgesteldeFout = std::current_exception();
      geweigerd_ = true;
    } catch (const EAbort&) {
      // A delete of the cascade was refused; its guard has said why.
      geweigerd_ = true;
    } catch (const std::exception&) {
      geweigerd_ = true;
      bericht = 5007;
    }
    if (eigen) {
      try {
        eigen->Einde(!geweigerd_);
      } catch (const std::exception&) {
        geweigerd_ = true;
        bericht = 5007;
      }
    }
  }
  if (bericht > 0)
    Weigeren(bericht);
  done(geweigerd_ ? QDialog::Rejected : QDialog::Accepted);
}

void VerwijderUitDB_OrdDialoogMaken() {
  if (VerwijderUitDB_OrdDialoog == nullptr)
    CreateDialogForm(VerwijderUitDB_OrdDialoog, /*freeAfter=*/false, /*ownedByApplication=*/true);
}

bool VerwijderDialoogZichtbaar() {
  return VerwijderUitDB_OrdDialoog != nullptr && VerwijderUitDB_OrdDialoog->isVisible();
}

bool SuccesfulDeletionOfRecord(tItemsToDelete cItemToDelete, TDataSet* dataSet) {
  if (VerwijderDialoogZichtbaar())
    return true;
  // Made at start-up; a run that did not make it (a tool, a test of the data
  // module alone) makes it on first use.
  VerwijderUitDB_OrdDialoogMaken();
  TVerwijderUitDB_OrdDialoog* dialoog = VerwijderUitDB_OrdDialoog;
  if (dialoog == nullptr)
    return false;
  dialoog->ItemToDelete = cItemToDelete;
  dialoog->DataSetToDelete = dataSet;
  dialoog->UitgesteldeFout = nullptr;
  // The kept dialog forgets this delete however the show ends: an error that
  // arose while it was open reaches the guard (and undoes the delete) after
  // the dialog has closed.
  std::exception_ptr fout;
  struct rVergeten {
    std::exception_ptr& fout;
    ~rVergeten() {
      if (VerwijderUitDB_OrdDialoog == nullptr)
        return;
      VerwijderUitDB_OrdDialoog->DataSetToDelete = nullptr;
      fout = VerwijderUitDB_OrdDialoog->UitgesteldeFout;
      VerwijderUitDB_OrdDialoog->UitgesteldeFout = nullptr;
    }
  };
  int resultaat = 0;
  {
    rVergeten vergeten{fout};
    resultaat = ShowDialogModal(VerwijderUitDB_OrdDialoog, /*freeAfter=*/false);
  }
  if (fout)
    std::rethrow_exception(fout);
  // Only an answer of "&Ja" that the check let through deletes; a dialog that
  // could not be shown deletes nothing.
  return resultaat == QDialog::Accepted;
}

void DeletionRefused(int bericht) {
  if (VerwijderUitDB_OrdDialoog == nullptr)
    return;
  VerwijderUitDB_OrdDialoog->Weigeren(bericht);
  if (VerwijderUitDB_OrdDialoog->isVisible())
    VerwijderUitDB_OrdDialoog->done(QDialog::Rejected);
}

}  // namespace brevanto
