// The main window's agenda page: the scheduler over the data module's agenda
// storage, the date navigator, and the list of the appointments and tasks
// that fall due for the employee, with the protection of other employees'
// personal appointments.
#include "shell/mainwindow/U_Hoofdscherm.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NumbersAndDates.h"
#include "platform/db/U_DbError.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_Presenter.h"
#include "platform/ui/U_Scheduler.h"
#include "relations/U_RelatieVensters.h"
#include "shell/mainwindow/U_AgendaTakenRaster.h"
#include "shell/services/U_CentralModule.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace brevanto {

namespace {

// Added to a task's number in the combined list, where appointments keep their own number, so the
// two kinds cannot share a number as long as appointment numbers stay below it. Task 42 is listed
// as 1000000042, and AgendaTakenDubbelklik subtracts the offset to get 42 back. An int leaves room
// for task numbers up to 1147483647.
constexpr int kTaakOffset = 1000000000;

QString T(const char* woord) {
  return WoordSnelVertalen(QString::fromUtf8(woord));
}

// Undoes the busy state of a fill on every way out.
struct TVullenBezig {
  // Raises the caller's flag for the life of this object. The reference must outlive it, which
  // holds for the window's member BezigMetTakenVullen.
  explicit TVullenBezig(bool& vlag) : vlag_(vlag) { vlag_ = true; }
  ~TVullenBezig() { vlag_ = false; }
  bool& vlag_;
  TBusyCursor busy;
};

}  // namespace

// Is nullptr while there is no data module, so callers test the result before using it.
TSchedulerStorage* THoofdscherm::AgendaStorage() const {
  return DataMod_Ord ? DataMod_Ord->SchedulerDBStorage.storage : nullptr;
}

// Scheduler doubles as the mark that the page exists, so further calls return at once and every
// command that needs the page may call this first.
void THoofdscherm::AgendaPaginaBouwen() {
  QWidget* pagina = Pagina(QStringLiteral("TabSheet_Agenda"));
  if (Scheduler || !pagina)
    return;
  AgendaPaginaOpbouwen(pagina);
  // What the agenda's activation bound before the page was there.
  if (DataMod_Ord && DataMod_Ord->Agenda_Table->Active()) {
    // AgendaActiveren skips the scheduler and the list while they are nullptr. When the agenda was
    // already opened that way, both are bound here instead.
    AgendaSchedulerKoppelen();
    cxGrid_AgendaTaken->Koppelen(DataMod_Ord->AgendaTaken_table);
  }
}

// Does nothing until both the storage and the scheduler exist, and leaves a scheduler that already
// has this storage alone. That lets page building and activation both call it in either order.
void THoofdscherm::AgendaSchedulerKoppelen() {
  if (TSchedulerStorage* storage = AgendaStorage(); storage && Scheduler && Scheduler->Storage() != storage)
    Scheduler->SetStorage(storage);
}

// Creates the controls first and connects them at the end, so the starting values set on the way
// do not run the handlers that store choices or refill the list. The widgets belong to their Qt
// parents; the members only point at them.
void THoofdscherm::AgendaPaginaOpbouwen(QWidget* pagina) {
  auto* kolom = new QVBoxLayout(pagina);
  kolom->setContentsMargins(0, 0, 0, 0);
  kolom->setSpacing(0);

  auto* balk = new QToolBar(T("Agenda"), pagina);
  balk->setObjectName(QStringLiteral("ToolBar_Agenda"));
  balk->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ToolBar_Agenda = balk;
  if (CentralModule)
    if (QAction* afdrukken = CentralModule->Actie(QStringLiteral("Action_Agenda_Afdrukken")))
      balk->addAction(afdrukken);
  balk->addSeparator();
  QAction* vandaag = balk->addAction(T("Vandaag"));
  vandaag->setObjectName(QStringLiteral("Action_Agenda_Vandaag"));
  connect(vandaag, &QAction::triggered, this, [this] {
    Scheduler->GoToDate(QDate::currentDate());
    AgendaTakenVerversen();
  });
  balk->addSeparator();
  // An action group is exclusive by default, so checking one view unchecks the others.
  auto* weergaven = new QActionGroup(balk);
  const struct {
    const char* tekst;
    tSchedulerView view;
  } knoppen[] = {{"Planbord", svTimeGrid}, {"1 Dag", svDay},   {"Werkweek", svWorkWeek},
                 {"Week", svWeek},         {"Maand", svMonth}, {"Jaar", svYear}};
  for (const auto& k : knoppen) {
    QAction* a = balk->addAction(T(k.tekst));
    a->setObjectName(QStringLiteral("Action_Agenda_View%1").arg(static_cast<int>(k.view)));
    a->setCheckable(true);
    a->setChecked(k.view == svWeek);
    a->setData(static_cast<int>(k.view));
    weergaven->addAction(a);
    // Switches the view but stays at the date the selection starts on. The view is copied into the
    // lambda because k refers to a local array that is gone by the time the button is pressed.
    connect(a, &QAction::triggered, this,
            [this, view = k.view] { Scheduler->SetActiveView(view, Scheduler->SelStart().date()); });
  }
  balk->addSeparator();
  QAction* werknemers = balk->addAction(T("Toon werknemers"));
  werknemers->setObjectName(QStringLiteral("Action_Agenda_ToonWerknemers"));
  connect(werknemers, &QAction::triggered, this, [this] { Scheduler->ShowResourcesDialog(); });
  balk->addSeparator();
  balk->addWidget(new QLabel(T("Groeperen op") + QStringLiteral(" "), balk));
  ComboBox_Groeperen = new QComboBox(balk);
  ComboBox_Groeperen->setObjectName(QStringLiteral("ComboBox_Groeperen"));
  ComboBox_Groeperen->addItems({T("Geen groepering"), T("Groeperen op gebruiker"), T("Groeperen op datum")});
  ComboBox_Groeperen->setCurrentIndex(1);
  balk->addWidget(ComboBox_Groeperen);
  kolom->addWidget(balk);

  auto* splitter = new QSplitter(Qt::Horizontal, pagina);
  splitter->setObjectName(QStringLiteral("Splitter_Agenda"));
  // The left panel scrolls when the window is lower than it is tall, so that
  // the window keeps its minimum height.
  auto* linksScroll = new QScrollArea(splitter);
  linksScroll->setObjectName(QStringLiteral("Scroll_AgendaLinks"));
  linksScroll->setFrameShape(QFrame::NoFrame);
  linksScroll->setWidgetResizable(true);
  linksScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* links = new QWidget;
  links->setObjectName(QStringLiteral("Panel_AgendaLinks"));
  auto* linksKolom = new QVBoxLayout(links);
  linksKolom->setContentsMargins(2, 2, 2, 2);
  DateNavigator = new TSchedulerDateNavigator(links);
  DateNavigator->setMinimumHeight(135);
  DateNavigator->setMaximumHeight(180);
  linksKolom->addWidget(DateNavigator);
  auto* opties = new QWidget(links);
  opties->setObjectName(QStringLiteral("Panel_TaakOpties"));
  auto* optiesKolom = new QVBoxLayout(opties);
  optiesKolom->setContentsMargins(0, 0, 0, 0);
  optiesKolom->setSpacing(2);
  RadioButton_TakenTmVandaag = new QRadioButton(T("Taken t/m vandaag"), opties);
  RadioButton_TakenVanafVandaag = new QRadioButton(T("Taken vanaf vandaag"), opties);
  CheckBox_VoltooideTaken = new QCheckBox(T("Voltooide taken ook tonen"), opties);
  Button_TakenVerversen = new QPushButton(T("Verversen"), opties);
  Button_TakenVerversen->setAutoDefault(false);
  CheckBox_AlleWerknemers = new QCheckBox(T("Alle werknemers"), opties);
  // Set before the toggled handlers are connected, so this default does not overwrite the stored
  // choice. AgendaTakenVullen puts the stored one in place at each fill.
  RadioButton_TakenTmVandaag->setChecked(true);
  for (QWidget* w :
       std::initializer_list<QWidget*>{RadioButton_TakenTmVandaag, RadioButton_TakenVanafVandaag,
                                       CheckBox_VoltooideTaken, Button_TakenVerversen, CheckBox_AlleWerknemers})
    optiesKolom->addWidget(w);
  linksKolom->addWidget(opties);
  auto* kop = new QLabel(T("Taken"), links);
  kop->setObjectName(QStringLiteral("Label_Taken"));
  QFont vet = kop->font();
  vet.setBold(true);
  kop->setFont(vet);
  linksKolom->addWidget(kop);
  cxGrid_AgendaTaken = new TAgendaTakenRaster(QStringLiteral("cxGrid_AgendaTakenDBTableView1"), links);
  cxGrid_AgendaTaken->setMinimumHeight(120);
  linksKolom->addWidget(cxGrid_AgendaTaken, 1);
  linksScroll->setWidget(links);
  Scheduler = new TScheduler(splitter);
  // Both children already have the splitter as parent; adding them here settles the order, list
  // panel left and scheduler right. The stretch factor for index 1 below then gives extra width to
  // the scheduler.
  splitter->addWidget(linksScroll);
  splitter->addWidget(Scheduler);
  splitter->setStretchFactor(1, 1);
  // 185 pixels, or what the month calendar needs.
  const int linksBreedte = std::max(185, links->minimumSizeHint().width());
  // The horizontal scroll bar is off, so the width of the vertical one is added; otherwise its
  // appearance would cut off the right edge of the panel. With a content width of 185 and a bar of
  // 17 the minimum is 202.
  linksScroll->setMinimumWidth(linksBreedte + linksScroll->verticalScrollBar()->sizeHint().width());
  splitter->setSizes({linksScroll->minimumWidth(), 800});
  kolom->addWidget(splitter, 1);
  DateNavigator->SetScheduler(Scheduler);

  // The refreshes of the list.
  connect(DateNavigator, &TSchedulerDateNavigator::SelectionChanged, this, [this] { AgendaTakenVerversen(); });
  connect(Scheduler, &TScheduler::Clicked, this, [this] { AgendaTakenVerversen(); });
  connect(Scheduler, &TScheduler::EditingDone, this, [this] { AgendaTakenVerversen(); });
  connect(Button_TakenVerversen, &QPushButton::clicked, this, [this] { AgendaTakenVerversen(); });
  // A change of choice toggles both radio buttons, one off and one on. Only the one switched on
  // acts, so the choice is stored once and the list filled once. The stored 0 and 1 are read back
  // in AgendaTakenVullen.
  connect(RadioButton_TakenTmVandaag, &QRadioButton::toggled, this, [this](bool aan) {
    if (!aan)
      return;
    SetRegTasksViewType(0);
    AgendaTakenVerversen();
  });
  connect(RadioButton_TakenVanafVandaag, &QRadioButton::toggled, this, [this](bool aan) {
    if (!aan)
      return;
    SetRegTasksViewType(1);
    AgendaTakenVerversen();
  });
  for (QCheckBox* c : {CheckBox_VoltooideTaken, CheckBox_AlleWerknemers})
    connect(c, &QCheckBox::toggled, this, [this] {
      // Both check boxes run this, but only the choice for completed tasks is stored. The box for
      // all employees is read straight from the control at each fill.
      SetRegTasksShowTasksIfReady(CheckBox_VoltooideTaken->isChecked());
      AgendaTakenVerversen();
    });
  // The clamp keeps the cast within the three groupings; a combo box without a current item
  // reports -1, which becomes 0.
  connect(ComboBox_Groeperen, &QComboBox::currentIndexChanged, this,
          [this](int i) { Scheduler->SetGroupType(static_cast<tSchedulerGroup>(std::clamp(i, 0, 2))); });
  // The view can also change without the buttons, so they follow the scheduler here. setChecked
  // does not emit triggered, so this does not call SetActiveView again.
  connect(Scheduler, &TScheduler::VisibleDaysChanged, this, [this, weergaven] {
    for (QAction* a : weergaven->actions())
      if (a->data().toInt() == static_cast<int>(Scheduler->ActiveView()))
        a->setChecked(true);
  });

  // Other employees' personal appointments are theirs alone.
  const auto vrij = [this](const TSchedulerEvent& e) { return !IsPersoonlijkVanAnder(&e); };
  // One test serves all the hooks below. It reads AgendaUserID at each call, so after a change of
  // employee the hooks need not be set again.
  Scheduler->OnAllowDelete = vrij;
  Scheduler->OnAllowDrag = vrij;
  Scheduler->OnAllowResize = vrij;
  Scheduler->OnAllowEdit = vrij;
  Scheduler->OnAllowPopup = vrij;
  Scheduler->OnEventDblClick = vrij;
  Scheduler->OnBeforeEditing = [](const TSchedulerEvent&) {
    // The editor may link any customer.
    if (DataMod_Ord)
      DataMod_Ord->KlantenZoekFilterUitschakelen();
  };
  // Hides only the caption: the appointment itself stays visible in the scheduler.
  // AgendaTakenVullen makes the same replacement for the list.
  Scheduler->OnEventText = [this](const TSchedulerEvent& e) {
    return IsPersoonlijkVanAnder(&e) ? T("Persoonlijk") : e.caption;
  };
  Scheduler->OnEventDone = [](const TSchedulerEvent& e) { return e.Voltooid(); };
}

// An appointment counts as personal by its label colour alone, the fourth of the label colours.
// The owner is compared with the employee whose agenda is shown, and nullptr gives false.
bool THoofdscherm::IsPersoonlijkVanAnder(const TSchedulerEvent* event) const {
  return event != nullptr && event->labelColor == kSchedulerLabelKleuren[3] && event->resourceId != AgendaUserID;
}

// Opens the tables the agenda needs, reads the resources, binds whatever controls exist and then
// shows the logged-in employee. Tables that are already open are left open, so it can run at every
// showing of the page.
void THoofdscherm::AgendaActiveren() {
  if (!SuperUser && LoggedInEmployeeNumber == -1) {
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgInformatie, -1,
                      T("Eerst een inlog gebruiker aanmaken!"));
    // Leaves the agenda page for the day overview before the abort, so the user does not stay on a
    // page that was not activated.
    if (Action_Dagoverzicht)
      Action_Dagoverzicht->trigger();
    // Ends the calling command too: TabSheet_AgendaShow, for one, does not go on to fill the list.
    Abort();
  }
  if (!DataMod_Ord)
    return;
  TDataMod_Ord& dm = *DataMod_Ord;
  if (!dm.Agenda_Table->Active())
    dm.Agenda_Table->Open();
  const QString filter = QStringLiteral("Inloggen = True");
  if (dm.AgendaUsers_Table->Filter() != filter)
    dm.AgendaUsers_Table->SetFilter(filter);
  dm.AgendaUsers_Table->SetFiltered(true);
  if (!dm.AgendaUsers_Table->Active())
    dm.AgendaUsers_Table->Open();
  if (!dm.AgendaTaken_table->Active())
    dm.AgendaTaken_table->Open();
  dm.AgendaTaken_table->SetFiltered(true);
  VoltooideItemsTonen = true;
  AgendaAnchorDate = QDate::currentDate();
  if (TSchedulerStorage* storage = AgendaStorage()) {
    storage->ResourcesLezen();
    AgendaSchedulerKoppelen();
    // The watch starts once per storage, however often the agenda is activated. The QPointer turns
    // null when its storage is destroyed, so a new storage is watched again even if it gets the
    // same address.
    if (bewaakteAgenda_ != storage) {
      bewaakteAgenda_ = storage;
      connect(storage, &TSchedulerStorage::HerinneringenVerschenen, this, &THoofdscherm::HerinneringenTonen,
              Qt::UniqueConnection);
      storage->HerinneringenBewaken(30000);
    }
  }
  // Still nullptr when the agenda is activated before its page is built; AgendaPaginaBouwen then
  // makes this binding.
  if (cxGrid_AgendaTaken)
    cxGrid_AgendaTaken->Koppelen(dm.AgendaTaken_table);
  AgendaWerknemerTonen(LoggedInEmployeeNumber, true);
}

// Makes the employee's resource visible and, when asked, hides the others; without that request
// the others keep the visibility they had.
void THoofdscherm::AgendaWerknemerTonen(int werknemer, bool anderenVerbergen) {
  // Comes before the test on the employee, so asking again for the employee already shown still
  // refreshes the appointments.
  if (DataMod_Ord && DataMod_Ord->Agenda_Table->Active())
    DataMod_Ord->Agenda_Table->Refresh();
  // AgendaUserID starts at -1, so a super user without an employee number stops here at the first
  // activation and the visibility of the resources stays as it was read.
  if (werknemer == AgendaUserID)
    return;
  AgendaUserID = werknemer;
  TSchedulerStorage* storage = AgendaStorage();
  if (!storage)
    return;
  if (storage->Resources().isEmpty())
    storage->ResourcesLezen();
  for (auto& r : storage->Resources()) {
    if (r.id == werknemer) {
      AgendaUserName = r.name;
      r.visible = true;
    } else if (anderenVerbergen) {
      r.visible = false;
    }
  }
  if (Scheduler)
    Scheduler->FullRefresh();
}

// Builds the page before activating, so that the activation finds the scheduler and the list to
// bind. The range for the first fill is then made usable, because the scheduler may not have a
// selection yet.
void THoofdscherm::TabSheet_AgendaShow() {
  if (ClosingForm)
    return;
  AgendaPaginaBouwen();
  AgendaActiveren();
  if (BezigMetTakenVullen || !Scheduler)
    return;
  const QDateTime nu = QDateTime::currentDateTime();
  QDateTime start = Scheduler->SelStart();
  // A start within two days of day zero is taken as no selection, just like an invalid one, and
  // becomes a year ago.
  if (!start.isValid() || start.date() < DayZero().addDays(2))
    start = nu.addYears(-1);
  QDateTime finish = Scheduler->SelFinish();
  // A missing or reversed end becomes now for a start in the past, and a year after the start
  // otherwise. On 1 June 2024 a start of 10 March 2024 gives 1 June 2024; a start of 1 July 2024
  // gives 1 July 2025.
  if (!finish.isValid() || finish < start)
    finish = start < nu ? nu : start.addYears(1);
  AgendaTakenVullen(start, finish);
}

void THoofdscherm::AgendaTakenVerversen() {
  // Filling can itself set off signals that ask for a refresh; such requests are dropped, not
  // queued.
  if (BezigMetTakenVullen || !Scheduler)
    return;
  AgendaTakenVullen(Scheduler->SelStart(), Scheduler->SelFinish());
}

// Rebuilds the list in two passes, first the appointments from the storage and then the tasks from
// their table, both written through the same row function. Only the dates of start and finish
// count, their times are ignored.
void THoofdscherm::AgendaTakenVullen(const QDateTime& start, const QDateTime& finish) {
  TSchedulerStorage* storage = AgendaStorage();
  if (ClosingForm || !Scheduler || !storage || !DataMod_Ord || BezigMetTakenVullen)
    return;
  TVullenBezig bezig(BezigMetTakenVullen);
  const QDate eerste = start.date();
  const QDate laatste = finish.date();
  TDataMod_Ord& dm = *DataMod_Ord;
  TMemTable& lijst = *dm.AgendaTaken_table;
  // Declared after the busy flag's guard and therefore destroyed before it: the controls come back
  // to life while BezigMetTakenVullen is still set, so a refresh they set off is skipped. It also
  // covers an exception during the fill.
  struct TOntgrendelen {
    TDataSet& ds;
    ~TOntgrendelen() { ds.EnableControls(); }
  } ontgrendelen{lijst};
  lijst.DisableControls();
  // Nothing below removes old rows, so the fill relies on closing and opening to start with an
  // empty list.
  lijst.Close();
  lijst.SetIndexFieldNames(QStringLiteral("DatumVanaf"));
  lijst.Open();

  // The stored choices, without their own refreshes.
  const int soort = GetRegTasksViewType();
  {
    // Without the blockers, checking a button here would run its handler and write the setting
    // back. Both radio buttons are blocked because checking one also toggles the other. A stored
    // value other than 0 or 1 leaves the buttons as they are.
    const QSignalBlocker a(RadioButton_TakenTmVandaag), b(RadioButton_TakenVanafVandaag), c(CheckBox_VoltooideTaken);
    if (soort == 0)
      RadioButton_TakenTmVandaag->setChecked(true);
    else if (soort == 1)
      RadioButton_TakenVanafVandaag->setChecked(true);
    CheckBox_VoltooideTaken->setChecked(GetRegTasksShowTasksIfReady());
  }
  const bool alle = CheckBox_AlleWerknemers->isChecked();
  const bool voltooide = CheckBox_VoltooideTaken->isChecked();
  // Writes one row for either kind. The afspraak value lands in the field "Scheduler", which
  // AgendaTakenDubbelklik uses to choose between the appointment editor and the tasks window.
  const auto rij = [&](int nummer, const QString& onderwerp, const char* type, const QDate& datum, bool voltooid,
                       int contact, bool afspraak, const TDbValue& prioriteit) {
    lijst.Append();
    lijst.FieldByName(QStringLiteral("Nummer")).SetAsInteger(nummer);
    // The subject is cut to 50 characters and the translated type to 20, whatever the length of
    // the source text. An invalid date leaves DatumVanaf unset.
    lijst.FieldByName(QStringLiteral("Onderwerp")).SetAsString(onderwerp.left(50));
    lijst.FieldByName(QStringLiteral("Type")).SetAsString(T(type).left(20));
    if (datum.isValid())
      lijst.FieldByName(QStringLiteral("DatumVanaf")).SetAsDate(datum);
    lijst.FieldByName(QStringLiteral("Voltooid")).SetAsBoolean(voltooid);
    lijst.FieldByName(QStringLiteral("Contactnummer")).SetAsInteger(contact);
    lijst.FieldByName(QStringLiteral("Scheduler")).SetAsBoolean(afspraak);
    lijst.FieldByName(QStringLiteral("TypeAfbeelding")).SetAsBytes(AgendaTakenAfbeeldingPng(afspraak ? 70 : 93));
    lijst.FieldByName(QStringLiteral("Prioriteit")).SetValue(prioriteit);
    lijst.Post();
  };

  // Appointments: those from the first day up to before the day after the
  // last, read for these days when the scheduler shows others.
  const QDateTime van(eerste, QTime(0, 0)), tot(laatste.addDays(1), QTime(0, 0));
  QList<TSchedulerEvent> afspraken;
  // The loaded events will do only when they cover the whole period. For 10 to 12 March that runs
  // from 10 March 00:00 to 13 March 00:00.
  if (storage->Van().isValid() && storage->Van() <= van && storage->Tot() >= tot) {
    afspraken = storage->Events();
  } else {
    // The storage is shared with the scheduler, so its period is remembered, the needed days are
    // read and copied, and the old period is read again. Without that last step the scheduler
    // would be left with the list's days.
    const QDateTime oudVan = storage->Van(), oudTot = storage->Tot();
    storage->Lezen(van, tot);
    afspraken = storage->Events();
    if (oudVan.isValid())
      storage->Lezen(oudVan, oudTot);
  }
  for (const TSchedulerEvent& e : afspraken) {
    // An appointment must lie wholly within the period. With 12 March as the last day, one ending
    // at 23:30 that day is listed, and one ending at 13 March 00:00 is not.
    if (e.start < van || e.finish >= tot)
      continue;
    if (e.resourceId != AgendaUserID && !alle)
      continue;
    rij(e.id, IsPersoonlijkVanAnder(&e) ? T("Persoonlijk") : e.caption, "Agenda", e.start.date(), e.Voltooid(),
        e.Contactnummer(), true, TDbValue());
  }

  // Tasks: the engine filters on the date, the done mark and the employee.
  TMBTable& taken = *dm.Taken_Table;
  if (!taken.Active())
    taken.Open();
  // Drops a range that other users of this shared table may have set, which would otherwise hide
  // tasks from the loop.
  taken.CancelRange();
  const bool tmVandaag = RadioButton_TakenTmVandaag->isChecked();
  // Both choices count from the last selected day, not from the computer's date. With 12 March as
  // that day, the first takes everything before 13 March, so any time on the 12th is included, and
  // the second everything from 11 March on.
  QString filter = tmVandaag ? QStringLiteral("SignalerenVanaf < ") + SqlDateLiteral(true, laatste.addDays(1))
                             : QStringLiteral("SignalerenVanaf >= ") + SqlDateLiteral(true, laatste.addDays(-1));
  taken.SetFilter(filter);
  QStringList voorwaarden;
  QList<TDbValue> waarden;
  if (!voltooide)
    voorwaarden << QStringLiteral("(Voltooid IS NULL OR Voltooid = FALSE)");
  if (!alle) {
    // Tasks without an employee, stored as NULL or 0, are listed for everyone. The value for the
    // question mark must be added together with its condition, in the same order.
    voorwaarden << QStringLiteral("(WerknemerNummer IS NULL OR WerknemerNummer = 0 OR WerknemerNummer = ?)");
    waarden << TDbValue(LoggedInEmployeeNumber);
  }
  taken.SetFilterCondition(voorwaarden.join(QStringLiteral(" AND ")), waarden);
  taken.SetFiltered(true);
  // Keeps controls bound to the tasks table from following the cursor through the loop.
  taken.DisableControls();
  try {
    for (taken.First(); !taken.Eof(); taken.Next()) {
      rij(taken.FieldByName(QStringLiteral("Nummer")).AsInteger() + kTaakOffset,
          taken.FieldByName(QStringLiteral("Onderwerp")).AsString(), "Taak",
          taken.FieldByName(QStringLiteral("SignalerenVanaf")).AsDate(),
          taken.FieldByName(QStringLiteral("Voltooid")).AsBoolean(),
          taken.FieldByName(QStringLiteral("KlantNummer")).AsInteger(), false,
          taken.FieldByName(QStringLiteral("Prioriteit")).Value());
    }
  } catch (...) {
    // The extra condition must go on the failing road too, or the shared table would stay narrowed
    // for its other users. It goes before the controls are enabled, so they do not show the
    // narrowed rows.
    taken.SetFilterCondition(QString());
    taken.EnableControls();
    throw;
  }
  // The tasks window sees the table with its date filter alone.
  taken.SetFilterCondition(QString());
  taken.EnableControls();
  lijst.First();
}

// With a task number the table is first placed on that task; with -1 that step is skipped.
void THoofdscherm::TaakOpenen(int taak, int werknemer) {
  if (!DataMod_Ord)
    return;
  if (taak != -1) {
    // The busy cursor lives only in this block, so it is gone before the dialog opens.
    TBusyCursor busy;
    TMBTable& taken = *DataMod_Ord->Taken_Table;
    if (!taken.Active())
      taken.Open();
    taken.SetIndexName(QStringLiteral("KlantSignaleren"));
    taken.CancelRange();
    taken.Locate(QStringLiteral("Nummer"), {TDbValue(taak)});
  }
  // The employee number only decides whether a date goes along. AgendaNieuweTaak passes one and so
  // hands the dialog the navigator's first selected day; with -1 the dialog gets an invalid date.
  const QDate nieuwOp = werknemer != -1 && DateNavigator ? DateNavigator->SelStart() : QDate();
  TakenDialoogTonen(nieuwOp);
}

void THoofdscherm::AgendaTakenDubbelklik(TDataSet& lijst) {
  if (!lijst.Active() || lijst.IsEmpty() || !DataMod_Ord)
    return;
  const int nummer = lijst.FieldByName(QStringLiteral("Nummer")).AsInteger();
  if (lijst.FieldByName(QStringLiteral("Scheduler")).AsBoolean()) {
    TSchedulerStorage* storage = AgendaStorage();
    TSchedulerEvent e;
    if (storage && Scheduler) {
      // Prefers the event the scheduler has loaded and reads it by number only when it is not
      // there, as with a day outside the shown period. The event is copied, so editing does not
      // depend on the storage's own list.
      const TSchedulerEvent* getoond = storage->ShownEvent(nummer);
      const bool gevonden = getoond ? (e = *getoond, true) : storage->EventLezen(nummer, e);
      // Stricter than the hooks of the scheduler: from the list, any appointment of another
      // employee stays closed, not just a personal one.
      if (gevonden && e.resourceId == AgendaUserID) {
        // A recurring appointment is edited as its series.
        Scheduler->EditEvent(e, /*forcePattern=*/true, /*readOnly=*/false);
        Scheduler->FullRefresh();
      }
    }
  } else {
    TMBTable& taken = *DataMod_Ord->Taken_Table;
    if (!taken.Active())
      taken.Open();
    taken.CancelRange();
    // The last selected day sets the filter's limit, or today without a valid selection. With 12
    // March, tasks due before 13 March can be found.
    const QDate einde =
        Scheduler && Scheduler->SelFinish().isValid() ? Scheduler->SelFinish().date() : QDate::currentDate();
    taken.SetFilter(QStringLiteral("SignalerenVanaf < ") + SqlDateLiteral(true, einde.addDays(1)));
    taken.SetFiltered(true);
    // A task that no longer exists, or lies outside the filter, opens nothing.
    if (taken.Locate(QStringLiteral("Nummer"), {TDbValue(nummer - kTaakOffset)}))
      if (CentralModule)
        if (QAction* bewerken = CentralModule->Actie(QStringLiteral("Action_Bewerken_Taken")))
          bewerken->trigger();
  }
  // Refills the list because the editor or the tasks window may have changed what it shows. The
  // row's number was read at the start, as this rebuilds the rows.
  AgendaTakenVerversen();
}

void THoofdscherm::AgendaNieuweTaak() {
  // A negative resource means that no employee is selected in the scheduler.
  if (!Scheduler || Scheduler->SelResource() < 0)
    return;
  TaakOpenen(-1, Scheduler->SelResource());
  AgendaTakenVerversen();
}

void THoofdscherm::AgendaNaarKlant(int klant) {
  if (klant < 1 || !DataMod_Ord)
    return;
  // The command carries no customer number, so the customer must be found first; if that fails the
  // customer window is not opened.
  if (DataMod_Ord->Klant_Vinden(klant) && CentralModule)
    if (QAction* klanten = CentralModule->Actie(QStringLiteral("Action_Bewerken_Klanten")))
      klanten->trigger();
}

// Builds the page if needed, since printing may be asked for before the agenda was ever shown.
// Returns 0 when there is no scheduler or the print dialog is cancelled.
int THoofdscherm::AgendaAfdrukken(QPagedPaintDevice* apparaat) {
  AgendaPaginaBouwen();
  if (!Scheduler)
    return 0;
  if (apparaat)
    return SchedulerDagstijlAfdrukken(*Scheduler, *apparaat);
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(T("Agenda"));
  QPrintDialog dialoog(&printer, this);
  if (Presenter().ShowModalForm(dialoog) != QDialog::Accepted)
    return 0;
  return SchedulerDagstijlAfdrukken(*Scheduler, printer);
}

bool THoofdscherm::AgendaNieuweAfspraak() {
  AgendaPaginaBouwen();
  // The page may exist while the agenda's table is still closed, so the activation runs first. It
  // aborts this command when nobody is logged in.
  if (DataMod_Ord && !DataMod_Ord->Agenda_Table->Active())
    AgendaActiveren();
  return Scheduler && Scheduler->NewEvent();
}

void THoofdscherm::HerinneringenTonen(const QList<TSchedulerReminder>& reminders) {
  TSchedulerStorage* storage = AgendaStorage();
  if (!storage || reminders.isEmpty())
    return;
  // The window deletes itself on closing and the QPointer then turns null, so the next reminders
  // get a new window. While it is still open, new reminders are added to it.
  if (!HerinneringenVenster) {
    HerinneringenVenster = new TSchedulerReminderWindow(*storage, this);
    HerinneringenVenster->setAttribute(Qt::WA_DeleteOnClose);
  }
  HerinneringenVenster->Toevoegen(reminders);
  HerinneringenVenster->show();
  HerinneringenVenster->raise();
}

}  // namespace brevanto
