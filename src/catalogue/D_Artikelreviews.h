#pragma once
// Article reviews: the shop's server leaves every posted review as a small
// XML file in "data/postedreviews"; they are fetched over the shop's
// transfer profile, read into Artikelreviews (waiting, Tonen false) and
// approved or deleted in the reviews window.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace brevanto {

class TDataControls;
class TDataLink;
class TDataSet;
class TcxGridDBTableView;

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

// Approves the current review (Tonen true, posted: it leaves the waiting
// list) and marks its article as changed since publication by the data
// module's rule (a new article stays new).
void ReviewAccepteren(TDataSet& reviews);

// "Artikelreviews": the waiting reviews, the current one to correct, and the
// download, accept and delete commands. No default button: Enter in the
// grid or the text never closes the window or accepts a review.
class TArtikelreviewsDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TArtikelreviewsDialoog(QWidget* owner = nullptr);
  ~TArtikelreviewsDialoog() override;

  TcxGridDBTableView* Grid_ReviewsDBTableView1 = nullptr;
  QLineEdit* Edit_Artikel = nullptr;
  QLineEdit* Edit_Taal = nullptr;
  QComboBox* ComboBox_Beoordeling = nullptr;
  QLineEdit* Edit_Titel = nullptr;
  QPlainTextEdit* Memo_Beschrijving = nullptr;
  QLineEdit* Edit_Naam = nullptr;
  QLineEdit* Edit_Email = nullptr;
  QLineEdit* Edit_Datum = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Button_Accepteren = nullptr;
  QAction* Action_Downloaden = nullptr;
  QAction* Action_Verwijderen = nullptr;
  QAction* Action_Sluiten = nullptr;
  QAction* Action_OngedaanMaken = nullptr;

  void Downloaden();
  void Accepteren();
  void Verwijderen();
  void OngedaanMaken();

 protected:
  void done(int r) override;

 private:
  void Bijwerken();
  TDataSet* reviews_ = nullptr;
  TDataControls* velden_ = nullptr;
  std::unique_ptr<TDataLink> volger_;
};

extern class TArtikelreviewsDialoog* ArtikelreviewsDialoog;

}  // namespace brevanto
