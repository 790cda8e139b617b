#pragma once
// The agenda's appointment editor ("Afspraak"): the scheduler's standard
// editor with the appointment's customer. The customer is looked up among
// every customer by its company name and stored as the appointment's
// Contactnummer (empty when none); "Klanten" opens the customers window on
// it. A new appointment made for the current customer
// (AgendaEventEditorKlantnr) starts with that customer, on today when it has
// no date, and every appointment belongs to an employee: one without gets
// the logged-in employee. Made the scheduler's editor at program start, so
// every appointment the agenda opens uses it.

#include "platform/ui/U_Scheduler.h"

class QAction;
class QToolButton;

namespace brevanto {

class TDBLookupEdit;

class TSchedulerEventEditorDialoog : public TSchedulerEventEditor {
  Q_OBJECT

 public:
  explicit TSchedulerEventEditorDialoog(QWidget* parent = nullptr);
  // The preset customer is meant for the one appointment it was set for:
  // it goes when the editor closes, saved or cancelled.
  ~TSchedulerEventEditorDialoog() override;

  TDBLookupEdit* Lookup_Klant = nullptr;
  QAction* Action_Klant_Verwijderen = nullptr;
  QAction* Action_Klant_Klanten = nullptr;
  QToolButton* btnKlantVerwijderen = nullptr;
  QToolButton* btnKlanten = nullptr;

  void Action_Klant_VerwijderenExecute();
  void Action_Klant_KlantenExecute();

 public slots:
  void done(int r) override;

 protected:
  void EventNaarVelden(const TSchedulerEvent& event) override;
  void VeldenNaarEvent(TSchedulerEvent& event) override;

 private:
  void KnoppenBijwerken();
};

// Makes this editor the one the scheduler opens for every appointment.
void AfspraakEditorRegistreren();

}  // namespace brevanto
