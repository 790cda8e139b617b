/*
 * Makes and checks the stored bcrypt form of employee passwords, either directly or on a separate
 * thread that answers through a shared future. The direct and the threaded calls apply the same
 * tests first; input that needs no bcrypt round, or is refused, never starts a thread. The cost
 * setting matters only when a hash is made. A shared counter goes up just before each round, on
 * the calling thread. Apart from that, the password columns are widened where they are too small
 * for the protected values.
 */
#include "data/administrations/U_WachtwoordCoderen.h"

#include "data/settings/U_InstellingSleutels.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_EncryptIt.h"
#include "schema/U_SchemaChanges.h"

namespace brevanto {
namespace {

constexpr int kMinKosten = 4;
// Cost 15 takes a few seconds per check already; each step doubles it.
constexpr int kMaxKosten = 15;

QString LokaleWaarde(tLokaleSleutel sleutel, const QString& standaard) {
  return LokaleInstellingOphalen(QString::fromLatin1(LokaleSleutelInfo(sleutel).tekst), standaard);
}

// A missing table or column is left alone. A column that is not a string is passed to WidenVarchar
// whatever its size.
void KolomVerbreden(TSchemaChanges& schema, const QString& kolom, int breedte) {
  const auto def = schema.Db().ReadTable(QStringLiteral("Werknemers"));
  if (!def)
    return;
  const TDbColumnDef* c = def->Column(kolom);
  if (!c || (c->type == ftString && c->size >= breedte))
    return;
  schema.WidenVarchar(QStringLiteral("Werknemers"), kolom, breedte, false);
}

}  // namespace

// A plain int without a lock, so the worker threads below leave it alone.
int& BcryptRondes() {
  static int rondes = 0;
  return rondes;
}

int WachtwoordKosten() {
  // The default serves twice: when the setting is absent and when its text is not a whole number.
  const int standaard = int(LokaleSleutelInfo(tLokaleSleutel::EmployeePasswordCost).standaard.i);
  bool ok = false;
  const int kosten =
      LokaleWaarde(tLokaleSleutel::EmployeePasswordCost, QString::number(standaard)).trimmed().toInt(&ok);
  if (!ok)
    return standaard;
  // A number out of range is moved to the nearest limit: 2 becomes 4 and 20 becomes 15.
  return std::clamp(kosten, kMinKosten, kMaxKosten);
}

bool WachtwoordPast(const QString& wachtwoord) {
  // Bytes count, not characters: 40 times "é" is 80 bytes in UTF-8 and does not fit.
  return wachtwoord.toUtf8().size() <= kMaxWachtwoordBytes;
}

QString WachtwoordCoderen(const QString& wachtwoord) {
  if (wachtwoord.isEmpty())
    return {};
  if (!WachtwoordPast(wachtwoord))
    throw EWachtwoordFout("A password can hold at most 72 bytes");
  // Bcrypt interfaces that take C strings stop at the first NUL, and the rest of the password
  // would then not count.
  if (wachtwoord.contains(QChar(0)))
    throw EWachtwoordFout("A password cannot hold a NUL character");
  QString salt;
  // Counted before the outcome is known, so a failed attempt counts too.
  ++BcryptRondes();
  const QString hash = HashShopPassword(wachtwoord, WachtwoordKosten(), salt);
  if (hash.isEmpty())
    throw EWachtwoordFout("The system could not make a password hash");
  return hash;
}

std::shared_future<QString> WachtwoordCoderenApart(const QString& wachtwoord) {
  if (wachtwoord.isEmpty() || !WachtwoordPast(wachtwoord) || wachtwoord.contains(QChar(0))) {
    // What needs no round, or is refused, is answered as the plain call does.
    std::promise<QString> meteen;
    // The exception is stored in the future, so the caller meets a refusal at get(), just as with
    // a failure on the thread.
    try {
      meteen.set_value(WachtwoordCoderen(wachtwoord));
    } catch (...) {
      meteen.set_exception(std::current_exception());
    }
    return meteen.get_future().share();
  }
  // Read before the thread starts, so the worker needs no access to the settings.
  const int kosten = WachtwoordKosten();
  ++BcryptRondes();
  // The texts are captured by value because the caller's may be gone before the thread ends.
  // Releasing the last copy of this future waits for the round to finish.
  return std::async(std::launch::async,
                    [wachtwoord, kosten] {
                      QString salt;
                      const QString hash = HashShopPassword(wachtwoord, kosten, salt);
                      if (hash.isEmpty())
                        throw EWachtwoordFout("The system could not make a password hash");
                      return hash;
                    })
      .share();
}

tWachtwoordUitslag WachtwoordControleren(const QString& opgeslagen, const QString& wachtwoord) {
  if (opgeslagen.isEmpty())
    return wachtwoord.isEmpty() ? tWachtwoordUitslag::wuGoed : tWachtwoordUitslag::wuFout;
  if (!IsBcryptHash(opgeslagen))
    return tWachtwoordUitslag::wuOnbekendeVorm;
  ++BcryptRondes();
  return BcryptPasswordMatches(wachtwoord, opgeslagen) ? tWachtwoordUitslag::wuGoed : tWachtwoordUitslag::wuFout;
}

std::shared_future<tWachtwoordUitslag> WachtwoordControlerenApart(const QString& opgeslagen,
                                                                  const QString& wachtwoord) {
  // These are the two cases that WachtwoordControleren answers without a round, so calling it here
  // does not block or count.
  if (opgeslagen.isEmpty() || !IsBcryptHash(opgeslagen)) {
    std::promise<tWachtwoordUitslag> meteen;
    meteen.set_value(WachtwoordControleren(opgeslagen, wachtwoord));
    return meteen.get_future().share();
  }
  ++BcryptRondes();
  return std::async(std::launch::async,
                    [opgeslagen, wachtwoord] {
                      return BcryptPasswordMatches(wachtwoord, opgeslagen) ? tWachtwoordUitslag::wuGoed
                                                                           : tWachtwoordUitslag::wuFout;
                    })
      .share();
}

bool WachtwoordKlopt(const QString& opgeslagen, const QString& wachtwoord) {
  return WachtwoordControleren(opgeslagen, wachtwoord) == tWachtwoordUitslag::wuGoed;
}

QString StandaardBeheerderWachtwoord() {
  return LokaleWaarde(tLokaleSleutel::AdministratorDefaultPassword,
                      QString::fromUtf8(LokaleSleutelInfo(tLokaleSleutel::AdministratorDefaultPassword).standaard.s));
}

void WachtwoordKolommenControleren(TSchemaChanges& schema) {
  KolomVerbreden(schema, QStringLiteral("Inlogww"), kInlogwwBreedte);
  KolomVerbreden(schema, QStringLiteral("scanappwachtwoord"), kScanappWachtwoordBreedte);
}

}  // namespace brevanto
