#pragma once
// Backups of a whole administration folder in one zip file, and their
// restore as an administration beside the others.
//
//   ".brz"        the administration folder
//   ".brz_exarc"  the same without its "archive" folder of produced documents
//   ".brhz"       a history archive, packed before purchases and sales were
//                 set to zero, opened again as an administration of its own
//
// An archive always opens locally: it carries the database as a local file
// (a consistent copy of the live database, also of one kept on a database
// server), its "dbserver.ini" says the data is local and names no server,
// and the server's password and certificate stay out. A restore therefore
// never reaches the live server, and never overwrites anything until the
// unpacked copy is complete.

#include <QDateTime>
#include <QString>

namespace brevanto {

// Extensions of the three kinds.
inline constexpr const char* kReservekopieExt = ".brz";
inline constexpr const char* kReservekopieExclArchiefExt = ".brz_exarc";
inline constexpr const char* kHistorieExt = ".brhz";
// The per-user key (below the program's own) that remembers the folder of
// the last backup made.
inline constexpr const char* kReservekopieRegistry = "Backup";

// Where the save window of a backup opens: the folder of the last backup
// made when it still exists, else the administration's own backup folder
// (ReservekopieStandaardMap, made private when missing).
QString ReservekopieStartMap();
// The public documents' "backups" folder, with a subfolder per
// administration name.
QString ReservekopieStandaardMap();

// The proposed name of a backup: the administration name, " - ", the moment
// in the user's date and time format made fit for a file name, and the
// extension ("brz" or "brz_exarc").
QString StandaardReservekopieNaam(const QString& adminNaam, const QDateTime& moment, bool exclArchive);

// Whether a file or folder, by its name relative to the administration
// folder ("/" between the parts), goes into a backup: names starting with "."
// at the top level, the top-level "trash" folder (any case), with exclArchive
// the top-level "archive" folder, and everything the skip filter refuses stay
// out.
bool HoortInReservekopie(const QString& relatief, bool exclArchive);

// Packs the open administration into the file: a fresh standard database
// backup first, then every table closed, the folder packed with the progress
// window, and the tables opened again. The new archive counts only once it
// reads back whole (every entry decompresses with a correct checksum, every
// packed file is in it, the database inside opens on SQLite with every table
// of the live one); only then does it replace an existing file of that name.
// Errors are shown as warnings; true when the archive was written and passed.
// cHistorie makes it a history archive (the title of the progress window).
// The work folders of backups and of their read-back checks that a program
// which was killed meanwhile left in the temporary folder (a database copy
// each): removed at the start, except those a running copy holds.
void VerlatenWerkmappenOpruimen();

bool MaakReservekopie(const QString& BestandsNaam, bool cHistorie, bool ExclArchive);

// What the restore unpacked into, and how.
struct rTerugzetDoel {
  QString root;  // the folder the administration lands in
  QString naam;  // its folder name
  bool historie = false;
};

// The folder an archive is unpacked into: root/naam, or, when that exists
// and it is no history, root/naam + "_0", "_1", ... (the first that is free).
QString TerugzetMap(const rTerugzetDoel& doel);

// Unpacks a backup or history archive into its folder (TerugzetMap) under
// the progress window; a history archive replaces an earlier unpacked copy of
// itself, unless another program has that copy open (30810/30811). The
// unpacked folder appears only complete, and a failure or a stop through the
// progress window leaves every existing folder as it was. The restored copy
// is made local (no server settings) before anyone opens it. Returns the
// unpacked folder, or empty (the reason was shown).
QString ReservekopieUitpakken(const QString& bestand, const rTerugzetDoel& doel);

// Lets the user pick a backup (or, with cHistory, a history archive) and
// opens it as an administration; true when an administration was opened.
bool ZetReservekopieTerug(const QString& BasisMap, const QString& DeTitel, bool cHistory);

// The commands.
void Action_Bestand_ReserveKopie_MakenExecute();
void Action_Bestand_ReserveKopie_TerugzettenExecute();
void Action_Extra_HistorieOpenenExecute();

}  // namespace brevanto
