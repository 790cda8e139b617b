/*
 * Collects the reviews that visitors posted as XML files on the shops' FTP servers, stores them as
 * rows, and lets the user edit, approve or delete them. NieuweReviewsDownloaden takes a database
 * lock and handles the shops one by one: files are copied to a temporary folder, ReviewUitBestand
 * turns each into a row, and only files that became a row are deleted from the server. Approving
 * sets Tonen and updates the article's publication status. The dialog works directly on the data
 * module's shared table, filtered to unapproved reviews while it is open, and a data link calls
 * Bijwerken whenever that table changes.
 */
#include "catalogue/D_Artikelreviews.h"

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DataSet.h"
#include "platform/db/U_DbConnection.h"
#include "publication/transport/D_FTP.h"
#include "publication/transport/U_FTPActieLijst.h"
#include "publication/transport/U_FTPInstellingen.h"
#include "shopconfig/U_MultiShop.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_PublicatieStatus.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QXmlStreamReader>

namespace brevanto {

namespace {

// Another workstation is downloading the reviews right now.
constexpr int kMsgElderBezig = 32330;
constexpr int kMsgAccepteren = 30767;
constexpr int kMsgAccepterenToelichting = 30768;

// True while the current row holds changes that are not yet posted, for a changed as well as a new
// row. Null counts as not being edited, so callers may pass a missing table.
bool Bewerkt(const TDataSet* ds) {
  return ds != nullptr && (ds->State() == dsEdit || ds->State() == dsInsert);
}

// Keeps the window's commands in step with the reviews table.
class TReviewsVolger : public TDataLink {
 public:
  explicit TReviewsVolger(std::function<void()> bijwerken) : bijwerken_(std::move(bijwerken)) {}
  void ActiveChanged(TDataSet&) override { bijwerken_(); }
  void StateChanged(TDataSet&) override { bijwerken_(); }
  void DataSetChanged(TDataSet&) override { bijwerken_(); }
  void DataSetScrolled(TDataSet&) override { bijwerken_(); }
  void RecordChanged(TDataSet&, TField*) override { bijwerken_(); }

 private:
  // Captures the dialog, so the link has to be off the table before the dialog is gone; the
  // dialog's destructor sees to that.
  std::function<void()> bijwerken_;
};

// The elements a file must have to count as a review. ReviewUitBestand accepts an empty element
// but not an absent one.
const QStringList& ReviewElementen() {
  static const QStringList namen{QStringLiteral("aid"),   QStringLiteral("language"), QStringLiteral("title"),
                                 QStringLiteral("rate"),  QStringLiteral("text"),     QStringLiteral("name"),
                                 QStringLiteral("email"), QStringLiteral("date")};
  return namen;
}

// The texts of the document element's direct children; false for a text
// that is no well-formed XML or that declares a document type (no entity of
// a posted file is ever expanded).
bool KindTeksten(const QByteArray& inhoud, QHash<QString, QString>& teksten) {
  QXmlStreamReader r(inhoud);
  // The number of open elements: 1 inside the document element, 2 at its direct children. For
  // <r><aid>12</aid></r> it goes 1, 2, back to 1 after the text is read, and 0 at the end.
  int diepte = 0;
  while (!r.atEnd()) {
    const QXmlStreamReader::TokenType t = r.readNext();
    // A document type stands before the root element, so such a file is refused before any text is
    // taken from it.
    if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
      return false;
    if (t == QXmlStreamReader::StartElement) {
      ++diepte;
      if (diepte == 2) {
        const QString naam = r.name().toString();
        // Reads up to and including the child's end tag. The loop never sees that tag, which is
        // why the depth is lowered by hand below. Text of nested elements is joined in rather than
        // treated as an error.
        const QString tekst = r.readElementText(QXmlStreamReader::IncludeChildElements);
        if (r.hasError())
          return false;
        // Of elements with the same name the first one counts.
        if (!teksten.contains(naam))
          teksten.insert(naam, tekst);
        --diepte;
      }
    } else if (t == QXmlStreamReader::EndElement) {
      --diepte;
    }
  }
  // A file that breaks off halfway also ends the loop, but with the reader's error set, so it is
  // refused here.
  return !r.hasError() && diepte == 0;
}

// The whole number in the text, or 0 when it is not one: " 4 " gives 4, while "4.5", an empty text
// and a number too large for an int give 0.
int Geheel(const QString& tekst) {
  bool ok = false;
  const int n = tekst.trimmed().toInt(&ok);
  return ok ? n : 0;
}

void Log(TFTPDialoog* ftp, const QString& tekst) {
  if (ftp)
    FTPActieRegelToevoegen(&ftp->Lijst(), tekst);
}

// What the steps of a download share. The table, callbacks and result belong to the caller; the
// result adds up over all shops, while positie starts again at 0 for each shop. Each callback may
// be empty and is tested before use.
struct rWinkelRun {
  TDataSet& reviews;
  const rReviewVoortgang& voortgang;
  rReviewsDownload& uitkomst;
  int positie = 0;
  void Stap() {
    ++positie;
    if (voortgang.Positie)
      voortgang.Positie(positie);
  }
};

// The names that came in, downloaded into the folder; the ones listed that
// may not be used stay on the server.
QStringList Downloaden(TFTPDialoog& ftp, const QString& map, const QString& lokaal, rWinkelRun& run) {
  QStringList namen;
  try {
    namen = ftp.GeefLijstBestanden(map, QStringLiteral("*.xml"));
  } catch (const std::exception&) {
    // A listing that fails counts as an empty one, so the remaining shops still get their turn.
    return {};
  }
  // Two steps per listed name, one for downloading and one for reading: 5 names give a range of
  // 10.
  if (run.voortgang.Maximum)
    run.voortgang.Maximum(2 * static_cast<int>(namen.size()));
  QStringList binnen;
  for (const QString& naam : namen) {
    if (!ReviewBestandsnaamBruikbaar(naam)) {
      Log(&ftp, FTPNaamGeweigerdRegel(naam));
    } else if (ftp.Download(map, naam, QDir(lokaal).filePath(naam))) {
      binnen << naam;
    }
    // Refused and failed names count as a step too, so the bar keeps pace with the list.
    run.Stap();
    // Stopping ends the downloading only; the files already fetched are returned and still
    // handled.
    if (ftp.Stop)
      break;
  }
  return binnen;
}

// Handles one shop over two connections: one to fetch, one to delete, with the rows stored in
// between while neither is open. Deleting comes last on purpose: if the run breaks off earlier,
// the files are still on the server and no review is lost.
void WinkelDownloaden(const QString& winkel, rWinkelRun& run) {
  FTPDialoogVrijgeven();
  run.positie = 0;
  if (run.voortgang.Maximum)
    run.voortgang.Maximum(0);
  rConnectionSettings s;
  LoadConnectionSettings(winkel, ctrfNone, -1, s);
  TFTPDialoog* ftp = FTPDialoogMaken();
  if (!ftp)
    return;
  ftp->show();
  const QString map = ReviewMap(s.Doelmap);
  QStringList gelezen;
  // Without a connection everything up to the closing steps is skipped, so the progress and the
  // transfer window are still wound up.
  if (ftp->LegVerbinding(s)) {
    ftp->ZetTransferType(fbrtpDataTransferTypeASCII);
    QStringList binnen;
    // Under the administration's temporary folder, and gone again on every
    // path: a review file holds a visitor's e-mail address.
    const QString temp = GeefAdminTempMap();
    // QTemporaryDir does not make missing parent folders, so the administration's folder must
    // exist first.
    QDir().mkpath(temp);
    QTemporaryDir lokaal(QDir(temp).filePath(QStringLiteral("reviews-XXXXXX")));
    if (lokaal.isValid() && ftp->OpenDirectory(map, map, ctrfNone))
      binnen = Downloaden(*ftp, map, lokaal.path(), run);
    ftp->SluitVerbinding();
    // Only a name whose row was posted goes into gelezen, the list of files to delete. A file that
    // is no review is logged and stays on the server.
    for (const QString& naam : binnen) {
      if (ReviewUitBestand(QDir(lokaal.path()).filePath(naam), run.reviews))
        gelezen << naam;
      else
        Log(ftp, QStringLiteral("%1: no review").arg(FTPNaamVoorMelding(naam)));
      run.Stap();
    }
    // From here on only the names are needed, so the files go now instead of at the end of the
    // block. On an earlier exit the destructor removes the folder.
    lokaal.remove();
    // Counts the rows stored, whether or not the files can be deleted from the server afterwards.
    run.uitkomst.Toegevoegd += static_cast<int>(gelezen.size());
    if (!gelezen.isEmpty() && ftp->LegVerbinding(s)) {
      ftp->ZetTransferType(fbrtpDataTransferTypeASCII);
      if (ftp->OpenDirectory(map, map, ctrfNone)) {
        for (const QString& naam : gelezen) {
          try {
            ftp->Delete(map, naam);
            // Reached only when Delete did not throw, so the result lists files that were deleted
            // without an error.
            run.uitkomst.Verwijderd << naam;
          } catch (const std::exception&) {
            // Left on the server: its review is read again next time.
          }
          run.Stap();
        }
      }
      ftp->SluitVerbinding();
    }
  }
  // Sets the range to the steps really made, so the bar ends full. With 3 names of which one is
  // refused there are 3 + 2 + 2 = 7 steps if both files are read and deleted. The minimum of 1
  // gives a full bar for a shop without files.
  if (run.voortgang.Positie && run.voortgang.Maximum) {
    run.voortgang.Maximum(std::max(1, run.positie));
    run.voortgang.Positie(std::max(1, run.positie));
  }
  // The user sees the last lines of the transfer window before it goes.
  FTPPauze(800);
  ftp->hide();
  FTPDialoogVrijgeven();
  // Happens after each shop; the next shop's call of Maximum shows the bar again.
  if (run.voortgang.Verbergen)
    run.voortgang.Verbergen();
}

}  // namespace

// The folder of posted reviews below a shop's target folder, with forward slashes and exactly one
// added where it is missing: "www\shop" and "www/shop/" both give "www/shop/data/postedreviews".
QString ReviewMap(const QString& doelmap) {
  QString map = QString(doelmap).replace(u'\\', u'/');
  if (!map.endsWith(u'/'))
    map += u'/';
  return map + QStringLiteral("data/postedreviews");
}

// The name comes from the server's listing and becomes part of a local path. A separator or ".."
// could lead outside the temporary folder, so "../a.xml" is refused, and so is "a..b.xml".
bool ReviewBestandsnaamBruikbaar(const QString& naam) {
  return FTPBestandsnaamGeldig(naam) && !naam.contains(QStringLiteral("..")) && !naam.contains(u'/') &&
         !naam.contains(u'\\');
}

// Adds one review file to the table as a new row. True means the row was posted, and the caller
// then deletes the file from the server; on every false the file must stay there.
bool ReviewUitBestand(const QString& bestand, TDataSet& reviews) {
  QFile f(bestand);
  if (!f.open(QIODevice::ReadOnly))
    return false;
  QHash<QString, QString> t;
  if (!KindTeksten(f.readAll(), t))
    return false;
  // Tested before the table is touched, so an incomplete file leaves no half-filled row behind.
  for (const QString& naam : ReviewElementen())
    if (!t.contains(naam))
      return false;
  if (!reviews.Active())
    reviews.Open();
  reviews.Append();
  try {
    // Cut to the columns: a text the server refuses would keep the file on
    // the server and fail again at every download.
    reviews.FieldByName(QStringLiteral("Artikelnr")).SetAsInteger(Geheel(t.value(QStringLiteral("aid"))));
    // Two characters are kept, so "nl-NL" is stored as "nl".
    reviews.FieldByName(QStringLiteral("Taal")).SetAsString(t.value(QStringLiteral("language")).left(2));
    reviews.FieldByName(QStringLiteral("Titel")).SetAsString(t.value(QStringLiteral("title")).left(75));
    // A rating that is no whole number is stored as 0, which the window shows as no choice.
    reviews.FieldByName(QStringLiteral("Beoordeling")).SetAsInteger(Geheel(t.value(QStringLiteral("rate"))));
    // The one text that is stored uncut.
    reviews.FieldByName(QStringLiteral("Beschrijving")).SetAsString(t.value(QStringLiteral("text")));
    reviews.FieldByName(QStringLiteral("Naam")).SetAsString(t.value(QStringLiteral("name")).left(50));
    reviews.FieldByName(QStringLiteral("EMail")).SetAsString(t.value(QStringLiteral("email")).left(100));
    reviews.FieldByName(QStringLiteral("Datum")).SetAsString(t.value(QStringLiteral("date")).left(15));
    reviews.Post();
  } catch (const std::exception&) {
    // Takes the table out of its insert state, so that the next file can append a row of its own.
    reviews.Cancel();
    return false;
  }
  return true;
}

// Runs the download for all shops and returns the totals. The table must have no unposted changes,
// because rows are appended to it; the window posts them beforehand.
rReviewsDownload NieuweReviewsDownloaden(TDataSet& reviews, const rReviewVoortgang& voortgang) {
  rReviewsDownload uitkomst;
  // Stays in scope for the whole run, so one lock covers all shops. Without it two workstations
  // could both read a file before either had deleted it, and store the review twice.
  TDbNamedLock slot(DataMod_Ord->EDBDatabase.Connection(), QString::fromLatin1(kReviewsDownloadSlot), 0);
  if (!slot.Held()) {
    uitkomst.EldersBezig = true;
    ShowMessageDialog(QString(), kMsgElderBezig, QString(), QString(), kMsgWaarschuwing);
    return uitkomst;
  }
  TBusyCursor bezig;
  // One empty shop number, so that the loop runs once without multishop. It also remains when the
  // shop list is null or empty.
  QStringList winkels{QString()};
  if (GetEOrders_MultiShop_On() && MultiShop) {
    if (!MultiShop->ListsExist())
      MultiShop->CreateShopLists();
    if (const QStringList* nummers = MultiShop->ShopNrList(); nummers && !nummers->isEmpty())
      winkels = *nummers;
  }
  rWinkelRun run{reviews, voortgang, uitkomst};
  for (const QString& winkel : winkels)
    WinkelDownloaden(winkel, run);
  return uitkomst;
}

// Approves the current review, then sets the publication status of its article. Does nothing on a
// closed or empty table.
void ReviewAccepteren(TDataSet& reviews) {
  if (!reviews.Active() || reviews.IsEmpty())
    return;
  // Read before the post: with Tonen true the row no longer meets the window's filter, and the
  // table may then stand on another review.
  const int artikel = static_cast<int>(reviews.FieldByName(QStringLiteral("Artikelnr")).AsInteger());
  // Changes already being made to the review are kept and posted together with the approval.
  if (!Bewerkt(&reviews))
    reviews.Edit();
  reviews.FieldByName(QStringLiteral("Tonen")).SetAsBoolean(true);
  reviews.Post();
  TDataSet& artikelen = *DataMod_Ord->ArtikelBestandNG_Table;
  if (!artikelen.Active())
    artikelen.Open();
  // If the article no longer exists the review stays approved and no status is set.
  if (artikelen.Locate(QStringLiteral("Nummer"), {artikel}))
    SetPublicatieStatus(artikelen, spstArtikelen, artikel);
}

class TArtikelreviewsDialoog* ArtikelreviewsDialoog = nullptr;

// Builds the controls, then connects them to the data module's table. Without a data module
// reviews_ is null: the window still opens, with its editing commands disabled by Bijwerken.
TArtikelreviewsDialoog::TArtikelreviewsDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ArtikelreviewsDialoog"));
  setWindowTitle(QStringLiteral("Artikelreviews"));
  setMinimumSize(640, 420);
  reviews_ = DataMod_Ord ? DataMod_Ord->Artikelreviews_Table : nullptr;

  auto* menu = new QMenuBar(this);
  QMenu* bestand = menu->addMenu(QStringLiteral("&Bestand"));
  Action_Downloaden = bestand->addAction(QStringLiteral("Nieuwe reviews downloaden"), this, [this] { Downloaden(); });
  Action_Downloaden->setObjectName(QStringLiteral("Action_Bestand_NieuweReviewsDownloaden"));
  Action_Verwijderen = bestand->addAction(QStringLiteral("&Verwijderen"), this, [this] { Verwijderen(); });
  Action_Verwijderen->setObjectName(QStringLiteral("Action_Bestand_Verwijderen"));
  bestand->addSeparator();
  Action_Sluiten = bestand->addAction(QStringLiteral("&Sluiten"), this, [this] { reject(); });
  Action_Sluiten->setObjectName(QStringLiteral("Action_Bestand_Sluiten"));
  QMenu* bewerken = menu->addMenu(QStringLiteral("Be&werken"));
  Action_OngedaanMaken = bewerken->addAction(QStringLiteral("&Ongedaan maken"), this, [this] { OngedaanMaken(); });
  Action_OngedaanMaken->setObjectName(QStringLiteral("Action_Bewerken_OngedaanMaken"));
  Action_OngedaanMaken->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  addAction(Action_OngedaanMaken);

  Grid_ReviewsDBTableView1 = new TcxGridDBTableView(QStringLiteral("Grid_ReviewsDBTableView1"), this);
  // A list to choose from: Tab goes on to the review's fields, not to the
  // next cell.
  Grid_ReviewsDBTableView1->setTabKeyNavigation(false);
  Edit_Artikel = new QLineEdit(this);
  Edit_Artikel->setObjectName(QStringLiteral("Edit_Artikel"));
  Edit_Artikel->setReadOnly(true);
  Edit_Taal = new QLineEdit(this);
  Edit_Taal->setObjectName(QStringLiteral("Edit_Taal"));
  Edit_Taal->setReadOnly(true);
  ComboBox_Beoordeling = new QComboBox(this);
  ComboBox_Beoordeling->setObjectName(QStringLiteral("ComboBox_Beoordeling"));
  // The items run from 1 to 5 in order, so the index is always the rating less one. Saving and
  // showing the rating both count on this.
  for (int i = 1; i <= 5; ++i)
    ComboBox_Beoordeling->addItem(QString::number(i), i);
  Edit_Titel = new QLineEdit(this);
  Edit_Titel->setObjectName(QStringLiteral("Edit_Titel"));
  Memo_Beschrijving = new QPlainTextEdit(this);
  Memo_Beschrijving->setObjectName(QStringLiteral("Memo_Beschrijving"));
  // Tab moves to the next field instead of putting a tab character in the text.
  Memo_Beschrijving->setTabChangesFocus(true);
  Edit_Naam = new QLineEdit(this);
  Edit_Naam->setObjectName(QStringLiteral("Edit_Naam"));
  Edit_Email = new QLineEdit(this);
  Edit_Email->setObjectName(QStringLiteral("Edit_Email"));
  Edit_Email->setReadOnly(true);
  Edit_Datum = new QLineEdit(this);
  Edit_Datum->setObjectName(QStringLiteral("Edit_Datum"));
  Edit_Datum->setReadOnly(true);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->hide();
  Button_Accepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  Button_Accepteren->setObjectName(QStringLiteral("Button_Accepteren"));
  Button_Accepteren->setAutoDefault(false);
  connect(Button_Accepteren, &QPushButton::clicked, this, [this] { Accepteren(); });

  auto* vorm = new QFormLayout;
  vorm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  vorm->addRow(QStringLiteral("Artikel:"), Edit_Artikel);
  vorm->addRow(QStringLiteral("Taal:"), Edit_Taal);
  vorm->addRow(QStringLiteral("Beoordeling:"), ComboBox_Beoordeling);
  vorm->addRow(QStringLiteral("Titel:"), Edit_Titel);
  vorm->addRow(Memo_Beschrijving);
  vorm->addRow(QStringLiteral("Naam:"), Edit_Naam);
  vorm->addRow(QStringLiteral("E-mail:"), Edit_Email);
  vorm->addRow(QStringLiteral("Datum:"), Edit_Datum);
  auto* knoppen = new QHBoxLayout;
  knoppen->addWidget(ProgressBar1, 1);
  knoppen->addStretch();
  knoppen->addWidget(Button_Accepteren);
  auto* rechts = new QVBoxLayout;
  rechts->addLayout(vorm, 1);
  rechts->addLayout(knoppen);
  auto* midden = new QHBoxLayout;
  midden->addWidget(Grid_ReviewsDBTableView1, 2);
  midden->addLayout(rechts, 3);
  auto* hoofd = new QVBoxLayout(this);
  hoofd->setMenuBar(menu);
  hoofd->addLayout(midden, 1);
  // Each call places its second widget after its first, so the calls must follow the order of the
  // chain.
  setTabOrder(Grid_ReviewsDBTableView1, ComboBox_Beoordeling);
  setTabOrder(ComboBox_Beoordeling, Edit_Titel);
  setTabOrder(Edit_Titel, Memo_Beschrijving);
  setTabOrder(Memo_Beschrijving, Edit_Naam);
  setTabOrder(Edit_Naam, Button_Accepteren);

  if (reviews_ != nullptr) {
    TBusyCursor bezig;
    if (!reviews_->Active())
      reviews_->Open();
    // The table is shared, and a range set elsewhere would hide waiting reviews.
    reviews_->CancelRange();
    // The waiting reviews only; accepted ones are the shop's.
    reviews_->SetFilterCondition(QStringLiteral("Tonen = ?"), {false});
    reviews_->SetFiltered(true);
    Grid_ReviewsDBTableView1->SetDataSet(reviews_);
    // The grid shows only title and rating; the fields beside it show the rest of the current
    // review.
    for (const QString& veld : Grid_ReviewsDBTableView1->ColumnFields())
      Grid_ReviewsDBTableView1->SetColumnVisible(
          veld, veld.compare(QStringLiteral("Titel"), Qt::CaseInsensitive) == 0 ||
                    veld.compare(QStringLiteral("Beoordeling"), Qt::CaseInsensitive) == 0);
    velden_ = new TDataControls(reviews_, this);
    velden_->Koppelen(Edit_Artikel, QStringLiteral("Artikelomschrijving"));
    velden_->Koppelen(Edit_Taal, QStringLiteral("Taal"));
    velden_->Koppelen(Edit_Titel, QStringLiteral("Titel"));
    velden_->Koppelen(Memo_Beschrijving, QStringLiteral("Beschrijving"));
    velden_->Koppelen(Edit_Naam, QStringLiteral("Naam"));
    velden_->Koppelen(Edit_Email, QStringLiteral("EMail"));
    velden_->Koppelen(Edit_Datum, QStringLiteral("Datum"));
    // The rating is not coupled through velden_ but written here. The activated signal comes only
    // from a choice by the user, so Bijwerken can set the index without starting an edit.
    connect(ComboBox_Beoordeling, &QComboBox::activated, this, [this](int index) {
      if (reviews_ == nullptr || !reviews_->Active() || reviews_->IsEmpty())
        return;
      if (!Bewerkt(reviews_))
        reviews_->Edit();
      reviews_->FieldByName(QStringLiteral("Beoordeling")).SetAsInteger(index + 1);
    });
    // Linked last, when the controls exist and the table is open and filtered, since Bijwerken
    // uses them all.
    volger_ = std::make_unique<TReviewsVolger>([this] { Bijwerken(); });
    reviews_->AddLink(volger_.get());
  }
  // Needed without a table as well, as no link then exists to set the first state.
  Bijwerken();
  Grid_ReviewsDBTableView1->setFocus();
}

// The table outlives the window, so the link is removed before volger_ is destroyed; otherwise the
// table would call into a dialog that is gone.
TArtikelreviewsDialoog::~TArtikelreviewsDialoog() {
  if (reviews_ != nullptr && volger_)
    reviews_->RemoveLink(volger_.get());
  if (ArtikelreviewsDialoog == this)
    ArtikelreviewsDialoog = nullptr;
}

// Sets commands and fields by the state of the table. The link calls it on each change, so it may
// only read the table: a change made here would call it again.
void TArtikelreviewsDialoog::Bijwerken() {
  const bool open = reviews_ != nullptr && reviews_->Active();
  const bool rijen = open && !reviews_->IsEmpty();
  Action_Verwijderen->setEnabled(rijen);
  Action_OngedaanMaken->setEnabled(Bewerkt(reviews_));
  Button_Accepteren->setEnabled(rijen);
  for (QWidget* w : {static_cast<QWidget*>(ComboBox_Beoordeling), static_cast<QWidget*>(Edit_Titel),
                     static_cast<QWidget*>(Memo_Beschrijving), static_cast<QWidget*>(Edit_Naam)})
    w->setEnabled(rijen);
  if (rijen) {
    const int cijfer = static_cast<int>(reviews_->FieldByName(QStringLiteral("Beoordeling")).AsInteger());
    // A rating of 4 selects index 3; one outside 1 to 5, such as the 0 of an unreadable rating,
    // leaves the box empty.
    ComboBox_Beoordeling->setCurrentIndex(cijfer >= 1 && cijfer <= 5 ? cijfer - 1 : -1);
  } else {
    ComboBox_Beoordeling->setCurrentIndex(-1);
  }
}

void TArtikelreviewsDialoog::Downloaden() {
  if (reviews_ == nullptr)
    return;
  // The download appends rows to this same table, so a review still being edited is stored first.
  if (Bewerkt(reviews_))
    reviews_->Post();
  rReviewVoortgang v;
  v.Maximum = [this](int maximum) {
    // Qt shows a range of 0 to 0 as a busy bar without an end. The Maximum(0) at the start of each
    // shop therefore becomes a range of 1.
    ProgressBar1->setRange(0, std::max(1, maximum));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
  };
  // Deleting counts steps too, so 5 files can reach 15 on a range of 10. QProgressBar ignores a
  // value outside its range; the limit keeps the bar at its end instead.
  v.Positie = [this](int positie) { ProgressBar1->setValue(std::min(positie, ProgressBar1->maximum())); };
  v.Verbergen = [this] { ProgressBar1->hide(); };
  NieuweReviewsDownloaden(*reviews_, v);
  // Reads the table again, so the new reviews appear in the list under the filter.
  reviews_->Refresh();
  Bijwerken();
}

void TArtikelreviewsDialoog::Accepteren() {
  if (reviews_ == nullptr || !reviews_->Active() || reviews_->IsEmpty())
    return;
  // Any answer but yes leaves the review, including changes not yet posted, as it was.
  if (ShowMessageDialog(windowTitle(), kMsgAccepteren, QString(), QString(), kMsgJaNee, kMsgAccepterenToelichting) !=
      kMrYes)
    return;
  ReviewAccepteren(*reviews_);
  // Read again under the filter: the approved review leaves the list.
  reviews_->Refresh();
  Bijwerken();
}

void TArtikelreviewsDialoog::Verwijderen() {
  if (reviews_ == nullptr || !reviews_->Active() || reviews_->IsEmpty())
    return;
  // The data module's delete check asks first.
  reviews_->Delete();
  Bijwerken();
}

// Drops the unposted changes to the current review; what was posted before stays.
void TArtikelreviewsDialoog::OngedaanMaken() {
  if (Bewerkt(reviews_))
    reviews_->Cancel();
  Bijwerken();
}

// Accepting, rejecting and closing a QDialog all come through here, so this is the one place that
// stores pending changes and releases the table.
void TArtikelreviewsDialoog::done(int r) {
  if (reviews_ != nullptr) {
    TBusyCursor bezig;
    if (Bewerkt(reviews_)) {
      reviews_->Post();
      if (Bewerkt(reviews_))
        return;  // a refused post keeps the window open
    }
    // Other windows use the same table and need the approved reviews too. The filter goes only
    // after the post has succeeded, so a window that stays open keeps its list.
    reviews_->SetFilterCondition(QString());
    reviews_->SetFiltered(false);
  }
  QDialog::done(r);
}

}  // namespace brevanto
