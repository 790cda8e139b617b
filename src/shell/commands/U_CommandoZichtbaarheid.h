#pragma once
// Which commands show and which can be used. The visibility follows the
// administration's settings and the interface language (written by
// ModuleEnRechtenZetten each time it runs); the enabling of some commands
// follows the state of windows and tables and the employee's rights, as
// rules over one state record, read once per pass and run whenever the
// program goes idle for the commands that are on a visible control.

#include <QString>

#include <functional>

namespace brevanto {

// What the visibility rules read.
struct rZichtbaarheidInvoer {
  QString taal;  // the interface language letter
  bool bezorgtermijnen = false;
  bool inlogActiesKlanten = false;
  bool scanApp = false;
  bool varnestoSync = false;
  bool automatischeMailcampagnes = false;
  bool artikeltags = true;
  bool afbeeldingbibliotheek = false;
};

// The administration's settings as the rules read them (the automatic mail
// campaigns are asked once per run and the answer kept).
rZichtbaarheidInvoer ZichtbaarheidInvoerLezen();

// Writes every command the rules handle through zetten (name, visible): the
// nine rules, then the list that is always made visible.
void ZichtbaarheidToepassen(const rZichtbaarheidInvoer& invoer,
                            const std::function<void(const QString&, bool)>& zetten);

// What the enabling rules read. A table's emptiness is read from its cursor
// (at its start and at its end), never by counting.
struct rCommandoStaat {
  bool artikelenVensterZichtbaar = false;
  bool artikelenVensterActiefOpArchief = false;
  bool verkoopVensterBestaat = false;
  QString verkoopVensterType;  // the selected value of its type group
  bool verkoopHeeftAbonnement = false;
  QString verkoophandelingType;
  QString inkoophandelingType;
  bool bestellingenVensterBestaat = false;
  bool verkoophandelingenOpen = false;
  bool verkoophandelingenHeeftRijen = false;
  bool artikelsOpen = false;
  bool artikelsHeeftRijen = false;
  bool artikelenCMOpen = false;
  bool artikelenCMHeeftRijen = false;
  bool catalogusPaginasHeeftRijen = false;
  bool publicatieVensterBestaat = false;
  bool klantenPaginaActief = false;
  bool klantenVensterBestaat = false;
  bool leveranciersVensterBestaat = false;
  bool voorraadMuterenVensterBestaat = false;
  bool rechtInkoopprijzen = false;
  bool rechtAdministrator = false;
  bool laatsteBon = false;  // a till receipt was made in this run
};

rCommandoStaat CommandoStaatLezen();

// Whether the command is enabled by its rule. Commands without a rule keep
// their state (no value); so does the transfer of a sale while its table is
// closed.
enum class tRegel { rGeen, rUit, rAan };
tRegel CommandoRegel(const QString& actieNaam, const rCommandoStaat& staat);

// The names of the commands that have an enabling rule.
const QStringList& CommandosMetRegel();

// Brings the two commands of the last till receipt up to date at once (a
// receipt was just made, an administration opened), also where no visible
// control shows them.
void BonCommandosBijwerken();

}  // namespace brevanto
