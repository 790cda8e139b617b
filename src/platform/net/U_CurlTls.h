#pragma once
// What every libcurl transfer of the program shares, whatever it speaks
// (HTTP, SMTP): libcurl's one start, and one trust store, the system's
// authorities with the extra file SetExtraTrustedCaFile names, the peer and
// its host name always verified.

#include <curl/curl.h>

namespace brevanto::net {

// The least TLS version a transfer accepts; newer ones are always allowed.
enum class tTlsMinimum { tmStandaard, tm12, tm13 };

void CurlStarten();

// Verification on, the extra authorities added to the system's store, and
// the least version given.
void CurlVertrouwenInstellen(CURL* curl, tTlsMinimum minimum = tTlsMinimum::tmStandaard);

}  // namespace brevanto::net
