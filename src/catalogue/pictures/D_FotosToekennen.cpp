/*
 * Builds a window with a check box and a largest-dimension spin box per picture size, and turns
 * one chosen image file into the checked sizes for the current article. Showing the window notes
 * the article number and loads the dimensions from the settings. The command then asks for a file,
 * hands the choices to ArtikelAfbeeldingenMaken and ends through done. Cancel and reject also end
 * in done, which is the one place that writes the dimensions back.
 */
#include "catalogue/pictures/D_FotosToekennen.h"

#include "catalogue/pictures/U_ArtikelAfbeeldingen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_files.h"
#include "platform/ui/U_KnoppenRij.h"
#include "platform/ui/U_RegWdwState.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace brevanto {

TFotosToekennenDialoog* FotosToekennenDialoog = nullptr;

TFotosToekennenDialoog::TFotosToekennenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FotosToekennenDialoog"));
  setWindowTitle(QStringLiteral("Afbeeldingen toevoegen"));

  GroupBox_ToevoegenAan = new QGroupBox(QStringLiteral("Toevoegen aan..."), this);
  GroupBox_ToevoegenAan->setObjectName(QStringLiteral("GroupBox_ToevoegenAan"));
  auto* raster = new QGridLayout(GroupBox_ToevoegenAan);
  Label_MaximaleAfm = new QLabel(QStringLiteral("Maximale afm."), GroupBox_ToevoegenAan);
  Label_MaximaleAfm->setObjectName(QStringLiteral("Label_MaximaleAfm"));
  raster->addWidget(Label_MaximaleAfm, 0, 1);
  // The size number m.maat is both the index in the two arrays and the grid row less one, since
  // row 0 holds the heading. Size 2 therefore lands in row 3.
  for (const rArtikelAfbeeldingMaat& m : ArtikelAfbeeldingMaten()) {
    const QString woord = QLatin1String(m.woord);
    auto* check = new QCheckBox(woord, GroupBox_ToevoegenAan);
    check->setObjectName(QStringLiteral("CheckBox_") + woord);
    check->setChecked(true);
    auto* spin = new QSpinBox(GroupBox_ToevoegenAan);
    spin->setObjectName(QStringLiteral("Spin_") + woord);
    // QSpinBox clamps to this range, so a stored dimension of 0 would show as 1, and closing the
    // window would then save that 1.
    spin->setRange(1, 10000);
    spin->setAccessibleName(woord);
    raster->addWidget(check, m.maat + 1, 0);
    raster->addWidget(spin, m.maat + 1, 1);
    CheckBox_Maat[m.maat] = check;
    Spin_Maat[m.maat] = spin;
  }

  // The doubled ampersand shows as one; a single one would mark a shortcut key instead.
  Action_SelecterenEnToevoegen = new QAction(QStringLiteral("Selecteren && toevoegen"), this);
  Action_SelecterenEnToevoegen->setObjectName(QStringLiteral("Action_SelecterenEnToevoegen"));
  Button_SelecterenEnToevoegen = new QPushButton(Action_SelecterenEnToevoegen->text(), this);
  Button_SelecterenEnToevoegen->setObjectName(QStringLiteral("Button_SelecterenEnToevoegen"));
  Button_SelecterenEnToevoegen->setDefault(true);
  Button_Annuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button_Annuleren->setObjectName(QStringLiteral("Button_Annuleren"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox_ToevoegenAan);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({Button_SelecterenEnToevoegen, Button_Annuleren}));
  setMinimumSize(sizeHint());

  connect(Action_SelecterenEnToevoegen, &QAction::triggered, this,
          &TFotosToekennenDialoog::Action_SelecterenEnToevoegenExecute);
  connect(Button_SelecterenEnToevoegen, &QPushButton::clicked, Action_SelecterenEnToevoegen, &QAction::trigger);
  connect(Button_Annuleren, &QPushButton::clicked, this, [this] { done(kMrCancel); });
}

void TFotosToekennenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  TMBTable* artikels = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
  // Zero stands for no article: the table is absent, closed or empty. The command then returns
  // without asking for a file.
  ArtikelNummer = artikels && artikels->Active() && !artikels->IsEmpty()
                      ? artikels->FieldByName(QStringLiteral("Nummer")).AsInteger()
                      : 0;
  for (const rArtikelAfbeeldingMaat& m : ArtikelAfbeeldingMaten())
    Spin_Maat[m.maat]->setValue(ArtikelAfbeeldingAfmeting(m.maat));
  VensterCentreren(*this);
  CheckBox_Maat[aamMini]->setFocus();
}

void TFotosToekennenDialoog::done(int result) {
  // Every way out keeps what the user left as the next default.
  for (const rArtikelAfbeeldingMaat& m : ArtikelAfbeeldingMaten())
    ArtikelAfbeeldingAfmetingOpslaan(m.maat, Spin_Maat[m.maat]->value());
  QDialog::done(result);
}

// QDialog sends Escape and the window's close button here. Going to done with kMrCancel gives them
// the same result code as the Cancel button.
void TFotosToekennenDialoog::reject() {
  done(kMrCancel);
}

void TFotosToekennenDialoog::Action_SelecterenEnToevoegenExecute() {
  TMBTable* artikels = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
  if (!artikels || ArtikelNummer <= 0)
    return;
  TBROpenDialog kies(QString(), ocdtPictureDefault, QString(), false);
  if (!kies.Execute(false))
    return;
  // The chosen name may hold the company folder macro, so it is expanded before the file is looked
  // for. If there is no such file the window stays open for another try.
  const QString bron = ExpandCompanyFolderMacro(kies.fFileName);
  if (!QFileInfo(bron).isFile())
    return;
  std::array<rAfbeeldingKeuze, 4> keuze;
  for (const rArtikelAfbeeldingMaat& m : ArtikelAfbeeldingMaten())
    keuze[m.maat] = {CheckBox_Maat[m.maat]->isChecked(), Spin_Maat[m.maat]->value()};
  // The dimensions are passed straight from the spin boxes, because the settings still hold the
  // previous values until done runs.
  ArtikelAfbeeldingenMaken(*artikels, ArtikelNummer, bron, keuze);
  done(kMrOk);
}

}  // namespace brevanto
