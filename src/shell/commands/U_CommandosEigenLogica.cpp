/*
 * Carries out menu commands that need several steps, working on the current rows of the tables in
 * the shared DataMod_Ord and on the rows selected in the open windows' grids. The label,
 * publication and correspondence commands share one path: collect the selected grid rows, make
 * them current one by one, and read the table after each move. With fewer than two rows selected
 * they fall back to the row the table already stands on. Web pages and desktop tools take another
 * path, from a local setting through a check to a detached process, and show a message when
 * nothing could be started. The functions test for a missing data module, table or window and then
 * return an empty result or do nothing.
 */
#include "shell/commands/U_CommandosEigenLogica.h"
#include "shell/mainwindow/U_Hoofdscherm.h"

#include "catalogue/U_CatalogusVensters.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/U_RelatieOpzoeken.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_files.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/ui/U_GridTableView.h"
#include "sales/U_VerkoopVensters.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cmath>

namespace brevanto {

namespace {

// A null, closed or empty table all count as having no rows; the order matters, because IsEmpty is
// asked only of an existing, open table.
bool HeeftRijen(TDataSet* tabel) {
  return tabel && tabel->Active() && !tabel->IsEmpty();
}

// A column that does not exist reads as an empty string here, just like an empty value, so callers
// cannot tell the two apart.
QString Veld(TDataSet& tabel, const char* naam) {
  TField* veld = tabel.FindField(QString::fromLatin1(naam));
  return veld ? veld->AsString() : QString();
}

// The carriage return goes between lines, not after them: "A" and then "B" give "A", CR, "B". An
// empty line added to existing text still adds its separator.
void ErbijRegel(QString& tekst, const QString& regel) {
  if (!tekst.isEmpty())
    tekst += QChar(13);
  tekst += regel;
}

// Without a first name the surname stands alone, so the line does not start with a space.
QString ContactNaam(const rContactTekst& contact) {
  return contact.voornaam.isEmpty() ? contact.achternaam : contact.voornaam + QLatin1Char(' ') + contact.achternaam;
}

// The view of a window's grid by its name, when the window and the grid
// exist.
TcxGridDBTableView* GridVan(QDialog* venster, const char* naam) {
  return venster ? venster->findChild<TcxGridDBTableView*>(QString::fromLatin1(naam)) : nullptr;
}

// The model rows selected in a grid, in their order.
QList<int> GeselecteerdeRijen(TcxGridDBTableView* grid) {
  QList<int> rijen;
  // No grid and no selection both give an empty list, which callers treat as "use the current
  // row".
  if (!grid || !grid->selectionModel())
    return rijen;
  for (const QModelIndex& index : grid->selectionModel()->selectedRows())
    rijen << index.row();
  // Qt returns selected rows in no promised order; sorting makes labels and lists follow the order
  // on screen.
  std::sort(rijen.begin(), rijen.end());
  return rijen;
}

}  // namespace

// --- address labels of a sale ------------------------------------------------------

QStringList VerkoopDymolabelTeksten(bool cMetReferentie) {
  // This is the one way to an empty list. Past this point the customer label is always added, and
  // the print command relies on that to decide between a beep and the window.
  if (!DataMod_Ord || !HeeftRijen(DataMod_Ord->Klanten_Table) || !HeeftRijen(DataMod_Ord->Verkoophandelingen_Table))
    return {};
  TDataSet& klant = *DataMod_Ord->Klanten_Table;
  TDataSet& verkoop = *DataMod_Ord->Verkoophandelingen_Table;
  QString klantLabel;
  QString afleverLabel;
  const QString referentie = Veld(verkoop, "Referentienummer");
  // With reference 123 both labels start as "(123)" plus a carriage return; without one, or when
  // not asked for, both start empty.
  if (cMetReferentie && !referentie.isEmpty()) {
    klantLabel = QLatin1Char('(') + referentie + QLatin1Char(')') + QChar(13);
    afleverLabel = klantLabel;
  }
  const QString bedrijfsnaam = Veld(klant, "Bedrijfsnaam");
  const bool metContact = !Veld(klant, "Contactpersoon").isEmpty();

  rAdresTekst adres;
  GeefAdresTekst(klant, adres);
  rContactTekst contact;
  GeefContactpersoonAanhef(klant, contact);
  // The reference line ends in its own carriage return: the first line
  // follows it without another one.
  const auto regel = [](QString& tekst, const QString& r) {
    // With "(123)" and its return already present, the company name is joined directly; the
    // contact line after it no longer finds a return at the end and gets its own separator.
    if (tekst.isEmpty() || tekst.endsWith(QChar(13)))
      tekst += r;
    else
      ErbijRegel(tekst, r);
  };
  if (!bedrijfsnaam.isEmpty())
    regel(klantLabel, bedrijfsnaam);
  if (metContact)
    regel(klantLabel, ContactNaam(contact));
  if (!adres.straatEnNummer.isEmpty())
    regel(klantLabel, adres.straatEnNummer);
  // Added without a test, unlike the lines around it, so the label has a postcode and place line
  // even when both fields are empty.
  regel(klantLabel, adres.postcode + QLatin1Char(' ') + adres.plaats);
  if (!adres.land.isEmpty())
    regel(klantLabel, adres.land);

  rAdresTekst aflever;
  // The delivery address is taken from the sale, not from the customer row used above.
  GeefAfleveradres(verkoop, false, /*verversen=*/true, aflever);
  rContactTekst afleverContact;
  GeefContactpersonenVanKlant(verkoop, afleverContact);
  // A description on the delivery address takes the place of both the company name and the contact
  // line. Whether a contact line appears otherwise depends on the customer's Contactpersoon field,
  // while the name in it comes from the sale.
  if (!aflever.omschrijving.isEmpty()) {
    afleverLabel += aflever.omschrijving;
  } else {
    if (!bedrijfsnaam.isEmpty())
      afleverLabel += bedrijfsnaam;
    if (metContact)
      regel(afleverLabel, ContactNaam(afleverContact));
  }
  if (!aflever.straatEnNummer.isEmpty())
    regel(afleverLabel, aflever.straatEnNummer);
  regel(afleverLabel, aflever.postcode + QLatin1Char(' ') + aflever.plaats);
  if (!aflever.land.isEmpty())
    regel(afleverLabel, aflever.land);

  QStringList labels{klantLabel};
  // Compared as complete texts, so a delivery address that yields the same lines gives one label
  // instead of two equal ones.
  if (afleverLabel != klantLabel)
    labels << afleverLabel;
  return labels;
}

void VerkoopDymolabelAfdrukken(bool cMetReferentie) {
  QStringList labels;
  {
    // The inner block ends the busy cursor before the beep or the label window.
    TBusyCursor bezig;
    labels = VerkoopDymolabelTeksten(cMetReferentie);
  }
  if (labels.isEmpty()) {
    PlaySystemSound(0);
    return;
  }
  TDymoWizardDialoog(ltAddress, labels);
}

// --- contact persons of all customers ------------------------------------------------

void ContactpersonenVanAlleKlantenVerversen() {
  if (!DataMod_Ord || !DataMod_Ord->Klanten_Table || !DataMod_Ord->Klanten_Table->Active())
    return;
  TDataSet& klanten = *DataMod_Ord->Klanten_Table;
  TDataSource* bron = DataMod_Ord->Contactpersonen_DataSource;
  TBusyCursor bezig;
  TVordering vordering(7037);
  // Taken before the walk, since the loop below moves the shared customer table to its end.
  const TBookmark terug = klanten.GetBookmark();
  // The earlier state is kept so that a source that was already disabled stays disabled
  // afterwards.
  const bool bronAan = bron && bron->Enabled();
  if (bron)
    bron->SetEnabled(false);
  klanten.DisableControls();
  // Shared by the normal and the failing path, so that DisableControls is matched by one
  // EnableControls on both. The bookmark is tested first because its record may no longer be there
  // after the walk.
  const auto herstellen = [&] {
    klanten.EnableControls();
    if (bron)
      bron->SetEnabled(bronAan);
    DataMod_Ord->ZetRangeOpContactpersonen(true);
    if (klanten.BookmarkValid(terug))
      klanten.GotoBookmark(terug);
  };
  try {
    const qint64 aantal = klanten.RecordCount();
    qint64 k = 0;
    klanten.First();
    while (!klanten.Eof()) {
      ++k;
      DataMod_Ord->ZetRangeOpContactpersonen(true);
      DataMod_Ord->ContactpersoonVanKlantVerversen();
      // With three customers this reports 33, 67 and 100. A record count of zero or less reports
      // 100 and avoids the division.
      VorderingZetten(aantal > 0 ? int(std::lround(double(k) * 100.0 / double(aantal))) : 100, QString());
      klanten.Next();
    }
  } catch (...) {
    // The table, its controls and the source are put back before the exception travels on to the
    // caller.
    herstellen();
    throw;
  }
  herstellen();
}

// --- VAT rates onto articles -----------------------------------------------------------

qint64 ArtikelenBTWTariefZetten(int cSoort, int cNummer, const QString& cTarief) {
  // A column name cannot be bound as a parameter, so it is chosen from these three literals and
  // placed in the SQL text; the rate and the number do go in as parameters. Kind 2 gives "WHERE
  // Categorie = :nummer", and another kind than 1, 2 or 3 changes nothing and returns 0.
  const char* kolom = cSoort == 1 ? "Artikelgroep" : cSoort == 2 ? "Categorie" : cSoort == 3 ? "SubCategorie" : nullptr;
  if (!kolom || !DataMod_Ord || !DataMod_Ord->Query_BrevantoX2)
    return 0;
  TMBQuery& q = *DataMod_Ord->Query_BrevantoX2;
  // The query object is shared through the data module, so a result still open from earlier use is
  // closed before the SQL is replaced.
  q.Close();
  q.SetSQL(QStringLiteral("UPDATE Artikels SET BTWTarief = :tarief WHERE %1 = :nummer").arg(QLatin1String(kolom)));
  q.ParamByName(QStringLiteral("tarief")).SetValue(TDbValue(cTarief));
  q.ParamByName(QStringLiteral("nummer")).SetValue(TDbValue(static_cast<std::int64_t>(cNummer)));
  q.ExecSQL();
  return q.RowsAffected();
}

// --- location labels -------------------------------------------------------------------

rLocatieLabel LocatieLabel() {
  rLocatieLabel label;
  // Without a current location the label is returned as it was constructed.
  if (!DataMod_Ord || !HeeftRijen(DataMod_Ord->Locatie_Table))
    return label;
  TDataSet& locatie = *DataMod_Ord->Locatie_Table;
  label.locCode = Veld(locatie, "Code");
  label.locDescription = Veld(locatie, "Omschrijving");
  label.locBarcode = Veld(locatie, "barcode");
  return label;
}

void LocatieLabelToevoegen(QList<rLocatieLabel>& cLabels) {
  // Adds one entry per call, even when there is no location row and the label has no contents.
  cLabels << LocatieLabel();
}

QList<rLocatieLabel> GeselecteerdeLocatieLabels() {
  QList<rLocatieLabel> labels;
  TcxGridDBTableView* grid = GridVan(LocatieDialoog2, "Grid_LocatiesDBTableView1");
  const QList<int> rijen = GeselecteerdeRijen(grid);
  // A closed window gives a null grid and so an empty row list, which ends here too; past this
  // test the grid is known to exist.
  if (rijen.size() < 2) {
    LocatieLabelToevoegen(labels);
    return labels;
  }
  for (int rij : rijen) {
    // LocatieLabel reads the table's current row, so the selected row has to be made current
    // first. Nothing moves back to the starting row afterwards.
    grid->Model()->SelectRow(rij);
    LocatieLabelToevoegen(labels);
  }
  return labels;
}

QString LocatieLabelBestandKiezen(bool cForceInAdmin) {
  TBROpenDialog dialoog(GeefMapLabelsLocations(), ocdtLBL, QString(), false);
  if (!dialoog.Execute(cForceInAdmin))
    return {};
  const QString bestand = ExpandCompanyFolderMacro(dialoog.fFileName);
  // A path that names a folder or a missing file is returned as empty, the same as a cancelled
  // dialog.
  return QFileInfo(bestand).isFile() ? bestand : QString();
}

// --- publication of selected articles --------------------------------------------------

void ArtikelAanPublicatieToevoegen(int cArtikelnr, QList<int>& cLijst) {
  if (!DataMod_Ord || !DataMod_Ord->ArtikelBestandNG_Table)
    return;
  TDataSet& artikelen = *DataMod_Ord->ArtikelBestandNG_Table;
  if (!artikelen.Active())
    artikelen.Open();
  // Moves the shared article table to the number, and inWebshop then reads the row it stands on.
  // The pair therefore has to run in this order, with the flag read only after a successful find.
  const auto vinden = [&](int nummer) {
    return artikelen.Locate(QStringLiteral("Nummer"), {TDbValue(static_cast<std::int64_t>(nummer))});
  };
  const auto inWebshop = [&] { return artikelen.FieldByName(QStringLiteral("OpnemenInWebShop")).AsBoolean(); };
  if (!vinden(cArtikelnr))
    return;
  int n = cArtikelnr;
  // A shortcut is followed one step. If article 10 points to 25, then 25 is listed and the
  // variants below are those of 25; when 25 is missing or not in the web shop, nothing is added.
  // An ordinary article outside the web shop is left out itself, but its variants are still looked
  // up.
  if (artikelen.FieldByName(QStringLiteral("IsSnelkoppeling")).AsBoolean()) {
    const int doel = artikelen.FieldByName(QStringLiteral("Snelkoppeling")).AsInteger();
    if (!vinden(doel) || !inWebshop())
      return;
    n = doel;
    cLijst << n;
  } else if (inWebshop()) {
    cLijst << n;
  }
  // The variants of both kinds, each in the web shop.
  const std::pair<const char*, const char*> varianten[] = {
      {"SELECT Variant FROM artikelvarianten WHERE Artikel = :n", "Variant"},
      {"SELECT variantartikelnr FROM artikeloptievarianten2 "
       "WHERE artikelnr = :n",
       "variantartikelnr"}};
  for (const auto& [sql, veld] : varianten) {
    TMBQuery q;
    q.SetSQL(QString::fromLatin1(sql));
    q.ParamByName(QStringLiteral("n")).SetValue(TDbValue(static_cast<std::int64_t>(n)));
    q.Open();
    // The numbers are collected and the query closed before the article table is searched for
    // them. They are appended without a check for duplicates, so a variant found by both queries
    // is listed twice.
    QList<int> nummers;
    for (; !q.Eof(); q.Next())
      nummers << q.FieldByName(QString::fromLatin1(veld)).AsInteger();
    q.Close();
    for (int variant : nummers)
      if (vinden(variant) && inWebshop())
        cLijst << variant;
  }
}

QList<int> ArtikelenVoorPublicatie() {
  QList<int> lijst;
  if (!DataMod_Ord || !DataMod_Ord->Artikels_Table)
    return lijst;
  TDataSet& artikels = *DataMod_Ord->Artikels_Table;
  // The web shop flag is read through ArtikelBestandNG_Table, a different dataset, so a pending
  // edit or insert is posted first.
  if (artikels.Active() && (artikels.State() == dsEdit || artikels.State() == dsInsert))
    artikels.Post();
  if (DataMod_Ord->ArtikelBestandNG_Table && !DataMod_Ord->ArtikelBestandNG_Table->Active())
    DataMod_Ord->ArtikelBestandNG_Table->Open();
  TcxGridDBTableView* grid = GridVan(ArtikelenDialoog, "Grid_Artikelen2DBTableView1");
  const QList<int> rijen = GeselecteerdeRijen(grid);
  // A single selected row is not used as a selection; the current article is taken then, provided
  // there is one.
  if (rijen.size() >= 2) {
    for (int rij : rijen) {
      grid->Model()->SelectRow(rij);
      ArtikelAanPublicatieToevoegen(artikels.FieldByName(QStringLiteral("Nummer")).AsInteger(), lijst);
    }
  } else if (HeeftRijen(&artikels)) {
    ArtikelAanPublicatieToevoegen(artikels.FieldByName(QStringLiteral("Nummer")).AsInteger(), lijst);
  }
  return lijst;
}

// --- correspondence ------------------------------------------------------------------

QStringList KlantenVoorCorrespondentie() {
  QStringList lijst;
  // Unlike the location and article lists, this one needs its window to be open, even for the
  // current customer alone.
  if (!KlantenDialoog || !DataMod_Ord || !HeeftRijen(DataMod_Ord->Klanten_Table))
    return lijst;
  TDataSet& klanten = *DataMod_Ord->Klanten_Table;
  TVordering vordering(-1);
  TBusyCursor bezig;
  TcxGridDBTableView* grid = GridVan(KlantenDialoog, "Grid_KlantenDBTableView1");
  const QList<int> rijen = GeselecteerdeRijen(grid);
  if (rijen.size() < 2) {
    lijst << Veld(klanten, "Nummer");
    return lijst;
  }
  for (int i = 0; i < rijen.size(); ++i) {
    grid->Model()->SelectRow(rijen.at(i));
    lijst << Veld(klanten, "Nummer");
    // The index starts at 0, so four customers report 0, 25, 50 and 75. At least two rows are
    // selected here, which rules out a division by zero.
    VorderingZetten(int(std::lround(100.0 / double(rijen.size()) * double(i))), QString());
  }
  return lijst;
}

// --- help and web pages ------------------------------------------------------------------

QString SiteAdres(const char* cSleutel) {
  // Blanks and all trailing slashes are removed, because the page paths joined to the address
  // start with a slash of their own.
  QString adres = LokaleInstellingOphalen(QString::fromLatin1(cSleutel)).trimmed();
  while (adres.endsWith(QLatin1Char('/')))
    adres.chop(1);
  return adres;
}

QString HelpPagina(const QString& cTaal) {
  // Only a capital "F" gives the French page; another value, an empty one included, gives the
  // Dutch page.
  return cTaal == QLatin1String("F") ? QStringLiteral("/help/br7-1/fr/") : QStringLiteral("/help/br/nl/index.php");
}

bool WebPaginaOpenen(const char* cSleutel, const QString& cPad) {
  const QString basis = SiteAdres(cSleutel);
  // Base and path are joined as plain text, so cPad has to bring its own leading slash.
  const QUrl url(basis + cPad);
  // Only a web address of the installation is opened: anything else in the
  // key would hand the desktop a file or a program to start.
  if (basis.isEmpty() || !url.isValid() ||
      (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
    ShowMessageDialog(QString(), 31540, QString::fromLatin1(cSleutel), QString(), kMsgWaarschuwing, 31541);
    return false;
  }
  const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  // The result says whether the process was started, not whether the page was shown. The address
  // is fully encoded so that spaces and accented letters reach the program as one plain argument.
  if (!xdgOpen.isEmpty())
    return QProcess::startDetached(xdgOpen, {url.toString(QUrl::FullyEncoded)});
  return QDesktopServices::openUrl(url);
}

// --- desktop tools -------------------------------------------------------------------

const rWerktuig kRekenmachine{
    "Tool_Rekenmachine",
    {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
     QStringLiteral("qalculate-gtk"), QStringLiteral("mate-calc")}};
// The order is the order of preference: WerktuigCommando stops at the first program it finds.
const rWerktuig kTekstverwerker{
    "Tool_Kladblok",
    {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"), QStringLiteral("kwrite"),
     QStringLiteral("mousepad"), QStringLiteral("xed"), QStringLiteral("pluma")}};
// The program list is the result of a call made during static initialisation, so DiskSpaceTools
// cannot depend on anything the program sets up later.
const rWerktuig kSchijfgebruik{"Tool_Schijfopruiming", DiskSpaceTools()};
const rWerktuig kSchermtoetsenbord{"Tool_Schermtoetsenbord",
                                   {QStringLiteral("onboard"), QStringLiteral("florence"),
                                    QStringLiteral("matchbox-keyboard"), QStringLiteral("squeekboard")}};

QStringList WerktuigCommando(const rWerktuig& cWerktuig) {
  const QString ingesteld = LokaleInstellingOphalen(QString::fromLatin1(cWerktuig.sleutel)).trimmed();
  if (!ingesteld.isEmpty()) {
    // Splits on spaces but keeps quoted parts together: kate "my file" becomes two parts, the
    // program and one argument.
    QStringList commando = QProcess::splitCommand(ingesteld);
    if (!commando.isEmpty()) {
      const QString programma = QStandardPaths::findExecutable(commando.first());
      // A configured program that cannot be found gives an empty command instead of moving on to
      // the built-in list, so the user is told about the setting rather than given a different
      // tool.
      if (programma.isEmpty() && !QFileInfo(commando.first()).isExecutable())
        return {};
      if (!programma.isEmpty())
        commando.first() = programma;
      return commando;
    }
  }
  for (const QString& naam : cWerktuig.programmas) {
    const QString programma = QStandardPaths::findExecutable(naam);
    if (!programma.isEmpty())
      return {programma};
  }
  return {};
}

bool WerktuigStarten(const rWerktuig& cWerktuig) {
  QStringList commando = WerktuigCommando(cWerktuig);
  if (!commando.isEmpty()) {
    // Takes the program off the front, which leaves just the arguments in the list. An empty
    // command and a failed start both end at the message below.
    const QString programma = commando.takeFirst();
    if (QProcess::startDetached(programma, commando))
      return true;
  }
  ShowMessageDialog(QString(), 31542, QString::fromLatin1(cWerktuig.sleutel), QString(), kMsgWaarschuwing, 31543);
  return false;
}

// --- still-empty parts of the main window ---------------------------------------------

void DashBoard_RepaintWidgetsClosedByDBRefresh() {
  // Passes the call to the main window's method of the same name; before that window exists,
  // nothing happens.
  if (Hoofdscherm)
    Hoofdscherm->DashBoard_RepaintWidgetsClosedByDBRefresh();
}

void SchedulerAfdrukken() {
  if (Hoofdscherm)
    Hoofdscherm->AgendaAfdrukken();
}

void SchedulerNieuweAfspraak() {
  if (Hoofdscherm)
    Hoofdscherm->AgendaNieuweAfspraak();
}

}  // namespace brevanto
