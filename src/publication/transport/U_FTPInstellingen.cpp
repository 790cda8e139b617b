/*
 * Finds the profile row a shop publishes to and turns it into connection settings or a web
 * address. The lookups share the data module's one profile table: FTPProfielZoeken moves it, and
 * the reads after it take whatever row is current, so nothing may move the table in between.
 * Secrets are read by GeheimLezen and written by GeheimZetten under a key text that contains the
 * row's number. A row therefore needs its final number before a secret is stored in it.
 */
#include "publication/transport/U_FTPInstellingen.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_InstellingGeheim.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_files.h"
#include "schema/U_SchemaChanges.h"

namespace brevanto {
namespace {

const QString kNummer = QStringLiteral("nummer");
const QString kPassword = QStringLiteral("password");
const QString kKeys = QStringLiteral("keys");
const QString kTabel = QStringLiteral("ftpprofielen");

// The transfer log, where a secret that cannot be read is reported (never
// anything of the secret itself).
constexpr quint8 kTransportLog = 6;

// A row whose number is still null gives -1, and that value then also ends the key text of its
// secrets.
qint64 RijNummer(TDataSet& t) {
  const TField& f = t.FieldByName(kNummer);
  return f.IsNull() ? -1 : f.AsLargeInt();
}

// Decryption can fail by clearing ok or by throwing; both ways end in the same log line and an
// empty result, so the rest of the profile still loads. An empty column returns before that and
// logs nothing.
QString GeheimLezen(TDataSet& t, const QString& kolom, const QString& sleutel) {
  const QString opgeslagen = t.FieldByName(kolom).AsString();
  if (opgeslagen.isEmpty())
    return {};
  bool ok = true;
  QString plain;
  try {
    plain = GeheimOntsleutelen(AdminFolderExpanded(), sleutel, opgeslagen, &ok);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) {
    WriteLogLine(kTransportLog, QStringLiteral("FTP profile %1: the stored %2 cannot be decrypted with this "
                                               "administration's key; it is read as empty")
                                    .arg(RijNummer(t))
                                    .arg(kolom == kKeys ? QStringLiteral("private key") : QStringLiteral("password")));
    return {};
  }
  return plain;
}

// The width of the password column as the open table knows it.
bool KolomTeSmal(TDataSet& t) {
  const TField* f = t.FindField(kPassword);
  // A missing field or one without a known size does not count as too narrow; a size of 255 does,
  // 600 does not.
  return f && f->Size() > 0 && f->Size() < kFtpProfielWachtwoordBreedte;
}

void GeheimZetten(TDataSet& t, const QString& kolom, const QString& waarde, QString (*sleutelVan)(qint64 nummer)) {
  const bool bewerkt = t.State() == dsEdit || t.State() == dsInsert;
  // Widening closes and reopens the table, so it is done only when no row is being edited or
  // inserted.
  if (!bewerkt && kolom == kPassword && KolomTeSmal(t)) {
    // An older database: widen before the first protected write, and read the
    // table's columns anew so that the field takes the wider value.
    const qint64 nummer = RijNummer(t);
    TSchemaChanges schema;
    FtpProfielKolommenControleren(schema);
    t.Close();
    t.Open();
    t.Locate(kNummer, {TDbValue(static_cast<std::int64_t>(nummer))});
  }
  // Read after any repositioning, so that the key belongs to the row that is written.
  const qint64 nummer = RijNummer(t);
  const QString beschermd = GeheimBeschermen(AdminFolderExpanded(), sleutelVan(nummer), waarde);
  if (bewerkt) {
    t.FieldByName(kolom).SetAsString(beschermd);
    return;
  }
  t.Edit();
  try {
    t.FieldByName(kolom).SetAsString(beschermd);
    t.Post();
  } catch (...) {
    // Takes the table out of edit state before the caller gets the exception; otherwise the next
    // write would take the half-done row for a pending one of its caller.
    t.Cancel();
    throw;
  }
}

}  // namespace

bool FTPServerIngesteld(const rConnectionSettings& settings) {
  const QString host = settings.Host.trimmed();
  return !host.isEmpty() && host.compare(QLatin1String(kFTPServerPlaceholder), Qt::CaseInsensitive) != 0;
}

int FTPProfielNrVanShop(const QString& cShop) {
  return InstellingNrOphalenInt(tInstellingNr::FTP_ProfileNr, cShop, -1);
}

void FTPProfielNrVanShopZetten(const QString& cShop, int cNummer) {
  InstellingNrOpslaanInt(tInstellingNr::FTP_ProfileNr, cShop, cNummer);
}

bool FTPProfielZoeken(const QString& cShop, int cNummer) {
  if (!DataMod_Ord || !DataMod_Ord->Ftpprofielen_Table)
    return false;
  TMBTable& t = *DataMod_Ord->Ftpprofielen_Table;
  if (!t.Active())
    t.Open();
  // Only -1 is replaced by the shop's own number. When the shop has none the result is -1 again,
  // and like other negative numbers it ends in false without a search.
  const int nummer = cNummer == -1 ? FTPProfielNrVanShop(cShop) : cNummer;
  if (nummer < 0)
    return false;
  // The row in hand needs no search.
  if (!t.IsEmpty() && !t.FieldByName(kNummer).IsNull() && t.FieldByName(kNummer).AsInteger() == nummer)
    return true;
  return t.Locate(kNummer, {TDbValue(nummer)});
}

QString WebwinkelHost(const QString& cShop, bool cPreview, int cNummer) {
  // A preview leaves the profile table alone, so the current row does not move; without a preview
  // the lookup may move it.
  if (cPreview)
    return QStringLiteral("localhost:") +
           InstellingNrOphalenTekst(tInstellingNr::EOrders_Example_Port, QString(), QStringLiteral("8000"));
  if (!FTPProfielZoeken(cShop, cNummer))
    return {};
  return DataMod_Ord->Ftpprofielen_Table->FieldByName(QStringLiteral("url")).AsString();
}

QString GetShopUrl(const QString& cShop, bool cPreview, int cNummer) {
  // The SSL setting is not read for a preview, since the scheme is then plain in any case.
  return ShopUrlMetSsl(cShop, cPreview, !cPreview && GetEOrders_Order_SSL(cShop), cNummer);
}

QString ShopUrlMetSsl(const QString& cShop, bool cPreview, bool cSsl, int cNummer) {
  const QString scheme = cPreview || !cSsl ? QStringLiteral("http://") : QStringLiteral("https://");
  const QString host = WebwinkelHost(cShop, cPreview, cNummer);
  if (host.isEmpty())
    return scheme;
  return host.endsWith(u'/') ? scheme + host : scheme + host + u'/';
}

bool ShopUrlBekend(const QString& url) {
  // The scheme alone ends in "://", while an address with a host ends in the single "/" that
  // ShopUrlMetSsl puts there.
  return !url.isEmpty() && !url.endsWith(QLatin1String("://"));
}

void LoadConnectionSettings(const QString& cShop, tbrCHMODToReachFolder cCHMODToReachFolder, int cNummer,
                            rConnectionSettings& settings) {
  // Set before the lookup, so that it holds on both ways out.
  settings.CHMODToReachFolder = cCHMODToReachFolder;
  if (!FTPProfielZoeken(cShop, cNummer)) {
    settings.Host.clear();
    settings.UserName.clear();
    settings.Password.clear();
    settings.Port = 22;
    settings.Passive = true;
    settings.Doelmap.clear();
    settings.Submap.clear();
    settings.Url.clear();
    settings.Padnaarbasis.clear();
    settings.Secure = true;
    settings.TypeVerbinding = tftpvSecureFTP;
    return;
  }
  TMBTable& t = *DataMod_Ord->Ftpprofielen_Table;
  const auto tekst = [&](const char* kolom) { return t.FieldByName(QLatin1String(kolom)).AsString(); };
  settings.Host = tekst("server");
  settings.UserName = tekst("username");
  settings.Password = FtpProfielWachtwoord(t);
  settings.Port = t.FieldByName(QStringLiteral("port")).AsInteger();
  settings.Passive = t.FieldByName(QStringLiteral("passive")).AsBoolean();
  settings.Doelmap = tekst("doelmap");
  settings.Submap = tekst("submap");
  settings.Url = tekst("url");
  settings.Padnaarbasis = tekst("padnaarbasis");
  settings.Secure = t.FieldByName(QStringLiteral("secure")).AsBoolean();
  // The key is decrypted only for a secure profile, so a damaged key in an FTP profile causes no
  // log line. The value 1 means login by key, any other number login by password; for FTP the kind
  // of login is left as it was.
  if (settings.Secure) {
    settings.PrivateKey = FtpProfielPrivateKey(t);
    settings.Authentication =
        t.FieldByName(QStringLiteral("authentication")).AsInteger() == 1 ? saPublicKey : saPassword;
    settings.TypeVerbinding = tftpvSecureFTP;
  } else {
    settings.PrivateKey.clear();
    settings.TypeVerbinding = tftpvFTP;
  }
}

QString FtpProfielWachtwoordSleutel(qint64 nummer) {
  // Profile 12 gives "ftpprofielen.password.12". Stored passwords are bound to this text, so a
  // change to it makes them unreadable.
  return QStringLiteral("ftpprofielen.password.%1").arg(nummer);
}

QString FtpProfielPrivateKeySleutel(qint64 nummer) {
  return QStringLiteral("ftpprofielen.keys.%1").arg(nummer);
}

QString FtpProfielWachtwoord(TDataSet& profielen) {
  return GeheimLezen(profielen, kPassword, FtpProfielWachtwoordSleutel(RijNummer(profielen)));
}

QString FtpProfielPrivateKey(TDataSet& profielen) {
  return GeheimLezen(profielen, kKeys, FtpProfielPrivateKeySleutel(RijNummer(profielen)));
}

void FtpProfielWachtwoordZetten(TDataSet& profielen, const QString& wachtwoord) {
  GeheimZetten(profielen, kPassword, wachtwoord, &FtpProfielWachtwoordSleutel);
}

void FtpProfielPrivateKeyZetten(TDataSet& profielen, const QString& privateKey) {
  GeheimZetten(profielen, kKeys, privateKey, &FtpProfielPrivateKeySleutel);
}

void FtpProfielKolommenControleren(TSchemaChanges& schema) {
  // A database without the table or the column is left alone. A text column of 100 is widened to
  // 600, one of 600 or more is kept, so a repeated call changes nothing.
  const auto def = schema.Db().ReadTable(kTabel);
  if (!def)
    return;
  const TDbColumnDef* c = def->Column(kPassword);
  if (!c || (c->type == ftString && c->size >= kFtpProfielWachtwoordBreedte))
    return;
  schema.WidenVarchar(kTabel, kPassword, kFtpProfielWachtwoordBreedte, false);
}

}  // namespace brevanto
