/*
 * Reads a small name=value description from the update server, compares its version with the
 * installed one and, on request, downloads and installs what is newer. Each check runs through
 * Controleren, which fetches the description and hands it to a routine that answers with an
 * address or one of two fixed texts. The version read beside the address travels along to
 * OndertekendDownloaden, because the signature is verified over it. Requests borrow settings of
 * the shared CentralModule, and small guard objects put the earlier values back on return or
 * exception. UpdateViaInternet ties this together: the program comes first, and the framework gets
 * its turn when the program is up to date.
 */
#include "shell/services/U_UpdateCheck.h"

#include "data/administrations/U_Archief.h"
#include "data/administrations/U_Mappen.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NumbersAndDates.h"
#include "foundation/U_System.h"
#include "foundation/U_files.h"
#include "platform/text/U_TextEncoding.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/services/U_CentralModule.h"
#include "shell/services/U_Notifications.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace brevanto {

namespace {

// The local name in the temporary folder; on the server the file is called update.ini.
constexpr const char* kUpdateIniNaam = "updates_br.ini";

// The https base of the update server; empty when none is configured or the
// address is not https (then nothing is checked).
QString UpdateServer() {
  // An http address ends up as an empty string here, just like a missing key, so callers need to
  // test for empty alone.
  QString server = LokaleInstellingOphalen(QString::fromLatin1(kUpdateServerSleutel)).trimmed();
  if (!server.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
    return {};
  // The paths of UpdateIniPad start with a slash, so one left at the end of the base would be
  // doubled.
  while (server.endsWith(QLatin1Char('/')))
    server.chop(1);
  return server;
}

// The path of the PEM file, not the key text itself. When it is empty, OndertekendDownloaden stops
// before any request.
QString PubliekeSleutel() {
  return LokaleInstellingOphalen(QString::fromLatin1(kUpdatePubliekeSleutelSleutel)).trimmed();
}

// Falls back to the general temporary folder when there is no administration folder, so a check
// also works then.
QString TijdelijkeAdminMap() {
  const QString map = GeefAdminTempMap();
  return map.isEmpty() ? GeefTempMap() : map;
}

// While it lives every request of the central module refuses anything but
// https, redirects included.
class TAlleenHttps {
 public:
  // The old value is read in the initializer, before the body overwrites it. Restoring that value
  // instead of false lets guards nest: an inner one leaves the outer one's restriction standing.
  TAlleenHttps() : vorige_(CentralModule ? CentralModule->AlleenHttps : false) {
    if (CentralModule)
      CentralModule->AlleenHttps = true;
  }
  ~TAlleenHttps() {
    if (CentralModule)
      CentralModule->AlleenHttps = vorige_;
  }
  TAlleenHttps(const TAlleenHttps&) = delete;
  TAlleenHttps& operator=(const TAlleenHttps&) = delete;

 private:
  bool vorige_;
};

// While it lives a download to a file stops past the limit.
class TBestandsLimiet {
 public:
  // The same borrow-and-restore as TAlleenHttps, in bytes; the limit holds for the requests made
  // while the guard's scope lasts.
  explicit TBestandsLimiet(qint64 limiet) : vorige_(CentralModule ? CentralModule->HttpBestandsLimiet : 0) {
    if (CentralModule)
      CentralModule->HttpBestandsLimiet = limiet;
  }
  ~TBestandsLimiet() {
    if (CentralModule)
      CentralModule->HttpBestandsLimiet = vorige_;
  }
  TBestandsLimiet(const TBestandsLimiet&) = delete;
  TBestandsLimiet& operator=(const TBestandsLimiet&) = delete;

 private:
  qint64 vorige_;
};

// Fetches the description file into the temporary file; false when nothing
// came (the file is then absent).
bool UpdateIniOphalen(const QString& pad, const QString& doel) {
  // A file left by an earlier check must go first, or it could be read as today's answer.
  QFile::remove(doel);
  const QString server = UpdateServer();
  if (server.isEmpty() || !CentralModule)
    return false;
  TAlleenHttps alleenHttps;
  TBestandsLimiet limiet(kUpdateIniLimiet);
  int code = -1;
  try {
    // Only a 200 answer is the file: an error page is no description.
    CentralModule->BR_HTTPGet(server + pad, false, code, QString(), false, QString(), QString(), false, QString(),
                              QString(), CentralModule->globNetHTTPClientShowErroMessages, hravchNo, doel);
  } catch (const std::exception&) {
    return false;
  }
  // The body of an error answer may have been written to doel, so it is removed before it can be
  // parsed.
  if (code != 200) {
    QFile::remove(doel);
    return false;
  }
  QCoreApplication::processEvents();
  return QFileInfo(doel).size() > 0;
}

// "update" or "softupdate" newer than the installed version.
bool Nieuwer(const QString& geinstalleerd, const QString& inBestand) {
  // A missing version in the description counts as not newer, so an incomplete file offers
  // nothing.
  if (inBestand.isEmpty())
    return false;
  return CompareVersions(geinstalleerd, inBestand, false, 5);
}

// Turns the enum into the number GeefFrameworkVersie is called with: ev10 gives 2, ev8 gives 1 and
// the others 0.
int Generatie(tTVLversie versie) {
  return versie == ev10 ? 2 : versie == ev8 ? 1 : 0;
}

// Why a release was refused after its download.
void Geweigerd(const QString& adres) {
  ShowMessageDialog(QString(), 31560, ReleaseBestandsnaam(adres), QString(), kMsgWaarschuwing, 31561);
}

// Downloads the address and its signature (https only, with the progress
// window) into the private temporary folder; the file's path when the
// signature vouches for this version under this name and the version is
// newer than the installed one, else empty and nothing left behind (a
// refused release is reported).
QString OndertekendDownloaden(const QString& adres, const QString& doel, const QString& versie,
                              const QString& geinstalleerd, int* status = nullptr) {
  // Stays -1 when no request completes, so a caller can tell that from an HTTP answer.
  if (status)
    *status = -1;
  const QString sleutel = PubliekeSleutel();
  if (!CentralModule || sleutel.isEmpty() || !adres.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
    return {};
  const QString handtekening = doel + QStringLiteral(".sig");
  // Both old files go first: a signature of an earlier download must not be paired with the new
  // file.
  QFile::remove(doel);
  QFile::remove(handtekening);
  TAlleenHttps alleenHttps;
  TBestandsLimiet limiet(kReleaseLimiet);
  int code = -1;
  bool gekomen = false;
  try {
    CentralModule->BR_HTTPGetDownloadFile(adres, false, code, QString(), false, doel, QString(), QString(), true);
    if (status)
      *status = code;
    // The signature is requested after the release came with 200; otherwise sigCode keeps -1 and
    // gekomen stays false.
    int sigCode = -1;
    if (code == 200)
      CentralModule->BR_HTTPGetDownloadFile(adres + QStringLiteral(".sig"), false, sigCode, QString(), false,
                                            handtekening);
    gekomen = code == 200 && sigCode == 200;
    // The version comparison goes first, as it spares hashing a large file that would be refused
    // anyway. The header takes the name from the address, not from doel: the framework, for
    // instance, is saved as tvlupdate.zip but signed under its own name.
    if (gekomen && Nieuwer(geinstalleerd, versie) &&
        HandtekeningKlopt(doel, handtekening, sleutel, ReleaseKop(versie, ReleaseBestandsnaam(adres)))) {
      QFile::remove(handtekening);
      return doel;
    }
  } catch (const std::exception&) {
  }
  // Reached after a failed request, an exception and a refusal alike. The refusal message needs
  // both files to have arrived; a failed download gets no message here.
  QFile::remove(doel);
  QFile::remove(handtekening);
  if (gekomen)
    Geweigerd(adres);
  return {};
}

void ProgrammaUpdateInstalleren(const QString& adres, const QString& versie) {
  const QString map = GeefTempMap();
  ForceFolder(map);
  // The local name is the cleaned one, while the signature is checked against the name in the
  // address.
  const QString bestand =
      OndertekendDownloaden(adres, map + QLatin1Char('/') + VeiligeBestandsnaam(adres), versie, GetFileVersionText());
  if (bestand.isEmpty() || !QFileInfo::exists(bestand))
    return;
  // The release opens with the desktop's default application for it (a
  // package installer, an archive manager); the program makes way for it.
  if (ShellOpen(bestand) && Hoofdscherm)
    Hoofdscherm->close();
}

void FrameworkUpdateInstalleren(const QString& adres, const QString& versie) {
  const QString webshop = GeefProgrammaWebshopMap();
  const QString scripts = webshop + QStringLiteral("/scriptstvl");
  const QString map = scripts + QStringLiteral("/framework10");
  ForceFolder(scripts);
  // Tested before the question and the download, so the user does not wait for a file that cannot
  // be placed.
  if (!FolderIsWritable(scripts)) {
    ShowMessageDialog(QString(), 31006, QString(), QString(), kMsgInformatie, 31007);
    return;
  }
  if (ShowMessageDialog(QString(), 31004, QString(), QString(), kMsgJaNee, 31005) != kMrYes)
    return;
  const QString download = TijdelijkeAdminMap() + QStringLiteral("/tvlupdate.zip");
  int status = -1;
  // An empty path covers both a failed download and a refused signature; either way the installed
  // framework is not touched.
  const QString bestand = OndertekendDownloaden(adres, download, versie, GeefFrameworkVersie(Generatie(ev10)), &status);
  if (status == 200 && !bestand.isEmpty() && QFileInfo::exists(bestand)) {
    TBusyCursor busy;
    ForceFolder(map);
    const QString zip = map + QStringLiteral("/framework.zip");
    const QString nieuw = zip + QStringLiteral("-new");
    // The new framework is placed beside the old one first: a failed copy
    // leaves the installed framework as it was.
    QFile::remove(nieuw);
    bool gelukt = QFile::copy(bestand, nieuw);
    if (gelukt) {
      // The files move up one place: -old-old is dropped, -old becomes -old-old, framework.zip
      // becomes -old and -new becomes framework.zip. The order matters because QFile::rename does
      // not overwrite an existing file, so each name must be vacated before the next file takes
      // it.
      QFile::remove(zip + QStringLiteral("-old-old"));
      Delay(500, true);
      if (QFileInfo::exists(zip + QStringLiteral("-old")))
        QFile::rename(zip + QStringLiteral("-old"), zip + QStringLiteral("-old-old"));
      Delay(500, true);
      // Without an installed framework there is nothing to set aside, and a first installation
      // goes straight to the last rename.
      gelukt = !QFileInfo::exists(zip) || QFile::rename(zip, zip + QStringLiteral("-old"));
      gelukt = gelukt && QFile::rename(nieuw, zip);
    }
    if (!gelukt) {
      QFile::remove(nieuw);
      ShowMessageDialog(QString(), 31008, map, QString(), kMsgInformatie, 31009);
    }
    // The cached version belongs to the previous zip, so a next check must read it again.
    FrameworkVersieCacheWissen();
  }
  QFile::remove(download);
}

}  // namespace

// Languages other than F and HR fall back to nl. For example, the program with "f" gives
// /inst/br7-1/fr/update.ini, and the framework for ev10 with "HR" gives
// /update/tvl10/hr/update.ini; other generations use tvl.
QString UpdateIniPad(bool framework, tTVLversie generatie, const QString& taal) {
  const QString code = taal.toUpper();
  const QString land = code == QLatin1String("F")    ? QStringLiteral("fr")
                       : code == QLatin1String("HR") ? QStringLiteral("hr")
                                                     : QStringLiteral("nl");
  if (!framework)
    return land == QLatin1String("nl") ? QStringLiteral("/inst/brevanto/nl/update.ini")
                                       : QStringLiteral("/inst/br7-1/%1/update.ini").arg(land);
  return QStringLiteral("/update/%1/%2/update.ini")
      .arg(generatie == ev10 ? QStringLiteral("tvl10") : QStringLiteral("tvl"), land);
}

QString UpdateIniWaarde(const QString& bestand, const QString& naam) {
  QFile file(bestand);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  const QString tekst = DecodeText(file.readAll(), tNoBomRule::nbrUtf8ElseWindows1252).text;
  // The pair \r\n stands first in the pattern, so a Windows line end counts as one break.
  for (const QString& regel : tekst.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
    // Splits at the first equals sign, so a value may contain more of them: "url=a?x=1" gives
    // "a?x=1". Lines without one, or without a name before it, are skipped.
    const qsizetype is = regel.indexOf(QLatin1Char('='));
    if (is <= 0)
      continue;
    if (regel.left(is).trimmed().compare(naam, Qt::CaseInsensitive) == 0)
      return regel.mid(is + 1).trimmed();
  }
  return {};
}

// These bytes must equal what was signed, down to the last LF; changing the text or the order
// makes existing signatures fail.
QByteArray ReleaseKop(const QString& versie, const QString& bestandsnaam) {
  return QByteArrayLiteral("brevanto-release\nversion=") + versie.toUtf8() + QByteArrayLiteral("\nfile=") +
         bestandsnaam.toUtf8() + '\n';
}

// QUrl leaves out the query and fragment; an address ending in a slash gives an empty name.
QString ReleaseBestandsnaam(const QString& adres) {
  return QUrl(adres).fileName();
}

// Hashes the header and then the file, in the order used for signing, and verifies the result. An
// unreadable file, an empty signature or a key that does not parse gives false, just as a mismatch
// does.
bool HandtekeningKlopt(const QString& bestand, const QString& handtekening, const QString& publiekeSleutel,
                       const QByteArray& kop) {
  QFile sleutelBestand(publiekeSleutel);
  QFile data(bestand);
  QFile sig(handtekening);
  if (!sleutelBestand.open(QIODevice::ReadOnly) || !data.open(QIODevice::ReadOnly) || !sig.open(QIODevice::ReadOnly))
    return false;
  const QByteArray pem = sleutelBestand.readAll();
  const QByteArray signature = sig.readAll();
  if (signature.isEmpty())
    return false;
  // The BIO reads from pem's own memory without copying it, so pem has to outlive it.
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())),
                                                &BIO_free);
  if (!bio)
    return false;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                          &EVP_PKEY_free);
  if (!key)
    return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
    return false;
  if (!kop.isEmpty() && EVP_DigestVerifyUpdate(ctx.get(), kop.constData(), static_cast<size_t>(kop.size())) != 1)
    return false;
  // Reads 64 KB at a time, so a release of up to 1 GB is not held in memory.
  while (!data.atEnd()) {
    const QByteArray block = data.read(1 << 16);
    // A read error must end in false; otherwise the loop could go on with part of the file.
    if (block.isEmpty() && data.error() != QFileDevice::NoError)
      return false;
    if (EVP_DigestVerifyUpdate(ctx.get(), block.constData(), static_cast<size_t>(block.size())) != 1)
      return false;
  }
  // OpenSSL returns 1 for a match, 0 for a mismatch and possibly a negative value for an error, so
  // it must be compared with 1 and not tested for nonzero.
  return EVP_DigestVerifyFinal(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                               static_cast<size_t>(signature.size())) == 1;
}

// Characters outside letters, digits, dot, underscore and hyphen become an underscore, path
// separators included, and leading dots go. "my file.deb" becomes "my_file.deb", and ".." ends up
// as "download".
QString VeiligeBestandsnaam(const QString& adres) {
  QString naam = QUrl(adres).fileName();
  naam.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
  while (naam.startsWith(QLatin1Char('.')))
    naam.remove(0, 1);
  return naam.isEmpty() ? QStringLiteral("download") : naam;
}

namespace {

// Fetches the description file and lets the routine decide from it; the
// temporary file is gone afterwards. "no update file" when none came, or
// when the decision names no address.
QString Controleren(const QString& pad, const std::function<QString(const QString& bestand)>& beslissen) {
  TBusyCursor busy;
  QString resultaat = QString::fromLatin1(kGeenUpdateBestand);
  const QString doel = TijdelijkeAdminMap() + QLatin1Char('/') + QString::fromLatin1(kUpdateIniNaam);
  if (UpdateIniOphalen(pad, doel)) {
    Delay(1000, true);
    resultaat = beslissen(doel);
    // A newer version without an address is as good as none.
    if (resultaat.isEmpty())
      resultaat = QString::fromLatin1(kGeenUpdateBestand);
  }
  // Runs whether or not a description came, so a partial file from a broken request goes too.
  QFile::remove(doel);
  return resultaat;
}

}  // namespace

namespace {

// The program check; the version the address is offered as goes to versie.
QString ProgrammaControleren(bool cSoftUpdate, QString& versie) {
  versie.clear();
  // Recorded before the fetch, so an attempt that finds no server counts as a check as well.
  SetLastUpdateCheck();
  return Controleren(UpdateIniPad(false, evNone, HuidigeTaal), [cSoftUpdate, &versie](const QString& doel) {
    const QString geinstalleerd = GetFileVersionText();
    const QString update = UpdateIniWaarde(doel, QStringLiteral("update"));
    const QString soft = UpdateIniWaarde(doel, QStringLiteral("softupdate"));
    // With 8.19 installed, update 8.20 and softupdate 8.21, a soft check offers 8.21 and an
    // ordinary one 8.20. If softupdate were 8.18, both would offer 8.20.
    bool nieuwer = Nieuwer(geinstalleerd, update);
    if (!nieuwer && cSoftUpdate)
      nieuwer = Nieuwer(geinstalleerd, soft);
    if (!nieuwer)
      return QString::fromLatin1(kGeenNieuweUpdate);
    // A missing update value is compared as "0", so a soft release can still be chosen when the
    // file names no ordinary one.
    if (cSoftUpdate && Nieuwer(update.isEmpty() ? QStringLiteral("0") : update, soft)) {
      // The version and the address must come from the same pair, since the signature is checked
      // over both.
      versie = soft;
      return UpdateIniWaarde(doel, QStringLiteral("softurl"));
    }
    versie = update;
    return UpdateIniWaarde(doel, QStringLiteral("url"));
  });
}

}  // namespace

QString CheckenOpUpdate(bool cSoftUpdate) {
  QString versie;
  return ProgrammaControleren(cSoftUpdate, versie);
}

QString CheckenOpTVLUpdate(tTVLversie cTVLversie, QString& vTVLUpdateVersie) {
  vTVLUpdateVersie.clear();
  SetLastTVLUpdateCheck();
  return Controleren(UpdateIniPad(true, cTVLversie, HuidigeTaal), [&](const QString& doel) {
    // Filled in before the comparison, so the caller also gets the version when it is not newer;
    // it stays empty when no description came.
    vTVLUpdateVersie = UpdateIniWaarde(doel, QStringLiteral("update"));
    if (!Nieuwer(GeefFrameworkVersie(Generatie(cTVLversie)), vTVLUpdateVersie))
      return QString::fromLatin1(kGeenNieuweUpdate);
    return UpdateIniWaarde(doel, QStringLiteral("url"));
  });
}

void UpdateViaInternet(bool cOnlyNotification, bool cSoftUpdate) {
  // The check at start-up is silent: an unreachable server is no news.
  bool vorigeMeldingen = true;
  if (CentralModule) {
    vorigeMeldingen = CentralModule->globNetHTTPClientShowErroMessages;
    CentralModule->globNetHTTPClientShowErroMessages = !cOnlyNotification;
  }
  // Restores the error-message setting on every way out of the function.
  struct TTerug {
    bool waarde;
    ~TTerug() {
      if (CentralModule)
        CentralModule->globNetHTTPClientShowErroMessages = waarde;
    }
  } terug{vorigeMeldingen};
  // The check at start-up never freezes the window that just opened; every
  // request is bounded by the client's overall limit as well.
  struct TLevend {
    bool vorige;
    explicit TLevend(bool aan) : vorige(CentralModule && CentralModule->HttpVensterLevend) {
      // Switches the setting on when asked but does not switch it off, so a value set by a caller
      // stays in force.
      if (CentralModule)
        CentralModule->HttpVensterLevend = vorige || aan;
    }
    ~TLevend() {
      if (CentralModule)
        CentralModule->HttpVensterLevend = vorige;
    }
  } levend(cOnlyNotification);

  bool updateGevonden = false;
  QString programmaVersie;
  const QString programma = ProgrammaControleren(cSoftUpdate, programmaVersie);
  // Without a program description the framework is not checked either; that happens in the last
  // branch, after "no new update".
  if (programma == QLatin1String(kGeenUpdateBestand)) {
    if (!cOnlyNotification)
      ShowMessageDialog(QString(), 30761, QString(), QString(), kMsgInformatie);
  } else if (programma != QLatin1String(kGeenNieuweUpdate)) {
    updateGevonden = true;
    // The notification test comes first, so the start-up check asks nothing and downloads no
    // release.
    if (!cOnlyNotification && ShowMessageDialog(QString(), 17100, QString(), QString(), kMsgJaNee, 17102) == kMrYes)
      ProgrammaUpdateInstalleren(programma, programmaVersie);
  } else {
    QString versie;
    const QString framework = CheckenOpTVLUpdate(ev10, versie);
    // Whatever is not one of the two fixed texts is a download address.
    if (framework != QLatin1String(kGeenUpdateBestand) && framework != QLatin1String(kGeenNieuweUpdate)) {
      updateGevonden = true;
      if (!cOnlyNotification)
        FrameworkUpdateInstalleren(framework, versie);
    }
  }
  // Done after each outcome, so a framework just installed also shows in the status bar.
  if (Hoofdscherm)
    Hoofdscherm->VermeldVersiesInStatusBar();
  if (cOnlyNotification && updateGevonden)
    BRWindowsNotification(wnkMessage, 17100, 17101, QString(), QString(), 2, false);
}

}  // namespace brevanto
