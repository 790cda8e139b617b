#pragma once
// The PIN dialog: one card payment of the checkout, always on top. The
// attempt itself runs in pin::TPinTransactie; the dialog shows its status
// lines, buttons and activity, and turns "&Stoppen", Esc and the window's
// close button into the attempt's stop while a transaction waits.

#include "foundation/U_BaseForm.h"
#include "foundation/U_Currency.h"
#include "till/U_PinBetaling.h"

#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace brevanto {

class TPinDialoog : public TBaseForm, public pin::IPinWeergave {
  Q_OBJECT

 public:
  explicit TPinDialoog(QWidget* owner = nullptr);
  ~TPinDialoog() override;

  // The merchant reference (the sale number) and the amount; reads the
  // link setting and, for the web service, the till's credentials.
  void SetSettings(const QString& cReference, Currency cAmount);
  // Settles the sale's earlier attempts, then records and runs a new one.
  void ExecuteTransaction();
  bool StartPinTransaction(QString& status, QString& message, QString& replyRef);
  void PollPinTransactionStatus();
  bool CancelPinTransaction(const QString& transactionRef);
  pin::rPinAntwoord PostSoapRequest(pin::tPinOperatie operatie, const QString& transactionRef);
  QString SignRequest(const QList<pin::rPinVeld>& velden) const;
  static QString ConvertTerminalTicket(const QString& ticket) { return pin::ConvertTerminalTicket(ticket); }
  // Wakes the payment terminal after an accepted start (settings 271, 272);
  // the payment does not depend on it.
  void TriggerPaymentTerminal(const QString& cAdres, const QString& cPoort);

  // The attempt with the fields by their names (gAmount, gReference, ...,
  // SuccessTransactionAmount, Ticket).
  pin::TPinTransactie& Transactie() { return *transactie_; }
  Currency SuccessTransactionAmount() const { return transactie_->SuccessTransactionAmount; }
  QString Ticket() const { return transactie_->Ticket; }
  // Whether an attempt is running now (a stop is then what closing does).
  bool Loopt() const { return loopt_; }
  // The caller counted the sale's earlier paid attempts itself: they are not
  // taken as this payment.
  bool EerdereVerrekend = false;
  // Replaces the settings read from the administration (tests shorten the
  // time-outs; the road stays the same).
  void InstellingenAanpassen(const std::function<void(pin::rPinInstellingen&)>& aanpassing);

  // --- IPinWeergave ---
  void Regel(int regel, const QString& tekst) override;
  void Knoppen(pin::tPinKnoppen knoppen) override;
  void Activiteit(pin::tPinActiviteit activiteit) override;
  void RodeBalk(bool zichtbaar) override;
  void Wachten(bool aan) override;

  QLabel* Label_Bedrag = nullptr;
  QLabel* Label_Line1 = nullptr;
  QLabel* Label_Line2 = nullptr;
  QLabel* Label_Line3 = nullptr;
  QPushButton* Button_Opnieuw = nullptr;
  QPushButton* Button_Stoppen = nullptr;
  QPushButton* Button_Sluiten = nullptr;
  QLabel* Image_Waarschuwing = nullptr;
  QLabel* ActivityIndicator = nullptr;
  QFrame* Shape_DeclinedWarning = nullptr;
  QTimer* Timer_Start = nullptr;

  void FormShow() override;
  void done(int result) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Button_StoppenClick();
  void Button_OpnieuwClick();
  void Afgelopen();
  void Animeren();
  class TRijen;
  pin::rPinInstellingen instellingen_;
  std::unique_ptr<TRijen> rijen_;
  std::unique_ptr<pin::TPinTransactie> transactie_;
  QString reference_;
  Currency amount_;
  int pintype_ = 0;
  int verkoophandelingnr_ = 0;
  bool loopt_ = false;
  bool sluitenNaLoop_ = false;
  // Message 31900 while the terminal's address is refused; empty otherwise.
  QString triggerMelding_;
  pin::tPinActiviteit activiteit_ = pin::tPinActiviteit::paWerken;
  int fase_ = 0;
  bool cursor_ = false;
  QTimer* animatie_ = nullptr;
};

extern TPinDialoog* PinDialoog;

// The card payment of the checkout: returns the amount paid and sets the
// ticket (left as it was when the link is off). The sale's earlier attempts
// are settled first: a payment that completed after its answer was lost is
// returned without a new charge, and nothing new starts while an earlier
// attempt's outcome is unknown. With cEerdereVerrekend the caller has counted
// the earlier paid attempts already and cAmount is what is still to be
// charged: a new attempt runs for it (still none while one is unknown).
Currency RunPinPayment(const QString& cReference, QString& vTicket, Currency cAmount, bool cEerdereVerrekend = false);

}  // namespace brevanto
