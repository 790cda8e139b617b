#pragma once
// The media-block folder of one owner: the structure file that lists the
// blocks in order, the block files and their property files. The block
// editor writes these folders, the publication and the imports read them and
// the upgrade converts old texts into them, all through this one unit, so
// that what one side writes is what the other reads.
//
// Structure and property files come from Windows installations as much as
// from us: they are read by their byte-order mark, else as UTF-8 when that is
// valid, else as Windows-1252, and written back in the encoding they were
// read in (a new file in Windows-1252), falling back to UTF-8 when a text
// holds a character Windows-1252 lacks. Every line ends with CR LF.

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "foundation/U_Constanten.h"
#include "platform/text/U_TextEncoding.h"

namespace brevanto {

// Where a kind keeps its properties.
enum tMediaBlokEigenschappenPlek : std::uint8_t {
  mepGeen,      // none
  mepMetgezel,  // in the companion file: the block file's name with ".txt" appended
  mepBlok,      // in the block file itself
};

// Which property page of the editor shows a kind.
enum tMediaBlokEditor : std::uint8_t {
  medLeeg,
  medTekst,
  medAfbeelding,
  medHtml,
  medMedia,
  medWidget,
  medDisqus,
  medLayout,
  medHyperlink,
  medKnop,
};

// One row of the kinds table.
struct rMediaBlokSoort {
  const char* extensie;  // lower case, without the dot; "" for the unknown kind
  const char* caption;   // Dutch caption, translated when shown
  int afbeelding;        // image index in the central image list, -1 none
  tBlockType blokType;
  const char* commando;  // caption of the new-block command, "" when none
  tMediaBlokEigenschappenPlek plek;
  tMediaBlokEditor editor;
};

// The whole table, one row per extension; the last row is "Onbekend".
const QList<rMediaBlokSoort>& MediaBlokSoorten();
// The kind of a block by the lower-cased last extension of its file name; a
// line that is not a plain file name is "Onbekend".
const rMediaBlokSoort& MediaBlokSoort(const QString& bestandsnaam);
// The kind of a new-block command by its extension ("rvf", "countdown", ...).
const rMediaBlokSoort* MediaBlokSoortVanExtensie(const QString& extensie);

// A structure line names a block only when it is a plain file name: no "/"
// or "\", not "." or "..", not absolute, not empty. Other lines stay listed
// but are never opened, copied or deleted.
bool IsMediaBlokNaam(const QString& regel);

// The countdown's moment: written as "yyyy-MM-ddTHH:mm:ss" in local time;
// read in that form, else "dd-MM-yyyy HH:mm:ss", else the workstation's short
// date and long time. An unreadable text gives an invalid moment.
QString MediaBlokDatumSchrijven(const QDateTime& moment);
QDateTime MediaBlokDatumLezen(const QString& tekst);

// A property file: name=value lines, the value everything after the first
// "="; keys compared without regard to case, the first line of a key counts.
class TMediaBlokEigenschappen {
 public:
  // Missing or unreadable: empty (and, once written, Windows-1252).
  static TMediaBlokEigenschappen Lezen(const QString& bestand);
  static TMediaBlokEigenschappen VanTekst(const QByteArray& bytes);

  QString Waarde(const QString& sleutel) const;
  bool Heeft(const QString& sleutel) const;
  // "TRUE"/"FALSE" (and the other forms StrToBoolean knows); default false.
  bool Boolean(const QString& sleutel) const;
  // A whole number within [0, hoogste]; anything else is 0.
  int Keuze(const QString& sleutel, int hoogste) const;

  void Zetten(const QString& sleutel, const QString& waarde);
  void ZettenBoolean(const QString& sleutel, bool waarde);

  // Replaces the file with the given keys in this order (missing ones
  // empty). False, with the reason, when it cannot be written.
  bool Schrijven(const QString& bestand, const QStringList& sleutels, QString* fout = nullptr) const;
  QByteArray Bytes(const QStringList& sleutels) const;

  tTextEncoding Codering() const { return fCodering; }

 private:
  QList<QPair<QString, QString>> fRegels;
  tTextEncoding fCodering = tTextEncoding::teWindows1252;
};

// The keys a kind's editor writes, in the order they are written; the
// companion file's keys for kinds that keep their properties there.
QStringList MediaBlokSleutels(tBlockType type);

class TMediaBlokMap {
 public:
  TMediaBlokMap() = default;
  explicit TMediaBlokMap(const QString& map);
  // The folder of an owner (GeefMediablokMap), not made until written.
  static TMediaBlokMap VanEigenaar(tMediaBlocksKoppelingsType soort, const QString& sleutel, const QString& sub,
                                   const QString& taal);

  const QString& Map() const { return fMap; }
  bool Gebonden() const { return !fMap.isEmpty(); }
  QString StructuurBestand() const;

  // Reads the structure file; a missing one is an empty list. False, with
  // the reason, only when an existing file cannot be read.
  bool Laden(QString* fout = nullptr);
  // Writes the structure file (making the folder first).
  bool Opslaan(QString* fout = nullptr);

  const QStringList& Regels() const { return fRegels; }
  void SetRegels(const QStringList& regels) { fRegels = regels; }
  tTextEncoding Codering() const { return fCodering; }
  QByteArray StructuurBytes() const;

  // Full path of a block file, or empty when the line is not a plain name.
  QString BlokPad(const QString& regel) const;
  // The companion file of a block, or empty for a line that is no name.
  QString MetgezelPad(const QString& regel) const;
  // The properties of a block where its kind keeps them (empty otherwise).
  TMediaBlokEigenschappen EigenschappenLezen(const QString& regel) const;
  bool EigenschappenSchrijven(const QString& regel, const TMediaBlokEigenschappen& e, QString* fout = nullptr);

  // "ms" + N + "." + extension, N the lowest for which no file of that name
  // exists (compared without letter case); the extension in lower case.
  QString VrijeNaam(const QString& extensie) const;

  // Makes a block after the given position (-1: at the top): an empty file
  // when bron is empty, else a copy of the source. Nothing is listed when
  // the file cannot be made; the structure file is written. The new name,
  // or empty with the reason.
  QString BlokAanmaken(const QString& extensie, const QString& bron, int naIndex, QString* fout = nullptr);
  // Removes the block file and its companion (only for a plain name) and the
  // line; writes the structure file.
  bool BlokVerwijderen(int index, QString* fout = nullptr);
  // Moves a line one place; false (and nothing written) at either end.
  bool Verplaatsen(int index, int richting, QString* fout = nullptr);

  // Every file and folder of one block folder into another, byte for byte,
  // replacing existing files; a missing source copies nothing.
  static bool Kopieren(const QString& bronMap, const QString& doelMap, QString* fout = nullptr);

 private:
  QString fMap;
  QStringList fRegels;
  tTextEncoding fCodering = tTextEncoding::teWindows1252;
};

// Writes bytes through a save file, so that a failed write leaves the old file.
bool MediaBlokBestandSchrijven(const QString& bestand, const QByteArray& bytes, QString* fout);

}  // namespace brevanto
