// The customers window's commands on customers, addresses and contact
// persons: new, delete (one or a series), copy, order, the clear buttons,
// the credit top-up and the website and e-mail buttons.
#include "relations/D_Klanten.h"
#include "relations/D_Klanten_Hulp.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSet.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/D_KlantOpschonen.h"
#include "relations/U_RelatieVensters.h"
#include "relations/U_Webadres.h"
#include "sales/stock/D_InkomendeGoederenRegistreren.h"
#include "shell/services/U_CentralModule.h"

#include <QAction>
#include <QDate>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

namespace brevanto {

namespace {

using klanten::HeeftRijen;
using klanten::InBewerking;

// The checked deletion's batch state for one series, reset on every path.
struct TVerwijderReeks {
  // Confirmed and stopped start false, so the answer given for an earlier series cannot carry over
  // into this one. The count is fixed up front, while RijenVerwijderen fills in the position row
  // by row.
  explicit TVerwijderReeks(int aantal) {
    DeleteBatchMode = true;
    DeleteBatchConfirmed = false;
    DeleteBatchStopped = false;
    DeleteBatchCount = aantal;
    DeleteBatchPosition = 0;
  }
  // A single deletion made afterwards finds batch mode off, also when a lookup in the series has
  // thrown.
  ~TVerwijderReeks() {
    DeleteBatchMode = DeleteBatchConfirmed = DeleteBatchStopped = false;
    DeleteBatchCount = DeleteBatchPosition = 0;
  }
};

// Controls of a dataset off for the length of a scope.
struct TBesturingUit {
  TDataSet* ds;
  // Keep the guard in a named local: a temporary would switch the controls back on at once. A null
  // dataset is accepted at both ends.
  explicit TBesturingUit(TDataSet* d) : ds(d) {
    if (ds)
      ds->DisableControls();
  }
  ~TBesturingUit() {
    if (ds)
      ds->EnableControls();
  }
};

// The stored columns of the current row a copy takes over: all but its
// number, its place in the order and its moment of making.
QList<QPair<QString, TDbValue>> RijWaarden(const TDataSet& ds) {
  // The values are taken out into a list because adding the new row moves the dataset off the row
  // they come from. A caller must therefore collect them before it adds.
  QList<QPair<QString, TDbValue>> waarden;
  for (int i = 0; i < ds.FieldCount(); ++i) {
    const TField* f = ds.Field(i);
    const QString naam = f->FieldName();
    if (f->IsCalculated() || naam.compare(QLatin1String("Volgorde"), Qt::CaseInsensitive) == 0 ||
        naam.compare(QLatin1String("Nummer"), Qt::CaseInsensitive) == 0 ||
        naam.compare(QLatin1String("CreatedOn"), Qt::CaseInsensitive) == 0)
      continue;
    waarden << qMakePair(naam, f->Value());
  }
  return waarden;
}

}  // namespace

// Gives true when nothing was pending or when the pending edit is stored, false when the row is
// still in edit after the post. The state is asked again rather than assumed. An exception from
// the post goes on to the caller.
bool TKlantenDialoog::KlantVastleggen() {
  TDataSet* k = Klanten();
  if (!InBewerking(k))
    return true;
  k->Post();
  return !InBewerking(k);
}

// --- customers ---------------------------------------------------------------------------

void TKlantenDialoog::Action_Bestand_NieuwExecute() {
  TDataSet* k = Klanten();
  if (!k || !DataMod_Ord)
    return;
  {
    const TBusyCursor busy;
    // The edit on the customer shown so far is stored first. When that does not succeed, no new
    // row is made and the user stays on the unfinished one.
    if (!KlantVastleggen())
      return;
    // Chosen before the new row exists: leaving a page posts a customer in edit, which would take
    // the new one out of edit again.
    PaginaKiezen(QStringLiteral("Algemeen"));
    {
      // With the controls off, Klanten_DataSourceDataChange ignores the three steps below, which
      // is why Timer_Klanten is started by hand further on. The block ends before the grid is
      // placed, so the controls are on again by then.
      TBesturingUit uit(k);
      // The insert rule stores the row at once with its debtor number; the
      // new customer then stays in edit.
      k->Append();
      k->Post();
      k->Edit();
    }
  }
  if (TDataSetModel* model = Grid_KlantenDBTableView1->Model()) {
    // A negative row means there is no place to go to. When the company name has no column, the -1
    // becomes 0 through std::max and the first column is taken.
    const int rij = model->PlaceCurrent();
    if (rij >= 0 && Grid_KlantenDBTableView1->model())
      Grid_KlantenDBTableView1->setCurrentIndex(Grid_KlantenDBTableView1->model()->index(
          rij, std::max(0, Grid_KlantenDBTableView1->ColumnOfField(QStringLiteral("Bedrijfsnaam")))));
  }
  // The record-change work (the first contact on "Algemeen") follows.
  Timer_Klanten->start();
  ActiesBijwerken();
  Edit_Bedrijfsnaam->setFocus();
}

// With one number or none it deletes the table's current row and does not look at the list, so the
// caller must have the cursor on the right row. From two numbers on, each row is looked up by its
// number, customers through Klant_Vinden and other tables through Locate.
void TKlantenDialoog::RijenVerwijderen(TDataSet& tabel, const QList<int>& nummers, bool klanten) {
  if (nummers.size() <= 1) {
    try {
      // Just the abort is swallowed here. Another error of a single deletion reaches the caller,
      // whereas the series below goes on to its next row.
      tabel.Delete();
    } catch (const EAbort&) {
      // Refused by its check or by the user; the row stays.
    }
    return;
  }
  TVerwijderReeks reeks(static_cast<int>(nummers.size()));
  for (int i = 0; i < nummers.size(); ++i) {
    // Tested before each row, so a stop raised during one deletion spares the rows after it. Rows
    // already deleted stay deleted.
    if (DeleteBatchStopped)
      break;
    // A number that is no longer found is passed over. The position follows the place in the list,
    // not the rows deleted: with five numbers of which the second is gone, it runs 1, 3, 4, 5.
    const bool gevonden =
        klanten ? DataMod_Ord->Klant_Vinden(nummers.at(i)) : tabel.Locate(QStringLiteral("Nummer"), {nummers.at(i)});
    if (!gevonden)
      continue;
    DeleteBatchPosition = i + 1;
    try {
      tabel.Delete();
    } catch (const std::exception&) {
      // One row's failure leaves the rest of the series going.
    }
  }
}

void TKlantenDialoog::Action_Bestand_VerwijderenExecute() {
  TDataSet* k = Klanten();
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm || !HeeftRijen(k))
    return;
  if (!KlantVastleggen())
    return;
  QList<int> nummers;
  {
    const TBusyCursor busy;
    // The selection is read before anything is deleted, as numbers and not as grid rows, because
    // the rows shift while the series runs.
    nummers = GeselecteerdeKlanten();
  }
  // While this flag is up, neither Klanten_DataSourceDataChange nor Timer_KlantenTimer does any
  // record work, so the cursor can pass from customer to customer without contacts being added or
  // memos filled.
  KlantenAanhetVerwijderen = true;
  Timer_Klanten->stop();
  dm->ZetRangeOpAdressen(false);
  dm->ZetRangeOpContactpersonen(false);
  // Restores everything on each way out, including an error thrown by a single deletion. The flag
  // falls before the timer starts, since Timer_KlantenTimer does no work while it is set.
  struct rHerstel {
    TKlantenDialoog& v;
    TDataMod_Ord& dm;
    ~rHerstel() {
      v.KlantenAanhetVerwijderen = false;
      dm.ZetRangeOpAdressen(true);
      dm.ZetRangeOpContactpersonen(true);
      v.Grid_KlantenDBTableView1->setEnabled(true);
      v.Timer_Klanten->start();
    }
  } herstel{*this, *dm};
  Grid_KlantenDBTableView1->setEnabled(false);
  if (nummers.size() > 1)
    dm->Klant_Vinden(nummers.first());
  RijenVerwijderen(*k, nummers, true);
}

void TKlantenDialoog::Action_Bestand_OpslaanExecute() {
  KlantVastleggen();
}

void TKlantenDialoog::Action_Bewerken_OngedaanMakenExecute() {
  TDataSet* k = Klanten();
  TDataMod_Ord* dm = DataMod_Ord;
  if (!InBewerking(k) || !dm)
    return;
  // Cancelling can change which customer is current, as when a newly inserted row is dropped. The
  // child ranges are off meanwhile and are set again once the customer is settled.
  dm->ZetRangeOpAdressen(false);
  dm->ZetRangeOpContactpersonen(false);
  k->Cancel();
  dm->ZetRangeOpAdressen(true);
  dm->ZetRangeOpContactpersonen(true);
}

void TKlantenDialoog::Action_Bestand_OpschonenExecute() {
  TDataSet* k = Klanten();
  if (!HeeftRijen(k) || !KlantVastleggen())
    return;
  const QList<int> klanten = GeselecteerdeKlanten();
  // Remembered because the refresh below may move the cursor. The customer is looked up again
  // afterwards by this number.
  const int huidig = HuidigeKlant();
  KlantenAanhetVerwijderen = true;
  bool gedaan = false;
  {
    // The inner block drops the flag before the refresh, so that a customer change from then on is
    // noticed again.
    struct rKlaar {
      bool& vlag;
      ~rKlaar() { vlag = false; }
    } klaar{KlantenAanhetVerwijderen};
    gedaan = KlantenOpschonenUitvoeren(this, klanten);
  }
  if (gedaan) {
    k->Refresh();
    DataMod_Ord->Klant_Vinden(huidig);
  }
  // Started even when nothing was cleaned up, because record changes were ignored while the flag
  // was set.
  Timer_Klanten->start();
}

void TKlantenDialoog::Action_Bewerken_KlantOpCriteriaZoekenExecute() {
  KlantVastleggen();
  if (TKlantenOpCriteriaZoekenDialoog() == 1)
    FilterPaneelBijwerken();
}

void TKlantenDialoog::Action_CriteriaExecute() {
  // The order of the tests matters: the state is read only after the table is known to be open
  // with rows, and a customer still being inserted is turned away before KlantVastleggen would
  // post it.
  if (!HeeftRijen(Klanten()) || Klanten()->State() == dsInsert || !KlantVastleggen())
    return;
  // Tag 2: the criteria of the current customer.
  TCriteriaToekennenDialoog(2);
  CriteriaMemoVullen();
}

void TKlantenDialoog::Button_TakenClick() {
  KlantVastleggen();
  // The tasks window shows this customer's tasks because it is told so, not
  // because of the order the tasks table happens to have.
  TDataSet* k = Klanten();
  // Without a customer row the number passed is -1.
  TakenDialoogTonen(QDate(), HeeftRijen(k) ? k->FieldByName(QStringLiteral("Nummer")).AsInteger() : -1);
  // Puts the tasks table back on its own index, without a filter, and on this customer's range.
  TakenRangeZetten();
}

void TKlantenDialoog::Action_Financieel_DeclaratietegoedExecute() {
  TDataSet* k = Klanten();
  if (!HeeftRijen(k))
    return;
  QString antwoord;
  InputBoxWithFormatShort(WoordSnelVertalen(QStringLiteral("Tegoed aanvullen")), QString(),
                          WoordSnelVertalen(QStringLiteral("Tegoed aanvullen")), QString(), ifAmount, false, false,
                          QString(), antwoord);
  // An answer that yields no amount, or zero, ends here, before the row is put in edit.
  const std::optional<Currency> bedrag = VoorraadAantalLezen(antwoord);
  if (!bedrag || *bedrag == Currency())
    return;
  if (!InBewerking(k))
    k->Edit();
  TField& tegoed = k->FieldByName(QStringLiteral("Declaratietegoed"));
  // The answer is added to the credit and does not replace it: 25.00 with an answer of 10.50
  // becomes 35.50.
  tegoed.SetAsCurrency(tegoed.AsCurrency() + *bedrag);
  // Posts the whole row, so other edits the user had open on this customer are stored along with
  // the credit.
  k->Post();
}

// Empties one field of the current customer. Without posten the row stays in edit, so the user can
// still undo the clearing together with the other open changes.
void TKlantenDialoog::VeldWissen(const QString& veld, bool posten) {
  TDataSet* k = Klanten();
  if (!HeeftRijen(k))
    return;
  if (!InBewerking(k))
    k->Edit();
  k->FieldByName(veld).Clear();
  if (posten)
    k->Post();
}

// --- website and mail ----------------------------------------------------------------------

void TKlantenDialoog::Button_WebsiteClick() {
  TDataSet* k = Klanten();
  if (!HeeftRijen(k))
    return;
  KlantVastleggen();
  WebsiteOpenen(this, k->FieldByName(QStringLiteral("Website")).AsString());
}

void TKlantenDialoog::EMailKlant() {
  KlantVastleggen();
  // Runs the shared mail action by its name. When the central module or the action is absent, the
  // button does nothing.
  if (CentralModule)
    if (QAction* a = CentralModule->Actie(QStringLiteral("Action_Klanten_EMailberichtVersturen")))
      a->trigger();
}

void TKlantenDialoog::EMailContactpersoon() {
  TDataSet* c = DataMod_Ord ? DataMod_Ord->Contactpersonen_Table : nullptr;
  if (!HeeftRijen(c))
    return;
  if (InBewerking(c))
    c->Post();
  MailVersturenAan(c->FieldByName(QStringLiteral("EMail")).AsString());
}

// --- addresses ---------------------------------------------------------------------------

void TKlantenDialoog::Action_Adressen_NieuwExecute() {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm || !HeeftRijen(Klanten()))
    return;
  // The page first: leaving a page posts its edits.
  PaginaKiezen(QStringLiteral("Adressen"));
  dm->Adressen_Toevoegen(QStringLiteral("K"), HuidigeKlant(), aatAutomatic);
  ActiesBijwerken();
  // A disabled widget takes no keyboard focus, so the field is enabled before it gets it.
  Edit_Adres_Omschrijving->setEnabled(true);
  Edit_Adres_Omschrijving->setFocus();
}

// Shared by addresses and contact persons. It turns the grid selection into record numbers and
// leaves the deleting to RijenVerwijderen.
void TKlantenDialoog::KindRijenVerwijderen(TDataSet* tabel, TcxGridDBTableView* view) {
  if (!HeeftRijen(tabel))
    return;
  if (InBewerking(tabel))
    tabel->Post();
  QList<int> nummers;
  if (view->selectionModel() && view->Model()) {
    for (const QModelIndex& i : view->selectionModel()->selectedRows()) {
      // Rows without a number and repeated numbers are left out: selected rows giving 12, 12, null
      // and 15 leave 12 and 15.
      const TDbValue v = view->Model()->RowValue(i.row(), QStringLiteral("Nummer"));
      if (!v.IsNull() && !nummers.contains(static_cast<int>(v.ToInt64())))
        nummers << static_cast<int>(v.ToInt64());
    }
  }
  // One selected row or none falls back on the table's current row, which is also the row
  // RijenVerwijderen deletes for a single number.
  if (nummers.size() < 2)
    nummers = {tabel->FieldByName(QStringLiteral("Nummer")).AsInteger()};
  RijenVerwijderen(*tabel, nummers, false);
}

void TKlantenDialoog::Action_Adressen_VerwijderenExecute() {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm)
    return;
  KindRijenVerwijderen(dm->Adressen_Table, View_Adressen);
  dm->AdresVanKlantVerversen();
  ActiesBijwerken();
}

void TKlantenDialoog::Action_Adressen_KopierenExecute() {
  TDataMod_Ord* dm = DataMod_Ord;
  TDataSet* a = dm ? dm->Adressen_Table : nullptr;
  if (!HeeftRijen(a))
    return;
  if (InBewerking(a))
    a->Post();
  const QList<QPair<QString, TDbValue>> waarden = RijWaarden(*a);
  const QString soort = a->FieldByName(QStringLiteral("Adrestype")).AsString();
  dm->Adressen_Toevoegen(QStringLiteral("K"), HuidigeKlant(), soort == QLatin1String("F") ? aatInvoice : aatDelivery);
  // Makes no assumption about the state in which the add leaves the new row.
  if (!InBewerking(a))
    a->Edit();
  // The list holds Adrestype too, so this loop overwrites the type the add gave. The correction
  // for an invoice address must therefore come after it: "F" is first copied and then turned into
  // "P", before the post.
  for (const auto& [naam, waarde] : waarden)
    a->FieldByName(naam).SetValue(waarde);
  // A copy of the invoice address is a postal address: one customer has
  // one invoice address.
  if (soort == QLatin1String("F"))
    a->FieldByName(QStringLiteral("Adrestype")).SetAsString(QStringLiteral("P"));
  a->Post();
  ActiesBijwerken();
}

// The two moeder fields name the columns that bound the group a row moves in, here the kind and
// number of its relation. An open edit is posted first, because the move works on the stored order
// in Volgorde.
void TKlantenDialoog::Verplaatsen(TMBTable& tabel, const QString& nummerVeld, const QString& moeder1,
                                  const QString& moeder2, const QString& index, bool omhoog) {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm || !HeeftRijen(&tabel))
    return;
  const TBusyCursor busy;
  if (InBewerking(&tabel))
    tabel.Post();
  if (omhoog)
    dm->RecordVolgorde_Omhoog(tabel, nummerVeld, moeder1, moeder2, false, QStringLiteral("Volgorde"), index);
  else
    dm->RecordVolgorde_Omlaag(tabel, nummerVeld, moeder1, moeder2, false, QStringLiteral("Volgorde"), index);
  ActiesBijwerken();
}

void TKlantenDialoog::Action_Adressen_OmhoogExecute() {
  if (DataMod_Ord)
    Verplaatsen(*DataMod_Ord->Adressen_Table, QStringLiteral("Nummer"), QStringLiteral("Relatietype"),
                QStringLiteral("Relatienummer"), QStringLiteral("TypeRelVolg"), true);
  // Set again after the move, which was given an index of its own to work with.
  if (DataMod_Ord)
    DataMod_Ord->ZetRangeOpAdressen();
}

void TKlantenDialoog::Action_Adressen_OmlaagExecute() {
  if (DataMod_Ord)
    Verplaatsen(*DataMod_Ord->Adressen_Table, QStringLiteral("Nummer"), QStringLiteral("Relatietype"),
                QStringLiteral("Relatienummer"), QStringLiteral("TypeRelVolg"), false);
  if (DataMod_Ord)
    DataMod_Ord->ZetRangeOpAdressen();
}

// --- contact persons ---------------------------------------------------------------------

void TKlantenDialoog::Action_Contactpersonen_NieuwExecute() {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm || !HeeftRijen(Klanten()))
    return;
  PaginaKiezen(QStringLiteral("Contactpersonen"));
  LG_Tabs_Contactpersonen->setCurrentIndex(0);
  dm->Contactpersonen_Toevoegen(QStringLiteral("K"), HuidigeKlant());
  ActiesBijwerken();
  Edit_Contact_Trefwoord->setFocus();
}

void TKlantenDialoog::Action_Contactpersonen_VerwijderenExecute() {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm)
    return;
  KindRijenVerwijderen(dm->Contactpersonen_Table, View_Contactpersonen);
  dm->ContactpersoonVanKlantVerversen();
  ActiesBijwerken();
}

void TKlantenDialoog::Action_Contactpersonen_KopierenExecute() {
  TDataMod_Ord* dm = DataMod_Ord;
  TDataSet* c = dm ? dm->Contactpersonen_Table : nullptr;
  if (!HeeftRijen(c))
    return;
  if (InBewerking(c))
    c->Post();
  const QList<QPair<QString, TDbValue>> waarden = RijWaarden(*c);
  dm->Contactpersonen_Toevoegen(QStringLiteral("K"), HuidigeKlant());
  if (!InBewerking(c))
    c->Edit();
  for (const auto& [naam, waarde] : waarden)
    c->FieldByName(naam).SetValue(waarde);
  // Unlike a copied address, the copied contact is not posted here. It stays open for typing, and
  // OpslaanBijVerlaten posts it on a page change or on closing.
  ActiesBijwerken();
}

void TKlantenDialoog::Action_Contactpersonen_OmhoogExecute() {
  if (DataMod_Ord)
    Verplaatsen(*DataMod_Ord->Contactpersonen_Table, QStringLiteral("Nummer"), QStringLiteral("Relatietype"),
                QStringLiteral("Relatienummer"), QStringLiteral("RelatieTypeNummer"), true);
  if (DataMod_Ord)
    DataMod_Ord->ZetRangeOpContactpersonen();
}

void TKlantenDialoog::Action_Contactpersonen_OmlaagExecute() {
  if (DataMod_Ord)
    Verplaatsen(*DataMod_Ord->Contactpersonen_Table, QStringLiteral("Nummer"), QStringLiteral("Relatietype"),
                QStringLiteral("Relatienummer"), QStringLiteral("RelatieTypeNummer"), false);
  if (DataMod_Ord)
    DataMod_Ord->ZetRangeOpContactpersonen();
}

}  // namespace brevanto
