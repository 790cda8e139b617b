/*
 * Manages named grid profiles in one shared table, which is filtered to the bound view while the
 * dialog is in use. SetFilter has to come first: it stores the view and sets the filter, and until
 * then DeGrid finds no grid and the button handlers for profiles return at once. The handlers
 * leave storing and restoring an arrangement to the grid itself. Because the table is shared, both
 * done and the destructor take the filter off again. Opening, saving and resetting close the
 * window, while deleting, exporting and importing keep it open.
 */
#include "shell/mainwindow/D_GridProfiles.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_brcxGrid.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"
#include "shell/mainwindow/U_Hoofdscherm.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSaveFile>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace brevanto {

TGridProfiles_Dialoog* GridProfiles_Dialoog = nullptr;

namespace {

constexpr int kMaxNaam = 50;  // the column's size

// Looked up at each use, because the data module may be absent; callers have to allow for null.
TMBTable* Profielen() {
  return DataMod_Ord != nullptr ? DataMod_Ord->settings_gridviews_Table : nullptr;
}

// The text is translated with its @@1 mark still in it and the file path is passed separately, so
// one translation serves every path.
void Melding(const QString& tekst, const QString& invulling) {
  ShowMessageDialog(QString(), -1, invulling, QString(), kMsgWaarschuwing, -1, WoordSnelVertalen(tekst));
}

}  // namespace

QString ProfielBestandsnaam(const QString& naam) {
  return SafeFileName(naam, QLatin1Char('_'), true);
}

// The first bytes decide: EF BB BF means UTF-8, FF FE and FE FF mean UTF-16 in little and big
// endian, and anything else is read as Windows-1252. The mark is cut off so that it does not end
// up in the profile text.
QString LeesProfielBestand(const QByteArray& inhoud) {
  if (inhoud.startsWith("\xEF\xBB\xBF"))
    return QString::fromUtf8(inhoud.mid(3));
  if (inhoud.startsWith("\xFF\xFE") || inhoud.startsWith("\xFE\xFF")) {
    QStringDecoder utf16(inhoud.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return utf16.decode(inhoud.mid(2));
  }
  // Files of older versions: the Windows code page of Western Europe.
  QStringDecoder cp1252("windows-1252");
  // Whether Qt knows this code page by name depends on how it was built. The Latin-1 fallback
  // differs only in bytes 80 to 9F: 80 is the euro sign in Windows-1252 but a control character in
  // Latin-1.
  if (cp1252.isValid())
    return cp1252.decode(inhoud);
  return QString::fromLatin1(inhoud);
}

TGridProfiles_Dialoog::TGridProfiles_Dialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("GridProfiles_Dialoog"));
  setWindowTitle(QStringLiteral("Profielen"));
  Grid = new TcxGridDBTableView(QStringLiteral("cxGrid1DBTableView1"), this);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setMinimumWidth(240);
  Grid->horizontalHeader()->setContextMenuPolicy(Qt::NoContextMenu);
  const auto knop = [this](const char* naam, const char* tekst) {
    auto* k = new QPushButton(QString::fromUtf8(tekst), this);
    k->setObjectName(QString::fromLatin1(naam));
    return k;
  };
  btnOpenen = knop("btnOpenen", "Openen");
  btnOpslaan = knop("btnOpslaan", "Opslaan");
  btnVerwijderen = knop("btnVerwijderen", "Verwijderen");
  btnBeginwaarden = knop("btnBeginwaarden", "Beginwaarden");
  btnExporteren = knop("btnExporteren", "Exporteren");
  btnImporteren = knop("btnImporteren", "Importeren");
  btnSluiten = knop("btnSluiten", "&Sluiten");

  auto* rechts = new QVBoxLayout;
  for (QPushButton* k : {btnOpenen, btnOpslaan, btnVerwijderen, btnBeginwaarden, btnExporteren, btnImporteren})
    rechts->addWidget(k);
  rechts->addStretch();
  auto* midden = new QHBoxLayout;
  midden->addWidget(Grid, 1);
  midden->addLayout(rechts);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(midden, 1);
  layout->addLayout(KnoppenRij({btnSluiten}));
  resize(460, 300);

  connect(btnOpenen, &QPushButton::clicked, this, &TGridProfiles_Dialoog::Openen);
  connect(btnOpslaan, &QPushButton::clicked, this, &TGridProfiles_Dialoog::Opslaan);
  connect(btnVerwijderen, &QPushButton::clicked, this, &TGridProfiles_Dialoog::Verwijderen);
  connect(btnBeginwaarden, &QPushButton::clicked, this, &TGridProfiles_Dialoog::Beginwaarden);
  connect(btnExporteren, &QPushButton::clicked, this, &TGridProfiles_Dialoog::Exporteren);
  connect(btnImporteren, &QPushButton::clicked, this, &TGridProfiles_Dialoog::Importeren);
  connect(btnSluiten, &QPushButton::clicked, this, &QDialog::reject);
  // The signal's model index is dropped, because Openen works on the table's current row.
  connect(Grid, &QAbstractItemView::doubleClicked, this, &TGridProfiles_Dialoog::Openen);
}

// Covers a dialog that is destroyed without passing through done; after done it only repeats the
// same reset.
TGridProfiles_Dialoog::~TGridProfiles_Dialoog() {
  if (TMBTable* tabel = Profielen()) {
    tabel->SetFiltered(false);
    tabel->SetFilterCondition(QString());
  }
}

void TGridProfiles_Dialoog::SetFilter(TcxGridDBTableView* cGridView, int cUserid) {
  // Stored before the checks below, so that Beginwaarden, which needs only the grid, also works
  // when the table is closed.
  fGridView = cGridView;
  fUserid = cUserid;
  TMBTable* tabel = Profielen();
  TbrcxGrid* grid = DeGrid();
  if (tabel == nullptr || grid == nullptr || !tabel->Active())
    return;
  // The four values fill the question marks in order. A private profile of employee 7 is listed
  // for 7 and not for 8, a shared one for both; rows with an empty profile name are left out.
  tabel->SetFilterCondition(QStringLiteral("form = ? AND grid = ? AND view = ? AND profilename <> '' "
                                           "AND (private = FALSE OR userid = ?)"),
                            {TDbValue(grid->FormName()), TDbValue(grid->objectName()),
                             TDbValue(fGridView->objectName()), TDbValue(static_cast<qint64>(cUserid))});
  tabel->SetFiltered(true);
  tabel->FieldByName(QStringLiteral("private")).SetDisplayLabel(QStringLiteral("Privé"));
  tabel->FieldByName(QStringLiteral("profilename")).SetDisplayLabel(QStringLiteral("Naam"));
  Grid->SetDataSet(tabel);
  for (const QString& veld : Grid->ColumnFields())
    Grid->SetColumnVisible(veld, veld.compare(QLatin1String("private"), Qt::CaseInsensitive) == 0 ||
                                     veld.compare(QLatin1String("profilename"), Qt::CaseInsensitive) == 0);
  // Only the visual position changes, so the column number used for the width below stays valid.
  // The name is then the last visible column and takes the remaining width.
  Grid->horizontalHeader()->moveSection(Grid->horizontalHeader()->visualIndex(Grid->ColumnOfField("private")), 0);
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->setColumnWidth(Grid->ColumnOfField(QStringLiteral("private")), 50);
  // Comes after the filter is set, so the search runs over the listed profiles; a Tag of 0 means
  // there is none to look for.
  if (fGridView->Tag != 0)
    tabel->Locate(QStringLiteral("id"), {TDbValue(static_cast<qint64>(fGridView->Tag))});
  Grid->setFocus();
}

// Climbs the parent chain, starting at the view itself, to the first TbrcxGrid. Without a bound
// view, or with a view outside such a grid, the result is null.
TbrcxGrid* TGridProfiles_Dialoog::DeGrid() const {
  for (QObject* o = fGridView; o != nullptr; o = o->parent())
    if (auto* grid = qobject_cast<TbrcxGrid*>(o))
      return grid;
  return nullptr;
}

// The order counts, as each pointer is tested before it is used. A main window that is closing
// also makes the answer false.
bool TGridProfiles_Dialoog::TabelBruikbaar() const {
  return DeGrid() != nullptr && Hoofdscherm != nullptr && !Hoofdscherm->ClosingForm && Profielen() != nullptr &&
         Profielen()->Active();
}

// With the filter on, an empty table means that this employee has no profile to choose for this
// view.
bool TGridProfiles_Dialoog::RijGekozen() const {
  return TabelBruikbaar() && !Profielen()->IsEmpty();
}

// Both callers pass an empty naam, and what it holds afterwards decides the result: " Lijst " is
// accepted as "Lijst", while spaces alone count as no name. The second answer of the box is
// received in tweede and not used.
bool TGridProfiles_Dialoog::NaamVragen(const QString& voorstel, QString& naam, bool& prive) {
  QString tweede;
  prive = false;
  InputBoxWithFormat(WoordSnelVertalen(QStringLiteral("Profiel opslaan")), QString(), QStringLiteral("Naam"), voorstel,
                     ifAnyText, false, false, QString(), QString(), tweede, WoordSnelVertalen(QStringLiteral("Privé")),
                     prive, naam, kMaxNaam);
  naam = naam.trimmed();
  return !naam.isEmpty();
}

void TGridProfiles_Dialoog::Openen() {
  if (!RijGekozen())
    return;
  TMBTable& tabel = *Profielen();
  // The fields are read before accept, since closing takes the filter off and the table may then
  // stand on another row.
  DeGrid()->RestoreGridSettings(QString(), tabel.FieldByName(QStringLiteral("private")).AsBoolean(),
                                tabel.FieldByName(QStringLiteral("profilename")).AsString());
  accept();
}

void TGridProfiles_Dialoog::Opslaan() {
  // Does not ask for a chosen row, because the first profile has to be saved from an empty list.
  if (!TabelBruikbaar())
    return;
  const QString voorstel =
      Profielen()->IsEmpty() ? QString() : Profielen()->FieldByName(QStringLiteral("profilename")).AsString();
  QString naam;
  bool prive = false;
  if (!NaamVragen(voorstel, naam, prive))
    return;
  // Neither a text nor a view is passed, unlike in Importeren: what is stored is the grid's
  // present arrangement.
  DeGrid()->StoreGridSettings(QString(), prive, QString(), nullptr, naam);
  accept();
}

void TGridProfiles_Dialoog::Verwijderen() {
  if (!RijGekozen())
    return;
  TMBTable& tabel = *Profielen();
  // The table's delete guard asks, once.
  try {
    // Only EAbort is caught; any other error leaves this method.
    tabel.Delete();
  } catch (const EAbort&) {
    // The table's delete guard refused; the user has seen why.
  }
}

void TGridProfiles_Dialoog::Beginwaarden() {
  if (DeGrid() == nullptr)
    return;
  // Any answer other than yes leaves the arrangement as it is.
  if (ShowMessageDialog(Hoofdscherm ? Hoofdscherm->windowTitle() : QString(), 31230, QString(), QString(), kMsgJaNee,
                        31231) != kMrYes)
    return;
  DeGrid()->RestoreDefaultViews();
  accept();
}

void TGridProfiles_Dialoog::Exporteren() {
  if (!RijGekozen())
    return;
  TMBTable& tabel = *Profielen();
  TBRSaveDialog dialoog(QString(), ProfielBestandsnaam(tabel.FieldByName(QStringLiteral("profilename")).AsString()),
                        ocdtGridProfile, WoordSnelVertalen(QStringLiteral("Exporteren")), false);
  if (!dialoog.Execute())
    return;
  const QFileInfo gekozen(dialoog.fFileName);
  const QString bestand = UniqueFileName(gekozen.absolutePath(), gekozen.fileName(), QStringLiteral("brgp"));
  // An empty name ends the export without a message.
  if (bestand.isEmpty())
    return;
  // UTF-8 with its byte-order mark, so that no filter value is lost; lines
  // end in CR LF as the files of older versions do.
  const QString tekst = tabel.FieldByName(QStringLiteral("gridviewconfig")).AsString();
  QByteArray inhoud("\xEF\xBB\xBF");
  // A CR at the end of a line is removed before CR LF is added, so it is not doubled: "a", LF, "b"
  // and "a", CR LF, "b" give the same file.
  for (const QString& regel : tekst.split(QLatin1Char('\n')))
    inhoud += (regel.endsWith(QLatin1Char('\r')) ? regel.chopped(1) : regel).toUtf8() + "\r\n";
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
  // short write leaves an existing file as it was.
  QSaveFile uit(bestand);
  if (!uit.open(QIODevice::WriteOnly) || uit.write(inhoud) != inhoud.size() || !uit.commit())
    Melding(QStringLiteral("Het bestand \"@@1\" kan niet worden geschreven."), bestand);
}

void TGridProfiles_Dialoog::Importeren() {
  if (!TabelBruikbaar())
    return;
  TBROpenDialog dialoog(QString(), ocdtGridProfile, WoordSnelVertalen(QStringLiteral("Importeren")), false);
  if (!dialoog.Execute(false) || dialoog.fFiles.isEmpty())
    return;
  const QString pad = dialoog.fFiles.first();
  QFile in(pad);
  if (!in.open(QIODevice::ReadOnly)) {
    Melding(QStringLiteral("Het bestand \"@@1\" kan niet worden gelezen."), pad);
    return;
  }
  const QByteArray inhoud = in.readAll();
  // Read in the encoding its byte-order mark names first: a UTF-16 text is
  // full of zero bytes, a binary file still holds a zero character after.
  const QString tekst = LeesProfielBestand(inhoud);
  // An empty or blank file ends the import silently, before a name is asked for.
  if (tekst.trimmed().isEmpty())
    return;
  if (tekst.contains(QChar(0))) {
    Melding(QStringLiteral("Het bestand \"@@1\" is geen rasterprofiel."), pad);
    return;
  }
  QString naam;
  bool prive = false;
  if (!NaamVragen(QString(), naam, prive))
    return;
  // The text from the file is handed over together with the bound view it is meant for.
  DeGrid()->StoreGridSettings(QString(), prive, tekst, fGridView, naam);
}

// Both accept and reject end here. The filter goes off before QDialog::done, because code reacting
// to its signals may use the same table.
void TGridProfiles_Dialoog::done(int result) {
  if (TMBTable* tabel = Profielen()) {
    tabel->SetFiltered(false);
    tabel->SetFilterCondition(QString());
  }
  QDialog::done(result);
}

}  // namespace brevanto
