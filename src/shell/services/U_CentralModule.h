#pragma once
// The central module: the program-wide state and commands of the running
// program. For now it holds the open administration's folder, which the file
// helpers, the logs and the folder getters are placed relative to; the
// start-up completes it.

#include "foundation/U_Constanten.h"
#include "platform/rtf/U_RichDocument.h"
#include "shell/startup/U_OpstartParams.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;

namespace brevanto::net {
class THttpClient;
class THttpPending;
struct rHttpRequest;
struct rHttpResponse;
}  // namespace brevanto::net

#include <memory>

namespace brevanto {

class TComponentPrinter;
class TField;
class TGridPrintLink;
class TMemTable;

class TCentralModule : public QObject {
  Q_OBJECT
 public:
  // The first module made becomes the program's CentralModule until it is
  // destroyed.
  explicit TCentralModule(QObject* parent = nullptr);
  ~TCentralModule() override;

  // The open administration's folder without and with a trailing delimiter;
  // both empty while no administration is open. Set both through
  // SetAdminFolder so that they agree.
  QString AdminFolder;
  QString AdminFolder_BSlash;

  // Sets both fields from a folder (stored "\" separators read as "/", a
  // trailing delimiter dropped); an empty text closes the administration's
  // folder.
  void SetAdminFolder(const QString& folder);

  // The command line of this run, read once by VerwerkParameters (from the
  // program's arguments) before the first administration is opened; the
  // login name and password go on to the login window.
  tOpstartParams OpstartParams;
  void VerwerkParameters();
  // The arguments VerwerkParameters reads: the program's own, without its
  // path (a test gives its own).
  QStringList Argumenten;

  // The rich-text styles that windows share: the editors' style set and the
  // basic styles every text may use ("HTML code" among them).
  TRichStyleSheet RVStyle1;
  TRichStyleSheet RVStyle_Basis;
  // Copies the basic styles that RVStyle1 lacks into it; RVStyle1's other
  // styles are no longer offered as standard styles.
  void AddBasicStylesToRVStyle1();
  // Gives the basic styles their names in the interface language.
  void TranslateRVStyle_Basis();

  // Shrinks the stored pictures of every picture kind to their configured
  // sizes; cAutoStart runs it without asking which kinds.
  void ResizeImages(bool cAutoStart);

  // The open administration's display name and the random stamp of this
  // opening (it names the opening's temporary folder); both set when an
  // administration is opened.
  QString AdministratieNaam;
  QString AdministratieTempStamp;

  // Set at every opening: the articles window and the goods-receipt window
  // rebuild their group trees when they are next shown.
  bool ArtikelgroepStructuurOpnieuwAanmaken_ArtikelenVenster = false;
  bool ArtikelgroepStructuurOpnieuwAanmaken_InkomendegoederenRegistrerenVenster = false;

  // Points the data module's engine at the administration's database and
  // connects it: creates the database with its base tables when the store
  // answers that there is none, copies a local administration's data to its
  // server when it is registered there. False when no administration folder
  // is set, when the server dialog was cancelled, and when the database may
  // not or cannot be opened (the user has been told why).
  bool ConnectToDatabase();

  // Whether the last ConnectToDatabase made the database (a new, empty one).
  bool DatabaseAangemaakt = false;

  // The local web server of a shop preview; 0 when none runs.
  qint64 WebServerProcess = 0;
  // The product version of this program (its version text).
  QString ProductVersion;

  // Deletes this opening's temporary folder of the administration with
  // everything in it; nothing before an administration was opened.
  void OpschonenHuidigeTijdelijkeMap();
  // Shows and hides the commands by the administration's settings and the
  // interface language; every command it handles is written each run.
  void ModuleEnRechtenZetten();

  // --- the command list ---------------------------------------------------------
  // Every command of the program, in the list's order, each found by its
  // name (objectName "Action_..."); owned by the module.
  QList<QAction*> ActionList_Main;
  QAction* Actie(const QString& naam) const;
  // Gives every caption and hint its text in the interface language.
  void ActiesVertalen();
  // Runs the execute handler of a command (the four commands without one do
  // nothing).
  void ActionExecute(QAction* actie);
  // The execute handlers, one per command, named after it.
#define BR_HANDLER(naam) void Action_##naam##Execute();
#include "shell/commands/U_CommandoHandlers.def"
#undef BR_HANDLER
  // Runs the enabling rules of the commands that are on a visible control
  // (the program does this whenever it goes idle).
  void ActiesBijwerken();
  // Another employee takes over the open administration: -1 asks the login,
  // an employee number logs that employee in without asking when known.
  void EmployeeLogin(bool cTryAutoLogin, int cEmpNrForAutoLogin);
  // Refreshes the printer lists once per run, or again when cFirstPrint.
  void RefreshPrinters(bool cFirstPrint);
  bool RefreshPrinters_PrintersRefreshed = false;

  // --- archives ------------------------------------------------------------------
  // 2 while the skip filter applies to the files being packed or unpacked.
  int ZipForgeTag = 0;
  // While a backup without the archive folder is packed.
  bool ArchiverExclArchive = false;
  // The last Unzip asked for progress.
  bool globUnzipShowProgress = false;
  // While a backup is being restored.
  bool BackupAanHetTerugzetten = false;

  // Packs every file below ZipLocation into ZipFileName (replaced once the
  // new archive is complete); SplitVolumeInMB of 1 or more splits it into
  // volumes of that many million bytes. Failures are shown; false then.
  bool Zip(const QString& ZipFileName, const QString& ZipLocation, int SplitVolumeInMB);
  // Unpacks every entry, or only the entries whose name matches
  // cSpecificFileName (a name or a wildcard mask, compared with the entry's
  // file name or path without regard to case), into UnzipLocation with the
  // skip filter on. An archive with an entry that would land outside the
  // folder, or a link, is refused; the folder is only changed once everything
  // was unpacked. Failures are shown; false then.
  bool Unzip(const QString& ZipFileName, const QString& UnzipLocation, bool cShowProgress,
             const QString& cSpecificFileName);
  // Unpacks a tar file (also compressed) into cLocation with the same checks;
  // throws std::runtime_error with the reason when it fails.
  bool UnTar(const QString& cTarFileName, const QString& cLocation);
  // The skip filter while ZipForgeTag is 2: whether the file is processed.
  bool ZipForgeConfirmProcessFile(const QString& fileName) const;
  // The number of files the last Zip packed (the publication window counts
  // the files done from it).
  qsizetype ZipBestandenAantal = 0;
  // Both progress events of the archive work (percent).
  void ZipForgeOverallProgress(double percent);

  // The administration's "texts" folder, created when missing, as an
  // absolute path; empty while no administration is open.
  QString TextsDir() const;
  // The administration's "download" folder, likewise.
  QString DownloadDir() const;

  // --- countries ------------------------------------------------------------------
  // Adds every ISO country missing from the countries and currencies table
  // (a country found under its English name gets the code filled in; an EU
  // country is shown in the shop and marked as such; the base country, when
  // given, becomes the base currency in euro). With VraagStellen the user is
  // asked first (message 30720); "no" changes nothing.
  void ISOLandenToevoegen(bool VraagStellen, const QString& ISOCodeBasisLand);

  // --- printing grids ------------------------------------------------------------
  // The component printer and its print links; the till day report's grid
  // prints through ComponentPrinterLink_Kassadagverslag (owned by the
  // printer), which its window points at the grid and gives its title.
  std::unique_ptr<TComponentPrinter> ComponentPrinter;
  TGridPrintLink* ComponentPrinterLink_Kassadagverslag = nullptr;

  // --- the customer report ----------------------------------------------------------
  // The lines of the customer report: three texts of at most 255 characters
  // each ("veld1", "veld2", "veld3").
  std::unique_ptr<TMemTable> MemData;
  void RapportRegelToevoegen(const QString& veld1, const QString& veld2, const QString& veld3);
  // An empty line, a rule of "=", the three texts and the rule again.
  void RapportKopToevoegen(const QString& veld1, const QString& veld2, const QString& veld3);
  // A rule of "-".
  void RapportScheidingslijnToevoegen();

  // --- HTTP requests -------------------------------------------------------------
  // Every call waits for its answer on the main thread. cResponseCode gets
  // the HTTP status, or -1 when no response came; that failure has then been
  // reported through NetHTTPClient1RequestError (when messages are allowed).
  // cIsBRShop makes cURL relative to the shop's own address. A file target
  // that cannot be created throws std::runtime_error before any request.
  void BR_HTTPSetAutBasicHeader(const QString& cAuthUserName, const QString& cAuthPassword);
  QString BR_HTTPGet(const QString& cURL, bool cIsBRShop, int& cResponseCode, const QString& cMultishop = {},
                     bool cPreview = false, const QString& cAuthUserName = {}, const QString& cAuthPassword = {},
                     bool cViaBrowser = false, const QString& cAccept = {}, const QString& cUserAgent = {},
                     bool cShowErrorMessages = true,
                     tHTTPRequestAuthViaCustomHeader cAuthenticationViaCustomHeader = hravchNo,
                     const QString& cFileName = {});
  // The status code as text ("-1" without a response).
  QString BR_HTTPGetDownloadFile(const QString& cURL, bool cIsBRShop, int& cResponseCode, const QString& cMultishop,
                                 bool cPreview, const QString& cFileName, const QString& cAuthUserName = {},
                                 const QString& cAuthPassword = {}, bool cShowProcess = false,
                                 tHTTPRequestAuthViaCustomHeader cAuthenticationViaCustomHeader = hravchNo,
                                 const QString& cAcceptHeader = {});
  QString BR_HTTPPutPost(const QString& cURL, const QStringList& cSource, bool cIsBRShop, int& cResponseCode,
                         const QString& cMultishop, bool cPreview, const QString& cAuthUserName,
                         const QString& cAuthPassword, const QString& cContentType, bool cPostAsStream,
                         const QString& cAccept, const QString& cUserAgent, tHTTPRequestMethod cHTTPRequestMethod,
                         tHTTPRequestAuthViaCustomHeader cAuthenticationViaCustomHeader = hravchNo);
  QString BR_HTTPPost(const QString& cURL, const QStringList& cSource, bool cIsBRShop, int& cResponseCode,
                      const QString& cMultishop = {}, bool cPreview = false, const QString& cAuthUserName = {},
                      const QString& cAuthPassword = {}, const QString& cContentType = {}, bool cPostAsStream = true,
                      const QString& cAccept = {}, const QString& cUserAgent = {},
                      tHTTPRequestAuthViaCustomHeader cAuthenticationViaCustomHeader = hravchNo);
  QString BR_HTTPPut(const QString& cURL, const QStringList& cSource, bool cIsBRShop, int& cResponseCode,
                     const QString& cMultishop = {}, bool cPreview = false, const QString& cAuthUserName = {},
                     const QString& cAuthPassword = {}, const QString& cContentType = {}, const QString& cAccept = {},
                     const QString& cUserAgent = {},
                     tHTTPRequestAuthViaCustomHeader cAuthenticationViaCustomHeader = hravchNo);
  // The core every request above goes through: the client's time-outs,
  // default user agent and Accept, the https-only switch and the error event
  // (a request that got no response is reported there, with the address
  // only, when messages are allowed). No pause of its own.
  net::rHttpResponse Uitvoeren(net::rHttpRequest& request);
  // The client's settings on a request, as Uitvoeren sends it.
  void VerzoekInrichten(net::rHttpRequest& request);
  // Both time-outs of the client; under 1000 ms means 60000 ms.
  void BR_Set_NetHTTPClient_TimeOut(int cTimeOutInMilliSeconds);
  // Downloads a file; over plain http failures (an error status included)
  // throw std::runtime_error.
  void SaveHTTPFile(const QString& HTTPFileAddres, const QString& TargetFileName);
  // Downloads a picture and names it after its content; the file name written
  // (without folder), empty when fewer than 5 bytes came. cUnsynced writes the
  // file in place without a temporary file or a sync to disk: for a caller that
  // downloads under a name of its own, moves the file into place itself and
  // syncs once for many files.
  QString SaveHTTPImageFile(const QString& HTTPFileAddres, const QString& TargetFileName, QString& vDeExtensie,
                            bool cAcceptJPG = true, bool cAcceptGIF = true, bool cAcceptBMP = true,
                            bool cAcceptPNG = true, bool cAcceptTIF = true, bool cUnsynced = false);
  // The same download in two steps, so that several pictures are on their
  // way at once: Start sends the request with the client's settings, Finish
  // waits for it and writes the picture as SaveHTTPImageFile does.
  net::THttpPending SaveHTTPImageFileStart(const QString& HTTPFileAddres);
  QString SaveHTTPImageFileFinish(net::THttpPending& pending, const QString& HTTPFileAddres,
                                  const QString& TargetFileName, QString& vDeExtensie, bool cAcceptJPG = true,
                                  bool cAcceptGIF = true, bool cAcceptBMP = true, bool cAcceptPNG = true,
                                  bool cAcceptTIF = true, bool cUnsynced = false);

  // The client's three events.
  void NetHTTPClient1AuthEvent(bool fromServer, QString& userName, QString& password) const;
  void NetHTTPClient1RequestError(const QString& errorText, int errorKind, const QString& url);
  void NetHTTPClient1ReceiveData(qint64 contentLength, qint64 readCount);

  QString locURL;
  QString globHTTPBasicAuthUserName;
  QString globHTTPBasicAuthPassword;
  bool globNetHTTPClientShowErroMessages = true;
  bool NetHTTPClient1_ShowProcess = false;
  // Kept for callers that look at it: no warm-up request is ever sent (the
  // peer would take an empty POST or PUT as real).
  bool FirstHTTPPostCall = true;
  int NetHTTPClient1_ConnectionTimeout = 60000;
  int NetHTTPClient1_ResponseTimeout = 60000;
  QString NetHTTPClient1_UserAgent;
  QString NetHTTPClient1_Accept = QStringLiteral("nethttp");
  QString IdHTTP1_UserAgent =
      QStringLiteral("Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0");
  QString IdHTTP1_Accept = QStringLiteral("text/html, */*");
  net::THttpClient& HttpClient();
  // While set, every request refuses anything but https, redirects included
  // (the update check sets it for its downloads).
  bool AlleenHttps = false;
  // While above 0, a download to a file stops past this many (decoded) bytes
  // and keeps nothing (the update check bounds its files so).
  qint64 HttpBestandsLimiet = 0;
  // While set, the window stays alive during a request: its events are
  // processed while the request waits (the update check at start-up).
  bool HttpVensterLevend = false;

  // --- small services --------------------------------------------------------------
  // Whether secure mail or the file transfer has run in this run. Both share
  // the system's OpenSSL here, so ConflictInSSLeay32DLL only notes the caller
  // and never refuses (false).
  bool ConflictInSSLeay32DLL_ReedsUitgevoerd_SecureMailen = false;
  bool ConflictInSSLeay32DLL_ReedsUitgevoerd_SfftpLib = false;
  bool ConflictInSSLeay32DLL(tConflictInSSLeay32DLLAanroepType AanroepType);
  // Puts the text's QR code on the clipboard as a picture (modules of 10
  // pixels, no border or text, level M); false when the text does not fit.
  bool QRCodeToClipboard(const QString& cText);
  // Downloads a document (a carrier's label) into the session's temporary
  // folder TempFileName and shows it (cPreview) or prints it on the printer.
  // When nothing arrives, the exclamation sound; false then, and false when
  // it could not be shown or printed.
  bool DownloadAndPrintFile(const QString& DownloadLink, const QString& TempFileName, const QString& ExtTempFileName,
                            const QString& cPrinterName, const QString& cAuthUserName, const QString& cAuthPassword,
                            tHTTPRequestAuthViaCustomHeader cAuthenticationViaCustomHeader,
                            const QString& cAcceptHeader, bool cPreview);

  // --- notifications ---------------------------------------------------------------
  // Whether the command "Meldingen" is visible: hidden at start, shown from
  // the first notification on.
  bool MeldingenZichtbaar = false;
  // Makes "Meldingen" visible (signals the main window the first time).
  void MeldingenTonen();

 signals:
  // The first notification of the run was listed: "Meldingen" becomes visible.
  void MeldingenBeschikbaar();

 private:
  void ActionListMainAanmaken();
  std::unique_ptr<net::THttpClient> httpClient_;
  QHash<QString, QAction*> actiesOpNaam_;
};

// The Base64 text of "user:password" over the Windows-1252 bytes, as servers
// that were built against the Windows client expect (the value of a Basic
// Authorization header).
QByteArray BasicToken(const QString& user, const QString& password);

// A form body of "name=value" lines, fields in order, names and values each
// through QUrl::toPercentEncoding (a line without "=" is a name with an empty
// value); sent as "application/x-www-form-urlencoded".
QByteArray FormulierCoderen(const QStringList& regels);

// Whether the code is one of the 27 member states of the European Union (ISO
// 3166-1 alpha-2, upper case; Greece is "GR", not "EL").
bool IsEU(const QString& code);

// The display of a purchase price: without the employee's right to see and
// edit purchase prices "******" and the field read-only (DisplayText false);
// with it the value in the workstation's number format, an empty value
// staying empty. Sender may be nullptr (the text is then left alone).
void InkoopPrijsGetText(TField* Sender, QString& Text, bool& DisplayText);

// Whether the skip filter leaves a file out: its name (a path; "/" and "\\"
// alike), upper-cased, holds "A0.", the FTP log's name, a folder named
// preview, preview5, publish, publish5, previewbase or trash, or, with
// exclArchive, one named archive.
bool ZipSkipFilterSlaatOver(const QString& fileName, bool exclArchive);

// The main window's part in a backup and a restore: closing its backstage
// menu; switching its customers' search filter off and closing its datasets;
// re-applying its article grid's filter for the group node selected in its
// article tree.
void BackstageMenuSluiten();
void HoofdschermDataSetsSluiten();
void ArtikelGridFilterHerstellen();
// A re-opening whose login was cancelled or refused: the administration is
// closed and the program ends quietly, as a refused login at start ends it.
void ProgrammaZonderInlogBeeindigen();

// The program's central module, or nullptr before start-up made it.
extern TCentralModule* CentralModule;

}  // namespace brevanto
