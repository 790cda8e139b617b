// The cash drawer and the pole display on a pseudo-terminal pair standing in
// for the till's serial port, the port table and the till's colours, on a
// real administration (settings and articles).
#include <QColor>

#include <gtest/gtest.h>

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_ArtikelOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "platform/text/U_TextEncoding.h"
#include "support/U_TestPty.h"
#include "support/core/U_TestAdministratie.h"
#include "till/U_KassaApparaten.h"

using namespace brevanto;
using brevanto::test::TTestPty;

namespace {

// Expected bytes are written as hexadecimal text, because a plain C string literal would end at
// the 00 in 1F45000C when it is turned into a QByteArray.
QByteArray Hex(const char* hex) {
  return QByteArray::fromHex(hex);
}

class KassaApparaten : public ::testing::Test {
 protected:
  // The three device names point at the same end of one pseudo-terminal, so the tests can use a
  // port by its index and still read the bytes back in one place. The administration is opened
  // first, since the articles and the display settings come from it.
  void SetUp() override {
    ASSERT_TRUE(admin.OpenenOp(deSQLite));
    ASSERT_TRUE(pty.Ready()) << pty.Error().toStdString();
    LokaleInstellingOpslaan(QStringLiteral("Device_COM1"), pty.A());
    LokaleInstellingOpslaan(QStringLiteral("Device_COM2"), pty.A());
    LokaleInstellingOpslaan(QStringLiteral("Device_LPT1"), pty.A());
  }
  // GoogleTest runs this also when SetUp stopped at a failed assertion. The paths are emptied so
  // that a later test does not open the device of a terminal that has gone.
  void TearDown() override {
    for (const char* k : {"Device_COM1", "Device_COM2", "Device_LPT1"})
      LokaleInstellingOpslaan(QString::fromLatin1(k), QString());
  }
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }

  test::TTestAdministratie admin;
  TTestPty pty;
};

}  // namespace

TEST(KassaApparatenTabel, PortNamesPathsAndSerialPorts) {
  struct rGeval {
    int index;
    const char* naam;
    const char* sleutel;
    const char* pad;
    bool serieel;
  };
  // The last three rows are indexes outside 0 to 7. They fall back on the first serial port, and
  // the name is then written in lower case, so the comparison of the names has to stay sensitive
  // to case.
  const rGeval gevallen[] = {
      {0, "Com1", "Device_COM1", "/dev/ttyS0", true},  {1, "Com2", "Device_COM2", "/dev/ttyS1", true},
      {2, "Com3", "Device_COM3", "/dev/ttyS2", true},  {3, "Com4", "Device_COM4", "/dev/ttyS3", true},
      {4, "Lpt1", "Device_LPT1", "/dev/lp0", false},   {5, "Lpt2", "Device_LPT2", "/dev/lp1", false},
      {6, "Lpt3", "Device_LPT3", "/dev/lp2", false},   {7, "USB", "Device_USB", "/dev/usb/lp0", false},
      {8, "com1", "Device_COM1", "/dev/ttyS0", true},  {9, "com1", "Device_COM1", "/dev/ttyS0", true},
      {-1, "com1", "Device_COM1", "/dev/ttyS0", true},
  };
  for (const rGeval& g : gevallen) {
    EXPECT_EQ(KassaPoortNaam(g.index), QLatin1String(g.naam)) << g.index;
    // The key and the serial check start from the device name, while the path is asked for by
    // index. For the fallback rows the key must still come out as Device_COM1, in capitals.
    EXPECT_EQ(KassaApparaatSleutel(KassaApparaatNaam(g.index)), QLatin1String(g.sleutel)) << g.index;
    EXPECT_EQ(KassaApparaatPad(g.index), QLatin1String(g.pad)) << g.index;
    EXPECT_EQ(IsSerielePoort(KassaApparaatNaam(g.index)), g.serieel) << g.index;
  }
  // COM7 is not in the table above, and the mixed case is deliberate: the check goes by the kind
  // of name, not by a list of known ports.
  EXPECT_TRUE(IsSerielePoort(QStringLiteral("cOm7")));
  EXPECT_FALSE(IsSerielePoort(QStringLiteral("LPT1")));
}

// The expected bytes are 1F 45, then 00 for steady or 14 for blinking, then 0C 0B, the first text,
// 0B 0A and the second text. With "Totaal:" and "17,35" that gives 5 + 7 + 2 + 5 = 19 bytes.
// Further down the literal with \x1B is split before the c, because \x1Bc would be read as one
// longer escape.
TEST(KassaApparatenTabel, PoleDisplayBytes) {
  // The till's own case: "Totaal:" and the rounded total.
  EXPECT_EQ(KlantDisplayBytes(QStringLiteral("Totaal:"), QStringLiteral("17,35"), false),
            Hex("1F45000C0B546F7461616C3A0B0A31372C3335"));
  EXPECT_EQ(KlantDisplayBytes(QString(), QString(), true), Hex("1F45140C0B0B0A"));
  // The texts go out with one byte per character, as in Windows-1252: the euro sign becomes 80 and
  // the é becomes E9.
  EXPECT_EQ(KlantDisplayBytes(QStringLiteral("\u20AC 17,35"), QStringLiteral("\u00E9"), false),
            Hex("1F45000C0B80203137") + QByteArray(",35") + Hex("0B0AE9"));
  // A character that has no place in that code page becomes a question mark, 3F, one for each
  // character, so the text keeps its length.
  EXPECT_EQ(KlantDisplayBytes(QStringLiteral("\u65E5\u672C"), QString(), false), Hex("1F45000C0B3F3F0B0A"));
  // A form feed or escape in a description cannot clear or move the display.
  EXPECT_EQ(KlantDisplayBytes(QStringLiteral("a\fb\x1B"
                                             "c"),
                              QStringLiteral("\n\t"), false),
            Hex("1F45000C0B6120622063") + Hex("0B0A2020"));
  // The text is not cut to the width of a display line: the 200 characters come through whole,
  // next to the 7 fixed bytes.
  const QString lang(200, QLatin1Char('x'));
  EXPECT_EQ(KlantDisplayBytes(lang, QString(), false).size(), 7 + 200);
}

// Text that is no number gives 9600 baud, 8 data bits or stop bits code 1. A number is taken as it
// stands, even 0, -9600 or 9 data bits; this step does not check whether a port can use it.
TEST(KassaApparatenTabel, DisplayLineSettingsWithTheirFallbacks) {
  struct rGeval {
    const char* baud;
    const char* bytesize;
    const char* stop;
    int b, d, s;
  };
  // Each row names its type, because the compiler cannot deduce one from bare nested braces.
  for (const rGeval& g :
       {rGeval{"abc", "abc", "", 9600, 8, 1}, rGeval{"", "5", "1", 9600, 5, 1}, rGeval{"0", "9", "2", 0, 9, 2},
        rGeval{"-9600", "7", "3", -9600, 7, 3}, rGeval{"115200", "8", "0", 115200, 8, 0}}) {
    const serial::rLijnInstellingen l =
        KlantDisplayLijn(QLatin1String(g.baud), QLatin1String(g.bytesize), QLatin1String(g.stop));
    EXPECT_EQ(l.Baud, g.b) << g.baud;
    EXPECT_EQ(l.DataBits, g.d) << g.bytesize;
    EXPECT_EQ(l.StopBitsCode, g.s) << g.stop;
    // Parity is not among the three arguments, and it has to stay even for every row.
    EXPECT_TRUE(l.EvenParity);
  }
}

TEST(KassaApparatenTabel, ButtonColours) {
  // Entries 0 and 10 are the same colour on purpose: a number outside 1 to 9 gets the default, as
  // -3 does below.
  const QRgb verwacht[] = {0x3469BA, 0x9AB09A, 0xCCC9C0, 0x808080, 0xFF00FF, 0x008080,
                           0xFF0000, 0x00E600, 0xE6E600, 0x00E6E6, 0x3469BA};
  // QColor::rgb() also carries the alpha byte, FF for an opaque colour. The mask takes it off so
  // that the table can hold plain RGB values.
  for (int n = 0; n <= 10; ++n)
    EXPECT_EQ(PosColorByIndex(n).rgb() & 0xFFFFFF, verwacht[n]) << n;
  EXPECT_EQ(PosColorByIndex(-3).rgb() & 0xFFFFFF, 0x3469BAu);
}

TEST_F(KassaApparaten, DrawerGetsTheOneByte01) {
  const serial::rPoortResultaat r = OpenCashDrawer(0);
  EXPECT_TRUE(r.Gedaan()) << r.Tekst.toStdString();
  EXPECT_EQ(pty.Read(1), Hex("01"));
  // Read(1) took the one byte expected, so anything left over here would be a second byte sent to
  // the drawer.
  EXPECT_TRUE(pty.ReadAll().isEmpty());
  // Any other index is COM1.
  EXPECT_TRUE(OpenCashDrawer(9).Gedaan());
  EXPECT_TRUE(OpenCashDrawer(-1).Gedaan());
  // One byte for each of the two calls above, which both ended at Device_COM1.
  EXPECT_EQ(pty.Read(2), Hex("0101"));
}

TEST_F(KassaApparaten, DisplayGetsTheExactBytesWithItsLineSettings) {
  SetSales_POS_Customerdisplay_Baudrate(QStringLiteral("115200"));
  SetSales_POS_Customerdisplay_Bytesize(QStringLiteral("8"));
  SetSales_POS_Customerdisplay_Stopbits(QStringLiteral("2"));
  const serial::rPoortResultaat r = ShowOnCustomerDisplay(1, QStringLiteral("Totaal:"), QStringLiteral("17,35"), false);
  EXPECT_TRUE(r.Gedaan()) << r.Tekst.toStdString();
  // 19 is the full length: 5 leading bytes, 7 for the first text, 2 between the texts and 5 for
  // the second.
  EXPECT_EQ(pty.Read(19), Hex("1F45000C0B546F7461616C3A0B0A31372C3335"));
  // Only the two settings made above are looked for. What else a pseudo-terminal may refuse is
  // left open, so the list is not expected to be empty.
  EXPECT_FALSE(r.GeweigerdeInstellingen.contains(QStringLiteral("baud rate 115200")));
  EXPECT_FALSE(r.GeweigerdeInstellingen.contains(QStringLiteral("stop bits code 2")));

  // Settings that are no numbers fall back; blinking; two 20-character lines.
  SetSales_POS_Customerdisplay_Baudrate(QStringLiteral("abc"));
  SetSales_POS_Customerdisplay_Bytesize(QString());
  SetSales_POS_Customerdisplay_Stopbits(QStringLiteral("x"));
  const QString regel(20, QLatin1Char('A'));
  const serial::rPoortResultaat k = ShowOnCustomerDisplay(0, regel, regel, true);
  EXPECT_TRUE(k.Gedaan()) << k.Tekst.toStdString();
  // The "x" became stop bits code 1, which this port refuses. The refusal is reported in the
  // result, yet the text is still written and the call counts as done.
  EXPECT_TRUE(k.GeweigerdeInstellingen.contains(QStringLiteral("stop bits code 1")));
  // 5 + 20 + 2 + 20 = 47 bytes, with 14 as the third byte because of the blinking.
  EXPECT_EQ(pty.Read(47), Hex("1F45140C0B") + QByteArray(20, 'A') + Hex("0B0A") + QByteArray(20, 'A'));
}

TEST_F(KassaApparaten, APrinterPortIsWrittenWithoutLineSettings) {
  const serial::rPoortResultaat r = ShowOnCustomerDisplay(4, QStringLiteral("\u20AC"), QString(), false);
  EXPECT_TRUE(r.Gedaan()) << r.Tekst.toStdString();
  // The same terminal refuses a setting when it is used as COM1. An empty list here shows that for
  // Lpt1 no line settings were tried.
  EXPECT_TRUE(r.GeweigerdeInstellingen.isEmpty());
  EXPECT_EQ(pty.Read(8), Hex("1F45000C0B800B0A"));
}

TEST_F(KassaApparaten, AMissingDeviceWritesNothingAndSaysWhy) {
  // TearDown does not know about COM3, so this test has to empty the setting itself further down.
  LokaleInstellingOpslaan(QStringLiteral("Device_COM3"), QStringLiteral("/nonexistent/ttyUSB0"));
  const serial::rPoortResultaat r = OpenCashDrawer(2);
  EXPECT_EQ(r.Uitkomst, serial::tPoortUitkomst::Ontbreekt);
  EXPECT_TRUE(r.Tekst.startsWith(QStringLiteral("/nonexistent/ttyUSB0: "))) << r.Tekst.toStdString();
  LokaleInstellingOpslaan(QStringLiteral("Device_COM3"), QString());
  // The terminal behind COM1 stays silent: a missing device does not make the drawer command fall
  // back on another port.
  EXPECT_TRUE(pty.ReadAll().isEmpty());
}

TEST_F(KassaApparaten, ArticleColourComesFromItsPoscolor) {
  const int rood = 900001;
  const int geel = 900002;
  Db().Execute(
      QStringLiteral("INSERT INTO Artikels (Nummer, Omschrijving, poscolor) VALUES (?, 'Rood', 6), (?, 'Geel', 8)"),
      {rood, geel});
  // A new article is given a till colour of its own on insert; set ours.
  Db().Execute(QStringLiteral("UPDATE Artikels SET poscolor = 6 WHERE Nummer = ?"), {rood});
  Db().Execute(QStringLiteral("UPDATE Artikels SET poscolor = 8 WHERE Nummer = ?"), {geel});
  // The lookup component holds what it read; the program refreshes it after
  // its own edits.
  if (ArtikelNG().Active())
    ArtikelNG().Refresh();
  EXPECT_EQ(GeefArtikelPoscolor(rood), 6);
  EXPECT_EQ(GeefArtikelPoscolor(geel), 8);
  // The default number 3 would give 808080, so red and yellow show that the article's own number
  // was used. The default counts only for article numbers of 0 and below.
  EXPECT_EQ(PosColorForArticle(rood, 3), QColor(0xFF, 0x00, 0x00));
  EXPECT_EQ(PosColorForArticle(geel, 3), QColor(0xE6, 0xE6, 0x00));
  EXPECT_EQ(PosColorForArticle(999999, 3), PosColorByIndex(0)) << "a missing article has colour number 0";
  EXPECT_EQ(PosColorForArticle(0, 5), QColor(0x00, 0x80, 0x80)) << "no article: the default number";
  EXPECT_EQ(PosColorForArticle(-1, 1), QColor(0x9A, 0xB0, 0x9A));
}
