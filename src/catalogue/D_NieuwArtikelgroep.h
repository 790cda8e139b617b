#pragma once
// The name of a new group, category or subcategory: one text field, handed
// back as typed (the level's key decides whether it may be stored).

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brevanto {

// The size of the three levels' description fields.
inline constexpr int kGroepNaamLengte = 50;

// Whether the dialog was accepted, and the name typed.
extern bool NieuweGroepAkkoord;
extern QString NieuweGroepNaam;

class TNieuwArtikelgroepDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TNieuwArtikelgroepDialoog(QWidget* owner = nullptr);

  QLabel* Label_Omschrijving = nullptr;
  QLineEdit* Edit_Omschrijving = nullptr;
  QPushButton* Button_Accepteren = nullptr;
  QPushButton* Button_Annuleren = nullptr;

  void Button_AccepterenClick();

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TNieuwArtikelgroepDialoog* NieuwArtikelgroepDialoog;

}  // namespace brevanto
