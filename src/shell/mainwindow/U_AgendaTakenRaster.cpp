/*
 * Shows tasks and appointments in a compact read-only list whose cells are drawn by its own
 * delegate. Koppelen binds a dataset, hides the helper fields and connects the model's reset to
 * KolommenInrichten, so the columns are arranged again when the rows return. While painting, the
 * delegate reads the done mark, date and kind of the row, and RijStijl turns these into one style
 * for all its cells. Double clicks and menu choices select the row under the pointer and are
 * passed on to the main window. The functions at the end supply icons, one of them as PNG bytes.
 */
#include "shell/mainwindow/U_AgendaTakenRaster.h"

#include "foundation/U_Internationaliseer.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/ui/U_Iconen.h"
#include "shell/services/U_CentralModule.h"
#include "shell/mainwindow/U_Hoofdscherm.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace brevanto {

namespace {

constexpr int kGrijs = 8421504;  // TColor of done rows
constexpr int kRood = 255;       // TColor of late tasks

// The columns shown, in order, with their captions and widths.
constexpr struct {
  const char* veld;
  const char* kop;
  int breedte;
} kKolommen[] = {{"Prioriteit", " ", 35},
                 {"TypeAfbeelding", " ", 20},
                 {"Voltooid", " ", 25},
                 {"Onderwerp", "Onderwerp", 135},
                 {"DatumVanaf", "Datum", 37}};

// A TColor has red in its lowest byte, then green, then blue: 255 gives pure red, and 8421504,
// hexadecimal 808080, gives 128 for all three.
QColor Kleur(int tcolor) {
  return QColor(tcolor & 0xFF, (tcolor >> 8) & 0xFF, (tcolor >> 16) & 0xFF);
}

// Draws the cells of the list. The grid is its parent and frees it, since a view does not take
// ownership of its delegate.
class TTekenaar : public QStyledItemDelegate {
 public:
  explicit TTekenaar(TAgendaTakenRaster& raster) : QStyledItemDelegate(&raster), raster_(raster) {}

  void paint(QPainter* p, const QStyleOptionViewItem& optie, const QModelIndex& index) const override {
    // The cell comes first so that its background does not cover the line, which replaces the
    // view's own grid that the constructor switches off.
    Tekenen(p, optie, index);
    // Horizontal grid lines only.
    p->save();
    p->setPen(QColor(0xE0, 0xE0, 0xE0));
    p->drawLine(optie.rect.bottomLeft(), optie.rect.bottomRight());
    p->restore();
  }

 private:
  void Tekenen(QPainter* p, const QStyleOptionViewItem& optie, const QModelIndex& index) const {
    QStyleOptionViewItem o = optie;
    // Fills the font, palette and text from the model, so the changes below have to come after it.
    initStyleOption(&o, index);
    const QString veld = raster_.FieldOfColumn(index.column());
    const QVariant voltooid = Waarde(index, QStringLiteral("Voltooid"));
    const QVariant datum = Waarde(index, QStringLiteral("DatumVanaf"));
    const bool afspraak = IsAfspraak(index.row());
    const auto stijl = TAgendaTakenRaster::RijStijl(voltooid.toBool(), afspraak, datum.toDate(), QDate::currentDate());
    if (stijl == TAgendaTakenRaster::rsVoltooid) {
      o.font.setStrikeOut(true);
      o.palette.setColor(QPalette::Text, Kleur(kGrijs));
      // A done row stays grey while selected. A late row changes only the normal text colour, so
      // its red gives way to the selection's colour.
      o.palette.setColor(QPalette::HighlightedText, Kleur(kGrijs));
    } else if (stijl == TAgendaTakenRaster::rsTeLaat) {
      o.palette.setColor(QPalette::Text, Kleur(kRood));
    }
    if (veld == QLatin1String("Prioriteit") || veld == QLatin1String("TypeAfbeelding") ||
        veld == QLatin1String("Voltooid")) {
      // Pictures and the done mark: no text.
      o.text.clear();
      // The item is drawn without text first, so the selection background lies under the picture.
      const QWidget* w = o.widget;
      (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
      QIcon icoon;
      if (veld == QLatin1String("Prioriteit")) {
        const QVariant prioriteit = index.data(Qt::EditRole);
        // Without this test an empty priority would convert to 0 and show the icon of priority 0.
        if (!prioriteit.isNull() && prioriteit.isValid())
          icoon = PrioriteitAfbeelding(prioriteit.toInt());
      } else if (veld == QLatin1String("TypeAfbeelding")) {
        QPixmap beeld;
        // Empty or unreadable bytes fail here, and the cell stays without a picture.
        if (beeld.loadFromData(index.data(Qt::EditRole).toByteArray(), "PNG"))
          icoon = QIcon(beeld);
      }
      // Centres a box of 16 by 16: a cell of 35 by 20 at the origin has its centre at (17, 9), so
      // the box starts at (9, 1).
      const QRect vak = QRect(0, 0, 16, 16).translated(o.rect.center() - QPoint(8, 8));
      if (veld == QLatin1String("Voltooid")) {
        QStyleOptionButton vink;
        vink.rect = vak;
        vink.state = QStyle::State_Enabled | (voltooid.toBool() ? QStyle::State_On : QStyle::State_Off);
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_CheckBox, &vink, p, w);
      } else if (!icoon.isNull()) {
        icoon.paint(p, vak);
      }
      return;
    }
    const QWidget* w = o.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
  }
  // Reads the raw value of another column in the same row. A missing column gives an empty value,
  // which counts as not done or as no date.
  QVariant Waarde(const QModelIndex& index, const QString& veld) const {
    const int kolom = raster_.ColumnOfField(veld);
    return kolom < 0 ? QVariant() : index.sibling(index.row(), kolom).data(Qt::EditRole);
  }
  // The kind is a field the list does not show; the list is short.
  bool IsAfspraak(int rij) const {
    TDataSet* ds = raster_.DataSet();
    const TField* f = ds ? ds->FindField(QStringLiteral("Scheduler")) : nullptr;
    if (!f || !ds->Active())
      return false;
    // Asks for this one row; when none comes back, the item counts as a task.
    const TDataSet::TRowBatch batch = ds->PeekRowsAt(rij, 1);
    return !batch.rows.empty() && batch.rows.front()[f->Index()].ToBool();
  }
  TAgendaTakenRaster& raster_;
};

}  // namespace

TAgendaTakenRaster::TAgendaTakenRaster(const QString& name, QWidget* parent) : TcxGridDBTableView(name, parent) {
  setItemDelegate(new TTekenaar(*this));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(false);
  horizontalHeader()->setSectionsMovable(false);
  verticalHeader()->setDefaultSectionSize(20);
  Editing = false;
  AllowDelete = false;
  AllowInsert = false;
}

void TAgendaTakenRaster::Koppelen(TDataSet* lijst) {
  // Binding the same list again stops here, which keeps modelReset from being connected twice;
  // null leaves the present list in place.
  if (!lijst || DataSet() == lijst)
    return;
  // Nummer, Contactnummer, Scheduler and Type are read, not shown.
  for (const char* naam : {"Nummer", "Contactnummer", "Scheduler", "Type"})
    if (TField* f = lijst->FindField(QString::fromLatin1(naam)))
      f->SetVisible(false);
  // A caption that is a single space is no word and skips the translation.
  for (const auto& k : kKolommen)
    if (TField* f = lijst->FindField(QString::fromLatin1(k.veld)))
      f->SetDisplayLabel(*k.kop == ' ' ? QString::fromLatin1(k.kop) : WoordSnelVertalen(QString::fromLatin1(k.kop)));
  SetDataSet(lijst);
  // The list is emptied by closing it; its columns are laid out again each
  // time its rows come back.
  if (Model())
    connect(Model(), &QAbstractItemModel::modelReset, this, &TAgendaTakenRaster::KolommenInrichten);
  // Called once directly, because a reset during SetDataSet would have come before the connection.
  KolommenInrichten();
}

void TAgendaTakenRaster::KolommenInrichten() {
  // Counts only the columns that are found, so a missing field leaves no gap: without Voltooid,
  // Onderwerp comes at position 2.
  int plek = 0;
  for (const auto& k : kKolommen) {
    const int kolom = ColumnOfField(QString::fromLatin1(k.veld));
    if (kolom < 0)
      continue;
    // The visual index is asked anew for each column, because an earlier move may have shifted it.
    horizontalHeader()->moveSection(horizontalHeader()->visualIndex(kolom), plek++);
    // For Onderwerp and DatumVanaf this width gives way to the resize modes set below.
    setColumnWidth(kolom, k.breedte);
    // The columns fit the list's width: the subject takes what the pictures
    // and the date leave.
    if (QLatin1String(k.veld) == QLatin1String("Onderwerp"))
      horizontalHeader()->setSectionResizeMode(kolom, QHeaderView::Stretch);
    else if (QLatin1String(k.veld) == QLatin1String("DatumVanaf"))
      horizontalHeader()->setSectionResizeMode(kolom, QHeaderView::ResizeToContents);
  }
}

// Done takes precedence over late, and an appointment is never late. On 15 March a task of 14
// March or one without a date is late, and a task of 15 March is not.
TAgendaTakenRaster::tRijStijl TAgendaTakenRaster::RijStijl(bool voltooid, bool isAfspraak, const QDate& datum,
                                                           const QDate& vandaag) {
  if (voltooid)
    return rsVoltooid;
  if (!isAfspraak && (!datum.isValid() || datum < vandaag))
    return rsTeLaat;
  return rsGewoon;
}

void TAgendaTakenRaster::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  // The main window receives the dataset and not a row, so the clicked row is selected beforehand.
  if (index.isValid() && Model())
    Model()->SelectRow(index.row());
  if (Hoofdscherm && DataSet())
    Hoofdscherm->AgendaTakenDubbelklik(*DataSet());
}

// The caller has to delete the menu; otherwise it lives as long as the grid.
QMenu* TAgendaTakenRaster::MaakMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("PopupMenu_Taken"));
  TDataSet* lijst = DataSet();
  const bool rijen = lijst && lijst->Active() && !lijst->IsEmpty();
  const TField* contact = lijst ? lijst->FindField(QStringLiteral("Contactnummer")) : nullptr;
  // Read when the menu is made and captured by value, so the action keeps the customer the menu
  // was opened for. Without rows it is 0, which disables the action.
  const int klant = rijen && contact ? contact->AsInteger() : 0;
  menu->addAction(WoordSnelVertalen(QStringLiteral("&Nieuwe taak")), this, [] {
    if (Hoofdscherm)
      Hoofdscherm->AgendaNieuweTaak();
  });
  QAction* wijzigen = menu->addAction(WoordSnelVertalen(QStringLiteral("Taak &wijzigen")), this, [this] {
    if (Hoofdscherm && DataSet())
      Hoofdscherm->AgendaTakenDubbelklik(*DataSet());
  });
  wijzigen->setEnabled(rijen);
  QAction* naarKlant = menu->addAction(WoordSnelVertalen(QStringLiteral("&Ga naar klant")), this, [klant] {
    if (Hoofdscherm)
      Hoofdscherm->AgendaNaarKlant(klant);
  });
  naarKlant->setEnabled(rijen && klant > 0);
  menu->addSeparator();
  // The action is borrowed from the central module: adding it does not make the menu its owner, so
  // it outlives the menu.
  if (CentralModule)
    if (QAction* afspraak = CentralModule->Actie(QStringLiteral("Action_Agenda_NieuweAfspraak")))
      menu->addAction(afspraak);
  return menu;
}

void TAgendaTakenRaster::contextMenuEvent(QContextMenuEvent* event) {
  // indexAt expects viewport coordinates, hence the conversion from the global position.
  const QModelIndex index = indexAt(viewport()->mapFromGlobal(event->globalPos()));
  if (index.isValid() && Model())
    Model()->SelectRow(index.row());
  // Made after the selection, because MaakMenu reads the customer number from the current row. The
  // menu is deleted when this method ends.
  std::unique_ptr<QMenu> menu(MaakMenu());
  menu->exec(event->globalPos());
}

QIcon AgendaTakenAfbeelding(int nummer) {
  switch (nummer) {
    case 70:
      return ThemaIcoon(QStringLiteral("view-calendar"));
    case 93:
      return ThemaIcoon(QStringLiteral("view-task"));
    default:
      return {};
  }
}

QIcon PrioriteitAfbeelding(int prioriteit) {
  static const char* namen[] = {"arrow-down", "arrow-right", "arrow-up", "emblem-important"};
  // Keeps the index inside the four names; a priority such as 4 or -1 gets an empty icon.
  if (prioriteit < 0 || prioriteit > 3)
    return {};
  return ThemaIcoon(QString::fromLatin1(namen[prioriteit]));
}

// Results are kept per number for the rest of the run, empty ones too, so an icon missing at the
// first call stays missing. The cache has no lock, so calls must come from one thread, the GUI
// thread that QPixmap belongs to.
QByteArray AgendaTakenAfbeeldingPng(int nummer) {
  static QHash<int, QByteArray> cache;
  const auto gevonden = cache.constFind(nummer);
  if (gevonden != cache.constEnd())
    return *gevonden;
  QByteArray png;
  const QPixmap beeld = AgendaTakenAfbeelding(nummer).pixmap(16, 16);
  if (!beeld.isNull()) {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    beeld.save(&buffer, "PNG");
  }
  cache.insert(nummer, png);
  return png;
}

}  // namespace brevanto
