#include "platform/ui/U_GridTableView.h"

#include "platform/db/U_DataSet.h"
#include "platform/db/U_DataSetModel.h"

#include "platform/base/U_PlatformHooks.h"
#include "platform/db/U_DbError.h"
#include "platform/db/U_DbText.h"
#include "platform/ui/U_GridNieuweRij.h"
#include "platform/ui/U_GridTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHoverEvent>
#include <QIdentityProxyModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <functional>
#include <utility>

namespace brevanto {

namespace {

QString Sleutel(const QString& veld) {
  return veld.toLower();
}

// The light of the row under the mouse: the selection's colour, faint.
QColor HotKleur(const QWidget& view) {
  QColor kleur = view.palette().color(QPalette::Highlight);
  kleur.setAlpha(48);
  return kleur;
}

// Draws a cell with the alignment the user gave its column, its text
// wrapped when the column wraps, and lit when its row is under the mouse.
class TUitlijning : public QStyledItemDelegate {
 public:
  TUitlijning(const QHash<QString, Qt::Alignment>& uitlijning, const TcxGridDBTableView& view)
      : QStyledItemDelegate(const_cast<TcxGridDBTableView*>(&view)), uitlijning_(uitlijning), view_(view) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QString veld = view_.FieldOfColumn(index.column());
    const auto eigen = uitlijning_.constFind(Sleutel(veld));
    if (eigen != uitlijning_.constEnd())
      option->displayAlignment = *eigen | Qt::AlignVCenter;
    if (view_.ColumnWordWrap(veld) && !view_.IsGroupRow(index.row())) {
      option->features |= QStyleOptionViewItem::WrapText;
      option->textElideMode = Qt::ElideNone;
    }
    // The whole row under the mouse is lit, not the one cell the item view
    // would light; with hot tracking off, none.
    if (view_.HotTrack() && index.row() == view_.HotRow()) {
      option->state |= QStyle::State_MouseOver;
      if (!(option->state & QStyle::State_Selected))
        option->backgroundBrush = HotKleur(view_);
    } else {
      option->state &= ~QStyle::State_MouseOver;
    }
  }

  // A cell inside a group row's caption draws the caption laid out over the
  // whole span, clipped to its own rectangle: every cell of the span can be
  // repainted alone and the caption stays whole.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect span = view_.IsGroupRow(index.row()) ? view_.GroupCaptionRect(index.row()) : QRect();
    if (span.isEmpty() || option.rect.left() < span.left() || option.rect.right() > span.right()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem over(option);
    over.rect = QRect(span.left(), option.rect.top(), span.width(), option.rect.height());
    painter->save();
    painter->setClipRect(option.rect, Qt::IntersectClip);
    QStyledItemDelegate::paint(painter, over, index.sibling(index.row(), view_.GroupCaptionColumn()));
    painter->restore();
  }

 private:
  const QHash<QString, Qt::Alignment>& uitlijning_;
  const TcxGridDBTableView& view_;
};

QString UitlijningTekst(Qt::Alignment a) {
  if (a & Qt::AlignRight)
    return QStringLiteral("right");
  if (a & Qt::AlignHCenter)
    return QStringLiteral("center");
  return QStringLiteral("left");
}

bool UitlijningUitTekst(const QString& tekst, Qt::Alignment& a) {
  if (tekst == QLatin1String("left"))
    a = Qt::AlignLeft;
  else if (tekst == QLatin1String("right"))
    a = Qt::AlignRight;
  else if (tekst == QLatin1String("center"))
    a = Qt::AlignHCenter;
  else
    return false;
  return true;
}

// The dataset's rows as the view shows them, editable where the view
// allows: the value typed goes into the row's field.
class TCellen : public QIdentityProxyModel {
 public:
  explicit TCellen(TcxGridDBTableView& view) : QIdentityProxyModel(&view), view_(view) {}
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QIdentityProxyModel::flags(index);
    if (index.isValid() && view_.CanEdit(index.column()))
      f |= IsVinkje(index) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid())
      return false;
    if (role == Qt::CheckStateRole && IsVinkje(index))
      return view_.WriteCell(index.row(), index.column(), value.toInt() == Qt::Checked);
    if (role != Qt::EditRole)
      return false;
    return view_.WriteCell(index.row(), index.column(), value);
  }
  // A Boolean field shows as a check box, without a text.
  QVariant data(const QModelIndex& index, int role) const override {
    if (IsVinkje(index)) {
      if (role == Qt::DisplayRole)
        return {};
      if (role == Qt::CheckStateRole) {
        const QVariant waarde = QIdentityProxyModel::data(index, Qt::EditRole);
        return waarde.isValid() && waarde.toBool() ? Qt::Checked : Qt::Unchecked;
      }
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  bool IsVinkje(const QModelIndex& index) const {
    const TDataSetModel* model = view_.Model();
    const TField* veld = model ? model->FieldOfColumn(index.column()) : nullptr;
    return veld != nullptr && veld->DataType() == ftBoolean;
  }

 public:
 private:
  TcxGridDBTableView& view_;
};

void Melding(QWidget*, const QString& tekst) {
  PlatformWarning(tekst);
}

// Runs what the user asked of the dataset: false when one of its own rules
// refused (and said why) or it failed (said here).
template <typename F>
bool Gedaan(QWidget* w, F&& werk) {
  try {
    werk();
    return true;
  } catch (const EAbort&) {
    return false;
  } catch (const EDatabaseError& e) {
    Melding(w, e.Message());
    return false;
  }
}

// The kinds of totals as the layout text names them, and their captions.
constexpr struct {
  TDataSet::tAggregate kind;
  const char* naam;
  tGridText tekst;
} kTotalen[] = {{TDataSet::agNone, "none", gtNone},    {TDataSet::agSum, "sum", gtSum},
                {TDataSet::agMin, "min", gtMin},       {TDataSet::agMax, "max", gtMax},
                {TDataSet::agCount, "count", gtCount}, {TDataSet::agAverage, "average", gtAverage}};

QString TotaalNaam(TDataSet::tAggregate kind) {
  for (const auto& t : kTotalen)
    if (t.kind == kind)
      return QString::fromLatin1(t.naam);
  return {};
}

bool TotaalUitNaam(const QString& naam, TDataSet::tAggregate& kind) {
  for (const auto& t : kTotalen)
    if (naam == QLatin1String(t.naam)) {
      kind = t.kind;
      return true;
    }
  return false;
}

// The menu of totals of a column (the footer's, a group footer's): the
// kinds that fit the column, the one shown now checked.
std::unique_ptr<QMenu> TotalenMenu(QWidget* ouder, const char* naam, TDataSet::tAggregate nu,
                                   const std::function<bool(TDataSet::tAggregate)>& kan,
                                   const std::function<void(TDataSet::tAggregate)>& zet) {
  auto menu = std::make_unique<QMenu>(ouder);
  menu->setObjectName(QString::fromLatin1(naam));
  for (const auto& t : kTotalen) {
    QAction* a = menu->addAction(GridText(t.tekst));
    a->setCheckable(true);
    a->setChecked(t.kind == nu);
    a->setEnabled(kan(t.kind));
    const TDataSet::tAggregate kind = t.kind;
    QObject::connect(a, &QAction::triggered, ouder, [zet, kind] { zet(kind); });
  }
  return menu;
}

QJsonArray TotalenTekst(const QHash<QString, TDataSet::tAggregate>& totalen, const QStringList& velden) {
  QJsonArray uit;
  for (const QString& veld : velden) {
    const auto t = totalen.constFind(veld.toLower());
    if (t != totalen.constEnd() && *t != TDataSet::agNone)
      uit.append(QJsonObject{{QStringLiteral("field"), veld}, {QStringLiteral("kind"), TotaalNaam(*t)}});
  }
  return uit;
}

}  // namespace

// Where the view's viewport starts within a strip laid out beside the view
// (the strip and the view share a parent): columns stand in the strip where
// they stand in the view.
int KolomVerschuiving(const QWidget& strip, const TcxGridDBTableView& view) {
  return view.viewport()->mapTo(&view, QPoint()).x() - (strip.x() - view.x());
}

// A search text in its parts: words, "quoted phrases", and either with a
// leading "-" for what must not occur.
struct rZoekTerm {
  QString tekst;
  bool niet = false;
};

QList<rZoekTerm> ZoekTermen(const QString& tekst) {
  QList<rZoekTerm> termen;
  int i = 0;
  const int n = static_cast<int>(tekst.size());
  while (i < n) {
    while (i < n && tekst[i].isSpace())
      ++i;
    if (i >= n)
      break;
    rZoekTerm t;
    if (tekst[i] == QLatin1Char('-') && i + 1 < n && !tekst[i + 1].isSpace()) {
      t.niet = true;
      ++i;
    }
    if (tekst[i] == QLatin1Char('"')) {
      const int eind = static_cast<int>(tekst.indexOf(QLatin1Char('"'), i + 1));
      t.tekst = tekst.mid(i + 1, eind < 0 ? -1 : eind - i - 1);
      i = eind < 0 ? n : eind + 1;
    } else {
      const int begin = i;
      while (i < n && !tekst[i].isSpace())
        ++i;
      t.tekst = tekst.mid(begin, i - begin);
    }
    if (!t.tekst.trimmed().isEmpty())
      termen << t;
  }
  return termen;
}

// A field as a condition names it: the dataset's own name, in brackets.
QString VeldInVoorwaarde(const TField& veld) {
  return QLatin1Char('[') + veld.FieldName() + QLatin1Char(']');
}

const QStringList& Vergelijkingen() {
  static const QStringList ops{QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                               QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("=")};
  return ops;
}

bool Filterbaar(const TField* veld) {
  return GridFilterFieldAllowed(veld);
}

// The small "×" button of a strip that removes what the strip shows.
QToolButton* WegKnop(QWidget* strip, const char* naam) {
  auto* knop = new QToolButton(strip);
  knop->setObjectName(QString::fromLatin1(naam));
  knop->setText(QStringLiteral("\u00D7"));
  knop->setAutoRaise(true);
  return knop;
}

// Hears the dataset's rows change, for the totals.
class TcxGridDBTableView::TVolger : public TDataLink {
 public:
  TVolger(TcxGridDBTableView& view, TDataSet* ds) : view_(view), ds_(ds) {
    if (ds_)
      ds_->AddLink(this);
  }
  ~TVolger() override {
    if (ds_)
      ds_->RemoveLink(this);
  }
  void ActiveChanged(TDataSet&) override { view_.PlanTotalen(); }
  void DataSetChanged(TDataSet&) override { view_.PlanTotalen(); }
  void RecordWritten(TDataSet&, const TDbRow&, const TDbRow*) override { view_.PlanTotalen(); }
  void DataSetDestroyed(TDataSet&) override {
    ds_ = nullptr;
    view_.DataSetWeg();
  }

 private:
  TcxGridDBTableView& view_;
  TDataSet* ds_;
};

// The footer: each column's total under it, moving with the columns; its
// context menu chooses the total of the column under the mouse.
class TcxGridDBTableView::TVoet : public QWidget {
 public:
  explicit TVoet(TcxGridDBTableView& view) : QWidget(&view), view_(view) {
    setObjectName(QStringLiteral("Footer"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    QHeaderView* kop = view.horizontalHeader();
    connect(kop, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(kop, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
    connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
  }
  QSize sizeHint() const override { return {100, fontMetrics().height() + 8}; }

  // The column under a point of the footer (logical), -1 when none.
  int KolomBij(int x) const { return view_.horizontalHeader()->logicalIndexAt(x - Verschuiving()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, 0, width(), 0);
    p.setPen(palette().color(QPalette::ButtonText));
    const QHeaderView* kop = view_.horizontalHeader();
    for (int v = 0; v < kop->count(); ++v) {
      const int c = kop->logicalIndex(v);
      if (kop->isSectionHidden(c))
        continue;
      const QString veld = view_.FieldOfColumn(c);
      const QString tekst = view_.FooterText(veld);
      if (tekst.isEmpty())
        continue;
      const QRect vak(kop->sectionViewportPosition(c) + Verschuiving() + 4, 1, kop->sectionSize(c) - 8, height() - 2);
      p.drawText(vak, static_cast<int>(view_.ColumnAlignment(veld) | Qt::AlignVCenter),
                 fontMetrics().elidedText(tekst, Qt::ElideRight, vak.width()));
    }
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    const QString veld = view_.FieldOfColumn(KolomBij(event->pos().x()));
    if (veld.isEmpty())
      return;
    TotalenMenu(
        this, "FooterMenu", view_.Summary(veld),
        [this, veld](TDataSet::tAggregate k) { return view_.CanSummarize(veld, k); },
        [this, veld](TDataSet::tAggregate k) { view_.SetSummary(veld, k); })
        ->exec(event->globalPos());
  }

 private:
  int Verschuiving() const { return KolomVerschuiving(*this, view_); }
  TcxGridDBTableView& view_;
};

// The rows grouped on a list of fields, each level in its own order: a group
// row per value of a level within its outer group, counted (and totalled) by
// the engine a page of groups at a time; an opened group shows its inner
// groups, or at the last level its rows, read a page at a time by key as
// they come into view. The model holds the groups shown so far in the order
// shown; as the view scrolls on, the next page is read. ExpandAll and
// CollapseAll set what every group not opened or closed by hand is: nothing
// is read for them until they come into view.
class TcxGridDBTableView::TGroepen : public QAbstractTableModel {
 public:
  static constexpr int kPagina = 64;

  struct rGroep {
    int niveau = -1;  // -1: the root, above the outermost level
    TDbValue sleutel;
    qint64 rijen = 0;
    QList<TDbValue> totalen;
    rGroep* ouder = nullptr;
    // Opened or closed by hand; else as ExpandAll or CollapseAll left them.
    bool eigen = false;
    bool open = false;
    std::vector<std::unique_ptr<rGroep>> groepen;  // the inner groups read so far
    bool meer = true;                              // inner groups beyond them
    std::vector<TDbRow> gelezen;                   // at the last level: the rows read so far
    bool alles = false;
  };
  enum tSoort : std::uint8_t { rsKop, rsRij, rsVoet };
  // What a model row is: a group's row, one of its rows, or its footer.
  struct rRegel {
    rGroep* groep = nullptr;
    tSoort soort = rsKop;
    qint64 i = -1;  // the row in the group (rsRij)
  };

  TGroepen(TcxGridDBTableView& view, const QList<TGroupLevel>& niveaus) : view_(view), ds_(*view.DataSet()) {
    for (const TGroupLevel& n : niveaus)
      niveaus_.push_back({ds_.FindField(n.field)->Index(), n.descending});
    Laden();
  }

  // Reads the groups again (the rows changed); groups opened or closed by
  // hand stay so, as far down as the view had shown them.
  void Laden() {
    beginResetModel();
    const qint64 tot = std::max<qint64>(kPagina, totaal_);
    wortel_ = std::make_unique<rGroep>();
    wortel_->open = wortel_->eigen = true;
    stukken_.clear();
    totaal_ = 0;
    meer_ = false;
    velden_.clear();
    // The group totals are made only while the group footers show.
    metTotalen_ = view_.ShowGroupFooters;
    totalen_ = metTotalen_ ? view_.AggregatesOf(view_.groupSummaries_, &velden_) : QList<TDataSet::TAggregate>();
    try {
      // A closed dataset, or one whose rows a callback decides on, has none.
      if (ds_.Active() && ds_.CanAggregate())
        Zetten(Bouwen(tot, {}));
      else
        wortel_->meer = false;
    } catch (...) {
      wortel_ = std::make_unique<rGroep>();
      stukken_.clear();
      totaal_ = 0;
      meer_ = false;
      endResetModel();
      throw;
    }
    endResetModel();
  }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(std::min<qint64>(totaal_, INT_MAX));
  }
  // A row of an opened group is edited in place when the view allows it.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && Regel(index.row()).soort == rsRij && Regel(index.row()).groep != nullptr &&
        view_.CanEdit(index.column()))
      f |= Qt::ItemIsEditable;
    return f;
  }
  // An edited cell goes to its record, which is posted at once: the rows
  // under a group are read again after every change, so no record stays in
  // edit while the user moves on.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || role != Qt::EditRole || !view_.CanEdit(index.column()))
      return false;
    const rRegel r = Regel(index.row());
    const TDbRow* rij = r.groep && r.soort == rsRij ? Rij(*r.groep, r.i) : nullptr;
    TField* veld = view_.Model()->FieldOfColumn(index.column());
    if (rij == nullptr || veld == nullptr)
      return false;
    const TDbRow plek = *rij;
    const bool goed = Gedaan(&view_, [&] {
      ds_.GotoRow(plek);
      ds_.Edit();
      try {
        veld->SetAsVariant(value);
        ds_.Post();
      } catch (...) {
        ds_.Cancel();
        throw;
      }
    });
    r.groep->gelezen.clear();
    r.groep->alles = false;
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return goed;
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() || !view_.Model() ? 0 : view_.Model()->columnCount();
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    return view_.Model() ? view_.Model()->headerData(section, o, role) : QVariant();
  }
  bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && meer_; }
  void fetchMore(const QModelIndex& parent) override {
    if (parent.isValid() || !meer_)
      return;
    rOpbouw verder = Bouwen(totaal_ + kPagina, grens_);
    if (verder.totaal <= totaal_) {
      meer_ = verder.meer;
      return;
    }
    beginInsertRows({}, rowCount(), static_cast<int>(std::min<qint64>(verder.totaal, INT_MAX)) - 1);
    Zetten(std::move(verder));
    endInsertRows();
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid())
      return {};
    const rRegel r = Regel(index.row());
    if (r.groep == nullptr)
      return {};
    const TField* veld = view_.Model()->FieldOfColumn(index.column());
    if (r.soort != rsRij) {  // a group row or a group footer
      if (role == Qt::FontRole && r.soort == rsKop) {
        QFont f = view_.font();
        f.setBold(true);
        return f;
      }
      if (role == Qt::BackgroundRole)
        return view_.palette().alternateBase();
      if (role == Qt::TextAlignmentRole && r.soort == rsVoet)
        return view_.Model()->data(view_.Model()->index(0, index.column()), role);
      if (role == Qt::DisplayRole)
        return r.soort == rsKop ? Tekst(*r.groep, veld) : Totaal(*r.groep, veld);
      return {};
    }
    if (role == Qt::TextAlignmentRole)
      return view_.Model()->data(view_.Model()->index(0, index.column()), role);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
      return {};
    const TDbRow* rij = Rij(*r.groep, r.i);
    if (!rij || !veld)
      return {};
    const TDbValue& v = (*rij)[veld->Index()];
    return role == Qt::EditRole ? v.ToVariant() : QVariant(TDataSetModel::DisplayText(*veld, v));
  }

  // The caption of a group row in the first column shown (indented by its
  // level), its totals in their columns.
  QString Tekst(const rGroep& groep, const TField* veld) const {
    if (veld == nullptr)
      return {};
    if (view_.Model()->FieldOfColumn(view_.GroupCaptionColumn()) == veld)
      return QString(groep.niveau * 4, QLatin1Char(' ')) +
             (Open(groep) ? QStringLiteral("\u25BE ") : QStringLiteral("\u25B8 ")) +
             GroupCaption(ds_.Fields(niveaus_[static_cast<size_t>(groep.niveau)].veld), groep.sleutel, groep.rijen);
    return Totaal(groep, veld);
  }
  QString Totaal(const rGroep& groep, const TField* veld) const {
    if (veld == nullptr)
      return {};
    const int t = velden_.indexOf(veld->FieldName().toLower());
    if (t < 0 || t >= groep.totalen.size())
      return {};
    return SummaryText(totalen_[t].kind, veld, groep.totalen[t]);
  }

  rRegel Regel(qint64 rij) const {
    if (rij < 0 || rij >= totaal_)
      return {};
    const auto na = std::upper_bound(stukken_.begin(), stukken_.end(), rij,
                                     [](qint64 r, const rStuk& s) { return r < s.begin; });
    const rStuk& s = *(na - 1);
    return {s.groep, s.soort, s.soort == rsRij ? rij - s.begin : -1};
  }

  const TDbRow* Rij(rGroep& groep, qint64 i) const {
    while (static_cast<qint64>(groep.gelezen.size()) <= i && !groep.alles) {
      const TDbRow* van = groep.gelezen.empty() ? nullptr : &groep.gelezen.back();
      TDataSet::TRowBatch b = ds_.PeekGroupRows(Binnen(groep), van, true, kPagina);
      groep.alles = b.reachedEnd || b.rows.empty();
      for (auto& r : b.rows)
        groep.gelezen.push_back(std::move(r));
    }
    return i < static_cast<qint64>(groep.gelezen.size()) ? &groep.gelezen[static_cast<size_t>(i)] : nullptr;
  }

  bool Open(const rGroep& g) const { return g.eigen ? g.open : alleOpen_; }

  // Opens or closes the group of a group row: the rows before it stay, the
  // groups shown after it are shown again (their inner groups as read), and
  // an opened group shows a page of what it holds at once.
  void Openen(qint64 rij, bool open) {
    const rRegel r = Regel(rij);
    if (r.groep == nullptr || r.soort != rsKop || Open(*r.groep) == open)
      return;
    r.groep->eigen = true;
    r.groep->open = open;
    Onthouden(*r.groep);
    if (r.groep->rijen == 0)
      return;
    NaRij(rij, Bouwen(rij + 1 + (open ? kPagina : 0), grens_));
  }

  // Every group open, or closed, but those opened or closed by hand after.
  void AllesOpen(bool open) {
    beginResetModel();
    alleOpen_ = open;
    eigen_.clear();
    std::function<void(rGroep&)> vergeten = [&](rGroep& g) {
      g.eigen = false;
      for (auto& k : g.groepen)
        vergeten(*k);
    };
    for (auto& k : wortel_->groepen)
      vergeten(*k);
    try {
      Zetten(Bouwen(kPagina, {}));
    } catch (...) {
      stukken_.clear();
      totaal_ = 0;
      meer_ = false;
      endResetModel();
      throw;
    }
    endResetModel();
  }

  int Niveau(qint64 rij) const {
    const rRegel r = Regel(rij);
    return r.groep != nullptr && r.soort != rsRij ? r.groep->niveau : -1;
  }
  // Whether the groups were read with their totals.
  bool MetTotalen() const { return metTotalen_; }

 private:
  struct rNiveau {
    int veld;
    bool aflopend;
  };
  struct rStuk {  // a run of model rows
    rGroep* groep;
    tSoort soort;
    qint64 begin;
  };
  struct rOpbouw {
    std::vector<rStuk> stukken;
    qint64 totaal = 0;
    bool meer = false;
    std::vector<int> grens;  // the place of the last group row shown
  };

  // The values of the group and of its outer groups.
  QList<TDataSet::TFieldValue> Binnen(const rGroep& groep) const {
    QList<TDataSet::TFieldValue> binnen;
    for (const rGroep* g = &groep; g != nullptr && g->niveau >= 0; g = g->ouder)
      binnen.prepend({niveaus_[static_cast<size_t>(g->niveau)].veld, g->sleutel});
    return binnen;
  }
  QList<TDbValue> Pad(const rGroep& groep) const {
    QList<TDbValue> pad;
    for (const rGroep* g = &groep; g != nullptr && g->niveau >= 0; g = g->ouder)
      pad.prepend(g->sleutel);
    return pad;
  }
  // A group opened or closed by hand stays so when the groups are read again.
  void Onthouden(const rGroep& groep) {
    const QList<TDbValue> pad = Pad(groep);
    for (auto& e : eigen_)
      if (e.first == pad) {
        e.second = groep.open;
        return;
      }
    eigen_.append({pad, groep.open});
  }

  // The next page of inner groups of a group.
  void LeesGroepen(rGroep& g) {
    const size_t n = static_cast<size_t>(g.niveau + 1);
    const TDbValue laatste = g.groepen.empty() ? TDbValue() : g.groepen.back()->sleutel;
    std::vector<TDataSet::TGroupRow> gelezen =
        ds_.Groups(niveaus_[n].veld, niveaus_[n].aflopend, Binnen(g), g.groepen.empty() ? nullptr : &laatste, kPagina,
                   totalen_);
    g.meer = static_cast<int>(gelezen.size()) == kPagina;
    for (auto& r : gelezen) {
      auto k = std::make_unique<rGroep>();
      k->niveau = static_cast<int>(n);
      k->sleutel = std::move(r.key);
      k->rijen = r.count;
      k->totalen = std::move(r.values);
      k->ouder = &g;
      if (!eigen_.isEmpty()) {
        const QList<TDbValue> pad = Pad(*k);
        for (const auto& e : eigen_)
          if (e.first == pad) {
            k->eigen = true;
            k->open = e.second;
          }
      }
      g.groepen.push_back(std::move(k));
    }
  }

  // The rows shown, from the first, at least tot of them and at least up to
  // the group row at grens; stops at a group row after that.
  rOpbouw Bouwen(qint64 tot, const std::vector<int>& grens) {
    rOpbouw uit;
    std::vector<int> pad;
    const size_t laatste = niveaus_.size() - 1;
    const bool voeten = metTotalen_ && !totalen_.isEmpty();
    std::function<bool(rGroep&)> loop = [&](rGroep& g) {
      for (size_t i = 0;; ++i) {
        pad.push_back(static_cast<int>(i));
        if (uit.totaal >= tot && std::lexicographical_compare(grens.begin(), grens.end(), pad.begin(), pad.end())) {
          uit.meer = true;
          return false;
        }
        if (i == g.groepen.size() && g.meer)
          LeesGroepen(g);
        if (i >= g.groepen.size()) {
          pad.pop_back();
          return true;
        }
        rGroep& k = *g.groepen[i];
        uit.stukken.push_back({&k, rsKop, uit.totaal++});
        uit.grens = pad;
        if (Open(k) && k.rijen > 0) {
          if (static_cast<size_t>(k.niveau) == laatste) {
            uit.stukken.push_back({&k, rsRij, uit.totaal});
            uit.totaal += k.rijen;
          } else if (!loop(k)) {
            return false;
          }
          if (voeten)
            uit.stukken.push_back({&k, rsVoet, uit.totaal++});
        }
        pad.pop_back();
      }
    };
    loop(*wortel_);
    return uit;
  }
  void Zetten(rOpbouw&& b) {
    stukken_ = std::move(b.stukken);
    totaal_ = b.totaal;
    meer_ = b.meer;
    grens_ = std::move(b.grens);
  }
  // The rows after a group row are those of the new build.
  void NaRij(qint64 rij, rOpbouw&& b) {
    if (totaal_ > rij + 1) {
      beginRemoveRows({}, static_cast<int>(rij) + 1, rowCount() - 1);
      const auto na = std::upper_bound(stukken_.begin(), stukken_.end(), rij,
                                       [](qint64 r, const rStuk& s) { return r < s.begin; });
      stukken_.erase(na, stukken_.end());
      totaal_ = rij + 1;
      endRemoveRows();
    }
    if (b.totaal > rij + 1) {
      beginInsertRows({}, static_cast<int>(rij) + 1, static_cast<int>(std::min<qint64>(b.totaal, INT_MAX)) - 1);
      Zetten(std::move(b));
      endInsertRows();
    } else {
      Zetten(std::move(b));
    }
    emit dataChanged(index(static_cast<int>(rij), 0), index(static_cast<int>(rij), columnCount() - 1));
  }

  TcxGridDBTableView& view_;
  TDataSet& ds_;
  std::vector<rNiveau> niveaus_;
  std::unique_ptr<rGroep> wortel_ = std::make_unique<rGroep>();
  bool alleOpen_ = false;
  QList<QPair<QList<TDbValue>, bool>> eigen_;  // groups opened or closed by hand, by their values
  bool metTotalen_ = false;
  std::vector<rStuk> stukken_;
  qint64 totaal_ = 0;
  bool meer_ = false;
  std::vector<int> grens_;
  QList<TDataSet::TAggregate> totalen_;
  QStringList velden_;
};

// The group-by box: the prompt, or the field the rows are grouped on with a
// button that ends the grouping.
class TcxGridDBTableView::TGroepVak : public QWidget {
 public:
  explicit TGroepVak(TcxGridDBTableView& view) : QWidget(&view), view_(view) {
    setObjectName(QStringLiteral("GroupByBox"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* rij = new QHBoxLayout(this);
    rij->setContentsMargins(6, 4, 6, 4);
    tekst_ = new QLabel(this);
    tekst_->setObjectName(QStringLiteral("GroupByBoxText"));
    opheffen_ = WegKnop(this, "GroupByBoxRemove");
    connect(opheffen_, &QToolButton::clicked, this, [this] { view_.GroupBy(QString()); });
    rij->addWidget(tekst_);
    rij->addWidget(opheffen_);
    rij->addStretch(1);
    Bijwerken();
  }
  void Bijwerken() {
    // The levels outermost first, each with its order.
    QStringList namen;
    for (const TGroupLevel& n : view_.GroupLevels())
      if (const TField* f = view_.DataSet() ? view_.DataSet()->FindField(n.field) : nullptr)
        namen << f->DisplayLabel() + (n.descending ? QStringLiteral(" \u25BC") : QStringLiteral(" \u25B2"));
    const bool veld = !namen.isEmpty();
    tekst_->setText(veld ? namen.join(QStringLiteral("  \u203A  ")) : GridText(gtGroupByBox));
    tekst_->setFrameShape(veld ? QFrame::StyledPanel : QFrame::NoFrame);
    tekst_->setForegroundRole(veld ? QPalette::WindowText : QPalette::PlaceholderText);
    opheffen_->setVisible(veld);
  }

 private:
  TcxGridDBTableView& view_;
  QLabel* tekst_;
  QToolButton* opheffen_;
};

// The search panel: the text, and buttons to find, clear and close.
class TcxGridDBTableView::TZoekPaneel : public QWidget {
 public:
  explicit TZoekPaneel(TcxGridDBTableView& view) : QWidget(&view), view_(view) {
    setObjectName(QStringLiteral("SearchPanel"));
    auto* rij = new QHBoxLayout(this);
    rij->setContentsMargins(6, 4, 6, 4);
    tekst_ = new QLineEdit(this);
    tekst_->setObjectName(QStringLiteral("SearchText"));
    tekst_->setPlaceholderText(GridText(gtSearchPrompt));
    const auto knop = [&](const char* naam, tGridText tekst) {
      auto* k = new QToolButton(this);
      k->setObjectName(QString::fromLatin1(naam));
      k->setText(GridText(tekst));
      return k;
    };
    QToolButton* zoeken = knop("SearchFind", gtFind);
    QToolButton* wissen = knop("SearchClear", gtClear);
    QToolButton* sluiten = knop("SearchClose", gtClose);
    rij->addWidget(tekst_, 1);
    rij->addWidget(zoeken);
    rij->addWidget(wissen);
    rij->addWidget(sluiten);
    wacht_.setSingleShot(true);
    wacht_.setInterval(kSearchDelay);
    connect(&wacht_, &QTimer::timeout, this, [this] { Zoek(); });
    connect(tekst_, &QLineEdit::textEdited, this, [this] { wacht_.start(); });
    connect(tekst_, &QLineEdit::returnPressed, this, [this] { Zoek(); });
    connect(zoeken, &QToolButton::clicked, this, [this] { Zoek(); });
    connect(wissen, &QToolButton::clicked, this, [this] {
      tekst_->clear();
      Zoek();
    });
    connect(sluiten, &QToolButton::clicked, this, [this] {
      tekst_->clear();
      Zoek();
      view_.ShowSearchPanel = false;
      view_.UpdateStrips();
      view_.setFocus();
    });
  }
  void Bijwerken() {
    if (tekst_->text() != view_.SearchText())
      tekst_->setText(view_.SearchText());
  }
  bool Wacht() const { return wacht_.isActive(); }

 private:
  void Zoek() {
    wacht_.stop();
    view_.SetSearchText(tekst_->text());
  }
  TcxGridDBTableView& view_;
  QLineEdit* tekst_;
  QTimer wacht_;
};

// The filter row: an editor above each column, where it stands.
class TcxGridDBTableView::TFilterRij : public QWidget {
 public:
  explicit TFilterRij(TcxGridDBTableView& view) : QWidget(&view), view_(view) {
    setObjectName(QStringLiteral("FilterRow"));
    QHeaderView* kop = view.horizontalHeader();
    connect(kop, &QHeaderView::sectionResized, this, [this] { Schikken(); });
    connect(kop, &QHeaderView::sectionMoved, this, [this] { Schikken(); });
    connect(kop, &QHeaderView::sectionCountChanged, this, [this] { Schikken(); });
    connect(kop, &QHeaderView::geometriesChanged, this, [this] { Schikken(); });
    connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { Schikken(); });
  }
  QSize sizeHint() const override { return {100, QLineEdit().sizeHint().height() + 2}; }
  QLineEdit* Editor(const QString& veld) const { return editors_.value(veld.toLower()); }

  // Puts an editor above each column shown, with the column's condition.
  // A hidden row (the usual case) has nothing to place: a header that
  // resizes its sections one by one while a list is bound would otherwise
  // place every editor again for each of them. Its show places them.
  void Schikken() {
    if (!isVisible())
      return;
    const QHeaderView* kop = view_.horizontalHeader();
    QSet<QString> gezien;
    for (int c = 0; c < kop->count(); ++c) {
      const QString veld = view_.FieldOfColumn(c);
      if (veld.isEmpty())
        continue;
      gezien.insert(veld.toLower());
      QLineEdit*& e = editors_[veld.toLower()];
      if (e == nullptr) {
        e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Filter_") + veld);
        e->setFrame(false);
        connect(e, &QLineEdit::editingFinished, this, [this, veld] { Lezen(veld); });
        e->setText(view_.ColumnFilter(veld));
      }
      const TField* f = view_.DataSet() ? view_.DataSet()->FindField(veld) : nullptr;
      e->setEnabled(Filterbaar(f));
      e->setVisible(!kop->isSectionHidden(c));
      e->setGeometry(kop->sectionViewportPosition(c) + KolomVerschuiving(*this, view_), 1, kop->sectionSize(c) - 1,
                     height() - 2);
    }
    for (auto it = editors_.begin(); it != editors_.end();) {
      if (!gezien.contains(it.key())) {
        delete it.value();
        it = editors_.erase(it);
      } else {
        ++it;
      }
    }
  }
  void Bijwerken() {
    for (auto it = editors_.cbegin(); it != editors_.cend(); ++it) {
      const QString tekst = view_.ColumnFilter(it.key());
      if (it.value()->text() != tekst && !it.value()->hasFocus())
        it.value()->setText(tekst);
      Markeren(it.value(), true);
    }
  }

 protected:
  void resizeEvent(QResizeEvent*) override { Schikken(); }
  void showEvent(QShowEvent*) override { Schikken(); }

 private:
  void Lezen(const QString& veld) {
    QLineEdit* e = Editor(veld);
    if (e == nullptr || e->text() == view_.ColumnFilter(veld))
      return;
    Markeren(e, view_.SetColumnFilter(veld, e->text()));
  }
  // A value that is not of the column's type: the editor says so.
  static void Markeren(QLineEdit* e, bool goed) { GridFilterMark(e, goed); }
  TcxGridDBTableView& view_;
  QHash<QString, QLineEdit*> editors_;
};

// The filter box: the conditions in force, a switch and a clear button.
class TcxGridDBTableView::TFilterVak : public QWidget {
 public:
  explicit TFilterVak(TcxGridDBTableView& view) : QWidget(&view), view_(view) {
    setObjectName(QStringLiteral("FilterBox"));
    auto* rij = new QHBoxLayout(this);
    rij->setContentsMargins(6, 2, 6, 2);
    wissen_ = WegKnop(this, "FilterClear");
    schakelaar_ = new QCheckBox(this);
    schakelaar_->setObjectName(QStringLiteral("FilterSwitch"));
    rij->addWidget(wissen_);
    rij->addWidget(schakelaar_, 1);
    connect(wissen_, &QToolButton::clicked, this, [this] { view_.ClearFilter(); });
    connect(schakelaar_, &QCheckBox::toggled, this, [this](bool aan) { view_.SetFilterActive(aan); });
  }
  bool Nodig() const { return !view_.FilterDescription().isEmpty(); }
  void Bijwerken() {
    const QSignalBlocker stil(schakelaar_);
    schakelaar_->setChecked(view_.FilterActive());
    schakelaar_->setText(view_.FilterDescription());
  }

 private:
  TcxGridDBTableView& view_;
  QToolButton* wissen_;
  QCheckBox* schakelaar_;
};

TcxGridDBTableView::TcxGridDBTableView(const QString& name, QWidget* parent) : QTableView(parent) {
  setObjectName(name);
  setItemDelegate(new TUitlijning(alignments_, *this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setShowGrid(false);
  setWordWrap(false);  // a cell too narrow for its text elides it
  setAlternatingRowColors(false);
  setMouseTracking(true);  // hot tracking
  viewport()->setMouseTracking(true);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  voet_ = new TVoet(*this);
  voet_->hide();
  groepVak_ = new TGroepVak(*this);
  groepVak_->hide();
  zoekPaneel_ = new TZoekPaneel(*this);
  zoekPaneel_->hide();
  filterRij_ = new TFilterRij(*this);
  filterRij_->hide();
  filterVak_ = new TFilterVak(*this);
  filterVak_->hide();
  zoekPauze_.setSingleShot(true);
  zoekPauze_.setInterval(kIncSearchPause);
  connect(&zoekPauze_, &QTimer::timeout, this, [this] { zoekTekst_.clear(); });
  totalenTimer_.setSingleShot(true);
  totalenTimer_.setInterval(0);
  connect(&totalenTimer_, &QTimer::timeout, this, [this] { Bijwerken(); });
  // A click on a group row opens or closes it.
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (index.isValid() && IsGroupRow(index.row()))
      SetExpanded(index.row(), !IsExpanded(index.row()));
  });
  connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& punt) {
    emit HeaderMenuRequested(horizontalHeader()->logicalIndexAt(punt), horizontalHeader()->mapToGlobal(punt));
  });
}

TcxGridDBTableView::~TcxGridDBTableView() {
  volger_.reset();
  setModel(nullptr);
  delete cellen_;
  delete nieuw_;
  // The grid laid the strips out beside the view: they go with it.
  if (voet_ && voet_->parentWidget() != this)
    delete voet_;
  for (QWidget* strip : std::initializer_list<QWidget*>{groepVak_, zoekPaneel_, filterRij_, filterVak_})
    if (strip && strip->parentWidget() != this)
      delete strip;
}

void TcxGridDBTableView::SetDataSet(TDataSet* dataSet) {
  // The arrangement the user made outlives the binding: it goes back on the
  // columns of the next dataset (the same table, bound again).
  if (HasColumnLayout())
    wachtend_ = StoreLayout();
  dataSet_ = dataSet;
  volger_ = std::make_unique<TVolger>(*this, dataSet);
  Rebind();
  PlanTotalen();
}

QWidget* TcxGridDBTableView::Footer() const {
  return voet_;
}

QWidget* TcxGridDBTableView::GroupByBox() const {
  return groepVak_;
}

QWidget* TcxGridDBTableView::SearchPanel() const {
  return zoekPaneel_;
}

QWidget* TcxGridDBTableView::FilterRow() const {
  return filterRij_;
}

QWidget* TcxGridDBTableView::FilterBox() const {
  return filterVak_;
}

void TcxGridDBTableView::UpdateStrips() {
  // A view in grid mode has none of them, whatever a menu switched.
  if (gridMode_)
    ShowFooter = ShowGroupFooters = ShowGroupByBox = ShowSearchPanel = ShowFilterRow = false;
  // A strip shows only where the grid laid it out.
  if (voet_->parentWidget() != this) {
    voet_->setVisible(ShowFooter);
    if (ShowFooter)
      PlanTotalen();
  }
  const auto toon = [this](QWidget* strip, bool aan) {
    if (strip->parentWidget() != this)
      strip->setVisible(aan);
  };
  if (groepen_ && groepen_->MetTotalen() != ShowGroupFooters)
    PlanTotalen();  // the groups again, with or without their totals
  toon(groepVak_, ShowGroupByBox);
  toon(zoekPaneel_, ShowSearchPanel);
  toon(filterRij_, ShowFilterRow);
  toon(filterVak_, filterVak_->Nodig());
  groepVak_->Bijwerken();
  zoekPaneel_->Bijwerken();
  filterRij_->Bijwerken();
  filterVak_->Bijwerken();
  voet_->update();
}

// --- search and filters -------------------------------------------------------------------

bool TcxGridDBTableView::LeesKolomFilter(const TField& veld, const QString& tekst, rKolomFilter& uit, QString* fout) {
  QString waarde = tekst.trimmed();
  uit = rKolomFilter();
  uit.tekst = tekst.trimmed();
  if (IsTextType(veld.DataType())) {
    uit.op = QStringLiteral("like");
    uit.waarde = TDbValue(waarde);
    return true;
  }
  uit.op = QStringLiteral("=");
  for (const QString& op : Vergelijkingen())
    if (waarde.startsWith(op)) {
      uit.op = op;
      waarde = waarde.mid(op.size()).trimmed();
      break;
    }
  return GridFilterReadValue(veld, waarde, uit.waarde, fout);
}

QString TcxGridDBTableView::KolomFilterTekst(const TField& veld, const rKolomFilter& f) {
  // As the user would type it in the filter row.
  if (f.op == QLatin1String("like"))
    return f.waarde.ToText();
  const QString waarde = GridFilterValueText(veld, f.waarde);
  return f.op == QLatin1String("=") ? waarde : f.op + QLatin1Char(' ') + waarde;
}

bool TcxGridDBTableView::CanFilter(const QString& field) const {
  return !gridMode_ && dataSet_ != nullptr && Filterbaar(dataSet_->FindField(field)) && ColumnOfField(field) >= 0;
}

TGridFilter TcxGridDBTableView::FilterTree() const {
  if (kolomFilters_.isEmpty())
    return bouwer_.IsEmpty() ? TGridFilter::Group(false) : bouwer_;
  TGridFilter boom = TGridFilter::Group(false);
  for (auto it = kolomFilters_.cbegin(); it != kolomFilters_.cend(); ++it) {
    const TField* f = dataSet_ ? dataSet_->FindField(it.key()) : nullptr;
    tGridFilterOp op = gfoContains;
    if (f && (it->op == QLatin1String("like") || GridFilterOpFromName(it->op, op)))
      boom.items.push_back(TGridFilter::Condition(f->FieldName(), op, {it->waarde}));
  }
  if (bouwer_.anyOf)
    boom.items.push_back(bouwer_);
  else
    boom.items.insert(boom.items.end(), bouwer_.items.begin(), bouwer_.items.end());
  return boom;
}

void TcxGridDBTableView::SetFilterTree(const TGridFilter& filter) {
  if (!dataSet_)
    return;
  const TGridFilter goed =
      GridFilterChecked(filter, *dataSet_, [this](const QString& veld) { return CanFilter(veld); });
  kolomFilters_.clear();
  // Where every item must hold, the filter row takes what it can show: a
  // text a column contains, or a comparison of another column, one each.
  const bool alle = !goed.anyOf || goed.items.size() == 1;
  bouwer_ = TGridFilter::Group(goed.anyOf && !alle);
  for (const TGridFilter& item : goed.items) {
    const TField* f = item.group ? nullptr : dataSet_->FindField(item.field);
    const bool tekst = f && IsTextType(f->DataType());
    if (alle && f && f->DataType() != ftBoolean && !kolomFilters_.contains(Sleutel(item.field)) &&
        (tekst ? item.op == gfoContains : Vergelijkingen().contains(GridFilterOpName(item.op)))) {
      rKolomFilter kf;
      kf.op = tekst ? QStringLiteral("like") : GridFilterOpName(item.op);
      kf.waarde = item.values.value(0);
      kf.tekst = KolomFilterTekst(*f, kf);
      kolomFilters_.insert(Sleutel(item.field), kf);
    } else {
      bouwer_.items.push_back(item);
    }
  }
  Filteren();
}

void TcxGridDBTableView::SetSearchText(const QString& text) {
  if (text == searchText_ || gridMode_)
    return;
  searchText_ = text;
  Filteren();
}

bool TcxGridDBTableView::SetColumnFilter(const QString& field, const QString& text, QString* error) {
  const TField* veld = dataSet_ ? dataSet_->FindField(field) : nullptr;
  if (gridMode_ || !Filterbaar(veld) || ColumnOfField(field) < 0) {
    if (error)
      *error = QStringLiteral("the column %1 cannot be filtered on").arg(field);
    return false;
  }
  if (text.trimmed().isEmpty()) {
    kolomFilters_.remove(Sleutel(field));
  } else {
    rKolomFilter f;
    if (!LeesKolomFilter(*veld, text, f, error))
      return false;
    kolomFilters_.insert(Sleutel(field), f);
  }
  Filteren();
  return true;
}

QString TcxGridDBTableView::ColumnFilter(const QString& field) const {
  return kolomFilters_.value(Sleutel(field)).tekst;
}

void TcxGridDBTableView::SetFilterActive(bool active) {
  if (active == filterActive_)
    return;
  filterActive_ = active;
  Filteren();
}

void TcxGridDBTableView::ClearFilter() {
  searchText_.clear();
  kolomFilters_.clear();
  bouwer_ = TGridFilter();
  filterActive_ = true;
  Filteren();
}

QString TcxGridDBTableView::FilterDescription() const {
  QStringList delen;
  if (!searchText_.trimmed().isEmpty())
    delen << QStringLiteral("“%1”").arg(searchText_.trimmed());
  for (auto it = kolomFilters_.cbegin(); it != kolomFilters_.cend(); ++it) {
    const TField* veld = dataSet_ ? dataSet_->FindField(it.key()) : nullptr;
    const QString naam = veld ? veld->DisplayLabel() : it.key();
    delen << (it->op == QLatin1String("like")
                  ? QStringLiteral("%1: %2").arg(naam, it->tekst)
                  : QStringLiteral("%1 %2").arg(
                        naam, it->tekst.startsWith(it->op) ? it->tekst : it->op + QLatin1Char(' ') + it->tekst));
  }
  if (dataSet_ && !bouwer_.IsEmpty()) {
    const QString bouwer = GridFilterDescription(bouwer_, *dataSet_);
    delen << (bouwer_.anyOf && !delen.isEmpty() && bouwer_.items.size() > 1
                  ? QLatin1Char('(') + bouwer + QLatin1Char(')')
                  : bouwer);
  }
  return delen.join(QStringLiteral("  •  "));
}

QJsonObject TcxGridDBTableView::FilterTekst() const {
  // Typed conditions: the field, the comparison and the value in the
  // database's text form, never the user's format and never SQL.
  QJsonArray kolommen;
  for (auto it = kolomFilters_.cbegin(); it != kolomFilters_.cend(); ++it) {
    const TField* f = dataSet_ ? dataSet_->FindField(it.key()) : nullptr;
    if (f)
      kolommen.append(QJsonObject{{QStringLiteral("field"), f->FieldName()},
                                  {QStringLiteral("op"), it->op},
                                  {QStringLiteral("value"), it->waarde.ToText()}});
  }
  QJsonObject filter{{QStringLiteral("search"), searchText_},
                     {QStringLiteral("active"), filterActive_},
                     {QStringLiteral("columns"), kolommen}};
  if (!bouwer_.IsEmpty())
    filter.insert(QStringLiteral("builder"), GridFilterToJson(bouwer_));
  return filter;
}

void TcxGridDBTableView::FilterUitTekst(const QJsonObject& filter) {
  searchText_ = filter.value(QStringLiteral("search")).toString().left(1000);
  filterActive_ = filter.value(QStringLiteral("active")).toBool(true);
  kolomFilters_.clear();
  for (const QJsonValue& waarde : filter.value(QStringLiteral("columns")).toArray()) {
    const QJsonObject k = waarde.toObject();
    const QString veld = k.value(QStringLiteral("field")).toString();
    const QString op = k.value(QStringLiteral("op")).toString();
    const TField* f = dataSet_ ? dataSet_->FindField(veld) : nullptr;
    if (!Filterbaar(f) || ColumnOfField(veld) < 0 || !k.value(QStringLiteral("value")).isString())
      continue;  // a field the view does not have, or computes
    rKolomFilter kf;
    kf.op = op;
    if (IsTextType(f->DataType()) != (op == QLatin1String("like")) ||
        (op != QLatin1String("like") && !Vergelijkingen().contains(op)))
      continue;
    try {
      kf.waarde = TDbValue(k.value(QStringLiteral("value")).toString()).ConvertedTo(f->DataType());
    } catch (const EDatabaseError&) {
      continue;  // a value not of the field's type
    }
    if (kf.waarde.IsNull())
      continue;
    kf.tekst = KolomFilterTekst(*f, kf);
    kolomFilters_.insert(Sleutel(veld), kf);
  }
  // The builder's conditions, read as strictly as the row's.
  const QJsonValue bouwer = filter.value(QStringLiteral("builder"));
  bouwer_ = bouwer.isObject() && dataSet_
                ? GridFilterFromJson(bouwer.toObject(), *dataSet_, [this](const QString& v) { return CanFilter(v); })
                : TGridFilter();
  if (gridMode_) {
    searchText_.clear();
    kolomFilters_.clear();
    bouwer_ = TGridFilter();
  }
  Filteren();
}

void TcxGridDBTableView::SetOwnCondition(const QString& condition, const QList<TDbValue>& values) {
  ownCondition_ = condition.trimmed();
  ownValues_ = ownCondition_.isEmpty() ? QList<TDbValue>() : values;
  Filteren();
}

void TcxGridDBTableView::Filteren() {
  QStringList delen;
  QList<TDbValue> waarden;
  if (!ownCondition_.isEmpty()) {
    delen << QLatin1Char('(') + ownCondition_ + QLatin1Char(')');
    waarden << ownValues_;
  }
  if (filterActive_ && dataSet_) {
    // The search looks in the text columns shown, as the user sees them.
    QList<const TField*> tekstVelden;
    for (const QString& naam : ColumnFields()) {
      const TField* f = dataSet_->FindField(naam);
      if (ColumnVisible(naam) && Filterbaar(f) && IsTextType(f->DataType()))
        tekstVelden << f;
    }
    for (const rZoekTerm& term : ZoekTermen(searchText_)) {
      if (tekstVelden.isEmpty())
        break;
      const TDbValue patroon(QLatin1Char('%') + EscapeLike(term.tekst) + QLatin1Char('%'));
      QStringList in;
      for (const TField* f : tekstVelden) {
        in << (term.niet ? QStringLiteral("(%1 IS NULL OR %1 NOT LIKE ?)").arg(VeldInVoorwaarde(*f))
                         : QStringLiteral("%1 LIKE ?").arg(VeldInVoorwaarde(*f)));
        waarden << patroon;
      }
      delen << QStringLiteral("(%1)").arg(in.join(term.niet ? QStringLiteral(" AND ") : QStringLiteral(" OR ")));
    }
    // The filter row's conditions and the builder's, written alike.
    const QString filter = GridFilterCondition(FilterTree(), *dataSet_, waarden);
    if (!filter.isEmpty())
      delen << QLatin1Char('(') + filter + QLatin1Char(')');
  }
  const QString voorwaarde = delen.join(QStringLiteral(" AND "));
  // The same condition again leaves the dataset where it stands.
  if (dataSet_ && (voorwaarde != dataSet_->ViewCondition() || waarden != viewValues_)) {
    try {
      dataSet_->SetViewCondition(voorwaarde, waarden);
      viewValues_ = waarden;
    } catch (const EDatabaseError& e) {
      PlatformLogLine(0, QStringLiteral("Grid filter of %1 not applied: %2").arg(objectName(), e.Message()));
    }
  }
  UpdateStrips();
}

// --- grouping -----------------------------------------------------------------------------

bool TcxGridDBTableView::CanGroup(const QString& field) const {
  if (gridMode_ || !dataSet_ || !dataSet_->Active() || !dataSet_->CanAggregate() || ColumnOfField(field) < 0)
    return false;
  const TField* veld = dataSet_->FindField(field);
  return veld != nullptr && !veld->IsCalculated() && veld->DataType() != ftBlob && veld->DataType() != ftMemo;
}

void TcxGridDBTableView::ZetModel(QAbstractItemModel* model) {
  // The columns as the user arranged them stay.
  const QByteArray kop = horizontalHeader()->saveState();
  setModel(model);
  horizontalHeader()->restoreState(kop);
  VolgSelectie();
}

bool TcxGridDBTableView::GroupBy(const QString& field) {
  return GroupBy(field.isEmpty() ? QList<TGroupLevel>() : QList<TGroupLevel>{{field, false}});
}

bool TcxGridDBTableView::GroupBy(const QList<TGroupLevel>& levels) {
  QList<TGroupLevel> niveaus;
  QSet<QString> gezien;
  for (const TGroupLevel& n : levels) {
    if (!CanGroup(n.field) || gezien.contains(Sleutel(n.field)))
      return false;
    gezien.insert(Sleutel(n.field));
    niveaus.append({dataSet_->FindField(n.field)->FieldName(), n.descending});
  }
  if (niveaus.isEmpty()) {
    if (groepen_) {
      groupLevels_.clear();
      ZetModel(cellen_);
      groepen_.reset();
    }
  } else {
    try {
      auto groepen = std::make_unique<TGroepen>(*this, niveaus);
      groupLevels_ = niveaus;
      ZetModel(groepen.get());
      groepen_ = std::move(groepen);
    } catch (const EDatabaseError& e) {
      Melding(this, e.Message());
      return false;
    }
  }
  groepVak_->Bijwerken();
  return true;
}

QString TcxGridDBTableView::GroupCaption(const TField& field, const TDbValue& key, qint64 rows) {
  return QStringLiteral("%1: %2 (%3)")
      .arg(field.DisplayLabel(), TDataSetModel::DisplayText(field, key), QLocale().toString(rows));
}

bool TcxGridDBTableView::IsGroupRow(int row) const {
  if (!groepen_)
    return false;
  const TGroepen::rRegel r = groepen_->Regel(row);
  return r.groep != nullptr && r.soort == TGroepen::rsKop;
}

bool TcxGridDBTableView::IsGroupFooterRow(int row) const {
  if (!groepen_)
    return false;
  const TGroepen::rRegel r = groepen_->Regel(row);
  return r.groep != nullptr && r.soort == TGroepen::rsVoet;
}

TDbValue TcxGridDBTableView::GroupRowValue(int row) const {
  return GroupRowLevel(row) >= 0 ? groepen_->Regel(row).groep->sleutel : TDbValue();
}

int TcxGridDBTableView::GroupRowLevel(int row) const {
  return groepen_ ? groepen_->Niveau(row) : -1;
}

bool TcxGridDBTableView::IsExpanded(int row) const {
  return IsGroupRow(row) && groepen_->Open(*groepen_->Regel(row).groep);
}

void TcxGridDBTableView::SetExpanded(int row, bool expanded) {
  if (IsGroupRow(row))
    Gedaan(this, [&] { groepen_->Openen(row, expanded); });
}

void TcxGridDBTableView::ExpandAll() {
  if (groepen_)
    Gedaan(this, [&] { groepen_->AllesOpen(true); });
}

void TcxGridDBTableView::CollapseAll() {
  if (groepen_)
    Gedaan(this, [&] { groepen_->AllesOpen(false); });
}

qint64 TcxGridDBTableView::GroupRowCount(int row) const {
  return IsGroupRow(row) ? groepen_->Regel(row).groep->rijen : -1;
}

int TcxGridDBTableView::GroupCaptionColumn() const {
  const QHeaderView* kop = horizontalHeader();
  for (int v = 0; v < kop->count(); ++v)
    if (!kop->isSectionHidden(kop->logicalIndex(v)))
      return kop->logicalIndex(v);
  return -1;
}

QRect TcxGridDBTableView::GroupCaptionRect(int row) const {
  const int eerste = GroupCaptionColumn();
  if (!IsGroupRow(row) || eerste < 0 || !model())
    return {};
  const QHeaderView* kop = horizontalHeader();
  const int links = columnViewportPosition(eerste);
  int rechts = links + columnWidth(eerste);
  for (int v = kop->visualIndex(eerste) + 1; v < kop->count(); ++v) {
    const int c = kop->logicalIndex(v);
    if (kop->isSectionHidden(c))
      continue;
    if (!model()->data(model()->index(row, c)).toString().isEmpty())
      break;
    rechts = columnViewportPosition(c) + columnWidth(c);
  }
  return QRect(QPoint(links, rowViewportPosition(row)),
               QPoint(rechts - 1, rowViewportPosition(row) + rowHeight(row) - 1));
}

QString TcxGridDBTableView::GroupRowText(int row, const QString& field) const {
  const int c = ColumnOfField(field);
  if ((!IsGroupRow(row) && !IsGroupFooterRow(row)) || c < 0)
    return {};
  const TGroepen::rRegel r = groepen_->Regel(row);
  return r.soort == TGroepen::rsKop ? groepen_->Tekst(*r.groep, model_->FieldOfColumn(c))
                                    : groepen_->Totaal(*r.groep, model_->FieldOfColumn(c));
}

// --- totals -----------------------------------------------------------------------------

bool TcxGridDBTableView::CanSummarize(const QString& field, TDataSet::tAggregate kind) const {
  if ((gridMode_ && kind != TDataSet::agNone) || !dataSet_ || ColumnOfField(field) < 0)
    return false;
  return TDataSet::AggregateAllowed(kind, dataSet_->FindField(field));
}

bool TcxGridDBTableView::ZetTotaal(QHash<QString, TDataSet::tAggregate>& totalen, const QString& field,
                                   TDataSet::tAggregate kind) {
  if (!CanSummarize(field, kind))
    return false;
  if (kind == TDataSet::agNone)
    totalen.remove(Sleutel(field));
  else
    totalen.insert(Sleutel(field), kind);
  return true;
}

bool TcxGridDBTableView::SetSummary(const QString& field, TDataSet::tAggregate kind) {
  if (!ZetTotaal(summaries_, field, kind))
    return false;
  RecalcFooter();
  return true;
}

TDataSet::tAggregate TcxGridDBTableView::Summary(const QString& field) const {
  return summaries_.value(Sleutel(field), TDataSet::agNone);
}

bool TcxGridDBTableView::SetGroupSummary(const QString& field, TDataSet::tAggregate kind) {
  if (!ZetTotaal(groupSummaries_, field, kind))
    return false;
  // A total chosen for the groups shows in their footers.
  if (kind != TDataSet::agNone)
    ShowGroupFooters = true;
  PlanTotalen();
  viewport()->update();
  return true;
}

TDataSet::tAggregate TcxGridDBTableView::GroupSummary(const QString& field) const {
  return groupSummaries_.value(Sleutel(field), TDataSet::agNone);
}

QString TcxGridDBTableView::FooterText(const QString& field) const {
  return footerTexts_.value(Sleutel(field));
}

QString TcxGridDBTableView::SummaryText(TDataSet::tAggregate kind, const TField* field, const TDbValue& value) {
  QString naam;
  for (const auto& t : kTotalen)
    if (t.kind == kind)
      naam = GridText(t.tekst);
  // A count is a number of rows, never a value of the field.
  const QString waarde = kind == TDataSet::agCount ? QLocale().toString(value.ToInt64())
                         : field                   ? TDataSetModel::DisplayText(*field, value)
                                                   : value.ToText();
  return naam + QStringLiteral(": ") + waarde;
}

QList<TDataSet::TAggregate> TcxGridDBTableView::AggregatesOf(const QHash<QString, TDataSet::tAggregate>& totals,
                                                             QStringList* fields) const {
  QList<TDataSet::TAggregate> vraag;
  for (auto t = totals.constBegin(); t != totals.constEnd(); ++t) {
    const TField* f = dataSet_ ? dataSet_->FindField(t.key()) : nullptr;
    if (f == nullptr || !TDataSet::AggregateAllowed(t.value(), f) || t.value() == TDataSet::agNone)
      continue;
    // A count is of rows, except under a yes/no column: the ticked ones.
    vraag.append({t.value(), t.value() == TDataSet::agCount && f->DataType() != ftBoolean ? -1 : f->Index()});
    if (fields)
      *fields << t.key();
  }
  return vraag;
}

void TcxGridDBTableView::PlanTotalen() {
  // Soon after the rows changed, once for many changes; never while scrolling.
  if ((ShowFooter && !summaries_.isEmpty()) || groepen_)
    totalenTimer_.start();
}

void TcxGridDBTableView::Bijwerken() {
  if (groepen_) {
    // The user stays on the row and column he stood on.
    const QModelIndex stond = currentIndex();
    try {
      groepen_->Laden();
    } catch (const EDatabaseError& e) {
      PlatformLogLine(0, QStringLiteral("Groups of %1 not read: %2").arg(objectName(), e.Message()));
    }
    KolommenTerug();  // the groups' header follows the dataset only now
    if (stond.isValid() && stond.row() < groepen_->rowCount())
      setCurrentIndex(groepen_->index(stond.row(), stond.column()));
  }
  RecalcFooter();
}

void TcxGridDBTableView::RecalcFooter() {
  totalenTimer_.stop();
  footerTexts_.clear();
  QStringList velden;
  const QList<TDataSet::TAggregate> vraag = AggregatesOf(summaries_, &velden);
  if (dataSet_ && dataSet_->Active() && !vraag.isEmpty() && dataSet_->CanAggregate()) {
    try {
      const QList<TDbValue> waarden = dataSet_->Aggregates(vraag);
      for (int i = 0; i < waarden.size() && i < velden.size(); ++i)
        footerTexts_.insert(velden[i], SummaryText(vraag[i].kind, dataSet_->FindField(velden[i]), waarden[i]));
    } catch (const EDatabaseError& e) {
      // A footer that cannot be made stays empty; the rows still show.
      PlatformLogLine(0, QStringLiteral("Grid footer of %1 not made: %2").arg(objectName(), e.Message()));
    }
  }
  voet_->update();
}

void TcxGridDBTableView::Rebind() {
  groepen_.reset();
  groupLevels_.clear();
  setModel(nullptr);
  delete cellen_;
  cellen_ = nullptr;
  delete nieuw_;
  nieuw_ = nullptr;
  model_.reset(dataSet_ ? new TDataSetModel(dataSet_) : nullptr);
  if (model_) {
    for (const auto& [veld, door] : substitutes_)
      model_->SubstituteField(veld, door);
    for (auto it = captions_.constBegin(); it != captions_.constEnd(); ++it)
      model_->SetColumnCaption(it.key(), it.value());
    nieuw_ = new TGridNieuweRij(model_.get(), this);
    // A new record shows before the row the user stands on, or after the last.
    nieuw_->Plaats = [this] {
      const QModelIndex nu = currentIndex();
      return achteraan_ || groepen_ ? nieuw_->rowCount() : nu.isValid() ? nu.row() : 0;
    };
    // Posted or cancelled however (a button of the window too): the view
    // goes to the dataset's record once the dataset is done.
    nieuw_->Weggehaald = [this] {
      QMetaObject::invokeMethod(
          this, [this] { VolgRecord(); }, Qt::QueuedConnection);
    };
    auto* cellen = new TCellen(*this);
    cellen->setSourceModel(nieuw_);
    cellen_ = cellen;
  }
  setModel(cellen_);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::DoubleClicked);
  VolgSelectie();
  bewaard_.clear();
  kolomVelden_.clear();
  KolommenTerug();
  if (model_) {
    // Connected after the models in between, so that the header has been
    // reset by the time the arrangement goes back.
    connect(model_.get(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { KolommenBewaren(); });
    connect(model_.get(), &QAbstractItemModel::modelReset, this, [this] { KolommenTerug(); });
  }
}

void TcxGridDBTableView::DataSetWeg() {
  // The dataset went before the view: the groups read it, so they go, and
  // nothing of the view reaches it again.
  if (groepen_) {
    groupLevels_.clear();
    ZetModel(cellen_);
    groepen_.reset();
  }
  dataSet_ = nullptr;
}

void TcxGridDBTableView::KolommenBewaren() {
  // A header without columns (the dataset closed) has nothing to keep: what
  // was kept when it closed stays.
  const QHeaderView* kop = horizontalHeader();
  if (kop->count() == 0 || kop->count() != kolomVelden_.size())
    return;
  bewaard_.clear();
  for (int v = 0; v < kop->count(); ++v) {
    const int c = kop->logicalIndex(v);
    bewaard_.append({kolomVelden_.at(c), kop->sectionSize(c), kop->isSectionHidden(c)});
  }
}

void TcxGridDBTableView::KolommenTerug() {
  QHeaderView* kop = horizontalHeader();
  if (!model_ || kop->count() == 0 || kop->count() != model_->columnCount())
    return;  // the columns are not (yet) there: wait for them
  // The header forgets its columns when they all go; the columns that are
  // there again take their place, width and visibility as they were.
  // Columns of new fields stay after them as the model has them.
  int plaats = 0;
  QSet<int> geschikt;
  for (const rKolomStand& k : std::exchange(bewaard_, {})) {
    const int c = ColumnOfField(k.veld);
    if (c < 0)
      continue;
    geschikt << c;
    if (kop->visualIndex(c) != plaats)
      kop->moveSection(kop->visualIndex(c), plaats);
    ++plaats;
    if (!k.verborgen && kop->sectionSize(c) != k.breedte)
      kop->resizeSection(c, k.breedte);
    if (kop->isSectionHidden(c) != k.verborgen)
      kop->setSectionHidden(c, k.verborgen);
  }
  // A column shown for the first time is at least as wide as its caption.
  for (int c = 0; c < model_->columnCount(); ++c)
    if (!geschikt.contains(c))
      BreedGenoegVoorBijschrift(c);
  kolomVelden_.clear();
  for (int c = 0; c < model_->columnCount(); ++c)
    kolomVelden_ << FieldOfColumn(c);
  WachtendeLayoutToepassen();
}

void TcxGridDBTableView::BreedGenoegVoorBijschrift(int logical) {
  QHeaderView* kop = horizontalHeader();
  if (logical < 0 || logical >= kop->count() || kop->isSectionHidden(logical))
    return;
  const int nodig = kop->sectionSizeHint(logical);
  if (kop->sectionSize(logical) < nodig)
    kop->resizeSection(logical, nodig);
}

void TcxGridDBTableView::WachtendeLayoutToepassen() {
  if (wachtend_.isEmpty() || !model_ || horizontalHeader()->count() == 0)
    return;
  QString fout;
  if (!RestoreLayout(std::exchange(wachtend_, {}), &fout))
    PlatformLogLine(0, QStringLiteral("Grid layout of %1 not put back: %2").arg(objectName(), fout));
}

bool TcxGridDBTableView::HasColumnLayout() const {
  return horizontalHeader()->count() > 0 || !bewaard_.isEmpty() || !wachtend_.isEmpty();
}

bool TcxGridDBTableView::LayoutNamesColumns(const QString& text) {
  if (text.size() > kMaxLayoutSize)
    return false;
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
  for (const QJsonValue& kolom : doc.object().value(QStringLiteral("columns")).toArray())
    if (!kolom.toObject().value(QStringLiteral("field")).toString().isEmpty())
      return true;
  return false;
}

void TcxGridDBTableView::VolgSelectie() {
  if (!model_ || !selectionModel())
    return;
  // View row and dataset record follow each other; leaving a row posts it.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& nu, const QModelIndex& oud) {
            if (terug_ || !nu.isValid() || !model_ || (nieuw_ && nieuw_->Weghalen()))
              return;
            bool goed = true;
            if (groepen_) {
              // A row of an opened group: the dataset goes to its record.
              const TGroepen::rRegel r = groepen_->Regel(nu.row());
              const TDbRow* rij = r.groep && r.soort == TGroepen::rsRij ? groepen_->Rij(*r.groep, r.i) : nullptr;
              goed = rij == nullptr || NaarRecord(*rij);
            } else {
              // The record being inserted is the dataset's record already.
              const int bron = nieuw_ ? nieuw_->BronRij(nu.row()) : nu.row();
              if (bron >= 0 && model_->CurrentRow() != bron) {
                goed = NaarRij(nu.row());
                // A posted record may have moved the rows under the view.
                if (goed)
                  VolgRecord();
              }
            }
            if (!goed && oud.isValid()) {
              terug_ = true;
              setCurrentIndex(oud);
              terug_ = false;
            }
          });
}

bool TcxGridDBTableView::NaarRecord(const TDbRow& row) {
  return Gedaan(this, [&] { dataSet_->GotoRow(row); });
}

bool TcxGridDBTableView::NaarRij(int row) {
  const int bron = nieuw_ ? nieuw_->BronRij(row) : row;
  if (bron < 0)
    return true;  // the record being inserted: the dataset stands on it
  return Gedaan(this, [&] { model_->SelectRow(bron); });
}

void TcxGridDBTableView::SetColumnReadOnly(const QString& field, bool readOnly) {
  if (readOnly)
    readOnly_.insert(Sleutel(field));
  else
    readOnly_.remove(Sleutel(field));
}

bool TcxGridDBTableView::CanEdit(int logical) const {
  if (!Editing || (groepen_ && !EditWhileGrouped) || !dataSet_ || !dataSet_->Active() || !dataSet_->CanModify())
    return false;
  const TField* veld = model_ ? model_->FieldOfColumn(logical) : nullptr;
  // The field the rows are grouped on would move its row to another group.
  if (veld != nullptr && groepen_ &&
      std::any_of(groupLevels_.begin(), groupLevels_.end(),
                  [&](const TGroupLevel& n) { return Sleutel(n.field) == Sleutel(veld->FieldName()); }))
    return false;
  return veld != nullptr && !veld->IsCalculated() && !veld->ReadOnly() && !veld->IsAutoInc() &&
         veld->DataType() != ftBlob && !readOnly_.contains(Sleutel(veld->FieldName()));
}

bool TcxGridDBTableView::WriteCell(int row, int logical, const QVariant& value) {
  if (!CanEdit(logical))
    return false;
  TField* veld = model_->FieldOfColumn(logical);
  const int bron = nieuw_ ? nieuw_->BronRij(row) : row;
  const bool bewerkt = dataSet_->State() == dsEdit || dataSet_->State() == dsInsert;
  if (bron < 0) {
    if (dataSet_->State() != dsInsert)
      return false;
  } else if (!(bewerkt && currentIndex().row() == row) && model_->CurrentRow() != bron && !NaarRij(row)) {
    // Another row than the one being edited: the dataset goes there
    // (posting the one it leaves) first.
    return false;
  }
  return Gedaan(this, [&] {
    if (dataSet_->State() == dsBrowse)
      dataSet_->Edit();
    veld->SetAsVariant(value);
  });
}

QString TcxGridDBTableView::IncrementalSearchField() const {
  if (!dataSet_ || !model_)
    return {};
  QString veld;
  if (currentIndex().isValid())
    veld = FieldOfColumn(currentIndex().column());
  else if (!sortField_.isEmpty())
    veld = sortField_;
  else
    for (const QString& v : ColumnFields())
      if (ColumnVisible(v)) {
        veld = v;
        break;
      }
  const TField* f = dataSet_->FindField(veld);
  return f && !f->IsCalculated() && IsTextType(f->DataType()) && f->DataType() != ftMemo ? f->FieldName() : QString();
}

bool TcxGridDBTableView::IncrementalSearch(const QString& text) {
  zoekPauze_.start();
  if (text.isEmpty()) {
    zoekTekst_.clear();
    zoekPauze_.stop();
    return true;
  }
  const QString veld = IncrementalSearchField();
  // Searching would leave the row being edited: the user finishes it first.
  if (veld.isEmpty() || groepen_ || !dataSet_->Active() || dataSet_->State() != dsBrowse)
    return false;
  // A bound locate by key in the engine; the column's own text rules decide
  // on case.
  bool gevonden = false;
  if (!Gedaan(this, [&] { gevonden = dataSet_->Locate(veld, {TDbValue(text)}, loPartialKey); }) || !gevonden)
    return false;
  zoekTekst_ = text;
  VolgRecord(ColumnOfField(veld));
  return true;
}

void TcxGridDBTableView::keyboardSearch(const QString& search) {
  if (!search.isEmpty() && !groepen_ && !IncrementalSearch(zoekTekst_ + search))
    QApplication::beep();
}

bool TcxGridDBTableView::CanInsert() const {
  return AllowInsert && Editing && !groepen_ && nieuw_ && dataSet_ && dataSet_->Active() && dataSet_->CanModify();
}

bool TcxGridDBTableView::InsertRecord(bool append) {
  if (!CanInsert())
    return false;
  achteraan_ = append;
  // The dataset's insert events run: its defaults, or a refusal that says why.
  Gedaan(this, [&] { append ? dataSet_->Append() : dataSet_->Insert(); });
  achteraan_ = false;
  const int rij = nieuw_->NieuweRij();
  if (dataSet_->State() != dsInsert || rij < 0) {
    // Not begun, or stored at once (a table that posts a new record itself).
    VolgRecord();
    return dataSet_->State() == dsInsert || dataSet_->State() == dsEdit;
  }
  terug_ = true;
  setCurrentIndex(model()->index(rij, EersteBewerkbareKolom()));
  terug_ = false;
  scrollTo(currentIndex());
  return true;
}

int TcxGridDBTableView::EersteBewerkbareKolom() const {
  if (currentIndex().isValid() && CanEdit(currentIndex().column()))
    return currentIndex().column();
  const QHeaderView* kop = horizontalHeader();
  int zichtbaar = -1;
  for (int v = 0; v < kop->count(); ++v) {
    const int c = kop->logicalIndex(v);
    if (kop->isSectionHidden(c))
      continue;
    if (CanEdit(c))
      return c;
    if (zichtbaar < 0)
      zichtbaar = c;
  }
  return std::max(zichtbaar, 0);
}

bool TcxGridDBTableView::Posten() {
  return Gedaan(this, [&] { dataSet_->Post(); }) && dataSet_->State() == dsBrowse;
}

void TcxGridDBTableView::VolgRecord(int kolom) {
  if (!model_ || !nieuw_ || groepen_ || model() != cellen_ || !dataSet_ || !dataSet_->Active())
    return;
  const int bron = model_->PlaceCurrent();
  if (bron < 0)
    return;
  const int rij = nieuw_->Rij(bron);
  if (currentIndex().isValid() && currentIndex().row() == rij)
    return;
  if (currentIndex().isValid())
    kolom = currentIndex().column();
  else if (kolom < 0)
    kolom = EersteBewerkbareKolom();
  terug_ = true;
  setCurrentIndex(model()->index(rij, kolom));
  terug_ = false;
  scrollTo(currentIndex());
}

void TcxGridDBTableView::keyPressEvent(QKeyEvent* event) {
  // On a group row: right or "+" opens it, left or "-" closes it.
  if (groepen_ && currentIndex().isValid() && IsGroupRow(currentIndex().row())) {
    const int rij = currentIndex().row();
    const int k = event->key();
    if (k == Qt::Key_Right || k == Qt::Key_Plus || k == Qt::Key_Left || k == Qt::Key_Minus) {
      SetExpanded(rij, k == Qt::Key_Right || k == Qt::Key_Plus);
      event->accept();
      return;
    }
  }
  const bool bewerkt = dataSet_ && (dataSet_->State() == dsEdit || dataSet_->State() == dsInsert);
  const bool inCel = state() == QAbstractItemView::EditingState;
  if (!Editing && !groepen_) {
    // Typing searches the focused column.
    const QString tekst = event->text();
    const bool teken = !tekst.isEmpty() && tekst.at(0).isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (teken || (event->key() == Qt::Key_Backspace && !zoekTekst_.isEmpty())) {
      if (teken)
        keyboardSearch(tekst);  // a key with which nothing starts is not taken
      else
        IncrementalSearch(zoekTekst_.chopped(1));
      event->accept();
      return;
    }
    if (event->key() == Qt::Key_Escape && !zoekTekst_.isEmpty()) {
      IncrementalSearch(QString());
      event->accept();
      return;
    }
  }
  if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier && CanInsert() && !inCel) {
    InsertRecord(false);
    event->accept();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && bewerkt && !inCel) {
    // Enter saves the row being edited; the window's default button waits.
    if (Posten())
      VolgRecord();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape && bewerkt && !inCel) {
    Gedaan(this, [&] { dataSet_->Cancel(); });  // the row goes back to what is stored; a new one goes
    VolgRecord();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier) && AllowDelete && Editing &&
      dataSet_ && dataSet_->CanModify() && currentIndex().isValid()) {
    // The dataset's delete guard asks (or refuses and says why); a new record
    // not posted yet is cancelled.
    if (NaarRij(currentIndex().row()))
      Gedaan(this, [&] { dataSet_->Delete(); });
    VolgRecord();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

QString TcxGridDBTableView::ColumnCaption(const QString& field) const {
  const int c = ColumnOfField(field);
  return c >= 0 ? model_->ColumnCaption(c) : QString();
}

void TcxGridDBTableView::SetColumnCaption(const QString& field, const QString& caption) {
  if (caption.isEmpty())
    captions_.remove(field.toLower());
  else
    captions_.insert(field.toLower(), caption);
  if (model_) {
    model_->SetColumnCaption(field, caption);
    BreedGenoegVoorBijschrift(ColumnOfField(field));
  }
}

bool TcxGridDBTableView::SubstituteColumnField(const QString& field, const QString& by) {
  if (!dataSet_ || !dataSet_->FindField(by) || ColumnOfField(field) < 0)
    return false;
  // The column keeps its caption, whichever field it shows.
  captions_.insert(by.toLower(), ColumnCaption(field));
  substitutes_.append({field, by});
  return model_ && model_->SubstituteField(field, by);
}

void TcxGridDBTableView::SetNoDataText(const QString& text) {
  noDataText_ = text;
  viewport()->update();
}

void TcxGridDBTableView::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  if (noDataText_.isEmpty() || (model() && model()->rowCount() > 0))
    return;
  QPainter p(viewport());
  p.setPen(palette().color(QPalette::PlaceholderText));
  p.drawText(viewport()->rect().adjusted(4, 4, -4, -4), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
             noDataText_);
}

QStringList TcxGridDBTableView::ColumnFields() const {
  QStringList velden;
  const QHeaderView* kop = horizontalHeader();
  for (int v = 0; v < kop->count(); ++v)
    velden << FieldOfColumn(kop->logicalIndex(v));
  return velden;
}

QString TcxGridDBTableView::FieldOfColumn(int logical) const {
  const TField* veld = model_ ? model_->FieldOfColumn(logical) : nullptr;
  return veld ? veld->FieldName() : QString();
}

int TcxGridDBTableView::ColumnOfField(const QString& field) const {
  if (!model_)
    return -1;
  for (int c = 0; c < model_->columnCount(); ++c)
    if (FieldOfColumn(c).compare(field, Qt::CaseInsensitive) == 0)
      return c;
  return -1;
}

void TcxGridDBTableView::SetColumnVisible(const QString& field, bool visible) {
  const int c = ColumnOfField(field);
  if (c >= 0)
    setColumnHidden(c, !visible);
}

bool TcxGridDBTableView::ColumnVisible(const QString& field) const {
  const int c = ColumnOfField(field);
  return c >= 0 && !isColumnHidden(c);
}

void TcxGridDBTableView::SetColumnAlignment(const QString& field, Qt::Alignment alignment) {
  if (ColumnOfField(field) < 0)
    return;
  alignments_.insert(Sleutel(field), alignment & Qt::AlignHorizontal_Mask);
  viewport()->update();
}

Qt::Alignment TcxGridDBTableView::ColumnAlignment(const QString& field) const {
  const auto eigen = alignments_.constFind(Sleutel(field));
  if (eigen != alignments_.constEnd())
    return *eigen;
  const int c = ColumnOfField(field);
  if (c < 0 || !model_)
    return Qt::AlignLeft;
  return Qt::Alignment(model_->data(model_->index(0, c), Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
}

void TcxGridDBTableView::BestFit(const QString& field) {
  const int c = ColumnOfField(field);
  if (c >= 0)
    resizeColumnToContents(c);  // measures the rows on screen only
}

void TcxGridDBTableView::BestFitAll() {
  for (const QString& veld : ColumnFields())
    if (ColumnVisible(veld))
      BestFit(veld);
}

// --- multi-line cells and hot tracking -----------------------------------------------------

void TcxGridDBTableView::SetColumnWordWrap(const QString& field, bool wrap) {
  if (ColumnOfField(field) < 0)
    return;
  if (wrap)
    wrap_.insert(Sleutel(field));
  else
    wrap_.remove(Sleutel(field));
  gegroeid_ = true;  // the rows on screen are measured again
  viewport()->update();
}

bool TcxGridDBTableView::ColumnWordWrap(const QString& field) const {
  return !wrap_.isEmpty() && wrap_.contains(Sleutel(field));
}

int TcxGridDBTableView::RowHeightNeeded(int row) const {
  const int standaard = verticalHeader()->defaultSectionSize();
  if (wrap_.isEmpty() || !model() || row < 0 || row >= model()->rowCount() || IsGroupRow(row))
    return standaard;
  int hoogte = standaard;
  QStyleOptionViewItem optie;
  initViewItemOption(&optie);
  // The room a row of one line leaves around its text, kept around the
  // lines: a text that fits on one line leaves the row as it is.
  QStyleOptionViewItem eenRegel = optie;
  eenRegel.features |= QStyleOptionViewItem::HasDisplay;
  eenRegel.text = QStringLiteral("X");
  eenRegel.rect = QRect(0, 0, 100, standaard);
  const int rand =
      std::max(0, standaard - style()->sizeFromContents(QStyle::CT_ItemViewItem, &eenRegel, QSize(), this).height());
  for (int c = 0; c < model()->columnCount(); ++c) {
    if (isColumnHidden(c) || !ColumnWordWrap(FieldOfColumn(c)))
      continue;
    const QModelIndex index = model()->index(row, c);
    optie.rect = QRect(0, 0, columnWidth(c), standaard);
    hoogte = std::max(hoogte, itemDelegateForIndex(index)->sizeHint(optie, index).height() + rand);
  }
  // Never taller than the view, so that every row can be seen whole; a text
  // longer than that ends in an ellipsis.
  return std::min(hoogte, std::max(standaard, viewport()->height()));
}

void TcxGridDBTableView::Groeien() {
  if (!gegroeid_ || groeiend_ || !model())
    return;
  groeiend_ = true;
  // Only the rows on screen, with the heights they are getting.
  const int n = model()->rowCount();
  const int hoog = viewport()->height();
  const int huidig = currentIndex().isValid() ? currentIndex().row() : -1;
  // Whether the current row showed whole before the rows grew.
  const int huidigY = huidig >= 0 && huidigVolgen_ ? rowViewportPosition(huidig) : -1;
  const bool huidigZichtbaar = huidigY >= 0 && huidigY + rowHeight(huidig) <= hoog;
  QList<std::pair<int, int>> nieuw;
  int r = rowAt(0);
  int y = r >= 0 ? rowViewportPosition(r) : 0;
  for (; r >= 0 && r < n && y < hoog; ++r) {
    if (isRowHidden(r))
      continue;
    const int nodig = RowHeightNeeded(r);
    if (nodig != rowHeight(r))
      nieuw.append({r, nodig});
    y += nodig;
  }
  if (!nieuw.isEmpty()) {
    // The header places its sections once, not again after every row.
    QHeaderView* kop = verticalHeader();
    const bool aan = kop->updatesEnabled();
    kop->setUpdatesEnabled(false);
    for (const auto& [rij, hoogte] : nieuw)
      setRowHeight(rij, hoogte);
    kop->setUpdatesEnabled(aan);
    // A row just chosen (Ctrl+End, the arrows) stays in sight when the rows
    // above it grew; rows scrolled into view by the wheel stay where they are.
    if (huidigZichtbaar)
      QMetaObject::invokeMethod(
          this,
          [this, huidig] {
            if (!currentIndex().isValid() || currentIndex().row() != huidig)
              return;
            updateGeometries();  // the scroll bar's end moved with the heights
            scrollTo(currentIndex());
            huidigVolgen_ = true;  // rows that came into view may grow in turn
          },
          Qt::QueuedConnection);
  }
  huidigVolgen_ = false;
  groeiend_ = false;
}

void TcxGridDBTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  huidigVolgen_ = true;
}

void TcxGridDBTableView::SetHotTrack(bool on) {
  if (!on)
    ZetHotRij(-1);
  hotTrack_ = on;
}

void TcxGridDBTableView::ZetHotRij(int row) {
  if (row == hotRow_)
    return;
  const int oud = hotRow_;
  hotRow_ = hotTrack_ ? row : -1;
  RijBijwerken(oud);
  RijBijwerken(hotRow_);
}

void TcxGridDBTableView::RijBijwerken(int row) {
  if (row >= 0 && model() && row < model()->rowCount())
    viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
}

bool TcxGridDBTableView::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::Paint:
      Groeien();  // before the rows are drawn, so that they never jump
      break;
    case QEvent::MouseMove:
      ZetHotRij(rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y()));
      break;
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
      ZetHotRij(rowAt(static_cast<QHoverEvent*>(event)->position().toPoint().y()));
      break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
      ZetHotRij(-1);
      break;
    default:
      break;
  }
  return QTableView::viewportEvent(event);
}

void TcxGridDBTableView::contextMenuEvent(QContextMenuEvent* event) {
  // The mouse's reaches the view through its viewport, in the viewport's
  // coordinates; the keyboard's is about the current cell.
  const bool muis = event->reason() == QContextMenuEvent::Mouse;
  const int rij = muis ? rowAt(event->pos().y()) : currentIndex().row();
  const QString veld = FieldOfColumn(muis ? columnAt(event->pos().x()) : currentIndex().column());
  if (!IsGroupRow(rij) || veld.isEmpty()) {
    QTableView::contextMenuEvent(event);
    return;
  }
  TotalenMenu(
      this, "GroupFooterMenu", GroupSummary(veld),
      [this, veld](TDataSet::tAggregate k) { return CanSummarize(veld, k); },
      [this, veld](TDataSet::tAggregate k) { SetGroupSummary(veld, k); })
      ->exec(event->globalPos());
}

void TcxGridDBTableView::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  // Another row came under the mouse.
  if (hotTrack_ && dy != 0 && viewport()->underMouse())
    ZetHotRij(rowAt(viewport()->mapFromGlobal(QCursor::pos()).y()));
}

// --- grid mode -----------------------------------------------------------------------------

void TcxGridDBTableView::SetGridMode(bool on) {
  if (on == gridMode_)
    return;
  gridMode_ = on;
  if (on) {
    // What would read every row of the range goes.
    GroupBy(QString());
    summaries_.clear();
    groupSummaries_.clear();
    footerTexts_.clear();
    searchText_.clear();
    kolomFilters_.clear();
    bouwer_ = TGridFilter();
    Filteren();
  }
  UpdateStrips();
}

// The fields a range of the dataset holds fixed: the leading fields of its
// order, as many as the range has values, when the range is one value per
// field (a node of a tree, a master's rows); -1 for a range the order
// cannot keep (a prefix or a span of values).
static int VasteRangeVelden(const TDataSet& ds) {
  if (!ds.HasRange())
    return 0;
  if (ds.HasPrefixRange() || ds.RangeStart() != ds.RangeEnd() || ds.RangeStart().isEmpty())
    return -1;
  return static_cast<int>(ds.RangeStart().size());
}

bool TcxGridDBTableView::CanSort(const QString& field) const {
  if (!dataSet_ || dataSet_->MasterSource() != nullptr)
    return false;
  // Inside a range the rows are sorted by the range's fields first, so the
  // range still bounds the leading fields of the new order.
  const int vast = VasteRangeVelden(*dataSet_);
  if (vast < 0 || vast > dataSet_->OrderFields().size())
    return false;
  const TField* veld = dataSet_->FindField(field);
  return veld != nullptr && !veld->IsCalculated() && veld->DataType() != ftBlob;
}

bool TcxGridDBTableView::SortBy(const QString& field, bool descending) {
  if (!dataSet_)
    return false;
  if (!field.isEmpty() && !CanSort(field))
    return false;
  const int vast = VasteRangeVelden(*dataSet_);
  const QList<TDbValue> van = dataSet_->RangeStart();
  const QList<TDbValue> tot = dataSet_->RangeEnd();
  const QStringList leidend = vast > 0 ? dataSet_->OrderFields().mid(0, vast) : QStringList();
  if (!ownOrderKept_) {
    ownIndexName_ = dataSet_->IndexName();
    ownIndexFieldNames_ = dataSet_->IndexFieldNames();
    ownOrderKept_ = true;
  }
  // A new order drops the range; one that still leads with its fields takes
  // it back.
  const auto rangeTerug = [&] {
    if (vast > 0 && dataSet_->OrderFields().mid(0, vast) == leidend)
      dataSet_->SetRange(van, tot);
  };
  if (field.isEmpty()) {
    if (!ownIndexName_.isEmpty())
      dataSet_->SetIndexName(ownIndexName_);
    else
      dataSet_->SetIndexFieldNames(ownIndexFieldNames_);
    rangeTerug();
    sortField_.clear();
    sortDescending_ = false;
    horizontalHeader()->setSortIndicatorShown(false);
    return true;
  }
  // The field's name as the dataset spells it: the order is ours, never text
  // from outside. The dataset ends every order with its key.
  const QString naam = dataSet_->FindField(field)->FieldName();
  // A field the range holds at one value orders nothing inside it.
  QStringList orde = leidend;
  if (!leidend.contains(naam, Qt::CaseInsensitive))
    orde << (descending ? naam + QStringLiteral(" DESC") : naam);
  dataSet_->SetIndexFieldNames(orde.join(QLatin1Char(';')));
  rangeTerug();
  sortField_ = naam;
  sortDescending_ = descending;
  horizontalHeader()->setSortIndicatorShown(true);
  horizontalHeader()->setSortIndicator(ColumnOfField(naam), descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  return true;
}

QString TcxGridDBTableView::StoreLayout() const {
  QJsonArray kolommen;
  const QHeaderView* kop = horizontalHeader();
  QStringList velden = ColumnFields();
  // Without columns and without a kept arrangement: the layout that waits
  // for the columns is the view's layout.
  if (kop->count() == 0 && bewaard_.isEmpty() && !wachtend_.isEmpty())
    return wachtend_;
  // While the dataset is closed (or gone) the header has no columns: the
  // columns are those it had, as they were arranged.
  if (kop->count() == 0) {
    velden.clear();
    for (const rKolomStand& k : bewaard_) {
      velden << k.veld;
      kolommen.append(QJsonObject{{QStringLiteral("field"), k.veld},
                                  {QStringLiteral("width"), k.verborgen ? kop->defaultSectionSize() : k.breedte},
                                  {QStringLiteral("visible"), !k.verborgen},
                                  {QStringLiteral("align"), UitlijningTekst(ColumnAlignment(k.veld))},
                                  {QStringLiteral("wrap"), ColumnWordWrap(k.veld)}});
    }
  }
  for (int v = 0; v < kop->count(); ++v) {
    const int c = kop->logicalIndex(v);
    const QString veld = FieldOfColumn(c);
    QJsonObject kolom{{QStringLiteral("field"), veld},
                      {QStringLiteral("width"), kop->sectionSize(c) > 0 ? kop->sectionSize(c) : columnWidth(c)},
                      {QStringLiteral("visible"), !isColumnHidden(c)},
                      {QStringLiteral("align"), UitlijningTekst(ColumnAlignment(veld))},
                      {QStringLiteral("wrap"), ColumnWordWrap(veld)}};
    if (isColumnHidden(c))
      kolom.insert(QStringLiteral("width"), kop->defaultSectionSize());
    kolommen.append(kolom);
  }
  QJsonArray sortering;
  if (!sortField_.isEmpty())
    sortering.append(QJsonObject{{QStringLiteral("field"), sortField_}, {QStringLiteral("desc"), sortDescending_}});
  const QJsonObject schakelaars{{QStringLiteral("footer"), ShowFooter},
                                {QStringLiteral("groupFooters"), ShowGroupFooters},
                                {QStringLiteral("groupByBox"), ShowGroupByBox},
                                {QStringLiteral("searchPanel"), ShowSearchPanel},
                                {QStringLiteral("filterRow"), ShowFilterRow}};
  QJsonArray groepering;
  for (const TGroupLevel& n : groupLevels_)
    groepering.append(QJsonObject{{QStringLiteral("field"), n.field}, {QStringLiteral("desc"), n.descending}});
  const QJsonObject layout{
      {QStringLiteral("kind"), QString::fromLatin1(kLayoutKind)},
      {QStringLiteral("version"), kLayoutVersion},
      {QStringLiteral("columns"), kolommen},
      {QStringLiteral("sort"), sortering},
      {QStringLiteral("grouping"), groepering},
      {QStringLiteral("filter"), FilterTekst()},
      {QStringLiteral("summaries"), TotalenTekst(summaries_, velden)},
      {QStringLiteral("groupSummaries"), TotalenTekst(groupSummaries_, velden)},
      {QStringLiteral("switches"), schakelaars}};
  return QString::fromUtf8(QJsonDocument(layout).toJson(QJsonDocument::Compact));
}

bool TcxGridDBTableView::RestoreLayout(const QString& text, QString* error) {
  const auto fout = [error](const QString& waarom) {
    if (error)
      *error = waarom;
    return false;
  };
  if (text.size() > kMaxLayoutSize)
    return fout(QStringLiteral("the layout text is larger than %1 characters").arg(kMaxLayoutSize));
  QJsonParseError parse{};
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parse);
  if (parse.error != QJsonParseError::NoError || !doc.isObject())
    return fout(QStringLiteral("the layout text is not a layout of this program"));
  const QJsonObject layout = doc.object();
  if (layout.value(QStringLiteral("kind")).toString() != QLatin1String(kLayoutKind))
    return fout(QStringLiteral("the layout text is not a layout of this program"));
  const int versie = layout.value(QStringLiteral("version")).toInt(0);
  if (versie < 1 || versie > kLayoutVersion)
    return fout(
        QStringLiteral("the layout text has version %1, this program reads up to %2").arg(versie).arg(kLayoutVersion));
  // A view without columns yet (no dataset, or a closed one) puts the
  // layout on its columns when they come.
  if (!model_ || horizontalHeader()->count() == 0) {
    if (LayoutNamesColumns(text))
      wachtend_ = text;
    return true;
  }

  // Columns: those of fields the view shows, in the stored order; columns
  // the text does not name keep their place after them.
  QHeaderView* kop = horizontalHeader();
  int plaats = 0;
  const QJsonArray kolommen = layout.value(QStringLiteral("columns")).toArray();
  QList<int> gezien;
  for (const QJsonValue& waarde : kolommen) {
    const QJsonObject kolom = waarde.toObject();
    const int c = ColumnOfField(kolom.value(QStringLiteral("field")).toString());
    if (c < 0 || gezien.contains(c))
      continue;  // a field this view does not show
    gezien << c;
    kop->moveSection(kop->visualIndex(c), plaats++);
    const QJsonValue breedte = kolom.value(QStringLiteral("width"));
    if (breedte.isDouble() && breedte.toInt() > 0)
      setColumnWidth(c, std::min(breedte.toInt(), 5000));
    const QJsonValue zichtbaar = kolom.value(QStringLiteral("visible"));
    if (zichtbaar.isBool())
      setColumnHidden(c, !zichtbaar.toBool());
    Qt::Alignment uitlijning;
    if (UitlijningUitTekst(kolom.value(QStringLiteral("align")).toString(), uitlijning))
      alignments_.insert(Sleutel(FieldOfColumn(c)), uitlijning);
    // A text of version 1 knows no wrapping: the column keeps its own.
    const QJsonValue omslag = kolom.value(QStringLiteral("wrap"));
    if (omslag.isBool())
      SetColumnWordWrap(FieldOfColumn(c), omslag.toBool());
  }

  // Sorting: only on a field that may be sorted on.
  const QJsonArray sortering = layout.value(QStringLiteral("sort")).toArray();
  const QJsonObject sort = sortering.isEmpty() ? QJsonObject() : sortering.first().toObject();
  const QString sortVeld = sort.value(QStringLiteral("field")).toString();
  if (!sortVeld.isEmpty() && CanSort(sortVeld))
    SortBy(sortVeld, sort.value(QStringLiteral("desc")).toBool(false));
  else if (!sortField_.isEmpty())
    SortBy(QString(), false);

  const QJsonObject schakelaars = layout.value(QStringLiteral("switches")).toObject();
  const auto schakelaar = [&schakelaars](const char* naam, bool& doel) {
    const QJsonValue w = schakelaars.value(QLatin1String(naam));
    if (w.isBool())
      doel = w.toBool();
  };
  schakelaar("footer", ShowFooter);
  schakelaar("groupFooters", ShowGroupFooters);
  schakelaar("groupByBox", ShowGroupByBox);
  schakelaar("searchPanel", ShowSearchPanel);
  schakelaar("filterRow", ShowFilterRow);

  // Totals: only those the view can make of a field it shows.
  const auto totalen = [&](const char* sleutel, QHash<QString, TDataSet::tAggregate>& doel) {
    doel.clear();
    for (const QJsonValue& waarde : layout.value(QLatin1String(sleutel)).toArray()) {
      const QJsonObject t = waarde.toObject();
      const QString veld = t.value(QStringLiteral("field")).toString();
      TDataSet::tAggregate kind = TDataSet::agNone;
      if (TotaalUitNaam(t.value(QStringLiteral("kind")).toString(), kind) && kind != TDataSet::agNone &&
          CanSummarize(veld, kind))
        doel.insert(Sleutel(veld), kind);
    }
  };
  totalen("summaries", summaries_);
  totalen("groupSummaries", groupSummaries_);
  footerTexts_.clear();
  FilterUitTekst(layout.value(QStringLiteral("filter")).toObject());
  // Grouping: on a field the view can group on, else none.
  // Version 2 names one field, version 3 a list with each level's order; a
  // level the view cannot group on (or named twice) is left out.
  QList<TGroupLevel> niveaus;
  for (const QJsonValue& waarde : layout.value(QStringLiteral("grouping")).toArray()) {
    const QJsonObject n = waarde.toObject();
    const QString veld = n.value(QStringLiteral("field")).toString();
    if (CanGroup(veld) && std::none_of(niveaus.begin(), niveaus.end(), [&](const TGroupLevel& g) {
          return Sleutel(g.field) == Sleutel(veld);
        }))
      niveaus.append({veld, versie >= 3 && n.value(QStringLiteral("desc")).toBool(false)});
    if (versie < 3)
      break;
  }
  GroupBy(niveaus);
  UpdateStrips();
  PlanTotalen();
  viewport()->update();
  return true;
}

void TcxGridDBTableView::ResetLayout() {
  QHeaderView* kop = horizontalHeader();
  for (int c = 0; c < kop->count(); ++c) {
    kop->moveSection(kop->visualIndex(c), c);
    setColumnHidden(c, false);
    setColumnWidth(c, kop->defaultSectionSize());
  }
  alignments_.clear();
  if (!wrap_.isEmpty()) {
    wrap_.clear();
    gegroeid_ = true;
  }
  if (!sortField_.isEmpty())
    SortBy(QString(), false);
  ShowFooter = ShowGroupFooters = ShowGroupByBox = ShowSearchPanel = ShowFilterRow = false;
  summaries_.clear();
  groupSummaries_.clear();
  footerTexts_.clear();
  GroupBy(QString());
  searchText_.clear();
  kolomFilters_.clear();
  bouwer_ = TGridFilter();
  filterActive_ = true;
  Filteren();
  UpdateStrips();
  viewport()->update();
}

}  // namespace brevanto
