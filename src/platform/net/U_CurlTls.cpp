/*
 * Starts libcurl once per process and sets the TLS rules on a transfer handle.
 * CurlVertrouwenInstellen registers AddExtraCa, which libcurl calls later, while it prepares a TLS
 * context, so the extra file is read then and a bad one fails the transfer. The options must be
 * set again after curl_easy_reset, which clears them.
 */
#include "platform/net/U_CurlTls.h"

#include "platform/net/U_HttpClient.h"

#include <QFile>

#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <mutex>

namespace brevanto::net {

namespace {

// Adds the extra authorities to the store OpenSSL already filled from the
// system, so that both are trusted.
CURLcode AddExtraCa(CURL*, void* sslctx, void*) {
  const QString path = ExtraTrustedCaFile();
  if (path.isEmpty())
    return CURLE_OK;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return CURLE_SSL_CACERT_BADFILE;
  const QByteArray pem = file.readAll();
  // The BIO reads straight from pem without copying, so pem has to outlive the parsing.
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
    // An entry can hold just a key or a revocation list; the store takes its own reference to a
    // certificate, so the list can be freed below.
    if (info->x509)
      X509_STORE_add_cert(store, info->x509);
  }
  sk_X509_INFO_pop_free(infos, X509_INFO_free);
  return CURLE_OK;
}

}  // namespace

void CurlStarten() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void CurlVertrouwenInstellen(CURL* curl, tTlsMinimum minimum) {
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, AddExtraCa);
  long version = CURL_SSLVERSION_DEFAULT;
  if (minimum == tTlsMinimum::tm12)
    version = CURL_SSLVERSION_TLSv1_2 | CURL_SSLVERSION_MAX_DEFAULT;
  else if (minimum == tTlsMinimum::tm13)
    version = CURL_SSLVERSION_TLSv1_3 | CURL_SSLVERSION_MAX_DEFAULT;
  curl_easy_setopt(curl, CURLOPT_SSLVERSION, version);
}

}  // namespace brevanto::net
