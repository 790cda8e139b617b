#pragma once
// "Kassadagverslag": today's count of the drawer for the till chosen at
// login and the logged-in employee, made on the first opening of the day.
// The lines (one per denomination) are read with their denomination into a
// memory table of the window's own, where the grid groups them by type and
// sums them; a typed count goes to the data module's line table at once and
// the row's values follow. Only the counts are edited: their editor opens as
// soon as a count cell is current, and a count the table refuses keeps the
// cell in edit (and the window open on closing).

#include "platform/db/U_MemTable.h"

#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>

class QLabel;
class QPushButton;

namespace brevanto {

class TcxGridDBTableView;

class TKassadagverslagDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TKassadagverslagDialoog(QWidget* owner = nullptr);
  ~TKassadagverslagDialoog() override;

  // The report shown (0 when it could not be made).
  qint64 Verslag() const { return verslag_; }
  int Kassa() const { return kassa_; }
  // The title the printed count carries.
  QString AfdrukTitel() const;
  // Prints the grid through the central module's link for the day report,
  // after the print dialog.
  void Afdrukken();
  // Writes a typed count of the line to the line table and the window's
  // row; false (with a message) when it is not a count or the table refuses
  // it.
  bool AantalBoeken(int regelnummer, bool begin, const QString& tekst);
  // Posts the count being typed, if any; false when it was refused.
  bool OpenAantalBoeken();
  // The count editor now open, or none.
  QLineEdit* OpenEditor() const { return editor_; }

  TcxGridDBTableView* GridView = nullptr;
  TMemTable Regels;
  QLineEdit* Edit_Kassanummer = nullptr;
  QLineEdit* Edit_Kassa = nullptr;
  QLineEdit* Edit_Werknemer = nullptr;
  QLineEdit* Edit_Inlognaam = nullptr;
  QLineEdit* Edit_Datum = nullptr;
  QLabel* Label_GeenKassa = nullptr;
  QPushButton* Button_Afdrukken = nullptr;
  QPushButton* Button_Sluiten = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  class TAantalDelegate;
  friend class TAantalDelegate;
  void Openen();
  void GroepenOpenen();
  void Sluiten();

  qint64 verslag_ = 0;
  int kassa_ = 0;
  QString kassaNaam_;
  QString werknemerNaam_;
  QString inlognaam_;
  QDate datum_;
  bool getoond_ = false;
  // Set while a refused count waits in its cell.
  bool geweigerd_ = false;
  QPointer<QLineEdit> editor_;
};

extern QDialog* KassadagverslagDialoog;

}  // namespace brevanto
