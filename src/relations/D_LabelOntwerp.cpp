/*
 * Lets the user design a label in a dialog: boxes on a scene measured in millimetres, a page panel
 * and an item panel, all showing the one layout in layout_. Edits made by mouse, keys, buttons or
 * panel fields go to Wijzigen, which applies them to a copy, pushes a whole-layout undo step and
 * then rebuilds the scene and both panels from the new layout. Undo and redo put a stored layout
 * back through Herstellen. While vullen_ is set, the methods that read the panels return at once.
 * Unsaved work is found by comparing the layout's JSON with the JSON kept at the last save.
 */
#include "relations/D_LabelOntwerp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QVBoxLayout>

#include <cmath>

#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_files.h"
#include "platform/db/U_DataSet.h"
#include "platform/print/U_LabelRender.h"
#include "platform/ui/U_Presenter.h"
#include "relations/U_DataMod_Print.h"

namespace brevanto {

namespace {

constexpr int kMsgOpslaanVraag = 32097;  // save the changes to @@1?
constexpr int kMsgNietOpgeslagen = 32098;
// The scene's scale: pixels per millimetre at zoom 1.
constexpr double kPxPerMm = 4.0;

QString W(const char* woord) {
  return WoordSnelVertalen(QString::fromUtf8(woord));
}

// Rounds to a tenth of a millimetre, the one decimal the Mm spin boxes show, so 12.34 becomes
// 12.3. Rounding after each step also keeps repeated moves of 0.1 from piling up binary fractions.
double Afgerond(double mm) {
  return std::round(mm * 10.0) / 10.0;
}

// Gives the caption drawn inside an item's box. Lines and rectangles yield an empty string, which
// makes paint skip its text step. The marker replacement works on a copy, so the item's own text
// keeps its markers.
QString Omschrijving(const rLabelItem& item) {
  switch (item.soort) {
    case tLabelItemSoort::likTekst: {
      // Markers shown by their field: \ArtikelLabels:[ArtName]\ as [ArtName].
      static const QRegularExpression marker(QStringLiteral(R"(\\(?:\w+[:.])?\[?(\w+)\]?\\)"));
      QString t = item.tekst;
      return t.replace(marker, QStringLiteral("[\\1]"));
    }
    case tLabelItemSoort::likVeld:
      return QLatin1Char('[') + item.veld + QLatin1Char(']');
    case tLabelItemSoort::likBarcode:
      return (item.barcode == tLabelBarcode::lbEan13 ? QStringLiteral("EAN-13")
              : item.barcode == tLabelBarcode::lbQR  ? QStringLiteral("QR")
                                                     : QStringLiteral("Code 39")) +
             QStringLiteral(" [") + item.veld + QLatin1Char(']');
    case tLabelItemSoort::likAfbeelding:
      // A bound field takes precedence over a fixed file; only without a field is the file's name
      // shown, without its folder.
      return item.veld.isEmpty() ? QFileInfo(item.bestand).fileName() : QLatin1Char('[') + item.veld + QLatin1Char(']');
    case tLabelItemSoort::likLijn:
    case tLabelItemSoort::likRechthoek:
      return {};
  }
  return {};
}

}  // namespace

// One item's box on the label, in millimetres; dragging moves it, dragging
// its bottom-right corner sizes it.
class TLabelVak : public QGraphicsRectItem {
 public:
  // The box holds no item data of its own, only an index into the dialog's layout_.items. That
  // index is valid as long as the list keeps its order and length, which is why the boxes are made
  // anew after a layout change.
  TLabelVak(TLabelOntwerpDialoog& d, int index) : d_(d), index_(index) {
    setFlags(ItemIsSelectable | ItemIsMovable | ItemIsFocusable);
    setAcceptHoverEvents(true);
    Bijwerken();
  }
  // Position and size are kept apart: the place goes into pos() and the rectangle starts at 0,0.
  // The mouse handlers rely on this when they put pos() and rect().size() together again.
  void Bijwerken() {
    const rLabelItem& item = d_.layout_.items.at(index_);
    setPos(item.vak.topLeft());
    setRect(QRectF(QPointF(0, 0), item.vak.size()));
  }
  int Index() const { return index_; }

  void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
    const rLabelItem& item = d_.layout_.items.at(index_);
    const bool gekozen = d_.geselecteerd_ == index_;
    QPen pen(gekozen ? QColor(0, 90, 200) : QColor(120, 120, 120));
    // A cosmetic pen stays one pixel wide; otherwise the view's scale of 4 would draw the outline
    // a full millimetre, or 4 pixels, thick.
    pen.setCosmetic(true);
    pen.setStyle(gekozen ? Qt::SolidLine : Qt::DashLine);
    p->setPen(pen);
    if (item.soort == tLabelItemSoort::likRechthoek && item.gevuld)
      p->setBrush(QColor(60, 60, 60));
    else if (item.soort == tLabelItemSoort::likBarcode)
      p->setBrush(QColor(230, 230, 230));
    else
      p->setBrush(Qt::NoBrush);
    p->drawRect(rect());
    if (item.soort == tLabelItemSoort::likLijn) {
      // The width is in scene units, so in millimetres. The floor of 0.1 matters because Qt treats
      // a pen of width 0 as a one-pixel hairline at any zoom.
      QPen lijn(Qt::black, std::max(0.1, item.lijndikte));
      p->setPen(lijn);
      // A line item is a box whose longer side gives the direction: 40 by 1 mm draws a horizontal
      // line through the middle, 1 by 40 mm a vertical one. A square counts as horizontal.
      if (rect().width() >= rect().height())
        p->drawLine(QPointF(0, rect().height() / 2), QPointF(rect().width(), rect().height() / 2));
      else
        p->drawLine(QPointF(rect().width() / 2, 0), QPointF(rect().width() / 2, rect().height()));
    }
    const QString tekst = Omschrijving(item);
    if (!tekst.isEmpty()) {
      QFont f(item.lettertype.familie);
      // Points to millimetres: the scene is measured in millimetres.
      f.setPixelSize(std::max(1, static_cast<int>(std::lround(item.lettertype.punten * 25.4 / 72.0 * 4))));
      // The pixel size must be a whole number, so text is laid out four times too large and scaled
      // back by 0.25, giving steps of a quarter millimetre. For 10 points: 10 * 25.4 / 72 * 4 =
      // 14.1, rounded to 14, which is 3.5 mm on the label. The text rectangle is multiplied by 4
      // to match.
      f.setBold(item.lettertype.vet);
      p->save();
      p->scale(0.25, 0.25);
      p->setFont(f);
      p->setPen(Qt::black);
      p->drawText(QRectF(rect().x() * 4, rect().y() * 4, rect().width() * 4, rect().height() * 4),
                  static_cast<int>(item.uitlijning) | Qt::TextWordWrap, tekst);
      p->restore();
    }
    if (gekozen) {
      p->setBrush(QColor(0, 90, 200));
      p->drawRect(QRectF(rect().bottomRight() - QPointF(1.5, 1.5), QSizeF(1.5, 1.5)));
    }
  }

 protected:
  // Records what the drag starts from: the item's stored box, the mouse position, and whether this
  // is a move or a resize. The base class handler is not called, so Qt's own selecting and
  // dragging of items plays no part.
  void mousePressEvent(QGraphicsSceneMouseEvent* e) override {
    d_.Selecteren(index_);
    const QPointF hoek = rect().bottomRight();
    // Within 2.5 mm of the bottom-right corner, horizontal and vertical distance added together,
    // the drag resizes. A press 1 mm left of and 1 mm above the corner gives 2.0 and resizes; 2 mm
    // and 1 mm gives 3.0 and moves.
    formaat_ = (e->pos() - hoek).manhattanLength() < 2.5;
    begin_ = d_.layout_.items.at(index_).vak;
    beginMuis_ = e->scenePos();
    e->accept();
  }
  void mouseMoveEvent(QGraphicsSceneMouseEvent* e) override {
    // The distance is taken from the press, not from the previous move event, so rounding errors
    // do not add up during a drag. Only the box on screen changes here; the layout follows on
    // release.
    const QPointF d = e->scenePos() - beginMuis_;
    if (formaat_) {
      setRect(QRectF(0, 0, std::max(1.0, Afgerond(begin_.width() + d.x())),
                     std::max(1.0, Afgerond(begin_.height() + d.y()))));
    } else {
      setPos(Afgerond(begin_.x() + d.x()), Afgerond(begin_.y() + d.y()));
    }
  }
  // A whole drag becomes one undo step, and a click that moved nothing makes none. VakVerplaatst
  // leads to SceneOpbouwen, which deletes this box, so that call has to stay the last thing done
  // here.
  void mouseReleaseEvent(QGraphicsSceneMouseEvent*) override {
    const QRectF nieuw(pos(), rect().size());
    if (nieuw != begin_)
      d_.VakVerplaatst(index_, nieuw);
  }

 private:
  TLabelOntwerpDialoog& d_;
  int index_;
  bool formaat_ = false;
  QRectF begin_;
  QPointF beginMuis_;
};

namespace {

// One undo step: the layout before and after.
class TLayoutStap : public QUndoCommand {
 public:
  // Both layouts are complete copies, so a step needs no knowledge of what was changed. The zet
  // function has to put a layout back without pushing a new step.
  TLayoutStap(std::function<void(const rLabelLayout&)> zet, rLabelLayout voor, rLabelLayout na)
      : zet_(std::move(zet)), voor_(std::move(voor)), na_(std::move(na)) {}
  void undo() override { zet_(voor_); }
  void redo() override {
    // QUndoStack::push calls redo at once, while Wijzigen has already put the new layout in place.
    // Skipping that first call avoids rebuilding the scene and panels twice; later calls are real
    // redos.
    if (eerste_) {
      eerste_ = false;
      return;  // already applied
    }
    zet_(na_);
  }

 private:
  std::function<void(const rLabelLayout&)> zet_;
  rLabelLayout voor_, na_;
  bool eerste_ = true;
};

// Makes a spin box for millimetres with one decimal, from 0 up to max. With keyboard tracking off,
// valueChanged waits until the entry is finished, so typing 12.5 gives one undo step and not one
// for each key.
QDoubleSpinBox* Mm(double max = 2000.0) {
  auto* s = new QDoubleSpinBox;
  s->setRange(0.0, max);
  s->setDecimals(1);
  s->setSingleStep(0.5);
  s->setSuffix(QStringLiteral(" mm"));
  s->setKeyboardTracking(false);
  return s;
}

}  // namespace

// Opbouwen has to come before the other three calls, since it creates the scene and widgets they
// fill. The saved JSON is taken from the layout as it was passed in, before the user can change
// it.
TLabelOntwerpDialoog::TLabelOntwerpDialoog(QWidget* owner, const QString& pad, const rLabelLayout& layout,
                                           TDataSet& dataset)
    : TBaseForm(owner), pad_(pad), layout_(layout), dataset_(dataset) {
  setObjectName(QStringLiteral("LabelOntwerpDialoog"));
  setWindowTitle(W("Label ontwerpen") + QStringLiteral(" - ") + QFileInfo(pad).fileName());
  undo_ = new QUndoStack(this);
  opgeslagen_ = LabelLayoutNaarJson(layout_);
  if (!QFileInfo::exists(pad))
    opgeslagen_ = QJsonObject();  // a new label is a change until it is saved
  Opbouwen();
  SceneOpbouwen();
  PaneelVullen();
  ItemPaneelVullen();
}

TLabelOntwerpDialoog::~TLabelOntwerpDialoog() = default;

// Compares content instead of counting steps, so undoing back to the saved state counts as
// unchanged again.
bool TLabelOntwerpDialoog::Gewijzigd() const {
  return LabelLayoutNaarJson(layout_) != opgeslagen_;
}

// Creates the widgets in three columns and connects the panel signals only at the end. Adding the
// first entry to a combo box already emits currentIndexChanged, which would otherwise start an
// edit from a half-built panel.
void TLabelOntwerpDialoog::Opbouwen() {
  auto* hoofd = new QHBoxLayout(this);

  // Left: the fields and the item buttons.
  auto* links = new QVBoxLayout;
  links->addWidget(new QLabel(W("Velden")));
  Velden = new QListWidget;
  Velden->setObjectName(QStringLiteral("Velden"));
  for (int i = 0; i < dataset_.FieldCount(); ++i)
    Velden->addItem(dataset_.Fields(i).FieldName());
  Velden->setMinimumWidth(150);
  Velden->setMaximumWidth(220);
  links->addWidget(Velden, 1);
  const auto knop = [this, links](const char* tekst, const std::function<void()>& actie) {
    auto* b = new QPushButton(W(tekst));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, actie);
    links->addWidget(b);
    return b;
  };
  // Read at the moment of the click, so it gives the field then current in the list, or an empty
  // string when there is none; the item is then added without a field.
  const auto veld = [this] { return Velden->currentItem() ? Velden->currentItem()->text() : QString(); };
  knop("Tekst", [this] { ItemToevoegen(tLabelItemSoort::likTekst); });
  knop("Veld", [this, veld] { ItemToevoegen(tLabelItemSoort::likVeld, veld()); });
  knop("Barcode", [this, veld] { ItemToevoegen(tLabelItemSoort::likBarcode, veld()); });
  knop("Afbeelding", [this, veld] { ItemToevoegen(tLabelItemSoort::likAfbeelding, veld()); });
  knop("Lijn", [this] { ItemToevoegen(tLabelItemSoort::likLijn); });
  knop("Rechthoek", [this] { ItemToevoegen(tLabelItemSoort::likRechthoek); });
  knop("Verwijderen", [this] { ItemVerwijderen(); });
  connect(Velden, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* i) { ItemToevoegen(tLabelItemSoort::likVeld, i->text()); });
  hoofd->addLayout(links);

  // Middle: the label.
  auto* midden = new QVBoxLayout;
  scene_ = new QGraphicsScene(this);
  View = new QGraphicsView(scene_);
  View->setObjectName(QStringLiteral("LabelView"));
  View->setRenderHint(QPainter::Antialiasing);
  View->setMinimumSize(320, 220);
  View->setFocusPolicy(Qt::StrongFocus);
  // The filter sees key presses before the view does. Without it the arrow keys would scroll the
  // view instead of moving the selected item.
  View->installEventFilter(this);
  View->scale(kPxPerMm, kPxPerMm);
  midden->addWidget(View, 1);
  // Two rows of three, each button as wide as its caption needs.
  auto* knoppen = new QGridLayout;
  int knopnummer = 0;
  // Places the buttons row by row from a running number: number 4, the fifth button, lands in row
  // 4 / 3 = 1, column 4 % 3 = 1. The counter is captured by reference, so this lambda must not
  // outlive Opbouwen.
  const auto onder = [this, knoppen, &knopnummer](const char* tekst, const std::function<void()>& actie) {
    auto* b = new QPushButton(W(tekst));
    b->setAutoDefault(false);
    b->setMinimumWidth(b->sizeHint().width());
    connect(b, &QPushButton::clicked, this, actie);
    knoppen->addWidget(b, knopnummer / 3, knopnummer % 3);
    ++knopnummer;
    return b;
  };
  onder("Ongedaan maken", [this] { undo_->undo(); });
  onder("Voorbeeld", [this] { VoorbeeldTonen(); });
  onder("Afdrukken", [this] { Afdrukken(); });
  // Starts from the folder and name of the current file and appends .lbl when the chosen name does
  // not end in it, so prijs becomes prijs.lbl. After a successful write the dialog goes on working
  // with the new file.
  onder("Opslaan als", [this] {
    TBRSaveDialog d(QFileInfo(pad_).path(), QFileInfo(pad_).fileName(), ocdtLBL, W("Opslaan als"), false);
    if (d.Execute())
      OpslaanAls(d.fFileName.endsWith(QLatin1String(".lbl")) ? d.fFileName : d.fFileName + QStringLiteral(".lbl"));
  });
  Button_Opslaan = onder("&Opslaan", [this] { Opslaan(); });
  Button_Opslaan->setDefault(true);
  Button_Sluiten = onder("&Sluiten", [this] { reject(); });
  midden->addLayout(knoppen);
  hoofd->addLayout(midden, 1);

  // Right: page and grid, the selected item.
  auto* rechts = new QWidget;
  auto* rl = new QVBoxLayout(rechts);
  auto* paginaGroep = new QGroupBox(W("Pagina"));
  auto* pf = new QFormLayout(paginaGroep);
  // The entry's data holds the queue name that is stored in the layout; the text is only for
  // display. Empty data stands for the default printer.
  wachtrij_ = new QComboBox;
  wachtrij_->addItem(W("Standaardprinter"), QString());
  for (const QString& q : GetPrinterList())
    wachtrij_->addItem(q, q);
  pf->addRow(W("Printer"), wachtrij_);
  pagina_ = new QComboBox;
  pf->addRow(W("Formaat"), pagina_);
  paginaB_ = Mm();
  paginaH_ = Mm();
  pf->addRow(W("Breedte pagina"), paginaB_);
  pf->addRow(W("Hoogte pagina"), paginaH_);
  stand_ = new QComboBox;
  stand_->addItems({W("Staand"), W("Liggend")});
  pf->addRow(W("Afdrukstand"), stand_);
  labelB_ = Mm();
  labelH_ = Mm();
  pf->addRow(W("Breedte label"), labelB_);
  pf->addRow(W("Hoogte label"), labelH_);
  kolommen_ = new QSpinBox;
  kolommen_->setRange(1, 100);
  rijen_ = new QSpinBox;
  rijen_->setRange(1, 100);
  pf->addRow(W("Kolommen"), kolommen_);
  pf->addRow(W("Rijen"), rijen_);
  links_ = Mm();
  boven_ = Mm();
  hPitch_ = Mm();
  vPitch_ = Mm();
  pf->addRow(W("Linkermarge"), links_);
  pf->addRow(W("Bovenmarge"), boven_);
  pf->addRow(W("Horizontale afstand"), hPitch_);
  pf->addRow(W("Verticale afstand"), vPitch_);
  rl->addWidget(paginaGroep);

  auto* itemGroep = new QGroupBox(W("Eigenschappen"));
  auto* itf = new QFormLayout(itemGroep);
  itemSoort_ = new QLabel;
  itf->addRow(W("Soort"), itemSoort_);
  x_ = Mm();
  // Mm starts its range at 0, but an item may begin left of or above the label, so both position
  // boxes get a negative minimum.
  x_->setMinimum(-2000);
  y_ = Mm();
  y_->setMinimum(-2000);
  b_ = Mm();
  h_ = Mm();
  itf->addRow(QStringLiteral("X"), x_);
  itf->addRow(QStringLiteral("Y"), y_);
  itf->addRow(W("Breedte"), b_);
  itf->addRow(W("Hoogte"), h_);
  rotatie_ = new QComboBox;
  // The order matters: ItemUitPaneel stores the index times 90, and ItemPaneelVullen divides by 90
  // to find the entry again.
  rotatie_->addItems({QStringLiteral("0°"), QStringLiteral("90°"), QStringLiteral("180°"), QStringLiteral("270°")});
  itf->addRow(W("Draaiing"), rotatie_);
  tekst_ = new QPlainTextEdit;
  tekst_->setTabChangesFocus(true);
  tekst_->setMaximumHeight(60);
  itf->addRow(W("Tekst"), tekst_);
  veld_ = new QComboBox;
  veld_->addItem(QString());
  for (int i = 0; i < dataset_.FieldCount(); ++i)
    veld_->addItem(dataset_.Fields(i).FieldName());
  itf->addRow(W("Veld"), veld_);
  // The index is cast to and from tLabelBarcode, so these entries must stay in the order of that
  // enum. The same holds for passen_ and tLabelPassen.
  symbologie_ = new QComboBox;
  symbologie_->addItems({QStringLiteral("Code 39"), QStringLiteral("EAN-13"), QStringLiteral("QR")});
  itf->addRow(W("Barcode"), symbologie_);
  tekstOnder_ = new QCheckBox(W("Tekst onder de barcode"));
  itf->addRow(QString(), tekstOnder_);
  punten_ = new QDoubleSpinBox;
  punten_->setRange(1, 400);
  punten_->setDecimals(1);
  punten_->setKeyboardTracking(false);
  itf->addRow(W("Lettergrootte"), punten_);
  vet_ = new QCheckBox(W("Vet"));
  itf->addRow(QString(), vet_);
  uitlijning_ = new QComboBox;
  uitlijning_->addItems({W("Links"), W("Gecentreerd"), W("Rechts")});
  itf->addRow(W("Uitlijning"), uitlijning_);
  passen_ = new QComboBox;
  passen_->addItems({W("Afbreken"), W("Verkleinen"), W("Afsnijden")});
  itf->addRow(W("Passend maken"), passen_);
  lijndikte_ = Mm(50);
  itf->addRow(W("Lijndikte"), lijndikte_);
  gevuld_ = new QCheckBox(W("Gevuld"));
  itf->addRow(QString(), gevuld_);
  // ItemPaneelVullen switches this whole list on or off with the selection. A new item field
  // belongs here as well, or it stays enabled when nothing is selected.
  itemVelden_ = {x_,          y_,      b_,   h_,          rotatie_, tekst_,     veld_,  symbologie_,
                 tekstOnder_, punten_, vet_, uitlijning_, passen_,  lijndikte_, gevuld_};
  rl->addWidget(itemGroep);
  rl->addStretch(1);
  auto* scroll = new QScrollArea;
  scroll->setWidget(rechts);
  scroll->setWidgetResizable(true);
  scroll->setMinimumWidth(rechts->sizeHint().width() + 24);
  scroll->setMaximumWidth(rechts->sizeHint().width() + 24);
  hoofd->addWidget(scroll);

  // Every change in a panel is one step.
  for (QDoubleSpinBox* s : {paginaB_, paginaH_, labelB_, labelH_, links_, boven_, hPitch_, vPitch_})
    connect(s, &QDoubleSpinBox::valueChanged, this, [this] { PaginaUitPaneel(); });
  for (QSpinBox* s : {kolommen_, rijen_})
    connect(s, &QSpinBox::valueChanged, this, [this] { PaginaUitPaneel(); });
  for (QComboBox* c : {pagina_, stand_})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { PaginaUitPaneel(); });
  connect(wachtrij_, &QComboBox::currentIndexChanged, this, [this] {
    PaginaUitPaneel();
    PaneelVullen();  // the sizes the chosen queue offers
  });
  for (QDoubleSpinBox* s : {x_, y_, b_, h_, punten_, lijndikte_})
    connect(s, &QDoubleSpinBox::valueChanged, this, [this] { ItemUitPaneel(); });
  for (QComboBox* c : {rotatie_, veld_, symbologie_, uitlijning_, passen_})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { ItemUitPaneel(); });
  for (QCheckBox* c : {tekstOnder_, vet_, gevuld_})
    connect(c, &QCheckBox::toggled, this, [this] { ItemUitPaneel(); });
  // Unlike the millimetre boxes, the text field signals on every typed character, so each one
  // becomes its own undo step.
  connect(tekst_, &QPlainTextEdit::textChanged, this, [this] { ItemUitPaneel(); });

  setMinimumSize(900, 560);
  View->setFocus();
}

// Rebuilds the boxes from the layout, one for each item and in the same order, so vakken_ and
// layout_.items share their indexes. Items later in the list are drawn on top of earlier ones.
void TLabelOntwerpDialoog::SceneOpbouwen() {
  scene_->clear();
  // Clearing the scene has just deleted the boxes, so the pointers to them must go too.
  vakken_.clear();
  const QSizeF l = layout_.raster.label;
  auto* label = scene_->addRect(QRectF(QPointF(0, 0), l), QPen(Qt::black, 0), QBrush(Qt::white));
  label->setZValue(-1);
  for (int i = 0; i < layout_.items.size(); ++i) {
    auto* vak = new TLabelVak(*this, i);
    scene_->addItem(vak);
    vakken_.append(vak);
  }
  // Leaves 5 mm around the label so that items over its edge can still be seen: a label of 60 by
  // 30 mm gives a scene of 70 by 40 mm starting at -5,-5.
  scene_->setSceneRect(QRectF(-5, -5, l.width() + 10, l.height() + 10));
  if (geselecteerd_ >= layout_.items.size())
    geselecteerd_ = layout_.items.isEmpty() ? -1 : static_cast<int>(layout_.items.size()) - 1;
}

void TLabelOntwerpDialoog::PaneelVullen() {
  vullen_ = true;
  // The entry is looked up by its data, the queue name, and not by the text shown.
  const int q = wachtrij_->findData(layout_.wachtrij);
  if (q >= 0) {
    wachtrij_->setCurrentIndex(q);
  } else if (!layout_.wachtrij.isEmpty()) {
    // A queue that is gone stays named, so that saving keeps it.
    wachtrij_->addItem(layout_.wachtrij + QStringLiteral(" (?)"), layout_.wachtrij);
    wachtrij_->setCurrentIndex(wachtrij_->count() - 1);
  }
  pagina_->clear();
  // The first two entries have fixed places: index 0 is the user's own size and index 1 the roll
  // in the printer. The index chosen further down depends on that.
  pagina_->addItem(W("Eigen formaat"), QString());
  pagina_->addItem(W("Labelrol van de printer"), QStringLiteral("*queue"));
  QStringList namen{QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("A6"), QStringLiteral("Letter")};
  // The sizes the queue offers: a label printer's own labels.
  const QString naam = wachtrij_->currentData().toString();
  const QPrinterInfo info = naam.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(naam);
  for (const QPageSize& s : info.supportedPageSizes()) {
    // A size that LabelPaginaFormaat recognises is listed once under its key. The others are
    // offered by their measurements: 62 by 29 mm gets the data *62x29, which PaginaUitPaneel takes
    // apart again.
    const QString sleutel = s.key();
    if (LabelPaginaFormaat(sleutel) != QPageSize::Custom && !namen.contains(sleutel))
      namen << sleutel;
    else if (LabelPaginaFormaat(sleutel) == QPageSize::Custom) {
      const QSizeF mm = s.size(QPageSize::Millimeter);
      pagina_->addItem(s.name(), QStringLiteral("*%1x%2").arg(mm.width()).arg(mm.height()));
    }
  }
  for (const QString& n : namen)
    pagina_->addItem(n, n);
  // The roll flag goes before a named size. A name that is not in the list gives -1 from findData,
  // which is raised to 0, the entry for an own size.
  int index = 0;
  if (layout_.pagina.wachtrijMedia)
    index = 1;
  else if (!layout_.pagina.formaat.isEmpty())
    index = std::max(0, pagina_->findData(layout_.pagina.formaat));
  pagina_->setCurrentIndex(index);
  const QSizeF p = layout_.PaginaMm();
  paginaB_->setValue(p.width());
  paginaH_->setValue(p.height());
  // The page's width and height can be typed only for an own size; for the other entries they just
  // show what PaginaMm works out.
  paginaB_->setEnabled(index == 0);
  paginaH_->setEnabled(index == 0);
  stand_->setCurrentIndex(layout_.pagina.liggend ? 1 : 0);
  labelB_->setValue(layout_.raster.label.width());
  labelH_->setValue(layout_.raster.label.height());
  kolommen_->setValue(layout_.raster.kolommen);
  rijen_->setValue(layout_.raster.rijen);
  links_->setValue(layout_.raster.links);
  boven_->setValue(layout_.raster.boven);
  hPitch_->setValue(layout_.raster.hPitch);
  vPitch_->setValue(layout_.raster.vPitch);
  vullen_ = false;
}

// Shows the selected item in the right-hand panel and enables only the fields its kind uses. With
// no valid selection everything is disabled and the last values remain visible.
void TLabelOntwerpDialoog::ItemPaneelVullen() {
  vullen_ = true;
  const bool heeft = geselecteerd_ >= 0 && geselecteerd_ < layout_.items.size();
  for (QWidget* w : itemVelden_)
    w->setEnabled(heeft);
  if (heeft) {
    const rLabelItem& i = layout_.items.at(geselecteerd_);
    // Indexed with the item's kind, so the words must follow the order of tLabelItemSoort and a
    // new kind needs a word here.
    static const char* const kSoorten[] = {"Tekst", "Veld", "Barcode", "Afbeelding", "Lijn", "Rechthoek"};
    itemSoort_->setText(W(kSoorten[static_cast<int>(i.soort)]));
    x_->setValue(i.vak.x());
    y_->setValue(i.vak.y());
    b_->setValue(i.vak.width());
    h_->setValue(i.vak.height());
    rotatie_->setCurrentIndex(i.rotatie / 90);
    // This also runs after each character typed in the field itself. Setting the text again would
    // send the cursor back to the start every time, so it is done only when the text really
    // differs.
    if (tekst_->toPlainText() != i.tekst)
      tekst_->setPlainText(i.tekst);
    // Entry 0 is the empty one. A field name the dataset does not have is not found and shows as
    // empty.
    veld_->setCurrentIndex(std::max(0, veld_->findText(i.veld)));
    symbologie_->setCurrentIndex(static_cast<int>(i.barcode));
    tekstOnder_->setChecked(i.tekstOnder);
    punten_->setValue(i.lettertype.punten);
    vet_->setChecked(i.lettertype.vet);
    uitlijning_->setCurrentIndex(i.uitlijning & Qt::AlignHCenter ? 1 : i.uitlijning & Qt::AlignRight ? 2 : 0);
    passen_->setCurrentIndex(static_cast<int>(i.passen));
    lijndikte_->setValue(i.lijndikte);
    gevuld_->setChecked(i.gevuld);
    const bool tekstSoort = i.soort == tLabelItemSoort::likTekst;
    // Text has typed content, while field, barcode and image items take theirs from a dataset
    // field. ItemUitPaneel looks at whether veld_ is enabled to decide if it may write the field,
    // so this choice affects data and not just looks.
    const bool veldSoort = i.soort == tLabelItemSoort::likVeld || i.soort == tLabelItemSoort::likBarcode ||
                           i.soort == tLabelItemSoort::likAfbeelding;
    const bool lettersSoort = tekstSoort || i.soort == tLabelItemSoort::likVeld;
    tekst_->setEnabled(tekstSoort);
    veld_->setEnabled(veldSoort);
    symbologie_->setEnabled(i.soort == tLabelItemSoort::likBarcode);
    tekstOnder_->setEnabled(i.soort == tLabelItemSoort::likBarcode);
    punten_->setEnabled(lettersSoort || i.soort == tLabelItemSoort::likBarcode);
    vet_->setEnabled(lettersSoort);
    uitlijning_->setEnabled(lettersSoort);
    passen_->setEnabled(lettersSoort);
    lijndikte_->setEnabled(i.soort == tLabelItemSoort::likLijn || i.soort == tLabelItemSoort::likRechthoek);
    gevuld_->setEnabled(i.soort == tLabelItemSoort::likRechthoek);
  } else {
    itemSoort_->setText(W("Geen item gekozen"));
  }
  vullen_ = false;
}

// The one route for edits that can be undone. The function passed in changes a copy; if the JSON
// comes out the same, there is no undo step and no rebuild. It runs before this method returns, so
// callers may capture local variables by reference.
void TLabelOntwerpDialoog::Wijzigen(const std::function<void(rLabelLayout&)>& wijziging) {
  rLabelLayout nieuw = layout_;
  wijziging(nieuw);
  // A change that makes no printable layout (a label larger than its page
  // while the user is still typing) is kept: saving says what is wrong.
  if (LabelLayoutNaarJson(layout_) == LabelLayoutNaarJson(nieuw))
    return;
  // The old layout is copied before it is overwritten, and the new one is in place before the
  // push, because the first redo of the step does nothing.
  rLabelLayout voor = layout_;
  layout_ = nieuw;
  undo_->push(new TLayoutStap([this](const rLabelLayout& l) { Herstellen(l); }, std::move(voor), std::move(nieuw)));
  SceneOpbouwen();
  PaneelVullen();
  ItemPaneelVullen();
}

// Puts back a layout from the undo stack. It must not go through Wijzigen, which would push a new
// step in the middle of an undo or redo.
void TLabelOntwerpDialoog::Herstellen(const rLabelLayout& layout) {
  layout_ = layout;
  SceneOpbouwen();
  PaneelVullen();
  ItemPaneelVullen();
}

// Reads the whole page panel, whichever field changed, and stores it as one edit.
void TLabelOntwerpDialoog::PaginaUitPaneel() {
  if (vullen_)
    return;
  const QString formaat = pagina_->currentData().toString();
  const QString wachtrij = wachtrij_->currentData().toString();
  Wijzigen([&](rLabelLayout& l) {
    l.wachtrij = wachtrij;
    // Both are reset first, so that exactly one kind of page remains after the branches: the roll,
    // a named size or an own size.
    l.pagina.wachtrijMedia = false;
    l.pagina.formaat.clear();
    // Must be tested before the general case below, because this value begins with an asterisk
    // too.
    if (formaat == QLatin1String("*queue")) {
      l.pagina.wachtrijMedia = true;
    } else if (formaat.startsWith(QLatin1Char('*'))) {
      // A label size of the queue: one label on its own roll.
      const QStringList d = formaat.mid(1).split(QLatin1Char('x'));
      l.pagina.wachtrijMedia = true;
      // For *29x90 this reads 29 and 90; since 29 is less than 90 the label becomes 90 wide and 29
      // high, with pitches of 90 and 29. A missing part reads as 0.
      const QSizeF s(d.value(0).toDouble(), d.value(1).toDouble());
      // Read across, as address labels are.
      l.raster.label = s.width() < s.height() ? s.transposed() : s;
      l.raster.kolommen = l.raster.rijen = 1;
      l.raster.links = l.raster.boven = 0;
      l.raster.hPitch = l.raster.label.width();
      l.raster.vPitch = l.raster.label.height();
      // Leaves early because the spin boxes still show the previous label and grid; copying them
      // would overwrite the size just set.
      return;
    } else if (!formaat.isEmpty()) {
      l.pagina.formaat = formaat;
    } else {
      l.pagina.mm = QSizeF(paginaB_->value(), paginaH_->value());
    }
    l.pagina.liggend = stand_->currentIndex() == 1;
    l.raster.label = QSizeF(labelB_->value(), labelH_->value());
    l.raster.kolommen = kolommen_->value();
    l.raster.rijen = rijen_->value();
    l.raster.links = links_->value();
    l.raster.boven = boven_->value();
    l.raster.hPitch = hPitch_->value();
    l.raster.vPitch = vPitch_->value();
  });
}

// Writes all item fields at once, so each of them has to show the selected item's values before
// one is changed. ItemPaneelVullen sees to that after each selection and edit.
void TLabelOntwerpDialoog::ItemUitPaneel() {
  if (vullen_ || geselecteerd_ < 0)
    return;
  const int i = geselecteerd_;
  Wijzigen([&](rLabelLayout& l) {
    rLabelItem& it = l.items[i];
    it.vak = QRectF(x_->value(), y_->value(), b_->value(), h_->value());
    it.rotatie = rotatie_->currentIndex() * 90;
    if (it.soort == tLabelItemSoort::likTekst)
      it.tekst = tekst_->toPlainText();
    if (veld_->isEnabled())
      it.veld = veld_->currentText();
    it.barcode = static_cast<tLabelBarcode>(symbologie_->currentIndex());
    it.tekstOnder = tekstOnder_->isChecked();
    it.lettertype.punten = punten_->value();
    it.lettertype.vet = vet_->isChecked();
    // The panel offers horizontal alignment only. The vertical part is kept and joined with the
    // new choice: centred vertically and left becomes centred vertically and right for index 2.
    const Qt::Alignment v = it.uitlijning & Qt::AlignVertical_Mask;
    it.uitlijning = v | (uitlijning_->currentIndex() == 1   ? Qt::AlignHCenter
                         : uitlijning_->currentIndex() == 2 ? Qt::AlignRight
                                                            : Qt::AlignLeft);
    it.passen = static_cast<tLabelPassen>(passen_->currentIndex());
    it.lijndikte = lijndikte_->value();
    it.gevuld = gevuld_->isChecked();
  });
}

// An index outside the list clears the selection to -1. All boxes are repainted, since each one
// decides from geselecteerd_ whether it draws itself as chosen. Call it only after the scene
// matches the layout, because it looks up the box by the same index.
void TLabelOntwerpDialoog::Selecteren(int index) {
  geselecteerd_ = index >= 0 && index < layout_.items.size() ? index : -1;
  for (TLabelVak* v : vakken_)
    v->update();
  if (geselecteerd_ >= 0)
    View->ensureVisible(vakken_.at(geselecteerd_));
  ItemPaneelVullen();
}

// Gives the new item a starting box that fits the label where it can, with a minimum so that it
// can still be grabbed. On a label 50 mm wide a text gets 50 - 4 = 46 mm; on one of 6 mm it gets
// 5.
void TLabelOntwerpDialoog::ItemToevoegen(tLabelItemSoort soort, const QString& veld) {
  rLabelItem item;
  item.soort = soort;
  item.veld = veld;
  const QSizeF l = layout_.raster.label;
  switch (soort) {
    case tLabelItemSoort::likTekst:
      item.tekst = veld.isEmpty() ? W("Tekst") : QStringLiteral("\\%1:[%2]\\").arg(dataset_.Name, veld);
      item.vak = QRectF(2, 2, std::max(5.0, l.width() - 4), 6);
      break;
    case tLabelItemSoort::likVeld:
      item.vak = QRectF(2, 2, std::max(5.0, l.width() - 4), 6);
      break;
    case tLabelItemSoort::likBarcode:
      item.barcode = tLabelBarcode::lbCode39;
      // At most 60 by 20 mm and at least 5 by 5. A label of 100 by 50 mm gives 60 by 20, one of 40
      // by 15 mm gives 36 by 11.
      item.vak =
          QRectF(2, 2, std::max(5.0, std::min(60.0, l.width() - 4)), std::max(5.0, std::min(20.0, l.height() - 4)));
      break;
    case tLabelItemSoort::likAfbeelding:
      item.vak = QRectF(2, 2, 15, 15);
      break;
    case tLabelItemSoort::likLijn:
      item.vak = QRectF(2, 2, std::max(5.0, l.width() - 4), 1);
      break;
    case tLabelItemSoort::likRechthoek:
      item.vak = QRectF(1, 1, std::max(2.0, l.width() - 2), std::max(2.0, l.height() - 2));
      break;
  }
  // At the maximum number of items nothing is added and the selection stays as it was.
  if (layout_.items.size() >= kLabelMaxItems)
    return;
  Wijzigen([&](rLabelLayout& l2) { l2.items.append(item); });
  Selecteren(static_cast<int>(layout_.items.size()) - 1);
}

void TLabelOntwerpDialoog::ItemVerwijderen() {
  if (geselecteerd_ < 0)
    return;
  const int i = geselecteerd_;
  Wijzigen([i](rLabelLayout& l) { l.items.removeAt(i); });
  // The item that moved up into the gap is selected, so Delete can be pressed repeatedly. With
  // three items, removing index 1 selects 1 again and removing index 2 selects 1; when none is
  // left the result is -1.
  Selecteren(std::min(i, static_cast<int>(layout_.items.size()) - 1));
}

// Moves the selected item by millimetres and keeps its size. There is no limit at the label's
// edge, so an item can be pushed over it.
void TLabelOntwerpDialoog::Verplaatsen(double dx, double dy) {
  if (geselecteerd_ < 0)
    return;
  const int i = geselecteerd_;
  Wijzigen([&](rLabelLayout& l) {
    QRectF& v = l.items[i].vak;
    v.moveTo(Afgerond(v.x() + dx), Afgerond(v.y() + dy));
  });
}

void TLabelOntwerpDialoog::Vergroten(double dw, double dh) {
  if (geselecteerd_ < 0)
    return;
  const int i = geselecteerd_;
  Wijzigen([&](rLabelLayout& l) {
    QRectF& v = l.items[i].vak;
    // A size never drops below 0.1 mm: a height of 0.5 less a step of 1 would be -0.5 and becomes
    // 0.1.
    v.setSize(QSizeF(std::max(0.1, Afgerond(v.width() + dw)), std::max(0.1, Afgerond(v.height() + dh))));
  });
}

void TLabelOntwerpDialoog::VakVerplaatst(int index, const QRectF& mm) {
  Wijzigen([&](rLabelLayout& l) { l.items[index].vak = mm; });
}

// Handles the keys of the label view. Returning true keeps a key from the view, which would scroll
// on the arrows; whatever is not handled goes on to the base class.
bool TLabelOntwerpDialoog::eventFilter(QObject* object, QEvent* event) {
  if (object == View && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    // An arrow key steps 1 mm, or 0.1 mm with Shift. Ctrl changes the size instead of the
    // position, and the two can be combined.
    const double stap = k->modifiers() & Qt::ShiftModifier ? 0.1 : 1.0;
    const bool formaat = k->modifiers() & Qt::ControlModifier;
    switch (k->key()) {
      case Qt::Key_Left:
        formaat ? Vergroten(-stap, 0) : Verplaatsen(-stap, 0);
        return true;
      case Qt::Key_Right:
        formaat ? Vergroten(stap, 0) : Verplaatsen(stap, 0);
        return true;
      case Qt::Key_Up:
        formaat ? Vergroten(0, -stap) : Verplaatsen(0, -stap);
        return true;
      case Qt::Key_Down:
        formaat ? Vergroten(0, stap) : Verplaatsen(0, stap);
        return true;
      case Qt::Key_Delete:
        ItemVerwijderen();
        return true;
      case Qt::Key_Tab:
      case Qt::Key_Backtab: {
        // Tab walks the items; past the last one it leaves the label.
        const bool terug = k->key() == Qt::Key_Backtab;
        const int volgende = geselecteerd_ + (terug ? -1 : 1);
        // With three items, Tab goes from none to 0, 1 and 2; the next would be 3, so false is
        // returned and the focus moves on. Shift+Tab leaves in the same way from item 0 or when
        // nothing is selected.
        if (volgende >= 0 && volgende < layout_.items.size() && !(geselecteerd_ < 0 && terug)) {
          Selecteren(geselecteerd_ < 0 ? 0 : volgende);
          return true;
        }
        if (geselecteerd_ < 0 && !terug && !layout_.items.isEmpty()) {
          Selecteren(0);
          return true;
        }
        return false;
      }
      default:
        break;
    }
    if (k->matches(QKeySequence::Undo)) {
      undo_->undo();
      return true;
    }
  }
  return TBaseForm::eventFilter(object, event);
}

// Renders at most one sheet to a temporary PDF and turns its first page into an image. A null
// image is returned when rendering or loading fails.
QImage TLabelOntwerpDialoog::Voorbeeld(int dpi) {
  // Declared before the document, so it is destroyed after it: the PDF is let go before the folder
  // is removed.
  QTemporaryDir map;
  const QString pdf = map.path() + QStringLiteral("/voorbeeld.pdf");
  {
    // The inner block ends the writer's life before the PDF is loaded, so the file is finished and
    // closed by then.
    QPdfWriter w(pdf);
    rLabelRenderOpties o;
    o.bestandPad = ExpandCompanyFolderMacro;
    o.veldnamenAlsVoorbeeld = true;
    o.maxVellen = 1;
    QString fout;
    if (!LabelsRenderen(layout_, dataset_, w, {}, &fout, o))
      return {};
  }
  QPdfDocument doc;
  if (doc.load(pdf) != QPdfDocument::Error::None || doc.pageCount() < 1)
    return {};
  // PDF sizes are in points, 72 to the inch. An A4 page of 595 by 842 points at 150 dpi becomes
  // 1239 by 1754 pixels, with fractions cut off.
  const QSizeF punten = doc.pagePointSize(0);
  return doc.render(
      0, QSize(static_cast<int>(punten.width() * dpi / 72.0), static_cast<int>(punten.height() * dpi / 72.0)));
}

// The layout is checked first, so the user gets the reason as a message instead of an empty
// preview.
void TLabelOntwerpDialoog::VoorbeeldTonen() {
  const QString fout = LabelLayoutControle(layout_);
  if (!fout.isEmpty()) {
    ShowMessageDialog(QString(), 32091, QFileInfo(pad_).fileName(), fout, kMsgWaarschuwing);
    return;
  }
  QDialog venster(this);
  venster.setObjectName(QStringLiteral("LabelVoorbeeld"));
  venster.setWindowTitle(W("Voorbeeld"));
  auto* l = new QVBoxLayout(&venster);
  auto* scroll = new QScrollArea;
  auto* beeld = new QLabel;
  // Set before the label goes into the scroll area, which sizes its widget from the size hint at
  // that moment.
  beeld->setPixmap(QPixmap::fromImage(Voorbeeld()));
  scroll->setWidget(beeld);
  l->addWidget(scroll);
  auto* knoppen = new QDialogButtonBox(QDialogButtonBox::Close);
  connect(knoppen, &QDialogButtonBox::rejected, &venster, &QDialog::reject);
  l->addWidget(knoppen);
  venster.resize(700, 600);
  Presenter().ShowModalForm(venster);
}

// Printing takes the path and not the layout in memory, so a failed save stops it; otherwise the
// paper would show an older state than the screen.
void TLabelOntwerpDialoog::Afdrukken() {
  // What is printed is what is saved: the layout file and the kind's rows.
  if (Gewijzigd() && !Opslaan())
    return;
  if (DataMod_Print)
    DataMod_Print->PrintLabelVrij(layout_.soort, pad_);
}

bool TLabelOntwerpDialoog::Opslaan() {
  return OpslaanAls(pad_);
}

// Only a successful write changes the current path, the saved state and the title. After a failure
// the dialog still counts as changed and keeps its old file. The undo stack is left alone, so
// steps from before the save can still be undone.
bool TLabelOntwerpDialoog::OpslaanAls(const QString& pad) {
  QString fout;
  if (!LabelLayoutSchrijven(pad, layout_, &fout)) {
    ShowMessageDialog(QString(), kMsgNietOpgeslagen, QFileInfo(pad).fileName(), fout, kMsgWaarschuwing);
    return false;
  }
  pad_ = pad;
  opgeslagen_ = LabelLayoutNaarJson(layout_);
  setWindowTitle(W("Label ontwerpen") + QStringLiteral(" - ") + QFileInfo(pad).fileName());
  return true;
}

// Tells whether the dialog may close. An answer other than yes lets it close without saving; after
// yes it depends on the save, so a failed write keeps the dialog and the work in it.
bool TLabelOntwerpDialoog::VraagOpslaan() {
  if (!Gewijzigd())
    return true;
  if (ShowMessageDialog(QString(), kMsgOpslaanVraag, QFileInfo(pad_).fileName(), QString(), kMsgJaNee) != kMrYes)
    return true;  // dropped
  return Opslaan();
}

// The close button ends up here, so it too asks about unsaved changes before the dialog goes away.
void TLabelOntwerpDialoog::reject() {
  if (VraagOpslaan())
    TBaseForm::reject();
}

}  // namespace brevanto
