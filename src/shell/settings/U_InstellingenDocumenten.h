#pragma once
// The rules of the settings window's document pages that are more than a
// binding: the document kinds a shop can have its own template for, the
// shops of that list, and choosing a template file.

#include <QList>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>

#include "shell/settings/U_InstellingenVerkoopInkoop.h"

class QComboBox;

namespace brevanto {

class TDataSet;

// The document kinds of the shops' own templates (multishopdocs.type),
// 1 to 10 in order, with their captions.
inline constexpr int kDocumentsoortEerste = 1;
inline constexpr int kDocumentsoortLaatste = 10;

// The caption of a document kind: each word translated on its own (through
// vertaal), the intra-community kinds as the document's caption followed by
// "(" + "Intracommunautair" + ")" without a blank before the bracket. Empty
// for a number that is no kind.
QString DocumentsoortCaption(int type, const std::function<QString(const QString&)>& vertaal);
// The same in the interface language.
QString DocumentsoortCaption(int type);
// Every kind in order, key and caption, in the interface language.
QList<rLookupRij> Documentsoorten();

// The shops of the shops table in its order: key Intnr, text Naam. The
// table is opened when it is closed; its position is kept.
QList<rLookupRij> ShopRijen(TDataSet& shops);

// The program's open window of a kind (ocdtRTF, ocdtLBL) in the
// administration's documents folder with its language folder; the chosen
// file ("[admin_path]" form inside the administration), empty when the user
// cancelled.
QString DocumentBestandKiezen(int soort, const QString& titel);

// A grid column of a key (a shop, a document kind) that shows the text of
// the key's item in a list and is edited by choosing from that list. A key
// that no item has (a shop that is gone) shows as the number it is.
class TSleutelKolom : public QStyledItemDelegate {
 public:
  TSleutelKolom(QComboBox* lijst, QObject* ouder);
  // The text shown for a key.
  QString Tekst(const QVariant& sleutel) const;

  QWidget* createEditor(QWidget* ouder, const QStyleOptionViewItem& optie, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* optie, const QModelIndex& index) const override;

 private:
  QComboBox* lijst_;
};

}  // namespace brevanto
