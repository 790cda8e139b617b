// Address lists read by GMime, the library that also builds the messages.
// GLib's headers name members "signals", a word Qt's headers define: GMime
// comes first.
#include <gmime/gmime.h>

#include "platform/net/U_MimeMessage.h"

#include <mutex>

namespace brevanto::net {

namespace {

void Starten() {
  static std::once_flag eenmaal;
  // g_mime_init counts its calls: the message builder may call it too.
  std::call_once(eenmaal, [] { g_mime_init(); });
}

void Toevoegen(InternetAddressList* lijst, QList<rMailAdres>& uit) {
  const int aantal = internet_address_list_length(lijst);
  for (int i = 0; i < aantal; ++i) {
    InternetAddress* adres = internet_address_list_get_address(lijst, i);
    if (INTERNET_ADDRESS_IS_GROUP(adres)) {
      Toevoegen(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(adres)), uit);
      continue;
    }
    if (!INTERNET_ADDRESS_IS_MAILBOX(adres))
      continue;
    const char* addr = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(adres));
    if (!addr || !*addr)
      continue;
    const char* naam = internet_address_get_name(adres);
    uit.append({naam ? QString::fromUtf8(naam) : QString(), QString::fromUtf8(addr)});
  }
}

}  // namespace

QList<rMailAdres> AdreslijstLezen(const QString& tekst) {
  QList<rMailAdres> uit;
  if (tekst.trimmed().isEmpty())
    return uit;
  Starten();
  const QByteArray utf8 = tekst.toUtf8();
  InternetAddressList* lijst = internet_address_list_parse(nullptr, utf8.constData());
  if (!lijst)
    return uit;
  Toevoegen(lijst, uit);
  g_object_unref(lijst);
  return uit;
}

}  // namespace brevanto::net
