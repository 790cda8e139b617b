#pragma once
// The check for a newer release of the program and of the web-shop framework
// the program places on shop servers. Both read a small "update.ini" from the
// update server; the manual check also downloads and installs.
//
// The server is an installation key of "brevanto.ini" (an https address;
// empty means no check). A release counts only when its detached signature
// (the address + ".sig") verifies against the publisher's public key, a PEM
// file named by a second installation key; without a key nothing downloaded
// is ever opened or installed.
//
// The signature binds what it vouches for: it is made (SHA-256) over the
// release header of ReleaseKop, the version and the file name the release is
// offered under, followed by the file's bytes. An older release once signed
// can so never pass for the newer one "update.ini" announces, and a signed
// version that is not newer than the installed one is refused as well. A
// release is signed so:
//   { printf 'brevanto-release\nversion=%s\nfile=%s\n' 8.20.0.1 brevanto-8.20.deb;
//     cat brevanto-8.20.deb; } | openssl dgst -sha256 -sign publisher.key -out brevanto-8.20.deb.sig

#include "foundation/U_Constanten.h"

#include <QString>

namespace brevanto {

// Installation keys of "brevanto.ini".
inline constexpr const char* kUpdateServerSleutel = "UpdateServer";
inline constexpr const char* kUpdatePubliekeSleutelSleutel = "UpdatePublicKey";

// The result texts of the checks, besides a download address.
inline constexpr const char* kGeenUpdateBestand = "no update file";
inline constexpr const char* kGeenNieuweUpdate = "no new update";

// The program check: "no update file", "no new update" or the address of the
// release (with cSoftUpdate also a newer soft release).
QString CheckenOpUpdate(bool cSoftUpdate);
// The framework check for a framework generation; vTVLUpdateVersie gets the
// file's "update" value.
QString CheckenOpTVLUpdate(tTVLversie cTVLversie, QString& vTVLUpdateVersie);
// The whole procedure: start-up calls it with cOnlyNotification (a
// notification at most once per 2 days), the Help command without, asking,
// downloading and installing.
void UpdateViaInternet(bool cOnlyNotification, bool cSoftUpdate);

// The path of the description file on the server for the language.
QString UpdateIniPad(bool framework, tTVLversie generatie, const QString& taal);
// The value of a name in a name=value file (names without regard to case,
// the first line with the name counts); empty when missing.
QString UpdateIniWaarde(const QString& bestand, const QString& naam);
// Whether the detached signature over the header (may be empty) and the
// file's bytes verifies with the PEM public key.
bool HandtekeningKlopt(const QString& bestand, const QString& handtekening, const QString& publiekeSleutel,
                       const QByteArray& kop = {});
// The signed header of a release: "brevanto-release", "version=" the version
// and "file=" the file name, each on a line of its own ended by LF.
QByteArray ReleaseKop(const QString& versie, const QString& bestandsnaam);
// The file name a release is signed under: the last part of its address.
QString ReleaseBestandsnaam(const QString& adres);
// The most bytes the check fetches: the description file and a release.
inline constexpr qint64 kUpdateIniLimiet = qint64(1) << 20;
inline constexpr qint64 kReleaseLimiet = qint64(1) << 30;
// A safe file name made of the address's last part ("download" when none).
QString VeiligeBestandsnaam(const QString& adres);

}  // namespace brevanto
