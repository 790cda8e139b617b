#pragma once
// The exchange of assortment exclusions and special prices with other shops
// as semicolon-separated text files. The exports are UTF-8 with a
// byte-order mark and CR LF line ends, always under the extension ".csv";
// the imports read a byte-order mark's encoding, else Windows-1252, and
// split every line at each ";" (no quoting).
//
// Exclusions: "description;article code;0;debtor numbers" (the import also
// takes the action "1", which takes the article out of the exclusion).
// Special prices: "article code;price;price type;debtor numbers", the price
// in the user's decimal notation.

#include <QString>
#include <QStringList>

namespace brevanto {

// The four commands: a file window of the kind ocdtCSV, then the work below.
void Action_Extra_Export_AssortimentuitsluitingExecute();
void Action_Extra_Import_AssortimentuitsluitingExecute();
void Action_Extra_Export_SpecialeprijzenExecute();
void Action_Extra_Import_SpecialeprijzenExecute();

// The name a file is exported under: its extension made ".csv".
QString CsvBestandsnaam(const QString& gekozen);

// The lines of each export, in the order the file holds them.
QStringList AssortimentuitsluitingRegels();
QStringList SpecialeprijzenRegels();
// Writes the lines as the exports do.
void CsvRegelsOpslaan(const QStringList& regels, const QString& bestand);
// A file's lines as the imports read them.
QStringList CsvRegelsLezen(const QString& bestand);

// What an import did.
struct rCsvImportUitkomst {
  int verwerkt = 0;         // lines that changed or confirmed data
  int onbekend = 0;         // lines whose article code is not known
  int overgeslagen = 0;     // lines left out for too few fields
  int onleesbarePrijs = 0;  // special-price lines whose price cannot be read
  int gestoptOpRegel = 0;   // the 1-based line at which an import stopped; 0: it read every line
};

// The imports of lines already read. The exclusions import stops at the
// first line with fewer than three fields (nothing of it stored, the lines
// before it kept, message 31520); the special-prices import skips such a
// line, and a line whose price cannot be read (its change cancelled),
// counting those for one warning at the end (31521).
rCsvImportUitkomst AssortimentuitsluitingenImporteren(const QStringList& regels);
rCsvImportUitkomst SpecialeprijzenImporteren(const QStringList& regels);

}  // namespace brevanto
