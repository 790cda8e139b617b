/*
 * Keeps three parallel lists in which one index stands for one shop, with the base administration
 * at index 0. CreateShopLists fills them together; the lookups find an index in one list and read
 * the same index in another. The tabs and combo items are added in list order, so a selected tab's
 * index is also a list index. TMultiShopEigenaar holds the object and points the global MultiShop
 * at it.
 */
#include "shopconfig/U_MultiShop.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTabBar>

#include <cmath>

namespace brevanto {

TMultiShop* MultiShop = nullptr;

namespace {

QString BasisNaam() {
  return WoordSnelVertalen(QStringLiteral("Basisadministratie"));
}

// The entry at an index, empty text outside the list.
QString Op(const QStringList* lijst, qsizetype index) {
  // Accepts the -1 of a failed ExactIndex, so callers can pass a search result straight on and get
  // empty text.
  if (lijst == nullptr || index < 0 || index >= lijst->size())
    return {};
  return lijst->at(index);
}

// The first exact match, -1 when none.
qsizetype ExactIndex(const QStringList* lijst, const QString& waarde) {
  return lijst == nullptr ? -1 : lijst->indexOf(waarde);
}

}  // namespace

void TMultiShop::CreateShopLists() {
  TBusyCursor busy;
  for (auto* lijst : {&namen_, &nummers_, &intnummers_}) {
    if (*lijst)
      (*lijst)->clear();
    else
      *lijst = std::make_unique<QStringList>();
  }
  // The base has an empty number and an empty internal number, so a lookup of empty text finds it
  // first, at index 0.
  namen_->append(BasisNaam());
  nummers_->append(QString());
  intnummers_->append(QString());
  if (!GetEOrders_MultiShop_On())
    return;
  if (DataMod_Ord == nullptr || DataMod_Ord->Catduplicates_Table == nullptr)
    throw EDatabaseError(dbeInvalidState, QStringLiteral("Catduplicates_Table: no administration is open"));
  TDataSet& tabel = *DataMod_Ord->Catduplicates_Table;
  // Opened through the data set, so that a table that cannot be opened ends
  // the build with its error instead of a silent base-only list.
  if (!tabel.Active())
    tabel.Open();
  // The walk moves the data set's own cursor and leaves it at the end. Each row appends to all
  // three lists, which keeps their indexes in step.
  for (tabel.First(); !tabel.Eof(); tabel.Next()) {
    namen_->append(tabel.FieldByName(QStringLiteral("Naam")).AsString());
    nummers_->append(tabel.FieldByName(QStringLiteral("Nummer")).AsString());
    intnummers_->append(tabel.FieldByName(QStringLiteral("Intnr")).AsString());
  }
}

QString TMultiShop::GetMultishopTabCaption(int multishopNr) const {
  const QString naam = Op(namen_.get(), multishopNr);
  const QString nummer = Op(nummers_.get(), multishopNr);
  if (nummer.isEmpty())
    return naam;
  return naam + QStringLiteral("  (") + nummer + QLatin1Char(')');
}

void TMultiShop::FillTabControlWithShops(QTabBar* vTabControl, int selectedShop) const {
  {
    // Filling raises no selection changes and no repaints on the way.
    const QSignalBlocker stil(vTabControl);
    // The earlier state is put back afterwards, so a bar whose updates the caller had switched off
    // stays that way.
    const bool bijwerken = vTabControl->updatesEnabled();
    vTabControl->setUpdatesEnabled(false);
    while (vTabControl->count() > 0)
      vTabControl->removeTab(vTabControl->count() - 1);
    if (ListsExist()) {
      for (qsizetype i = 0; i < namen_->size(); ++i) {
        QString caption = GetMultishopTabCaption(static_cast<int>(i));
        // A tab takes "&" as the mark of its shortcut letter.
        vTabControl->addTab(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
      }
    }
    vTabControl->setUpdatesEnabled(bijwerken);
  }
  // Selected after the blocker is gone, so a move to another tab is announced to listeners. An
  // unknown number gives -1, which is raised to 0.
  qsizetype tab = 0;
  if (selectedShop > 0)
    tab = std::max<qsizetype>(0, ExactIndex(nummers_.get(), QString::number(selectedShop)));
  vTabControl->setCurrentIndex(static_cast<int>(tab));
}

// Signals are not blocked here, so clearing, filling and selecting can each reach a connected
// handler.
void TMultiShop::FillComboBoxWithShops(QComboBox* vComboBox, const QString& cSelectedShop) const {
  vComboBox->clear();
  if (ListsExist()) {
    for (qsizetype i = 0; i < namen_->size(); ++i)
      vComboBox->addItem(GetMultishopTabCaption(static_cast<int>(i)));
  }
  vComboBox->setCurrentIndex(0);
  if (!cSelectedShop.isEmpty()) {
    const qsizetype index = ExactIndex(nummers_.get(), cSelectedShop);
    if (index >= 0)
      vComboBox->setCurrentIndex(static_cast<int>(index));
  }
}

QString TMultiShop::GetSelectedMultiShop(const QTabBar* cTabControl) const {
  const int tab = cTabControl->currentIndex();
  if (tab == 0)
    return {};
  return Op(nummers_.get(), tab);
}

QString TMultiShop::GetSelectedMultiShopName(const QTabBar* cTabControl) const {
  const int tab = cTabControl->currentIndex();
  // A bar without a current tab reports -1 and gets empty text once the lists exist; only tab 0
  // falls through to the base name.
  if (tab != 0 && ListsExist())
    return Op(namen_.get(), tab);
  return BasisNaam();
}

QString TMultiShop::GetSelectedMultishopName(const QString& cShopNr) const {
  if (!ListsExist())
    return BasisNaam();
  // An empty number gives the base name, an unknown one empty text.
  return Op(namen_.get(), ExactIndex(nummers_.get(), cShopNr));
}

int TMultiShop::ShopsCount() const {
  return ListsExist() ? static_cast<int>(nummers_->size()) : 1;
}

int TMultiShop::ProgressPos(const QString& cShopNr) const {
  if (!ListsExist())
    return 100;
  // The position is that of the shop's start: with 4 shops a step is 25, so the third gives 50 and
  // the last 75, never 100. An unknown number has index -1 and gives -25.
  const auto index = static_cast<double>(ExactIndex(nummers_.get(), cShopNr));
  // The default rounding mode rounds halves to the even neighbour.
  return static_cast<int>(std::nearbyint(index * (100.0 / ShopsCount())));
}

QString TMultiShop::GetSelectedMultiShopIntnr(const QString& cShopNr) const {
  if (!ListsExist())
    return {};
  return Op(intnummers_.get(), ExactIndex(nummers_.get(), cShopNr));
}

int TMultiShop::GetMultiShopIntnrBasedOnShopName(const QString& cShopName) const {
  if (!ListsExist())
    return 0;
  qsizetype index = -1;
  // Case is ignored and the first match ends the loop, so of two shops with the same name the
  // earlier one answers.
  for (qsizetype i = 0; i < namen_->size() && index < 0; ++i)
    if (namen_->at(i).compare(cShopName, Qt::CaseInsensitive) == 0)
      index = i;
  bool ok = false;
  // The base's internal number is empty text and does not convert, so 0 stands for the base as
  // well as for an unknown name.
  const int intnr = Op(intnummers_.get(), index).toInt(&ok);
  return ok ? intnr : 0;
}

QString TMultiShop::GetMultiShopNameBasedOnIntnr(int cIntnr) const {
  if (!ListsExist())
    return {};
  // The reverse of that: 0 is turned back into the empty text under which the base is listed.
  const QString sleutel = cIntnr == 0 ? QString() : QString::number(cIntnr);
  return Op(namen_.get(), ExactIndex(intnummers_.get(), sleutel));
}

// The earlier pointer is saved before the global is replaced, so owners can be nested if they end
// in reverse order.
TMultiShopEigenaar::TMultiShopEigenaar() : vorige_(MultiShop) {
  MultiShop = &shop_;
}

// Runs before shop_ is destroyed, so the global does not point at a list that is being torn down.
TMultiShopEigenaar::~TMultiShopEigenaar() {
  MultiShop = vorige_;
}

}  // namespace brevanto
