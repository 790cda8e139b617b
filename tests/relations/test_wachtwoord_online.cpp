// The online password update's own rules: the user id taken from the users
// list, and the user file rewritten with the hash and salt; bad lists and
// files included.
#include "relations/U_WachtwoordOnline.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

TEST(WachtwoordOnline, TheUserIdIsTheFirstExactLoginsDigits) {
  struct rGeval {
    QString index, login, id;
  };
  const QList<rGeval> gevallen{
      {"3:piet\n7:jan\n9:jan\n", "jan", "7"},
      {"3:piet\r\n7:jan:extra\r\n", "jan", "7"},
      {"7:Jan\n", "jan", ""},  // case-sensitive
      {"7:jan smit\n", "jan smit", "7"},
      {"", "jan", ""},
      {"geen dubbele punt\n", "jan", ""},
      {"../x:jan\n8:jan\n", "jan", ""},  // the login's first line decides: not digits
      {"7a:jan\n", "jan", ""},
      {" 12 :jan\n", "jan", "12"},
      {"7:jan\n", "", ""},
  };
  for (const rGeval& g : gevallen)
    EXPECT_EQ(WachtwoordOnlineGebruikerId(g.index, g.login), g.id) << g.index.toStdString();
}

TEST(WachtwoordOnline, TheUserFileGetsTheHashAndSaltAsCdata) {
  const QString hash = "$2y$13$abcdefghijklmnopqrstuuv3AjKVMGk5Z4T0E0Pr7l9U2NRCnLgWa";
  const QString salt = "abcdefghijklmnopqrstuu";
  struct rGeval {
    QString voor, na;
    bool gelukt;
  };
  const QList<rGeval> gevallen{
      {"<user><password>oud</password><salt>zout</salt></user>",
       "<user><password><![CDATA[" + hash + "]]></password><salt><![CDATA[" + salt + "]]></salt></user>", true},
      {"<user><PASSWORD>oud</Password><x>oud</x></user>",
       "<user><PASSWORD><![CDATA[" + hash + "]]></Password><x>oud</x></user>", true},
      {"<user><password type=\"bcrypt\">oud</password></user>",
       "<user><password type=\"bcrypt\"><![CDATA[" + hash + "]]></password></user>", true},
      {"<user><password><![CDATA[$2y$13$oud]]></password></user>",
       "<user><password><![CDATA[" + hash + "]]></password></user>", true},
      {"<user><password>a</password><old><password>a</password></old><password>b</password></user>",
       "<user><password><![CDATA[" + hash + "]]></password><old><password><![CDATA[" + hash +
           "]]></password></old><password>b</password></user>",
       true},
      {"<user><name>jan</name></user>", "<user><name>jan</name></user>", false},
      {"", "", false},
  };
  for (const rGeval& g : gevallen) {
    QString tekst = g.voor;
    EXPECT_EQ(WachtwoordOnlineBestandBijwerken(tekst, hash, salt), g.gelukt) << g.voor.toStdString();
    EXPECT_EQ(tekst, g.na);
  }
  // Without a stored salt the salt element goes.
  QString tekst = "<user><password>oud</password><salt>zout</salt></user>";
  ASSERT_TRUE(WachtwoordOnlineBestandBijwerken(tekst, hash, QString()));
  EXPECT_EQ(tekst, "<user><password><![CDATA[" + hash + "]]></password></user>");
}

}  // namespace
}  // namespace brevanto
