#pragma once
// The "Opties && varianten" page of the article window as a frame of its own:
// inner pages "Opties", "Varianten" and "Optievarianten" (their tab headers
// hidden; the page follows the article), every command by its name. What it
// needs of the window goes through a TArtikelVensterHost; without one it
// works on the data module's current article.

#include <QAction>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace brevanto {

class TArtikelVensterHost;
class TDataControls;
class TMBTable;
class TcxGridDBTableView;

class TArtikelOptiesVariantenFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TArtikelOptiesVariantenFrame(QWidget* parent = nullptr, TArtikelVensterHost* host = nullptr);
  ~TArtikelOptiesVariantenFrame() override;

  // -1 none; 0 the current article is a variant whose mother is not looked
  // up yet; above 0 the mother to return to.
  int VariantBasisArtikel = -1;

  // Inner pages.
  QStackedWidget* Tabs_Options = nullptr;
  QWidget* Page_Opties = nullptr;
  QWidget* Page_Varianten = nullptr;
  QWidget* Page_Optievarianten = nullptr;
  QTabWidget* Tabs_Options_Options = nullptr;  // "Optielijsten", "Teksten", "Datum", ...

  // Options page.
  QListWidget* ListView_Optielijsten = nullptr;
  QStackedWidget* Pages_Optielijst = nullptr;  // "Leeg", "Optielijsten", "Uitsluitingen"
  QLineEdit* Edit_OptieNaam = nullptr;
  QComboBox* Combo_OptieType = nullptr;
  QCheckBox* Check_OptieVerplicht = nullptr;
  TcxGridDBTableView* Grid_Optieregels = nullptr;
  QGroupBox* Group_InfoAfbeelding = nullptr;
  QLabel* Image_InfoAfbeelding = nullptr;
  TcxGridDBTableView* Grid_Uitsluitingen = nullptr;
  TcxGridDBTableView* Grid_Condities = nullptr;
  TcxGridDBTableView* Grid_UitgeslotenOpties = nullptr;
  TcxGridDBTableView* Grid_Datumtijd = nullptr;
  TcxGridDBTableView* Grid_Afbeeldingen = nullptr;
  QComboBox* Combo_OptiesVarianten = nullptr;  // `optievariant`: "Opties" / "Varianten"

  // Variants pages.
  TcxGridDBTableView* Grid_Varianten = nullptr;
  QListWidget* ListView_Optielijsten_Optievarianten = nullptr;
  QLineEdit* Edit_OptievariantNaam = nullptr;
  QComboBox* Combo_OptievariantType = nullptr;
  TcxGridDBTableView* Grid_OptievariantRegels = nullptr;
  TcxGridDBTableView* Grid_Optievarianten = nullptr;

  // Commands (named as the window names them).
  QAction *Action_Opties_Optielijst_Nieuw, *Action_Opties_Optielijst_Wijzigen, *Action_Opties_Optielijst_Verwijderen,
      *Action_Opties_Optielijst_Omhoog, *Action_Opties_Optielijst_Omlaag, *Action_Opties_Optielijst_NieuwAlsArtikel,
      *Action_Opties_Optielijst_InfoAfb_Nieuw, *Action_Opties_Optielijst_InfoAfb_Verwijderen;
  QAction *Action_OptieUitsluitingen_Uitsl_Nieuw, *Action_OptieUitsluitingen_Uitsl_Verwijderen,
      *Action_OptieUitsluitingen_Cond_Nieuw, *Action_OptieUitsluitingen_Cond_Verwijderen,
      *Action_OptieUitsluitingen_Optie_Nieuw, *Action_OptieUitsluitingen_Optie_Verwijderen;
  QAction *Action_Opties_DatumtijdNieuw, *Action_Opties_DatumtijdWijzigen, *Action_Opties_DatumtijdVerwijderen;
  QAction *Action_Opties_Afbeeldingen_Nieuw, *Action_Opties_Afbeeldingen_Wijzigen,
      *Action_Opties_Afbeeldingen_Verwijderen;
  QAction *Action_Varianten_Nieuw, *Action_Varianten_NieuwBestaandArtikel, *Action_Varianten_Wijzigen,
      *Action_Varianten_Verwijderen, *Action_Varianten_Omhoog, *Action_Varianten_Omlaag,
      *Action_Varianten_VanMoederKopieren, *Action_Varianten_NaarVariantArtikel,
      *Action_Varianten_TerugNaarBasisArtikel;
  QAction *Action_Optievarianten_Optielijst_Nieuw, *Action_Optievarianten_Optielijst_Wijzigen,
      *Action_Optievarianten_Optielijst_Verwijderen, *Action_Optievarianten_Optielijst_Omhoog,
      *Action_Optievarianten_Optielijst_Omlaag;
  QAction *Action_Optievarianten_Genereervarianten, *Action_Optievarianten_Nieuw,
      *Action_Optievarianten_NieuwBestaandartikel, *Action_Optievarianten_Wijzigen, *Action_Optievarianten_Verwijderen;

  // The option-list page binding of both selectors.
  void OptielijstenKoppelen();
  void OptievariantlijstenKoppelen();
  // The selected list of a selector: 1..10, -1 the exclusions, 0 none.
  static int GekozenLijst(const QListWidget* lijst);
  // The inner page for the current article (option variant, variants or options).
  void BinnenPaginaKiezen();
  // The page handlers of the window: the inner page set and the options page.
  void LG_Tabs_Options_TabsTabChanged();
  void LG_Tabs_Options_Tabs_OptionsTabChanged();
  // Brings every command's enabled and visible state up to date.
  void ActiesBijwerken();

  // The validation of the window's article-type lookup (`cxDBLookupComboBox8`
  // on `articletype`, which posts at once), after the window has set its
  // type-dependent groups: the type that stands, written and posted. Option
  // variant (3) for an article with variants asks what becomes of them:
  // made option variants (100, after 31079), deleted (101, after 31080;
  // sold or bought ones archived), each in one transaction with the type,
  // or the type back to standard (102, the default). Closing the question
  // or declining a confirmation keeps option variant and the variants.
  int cxDBLookupComboBox8PropertiesValidate(int nieuwType);

  // Handlers, public for the window and the tests.
  void NieuweOptieAfbeelding(int lijst);
  void VerwijderOptieAfbeelding(int lijst);
  QString OptieAfbeeldingBestand(int lijst) const;

 private:
  QAction* Actie(const char* naam, const QString& caption, void (TArtikelOptiesVariantenFrame::*handler)());
  TMBTable* Regels(int lijst) const;
  int Artikel() const;
  void RegelBewerken(TMBTable* t, bool nieuw, bool datum, bool optievariant);
  void RegelVerplaatsen(TMBTable* t, bool omhoog);
  void ToonLijstType(QComboBox* combo, const QString& veld);
  void VariantTonen(int variant);
  // The article and its variant lists read again after a change made
  // beside them; paginaTonen shows the options page afterwards.
  void VariantenLijstenVernieuwen(bool paginaTonen);

  void OptielijstNieuw();
  void OptielijstWijzigen();
  void OptielijstVerwijderen();
  void OptielijstOmhoog();
  void OptielijstOmlaag();
  void OptielijstNieuwAlsArtikel();
  void InfoAfbNieuw();
  void InfoAfbVerwijderen();
  void UitslNieuw();
  void UitslVerwijderen();
  void CondNieuw();
  void CondVerwijderen();
  void OptieNieuw();
  void OptieVerwijderen();
  void DatumNieuw();
  void DatumWijzigen();
  void DatumVerwijderen();
  void AfbNieuw();
  void AfbWijzigen();
  void AfbVerwijderen();
  void VariantenNieuw();
  void VariantenNieuwBestaand();
  void VariantenWijzigen();
  void VariantenVerwijderen();
  void VariantenOmhoog();
  void VariantenOmlaag();
  void VariantenVanMoederKopieren();
  void VariantenTerugNaarBasis();
  void OvLijstNieuw();
  void OvLijstWijzigen();
  void OvLijstVerwijderen();
  void OvLijstOmhoog();
  void OvLijstOmlaag();
  void OvGenereren();
  void OvNieuw();
  void OvNieuwBestaand();
  void OvWijzigen();
  void OvVerwijderen();

  TArtikelVensterHost* host_;
  TDataControls* artikelVelden_ = nullptr;
  bool bezig_ = false;
};

}  // namespace brevanto
