/*
 * Builds a grid of radio buttons, one row per kind of backup and one column per generation, and
 * restores the chosen backup over the current database. KnopVullen stores the kind and generation
 * on each button as properties and the click handler reads them back from the checked one. A
 * restore has a fixed order: exclusive access, confirmation, a backup of the current state when
 * ticked, then the restore by name. The window ends with 1 after a restore and with 2 through its
 * close button.
 */
#include "data/maintenance/D_AutoDBBackupTerug.h"

#include "data/administrations/U_Archief.h"
#include "data/maintenance/U_DatabaseBackups.h"
#include "data/administrations/U_ExclusieveToegang.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NumbersAndDates.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brevanto {

// completeBaseName drops the folder and only the last extension: "map/a.b.c" gives "a.b".
QString BackupNaamVan(tElevateDBBackupTypes soort, int generatie) {
  return QFileInfo(GeefBackupNaam(soort, generatie)).completeBaseName();
}

TAutoDBBackupTerug_Dialoog::TAutoDBBackupTerug_Dialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("AutoDBBackupTerug_Dialoog"));
  setWindowTitle(QStringLiteral("Automatische database back-up terug zetten"));
  auto* layout = new QVBoxLayout(this);
  Label_Waarschuwing = new QLabel(
      QStringLiteral("Let op: hier wordt alleen de database teruggezet, geen volledige back-up van de administratie."),
      this);
  Label_Waarschuwing->setObjectName(QStringLiteral("Label_Waarschuwing"));
  Label_Waarschuwing->setWordWrap(true);
  layout->addWidget(Label_Waarschuwing);

  // The captions go by position with kAutoDBBackupRijen: bijschriften[2] stands beside the
  // edbtUpdate backups. Change the order or length of both together, and the loop bound of 4 with
  // them.
  const QString bijschriften[] = {
      QStringLiteral("Administratie back-up maken"), QStringLiteral("Administratie checken"),
      QStringLiteral("Bijwerken van de administratie"), QStringLiteral("Terug zetten database back-up")};
  Groep = new QButtonGroup(this);
  auto* rooster = new QGridLayout;
  for (int rij = 0; rij < 4; ++rij) {
    auto* label = new QLabel(bijschriften[rij], this);
    label->setObjectName(QStringLiteral("Label_Rij%1").arg(rij + 1));
    rooster->addWidget(label, rij, 0);
    QList<QRadioButton*> knoppen;
    // With the box ticked, a chosen generation 2 of the restore row becomes 3 before the restore;
    // a third button would lead to generation 4.
    const int generaties = kAutoDBBackupRijen[rij] == edbtRestoreDBBackup ? 2 : 3;
    for (int g = 1; g <= generaties; ++g) {
      auto* knop = new QRadioButton(this);
      knop->setObjectName(QStringLiteral("_Radio_%1_%2").arg(rij + 1).arg(g));
      // One group spans all rows, so choosing a button in one row clears the choice in another and
      // checkedButton gives a single answer.
      Groep->addButton(knop);
      rooster->addWidget(knop, rij, g);
      KnopVullen(knop, kAutoDBBackupRijen[rij], g);
      knoppen << knop;
    }
    Rijen << knoppen;
  }
  layout->addLayout(rooster);

  CheckBox_BackupMaken = new QCheckBox(QStringLiteral("Automatisch back-up aanmaken van de huidige database"), this);
  CheckBox_BackupMaken->setObjectName(QStringLiteral("CheckBox_BackupMaken"));
  CheckBox_BackupMaken->setChecked(true);
  layout->addWidget(CheckBox_BackupMaken);

  Button_Terugzetten = new QPushButton(QStringLiteral("Back-up terug zetten"), this);
  Button_Terugzetten->setObjectName(QStringLiteral("Button_Terugzetten"));
  Button_Sluiten = new QPushButton(QStringLiteral("&Sluiten"), this);
  Button_Sluiten->setObjectName(QStringLiteral("Button_Sluiten"));
  layout->addLayout(KnoppenRij({Button_Terugzetten, Button_Sluiten}));
  connect(Button_Terugzetten, &QPushButton::clicked, this, [this] { Button_TerugzettenClick(); });
  // Escape gives QDialog's own 0 and this button 2, so only 1 tells a caller that a restore was
  // done.
  connect(Button_Sluiten, &QPushButton::clicked, this, [this] { done(2); });
}

void TAutoDBBackupTerug_Dialoog::KnopVullen(QRadioButton* knop, tElevateDBBackupTypes soort, int generatie) {
  const QFileInfo info(GeefBackupNaam(soort, generatie));
  knop->setProperty("soort", static_cast<int>(soort));
  knop->setProperty("generatie", generatie);
  knop->setProperty("bestand", info.absoluteFilePath());
  // The hidden button stays in Rijen, so Rijen[rij][g - 1] is still generation g when an earlier
  // one is missing.
  if (!info.isFile()) {
    knop->hide();
    return;
  }
  knop->setText(QLocale().toString(info.lastModified(), QLocale::ShortFormat) + QStringLiteral(" (") +
                FileSizeText(info.size()) + QStringLiteral(")"));
  knop->show();
}

void TAutoDBBackupTerug_Dialoog::Button_TerugzettenClick() {
  // No button is checked at first; the click then does nothing and the window stays open.
  QAbstractButton* gekozen = Groep->checkedButton();
  if (!gekozen)
    return;
  // This object lives until the handler returns, so it spans the question, the backup and the
  // restore.
  TExclusieveToegang toegang;
  if (!toegang.Verkregen())
    return;
  if (ShowMessageDialog(QString(), 30986, QString(), QString(), kMsgJaNee, 30987) != kMrYes)
    return;
  const auto soort = static_cast<tElevateDBBackupTypes>(gekozen->property("soort").toInt());
  int generatie = gekozen->property("generatie").toInt();
  {
    TBusyCursor busy;
    if (CheckBox_BackupMaken->isChecked()) {
      MaakElevateDBBackup(edbtRestoreDBBackup);
      // The backup of the current state pushed that row's generations one
      // down: the backup the user chose is now one generation older.
      if (soort == edbtRestoreDBBackup)
        ++generatie;
    }
    RestoreElevateDBBackup(BackupNaamVan(soort, generatie));
  }
  done(1);
}

}  // namespace brevanto
