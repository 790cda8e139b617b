#pragma once
// The clean-up of customers who asked to be forgotten: their personal data in
// the customer rows, their addresses, contact persons and subscriptions
// overwritten with empty values or neutral placeholders, and their notes,
// tasks, appointments, free-field values, contact documents and insurer
// claims deleted, while the customer rows, their numbers, sales, invoices and
// archived sales documents stay. At most 20 customers at a time.
//
// The whole clean-up is one transaction: it is done completely or, when
// anything fails, not at all (a half-anonymised customer would look done).
// The contact documents' folders are removed after the commit.

#include "platform/db/U_DbValue.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTimer;

namespace brevanto {

class TDbConnection;

inline constexpr int kOpschoonOnderdelen = 15;
inline constexpr int kOpschonenMaximum = 20;
// The parts in the order of the window's check group.
enum tOpschoonOnderdeel : int {
  ooNamen,
  ooAdressen,
  ooTelefoonEmailWebsite,
  ooRekeningKredietBetaalinfo,
  ooBtwKvk,
  ooAanmeldingen,
  ooContactmomenten,
  ooBijzonderheden,
  ooTaken,
  ooAgenda,
  ooVrijeVelden,
  ooOnlineAccount,
  ooAffiliates,
  ooAbonnementen,
  ooDeclaraties,
};
// The captions of the parts, in that order.
QStringList OpschoonOnderdeelBijschriften();

// One column's new value: an SQL expression over the row's own columns with
// "?" for the bound values (a placeholder is the bound word followed by the
// row's number as text).
struct rOpschoonToewijzing {
  QString kolom;
  QString expressie;
  QList<TDbValue> waarden;
};

// What the ticked parts do, as the statements' pieces.
struct rOpschoonPlan {
  QList<rOpschoonToewijzing> klanten;
  QList<rOpschoonToewijzing> contactpersonen;
  QList<rOpschoonToewijzing> adressen;
  QList<rOpschoonToewijzing> abonnementen;
  bool contactmomenten = false;
  bool taken = false;
  bool agenda = false;
  bool vrijeVelden = false;
  bool declaraties = false;
  bool Leeg() const;
};

// From the ticked parts (and the translation of the placeholder words) to
// the plan: each column once, a later part's value over an earlier one.
rOpschoonPlan OpschoonPlanMaken(const std::array<bool, kOpschoonOnderdelen>& aangevinkt,
                                const std::function<QString(const QString&)>& vertaal);

struct rOpschoonUitkomst {
  bool gelukt = false;
  QString fout;                // why nothing was changed
  QStringList nietVerwijderd;  // contact-document folders that stayed
  qint64 klantenBijgewerkt = 0;
};
// Runs the plan for the customers in one transaction; the contact
// documents' folders go after the commit.
rOpschoonUitkomst KlantenOpschonen(TDbConnection& db, const QList<int>& klantnummers, const rOpschoonPlan& plan);

class TKlantOpschonenDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TKlantOpschonenDialoog(QWidget* owner = nullptr);

  // The customers of the customers window's selection.
  QList<int> Klantnummers;
  // Whether the last accept cleaned up.
  bool Opgeschoond = false;

  QRadioButton* Radio_Volledig = nullptr;
  QRadioButton* Radio_Deels = nullptr;
  QGroupBox* Group_Onderdelen = nullptr;
  std::array<QCheckBox*, kOpschoonOnderdelen> Check_Onderdeel{};
  QPushButton* Button_Accepteren = nullptr;
  QPushButton* Button_Annuleren = nullptr;
  QTimer* Timer1 = nullptr;

  std::array<bool, kOpschoonOnderdelen> Aangevinkt() const;
  void Action_AccepterenExecute();
  // Escape and the close box answer as "Annuleren".
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void KeuzeVeranderd();
  void Timer1Timer();
};

// The window while it is shown.
extern TKlantOpschonenDialoog* KlantOpschonenDialoog;
// The customers window's "Opschonen" command: the window for these customers;
// true when they were cleaned up (the caller then reloads its list).
bool KlantenOpschonenUitvoeren(QWidget* parent, const QList<int>& klantnummers);

}  // namespace brevanto
