/*
 * Builds one modal window with two faces, a grid of check boxes or a grid of radio buttons, and
 * holds the two calls that run it. Each call creates the window in the global pointer, has a
 * Prepare method fill the group it needs and fit the size, shows it and reads the answer from the
 * widgets. A guard object deletes the window and clears the pointer when the call returns, so the
 * answer has to be copied out before that. An option is known by its place in the list, kept as
 * the Tag of its item and, for radio buttons, also as the button id.
 */
#include "foundation/D_InputCheckboxes.h"

#include "foundation/U_FormRunner.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace brevanto {

TInputCheckboxesDialoog* InputCheckboxesDialoog = nullptr;

namespace {

constexpr int kKolommen = 2;

// Puts the items in the group's grid column by column, as a two-column
// choice reads: the first half down the left, the rest down the right. The
// tab order stays the order of the options.
template <class TItem>
QList<TItem*> VulGroep(QGroupBox* groep, const QStringList& options) {
  // The cast is unchecked and relies on MaakGroep having given the group a QGridLayout.
  auto* grid = static_cast<QGridLayout*>(groep->layout());
  QList<TItem*> items;
  // Rounds up, so an odd item goes to the left column: 5 options give (5 + 2 - 1) / 2 = 3 rows,
  // with items 0 to 2 on the left and 3 and 4 on the right. Without options this is 0, but the
  // loop that divides by it then does not run.
  const int rijen = (static_cast<int>(options.size()) + kKolommen - 1) / kKolommen;
  for (int i = 0; i < options.size(); ++i) {
    auto* item = new TItem(options.at(i), groep);
    item->setObjectName(QStringLiteral("Item%1").arg(i));
    // CheckedPositions reports this number, so it has to stay the position in options.
    item->setProperty("Tag", i);
    grid->addWidget(item, i % rijen, i / rijen);
    items.append(item);
  }
  return items;
}

QGroupBox* MaakGroep(QWidget* ouder, const char* naam) {
  auto* groep = new QGroupBox(ouder);
  groep->setObjectName(QString::fromLatin1(naam));
  auto* grid = new QGridLayout(groep);
  grid->setHorizontalSpacing(24);
  return groep;
}

}  // namespace

TInputCheckboxesDialoog::TInputCheckboxesDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("InputCheckboxesDialoog"));
  cxLabel = new QLabel(this);
  cxLabel->setObjectName(QStringLiteral("cxLabel"));
  cxLabel->setWordWrap(true);
  btnAllesSelecteren = new QPushButton(this);
  btnAllesSelecteren->setObjectName(QStringLiteral("btnAllesSelecteren"));
  btnNietsSelecteren = new QPushButton(this);
  btnNietsSelecteren->setObjectName(QStringLiteral("btnNietsSelecteren"));

  // A long list scrolls instead of growing the window past the screen.
  scroller_ = new QScrollArea(this);
  scroller_->setObjectName(QStringLiteral("Keuzen"));
  // The content follows the width of the view, and with the horizontal bar off nothing could
  // scroll sideways. PasGrootteAan therefore has to reserve the full width.
  scroller_->setWidgetResizable(true);
  scroller_->setFrameShape(QFrame::NoFrame);
  scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* inhoud = new QWidget(scroller_);
  auto* inhoudLayout = new QVBoxLayout(inhoud);
  inhoudLayout->setContentsMargins(0, 0, 0, 0);
  CheckGroup = MaakGroep(inhoud, "CheckGroup");
  RadioGroup = MaakGroep(inhoud, "RadioGroup");
  inhoudLayout->addWidget(CheckGroup);
  inhoudLayout->addWidget(RadioGroup);
  // Takes up spare height, so that a short group stays at the top instead of being stretched.
  inhoudLayout->addStretch();
  scroller_->setWidget(inhoud);
  radios_ = new QButtonGroup(this);
  radios_->setExclusive(true);

  CheckBox1 = new QCheckBox(this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->hide();
  btnAccepteren = new QPushButton(this);
  btnAccepteren->setObjectName(QStringLiteral("btnAccepteren"));
  btnAccepteren->setDefault(true);
  btnAnnuleren = new QPushButton(this);
  btnAnnuleren->setObjectName(QStringLiteral("btnAnnuleren"));

  // Written here and again when the window is filled as the check-box
  // choice, whose fixed texts stay as they are in every language.
  btnAllesSelecteren->setText(QStringLiteral("Alles selecteren"));
  btnNietsSelecteren->setText(QStringLiteral("Niets selecteren"));
  btnAccepteren->setText(QStringLiteral("A&ccepteren"));
  btnAnnuleren->setText(QStringLiteral("A&nnuleren"));

  auto* selectie = new QHBoxLayout;
  selectie->addWidget(btnAllesSelecteren);
  selectie->addWidget(btnNietsSelecteren);
  selectie->addStretch();
  auto* voet = KnoppenRij({btnAccepteren, btnAnnuleren});
  voet->insertWidget(0, CheckBox1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(cxLabel);
  layout->addLayout(selectie);
  layout->addWidget(scroller_, 1);
  layout->addLayout(voet);

  connect(btnAllesSelecteren, &QPushButton::clicked, this, &TInputCheckboxesDialoog::AllesSelecteren);
  connect(btnNietsSelecteren, &QPushButton::clicked, this, &TInputCheckboxesDialoog::NietsSelecteren);
  connect(btnAccepteren, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
}

// Hides the radio group but does not show CheckGroup or the two selection buttons again, so it
// expects a window that PrepareRadioGroup has not filled before.
void TInputCheckboxesDialoog::PrepareCheckboxes(const QString& caption, const QStringList& options, bool allChecked,
                                                const QString& checkCaption, bool checked) {
  setWindowTitle(caption);
  btnAllesSelecteren->setText(QStringLiteral("Alles selecteren"));
  btnNietsSelecteren->setText(QStringLiteral("Niets selecteren"));
  btnAccepteren->setText(QStringLiteral("A&ccepteren"));
  btnAnnuleren->setText(QStringLiteral("A&nnuleren"));
  cxLabel->hide();
  RadioGroup->hide();
  // The list holds dangling pointers from here until the next line replaces it; nothing may read
  // CheckItems in between.
  qDeleteAll(CheckItems);
  CheckItems = VulGroep<QCheckBox>(CheckGroup, options);
  for (QCheckBox* item : std::as_const(CheckItems))
    item->setChecked(allChecked);
  // Without a caption the extra check box stays hidden and hands the
  // caller's state back unchanged.
  CheckBox1->setChecked(checked);
  if (!checkCaption.isEmpty()) {
    CheckBox1->setText(checkCaption);
    CheckBox1->show();
  }
  // Comes after the hiding and filling, because hidden widgets do not count in a layout's size
  // hint.
  PasGrootteAan();
  if (!CheckItems.isEmpty())
    CheckItems.first()->setFocus();
  else
    btnAccepteren->setFocus();
}

void TInputCheckboxesDialoog::PrepareRadioGroup(const QString& caption, const QString& label,
                                                const QStringList& options) {
  // The radio group takes the check group's place.
  btnAllesSelecteren->hide();
  btnNietsSelecteren->hide();
  CheckBox1->hide();
  CheckGroup->hide();
  RadioGroup->show();
  setWindowTitle(caption.isEmpty() ? QStringLiteral("Brevanto") : caption);
  cxLabel->setText(label);
  cxLabel->setVisible(!label.isEmpty());
  // A button that is deleted also leaves radios_, so the ids can start from 0 again below.
  qDeleteAll(RadioItems);
  RadioItems = VulGroep<QRadioButton>(RadioGroup, options);
  // The id is given explicitly as the position, because QButtonGroup would otherwise hand out
  // negative ids of its own and RadioIndex could not return checkedId as it is.
  for (int i = 0; i < RadioItems.size(); ++i)
    radios_->addButton(RadioItems.at(i), i);
  PasGrootteAan();
  if (!RadioItems.isEmpty()) {
    // With a first choice made and the group exclusive, a click can move the choice but not clear
    // it, so OK gives -1 only for an empty list.
    RadioItems.first()->setChecked(true);
    RadioItems.first()->setFocus();
  } else {
    btnAccepteren->setFocus();
  }
}

void TInputCheckboxesDialoog::PasGrootteAan() {
  // As wide as the items with room for the scroll bar that a long list
  // shows; as high as the items, up to well within the screen.
  // A hidden window's layouts learn of new items only when activated.
  CheckGroup->layout()->activate();
  RadioGroup->layout()->activate();
  QWidget* inhoud = scroller_->widget();
  inhoud->layout()->activate();
  const QSize nodig = inhoud->layout()->sizeHint();
  // Takes the larger of the style's measure and the bar's own hint, as the two can differ.
  const int balk = std::max(scroller_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller_),
                            scroller_->verticalScrollBar()->sizeHint().width());
  const QScreen* scherm = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  // Three fifths of the usable height: 1000 pixels allow 600 for the items before they scroll. The
  // 480 serves when no screen is known.
  const int hoogst = scherm != nullptr ? scherm->availableGeometry().height() * 3 / 5 : 480;
  // The size is set as a minimum because a scroll area limits its own size hint, which would leave
  // a long list in a small view.
  scroller_->setMinimumSize(nodig.width() + balk + 2 * scroller_->frameWidth(),
                            std::min(nodig.height(), hoogst) + 2 * scroller_->frameWidth());
  // Lets the window's layout take in the new minimum before adjustSize asks for its hint.
  layout()->activate();
  adjustSize();
}

// Ticks on the first and third of three options give "0" and "2"; no ticks give an empty list,
// which after OK is a valid answer.
QStringList TInputCheckboxesDialoog::CheckedPositions() const {
  QStringList posities;
  for (const QCheckBox* item : CheckItems)
    if (item->isChecked())
      posities.append(QString::number(item->property("Tag").toInt()));
  return posities;
}

int TInputCheckboxesDialoog::RadioIndex() const {
  // QButtonGroup returns -1 when no button is checked, which is the value promised for an empty
  // list.
  return radios_->checkedId();
}

void TInputCheckboxesDialoog::AllesSelecteren() {
  for (QCheckBox* item : std::as_const(CheckItems))
    item->setChecked(true);
}

void TInputCheckboxesDialoog::NietsSelecteren() {
  for (QCheckBox* item : std::as_const(CheckItems))
    item->setChecked(false);
}

namespace {

// Frees the window when the call ends, also after an error.
struct rVrijgeven {
  ~rVrijgeven() {
    // Deleting a null pointer does nothing, so this also holds when no window was made. The reset
    // lets the next call start from an empty pointer.
    delete InputCheckboxesDialoog;
    InputCheckboxesDialoog = nullptr;
  }
};

}  // namespace

bool InputCheckboxes(const QString& caption, const QStringList& options, QStringList& selected, bool allChecked,
                     const QString& checkCaption, bool& checked) {
  // Cleared before anything can fail, so that each false return leaves the list empty, while
  // checked is written only after OK.
  selected.clear();
  // Declared before the window is made, so that each return below passes through its destructor.
  rVrijgeven vrijgeven;
  CreateDialogForm(InputCheckboxesDialoog, false, false);
  if (InputCheckboxesDialoog == nullptr)
    return false;
  InputCheckboxesDialoog->PrepareCheckboxes(caption, options, allChecked, checkCaption, checked);
  // The pointer is tested again after the modal loop, since events handled there may have cleared
  // it, and it is read right below.
  if (ShowDialogModal(InputCheckboxesDialoog, false) != QDialog::Accepted || InputCheckboxesDialoog == nullptr)
    return false;
  selected = InputCheckboxesDialoog->CheckedPositions();
  checked = InputCheckboxesDialoog->CheckBox1->isChecked();
  return true;
}

bool InputRadioGroup(const QString& caption, const QString& label, const QStringList& options, int& index) {
  // Set first, so that a failed creation and a cancel both leave -1. OK with no options gives -1
  // as well but returns true, so the result alone does not prove a choice.
  index = -1;
  rVrijgeven vrijgeven;
  CreateDialogForm(InputCheckboxesDialoog, false, false);
  if (InputCheckboxesDialoog == nullptr)
    return false;
  InputCheckboxesDialoog->PrepareRadioGroup(caption, label, options);
  if (ShowDialogModal(InputCheckboxesDialoog, false) != QDialog::Accepted || InputCheckboxesDialoog == nullptr)
    return false;
  index = InputCheckboxesDialoog->RadioIndex();
  return true;
}

}  // namespace brevanto
