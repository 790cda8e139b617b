/*
 * Edits the current coupon row directly in its table. Showing the dialog remembers the code as it
 * was and puts the row in edit; the controls then write into the fields, and the row is either
 * stored by Accepteren or cancelled by reject. The use counters, the percentage box and the shop
 * chooser have their own handlers beside the ordinary bindings. These handlers need a flag that is
 * set while a value is being shown, because otherwise displaying a row would count as changing it.
 */
#include "catalogue/D_KortingsbonnenWijzigen.h"

#include "catalogue/U_Kortingsbonnen.h"
#include "catalogue/options/D_OptieToevoegen.h"
#include "data/administrations/U_Archief.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_KnoppenRij.h"
#include "shopconfig/U_MultiShop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevanto {

class TKortingsbonnenWijzigenDialoog* KortingsbonnenWijzigenDialoog = nullptr;

namespace {

// Asked for again at each use and null without a data module, so callers check the result.
TMBTable* Bonnen() {
  return DataMod_Ord ? DataMod_Ord->Kortingsbonnen_Table : nullptr;
}

// Accepts null and then answers false, which reject relies on.
bool InBewerking(const TDataSet* ds) {
  return ds && (ds->State() == dsEdit || ds->State() == dsInsert);
}

// A count of uses, at least 1, kept in its field as typed.
void TellerKoppelen(QSpinBox* spin, TDataControls& velden, const QString& veld) {
  // The range is set before the handler is connected. A new spin box stands at 0, so the minimum
  // of 1 changes its value, and that change must not reach the field.
  spin->setRange(1, 999999);
  // The handler holds a reference to velden, so the bindings must exist for as long as the spin
  // box can report changes.
  QObject::connect(spin, qOverload<int>(&QSpinBox::valueChanged), spin, [spin, &velden, veld](int waarde) {
    TDataSet* ds = velden.DataSet();
    // The "tonen" property is on while TellerTonen fills the box, so that shown values are not
    // written back.
    if (!ds || !ds->Active() || spin->property("tonen").toBool())
      return;
    if (!InBewerking(ds))
      ds->Edit();
    ds->FieldByName(veld).SetAsInteger(waarde);
  });
}

void TellerTonen(QSpinBox* spin, const TDataSet* ds, const QString& veld) {
  spin->setProperty("tonen", true);
  const TField& f = const_cast<TDataSet*>(ds)->FieldByName(veld);
  // A null, 0 or negative count shows as 1, and 25 stays 25. The field itself keeps what it had
  // until the user changes the number.
  spin->setValue(f.IsNull() ? 1 : std::max(1, f.AsInteger()));
  spin->setProperty("tonen", false);
}

}  // namespace

QList<QPair<int, QString>> MultishopLijst() {
  QList<QPair<int, QString>> lijst;
  // An empty list means that there are no shops to choose from; the chooser then holds only its
  // blank item.
  if (!MultiShop || !GetEOrders_MultiShop_On())
    return lijst;
  {
    // The inner block ends the busy cursor as soon as the lists have been made.
    TBusyCursor busy;
    MultiShop->CreateShopLists();
  }
  const QStringList* namen = MultiShop->ShopNamesList();
  const QStringList* nummers = MultiShop->ShopIntNrList();
  if (!namen || !nummers)
    return lijst;
  // Names and numbers belong together by position, so the loop stops at the shorter list: three
  // names with two numbers give two pairs. A number that cannot be read becomes 0.
  for (qsizetype i = 0; i < namen->size() && i < nummers->size(); ++i)
    lijst.append({nummers->at(i).toInt(), namen->at(i)});
  return lijst;
}

TMultishopKeuze::TMultishopKeuze(QComboBox* combo, TDataControls& velden, const QString& veld,
                                 const QList<QPair<int, QString>>& shops)
    : QObject(combo), combo_(combo), velden_(velden), veld_(veld), shops_(shops) {
  // Index 0 is the blank item and stands for no shop, so the shops start at index 1.
  combo_->addItem(QString());
  for (const auto& [nummer, naam] : shops_)
    combo_->addItem(naam, nummer);
  // Connected after the items are added, since the first item added to an empty combo box changes
  // the current index and would otherwise clear the field.
  connect(combo_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
    TDataSet* ds = velden_.DataSet();
    if (bezig_ || !ds || !ds->Active())
      return;
    if (!InBewerking(ds))
      ds->Edit();
    TField& f = ds->FieldByName(veld_);
    // No shop is stored as null, not as 0.
    if (index <= 0)
      f.Clear();
    else
      f.SetAsInteger(combo_->itemData(index).toInt());
  });
}

void TMultishopKeuze::Tonen() {
  TDataSet* ds = velden_.DataSet();
  bezig_ = true;
  int index = 0;
  // findData gives -1 for a shop number that is not in the list, which becomes 0, the blank item.
  // With bezig_ set, the field keeps that unknown number.
  if (ds && ds->Active() && !ds->FieldByName(veld_).IsNull())
    index = std::max(0, combo_->findData(ds->FieldByName(veld_).AsInteger()));
  combo_->setCurrentIndex(index);
  bezig_ = false;
}

void TMultishopKeuze::Legen() {
  TDataSet* ds = velden_.DataSet();
  if (!ds || !ds->Active())
    return;
  if (!InBewerking(ds))
    ds->Edit();
  // The field is cleared directly and not by selecting the blank item. For an unknown shop the
  // blank item is already selected, so selecting it again would send no signal and the number
  // would remain.
  ds->FieldByName(veld_).Clear();
  Tonen();
}

TKortingsbonnenWijzigenDialoog::TKortingsbonnenWijzigenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("KortingsbonnenWijzigenDialoog"));
  setWindowTitle(QStringLiteral("Kortingsbon wijzigen"));
  TMBTable* bonnen = Bonnen();
  velden_ = std::make_unique<TDataControls>(bonnen, this);
  // Must be filled before shopKeuze_ is made further down, which builds its items from it.
  Shops = MultishopLijst();

  const auto regel = [this](const char* naam) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(naam));
    return e;
  };
  const auto vink = [this](const char* naam, const QString& tekst) {
    auto* c = new QCheckBox(tekst, this);
    c->setObjectName(QString::fromLatin1(naam));
    return c;
  };
  const auto datum = [this](const char* naam) {
    auto* d = new QDateEdit(this);
    d->setObjectName(QString::fromLatin1(naam));
    d->setCalendarPopup(true);
    return d;
  };
  const auto teller = [this](const char* naam) {
    auto* s = new QSpinBox(this);
    s->setObjectName(QString::fromLatin1(naam));
    return s;
  };

  edtBoncode = regel("edtBoncode");
  edtBoncode->installEventFilter(this);
  edtKortingsbedrag = regel("edtKortingsbedrag");
  edtKortingsbedrag->setAlignment(Qt::AlignRight);
  chkProcentueel = vink("chkProcentueel", QStringLiteral("Procentueel"));
  chkBeschikbaar = vink("chkBeschikbaar", QStringLiteral("Kortingsbon is nog beschikbaar"));
  edtMinimumorder = regel("edtMinimumorder");
  edtMinimumorder->setAlignment(Qt::AlignRight);
  edtStart = datum("edtStart");
  edtEinde = datum("edtEinde");
  edtExternalid = regel("edtExternalid");
  chkLimitTotaal = vink("chkLimitTotaal", QStringLiteral("Beperking in aantal"));
  spnLimitTotaal = teller("spnLimitTotaal");
  chkLimitAccount =
      vink("chkLimitAccount", QStringLiteral("Beperk het gebruik tot klanten met een inlogaccount online"));
  spnLimitAccount = teller("spnLimitAccount");
  chkLimitEmail = vink("chkLimitEmail", QStringLiteral("Beperking in gebruik per e-mailadres"));
  spnLimitEmail = teller("spnLimitEmail");
  memAantekeningen = new QPlainTextEdit(this);
  memAantekeningen->setObjectName(QStringLiteral("memAantekeningen"));
  // Tab moves on to the next control instead of being typed into the notes.
  memAantekeningen->setTabChangesFocus(true);
  cmbMultishop = new QComboBox(this);
  cmbMultishop->setObjectName(QStringLiteral("cmbMultishop"));
  btnMultishopLegen = new QToolButton(this);
  btnMultishopLegen->setObjectName(QStringLiteral("btnMultishopLegen"));
  btnMultishopLegen->setText(QStringLiteral("X"));
  btnMultishopLegen->setToolTip(QStringLiteral("Leegmaken"));

  velden_->Koppelen(edtBoncode, QStringLiteral("Boncode"));
  velden_->Koppelen(edtKortingsbedrag, QStringLiteral("Kortingsbedrag"), BedragTonen, BedragOpslaan);
  velden_->Koppelen(edtMinimumorder, QStringLiteral("minimumorder"), BedragTonen, BedragOpslaan);
  // The type is a number: 1 for a percentage.
  connect(chkProcentueel, &QCheckBox::toggled, this, [this](bool aan) {
    TMBTable* b = Bonnen();
    // The property is on while the box is being set from the row, and that must not put the row in
    // edit.
    if (!b || !b->Active() || chkProcentueel->property("tonen").toBool())
      return;
    if (!InBewerking(b))
      b->Edit();
    b->FieldByName(QStringLiteral("Type")).SetAsInteger(aan ? 1 : 0);
  });
  velden_->Koppelen(chkBeschikbaar, QStringLiteral("Beschikbaar"));
  velden_->Koppelen(edtStart, QStringLiteral("availablefrom"));
  velden_->Koppelen(edtEinde, QStringLiteral("availableto"));
  velden_->Koppelen(edtExternalid, QStringLiteral("externalid"));
  velden_->Koppelen(chkLimitTotaal, QStringLiteral("limittotaluse"));
  velden_->Koppelen(chkLimitAccount, QStringLiteral("limituseaccount"));
  velden_->Koppelen(chkLimitEmail, QStringLiteral("limituseemail"));
  velden_->Koppelen(memAantekeningen, QStringLiteral("Aantekeningen"));
  TellerKoppelen(spnLimitTotaal, *velden_, QStringLiteral("limittotalusetimes"));
  TellerKoppelen(spnLimitAccount, *velden_, QStringLiteral("limituseaccounttimes"));
  TellerKoppelen(spnLimitEmail, *velden_, QStringLiteral("limituseemailtimes"));
  // The chooser is a child of the combo box as well as a member here. That is sound because
  // members are destroyed before QWidget deletes its children, and a deleted child takes itself
  // off its parent's list.
  shopKeuze_ = std::make_unique<TMultishopKeuze>(cmbMultishop, *velden_, QStringLiteral("multishop"), Shops);
  // Shows the controls that have their own handlers. Each is filled with its flag on, so a refresh
  // changes no field. Only type 1 ticks the percentage box; any other value leaves it clear.
  velden_->NaVernieuwen = [this] {
    TMBTable* b = Bonnen();
    if (!b || !b->Active())
      return;
    chkProcentueel->setProperty("tonen", true);
    chkProcentueel->setChecked(b->FieldByName(QStringLiteral("Type")).AsInteger() == 1);
    chkProcentueel->setProperty("tonen", false);
    TellerTonen(spnLimitTotaal, b, QStringLiteral("limittotalusetimes"));
    TellerTonen(spnLimitAccount, b, QStringLiteral("limituseaccounttimes"));
    TellerTonen(spnLimitEmail, b, QStringLiteral("limituseemailtimes"));
    shopKeuze_->Tonen();
  };
  connect(btnMultishopLegen, &QToolButton::clicked, this, [this] { shopKeuze_->Legen(); });

  auto* algemeen = new QFormLayout;
  algemeen->addRow(QStringLiteral("Kortingsboncode:"), edtBoncode);
  auto* bedragRij = new QHBoxLayout;
  bedragRij->addWidget(edtKortingsbedrag, 1);
  bedragRij->addWidget(chkProcentueel);
  algemeen->addRow(QStringLiteral("Kortingsbedrag:"), bedragRij);
  algemeen->addRow(QString(), chkBeschikbaar);
  algemeen->addRow(QStringLiteral("Minimum orderbedrag:"), edtMinimumorder);
  algemeen->addRow(QStringLiteral("Start datum"), edtStart);
  algemeen->addRow(QStringLiteral("Eind datum"), edtEinde);
  algemeen->addRow(QStringLiteral("Extern id:"), edtExternalid);

  auto* beperking = new QGroupBox(QStringLiteral("Beperking in aantal"), this);
  beperking->setObjectName(QStringLiteral("grpBeperking"));
  auto* bg = new QGridLayout(beperking);
  bg->addWidget(chkLimitTotaal, 0, 0);
  bg->addWidget(spnLimitTotaal, 0, 1);
  bg->addWidget(chkLimitEmail, 1, 0);
  bg->addWidget(spnLimitEmail, 1, 1);

  grpInlogaccount = new QGroupBox(QStringLiteral("Beperking in gebruik per inlogaccount online"), this);
  grpInlogaccount->setObjectName(QStringLiteral("grpInlogaccount"));
  auto* ig = new QFormLayout(grpInlogaccount);
  ig->addRow(chkLimitAccount);
  ig->addRow(QStringLiteral("Maximum per klant:"), spnLimitAccount);
  // Hiding the group only removes it from view; its controls stay bound to the row.
  grpInlogaccount->setVisible(FrameworkVersieNieuwerDan(0));

  grpMultishop = new QGroupBox(QStringLiteral("Beperking in multishop"), this);
  grpMultishop->setObjectName(QStringLiteral("grpMultishop"));
  auto* mg = new QHBoxLayout(grpMultishop);
  mg->addWidget(new QLabel(QStringLiteral("Multishop:"), grpMultishop));
  mg->addWidget(cmbMultishop, 1);
  mg->addWidget(btnMultishopLegen);
  // The same setting makes MultishopLijst return an empty list, so the group is hidden when there
  // could be no shops in it.
  grpMultishop->setVisible(GetEOrders_MultiShop_On());

  btnAccepteren = DialoogKnop(QStringLiteral("A&ccepteren"), "btnAccepteren", this);
  btnAnnuleren = DialoogKnop(QStringLiteral("A&nnuleren"), "btnAnnuleren", this);
  connect(btnAccepteren, &QPushButton::clicked, this, [this] { Accepteren(); });
  connect(btnAnnuleren, &QPushButton::clicked, this, [this] { reject(); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(algemeen);
  layout->addWidget(beperking);
  layout->addWidget(grpInlogaccount);
  layout->addWidget(grpMultishop);
  layout->addWidget(new QLabel(QStringLiteral("Aantekeningen:"), this));
  layout->addWidget(memAantekeningen, 1);
  layout->addLayout(KnoppenRij({btnAccepteren, btnAnnuleren}));
  setMinimumSize(520, 600);
  edtBoncode->setFocus(Qt::OtherFocusReason);
}

// Defined here because a unique_ptr needs the complete type to delete what it holds.
TKortingsbonnenWijzigenDialoog::~TKortingsbonnenWijzigenDialoog() = default;

void TKortingsbonnenWijzigenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  TMBTable* b = Bonnen();
  if (!b || !b->Active())
    return;
  // Kept for KortingsbonOpslaan, which is given the code from before the edit along with the row.
  globStartCouponcode = b->FieldByName(QStringLiteral("Boncode")).AsString();
  if (!InBewerking(b))
    b->Edit();
  // Comes after Edit, so the controls are filled from the row in the state in which the user will
  // change it.
  velden_->Vernieuwen();
  edtBoncode->setFocus(Qt::OtherFocusReason);
}

bool TKortingsbonnenWijzigenDialoog::eventFilter(QObject* object, QEvent* event) {
  // After every key released in the code field.
  if (object == edtBoncode && event->type() == QEvent::KeyRelease)
    CodeOpschonen();
  // The event is passed on, so the field handles the key as usual. On release the typed character
  // is already in the text.
  return QDialog::eventFilter(object, event);
}

void TKortingsbonnenWijzigenDialoog::CodeOpschonen() {
  const QString getypt = edtBoncode->text();
  const QString schoon = KortingsboncodeOpschonen(getypt);
  // Code that is already in order is left alone, so the cursor stays put and the row is not put in
  // edit for nothing.
  if (schoon == getypt)
    return;
  // Read before setText, which moves the cursor to the end. If the cursor was at 6 and only 5
  // characters remain, it stays at the end, position 5.
  const int cursor = edtBoncode->cursorPosition();
  TMBTable* b = Bonnen();
  if (b && b->Active()) {
    if (!InBewerking(b))
      b->Edit();
    // Written directly, because setText does not send textEdited the way typing does.
    b->FieldByName(QStringLiteral("Boncode")).SetAsString(schoon);
  }
  edtBoncode->setText(schoon);
  edtBoncode->setCursorPosition(cursor);
}

bool TKortingsbonnenWijzigenDialoog::Accepteren() {
  // Text pasted or dropped with the mouse causes no key release, so the code is cleaned once more
  // before it is stored.
  CodeOpschonen();
  TMBTable* b = Bonnen();
  // With no edit pending there is nothing to store, and the dialog closes as accepted.
  if (!b || !b->Active() || !InBewerking(b)) {
    accept();
    return true;
  }
  // When storing is refused the dialog stays open with the focus on the code, so the user can
  // correct it and accept again.
  if (!KortingsbonOpslaan(*b, globStartCouponcode)) {
    ShowMessageDialog(windowTitle(), 31117, QString(), QString(), kMsgWaarschuwing, 31118);
    edtBoncode->setFocus(Qt::OtherFocusReason);
    return false;
  }
  accept();
  return true;
}

void TKortingsbonnenWijzigenDialoog::reject() {
  TMBTable* b = Bonnen();
  // Drops everything changed since the dialog was shown. Escape and the window's close button come
  // through here as well, so the row is not left in edit.
  if (InBewerking(b))
    b->Cancel();
  QDialog::reject();
}

}  // namespace brevanto
