#include "platform/net/U_HttpClient.h"

#include "platform/text/U_TextEncoding.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <QUrl>

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <mutex>

namespace brevanto::net {

namespace {

QString& ExtraCa() {
  static QString path;
  return path;
}

void CurlGlobal() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Adds the extra authorities to the store OpenSSL already filled from the
// system, so that both are trusted.
CURLcode AddExtraCa(CURL*, void* sslctx, void*) {
  const QString path = ExtraCa();
  if (path.isEmpty())
    return CURLE_OK;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return CURLE_SSL_CACERT_BADFILE;
  const QByteArray pem = file.readAll();
  BIO* bio = BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size()));
  if (!bio)
    return CURLE_OUT_OF_MEMORY;
  STACK_OF(X509_INFO)* infos = PEM_X509_INFO_read_bio(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (!infos)
    return CURLE_SSL_CACERT_BADFILE;
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslctx));
  for (int i = 0; i < sk_X509_INFO_num(infos); ++i) {
    X509_INFO* info = sk_X509_INFO_value(infos, i);
    if (info->x509)
      X509_STORE_add_cert(store, info->x509);
  }
  sk_X509_INFO_pop_free(infos, X509_INFO_free);
  return CURLE_OK;
}

struct rTransfer {
  const rHttpRequest* request = nullptr;
  rHttpResponse* response = nullptr;
  QElapsedTimer sinceData;
  curl_off_t lastDown = 0;
  curl_off_t lastUp = 0;
  bool timedOut = false;
  bool stoppedByCaller = false;
  bool sinkRefused = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<rTransfer*>(user);
  const size_t n = size * count;
  if (t->request->sink) {
    if (!t->request->sink(data, n)) {
      t->sinkRefused = true;
      return 0;
    }
  } else {
    t->response->body.append(data, static_cast<qsizetype>(n));
  }
  return n;
}

int Progress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
  auto* t = static_cast<rTransfer*>(user);
  if (dlnow != t->lastDown || ulnow != t->lastUp) {
    t->lastDown = dlnow;
    t->lastUp = ulnow;
    t->sinceData.restart();
    if (t->request->progress && dlnow > 0 && !t->request->progress(dltotal, dlnow)) {
      t->stoppedByCaller = true;
      return 1;
    }
  } else if (t->sinceData.elapsed() > t->request->responseTimeoutMs) {
    t->timedOut = true;
    return 1;
  }
  return 0;
}

tHttpFout FoutVan(CURLcode code, const rTransfer& t) {
  switch (code) {
    case CURLE_OK:
      return tHttpFout::hfGeen;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return tHttpFout::hfNaamOnbekend;
    case CURLE_COULDNT_CONNECT:
      return tHttpFout::hfVerbinding;
    case CURLE_OPERATION_TIMEDOUT:
      return tHttpFout::hfTijdOverschreden;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
      return tHttpFout::hfCertificaat;
    case CURLE_TOO_MANY_REDIRECTS:
      return tHttpFout::hfTeVeelDoorverwijzingen;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return tHttpFout::hfProtocolGeweigerd;
    case CURLE_WRITE_ERROR:
      return tHttpFout::hfSchrijven;
    case CURLE_ABORTED_BY_CALLBACK:
      if (t.timedOut)
        return tHttpFout::hfTijdOverschreden;
      return tHttpFout::hfAfgebroken;
    default:
      return tHttpFout::hfAnders;
  }
}

}  // namespace

struct THttpClient::rShared {
  CURLSH* share = nullptr;
};

THttpClient::THttpClient() : shared_(std::make_unique<rShared>()) {
  CurlGlobal();
  shared_->share = curl_share_init();
  curl_share_setopt(shared_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

THttpClient::~THttpClient() {
  curl_share_cleanup(shared_->share);
}

void THttpClient::ClearCookies() {
  curl_share_cleanup(shared_->share);
  shared_->share = curl_share_init();
  curl_share_setopt(shared_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

rHttpResponse THttpClient::Perform(const rHttpRequest& request) {
  rHttpResponse response;
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.errorText = QStringLiteral("The HTTP client could not be started.");
    return response;
  }
  rTransfer t;
  t.request = &request;
  t.response = &response;
  char errbuf[CURL_ERROR_SIZE] = {0};

  const QByteArray url = request.url.toUtf8();
  const QByteArray protocols = request.httpsOnly ? QByteArrayLiteral("https") : QByteArrayLiteral("http,https");
  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols.constData());
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols.constData());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
  curl_easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, AddExtraCa);
  curl_easy_setopt(curl, CURLOPT_SHARE, shared_->share);
  curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);

  curl_slist* headers = nullptr;
  auto addHeader = [&headers](const QByteArray& line) { headers = curl_slist_append(headers, line.constData()); };
  if (!request.userAgent.isEmpty())
    curl_easy_setopt(curl, CURLOPT_USERAGENT, request.userAgent.constData());
  if (!request.accept.isEmpty())
    addHeader("Accept: " + request.accept);
  if (!request.contentType.isEmpty())
    addHeader("Content-Type: " + request.contentType);
  // The body goes at once; a server that does not answer "100 Continue"
  // would otherwise cost a second per request.
  addHeader("Expect:");
  for (const QByteArray& line : request.headers)
    addHeader(line);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

  const QByteArray user = request.challengeUser.toUtf8();
  const QByteArray password = request.challengePassword.toUtf8();
  if (!user.isEmpty() || !password.isEmpty()) {
    // More than one method: libcurl asks without credentials first and
    // answers the server's challenge only.
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
  }

  const QByteArray method = request.method.toUpper();
  if (method == "POST" || method == "PUT") {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, request.body.constData());
    if (method == "PUT")
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
    // A redirected POST stays a POST, as the server asked for it.
    curl_easy_setopt(curl, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }

  t.sinceData.start();
  const CURLcode code = curl_easy_perform(curl);
  response.fout = FoutVan(code, t);
  if (t.sinkRefused)
    response.fout = tHttpFout::hfSchrijven;
  if (response.fout == tHttpFout::hfGeen) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    const char* type = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
      response.contentType = QByteArray(type);
  } else {
    response.status = -1;
    if (t.timedOut)
      response.errorText = QStringLiteral("No data arrived within %1 ms.").arg(request.responseTimeoutMs);
    else
      response.errorText = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(code)).trimmed();
    response.errorText =
        QStringLiteral("%1 (%2)").arg(response.errorText, QString::fromLatin1(curl_easy_strerror(code)));
  }
  const char* effective = nullptr;
  if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
    response.effectiveUrl = QString::fromUtf8(effective);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return response;
}

void SetExtraTrustedCaFile(const QString& pemFile) {
  ExtraCa() = pemFile;
}

QString ExtraTrustedCaFile() {
  return ExtraCa();
}

QString UrlVoorMelding(const QString& url) {
  QUrl parsed(url);
  if (!parsed.isValid() || parsed.scheme().isEmpty())
    return url.section(QLatin1Char('?'), 0, 0);
  parsed.setUserInfo(QString());
  parsed.setQuery(QString());
  parsed.setFragment(QString());
  return parsed.toString();
}

QString DecodeBody(const QByteArray& body, const QByteArray& contentType) {
  QByteArray charset;
  for (const QByteArray& part : contentType.split(';')) {
    const QByteArray p = part.trimmed();
    if (p.toLower().startsWith("charset=")) {
      charset = p.mid(8).trimmed();
      if (charset.startsWith('"') && charset.endsWith('"') && charset.size() >= 2)
        charset = charset.mid(1, charset.size() - 2);
      charset = charset.toLower();
    }
  }
  // Servers that name Latin-1 mostly send Windows-1252, its superset.
  if (charset == "windows-1252" || charset == "cp1252" || charset == "iso-8859-1" || charset == "latin1")
    return DecodeWindows1252(body);
  if (!charset.isEmpty() && charset != "utf-8" && charset != "utf8") {
    auto encoding = QStringConverter::encodingForName(charset.constData());
    if (encoding) {
      QStringDecoder decoder(*encoding, QStringConverter::Flag::Stateless);
      const QString text = decoder.decode(body);
      if (!decoder.hasError())
        return text;
    }
  }
  if (charset == "utf-8" || charset == "utf8") {
    // Stateless: a sequence cut off at the end counts as an error.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (!decoder.hasError())
      return text;
  }
  return DecodeText(body, tNoBomRule::nbrUtf8ElseWindows1252).text;
}

}  // namespace brevanto::net
