/*
 * Lets the user tick which texts go from the base language to the shop's other languages and runs
 * the copy while the dialog stays open. The constructor builds the boxes, Keuze() turns them into
 * one record, and cxButton1Click() hands that record with the language list to TalenOvernemen().
 * The progress callback passed along runs the event loop, so clicks can arrive in the middle of
 * the copy. bezig_ and stoppen_ carry the state between that nested loop and reject(), which
 * during a run only asks for a stop.
 */
#include "catalogue/D_ArtikelgegevensOvernemenInOverigeTalen.h"

#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_ShopTalen.h"
#include "platform/db/U_DbDatabase.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanto {

class TArtikelgegevensOvernemenInOverigeTalenDialoog* ArtikelgegevensOvernemenInOverigeTalenDialoog = nullptr;

namespace {

// The new box goes under the last one in layout, so the order of the calls is the order on screen.
// naam is read as Latin-1, while tekst may hold any character.
QCheckBox* Vak(const QString& tekst, const char* naam, QWidget* ouder, QVBoxLayout* layout) {
  auto* vak = new QCheckBox(tekst, ouder);
  vak->setObjectName(QLatin1String(naam));
  // Every box is ticked as the dialog opens.
  vak->setChecked(true);
  layout->addWidget(vak);
  return vak;
}

// Returns the group box and, through the reference, its new layout. The constructor reuses one
// pointer for the four groups, so each call sends the Vak() calls after it to the new box; the
// earlier layout stays with its own group box.
QGroupBox* Groep(const QString& titel, const char* naam, QWidget* ouder, QVBoxLayout*& layout) {
  auto* groep = new QGroupBox(titel, ouder);
  groep->setObjectName(QLatin1String(naam));
  layout = new QVBoxLayout(groep);
  return groep;
}

}  // namespace

TArtikelgegevensOvernemenInOverigeTalenDialoog::TArtikelgegevensOvernemenInOverigeTalenDialoog(QWidget* owner)
    : QDialog(owner) {
  setObjectName(QStringLiteral("ArtikelgegevensOvernemenInOverigeTalenDialoog"));
  setWindowTitle(QStringLiteral("Artikelgegevens kopiëren naar overige talen"));

  QVBoxLayout* l = nullptr;
  GroupBox_Artikelen = Groep(QStringLiteral("Artikelen"), "GroupBox_Artikelen", this, l);
  CheckBox_Omschrijving = Vak(QStringLiteral("Omschrijving"), "CheckBox_Omschrijving", GroupBox_Artikelen, l);
  CheckBox_Specificatie = Vak(QStringLiteral("Specificatie"), "CheckBox_Specificatie", GroupBox_Artikelen, l);
  CheckBox_Mediablokken = Vak(QStringLiteral("Media blokken"), "CheckBox_Mediablokken", GroupBox_Artikelen, l);
  CheckBox_Prijstekst = Vak(QStringLiteral("Prijstekst"), "CheckBox_Prijstekst", GroupBox_Artikelen, l);
  CheckBox_Opties = Vak(QStringLiteral("Opties"), "CheckBox_Opties", GroupBox_Artikelen, l);
  CheckBox_Crossmarketing = Vak(QStringLiteral("Crossmarketing"), "CheckBox_Crossmarketing", GroupBox_Artikelen, l);
  CheckBox_Zoekmachines = Vak(QStringLiteral("Zoekmachines"), "CheckBox_Zoekmachines", GroupBox_Artikelen, l);
  // Has to come before the next Groep() call moves l on. The stretch keeps the boxes at the top
  // when the grid makes the group taller than its content.
  l->addStretch(1);

  GroupBox_Artikelgroepen = Groep(QStringLiteral("Artikelgroepen"), "GroupBox_Artikelgroepen", this, l);
  CheckBox_GroepOmschrijving =
      Vak(QStringLiteral("Omschrijving"), "CheckBox_GroepOmschrijving", GroupBox_Artikelgroepen, l);
  CheckBox_GroepBeschrijving =
      Vak(QStringLiteral("Beschrijving"), "CheckBox_GroepBeschrijving", GroupBox_Artikelgroepen, l);
  l->addStretch(1);
  GroupBox_Attributen = Groep(QStringLiteral("Attributen"), "GroupBox_Attributen", this, l);
  CheckBox_AttribuutOmschrijving =
      Vak(QStringLiteral("Attribuut omschrijving"), "CheckBox_AttribuutOmschrijving", GroupBox_Attributen, l);
  CheckBox_AttribuutoptieOmschrijving =
      Vak(QStringLiteral("Attribuutoptie omschrijving"), "CheckBox_AttribuutoptieOmschrijving", GroupBox_Attributen, l);
  l->addStretch(1);
  GroupBox_Artikeltags = Groep(QStringLiteral("Artikeltags"), "GroupBox_Artikeltags", this, l);
  CheckBox_TagOmschrijving = Vak(QStringLiteral("Omschrijving"), "CheckBox_TagOmschrijving", GroupBox_Artikeltags, l);
  l->addStretch(1);

  CheckBox_NietOverschrijven = new QCheckBox(QStringLiteral("Reeds gevulde velden niet overschrijven"), this);
  CheckBox_NietOverschrijven->setObjectName(QStringLiteral("CheckBox_NietOverschrijven"));
  CheckBox_NietOverschrijven->setChecked(true);

  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setRange(0, 100);
  ProgressBar->setVisible(false);

  // No default button: Enter on a box never starts the copy.
  cxButton1 = DialoogKnop(QStringLiteral("A&ccepteren"), "cxButton1", this);
  cxButton2 = DialoogKnop(QStringLiteral("A&nnuleren"), "cxButton2", this);
  connect(cxButton1, &QPushButton::clicked, this, [this] { cxButton1Click(); });
  // reject is virtual, so this connection reaches the override below, just as Escape and the
  // window's close button do.
  connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);

  auto* raster = new QGridLayout;
  // The first group spans rows 0 to 2 of the left column; the three smaller groups each take one
  // of those rows on the right.
  raster->addWidget(GroupBox_Artikelen, 0, 0, 3, 1);
  raster->addWidget(GroupBox_Artikelgroepen, 0, 1);
  raster->addWidget(GroupBox_Attributen, 1, 1);
  raster->addWidget(GroupBox_Artikeltags, 2, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(raster, 1);
  layout->addWidget(CheckBox_NietOverschrijven);
  layout->addWidget(ProgressBar);
  layout->addLayout(KnoppenRij({cxButton1, cxButton2}));
  setMinimumSize(minimumSizeHint());
  CheckBox_Omschrijving->setFocus(Qt::OtherFocusReason);
}

// Takes a snapshot. The boxes stay enabled during the copy, but the record is made before
// TalenOvernemen() starts, so ticks changed meanwhile don't affect that run.
rTalenOvernemenKeuze TArtikelgegevensOvernemenInOverigeTalenDialoog::Keuze() const {
  rTalenOvernemenKeuze k;
  k.omschrijving = CheckBox_Omschrijving->isChecked();
  k.specificatie = CheckBox_Specificatie->isChecked();
  k.mediablokken = CheckBox_Mediablokken->isChecked();
  k.prijstekst = CheckBox_Prijstekst->isChecked();
  k.opties = CheckBox_Opties->isChecked();
  k.crossmarketing = CheckBox_Crossmarketing->isChecked();
  k.zoekmachines = CheckBox_Zoekmachines->isChecked();
  k.groepOmschrijving = CheckBox_GroepOmschrijving->isChecked();
  k.groepBeschrijving = CheckBox_GroepBeschrijving->isChecked();
  k.attribuutOmschrijving = CheckBox_AttribuutOmschrijving->isChecked();
  k.attribuutoptieOmschrijving = CheckBox_AttribuutoptieOmschrijving->isChecked();
  k.tagOmschrijving = CheckBox_TagOmschrijving->isChecked();
  k.nietOverschrijven = CheckBox_NietOverschrijven->isChecked();
  return k;
}

void TArtikelgegevensOvernemenInOverigeTalenDialoog::cxButton1Click() {
  // The callback's processEvents() can lead back into this method while the copy is running; a
  // second entry must not start another copy.
  if (bezig_)
    return;
  bezig_ = true;
  // A stopped run leaves this true; without the reset the next run would be told to stop at its
  // first progress call.
  stoppen_ = false;
  cxButton1->setEnabled(false);
  {
    TBusyCursor busy;
    const std::unique_ptr<QStringList> talen = ShopTalenLijst();
    uitkomst_ = TalenOvernemen(DataMod_Ord->EDBDatabase.Connection(), *talen, Keuze(), [this](int procent) {
      ProgressBar->setVisible(true);
      ProgressBar->setValue(procent);
      // The copy occupies this thread, so without this call neither repaints nor a click on
      // "A&nnuleren" would get through, and stoppen_ would stay false until the end.
      QApplication::processEvents();
      return !stoppen_;
    });
  }
  bezig_ = false;
  cxButton1->setEnabled(true);
  // Also reached after a stopped run: the dialog then closes as accepted, and Uitkomst() holds
  // what that run returned.
  accept();
}

void TArtikelgegevensOvernemenInOverigeTalenDialoog::reject() {
  // During the run the rows finished stay; the copy stops after its batch.
  if (bezig_) {
    // The window must stay open here, because the running callback still uses this object and its
    // progress bar. cxButton1Click() closes it once TalenOvernemen() has returned.
    stoppen_ = true;
    return;
  }
  QDialog::reject();
}

}  // namespace brevanto
