/*
 * Shows the company library as a folder tree with a file list, and adds, opens and deletes files,
 * makes folders and, in choosing mode, hands one file to the caller. The free functions guard the
 * names and keep paths inside the library by comparing them with links resolved; the dialog passes
 * them Bibliotheek, the resolved root that its constructor sets. GekozenMap and GekozenBestand
 * check the selection again at each command. The chosen file leaves through the global
 * BedrijfsbibliotheekGekozenBestand, which the next dialog clears, so it has to be read before
 * then.
 */
#include "relations/D_Bedrijfsbibliotheek.h"

#include "data/administrations/U_Mappen.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_files.h"
#include "platform/ui/U_KnoppenRij.h"
#include "relations/U_DataMod_Print.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListView>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace brevanto {

namespace {

// A path that exists, or the path of a folder that exists with one more
// name, with the links followed.
QString Canoniek(const QString& pad) {
  // For an existing /lib, a new /lib/a.txt gives the resolved /lib plus "/a.txt". With /lib/x
  // missing, /lib/x/a.txt gives an empty string, which callers take as a refusal. A link whose
  // target is gone counts as not existing and keeps its own name.
  const QFileInfo info(pad);
  if (info.exists())
    return info.canonicalFilePath();
  const QString ouder = QFileInfo(info.absolutePath()).canonicalFilePath();
  return ouder.isEmpty() ? QString() : ouder + QLatin1Char('/') + info.fileName();
}

// Files are copied in pieces of 1,048,576 bytes, so a large one is not held in memory whole.
constexpr int kBlok = 1 << 20;

}  // namespace

// Filled only by Action_AccepterenExecute; still empty after the dialog means nothing was chosen.
QString BedrijfsbibliotheekGekozenBestand;
bool BedrijfsbibliotheekKiezen = false;

bool BibliotheekNaamToegestaan(const QString& naam) {
  // The leading dot refuses hidden names too, such as ".profile".
  if (naam.isEmpty() || naam == QLatin1String(".") || naam == QLatin1String("..") || naam.startsWith(u'.'))
    return false;
  // Both separators are refused on each platform, so a name can't carry a path. The length counts
  // UTF-8 bytes, not characters: 200 times "é" is 400 bytes and is refused.
  if (naam.contains(u'/') || naam.contains(u'\\') || naam.toUtf8().size() > 255)
    return false;
  for (const QChar c : naam)
    if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
      return false;
  // A name with spaces at either end, such as "map ", is refused rather than trimmed.
  return naam.trimmed() == naam;
}

// Both sides are resolved first, so ".." and links are judged by where they lead. A library or a
// parent folder that doesn't exist gives false.
bool BinnenBibliotheek(const QString& bibliotheek, const QString& pad) {
  const QString basis = QFileInfo(bibliotheek).canonicalFilePath();
  const QString doel = Canoniek(pad);
  if (basis.isEmpty() || doel.isEmpty())
    return false;
  // The library itself counts as inside. The added slash keeps neighbours out: /data/lib2/a starts
  // with /data/lib, but not with /data/lib/.
  return doel == basis || doel.startsWith(basis + QLatin1Char('/'));
}

// Returns the path of the copy, or an empty string with the reason in fout. A regular file that
// already has the name is replaced without a question.
QString BibliotheekBestandKopieren(const QString& bibliotheek, const QString& bron, const QString& map, QString& fout) {
  const QString naam = QFileInfo(bron).fileName();
  if (!BibliotheekNaamToegestaan(naam)) {
    fout = QStringLiteral("name refused");
    return {};
  }
  const QString doel = QDir(map).filePath(naam);
  // The folder and the target are tested separately, because an existing target can itself be a
  // link that leads elsewhere. The last test refuses a target that resolves to the library folder.
  if (!BinnenBibliotheek(bibliotheek, map) || !BinnenBibliotheek(bibliotheek, doel) ||
      Canoniek(doel) == Canoniek(bibliotheek)) {
    fout = QStringLiteral("outside the library");
    return {};
  }
  QFile in(bron);
  if (!in.open(QIODevice::ReadOnly)) {
    fout = in.errorString();
    return {};
  }
  // A link in the library's place is replaced by the file, never followed
  // out of the library.
  QSaveFile uit(QFileInfo(doel).isSymLink() ? doel : Canoniek(doel));
  // When no temporary file can be made, open() fails instead of writing straight into the target,
  // so an existing file is never left half overwritten.
  uit.setDirectWriteFallback(false);
  if (!uit.open(QIODevice::WriteOnly)) {
    fout = uit.errorString();
    return {};
  }
  QByteArray blok;
  // An empty block means the end of the file or a read error; the check after the loop tells them
  // apart.
  while (!(blok = in.read(kBlok)).isEmpty()) {
    if (uit.write(blok) != blok.size()) {
      fout = uit.errorString();
      uit.cancelWriting();
      return {};
    }
  }
  // Without this check a source that breaks off halfway would be committed as a complete copy.
  if (in.error() != QFileDevice::NoError) {
    fout = in.errorString();
    uit.cancelWriting();
    return {};
  }
  // Only here does the copy appear under its own name; until then the data sits in a temporary
  // file.
  if (!uit.commit()) {
    fout = uit.errorString();
    return {};
  }
  return doel;
}

// Makes one level at a time: the parent has to be there, and the name can't hold a separator.
bool BibliotheekMapMaken(const QString& bibliotheek, const QString& ouder, const QString& naam, QString& fout) {
  if (!BibliotheekNaamToegestaan(naam)) {
    fout = QStringLiteral("name refused");
    return false;
  }
  const QString doel = QDir(ouder).filePath(naam);
  if (!QFileInfo(ouder).isDir() || !BinnenBibliotheek(bibliotheek, ouder) || !BinnenBibliotheek(bibliotheek, doel)) {
    fout = QStringLiteral("outside the library");
    return false;
  }
  // mkdir would fail on an existing name as well; testing first gives that case its own reason.
  if (QFileInfo::exists(doel)) {
    fout = QStringLiteral("exists");
    return false;
  }
  if (!QDir(ouder).mkdir(naam)) {
    fout = QStringLiteral("cannot be made");
    return false;
  }
  return true;
}

TBedrijfsbibliotheek_Dialoog::TBedrijfsbibliotheek_Dialoog(QWidget* owner, bool kiezen) : QDialog(owner) {
  setObjectName(QStringLiteral("Bedrijfsbibliotheek_Dialoog"));
  setWindowTitle(QStringLiteral("Bedrijfsbibliotheek"));
  BedrijfsbibliotheekGekozenBestand.clear();
  const QString map = GeefMapLibrary();
  // The folder is made before its path is resolved, because canonicalFilePath gives an empty
  // string for a missing one. With an empty Bibliotheek, BinnenBibliotheek refuses every path.
  QDir().mkpath(map);
  Bibliotheek = QFileInfo(map).canonicalFilePath();

  // The filter belongs to the model, so folders and files each need their own. An index of one
  // means nothing to the other, and a path carries the folder across.
  Model_Mappen = new QFileSystemModel(this);
  Model_Mappen->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  Model_Mappen->setRootPath(Bibliotheek);
  Model_Bestanden = new QFileSystemModel(this);
  Model_Bestanden->setFilter(QDir::Files | QDir::NoDotAndDotDot);
  Model_Bestanden->setRootPath(Bibliotheek);

  Tree_Mappen = new QTreeView(this);
  Tree_Mappen->setObjectName(QStringLiteral("Tree_Mappen"));
  Tree_Mappen->setModel(Model_Mappen);
  Tree_Mappen->setRootIndex(Model_Mappen->index(Bibliotheek));
  // Leaves just the name column.
  for (int kolom = 1; kolom < Model_Mappen->columnCount(); ++kolom)
    Tree_Mappen->hideColumn(kolom);
  Tree_Mappen->header()->hide();
  Tree_Mappen->setContextMenuPolicy(Qt::NoContextMenu);
  List_Bestanden = new QListView(this);
  List_Bestanden->setObjectName(QStringLiteral("List_Bestanden"));
  List_Bestanden->setModel(Model_Bestanden);
  List_Bestanden->setRootIndex(Model_Bestanden->index(Bibliotheek));
  List_Bestanden->setSelectionMode(QAbstractItemView::SingleSelection);
  List_Bestanden->setEditTriggers(QAbstractItemView::NoEditTriggers);

  const auto knop = [this](const QString& tekst, const char* naam) { return DialoogKnop(tekst, naam, this); };
  Button_Toevoegen = knop(QStringLiteral("Bestand &toevoegen"), "Button_Toevoegen");
  Button_Verwijderen = knop(QStringLiteral("&Verwijderen"), "Button_Verwijderen");
  Button_Openen = knop(QStringLiteral("&Openen"), "Button_Openen");
  Button_NieuweMap = knop(QStringLiteral("Nieuwe &map"), "Button_NieuweMap");
  Button_Accepteren = knop(QStringLiteral("A&ccepteren"), "Button_Accepteren");
  Button_Sluiten = knop(QStringLiteral("&Sluiten"), "Button_Sluiten");
  // This visibility also records the mode: the double-click handler reads it to choose between
  // accepting and opening.
  Button_Accepteren->setVisible(kiezen);
  // Enter accepts in choosing mode and closes the window otherwise.
  QPushButton* standaard = kiezen ? Button_Accepteren : Button_Sluiten;
  standaard->setDefault(true);
  standaard->setAutoDefault(true);

  auto* splitter = new QSplitter(this);
  splitter->addWidget(Tree_Mappen);
  splitter->addWidget(List_Bestanden);
  splitter->setStretchFactor(1, 2);
  auto* acties = new QHBoxLayout;
  for (QPushButton* b : {Button_Toevoegen, Button_Verwijderen, Button_Openen, Button_NieuweMap})
    acties->addWidget(b);
  acties->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(acties);
  layout->addWidget(splitter, 1);
  layout->addLayout(KnoppenRij({Button_Accepteren, Button_Sluiten}));
  setMinimumSize(520, 360);
  resize(760, 480);

  // Connected after setModel, because that call gives the view a new selection model and a
  // connection to the old one would stay silent.
  connect(Tree_Mappen->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
    const QString map = i.isValid() ? Model_Mappen->filePath(i) : Bibliotheek;
    // setRootPath makes the model load and watch the folder and returns its index, which the list
    // needs as its root.
    List_Bestanden->setRootIndex(Model_Bestanden->setRootPath(map));
    KnoppenBijwerken();
  });
  connect(List_Bestanden->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { KnoppenBijwerken(); });
  connect(List_Bestanden, &QAbstractItemView::doubleClicked, this, [this] {
    if (Button_Accepteren->isVisible())
      Action_AccepterenExecute();
    else
      Action_OpenenExecute();
  });
  connect(Button_Toevoegen, &QPushButton::clicked, this, &TBedrijfsbibliotheek_Dialoog::Action_ToevoegenExecute);
  connect(Button_Verwijderen, &QPushButton::clicked, this, &TBedrijfsbibliotheek_Dialoog::Action_VerwijderenExecute);
  connect(Button_Openen, &QPushButton::clicked, this, &TBedrijfsbibliotheek_Dialoog::Action_OpenenExecute);
  connect(Button_NieuweMap, &QPushButton::clicked, this, &TBedrijfsbibliotheek_Dialoog::Action_NieuweMapExecute);
  connect(Button_Accepteren, &QPushButton::clicked, this, &TBedrijfsbibliotheek_Dialoog::Action_AccepterenExecute);
  connect(Button_Sluiten, &QPushButton::clicked, this, &TBedrijfsbibliotheek_Dialoog::reject);
  // No file is chosen yet, so this starts with the three file buttons disabled.
  KnoppenBijwerken();
  Tree_Mappen->setFocus();
}

// Falls back to the library itself when nothing is selected or the selected folder is a link that
// leads out of it.
QString TBedrijfsbibliotheek_Dialoog::GekozenMap() const {
  const QModelIndex i = Tree_Mappen->currentIndex();
  const QString map = i.isValid() ? Model_Mappen->filePath(i) : Bibliotheek;
  return BinnenBibliotheek(Bibliotheek, map) ? map : Bibliotheek;
}

QString TBedrijfsbibliotheek_Dialoog::GekozenBestand() const {
  const QModelIndex i = List_Bestanden->currentIndex();
  if (!i.isValid())
    return {};
  const QString bestand = Model_Bestanden->filePath(i);
  // Empty as well when the file has vanished since it was listed or resolves to a place outside
  // the library.
  return QFileInfo(bestand).isFile() && BinnenBibliotheek(Bibliotheek, bestand) ? bestand : QString();
}

void TBedrijfsbibliotheek_Dialoog::MapKiezen(const QString& map) {
  if (!BinnenBibliotheek(Bibliotheek, map))
    return;
  const QModelIndex i = Model_Mappen->index(map);
  Tree_Mappen->setCurrentIndex(i);
  // Set here too, because the tree sends no signal when the folder was already current. A folder
  // the model doesn't know shows the library instead.
  List_Bestanden->setRootIndex(Model_Bestanden->setRootPath(i.isValid() ? map : Bibliotheek));
  KnoppenBijwerken();
}

// Adding and making a folder need only a folder, and GekozenMap always gives one, so those two
// buttons are left alone.
void TBedrijfsbibliotheek_Dialoog::KnoppenBijwerken() {
  const bool bestand = !GekozenBestand().isEmpty();
  Button_Verwijderen->setEnabled(bestand);
  Button_Openen->setEnabled(bestand);
  Button_Accepteren->setEnabled(bestand);
}

void TBedrijfsbibliotheek_Dialoog::Action_ToevoegenExecute() {
  TBROpenDialog dialoog(QString(), ocdtDefault, QStringLiteral("Bestand toevoegen"), true);
  if (!dialoog.Execute(false))
    return;
  BestandenToevoegen(dialoog.fFiles);
}

void TBedrijfsbibliotheek_Dialoog::BestandenToevoegen(const QStringList& bestanden) {
  // The folder is read once, so all files of one call go to the same place.
  const QString map = GekozenMap();
  QStringList mislukt;
  {
    TBusyCursor busy;
    for (const QString& bron : bestanden) {
      QString fout;
      // A refused file doesn't stop the rest. The failures are gathered for one message, for
      // instance "a.pdf (outside the library), .b (name refused)".
      if (BibliotheekBestandKopieren(Bibliotheek, bron, map, fout).isEmpty())
        mislukt << QFileInfo(bron).fileName() + QStringLiteral(" (") + fout + QLatin1Char(')');
    }
  }
  if (!mislukt.isEmpty())
    ShowMessageDialog(windowTitle(), 32131, mislukt.join(QStringLiteral(", ")), QString(), kMsgWaarschuwing);
  KnoppenBijwerken();
}

void TBedrijfsbibliotheek_Dialoog::Action_VerwijderenExecute() {
  const QString bestand = GekozenBestand();
  if (bestand.isEmpty() || !QFileInfo::exists(bestand))
    return;
  if (!DeleteToRecycleBin(bestand))
    ShowMessageDialog(windowTitle(), 32132, QFileInfo(bestand).fileName(), QString(), kMsgWaarschuwing);
  KnoppenBijwerken();
}

void TBedrijfsbibliotheek_Dialoog::Action_OpenenExecute() {
  const QString bestand = GekozenBestand();
  if (!bestand.isEmpty())
    OpenFile(bestand);
}

void TBedrijfsbibliotheek_Dialoog::Action_NieuweMapExecute() {
  const QString ouder = GekozenMap();
  QString naam;
  InputBoxWithFormatShort(QStringLiteral("Nieuwe map"), QString(), QStringLiteral("Naam map"), QString(), ifAnyText,
                          false, false, QString(), naam);
  // An empty name ends the command without a message.
  if (naam.isEmpty())
    return;
  QString fout;
  // The reason in fout is not shown; the message gives only the name.
  if (!BibliotheekMapMaken(Bibliotheek, ouder, naam, fout)) {
    ShowMessageDialog(windowTitle(), 32130, naam, QString(), kMsgWaarschuwing);
    return;
  }
  // Selects the new folder, so files added next go into it.
  MapKiezen(QDir(ouder).filePath(naam));
}

void TBedrijfsbibliotheek_Dialoog::Action_AccepterenExecute() {
  const QString bestand = GekozenBestand();
  if (bestand.isEmpty())
    return;
  // Set before done(), so the caller finds the path as soon as the dialog returns.
  BedrijfsbibliotheekGekozenBestand = bestand;
  done(kMrOk);
}

// Escape and the window's close button end up here as well as Sluiten, and the global stays empty.
void TBedrijfsbibliotheek_Dialoog::reject() {
  done(kMrCancel);
}

}  // namespace brevanto
