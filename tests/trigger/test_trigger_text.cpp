/*
 * Checks how a trigger text is recognised, split into parts and turned into a port, and how the
 * last trigger is shown. The port reader makes a choice that is easy to break: text that is no
 * number gives the default 1234, while a number outside 1 to 65535 is refused. The display
 * functions build on each other, as LastTriggerLine joins the time text, the host cut by ShownPart
 * and the port text.
 */
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <gtest/gtest.h>

#include "trigger/U_TriggerText.h"

using namespace brevanto::trigger;

TEST(TriggerText, RecognisesTheMarkerInTheFirst25Characters) {
  // Ties the separate length constant to the marker itself, so that changing one without the other
  // fails here first.
  EXPECT_EQ(QString::fromLatin1(kTriggerMarker).size(), kTriggerMarkerLength);
  EXPECT_TRUE(IsTriggerText(QStringLiteral("BR_PaymentTerminalTrigger|192.168.1.50|1234")));
  EXPECT_TRUE(IsTriggerText(QStringLiteral("BR_PaymentTerminalTrigger")));
  // Only the start of the text counts: a character straight after the marker, with no separator
  // between them, does not spoil the match.
  EXPECT_TRUE(IsTriggerText(QStringLiteral("BR_PaymentTerminalTriggerX|h|1")));
  for (const QString& other :
       {QString(), QStringLiteral("BR_PaymentTerminalTrigge"), QStringLiteral(" BR_PaymentTerminalTrigger|h|1"),
        QStringLiteral("br_paymentterminaltrigger|h|1"), QStringLiteral("hello")})
    EXPECT_FALSE(IsTriggerText(other)) << other.toStdString();
}

TEST(TriggerText, SplitKeepsEmptyPartsBeforeASeparatorButNotAnEmptyEnd) {
  const struct {
    QString text;
    QString separator;
    QStringList parts;
  } cases[] = {
      {"BR_PaymentTerminalTrigger|192.168.1.50|1234", "|", {"BR_PaymentTerminalTrigger", "192.168.1.50", "1234"}},
      {"BR_PaymentTerminalTrigger|192.168.1.50", "|", {"BR_PaymentTerminalTrigger", "192.168.1.50"}},
      {"BR_PaymentTerminalTrigger||1234", "|", {"BR_PaymentTerminalTrigger", "", "1234"}},
      {"BR_PaymentTerminalTrigger|h|1|", "|", {"BR_PaymentTerminalTrigger", "h", "1"}},
      {"|a||", "|", {"", "a", ""}},
      {"a|b|c|d", "|", {"a", "b", "c", "d"}},
      {"a::b::", "::", {"a", "b"}},
      {"no separator", "|", {"no separator"}},
      {"", "|", {}},
      {"|", "|", {""}},
      {"whole", "", {"whole"}},
  };
  for (const auto& c : cases) {
    QStringList parts;
    // Each separator closes a part, even an empty one, and what remains after the last separator
    // is added only when it is not empty. So "|a||" gives "", "a" and "", and "|" gives one empty
    // part. An empty separator leaves the text whole.
    SplitTriggerText(c.text, c.separator, parts);
    EXPECT_EQ(parts, c.parts) << c.text.toStdString();
  }
}

TEST(TriggerText, SplitAddsToTheList) {
  // The list is not cleared first, so a caller that uses one list for several texts has to empty
  // it itself.
  QStringList parts{QStringLiteral("kept")};
  SplitTriggerText(QStringLiteral("a|b"), QStringLiteral("|"), parts);
  EXPECT_EQ(parts, (QStringList{"kept", "a", "b"}));
}

TEST(TriggerText, SplitOfAHugeTextStaysLinear) {
  // Five hundred thousand parts: a copy per part would take minutes.
  QString text = QStringLiteral("BR_PaymentTerminalTrigger");
  for (int i = 0; i < 500000; ++i)
    text += QStringLiteral("|part");
  QStringList parts;
  SplitTriggerText(text, QStringLiteral("|"), parts);
  // The marker comes first and the 500000 parts follow it, hence 500001.
  ASSERT_EQ(parts.size(), 500001);
  EXPECT_EQ(parts.last(), QStringLiteral("part"));
}

TEST(TriggerText, PortTextThatIsNotANumberMeansPort1234) {
  for (const QString& text :
       {QStringLiteral("abc"), QString(), QStringLiteral("12a"), QStringLiteral("0x4d2"), QStringLiteral("12 34"),
        QStringLiteral("+"), QStringLiteral("1.5"), QStringLiteral("\u0661\u0662")}) {
    // Only plain decimal digits make a number here: hexadecimal, a blank in the middle, a
    // fraction, a sign alone and Arabic-Indic digits all fall back to the default.
    const rTriggerPort port = TriggerPortFromText(text);
    EXPECT_TRUE(port.Valid) << text.toStdString();
    EXPECT_EQ(port.Port, 1234) << text.toStdString();
  }
}

TEST(TriggerText, NumberIsUsedWhenItIsAPort) {
  const struct {
    QString text;
    quint16 port;
  } cases[] = {{"1", 1},    {"1234", 1234},   {"4321", 4321},     {"65535", 65535},
               {"+80", 80}, {"008080", 8080}, {" 4321\r\n", 4321}};
  for (const auto& c : cases) {
    // White space around the number, a plus sign and leading zeros are accepted, and "008080" is
    // read as decimal.
    const rTriggerPort port = TriggerPortFromText(c.text);
    EXPECT_TRUE(port.Valid) << c.text.toStdString();
    EXPECT_EQ(port.Port, c.port) << c.text.toStdString();
  }
}

// Valid is false here and the default port does not step in. The last value fits no 64-bit
// integer, so a failed conversion alone must not be taken for text that is no number.
TEST(TriggerText, NumberThatIsNotAPortIsRefused) {
  // 70000 would wrap to 4464 and wake whatever listens there.
  for (const QString& text : {QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("-0"), QStringLiteral("65536"),
                              QStringLiteral("70000"), QStringLiteral("99999999999999999999999")})
    EXPECT_FALSE(TriggerPortFromText(text).Valid) << text.toStdString();
}

TEST(TriggerText, LastTriggerLineShowsTimeHostAndPortText) {
  const QTime time(14, 3, 5);
  EXPECT_EQ(LastTriggerLine(time, QStringLiteral("192.168.1.50"), QStringLiteral("1234")),
            QStringLiteral("Last trigger: ") + TriggerTimeText(time) + QStringLiteral(" | 192.168.1.50 | 1234"));
}

TEST(TriggerText, PartsAreShownAsTheyCameUpTo255Characters) {
  const QString host255(255, QLatin1Char('h'));
  EXPECT_EQ(ShownPart(host255), host255);
  // One character over the limit costs four: 252 are kept and three dots follow, which makes 255
  // again.
  EXPECT_EQ(ShownPart(host255 + QLatin1Char('h')), QString(252, QLatin1Char('h')) + QStringLiteral("..."));
  EXPECT_EQ(ShownPart(QStringLiteral("192.168.1.50")), QStringLiteral("192.168.1.50"));
  // Each 3 is a " | " between two parts, 255 is the shortened host and 4 is the length of "1234".
  EXPECT_EQ(LastTriggerLine(QTime(1, 2, 3), QString(10000, QLatin1Char('h')), QStringLiteral("1234")).size(),
            QStringLiteral("Last trigger: ").size() + TriggerTimeText(QTime(1, 2, 3)).size() + 3 + 255 + 3 + 4);
}

TEST(TriggerText, TimeTextIsTheSystemsLongTimeWithoutZone) {
  const QTime time(14, 3, 5);
  const QString text = TriggerTimeText(time);
  EXPECT_TRUE(text.contains(QStringLiteral("03"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("05"))) << "the seconds tell triggers apart: " << text.toStdString();
  // Taking the zone off the system's long format must not leave its blank behind.
  EXPECT_EQ(text, text.trimmed());
  // No time-zone name (letters other than an AM/PM marker).
  QString rest = text;
  rest.remove(QLocale::system().amText()).remove(QLocale::system().pmText());
  EXPECT_FALSE(rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << text.toStdString();
}
