#pragma once
// The till's two pages on the main window: the classic till (TabSheet_Kassa:
// keyboard and scanner, with its sales list, zoekpad and search page) and
// the touch till (TabSheet_Kassa2: tiles, number pad and side pages). Both
// show the open till sale of the data module. Their widgets are reached
// through this one object and by their object names, which the main
// window's helpers and key filter look up.
//
// The buttons of commands that live elsewhere (the line commands, the sale
// navigation, the checkout, the receipt and report commands) find their
// command by its object name when a till page shows; a button whose command
// is not there is disabled.

#include "platform/db/U_DbValue.h"
#include "till/U_KassaSchermen.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;

namespace brevanto {

class TbrcxGrid;
class TcxGridDBTableView;
class TDataControls;
class TDataSet;
class TDataSetVolger;
class THoofdscherm;
class TKassaTegels;
class TNummerPad;

class TKassaPaginas : public QObject {
  Q_OBJECT
 public:
  TKassaPaginas(THoofdscherm* hoofdscherm, QWidget* kassa, QWidget* kassa2);
  ~TKassaPaginas() override;

  QWidget* TabSheet_Kassa = nullptr;
  QWidget* TabSheet_Kassa2 = nullptr;

  // --- the classic till --------------------------------------------------------
  QLineEdit* Edit_Barcode = nullptr;
  QPlainTextEdit* Memo_Notitie = nullptr;
  QLineEdit* Edit_KassaZoekVerkoopOp = nullptr;
  QComboBox* ComboBox_KassaZoekVerkoopOp = nullptr;
  QPushButton* cxButton3 = nullptr;  // "Zoeken" beside the barcode
  QLabel* Label_Totaal = nullptr;
  QLabel* Label_Afgerond = nullptr;
  QLabel* Label_Verkoopcode = nullptr;
  QLabel* Label_Medewerker = nullptr;
  QLabel* Label_Kassa = nullptr;
  QPushButton* Button_KassaladeOpenen = nullptr;  // zero wide: reached by its key
  QStackedWidget* PageControl_Verkoop = nullptr;  // the sale page, tabs hidden
  QStackedWidget* PageControl_Overzichten = nullptr;
  QWidget* TabSheet_Verkooplijst = nullptr;
  QWidget* TabSheet_Zoekpad = nullptr;
  QWidget* TabSheet_Zoeken = nullptr;
  TbrcxGrid* Grid_Kassa = nullptr;
  TcxGridDBTableView* Grid_KassaVerkopen2DBTableView1 = nullptr;
  QSplitter* Splitter_KassaFoto = nullptr;
  QWidget* Panel_KassaFoto = nullptr;
  QLabel* Image1 = nullptr;
  bool KassaFotoGroot = false;
  QAction* Action_Kassa_Verkooplijst = nullptr;
  QAction* Action_Kassa_Zoekpad = nullptr;
  QAction* Action_Kassa_Zoeken = nullptr;

  // The zoekpad.
  TbrcxGrid* Grid_Kassa_Artikelgroep = nullptr;
  TbrcxGrid* Grid_Kassa_Categorie = nullptr;
  TbrcxGrid* Grid_Kassa_Subcategorie = nullptr;
  TbrcxGrid* Grid_Kassa_ZoekpadArtikelen = nullptr;
  QSplitter* Splitter_ZoekpadFoto = nullptr;
  QWidget* Panel_ZoekpadFoto = nullptr;
  QLabel* ImageZoekpad = nullptr;
  QLabel* Label_ZoekpadArtikel = nullptr;

  // The search page.
  QLineEdit* Edit_ZoekenBarcode = nullptr;
  QLineEdit* Edit_ZoekenArtikelcode = nullptr;
  QLineEdit* Edit_ZoekenOmschrijving = nullptr;
  QLineEdit* Edit_ZoekenArtikelcode2 = nullptr;
  QToolButton* Knop_ZoekenBarcode = nullptr;
  QToolButton* Knop_ZoekenArtikelcode = nullptr;
  QToolButton* Knop_ZoekenOmschrijving = nullptr;
  QToolButton* Knop_ZoekenArtikelcode2 = nullptr;
  QRadioButton* Radio_BegintMet = nullptr;
  QRadioButton* Radio_Bevat = nullptr;
  QAction* Action_Kassa_Zoeken_Zoeken = nullptr;
  TbrcxGrid* Grid_Kassa_ZoekenArtikelen = nullptr;
  QLabel* Label_ZoekenArtikel = nullptr;

  // --- the touch till ----------------------------------------------------------
  QWidget* Panel_Kassa2_Checkout = nullptr;
  QLineEdit* Edit_Barcode2 = nullptr;
  QPushButton* cxButton32 = nullptr;  // "Zoeken" beside the barcode
  TbrcxGrid* Grid_Kassa2 = nullptr;
  TcxGridDBTableView* GridDBTableView_Kassa2 = nullptr;
  QLabel* Label_Kassa2_Totaal = nullptr;
  QLabel* Label_Kassa2_Afgerond = nullptr;
  TNummerPad* NummerPad_Kassa2 = nullptr;
  TKassaTegels* Kassa2_Groepen_Grid = nullptr;
  TKassaTegels* Kassa2_Artikelen_Grid = nullptr;
  QLabel* Kassa2_Groepen_Grid_BreadCrumb = nullptr;
  QComboBox* ComboBox_Kassa2_Artikelen_ZoekenOp = nullptr;
  QLineEdit* Edit_Kassa2_Artikelen_ZoekenOpText = nullptr;
  QTabWidget* PageControl_POS = nullptr;
  QLineEdit* Edit_Kassa2ZoekVerkoopOp = nullptr;
  QComboBox* ComboBox_Kassa2ZoekVerkoopOp = nullptr;
  QPlainTextEdit* Memo_Notitie2 = nullptr;
  QLineEdit* Edit_Referentienummer = nullptr;
  QWidget* TabSheet_Kassa2_Artikelen = nullptr;
  QWidget* TabSheet_Kassa2_Queue = nullptr;
  QWidget* TabSheet_Kassa2_Extra = nullptr;
  QLabel* Image_Kassa2_Artikelen = nullptr;
  QAction* Action_Kassa2_GroepenGrid_Terug = nullptr;
  QAction* Action_Kassa2_GroepenGrid_Home = nullptr;
  QAction* Action_Kassa2_GroepenGrid_ScrollUp = nullptr;
  QAction* Action_Kassa2_GroepenGrid_ScrollDown = nullptr;
  QAction* Action_Kassa2_ArtikelenGrid_ScrollUp = nullptr;
  QAction* Action_Kassa2_ArtikelenGrid_ScrollDown = nullptr;
  QAction* Action_Kassa2_Artikelen_Zoeken = nullptr;

  QTimer* Timer_KassaVerkoop = nullptr;
  QTimer* Timer_Zoekpad = nullptr;

  // Where a chosen article goes: the sale entry sets these (a tap on an
  // article tile, Enter on a zoekpad or search result). Unset, the till says
  // that adding from there is not available yet.
  std::function<void()> ArtikelTegelGekozen;

  // --- the routines --------------------------------------------------------------
  void TabSheet_KassaShow();
  void Action_Kassa_VerkooplijstExecute();
  void Action_Kassa_ZoekpadExecute();
  void Action_Kassa_ZoekenExecute();
  void BitBtn3Click();
  void BitBtn4Click();
  void KassaFotoTonen();
  void ZoekpadFotoTonen();
  void Timer_KassaVerkoopTimer();
  void Timer_ZoekpadTimer();
  void Image1DblClick();
  void ImageZoekpadDblClick();
  void TabSheet_ZoekpadShow();
  void dxGroepClick();
  void dxCategorieClick();
  void dxSubcategorieClick();
  void TabSheet_ZoekenShow();
  void Action_Kassa_Zoeken_ZoekenExecute();
  void KassaLabelsVullen();
  void Kassa2_AfrekenPaneelVerversen();
  void Kassa2GroepenNavigeren(bool terug, bool home);
  void Kassa2_GridScrollen(const QString& grid, bool omhoog);
  void Action_Kassa2_Artikelen_ZoekenExecute();
  void Kassa2_ArtikelFilterBeeindigen();
  void Kassa2_KnoppenGridsLosmaken();
  void Kassa2_KnoppenGridsKoppelen();
  void KassaTegelsInrichten(const rKassaTegelIndeling& indeling);
  // Binds every button of the pages to its command by name (again: a
  // command made later is found the next time a till page shows).
  void KnoppenKoppelen();
  // The receipt commands follow whether a till receipt was made in this run.
  void BonCommandosBijwerken();

  // Whether a page of the classic till's overview shows.
  bool OverzichtToont(const QWidget* pagina) const;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void KassaOpbouwen();
  void Kassa2Opbouwen();
  QWidget* ZoekpadOpbouwen();
  QWidget* ZoekenOpbouwen();
  void LijnKolommen(TcxGridDBTableView* view, const QStringList& zichtbaar);
  void ArtikelBereik(const QList<TDbValue>& sleutel);
  void ZoekpadArtikelLabel();
  void ZoekenArtikelLabel();
  void RegelLabelsVullen();
  bool Kassa2ArtikelPaginaToont() const;
  THoofdscherm* hoofdscherm_;
  QList<QLabel*> regelLabels_;  // the current line's fields, by objectName "Label_Regel_<field>"
  QList<QLabel*> klantLabels_, klantLabels2_;
  std::unique_ptr<TDataControls> notitie_, notitie2_, referentie_;
  std::unique_ptr<TDataSetVolger> regelVolger_, handelingVolger_, artikelVolger_, zoekVolger_;
  // The list an Enter was pressed on, until its release.
  QObject* enterIngedrukt_ = nullptr;
  QList<QPointer<QAction>> gekoppeld_;
  bool losgemaakt_ = false;
  bool tekstFilter_ = false;   // the touch till's article text filter is on
  bool filterWasAan_ = false;  // the article filter's switch before it
};

// The till pages of the main window, or nullptr.
TKassaPaginas* KassaPaginas();

}  // namespace brevanto
