/*
 * Cuts a text file into rows of fields, looks up the article behind each row's code and hands the
 * numbers found to the shared archive or delete routines, counting what became of them. In the
 * dialog, a change of file, separator or first-line option goes through VoorbeeldLaden, which
 * fills the Regels model; the grid shows that model and the run takes its rows from it. The chosen
 * key column has to be read after the last reload, because a reload rebuilds that list.
 * Button_UitvoerenClick keeps the order: ask, reload, run, then refresh the open article table.
 */
#include "catalogue/D_ArtikelenVerwijderen.h"

#include "catalogue/U_ArtikelenArchiverenVerwijderen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_System.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevanto {

namespace {

constexpr int kBestandVraag = 30802;
constexpr int kBestandUitleg = 30803;
// The run starts only when the message dialog returns this value; with another result the click
// changes nothing.
constexpr int kJa = 6;

}  // namespace

QStringList RegelSplitsen(const QString& regel, const QString& scheiding) {
  // QString::split with an empty separator would cut between all characters, so the whole line is
  // returned as one field instead.
  if (scheiding.isEmpty())
    return {regel};
  // Only one trailing empty piece goes: "a;;b;" gives a, empty, b, and "a;;" still gives a and one
  // empty field. An empty line splits into a single empty piece, which is dropped too, so it
  // becomes a row without fields.
  QStringList stukken = regel.split(scheiding, Qt::KeepEmptyParts);
  if (!stukken.isEmpty() && stukken.last().isEmpty())
    stukken.removeLast();
  return stukken;
}

// Scans once, with begin at the start of the line being collected. Blank lines in the middle stay
// in the result as empty strings, so the rows keep the order and number of the file's lines.
QStringList TekstRegels(const QString& tekst) {
  QStringList regels;
  qsizetype begin = 0;
  const qsizetype n = tekst.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = tekst.at(i);
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
      continue;
    regels << tekst.mid(begin, i - begin);
    // Steps over the LF of a CR LF pair, which would otherwise end a second, empty line. In
    // "a\r\nb" the CR is at 1, i moves to 2 and the next line begins at 3.
    if (c == QLatin1Char('\r') && i + 1 < n && tekst.at(i + 1) == QLatin1Char('\n'))
      ++i;
    begin = i + 1;
  }
  // Takes a last line that has no break after it. For "a\n" begin is 2, equal to n, so nothing is
  // added; an empty text gives an empty list.
  if (begin < n)
    regels << tekst.mid(begin);
  return regels;
}

QList<QStringList> BestandsRegelsLezen(const QString& pad, const QString& scheiding, bool eersteOverslaan) {
  QStringList regels = TekstRegels(LoadTextAutoDetect(pad));
  // The first line is dropped as text, before splitting, even when it is blank. The test is needed
  // because removeFirst may not be called on an empty list.
  if (eersteOverslaan && !regels.isEmpty())
    regels.removeFirst();
  QList<QStringList> uit;
  uit.reserve(regels.size());
  for (const QString& r : regels)
    uit << RegelSplitsen(r, scheiding);
  return uit;
}

// Works in two phases: first all codes are turned into article numbers, then the collected list is
// archived or deleted in one call. Progress runs on the scale of the line count, with the lookups
// filling the first half and the deletes the second.
rBestandsUitkomst ArtikelenUitBestandVerwijderen(const QList<QStringList>& regels, int kolom, bool artikelcode2,
                                                 bool archiveren, const std::function<void(int)>& voortgang) {
  rBestandsUitkomst uit;
  // A shortcut carries its mother's codes: only the article itself is
  // matched, the first by number when several share a code.
  const QString sql = QStringLiteral(
                          "SELECT Nummer, Artikelgroep FROM Artikels WHERE %1 = ? "
                          "AND COALESCE(IsSnelkoppeling, FALSE) = FALSE AND COALESCE(Snelkoppeling, 0) <= 0 "
                          "ORDER BY CASE WHEN Artikelgroep = -2 THEN 1 ELSE 0 END, Nummer LIMIT 1")
                          .arg(artikelcode2 ? QStringLiteral("Artikelcode2") : QStringLiteral("Artikelcode"));
  QList<int> artikelen;
  for (int i = 0; i < regels.size(); ++i) {
    const QStringList& velden = regels.at(i);
    // A row too short for the column, or a column out of range, gives an empty code. Such a row is
    // skipped and appears in none of the counts.
    const QString code = kolom >= 0 && kolom < velden.size() ? velden.at(kolom) : QString();
    if (!code.isEmpty()) {
      // The code is bound as a parameter; only the column name, one of two fixed words, is put
      // into the SQL text. Group -2 sorts last, so an archived article is returned only when no
      // other match exists: with 5 archived and 9 not, the code yields 9.
      const TDbResult r = OpzoekRijen(sql, {code});
      if (r.IsEmpty())
        ++uit.nietGevonden;
      else if (!r.rows[0][1].IsNull() && r.rows[0][1].ToInt64() == -2)
        ++uit.alGearchiveerd;
      else
        artikelen << static_cast<int>(r.rows[0][0].ToInt64());
    }
    // Reports once per 256 lines to keep the callback cheap. With 1000 lines it passes 0, 128, 256
    // and 384, all within the first half.
    if (voortgang && (i % 256 == 0))
      voortgang(i / 2);
  }
  const int half = static_cast<int>(regels.size() / 2);
  if (archiveren) {
    // The call returns the articles it did archive; the rest of the list counts as kept. This
    // branch reports no progress until the final call below.
    const QList<int> gedaan = ArtikelenZonderVraagArchiveren(artikelen);
    uit.gearchiveerd = static_cast<int>(gedaan.size());
    uit.gebleven = static_cast<int>(artikelen.size() - gedaan.size());
  } else {
    const int totaal = static_cast<int>(artikelen.size());
    const auto stap = [&](int gedaan) {
      // Maps the deletes onto the second half: with 1000 lines and 200 articles, 50 done gives 500
      // + 500 * 50 / 200 = 625. The test on totaal prevents a division by zero, and the 64-bit
      // product cannot overflow for int-sized counts.
      if (voortgang && totaal > 0)
        voortgang(half + static_cast<int>((static_cast<qint64>(regels.size()) - half) * gedaan / totaal));
    };
    // The numbers come back in three lists, so an article sent here for deletion can be counted as
    // archived or kept.
    const rArtikelenVerwijderd r = ArtikelenGecontroleerdVerwijderen(artikelen, tVerwijderVraag::perArtikelTotJa, stap);
    uit.verwijderd = static_cast<int>(r.verwijderd.size());
    uit.gearchiveerd = static_cast<int>(r.gearchiveerd.size());
    uit.gebleven = static_cast<int>(r.gebleven.size());
  }
  // Brings the progress to its end in both branches, also when no code matched an article.
  if (voortgang)
    voortgang(static_cast<int>(regels.size()));
  return uit;
}

// --- the preview -------------------------------------------------------------------------

void TBestandsRegelsModel::Zetten(QList<QStringList> regels) {
  // The reset pair tells attached views that both the number of rows and the number of columns may
  // change. Rows and kolommen_ must be replaced together between the two calls.
  beginResetModel();
  regels_ = std::move(regels);
  kolommen_ = 0;
  // The widest row is measured once here, so columnCount need not walk the rows each time a view
  // asks. Without rows the width is 0.
  for (const QStringList& r : regels_)
    kolommen_ = std::max(kolommen_, static_cast<int>(r.size()));
  endResetModel();
}

int TBestandsRegelsModel::rowCount(const QModelIndex& parent) const {
  // Cells have no children: a table model must answer 0 for a valid parent.
  return parent.isValid() ? 0 : static_cast<int>(regels_.size());
}

int TBestandsRegelsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kolommen_;
}

QVariant TBestandsRegelsModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= regels_.size())
    return {};
  const QStringList& r = regels_.at(index.row());
  // Rows may differ in length; a cell beyond the end of its own row shows empty.
  return index.column() < r.size() ? QVariant(r.at(index.column())) : QVariant();
}

QVariant TBestandsRegelsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole)
    return {};
  // Numbered from 1, for rows as well as columns, to agree with the entries of
  // ComboBox_BestandSleutel.
  return QString::number(section + 1);
}

// --- the window --------------------------------------------------------------------------

TArtikelenVerwijderenDialoog* ArtikelenVerwijderenDialoog = nullptr;

// Builds the widgets and layouts first and connects the signals last. Checking the default radio
// buttons during the build therefore does not start VoorbeeldLaden before the model, grid and
// combo boxes exist.
TArtikelenVerwijderenDialoog::TArtikelenVerwijderenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ArtikelenVerwijderenDialoog"));
  setWindowTitle(QStringLiteral("Artikelen verwijderen"));
  setMinimumSize(560, 520);

  GroupBox_Importbestand = new QGroupBox(QStringLiteral("Importbestand"), this);
  GroupBox_Importbestand->setObjectName(QStringLiteral("GroupBox_Importbestand"));
  Edit_Bestand = new QLineEdit(GroupBox_Importbestand);
  Edit_Bestand->setObjectName(QStringLiteral("Edit_Bestand"));
  Action_Openen = new QAction(QStringLiteral("..."), this);
  Action_Openen->setObjectName(QStringLiteral("Action_Openen"));
  Action_Openen->setToolTip(QStringLiteral("Openen"));
  Button_Openen = new QToolButton(GroupBox_Importbestand);
  Button_Openen->setObjectName(QStringLiteral("Button_Openen"));
  // The button takes its text and tooltip from the action and triggers it when clicked.
  Button_Openen->setDefaultAction(Action_Openen);
  auto* bestandLabel = new QLabel(QStringLiteral("&Bestand:"), GroupBox_Importbestand);
  bestandLabel->setBuddy(Edit_Bestand);

  RadioGroup_Scheidingstekens = new QGroupBox(QStringLiteral("Scheidingstekens"), GroupBox_Importbestand);
  RadioGroup_Scheidingstekens->setObjectName(QStringLiteral("RadioGroup_Scheidingstekens"));
  RadioButton_Puntkomma = new QRadioButton(QStringLiteral("; (puntkomma)"), RadioGroup_Scheidingstekens);
  RadioButton_Puntkomma->setObjectName(QStringLiteral("RadioButton_Puntkomma"));
  RadioButton_Puntkomma->setChecked(true);
  RadioButton_Komma = new QRadioButton(QStringLiteral(", (komma)"), RadioGroup_Scheidingstekens);
  RadioButton_Komma->setObjectName(QStringLiteral("RadioButton_Komma"));
  RadioButton_Vrij = new QRadioButton(QStringLiteral("vrij:"), RadioGroup_Scheidingstekens);
  RadioButton_Vrij->setObjectName(QStringLiteral("RadioButton_Vrij"));
  Edit_Vrij = new QLineEdit(RadioGroup_Scheidingstekens);
  Edit_Vrij->setObjectName(QStringLiteral("Edit_Vrij"));
  Edit_Vrij->setMaximumWidth(60);
  CheckBox_EersteRegelOverslaan = new QCheckBox(QStringLiteral("Eerste regel overslaan"), GroupBox_Importbestand);
  CheckBox_EersteRegelOverslaan->setObjectName(QStringLiteral("CheckBox_EersteRegelOverslaan"));
  Regels = new TBestandsRegelsModel(this);
  StringGrid1 = new QTableView(GroupBox_Importbestand);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setModel(Regels);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(StringGrid1->fontMetrics().height() + 6);

  auto* bestandRij = new QHBoxLayout;
  bestandRij->addWidget(bestandLabel);
  bestandRij->addWidget(Edit_Bestand, 1);
  bestandRij->addWidget(Button_Openen);
  auto* scheidingRij = new QHBoxLayout(RadioGroup_Scheidingstekens);
  scheidingRij->addWidget(RadioButton_Puntkomma);
  scheidingRij->addWidget(RadioButton_Komma);
  scheidingRij->addWidget(RadioButton_Vrij);
  scheidingRij->addWidget(Edit_Vrij);
  scheidingRij->addStretch();
  auto* importLayout = new QVBoxLayout(GroupBox_Importbestand);
  importLayout->addLayout(bestandRij);
  importLayout->addWidget(RadioGroup_Scheidingstekens);
  importLayout->addWidget(CheckBox_EersteRegelOverslaan);
  importLayout->addWidget(StringGrid1, 1);

  GroupBox_Sleutelvelden = new QGroupBox(QStringLiteral("Sleutelvelden"), this);
  GroupBox_Sleutelvelden->setObjectName(QStringLiteral("GroupBox_Sleutelvelden"));
  ComboBox_ProgrammaSleutel = new QComboBox(GroupBox_Sleutelvelden);
  ComboBox_ProgrammaSleutel->setObjectName(QStringLiteral("ComboBox_ProgrammaSleutel"));
  ComboBox_ProgrammaSleutel->addItems({QStringLiteral("Artikelcode"), QStringLiteral("Artikelcode 2")});
  ComboBox_BestandSleutel = new QComboBox(GroupBox_Sleutelvelden);
  ComboBox_BestandSleutel->setObjectName(QStringLiteral("ComboBox_BestandSleutel"));
  auto* sleutels = new QFormLayout(GroupBox_Sleutelvelden);
  sleutels->addRow(QStringLiteral("Sleutelveld in &programma:"), ComboBox_ProgrammaSleutel);
  sleutels->addRow(QStringLiteral("Sleutelveld in b&estand:"), ComboBox_BestandSleutel);

  GroupBox_Actie = new QGroupBox(QStringLiteral("Actie"), this);
  GroupBox_Actie->setObjectName(QStringLiteral("GroupBox_Actie"));
  RadioButton_Verwijderen =
      new QRadioButton(QStringLiteral("Verwijderen (indien mogelijk, anders archiveren)"), GroupBox_Actie);
  RadioButton_Verwijderen->setObjectName(QStringLiteral("RadioButton_Verwijderen"));
  RadioButton_Verwijderen->setChecked(true);
  RadioButton_Archiveren = new QRadioButton(QStringLiteral("Archiveren"), GroupBox_Actie);
  RadioButton_Archiveren->setObjectName(QStringLiteral("RadioButton_Archiveren"));
  ProgressBar1 = new QProgressBar(GroupBox_Actie);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->hide();
  Button_Uitvoeren = new QPushButton(QStringLiteral("Verwijderen / archiveren"), GroupBox_Actie);
  Button_Uitvoeren->setObjectName(QStringLiteral("Button_Uitvoeren"));
  // In a QDialog, Enter in an edit field can press an auto-default button. Switched off here,
  // Enter after typing a file name loads the preview and does not start the run.
  Button_Uitvoeren->setAutoDefault(false);
  auto* actie = new QVBoxLayout(GroupBox_Actie);
  actie->addWidget(RadioButton_Verwijderen);
  actie->addWidget(RadioButton_Archiveren);
  actie->addWidget(ProgressBar1);
  actie->addWidget(Button_Uitvoeren, 0, Qt::AlignLeft);

  Button_Sluiten = new QPushButton(QStringLiteral("Sluiten"), this);
  Button_Sluiten->setObjectName(QStringLiteral("Button_Sluiten"));
  Button_Sluiten->setAutoDefault(false);

  auto* onder = new QHBoxLayout;
  onder->addWidget(GroupBox_Sleutelvelden, 1);
  onder->addWidget(GroupBox_Actie, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox_Importbestand, 1);
  layout->addLayout(onder);
  layout->addLayout(KnoppenRij({Button_Sluiten}));

  connect(Action_Openen, &QAction::triggered, this, &TArtikelenVerwijderenDialoog::Action_OpenenExecute);
  for (QRadioButton* r : {RadioButton_Puntkomma, RadioButton_Komma, RadioButton_Vrij})
    connect(r, &QRadioButton::toggled, this, [this](bool aan) {
      // Switching the choice toggles two buttons, one off and one on; reacting only to the one
      // switched on loads the file once.
      if (aan)
        VoorbeeldLaden();
    });
  // editingFinished comes on Enter or on leaving the field, so the file is not read again at each
  // keystroke.
  connect(Edit_Vrij, &QLineEdit::editingFinished, this, &TArtikelenVerwijderenDialoog::VoorbeeldLaden);
  connect(Edit_Bestand, &QLineEdit::editingFinished, this, &TArtikelenVerwijderenDialoog::VoorbeeldLaden);
  connect(CheckBox_EersteRegelOverslaan, &QCheckBox::toggled, this, &TArtikelenVerwijderenDialoog::VoorbeeldLaden);
  connect(Button_Uitvoeren, &QPushButton::clicked, this, &TArtikelenVerwijderenDialoog::Button_UitvoerenClick);
  connect(Button_Sluiten, &QPushButton::clicked, this, &QDialog::reject);
}

void TArtikelenVerwijderenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Edit_Bestand->setFocus(Qt::OtherFocusReason);
}

QString TArtikelenVerwijderenDialoog::Scheiding() const {
  if (RadioButton_Komma->isChecked())
    return QStringLiteral(",");
  // The free separator may be longer than one character, or empty, in which case each line stays
  // one field.
  if (RadioButton_Vrij->isChecked())
    return Edit_Vrij->text();
  return QStringLiteral(";");
}

void TArtikelenVerwijderenDialoog::Action_OpenenExecute() {
  TBROpenDialog dialoog(QString(), ocdtCSV_TXT, windowTitle(), false);
  if (!dialoog.Execute(false) || dialoog.fFiles.isEmpty() || !QFileInfo(dialoog.fFiles.first()).isFile())
    return;
  // setText does not emit editingFinished, so the preview has to be loaded explicitly.
  Edit_Bestand->setText(dialoog.fFiles.first());
  VoorbeeldLaden();
}

void TArtikelenVerwijderenDialoog::VoorbeeldLaden() {
  TBusyCursor busy;
  StringGrid1->hide();
  QList<QStringList> regels;
  const QString pad = Edit_Bestand->text().trimmed();
  if (!pad.isEmpty() && QFileInfo(pad).isFile()) {
    try {
      regels = BestandsRegelsLezen(pad, Scheiding(), CheckBox_EersteRegelOverslaan->isChecked());
    } catch (const EFileError&) {
      regels.clear();  // an unreadable file previews as empty
    }
  }
  // The choice is remembered before clear() resets it and is put back if that column still exists.
  // With index 2 chosen, a file of three columns keeps it; one of two columns falls back to the
  // first entry.
  const int gekozen = ComboBox_BestandSleutel->currentIndex();
  Regels->Zetten(std::move(regels));
  ComboBox_BestandSleutel->clear();
  // The entries read from 1, while their index counts from 0; the run uses the index.
  for (int k = 1; k <= Regels->Kolommen(); ++k)
    ComboBox_BestandSleutel->addItem(QString::number(k));
  if (gekozen >= 0 && gekozen < ComboBox_BestandSleutel->count())
    ComboBox_BestandSleutel->setCurrentIndex(gekozen);
  StringGrid1->show();
}

void TArtikelenVerwijderenDialoog::Button_UitvoerenClick() {
  if (ShowMessageDialog(windowTitle(), kBestandVraag, QString(), QString(), kMsgJaNee, kBestandUitleg) != kJa)
    return;
  // The file as it is now: one changed or gone since the preview runs as it
  // stands (a file gone runs nothing).
  VoorbeeldLaden();
  // This refers to the model's own list, not to a copy, so the model must not be refilled before
  // the run has finished.
  const QList<QStringList>& regels = Regels->Regels();
  TBusyCursor busy;
  // The maximum is at least 1 because a QProgressBar with the range 0 to 0 shows a busy indicator.
  ProgressBar1->setRange(0, std::max(1, static_cast<int>(regels.size())));
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  // Hides the bar on every way out of the method, including an exception from the run.
  struct rVerbergen {
    QProgressBar* balk;
    ~rVerbergen() { balk->hide(); }
  } verbergen{ProgressBar1};
  // With no columns the combo box is empty and its index is -1; column 0 then finds no field in
  // any row.
  const int kolom = std::max(0, ComboBox_BestandSleutel->currentIndex());
  Uitkomst = ArtikelenUitBestandVerwijderen(regels, kolom, ComboBox_ProgrammaSleutel->currentIndex() == 1,
                                            RadioButton_Archiveren->isChecked(),
                                            [this](int gedaan) { ProgressBar1->setValue(gedaan); });
  // The run works on the database, so an open article table is read again to show the result.
  if (DataMod_Ord != nullptr && DataMod_Ord->Artikels_Table != nullptr && DataMod_Ord->Artikels_Table->Active())
    DataMod_Ord->Artikels_Table->Refresh();
}

}  // namespace brevanto
