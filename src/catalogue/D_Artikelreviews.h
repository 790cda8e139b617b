#pragma once
// Article reviews: the shop's server leaves every posted review as a small
// XML file in "data/postedreviews"; they are fetched over the shop's
// transfer profile, read into Artikelreviews (waiting, Tonen false) and
// approved or deleted in the reviews window.

#include <QString>
#include <QStringList>

#include <functional>

namespace brevanto {

class TDataSet;

// The name of the session lock that keeps the download to one workstation
// at a time: a review file read twice would give the review twice.
inline constexpr const char* kReviewsDownloadSlot = "artikelreviews downloaden";

// The folder of the posted reviews under a profile's target folder: "\"
// turned into "/", one "/" before "data/postedreviews".
QString ReviewMap(const QString& doelmap);

// Whether a listed name may be used as a local base name: no "/", "\" or
// "..", and a valid file name. Other names stay on the server.
bool ReviewBestandsnaamBruikbaar(const QString& naam);

// Reads one posted-review file (its document element holding "aid",
// "language", "title", "rate", "text", "name", "email" and "date") into a new
// row of the reviews table and posts it. A number that does not read gives 0;
// texts are cut to their columns. False, with the insert cancelled, when the
// file does not read, is no well-formed XML, carries a document type
// declaration, or lacks one of the eight elements.
bool ReviewUitBestand(const QString& bestand, TDataSet& reviews);

// Progress of a download: the maximum (0 resets) and the position; both -1
// to hide the bar.
struct rReviewVoortgang {
  std::function<void(int maximum)> Maximum;
  std::function<void(int positie)> Positie;
  std::function<void()> Verbergen;
};

// What a download did.
struct rReviewsDownload {
  bool EldersBezig = false;  // another workstation was downloading: nothing done
  int Toegevoegd = 0;        // reviews added over all shops
  QStringList Verwijderd;    // the files that gave a review, deleted on the servers
};

// "Nieuwe reviews downloaden": the base shop, then, with several shops on,
// every further shop of the shop list in its order, each over its own
// transfer profile. Only the files that gave a review are deleted on the
// server. Runs under the session lock kReviewsDownloadSlot, taken without
// waiting: when another workstation holds it the user is told and nothing is
// downloaded.
rReviewsDownload NieuweReviewsDownloaden(TDataSet& reviews, const rReviewVoortgang& voortgang = {});

}  // namespace brevanto
