#pragma once
// The group selector: a tree of the groups, categories and subcategories in
// which the user picks one node. The choice comes back in three values of
// this unit; a caller sets level and number to -1 first, so that accepting
// without a node reads as no choice.
//
//   GekozenNiveau = GekozenNummer = -1;
//   if (RunDialog(ArtikelgroepSelecterenDialoog) == kMrOk && GekozenNummer != -1) ...

#include <QDialog>
#include <QString>

class QPushButton;
class QTreeWidget;

namespace brevanto {

// The chosen node: level (0 group, 1 category, 2 subcategory), number and caption.
extern int GekozenNiveau;
extern int GekozenNummer;
extern QString GekozenNaam;

class TArtikelgroepSelecterenDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TArtikelgroepSelecterenDialoog(QWidget* owner = nullptr);

  QTreeWidget* TreeView_Groepen = nullptr;
  QPushButton* Button_Accepteren = nullptr;
  QPushButton* Button_Annuleren = nullptr;

  // Accepting takes the current node's level, number and caption.
  void Button_AccepterenClick();

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TArtikelgroepSelecterenDialoog* ArtikelgroepSelecterenDialoog;

}  // namespace brevanto
