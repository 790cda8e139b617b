// The mail messages we build, read back by Python's email package as a mail
// program reads them: the decoded headers, the part tree, the texts and the
// files byte for byte; and the addresses, names and subjects that try to
// add headers of their own.
#include "platform/net/U_MimeMessage.h"
#include "support/U_TestLezers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brevanto;
using net::rMailAdres;
using net::rMailAfbeelding;
using net::rMailBijlage;
using net::rMimeBericht;

namespace {

// A key that is absent or holds no text gives an empty string, so a comparison with expected text
// fails instead of stopping the test.
QString S(const QJsonValue& v) {
  return v.toString();
}

// Holds the way there and back: files are written to a temporary folder, a message is built from
// them, and the reader's JSON is compared with what went in. The folder goes away with the fixture
// after each test.
class MimeMessage : public ::testing::Test {
 protected:
  // The file is closed when this returns, so its bytes are on disk before a message reads it.
  // Using a name twice in one test replaces the earlier content.
  QString Bestand(const QString& naam, const QByteArray& inhoud) {
    const QString pad = map.filePath(naam);
    QFile f(pad);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhoud);
    return pad;
  }
  // Any byte value can occur, including zero and line breaks, so an encoding that alters binary
  // data shows up as a different hash.
  static QByteArray Willekeurig(qsizetype n) {
    QByteArray b(n, '\0');
    for (qsizetype i = 0; i < n; ++i)
      b[i] = char(QRandomGenerator::global()->bounded(256));
    return b;
  }
  static QString Sha(const QByteArray& b) {
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
  }
  // Building and reading are both checked without ending the test: after a failure the caller gets
  // an empty object, and its own comparisons fail as well.
  QJsonObject Lees(const rMimeBericht& bericht) {
    QString fout;
    const QByteArray bytes = net::MimeBerichtBouwen(bericht, &fout);
    EXPECT_FALSE(bytes.isEmpty()) << fout.toStdString();
    const QJsonObject mail = test::MailLezen(bytes, &fout);
    EXPECT_FALSE(mail.isEmpty()) << fout.toStdString();
    return mail;
  }
  // A plain text message that is valid as it stands, so a test that changes one part knows a
  // refusal comes from that part. The sender's domain also shows up in the message id.
  static rMimeBericht Basis() {
    rMimeBericht b;
    b.afzender = {QStringLiteral("Winkel é"), QStringLiteral("info@winkel.nl")};
    b.aan = {{QStringLiteral("Jan"), QStringLiteral("jan@klant.nl")}};
    b.onderwerp = QStringLiteral("Uw factuur");
    b.tekst = QStringLiteral("Beste Jan,\nHierbij.\n");
    return b;
  }

  QTemporaryDir map;
};

TEST_F(MimeMessage, AnHtmlMailWithPicturesAndFilesReadsBackWhole) {
  const QByteArray pdf = Willekeurig(100 * 1024);
  const QByteArray leeg;
  const QByteArray plaatje = Willekeurig(3000);
  rMimeBericht b = Basis();
  // Quotes and a comma have a meaning of their own in an address header, and the accent needs
  // encoding; the name must survive all three.
  b.afzender = {QStringLiteral("Bakkerij \"De Korf\", Zwolle é"), QStringLiteral("info@korf.nl")};
  // The comma in the first name must not split it into two recipients. The second name takes 400
  // bytes in UTF-8, far more than one encoded word may hold. The third has an address without a
  // name.
  b.aan = {{QStringLiteral("Jäger, Peter"), QStringLiteral("p@klant.nl")},
           {QString(200, QChar(u'é')), QStringLiteral("lang@klant.nl")},
           {QString(), QStringLiteral("kaal@klant.nl")}};
  b.cc = {{QStringLiteral("Boekhouding"), QStringLiteral("boek@korf.nl")}};
  b.onderwerp = QStringLiteral("Factuur é€ 😀 nr. 12");
  b.html = true;
  // The run of 3,000 characters without a break cannot go out as one line, so the transfer
  // encoding has to wrap it. The cid in the image tag is the one given to the picture below.
  b.tekst = QStringLiteral("<html><body><p>Beste Peter &amp; co,</p><img src=\"cid:_brmail1.png\"><p>") +
            QString(3000, QLatin1Char('x')) + QStringLiteral("</p></body></html>");
  b.afbeeldingen = {{Bestand(QStringLiteral("logo.png"), plaatje), QStringLiteral("_brmail1.png"), QString()}};
  // The first and third entry send the same file under different names, and the second has no
  // bytes at all.
  b.bijlagen = {{Bestand(QStringLiteral("f.pdf"), pdf), QStringLiteral("offerte é 1.pdf"), QString()},
                {Bestand(QStringLiteral("leeg.dat"), leeg), QStringLiteral("leeg.dat"), QString()},
                {map.filePath(QStringLiteral("f.pdf")), QStringLiteral("../../etc/passwd"), QString()}};
  // Given in local time and later compared as seconds since the epoch, so the test does not depend
  // on the machine's time zone.
  b.datum = QDateTime(QDate(2026, 12, 28), QTime(10, 15, 30));

  const QJsonObject mail = Lees(b);
  EXPECT_EQ(S(mail[QStringLiteral("subject")]), b.onderwerp);
  const QJsonArray van = mail[QStringLiteral("from")].toArray();
  ASSERT_EQ(van.size(), 1);
  EXPECT_EQ(S(van[0][QStringLiteral("name")]), b.afzender.naam);
  EXPECT_EQ(S(van[0][QStringLiteral("addr")]), QStringLiteral("info@korf.nl"));
  const QJsonArray aan = mail[QStringLiteral("to")].toArray();
  ASSERT_EQ(aan.size(), 3);
  for (int i = 0; i < 3; ++i) {
    // The long name goes as several encoded words; Python's reader keeps a
    // space where each was folded, which a mail program does not show.
    QString naam = S(aan[i][QStringLiteral("name")]);
    // This name has no spaces of its own, so removing them all gives back exactly the 200 letters.
    // The other names are compared as read.
    if (i == 1)
      naam.remove(QLatin1Char(' '));
    EXPECT_EQ(naam, b.aan[i].naam) << i;
    EXPECT_EQ(S(aan[i][QStringLiteral("addr")]), b.aan[i].adres) << i;
  }
  const QJsonArray cc = mail[QStringLiteral("cc")].toArray();
  ASSERT_EQ(cc.size(), 1);
  EXPECT_EQ(S(cc[0][QStringLiteral("addr")]), QStringLiteral("boek@korf.nl"));
  EXPECT_FALSE(mail[QStringLiteral("has_bcc")].toBool());
  EXPECT_TRUE(mail[QStringLiteral("crlf")].toBool());
  // 78 is the line length the mail standard recommends; header folding and body encoding both have
  // to keep to it.
  EXPECT_LE(mail[QStringLiteral("max_line")].toInt(), 78);
  EXPECT_TRUE(mail[QStringLiteral("defects")].toArray().isEmpty());
  // With no domain given for it, the message id takes the one from the sender's address.
  EXPECT_TRUE(S(mail[QStringLiteral("message_id")]).endsWith(QLatin1String("@korf.nl>")))
      << S(mail[QStringLiteral("message_id")]).toStdString();
  EXPECT_EQ(qint64(mail[QStringLiteral("date_epoch")].toDouble()), b.datum.toSecsSinceEpoch());

  // mixed [ related [ html, picture ], pdf, empty file, pdf again ]
  const QJsonObject boom = mail[QStringLiteral("tree")].toObject();
  EXPECT_EQ(S(boom[QStringLiteral("type")]), QStringLiteral("multipart/mixed"));
  const QJsonArray delen = boom[QStringLiteral("children")].toArray();
  ASSERT_EQ(delen.size(), 4);
  const QJsonObject related = delen[0].toObject();
  EXPECT_EQ(S(related[QStringLiteral("type")]), QStringLiteral("multipart/related"));
  // A related part states the type of its root, so that a mail program knows the HTML is what to
  // show and the picture belongs to it.
  EXPECT_EQ(S(related[QStringLiteral("params")][QStringLiteral("type")]), QStringLiteral("text/html"));
  const QJsonArray inRelated = related[QStringLiteral("children")].toArray();
  ASSERT_EQ(inRelated.size(), 2);
  const QJsonObject html = inRelated[0].toObject();
  EXPECT_EQ(S(html[QStringLiteral("type")]), QStringLiteral("text/html"));
  EXPECT_EQ(S(html[QStringLiteral("charset")]), QStringLiteral("utf-8"));
  // Trimming drops a line end after the body; the text itself has no white space at either end, so
  // nothing else is lost.
  EXPECT_EQ(S(html[QStringLiteral("text")]).trimmed(), b.tekst);
  const QJsonObject beeld = inRelated[1].toObject();
  EXPECT_EQ(S(beeld[QStringLiteral("type")]), QStringLiteral("image/png"));
  // The header carries the id in angle brackets, while the HTML refers to it without them.
  EXPECT_EQ(S(beeld[QStringLiteral("cid")]), QStringLiteral("<_brmail1.png>"));
  EXPECT_EQ(S(beeld[QStringLiteral("disposition")]), QStringLiteral("inline"));
  EXPECT_EQ(S(beeld[QStringLiteral("sha256")]), Sha(plaatje));

  const QJsonObject eerste = delen[1].toObject();
  EXPECT_EQ(S(eerste[QStringLiteral("type")]), QStringLiteral("application/pdf"));
  EXPECT_EQ(S(eerste[QStringLiteral("disposition")]), QStringLiteral("attachment"));
  EXPECT_EQ(S(eerste[QStringLiteral("filename")]), QStringLiteral("offerte é 1.pdf"));
  EXPECT_EQ(S(eerste[QStringLiteral("sha256")]), Sha(pdf));
  EXPECT_EQ(S(eerste[QStringLiteral("encoding")]), QStringLiteral("base64"));
  const QJsonObject nul = delen[2].toObject();
  EXPECT_EQ(S(nul[QStringLiteral("filename")]), QStringLiteral("leeg.dat"));
  // An empty file still goes as a part with its name and is not left out.
  EXPECT_EQ(nul[QStringLiteral("size")].toInt(), 0);
  EXPECT_EQ(S(nul[QStringLiteral("sha256")]), Sha(leeg));
  // A name with a path in it goes as its last part only.
  EXPECT_EQ(S(delen[3][QStringLiteral("filename")]), QStringLiteral("passwd"));
  // Only the name was shortened; the content is still that of the file the entry points to.
  EXPECT_EQ(S(delen[3][QStringLiteral("sha256")]), Sha(pdf));
}

TEST_F(MimeMessage, APlainMailIsOneTextPartAndItsPicturesGoAsFiles) {
  rMimeBericht b = Basis();
  // Mixes both kinds of line ending. On the wire each becomes CRLF, and the reader gives a single
  // line feed for each, so no line may be doubled or joined.
  b.tekst = QStringLiteral("Beste Jan,\r\nregel twee met é en €\r\n\r\nGroet\n");
  QJsonObject mail = Lees(b);
  QJsonObject boom = mail[QStringLiteral("tree")].toObject();
  EXPECT_EQ(S(boom[QStringLiteral("type")]), QStringLiteral("text/plain"));
  EXPECT_EQ(S(boom[QStringLiteral("charset")]), QStringLiteral("utf-8"));
  EXPECT_EQ(S(boom[QStringLiteral("text")]), QStringLiteral("Beste Jan,\nregel twee met é en €\n\nGroet\n"));
  EXPECT_TRUE(mail[QStringLiteral("crlf")].toBool());
  EXPECT_TRUE(S(mail[QStringLiteral("message_id")]).endsWith(QLatin1String("@winkel.nl>")));

  // A plain text has nothing to show a picture in.
  const QByteArray plaatje = Willekeurig(500);
  b.afbeeldingen = {{Bestand(QStringLiteral("foto.jpeg"), plaatje), QStringLiteral("_brmail1.jpeg"), QString()}};
  // A domain set here takes the place of the sender's in the message id, and goes in its ASCII
  // form.
  b.berichtIdDomein = QStringLiteral("exämple.de");
  mail = Lees(b);
  boom = mail[QStringLiteral("tree")].toObject();
  EXPECT_EQ(S(boom[QStringLiteral("type")]), QStringLiteral("multipart/mixed"));
  const QJsonArray delen = boom[QStringLiteral("children")].toArray();
  // The text comes first and the picture second, without a related part around them.
  ASSERT_EQ(delen.size(), 2);
  EXPECT_EQ(S(delen[0][QStringLiteral("type")]), QStringLiteral("text/plain"));
  EXPECT_EQ(S(delen[1][QStringLiteral("type")]), QStringLiteral("image/jpeg"));
  // As an attachment the picture goes by its file name on disk, not by its cid.
  EXPECT_EQ(S(delen[1][QStringLiteral("filename")]), QStringLiteral("foto.jpeg"));
  EXPECT_EQ(S(delen[1][QStringLiteral("sha256")]), Sha(plaatje));
  EXPECT_TRUE(S(mail[QStringLiteral("message_id")]).endsWith(QLatin1String("@xn--exmple-cua.de>")));
}

TEST_F(MimeMessage, LineBreaksInSubjectsAndNamesNeverStartAHeader) {
  rMimeBericht b = Basis();
  // The first break tries to add a header, the empty line tries to end the headers and start the
  // body.
  b.onderwerp = QStringLiteral("Offerte\r\nBcc: buit@dief.nl\r\n\r\nX-Body: 1");
  b.afzender.naam = QStringLiteral("Winkel\r\nBcc: buit@dief.nl");
  b.aan = {{QStringLiteral("Jan\nBcc: buit@dief.nl"), QStringLiteral("jan@klant.nl")}};
  b.bijlagen = {{Bestand(QStringLiteral("a.txt"), "a"), QStringLiteral("a\r\nBcc: buit@dief.nl.txt"), QString()}};
  const QJsonObject mail = Lees(b);
  EXPECT_FALSE(mail[QStringLiteral("has_bcc")].toBool());
  for (const QJsonValue& naam : mail[QStringLiteral("header_names")].toArray())
    EXPECT_FALSE(naam.toString().startsWith(QLatin1String("X-Body"))) << naam.toString().toStdString();
  // A run of line breaks becomes one space: the double break before X-Body leaves a single one.
  // The words stay, but as part of the subject.
  EXPECT_EQ(S(mail[QStringLiteral("subject")]), QStringLiteral("Offerte Bcc: buit@dief.nl X-Body: 1"));
  EXPECT_EQ(S(mail[QStringLiteral("to")][0][QStringLiteral("name")]), QStringLiteral("Jan Bcc: buit@dief.nl"));
  // The break in the name must not add a second recipient either.
  EXPECT_EQ(mail[QStringLiteral("to")].toArray().size(), 1);
  const QList<QJsonObject> delen = test::MailDelen(mail[QStringLiteral("tree")].toObject());
  // The list counts the container too: mixed, text, file. That makes index 2 the attachment.
  ASSERT_EQ(delen.size(), 3);
  EXPECT_EQ(S(delen[2][QStringLiteral("filename")]), QStringLiteral("a Bcc: buit@dief.nl.txt"));
  EXPECT_TRUE(mail[QStringLiteral("defects")].toArray().isEmpty());
}

TEST_F(MimeMessage, LongSubjectsBodiesAndFilesAreFoldedAndKeptWhole) {
  rMimeBericht b = Basis();
  // Runs of 1000 and 996 letters offer no space to fold at, so the subject can only be kept within
  // the line limit by cutting it into encoded words, which the reader joins again without loss.
  b.onderwerp = QString(1000, QLatin1Char('a')) + QStringLiteral(" é ") + QString(996, QLatin1Char('b'));
  QString tekst;
  // The current length at the end of each line makes the lines differ, so a lost, repeated or
  // swapped one shows in the comparison.
  while (tekst.size() < 5 * 1024 * 1024)
    tekst += QStringLiteral("Regel met é, € en een hele lange zin die niet ophoudt ") + QString::number(tekst.size()) +
             QLatin1Char('\n');
  b.tekst = tekst;
  const QByteArray groot = Willekeurig(30 * 1024 * 1024);
  b.bijlagen = {{Bestand(QStringLiteral("groot.bin"), groot), QStringLiteral("groot.bin"), QString()}};
  const QJsonObject mail = Lees(b);
  EXPECT_EQ(S(mail[QStringLiteral("subject")]), b.onderwerp);
  // 998 characters is the hard limit of the mail standard; the shorter 78 is only its advice.
  EXPECT_LE(mail[QStringLiteral("max_line")].toInt(), 998);
  EXPECT_TRUE(mail[QStringLiteral("crlf")].toBool());
  const QJsonArray delen = mail[QStringLiteral("tree")][QStringLiteral("children")].toArray();
  ASSERT_EQ(delen.size(), 2);
  EXPECT_EQ(S(delen[0][QStringLiteral("text")]), tekst);
  // 30 MiB is 31,457,280 bytes, which fits in an int.
  EXPECT_EQ(delen[1][QStringLiteral("size")].toInt(), groot.size());
  EXPECT_EQ(S(delen[1][QStringLiteral("sha256")]), Sha(groot));
}

TEST_F(MimeMessage, TheSameFileNameThreeTimesGoesThreeTimes) {
  rMimeBericht b = Basis();
  const QString pad = Bestand(QStringLiteral("offerte.pdf"), "%PDF-1.4 x");
  b.bijlagen = {{pad, QStringLiteral("offerte.pdf"), {}},
                {pad, QStringLiteral("offerte.pdf"), {}},
                {pad, QStringLiteral("offerte.pdf"), {}}};
  const QJsonObject mail = Lees(b);
  const QJsonArray delen = mail[QStringLiteral("tree")][QStringLiteral("children")].toArray();
  // The text and three files: equal names and equal content are neither merged nor renamed.
  ASSERT_EQ(delen.size(), 4);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(S(delen[i][QStringLiteral("filename")]), QStringLiteral("offerte.pdf"));
    EXPECT_EQ(S(delen[i][QStringLiteral("type")]), QStringLiteral("application/pdf"));
  }
}

TEST_F(MimeMessage, AFileOrPictureThatDoesNotReadStopsTheMessageWithItsName) {
  QDir(map.path()).mkdir(QStringLiteral("map"));
  // Each case spoils one thing in a message that is otherwise valid, and names a piece of text the
  // error must contain, so the user can tell which file or address is meant.
  struct rGeval {
    const char* wat;
    std::function<void(rMimeBericht&)> zet;
    const char* inFout;
  };
  const rGeval gevallen[] = {
      {"missing file",
       [&](rMimeBericht& b) {
         b.bijlagen = {{map.filePath(QStringLiteral("weg.pdf")), QStringLiteral("weg.pdf"), {}}};
       },
       "weg.pdf"},
      {"a folder",
       [&](rMimeBericht& b) {
         // The folder does exist, so checking for existence alone would not catch it.
         b.bijlagen = {{map.filePath(QStringLiteral("map")), QStringLiteral("map"), {}}};
       },
       "folder"},
      {"missing picture",
       [&](rMimeBericht& b) {
         // As an HTML mail the picture would go inline; a message without it would show a gap, so
         // building has to stop.
         b.html = true;
         b.afbeeldingen = {{map.filePath(QStringLiteral("weg.png")), QStringLiteral("_brmail1.png"), {}}};
       },
       "weg.png"},
      {"sender empty", [](rMimeBericht& b) { b.afzender.adres.clear(); }, "empty"},
      {"a recipient that is no address",
       [](rMimeBericht& b) {
         b.cc = {{QString(), QStringLiteral("jan@")}};
       },
       "jan@"},
  };
  for (const rGeval& g : gevallen) {
    rMimeBericht b = Basis();
    g.zet(b);
    QString fout;
    // An empty result is the sign of refusal: no message comes back with the bad part left out.
    EXPECT_TRUE(net::MimeBerichtBouwen(b, &fout).isEmpty()) << g.wat;
    EXPECT_TRUE(fout.contains(QLatin1String(g.inFout))) << g.wat << ": " << fout.toStdString();
  }
}

TEST_F(MimeMessage, AddressesAreCheckedAndInternationalDomainsGoInTheirAsciiForm) {
  // envelop is the form expected back for an accepted address; refused cases leave it empty and it
  // is not compared.
  struct rGeval {
    QString adres;
    bool goed;
    QString envelop;
  };
  // The two long cases sit on either side of the 254 limit: 64 + 1 + 63 + 1 + 63 + 1 + 58 + 3 =
  // 254 passes, one more letter is refused. A domain label may have 63 characters, so 64 fails. An
  // accent is accepted in the domain, which has an ASCII form, but not before the at sign. Outer
  // spaces are dropped and the domain is lowered.
  const rGeval gevallen[] = {
      {QString(), false, {}},
      {QStringLiteral("jan@"), false, {}},
      {QStringLiteral("@x.nl"), false, {}},
      {QStringLiteral("a b@c.nl"), false, {}},
      {QStringLiteral("a@b.nl\r\nBcc: x@y.nl"), false, {}},
      {QStringLiteral("<x>@y.nl"), false, {}},
      {QStringLiteral("Jäger@exämple.de"), false, {}},
      {QStringLiteral("a@b.nl, c@d.nl"), false, {}},
      {QStringLiteral("a..b@c.nl"), false, {}},
      {QStringLiteral(".a@c.nl"), false, {}},
      {QStringLiteral("a@localhost"), false, {}},
      {QStringLiteral("a@-x.nl"), false, {}},
      {QString(290, QLatin1Char('a')) + QStringLiteral("@b.nl"), false, {}},
      {QStringLiteral("a@") + QString(64, QLatin1Char('b')) + QStringLiteral(".nl"), false, {}},
      {QString(64, QLatin1Char('a')) + QLatin1Char('@') + QString(63, QLatin1Char('b')) + QLatin1Char('.') +
           QString(63, QLatin1Char('c')) + QLatin1Char('.') + QString(59, QLatin1Char('d')) + QStringLiteral(".nl"),
       false,
       {}},
      {QString(64, QLatin1Char('a')) + QLatin1Char('@') + QString(63, QLatin1Char('b')) + QLatin1Char('.') +
           QString(63, QLatin1Char('c')) + QLatin1Char('.') + QString(58, QLatin1Char('d')) + QStringLiteral(".nl"),
       true,
       QString(64, QLatin1Char('a')) + QLatin1Char('@') + QString(63, QLatin1Char('b')) + QLatin1Char('.') +
           QString(63, QLatin1Char('c')) + QLatin1Char('.') + QString(58, QLatin1Char('d')) + QStringLiteral(".nl")},
      {QStringLiteral("a-b@c.nl"), true, QStringLiteral("a-b@c.nl")},
      {QStringLiteral(" jan.de.vries+shop@Klant.NL "), true, QStringLiteral("jan.de.vries+shop@klant.nl")},
      {QStringLiteral("jan@exämple.de"), true, QStringLiteral("jan@xn--exmple-cua.de")},
      {QStringLiteral("o'brien@x.ie"), true, QStringLiteral("o'brien@x.ie")},
  };
  for (const rGeval& g : gevallen) {
    QString fout;
    QString envelop;
    EXPECT_EQ(net::MailAdresControleren(g.adres, &fout, &envelop), g.goed) << g.adres.toStdString();
    if (g.goed) {
      EXPECT_EQ(envelop, g.envelop);
      EXPECT_TRUE(fout.isEmpty());
    } else {
      EXPECT_FALSE(fout.isEmpty()) << g.adres.toStdString();
      // Holds for the address with a line break in it too, so the error cannot carry that break
      // into a message or log.
      EXPECT_FALSE(fout.contains(QLatin1Char('\n'))) << "the message is one line";
    }
  }
}

TEST_F(MimeMessage, AnAddressListIsReadWithItsNames) {
  QString fout;
  // Comma and semicolon both separate entries, with or without a space after them, but the comma
  // inside the quoted name does not.
  const QList<rMailAdres> lijst = net::MailAdressenLezen(
      QStringLiteral("Jan <jan@a.nl>, \"Vries, P. é\" <p@b.nl>,kaal@c.nl; Anna Smit <anna@d.nl>"), &fout);
  ASSERT_EQ(lijst.size(), 4) << fout.toStdString();
  EXPECT_EQ(lijst[0].naam, QStringLiteral("Jan"));
  EXPECT_EQ(lijst[0].adres, QStringLiteral("jan@a.nl"));
  EXPECT_EQ(lijst[1].naam, QStringLiteral("Vries, P. é"));
  EXPECT_EQ(lijst[1].adres, QStringLiteral("p@b.nl"));
  EXPECT_TRUE(lijst[2].naam.isEmpty());
  EXPECT_EQ(lijst[2].adres, QStringLiteral("kaal@c.nl"));
  EXPECT_EQ(lijst[3].naam, QStringLiteral("Anna Smit"));
  EXPECT_EQ(lijst[3].adres, QStringLiteral("anna@d.nl"));

  // A blank list is not an error, just no addresses; the error text is optional.
  EXPECT_TRUE(net::MailAdressenLezen(QStringLiteral("  ")).isEmpty());
  // Cleared before each call, as text left from an earlier one would satisfy the checks on fout.
  fout.clear();
  // One bad entry refuses the list as a whole: the good address before it is not returned, so
  // nobody is silently skipped.
  EXPECT_TRUE(net::MailAdressenLezen(QStringLiteral("jan@a.nl, piet@"), &fout).isEmpty());
  EXPECT_TRUE(fout.contains(QLatin1String("piet@"))) << fout.toStdString();
  fout.clear();
  // A line break never makes a header or group of its own: the entry is
  // refused whole.
  EXPECT_TRUE(net::MailAdressenLezen(QStringLiteral("jan@a.nl\r\nBcc: buit@dief.nl"), &fout).isEmpty());
  EXPECT_FALSE(fout.isEmpty());
  fout.clear();
  // Group notation is refused too, although both addresses inside it are valid by themselves.
  EXPECT_TRUE(net::MailAdressenLezen(QStringLiteral("Groep: a@b.nl, c@d.nl;"), &fout).isEmpty());
  EXPECT_FALSE(fout.isEmpty());
}

TEST_F(MimeMessage, FilesGoByTheTypeTheirNameTells) {
  // The extension is compared without regard to case.
  EXPECT_EQ(net::MailMimeType(QStringLiteral("a.JPG")), QStringLiteral("image/jpeg"));
  EXPECT_EQ(net::MailMimeType(QStringLiteral("a.jpeg")), QStringLiteral("image/jpeg"));
  EXPECT_EQ(net::MailMimeType(QStringLiteral("a.png")), QStringLiteral("image/png"));
  EXPECT_EQ(net::MailMimeType(QStringLiteral("a.gif")), QStringLiteral("image/gif"));
  EXPECT_EQ(net::MailMimeType(QStringLiteral("factuur.pdf")), QStringLiteral("application/pdf"));
  // An extension that is not known and a name without one both fall back to the general binary
  // type, so a file is never refused for its name.
  EXPECT_EQ(net::MailMimeType(QStringLiteral("iets.onbekend123")), QStringLiteral("application/octet-stream"));
  EXPECT_EQ(net::MailMimeType(QStringLiteral("zonder")), QStringLiteral("application/octet-stream"));
}

}  // namespace
