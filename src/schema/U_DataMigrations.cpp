/*
 * Carries out the data side of an upgrade: steps that bring settings, rows and files left by an
 * older program into their present form. They share the settings table, read through Stored and
 * SettingText and written through SetSetting, where a shop's own value sits under the key followed
 * by its suffix. Secrets are decrypted under the key they were found with and protected again
 * under the key of their new place. Several steps first test for work already done, so that a
 * repeated run leaves it alone. The renaming of the settings file waits for the commit, because a
 * rollback cannot undo it.
 */
#include "schema/U_DataMigrations.h"

#include "data/settings/U_InstellingGeheim.h"
#include "data/settings/U_InstellingSleutels.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_NumbersAndDates.h"
#include "foundation/U_files.h"
#include "platform/ini/U_SectionlessIni.h"
#include "publication/transport/U_FTPInstellingen.h"
#include "schema/U_PaymentSystems.h"
#include "schema/U_UpgradeRun.h"
#include "shell/services/U_Notifications.h"
#include "shopconfig/U_MenuPages.h"
#include "till/U_Hoofdcassiere.h"

#include <QDateTime>
#include <QFile>
#include <QHash>

#include <optional>

namespace brevanto {
namespace {

// Tells a missing row (nullopt) from a row with an empty value. The callers depend on this: an
// empty value of a shop still hides the base shop's, a missing one does not.
std::optional<QString> Stored(TUpgradeRun& u, const QString& key) {
  const TDbResult r = u.Db().Execute(QStringLiteral("SELECT value FROM settings WHERE \"key\" = ?"), {key});
  if (r.IsEmpty())
    return std::nullopt;
  return r.Scalar().ToText();
}

bool SettingBool(TUpgradeRun& u, const QString& key, bool defaultValue) {
  return StrToBoolean(SettingText(u, key), defaultValue);
}

// The default stands in for a missing, empty or non-numeric text alike, because toLongLong fails
// on each: " 21 " gives 21, while "" and "2a" give the default. A shop's unusable value leads to
// the default, not to the base shop's number.
qint64 SettingInt(TUpgradeRun& u, const QString& key, qint64 defaultValue, const QString& suffix = {}) {
  bool ok = false;
  const qint64 v = SettingText(u, key, suffix).trimmed().toLongLong(&ok);
  return ok ? v : defaultValue;
}

QString BoolText(bool value) {
  return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// The plain value of a secret setting as found (with the shop's suffix, else
// the base shop's), whatever form it was stored in.
QString SecretSettingText(TUpgradeRun& u, const QString& key, const QString& suffix) {
  // Follows the key whose row is really used, because decryption is given that name: a base value
  // read for suffix "3" is decrypted as "EOrders_PassWord", not as "EOrders_PassWord3".
  QString found = key + suffix;
  std::optional<QString> stored = suffix.isEmpty() ? std::nullopt : Stored(u, found);
  if (!stored) {
    found = key;
    stored = Stored(u, key);
  }
  if (!stored)
    return {};
  // A secret that cannot be decrypted ends the step with an exception; going on would carry an
  // unusable text into its new place.
  bool ok = true;
  const QString plain = GeheimOntsleutelen(u.AdminFolder(), found, *stored, &ok);
  if (!ok)
    throw EGeheimFout(
        QStringLiteral("The setting %1 cannot be decrypted with the administration's key").arg(found).toStdString());
  return plain;
}

void DeleteSetting(TUpgradeRun& u, const QString& key) {
  u.Exec(QStringLiteral("DELETE FROM settings WHERE \"key\" = ?"), {key});
}

// The 16 settings that name files.
const char* const kPathSettings[] = {
    "Dymo_StdLabel",
    "Purchases_List_BasicFile",
    "Purchases_Quotation_Basicfile",
    "Purchases_Order_BasicFile",
    "Sales_Deliverynote_BasicFile",
    "Sales_InvoiceReminder_BasicFile",
    "Sales_InvoiceReminder_BasicFileIntraCom",
    "Sales_InvoiceCopy_BasicFileIntraCom",
    "Sales_Invoice_BasicFile",
    "Sales_Invoice_BasicFileIntraCom",
    "Sales_InvoiceCopy_BasicFile",
    "Sales_POSInvoice_BasicFile",
    "Sales_List_BasicFile",
    "Sales_Confirmation_BasicFile",
    "Sales_Quotation_BasicFile",
    "Stock_Automatic_Filename",
};

}  // namespace

bool SettingExists(TUpgradeRun& u, const QString& key) {
  return Stored(u, key).has_value();
}

// The presence of a row decides, not its content: with suffix "2" the key "EOrders_FTPPort2" is
// tried first and "EOrders_FTPPort" only when that row is missing. When neither exists the result
// is empty, which SettingExists can tell from a stored empty text.
QString SettingText(TUpgradeRun& u, const QString& key, const QString& suffix) {
  if (!suffix.isEmpty()) {
    if (const auto v = Stored(u, key + suffix))
      return *v;
  }
  return Stored(u, key).value_or(QString());
}

// Updates first and inserts only when no row was changed, so a repeated call does not add a second
// row for the key. The key is taken as given; callers for a shop add the suffix themselves.
void SetSetting(TUpgradeRun& u, const QString& key, const QString& value) {
  if (u.Exec(QStringLiteral("UPDATE settings SET value = ? WHERE \"key\" = ?"), {value, key}) == 0)
    u.Exec(QStringLiteral("INSERT INTO settings (\"key\", value) VALUES (?, ?)"), {key, value});
}

// Gives 0 when the setting is missing or is not a number.
qint64 PosStandardCustomer(TUpgradeRun& u) {
  return SettingInt(u, QStringLiteral("Pos_StdCustomer"), 0);
}

// Takes the schema operations instead of a whole run, so that the login can call it outside an
// upgrade. Columns that are already there are left as they are.
void CheckBasicsForLogin(TSchemaChanges& schema) {
  schema.AddFieldIfMissing(QStringLiteral("Werknemers"), QStringLiteral("sid_autologin"), ftcBoolean, 0,
                           QStringLiteral("false"));
  schema.AddFieldIfMissing(QStringLiteral("Werknemers"), QStringLiteral("sid"), ftcVarchar, 256, {});
  schema.AddFieldIfMissing(QStringLiteral("Werknemers"), QStringLiteral("sid_name"), ftcVarchar, 256, {});
}

// Copies the lines of bradmin.ini into the settings table, keeps the server keys in a file of
// their own and renames the old file after the commit. That rename also marks the work as done: a
// later run finds no bradmin.ini and returns at once.
void MoveSettingsToDatabase(TUpgradeRun& u) {
  const QString settingsFile = u.AdminFolder() + QStringLiteral("/bradmin.ini");
  const QString movedFile = u.AdminFolder() + QStringLiteral("/bradmin_old.ini");
  if (!QFile::exists(settingsFile))
    return;
  // The file is read where it is and moved aside only once its values are
  // in the database (after the step's commit): a failed step keeps it for
  // the next run, and an older "bradmin_old.ini" is never read in its place.
  TSectionlessIni settings;
  QString error;
  if (!settings.Load(settingsFile, &error))
    throw EDatabaseError(dbeIoError, error);

  TSectionlessIni info;
  const QString infoFile = u.AdminFolder() + QStringLiteral("/bradmininfo.ini");
  // The result of Load is not looked at: without an info file the stamp simply becomes the first
  // entry of a new one.
  info.Load(infoFile);
  info.SetValue(QStringLiteral("SettingsMovedToDB"),
                FormatDateTime(u"c", QDateTime::currentDateTime(), UserFormatSettings()));
  info.Save(infoFile);

  QStringList serverLines;
  // Holds an error back until the server file has been written. It is thrown again before
  // AfterCommit is reached, so a failed move does not register the rename.
  std::exception_ptr failure;
  try {
    for (const QString& line : settings.Lines()) {
      // Splits at the first "=" only, so a value may contain more of them: "a=b=c" gives the name
      // "a" and the value "b=c". A line without "=" is stored with an empty value, and one that
      // starts with "=" is skipped.
      const qsizetype eq = line.indexOf(u'=');
      const QString name = eq < 0 ? line : line.left(eq);
      const QString value = eq < 0 ? QString() : line.mid(eq + 1);
      if (name.isEmpty())
        continue;
      if (IsGeheimeSleutel(name)) {
        // A secret goes into the database in its protected form; one that
        // was protected already (under the key it had) is protected again
        // under its key in the table, never copied as it stood.
        bool ok = true;
        const QString plain = GeheimOntsleutelen(u.AdminFolder(), name, value, &ok);
        if (!ok)
          throw EGeheimFout(QStringLiteral("The setting %1 cannot be decrypted with the administration's key")
                                .arg(name)
                                .toStdString());
        SetSetting(u, name, GeheimBeschermen(u.AdminFolder(), name, plain));
      } else {
        SetSetting(u, name, value);
      }
      // These three keys go into the table like the others and are also collected as whole lines
      // for dbserver.ini.
      if (name == QLatin1String("AdminID") || name == QLatin1String("AdminRemoteAddress") ||
          name == QLatin1String("AdminRemotePort"))
        serverLines << line;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // The server keys are kept also when moving the settings failed.
  const QString serverFile = u.AdminFolder() + QStringLiteral("/dbserver.ini");
  // An existing server file is not overwritten, so a repeated run keeps the one written first.
  if (!QFile::exists(serverFile))
    TSectionlessIni(serverLines).Save(serverFile);
  if (failure)
    std::rethrow_exception(failure);
  // Both names are captured by value, because this function has returned by the time the commit
  // runs the lambda. QFile::rename does not overwrite an existing file, hence the second attempt
  // after the removal.
  u.AfterCommit([settingsFile, movedFile] {
    if (!QFile::rename(settingsFile, movedFile)) {
      // An older moved file is in the way: this one replaces it.
      QFile::remove(movedFile);
      QFile::rename(settingsFile, movedFile);
    }
  });
}

// Puts stored file paths through PathToCompanyFolderMacro and writes back only those that change.
// The settings are looked up under their bare keys, without shop suffixes; the table columns
// follow after them.
void MakeStoredPathsAdminRelative(TUpgradeRun& u) {
  for (const char* key : kPathSettings) {
    const auto value = Stored(u, QLatin1String(key));
    if (!value)
      continue;
    const QString relative = PathToCompanyFolderMacro(*value);
    if (relative != *value)
      SetSetting(u, QLatin1String(key), relative);
  }
  const QList<QPair<QString, QString>> columns = {{"Artikelextradoc", "Pad"},
                                                  {"autoactions", "Bestand"},
                                                  {"DocumentenBijz", "Document"},
                                                  {"multishopdocs", "bestand"}};
  for (const auto& [table, column] : columns) {
    // The tables have different primary keys, so the key columns are read from the table's
    // definition. A missing table fails the step.
    const auto def = u.Db().ReadTable(table);
    if (!def)
      throw EDatabaseError(dbeNotFound, QStringLiteral("Table %1 does not exist").arg(table));
    QStringList key;
    for (const QString& k : def->key)
      key << u.Db().Quote(k);
    // The key columns come first and the path last, so the path is at index key.size(): with a key
    // of two columns, row[0] and row[1] are the key and row[2] is the path.
    const TDbResult rows = u.Db().Execute(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 IS NOT NULL").arg(key.join(", "), u.Db().Quote(column), table));
    // IS NOT DISTINCT FROM also matches NULL with NULL, where "=" would not find a row with a NULL
    // in its key.
    QStringList terms;
    for (const QString& k : key)
      terms << k + QStringLiteral(" IS NOT DISTINCT FROM ?");
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                               .arg(table, u.Db().Quote(column), terms.join(QStringLiteral(" AND ")));
    for (const TDbRow& row : rows.rows) {
      const QString before = row[key.size()].ToText();
      const QString after = PathToCompanyFolderMacro(before);
      if (after == before)
        continue;
      // The order follows the placeholders of the statement: first the new path for SET, then the
      // key values for WHERE.
      QList<TDbValue> params{after};
      for (int k = 0; k < key.size(); ++k)
        params << row[k];
      u.Exec(update, params);
    }
  }
}

void ShowMenuPagesOnce(TUpgradeRun& u) {
  MenuPaginasZichtbaarMaken(u.Db(), /*footerMenu=*/false);
}

// Builds an FTP profile for the base shop and for each multishop from their old settings, and
// stores its number under FTP_ProfileNr plus the suffix. A single row in ftpprofielen is enough to
// leave everything as it is, so a repeat creates no duplicates.
void CreateFtpProfiles(TUpgradeRun& u) {
  if (!u.Db().Execute(QStringLiteral("SELECT 1 FROM ftpprofielen LIMIT 1")).IsEmpty())
    return;
  // The protected form of a long password needs the wider column.
  FtpProfielKolommenControleren(u.Schema().Changes());
  // The empty suffix stands for the base shop and comes first; multishops 1 and 3 make the list
  // "", "1", "3".
  QStringList suffixes{QString()};
  for (const TDbRow& row : u.Db().Execute(QStringLiteral("SELECT Nummer FROM Catduplicates ORDER BY Nummer")).rows)
    suffixes << row[0].ToText();
  for (const QString& suffix : suffixes) {
    // Both helpers fall back to the base shop's value, so a multishop without settings of its own
    // gets a profile with the base shop's data.
    const auto text = [&](const char* key) { return SettingText(u, QLatin1String(key), suffix); };
    const auto flag = [&](const char* key, bool defaultValue) {
      return StrToBoolean(SettingText(u, QLatin1String(key), suffix), defaultValue);
    };
    const QString description = suffix.isEmpty() ? WoordSnelVertalen(QStringLiteral("Basisadministratie"))
                                                 : WoordSnelVertalen(QStringLiteral("Multishop")) + u' ' + suffix;
    // The kind of login comes with a later step: a database from before it
    // has no column for it yet, and the later step gives it its default.
    const bool authentication = u.Has(QStringLiteral("ftpprofielen"), QStringLiteral("authentication"));
    // The password goes in empty, because its protection key is made from the profile's number,
    // which exists only after the insert. The optional column and its value are added together, so
    // that columns and values stay equal in number.
    u.Db().Execute(
        QStringLiteral("INSERT INTO ftpprofielen (omschrijving, secure, server, username, password, port, passive, "
                       "doelmap, submap, url, padnaarbasis%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?%2)")
            .arg(authentication ? QStringLiteral(", authentication") : QString(),
                 authentication ? QStringLiteral(", 0") : QString()),
        {description, flag("EOrders_FTPSecure", true), text("EOrders_FTPServer"), text("EOrders_UserName"), QString(),
         SettingInt(u, QStringLiteral("EOrders_FTPPort"), 22, suffix), flag("EOrders_FTPPassive", true),
         text("EOrders_DestFTPDir"), text("EOrders_SubFolder"), text("EOrders_UserAccount"), text("EOrders_PathBase")});
    // The new profile's number (the upgrade runs alone on the database).
    const TDbValue number = u.Db().Execute(QStringLiteral("SELECT MAX(nummer) FROM ftpprofielen")).Scalar();
    // Its password is a secret like the setting it comes from, protected
    // under the profile's own key.
    const QString password = SecretSettingText(u, QStringLiteral("EOrders_PassWord"), suffix);
    u.Exec(QStringLiteral("UPDATE ftpprofielen SET password = ? WHERE nummer = ?"),
           {GeheimBeschermen(u.AdminFolder(), FtpProfielWachtwoordSleutel(number.ToInt64()), password), number});
    SetSetting(u, QStringLiteral("FTP_ProfileNr") + suffix, number.ToText());
  }
}

// Turns the old display flag into "1" or "0" for the base shop and each multishop. With TRUE for
// the base shop and FALSE for shop 2, WShop_NewsLet_Module becomes "1" and WShop_NewsLet_Module2
// becomes "0".
void MigrateNewsletterModuleSetting(TUpgradeRun& u) {
  QStringList suffixes{QString()};
  for (const TDbRow& row : u.Db().Execute(QStringLiteral("SELECT Nummer FROM Catduplicates ORDER BY Nummer")).rows)
    suffixes << row[0].ToText();
  for (const QString& suffix : suffixes) {
    const QString key = QStringLiteral("WShop_NewsLet_Module") + suffix;
    // Looks at the shop's exact key with Stored. SettingText would fall back to the base shop's
    // value, written in the first round of this loop, and so pass over every multishop.
    if (!Stored(u, key).value_or(QString()).isEmpty())
      continue;  // a shop that has a value keeps it
    // The old flag does use the fallback. Only the exact text TRUE counts as shown; a missing flag
    // gives "0".
    const bool shown = SettingText(u, QStringLiteral("EOrders_Display_Newsletter"), suffix) == QLatin1String("TRUE");
    SetSetting(u, key, shown ? QStringLiteral("1") : QStringLiteral("0"));
  }
}

void MigrateKiyohSettings(TUpgradeRun& u) {
  if (SettingBool(u, QStringLiteral("API_KiyohSwitchedToV2"), false))
    return;
  // The old values are copied only when the old link was on and the new one is not yet, so
  // settings already made for the new link are not overwritten.
  if (SettingBool(u, QStringLiteral("EOrders_API_Kiyoh"), false) &&
      !SettingBool(u, QStringLiteral("API_KiyohV2"), false)) {
    SetSetting(u, QStringLiteral("API_KiyohV2"), BoolText(true));
    SetSetting(u, QStringLiteral("API_KiyohV2_LocationID"),
               SettingText(u, QStringLiteral("EOrders_API_Kiyoh_Bedrijfsemail")));
    SetSetting(u, QStringLiteral("API_KiyohV2_APIToken"),
               SettingText(u, QStringLiteral("EOrders_API_Kiyoh_Connectorcode")));
    SetSetting(u, QStringLiteral("API_KiyohV2_Vertraging"),
               QString::number(SettingInt(u, QStringLiteral("EOrders_API_Kiyoh_Vertraging"), 10)));
  }
  // Marked as done even when nothing was copied; otherwise a later run could still copy the old
  // settings over choices made in the meantime.
  SetSetting(u, QStringLiteral("API_KiyohSwitchedToV2"), BoolText(true));
}

void SetMultiSafepayGateways(TUpgradeRun& u) {
  u.SetPaymentParameter(QStringLiteral("MultiSafepay Connect 2"), 3, QStringLiteral("Keuzen"), MultiSafepayGateways());
}

// Turns up to eight numbered groups of settings into rows of settings_autoactions. The settings of
// a moved group are deleted, so a repeat finds no State for it and does not insert it twice.
void MoveAutoTypeSettingsToTable(TUpgradeRun& u) {
  const QString prefix = QStringLiteral("Common_Sales_AutoTypeOnState_");
  // Keeps a missing or non-numeric value apart from a stored 0, which SettingInt with a default
  // could not do.
  const auto intOf = [&](const QString& key) -> std::optional<qint64> {
    const auto v = Stored(u, key);
    if (!v)
      return std::nullopt;
    bool ok = false;
    const qint64 n = v->trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
  };
  for (int i = 1; i <= 8; ++i) {
    const QString n = QString::number(i);
    const auto state = intOf(prefix + QStringLiteral("State") + n);
    // A group without a usable state, or with state -1, yields no row, and its settings stay where
    // they are.
    if (!state || *state == -1)
      continue;
    const auto type = intOf(prefix + QStringLiteral("Type") + n);
    const auto action = intOf(prefix + QStringLiteral("Action") + n);
    const QString file = Stored(u, prefix + QStringLiteral("File") + n).value_or(QString());
    // Absent parts become NULL: State3=5 and Type3=2 without an Action3 and with an empty File3
    // give the row (5, 2, NULL, NULL).
    u.Exec(QStringLiteral("INSERT INTO settings_autoactions (state, type, action, file) VALUES (?, ?, ?, ?)"),
           {*state, type ? TDbValue(*type) : TDbValue(), action ? TDbValue(*action) : TDbValue(),
            file.isEmpty() ? TDbValue() : TDbValue(file)});
    for (const char* name : {"State", "Type", "Action", "File"})
      DeleteSetting(u, prefix + QLatin1String(name) + n);
  }
}

// Finds the highest vergelijkvar column that holds a value and moves every column from 1 up to it,
// so that field numbers stay equal to column numbers. With values in 2 and 5 only, used becomes 5
// and the fields 1 to 5 are all made.
void MoveCompareVarsToFreeFields(TUpgradeRun& u) {
  int used = 0;
  for (int i = 20; i >= 1 && used == 0; --i) {
    const QString column = QStringLiteral("vergelijkvar%1").arg(i);
    if (!u.Has(QStringLiteral("Artikels"), column))
      continue;
    // Any value counts, the empty text included.
    if (!u.Db().Execute(QStringLiteral("SELECT 1 FROM Artikels WHERE %1 IS NOT NULL LIMIT 1").arg(column)).IsEmpty())
      used = i;
  }
  if (used > 0) {
    // A definition that already has the number is kept with its own description; only the missing
    // ones are added.
    for (int j = 1; j <= used; ++j)
      if (u.Db().Execute(QStringLiteral("SELECT 1 FROM artfreefieldsdef WHERE id = ?"), {j}).IsEmpty())
        u.Exec(QStringLiteral("INSERT INTO artfreefieldsdef (id, description) VALUES (?, ?)"),
               {j, QStringLiteral("Field %1").arg(j)});
    for (int k = 1; k <= used; ++k) {
      const QString column = QStringLiteral("vergelijkvar%1").arg(k);
      const bool present = u.Has(QStringLiteral("Artikels"), column);
      // For a missing column NULL is selected in its place, so the result keeps its two columns
      // and each article still gets its row for this field.
      const TDbResult articles = u.Db().Execute(present ? QStringLiteral("SELECT Nummer, %1 FROM Artikels").arg(column)
                                                        : QStringLiteral("SELECT Nummer, NULL FROM Artikels"));
      for (const TDbRow& a : articles.rows) {
        const QString text = a[1].ToText();
        if (u.Exec(QStringLiteral("UPDATE artfreefields SET description = ? WHERE artid = ? AND affdid = ?"),
                   {text, a[0], k}) == 0)
          u.Exec(QStringLiteral("INSERT INTO artfreefields (artid, affdid, description) VALUES (?, ?, ?)"),
                 {a[0], k, text});
      }
    }
  }
  // Comes after the copying, since the values are gone once a column is dropped. It also runs when
  // no column held a value.
  for (int i = 1; i <= 20; ++i)
    u.Schema().DropColumn(QStringLiteral("Artikels"), QStringLiteral("vergelijkvar%1").arg(i), false);
}

// Moves highlight blocks from a shop number per block to a set per shop. The setid column marks
// the conversion as done: when it exists the blocks are not assigned again, but the old column and
// the index are still dealt with below.
void GroupHighlightBlocksIntoSets(TUpgradeRun& u) {
  u.Schema().NoteAddable(QStringLiteral("highlightblocks"), QStringLiteral("setid"));
  if (!u.Schema().FieldExists(QStringLiteral("highlightblocks"), QStringLiteral("setid"))) {
    // One row per shop that has highlight blocks: the multishop's identity
    // and name, 0 and "Base" for the base shop.
    const QString shopsSql = QStringLiteral(
        "SELECT MIN(COALESCE(m.Intnr, 0)) AS multishopid, MIN(COALESCE(m.Naam, 'Base')) AS title, h.multishopnr "
        "FROM highlightblocks h LEFT OUTER JOIN Catduplicates m ON CAST(m.Nummer AS VARCHAR(10)) = h.multishopnr "
        "GROUP BY h.multishopnr");
    // MIN is there only because the query groups by multishopnr. That column holds text while
    // Nummer does not, hence the cast in the join.
    const TDbResult shops = u.Db().Execute(shopsSql);
    if (shops.rows.size() > 1)
      BRWindowsNotification(wnkWarning, 31240, 31241, QString(), QString(), -1, true);
    // Several groups can lead to the same shop: a NULL multishopnr and a number without a
    // multishop both give 0. The check keeps them to one set, and the loop further on points the
    // blocks of both at it.
    for (const TDbRow& shop : shops.rows)
      if (u.Db().Execute(QStringLiteral("SELECT 1 FROM highlightblocksets WHERE multishopid = ?"), {shop[0]}).IsEmpty())
        u.Exec(QStringLiteral("INSERT INTO highlightblocksets (title, multishopid) VALUES (?, ?)"), {shop[1], shop[0]});
    u.Schema().AddFieldIfMissing(QStringLiteral("highlightblocks"), QStringLiteral("setid"), ftcInteger, 0,
                                 QStringLiteral("0"));
    for (const TDbRow& shop : shops.rows) {
      // Should a shop have more than one set, its blocks go to the one with the lowest id.
      const TDbResult set = u.Db().Execute(
          QStringLiteral("SELECT id FROM highlightblocksets WHERE multishopid = ? ORDER BY id LIMIT 1"), {shop[0]});
      if (set.IsEmpty())
        continue;
      // In SQL "= NULL" matches no row, so the blocks without a shop number need a statement of
      // their own.
      if (shop[2].IsNull())
        u.Exec(QStringLiteral("UPDATE highlightblocks SET setid = ? WHERE multishopnr IS NULL"), {set.Scalar()});
      else
        u.Exec(QStringLiteral("UPDATE highlightblocks SET setid = ? WHERE multishopnr = ?"), {set.Scalar(), shop[2]});
    }
  }
  // The shop number goes only after it has led the blocks to their sets; the index is then rebuilt
  // with setid as its first column.
  u.Schema().DropColumn(QStringLiteral("highlightblocks"), QStringLiteral("multishopnr"), false);
  u.Schema().RebuildIndex(QStringLiteral("highlightblocks"), QStringLiteral("PK"),
                          {QStringLiteral("setid"), QStringLiteral("volgorde"), QStringLiteral("nummer")}, true, true);
}

// Replaces clear head cashier codes: the sales tables get the cashier's number, and the cashiers'
// own table gets the protected form. The clear codes are collected beforehand, because both
// replacements need them.
void ProtectHeadCashierCodes(TUpgradeRun& u) {
  struct rCode {
    qint64 nummer;
    QString code;
  };
  QList<rCode> clear;
  for (const TDbRow& r :
       u.Db()
           .Execute(QStringLiteral("SELECT nummer, code FROM kassahoofdcassieres WHERE code IS NOT NULL "
                                   "AND code <> '' ORDER BY nummer"))
           .rows) {
    const QString code = r[1].ToText();
    // Codes that are protected already are passed over, so that they are not protected a second
    // time.
    if (!IsBeschermdeHoofdcassiereCode(code))
      clear.append({r[0].ToInt64(), code});
  }
  // With no codes the CASE below would have no WHEN branch and would not be valid SQL, so the step
  // has to end here.
  if (clear.isEmpty())
    return;

  // One statement per table, so that a number written for one code is never
  // taken for another code (a code may be all digits). Codes compare without
  // regard to case, as the key of the head cashiers does.
  QString cases;
  QList<TDbValue> params;
  // Cashier 4 with code "ab" and cashier 7 with code "12" make the branches 'AB' to '4' and '12'
  // to '7'. A sale with "Ab" then gets "4", and one with a code not in the list gets NULL.
  for (const rCode& c : clear) {
    cases += QStringLiteral(" WHEN UPPER(hoofdcassierecode) = ? THEN ?");
    params << TDbValue(c.code.toUpper()) << TDbValue(QString::number(c.nummer));
  }
  for (const char* table : {"Verkoop", "Factuurartikel"})
    if (u.Has(QLatin1String(table), QStringLiteral("hoofdcassierecode")))
      u.Exec(QStringLiteral("UPDATE %1 SET hoofdcassierecode = CASE%2 ELSE NULL END "
                            "WHERE hoofdcassierecode IS NOT NULL AND hoofdcassierecode <> ''")
                 .arg(QLatin1String(table), cases),
             params);

  // The key of the column ignores case, so no two clear codes share a
  // protected form.
  for (const rCode& c : clear)
    u.Exec(QStringLiteral("UPDATE kassahoofdcassieres SET code = ? WHERE nummer = ?"),
           {BeschermdeHoofdcassiereCode(u.AdminFolder(), c.code), c.nummer});
}

}  // namespace brevanto
