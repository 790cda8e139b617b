#pragma once
// A list of the rows of a lookup table (payment terms, statuses, suppliers,
// brands): each item carries its key as item data, and the control is read
// and set by that key, never by its text. The key it was loaded with is kept
// while no item has it (a row that was removed since), so saving an
// untouched list never loses the stored key; Wissen clears the selection on
// purpose. TDataControls binds one to a key field of a record.

#include <QComboBox>
#include <QVariant>

namespace brevanto {

class TLookupCombo : public QComboBox {
  Q_OBJECT

 public:
  explicit TLookupCombo(QWidget* parent = nullptr);

  void ItemToevoegen(const QString& tekst, const QVariant& sleutel);
  // The key of the row chosen, or the key kept since loading; invalid when
  // nothing is chosen or the user cleared it.
  QVariant Sleutel() const { return sleutel_; }
  void SetSleutel(const QVariant& sleutel);
  // Whether the user cleared the selection since the last load.
  bool Gewist() const { return gewist_; }
  void Wissen();
  // Fills the list anew (the key kept), an empty first item when empty may be chosen.
  void ItemsVullen(const QList<QPair<QString, QVariant>>& items);

 private:
  QVariant sleutel_;
  bool gewist_ = false;
  bool laden_ = false;
};

}  // namespace brevanto
