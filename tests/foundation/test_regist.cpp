#include <gtest/gtest.h>

#include "foundation/Regist.h"

using namespace brevanto;

TEST(TBrkUiteen, SplitsWithAndWithoutEmptyParts) {
  const struct {
    const char* text;
    const char* separator;
    bool allowEmpty;
    QStringList expected;
  } cases[] = {
      {"a;;b", ";", false, {"a", "b"}},
      {"a;;b", ";", true, {"a", "", "b"}},
      {"a;", ";", true, {"a", ""}},
      {"a;", ";", false, {"a"}},
      {";a", ";", true, {"", "a"}},
      {"", ";", false, {}},
      {"", ";", true, {""}},
      {";", ";", true, {"", ""}},
      {"abc", "", false, {"abc"}},  // an empty separator never matches
      {"abc", ";", false, {"abc"}},
      {"een<->twee<->drie", "<->", false, {"een", "twee", "drie"}},
      {"a<-<->b", "<->", true, {"a<-", "b"}},
      {"\\Columns\\Grid1\\Width", "\\", false, {"Columns", "Grid1", "Width"}},
  };
  TBrkUiteen splitter;
  for (const auto& c : cases) {
    splitter.SetBaseString(QString::fromLatin1(c.text));
    splitter.SetBreekString(QString::fromLatin1(c.separator));
    splitter.SetAllowEmptyString(c.allowEmpty);
    splitter.Uiteenbreken();
    EXPECT_EQ(splitter.StringList(), c.expected) << c.text << " at " << c.separator << " empty=" << c.allowEmpty;
  }
}

TEST(TBrkUiteen, EverySplitStartsFromAnEmptyList) {
  QObject owner;
  auto* splitter = new TBrkUiteen(&owner);  // the owner frees it
  splitter->SetBreekString(QStringLiteral(","));
  splitter->SetBaseString(QStringLiteral("1,2,3"));
  splitter->Uiteenbreken();
  ASSERT_EQ(splitter->StringList().size(), 3);
  splitter->SetBaseString(QStringLiteral("4"));
  splitter->Uiteenbreken();
  EXPECT_EQ(splitter->StringList(), QStringList{QStringLiteral("4")});
}
