#pragma once
// The mailbox client over the Graph service of a Microsoft 365 account: it
// signs the user in (authorization code with PKCE and a checked state),
// keeps the access token in memory and renews it with the refresh token,
// asks who the user is, stores draft messages, attaches files (small ones in
// one request, larger ones through an upload session) and sends them. Below
// it the plain routines it rests on: values out of JSON replies, the
// readable message of an error reply, form values URL-encoded, the service's
// ISO 8601 time stamps as local date-times, base64 and hexadecimal forms of
// binary data, and the proxy settings put on its HTTP connection.

#include "foundation/U_JSONHelpers.h"
#include "platform/net/U_HttpClient.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QIODevice;

namespace brevanto {

// A JSON value as text: empty for a missing value (nullptr) or JSON null; a
// string's characters, a number or boolean as written, an object or array as
// its JSON text.
QString JsonWaardeAlsTekst(const TJSONValue* waarde);

// The value of the first member of an object whose name equals naam exactly
// (case-sensitive); nullptr when there is none or the value is no object.
const TJSONValue* JsonLidZoeken(const TJSONValue* object, const QString& naam);

// URL-encoding of a byte string: ASCII letters and digits stay, every other
// byte (space, "-", ".", "_" and "~" too) becomes "%" and two upper-case hex
// digits. Text goes in as its UTF-8 bytes, which is what the service expects.
QByteArray URLCoderen(const QByteArray& bytes);

// The whole stream as two upper-case hexadecimal digits per byte; the stream
// is left at the position it had.
QString StreamNaarHex(QIODevice& stream);

// The readable message of an error reply: the first member named "message",
// searched depth-first through the objects' members in their order; empty
// when there is none or the reply (UTF-8) is no JSON object.
QString GraphFoutmelding(const QByteArray& antwoord);

// The minutes to add to UTC to get the local time of the zone at the local
// wall-clock moment given, by the zone's own rules for that date (a wall time
// skipped or repeated by a daylight-saving change as Qt resolves it).
int UTCAfwijkingMinuten(const QDateTime& lokaal, const QTimeZone& zone = QTimeZone::systemTimeZone());

// A UTC moment as the zone's local wall-clock time (the result carries the
// zone).
QDateTime UTCNaarLokaal(const QDateTime& utc, const QTimeZone& zone = QTimeZone::systemTimeZone());

// An ISO 8601 time stamp of the service as a local date-time in the zone:
// the extended date ("2024-03-31"), optionally with "T" and an extended time
// ("T10:15:30"), or the basic date ("20240131"), optionally with "T" and a
// basic time ("T101530"). Fractions and numeric offsets are not read; a "Z"
// anywhere makes it UTC, turned into the zone's local time; without one the
// date and time are taken as they are. A text shorter than five characters,
// a field that is not all digits or a date or time that does not exist gives
// an invalid date-time.
QDateTime ISO8601NaarDatumTijd(const QString& tekst, const QTimeZone& zone = QTimeZone::systemTimeZone());

// Standard base64 (RFC 4648, "=" padding, no line breaks) of the stream from
// its current position to its end.
QByteArray StreamNaarBase64(QIODevice& stream);

// Decodes base64 text into the stream (written at its position), then sets
// the stream back to its start. Characters outside the alphabet other than
// "=" are skipped; a "=" ends the decoding after the bytes its group holds.
// A last group of two or three characters without padding gives the one or
// two bytes it holds.
void Base64NaarStream(const QByteArray& tekst, QIODevice& stream);

// The client's proxy kind, in the order the stored settings use.
enum class TOCProxyType { ptNone, ptHTTP, ptSocks4, ptSocks5 };

struct rOCProxyInstellingen {
  TOCProxyType type = TOCProxyType::ptNone;
  QString server;
  int port = 0;
  QString gebruikersnaam;
  QString wachtwoord;
};

// Puts the client's proxy settings on its HTTP connection: first any proxy
// is cleared; then, for a kind other than ptNone with a server (trimmed) and
// a port other than 0, the HTTP proxy (with basic authentication when a user
// name is given) or the SOCKS proxy of version 4 or 5 (with user name and
// password when a user name is given). Logged without the password.
void ProxyToepassen(net::THttpClient& client, const rOCProxyInstellingen& instellingen);

// --- the client ------------------------------------------------------------------

// An error of the client: its text is shown to the user as it stands (the
// service's own message where the reply has one).
class EOutlookCom : public std::runtime_error {
 public:
  explicit EOutlookCom(const QString& tekst, bool aanmelding = false)
      : std::runtime_error(tekst.toStdString()), FTekst(tekst), FAanmelding(aanmelding) {}
  const QString& Tekst() const { return FTekst; }
  // The account could not be signed in (no token could be had): nothing
  // more can go through this client without the user.
  bool Aanmelding() const { return FAanmelding; }

 private:
  QString FTekst;
  bool FAanmelding;
};

class TOutlookCom;

enum class TOCBodyContentType { obctText, obctHTML };
enum class TOCFollowupFlagStatus { ffsNotFlagged, ffsComplete, ffsFlagged };
enum class TOCMailFolderType { mftGeneric, mftInbox, mftDrafts, mftSentItems, mftDeletedItems, mftOutbox, mftJunk };

enum TOCMailMessageField : unsigned {
  mmfBody = 1u << 0,
  mmfCategories = 1u << 1,
  mmfFlag = 1u << 2,
  mmfImportance = 1u << 3,
  mmfInferenceClassification = 1u << 4,
  mmfInternetMessageId = 1u << 5,
  mmfIsDeliveryReceiptRequested = 1u << 6,
  mmfIsRead = 1u << 7,
  mmfIsReadReceiptRequested = 1u << 8,
  mmfSubject = 1u << 9,
};
using TOCMailMessageFields = unsigned;

// One address of a message: the address and the name shown.
struct TOCEmailAdres {
  QString Address;
  QString Name;
  bool operator==(const TOCEmailAdres&) const = default;
};
using TOCEmailAdressen = QList<TOCEmailAdres>;

// The base of every item: its Graph id (empty while it exists only here)
// and its MAPI entry id in standard base64.
class TOCItem {
 public:
  virtual ~TOCItem() = default;
  QString FID;
  QString FEntryIDBase64;
  // The entry id's bytes as upper-case hexadecimal, two digits a byte.
  QString EntryIDHex() const;
};

class TOCAttachment {
 public:
  QString FName;
  QString FID;
  QString FContentType;
  bool FIsInline = false;
  QDateTime FLastModifiedDateTime;
  qint64 FSize = 0;
};

class TOCMailMessage : public TOCItem {
 public:
  explicit TOCMailMessage(TOutlookCom* client);
  ~TOCMailMessage() override;
  TOCMailMessage(const TOCMailMessage&) = delete;
  TOCMailMessage& operator=(const TOCMailMessage&) = delete;

  TOutlookCom* OutlookCom() const { return FOutlookCom; }

  // Setters mark their field as changed only when the value really changes.
  const QString& Subject() const { return FSubject; }
  void SetSubject(const QString& waarde);
  // Reload the message first when it is not fully loaded.
  QString BodyContent();
  TOCBodyContentType BodyContentType();
  QString UniqueBodyContent();
  TOCBodyContentType UniqueBodyContentType();
  void SetBodyContent(const QString& waarde);
  void SetBodyContentType(TOCBodyContentType waarde);
  TOCFollowupFlagStatus FollowupFlagStatus() const { return FFollowupFlagStatus; }
  void SetFollowupFlagStatus(TOCFollowupFlagStatus waarde);
  int Importance() const { return FImportance; }
  void SetImportance(int waarde);
  const QString& InferenceClassification() const { return FInferenceClassification; }
  // Only "focused" and "other"; anything else is ignored.
  void SetInferenceClassification(const QString& waarde);
  const QString& InternetMessageId() const { return FInternetMessageId; }
  void SetInternetMessageId(const QString& waarde);
  bool IsDeliveryReceiptRequested() const { return FIsDeliveryReceiptRequested; }
  void SetIsDeliveryReceiptRequested(bool waarde);
  bool IsRead() const { return FIsRead; }
  void SetIsRead(bool waarde);
  bool IsReadReceiptRequested() const { return FIsReadReceiptRequested; }
  void SetIsReadReceiptRequested(bool waarde);
  const QStringList& Categories() const { return FCategories; }
  // Runs the category check: the change is marked when the text differs.
  void SetCategories(const QStringList& waarde);

  TOCMailMessageFields ChangedFields() const { return FChangedFields; }
  QList<TOCAttachment>& Attachments() { return FAttachments; }

  // Creates (POST) or changes (PATCH) the draft in the mailbox with what
  // changed, and reads it back.
  void Store();
  // Sends the stored draft, or (without id) the message at once.
  void Send();
  void ReloadMessage();
  // Attaches the stream's contents (from its start) under the name.
  void UploadAttachment(QIODevice& dataStream, const QString& aName);

  // The message's members as the service's JSON (what changed only).
  QByteArray MessageJson() const;
  // Reads the message from a reply of the service.
  void ReadFromJson(const TJSONValue& json);
  // Copies the current addresses as what the mailbox holds.
  void RecordStoredAddresses();

  QString FSubject;
  QString FChangeKey;
  QString FParentFolderID;
  QString FBodyPreview;
  QString FConversationID;
  QString FConversationIndex;
  QString FInferenceClassification = QStringLiteral("other");
  QString FInternetMessageId;
  QString FWebLink;
  QString FBodyContent;
  QString FUniqueBodyContent;
  TOCBodyContentType FBodyContentType = TOCBodyContentType::obctText;
  TOCBodyContentType FUniqueBodyContentType = TOCBodyContentType::obctText;
  int FImportance = 0;
  QDateTime FCreatedDateTime;
  QDateTime FLastModifiedDateTime;
  QDateTime FReceivedDateTime;
  QDateTime FSentDateTime;
  qint64 FSize = 0;
  bool FHasAttachments = false;
  bool FIsDeliveryReceiptRequested = false;
  bool FIsDraft = true;
  bool FIsRead = false;
  bool FIsReadReceiptRequested = false;
  bool FIsFullyLoaded = false;
  TOCFollowupFlagStatus FFollowupFlagStatus = TOCFollowupFlagStatus::ffsNotFlagged;
  QStringList FCategories;
  QString FLastCategories;
  QStringList FInternetMessageHeaders;  // "Name: value"
  TOCEmailAdres FFrom;
  TOCEmailAdres FSender;
  TOCEmailAdressen FToRecipients;
  TOCEmailAdressen FCcRecipients;
  TOCEmailAdressen FBccRecipients;
  TOCEmailAdressen FReplyTo;
  QList<TOCAttachment> FAttachments;
  TOCMailMessageFields FChangedFields = 0;
  QString FParsedFrom;
  QString FParsedSender;
  QString FParsedToRecipients;
  QString FParsedCcRecipients;
  QString FParsedBccRecipients;
  QString FParsedReplyTo;

 private:
  void Wijzig(TOCMailMessageFields veld) { FChangedFields |= veld; }
  // A setter marks its field changed only when the value really changes.
  template <typename T>
  void Zetten(T& veld, const T& waarde, TOCMailMessageFields soort) {
    if (waarde != veld) {
      veld = waarde;
      Wijzig(soort);
    }
  }
  void Resetten();
  TOutlookCom* FOutlookCom;
};

class TOCMailFolder : public TOCItem {
 public:
  explicit TOCMailFolder(TOutlookCom* client) : FOutlookCom(client) {}
  // The loaded folder whose id is FParentFolderID (searched from the last
  // one); nullptr when the id is empty or that folder is not loaded.
  TOCMailFolder* ParentFolder() const;
  // Empty when the parent is not loaded.
  QString ParentFolderID() const;
  int Level() const;

  TOutlookCom* FOutlookCom;
  QString FDisplayName;
  QString FParentFolderID;
  int FTotalItemCount = 0;
  int FChildFolderCount = 0;
  int FUnreadItemCount = 0;
  TOCMailFolderType FFolderType = TOCMailFolderType::mftGeneric;
};

// The other item kinds of a mailbox: plain holders this program never fills.
class TOCEvent : public TOCItem {
 public:
  QString FSubject;
  QDateTime FStart;
  QDateTime FEnd;
  QString FLocation;
  QString FBodyContent;
};
class TOCCalendar : public TOCItem {
 public:
  QString FName;
  std::vector<std::unique_ptr<TOCEvent>> FEvents;
};
class TOCContactFolder : public TOCItem {
 public:
  QString FDisplayName;
  QString FParentFolderID;
};
struct TOCAddress {
  QString Street;
  QString City;
  QString State;
  QString CountryOrRegion;
  QString PostalCode;
};
class TOCContact : public TOCItem {
 public:
  QString FDisplayName;
  QString FGivenName;
  QString FSurname;
  QString FCompanyName;
  TOCEmailAdressen FEmailAddresses;
  TOCAddress FBusinessAddress;
  TOCAddress FHomeAddress;
  TOCAddress FOtherAddress;
  QByteArray FPhotoJpeg;
};
class TOCTaskFolder : public TOCItem {
 public:
  QString FName;
};
class TOCTask : public TOCItem {
 public:
  QString FSubject;
  QDateTime FDueDateTime;
  QString FStatus;
};

template <class T>
using TOCLijst = std::vector<std::unique_ptr<T>>;

// The code of a sign-in: asked of the caller when set, else of the sign-in
// window. Empty: no code (the sign-in failed or was cancelled).
using TOCCodeRequestEvent = std::function<void(TOutlookCom& sender, const QString& url, QString& code)>;

class TOutlookCom {
 public:
  TOutlookCom();
  ~TOutlookCom();
  TOutlookCom(const TOutlookCom&) = delete;
  TOutlookCom& operator=(const TOutlookCom&) = delete;

  // The published host names of the identity platform and the service.
  static constexpr const char* kStandaardLoginHost = "login.microsoftonline.com";
  static constexpr const char* kStandaardGraphHost = "graph.microsoft.com";
  // The largest file sent in one request, and the largest chunk of an
  // upload session (the service's limit of 4 MiB).
  static constexpr qint64 kInlineMax = 3145728;
  static constexpr qint64 kChunkMax = 4194304;
  static constexpr int kEntryIdBatch = 500;
  static constexpr const char* kScope =
      "User.Read Calendars.ReadWrite Contacts.ReadWrite Tasks.ReadWrite Mail.Send Mail.ReadWrite offline_access";

  const QString& ApplicationID() const { return FApplicationID; }
  void SetApplicationID(const QString& id) { FApplicationID = id; }
  const QString& LoginHost() const { return FLoginHost; }
  // Also sets the redirect address: "https://" + host + "/common/oauth2/nativeclient".
  void SetLoginHost(const QString& host);
  const QString& GraphHost() const { return FGraphHost; }
  void SetGraphHost(const QString& host) { FGraphHost = host; }
  const QString& RedirectURI() const { return FRedirectURI; }
  const QString& AccessToken() const { return FAccessToken; }
  void SetAccessToken(const QString& token) { FAccessToken = token; }
  const QString& RefreshToken() const { return FRefreshToken; }
  // Another value also forgets the access token.
  void SetRefreshToken(const QString& token);
  bool SilentMode() const { return FSilentMode; }
  void SetSilentMode(bool stil) { FSilentMode = stil; }
  bool EntryIDNeed() const { return FEntryIDNeed; }
  void SetEntryIDNeed(bool nodig) { FEntryIDNeed = nodig; }
  const QString& LogFileName() const { return FLogFileName; }
  // A non-blank name writes the traffic to that file (owner-only), without
  // the values of tokens, codes and the Authorization header; blank: no log.
  void SetLogFileName(const QString& naam);
  const QString& ProxyServer() const { return FProxy.server; }
  void SetProxyServer(const QString& server);
  int ProxyPort() const { return FProxy.port; }
  void SetProxyPort(int port);
  TOCProxyType ProxyType() const { return FProxy.type; }
  void SetProxyType(TOCProxyType type);
  const QString& ProxyUsername() const { return FProxy.gebruikersnaam; }
  void SetProxyUsername(const QString& naam);
  const QString& ProxyPassword() const { return FProxy.wachtwoord; }
  void SetProxyPassword(const QString& wachtwoord);
  const TOCCodeRequestEvent& OnAuthorizationCodeRequest() const { return FOnAuthorizationCodeRequest; }
  void SetOnAuthorizationCodeRequest(TOCCodeRequestEvent e) { FOnAuthorizationCodeRequest = std::move(e); }
  // Called whenever the identity platform hands out a refresh token, so the
  // owner can keep it (a token rotated during a run is not lost).
  void SetOnRefreshTokenChanged(std::function<void(const QString&)> e) { FOnRefreshTokenChanged = std::move(e); }
  net::THttpClient& HTTP() { return *FHTTP; }

  // Each runs the "me" call first while the user id is empty.
  QString UserName();
  QString UserID();
  QString UserEMail();

  TOCMailMessage* NewMailMessage(const QString& folderID, bool asFirst);
  void DeleteMailMessage(TOCMailMessage* message, bool localItemOnly);
  TOCMailFolder* GetMailFolder(int index) const;
  // Fetches the entry ids of the listed messages that have an id and none
  // yet, in batches; a batch the service translates none of ends it.
  void TranslateExchangeIds(const QList<TOCMailMessage*>& berichten);

  TOCLijst<TOCCalendar> FCalendars;
  TOCLijst<TOCContactFolder> FContactFolders;
  TOCLijst<TOCContact> FContacts;
  TOCLijst<TOCTaskFolder> FTaskFolders;
  TOCLijst<TOCTask> FTasks;
  TOCLijst<TOCMailFolder> FMailFolders;
  TOCLijst<TOCMailMessage> FMailMessages;
  QList<TOCMailMessage*> MailMessages() const;

  // What one request of the service answered.
  struct rAntwoord {
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray Header(const QByteArray& naam) const;
  };
  // One operation on the service by the shared request pattern: a token
  // when there is none, the bearer header (not when zonderToken), a new
  // token on the first 401 or 403, the service's message on an error.
  rAntwoord Verzoek(const QByteArray& methode, const QString& url, const QByteArray& body, bool json = true,
                    bool zonderToken = false);
  // One chunk of an upload session: no bearer header, the range given.
  rAntwoord VerzoekStuk(const QString& url, const QByteArray& stuk, const QByteArray& bereikKop);
  // "https://" + the Graph host + the path.
  QString GraphUrl(const QString& pad) const;
  // Called by the upload session's end.
  void Annuleren() { FCancel = true; }

  // Pure parts of the sign-in, for the window and the tests.
  static QString NieuweCodeVerifier();
  static QString CodeChallenge(const QString& verifier);
  // The authorization address of a sign-in with this state and challenge.
  QString AutorisatieUrl(const QString& state, const QString& challenge) const;

 private:
  friend class TOCMailMessage;
  void Me();
  void AccessTokenOphalen();
  QString CodeVragen(const QString& url, const QString& state);
  void TokenAntwoordLezen(const QByteArray& body, bool verversen);
  rAntwoord Versturen(const QByteArray& methode, const QString& url, const QByteArray& body,
                      const QByteArray& contentType, const QList<QByteArray>& koppen, bool httpsOnly);
  void ProxyOpnieuw();

  std::unique_ptr<net::THttpClient> FHTTP;
  QString FApplicationID;
  QString FLoginHost;
  QString FGraphHost;
  QString FRedirectURI;
  QString FRefreshToken;
  QString FAccessToken;
  QString FLogFileName;
  TOCCodeRequestEvent FOnAuthorizationCodeRequest;
  std::function<void(const QString&)> FOnRefreshTokenChanged;
  QString FUserName;
  QString FUserID;
  QString FUserEMail;
  bool FCancel = false;
  rOCProxyInstellingen FProxy;
  bool FSilentMode = false;
  bool FEntryIDNeed = false;
};

// The sign-in's answer in a text the browser shows (an address reached, a
// window title, a failed navigation's address): a code found, a refusal, or
// nothing yet. The code is taken as received up to the next "&", then
// percent-decoded. When a state is expected and the text carries one, it
// must be that state; with stateVerplicht the text must carry it.
struct rCodeControle {
  enum tUitkomst { ccNiets, ccCode, ccGeweigerd } uitkomst = ccNiets;
  QString code;
};
rCodeControle CodeControleren(const QString& tekst, const QString& verwachteState = {}, bool stateVerplicht = false);

}  // namespace brevanto
