#pragma once
// The foodservice module's three ordered name lists: course types, part
// labels and alternative labels. Each is a reference list of names in the
// order the user gives them; "Omhoog" and "Omlaag" exchange a row's place
// with its neighbour's. The three differ only in their table and key.
#include "data/referencelists/D_Referentielijst.h"

class QLineEdit;
class QPushButton;

namespace brevanto {

class TKelNamenlijstDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  void Omhoog();
  void Omlaag();

  QLineEdit* edtNaam = nullptr;
  QAction* actOmhoog = nullptr;
  QAction* actOmlaag = nullptr;
  QPushButton* btnOmhoog = nullptr;
  QPushButton* btnOmlaag = nullptr;

 protected:
  // table: the data module's component; sleutel: its key column.
  TKelNamenlijstDialoog(const QString& objectName, const QString& caption, TMBTable* tabel, const QString& sleutel,
                        QWidget* owner);
  // "Nieuw" stores the row at once: the data module gives it its place.
  bool NieuweRij() override;
  bool OngemoeideRij() const override { return false; }
  void Bijwerken() override;

 private:
  void Verplaatsen(int richting);
  QString sleutel_;
};

class Tkel_gangtypes_Dialoog : public TKelNamenlijstDialoog {
  Q_OBJECT
 public:
  explicit Tkel_gangtypes_Dialoog(QWidget* owner = nullptr);
};

class Tkel_onderdeellabels_Dialoog : public TKelNamenlijstDialoog {
  Q_OBJECT
 public:
  explicit Tkel_onderdeellabels_Dialoog(QWidget* owner = nullptr);
};

class Tkel_alternativelabels_Dialoog : public TKelNamenlijstDialoog {
  Q_OBJECT
 public:
  explicit Tkel_alternativelabels_Dialoog(QWidget* owner = nullptr);
};

extern class Tkel_gangtypes_Dialoog* kel_gangtypes_Dialoog;
extern class Tkel_onderdeellabels_Dialoog* kel_onderdeellabels_Dialoog;
extern class Tkel_alternativelabels_Dialoog* kel_alternativelabels_Dialoog;

}  // namespace brevanto
