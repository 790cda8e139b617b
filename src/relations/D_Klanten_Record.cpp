// The customers window's life and its per-customer work: showing, closing,
// the pages' saves, the filter panel, the parts the settings show, and the
// work Timer_Klanten runs once after the last move.
#include "relations/D_Klanten.h"
#include "relations/D_Klanten_Hulp.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSet.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbConnection.h"
#include "platform/ui/U_DBLookupEdit.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_Ribbon.h"
#include "relations/Frame_BestandenPanel.h"
#include "shopconfig/U_MultiShop.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>
#include <QTimer>

namespace brevanto {

namespace {

using klanten::HeeftRijen;
using klanten::InBewerking;

// A table that is already open is left alone, so it keeps its place and its range.
void OpenWhenClosed(TDataSet* ds) {
  if (ds && !ds->Active())
    ds->Open();
}

// Shows only these columns of a view, in this order (the layout the window
// keeps once the view has its fields).
void KolommenInrichten(TcxGridDBTableView* view) {
  // The wanted fields come from the view's own "kolommen" property. A view without that list keeps
  // its columns as they are.
  const QStringList velden = view->property("kolommen").toStringList();
  if (velden.isEmpty())
    return;
  for (const QString& veld : view->ColumnFields())
    view->SetColumnVisible(veld, velden.contains(veld, Qt::CaseInsensitive));
  QHeaderView* kop = view->horizontalHeader();
  // Works from left to right, so a column once placed is not pushed away by a later one. With A,
  // B, C on screen and the list C, A, the first step gives C, A, B and the second finds A in
  // place. A field without a column is skipped.
  for (int i = 0; i < velden.size(); ++i) {
    const int logisch = view->ColumnOfField(velden.at(i));
    if (logisch >= 0)
      kop->moveSection(kop->visualIndex(logisch), i);
  }
}

// The customer grid's columns in their order; the rest hidden by default.
const char* const kGridKolommen[] = {
    "Trefwoord", "Bedrijfsnaam", "Debiteurnr", "Contactpersoon", "Land", "Plaats", "AchternaamContactpersoon",
    "Telefoon",  "EMail",        "ShopCode",   "StraatNummer",   "BTWnr"};

}  // namespace

// --- showing -----------------------------------------------------------------------------

void TKlantenDialoog::FormShow() {
  TBaseForm::FormShow();
  TDataMod_Ord* dm = DataMod_Ord;
  // Reset before the page is chosen: an earlier close leaves it true, and then page changes,
  // record changes and the timer would all be ignored.
  ClosingForm = false;
  PaginaKiezen(QStringLiteral("Algemeen"));
  Grid_KlantenDBTableView1->setFocus();
  if (!dm)
    return;
  // The child ranges stay off while the tables are opened and are switched on again below, once
  // the tables they work on are ready.
  dm->ZetRangeOpAdressen(false);
  dm->ZetRangeOpContactpersonen(false);
  OpenWhenClosed(Klanten());
  // True at the first showing, or when the customer table is another one. A later showing skips
  // this part and so keeps the columns as the user left them.
  if (Grid_KlantenDBTableView1->DataSet() != Klanten()) {
    Grid_KlantenDBTableView1->SetDataSet(Klanten());
    // Without a stored layout the window's own columns and order.
    if (!Grid_KlantenDBTableView1->property("opgeslagen").toBool()) {
      QStringList velden;
      for (const char* v : kGridKolommen)
        velden << QString::fromLatin1(v);
      Grid_KlantenDBTableView1->setProperty("kolommen", velden);
      KolommenInrichten(Grid_KlantenDBTableView1);
    }
    // Columns whose field names are no words.
    for (const auto& [veld, bijschrift] :
         {std::pair{"Debiteurnr", "Debiteurnummer"}, std::pair{"AchternaamContactpersoon", "Achternaam contactpersoon"},
          std::pair{"ShopCode", "Shopcode"}, std::pair{"BTWnr", "BTW-nummer"}, std::pair{"EMail", "E-mail"},
          std::pair{"StraatNummer", "Straat + nummer"}})
      Grid_KlantenDBTableView1->SetColumnCaption(QString::fromLatin1(veld),
                                                 WoordSnelVertalen(QString::fromUtf8(bijschrift)));
  }
  // These must be open before the calls that follow: TakenRangeZetten, for one, returns without
  // setting anything when the tasks table is closed.
  for (TDataSet* ds : std::initializer_list<TDataSet*>{dm->Valuta_Table, dm->Werknemers_Table, dm->Taken_Table,
                                                       dm->Klantcriteria_Table, dm->DocumentenBijz_Table,
                                                       dm->Adressen_TableLookUp, dm->KlantenVrijevelden_Table,
                                                       dm->klantaccountlinks_Table, dm->klantenlimshop_Table})
    OpenWhenClosed(ds);
  TakenRangeZetten();
  CriteriaMemoVullen();
  LG_Tabs_Contactpersonen->setCurrentIndex(0);
  dm->ZetRangeOpAdressen(true);
  dm->ZetRangeOpContactpersonen(true);
  for (TcxGridDBTableView* view :
       {View_Adressen, View_Contactpersonen, View_Taken, View_Vrijevelden, View_Links, View_Multishops})
    if (view) {
      // A view that has its table but no model is handed the same table again, now that the tables
      // have been opened. This comes before KolommenInrichten, which needs the view's columns.
      if (view->DataSet() && !view->Model())
        view->SetDataSet(view->DataSet());
      KolommenInrichten(view);
    }
  FilterPaneelBijwerken();
  ZichtbaarheidToepassen();
  ActiesBijwerken();
  // The grid's current row on the current customer, and the first record's
  // work after the wait.
  if (TDataSetModel* model = Grid_KlantenDBTableView1->Model()) {
    const int rij = model->PlaceCurrent();
    if (rij >= 0 && Grid_KlantenDBTableView1->model())
      Grid_KlantenDBTableView1->setCurrentIndex(Grid_KlantenDBTableView1->model()->index(
          rij, std::max(0, Grid_KlantenDBTableView1->ColumnOfField(QStringLiteral("Bedrijfsnaam")))));
  }
  Grid_KlantenDBTableView1->setFocus();
  // The first record's work goes through the timer as well, so it runs once even when the steps
  // above have moved the customer table several times.
  Timer_Klanten->start();
}

void TKlantenDialoog::FormCloseQuery(bool& canClose) {
  // Once FormClose has run there is nothing left to save, and the question goes straight to the
  // base form.
  if (!ClosingForm) {
    try {
      OpslaanBijVerlaten();
    } catch (const std::exception&) {
      // A post a record refused keeps the window open on the edit.
      canClose = false;
      return;
    }
  }
  TBaseForm::FormCloseQuery(canClose);
}

void TKlantenDialoog::FormClose() {
  // Raised first, so that the closes, filter changes and refreshes below set off no record work.
  ClosingForm = true;
  Timer_Klanten->stop();
  TDataMod_Ord* dm = DataMod_Ord;
  // Done before the test on the data module, so the grid's layout is kept even without one.
  Grid_Klanten->StoreGridSettings(QString(), true, QString(), nullptr, QString());
  if (!dm)
    return;
  const TBusyCursor busy;
  // The window's own tables; the data module's customer table stays open
  // for the other windows.
  for (TDataSet* ds : std::initializer_list<TDataSet*>{dm->Klantcriteria_Table, dm->DocumentenBijz_Table})
    if (ds && ds->Active()) {
      // The close query has already posted the tables of the pages. These two are not among them,
      // and an edit still open on them is dropped.
      if (InBewerking(ds))
        ds->Cancel();
      ds->Close();
    }
  // The customer query's filter lives until the window closes; a filter of
  // another window survives it.
  if (dm->KlantenFilterType != kftGebruikerfilter) {
    TDataSet* k = Klanten();
    if (k && k->Filtered()) {
      k->SetFilter(QString());
      k->SetFiltered(false);
    }
    if (dm->KlantenFilter)
      dm->KlantenFilter->clear();
  }
  Panel_Filter->hide();
  for (TDataSet* ds :
       {static_cast<TDataSet*>(dm->Adressen_TableLookUp), static_cast<TDataSet*>(dm->Contactpersonen_TableLookup)})
    if (ds && ds->Active())
      ds->Refresh();
  // A sales window shows the edited customer's data: the current sale's
  // remembered addresses are stale and its calculated fields recomputed.
  TDataSet* v = dm->Verkoophandelingen_Table;
  if (HeeftRijen(v)) {
    dm->OnthoudenPostadres = {};
    dm->OnthoudenAfleveradres = {};
    // Posted first, because the cancel below would throw away what the user had typed in the sale.
    // The edit and cancel that follow store nothing themselves.
    if (InBewerking(v))
      v->Post();
    v->Edit();
    v->Cancel();
  }
}

void TKlantenDialoog::closeEvent(QCloseEvent* event) {
  TBaseForm::closeEvent(event);
  // The clean-up waits for an accepted close. After a refused one the window goes on with its
  // timer, filter and tables untouched.
  if (event->isAccepted())
    FormClose();
}

void TKlantenDialoog::keyPressEvent(QKeyEvent* event) {
  // Enter never closes the window (the record stays in edit); Esc does, as
  // the window's close, through the close query's saves.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  TBaseForm::keyPressEvent(event);
}

// --- record change -----------------------------------------------------------------------

void TKlantenDialoog::Klanten_DataSourceDataChange(TField* field) {
  // A field is passed when just that field changed; only a change of the record as a whole counts
  // here. The flags keep out the changes the window causes itself during closing, deleting and its
  // own record work.
  if (field || ClosingForm || KlantenAanhetVerwijderen || globKlantenTimerActief)
    return;
  // Moves made with the controls off are internal ones, such as the probing in ActiesBijwerken,
  // and not a new choice of customer.
  if (Klanten() && Klanten()->ControlsDisabled())
    return;
  // Starting a running timer begins its wait again, so scrolling quickly past ten customers leads
  // to the record work once, for the last one.
  Timer_Klanten->start();
  // The commands on addresses, contacts and links wait for RecordWerk, as those tables may still
  // show the previous customer.
  ActiesBijwerken(false);
}

void TKlantenDialoog::Timer_KlantenTimer() {
  if (ClosingForm || KlantenAanhetVerwijderen)
    return;
  // A command is still busy, so the work is put off for another full wait and not dropped.
  if (commandoBezig_ > 0) {
    Timer_Klanten->start();
    return;
  }
  Timer_Klanten->stop();
  RecordWerk();
}

void TKlantenDialoog::RecordWerk() {
  // The flag has two uses: it stops a second run from starting inside the first, and it keeps the
  // moves made below from starting the timer again through Klanten_DataSourceDataChange.
  if (globKlantenTimerActief)
    return;
  globKlantenTimerActief = true;
  struct rKlaar {
    bool& vlag;
    ~rKlaar() { vlag = false; }
  } klaar{globKlantenTimerActief};
  const TBusyCursor busy;
  ++recordWerk_;
  // The data module's ranges on the customer first (its own timer may not
  // have fired yet).
  if (TDataMod_Ord* dm = DataMod_Ord) {
    // The data module's own record work is called directly, without waiting for its timer. The
    // steps below count on it: ContactControle would otherwise judge the contacts of the customer
    // shown before.
    dm->Klanten_TimerEnabled = true;
    dm->Klanten_TimerTimer();
  }
  gewerkteKlant_ = HuidigeKlant();
  // A customer is not its own parent company.
  if (Lookup_Moederbedrijf)
    Lookup_Moederbedrijf->SetVoorwaarde(QStringLiteral("Nummer <> ?"), {TDbValue(gewerkteKlant_)});
  CriteriaMemoVullen();
  TakenRangeZetten();
  ContactControle();
  // Skipped on the other pages. LG_TabsChange does the same work when the user opens this page
  // later.
  if (HuidigePagina() == QLatin1String("Vrije velden"))
    VrijeveldenSynchroniseren();
  ActiesBijwerken();
}

void TKlantenDialoog::CriteriaMemoVullen() {
  // A call that comes back in while the memo is being filled returns at once. The guard below
  // lowers the flag again even when the query throws.
  if (CriteriaMemoAanHetVullen || !DataMod_Ord)
    return;
  CriteriaMemoAanHetVullen = true;
  struct rKlaar {
    bool& vlag;
    ~rKlaar() { vlag = false; }
  } klaar{CriteriaMemoAanHetVullen};
  QStringList teksten;
  const int klant = HuidigeKlant();
  // A negative number means there is no customer. The list then stays empty and the memo is
  // cleared, so no text of the previous customer remains.
  if (klant >= 0) {
    // The criteria of one customer, read by its key.
    const TDbResult r = DataMod_Ord->EDBDatabase.Connection().Execute(
        QStringLiteral("SELECT Omschrijving FROM Klantcriteria WHERE KlantNummer = ? ORDER BY Omschrijving"), {klant});
    for (const TDbRow& rij : r.rows)
      teksten << rij[0].ToText();
  }
  // Criteria A and B appear as "A; B", in the alphabetical order of the query.
  Memo_Criteria->setPlainText(teksten.join(QStringLiteral("; ")));
}

void TKlantenDialoog::TakenRangeZetten() {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm || !dm->Taken_Table || !dm->Taken_Table->Active())
    return;
  TDataSet& t = *dm->Taken_Table;
  // An open task is posted before the index and range change under it.
  if (InBewerking(&t))
    t.Post();
  // The index comes before the range, because the range values apply to the fields of the index in
  // use.
  if (t.IndexName().compare(QLatin1String("KlantSignaleren"), Qt::CaseInsensitive) != 0)
    t.SetIndexName(QStringLiteral("KlantSignaleren"));
  if (t.Filtered())
    t.SetFiltered(false);
  const int klant = HuidigeKlant();
  // The same value at both ends keeps one customer's tasks: 41 to 41 shows those of customer 41.
  t.SetRange({TDbValue(klant)}, {TDbValue(klant)});
}

void TKlantenDialoog::ContactControle() {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm)
    return;
  // The fields for the first contact follow the customer table on every page. The rest of the
  // method is for "Algemeen" alone.
  const bool klanten = HeeftRijen(Klanten());
  for (QWidget* w : EersteContactVelden)
    w->setEnabled(klanten);
  if (!klanten || HuidigePagina() != QLatin1String("Algemeen"))
    return;
  TDataSet* c = dm->Contactpersonen_Table;
  // A contact being typed is left alone, since moving to the first row would take the user away
  // from it.
  if (!c || !c->Active() || InBewerking(c))
    return;
  // Empty here means empty within the current customer's range, so that range must already be
  // right. While the customer itself is still being inserted, no contact is added.
  if (c->IsEmpty()) {
    // A customer shown on "Algemeen" always has a first contact to type in.
    if (Klanten()->State() != dsInsert)
      dm->Contactpersonen_Toevoegen(QStringLiteral("K"), HuidigeKlant());
  } else {
    c->First();
  }
}

// Makes the customer's free-field rows match the definitions and then shows them. Running it again
// without a change in the definitions adds and removes nothing.
void TKlantenDialoog::VrijeveldenSynchroniseren() {
  TDataMod_Ord* dm = DataMod_Ord;
  const int klant = HuidigeKlant();
  if (!dm || klant < 0)
    return;
  const TBusyCursor busy;
  TDataSet& vv = *dm->KlantenVrijevelden_Table;
  OpenWhenClosed(&vv);
  // The statements below work on the same table outside this dataset, so an open edit is stored
  // before they run.
  if (InBewerking(&vv))
    vv.Post();
  TDbConnection& db = dm->EDBDatabase.Connection();
  // A row per definition the customer lacks, none for a definition deleted:
  // two statements on the customer's key.
  const bool gewijzigd = [&] {
    // With definitions 1, 2 and 3 and a customer holding 1 and 4, this adds 2 and 3, each with the
    // definition's place in the order, and the delete below removes 4. The existing row 1 keeps
    // its contents.
    const qint64 erbij = db.Execute(QStringLiteral("INSERT INTO KlantenVrijevelden (Klantnr, Vrijveldnr, Volgorde) "
                                                   "SELECT ?, d.Nummer, d.Volgorde FROM KlantenVrijeveldenDef d "
                                                   "WHERE NOT EXISTS (SELECT 1 FROM KlantenVrijevelden v "
                                                   "WHERE v.Klantnr = ? AND v.Vrijveldnr = d.Nummer)"),
                                    {klant, klant})
                             .rowsAffected;
    const qint64 eraf =
        db.Execute(
              QStringLiteral("DELETE FROM KlantenVrijevelden WHERE Klantnr = ? AND NOT EXISTS "
                             "(SELECT 1 FROM KlantenVrijeveldenDef d WHERE d.Nummer = KlantenVrijevelden.Vrijveldnr)"),
              {klant})
            .rowsAffected;
    return erbij > 0 || eraf > 0;
  }();
  // The dataset does not take part in the two statements and must read again to show their result.
  // When neither touched a row, the refresh is saved.
  if (gewijzigd)
    vv.Refresh();
  vv.SetRange({TDbValue(klant)}, {TDbValue(klant)});
  if (!vv.IsEmpty())
    vv.First();
  if (View_Vrijevelden)
    View_Vrijevelden->SetColumnReadOnly(QStringLiteral("Omschrijving"), true);
}

// --- pages -------------------------------------------------------------------------------

void TKlantenDialoog::OpslaanBijVerlaten() {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm)
    return;
  // A refused post throws and ends the loop, so the tables after it are not posted in that round.
  // The customer comes last. LG_TabsChange and FormCloseQuery each catch the exception in their
  // own way.
  for (TDataSet* ds :
       std::initializer_list<TDataSet*>{dm->Adressen_Table, dm->Contactpersonen_Table, dm->KlantenVrijevelden_Table,
                                        dm->klantaccountlinks_Table, Klanten()})
    if (InBewerking(ds))
      ds->Post();
  // The documents panel works only while its page is shown.
  if (frame_BestandenPanel)
    frame_BestandenPanel->SetActive(HuidigePagina() == QLatin1String("Contactmomenten"));
  // Comes after the posts, because it leaves a contact that is still in edit untouched.
  ContactControle();
}

void TKlantenDialoog::LG_TabsChange() {
  if (ClosingForm)
    return;
  // Unlike the close query, a page change is not held back by a refused record: the new page is
  // shown and its commands are brought up to date.
  try {
    OpslaanBijVerlaten();
  } catch (const std::exception&) {
    // The refused record stays in edit; its rule told the user why.
  }
  if (HuidigePagina() == QLatin1String("Vrije velden"))
    VrijeveldenSynchroniseren();
  ActiesBijwerken();
}

void TKlantenDialoog::FilterPaneelBijwerken() {
  TDataSet* k = Klanten();
  TDataMod_Ord* dm = DataMod_Ord;
  // The panel appears for a filter made from criteria only. A filter of another kind can be on
  // without it.
  const bool gefilterd = k && dm && k->Filtered() && dm->KlantenFilterType == kftCriteria;
  Panel_Filter->setVisible(gefilterd);
}

void TKlantenDialoog::Button_FilterUitClick() {
  TDataSet* k = Klanten();
  if (k) {
    // Read before the filter goes, since the cursor may move when the full table comes back. The
    // user then returns to the same customer.
    const int klant = HuidigeKlant();
    k->SetFilter(QString());
    k->SetFiltered(false);
    if (klant >= 0)
      k->Locate(QStringLiteral("Nummer"), {klant});
  }
  if (DataMod_Ord && DataMod_Ord->KlantenFilter)
    DataMod_Ord->KlantenFilter->clear();
  Panel_Filter->hide();
}

void TKlantenDialoog::ZichtbaarheidToepassen() {
  // Looks a widget up by its name with "Veld_" in front, so "geenautoreview" becomes
  // "Veld_geenautoreview". A name without a widget is passed over.
  const auto veld = [this](const char* naam, bool zichtbaar) {
    if (QWidget* w = findChild<QWidget*>(QStringLiteral("Veld_") + QString::fromLatin1(naam)))
      w->setVisible(zichtbaar);
  };
  veld("geenautoreview", ReviewsAan());
  veld("geenautomailcampagne", GetEOrders_API_AutoMailCampaign());
  if (Group_Declaratietegoed)
    Group_Declaratietegoed->setVisible(GetWShop_DeclarInsurer());
  const bool multishop = GetEOrders_MultiShop_On();
  if (Group_Multishop)
    Group_Multishop->setVisible(multishop);
  // Filled once: this method runs at each showing, and a list that already has shops keeps its
  // contents and the user's choice.
  if (ComboBox_Multishop && multishop && ComboBox_Multishop->count() == 0) {
    // The shops (the base administration first), by their internal number.
    TMultiShop shops;
    try {
      shops.CreateShopLists();
    } catch (const std::exception&) {
      // The shops that could be read.
    }
    const QStringList* namen = shops.ShopNamesList();
    const QStringList* intnummers = shops.ShopIntNrList();
    for (int i = 0; namen && i < namen->size(); ++i) {
      bool getal = false;
      // The number list may be absent, shorter than the names or hold text that is no number. In
      // each of these cases the shop gets 0: "3" gives 3, "x" gives 0.
      const int nr = intnummers && i < intnummers->size() ? intnummers->at(i).toInt(&getal) : 0;
      ComboBox_Multishop->addItem(namen->at(i), getal ? nr : 0);
    }
    if (ComboBox_Multishop->count() > 0)
      ComboBox_Multishop->setCurrentIndex(0);
  }
  // Comes last, after the groups above have been shown or hidden.
  Ribbon->LegeGroepenVerbergen();
}

// Sets the commands from the state of the tables and can be called at any moment. With kinderen
// false it stops after the customer's own commands and does not touch the child tables.
void TKlantenDialoog::ActiesBijwerken(bool kinderen) {
  TDataSet* k = Klanten();
  TDataMod_Ord* dm = DataMod_Ord;
  const bool open = k && k->Active();
  const bool bewerkt = InBewerking(k);
  // Starts as empty and stays so when the table cannot answer, so an error switches commands off.
  // The uses of k further on rely on it: not empty also means that the table exists and is open.
  bool leeg = true;
  try {
    leeg = !open || k->IsEmpty();
  } catch (const std::exception&) {
    leeg = true;
  }
  const auto zet = [this](const char* naam, bool aan) {
    if (QAction* a = Actie(QString::fromLatin1(naam)))
      a->setEnabled(aan);
  };
  zet("Action_Bestand_Opslaan", bewerkt);
  zet("Action_Bewerken_OngedaanMaken", bewerkt);
  zet("Action_Bestand_Verwijderen", !leeg);
  zet("Action_Bestand_Opschonen", !leeg);
  zet("Action_Criteria", !leeg && k->State() != dsInsert);
  // A customer without a shop code has no online password to update.
  const bool login = !leeg && !k->FieldByName(QStringLiteral("ShopCode")).AsString().isEmpty();
  zet("Action_GeregKlant_WachtwoordOnlineUpdaten", login);
  for (const char* naam :
       {"Action_Financieel_VIEScheck", "Action_Financieel_Declaratietegoed", "Action_GeregKlant_InlognaamBewerken",
        "Action_GeregKlant_InlognaamVerwijderen", "Action_GeregKlant_WachtwoordBewerken",
        "Action_GeregKLant_WachtwoordVerwijderen", "Action_GeregKlant_Link_Nieuw", "Action_GeregKlant_Multishop_Nieuw",
        "Action_GeregKlant_BudgetInstellen", "Action_Adressen_Nieuw", "Action_Contactpersonen_Nieuw"})
    zet(naam, !leeg);
  if (!dm || !kinderen)
    return;
  // Addresses: the block and its commands only while there is an address;
  // up not on the first row, down not on the last.
  const auto rijen = [](TDataSet* ds, bool& eerste, bool& laatste) {
    // The return value tells whether there are rows at all. An empty or closed table counts as
    // both first and last, so neither up nor down is offered.
    eerste = laatste = true;
    if (!HeeftRijen(ds))
      return false;
    eerste = ds->Bof();
    laatste = ds->Eof();
    if (!eerste || !laatste)
      return true;
    // Bof/Eof are set only by moves: ask the rows around it.
    const TBookmark plek = ds->GetBookmark();
    // The probing really moves the cursor. With the controls off the screen does not follow, and
    // the bookmark puts the row back before they are switched on.
    ds->DisableControls();
    eerste = ds->MoveBy(-1) == 0;
    if (!eerste)
      ds->GotoBookmark(plek);
    laatste = ds->MoveBy(1) == 0;
    ds->GotoBookmark(plek);
    ds->EnableControls();
    return true;
  };
  // Shared by the three blocks below. When there is no customer the lambda is not called, and the
  // stale values do no harm because the first half of each condition is already false.
  bool eerste = true, laatste = true;
  const bool adressen = !leeg && rijen(dm->Adressen_Table, eerste, laatste);
  zet("Action_Adressen_Verwijderen", adressen);
  zet("Action_Adressen_Kopieren", adressen);
  zet("Action_Adressen_Omhoog", adressen && !eerste);
  zet("Action_Adressen_Omlaag", adressen && !laatste);
  if (Group_Adres)
    Group_Adres->setEnabled(adressen);
  if (Group_AdresOnline)
    Group_AdresOnline->setEnabled(adressen);
  const bool contacten = !leeg && rijen(dm->Contactpersonen_Table, eerste, laatste);
  zet("Action_Contactpersonen_Verwijderen", contacten);
  zet("Action_Contactpersonen_Kopieren", contacten);
  zet("Action_Contactpersonen_Omhoog", contacten && !eerste);
  zet("Action_Contactpersonen_Omlaag", contacten && !laatste);
  LG_Tabs_Contactpersonen->setEnabled(contacten);
  const bool links = !leeg && rijen(dm->klantaccountlinks_Table, eerste, laatste);
  zet("Action_GeregKlant_Link_Verwijderen", links);
  zet("Action_GeregKlant_Link_Omhoog", links && !eerste);
  zet("Action_GeregKlant_Link_Omlaag", links && !laatste);
  zet("Action_GeregKlant_Multishop_Verwijderen", !leeg && HeeftRijen(dm->klantenlimshop_Table));
}

QList<int> TKlantenDialoog::GeselecteerdeKlanten() const {
  QList<int> lijst;
  const int huidig = HuidigeKlant();
  TcxGridDBTableView* view = Grid_KlantenDBTableView1;
  const QModelIndexList rijen = view->selectionModel() ? view->selectionModel()->selectedRows() : QModelIndexList();
  // With fewer than two selected rows the current customer counts, and the list is empty when
  // there is none.
  if (rijen.size() < 2 || !view->Model()) {
    if (huidig >= 0)
      lijst << huidig;
    return lijst;
  }
  QList<int> volgorde;
  for (const QModelIndex& index : rijen)
    volgorde << index.row();
  // Qt gives the selected rows in no fixed order. Sorting makes a series run from top to bottom:
  // rows picked as 7, 2, 5 are handled as 2, 5, 7.
  std::sort(volgorde.begin(), volgorde.end());
  // The set only answers whether a number was seen before; the list keeps the order. Rows without
  // a number are left out.
  QSet<int> gehad;
  for (int rij : volgorde) {
    const TDbValue v = view->Model()->RowValue(rij, QStringLiteral("Nummer"));
    if (v.IsNull())
      continue;
    const int n = static_cast<int>(v.ToInt64());
    if (!gehad.contains(n)) {
      gehad.insert(n);
      lijst << n;
    }
  }
  return lijst;
}

}  // namespace brevanto
