// The customers as a vCard file on an administration of real size, on both
// engines, read back by an independent reader (python3-vobject with its
// validation): keys, fields, escaping and folding as a contacts program
// sees them, and the file left alone when the export stops or cannot write.
#include "relations/U_RelatiesNaarVCard.h"

#include "relations/D_RelatiesExporteren.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "platform/calendar/U_VCard.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStringDecoder>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// The size gives the checks below their force: at 3000 customers the ceiling of a tenth on SQL
// statements is about 300, far below what one query per customer would need.
constexpr test::rBenchGrootte kGrootte{.customers = 3000, .customerExtras = true};

// Runs the reader script in its own process with the file path as argument and parses its output
// as a JSON array of cards. The expectations here do not stop the test: a script that fails or
// prints no JSON yields an empty array, so callers also compare the size.
QJsonArray Lezen(const QString& pad) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(BREVANTO_TEST_DATA_DIR "/vcard_lezen.py"), pad});
  EXPECT_TRUE(p.waitForFinished(120000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// A file that cannot be opened and an empty file both give an empty array.
QByteArray Inhoud(const QString& pad) {
  QFile f(pad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Works on the two text functions alone, so it needs no administration and runs once instead of
// per engine. The line is unfolded by hand here, so the check does not lean on the code that
// folded it.
TEST(VCardRegels, FoldsAt75OctetsWithoutSplittingACharacter) {
  // Two-byte and four-byte characters straddling every fold position.
  for (const QString& tekst : {QString(200, QChar(0x00E9)), QString(QStringLiteral("a")) + QString(100, QChar(0x00E9)),
                               QString::fromUtf8("\xF0\x9F\x98\x80").repeated(60), QString(74, QLatin1Char('x')),
                               QString(75, QLatin1Char('x')), QString(76, QLatin1Char('x'))}) {
    // "NOTE:" takes 5 octets, so 74, 75 and 76 times x make lines of 79, 80 and 81. With é alone
    // octet 75 ends a character (5 + 35 x 2); the leading "a" moves the boundaries to 74 and 76,
    // so a cut at 75 would fall inside one.
    const QByteArray regel = VCardRegel(QStringLiteral("NOTE:") + tekst);
    ASSERT_TRUE(regel.endsWith("\r\n"));
    QByteArray terug;
    // Dropping the final CR LF first avoids an empty last piece. Splitting on LF leaves a CR on
    // each piece but the last, which is taken off below.
    const QList<QByteArray> delen = regel.chopped(2).split('\n');
    for (qsizetype i = 0; i < delen.size(); ++i) {
      QByteArray d = delen[i];
      if (d.endsWith('\r'))
        d.chop(1);
      // The limit counts the leading space of a continuation line but not the line end.
      EXPECT_LE(d.size(), 75) << "line " << i;
      // Exactly one space belongs to the fold; a second one would be text and has to survive the
      // unfolding.
      if (i > 0) {
        ASSERT_TRUE(d.startsWith(' '));
        d.remove(0, 1);
      }
      // A new decoder for each line, so no state carries over from the line before: a line that
      // starts with the tail of a split character then reports an error.
      auto decoder = QStringDecoder(QStringDecoder::Utf8);
      (void)QString(decoder(d));
      EXPECT_FALSE(decoder.hasError()) << "a character split at line " << i;
      terug += d;
    }
    EXPECT_EQ(QString::fromUtf8(terug), QStringLiteral("NOTE:") + tekst);
  }
  // The three kinds of line end, CR LF, LF and CR, each become one \n escape; taking CR LF as two
  // would show as a doubled escape. The backslash in the text is doubled, while those added by the
  // escaping are not.
  EXPECT_EQ(VCardEscape(QStringLiteral("a,b;c\\d\r\ne\nf\rg")), QStringLiteral("a\\,b\\;c\\\\d\\ne\\nf\\ng"));
}

// Each test gets the generated administration plus helpers that add rows straight through SQL.
// Rows added that way bypass the open customers table, so Klanten() has to be called after the
// last insert or update and before the export.
class RelatiesVCard : public test::TBenchAdministratieTest {
 protected:
  RelatiesVCard() : TBenchAdministratieTest(kGrootte) {}

  int Klant(const QString& trefwoord, const QString& bedrijf, const QString& contact, const QString& email = {},
            const QString& bijzonderheden = {}) {
    // An omitted argument is passed on as a null string; the tests use this for customers with
    // missing values.
    Db().Execute(QStringLiteral("INSERT INTO Klanten (Trefwoord, Bedrijfsnaam, Contactpersoon, EMail, "
                                "Bijzonderheden) VALUES (?, ?, ?, ?, ?)"),
                 {trefwoord, bedrijf, contact, email, bijzonderheden});
    // The number is read back as the highest one, which holds as long as the row just inserted is
    // the newest and nothing else inserts in between.
    return static_cast<int>(Db().Execute(QStringLiteral("SELECT MAX(Nummer) FROM Klanten")).Scalar().ToInt64());
  }
  void Adres(int klant, const char* type, int volgorde, const QString& straat, const QString& postcode,
             const QString& plaats, const QString& telefoon = {}) {
    // Relatietype 'K' ties the address to a customer. House number and country are fixed, so the
    // expected address of "Postlaan" reads "Postlaan 5" with "Nederland".
    Db().Execute(QStringLiteral("INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Straat, "
                                "Huisnummer, Postcode, Plaats, Land, Telefoon) VALUES ('K', ?, ?, ?, ?, '5', ?, ?, "
                                "'Nederland', ?)"),
                 {klant, QString::fromLatin1(type), volgorde, straat, postcode, plaats, telefoon});
  }
  TMBTable& Klanten() {
    TMBTable& t = *admin->DataMod().Klanten_Table;
    if (!t.Active())
      t.Open();
    // Also done when the table was already open, because the rows may have changed through SQL
    // since.
    t.Refresh();
    return t;
  }
  // The name may contain folders; nothing is created for them here.
  QString Pad(const char* naam) { return map.filePath(QString::fromLatin1(naam)); }
};

// Adds five awkward customers to the generated ones, exports them all, then checks from the
// outside in: result and progress, raw bytes, the parsed cards of the five, and finally the
// generated customers against their rows.
TEST_P(RelatiesVCard, EveryCustomerIsOneValidCardThatAnIndependentReaderReadsBack) {
  // Long enough to need several folds: a note of 200 characters is 205 octets with its "NOTE:" in
  // front.
  const QString lang(200, QLatin1Char('L'));
  const QString emoji = QString::fromUtf8("Caf\xC3\xA9 \xF0\x9F\x98\x80");
  // Keyword, company and note hold the characters with a meaning in a vCard: comma, semicolon,
  // backslash and line end. The contact person adds a two-byte and a four-byte character.
  const int vreemd = Klant(QStringLiteral("A,B;C\\D"), QStringLiteral("Groot; en \"klein\", B.V."), emoji,
                           QStringLiteral("info@voorbeeld.nl"), QStringLiteral("Regel een\r\nregel twee, met ;"));
  const int leeg = Klant(QString(), QString(), QString());
  const int alleenBedrijf = Klant(QString(), QStringLiteral("Alleen Bedrijf"), QStringLiteral("Jan"));
  const int alleenContact = Klant(QString(), QString(), QStringLiteral("Piet Contact"));
  const int lange = Klant(lang.left(10), lang.left(75), lang.left(60), QString(), lang);
  // The postal address with street and postcode wins over an earlier one.
  Adres(vreemd, "F", 1, QStringLiteral("Factuurweg"), QStringLiteral("1111 AA"), QStringLiteral("Eerst"));
  // Second in Volgorde on purpose: an export that simply took the first address would give
  // "Factuurweg".
  Adres(vreemd, "P", 2, QStringLiteral("Postlaan"), QStringLiteral("2222 BB"), QStringLiteral("Tweede"),
        QStringLiteral("020-1234567"));
  // Twenty criteria, one with a comma.
  for (int i = 0; i < 20; ++i)
    Db().Execute(QStringLiteral("INSERT INTO Klantcriteria (KlantNummer, Omschrijving) VALUES (?, ?)"),
                 {vreemd, i == 7 ? QStringLiteral("rood, groen")
                                 : QStringLiteral("Criterium %1").arg(i, 2, 10, QLatin1Char('0'))});

  TMBTable& klanten = Klanten();
  // Puts the table on a known record away from its first row, so the check after the export can
  // tell whether the position was restored.
  ASSERT_TRUE(klanten.Locate(QStringLiteral("Nummer"), {alleenBedrijf}));
  qint64 statements = 0;
  // Installed after the locate and removed right after the export, so that the count covers the
  // export alone. The hook holds a reference to a local variable and must be gone before the test
  // returns.
  Db().SetStatementHook([&](const QString&, const TDbResult&) { ++statements; });
  // A fixed moment in UTC, so the revision stamp can be compared as an exact text.
  const QDateTime moment(QDate(2026, 12, 28), QTime(10, 0), QTimeZone::utc());
  int laatsteGedaan = 0, laatsteTotaal = 0;
  // Returning true lets the export go on. Only the last report is kept, which must say that all
  // customers are done.
  const rVCardExport r = RelatiesNaarVCard(klanten, Pad("relations.vcf"), moment, [&](int gedaan, int totaal) {
    laatsteGedaan = gedaan;
    laatsteTotaal = totaal;
    return true;
  });
  Db().SetStatementHook({});
  ASSERT_TRUE(r.gelukt) << r.fout.toStdString();
  // The expected number comes from the database, not from kGrootte, since the test added customers
  // of its own.
  const qint64 aantal = Db().Execute(QStringLiteral("SELECT COUNT(*) FROM Klanten")).Scalar().ToInt64();
  EXPECT_EQ(r.geschreven, aantal);
  EXPECT_EQ(laatsteGedaan, aantal);
  EXPECT_EQ(laatsteTotaal, aantal);
  // Addresses and criteria by the window, not a query per customer.
  EXPECT_LT(statements, aantal / 10) << statements << " statements for " << aantal << " customers";
  EXPECT_EQ(klanten.FieldByName(QStringLiteral("Nummer")).AsInteger(), alleenBedrijf) << "back where it was";

  // The raw bytes: CR LF only, no line over 75 octets.
  const QByteArray bytes = Inhoud(Pad("relations.vcf"));
  // Equal counts mean that each LF has a CR before it; a bare LF would raise only the right-hand
  // side.
  EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
  // Splitting on LF leaves the CR on the line, hence 76 for 75 octets of content.
  for (const QByteArray& regel : bytes.split('\n'))
    EXPECT_LE(regel.size(), 76) << regel.toStdString();

  const QJsonArray kaarten = Lezen(Pad("relations.vcf"));
  ASSERT_EQ(kaarten.size(), aantal);
  // Two cards with the same key would overwrite each other in the hash, so its size equalling the
  // number of customers proves the keys unique.
  QHash<QString, QJsonObject> opSleutel;
  for (const QJsonValue& k : kaarten)
    opSleutel.insert(k.toObject().value(QStringLiteral("uid")).toString(), k.toObject());
  EXPECT_EQ(opSleutel.size(), aantal) << "every key once";

  const QJsonObject v = opSleutel.value(QStringLiteral("ZuduroDuze_K_%1").arg(vreemd));
  // The structured name holds the whole keyword as one value: an unescaped semicolon would have
  // split it into parts.
  EXPECT_EQ(v.value(QStringLiteral("n")).toString(), QStringLiteral("A,B;C\\D"));
  EXPECT_EQ(v.value(QStringLiteral("fn")).toString(), QStringLiteral("A,B;C\\D"));
  EXPECT_EQ(v.value(QStringLiteral("org")).toString(), QStringLiteral("Groot; en \"klein\", B.V."));
  EXPECT_EQ(v.value(QStringLiteral("agent")).toString(), emoji);
  EXPECT_EQ(v.value(QStringLiteral("email")).toString(), QStringLiteral("info@voorbeeld.nl"));
  // The stored CR LF comes back as a single LF, because the card carries a line end as an escape
  // without its original form.
  EXPECT_EQ(v.value(QStringLiteral("note")).toString(), QStringLiteral("Regel een\nregel twee, met ;"));
  // The compact JSON compares contents and order in one go: street with house number, place,
  // postcode, country.
  EXPECT_EQ(QJsonDocument(v.value(QStringLiteral("adr")).toArray()).toJson(QJsonDocument::Compact).toStdString(),
            R"(["Postlaan 5","Tweede","2222 BB","Nederland"])");
  EXPECT_EQ(v.value(QStringLiteral("tel")).toObject().value(QStringLiteral("voice,work")).toString(),
            QStringLiteral("020-1234567"));
  const QJsonArray criteria = v.value(QStringLiteral("categories")).toArray();
  // Twenty and not 21: a comma left unescaped in "rood, groen" would split that criterion in two.
  ASSERT_EQ(criteria.size(), 20);
  EXPECT_TRUE(criteria.contains(QStringLiteral("rood, groen")));
  EXPECT_EQ(v.value(QStringLiteral("rev")).toString(), QStringLiteral("2026-12-28T10:00:00Z"));

  // The displayed name: the keyword, else the company, else the contact
  // person, else the key; empty values left out.
  const QJsonObject l = opSleutel.value(QStringLiteral("ZuduroDuze_K_%1").arg(leeg));
  // No keyword, company or contact person, so the name falls through to the last choice, the key
  // itself.
  EXPECT_EQ(l.value(QStringLiteral("fn")).toString(), QStringLiteral("ZuduroDuze_K_%1").arg(leeg));
  // isNull is false for a member absent from the JSON, so this also requires the reader to report
  // the field explicitly as null.
  EXPECT_TRUE(l.value(QStringLiteral("org")).isNull());
  EXPECT_TRUE(l.value(QStringLiteral("adr")).isNull());
  EXPECT_TRUE(l.value(QStringLiteral("categories")).isNull());
  EXPECT_TRUE(l.value(QStringLiteral("tel")).toObject().isEmpty());
  EXPECT_EQ(opSleutel.value(QStringLiteral("ZuduroDuze_K_%1").arg(alleenBedrijf)).value(QStringLiteral("fn")),
            QStringLiteral("Alleen Bedrijf"));
  EXPECT_EQ(opSleutel.value(QStringLiteral("ZuduroDuze_K_%1").arg(alleenContact)).value(QStringLiteral("fn")),
            QStringLiteral("Piet Contact"));
  const QJsonObject lg = opSleutel.value(QStringLiteral("ZuduroDuze_K_%1").arg(lange));
  // With its field name in front, a company name of 75 characters no longer fits on one line, so
  // this value is folded too.
  EXPECT_EQ(lg.value(QStringLiteral("org")).toString(), lang.left(75));
  EXPECT_EQ(lg.value(QStringLiteral("note")).toString(), lang) << "folded and read back whole";

  // The generated customers against their own rows: the address chosen as
  // the rule says, worked out here from the rows.
  int vergeleken = 0;
  // The first 400 numbers keep the address query per customer below affordable while still
  // covering many combinations of addresses.
  for (const TDbRow& rij :
       Db().Execute(QStringLiteral("SELECT k.Nummer, k.Bedrijfsnaam, (SELECT COUNT(*) FROM Klantcriteria c WHERE "
                                   "c.KlantNummer = k.Nummer) FROM Klanten k WHERE k.Nummer <= 400"))
           .rows) {
    const int nr = static_cast<int>(rij[0].ToInt64());
    const QJsonObject k = opSleutel.value(QStringLiteral("ZuduroDuze_K_%1").arg(nr));
    ASSERT_FALSE(k.isEmpty()) << nr;
    EXPECT_EQ(k.value(QStringLiteral("org")).toString(), rij[1].ToText()) << nr;
    EXPECT_EQ(k.value(QStringLiteral("categories")).toArray().size(), rij[2].ToInt64()) << nr;
    // The sort on Volgorde and then Nummer decides which address counts as the first, both for the
    // postal choice and for the fallback.
    const TDbResult adressen = Db().Execute(
        QStringLiteral("SELECT Adrestype, Straat, Postcode, Plaats FROM Adressen WHERE Relatietype = 'K' AND "
                       "Relatienummer = ? ORDER BY Volgorde, Nummer"),
        {nr});
    QString plaats;
    for (const TDbRow& a : adressen.rows)
      if (a[0].ToText().toUpper() == QLatin1String("P") && !a[1].ToText().isEmpty() && !a[2].ToText().isEmpty()) {
        plaats = a[3].ToText();
        break;
      }
    // Without such an address the first row in order supplies the place.
    if (plaats.isEmpty() && !adressen.IsEmpty())
      plaats = adressen.rows[0][3].ToText();
    if (!plaats.isEmpty()) {
      // Element 1 of the address array is the place, after the street.
      EXPECT_EQ(k.value(QStringLiteral("adr")).toArray().at(1).toString(), plaats) << nr;
      ++vergeleken;
    }
  }
  // Guards against a loop that compares next to nothing, as would happen if the generated
  // customers had no addresses.
  EXPECT_GT(vergeleken, 100);
}

TEST_P(RelatiesVCard, ASecondExportKeepsTheKeysAndAStopOrAFailureKeepsTheOldFile) {
  TMBTable& klanten = Klanten();
  // One moment for both exports: the revision stamp is part of each card, so a second clock
  // reading could make the bytes differ.
  const QDateTime moment = QDateTime::currentDateTime();
  ASSERT_TRUE(RelatiesNaarVCard(klanten, Pad("relations.vcf"), moment).gelukt);
  const QByteArray eerste = Inhoud(Pad("relations.vcf"));
  ASSERT_TRUE(RelatiesNaarVCard(klanten, Pad("relations.vcf"), moment).gelukt);
  EXPECT_EQ(Inhoud(Pad("relations.vcf")), eerste) << "the same customers give the same cards";

  // Stopped after ten customers: nothing written, the old file as it was.
  Db().Execute(QStringLiteral("UPDATE Klanten SET Bedrijfsnaam = 'Gewijzigd' WHERE Nummer = 1"));
  // Called for its refresh: the table must hold the changed company name, so that a file written
  // by mistake would differ from the old one.
  Klanten();
  // The callback gives false once ten customers are reported, which ends the export.
  const rVCardExport gestopt =
      RelatiesNaarVCard(klanten, Pad("relations.vcf"), moment, [](int gedaan, int) { return gedaan < 10; });
  EXPECT_TRUE(gestopt.gestopt);
  EXPECT_FALSE(gestopt.gelukt);
  // Counts what reached the file, not the customers handled before the stop.
  EXPECT_EQ(gestopt.geschreven, 0);
  EXPECT_EQ(Inhoud(Pad("relations.vcf")), eerste);

  // A folder that does not exist: the reason, nothing written.
  const rVCardExport mislukt = RelatiesNaarVCard(klanten, Pad("geen/map/relations.vcf"), moment);
  EXPECT_FALSE(mislukt.gelukt);
  EXPECT_FALSE(mislukt.fout.isEmpty());
  EXPECT_FALSE(QFile::exists(Pad("geen/map/relations.vcf")));

  // A filtered table exports what it shows (the module's own row filter
  // set aside: it follows the customers window's state).
  const auto eigen = klanten.OnFilterRecord;
  // The filter state and handler are remembered and put back below, because the table belongs to
  // the data module and not to this test.
  const bool wasGefilterd = klanten.Filtered();
  klanten.SetFiltered(false);
  klanten.OnFilterRecord = nullptr;
  klanten.SetFilterCondition(QStringLiteral("Nummer <= ?"), {50});
  klanten.SetFiltered(true);
  const rVCardExport gefilterd = RelatiesNaarVCard(klanten, Pad("vijftig.vcf"), moment);
  // Restored before the assertion that follows: a failing ASSERT leaves the function at once and
  // would skip the clean-up.
  klanten.SetFiltered(false);
  klanten.SetFilterCondition(QString());
  klanten.OnFilterRecord = eigen;
  klanten.SetFiltered(wasGefilterd);
  ASSERT_TRUE(gefilterd.gelukt);
  // Counted in the database because the numbers up to 50 need not all be in use.
  EXPECT_EQ(gefilterd.geschreven,
            Db().Execute(QStringLiteral("SELECT COUNT(*) FROM Klanten WHERE Nummer <= 50")).Scalar().ToInt64());
  EXPECT_EQ(Lezen(Pad("vijftig.vcf")).size(), gefilterd.geschreven);
}

// Unlike the other tests this one goes through the window's button. The file question opens inside
// Button1Click, so its answer has to be scripted before the click.
TEST_P(RelatiesVCard, TheWindowAsksWhereAndWritesTheFileOrLeavesItAlone) {
  TRelatiesExporterenVenster venster;
  venster.show();
  EXPECT_TRUE(venster.Button1->isDefault());
  // A cancelled question writes nothing and keeps the window open.
  scope->CancelFileDialog();
  venster.Button1Click();
  ASSERT_EQ(scope->FileDialogs().size(), 1);
  EXPECT_EQ(scope->FileDialogs().last().fileName, QStringLiteral("relations.vcf"));
  EXPECT_TRUE(scope->FileDialogs().last().nameFilters.join(QString()).contains(QStringLiteral("*.vcf")));
  EXPECT_TRUE(venster.isVisible());
  scope->AnswerFileDialog({Pad("gekozen.vcf")});
  venster.Button1Click();
  // The window accepts itself once the file is written; the cancelled attempt above left it open.
  EXPECT_EQ(venster.result(), QDialog::Accepted);
  EXPECT_EQ(Lezen(Pad("gekozen.vcf")).size(),
            Db().Execute(QStringLiteral("SELECT COUNT(*) FROM Klanten")).Scalar().ToInt64());
  EXPECT_EQ(venster.ProgressBar1->value(), venster.ProgressBar1->maximum());
}

// Runs each TEST_P of this fixture on both engines, with the engine in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, RelatiesVCard, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
