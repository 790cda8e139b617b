// Letter templates: the starter template of each kind read back by the
// program's RTF reader paragraph by paragraph, the names a template may
// have, and the texts the field list shows and copies.
#include "relations/U_Sjablonen.h"

#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_Rtf.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestLibreOffice.h"
#include "support/U_TestRichText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// Reads a template back from disk and gives one string per paragraph. A failed read is an EXPECT,
// because ASSERT needs a function that returns void; the caller then goes on with whatever the
// document holds.
QStringList Alineas(const QString& pad) {
  TRichDocument doc;
  EXPECT_TRUE(ReadRtf(test::ReadFile(pad), doc)) << pad.toStdString();
  return test::BlockTexts(doc.Doc());
}

// The customer and contact lines are spelled out here, so a change in the program's own list shows
// up as a failure. The supplier's are checked by count, first and last line, and then against
// SjabloonStartregels.
TEST(SjabloonBeheerStarter, EachKindStartsWithExactlyItsMergeLines) {
  QTemporaryDir map;
  const QString klant = map.filePath(QStringLiteral("klant.rtf"));
  const QString contact = map.filePath(QStringLiteral("contact.rtf"));
  const QString leverancier = map.filePath(QStringLiteral("leverancier.rtf"));
  QString fout;
  ASSERT_TRUE(SjabloonStarterSchrijven(klant, msKlanten, &fout)) << fout.toStdString();
  ASSERT_TRUE(SjabloonStarterSchrijven(contact, msContactpersonen, &fout)) << fout.toStdString();
  ASSERT_TRUE(SjabloonStarterSchrijven(leverancier, msLeveranciers, &fout)) << fout.toStdString();
  // Each doubled backslash is one in the document: the second paragraph reads
  // \Cust:CustCompanyName\. Starter codes have no square brackets, unlike the codes that
  // SjabloonVeldCode makes.
  EXPECT_EQ(Alineas(klant),
            (QStringList{"\\scan(Cust)\\", "\\Cust:CustCompanyName\\", "\\Cust:CustName\\", "\\Cust:CustStreetNumber\\",
                         "\\Cust:CustZipcode\\", "\\Cust:CustTown\\", "\\Cust:CustCountry\\", "\\endscan\\"}));
  EXPECT_EQ(Alineas(contact), (QStringList{"\\scan(Contact)\\", "\\Contact:ContactName\\", "\\endscan\\"}));
  const QStringList lev = Alineas(leverancier);
  // Fatal on purpose: first() and last() may not be called on an empty list.
  ASSERT_EQ(lev.size(), 8);
  EXPECT_EQ(lev.first(), QStringLiteral("\\scan(Supplier)\\"));
  EXPECT_EQ(lev.last(), QStringLiteral("\\endscan\\"));
  EXPECT_EQ(lev, SjabloonStartregels(msLeveranciers));
  // A template written again replaces the old one.
  test::WriteFile(klant, QByteArrayLiteral("{\\rtf1 oud}"));
  // Another kind than the file had before: three contact lines must be all that is left, so a
  // remainder of the old text would show.
  ASSERT_TRUE(SjabloonStarterSchrijven(klant, msContactpersonen, &fout));
  EXPECT_EQ(Alineas(klant), SjabloonStartregels(msContactpersonen));
  // A folder that is not there: refused with a reason, nothing written.
  fout.clear();
  // The reason was cleared just before, so a text found in it afterwards comes from this call.
  EXPECT_FALSE(SjabloonStarterSchrijven(map.filePath(QStringLiteral("weg/x.rtf")), msKlanten, &fout));
  EXPECT_FALSE(fout.isEmpty());
  EXPECT_FALSE(QFile::exists(map.filePath(QStringLiteral("weg/x.rtf"))));
}

// A word processor of its own opens each starter template and finds its
// lines as they stand.
TEST(SjabloonBeheerStarter, LibreOfficeOpensTheStarterTemplates) {
  test::TLibreOffice lo;
  ASSERT_TRUE(lo.Ready());
  QTemporaryDir map;
  for (const tMailSjablonen soort : {msKlanten, msContactpersonen, msLeveranciers}) {
    // The kind's number goes into the name, so the three templates do not overwrite each other.
    const QString pad = map.filePath(QStringLiteral("starter%1.rtf").arg(int(soort)));
    ASSERT_TRUE(SjabloonStarterSchrijven(pad, soort, nullptr));
    const QString tekst = lo.ToText(QFileInfo(pad).fileName(), test::ReadFile(pad));
    ASSERT_FALSE(tekst.isEmpty()) << lo.Log().toStdString();
    QStringList regels = tekst.split(u'\n', Qt::SkipEmptyParts);
    // The converted text may carry a byte-order mark and blanks around a line. A line holding
    // nothing else becomes empty only here, after the split has already skipped empty parts, hence
    // the removeAll that follows.
    for (QString& r : regels)
      r = r.remove(QChar(0xFEFF)).trimmed();
    regels.removeAll(QString());
    EXPECT_EQ(regels, SjabloonStartregels(soort)) << tekst.toStdString();
  }
}

TEST(SjabloonBeheerNamen, OnlyPlainBaseNames) {
  // An empty bestand means that the name is refused.
  struct rGeval {
    QString naam;
    QString bestand;
  };
  // Blanks around a name are dropped and those inside it stay: "  Herinnering 2 " gives
  // "Herinnering 2.rtf". Separators, a leading dot and names of blanks alone give an empty result.
  const rGeval gevallen[] = {{"Welkom", "Welkom.rtf"},
                             {"  Herinnering 2 ", "Herinnering 2.rtf"},
                             {"", ""},
                             {"   ", ""},
                             {"../x", ""},
                             {"a/b", ""},
                             {"a\\b", ""},
                             {".rtf", ""},
                             {"..", ""},
                             {".verborgen", ""}};
  for (const auto& g : gevallen)
    EXPECT_EQ(SjabloonBestandsnaam(g.naam), g.bestand) << g.naam.toStdString();
}

// Integer and large integer share one description, as the user needs no difference between them.
TEST(SjabloonBeheerVelden, TypeNamesAndTheCopiedCodes) {
  EXPECT_EQ(SjabloonVeldTypeNaam(ftString), QStringLiteral("Tekst"));
  EXPECT_EQ(SjabloonVeldTypeNaam(ftMemo), QStringLiteral("Tekstblok"));
  EXPECT_EQ(SjabloonVeldTypeNaam(ftInteger), QStringLiteral("Getal (zonder decimalen)"));
  EXPECT_EQ(SjabloonVeldTypeNaam(ftLargeint), QStringLiteral("Getal (zonder decimalen)"));
  EXPECT_EQ(SjabloonVeldTypeNaam(ftFloat), QStringLiteral("Getal (met decimalen)"));
  EXPECT_EQ(SjabloonVeldTypeNaam(ftDecimal), QStringLiteral("Bedrag"));
  EXPECT_EQ(SjabloonVeldTypeNaam(ftDateTime), QStringLiteral("Datum-tijd"));
  EXPECT_EQ(SjabloonVeldTypeNaam(ftBlob), QStringLiteral("Binary Large Object"));
  EXPECT_EQ(SjabloonVeldTypeNaam(ftUnknown), QStringLiteral("Onbekend"));
  EXPECT_EQ(SjabloonVeldCode(QStringLiteral("Cust"), QStringLiteral("CustName")),
            QStringLiteral("\\Cust:[CustName]\\"));
  // The code is made of the text before the first "=": "Datum=1=2" gives \Datum\, and a text
  // without "=" is used whole.
  EXPECT_EQ(SjabloonVariabeleCode(QStringLiteral("Name=Jansen")), QStringLiteral("\\Name\\"));
  EXPECT_EQ(SjabloonVariabeleCode(QStringLiteral("Datum=1=2")), QStringLiteral("\\Datum\\"));
  EXPECT_EQ(SjabloonVariabeleCode(QStringLiteral("Leeg")), QStringLiteral("\\Leeg\\"));
}

}  // namespace
}  // namespace brevanto
