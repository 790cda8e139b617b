/*
 * Pastes the copied options onto one or more articles according to a set of tick boxes. The
 * constructor builds the boxes and ends with FormCreate, which adapts them to the settings. Keuzes
 * turns the boxes into a record; Plakken adds its parameters, posts pending edits, settles the
 * targets and calls OptiesPlakken for them in turn, summing the outcomes in LaatsteUitkomst. The
 * accept button and callers that never show the dialog use the same Plakken. What is pasted comes
 * from the one shared copy behind TePlakkenOpties.
 */
#include "catalogue/options/D_OptiesPlakken.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "catalogue/options/U_ArtikelVensterHost.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_ShopTalen.h"
#include "platform/ui/U_KnoppenRij.h"

namespace brevanto {

TOptiesPlakkenDialoog* OptiesPlakkenDialoog = nullptr;

// Created on the first call and kept until the program ends, so copying and pasting share one
// object however many dialogs come and go.
TOptiesKopie& TePlakkenOpties() {
  static TOptiesKopie kopie;
  return kopie;
}

TOptiesPlakkenDialoog::TOptiesPlakkenDialoog(QWidget* owner, TArtikelVensterHost* host) : QDialog(owner), host_(host) {
  setObjectName(QStringLiteral("OptiesPlakkenDialoog"));
  setWindowTitle(QStringLiteral("Opties plakken"));
  const auto box = [this](const QString& naam, const QString& caption) {
    auto* b = new QCheckBox(caption, this);
    b->setObjectName(naam);
    b->setChecked(true);
    return b;
  };
  auto* lijsten = new QGroupBox(QStringLiteral("Opties"), this);
  auto* raster = new QGridLayout(lijsten);
  for (int n = 1; n <= kOptielijsten; ++n) {
    CheckBoxOptie[n - 1] = box(QStringLiteral("CheckBoxOptie%1").arg(n), QStringLiteral("Optie %1").arg(n));
    // Two columns of five: list 7 lands in row 1, column 1, counted from 0, since 6 % 5 = 1 and 6
    // / 5 = 1.
    raster->addWidget(CheckBoxOptie[n - 1], (n - 1) % 5, (n - 1) / 5);
  }
  CheckBoxTekst = box(QStringLiteral("CheckBoxTekst"), QStringLiteral("Teksten"));
  CheckBoxDatumtijd = box(QStringLiteral("CheckBoxDatumtijd"), QStringLiteral("Datum en tijd"));
  CheckBoxAfbeeldingen = box(QStringLiteral("CheckBoxAfbeeldingen"), QStringLiteral("Afbeeldingen"));
  CheckBoxInformatieAfbeeldingen =
      box(QStringLiteral("CheckBoxInformatieAfbeeldingen"), QStringLiteral("Informatie afbeeldingen"));
  CheckBoxUitsluitingen = box(QStringLiteral("CheckBoxUitsluitingen"), QStringLiteral("Uitsluitingen"));
  CheckBox_VoorafOpschonen = box(QStringLiteral("CheckBox_VoorafOpschonen"), QStringLiteral("Vooraf opschonen"));
  // The helper ticks every box it makes; clearing the target beforehand is the choice that has to
  // be asked for.
  CheckBox_VoorafOpschonen->setChecked(false);
  const auto instelling = [](const char* naam) {
    return QStringLiteral("Instelling van \"") + QString::fromUtf8(naam) + QLatin1Char('"');
  };
  CheckBox_OptiesAlsArtikelen =
      box(QStringLiteral("CheckBox_OptiesAlsArtikelen"), instelling("Opties als artikelen verwerken"));
  CheckBox_BasisartikelNietVerwerken =
      box(QStringLiteral("CheckBox_BasisartikelNietVerwerken"), instelling("Basisartikel niet mee verwerken"));
  CheckBox_PrijzenOptiesGelijkaanVerwerkenAlsArtikel =
      box(QStringLiteral("CheckBox_PrijzenOptiesGelijkaanVerwerkenAlsArtikel"),
          instelling("Prijzen van opties gelijk aan Verwerken-als-artikel"));
  cxButton1 = new QPushButton(QStringLiteral("A&ccepteren"), this);
  cxButton1->setObjectName(QStringLiteral("cxButton1"));
  cxButton2 = new QPushButton(QStringLiteral("A&nnuleren"), this);
  cxButton2->setObjectName(QStringLiteral("cxButton2"));
  for (QPushButton* b : {cxButton1, cxButton2}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lijsten);
  for (QCheckBox* b : {CheckBoxTekst, CheckBoxDatumtijd, CheckBoxAfbeeldingen, CheckBoxInformatieAfbeeldingen,
                       CheckBoxUitsluitingen, CheckBox_VoorafOpschonen, CheckBox_OptiesAlsArtikelen,
                       CheckBox_BasisartikelNietVerwerken, CheckBox_PrijzenOptiesGelijkaanVerwerkenAlsArtikel})
    layout->addWidget(b);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({cxButton2, cxButton1}));
  connect(cxButton1, &QPushButton::clicked, this, &TOptiesPlakkenDialoog::cxButton1Click);
  connect(cxButton2, &QPushButton::clicked, this, &TOptiesPlakkenDialoog::reject);
  FormCreate();
}

void TOptiesPlakkenDialoog::FormCreate() {
  // Without the setting the box is unticked as well as hidden, because Keuzes reads the tick and
  // does not look at visibility.
  const bool informatie = GetArt_PictureOptionLists();
  CheckBoxInformatieAfbeeldingen->setVisible(informatie);
  CheckBoxInformatieAfbeeldingen->setChecked(informatie);
  if (DataMod_Ord && !DataMod_Ord->ArtikelenTalen_Table->Active())
    DataMod_Ord->ArtikelenTalen_Table->Open();
}

void TOptiesPlakkenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CheckBoxOptie[0]->setFocus();
}

void TOptiesPlakkenDialoog::keyPressEvent(QKeyEvent* event) {
  // Enter is taken here, so it neither pastes nor closes; Escape still reaches QDialog.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

rPlakKeuzes TOptiesPlakkenDialoog::Keuzes() const {
  rPlakKeuzes k;
  // Counts from 0: optie[0] is list 1.
  for (int n = 0; n < kOptielijsten; ++n)
    k.optie[n] = CheckBoxOptie[n]->isChecked();
  k.teksten = CheckBoxTekst->isChecked();
  k.datumtijd = CheckBoxDatumtijd->isChecked();
  k.afbeeldingen = CheckBoxAfbeeldingen->isChecked();
  k.informatieAfbeeldingen = CheckBoxInformatieAfbeeldingen->isChecked();
  k.uitsluitingen = CheckBoxUitsluitingen->isChecked();
  k.opschonen = CheckBox_VoorafOpschonen->isChecked();
  k.optiesAlsArtikelen = CheckBox_OptiesAlsArtikelen->isChecked();
  k.basisartikelNietVerwerken = CheckBox_BasisartikelNietVerwerken->isChecked();
  k.prijzenGelijkAanVerwerkenAls = CheckBox_PrijzenOptiesGelijkaanVerwerkenAlsArtikel->isChecked();
  return k;
}

void TOptiesPlakkenDialoog::cxButton1Click() {
  // Number -1 stands for the articles selected in the host window; the multilingual choice is on
  // as soon as there is at least one shop language.
  Plakken(false, false, -1, AantalShopTalen() > 0);
}

bool TOptiesPlakkenDialoog::Plakken(bool Opschonen, bool IsZekerEenNieuwArtikel, int cDoelArtikelNummer,
                                    bool Meertalig) {
  // The request to clear first ticks the box, so that Keuzes reports it. For a certainly new
  // article the box is left as it was.
  if (Opschonen && !IsZekerEenNieuwArtikel)
    CheckBox_VoorafOpschonen->setChecked(true);
  rPlakKeuzes k = Keuzes();
  k.nieuwArtikel = IsZekerEenNieuwArtikel;
  k.meertalig = Meertalig;
  LaatsteUitkomst = {};
  TMBTable* artikelen = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
  // Pending edits of the article and its option tables first.
  AlleBestandenPosten();
  // An explicit number wins over the selection in the host window.
  const QList<int> doelen = cDoelArtikelNummer != -1 ? QList<int>{cDoelArtikelNummer} : GeselecteerdeArtikelen(host_);
  {
    TBusyCursor busy;
    TVordering vordering(-1, QString(), QString(), false, QString(), 0);
    if (artikelen)
      artikelen->DisableControls();
    // Destroyed on every way out of the block, the early return included, so the controls on the
    // article table come back even after a failed target.
    struct TTerug {
      TMBTable* t;
      ~TTerug() {
        if (t)
          t->EnableControls();
      }
    } terug{artikelen};
    for (int i = 0; i < doelen.size(); ++i) {
      // The first failure shows its message and ends the run: later targets are not tried, the
      // refresh and done below are skipped, and the sums hold the targets that succeeded.
      try {
        const rPlakUitkomst u = OptiesPlakken(OpzoekVerbinding(), TePlakkenOpties(), doelen.at(i), k);
        LaatsteUitkomst.regels += u.regels;
        LaatsteUitkomst.uitsluitingenOvergeslagen += u.uitsluitingenOvergeslagen;
      } catch (const std::exception& e) {
        ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
        return false;
      }
      // The percentage counts the targets before this one: with 4 targets it goes 0, 25, 50, 75.
      if (doelen.size() > 1)
        VorderingZetten(static_cast<int>(std::lround(100.0 * i / doelen.size())), QString());
    }
  }
  // The paste wrote through the connection, so the open option tables are read again to show it.
  // Closed ones are left closed.
  if (DataMod_Ord)
    for (int n = 1; n <= kOptielijsten; ++n)
      if (TDataSet* t = DataMod_Ord->Component(QStringLiteral("Artikeloptieregels%1_Table").arg(n)); t && t->Active())
        t->Refresh();
  done(kMrOk);
  return true;
}

void TOptiesPlakkenDialoog::reject() {
  done(kMrCancel);
}

}  // namespace brevanto
