#include "catalogue/Frame_ArtikelZoekargumenten.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_DataSetHelpers.h"
#include "foundation/U_brcxGrid.h"
#include "platform/ui/U_GridTableView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace brevanto {

namespace {

// The index each of the first four items searches by (the key for the
// description).
const char* const kIndexPerItem[] = {"", "DeArtikelCode", "DeArtikelCode2", "BarcodeIndex"};

// A barcode of this length may carry a check character the article's code
// lacks.
constexpr int kBarcodeMetControle = 13;

// The grid that shows the view: the program's grid around it, else the
// view itself.
QWidget* GridVanView(TcxGridDBTableView* view) {
  for (QWidget* w = view; w; w = w->parentWidget())
    if (qobject_cast<TbrcxGrid*>(w))
      return w;
  return view;
}

}  // namespace

TArtikelZoekargumentenFrame::TArtikelZoekargumentenFrame(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ArtikelZoekargumentenFrame"));
  RadioGroup_ZoekenIn = new QGroupBox(QStringLiteral("Zoeken in"), this);
  RadioGroup_ZoekenIn->setObjectName(QStringLiteral("RadioGroup_ZoekenIn"));
  items_ = new QButtonGroup(this);
  auto* groep = new QVBoxLayout(RadioGroup_ZoekenIn);
  const char* const captions[] = {"&Omschrijving", "&Artikelcode", "Artikelcode &2", "&Barcode",
                                  "&Toon alle artikelen"};
  int i = 0;
  for (const char* caption : captions) {
    auto* item = new QRadioButton(QString::fromUtf8(caption), RadioGroup_ZoekenIn);
    item->setObjectName(QStringLiteral("RadioGroup_ZoekenIn_Item%1").arg(i));
    items_->addButton(item, i++);
    groep->addWidget(item);
    ZoekenInItems << item;
  }
  ZoekenInItems.first()->setChecked(true);

  Edit_ZoekenOp = new QLineEdit(this);
  Edit_ZoekenOp->setObjectName(QStringLiteral("Edit_ZoekenOp"));
  Edit_ZoekenOp->setClearButtonEnabled(true);
  CheckBox_ArchiefArtikel = new QCheckBox(QStringLiteral("Gearchiveerde artikelen"), this);
  CheckBox_ArchiefArtikel->setObjectName(QStringLiteral("CheckBox_ArchiefArtikel"));
  CheckBox_Snelkoppelingen = new QCheckBox(QStringLiteral("Snelkoppelingen"), this);
  CheckBox_Snelkoppelingen->setObjectName(QStringLiteral("CheckBox_Snelkoppelingen"));
  CheckBox_Snelkoppelingen->setChecked(true);

  Timer_Zoeken = new QTimer(this);
  Timer_Zoeken->setObjectName(QStringLiteral("Timer_Zoeken"));
  Timer_Zoeken->setInterval(kZoekVertraging);
  Timer_Zoeken->setSingleShot(true);
  // A coarse timer may fire up to a twentieth early: the wait is the full
  // 400 ms after the last key.
  Timer_Zoeken->setTimerType(Qt::PreciseTimer);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(RadioGroup_ZoekenIn);
  layout->addWidget(Edit_ZoekenOp);
  layout->addWidget(CheckBox_ArchiefArtikel);
  layout->addWidget(CheckBox_Snelkoppelingen);
  layout->addStretch();

  connect(Edit_ZoekenOp, &QLineEdit::textChanged, this, [this] { ZoekEditPropertiesChange(); });
  connect(Timer_Zoeken, &QTimer::timeout, this, [this] { Timer_ZoekenTimer(); });
  connect(items_, &QButtonGroup::idClicked, this, [this] { RadioGroup_ZoekenInClick(); });
  connect(CheckBox_ArchiefArtikel, &QCheckBox::clicked, this, [this] { CheckBox_ArchiefArtikelClick(); });
  connect(CheckBox_Snelkoppelingen, &QCheckBox::clicked, this, [this] { CheckBox_SnelkoppelingenClick(); });
}

int TArtikelZoekargumentenFrame::ItemIndex() const {
  return items_->checkedId();
}

void TArtikelZoekargumentenFrame::SetItemIndex(int index) {
  if (index >= 0 && index < ZoekenInItems.size())
    ZoekenInItems[index]->setChecked(true);
}

TDataSet* TArtikelZoekargumentenFrame::ZoekDataset() const {
  if (DeView)
    return DeView->DataSet();
  return DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
}

void TArtikelZoekargumentenFrame::ZoekEditPropertiesChange() {
  // Each change starts the wait again: typing searches once, after the last key.
  Timer_Zoeken->stop();
  Timer_Zoeken->start();
}

QString TArtikelZoekargumentenFrame::FilterTekst(bool snelkoppelingen, bool archief) {
  QString filter = QStringLiteral("(Nummer > 0)");
  if (!snelkoppelingen)
    filter += QStringLiteral(" and ") + QStringLiteral("((not(Snelkoppeling > 0)) or (Snelkoppeling IS NULL))");
  if (!archief)
    filter += QStringLiteral(" and ") + QStringLiteral("((Artikelgroep <> ") + QString::number(-2) +
              QStringLiteral(") OR (Artikelgroep IS NULL))");
  return filter;
}

void TArtikelZoekargumentenFrame::ZetIndex(TDataSet& ds, const QString& index) {
  // A change of order reads the rows again: only when it is another one. A
  // range belongs to the order it was set on, so it goes first.
  if (ds.IndexName().compare(index, Qt::CaseInsensitive) != 0 || !ds.IndexFieldNames().isEmpty()) {
    ds.CancelRange();
    ds.SetIndexName(index);
  }
}

void TArtikelZoekargumentenFrame::ZetFilterTekst(TDataSet& ds, const QString& filter) {
  if (ds.Filter() == filter)
    return;
  // The article table's own record filter gives way to a filter text.
  if (DataMod_Ord && &ds == DataMod_Ord->Artikels_Table)
    DataMod_Ord->ArtikelsFilterZetten(filter);
  else
    ds.SetFilter(filter);
}

void TArtikelZoekargumentenFrame::ZetFilter(TDataSet& ds, const QString& filter) {
  ZetFilterTekst(ds, filter);
  if (!ds.Filtered())
    ds.SetFiltered(true);
}

void TArtikelZoekargumentenFrame::Timer_ZoekenTimer() {
  BeginBusyCursor();
  Timer_Zoeken->stop();
  TDataSet* ds = ZoekDataset();
  QWidget* grid = DeView ? GridVanView(DeView) : nullptr;
  if (grid) {
    grid->setEnabled(false);
    DeView->setUpdatesEnabled(false);
  }
  if (ds)
    ds->DisableControls();
  // Whatever happens below, the grid, the dataset's controls and the
  // cursor come back, and the grid draws once.
  const auto herstel = qScopeGuard([&] {
    if (ds)
      ds->EnableControls();
    if (grid) {
      DeView->setUpdatesEnabled(true);
      grid->setEnabled(true);
    }
    EndBusyCursor();
  });
  if (!ds || !ds->Active())
    return;

  const bool snelkoppelingen = CheckBox_Snelkoppelingen->isChecked();
  const bool archief = CheckBox_ArchiefArtikel->isChecked();
  const int item = ItemIndex();
  if (item == zoAlleArtikelen) {
    DataControlerFilter_Uit();
    ds->CancelRange();
    ZetIndex(*ds, QStringLiteral("SnelkopArtikelgroep"));
    ZetFilter(*ds, FilterTekst(snelkoppelingen, archief));
    return;
  }
  if (item < zoOmschrijving || item > zoBarcode)
    return;

  ZetIndex(*ds, QString::fromLatin1(kIndexPerItem[item]));
  // The rows whose column begins with the text, without regard to case: a
  // range on the column's index. A barcode of 13 characters also finds the
  // code without its check character.
  const QString tekst = Edit_ZoekenOp->text();
  QString laag = tekst;
  if (tekst.isEmpty()) {
    ds->CancelRange();
  } else if (item == zoBarcode && tekst.size() == kBarcodeMetControle) {
    laag = tekst.left(kBarcodeMetControle - 1);
    ds->SetPrefixRange(tekst, TDbValue(laag));
  } else {
    ds->SetPrefixRange(tekst);
  }
  if (snelkoppelingen && archief) {
    if (ds->Filtered())
      ds->SetFiltered(false);
    ZetFilterTekst(*ds, QString());
  } else {
    ZetFilter(*ds, FilterTekst(snelkoppelingen, archief));
  }

  // A barcode in no listed article's own column may be one of its extra
  // barcodes. Whether the range lists a row is judged under this search's
  // filter, not the last one's: the same text and boxes list the same rows
  // whatever was searched before.
  if (item == zoBarcode && !tekst.isEmpty() && ds->Bof() && ds->Eof() && DataMod_Ord) {
    int artikel = DataMod_Ord->ArtikelMetBarcode(laag);
    if (artikel == -1)
      artikel = DataMod_Ord->ArtikelMetBarcode(tekst);
    if (artikel != -1) {
      ZetIndex(*ds, QStringLiteral("ArtikelNummer"));
      ds->SetRange({TDbValue(artikel)}, {TDbValue(artikel)});
    }
  }
}

void TArtikelZoekargumentenFrame::RadioGroup_ZoekenInClick() {
  const bool alle = ItemIndex() == zoAlleArtikelen;
  Edit_ZoekenOp->setVisible(!alle);
  CheckBox_ArchiefArtikel->setVisible(true);
  CheckBox_Snelkoppelingen->setVisible(true);
  if (alle) {
    Timer_ZoekenTimer();
  } else {
    SetFocusSafe(Edit_ZoekenOp);
  }
}

void TArtikelZoekargumentenFrame::CheckBox_ArchiefArtikelClick() {
  Timer_ZoekenTimer();
}

void TArtikelZoekargumentenFrame::CheckBox_SnelkoppelingenClick() {
  Timer_ZoekenTimer();
}

void TArtikelZoekargumentenFrame::DataControlerFilter_Uit() {
  if (DeView)
    DeView->SetFilterActive(false);
}

}  // namespace brevanto
