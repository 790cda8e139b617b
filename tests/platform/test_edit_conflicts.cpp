// Two workstations editing one row never lose an update: an edit starts from
// the row as stored, PostgreSQL locks the row for the edit, and an SQLite post
// writes only over the row its edit began from. Each workstation is a
// connection of its own here; the test in tests/shell does the same with a
// second process.
#include <gtest/gtest.h>

#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbTable.h"
#include "support/core/U_TestDatabase.h"

using namespace brevanto;
using brevanto::test::TDatabaseTest;

namespace {

class EditConflictTest : public TDatabaseTest {
 protected:
  void SetUp() override {
    TDatabaseTest::SetUp();
    if (HasFatalFailure())
      return;
    Db().CreateTable(TDbSchema::Parse(QStringLiteral("TABLE Voorraad\n Nummer INTEGER\n Aantal INTEGER\n "
                                                     "Notitie VARCHAR(40)\n Bedrag DECIMAL(19,4)\n Gezien TIMESTAMP\n"
                                                     " KEY Nummer\n"))
                         .Tables()
                         .first());
    for (int n = 1; n <= 3; ++n)
      Db().Execute(QStringLiteral("INSERT INTO Voorraad (Nummer, Aantal, Notitie, Bedrag) VALUES (?, 10, NULL, ?)"),
                   {n, TDbValue::Decimal(12500)});
    for (const char* name : {"A", "B"}) {
      auto db = std::make_unique<TDbDatabase>(QStringLiteral("Werkplek%1_%2").arg(name).arg(quintptr(this)));
      db->SetParams(Params());
      db->Open();
      databases_.push_back(std::move(db));
    }
  }
  void TearDown() override {
    tables_.clear();
    databases_.clear();
    TDatabaseTest::TearDown();
  }

  // A table of workstation 0 (A) or 1 (B), open and on row nummer.
  TDbTable& Open(int workstation, int nummer = 1) {
    auto t = std::make_unique<TDbTable>(databases_[workstation].get());
    t->SetTableName(QStringLiteral("Voorraad"));
    t->Open();
    EXPECT_TRUE(t->Locate(QStringLiteral("Nummer"), {nummer}));
    tables_.push_back(std::move(t));
    return *tables_.back();
  }
  TDbConnection& Conn(int workstation) { return databases_[workstation]->Connection(); }
  qint64 Stored(int nummer, const char* column = "Aantal") {
    return Db()
        .Execute(QStringLiteral("SELECT %1 FROM Voorraad WHERE Nummer = ?").arg(QLatin1String(column)), {nummer})
        .Scalar()
        .ToInt64();
  }
  static int CodeOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const EDatabaseError& e) {
      return e.ErrorCode();
    }
    return 0;
  }
  static void Take(TDbTable& t, int delta) {
    t.Edit();
    t.FieldByName(QStringLiteral("Aantal")).SetAsInteger(t.FieldByName(QStringLiteral("Aantal")).AsInteger() + delta);
  }

  std::vector<std::unique_ptr<TDbDatabase>> databases_;
  std::vector<std::unique_ptr<TDbTable>> tables_;
};

}  // namespace

// B opened the table before A took one off: B's edit starts from 9, and its
// post leaves 8.
TEST_P(EditConflictTest, AnEditStartsFromTheStoredRow) {
  TDbTable& b = Open(1);
  TDbTable& a = Open(0);
  EXPECT_EQ(b.FieldByName(QStringLiteral("Aantal")).AsInteger(), 10);
  Take(a, -1);
  a.Post();
  Take(b, -1);
  EXPECT_EQ(b.FieldByName(QStringLiteral("Aantal")).AsInteger(), 8);
  b.Post();
  EXPECT_EQ(Stored(1), 8);
  EXPECT_EQ(b.FieldByName(QStringLiteral("Aantal")).AsInteger(), 8);
  // A row deleted in the meantime cannot be edited.
  TDbTable& b2 = Open(1, 2);
  Conn(0).Execute(QStringLiteral("DELETE FROM Voorraad WHERE Nummer = 2"));
  EXPECT_EQ(CodeOf([&] { b2.Edit(); }), dbeRecordChanged);
  EXPECT_EQ(b2.State(), dsBrowse);
}

// Both edit at once: on PostgreSQL the second edit is refused while the first
// holds the row; on SQLite the second post finds the row changed.
TEST_P(EditConflictTest, TheSecondOfTwoEditsNeverOverwritesTheFirst) {
  TDbTable& a = Open(0);
  TDbTable& b = Open(1);
  Take(a, -1);
  if (Engine() == dePostgreSQL) {
    EXPECT_EQ(CodeOf([&] { b.Edit(); }), dbeLocked);
    EXPECT_EQ(b.State(), dsBrowse);
    a.Post();
    Take(b, -1);
    b.Post();
    EXPECT_EQ(Stored(1), 8);
    // A cancel frees the row as well.
    Take(a, -5);
    EXPECT_EQ(CodeOf([&] { b.Edit(); }), dbeLocked);
    a.Cancel();
    Take(b, -1);
    b.Post();
    EXPECT_EQ(Stored(1), 7);
  } else {
    Take(b, -3);
    a.Post();
    EXPECT_EQ(CodeOf([&] { b.Post(); }), dbeRecordChanged);
    EXPECT_EQ(b.State(), dsEdit) << "the record stays in edit";
    EXPECT_EQ(Stored(1), 9);
    b.Cancel();
    Take(b, -1);
    b.Post();
    EXPECT_EQ(Stored(1), 8);
  }
}

// A row nobody else touched posts without a conflict, whatever it holds: a
// NULL, an amount the engine computed, a time stamp written by SQL.
TEST_P(EditConflictTest, AnUntouchedRowNeverConflicts) {
  Db().Execute(QStringLiteral("UPDATE Voorraad SET Bedrag = Bedrag * 3 * 1.21 / 7, Gezien = CURRENT_TIMESTAMP"));
  TDbTable& a = Open(0);
  EXPECT_TRUE(a.FieldByName(QStringLiteral("Notitie")).IsNull());
  Take(a, 2);
  a.Post();
  EXPECT_EQ(Stored(1), 12);
  a.Edit();
  a.FieldByName(QStringLiteral("Notitie")).SetAsString(QStringLiteral("geteld"));
  a.Post();
  EXPECT_EQ(Db().Execute(QStringLiteral("SELECT Notitie FROM Voorraad WHERE Nummer = 1")).Scalar().ToText(), "geteld");
}

// Several records of one connection in edit at once (a sale and its lines):
// neither a post of one, nor a write outside a transaction, nor the caller's
// own transaction ends the lock another still holds, and each of those
// writes is visible to other workstations at once.
TEST_P(EditConflictTest, OnePostOrTransactionNeverEndsAnotherRecordsLock) {
  TDbTable& kop = Open(0, 1);
  TDbTable& regel = Open(0, 2);
  TDbTable& ander = Open(1, 2);
  Take(kop, -1);
  Take(regel, -2);
  const auto regelVrij = [&] {
    const int code = CodeOf([&] { ander.Edit(); });
    if (code == 0)
      ander.Cancel();
    return code == 0;
  };
  kop.Post();
  EXPECT_EQ(Stored(1), 9) << "the post is visible to others at once";
  Conn(0).Execute(QStringLiteral("UPDATE Voorraad SET Aantal = 4 WHERE Nummer = 3"));
  EXPECT_EQ(Stored(3), 4) << "a write outside a transaction is visible to others at once";
  Conn(0).StartTransaction();
  Conn(0).Execute(QStringLiteral("UPDATE Voorraad SET Aantal = 5 WHERE Nummer = 3"));
  Conn(0).Commit();
  EXPECT_EQ(Stored(3), 5);
  Conn(0).StartTransaction();
  Conn(0).Execute(QStringLiteral("UPDATE Voorraad SET Aantal = 6 WHERE Nummer = 3"));
  Conn(0).Rollback();
  EXPECT_EQ(Stored(3), 5);
  if (Engine() == dePostgreSQL) {
    EXPECT_FALSE(regelVrij()) << "the line is still held";
  }
  // A post inside the caller's transaction waits for its commit.
  Conn(0).StartTransaction();
  regel.Post();
  Conn(0).Commit();
  EXPECT_EQ(Stored(2), 8);
  EXPECT_TRUE(regelVrij());
  EXPECT_FALSE(Conn(0).InTransaction());
}

// The transaction that holds a record's lock is the layer's: the caller has
// none until it starts one, which then takes in the record's post.
TEST_P(EditConflictTest, ARecordInEditIsNoTransactionOfTheCallers) {
  TDbTable& t = Open(0, 1);
  EXPECT_FALSE(Conn(0).InCallerTransaction());
  Take(t, -1);
  EXPECT_EQ(Conn(0).InTransaction(), Engine() == dePostgreSQL) << "the lock's own transaction";
  EXPECT_FALSE(Conn(0).InCallerTransaction());
  Conn(0).StartTransaction();
  EXPECT_TRUE(Conn(0).InCallerTransaction());
  t.Post();
  Conn(0).Rollback();
  EXPECT_EQ(Stored(1), 10) << "the post belonged to the caller's transaction";
  EXPECT_FALSE(Conn(0).InCallerTransaction());
  EXPECT_FALSE(Conn(0).InTransaction());
}

// Inside a write transaction whose edit read took the row (PostgreSQL's
// lock, SQLite's writer lock), nobody else can change it until the
// transaction ends: the post writes without reading the row again. The
// row is read again, and a change caught, wherever that hold may have
// lapsed.
TEST_P(EditConflictTest, APostInsideTheTransactionThatHoldsTheRowWritesWithoutReadingIt) {
  QStringList gezien;
  Conn(0).SetStatementHook([&](const QString& sql, const TDbResult&) { gezien << sql.simplified(); });
  const auto postStatements = [&](TDbTable& t) {
    gezien.clear();
    t.Post();
    return gezien;
  };
  TDbTable& a = Open(0, 1);
  TDbTable& rij2 = Open(0, 2);
  Conn(0).StartTransaction();
  Take(a, -1);
  // A sibling dataset of the same connection writing another row leaves
  // the hold as it is.
  Take(rij2, -1);
  rij2.Post();
  QStringList post = postStatements(a);
  ASSERT_EQ(post.size(), 1) << post.join(u'\n').toStdString();
  EXPECT_TRUE(post[0].startsWith(QLatin1String("UPDATE"))) << post[0].toStdString();
  // A second edit of the same row in the same transaction: its edit read
  // takes the row again (the stored values), the post only writes.
  Take(a, -1);
  post = postStatements(a);
  EXPECT_EQ(post.size(), 1) << post.join(u'\n').toStdString();
  Conn(0).Commit();
  EXPECT_EQ(Stored(1), 8);
  EXPECT_EQ(Stored(2), 9);

  // An edit begun outside a transaction: on SQLite nothing held the row, so
  // the post in a later transaction reads it again; on PostgreSQL the edit's
  // lock joined that transaction.
  Take(a, -1);
  Conn(0).StartTransaction();
  post = postStatements(a);
  EXPECT_EQ(post.size(), Engine() == dePostgreSQL ? 1 : 2) << post.join(u'\n').toStdString();
  Conn(0).Commit();
  EXPECT_EQ(Stored(1), 7);
  Conn(0).SetStatementHook({});
}

// A change that came in where the transaction did not hold the row is
// still found by the post, with the record left in edit.
TEST_P(EditConflictTest, AChangeBeforeTheTransactionHeldTheRowIsStillCaught) {
  TDbTable& a = Open(0, 1);
  if (Engine() == dePostgreSQL) {
    // A savepoint rolled back lets go of the lock the edit took after it:
    // another workstation changes the row meanwhile.
    Conn(0).StartTransaction();
    Conn(0).Savepoint(QStringLiteral("voor_bewerken"));
    Take(a, -1);
    Conn(0).RollbackToSavepoint(QStringLiteral("voor_bewerken"));
    Conn(1).Execute(QStringLiteral("UPDATE Voorraad SET Aantal = 20 WHERE Nummer = 1"));
  } else {
    // The edit was read outside a transaction: another workstation
    // changes the row before this one's transaction takes the writer lock.
    Take(a, -1);
    Conn(1).Execute(QStringLiteral("UPDATE Voorraad SET Aantal = 20 WHERE Nummer = 1"));
    Conn(0).StartTransaction();
  }
  EXPECT_EQ(CodeOf([&] { a.Post(); }), dbeRecordChanged);
  EXPECT_EQ(a.State(), dsEdit) << "the record stays in edit";
  Conn(0).Rollback();
  a.Cancel();
  EXPECT_EQ(Stored(1), 20) << "the other workstation's change stands";
}

// This workstation's own writes behind a record in edit are caught too: a
// plain statement, or another dataset of the connection posting that row.
TEST_P(EditConflictTest, AnOwnWriteBehindARecordInEditIsCaught) {
  TDbTable& a = Open(0, 1);
  TDbTable& zelfdeRij = Open(0, 1);
  for (int geval = 0; geval < 2; ++geval) {
    SCOPED_TRACE(geval == 0 ? "a plain statement" : "another dataset");
    Conn(0).StartTransaction();
    Take(a, -1);
    if (geval == 0) {
      Conn(0).Execute(QStringLiteral("UPDATE Voorraad SET Notitie = 'elders' WHERE Nummer = 1"));
    } else {
      zelfdeRij.Edit();
      zelfdeRij.FieldByName(QStringLiteral("Notitie")).SetAsString(QStringLiteral("elders"));
      zelfdeRij.Post();
    }
    EXPECT_EQ(CodeOf([&] { a.Post(); }), dbeRecordChanged);
    a.Cancel();
    Conn(0).Rollback();
    EXPECT_EQ(Stored(1), 10);
  }
}

BREVANTO_ON_BOTH_ENGINES(EditConflictTest);
