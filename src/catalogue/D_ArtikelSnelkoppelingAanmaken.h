#pragma once
// Shortcuts of articles: a second row of an article in another place of the
// group tree that carries its mother's main data and points to it. The
// dialog makes one of the current article, or one of every article selected
// in the articles window's grid, in the node chosen in its tree.

#include "platform/db/U_DbValue.h"

#include <QDialog>

class QAbstractItemView;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace brevanto {

class TDataControls;

// The columns a new shortcut takes from its mother, in this order.
extern const char* const kSnelkoppelingKopieVelden[18];

// Makes a shortcut of the data module's current article (Artikels_Table) at
// that place: the mother (the article itself, or for a shortcut the article
// it points to) is marked with Snelkoppeling -1 and the new row written in
// one transaction. A failure leaves neither, and passes on.
void SnelkoppelingVanHuidigArtikelMaken(const TDbValue& groep, const TDbValue& categorie, const TDbValue& subcategorie);

class TArtikelSnelkoppelingAanmakenDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TArtikelSnelkoppelingAanmakenDialoog(QWidget* owner = nullptr);

  QGroupBox* GroupBox_Artikel = nullptr;  // "Geselecteerd artikel"
  QLabel* Label_Artikelcode = nullptr;
  QLabel* Label_Omschrijving = nullptr;
  QLabel* Label_Maat = nullptr;
  QGroupBox* GroupBox_Artikelen = nullptr;  // "Geselecteerde artikelen"
  QLabel* Label_Aantal = nullptr;
  QGroupBox* GroupBox_AanmakenIn = nullptr;  // "Aanmaken in"
  QTreeWidget* TreeView_Groepen = nullptr;
  QPushButton* cxButton1 = nullptr;  // "A&ccepteren"
  QPushButton* cxButton2 = nullptr;  // "A&nnuleren"

  // The articles window's grid whose selected rows are made into shortcuts;
  // without it only the current article is.
  QAbstractItemView* ArtikelenGrid = nullptr;

  // The selected rows of the grid (the current article when fewer than two).
  int GeselecteerdAantal() const;
  // Accept: the shortcuts under the progress window and the busy cursor.
  void cxButton1Click();

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TDataControls* velden_ = nullptr;
};

extern TArtikelSnelkoppelingAanmakenDialoog* ArtikelSnelkoppelingAanmakenDialoog;

// The command "&Snelkoppeling": the dialog, or the exclamation sound when
// there is no article.
void Action_Artikelen_SnelkoppelingAanmakenExecute();

}  // namespace brevanto
