/*
 * Shows an agenda in day, week, month, year and people-by-day layouts and lets the user select,
 * drag, edit, delete and print appointments. TScheduler holds the visible days, the selection and
 * the view; its contents widget turns these and the storage's event list into rectangles in
 * Bereken, and painting and mouse handling work from those rectangles. The rectangles refer to
 * events by their place in the storage's list, so a new range, a save or a deletion has to be
 * followed by Bereken. Changes go through the storage, whose exceptions end here, and are
 * announced with EventsChanged. The date navigator, event editor, recurrence, people and reminder
 * windows below feed this same cycle.
 */
#include "platform/ui/U_Scheduler.h"

#include "platform/base/U_PlatformHooks.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_InterfaceTaal.h"
#include "platform/ui/U_Presenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace brevanto {

namespace {

// Sizes in pixels, shared by layout, painting, hit testing and scrolling. Changing one moves both
// what is drawn and what the mouse finds. The year view and the day numbers of the month use
// literal sizes of their own.
constexpr int kKop = 22;        // day header
constexpr int kResKop = 20;     // resource header
constexpr int kStrookRij = 18;  // one all-day appointment
constexpr int kSlot = 20;       // half an hour
// 48 half hours make a day, so the hours are 48 * 20 = 960 pixels high. The expression 16 * kSlot,
// used for scrolling, is 320 pixels: the place of 08:00.
constexpr int kSlots = 48;
constexpr int kTijd = 50;         // the hours' column
constexpr int kResBreedte = 110;  // the people's column of the time grid
constexpr int kPlanRij = 40;

// Texts in this file are written in Dutch and pass through here on their way to the screen, so a
// new caption needs the same wrapper to be looked up as the others are.
QString T(const char* woord) {
  return PlatformWord(QString::fromUtf8(woord));
}

// The number holds red in its lowest byte, then green, then blue, the reverse of the usual RRGGBB
// order. 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF. Zero and negative values, an
// appointment without a label colour, become pale blue.
QColor LabelKleur(int tcolor) {
  if (tcolor <= 0)
    return QColor(0xC8, 0xDC, 0xF0);
  return QColor(tcolor & 0xFF, (tcolor >> 8) & 0xFF, (tcolor >> 16) & 0xFF);
}

// Qt counts Monday as 1 and Sunday as 7. A Wednesday adds 1 - 3 = -2 days, a Sunday goes back 6,
// and a Monday stays where it is.
QDate Maandag(const QDate& d) {
  return d.addDays(1 - d.dayOfWeek());
}

// Midnight at the start of the day. The end of a day is written as the Begin of the next one, so
// ranges here run up to their end without including it.
QDateTime Begin(const QDate& d) {
  return QDateTime(d, QTime(0, 0));
}

// Buttons of the agenda's windows never take Enter by themselves.
QPushButton* Knop(const QString& tekst, QWidget* ouder) {
  auto* knop = new QPushButton(tekst, ouder);
  // A push button in a QDialog is auto-default unless told otherwise, and Enter in an edit field
  // would then press it.
  knop->setAutoDefault(false);
  knop->setDefault(false);
  return knop;
}

// The row at a window's foot: its own buttons on the left, "&OK" and
// "A&nnuleren" (which rejects) on the right; OK is the caller's to connect.
QHBoxLayout* KnoppenRij(QDialog* venster, const QList<QPushButton*>& links, QPushButton*& ok, QPushButton*& annuleren) {
  // Both ok and annuleren are filled in here, so the caller may pass null pointers and connect ok
  // after the call. The row is returned without a parent; the callers hand it to their own layout,
  // which takes it over.
  auto* rij = new QHBoxLayout;
  for (QPushButton* k : links)
    rij->addWidget(k);
  rij->addStretch();
  ok = Knop(T("&OK"), venster);
  annuleren = Knop(T("A&nnuleren"), venster);
  rij->addWidget(ok);
  rij->addWidget(annuleren);
  QObject::connect(annuleren, &QPushButton::clicked, venster, &QDialog::reject);
  return rij;
}

// Whether an appointment touches the range from van up to tot. One that ends exactly at van does
// not count: 22:00 to midnight belongs to the first day and not to the next. The second half of
// the test is for appointments without length, which would otherwise drop out when they lie
// exactly on van.
bool Overlapt(const TSchedulerEvent& e, const QDateTime& van, const QDateTime& tot) {
  return e.start < tot && (e.finish > van || (e.start >= van && e.start == e.finish));
}

// Decides between the all-day strip and the hours. Besides the all-day ones, an appointment of 24
// hours or longer goes to the strip; one from 20:00 to 08:00 lasts 12 hours and is drawn among the
// hours of both days.
bool IsStrook(const TSchedulerEvent& e) {
  return e.AllDay() || e.start.secsTo(e.finish) >= 24 * 3600;
}

}  // namespace

// --- the painted contents -------------------------------------------------------------------

class TSchedulerInhoud : public QWidget {
 public:
  // Mouse tracking delivers moves while no button is down, which the resize cursor needs. Strong
  // focus lets the widget take the keyboard by click or Tab, so that Delete reaches keyPressEvent.
  explicit TSchedulerInhoud(TScheduler& s) : QWidget(&s), s_(s) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(QStringLiteral("SchedulerInhoud"));
  }

  // One day for one person, or for everybody when resource is -1. In the day views it is a full
  // column, in the month and year a day's cell, and in the time grid the crossing of a person's
  // row and a day.
  struct TKolom {
    QDate dag;
    int resource = -1;
    QRect rect;  // the whole column below the headers
  };
  // A drawn piece of an appointment; index is its place in the storage's Events(). An appointment
  // that covers several days has a piece in several columns, with the same index. The index means
  // nothing once that list has changed, until Bereken has run again.
  struct TVak {
    QRect rect;
    int index;
  };
  QList<TKolom> kolommen;
  QList<TVak> vakken;
  // Both heights are in layout terms, as if nothing were scrolled. Strip pieces lie above y0 and
  // timed ones at or below it, and the painting and VakOp tell the two kinds apart by that alone.
  int y0 = 0;         // top of the half-hour cells
  int strookTop = 0;  // top of the all-day strip
  QList<int> rijRes;  // the time grid's rows
  // What a drag is doing.
  enum tSleep { slGeen, slSelecteren, slVerplaatsen, slGrootte } sleep = slGeen;
  // Where, when and for whom the button went down. mousePressEvent sets these, and the move
  // handler measures the drag against them. verschoven turns true once the mouse has left the
  // click distance; without it a release counts as a plain click.
  QPoint drukPunt;
  bool verschoven = false;
  QDateTime drukMoment;
  int drukResource = -1;
  int sleepIndex = -1;
  // The times and person a dragged appointment would get. mouseMoveEvent fills them, paintEvent
  // draws them as a dashed outline, and mouseReleaseEvent saves them; the appointment itself is
  // untouched until then.
  QDateTime nieuwStart, nieuwEinde;
  int nieuwResource = -1;

  // The people to lay out, or a single -1 standing for everybody when there is no grouping, no
  // storage or nobody visible. The list is therefore never empty, and the layouts have at least
  // one column or row for a day.
  QList<int> Resources() const {
    QList<int> uit;
    if (s_.group_ == sgNone || !s_.storage_)
      return {-1};
    for (const auto& r : s_.storage_->VisibleResources())
      uit << r.id;
    if (uit.isEmpty())
      uit << -1;
    return uit;
  }
  // A person is hidden only when the list has that id with its visible flag off. Appointments
  // without a person, or with an id the list doesn't know, count as visible.
  bool ResourceZichtbaar(int id) const {
    if (!s_.storage_ || id < 0 || s_.storage_->Resources().isEmpty())
      return true;
    for (const auto& r : s_.storage_->Resources())
      if (r.id == id)
        return r.visible;
    return true;
  }
  // A column for everybody takes the appointments of people who are not hidden. A person's own
  // column asks for the exact id, so an appointment without a person shows up ungrouped but not
  // under somebody's name.
  bool HoortBij(const TSchedulerEvent& e, int resource) const {
    return resource < 0 ? ResourceZichtbaar(e.resourceId) : e.resourceId == resource;
  }
  bool DagWeergave() const { return s_.view_ == svDay || s_.view_ == svWorkWeek || s_.view_ == svWeek; }

  // Rebuilds the columns and appointment pieces from scratch for the current view, days, grouping
  // and events, then asks for a repaint. It has to run after a change in one of these, before the
  // next paint or mouse event uses the old indexes. The minimum sizes set on the way are what
  // makes the scroll area show its bars.
  void Bereken() {
    kolommen.clear();
    vakken.clear();
    rijRes.clear();
    // The viewport's width counts too, because the contents may not have been given their own
    // width yet when the first layout is made; 200 is the floor for both.
    const int breedte = std::max({width(), s_.scroll_ ? s_.scroll_->viewport()->width() : 0, 200});
    const QList<TSchedulerEvent> leeg;
    const QList<TSchedulerEvent>& events = s_.storage_ ? s_.storage_->Events() : leeg;
    QList<QDate> dagen;
    for (QDate d = s_.eerste_; d.isValid() && d < s_.laatste_; d = d.addDays(1))
      dagen << d;
    if (DagWeergave()) {
      const QList<int> res = Resources();
      // The order of these loops is the order of the columns. For Monday and Tuesday with persons
      // A and B, grouping by date gives Mon A, Mon B, Tue A, Tue B; otherwise it is A Mon, A Tue,
      // B Mon, B Tue. Without grouping there is the one person -1 and the order makes no
      // difference.
      if (s_.group_ == sgDate)
        for (const QDate& d : dagen)
          for (int r : res)
            kolommen.append({d, r, {}});
      else
        for (int r : res)
          for (const QDate& d : dagen)
            kolommen.append({d, r, {}});
      const int n = std::max<int>(1, static_cast<int>(kolommen.size()));
      // A width of 1050 over seven columns gives (1050 - 50) / 7 = 142 pixels. The floor of 40
      // matches the minimum width set below, at which the agenda scrolls sideways rather than
      // narrowing further.
      const int kolomBreedte = std::max(40, (breedte - kTijd) / n);
      strookTop = kKop + (s_.group_ == sgNone ? 0 : kResKop);
      // The strip is as high as the fullest column needs, with at least one row, so that the hours
      // start at the same height everywhere and an empty strip can still be clicked.
      int strook = 1;
      for (const TKolom& k : kolommen) {
        int aantal = 0;
        for (const TSchedulerEvent& e : events)
          if (IsStrook(e) && HoortBij(e, k.resource) && Overlapt(e, Begin(k.dag), Begin(k.dag.addDays(1))))
            ++aantal;
        strook = std::max(strook, aantal);
      }
      // Ungrouped with one row this is 22 + 18 + 2 = 42, and the contents become 42 + 960 = 1002
      // pixels high. Grouped with three rows it is 42 + 54 + 2 = 98.
      y0 = strookTop + strook * kStrookRij + 2;
      const int hoogte = y0 + kSlots * kSlot;
      setMinimumSize(kTijd + n * 40, hoogte);
      for (int i = 0; i < kolommen.size(); ++i)
        kolommen[i].rect = QRect(kTijd + i * kolomBreedte, strookTop, kolomBreedte, hoogte - strookTop);
      for (const TKolom& k : kolommen) {
        const QDateTime dagVan = Begin(k.dag), dagTot = Begin(k.dag.addDays(1));
        int strookRij = 0;
        QList<QPair<int, QDateTime>> banen;  // lanes: index, end
        QList<QPair<int, int>> getimed;      // event, lane
        for (int i = 0; i < events.size(); ++i) {
          const TSchedulerEvent& e = events[i];
          if (!HoortBij(e, k.resource) || !Overlapt(e, dagVan, dagTot))
            continue;
          if (IsStrook(e)) {
            vakken.append(
                {QRect(k.rect.x() + 2, strookTop + strookRij * kStrookRij + 1, k.rect.width() - 4, kStrookRij - 2), i});
            ++strookRij;
            continue;
          }
          // Takes the first lane whose last appointment has ended by this start, or opens a new
          // one. For 9-11, 10-12 and 11-13 the lanes are 0, 1 and 0 again, so two suffice. A lane
          // remembers just its last end, which keeps its appointments apart as long as the events
          // come in order of their start.
          int baan = 0;
          while (baan < banen.size() && banen[baan].second > e.start)
            ++baan;
          if (baan == banen.size())
            banen.append({baan, e.finish});
          else
            banen[baan].second = e.finish;
          getimed.append({i, baan});
        }
        const int aantalBanen = std::max<int>(1, static_cast<int>(banen.size()));
        // The day's lanes share the column evenly, also where just one appointment runs: two lanes
        // in a column of 142 pixels get (142 - 8) / 2 = 67 each.
        const int baanBreedte = std::max(8, (k.rect.width() - 8) / aantalBanen);
        for (const auto& [i, baan] : getimed) {
          const TSchedulerEvent& e = events[i];
          // An appointment over midnight is cut to this day; its other part is placed when the
          // next day's column is reached. The inner max keeps an end that lies before the start
          // from giving a negative height.
          const QDateTime van = std::max(e.start, dagVan), tot = std::min(std::max(e.finish, e.start), dagTot);
          // Seconds since midnight become pixels at 20 per 1800 seconds: 09:00 is 32400 * 20 /
          // 1800 = 360 below y0. A five-minute appointment would be 3 pixels high, so the bottom
          // is kept at least half a slot, 10 pixels, under the top to leave something to see and
          // grab.
          const int top = y0 + static_cast<int>(dagVan.secsTo(van) * kSlot / 1800);
          const int onder = std::max(top + kSlot / 2, y0 + static_cast<int>(dagVan.secsTo(tot) * kSlot / 1800));
          vakken.append({QRect(k.rect.x() + 2 + baan * baanBreedte, top, baanBreedte - 2, onder - top), i});
        }
      }
    } else if (s_.view_ == svMonth) {
      setMinimumSize(7 * 60, kKop + 6 * 60);
      // Six weeks share the height under the header. Here the rows depend on the widget's height,
      // which is why resizeEvent lays out the month again when just the height has changed.
      const int h = std::max(60, (std::max(height(), minimumHeight()) - kKop) / 6);
      const int b = std::max(60, breedte / 7);
      for (int i = 0; i < dagen.size() && i < 42; ++i)
        kolommen.append({dagen[i], -1, QRect((i % 7) * b, kKop + (i / 7) * h, b, h)});
      for (const TKolom& k : kolommen) {
        int rij = 0;
        for (int i = 0; i < events.size(); ++i) {
          const TSchedulerEvent& e = events[i];
          if (!HoortBij(e, -1) || !Overlapt(e, Begin(k.dag), Begin(k.dag.addDays(1))))
            continue;
          const int top = k.rect.y() + 18 + rij * 17;
          // Appointments that no longer fit under the day number get no piece and can't be clicked
          // in this view. In a cell of 60 pixels the tops are at 18 and 35; a third at 52 would
          // end at 68, past the bottom.
          if (top + 16 > k.rect.bottom())
            break;
          vakken.append({QRect(k.rect.x() + 2, top, k.rect.width() - 4, 16), i});
          ++rij;
        }
      }
    } else if (s_.view_ == svYear) {
      const int label = 70;
      // 37 columns is the most a month can need: when the 1st falls on a Sunday, six cells stay
      // empty before 31 days. The minimum width below uses the same number.
      const int b = std::max(14, (breedte - label) / 37);
      const int h = 22;
      setMinimumSize(label + 37 * 14, kKop + 12 * h);
      for (const QDate& d : dagen) {
        const QDate eerste(d.year(), d.month(), 1);
        // Days stand under their weekday, so a month is shifted by the weekday of its 1st. With
        // the 1st on a Wednesday, the 10th lands in column 2 + 9 = 11, counted from zero, which is
        // a Friday.
        const int kolom = eerste.dayOfWeek() - 1 + d.day() - 1;
        kolommen.append({d, -1, QRect(label + kolom * b, kKop + (d.month() - 1) * h, b, h)});
      }
      // A day gets one piece that fills its cell, for the first matching appointment in the list.
      // The others of that day are not drawn, and a click on the cell reaches that first one.
      for (const TKolom& k : kolommen)
        for (int i = 0; i < events.size(); ++i)
          if (HoortBij(events[i], -1) && Overlapt(events[i], Begin(k.dag), Begin(k.dag.addDays(1)))) {
            vakken.append({k.rect.adjusted(1, 1, -1, -1), i});
            break;
          }
    } else {  // the time grid: a row per person, a column per day
      rijRes = Resources();
      const int b = std::max(100, (breedte - kResBreedte) / std::max<int>(1, static_cast<int>(dagen.size())));
      setMinimumSize(kResBreedte + static_cast<int>(dagen.size()) * 100,
                     kKop + static_cast<int>(rijRes.size()) * kPlanRij);
      // The first row's cells come first, in order of the days. The header painting uses this: it
      // takes the place of day d from kolommen[d].
      for (int r = 0; r < rijRes.size(); ++r)
        for (int d = 0; d < dagen.size(); ++d)
          kolommen.append({dagen[d], rijRes[r], QRect(kResBreedte + d * b, kKop + r * kPlanRij, b, kPlanRij)});
      for (const TKolom& k : kolommen) {
        const QDateTime dagVan = Begin(k.dag), dagTot = Begin(k.dag.addDays(1));
        for (int i = 0; i < events.size(); ++i) {
          const TSchedulerEvent& e = events[i];
          if (!HoortBij(e, k.resource) || !Overlapt(e, dagVan, dagTot))
            continue;
          const QDateTime van = std::max(e.start, dagVan), tot = std::min(e.finish, dagTot);
          // The time of day becomes a share of the cell's width: in a cell of 100 pixels, 06:00
          // starts at 25. A piece is at least 6 pixels wide, so that a short appointment stays
          // visible.
          const int x1 = k.rect.x() + static_cast<int>(dagVan.secsTo(van) * k.rect.width() / 86400);
          const int x2 = std::max(x1 + 6, k.rect.x() + static_cast<int>(dagVan.secsTo(tot) * k.rect.width() / 86400));
          vakken.append({QRect(x1, k.rect.y() + 4, x2 - x1, k.rect.height() - 8), i});
        }
      }
    }
    update();
  }

  // The moment (a cell's start) and person under a point; invalid outside.
  QDateTime MomentOp(const QPoint& punt, int* resource) const {
    // Plek first undoes the scrolling for a point over the fixed headers, since the columns are
    // stored unscrolled. In the day views the height is not tested, so a point on a header still
    // finds its day.
    const QPoint p = Plek(punt);
    for (const TKolom& k : kolommen) {
      if (p.x() < k.rect.left() || p.x() > k.rect.right())
        continue;
      if (!DagWeergave() && (p.y() < k.rect.top() || p.y() > k.rect.bottom()))
        continue;
      if (resource)
        *resource = k.resource;
      if (DagWeergave()) {
        // Anything above the hours, strip or header, stands for the whole day and gives its
        // midnight. Callers use InStrook to tell this apart from the cell at 00:00.
        if (p.y() < y0)
          return Begin(k.dag);
        // At 370 pixels under y0 this is slot 18, which is 09:00. The clamp gives a point below
        // the last cell the slot of 23:30 rather than a moment on the next day.
        const int slot = std::clamp((p.y() - y0) / kSlot, 0, kSlots - 1);
        return Begin(k.dag).addSecs(slot * 1800LL);
      }
      if (s_.view_ == svTimeGrid) {
        // An hour is a twenty-fourth of the cell: 50 pixels into a cell of 120 is 50 * 24 / 120 =
        // 10, so 10:00.
        const int uur = std::clamp((p.x() - k.rect.x()) * 24 / std::max(1, k.rect.width()), 0, 23);
        return Begin(k.dag).addSecs(uur * 3600LL);
      }
      return Begin(k.dag);
    }
    return {};
  }
  // The length in seconds of the cells MomentOp answers with; the two have to change together. The
  // all-day strip is not covered here, so callers use 86400 themselves for a point in it.
  qint64 CelDuur() const {
    if (DagWeergave())
      return 1800;
    return s_.view_ == svTimeGrid ? 3600 : 86400;
  }
  // How far the hours are scrolled (the headers stay on top).
  int Schuif() const { return DagWeergave() && s_.scroll_ ? s_.scroll_->verticalScrollBar()->value() : 0; }
  bool InStrook(const QPoint& p) const { return DagWeergave() && p.y() < Schuif() + y0; }
  // A point of the widget in the layout's terms: over the headers, as if
  // they were not scrolled.
  QPoint Plek(const QPoint& p) const { return InStrook(p) ? p - QPoint(0, Schuif()) : p; }
  int VakOp(const QPoint& punt) const {
    // The strip stays in place while timed pieces slide under it. Comparing which side of y0 a
    // piece lies on with where the mouse is keeps a hidden timed piece from answering through the
    // headers. The walk goes backwards because later pieces are painted over earlier ones.
    const bool strook = InStrook(punt);
    const QPoint p = Plek(punt);
    for (int i = static_cast<int>(vakken.size()) - 1; i >= 0; --i)
      if ((!DagWeergave() || (vakken[i].rect.top() < y0) == strook) && vakken[i].rect.contains(p))
        return i;
    return -1;
  }

  // A hook set by the owner replaces the appointment's own caption, and the one below its
  // completed mark. The printing asks the same two hooks, so paper and screen agree.
  QString Tekst(const TSchedulerEvent& e) const { return s_.OnEventText ? s_.OnEventText(e) : e.caption; }
  bool Gedaan(const TSchedulerEvent& e) const { return s_.OnEventDone ? s_.OnEventDone(e) : e.Voltooid(); }

  // Paints back to front: the cells with the selection, the timed pieces, the outline of a drag,
  // and last the headers with the strip at the scrolled position. That last part has to cover what
  // has scrolled beneath it. No layout happens here; the rectangles of the last Bereken are used
  // as they are, and their indexes are looked up in the storage's present list.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QList<TSchedulerEvent> leeg;
    const QList<TSchedulerEvent>& events = s_.storage_ ? s_.storage_->Events() : leeg;
    QFont gewoon = font();
    gewoon.setStrikeOut(false);
    QFont vet = gewoon;
    vet.setBold(true);
    const QDate vandaag = QDate::currentDate();
    const QLocale taal = InterfaceLocale();
    const QColor lijn(0xD0, 0xD0, 0xD0);
    const auto resNaam = [this](int id) {
      if (s_.storage_)
        for (const auto& r : s_.storage_->Resources())
          if (r.id == id)
            return r.name;
      return QString();
    };
    const auto kopTekenen = [&](const QRect& r, const QString& tekst, bool isVandaag) {
      p.fillRect(r, QColor(0xEE, 0xF2, 0xF8));
      p.setPen(lijn);
      p.drawRect(r.adjusted(0, 0, -1, -1));
      p.setPen(Qt::black);
      p.setFont(isVandaag ? vet : gewoon);
      p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignCenter | Qt::TextSingleLine,
                 p.fontMetrics().elidedText(tekst, Qt::ElideRight, r.width() - 6));
      p.setFont(gewoon);
    };
    // A selection whose end is not after its start is treated as no selection, so SetSelection
    // needs no check of its own.
    const bool selectieGeldig = s_.selStart_.isValid() && s_.selFinish_ > s_.selStart_;

    if (DagWeergave()) {
      // Hours.
      p.setPen(Qt::darkGray);
      for (int i = 0; i < kSlots; i += 2)
        p.drawText(QRect(0, y0 + i * kSlot, kTijd - 4, kSlot), Qt::AlignRight | Qt::AlignTop,
                   QStringLiteral("%1:00").arg(i / 2, 2, 10, QLatin1Char('0')));
      for (const TKolom& k : kolommen) {
        for (int i = 0; i < kSlots; ++i) {
          const QRect cel(k.rect.x(), y0 + i * kSlot, k.rect.width(), kSlot);
          const QDateTime van = Begin(k.dag).addSecs(i * 1800LL);
          // Slots 16 up to 36 are 08:00 to 18:00; on Monday to Friday they get the lighter colour.
          const bool werk = i >= 16 && i < 36 && k.dag.dayOfWeek() <= 5;
          QColor kleur = werk ? QColor(0xFF, 0xFF, 0xF4) : QColor(0xF4, 0xF4, 0xE6);
          if (selectieGeldig && van >= s_.selStart_ && van < s_.selFinish_ &&
              (s_.selResource_ < 0 || k.resource < 0 || s_.selResource_ == k.resource))
            kleur = QColor(0xB8, 0xD0, 0xF0);
          p.fillRect(cel, kleur);
          p.setPen(i % 2 ? QColor(0xEC, 0xEC, 0xEC) : lijn);
          p.drawLine(cel.topLeft(), cel.topRight());
        }
        p.setPen(lijn);
        p.drawLine(k.rect.topLeft(), k.rect.bottomLeft());
      }
    } else if (s_.view_ == svMonth) {
      const int b = kolommen.isEmpty() ? 60 : kolommen.first().rect.width();
      for (int i = 0; i < 7; ++i)
        kopTekenen(QRect(i * b, 0, b, kKop), taal.dayName(i + 1, QLocale::ShortFormat), false);
      // The grid begins at most six days before the 1st, so fifteen days later is between the 10th
      // and the 16th of the month shown. Days of another month are greyed by comparing with it.
      const QDate midden = s_.eerste_.addDays(15);
      for (const TKolom& k : kolommen) {
        const bool sel = selectieGeldig && Begin(k.dag) >= s_.selStart_ && Begin(k.dag) < s_.selFinish_;
        p.fillRect(k.rect,
                   sel ? QColor(0xB8, 0xD0, 0xF0)
                       : (k.dag.month() == midden.month() ? QColor(0xFF, 0xFF, 0xF4) : QColor(0xF0, 0xF0, 0xF0)));
        p.setPen(lijn);
        p.drawRect(k.rect.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.setFont(k.dag == vandaag ? vet : gewoon);
        p.drawText(k.rect.adjusted(3, 1, -3, 0), Qt::AlignRight | Qt::AlignTop, QString::number(k.dag.day()));
        p.setFont(gewoon);
      }
    } else if (s_.view_ == svYear) {
      const int b = kolommen.isEmpty() ? 14 : kolommen.first().rect.width();
      for (int i = 0; i < 37; ++i)
        kopTekenen(QRect(70 + i * b, 0, b, kKop), taal.dayName(i % 7 + 1, QLocale::NarrowFormat), false);
      for (int m = 1; m <= 12; ++m)
        kopTekenen(QRect(0, kKop + (m - 1) * 22, 70, 22), taal.monthName(m, QLocale::ShortFormat), false);
      for (const TKolom& k : kolommen) {
        const bool sel = selectieGeldig && Begin(k.dag) >= s_.selStart_ && Begin(k.dag) < s_.selFinish_;
        p.fillRect(k.rect, sel ? QColor(0xB8, 0xD0, 0xF0)
                               : (k.dag.dayOfWeek() >= 6 ? QColor(0xF0, 0xF0, 0xF0) : QColor(0xFF, 0xFF, 0xF4)));
        p.setPen(lijn);
        p.drawRect(k.rect.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.setFont(k.dag == vandaag ? vet : gewoon);
        p.drawText(k.rect, Qt::AlignCenter, QString::number(k.dag.day()));
        p.setFont(gewoon);
      }
    } else {
      const QList<QDate> dagen = [&] {
        QList<QDate> d;
        for (const TKolom& k : kolommen)
          if (!d.contains(k.dag))
            d << k.dag;
        return d;
      }();
      for (int i = 0; i < dagen.size() && !kolommen.isEmpty(); ++i) {
        const QRect r = kolommen[i].rect;
        kopTekenen(QRect(r.x(), 0, r.width(), kKop), taal.toString(dagen[i], QStringLiteral("ddd d MMM")),
                   dagen[i] == vandaag);
      }
      for (int r = 0; r < rijRes.size(); ++r)
        kopTekenen(QRect(0, kKop + r * kPlanRij, kResBreedte, kPlanRij), resNaam(rijRes[r]), false);
      for (const TKolom& k : kolommen) {
        // Cells here are whole days, so a cell is coloured as soon as the selection touches part
        // of its day, even if just one hour is selected. The month and year ask instead that the
        // day's midnight lies in the selection.
        const bool sel = selectieGeldig && Begin(k.dag) < s_.selFinish_ && Begin(k.dag.addDays(1)) > s_.selStart_ &&
                         (s_.selResource_ < 0 || s_.selResource_ == k.resource);
        p.fillRect(k.rect, sel ? QColor(0xB8, 0xD0, 0xF0) : QColor(0xFF, 0xFF, 0xF4));
        p.setPen(lijn);
        p.drawRect(k.rect.adjusted(0, 0, -1, -1));
      }
    }

    // The appointments.
    const auto tekenVak = [&](const TVak& v, int dy) {
      // dy is the scroll offset for strip pieces and 0 for timed ones. The position moves with it,
      // while the tests on the piece's own height keep using the unscrolled rectangle.
      const TSchedulerEvent& e = events[v.index];
      const QRect r = v.rect.translated(0, dy);
      const bool gekozen = v.index == s_.selEvent_;
      p.setPen(QPen(gekozen ? QColor(0x2B, 0x57, 0x9A) : Qt::darkGray, gekozen ? 2 : 1));
      p.setBrush(LabelKleur(e.labelColor));
      p.drawRect(r.adjusted(0, 0, -1, -1));
      if (s_.view_ == svYear)
        return;
      QFont letter = gewoon;
      if (Gedaan(e)) {
        // The central module's strike-out style: grey, struck out.
        letter.setStrikeOut(true);
        p.setPen(QColor(0x80, 0x80, 0x80));
      } else {
        p.setPen(Qt::black);
      }
      p.setFont(letter);
      QString tekst = Tekst(e);
      // A month cell shows nothing of the hour by its position, so the start time is put in the
      // text. Strip appointments have no hour worth showing.
      if (!IsStrook(e) && (s_.view_ == svMonth))
        tekst = e.start.time().toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + tekst;
      // The place is added when a piece is more than 40 pixels high, so for appointments longer
      // than an hour.
      if (!e.location.isEmpty() && DagWeergave() && v.rect.height() > 2 * kSlot)
        tekst += QLatin1Char('\n') + e.location;
      if (e.occurrence || e.type == setChangedOccurrence)
        tekst = QStringLiteral("\u21BB ") + tekst;
      p.drawText(r.adjusted(3, 1, -3, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, tekst);
      p.setFont(gewoon);
    };
    // Strip pieces are left out here and painted at the very end, after the header background,
    // which would otherwise wipe them out.
    for (const TVak& v : vakken)
      if (!DagWeergave() || v.rect.top() >= y0)
        tekenVak(v, 0);
    // Where a dragged appointment would go.
    if ((sleep == slVerplaatsen || sleep == slGrootte) && verschoven && nieuwStart.isValid()) {
      p.setPen(QPen(QColor(0x2B, 0x57, 0x9A), 2, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
      for (const TKolom& k : kolommen) {
        // A negative person on either side matches, so the outline also appears in the single
        // column of an ungrouped view.
        if (nieuwResource >= 0 && k.resource >= 0 && k.resource != nieuwResource)
          continue;
        const QDateTime dagVan = Begin(k.dag), dagTot = Begin(k.dag.addDays(1));
        if (!(nieuwStart < dagTot && nieuwEinde > dagVan))
          continue;
        if (DagWeergave()) {
          const QDateTime van = std::max(nieuwStart, dagVan), tot = std::min(nieuwEinde, dagTot);
          const int top = y0 + static_cast<int>(dagVan.secsTo(van) * kSlot / 1800);
          const int onder = y0 + static_cast<int>(dagVan.secsTo(tot) * kSlot / 1800);
          p.drawRect(QRect(k.rect.x() + 2, top, k.rect.width() - 5, std::max(kSlot / 2, onder - top)));
        } else {
          p.drawRect(k.rect.adjusted(2, 2, -3, -3));
        }
      }
    }
    // The headers and the all-day strip stay on top while the hours scroll.
    if (DagWeergave()) {
      // Painting the headers d pixels lower than their layout place holds them at the top of the
      // viewport. Plek subtracts the same offset for the mouse.
      const int d = Schuif();
      p.fillRect(QRect(0, d, width(), y0), Qt::white);
      for (const TKolom& k : kolommen) {
        // The two header rows change places with the grouping: people above days when grouped by
        // person, days above people otherwise. Either way they fill 22 + 20 = 42 pixels, the
        // strookTop that Bereken set.
        const QRect kop(k.rect.x(), d + (s_.group_ == sgResource ? kResKop : 0), k.rect.width(), kKop);
        kopTekenen(kop, taal.toString(k.dag, QStringLiteral("ddd d MMM")), k.dag == vandaag);
        if (s_.group_ != sgNone)
          kopTekenen(QRect(k.rect.x(), d + (s_.group_ == sgResource ? 0 : kKop), k.rect.width(), kResKop),
                     resNaam(k.resource), false);
        p.setPen(lijn);
        p.drawLine(QPoint(k.rect.x(), d + strookTop), QPoint(k.rect.x(), d + y0));
        p.drawLine(QPoint(k.rect.x(), d + y0 - 1), QPoint(k.rect.right(), d + y0 - 1));
      }
      for (const TVak& v : vakken)
        if (v.rect.top() < y0)
          tekenVak(v, d);
    }
  }

  void mousePressEvent(QMouseEvent* ev) override {
    setFocus(Qt::MouseFocusReason);
    const QPoint p = ev->position().toPoint();
    int res = -1;
    const QDateTime moment = MomentOp(p, &res);
    const int vak = VakOp(p);
    drukPunt = p;
    verschoven = false;
    drukMoment = moment;
    drukResource = res;
    // A hit on an appointment selects it and leaves the selected time as it was; Clicked is not
    // sent. The left button also prepares a drag: the bottom few pixels of a timed piece change
    // its length, the rest moves it. In the strip and outside the day views there is just moving.
    if (vak >= 0) {
      s_.SelectEvent(vakken[vak].index);
      if (ev->button() == Qt::LeftButton) {
        sleepIndex = vakken[vak].index;
        sleep = DagWeergave() && !InStrook(p) && p.y() >= vakken[vak].rect.bottom() - 4 ? slGrootte : slVerplaatsen;
      }
      return;
    }
    s_.SelectEvent(-1);
    if (!moment.isValid())
      return;
    // A right click inside the selected time leaves it alone, so that the context menu works on
    // the whole stretch. Outside it, the cell under the mouse is selected first. A click above the
    // hours selects the full day.
    if (ev->button() == Qt::LeftButton || !(moment >= s_.selStart_ && moment < s_.selFinish_)) {
      const qint64 duur = InStrook(p) ? 86400 : CelDuur();
      s_.SetSelection(moment, moment.addSecs(duur), res);
    }
    if (ev->button() == Qt::LeftButton)
      sleep = slSelecteren;
    emit s_.Clicked();
  }

  void mouseMoveEvent(QMouseEvent* ev) override {
    const QPoint p = ev->position().toPoint();
    if (sleep == slGeen) {
      const int vak = VakOp(p);
      setCursor(vak >= 0 && DagWeergave() && !InStrook(p) && p.y() >= vakken[vak].rect.bottom() - 4 ? Qt::SizeVerCursor
                                                                                                    : Qt::ArrowCursor);
      return;
    }
    // Small trembling during a click stays a click. Once the system's drag distance has been
    // passed, verschoven stays true until the next press, also if the mouse returns to where it
    // began.
    if (!verschoven && (p - drukPunt).manhattanLength() < QApplication::startDragDistance())
      return;
    verschoven = true;
    int res = -1;
    const QDateTime moment = MomentOp(p, &res);
    if (!moment.isValid() || !drukMoment.isValid())
      return;
    if (sleep == slSelecteren) {
      // The cell where the drag began stays selected in both directions. Pressing at 10:00 and
      // dragging up to 09:00 gives 09:00 to 10:30, as the later of the two cells is included
      // whole. The person remains the one of the press.
      const QDateTime van = std::min(moment, drukMoment);
      const QDateTime tot = std::max(moment, drukMoment).addSecs(InStrook(drukPunt) ? 86400 : CelDuur());
      s_.SetSelection(van, tot, drukResource);
      return;
    }
    if (!s_.storage_ || sleepIndex < 0 || sleepIndex >= s_.storage_->Events().size())
      return;
    const TSchedulerEvent& e = s_.storage_->Events()[sleepIndex];
    if (sleep == slVerplaatsen) {
      // The appointment shifts by the distance between two cells and does not snap to one. Grabbed
      // in the cell of 10:00 and dropped in that of 11:00, one that starts at 09:10 moves to
      // 10:10. In the month the distance is whole days, so its hours are kept.
      const qint64 verschil = drukMoment.secsTo(moment);
      nieuwStart = e.start.addSecs(verschil);
      nieuwEinde = e.finish.addSecs(verschil);
      nieuwResource = res >= 0 ? res : e.resourceId;
    } else {
      nieuwStart = e.start;
      // The new end is the end of the cell under the mouse, but at least one cell after the start.
      // With a start at 09:00, pointing in the cell of 11:00 gives 11:30, and pointing above the
      // start gives 09:30.
      nieuwEinde = std::max(moment.addSecs(CelDuur()), e.start.addSecs(CelDuur()));
      nieuwResource = e.resourceId;
    }
    update();
  }

  void mouseReleaseEvent(QMouseEvent*) override {
    const tSleep was = sleep;
    // Cleared before anything else, because the hooks and the save below can run other code, and a
    // move that arrives then must not continue the drag.
    sleep = slGeen;
    if (was == slSelecteren && verschoven)
      emit s_.Clicked();
    if ((was != slVerplaatsen && was != slGrootte) || !verschoven || !s_.storage_ || sleepIndex < 0 ||
        sleepIndex >= s_.storage_->Events().size()) {
      update();
      return;
    }
    // The changes are made on a copy and handed to the storage. A refused or failed save therefore
    // leaves the listed appointment as it was.
    TSchedulerEvent e = s_.storage_->Events()[sleepIndex];
    const bool mag =
        was == slVerplaatsen ? (!s_.OnAllowDrag || s_.OnAllowDrag(e)) : (!s_.OnAllowResize || s_.OnAllowResize(e));
    // Dropping an appointment where it came from saves nothing and sends no signal.
    if (mag && nieuwStart.isValid() &&
        (nieuwStart != e.start || nieuwEinde != e.finish || nieuwResource != e.resourceId)) {
      e.start = nieuwStart;
      e.finish = nieuwEinde;
      e.resourceId = nieuwResource;
      // The reminder's moment is stored as a time of its own, so it has to move along with the
      // start: 15 minutes before a new start of 14:00 becomes 13:45.
      if (e.ReminderOn())
        e.reminderDate = e.start.addSecs(-60LL * e.reminderMinutes);
      try {
        s_.storage_->Bewaren(e);
      } catch (const std::exception&) {
        // The table has told the user; the appointment stays where it was.
      }
      // After a save the event list may no longer match the old indexes. The selection is dropped
      // and the layout rebuilt before listeners hear of the change, also when the save threw.
      s_.selEvent_ = -1;
      s_.Bereken();
      emit s_.EventsChanged();
    }
    nieuwStart = {};
    update();
  }

  void mouseDoubleClickEvent(QMouseEvent* ev) override {
    const int vak = VakOp(ev->position().toPoint());
    sleep = slGeen;
    if (vak >= 0) {
      if (!s_.storage_)
        return;
      // A copy, because editing can change the storage's list while the window is still working
      // with the appointment. The hook answers false when it has dealt with the double click
      // itself, and the editor then stays closed.
      const TSchedulerEvent e = s_.storage_->Events()[vakken[vak].index];
      if (s_.OnEventDblClick && !s_.OnEventDblClick(e))
        return;
      s_.EditEvent(e);
      return;
    }
    // The first press of the double click has already selected the cell, and NewEvent takes its
    // times from that selection. Above the hours it makes an all-day appointment.
    if (MomentOp(ev->position().toPoint(), nullptr).isValid())
      s_.NewEvent(InStrook(ev->position().toPoint()));
  }

  void contextMenuEvent(QContextMenuEvent* ev) override {
    const int vak = VakOp(ev->pos());
    if (vak >= 0 && s_.storage_) {
      // The copy goes into the menu's action by value, so opening does not depend on the list
      // staying the same while the menu is up. Deleting works through the selection, which is why
      // SelectEvent comes before the menu.
      const TSchedulerEvent e = s_.storage_->Events()[vakken[vak].index];
      if (s_.OnAllowPopup && !s_.OnAllowPopup(e))
        return;
      s_.SelectEvent(vakken[vak].index);
      QMenu menu(this);
      menu.addAction(T("&Openen"), this, [this, e] {
        if (!s_.OnEventDblClick || s_.OnEventDblClick(e))
          s_.EditEvent(e);
      });
      menu.addAction(T("&Verwijderen"), this, [this] { s_.DeleteSelected(); });
      menu.exec(ev->globalPos());
      return;
    }
    // The menu is handed over by MakeBackgroundMenu and deleted here once exec returns, by which
    // time the chosen action has run.
    std::unique_ptr<QMenu> menu(s_.MakeBackgroundMenu());
    menu->exec(ev->globalPos());
  }

  void keyPressEvent(QKeyEvent* ev) override {
    if (ev->key() == Qt::Key_Delete) {
      s_.DeleteSelected();
      return;
    }
    QWidget::keyPressEvent(ev);
  }

  void resizeEvent(QResizeEvent* ev) override {
    QWidget::resizeEvent(ev);
    // The columns share the width; the month's rows share the height too.
    if (ev->size().width() != ev->oldSize().width() || s_.view_ == svMonth)
      Bereken();
  }

 private:
  TScheduler& s_;
};

// --- the scheduler ---------------------------------------------------------------------------

TScheduler::TScheduler(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Scheduler"));
  auto* kolom = new QVBoxLayout(this);
  kolom->setContentsMargins(0, 0, 0, 0);
  // The scroll area stretches the contents to the viewport, while the minimum size set by Bereken
  // decides when bars appear. It is made before the contents, whose layout asks it for the
  // viewport's width.
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("Scheduler_Scroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  inhoud_ = new TSchedulerInhoud(*this);
  scroll_->setWidget(inhoud_);
  kolom->addWidget(scroll_);
  // Scrolling moves the widget's existing pixels, headers included. A full repaint is needed to
  // draw them at the top again.
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, inhoud_, [this] { inhoud_->update(); });
  connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
    if (naarWerkdag_ && maximum > 0) {
      // Until the contents have their full height the range keeps growing.
      naarWerkdag_ = maximum < 16 * kSlot;
      scroll_->verticalScrollBar()->setValue(16 * kSlot);
    }
  });
  const QDate vandaag = QDate::currentDate();
  selStart_ = Begin(vandaag);
  selFinish_ = Begin(vandaag.addDays(1));
  DagenZetten(Maandag(vandaag), Maandag(vandaag).addDays(7));
}

TScheduler::~TScheduler() = default;

void TScheduler::SetStorage(TSchedulerStorage* storage) {
  // A null storage is accepted: the days are then laid out without appointments, and the editing
  // methods answer false.
  storage_ = storage;
  FullRefresh();
}

void TScheduler::Bereken() {
  inhoud_->Bereken();
}

QWidget* TScheduler::Viewport() const {
  return inhoud_;
}

// The way by which a new range of days comes on screen: read, lay out, scroll to the working day,
// report. The range runs up to tot without including it. The selected appointment is dropped
// first, since reading replaces the list its index pointed into. The caller sets view_ beforehand,
// because the layout and the scrolling depend on it.
void TScheduler::DagenZetten(const QDate& van, const QDate& tot) {
  eerste_ = van;
  laatste_ = tot;
  selEvent_ = -1;
  if (storage_) {
    try {
      storage_->Lezen(Begin(van), Begin(tot));
    } catch (const std::exception&) {
      // A lost connection shows an empty agenda until the next refresh.
    }
  }
  Bereken();
  if (view_ == svDay || view_ == svWorkWeek || view_ == svWeek) {
    // The working day in view, once the contents have their height.
    naarWerkdag_ = scroll_->verticalScrollBar()->maximum() < 16 * kSlot;
    scroll_->verticalScrollBar()->setValue(16 * kSlot);
  }
  emit VisibleDaysChanged();
}

void TScheduler::FullRefresh() {
  // People are read while the list is empty and not again at later refreshes. This keeps the
  // visible flags that ShowResourcesDialog has set.
  if (storage_ && storage_->Resources().isEmpty())
    storage_->ResourcesLezen();
  DagenZetten(eerste_, laatste_);
}

void TScheduler::SetActiveView(tSchedulerView view, const QDate& datum) {
  // Without a valid date the view opens on the selected day, and without a selection on today.
  const QDate d = datum.isValid() ? datum : (selStart_.isValid() ? selStart_.date() : QDate::currentDate());
  view_ = view;
  switch (view) {
    case svDay:
      DagenZetten(d, d.addDays(1));
      break;
    case svWorkWeek:
      DagenZetten(Maandag(d), Maandag(d).addDays(5));
      break;
    case svWeek:
    case svTimeGrid:
      DagenZetten(Maandag(d), Maandag(d).addDays(7));
      break;
    case svMonth: {
      const QDate eerste(d.year(), d.month(), 1);
      // Six full weeks from the Monday on or before the 1st: with the 1st on a Wednesday the grid
      // starts two days earlier. 42 days hold the longest month at its latest start, 6 + 31 = 37.
      DagenZetten(Maandag(eerste), Maandag(eerste).addDays(42));
      break;
    }
    case svYear:
      DagenZetten(QDate(d.year(), 1, 1), QDate(d.year() + 1, 1, 1));
      break;
  }
}

void TScheduler::SetGroupType(tSchedulerGroup group) {
  group_ = group;
  // Grouping changes just the arrangement, so the appointments are not read again.
  Bereken();
}

void TScheduler::GoToDate(const QDate& datum) {
  // The selection moves first, so listeners to VisibleDaysChanged already find the new date
  // selected. The person selected before is kept.
  SetSelection(Begin(datum), Begin(datum.addDays(1)), selResource_);
  SetActiveView(view_, datum);
}

void TScheduler::ShowDays(const QDate& van, const QDate& tot) {
  // The range excludes tot, so equal days mean an empty range, which is ignored.
  if (!van.isValid() || tot <= van)
    return;
  // Picks the view that fits the number of days: 1 is a day, 5 or 7 from a Monday a work week or
  // week, and more than 14 a month. What remains, such as 3 days, or 7 starting on a Wednesday, is
  // shown as a day view with as many columns.
  const qint64 aantal = van.daysTo(tot);
  if (aantal == 1)
    view_ = svDay;
  else if (aantal == 5 && van.dayOfWeek() == 1)
    view_ = svWorkWeek;
  else if (aantal == 7 && van.dayOfWeek() == 1)
    view_ = svWeek;
  else if (aantal > 14) {
    // The month is the one around the middle of the range, so 30 days starting late in a month
    // open the following one. The selection is still set to the exact days asked for.
    SetActiveView(svMonth, van.addDays(aantal / 2));
    SetSelection(Begin(van), Begin(tot), selResource_);
    return;
  } else
    view_ = svDay;  // a day view over these days
  SetSelection(Begin(van), Begin(tot), selResource_);
  DagenZetten(van, tot);
}

void TScheduler::SetSelection(const QDateTime& start, const QDateTime& finish, int resource) {
  selStart_ = start;
  selFinish_ = finish;
  selResource_ = resource;
  inhoud_->update();
  emit SelectionChanged();
}

// The pointer leads into the storage's own list and holds until that list changes. DeleteSelected
// copies what it points to before going on.
const TSchedulerEvent* TScheduler::SelectedEvent() const {
  if (!storage_ || selEvent_ < 0 || selEvent_ >= storage_->Events().size())
    return nullptr;
  return &storage_->Events()[selEvent_];
}

void TScheduler::SelectEvent(int index) {
  selEvent_ = index;
  inhoud_->update();
}

QList<QPair<QRect, int>> TScheduler::EventRects() const {
  // The rectangles are those of the layout, in the contents' coordinates. Strip pieces are drawn
  // lower by the scroll offset, which is not included here.
  QList<QPair<QRect, int>> uit;
  for (const auto& v : inhoud_->vakken)
    uit.append({v.rect, v.index});
  return uit;
}

QRect TScheduler::CellRect(const QDateTime& moment, int resource) const {
  for (const auto& k : inhoud_->kolommen) {
    // A person of -1, asked for or in the column, fits with anyone; the first matching column is
    // the answer. A day that is not in view gives an empty rectangle.
    if (k.dag != moment.date() || (resource >= 0 && k.resource >= 0 && k.resource != resource))
      continue;
    if (view_ == svDay || view_ == svWorkWeek || view_ == svWeek) {
      // Rounded down to the half hour: 09:40 is 580 minutes, so slot 19, the cell that starts at
      // 09:30.
      const int slot = (moment.time().hour() * 60 + moment.time().minute()) / 30;
      return QRect(k.rect.x(), inhoud_->y0 + slot * kSlot, k.rect.width(), kSlot);
    }
    return k.rect;
  }
  return {};
}

// Runs the whole edit: ask permission, swap in the pattern if wanted, open the editor, then save
// or delete. The result is true just when the storage took the change without an exception.
// EditingDone follows a cancelled window too, but not the early returns before the editor has
// opened.
bool TScheduler::EditEvent(const TSchedulerEvent& event, bool forcePattern, bool readOnly) {
  if (!storage_)
    return false;
  if (OnAllowEdit && !OnAllowEdit(event))
    return false;
  TSchedulerEvent e = event;
  // An occurrence is replaced by the pattern of its series, so the edit works on the series. If
  // the pattern can't be read, the occurrence itself is edited.
  if (forcePattern && (e.occurrence || e.type == setChangedOccurrence)) {
    TSchedulerEvent patroon;
    if (storage_->PatroonLezen(e, patroon))
      e = patroon;
  }
  if (OnBeforeEditing)
    OnBeforeEditing(e);
  std::unique_ptr<TSchedulerEventEditor> editor = SchedulerEventEditorFactory()(this);
  if (!editor)
    return false;
  editor->Laden(e, storage_->Resources(), readOnly);
  const int uitkomst = Presenter().ShowModalForm(*editor);
  bool gedaan = false;
  if (uitkomst == QDialog::Accepted && !readOnly) {
    try {
      if (editor->VerwijderenGekozen()) {
        // An appointment with a negative id that is no occurrence has not been stored, so there is
        // nothing to delete; the edit still counts as done.
        if (e.id >= 0 || e.occurrence)
          storage_->Verwijderen(e);
      } else {
        storage_->Bewaren(editor->Event());
      }
      gedaan = true;
    } catch (const std::exception&) {
      // The table's post rules told the user why.
    }
    // Done after a failed save as well, since the storage's list may have been touched by then;
    // listeners get EventsChanged in both cases.
    selEvent_ = -1;
    Bereken();
    emit EventsChanged();
  }
  emit EditingDone();
  return gedaan;
}

bool TScheduler::NewEvent(bool allDay, bool recurring) {
  TSchedulerEvent e;
  QDateTime van = selStart_.isValid() ? selStart_ : Begin(QDate::currentDate());
  // A missing or reversed end becomes half an hour after the start.
  QDateTime tot = selFinish_ > van ? selFinish_ : van.addSecs(1800);
  if (allDay) {
    van = Begin(van.date());
    // An all-day appointment runs to the midnight after its last day. Monday 10:00 to 10:30
    // becomes Monday up to Tuesday midnight, while a selection that already ends on Tuesday
    // midnight keeps that end and does not gain a day.
    tot = Begin(tot.time() == QTime(0, 0) && tot.date() > van.date() ? tot.date() : tot.date().addDays(1));
    e.options |= kSchedulerOptieHeleDag;
  } else if (van.time() == QTime(0, 0) && van.secsTo(tot) >= 86400) {
    // A whole day selected: the appointment starts in the morning.
    van = van.addSecs(9 * 3600);
    tot = van.addSecs(1800);
  }
  e.start = van;
  e.finish = tot;
  e.resourceId = selResource_;
  // With nobody selected and one person visible, the appointment goes to that person; with more
  // people it stays without one.
  if (e.resourceId < 0 && storage_ && storage_->VisibleResources().size() == 1)
    e.resourceId = storage_->VisibleResources().first().id;
  if (recurring) {
    static const char* dagen[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    e.type = setPattern;
    // The new series repeats weekly on the weekday of its start: a Thursday gives
    // FREQ=WEEKLY;BYDAY=TH. The user can still change it in the editor that opens next.
    e.recurrenceInfo = QByteArray("FREQ=WEEKLY;BYDAY=") + dagen[van.date().dayOfWeek() - 1];
  }
  return EditEvent(e);
}

bool TScheduler::DeleteSelected() {
  const TSchedulerEvent* gekozen = SelectedEvent();
  if (!gekozen || !storage_)
    return false;
  // Copied because the deletion changes the list that gekozen points into, and the hook and the
  // storage both need the appointment whole.
  const TSchedulerEvent e = *gekozen;
  if (OnAllowDelete && !OnAllowDelete(e))
    return false;
  try {
    storage_->Verwijderen(e);
  } catch (const std::exception&) {
    return false;
  }
  selEvent_ = -1;
  Bereken();
  emit EventsChanged();
  return true;
}

bool TScheduler::ShowResourcesDialog() {
  if (!storage_)
    return false;
  TSchedulerResourcesDialog venster(this);
  venster.Laden(storage_->Resources());
  if (Presenter().ShowModalForm(venster) != QDialog::Accepted)
    return false;
  const QList<int> zichtbaar = venster.Zichtbaar();
  // The flags are written straight into the storage's list of people, where the layout reads them.
  // The appointments are already in memory, so a new layout is enough.
  for (auto& r : storage_->Resources())
    r.visible = zichtbaar.contains(r.id);
  Bereken();
  return true;
}

// The caller gets the menu to delete after use. The scheduler is its parent as well, which would
// otherwise keep one more menu alive until the scheduler goes.
QMenu* TScheduler::MakeBackgroundMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("Scheduler_AchtergrondMenu"));
  menu->addAction(T("&Nieuwe afspraak"), this, [this] { NewEvent(false, false); });
  menu->addAction(T("Nieuwe &hele-dag afspraak"), this, [this] { NewEvent(true, false); });
  menu->addAction(T("Nieuwe &terugkerende afspraak"), this, [this] { NewEvent(false, true); });
  menu->addSeparator();
  menu->addAction(T("&Vandaag"), this, [this] { GoToDate(QDate::currentDate()); });
  menu->addAction(T("&Ga naar datum..."), this, [this] {
    QDialog venster(this);
    venster.setWindowTitle(T("Ga naar datum"));
    auto* kolom = new QVBoxLayout(&venster);
    auto* datum = new QDateEdit(selStart_.date(), &venster);
    datum->setCalendarPopup(true);
    kolom->addWidget(datum);
    QPushButton *ok = nullptr, *annuleren = nullptr;
    kolom->addLayout(KnoppenRij(&venster, {}, ok, annuleren));
    connect(ok, &QPushButton::clicked, &venster, &QDialog::accept);
    datum->setFocus();
    if (Presenter().ShowModalForm(venster) == QDialog::Accepted)
      GoToDate(datum->date());
  });
  menu->addAction(T("Ga naar &deze dag"), this, [this] { SetActiveView(svDay, selStart_.date()); });
  return menu;
}

// --- the date navigator ----------------------------------------------------------------------

TSchedulerDateNavigator::TSchedulerDateNavigator(QWidget* parent) : QCalendarWidget(parent) {
  setObjectName(QStringLiteral("DateNavigator"));
  setGridVisible(false);
  setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  setFirstDayOfWeek(Qt::Monday);
  van_ = tot_ = selectedDate();
  connect(this, &QCalendarWidget::clicked, this, [this](const QDate& d) {
    // Shift stretches the range but does not shrink it. With the 10th to the 12th selected, Shift
    // with the 15th gives the 10th to the 15th, and Shift with the 11th changes nothing.
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier)
      SelectRange(std::min(van_, d), std::max(tot_, d));
    else
      SelectRange(d, d);
    // tot_ is the last day itself, whereas ShowDays wants the day after it. The call can come back
    // through VisibleDaysChanged and widen the marked days, for example to the six weeks of a
    // month view, before SelectionChanged is sent.
    if (scheduler_)
      scheduler_->ShowDays(van_, tot_.addDays(1));
    emit SelectionChanged();
  });
}

void TSchedulerDateNavigator::SetScheduler(TScheduler* scheduler) {
  scheduler_ = scheduler;
  if (scheduler_)
    connect(scheduler_, &TScheduler::VisibleDaysChanged, this, [this] {
      if (!scheduler_)
        return;
      // Turns the scheduler's end, the day after the last, into this class's last day. When the
      // range came from a click here the two are equal and nothing is marked again.
      const QDate van = scheduler_->FirstVisibleDay(), tot = scheduler_->LastVisibleDay().addDays(-1);
      if (van != van_ || tot != tot_) {
        van_ = van;
        tot_ = tot;
        Markeren();
      }
    });
}

// Both days are included. Moving the selected date by program does not send the clicked signal, so
// this marks the days without starting another round to the scheduler.
void TSchedulerDateNavigator::SelectRange(const QDate& van, const QDate& tot) {
  van_ = van;
  tot_ = tot;
  setSelectedDate(van);
  Markeren();
}

void TSchedulerDateNavigator::Markeren() {
  // The previous marking is wiped first, since a date keeps its format until it is given another.
  // Both loops stop after 400 days, which bounds the work for an unusually long range.
  for (QDate d = gemarkeerdVan_; d.isValid() && d <= gemarkeerdTot_ && gemarkeerdVan_.daysTo(d) < 400; d = d.addDays(1))
    setDateTextFormat(d, QTextCharFormat());
  QTextCharFormat gekozen;
  gekozen.setBackground(QColor(0xB8, 0xD0, 0xF0));
  for (QDate d = van_; d.isValid() && d <= tot_ && van_.daysTo(d) < 400; d = d.addDays(1))
    setDateTextFormat(d, gekozen);
  // Today is set last because the loops above may have overwritten it. It is bold in either case
  // and has the coloured background just when it lies within the range.
  QTextCharFormat vandaag = gekozen;
  vandaag.setFontWeight(QFont::Bold);
  if (!(QDate::currentDate() >= van_ && QDate::currentDate() <= tot_))
    vandaag.clearBackground();
  setDateTextFormat(QDate::currentDate(), vandaag);
  gemarkeerdVan_ = van_;
  gemarkeerdTot_ = tot_;
}

// --- the event editor ------------------------------------------------------------------------

TSchedulerEventEditorFactory& SchedulerEventEditorFactory() {
  // The factory is made at the first call and returned by reference, so a program can assign its
  // own and EditEvent will open that editor. A factory that gives null makes EditEvent answer
  // false.
  static TSchedulerEventEditorFactory fabriek = [](QWidget* parent) {
    return std::make_unique<TSchedulerEventEditor>(parent);
  };
  return fabriek;
}

TSchedulerEventEditor::TSchedulerEventEditor(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SchedulerEventEditorDialoog"));
  setWindowTitle(T("Afspraak"));
  auto* kolom = new QVBoxLayout(this);
  auto* vorm = new QFormLayout;
  Edit_Onderwerp = new QLineEdit(this);
  Edit_Onderwerp->setObjectName(QStringLiteral("Edit_Onderwerp"));
  Edit_Onderwerp->setMaxLength(255);
  Edit_Locatie = new QLineEdit(this);
  Edit_Locatie->setMaxLength(255);
  vorm->addRow(T("Onderwerp:"), Edit_Onderwerp);
  vorm->addRow(T("Locatie:"), Edit_Locatie);
  // Makes a date and a time field side by side and stores them through the references, so one
  // piece of code serves both the begin and the end.
  const auto tijdRij = [this](QDateEdit*& datum, QTimeEdit*& tijd) {
    auto* rij = new QHBoxLayout;
    datum = new QDateEdit(this);
    datum->setCalendarPopup(true);
    tijd = new QTimeEdit(this);
    tijd->setDisplayFormat(QStringLiteral("HH:mm"));
    rij->addWidget(datum, 1);
    rij->addWidget(tijd);
    return rij;
  };
  vorm->addRow(T("Begintijd:"), tijdRij(Date_Begin, Time_Begin));
  vorm->addRow(T("Eindtijd:"), tijdRij(Date_Einde, Time_Einde));
  Check_HeleDag = new QCheckBox(T("Hele dag"), this);
  vorm->addRow(QString(), Check_HeleDag);
  Combo_Label = new QComboBox(this);
  // The order matters: an entry's position is used as the index into kSchedulerLabelKleuren when
  // loading and saving.
  for (const char* naam : {"Geen", "Belangrijk", "Zakelijk", "Persoonlijk", "Vakantie", "Overig"})
    Combo_Label->addItem(T(naam));
  vorm->addRow(T("Label:"), Combo_Label);
  Combo_Werknemer = new QComboBox(this);
  vorm->addRow(T("Werknemer:"), Combo_Werknemer);
  auto* herinnering = new QHBoxLayout;
  Check_Herinnering = new QCheckBox(T("Herinnering"), this);
  Spin_HerinneringMinuten = new QSpinBox(this);
  Spin_HerinneringMinuten->setRange(0, 14 * 24 * 60);
  Spin_HerinneringMinuten->setSuffix(QStringLiteral(" ") + T("minuten vooraf"));
  herinnering->addWidget(Check_Herinnering);
  herinnering->addWidget(Spin_HerinneringMinuten, 1);
  vorm->addRow(QString(), herinnering);
  Check_Voltooid = new QCheckBox(T("Voltooid"), this);
  vorm->addRow(QString(), Check_Voltooid);
  kolom->addLayout(vorm);
  Memo_Bericht = new QPlainTextEdit(this);
  Memo_Bericht->setTabChangesFocus(true);
  kolom->addWidget(Memo_Bericht, 1);
  extra_ = new QWidget(this);
  extra_->setObjectName(QStringLiteral("Editor_Extra"));
  new QVBoxLayout(extra_);
  extra_->layout()->setContentsMargins(0, 0, 0, 0);
  kolom->addWidget(extra_);
  Button_Terugkeerpatroon = Knop(T("&Terugkeerpatroon..."), this);
  Button_Verwijderen = Knop(T("&Verwijderen"), this);
  kolom->addLayout(KnoppenRij(this, {Button_Terugkeerpatroon, Button_Verwijderen}, Button_OK, Button_Annuleren));
  connect(Button_OK, &QPushButton::clicked, this, &TSchedulerEventEditor::Accepteren);
  connect(Button_Verwijderen, &QPushButton::clicked, this, [this] {
    // The window closes as accepted for a deletion too, so the caller has to look at
    // VerwijderenGekozen before using Event(), as EditEvent does.
    verwijderen_ = true;
    accept();
  });
  connect(Button_Terugkeerpatroon, &QPushButton::clicked, this, &TSchedulerEventEditor::PatroonKiezen);
  connect(Check_HeleDag, &QCheckBox::toggled, this, [this](bool aan) {
    // Hours make no sense for a whole day. The read-only flag is tested along with it, so
    // unticking the box can't open the time fields of a window meant for viewing.
    Time_Begin->setEnabled(!aan && !readOnly_);
    Time_Einde->setEnabled(!aan && !readOnly_);
  });
  connect(Check_Herinnering, &QCheckBox::toggled, Spin_HerinneringMinuten, &QWidget::setEnabled);
  setMinimumSize(minimumSizeHint().expandedTo(QSize(420, 380)));
  Edit_Onderwerp->setFocus();
}

TSchedulerEventEditor::~TSchedulerEventEditor() = default;

void TSchedulerEventEditor::Laden(const TSchedulerEvent& event, const QList<TSchedulerStorage::TResource>& resources,
                                  bool readOnly) {
  event_ = event;
  readOnly_ = readOnly;
  Combo_Werknemer->clear();
  // The blank first entry carries -1, the value for no person. The list has to be filled before
  // EventNaarVelden, which looks the person up in it.
  Combo_Werknemer->addItem(QString(), -1);
  for (const auto& r : resources)
    Combo_Werknemer->addItem(r.name, r.id);
  EventNaarVelden(event_);
  for (QWidget* w : std::initializer_list<QWidget*>{Edit_Onderwerp, Edit_Locatie, Date_Begin, Time_Begin, Date_Einde,
                                                    Time_Einde, Check_HeleDag, Combo_Label, Combo_Werknemer,
                                                    Check_Herinnering, Spin_HerinneringMinuten, Check_Voltooid,
                                                    Button_Terugkeerpatroon, Button_Verwijderen, Button_OK})
    if (readOnly)
      w->setEnabled(false);
  Memo_Bericht->setReadOnly(readOnly);
  // Deleting needs something stored: an appointment with an id of its own or an occurrence of a
  // series. For a new one the button stays grey.
  Button_Verwijderen->setEnabled(!readOnly && (event_.id >= 0 || event_.occurrence));
  // An occurrence is changed on its own; its pattern is edited as the series.
  Button_Terugkeerpatroon->setEnabled(!readOnly && !event_.occurrence && event_.type != setChangedOccurrence &&
                                      !event_.foreignRecurrence);
  Edit_Onderwerp->setFocus();
}

void TSchedulerEventEditor::EventNaarVelden(const TSchedulerEvent& e) {
  Edit_Onderwerp->setText(e.caption);
  Edit_Locatie->setText(e.location);
  Date_Begin->setDate(e.start.date());
  Time_Begin->setTime(e.start.time());
  // An all-day appointment ends at midnight after its last day; the window
  // shows that last day.
  const QDateTime einde =
      e.AllDay() && e.finish.time() == QTime(0, 0) && e.finish > e.start ? e.finish.addDays(-1) : e.finish;
  // An all-day appointment from Monday up to Wednesday midnight thus shows Tuesday as its end.
  // VeldenNaarEvent adds the day back.
  Date_Einde->setDate(einde.date());
  Time_Einde->setTime(einde.time());
  Check_HeleDag->setChecked(e.AllDay());
  Time_Begin->setEnabled(!e.AllDay());
  Time_Einde->setEnabled(!e.AllDay());
  // A colour that is not in the table is shown as the first entry.
  int label = 0;
  for (int i = 0; i < static_cast<int>(std::size(kSchedulerLabelKleuren)); ++i)
    if (kSchedulerLabelKleuren[i] == e.labelColor)
      label = i;
  Combo_Label->setCurrentIndex(label);
  // A person who is no longer in the list falls back to the blank entry.
  const int plek = Combo_Werknemer->findData(e.resourceId);
  Combo_Werknemer->setCurrentIndex(plek >= 0 ? plek : 0);
  Check_Herinnering->setChecked(e.ReminderOn());
  Spin_HerinneringMinuten->setValue(e.reminderMinutes);
  Spin_HerinneringMinuten->setEnabled(e.ReminderOn());
  Check_Voltooid->setChecked(e.Voltooid());
  Memo_Bericht->setPlainText(e.message);
}

// Writes the fields over an existing appointment. What the window does not show, such as the id,
// the type and the recurrence, keeps the value it had, so callers pass a copy of event_ and not an
// empty one.
void TSchedulerEventEditor::VeldenNaarEvent(TSchedulerEvent& e) {
  e.caption = Edit_Onderwerp->text();
  e.location = Edit_Locatie->text();
  e.message = Memo_Bericht->toPlainText().left(255);
  if (Check_HeleDag->isChecked()) {
    e.options |= kSchedulerOptieHeleDag;
    e.start = Begin(Date_Begin->date());
    // The end is stored as the midnight after the last day: Monday to Tuesday becomes Wednesday
    // 00:00. A last day before the first is raised to the first, so an all-day appointment lasts
    // at least one day.
    e.finish = Begin(std::max(Date_Einde->date(), Date_Begin->date()).addDays(1));
  } else {
    e.options &= ~kSchedulerOptieHeleDag;
    e.start = QDateTime(Date_Begin->date(), Time_Begin->time());
    e.finish = QDateTime(Date_Einde->date(), Time_Einde->time());
  }
  const int label = Combo_Label->currentIndex();
  e.labelColor =
      label >= 0 && label < static_cast<int>(std::size(kSchedulerLabelKleuren)) ? kSchedulerLabelKleuren[label] : 0;
  e.resourceId = Combo_Werknemer->currentData().toInt();
  if (Check_Herinnering->isChecked()) {
    e.options |= kSchedulerOptieHerinnering;
    e.reminderMinutes = Spin_HerinneringMinuten->value();
    // The moment to remind is worked out from the start just set above, so the start has to be
    // filled first. A start of 09:00 with 15 minutes gives 08:45.
    e.reminderDate = e.start.addSecs(-60LL * e.reminderMinutes);
  } else {
    e.options &= ~kSchedulerOptieHerinnering;
    e.reminderDate = {};
  }
  e.custom.insert(QStringLiteral("Voltooid"), Check_Voltooid->isChecked());
}

void TSchedulerEventEditor::Accepteren() {
  if (readOnly_)
    return;
  // event_ still holds the old times here, and the repair below needs them; it is replaced after
  // that.
  TSchedulerEvent e = event_;
  VeldenNaarEvent(e);
  if (e.finish < e.start) {
    // An end before the start keeps the length the appointment had.
    const qint64 duur = std::max<qint64>(event_.start.secsTo(event_.finish), 0);
    e.finish = e.start.addSecs(duur);
  }
  event_ = e;
  accept();
}

void TSchedulerEventEditor::PatroonKiezen() {
  TSchedulerRecurrenceDialog venster(this);
  // The copy with the current fields gives the dialog the start as now typed, from which it
  // proposes a weekday. Just the type and the rule go back into event_; the other fields are read
  // when the user presses OK, and Cancel in the editor drops the rule as well.
  TSchedulerEvent e = event_;
  VeldenNaarEvent(e);
  venster.Laden(
      e.type == setPattern && !e.foreignRecurrence ? SchedulerRecurrence::RegelTekst(e.recurrenceInfo) : QString(),
      e.start);
  if (Presenter().ShowModalForm(venster) != QDialog::Accepted)
    return;
  if (venster.PatroonVerwijderd()) {
    event_.type = setSingle;
    event_.recurrenceInfo.clear();
  } else {
    event_.type = setPattern;
    event_.recurrenceInfo = venster.Regel().toLatin1();
  }
}

// --- the recurrence ------------------------------------------------------------------------

TSchedulerRecurrenceDialog::TSchedulerRecurrenceDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SchedulerRecurrenceDialoog"));
  setWindowTitle(T("Terugkeerpatroon"));
  auto* kolom = new QVBoxLayout(this);
  auto* patroon = new QGroupBox(T("Patroon"), this);
  auto* pKolom = new QVBoxLayout(patroon);
  auto* soorten = new QHBoxLayout;
  Radio_Dagelijks = new QRadioButton(T("&Dagelijks"), patroon);
  Radio_Wekelijks = new QRadioButton(T("&Wekelijks"), patroon);
  Radio_Maandelijks = new QRadioButton(T("&Maandelijks"), patroon);
  Radio_Jaarlijks = new QRadioButton(T("&Jaarlijks"), patroon);
  for (QRadioButton* r : {Radio_Dagelijks, Radio_Wekelijks, Radio_Maandelijks, Radio_Jaarlijks})
    soorten->addWidget(r);
  pKolom->addLayout(soorten);
  auto* elke = new QHBoxLayout;
  elke->addWidget(new QLabel(T("Elke"), patroon));
  Spin_Interval = new QSpinBox(patroon);
  Spin_Interval->setRange(1, 999);
  elke->addWidget(Spin_Interval);
  elke->addStretch();
  pKolom->addLayout(elke);
  auto* dagen = new QHBoxLayout;
  const QLocale taal = InterfaceLocale();
  for (int d = 1; d <= 7; ++d) {
    auto* c = new QCheckBox(taal.dayName(d, QLocale::ShortFormat), patroon);
    // The locale names the day: no word for the translation to look up.
    c->setObjectName(QStringLiteral("_Dag%1").arg(d));
    Check_Dagen << c;
    dagen->addWidget(c);
  }
  pKolom->addLayout(dagen);
  kolom->addWidget(patroon);
  // Radio buttons exclude each other within one parent. The separate box lets a choice of ending
  // stand beside the choice of frequency.
  auto* bereik = new QGroupBox(T("Einde"), this);
  auto* bKolom = new QVBoxLayout(bereik);
  Radio_GeenEinde = new QRadioButton(T("Geen einddatum"), bereik);
  bKolom->addWidget(Radio_GeenEinde);
  auto* na = new QHBoxLayout;
  Radio_NaAantal = new QRadioButton(T("Eindigt na"), bereik);
  Spin_Aantal = new QSpinBox(bereik);
  Spin_Aantal->setRange(1, 9999);
  Spin_Aantal->setSuffix(QStringLiteral(" ") + T("keer"));
  na->addWidget(Radio_NaAantal);
  na->addWidget(Spin_Aantal);
  na->addStretch();
  bKolom->addLayout(na);
  auto* op = new QHBoxLayout;
  Radio_EindDatum = new QRadioButton(T("Eindigt op"), bereik);
  Date_Einde = new QDateEdit(bereik);
  Date_Einde->setCalendarPopup(true);
  op->addWidget(Radio_EindDatum);
  op->addWidget(Date_Einde);
  op->addStretch();
  bKolom->addLayout(op);
  kolom->addWidget(bereik);
  Button_Verwijderen = Knop(T("Patroon &verwijderen"), this);
  kolom->addLayout(KnoppenRij(this, {Button_Verwijderen}, Button_OK, Button_Annuleren));
  connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button_Verwijderen, &QPushButton::clicked, this, [this] {
    // Removing closes the window as accepted, so the caller has to ask PatroonVerwijderd before it
    // uses Regel.
    verwijderd_ = true;
    accept();
  });
  connect(Radio_Wekelijks, &QRadioButton::toggled, this, [this](bool aan) {
    for (QCheckBox* c : Check_Dagen)
      c->setEnabled(aan);
  });
  // Comes last because it fills the widgets made above; it leaves the dialog with a usable weekly
  // pattern even if Laden is not called again.
  Laden(QString(), QDateTime::currentDateTime());
}

void TSchedulerRecurrenceDialog::Laden(const QString& regel, const QDateTime& start) {
  static const QStringList kDagen{"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
  // Parts of the rule for which there is no field are kept here and put back by Regel.
  // FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;WKST=MO sets the interval to 2, ticks Monday and Wednesday,
  // and keeps WKST=MO; left unchanged, it comes out as the same text.
  rest_.clear();
  QString freq = QStringLiteral("WEEKLY");
  int interval = 1, aantal = 0;
  QDate tot;
  QStringList dagen;
  for (const QString& deel : regel.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString sleutel = deel.section(QLatin1Char('='), 0, 0).toUpper();
    const QString waarde = deel.section(QLatin1Char('='), 1);
    if (sleutel == QLatin1String("FREQ"))
      freq = waarde.toUpper();
    else if (sleutel == QLatin1String("INTERVAL"))
      interval = std::max(1, waarde.toInt());
    else if (sleutel == QLatin1String("COUNT"))
      aantal = waarde.toInt();
    else if (sleutel == QLatin1String("UNTIL"))
      tot = QDate::fromString(waarde.left(8), QStringLiteral("yyyyMMdd"));
    else if (sleutel == QLatin1String("BYDAY") && freq == QLatin1String("WEEKLY"))
      dagen = waarde.toUpper().split(QLatin1Char(','));
    else
      rest_ << deel;
  }
  // A new pattern starts with the weekday of the appointment ticked.
  if (regel.isEmpty() && start.isValid())
    dagen << kDagen[start.date().dayOfWeek() - 1];
  Radio_Dagelijks->setChecked(freq == QLatin1String("DAILY"));
  Radio_Wekelijks->setChecked(freq == QLatin1String("WEEKLY"));
  Radio_Maandelijks->setChecked(freq == QLatin1String("MONTHLY"));
  Radio_Jaarlijks->setChecked(freq == QLatin1String("YEARLY"));
  if (!Radio_Dagelijks->isChecked() && !Radio_Wekelijks->isChecked() && !Radio_Maandelijks->isChecked() &&
      !Radio_Jaarlijks->isChecked()) {
    // Another frequency stays as it was.
    rest_.prepend(QStringLiteral("FREQ=") + freq);
  }
  Spin_Interval->setValue(interval);
  for (int i = 0; i < 7; ++i) {
    Check_Dagen[i]->setChecked(dagen.contains(kDagen[i]));
    Check_Dagen[i]->setEnabled(Radio_Wekelijks->isChecked());
  }
  // The fields of the endings not chosen get a proposal too: 10 times, and three months after the
  // start.
  Spin_Aantal->setValue(aantal > 0 ? aantal : 10);
  Date_Einde->setDate(tot.isValid() ? tot : (start.isValid() ? start.date().addMonths(3) : QDate::currentDate()));
  // The three conditions exclude each other, so one ending is chosen. A rule with both a count and
  // an end date goes by the count.
  Radio_NaAantal->setChecked(aantal > 0);
  Radio_EindDatum->setChecked(aantal <= 0 && tot.isValid());
  Radio_GeenEinde->setChecked(aantal <= 0 && !tot.isValid());
  Button_Verwijderen->setEnabled(!regel.isEmpty());
  Radio_Dagelijks->setFocus();
}

// Builds the rule text from the fields, in the form Laden reads. Daily, every 3, ending after 5
// times becomes FREQ=DAILY;INTERVAL=3;COUNT=5. An interval of 1 is left out, and so is BYDAY when
// no weekday is ticked.
QString TSchedulerRecurrenceDialog::Regel() const {
  static const char* kDagen[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
  QStringList delen;
  if (Radio_Dagelijks->isChecked())
    delen << QStringLiteral("FREQ=DAILY");
  else if (Radio_Wekelijks->isChecked())
    delen << QStringLiteral("FREQ=WEEKLY");
  else if (Radio_Maandelijks->isChecked())
    delen << QStringLiteral("FREQ=MONTHLY");
  else if (Radio_Jaarlijks->isChecked())
    delen << QStringLiteral("FREQ=YEARLY");
  if (Spin_Interval->value() > 1)
    delen << QStringLiteral("INTERVAL=%1").arg(Spin_Interval->value());
  if (Radio_Wekelijks->isChecked()) {
    QStringList dagen;
    for (int i = 0; i < 7; ++i)
      if (Check_Dagen[i]->isChecked())
        dagen << QString::fromLatin1(kDagen[i]);
    if (!dagen.isEmpty())
      delen << QStringLiteral("BYDAY=") + dagen.join(QLatin1Char(','));
  }
  // At most one of COUNT and UNTIL is written. The end date gets the time 23:59:59, so that an
  // occurrence later on that last day still falls within it.
  if (Radio_NaAantal->isChecked())
    delen << QStringLiteral("COUNT=%1").arg(Spin_Aantal->value());
  else if (Radio_EindDatum->isChecked())
    delen << QStringLiteral("UNTIL=") + Date_Einde->date().toString(QStringLiteral("yyyyMMdd")) +
                 QStringLiteral("T235959");
  delen << rest_;
  return delen.join(QLatin1Char(';'));
}

// --- the resources ---------------------------------------------------------------------------

TSchedulerResourcesDialog::TSchedulerResourcesDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SchedulerResourcesDialoog"));
  setWindowTitle(T("Toon werknemers"));
  auto* kolom = new QVBoxLayout(this);
  List_Werknemers = new QListWidget(this);
  List_Werknemers->setObjectName(QStringLiteral("List_Werknemers"));
  kolom->addWidget(List_Werknemers, 1);
  kolom->addLayout(KnoppenRij(this, {}, Button_OK, Button_Annuleren));
  connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
  setMinimumSize(260, 240);
}

void TSchedulerResourcesDialog::Laden(const QList<TSchedulerStorage::TResource>& resources) {
  List_Werknemers->clear();
  for (const auto& r : resources) {
    // Giving the list as parent adds the item and leaves its deletion to the list. The id travels
    // with the item, so Zichtbaar doesn't depend on names, which may be equal.
    auto* item = new QListWidgetItem(r.name, List_Werknemers);
    item->setData(Qt::UserRole, r.id);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(r.visible ? Qt::Checked : Qt::Unchecked);
  }
  if (List_Werknemers->count() > 0)
    List_Werknemers->setCurrentRow(0);
  List_Werknemers->setFocus();
}

QList<int> TSchedulerResourcesDialog::Zichtbaar() const {
  QList<int> uit;
  for (int i = 0; i < List_Werknemers->count(); ++i)
    if (List_Werknemers->item(i)->checkState() == Qt::Checked)
      uit << List_Werknemers->item(i)->data(Qt::UserRole).toInt();
  return uit;
}

// --- the reminders -------------------------------------------------------------------------

TSchedulerReminderWindow::TSchedulerReminderWindow(TSchedulerStorage& storage, QWidget* parent)
    : QDialog(parent), storage_(storage) {
  // The storage is held by reference and used by the buttons later on, so it has to live longer
  // than this window.
  setObjectName(QStringLiteral("SchedulerReminderWindow"));
  setWindowTitle(T("Herinneringen"));
  auto* kolom = new QVBoxLayout(this);
  List_Herinneringen = new QListWidget(this);
  List_Herinneringen->setObjectName(QStringLiteral("List_Herinneringen"));
  kolom->addWidget(List_Herinneringen, 1);
  auto* rij = new QHBoxLayout;
  Button_Sluiten = Knop(T("&Sluiten"), this);
  Button_AllesSluiten = Knop(T("&Alles sluiten"), this);
  rij->addWidget(Button_Sluiten);
  rij->addWidget(Button_AllesSluiten);
  rij->addStretch();
  kolom->addLayout(rij);
  auto* uitstel = new QHBoxLayout;
  uitstel->addWidget(new QLabel(T("Uitstellen met:"), this));
  Combo_Uitstellen = new QComboBox(this);
  // The number of minutes is stored with the entry, and Uitstellen reads it from there, not from
  // the translated text.
  for (int minuten : {5, 10, 15, 30, 60})
    Combo_Uitstellen->addItem(QStringLiteral("%1 %2").arg(minuten).arg(T("minuten")), minuten);
  Combo_Uitstellen->setCurrentIndex(0);
  uitstel->addWidget(Combo_Uitstellen, 1);
  Button_Uitstellen = Knop(T("&Uitstellen"), this);
  uitstel->addWidget(Button_Uitstellen);
  kolom->addLayout(uitstel);
  connect(Button_Sluiten, &QPushButton::clicked, this, [this] { Afhandelen(false); });
  connect(Button_AllesSluiten, &QPushButton::clicked, this, [this] { Afhandelen(true); });
  connect(Button_Uitstellen, &QPushButton::clicked, this, &TSchedulerReminderWindow::Uitstellen);
  setMinimumSize(minimumSizeHint().expandedTo(QSize(340, 220)));
}

// Adds reminders to those already waiting, so the window can stay open while new ones come in. One
// that is listed already, the same appointment and the same occurrence of a series, is skipped;
// because the growing list is searched, a double within the new batch is skipped as well.
void TSchedulerReminderWindow::Toevoegen(const QList<TSchedulerReminder>& reminders) {
  for (const TSchedulerReminder& r : reminders) {
    bool al = false;
    for (const TSchedulerReminder& b : reminders_)
      al = al || (b.event.id == r.event.id && b.event.occurrenceIndex == r.event.occurrenceIndex);
    if (!al)
      reminders_.append(r);
  }
  Tonen();
}

void TSchedulerReminderWindow::Tonen() {
  // Rows are added in the order of reminders_, so a row number is also the index there; Afhandelen
  // counts on it. Sorting the list widget would break that.
  List_Herinneringen->clear();
  const QLocale taal = InterfaceLocale();
  for (const TSchedulerReminder& r : reminders_)
    new QListWidgetItem(
        QStringLiteral("%1  -  %2").arg(taal.toString(r.event.start, QLocale::ShortFormat), r.event.caption),
        List_Herinneringen);
  if (List_Herinneringen->count() > 0)
    List_Herinneringen->setCurrentRow(0);
  Button_Sluiten->setEnabled(!reminders_.isEmpty());
  Button_AllesSluiten->setEnabled(!reminders_.isEmpty());
  Button_Uitstellen->setEnabled(!reminders_.isEmpty());
  List_Herinneringen->setFocus();
}

void TSchedulerReminderWindow::Afhandelen(bool alles) {
  const int rij = List_Herinneringen->currentRow();
  // From the back to the front, because removing an entry moves the later ones down. The row was
  // read before the loop; when no row is current it is -1 and matches nothing.
  for (int i = static_cast<int>(reminders_.size()) - 1; i >= 0; --i)
    if (alles || i == rij) {
      try {
        storage_.HerinneringAfhandelen(reminders_[i]);
      } catch (const std::exception&) {
        // It comes back at the next check.
      }
      reminders_.removeAt(i);
    }
  Tonen();
  // The window closes itself when the last reminder has been dealt with.
  if (reminders_.isEmpty())
    accept();
}

void TSchedulerReminderWindow::Uitstellen() {
  const int minuten = Combo_Uitstellen->currentData().toInt();
  // Taken once, so the reminders are postponed from the same moment. The loop covers the whole
  // list and not just the chosen row, after which the window closes.
  const QDateTime nu = QDateTime::currentDateTime();
  for (const TSchedulerReminder& r : reminders_) {
    try {
      storage_.HerinneringUitstellen(r, minuten, nu);
    } catch (const std::exception&) {
      // It comes back at the next check.
    }
  }
  reminders_.clear();
  Tonen();
  accept();
}

// --- printing ------------------------------------------------------------------------------

int SchedulerDagstijlAfdrukken(TScheduler& scheduler, QPagedPaintDevice& apparaat) {
  // Prints one page for a day and returns the number of pages, or 0 when nothing could be printed.
  // The selected days are taken; without a usable selection it is the days in view.
  TSchedulerStorage* storage = scheduler.Storage();
  QDate van = scheduler.SelStart().date();
  QDate tot = scheduler.SelFinish().date();
  // A selection that ends at midnight doesn't include the day that begins there: Monday up to
  // Wednesday 00:00 prints Monday and Tuesday.
  if (scheduler.SelFinish().time() == QTime(0, 0) && tot > van)
    tot = tot.addDays(-1);
  if (!van.isValid() || tot < van) {
    van = scheduler.FirstVisibleDay();
    tot = scheduler.LastVisibleDay().addDays(-1);
  }
  if (!van.isValid() || van.daysTo(tot) > 366)
    return 0;
  // The appointments of the days printed.
  QList<TSchedulerEvent> events;
  if (storage) {
    // The printed days may lie outside the range in view, so the storage is read for them, the
    // events are copied, and the old range is read back. The agenda on screen keeps indexes into
    // that list and needs the old range there again.
    const QDateTime oudVan = storage->Van(), oudTot = storage->Tot();
    storage->Lezen(Begin(van), Begin(tot.addDays(1)));
    events = storage->Events();
    storage->Lezen(oudVan, oudTot);
  }
  QList<TSchedulerStorage::TResource> mensen =
      storage ? storage->VisibleResources() : QList<TSchedulerStorage::TResource>{};
  // One nameless column with id -1 takes the appointments of everybody, and gives the code below
  // at least one column to divide the width by.
  if (scheduler.GroupType() == sgNone || mensen.isEmpty())
    mensen = {TSchedulerStorage::TResource{-1, QString(), true}};
  QPainter p(&apparaat);
  if (!p.isActive())
    return 0;
  const QLocale taal = InterfaceLocale();
  int paginas = 0;
  for (QDate dag = van; dag <= tot; dag = dag.addDays(1)) {
    // The painter starts on the first page by itself; a new page is needed just before the later
    // ones.
    if (paginas > 0)
      apparaat.newPage();
    ++paginas;
    const QRect vel(0, 0, p.device()->width(), p.device()->height());
    QFont kop = p.font();
    // Letters are sized from the page, so the print looks alike at different resolutions: at a
    // height of 8000 pixels the title is 200 high and the text 100. The floors keep small pages
    // readable.
    kop.setPixelSize(std::max(12, vel.height() / 40));
    kop.setBold(true);
    p.setFont(kop);
    const int kopHoogte = p.fontMetrics().height() * 2;
    p.drawText(QRect(vel.x(), vel.y(), vel.width(), kopHoogte), Qt::AlignLeft | Qt::AlignVCenter,
               taal.toString(dag, QLocale::LongFormat));
    QFont gewoon = p.font();
    gewoon.setBold(false);
    gewoon.setPixelSize(std::max(8, vel.height() / 80));
    p.setFont(gewoon);
    const QDateTime dagVan = Begin(dag), dagTot = Begin(dag.addDays(1));
    // The page shows 07:00 to 19:00 and is widened for earlier or later appointments. One from
    // 06:15 to 20:30 makes it 6 to 21, as the last hour is rounded up; one that runs to midnight
    // or beyond makes it 24. Strip appointments don't count.
    int eersteUur = 7, laatsteUur = 19;
    QList<TSchedulerEvent> vandaag;
    for (const TSchedulerEvent& e : events)
      if (Overlapt(e, dagVan, dagTot)) {
        vandaag << e;
        if (!IsStrook(e)) {
          eersteUur = std::min(eersteUur, std::max(e.start, dagVan).time().hour());
          laatsteUur = std::max(laatsteUur, std::min(e.finish, dagTot) == dagTot ? 24 : e.finish.time().hour() + 1);
        }
      }
    const int tijd = p.fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 8;
    const int resKop = mensen.size() > 1 || mensen.first().id >= 0 ? p.fontMetrics().height() + 6 : 0;
    const int strook = p.fontMetrics().height() + 6;
    const int top = vel.y() + kopHoogte + resKop + strook;
    const int uren = std::max(1, laatsteUur - eersteUur);
    // Kept as a fraction, so that rounding does not add up over the hours and the last line stays
    // at the bottom of the page.
    const double uurHoogte = static_cast<double>(vel.bottom() - top) / uren;
    const int kolomBreedte = (vel.width() - tijd) / static_cast<int>(mensen.size());
    p.setPen(Qt::black);
    for (int u = 0; u <= uren; ++u) {
      const int y = top + static_cast<int>(u * uurHoogte);
      p.setPen(QColor(0xA0, 0xA0, 0xA0));
      p.drawLine(vel.x() + tijd, y, vel.right(), y);
      p.setPen(Qt::black);
      if (u < uren)
        p.drawText(QRect(vel.x(), y, tijd - 4, p.fontMetrics().height()), Qt::AlignRight,
                   QStringLiteral("%1:00").arg(eersteUur + u, 2, 10, QLatin1Char('0')));
    }
    for (int m = 0; m < mensen.size(); ++m) {
      const int x = vel.x() + tijd + m * kolomBreedte;
      p.drawRect(x, top - strook, kolomBreedte, vel.bottom() - top + strook);
      if (resKop > 0)
        p.drawText(QRect(x, top - strook - resKop, kolomBreedte, resKop), Qt::AlignCenter, mensen[m].name);
      int strookX = x + 2;
      for (const TSchedulerEvent& e : vandaag) {
        if (mensen[m].id >= 0 && e.resourceId != mensen[m].id)
          continue;
        const QString tekst = scheduler.OnEventText ? scheduler.OnEventText(e) : e.caption;
        QFont letter = gewoon;
        letter.setStrikeOut(scheduler.OnEventDone ? scheduler.OnEventDone(e) : e.Voltooid());
        p.setFont(letter);
        if (IsStrook(e)) {
          // Strip appointments stand side by side here, not stacked as on screen. Each is half a
          // column wide, 100 pixels in one of 200, and the next begins two pixels further.
          const QRect r(strookX, top - strook + 2, std::min(kolomBreedte - 4, kolomBreedte / 2), strook - 4);
          p.fillRect(r, LabelKleur(e.labelColor));
          p.drawRect(r);
          p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, tekst);
          strookX += r.width() + 2;
        } else {
          const QDateTime a = std::max(e.start, dagVan), b = std::min(e.finish, dagTot);
          // Counted in hours from the first hour on the page: with a first hour of 7 and 50 pixels
          // an hour, 09:30 lies 2.5 * 50 = 125 under top. The box is at least one line of text
          // high, so a short appointment can still be read.
          const double y1 = top + (Begin(dag).addSecs(eersteUur * 3600LL).secsTo(a) / 3600.0) * uurHoogte;
          const double y2 = top + (Begin(dag).addSecs(eersteUur * 3600LL).secsTo(b) / 3600.0) * uurHoogte;
          const QRect r(x + 4, static_cast<int>(y1), kolomBreedte - 8,
                        std::max(static_cast<int>(y2 - y1), p.fontMetrics().height()));
          p.fillRect(r, LabelKleur(e.labelColor));
          p.drawRect(r);
          p.drawText(r.adjusted(3, 1, -3, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     a.time().toString(QStringLiteral("HH:mm")) + QStringLiteral("-") +
                         b.time().toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + tekst);
        }
        p.setFont(gewoon);
      }
    }
  }
  p.end();
  return paginas;
}

}  // namespace brevanto
