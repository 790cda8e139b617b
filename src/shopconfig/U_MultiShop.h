#pragma once
// The shops that one administration feeds: the base administration first,
// then, while the multishop setting is on, every row of the multishop table
// in ascending shop number. Screens fill their shop tabs and combo boxes from
// it, runs over all shops walk it, and it translates between a shop's number
// (decimal text, empty for the base), its display name and its internal
// number.
//
// The lists exist only after the first CreateShopLists; every later call
// empties and refills the same lists, so a reference to ShopNrList() stays
// valid. A lookup of a value that is not in the lists answers empty text or 0.

#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;
class QTabBar;

namespace brevanto {

class TMultiShop {
 public:
  TMultiShop() = default;
  TMultiShop(const TMultiShop&) = delete;
  TMultiShop& operator=(const TMultiShop&) = delete;

  // (Re)builds the lists under the busy cursor. A table that cannot be read
  // ends it with that error; the lists then hold what was read (at least the
  // base administration).
  void CreateShopLists();
  bool ListsExist() const { return static_cast<bool>(namen_); }

  // The lists; nullptr before the first CreateShopLists.
  const QStringList* ShopNamesList() const { return namen_.get(); }
  const QStringList* ShopNrList() const { return nummers_.get(); }
  const QStringList* ShopIntNrList() const { return intnummers_.get(); }

  // "Name  (number)", or the name alone for the base administration; empty
  // for an index outside the lists.
  QString GetMultishopTabCaption(int multishopNr) const;
  // One tab per shop ("&" doubled, so it is shown), selecting the shop with
  // that number (tab 0 for 0, a negative or an unknown number).
  void FillTabControlWithShops(QTabBar* vTabControl, int selectedShop) const;
  // One item per shop (captions unchanged), selecting the shop with that
  // number text (item 0 when empty or unknown).
  void FillComboBoxWithShops(QComboBox* vComboBox, const QString& cSelectedShop) const;

  QString GetSelectedMultiShop(const QTabBar* cTabControl) const;
  QString GetSelectedMultiShopName(const QTabBar* cTabControl) const;
  QString GetSelectedMultishopName(const QString& cShopNr) const;
  int ShopsCount() const;
  // Where a run over all shops stands, 0 to 100 (100 before the lists exist;
  // negative for a number not in the lists).
  int ProgressPos(const QString& cShopNr) const;
  QString GetSelectedMultiShopIntnr(const QString& cShopNr) const;
  int GetMultiShopIntnrBasedOnShopName(const QString& cShopName) const;
  QString GetMultiShopNameBasedOnIntnr(int cIntnr) const;

 private:
  std::unique_ptr<QStringList> namen_;
  std::unique_ptr<QStringList> nummers_;
  std::unique_ptr<QStringList> intnummers_;
};

// The program's one shop list, made when the program starts (before any
// window) and freed when it ends; nullptr outside that time.
extern TMultiShop* MultiShop;

// Makes MultiShop for its own lifetime.
class TMultiShopEigenaar {
 public:
  TMultiShopEigenaar();
  ~TMultiShopEigenaar();
  TMultiShopEigenaar(const TMultiShopEigenaar&) = delete;
  TMultiShopEigenaar& operator=(const TMultiShopEigenaar&) = delete;

 private:
  TMultiShop shop_;
  TMultiShop* vorige_ = nullptr;
};

}  // namespace brevanto
