// The last stop for uncaught errors: what the user is told for each kind.
#include "platform/db/U_DbError.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace brevanto;

namespace {

QString Nummer(const rMessageDialogRequest& r) {
  return r.footer.section(QLatin1Char(' '), -1);
}

}  // namespace

TEST(ApplicationEvents, EachKindOfUncaughtErrorIsToldItsOwnWay) {
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;  // the data module reports lost connections

  ApplicationException(std::make_exception_ptr(EAbort()));
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << "a silent stop stays silent";

  const struct {
    std::exception_ptr fout;
    QString bericht;  // the message number in the footer; empty for the fatal message
    QString tekst;
  } gevallen[] = {
      // A lock or a conflict: the program's own words, never the engine's
      // text with its statement.
      {std::make_exception_ptr(EDatabaseError(dbeInUse, "tabel Artikels")), "31595", ""},
      {std::make_exception_ptr(EDatabaseError(dbeLocked, "could not obtain lock: SELECT * FROM artikels")), "31591",
       ""},
      {std::make_exception_ptr(EDatabaseError(dbeRecordChanged, "UPDATE artikels SET prijs = 1")), "31593", ""},
      {std::make_exception_ptr(EDatabaseError(dbeConnectionLost, "server weg")), "30825", "server weg"},
      {std::make_exception_ptr(EDatabaseError(dbeCannotConnect, "geen server")), "30825", "geen server"},
      {std::make_exception_ptr(EDatabaseError(dbeTimeout, "te traag")), "30825", "te traag"},
      {std::make_exception_ptr(EDatabaseError(dbeDuplicateKey, "dubbel")), "", "dubbel"},
      {std::make_exception_ptr(std::runtime_error("iets anders")), "", "iets anders"},
  };
  for (const auto& g : gevallen) {
    scope->Clear();
    scope->AnswerButton(g.bericht.isEmpty() ? 101 : 100);  // "&Sluiten" of the fatal message returns
    ApplicationException(g.fout);
    ASSERT_EQ(scope->Dialogs().size(), 1) << g.tekst.toStdString();
    const rMessageDialogRequest& d = scope->Dialogs()[0];
    if (g.bericht.isEmpty()) {
      EXPECT_EQ(d.instruction, g.tekst);
      EXPECT_EQ(d.buttons.size(), 2) << "the forced stop is offered";
    } else if (g.tekst.isEmpty()) {
      EXPECT_EQ(Nummer(d), g.bericht);
      for (const char* rauw : {"artikels", "SELECT", "UPDATE", "lock"})
        EXPECT_FALSE((d.instruction + d.content).contains(QLatin1String(rauw), Qt::CaseInsensitive))
            << (d.instruction + d.content).toStdString();
      EXPECT_FALSE(d.content.isEmpty()) << "it says what to do";
    } else {
      EXPECT_EQ(Nummer(d), g.bericht) << g.tekst.toStdString();
      EXPECT_TRUE(d.instruction.contains(g.tekst)) << d.instruction.toStdString();
    }
  }
}

// --- the idle handler, the activation guard and the key filter -----------------

namespace {

// Lets the offscreen platform deliver pending activations.
void Verwerken() {
  for (int i = 0; i < 5; ++i)
    QCoreApplication::processEvents();
}

QString Getypt(QWidget& ontvanger, Qt::Key toets, Qt::KeyboardModifiers modifiers, const QString& tekst) {
  auto* edit = qobject_cast<QLineEdit*>(&ontvanger);
  edit->clear();
  QKeyEvent neer(QEvent::KeyPress, toets, modifiers, tekst);
  QCoreApplication::sendEvent(&ontvanger, &neer);
  QKeyEvent op(QEvent::KeyRelease, toets, modifiers, tekst);
  QCoreApplication::sendEvent(&ontvanger, &op);
  return edit->text();
}

class ApplicationHandlers : public ::testing::Test {
 protected:
  void SetUp() override {
    hoofd.setObjectName("Hoofdscherm");
    hoofd.setCentralWidget(new QLineEdit);
    hoofd.show();
    ApplicationHandlersInstalleren();
    ApplicationHandlersInstalleren();  // a second call changes nothing
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::c());
    globalCtrlKeyDown = false;
  }
  QMainWindow hoofd;
};

}  // namespace

TEST_F(ApplicationHandlers, TheKeypadDecimalKeyTypesTheUsersDecimalSeparator) {
  QLineEdit edit;
  edit.show();
  const struct {
    QLocale locale;
    QString scheiding;
  } gevallen[] = {{QLocale(QLocale::Dutch, QLocale::Netherlands), ","},
                  {QLocale(QLocale::English, QLocale::UnitedStates), "."},
                  {QLocale(QLocale::German, QLocale::Germany), ","}};
  for (const auto& g : gevallen) {
    QLocale::setDefault(g.locale);
    EXPECT_EQ(Getypt(edit, Qt::Key_Period, Qt::KeypadModifier, "."), g.scheiding) << g.locale.name().toStdString();
    EXPECT_EQ(Getypt(edit, Qt::Key_Comma, Qt::KeypadModifier, ","), g.scheiding) << g.locale.name().toStdString();
    // The main keyboard's keys stay what they are.
    EXPECT_EQ(Getypt(edit, Qt::Key_Period, Qt::NoModifier, "."), ".");
    EXPECT_EQ(Getypt(edit, Qt::Key_Comma, Qt::NoModifier, ","), ",");
  }
  // Num Lock off: the keypad key is a delete key and stays one.
  edit.setText("12");
  edit.setCursorPosition(0);
  QKeyEvent wissen(QEvent::KeyPress, Qt::Key_Delete, Qt::KeypadModifier);
  QCoreApplication::sendEvent(&edit, &wissen);
  EXPECT_EQ(edit.text(), QStringLiteral("2"));
}

// Counts how often a window was brought to the front (the offscreen platform
// has no stacking order to look at, but every raise tells the window).
struct TNaarVorenTeller : QObject {
  explicit TNaarVorenTeller(QWidget& venster) : venster_(venster) { venster.installEventFilter(this); }
  ~TNaarVorenTeller() override { venster_.removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    keer += e->type() == QEvent::ZOrderChange;
    return false;
  }
  int keer = 0;
  QWidget& venster_;
};

TEST_F(ApplicationHandlers, TheCtrlKeyIsTrackedAndCtrlF12BringsTheActiveWindowForward) {
  QDialog venster(&hoofd);  // not modal: nothing else brings it forward
  venster.show();
  QApplication::setActiveWindow(&venster);
  TNaarVorenTeller teller(venster);

  QKeyEvent f12zonder(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
  QCoreApplication::sendEvent(&venster, &f12zonder);
  EXPECT_EQ(teller.keer, 0) << "F12 alone does nothing";

  QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  QCoreApplication::sendEvent(&venster, &ctrl);
  EXPECT_TRUE(globalCtrlKeyDown);
  QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::ControlModifier);
  QCoreApplication::sendEvent(&venster, &f12);
  EXPECT_GE(teller.keer, 1);

  QKeyEvent los(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
  QCoreApplication::sendEvent(&venster, &los);
  EXPECT_FALSE(globalCtrlKeyDown);
}

TEST_F(ApplicationHandlers, WhileAModalWindowRunsIdleAndActivationKeepItInFront) {
  // Without a modal window the idle handler and the guard leave things alone.
  QApplication::setActiveWindow(&hoofd);
  EXPECT_TRUE(HoofdschermGeactiveerd) << "the first activation is noted";
  QDialog dialoog(&hoofd);
  TNaarVorenTeller teller(dialoog);
  ApplicationIdle();
  EXPECT_FALSE(HoofdschermActiveringBewaken()) << "nothing blocks the main window";

  dialoog.setWindowModality(Qt::ApplicationModal);
  dialoog.show();
  Verwerken();
  teller.keer = 0;

  // The main window got in front of the running modal window.
  QApplication::setActiveWindow(&hoofd);
  ApplicationIdle();
  EXPECT_EQ(teller.keer, 1) << "the idle handler brought the modal window forward";
  EXPECT_TRUE(HoofdschermActiveringBewaken()) << "the guard takes the main window's activation";

  // Through the window system: activating the blocked main window ends with
  // the modal window active.
  hoofd.activateWindow();
  Verwerken();
  EXPECT_EQ(QApplication::activeWindow(), &dialoog);

  // A window the modal one owns may stay in front of it.
  QDialog eigen(&dialoog);
  eigen.show();
  Verwerken();
  QApplication::setActiveWindow(&eigen);
  teller.keer = 0;
  ApplicationIdle();
  EXPECT_EQ(teller.keer, 0);
  EXPECT_EQ(QApplication::activeWindow(), &eigen);
}
