#pragma once
// The search panel that a window with an article grid embeds beside it: the
// user picks the column to search in and types, and 400 ms after the last
// change the grid's articles are narrowed to those whose column begins with
// the text (by the column's index, in the engine) and filtered on shortcuts
// and archived articles as the check boxes say.
//
//   auto* zoeken = new TArtikelZoekargumentenFrame(this);
//   zoeken->DeView = grid->Views().first();   // unset: the data module's Artikels_Table
//
// Nothing is kept but the controls: every search works out index, range and
// filter again from them, and leaves them on the dataset until the next.

#include <QFrame>
#include <QList>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTimer;

namespace brevanto {

class TDataSet;
class TcxGridDBTableView;

class TArtikelZoekargumentenFrame : public QFrame {
  Q_OBJECT

 public:
  // The items of "Zoeken in", in order.
  enum tZoekenIn : int { zoOmschrijving, zoArtikelcode, zoArtikelcode2, zoBarcode, zoAlleArtikelen };
  // The search runs this long after the last change of the text.
  static constexpr int kZoekVertraging = 400;

  explicit TArtikelZoekargumentenFrame(QWidget* parent = nullptr);

  QGroupBox* RadioGroup_ZoekenIn = nullptr;
  QList<QRadioButton*> ZoekenInItems;  // the items, in order
  QLineEdit* Edit_ZoekenOp = nullptr;
  QCheckBox* CheckBox_ArchiefArtikel = nullptr;
  QCheckBox* CheckBox_Snelkoppelingen = nullptr;
  QTimer* Timer_Zoeken = nullptr;
  // The host's grid view whose dataset is searched; unset: Artikels_Table.
  TcxGridDBTableView* DeView = nullptr;

  // The item chosen in "Zoeken in" (-1: none); setting it does not search.
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The dataset a search works on.
  TDataSet* ZoekDataset() const;

  // The search text changed: the search runs kZoekVertraging ms from now.
  void ZoekEditPropertiesChange();
  // The search itself; a host may call it to refresh.
  void Timer_ZoekenTimer();
  // Another item chosen: items 0 to 3 show the text (focused) and wait for
  // it to change; "Toon alle artikelen" hides it and searches at once.
  void RadioGroup_ZoekenInClick();
  void CheckBox_ArchiefArtikelClick();
  void CheckBox_SnelkoppelingenClick();
  // Switches the grid view's own filter off (before a host sets a range of
  // its own).
  void DataControlerFilter_Uit();

  // The record filter of a search for the check boxes' states.
  static QString FilterTekst(bool snelkoppelingen, bool archief);

 private:
  void ZetIndex(TDataSet& ds, const QString& index);
  // The filter text, assigned only when it is another one.
  void ZetFilterTekst(TDataSet& ds, const QString& filter);
  // The same, and filtering on.
  void ZetFilter(TDataSet& ds, const QString& filter);
  QButtonGroup* items_ = nullptr;
};

}  // namespace brevanto
