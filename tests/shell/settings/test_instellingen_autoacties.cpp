// The settings window's page of automatic actions: the rules of
// settings_autoactions edited, moved and deleted in the real grid on the
// data module's table, on both engines, and read back by SQL.
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "data/administrations/U_Modules.h"
#include "data/administrations/U_WachtwoordCoderen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/ui/U_GridTableView.h"
#include "shell/settings/D_InstellingenDialoog.h"
#include "shell/settings/U_InstellingenAutoActies.h"
#include "shell/shell_test_helpers.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVerwijderen.h"
#include "support/core/U_TestWerknemers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// --- the value lists ---------------------------------------------------------------

TEST(AutoActieWaarden, TypesInValueOrderActionsSortedOnTheirWord) {
  // AutoActieLijst gives (value, word) pairs. With false as second argument they come in the order
  // of their values, so the index equals the value here: 0 Offerte, 1 Bestelling, 2 Vervallen.
  const auto typen = AutoActieLijst(AutoActieTypen(), false);
  ASSERT_EQ(typen.size(), 3);
  EXPECT_EQ(typen[0], qMakePair(0, QStringLiteral("Offerte")));
  EXPECT_EQ(typen[1], qMakePair(1, QStringLiteral("Bestelling")));
  EXPECT_EQ(typen[2], qMakePair(2, QStringLiteral("Vervallen")));

  const auto acties = AutoActieLijst(AutoActieActies(), true);
  ASSERT_EQ(acties.size(), 10);
  // The values are compared instead of the words, which pins the sort and the pairing of value and
  // word in one go. A word that is the start of another comes first, so 1 (Factuur afdrukken)
  // stands before 6 (Factuur afdrukken en mailen).
  QList<int> waarden;
  for (const auto& [waarde, woord] : acties)
    waarden << waarde;
  // "Channable ...", "E-mail ...", "Factuur afdrukken", "Factuur afdrukken en
  // mailen", "Factuur mailen", "Geen actie", "Parcellabel - MyParcel",
  // "Parcellabel - SendCloud", "Picklijst ...", "Relatielabel ...".
  EXPECT_EQ(waarden, QList<int>({7, 4, 1, 6, 5, 0, 3, 8, 9, 2}));
  // Unsorted, value 0 leads the list; in the sorted list above the same value comes sixth.
  EXPECT_EQ(AutoActieLijst(AutoActieActies(), false).first(), qMakePair(0, QStringLiteral("Geen actie")));
}

TEST(AutoActieWaarden, OnlyLabelAndMailUseAFile) {
  // The first two cases differ: a QVariant without a type, and a valid one that holds a null
  // pointer. Both mean no action chosen. Text that reads as a number counts as that number, so "4"
  // uses a file, while "x" does not convert and uses none.
  const struct {
    QVariant actie;
    bool bestand;
  } gevallen[] = {
      {QVariant(), false},
      {QVariant::fromValue(nullptr), false},
      {0, false},
      {1, false},
      {2, true},
      {3, false},
      {4, true},
      {5, false},
      {9, false},
      {QStringLiteral("4"), true},
      {QStringLiteral("x"), false},
  };
  for (const auto& g : gevallen)
    EXPECT_EQ(AutoActieMetBestand(g.actie), g.bestand) << g.actie.toString().toStdString();
}

// --- the page on a real administration -----------------------------------------------

struct rRegel {
  // One stored rule as SQL returns it. A NULL in state, type or action becomes an invalid QVariant
  // and a NULL file a null QString, so a rule with nothing chosen can be told from one with value
  // 0.
  qint64 sort = 0, id = 0;
  QVariant state, type, action;
  QString file;
};

// Each test puts rules in with Regel, works on them through the window's grid and buttons, and
// reads the result with Regels. Since Regels goes to the database and not to the grid, an edit
// that is not posted yet does not show in it. Tabel gives the state and current record in between.
class AutoActiesPagina : public test::TVensterAdministratieOpEngine {
 protected:
  void SetUp() override {
    test::TVensterAdministratieOpEngine::SetUp();
    LoggedInEmployeeNumber = 1;
    LoggedInEmployeeName = QStringLiteral("Baas");
    // The delete button works through this form, and the delete test reads ItemToDelete from the
    // global VerwijderUitDB_OrdDialoog afterwards, so it must exist before a test starts.
    VerwijderUitDB_OrdDialoogMaken();
    Db().Execute("INSERT INTO Status (Omschrijving) VALUES ('Verzonden')");
    Db().Execute("INSERT INTO Status (Omschrijving) VALUES ('Betaald')");
    // The numbers are looked up by name, so no test depends on how an engine numbers its rows.
    // These two are also the whole list that the status editor is expected to offer.
    verzonden = Db().Execute("SELECT Nummer FROM Status WHERE Omschrijving = 'Verzonden'").Scalar().ToInt64();
    betaald = Db().Execute("SELECT Nummer FROM Status WHERE Omschrijving = 'Betaald'").Scalar().ToInt64();
  }
  void TearDown() override {
    // The window goes first: its grid stands on a table of the data module, which belongs to the
    // administration the base class takes down.
    dlg.reset();
    test::TVensterAdministratieOpEngine::TearDown();
  }
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  TMBTable& Tabel() { return *admin.DataMod().SettingsAutoactions_Table; }

  // Leaves out sort and id, so the table itself has to supply them; the tests count on rules
  // coming back in the order of their inserts. An invalid QVariant is stored as NULL, and so is a
  // null file name; an empty but non-null name would be stored as text.
  void Regel(const QVariant& state, const QVariant& type, const QVariant& action, const QString& file = {}) {
    const auto waarde = [](const QVariant& v) { return v.isValid() ? TDbValue(std::int64_t(v.toInt())) : TDbValue(); };
    Db().Execute("INSERT INTO settings_autoactions (state, type, action, file) VALUES (?, ?, ?, ?)",
                 {waarde(state), waarde(type), waarde(action), file.isNull() ? TDbValue() : TDbValue(file)});
  }
  // Sorts on sort and then on id, so rules with an equal sort number still come back in a fixed
  // order.
  QList<rRegel> Regels() {
    QList<rRegel> regels;
    const auto v = [](const TDbValue& w) { return w.IsNull() ? QVariant() : QVariant(int(w.ToInt64())); };
    for (const TDbRow& r :
         Db().Execute("SELECT sort, id, state, type, action, file FROM settings_autoactions ORDER BY sort, id").rows)
      regels.append(
          {r[0].ToInt64(), r[1].ToInt64(), v(r[2]), v(r[3]), v(r[4]), r[5].IsNull() ? QString() : r[5].ToText()});
    return regels;
  }
  // The ids in stored order, which is enough to see a move or a delete without comparing the
  // contents.
  QList<int> Volgorde() {
    QList<int> ids;
    for (const rRegel& r : Regels())
      ids << int(r.id);
    return ids;
  }

  // The window, loaded as the start-up and every show load it.
  TInstellingenDialoog& Venster() {
    // The window is made at the first call and kept, so rules inserted before that call are in the
    // grid from the start. For rules inserted later a test must call InstellingenLaden again.
    if (!dlg) {
      dlg = std::make_unique<TInstellingenDialoog>();
      dlg->InstellingenLaden(false);
    }
    return *dlg;
  }
  // Looks the view up by its object name. The check is EXPECT_NE because gtest's ASSERT macros do
  // not compile in a function that returns a value.
  TcxGridDBTableView& View() {
    auto* view = Venster().findChild<TcxGridDBTableView*>(QStringLiteral("View_AutoActies"));
    EXPECT_NE(view, nullptr);
    return *view;
  }
  QPushButton& Knop(const char* naam) {
    auto* knop = Venster().findChild<QPushButton*>(QString::fromLatin1(naam));
    EXPECT_NE(knop, nullptr) << naam;
    return *knop;
  }
  int Kolom(const char* veld) { return View().ColumnOfField(QString::fromLatin1(veld)); }
  // Cells are addressed by row and field name, so the tests do not depend on the order in which
  // the grid makes its columns.
  QModelIndex Cel(int rij, const char* veld) { return View().model()->index(rij, Kolom(veld)); }
  void NaarRij(int rij) { View().setCurrentIndex(Cel(rij, "state")); }
  // A value chosen in a cell as its editor commits it.
  bool Kiezen(int rij, const char* veld, const QVariant& waarde) {
    // Writes through the model without opening an editor. The result is false when the model
    // refuses the value, as it does for a file name under an action that uses none. The row stays
    // in edit until it is left or the window accepts.
    return View().model()->setData(Cel(rij, veld), waarde, Qt::EditRole);
  }
  // Asks the column's delegate for the text, since the words come from there and not from the
  // model: for type 1 the delegate turns the stored number into "Bestelling".
  QString Getoond(int rij, const char* veld) {
    auto* weergave = qobject_cast<QStyledItemDelegate*>(View().itemDelegateForColumn(Kolom(veld)));
    EXPECT_NE(weergave, nullptr) << veld;
    return weergave ? weergave->displayText(Cel(rij, veld).data(Qt::DisplayRole), QLocale()) : QString();
  }
  // The answer depends on the action of the current row, so a test has to stand on the right row
  // before it asks.
  bool BestandBewerkbaar() { return View().CanEdit(Kolom("file")); }

  std::unique_ptr<TInstellingenDialoog> dlg;
  qint64 verzonden = 0, betaald = 0;
};

// The four rules cover a full one, one without a file, one with every choice NULL, and one whose
// status number 9999 has no row in Status.
TEST_P(AutoActiesPagina, TheGridShowsTheRulesWithTheirWordsInTheSortOrder) {
  Regel(verzonden, 1, 2, QStringLiteral("adres.lbl"));
  Regel(betaald, 0, 5);
  Regel(QVariant(), QVariant(), QVariant());
  Regel(9999, 2, 4, QStringLiteral("bedankt.txt"));  // a status removed since

  TcxGridDBTableView& view = View();
  ASSERT_EQ(view.model()->rowCount(), 4);
  EXPECT_FALSE(view.ColumnVisible(QStringLiteral("id")));
  for (const auto& [veld, kop] :
       {std::pair{"sort", "Volgorde"}, {"state", "Status"}, {"type", "Type"}, {"action", "Actie"}, {"file", "Bestand"}})
    EXPECT_EQ(view.ColumnCaption(QString::fromLatin1(veld)), QString::fromLatin1(kop));
  // The arrow column stands between the status and the type, read-only.
  const QHeaderView* kop = view.horizontalHeader();
  // The column must be found before its place can be compared. Places are compared by visualIndex,
  // because the logical index does not tell where a column stands on the screen.
  ASSERT_GE(Kolom("pijl"), 0);
  EXPECT_EQ(kop->visualIndex(Kolom("pijl")), kop->visualIndex(Kolom("state")) + 1);
  EXPECT_EQ(kop->visualIndex(Kolom("type")), kop->visualIndex(Kolom("pijl")) + 1);
  EXPECT_FALSE(view.CanEdit(Kolom("pijl")));

  EXPECT_EQ(Getoond(0, "state"), QStringLiteral("Verzonden"));
  EXPECT_EQ(Getoond(0, "type"), QStringLiteral("Bestelling"));
  EXPECT_EQ(Getoond(0, "action"), QStringLiteral("Relatielabel afdrukken"));
  EXPECT_EQ(Getoond(1, "state"), QStringLiteral("Betaald"));
  EXPECT_EQ(Getoond(1, "type"), QStringLiteral("Offerte"));
  EXPECT_EQ(Getoond(1, "action"), QStringLiteral("Factuur mailen"));
  EXPECT_EQ(Getoond(2, "state"), QString());
  EXPECT_EQ(Getoond(2, "action"), QString());
  EXPECT_EQ(Getoond(3, "state"), QStringLiteral("9999")) << "a status that is gone shows its number";
  EXPECT_EQ(Getoond(3, "type"), QStringLiteral("Vervallen"));

  // The rules keep their order: the user does not sort them.
  EXPECT_EQ(kop->contextMenuPolicy(), Qt::NoContextMenu);
  EXPECT_TRUE(view.SortField().isEmpty());
  EXPECT_FALSE(view.Grouped());
}

TEST_P(AutoActiesPagina, ARuleEditedInTheGridIsPostedWhenTheUserLeavesItsRow) {
  Regel(verzonden, 0, 1);
  Regel(betaald, 1, 9);
  // The window is shown and node 550 chosen before a cell is edited, because the test looks for
  // the editor widget that really opens in the viewport.
  Venster().show();
  Venster().NodeKiezen(550);
  QApplication::processEvents();

  // The status chosen through the cell's own list: sorted on the text.
  TcxGridDBTableView& view = View();
  NaarRij(0);
  view.setCurrentIndex(Cel(0, "state"));
  view.edit(Cel(0, "state"));
  auto* lijst = view.viewport()->findChild<QComboBox*>(QStringLiteral("Lookup"));
  ASSERT_NE(lijst, nullptr);
  ASSERT_EQ(lijst->count(), 2);
  EXPECT_EQ(lijst->itemText(0), QStringLiteral("Betaald"));
  EXPECT_EQ(lijst->itemText(1), QStringLiteral("Verzonden"));
  // Setting the index from code does not make a QComboBox emit activated, which it sends for a
  // choice by the user. The signal is therefore emitted by hand, or the editor would not learn of
  // the choice.
  lijst->setCurrentIndex(0);
  emit lijst->activated(0);
  view.setCurrentIndex(Cel(0, "type"));  // the editor closes and commits
  QApplication::processEvents();
  ASSERT_TRUE(Kiezen(0, "type", 2));
  EXPECT_EQ(Regels()[0].state, QVariant(int(verzonden))) << "not posted while the row is being edited";

  // Leaving row 0 posts it. Both edits arrive together, status Betaald and type 2, and the
  // untouched action is still 1; row 1 must not have changed along with it.
  NaarRij(1);
  QApplication::processEvents();
  const QList<rRegel> regels = Regels();
  ASSERT_EQ(regels.size(), 2);
  EXPECT_EQ(regels[0].state, QVariant(int(betaald)));
  EXPECT_EQ(regels[0].type, QVariant(2));
  EXPECT_EQ(regels[0].action, QVariant(1));
  EXPECT_EQ(regels[1].state, QVariant(int(betaald)));
  EXPECT_EQ(regels[1].action, QVariant(9));

  // A row still being edited is posted by accepting.
  ASSERT_TRUE(Kiezen(1, "action", 5));
  ASSERT_TRUE(Venster().InstellingenToepassen());
  EXPECT_EQ(Regels()[1].action, QVariant(5));
  Venster().reject();
}

TEST_P(AutoActiesPagina, CancellingKeepsRowsAlreadyPostedAndDropsTheOneBeingEdited) {
  Regel(verzonden, 0, 1);
  Regel(betaald, 1, 9);
  Venster().show();
  Venster().NodeKiezen(550);
  // Row 0 goes from action 1 to 6 and is posted when row 1 becomes current. Row 1 goes from 9 to 3
  // but is never left, so the cancel drops the 3 and the database ends with 6 and 9.
  ASSERT_TRUE(Kiezen(0, "action", 6));
  NaarRij(1);  // posts the first
  ASSERT_TRUE(Kiezen(1, "action", 3));
  Venster().Button_Annuleren->click();
  EXPECT_FALSE(Venster().isVisible());
  const QList<rRegel> regels = Regels();
  ASSERT_EQ(regels.size(), 2);
  EXPECT_EQ(regels[0].action, QVariant(6));
  EXPECT_EQ(regels[1].action, QVariant(9));
  EXPECT_TRUE(Tabel().Active()) << "the data module's tables are open again";
  // Browse state shows that the dropped edit is gone from the table too, and will not be posted
  // later by a move to another row.
  EXPECT_EQ(Tabel().State(), dsBrowse);
  // The next show starts from what is stored.
  Venster().show();
  Venster().NodeKiezen(550);
  // Action 9 reads "Picklijst afdrukken", so the dropped 3 did not linger in the grid either.
  EXPECT_EQ(Getoond(1, "action"), QStringLiteral("Picklijst afdrukken"));
  Venster().reject();
}

TEST_P(AutoActiesPagina, ChangingTheActionFromLabelToInvoiceKeepsTheFileButMakesItReadOnly) {
  Regel(verzonden, 1, 2, QStringLiteral("adres.lbl"));
  Regel(betaald, 1, 1);
  View();
  NaarRij(1);
  EXPECT_FALSE(BestandBewerkbaar()) << "action 1 uses no file";
  NaarRij(0);
  EXPECT_TRUE(BestandBewerkbaar()) << "action 2 uses one";
  ASSERT_TRUE(Kiezen(0, "action", 1));
  EXPECT_FALSE(BestandBewerkbaar()) << "follows the action at once";
  // The refusal sits in the model as well: setData returns false even though no editor is
  // involved. That is why the stored name is still adres.lbl after the accept.
  EXPECT_FALSE(View().model()->setData(Cel(0, "file"), QStringLiteral("ander.lbl"), Qt::EditRole));
  ASSERT_TRUE(Venster().InstellingenToepassen());
  const rRegel r = Regels()[0];
  EXPECT_EQ(r.action, QVariant(1));
  EXPECT_EQ(r.file, QStringLiteral("adres.lbl"));
  // Mail (4) uses a file again.
  ASSERT_TRUE(Kiezen(0, "action", 4));
  EXPECT_TRUE(BestandBewerkbaar());
  ASSERT_TRUE(View().model()->setData(Cel(0, "file"), QStringLiteral("bedankt.txt"), Qt::EditRole));
  ASSERT_TRUE(Venster().InstellingenToepassen());
  EXPECT_EQ(Regels()[0].file, QStringLiteral("bedankt.txt"));
}

TEST_P(AutoActiesPagina, ANewRuleHasNothingChosenAndItsFileButtonChoosesAsItsActionNeeds) {
  Regel(verzonden, 1, 1);
  Venster().show();
  Venster().NodeKiezen(550);
  QApplication::processEvents();
  TcxGridDBTableView& view = View();

  Knop("Button_AutoActies_Nieuw").click();
  ASSERT_EQ(Tabel().State(), dsInsert);
  for (const char* veld : {"state", "type", "action", "file"})
    EXPECT_TRUE(Tabel().FieldByName(QString::fromLatin1(veld)).IsNull()) << veld;
  ASSERT_EQ(view.model()->rowCount(), 2);
  // The row is taken from the grid, as the new rule must be the current one; everything below
  // works on it by this number.
  const int nieuw = view.currentIndex().row();
  EXPECT_EQ(nieuw, 1) << "appended after the last rule";
  EXPECT_FALSE(BestandBewerkbaar()) << "no action: no file and no button";

  // Opens the editor of the new rule's file cell and returns the button inside it, or null when no
  // editor opened. The action belongs to that editor, so after the cell has been left it must be
  // fetched again.
  const auto knopBestand = [&]() -> QAction* {
    view.setCurrentIndex(Cel(nieuw, "file"));
    view.edit(Cel(nieuw, "file"));
    QApplication::processEvents();
    auto* edit = view.viewport()->findChild<QLineEdit*>();
    return edit ? edit->findChild<QAction*>(QStringLiteral("Button_Bestand")) : nullptr;
  };
  EXPECT_EQ(knopBestand(), nullptr) << "a read-only column opens no editor";

  // Mail: the chooser of stored mail texts, cancelled: nothing chosen.
  ASSERT_TRUE(Kiezen(nieuw, "state", int(betaald)));
  ASSERT_TRUE(Kiezen(nieuw, "action", 4));
  ASSERT_TRUE(BestandBewerkbaar());
  QAction* knop = knopBestand();
  ASSERT_NE(knop, nullptr);
  // The answer has to be ready before trigger(), because the chooser is a dialog that would
  // otherwise wait for a user.
  scope->AnswerForm(QDialog::Rejected);
  knop->trigger();
  EXPECT_EQ(scope->Forms().value(scope->Forms().size() - 1), QStringLiteral("MailVersturenOpenenOpslaanDialoog"));
  // The window takes the focus from the cell's editor, which hands its empty
  // text to the field: still no file.
  EXPECT_TRUE(Tabel().FieldByName("file").AsString().isEmpty());
  // Leaving the cell closes the editor, so that the next knopBestand opens a fresh one under the
  // new action.
  view.setCurrentIndex(Cel(nieuw, "state"));
  QApplication::processEvents();

  // Customer label: a layout of the customer-labels folder, by its name.
  const QString labels = GeefMapLabelsCustomers();
  ASSERT_TRUE(QDir(labels).exists()) << "made when missing";
  test::WriteFile(labels + "/klant groot.lbl", "label");
  ASSERT_TRUE(Kiezen(nieuw, "action", 2));
  scope->AnswerFileDialog({labels + "/klant groot.lbl"});
  knop = knopBestand();
  ASSERT_NE(knop, nullptr);
  knop->trigger();
  ASSERT_EQ(scope->FileDialogs().size(), 1);
  // Canonical paths are compared, so a link or another spelling of the same folder does not fail
  // the test.
  EXPECT_EQ(QDir(scope->FileDialogs().first().folder).canonicalPath(), QDir(labels).canonicalPath());
  EXPECT_TRUE(scope->FileDialogs().first().nameFilters.join(" ").contains("lbl", Qt::CaseInsensitive));
  // The dialog returned a full path; the field holds just the name within the labels folder.
  EXPECT_EQ(Tabel().FieldByName("file").AsString(), QStringLiteral("klant groot.lbl"));
  // A cancelled choice keeps what is there.
  scope->CancelFileDialog();
  knop->trigger();
  EXPECT_EQ(Tabel().FieldByName("file").AsString(), QStringLiteral("klant groot.lbl"));
  view.setCurrentIndex(Cel(nieuw, "state"));
  QApplication::processEvents();

  ASSERT_TRUE(Venster().InstellingenToepassen());
  const QList<rRegel> regels = Regels();
  ASSERT_EQ(regels.size(), 2);
  EXPECT_EQ(regels[1].state, QVariant(int(betaald)));
  // The type was never chosen and is stored as NULL, not as 0, which would mean Offerte.
  EXPECT_FALSE(regels[1].type.isValid());
  EXPECT_EQ(regels[1].action, QVariant(2));
  EXPECT_EQ(regels[1].file, QStringLiteral("klant groot.lbl"));
  // The new rule gets a higher sort number than the last one, which keeps it at the end when the
  // rules are read again.
  EXPECT_GT(regels[1].sort, regels[0].sort);
  Venster().reject();
}

TEST_P(AutoActiesPagina, UpAndDownMoveTheCurrentRuleOnePlaceAndNotPastEitherEnd) {
  Regel(verzonden, 0, 1);
  Regel(verzonden, 1, 2);
  Regel(betaald, 2, 3);
  const QList<int> begin = Volgorde();
  ASSERT_EQ(begin.size(), 3);
  // The ids are read back instead of assumed. Below, a, b and c stand for the rules with actions
  // 1, 2 and 3.
  const int a = begin[0], b = begin[1], c = begin[2];
  View();
  // Reads the current record of the table, not of the grid; the two are checked separately because
  // a move must leave both on the moved rule.
  const auto huidig = [&] { return int(Tabel().FieldByName("id").AsInteger()); };

  NaarRij(0);
  Knop("Button_AutoActies_Omhoog").click();
  EXPECT_EQ(Volgorde(), QList<int>({a, b, c})) << "the first rule stays first";
  EXPECT_EQ(huidig(), a);

  NaarRij(1);
  Knop("Button_AutoActies_Omhoog").click();
  EXPECT_EQ(Volgorde(), QList<int>({b, a, c}));
  EXPECT_EQ(huidig(), b) << "the moved rule stays the current one";
  EXPECT_EQ(View().currentIndex().row(), 0) << "and the grid stands on it";

  // Rule b is still current, so both clicks move it: b, a, c becomes a, b, c and then a, c, b. If
  // the current record stayed at its old place, the second click would move another rule.
  Knop("Button_AutoActies_Omlaag").click();
  Knop("Button_AutoActies_Omlaag").click();
  EXPECT_EQ(Volgorde(), QList<int>({a, c, b}));
  Knop("Button_AutoActies_Omlaag").click();
  EXPECT_EQ(Volgorde(), QList<int>({a, c, b})) << "the last rule stays last";
  // The sort numbers run 1, 2, 3 and the rules keep their contents.
  const QList<rRegel> regels = Regels();
  EXPECT_EQ(regels[0].sort, 1);
  EXPECT_EQ(regels[2].sort, 3);
  EXPECT_EQ(regels[2].action, QVariant(2));

  // A rule being edited is posted before it moves.
  NaarRij(1);
  ASSERT_TRUE(Kiezen(1, "action", 7));
  Knop("Button_AutoActies_Omhoog").click();
  // Row 1 held c in the order a, c, b, so one step up gives c, a, b, and the 7 chosen just before
  // travels with it.
  EXPECT_EQ(Volgorde(), QList<int>({c, a, b}));
  EXPECT_EQ(Regels()[0].action, QVariant(7));
}

TEST_P(AutoActiesPagina, DeletingAsksThroughTheCheckedDeleteAndNoKeepsTheRule) {
  Regel(verzonden, 0, 1);
  Regel(betaald, 1, 2);
  const QList<int> begin = Volgorde();
  View();
  NaarRij(1);

  // Prepares the answer to the question the button is about to ask: false for no, true for yes. It
  // must come before the click.
  test::VerwijderVraagBeantwoorden(*scope, false);
  Knop("Button_AutoActies_Verwijderen").click();
  EXPECT_EQ(Volgorde(), begin) << "\"&Nee\" keeps the rule";
  EXPECT_EQ(scope->Forms(), QStringList({"VerwijderUitDB_OrdDialoog"}));
  EXPECT_EQ(VerwijderUitDB_OrdDialoog->ItemToDelete, tItemsToDelete::AutoActions);

  test::VerwijderVraagBeantwoorden(*scope, true);
  Knop("Button_AutoActies_Verwijderen").click();
  EXPECT_EQ(Volgorde(), QList<int>({begin[0]}));
  EXPECT_EQ(View().model()->rowCount(), 1);

  // A new rule not posted yet goes without a question.
  Knop("Button_AutoActies_Nieuw").click();
  ASSERT_EQ(Tabel().State(), dsInsert);
  Knop("Button_AutoActies_Verwijderen").click();
  EXPECT_EQ(Tabel().State(), dsBrowse);
  EXPECT_EQ(Volgorde(), QList<int>({begin[0]}));
  // Still two forms, one for each delete that was asked; dropping the unposted rule added none.
  EXPECT_EQ(scope->Forms().size(), 2);
}

TEST_P(AutoActiesPagina, TheTableIsOpenedByTheLoadWhileTheDataModuleIsClosed) {
  Regel(verzonden, 0, 1);
  Regel(betaald, 1, 2);
  // Closes the data module's tables, so the load has to open this one itself before the grid can
  // show rows.
  admin.DataMod().BestandenSluiten(false);
  ASSERT_FALSE(Tabel().Active());
  Venster();
  EXPECT_TRUE(Tabel().Active());
  EXPECT_EQ(View().model()->rowCount(), 2);
  EXPECT_EQ(Getoond(1, "state"), QStringLiteral("Betaald"));
  // A rule written by another workstation shows at the next load.
  Regel(verzonden, 2, 4);
  // The insert went through SQL past the table, so the grid learns of the third rule from this
  // load.
  Venster().InstellingenLaden(false);
  EXPECT_EQ(View().model()->rowCount(), 3);
}

// Runs each TEST_P above once on SQLite and once on PostgreSQL, with the engine's name in the test
// name. The two AutoActieWaarden tests need no database and run once.
INSTANTIATE_TEST_SUITE_P(Engines, AutoActiesPagina, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
