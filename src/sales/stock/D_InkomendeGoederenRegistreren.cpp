/*
 * Books incoming or outgoing stock by hand, corrects planned quantities and moves all stock to the
 * articles' standard locations. The free functions hold the rules and write through the stock
 * module inside transactions; the dialog gathers the input, picks the article and calls them. The
 * dialog works on the shared article table of DataMod_Ord, which the main window uses too, so it
 * narrows the list while open and puts the old condition back in Sluiten. A data link keeps the
 * location and expiry fields in step with the current article, and a short timer sets group and
 * grid after showing or activation. An edit in progress is posted before anything is booked.
 */
#include "sales/stock/D_InkomendeGoederenRegistreren.h"

#include "catalogue/Frame_ArtikelZoekargumenten.h"
#include "catalogue/Frame_GroepZoekPaneel.h"
#include "catalogue/U_GroepenTree.h"
#include "data/administrations/U_ExclusieveToegang.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_OverigeOpzoeken.h"
#include "data/maintenance/U_DatabaseBackups.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbConnection.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"
#include "platform/ui/U_Presenter.h"
#include "sales/U_VerkoopVensters.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "sales/stock/U_VoorraadModules.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/services/U_CentralModule.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace brevanto {

namespace {

// Shortcut articles mirror their mother: stock is booked on the mother only.
const QString kGeenSnelkoppelingen = QStringLiteral("(IsSnelkoppeling IS NULL OR IsSnelkoppeling = FALSE)");

// The columns the window's grid shows, in this order.
const char* const kKolommen[] = {"Artikelcode", "Omschrijving",    "Maat",
                                 "Locatie",     "Voorraad",        "Comvoorraad",
                                 "netstock",    "GeplandInkomend", "GeplandUitgaand"};

// The articles of the mass relocation are read this many at a time.
constexpr int kPagina = 200;

// A command of the window.
QAction* Actie(QObject* ouder, const char* tekst, const char* naam, const std::function<void()>& doen) {
  // The action belongs to ouder, which is also the context of the connection, so both end together
  // with the window.
  auto* actie = new QAction(QString::fromUtf8(tekst), ouder);
  actie->setObjectName(QString::fromLatin1(naam));
  QObject::connect(actie, &QAction::triggered, ouder, doen);
  return actie;
}

// Runs a command of the main window, as its menu would.
void HoofdschermCommando(const QString& naam) {
  // Without the central module, or for an unknown name, the command does nothing.
  if (!CentralModule)
    return;
  if (QAction* actie = CentralModule->Actie(naam))
    CentralModule->ActionExecute(actie);
}

// Keeps the current article of a list whose rows change (its view
// condition): the main window's article stays the current one.
class THuidigArtikel {
 public:
  // Remembers the article's number, not its row, since rows shift when the condition changes. -1
  // means there was no article to return to.
  explicit THuidigArtikel(TMBTable* t) : t_(t) {
    if (t_ && t_->Active() && !t_->IsEmpty())
      nummer_ = t_->FieldByName(QStringLiteral("Nummer")).AsInteger();
  }
  // An exception leaving a destructor ends the program, so a failed lookup is swallowed. A null
  // table is not touched, as nummer_ is then still -1.
  ~THuidigArtikel() {
    try {
      if (nummer_ >= 0 && t_->Active() &&
          (t_->IsEmpty() || t_->FieldByName(QStringLiteral("Nummer")).AsInteger() != nummer_))
        t_->Locate(QStringLiteral("Nummer"), {nummer_});
    } catch (const EDatabaseError&) {
      // The list stays where it is.
    }
  }
  // A copy would move the list back a second time, at a moment nobody chose.
  THuidigArtikel(const THuidigArtikel&) = delete;
  THuidigArtikel& operator=(const THuidigArtikel&) = delete;

 private:
  TMBTable* t_;
  int nummer_ = -1;
};

// A change the stock module could not book now: the article's transaction
// goes back whole.
struct ENietNu {};

// Turns a refused booking into an exception, so that the article's transaction is left without its
// Commit. VoorraadMassaalNaarStandaardlocatie catches it and counts the article as failed.
void Geboekt(bool geboekt) {
  if (!geboekt)
    throw ENietNu{};
}

// The quantity as the user's format writes it ("1,5" in Dutch).
QString AlsInvoer(Currency c) {
  QString tekst = c.ToText();
  tekst.replace(QLatin1Char('.'), QLocale().decimalPoint());
  return tekst;
}

// One article to its standard location, in one transaction; false when it
// was left alone (nothing to do, or the article is gone).
bool ArtikelNaarStandaardlocatie(int artikelnr, bool somVanLocaties, int onbepaald) {
  TDbConnection& db = VoorraadDataMod().EDBDatabase.Connection();
  TDataMod_Mut& mut = VoorraadMutaties();
  // The returns before Commit give up the transaction, which is right for an article that is gone
  // or already in order.
  TDbTransaction tx(db);
  // Articles name their location by its description. MIN chooses the lowest number when several
  // locations share one, and gives null when none has it; onbepaald is used then.
  const TDbResult artikel = db.Execute(
      QStringLiteral("SELECT a.Voorraad, (SELECT MIN(l.Locatienr) FROM Locatie l WHERE l.Omschrijving = a.Locatie) "
                     "FROM Artikels a WHERE a.Nummer = ?"),
      {artikelnr});
  if (artikel.IsEmpty())
    return false;
  const Currency voorraad = VoorraadAantal(artikel.rows[0][0]);
  const int standaard = artikel.rows[0][1].IsNull() ? onbepaald : static_cast<int>(artikel.rows[0][1].ToInt64());
  const TDbResult rijen = db.Execute(
      QStringLiteral("SELECT locatie, aantal FROM artikelvoorraad WHERE artikelnr = ? ORDER BY nummer"), {artikelnr});
  Currency som;
  for (const TDbRow& rij : rijen.rows)
    som += VoorraadAantal(rij[1]);
  // In order means exactly one row, at the standard location, with the quantity of Voorraad. A row
  // in the right place with another quantity is still rebuilt, because the two figures have to
  // agree afterwards.
  if (rijen.rows.size() == 1 && !rijen.rows[0][0].IsNull() && rijen.rows[0][0].ToInt64() == standaard &&
      som == voorraad)
    return false;
  // With rows of 3 and 4 and a Voorraad of 10, the new stock is 7 by the sum of the locations and
  // 10 by the article's own figure.
  const Currency nieuw = somVanLocaties ? som : voorraad;

  // Every row booked out where it lies, so that each location ends at 0.
  for (const TDbRow& rij : rijen.rows) {
    // Positive rows are booked out and negative rows booked in, each with a positive quantity; a
    // row of zero needs no booking.
    const Currency a = VoorraadAantal(rij[1]);
    const bool zonderLocatie = rij[0].IsNull();
    const int locatie = zonderLocatie ? -1 : static_cast<int>(rij[0].ToInt64());
    if (a > Currency()) {
      // Without a location the rows without one are taken, not the
      // standard location's.
      Geboekt(mut.Mutatie_WijzigingVerkoopAantal(artikelnr, vovVerhoging, {}, a, nullptr, locatie, {}, zonderLocatie,
                                                 false));
    } else if (a < Currency()) {
      if (zonderLocatie)
        // Goods that come back go onto the rows without a location.
        Geboekt(mut.Mutatie_WijzigingVerkoopAantal(artikelnr, vovVerlaging, {}, -a, nullptr, -1, {}, true, false));
      else
        Geboekt(mut.Mutatie_WijzigingInkoopAantal(artikelnr, vovVerhoging, {}, -a, nullptr, locatie, {}, false));
    }
  }
  // Rows that still stand cancel each other out (a location's rows of
  // opposite signs): nothing of the stock is in them.
  const TDbResult rest =
      db.Execute(QStringLiteral("SELECT COUNT(*), SUM(aantal) FROM artikelvoorraad WHERE artikelnr = ?"), {artikelnr});
  // Rows are deleted only when they add up to zero, as +2 and -2 do. Another sum means that the
  // bookings went wrong. That error is not an ENietNu, so it ends the whole run instead of
  // skipping one article.
  if (rest.rows[0][0].ToInt64() > 0) {
    if (VoorraadAantal(rest.rows[0][1]) != Currency())
      throw EDatabaseError(
          dbeInvalidState,
          QStringLiteral("The stock rows of article %1 do not add up after booking them out").arg(artikelnr));
    db.Execute(QStringLiteral("DELETE FROM artikelvoorraad WHERE artikelnr = ?"), {artikelnr});
  }
  // Brings the derived figures to those of an article without stock, so that the booking that
  // follows starts from a known point. With 5 planned in and 2 planned out, Comvoorraad becomes 3
  // and netstock -2.
  db.Execute(QStringLiteral("UPDATE Artikels SET Voorraad = 0, "
                            "Comvoorraad = COALESCE(GeplandInkomend, 0) - COALESCE(GeplandUitgaand, 0), "
                            "netstock = 0 - COALESCE(GeplandUitgaand, 0) WHERE Nummer = ?"),
             {artikelnr});
  // When the new stock is zero nothing is booked and the article is left without location rows.
  if (nieuw > Currency())
    Geboekt(mut.Mutatie_WijzigingInkoopAantal(artikelnr, vovVerhoging, {}, nieuw, nullptr, standaard, {}, false));
  else if (nieuw < Currency())
    Geboekt(
        mut.Mutatie_WijzigingVerkoopAantal(artikelnr, vovVerlaging, {}, nieuw, nullptr, standaard, {}, false, false));
  // Shortcut articles mirror their mother's stock, so they are brought up to date before the
  // Commit, together with the mother.
  VoorraadDataMod().UpdateSnelkoppelingen(artikelnr, 0);
  tx.Commit();
  return true;
}

}  // namespace

// --- the rules ------------------------------------------------------------------------------

std::optional<Currency> VoorraadAantalLezen(const QString& tekst) {
  // A blank text and a text that is no number both give nullopt, so a caller can tell them from a
  // typed 0.
  const QString t = tekst.trimmed();
  if (t.isEmpty())
    return std::nullopt;
  const QLocale locale;
  QStringList vormen;
  if (t.contains(locale.decimalPoint())) {
    // The user's own format ("1.234,5" in Dutch).
    QString eigen = t;
    // The group separators must go first. In Dutch "1.234,5" becomes "1234,5" and then "1234.5";
    // the other way round the new decimal point would be removed as a separator.
    eigen.remove(locale.groupSeparator());
    eigen.replace(locale.decimalPoint(), QStringLiteral("."));
    vormen << eigen;
  }
  // Else "." decimals, or a "," typed for them ("1,5" in an English setting).
  vormen << t << QString(t).replace(QLatin1Char(','), QLatin1Char('.'));
  // The first form that reads as a number wins. Only std::invalid_argument leads to the next form;
  // for a number that is too large, Action_RegistrerenExecute has its own handler.
  for (const QString& vorm : vormen) {
    try {
      return Currency::FromText(vorm);
    } catch (const std::invalid_argument&) {
      // The next form.
    }
  }
  return std::nullopt;
}

// Unreadable input becomes zero, which VoorraadMuteren does not book.
Currency VoorraadAantalUitInvoer(const QString& tekst) {
  return VoorraadAantalLezen(tekst).value_or(Currency());
}

// The sign picks the kind of booking: 5 is booked as a purchase of 5, -3 as a sale of 3. The
// result is false for zero and otherwise the stock module's own answer.
bool VoorraadMuteren(TMBTable* deTable, int artikelnr, Currency aantal, const QString& locatie, const QDate& tht) {
  if (aantal == Currency())
    return false;
  const int locatienr = GeefLocatieOmschrijvingVanArtikel(locatie, artikelnr);
  // Without an expiry date an invalid QDateTime goes along, not today's date.
  const QDateTime datum = tht.isValid() ? QDateTime(tht, QTime(0, 0)) : QDateTime();
  if (aantal > Currency())
    return VoorraadMutaties().Mutatie_WijzigingInkoopAantal(artikelnr, vovVerhoging, {}, aantal, deTable, locatienr,
                                                            datum, false);
  return VoorraadMutaties().Mutatie_WijzigingVerkoopAantal(artikelnr, vovVerhoging, {}, -aantal, deTable, locatienr,
                                                           datum, false, false);
}

// Works on the current record of artikelen. The quantity of a side that welke does not name is
// ignored, and that side keeps its stored value.
void GeplandeAantallenZetten(TMBTable& artikelen, tGeplandWijzigen welke, Currency uitgaand, Currency inkomend) {
  // Values that name no side, such as gwAnnuleren, change nothing.
  if (welke != gwUitgaand && welke != gwInkomend && welke != gwBeide)
    return;
  const bool uit = welke == gwUitgaand || welke == gwBeide;
  const bool in = welke == gwInkomend || welke == gwBeide;
  TDbConnection& db = VoorraadDataMod().EDBDatabase.Connection();
  // Read before the edit, so that the log entry below names the article whose row is changed here.
  const int artikelnr = artikelen.FieldByName(QStringLiteral("Nummer")).AsInteger();
  try {
    // The changed article and its log entry share this transaction: a failure of either undoes
    // both.
    TDbTransaction tx(db);
    if (artikelen.State() != dsEdit)
      artikelen.Edit();
    artikelen.FieldByName(QStringLiteral("stockreset")).SetAsDateTime(QDateTime::currentDateTime());
    if (uit)
      artikelen.FieldByName(QStringLiteral("GeplandUitgaand")).SetAsCurrency(uitgaand);
    if (in)
      artikelen.FieldByName(QStringLiteral("GeplandInkomend")).SetAsCurrency(inkomend);
    // Read back after the fields are set, so a side that was not changed takes part with its old
    // value. With stock 10, planned in 5 and planned out 3, Comvoorraad becomes 12 and netstock 7.
    const Currency voorraad = artikelen.FieldByName(QStringLiteral("Voorraad")).AsCurrency();
    const Currency gi = artikelen.FieldByName(QStringLiteral("GeplandInkomend")).AsCurrency();
    const Currency gu = artikelen.FieldByName(QStringLiteral("GeplandUitgaand")).AsCurrency();
    artikelen.FieldByName(QStringLiteral("Comvoorraad")).SetAsCurrency(voorraad + gi - gu);
    artikelen.FieldByName(QStringLiteral("netstock")).SetAsCurrency(voorraad - gu);
    artikelen.Post();
    // A refused post that was reported already leaves the row in edit.
    if (artikelen.State() != dsBrowse)
      Abort();
    // A side that was not changed is logged as zero.
    VoorraadMutaties().CorrectieGeplandRegistreren(artikelnr, in ? inkomend : Currency(), uit ? uitgaand : Currency(),
                                                   true);
    tx.Commit();
  } catch (...) {
    // The transaction object is already gone when this handler runs. The open edit is dropped and
    // the table read again, so that the list shows what the database really holds.
    if (artikelen.State() == dsEdit || artikelen.State() == dsInsert)
      artikelen.Cancel();
    try {
      if (artikelen.Active())
        artikelen.Refresh();
    } catch (...) {
      // The failure that ended the change is the one reported.
    }
    throw;
  }
}

// Each article has a transaction of its own. Stopping halfway, or one failed article, therefore
// keeps what was done for the articles before it.
rMassaalVerplaatst VoorraadMassaalNaarStandaardlocatie(bool somVanLocaties, const std::function<bool(int)>& verder) {
  rMassaalVerplaatst r;
  TDbConnection& db = VoorraadDataMod().EDBDatabase.Connection();
  TDataMod_Mut& mut = VoorraadMutaties();
  // Changes still waiting for an article would hold its bookings back.
  while (mut.VoorraadQueueVerwerken() > 0) {
  }
  // Stock rows of articles that no longer exist are cleared first, so they are neither counted nor
  // visited.
  db.Execute(
      QStringLiteral("DELETE FROM artikelvoorraad WHERE NOT EXISTS (SELECT 1 FROM Artikels a WHERE a.Nummer = "
                     "artikelvoorraad.artikelnr)"));
  // Receives the number of the undetermined location, which stands in for articles whose standard
  // location is not found.
  int onbepaald = 0;
  mut.Locaties_GeefOmschrijvingOnbepaaldeLocatie(onbepaald);
  // Serves the percentage only; the loop itself ends when a page comes back empty.
  const qint64 totaal =
      db.Execute(QStringLiteral("SELECT COUNT(DISTINCT artikelnr) FROM artikelvoorraad")).Scalar().ToInt64();
  // Starting at the lowest int takes in negative article numbers too. Paging goes by the last
  // number seen and not by an offset, since the loop deletes and adds rows in the very table it
  // reads and offsets would shift.
  qint64 vanaf = std::numeric_limits<int>::min();
  for (;;) {
    const TDbResult pagina =
        db.Execute(QStringLiteral("SELECT DISTINCT artikelnr FROM artikelvoorraad WHERE artikelnr > "
                                  "? ORDER BY artikelnr LIMIT %1")
                       .arg(kPagina),
                   {vanaf});
    if (pagina.IsEmpty())
      break;
    for (const TDbRow& rij : pagina.rows) {
      const int artikelnr = static_cast<int>(rij[0].ToInt64());
      // Moved on before the article is handled, so that one that fails is not met again on the
      // next page.
      vanaf = artikelnr;
      ++r.bekeken;
      try {
        if (ArtikelNaarStandaardlocatie(artikelnr, somVanLocaties, onbepaald))
          ++r.verplaatst;
      } catch (const ENietNu&) {
        ++r.mislukt;
      }
      // The larger of the two keeps the result at 100 or below if more articles turn up than were
      // counted, and keeps the divisor above zero.
      const qint64 noemer = std::max<qint64>(totaal, r.bekeken);
      // Rounds to the nearest whole percentage: 1 of 3 gives 203 / 6 = 33 and 2 of 3 gives 403 / 6
      // = 67.
      const int procent = static_cast<int>((r.bekeken * 200 + noemer) / (2 * noemer));
      // Asked after each article, once its transaction is over; an empty function means that the
      // run cannot be stopped.
      if (verder && !verder(procent)) {
        r.gestopt = true;
        return r;
      }
    }
  }
  return r;
}

// --- the window ---------------------------------------------------------------------------

// Follows the current article of the data module's article list.
class TInkomendeGoederenRegistrerenDialoog::TArtikelVolger : public TDataLink {
 public:
  // Registers itself with the table, so the window must stay alive as long as this object does:
  // every event calls into it.
  TArtikelVolger(TInkomendeGoederenRegistrerenDialoog& venster, TDataSet* ds) : venster_(venster), ds_(ds) {
    if (ds_)
      ds_->AddLink(this);
  }
  // Leaves the table's list of links, or the table would go on calling an object that is gone.
  ~TArtikelVolger() override {
    if (ds_)
      ds_->RemoveLink(this);
  }
  // Opening, new rows, scrolling and field changes all come down to one question, which fields
  // suit the current article, so they share one handler.
  void ActiveChanged(TDataSet&) override { venster_.DataSource_ArtikelsDataChange(); }
  void DataSetChanged(TDataSet&) override { venster_.DataSource_ArtikelsDataChange(); }
  void DataSetScrolled(TDataSet&) override { venster_.DataSource_ArtikelsDataChange(); }
  void RecordChanged(TDataSet&, TField*) override { venster_.DataSource_ArtikelsDataChange(); }
  // When the table goes first its pointer is dropped, so that the destructor does not reach for
  // it.
  void DataSetDestroyed(TDataSet&) override { ds_ = nullptr; }
  // Lets Sluiten check that the table followed is still the one of the data module.
  TDataSet* DataSet() const { return ds_; }

 private:
  TInkomendeGoederenRegistrerenDialoog& venster_;
  TDataSet* ds_;
};

// Builds the commands and controls first, then narrows the article list, and attaches the follower
// last, because its handler touches controls that must exist by then.
TInkomendeGoederenRegistrerenDialoog::TInkomendeGoederenRegistrerenDialoog(QWidget* owner) : QDialog(owner) {
  InkomendeGoederenRegistrerenDialoog = this;
  setObjectName(QStringLiteral("InkomendeGoederenRegistrerenDialoog"));
  setWindowTitle(QStringLiteral("Voorraad muteren"));
  setMinimumSize(760, 520);
  // Null without a data module; the window is still built, but its list part is then skipped.
  TMBTable* artikelen = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;

  // The commands.
  Action_Registreren = Actie(this, "&Registreren", "Action_Registreren", [this] { Action_RegistrerenExecute(); });
  Action_Locatie_Verwijderen =
      Actie(this, "Locatie wissen", "Action_Locatie_Verwijderen", [this] { Action_Locatie_VerwijderenExecute(); });
  Action_THT_Verwijderen =
      Actie(this, "THT wissen", "Action_THT_Verwijderen", [this] { Action_THT_VerwijderenExecute(); });
  Action_Bestand_GeplandeAantallenResetten =
      Actie(this, "Geplande aantallen wijzigen", "Action_Bestand_GeplandeAantallenResetten",
            [this] { Action_Bestand_GeplandeAantallenResettenExecute(); });
  // Changing the planned quantities by hand is an administrator's repair.
  Action_Bestand_GeplandeAantallenResetten->setVisible(brModulesEnRechten().ur_Administrator());
  Action_Extra_LocatieMassaalNaarStandaard =
      Actie(this, "Voorraadlocatie massaal wijzigen naar standaardlocatie", "Action_Extra_LocatieMassaalNaarStandaard",
            [this] { Action_Extra_LocatieMassaalNaarStandaardExecute(); });
  Action_Bestand_Sluiten =
      Actie(this, "&Sluiten", "Action_Bestand_Sluiten", [this] { Action_Bestand_SluitenExecute(); });
  // The location and article editors are the main window's commands.
  Action_Bewerken_Locaties = Actie(this, "Locaties", "Action_Bewerken_Locaties",
                                   [] { HoofdschermCommando(QStringLiteral("Action_Bewerken_Locaties")); });
  Action_Bewerken_Artikelen = Actie(this, "Artikelen", "Action_Bewerken_Artikelen",
                                    [] { HoofdschermCommando(QStringLiteral("Action_Bewerken_Artikelen")); });

  MenuBar = new QMenuBar(this);
  MenuBar->setObjectName(QStringLiteral("MenuBar"));
  QMenu* extra = MenuBar->addMenu(QStringLiteral("Extra"));
  extra->setObjectName(QStringLiteral("Menu_Extra"));
  extra->addAction(Action_Bewerken_Locaties);
  extra->addAction(Action_Bestand_GeplandeAantallenResetten);
  extra->addAction(Action_Extra_LocatieMassaalNaarStandaard);

  Label_Intro = new QLabel(QStringLiteral("U kunt hier registreren hoeveel artikelen binnen komen. Hiermee kunt u de "
                                          "voorraad verhogen of verlagen."),
                           this);
  Label_Intro->setObjectName(QStringLiteral("Label_Intro"));
  Label_Intro->setWordWrap(true);
  Label_Voorbeeld =
      new QLabel(QStringLiteral("Bijvoorbeeld: Uw huidige voorraad is 10. U wilt deze wijzigen naar 15. U "
                                "geeft dan aan dat er een aantal van 5 binnen is gekomen en u klikt op "
                                "Registreren."),
                 this);
  Label_Voorbeeld->setObjectName(QStringLiteral("Label_Voorbeeld"));
  Label_Voorbeeld->setWordWrap(true);

  // Left: the group tree or the search.
  const rGroepZoekPaneel paneel =
      GroepZoekPaneelMaken(this, {QStringLiteral("PageControl4"), QStringLiteral("TabSheet_Groepen"),
                                  QStringLiteral("TabSheet_Zoeken"), QStringLiteral("TreeView_Artikelen")});
  PageControl4 = paneel.tabs;
  PageControl4->setMinimumWidth(240);
  PageControl4->setMaximumWidth(300);
  TabSheet_Groepen = paneel.groepen;
  TabSheet_Zoeken = paneel.zoeken;
  TreeView_Artikelen = paneel.boom;
  ArtikelZoekargumentenFrame = paneel.zoekFrame;
  connect(TreeView_Artikelen, &QTreeWidget::itemSelectionChanged, this, [this] { TreeView_ArtikelenChange(); });
  connect(PageControl4, &QTabWidget::currentChanged, this, [this] { PageControl4Change(); });
  connect(ArtikelZoekargumentenFrame->Edit_ZoekenOp, &QLineEdit::returnPressed, this,
          [this] { ArtikelZoekargumentenFrameEdit_ZoekenOpKeyPress(); });

  // Right: the articles.
  brcxGrid1 = new TbrcxGrid(QStringLiteral("brcxGrid1"), this);
  brcxGrid1DBTableView1 = brcxGrid1->AddView(QStringLiteral("brcxGrid1DBTableView1"), artikelen);
  TcxGridDBTableView* view = brcxGrid1DBTableView1;
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab leaves the grid for the quantity.
  view->setTabKeyNavigation(false);
  if (artikelen) {
    // Names are compared in lower case on both sides, so the spelling in kKolommen need not match
    // the table's.
    QStringList zichtbaar;
    for (const char* k : kKolommen)
      zichtbaar << QString::fromLatin1(k).toLower();
    for (const QString& veld : view->ColumnFields())
      view->SetColumnVisible(veld, zichtbaar.contains(veld.toLower()));
  }
  // The planned and derived figures under their names for the user.
  view->SetColumnCaption(QStringLiteral("Comvoorraad"), QStringLiteral("Economische voorraad"));
  view->SetColumnCaption(QStringLiteral("netstock"), QStringLiteral("Vrije voorraad"));
  view->SetColumnCaption(QStringLiteral("GeplandInkomend"), QStringLiteral("Gepland inkomend"));
  view->SetColumnCaption(QStringLiteral("GeplandUitgaand"), QStringLiteral("Gepland uitgaand"));
  // The search narrows this same view, so tree and search act on one list of articles.
  ArtikelZoekargumentenFrame->DeView = view;
  connect(view, &QAbstractItemView::doubleClicked, this, [this] { brcxGrid1DBTableView1DblClick(); });

  // Below: what is booked.
  auto* invoer = new QGridLayout();
  auto* aantalLabel = new QLabel(QStringLiteral("Inkomend aantal:"), this);
  AantalEdit = new QLineEdit(this);
  AantalEdit->setObjectName(QStringLiteral("AantalEdit"));
  AantalEdit->setMaxLength(30);
  aantalLabel->setBuddy(AantalEdit);
  connect(AantalEdit, &QLineEdit::returnPressed, this, [this] { AantalEditKeyPress(); });
  auto* locatieLabel = new QLabel(QStringLiteral("Locatie:"), this);
  ComboBox_Locatie = new QComboBox(this);
  ComboBox_Locatie->setObjectName(QStringLiteral("ComboBox_Locatie"));
  ComboBox_Locatie->setEditable(false);
  ComboBox_Locatie->setMinimumContentsLength(20);
  locatieLabel->setBuddy(ComboBox_Locatie);
  Button_LocatieVerwijderen = new QToolButton(this);
  Button_LocatieVerwijderen->setObjectName(QStringLiteral("Button_LocatieVerwijderen"));
  Button_LocatieVerwijderen->setDefaultAction(Action_Locatie_Verwijderen);
  // setDefaultAction copies the action's text to the button, so the short text has to be set after
  // it.
  Button_LocatieVerwijderen->setText(QStringLiteral("X"));
  Label_THT = new QLabel(QStringLiteral("THT:"), this);
  Label_THT->setObjectName(QStringLiteral("Label_THT"));
  DateEdit_Houdbaarheidsdatum = new QDateEdit(this);
  DateEdit_Houdbaarheidsdatum->setObjectName(QStringLiteral("DateEdit_Houdbaarheidsdatum"));
  DateEdit_Houdbaarheidsdatum->setCalendarPopup(true);
  // The minimum date doubles as "no date": at that value the control shows its special text. That
  // text is a space because an empty one would switch the feature off and show the date.
  DateEdit_Houdbaarheidsdatum->setMinimumDate(QDate(1900, 1, 1));
  DateEdit_Houdbaarheidsdatum->setSpecialValueText(QStringLiteral(" "));
  Label_THT->setBuddy(DateEdit_Houdbaarheidsdatum);
  Button_THTVerwijderen = new QToolButton(this);
  Button_THTVerwijderen->setObjectName(QStringLiteral("Button_THTVerwijderen"));
  Button_THTVerwijderen->setDefaultAction(Action_THT_Verwijderen);
  Button_THTVerwijderen->setText(QStringLiteral("X"));
  Button_Registreren = new QPushButton(QStringLiteral("&Registreren"), this);
  Button_Registreren->setObjectName(QStringLiteral("Button_Registreren"));
  // The button triggers the action instead of calling the method, so both ways run the same code.
  connect(Button_Registreren, &QPushButton::clicked, Action_Registreren, &QAction::trigger);
  invoer->addWidget(aantalLabel, 0, 0);
  invoer->addWidget(AantalEdit, 0, 1);
  invoer->addWidget(locatieLabel, 1, 0);
  invoer->addWidget(ComboBox_Locatie, 1, 1);
  invoer->addWidget(Button_LocatieVerwijderen, 1, 2);
  invoer->addWidget(Label_THT, 2, 0);
  invoer->addWidget(DateEdit_Houdbaarheidsdatum, 2, 1);
  invoer->addWidget(Button_THTVerwijderen, 2, 2);
  invoer->addWidget(Button_Registreren, 0, 3);
  invoer->setColumnStretch(4, 1);

  Button_Artikelen = new QToolButton(this);
  Button_Artikelen->setObjectName(QStringLiteral("Button_Artikelen"));
  // Shows text alone, which setDefaultAction then takes from the action.
  Button_Artikelen->setToolButtonStyle(Qt::ToolButtonTextOnly);
  Button_Artikelen->setDefaultAction(Action_Bewerken_Artikelen);
  Button_Sluiten = new QPushButton(QStringLiteral("&Sluiten"), this);
  Button_Sluiten->setObjectName(QStringLiteral("Button_Sluiten"));
  connect(Button_Sluiten, &QPushButton::clicked, Action_Bestand_Sluiten, &QAction::trigger);
  // No button is the default: Enter in the quantity field registers, and
  // Enter elsewhere must not book anything.
  for (QPushButton* knop : {Button_Registreren, Button_Sluiten}) {
    knop->setAutoDefault(false);
    knop->setDefault(false);
  }

  auto* midden = new QHBoxLayout();
  midden->addWidget(PageControl4);
  midden->addWidget(brcxGrid1, 1);
  auto* onder = new QHBoxLayout();
  onder->addWidget(Button_Artikelen);
  onder->addStretch(1);
  onder->addWidget(Button_Sluiten);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(MenuBar);
  layout->addWidget(Label_Intro);
  layout->addWidget(Label_Voorbeeld);
  layout->addLayout(midden, 1);
  layout->addLayout(invoer);
  layout->addLayout(onder);

  setTabOrder(TreeView_Artikelen, view);
  setTabOrder(view, AantalEdit);
  setTabOrder(AantalEdit, ComboBox_Locatie);
  setTabOrder(ComboBox_Locatie, Button_LocatieVerwijderen);
  setTabOrder(Button_LocatieVerwijderen, DateEdit_Houdbaarheidsdatum);
  setTabOrder(DateEdit_Houdbaarheidsdatum, Button_THTVerwijderen);
  setTabOrder(Button_THTVerwijderen, Button_Registreren);
  setTabOrder(Button_Registreren, Button_Artikelen);
  setTabOrder(Button_Artikelen, Button_Sluiten);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // Single shot: starting it again while it runs restarts the 100 ms, so several activations in a
  // row lead to one update.
  Timer1->setSingleShot(true);
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

  // FormCreate.
  PageControl4->setCurrentWidget(TabSheet_Groepen);
  // Only a proposal, a month from today; it is used for perishable articles alone.
  DateEdit_Houdbaarheidsdatum->setDate(QDate::currentDate().addMonths(1));
  laatstePlek_ = view;
  LocatiesVullen();
  if (artikelen) {
    if (!artikelen->Active())
      artikelen->Open();
    // The list is the main window's as well: its own condition goes back
    // when this window closes.
    oudeVoorwaarde_ = artikelen->ViewCondition();
    // The condition and its values belong together and are both kept before SetOwnCondition
    // touches the list.
    oudeWaarden_ = artikelen->ViewConditionValues();
    // Lives to the end of this block and then returns the list to the article that was current
    // before the condition changed.
    const THuidigArtikel blijft(artikelen);
    view->SetOwnCondition(kGeenSnelkoppelingen);
    brcxGrid1->Loaded();
  }
  volger_ = std::make_unique<TArtikelVolger>(*this, artikelen);
  // Called once directly, because the current article was there before the follower and needs its
  // fields set as well.
  DataSource_ArtikelsDataChange();
}

// Sluiten goes first, since it asks the follower for its table. The follower goes next, while the
// controls its handler uses still exist. The global pointer is cleared only if no other window has
// taken it over.
TInkomendeGoederenRegistrerenDialoog::~TInkomendeGoederenRegistrerenDialoog() {
  Sluiten();
  volger_.reset();
  if (InkomendeGoederenRegistrerenDialoog == this)
    InkomendeGoederenRegistrerenDialoog = nullptr;
}

// Gives the table only while it is open, so callers need one test for null.
TMBTable* TInkomendeGoederenRegistrerenDialoog::Artikelen() const {
  TMBTable* t = DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
  return t && t->Active() ? t : nullptr;
}

// Writes an edit or insert in progress, so that a booking or a move in the list does not meet a
// half-changed row.
void TInkomendeGoederenRegistrerenDialoog::PendingEditPosten() {
  if (TMBTable* t = Artikelen(); t && (t->State() == dsEdit || t->State() == dsInsert))
    t->Post();
}

// The first entry is always the empty one. Action_Locatie_VerwijderenExecute and
// DataSource_ArtikelsDataChange rely on index 0 meaning no location.
void TInkomendeGoederenRegistrerenDialoog::LocatiesVullen() {
  ComboBox_Locatie->clear();
  ComboBox_Locatie->addItem(QString());
  if (!DataMod_Ord || !DataMod_Ord->EDBDatabase.Connected())
    return;
  // The locations are the administration's short lookup list.
  const TDbResult r = DataMod_Ord->EDBDatabase.Connection().Execute(
      QStringLiteral("SELECT Omschrijving FROM Locatie WHERE Omschrijving IS NOT NULL AND Omschrijving <> '' "
                     "ORDER BY Omschrijving, Locatienr"));
  // Locations with the same description appear once. The comparison is case-sensitive, so "a1" and
  // "A1" both stay.
  for (const TDbRow& rij : r.rows)
    if (ComboBox_Locatie->findText(rij[0].ToText(), Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
      ComboBox_Locatie->addItem(rij[0].ToText());
}

void TInkomendeGoederenRegistrerenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Show events also come when a minimised window returns; the setup below must run once, or it
  // would throw away the user's place.
  if (getoond_)
    return;
  getoond_ = true;
  // FormShow. The main window lists its articles by its group tree (it has
  // no search page of its own): the window starts on its groups.
  PendingEditPosten();
  PageControl4->setCurrentWidget(TabSheet_Groepen);
  if (TDataMod_Ord* dm = DataMod_Ord) {
    // Filling the tree can change its selection, and each change would filter the article list;
    // the blocker keeps that quiet until the tree is complete.
    const QSignalBlocker stil(TreeView_Artikelen);
    GroepenTreeVullen(TreeView_Artikelen, dm->ArtikelgroepenNG_Table, dm->CategorieenNG_Table,
                      dm->SubcategorieenNG_Table, false, false, dm->Artikels_Table, true, false, false, QString());
  }
  // The grid takes the focus on the current article, not on its first row.
  GridOpHuidigArtikel();
  brcxGrid1DBTableView1->setFocus();
  // The main window's group is taken over by the timer, after this event has finished.
  Timer1->start();
}

void TInkomendeGoederenRegistrerenDialoog::GridOpHuidigArtikel() {
  TcxGridDBTableView* view = brcxGrid1DBTableView1;
  // In a grouped view a row of the list is not a row of the grid, so the place is left alone.
  if (!view->Model() || !view->model() || view->Grouped())
    return;
  // Negative when the current article has no row in the view.
  const int rij = view->Model()->PlaceCurrent();
  if (rij < 0)
    return;
  // Falls back to the first column when the description is not in the view.
  const int kolom = std::max(0, view->ColumnOfField(QStringLiteral("Omschrijving")));
  view->setCurrentIndex(view->model()->index(rij, kolom));
  view->scrollTo(view->currentIndex());
}

// Coming back to this window may mean that the article was changed elsewhere. Before the first
// show the tree is still empty, and during closing the list is being restored, so neither starts
// the timer.
void TInkomendeGoederenRegistrerenDialoog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && getoond_ && !sluiten_)
    Timer1->start();
}

void TInkomendeGoederenRegistrerenDialoog::Timer1Timer() {
  if (sluiten_)
    return;
  PendingEditPosten();
  TMBTable* artikelen = Artikelen();
  // The main window's group is copied only while this tree has no current item, so a group the
  // user chose here survives every later activation.
  if (PageControl4->currentWidget() == TabSheet_Groepen && Hoofdscherm && Hoofdscherm->TreeView_Artikelen &&
      Hoofdscherm->TreeView_Artikelen->currentItem() && !TreeView_Artikelen->currentItem())
    GroepNodeSelecteren(Hoofdscherm->TreeView_Artikelen->currentItem(), TreeView_Artikelen, artikelen);
  GridOpHuidigArtikel();
}

// Runs on every event of the article table, so it stays short and only reads. The expiry fields
// appear for perishable articles alone.
void TInkomendeGoederenRegistrerenDialoog::DataSource_ArtikelsDataChange() {
  TMBTable* artikelen = Artikelen();
  const bool artikel = artikelen && !artikelen->IsEmpty();
  const bool bederfelijk = artikel && DataMod_Ord->IsArticleOfSpecificType(atPerishable, artikelen);
  Label_THT->setVisible(bederfelijk);
  DateEdit_Houdbaarheidsdatum->setVisible(bederfelijk);
  Button_THTVerwijderen->setVisible(bederfelijk);
  // During an edit the chosen location is left alone; otherwise each changed field would reset
  // what the user picked.
  if (!artikel || artikelen->State() != dsBrowse)
    return;
  const QString locatie = artikelen->FieldByName(QStringLiteral("Locatie")).AsString();
  // A location that is not in the list shows as the empty entry, not as the previous article's
  // location.
  const int index = ComboBox_Locatie->findText(locatie, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  ComboBox_Locatie->setCurrentIndex(index < 0 ? 0 : index);
}

// The two pages filter one list, so each switch applies the filter of the page that opens.
void TInkomendeGoederenRegistrerenDialoog::PageControl4Change() {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm || sluiten_)
    return;
  if (PageControl4->currentWidget() == TabSheet_Zoeken) {
    ArtikelZoekargumentenFrame->Timer_ZoekenTimer();
    ArtikelZoekargumentenFrame->Edit_ZoekenOp->setFocus();
  } else {
    // The search filter goes off before the chosen group is applied again, or both would narrow
    // the list together.
    ArtikelZoekargumentenFrame->DataControlerFilter_Uit();
    TreeView_ArtikelenChange();
    TreeView_Artikelen->setFocus();
  }
}

void TInkomendeGoederenRegistrerenDialoog::TreeView_ArtikelenChange() {
  TDataMod_Ord* dm = DataMod_Ord;
  // The tab is tested because the tree can change its selection while the search page is in front,
  // and the search result must then stay.
  if (!dm || sluiten_ || PageControl4->currentWidget() != TabSheet_Groepen)
    return;
  const QList<QTreeWidgetItem*> keuze = TreeView_Artikelen->selectedItems();
  // Without a selection the list keeps the filter it has.
  if (keuze.isEmpty())
    return;
  ArtikelenFilterenOpGroepNode(keuze.first(), dm->Artikels_Table, dm->ArtikelgroepenNG_Table, dm->CategorieenNG_Table,
                               dm->SubcategorieenNG_Table, brcxGrid1DBTableView1);
}

void TInkomendeGoederenRegistrerenDialoog::ArtikelZoekargumentenFrameEdit_ZoekenOpKeyPress() {
  // The search runs now, not 400 ms later: the quantity is for what it finds.
  if (ArtikelZoekargumentenFrame->Timer_Zoeken->isActive())
    ArtikelZoekargumentenFrame->Timer_ZoekenTimer();
  // Remembered so that the focus returns to the search field after booking, ready for the next
  // article.
  laatstePlek_ = ArtikelZoekargumentenFrame->Edit_ZoekenOp;
  AantalEdit->setFocus();
}

void TInkomendeGoederenRegistrerenDialoog::brcxGrid1DBTableView1DblClick() {
  laatstePlek_ = brcxGrid1DBTableView1;
  AantalEdit->setFocus();
}

// Enter books and then returns to where the user came from, so that articles can be entered one
// after another. If that control is hidden by now, for example because the other page is open, the
// grid takes the focus.
void TInkomendeGoederenRegistrerenDialoog::AantalEditKeyPress() {
  Action_RegistrerenExecute();
  if (laatstePlek_ && laatstePlek_ != brcxGrid1DBTableView1 && laatstePlek_->isVisible()) {
    laatstePlek_->setFocus();
    return;
  }
  GridOpHuidigArtikel();
  brcxGrid1DBTableView1->setFocus();
}

// Index 0 is the empty entry that LocatiesVullen puts in first.
void TInkomendeGoederenRegistrerenDialoog::Action_Locatie_VerwijderenExecute() {
  ComboBox_Locatie->setCurrentIndex(0);
}

// The minimum date stands for "no date" and shows as blank.
void TInkomendeGoederenRegistrerenDialoog::Action_THT_VerwijderenExecute() {
  DateEdit_Houdbaarheidsdatum->setDate(DateEdit_Houdbaarheidsdatum->minimumDate());
}

// Reads everything from the current article and the fields before the controls are switched off,
// then leaves the booking to VoorraadMuteren.
void TInkomendeGoederenRegistrerenDialoog::Action_RegistrerenExecute() {
  TMBTable* artikelen = Artikelen();
  if (!artikelen || artikelen->IsEmpty()) {
    PlaySystemSound(0);
    return;
  }
  const TField& groep = artikelen->FieldByName(QStringLiteral("Artikelgroep"));
  // Articles in group -2 are booked only after the user says yes; any other answer leaves the
  // stock and the input as they were.
  if (!groep.IsNull() && groep.AsInteger() == -2 &&
      ShowMessageDialog(windowTitle(), 31044, QString(), QString(), kMsgJaNee, 31045) != kMrYes)
    return;
  const TBusyCursor busy;
  // Switches the controls on again at each way out, an exception included; a missed EnableControls
  // would leave the list frozen.
  struct rVrijgeven {
    TMBTable* t;
    ~rVrijgeven() { t->EnableControls(); }
  };
  PendingEditPosten();
  const int artikelnr = artikelen->FieldByName(QStringLiteral("Nummer")).AsInteger();
  const bool bederfelijk = DataMod_Ord->IsArticleOfSpecificType(atPerishable, artikelen);
  // Stays invalid for an article that is not perishable and for a blank date, and the booking then
  // carries no date.
  QDate tht;
  if (bederfelijk && DateEdit_Houdbaarheidsdatum->date() > DateEdit_Houdbaarheidsdatum->minimumDate())
    tht = DateEdit_Houdbaarheidsdatum->date();
  const QString tekst = AantalEdit->text();
  try {
    // Read before DisableControls, so a number that is too large leaves no switched-off controls
    // behind.
    const Currency aantal = VoorraadAantalUitInvoer(tekst);
    artikelen->DisableControls();
    const rVrijgeven vrijgeven{artikelen};
    VoorraadMuteren(artikelen, artikelnr, aantal, ComboBox_Locatie->currentText(), tht);
  } catch (const ECurrencyOverflow&) {
    // Nothing was booked: the user corrects the number.
    ShowMessageDialog(windowTitle(), 31680, tekst.trimmed(), QString(), kMsgWaarschuwing, 31681);
    // The text stays and is selected, so that the next key replaces it.
    AantalEdit->selectAll();
    return;
  }
  // Only the quantity is cleared; location and date stay as they are.
  AantalEdit->clear();
}

// Asks for all new values first and then hands them to GeplandeAantallenZetten, so no transaction
// waits for an answer.
void TInkomendeGoederenRegistrerenDialoog::Action_Bestand_GeplandeAantallenResettenExecute() {
  TMBTable* artikelen = Artikelen();
  if (!artikelen || artikelen->IsEmpty()) {
    PlaySystemSound(0);
    return;
  }
  rMessageDialogRequest vraag;
  vraag.title = WoordSnelVertalen(QStringLiteral("Geplande aantallen wijzigen"));
  vraag.icon = tDialogIcon::diQuestion;
  vraag.instruction = WoordSnelVertalen(QStringLiteral("Welke geplande aantallen wilt u wijzigen?"));
  vraag.content = WoordSnelVertalen(QStringLiteral("Selecteer de door u gewenste mogelijkheid")) + QLatin1Char('.');
  // The buttons carry the tGeplandWijzigen values themselves, which is why the answer can be cast
  // to that type below.
  vraag.buttons = {{gwUitgaand, WoordSnelVertalen(QStringLiteral("Wijzig waarde van Gepland uitgaand"))},
                   {gwInkomend, WoordSnelVertalen(QStringLiteral("Wijzig waarde van Gepland inkomend"))},
                   {gwBeide, WoordSnelVertalen(QStringLiteral("Wijzig waarde van Gepland uitgaand en inkomend"))},
                   {gwAnnuleren, WoordSnelVertalen(QStringLiteral("Annuleren"))}};
  vraag.defaultButton = gwAnnuleren;
  vraag.commandLinks = true;
  const int keuze = Presenter().ShowMessageDialog(vraag).button;
  // Any other answer, such as closing the question, counts as cancelling.
  if (keuze != gwUitgaand && keuze != gwInkomend && keuze != gwBeide)
    return;
  PendingEditPosten();
  // The values first; the article and its log are then written in one go,
  // with no question open in between.
  Currency uitgaand = artikelen->FieldByName(QStringLiteral("GeplandUitgaand")).AsCurrency();
  // Both start from the stored values, so a side that is not asked for has its present value.
  Currency inkomend = artikelen->FieldByName(QStringLiteral("GeplandInkomend")).AsCurrency();
  // Shows the old value in the user's own format, which VoorraadAantalLezen can read back: 1.5
  // appears as "1,5" in Dutch and returns as 1.5. An empty answer also keeps the old value.
  const auto vragen = [](const char* titel, const char* label, Currency oud) {
    QString antwoord;
    InputBoxWithFormatShort(WoordSnelVertalen(QString::fromLatin1(titel)), QString(),
                            WoordSnelVertalen(QString::fromLatin1(label)), AlsInvoer(oud), ifAmount, false, true,
                            QString(), antwoord);
    // A text that is no number keeps the old value.
    return VoorraadAantalLezen(antwoord).value_or(oud);
  };
  if (keuze == gwUitgaand || keuze == gwBeide)
    uitgaand = vragen("Wijzig waarde van Gepland uitgaand", "Gepland uitgaand", uitgaand);
  if (keuze == gwInkomend || keuze == gwBeide)
    inkomend = vragen("Wijzig waarde van Gepland inkomend", "Gepland inkomend", inkomend);
  const TBusyCursor busy;
  GeplandeAantallenZetten(*artikelen, static_cast<tGeplandWijzigen>(keuze), uitgaand, inkomend);
}

// Two questions come before any change: which figure is the right one, and whether to go on. The
// run itself then needs exclusive access and a backup made beforehand.
void TInkomendeGoederenRegistrerenDialoog::Action_Extra_LocatieMassaalNaarStandaardExecute() {
  const QString titel = WoordSnelVertalen(QStringLiteral("Voorraadlocatie massaal wijzigen naar standaardlocatie"));
  rMessageDialogRequest vraag;
  vraag.title = titel;
  vraag.icon = tDialogIcon::diWarning;
  vraag.instruction = titel;
  vraag.content = GeefBericht(QStringLiteral("31072"));
  // 100 keeps the sum of the location rows as the new stock and 101 the article's own Voorraad.
  // The value returns below as somVanLocaties.
  vraag.buttons = {{100, WoordSnelVertalen(QStringLiteral("De optelsom van het veld Aantal van de voorraadlocaties"))},
                   {101, WoordSnelVertalen(QStringLiteral("Voorraad zoals vermeld in het veld Technische voorraad"))},
                   {102, WoordSnelVertalen(QStringLiteral("Annuleren"))}};
  vraag.defaultButton = 102;
  vraag.commandLinks = true;
  const int keuze = Presenter().ShowMessageDialog(vraag).button;
  if (keuze != 100 && keuze != 101)
    return;
  if (ShowMessageDialog(windowTitle(), 31073, QString(), QString(), kMsgJaNee, 31074) != kMrYes)
    return;
  // An article still being edited is written before the run; posted afterwards it could put old
  // stock figures back.
  PendingEditPosten();
  // Nobody else may book stock while every article's stock is rebuilt; the
  // access stays exclusive to the end.
  const TExclusieveToegang toegang;
  // Without exclusive access nothing has been changed yet, and the command simply ends.
  if (!toegang.Verkregen())
    return;
  rMassaalVerplaatst r;
  {
    // The progress window lives as long as this block, so it is gone before a message about failed
    // articles appears.
    const TVordering vordering(31075, QString(), QString(), true, QString(), 0, true);
    // Made before the first change, because articles already done are not undone when the run
    // stops.
    MaakElevateDBBackup(edbtStandaad);
    VorderingMeetbaar();
    // Closing the progress window makes the callback return false, and the run stops after the
    // article it has just handled.
    r = VoorraadMassaalNaarStandaardlocatie(keuze == 100, [](int procent) {
      VorderingZetten(procent, QString());
      return !VorderingGesloten();
    });
  }
  // The run changes the tables through SQL, so the open lists still hold the old rows until they
  // are read again.
  if (TMBTable* artikelen = Artikelen())
    artikelen->Refresh();
  if (DataMod_Ord->artikelvoorraad_Table && DataMod_Ord->artikelvoorraad_Table->Active())
    DataMod_Ord->artikelvoorraad_Table->Refresh();
  // Failed articles kept their old rows, as their transactions went back; the user is told how
  // many there are.
  if (r.mislukt > 0)
    ShowMessageDialog(windowTitle(), 31682, QString::number(r.mislukt), QString(), kMsgWaarschuwing, 31683);
}

void TInkomendeGoederenRegistrerenDialoog::Action_Bestand_SluitenExecute() {
  done(kMrClose);
}

// QDialog sends Escape, the close button and the Sluiten command through done, so the list is
// restored here before the dialog hides.
void TInkomendeGoederenRegistrerenDialoog::done(int result) {
  Sluiten();
  QDialog::done(result);
}

// Can be called more than once, from done and from the destructor; sluiten_ lets the first call do
// the work.
void TInkomendeGoederenRegistrerenDialoog::Sluiten() {
  if (sluiten_)
    return;
  // FormClose.
  sluiten_ = true;
  Timer1->stop();
  // A search still waiting would otherwise filter the shared list after this window has let go of
  // it.
  if (ArtikelZoekargumentenFrame)
    ArtikelZoekargumentenFrame->Timer_Zoeken->stop();
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm)
    return;
  try {
    // The saved condition belongs to the table that was open at the start, so it goes back only if
    // the data module still has that same table.
    if (dm->Artikels_Table && volger_ && volger_->DataSet() == dm->Artikels_Table) {
      // Changing the condition moves the list; this brings the main window back to the article
      // chosen here.
      const THuidigArtikel blijft(dm->Artikels_Table);
      // This window's own condition comes off first, and then the main window's condition returns
      // with its values.
      brcxGrid1DBTableView1->SetOwnCondition(QString());
      dm->Artikels_Table->SetViewCondition(oudeVoorwaarde_, oudeWaarden_);
    }
    // Bookings changed the stock per location, so an open list of those rows is read again for the
    // windows that remain.
    if (dm->artikelvoorraad_Table && dm->artikelvoorraad_Table->Active())
      dm->artikelvoorraad_Table->Refresh();
  } catch (const EDatabaseError&) {
    // The window closes whatever the lists do.
  }
}

}  // namespace brevanto
