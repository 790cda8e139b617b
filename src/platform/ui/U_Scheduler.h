#pragma once
// The agenda's scheduler: the appointments of a storage in one of six views
// (1 day, work week, week, month, year, and the time grid with a row per
// person), grouped by person, by date or not at all, with a date navigator
// beside it. The user selects a time span by clicking or dragging over the
// cells, moves an appointment by dragging it, changes its length by dragging
// its lower edge, deletes it with Delete and opens it with a double click;
// the owner of the scheduler may refuse each of these per appointment (its
// veto callbacks), and gives the text shown for an appointment.
//
// The event editor is made by a factory, so that a richer editor can take
// the place of the standard one for every appointment the scheduler opens.

#include "platform/ui/U_SchedulerStorage.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPagedPaintDevice;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTimeEdit;

namespace brevanto {

// The view numbers of the agenda's buttons.
enum tSchedulerView : int { svDay = 0, svWorkWeek = 1, svWeek = 2, svMonth = 3, svYear = 4, svTimeGrid = 5 };
enum tSchedulerGroup : int { sgNone = 0, sgResource = 1, sgDate = 2 };

class TSchedulerEventEditor;

class TScheduler : public QWidget {
  Q_OBJECT
 public:
  explicit TScheduler(QWidget* parent = nullptr);
  ~TScheduler() override;

  void SetStorage(TSchedulerStorage* storage);
  TSchedulerStorage* Storage() const { return storage_; }

  // --- view, grouping, dates -----------------------------------------------------------
  tSchedulerView ActiveView() const { return view_; }
  // Makes the view active at that date (the selection's start when invalid).
  void SetActiveView(tSchedulerView view, const QDate& datum = QDate());
  tSchedulerGroup GroupType() const { return group_; }
  void SetGroupType(tSchedulerGroup group);
  // Shows the day of the date in the active view (today: "Vandaag").
  void GoToDate(const QDate& datum);
  // Shows exactly these days (the date navigator's selection).
  void ShowDays(const QDate& van, const QDate& tot);
  // The first and the day after the last day shown.
  QDate FirstVisibleDay() const { return eerste_; }
  QDate LastVisibleDay() const { return laatste_; }

  // --- selection ---------------------------------------------------------------------
  QDateTime SelStart() const { return selStart_; }
  QDateTime SelFinish() const { return selFinish_; }
  // The person of the selected cells; -1 when the view shows no one apart.
  int SelResource() const { return selResource_; }
  void SetSelection(const QDateTime& start, const QDateTime& finish, int resource = -1);
  // The appointment the user selected; nullptr when none.
  const TSchedulerEvent* SelectedEvent() const;
  void SelectEvent(int index);

  // Reads the storage for the shown days again and repaints.
  void FullRefresh();

  // --- what the owner decides ---------------------------------------------------------
  // Each returns false to refuse the action on that appointment.
  std::function<bool(const TSchedulerEvent&)> OnAllowDelete, OnAllowDrag, OnAllowResize, OnAllowEdit, OnAllowPopup;
  // A double click on an appointment; false aborts the scheduler's own
  // handling (the editor is not opened).
  std::function<bool(const TSchedulerEvent&)> OnEventDblClick;
  // Runs before the editor opens on an appointment.
  std::function<void(const TSchedulerEvent&)> OnBeforeEditing;
  // The text shown for an appointment (the caption when unset).
  std::function<QString(const TSchedulerEvent&)> OnEventText;
  // Whether an appointment is drawn as done (grey, struck out).
  std::function<bool(const TSchedulerEvent&)> OnEventDone;

  // --- the editor -----------------------------------------------------------------------
  // Opens the editor on an appointment (forcePattern: a recurring one's
  // pattern); true when it was saved or deleted.
  bool EditEvent(const TSchedulerEvent& event, bool forcePattern = false, bool readOnly = false);
  // Opens the editor on a new appointment in the selection.
  bool NewEvent(bool allDay = false, bool recurring = false);
  // Deletes the selected appointment unless refused.
  bool DeleteSelected();
  // The resource selection window ("Toon werknemers"); true when accepted.
  bool ShowResourcesDialog();

  // The day of a position in the view and the background menu, for tests.
  QMenu* MakeBackgroundMenu();
  // The rectangles of the shown appointments (index into the storage's
  // events), for tests and printing.
  QList<QPair<QRect, int>> EventRects() const;
  QWidget* Viewport() const;
  // The rectangle of the cell of a time (and person) in the viewport.
  QRect CellRect(const QDateTime& moment, int resource = -1) const;

 signals:
  void SelectionChanged();
  void Clicked();
  void EventsChanged();
  void VisibleDaysChanged();
  // The user's "Ga naar datum..." and the like moved the view.
  void EditingDone();

 private:
  friend class TSchedulerInhoud;
  void Bereken();
  void DagenZetten(const QDate& van, const QDate& tot);
  QScrollArea* scroll_ = nullptr;
  class TSchedulerInhoud* inhoud_ = nullptr;
  TSchedulerStorage* storage_ = nullptr;
  tSchedulerView view_ = svWeek;
  tSchedulerGroup group_ = sgResource;
  QDate eerste_, laatste_;
  QDateTime selStart_, selFinish_;
  int selResource_ = -1;
  int selEvent_ = -1;
  bool naarWerkdag_ = false;
};

// A month calendar bound to a scheduler: a click selects a day, a
// shift-click or a drag a span of days, which the scheduler then shows; the
// scheduler's days are marked.
class TSchedulerDateNavigator : public QCalendarWidget {
  Q_OBJECT
 public:
  explicit TSchedulerDateNavigator(QWidget* parent = nullptr);
  void SetScheduler(TScheduler* scheduler);
  QDate SelStart() const { return van_; }
  QDate SelFinish() const { return tot_; }
  void SelectRange(const QDate& van, const QDate& tot);

 signals:
  void SelectionChanged();

 private:
  void Markeren();
  QPointer<TScheduler> scheduler_;
  QDate van_, tot_;
  QDate gemarkeerdVan_, gemarkeerdTot_;
};

// The standard event editor ("Afspraak"). A derived editor overrides the
// two steps that move an appointment into the controls and back.
class TSchedulerEventEditor : public QDialog {
  Q_OBJECT
 public:
  explicit TSchedulerEventEditor(QWidget* parent = nullptr);
  ~TSchedulerEventEditor() override;

  // The appointment to edit and who it may belong to; with readOnly
  // nothing can be changed.
  void Laden(const TSchedulerEvent& event, const QList<TSchedulerStorage::TResource>& resources, bool readOnly);
  TSchedulerEvent Event() const { return event_; }
  // Whether the user chose to delete the appointment.
  bool VerwijderenGekozen() const { return verwijderen_; }

  QLineEdit* Edit_Onderwerp = nullptr;
  QLineEdit* Edit_Locatie = nullptr;
  QDateEdit* Date_Begin = nullptr;
  QTimeEdit* Time_Begin = nullptr;
  QDateEdit* Date_Einde = nullptr;
  QTimeEdit* Time_Einde = nullptr;
  QCheckBox* Check_HeleDag = nullptr;
  QComboBox* Combo_Label = nullptr;
  QComboBox* Combo_Werknemer = nullptr;
  QCheckBox* Check_Herinnering = nullptr;
  QSpinBox* Spin_HerinneringMinuten = nullptr;
  QCheckBox* Check_Voltooid = nullptr;
  QPlainTextEdit* Memo_Bericht = nullptr;
  QPushButton* Button_Terugkeerpatroon = nullptr;
  QPushButton* Button_Verwijderen = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Annuleren = nullptr;

 protected:
  // Moves the appointment into the controls, and the controls into it.
  virtual void EventNaarVelden(const TSchedulerEvent& event);
  virtual void VeldenNaarEvent(TSchedulerEvent& event);
  // The controls of a derived editor go here (below the standard ones).
  QWidget* Extra() const { return extra_; }
  // Whether the appointment being loaded may not be changed (already known
  // when EventNaarVelden runs).
  bool AlleenLezen() const { return readOnly_; }
  TSchedulerEvent event_;

 private:
  void Accepteren();
  void PatroonKiezen();
  bool verwijderen_ = false;
  bool readOnly_ = false;
  QWidget* extra_ = nullptr;
};

// Makes the editor the scheduler opens; the standard one until replaced.
using TSchedulerEventEditorFactory = std::function<std::unique_ptr<TSchedulerEventEditor>(QWidget* parent)>;
TSchedulerEventEditorFactory& SchedulerEventEditorFactory();

// The recurrence of an appointment ("Terugkeerpatroon"): daily, weekly on
// some weekdays, monthly or yearly, every n, with no end, an end after a
// number of times or on a date. Parts of a rule it does not offer are kept.
class TSchedulerRecurrenceDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TSchedulerRecurrenceDialog(QWidget* parent = nullptr);
  // The rule to edit (empty: a new weekly one) and the first start.
  void Laden(const QString& regel, const QDateTime& start);
  QString Regel() const;
  // Whether the user chose to remove the recurrence.
  bool PatroonVerwijderd() const { return verwijderd_; }

  QRadioButton* Radio_Dagelijks = nullptr;
  QRadioButton* Radio_Wekelijks = nullptr;
  QRadioButton* Radio_Maandelijks = nullptr;
  QRadioButton* Radio_Jaarlijks = nullptr;
  QSpinBox* Spin_Interval = nullptr;
  QList<QCheckBox*> Check_Dagen;  // Monday first
  QRadioButton* Radio_GeenEinde = nullptr;
  QRadioButton* Radio_NaAantal = nullptr;
  QSpinBox* Spin_Aantal = nullptr;
  QRadioButton* Radio_EindDatum = nullptr;
  QDateEdit* Date_Einde = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Annuleren = nullptr;
  QPushButton* Button_Verwijderen = nullptr;

 private:
  QStringList rest_;  // parts of the rule the window does not show
  bool verwijderd_ = false;
};

// Which people the scheduler shows.
class TSchedulerResourcesDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TSchedulerResourcesDialog(QWidget* parent = nullptr);
  void Laden(const QList<TSchedulerStorage::TResource>& resources);
  // The ids ticked.
  QList<int> Zichtbaar() const;
  QListWidget* List_Werknemers = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Annuleren = nullptr;
};

// The reminders that fell due: dismiss one or all, or snooze them.
class TSchedulerReminderWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TSchedulerReminderWindow(TSchedulerStorage& storage, QWidget* parent = nullptr);
  void Toevoegen(const QList<TSchedulerReminder>& reminders);
  const QList<TSchedulerReminder>& Herinneringen() const { return reminders_; }
  QListWidget* List_Herinneringen = nullptr;
  QPushButton* Button_Sluiten = nullptr;
  QPushButton* Button_AllesSluiten = nullptr;
  QComboBox* Combo_Uitstellen = nullptr;
  QPushButton* Button_Uitstellen = nullptr;

 private:
  void Afhandelen(bool alles);
  void Uitstellen();
  void Tonen();
  TSchedulerStorage& storage_;
  QList<TSchedulerReminder> reminders_;
};

// Prints the scheduler's days in the daily style: a page per day with its
// hours and the appointments of the people shown. The pages printed.
int SchedulerDagstijlAfdrukken(TScheduler& scheduler, QPagedPaintDevice& apparaat);

}  // namespace brevanto
