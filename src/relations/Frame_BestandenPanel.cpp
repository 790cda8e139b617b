/*
 * Shows the notes and attachments of one owner record, such as a customer or supplier, in a grid
 * fed from an in-memory table, and lets the user add, edit, open and delete them. A follower on
 * the owner's data set reports changes, and the list is reloaded only when the owner number
 * differs from the one loaded. Rows come from the database; the paths of their files are worked
 * out from the row's fields. An optional drop area copies files into an intake folder, where a
 * single-shot timer picks them up and registers them for the current owner. FBezig is shared by
 * loading and intake, so that neither sets off the other halfway.
 */
#include "relations/Frame_BestandenPanel.h"

#include "data/administrations/U_Archief.h"
#include "data/datamodule/MBTable.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "data/maintenance/U_VerwijderRonde.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_brcxGrid.h"
#include "foundation/U_files.h"
#include "platform/db/U_DataSetVolger.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/D_InvoerDocumentOmschrijving.h"
#include "relations/U_DataMod_Print.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QListView>
#include <QLocale>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace brevanto {

namespace {

// The intake timer's fallback interval, and the short wait after the
// folder watcher saw a change (a copy that is still being written settles).
constexpr int kIntakeInterval = 4000;
// Starting the timer again replaces the wait that is running: with changes at 0 and 200 ms the
// intake runs at 500 ms, not at 300.
constexpr int kIntakeNaWijziging = 300;
// The heights of the drop area: its button strip only, and open.
constexpr int kDropGebiedOpen = 75;

// Doubles as the text that is translated into the type of a row without a file.
const char* const kNotitie = "Notitie";
const char* const kIconNotitie = "accessories-text-editor";

// Dereferences DataMod_Ord without a test. Laden, InsertDocument, the delete action and the intake
// test it first; editing relies on a row being present, and rows are loaded only when it exists.
TDbConnection& Db() {
  return DataMod_Ord->EDBDatabase.Connection();
}

// Needed for column names that hold spaces, such as "Naam PersoneelsLid", and for a table name
// that comes from TableName.
QString Q(const QString& naam) {
  return Db().Quote(naam);
}

// The icon of the file's type from the desktop's theme (its own icon, then
// the generic one of its family), kept by name in the list.
QString IconNaam(const QString& pad) {
  // The generic name is returned without a look in the theme; if that is missing too,
  // TIconDelegate falls back on a picture of the style.
  static QMimeDatabase mime;
  const QMimeType type = mime.mimeTypeForFile(pad);
  if (!QIcon::fromTheme(type.iconName()).isNull())
    return type.iconName();
  return type.genericIconName();
}

// Paints the icon column from the icon name in the cell. The table thus holds plain text, and the
// picture is looked up at paint time in the theme then in use.
class TIconDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const QString naam = index.data(Qt::DisplayRole).toString();
    // The cell's background and selection only: the column holds the icon's
    // name, which is not for the eye.
    o.text.clear();
    // Clearing the text alone is not enough for the style: without this flag it also reserves no
    // room for a text.
    o.features &= ~QStyleOptionViewItem::HasDisplay;
    const QWidget* w = o.widget;
    // An option without a widget is possible, and then the application's style draws the cell.
    QStyle* stijl = w ? w->style() : QApplication::style();
    stijl->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
    if (naam.isEmpty())
      return;
    QIcon icon = QIcon::fromTheme(naam);
    // Without an icon theme the style's own pictures stand in.
    if (icon.isNull())
      icon = stijl->standardIcon(naam == QLatin1String(kIconNotitie) ? QStyle::SP_FileDialogContentsView
                                                                     : QStyle::SP_FileIcon);
    // Centres a 16 by 16 picture in the cell: in the column width of 28 that KolommenInrichten
    // sets, it starts (28 - 16) / 2 = 6 pixels from the left edge.
    const QRect r(o.rect.x() + (o.rect.width() - 16) / 2, o.rect.y() + (o.rect.height() - 16) / 2, 16, 16);
    icon.paint(painter, r);
  }
};

// The drop area's list: dropped local files are copied into the intake
// folder (never moved: the user's own file stays where it was).
class TIntakeLijst : public QListView {
 public:
  using QListView::QListView;
  // The folder dropped files are copied to, without a closing slash. DropGebiedOpenen fills it
  // before the list is shown, so a drop has a destination.
  QString Map;

 protected:
  // Accepts on the presence of URLs alone. The base class would ask the model, and the read-only
  // file system model takes no drops.
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (e->mimeData()->hasUrls())
      e->acceptProposedAction();
  }
  // Must give the same answer as dragEnterEvent: Qt asks again while the pointer moves, and a
  // refusal here would block the drop.
  void dragMoveEvent(QDragMoveEvent* e) override {
    if (e->mimeData()->hasUrls())
      e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    for (const QUrl& url : e->mimeData()->urls()) {
      if (!url.isLocalFile())
        continue;
      const QFileInfo bron(url.toLocalFile());
      // A name that already exists in the intake folder is skipped, for files and folders alike,
      // so a second drop of the same name overwrites nothing that still waits there. Of a dropped
      // folder only the empty folder itself is made.
      const QString doel = Map + QLatin1Char('/') + bron.fileName();
      if (bron.isFile() && !bron.isSymLink() && !QFileInfo::exists(doel))
        QFile::copy(bron.filePath(), doel);
      else if (bron.isDir() && !QFileInfo::exists(doel))
        QDir().mkpath(doel);  // left there with a notice, as a folder put in by hand
    }
    // Reports a copy to the program the files came from, even if it proposed a move; after a
    // reported move that program could delete its originals.
    e->setDropAction(Qt::CopyAction);
    e->accept();
  }
};

}  // namespace

// Pairs each kind of trade document with its label and the relation's archive folder for that
// kind. Other owner types give an empty list, so the import then finds nothing to do.
QList<rHandelsdocumentSoort> HandelsdocumentSoorten(TDataSourceType soort, int relatienummer) {
  QList<rHandelsdocumentSoort> uit;
  if (soort == dsKlanten) {
    static const char* const labels[] = {"Offerte",
                                         "Orderbevestiging",
                                         "Picklijst",
                                         "Gegroepeerde picklijst",
                                         "Op artikel grgropeerde picklijst",
                                         "Afleveringsbon",
                                         "Factuur",
                                         "Kopiefactuur",
                                         "Factuurherinnering",
                                         "Kassabon",
                                         "Kassafactuur",
                                         "Extra documenten"};
    // The enum value is used directly as the index into labels. The order of the labels must
    // follow the enum, and a kind added to the range needs a label at the same position.
    for (int i = otPrijsofferte; i <= otExtraDocument; ++i)
      uit.append(
          {QString::fromLatin1(labels[i]), GeefArchiefMap(static_cast<TVerkoopdocumentType>(i), relatienummer, -1)});
  } else if (soort == dsLeveranciers) {
    // Indexed by the purchase enum in the same way as the sales labels above.
    static const char* const labels[] = {"Offerte", "Orderbevestiging", "Lijst van bestelling"};
    for (int i = itPrijsofferte; i <= itLijstVanBestelling; ++i)
      uit.append({QString::fromLatin1(labels[i]),
                  GeefArchiefMapInkoop(static_cast<TInkoopdocumentType>(i), relatienummer, -1)});
  }
  return uit;
}

// Decides on the last extension, without regard to case: "bon.v2.PDF" gives "pdf" and counts for a
// customer, but not for a supplier, where only rtf does.
bool IsHandelsdocument(TDataSourceType soort, const QString& bestand) {
  const QString ext = QFileInfo(bestand).suffix().toLower();
  if (soort == dsKlanten)
    return ext == QLatin1String("rtf") || ext == QLatin1String("pdf");
  if (soort == dsLeveranciers)
    return ext == QLatin1String("rtf");
  return false;
}

// Gives the full path of a row's file, or an empty string when there is none to give. A trade
// document's stored name is a path relative to the administration folder; an attachment's is a
// bare name inside a folder named after the row number. With an archive folder "/arch/", number 57
// and "brief.pdf" the result is "/arch/57/brief.pdf". The file itself need not exist, so callers
// test that.
QString BestandenPanelPad(TDataSourceType soort, const QString& code, int nummer, const QString& bestandsnaam,
                          bool handelsbestand) {
  if (bestandsnaam.isEmpty())
    return {};
  if (handelsbestand) {
    const QString admin = AdminFolderExpanded();
    return admin.isEmpty() ? QString() : PathInsideFolder(admin, bestandsnaam);
  }
  bool ok = false;
  const int eigenaar = code.toInt(&ok);
  // The stored name is a bare name; one that holds a path is not ours.
  if (!ok || bestandsnaam.contains(QLatin1Char('/')) || bestandsnaam.contains(QLatin1Char('\\')) ||
      bestandsnaam == QLatin1String("..") || bestandsnaam == QLatin1String("."))
    return {};
  // The number is appended directly, so the folder is expected to end in a slash.
  const QString map = GeefArchiefMapContactdocs(soort, eigenaar);
  return map.isEmpty() ? QString() : map + QString::number(nummer) + QLatin1Char('/') + bestandsnaam;
}

// Formats a file time in local time, with the seconds rounded down to an even number and the
// milliseconds dropped: 10:15:37 becomes 10:15:36. An invalid time gives an empty string.
QString BestandenPanelTijd(const QDateTime& tijd) {
  if (!tijd.isValid())
    return {};
  QDateTime t = tijd.toLocalTime();
  const QTime tt = t.time();
  t.setTime(QTime(tt.hour(), tt.minute(), tt.second() - tt.second() % 2));
  return QLocale().toString(t, QLocale::ShortFormat);
}

TFrameBestandenPanel::TFrameBestandenPanel(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("FrameBestandenPanel"));
  // The table behind the grid. Laden fills it by field name, so a name changed here must change
  // there too, as well as in KolommenInrichten and the actions that read the focused row.
  FSelectie = std::make_unique<TMemTable>();
  FSelectie->AddField(QStringLiteral("Icoon"), ftString, 80);
  FSelectie->AddField(QStringLiteral("InvoerDatum"), ftDate);
  FSelectie->AddField(QStringLiteral("Beschrijving"), ftMemo);
  FSelectie->AddField(QStringLiteral("Naam PersoneelsLid"), ftString, 30);
  FSelectie->AddField(QStringLiteral("LastModified"), ftString, 30);
  FSelectie->AddField(QStringLiteral("FileType"), ftString, 30);
  FSelectie->AddField(QStringLiteral("LastOpened"), ftString, 30);
  FSelectie->AddField(QStringLiteral("FileName"), ftString, 255);
  FSelectie->AddField(QStringLiteral("Nummer"), ftInteger);
  FSelectie->AddField(QStringLiteral("Handelsbestand"), ftBoolean);
  FSelectie->AddField(QStringLiteral("DataSource"), ftInteger);
  FSelectie->AddField(QStringLiteral("Code"), ftString, 60);
  FSelectie->AddField(QStringLiteral("TName"), ftString, 30);
  FSelectie->AddField(QStringLiteral("contact"), ftString, 250);
  FSelectie->AddField(QStringLiteral("Datum Laatste Wijziging"), ftDate);
  // Read-only is the resting state; Laden lifts it while it fills the table and restores it on
  // both ways out.
  FSelectie->SetReadOnly(true);

  auto actie = [this](const char* naam, const char* tekst) {
    auto* a = new QAction(QString::fromUtf8(tekst), this);
    a->setObjectName(QString::fromLatin1(naam));
    return a;
  };
  Action_Nieuw = actie("Action_Nieuw", "Nieuw");
  Action_NieuwMetBijlage = actie("Action_NieuwMetBijlage", "Nieuw met bijlage");
  Action_Verwijderen = actie("Action_Verwijderen", "Verwijderen");
  Action_Bewerken = actie("Action_Bewerken", "Notitie bewerken");
  Action_Openen = actie("Action_Openen", "Bijlage openen");
  Action_HandelsdocumentenTonen = actie("Action_HandelsdocumentenTonen", "Handelsdocumenten tonen");
  Action_HandelsdocumentenTonen->setCheckable(true);
  Action_Documentenverslepen = actie("Action_Documentenverslepen", "Documenten verslepen");
  Action_Documentenverslepen->setCheckable(true);

  Grid = new TbrcxGrid(QStringLiteral("Grid_Bestanden"), this);
  View = Grid->AddView(QStringLiteral("Grid_BestandenDBTableView1"), FSelectie.get());
  View->Editing = false;
  View->setSelectionBehavior(QAbstractItemView::SelectRows);
  View->setSelectionMode(QAbstractItemView::SingleSelection);
  View->setTabKeyNavigation(false);
  // Lets eventFilter catch the Delete key while the grid has the focus.
  View->installEventFilter(this);
  connect(View, &QAbstractItemView::doubleClicked, this, [this] { DubbelKlik(); });

  auto* knoppen = new QHBoxLayout;
  // Makes a button that follows its action. The name is built from the action's name without its
  // first seven characters: "Action_Nieuw" gives "Button_Nieuw". A click triggers the action, and
  // the action's changed signal sets the button's enabled and checked state, so code changes the
  // action and not the button.
  auto knop = [this, knoppen](QAction* a) {
    auto* b = new QPushButton(a->text(), this);
    b->setObjectName(QStringLiteral("Button_") + a->objectName().mid(7));
    b->setAutoDefault(false);
    b->setCheckable(a->isCheckable());
    connect(b, &QPushButton::clicked, a, &QAction::trigger);
    connect(a, &QAction::changed, b, [a, b] {
      b->setEnabled(a->isEnabled());
      b->setChecked(a->isChecked());
    });
    knoppen->addWidget(b);
    return b;
  };
  knop(Action_Nieuw);
  knop(Action_NieuwMetBijlage);
  knop(Action_Bewerken);
  knop(Action_Openen);
  Button_Verwijderen = knop(Action_Verwijderen);
  knoppen->addStretch(1);
  knop(Action_HandelsdocumentenTonen);

  FDropGebied = new QWidget(this);
  FDropGebied->setObjectName(QStringLiteral("Panel_Drop"));
  auto* drop = new QVBoxLayout(FDropGebied);
  drop->setContentsMargins(0, 0, 0, 0);
  auto* strook = new QHBoxLayout;
  strook->addWidget(knop(Action_Documentenverslepen));
  // The helper puts the button in the lower row as well. It has to leave that row again, or two
  // layouts would both place it.
  knoppen->removeWidget(strook->itemAt(0)->widget());
  strook->addStretch(1);
  drop->addLayout(strook);
  auto* lijst = new TIntakeLijst(FDropGebied);
  DropLijst = lijst;
  DropLijst->setObjectName(QStringLiteral("ShellListView1"));
  DropLijst->setViewMode(QListView::ListMode);
  DropLijst->setFlow(QListView::LeftToRight);
  DropLijst->setWrapping(true);
  DropLijst->setContextMenuPolicy(Qt::NoContextMenu);
  DropLijst->setAcceptDrops(true);
  DropLijst->setDragDropMode(QAbstractItemView::DropOnly);
  DropLijst->setDefaultDropAction(Qt::CopyAction);
  DropLijst->hide();
  drop->addWidget(DropLijst, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Grid, 1);
  layout->addLayout(knoppen);
  layout->addWidget(FDropGebied);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // A single shot keeps intake passes from piling up: IntakeVerwerken starts the timer again
  // itself when it is done.
  Timer1->setSingleShot(true);
  Timer1->setInterval(kIntakeInterval);
  connect(Timer1, &QTimer::timeout, this, &TFrameBestandenPanel::IntakeVerwerken);

  connect(Action_Nieuw, &QAction::triggered, this, [this] { InsertDocument(true); });
  connect(Action_NieuwMetBijlage, &QAction::triggered, this, [this] { InsertDocument(false); });
  connect(Action_Bewerken, &QAction::triggered, this, &TFrameBestandenPanel::Action_BewerkenExecute);
  connect(Action_Openen, &QAction::triggered, this, &TFrameBestandenPanel::Action_OpenenExecute);
  connect(Action_Verwijderen, &QAction::triggered, this, &TFrameBestandenPanel::Action_VerwijderenExecute);
  // The check mark changes what Laden selects, so an active list is loaded again. An inactive one
  // picks the new state up at its next load.
  connect(Action_HandelsdocumentenTonen, &QAction::toggled, this, [this] {
    if (FActive)
      Refresh();
  });
  connect(Action_Documentenverslepen, &QAction::triggered, this,
          &TFrameBestandenPanel::Action_DocumentenverslepenExecute);

  FSelectieBron = std::make_unique<TDataSource>(FSelectie.get());
  // Moving to another row can change which actions apply, so they are worked out again on each
  // data change of the list.
  FSelectieBron->OnDataChange = [this](TDataSource&, TField*) { ActiesBijwerken(); };
  FIconDelegate = new TIconDelegate(View);
  Grid->Loaded();

  // The owner's name of customer rows is read through the second customer
  // table component.
  if (DataMod_Ord && DataMod_Ord->KlantenNG_Table && !DataMod_Ord->KlantenNG_Table->Active()) {
    // A failure to open this table is swallowed, so that the panel can still be built without it.
    try {
      DataMod_Ord->KlantenNG_Table->Open();
    } catch (const std::exception&) {
    }
  }
  Timer1->stop();
  // Puts the drop area in its closed state, with the height of the button strip. As it was not
  // open, no folder is purged.
  DropGebiedSluiten();
  ActiesBijwerken();
}

// The order matters. The follower goes first, so that a change of owner no longer calls into a
// panel being taken down. The grid is deleted by hand because its view uses FSelectie: as a child
// widget it would go only after the members, and so after its table.
TFrameBestandenPanel::~TFrameBestandenPanel() {
  Timer1->stop();
  FVolger.reset();
  if (FSelectie->Active())
    FSelectie->Close();
  if (DropGebiedOpen())
    DirPurge(IntakeMap(), false, true);
  delete Grid;
  Grid = nullptr;
}

QString TFrameBestandenPanel::IntakeMap() {
  return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + QStringLiteral("/br-draganddrop");
}

// The old follower is dropped before the new source is stored, so it cannot report on behalf of
// the former owner. Passing null leaves the panel without an owner.
void TFrameBestandenPanel::SetCodeDataSource(TDataSource* bron) {
  FVolger.reset();
  FCodeDataSource = bron;
  if (bron && bron->DataSet())
    FVolger = std::make_unique<TDataSetVolger>(
        bron->DataSet(), [this] { EigenaarVeranderd(); }, true);
}

// Reads the owner's number from the current record of the code data source. On false the argument
// keeps its value, which is why callers set it to -1 beforehand. A missing source, closed or empty
// data set, unknown field or null value all count as no owner.
bool TFrameBestandenPanel::EigenaarNummer(int& nummer) const {
  if (!FCodeDataSource || CodeDataField.isEmpty())
    return false;
  TDataSet* ds = FCodeDataSource->DataSet();
  if (!ds || !ds->Active() || ds->IsEmpty())
    return false;
  const TField* f = ds->FindField(CodeDataField);
  if (!f || f->IsNull())
    return false;
  nummer = f->AsInteger();
  return true;
}

// Called by the follower for changes in the owner's data set. It does nothing while the panel is
// inactive or hidden, or while a load or intake is running.
void TFrameBestandenPanel::EigenaarVeranderd() {
  if (!FActive || !isVisible() || CodeDataField.isEmpty() || FBezig)
    return;
  int nummer = -1;
  const bool heeft = EigenaarNummer(nummer);
  // A state change or an edit of the same owner leaves the list as it is.
  if ((heeft ? nummer : -1) == FGeladenEigenaar)
    return;
  SetActive(false);
  SetActive(true);
}

// Switching on always loads from the database. Switching off empties the list and forgets the
// loaded owner, so that a change of owner is not taken for the same one later.
void TFrameBestandenPanel::SetActive(bool aan) {
  FActive = aan;
  if (!aan) {
    if (FSelectie->Active())
      FSelectie->EmptyTable();
    FGeladenEigenaar = -1;
    ActiesBijwerken();
    return;
  }
  Laden();
}

// Reloads and returns to the row that had the focus. Its number is read first, because switching
// off empties the table.
void TFrameBestandenPanel::Refresh() {
  int focus = -1;
  if (FSelectie->Active() && !FSelectie->IsEmpty())
    focus = FSelectie->FieldByName(QStringLiteral("Nummer")).AsInteger();
  SetActive(false);
  SetActive(true);
  if (focus >= 0)
    FSelectie->Locate(QStringLiteral("Nummer"), {focus});
  ToonFocusRij();
}

// Fills the list for the current owner; without an owner it ends up empty. Trade documents are
// imported before the rows are selected, so that new ones appear in the same load.
void TFrameBestandenPanel::Laden() {
  if (!FSelectie->Active())
    FSelectie->Open();
  // Keeps the grid still while rows are added. Both ways out below must call EnableControls to
  // match.
  FSelectie->DisableControls();
  FSelectie->SetReadOnly(false);
  FSelectie->EmptyTable();
  // Stays -1 until the rows are in. After a failed load the next report from the follower
  // therefore differs from it and the load is tried again.
  FGeladenEigenaar = -1;
  int eigenaar = -1;
  if (DataMod_Ord && EigenaarNummer(eigenaar)) {
    FBezig = true;
    try {
      const QString code = QString::number(eigenaar);
      const QString tabel = TableName.isEmpty() ? QStringLiteral("Bestanden") : TableName;
      // The loop below reads the columns by position, from 0 for Nummer to 7 for Handelsbestand,
      // so a change in this order must be carried through there.
      const QString select =
          QStringLiteral(
              "SELECT Nummer, TName, Beschrijving, FileName, %1, InvoerDatum, %2, Handelsbestand FROM %3 "
              "WHERE DataSource = ? AND Code = ?")
              .arg(Q(QStringLiteral("Naam PersoneelsLid")), Q(QStringLiteral("Datum Laatste Wijziging")), Q(tabel));
      const QList<TDbValue> sleutel{static_cast<int>(DataSourceType), code};
      if (Action_HandelsdocumentenTonen->isChecked()) {
        QSet<QString> bekend;
        const TDbResult r = Db().Execute(
            QStringLiteral("SELECT FileName FROM %1 WHERE DataSource = ? AND Code = ? AND Handelsbestand = ?")
                .arg(Q(tabel)),
            {static_cast<int>(DataSourceType), code, true});
        // Rows written by older versions of the program keep "\\" in their
        // paths: the same file all the same.
        for (const auto& rij : r.rows)
          bekend.insert(rij[0].ToText().replace(QLatin1Char('\\'), QLatin1Char('/')));
        HandelsdocumentenImporteren(eigenaar, bekend);
      }
      // Without the check mark trade documents are left out. A null Handelsbestand then counts as
      // false, which a plain comparison in SQL would not do.
      const TDbResult r =
          Action_HandelsdocumentenTonen->isChecked()
              ? Db().Execute(select + QStringLiteral(" ORDER BY Nummer"), sleutel)
              : Db().Execute(
                    select + QStringLiteral(" AND (Handelsbestand IS NULL OR Handelsbestand = ?) ORDER BY Nummer"),
                    {static_cast<int>(DataSourceType), code, false});
      QString contact;
      if (DataSourceType == dsKlanten) {
        const TDbResult k = Db().Execute(
            QStringLiteral("SELECT Bedrijfsnaam, Contactpersoon FROM Klanten WHERE Nummer = ?"), {eigenaar});
        if (!k.rows.empty())
          contact = k.rows[0][0].ToText() + QStringLiteral(" - ") + k.rows[0][1].ToText();
      }
      static QMimeDatabase mime;
      for (const auto& rij : r.rows) {
        const int nummer = static_cast<int>(rij[0].ToInt64());
        const QString bestandsnaam = rij[3].ToText();
        const bool handels = rij[7].ToBool();
        FSelectie->Append();
        auto zet = [this](const char* veld, const TDbValue& v) {
          FSelectie->FieldByName(QString::fromLatin1(veld)).SetValue(v);
        };
        zet("Nummer", nummer);
        zet("TName", rij[1]);
        zet("Beschrijving", rij[2]);
        zet("FileName", rij[3]);
        zet("Naam PersoneelsLid", rij[4]);
        zet("InvoerDatum", rij[5]);
        zet("Datum Laatste Wijziging", rij[6]);
        zet("Handelsbestand", handels);
        zet("DataSource", static_cast<int>(DataSourceType));
        zet("Code", code);
        if (DataSourceType == dsKlanten)
          zet("contact", contact);
        // A row without a file name is a note. It gets a type and an icon, and the date of its
        // last change, but no file times.
        if (bestandsnaam.isEmpty()) {
          zet("FileType", WoordSnelVertalen(QString::fromLatin1(kNotitie)));
          zet("LastOpened", QLocale().toString(rij[6].ToDate(), QLocale::ShortFormat));
          zet("Icoon", QString::fromLatin1(kIconNotitie));
        } else {
          const QString pad = BestandenPanelPad(DataSourceType, code, nummer, bestandsnaam, handels);
          const QFileInfo info(pad);
          // When the file is missing the type stays empty. ActiesBijwerken and DubbelKlik use that
          // as the sign that there is nothing to open.
          if (!pad.isEmpty() && info.isFile()) {
            // Cut to the 30 characters the field holds.
            zet("FileType", mime.mimeTypeForFile(info).comment().left(30));
            const QDateTime geboren = info.birthTime();
            // Not every file system keeps a birth time; without one the time of the last metadata
            // change is used. The time of the last write goes into LastOpened.
            zet("LastModified", BestandenPanelTijd(geboren.isValid() ? geboren : info.metadataChangeTime()));
            zet("LastOpened", BestandenPanelTijd(info.lastModified()));
            zet("Icoon", IconNaam(pad));
          }
        }
        FSelectie->Post();
      }
      FGeladenEigenaar = eigenaar;
    } catch (const std::exception& e) {
      // A row that was being filled when the error came is cancelled before the table becomes
      // read-only again.
      if (FSelectie->State() == dsInsert)
        FSelectie->Cancel();
      // Released before the message is shown, because the panel can receive events while a dialog
      // is open.
      FBezig = false;
      FSelectie->SetReadOnly(true);
      FSelectie->EnableControls();
      ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
      return;
    }
    FBezig = false;
  }
  // Read-only and the first row are set before the grid is switched on again, so that it sees the
  // finished list at once.
  FSelectie->SetReadOnly(true);
  FSelectie->First();
  FSelectie->EnableControls();
  KolommenInrichten();
  ActiesBijwerken();
}

// Hides all columns first and then shows five, so the result does not depend on what was visible
// before. The two arrays belong together by position.
void TFrameBestandenPanel::KolommenInrichten() {
  static const char* const getoond[] = {"Icoon", "InvoerDatum", "Beschrijving", "Naam PersoneelsLid", "LastModified"};
  static const char* const bijschrift[] = {" ", "Datum", "Notitie", "Ingevoerd door", "Laatst gewijzigd"};
  for (const QString& veld : View->ColumnFields())
    View->SetColumnVisible(veld, false);
  for (int i = 0; i < 5; ++i) {
    const QString veld = QString::fromLatin1(getoond[i]);
    View->SetColumnVisible(veld, true);
    View->SetColumnCaption(veld, i == 0 ? QStringLiteral(" ") : WoordSnelVertalen(QString::fromLatin1(bijschrift[i])));
  }
  const int icoon = View->ColumnOfField(QStringLiteral("Icoon"));
  if (icoon >= 0) {
    View->setItemDelegateForColumn(icoon, FIconDelegate);
    View->setColumnWidth(icoon, 28);
  }
  const int notitie = View->ColumnOfField(QStringLiteral("Beschrijving"));
  // A minimum, not a fixed width: a column of 300 stays at 300, one of 100 becomes 260.
  if (notitie >= 0 && View->columnWidth(notitie) < 260)
    View->setColumnWidth(notitie, 260);
  static const char* const verborgen[][2] = {
      {"FileType", "Type"}, {"LastOpened", "Laatst geopend"}, {"FileName", "Bestandsnaam"}};
  for (const auto& v : verborgen)
    View->SetColumnCaption(QString::fromLatin1(v[0]), WoordSnelVertalen(QString::fromLatin1(v[1])));
}

// Registers archived trade documents that have no row yet. The path relative to the administration
// folder is the key: with "/adm" as that folder, "/adm/x/1.pdf" becomes "x/1.pdf". That is also
// what is stored, so the next load recognises it and adds no second row.
void TFrameBestandenPanel::HandelsdocumentenImporteren(int eigenaar, const QSet<QString>& bekend) {
  const QString admin = AdminFolderExpanded();
  if (admin.isEmpty())
    return;
  QSet<QString> gezien = bekend;
  for (const rHandelsdocumentSoort& soort : HandelsdocumentSoorten(DataSourceType, eigenaar)) {
    if (soort.map.isEmpty() || !QFileInfo(soort.map).isDir())
      continue;
    QDirIterator it(soort.map, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString pad = it.next();
      if (!IsHandelsdocument(DataSourceType, pad))
        continue;
      const QString relatief = QDir(admin).relativeFilePath(pad);
      if (gezien.contains(relatief))
        continue;
      // Also remembers what this pass has added, so a file reached through the folders of two
      // kinds is registered once.
      gezien.insert(relatief);
      const QFileInfo info(pad);
      DataMod_Ord->ContactMomentToevoegen(DataSourceType, eigenaar,
                                          WoordSnelVertalen(soort.label) + QStringLiteral(": ") + info.fileName(),
                                          NaamPersoneelslid, relatief, true, info.lastModified());
    }
  }
}

void TFrameBestandenPanel::ActiesBijwerken() {
  const bool rij = FSelectie->Active() && !FSelectie->IsEmpty();
  QString type;
  if (rij)
    type = FSelectie->FieldByName(QStringLiteral("FileType")).AsString();
  Action_Bewerken->setEnabled(rij);
  // Opening needs both a name and a type. A note has a type but no name; a row whose file is
  // missing has a name but no type.
  Action_Openen->setEnabled(rij && !type.isEmpty() &&
                            !FSelectie->FieldByName(QStringLiteral("FileName")).AsString().isEmpty());
  Action_Verwijderen->setEnabled(rij);
}

void TFrameBestandenPanel::ToonFocusRij() {
  if (!FSelectie->Active() || FSelectie->IsEmpty())
    return;
  const QModelIndex i = View->currentIndex();
  if (i.isValid())
    View->scrollTo(i);
}

// Uses the code and number stored in the row, not the owner's current record, so the path belongs
// to the row on screen.
QString TFrameBestandenPanel::FocusPad() const {
  if (!FSelectie->Active() || FSelectie->IsEmpty())
    return {};
  return BestandenPanelPad(DataSourceType, FSelectie->FieldByName(QStringLiteral("Code")).AsString(),
                           FSelectie->FieldByName(QStringLiteral("Nummer")).AsInteger(),
                           FSelectie->FieldByName(QStringLiteral("FileName")).AsString(),
                           FSelectie->FieldByName(QStringLiteral("Handelsbestand")).AsBoolean());
}

// Adds a note, or an attachment with a description. Cancelling the file choice or the description
// stops it before anything is stored.
void TFrameBestandenPanel::InsertDocument(bool notitie) {
  int eigenaar = -1;
  if (!DataMod_Ord || !EigenaarNummer(eigenaar))
    return;
  QString bestand;
  if (!notitie) {
    TBROpenDialog kies(QString(), ocdtDefault, QString(), false);
    if (!kies.Execute(false))
      return;
    bestand = ExpandCompanyFolderMacro(kies.fFileName);
  }
  QString tekst;
  if (!DocumentOmschrijvingVragen(notitie, tekst))
    return;
  DataMod_Ord->ContactMomentToevoegen(DataSourceType, eigenaar, tekst, NaamPersoneelslid, bestand, false, QDateTime());
  if (FActive) {
    Refresh();
    // Refresh has gone back to the row that had the focus before, so the owner's highest number is
    // looked up to move to the new one.
    const int hoogste =
        static_cast<int>(Db().Execute(QStringLiteral("SELECT MAX(Nummer) FROM %1 WHERE DataSource = ? AND Code = ?")
                                          .arg(Q(TableName.isEmpty() ? QStringLiteral("Bestanden") : TableName)),
                                      {static_cast<int>(DataSourceType), QString::number(eigenaar)})
                             .Scalar()
                             .ToInt64());
    FSelectie->Locate(QStringLiteral("Nummer"), {hoogste});
    ToonFocusRij();
  }
}

void TFrameBestandenPanel::Action_BewerkenExecute() {
  if (!FSelectie->Active() || FSelectie->IsEmpty())
    return;
  const QString oud = FSelectie->FieldByName(QStringLiteral("Beschrijving")).AsString();
  const int nummer = FSelectie->FieldByName(QStringLiteral("Nummer")).AsInteger();
  const QString code = FSelectie->FieldByName(QStringLiteral("Code")).AsString();
  const QString tnaam = FSelectie->FieldByName(QStringLiteral("TName")).AsString();
  QString tekst = oud;
  // An unchanged text is treated like a cancel, so the date of the last change is not touched for
  // nothing.
  if (!DocumentOmschrijvingVragen(true, tekst) || tekst == oud)
    return;
  const QString tabel = TableName.isEmpty() ? QStringLiteral("Bestanden") : TableName;
  // TName is passed twice: once to compare, once to let an empty text match a null. With a null in
  // the database and '' from the row, the second half of the condition finds the record.
  Db().Execute(QStringLiteral("UPDATE %1 SET Beschrijving = ?, %2 = ? WHERE DataSource = ? AND Code = ? AND "
                              "Nummer = ? AND (TName = ? OR (TName IS NULL AND ? = ''))")
                   .arg(Q(tabel), Q(QStringLiteral("Datum Laatste Wijziging"))),
               {tekst, QDate::currentDate(), static_cast<int>(DataSourceType), code, nummer, tnaam, tnaam});
  Refresh();
}

void TFrameBestandenPanel::Action_OpenenExecute() {
  if (!FSelectie->Active() || FSelectie->IsEmpty())
    return;
  if (FSelectie->FieldByName(QStringLiteral("FileName")).AsString().isEmpty())
    return;
  const QString pad = FocusPad();
  if (pad.isEmpty() || pad == QLatin1String(kNotitie) || !QFileInfo(pad).isFile())
    return;
  // An archived attachment is shown, never changed through the program it
  // opens in.
  QFile::setPermissions(pad, QFile::permissions(pad) & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                                         QFileDevice::WriteGroup | QFileDevice::WriteOther));
  OpenFile(pad);
}

void TFrameBestandenPanel::Action_VerwijderenExecute() {
  if (!FSelectie->Active() || FSelectie->IsEmpty() || !DataMod_Ord)
    return;
  // The Delete key reaches the action while the grid has the focus, a click while the button has
  // it; triggered with the focus elsewhere, nothing is deleted.
  if (!View->hasFocus() && !Button_Verwijderen->hasFocus())
    return;
  const int nummer = FSelectie->FieldByName(QStringLiteral("Nummer")).AsInteger();
  const QString code = FSelectie->FieldByName(QStringLiteral("Code")).AsString();
  const QString tnaam = FSelectie->FieldByName(QStringLiteral("TName")).AsString();
  const bool handels = FSelectie->FieldByName(QStringLiteral("Handelsbestand")).AsBoolean();
  const QString bestandsnaam = FSelectie->FieldByName(QStringLiteral("FileName")).AsString();
  // The question is skipped when the delete dialog already holds a permission or is on screen;
  // otherwise a refusal ends the action here.
  const bool toestemming = VerwijderUitDB_OrdDialoog && VerwijderUitDB_OrdDialoog->PermissionToDelete;
  if (!toestemming && !VerwijderDialoogZichtbaar() &&
      !SuccesfulDeletionOfRecord(tItemsToDelete::Bestanden, FSelectie.get()))
    return;
  const QString tabel = TableName.isEmpty() ? QStringLiteral("Bestanden") : TableName;
  {
    TVerwijderRonde ronde;
    VerwijderTransactieStarten(Db());
    Db().Execute(QStringLiteral("DELETE FROM %1 WHERE DataSource = ? AND Code = ? AND Nummer = ? AND "
                                "(TName = ? OR (TName IS NULL AND ? = ''))")
                     .arg(Q(tabel)),
                 {static_cast<int>(DataSourceType), code, nummer, tnaam, tnaam});
    // A trade document's row only points at the archived document, which
    // stays; an attachment's copy and its folder go after the commit.
    if (!handels && !bestandsnaam.isEmpty()) {
      const QString pad = BestandenPanelPad(DataSourceType, code, nummer, bestandsnaam, false);
      if (!pad.isEmpty()) {
        // An attachment has a folder of its own, named after its number, so the whole folder goes:
        // for ".../57/brief.pdf" that is ".../57". The path is copied into the function because
        // that runs later.
        const QString map = QFileInfo(pad).absolutePath();
        NaVerwijderen([map] { DirPurge(map, false, true); });
      }
    }
    ronde.Einde(true);
  }
  // Outside the block, so the round and its transaction have ended before the list is read again.
  Refresh();
}

// Opens the file when there is one to open. A note, or a row whose file is missing, opens the
// description instead.
void TFrameBestandenPanel::DubbelKlik() {
  if (!FSelectie->Active() || FSelectie->IsEmpty())
    return;
  const QString type = FSelectie->FieldByName(QStringLiteral("FileType")).AsString();
  if (!FSelectie->FieldByName(QStringLiteral("FileName")).AsString().isEmpty() && !type.isEmpty())
    Action_OpenenExecute();
  else
    Action_BewerkenExecute();
}

bool TFrameBestandenPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == View && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
    // Goes through the action, so on an empty list, where it is disabled, the key has no effect.
    // The key is consumed either way.
    Action_Verwijderen->trigger();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// --- the drop area ------------------------------------------------------------------

bool TFrameBestandenPanel::DropGebiedOpen() const {
  // The list counts as invisible while the whole panel is hidden, so the model is tested as well.
  // The height test lies just under the open height of 75.
  return DropLijst->isVisible() || FDropGebied->height() > 69 || FIntakeModel != nullptr;
}

void TFrameBestandenPanel::Action_DocumentenverslepenExecute() {
  // Goes by the model and not by the check mark, which has already flipped by the time the action
  // reports its trigger.
  if (FIntakeModel)
    DropGebiedSluiten();
  else
    DropGebiedOpenen();
}

void TFrameBestandenPanel::DropGebiedOpenen() {
  const QString map = IntakeMap();
  if (!ForceFolder(map))
    return;
  // Folders and links left in the intake folder are reported again after the area is reopened.
  FGemeld.clear();
  FIntakeModel = new QFileSystemModel(this);
  FIntakeModel->setFilter(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
  FIntakeModel->setReadOnly(true);
  DropLijst->setModel(FIntakeModel);
  DropLijst->setRootIndex(FIntakeModel->setRootPath(map));
  static_cast<TIntakeLijst*>(DropLijst)->Map = map;
  DropLijst->show();
  FDropGebied->setFixedHeight(kDropGebiedOpen);
  FWatcher = new QFileSystemWatcher({map}, this);
  connect(FWatcher, &QFileSystemWatcher::directoryChanged, this, [this] {
    // During an intake pass nothing is started, as the pass starts the timer itself at its end.
    if (!FBezig)
      Timer1->start(kIntakeNaWijziging);
  });
  // Sets the mark without a loop: setChecked does not send triggered, the signal that leads to
  // opening and closing.
  Action_Documentenverslepen->setChecked(true);
  Timer1->start(kIntakeInterval);
}

void TFrameBestandenPanel::DropGebiedSluiten() {
  Timer1->stop();
  // The watcher goes before the purge below, which would otherwise count as a change in the folder
  // and start the timer.
  delete FWatcher;
  FWatcher = nullptr;
  DropLijst->hide();
  // The view lets go of the model before that is deleted.
  DropLijst->setModel(nullptr);
  const bool wasOpen = FIntakeModel != nullptr;
  delete FIntakeModel;
  FIntakeModel = nullptr;
  // The button strip must stay the first item in this layout, as its height becomes that of the
  // closed area.
  FDropGebied->setFixedHeight(FDropGebied->layout()->itemAt(0)->sizeHint().height());
  Action_Documentenverslepen->setChecked(false);
  if (wasOpen)
    DirPurge(IntakeMap(), false, true);
}

// Registers the files in the intake folder for the current owner. The owner is read once at the
// start, so one pass puts its files under a single number.
void TFrameBestandenPanel::IntakeVerwerken() {
  Timer1->stop();
  if (FBezig || !FIntakeModel)
    return;
  int eigenaar = -1;
  if (!DataMod_Ord || !EigenaarNummer(eigenaar)) {
    // Without an owner the files stay where they are and wait for a later pass.
    Timer1->start(kIntakeInterval);
    return;
  }
  FBezig = true;
  bool nieuw = false;
  QStringList gemeld;
  {
    TBusyCursor busy;
    const QDir map(IntakeMap());
    const QFileInfoList items =
        map.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& item : items) {
      const QString naam = item.fileName();
      if (item.isSymLink() || item.isDir() || !item.isFile()) {
        // Only files are registered: a folder (or a link) stays where the
        // user put it, and is told about once.
        if (!FGemeld.contains(naam)) {
          FGemeld.insert(naam);
          gemeld << naam;
        }
        continue;
      }
      // A file that is not readable yet, or has gone since the folder was listed, is passed over;
      // if it is still there the next pass tries again.
      if (!item.isReadable() || !QFileInfo::exists(item.filePath()))
        continue;
      // The program reads "\" in a path as a separator: such a name is
      // cleaned here first, in the program's own folder; the description
      // keeps the name as it was dropped.
      QString pad = item.filePath();
      if (naam.contains(QLatin1Char('\\'))) {
        // "a\b.txt" becomes "a_b.txt". If that name is taken or the renaming fails, the file is
        // left for a later pass instead of overwriting another.
        const QString schoon = map.filePath(QString(naam).replace(QLatin1Char('\\'), QLatin1Char('_')));
        if (QFileInfo::exists(schoon) || !QFile::rename(pad, schoon))
          continue;
        pad = schoon;
      }
      try {
        const bool gelukt = DataMod_Ord->ContactMomentToevoegen(DataSourceType, eigenaar, naam, NaamPersoneelslid, pad,
                                                                false, QDateTime());
        // The dropped file goes only once its copy is in the archive.
        if (gelukt)
          QFile::remove(pad);
        nieuw = true;
      } catch (const std::exception&) {
        // One entry's failure does not stop the others.
      }
    }
  }
  // Released before Refresh, as Laden sets and clears the flag itself.
  FBezig = false;
  if (nieuw && FActive)
    Refresh();
  if (!gemeld.isEmpty())
    ShowMessageDialog(QString(), 31860, gemeld.join(QStringLiteral(", ")), QString(), kMsgInformatie);
  // Tested again because the area may have been closed while the message was open; the timer must
  // not start then.
  if (FIntakeModel)
    Timer1->start(kIntakeInterval);
}

}  // namespace brevanto
