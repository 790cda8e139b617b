#pragma once
// The conversion of an administration's old table files (the format the
// program kept its data in before 2013: one ".DB" per table, with its ".MB"
// and index files, in the administration folder) into the database, at the
// start of an upgrade run.
//
// Every row goes in once, with the number it had (invoices, sales and lines
// refer to those numbers), and the table's counter follows the highest. The
// rows of a table, its counter and the record that the table is converted
// commit together; its files are then moved into "db_old_paradox". A table
// recorded as converted is never converted again: should the files still lie
// in the folder (a stop between the commit and the move), they are only
// moved.

#include <QString>

#include <stdexcept>

namespace brevanto {

class TUpgradeRun;

// Whether old table files wait in the administration folder: it holds
// "Adressen.DB" or "Artikels.DB" (names compared without regard to case),
// whatever its version file says. The selection window asks before opening
// such a folder, the version test calls it old, and the upgrade run converts
// them.
bool OldTableFilesWait(const QString& adminFolder);

// Converts the old table files when they wait; does nothing otherwise. A
// file that cannot be read (damaged, protected, missing its ".MB", no table,
// a code page this system cannot decode) stops the conversion with
// EOldTableRefused: the tables converted before it stay converted, that file
// and the ones after it stay where they are, and the run ends before its
// steps.
void ConvertParadoxTables(TUpgradeRun& run);

// The table in the database that records which old tables are converted.
inline constexpr const char* kConvertedOldTables = "OudeTabellenOmgezet";

// An old table file that the conversion refuses. It carries the message that
// tells the user (its number and fill-ins).
class EOldTableRefused : public std::runtime_error {
 public:
  EOldTableRefused(int message, const QString& file, const QString& detail, const QString& logText);
  int Message() const { return message_; }
  const QString& File() const { return file_; }
  // The second fill-in (the code page's number), empty for most.
  const QString& Detail() const { return detail_; }

 private:
  int message_;
  QString file_;
  QString detail_;
};

// The messages of the conversion.
inline constexpr int cMsgOldTableDamaged = 31460;
inline constexpr int cMsgOldTableRefusedContent = 31461;
inline constexpr int cMsgOldTableProtected = 31462;
inline constexpr int cMsgOldTableUnreadable = 31463;
inline constexpr int cMsgOldTableNoTable = 31464;
inline constexpr int cMsgOldTableBlobFileMissing = 31465;
inline constexpr int cMsgOldTableCodePage = 31466;
inline constexpr int cMsgOldRowsNotTaken = 31467;
inline constexpr int cMsgOldRowsNotTakenContent = 31468;
inline constexpr int cMsgOldRowsLeftOut = 31469;
inline constexpr int cMsgOldRowsReplaced = 31470;

}  // namespace brevanto
