#pragma once
// Data migrations of the upgrade steps: settings moved from files into the
// database, stored paths made relative to the administration, old setting
// keys turned into rows, rows regrouped. Each runs inside its step's
// transaction and error trap; the data they leave behind (a moved settings
// file, a non-empty profile table, a set key, a dropped column) keeps a
// repeat from doing the work twice.

#include <QString>

namespace brevanto {

class TSchemaChanges;
class TUpgradeRun;

void MoveSettingsToDatabase(TUpgradeRun& u);
void MakeStoredPathsAdminRelative(TUpgradeRun& u);
void ShowMenuPagesOnce(TUpgradeRun& u);
void CreateFtpProfiles(TUpgradeRun& u);
void MigrateNewsletterModuleSetting(TUpgradeRun& u);
void MigrateKiyohSettings(TUpgradeRun& u);
void SetMultiSafepayGateways(TUpgradeRun& u);
void MoveAutoTypeSettingsToTable(TUpgradeRun& u);
void MoveCompareVarsToFreeFields(TUpgradeRun& u);
void GroupHighlightBlocksIntoSets(TUpgradeRun& u);
// Head-cashier codes still in the clear become their protected form, and
// the sale and invoice lines that hold a code hold that head cashier's
// number instead (empty when no head cashier has the code). The lines go
// first, while the codes can still be compared; a table without clear codes
// is left as it is, so a repeat changes nothing.
void ProtectHeadCashierCodes(TUpgradeRun& u);

// The login columns of Werknemers for the workstation account login, each
// added when missing (also run before such a login).
void CheckBasicsForLogin(TSchemaChanges& schema);

// The till's standard customer number (setting "Pos_StdCustomer"); 0 when
// missing or not a number.
qint64 PosStandardCustomer(TUpgradeRun& u);

// Settings of the administration's settings table as the upgrade reads and
// writes them: a key, optionally followed by a shop suffix; reading a key
// with a suffix falls back to the bare key when the suffixed one is absent.
bool SettingExists(TUpgradeRun& u, const QString& key);
QString SettingText(TUpgradeRun& u, const QString& key, const QString& suffix = {});
void SetSetting(TUpgradeRun& u, const QString& key, const QString& value);

}  // namespace brevanto
