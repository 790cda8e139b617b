#pragma once
// Zeroing the past of an administration: all stock to zero with the stock
// log emptied, all purchases deleted, and the sales (with their invoices) up
// to a date deleted. Each of the three runs as set-based statements in one
// transaction: it happens whole or not at all.

#include <QDate>
#include <QList>
#include <QString>

namespace brevanto {

class TDbConnection;

// The sales a deletion selects, as the condition on the sales handlings
// (alias H): on their date, or on their delivery date (a sale without one by
// its date), on or before the date; with keepOpen the sales still marked
// "to be handled" stay.
QString VerkoopSelectie(bool opLeveringsdatum, QDate datum, bool openBehouden);

// Every article's stock figures to zero; the stock per location and the
// stock log emptied.
void VoorraadOpNulZetten(TDbConnection& db);
// Every purchase handling with its lines.
void InkoopVerwijderen(TDbConnection& db);
// The selected sales handlings with their lines, invoices and invoice lines.
// Returns how many sale numbers each deletion of sales lines took (the
// first batch holds 501, every later one 500).
QList<int> VerkopenVerwijderen(TDbConnection& db, const QString& selectie);

}  // namespace brevanto
