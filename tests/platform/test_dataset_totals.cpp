// A grid view's own layer on a dataset, on both engines and on an in-memory
// dataset: totals and groups made by the engine over the rows the program
// shows (range, filters) and the view's own condition, groups paged by key,
// the rows of one group, and the totals that cannot be made.
#include <gtest/gtest.h>

#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbSchema.h"
#include "platform/db/U_DbTable.h"
#include "platform/db/U_DbText.h"
#include "platform/db/U_MemTable.h"
#include "support/core/U_TestDatabase.h"

#include <QDate>

#include <map>

using namespace brevanto;
using brevanto::test::TDatabaseTest;

namespace {

constexpr int kRijen = 300;

// Row i of the fixture: groups "a" and "A" are one group (the column compares
// without case), every fifth row has none.
QString Groep(int i) {
  static const char* groepen[] = {"a", "A", "b", nullptr, "c"};
  const char* g = groepen[i % 5];
  return g ? QString::fromLatin1(g) : QString();
}
std::int64_t Bedrag(int i) {
  return static_cast<std::int64_t>(i) * 2500;  // i × 0.25
}
int Aantal(int i) {
  return i % 7;
}
QDate Datum(int i) {
  return QDate(2024, 1, 1).addDays(i);
}
QString Plaats(int i) {
  return i % 2 ? QStringLiteral("Zwolle") : QStringLiteral("Deventer");
}

TDbValue Tekst(const QString& s) {
  return s.isNull() ? TDbValue() : TDbValue(s);
}

// What the totals of a set of rows must be.
struct rVerwacht {
  qint64 rijen = 0;
  std::int64_t som = 0;
  std::int64_t minBedrag = 0, maxBedrag = 0;
  qint64 somAantal = 0;
  QDate eerste, laatste;
  void Neem(int i) {
    if (rijen == 0 || Bedrag(i) < minBedrag)
      minBedrag = Bedrag(i);
    if (rijen == 0 || Bedrag(i) > maxBedrag)
      maxBedrag = Bedrag(i);
    if (rijen == 0 || Datum(i) < eerste)
      eerste = Datum(i);
    if (rijen == 0 || Datum(i) > laatste)
      laatste = Datum(i);
    ++rijen;
    som += Bedrag(i);
    somAantal += Aantal(i);
  }
};

class Totalen : public TDatabaseTest {
 protected:
  void SetUp() override {
    TDatabaseTest::SetUp();
    if (HasFatalFailure())
      return;
    Db().CreateTable(TDbSchema::Parse(QStringLiteral("TABLE Regels\n Nr INTEGER\n Groep VARCHAR(20) COLLATE UNI_CI\n "
                                                     "Bedrag DECIMAL(19,4)\n Aantal INTEGER\n Datum DATE\n "
                                                     "Plaats VARCHAR(20)\n KEY Nr\n INDEX GroepIdx (Groep)\n"))
                         .Tables()
                         .first());
    Db().StartTransaction();
    for (int i = 1; i <= kRijen; ++i)
      Db().Execute("INSERT INTO Regels (Nr, Groep, Bedrag, Aantal, Datum, Plaats) VALUES (?, ?, ?, ?, ?, ?)",
                   {TDbValue(static_cast<std::int64_t>(i)), Tekst(Groep(i)), TDbValue::Decimal(Bedrag(i)),
                    TDbValue(static_cast<std::int64_t>(Aantal(i))), TDbValue(Datum(i)), TDbValue(Plaats(i))});
    Db().Commit();
    database_ = std::make_unique<TDbDatabase>(QStringLiteral("TotalenDb"));
    database_->SetParams(Params());
    database_->Open();
    tabel_ = std::make_unique<TDbTable>(database_.get());
    tabel_->SetTableName(QStringLiteral("Regels"));
    tabel_->AddCalculatedField(QStringLiteral("Dubbel"), ftInteger);
    tabel_->OnCalcFields = [](TDataSet& ds) {
      ds.FieldByName(QStringLiteral("Dubbel")).SetAsInteger(2 * ds.FieldByName(QStringLiteral("Aantal")).AsInteger());
    };
    tabel_->Open();
    // The same rows in memory, where the dataset itself makes the totals.
    geheugen_ = std::make_unique<TMemTable>();
    geheugen_->AddField(QStringLiteral("Nr"), ftInteger);
    geheugen_->AddField(QStringLiteral("Groep"), ftString, 20, true);
    geheugen_->AddField(QStringLiteral("Bedrag"), ftDecimal);
    geheugen_->AddField(QStringLiteral("Aantal"), ftInteger);
    geheugen_->AddField(QStringLiteral("Datum"), ftDate);
    geheugen_->AddField(QStringLiteral("Plaats"), ftString, 20);
    geheugen_->Open();
    for (int i = 1; i <= kRijen; ++i) {
      geheugen_->Append();
      geheugen_->FieldByName(QStringLiteral("Nr")).SetAsInteger(i);
      geheugen_->FieldByName(QStringLiteral("Groep")).SetValue(Tekst(Groep(i)));
      geheugen_->FieldByName(QStringLiteral("Bedrag")).SetAsDecimalRaw(Bedrag(i));
      geheugen_->FieldByName(QStringLiteral("Aantal")).SetAsInteger(Aantal(i));
      geheugen_->FieldByName(QStringLiteral("Datum")).SetAsDate(Datum(i));
      geheugen_->FieldByName(QStringLiteral("Plaats")).SetAsString(Plaats(i));
      geheugen_->Post();
    }
    geheugen_->SetIndexFieldNames(QStringLiteral("Nr"));
  }
  void TearDown() override {
    tabel_.reset();
    geheugen_.reset();
    database_.reset();
    TDatabaseTest::TearDown();
  }

  static int F(TDataSet& ds, const char* naam) { return ds.FieldByName(QString::fromLatin1(naam)).Index(); }
  static QList<TDataSet::TAggregate> Alle(TDataSet& ds) {
    return {{TDataSet::agCount, -1},
            {TDataSet::agSum, F(ds, "Bedrag")},
            {TDataSet::agMin, F(ds, "Bedrag")},
            {TDataSet::agMax, F(ds, "Bedrag")},
            {TDataSet::agAverage, F(ds, "Bedrag")},
            {TDataSet::agSum, F(ds, "Aantal")},
            {TDataSet::agAverage, F(ds, "Aantal")},
            {TDataSet::agMin, F(ds, "Datum")},
            {TDataSet::agMax, F(ds, "Datum")},
            {TDataSet::agNone, F(ds, "Plaats")}};
  }
  static void IsZo(const QList<TDbValue>& w, const rVerwacht& v, const std::string& waar) {
    SCOPED_TRACE(waar);
    ASSERT_EQ(w.size(), 10);
    EXPECT_EQ(w[0].ToInt64(), v.rijen);
    if (v.rijen == 0) {
      for (int i = 1; i < w.size(); ++i)
        EXPECT_TRUE(w[i].IsNull()) << i;
      return;
    }
    EXPECT_EQ(w[1].Kind(), TDbValue::vkDecimal);
    EXPECT_EQ(w[1].DecimalRaw(), v.som);
    EXPECT_EQ(w[2].DecimalRaw(), v.minBedrag);
    EXPECT_EQ(w[3].DecimalRaw(), v.maxBedrag);
    EXPECT_EQ(w[4].Kind(), TDbValue::vkDecimal);
    EXPECT_EQ(w[4].DecimalRaw(), std::llround(static_cast<double>(v.som) / static_cast<double>(v.rijen)));
    EXPECT_EQ(w[5].Kind(), TDbValue::vkInt);
    EXPECT_EQ(w[5].ToInt64(), v.somAantal);
    EXPECT_EQ(w[6].Kind(), TDbValue::vkFloat);
    EXPECT_NEAR(w[6].ToDouble(), static_cast<double>(v.somAantal) / static_cast<double>(v.rijen), 1e-9);
    EXPECT_EQ(w[7].ToDate(), v.eerste);
    EXPECT_EQ(w[8].ToDate(), v.laatste);
    EXPECT_TRUE(w[9].IsNull());
  }

  std::unique_ptr<TDbDatabase> database_;
  std::unique_ptr<TDbTable> tabel_;
  std::unique_ptr<TMemTable> geheugen_;
};

}  // namespace

// The same totals from the engine and from the in-memory dataset, over the
// rows the program shows and the view's own condition on top.
TEST_P(Totalen, TheEngineTotalsTheRowsShownWithTheViewsCondition) {
  const struct {
    const char* waar;
    QString filter;         // the program's filter text (Filtered on)
    QString voorwaarde;     // the view's condition
    QList<TDbValue> waarden;
    std::function<bool(int)> past;
  } gevallen[] = {
      {"all rows", {}, {}, {}, [](int) { return true; }},
      {"program's filter", "Plaats = 'Zwolle'", {}, {}, [](int i) { return Plaats(i) == "Zwolle"; }},
      {"view's condition", {}, "Aantal >= ? and Groep = ?", {3, QStringLiteral("A")},
       [](int i) { return Aantal(i) >= 3 && Groep(i).compare("a", Qt::CaseInsensitive) == 0; }},
      {"both", "Plaats = 'Deventer'", "Groep IS NULL", {},
       [](int i) { return Plaats(i) == "Deventer" && Groep(i).isNull(); }},
      {"no rows", {}, "Nr > ?", {kRijen}, [](int) { return false; }},
  };
  for (const auto& g : gevallen) {
    rVerwacht v;
    for (int i = 1; i <= kRijen; ++i)
      if (g.past(i))
        v.Neem(i);
    for (TDataSet* ds : {static_cast<TDataSet*>(tabel_.get()), static_cast<TDataSet*>(geheugen_.get())}) {
      ds->SetFilter(g.filter);
      ds->SetFiltered(!g.filter.isEmpty());
      ds->SetViewCondition(g.voorwaarde, g.waarden);
      IsZo(ds->Aggregates(Alle(*ds)), v, std::string(g.waar) + (ds == tabel_.get() ? " (table)" : " (memory)"));
      EXPECT_EQ(ds->RecordCount(), v.rijen) << g.waar;
      // The program's filter is the program's: the view never changes it.
      EXPECT_EQ(ds->Filter(), g.filter);
      EXPECT_TRUE(ds->FilterCondition().isEmpty());
    }
  }
  // A range the window set holds too.
  tabel_->SetIndexName(QStringLiteral("PK"));
  tabel_->SetViewCondition(QString());
  tabel_->SetFiltered(false);
  tabel_->SetRange({TDbValue(std::int64_t{11})}, {TDbValue(std::int64_t{20})});
  rVerwacht v;
  for (int i = 11; i <= 20; ++i)
    v.Neem(i);
  IsZo(tabel_->Aggregates(Alle(*tabel_)), v, "range");
}

// Groups with their counts and totals, a page at a time by key, in both
// directions, within a group of another field; and the rows of one group.
TEST_P(Totalen, GroupsArePagedByKeyWithTheirCountsAndTotals) {
  std::map<QString, rVerwacht> verwacht;  // by group in lower case; "" for none
  for (int i = 1; i <= kRijen; ++i)
    verwacht[Groep(i).toLower()].Neem(i);
  for (TDataSet* ds : {static_cast<TDataSet*>(tabel_.get()), static_cast<TDataSet*>(geheugen_.get())}) {
    SCOPED_TRACE(ds == tabel_.get() ? "table" : "memory");
    const int groep = F(*ds, "Groep");
    for (bool aflopend : {false, true}) {
      QStringList gezien;
      TDbValue na;
      bool eerste = true;
      for (int pagina = 0; pagina < 10; ++pagina) {
        const auto groepen = ds->Groups(groep, aflopend, {}, eerste ? nullptr : &na, 2, Alle(*ds));
        for (const auto& g : groepen) {
          const QString sleutel = g.key.IsNull() ? QString() : g.key.ToText().toLower();
          gezien << (g.key.IsNull() ? QStringLiteral("-") : sleutel);
          ASSERT_EQ(g.count, verwacht[sleutel].rijen) << sleutel.toStdString();
          IsZo(g.values, verwacht[sleutel], sleutel.toStdString());
        }
        if (groepen.size() < 2)
          break;
        na = groepen.back().key;
        eerste = false;
      }
      EXPECT_EQ(gezien, aflopend ? QStringList({"c", "b", "a", "-"}) : QStringList({"-", "a", "b", "c"}));
    }
    // Within the rows of Zwolle, the groups of "b" hold only Zwolle's.
    const auto binnen = ds->Groups(groep, false, {{F(*ds, "Plaats"), TDbValue(QStringLiteral("Zwolle"))}},
                                   nullptr, 10, {{TDataSet::agSum, F(*ds, "Aantal")}});
    ASSERT_EQ(binnen.size(), 4u);
    qint64 rijenB = 0, aantalB = 0;
    for (int i = 1; i <= kRijen; ++i)
      if (Plaats(i) == "Zwolle" && Groep(i) == "b") {
        ++rijenB;
        aantalB += Aantal(i);
      }
    EXPECT_EQ(binnen[2].count, rijenB);
    EXPECT_EQ(binnen[2].values.first().ToInt64(), aantalB);
    // The rows of the group "A" (and "a"), a page at a time, in the dataset's order.
    QList<int> nummers;
    const TDbRow* van = nullptr;
    TDbRow laatste;
    for (;;) {
      const auto batch = ds->PeekGroupRows({{groep, TDbValue(QStringLiteral("A"))}}, van, true, 7);
      for (const auto& rij : batch.rows)
        nummers << static_cast<int>(rij[F(*ds, "Nr")].ToInt64());
      if (batch.reachedEnd || batch.rows.empty())
        break;
      laatste = batch.rows.back();
      van = &laatste;
    }
    QList<int> moet;
    for (int i = 1; i <= kRijen; ++i)
      if (i % 5 == 0 || i % 5 == 1)
        moet << i;
    EXPECT_EQ(nummers, moet);
    // NULL is a group of its own.
    const auto zonder = ds->PeekGroupRows({{groep, TDbValue()}}, nullptr, true, 3);
    ASSERT_EQ(zonder.rows.size(), 3u);
    EXPECT_EQ(zonder.rows[0][F(*ds, "Nr")].ToInt64(), 3);
  }
}

// Totals that make no sense, or that the program computes, are refused; a
// table whose rows a callback decides on has none to give without reading
// them all.
TEST_P(Totalen, TotalsThatCannotBeMadeAreRefused) {
  TDbTable& t = *tabel_;
  const struct {
    TDataSet::tAggregate kind;
    const char* veld;
  } fout[] = {{TDataSet::agSum, "Plaats"}, {TDataSet::agAverage, "Datum"}, {TDataSet::agSum, "Dubbel"},
              {TDataSet::agMax, "Dubbel"}};
  for (const auto& f : fout) {
    EXPECT_FALSE(TDataSet::AggregateAllowed(f.kind, t.FindField(QString::fromLatin1(f.veld)))) << f.veld;
    EXPECT_THROW(t.Aggregates({{f.kind, F(t, f.veld)}}), EDatabaseError) << f.veld;
  }
  EXPECT_THROW(t.Aggregates({{TDataSet::agSum, 99}}), EDatabaseError);
  EXPECT_THROW(t.Groups(F(t, "Dubbel"), false, {}, nullptr, 10), EDatabaseError);
  EXPECT_THROW(t.Groups(-1, false, {}, nullptr, 10), EDatabaseError);
  EXPECT_TRUE(TDataSet::AggregateAllowed(TDataSet::agMin, t.FindField("Plaats")));
  // A view's condition that does not read leaves the one before.
  t.SetViewCondition(QStringLiteral("Aantal = ?"), {1});
  const qint64 rijen = t.RecordCount();
  EXPECT_THROW(t.SetViewCondition(QStringLiteral("Bestaatniet = ?"), {1}), EDatabaseError);
  EXPECT_THROW(t.SetViewCondition(QStringLiteral("Aantal = ?"), {}), EDatabaseError);
  EXPECT_EQ(t.ViewCondition(), "Aantal = ?");
  EXPECT_EQ(t.RecordCount(), rijen);
  // A record filter callback: no totals, no groups.
  t.OnFilterRecord = [](TDataSet& ds, bool& accept) { accept = ds.FieldByName("Aantal").AsInteger() > 0; };
  t.SetFiltered(true);
  EXPECT_FALSE(t.CanAggregate());
  EXPECT_TRUE(t.Aggregates({{TDataSet::agCount, -1}}).isEmpty());
  EXPECT_TRUE(t.Groups(F(t, "Groep"), false, {}, nullptr, 10).empty());
}

// Search words with the wildcards of LIKE in them match themselves only.
TEST_P(Totalen, AViewsLikeConditionMatchesWildcardsLiterally) {
  Db().Execute("UPDATE Regels SET Plaats = ? WHERE Nr = 1", {TDbValue(QStringLiteral("50% _korting\\ 'x'"))});
  tabel_->Refresh();
  for (const QString& woord :
       {QStringLiteral("50%"), QStringLiteral("_korting"), QStringLiteral("\\"), QStringLiteral("'x'")}) {
    tabel_->SetViewCondition(QStringLiteral("Plaats LIKE ?"), {QStringLiteral("%") + EscapeLike(woord) + "%"});
    EXPECT_EQ(tabel_->RecordCount(), 1) << woord.toStdString();
  }
  tabel_->SetViewCondition(QStringLiteral("Plaats LIKE ?"), {QStringLiteral("%\\%%")});
  EXPECT_EQ(tabel_->RecordCount(), 1);
  tabel_->SetViewCondition(QStringLiteral("Plaats LIKE ?"), {QStringLiteral("%_%")});
  EXPECT_EQ(tabel_->RecordCount(), kRijen);
}

BREVANTO_ON_BOTH_ENGINES(Totalen);
