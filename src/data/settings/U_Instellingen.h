#pragma once
// The settings store: every option of the program, read and written through
// one set of routines. A setting is a text value under a text key, kept in
// one of four layers:
//  1. the per-workstation ini "brevanto.ini" (U_LokaleInstellingen);
//  2. the table "settings" of the open administration, shared by all its
//     workstations (Settings_Table): by far the most keys;
//  3. the administration's "dbserver.ini", for the three values needed before
//     its database can be opened;
//  4. the current user's own store, for a few view choices.
// On top sit the typed accessors: "Get" and "Set" followed by the key, made
// from the key lines of U_InstellingSleutels.def, a few written by hand, and
// the typed access by number to the numbered keys (tInstellingNr).
//
// Getters never fail: nothing stored, an unreadable value or a closed table
// give the getter's default (the numbered date getter aside, which raises
// EConvertError for a stored text that is not a date). Setters fail as the
// table's post does (a closed table, a duplicate key). Nothing here shows a
// message of its own.
//
// Secrets (keys flagged fGeheim) are kept encrypted in the table with the
// administration's key (U_InstellingGeheim): the store encrypts before it
// writes and decrypts after it reads; a value found in plain form is read
// unchanged and protected at its next write. Plain secrets never reach an
// export.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <optional>

#include "data/settings/U_InstellingSleutels.h"
#include "data/settings/U_LokaleInstellingen.h"

namespace brevanto {

class TDataSet;
class TDbDatabase;
class TDbTable;

// The administration's settings table, a TMBTable (made by
// InstellingenTabelMaken; the data module opens and closes it with its other
// tables), and the table of
// automatic tasks that is refreshed with it (the data module's; may be
// absent).
extern TDbTable* Settings_Table;
extern TDataSet* SettingsAutoactions_Table;

// Makes Settings_Table on table "settings" of the database (closed), with its
// change stamp; a table made before is freed first. InstellingenTabelVrijgeven
// frees it.
void InstellingenTabelMaken(TDbDatabase* database);
void InstellingenTabelVrijgeven();
// The change stamp of every post: the logged-in employee's number and name
// and the current date and time.
void Settings_TableBeforePost(TDataSet& tabel);

// Where the store reaches out to the rest of the program: the program sets
// these when the parts exist. An empty one is skipped.
struct rInstellingenKoppelingen {
  // Shows or hides a command of the central module by its name.
  std::function<void(const QString& actie, bool zichtbaar)> CommandoZichtbaar;
  // Writes the web-shop engine's name into the main window's status bar.
  std::function<void(const QString& tekst)> EngineTonen;
  // The data module's flag that amounts are kept without VAT.
  std::function<void(bool exBtw)> BedragenExBTWZetten;
};
rInstellingenKoppelingen& InstellingenKoppelingen();

// --- layer 2: the settings table --------------------------------------------
// The stored value of key + suffix; when no row has it and the suffix is not
// empty, the value of the bare key. Empty when nothing is stored or the table
// is closed. table: another open table with the same columns (an older
// administration's settings); Settings_Table by default.
QString InstellingOphalen(const QString& sleutel, const QString& suffix = QString(), TDataSet* table = nullptr);
// Stores the value under the full key (suffix already appended). Writing the
// value already stored posts nothing.
void InstellingOpslaan(const QString& sleutel, const QString& waarde, TDataSet* table = nullptr);
// Whether a row with exactly this key (any case) exists; no fall-back.
bool InstellingBestaat(const QString& sleutel, TDataSet* table = nullptr);
bool InstellingenTabelActief();
// Opens the settings table when it is closed (a failure is ignored) and reads
// its rows again; the same for the table of automatic tasks.
void InstellingenTabellenVerversen();
// Posts pending edits of both tables, then refreshes them.
void InstellingenTabellenBewaren();
// Export of the table to a file the user chooses ("bradmin_export.ini":
// key=value lines; "bradmin_extended_export.ini": change number, name, date,
// key and value joined with ";"). Nothing is written when the user cancels.
// Secrets are exported in their protected form.
void InstellingenExporteren();
void InstellingenUitgebreidExporteren();
// The lines of both exports (for the two routines above and for tests).
QStringList InstellingenExportRegels(bool uitgebreid);
// Forgets every cached value and the path of the per-workstation ini.
void InstellingenCacheWissen();
// The store's change signal: a number that moves on whenever a stored value
// may have changed through this program (a value written, the settings
// tables made, freed or read again, a cache wiped, the per-workstation ini
// loaded). A part that keeps values it derived from settings keeps this
// number beside them and reads them again when it has moved on.
quint64 InstellingenWijziging();
// Moves the change signal on: for those who open, close or replace the
// settings table themselves (the data module).
void InstellingenGewijzigd();

// Values a part derived from settings, held until the change signal moves
// on: then they start again from T{} and the part fills them as it reads.
template <typename T>
class TGehoudenInstellingen {
 public:
  T& Actueel() {
    if (stempel_ != InstellingenWijziging()) {
      waarde_ = T{};
      stempel_ = InstellingenWijziging();
    }
    return waarde_;
  }
  // After reading: a read that wrote a value (a default, a drawn secret)
  // moved the signal on, which must not throw away what was just read.
  void Gelezen() { stempel_ = InstellingenWijziging(); }

 private:
  T waarde_{};
  std::optional<quint64> stempel_;
};
// Forgets the cached switches that depend on the per-workstation ini; each
// load of that file calls this.
void InstellingenIniCacheWissen();

// --- layer 3: the administration's server ini -------------------------------------
// "dbserver.ini" in the administration folder; while it does not exist the
// older "bradmin.ini" is read. Writes always go to "dbserver.ini" (created
// with only the written key); false with the reason when it cannot be saved.
QString AdminIniOphalen(const QString& sleutel);
bool AdminIniOpslaan(const QString& sleutel, const QString& waarde, QString* fout = nullptr);

// --- layer 4: per-user values ------------------------------------------------------
// Below "\Software\brevanto\br6\" + subkey; a missing value reads empty.
QString RegistryWaardeOphalen(const QString& subsleutel, const QString& naam);
void RegistryWaardeOpslaan(const QString& subsleutel, const QString& naam, const QString& waarde);
QString GetRegSalesParcelprinter();
void SetRegSalesParcelprinter(const QString& waarde);
int GetRegTasksViewType();
void SetRegTasksViewType(int waarde);
bool GetRegTasksShowTasksIfReady();
void SetRegTasksShowTasksIfReady(bool waarde);

// --- the per-workstation ini (hand-written keys) --------------------------------
// The day number of today (whole days since 30 December 1899).
void SetLastUpdateCheck();
void SetLastTVLUpdateCheck();
// The installation-wide switch for hosted desktops: each user works in a
// desktop of their own, with their own base data and temporary folders.
bool CloudModus();

// --- numbered keys ------------------------------------------------------------------
bool InstellingNrOphalen(tInstellingNr nr, const QString& suffix, bool standaard, TDataSet* table = nullptr);
void InstellingNrOpslaanBool(tInstellingNr nr, const QString& suffix, bool waarde, TDataSet* table = nullptr);
int InstellingNrOphalenInt(tInstellingNr nr, const QString& suffix, int standaard, TDataSet* table = nullptr);
void InstellingNrOpslaanInt(tInstellingNr nr, const QString& suffix, int waarde, TDataSet* table = nullptr);
double InstellingNrOphalenGetal(tInstellingNr nr, const QString& suffix, TDataSet* table, double standaard);
void InstellingNrOpslaanGetal(tInstellingNr nr, const QString& suffix, TDataSet* table, double waarde);
// Raises EConvertError for a stored text that is not a year-month-day date.
QDate InstellingNrOphalenDatum(tInstellingNr nr, const QString& suffix, TDataSet* table, QDate standaard);
void InstellingNrOpslaanDatum(tInstellingNr nr, const QString& suffix, TDataSet* table, QDate waarde);
QString InstellingNrOphalenTekst(tInstellingNr nr, const QString& suffix, const QString& standaard,
                                 TDataSet* table = nullptr);
void InstellingNrOpslaanTekst(tInstellingNr nr, const QString& suffix, const QString& waarde,
                              TDataSet* table = nullptr);
// Multi-line values: each line break is kept as "~~BR_BR~~" (a CR LF pair and
// a lone CR become one marker, a lone LF disappears); reading turns each
// marker into a CR. Only a row of key + suffix counts, without fall-back.
QString InstellingNrOphalenMemo(tInstellingNr nr, const QString& suffix, const QString& standaard,
                                TDataSet* table = nullptr);
void InstellingNrOpslaanMemo(tInstellingNr nr, const QString& suffix, const QString& waarde, TDataSet* table = nullptr);
// Puts the lines of a multi-line value into the list, in front of its first
// line (waar 0) or after its last (waar 1); true when the text used (the
// stored one, or the default when no row exists) is not empty. Without a
// list nothing happens and the result is false.
bool InstellingNrOphalenRegels(QStringList* lijst, tInstellingNr nr, const QString& suffix, TDataSet* table, int waar,
                               const QString& standaard);

// --- named keys -----------------------------------------------------------------------
// The accessors made from the key lines, one "Get" and/or "Set" per key.
#define BR_INST_T_Bool bool
#define BR_INST_T_Int int
#define BR_INST_T_IntTekst QString
#define BR_INST_T_Getal double
#define BR_INST_T_Tekst QString
#define BR_INST_T_Tijd QTime
#define BR_INST_T_Regels QString
#define BR_INST_T_Lijst QString
#define BR_INST_T_Sjabloon QString
#define BR_INST_A_Bool bool
#define BR_INST_A_Int int
#define BR_INST_A_IntTekst const QString&
#define BR_INST_A_Getal double
#define BR_INST_A_Tekst const QString&
#define BR_INST_A_Tijd QTime
#define BR_INST_A_Regels const QString&
#define BR_INST_A_Lijst const QString&
#define BR_INST_A_Sjabloon const QString&
#define BR_INST_GET_Geen(soort, naam) BR_INST_T_##soort Get##naam()
#define BR_INST_GET_Ja(soort, naam) BR_INST_T_##soort Get##naam(const QString& shop = QString())
#define BR_INST_GET_Erft(soort, naam) BR_INST_GET_Ja(soort, naam)
#define BR_INST_GETT_Geen(soort, naam) BR_INST_T_##soort Get##naam(TDataSet* table = nullptr)
#define BR_INST_GETT_Ja(soort, naam) \
  BR_INST_T_##soort Get##naam(const QString& shop = QString(), TDataSet* table = nullptr)
#define BR_INST_GETT_Erft(soort, naam) BR_INST_GETT_Ja(soort, naam)
#define BR_INST_SET_Geen(soort, naam) void Set##naam(BR_INST_A_##soort waarde)
#define BR_INST_SET_Ja(soort, naam) void Set##naam(BR_INST_A_##soort waarde, const QString& shop = QString())
#define BR_INST_SET_Erft(soort, naam) BR_INST_SET_Ja(soort, naam)
#define BR_INST_DECL_GetSet(soort, naam, winkel) \
  BR_INST_GET_##winkel(soort, naam);             \
  BR_INST_SET_##winkel(soort, naam);
#define BR_INST_DECL_Get(soort, naam, winkel) BR_INST_GET_##winkel(soort, naam);
#define BR_INST_DECL_Set(soort, naam, winkel) BR_INST_SET_##winkel(soort, naam);
#define BR_INST_DECL_GetT(soort, naam, winkel) BR_INST_GETT_##winkel(soort, naam);
#define BR_INST_DECL_GetTSet(soort, naam, winkel) \
  BR_INST_GETT_##winkel(soort, naam);             \
  BR_INST_SET_##winkel(soort, naam);
#define BR_INST_DECL_Hand(soort, naam, winkel)
#define BR_SLEUTEL(soort, naam, standaard, winkel, toegang, vlaggen) BR_INST_DECL_##toegang(soort, naam, winkel)
#include "data/settings/U_InstellingSleutels.def"
#define BR_ADMININI(naam) \
  QString Get##naam();    \
  bool Set##naam(const QString& waarde, QString* fout = nullptr);
#include "data/settings/U_InstellingSleutels.def"

// --- named keys with accessors written by hand ---------------------------------
// The publication's date (today, a day number) and the program's version.
void SetLastPublication();
void SetLastPublicationVersion();
void SetLastBackup();

// An interface language code as a shop code: "N" gives "NL", "D" "DE", "F"
// "FR", "E" "EN"; any other code comes back in capitals.
QString TaalletterNaarTaalcode(const QString& code);

// With a shop: its stored language codes. Without one: the extra languages of
// the languages table, the basic language only when asked for, ordered with
// it last, each as its two-letter code.
QStringList GetEOrders_SelectedLanguages(const QString& shop = QString(), bool metBasistaal = false);
// A language's interface letter as the shop's two-letter code: "N" gives
// "NL", "D" "DE", "F" "FR", "E" "EN"; any other code in upper case.
QString TaalletterNaarTaalcode(const QString& code);
void SetEOrders_SelectedLanguages(const QStringList& talen, const QString& shop = QString());
// The positions of an extra page per shop ("EOrders_XPages_SelPos_" + page +
// "_" + shop).
QStringList GetEOrders_XPages_SelPosList(int pagina, const QString& shop = QString());
QString GetEOrders_XPages_SelPos(int pagina, const QString& shop = QString());
void SetEOrders_XPages_SelPos(int pagina, const QStringList& posities, const QString& shop = QString(),
                              TDataSet* table = nullptr);
// With a shop: its stored text. Without one: every article group number in
// ascending order joined with ","; "-9999" for none when a marker is asked.
QString GetEOrders_SelectedGroups(const QString& shop = QString(), bool markeringBijGeen = false);
void SetEOrders_SelectedGroups(const QString& groepen, const QString& shop = QString());

QString GetEOrders_Stat_GoogleTagManager_ID(const QString& shop = QString());
QString GetEOrders_UserAccount(const QString& shop = QString(), TDataSet* table = nullptr);
int GetEOrders_FTPPort(const QString& shop = QString(), TDataSet* table = nullptr);
bool GetEOrders_Order_SSL(const QString& shop = QString());
int GetEOrders_DescriptionInPageName_Separator();
QChar GetEOrders_DescriptionInPageName_SeparatorChar();
int GetEOrders_SendOrderScriptType(const QString& shop = QString());
bool MobieleLayoutAan(const QString& shop = QString());
bool SocialeLayoutAan(const QString& shop = QString());
bool GetEOrders_UseArticletags();
bool GetEOrders_UsePicturebiblio();
int GetEOrders_CaptchaCode(const QString& shop = QString());
int GetEOrders_StockDisplayCommercialStock();
bool ReviewsAan();

QString GetEOrders_API_Common_ID();
QString GetEOrders_API_Common_Secret();
// "1" or "0".
QString GetEOrders_API_MyParcel_MondayDeliveryTekst();
QString GetEOrders_API_MyParcel_SaturdayDeliveryTekst();
void SetEOrders_API_MyParcel_DropoffDelay(const QString& waarde);
QString GetEOrders_API_MyParcel_DropoffDays();
QString GetEOrders_API_MyParcel_ExcludeDeliveryTypes();
// The folder as stored, or as a server path (forward slashes, none at
// either end).
QString GetEOrders_API_UploadDocsInCart_Map(bool serverPad = false);

int GetWShop_ListPag_ShowSubgroups(const QString& shop = QString());
// The engine of the shop; false (the classic engine) unless set. A real read
// also shows the engine in the status bar.
bool GetWShop_Engine_Tarvelle(bool opnieuwLezen = false);
// Switches the administration to the newer engine (there is no way back).
void SetWShop_Engine_Tarvelle();

void SetCommon_Money_ExTax(bool waarde);
bool GetCommon_Money_ShowExVAT(const QString& shop = QString());
void SetCommon_Money_ShowExVAT(bool waarde, const QString& shop = QString());
int GetCommon_Sales_SortArticles();
int GetCommon_Sales_SortArticlesNr();
int GetCommon_SalesList_SortArticlesEnum();
bool GetSales_Common_AutomaticInProcesOffOnEmptyPOSSales();
bool GetSales_Common_ProcessSubscription();
void SetTelebanking_CSV_TranscationtypeField(int waarde);
// Discount on the order total per level (1, 2, ...).
double GetDiscount_OnTotalAmount_From(int niveau = 1);
void SetDiscount_OnTotalAmount_From(double waarde, int niveau = 1);
double GetDiscount_OnTotalAmount_Discount(int niveau = 1);
void SetDiscount_OnTotalAmount_Discount(double waarde, int niveau = 1);

// The language folder of a template default: "fr", "hr", "nl" or "en" by the
// interface language.
QString SjabloonTaalMap();

}  // namespace brevanto
