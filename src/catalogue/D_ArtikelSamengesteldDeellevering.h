#pragma once
// "Artikel van samengestelde deellevering": one part of the data module's
// current (composed) article that is delivered a number of days later.
// The editor settles the row itself when it closes by "&Sluiten": a row
// without a part, or with the composed article as its own part, is removed;
// any other is stored, and a refused store is cancelled.

#include <QDialog>

class QAction;
class QLineEdit;
class QPushButton;

namespace brevanto {

class TDataControls;

class TArtikelSamengesteldDeelleveringDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TArtikelSamengesteldDeelleveringDialoog(QWidget* owner = nullptr);
  ~TArtikelSamengesteldDeelleveringDialoog() override;

  QLineEdit* edtArtikel = nullptr;
  QPushButton* btnArtikelSelecteren = nullptr;
  QLineEdit* edtDagen = nullptr;
  QLineEdit* edtAantal = nullptr;
  QPushButton* btnSluiten = nullptr;
  QAction* Action_ArtikelSelecteren = nullptr;
  QAction* Action_Sluiten = nullptr;

  void ArtikelSelecteren();
  // Settles the row (see above) and closes.
  void Sluiten();

 public slots:
  void reject() override;

 private:
  void ArtikelTonen();
  TDataControls* velden_ = nullptr;
};

extern class TArtikelSamengesteldDeelleveringDialoog* ArtikelSamengesteldDeelleveringDialoog;

}  // namespace brevanto
