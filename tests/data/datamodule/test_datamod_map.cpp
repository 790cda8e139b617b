// The map of the data module: every component made as the map says, bound to
// its handlers, and matching the tables, indexes and columns of the schema.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_DataMod_OrdMap.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/settings/U_Instellingen.h"
#include "schema/U_BaseSchema.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// The sizes are fixed numbers, so a component added to or dropped from the map must be counted
// here twice: in the check of its own list and in the sum at the end.
TEST(DataModMap, HoldsEveryComponentOfTheModule) {
  EXPECT_EQ(TabelComponenten().size(), 285);
  EXPECT_EQ(QueryComponenten().size(), 12);
  // The till's article search pages through its rows, as the sales list does.
  EXPECT_EQ(LijstComponenten().size(), 2);
  EXPECT_EQ(GeheugenComponenten().size(), 8);
  // One set takes the names of all four lists, so a name used twice, within a list or across two,
  // leaves it smaller than 285 + 12 + 2 + 8 = 307. The set compares with regard to case.
  QSet<QString> names;
  for (const auto& t : TabelComponenten())
    names << t.naam;
  for (const auto& q : QueryComponenten())
    names << q.naam;
  for (const auto& l : LijstComponenten())
    names << l.naam;
  for (const auto& m : GeheugenComponenten())
    names << m.naam;
  EXPECT_EQ(names.size(), 285 + 12 + 2 + 8) << "every component has a name of its own";
}

// A table of the schema by name, without regard to case.
const TDbTableDef* SchemaTable(const QString& name) {
  for (const auto& t : BaseSchema().Tables())
    if (t.name.compare(name, Qt::CaseInsensitive) == 0)
      return &t;
  return nullptr;
}

TEST(DataModMap, NamesTablesIndexesAndFieldsOfTheSchema) {
  // Mismatches are gathered and shown together at the end, so one run lists every wrong entry
  // instead of stopping at the first.
  QStringList problems;
  for (const auto& c : TabelComponenten()) {
    const TDbTableDef* table = SchemaTable(c.tabel);
    if (!table) {
      problems << c.naam + ": no table " + c.tabel;
      continue;
    }
    // The primary key may be named as "PK" in any case, even when the table lists no index of that
    // name.
    if (c.ordeSoort == otIndex && !table->Index(c.orde) &&
        c.orde.compare(QLatin1String("PK"), Qt::CaseInsensitive) != 0)
      problems << c.naam + ": no index " + c.orde;
    // The order is a list of column names split at semicolons, and each name is looked up on its
    // own.
    if (c.ordeSoort == otFields)
      for (const QString& f : c.orde.split(';'))
        if (!table->Column(f))
          problems << c.naam + ": no field " + f;
    // The master is named by its component, not by its table, so it is first found in the map and
    // its fields are then looked up in the table behind it.
    if (!c.master.isEmpty()) {
      const rTabelComponent* master = TabelComponent(c.master);
      if (!master) {
        problems << c.naam + ": no master component " + c.master;
        continue;
      }
      const TDbTableDef* masterTable = SchemaTable(master->tabel);
      // When the master's table is itself unknown its fields are skipped, so one missing table
      // does not bring a message for each field.
      for (const QString& f : c.masterVelden.split(';'))
        if (masterTable && !masterTable->Column(f))
          problems << c.naam + ": master has no field " + f;
    }
  }
  EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
}

TEST(DataModMap, ReadsEventsAndTheirHandlers) {
  // A bare abbreviation gets a handler named after the component itself, so PE becomes
  // ArtikelgroepenNG_TablePostError. With "=" the name after it takes that place, so components
  // can share a handler.
  const auto events = LeesEvents("ArtikelgroepenNG_Table", "PE AI=ArtikelGroepen_Table BP=ArtikelGroepen_Table");
  ASSERT_EQ(events.size(), 3);
  EXPECT_EQ(events[0], (rEventKoppeling{"PE", "PostError", "ArtikelgroepenNG_TablePostError"}));
  EXPECT_EQ(events[1], (rEventKoppeling{"AI", "AfterInsert", "ArtikelGroepen_TableAfterInsert"}));
  const rTabelComponent* family = TabelComponent("Artikeldatumtijd_Table");
  ASSERT_NE(family, nullptr);
  // AfterPost is borrowed from Artikeloptieregels_Table while BeforeDelete is the component's own:
  // both forms occur in one entry.
  EXPECT_TRUE(family->events.contains(rEventKoppeling{"AP", "AfterPost", "Artikeloptieregels_TableAfterPost"}));
  EXPECT_TRUE(family->events.contains(rEventKoppeling{"BD", "BeforeDelete", "Artikeldatumtijd_TableBeforeDelete"}));
}

// The test framework builds this fixture anew for each test, so each one starts with a module just
// created and not yet opened.
class DataModComponents : public ::testing::Test {
 protected:
  TDataMod_Ord dm;
};

// The event member of a dataset that an abbreviation names.
bool Bound(const TDataSet& ds, const QString& abbreviation) {
  // Pointers to members let one table, built once, serve whichever dataset is passed in. FR and PE
  // are handled apart below.
  static const QHash<QString, const TDataSet::TDataSetEvent TDataSet::*> events{
      {"BI", &TDataSet::BeforeInsert}, {"AI", &TDataSet::AfterInsert},  {"NR", &TDataSet::OnNewRecord},
      {"BE", &TDataSet::BeforeEdit},   {"AE", &TDataSet::AfterEdit},    {"BP", &TDataSet::BeforePost},
      {"AP", &TDataSet::AfterPost},    {"AC", &TDataSet::AfterCancel},  {"BD", &TDataSet::BeforeDelete},
      {"AD", &TDataSet::AfterDelete},  {"CF", &TDataSet::OnCalcFields}, {"BS", &TDataSet::BeforeScroll},
      {"AO", &TDataSet::AfterOpen}};
  if (abbreviation == "FR")  // a callback, or a condition the engine applies
    return static_cast<bool>(ds.OnFilterRecord) || !ds.FilterCondition().isEmpty();
  if (abbreviation == "PE")
    return static_cast<bool>(ds.OnPostError);
  // The abbreviation must be in the table above: value() gives a null member pointer for an
  // unknown one, and that may not be applied to a dataset.
  return static_cast<bool>(ds.*events.value(abbreviation));
}

TEST_F(DataModComponents, EveryTableIsMadeAsTheMapSays) {
  int dataSources = 0;
  for (const auto& c : TabelComponenten()) {
    SCOPED_TRACE(c.naam.toStdString());
    // The cast gives null both for a missing component and for one of another class, so the
    // assertion below covers the two cases.
    auto* table = dynamic_cast<TMBTable*>(dm.Component(c.naam));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Name, c.naam);
    EXPECT_EQ(table->TableName(), c.tabel);
    // An order is either an index or a list of fields. The one that does not apply must be empty,
    // and with neither kind both are.
    EXPECT_EQ(table->IndexName(), c.ordeSoort == otIndex ? c.orde : QString());
    EXPECT_EQ(table->IndexFieldNames(), c.ordeSoort == otFields ? c.orde : QString());
    EXPECT_EQ(table->ReadOnlyDataSet(), c.AlleenLezen());
    EXPECT_EQ(table->Filtered(), c.Gefilterd());
    EXPECT_EQ(table->Database(), &dm.EDBDatabase);
    if (c.master.isEmpty()) {
      EXPECT_EQ(table->MasterSource(), nullptr);
    } else {
      ASSERT_NE(table->MasterSource(), nullptr);
      EXPECT_EQ(table->MasterSource()->DataSet(), dm.Component(c.master));
      EXPECT_EQ(table->MasterFields(), c.masterVelden);
    }
    // The check runs both ways: each event in the map must be bound, and each abbreviation left
    // out of the map must be unbound, so a stray handler is found too.
    QSet<QString> own;
    for (const auto& e : c.events) {
      EXPECT_TRUE(Bound(*table, e.afkorting)) << e.handler.toStdString();
      own << e.afkorting;
    }
    for (const char* a : {"BI", "AI", "NR", "BE", "AE", "BP", "AP", "PE", "AC", "BD", "AD", "CF", "FR", "BS", "AO"}) {
      if (!own.contains(a)) {
        EXPECT_FALSE(Bound(*table, a)) << a << " is bound but not in the map";
      }
    }
    // Only tables with a data source in the map are counted, 198 of the 285; the other 87 name
    // none.
    if (!c.databron.isEmpty()) {
      ++dataSources;
      TDataSource* source = dm.DataSourceByName(c.databron);
      ASSERT_NE(source, nullptr) << c.databron.toStdString();
      EXPECT_EQ(source->DataSet(), table);
    }
  }
  EXPECT_EQ(dataSources, 198);
}

TEST_F(DataModComponents, QueriesAndInMemoryDatasetsAreMadeToo) {
  for (const auto& q : QueryComponenten()) {
    auto* query = dynamic_cast<TMBQuery*>(dm.Component(q.naam));
    ASSERT_NE(query, nullptr) << q.naam.toStdString();
    EXPECT_EQ(query->SQLText(), q.sql);
    // Two yes-or-no answers are compared: a query lacks a database exactly when the map says
    // qdNone.
    EXPECT_EQ(query->Database() == nullptr, q.database == qdNone);
  }
  // A window's list pages by its key and keeps its events.
  for (const auto& l : LijstComponenten()) {
    auto* lijst = dynamic_cast<TMBPagedQuery*>(dm.Component(l.naam));
    ASSERT_NE(lijst, nullptr) << l.naam.toStdString();
    EXPECT_EQ(lijst->KeyFields(), l.sleutel);
    EXPECT_FALSE(l.sleutel.isEmpty());
  }
  EXPECT_TRUE(dm.Query_Bestellingen->OnCalcFields);
  EXPECT_TRUE(dm.Query_AchterstalligeBetalingen->OnCalcFields);
  EXPECT_TRUE(dm.Query_AchterstalligeBetalingen->OnFilterRecord);
  EXPECT_EQ(dm.Zoeken_DataSource->DataSet(), dm.Zoeken_Query);
  EXPECT_EQ(dm.OmzetGrafiek_Query->SQLText().left(22), "Select F.Nummer, F.Dat");
  for (const auto& m : GeheugenComponenten()) {
    ASSERT_NE(dynamic_cast<TMemTable*>(dm.Component(m.naam)), nullptr) << m.naam.toStdString();
    ASSERT_NE(dm.DataSourceByName(m.databron), nullptr) << m.databron.toStdString();
  }
  // An in-memory dataset numbers its rows and keeps its order (the groups'
  // revenue ascending, as the pie reads it).
  dm.OmzetGrafiekPerGroup_MemData->Open();
  // The amounts go in out of order and raw values carry four decimals, so 5 is 50000. Kept in
  // order of entry, the last row would be 12; sorted, it is 30, or 300000.
  for (int omzet : {5, 30, 12}) {
    dm.OmzetGrafiekPerGroup_MemData->Append();
    dm.OmzetGrafiekPerGroup_MemData->FieldByName("Omzet").SetAsDecimalRaw(omzet * 10000);
    dm.OmzetGrafiekPerGroup_MemData->Post();
  }
  dm.OmzetGrafiekPerGroup_MemData->First();
  EXPECT_EQ(dm.OmzetGrafiekPerGroup_MemData->FieldByName("Omzet").AsDecimalRaw(), 50000);
  dm.OmzetGrafiekPerGroup_MemData->Last();
  EXPECT_EQ(dm.OmzetGrafiekPerGroup_MemData->FieldByName("Omzet").AsDecimalRaw(), 300000);
  dm.KassaWachtrij_Table->Open();
  dm.KassaWachtrij_Table->Append();
  dm.KassaWachtrij_Table->Post();
  // Nothing here sets the id, so the 1 comes from the dataset's own numbering.
  EXPECT_EQ(dm.KassaWachtrij_Table->FieldByName("id").AsInteger(), 1);
}

TEST_F(DataModComponents, StartsAsCreationSays) {
  EXPECT_EQ(DataMod_Ord, &dm);
  // Creation opens neither the engine nor a dataset; that is left to a later step.
  EXPECT_FALSE(dm.EDBEngine.Active());
  for (TDataSet* ds : dm.TabellenEnQueries())
    EXPECT_FALSE(ds->Active()) << ds->Name.toStdString();
  EXPECT_FALSE(dm.ClosingForm);
  EXPECT_TRUE(dm.HetVerkoopTotaalUitrekenen);
  EXPECT_TRUE(dm.RangeZettenOpContactpersonen);
  EXPECT_TRUE(dm.RangeZettenOpAdressen);
  EXPECT_TRUE(dm.doUpdateSnelkoppelingen);
  EXPECT_FALSE(dm.AdminGeopend);
  // The timer has its interval from the start but does not run until something starts it.
  EXPECT_FALSE(dm.Klanten_Timer->isActive());
  EXPECT_EQ(dm.Klanten_Timer->interval(), 50);
  EXPECT_TRUE(dm.Klanten_DataSource->OnDataChange);
  EXPECT_TRUE(dm.TaakType_DataSource->OnDataChange);
  EXPECT_TRUE(dm.Inkoophandelingen_DataSource->OnStateChange);
  EXPECT_EQ(dm.SchedulerDBStorage.resources->DataSet(), dm.AgendaUsers_Table);
  EXPECT_EQ(::brevanto::Settings_Table, dm.Settings_Table) << "the settings store reads the module's table";
}

}  // namespace
