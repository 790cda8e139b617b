#pragma once
// Fills the rows of the shop's other languages with the base-language texts
// of articles, groups, categories, subcategories, attributes, their options
// and tags, and copies the media-block files into the language folders, so
// that the shop shows something until the texts are translated.
//
// Articles are written set-based per batch: the missing language rows are
// inserted, the texts set under the "do not overwrite" rule and the option
// and date lines rewritten by a few statements per language, in one
// transaction per batch. A batch that fails is done again article by article
// and language by language, so only the failing pair is left out.

#include <QString>
#include <QStringList>

#include <functional>

namespace brevanto {

class TDbConnection;

// What the user ticked; all on, as the window opens.
struct rTalenOvernemenKeuze {
  // "Artikelen"
  bool omschrijving = true;
  bool specificatie = true;
  bool mediablokken = true;
  bool prijstekst = true;
  bool opties = true;
  bool crossmarketing = true;
  bool zoekmachines = true;
  // "Artikelgroepen"
  bool groepOmschrijving = true;
  bool groepBeschrijving = true;
  // "Attributen"
  bool attribuutOmschrijving = true;
  bool attribuutoptieOmschrijving = true;
  // "Artikeltags"
  bool tagOmschrijving = true;
  // "Reeds gevulde velden niet overschrijven": a filled text stays, a
  // language block folder with two or more entries stays.
  bool nietOverschrijven = true;

  bool Artikelen() const {
    return omschrijving || specificatie || mediablokken || prijstekst || opties || crossmarketing || zoekmachines;
  }
  bool Groepen() const { return groepOmschrijving || groepBeschrijving; }
  bool Attributen() const { return attribuutOmschrijving || attribuutoptieOmschrijving; }
  bool Iets() const { return Artikelen() || Groepen() || Attributen() || tagOmschrijving; }
};

struct rTalenOvernemenUitkomst {
  // Article and language pairs written.
  int artikelTalen = 0;
  // Article and language pairs left out because writing them failed.
  int artikelTalenMislukt = 0;
  // Block files that could not be copied (a read-only folder, say).
  int bestandenMislukt = 0;
  bool afgebroken = false;
};

// Progress 0..100; false asks to stop (checked between batches and levels).
using tTalenVoortgang = std::function<bool(int procent)>;

// Copies into the languages (codes as the language table gives them; the
// base language must not be among them). Articles go from 0 to 85, groups to
// 90, categories to 95, subcategories to 100; nothing is reported for a part
// that is not ticked. batch: articles per transaction.
rTalenOvernemenUitkomst TalenOvernemen(TDbConnection& db, const QStringList& talen, const rTalenOvernemenKeuze& keuze,
                                       const tTalenVoortgang& voortgang = {}, int batch = 500);

// Copies the files (not the subfolders) of a base block folder into its
// language folder, unless nietOverschrijven and the language folder already
// holds two or more entries. The files that could not be copied.
int MediablokBestandenOvernemen(const QString& basisMap, const QString& taalMap, bool nietOverschrijven);

}  // namespace brevanto
