#pragma once
// The option-line picker: every line of the current article's ten option
// lists, grouped by list name. The accepted line comes back in the two
// values of this unit, both -1 until a line is accepted.

#include <QDialog>
#include <QList>
#include <QString>

class QPushButton;
class QTreeWidget;

namespace brevanto {

extern int GekozenOptienr;
extern int GekozenOptieregelnr;

struct rArtikeloptie {
  int optienr = 0;
  int optieregelnr = 0;
  QString optielijst;
  QString optie;
};

// The lines of the article, list by list in their order, each list's name
// as the article names it.
QList<rArtikeloptie> ArtikelOptiesLezen(int artikel);

class TArtikeloptieSelecteren_Dialoog : public QDialog {
  Q_OBJECT
 public:
  // artikel -1: the data module's current article.
  explicit TArtikeloptieSelecteren_Dialoog(QWidget* owner = nullptr, int artikel = -1);

  QTreeWidget* Grid_Opties = nullptr;
  QPushButton* Button_Accepteren = nullptr;
  QPushButton* Button_Annuleren = nullptr;

  const QList<rArtikeloptie>& Opties() const { return opties_; }
  void Button_AccepterenClick();

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QList<rArtikeloptie> opties_;
};

extern TArtikeloptieSelecteren_Dialoog* ArtikeloptieSelecteren_Dialoog;

}  // namespace brevanto
