// The program's table and query classes: the report of a failed open, the
// duplicate-key report of Post, the Tag of Locate, and the plain routines
// that run SQL on the administration's database.
#include <gtest/gtest.h>

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DbDatabase.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestDatabase.h"

#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

using namespace brevanto;
using brevanto::test::TDatabaseTest;
using brevanto::test::TScriptedPresenterScope;

namespace {

// TDbSchema::Parse reads this text and SetUp creates one table for each TABLE block. The
// duplicate-key and locking tests rely on the two-column key of Standaardmaten: (1, 'XL') and (1,
// 'XXL') can stand side by side, a second (1, 'XL') cannot. Nummer of Werknemers is handed out by
// the engine, so tests that name a number count on the order of insertion.
const char* kSchema = R"(
TABLE Werknemers
  Nummer     INTEGER IDENTITY
  Inlognaam  VARCHAR(50)
  Barcode    VARCHAR(40)
  Actief     BOOLEAN DEFAULT TRUE
  KEY Nummer
  UNIQUE INDEX InlognaamIdx (Inlognaam)

TABLE Standaardmaten
  Artikelgroep INTEGER
  Maat         VARCHAR(40)
  Omschrijving VARCHAR(50)
  KEY Artikelgroep, Maat
)";

// The program's message texts in Dutch, as the message dialog reads them.
class TMessageTexts {
 public:
  // The language setting is stored before the internationaliser is made, so the message texts are
  // Dutch from the first dialog on.
  TMessageTexts() {
    test::InstallShippedFiles();
    LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("N"));
    InternationaliseerderAanmaken();
  }
  // Releases the internationaliser and drops the cached settings, so that the language code stored
  // above does not linger into a later test.
  ~TMessageTexts() {
    InternationaliseerderVrijgeven();
    LokaleIniCacheWissen();
  }
};

// The administration's database of a test, under the name every table and
// query of the program looks for.
class CompanyDbTest : public TDatabaseTest {
 protected:
  // Two connections lead to the same test database: Db() creates the tables and lets a test write
  // or check rows directly, while company_ is the one the program's own classes find by name.
  void SetUp() override {
    TDatabaseTest::SetUp();
    // A failed ASSERT in the base class only returns from that function, so without this check the
    // lines below would go on with a database that may not be there.
    if (HasFatalFailure())
      return;
    const TDbSchema schema = TDbSchema::Parse(QString::fromUtf8(kSchema));
    for (const auto& t : schema.Tables())
      Db().CreateTable(t);
    // Opened only after the tables exist, with the same parameters as the test's own connection.
    company_ = std::make_unique<TDbDatabase>(QString::fromLatin1(kCompanyDatabaseName));
    company_->SetParams(Params());
    company_->Open();
    started_.clear();
    // The starter is replaced by one that only notes the folder, so no real tool runs. It captures
    // this fixture, which is why TearDown has to put the previous one back before the fixture is
    // destroyed.
    previousStarter_ = SetDiskSpaceToolStarter([this](const QString& folder) { started_ << folder; });
  }
  // The program's connection is closed before the base class clears up the database beneath it.
  void TearDown() override {
    SetDiskSpaceToolStarter(previousStarter_);
    company_.reset();
    TDatabaseTest::TearDown();
  }

  // at(i) requires a valid index, so a test asserts the number of dialogs before it calls this.
  const rMessageDialogRequest& Shown(int i = 0) { return (*presenter_).Dialogs().at(i); }

  // Members are built in this order and destroyed in reverse, so the presenter exists before the
  // texts are loaded and outlasts them.
  TScriptedPresenterScope presenter_;
  TMessageTexts texts_;
  std::unique_ptr<TDbDatabase> company_;
  QStringList started_;
  TDiskSpaceToolStarter previousStarter_;
};

}  // namespace

// Each case throws its error from BeforeOpen, which makes a failure such as a full disk repeatable
// on both engines. What is checked is the reaction of Open: the dialog, its text, the disk space
// tool and the closed dataset.
TEST_P(CompanyDbTest, OpenReportsFailuresByKindAndLeavesTheDatasetClosed) {
  struct Case {
    const char* name;
    std::function<void()> fail;
    // True runs the case twice, with TMBQuery and with TMBPagedQuery; false runs it once, with
    // TMBTable.
    bool query;
    int answer;           // button pressed, -2 when no dialog is expected
    QString footer;       // "Msg 30745", or empty for a message of its own text
    QString instruction;  // expected text of a message of its own text
    // How often the disk space tool must have been started: 1 for the full disk answered with 100,
    // 0 in the other cases, the full disk answered with 101 included.
    int toolsStarted;
  };
  // The two unreachable cases throw the same error and differ only in the dataset: a query stays
  // silent, a table shows the engine's text.
  const Case cases[] = {
      {"damaged table",
       [] { throw EDatabaseError(dbeDamaged, QStringLiteral("Corrupt index")); },
       false,
       100,
       QStringLiteral("Msg 30745"),
       {},
       0},
      {"full disk, no",
       [] { throw EDatabaseError(dbeDiskFull, QStringLiteral("Insufficient disk space")); },
       false,
       101,
       QStringLiteral("Msg 30747"),
       {},
       0},
      {"full disk, yes",
       [] { throw EDatabaseError(dbeDiskFull, QStringLiteral("Insufficient disk space")); },
       true,
       100,
       QStringLiteral("Msg 30747"),
       {},
       1},
      {"unreachable, query",
       [] { throw EDatabaseError(dbeCannotConnect, QStringLiteral("no server")); },
       true,
       -2,
       {},
       {},
       0},
      {"unreachable, table",
       [] { throw EDatabaseError(dbeCannotConnect, QStringLiteral("no server")); },
       false,
       100,
       {},
       QStringLiteral("no server"),
       0},
      // The code decides, not the words: "corrupt" in a text is a plain message.
      {"other engine error",
       [] { throw EDatabaseError(dbeGeneral, QStringLiteral("corrupt words")); },
       false,
       100,
       {},
       QStringLiteral("corrupt words"),
       0},
      {"other failure", [] { throw std::runtime_error("boom"); }, true, 100, {}, QStringLiteral("boom"), 0},
  };
  // A query's rule holds for the queries read whole and for a window's
  // paged list alike.
  for (const Case& c : cases) {
    for (const bool paged : c.query ? QList<bool>{false, true} : QList<bool>{false}) {
      SCOPED_TRACE(std::string(c.name) + (paged ? " (paged list)" : ""));
      (*presenter_).Clear();
      // Started folders pile up over the cases otherwise, and the count at the end of the round
      // would include those of earlier ones.
      started_.clear();
      // The answer has to be queued before Open, because the dialog comes up inside that call. A
      // silent case queues none.
      if (c.answer != -2)
        presenter_->AnswerButton(c.answer);
      // Holds whichever dataset was opened, for the shared checks below. Open is called on the
      // concrete type before the move into ds, since a call through TDataSet would let the
      // exception out, as the end of this test shows.
      std::unique_ptr<TDataSet> ds;
      if (c.query && paged) {
        auto q = std::make_unique<TMBPagedQuery>();
        q->SetStatement(QStringLiteral("SELECT Nummer, Inlognaam FROM Werknemers"));
        q->SetKeyFields({QStringLiteral("Nummer")});
        q->BeforeOpen = [&](TDataSet&) { c.fail(); };
        q->Open();
        ds = std::move(q);
      } else if (c.query) {
        auto q = std::make_unique<TMBQuery>();
        q->SetSQL(QStringLiteral("SELECT * FROM Werknemers"));
        q->BeforeOpen = [&](TDataSet&) { c.fail(); };
        q->Open();
        ds = std::move(q);
      } else {
        auto t = std::make_unique<TMBTable>();
        t->SetTableName(QStringLiteral("Werknemers"));
        t->BeforeOpen = [&](TDataSet&) { c.fail(); };
        t->Open();
        ds = std::move(t);
      }
      EXPECT_FALSE(ds->Active());
      if (c.answer == -2) {
        EXPECT_TRUE((*presenter_).Dialogs().isEmpty());
      } else {
        // Stops here when no dialog came, because Shown() would otherwise read past the end of the
        // list.
        ASSERT_EQ((*presenter_).Dialogs().size(), 1);
        // For a message of its own text the expected footer is empty, so this also proves that no
        // message number was shown.
        EXPECT_EQ(Shown().footer, c.footer);
        if (!c.instruction.isEmpty()) {
          EXPECT_EQ(Shown().instruction, c.instruction);
        }
      }
      EXPECT_EQ(started_.size(), c.toolsStarted);
    }
  }
  // A paged list whose statement the engine refuses is reported with the
  // engine's text and stays closed; one that opens is active.
  {
    (*presenter_).Clear();
    presenter_->AnswerButton(100);
    TMBPagedQuery q;
    // GeenVeld is not a column of Werknemers, so here the refusal comes from the engine itself and
    // not from a handler.
    q.SetStatement(QStringLiteral("SELECT Nummer, GeenVeld FROM Werknemers"));
    q.SetKeyFields({QStringLiteral("Nummer")});
    q.Open();
    EXPECT_FALSE(q.Active());
    EXPECT_EQ((*presenter_).Dialogs().size(), 1);
    // The same object is used again: a failed open must not keep it from opening with a good
    // statement.
    q.SetStatement(QStringLiteral("SELECT Nummer, Inlognaam FROM Werknemers"));
    q.Open();
    EXPECT_TRUE(q.Active());
  }
  // Opened through the dataset class itself, the failure reaches the caller.
  TMBTable t;
  t.SetTableName(QStringLiteral("Werknemers"));
  t.BeforeOpen = [](TDataSet&) { throw EDatabaseError(dbeDamaged, QStringLiteral("Corrupt")); };
  // The cast selects the Open of the base class. The reporting belongs to the Open of TMBTable, so
  // code that holds a plain TDataSet has to catch the error itself.
  EXPECT_THROW(static_cast<TDataSet&>(t).Open(), EDatabaseError);
}

TEST_P(CompanyDbTest, ADuplicateKeyIsReportedAndTheRecordStaysPending) {
  // Written over the test's own connection, so the table meets a row it did not post itself.
  Db().Execute(QStringLiteral("INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (1, 'XL')"));
  TMBTable t;
  t.SetTableName(QStringLiteral("Standaardmaten"));
  t.Open();
  ASSERT_TRUE(t.Active());
  t.Append();
  t.FieldByName(QStringLiteral("Artikelgroep")).SetAsInteger(1);
  // Lower case on purpose: "xl" collides with the stored 'XL', so the key compares without regard
  // to case.
  t.FieldByName(QStringLiteral("Maat")).SetAsString(QStringLiteral("xl"));
  presenter_->AnswerButton(100);
  // Returns normally although nothing was stored; the caller can tell only from the state, which
  // is still dsInsert.
  t.Post();
  ASSERT_EQ((*presenter_).Dialogs().size(), 1);
  EXPECT_EQ(Shown().footer, QStringLiteral("Msg 30753"));
  EXPECT_EQ(t.State(), dsInsert);
  // A move would post the record again: the report comes again and the move stops.
  presenter_->AnswerButton(100);
  // EAbort ends the move without a further message, as the report has already been shown.
  EXPECT_THROW(t.Next(), EAbort);
  EXPECT_EQ(t.State(), dsInsert);
  // The pending record can be corrected and posted as it is, without a new Append. With the row
  // inserted at the start that makes two records, XL and XXL.
  t.FieldByName(QStringLiteral("Maat")).SetAsString(QStringLiteral("XXL"));
  t.Post();
  EXPECT_EQ(t.State(), dsBrowse);
  EXPECT_EQ(t.RecordCount(), 2);
  // With NoPostError the same post raises.
  t.NoPostError = true;
  t.Append();
  t.FieldByName(QStringLiteral("Artikelgroep")).SetAsInteger(1);
  t.FieldByName(QStringLiteral("Maat")).SetAsString(QStringLiteral("XL"));
  try {
    t.Post();
    // Without this line a post that wrongly succeeds would skip the catch block and its check.
    ADD_FAILURE() << "the duplicate was posted";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), dbeDuplicateKey);
  }
  EXPECT_EQ(t.State(), dsInsert);
  // Still the two dialogs of before, one from Post and one from Next: the raised error showed
  // none.
  EXPECT_EQ((*presenter_).Dialogs().size(), 2);
}

// Another workstation (a second process) writes the same record and keeps
// its transaction open: the post waits a few seconds under the busy cursor,
// fails with the locked code for the application's handler, keeps the record
// in its insert state, and goes through once the other write has ended.
TEST_P(CompanyDbTest, ABusyPostWaitsUnderTheBusyCursorAndCanBeRepeated) {
  test::TOtherWriter other(Params(), QStringLiteral("INSERT INTO Standaardmaten (Artikelgroep, Maat) VALUES (1, 'XL')"),
                           /*commit=*/false);
  // The other process must have its write open before the post starts, or there would be nothing
  // to wait for.
  ASSERT_TRUE(other.Holds());
  TMBTable t;
  t.SetTableName(QStringLiteral("Standaardmaten"));
  t.Open();
  bool busyWhileWaiting = false;
  // Samples the cursor at the moment the post fails. The action is left as it was, so the
  // exception still reaches the caller below.
  t.OnPostError = [&](TDataSet&, const EDatabaseError&, tDataAction&) { busyWhileWaiting = BusyCursorShown(); };
  t.Append();
  t.FieldByName(QStringLiteral("Artikelgroep")).SetAsInteger(1);
  t.FieldByName(QStringLiteral("Maat")).SetAsString(QStringLiteral("XL"));
  // Stays 0 when Post does not throw, which then fails the comparison with dbeLocked.
  int code = 0;
  try {
    t.Post();
  } catch (const EDatabaseError& e) {
    code = e.ErrorCode();
  }
  EXPECT_EQ(code, dbeLocked);
  EXPECT_TRUE(busyWhileWaiting);
  EXPECT_FALSE(BusyCursorShown());
  EXPECT_EQ(t.State(), dsInsert);
  // Ends the other write, which was started without a commit. Its row is therefore gone, the same
  // key is free again, and the count below is 1 instead of the post being a duplicate.
  ASSERT_TRUE(other.Release());
  t.Post();
  EXPECT_EQ(t.State(), dsBrowse);
  EXPECT_EQ(Db().Execute(QStringLiteral("SELECT count(*) FROM Standaardmaten WHERE Maat = 'XL'")).Scalar().ToInt64(),
            1);
}

// Tag goes from 0 to 1 through the call to Locate itself, whatever its result.
TEST_P(CompanyDbTest, LocateMarksTheTableAlsoWhenNothingIsFound) {
  TMBTable t;
  t.SetTableName(QStringLiteral("Werknemers"));
  t.Open();
  EXPECT_EQ(t.Tag, 0);
  EXPECT_FALSE(t.Locate(QStringLiteral("Inlognaam"), {QStringLiteral("niemand")}));
  EXPECT_EQ(t.Tag, 1);
}

TEST_P(CompanyDbTest, RoutinesBindEveryValue) {
  // Holds a quote, a semicolon and a comment sign, so it would change the statement if it were
  // pasted into the SQL text instead of bound.
  const QString nasty = QStringLiteral("x' OR '1'='1; DROP TABLE Werknemers; --");
  // The engine numbers the rows in this order: 1 is the awkward name with barcode 123, 2 is piet
  // with barcode 456. The lookups below count on those numbers.
  Db().Execute(QStringLiteral("INSERT INTO Werknemers (Inlognaam, Barcode) VALUES (?, '123'), ('piet', '456')"),
               {nasty});
  EXPECT_TRUE(RecordExists(QStringLiteral("Werknemers"), QStringLiteral("Inlognaam"), nasty, true));
  EXPECT_FALSE(RecordExists(QStringLiteral("Werknemers"), QStringLiteral("Inlognaam"), QStringLiteral("x"), true));
  // An empty second field ignores the second value and its flag.
  EXPECT_TRUE(RecordExists(QStringLiteral("Werknemers"), QStringLiteral("Inlognaam"), QStringLiteral("PIET"), true,
                           QString(), QStringLiteral("not a number"), false));
  // With a second field given both conditions must hold on the same row: piet is number 2, so "2"
  // finds him and "1" in the next check does not. The last flag is false because Nummer is a
  // number and not text.
  EXPECT_TRUE(RecordExists(QStringLiteral("Werknemers"), QStringLiteral("Inlognaam"), QStringLiteral("piet"), true,
                           QStringLiteral("Nummer"), QStringLiteral("2"), false));
  EXPECT_FALSE(RecordExists(QStringLiteral("Werknemers"), QStringLiteral("Inlognaam"), QStringLiteral("piet"), true,
                            QStringLiteral("Nummer"), QStringLiteral("1"), false));
  // The field to return comes before the field to search: this asks for the Nummer of the row
  // whose Barcode is 456.
  EXPECT_EQ(LookupFieldValue(QStringLiteral("Werknemers"), QStringLiteral("Nummer"), QStringLiteral("Barcode"),
                             QStringLiteral("456"), true),
            "2");
  EXPECT_EQ(LookupFieldValue(QStringLiteral("Werknemers"), QStringLiteral("Inlognaam"), QStringLiteral("Nummer"),
                             QStringLiteral("1"), false),
            nasty);
  // No matching row gives an empty string and no exception.
  EXPECT_EQ(LookupFieldValue(QStringLiteral("Werknemers"), QStringLiteral("Inlognaam"), QStringLiteral("Nummer"),
                             QStringLiteral("99"), false),
            QString());
  // A table name cannot be bound as a parameter, so a name that is more than a name has to be
  // refused with an error.
  EXPECT_THROW(LookupFieldValue(QStringLiteral("Werknemers; DROP TABLE x"), QStringLiteral("a"), QStringLiteral("b"),
                                QStringLiteral("1"), false),
               EDatabaseError);
  EXPECT_EQ(Db().Execute(QStringLiteral("SELECT count(*) FROM Werknemers")).Scalar().ToInt64(), 2);

  auto q = OpenCompanyQuery(QStringLiteral("SELECT Inlognaam FROM Werknemers ORDER BY Nummer"));
  ASSERT_TRUE(q->Active());
  EXPECT_EQ(q->RecordCount(), 2);
}

TEST_P(CompanyDbTest, StatementsRunHereOrOnAPoolThread) {
  // The count before is the yardstick: a statement that fails must give back the busy cursor it
  // took, or it would stay on.
  const int busyBefore = BusyCursorCount();
  EXPECT_THROW(ExecCompanySql(QStringLiteral("UPDATE Nergens SET a = 1")), EDatabaseError);
  EXPECT_EQ(BusyCursorCount(), busyBefore);
  ExecCompanySql(QStringLiteral("INSERT INTO Werknemers (Inlognaam) VALUES ('jan')"));
  // A failing statement on the pool thread returns normally, after it ended.
  MBQuery_Admin_ExecSQLInThread(QStringLiteral("UPDATE Nergens SET a = 1"));
  EXPECT_EQ(BusyCursorCount(), busyBefore);
  // The row is read back straight after the call, so the call must not return before the pool
  // thread is done.
  MBQuery_Admin_ExecSQLInThread(QStringLiteral("UPDATE Werknemers SET Barcode = 'draad' WHERE Inlognaam = 'jan'"));
  EXPECT_EQ(Db().Execute(QStringLiteral("SELECT Barcode FROM Werknemers")).Scalar().ToText(), "draad");
}

// The TEST_P tests above run only through this instantiation, once for each engine.
BREVANTO_ON_BOTH_ENGINES(CompanyDbTest);

// Real failures of the engines, without injection.
class CompanyDbFailureTest : public ::testing::Test {
 protected:
  TScriptedPresenterScope presenter_;
  TMessageTexts texts_;
};

TEST_F(CompanyDbFailureTest, ADamagedDatabaseFileIsReportedAsDamaged) {
  QTemporaryDir dir;
  const QString file = dir.path() + QStringLiteral("/db.sqlite");
  // 8192 bytes of 'x' lack the header of an SQLite file, so the engine refuses it as soon as it
  // reads it.
  test::WriteFile(file, QByteArray(8192, 'x'));
  TDbDatabase db(QString::fromLatin1(kCompanyDatabaseName));
  TDbConnectionParams p;
  p.file = file;
  db.SetParams(p);
  presenter_->AnswerButton(100);
  TMBTable t;
  t.SetTableName(QStringLiteral("Werknemers"));
  // The database has its parameters but was not opened, so the damage comes to light within this
  // call.
  t.Open();
  EXPECT_FALSE(t.Active());
  ASSERT_EQ((*presenter_).Dialogs().size(), 1);
  EXPECT_EQ((*presenter_).Dialogs()[0].footer, QStringLiteral("Msg 30745"));
}

TEST_F(CompanyDbFailureTest, AnUnreachableServerIsSilentForAQueryAndShownForATable) {
  TDbDatabase db(QString::fromLatin1(kCompanyDatabaseName));
  TDbConnectionParams p;
  p.engine = dePostgreSQL;
  p.host = QStringLiteral("127.0.0.1");
  p.port = 1;  // nothing listens there
  p.database = QStringLiteral("nergens");
  p.user = QStringLiteral("niemand");
  // Keeps the test short on a machine where the connection is not refused at once.
  p.connectTimeoutSeconds = 2;
  db.SetParams(p);
  TMBQuery q;
  q.SetSQL(QStringLiteral("SELECT 1"));
  // No answer is queued for this open, as no dialog may come; the one for the table is queued only
  // after that has been checked.
  q.Open();
  EXPECT_FALSE(q.Active());
  EXPECT_TRUE((*presenter_).Dialogs().isEmpty());
  presenter_->AnswerButton(100);
  TMBTable t;
  t.SetTableName(QStringLiteral("Werknemers"));
  t.Open();
  EXPECT_FALSE(t.Active());
  ASSERT_EQ((*presenter_).Dialogs().size(), 1);
  EXPECT_TRUE((*presenter_).Dialogs()[0].instruction.contains(QLatin1String("cannot be reached")));
}
