#pragma once
// The customers window: the customer grid (with the filter panel of the
// customer query above it) beside eleven pages of the current customer, under
// a ribbon with the window's commands and the central commands that work on
// customers. It works directly on the data module's customer tables, so that
// every other window sees the customer it leaves current; the shell reads its
// grid "Grid_KlantenDBTableView1" and the grid's selection.
//
// The per-customer work (criteria text, tasks range, first contact, free
// fields) runs once, Timer_Klanten's interval after the last move, so that
// scrolling through the grid does not run it for every row passed.
//
// The commands live in their own files, one per concern: records and pages
// (D_Klanten_Record.cpp), customers, addresses and contact persons
// (D_Klanten_Commandos.cpp), the online account (D_Klanten_Account.cpp).

#include "foundation/U_BaseForm.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace brevanto {

class TDataControls;
class TDataSet;
class TField;
class TLookupCombo;
class TMBTable;
class TRibbon;
class TbrcxGrid;
class TcxGridDBTableView;

class TKlantenDialoog : public TBaseForm {
  Q_OBJECT

 public:
  // The record-change work's wait after the last move (a bench sets it to 0).
  static constexpr int kTimerInterval = 200;

  explicit TKlantenDialoog(QWidget* owner = nullptr);
  ~TKlantenDialoog() override;

  // --- the form's events ---
  void FormShow() override;
  void FormCloseQuery(bool& canClose) override;
  void FormClose();

  // The command by its action name (nullptr when the window has none).
  QAction* Actie(const QString& naam) const;
  QList<QAction*> Acties() const { return acties_; }
  // A page by its caption ("Algemeen", "Contactmomenten", ...); nullptr when none.
  QWidget* Pagina(const QString& titel) const;
  QString HuidigePagina() const;
  void PaginaKiezen(const QString& titel);
  // The current customer's number, -1 when the list is empty.
  int HuidigeKlant() const;
  // The numbers of the grid's selected customers (the current one when
  // fewer than two rows are selected), each once, in the grid's order.
  QList<int> GeselecteerdeKlanten() const;

  // --- record change (D_Klanten_Record.cpp) ---
  void Klanten_DataSourceDataChange(TField* field);
  void Timer_KlantenTimer();
  // The four steps of the timer, run at once.
  void RecordWerk();
  // How often the record-change work ran (for the benchmark and the tests).
  int AantalRecordWerk() const { return recordWerk_; }
  // The customer the last record work ran for.
  int GewerkteKlant() const { return gewerkteKlant_; }
  void CriteriaMemoVullen();
  void TakenRangeZetten();
  void ContactControle();
  void VrijeveldenSynchroniseren();
  // Posts the pending edits in the order of a page change and makes the
  // documents panel active only on the contact moments.
  void OpslaanBijVerlaten();
  void LG_TabsChange();
  // The filter panel shown while the customer query filters the list.
  void FilterPaneelBijwerken();
  void Button_FilterUitClick();
  void ZichtbaarheidToepassen();
  // The commands' enabling for the customer's state; with kinderen also
  // those of its addresses, contacts, links and multishops (which read
  // those rows: the record-change work and the commands, not every move).
  void ActiesBijwerken(bool kinderen = true);

  // --- customers, addresses and contact persons (D_Klanten_Commandos.cpp) ---
  void Action_Bestand_NieuwExecute();
  void Action_Bestand_VerwijderenExecute();
  void Action_Bestand_OpslaanExecute();
  void Action_Bewerken_OngedaanMakenExecute();
  void Action_Bestand_OpschonenExecute();
  void Action_Bewerken_KlantOpCriteriaZoekenExecute();
  void Action_CriteriaExecute();
  void Button_TakenClick();
  void Action_Financieel_DeclaratietegoedExecute();
  void Action_Adressen_NieuwExecute();
  void Action_Adressen_VerwijderenExecute();
  void Action_Adressen_KopierenExecute();
  void Action_Adressen_OmhoogExecute();
  void Action_Adressen_OmlaagExecute();
  void Action_Contactpersonen_NieuwExecute();
  void Action_Contactpersonen_VerwijderenExecute();
  void Action_Contactpersonen_KopierenExecute();
  void Action_Contactpersonen_OmhoogExecute();
  void Action_Contactpersonen_OmlaagExecute();
  // A clear button: the column null in edit state; posten posts it (and
  // does nothing without customers).
  void VeldWissen(const QString& veld, bool posten);
  void Button_WebsiteClick();
  void EMailKlant();
  void EMailContactpersoon();

  // --- the online account (D_Klanten_Account.cpp) ---
  void Action_GeregKlant_InlognaamBewerkenExecute();
  void Action_GeregKlant_InlognaamVerwijderenExecute();
  void Action_GeregKlant_WachtwoordBewerkenExecute();
  void Action_GeregKlant_WachtwoordVerwijderenExecute();
  void Action_GeregKlant_WachtwoordOnlineUpdatenExecute();
  void Action_GeregKlant_Link_NieuwExecute();
  void Action_GeregKlant_Link_VerwijderenExecute();
  void Action_GeregKlant_Link_OmhoogExecute();
  void Action_GeregKlant_Link_OmlaagExecute();
  void Action_GeregKlant_Multishop_NieuwExecute();
  void Action_GeregKlant_Multishop_VerwijderenExecute();
  void Action_GeregKlant_BudgetInstellenExecute();
  void Action_Financieel_VIEScheckExecute();
  // Whether another customer (or this one) has that login name, compared
  // without regard to case.
  bool InlognaamInGebruik(const QString& naam) const;

  // --- components the shell and the tests read ---
  TRibbon* Ribbon = nullptr;
  TbrcxGrid* Grid_Klanten = nullptr;
  TcxGridDBTableView* Grid_KlantenDBTableView1 = nullptr;
  QWidget* Panel_Filter = nullptr;
  QPushButton* Button_FilterUit = nullptr;
  QTabWidget* LG_Tabs = nullptr;
  // The pages' names, beside the pages.
  QListWidget* List_Paginas = nullptr;
  QTabWidget* LG_Tabs_Contactpersonen = nullptr;
  // Where the documents panel goes (the contact-moments page).
  QWidget* Container_BestandenPanel = nullptr;
  class TFrameBestandenPanel* frame_BestandenPanel = nullptr;
  QPlainTextEdit* Memo_Criteria = nullptr;
  QLineEdit* Edit_Bedrijfsnaam = nullptr;
  QLineEdit* Edit_Adres_Omschrijving = nullptr;
  QLineEdit* Edit_Contact_Trefwoord = nullptr;
  QWidget* Group_Adres = nullptr;
  QWidget* Group_AdresOnline = nullptr;
  QWidget* Group_Declaratietegoed = nullptr;
  QWidget* Group_Multishop = nullptr;
  QComboBox* ComboBox_Multishop = nullptr;
  class TDBLookupEdit* Lookup_Moederbedrijf = nullptr;
  TcxGridDBTableView* View_Adressen = nullptr;
  TcxGridDBTableView* View_Contactpersonen = nullptr;
  TcxGridDBTableView* View_Taken = nullptr;
  TcxGridDBTableView* View_Vrijevelden = nullptr;
  TcxGridDBTableView* View_Links = nullptr;
  TcxGridDBTableView* View_Multishops = nullptr;
  QTimer* Timer_Klanten = nullptr;
  // The controls bound to each table, and the lookups by the field they set.
  std::unique_ptr<TDataControls> Velden;
  std::unique_ptr<TDataControls> AdresVelden;
  std::unique_ptr<TDataControls> ContactVelden;
  QHash<QString, TLookupCombo*> Lookups;
  // The first contact's fields on "Algemeen".
  QList<QWidget*> EersteContactVelden;

  // Window state.
  bool CriteriaMemoAanHetVullen = false;
  bool ClosingForm = false;
  bool KlantenAanhetVerwijderen = false;
  bool globKlantenTimerActief = false;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class TVolger;
  void PaginasMaken(QWidget* ouder);
  QWidget* PaginaMaken(QTabWidget* tabs, const QString& titel, const QString& naam);
  void VeldenMaken();
  void LijstenMaken();
  void RibbonMaken();
  void LookupsVullen();
  void BestandenPanelMaken();
  void MultishopsVullen();
  // A row of buttons for the commands (an empty name starts a new row).
  QWidget* KnoppenBalk(QWidget* ouder, const QString& naam, const QStringList& acties);
  QAction* ActieMaken(const QString& naam, const QString& titel, void (TKlantenDialoog::*handler)());
  QAction* ActieMaken(const QString& naam, const QString& titel, std::function<void()> handler);
  // Runs a handler; an empty routine it reached without asking anything is
  // reported as not available yet.
  void Uitvoeren(const QString& titel, const std::function<void()>& handler);
  void NogNietBeschikbaar(const QString& titel);
  // The customer's pending edit posted (false when the record refused it).
  bool KlantVastleggen();
  // Deletes the rows (customers, addresses or contacts) of the numbers one
  // by one in batch mode, or the current row when there is one number.
  void RijenVerwijderen(TDataSet& tabel, const QList<int>& nummers, bool klanten);
  // The rows of a child list selected in its grid (or its current row) deleted.
  void KindRijenVerwijderen(TDataSet* tabel, TcxGridDBTableView* view);
  // A row of a child table moved one place inside its group.
  void Verplaatsen(TMBTable& tabel, const QString& nummerVeld, const QString& moeder1, const QString& moeder2,
                   const QString& index, bool omhoog);
  TDataSet* Klanten() const;

  std::unique_ptr<TVolger> volger_;
  QList<QAction*> acties_;
  QHash<QString, QAction*> actiePerNaam_;
  QHash<QString, QWidget*> paginas_;
  QHash<QString, QWidget*> paginaInhoud_;
  int vorigePagina_ = 0;
  int recordWerk_ = 0;
  int gewerkteKlant_ = -2;
  // A command is running: the timer's work waits for its end (a rule it
  // calls pumps events, and the work would move the rows under it).
  int commandoBezig_ = 0;
};

}  // namespace brevanto
