#pragma once
// Card payment at the till through the payment provider's web ECR service,
// without any window: the request envelopes and their signatures, the reading
// of the service's replies, the terminal's ticket as plain receipt text, and
// one attempt as a state machine that a dialog (or a test) watches through
// IPinWeergave.
//
// Why it is built this way:
// - A card may be charged by the terminal while the answer to the till is
//   lost. An attempt therefore never ends as "not paid" on a missing answer:
//   only the service's own answer ends it, or the cashier's stop followed by
//   a cancel; a stop whose cancel is not confirmed ends with the outcome
//   unknown, and the next attempt of the sale asks the service first
//   (PinBetalingenVanVerkoop), so a retry never charges a card twice.
// - Every field value is XML-escaped in the envelope, while the signature is
//   over the raw values, which is what the service verifies.
// - Amounts are Currency; the amount text always has two decimals and ".".

#include "foundation/U_Currency.h"
#include "platform/net/U_HttpClient.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace brevanto {

namespace pin {

enum class tPinOperatie { poStart, poStatus, poAnnuleren };
QString OperatieNaam(tPinOperatie operatie);

// Messages of the card payment (transmessages.xml).
inline constexpr int kMeldingTerminalBezet = 31140;      // the terminal stayed busy with another transaction
inline constexpr int kMeldingGeannuleerd = 31141;        // the cashier stopped the transaction
inline constexpr int kMeldingNietIngesteld = 31920;      // no payment service host or signing key
inline constexpr int kMeldingSleutelOnleesbaar = 31921;  // no unencrypted private key in the PEM text
inline constexpr int kMeldingSleutelZwak = 31922;        // not RSA, or fewer than 2048 bits
inline constexpr int kMeldingOnverzendbaar = 31923;      // a value the signed text cannot carry
inline constexpr int kMeldingEerdereOnbekend = 31924;    // an earlier attempt of the sale has no known outcome
inline constexpr int kMeldingUitkomstOnbekend = 31925;   // stopped, but the cancel was not confirmed
inline constexpr int kMeldingGeenKassaLogin = 31926;     // no till chosen, or the till has no PIN login

// --- the signing key ----------------------------------------------------------------

enum class tSleutelFout { sfGeen, sfOnleesbaar, sfGeenRsa, sfTeKort };

// An RSA private key read from PEM text (PKCS#8 or the traditional RSA form).
// An encrypted PEM, a public key, anything but RSA and RSA below 2048 bits
// are refused.
class TPinSleutel {
 public:
  static std::unique_ptr<TPinSleutel> Laden(const QByteArray& pem, tSleutelFout* fout = nullptr);
  ~TPinSleutel();
  TPinSleutel(const TPinSleutel&) = delete;
  TPinSleutel& operator=(const TPinSleutel&) = delete;

  // RSA, SHA-256, PKCS#1 v1.5 over the bytes; empty when signing failed.
  QByteArray Onderteken(const QByteArray& data) const;
  // SHA-256 of the public half (its DER SubjectPublicKeyInfo), as lower-case
  // hex pairs joined by ":".
  QString Vingerafdruk() const;
  int Bits() const;

  static constexpr int kMinimumBits = 2048;

 private:
  struct rImpl;
  explicit TPinSleutel(std::unique_ptr<rImpl> impl);
  std::unique_ptr<rImpl> impl_;
};

// The message number for a key refusal (0 for sfGeen).
int SleutelMelding(tSleutelFout fout);

// --- requests ---------------------------------------------------------------------

struct rPinVeld {
  QString naam;
  QString waarde;
};

// The amount as the service takes it: two decimals, ".", no grouping.
QString BedragTekst(Currency bedrag);

// The fields of a request in the order the service expects, without the
// signature.
QList<rPinVeld> StartVelden(const QString& login, const QString& sid, const QString& transactionRef,
                            const QString& merchantRef, Currency bedrag);
QList<rPinVeld> StatusVelden(const QString& login, const QString& sid, const QString& transactionRef);
QList<rPinVeld> AnnuleerVelden(const QString& login, const QString& sid, const QString& transactionRef);
QList<rPinVeld> Velden(tPinOperatie operatie, const QString& login, const QString& sid, const QString& transactionRef,
                       const QString& merchantRef, Currency bedrag);

// The raw values joined by ";" (the start's text therefore ends with ";" and
// the empty callback address).
QString TeOndertekenenTekst(const QList<rPinVeld>& velden);
// The signed text in Windows-1252; nothing when a value holds a character
// that code page lacks (the service would verify other bytes).
std::optional<QByteArray> TeOndertekenenBytes(const QList<rPinVeld>& velden);

// The base of the service: "https://" and the host.
QString ServiceBasis(const QString& host);
QString ServiceNamespace(const QString& basis);
QString OperatieUrl(const QString& basis, tPinOperatie operatie);
QByteArray SoapAction(const QString& basis, tPinOperatie operatie);

// The envelope on one line: the fields, then the signature, every value
// escaped.
QByteArray Envelop(const QString& basis, tPinOperatie operatie, const QList<rPinVeld>& velden,
                   const QString& handtekening);

// --- replies ------------------------------------------------------------------------

inline constexpr qint64 kMaxAntwoordBytes = qint64(1) << 20;

struct rPinAntwoord {
  // A reply that counts: status 200, a body, well-formed XML without a
  // document type, the result element found and a status that is a number.
  bool bruikbaar = false;
  // The result element was found (a cancel's reply without it leaves the
  // display as it is).
  bool resultaatGevonden = false;
  int status = -1;
  QString statusTekst;
  // Why the reply does not count (for the status lines and the row).
  QString fout;
  QHash<QString, QString> velden;  // by the field's name as asked
  QString Veld(const QString& naam) const { return velden.value(naam); }
};

// Reads the fields of the operation's result element (each by its name, else
// its lower-case name; a missing one is empty).
rPinAntwoord LeesAntwoord(const QString& basis, tPinOperatie operatie, int httpStatus, const QByteArray& body);

// The terminal's ticket mark-up as plain receipt text.
QString ConvertTerminalTicket(QString ticket);

// --- one attempt --------------------------------------------------------------------

// What the rows say about an attempt (pintransactions.outcome).
enum tPinUitkomst : int {
  puBezig = 0,
  puBetaald = 1,
  puNietBetaald = 2,
  puGeannuleerd = 3,
  puOnbekend = 4,
  puOnbetrouwbaar = 5,
};

// Status written where the service gave none (shown as "99*").
inline constexpr int kStatusGeenAntwoord = 99;

enum class tPinKnoppen { pkBezig, pkLopend, pkGestopt };
enum class tPinActiviteit { paWaarschuwing, paWachten, paWerken };

// The dialog's side of an attempt; every call may pump events.
class IPinWeergave {
 public:
  virtual ~IPinWeergave() = default;
  // Line 1 .. 3; the text is already translated.
  virtual void Regel(int regel, const QString& tekst) = 0;
  virtual void Knoppen(tPinKnoppen knoppen) = 0;
  virtual void Activiteit(tPinActiviteit activiteit) = 0;
  virtual void RodeBalk(bool zichtbaar) = 0;
  // While a request waits for the service (the busy cursor).
  virtual void Wachten(bool aan) { Q_UNUSED(aan); }
};

// The configuration of an attempt.
struct rPinInstellingen {
  QString host;  // the provider's host; the base is "https://" + host
  QByteArray sleutelPem;
  QString login;
  QString sid;
  int connectTimeoutMs = 60000;
  int responseTimeoutMs = 60000;
  // The waits between status requests whose answer was lost: 1, 2, 4, then
  // every 5 seconds (tests shorten them).
  QList<int> herhaalWachtMs{1000, 2000, 4000, 5000};
};

// The rows of the attempts (pintransactions); the data module's in the
// program.
class IPinRijen {
 public:
  virtual ~IPinRijen() = default;
  // Inserts the row with its reference in one transaction; false when that
  // failed (nothing is then sent).
  virtual bool Aanmaken(const QString& reference, int pintype, Currency bedrag, QString& transactionRef,
                        int& internNr) = 0;
  virtual void Uitkomst(int internNr, int uitkomst, int status, const QString& message, const QString& ticket) = 0;
};

// One attempt of one sale against the service.
class TPinTransactie {
 public:
  TPinTransactie(const rPinInstellingen& instellingen, IPinWeergave& weergave, IPinRijen& rijen,
                 net::THttpClient& client);
  ~TPinTransactie();

  // Checks the configuration: 0, or the message number that refuses it.
  int Controleren() const;

  // Records the attempt and runs it to its end: paid, not paid by the
  // service's answer, cancelled, unreliable, or stopped with the outcome
  // unknown. Returns the outcome.
  int ExecuteTransaction(const QString& reference, Currency bedrag, int pintype);

  // The cashier's stop (once): the waiting request ends, then the cancel is
  // sent. Safe to call from an event pumped during a request.
  void Stoppen();
  bool Gestopt() const { return gClosing; }
  // The request the service is asked now has been waiting: for tests and
  // the dialog's close.
  bool Bezig() const { return bezig_; }

  // What the terminal should be woken with (after an accepted start).
  std::function<void(const QString& adres, const QString& poort)> trigger;
  // The one message the attempt's end asks the dialog to show (0: none).
  int SlotMelding() const { return slotMelding_; }

  // The Part's steps, public for the dialog and the tests.
  bool StartPinTransaction(QString& status, QString& message, QString& replyRef);
  void PollPinTransactionStatus();
  bool CancelPinTransaction(const QString& transactionRef);
  // Posts the envelope of the operation; the reply is read with
  // LeesAntwoord.
  rPinAntwoord PostSoapRequest(tPinOperatie operatie, const QString& transactionRef);
  QString SignRequest(const QList<rPinVeld>& velden, bool* ok = nullptr) const;

  // The dialog's fields.
  Currency gAmount;
  QString gReference;
  int gPINtype = 0;
  int gInternDBTRansNr = 0;
  QString gTransactionRef;
  bool gWachtOpTransactieStatus = false;
  bool gClosing = false;
  QString Sepay_Login;
  QString Sepay_SID;
  Currency SuccessTransactionAmount;
  QString Ticket;
  int Uitkomst() const { return uitkomst_; }

 private:
  void Einde(int uitkomst, int status, const QString& message);
  void Pauze(int ms);
  rPinInstellingen instellingen_;
  IPinWeergave& weergave_;
  IPinRijen& rijen_;
  net::THttpClient& client_;
  std::unique_ptr<TPinSleutel> sleutel_;
  int uitkomst_ = puBezig;
  int slotMelding_ = 0;
  int verlorenAntwoorden_ = 0;
  bool bezig_ = false;
  bool nietVerzonden_ = false;  // the last request never reached the service
  bool startBeantwoord_ = false;
  bool startOnbetrouwbaar_ = false;
};

// What an earlier attempt of the sale came to, asked again at the service
// for those still running or unknown.
struct rPinRij {
  int nummer = 0;
  QString transactionRef;
  Currency bedrag;
  int uitkomst = puBezig;
  QString ticket;
  int factuurnr = 0;
};

struct rPinBetalingen {
  Currency betaald;       // paid and not booked on a receipt yet
  QStringList tickets;    // of those payments
  QList<int> nummers;     // their rows
  bool onbekend = false;  // an attempt whose outcome is still unknown
};

// Asks the service the status of every attempt still running or unknown,
// writes what it learns (paid, not paid, unreliable) and sums the paid
// attempts no receipt has booked yet. An attempt the service cannot tell
// about stays unknown.
rPinBetalingen Afrekenen(const rPinInstellingen& instellingen, QList<rPinRij>& rijen, IPinRijen& schrijver,
                         net::THttpClient& client);

}  // namespace pin

}  // namespace brevanto
