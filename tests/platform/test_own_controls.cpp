// The program's own small editors on the offscreen platform, typed into as a
// user would: the number filters, the decimal separator, the password
// button.
#include "platform/ui/U_IntegerEdit.h"
#include "platform/ui/U_LayoutControl.h"
#include "platform/ui/U_brcxScrollBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Sends a press and a release for each character with key code 0, so the receiver can go only by
// the event's text. sendEvent delivers at once, so the caller can check the result without running
// the event loop.
void Typ(QWidget* doel, const QString& tekst) {
  for (const QChar c : tekst) {
    QKeyEvent in(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(doel, &in);
    QKeyEvent uit(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(doel, &uit);
  }
}

// For keys known by their code. A key that also yields a control character, such as Backspace or
// Return, needs it in tekst, since a filter on typed characters would otherwise see nothing to
// judge.
void Toets(QWidget* doel, int toets, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& tekst = {}) {
  QKeyEvent in(QEvent::KeyPress, toets, mods, tekst);
  QApplication::sendEvent(doel, &in);
  QKeyEvent uit(QEvent::KeyRelease, toets, mods, tekst);
  QApplication::sendEvent(doel, &uit);
}

// Switches the process-wide default locale for one block. The end of the block sets the C locale,
// not the one found at the start, so scopes must not be nested.
class TaalScope {
 public:
  explicit TaalScope(const QLocale& taal) { QLocale::setDefault(taal); }
  ~TaalScope() { QLocale::setDefault(QLocale::c()); }
};

}  // namespace

TEST(OwnControls, TheWholeNumberEditorLetsOnlyDigitsMinusAndBackspaceThrough) {
  TIntegerEdit edit;
  edit.show();
  // Of these nine characters 1, 2, - and 3 stay; the letters, the space, the period and the comma
  // are dropped.
  Typ(&edit, "1a2-b3 .,");
  EXPECT_EQ(edit.text(), QStringLiteral("12-3"));
  edit.setCursorPosition(0);
  Typ(&edit, "-");
  EXPECT_EQ(edit.text(), QStringLiteral("-12-3")) << "the place of '-' is not checked";
  // The minus typed in front left the cursor behind it at position 1, where Backspace would delete
  // that minus instead of the 3.
  edit.setCursorPosition(edit.text().size());
  Toets(&edit, Qt::Key_Backspace, Qt::NoModifier, "\b");
  EXPECT_EQ(edit.text(), QStringLiteral("-12-"));
  // Navigation keys carry no character and keep working.
  Toets(&edit, Qt::Key_Home);
  EXPECT_EQ(edit.cursorPosition(), 0);

  // Ctrl+V is a typed control character and is swallowed; a paste through
  // the menu (the editor's paste) is not checked.
  QApplication::clipboard()->setText("x9");
  // 0x16 is the character a keyboard delivers for Ctrl+V. Had the key pasted, the x9 on the
  // clipboard would show up in the text.
  Toets(&edit, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
  EXPECT_EQ(edit.text(), QStringLiteral("-12-"));
  // The cursor is still at 0 from the Home key, so the clipboard text lands in front.
  edit.paste();
  EXPECT_EQ(edit.text(), QStringLiteral("x9-12-"));

  // A window's own handler replaces the filter.
  edit.OnKeyPress = [](QChar&) {};
  edit.clear();
  // The handler gets the character by reference and leaves it unchanged, so letters that the
  // built-in filter dropped now arrive.
  Typ(&edit, "ab");
  EXPECT_EQ(edit.text(), QStringLiteral("ab"));
}

TEST(OwnControls, TheDecimalEditorTypesEitherSeparatorAsTheUsersOne) {
  const struct {
    QLocale taal;
    QString punt, komma;
  } gevallen[] = {
      {QLocale(QLocale::Dutch, QLocale::Netherlands), "12,5", "-1,25"},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), "12.5", "-1.25"},
  };
  for (const auto& g : gevallen) {
    // Declared before the editor, so the locale is in place when the editor is built and outlives
    // it.
    TaalScope scope(g.taal);
    TDoubleEdit edit;
    // The x is dropped and the period becomes the locale's separator: 12,5 in Dutch, 12.5 in
    // English.
    Typ(&edit, "1x2.5");
    EXPECT_EQ(edit.text(), g.punt);
    edit.clear();
    // The reverse case: a comma becomes a period in English. The e is dropped, so exponents cannot
    // be typed.
    Typ(&edit, "-1,25e");
    EXPECT_EQ(edit.text(), g.komma);
  }
}

TEST(OwnControls, EnterAndEscInANumberEditorStillReachTheWindow) {
  for (const int toets : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
    QDialog venster;
    auto* edit = new TIntegerEdit(&venster);
    auto* ok = new QPushButton("A&ccepteren", &venster);
    // An unhandled Return makes a dialog click its default button, which leads to accept here; an
    // unhandled Esc rejects the dialog.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &venster, &QDialog::accept);
    auto* layout = new QVBoxLayout(&venster);
    layout->addWidget(edit);
    layout->addWidget(ok);
    // Without this the later check that the window is gone would pass by itself.
    venster.show();
    edit->setFocus();
    Toets(edit, toets, Qt::NoModifier, toets == Qt::Key_Return ? "\r" : "\x1b");
    EXPECT_FALSE(venster.isVisible());
    // A new dialog's result is already Rejected, so for Esc it is the visibility check that proves
    // the key arrived.
    EXPECT_EQ(venster.result(), toets == Qt::Key_Return ? QDialog::Accepted : QDialog::Rejected);
  }
}

TEST(OwnControls, ThePasswordButtonShowsAndHidesTheText) {
  for (const bool gebonden : {false, true}) {
    std::unique_ptr<TPasswordEdit> edit(gebonden ? new TPasswordDBEdit : new TPasswordEdit);
    edit->setText("geheim");
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit->ImageIndex(), TPasswordEdit::kVerborgen);
    // Collects the button's picture number before and after each click, so the order 341, 342, 341
    // can be compared in one go.
    QList<int> plaatjes{edit->Button()->property("ImageIndex").toInt()};
    edit->Button()->trigger();
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
    plaatjes << edit->Button()->property("ImageIndex").toInt();
    edit->Button()->trigger();
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    plaatjes << edit->Button()->property("ImageIndex").toInt();
    EXPECT_EQ(plaatjes, QList<int>({341, 342, 341}));
    EXPECT_EQ(edit->text(), QStringLiteral("geheim"));
  }
}

TEST(OwnControls, OneWheelNotchTowardsTheUserScrollsTheBoxDownAtLeastOneStep) {
  TbrcxScrollBox box;
  auto* inhoud = new QWidget;
  // Far taller than the 200 pixel box, so there is room to scroll by more than one step.
  inhoud->setMinimumSize(200, 2000);
  box.setWidget(inhoud);
  box.resize(220, 200);
  box.show();
  EXPECT_EQ(box.verticalScrollBar()->singleStep(), TbrcxScrollBox::kStap);
  EXPECT_EQ(box.horizontalScrollBar()->singleStep(), TbrcxScrollBox::kStap);
  const QPointF midden(100, 100);
  // An angle of 120 is one notch of a common wheel, and a negative value turns towards the user.
  QWheelEvent naarGebruiker(midden, box.mapToGlobal(midden), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                            Qt::NoScrollPhase, false);
  QApplication::sendEvent(box.viewport(), &naarGebruiker);
  const int omlaag = box.verticalScrollBar()->value();
  // A lower bound, because the number of steps per notch depends on a setting of the application.
  EXPECT_GE(omlaag, TbrcxScrollBox::kStap);
  EXPECT_TRUE(naarGebruiker.isAccepted());
  QWheelEvent weg(midden, box.mapToGlobal(midden), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
  QApplication::sendEvent(box.viewport(), &weg);
  EXPECT_EQ(box.verticalScrollBar()->value(), 0) << "back up by the same amount";
  // At the top a turn away from the user is still handled.
  QWheelEvent nogmaals(midden, box.mapToGlobal(midden), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
  // The bar is already at 0 and cannot move; accepting the event keeps it from passing on to a
  // parent that scrolls too.
  QApplication::sendEvent(box.viewport(), &nogmaals);
  EXPECT_TRUE(nogmaals.isAccepted());
}

TEST(OwnControls, ALayoutItemHidesWithItsCaptionAndGroupsShowTheirs) {
  QWidget venster;
  auto* lc = new TdxLayoutControlBrevanto(&venster);
  (new QVBoxLayout(&venster))->addWidget(lc);
  auto* naam = new QLineEdit;
  auto* code = new QLineEdit;
  TdxLayoutItem* item = lc->AddItem("Naam:", naam);
  TdxLayoutGroup* groep = lc->AddGroup("Adres");
  TdxLayoutItem* codeItem = groep->AddItem("Code:", code);
  venster.show();
  QApplication::processEvents();
  EXPECT_EQ(lc->ItemOf(naam), item);
  // The outer control also finds a field that was added through one of its groups.
  EXPECT_EQ(lc->ItemOf(code), codeItem);
  EXPECT_EQ(groep->title(), QStringLiteral("Adres"));
  EXPECT_TRUE(item->CaptionLabel()->isVisible());
  EXPECT_EQ(item->CaptionLabel()->buddy(), naam);
  // Measured while the item is still visible, as the height to compare with once it is hidden.
  const int hoog = lc->sizeHint().height();
  item->SetVisible(false);
  // Lets pending layout requests run, so that the size hint below no longer counts the hidden row.
  QApplication::processEvents();
  EXPECT_FALSE(naam->isVisible());
  EXPECT_FALSE(item->CaptionLabel()->isVisible()) << "the caption goes with its field";
  EXPECT_LT(lc->sizeHint().height(), hoog) << "and leaves no gap";
  item->SetCaption("Andere naam:");
  EXPECT_FALSE(item->CaptionLabel()->isVisible()) << "a new caption does not show a hidden item";
  item->SetVisible(true);
  QApplication::processEvents();
  EXPECT_TRUE(naam->isVisible());
  EXPECT_EQ(item->CaptionLabel()->text(), QStringLiteral("Andere naam:"));
  // The skin's offsets around the control.
  const QMargins m = lc->layout()->contentsMargins();
  EXPECT_EQ(m.left(), TdxLayoutControlBrevanto::kMarge);
  EXPECT_EQ(lc->layout()->spacing(), TdxLayoutControlBrevanto::kAfstand);
}
