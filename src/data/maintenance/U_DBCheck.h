#pragma once
// The database check and repair of the open administration, without a
// window: the engine's check and repair of every table, its optimisation,
// and the data repairs that follow, each step written to the log. It holds
// the exclusive access of U_ExclusieveToegang while it runs and closes every
// table of the program from the engine work to the data repairs.

#include "platform/db/U_DbMaintenance.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>

namespace brevanto {

class TDbConnection;

struct rDBCheckOpties {
  bool tabellenHerstellen = true;
  bool tabellenOptimaliseren = true;
  bool snelkoppelingenVerversen = true;
  bool artikelgroepStructuur = true;
  bool standaardBtw = true;
  bool voorraadLocaties = true;
  bool weesVarianten = true;
  bool weesSnelkoppelingen = true;
  bool oudeMappen = true;
  bool verwijderdeArtikelen = true;
  bool orderbestanden = true;
  bool abonnementen = false;
  bool mediablokken = true;
  // Archive files older than archiefJaren years.
  bool archiefbestanden = false;
  int archiefJaren = 2;
  bool afbeeldingenSchalen = false;
};

class TDBCheck {
 public:
  // Automatic mode: no backup first, only the temporary folder is emptied.
  bool automatisch = false;
  std::function<void(const QString& regel)> Log;
  // The current table, and the progress over a step.
  std::function<void(const QString& tabel)> TabelTonen;
  std::function<void(int positie, int maximum)> Voortgang;

  // Runs the check; false (nothing done) when another workstation has the
  // administration open, which message 30810/30811 said. Engine failures
  // raise; the tables then stay closed.
  bool Uitvoeren(const rDBCheckOpties& opties);

 private:
  void Stap(const QString& tekst);
  // When the window last had its events handled (invalid: not yet).
  QElapsedTimer bijgewerkt_;
};

// The administration's folder "trash", where clean-ups move what they remove.
QString GeefPrullenbakMap();
// Moves a file or folder of the administration below "trash", keeping its
// path relative to the administration folder; false when it could not.
bool NaarPrullenbak(const QString& pad);

// The article a picture file of an article picture folder belongs to: the
// name without extension, up to the first "_" (in the options folder: after
// it); -1 when that is not a whole number.
int ArtikelVanAfbeelding(const QString& bestandsnaam, bool optiesMap);
// Moves the pictures of articles that no longer exist into the trash.
void AfbeeldingenVerwijderdeArtikelenOpruimen(TDbConnection& db);
// Moves the downloaded order files older than two months into the trash.
void OrderbestandenOpruimen(const QDateTime& nu);
// Moves the media-block folders of articles that no longer exist into the
// trash, merged into what is there already.
void MediablokkenVerwijderdeArtikelenOpruimen(TDbConnection& db);
// Moves the media-block folders that hold no file in their whole tree into
// the trash, from the top level down (articles four levels, the others three).
void LegeMediablokkenOpruimen();
// Moves the files of the administration's archive older than the years into
// the trash (same place below "archive"), then removes the archive's folders
// that hold no file.
void ArchiefbestandenOpruimen(const QDateTime& nu, int jaren);
// Brings every article in line with its subcategory (category and group) and
// then with its category (group), where the subcategory or category exists.
// One transaction.
void ArtikelgroepStructuurNakijken(TDbConnection& db);
// Subscriptions: of the rows sharing an id (in any case) the first keeps it;
// the later ones and those without an id go, with the payments of
// subscriptions that no longer exist. One transaction.
void AbonnementenOpschonen(TDbConnection& db);

}  // namespace brevanto
