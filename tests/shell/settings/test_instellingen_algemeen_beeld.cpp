// The general settings page as a user sees it, in Dutch and in English: at
// the window's minimum size and at 1024x768, nothing cut off, the mail
// groups' fields beside their captions. The same run is repeated on Xvfb
// with openbox, where the pictures come from the display server.
#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_System.h"
#include "shell/settings/D_InstellingenDialoog.h"
#include "shell/shell_test_helpers.h"
#include "support/core/U_TestVensterBeeld.h"

using namespace brevanto;

namespace {

class InstellingenAlgemeenBeeld : public test::TVensterAdministratie {
 protected:
  void TearDown() override {
    Taal(QStringLiteral("N"));
    test::TVensterAdministratie::TearDown();
  }
  // The interface language as the workstation's ini holds it, read anew as
  // the program does when it starts.
  void Taal(const QString& code) {
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), code));
    InternationaliseerderVrijgeven();
    InternationaliseerderAanmaken();
    ASSERT_EQ(HuidigeTaal, code);
  }
  // The caption a form layout shows beside the field.
  static QString Bijschrift(QWidget* veld) {
    for (QWidget* p = veld->parentWidget(); p; p = p->parentWidget())
      for (QFormLayout* vorm : p->findChildren<QFormLayout*>())
        if (QWidget* label = vorm->labelForField(veld))
          if (auto* l = qobject_cast<QLabel*>(label))
            return l->text();
    return QString();
  }
};

const char* const kNamen[] = {"instellingen-algemeen-n", "instellingen-algemeen-n-1024", "instellingen-algemeen-e",
                              "instellingen-algemeen-e-1024"};

TEST_F(InstellingenAlgemeenBeeld, TheGeneralPageFitsInDutchAndEnglishAtItsMinimumSizeAndAt1024x768) {
  const struct {
    const char* taal;
    const char* applicatie;  // the caption of the application id
  } talen[] = {{"N", "Applicatie-ID:"}, {"E", "Application ID:"}};
  for (const auto& t : talen) {
    Taal(QString::fromLatin1(t.taal));
    TInstellingenDialoog venster;
    // Translated once when it is made, as the form runner does.
    InternationaliseerForm->ComponentVertalen(&venster);
    venster.FormShow();
    venster.NodeKiezen(600);
    ASSERT_EQ(venster.ActieveCode(), 600);
    const QString naam = QStringLiteral("instellingen-algemeen-") + QString::fromLatin1(t.taal).toLower();
    test::Bekijken(venster, naam);

    auto* applicatie = venster.findChild<QLineEdit*>(QStringLiteral("Edit_Backoffice_Mail_Office365_ApplicationID"));
    ASSERT_NE(applicatie, nullptr);
    EXPECT_EQ(Bijschrift(applicatie), QString::fromLatin1(t.applicatie));
    auto* account = venster.findChild<QLineEdit*>(QStringLiteral("Edit_ikBackoffice_Mail_Office365_Connected"));
    ASSERT_NE(account, nullptr);
    // The id's field and the account's status start in one column and lie in
    // the same group: the field belongs to the Office 365 account.
    const QPoint veld = applicatie->mapTo(&venster, QPoint(0, 0));
    const QPoint status = account->mapTo(&venster, QPoint(0, 0));
    EXPECT_LT(veld.y(), status.y()) << t.taal;
    EXPECT_GE(applicatie->width(), 200) << t.taal << ": an application id is 36 characters";
    auto* groep = qobject_cast<QGroupBox*>(applicatie->parentWidget());
    ASSERT_NE(groep, nullptr);
    EXPECT_TRUE(groep->isAncestorOf(account));

    // A 1024x768 screen: the window at that size shows the page whole.
    venster.resize(1024, 768);
    PumpEventsFor(400);
    const QString platform = QGuiApplication::platformName();
    const QPixmap beeld = platform == QLatin1String("xcb") && venster.screen()
                              ? venster.screen()->grabWindow(venster.winId())
                              : venster.grab();
    EXPECT_TRUE(beeld.save(test::AfdrukMap() + QLatin1Char('/') + platform + QLatin1Char('-') + naam + "-1024.png"));
    EXPECT_EQ(test::Afgesneden(venster).join(" | ").toStdString(), std::string()) << t.taal << " at 1024x768";
    venster.reject();
  }
}

// A 1024x768 screen holds the whole window, its buttons too, and at the
// window's minimum size no page needs a sideways scroll bar, in either
// language (a page wider than its place hides the end of its lines).
TEST_F(InstellingenAlgemeenBeeld, EveryPageFitsTheMinimumWindowWithoutScrollingSideways) {
  for (const char* taal : {"N", "E"}) {
    Taal(QString::fromLatin1(taal));
    TInstellingenDialoog venster;
    InternationaliseerForm->ComponentVertalen(&venster);
    venster.FormShow();
    // The window's frame needs a few pixels of the screen too.
    EXPECT_LE(venster.minimumWidth(), 1012) << taal;
    EXPECT_LE(venster.minimumHeight(), 740) << taal;
    venster.show();
    venster.resize(venster.minimumSize());
    PumpEventsFor(100);
    QStringList breed;
    for (QScrollArea* pagina : venster.findChildren<QScrollArea*>(QRegularExpression(QStringLiteral("^Pagina_\\d+$")))) {
      const int code = pagina->objectName().mid(7).toInt();
      venster.NodeKiezen(code);
      PumpEventsFor(20);
      if (venster.ActieveCode() != code || !pagina->widget())
        continue;
      const int nodig = pagina->widget()->minimumSizeHint().width();
      if (nodig > pagina->viewport()->width())
        breed << QStringLiteral("%1 needs %2 px, has %3").arg(code).arg(nodig).arg(pagina->viewport()->width());
    }
    EXPECT_EQ(breed.join(QStringLiteral("; ")).toStdString(), std::string()) << taal;
    venster.reject();
  }
}

TEST(InstellingenAlgemeenBeeldOpX, TheSamePageOnXvfbWithOpenbox) {
  QStringList namen;
  for (const char* naam : kNamen)
    namen << QString::fromLatin1(naam);
  test::OpXvfbHerhalen(QStringLiteral("InstellingenAlgemeenBeeld.*"), namen);
}

}  // namespace
