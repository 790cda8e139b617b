// The execute handlers of the command list: one per command. Most start a
// window of another part of the program; the others carry the steps that
// belong to the command itself.
#include "shell/commands/U_Barcodes.h"
#include "shell/commands/U_CommandosEigenLogica.h"
#include "shell/commands/U_OverigeCommandos.h"
#include "shell/commands/U_UitsluitingenSpeciaalprijzen.h"
#include "shell/commands/U_VerkoopregelCommandos.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/services/U_CentralModule.h"
#include "shell/services/U_Notifications.h"
#include "shell/services/U_Reservekopie.h"
#include "shell/services/U_ResizeImages.h"
#include "shell/services/U_TemplateOverzetten.h"
#include "shell/services/U_UpdateCheck.h"
#include "shell/settings/D_InstellingenDatabase.h"
#include "shell/settings/D_InstellingenDialoog.h"

#include "catalogue/D_ArtikelSelecteren.h"
#include "catalogue/D_ArtikelSnelkoppelingAanmaken.h"
#include "catalogue/D_ArtikelenOpCriteriaZoeken.h"
#include "catalogue/D_ArtikelenVerwijderen.h"
#include "catalogue/U_CatalogusVensters.h"
#include "catalogue/U_GroepenTree.h"
#include "catalogue/U_PsProductInfo.h"
#include "data/administrations/D_BedrijfSelecteren.h"
#include "data/administrations/D_Werknemers.h"
#include "data/administrations/U_ExclusieveToegang.h"
#include "data/administrations/U_Mappen.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_AutoDBBackupTerug.h"
#include "data/maintenance/D_DBCheck.h"
#include "data/maintenance/D_InkoopEnVerkoopOpNulZetten.h"
#include "finance/U_FinancieelVensters.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_DataSetHelpers.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_System.h"
#include "foundation/U_VertaalEditor.h"
#include "import/U_ImportVensters.h"
#include "platform/ui/U_Presenter.h"
#include "publication/U_PublicatieVensters.h"
#include "relations/D_MailVersturen.h"
#include "relations/D_PDFViewer.h"
#include "relations/U_PDFDocument.h"
#include "relations/U_RelatieVensters.h"
#include "relations/U_SpreadSheetBestand.h"
#include "sales/U_VerkoopVensters.h"
#include "sales/stock/U_Partijvoorraden.h"
#include "shopconfig/U_WinkelVensters.h"
#include "till/U_Hoofdcassiere.h"
#include "till/D_Afrekenen.h"
#include "till/U_KassaVensters.h"
#include "till/U_KassaBonCommandos.h"
#include "weborders/U_WebordersVensters.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QTableView>

namespace brevanto {

// Starts as null. Action_Bestand_AutoDBBackupTerugExecute hands this variable to RunDialog, but
// only after the administrator right has been checked.
TAutoDBBackupTerug_Dialoog* AutoDBBackupTerug_Dialoog = nullptr;
// Starts as null. Action_Extra_InkoopVerkoopOpNulExecute hands it to RunDialog while that handler
// holds exclusive access.
TInkoopEnVerkoopOpNulZettenDialoog* InkoopEnVerkoopOpNulZettenDialoog = nullptr;

namespace {

// Runs the step when the scope ends, also when it fails.
template <class F>
class TNaAfloop {
 public:
  // Only stores the step; nothing runs until the scope ends. The handlers declare it before the
  // work it has to clean up after, so that a failure halfway through that work still lowers a
  // flag, frees a window or reopens the tables.
  explicit TNaAfloop(F f) : f_(std::move(f)) {}
  // An exception that leaves a destructor ends the program, so one raised by the step stops here.
  // That holds on the normal way out too, not only while another exception is on its way: a step
  // must not count on its own failure being reported.
  ~TNaAfloop() {
    try {
      f_();
    } catch (...) {
      // The failure that ended the command is the one to report.
    }
  }
  // A copy would run the step a second time when it is destroyed, so copying is ruled out.
  TNaAfloop(const TNaAfloop&) = delete;
  TNaAfloop& operator=(const TNaAfloop&) = delete;

 private:
  F f_;
};

// Saves a change or a new record that is still open, and does nothing for a null pointer, a closed
// table or a table without an open edit. Handlers can therefore call it without testing first. An
// error raised by Post is not caught here: it ends the command before the window or the
// publication that follows is started.
void Posten(TDataSet* tabel) {
  if (tabel && tabel->Active() && (tabel->State() == dsEdit || tabel->State() == dsInsert))
    tabel->Post();
}

// Closing the backstage may fail when the main window is being torn down;
// the command goes on.
void BackstageDicht() {
  try {
    BackstageMenuSluiten();
  } catch (...) {
  }
}

// A window that is always made fresh: the old one goes first (whatever it
// raises while going).
void VrijGeven(QDialog*& venster) {
  // The parameter is a reference to the global window pointer, so setting it to null also reaches
  // the other handlers that test that pointer to see whether the window exists. Without it they
  // would use a deleted window. A pointer that is already null is fine, because delete ignores it.
  try {
    delete venster;
  } catch (...) {
  }
  venster = nullptr;
}

// The grid of a window by its name (none while the window is closed).
QTableView* GridVan(QDialog* venster, const char* naam) {
  // The search by object name goes through nested children as well, so the grid may sit anywhere
  // inside the window. The result is null when the window is closed, when no child has that name
  // or when the child with that name is not a QTableView. TGridBevroren accepts such a null.
  return venster ? venster->findChild<QTableView*>(QString::fromLatin1(naam)) : nullptr;
}

// Holds a grid's painting for a whole command and lets it paint again at the
// end, also when the command fails.
class TGridBevroren {
 public:
  // A null grid is allowed and makes the whole object do nothing, so a handler needs no separate
  // path for a closed window. The pointer is kept as it is and used again in the destructor: the
  // grid has to outlive this object.
  explicit TGridBevroren(QWidget* grid) : grid_(grid) {
    if (grid_)
      grid_->setUpdatesEnabled(false);
  }
  // Turning the updates back on makes Qt repaint the widget, so the changes made meanwhile appear
  // in one go. It sets the value to true without looking at what it was before; two of these
  // objects around the same grid would let it paint when the inner one ends.
  ~TGridBevroren() {
    if (grid_)
      grid_->setUpdatesEnabled(true);
  }
  TGridBevroren(const TGridBevroren&) = delete;
  TGridBevroren& operator=(const TGridBevroren&) = delete;

 private:
  QWidget* grid_;
};

// The articles grid, frozen while the articles window is open and active.
QWidget* ArtikelenGridAlsActief() {
  // Null unless the command was given while the articles window was the active one. From the main
  // window or another dialog nothing is frozen, and TGridBevroren then has no effect.
  if (!ArtikelenDialoog || !ArtikelenDialoog->isVisible() || !ArtikelenDialoog->isActiveWindow())
    return nullptr;
  return GridVan(ArtikelenDialoog, "Grid_Artikelen2DBTableView1");
}

// Whether the logged-in employee holds the administrator right; says so
// (31090/31091) when not.
bool AdministratorRecht() {
  // Gives the answer and also shows the warning, so a caller only has to return on false and must
  // not add a message of its own. It is called after the backstage has been closed.
  if (brModulesEnRechten().ur_Administrator())
    return true;
  ShowMessageDialog(QString(), 31090, QString(), QString(), kMsgWaarschuwing, 31091);
  return false;
}

// Reads a number from the record the table stands on. A null or closed table, an empty table, an
// unknown field and an empty value all come back as -1, so callers have one value to test for "no
// record". The default field is "Nummer"; Action_Kassa_KlantZoekenExecute also asks for "Levering"
// in this way.
int HuidigNummer(TDataSet* tabel, const char* veld = "Nummer") {
  if (!tabel || !tabel->Active() || tabel->IsEmpty())
    return -1;
  TField* f = tabel->FindField(QString::fromLatin1(veld));
  return f && !f->IsNull() ? f->AsInteger() : -1;
}

void DagOverzichtVullenAlsHoofdscherm() {
  if (Hoofdscherm)
    Hoofdscherm->DagOverzichtVullen();
}

void KlantenZoekFilterUit() {
  if (DataMod_Ord)
    DataMod_Ord->KlantenZoekFilterUitschakelen();
}

// Besides returning the letter, it fills the global HuidigeTaal with "N" when that is still empty.
// Whoever reads the global afterwards sees the filled value too.
QString Taalletter() {
  if (HuidigeTaal.isEmpty())
    HuidigeTaal = QStringLiteral("N");
  return HuidigeTaal;
}

// "@@1 is not available yet": the command reached work still to be built.
constexpr int kMsgNietBeschikbaar = 31596;

using THandler = void (TCentralModule::*)();

// The table is built on the first call and kept for the rest of the run. Its keys are in lower
// case and ActionExecute lowers the object name before looking it up, so a difference in capitals
// between an action's name and its handler does no harm.
const QHash<QString, THandler>& Handlers() {
  static const QHash<QString, THandler> tabel = [] {
    QHash<QString, THandler> t;
// Each entry of the list becomes one insert. BR_HANDLER(Bestand_Nieuw), for example, gives the key
// "action_bestand_nieuw" and the method Action_Bestand_NieuwExecute. A name in the list without a
// matching method does not compile, while a method left out of the list is simply not found by
// ActionExecute.
#define BR_HANDLER(naam) t.insert(QStringLiteral("action_" #naam).toLower(), &TCentralModule::Action_##naam##Execute);
#include "shell/commands/U_CommandoHandlers.def"
#undef BR_HANDLER
    return t;
  }();
  return tabel;
}

}  // namespace

// The one route from a Qt action to its handler, with the object name as the link. An action
// without an entry in the table does nothing and gives no message. An exception from the handler
// passes straight through to the caller, so the check on unfinished work below is skipped then.
void TCentralModule::ActionExecute(QAction* actie) {
  const THandler handler = Handlers().value(actie->objectName().toLower());
  if (!handler)
    return;
  // A command whose work is still an empty routine says so instead of doing
  // nothing; the empty routines that fail loudly raise past this.
  const int leeg = NotBuiltYetTotal();
  // Both counters are read before the handler runs, because only the difference counts. If they go
  // from 5 and 12 to 6 and 12, the message follows. If they go to 6 and 13, the presenter was
  // asked for something during the command and no extra message is added.
  const quint64 gevraagd = PresenterRequests();
  (this->*handler)();
  if (NotBuiltYetTotal() != leeg && PresenterRequests() == gevraagd) {
    // The caption comes back as a copy, so taking out the accelerator mark for the message leaves
    // the caption of the action itself unchanged.
    const QString opdracht = actie->text().remove(QLatin1Char('&'));
    ShowMessageDialog(QString(), kMsgNietBeschikbaar, opdracht, QString(), kMsgInformatie, kMsgNietBeschikbaar + 1,
                      QStringLiteral("\"%1\" is nog niet beschikbaar").arg(opdracht));
  }
}

// --- Bestand -----------------------------------------------------------------------------

void TCentralModule::Action_Bestand_NieuwExecute() {
  BackstageDicht();
  KlantenZoekFilterUit();
  // Raised before the selection window is made and lowered again by the cleanup step below, so it
  // is true only while this command makes its administration.
  WizardCatalogus_NieuweAdministratie = true;
  // Until the catalogue wizard sets up a new shop, the selection window's
  // road makes the new administration.
  {
    // Declared before the window is created, so a failure in creating it or in the click also
    // frees the window and lowers the flag. The inner block ends before the overview and the group
    // tree are filled again; by then the window is gone.
    TNaAfloop opruimen([] {
      FreeAndNilSafe(BedrijfSelecterenDialoog);
      WizardCatalogus_NieuweAdministratie = false;
    });
    CreateDialogForm(BedrijfSelecterenDialoog, /*freeAfter=*/true, /*ownedByApplication=*/true);
    // The step behind the window's button is called directly, without RunDialog, so the user does
    // not have to choose it in the window first.
    BedrijfSelecterenDialoog->NieuweAdministratieClick();
  }
  DagOverzichtVullenAlsHoofdscherm();
  if (Hoofdscherm)
    GroepenTreeVullen();
}

void TCentralModule::Action_Bestand_OpenenExecute() {
  BackstageDicht();
  KlantenZoekFilterUit();
  // The result of the window is not looked at: the group tree, the day overview and the agenda are
  // brought up to date after a cancelled choice as well. They come after the window because they
  // have to show the administration that is open once it closes.
  RunDialog(BedrijfSelecterenDialoog);
  GroepenTreeVullen();
  DagOverzichtVullenAlsHoofdscherm();
  AgendaActiveren();
}

void TCentralModule::Action_Bestand_ReserveKopie_MakenExecute() {
  // The namespace in front of the name is needed. Inside this method the bare name means the
  // method itself, which would call itself without end. The same holds for the other handlers that
  // pass their work to a free function of the same name.
  brevanto::Action_Bestand_ReserveKopie_MakenExecute();
}

void TCentralModule::Action_Bestand_ReserveKopie_TerugzettenExecute() {
  brevanto::Action_Bestand_ReserveKopie_TerugzettenExecute();
}

void TCentralModule::Action_Bestand_AfdrukkenArtikelsLabelsExecute() {
  // A change still open in the articles table is saved before the labels are started, so they are
  // not made while that record is half edited. The grid freeze that follows lasts until the
  // handler returns.
  if (DataMod_Ord)
    Posten(DataMod_Ord->Artikels_Table);
  TGridBevroren bevroren(ArtikelenGridAlsActief());
  TAfdrukkenArtikelLabelsDialoog();
}

void TCentralModule::Action_Bestand_AfdrukkenRelatielabelsExecute() {
  TAfdrukkenRelatieLabelsDialoog(artCustomers);
}

void TCentralModule::Action_Bestand_EigenschappenExecute() {
  BackstageDicht();
  // Lowered here because the same wizard serves this command: it must not start with the flag that
  // belongs to making a new administration.
  WizardCatalogus_NieuweAdministratie = false;
  TWizardCatalogusDialoog(/*cEigenschappen=*/true);
}

void TCentralModule::Action_Bestand_GegevensVerversenExecute() {
  TBusyCursor bezig;
  BackstageDicht();
  // The tables of the data module are refreshed first and the data sets of the four windows after
  // that. A window that does not exist is a null pointer and is passed over. The busy cursor stays
  // until the handler returns.
  if (DataMod_Ord)
    DataMod_Ord->BestandenRefreshen();
  for (QDialog* venster : {VerkoophandelingDialoog, Inkoophandelingen2Dialoog, KlantenDialoog, ArtikelenDialoog})
    if (venster)
      RefreshAllDataSets(venster);
}

void TCentralModule::Action_Bestand_AfsluitenExecute() {
  // Goes through the normal Qt close request, so the main window can still refuse to close;
  // nothing here ends the program by itself.
  if (Hoofdscherm)
    Hoofdscherm->close();
}

void TCentralModule::Action_Bestand_DagoverzichtVerversenExecute() {
  DagOverzichtVullenAlsHoofdscherm();
}

void TCentralModule::Action_Bestand_AdministratieCheckenExecute() {
  BackstageDicht();
  RunDialog(DBCheckDialoog);
}

void TCentralModule::Action_Bestand_SpreadsheetExecute() {
  SpreadSheetTonen();
}

void TCentralModule::Action_Bestand_RTFExecute() {
  RTFViewerTonen(/*readOnly=*/false);
}

void TCentralModule::Action_Bestand_PDFExecute() {
  PDFViewerTonen(/*hideRibbon=*/false);
}

void TCentralModule::Action_Bestand_TerugNaarHetHoofdVensterExecute() {
  BackstageDicht();
}

void TCentralModule::Action_Bestand_AutoDBBackupTerugExecute() {
  BackstageDicht();
  // Putting a database backup back replaces everyone's data: the right is
  // checked here too, not only by the backstage hiding its button.
  if (!AdministratorRecht())
    return;
  RunDialog(AutoDBBackupTerug_Dialoog);
}

void TCentralModule::Action_Bestand_AfdrukkenWerknemerslabelsExecute() {
  // Same label routine as the command for customer labels; only the argument says that the
  // employees are meant.
  TAfdrukkenRelatieLabelsDialoog(artEmployees);
}

// --- Bewerken ----------------------------------------------------------------------------

void TCentralModule::Action_Bewerken_SpecialeKlantgroepenExecute() {
  TPrijssoortDialoog();
}
void TCentralModule::Action_Bewerken_DocumentenBijzExecute() {
  TDocumentenBijz_Dialoog();
}

void TCentralModule::Action_Bewerken_ArtikelgroepenExecute() {
  // A damaged group picture must not break the groups window: it is
  // removed.
  TDataSet* groepen = DataMod_Ord ? DataMod_Ord->ArtikelGroepen_Table : nullptr;
  // Only the group the table stands on is looked at. A closed or empty table has no current record
  // to repair, and the groups window is then opened straight away.
  if (groepen && groepen->Active() && !groepen->IsEmpty()) {
    TField* plaatje = groepen->FindField(QStringLiteral("Graphic"));
    if (plaatje && !plaatje->IsNull()) {
      const QByteArray inhoud = plaatje->AsBytes();
      QImage beeld;
      // Anything QImage cannot decode counts as damaged, including content that is present but
      // zero bytes long. A field that is null does not reach this test, so groups without a
      // picture are left alone and no needless edit is posted.
      if (!beeld.loadFromData(inhoud)) {
        groepen->Edit();
        plaatje->SetValue(TDbValue());
        groepen->Post();
      }
    }
  }
  TArtikelgroepen2Dialoog();
}

void TCentralModule::Action_Bewerken_StandaardmatenExecute() {
  TStandaardmatenDialoog();
}
void TCentralModule::Action_Bewerken_BTWTarievenExecute() {
  TBTWPercentageDialoog2();
}
void TCentralModule::Action_Bewerken_LeveranciersExecute() {
  TLeveranciersDialoog();
}
void TCentralModule::Action_Bewerken_ValutaExecute() {
  TValutaDialoog2();
}
void TCentralModule::Action_Bewerken_KlantenExecute() {
  // The window is thrown away and made again each time the command is given, unlike the articles
  // window, which is reused. Whatever was left open in it does not return.
  VrijGeven(KlantenDialoog);
  TKlantenDialoog();
}
void TCentralModule::Action_Bewerken_KortingenExecute() {
  TKortingschemasDialoog();
}
void TCentralModule::Action_Bewerken_BetalingswijzenExecute() {
  TBetalingswijzenDialoog();
}
void TCentralModule::Action_Bewerken_BezorgvormenExecute() {
  TBezorgvormen2Dialoog();
}
void TCentralModule::Action_Bewerken_BetalingstermijnenExecute() {
  TBetalingstermijnenDialoog();
}
void TCentralModule::Action_Bewerken_WerknemersExecute() {
  RunDialog(WerknemersDialoog);
}
void TCentralModule::Action_Bewerken_GrootboeknummersExecute() {
  TGrootboeknummersDialoog();
}
void TCentralModule::Action_Bewerken_KlantbarcodeGenererenExecute() {
  brevanto::Action_Bewerken_KlantbarcodeGenererenExecute();
}
void TCentralModule::Action_Bewerken_CrossmarketingArtToevoegenExecute() {
  CrossmarketingArtikelenKiezen();
}
void TCentralModule::Action_Bewerken_CrossmarketingArtVerwijderenExecute() {
  TDataSet* cm = DataMod_Ord ? DataMod_Ord->ArtikelenCM_Table : nullptr;
  // Removes the record the table stands on, without a question at this point. The tests are there
  // because Delete needs a current record.
  if (cm && cm->Active() && !cm->IsEmpty())
    cm->Delete();
}
void TCentralModule::Action_Bewerken_BeschikbaarheidExecute() {
  TBeschikbaarheidDialoog();
}
void TCentralModule::Action_Bewerken_HoofdlocatiesExecute() {
  THoofdlocatieDialoog();
}
void TCentralModule::Action_Bewerken_LocatiesExecute() {
  TLocatieDialoog2();
}
void TCentralModule::Action_Bewerken_LeveringsvoorwaardenExecute() {
  TLeveringsvoorwaardenDialoog();
}
void TCentralModule::Action_Bewerken_DocumenttekstenExecute() {
  TDocumenttekstenDialoog();
}
void TCentralModule::Action_Bewerken_StatusExecute() {
  TStatus_Dialoog();
  // The statuses may have been changed in the window just closed, so a sales window that exists
  // gets its own list of statuses filled again. Without a sales window there is nothing to bring
  // up to date.
  if (VerkoophandelingDialoog)
    TVerkoophandelingDialoog_VulMemData_Status();
}
void TCentralModule::Action_Bewerken_BedrijfsbibliotheekExecute() {
  TBedrijfsbibliotheek_Dialoog();
}
void TCentralModule::Action_Bewerken_ExtraHeffingenExecute() {
  TEcoTaxesDialoog();
}
void TCentralModule::Action_Bewerken_FabrikantenExecute() {
  TFabrikantenDialoog();
}
void TCentralModule::Action_Bewerken_AlleLandenInLijstOpnemenExecute() {
  ISOLandenToevoegen(/*VraagStellen=*/true, QString());
}
void TCentralModule::Action_Bewerken_AttributenExecute() {
  TAttributenDialoog();
}
void TCentralModule::Action_Bewerken_ContracttypeExecute() {
  TContracttypeDialoog();
}
void TCentralModule::Action_Bewerken_KlantcontractExecute() {
  TKlantcontractDialoog();
}
void TCentralModule::Action_Bewerken_ArtikeltagsExecute() {
  TArtikeltagsDialoog();
}
void TCentralModule::Action_Bewerken_AfbeeldingbibliotheekExecute() {
  TAfbeeldingbiblithekenDialoog();
}
void TCentralModule::Action_Bewerken_TemplateExecute() {
  // This command and Action_Webwinkel_ContentExecute call the wizard with the same argument; only
  // the global flags tell them apart. They therefore have to be set before the call.
  WizardCatalogus_LayoutSelecteren = true;
  TWizardCatalogusDialoog(false);
}
void TCentralModule::Action_Bewerken_AssortimentsuitsluitingenExecute() {
  TAssortimentuitsluitingenDialoog();
}
void TCentralModule::Action_Bewerken_BezorgtermijnenExecute() {
  TBezorgtermijnenDialoog();
}
void TCentralModule::Action_Bewerken_AutomatischeEmailcampagnesExecute() {
  TAutomatischeMailCampagnesDialoog();
}
void TCentralModule::Action_Bewerken_LocatiebarcodeGenererenExecute() {
  brevanto::Action_Bewerken_LocatiebarcodeGenererenExecute();
}

// --- Artikelen ---------------------------------------------------------------------------

void TCentralModule::Action_Bewerken_ArtikelenExecute() {
  // The one window the command list keeps: made on first use, reused after.
  TArtikelenDialoog();
}
void TCentralModule::Action_Bewerken_ArtikelbarcodeGenererenExecute() {
  brevanto::Action_Bewerken_ArtikelbarcodeGenererenExecute();
}
void TCentralModule::Action_Bewerken_ArtikelOpCriteriaZoekenExecute() {
  RunDialog(ArtikelenOpCriteriaZoekenDialoog);
}
void TCentralModule::Action_Bewerken_ArtikelprijzenWijzigenExecute() {
  TPrijzenWijzigenDialoog();
}
void TCentralModule::Action_Artikelen_GewijzigdePrijzenExecute() {
  TGewijzigdePrijzenDialoog();
}
void TCentralModule::Action_Artikelen_BarcodesExecute() {
  TArtikelbarcodesDialoog();
}

void TCentralModule::Action_Artikelen_PublicerenExecute() {
  QList<int> lijst;
  {
    // The inner block limits the busy cursor to collecting the articles. It is gone before the
    // message or the publication, where the user has to be able to act.
    TBusyCursor bezig;
    lijst = ArtikelenVoorPublicatie();
  }
  // An empty selection ends here with a message, so the publication for selected articles is never
  // started with a list that has nothing in it.
  if (lijst.isEmpty()) {
    ShowMessageDialog(QString(), 30718, QString(), QString(), kMsgInformatie, 30719);
    return;
  }
  SiteAanmakenUitvoeren(ptArtikelenSelectie, povPublicatie, lijst);
  // The table is read again after the publication so that open views show its current contents. A
  // table that is closed is left closed.
  if (DataMod_Ord && DataMod_Ord->Artikels_Table && DataMod_Ord->Artikels_Table->Active())
    DataMod_Ord->Artikels_Table->Refresh();
}

void TCentralModule::Action_Artikelen_SnelkoppelingAanmakenExecute() {
  brevanto::Action_Artikelen_SnelkoppelingAanmakenExecute();
}
void TCentralModule::Action_Artikelen_BasisartikelExecute() {
  brevanto::Action_Artikelen_BasisartikelExecute();
}
void TCentralModule::Action_Artikelen_GegevensOvernemenNaarOverigeTalenExecute() {
  TWizardCatalogusDialoog_Bevestiging_Talen(false);
  TArtikelgegevensOvernemenInOverigeTalenDialoog();
}
void TCentralModule::Action_Artikelen_DymolabelAfdrukkenExecute() {
  brevanto::Action_Artikelen_DymolabelAfdrukkenExecute();
}
void TCentralModule::Action_Artikelen_InkoopprijzenopnieuwberekenenExecute() {
  TInkoopprijsBerekenenDialoog();
}
void TCentralModule::Action_Artikelen_InkopenExecute() {
  // The same window serves the sales side, where Action_Verkopen_InkoophandelingmakenExecute
  // passes iogVerkoop. The argument states where the purchase orders are to come from.
  TInkoopOrdersGenererenDialoog(iogArtikel);
}
void TCentralModule::Action_Bewerken_PromotieartikelenGenererenExecute() {
  TPromotieGenererenDialoog();
}
void TCentralModule::Action_Artikelen_ArtikelreviewsExecute() {
  TArtikelreviewsDialoog();
}
void TCentralModule::Action_Artikelen_VrijeVeldenExecute() {
  TArtFreeFieldsDefinitionDialoog();
  // The definitions may have changed in the window before, so an articles window that exists has
  // to set out its free fields again.
  if (ArtikelenDialoog)
    TArtikelenDialoog_ArtikelenVrijeVeldenTonen();
}

// --- Verkopen ----------------------------------------------------------------------------

namespace {

// One search window serves four commands: 0 and 1 come from the sales commands, 2 and 3 from the
// purchase commands. The number goes into the global as well as into the argument, so both hold
// the same value whichever of them is read.
void ZoekSoort(int soort) {
  ReferentienummerZoekSoort = soort;
  TReferentienummerZoekenDialoog(soort);
}

// Works like ZoekSoort: one window for all carriers, with the number both in a global and in the
// argument. The four handlers that call it pass 0 to 3, so a new carrier needs a number of its own
// here and in the window.
void Vervoerder(int nummer) {
  TNTParcelwareVervoerder = nummer;
  TTNTParcelwareDialoog(nummer);
}

// The document commands of the sales window post the sale and then its
// lines; the picklist posts its lines first.
void VerkoopDocument(TVerkoopdocumentType soort) {
  // Both tables are saved before the document window is started, so the document is not made
  // beside a half-edited sale. Verkoop_Table goes first for otPicklijst; the other four kinds
  // start with Verkoophandelingen_Table. If the first post fails, the second is not tried and no
  // document follows.
  if (DataMod_Ord) {
    if (soort == otPicklijst) {
      Posten(DataMod_Ord->Verkoop_Table);
      Posten(DataMod_Ord->Verkoophandelingen_Table);
    } else {
      Posten(DataMod_Ord->Verkoophandelingen_Table);
      Posten(DataMod_Ord->Verkoop_Table);
    }
  }
  TVerkoophandelingUitvoerenDialoog(soort);
}

}  // namespace

void TCentralModule::Action_Verkopen_KlantReferentienrZoekenExecute() {
  ZoekSoort(1);
}
void TCentralModule::Action_Verkopen_OrderbevestigingExecute() {
  VerkoopDocument(otOrderbevestiging);
}
void TCentralModule::Action_Verkopen_AfleveringsbonExecute() {
  VerkoopDocument(otAfleveringsbon);
}
void TCentralModule::Action_Verkopen_PicklijstExecute() {
  VerkoopDocument(otPicklijst);
}
void TCentralModule::Action_Verkopen_FactuurZoekenExecute() {
  TFactuurzoekenDialoog();
}
void TCentralModule::Action_Verkopen_InkoophandelingmakenExecute() {
  TInkoopOrdersGenererenDialoog(iogVerkoop);
}
void TCentralModule::Action_Verkopen_DymolabelafdrukkenExecute() {
  VerkoopDymolabelAfdrukken(false);
}
void TCentralModule::Action_Verkopen_DymolabelMetReferentienrafdrukkenExecute() {
  // Differs from the command before it only in the argument, which asks for the reference number
  // on the label.
  VerkoopDymolabelAfdrukken(true);
}
void TCentralModule::Action_Verkopen_CopieFactuurExecute() {
  brevanto::Action_Verkopen_CopieFactuurExecute();
}
void TCentralModule::Action_Verkopen_FactuurHerinneringExecute() {
  brevanto::Action_Verkopen_FactuurHerinneringExecute();
}
void TCentralModule::Action_Verkopen_VerkopenExecute() {
  // The old sales window goes first, so each call starts with a new one. The dashboard is
  // repainted after the sales window call has returned.
  VrijGeven(VerkoophandelingDialoog);
  TVerkoophandelingDialoog();
  DashBoard_RepaintWidgetsClosedByDBRefresh();
}
void TCentralModule::Action_Verkopen_Regel_AantalWijzigenExecute() {
  brevanto::Action_Verkopen_Regel_AantalWijzigenExecute();
}
void TCentralModule::Action_Verkopen_Regel_PrijsPerStukWijzigenExecute() {
  brevanto::Action_Verkopen_Regel_PrijsPerStukWijzigenExecute();
}
void TCentralModule::Action_Verkopen_Regel_PercentageWijzigenExecute() {
  brevanto::Action_Verkopen_Regel_PercentageWijzigenExecute();
}
void TCentralModule::Action_Verkopen_PrijzenWijzigenExecute() {
  // A price change needs the head cashier's consent.
  if (!HoofdcassiereControle(hccPrijs, false))
    return;
  TVerkoophandelingPrijzenAanpassenDialoog();
}
void TCentralModule::Action_Verkopen_OfferteExecute() {
  VerkoopDocument(otPrijsofferte);
}
void TCentralModule::Action_Verkopen_FactuurExecute() {
  VerkoopDocument(otFactuur);
  // Making the invoice may have given the sale a new number, so a sales window that is open is
  // told to show the latest one.
  if (VerkoophandelingDialoog)
    TVerkoophandelingDialoog_ToonLaatsteFactuurNummer();
}
void TCentralModule::Action_Verkopen_ReferentienrZoekenExecute() {
  ZoekSoort(0);
}
void TCentralModule::Action_Verkopen_VerkoopOverzettenNaarAndereKlantExecute() {
  TVerkoophandelingOverzettenNaarAndereKlant();
}
void TCentralModule::Action_Verkopen_Regel_GeleverdWijzigenExecute() {
  brevanto::Action_Verkopen_Regel_GeleverdWijzigenExecute();
}
void TCentralModule::Action_Verkopen_NaarTNTParcelwareExecute() {
  Vervoerder(0);
}
void TCentralModule::Action_Verkopen_NaarGLSExecute() {
  Vervoerder(1);
}
void TCentralModule::Action_Verkopen_NaarDHLEasyShipExecute() {
  Vervoerder(2);
}
void TCentralModule::Action_Verkopen_NaarBPostEShipperExecute() {
  Vervoerder(3);
}
void TCentralModule::Action_Verkopen_ChannableShipmentUpdateExecute() {
  brevanto::Action_Verkopen_ChannableShipmentUpdateExecute();
}
void TCentralModule::Action_Verkopen_BestelpatronenInstellenExecute() {
  TOrderPatternsDialoog();
}
void TCentralModule::Action_Verkopen_BestelpatronenToepassenExecute() {
  // A default QDate is a null date, so this command passes on no particular day.
  BestelpatronenToepassen(QDate());
}

// --- Inkoop ------------------------------------------------------------------------------

void TCentralModule::Action_Inkoop_IngekochteGoederenBestellenExecute() {
  // Brings the purchase page to the front before the order window.
  // Action_Inkoop_LijstvanBestellingenExecute opens the same window in the same mode but leaves
  // the main window on the page it was on.
  if (Hoofdscherm)
    Hoofdscherm->PaginaTonen(QStringLiteral("TabSheet_Inkoop"));
  TInkopenBestellenDialoog(imBestelling);
}
void TCentralModule::Action_Inkoop_CorrectieBestellingIngekochteGoederenExecute() {
  if (Hoofdscherm)
    Hoofdscherm->PaginaTonen(QStringLiteral("TabSheet_Inkoop"));
  TInkopenBestellenCorrectieDialoog();
}
void TCentralModule::Action_Inkoop_LijstvanBestellingenExecute() {
  TInkopenBestellenDialoog(imBestelling);
}
void TCentralModule::Action_Inkoop_InkopenExecute() {
  TInkoophandelingen2Dialoog();
}
void TCentralModule::Action_Inkoop_OrderbevestigingExecute() {
  TInkopenBestellenDialoog(imOrderbevestiging);
}
void TCentralModule::Action_Inkoop_OfferteExecute() {
  TInkopenBestellenDialoog(imOfferte);
}
void TCentralModule::Action_Inkoop_OntvangstRegistrerenExecute() {
  TInkoopOntvangstenRegistrerenDialoog();
}
void TCentralModule::Action_Inkoop_InkoopcodeZoekenExecute() {
  ZoekSoort(2);
}
void TCentralModule::Action_Inkoop_FactuurnummerZoekenExecute() {
  ZoekSoort(3);
}
void TCentralModule::Action_Purchases_RefreshStockTurnoverOfPurchasesExecute() {
  TStockTurnoverDialog_RefreshStockTurnoverOfPurchases();
}

// --- Voorraad ----------------------------------------------------------------------------

void TCentralModule::Action_Voorraad_VoorraadMuterenExecute() {
  // Same order as for the article labels: save the open change first, then freeze the grid, then
  // open the window. Changing stock while the article itself is still being edited would mix two
  // changes to one article.
  if (DataMod_Ord)
    Posten(DataMod_Ord->Artikels_Table);
  TGridBevroren bevroren(ArtikelenGridAlsActief());
  TInkomendeGoederenRegistrerenDialoog();
}
void TCentralModule::Action_Voorraad_PartijvoorradenExecute() {
  TDataMod_Ord_Partijvoorraden();
}
void TCentralModule::Action_Voorraad_InventarisatieExecute() {
  TVoorraadInventarisatieDialoog();
}

// --- Locaties ----------------------------------------------------------------------------

void TCentralModule::Action_Locaties_Label_NieuwSjabloonExecute() {
  TDataMod_Print_OpenNieuweLabel(tlLocaties);
}
void TCentralModule::Action_Locaties_Label_OpenSjabloonExecute() {
  const QString bestand = LocatieLabelBestandKiezen(false);
  // An empty file name means that no template was chosen; the command then ends without a message.
  if (!bestand.isEmpty())
    TDataMod_Print_OpenLabel(bestand, tlLocaties);
}
void TCentralModule::Action_Locaties_Label_AfdrukkenExecute() {
  // The file is asked for first and the locations window is tested after that, so with that window
  // closed the user still gets the question but nothing is printed.
  const QString bestand = LocatieLabelBestandKiezen(true);
  // Labels are printed of the locations the locations window shows.
  if (bestand.isEmpty() || !LocatieDialoog2)
    return;
  TDataMod_Print_PrintLabel(tlLocaties, bestand, GeselecteerdeLocatieLabels());
}

// --- Klanten -----------------------------------------------------------------------------

void TCentralModule::Action_Klanten_OmzettenNaarContactpersonenExecute() {
  TKlantenOmzettenNaarContactpersonen_Dialoog();
}
void TCentralModule::Action_Klanten_ContactpersonenVerversenExecute() {
  ContactpersonenVanAlleKlantenVerversen();
}
void TCentralModule::Action_Klanten_DymolabelAfdrukkenExecute() {
  brevanto::Action_Klanten_DymolabelAfdrukkenExecute();
}
void TCentralModule::Action_Klanten_EMailberichtVersturenExecute() {
  // The mail window is shown by a shared routine. What is special to this command goes in as a
  // function that receives the window and puts the selected customer in the list of recipients.
  MailVensterTonen([](TMailVersturenDialoog& d) { d.PutSelectedCustomerInToList(ketStandard); });
}
void TCentralModule::Action_Klanten_VrijeVeldenVoorKlantenExecute() {
  TKlantenVrijeveldenDefinitieDialoog();
  if (KlantenDialoog && DataMod_Ord)
    DataMod_Ord->Klanten_TimerEnabled = true;
}
void TCentralModule::Action_Klanten_PublicerenExecute() {
  // Open changes to the contact, the address and the customer are all saved before the publication
  // starts, so it works with what is stored. The address table is looked up by its name. If one of
  // the posts fails, the publication does not take place.
  if (DataMod_Ord) {
    Posten(DataMod_Ord->Contactpersonen_Table);
    Posten(DataMod_Ord->Component(QStringLiteral("Adressen_Table")));
    Posten(DataMod_Ord->Klanten_Table);
  }
  SiteAanmakenUitvoeren(ptKlanten, povPublicatie);
}
void TCentralModule::Action_Klanten_AfleverdagenuitsluitenExecute() {
  TKlantAfleverdagenuitsluiten_Dialoog();
}
void TCentralModule::Action_Klanten_OverzichtInlogActiesExecute() {
  TOnlineLoginLog_Dialoog();
}
void TCentralModule::Action_Klanten_ArtikelgroepenuitsluitenExecute() {
  TPrijssoortartgrpuitlsuiten_Dialoog();
}
void TCentralModule::Action_Klanten_KlantrapportExecute() {
  brevanto::Action_Klanten_KlantrapportExecute();
}
void TCentralModule::Action_Klanten_AfmeldingenNieuwsbriefImportExecute() {
  brevanto::Action_Klanten_AfmeldingenNieuwsbriefImportExecute();
}

// --- Correspondentie ---------------------------------------------------------------------

void TCentralModule::Action_Correspondetie_SjabloonbeheerExecute() {
  TdlgSjabloonBeheer();
}
void TCentralModule::Action_Correspondentie_KlantenExecute() {
  TSjabloonGebruikenDialoog(msKlanten, KlantenVoorCorrespondentie());
}
void TCentralModule::Action_Correspondentie_LeveranciersExecute() {
  TSjabloonGebruikenDialoog(msLeveranciers, {});
}

// --- Agenda ------------------------------------------------------------------------------

void TCentralModule::Action_Agenda_AfdrukkenExecute() {
  SchedulerAfdrukken();
}
void TCentralModule::Action_Agenda_NieuweAfspraakVoorKlantExecute() {
  // The agenda table is not always open, so it is opened here before an appointment is made in it.
  if (DataMod_Ord && DataMod_Ord->Agenda_Table && !DataMod_Ord->Agenda_Table->Active())
    AgendaActiveren();
  // Has to be set before the scheduler opens its editor. Without a data module or a current
  // customer it becomes -1, which also replaces a number left by an earlier appointment.
  AgendaEventEditorKlantnr = DataMod_Ord ? HuidigNummer(DataMod_Ord->Klanten_Table) : -1;
  SchedulerNieuweAfspraak();
}
void TCentralModule::Action_Agenda_NieuweAfspraakExecute() {
  if (DataMod_Ord && DataMod_Ord->Agenda_Table && !DataMod_Ord->Agenda_Table->Active())
    AgendaActiveren();
  SchedulerNieuweAfspraak();
}

// --- Kassa -------------------------------------------------------------------------------

void TCentralModule::Action_Kassa_KassasExecute() {
  TKassasDialoog();
}
void TCentralModule::Action_Kassa_KassabetalingsvormenExecute() {
  TKassabetalingenDialoog();
}
void TCentralModule::Action_Kassa_KassabonnenNaarFactuurExecute() {
  TKassabonnenNaarFactuurDialoog();
}
void TCentralModule::Action_Kassa_AfrekenenExecute() {
  KassaAfrekenen();
}
void TCentralModule::Action_Kassa_StandaardcoupuresExecute() {
  TStandaardcoupuresDialoog();
}
void TCentralModule::Action_Kassa_DagverslagExecute() {
  TKassadagverslagDialoog();
}
void TCentralModule::Action_Kassa_HoofdCaissieresExecute() {
  TKassaHoofdcassieresDialoog();
}

// The receipt, drawer and till-report commands of the till pages.
void TCentralModule::Action_Kassa_LaatsteBonPrintenExecute() {
  LaatsteBonPrinten();
}
void TCentralModule::Action_Kassa_LaatsteBonMailenExecute() {
  LaatsteBonMailen();
}
void TCentralModule::Action_Kassa_KassaladeOpenenExecute() {
  KassaladeOpenen();
}
void TCentralModule::Action_Kassa_Kassarapport80mmAfdrukkenExecute() {
  KassarapportMakenEnAfdrukken(/*TachtigMm=*/true);
}
void TCentralModule::Action_Kassa_KassarapportA4AfdrukkenExecute() {
  KassarapportMakenEnAfdrukken(/*TachtigMm=*/false);
}

void TCentralModule::Action_Kassa_KlantZoekenExecute() {
  QWidget* grid = Hoofdscherm
                      ? Hoofdscherm->findChild<QWidget*>(QStringLiteral("Grid_Kassa_ZoekenArtikelenDBTableView1"))
                      : nullptr;
  // The till's search grid stands still for the whole command, because the customer table moves
  // while a customer is being looked for. Without a main window, or without that grid, the pointer
  // is null and nothing is frozen.
  TGridBevroren bevroren(grid);
  if (!DataMod_Ord)
    return;
  // The customer and the sale are noted before the selection window opens, as the current customer
  // can be another one afterwards. Example: with customer 12, sale 340 and a choice of customer
  // 57, the sale is moved with 57, 12, 340 and the Levering value of customer 57.
  const int oudeKlant = HuidigNummer(DataMod_Ord->Klanten_Table);
  const int verkoop = HuidigNummer(DataMod_Ord->Verkoophandelingen_Table);
  if (TCustomerSupplierSelectionDialoog() == 1) {
    const int nieuweKlant = HuidigNummer(DataMod_Ord->Klanten_Table);
    // Read after the choice, so it is the delivery value of the new customer and not that of the
    // old one.
    const int levering = HuidigNummer(DataMod_Ord->Klanten_Table, "Levering");
    DataMod_Ord->VerkoophandelingOverzettenNaarAndereKlant(nieuweKlant, oudeKlant, verkoop, levering);
  } else if (oudeKlant != -1 && verkoop != -1) {
    DataMod_Ord->Verkoophandeling_Vinden(oudeKlant, verkoop);
  }
}

// --- Webwinkel ---------------------------------------------------------------------------

void TCentralModule::Action_Bewerken_DownloadBestandenExecute() {
  TDownloadBestandenDialoog();
}
void TCentralModule::Action_Webwinkel_BestellingenverwerkenExecute() {
  // The order processing window is made anew on each call, so no state of an earlier round is left
  // in it.
  VrijGeven(BestellingenVerwerken5Dialoog);
  TBestellingenVerwerken5Dialoog();
}
void TCentralModule::Action_Webwinkel_VoorraadweergaveExecute() {
  TVoorraadweergaveOnlineDialoog();
}
void TCentralModule::Action_Webwinkel_Publiceren5Execute() {
  SiteAanmakenUitvoeren(ptNone, povPublicatie);
  DashBoard_RepaintWidgetsClosedByDBRefresh();
}
void TCentralModule::Action_Webwinkel_Publicatievoorbeeld5Execute() {
  // Same call as for publishing, with povVoorbeeld in place of povPublicatie; that argument alone
  // makes it a preview.
  SiteAanmakenUitvoeren(ptNone, povVoorbeeld);
  DashBoard_RepaintWidgetsClosedByDBRefresh();
}
void TCentralModule::Action_Webwinkel_EngineInstellenExecute() {
  // The start type must be on the settings window before it is shown. The handler called next is
  // the method of this class, so the steps that follow the settings, such as restoring the grid
  // filter, are carried out for this route too.
  InstellingenDialoogMaken().OpstartType = totWebwinkelEngine;
  Action_Extra_InstellingenExecute();
}
void TCentralModule::Action_Webwinkel_ContentExecute() {
  // Both flags are set before the wizard is called, also the one that has to be false: an earlier
  // Action_Bewerken_TemplateExecute may have left WizardCatalogus_LayoutSelecteren true.
  WizardCatalogus_LayoutSelecteren = false;
  WizardCatalogus_ContentPaginas = true;
  TWizardCatalogusDialoog(false);
}

// --- Layout ------------------------------------------------------------------------------

void TCentralModule::Action_Layout_InstellingenExecute() {
  // One window serves three layout commands; the argument 0, 1 or 2 is what sets them apart.
  TTemplateTVLInstellingenDialoog(0);
}
void TCentralModule::Action_Layout_StandaardtekstenExecute() {
  TLanguagesBewerkenDialoog();
}
void TCentralModule::Action_Layout_HighlightblocksExecute() {
  TTemplateTVLInstellingenDialoog(1);
}
void TCentralModule::Action_Layout_AfbeeldingensliderExecute() {
  TTemplateTVLInstellingenDialoog(2);
}
void TCentralModule::Action_Layout_MenuindelingExporterenExecute() {
  TemplateTVLInstellingenOverzetten_Export(teioMenus);
}
void TCentralModule::Action_Layout_HomepaginaindelingExporterenExecute() {
  TemplateTVLInstellingenOverzetten_Export(teioHomepage);
}
void TCentralModule::Action_Layout_MenuindelingImporterenExecute() {
  TemplateTVLInstellingenOverzetten_Import(teioMenus, QString(), true);
}
void TCentralModule::Action_Layout_HomepaginaindleingImporterenExecute() {
  TemplateTVLInstellingenOverzetten_Import(teioHomepage, QString(), true);
}

// --- Overzichten -------------------------------------------------------------------------

void TCentralModule::Action_Overzichten_ArtikeloverzichtExecute() {
  TArtikeloverzichtDialoog();
}
void TCentralModule::Action_Overzichten_VerkoopoverzichtenExecute() {
  TFinancieleOverzichtenDialoog(false);
}
void TCentralModule::Action_Overzichten_BesteladviesExecute() {
  TVoorraadSituatieDialoog();
}
void TCentralModule::Action_Overzichten_BestelhistorieExecute() {
  TBestelhistorie_Dialoog2();
}
void TCentralModule::Action_Overzichten_OmzetuitsplitsingExecute() {
  TOmzetuitsplitsing_Dialoog(false);
}
void TCentralModule::Action_Overzichten_KassaOverzichtExecute() {
  KassarapportModus = true;
  TFinancieleOverzichtenDialoog(true);
}
void TCentralModule::Action_Overzichten_VerkoopPerAffiliateExecute() {
  TOverzichtAffiliateComissieDialoog();
}
void TCentralModule::Action_Overzichten_DagomzetuitsplitsingExecute() {
  // The day mode is a global, so it has to be lowered again: the normal breakdown command uses the
  // same window and does not set the flag itself. The cleanup step does that on a failure as well.
  Omzetuitsplitsing_DagModus = true;
  TNaAfloop terug([] { Omzetuitsplitsing_DagModus = false; });
  TOmzetuitsplitsing_Dialoog(true);
}
void TCentralModule::Action_Overzichten_InterneZoekopdrachtenExecute() {
  TInterneZoekopdrachtenDialoog();
}
void TCentralModule::Action_Overzichten_LeverbareVerkoopbestellingenExecute() {
  // The value -1 stands for no particular supplier; the command for the current supplier passes a
  // number in its place.
  LeverbareBackordersTonen(-1);
}
void TCentralModule::Action_Overzichten_LeverbareVerkoopbestellingenHuidigeLeveranciExecute() {
  // Without a data module or a current supplier this also gives -1, so the call is then the same
  // as that of the general command.
  LeverbareBackordersTonen(DataMod_Ord ? HuidigNummer(DataMod_Ord->Component(QStringLiteral("Leveranciers_Table")))
                                       : -1);
}
void TCentralModule::Action_Overzichten_OmzetsnelheidEnOmzetduurExecute() {
  TStockTurnoverDialog();
}

// --- Extra -------------------------------------------------------------------------------

void TCentralModule::Action_Extra_InkoopVerkoopOpNulExecute() {
  // Nobody else may work in the administration while its history is made
  // and its data set to zero.
  TExclusieveToegang toegang;
  // The access object lives until the handler returns, so it covers the whole time the window is
  // open. When the access was not obtained the window is not opened at all.
  if (!toegang.Verkregen())
    return;
  RunDialog(InkoopEnVerkoopOpNulZettenDialoog);
}
void TCentralModule::Action_Extra_RelatiesNaarOutlookExecute() {
  TRelatiesExporterenNaarOutlook();
}
void TCentralModule::Action_Extra_HistorieOpenenExecute() {
  brevanto::Action_Extra_HistorieOpenenExecute();
}
void TCentralModule::Action_Extra_ImporterenKlantenExecute() {
  TImportKlantenDialoog();
}
void TCentralModule::Action_Extra_ExportBoekhoudingExecute() {
  TExportNaarBoekhoudingDialoog();
}
void TCentralModule::Action_Extra_NieuwsbriefExecute() {
  // The newsletter mode is a global that the ordinary mail commands do not touch. The cleanup step
  // lowers it when this handler ends, so a later e-mail does not start in newsletter mode.
  MailVersturen_Nieuwsbrief = true;
  TNaAfloop terug([] { MailVersturen_Nieuwsbrief = false; });
  // A newsletter is not archived per customer.
  MailVensterTonen([](TMailVersturenDialoog& d) {
    d.CheckBox_Archiveren->setChecked(false);
    d.CheckBox_BijlageArchiveren->setChecked(false);
  });
}

void TCentralModule::Action_Extra_ImportUpdateArtikelenExecute() {
  // Has to come first: both the closing below and the cleanup step that reopens the tables use the
  // data module without a test of their own.
  if (!DataMod_Ord)
    return;
  DataMod_Ord->BestandenSluiten(false);
  // Made only after the closing has succeeded. From then on the tables are opened again however
  // the handler ends: after a finished wizard, a cancelled one or an error.
  TNaAfloop heropenen([] { DataMod_Ord->BestandenOpenen(false, false); });
  // Only the result 1 leads to the steps inside; after any other result the group tree and the
  // articles window are left as they were.
  if (TSMIWizardDlg() == 1) {
    if (DataMod_Ord->Artikels_Table && DataMod_Ord->Artikels_Table->Active())
      DataMod_Ord->Artikels_Table->Refresh();
    GroepenTreeVullen();
    if (ArtikelenDialoog)
      TArtikelenDialoog_GroepNodeSelecteren();
  }
}

void TCentralModule::Action_Extra_TelebankingExecute() {
  TTelebankingDialoog();
}
void TCentralModule::Action_Extra_ArtikelgegevensExporterenExecute() {
  TExportDialoog();
}
void TCentralModule::Action_Extra_ExtraPaginaPublicerenExecute() {
  brevanto::Action_Extra_ExtraPaginaPublicerenExecute();
}
void TCentralModule::Action_Extra_HomePaginaPublicerenExecute() {
  // When the wizard is open, the layout properties in it are confirmed before the publication, so
  // that the home page is not published with values the wizard still holds.
  if (WizardCatalogusDialoog)
    TWizardCatalogusDialoog_Bevestiging_LayoutEigenschappen();
  SiteAanmakenUitvoeren(ptRaamwerkTeksten, povPublicatie);
}
void TCentralModule::Action_Extra_PrijzenWijzigenExecute() {
  // Opens the same window as Action_Bewerken_ArtikelprijzenWijzigenExecute; the command exists in
  // two categories.
  TPrijzenWijzigenDialoog();
}
void TCentralModule::Action_Extra_ImportBeeldenExecute() {
  TImportBeeldenDialoog();
}

void TCentralModule::Action_Extra_InstellingenExecute() {
  // The settings window lives for the whole run and is shown directly.
  InstellingenDialoogTonen();
  // Done on return from the settings window, whatever the user did there, because no result is
  // looked at.
  ArtikelGridFilterHerstellen();
  if (Hoofdscherm) {
    // Only two pages need work after the settings: the till page starts a new sale and the day
    // overview repaints its widgets. The other pages are left alone. The page is asked for after
    // the window, so it is the one now in view.
    const QString pagina = Hoofdscherm->ActievePagina();
    if (pagina == QLatin1String("TabSheet_Kassa"))
      Hoofdscherm->Action_Kassa_NieuweverkoopExecute();
    else if (pagina == QLatin1String("TabSheet_DagOverzicht3"))
      DashBoard_RepaintWidgetsClosedByDBRefresh();
  }
}

void TCentralModule::Action_Extra_FeedsExecute() {
  TVergelijkingsites2Dialoog();
}
void TCentralModule::Action_Extra_AgendaSynchroniserenExecute() {
  TOutlookSynchroniserenMetAgendaDialoog();
}
void TCentralModule::Action_Extra_ImporterenLeveranciersExecute() {
  TImportLeveranciersDialoog();
}
void TCentralModule::Action_Extra_SchermtoetsenbordExecute() {
  WerktuigStarten(kSchermtoetsenbord);
}
void TCentralModule::Action_Extra_EmailVersturenExecute() {
  MailVersturenAan(QString());
}
void TCentralModule::Action_Extra_RekenMachineExecute() {
  WerktuigStarten(kRekenmachine);
}
void TCentralModule::Action_Extra_SchijfopruimingExecute() {
  WerktuigStarten(kSchijfgebruik);
}
void TCentralModule::Action_Extra_KladblokExecute() {
  WerktuigStarten(kTekstverwerker);
}
void TCentralModule::Action_Extra_VertalenExecute() {
  VertaalEditorTonen();
}
void TCentralModule::Action_Extra_AutomatischeTakenExecute() {
  TAutoTasksDialoog();
}
void TCentralModule::Action_Extra_ArtikelenVerwijderenExecute() {
  RunDialog(ArtikelenVerwijderenDialoog);
}
void TCentralModule::Action_Extra_IngediendeFormulierenExecute() {
  TPostedForms_Dialoog();
}
void TCentralModule::Action_Extra_Import_AssortimentuitsluitingExecute() {
  brevanto::Action_Extra_Import_AssortimentuitsluitingExecute();
}
void TCentralModule::Action_Extra_Import_SpecialeprijzenExecute() {
  brevanto::Action_Extra_Import_SpecialeprijzenExecute();
}
void TCentralModule::Action_Extra_ImportPSinFoodserviceExecute() {
  InventoryPsProducts();
}
void TCentralModule::Action_Extra_Export_AssortimentuitsluitingExecute() {
  brevanto::Action_Extra_Export_AssortimentuitsluitingExecute();
}
void TCentralModule::Action_Extra_Export_SpecialeprijzenExecute() {
  brevanto::Action_Extra_Export_SpecialeprijzenExecute();
}
void TCentralModule::Action_Extra_ImportUpdateMedoriqExecute() {
  TImportArtikelFeedsDialoog(0);
}
void TCentralModule::Action_Extra_TestExecute() {
  TTestForm();
}
void TCentralModule::Action_Extra_FTPProfielenBeherenExecute() {
  TFTPProfielenDialoog();
}
void TCentralModule::Action_Extra_ImportUpdateVarnestoExecute() {
  TAPIKoppelingMetExterneERP_Dialoog(0);
}
void TCentralModule::Action_Extra_ExportUpdateVarnestoOrdersExecute() {
  TAPIKoppelingMetExterneERP_Dialoog(akmeeVarnestoOrders);
}

// --- Beheer ------------------------------------------------------------------------------

void TCentralModule::Action_Beheer_InstellingenDatabaseBewerkenExecute() {
  // The backstage is closed before the right is checked, so the warning appears over the main
  // window and not behind the menu.
  BackstageDicht();
  // The raw settings hold every workstation's configuration: the right is
  // checked here too, not only by the backstage hiding its button.
  if (!AdministratorRecht())
    return;
  RunDialog(InstellingenDatabaseDialoog);
}
void TCentralModule::Action_Beheer_ResizeImagesExecute() {
  brevanto::Action_Beheer_ResizeImagesExecute();
}

// --- KEL ---------------------------------------------------------------------------------

void TCentralModule::Action_KEL_GangtypesExecute() {
  Tkel_gangtypes_Dialoog();
}
void TCentralModule::Action_KEL_BulkmaaltijdenExecute() {
  Tkel_bulkmaaltijden_Dialoog();
}
void TCentralModule::Action_KEL_OnderdeellabelsExecute() {
  Tkel_onderdeellabels_Dialoog();
}
void TCentralModule::Action_KEL_IngredientenbiebExecute() {
  Tkel_Ingredientenbieb_Dialoog();
}
void TCentralModule::Action_KEL_MenuartikelenExecute() {
  Tkel_menuartikelen_Dialoog();
}
void TCentralModule::Action_KEL_MenuExecute() {
  Tkel_Menu_Dialoog();
}
void TCentralModule::Action_KEL_AlternatievelabelsExecute() {
  Tkel_alternativelabels_Dialoog();
}

// --- Messages, Help ------------------------------------------------------------------------

void TCentralModule::Action_Messages_MeldingenExecute() {
  BRWindowsShowNotifications();
}
void TCentralModule::Action_Help_UpdateViaInternetExecute() {
  UpdateViaInternet(/*cOnlyNotification=*/false, /*cSoftUpdate=*/true);
}
void TCentralModule::Action_Help_ProductSiteExecute() {
  // Only the letter "F" gets a path of its own, "/fr"; for the other languages the path stays
  // empty and the site opens at its start page. Taalletter makes sure there is a letter to
  // compare.
  WebPaginaOpenen(kSiteProductSleutel, Taalletter() == QLatin1String("F") ? QStringLiteral("/fr") : QString());
}
void TCentralModule::Action_Help_HelpExecute() {
  // The letter is filled in by Taalletter first, so HelpPagina is not asked for a page with an
  // empty language.
  WebPaginaOpenen(kSiteHelpSleutel, HelpPagina(Taalletter()));
}
void TCentralModule::Action_Help_BRHostingExecute() {
  // The path is fixed to the Dutch page, whatever language the program runs in; the consultancy
  // command below does the same.
  WebPaginaOpenen(kSiteProductSleutel, QStringLiteral("/nl/diensten/hosting/hosting.htm"));
}
void TCentralModule::Action_Help_BRConsultancyExecute() {
  WebPaginaOpenen(kSiteProductSleutel, QStringLiteral("/nl/diensten/consultancy.htm"));
}
void TCentralModule::Action_Help_ReleasenotesExecute() {
  WebPaginaOpenen(kSiteDocumentatieSleutel, QStringLiteral("/display/BREVANTOMAN/Releasenotes"));
}

// --- without a category ----------------------------------------------------------------

void TCentralModule::Action_Bewerken_TaakTypeExecute() {
  TTaaktypeDialoog();
}
void TCentralModule::Action_Bewerken_TaakStatusExecute() {
  TTaakstatusDialoog();
}
void TCentralModule::Action_Bewerken_TakenExecute() {
  TTakenDialoog();
}
void TCentralModule::Action_Help_ProductSiteHomeExecute() {
  // Opens the same site as Action_Help_ProductSiteExecute, but without looking at the language.
  WebPaginaOpenen(kSiteProductSleutel, QString());
}

void TCentralModule::Action_Artikelgroepen_BTWVanAlleGroepenToekennenExecute() {
  const QString titel = Hoofdscherm ? Hoofdscherm->windowTitle() : QString();
  // The question comes before the tests on the data, so the user sees it in any case. Only a clear
  // yes goes on; closing the message in another way ends the command without a change.
  if (ShowMessageDialog(titel, 7218, QString(), QString(), kMsgJaNee, 7219) != kMrYes || !DataMod_Ord)
    return;
  TDataSet* groepen = DataMod_Ord->ArtikelGroepen_Table;
  if (!groepen || !groepen->Active())
    return;
  TBusyCursor bezig;
  // Each group passes on its own number and its own StandaardBTW. A group 12 with the rate "H",
  // for example, leads to one call for 12 with "H". With an empty table Eof is true at once and no
  // call is made.
  for (groepen->First(); !groepen->Eof(); groepen->Next())
    ArtikelenBTWTariefZetten(1, groepen->FieldByName(QStringLiteral("Artikelgroepnr")).AsInteger(),
                             groepen->FieldByName(QStringLiteral("StandaardBTW")).AsString());
  // The rates are set outside the open articles table, so it has to read its rows again; a closed
  // table needs nothing.
  if (DataMod_Ord->Artikels_Table && DataMod_Ord->Artikels_Table->Active())
    DataMod_Ord->Artikels_Table->Refresh();
}

void TCentralModule::Action_Artikelgroepen_BTWtariefAanArtikelenToekennenExecute() {
  const QString titel = Hoofdscherm ? Hoofdscherm->windowTitle() : QString();
  if (ShowMessageDialog(titel, 7220, QString(), QString(), kMsgJaNee, 7219) != kMrYes || !DataMod_Ord)
    return;
  TDataSet* groepen = DataMod_Ord->ArtikelGroepen_Table;
  // The rate is taken from the group the table stands on, so there must be one. The command for
  // all groups has no test for an empty table, because its loop does not start then.
  if (!groepen || !groepen->Active() || groepen->IsEmpty())
    return;
  TBusyCursor bezig;
  // The same call as in the loop over all groups, made once for the current group; the articles of
  // the other groups keep their rate.
  ArtikelenBTWTariefZetten(1, groepen->FieldByName(QStringLiteral("Artikelgroepnr")).AsInteger(),
                           groepen->FieldByName(QStringLiteral("StandaardBTW")).AsString());
  if (DataMod_Ord->Artikels_Table && DataMod_Ord->Artikels_Table->Active())
    DataMod_Ord->Artikels_Table->Refresh();
}

}  // namespace brevanto
