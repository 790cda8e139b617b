/*
 * Keeps the chosen key in sleutel_, apart from the combo's index, so that it survives a list
 * without that key. The methods raise laden_ around their own index changes, and the signal
 * handler then leaves sleutel_ alone.
 */
#include "platform/ui/U_LookupCombo.h"

namespace brevanto {

TLookupCombo::TLookupCombo(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (laden_ || index < 0)
      return;
    sleutel_ = itemData(index);
    gewist_ = false;
  });
}

void TLookupCombo::ItemToevoegen(const QString& tekst, const QVariant& sleutel) {
  // Needed because QComboBox selects the first item added to an empty list by itself.
  laden_ = true;
  addItem(tekst, sleutel);
  // With key 7 kept and not yet listed, nothing is selected; adding the item with key 7 selects
  // it.
  setCurrentIndex(sleutel_.isValid() ? findData(sleutel_) : -1);
  laden_ = false;
}

void TLookupCombo::SetSleutel(const QVariant& sleutel) {
  laden_ = true;
  sleutel_ = sleutel;
  gewist_ = false;
  setCurrentIndex(sleutel.isValid() ? findData(sleutel) : -1);
  laden_ = false;
}

void TLookupCombo::Wissen() {
  laden_ = true;
  sleutel_ = QVariant();
  gewist_ = true;
  setCurrentIndex(-1);
  laden_ = false;
}

void TLookupCombo::ItemsVullen(const QList<QPair<QString, QVariant>>& items) {
  laden_ = true;
  clear();
  for (const auto& item : items)
    addItem(item.first, item.second);
  setCurrentIndex(sleutel_.isValid() ? findData(sleutel_) : -1);
  laden_ = false;
}

}  // namespace brevanto
