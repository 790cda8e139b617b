#pragma once
// The program's translation form for a test's scope, so that messages and
// words are shown through it as while the program runs. A form that already
// exists (made by an enclosing fixture) is left alone.

#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "support/U_TestEnvironment.h"

#include <QFile>
#include <QStringList>

namespace brevanto::test {

// The program's message texts for the scope, as while it runs.
class TVertaling {
 public:
  TVertaling() {
    InstallShippedFiles();
    if (!InternationaliseerForm) {
      InternationaliseerderAanmaken();
      eigen_ = true;
    }
  }
  ~TVertaling() {
    if (eigen_)
      InternationaliseerderVrijgeven();
  }
  TVertaling(const TVertaling&) = delete;
  TVertaling& operator=(const TVertaling&) = delete;

 private:
  bool eigen_ = false;
};

// The interface in English for the scope, as for a user who chose it, with
// the translator's collecting mode on: a text a window shows that the word
// file lacks is collected (Verzameld) and shown with its "~~~" mark. Made
// after the scope's TVertaling, so it goes first.
class TEngels {
 public:
  TEngels() {
    InstallShippedFiles();
    LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("E"));
    LokaleInstellingOpslaan(QStringLiteral("SuperUser"), QStringLiteral("True"));
    LokaleInstellingOpslaan(QStringLiteral("ShowNotTranslated"), QStringLiteral("TRUE"));
    InternationaliseerderVrijgeven();
    InternationaliseerderAanmaken();
    begin_ = VerzameldeWoorden().size();
  }
  ~TEngels() {
    InternationaliseerderVrijgeven();
    LokaleInstellingOpslaan(QStringLiteral("SuperUser"), QString());
    LokaleInstellingOpslaan(QStringLiteral("ShowNotTranslated"), QString());
    LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("N"));
    SuperUser = ShowNotTranslated = false;
    QFile::remove(VerzamelBestand());
    HuidigeTaal = QStringLiteral("N");
    InternationaliseerderAanmaken();
  }
  TEngels(const TEngels&) = delete;
  TEngels& operator=(const TEngels&) = delete;

  bool Actief() const { return HuidigeTaal == QLatin1String("E") && VerzamelModus(); }
  // The words collected since the scope began.
  QStringList Verzameld() const { return VerzameldeWoorden().mid(begin_); }

 private:
  qsizetype begin_ = 0;
};

}  // namespace brevanto::test
