#pragma once
// The per-workstation settings: "brevanto.ini", the first layer of the
// settings store, for what belongs to this computer whatever administration
// is open (the interface language, kiosk and hosted-desktop choices, ...).
//
// Where the file lies is decided once per run: a "server.ini" in the program
// folder may name it (key "brevanto-ini"; "[ROOT]" means the program
// folder's own "brevanto.ini"); otherwise it is "brevanto.ini" in the
// machine-wide folder, and an older "brevanto.ini" found only in the program
// folder is copied there once.
//
// The file is read on first use and kept in memory; every write reads it
// again first, so that values another running copy of the program wrote in
// the meantime are kept. Every load clears the store's cached switches that
// depend on the file.

#include <QString>

namespace brevanto {

QString LokaleIniPad();

// Reads the file when it is not loaded yet.
void LokaleIniLaden();
// Saves the lines in memory; a failed save is tried once more after 500 ms.
bool LokaleIniBewaren(QString* error = nullptr);

// The value of a key, or the default when it is empty or missing.
QString LokaleInstellingOphalen(const QString& key, const QString& defaultValue = QString());
// Writes one value (an empty value removes the key) and saves the file.
// False, with the reason, when the file could not be saved twice.
bool LokaleInstellingOpslaan(const QString& key, const QString& value, QString* error = nullptr);

// Forgets the decided path and the loaded lines (the settings store's cache
// reset calls this).
void LokaleIniCacheWissen();

}  // namespace brevanto
