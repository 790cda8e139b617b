// The card payment's pieces without any service: the signing key's checks,
// the signature checked by openssl itself, the envelope checked by xmllint,
// the reading of replies and the terminal's ticket.

#include "till/U_PinBetaling.h"

#include "support/U_TestEnvironment.h"

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>

namespace brevanto::pin {
namespace {

// Runs openssl with the given input on its standard input and returns what it prints. A non-zero
// exit code fails the test but does not stop it, so the caller still gets whatever output there
// was.
QByteArray Openssl(const QStringList& args, const QByteArray& invoer = {}) {
  QProcess p;
  p.start(QStringLiteral("openssl"), args);
  p.write(invoer);
  // Closing the channel tells openssl that the input has ended; without it a command reading
  // standard input would wait for more.
  p.closeWriteChannel();
  p.waitForFinished(60000);
  EXPECT_EQ(p.exitCode(), 0) << args.join(' ').toStdString() << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput();
}

// Keys made once for the whole file: making RSA keys takes a while.
class PinSleutels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    map_ = new QTemporaryDir;
    const QString m = map_->path();
    // This key comes first because the public half, the encrypted copy and the traditional form
    // below are all made from it.
    Openssl({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", m + "/rsa2048.pem"});
    Openssl({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:1024", "-out", m + "/rsa1024.pem"});
    Openssl({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", m + "/ec.pem"});
    Openssl({"pkey", "-in", m + "/rsa2048.pem", "-pubout", "-out", m + "/pub.pem"});
    Openssl({"pkey", "-in", m + "/rsa2048.pem", "-aes256", "-passout", "pass:geheim", "-out", m + "/versleuteld.pem"});
    // The same key in the older PKCS#1 form, with its own PEM header. The loader has to accept
    // both forms.
    Openssl({"rsa", "-in", m + "/rsa2048.pem", "-traditional", "-out", m + "/traditioneel.pem"});
  }
  static void TearDownTestSuite() {
    delete map_;
    map_ = nullptr;
  }
  static QString Pad(const char* naam) { return map_->path() + QLatin1Char('/') + QLatin1String(naam); }
  static QByteArray Pem(const char* naam) { return test::ReadFile(Pad(naam)); }
  static QTemporaryDir* map_;
};
QTemporaryDir* PinSleutels::map_ = nullptr;

TEST_F(PinSleutels, OnlyAnUnencryptedRsaKeyOfAtLeast2048BitsIsTaken) {
  // A row gives the PEM text, the expected error and the number of the message for the user, where
  // 0 means no message. A short key and a key that is not RSA share one message; everything that
  // cannot be read as an unencrypted private key shares the other. The last row is a good key cut
  // off after 400 characters.
  struct rRij {
    QByteArray pem;
    tSleutelFout fout;
    int melding;
  } const rijen[] = {
      {Pem("rsa2048.pem"), tSleutelFout::sfGeen, 0},
      {Pem("traditioneel.pem"), tSleutelFout::sfGeen, 0},
      {Pem("rsa1024.pem"), tSleutelFout::sfTeKort, kMeldingSleutelZwak},
      {Pem("ec.pem"), tSleutelFout::sfGeenRsa, kMeldingSleutelZwak},
      {Pem("pub.pem"), tSleutelFout::sfOnleesbaar, kMeldingSleutelOnleesbaar},
      {Pem("versleuteld.pem"), tSleutelFout::sfOnleesbaar, kMeldingSleutelOnleesbaar},
      {"dit is geen PEM", tSleutelFout::sfOnleesbaar, kMeldingSleutelOnleesbaar},
      {"", tSleutelFout::sfOnleesbaar, kMeldingSleutelOnleesbaar},
      {Pem("rsa2048.pem").left(400), tSleutelFout::sfOnleesbaar, kMeldingSleutelOnleesbaar},
  };
  for (const rRij& r : rijen) {
    SCOPED_TRACE(r.pem.left(40).toStdString());
    // Starts at "no error", so a row that expects an error passes only if Laden really sets it.
    tSleutelFout fout = tSleutelFout::sfGeen;
    const std::unique_ptr<TPinSleutel> sleutel = TPinSleutel::Laden(r.pem, &fout);
    EXPECT_EQ(fout, r.fout);
    // A key is returned exactly when there is no error, so a caller may test either one.
    EXPECT_EQ(sleutel != nullptr, r.fout == tSleutelFout::sfGeen);
    EXPECT_EQ(SleutelMelding(fout), r.melding);
  }
}

TEST_F(PinSleutels, TheFingerprintIsTheSha256OfThePublicHalf) {
  const std::unique_ptr<TPinSleutel> sleutel = TPinSleutel::Laden(Pem("rsa2048.pem"));
  ASSERT_TRUE(sleutel);
  // The fingerprint covers the binary DER form of the public key, not the PEM text, so openssl
  // converts it first.
  const QByteArray der = Openssl({"pkey", "-pubin", "-in", Pad("pub.pem"), "-outform", "DER"});
  // With -r the hash comes first on the line, followed by a space, so the part before the first
  // space is the bare hash.
  const QByteArray verwacht = Openssl({"dgst", "-sha256", "-c", "-r"}, der).split(' ').first().toLower();
  EXPECT_EQ(sleutel->Vingerafdruk().remove(QLatin1Char(':')).toLatin1(), verwacht);
  // A SHA-256 hash has 32 bytes; written as pairs of hex digits they need 31 colons between them.
  EXPECT_EQ(sleutel->Vingerafdruk().count(QLatin1Char(':')), 31);
  EXPECT_EQ(sleutel->Bits(), 2048);
}

TEST_F(PinSleutels, EverySignatureVerifiesWithOpensslAgainstThePublicHalf) {
  const std::unique_ptr<TPinSleutel> sleutel = TPinSleutel::Laden(Pem("rsa2048.pem"));
  ASSERT_TRUE(sleutel);
  // One request of each kind, with values that are special in XML or outside ASCII. The signature
  // is made over the raw values, so none of them may be escaped first.
  const QList<QList<rPinVeld>> verzoeken = {
      StartVelden("winkel<1>", "sid&", "12345-17", "12345", Currency::FromText(u"17.35")),
      StatusVelden("caf\u00e9", "]]>", "12345-17"),
      AnnuleerVelden("l", "s", "9-1"),
  };
  int i = 0;
  // In each list the login stands at index 2, after the key index and the version; the check at
  // the end of the loop relies on that.
  for (const QList<rPinVeld>& velden : verzoeken) {
    const std::optional<QByteArray> bytes = TeOndertekenenBytes(velden);
    ASSERT_TRUE(bytes);
    const QByteArray handtekening = sleutel->Onderteken(*bytes);
    // An RSA signature is as long as the key's modulus: 2048 bits is 256 bytes.
    ASSERT_EQ(handtekening.size(), 256);
    const QString data = map_->path() + QStringLiteral("/data%1").arg(i);
    // The counter goes up only here, after the data file has used it, so both files of a round
    // carry the same number.
    const QString sig = map_->path() + QStringLiteral("/sig%1").arg(i++);
    test::WriteFile(data, *bytes);
    test::WriteFile(sig, handtekening);
    // openssl hashes the data file itself, so this proves that the signature fits the exact bytes
    // and the usual SHA-256 scheme, independently of the program's own code.
    const QByteArray uit = Openssl({"dgst", "-sha256", "-verify", Pad("pub.pem"), "-signature", sig, data});
    EXPECT_TRUE(uit.contains("Verified OK")) << uit.toStdString();
    // Windows-1252 bytes: "é" is one byte.
    if (velden.at(2).waarde.contains(QChar(0xe9)))
      EXPECT_TRUE(bytes->contains("caf\xe9;"));
  }
}

TEST(PinVerzoeken, TheSignedTextJoinsTheRawValuesInTheServicesOrder) {
  const Currency bedrag = Currency::FromText(u"17.35");
  // The values are joined with semicolons in the order of the fields, and the "<" and "&" stay as
  // they are. A start also ends with a semicolon, while the status and cancel texts below end with
  // a fixed last value and no semicolon. One character of difference would make the signature
  // invalid.
  EXPECT_EQ(TeOndertekenenTekst(StartVelden("log<in", "s&d", "12345-17", "12345", bedrag)),
            QStringLiteral("0;2.0;log<in;s&d;12345-17;12345;17.35;"));
  EXPECT_EQ(TeOndertekenenTekst(StatusVelden("l", "s", "1-2")), QStringLiteral("0;2.0;l;s;1-2;5"));
  EXPECT_EQ(TeOndertekenenTekst(AnnuleerVelden("l", "s", "1-2")), QStringLiteral("0;2.0;l;s;1-2;false"));
}

TEST(PinVerzoeken, ValuesTheSignedTextCannotCarryAreRefused) {
  // The first login has characters without a Windows-1252 byte, the other two contain control
  // characters. Refusing them is better than signing a text in which they were replaced.
  for (const QString& login : {QStringLiteral("\u65e5\u672c"), QStringLiteral("a\x01"), QStringLiteral("a\nb")}) {
    SCOPED_TRACE(login.toStdString());
    EXPECT_FALSE(TeOndertekenenBytes(StatusVelden(login, "s", "1-1")));
  }
  // The euro sign does exist in Windows-1252, so a login outside Latin-1 can still be accepted.
  EXPECT_TRUE(TeOndertekenenBytes(StatusVelden(QStringLiteral("\u20ac caf\u00e9"), "s", "1-1")));
}

TEST(PinVerzoeken, TheAmountHasTwoDecimalsAndAPointOnAnyLocale) {
  const QLocale voor;
  // Dutch writes a decimal comma. Both Qt's default locale and the C library's number format are
  // switched, since either could slip into a formatted amount.
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  // Returns null when this locale is not installed. Then only Qt's half is tested, and there is no
  // C locale to put back.
  const char* c = std::setlocale(LC_NUMERIC, "nl_NL.UTF-8");
  struct rRij {
    const char16_t* bedrag;
    const char* tekst;
  } const rijen[] = {
      {u"17.35", "17.35"}, {u"17.3", "17.30"}, {u"1234567.8", "1234567.80"}, {u"0", "0.00"}, {u"0.005", "0.01"}};
  // Short amounts are filled up, so 17.3 gives 17.30; large ones get no thousands separator; half
  // a cent rounds up, so 0.005 gives 0.01.
  for (const rRij& r : rijen)
    EXPECT_EQ(BedragTekst(Currency::FromText(r.bedrag)), QLatin1String(r.tekst));
  const QList<rPinVeld> velden = StartVelden("l", "s", "1-1", "1", Currency::FromText(u"17.35"));
  EXPECT_TRUE(Envelop("https://h", tPinOperatie::poStart, velden, "x").contains("<amount>17.35</amount>"));
  if (c)
    std::setlocale(LC_NUMERIC, "C");
  // The default locale belongs to the whole process, so later tests would otherwise run with the
  // Dutch one.
  QLocale::setDefault(voor);
}

TEST(PinVerzoeken, TheEnvelopeIsOneLineOfWellFormedXmlWithEveryValueEscaped) {
  const QString basis = ServiceBasis("pay.example.test");
  const QList<rPinVeld> velden = StartVelden("a<b&c", "]]>", "12345-17", "12345", Currency::FromText(u"17.35"));
  // The signature is passed in as finished text and must appear unchanged in its element.
  const QByteArray xml = Envelop(basis, tPinOperatie::poStart, velden, "c2ln");
  EXPECT_FALSE(xml.contains('\n')) << xml.toStdString();
  EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope ")) << xml.toStdString();
  // The fields stand in the same order as in the signed text, but here they are escaped. In "]]>"
  // the ">" must be escaped as well, because XML does not allow that sequence in plain text.
  EXPECT_TRUE(
      xml.contains("<soap:Body><StartTransaction xmlns=\"https://pay.example.test/v2/WECR\">"
                   "<key_index>0</key_index><version>2.0</version><login>a&lt;b&amp;c</login>"
                   "<sid>]]&gt;</sid><transactionref>12345-17</transactionref>"
                   "<merchantref>12345</merchantref><amount>17.35</amount>"));
  EXPECT_TRUE(xml.contains("<signature>c2ln</signature></StartTransaction></soap:Body></soap:Envelope>"));
  QTemporaryDir map;
  test::WriteFile(map.path() + "/e.xml", xml);
  QProcess p;
  // With --noout xmllint only parses the file; exit code 0 means that it is well-formed.
  p.start("xmllint", {"--noout", map.path() + "/e.xml"});
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // The path in the address has "wecr" in lower case, while the namespace and the SOAP action have
  // "WECR". The action is the namespace, a slash and the operation's name.
  EXPECT_EQ(OperatieUrl(basis, tPinOperatie::poStatus),
            QStringLiteral("https://pay.example.test/v2/wecr.asmx?op=GetTransactionStatus"));
  EXPECT_EQ(SoapAction(basis, tPinOperatie::poAnnuleren),
            QByteArray("https://pay.example.test/v2/WECR/CancelTransaction"));
}

QByteArray Antwoord(const QString& op, const QString& velden, const char* ns = "https://h/v2/WECR") {
  return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><%1Response "
                         "xmlns=\"%3\"><%1Result>%2</%1Result></%1Response></soap:Body></soap:Envelope>")
              .arg(op, velden, QLatin1String(ns)))
      .toUtf8();
}

TEST(PinAntwoorden, RepliesAreReadOrRefusedAsTheyDeserve) {
  const QString st = QStringLiteral("GetTransactionStatus");
  // The rows come down to these rules: only HTTP 200 counts, even if an error page holds a good
  // status; text before the XML declaration is skipped; element names are case-sensitive; the
  // status must be a plain number, so " 0" is refused; a DOCTYPE is refused. HTML entities are
  // decoded, also when escaped twice. In the DOCTYPE row, mid(38) cuts off the 38 characters of
  // the reply's own XML declaration, so that the text has only one.
  struct rRij {
    const char* naam;
    int http;
    QByteArray body;
    bool bruikbaar;
    int status;
    const char* message;
  } const rijen[] = {
      {"paid", 200, Antwoord(st, "<status>0</status><message>ok</message>"), true, 0, "ok"},
      {"empty body", 200, "", false, -1, ""},
      {"HTTP 500", 500, Antwoord(st, "<status>0</status>"), false, -1, ""},
      {"HTTP 404", 404, "<html>nf</html>", false, -1, ""},
      {"HTML", 200, "<html><body>hallo</body></html>", false, -1, ""},
      {"byte-order mark and text first", 200, "\xEF\xBB\xBFwarning: " + Antwoord(st, "<status>15</status>"), true, 15,
       ""},
      {"not well-formed", 200, Antwoord(st, "<status>0</status><message>a</mess>"), false, -1, ""},
      {"no Result element", 200,
       "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
       "<GetTransactionStatusResponse xmlns=\"https://h/v2/WECR\"/></soap:Body></soap:Envelope>",
       false, -1, ""},
      {"another namespace", 200, Antwoord(st, "<status>0</status>", "urn:other"), false, -1, ""},
      {"lower-case names", 200, Antwoord(st, "<status>17</status><message>x</message>"), true, 17, "x"},
      {"upper-case names", 200, Antwoord(st, "<STATUS>0</STATUS>"), false, -1, ""},
      {"status abc", 200, Antwoord(st, "<status>abc</status>"), false, -1, ""},
      {"status empty", 200, Antwoord(st, "<status></status>"), false, -1, ""},
      {"status blank first", 200, Antwoord(st, "<status> 0</status>"), false, -1, ""},
      {"HTML entity", 200, Antwoord(st, "<status>5</status><message>caf&eacute; &amp; co</message>"), true, 5,
       "caf\u00e9 & co"},
      {"escaped HTML entity", 200, Antwoord(st, "<status>5</status><message>caf&amp;eacute;</message>"), true, 5,
       "caf\u00e9"},
      {"DOCTYPE with entities", 200,
       "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY x \"boem\">]>" + Antwoord(st, "<status>0</status>").mid(38), false,
       -1, ""},
      {"unknown entity", 200, Antwoord(st, "<status>0</status><message>&bogus;</message>"), false, -1, ""},
  };
  for (const rRij& r : rijen) {
    SCOPED_TRACE(r.naam);
    const rPinAntwoord a = LeesAntwoord("https://h", tPinOperatie::poStatus, r.http, r.body);
    EXPECT_EQ(a.bruikbaar, r.bruikbaar);
    // A refused reply has status -1, so it can never be taken for 0, which means paid.
    EXPECT_EQ(a.status, r.status);
    if (r.bruikbaar) {
      EXPECT_EQ(a.Veld("message"), QString::fromUtf8(r.message));
      EXPECT_EQ(a.Veld("ticket"), QString());  // missing reads as empty
    } else {
      // A refused reply must say why.
      EXPECT_FALSE(a.fout.isEmpty());
    }
  }
}

TEST(PinAntwoorden, AStartReplyGivesItsTerminalAndAmount) {
  const rPinAntwoord a =
      LeesAntwoord("https://h", tPinOperatie::poStart, 200,
                   Antwoord("StartTransaction",
                            "<status>0</status><transactionref>1-2</transactionref><amount>17.35</amount>"
                            "<terminalip>127.0.0.1</terminalip><terminalport>4321</terminalport>"));
  // Stops here if the reply was refused, since the field checks below would then only repeat the
  // same failure.
  ASSERT_TRUE(a.bruikbaar);
  EXPECT_EQ(a.Veld("transactionref"), "1-2");
  EXPECT_EQ(a.Veld("amount"), "17.35");
  EXPECT_EQ(a.Veld("terminalip"), "127.0.0.1");
  EXPECT_EQ(a.Veld("terminalport"), "4321");
  // A status reply is not read as a start reply.
  EXPECT_FALSE(
      LeesAntwoord("https://h", tPinOperatie::poStart, 200, Antwoord("GetTransactionStatus", "<status>0</status>"))
          .bruikbaar);
}

TEST(PinTicket, TheTerminalsMarkUpBecomesReceiptText) {
  // @HT, @AR and @AM become three spaces, @LF and @RS a carriage return, and @SS, @SM and @SL
  // disappear. In "@@RS" the mark @RS is found first, which leaves one @ and a carriage return. A
  // single @ without a known mark stays.
  struct rRij {
    const char* in;
    const char* uit;
  } const rijen[] = {
      {"A@HTB@RSC@@", "A   B\rC@"},
      {"@", "@"},
      {"", ""},
      {"x@LFy@SSz@SM@SL", "x\ryz"},
      {"@AR1@AM2", "   1   2"},
      {"@@RS", "@\r"},  // the marks are replaced before "@@"
      {"@@@@", "@@"},
  };
  for (const rRij& r : rijen)
    EXPECT_EQ(ConvertTerminalTicket(QString::fromLatin1(r.in)), QString::fromLatin1(r.uit)) << r.in;
  // 34000 marks of three characters each become three spaces, so the length stays 102000. This
  // shows that a very long ticket is not cut off.
  const QString groot = QStringLiteral("@HT").repeated(34000);
  EXPECT_EQ(ConvertTerminalTicket(groot).size(), 102000);
}

}  // namespace
}  // namespace brevanto::pin
