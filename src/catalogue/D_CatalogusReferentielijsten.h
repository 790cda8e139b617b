#pragma once
// The catalogue's reference lists: price types (special customer groups)
// and the lists of article groups they exclude, standard sizes, delivery
// lead times, availability texts with their translations, manufacturers
// with their discount scheme, kinds of extra levy, lists of excluded
// articles and the extra barcodes of one article. Each is a reference-list
// window over the data module's table; the data module sets defaults,
// asks before a row goes and turns a duplicate key into its message.

#include "data/referencelists/D_Referentielijst.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace brevanto {

class TLookupCombo;
class TNavBar;
class TTaalBalk;

// "Speciale klantgroepen": the price types a customer and the special
// prices of articles point to, listed by description.
class TPrijssoortDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TPrijssoortDialoog(QWidget* owner = nullptr);
  ~TPrijssoortDialoog() override;

  QLineEdit* edtOmschrijving = nullptr;
};

// "Artikelgroepen uitsluiten": named lists of groups, categories and
// subcategories a customer's price does not apply to. A group is added
// through the group selector.
class TPrijssoortartgrpuitlsuiten_Dialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TPrijssoortartgrpuitlsuiten_Dialoog(QWidget* owner = nullptr);
  ~TPrijssoortartgrpuitlsuiten_Dialoog() override;

  QLineEdit* edtOmschrijving = nullptr;
  rDetailLijst Groepen;
  QAction* Action_UitgeslotenGroepen_Nieuw = nullptr;
  QAction* Action_UitgeslotenGroepen_Verwijderen = nullptr;

  void UitgeslotenGroepNieuw();
  void UitgeslotenGroepVerwijderen();

 protected:
  void Bijwerken() override;
};

// "Maten/eenheden": the standard sizes and units; a size given twice is
// refused and the row stays in edit.
class TStandaardmatenDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TStandaardmatenDialoog(QWidget* owner = nullptr);
  ~TStandaardmatenDialoog() override;

  QLineEdit* edtMaat = nullptr;
  QLineEdit* edtOmschrijving = nullptr;
};

// "Bezorgtermijnen": delivery lead times in days, listed by description.
class TBezorgtermijnenDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TBezorgtermijnenDialoog(QWidget* owner = nullptr);
  ~TBezorgtermijnenDialoog() override;

  QLineEdit* edtOmschrijving = nullptr;
  QLineEdit* edtTermijn = nullptr;
};

// "Beschikbaarheid": the availability texts, with their translations on
// the page "Talen" through the language bar.
class TBeschikbaarheidDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TBeschikbaarheidDialoog(QWidget* owner = nullptr);
  ~TBeschikbaarheidDialoog() override;

  QTabWidget* PageControl = nullptr;
  QWidget* TabSheet_Algemeen = nullptr;
  QWidget* TabSheet_Talen = nullptr;
  QLineEdit* edtOmschrijving = nullptr;
  TNavBar* NavBar_Talen = nullptr;
  QWidget* Panel_Taal = nullptr;
  QLabel* Label_Taal = nullptr;
  QLineEdit* Edit_TaalOmschrijving = nullptr;
  TTaalBalk* TaalBalk = nullptr;

 protected:
  QWidget* EersteEditor() const override;
  bool AndereBewaren() override;
};

// "Merken/fabrikanten": manufacturers and brands, their minimum purchase
// and the discount scheme that applies to their articles.
class TFabrikantenDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TFabrikantenDialoog(QWidget* owner = nullptr);
  ~TFabrikantenDialoog() override;

  QLineEdit* edtNaam = nullptr;
  QLineEdit* edtMinimumafname = nullptr;
  QLabel* lblUitleg = nullptr;
  TLookupCombo* cbKortingschema = nullptr;
  QToolButton* btnKortingschemaVerwijderen = nullptr;
  QAction* Action_Bewerken_KortingschemaVerwijderen = nullptr;

  // Empties the manufacturer's scheme (null, not 0).
  void KortingschemaVerwijderen();

 protected:
  void Bijwerken() override;
};

// "Extra heffingen": the kinds of extra levy whose amounts articles carry.
class TEcoTaxesDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TEcoTaxesDialoog(QWidget* owner = nullptr);
  ~TEcoTaxesDialoog() override;

  QLineEdit* edtNaam = nullptr;
};

// "Assortimentuitsluitingen": named lists of articles a customer does not
// see; an article is added through the article picker, once per list.
class TAssortimentuitsluitingenDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TAssortimentuitsluitingenDialoog(QWidget* owner = nullptr);
  ~TAssortimentuitsluitingenDialoog() override;

  QLineEdit* edtOmschrijving = nullptr;
  rDetailLijst Artikelen;
  QAction* Action_Artikel_Nieuw = nullptr;
  QAction* Action_Artikel_Verwijderen = nullptr;

  void ArtikelNieuw();
  void ArtikelVerwijderen();

 protected:
  bool HeeftOngedaanMaken() const override { return false; }
  bool AndereBewaren() override;
  void Bijwerken() override;
};

// "Artikelbarcodes": the extra barcodes of the data module's current
// article; deleting asks nothing, a barcode given twice is refused.
class TArtikelbarcodesDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TArtikelbarcodesDialoog(QWidget* owner = nullptr);
  ~TArtikelbarcodesDialoog() override;

  QLineEdit* edtBarcode = nullptr;

 protected:
  bool HeeftOngedaanMaken() const override { return false; }
  void Bijwerken() override;
};

extern class TPrijssoortDialoog* PrijssoortDialoog;
extern class TPrijssoortartgrpuitlsuiten_Dialoog* Prijssoortartgrpuitlsuiten_Dialoog;
extern class TStandaardmatenDialoog* StandaardmatenDialoog;
extern class TBezorgtermijnenDialoog* BezorgtermijnenDialoog;
extern class TBeschikbaarheidDialoog* BeschikbaarheidDialoog;
extern class TFabrikantenDialoog* FabrikantenDialoog;
extern class TEcoTaxesDialoog* EcoTaxesDialoog;
extern class TAssortimentuitsluitingenDialoog* AssortimentuitsluitingenDialoog;
extern class TArtikelbarcodesDialoog* ArtikelbarcodesDialoog;

}  // namespace brevanto
