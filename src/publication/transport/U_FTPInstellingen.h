#pragma once
// The connection profiles of the shops: which web server each shop publishes
// to, and the shop's internet address. A shop is named by its number as
// text, empty for the base administration; a profile number of -1 means the
// shop's own profile.
//
// A profile's password and private key are secrets: the table keeps them in
// the settings store's protected form, bound to the profile's number, so
// that a copy of the database alone reveals neither. Everything that reads
// or writes them goes through the four routines below.

#include <QString>

#include <cstdint>

namespace brevanto {

class TDataSet;
class TSchemaChanges;

enum tbrSecureAuthentication : std::uint8_t { saPassword = 0, saPublicKey = 1 };
enum tbrTypeFTPVerbinding : std::uint8_t { tftpvFTP = 0, tftpvSecureFTP = 1 };
enum tbrCHMODToReachFolder : std::uint8_t { ctrfNone = 0, ctrf755 = 1, ctrf775 = 2 };
enum tbrFTPDataTransferType : std::uint8_t {
  fbrtpDataTransferTypeUnknown = 0,
  fbrtpDataTransferTypeASCII = 1,
  fbrtpDataTransferTypeImage = 2,
  fbrtpDataTransferTypeEBCDIC = 3,
  fbrtpDataTransferTypeUnicode = 4
};

// One connection's profile data; the only input of the transport.
struct rConnectionSettings {
  QString Host;
  QString UserName;
  // The account's password; under public-key login the key's pass phrase.
  QString Password;
  QString PrivateKey;
  qint32 Port = 0;
  bool Passive = false;
  // The server folder of the shop's index page.
  QString Doelmap;
  // The sub-folder of the domain the shop lives in (empty at the root).
  QString Submap;
  // The shop's host and path, without scheme.
  QString Url;
  QString Padnaarbasis;
  bool Secure = false;
  tbrSecureAuthentication Authentication = saPassword;
  tbrTypeFTPVerbinding TypeVerbinding = tftpvFTP;
  tbrCHMODToReachFolder CHMODToReachFolder = ctrfNone;
};

// The host a new profile is given: a name that can never resolve, so that a
// profile nobody filled in is recognised and never reaches a real server.
inline constexpr const char* kFTPServerPlaceholder = "ftp.server.invalid";

// Whether a server was configured: false for an empty host or the
// placeholder (compared without regard to case and surrounding blanks).
bool FTPServerIngesteld(const rConnectionSettings& settings);

// The profile number the shop publishes to ("FTP_ProfileNr" with the shop's
// suffix); -1 when none is set.
int FTPProfielNrVanShop(const QString& cShop);
void FTPProfielNrVanShopZetten(const QString& cShop, int cNummer);

// Opens the data module's profile table when it is closed and puts it on the
// profile with that number (-1: the shop's own); false when there is none
// (the table then stays where it was).
bool FTPProfielZoeken(const QString& cShop, int cNummer = -1);

// The host of the shop's address: in a preview "localhost:" and the example
// port ("EOrders_Example_Port", "8000" by default); otherwise the address
// of the profile FTPProfielZoeken finds, empty when there is none.
QString WebwinkelHost(const QString& cShop, bool cPreview, int cNummer = -1);

// The shop's base address: "http://" in a preview or when the shop's
// "EOrders_Order_SSL" is off, else "https://", then WebwinkelHost with one
// "/" at its end. An empty host gives the scheme alone.
QString GetShopUrl(const QString& cShop, bool cPreview, int cNummer = -1);
// GetShopUrl with the shop's "EOrders_Order_SSL" as the caller already read
// it (a caller that keeps it between many requests).
QString ShopUrlMetSsl(const QString& cShop, bool cPreview, bool cSsl, int cNummer = -1);
// Whether an address from GetShopUrl names a host (not the scheme alone).
bool ShopUrlBekend(const QString& url);

// Fills the record from the profile FTPProfielZoeken finds for the shop and
// number, or with the defaults (SFTP, port 22, passive, empty texts) when
// there is none; CHMODToReachFolder always takes the argument. The private
// key is read only for SFTP profiles and emptied for FTP ones; without a
// profile it and the kind of login stay as the record had them.
void LoadConnectionSettings(const QString& cShop, tbrCHMODToReachFolder cCHMODToReachFolder, int cNummer,
                            rConnectionSettings& settings);

// The settings keys under which a profile's password and private key are
// protected.
QString FtpProfielWachtwoordSleutel(qint64 nummer);
QString FtpProfielPrivateKeySleutel(qint64 nummer);

// The plain password and private key of the profile table's current row. A
// value still in the clear (from before protection) reads as it stands; one
// that does not decrypt (another administration's key, a damaged text) reads
// as empty and leaves a line in the transfer log.
QString FtpProfielWachtwoord(TDataSet& profielen);
QString FtpProfielPrivateKey(TDataSet& profielen);

// Stores a plain password or private key into the current row, protected
// under the row's number. A table in edit or insert state takes the value
// into its pending row (the caller posts); otherwise the row is edited and
// posted here. The password column is widened first where an older database
// still has it too narrow for the protected form.
void FtpProfielWachtwoordZetten(TDataSet& profielen, const QString& wachtwoord);
void FtpProfielPrivateKeyZetten(TDataSet& profielen, const QString& privateKey);

// The width the protected form of a 100-character password needs.
inline constexpr int kFtpProfielWachtwoordBreedte = 600;

// Widens "ftpprofielen"."password" to that width when it is narrower (run
// before the first protected write into an existing database).
void FtpProfielKolommenControleren(TSchemaChanges& schema);

}  // namespace brevanto
