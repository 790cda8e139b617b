/*
 * Checks ShowMessageDialog against a scripted presenter: a test queues the answers, makes the
 * call, and then examines the recorded requests and sounds, the result code, the log files and the
 * stored answers. The fixture writes its own words and messages, so the expected texts are the
 * ones listed here. Silent mode, logging and the forced-stop handler are global state, which the
 * fixture puts back after a test. One test at the end uses the real window instead of the script.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTimer>

#include "foundation/U_LogFiles.h"
#include "foundation/U_MessageDialog.h"
#include "platform/registry/U_UserStore.h"
#include "platform/ui/U_WidgetPresenter.h"
#include "trans_fixture.h"

using namespace brevanto;

namespace {

class MessageDialog : public test::TTranslationTest {
 protected:
  void SetUp() override {
    WriteWords({{"&Ja", "&Yes", nullptr},
                {"&Nee", "&No", nullptr},
                {"&Sluiten", "&Close", nullptr},
                {"Melding in het vervolg niet meer tonen", "Do not show this message again", nullptr}});
    // 30749 holds only the first fill-in mark and 30750 only the second, which shows which
    // argument landed where. 31040 and 31041 form the question asked before a forced stop, and 200
    // to 202 are radio button texts.
    WriteMessages(
        {Message(30749, QStringLiteral("Artikel @@1 verwijderen?"), QStringLiteral("Delete article @@1?")),
         Message(30750, QStringLiteral("Er zijn @@2 regels."), QStringLiteral("There are @@2 lines.")),
         Message(31040, QStringLiteral("Programma geforceerd stoppen?"), QStringLiteral("Force stop?")),
         Message(31041, QStringLiteral("Niet bewaard werk gaat verloren."), QStringLiteral("Unsaved work is lost.")),
         Message(200, QStringLiteral("Eerste keuze"), QStringLiteral("First choice")),
         Message(201, QStringLiteral("Tweede keuze"), QStringLiteral("Second choice")),
         Message(202, QStringLiteral("Derde keuze"), QStringLiteral("Third choice"))});
    SetLanguage(QStringLiteral("N"));
    Form();
    // Stored answers outlast a test. A "2" left under 30749 would answer the next offer of the
    // check box without showing a window.
    TUserStore::Root(tStoreRoot::srCurrentUser).DeleteKey(QLatin1String(kNietMeerTonenSleutel));
    // The handler only counts, so a confirmed stop does not end the test program. It captures this
    // fixture, so the previous handler has to be put back before the fixture is destroyed.
    previousStop_ = SetForcedStopHandler([this] { ++forcedStops_; });
  }
  void TearDown() override {
    SetForcedStopHandler(previousStop_);
    // Left on, these would make the messages of a following test disappear or be logged.
    MessagesSilent = MessagesToLog = false;
    MessagesLogNumber = 0;
    MessagesLoggedCount = 0;
    TTranslationTest::TearDown();
  }

  // The index must exist: QList::at has no default for a dialog that was not shown, so check the
  // size first where the number of dialogs is in question.
  const rMessageDialogRequest& Shown(int index = 0) const { return presenter_->Dialogs().at(index); }
  static QList<int> Ids(const rMessageDialogRequest& r) {
    QList<int> ids;
    for (const rDialogButton& b : r.buttons)
      ids << b.id;
    return ids;
  }
  static QStringList Captions(const rMessageDialogRequest& r) {
    QStringList captions;
    for (const rDialogButton& b : r.buttons)
      captions << b.caption;
    return captions;
  }

  int forcedStops_ = 0;
  std::function<void()> previousStop_;
};

}  // namespace

TEST_F(MessageDialog, KindsTable) {
  // `pressed` is the id given to the presenter as the answer and `result` the code the call must
  // return for it. Button ids count from 100 in the order shown, and -1 is no button. For kind 2,
  // 100 gives 6, 101 gives 7, and -1 gives 7 as well, the same as the second button.
  struct rCase {
    quint8 kind;
    tDialogIcon icon;
    QStringList captions;
    int defaultButton;
    tSystemSound sound;
    int pressed;
    quint16 result;
  };
  const QList<rCase> cases = {
      {0, tDialogIcon::diInformation, {"A&ccepteren"}, 100, tSystemSound::ssExclamation, 100, 1},
      {0, tDialogIcon::diInformation, {"A&ccepteren"}, 100, tSystemSound::ssExclamation, -1, 1},
      {1, tDialogIcon::diWarning, {"&Sluiten"}, 100, tSystemSound::ssHand, 100, 1},
      {2, tDialogIcon::diQuestion, {"&Ja", "&Nee"}, 101, tSystemSound::ssExclamation, 100, 6},
      {2, tDialogIcon::diQuestion, {"&Ja", "&Nee"}, 101, tSystemSound::ssExclamation, 101, 7},
      {2, tDialogIcon::diQuestion, {"&Ja", "&Nee"}, 101, tSystemSound::ssExclamation, -1, 7},
      {3, tDialogIcon::diError, {"Nogmaals", "A&nnuleren"}, 101, tSystemSound::ssHand, 100, 4},
      {3, tDialogIcon::diError, {"Nogmaals", "A&nnuleren"}, 101, tSystemSound::ssHand, 101, 2},
      {4, tDialogIcon::diNone, {"A&nnuleren"}, -1, tSystemSound::ssExclamation, 100, 1},
      {5, tDialogIcon::diWarning, {"&Geforceerd stoppen", "&Sluiten"}, 101, tSystemSound::ssHand, 101, 1},
  };
  for (const rCase& c : cases) {
    // Dropping the dialogs and sounds of the previous case makes index 0 and the single expected
    // sound belong to this one.
    presenter_->Clear();
    presenter_->AnswerButton(c.pressed);
    EXPECT_EQ(ShowMessageDialog(QString(), 30749, QStringLiteral("12"), QString(), c.kind), c.result)
        << int(c.kind) << " pressed " << c.pressed;
    ASSERT_EQ(presenter_->Dialogs().size(), 1);
    EXPECT_EQ(Shown().icon, c.icon);
    EXPECT_EQ(Captions(Shown()), c.captions);
    EXPECT_EQ(Ids(Shown()).first(), 100);
    EXPECT_EQ(Shown().defaultButton, c.defaultButton);
    EXPECT_EQ(presenter_->Sounds(), QList<tSystemSound>{c.sound});
    // The empty title passed in falls back to the program's name; the call further down with its
    // own title keeps it.
    EXPECT_EQ(Shown().title, QStringLiteral("Brevanto"));
    EXPECT_EQ(Shown().instruction, QStringLiteral("Artikel 12 verwijderen?"));
    // Without radio or custom buttons there is no choice to report, whichever of the kind's own
    // buttons was pressed.
    EXPECT_EQ(LastDialogChoice, -1);
  }
  // A kind outside the table: no icon, no buttons, no sound, result 2.
  presenter_->Clear();
  presenter_->AnswerButton(-1);
  EXPECT_EQ(ShowMessageDialog(QStringLiteral("Eigen titel"), 30749, QString(), QString(), 9), 2);
  EXPECT_TRUE(Shown().buttons.isEmpty());
  EXPECT_EQ(Shown().icon, tDialogIcon::diNone);
  EXPECT_TRUE(presenter_->Sounds().isEmpty());
  EXPECT_EQ(Shown().title, QStringLiteral("Eigen titel"));
}

TEST_F(MessageDialog, ForcedStopAsksForConfirmation) {
  presenter_->AnswerButton(100);  // "&Geforceerd stoppen"
  presenter_->AnswerButton(101);  // "&Nee"
  // With -1 as the number, the text passed along becomes the instruction. The queued answers are
  // used in order: the first asks for the stop, which opens the confirmation, and the second
  // declines it, so the result is 0 and the handler is not called.
  EXPECT_EQ(ShowMessageDialog(QString(), -1, QString(), QString(), 5, -1, QStringLiteral("Access violation")), 0);
  ASSERT_EQ(presenter_->Dialogs().size(), 2);
  EXPECT_EQ(Shown(0).instruction, QStringLiteral("Access violation"));
  EXPECT_EQ(Shown(1).instruction, QStringLiteral("Programma geforceerd stoppen?"));
  EXPECT_EQ(Shown(1).content, QStringLiteral("Niet bewaard werk gaat verloren."));
  EXPECT_EQ(Shown(1).footer, QStringLiteral("Msg 31040"));
  EXPECT_EQ(forcedStops_, 0) << "the program goes on";

  presenter_->AnswerButton(100);
  presenter_->AnswerButton(100);  // "&Ja"
  ShowMessageDialog(QString(), -1, QString(), QString(), 5, -1, QStringLiteral("Access violation"));
  // The count covers both rounds: the declined one left it at 0, the confirmed one adds 1.
  EXPECT_EQ(forcedStops_, 1);
}

TEST_F(MessageDialog, RadioButtons) {
  presenter_->AnswerRadio(101, 201);
  const QStringList custom = {QStringLiteral("Eigen knop")};
  // Of the four radio slots the second and fourth are -1 and are left out, so the texts of 200 and
  // 202 follow each other. The last argument, the default radio, reaches the request unchanged.
  EXPECT_EQ(ShowMessageDialog(QString(), 30749, QString(), QString(), 4, -1, QString(), false, 0, 200, -1, 202, -1,
                              &custom, 0, 201),
            1);
  EXPECT_EQ(Shown().radioButtons, (QStringList{QStringLiteral("Eerste keuze"), QStringLiteral("Derde keuze")}));
  EXPECT_EQ(Shown().defaultRadio, 201);
  EXPECT_EQ(Captions(Shown()), QStringList{QStringLiteral("A&nnuleren")}) << "no custom buttons next to radios";
  EXPECT_FALSE(Shown().commandLinks);
  // The radio's id is reported here, not the 101 of the button that closed the dialog.
  EXPECT_EQ(LastDialogChoice, 201);
}

TEST_F(MessageDialog, CustomButtonsFollowTheKindsOwn) {
  const QStringList custom = {QStringLiteral("Per e-mail"), QStringLiteral("Afdrukken")};
  // Kind 4 has one button of its own, 100, so the custom ones get 101 and 102, and this answer is
  // "Afdrukken". The call still returns the kind's usual 1; only LastDialogChoice tells which
  // custom button it was.
  presenter_->AnswerButton(102);
  EXPECT_EQ(
      ShowMessageDialog(QString(), 30749, QString(), QString(), 4, -1, QString(), false, 0, -1, -1, -1, -1, &custom),
      1);
  EXPECT_EQ(Ids(Shown()), (QList<int>{100, 101, 102}));
  EXPECT_EQ(Captions(Shown()).mid(1), custom);
  // Kind 4 has no default button when shown alone, but with custom buttons its own button becomes
  // the default.
  EXPECT_EQ(Shown().defaultButton, 100);
  EXPECT_TRUE(Shown().commandLinks);
  EXPECT_EQ(LastDialogChoice, 102);

  presenter_->Clear();
  presenter_->AnswerButton(102);
  EXPECT_EQ(
      ShowMessageDialog(QString(), 30749, QString(), QString(), 2, -1, QString(), false, 0, -1, -1, -1, -1, &custom),
      7);
  // Kind 2 brings two buttons, so the custom ones shift to 102 and 103. The same answer 102 now
  // means "Per e-mail", and code reading LastDialogChoice has to allow for the kind's own buttons.
  // The result is 7, as for an answer that is no button.
  EXPECT_EQ(Ids(Shown()), (QList<int>{100, 101, 102, 103}));
  EXPECT_EQ(LastDialogChoice, 102);
}

TEST_F(MessageDialog, SilentModeLogsAndCounts) {
  MessagesSilent = true;
  MessagesToLog = true;
  MessagesLogNumber = 11;  // an ungated log: the automatic tasks' log 2 needs its setting
  QFile::remove(LogFilePath(11));
  // No answer is queued for these two calls. Their result is the 1 that a shown dialog of kind 0
  // or 1 gives.
  EXPECT_EQ(ShowMessageDialog(QString(), 30749, QStringLiteral("7"), QString(), 0), 1);
  EXPECT_EQ(ShowMessageDialog(QString(), 30749, QStringLiteral("8"), QString(), 1), 1);
  EXPECT_TRUE(presenter_->Dialogs().isEmpty()) << "informations and warnings are not shown";
  EXPECT_TRUE(presenter_->Sounds().isEmpty());
  presenter_->AnswerButton(100);
  EXPECT_EQ(ShowMessageDialog(QString(), 30749, QStringLiteral("9"), QString(), 2), 6);
  EXPECT_EQ(presenter_->Dialogs().size(), 1) << "questions still are";
  // The question is logged as well as shown, so it counts along with the two hidden messages.
  EXPECT_EQ(MessagesLoggedCount, 3);
  const QByteArray log = test::ReadFile(LogFilePath(11));
  EXPECT_TRUE(log.contains(": Msg = 30749 ::: Artikel 7 verwijderen?\r\n"));
  EXPECT_TRUE(log.contains(": Msg = 30749 ::: Artikel 9 verwijderen?\r\n"));
  EXPECT_EQ(log.count("Msg = "), 3);
}

TEST_F(MessageDialog, ALogNumberWritesOutsideSilentModeToo) {
  QFile::remove(LogFilePath(13));
  QFile::remove(LogFilePath(1));
  presenter_->AnswerButton(100);
  // The 13 at the end is the log number. It is enough to have the message written while both
  // logging globals are off, and the dialog is still shown.
  ShowMessageDialog(QString(), 30749, QStringLiteral("3"), QString(), 0, -1, QString(), false, 0, -1, -1, -1, -1,
                    nullptr, 13);
  EXPECT_EQ(presenter_->Dialogs().size(), 1);
  EXPECT_TRUE(test::ReadFile(LogFilePath(13)).contains("Msg = 30749 ::: Artikel 3 verwijderen?"));
  EXPECT_EQ(MessagesLoggedCount, 1);
  // Without a log number and outside silent logging nothing is written.
  presenter_->AnswerButton(100);
  ShowMessageDialog(QString(), 30749, QString(), QString(), 0);
  EXPECT_EQ(MessagesLoggedCount, 1);
  MessagesToLog = true;
  presenter_->AnswerButton(100);
  ShowMessageDialog(QString(), 30749, QString(), QString(), 0);
  // The counter follows the attempt to log, not a line on disk: it rises here although log 1 is
  // switched off and its file is not created.
  EXPECT_EQ(MessagesLoggedCount, 2) << "log 1 when none is named";
  // The general log is written only when its setting is on, and no
  // administration is open here.
  EXPECT_FALSE(QFile::exists(LogFilePath(1)));
}

TEST_F(MessageDialog, DontShowAgainKeepsTheAnswerGiven) {
  // The last two arguments offer the check box and name the key the answer is stored under. The
  // key is separate from the message number, so the same message can be asked under several keys
  // below.
  const auto ask = [](qint64 key) {
    return ShowMessageDialog(QString(), 30749, QString(), QString(), 2, -1, QString(), true, key);
  };
  presenter_->AnswerButton(101, /*checked=*/true);  // "&Nee", box ticked
  EXPECT_EQ(ask(30749), 7);
  EXPECT_EQ(Shown().checkBoxText, QStringLiteral("Melding in het vervolg niet meer tonen"));
  EXPECT_EQ(ask(30749), 7) << "answered no before: no again, without a window";
  EXPECT_EQ(ask(30749), 7);
  EXPECT_EQ(presenter_->Dialogs().size(), 1);
  // The value is the button's place counted from 1: "&Nee" is the second button, so id 101 is
  // stored as "2" and read back as result 7. The path is written out in full here, so a change of
  // the key constant would fail this check.
  EXPECT_EQ(TUserStore::Root(tStoreRoot::srCurrentUser)
                .ReadText(QStringLiteral("software\\brevanto\\br6\\taskdialog-notnexttime"), QStringLiteral("30749")),
            QStringLiteral("2"));

  // An answer stored as "1" by earlier versions is the first button.
  TUserStore::Root(tStoreRoot::srCurrentUser)
      .WriteText(QLatin1String(kNietMeerTonenSleutel), QStringLiteral("555"), QStringLiteral("1"));
  EXPECT_EQ(ask(555), 6);
  EXPECT_EQ(presenter_->Dialogs().size(), 1);

  // Anything else shows the message; unticked, nothing is stored.
  for (const QString& stored : {QStringLiteral("ja"), QStringLiteral("0"), QStringLiteral("5")}) {
    // Kind 2 has two buttons, so only "1" and "2" can name an answer. "0" and "5" fall outside
    // that range and "ja" is not a number, so the window has to be asked.
    TUserStore::Root(tStoreRoot::srCurrentUser)
        .WriteText(QLatin1String(kNietMeerTonenSleutel), QStringLiteral("777"), stored);
    presenter_->AnswerButton(100);
    EXPECT_EQ(ask(777), 6) << stored.toStdString();
  }
  // One window for the first question and three from the loop; key 555 was answered from the
  // store.
  EXPECT_EQ(presenter_->Dialogs().size(), 4);
  // The last value of the loop is still there, so an unusable entry is not cleared or overwritten
  // by an answer given with the box unticked.
  EXPECT_EQ(
      TUserStore::Root(tStoreRoot::srCurrentUser).ReadText(QLatin1String(kNietMeerTonenSleutel), QStringLiteral("777")),
      QStringLiteral("5"));
  // Without the offer the stored answer plays no part.
  presenter_->AnswerButton(100);
  // "2" is still stored under 30749 and would give 7. The 6 can only come from the answer queued
  // for the window.
  EXPECT_EQ(ShowMessageDialog(QString(), 30749, QString(), QString(), 2), 6);
}

TEST_F(MessageDialog, FooterRules) {
  presenter_->AnswerButton(100);
  // With the last argument true the extra text goes to the footer instead of the content, set
  // before the message number with three carriage returns between them.
  ShowMessageDialog(QString(), 30749, QString(), QString(), 0, -2, QStringLiteral("abc"), false, 0, -1, -1, -1, -1,
                    nullptr, 0, -1, true);
  EXPECT_EQ(Shown().footer, QStringLiteral("abc\r\r\rMsg 30749"));
  EXPECT_EQ(Shown().footerIcon, tDialogIcon::diInformation);
  EXPECT_EQ(Shown().content, QString());

  presenter_->Clear();
  presenter_->AnswerButton(100);
  ShowMessageDialog(QString(), 0, QString(), QString(), 0, -2, QStringLiteral("abc"), false, 0, -1, -1, -1, -1, nullptr,
                    0, -1, true);
  EXPECT_EQ(Shown().footer, QString()) << "no number, no footer";
  EXPECT_EQ(Shown().content, QString()) << "the content is then shown nowhere";

  presenter_->Clear();
  presenter_->AnswerButton(100);
  // Without a text to take its place, -1 gives an instruction naming the number itself, and no
  // footer.
  ShowMessageDialog(QString(), -1, QString(), QString(), 0);
  EXPECT_EQ(Shown().instruction, QStringLiteral("Message -1"));
  EXPECT_EQ(Shown().footer, QString());

  presenter_->Clear();
  presenter_->AnswerButton(100);
  // -2 leaves the instruction empty, and 30750 is given as the content's number. That text has
  // only the second mark, so "4" appears in it and "a" appears nowhere.
  ShowMessageDialog(QString(), -2, QStringLiteral("a"), QStringLiteral("4"), 0, 30750);
  EXPECT_EQ(Shown().instruction, QString());
  EXPECT_EQ(Shown().content, QStringLiteral("Er zijn 4 regels."));
  EXPECT_EQ(Shown().footer, QString());
}

TEST_F(MessageDialog, EnglishTextsAndCaptions) {
  // The fixture has already set Dutch, so this passes only if texts and captions are chosen at the
  // time of the call.
  HuidigeTaal = QStringLiteral("E");
  presenter_->AnswerButton(101);
  ShowMessageDialog(QString(), 30749, QStringLiteral("12"), QString(), 2, -1, QString(), true, 30749);
  EXPECT_EQ(Shown().instruction, QStringLiteral("Delete article 12?"));
  EXPECT_EQ(Captions(Shown()), (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
  EXPECT_EQ(Shown().checkBoxText, QStringLiteral("Do not show this message again"));
}

TEST_F(MessageDialog, FallbackBeforeTheTranslationFormExists) {
  // Without the form the call ignores the given title, number and kind, and shows a fixed English
  // warning with a single Close button.
  InternationaliseerderVrijgeven();
  // Switched on so that the zero count below means something: the fallback does not log even when
  // logging is asked for.
  MessagesToLog = true;
  presenter_->AnswerButton(kDialogButtonClose);
  EXPECT_EQ(ShowMessageDialog(QStringLiteral("Titel"), 30749, QString(), QString(), 2, -1, QStringLiteral("disk full")),
            kMrClose);
  EXPECT_EQ(Shown().title, QStringLiteral("Warning"));
  EXPECT_EQ(Shown().icon, tDialogIcon::diWarning);
  EXPECT_EQ(Ids(Shown()), QList<int>{kDialogButtonClose});
  EXPECT_EQ(Shown().instruction, QStringLiteral("Please restart the program"));
  EXPECT_EQ(Shown().content, QStringLiteral("A critical error occured\r\r(disk full)"));
  EXPECT_EQ(Shown().footer, QStringLiteral("Msg W1"));
  EXPECT_EQ(presenter_->Sounds(), QList<tSystemSound>{tSystemSound::ssHand});
  EXPECT_EQ(MessagesLoggedCount, 0) << "nothing is logged";

  presenter_->AnswerButton(kDialogButtonClose);
  ShowMessageDialog(QString(), 30749, QString(), QString(), 0);
  // The brackets appear only when there is a text to put in them.
  EXPECT_EQ(Shown(1).content, QStringLiteral("A critical error occured"));
}

TEST_F(MessageDialog, TheRealWindowIsShownAndAnswered) {
  // InstallPresenter hands back the presenter it replaces. Holding on to it keeps the scripted one
  // alive for the checks at the end, which still use presenter_.
  auto widgets = InstallPresenter(nullptr);  // the program's own presenter, for this test only
  QString instruction;
  // The call blocks until the dialog is answered, so the answer has to come from within the
  // dialog's event loop. The zero timer fires there, ticks the box and clicks the second button,
  // which lets the call return.
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    instruction = dialog->findChild<QLabel*>(QStringLiteral("Instruction"))->text();
    dialog->findChild<QCheckBox*>(QStringLiteral("CheckBox"))->setChecked(true);
    dialog->findChild<QAbstractButton*>(QStringLiteral("Button101"))->click();
  });
  const quint16 result =
      ShowMessageDialog(QString(), 30749, QStringLiteral("5"), QString(), 2, -1, QString(), true, 42);
  InstallPresenter(std::move(widgets));
  EXPECT_EQ(result, 7);
  EXPECT_EQ(instruction, QStringLiteral("Artikel 5 verwijderen?"));
  // The tick stored the answer under key 42, so this call returns 7 from the store. The scripted
  // presenter is back by now, and its empty list shows that no window was asked for.
  EXPECT_EQ(ShowMessageDialog(QString(), 30749, QString(), QString(), 2, -1, QString(), true, 42), 7);
  EXPECT_TRUE(presenter_->Dialogs().isEmpty());
}
