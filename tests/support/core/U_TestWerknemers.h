#pragma once
// Employees for tests, written into the open administration's Werknemers
// through the program's own query (the login name is the name).

#include <QString>

namespace brevanto::test {

struct rTestWerknemer {
  int nummer = 0;
  QString naam;
  QString opgeslagen;  // the stored password form; empty: no password
  bool inloggen = true;
  bool rechten = false;  // may change rights
  QString barcode;
  bool barcodeLogin = false;
};

void WerknemerToevoegen(const rTestWerknemer& w);

}  // namespace brevanto::test
