#pragma once
// Employee passwords. "Werknemers"."Inlogww" holds a salted bcrypt hash of the
// password, never the password; an empty value means the employee has no
// password. Nothing turns a stored value back into the password: a check
// hashes the typed password with the stored salt and cost and compares the
// two hashes in constant time.
//
// Values that are not one of our hashes (written by an older program or a
// conversion) cannot be checked; the login refuses such an employee with a
// clear message instead of guessing.

#include <QString>

#include <future>
#include <stdexcept>

namespace brevanto {

class TSchemaChanges;

// A password that cannot be hashed (it holds a NUL character, or the system
// refused to make a hash); the text says why, never the password.
class EWachtwoordFout : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The widths the password columns of "Werknemers" need: a bcrypt hash (60
// characters) with room to spare, and the protected form of the scan-app
// password ("brenc1:" and base64 of nonce, cipher text and tag).
constexpr int kInlogwwBreedte = 100;
constexpr int kScanappWachtwoordBreedte = 256;

// The bcrypt cost of new hashes: the per-workstation setting
// "EmployeePasswordCost" (default 12), kept within 4 to 15.
int WachtwoordKosten();

// bcrypt reads only the first 72 bytes of a password: a longer one would
// let anything with the same beginning in. Longer passwords are refused when
// they are set (stored hashes are checked as they always were).
constexpr int kMaxWachtwoordBytes = 72;
// Whether a password fits (at most 72 bytes in UTF-8).
bool WachtwoordPast(const QString& wachtwoord);

// How many bcrypt computations (hashes made and checks) this process ran:
// each costs a noticeable part of a second at the default cost.
int& BcryptRondes();

// The stored form of a password: empty for an empty password, else a fresh
// salted bcrypt hash. Throws EWachtwoordFout when no hash can be made or the
// password is longer than kMaxWachtwoordBytes.
QString WachtwoordCoderen(const QString& wachtwoord);

// The same on a thread of its own, for a hash that is needed a little later
// (the login stores it after the form runner's waits before its window): the
// checks and the cost are taken here, the round is counted here, and the
// future gives the hash or throws EWachtwoordFout. An empty password gives
// an empty value at once.
std::shared_future<QString> WachtwoordCoderenApart(const QString& wachtwoord);

enum class tWachtwoordUitslag {
  wuGoed,           // the password is right
  wuFout,           // the password is wrong
  wuOnbekendeVorm,  // the stored value is not one of our hashes: cannot be checked
};

// Checks a typed password against a stored value. An empty stored value
// accepts only the empty password.
tWachtwoordUitslag WachtwoordControleren(const QString& opgeslagen, const QString& wachtwoord);
// The same check on a thread of its own, for an answer that is needed a
// little later (the login reads it after the form runner's waits before its
// window): one bcrypt round, counted when it starts. A stored value that needs
// no round (empty, or not one of our hashes) is answered at once.
std::shared_future<tWachtwoordUitslag> WachtwoordControlerenApart(const QString& opgeslagen, const QString& wachtwoord);
// Shorthand: true only for wuGoed.
bool WachtwoordKlopt(const QString& opgeslagen, const QString& wachtwoord);

// The password of the built-in "Administrator" that a fresh administration
// gets: the per-workstation setting "AdministratorDefaultPassword" of this
// installation (see the README).
QString StandaardBeheerderWachtwoord();

// Makes "Werknemers"."Inlogww" and "scanappwachtwoord" wide enough for their
// protected forms in a database made with the older, narrow columns. Does
// nothing where they are wide enough already (or where the table or column is
// missing), so it may run at every login.
void WachtwoordKolommenControleren(TSchemaChanges& schema);

}  // namespace brevanto
