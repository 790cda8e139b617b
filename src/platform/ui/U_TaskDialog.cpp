/*
 * Builds a modal message dialog from a request and reports what the user chose. The constructor
 * does all the work: it stacks the main area, the button row and an optional footer, leaving out
 * the parts the request does not fill. Texts pass through ToDisplayHtml on their way to a label,
 * and a clicked link through IsOpenableLink before it is opened. A click on a button ends in
 * ButtonPressed, which stores the id and closes the dialog; Answer then combines that id with the
 * state of the radio buttons and the check box.
 */
#include "platform/ui/U_TaskDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace brevanto {
namespace {

// diNone gives an empty icon; the constructor tests for it first, so that no label takes up room
// for nothing.
QIcon StandardIcon(tDialogIcon icon) {
  QStyle* style = QApplication::style();
  switch (icon) {
    case tDialogIcon::diInformation:
      return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case tDialogIcon::diWarning:
      return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case tDialogIcon::diQuestion:
      return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case tDialogIcon::diError:
      return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case tDialogIcon::diNone:
      break;
  }
  return {};
}

QLabel* IconLabel(tDialogIcon icon, int size, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setPixmap(StandardIcon(icon).pixmap(size, size));
  label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  return label;
}

// The label shows rich text, so the raw message goes through ToDisplayHtml first; otherwise a "<"
// in it would be read as markup.
QLabel* TextLabel(const QString& text, const QString& name, QWidget* parent) {
  auto* label = new QLabel(TTaskDialog::ToDisplayHtml(text), parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::RichText);
  label->setWordWrap(true);
  // Only a text with a link takes the keyboard's focus: Tab walks the
  // buttons, not every line of text.
  static const QRegularExpression heeftLink(QStringLiteral(R"(<a\s+href=)"), QRegularExpression::CaseInsensitiveOption);
  label->setTextInteractionFlags(heeftLink.match(text).hasMatch() ? Qt::TextBrowserInteraction
                                                                  : Qt::TextSelectableByMouse);
  // With this off, QLabel emits linkActivated instead of opening the link itself, so that the
  // check on the scheme below comes first.
  label->setOpenExternalLinks(false);
  QObject::connect(label, &QLabel::linkActivated, label, [](const QString& link) {
    if (TTaskDialog::IsOpenableLink(link))
      QDesktopServices::openUrl(QUrl(link));
  });
  return label;
}

}  // namespace

// Escapes everything first and then restores only links, so other markup stays visible as plain
// text. The pattern therefore looks for the escaped form: <a href="x">y</a> has become &lt;a
// href=&quot;x&quot;&gt;y&lt;/a&gt; by then. A single quote is not changed by toHtmlEscaped, hence
// the two alternatives; \1 demands the same quote at the end.
QString TTaskDialog::ToDisplayHtml(const QString& text) {
  QString html = text.toHtmlEscaped();
  // Links written into message texts come back as real links.
  static const QRegularExpression link(QStringLiteral(R"(&lt;a\s+href=(&quot;|')(.*?)\1&gt;(.*?)&lt;/a&gt;)"),
                                       QRegularExpression::CaseInsensitiveOption);
  html.replace(link, QStringLiteral(R"(<a href="\2">\3</a>)"));
  // The pair goes first: replaced one by one, "\r\n" would give two line breaks.
  html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  html.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
  html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  return html;
}

// Only these three schemes are opened. A link without a scheme, such as "www" or a relative path,
// gives an empty one and is refused.
bool TTaskDialog::IsOpenableLink(const QString& link) {
  const QString scheme = QUrl(link).scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

TTaskDialog::TTaskDialog(const rMessageDialogRequest& request, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TaskDialog"));
  setWindowTitle(request.title);
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // Main area: icon, instruction, content, radios, command links.
  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("MainArea"));
  // The background role is painted only when the widget fills its own background.
  main->setAutoFillBackground(true);
  main->setBackgroundRole(QPalette::Base);
  auto* mainRow = new QHBoxLayout(main);
  mainRow->setContentsMargins(16, 16, 16, 12);
  mainRow->setSpacing(12);
  if (request.icon != tDialogIcon::diNone)
    mainRow->addWidget(IconLabel(request.icon, 32, main), 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(8);
  mainRow->addLayout(texts, 1);

  if (!request.instruction.isEmpty()) {
    QLabel* instruction = TextLabel(request.instruction, QStringLiteral("Instruction"), main);
    QFont font = instruction->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    instruction->setFont(font);
    texts->addWidget(instruction);
  }
  if (!request.content.isEmpty())
    texts->addWidget(TextLabel(request.content, QStringLiteral("Content"), main));

  if (!request.radioButtons.isEmpty()) {
    radios_ = new QButtonGroup(this);
    for (int i = 0; i < request.radioButtons.size(); ++i) {
      auto* radio = new QRadioButton(request.radioButtons.at(i), main);
      radio->setObjectName(QStringLiteral("Radio%1").arg(200 + i));
      // A radio button's id is 200 plus its place in the request, and Answer returns that id.
      radios_->addButton(radio, 200 + i);
      texts->addWidget(radio);
    }
    // A default outside the range falls back to the first: with three radio buttons 200 to 202 are
    // accepted, and 203 selects 200.
    const int wanted = request.defaultRadio >= 200 && request.defaultRadio < 200 + request.radioButtons.size()
                           ? request.defaultRadio
                           : 200;
    radios_->button(wanted)->setChecked(true);
  }

  QList<QAbstractButton*> buttons;
  QAbstractButton* defaultButton = nullptr;
  auto* buttonRow = new QHBoxLayout;
  buttonRow->setContentsMargins(16, 10, 16, 10);

  int breedsteCommando = 0;
  if (request.commandLinks) {
    for (const rDialogButton& b : request.buttons) {
      // A command of more than one sentence reads as its first sentence
      // with the rest below it, where it wraps.
      QString titel = b.caption;
      QString uitleg;
      // "Opslaan. Daarna sluiten." has its first ". " at 7, so the title becomes "Opslaan." and
      // the explanation "Daarna sluiten.". A caption without ". ", or one that starts with it,
      // stays whole.
      const int punt = b.caption.indexOf(QLatin1String(". "));
      if (punt > 0) {
        titel = b.caption.left(punt + 1);
        uitleg = b.caption.mid(punt + 2).trimmed();
      }
      auto* button = new QCommandLinkButton(titel, uitleg, main);
      breedsteCommando = std::max(breedsteCommando, button->minimumSizeHint().width());
      // Enter takes the command that has the focus, the default one at first.
      button->setAutoDefault(true);
      button->setObjectName(QStringLiteral("Button%1").arg(b.id));
      texts->addWidget(button);
      buttons << button;
      // The id is copied into the lambda, since the request need not live as long as the dialog.
      connect(button, &QAbstractButton::clicked, this, [this, id = b.id] { ButtonPressed(id); });
      if (b.id == request.defaultButton)
        defaultButton = button;
    }
  }
  // Every command gets the height its text needs at the narrowest the
  // commands can be, so that a wrapped explanation is never cut off.
  for (QAbstractButton* b : buttons)
    if (auto* link = qobject_cast<QCommandLinkButton*>(b)) {
      // The widest command sets the width for all of them, with 300 as the least: a widest hint of
      // 260 gives 300, one of 410 gives 410. The height is then asked for exactly that width. Push
      // buttons are added to the list later and are not touched here.
      const int breedte = std::max(breedsteCommando, 300);
      link->setMinimumWidth(breedte);
      link->setMinimumHeight(link->heightForWidth(breedte));
    }
  texts->addStretch(1);
  outer->addWidget(main, 1);

  // Button row: check box on the left, push buttons on the right.
  if (!request.checkBoxText.isEmpty()) {
    checkBox_ = new QCheckBox(request.checkBoxText, this);
    checkBox_->setObjectName(QStringLiteral("CheckBox"));
    buttonRow->addWidget(checkBox_);
  }
  buttonRow->addStretch(1);
  // With command links the choices already stand in the main area, and this row holds at most the
  // check box.
  if (!request.commandLinks) {
    for (const rDialogButton& b : request.buttons) {
      auto* button = new QPushButton(b.caption, this);
      button->setObjectName(QStringLiteral("Button%1").arg(b.id));
      button->setAutoDefault(false);
      buttonRow->addWidget(button);
      buttons << button;
      connect(button, &QAbstractButton::clicked, this, [this, id = b.id] { ButtonPressed(id); });
      if (b.id == request.defaultButton)
        defaultButton = button;
    }
  }
  outer->addLayout(buttonRow);

  if (!request.footer.isEmpty()) {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);
    auto* footerRow = new QHBoxLayout;
    footerRow->setContentsMargins(16, 6, 16, 8);
    if (request.footerIcon != tDialogIcon::diNone)
      footerRow->addWidget(IconLabel(request.footerIcon, 16, this), 0, Qt::AlignTop);
    footerRow->addWidget(TextLabel(request.footer, QStringLiteral("Footer"), this), 1);
    outer->addLayout(footerRow);
  }

  // When no button has the requested id, the first one becomes the default; without buttons the
  // pointer stays null and both steps below are skipped.
  if (!defaultButton && !buttons.isEmpty())
    defaultButton = buttons.first();
  // QCommandLinkButton derives from QPushButton, so this cast succeeds for command links as well.
  if (auto* push = qobject_cast<QPushButton*>(defaultButton))
    push->setDefault(true);
  if (defaultButton)
    defaultButton->setFocus(Qt::OtherFocusReason);

  setMinimumWidth(420);
  // Wider only as far as a command's first sentence needs (icon and margins
  // beside it), and never wider than a small screen.
  setMaximumWidth(std::clamp(breedsteCommando + 100, 720, 960));
}

// Each button closes with accept(), so the dialog's result code does not tell which one was
// pressed; Answer does.
void TTaskDialog::ButtonPressed(int id) {
  pressed_ = id;
  accept();
}

// Without radio buttons radio is -1, and without a check box checked is false. The button id is
// what ButtonPressed stored; closing the dialog another way leaves pressed_ as it was.
rMessageDialogAnswer TTaskDialog::Answer() const {
  rMessageDialogAnswer answer;
  answer.button = pressed_;
  answer.radio = radios_ ? radios_->checkedId() : -1;
  answer.checked = checkBox_ && checkBox_->isChecked();
  return answer;
}

}  // namespace brevanto
