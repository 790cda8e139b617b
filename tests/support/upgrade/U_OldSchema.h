#pragma once
// An older database planted in a current one, for the tests and the
// benchmark that take an old database through the upgrade steps: the columns
// that the steps after a version add where they are missing (as a run with
// TStepSchema::addableColumns noted them) are dropped, and the values the
// steps convert are set back into the form the steps find them in.

#include "platform/db/U_DbConnection.h"
#include "schema/U_StepSchema.h"

#include <QList>

namespace brevanto::test {

// The data version just below the oldest step: every step runs.
inline constexpr double kBeforeTheOldestStep = 2003;

// Drops every noted column of a step above fromVersion, except key columns,
// columns another column takes its default from, and the columns a trigger
// of their table fills (they came with the trigger). Returns how many went.
int PlantOldColumns(TDbConnection& db, const QList<TStepSchema::rAddable>& addable, double fromVersion);

// What PlantOldValues set back, by the step that converts it.
struct rOldValues {
  int articleMemos = 0;       // memos of articles, groups and blocks (2003.16, 2004.026, 2009.003)
  int translatedMemos = 0;    // memos of translations under one-letter codes (2006.015/016/028)
  int pictures = 0;           // pictures of groups and blocks in the database (2004.039)
  int smallPictures = 0;      // article pictures without their mini ones (2009.012)
  int invoiceLines = 0;       // invoice lines without article data, date or price (2004.001, 2005.013/014)
  int customers = 0;          // addresses and contacts in the customer rows (2004.044, 2004.045, 2007.017)
  int shopPasswords = 0;      // shop passwords without their hash (2009.019)
  int extraDescriptions = 0;  // sales lines with an extra description (2009.013)
  int orderDocuments = 0;     // order documents in the database (2017.008)
  int shortcuts = 0;          // shortcut articles that still hold stock (2009.035)
  int vouchers = 0;           // vouchers with the single-use flag and an old type (2007.032, 2022.038)
  int compareValues = 0;      // articles with compare values (2022.057)
  bool settingsFile = false;  // settings in the administration's settings file (2019.014 and later)
};

// Sets a current database's values back into the form an administration
// from before the oldest step held them, on whatever rows it has (an
// administration made by brevanto-benchdata's generator, or a test's own
// rows): memos as plain and HTML text in the rows, pictures in the rows,
// one-letter language codes, addresses and contact persons in the customer
// rows, invoice lines without their article data, single-use vouchers,
// compare values in article columns, order documents in the sales, settings
// in the settings file, and so on. The rows the steps make (addresses, stock
// rows, language rows, profiles, the meta-tag block) go; the files the steps
// make are not there yet. Run it after PlantOldColumns, with the version set
// to kBeforeTheOldestStep afterwards.
rOldValues PlantOldValues(TDbConnection& db, const QString& adminFolder);

}  // namespace brevanto::test
