// The translator's editor on the translation form: the word and message
// tables in grids, the clipboard and file imports of one language, and the
// writing of both translation files.

#include "foundation/U_Internationaliseer.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>

#include "data/administrations/U_Mappen.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_MemTable.h"
#include "platform/text/U_TextEncoding.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_Presenter.h"

namespace brevanto {

namespace {

// Three columns that hold no language. "RecId" numbers the records as they are added and gives the
// saving its order. "N2" holds the Dutch text as it was loaded, so an import still finds a word
// whose "N" cell was edited since. "Tag" holds the name of a message.
const QString kRecId = QStringLiteral("RecId");
const QString kSleutel = QStringLiteral("N2");
const QString kTag = QStringLiteral("Tag");

constexpr quint8 kJaNee = 2;
constexpr quint16 kJa = kMrYes;

// The tables' updates wait until the work is done, whatever leaves it.
class TBijwerkenUit {
 public:
  explicit TBijwerkenUit(TDataSet& dataSet) : dataSet_(dataSet) { dataSet_.DisableControls(); }
  ~TBijwerkenUit() { dataSet_.EnableControls(); }
  TBijwerkenUit(const TBijwerkenUit&) = delete;
  TBijwerkenUit& operator=(const TBijwerkenUit&) = delete;

 private:
  TDataSet& dataSet_;
};

// A record being edited or inserted is posted before the table is read.
void Vastleggen(TDataSet& dataSet) {
  // In any other state there is no record under way, so the call does nothing and may come before
  // every import or save.
  if (dataSet.State() == dsEdit || dataSet.State() == dsInsert)
    dataSet.Post();
}

// The counterpart for errors and refills: the unfinished record is dropped, so the next step does
// not start on a table still in edit or insert.
void Annuleren(TDataSet& dataSet) {
  if (dataSet.State() == dsEdit || dataSet.State() == dsInsert)
    dataSet.Cancel();
}

QPushButton* Knop(const QString& tekst, const QString& naam, QWidget* ouder) {
  auto* knop = new QPushButton(tekst, ouder);
  knop->setObjectName(naam);
  // No button is the editor's default: Enter ends the edit of a cell.
  knop->setAutoDefault(false);
  knop->setDefault(false);
  return knop;
}

// A row of buttons under a page's contents, each doing its work when clicked.
void KnoppenRij(QVBoxLayout* kolom, QObject* context,
                const QList<QPair<QPushButton*, std::function<void()>>>& knoppen) {
  auto* rij = new QHBoxLayout();
  for (const auto& [knop, werk] : knoppen) {
    rij->addWidget(knop);
    // With the context object given, Qt drops the connection when that object goes, so a click
    // cannot run work that refers to a form already destroyed.
    QObject::connect(knop, &QPushButton::clicked, context, werk);
  }
  rij->addStretch(1);
  kolom->addLayout(rij);
}

// One part of a CSV line: a part in single quotes loses them, and two
// single quotes inside it stand for one.
QString CsvDeel(const QString& deel) {
  // 'foto''s' becomes foto's, while a part without both outer quotes comes back as it is, doubled
  // quotes included. The length test keeps a part that is one single quote from counting as its
  // own opening and closing quote.
  if (deel.size() >= 2 && deel.startsWith(QLatin1Char('\'')) && deel.endsWith(QLatin1Char('\'')))
    return deel.mid(1, deel.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
  return deel;
}

QStringList Regels(const QString& tekst) {
  // Takes both line endings: "a\r\nb\r\n" gives "a", "b" and an empty last entry. That last entry
  // is not removed here; both callers pass over empty lines themselves.
  QStringList regels = tekst.split(QLatin1Char('\n'));
  for (QString& regel : regels)
    if (regel.endsWith(QLatin1Char('\r')))
      regel.chop(1);
  return regels;
}

}  // namespace

// paginas_ doubles as the mark that the editor is built, so every accessor and routine may call
// this first at little cost. EditorMaken sets it only once both tables are open, and the pages are
// translated after they have been placed in the form's layout.
void TInternationaliseerForm::EditorZeker() {
  if (paginas_)
    return;
  EditorMaken();
  if (auto* lagen = qobject_cast<QVBoxLayout*>(layout()))
    lagen->addWidget(paginas_, 1);
  // Where the start translated the form already, its pages get the same now.
  if (OpstartVertaald)
    ComponentVertalen(paginas_);
}

void TInternationaliseerForm::EditorMaken() {
  // The language columns are named after the language codes themselves. That lets the fills, the
  // imports and the saving reach a column directly by its code, without a table of names in
  // between.
  woorden_ = new TMemTable();
  woorden_->AddAutoIncField(kRecId);
  for (const char* code : kTaalBestandVolgorde)
    woorden_->AddField(QString::fromLatin1(code), ftMemo);
  woorden_->AddField(kSleutel, ftString, 255);
  woorden_->Open();
  berichten_ = new TMemTable();
  berichten_->AddAutoIncField(kRecId);
  berichten_->AddField(kTag, ftString, 50);
  for (const char* code : kTaalBestandVolgorde)
    berichten_->AddField(QString::fromLatin1(code), ftMemo);
  berichten_->Open();
  // Any record inserted or edited, by the user or an import, is a change.
  const auto gewijzigd = [this](bool TInternationaliseerForm::*vlag) {
    // The member pointer picks the flag, so one lambda serves both tables. vullen_ is read when
    // the event comes, not when the handler is made: filling a table from the loaded files leaves
    // the flag alone, a later edit sets it.
    return [this, vlag](TDataSet&) {
      if (!vullen_)
        this->*vlag = true;
    };
  };
  woorden_->AfterInsert = woorden_->AfterEdit = gewijzigd(&TInternationaliseerForm::IetsGewijzigdGeneral);
  berichten_->AfterInsert = berichten_->AfterEdit = gewijzigd(&TInternationaliseerForm::IetsGewijzigdMessages);

  paginas_ = new QTabWidget(this);
  paginas_->setObjectName(QStringLiteral("PageControl1"));

  // A page with the program's grid over a table, its cells edited in place,
  // no rows inserted or deleted, no grouping and no column filters.
  const auto pagina = [this](const QString& naam, TMemTable* tabel, TbrcxGrid*& grid, QVBoxLayout*& kolom) {
    // Besides the returned sheet and view, the grid and the page's layout go back through the
    // reference parameters. The grid is kept in a member; kolom is overwritten for each page, so
    // its buttons must be added before the next page is made.
    auto* blad = new QWidget(paginas_);
    blad->setObjectName(QStringLiteral("TabSheet_") + naam);
    kolom = new QVBoxLayout(blad);
    grid = new TbrcxGrid(QStringLiteral("Grid_") + naam, blad);
    TcxGridDBTableView* view = grid->AddView(QStringLiteral("View_") + naam, tabel, naam);
    view->SetGridMode(true);
    view->Editing = true;
    view->AllowInsert = view->AllowDelete = false;
    view->SetColumnVisible(kRecId, false);
    kolom->addWidget(grid, 1);
    return std::pair{blad, view};
  };

  // General: every word, sorted by its Dutch text.
  QVBoxLayout* kolom = nullptr;
  const auto [algemeen, woordView] = pagina(QStringLiteral("General"), woorden_, gridGeneral_, kolom);
  // The key stays out of sight because it must not follow the edits of the Dutch text: ZoekSleutel
  // matches imported words against it.
  woordView->SetColumnVisible(kSleutel, false);
  // Concerns the display only; TabelOpslaan puts the records back in "RecId" order before writing.
  woordView->SortBy(QStringLiteral("N"), false);
  KnoppenRij(
      kolom, this,
      {{Knop(QStringLiteral("Save"), QStringLiteral("Button_SaveGeneral"), algemeen), [this] { AlgemeenOpslaan(); }},
       {Knop(QStringLiteral("Add dutch labels from clipboard"), QStringLiteral("Button_Clipboard"), algemeen),
        [this] { KlembordToevoegen(); }}});
  paginas_->addTab(algemeen, QStringLiteral("General"));

  // Messages: the tag first and read-only, rows as high as their texts.
  const auto [berichten, berichtView] = pagina(QStringLiteral("Messages"), berichten_, gridMessages_, kolom);
  // The tag becomes the element name in the written file and is what an import looks a message up
  // by, so an edited tag would turn the message into a different one.
  berichtView->SetColumnReadOnly(kTag, true);
  for (const char* code : kTaalBestandVolgorde)
    berichtView->SetColumnWordWrap(QString::fromLatin1(code), true);
  KnoppenRij(kolom, this, {{Knop(QStringLiteral("Save"), QStringLiteral("Button_SaveMessages"), berichten), [this] {
                              BerichtenOpslaan();
                            }}});
  paginas_->addTab(berichten, QStringLiteral("Messages"));

  // Importing one language.
  auto* importeren = new QWidget(paginas_);
  importeren->setObjectName(QStringLiteral("TabSheet_Import"));
  kolom = new QVBoxLayout(importeren);
  auto* label = new QLabel(QStringLiteral("Te importeren taal:"), importeren);
  label->setObjectName(QStringLiteral("Label_ImportTaal"));
  importTaal_ = new QComboBox(importeren);
  importTaal_->setObjectName(QStringLiteral("_ComboBox_ImportTaal"));  // its entries are read as codes
  for (const char* keuze : kTaalKeuzes)
    importTaal_->addItem(QString::fromUtf8(keuze));
  importTaal_->setCurrentIndex(1);  // "E - English"
  label->setBuddy(importTaal_);
  auto* rij = new QHBoxLayout();
  rij->addWidget(label);
  rij->addWidget(importTaal_);
  rij->addStretch(1);
  kolom->addLayout(rij);
  KnoppenRij(kolom, this,
             {{Knop(QStringLiteral("Import (br trans xml)"), QStringLiteral("Button_ImportXml"), importeren),
               [this] { XmlImporteren(); }},
              {Knop(QStringLiteral("Import csv (quoted str + ;)"), QStringLiteral("Button_ImportCsv"), importeren),
               [this] { CsvImporteren(); }}});
  kolom->addStretch(1);
  paginas_->addTab(importeren, QStringLiteral("Taal importeren"));
}

int TInternationaliseerForm::EditorTonen() {
  EditorZeker();
  EditorOpenen();
  return Presenter().ShowModalForm(*this);
}

void TInternationaliseerForm::EditorOpenen() {
  EditorZeker();
  AlgemeenRasterVullen();
  BerichtenRasterVullen();
  gewensteTaal_->setCurrentIndex(TaalKeuzeIndex(HuidigeTaal));
  // The flags can still be set from an earlier showing that was closed without saving. Left so,
  // MagSluiten would ask about changes that the refill has just replaced.
  IetsGewijzigdGeneral = false;
  IetsGewijzigdMessages = false;
  paginas_->setCurrentIndex(0);
  gridGeneral_->ActiveView()->setFocus();
}

void TInternationaliseerForm::TabelVullen(TMemTable& tabel, const QList<TXmlNode>& elementen,
                                          const std::function<void(const TXmlNode&)>& vul) {
  TBusyCursor busy;
  // A cell edit left open by an earlier showing is dropped, not posted: the table is emptied next
  // anyway.
  Annuleren(tabel);
  TBijwerkenUit uit(tabel);
  // The previous value is kept and put back, instead of plain false, so a filling inside another
  // one would not end the outer one's protection.
  const bool was = vullen_;
  vullen_ = true;
  try {
    tabel.EmptyTable();
    for (const TXmlNode& element : elementen) {
      tabel.Append();
      vul(element);
      tabel.Post();
    }
  } catch (...) {
    // Records posted before the error stay in the table; only the one under way is dropped.
    // vullen_ must be restored before the error goes on, or the user's later edits would no longer
    // count as changes.
    Annuleren(tabel);
    vullen_ = was;
    tabel.First();
    throw;
  }
  vullen_ = was;
  tabel.First();
}

void TInternationaliseerForm::AlgemeenRasterVullen() {
  EditorZeker();
  TabelVullen(*woorden_, general_.children, [this](const TXmlNode& item) {
    for (const TXmlNode& kind : item.children) {
      // The element name is taken as the column name. "RecId" and "N2" do exist as columns but are
      // refused as well, since an element of that name would overwrite the record number or the
      // key.
      TField* veld = woorden_->FindField(kind.name);
      if (!veld || veld->FieldName() == kRecId || veld->FieldName() == kSleutel)
        throw std::runtime_error(
            QStringLiteral("transgeneral.xml: \"%1\" is no language of the word table").arg(kind.name).toStdString());
      veld->SetAsString(kind.text);
    }
    // Right after the filling, key and Dutch text are equal. Editing "N" in the grid later changes
    // only the text, and the key keeps pointing at the word as the file has it.
    woorden_->FieldByName(kSleutel).SetAsString(item.ChildText(QStringLiteral("N")));
  });
}

void TInternationaliseerForm::BerichtenRasterVullen() {
  EditorZeker();
  TabelVullen(*berichten_, messages_.children, [this](const TXmlNode& bericht) {
    // A message has no key element: the name of its own element is the tag.
    berichten_->FieldByName(kTag).SetAsString(bericht.name);
    for (const TXmlNode& kind : bericht.children) {
      TField* veld = berichten_->FindField(kind.name);
      // Children named "RecId" or "Tag" are passed over like unknown ones, so a file cannot
      // overwrite the record number or the tag just set.
      if (veld && veld->FieldName() != kRecId && veld->FieldName() != kTag)
        veld->SetAsString(kind.text);
    }
  });
}

bool TInternationaliseerForm::Vraag(const QString& tekst, quint8 soort) {
  // Only an explicit yes counts; whatever else the dialog returns is taken as no, which for saving
  // and for closing means that nothing happens.
  return ShowMessageDialog(windowTitle(), -1, QString(), QString(), soort, -1, tekst) == kJa;
}

void TInternationaliseerForm::BestandSchrijven(const QString& naam, const QByteArray& inhoud) {
  // Through a temporary file: a failed write keeps the old file, which the
  // next start needs.
  const QString pad = GeefProgrammaTransMap() + QLatin1Char('/') + naam;
  QSaveFile file(pad);
  // The three steps run in order and stop at the first failure. The size comparison also catches a
  // write that took only part of the bytes. The old file is replaced by commit alone; without it
  // QSaveFile discards the temporary file when it goes out of scope.
  if (!file.open(QIODevice::WriteOnly) || file.write(inhoud) != inhoud.size() || !file.commit())
    throw std::runtime_error(QStringLiteral("\"%1\" could not be written: %2")
                                 .arg(QDir::toNativeSeparators(pad), file.errorString())
                                 .toStdString());
}

bool TInternationaliseerForm::TabelOpslaan(TMemTable& tabel, const QString& naam,
                                           QByteArray (*schrijver)(const TXmlNode&),
                                           const std::function<TXmlNode()>& record, bool& gewijzigd) {
  // Asked before anything is touched: after a no, a cell being edited stays open and the change
  // flag stays as it was.
  if (!Vraag(QStringLiteral("Want to Save?"), kJaNee))
    return false;
  TXmlNode root;
  {
    TBusyCursor busy;
    Vastleggen(tabel);
    TBijwerkenUit uit(tabel);
    // In the order the records were read and added, whatever the grid sorts on.
    const QString volgorde = tabel.IndexFieldNames();
    tabel.SetIndexFieldNames(kRecId);
    // The record function takes no argument and reads the table's current record, so it depends on
    // this loop to move the position.
    for (tabel.First(); !tabel.Eof(); tabel.Next())
      root.children << record();
    tabel.SetIndexFieldNames(volgorde);
    tabel.First();
  }
  // Stands outside the block above, so the grid is updating again and the busy cursor is gone
  // before a failed write raises its error. The flag is cleared only after the write, which keeps
  // the warning at closing alive when it fails.
  BestandSchrijven(naam, schrijver(root));
  gewijzigd = false;
  return true;
}

bool TInternationaliseerForm::AlgemeenOpslaan() {
  EditorZeker();
  return TabelOpslaan(
      *woorden_, QStringLiteral("transgeneral.xml"), &WriteWordFile,
      [this] {
        // The languages with a text; the key column is no language.
        TXmlNode item{QStringLiteral("item"), {}, {}};
        for (const char* code : kTaalBestandVolgorde) {
          const QString taal = QString::fromLatin1(code);
          const QString tekst = woorden_->FieldByName(taal).AsString();
          // A translation emptied in the grid thus leaves the file altogether: a word with "N" and
          // "E" filled and the rest empty is written with just those two elements.
          if (!tekst.isEmpty())
            item.children << TXmlNode{taal, tekst, {}};
        }
        return item;
      },
      IetsGewijzigdGeneral);
}

bool TInternationaliseerForm::BerichtenOpslaan() {
  EditorZeker();
  return TabelOpslaan(
      *berichten_, QStringLiteral("transmessages.xml"), &WriteMessageFile,
      [this] {
        TXmlNode bericht{berichten_->FieldByName(kTag).AsString(), {}, {}};
        for (const char* code : kTaalBestandVolgorde) {
          const QString taal = QString::fromLatin1(code);
          // Unlike a word, a message is handed over with an element for every language, empty ones
          // included.
          bericht.children << TXmlNode{taal, berichten_->FieldByName(taal).AsString(), {}};
        }
        return bericht;
      },
      IetsGewijzigdMessages);
}

void TInternationaliseerForm::KlembordToevoegen() {
  EditorZeker();
  Vastleggen(*woorden_);
  const bool gefilterd = woorden_->Filtered();
  // The filter is lifted so that the look-up covers the whole table and not just the rows it
  // shows; it is put back after the last line.
  woorden_->SetFiltered(false);
  for (const QString& regel : Regels(QGuiApplication::clipboard()->text())) {
    if (regel.isEmpty())
      continue;  // an empty text is no label
    // An exact look-up: a text ending in "*" is no pattern.
    if (woorden_->Locate(QStringLiteral("N"), {TDbValue(regel)}))
      continue;
    // Only "N" is filled. The empty key marks the word as new, which ZoekSleutel relies on. As
    // each word is posted at once, a line that occurs twice on the clipboard is found the second
    // time and added once.
    woorden_->Append();
    woorden_->FieldByName(QStringLiteral("N")).SetAsString(regel);
    woorden_->Post();
  }
  woorden_->SetFiltered(gefilterd);
}

QString TInternationaliseerForm::ImportTaal() const {
  return KeuzeCode(importTaal_->currentText());
}

bool TInternationaliseerForm::ZoekSleutel(const QString& sleutel) {
  // Leaves the table positioned on the record found, which WoordZetten then edits. The key goes
  // first: a word loaded as "Opslaan" whose text was changed to "Bewaren" is still found for
  // "Opslaan".
  if (woorden_->Locate(kSleutel, {TDbValue(sleutel)}))
    return true;
  // A text added from the clipboard in this session has no key yet: it is
  // the word, not a second one beside it (the first of two equal texts is
  // the one the next start finds, without this translation).
  return woorden_->Locate(QStringLiteral("N"), {TDbValue(sleutel)}) &&
         woorden_->FieldByName(kSleutel).AsString().isEmpty();
}

bool TInternationaliseerForm::WoordZetten(const QString& sleutel, const QString& taal, const QString& tekst) {
  // The reference stands for the column, not for one record, so it may be taken before the search
  // and gives the value of whichever record is current later. The callers have made sure that the
  // language has a column.
  TField& veld = woorden_->FieldByName(taal);
  if (ZoekSleutel(sleutel)) {
    // Compared before Edit, because Edit alone would set the change flag: importing a file whose
    // texts are all present already leaves the editor unchanged.
    if (veld.AsString() == tekst)
      return false;
    woorden_->Edit();
    // For a word found by its key this writes the same value again; for one added from the
    // clipboard it fills the empty key, so later look-ups find it at the first attempt.
    woorden_->FieldByName(kSleutel).SetAsString(sleutel);
  } else {
    // A new word gets the Dutch text as key and as "N". Importing "Save" in "E" for the unknown
    // "Opslaan" gives a record with "N2" and "N" both "Opslaan" and "E" set to "Save".
    woorden_->Append();
    woorden_->FieldByName(kSleutel).SetAsString(sleutel);
    woorden_->FieldByName(QStringLiteral("N")).SetAsString(sleutel);
  }
  try {
    veld.SetAsString(tekst);
    woorden_->Post();
  } catch (...) {
    // The importing loops swallow the error and go on with the next item, so the half-filled
    // record has to be gone before it leaves here.
    Annuleren(*woorden_);
    throw;
  }
  return true;
}

QString TInternationaliseerForm::ImportBestand(int soort) {
  // Tested before the dialog opens, so no file is asked for that could not be stored.
  if (!woorden_->FindField(ImportTaal()))
    return {};
  TBROpenDialog dialoog(QString(), soort, QString(), false);
  // value(0) gives an empty name when the list has no file, and an empty name does not exist, so
  // that case ends here too.
  if (!dialoog.Execute(false) || !QFileInfo::exists(dialoog.fFiles.value(0)))
    return {};
  return dialoog.fFiles.value(0);
}

void TInternationaliseerForm::XmlImporteren() {
  EditorZeker();
  const QString taal = ImportTaal();
  const QString pad = ImportBestand(ocdtXML);
  if (pad.isEmpty())
    return;
  const QString naam = QFileInfo(pad).fileName();
  Vastleggen(*woorden_);
  Vastleggen(*berichten_);
  // The file name, without regard to case, decides which table is filled. A file with any other
  // name imports nothing and brings no save question.
  if (naam.compare(QLatin1String("transgeneral.xml"), Qt::CaseInsensitive) == 0) {
    {
      // Lives in this inner block so that it is gone before AlgemeenOpslaan puts its question.
      TVordering vordering(0, QString(), QString(), false, QString(), 0, true);
      const rXmlParseResult bestand = ReadTransFile(pad);
      // Thrown before any word is set and outside the try around each item, so an unreadable file
      // reaches the caller with the table still as it was.
      if (!bestand.ok)
        throw std::runtime_error(bestand.error.toStdString());
      const QList<TXmlNode>& items = bestand.root.children;
      // Skips the elements before the first "item". With one such element in front the loop starts
      // at index 1; with no "item" at all eerste equals the size and the loop does not run. After
      // the first one the names are no longer tested.
      qsizetype eerste = 0;
      while (eerste < items.size() && items.at(eerste).name != QLatin1String("item"))
        ++eerste;
      for (qsizetype i = eerste; i < items.size(); ++i) {
        const QString tekst = items.at(i).ChildText(taal);
        const QString sleutel = items.at(i).ChildText(QStringLiteral("N"));
        if (tekst.isEmpty() || sleutel.isEmpty())
          continue;  // nothing to import, or no word to import it for
        try {
          WoordZetten(sleutel, taal, tekst);
        } catch (...) {
          // One item in error does not stop the others.
        }
      }
    }
    // The imported words are already in the table. After a no they stay there unsaved, and the
    // change flag makes the editor ask again at closing.
    AlgemeenOpslaan();
  } else if (naam.compare(QLatin1String("transmessages.xml"), Qt::CaseInsensitive) == 0) {
    {
      TVordering vordering(0, QString(), QString(), false, QString(), 0, true);
      const rXmlParseResult bestand = ReadTransFile(pad);
      if (!bestand.ok)
        throw std::runtime_error(bestand.error.toStdString());
      for (const TXmlNode& bericht : bestand.root.children) {
        // Only a missing element is skipped. An empty one is imported and clears the text in the
        // table, whereas the word import passes over empty texts.
        const TXmlNode* tekst = bericht.Child(taal);
        if (!tekst)
          continue;
        try {
          if (berichten_->Locate(kTag, {TDbValue(bericht.name)})) {
            berichten_->Edit();
          } else {
            // A tag not yet in the table becomes a new message with the text of this one language.
            berichten_->Append();
            berichten_->FieldByName(kTag).SetAsString(bericht.name);
          }
          berichten_->FieldByName(taal).SetAsString(tekst->text);
          berichten_->Post();
        } catch (...) {
          // Drops the failed record and goes on with the next message, as the word import does.
          Annuleren(*berichten_);
        }
      }
    }
    BerichtenOpslaan();
  }
}

void TInternationaliseerForm::CsvImporteren() {
  EditorZeker();
  const QString taal = ImportTaal();
  const QString pad = ImportBestand(ocdtCSV);
  // Cancelling the dialog and choosing a file of another name end the same way: nothing is read
  // and nothing is asked.
  if (pad.isEmpty() || QFileInfo(pad).fileName().compare(QLatin1String("transgeneral.csv"), Qt::CaseInsensitive) != 0)
    return;
  QFile file(pad);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error(QStringLiteral("\"%1\" could not be read: %2")
                                 .arg(QDir::toNativeSeparators(pad), file.errorString())
                                 .toStdString());
  // A byte order mark decides the encoding where the file has one; without it the bytes are read
  // as Windows-1252.
  const QString tekst = DecodeText(file.readAll(), tNoBomRule::nbrWindows1252).text;
  Vastleggen(*woorden_);
  for (const QString& regel : Regels(tekst)) {
    // No quoting protects a ";".
    const QStringList delen = regel.split(QLatin1Char(';'));
    if (delen.size() < 2)
      continue;
    // The first part is the Dutch text, the second its translation, and further parts are ignored:
    // 'Opslaan';'Save';x sets "Save" for "Opslaan". Quotes are taken off only after the split.
    const QString sleutel = CsvDeel(delen.at(0));
    const QString vertaling = CsvDeel(delen.at(1));
    if (sleutel.isEmpty() || vertaling.isEmpty())
      continue;
    try {
      WoordZetten(sleutel, taal, vertaling);
    } catch (...) {
      // One line in error does not stop the others.
    }
  }
  AlgemeenOpslaan();
}

bool TInternationaliseerForm::MagSluiten() {
  if (!IetsGewijzigdGeneral && !IetsGewijzigdMessages)
    return true;
  // A no to the first question already keeps the editor open; the second is then not asked.
  return Vraag(QStringLiteral("You made some changes. Do you want to close without saving those changes?"), kJaNee) &&
         Vraag(QStringLiteral("Do you REALY want to close WITHOUT SAVING those changes?"), kJaNee);
}

void TInternationaliseerForm::reject() {
  // Without the call to the base class the dialog simply stays open, with the tables and both
  // change flags as they were.
  if (MagSluiten())
    QDialog::reject();
}

bool TInternationaliseerForm::event(QEvent* event) {
  // Run as a program of its own, the editor fills the screen under that name.
  if (event->type() == QEvent::WindowActivate &&
      QGuiApplication::applicationDisplayName() == QLatin1String("Internationaliser")) {
    // The event comes at every activation, so the test on isMaximized keeps the window from being
    // maximized again each time.
    setWindowTitle(QStringLiteral("Internationaliser"));
    if (!isMaximized())
      showMaximized();
  }
  // The event is passed on in every case, since QDialog still has its own handling to do.
  return QDialog::event(event);
}

}  // namespace brevanto
