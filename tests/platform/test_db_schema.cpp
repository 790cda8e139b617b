// The schema description: its text format, checks and round trip.
#include <gtest/gtest.h>

#include "platform/db/U_DbSchema.h"

using namespace brevanto;

namespace {
// Varies the notation on purpose: keywords in both cases, a quoted table name, KEY with and
// without parentheses, and CreatedOn without a type. BeforInsert_Poscolor needs the column
// poscolor, so the two must stay together.
const char* kTwoTables = R"(
# Extra barcodes of an article.
TABLE Artikelbarcodes
  Artikelnr     INTEGER NOT NULL
  Barcode       VARCHAR(40)
  Nummer        INTEGER IDENTITY
  CreatedOn
  KEY Artikelnr, Barcode

TABLE "Artikelgroepen"
  Omschrijving  VARCHAR(50)
  Artikelgroepnr INTEGER identity
  Volgorde      INTEGER DEFAULT Artikelgroepnr
  Publicatiestatus SMALLINT DEFAULT 1
  Restgroep     BOOLEAN DEFAULT false
  Marge         DECIMAL(19,4) DEFAULT -1.5
  url           VARCHAR(250) WITHOUT COLLATION
  log           CLOB without collation
  memo          CLOB COLLATE "UNI_CI"
  naam          VARCHAR(20) DEFAULT 'it''s' NOT NULL
  sort          INTEGER IDENTITY BY DEFAULT
  poscolor      SMALLINT
  editedon      TIMESTAMP DEFAULT CURRENT_TIMESTAMP
  datum         DATE DEFAULT CURRENT_DATE
  CreatedOn
  KEY (Omschrijving)
  INDEX VolgordeNr (Volgorde, Artikelgroepnr DESC)
  UNIQUE INDEX naamidx (naam)
  TRIGGER BeforInsert_Poscolor
)";
}

TEST(DbSchema, ParsesTheTextFormat) {
  const TDbSchema schema = TDbSchema::Parse(QString::fromUtf8(kTwoTables));
  ASSERT_EQ(schema.Tables().size(), 2);
  // Tables are looked up without regard to case, as are columns and triggers further down.
  const TDbTableDef* barcodes = schema.Table(QStringLiteral("ARTIKELBARCODES"));
  ASSERT_NE(barcodes, nullptr);
  EXPECT_EQ(barcodes->columns.size(), 4);
  EXPECT_EQ(barcodes->key, (QStringList{"Artikelnr", "Barcode"}));
  const TDbColumnDef& barcode = barcodes->columns[1];
  EXPECT_EQ(barcode.type, ftString);
  EXPECT_EQ(barcode.size, 40);
  // A VARCHAR gets the collation unless the text says WITHOUT COLLATION, as url does below.
  EXPECT_TRUE(barcode.uniCi);
  EXPECT_FALSE(barcode.notNull);
  EXPECT_EQ(barcodes->columns[2].identity, ikAlways);
  // CreatedOn has neither type nor default in the text; the parser supplies both.
  const TDbColumnDef& created = barcodes->columns[3];
  EXPECT_EQ(created.type, ftDateTime);
  EXPECT_EQ(created.defaultKind, dkCurrentTimestamp);

  const TDbTableDef* groups = schema.Table(QStringLiteral("artikelgroepen"));
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(groups->Column("volgorde")->defaultKind, dkColumn);
  // A bare word after DEFAULT names another column, while a number, a quoted text or false is a
  // value.
  EXPECT_EQ(groups->Column("volgorde")->defaultColumn, "Artikelgroepnr");
  EXPECT_EQ(groups->Column("Publicatiestatus")->defaultValue, TDbValue(1));
  EXPECT_EQ(groups->Column("Restgroep")->defaultValue, TDbValue(false));
  // Decimals are held in ten-thousandths, so -1.5 becomes -15000.
  EXPECT_EQ(groups->Column("Marge")->defaultValue, TDbValue::Decimal(-15000));
  EXPECT_FALSE(groups->Column("url")->uniCi);
  EXPECT_FALSE(groups->Column("log")->uniCi);
  EXPECT_TRUE(groups->Column("memo")->uniCi);
  // The doubled quote inside the literal stands for one quote.
  EXPECT_EQ(groups->Column("naam")->defaultValue, TDbValue(QStringLiteral("it's")));
  EXPECT_TRUE(groups->Column("naam")->notNull);
  EXPECT_EQ(groups->Column("sort")->identity, ikByDefault);
  EXPECT_EQ(groups->Column("datum")->defaultKind, dkCurrentDate);
  ASSERT_EQ(groups->indexes.size(), 2);
  EXPECT_EQ(groups->indexes[0].name, "VolgordeNr");
  EXPECT_TRUE(groups->indexes[0].columns[1].descending);
  EXPECT_TRUE(groups->indexes[1].unique);
  EXPECT_TRUE(groups->HasTrigger("beforinsert_poscolor"));
}

// Compares the parsed tables and not the texts, since ToText need not repeat the comment, the
// letter case or the spacing of the source. The sizes are asserted first because the loop indexes
// both lists.
TEST(DbSchema, WritesTextThatReadsBackTheSame) {
  const TDbSchema schema = TDbSchema::Parse(QString::fromUtf8(kTwoTables));
  const TDbSchema again = TDbSchema::Parse(schema.ToText());
  ASSERT_EQ(again.Tables().size(), schema.Tables().size());
  for (int i = 0; i < schema.Tables().size(); ++i)
    EXPECT_EQ(again.Tables()[i], schema.Tables()[i]) << schema.Tables()[i].ToText().toStdString();
}

TEST(DbSchema, RejectsMistakesNamingTheLine) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"TABLE t\n a INTEGER\n", "no KEY"},
      {"TABLE t\n a INTEGR\n KEY a\n", "line 2: unknown type"},
      {"TABLE t\n a INTEGER\n KEY b\n", "key column b does not exist"},
      {"TABLE t\n a INTEGER\n A VARCHAR(3)\n KEY a\n", "occurs twice"},
      {"TABLE t\n a VARCHAR(10) IDENTITY\n KEY a\n", "is not an INTEGER"},
      {"TABLE t\n a INTEGER IDENTITY DEFAULT 1\n KEY a\n", "has a default"},
      {"TABLE t\n a INTEGER DEFAULT 'x'\n KEY a\n", "does not fit"},
      {"TABLE t\n a INTEGER\n KEY a\n INDEX i (b)\n", "unknown column b"},
      {"TABLE t\n a INTEGER\n KEY a\n TRIGGER BeforInsert_Poscolor\n", "needs a column poscolor"},
      {"TABLE t\n a INTEGER\n KEY a\n TRIGGER Other\n", "unknown trigger"},
      {"a INTEGER\n", "line 1: TABLE expected"},
      {"TABLE t\n a DECIMAL(10,2)\n KEY a\n", "DECIMAL(19,4)"},
      {"TABLE t\n a INTEGER DEFAULT b\n KEY a\n", "names no other column"},
      {"TABLE t\n a INTEGER\n KEY a\nTABLE T\n a INTEGER\n KEY a\n", "occurs twice"},
  };
  for (const auto& c : cases) {
    try {
      TDbSchema::Parse(QString::fromUtf8(c.text));
      // Reached when Parse returns without an error. An exception other than ESchemaError is not
      // caught and ends the test, leaving the later cases untried.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ESchemaError& e) {
      // Looks for a part of the message, so the wording around it may change freely.
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}
