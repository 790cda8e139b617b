// The merge fields of a mail and its bodies: the field table and its
// insertion at the cursor, the merge of one recipient's text on a real
// administration (every listed field in any case and every occurrence, one
// pass so that a merged value is never merged again, HTML escaping, loose
// addresses, suppliers, unknown fields left as typed), the mail's link rules
// and the HTML body with its pictures handed over under "cid:" names.
#include "data/administrations/U_Mappen.h"
#include "platform/rtf/U_RichDocument.h"
#include "relations/U_MailVelden.h"
#include "support/U_TestRichText.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVertaling.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextCursor>
#include <QTextImageFormat>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// Walks the table once and gathers two things: every tag in table order, and the set of field
// texts seen so far, so a text used twice fails at its second entry.
TEST(MailVelden, TheTableHoldsTheTagsOfTheMenuEachWithItsOwnText) {
  QList<int> tags;
  QSet<QString> teksten;
  for (const rMailVeld& v : MailVelden()) {
    tags << v.tag;
    // An entry may have an empty text. Its tag still counts in the list compared below, but the
    // rules on backslashes and uniqueness apply only to entries that have a text.
    if (!v.veldTekst.isEmpty()) {
      EXPECT_TRUE(v.veldTekst.startsWith(QLatin1Char('\\')) && v.veldTekst.endsWith(QLatin1Char('\\')))
          << v.veldTekst.toStdString();
      EXPECT_FALSE(teksten.contains(v.veldTekst)) << v.veldTekst.toStdString();
      teksten.insert(v.veldTekst);
    }
  }
  // The expected tags are 100 to 117 and 120 to 127, 18 + 8 = 26 in all. The lists are compared in
  // order, so moving an entry in the table fails here just as dropping one does.
  QList<int> verwacht;
  for (int t = 100; t <= 117; ++t)
    verwacht << t;
  for (int t = 120; t <= 127; ++t)
    verwacht << t;
  EXPECT_EQ(tags, verwacht);
  EXPECT_EQ(MailVeldTekst(100), QStringLiteral("\\Cust:[CustBeginning]\\"));
  EXPECT_EQ(MailVeldTekst(127), QStringLiteral("\\Order:[InvNumber]\\"));
  // 118 lies in the gap between the two ranges, so it has no entry and the lookup gives an empty
  // text.
  EXPECT_TRUE(MailVeldTekst(118).isEmpty());
  EXPECT_EQ(LeverancierVeldTeksten().size(), 24);
}

TEST(MailVelden, AFieldReplacesTheSelectionAndAnUnknownTagInsertsNothing) {
  QPlainTextEdit editor;
  editor.setPlainText(QStringLiteral("Beste XXX,"));
  QTextCursor c = editor.textCursor();
  // "Beste " takes positions 0 to 5, so an anchor at 6 and a cursor at 9 select exactly "XXX" and
  // leave the comma outside.
  c.setPosition(6);
  c.setPosition(9, QTextCursor::KeepAnchor);
  // textCursor() hands out a copy; without setting it back the editor would have no selection and
  // the field would not replace "XXX".
  editor.setTextCursor(c);
  MailVeldInvoegen(editor, 104);
  EXPECT_EQ(editor.toPlainText(), QStringLiteral("Beste \\Cust:[CustCompanyname]\\,"));
  // 99 lies below the first tag and 118 in the gap. Both must leave the text as the previous
  // insertion made it.
  MailVeldInvoegen(editor, 99);
  MailVeldInvoegen(editor, 118);
  EXPECT_EQ(editor.toPlainText(), QStringLiteral("Beste \\Cust:[CustCompanyname]\\,"));
}

TEST(MailVelden, TheMailsLinkRules) {
  // The first member lists the file names that count as media files, the second is the shop's base
  // address. A listed name becomes base + "data/mediablocks/" + name, while "anders.pdf" is not in
  // the list and stays as typed.
  const rMailLinkContext context{{QStringLiteral("catalogus.pdf")}, QStringLiteral("https://shop.example/")};
  struct rGeval {
    const char* doel;
    const char* uit;
    bool nieuwVenster;
  };
  const rGeval gevallen[] = {
      {"WWW.winkel.nl", "http://WWW.winkel.nl", true},
      {"www.a.nl", "http://www.a.nl", true},
      {"jan@winkel.nl", "mailto:jan@winkel.nl", false},
      {"MAILTO:jan@winkel.nl", "MAILTO:jan@winkel.nl", false},
      {"jan @winkel.nl", "jan @winkel.nl", false},
      {"{link_category_12}", "{link_category_12}", false},
      {"catalogus.pdf", "https://shop.example/data/mediablocks/catalogus.pdf", true},
      {"anders.pdf", "anders.pdf", false},
      {"https://shop.example/a", "https://shop.example/a", true},
      {"HTTPS:\\\\shop", "HTTPS:\\\\shop", true},
      {"http://", "http://", false},
      {"ftp://files.example/x", "ftp://files.example/x", false},
  };
  for (const rGeval& g : gevallen) {
    // Starts as the opposite of the expected value, so a call that leaves the flag unwritten fails
    // instead of passing by chance.
    bool nieuw = !g.nieuwVenster;
    EXPECT_EQ(MailLinkDoel(QString::fromUtf8(g.doel), context, nieuw), QString::fromUtf8(g.uit)) << g.doel;
    EXPECT_EQ(nieuw, g.nieuwVenster) << g.doel;
  }
}

QByteArray Png(int breedte) {
  return test::PngBytes(breedte, 4, Qt::red);
}

// Adds customers and contact persons to the test database of the engine under test. The fixed
// values in the helpers (Utrecht, 77, "T.a.v.") come back literally in the expected merge results,
// so change them together.
class MailVeldenAdmin : public test::TDataModTest {
 protected:
  int Klant(const QString& bedrijf, const QString& email, const QString& contactpersoon = QString()) {
    Db().Execute(QStringLiteral("INSERT INTO Klanten (Bedrijfsnaam, EMail, Contactpersoon, Plaats, Debiteurnr) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {bedrijf, email, contactpersoon, QStringLiteral("Utrecht"), 77});
    // The new number is read back as the highest one, which holds as long as numbers ascend and
    // nothing else inserts a customer in between.
    return static_cast<int>(Waarde(QStringLiteral("SELECT MAX(Nummer) FROM Klanten")).ToInt64());
  }
  // Volgorde is fixed at 1, so the helper is meant for one contact person per customer.
  void Contact(int klant, const QString& aanhef, const QString& tussenvoegsel, const QString& achternaam) {
    Db().Execute(QStringLiteral("INSERT INTO Contactpersonen (Relatietype, Relatienummer, Volgorde, Aanhef, "
                                "Adresaanhef, Tussenvoegsel, Achternaam) VALUES ('K', ?, 1, ?, ?, ?, ?)"),
                 {klant, aanhef, QStringLiteral("T.a.v."), tussenvoegsel, achternaam});
  }
};

TEST_P(MailVeldenAdmin, ACustomersFieldsAreMergedInAnyCaseEveryTimeAndOnlyOnce) {
  // The company name holds a field text itself: merged once, it stays text.
  const int klant = Klant(QStringLiteral("Bakkerij \\Cust:[CustEmail]\\ & <Zn>"), QStringLiteral("info@bakker.nl"));
  // The prefix is stored as "van" and the surname as "dam", yet the salutation name is expected as
  // "Van dam": the merge raises the first letter of the whole name and leaves the surname as
  // stored.
  Contact(klant, QStringLiteral("Geachte heer"), QStringLiteral("van"), QStringLiteral("dam"));
  // The discount code is left unset, so the coupon field must become empty. The "|" right behind
  // it makes that visible in the expected text.
  rMailRunWaarden run;
  run.verkoopcode = QStringLiteral("V-1");
  run.factuurnummer = QStringLiteral("2026-0042");
  const TMailSamenvoeger merge(false, -1, run);
  const QString tekst = QStringLiteral(
      "\\Cust:[CustBeginning]\\ \\Cust:[CustSalutationName]\\,\n"
      "\\cust:[custcompanyname]\\ / \\CUST:[CUSTCOMPANYNAME]\\ (\\Cust:[CustTown]\\, \\Cust:[CustDebtorNumber]\\)\n"
      "\\Cust:[CustAddressBeginning]\\ \\Order:[Ordercode]\\ \\Order:[InvNumber]\\ \\Coupon:[Selected]\\|\n"
      "\\Cust:[CustTonw]\\ \\Supplier:[SupTown]\\|");
  EXPECT_EQ(merge.Samenvoegen(tekst, klant, false),
            QStringLiteral("Geachte heer Van dam,\n"
                           "Bakkerij \\Cust:[CustEmail]\\ & <Zn> / Bakkerij \\Cust:[CustEmail]\\ & <Zn> (Utrecht, 77)\n"
                           "T.a.v. V-1 2026-0042 |\n"
                           "\\Cust:[CustTonw]\\ |"))
      << "a misspelt field stays as typed; a listed supplier field without a supplier becomes empty";
  // In an HTML body the values are text, never markup.
  EXPECT_EQ(merge.Samenvoegen(QStringLiteral("<p>\\Cust:[CustCompanyname]\\</p>"), klant, true),
            QStringLiteral("<p>Bakkerij \\Cust:[CustEmail]\\ &amp; &lt;Zn&gt;</p>"));
}

TEST_P(MailVeldenAdmin, ALooseAddressGetsEmptyCustomerFieldsButTheRunsValues) {
  // "Piet" is stored in the customer row itself and no contact person is added. That is why
  // CustName can be filled below while CustBeginning stays empty.
  const int klant = Klant(QStringLiteral("Zonder contact"), QStringLiteral("z@c.nl"), QStringLiteral("Piet"));
  rMailRunWaarden run;
  run.kortingscode = QStringLiteral("KORTING10");
  run.referentienummer = QStringLiteral("REF-9");
  const TMailSamenvoeger merge(false, -1, run);
  // The brackets around each field show which of the four came out empty.
  const QString tekst = QStringLiteral(
      "[\\Cust:[CustBeginning]\\][\\Cust:[CustName]\\][\\Coupon:[Selected]\\][\\Order:[Referenceorder]\\]");
  EXPECT_EQ(merge.Samenvoegen(tekst, -1, false), QStringLiteral("[][][KORTING10][REF-9]"));
  // A customer without contact persons: the salutation empty, the rest filled.
  EXPECT_EQ(merge.Samenvoegen(tekst, klant, false), QStringLiteral("[][Piet][KORTING10][REF-9]"));
  // A number that is no customer is a loose address too.
  EXPECT_EQ(merge.Samenvoegen(tekst, klant + 1000, false), QStringLiteral("[][][KORTING10][REF-9]"));
  // Without any field the text comes back as it is, backslashes and all.
  const QString zonder = QStringLiteral("Geen velden: C:\\Cust\\ [CustName] \\Order");
  EXPECT_EQ(merge.Samenvoegen(zonder, klant, true), zonder);
}

TEST_P(MailVeldenAdmin, ForSuppliersTheSuppliersFieldsAreMergedAndCustomerFieldsCleared) {
  // Plaats and AfhPlaats differ, so SupTown and SupDelivTown cannot be swapped unnoticed. No
  // barcode is stored, so that field must come out empty.
  Db().Execute(QStringLiteral("INSERT INTO Leveranciers (Bedrijfsnaam, Plaats, AfhPlaats, EMail) VALUES (?, ?, ?, ?)"),
               {QStringLiteral("Groothandel & Co"), QStringLiteral("Zwolle"), QStringLiteral("Kampen"),
                QStringLiteral("in@groot.nl")});
  const int lev = static_cast<int>(Waarde(QStringLiteral("SELECT MAX(Nummer) FROM Leveranciers")).ToInt64());
  // The supplier is fixed when the merger is made and serves each recipient. The 5 passed below as
  // recipient number does not bring any customer data into the text.
  const TMailSamenvoeger merge(true, lev, {});
  EXPECT_EQ(merge.Samenvoegen(QStringLiteral("\\Supplier:[SupCompanyname]\\ \\supplier:[suptown]\\/"
                                             "\\Supplier:[SupDelivTown]\\ [\\Supplier:[SupBarcode]\\]"
                                             "[\\Cust:[CustCompanyname]\\]"),
                              5, false),
            QStringLiteral("Groothandel & Co Zwolle/Kampen [][]"));
}

TEST_P(MailVeldenAdmin, TheHtmlBodyIsAPageWithItsPicturesHandedOverAsContentIds) {
  TRichDocument doc;
  QTextCursor c(&doc.Doc());
  c.insertText(QStringLiteral("Beste \\Cust:[CustName]\\, zie "));
  QTextCharFormat link;
  link.setAnchor(true);
  link.setAnchorHref(QStringLiteral("www.winkel.nl"));
  c.insertText(QStringLiteral("de winkel"), link);
  // The empty format ends the link; otherwise the space would carry on the anchor.
  c.insertText(QStringLiteral(" "), QTextCharFormat());
  QTextImageFormat plaatje;
  plaatje.setName(doc.AddPicture(Png(8), tPictureKind::pkPng));
  c.insertImage(plaatje);
  QTextImageFormat tweede;
  // The second picture has a different width, so the two differ in content and are expected as two
  // separate files.
  tweede.setName(doc.AddPicture(Png(9), tPictureKind::pkPng));
  c.insertImage(tweede);

  // A stale file of an earlier body must not go along.
  const QString map = QDir(GeefAdminTempMap()).filePath(QStringLiteral("brhtmlmail"));
  ASSERT_TRUE(QDir().mkpath(map));
  // The name shares the "_brmail" prefix of the files the body produces, so picking up files by
  // prefix alone would offer three pictures instead of two.
  QFile oud(QDir(map).filePath(QStringLiteral("_brmailoud.png")));
  ASSERT_TRUE(oud.open(QIODevice::WriteOnly));
  oud.write(Png(3));
  oud.close();

  QStringList aangeboden;
  bool afbeeldingen = false;
  QString fout;
  const QString html = MailHtmlBouwen(
      doc, QStringLiteral("Aanbieding <nu>"), {},
      [&](const QString& pad, const QString& naam) {
        // The file must already be on disk when it is handed over, since the receiver may read it
        // at once.
        EXPECT_TRUE(QFileInfo(pad).isFile()) << pad.toStdString();
        EXPECT_EQ(QFileInfo(pad).fileName(), naam);
        aangeboden << naam;
        // The name is added before the size is read, so the ids run from 1. The returned id is
        // what appears behind "cid:" in the HTML.
        return QStringLiteral("plaatje%1@mail").arg(aangeboden.size());
      },
      &afbeeldingen, &fout);
  ASSERT_TRUE(fout.isEmpty()) << fout.toStdString();
  EXPECT_TRUE(afbeeldingen);
  ASSERT_EQ(aangeboden.size(), 2) << aangeboden.join(QLatin1Char(' ')).toStdString();
  for (const QString& naam : aangeboden) {
    EXPECT_TRUE(naam.startsWith(QLatin1String("_brmail"))) << naam.toStdString();
    EXPECT_FALSE(html.contains(naam)) << "every mention became a content id";
  }
  EXPECT_TRUE(html.contains(QLatin1String("src=\"cid:plaatje1@mail\"")));
  EXPECT_TRUE(html.contains(QLatin1String("src=\"cid:plaatje2@mail\"")));
  EXPECT_TRUE(html.contains(QLatin1String("<title>Aanbieding &lt;nu&gt;</title>")));
  EXPECT_TRUE(html.contains(QLatin1String("<meta charset=\"utf-8\">")));
  EXPECT_TRUE(html.contains(QLatin1String("background-color:#ffffff")));
  EXPECT_TRUE(html.contains(QLatin1String("<a href=\"http://www.winkel.nl\" target=_brblank")));
  EXPECT_TRUE(html.contains(QLatin1String("\\Cust:[CustName]\\"))) << "merging is the next step";
}

// Every TEST_P above runs once per engine, so the merge must give the same text on both; the plain
// TESTs use no database and run once.
INSTANTIATE_TEST_SUITE_P(Engines, MailVeldenAdmin, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
