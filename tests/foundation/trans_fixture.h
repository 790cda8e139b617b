/*
 * Lets a test write its own word and message files, store the language settings and then ask for
 * the form that works on them. The settings and files go to the places the program itself reads,
 * and the translation state lives in globals, so the fixture removes and clears them after each
 * test to keep tests apart.
 */
#pragma once
// A translation form over small translation files of the test's own, in the
// test program folder, for a chosen workstation language.

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "data/settings/U_LokaleInstellingen.h"
#include "data/administrations/U_Mappen.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/paths/U_Locations.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"

namespace brevanto::test {

// One word in up to three languages, as UTF-8. A null e or f leaves that element out of the file,
// which differs from an empty translation.
struct rWoord {
  const char* n;
  const char* e;
  const char* f;
};

class TTranslationTest : public ::testing::Test {
 protected:
  // Nothing a test does may open a real window and wait for a user.
  TScriptedPresenterScope presenter_;

  // The form is released before its files are deleted, and the ini cache is emptied after the ini
  // file is gone, so no stored setting lingers for the next test.
  void TearDown() override {
    InternationaliseerderVrijgeven();
    QDir(GeefProgrammaTransMap()).removeRecursively();
    QFile::remove(locations::ProgramFolder() + QStringLiteral("/brevanto_trans.txt"));
    QFile::remove(locations::MachineFolder() + QStringLiteral("/brevanto.ini"));
    LokaleIniCacheWissen();
    HuidigeTaal.clear();
    HuidigeTaalISO.clear();
    GekozenTaal.clear();
    SuperUser = ShowNotTranslated = false;
    QtVertalingenLaden(QString());
  }

  // The force code is stored even when empty, which overwrites one set earlier in the same test. A
  // failing ASSERT here leaves only this helper, not the calling test.
  static void SetLanguage(const QString& code, const QString& force = QString()) {
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), code));
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("ForceLanguageCode"), force));
  }

  // The translator's switches, as the per-workstation ini holds them.
  static void SetSwitches(const QString& superUser, const QString& showNotTranslated) {
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("SuperUser"), superUser));
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("ShowNotTranslated"), showNotTranslated));
  }

  static void WriteWords(const QList<rWoord>& words) {
    TXmlNode root;
    for (const rWoord& w : words) {
      TXmlNode item{QStringLiteral("item"), {}, {}};
      item.children << TXmlNode{QStringLiteral("N"), QString::fromUtf8(w.n), {}};
      if (w.e)
        item.children << TXmlNode{QStringLiteral("E"), QString::fromUtf8(w.e), {}};
      if (w.f)
        item.children << TXmlNode{QStringLiteral("F"), QString::fromUtf8(w.f), {}};
      root.children << item;
    }
    WriteFile(GeefProgrammaTransMap() + QStringLiteral("/transgeneral.xml"), WriteWordFile(root));
  }

  static void WriteMessages(const QList<TXmlNode>& messages) {
    TXmlNode root;
    root.children = messages;
    WriteFile(GeefProgrammaTransMap() + QStringLiteral("/transmessages.xml"), WriteMessageFile(root));
  }

  // The number becomes the element name: 12 gives N12, holding the Dutch text in N and the English
  // in E.
  static TXmlNode Message(int number, const QString& dutch, const QString& english) {
    return TXmlNode{
        QStringLiteral("N%1").arg(number), {}, {{QStringLiteral("N"), dutch, {}}, {QStringLiteral("E"), english, {}}}};
  }

  static TInternationaliseerForm* Form() { return InternationaliseerderAanmaken(); }
};

}  // namespace brevanto::test
