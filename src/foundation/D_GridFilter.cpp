/*
 * Edits a grid view's filter as a tree of groups and conditions and hands the result back to the
 * view. Prepare copies the filter into boom_ with its values as texts, and Opbouwen draws that
 * tree as widgets, which editors_ finds again by position and role. Edits that add or remove parts
 * follow one order: Bewaren saves the typed texts, the tree changes, Opbouwen redraws, because a
 * position only holds until the tree changes. accept saves the texts, has Lezen turn them into
 * typed values and closes only when that succeeds. GridFilterBewerken owns the window for one
 * modal run and passes the filter on after OK.
 */
#include "foundation/D_GridFilter.h"

#include "foundation/U_FormRunner.h"
#include "platform/db/U_DataSet.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_GridTexts.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevanto {

// GridFilterBewerken has this filled for one run; rVrijgeven sets it back to null when the call
// ends.
TGridFilterDialoog* GridFilterDialoog = nullptr;

namespace {

// The outer group's path is empty, so its items get no leading dot: item 2 of "" is "2", item 1 of
// "0.2" is "0.2.1".
QString KindPad(const QString& pad, size_t i) {
  return pad.isEmpty() ? QString::number(i) : pad + QLatin1Char('.') + QString::number(i);
}

// Levels below the outer group, counted from the dots: "" is 0, "0" is 1 and "0.2" is 2.
int Diepte(const QString& pad) {
  return pad.isEmpty() ? 0 : static_cast<int>(pad.count(QLatin1Char('.'))) + 1;
}

QPushButton* Knop(const QString& tekst, const char* naam, QWidget* ouder) {
  auto* knop = new QPushButton(tekst, ouder);
  knop->setObjectName(QString::fromLatin1(naam));
  // Enter never presses a button of this window: it belongs to the editor.
  knop->setAutoDefault(false);
  return knop;
}

// The part of a filter as the window edits it, its values as texts.
TGridFilterDialoog::rKnoop UitFilter(const TGridFilter& f, const TDataSet* ds) {
  TGridFilterDialoog::rKnoop k;
  k.groep = f.group;
  k.of = f.anyOf;
  for (const TGridFilter& item : f.items)
    k.items.push_back(UitFilter(item, ds));
  k.veld = f.field;
  k.op = f.op;
  // Without a data set or a matching field the values fall back to ToText, so a condition on a
  // vanished column still shows something.
  const TField* veld = ds && !f.group ? ds->FindField(f.field) : nullptr;
  for (const TDbValue& w : f.values)
    k.teksten << (veld ? GridFilterValueText(*veld, w) : w.ToText());
  return k;
}

// The first condition, depth first: the window starts there.
QString EersteVoorwaarde(const TGridFilterDialoog::rKnoop& k, const QString& pad) {
  for (size_t i = 0; i < k.items.size(); ++i) {
    const QString kind = KindPad(pad, i);
    if (!k.items[i].groep)
      return kind;
    // A group without conditions anywhere below it returns a null string and the search goes on
    // with its next sibling. Null can stand for "none" because a path built by KindPad has at
    // least one digit.
    const QString binnen = EersteVoorwaarde(k.items[i], kind);
    if (!binnen.isNull())
      return binnen;
  }
  return {};
}

}  // namespace

TGridFilterDialoog::TGridFilterDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("GridFilterDialoog"));
  setWindowTitle(GridText(gtFilterBuilder));
  scroller_ = new QScrollArea(this);
  scroller_->setObjectName(QStringLiteral("Voorwaarden"));
  scroller_->setWidgetResizable(true);
  lblMelding = new QLabel(this);
  lblMelding->setObjectName(QStringLiteral("lblMelding"));
  lblMelding->setWordWrap(true);
  btnOK = Knop(GridText(gtFilterOk), "btnOK", this);
  btnAnnuleren = Knop(GridText(gtFilterCancel), "btnAnnuleren", this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroller_, 1);
  layout->addWidget(lblMelding);
  layout->addLayout(KnoppenRij({btnOK, btnAnnuleren}));
  connect(btnOK, &QPushButton::clicked, this, &TGridFilterDialoog::accept);
  connect(btnAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
  // Room for a condition with two values beside each other.
  setMinimumSize(640, 300);
  resize(780, 420);
}

void TGridFilterDialoog::Prepare(TcxGridDBTableView* view, const QString& field) {
  view_ = view;
  // The field list has to be complete before Opbouwen runs: MaakGroep enables its add buttons from
  // it and MaakVoorwaarde fills the column choice with it.
  velden_.clear();
  TDataSet* ds = view ? view->DataSet() : nullptr;
  if (ds)
    for (const QString& veld : view->ColumnFields())
      if (view->CanFilter(veld))
        velden_ << ds->FindField(veld)->FieldName();
  startVeld_ = view && view->CanFilter(field) ? ds->FindField(field)->FieldName() : QString();
  boom_ = UitFilter(view ? view->FilterTree() : TGridFilter(), ds);
  // The outer part must be a group, since AddCondition and AddGroup do nothing on a part that is
  // not one.
  boom_.groep = true;
  lblMelding->clear();
  accepted_ = false;
  const QString eerste = EersteVoorwaarde(boom_, QString());
  // With no condition to start on, the focus goes to the outer group's add button. Otherwise it
  // goes to the first value, or to the comparison when that takes no value.
  if (eerste.isNull()) {
    Opbouwen(QString(), QStringLiteral("AddCondition"));
  } else {
    const rKnoop* v = Knoop(eerste);
    Opbouwen(eerste, v && GridFilterValueCount(v->op) > 0 ? QStringLiteral("Value1") : QStringLiteral("Op"));
  }
}

// Walks from boom_ one position at a time: "0.2" gives boom_.items[0].items[2]. A position that is
// not a number or is out of range gives nullptr, and so does a path through a condition, which has
// no items. The pointer leads into a vector, so adding or removing siblings can make it dangle;
// look the part up again after such a change.
TGridFilterDialoog::rKnoop* TGridFilterDialoog::Knoop(const tPad& pad) {
  rKnoop* k = &boom_;
  if (pad.isEmpty())
    return k;
  for (const QString& deel : pad.split(QLatin1Char('.'))) {
    bool ok = false;
    const int i = deel.toInt(&ok);
    if (!ok || i < 0 || i >= static_cast<int>(k->items.size()))
      return nullptr;
    k = &k->items[static_cast<size_t>(i)];
  }
  return k;
}

// Keys are the path, a bar and the role, such as "0.2|Value1"; for the outer group the key starts
// with the bar.
QWidget* TGridFilterDialoog::Editor(const tPad& part, const QString& role) const {
  return editors_.value(part + QLatin1Char('|') + role);
}

TGridFilterDialoog::rKnoop TGridFilterDialoog::NieuweVoorwaarde() const {
  rKnoop v;
  v.groep = false;
  // The start field may not be among the offered ones, and then the first offered field is taken.
  // AddCondition and AddGroup return early on an empty list, so they never get a condition without
  // a field from here.
  v.veld = velden_.contains(startVeld_) ? startVeld_ : velden_.value(0);
  const TField* f = view_ && view_->DataSet() ? view_->DataSet()->FindField(v.veld) : nullptr;
  const QList<tGridFilterOp> ops = f ? GridFilterOps(f->DataType()) : QList<tGridFilterOp>();
  v.op = ops.isEmpty() ? gfoEqual : ops.first();
  return v;
}

// Copies the text of the value editors into the tree. The other choices need no saving, as their
// handlers write to the tree at once. It has to run before parts are added or removed, because the
// keys are positions: once item 0 is gone, "1|Value1" would put its text into what used to be item
// 2.
void TGridFilterDialoog::Bewaren() {
  for (auto it = editors_.cbegin(); it != editors_.cend(); ++it) {
    const QString rol = it.key().section(QLatin1Char('|'), 1);
    auto* editor = qobject_cast<QLineEdit*>(it.value());
    rKnoop* k = Knoop(it.key().section(QLatin1Char('|'), 0, 0));
    if (editor && k && !k->groep && rol.startsWith(QLatin1String("Value"))) {
      // "Value2" gives index 1, and the list is padded with empty texts until that index exists.
      const int i = rol.mid(5).toInt() - 1;
      while (k->teksten.size() <= i)
        k->teksten << QString();
      if (i >= 0)
        k->teksten[i] = editor->text();
    }
  }
}

// Adds at the end of the group and redraws with the focus in the new condition. An unknown path, a
// path to a condition or an empty field list leaves the tree as it is.
void TGridFilterDialoog::AddCondition(const tPad& group) {
  Bewaren();
  rKnoop* g = Knoop(group);
  if (g == nullptr || !g->groep || velden_.isEmpty())
    return;
  g->items.push_back(NieuweVoorwaarde());
  const rKnoop& v = g->items.back();
  Opbouwen(KindPad(group, g->items.size() - 1),
           GridFilterValueCount(v.op) > 0 ? QStringLiteral("Value1") : QStringLiteral("Op"));
}

void TGridFilterDialoog::AddGroup(const tPad& group) {
  Bewaren();
  rKnoop* g = Knoop(group);
  // Diepte(group) + 1 is the depth the new group would get: inside "0" that is 2, which is allowed
  // only while 2 is below kGridFilterMaxDepth. MaakGroep disables the button by the same test, so
  // change both together.
  if (g == nullptr || !g->groep || velden_.isEmpty() || Diepte(group) + 1 >= kGridFilterMaxDepth)
    return;
  // A new group holds "or" conditions: the reason to make one.
  rKnoop nieuw;
  // The joining is the opposite of the parent's, so inside an "or" group the new one starts as
  // "and".
  nieuw.of = !g->of;
  nieuw.items.push_back(NieuweVoorwaarde());
  // This stores a copy, so nieuw can still be read below to choose the focus.
  g->items.push_back(nieuw);
  // As fourth item of the outer group the new group is "3" and its first condition "3.0".
  const QString pad = KindPad(KindPad(group, g->items.size() - 1), 0);
  Opbouwen(pad, GridFilterValueCount(nieuw.items.front().op) > 0 ? QStringLiteral("Value1") : QStringLiteral("Op"));
}

void TGridFilterDialoog::Remove(const tPad& part) {
  if (part.isEmpty())
    return;  // the outer group stays
  Bewaren();
  // Splits the path into parent and position: "0.2" becomes "0" and 2, while "3" has no dot and
  // becomes the outer group and 3.
  const int punt = static_cast<int>(part.lastIndexOf(QLatin1Char('.')));
  const QString ouder = punt < 0 ? QString() : part.left(punt);
  rKnoop* g = Knoop(ouder);
  const int i = part.mid(punt + 1).toInt();
  if (g == nullptr || i < 0 || i >= static_cast<int>(g->items.size()))
    return;
  // Later siblings move down one place, which changes their paths; the redraw gives them handlers
  // and keys with the new ones. A group that loses its last item stays, empty.
  g->items.erase(g->items.begin() + i);
  Opbouwen(ouder, QStringLiteral("AddCondition"));
}

// Draws the whole tree anew and puts the focus on the editor with the given path and role, if
// there is one. Texts not yet saved by Bewaren are lost here, because the new editors are filled
// from the tree.
void TGridFilterDialoog::Opbouwen(const tPad& focusPad, const QString& focusRol) {
  // The old editors go once the event that asked for this is over: one of
  // them may be sending it.
  if (QWidget* oud = scroller_->takeWidget()) {
    // The old widgets live on for a moment, with handlers that hold paths from before the change.
    // Blocking their signals keeps those handlers from touching the wrong part.
    for (QWidget* w : oud->findChildren<QWidget*>())
      w->blockSignals(true);
    oud->hide();
    oud->deleteLater();
  }
  // Emptied before the new widgets register, so that no key leads to a widget that is about to be
  // deleted.
  editors_.clear();
  auto* inhoud = new QWidget;
  inhoud->setObjectName(QStringLiteral("Inhoud"));
  auto* kolom = new QVBoxLayout(inhoud);
  kolom->addWidget(MaakGroep(boom_, QString(), inhoud));
  kolom->addStretch(1);
  scroller_->setWidget(inhoud);
  if (QWidget* w = Editor(focusPad, focusRol)) {
    w->setFocus();
    scroller_->ensureWidgetVisible(w);
  }
}

// Builds the frame of one group and, through itself and MaakVoorwaarde, everything inside it,
// registering the editors on the way. Handlers capture the path and not the groep reference, which
// can dangle once the tree changes.
QWidget* TGridFilterDialoog::MaakGroep(rKnoop& groep, const tPad& pad, QWidget* ouder) {
  auto* vak = new QFrame(ouder);
  vak->setObjectName(QStringLiteral("Group"));
  vak->setFrameShape(pad.isEmpty() ? QFrame::NoFrame : QFrame::StyledPanel);
  auto* kolom = new QVBoxLayout(vak);
  if (pad.isEmpty())
    kolom->setContentsMargins(0, 0, 0, 0);
  auto* kop = new QHBoxLayout;
  auto* soort = new QComboBox(vak);
  soort->setObjectName(QStringLiteral("Kind"));
  soort->addItem(GridText(gtFilterGroupAnd));
  soort->addItem(GridText(gtFilterGroupOr));
  soort->setCurrentIndex(groep.of ? 1 : 0);
  // activated comes only from the user, so the setCurrentIndex above does not trigger it. Only a
  // flag changes here, so no redraw is needed.
  connect(soort, &QComboBox::activated, this, [this, pad](int i) {
    if (rKnoop* g = Knoop(pad))
      g->of = i == 1;
  });
  QPushButton* voorwaarde = Knop(GridText(gtFilterAddCondition), "AddCondition", vak);
  voorwaarde->setEnabled(!velden_.isEmpty());
  connect(voorwaarde, &QPushButton::clicked, this, [this, pad] { AddCondition(pad); });
  QPushButton* nieuweGroep = Knop(GridText(gtFilterAddGroup), "AddGroup", vak);
  nieuweGroep->setEnabled(!velden_.isEmpty() && Diepte(pad) + 1 < kGridFilterMaxDepth);
  connect(nieuweGroep, &QPushButton::clicked, this, [this, pad] { AddGroup(pad); });
  kop->addWidget(soort);
  kop->addWidget(voorwaarde);
  kop->addWidget(nieuweGroep);
  kop->addStretch(1);
  editors_.insert(pad + QStringLiteral("|Kind"), soort);
  editors_.insert(pad + QStringLiteral("|AddCondition"), voorwaarde);
  editors_.insert(pad + QStringLiteral("|AddGroup"), nieuweGroep);
  // The outer group gets no remove button, in line with Remove, which ignores the empty path.
  if (!pad.isEmpty()) {
    auto* weg = new QToolButton(vak);
    weg->setObjectName(QStringLiteral("Remove"));
    weg->setText(QStringLiteral("\u00D7"));
    weg->setToolTip(GridText(gtFilterRemove));
    connect(weg, &QToolButton::clicked, this, [this, pad] { Remove(pad); });
    kop->addWidget(weg);
    editors_.insert(pad + QStringLiteral("|Remove"), weg);
  }
  kolom->addLayout(kop);
  auto* binnen = new QVBoxLayout;
  binnen->setContentsMargins(24, 0, 0, 0);
  for (size_t i = 0; i < groep.items.size(); ++i) {
    rKnoop& item = groep.items[i];
    const QString kind = KindPad(pad, i);
    binnen->addWidget(item.groep ? MaakGroep(item, kind, vak) : MaakVoorwaarde(item, kind, vak));
  }
  if (pad.isEmpty() && groep.items.empty()) {
    auto* leeg = new QLabel(GridText(gtFilterNoConditions), vak);
    leeg->setObjectName(QStringLiteral("NoConditions"));
    leeg->setForegroundRole(QPalette::PlaceholderText);
    binnen->addWidget(leeg);
  }
  kolom->addLayout(binnen);
  return vak;
}

// Builds the row of one condition: column, comparison, two value editors and a remove button. The
// parameter v is a part of boom_ itself, so padding its texts below changes the tree.
QWidget* TGridFilterDialoog::MaakVoorwaarde(rKnoop& v, const tPad& pad, QWidget* ouder) {
  const TDataSet* ds = view_ ? view_->DataSet() : nullptr;
  const TField* f = ds ? ds->FindField(v.veld) : nullptr;
  auto* rij = new QWidget(ouder);
  rij->setObjectName(QStringLiteral("Condition"));
  auto* regel = new QHBoxLayout(rij);
  regel->setContentsMargins(0, 0, 0, 0);

  auto* veld = new QComboBox(rij);
  veld->setObjectName(QStringLiteral("Field"));
  for (const QString& naam : std::as_const(velden_)) {
    const TField* kolom = ds ? ds->FindField(naam) : nullptr;
    // The label is what the user sees; the field name goes along as item data, and the handler
    // below looks the field up by that.
    veld->addItem(kolom ? kolom->DisplayLabel() : naam, naam);
  }
  // A column that is no longer offered gives index -1, which leaves the choice blank.
  veld->setCurrentIndex(static_cast<int>(velden_.indexOf(v.veld)));
  connect(veld, &QComboBox::activated, this, [this, pad, veld](int i) {
    Bewaren();
    rKnoop* k = Knoop(pad);
    const TField* nieuw =
        view_ && view_->DataSet() ? view_->DataSet()->FindField(veld->itemData(i).toString()) : nullptr;
    if (k == nullptr || nieuw == nullptr)
      return;
    // The old field has to be looked up before k->veld is overwritten, as its type decides whether
    // the comparison may stay.
    const TField* oud = view_->DataSet()->FindField(k->veld);
    k->veld = nieuw->FieldName();
    // The comparison stays for a field of the same kind that offers it; a
    // text starts at "contains", a number at "equals".
    const QList<tGridFilterOp> ops = GridFilterOps(nieuw->DataType());
    if (!ops.contains(k->op) || oud == nullptr || IsTextType(oud->DataType()) != IsTextType(nieuw->DataType()))
      k->op = ops.value(0, gfoEqual);
    // The comparisons on offer and the number of values depend on the column, so the row is built
    // again.
    Opbouwen(pad, QStringLiteral("Field"));
  });

  auto* op = new QComboBox(rij);
  op->setObjectName(QStringLiteral("Op"));
  if (f)
    for (const tGridFilterOp o : GridFilterOps(f->DataType()))
      op->addItem(GridFilterOpText(o), static_cast<int>(o));
  op->setCurrentIndex(op->findData(static_cast<int>(v.op)));
  connect(op, &QComboBox::activated, this, [this, pad, op](int i) {
    Bewaren();
    rKnoop* k = Knoop(pad);
    if (k == nullptr)
      return;
    k->op = static_cast<tGridFilterOp>(op->itemData(i).toInt());
    Opbouwen(pad, QStringLiteral("Op"));
  });

  // Both value editors exist whatever the comparison, and those it does not use are hidden.
  // Bewaren saves hidden texts too, so going from two values to one and back brings the second
  // text back. Lezen reads only as many values as the comparison takes, so hidden text stays out
  // of the filter.
  const int aantal = GridFilterValueCount(v.op);
  while (v.teksten.size() < 2)
    v.teksten << QString();
  regel->addWidget(veld, 2);
  regel->addWidget(op, 2);
  editors_.insert(pad + QStringLiteral("|Field"), veld);
  editors_.insert(pad + QStringLiteral("|Op"), op);
  for (int i = 0; i < 2; ++i) {
    if (i == 1) {
      auto* en = new QLabel(GridText(gtFilterAnd), rij);
      en->setObjectName(QStringLiteral("And"));
      en->setVisible(aantal == 2);
      regel->addWidget(en);
    }
    auto* waarde = new QLineEdit(v.teksten.at(i), rij);
    const QString rol = QStringLiteral("Value%1").arg(i + 1);
    waarde->setObjectName(rol);
    waarde->setVisible(i < aantal);
    // Typing takes a mark away; the check comes with Enter or OK.
    connect(waarde, &QLineEdit::textEdited, this, [waarde] {
      // GridFilterMark takes "is valid" as its second argument, so true removes the mark.
      if (waarde->property("invalid").toBool())
        GridFilterMark(waarde, true);
    });
    // Enter checks the value where it stands; the window stays.
    connect(waarde, &QLineEdit::returnPressed, this, [this, pad, waarde, i] {
      // The part is looked up when Enter is pressed, so the check uses the column and comparison
      // of that moment. The value read into w is thrown away; only the mark matters here.
      const rKnoop* k = Knoop(pad);
      const TField* kolom = k && view_ && view_->DataSet() ? view_->DataSet()->FindField(k->veld) : nullptr;
      TDbValue w;
      if (kolom && i < GridFilterValueCount(k->op))
        GridFilterMark(waarde, GridFilterReadValue(*kolom, waarde->text(), w));
    });
    regel->addWidget(waarde, 2);
    editors_.insert(pad + QLatin1Char('|') + rol, waarde);
  }
  auto* weg = new QToolButton(rij);
  weg->setObjectName(QStringLiteral("Remove"));
  weg->setText(QStringLiteral("\u00D7"));
  weg->setToolTip(GridText(gtFilterRemove));
  connect(weg, &QToolButton::clicked, this, [this, pad] { Remove(pad); });
  regel->addWidget(weg);
  editors_.insert(pad + QStringLiteral("|Remove"), weg);
  return rij;
}

// Turns one part, with everything below it, into a filter. eersteFout is shared by the whole
// recursion and keeps the first editor with a wrong value, in the order the window shows them.
bool TGridFilterDialoog::Lezen(const rKnoop& knoop, const tPad& pad, TGridFilter& uit, QWidget*& eersteFout) {
  if (knoop.groep) {
    uit = TGridFilter::Group(knoop.of);
    bool goed = true;
    // The loop goes on after a failed item, so that one press of OK marks the wrong values in all
    // items instead of only the first.
    for (size_t i = 0; i < knoop.items.size(); ++i) {
      TGridFilter item;
      if (Lezen(knoop.items[i], KindPad(pad, i), item, eersteFout))
        uit.items.push_back(std::move(item));
      else
        goed = false;
    }
    return goed;
  }
  const TField* f = view_ && view_->DataSet() ? view_->DataSet()->FindField(knoop.veld) : nullptr;
  if (f == nullptr)
    return false;
  uit = TGridFilter::Condition(f->FieldName(), knoop.op);
  bool goed = true;
  for (int i = 0; i < GridFilterValueCount(knoop.op); ++i) {
    auto* editor = qobject_cast<QLineEdit*>(Editor(pad, QStringLiteral("Value%1").arg(i + 1)));
    TDbValue w;
    const QString tekst = knoop.teksten.value(i);
    const bool waarde = GridFilterReadValue(*f, tekst, w);
    GridFilterMark(editor, waarde);
    const QString waarom =
        tekst.trimmed().isEmpty() ? GridText(gtFilterNoValue) : GridText(gtFilterWrongValue).arg(f->DisplayLabel());
    if (editor)
      editor->setToolTip(waarde ? QString() : waarom);
    if (!waarde) {
      // Only the first wrong value sets the message, which then belongs to the editor that accept
      // gives the focus. The other ones explain themselves in their tooltip.
      if (eersteFout == nullptr) {
        eersteFout = editor;
        lblMelding->setText(waarom);
      }
      goed = false;
      continue;
    }
    uit.values << w;
  }
  return goed;
}

void TGridFilterDialoog::accept() {
  TGridFilter filter;
  QWidget* fout = nullptr;
  lblMelding->clear();
  // Lezen takes the texts from the tree and not from the editors, so they have to be saved first.
  Bewaren();
  if (!Lezen(boom_, QString(), filter, fout)) {
    if (fout) {
      fout->setFocus();
      scroller_->ensureWidgetVisible(fout);
    }
    return;  // the window stays, the wrong values marked
  }
  // The result is stored only after everything could be read; a refused OK leaves filter_ and
  // accepted_ untouched.
  filter_ = std::move(filter);
  accepted_ = true;
  QDialog::accept();
}

namespace {

// Frees the window when the call ends, also after an error.
struct rVrijgeven {
  ~rVrijgeven() {
    delete GridFilterDialoog;
    GridFilterDialoog = nullptr;
  }
};

}  // namespace

bool GridFilterBewerken(TcxGridDBTableView* view, const QString& field) {
  if (view == nullptr || view->DataSet() == nullptr)
    return false;
  // The view can be destroyed while the modal window runs; the guarded pointer shows that
  // afterwards, which the plain one cannot.
  const QPointer<TcxGridDBTableView> bewaakt(view);
  // Declared before the window is made, so that each return below and an exception free it.
  rVrijgeven vrijgeven;
  CreateDialogForm(GridFilterDialoog, false, false);
  if (GridFilterDialoog == nullptr)
    return false;
  GridFilterDialoog->Prepare(view, field);
  ShowDialogModal(GridFilterDialoog, false);
  if (GridFilterDialoog == nullptr || !GridFilterDialoog->Accepted() || bewaakt.isNull())
    return false;
  // Runs while the window still exists; vrijgeven deletes it only when the function returns.
  view->SetFilterTree(GridFilterDialoog->Filter());
  return true;
}

}  // namespace brevanto
