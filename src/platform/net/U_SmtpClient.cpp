#include "platform/net/U_SmtpClient.h"

#include "platform/net/U_CurlTls.h"

#include <QElapsedTimer>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>

namespace brevanto::net {

namespace {

// What libcurl's callbacks see of a transfer.
struct rOverdracht {
  std::function<bool()> voortgang;
  bool gestopt = false;
  // The message being sent and how far it went.
  const QByteArray* bericht = nullptr;
  qsizetype verstuurd = 0;
};

}  // namespace

struct TSmtpSessie::Impl {
  rSmtpInstellingen instellingen;
  rOverdracht t;
  CURL* curl = nullptr;
  bool open = false;
  char fout[CURL_ERROR_SIZE] = {0};

  QByteArray Adres() const {
    const bool impliciet = instellingen.beveiliging == tSmtpBeveiliging::sbImpliciet;
    QString host = instellingen.server.trimmed();
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
      host = QLatin1Char('[') + host + QLatin1Char(']');
    // The path names us in EHLO.
    return (impliciet ? QByteArrayLiteral("smtps://") : QByteArrayLiteral("smtp://")) + QUrl::toAce(host) + ':' +
           QByteArray::number(instellingen.poort) + "/brevanto.local";
  }
};

namespace {

size_t Lezen(char* buffer, size_t size, size_t count, void* user) {
  auto* d = static_cast<rOverdracht*>(user);
  if (!d->bericht)
    return 0;
  const size_t n = std::min(size * count, size_t(d->bericht->size() - d->verstuurd));
  memcpy(buffer, d->bericht->constData() + d->verstuurd, n);
  d->verstuurd += qsizetype(n);
  return n;
}

size_t Weggooien(char*, size_t size, size_t count, void*) {
  return size * count;
}

int Voortgang(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* d = static_cast<rOverdracht*>(user);
  if (d->voortgang && !d->voortgang()) {
    d->gestopt = true;
    return 1;
  }
  return 0;
}

bool IsVerbindingsFout(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_USE_SSL_FAILED:
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return true;
    default:
      return false;
  }
}

}  // namespace

TSmtpSessie::TSmtpSessie(const rSmtpInstellingen& instellingen) : d(std::make_unique<Impl>()) {
  d->instellingen = instellingen;
}

TSmtpSessie::~TSmtpSessie() {
  Sluiten();
}

void TSmtpSessie::SetVoortgang(std::function<bool()> voortgang) {
  d->t.voortgang = std::move(voortgang);
}

bool TSmtpSessie::IsOpen() const {
  return d->open;
}

namespace {

// Why a transfer failed, for the user: libcurl's words and the server's
// last reply code; never anything of what was sent.
QString Reden(CURLcode code, const char* buffer, long antwoord) {
  QString tekst = QString::fromUtf8(buffer[0] ? buffer : curl_easy_strerror(code)).trimmed();
  if (antwoord > 0 && !tekst.contains(QString::number(antwoord)))
    tekst += QStringLiteral(" (%1)").arg(antwoord);
  return tekst;
}

}  // namespace

tSmtpUitkomst TSmtpSessie::Openen(QString& fout) {
  Sluiten();
  const rSmtpInstellingen& s = d->instellingen;
  if (s.server.trimmed().isEmpty()) {
    fout = QStringLiteral("No SMTP server is set.");
    return tSmtpUitkomst::suVerbindingMislukt;
  }
  if (s.poort < 1 || s.poort > 65535) {
    fout = QStringLiteral("The SMTP port %1 is not valid.").arg(s.poort);
    return tSmtpUitkomst::suVerbindingMislukt;
  }
  // A password only ever goes over an encrypted line.
  if (s.authenticatie && s.beveiliging == tSmtpBeveiliging::sbGeen) {
    fout = QStringLiteral("The server %1 would get the password over an unencrypted connection; it was not sent.")
               .arg(s.server.trimmed());
    return tSmtpUitkomst::suVerbindingMislukt;
  }
  CurlStarten();
  d->curl = curl_easy_init();
  if (!d->curl) {
    fout = QStringLiteral("The SMTP client could not be started.");
    return tSmtpUitkomst::suVerbindingMislukt;
  }
  CURL* curl = d->curl;
  const QByteArray adres = d->Adres();
  curl_easy_setopt(curl, CURLOPT_URL, adres.constData());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, d->fout);
  curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
  CurlVertrouwenInstellen(curl, tTlsMinimum::tm12);
  // Required, never merely tried: a server that offers no STARTTLS ends
  // the session before anything else is said.
  if (s.beveiliging == tSmtpBeveiliging::sbStartTls)
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.verbindTimeoutMs));
  // A server that stops answering: under one byte a second for the data
  // time-out ends the transfer.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max(1, s.dataTimeoutMs / 1000)));
  curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(std::max(1, s.dataTimeoutMs / 1000)));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Weggooien);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, Lezen);
  curl_easy_setopt(curl, CURLOPT_READDATA, &d->t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Voortgang);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &d->t);
  if (s.authenticatie) {
    const QByteArray gebruiker = s.gebruiker.toUtf8();
    const QByteArray wachtwoord = s.wachtwoord.toUtf8();
    // libcurl copies both; no copy of ours outlives this call.
    curl_easy_setopt(curl, CURLOPT_USERNAME, gebruiker.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, wachtwoord.constData());
  }
  // Greeting, STARTTLS and AUTH now, with a NOOP as the command: what
  // fails here fails before any MAIL FROM, and the connection stays for the
  // mails.
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "NOOP");
  d->fout[0] = 0;
  d->t.gestopt = false;
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
  if (code == CURLE_OK) {
    d->open = true;
    return tSmtpUitkomst::suVerstuurd;
  }
  long antwoord = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &antwoord);
  fout = d->t.gestopt ? QStringLiteral("Stopped.") : Reden(code, d->fout, antwoord);
  const tSmtpUitkomst uitkomst = d->t.gestopt ? tSmtpUitkomst::suAfgebroken : tSmtpUitkomst::suVerbindingMislukt;
  Sluiten();
  return uitkomst;
}

tSmtpUitkomst TSmtpSessie::Versturen(const QString& envelopAfzender, const QStringList& ontvangers,
                                     const QByteArray& bericht, QString& fout) {
  if (!d->open) {
    const tSmtpUitkomst open = Openen(fout);
    if (open != tSmtpUitkomst::suVerstuurd)
      return open;
  }
  if (ontvangers.isEmpty()) {
    fout = QStringLiteral("The mail has no recipient.");
    return tSmtpUitkomst::suGeweigerd;
  }
  CURL* curl = d->curl;
  const QByteArray van = '<' + envelopAfzender.toUtf8() + '>';
  curl_slist* lijst = nullptr;
  for (const QString& ontvanger : ontvangers)
    lijst = curl_slist_append(lijst, ('<' + ontvanger.toUtf8() + '>').constData());
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, van.constData());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, lijst);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bericht.size()));
  d->t.bericht = &bericht;
  d->t.verstuurd = 0;
  d->fout[0] = 0;
  d->t.gestopt = false;
  const CURLcode code = curl_easy_perform(curl);
  long antwoord = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &antwoord);
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, nullptr);
  curl_slist_free_all(lijst);
  d->t.bericht = nullptr;
  if (code == CURLE_OK)
    return tSmtpUitkomst::suVerstuurd;
  fout = Reden(code, d->fout, antwoord);
  if (d->t.gestopt) {
    fout = QStringLiteral("Stopped.");
    Sluiten();
    return tSmtpUitkomst::suAfgebroken;
  }
  // A reply that refuses this mail (a recipient, the size, the sender):
  // the session goes on.
  if (antwoord >= 400 && antwoord != 421)
    return tSmtpUitkomst::suGeweigerd;
  // A server that says it closes (421) or a line that broke: the next mail
  // starts on a new connection.
  if (antwoord == 421 || code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING ||
      code == CURLE_OPERATION_TIMEDOUT || code == CURLE_PARTIAL_FILE) {
    Sluiten();
    return tSmtpUitkomst::suVerbindingVerbroken;
  }
  if (IsVerbindingsFout(code)) {
    // It reconnected for this mail and that failed before MAIL FROM.
    Sluiten();
    return tSmtpUitkomst::suVerbindingMislukt;
  }
  return tSmtpUitkomst::suGeweigerd;
}

void TSmtpSessie::Sluiten() {
  if (d->curl)
    curl_easy_cleanup(d->curl);  // says QUIT on a connection still open
  d->curl = nullptr;
  d->open = false;
}

}  // namespace brevanto::net
