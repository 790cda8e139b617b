/*
 * Makes letters from a template the user picks. The chosen row fills the read-only file field, and
 * accepting builds the template's path from that field. The relation is not passed in by the
 * caller: it is the record on which the data module's table for TypeSjabloon stands, and a series
 * moves that table from customer to customer. BriefMaken then generates a file in the temporary
 * folder, records it as a contact moment if wanted, and opens or prints it. TypeSjabloon must be
 * set before the folder is first read.
 */
#include "relations/D_SjabloonGebruiken.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/ui/U_KnoppenRij.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_Sjablonen.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanto {

namespace {

// Every kind without a case of its own uses the customers table, so a new kind with another table
// needs a case here. Null when there is no data module.
TDataSet* RelatieTabel(tMailSjablonen type) {
  if (!DataMod_Ord)
    return nullptr;
  switch (type) {
    case msContactpersonen:
      return DataMod_Ord->Contactpersonen_Table;
    case msLeveranciers:
      return DataMod_Ord->Leveranciers_Table;
    default:
      return DataMod_Ord->Klanten_Table;
  }
}

// The number of the record the table stands on, or -1 when the table is missing, closed or empty.
int HuidigeRelatie(tMailSjablonen type) {
  TDataSet* tabel = RelatieTabel(type);
  if (!tabel || !tabel->Active() || tabel->IsEmpty())
    return -1;
  return tabel->FieldByName(QStringLiteral("Nummer")).AsInteger();
}

}  // namespace

TSjabloonGebruikenVenster::TSjabloonGebruikenVenster(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("SjabloonGebruikenDialoog"));
  setWindowTitle(QStringLiteral("Sjabloon gebruiken"));

  FileList = new QListWidget(this);
  FileList->setObjectName(QStringLiteral("FileList"));
  FileList->setSelectionMode(QAbstractItemView::SingleSelection);
  Edit_Bestand = new QLineEdit(this);
  Edit_Bestand->setObjectName(QStringLiteral("Edit_Bestand"));
  Edit_Bestand->setReadOnly(true);
  // Tab passes over this field, while its text can still be selected with the mouse.
  Edit_Bestand->setFocusPolicy(Qt::ClickFocus);

  GroupBox_Archiveren = new QGroupBox(QStringLiteral("Archiveren"), this);
  GroupBox_Archiveren->setObjectName(QStringLiteral("GroupBox_Archiveren"));
  CheckBox_Archiveren = new QCheckBox(QStringLiteral("Archiveren"), GroupBox_Archiveren);
  CheckBox_Archiveren->setObjectName(QStringLiteral("CheckBox_Archiveren"));
  // Set before the signal is connected, so ArchiverenGewisseld does not run. The description
  // starts enabled, which matches the checked box.
  CheckBox_Archiveren->setChecked(true);
  Label_Omschrijving = new QLabel(QStringLiteral("Archief omschrijving:"), GroupBox_Archiveren);
  Label_Omschrijving->setObjectName(QStringLiteral("Label_Omschrijving"));
  Edit_Omschrijving = new QLineEdit(GroupBox_Archiveren);
  Edit_Omschrijving->setObjectName(QStringLiteral("Edit_Omschrijving"));
  Label_Omschrijving->setBuddy(Edit_Omschrijving);
  auto* archief = new QVBoxLayout(GroupBox_Archiveren);
  archief->addWidget(CheckBox_Archiveren);
  auto* omschrijving = new QHBoxLayout;
  omschrijving->addWidget(Label_Omschrijving);
  omschrijving->addWidget(Edit_Omschrijving, 1);
  archief->addLayout(omschrijving);

  Button_Accepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  Button_Accepteren->setObjectName(QStringLiteral("Button_Accepteren"));
  Button_Accepteren->setDefault(true);
  Button_Annuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button_Annuleren->setObjectName(QStringLiteral("Button_Annuleren"));
  // Keeps Enter with Accepteren even while this button has the focus.
  Button_Annuleren->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FileList, 1);
  layout->addWidget(Edit_Bestand);
  layout->addWidget(GroupBox_Archiveren);
  layout->addLayout(KnoppenRij({Button_Accepteren, Button_Annuleren}));
  setMinimumSize(380, 360);
  resize(460, 440);

  connect(FileList, &QListWidget::currentItemChanged, this, &TSjabloonGebruikenVenster::BestandGekozen);
  connect(FileList, &QListWidget::itemSelectionChanged, this, &TSjabloonGebruikenVenster::BestandGekozen);
  connect(CheckBox_Archiveren, &QCheckBox::toggled, this, &TSjabloonGebruikenVenster::ArchiverenGewisseld);
  connect(Button_Accepteren, &QPushButton::clicked, this, &TSjabloonGebruikenVenster::Accepteren);
  connect(Button_Annuleren, &QPushButton::clicked, this, &QDialog::reject);
  BestandGekozen();
}

QString TSjabloonGebruikenVenster::SjabloonMap() const {
  // The namespace is needed: without it the name would find this method itself instead of the
  // function that takes a kind.
  return brevanto::SjabloonMap(TypeSjabloon);
}

void TSjabloonGebruikenVenster::MapLezen() {
  // Marks the folder as read even when it yields nothing, so showEvent leaves the list alone from
  // then on. A caller can therefore fill the list and choose a row before showing, and a second
  // showing keeps the choice.
  gelezen_ = true;
  FileList->clear();
  const QString map = SjabloonMap();
  if (map.isEmpty())
    return;
  FileList->addItems(SjabloonBestanden(map));
  BestandGekozen();
}

void TSjabloonGebruikenVenster::showEvent(QShowEvent* event) {
  if (!gelezen_)
    MapLezen();
  QDialog::showEvent(event);
  FileList->setFocus();
}

// Runs for both list signals and takes the whole state from the list, so it does not matter which
// signal comes first. Choosing "Aanmaning.RTF" shows that name in the file field and proposes
// "Aanmaning" as description, replacing what was typed there before.
void TSjabloonGebruikenVenster::BestandGekozen() {
  const QListWidgetItem* item = FileList->currentItem();
  const bool gekozen = item && item->isSelected();
  if (gekozen) {
    const QString naam = item->text();
    Edit_Bestand->setText(naam);
    QString omschrijving = naam;
    if (omschrijving.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
      omschrijving.chop(4);
    Edit_Omschrijving->setText(omschrijving);
  } else {
    Edit_Bestand->clear();
  }
  Button_Accepteren->setEnabled(gekozen);
}

void TSjabloonGebruikenVenster::ArchiverenGewisseld() {
  Label_Omschrijving->setEnabled(CheckBox_Archiveren->isChecked());
  Edit_Omschrijving->setEnabled(CheckBox_Archiveren->isChecked());
}

void TSjabloonGebruikenVenster::Accepteren() {
  // Enter reaches the default button even while it is disabled.
  if (Edit_Bestand->text().isEmpty())
    return;
  const QString sjabloon = SjabloonMap() + Edit_Bestand->text();
  // The file may have been removed since the folder was read. The dialog then stays open for
  // another choice.
  if (!QFileInfo(sjabloon).isFile())
    return;
  if (SelectieLijst.isEmpty()) {
    BriefMaken(sjabloon, false);
  } else if (TypeSjabloon == msKlanten && DataMod_Ord && DataMod_Ord->Klanten_Table) {
    for (const QString& nummer : SelectieLijst) {
      // Entries that are no number or no known customer are passed over: " 1024 " becomes 1024,
      // "12a" is skipped. A successful Locate puts the table on the customer, and that is how
      // BriefMaken knows whom the letter is for.
      bool ok = false;
      const int n = nummer.trimmed().toInt(&ok);
      if (ok && DataMod_Ord->Klanten_Table->Locate(QStringLiteral("Nummer"), {n}))
        BriefMaken(sjabloon, true);
    }
  }
  accept();
}

bool TSjabloonGebruikenVenster::BriefMaken(const QString& sjabloon, bool afdrukken) {
  if (!DataMod_Print)
    return false;
  // Read once, so that the letter and its contact moment carry the same relation number.
  const int relatie = HuidigeRelatie(TypeSjabloon);
  const TDataSourceType soort = SjabloonDataSource(TypeSjabloon);
  // The letter keeps the template's file name but goes to the temporary folder, apart from the
  // template.
  QString uitvoer = QDir(GeefAdminTempMap()).filePath(QFileInfo(sjabloon).fileName());
  {
    TBusyCursor bezig;
    // When generation fails nothing is archived, printed or opened.
    if (!DataMod_Print->GenerateSjabloon(soort, sjabloon, uitvoer, relatie))
      return false;
    // Only letters to customers and suppliers become contact moments; for another kind the check
    // box has no effect. Untranslated, the description reads like "Correspondentie: Aanmaning".
    if (CheckBox_Archiveren->isChecked() && (soort == dsKlanten || soort == dsLeveranciers) && DataMod_Ord)
      DataMod_Ord->ContactMomentToevoegen(
          soort, relatie,
          WoordSnelVertalen(QStringLiteral("Correspondentie")) + QStringLiteral(": ") + Edit_Omschrijving->text(),
          LoggedInEmployeeName, uitvoer, false, QDateTime());
  }
  if (afdrukken)
    PrintFile(uitvoer, QString());
  else
    OpenFile(uitvoer);
  return true;
}

}  // namespace brevanto
