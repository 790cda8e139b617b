/*
 * Stores a key, shows its description in an edit and offers matching rows in a popup list. Typing
 * starts a short timer, after which Zoeken sets the typed text as a prefix range on a paged query
 * and VolgendePagina fills the list model; the model asks for further pages through the same
 * method. Kiezen turns a row into the stored key and announces it. The query is made when first
 * needed and dropped when the source or condition changes. The edit keeps the focus throughout, so
 * the event filter on it steers the list.
 */
#include "platform/ui/U_DBLookupEdit.h"

#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbPagedQuery.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace brevanto {

// The rows of the list read so far; more are read as the view scrolls on.
class TDBLookupEdit::TLijstModel : public QAbstractListModel {
 public:
  TLijstModel(TDBLookupEdit* owner) : QAbstractListModel(owner), owner_(owner) {}

  // The key goes into the control when the row is chosen and the description into the edit; the
  // explanation is shown in the list only.
  struct rRij {
    QVariant sleutel;
    QString tekst;
    QString toelichting;
  };
  std::vector<rRij> rijen;
  TDbRow laatste;  // the last row read, where the next page goes on
  // True while nothing is being listed, so that a view on the empty model asks for no page. Zoeken
  // turns it off just before the first one.
  bool einde = true;

  // The last row goes too, otherwise the next list would start halfway, after a row of the old
  // one.
  void Leeg() {
    beginResetModel();
    rijen.clear();
    laatste.clear();
    einde = true;
    endResetModel();
  }
  void Toevoegen(std::vector<rRij>&& nieuw) {
    // Qt wants the first and last new index, both included: 30 rows and 30 new ones give 30..59.
    // Without new rows that range would be upside down.
    if (nieuw.empty())
      return;
    beginInsertRows({}, static_cast<int>(rijen.size()), static_cast<int>(rijen.size() + nieuw.size()) - 1);
    for (auto& r : nieuw)
      rijen.push_back(std::move(r));
    endInsertRows();
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rijen.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= static_cast<int>(rijen.size()))
      return {};
    const rRij& r = rijen[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
      return r.toelichting.isEmpty() ? r.tekst : r.tekst + QStringLiteral("  (") + r.toelichting + u')';
    if (role == Qt::UserRole)
      return rijen[static_cast<size_t>(index.row())].sleutel;
    return {};
  }
  bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && !einde; }
  // Called by the view as it scrolls near the end; the owner reads the page and appends it to this
  // model.
  void fetchMore(const QModelIndex& parent) override {
    if (!parent.isValid())
      owner_->VolgendePagina();
  }

 private:
  TDBLookupEdit* owner_;
};

TDBLookupEdit::TDBLookupEdit(QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(this)),
      popup_(new QFrame(this, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)),
      lijst_(new QListView(popup_)),
      model_(new TLijstModel(this)),
      wachten_(new QTimer(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(edit_);
  setFocusProxy(edit_);
  setFocusPolicy(Qt::StrongFocus);
  edit_->setClearButtonEnabled(true);
  // The filter sees keys and loss of focus before the edit does.
  edit_->installEventFilter(this);

  // The list does not take the focus from the edit: typing goes on while it
  // shows, and the edit moves in it.
  popup_->setAttribute(Qt::WA_ShowWithoutActivating);
  popup_->setFrameShape(QFrame::Box);
  auto* popupLayout = new QVBoxLayout(popup_);
  popupLayout->setContentsMargins(1, 1, 1, 1);
  popupLayout->addWidget(lijst_);
  lijst_->setObjectName(QStringLiteral("lijst"));
  lijst_->setModel(model_);
  lijst_->setFocusPolicy(Qt::NoFocus);
  lijst_->setUniformItemSizes(true);
  lijst_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lijst_->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(lijst_, &QListView::clicked, this, [this](const QModelIndex& i) { Kiezen(i.row()); });

  wachten_->setSingleShot(true);
  wachten_->setInterval(150);
  connect(wachten_, &QTimer::timeout, this, &TDBLookupEdit::Zoeken);
  // Each edit by the user restarts the single-shot timer, so a quick typist causes one search,
  // after the last key.
  connect(edit_, &QLineEdit::textEdited, this, [this] {
    if (!tonen_)
      wachten_->start();
  });
}

// Defined here because the header only declares TDbPagedQuery, and unique_ptr needs the whole type
// to delete it.
TDBLookupEdit::~TDBLookupEdit() = default;

void TDBLookupEdit::SetBron(TDbDatabase* database, const rLookupBron& bron) {
  database_ = database;
  bron_ = bron;
  // The query holds the old table and fields, so it cannot serve the new source.
  query_.reset();
  model_->Leeg();
  SetSleutel(sleutel_);
}

// Touches the list only: the stored key and its description stay, even when the new condition
// would not offer that row. An unchanged condition keeps the query as it is.
void TDBLookupEdit::SetVoorwaarde(const QString& voorwaarde, const QList<TDbValue>& waarden) {
  if (voorwaarde == bron_.voorwaarde && waarden == bron_.waarden)
    return;
  bron_.voorwaarde = voorwaarde;
  bron_.waarden = waarden;
  query_.reset();
  model_->Leeg();
}

void TDBLookupEdit::SetWachttijd(int ms) {
  wachten_->setInterval(std::max(0, ms));
}

// Emits nothing, so a key set by the program is not taken for a choice by the user. The source's
// condition is left out of the statement: a key the list no longer offers still shows its
// description.
void TDBLookupEdit::SetSleutel(const QVariant& sleutel) {
  sleutel_ = sleutel;
  omschrijving_.clear();
  if (sleutel_.isValid() && !sleutel_.isNull() && database_) {
    // One row by its key.
    TDbConnection& db = database_->Connection();
    const TDbResult r =
        db.Execute(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                       .arg(db.Quote(bron_.omschrijving), db.QuotedTable(bron_.tabel), db.Quote(bron_.sleutel)),
                   {TDbValue::FromVariant(sleutel_)});
    if (!r.rows.empty()) {
      omschrijving_ = r.rows[0][0].ToText();
      ++gelezen_;
    }
  }
  Tonen();
}

void TDBLookupEdit::Wissen() {
  sleutel_ = QVariant();
  omschrijving_.clear();
  Tonen();
}

// The cursor goes to the start so that a long description shows its beginning.
void TDBLookupEdit::Tonen() {
  tonen_ = true;
  edit_->setText(omschrijving_);
  edit_->setCursorPosition(0);
  tonen_ = false;
}

void TDBLookupEdit::setReadOnly(bool readOnly) {
  edit_->setReadOnly(readOnly);
  if (readOnly)
    LijstSluiten();
}

bool TDBLookupEdit::isReadOnly() const {
  return edit_->isReadOnly();
}

void TDBLookupEdit::QueryMaken() {
  if (query_ || !database_)
    return;
  TDbConnection& db = database_->Connection();
  QStringList kolommen{db.Quote(bron_.sleutel)};
  // A key that is its own text (a ledger account's number) is read once.
  if (bron_.omschrijving.compare(bron_.sleutel, Qt::CaseInsensitive) != 0)
    kolommen << db.Quote(bron_.omschrijving);
  // Description first, then the further order fields. For the source in the header's example the
  // order becomes Bedrijfsnaam;Trefwoord, with Nummer as the key field.
  QStringList volgorde{bron_.omschrijving};
  for (const QString& v : bron_.volgorde.split(u';', Qt::SkipEmptyParts)) {
    kolommen << db.Quote(v.trimmed());
    volgorde << v.trimmed();
  }
  // Fields already selected as description or order field are skipped, so no column is read twice.
  for (const QString& t : bron_.toelichting.split(u';', Qt::SkipEmptyParts))
    if (!volgorde.contains(t.trimmed(), Qt::CaseInsensitive))
      kolommen << db.Quote(t.trimmed());
  QString sql =
      QStringLiteral("SELECT %1 FROM %2").arg(kolommen.join(QStringLiteral(", ")), db.QuotedTable(bron_.tabel));
  if (!bron_.voorwaarde.isEmpty())
    sql += QStringLiteral(" WHERE ") + bron_.voorwaarde;
  query_ = std::make_unique<TDbPagedQuery>(database_);
  query_->Name = QStringLiteral("lookup_") + bron_.tabel;
  query_->SetStatement(sql, bron_.waarden);
  query_->SetKeyFields({bron_.sleutel});
  query_->SetIndexFieldNames(volgorde.join(u';'));
}

void TDBLookupEdit::Zoeken() {
  // A search by key press makes the waiting one needless; it would read the same rows again.
  wachten_->stop();
  if (!database_ || edit_->isReadOnly())
    return;
  QueryMaken();
  const QString prefix = edit_->text();
  model_->Leeg();
  // The range is set before the cursor opens, so that opening reads only
  // rows that begin with the text.
  if (prefix.isEmpty()) {
    if (query_->HasRange())
      query_->CancelRange();
  } else if (!query_->HasPrefixRange() || query_->PrefixRangeText() != prefix) {
    query_->SetPrefixRange(prefix);
  }
  if (!query_->Active())
    query_->Open();
  // Has to come after Leeg, which sets it, and before VolgendePagina, which reads nothing while it
  // is set.
  model_->einde = false;
  VolgendePagina();
  if (model_->rijen.empty()) {
    LijstSluiten();
    return;
  }
  LijstOpenen();
  // With the first row current, Enter straight after typing chooses the best match in the order.
  lijst_->setCurrentIndex(model_->index(0));
}

bool TDBLookupEdit::VolgendePagina() {
  if (!query_ || !query_->Active() || model_->einde)
    return false;
  // Without a last row the page starts at the beginning of the range, otherwise just after that
  // row.
  const TDataSet::TRowBatch batch =
      query_->PeekRows(model_->laatste.empty() ? nullptr : &model_->laatste, true, pagina_);
  gelezen_ += static_cast<qint64>(batch.rows.size());
  const int k = query_->FieldByName(bron_.sleutel).Index();
  const int o = query_->FieldByName(bron_.omschrijving).Index();
  QList<int> extra;
  for (const QString& t : bron_.toelichting.split(u';', Qt::SkipEmptyParts))
    extra << query_->FieldByName(t.trimmed()).Index();
  std::vector<TLijstModel::rRij> nieuw;
  nieuw.reserve(batch.rows.size());
  for (const TDbRow& r : batch.rows) {
    // Empty fields are left out, so that the joined text has no stray commas.
    QStringList delen;
    for (int e : extra)
      if (const QString d = r[static_cast<size_t>(e)].ToText().trimmed(); !d.isEmpty())
        delen << d;
    nieuw.push_back(
        {r[static_cast<size_t>(k)].ToVariant(), r[static_cast<size_t>(o)].ToText(), delen.join(QStringLiteral(", "))});
  }
  // The last row and the end mark are set before Toevoegen announces the new rows, so a view that
  // asks for more at that moment goes on from the right place.
  if (!batch.rows.empty())
    model_->laatste = batch.rows.back();
  // A short page also means the end: 12 rows on a page of 30 needs no further read, 30 of 30 may
  // have more behind it.
  model_->einde = batch.reachedEnd || static_cast<int>(batch.rows.size()) < pagina_;
  model_->Toevoegen(std::move(nieuw));
  return !batch.rows.empty();
}

int TDBLookupEdit::LijstRijen() const {
  return static_cast<int>(model_->rijen.size());
}

QString TDBLookupEdit::LijstTekst(int rij) const {
  return rij >= 0 && rij < LijstRijen() ? model_->rijen[static_cast<size_t>(rij)].tekst : QString();
}

QVariant TDBLookupEdit::LijstSleutel(int rij) const {
  return rij >= 0 && rij < LijstRijen() ? model_->rijen[static_cast<size_t>(rij)].sleutel : QVariant();
}

// The signal comes last, when key, description and edit agree, so a receiver can read them. A row
// outside the list is ignored.
void TDBLookupEdit::Kiezen(int rij) {
  if (rij < 0 || rij >= LijstRijen())
    return;
  sleutel_ = model_->rijen[static_cast<size_t>(rij)].sleutel;
  omschrijving_ = model_->rijen[static_cast<size_t>(rij)].tekst;
  LijstSluiten();
  Tonen();
  emit SleutelGekozen(sleutel_);
}

bool TDBLookupEdit::LijstZichtbaar() const {
  return popup_->isVisible();
}

void TDBLookupEdit::Plaatsen() {
  const QPoint onder = edit_->mapToGlobal(QPoint(0, edit_->height()));
  // The view gives -1 as the height of a row it does not have; the font's height then takes over.
  const int rijHoogte = std::max(lijst_->sizeHintForRow(0), fontMetrics().height() + 2);
  // One to ten rows high, plus 4 for frame and margins: 30 rows of 18 pixels give 184.
  const int hoogte = rijHoogte * std::min(10, std::max(1, LijstRijen())) + 4;
  QRect r(onder, QSize(std::max(edit_->width(), 200), hoogte));
  if (const QScreen* scherm = edit_->screen()) {
    const QRect s = scherm->availableGeometry();
    // No room below: the list moves above the edit.
    if (r.bottom() > s.bottom())
      r.moveBottom(edit_->mapToGlobal(QPoint(0, 0)).y() - 1);
  }
  popup_->setGeometry(r);
}

// Called after the rows are read, since the height depends on their number.
void TDBLookupEdit::LijstOpenen() {
  Plaatsen();
  popup_->show();
  popup_->raise();
}

void TDBLookupEdit::LijstSluiten() {
  // A search still waiting would open the list again after it was closed.
  wachten_->stop();
  popup_->hide();
}

void TDBLookupEdit::Terugzetten() {
  LijstSluiten();
  Tonen();
}

// Returning true keeps a key from the edit, false lets the edit handle it as usual. Loss of focus
// is always passed on, as the edit has its own work to do then.
bool TDBLookupEdit::eventFilter(QObject* object, QEvent* event) {
  if (object != edit_)
    return QWidget::eventFilter(object, event);
  if (event->type() == QEvent::FocusOut) {
    // Leaving without a choice: an emptied edit clears the key, any other
    // text gives way to the stored key's description again.
    if (!edit_->isReadOnly() && edit_->text() != omschrijving_) {
      if (edit_->text().isEmpty()) {
        Wissen();
        LijstSluiten();
        emit SleutelGekozen(sleutel_);
      } else {
        Terugzetten();
      }
    } else {
      LijstSluiten();
    }
    return false;
  }
  if (event->type() != QEvent::KeyPress || edit_->isReadOnly())
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const bool open = LijstZichtbaar();
  const int huidig = lijst_->currentIndex().isValid() ? lijst_->currentIndex().row() : -1;
  // Reads pages until the wanted row exists or the rows run out, then clamps. With 30 rows read
  // and row 25 current, Page Down wants 55: one more page reaches it, but if the rows stop at 40
  // it becomes 39.
  const auto naar = [this](int rij) {
    while (rij >= LijstRijen() && VolgendePagina()) {
    }
    rij = std::clamp(rij, 0, std::max(0, LijstRijen() - 1));
    if (LijstRijen() > 0)
      lijst_->setCurrentIndex(model_->index(rij));
  };
  switch (key->key()) {
    case Qt::Key_Down:
      if (!open || (key->modifiers() & Qt::AltModifier)) {
        if (!open)
          Zoeken();
      } else {
        naar(huidig + 1);
      }
      return true;
    case Qt::Key_F4:
      if (open)
        LijstSluiten();
      else
        Zoeken();
      return true;
    case Qt::Key_Up:
      if (!open)
        return false;
      naar(huidig - 1);
      return true;
    case Qt::Key_PageDown:
      if (!open)
        return false;
      naar(huidig + std::max(1, pagina_));
      return true;
    case Qt::Key_PageUp:
      if (!open)
        return false;
      naar(huidig - std::max(1, pagina_));
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!open)
        return false;  // the dialog's default button
      // While the timer runs the list still belongs to the earlier text, so it is read anew before
      // choosing. If nothing matches, Kiezen finds no row 0 and does nothing.
      if (wachten_->isActive())
        Zoeken();
      Kiezen(lijst_->currentIndex().isValid() ? lijst_->currentIndex().row() : 0);
      return true;
    // Works in steps: the first Esc closes the list, the next restores the description, and one
    // after that is left to the dialog.
    case Qt::Key_Escape:
      if (open) {
        LijstSluiten();
        return true;
      }
      if (edit_->text() != omschrijving_) {
        Terugzetten();
        return true;
      }
      return false;  // the dialog's own Esc
    default:
      return false;
  }
}

}  // namespace brevanto
