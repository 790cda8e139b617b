/*
 * Runs one card payment in an on-top dialog and hands the amount paid and the ticket back to the
 * checkout. RunPinPayment builds the dialog and calls SetSettings, which rebuilds the row writer
 * and the transaction; FormShow starts a half-second timer whose tick enters ExecuteTransaction.
 * That settles earlier attempts of the sale, then runs the new one, which reports back through
 * Regel, Knoppen, Activiteit, RodeBalk and Wachten. loopt_ marks that stretch: a second start is
 * ignored and a close becomes a stop request. Afgelopen then closes the dialog or leaves it open
 * for another try.
 */
#include "till/D_PinDialoog.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/db/U_DbConnection.h"
#include "till/U_BetaalterminalTrigger.h"
#include "till/U_PinRijen.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace brevanto {

// Serves as the form slot RunDialog works with. The destructor clears it when it still points at
// the dying dialog, so a null test after the run tells whether there is a dialog to read.
TPinDialoog* PinDialoog = nullptr;

namespace {

QString Woord(const char* tekst) {
  return WoordSnelVertalen(QString::fromUtf8(tekst));
}

// Gives 0 when the module, its table, an open cursor or a row is missing; ExecuteTransaction takes
// 0 as "no sale" and skips the check of earlier attempts.
int HuidigeVerkoop() {
  if (!DataMod_Ord || !DataMod_Ord->Verkoophandelingen_Table)
    return 0;
  TMBTable& verkoop = *DataMod_Ord->Verkoophandelingen_Table;
  return verkoop.Active() && !verkoop.IsEmpty() ? verkoop.FieldByName(QStringLiteral("Nummer")).AsInteger() : 0;
}

QString Titel() {
  return QApplication::applicationDisplayName();
}

}  // namespace

// The rows through the data module: the attempt is recorded for the current
// sale by Create_PinTransaction.
class TPinDialoog::TRijen : public pin::IPinRijen {
 public:
  explicit TRijen(int verkoophandelingnr) : verkoophandelingnr_(verkoophandelingnr) {}
  // Returns false without a data module, so the caller learns that no row was recorded. The amount
  // comes third here but goes last into Create_PinTransaction.
  bool Aanmaken(const QString& reference, int pintype, Currency bedrag, QString& transactionRef,
                int& internNr) override {
    return DataMod_Ord && DataMod_Ord->Create_PinTransaction(reference, pintype, transactionRef, internNr, bedrag);
  }
  // Writes the outcome under the sale number fixed at construction, so a header table that has
  // moved to another sale in the meantime does not redirect it.
  void Uitkomst(int internNr, int uitkomst, int status, const QString& message, const QString& ticket) override {
    pin::PinRijUitkomst(DataMod_Ord->EDBDatabase.Connection(), verkoophandelingnr_, internNr, uitkomst, status, message,
                        ticket);
  }

 private:
  int verkoophandelingnr_;
};

TPinDialoog::TPinDialoog(QWidget* owner) : TBaseForm(owner) {
  setObjectName(QStringLiteral("PinDialoog"));
  setWindowTitle(QStringLiteral("PIN"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  setMinimumSize(420, 260);

  auto* hoofd = new QVBoxLayout(this);
  Label_Bedrag = new QLabel(this);
  Label_Bedrag->setObjectName(QStringLiteral("Label_Bedrag"));
  QFont groot = Label_Bedrag->font();
  groot.setPointSizeF(groot.pointSizeF() * 2);
  groot.setBold(true);
  Label_Bedrag->setFont(groot);
  Label_Bedrag->setAlignment(Qt::AlignCenter);
  hoofd->addWidget(Label_Bedrag);

  auto* midden = new QHBoxLayout;
  Image_Waarschuwing = new QLabel(this);
  Image_Waarschuwing->setObjectName(QStringLiteral("Image_Waarschuwing"));
  Image_Waarschuwing->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  Image_Waarschuwing->setFixedSize(40, 40);
  Image_Waarschuwing->hide();
  ActivityIndicator = new QLabel(this);
  ActivityIndicator->setObjectName(QStringLiteral("ActivityIndicator"));
  ActivityIndicator->setFixedSize(40, 40);
  ActivityIndicator->setAlignment(Qt::AlignCenter);
  midden->addWidget(Image_Waarschuwing);
  midden->addWidget(ActivityIndicator);
  auto* regels = new QVBoxLayout;
  Label_Line1 = new QLabel(this);
  Label_Line1->setObjectName(QStringLiteral("Label_Line1"));
  QFont vet = Label_Line1->font();
  vet.setPointSizeF(vet.pointSizeF() * 1.4);
  vet.setBold(true);
  Label_Line1->setFont(vet);
  Label_Line2 = new QLabel(this);
  Label_Line2->setObjectName(QStringLiteral("Label_Line2"));
  Label_Line3 = new QLabel(this);
  Label_Line3->setObjectName(QStringLiteral("Label_Line3"));
  for (QLabel* l : {Label_Line1, Label_Line2, Label_Line3}) {
    l->setWordWrap(true);
    regels->addWidget(l);
  }
  midden->addLayout(regels, 1);
  hoofd->addLayout(midden, 1);

  auto* knoppen = new QHBoxLayout;
  Button_Opnieuw = new QPushButton(QStringLiteral("&Opnieuw"), this);
  Button_Opnieuw->setObjectName(QStringLiteral("Button_Opnieuw"));
  Button_Stoppen = new QPushButton(QStringLiteral("&Stoppen"), this);
  Button_Stoppen->setObjectName(QStringLiteral("Button_Stoppen"));
  Button_Sluiten = new QPushButton(QStringLiteral("S&luiten"), this);
  Button_Sluiten->setObjectName(QStringLiteral("Button_Sluiten"));
  for (QPushButton* b : {Button_Opnieuw, Button_Stoppen, Button_Sluiten}) {
    // Qt makes push buttons in a dialog auto-default, which lets Enter press one. With both
    // switches off a stray Enter, from a barcode scanner for instance, cannot stop or restart a
    // payment.
    b->setAutoDefault(false);
    b->setDefault(false);
    knoppen->addWidget(b);
  }
  hoofd->addLayout(knoppen);
  Shape_DeclinedWarning = new QFrame(this);
  Shape_DeclinedWarning->setObjectName(QStringLiteral("Shape_DeclinedWarning"));
  Shape_DeclinedWarning->setFixedHeight(12);
  Shape_DeclinedWarning->setStyleSheet(QStringLiteral("background-color: #d01010;"));
  Shape_DeclinedWarning->hide();
  hoofd->addWidget(Shape_DeclinedWarning);

  connect(Button_Stoppen, &QPushButton::clicked, this, [this] { Button_StoppenClick(); });
  connect(Button_Opnieuw, &QPushButton::clicked, this, [this] { Button_OpnieuwClick(); });
  connect(Button_Sluiten, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

  // Single shot, so one show gives one start. The half second lets the window appear before the
  // attempt occupies the thread.
  Timer_Start = new QTimer(this);
  Timer_Start->setSingleShot(true);
  Timer_Start->setInterval(500);
  connect(Timer_Start, &QTimer::timeout, this, [this] { ExecuteTransaction(); });
  animatie_ = new QTimer(this);
  animatie_->setInterval(150);
  connect(animatie_, &QTimer::timeout, this, [this] { Animeren(); });

  instellingen_ = pin::PinInstellingenVanKassa();
  // The transaction is handed *rijen_, so the row writer has to exist first. Sale number 0 is a
  // placeholder until SetSettings puts in the real one; Transactie() and Ticket() have an object
  // to read meanwhile.
  rijen_ = std::make_unique<TRijen>(0);
  transactie_ = std::make_unique<pin::TPinTransactie>(instellingen_, *this, *rijen_, pin::PinClient());
  // Comes last in the constructor: Knoppen disables the three buttons and Activiteit starts
  // animatie_, so the widgets and that timer must exist by now.
  Knoppen(pin::tPinKnoppen::pkBezig);
  Activiteit(pin::tPinActiviteit::paWerken);
}

TPinDialoog::~TPinDialoog() {
  // Takes back the busy cursor if a request was still waiting. Qt's override cursor belongs to the
  // whole application and would otherwise outlive the dialog.
  Wachten(false);
  if (PinDialoog == this)
    PinDialoog = nullptr;
}

// Applies the change to the dialog's own copy of the settings and builds a new transaction from
// it. The new object starts without reference, amount, type and trigger, so these are set again.
// Call it between attempts, because the old transaction goes away together with its ticket and
// amount paid.
void TPinDialoog::InstellingenAanpassen(const std::function<void(pin::rPinInstellingen&)>& aanpassing) {
  aanpassing(instellingen_);
  transactie_ = std::make_unique<pin::TPinTransactie>(instellingen_, *this, *rijen_, pin::PinClient());
  transactie_->gReference = reference_;
  transactie_->gAmount = amount_;
  transactie_->gPINtype = pintype_;
  transactie_->trigger = [this](const QString& a, const QString& p) { TriggerPaymentTerminal(a, p); };
}

void TPinDialoog::SetSettings(const QString& cReference, Currency cAmount) {
  reference_ = cReference;
  amount_ = cAmount;
  Label_Bedrag->setText(FormatFloat(u"#,##0.00", cAmount, UserFormatSettings()));
  // Setting value 1 gives pintype_ 1, and other values give 0; a setting of 2 therefore also gives
  // 0. With 0 ExecuteTransaction skips the earlier attempts of the sale.
  const int soort = InstellingNrOphalenInt(tInstellingNr::POS_PIN_Connection, QString(), 0);
  pintype_ = soort == 1 ? 1 : 0;
  verkoophandelingnr_ = HuidigeVerkoop();
  instellingen_ = pin::PinInstellingenVanKassa();
  // The existing transaction was built on the row writer replaced here. The empty adjustment on
  // the next line rebuilds it straight away, so nothing that uses the transaction may come between
  // the two.
  rijen_ = std::make_unique<TRijen>(verkoophandelingnr_);
  InstellingenAanpassen([](pin::rPinInstellingen&) {});
}

void TPinDialoog::FormShow() {
  TBaseForm::FormShow();
  Timer_Start->start();
}

void TPinDialoog::ExecuteTransaction() {
  // Regel processes events while an attempt runs, so a click or a timer tick can arrive here a
  // second time; it must not start a second charge.
  if (loopt_)
    return;
  loopt_ = true;
  sluitenNaLoop_ = false;
  triggerMelding_.clear();
  RodeBalk(false);
  // Earlier attempts of the sale first: one that was paid after all is
  // taken instead of a new charge, and while one is unknown nothing starts.
  if (pintype_ == 1 && verkoophandelingnr_ > 0) {
    // pkBezig disables the three buttons during the check. Esc or the window's close button still
    // reaches done, which turns it into a stop request because loopt_ is set.
    Knoppen(pin::tPinKnoppen::pkBezig);
    Activiteit(pin::tPinActiviteit::paWerken);
    Regel(1, Woord("Eerdere betalingen controleren"));
    Regel(2, QString());
    Regel(3, QString());
    TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
    QList<pin::rPinRij> rijen = pin::PinRijenVanVerkoop(db, verkoophandelingnr_);
    pin::TPinRijenDb schrijver(db, verkoophandelingnr_);
    const pin::rPinBetalingen eerder = pin::Afrekenen(instellingen_, rijen, schrijver, pin::PinClient());
    // Say 25.00 turns out to be paid already. With EerdereVerrekend false that amount and its
    // tickets become this payment and the dialog closes without a new charge; with true the caller
    // has counted it, and a new attempt for amount_ follows.
    if (!eerder.betaald.IsZero() && !EerdereVerrekend) {
      transactie_->SuccessTransactionAmount = eerder.betaald;
      transactie_->Ticket = eerder.tickets.join(QChar(13));
      // Must be cleared before done, which would otherwise treat the close as a stop and keep the
      // dialog open.
      loopt_ = false;
      done(QDialog::Accepted);
      return;
    }
    // Returns before a new attempt is recorded. pkGestopt enables "&Opnieuw", and pressing it goes
    // through this same check again, so an outcome that has become known by then lets the payment
    // go on.
    if (eerder.onbekend) {
      Knoppen(pin::tPinKnoppen::pkGestopt);
      Activiteit(pin::tPinActiviteit::paWaarschuwing);
      Regel(1, Woord("Fout bij het starten van de transactie"));
      Regel(3, GeefBericht(QString::number(pin::kMeldingEerdereOnbekend)));
      loopt_ = false;
      ShowMessageDialog(Titel(), pin::kMeldingEerdereOnbekend, QString(), QString(), kMsgWaarschuwing);
      return;
    }
  }
  // Clears the stop of an earlier round; Button_StoppenClick ignores clicks as long as this flag
  // is set.
  transactie_->gClosing = false;
  transactie_->ExecuteTransaction(reference_, amount_, pintype_);
  // The order matters: Afgelopen may call done, and done refuses to close while loopt_ is set.
  loopt_ = false;
  Afgelopen();
}

// Shows the closing message first and then decides. With 12.50 asked and 12.50 paid the dialog
// closes as accepted. With another outcome or amount it closes as rejected if a stop was
// requested, and otherwise stays open so the cashier can try again.
void TPinDialoog::Afgelopen() {
  pin::TPinTransactie& t = *transactie_;
  if (const int melding = t.SlotMelding(); melding != 0) {
    const quint8 soort = melding == pin::kMeldingGeannuleerd ? kMsgInformatie : kMsgWaarschuwing;
    ShowMessageDialog(Titel(), melding, QString(), QString(), soort);
  }
  if (t.Uitkomst() == pin::puBetaald && t.SuccessTransactionAmount == t.gAmount)
    done(QDialog::Accepted);
  else if (t.gClosing || sluitenNaLoop_)
    done(QDialog::Rejected);
}

bool TPinDialoog::StartPinTransaction(QString& status, QString& message, QString& replyRef) {
  return transactie_->StartPinTransaction(status, message, replyRef);
}

void TPinDialoog::PollPinTransactionStatus() {
  transactie_->PollPinTransactionStatus();
}

bool TPinDialoog::CancelPinTransaction(const QString& transactionRef) {
  return transactie_->CancelPinTransaction(transactionRef);
}

pin::rPinAntwoord TPinDialoog::PostSoapRequest(pin::tPinOperatie operatie, const QString& transactionRef) {
  return transactie_->PostSoapRequest(operatie, transactionRef);
}

// Qt stacks override cursors, so cursor_ remembers whether this dialog has pushed one. Repeated
// calls with the same value then push or pop nothing extra.
void TPinDialoog::Wachten(bool aan) {
  // The busy cursor while a request waits; the stop stays clickable.
  if (aan && !cursor_)
    QApplication::setOverrideCursor(Qt::BusyCursor);
  else if (!aan && cursor_)
    QApplication::restoreOverrideCursor();
  cursor_ = aan;
}

QString TPinDialoog::SignRequest(const QList<pin::rPinVeld>& velden) const {
  return transactie_->SignRequest(velden);
}

void TPinDialoog::TriggerPaymentTerminal(const QString& cAdres, const QString& cPoort) {
  triggerMelding_.clear();
  rTerminalTriggerOpties opties = TerminalTriggerOptiesUitInstellingen();
  // The cashier sees that the terminal was not woken; the payment goes on.
  const QPointer<TPinDialoog> dialoog(this);
  // The refusal may be reported after the dialog has gone, hence the guarded pointer. The text is
  // kept in triggerMelding_ and shown at once if the third line is empty; a status text already
  // there stays, and Regel brings the message back when that line is emptied.
  opties.Geweigerd = [dialoog](const QString& host, const QString& adres) {
    if (!dialoog)
      return;
    dialoog->triggerMelding_ = GeefBericht(QStringLiteral("31900"), host, adres);
    if (dialoog->Label_Line3->text().isEmpty())
      dialoog->Label_Line3->setText(dialoog->triggerMelding_);
  };
  WakeBetaalterminal(cAdres, cPoort, opties);
}

void TPinDialoog::Button_StoppenClick() {
  // A stop already under way is not sent twice.
  if (transactie_->gClosing)
    return;
  if (loopt_) {
    // The running attempt ends its waiting request and sends the cancel;
    // the dialog closes when it has.
    transactie_->Stoppen();
    sluitenNaLoop_ = true;
    return;
  }
  // Without a running attempt there is nothing to cancel, so the dialog closes at once.
  transactie_->gClosing = true;
  done(QDialog::Rejected);
}

void TPinDialoog::Button_OpnieuwClick() {
  ExecuteTransaction();
}

// Buttons, Esc and the window's close button come together here. While loopt_ is set the given
// result is dropped, and Afgelopen closes the dialog later with a result of its own.
void TPinDialoog::done(int result) {
  // Closing while a transaction waits is a stop: the terminal is never left
  // with a transaction the till no longer follows.
  if (loopt_) {
    Button_StoppenClick();
    return;
  }
  TBaseForm::done(result);
}

void TPinDialoog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    done(QDialog::Rejected);
    return;
  }
  // Enter chooses no button: the dialog has no default.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  TBaseForm::keyPressEvent(event);
}

// A number other than 1 or 2 lands on the third line.
void TPinDialoog::Regel(int regel, const QString& tekst) {
  QLabel* l = regel == 1 ? Label_Line1 : regel == 2 ? Label_Line2 : Label_Line3;
  // While the attempt waits, an empty third line keeps saying that the
  // terminal's address was refused.
  l->setText(regel == 3 && tekst.isEmpty() && Loopt() ? triggerMelding_ : tekst);
  // The attempt occupies the thread, so events are processed here to paint the text and let a
  // click on "&Stoppen" through. This is what makes the loopt_ guards necessary.
  QCoreApplication::processEvents();
}

void TPinDialoog::Knoppen(pin::tPinKnoppen knoppen) {
  // pkLopend leaves the stop button usable, pkGestopt the other two; in the remaining state the
  // three are disabled.
  Button_Stoppen->setEnabled(knoppen == pin::tPinKnoppen::pkLopend);
  Button_Sluiten->setEnabled(knoppen == pin::tPinKnoppen::pkGestopt);
  Button_Opnieuw->setEnabled(knoppen == pin::tPinKnoppen::pkGestopt);
  // Focus stays on a button the cashier can press.
  QPushButton* focus = knoppen == pin::tPinKnoppen::pkLopend    ? Button_Stoppen
                       : knoppen == pin::tPinKnoppen::pkGestopt ? Button_Sluiten
                                                                : nullptr;
  // Skipped before the first show, when the constructor calls this.
  if (focus && isVisible())
    focus->setFocus();
}

void TPinDialoog::Activiteit(pin::tPinActiviteit activiteit) {
  activiteit_ = activiteit;
  const bool waarschuwing = activiteit == pin::tPinActiviteit::paWaarschuwing;
  Image_Waarschuwing->setVisible(waarschuwing);
  ActivityIndicator->setVisible(!waarschuwing);
  if (waarschuwing)
    animatie_->stop();
  else
    animatie_->start();
  // Draws the first frame now instead of after the timer's 150 ms.
  Animeren();
}

void TPinDialoog::Animeren() {
  // Two looks: dots running across while the till works, dots falling while
  // it waits for the customer.
  static const char16_t* const kHorizontaal[] = {u"\u25cf\u2219\u2219", u"\u2219\u25cf\u2219", u"\u2219\u2219\u25cf"};
  static const char16_t* const kZwaarte[] = {u"\u02d9", u"\u00b7", u".", u"\u00b7"};
  // Twelve is a multiple of both 3 and 4, so neither animation jumps at the wrap: phase 11 shows
  // frame 2 of the running dots or frame 3 of the falling ones, and phase 0 shows frame 0 of both.
  fase_ = (fase_ + 1) % 12;
  if (activiteit_ == pin::tPinActiviteit::paWerken)
    ActivityIndicator->setText(QString::fromUtf16(kHorizontaal[fase_ % 3]));
  else if (activiteit_ == pin::tPinActiviteit::paWachten)
    ActivityIndicator->setText(QString::fromUtf16(kZwaarte[fase_ % 4]).repeated(3));
}

void TPinDialoog::RodeBalk(bool zichtbaar) {
  Shape_DeclinedWarning->setVisible(zichtbaar);
}

// With the link off it returns zero and leaves vTicket untouched. Otherwise it runs the dialog
// without letting RunDialog free it, because the amount and the ticket still have to be read from
// it afterwards.
Currency RunPinPayment(const QString& cReference, QString& vTicket, Currency cAmount, bool cEerdereVerrekend) {
  if (InstellingNrOphalenInt(tInstellingNr::POS_PIN_Connection, QString(), 0) == 0)
    return Currency();
  RunDialog(
      FormSlot(PinDialoog),
      [&](QWidget* owner) -> QDialog* {
        auto* d = new TPinDialoog(owner);
        d->SetSettings(cReference, cAmount);
        d->EerdereVerrekend = cEerdereVerrekend;
        return d;
      },
      false, 0);
  if (!PinDialoog)
    return Currency();
  // The amount comes from the transaction and not from the dialog result, so it is returned
  // however the dialog was closed. Both values must be read before the delete.
  const Currency betaald = PinDialoog->SuccessTransactionAmount();
  vTicket = PinDialoog->Ticket();
  delete PinDialoog;
  PinDialoog = nullptr;
  return betaald;
}

}  // namespace brevanto
