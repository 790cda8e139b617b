// A check over the program's sources: every message number a call shows by
// its number has a Dutch and an English text in the shipped message file,
// and those texts hold "@@1" and "@@2" exactly where the call passes
// fill-ins for them (a fill-in without its mark would be lost, a mark
// without its fill-in shown as an empty gap).

#include <QDirIterator>
#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "foundation/U_TransFiles.h"
#include "support/U_TestEnvironment.h"

using namespace brevanto;

namespace {

// The arguments of a call, split at the commas of its own level; `open` is
// the position of its opening parenthesis. Strings and characters are
// skipped whole.
QStringList CallArguments(const QString& source, qsizetype open) {
  QStringList arguments;
  QString current;
  int depth = 0;
  for (qsizetype i = open; i < source.size(); ++i) {
    const QChar c = source.at(i);
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      const qsizetype start = i;
      for (++i; i < source.size() && source.at(i) != c; ++i)
        if (source.at(i) == QLatin1Char('\\'))
          ++i;
      current += source.mid(start, i - start + 1);
      continue;
    }
    if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) {
      if (depth++ > 0)
        current += c;
    } else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) {
      if (--depth == 0) {
        arguments << current.simplified();
        return arguments;
      }
      current += c;
    } else if (c == QLatin1Char(',') && depth == 1) {
      arguments << current.simplified();
      current.clear();
    } else {
      current += c;
    }
  }
  return {};
}

bool IsEmptyText(const QString& argument) {
  static const QStringList kLeeg = {QStringLiteral("QString()"), QStringLiteral("\"\""), QStringLiteral("QString{}"),
                                    QStringLiteral("{}")};
  return kLeeg.contains(argument);
}

struct rBericht {
  QString nederlands;
  QString engels;
};

QHash<int, rBericht> ShippedMessages() {
  QHash<int, rBericht> berichten;
  const rXmlParseResult file = ReadTransFile(test::SourcePath(QStringLiteral("trans/transmessages.xml")));
  EXPECT_TRUE(file.ok) << file.error.toStdString();
  for (const TXmlNode& message : file.root.children) {
    const int nummer = message.name.mid(1).toInt();
    if (!berichten.contains(nummer))  // the first of equal numbers is the one shown
      berichten.insert(nummer, {message.ChildText(QStringLiteral("N")), message.ChildText(QStringLiteral("E"))});
  }
  return berichten;
}

}  // namespace

TEST(ShippedMessageTexts, EveryNumberShownHasItsTextsAndFillInMarks) {
  const QHash<int, rBericht> berichten = ShippedMessages();
  static const QRegularExpression kAanroep(QStringLiteral(R"(\bShowMessageDialog\s*\()"));
  static const QRegularExpression kNummer(QStringLiteral(R"(^\d{4,6}$)"));
  int gecontroleerd = 0;
  QDirIterator it(test::SourcePath(QStringLiteral("src")), {QStringLiteral("*.cpp")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString pad = it.next();
    const QString bron = QString::fromUtf8(test::ReadFile(pad));
    for (const QRegularExpressionMatch& m : kAanroep.globalMatch(bron)) {
      const QStringList a = CallArguments(bron, m.capturedEnd() - 1);
      if (a.size() < 5)
        continue;  // a declaration, or the presenter's own call
      // The instruction's number and, when given, the content's.
      QList<int> nummers;
      bool allesBekend = true;
      for (const qsizetype index : {qsizetype(1), qsizetype(5)}) {
        if (index >= a.size() || a.at(index) == QLatin1String("-1") || a.at(index) == QLatin1String("-2"))
          continue;
        if (kNummer.match(a.at(index)).hasMatch())
          nummers << a.at(index).toInt();
        else
          allesBekend = false;  // a number held in a variable
      }
      const std::string waar = pad.mid(test::SourcePath(QString()).size()).toStdString();
      QString nederlands, engels;
      for (const int nummer : nummers) {
        ++gecontroleerd;
        const rBericht bericht = berichten.value(nummer);
        EXPECT_FALSE(bericht.nederlands.isEmpty()) << waar << ": message " << nummer << " has no Dutch text";
        EXPECT_FALSE(bericht.engels.isEmpty()) << waar << ": message " << nummer << " has no English text";
        nederlands += bericht.nederlands;
        engels += bericht.engels;
      }
      if (nummers.isEmpty() || !allesBekend)
        continue;
      for (const auto& [index, merk] : {std::pair{2, "@@1"}, std::pair{3, "@@2"}}) {
        const bool doorgegeven = !IsEmptyText(a.at(index));
        EXPECT_EQ(nederlands.contains(QLatin1String(merk)), doorgegeven)
            << waar << ": messages " << a.at(1).toStdString() << " and " << merk << ", passed: " << doorgegeven;
        EXPECT_EQ(engels.contains(QLatin1String(merk)), doorgegeven)
            << waar << ": English of " << a.at(1).toStdString() << " and " << merk << ", passed: " << doorgegeven;
      }
    }
  }
  EXPECT_GT(gecontroleerd, 100) << "the check found the calls it is meant to check";
}
