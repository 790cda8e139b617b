#pragma once
// Head cashiers for tests: one stored as the program stores it (its code in
// the protected form of the open administration), and the code box of the
// head-cashier check answered as a user does.

#include <QString>

#include <optional>

namespace brevanto {
class TDbConnection;
}

namespace brevanto::test {

class TScriptedPresenter;

// Adds a head cashier with this clear code; its number.
int HoofdcassiereToevoegen(TDbConnection& db, const QString& code, const QString& wie, bool verwijderd = false);

// What the next code box showed.
struct rCodeVraag {
  QString titel;
  bool verborgen = false;
};

// Answers the next code box with the code typed and accepted; without a code
// the box is cancelled. The box's title and masking land in *gezien.
void HoofdcassiereCodeGeven(TScriptedPresenter& presenter, const std::optional<QString>& code,
                            rCodeVraag* gezien = nullptr);

}  // namespace brevanto::test
