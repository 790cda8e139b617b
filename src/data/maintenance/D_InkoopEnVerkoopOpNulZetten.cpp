/*
 * Lets the user save the history to a file and then clear stock, purchases or sales.
 * Button_AccepterenClick guards the run and closes the window; Uitvoeren does the work, first the
 * save and then each ticked group after its own question, with the data module's tables closed.
 * That order matters: a backup that fails ends the run before anything is deleted. In CloudModus
 * the save is left out and one extra question comes before any clearing.
 */
#include "data/maintenance/D_InkoopEnVerkoopOpNulZetten.h"

#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/U_HistorieNulzetten.h"
#include "data/settings/U_Instellingen.h"
#include "data/administrations/U_Mappen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NumbersAndDates.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_files.h"
#include "platform/ui/U_KnoppenRij.h"
#include "shell/services/U_CentralModule.h"
#include "shell/services/U_Reservekopie.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brevanto {

namespace {

// Boxes start unticked, so no data is cleared unless the user asks for it.
QCheckBox* Optie(QWidget* ouder, QVBoxLayout* layout, const char* naam, const char* bijschrift) {
  auto* box = new QCheckBox(QString::fromUtf8(bijschrift), ouder);
  box->setObjectName(QString::fromLatin1(naam));
  layout->addWidget(box);
  return box;
}

// Any answer other than kMrYes counts as a refusal.
bool Bevestigd(const QString& titel, int bericht) {
  return ShowMessageDialog(titel, bericht, QString(), QString(), kMsgJaNee) == kMrYes;
}

// Closes the data module's tables for the work and opens them again on every
// path.
template <typename F>
void MetTabellenDicht(F&& werk) {
  // Each call closes and opens the tables for itself, so they are open again while the question
  // for the next group is on screen.
  DataMod_Ord->BestandenSluiten(false);
  try {
    werk();
  } catch (...) {
    DataMod_Ord->BestandenOpenen(false, false);
    throw;
  }
  DataMod_Ord->BestandenOpenen(false, false);
}

}  // namespace

// For the folder "/data/Winkel/" and a date shown as 31/12/24 this gives "Winkel (31-12-24).brhz".
// cleanPath removes the closing slash, without which the base name would be empty. The date part
// follows the user's locale, so the same day can give another name on another computer.
QString HistorieBestandsnaamVoorstel(const QString& adminMap, QDate datum) {
  QString tekst = QLocale().toString(datum, QLocale::ShortFormat);
  // A slash in the date would be taken for a folder separator. Each such character is replaced by
  // itself, so "31. 12. 24" becomes "31--12--24".
  for (QChar& c : tekst)
    if (!c.isLetterOrNumber())
      c = QLatin1Char('-');
  return QFileInfo(QDir::cleanPath(adminMap)).completeBaseName() + QStringLiteral(" (") + tekst +
         QStringLiteral(").brhz");
}

TInkoopEnVerkoopOpNulZettenDialoog::TInkoopEnVerkoopOpNulZettenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("InkoopEnVerkoopOpNulZettenDialoog"));
  setWindowTitle(QStringLiteral("Historie bestand aanmaken"));
  auto* layout = new QVBoxLayout(this);
  CheckBox_Historie = Optie(this, layout, "CheckBox_Historie", "Gegevens opslaan in historie-bestand");
  // On a hosted desktop the administration is not saved from here.
  CheckBox_Historie->setChecked(!CloudModus());
  CheckBox_Historie->setVisible(!CloudModus());
  CheckBox_Voorraad = Optie(this, layout, "CheckBox_Voorraad", "Voorraad en mutaties op nul zetten");
  CheckBox_Inkoop = Optie(this, layout, "CheckBox_Inkoop", "Inkoopgegevens volledig verwijderen");
  CheckBox_Verkoop = Optie(this, layout, "CheckBox_Verkoop", "Verkoop- (en facturatie-) gegevens verwijderen");

  GroupBox_Verkoop = new QGroupBox(this);
  GroupBox_Verkoop->setObjectName(QStringLiteral("GroupBox_Verkoop"));
  auto* groep = new QVBoxLayout(GroupBox_Verkoop);
  groep->addWidget(new QLabel(QStringLiteral("Verwijder alle verkopen..."), GroupBox_Verkoop));
  auto* soort = new QHBoxLayout;
  soort->addWidget(new QLabel(QStringLiteral("waarvan de..."), GroupBox_Verkoop));
  Radio_Datum = new QRadioButton(QStringLiteral("Datum"), GroupBox_Verkoop);
  Radio_Datum->setObjectName(QStringLiteral("Radio_Datum"));
  // Both radio buttons have the group box as parent and so exclude each other; Uitvoeren needs to
  // test only Radio_Leveringsdatum.
  Radio_Datum->setChecked(true);
  Radio_Leveringsdatum = new QRadioButton(QStringLiteral("Leveringsdatum"), GroupBox_Verkoop);
  Radio_Leveringsdatum->setObjectName(QStringLiteral("Radio_Leveringsdatum"));
  soort->addWidget(Radio_Datum);
  soort->addWidget(Radio_Leveringsdatum);
  groep->addLayout(soort);
  auto* datum = new QHBoxLayout;
  datum->addWidget(new QLabel(QStringLiteral("gelijk of ouder is..."), GroupBox_Verkoop));
  DateEdit_Datum = new QDateEdit(LastDayOfPreviousYear(), GroupBox_Verkoop);
  DateEdit_Datum->setObjectName(QStringLiteral("DateEdit_Datum"));
  DateEdit_Datum->setCalendarPopup(true);
  datum->addWidget(DateEdit_Datum);
  groep->addLayout(datum);
  CheckBox_OpenBehouden = new QCheckBox(QStringLiteral("\"Nog te behandelen\" verkopen behouden"), GroupBox_Verkoop);
  CheckBox_OpenBehouden->setObjectName(QStringLiteral("CheckBox_OpenBehouden"));
  CheckBox_OpenBehouden->setChecked(true);
  groep->addWidget(CheckBox_OpenBehouden);
  // toggled fires only on a change, so the starting state must be set by hand to match the
  // unticked CheckBox_Verkoop.
  GroupBox_Verkoop->setVisible(false);
  layout->addWidget(GroupBox_Verkoop);
  connect(CheckBox_Verkoop, &QCheckBox::toggled, GroupBox_Verkoop, &QWidget::setVisible);

  Button_Accepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  Button_Accepteren->setObjectName(QStringLiteral("Button_Accepteren"));
  Button_Annuleren = new QPushButton(QStringLiteral("&Annuleren"), this);
  Button_Annuleren->setObjectName(QStringLiteral("Button_Annuleren"));
  layout->addLayout(KnoppenRij({Button_Accepteren, Button_Annuleren}));
  connect(Button_Accepteren, &QPushButton::clicked, this, [this] { Button_AccepterenClick(); });
  connect(Button_Annuleren, &QPushButton::clicked, this, [this] { done(2); });
}

// Returns true and closes the window when Uitvoeren came to its end. On false the window stays
// open with its choices, so the user can try again.
bool TInkoopEnVerkoopOpNulZettenDialoog::Button_AccepterenClick() {
  const bool nulzetten =
      CheckBox_Voorraad->isChecked() || CheckBox_Inkoop->isChecked() || CheckBox_Verkoop->isChecked();
  // Asked only when a group is ticked; a refusal returns before the button is disabled or any work
  // starts.
  if (CloudModus() && nulzetten &&
      ShowMessageDialog(QString(), 31200, QString(), QString(), kMsgJaNee, 31201) != kMrYes)
    return false;
  bool gedaan = false;
  {
    TBusyCursor busy;
    // Uitvoeren shows dialogs that handle events, so the button is disabled to keep a second click
    // from starting the work again.
    Button_Accepteren->setEnabled(false);
    try {
      gedaan = Uitvoeren();
    } catch (...) {
      Button_Accepteren->setEnabled(true);
      throw;
    }
    Button_Accepteren->setEnabled(true);
  }
  if (gedaan)
    done(1);
  return gedaan;
}

// True means that the run reached its end, not that something was deleted: it is also the result
// when nothing is ticked or each question is answered with no.
bool TInkoopEnVerkoopOpNulZettenDialoog::Uitvoeren() {
  if (!DataMod_Ord || !CentralModule)
    return false;
  // CloudModus is tested again here, so the hidden box cannot start a save there.
  if (CheckBox_Historie->isChecked() && !CloudModus()) {
    TBRSaveDialog opslaan(GeefHistorieMap(),
                          HistorieBestandsnaamVoorstel(CentralModule->AdminFolder, QDate::currentDate()), ocdtBRHistory,
                          WoordSnelVertalen(QStringLiteral("Historie opslaan als...")), false);
    // The past is thrown away only once it is safely kept.
    if (opslaan.Execute() &&
        !MaakReservekopie(FromStoredPath(ExpandCompanyFolderMacro(opslaan.fFileName)), /*cHistorie=*/true,
                          /*ExclArchive=*/false))
      return false;
  }
  TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
  const QString titel = windowTitle();
  // The three groups stand on their own: a refusal skips just that group, and what an earlier
  // group cleared is not put back when a later one is refused or fails.
  if (CheckBox_Voorraad->isChecked() && Bevestigd(titel, 7030))
    MetTabellenDicht([&] { VoorraadOpNulZetten(db); });
  if (CheckBox_Inkoop->isChecked() && Bevestigd(QString(), 7031))
    MetTabellenDicht([&] { InkoopVerwijderen(db); });
  if (CheckBox_Verkoop->isChecked() && Bevestigd(QString(), 7032)) {
    // The selection is made up from the date kind, the date and the keep-open box before the
    // tables close, and is handed to VerkopenVerwijderen as text.
    const QString selectie =
        VerkoopSelectie(Radio_Leveringsdatum->isChecked(), DateEdit_Datum->date(), CheckBox_OpenBehouden->isChecked());
    MetTabellenDicht([&] {
      VerkopenVerwijderen(db, selectie);
      // Comes after the deletion, so an error there skips the copying. The order files are copied
      // with their subfolders and the originals stay where they are.
      CopyFiles(GeefMapOrdersXml() + QStringLiteral("/*"), GeefMapOrdersXmlBis(), /*recursive=*/true,
                /*move=*/false);
    });
  }
  return true;
}

}  // namespace brevanto
