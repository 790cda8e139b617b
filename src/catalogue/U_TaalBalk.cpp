/*
 * Keeps a language dataset on the row that belongs to the current master row and the language
 * chosen in a navigation bar, inserting that row when there is none. Instellen hands over the
 * datasets and comes first; Tonen then fills the bar and makes the first choice. After that, a
 * master notification clicks the remembered item again, and the click arrives through LinkClicked
 * in Kiezen, which has TaalrijZoeken find or make the row. The bar's GroupTag carries the chosen
 * index from one choice to the next.
 */
#include "catalogue/U_TaalBalk.h"

#include "foundation/U_BusyCursor.h"
#include "foundation/U_ShopTalen.h"
#include "platform/db/U_DataSet.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_NavBar.h"

#include <QLabel>
#include <QLineEdit>

#include <exception>

namespace brevanto {

// A move to another master row (not a field's change): the bar chooses its
// language again for the row now shown.
class TTaalBalk::TMasterVolger : public TDataLink {
 public:
  TMasterVolger(TDataSet* ds, TTaalBalk* balk) : ds_(ds), balk_(balk) { ds_->AddLink(this); }
  ~TMasterVolger() override {
    if (ds_ != nullptr)
      ds_->RemoveLink(this);
  }
  void DataSetScrolled(TDataSet&) override { Volgen(); }
  void DataSetChanged(TDataSet&) override { Volgen(); }
  // Clearing the pointer keeps the destructor from calling RemoveLink on a dataset that is already
  // gone.
  void DataSetDestroyed(TDataSet&) override { ds_ = nullptr; }

 private:
  void Volgen() {
    if (balk_->volgen_)
      balk_->OpnieuwKiezen();
  }
  TDataSet* ds_;
  TTaalBalk* balk_;
};

TTaalBalk::TTaalBalk(TNavBar* bar, QWidget* panel, QLabel* kop, QLineEdit* editor, QObject* parent)
    : QObject(parent), bar_(bar), panel_(panel), kop_(kop), editor_(editor) {
  connect(bar_, &TNavBar::LinkClicked, this, &TTaalBalk::Kiezen);
  if (kop_ != nullptr)
    kop_->setText(tr("Talen"));
}

TTaalBalk::~TTaalBalk() = default;

void TTaalBalk::Instellen(TDataSet* master, TDataSet* taal, const QStringList& masterVelden,
                          const QStringList& taalVelden, const QString& taalcodeVeld, const QString& omschrijvingVeld) {
  master_ = master;
  taal_ = taal;
  masterVelden_ = masterVelden;
  taalVelden_ = taalVelden;
  taalcodeVeld_ = taalcodeVeld;
  masterVolger_.reset(master_ != nullptr ? new TMasterVolger(master_, this) : nullptr);
  velden_ = std::make_unique<TDataControls>(taal_, nullptr);
  if (editor_ != nullptr && taal_ != nullptr)
    velden_->Koppelen(editor_, omschrijvingVeld);
}

void TTaalBalk::Tonen() {
  // A new master row is posted first because TaalrijZoeken gives up while a key field is null.
  if (master_ != nullptr && master_->State() == dsInsert)
    master_->Post();
  TaalNavBarVullen(bar_, panel_);
  volgen_ = true;
  OpnieuwKiezen();
}

void TTaalBalk::OpnieuwKiezen() {
  const QList<TNavBarItem*>& items = bar_->Items();
  if (items.isEmpty())
    return;
  // An index outside the bar falls back to the first item: with three items, 2 stays 2, but 5 or
  // -1 becomes 0.
  const int index = bar_->GroupTag >= 0 && bar_->GroupTag < items.size() ? bar_->GroupTag : 0;
  try {
    bar_->Click(items[index]);
  } catch (const std::exception&) {
    // The bar keeps its language; the user chooses again.
  }
}

void TTaalBalk::Kiezen(TNavBarItem* item) {
  if (item == nullptr)
    return;
  TBusyCursor busy;
  bar_->GroupTag = static_cast<int>(bar_->Items().indexOf(item));
  if (kop_ != nullptr)
    kop_->setText(item->toolTip().isEmpty() ? item->text() : item->toolTip());
  // Set before TaalrijZoeken runs, which uses it as the last part of the key.
  taalcode_ = TaalcodeVanNavBarLink(item);
  try {
    if (!TaalrijZoeken())
      return;
  } catch (const std::exception&) {
    return;
  }
  if (editor_ != nullptr && editor_->isVisible())
    editor_->setFocus(Qt::OtherFocusReason);
}

bool TTaalBalk::TaalrijZoeken() {
  if (taal_ == nullptr || !taal_->Active() || master_ == nullptr || !master_->Active() || master_->IsEmpty())
    return false;
  // Values follow masterVelden_, then the language code, so taalVelden_ must pair with
  // masterVelden_ by position; two master fields give three values.
  QList<TDbValue> sleutel;
  for (const QString& veld : masterVelden_) {
    const TField& f = master_->FieldByName(veld);
    if (f.IsNull())
      return false;  // a master row without its number yet has no language rows
    sleutel << f.Value();
  }
  sleutel << TDbValue(taalcode_);
  // Saves pending text under the language it was typed for before the cursor moves.
  if (taal_->State() == dsEdit || taal_->State() == dsInsert)
    taal_->Post();
  const QString velden = (taalVelden_ + QStringList{taalcodeVeld_}).join(QLatin1Char(';'));
  if (taal_->Locate(velden, sleutel))
    return true;
  taal_->Insert();
  for (int i = 0; i < taalVelden_.size(); ++i)
    taal_->FieldByName(taalVelden_[i]).SetValue(sleutel[i]);
  taal_->FieldByName(taalcodeVeld_).SetAsString(taalcode_);
  try {
    taal_->Post();
  } catch (...) {
    // Drops the unposted row before the exception goes on to Kiezen, which ends the choice
    // quietly.
    taal_->Cancel();
    throw;
  }
  if (taal_->State() != dsBrowse) {  // refused (and said why): no row to edit
    taal_->Cancel();
    return false;
  }
  return true;
}

}  // namespace brevanto
