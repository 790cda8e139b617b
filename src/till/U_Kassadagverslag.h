#pragma once
// The till day report without its window: per till, employee and day a
// report with one line per standard denomination, holding the count of that
// coin or note at the start and at the end of the day. Opening the report
// finds or makes it with its lines in one transaction under the report's
// named lock, so that two workstations opening it at the same moment make
// one report with one line per denomination.

#include "foundation/U_Currency.h"

#include <QDate>
#include <QString>

#include <functional>

namespace brevanto {

class TDbConnection;
class TMemTable;

// The till a report is kept under when no till was chosen at login.
inline constexpr int kDagverslagZonderKassa = 0;

// Finds the report of the till, employee and day, or inserts it, and gives
// every denomination without a line of that report a line with both counts
// 0; lines of denominations removed since stay. One transaction, under the
// named lock of that till, employee and day. The report's number.
qint64 KassadagverslagMaken(TDbConnection& db, int kassa, int werknemer, const QDate& datum);

// Points the test support can hold a run at: "gezocht" after the report was
// looked for, under the lock.
void Kassadagverslag_SetTestHook(std::function<void(const char*)> hook);

// The fields of the lines' memory table, as the grid groups and sums them:
// each a real field.
inline constexpr const char* kDagverslagRegelVelden[] = {
    "nummer", "type", "coupurebedrag", "coupuremunt", "aantalbegindag", "beginwaarde", "aantaleinddag", "eindwaarde"};

// Declares the lines' fields on a closed memory table, ordered by type
// (descending), then denomination and line.
void KassadagverslagRegelsInrichten(TMemTable& regels);
// Fills the (declared) memory table with the report's lines and their
// denominations, read by one joined statement: type the translated "Munten"
// for a coin and "Biljetten" otherwise (also for a line whose denomination
// was removed, which then has the amount 0), the values count times amount.
void KassadagverslagRegelsLezen(TDbConnection& db, qint64 verslag, TMemTable& regels);

// A typed count: a whole number from 0 to 2,147,483,647, digits only
// (blanks around it allowed); false for anything else.
bool KassadagverslagAantalLezen(const QString& tekst, int& aantal);

}  // namespace brevanto
