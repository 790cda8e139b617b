#pragma once
// Reference content brought up to date at the start of every upgrade run:
// the country and language lists are rewritten from the program's seeds
// (so a new program version corrects them everywhere); the standard
// documents and the till's cash denominations are only added where missing,
// so that the user's own changes survive. None of them traps errors.

#include "platform/db/U_DbConnection.h"

#include <QString>

namespace brevanto {

// isolanden holds exactly the seed's 252 codes with the seed's names (cut
// to 40 characters) afterwards; every other code is deleted.
void RefreshCountryList(TDbConnection& db);
// Every seed language is written (English and own name); other codes stay.
void RefreshLanguageList(TDbConnection& db);
// Copies the sub-folders en, fr, nl, hr, labels and exportdefs/feeds of the
// program's documents folder into the administration's, never replacing a
// file that is there (also under a name in other case, which the template
// settings would take for it); a missing source copies nothing. A folder
// that cannot be written is logged (31990) and the rest goes on; false then.
bool CopyStandardDocuments(const QString& programDocuments, const QString& adminDocuments);
// An empty standaardcoupures gets the 15 euro coins and notes when the
// interface language is Dutch ("N") or French ("F"); otherwise, or when it
// holds any row, nothing changes.
void SeedCashDenominations(TDbConnection& db, const QString& languageCode);

}  // namespace brevanto
