/*
 * Runs card payments on a terminal through a signed SOAP service. A request starts as an ordered
 * list of fields, whose values are joined, encoded and signed before the envelope is posted; the
 * reply is parsed into fields that decide the next step. An attempt makes its row first, then
 * starts, polls the status and cancels where needed, and records how it ended in that row. The
 * stop flag gClosing is shared by the pauses, the waiting request and the polling loop. A separate
 * pass asks again about payments still without a clear outcome and adds up the paid ones that have
 * no invoice.
 */
#include "till/U_PinBetaling.h"

#include "foundation/U_Internationaliseer.h"
#include "foundation/U_TextHelpers.h"
#include "platform/text/U_TextEncoding.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace brevanto::pin {

namespace {

// Written into each request and also required of the reply's Body element, so a change here
// affects both directions.
constexpr const char* kSoapNs = "http://schemas.xmlsoap.org/soap/envelope/";

QString Woord(const char* tekst) {
  return WoordSnelVertalen(QString::fromUtf8(tekst));
}

// A PEM pass phrase is never asked: an encrypted key is refused.
int GeenWachtwoord(char*, int, int, void*) {
  return 0;
}

bool IsGetal(const QString& tekst, int* waarde) {
  // Digits with an optional leading "-" and nothing else: " 0" or "0 " is
  // not a status the service sends.
  if (tekst.isEmpty())
    return false;
  for (qsizetype i = 0; i < tekst.size(); ++i) {
    const QChar c = tekst.at(i);
    // The minus counts only in front and only with something behind it: "-1" passes, "-" and "1-"
    // do not. isDigit also accepts digits of other scripts, hence the limit to ASCII.
    if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && c == QLatin1Char('-') && tekst.size() > 1))
      return false;
  }
  bool ok = false;
  // Digits that do not fit an int make toInt fail, and waarde then keeps its old value.
  const int v = tekst.toInt(&ok);
  if (ok && waarde)
    *waarde = v;
  return ok;
}

// The named HTML entities of the program's table stand for their
// characters; anything else undeclared stays an error of the reply.
class THtmlEntiteiten : public QXmlStreamEntityResolver {
 public:
  // The two lists of the table run in parallel: the position of "&name;" in the first is the
  // position of its character in the second.
  QString resolveUndeclaredEntity(const QString& name) override {
    const TReplaceTable& tabel = HtmlEntityTable(0);
    const QString ref = QLatin1Char('&') + name + QLatin1Char(';');
    const qsizetype i = tabel.from.indexOf(ref);
    return i >= 0 && i < tabel.to.size() ? tabel.to.at(i) : QString();
  }
};

}  // namespace

// The name goes into the address, the SOAPAction header and the request element, and with
// "Response" and "Result" behind it into the elements LeesAntwoord looks for.
QString OperatieNaam(tPinOperatie operatie) {
  switch (operatie) {
    case tPinOperatie::poStart:
      return QStringLiteral("StartTransaction");
    case tPinOperatie::poStatus:
      return QStringLiteral("GetTransactionStatus");
    case tPinOperatie::poAnnuleren:
      return QStringLiteral("CancelTransaction");
  }
  return {};
}

// --- the signing key ----------------------------------------------------------------

struct TPinSleutel::rImpl {
  EVP_PKEY* key = nullptr;
  ~rImpl() { EVP_PKEY_free(key); }
};

TPinSleutel::TPinSleutel(std::unique_ptr<rImpl> impl) : impl_(std::move(impl)) {}
// Defaulted here because rImpl is a complete type at this point, which unique_ptr needs to delete
// it.
TPinSleutel::~TPinSleutel() = default;

// Gives a usable signing key or null; with null, fout (when passed) holds the reason. The checks
// run from readable to RSA to long enough, so the first one that fails names the reason.
std::unique_ptr<TPinSleutel> TPinSleutel::Laden(const QByteArray& pem, tSleutelFout* fout) {
  auto zet = [&](tSleutelFout f) {
    if (fout)
      *fout = f;
  };
  // Set in advance, so the three returns up to the parsed key need not set it themselves.
  zet(tSleutelFout::sfOnleesbaar);
  if (pem.trimmed().isEmpty())
    return nullptr;
  // The BIO reads from pem in place without copying it, so pem has to outlive it.
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())),
                                                &BIO_free);
  if (!bio)
    return nullptr;
  // Without a callback OpenSSL would ask for a pass phrase on the console and wait there.
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio.get(), nullptr, &GeenWachtwoord, nullptr);
  if (!key)
    return nullptr;
  // The key gets its owner at once, so the refusals below free it on return.
  auto impl = std::make_unique<rImpl>();
  impl->key = key;
  // A key restricted to RSA-PSS has a type of its own and is refused here too; Onderteken signs
  // with PKCS#1 v1.5 padding.
  if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
    zet(tSleutelFout::sfGeenRsa);
    return nullptr;
  }
  if (EVP_PKEY_get_bits(key) < kMinimumBits) {
    zet(tSleutelFout::sfTeKort);
    return nullptr;
  }
  zet(tSleutelFout::sfGeen);
  return std::unique_ptr<TPinSleutel>(new TPinSleutel(std::move(impl)));
}

// Signs with RSA and SHA-256. An empty result means that some step failed, and SignRequest treats
// it that way.
QByteArray TPinSleutel::Onderteken(const QByteArray& data) const {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!ctx)
    return {};
  EVP_PKEY_CTX* pctx = nullptr;
  if (EVP_DigestSignInit(ctx.get(), &pctx, EVP_sha256(), nullptr, impl_->key) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) != 1)
    return {};
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
  // The first call, without a buffer, only gives the largest size needed; the second fills the
  // buffer and sets lengte to the size really used, hence the resize at the end. A key of 2048
  // bits gives 256 bytes.
  size_t lengte = 0;
  if (EVP_DigestSign(ctx.get(), nullptr, &lengte, bytes, static_cast<size_t>(data.size())) != 1)
    return {};
  QByteArray uit(static_cast<qsizetype>(lengte), Qt::Uninitialized);
  if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(uit.data()), &lengte, bytes,
                     static_cast<size_t>(data.size())) != 1)
    return {};
  uit.resize(static_cast<qsizetype>(lengte));
  return uit;
}

// Hashes the DER form of the public half only, so the text can be shown or compared without giving
// away the private key. The result is 32 hex pairs with colons between them.
QString TPinSleutel::Vingerafdruk() const {
  // With a null pointer i2d_PUBKEY allocates the buffer itself, and the caller must release it
  // with OPENSSL_free once the hash is taken.
  unsigned char* der = nullptr;
  const int lengte = i2d_PUBKEY(impl_->key, &der);
  if (lengte <= 0)
    return {};
  const QByteArray hash =
      QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(der), lengte), QCryptographicHash::Sha256);
  OPENSSL_free(der);
  return QString::fromLatin1(hash.toHex(':'));
}

int TPinSleutel::Bits() const {
  return EVP_PKEY_get_bits(impl_->key);
}

// 0 means there is nothing to report. A key of another kind and one that is too short share a
// message, and a value outside the enum counts as unreadable.
int SleutelMelding(tSleutelFout fout) {
  switch (fout) {
    case tSleutelFout::sfGeen:
      return 0;
    case tSleutelFout::sfOnleesbaar:
      return kMeldingSleutelOnleesbaar;
    case tSleutelFout::sfGeenRsa:
    case tSleutelFout::sfTeKort:
      return kMeldingSleutelZwak;
  }
  return kMeldingSleutelOnleesbaar;
}

// --- requests ---------------------------------------------------------------------

QString BedragTekst(Currency bedrag) {
  // This one text is signed, sent and compared with the amount in the reply to a start, so a
  // change of format touches all three.
  return bedrag.ToText(2);
}

// The order of the fields is the order of their values in the signed text and of the elements in
// the envelope, so a field may not be moved in one place only. The empty callback_url takes part
// as well.
QList<rPinVeld> StartVelden(const QString& login, const QString& sid, const QString& transactionRef,
                            const QString& merchantRef, Currency bedrag) {
  return {{QStringLiteral("key_index"), QStringLiteral("0")},
          {QStringLiteral("version"), QStringLiteral("2.0")},
          {QStringLiteral("login"), login},
          {QStringLiteral("sid"), sid},
          {QStringLiteral("transactionref"), transactionRef},
          {QStringLiteral("merchantref"), merchantRef},
          {QStringLiteral("amount"), BedragTekst(bedrag)},
          {QStringLiteral("callback_url"), QString()}};
}

QList<rPinVeld> StatusVelden(const QString& login, const QString& sid, const QString& transactionRef) {
  return {{QStringLiteral("key_index"), QStringLiteral("0")},
          {QStringLiteral("version"), QStringLiteral("2.0")},
          {QStringLiteral("login"), login},
          {QStringLiteral("sid"), sid},
          {QStringLiteral("transactionref"), transactionRef},
          {QStringLiteral("timeout"), QStringLiteral("5")}};
}

QList<rPinVeld> AnnuleerVelden(const QString& login, const QString& sid, const QString& transactionRef) {
  return {{QStringLiteral("key_index"), QStringLiteral("0")},
          {QStringLiteral("version"), QStringLiteral("2.0")},
          {QStringLiteral("login"), login},
          {QStringLiteral("sid"), sid},
          {QStringLiteral("transactionref"), transactionRef},
          {QStringLiteral("force"), QStringLiteral("false")}};
}

// merchantRef and bedrag matter for a start only. Afrekenen relies on this when it asks a status
// without ever setting gReference.
QList<rPinVeld> Velden(tPinOperatie operatie, const QString& login, const QString& sid, const QString& transactionRef,
                       const QString& merchantRef, Currency bedrag) {
  switch (operatie) {
    case tPinOperatie::poStart:
      return StartVelden(login, sid, transactionRef, merchantRef, bedrag);
    case tPinOperatie::poStatus:
      return StatusVelden(login, sid, transactionRef);
    case tPinOperatie::poAnnuleren:
      return AnnuleerVelden(login, sid, transactionRef);
  }
  return {};
}

// Only the values are joined, not the names: 0, 2.0, a and b become "0;2.0;a;b". An empty value
// keeps its separator, so the text of a start ends in a semicolon.
QString TeOndertekenenTekst(const QList<rPinVeld>& velden) {
  QStringList waarden;
  for (const rPinVeld& v : velden)
    waarden.append(v.waarde);
  return waarden.join(QLatin1Char(';'));
}

std::optional<QByteArray> TeOndertekenenBytes(const QList<rPinVeld>& velden) {
  const QString tekst = TeOndertekenenTekst(velden);
  for (const QChar c : tekst)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
      return std::nullopt;  // XML 1.0 cannot carry it, so the service would sign other text
  // The signature covers these single-byte characters, although the envelope carries the same
  // values as UTF-8. An "é" survives the round trip; a Chinese character does not, and makes the
  // whole request unsendable.
  const QByteArray bytes = EncodeWindows1252(tekst);
  // The code page lacks the character when the bytes do not read back.
  if (DecodeWindows1252(bytes) != tekst)
    return std::nullopt;
  return bytes;
}

QString ServiceBasis(const QString& host) {
  return QStringLiteral("https://") + host.trimmed();
}

// The namespace contains the host, and LeesAntwoord skips a response element whose namespace
// differs from it.
QString ServiceNamespace(const QString& basis) {
  return basis + QStringLiteral("/v2/WECR");
}

QString OperatieUrl(const QString& basis, tPinOperatie operatie) {
  return basis + QStringLiteral("/v2/wecr.asmx?op=") + OperatieNaam(operatie);
}

QByteArray SoapAction(const QString& basis, tPinOperatie operatie) {
  return (basis + QStringLiteral("/v2/WECR/") + OperatieNaam(operatie)).toUtf8();
}

// The signature comes last and stands outside velden, since it is calculated over them. The writer
// escapes characters such as "&" and "<", so the service reads back the values as they were
// signed.
QByteArray Envelop(const QString& basis, tPinOperatie operatie, const QList<rPinVeld>& velden,
                   const QString& handtekening) {
  QByteArray uit;
  QXmlStreamWriter w(&uit);
  w.setAutoFormatting(false);
  w.writeStartElement(QStringLiteral("soap:Envelope"));
  w.writeAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
  w.writeAttribute(QStringLiteral("xmlns:xsd"), QStringLiteral("http://www.w3.org/2001/XMLSchema"));
  w.writeAttribute(QStringLiteral("xmlns:soap"), QString::fromLatin1(kSoapNs));
  w.writeStartElement(QStringLiteral("soap:Body"));
  w.writeStartElement(OperatieNaam(operatie));
  w.writeAttribute(QStringLiteral("xmlns"), ServiceNamespace(basis));
  for (const rPinVeld& v : velden)
    w.writeTextElement(v.naam, v.waarde);
  w.writeTextElement(QStringLiteral("signature"), handtekening);
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndElement();
  // The declaration is put in front by hand because the writer was never told to start a document.
  return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + uit;
}

// --- replies ------------------------------------------------------------------------

rPinAntwoord LeesAntwoord(const QString& basis, tPinOperatie operatie, int httpStatus, const QByteArray& body) {
  // The result has three grades: nothing found, with only fout filled; a result found whose status
  // is no number; and bruikbaar, with a numeric status. CancelPinTransaction treats the first two
  // differently.
  rPinAntwoord a;
  if (httpStatus != 200) {
    a.fout = QStringLiteral("HTTP %1").arg(httpStatus);
    return a;
  }
  // Parsing starts at the first "<", so anything in front of it, such as a byte order mark, does
  // no harm.
  const qsizetype begin = body.indexOf('<');
  if (body.isEmpty() || begin < 0) {
    a.fout = Woord("Leeg antwoord");
    return a;
  }
  const QString naam = OperatieNaam(operatie);
  const QString ns = ServiceNamespace(basis);
  QXmlStreamReader r(body.mid(begin));
  THtmlEntiteiten entiteiten;
  r.setEntityResolver(&entiteiten);
  // 0 outside, 1 in the envelope, 2 in Body, 3 in the response, 4 in the
  // result; deeper elements are read whole as fields.
  int niveau = 0;
  // Counts the open elements, while niveau counts those on the expected path. Inside the result
  // both are 4. A Header beside Body makes diepte 2 for a moment, is skipped whole and leaves both
  // at 1.
  int diepte = 0;
  while (!r.atEnd()) {
    const QXmlStreamReader::TokenType t = r.readNext();
    // A reply with its own document type is refused whole, since it could declare entities of its
    // own next to those of the program's table.
    if (t == QXmlStreamReader::DTD) {
      a.fout = Woord("Onleesbaar antwoord");
      a.resultaatGevonden = false;
      a.velden.clear();
      return a;
    }
    if (t == QXmlStreamReader::StartElement) {
      ++diepte;
      const QStringView lokaal = r.name();
      if (diepte == 1 && niveau == 0) {
        niveau = 1;
      } else if (diepte == 2 && niveau == 1 && lokaal == QLatin1String("Body") &&
                 r.namespaceUri() == QLatin1String(kSoapNs)) {
        niveau = 2;
      } else if (diepte == 3 && niveau == 2 && lokaal == QString(naam + QStringLiteral("Response")) &&
                 r.namespaceUri() == ns) {
        niveau = 3;
      } else if (diepte == 4 && niveau == 3 && lokaal == QString(naam + QStringLiteral("Result"))) {
        niveau = 4;
        a.resultaatGevonden = true;
      } else if (diepte == 5 && niveau == 4) {
        const QString veld = lokaal.toString();
        const QString tekst = r.readElementText(QXmlStreamReader::IncludeChildElements);
        // readElementText has already consumed the end tag, so no EndElement follows for this
        // element and diepte must go down here. The same holds after skipCurrentElement.
        --diepte;
        // The first element of a name wins; a repeated one does not replace it.
        if (!a.velden.contains(veld))
          a.velden.insert(veld, TextToHtmlEntities(tekst, 0));
      } else {
        r.skipCurrentElement();
        --diepte;
      }
    } else if (t == QXmlStreamReader::EndElement) {
      if (diepte == niveau)
        --niveau;
      --diepte;
    }
  }
  // An error anywhere in the document throws away the fields already read, so a reply cut off
  // halfway never counts as usable.
  if (r.hasError()) {
    a.fout = Woord("Onleesbaar antwoord");
    a.resultaatGevonden = false;
    a.velden.clear();
    return a;
  }
  if (!a.resultaatGevonden) {
    a.fout = Woord("Onleesbaar antwoord");
    return a;
  }
  // Each field by its name, else by its lower-case name.
  QHash<QString, QString> velden;
  for (auto it = a.velden.cbegin(); it != a.velden.cend(); ++it)
    velden.insert(it.key(), it.value());
  a.velden.clear();
  // Only these names are kept; other elements in the result are dropped.
  for (const QString& veld : {QStringLiteral("status"), QStringLiteral("message"), QStringLiteral("transactionref"),
                              QStringLiteral("amount"), QStringLiteral("terminalip"), QStringLiteral("terminalport"),
                              QStringLiteral("transactionerror"), QStringLiteral("result"), QStringLiteral("ticket")}) {
    if (velden.contains(veld))
      a.velden.insert(veld, velden.value(veld));
    else if (velden.contains(veld.toLower()))
      a.velden.insert(veld, velden.value(veld.toLower()));
  }
  a.statusTekst = a.Veld(QStringLiteral("status"));
  // A status that is no number leaves resultaatGevonden true but bruikbaar false, so the callers
  // can still show the text without acting on it.
  if (!IsGetal(a.statusTekst, &a.status)) {
    a.status = -1;
    a.fout = Woord("Onleesbaar antwoord");
    return a;
  }
  a.bruikbaar = true;
  return a;
}

// Turns the terminal's control codes into plain text: "TOTAAL@HT5,00@LF@SSDank" becomes "TOTAAL",
// three spaces, "5,00", a carriage return and "Dank".
QString ConvertTerminalTicket(QString ticket) {
  const QString cr(QChar(13));
  for (const char* m : {"@RS", "@LF"})
    ticket.replace(QLatin1String(m), cr);
  for (const char* m : {"@SS", "@SM", "@SL"})
    ticket.remove(QLatin1String(m));
  for (const char* m : {"@HT", "@AR", "@AM"})
    ticket.replace(QLatin1String(m), QStringLiteral("   "));
  ticket.replace(QLatin1String("@@"), QStringLiteral("@"));
  return ticket;
}

// --- one attempt --------------------------------------------------------------------

TPinTransactie::TPinTransactie(const rPinInstellingen& instellingen, IPinWeergave& weergave, IPinRijen& rijen,
                               net::THttpClient& client)
    : instellingen_(instellingen), weergave_(weergave), rijen_(rijen), client_(client) {
  Sepay_Login = instellingen.login;
  Sepay_SID = instellingen.sid;
  // A key that does not load leaves sleutel_ empty without a message. Controleren loads it again
  // to learn the reason, and SignRequest signs nothing without it.
  sleutel_ = TPinSleutel::Laden(instellingen.sleutelPem);
}

TPinTransactie::~TPinTransactie() = default;

// Returns the message number of the first problem found, or 0 when an attempt can run. Nothing is
// sent or recorded.
int TPinTransactie::Controleren() const {
  if (instellingen_.host.trimmed().isEmpty() || instellingen_.sleutelPem.trimmed().isEmpty())
    return kMeldingNietIngesteld;
  tSleutelFout fout = tSleutelFout::sfGeen;
  if (!TPinSleutel::Laden(instellingen_.sleutelPem, &fout))
    return SleutelMelding(fout);
  if (Sepay_Login.isEmpty())
    return kMeldingGeenKassaLogin;
  return 0;
}

// Waits in slices of at most 20 ms, so 50 ms becomes about 20, 20 and 10, and a stop is noticed
// between slices. Once gClosing is set it returns at once, which lets the cancel go out without
// delay. Other event handlers can run meanwhile, so members may have changed afterwards.
void TPinTransactie::Pauze(int ms) {
  // Pumps events, and ends early when the cashier stops.
  QElapsedTimer klok;
  klok.start();
  while (klok.elapsed() < ms && !gClosing) {
    QEventLoop lus;
    QTimer::singleShot(std::min<qint64>(20, ms - klok.elapsed()), &lus, &QEventLoop::quit);
    lus.exec();
  }
}

// Gives an empty text with ok false when a value cannot be encoded, when there is no key or when
// signing fails.
QString TPinTransactie::SignRequest(const QList<rPinVeld>& velden, bool* ok) const {
  if (ok)
    *ok = false;
  const std::optional<QByteArray> bytes = TeOndertekenenBytes(velden);
  if (!bytes || !sleutel_)
    return {};
  const QByteArray handtekening = sleutel_->Onderteken(*bytes);
  if (handtekening.isEmpty())
    return {};
  if (ok)
    *ok = true;
  return QString::fromLatin1(handtekening.toBase64());
}

// One round trip: sign, send, wait and parse. Next to the reply it leaves nietVerzonden_, from
// which ExecuteTransaction learns whether a start can have reached the service at all.
rPinAntwoord TPinTransactie::PostSoapRequest(tPinOperatie operatie, const QString& transactionRef) {
  rPinAntwoord a;
  const QString basis = ServiceBasis(instellingen_.host);
  const QList<rPinVeld> velden = Velden(operatie, Sepay_Login, Sepay_SID, transactionRef, gReference, gAmount);
  bool ondertekend = false;
  const QString handtekening = SignRequest(velden, &ondertekend);
  // Without a signature nothing is posted, so this counts as not sent, and the attempt can end as
  // not paid without asking for a status.
  if (!ondertekend) {
    a.fout = GeefBericht(QString::number(kMeldingOnverzendbaar));
    nietVerzonden_ = true;
    return a;
  }
  Pauze(100);
  net::rHttpRequest vraag;
  vraag.method = "POST";
  vraag.url = OperatieUrl(basis, operatie);
  vraag.headers.append(QByteArrayLiteral("SOAPAction: ") + SoapAction(basis, operatie));
  vraag.userAgent = "Brevanto";
  vraag.accept = "nethttp";
  vraag.contentType = "text/xml; charset=utf-8;";
  vraag.body = Envelop(basis, operatie, velden, handtekening);
  vraag.connectTimeoutMs = instellingen_.connectTimeoutMs;
  vraag.responseTimeoutMs = instellingen_.responseTimeoutMs;
  vraag.overallTimeoutMs = instellingen_.connectTimeoutMs + instellingen_.responseTimeoutMs;
  vraag.maxBodyBytes = kMaxAntwoordBytes;
  vraag.httpsOnly = true;
  // Events go on during the request, which is how Stoppen can set gClosing while Perform is still
  // waiting.
  vraag.processEvents = true;
  // A stop ends the waiting request, but never the cancel it sends.
  if (operatie != tPinOperatie::poAnnuleren)
    vraag.doorgaan = [this] { return !gClosing; };
  // The busy flag and the waiting display enclose Perform alone, so no return further down can
  // leave them on.
  bezig_ = true;
  weergave_.Wachten(true);
  const net::rHttpResponse antwoord = client_.Perform(vraag);
  weergave_.Wachten(false);
  bezig_ = false;
  // An error outside the list below leaves nietVerzonden_ false: the request may have arrived with
  // only the answer lost.
  if (!antwoord.Received()) {
    // Refused before anything reached the service: nothing can have started.
    nietVerzonden_ = antwoord.fout == net::tHttpFout::hfVerbinding || antwoord.fout == net::tHttpFout::hfNaamOnbekend ||
                     antwoord.fout == net::tHttpFout::hfCertificaat ||
                     antwoord.fout == net::tHttpFout::hfProtocolGeweigerd ||
                     antwoord.fout == net::tHttpFout::hfKopGeweigerd;
    a.fout = antwoord.errorText.isEmpty() ? Woord("Geen verbinding") : antwoord.errorText;
    return a;
  }
  // Any HTTP answer counts as sent, even an error status that LeesAntwoord then finds unusable.
  nietVerzonden_ = false;
  a = LeesAntwoord(basis, operatie, antwoord.status, antwoord.body);
  if (gClosing && operatie != tPinOperatie::poAnnuleren)
    return a;
  Pauze(100);
  return a;
}

// Sends the start and reports it in two ways: the return value says whether the terminal now waits
// for the customer, while startBeantwoord_ and startOnbetrouwbaar_ tell ExecuteTransaction how to
// record a failure.
bool TPinTransactie::StartPinTransaction(QString& status, QString& message, QString& replyRef) {
  weergave_.Knoppen(tPinKnoppen::pkBezig);
  weergave_.Activiteit(tPinActiviteit::paWerken);
  weergave_.Regel(1, Woord("Start transactie"));
  weergave_.Regel(2, QString());
  weergave_.Regel(3, QString());
  // "99*" means that no status came from the service; ExecuteTransaction compares with this text
  // before it reads a number from it.
  status = QStringLiteral("99*");
  message = Woord("Niet nader omschreven fout");
  replyRef.clear();
  bool gelukt = false;
  const rPinAntwoord a = PostSoapRequest(tPinOperatie::poStart, gTransactionRef);
  if (a.bruikbaar) {
    status = a.statusTekst;
    message = a.Veld(QStringLiteral("message"));
    replyRef = a.Veld(QStringLiteral("transactionref"));
    if (a.status == 0) {
      // Status 0 alone is not enough: the reply must repeat the reference and the amount. The
      // amount is compared as text, so the same value with one decimal fewer is refused.
      if (a.Veld(QStringLiteral("amount")) != BedragTekst(gAmount) || replyRef != gTransactionRef) {
        message = Woord("Onbetrouwbare terugkoppeling van het PIN-apparaat");
        // Makes the attempt end as unreliable and not as unpaid, since the service did report a
        // started transaction.
        startOnbetrouwbaar_ = true;
      } else {
        gelukt = true;
        // The optional callback gets the terminal's address only after the reply has passed the
        // checks.
        if (trigger)
          trigger(a.Veld(QStringLiteral("terminalip")), a.Veld(QStringLiteral("terminalport")));
      }
    }
    startBeantwoord_ = true;
  } else {
    if (!a.fout.isEmpty())
      message = a.fout;
    startBeantwoord_ = false;
  }
  if (gelukt) {
    weergave_.Knoppen(tPinKnoppen::pkLopend);
    weergave_.Activiteit(tPinActiviteit::paWachten);
    weergave_.Regel(1, Woord("Wacht op klant"));
    weergave_.Regel(2, QString());
    weergave_.Regel(3, QString());
  } else {
    weergave_.Knoppen(tPinKnoppen::pkGestopt);
    weergave_.Activiteit(tPinActiviteit::paWaarschuwing);
    weergave_.Regel(1, Woord("Fout bij het starten van de transactie"));
    weergave_.Regel(2, status);
    weergave_.Regel(3, message);
  }
  return gelukt;
}

// Ends the polling and writes the outcome to the row. Since uitkomst_ is then no longer puBezig, a
// stop that comes later does not cancel an attempt already decided.
void TPinTransactie::Einde(int uitkomst, int status, const QString& message) {
  uitkomst_ = uitkomst;
  gWachtOpTransactieStatus = false;
  rijen_.Uitkomst(gInternDBTRansNr, uitkomst, status, message, uitkomst == puBetaald ? Ticket : QString());
}

// Asks the status once; the loop in ExecuteTransaction calls it until gWachtOpTransactieStatus is
// cleared. A round ends as paid, unreliable, not paid or still waiting.
void TPinTransactie::PollPinTransactionStatus() {
  if (!gWachtOpTransactieStatus)
    return;
  QCoreApplication::processEvents();
  weergave_.Knoppen(tPinKnoppen::pkLopend);
  weergave_.Activiteit(tPinActiviteit::paWachten);
  weergave_.Regel(1, Woord("Wacht op klant"));
  weergave_.Regel(2, QString());
  weergave_.Regel(3, QString());
  QString status = QStringLiteral("99*");
  QString message = QStringLiteral("Undefined error*");
  QString fout;
  QString resultaat;
  const rPinAntwoord a = PostSoapRequest(tPinOperatie::poStatus, gTransactionRef);
  if (gClosing)
    return;  // the stop's cancel decides
  if (!a.bruikbaar) {
    // The answer was lost, not the payment: the same reference is asked
    // again after a pause, until the service answers or the cashier stops.
    const QList<int>& wachten = instellingen_.herhaalWachtMs;
    // Each lost answer in a row takes the next wait, and the last one repeats. With 1000 and 3000
    // in the list the waits are 1000, 3000, 3000 and so on; an empty list gives 5000 every time.
    const int wacht =
        wachten.isEmpty() ? 5000 : wachten.at(std::min<qsizetype>(verlorenAntwoorden_, wachten.size() - 1));
    ++verlorenAntwoorden_;
    weergave_.Regel(1, Woord("Verbinding met de betaaldienst verbroken"));
    weergave_.Regel(2, Woord("Opnieuw proberen"));
    weergave_.Regel(3, a.fout);
    Pauze(wacht);
    return;
  }
  // A usable answer ends the series, so a later loss starts again with the first wait.
  verlorenAntwoorden_ = 0;
  status = a.statusTekst;
  message = a.Veld(QStringLiteral("message"));
  fout = a.Veld(QStringLiteral("transactionerror"));
  resultaat = a.Veld(QStringLiteral("result"));
  bool einde = false;
  if (a.status == 0) {
    const std::optional<Currency> bedrag = Currency::TryFromText(a.Veld(QStringLiteral("amount")));
    // The amount is compared by value here, but an empty text or blanks around it still make the
    // reply unreliable.
    const bool tekenGoed = a.Veld(QStringLiteral("amount")).trimmed() == a.Veld(QStringLiteral("amount")) &&
                           !a.Veld(QStringLiteral("amount")).isEmpty();
    if (bedrag && tekenGoed && *bedrag == gAmount && a.Veld(QStringLiteral("transactionref")) == gTransactionRef) {
      SuccessTransactionAmount = *bedrag;
      // Ticket has to be filled before Einde is called, because Einde writes it to the row.
      Ticket = ConvertTerminalTicket(a.Veld(QStringLiteral("ticket")));
      Einde(puBetaald, 0, message);
    } else {
      message = Woord("Onbetrouwbare terugkoppeling van het PIN-apparaat");
      einde = true;
      Einde(puOnbetrouwbaar, 0, message);
    }
  } else if (a.status == 15 || a.status == 17) {
    // Statuses 15 and 17 leave gWachtOpTransactieStatus set, so the next round asks again.
    weergave_.Regel(1, Woord("Wacht op klant"));
  } else {
    einde = true;
    Einde(puNietBetaald, a.status, message);
  }
  // A paid transaction does not set einde, so the warning display appears only when the attempt
  // ended without a trusted payment.
  if (einde) {
    weergave_.Knoppen(tPinKnoppen::pkGestopt);
    weergave_.Activiteit(tPinActiviteit::paWaarschuwing);
    weergave_.Regel(1, Woord("Transactie gestopt"));
    if (fout == QLatin1String("204") || fout == QLatin1String("208") || fout == QLatin1String("209"))
      weergave_.RodeBalk(true);
  }
  weergave_.Regel(2, status + QStringLiteral(" / ") + fout + QStringLiteral(" / ") + resultaat);
  weergave_.Regel(3, message);
  Pauze(20);
}

// Returns true only when the service confirmed the cancel with status 0, and leaves recording the
// outcome to the caller. An empty reference means the attempt's own; another one is passed to
// clear a transaction that keeps the terminal occupied.
bool TPinTransactie::CancelPinTransaction(const QString& transactionRef) {
  QCoreApplication::processEvents();
  weergave_.Knoppen(tPinKnoppen::pkGestopt);
  weergave_.Activiteit(tPinActiviteit::paWachten);
  weergave_.Regel(1, Woord("Transactie aan het annuleren"));
  weergave_.Regel(2, QString());
  weergave_.Regel(3, QString());
  QString status = QStringLiteral("99*");
  QString message = QStringLiteral("Undefined error*");
  const rPinAntwoord a =
      PostSoapRequest(tPinOperatie::poAnnuleren, transactionRef.isEmpty() ? gTransactionRef : transactionRef);
  bool bevestigd = false;
  // Tests resultaatGevonden and not bruikbaar, so a status that is no number is still shown to the
  // cashier.
  if (a.resultaatGevonden) {
    status = a.statusTekst;
    message = a.Veld(QStringLiteral("message"));
  } else if (!a.fout.isEmpty()) {
    message = a.fout;
  }
  if (a.bruikbaar && a.status == 0) {
    bevestigd = true;
    SuccessTransactionAmount = Currency();
    Ticket.clear();
    gWachtOpTransactieStatus = false;
    weergave_.Knoppen(tPinKnoppen::pkGestopt);
    weergave_.Activiteit(tPinActiviteit::paWaarschuwing);
    weergave_.Regel(1, Woord("Transactie geannuleerd"));
  } else if (!a.resultaatGevonden) {
    // No result came back, so the transaction may still be running and the display returns to that
    // state.
    weergave_.Knoppen(tPinKnoppen::pkLopend);
    weergave_.Activiteit(tPinActiviteit::paWachten);
  }
  weergave_.Regel(2, status);
  weergave_.Regel(3, message);
  return bevestigd;
}

// Only sets the flag. The attempt that is running notices it and sends the cancel itself, so this
// can be called from an event handler in the middle of a request.
void TPinTransactie::Stoppen() {
  gClosing = true;
}

// Runs a whole attempt and returns its outcome only when it has ended, while events keep being
// handled. slotMelding_ holds the number of a closing message, or 0 when there is none.
int TPinTransactie::ExecuteTransaction(const QString& reference, Currency bedrag, int pintype) {
  gReference = reference;
  gAmount = bedrag;
  gPINtype = pintype;
  SuccessTransactionAmount = Currency();
  Ticket.clear();
  uitkomst_ = puBezig;
  slotMelding_ = 0;
  verlorenAntwoorden_ = 0;
  nietVerzonden_ = startBeantwoord_ = startOnbetrouwbaar_ = false;
  weergave_.RodeBalk(false);
  // Only type 1 goes through the service; for another type puBezig is returned, and no row is made
  // and nothing is sent.
  if (pintype != 1)
    return uitkomst_;
  if (const int melding = Controleren(); melding != 0) {
    slotMelding_ = melding;
    weergave_.Knoppen(tPinKnoppen::pkGestopt);
    weergave_.Activiteit(tPinActiviteit::paWaarschuwing);
    weergave_.Regel(1, Woord("Fout bij het starten van de transactie"));
    weergave_.Regel(2, QString());
    weergave_.Regel(3, GeefBericht(QString::number(melding)));
    uitkomst_ = puNietBetaald;
    return uitkomst_;
  }
  // The signed text must carry every value as it stands; nothing is
  // recorded or sent for a value it cannot.
  if (!TeOndertekenenBytes(StartVelden(Sepay_Login, Sepay_SID, QStringLiteral("0-0"), reference, bedrag))) {
    slotMelding_ = kMeldingOnverzendbaar;
    weergave_.Knoppen(tPinKnoppen::pkGestopt);
    weergave_.Activiteit(tPinActiviteit::paWaarschuwing);
    weergave_.Regel(1, Woord("Fout bij het starten van de transactie"));
    weergave_.Regel(2, QString());
    weergave_.Regel(3, GeefBericht(QString::number(kMeldingOnverzendbaar)));
    uitkomst_ = puNietBetaald;
    return uitkomst_;
  }
  // The row is made before anything is sent, so a started payment always has a reference that can
  // be asked about later. Aanmaken also fills gTransactionRef and gInternDBTRansNr, which the
  // steps below use.
  if (!rijen_.Aanmaken(reference, pintype, bedrag, gTransactionRef, gInternDBTRansNr)) {
    uitkomst_ = puNietBetaald;
    weergave_.Knoppen(tPinKnoppen::pkGestopt);
    weergave_.Activiteit(tPinActiviteit::paWaarschuwing);
    weergave_.Regel(1, Woord("Fout bij het starten van de transactie"));
    return uitkomst_;
  }
  QString status, message, replyRef;
  bool gestart = StartPinTransaction(status, message, replyRef);
  // Status 11 is answered by cancelling the transaction named in the reply and starting once more.
  // Whether that cancel succeeded is not looked at: the second start shows it, and another 11
  // gives the message that the terminal is occupied.
  if (!gestart && !gClosing && status == QLatin1String("11")) {
    CancelPinTransaction(replyRef);
    gestart = StartPinTransaction(status, message, replyRef);
    if (!gestart && status == QLatin1String("11"))
      slotMelding_ = kMeldingTerminalBezet;
  }
  if (!gestart && !gClosing && !startBeantwoord_ && !nietVerzonden_) {
    // The start may have reached the terminal with its answer lost: its
    // reference is asked once before the attempt counts as failed.
    weergave_.Regel(1, Woord("Status van de transactie opvragen"));
    const rPinAntwoord a = PostSoapRequest(tPinOperatie::poStatus, gTransactionRef);
    // Status 0 is not taken as paid here. It only leads into the polling, which asks again and
    // checks amount and reference.
    if (a.bruikbaar && (a.status == 0 || a.status == 15 || a.status == 17)) {
      gestart = true;
    } else if (a.bruikbaar) {
      status = a.statusTekst;
      message = a.Veld(QStringLiteral("message"));
      // A refusal from the service counts as an answer, so the attempt ends as not paid. Without a
      // usable reply the flag stays false and the outcome is recorded as unknown.
      startBeantwoord_ = true;
    }
  }
  if (gestart) {
    weergave_.Knoppen(tPinKnoppen::pkLopend);
    weergave_.Activiteit(tPinActiviteit::paWachten);
    weergave_.Regel(1, Woord("Wacht op klant"));
    gWachtOpTransactieStatus = true;
    while (gWachtOpTransactieStatus && !gClosing)
      PollPinTransactionStatus();
  } else if (!gClosing) {
    int nummer = 0;
    // The comma expression stores the number and yields true. So "11" gives 11, while "99*" leaves
    // getal false and kStatusGeenAntwoord is recorded.
    const bool getal = status != QLatin1String("99*") && (nummer = status.toInt(), true);
    // Tested first, because after an unreliable reply startBeantwoord_ is true as well and would
    // record it as not paid.
    if (startOnbetrouwbaar_)
      Einde(puOnbetrouwbaar, nummer, message);
    else if (startBeantwoord_ || nietVerzonden_)
      Einde(puNietBetaald, getal ? nummer : kStatusGeenAntwoord, message);
    else
      Einde(puOnbekend, kStatusGeenAntwoord, message);
  }
  // Also reached when the stop came during the start. An attempt that was decided before the stop
  // was noticed keeps its outcome.
  if (gClosing && uitkomst_ == puBezig) {
    // The cashier stopped: only a confirmed cancel ends it as not paid.
    if (CancelPinTransaction(gTransactionRef)) {
      Einde(puGeannuleerd, 0, Woord("Transactie geannuleerd"));
      slotMelding_ = kMeldingGeannuleerd;
    } else {
      Einde(puOnbekend, kStatusGeenAntwoord, GeefBericht(QString::number(kMeldingUitkomstOnbekend)));
      slotMelding_ = kMeldingUitkomstOnbekend;
    }
  }
  return uitkomst_;
}

namespace {

// A TPinTransactie needs a display to write to; Afrekenen asks its statuses without a window and
// passes this one.
class TStilleWeergave : public IPinWeergave {
 public:
  void Regel(int, const QString&) override {}
  void Knoppen(tPinKnoppen) override {}
  void Activiteit(tPinActiviteit) override {}
  void RodeBalk(bool) override {}
};

}  // namespace

// Asks the service about the rows still busy or unknown, updates them in rijen and through
// schrijver, and then adds up what was paid. It only asks for a status and never starts or cancels
// a transaction.
rPinBetalingen Afrekenen(const rPinInstellingen& instellingen, QList<rPinRij>& rijen, IPinRijen& schrijver,
                         net::THttpClient& client) {
  rPinBetalingen uit;
  TStilleWeergave stil;
  // Once the settings prove unusable no further row is tried, but the open rows still set onbekend
  // below.
  bool ingesteld = true;
  for (rPinRij& rij : rijen) {
    if (rij.uitkomst != puBezig && rij.uitkomst != puOnbekend)
      continue;
    if (ingesteld) {
      TPinTransactie vraag(instellingen, stil, schrijver, client);
      if (vraag.Controleren() != 0) {
        ingesteld = false;
      } else {
        // Filled in directly, since ExecuteTransaction, which normally sets them, is not run here.
        // The status request does not carry the amount.
        vraag.gAmount = rij.bedrag;
        vraag.gTransactionRef = rij.transactionRef;
        vraag.gInternDBTRansNr = rij.nummer;
        const rPinAntwoord a = vraag.PostSoapRequest(tPinOperatie::poStatus, rij.transactionRef);
        if (a.bruikbaar && a.status == 0) {
          const QString bedragTekst = a.Veld(QStringLiteral("amount"));
          const std::optional<Currency> bedrag = Currency::TryFromText(bedragTekst);
          // The same demands as during polling: no blanks, an equal amount and the row's own
          // reference. Otherwise the row becomes unreliable and is left out of the total.
          if (bedrag && bedragTekst.trimmed() == bedragTekst && *bedrag == rij.bedrag &&
              a.Veld(QStringLiteral("transactionref")) == rij.transactionRef) {
            rij.uitkomst = puBetaald;
            rij.ticket = ConvertTerminalTicket(a.Veld(QStringLiteral("ticket")));
            schrijver.Uitkomst(rij.nummer, puBetaald, 0, a.Veld(QStringLiteral("message")), rij.ticket);
          } else {
            rij.uitkomst = puOnbetrouwbaar;
            schrijver.Uitkomst(rij.nummer, puOnbetrouwbaar, 0,
                               Woord("Onbetrouwbare terugkoppeling van het PIN-apparaat"), QString());
          }
        } else if (a.bruikbaar && a.status != 15 && a.status != 17) {
          rij.uitkomst = puNietBetaald;
          schrijver.Uitkomst(rij.nummer, puNietBetaald, a.status, a.Veld(QStringLiteral("message")), QString());
        }
      }
    }
    // A lost or unreadable answer, status 15 or 17 and unusable settings all leave the row open.
    // onbekend then tells the caller that the total may still be incomplete.
    if (rij.uitkomst == puBezig || rij.uitkomst == puOnbekend)
      uit.onbekend = true;
  }
  // A separate pass over all rows, so payments confirmed earlier count too. With 10.00 paid and
  // factuurnr 0, 5.00 paid on invoice 8 and 7.00 still unknown, betaald is 10.00 and onbekend is
  // true.
  for (const rPinRij& rij : rijen) {
    if (rij.uitkomst == puBetaald && rij.factuurnr == 0) {
      uit.betaald += rij.bedrag;
      uit.tickets.append(rij.ticket);
      uit.nummers.append(rij.nummer);
    }
  }
  return uit;
}

}  // namespace brevanto::pin
