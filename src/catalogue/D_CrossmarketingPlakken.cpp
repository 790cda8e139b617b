/*
 * Pastes the copied crossmarketing list onto the selected articles, with or without its
 * description, and with the article list replaced, inserted or left out. Accepting takes the copy
 * and the selection once, then handles the articles one by one until all are done or one throws.
 * LaatstGeplakt counts the successful pastes and decides whether the tables are read anew. After
 * an error the window stays open, and nothing here undoes the articles already pasted.
 */
#include "catalogue/D_CrossmarketingPlakken.h"

#include "catalogue/U_ArtikelZijlijsten.h"
#include "catalogue/options/U_ArtikelVensterHost.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <cmath>

namespace brevanto {

TCrossmarketingplakkenDailoog* CrossmarketingplakkenDailoog = nullptr;

TCrossmarketingplakkenDailoog::TCrossmarketingplakkenDailoog(QWidget* owner, TArtikelVensterHost* host)
    : QDialog(owner), host_(host) {
  setObjectName(QStringLiteral("CrossmarketingplakkenDailoog"));
  setWindowTitle(QStringLiteral("Crossmarketing plakken"));
  CheckBox_BeschrijvingOvernemen = new QCheckBox(QStringLiteral("Crossmarketing beschrijving overnemen"), this);
  CheckBox_BeschrijvingOvernemen->setObjectName(QStringLiteral("CheckBox_BeschrijvingOvernemen"));
  CheckBox_BeschrijvingOvernemen->setChecked(true);
  RadioGroup_Artikelen = new QGroupBox(QStringLiteral(" Crossmarketing artikelen "), this);
  RadioGroup_Artikelen->setObjectName(QStringLiteral("RadioGroup_Artikelen"));
  auto* items = new QVBoxLayout(RadioGroup_Artikelen);
  // The order is binding: cxButton1Click casts the button's index to tCrossmarketingPlakken, so
  // "Invoegen" is passed on as value 1. A new choice must keep captions and enum in step.
  const char* const opschriften[] = {"Vervangen", "Invoegen", "Niet plakken"};
  for (int i = 0; i < 3; ++i) {
    auto* item = new QRadioButton(QString::fromLatin1(opschriften[i]), RadioGroup_Artikelen);
    item->setObjectName(QStringLiteral("RadioGroup_Artikelen_Item%1").arg(i));
    items->addWidget(item);
    RadioGroup_Artikelen_Items[i] = item;
  }
  RadioGroup_Artikelen_Items[cpVervangen]->setChecked(true);
  cxButton1 = new QPushButton(QStringLiteral("A&ccepteren"), this);
  cxButton1->setObjectName(QStringLiteral("cxButton1"));
  // Enter accepts; with auto-default off, Annuleren does not take over the default when it gets
  // the focus.
  cxButton1->setDefault(true);
  cxButton2 = new QPushButton(QStringLiteral("A&nnuleren"), this);
  cxButton2->setObjectName(QStringLiteral("cxButton2"));
  cxButton2->setAutoDefault(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CheckBox_BeschrijvingOvernemen);
  layout->addWidget(RadioGroup_Artikelen);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({cxButton1, cxButton2}));
  setMinimumSize(340, 220);
  connect(cxButton1, &QPushButton::clicked, this, [this] { cxButton1Click(); });
  connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
}

// Gives -1 when no button is checked; cxButton1Click then returns without pasting or closing.
int TCrossmarketingplakkenDailoog::ItemIndex() const {
  for (int i = 0; i < 3; ++i)
    if (RadioGroup_Artikelen_Items[i]->isChecked())
      return i;
  return -1;
}

void TCrossmarketingplakkenDailoog::cxButton1Click() {
  // Reset on each click, so a second attempt after an error does not add to the earlier count.
  LaatstGeplakt = 0;
  const int item = ItemIndex();
  if (item < 0)
    return;
  const tCrossmarketingPlakken wijze = static_cast<tCrossmarketingPlakken>(item);
  const bool tekst = CheckBox_BeschrijvingOvernemen->isChecked();
  TMBTable* artikelen = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
  AlleBestandenPosten();
  const rZijlijstKopie kopie = TePlakkenZijlijst();
  // A list of its own, fixed before the loop, so the targets stay the same while articles are
  // being written.
  const QList<int> doelen = GeselecteerdeArtikelen(host_);
  bool mislukt = false;
  {
    // The block ends the busy cursor, the progress display and the disabled controls before the
    // tables are refreshed below.
    const TBusyCursor bezig;
    TVordering vordering(-1, QString(), QString(), false, QString(), 0);
    if (artikelen)
      artikelen->DisableControls();
    // Gives each DisableControls its EnableControls, also when an exception leaves the block.
    const auto terug = qScopeGuard([artikelen] {
      if (artikelen)
        artikelen->EnableControls();
    });
    for (int i = 0; i < doelen.size(); ++i) {
      try {
        // A false result is not counted, but the loop goes on; only an exception stops it and
        // leaves the remaining articles untouched.
        if (CrossmarketingPlakkenOp(OpzoekVerbinding(), kopie, doelen.at(i), tekst, wijze))
          ++LaatstGeplakt;
      } catch (const std::exception& e) {
        ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
        mislukt = true;
        break;
      }
      // Based on the articles before this one: four targets give 0, 25, 50 and 75. A single target
      // reports no progress.
      if (doelen.size() > 1)
        VorderingZetten(static_cast<int>(std::lround(100.0 * i / doelen.size())), QString());
    }
  }
  // The window shows what the statements wrote: the current article's row
  // and its list read anew.
  if (LaatstGeplakt > 0 && artikelen && artikelen->Active()) {
    // Also reached after an error, if earlier articles were pasted before it.
    artikelen->Refresh();
    if (TMBTable* cm = DataMod_Ord->ArtikelenCM_Table; cm && cm->Active())
      cm->Refresh();
  }
  // Closes even when the count is 0; only an exception keeps the window open for another choice.
  if (!mislukt)
    done(kMrOk);
}

}  // namespace brevanto
