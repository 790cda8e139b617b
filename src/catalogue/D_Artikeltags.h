#pragma once
// The window "Artikeltags": the list of tags by description, the current
// tag's description and, on the page "Talen", its description per extra
// shop language. A new tag is stored at once (empty, as the data module
// makes it) and its description editor takes the focus; a tag goes through
// the data module's delete checks.

#include "data/referencelists/D_Referentielijst.h"

class QLabel;
class QLineEdit;
class QTabWidget;

namespace brevanto {

class TNavBar;
class TTaalBalk;

class TArtikeltagsDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TArtikeltagsDialoog(QWidget* owner = nullptr);
  ~TArtikeltagsDialoog() override;

  QTabWidget* PageControl = nullptr;
  QWidget* TabSheet_Algemeen = nullptr;
  QWidget* TabSheet_Talen = nullptr;
  QLineEdit* Edit_Omschrijving = nullptr;
  TNavBar* NavBar_Talen = nullptr;
  QWidget* Panel_Taal = nullptr;
  QLabel* Label_Taal = nullptr;
  QLineEdit* Edit_TaalOmschrijving = nullptr;
  TTaalBalk* TaalBalk = nullptr;

 protected:
  bool NieuweRij() override;
  bool HeeftOngedaanMaken() const override { return false; }
  QWidget* EersteEditor() const override;
  void Bijwerken() override;
  void done(int r) override;
};

extern class TArtikeltagsDialoog* ArtikeltagsDialoog;

// The pages "Algemeen" and "Talen" of a master list with its language bar:
// what the tags, attributes and options windows share. The bar is filled
// when "Talen" shows and follows the master's rows only while it shows.
QTabWidget* MasterPaginasMaken(QWidget* eigenaar, const QString& naam, QLineEdit*& omschrijving, TNavBar*& bar,
                               QWidget*& panel, QLabel*& kop, QLineEdit*& taalOmschrijving, QWidget*& algemeen,
                               QWidget*& talen);
void TaalPaginaVolgen(QTabWidget* pagina, QWidget* talen, TTaalBalk* balk);

}  // namespace brevanto
