#pragma once
// The one confirmation and reference check for deleting administration data.
// The delete guards of the data module's tables show it before every delete;
// a few dialogs show it directly for kinds without a table guard. On "&Ja" it
// runs the reference check of the record's kind and, when the record may go,
// deletes what hangs on it; on "&Nee" or a refused check the record stays.
// It is made once at start-up and kept for the whole run.
//
// A series of deletes asks once: the caller sets DeleteBatchMode (and the
// count), the first delete asks, "&Ja" lets the rest through with a progress
// bar, "&Nee" sets DeleteBatchStopped and the caller stops.

#include <QDialog>
#include <QString>

#include <exception>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace brevanto {

class TDataSet;

// The kind of record being deleted.
enum class tItemsToDelete : unsigned char {
  Klanten,
  Verkoophandelingen,
  Inkoophandelingen,
  Verkoop,
  Leveranciers,
  Artikels,
  Werknemers,
  Artikelgroepen,
  Kortingsvormen,
  Inkoop,
  Standaardmaten,
  Betalingstermijnen,
  Bezorgvormen,
  Bezorgtijdstippen,
  BTW,
  BTWperland,
  Valuta,
  Categorieen,
  Bedrijf,
  StdCriteria,
  Criteria,
  Prijssoort,
  Artikelprijzen,
  EncArtikel,
  TaakType,
  TaakStatus,
  Taken,
  DocumentenBijz,
  Kenmerk,
  Waarde,
  SubCategorieen,
  Betalingswijzen,
  Betwijzbvormsel,
  Kortingschema,
  Artikelreviews,
  Kassas,
  Kassabetalingen,
  Grootboeknummers,
  Beschikbaarheid,
  Hoofdlocatie,
  Locatie,
  levvoorw,
  Multishopdocs,
  Documentteksten,
  Adressen,
  Contactpersonen,
  Status,
  CatalogusPgnForm,
  Kortingsbonnen,
  Kortingsbonart,
  Kortingsboncust,
  Bestanden,
  KlantenVrijeveldenDef,
  LabelKlant,
  LabelWerknemer,
  EcoTaxes,
  ArtEcotaxes,
  CadArtGroep,
  CadArtArtikelen,
  CombArt,
  Bezorgvlandenuitsl,
  Betwijzlandenuitsl,
  Fabrikant,
  ArtikelbezorgvormUitsluiten,
  ArtikelExtraDoc,
  AutoTasks,
  AutoActions,
  Catduplicates,
  ArtAttributen,
  Attribuutopties,
  Attributen,
  afbbiblio,
  afbbibliobeelden,
  artikelafbbiblio,
  artikeltag,
  artikelartikeltag,
  slider,
  sliderTalen,
  ArtikelbetaalwijzeUitsluiten,
  artsmengstlddeellevrng,
  assortimentsuitsluiting,
  assortuitslarts,
  Bezorgtermijnen,
  kel_gangtypes,
  kel_ingredientenbiebporties,
  kel_ingredientenbieb,
  kel_klant_menutype,
  kel_menuartikelen,
  kel_menuartikellabelingredienten,
  kel_menuartikellabels,
  kel_menuonderdelen,
  kel_menusperdag,
  kel_menu,
  kel_onderdeellabels,
  kel_alternativelabels,
  artikelmultishopprijs,
  verkoopparcel,
  klantaccountlinks,
  highlightblocksets,
  highlightblocks,
  highlightblocksTalen,
  Betwijzspecgroep,
  Standaardcoupures,
  Kassadagverslag,
  Emailcampagne,
  Emailcampagnelist,
  klantenlimshop,
  prijssoortartgrpuitlsuiten,
  prijssoortuitgeslotengroepen,
  artikeloptieuitsluitingoptie,
  artikeloptieuitsluitingconditie,
  artikeloptieuitsluitingsregel,
  artikelvoorraad,
  Hoofdcassiere,
  ftpprofielen,
  LabelDymo,
  Orderpattern,
  Orderpatternitems,
  Orderpatternitemarticles,
  itdArtfreefieldsdef,
};
inline constexpr int kAantalItemsToDelete = static_cast<int>(tItemsToDelete::itdArtfreefieldsdef) + 1;

// The state of a series of deletes, shared with every caller that deletes
// many records: set by the caller before the series and cleared after it.
extern bool DeleteBatchMode;       // a caller is deleting a series
extern bool DeleteBatchConfirmed;  // the series' question has been answered
extern bool DeleteBatchStopped;    // the user answered "&Nee": stop the series
extern int DeleteBatchCount;       // records in the series (the progress bar's maximum)
extern int DeleteBatchPosition;    // 1-based number of the record being deleted

class TVerwijderUitDB_OrdDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TVerwijderUitDB_OrdDialoog(QWidget* owner = nullptr);

  QLabel* Label1 = nullptr;
  QPushButton* Button1 = nullptr;  // "&Nee": default and cancel
  QPushButton* Button2 = nullptr;  // "&Ja"
  QProgressBar* ProgressBar1 = nullptr;
  QTimer* Timer1 = nullptr;

  bool ClosingForm = false;
  // The caller has asked its own question: the table guards that honour it
  // let the delete through without asking again.
  bool PermissionToDelete = false;
  tItemsToDelete ItemToDelete = tItemsToDelete::Klanten;
  // The component whose row is being deleted: the check and the cascade take
  // their key from its current row. Empty: the kind's own component.
  TDataSet* DataSetToDelete = nullptr;

  // "&Nee": the record stays, and a series stops.
  void Button1Click();
  // "&Ja": the kind's check and cascade; the dialog ends with accepted, or
  // rejected when the check refused.
  void Button2Click();
  void Timer1Timer();

  // A check's refusal: the message (information, titled with the caption)
  // and the rejected result.
  void Weigeren(int bericht);

  // What went wrong inside "&Ja" that the caller must hear of (a stock
  // correction that cannot be made yet); taken by the guard after the show.
  std::exception_ptr UitgesteldeFout;

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 public:
  // Closing: ClosingForm set and the timer stopped.
  void done(int result) override;

 private:
  bool geweigerd_ = false;
  bool beantwoorden_ = false;
};

extern TVerwijderUitDB_OrdDialoog* VerwijderUitDB_OrdDialoog;

// Makes the dialog (once); the start-up calls it after the data module.
void VerwijderUitDB_OrdDialoogMaken();

// Whether the dialog is open: a delete made inside a running check or
// cascade passes without a question.
bool VerwijderDialoogZichtbaar();

// Asks for the kind (and the component whose row goes) and runs its check:
// true when the record may be deleted. True at once while the dialog is open.
bool SuccesfulDeletionOfRecord(tItemsToDelete cItemToDelete, TDataSet* dataSet = nullptr);

// The refusal of a check: shows the message and ends the dialog rejected.
void DeletionRefused(int bericht);

}  // namespace brevanto
