// The carried description of the base schema: its totals and the names and
// details that stored databases rely on.
#include <gtest/gtest.h>

#include "schema/U_BaseSchema.h"

#include <QMap>
#include <QSet>

using namespace brevanto;

namespace {

// Checks the description as it is held in memory, without any database. The tests take the tables
// from BaseSchema and walk their columns, keys, indexes and triggers, or look up single ones by
// name. Totals and complete lists make an unplanned change anywhere show up, while the other tests
// fix creation order, spelling and the details of chosen columns. The figures are written out by
// hand, so an intended change of the schema has to be carried through here as well.
QStringList Lowered(QStringList list) {
  for (auto& s : list)
    s = s.toLower();
  return list;
}

}  // namespace

TEST(BaseSchemaDescription, HasTheTotalsOfTheSchema) {
  const TDbSchema& schema = BaseSchema();
  int columns = 0, indexes = 0, tablesWithIndexes = 0, triggers = 0;
  int identityColumns = 0, identityTables = 0, byDefault = 0, notNull = 0, notNullKey = 0;
  QMap<tDbFieldType, int> types;
  for (const auto& t : schema.Tables()) {
    columns += t.columns.size();
    indexes += t.indexes.size();
    tablesWithIndexes += t.indexes.isEmpty() ? 0 : 1;
    triggers += t.triggers.size();
    int ids = 0;
    for (const auto& c : t.columns) {
      ++types[c.type];
      // The engine hands out the number of such a column, so the description gives it neither a
      // default nor a not-null mark of its own.
      if (c.identity != ikNone) {
        ++ids;
        EXPECT_EQ(c.type, ftInteger) << t.name.toStdString();
        EXPECT_FALSE(c.notNull) << t.name.toStdString();
        EXPECT_EQ(c.defaultKind, dkNone) << t.name.toStdString();
      }
      byDefault += c.identity == ikByDefault ? 1 : 0;
      if (c.notNull) {
        ++notNull;
        notNullKey += t.IsKeyColumn(c.name) ? 1 : 0;
      }
    }
    identityColumns += ids;
    identityTables += ids > 0 ? 1 : 0;
  }
  EXPECT_EQ(schema.Tables().size(), 210);
  EXPECT_EQ(columns, 2347);
  EXPECT_EQ(indexes, 125);
  // This leaves 135 of the 210 tables without an index besides their key.
  EXPECT_EQ(tablesWithIndexes, 75);
  // Four tables have the till-colour trigger and one has the sale-code trigger.
  EXPECT_EQ(triggers, 5);
  EXPECT_EQ(identityTables, 140);
  // One more column than tables, so a single table has two identities: settings_autoactions, with
  // sort and id.
  EXPECT_EQ(identityColumns, 141);
  // The one column of this kind is sort in settings_autoactions.
  EXPECT_EQ(byDefault, 1);
  EXPECT_EQ(notNull, 239);
  // The other 22 of the 239 not-null columns lie outside a key.
  EXPECT_EQ(notNullKey, 217);
  // These ten counts add up to the 2347 columns, so no other type occurs, and a column that
  // changes type moves two of them. A type that is not in the map would read as 0.
  EXPECT_EQ(types[ftString], 775);
  EXPECT_EQ(types[ftInteger], 606);
  EXPECT_EQ(types[ftBoolean], 252);
  EXPECT_EQ(types[ftDecimal], 235);
  EXPECT_EQ(types[ftDateTime], 232);
  EXPECT_EQ(types[ftMemo], 132);
  EXPECT_EQ(types[ftDate], 44);
  EXPECT_EQ(types[ftSmallint], 33);
  EXPECT_EQ(types[ftBlob], 28);
  EXPECT_EQ(types[ftTime], 10);
}

TEST(BaseSchemaDescription, KeepsTheCreationOrder) {
  const auto& tables = BaseSchema().Tables();
  // Stops the test here if the size is wrong, since the checks below index the list by position.
  ASSERT_EQ(tables.size(), 210);
  // The first and last table of each of the four runs of the order.
  const QList<QPair<int, QString>> marks = {{0, "Adressen"},
                                            {50, "artikeloptieuitsluitingoptie"},
                                            {51, "Artikelprijzen"},
                                            {90, "Catalogusblokken"},
                                            {91, "Catalogusblokkentalen"},
                                            {183, "templatevars"},
                                            {184, "Valuta"},
                                            {209, "kel_menusperdag"}};
  for (const auto& [pos, name] : marks)
    EXPECT_EQ(tables[pos].name, name) << pos;
  // The option-line tables alternate with their translations, 1 to 10.
  const int first = 27;
  // Line table n stands at 27 + 2(n - 1) with its translation right after it: 27 and 28 for n = 1,
  // 45 and 46 for n = 10.
  for (int n = 1; n <= 10; ++n) {
    EXPECT_EQ(tables[first + 2 * (n - 1)].name, QStringLiteral("Artikeloptieregels%1").arg(n));
    EXPECT_EQ(tables[first + 2 * (n - 1) + 1].name, QStringLiteral("Artikeloptieregels%1Talen").arg(n));
  }
}

TEST(BaseSchemaDescription, ElevenTextColumnsCompareWithCase) {
  QStringList without;
  for (const auto& t : BaseSchema().Tables())
    for (const auto& c : t.columns)
      if (IsTextType(c.type) && !c.uniCi)
        without << t.name + "." + c.name;
  // The list is in the order of the walk, by table and then by column, so moving a table in the
  // creation order can change it too.
  EXPECT_EQ(without,
            (QStringList{"Betalingssystemen.url", "Betalingssystemen.psptransaction", "Betalingswijzen.successpage",
                         "Betalingswijzen.cancelpage", "Bezorgvormen.label", "Bezorgvormen.shipsystem",
                         "Bezorgvormen.shipsystemvar1", "Bezorgvormen.shipsystemvar2", "Bezorgvormen.shipsystemvar3",
                         "pintransactions.ticket", "subscription.log"}));
  // A memo counts as text as well, which is why this column is in the list above.
  EXPECT_EQ(BaseSchema().Table("subscription")->Column("log")->type, ftMemo);
}

TEST(BaseSchemaDescription, NineTablesHaveNoInsertTimeStamp) {
  QStringList without;
  for (const auto& t : BaseSchema().Tables()) {
    // Only the last column is looked at, so a stamp has to close its table. One placed elsewhere
    // would make the check in the other branch fail.
    const TDbColumnDef& last = t.columns.last();
    const bool stamped = last.name.compare("CreatedOn", Qt::CaseInsensitive) == 0;
    if (stamped) {
      EXPECT_EQ(last.type, ftDateTime);
      EXPECT_EQ(last.defaultKind, dkCurrentTimestamp);
    } else {
      without << t.name;
      EXPECT_EQ(t.Column("CreatedOn"), nullptr) << t.name.toStdString();
    }
  }
  // Sorted without case, so that the expected list does not depend on the creation order.
  without.sort(Qt::CaseInsensitive);
  EXPECT_EQ(without, (QStringList{"ftpprofielen", "postedformfields", "postedforms", "prijssoortuitgeslotengroepen",
                                  "settings", "settings_autoactions", "settings_gridviews", "slider", "slidertalen"}));
  // The spelling in lower case also counts as a stamp, which is why the test for it ignores case.
  EXPECT_EQ(BaseSchema().Table("artikelvoorraad")->columns.last().name, "createdon");
}

TEST(BaseSchemaDescription, KeepsTheStoredSpellingOfNames) {
  const TDbSchema& s = BaseSchema();
  ASSERT_NE(s.Table("cvontracttype"), nullptr);
  // Checks place and exact spelling together: lookups by name ignore case, but this comparison
  // does not.
  EXPECT_EQ(s.Table("cvontracttype")->columns[3].name, "waarshuwingindagen");
  ASSERT_NE(s.Table("prijssoortartgrpuitlsuiten"), nullptr);
  // Misspelt names such as this one are part of the stored databases. Correcting the spelling here
  // would make the description ask for a column they do not have.
  EXPECT_NE(s.Table("artikelvoorraad")->Column("chanchedon"), nullptr);
  EXPECT_NE(s.Table("Artikels")->Column("updatevertomshcrijving"), nullptr);
  // SchedulerTable writes this word with one r in the middle and Agenda with two, so the names
  // cannot be exchanged between the tables.
  EXPECT_NE(s.Table("SchedulerTable")->Column("RecurenceIndex"), nullptr);
  EXPECT_NE(s.Table("SchedulerTable")->Column("RecurenceInfo"), nullptr);
  EXPECT_NE(s.Table("Agenda")->Column("RecurrenceIndex"), nullptr);
  // Names with spaces have to be quoted wherever they are used in SQL.
  EXPECT_NE(s.Table("Bestanden")->Column("Naam PersoneelsLid"), nullptr);
  EXPECT_NE(s.Table("Bestanden")->Column("Datum Laatste Wijziging"), nullptr);
  for (const char* t : {"Artikels", "Artikelgroepen", "Categorieen", "Subcategorieen"})
    EXPECT_EQ(s.Table(t)->triggers, QStringList{"BeforInsert_Poscolor"}) << t;
  // This trigger is spelled Before, the four above Befor; each has to keep its own form.
  EXPECT_EQ(s.Table("Verkoophandelingen")->triggers, QStringList{"BeforeInsert_Verkoopcode"});
}

TEST(BaseSchemaDescription, HasTheDetailsOfSingleColumns) {
  const TDbSchema& s = BaseSchema();
  const TDbTableDef* art = s.Table("Artikels");
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(art->columns.size(), 267);
  EXPECT_EQ(art->key, (QStringList{"Omschrijving", "Nummer"}));
  // This default is what gives a new article its own number as Volgorde when the insert names
  // none.
  EXPECT_EQ(art->Column("Volgorde")->defaultKind, dkColumn);
  EXPECT_EQ(art->Column("Volgorde")->defaultColumn, "Nummer");
  EXPECT_EQ(art->Column("Publicatiestatus")->type, ftSmallint);
  EXPECT_EQ(art->Column("Publicatiestatus")->defaultValue, TDbValue(1));
  EXPECT_EQ(art->Column("discountformvalidity")->defaultValue, TDbValue(30));
  EXPECT_EQ(art->indexes.size(), 15);
  // Fifteen indexes run from 0 to 14, so this is the last but one; the contains index checked
  // below comes after it.
  EXPECT_EQ(art->indexes[13].name, "ArtgrpCatSubcatOms");
  EXPECT_EQ(art->indexes[13].ColumnNames(),
            (QStringList{"Artikelgroep", "Categorie", "Subcategorie", "Omschrijving", "Maat"}));
  // The description's contains filter is served by an index of its own.
  EXPECT_TRUE(art->indexes.last().contains);
  // Compares addresses: the lookup must return the table's own entry and not some equal one.
  EXPECT_EQ(art->ContainsIndex("Omschrijving"), &art->indexes.last());
  EXPECT_NE(s.Table("Klanten")->ContainsIndex("Bedrijfsnaam"), nullptr);
  EXPECT_EQ(s.Table("Verkoophandelingen")->Column("paymentstatuscode")->defaultValue, TDbValue(-1));
  EXPECT_EQ(s.Table("CatalogusPaginas")->Column("date")->defaultKind, dkCurrentDate);
  const TDbTableDef* pin = s.Table("pintransactions");
  EXPECT_EQ(pin->Column("outcome")->type, ftSmallint);
  EXPECT_EQ(pin->Column("ticket")->type, ftMemo);
  EXPECT_EQ(pin->Column("factuurnr")->type, ftInteger);
  EXPECT_EQ(pin->columns.last().name.toLower(), "createdon");
  const TDbTableDef* sa = s.Table("settings_autoactions");
  EXPECT_EQ(sa->Column("sort")->identity, ikByDefault);
  EXPECT_EQ(sa->Column("id")->identity, ikAlways);
  // sort comes before id, and the order in a key counts.
  EXPECT_EQ(sa->key, (QStringList{"sort", "id"}));
  // Keys name their columns in the case the table's entry uses; lookups ignore case.
  EXPECT_EQ(Lowered(s.Table("isotalen")->key), QStringList{"isocode"});
  // The key's spelling can be used as it stands to look up the column, even where the case
  // differs.
  EXPECT_NE(s.Table("isotalen")->Column(s.Table("isotalen")->key[0]), nullptr);
  EXPECT_EQ(s.Table("Kortingsvormen")->Column("extendedpricedisplay")->defaultValue, TDbValue(false));
  EXPECT_EQ(s.Table("orderpatternitemapplied")->key.size(), 3);
  EXPECT_EQ(s.Table("Artikellightbox")->key, (QStringList{"Artikelnr", "Nummer", "nummer2"}));
}

TEST(BaseSchemaDescription, IndexNamesRecurAcrossTables) {
  QMap<QString, int> uses;
  for (const auto& t : BaseSchema().Tables())
    for (const auto& ix : t.indexes) {
      // The map tells upper from lower case, so Nummer and nummer are counted apart below, 8 and 2
      // uses.
      ++uses[ix.name];
      for (const auto& c : ix.columns)
        EXPECT_FALSE(c.descending);
      // The description holds no unique and no descending index; the first one added would need
      // these two checks changed.
      EXPECT_FALSE(ix.unique);
    }
  EXPECT_EQ(uses["Nummer"], 8);
  EXPECT_EQ(uses["nummer"], 2);
  EXPECT_EQ(uses["naamidx"], 6);
  EXPECT_EQ(uses["VolgordeNr"], 3);
  EXPECT_EQ(uses["artnroptie"], 10);
  EXPECT_EQ(uses["artnrnrtaal"], 10);
}
