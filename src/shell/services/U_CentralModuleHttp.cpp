// The central module's HTTP requests: the calls every web link of the
// program goes through (accounting, marketplaces, carriers, the shop's own
// server, the update check).
#include "shell/services/U_CentralModule.h"

#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_System.h"
#include "platform/net/U_HttpClient.h"
#include "platform/text/U_TextEncoding.h"
#include "publication/transport/U_FTPInstellingen.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <cfenv>
#include <cmath>
#include <stdexcept>

namespace brevanto {

namespace {

using net::rHttpRequest;
using net::rHttpResponse;
using net::tHttpFout;

// Puts the message switch back to true when the operation ends, whatever way.
class TMeldingenTerug {
 public:
  explicit TMeldingenTerug(bool& flag) : flag_(flag) {}
  ~TMeldingenTerug() { flag_ = true; }
  TMeldingenTerug(const TMeldingenTerug&) = delete;
  TMeldingenTerug& operator=(const TMeldingenTerug&) = delete;

 private:
  // A reference, so the switch must outlive the guard. BR_HTTPGet declares the guard as a local on
  // a member of the module, which holds on an exception too.
  bool& flag_;
};

// A file target written whole or not at all: created (and so checked) before
// the request, filled while data arrives, put in place once a response came.
class TDoelBestand {
 public:
  // An empty path, a folder or a file that cannot be opened throws here, before a request is sent.
  // QSaveFile writes to a temporary file, so a file already at the path keeps its content until
  // Afronden commits.
  explicit TDoelBestand(const QString& path) : file_(path) {
    QFileInfo info(path);
    if (path.isEmpty() || info.isDir() || !file_.open(QIODevice::WriteOnly))
      throw std::runtime_error(
          QStringLiteral("Cannot create file \"%1\". %2").arg(path, file_.errorString()).toStdString());
  }
  // The returned function holds this object's own address: the object must stay in place and alive
  // until the request has ended. A short write, as on a full disk, gives false.
  std::function<bool(const char*, size_t)> Sink() {
    return [this](const char* data, size_t size) {
      return file_.write(data, static_cast<qint64>(size)) == static_cast<qint64>(size);
    };
  }
  // The callers pass Received(), so it is the arrival of a response that decides here, not its
  // status code. If an exception skips this call, QSaveFile drops its temporary file when it is
  // destroyed and the old target remains.
  void Afronden(bool responseCame) {
    if (responseCame)
      file_.commit();
    else
      file_.cancelWriting();
  }

 private:
  QSaveFile file_;
};

}  // namespace

// User "a" with password "b" becomes "a:b" and then "YTpi". The bytes are Windows-1252, so an
// accented letter such as é counts as one byte, not the two of UTF-8. The receiver splits at the
// first colon, so a user name cannot contain one.
QByteArray BasicToken(const QString& user, const QString& password) {
  return EncodeWindows1252(user + QLatin1Char(':') + password).toBase64();
}

// Turns lines of the form name=value into one form body. Only the first equals sign splits, so a
// value may hold more of them: "a=b=c d" gives "a=b%3Dc%20d". A line without the sign becomes a
// name with an empty value, "x" giving "x=".
QByteArray FormulierCoderen(const QStringList& regels) {
  QByteArray form;
  for (const QString& regel : regels) {
    const qsizetype is = regel.indexOf(QLatin1Char('='));
    const QString naam = is < 0 ? regel : regel.left(is);
    const QString waarde = is < 0 ? QString() : regel.mid(is + 1);
    // Each line adds at least an equals sign, so an empty form means this is the first line and no
    // separator is due.
    if (!form.isEmpty())
      form += '&';
    form += QUrl::toPercentEncoding(naam) + '=' + QUrl::toPercentEncoding(waarde);
  }
  return form;
}

// Made at the first request and kept by the module, so all requests here run on one client.
// SaveHTTPImageFileFinish depends on that: it must hand its pending request to the client that
// started it.
net::THttpClient& TCentralModule::HttpClient() {
  if (!httpClient_)
    httpClient_ = std::make_unique<net::THttpClient>();
  return *httpClient_;
}

// These two values are shared by all requests of the module and stay until the next call. Each
// request that uses them therefore sets or clears them first; two empty strings clear them.
void TCentralModule::BR_HTTPSetAutBasicHeader(const QString& cAuthUserName, const QString& cAuthPassword) {
  globHTTPBasicAuthUserName = cAuthUserName;
  globHTTPBasicAuthPassword = cAuthPassword;
}

// Anything under one second, zero and negative values included, selects a full minute: 999 gives
// 60000, while 1000 stays 1000. The new value counts for requests prepared after this call, not
// for one already running.
void TCentralModule::BR_Set_NetHTTPClient_TimeOut(int cTimeOutInMilliSeconds) {
  const int ms = cTimeOutInMilliSeconds < 1000 ? 60000 : cTimeOutInMilliSeconds;
  NetHTTPClient1_ConnectionTimeout = ms;
  NetHTTPClient1_ResponseTimeout = ms;
}

// Hands out the stored credentials for a server's question only. Otherwise both arguments keep
// what the caller put in them.
void TCentralModule::NetHTTPClient1AuthEvent(bool fromServer, QString& userName, QString& password) const {
  if (!fromServer)
    return;
  userName = globHTTPBasicAuthUserName;
  password = globHTTPBasicAuthPassword;
}

// The one place where a failed request is told to the user. It stays silent while the message
// switch is off, which BR_HTTPGet arranges for the length of one call. The kind arrives as an int
// and must be a value of tHttpFout.
void TCentralModule::NetHTTPClient1RequestError(const QString& errorText, int errorKind, const QString& url) {
  if (!globNetHTTPClientShowErroMessages)
    return;
  // The dialog shows the address in the form made for messages, not the raw one that was
  // requested.
  const QString waar = net::UrlVoorMelding(url);
  switch (static_cast<tHttpFout>(errorKind)) {
    case tHttpFout::hfTeVeelDoorverwijzingen:
      ShowMessageDialog(QString(), 30927, errorText, waar, kMsgWaarschuwing, 30928);
      break;
    case tHttpFout::hfNaamOnbekend:
      ShowMessageDialog(QString(), 30952, errorText, waar, kMsgWaarschuwing);
      break;
    // Kinds without a text of their own end here, among them hfAnders, which the callers use when
    // the shop's address is not known. The error text and the address are then shown as they are.
    default:
      ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1,
                        errorText + QStringLiteral("\n") + waar);
      break;
  }
}

// Does nothing unless the progress switch is on. VerzoekInrichten therefore raises the switch
// around each call it makes from a request's progress function.
void TCentralModule::NetHTTPClient1ReceiveData(qint64 contentLength, qint64 readCount) {
  if (!NetHTTPClient1_ShowProcess)
    return;
  // Whole megabytes, halves to the even number.
  const auto megabytes = [](qint64 bytes) {
    // The rounding mode belongs to the whole thread, so it is saved and put back; otherwise later
    // calculations elsewhere could round differently. With this mode 2.5 MB shows as 2 and 3.5 MB
    // as 4.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double mb = std::nearbyint(static_cast<double>(bytes) / 1048576.0);
    std::fesetround(saved);
    return FloatToStrGeneral(mb, UserFormatSettings());
  };
  // A length of zero or less means the total is unknown and no percentage can be made. With a
  // known total, 3 of 8 MB is 37.5 percent and becomes 38, since lround takes halves away from
  // zero.
  if (contentLength > 0) {
    const int pct = static_cast<int>(std::lround(static_cast<double>(readCount) * 100.0 / contentLength));
    VorderingMeetbaar();
    VorderingZetten(pct,
                    megabytes(readCount) + QStringLiteral(" / ") + megabytes(contentLength) + QStringLiteral(" MB"));
  } else {
    const QString tekst = megabytes(readCount) + QStringLiteral(" MB");
    QString huidig;
    VorderingTekstGeven(huidig);
    // Data arrives in many small pieces while the text changes once per whole megabyte. Comparing
    // first avoids redrawing the window with the same text.
    if (huidig != tekst) {
      VorderingOnmeetbaar();
      VorderingTekst2(tekst);
    }
  }
}

namespace {

// The full address of a request; empty with a reason when the shop's base
// address is not known.
QString VolledigAdres(const QString& cURL, bool cIsBRShop, const QString& cMultishop, bool cPreview, QString& fout) {
  // An address outside the shop is passed on untouched, so an empty one comes back empty with no
  // reason in fout.
  if (!cIsBRShop)
    return cURL;
  const QString basis = GetShopUrl(cMultishop, cPreview);
  // A base without a host (the scheme alone) is as unknown as an empty one.
  if (basis.isEmpty() || basis.endsWith(QLatin1String("://"))) {
    fout = QStringLiteral("The shop's address is not known.");
    return {};
  }
  // The two parts are joined without adding a slash; the base and cURL must supply it between
  // them.
  return basis + cURL;
}

// Applies one of the four ways credentials travel.
void Aanmelding(rHttpRequest& request, TCentralModule& module, tHTTPRequestAuthViaCustomHeader how, const QString& user,
                const QString& password) {
  // Cleared first, so that credentials of an earlier request cannot answer a server's question
  // when this request carries its own header.
  module.BR_HTTPSetAutBasicHeader(QString(), QString());
  switch (how) {
    case hravchNo:
      module.BR_HTTPSetAutBasicHeader(user, password);
      break;
    // This form has an extra colon after the word Basic, unlike the next one. The receiving side
    // decides which is wanted, so the two must not be merged.
    case hravchColonAlt:
      request.headers << QByteArrayLiteral("Authorization: Basic: ") + BasicToken(user, password);
      break;
    case hravchNoColonAlt:
      request.headers << QByteArrayLiteral("Authorization: Basic ") + BasicToken(user, password);
      break;
    // The token travels in the password argument; the user name is not used.
    case hravchBearer:
      // A token pasted with a line break around it is still the token; one
      // with a break inside is refused by the client, never sent.
      request.headers << QByteArrayLiteral("Authorization: Bearer ") + password.trimmed().toUtf8();
      break;
  }
  // Reads back what was stored above: the user and password for hravchNo, two empty strings for
  // the three header forms.
  QString u;
  QString p;
  module.NetHTTPClient1AuthEvent(true, u, p);
  request.challengeUser = u;
  request.challengePassword = p;
}

}  // namespace

// Completes a request with the module's settings and must run before the client gets it. Timeouts
// are overwritten; the https and event switches can be turned on here but never off; user agent
// and accept header are filled in only when the caller left them empty.
void TCentralModule::VerzoekInrichten(rHttpRequest& request) {
  TCentralModule& module = *this;
  request.connectTimeoutMs = module.NetHTTPClient1_ConnectionTimeout;
  request.responseTimeoutMs = module.NetHTTPClient1_ResponseTimeout;
  request.httpsOnly = request.httpsOnly || module.AlleenHttps;
  request.processEvents = request.processEvents || module.HttpVensterLevend;
  // The size limit is meant for downloads to a file: it needs a sink, and a limit the caller set
  // itself goes first. A module limit of zero or less adds none.
  if (request.sink && request.maxBodyBytes <= 0 && module.HttpBestandsLimiet > 0)
    request.maxBodyBytes = module.HttpBestandsLimiet;
  if (request.userAgent.isEmpty())
    request.userAgent = module.NetHTTPClient1_UserAgent.toUtf8();
  if (request.accept.isEmpty())
    request.accept = module.NetHTTPClient1_Accept.toUtf8();
  // The progress window follows this request only, even when another request
  // starts from an event pumped meanwhile.
  if (module.NetHTTPClient1_ShowProcess && !request.progress) {
    // The module is captured by reference and so must outlive the request. The switch gets its
    // earlier value back after each report, not simply false.
    request.progress = [&module](qint64 total, qint64 received) {
      const bool saved = module.NetHTTPClient1_ShowProcess;
      module.NetHTTPClient1_ShowProcess = true;
      module.NetHTTPClient1ReceiveData(total, received);
      module.NetHTTPClient1_ShowProcess = saved;
      return true;
    };
  }
}

// The usual path of a request: complete it, perform it, report a failure. A request without a
// response is returned and not thrown, so the caller must test Received() before using the body.
rHttpResponse TCentralModule::Uitvoeren(rHttpRequest& request) {
  VerzoekInrichten(request);
  const QString url = request.url;
  rHttpResponse response = HttpClient().Perform(request);
  if (!response.Received())
    NetHTTPClient1RequestError(response.errorText, static_cast<int>(response.fout), url);
  return response;
}

// Returns the decoded text of the response. The result is empty when nothing came, and also when
// the body went to cFileName; cResponseCode tells these apart. An answer with an error status is
// returned like any other.
QString TCentralModule::BR_HTTPGet(const QString& cURL, bool cIsBRShop, int& cResponseCode, const QString& cMultishop,
                                   bool cPreview, const QString& cAuthUserName, const QString& cAuthPassword,
                                   bool cViaBrowser, const QString& cAccept, const QString& cUserAgent,
                                   bool cShowErrorMessages,
                                   tHTTPRequestAuthViaCustomHeader cAuthenticationViaCustomHeader,
                                   const QString& cFileName) {
  globNetHTTPClientShowErroMessages = cShowErrorMessages;
  TMeldingenTerug terug(globNetHTTPClientShowErroMessages);
  QString fout;
  const QString url = VolledigAdres(cURL, cIsBRShop, cMultishop, cPreview, fout);
  locURL = url;
  // The browser takes over, so this way out comes before a target file is made. cResponseCode
  // keeps the value the caller gave it.
  if (cViaBrowser) {
    if (!url.isEmpty())
      ShellOpen(url);
    return QStringLiteral("-1");
  }
  std::unique_ptr<TDoelBestand> doel;
  // Opened before the address is judged and before anything is sent: a target that cannot be
  // written throws at once, without a wasted request.
  if (!cFileName.isEmpty())
    doel = std::make_unique<TDoelBestand>(cFileName);
  if (url.isEmpty()) {
    // The address as given is reported, because the full one is empty here.
    NetHTTPClient1RequestError(fout, static_cast<int>(tHttpFout::hfAnders), cURL);
    if (doel)
      doel->Afronden(false);
    cResponseCode = -1;
    return {};
  }
  rHttpRequest request;
  request.url = url;
  Aanmelding(request, *this, cAuthenticationViaCustomHeader, cAuthUserName, cAuthPassword);
  request.userAgent = cUserAgent.toUtf8();
  request.accept = cAccept.toUtf8();
  if (doel)
    request.sink = doel->Sink();
  const rHttpResponse response = Uitvoeren(request);
  // The file must be finished before the method returns, or the data received would be dropped
  // with the temporary file.
  if (doel)
    doel->Afronden(response.Received());
  cResponseCode = response.status;
  if (!response.Received() || doel)
    return {};
  return net::DecodeBody(response.body, response.contentType);
}

// Writes the response to a file and returns the status as text, "200" for example, or "-1" when
// the shop's address is not known. A target that cannot be made throws, so a caller that wants to
// go on must catch it.
QString TCentralModule::BR_HTTPGetDownloadFile(const QString& cURL, bool cIsBRShop, int& cResponseCode,
                                               const QString& cMultishop, bool cPreview, const QString& cFileName,
                                               const QString& cAuthUserName, const QString& cAuthPassword,
                                               bool cShowProcess,
                                               tHTTPRequestAuthViaCustomHeader cAuthenticationViaCustomHeader,
                                               const QString& cAcceptHeader) {
  TBusyCursor busy;
  NetHTTPClient1_ShowProcess = cShowProcess;
  std::unique_ptr<TVordering> vordering;
  if (cShowProcess) {
    vordering = std::make_unique<TVordering>(31001);
    VorderingOnmeetbaar();
  }
  // Declared after the progress window and so destroyed before it: the switch is off by the time
  // the window goes, also when an exception ends the download.
  struct TEinde {
    TCentralModule& m;
    ~TEinde() { m.NetHTTPClient1_ShowProcess = false; }
  } einde{*this};

  QString fout;
  const QString url = VolledigAdres(cURL, cIsBRShop, cMultishop, cPreview, fout);
  locURL = url;
  TDoelBestand doel(cFileName);
  if (url.isEmpty()) {
    NetHTTPClient1RequestError(fout, static_cast<int>(tHttpFout::hfAnders), cURL);
    doel.Afronden(false);
    cResponseCode = -1;
    return QStringLiteral("-1");
  }
  rHttpRequest request;
  request.url = url;
  // Cleared for the header forms, whose credentials then travel in the header alone and leave both
  // challenge fields empty.
  BR_HTTPSetAutBasicHeader(QString(), QString());
  if (cAuthenticationViaCustomHeader == hravchColonAlt || cAuthenticationViaCustomHeader == hravchNoColonAlt) {
    request.headers << QByteArrayLiteral("authorization: Basic ") + BasicToken(cAuthUserName, cAuthPassword);
  } else {
    BR_HTTPSetAutBasicHeader(cAuthUserName, cAuthPassword);
    request.challengeUser = globHTTPBasicAuthUserName;
    request.challengePassword = globHTTPBasicAuthPassword;
  }
  request.accept = cAcceptHeader.toUtf8();
  request.sink = doel.Sink();
  const rHttpResponse response = Uitvoeren(request);
  doel.Afronden(response.Received());
  cResponseCode = response.status;
  return QString::number(response.status);
}

// Shared by BR_HTTPPost and BR_HTTPPut. The lines of cSource go out either as one text, joined
// with line breaks, or as encoded form fields; cPostAsStream chooses.
QString TCentralModule::BR_HTTPPutPost(const QString& cURL, const QStringList& cSource, bool cIsBRShop,
                                       int& cResponseCode, const QString& cMultishop, bool cPreview,
                                       const QString& cAuthUserName, const QString& cAuthPassword,
                                       const QString& cContentType, bool cPostAsStream, const QString& cAccept,
                                       const QString& cUserAgent, tHTTPRequestMethod cHTTPRequestMethod,
                                       tHTTPRequestAuthViaCustomHeader cAuthenticationViaCustomHeader) {
  TBusyCursor busy;
  // A destructor does this so that each way out clears the flag, the early returns and exceptions
  // included.
  struct TEinde {
    TCentralModule& m;
    ~TEinde() { m.FirstHTTPPostCall = false; }
  } einde{*this};
  QString fout;
  const QString url = VolledigAdres(cURL, cIsBRShop, cMultishop, cPreview, fout);
  locURL = url;
  // Set before the first way out, so a call that sends nothing leaves -1 and not the code of an
  // earlier request.
  cResponseCode = -1;
  if (url.isEmpty()) {
    NetHTTPClient1RequestError(fout, static_cast<int>(tHttpFout::hfAnders), cURL);
    return {};
  }
  Delay(100, true);

  rHttpRequest request;
  request.url = url;
  Aanmelding(request, *this, cAuthenticationViaCustomHeader, cAuthUserName, cAuthPassword);
  request.userAgent = cUserAgent.toUtf8();
  request.accept = cAccept.toUtf8();
  request.contentType = cContentType.toUtf8();

  QString tekst;
  // The last line gets a break too: "a" and "b" become "a\r\nb\r\n". A POST sends it like that; a
  // PUT trims it below.
  for (const QString& regel : cSource)
    tekst += regel + QStringLiteral("\r\n");
  if (cPostAsStream) {
    switch (cHTTPRequestMethod) {
      case hrmPost:
        request.method = "POST";
        request.body = tekst.toUtf8();
        break;
      case hrmPut:
        // One LF and then one CR off each end: the final line break goes.
        for (const QChar c : {QChar(u'\n'), QChar(u'\r')}) {
          // LF has to go before CR: "b\r\n" first loses the LF and then ends in CR, which the
          // second round removes. The other way round the CR would stay.
          if (tekst.endsWith(c))
            tekst.chop(1);
          if (tekst.startsWith(c))
            tekst.remove(0, 1);
        }
        request.method = "PUT";
        request.body = tekst.toUtf8();
        break;
      // A GET has no body, so the lines of cSource are not sent.
      case hrmGet:
        request.method = "GET";
        break;
    }
  } else if (cHTTPRequestMethod == hrmPost) {
    // Built from the separate lines and not from the joined text, because each name and value is
    // encoded by itself. A content type given by the caller is kept.
    request.method = "POST";
    request.body = FormulierCoderen(cSource);
    if (request.contentType.isEmpty())
      request.contentType = "application/x-www-form-urlencoded";
  } else {
    // Nothing has been sent at this point and cResponseCode still holds -1.
    return {};  // no caller sends a PUT or GET of form fields
  }
  const rHttpResponse response = Uitvoeren(request);
  Delay(500, true);
  cResponseCode = response.status;
  if (!response.Received())
    return {};
  return net::DecodeBody(response.body, response.contentType);
}

// Passes cPostAsStream on, so a POST can be sent either as plain text or as form fields.
QString TCentralModule::BR_HTTPPost(const QString& cURL, const QStringList& cSource, bool cIsBRShop, int& cResponseCode,
                                    const QString& cMultishop, bool cPreview, const QString& cAuthUserName,
                                    const QString& cAuthPassword, const QString& cContentType, bool cPostAsStream,
                                    const QString& cAccept, const QString& cUserAgent,
                                    tHTTPRequestAuthViaCustomHeader cAuthenticationViaCustomHeader) {
  return BR_HTTPPutPost(cURL, cSource, cIsBRShop, cResponseCode, cMultishop, cPreview, cAuthUserName, cAuthPassword,
                        cContentType, cPostAsStream, cAccept, cUserAgent, hrmPost, cAuthenticationViaCustomHeader);
}

// Always sends the lines as one text, since the form branch of BR_HTTPPutPost handles POST alone.
QString TCentralModule::BR_HTTPPut(const QString& cURL, const QStringList& cSource, bool cIsBRShop, int& cResponseCode,
                                   const QString& cMultishop, bool cPreview, const QString& cAuthUserName,
                                   const QString& cAuthPassword, const QString& cContentType, const QString& cAccept,
                                   const QString& cUserAgent,
                                   tHTTPRequestAuthViaCustomHeader cAuthenticationViaCustomHeader) {
  return BR_HTTPPutPost(cURL, cSource, cIsBRShop, cResponseCode, cMultishop, cPreview, cAuthUserName, cAuthPassword,
                        cContentType, true, cAccept, cUserAgent, hrmPut, cAuthenticationViaCustomHeader);
}

// Fetches a file into memory and then writes it. The two routes fail differently: an https address
// without a response is reported by Uitvoeren and the method returns normally, while on the other
// route the same failure throws.
void TCentralModule::SaveHTTPFile(const QString& HTTPFileAddres, const QString& TargetFileName) {
  rHttpRequest request;
  rHttpResponse response;
  if (HTTPFileAddres.toLower().contains(QLatin1String("https:"))) {
    request.url = HTTPFileAddres;
    locURL = request.url;
    response = Uitvoeren(request);
  } else {
    request.url = HTTPFileAddres;
    if (!HTTPFileAddres.toLower().contains(QLatin1String("http")))
      request.url = QStringLiteral("http://") + HTTPFileAddres;
    // This route calls the client directly and skips VerzoekInrichten, so each setting it needs is
    // copied here. A new general setting must be added in both places.
    request.userAgent = IdHTTP1_UserAgent.toUtf8();
    request.accept = IdHTTP1_Accept.toUtf8();
    request.connectTimeoutMs = NetHTTPClient1_ConnectionTimeout;
    request.responseTimeoutMs = NetHTTPClient1_ResponseTimeout;
    request.httpsOnly = AlleenHttps;
    request.processEvents = HttpVensterLevend;
    locURL = request.url;
    response = HttpClient().Perform(request);
    if (!response.Received())
      throw std::runtime_error(
          QStringLiteral("%1 %2").arg(response.errorText, net::UrlVoorMelding(request.url)).toStdString());
    // Tested before the target is opened, so on this route the text of an error page does not
    // replace the file.
    if (response.status >= 400)
      throw std::runtime_error(
          QStringLiteral("HTTP/1.1 %1 %2").arg(response.status).arg(net::UrlVoorMelding(request.url)).toStdString());
  }
  if (!response.Received())
    return;  // the file already there stays as it was
  // The order of the three tests matters: commit runs only after the whole body was written. Until
  // then the old file is intact, and a failure at any step throws.
  QSaveFile file(TargetFileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(response.body) != response.body.size() || !file.commit())
    throw std::runtime_error(
        QStringLiteral("Cannot write file \"%1\". %2").arg(TargetFileName, file.errorString()).toStdString());
}

namespace {

// Only builds the request. The direct, start and finish methods for pictures share it, so all
// three arrive at the same address for the same input.
rHttpRequest AfbeeldingVerzoek(const QString& HTTPFileAddres) {
  rHttpRequest request;
  request.url = HTTPFileAddres;
  if (!HTTPFileAddres.toLower().contains(QLatin1String("http")))
    request.url = QStringLiteral("http://") + HTTPFileAddres;
  return request;
}

// The picture that came, named after its content: the file name written
// (without folder), empty when fewer than 5 bytes came.
QString AfbeeldingBewaren(const rHttpResponse& response, const QString& TargetFileName, QString& vDeExtensie,
                          bool cAcceptJPG, bool cAcceptGIF, bool cAcceptBMP, bool cAcceptPNG, bool cAcceptTIF,
                          bool cUnsynced) {
  const QByteArray& bytes = response.body;
  if (!response.Received() || bytes.size() < 5)
    return {};
  struct rSoort {
    bool accepted;
    QByteArray magic;
    const char* extension;
  };
  // The first accepted kind whose opening bytes match wins. The address and the content type the
  // server names play no part.
  const rSoort soorten[] = {
      {cAcceptJPG, QByteArray("\xFF\xD8\xFF", 3), "jpg"},
      {cAcceptGIF, QByteArray("GIF"), "gif"},
      {cAcceptPNG, QByteArray("\x89\x50\x4E\x47", 4), "png"},
      {cAcceptBMP, QByteArray("BM"), "bmp"},
      {cAcceptTIF, QByteArray("II*"), "tif"},
  };
  // Stays as given when no accepted kind matches: the bytes are then written under the caller's
  // own name and vDeExtensie keeps its value.
  QString doel = TargetFileName;
  for (const rSoort& soort : soorten) {
    if (soort.accepted && bytes.startsWith(soort.magic)) {
      // Replaces the last suffix only: "map/a.b.png" holding a GIF becomes "map/a.b.gif". For a
      // bare "foto.png" Qt gives "." as the folder; it is left out, so the name does not turn into
      // "./foto.gif".
      const QFileInfo info(TargetFileName);
      const QString map = info.path();
      doel = (map == QLatin1String(".") && !TargetFileName.startsWith(QLatin1String("./")) ? QString()
                                                                                           : map + QLatin1Char('/')) +
             info.completeBaseName() + QLatin1Char('.') + QLatin1String(soort.extension);
      // Without a suffix there is nothing to replace and the extension goes behind the full name:
      // "map/foto" becomes "map/foto.jpg".
      if (info.suffix().isEmpty())
        doel = TargetFileName + QLatin1Char('.') + QLatin1String(soort.extension);
      vDeExtensie = QLatin1String(soort.extension);
      break;
    }
  }
  const QString naam = QFileInfo(doel).fileName();
  if (naam.isEmpty())
    return {};
  // Writes straight into the target, without the temporary file and the forced write to disk of
  // QSaveFile. That saves time per picture, but the old content is gone at opening and a failed
  // write can leave part of a file.
  if (cUnsynced) {
    QFile file(doel);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
      throw std::runtime_error(
          QStringLiteral("Cannot write file \"%1\". %2").arg(doel, file.errorString()).toStdString());
    return naam;
  }
  QSaveFile file(doel);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw std::runtime_error(
        QStringLiteral("Cannot write file \"%1\". %2").arg(doel, file.errorString()).toStdString());
  return naam;
}

}  // namespace

// Fetches and stores one picture while the caller waits. SaveHTTPImageFileStart and
// SaveHTTPImageFileFinish do the same in two steps, so several requests can be under way together.
QString TCentralModule::SaveHTTPImageFile(const QString& HTTPFileAddres, const QString& TargetFileName,
                                          QString& vDeExtensie, bool cAcceptJPG, bool cAcceptGIF, bool cAcceptBMP,
                                          bool cAcceptPNG, bool cAcceptTIF, bool cUnsynced) {
  rHttpRequest request = AfbeeldingVerzoek(HTTPFileAddres);
  locURL = request.url;
  return AfbeeldingBewaren(Uitvoeren(request), TargetFileName, vDeExtensie, cAcceptJPG, cAcceptGIF, cAcceptBMP,
                           cAcceptPNG, cAcceptTIF, cUnsynced);
}

net::THttpPending TCentralModule::SaveHTTPImageFileStart(const QString& HTTPFileAddres) {
  rHttpRequest request = AfbeeldingVerzoek(HTTPFileAddres);
  // Uitvoeren is not used for a started request, so its preparation has to be done here.
  VerzoekInrichten(request);
  return HttpClient().Start(request);
}

// Takes the pending request from SaveHTTPImageFileStart. HTTPFileAddres must be the address given
// there: it is not requested again, but it sets locURL and names the picture in an error message.
QString TCentralModule::SaveHTTPImageFileFinish(net::THttpPending& pending, const QString& HTTPFileAddres,
                                                const QString& TargetFileName, QString& vDeExtensie, bool cAcceptJPG,
                                                bool cAcceptGIF, bool cAcceptBMP, bool cAcceptPNG, bool cAcceptTIF,
                                                bool cUnsynced) {
  locURL = AfbeeldingVerzoek(HTTPFileAddres).url;
  const rHttpResponse response = HttpClient().Finish(pending);
  // The reporting that Uitvoeren does for a direct request. AfbeeldingBewaren then gives an empty
  // name, so a failed picture writes no file.
  if (!response.Received())
    NetHTTPClient1RequestError(response.errorText, static_cast<int>(response.fout), locURL);
  return AfbeeldingBewaren(response, TargetFileName, vDeExtensie, cAcceptJPG, cAcceptGIF, cAcceptBMP, cAcceptPNG,
                           cAcceptTIF, cUnsynced);
}

}  // namespace brevanto
