/*
 * Puts a customer on the scheduler's standard appointment editor. EventNaarVelden fills the lookup
 * from the appointment or from the preset customer in AgendaEventEditorKlantnr, and
 * VeldenNaarEvent writes the choice back under Contactnummer. Between those two the lookup holds
 * the choice, and KnoppenBijwerken derives the state of both commands from it, so it has to run
 * after a change to the lookup. AfspraakEditorRegistreren has to run before the scheduler asks its
 * factory for an editor, or that editor comes without a customer.
 */
#include "relations/D_AfspraakEditor.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_DBLookupEdit.h"
#include "relations/U_RelatieVensters.h"
#include "shell/services/U_CentralModule.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <exception>

namespace brevanto {

namespace {

const QString kContactnummer = QStringLiteral("Contactnummer");

void FoutTonen(const QString& titel, const std::exception& e) {
  ShowMessageDialog(titel, -1, QString(), QString(), kMsgInformatie, -1, QString::fromUtf8(e.what()));
}

}  // namespace

TSchedulerEventEditorDialoog::TSchedulerEventEditorDialoog(QWidget* parent) : TSchedulerEventEditor(parent) {
  // Each action is a child of the dialog, so it goes with it, and is added to the widget as well.
  const auto actie = [this](const char* naam, const QString& tekst) {
    auto* a = new QAction(tekst, this);
    a->setObjectName(QString::fromLatin1(naam));
    addAction(a);
    return a;
  };
  Action_Klant_Verwijderen = actie("Action_Klant_Verwijderen", QStringLiteral("Klant wissen"));
  Action_Klant_Klanten = actie("Action_Klant_Klanten", QStringLiteral("&Klanten..."));
  connect(Action_Klant_Verwijderen, &QAction::triggered, this, [this] { Action_Klant_VerwijderenExecute(); });
  connect(Action_Klant_Klanten, &QAction::triggered, this, [this] { Action_Klant_KlantenExecute(); });

  QWidget* onder = Extra();
  auto* rij = new QHBoxLayout;
  rij->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(QStringLiteral("K&lant:"), onder);
  label->setObjectName(QStringLiteral("Label_Klant"));
  Lookup_Klant = new TDBLookupEdit(onder);
  Lookup_Klant->setObjectName(QStringLiteral("Lookup_Klant"));
  // Without the data module the lookup gets no source, but the window is still built.
  if (DataMod_Ord)
    Lookup_Klant->SetBron(&DataMod_Ord->EDBDatabase, {QStringLiteral("Klanten"),
                                                      QStringLiteral("Nummer"),
                                                      QStringLiteral("Bedrijfsnaam"),
                                                      QStringLiteral("Trefwoord"),
                                                      QString(),
                                                      {},
                                                      QStringLiteral("Plaats")});
  // The buddy is the inner edit, so Alt+L puts the cursor in the field itself.
  label->setBuddy(Lookup_Klant->Edit());
  btnKlantVerwijderen = new QToolButton(onder);
  btnKlantVerwijderen->setObjectName(QStringLiteral("btnKlantVerwijderen"));
  // The button takes its text and enabled state from the action, so KnoppenBijwerken only has to
  // set the actions.
  btnKlantVerwijderen->setDefaultAction(Action_Klant_Verwijderen);
  btnKlanten = new QToolButton(onder);
  btnKlanten->setObjectName(QStringLiteral("btnKlanten"));
  btnKlanten->setDefaultAction(Action_Klant_Klanten);
  btnKlanten->setToolButtonStyle(Qt::ToolButtonTextOnly);
  rij->addWidget(label);
  rij->addWidget(Lookup_Klant, 1);
  rij->addWidget(btnKlantVerwijderen);
  rij->addWidget(btnKlanten);
  // Extra() must hand out a widget whose layout is a QBoxLayout; the cast does not check it.
  static_cast<QBoxLayout*>(onder->layout())->addLayout(rij);
  connect(Lookup_Klant, &TDBLookupEdit::SleutelGekozen, this, [this] { KnoppenBijwerken(); });

  // The customer after the message, before the window's buttons.
  setTabOrder(Memo_Bericht, Lookup_Klant->Edit());
  // Qt links the tab order pair by pair, so each call starts at the widget where the previous one
  // ended.
  setTabOrder(Lookup_Klant->Edit(), btnKlantVerwijderen);
  setTabOrder(btnKlantVerwijderen, btnKlanten);
  setTabOrder(btnKlanten, Button_Terugkeerpatroon);
  // Taken after the customer row is added, so the size hint counts it; 460 by 420 is the lower
  // bound.
  setMinimumSize(minimumSizeHint().expandedTo(QSize(460, 420)));
  KnoppenBijwerken();
}

TSchedulerEventEditorDialoog::~TSchedulerEventEditorDialoog() {
  // Covers an editor that is destroyed without passing through done().
  AgendaEventEditorKlantnr = -1;
}

void TSchedulerEventEditorDialoog::done(int r) {
  // Cleared before the base closes the dialog, so code that reacts to the closing already finds no
  // preset.
  AgendaEventEditorKlantnr = -1;
  TSchedulerEventEditor::done(r);
}

void TSchedulerEventEditorDialoog::EventNaarVelden(const TSchedulerEvent& event) {
  TSchedulerEvent e = event;
  try {
    const int contact = e.Contactnummer();
    // The appointment's own customer wins over the preset: contact 12 with preset 40 gives 12,
    // contact 0 with preset 40 gives 40, and contact 0 with preset -1 leaves the lookup empty.
    const bool voorKlant = contact <= 0 && AgendaEventEditorKlantnr > 0;
    if (voorKlant) {
      // A new appointment for that customer without a date is on today, in
      // the morning, as long as the agenda makes a new one.
      if (!e.start.isValid())
        e.start = QDateTime(QDate::currentDate(), QTime(9, 0));
      // Half an hour after the start, so the default 9:00 ends at 9:30; a start that was already
      // given is kept.
      if (!e.finish.isValid())
        e.finish = e.start.addSecs(1800);
    }
    // Every appointment is someone's.
    if (e.resourceId < 1 && LoggedInEmployeeNumber > 0)
      e.resourceId = LoggedInEmployeeNumber;
    // The base gets the completed copy, so the defaults above have to be filled in before this
    // call.
    TSchedulerEventEditor::EventNaarVelden(e);
    const int klant = contact > 0 ? contact : voorKlant ? AgendaEventEditorKlantnr : 0;
    Lookup_Klant->SetSleutel(klant > 0 ? QVariant(klant) : QVariant());
  } catch (const std::exception& fout) {
    FoutTonen(windowTitle(), fout);
  }
  // Also runs after an exception, when the lookup may not have been set.
  KnoppenBijwerken();
}

void TSchedulerEventEditorDialoog::VeldenNaarEvent(TSchedulerEvent& event) {
  try {
    TSchedulerEventEditor::VeldenNaarEvent(event);
    // Checked again on the way back, after the base has written its fields; with nobody logged in
    // the resource stays as it is.
    if (event.resourceId < 1 && LoggedInEmployeeNumber > 0)
      event.resourceId = LoggedInEmployeeNumber;
    const QVariant klant = Lookup_Klant->Sleutel();
    // Without a customer an empty value is inserted under the key, which overwrites a number
    // stored there earlier.
    event.custom.insert(kContactnummer, klant.isValid() && klant.toInt() > 0 ? QVariant(klant.toInt()) : QVariant());
  } catch (const std::exception& fout) {
    FoutTonen(windowTitle(), fout);
  }
}

void TSchedulerEventEditorDialoog::Action_Klant_VerwijderenExecute() {
  Lookup_Klant->Wissen();
  KnoppenBijwerken();
}

void TSchedulerEventEditorDialoog::Action_Klant_KlantenExecute() {
  const QVariant klant = Lookup_Klant->Sleutel();
  // KlantenDialoog is set while a customers window exists; the command then does nothing, even if
  // the button was enabled before that window came.
  if (!klant.isValid() || klant.toInt() <= 0 || !DataMod_Ord || KlantenDialoog)
    return;
  // The customers window shows the data module's current customer.
  if (!DataMod_Ord->Klant_Vinden(klant.toInt()))
    return;
  if (QAction* a = CentralModule ? CentralModule->Actie(QStringLiteral("Action_Bewerken_Klanten")) : nullptr)
    a->trigger();
  // The customer's name may have changed there.
  Lookup_Klant->SetSleutel(klant);
  KnoppenBijwerken();
}

void TSchedulerEventEditorDialoog::KnoppenBijwerken() {
  const bool bewerkbaar = !AlleenLezen();
  const QVariant klant = Lookup_Klant->Sleutel();
  const bool gekozen = klant.isValid() && klant.toInt() > 0;
  // In a read-only appointment the customer can't be changed or wiped, but Klanten stays available
  // as long as one is chosen.
  Lookup_Klant->setReadOnly(!bewerkbaar);
  Action_Klant_Verwijderen->setEnabled(bewerkbaar && gekozen);
  Action_Klant_Klanten->setEnabled(gekozen && KlantenDialoog == nullptr);
}

void AfspraakEditorRegistreren() {
  // Replaces the factory as a whole; the caller owns the editor it returns.
  SchedulerEventEditorFactory() = [](QWidget* parent) -> std::unique_ptr<TSchedulerEventEditor> {
    return std::make_unique<TSchedulerEventEditorDialoog>(parent);
  };
}

}  // namespace brevanto
