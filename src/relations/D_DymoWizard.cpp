/*
 * Prints a list of texts on labels in two steps: one page shows the texts, the next the label
 * files to print them with. adressen_ holds the texts as given and Grid_Adressen the same entries
 * with readable line breaks; both are filled and shortened together, so that a row number fits
 * both. The embedded label frame handles the files and signals whether one is chosen, which turns
 * the print buttons on or off. Afdrukken copies adressen_ into the print module's dataset and
 * passes on the chosen file.
 */
#include "relations/D_DymoWizard.h"

#include "data/administrations/U_Mappen.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "platform/ui/U_KnoppenRij.h"
#include "relations/Frame_LabelBestanden.h"
#include "relations/U_DataMod_Print.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brevanto {

TDymoWizardVenster::TDymoWizardVenster(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DymoWizardDialoog"));
  setWindowTitle(QStringLiteral("Dymo labels afdrukken"));
  const auto knop = [this](const char* tekst, const char* naam, QWidget* ouder) {
    auto* b = new QPushButton(QString::fromUtf8(tekst), ouder);
    b->setObjectName(QString::fromLatin1(naam));
    // Enter then goes to the page's default button, even when another button has the focus.
    b->setAutoDefault(false);
    return b;
  };

  PageControl = new QStackedWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));

  auto* adresPagina = new QWidget(PageControl);
  adresPagina->setObjectName(QStringLiteral("TabSheet_Adressen"));
  Grid_Adressen = new QListWidget(adresPagina);
  Grid_Adressen->setObjectName(QStringLiteral("Grid_Adressen"));
  Grid_Adressen->setWordWrap(true);
  Grid_Adressen->setAlternatingRowColors(true);
  Label_Aantal = new QLabel(adresPagina);
  Label_Aantal->setObjectName(QStringLiteral("Label_Aantal"));
  CheckBox_DymoSoftware = new QCheckBox(QStringLiteral("Gebruik de Dymo software"), adresPagina);
  CheckBox_DymoSoftware->setObjectName(QStringLiteral("CheckBox_DymoSoftware"));
  // The vendor's software is not used here: the choice is never offered.
  CheckBox_DymoSoftware->setVisible(false);
  Button_Label = knop("&Label", "Button_Label", adresPagina);
  Button_Label->setDefault(true);
  Button_Verwijderen = knop("Verwijderen", "Button_Verwijderen", adresPagina);
  Button_Sluiten = knop("&Sluiten", "Button_Sluiten", adresPagina);
  auto* adres = new QVBoxLayout(adresPagina);
  adres->addWidget(Grid_Adressen, 1);
  auto* onder = new QHBoxLayout;
  onder->addWidget(Label_Aantal);
  onder->addStretch(1);
  onder->addWidget(Button_Verwijderen);
  adres->addLayout(onder);
  adres->addWidget(CheckBox_DymoSoftware);
  adres->addLayout(KnoppenRij({Button_Label, Button_Sluiten}));
  PageControl->addWidget(adresPagina);

  auto* labelPagina = new QWidget(PageControl);
  labelPagina->setObjectName(QStringLiteral("TabSheet_Labels"));
  Frame_Labels =
      new TLabelBestandenFrame(tlDymo, tItemsToDelete::LabelDymo, Qt::Vertical, labelPagina, "Button_LabelVerwijderen");
  // These are the frame's own widgets, so the pointers can be taken only once the frame exists.
  ShellListView_Labels = Frame_Labels->ShellListView_Labels;
  Button_Nieuw = Frame_Labels->Button_Nieuw;
  Button_LabelVerwijderen = Frame_Labels->Button_Verwijderen;
  Button_Openen = Frame_Labels->Button_Openen;
  Button_DirectAfdrukken = knop("Direct afdrukken", "Button_DirectAfdrukken", labelPagina);
  Button_AfdrukkenKeuze = knop("Afdrukken (printer keuze)", "Button_AfdrukkenKeuze", labelPagina);
  Button_Vorige = knop("&Vorige", "Button_Vorige", labelPagina);
  Button_Sluiten2 = knop("&Sluiten", "Button_Sluiten2", labelPagina);
  auto* label = new QVBoxLayout(labelPagina);
  label->addWidget(Frame_Labels, 1);
  auto* afdrukken = new QHBoxLayout;
  afdrukken->addWidget(Button_DirectAfdrukken);
  afdrukken->addWidget(Button_AfdrukkenKeuze);
  afdrukken->addStretch(1);
  label->addLayout(afdrukken);
  label->addLayout(KnoppenRij({Button_Vorige, Button_Sluiten2}));
  PageControl->addWidget(labelPagina);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl);
  setMinimumSize(480, 400);
  resize(560, 460);

  connect(Button_Label, &QPushButton::clicked, this, &TDymoWizardVenster::NaarLabels);
  connect(Button_Verwijderen, &QPushButton::clicked, this, &TDymoWizardVenster::AdresVerwijderen);
  connect(Button_Sluiten, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button_Vorige, &QPushButton::clicked, this, &TDymoWizardVenster::NaarAdressen);
  connect(Button_Sluiten2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button_DirectAfdrukken, &QPushButton::clicked, this, [this] { Afdrukken(true); });
  connect(Button_AfdrukkenKeuze, &QPushButton::clicked, this, [this] { Afdrukken(false); });
  connect(Frame_Labels, &TLabelBestandenFrame::KeuzeGewijzigd, this, &TDymoWizardVenster::Inschakelen);
  AantalBijwerken();
  // Both print buttons start disabled; after this the frame's signal switches them.
  Inschakelen(false);
}

// Replaces the whole list. A blank text is skipped in both lists, so three texts with an empty
// second one give rows 0 and 1 and a count of 2.
void TDymoWizardVenster::AdressenZetten(const QStringList& adressen) {
  adressen_.clear();
  Grid_Adressen->clear();
  for (const QString& a : adressen) {
    QString leesbaar = a;
    // The pair is replaced first: handling the single return first would turn one \r\n into two
    // line breaks.
    leesbaar.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (leesbaar.trimmed().isEmpty())
      continue;
    adressen_ << a;
    Grid_Adressen->addItem(leesbaar);
  }
  if (Grid_Adressen->count() > 0)
    Grid_Adressen->setCurrentRow(0);
  AantalBijwerken();
}

void TDymoWizardVenster::AantalBijwerken() {
  Label_Aantal->setText(QStringLiteral("# ") + QString::number(adressen_.size()));
}

void TDymoWizardVenster::AdresVerwijderen() {
  const int rij = Grid_Adressen->currentRow();
  // currentRow is -1 when no row is current, as in an empty list.
  if (rij < 0 || rij >= adressen_.size())
    return;
  adressen_.removeAt(rij);
  // takeItem hands the item over to the caller, so it must be deleted here. The same rij is used
  // for both lists, which keeps their rows matched.
  delete Grid_Adressen->takeItem(rij);
  AantalBijwerken();
}

// The default button moves along with the page, so that Enter prints here. The label files are
// read on each visit, before the list gets the focus.
void TDymoWizardVenster::NaarLabels() {
  PageControl->setCurrentIndex(1);
  Button_Label->setDefault(false);
  Button_DirectAfdrukken->setDefault(true);
  LabelsLezen();
  ShellListView_Labels->setFocus();
}

// Undoes the switch of default button made by NaarLabels. The texts are kept, so rows can still be
// removed before going on again.
void TDymoWizardVenster::NaarAdressen() {
  PageControl->setCurrentIndex(0);
  Button_DirectAfdrukken->setDefault(false);
  Button_Label->setDefault(true);
  Grid_Adressen->setFocus();
}

void TDymoWizardVenster::LabelsLezen() {
  Frame_Labels->LabelsLezen();
}

void TDymoWizardVenster::Inschakelen(bool gekozen) {
  Button_DirectAfdrukken->setEnabled(gekozen);
  Button_AfdrukkenKeuze->setEnabled(gekozen);
}

void TDymoWizardVenster::Nieuw() {
  Frame_Labels->Nieuw();
}

void TDymoWizardVenster::Openen() {
  Frame_Labels->Openen();
}

void TDymoWizardVenster::LabelVerwijderen() {
  Frame_Labels->Verwijderen();
}

// direct is true from Button_DirectAfdrukken and false from Button_AfdrukkenKeuze, and goes
// unchanged to PrintLabel.
void TDymoWizardVenster::Afdrukken(bool direct) {
  // Enter reaches the default button even while it is disabled.
  const QString bestand = Frame_Labels->GekozenBestand();
  // Tested before the dataset is touched, so a press without a chosen file leaves its rows as they
  // were.
  if (bestand.isEmpty() || !DataMod_Print)
    return;
  TBusyCursor bezig;
  // The rows into the print module's DYMO dataset, emptied first, with
  // their lines broken as a label shows them.
  const auto regels = [](QString tekst) {
    // tekst is a copy, so the entries in adressen_ keep their own line breaks.
    return tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  };
  TPrintDataset& ds = DataMod_Print->DymoLabels;
  ds.Close();
  ds.Open();
  if (LabelType == ltArticle) {
    // One label: the first row is its text, the second its barcode value.
    if (!adressen_.isEmpty()) {
      // With the rows 'Schroef M6' and ' 12345 ' the one record gets 'Schroef M6' in both text
      // fields and '12345' as its barcode. A lone row leaves dymBarcode unset, and rows after the
      // second are not used.
      ds.Append();
      ds.FieldByName(QStringLiteral("dymAddress")).SetAsString(regels(adressen_[0]));
      ds.FieldByName(QStringLiteral("dymText")).SetAsString(regels(adressen_[0]));
      if (adressen_.size() > 1)
        ds.FieldByName(QStringLiteral("dymBarcode")).SetAsString(adressen_[1].trimmed());
      ds.Post();
    }
  } else {
    for (const QString& adres : adressen_) {
      // One record per text, so three addresses give three records; only dymAddress is filled.
      ds.Append();
      ds.FieldByName(QStringLiteral("dymAddress")).SetAsString(regels(adres));
      ds.Post();
    }
  }
  // Appending left the last record current, so the dataset goes back to its first one before
  // printing.
  ds.First();
  DataMod_Print->PrintLabel(tlDymo, bestand, -2, -1, -1, direct);
}

}  // namespace brevanto
