/*
 * Runs the till's checkout window, where the cashier divides a sale over the payment methods and
 * settles it. The amounts and the choice of receipt live in model_; the window posts typed text
 * into it with BedragPosten and redraws from it with Tonen. bewerkt_ holds the row being typed, or
 * -1 for none, and paying or moving to another row tries to post that row first. KassaAfrekenen is
 * the way in: it saves open edits, shows one window at a time and refreshes the till afterwards.
 */
#include "till/D_Afrekenen.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NummerPad.h"
#include "platform/base/U_FormatSettings.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/services/U_CentralModule.h"
#include "till/U_KassaVensters.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevanto {

class TAfrekenenDialoog* AfrekenenDialoog = nullptr;

namespace {

QString Woord(const char* tekst) {
  return WoordSnelVertalen(QString::fromUtf8(tekst));
}

QString Getoond(Currency bedrag) {
  return FormatFloat(u"#,##0.00", bedrag, UserFormatSettings());
}

// Hands back the same pointer with its own type, so a widget can be made, named and stored in one
// expression.
template <class T>
T* Benoemd(T* w, const char* naam) {
  w->setObjectName(QString::fromLatin1(naam));
  return w;
}

}  // namespace

// Builds the fixed part of the window only. The amount rows depend on the model and are made by
// RijenBouwen when the window is shown.
TAfrekenenDialoog::TAfrekenenDialoog(QWidget* owner) : TBaseForm(owner) {
  setObjectName(QStringLiteral("AfrekenenDialoog"));
  setWindowTitle(Woord("Afrekenen"));
  auto* hoofd = new QHBoxLayout(this);
  auto* links = new QVBoxLayout;
  hoofd->addLayout(links, 3);

  Label_Klant = Benoemd(new QLabel(this), "Label_Klant");
  Label_Klant->setWordWrap(true);
  links->addWidget(Label_Klant);
  auto* totalen = new QGridLayout;
  totalen->addWidget(new QLabel(Woord("Totaal"), this), 0, 0);
  Label_Totaal = Benoemd(new QLabel(this), "DBText_Totaal");
  totalen->addWidget(Label_Totaal, 0, 1, Qt::AlignRight);
  totalen->addWidget(new QLabel(Woord("Afgerond"), this), 1, 0);
  Label_Afgerond = Benoemd(new QLabel(this), "DBText_Afgerond");
  totalen->addWidget(Label_Afgerond, 1, 1, Qt::AlignRight);
  QFont groot = font();
  groot.setPointSizeF(groot.pointSizeF() * 1.6);
  groot.setBold(true);
  Label_Totaal->setFont(groot);
  Label_Afgerond->setFont(groot);
  links->addLayout(totalen);

  // The rows get a widget and grid of their own, so RijenBouwen can throw them away and rebuild
  // them without touching the rest of the layout.
  rijenVlak_ = Benoemd(new QWidget(this), "cxGrid_Betaalwijze");
  rijenVlak_->setLayout(new QGridLayout);
  links->addWidget(rijenVlak_);

  auto* panelen = new QGridLayout;
  panelen->addWidget(new QLabel(Woord("Ontvangen"), this), 0, 0);
  Panel_Ontvangen = Benoemd(new QLabel(this), "Panel_Ontvangen");
  Panel_Ontvangen->setFont(groot);
  panelen->addWidget(Panel_Ontvangen, 0, 1, Qt::AlignRight);
  Label_Resterend = new QLabel(Woord("Resterend"), this);
  panelen->addWidget(Label_Resterend, 1, 0);
  Panel_Resterend = Benoemd(new QLabel(this), "Panel_Resterend");
  Panel_Resterend->setFont(groot);
  panelen->addWidget(Panel_Resterend, 1, 1, Qt::AlignRight);
  links->addLayout(panelen);
  Label_Melding = Benoemd(new QLabel(this), "Label_Melding");
  Label_Melding->setStyleSheet(QStringLiteral("color: #c00000"));
  Label_Melding->setWordWrap(true);
  links->addWidget(Label_Melding);
  links->addStretch(1);

  auto* rechts = new QVBoxLayout;
  hoofd->addLayout(rechts, 2);
  NummerPad = Benoemd(new TNummerPad(TNummerPad::GetalIndeling(), this), "NummerPad");
  rechts->addWidget(NummerPad);
  Button_Kortingsbon = Benoemd(new QPushButton(Woord("Kortingsbon (F7)"), this), "Button_Kortingsbon");
  // A dialog's push button is auto-default unless told otherwise, and Enter could then press it;
  // here Enter has to follow VolgendeRijOfAfrekenen. NoFocus, here and on the choices and buttons
  // below, keeps the cursor in the amount field when they are clicked.
  Button_Kortingsbon->setAutoDefault(false);
  Button_Kortingsbon->setFocusPolicy(Qt::NoFocus);
  rechts->addWidget(Button_Kortingsbon);
  auto* keuze = Benoemd(new QGroupBox(Woord("Kassabon of factuur"), this), "RadioGroup_KassabonOfFactuur");
  auto* keuzeLayout = new QVBoxLayout(keuze);
  RadioGroup_KassabonOfFactuur = new QButtonGroup(this);
  Radio_MetKassabon = new QRadioButton(Woord("Met kassabon (F9)"), keuze);
  Radio_ZonderKassabon = new QRadioButton(Woord("Zonder kassabon (F10)"), keuze);
  Radio_Factuur = new QRadioButton(Woord("Factuur (F12)"), keuze);
  // The ids follow the order of the list and are the values of Bonkeuze: 0 with a receipt, 1
  // without, 2 an invoice. keyPressEvent sets the same numbers, so a change of order has to be
  // made in both places.
  int id = 0;
  for (QRadioButton* r : {Radio_MetKassabon, Radio_ZonderKassabon, Radio_Factuur}) {
    r->setFocusPolicy(Qt::NoFocus);
    RadioGroup_KassabonOfFactuur->addButton(r, id++);
    keuzeLayout->addWidget(r);
  }
  rechts->addWidget(keuze);
  CheckBox_ViaEmail = Benoemd(new QCheckBox(Woord("Via e-mail versturen (Ctrl+F9)"), this), "CheckBox_ViaEmail");
  CheckBox_ViaEmail->setFocusPolicy(Qt::NoFocus);
  rechts->addWidget(CheckBox_ViaEmail);
  Button_Afrekenen = Benoemd(new QToolButton(this), "Button_Afrekenen");
  Button_Afrekenen->setText(Woord("Afrekenen"));
  Button_Afrekenen->setFocusPolicy(Qt::NoFocus);
  Button_Afrekenen->setToolButtonStyle(Qt::ToolButtonTextOnly);
  Button_Afrekenen->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  Button_Afrekenen->setMinimumHeight(56);
  Button_Afrekenen->setFont(groot);
  auto* menu = new QMenu(Button_Afrekenen);
  Action_ForceTransaction = Benoemd(menu->addAction(Woord("Transactie geforceerd accepteren")), "Action_ForceTransaction");
  rechts->addWidget(Button_Afrekenen);
  rechts->addStretch(1);

  Timer_Posten = new QTimer(this);
  Timer_Posten->setSingleShot(true);
  // Counts from the last keystroke: an amount is posted after two seconds of rest, so the totals
  // follow even when the cashier does not leave the field.
  Timer_Posten->setInterval(2000);
  connect(Timer_Posten, &QTimer::timeout, this, [this] {
    if (!ClosingForm && !model_.Rijen.isEmpty())
      BedragPosten(false);
  });
  connect(Button_Afrekenen, &QToolButton::clicked, this, [this] { Action_Afrekenen(false); });
  connect(Action_ForceTransaction, &QAction::triggered, this, [this] { Action_Afrekenen(true); });
  connect(Button_Kortingsbon, &QPushButton::clicked, this, [this] { Action_Afrekenen_Kortingsbon(); });
  // idClicked comes from a click and not from setChecked, which is why the function keys set
  // Bonkeuze themselves.
  connect(RadioGroup_KassabonOfFactuur, &QButtonGroup::idClicked, this, [this](int i) { model_.Bonkeuze = i; });
  // toggled also fires when code changes the box, so Ctrl+F9 reaches the model by this same road.
  connect(CheckBox_ViaEmail, &QCheckBox::toggled, this, [this](bool aan) { model_.ViaEmail = aan; });
  setMinimumSize(620, 420);
}

TAfrekenenDialoog::~TAfrekenenDialoog() {
  // Another window may have taken the global pointer by now, so it is cleared only when it still
  // points here.
  if (AfrekenenDialoog == this)
    AfrekenenDialoog = nullptr;
}

void TAfrekenenDialoog::FormShow() {
  TBaseForm::FormShow();
  // Filled at once: keys typed right after F9 land in the first amount.
  BetaalwijzenVullen();
}

// The order matters: the model is filled first because RijenBouwen makes one field per model row,
// and RijKiezen comes last because it needs those fields. With no rows at all RijKiezen finds no
// field and does nothing.
void TAfrekenenDialoog::BetaalwijzenVullen() {
  vullen_ = true;
  model_.BetaalwijzenVullen();
  RijenBouwen();
  CheckBox_ViaEmail->setEnabled(model_.ViaEmailMogelijk);
  CheckBox_ViaEmail->setChecked(model_.ViaEmail);
  if (QAbstractButton* b = RadioGroup_KassabonOfFactuur->button(model_.Bonkeuze))
    b->setChecked(true);
  Button_Afrekenen->setPopupMode(QToolButton::MenuButtonPopup);
  // The menu is found through the action: QMenu::addAction made the action with the menu as its
  // parent.
  Button_Afrekenen->setMenu(qobject_cast<QMenu*>(Action_ForceTransaction->parent()));
  NummerPad->setEnabled(true);
  vullen_ = false;
  Tonen();
  RijKiezen(0);
}

// The old widgets are deleted and the lists cleared together, so no list keeps a pointer to a
// deleted field. The lambdas hold the row number by value, so the rows must be rebuilt when the
// model's rows change in number or order.
void TAfrekenenDialoog::RijenBouwen() {
  auto* grid = static_cast<QGridLayout*>(rijenVlak_->layout());
  qDeleteAll(rijLabels_);
  qDeleteAll(velden_);
  qDeleteAll(bedragKnoppen_);
  rijLabels_.clear();
  velden_.clear();
  bedragKnoppen_.clear();
  for (int i = 0; i < model_.Rijen.size(); ++i) {
    const rBetaalRij& r = model_.Rijen[i];
    auto* label = new QLabel(r.Omschrijving, rijenVlak_);
    auto* veld = new QLineEdit(rijenVlak_);
    veld->setObjectName(QStringLiteral("DBEdit_Bedrag%1").arg(i + 1));
    veld->setAlignment(Qt::AlignRight);
    // A read-only field can still take the focus, so a Pin row can be selected and Enter works on
    // it, while typing does nothing.
    veld->setReadOnly(r.Pin);
    veld->installEventFilter(this);
    label->setBuddy(veld);
    auto* knop = new QToolButton(rijenVlak_);
    knop->setText(QStringLiteral("="));
    knop->setToolTip(Woord("Het hele bedrag"));
    knop->setFocusPolicy(Qt::NoFocus);
    knop->setEnabled(!r.Pin);
    // textEdited fires for typing and not for setText, so the redraw in Tonen does not mark a row
    // as being typed.
    connect(veld, &QLineEdit::textEdited, this, [this, i] { TekstGewijzigd(i); });
    // RijKiezen goes first: it posts what was typed in another row and makes this row the selected
    // one before the whole amount is set.
    connect(knop, &QToolButton::clicked, this, [this, i] {
      RijKiezen(i);
      Action_ZetBedrag();
    });
    grid->addWidget(label, i, 0);
    grid->addWidget(veld, i, 1);
    grid->addWidget(knop, i, 2);
    rijLabels_ << label;
    velden_ << veld;
    bedragKnoppen_ << knop;
  }
  // Tab goes down the amounts only.
  for (int i = 1; i < velden_.size(); ++i)
    setTabOrder(velden_[i - 1], velden_[i]);
}

// Gives null for -1, so callers can pass bewerkt_ or a search result without testing it first.
QLineEdit* TAfrekenenDialoog::Bedragveld(int rij) const {
  return rij >= 0 && rij < velden_.size() ? velden_[rij] : nullptr;
}

int TAfrekenenDialoog::rijVan(QObject* object) const {
  for (int i = 0; i < velden_.size(); ++i)
    if (velden_[i] == object)
      return i;
  return -1;
}

// Redraws the whole window from the model and may be called at any moment. It needs at least as
// many model rows as there are fields, since both are read with the same index.
void TAfrekenenDialoog::Tonen() {
  QString klant;
  if (model_.Verkoophandelingnr >= 0 && DataMod_Ord) {
    const TDbResult r = DataMod_Ord->EDBDatabase.Connection().Execute(
        QStringLiteral("SELECT k.Trefwoord, k.Bedrijfsnaam, k.Contactpersoon, k.StraatNummer, k.Plaats FROM "
                       "Verkoophandelingen v JOIN Klanten k ON k.Nummer = v.Klantnr WHERE v.Nummer = ?"),
        {model_.Verkoophandelingnr});
    if (!r.IsEmpty()) {
      QStringList delen;
      // Blank parts are left out, so a customer without a contact person gives no empty line in
      // the label.
      for (const TDbValue& v : r.rows[0])
        if (!v.ToText().trimmed().isEmpty())
          delen << v.ToText().trimmed();
      klant = delen.join(QLatin1Char('\n'));
    }
  }
  Label_Klant->setText(klant);
  Label_Totaal->setText(Getoond(model_.BedragIncBTW));
  Label_Afgerond->setText(Getoond(model_.BedragIncBTWAfgerond));
  for (int i = 0; i < velden_.size(); ++i) {
    // The row being typed keeps its text, cursor and selection.
    if (i == bewerkt_)
      continue;
    const rBetaalRij& r = model_.Rijen[i];
    // No thousands separators here, unlike in Getoond: with a point for decimals, 1234.5 shows as
    // 1234.50 in the field and as 1,234.50 in the totals. A row without an amount stays empty and
    // does not show 0.00.
    velden_[i]->setText(r.Bedrag ? FormatFloat(u"0.00", *r.Bedrag, UserFormatSettings()) : QString());
  }
  Panel_Ontvangen->setText(Getoond(model_.Totaal));
  Panel_Resterend->setText(Getoond(model_.Resterend));
  // The remaining line shows only above zero, so it disappears when the sale is covered exactly or
  // more has been received.
  const bool rest = model_.Resterend > Currency();
  Panel_Resterend->setVisible(rest);
  Label_Resterend->setVisible(rest);
  const bool klaar = model_.BonAfgedrukt;
  Button_Afrekenen->setEnabled(!klaar && !model_.AfrekenenBezig && model_.AfrekenenMogelijk());
  Action_ForceTransaction->setEnabled(!klaar && !model_.AfrekenenBezig);
  Button_Kortingsbon->setEnabled(!klaar && !model_.KortingsbonBezig);
  if (model_.KortingsbonToegepast) {
    Button_Kortingsbon->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    Button_Kortingsbon->setFlat(false);
  } else {
    Button_Kortingsbon->setIcon(QIcon());
    Button_Kortingsbon->setFlat(true);
  }
}

void TAfrekenenDialoog::RijKiezen(int rij) {
  QLineEdit* veld = Bedragveld(rij);
  if (!veld)
    return;
  // A failed post does not stop the move: the beep and the message have told the cashier, and the
  // new row is selected all the same.
  if (bewerkt_ >= 0 && bewerkt_ != rij)
    BedragPosten(false);
  model_.Geselecteerd = rij;
  veld->setFocus(Qt::OtherFocusReason);
  // With everything selected, the next digit replaces the old amount.
  veld->selectAll();
}

void TAfrekenenDialoog::TekstGewijzigd(int rij) {
  if (vullen_ || !model_.globDisplayInitialized)
    return;
  QLineEdit* veld = Bedragveld(rij);
  bewerkt_ = rij;
  model_.Geselecteerd = rij;
  Label_Melding->clear();
  // In this mode the field is rewritten after each key with the separator put in, the cursor goes
  // back to the end, and the amount is posted at once.
  if (model_.globDecimalenVerplichtInvullen) {
    const QSignalBlocker stil(veld);
    veld->setText(DecimaleInvoerOpbouwen(veld->text(), UserFormatSettings().DecimalSeparator));
    veld->setCursorPosition(static_cast<int>(veld->text().size()));
    BedragPosten(false);
  }
  // Has to come after BedragPosten, which stops the timer. Starting a running timer begins the two
  // seconds again.
  Timer_Posten->start();
}

// True means the caller may go on, also when no row was being typed. On false the text and
// bewerkt_ stay as they are, so the cashier can correct the entry. melden picks a dialog with the
// field selected again; without it there is a beep and a line in the window, so posts by the timer
// or a focus change do not open a dialog.
bool TAfrekenenDialoog::BedragPosten(bool melden) {
  // Stopped first, so the timer cannot post the same text again while the message dialog below is
  // open.
  Timer_Posten->stop();
  const int rij = bewerkt_;
  QLineEdit* veld = Bedragveld(rij);
  if (!veld)
    return true;
  if (!model_.BedragZetten(rij, veld->text())) {
    if (melden) {
      ShowMessageDialog(windowTitle(), kMeldingGeenBedrag, veld->text(), QString(), kMsgInformatie);
      veld->setFocus(Qt::OtherFocusReason);
      veld->selectAll();
    } else {
      QApplication::beep();
      Label_Melding->setText(GeefBericht(QString::number(kMeldingGeenBedrag), veld->text()));
    }
    return false;
  }
  // The row stays the one being typed while it has the focus, so a post by
  // the timer leaves its text as the cashier is typing it.
  if (!veld->hasFocus())
    bewerkt_ = -1;
  Tonen();
  return true;
}

void TAfrekenenDialoog::VolgendeRijOfAfrekenen() {
  if (model_.BonAfgedrukt)
    return;
  if (bewerkt_ >= 0) {
    if (!BedragPosten(true))
      return;
    // BedragPosten keeps the row marked while its field has the focus. Clearing the mark lets
    // Tonen replace the typed text with the posted amount in two decimals.
    bewerkt_ = -1;
    Tonen();
  }
  // The model decides what Enter means now; for a next row, its number is read from Geselecteerd.
  switch (model_.VolgendeRijOfAfrekenen()) {
    case TAfrekenModel::tVolgende::VolgendeRij:
      RijKiezen(model_.Geselecteerd);
      break;
    case TAfrekenModel::tVolgende::Afrekenen:
      Action_Afrekenen(false);
      break;
    case TAfrekenModel::tVolgende::Niets:
      break;
  }
}

// Returns without paying when a checkout is running, the receipt is printed, the typed amount is
// refused or the model does not allow it yet.
void TAfrekenenDialoog::Action_Afrekenen(bool geforceerd) {
  if (model_.AfrekenenBezig || model_.BonAfgedrukt)
    return;
  if (bewerkt_ >= 0) {
    if (!BedragPosten(true))
      return;
    bewerkt_ = -1;
  }
  // Holds for the forced route too, whose menu action Tonen enables without this test.
  if (!model_.AfrekenenMogelijk())
    return;
  Button_Afrekenen->setEnabled(false);
  Action_ForceTransaction->setEnabled(false);
  bool voltooid = false;
  {
    // Set before the card step pumps events: a second F9 or a held Enter
    // arriving meanwhile finds the checkout running and does nothing.
    voltooid = Afrekenen(model_, geforceerd);
  }
  if (voltooid) {
    done(QDialog::Accepted);
    return;
  }
  // Reached when the payment did not go through: Tonen sets the buttons again from the model's
  // state and the cashier returns to the selected row.
  Tonen();
  RijKiezen(model_.Geselecteerd);
}

void TAfrekenenDialoog::Action_ZetBedrag() {
  if (model_.BonAfgedrukt)
    return;
  // What was typed is dropped and not posted, because the whole amount takes its place. With the
  // mark gone, Tonen may also overwrite this field.
  bewerkt_ = -1;
  Timer_Posten->stop();
  model_.ZetBedrag();
  Tonen();
  RijKiezen(model_.Geselecteerd);
}

void TAfrekenenDialoog::Action_Afrekenen_Kortingsbon() {
  if (model_.KortingsbonBezig || model_.BonAfgedrukt)
    return;
  // Posted first, so the coupon works with the latest amount. A refused entry does not hold the
  // coupon back.
  if (bewerkt_ >= 0)
    BedragPosten(false);
  Button_Kortingsbon->setEnabled(false);
  KortingsbonToepassen(model_);
  // Cleared after the coupon, so Tonen fills every field from the model, the one being typed
  // included.
  bewerkt_ = -1;
  Tonen();
  RijKiezen(model_.Geselecteerd);
}

// Keys count from 1 and rows from 0, so F3 gives n = 3 and selects row 2, provided the model
// accepts the key.
void TAfrekenenDialoog::Action_F(int n) {
  if (model_.Functietoets(n))
    RijKiezen(n - 1);
}

// Watches the amount fields only; for another object rijVan gives -1 and the event goes to the
// base form.
bool TAfrekenenDialoog::eventFilter(QObject* object, QEvent* event) {
  const int rij = rijVan(object);
  if (rij >= 0 && event->type() == QEvent::FocusIn) {
    if (bewerkt_ >= 0 && bewerkt_ != rij)
      BedragPosten(false);
    model_.Geselecteerd = rij;
  } else if (rij >= 0 && event->type() == QEvent::FocusOut) {
    // Leaving a field posts it, except while the window closes or after the receipt is printed.
    // When the post fails the row stays marked, so Tonen leaves the refused text in view.
    if (bewerkt_ == rij && !ClosingForm && !model_.BonAfgedrukt) {
      if (BedragPosten(false))
        bewerkt_ = -1;
      Tonen();
    }
  } else if (rij >= 0 && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      VolgendeRijOfAfrekenen();
      // The key stops here. A line edit passes Enter on to its window, where keyPressEvent would
      // run the same step a second time.
      return true;
    }
    const QString t = k->text();
    // Ctrl and Alt combinations go on to the field, so shortcuts such as copy and paste keep
    // working.
    if (t.size() == 1 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      const QChar c = t[0];
      if (model_.Rijen.value(rij).Pin)
        return false;
      const bool scheiding = c == QLatin1Char('.') || c == QLatin1Char(',');
      if (model_.globDecimalenVerplichtInvullen) {
        // Digits only: the amount fills from the right.
        if (!c.isDigit() && c.isPrint()) {
          // A point or comma is dropped in silence, since this mode places the separator itself;
          // another printable character beeps. Backspace is not printable and passes through.
          if (!scheiding)
            QApplication::beep();
          return true;
        }
      } else if (scheiding) {
        auto* veld = velden_[rij];
        const QChar s = UserFormatSettings().DecimalSeparator;
        // Selected text is removed first, as ordinary typing would do. Point and comma both end up
        // as the user's own decimal separator, at the end of the text.
        QString tekst = veld->hasSelectedText() ? veld->text().remove(veld->selectionStart(), veld->selectedText().size())
                                                : veld->text();
        tekst = VoorScheidingsteken(tekst, s) + s;
        veld->setText(tekst);
        veld->setCursorPosition(static_cast<int>(tekst.size()));
        // Called by hand, because setText does not fire textEdited.
        TekstGewijzigd(rij);
        return true;
      }
    }
  }
  return TBaseForm::eventFilter(object, event);
}

// Handles keys that the focused widget left alone. F1 to F6 are tested before the check on the
// printed receipt, so they still reach the model then; of the other keys only Escape does
// something after printing.
void TAfrekenenDialoog::keyPressEvent(QKeyEvent* event) {
  const int k = event->key();
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  if (k >= Qt::Key_F1 && k <= Qt::Key_F6 && !ctrl) {
    Action_F(k - Qt::Key_F1 + 1);
    return;
  }
  if (model_.BonAfgedrukt && k != Qt::Key_Escape)
    return;
  switch (k) {
    case Qt::Key_F7:
      Action_Afrekenen_Kortingsbon();
      return;
    case Qt::Key_F9:
      if (ctrl) {
        // toggle works on a disabled box too, so the test keeps the key from switching e-mail on
        // when it is not possible.
        if (CheckBox_ViaEmail->isEnabled())
          CheckBox_ViaEmail->toggle();
      } else {
        Radio_MetKassabon->setChecked(true);
        model_.Bonkeuze = 0;
      }
      return;
    case Qt::Key_F10:
      Radio_ZonderKassabon->setChecked(true);
      model_.Bonkeuze = 1;
      return;
    case Qt::Key_F12:
      Radio_Factuur->setChecked(true);
      model_.Bonkeuze = 2;
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // No default button: Enter anywhere follows the amounts' rule.
      VolgendeRijOfAfrekenen();
      return;
    default:
      break;
  }
  TBaseForm::keyPressEvent(event);
}

void TAfrekenenDialoog::done(int result) {
  // Set before the base class closes the window, because closing moves the focus and the FocusOut
  // step would otherwise post once more.
  ClosingForm = true;
  Timer_Posten->stop();
  TBaseForm::done(result);
}

namespace {
// The form runner's road to the window (the command list's runner).
void TAfrekenenDialoogTonen() {
  ::brevanto::TAfrekenenDialoog();
}
}  // namespace

// Works only on the two till pages. The window runs its own event loop, so bezig is what stops a
// second call from opening another one meanwhile.
void KassaAfrekenen() {
  static bool bezig = false;
  if (bezig || !Hoofdscherm || !DataMod_Ord)
    return;
  const QString pagina = Hoofdscherm->ActievePagina();
  if (pagina != QLatin1String("TabSheet_Kassa") && pagina != QLatin1String("TabSheet_Kassa2"))
    return;
  bezig = true;
  QAction* actie = CentralModule ? CentralModule->Actie(QStringLiteral("Action_Kassa_Afrekenen")) : nullptr;
  if (actie)
    actie->setEnabled(false);
  try {
    // Open edits are saved before the window appears, so the checkout reads the sale as it is on
    // screen. A table that is null, closed or not being edited is skipped.
    for (TMBTable* t : {DataMod_Ord->Verkoop_Table, DataMod_Ord->Verkoophandelingen_Table})
      if (t && t->Active() && (t->State() == dsEdit || t->State() == dsInsert))
        t->Post();
    TAfrekenenDialoogTonen();
  } catch (...) {
    // Without this reset, one failed save would leave the checkout blocked until the program
    // restarts. The exception still goes on to the caller.
    bezig = false;
    if (actie)
      actie->setEnabled(true);
    throw;
  }
  bezig = false;
  if (actie)
    actie->setEnabled(true);
  // Done after paying and after cancelling alike; then the cursor returns to the barcode field for
  // the next scan.
  Hoofdscherm->KassaVerkoopVerversen();
  Hoofdscherm->KassaBarcodeVeldFocussen();
}

}  // namespace brevanto
