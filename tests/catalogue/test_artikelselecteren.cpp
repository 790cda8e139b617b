// The article picker and the cross-marketing paste, on both engines: the
// picker's own list under its conditions (no administrative rows; no
// shortcuts in cross-marketing mode) on an administration of 20,000 articles
// made by the benchmark data generator, read a few screens at a time; what
// a pick hands back (a shortcut as its mother, several rows, nothing); the
// rows the cross-marketing mode adds; the select field; the paste onto one
// and several articles with each of its three ways; and the dialogs' keys
// and pictures on a real X server.
#include "catalogue/D_ArtikelSelecteren.h"
#include "catalogue/D_CrossmarketingPlakken.h"
#include "catalogue/Frame_ArtikelZoekargumenten.h"
#include "catalogue/U_ArtikelZijlijsten.h"
#include "catalogue/options/U_ArtikelVensterHost.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/ui/U_GridTableView.h"
#include "shopconfig/U_LinkTagKiezen.h"
#include "support/U_TestToetsen.h"
#include "support/U_TestXServer.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Runs the event loop for at least the given time, so that timers and queued events of the windows
// are handled before a test looks at them. It does not stop early when nothing is left to do; the
// short sleep keeps the wait from using the processor fully.
void Pompen(int ms) {
  QElapsedTimer klok;
  klok.start();
  while (klok.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
}

using TPicker = TArtikelSelecterenCrossmarketingDialoog;

// The picker's list as a user sees it: every row of the grid's model.
struct rGrid {
  // Holds a reference to the picker's grid view, so it must not outlive the picker it was made
  // from.
  explicit rGrid(TPicker& p) : view(*p.cxGrid1DBTableView1) {}
  QAbstractItemModel& M() { return *view.model(); }
  // Looks the column up by field name and reads the edit role, the value itself rather than its
  // display text. Hidden columns can be read this way too: the tests read Nummer, which the grid
  // does not show.
  QVariant Waarde(int rij, const char* veld) {
    return M().data(M().index(rij, view.ColumnOfField(QString::fromLatin1(veld))), Qt::EditRole);
  }
  // Selects the rows as a user does with Ctrl+click (the first one current).
  void Kies(const QList<int>& rijen) {
    // Expects at least one row, because the first one becomes the current row.
    QItemSelectionModel& s = *view.selectionModel();
    view.setCurrentIndex(M().index(rijen.first(), view.ColumnOfField(QStringLiteral("Omschrijving"))));
    // Setting the current index can select something by itself, depending on the view's selection
    // mode. Clearing the selection afterwards leaves the current row where it is, so that exactly
    // the rows of the list end up selected.
    s.clearSelection();
    for (int r : rijen)
      s.select(M().index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Pompen(10);
  }
  TcxGridDBTableView& view;
};

// --- plain rules ------------------------------------------------------------------------------

TEST(ArtikelSelecterenRegels, ShortcutsComeBackAsTheirMotherAndTextsWithTheirSize) {
  // The arguments are the row's number, whether it is a shortcut, and the number of its mother.
  // With 12, true and 7 the pick is 7; if the flag is false or the mother is 0 it stays 12.
  EXPECT_EQ(GekozenArtikelVanRij(12, false, 0), 12);
  EXPECT_EQ(GekozenArtikelVanRij(12, true, 7), 7);
  EXPECT_EQ(GekozenArtikelVanRij(12, true, 0), 12) << "a shortcut without a mother stays itself";
  EXPECT_EQ(GekozenArtikelVanRij(12, false, 7), 12) << "only a shortcut is replaced";
  // An empty size adds nothing, not even the comma; a filled one follows after a comma and a
  // space.
  EXPECT_EQ(ArtikelOmschrijvingMetMaat("Jas", ""), "Jas");
  EXPECT_EQ(ArtikelOmschrijvingMetMaat("Jas", "XL"), "Jas, XL");
  // The condition is compared as literal text, so a change of spacing or brackets fails here as
  // well.
  EXPECT_EQ(TPicker::RijVoorwaarde(false), "(Nummer > 0)");
  // The NULL part is needed because in SQL a comparison of NULL with 0 is not true: without it, an
  // article whose Snelkoppeling was never filled would drop out of the list together with the
  // shortcuts.
  EXPECT_EQ(TPicker::RijVoorwaarde(true), "(Nummer > 0) and ((Snelkoppeling <= 0) or (Snelkoppeling IS NULL))");
}

// --- the picker on an administration of real size -------------------------------------------

constexpr test::rBenchGrootte kGrootte{20000, 10, 0, true};

// Fixture on the large generated administration. The picker takes its mode and info text from
// global variables and leaves its result in others, so a test sets them through Maak and reads the
// outcome after the accept, before another picker is opened.
class ArtikelSelecterenEchteGrootte : public test::TBenchAdministratieTest {
 protected:
  ArtikelSelecterenEchteGrootte() : TBenchAdministratieTest(kGrootte) {}
  TDataMod_Ord& Dm() { return admin->DataMod(); }
  // Sets the globals before the constructor runs, because the mode and the text have to be there
  // when the picker is built. The 60 ms of events let its start-up work finish; the first test
  // checks that with Opstarthandelingen. The caller owns the picker.
  std::unique_ptr<TPicker> Maak(bool crossmarketing, const QString& info = QString()) {
    CrossmarketingToevoegen = crossmarketing;
    ArtikelSelecterenInfoTekst = info;
    auto p = std::make_unique<TPicker>();
    p->resize(p->minimumSize());
    p->show();
    Pompen(60);
    return p;
  }
  // Asks the database directly, outside the picker's tables, so a check does not depend on what a
  // dataset happens to have loaded.
  qint64 Getal(const QString& sql, const QList<TDbValue>& waarden = {}) {
    return Db().Execute(sql, waarden).Scalar().ToInt64();
  }
  // Lists every article of the administration in the picker ("Toon alle
  // artikelen" with both boxes ticked), so that only the picker's own
  // conditions decide what it lists.
  void AlleArtikelen(TPicker& p) {
    p.PageControl_Links->setCurrentWidget(p.TabSheet_Zoeken);
    // Both boxes are ticked before the click, so the list is chosen with archived articles and
    // shortcuts already let in.
    p.ArtikelZoekargumentenFrame->CheckBox_ArchiefArtikel->setChecked(true);
    p.ArtikelZoekargumentenFrame->CheckBox_Snelkoppelingen->setChecked(true);
    p.ArtikelZoekargumentenFrame->ZoekenInItems[TArtikelZoekargumentenFrame::zoAlleArtikelen]->click();
    Pompen(20);
  }
  // Types a text to search in the description, as the user does, and waits
  // for the search.
  void Zoek(TPicker& p, const QString& tekst) {
    p.PageControl_Links->setCurrentWidget(p.TabSheet_Zoeken);
    // Clicks the search kind if it is not chosen yet, so a second search in the same picker goes
    // straight to the text.
    if (p.ArtikelZoekargumentenFrame->ItemIndex() != TArtikelZoekargumentenFrame::zoOmschrijving)
      p.ArtikelZoekargumentenFrame->ZoekenInItems[TArtikelZoekargumentenFrame::zoOmschrijving]->click();
    p.ArtikelZoekargumentenFrame->Edit_ZoekenOp->setText(tekst);
    // Calls the timer's handler directly, so the search does not depend on how long the delay
    // after typing is.
    p.ArtikelZoekargumentenFrame->Timer_ZoekenTimer();
    Pompen(20);
  }
};

// Opens the picker in pick mode, checks how it starts, then tries to reach the administrative row
// through the full list and through a search. The main article table is watched from start to end,
// since the picker has to work on a table of its own.
TEST_P(ArtikelSelecterenEchteGrootte, OpensOnItsOwnListReadingAFewScreensAndNeverListsAdministrativeRows) {
  // An administrative row (number 0) that no pick may return.
  Db().Execute("INSERT INTO Artikels (Nummer, Omschrijving) VALUES (0, 'Aaa administratief')");
  // Makes sure the row really exists; otherwise the empty search result further down would prove
  // nothing.
  ASSERT_EQ(Getal("SELECT COUNT(*) FROM Artikels WHERE Nummer = 0"), 1);
  TMBTable& hoofd = *Dm().Artikels_Table;
  const int hoofdArtikel = hoofd.FieldByName("Nummer").AsInteger();
  // The counter is read after the insert and the count, so that the difference below covers the
  // opening of the picker alone.
  const qint64 voor = Db().RowsReturned();
  auto p = Maak(false, QStringLiteral("Kies het artikel dat u wilt koppelen"));
  EXPECT_FALSE(p->Opstarthandelingen);
  EXPECT_TRUE(p->Label_Info->isVisible());
  EXPECT_EQ(p->Label_Info->text(), "Kies het artikel dat u wilt koppelen");
  EXPECT_TRUE(ArtikelSelecterenInfoTekst.isEmpty()) << "the info text is used once";
  EXPECT_FALSE(p->Button_AcceptSelect->isVisible()) << "pick mode";
  EXPECT_TRUE(p->Button_Accepteren->isDefault());
  ASSERT_TRUE(p->Artikels_Table->Active());
  // A separate table object is what lets the picker search and move without changing the article
  // that the main window is on.
  EXPECT_NE(p->Artikels_Table.get(), &hoofd);
  EXPECT_FALSE(p->TreeView_Artikelen->selectedItems().isEmpty()) << "the first node is selected";
  // The limit is for grid and tree together: 2,000 rows against the 20,000 articles. A change that
  // loads the whole list on opening fails here.
  EXPECT_LT(Db().RowsReturned() - voor, 2000) << "the list and the tree read a few screens, not 20,000 rows";
  EXPECT_EQ(GekozenArtikelnr, -1);
  EXPECT_TRUE(GekozenArtikelnrs.isEmpty());
  // The grid offers the description, code, size and price.
  rGrid g(*p);
  for (const char* veld : {"Artikelcode", "Omschrijving", "Maat", "Prijs"})
    EXPECT_TRUE(g.view.ColumnVisible(QString::fromLatin1(veld))) << veld;
  // These fields stay columns of the view although they are hidden, and the picker's tests read
  // some of them by name.
  for (const char* veld : {"Nummer", "Barcode", "Artikelcode2", "OpnemenInWebShop", "Artikelgroep", "Snelkoppeling"})
    EXPECT_FALSE(g.view.ColumnVisible(QString::fromLatin1(veld))) << veld;
  EXPECT_EQ(g.view.ColumnCaption("Maat"), "Maat/eenheid");
  EXPECT_FALSE(g.view.Editing);

  // All articles, from the first: the administrative row is not among them,
  // whatever the search frame's boxes say.
  AlleArtikelen(*p);
  // Without this check an empty grid would let the loop below pass without looking at a single
  // row.
  ASSERT_GT(g.M().rowCount(), 0);
  for (int r = 0; r < std::min(200, g.M().rowCount()); ++r)
    EXPECT_GT(g.Waarde(r, "Nummer").toInt(), 0) << r;
  // The text is the beginning of the description inserted above, so the row matches the search and
  // only the condition Nummer > 0 keeps it out.
  Zoek(*p, QStringLiteral("Aaa admin"));
  EXPECT_EQ(g.M().rowCount(), 0) << "the search finds it in the table, the picker does not list it";
  // An empty grid hands back nothing.
  p->Button_AccepterenClick();
  EXPECT_EQ(GekozenArtikelnr, -1);
  // The window closes as accepted even though nothing was picked. A caller therefore has to look
  // at the number, where -1 means no article, and not at the dialog result alone.
  EXPECT_EQ(p->result(), QDialog::Accepted);
  EXPECT_FALSE(p->Artikels_Table->Active()) << "closed with the window";
  EXPECT_EQ(hoofd.FieldByName("Nummer").AsInteger(), hoofdArtikel) << "the main list never moved";
}

// Follows one shortcut through the ways to pick: the accept with its globals, a selection of
// several rows, the record returned by ArtikelKiezen, and the link tag. In each of them the
// mother's number has to come out.
TEST_P(ArtikelSelecterenEchteGrootte, AShortcutIsPickedAsItsMotherAndThreeRowsAsThreeNumbers) {
  // Needs a shortcut with a mother in the generated data. The ordering makes the choice
  // repeatable, and the row's own text is kept for the description check.
  const TDbRow snel =
      Db().Execute(
              "SELECT Nummer, Snelkoppeling, Omschrijving, Maat FROM Artikels WHERE IsSnelkoppeling = ? AND "
              "Snelkoppeling > 0 ORDER BY Nummer LIMIT 1",
              {TDbValue(true)})
          .rows.at(0);
  const int snelkoppeling = static_cast<int>(snel[0].ToInt64());
  const int moeder = static_cast<int>(snel[1].ToInt64());
  // If both numbers were equal, the checks could not tell a replaced number from an unchanged one.
  ASSERT_NE(snelkoppeling, moeder);
  {
    auto p = Maak(false);
    AlleArtikelen(*p);
    // Moves the picker's own table to the shortcut; the accept then returns that current record.
    ASSERT_TRUE(p->Artikels_Table->Locate("Nummer", {TDbValue(snelkoppeling)}));
    p->Button_AccepterenClick();
    EXPECT_EQ(GekozenArtikelnr, moeder);
    // With one article the list of numbers is that number as text, without a comma.
    EXPECT_EQ(GekozenArtikelnrs, QString::number(moeder));
    // Number and text come from different rows: the number is the mother's, while description and
    // size are those of the shortcut that was clicked.
    EXPECT_EQ(GekozenArtikelOmschrijving, ArtikelOmschrijvingMetMaat(snel[2].ToText(), snel[3].ToText()))
        << "the shortcut row's own text";
  }
  {
    // Three rows of one search, the shortcut among them.
    auto p = Maak(false);
    Zoek(*p, snel[2].ToText());
    rGrid g(*p);
    ASSERT_GE(g.M().rowCount(), 1);
    // The three rows are taken from the full list; the search before it only has to find at least
    // one row.
    AlleArtikelen(*p);
    ASSERT_GE(g.M().rowCount(), 3);
    g.Kies({0, 1, 2});
    QList<int> verwacht;
    for (int r : {0, 1, 2}) {
      const int n = g.Waarde(r, "Nummer").toInt();
      // Works out the expected number per row with the same plain rule tested above, so the check
      // holds whichever of the three rows are shortcuts.
      verwacht << GekozenArtikelVanRij(n, g.Waarde(r, "IsSnelkoppeling").toBool(),
                                       g.Waarde(r, "Snelkoppeling").toInt());
    }
    // Kies makes the first row current, and the picker's table has to follow. That is why the
    // single number below is expected to be the first of the three.
    const int huidig = p->Artikels_Table->FieldByName("Nummer").AsInteger();
    EXPECT_EQ(huidig, g.Waarde(0, "Nummer").toInt());
    p->Button_AccepterenClick();
    EXPECT_EQ(GekozenArtikelnr, verwacht.first());
    QStringList teksten;
    for (int n : verwacht)
      teksten << QString::number(n);
    // The numbers are in the order of the rows, separated by a comma without a space.
    EXPECT_EQ(GekozenArtikelnrs, teksten.join(','));
  }
  // New callers read the record; a cancel gives nothing.
  scope->AnswerForm(kMrCancel);
  // The answer has to be scripted before the call that opens the dialog. The cancel also clears
  // the number which the previous pick left in the global, so an old choice cannot pass for a new
  // one.
  EXPECT_FALSE(ArtikelKiezen().Gekozen());
  EXPECT_EQ(GekozenArtikelnr, -1);
  // The function runs on the dialog while it is open and presses the accept button itself. The
  // cast is valid because ArtikelKiezen opens a TPicker.
  scope->AnswerForm(kMrOk, [&](QDialog& f) {
    auto& p = static_cast<TPicker&>(f);
    AlleArtikelen(p);
    ASSERT_TRUE(p.Artikels_Table->Locate("Nummer", {TDbValue(snelkoppeling)}));
    p.Button_Accepteren->click();
  });
  const rArtikelKeuze keuze = ArtikelKiezen(QStringLiteral("info"));
  EXPECT_TRUE(keuze.Gekozen());
  EXPECT_EQ(keuze.artikelnr, moeder);
  EXPECT_EQ(keuze.artikelnrs, QList<int>{moeder});
  // The link tag of a shop text names the mother.
  scope->AnswerForm(kMrOk, [&](QDialog& f) {
    auto& p = static_cast<TPicker&>(f);
    AlleArtikelen(p);
    ASSERT_TRUE(p.Artikels_Table->Locate("Nummer", {TDbValue(snelkoppeling)}));
    p.Button_Accepteren->click();
  });
  QString nummer, omschrijving;
  ASSERT_TRUE(ArtikelLinkTagKiezen(nummer, omschrijving));
  EXPECT_EQ(nummer, QString::number(moeder));
  // The text is the one in the global, so the tag carries the mother's number with the shortcut's
  // description.
  EXPECT_EQ(omschrijving, GekozenArtikelOmschrijving);
  scope->AnswerForm(kMrCancel);
  EXPECT_FALSE(ArtikelLinkTagKiezen(nummer, omschrijving));
}

// In this mode the main table's current article receives the rows, and the picker supplies the
// articles suggested with it. Two are added with the button that keeps the window open, a third
// with the accept that closes it.
TEST_P(ArtikelSelecterenEchteGrootte, CrossMarketingListsNoShortcutsAndAddsARowPerAccept) {
  TMBTable& hoofd = *Dm().Artikels_Table;
  // Takes an article that is no shortcut itself. The flag may be NULL as well as false, so both
  // are accepted.
  const int artikel = static_cast<int>(
      Getal("SELECT MIN(Nummer) FROM Artikels WHERE Nummer > 0 AND (IsSnelkoppeling IS NULL OR IsSnelkoppeling = ?)",
            {TDbValue(false)}));
  ASSERT_TRUE(Dm().SelecteerArtikel(artikel));
  // The generated data may already hold rows for this article, so the checks below count from this
  // number.
  const qint64 cmVoor = Getal("SELECT COUNT(*) FROM Artikelencm WHERE Masterartikelnr = ?", {artikel});
  auto p = Maak(true);
  EXPECT_TRUE(p->Crossmarketing());
  EXPECT_TRUE(p->Button_AcceptSelect->isVisible());
  EXPECT_FALSE(p->Label_Info->isVisible());
  // With every box of the search ticked, still no shortcut.
  AlleArtikelen(*p);
  rGrid g(*p);
  ASSERT_GT(g.M().rowCount(), 0);
  for (int r = 0; r < std::min(300, g.M().rowCount()); ++r)
    EXPECT_FALSE(g.Waarde(r, "Snelkoppeling").toInt() > 0) << r;
  // The name belongs to an existing shortcut, so the search has something to leave out. An empty
  // result is also correct, because no other article needs to have that name.
  const QString naam =
      Db().Execute("SELECT Omschrijving FROM Artikels WHERE IsSnelkoppeling = ? AND Snelkoppeling > 0 LIMIT 1",
                   {TDbValue(true)})
          .Scalar()
          .ToText();
  Zoek(*p, naam);
  for (int r = 0; r < g.M().rowCount(); ++r)
    EXPECT_FALSE(g.Waarde(r, "Snelkoppeling").toInt() > 0) << naam.toStdString();

  // Two articles added one after another; the picker stays open.
  AlleArtikelen(*p);
  // The numbers are read before the first accept; from then on the articles are found by number,
  // not by their place in the grid.
  const QList<int> gekozen{g.Waarde(3, "Nummer").toInt(), g.Waarde(5, "Nummer").toInt()};
  for (int n : gekozen) {
    ASSERT_TRUE(p->Artikels_Table->Locate("Nummer", {TDbValue(n)}));
    p->Button_AcceptSelect->click();
    EXPECT_TRUE(p->isVisible());
  }
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikelencm WHERE Masterartikelnr = ?", {artikel}), cmVoor + 2);
  // Rows added by the picker get order 0, so they are not numbered after the ones already there.
  for (int n : gekozen)
    EXPECT_EQ(Getal("SELECT Volgorde FROM Artikelencm WHERE Masterartikelnr = ? AND Detailartikelnr = ?", {artikel, n}),
              0);
  EXPECT_EQ(GekozenArtikelnr, -1) << "cross-marketing mode picks nothing";
  EXPECT_EQ(hoofd.FieldByName("Nummer").AsInteger(), artikel);
  // The status the article had before is not set by this test, so both 1 and 3 count as marked. In
  // the paste tests below a status of 2 becomes 3.
  EXPECT_EQ(Getal("SELECT Publicatiestatus FROM Artikels WHERE Nummer = ?", {artikel}) == 3 ||
                Getal("SELECT Publicatiestatus FROM Artikels WHERE Nummer = ?", {artikel}) == 1,
            true)
      << "marked for the shop";
  // Accept adds the current one and closes.
  ASSERT_TRUE(p->Artikels_Table->Locate("Nummer", {TDbValue(g.Waarde(7, "Nummer").toInt())}));
  p->Button_AccepterenClick();
  EXPECT_FALSE(p->isVisible());
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikelencm WHERE Masterartikelnr = ?", {artikel}), cmVoor + 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, ArtikelSelecterenEchteGrootte, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

// --- the select field and the paste --------------------------------------------------------------

// The article window as the paste sees it: the selected articles.
class TVasteSelectie : public TArtikelVensterHost {
 public:
  // The dialog asks for this list through the host, so a test can change it between two dialogs
  // and stand in for another selection. The other calls of the host do nothing here.
  QList<int> selectie;
  QList<int> CreateListOfSelectedArticles() override { return selectie; }
  void ArtikelTonen(int) override {}
  void PaginaTonen(const QString&) override {}
  void GridBijwerkenBegin() override {}
  void GridBijwerkenEinde() override {}
};

// Fixture with a source, a target and five articles named by letter. The target shares C with the
// source and has D for itself, which is what tells replacing from inserting.
class CrossmarketingPlakken : public test::TDataModTest {
 protected:
  void SetUp() override {
    // The base comes first, because creating articles needs its database.
    test::TDataModTest::SetUp();
    bron = NieuwArtikel("Bron", {{"CrossmarketingText", TDbValue("Past goed bij")}});
    for (const char* n : {"A", "B", "C", "D", "E"})
      artikel[QString::fromLatin1(n)] = NieuwArtikel(QString::fromLatin1(n));
    // The source suggests B (order 4), C (order 5) and B again (order 6).
    Cm(bron, 4, "B");
    Cm(bron, 5, "C");
    Cm(bron, 6, "B");
    // Its own text and status 2 make it visible whether a paste changed the text and marked the
    // article.
    doel = NieuwArtikel("Doel", {{"CrossmarketingText", TDbValue("Eigen tekst")}, {"Publicatiestatus", TDbValue(2)}});
    Cm(doel, 1, "C");
    Cm(doel, 2, "D");
    // The buffer is one for the whole program and the dialogs read it from there. It is filled
    // last, when the source's rows exist, and each test starts with this fresh copy.
    TePlakkenZijlijst() = CrossmarketingKopieren(Db(), bron);
  }
  // The letter must be one of those made in SetUp: for an unknown one the map gives 0, and the row
  // would name no article.
  void Cm(int master, int volgorde, const char* detail) {
    Db().Execute("INSERT INTO Artikelencm (Masterartikelnr, Volgorde, Detailartikelnr) VALUES (?, ?, ?)",
                 {master, volgorde, artikel.value(QString::fromLatin1(detail))});
  }
  // The article's list as "order:article" in the order of the list.
  QStringList Lijst(int master) {
    // Rows with the same order are sorted by their own number, so the text is the same on both
    // engines. A row with order 4 that names article B becomes 4:B.
    QStringList l;
    for (const TDbRow& r :
         Db().Execute("SELECT Volgorde, Detailartikelnr FROM Artikelencm WHERE Masterartikelnr = ? ORDER BY Volgorde, "
                      "Nummer",
                      {master})
             .rows)
      l << QStringLiteral("%1:%2").arg(r[0].ToInt64()).arg(artikel.key(static_cast<int>(r[1].ToInt64())));
    return l;
  }
  QString Tekst(int a) { return Waarde("SELECT CrossmarketingText FROM Artikels WHERE Nummer = ?", {a}).ToText(); }
  int bron = 0, doel = 0;
  QMap<QString, int> artikel;
};

// Pastes the same copy in several ways on a target that is put back before each case, then tries
// copies that must not paste at all.
TEST_P(CrossmarketingPlakken, TheCopyHoldsOneKindAndEachWayPastesAsItSays) {
  const rZijlijstKopie& kopie = TePlakkenZijlijst();
  EXPECT_TRUE(kopie.KanCrossmarketingPlakken());
  EXPECT_FALSE(kopie.KanCombinatiePlakken());
  EXPECT_EQ(kopie.crossmarketingTekst, "Past goed bij");
  // The second B counts: the copy keeps double rows as the source has them.
  ASSERT_EQ(kopie.crossmarketing.size(), 3);

  // Each case gives the way of pasting, whether the text goes along, and the list and text
  // expected afterwards. Text and list are independent: the third case changes the text alone, the
  // fourth changes nothing.
  const struct {
    tCrossmarketingPlakken wijze;
    bool tekst;
    const char* lijst;
    const char* tekstNa;
  } gevallen[] = {
      {cpVervangen, true, "4:B 5:C 6:B", "Past goed bij"},
      // Keeps its own D, replaces its C, and takes both copied B rows.
      {cpInvoegen, false, "2:D 4:B 5:C 6:B", "Eigen tekst"},
      {cpNietPlakken, true, "1:C 2:D", "Past goed bij"},
      {cpNietPlakken, false, "1:C 2:D", "Eigen tekst"},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(static_cast<int>(g.wijze));
    // Puts list, text and status back, so that no case builds on the result of the one before.
    Db().Execute("DELETE FROM Artikelencm WHERE Masterartikelnr = ?", {doel});
    Cm(doel, 1, "C");
    Cm(doel, 2, "D");
    Db().Execute("UPDATE Artikels SET CrossmarketingText = 'Eigen tekst', Publicatiestatus = 2 WHERE Nummer = ?",
                 {doel});
    // The result is true in the fourth case too, where nothing is written. It says that the copy
    // could be used on this article, not that something changed.
    EXPECT_TRUE(CrossmarketingPlakkenOp(Db(), kopie, doel, g.tekst, g.wijze));
    EXPECT_EQ(Lijst(doel).join(' '), g.lijst);
    EXPECT_EQ(Tekst(doel), g.tekstNa);
    // A pasted text or a changed list moves the status from 2 to 3; with neither, it stays 2.
    const bool veranderd = g.tekst || g.wijze != cpNietPlakken;
    EXPECT_EQ(Waarde("SELECT Publicatiestatus FROM Artikels WHERE Nummer = ?", {doel}).ToInt64(), veranderd ? 3 : 2);
  }
  EXPECT_EQ(Lijst(bron).join(' '), "4:B 5:C 6:B") << "the source keeps its list";

  // An empty copy changes nothing, not even the text; nor does a copy of
  // combinations.
  const int leeg = NieuwArtikel("Leeg");
  // A copy of an article without suggestions still has its kind, so pasting is offered. The paste
  // itself returns false and, even when asked to replace, leaves the target's list alone.
  const rZijlijstKopie niets = CrossmarketingKopieren(Db(), leeg);
  EXPECT_TRUE(niets.KanCrossmarketingPlakken());
  EXPECT_FALSE(CrossmarketingPlakkenOp(Db(), niets, doel, true, cpVervangen));
  EXPECT_FALSE(CrossmarketingPlakkenOp(Db(), CombinatiesKopieren(Db(), bron), doel, true, cpVervangen));
  // This is the state after the last case of the loop, which pasted nothing.
  EXPECT_EQ(Lijst(doel).join(' '), "1:C 2:D");
  EXPECT_EQ(Tekst(doel), "Eigen tekst");
}

// Runs the paste through the dialog, which gets its articles from the host and the copy from the
// shared buffer.
TEST_P(CrossmarketingPlakken, TheDialogPastesOntoEverySelectedArticleEachInOneTransaction) {
  TVasteSelectie host;
  host.selectie = {artikel["A"], doel, artikel["E"]};
  // The current article is one of the selection, so the check on the open table below shows
  // whether it is read again after the paste.
  ASSERT_TRUE(Dm().SelecteerArtikel(artikel["A"]));
  {
    TCrossmarketingplakkenDailoog d(nullptr, &host);
    EXPECT_TRUE(d.CheckBox_BeschrijvingOvernemen->isChecked());
    EXPECT_EQ(d.ItemIndex(), cpVervangen);
    EXPECT_EQ(d.RadioGroup_Artikelen->title(), " Crossmarketing artikelen ");
    // The radio buttons are indexed with the values for the ways of pasting, so both must keep the
    // same order. Inserting shows on the target, which keeps its D; the other two articles have no
    // list of their own.
    d.RadioGroup_Artikelen_Items[cpInvoegen]->setChecked(true);
    d.show();
    Pompen(20);
    d.cxButton1->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Counts articles, not rows.
    EXPECT_EQ(d.LaatstGeplakt, 3);
  }
  EXPECT_EQ(Lijst(artikel["A"]).join(' '), "4:B 5:C 6:B");
  EXPECT_EQ(Lijst(doel).join(' '), "2:D 4:B 5:C 6:B");
  EXPECT_EQ(Lijst(artikel["E"]).join(' '), "4:B 5:C 6:B");
  for (int a : host.selectie)
    EXPECT_EQ(Tekst(a), "Past goed bij");
  EXPECT_EQ(Dm().Artikels_Table->FieldByName("CrossmarketingText").AsString(), "Past goed bij")
      << "the window shows the pasted text";

  // An article deleted by another workstation since it was selected is
  // skipped: no rows are left naming it.
  Db().Execute("DELETE FROM Artikelencm WHERE Masterartikelnr IN (?, ?)", {artikel["A"], artikel["E"]});
  const int weg = NieuwArtikel("Weg");
  Db().Execute("DELETE FROM Artikels WHERE Nummer = ?", {weg});
  // The deleted number stands in the middle, so the article after it shows that the paste goes on.
  // The lists of the other two were emptied above, and two articles are counted.
  host.selectie = {artikel["A"], weg, artikel["E"]};
  {
    TCrossmarketingplakkenDailoog d(nullptr, &host);
    d.show();
    Pompen(20);
    d.cxButton1->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.LaatstGeplakt, 2);
  }
  EXPECT_EQ(Lijst(artikel["A"]).join(' '), "4:B 5:C 6:B");
  EXPECT_TRUE(Lijst(weg).isEmpty());
  EXPECT_EQ(Lijst(artikel["E"]).join(' '), "4:B 5:C 6:B");
}

TEST_P(CrossmarketingPlakken, AnEmptyCopyClosesTheDialogAndChangesNothing) {
  // Article E has no suggestions, so this replaces the copy from SetUp by one that has a kind but
  // no rows.
  TePlakkenZijlijst() = CrossmarketingKopieren(Db(), artikel["E"]);
  TVasteSelectie host;
  host.selectie = {doel};
  TCrossmarketingplakkenDailoog d(nullptr, &host);
  d.show();
  Pompen(20);
  d.cxButton1->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.LaatstGeplakt, 0);
  EXPECT_EQ(Lijst(doel).join(' '), "1:C 2:D");
  EXPECT_EQ(Tekst(doel), "Eigen tekst");
}

TEST_P(CrossmarketingPlakken, EnterPastesEscCancelsAndTheSelectFieldKeepsItsArticleOnACancel) {
  TVasteSelectie host;
  host.selectie = {artikel["E"]};
  {
    TCrossmarketingplakkenDailoog d(nullptr, &host);
    d.show();
    d.activateWindow();
    // The window needs to become active first; before that there may be no focus widget to check.
    Pompen(60);
    EXPECT_TRUE(d.cxButton1->isDefault());
    QWidget* eerste = QApplication::focusWidget();
    EXPECT_EQ(eerste, d.CheckBox_BeschrijvingOvernemen) << (eerste ? eerste->objectName().toStdString() : "none");
    // The key goes to the check box that has the focus, not to the dialog, as it would for a user.
    test::Toets(d.CheckBox_BeschrijvingOvernemen, Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(Lijst(artikel["E"]).isEmpty());
  }
  {
    TCrossmarketingplakkenDailoog d(nullptr, &host);
    d.show();
    d.activateWindow();
    Pompen(60);
    // Enter on the check box has to reach the default button and paste, not toggle the box.
    test::Toets(d.CheckBox_BeschrijvingOvernemen, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(Lijst(artikel["E"]).join(' '), "4:B 5:C 6:B");
  }

  TArtikelSelecterenFrame veld;
  EXPECT_EQ(veld.Artikelnr, -1);
  EXPECT_TRUE(veld.Edit_ArtikelOmschrijvingMaat->isReadOnly());
  EXPECT_EQ(veld.Action_ArtikelSelecteren->toolTip(), "Artikel selecteren");
  scope->AnswerForm(kMrOk, [&](QDialog& f) {
    auto& p = static_cast<TPicker&>(f);
    // The global is set to true just before the field is triggered, so the field itself must
    // switch cross-marketing off before it opens the picker.
    EXPECT_FALSE(p.Crossmarketing());
    p.PageControl_Links->setCurrentWidget(p.TabSheet_Zoeken);
    p.ArtikelZoekargumentenFrame->ZoekenInItems[TArtikelZoekargumentenFrame::zoAlleArtikelen]->click();
    ASSERT_TRUE(p.Artikels_Table->Locate("Nummer", {TDbValue(artikel["C"])}));
    p.Button_Accepteren->click();
  });
  CrossmarketingToevoegen = true;
  veld.Action_ArtikelSelecteren->trigger();
  EXPECT_EQ(veld.Artikelnr, artikel["C"]);
  EXPECT_EQ(veld.Edit_ArtikelOmschrijvingMaat->text(), "C");
  scope->AnswerForm(kMrCancel);
  veld.Action_ArtikelSelecteren->trigger();
  // After a cancel the picker's global number is -1; the field must not take that over.
  EXPECT_EQ(veld.Artikelnr, artikel["C"]);
  EXPECT_EQ(veld.Edit_ArtikelOmschrijvingMaat->text(), "C");
}

// The picker's keys and the dialogs at their minimum size (taken from a
// real X server with a window manager when run from the test below).
TEST_P(CrossmarketingPlakken, ThePickerKeysAndTheDialogsAsShown) {
  // The mode is set before the picker is constructed, so each pass makes a new window.
  for (bool crossmarketing : {false, true}) {
    SCOPED_TRACE(crossmarketing);
    CrossmarketingToevoegen = crossmarketing;
    TPicker p;
    // This call also brings the window up, so it has to come before the activation and the focus
    // checks.
    test::Bekijken(p, crossmarketing ? "artikel-selecteren-crossmarketing" : "artikel-selecteren");
    p.activateWindow();
    Pompen(60);
    EXPECT_EQ(QApplication::focusWidget(), p.cxGrid1DBTableView1) << "first focus: the list";
    EXPECT_TRUE(p.Button_Accepteren->isDefault());
    EXPECT_EQ(p.Button_AcceptSelect->isVisible(), crossmarketing);
    // Tab goes from the list to the buttons, then round to the left panel.
    QStringList rondgang;
    // Six steps go on into the left panel, but only the buttons at the start are compared: three
    // in cross-marketing mode, two otherwise.
    for (int i = 0; i < 6; ++i) {
      test::Toets(QApplication::focusWidget(), Qt::Key_Tab);
      Pompen(5);
      rondgang << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    EXPECT_EQ(rondgang.mid(0, crossmarketing ? 3 : 2).join(' '),
              crossmarketing ? "Button_AcceptSelect Button_Accepteren Button_Annuleren"
                             : "Button_Accepteren Button_Annuleren");
    // Esc cancels: nothing picked.
    test::Toets(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(p.result(), QDialog::Rejected);
    EXPECT_EQ(GekozenArtikelnr, -1);
  }
  {
    // Enter in the list accepts the current article.
    CrossmarketingToevoegen = false;
    TPicker p;
    p.show();
    p.activateWindow();
    Pompen(60);
    p.PageControl_Links->setCurrentWidget(p.TabSheet_Zoeken);
    p.ArtikelZoekargumentenFrame->ZoekenInItems[TArtikelZoekargumentenFrame::zoAlleArtikelen]->click();
    // The click on the search kind may have moved the focus, so it is put back on the list before
    // Enter is sent there.
    p.cxGrid1DBTableView1->setFocus();
    Pompen(10);
    ASSERT_TRUE(p.Artikels_Table->Locate("Nummer", {TDbValue(artikel["D"])}));
    Pompen(10);
    test::Toets(p.cxGrid1DBTableView1, Qt::Key_Return);
    EXPECT_EQ(p.result(), QDialog::Accepted);
    EXPECT_EQ(GekozenArtikelnr, artikel["D"]);
  }
  TVasteSelectie host;
  TCrossmarketingplakkenDailoog d(nullptr, &host);
  test::Bekijken(d, "crossmarketing-plakken");
}

TEST(ArtikelSelecterenOpXServer, TheDialogsOnARealDisplay) {
  // The test below starts this program again on an X server. In a process already running there,
  // it skips itself rather than start another one.
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    GTEST_SKIP() << "already on the X server";
  QString uitvoer;
  // The filter uses the names made by the instantiation: the prefix Engines and the engine's name
  // at the end. Renaming one of the two tests, or the suite, means changing it here.
  EXPECT_EQ(test::RunTestsOnXServer(QStringLiteral("Engines/CrossmarketingPlakken.ThePickerKeys*/SQLite:"
                                                   "Engines/CrossmarketingPlakken.EnterPastes*/SQLite"),
                                    uitvoer),
            0)
      << uitvoer.right(6000).toStdString();
  // The exit code alone is not enough, since a filter that matches nothing may also end with 0.
  // The number 2 belongs to the two patterns above.
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 2 tests"))) << uitvoer.right(3000).toStdString();
}

// Runs each test of the fixture once per engine, under names that end in the engine.
INSTANTIATE_TEST_SUITE_P(Engines, CrossmarketingPlakken, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
