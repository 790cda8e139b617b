/*
 * Shows the options of the database check, runs the check with them and displays what it reports.
 * Opties turns the tick boxes into the settings, TDBCheck does the work, and three callbacks bring
 * its log lines, table names and progress back to the window. The two mode flags must be set
 * before the window is built and shown: the constructor reads DBCheckNaBackup for the opening page
 * and showEvent reads DBCheckAutomatisch to start the check by itself. Manual and automatic runs
 * meet in Button_CheckenClick; the automatic one also closes the window.
 */
#include "data/maintenance/D_DBCheck.h"

#include "data/maintenance/U_DBCheck.h"
#include "foundation/U_FormRunner.h"
#include "shell/settings/D_InstellingenDialoog.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace brevanto {

TDBCheckDialoog* DBCheckDialoog = nullptr;
bool DBCheckAutomatisch = false;
bool DBCheckNaBackup = false;

namespace {

// Every box made here starts ticked; an option that must be off by default is unticked by the
// constructor after this call.
QCheckBox* Optie(QWidget* pagina, QVBoxLayout* layout, const char* naam, const char* bijschrift) {
  auto* box = new QCheckBox(QString::fromUtf8(bijschrift), pagina);
  box->setObjectName(QString::fromLatin1(naam));
  box->setChecked(true);
  layout->addWidget(box);
  return box;
}

}  // namespace

TDBCheckDialoog::TDBCheckDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DBCheckDialoog"));
  setWindowTitle(QStringLiteral("Administratie checken & opschonen"));
  auto* layout = new QVBoxLayout(this);
  Paginas = new QTabWidget(this);
  auto* check = new QWidget(Paginas);
  auto* checkLayout = new QVBoxLayout(check);
  CheckBox_Herstellen = Optie(check, checkLayout, "CheckBox_Herstellen", "Beschadigde tabellen herstellen");
  CheckBox_Optimaliseren = Optie(check, checkLayout, "CheckBox_Optimaliseren", "Tabellen optimaliseren");
  CheckBox_Snelkoppelingen =
      Optie(check, checkLayout, "CheckBox_Snelkoppelingen", "Gegevens van snelkoppelingsartikelen verversen");
  CheckBox_Artikelgroepen = Optie(check, checkLayout, "CheckBox_Artikelgroepen", "Artikelgroepstructuur nakijken");
  CheckBox_Btw = Optie(check, checkLayout, "CheckBox_Btw", "Standaard BTW-tarief zetten bij artikelen zonder");
  CheckBox_Locaties =
      Optie(check, checkLayout, "CheckBox_Locaties", "Standaard locaties toekennen aan voorraden zonder locatie");
  checkLayout->addStretch();
  auto* opschonen = new QWidget(Paginas);
  auto* opschonenLayout = new QVBoxLayout(opschonen);
  CheckBox_VerwijderdeArtikelen =
      Optie(opschonen, opschonenLayout, "CheckBox_VerwijderdeArtikelen", "Data van verwijderde artikelen opschonen");
  CheckBox_WeesVarianten =
      Optie(opschonen, opschonenLayout, "CheckBox_WeesVarianten", "Wees variantverwijzingen opschonen");
  CheckBox_WeesSnelkoppelingen =
      Optie(opschonen, opschonenLayout, "CheckBox_WeesSnelkoppelingen", "Wees snelkoppelingen opschonen");
  CheckBox_Abonnementen =
      Optie(opschonen, opschonenLayout, "CheckBox_Abonnementen", "Gegevens abonnementen volledig opschonen");
  // Off unless the user ticks it. An automatic run reads the same boxes, so the defaults set in
  // this constructor also decide what that run does.
  CheckBox_Abonnementen->setChecked(false);
  CheckBox_Orderbestanden =
      Optie(opschonen, opschonenLayout, "CheckBox_Orderbestanden", "XML's van online bestellingen opschonen");
  CheckBox_Archiefbestanden =
      Optie(opschonen, opschonenLayout, "CheckBox_Archiefbestanden", "Archiefbestanden opschonen");
  CheckBox_Archiefbestanden->setChecked(false);
  auto* jaren = new QHBoxLayout;
  jaren->addSpacing(20);
  jaren->addWidget(new QLabel(QStringLiteral("Archiefbestanden opschonen die ouder zijn dan"), opschonen));
  SpinEdit_ArchiefJaren = new QSpinBox(opschonen);
  SpinEdit_ArchiefJaren->setObjectName(QStringLiteral("SpinEdit_ArchiefJaren"));
  // The lower bound keeps 0 out, so the age limit handed to the check is at least one year.
  SpinEdit_ArchiefJaren->setRange(1, 99);
  SpinEdit_ArchiefJaren->setValue(2);
  jaren->addWidget(SpinEdit_ArchiefJaren);
  jaren->addWidget(new QLabel(QStringLiteral("jaar"), opschonen));
  jaren->addStretch();
  opschonenLayout->addLayout(jaren);
  CheckBox_Mediablokken = Optie(opschonen, opschonenLayout, "CheckBox_Mediablokken", "Mediablokken opschonen");
  CheckBox_OudeMappen =
      Optie(opschonen, opschonenLayout, "CheckBox_OudeMappen", "Niet meer gebruikte mappen opschonen");
  // The rescale option with, beside it, the picture settings the rescaling follows.
  auto* schalen = new QHBoxLayout;
  // Made without Optie, which would put the box straight into the vertical layout; here it shares
  // a row with its settings button.
  CheckBox_AfbeeldingenSchalen = new QCheckBox(QStringLiteral("Bestaande afbeeldingen terug schalen"), opschonen);
  CheckBox_AfbeeldingenSchalen->setObjectName(QStringLiteral("CheckBox_AfbeeldingenSchalen"));
  CheckBox_AfbeeldingenSchalen->setChecked(false);
  schalen->addWidget(CheckBox_AfbeeldingenSchalen);
  Button_AfbeeldingInstellingen = new QPushButton(QStringLiteral("Instellen"), opschonen);
  Button_AfbeeldingInstellingen->setObjectName(QStringLiteral("Button_AfbeeldingInstellingen"));
  // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press this
  // one and open the settings.
  Button_AfbeeldingInstellingen->setAutoDefault(false);
  schalen->addWidget(Button_AfbeeldingInstellingen);
  schalen->addStretch();
  opschonenLayout->addLayout(schalen);
  connect(Button_AfbeeldingInstellingen, &QPushButton::clicked, this, [] { InstellingenTonenOpAfbeeldingen(); });
  opschonenLayout->addStretch();
  Paginas->addTab(check, QStringLiteral("Checken"));
  Paginas->addTab(opschonen, QStringLiteral("Opschonen"));
  // Read once, while building: setting the flag on an existing window does not change its page.
  if (DBCheckNaBackup)
    Paginas->setCurrentIndex(1);
  layout->addWidget(Paginas);

  Voortgang = new QProgressBar(this);
  Voortgang->setObjectName(QStringLiteral("Voortgang"));
  layout->addWidget(Voortgang);
  Label_Stap = new QLabel(this);
  Label_Stap->setObjectName(QStringLiteral("_Label_Stap"));
  layout->addWidget(Label_Stap);
  Label_Tabel = new QLabel(this);
  Label_Tabel->setObjectName(QStringLiteral("_Label_Tabel"));
  layout->addWidget(Label_Tabel);
  Memo_Log = new QPlainTextEdit(this);
  Memo_Log->setObjectName(QStringLiteral("_Memo_Log"));
  Memo_Log->setReadOnly(true);
  layout->addWidget(Memo_Log);

  auto* knoppen = new QHBoxLayout;
  Button_Prullenbak = new QPushButton(QStringLiteral("Open de prullenbak van de administratie"), this);
  Button_Prullenbak->setObjectName(QStringLiteral("Button_Prullenbak"));
  knoppen->addWidget(Button_Prullenbak);
  connect(Button_Prullenbak, &QPushButton::clicked, this, [] {
    const QString map = GeefPrullenbakMap();
    // mkpath also succeeds when the folder already exists; a folder that does not exist yet is
    // made first, so the file manager has something to open. An empty path opens nothing.
    if (!map.isEmpty() && QDir().mkpath(map))
      QDesktopServices::openUrl(QUrl::fromLocalFile(map));
  });
  knoppen->addStretch();
  Button_Checken = new QPushButton(QStringLiteral("&Checken"), this);
  Button_Checken->setObjectName(QStringLiteral("Button_Checken"));
  Button_Sluiten = new QPushButton(QStringLiteral("&Sluiten"), this);
  Button_Sluiten->setObjectName(QStringLiteral("Button_Sluiten"));
  knoppen->addWidget(Button_Checken);
  knoppen->addWidget(Button_Sluiten);
  layout->addLayout(knoppen);
  connect(Button_Checken, &QPushButton::clicked, this, [this] { Button_CheckenClick(); });
  connect(Button_Sluiten, &QPushButton::clicked, this, [this] { done(2); });
}

// Copies the boxes at the moment of the call, so ticking a box during a run does not change that
// run. A new option needs a line here as well as a box in the constructor, else its tick never
// reaches the check.
rDBCheckOpties TDBCheckDialoog::Opties() const {
  rDBCheckOpties o;
  o.tabellenHerstellen = CheckBox_Herstellen->isChecked();
  o.tabellenOptimaliseren = CheckBox_Optimaliseren->isChecked();
  o.snelkoppelingenVerversen = CheckBox_Snelkoppelingen->isChecked();
  o.artikelgroepStructuur = CheckBox_Artikelgroepen->isChecked();
  o.standaardBtw = CheckBox_Btw->isChecked();
  o.voorraadLocaties = CheckBox_Locaties->isChecked();
  o.weesVarianten = CheckBox_WeesVarianten->isChecked();
  o.weesSnelkoppelingen = CheckBox_WeesSnelkoppelingen->isChecked();
  o.oudeMappen = CheckBox_OudeMappen->isChecked();
  o.verwijderdeArtikelen = CheckBox_VerwijderdeArtikelen->isChecked();
  o.orderbestanden = CheckBox_Orderbestanden->isChecked();
  o.abonnementen = CheckBox_Abonnementen->isChecked();
  o.mediablokken = CheckBox_Mediablokken->isChecked();
  o.archiefbestanden = CheckBox_Archiefbestanden->isChecked();
  // Passed on even when the archive box is off; archiefbestanden is the separate switch for that
  // step.
  o.archiefJaren = SpinEdit_ArchiefJaren->value();
  o.afbeeldingenSchalen = CheckBox_AfbeeldingenSchalen->isChecked();
  return o;
}

TDBCheckDialoog::~TDBCheckDialoog() {
  // The test matters when a second window exists: destroying one that the global does not point to
  // must leave the global alone.
  if (DBCheckDialoog == this)
    DBCheckDialoog = nullptr;
}

namespace {
// The pause between showing the window and an automatic check.
constexpr int kAutomatischePauze = 500;
}  // namespace

// A window can get more than one show event, for instance when it is hidden and shown again;
// automatischGestart_ makes sure that the timer is started once. The timer lets the event loop
// draw the window before the check begins, and with this as its context object the callback is
// dropped when the window is destroyed during the pause.
void TDBCheckDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (DBCheckAutomatisch && !automatischGestart_) {
    automatischGestart_ = true;
    QTimer::singleShot(kAutomatischePauze, this, [this] {
      CountPrescribedWait(kAutomatischePauze);
      AutomatischUitvoeren();
    });
  }
}

// Sets automatischGestart_ itself too, so a direct call before the window is shown keeps showEvent
// from starting a second run. DBCheckAutomatisch must stay set until Button_CheckenClick has
// copied it into the check, and is cleared on both ways out. The window closes with 2 after an
// exception, which then goes on to the caller, and with 1 otherwise.
void TDBCheckDialoog::AutomatischUitvoeren() {
  automatischGestart_ = true;
  try {
    Button_CheckenClick();
  } catch (...) {
    DBCheckAutomatisch = false;
    done(2);
    throw;
  }
  DBCheckAutomatisch = false;
  done(1);
}

// The check is a local object whose callbacks write to this window, so both must exist until
// Uitvoeren returns. The button is disabled meanwhile, so that a click handled during the run
// cannot start a second one.
bool TDBCheckDialoog::Button_CheckenClick() {
  TDBCheck check;
  check.automatisch = DBCheckAutomatisch;
  check.Log = [this](const QString& regel) {
    Label_Stap->setText(regel);
    Memo_Log->appendPlainText(regel);
  };
  check.TabelTonen = [this](const QString& tabel) { Label_Tabel->setText(tabel); };
  // The move is counted in thousandths of the new maximum and rounded. With maximum 10000 and the
  // bar at 100, position 104 gives 0.4, rounds to 0 and is skipped; 105 gives 0.5, rounds to 1 and
  // is drawn. Moves backwards count the same through abs. A maximum of 0 or less is dropped first,
  // which also avoids a division by zero.
  check.Voortgang = [this](int positie, int maximum) {
    // Only moves of at least a thousandth of the bar are drawn.
    if (maximum <= 0 || std::lround(std::abs(positie - Voortgang->value()) * 1000.0 / maximum) < 1)
      return;
    // The maximum goes first, because QProgressBar ignores a value outside its current range.
    Voortgang->setMaximum(maximum);
    Voortgang->setValue(positie);
  };
  Button_Checken->setEnabled(false);
  bool gedaan = false;
  try {
    gedaan = check.Uitvoeren(Opties());
  } catch (...) {
    // Enabled again before the error goes on, so the window stays usable after a failed manual
    // run.
    Button_Checken->setEnabled(true);
    throw;
  }
  Button_Checken->setEnabled(true);
  return gedaan;
}

namespace {

// Runs the window through the form runner with the flag set meanwhile.
void MetVlagTonen(bool& vlag) {
  // The flag goes up before the window is created, since the constructor already looks at it. The
  // pointer is tested after creation, so without a window nothing is shown.
  vlag = true;
  CreateDialogForm(DBCheckDialoog, /*freeAfter=*/true, /*ownedByApplication=*/false);
  if (DBCheckDialoog)
    ShowDialogModal(DBCheckDialoog, /*freeAfter=*/true);
  // DBCheckNaBackup is not reset by the window itself, so it is done here; for DBCheckAutomatisch,
  // which AutomatischUitvoeren already clears, this repeats it.
  vlag = false;
}

}  // namespace

// The global itself is passed by reference, so the helper sets the very flag that the window
// reads.
void DBCheckAutomatischStarten() {
  MetVlagTonen(DBCheckAutomatisch);
}

void DBCheckNaBackupStarten() {
  MetVlagTonen(DBCheckNaBackup);
}

}  // namespace brevanto
