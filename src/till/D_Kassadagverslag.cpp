/*
 * Shows today's drawer count per denomination and stores each typed count at once. Constructing
 * the dialog already finds or makes the report and copies its lines into the memory table Regels,
 * which feeds the grid. A typed count goes from the cell's delegate through AantalBoeken to the
 * data module's line table, and only after that succeeds into Regels. The delegate and the window
 * share editor_, the open count editor, and geweigerd_, the mark of a refused count. Printing and
 * closing both go through OpenAantalBoeken first, so neither passes over a count still being
 * typed.
 */
#include "till/D_Kassadagverslag.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_GridAfdruk.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_RegWdwState.h"
#include "shell/services/U_CentralModule.h"
#include "till/U_Kassadagverslag.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace brevanto {

QDialog* KassadagverslagDialoog = nullptr;

namespace {

// The two editable fields; the same names serve the line table, Regels and the grid columns.
const QString kBegin = QStringLiteral("aantalbegindag");
const QString kEind = QStringLiteral("aantaleinddag");

// Changes the shown text only, and a null amount reads as zero with two decimals.
QString Bedrag(const TField&, const TDbValue& v) {
  return FormatFloat(u"#,##0.00", v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw()), UserFormatSettings());
}

// ClickFocus lets the user click in to select and copy the text, while Tab passes the field by.
QLineEdit* Leesveld(QWidget* ouder, const char* naam) {
  auto* e = new QLineEdit(ouder);
  e->setObjectName(QString::fromLatin1(naam));
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::ClickFocus);
  return e;
}

}  // namespace

// The editor of a count: typed text goes to the line table when Enter, Tab
// or leaving the cell commits it; a refused count opens the cell again with
// what was typed, so it stays in edit until it is corrected or undone (Esc).
class TKassadagverslagDialoog::TAantalDelegate : public QStyledItemDelegate {
 public:
  explicit TAantalDelegate(TKassadagverslagDialoog& d) : QStyledItemDelegate(&d), d_(d) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("Editor_Aantal"));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Lets OpenAantalBoeken and Heropenen reach the editor, which the view otherwise keeps to
    // itself.
    d_.editor_ = e;
    return e;
  }
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    // The view may have opened a new editor before the old one is destroyed; only the one still
    // registered is cleared.
    if (d_.editor_ == editor)
      d_.editor_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* e = static_cast<QLineEdit*>(editor);
    if (e->property("Geweigerd").isValid()) {
      e->setText(e->property("Geweigerd").toString());
      e->setProperty("Geweigerd", QVariant());
    } else {
      e->setText(index.data(Qt::EditRole).toString());
    }
    // With everything selected, typing replaces the old count instead of adding digits to it.
    e->selectAll();
  }
  // The commit of leaving the cell (or of the view closing the editor).
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    auto* e = static_cast<QLineEdit*>(editor);
    // Enter and Tab have posted the count in eventFilter already; this stops a second posting when
    // the view commits the same editor.
    if (e->property("Geboekt").toBool())
      return;
    if (!Boeken(e, index)) {
      // Back into the cell with the typed text once the view is done.
      const QString tekst = e->text();
      // The text is copied because the editor is gone by the time the timer fires. The persistent
      // index follows its row through model changes or becomes invalid, which Heropenen checks.
      // With the dialog as context, the call is dropped if the dialog is destroyed first.
      QPersistentModelIndex plek(index);
      QTimer::singleShot(0, &d_, [this, plek, tekst] { Heropenen(plek, tekst); });
    }
  }

  // Finds the line through the "nummer" column of the same row, which is hidden in the grid but
  // still present in the model. Returns false when the count was refused, and leaves geweigerd_
  // matching the result.
  bool Boeken(QLineEdit* e, const QModelIndex& index) const {
    const QString veld = d_.GridView->FieldOfColumn(index.column());
    const QModelIndex nummerCel = index.sibling(index.row(), d_.GridView->ColumnOfField(QStringLiteral("nummer")));
    const int regel = nummerCel.data(Qt::EditRole).toInt();
    // Unchanged text is accepted without touching the table: leaving a cell that holds 12 with
    // "12" in it writes nothing. It also lifts an earlier refusal.
    if (e->text() == index.data(Qt::EditRole).toString()) {
      d_.geweigerd_ = false;
      return true;
    }
    // Whatever is not the begin column is taken as the end count; this holds because the delegate
    // is set on those two columns only.
    const bool goed = d_.AantalBoeken(regel, veld.compare(kBegin, Qt::CaseInsensitive) == 0, e->text());
    d_.geweigerd_ = !goed;
    e->setProperty("Geboekt", goed);
    return goed;
  }
  void Heropenen(const QPersistentModelIndex& plek, const QString& tekst) const {
    if (!plek.isValid())
      return;
    d_.GridView->setCurrentIndex(plek);
    // Needed when the cell is still the current one: setCurrentIndex then changes nothing, so the
    // CurrentChanged trigger does not open the editor.
    d_.GridView->edit(plek);
    if (d_.editor_) {
      // Comes after the view has loaded the stored count into the new editor, so the refused text
      // replaces it.
      d_.editor_->setText(tekst);
      d_.editor_->selectAll();
    }
  }

 protected:
  // Posts the count before the base class sees the key. After an accepted Tab or Backtab the base
  // class still runs and moves to the neighbouring cell; Enter closes the editor here and stays on
  // the cell.
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* e = qobject_cast<QLineEdit*>(object);
    if (e && event->type() == QEvent::KeyPress) {
      const int k = static_cast<QKeyEvent*>(event)->key();
      if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab || k == Qt::Key_Backtab) {
        const QModelIndex plek = d_.GridView->currentIndex();
        if (!Boeken(e, plek)) {
          e->selectAll();
          return true;  // the cell stays in edit
        }
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
          emit closeEditor(e, QAbstractItemDelegate::NoHint);
          return true;
        }
      }
      // Esc drops the typed text, so no refused count is waiting any more; the base class then
      // closes the editor without committing.
      if (k == Qt::Key_Escape)
        d_.geweigerd_ = false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  TKassadagverslagDialoog& d_;
};

TKassadagverslagDialoog::TKassadagverslagDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("KassadagverslagDialoog"));
  setWindowTitle(QStringLiteral("Kassadagverslag"));
  new TPJRegWdwState(this);

  auto* kop = new QGridLayout;
  Edit_Kassanummer = Leesveld(this, "Edit_Kassanummer");
  Edit_Kassa = Leesveld(this, "Edit_Kassa");
  Edit_Werknemer = Leesveld(this, "Edit_Werknemer");
  Edit_Inlognaam = Leesveld(this, "Edit_Inlognaam");
  Edit_Datum = Leesveld(this, "Edit_Datum");
  Edit_Kassanummer->setMaximumWidth(80);
  kop->addWidget(new QLabel(QStringLiteral("Kassa"), this), 0, 0);
  kop->addWidget(Edit_Kassanummer, 0, 1);
  kop->addWidget(Edit_Kassa, 0, 2);
  kop->addWidget(new QLabel(QStringLiteral("Werknemer"), this), 1, 0);
  kop->addWidget(Edit_Werknemer, 1, 1, 1, 1);
  kop->addWidget(Edit_Inlognaam, 1, 2);
  kop->addWidget(new QLabel(QStringLiteral("Datum"), this), 2, 0);
  kop->addWidget(Edit_Datum, 2, 1, 1, 2);
  kop->setColumnStretch(2, 1);
  Label_GeenKassa = new QLabel(this);
  Label_GeenKassa->setObjectName(QStringLiteral("Label_GeenKassa"));
  Label_GeenKassa->setWordWrap(true);
  Label_GeenKassa->setVisible(false);
  QFont vet = Label_GeenKassa->font();
  vet.setBold(true);
  Label_GeenKassa->setFont(vet);

  GridView = new TcxGridDBTableView(QStringLiteral("GridDBTableView_Kassadagverslag"), this);
  GridView->setObjectName(QStringLiteral("GridDBTableView_Kassadagverslag"));
  // Lays out Regels before Openen fills it and looks up its fields.
  KassadagverslagRegelsInrichten(Regels);

  Button_Afdrukken = new QPushButton(QStringLiteral("Af&drukken"), this);
  Button_Afdrukken->setObjectName(QStringLiteral("Button_Afdrukken"));
  Button_Sluiten = new QPushButton(QStringLiteral("&Sluiten"), this);
  Button_Sluiten->setObjectName(QStringLiteral("Button_Sluiten"));
  // Enter belongs to the count cells: no button is the default.
  for (QPushButton* b : {Button_Afdrukken, Button_Sluiten}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  connect(Button_Afdrukken, &QPushButton::clicked, this, &TKassadagverslagDialoog::Afdrukken);
  connect(Button_Sluiten, &QPushButton::clicked, this, &TKassadagverslagDialoog::Sluiten);
  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch(1);
  knoppen->addWidget(Button_Afdrukken);
  knoppen->addWidget(Button_Sluiten);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(kop);
  layout->addWidget(Label_GeenKassa);
  layout->addWidget(GridView, 1);
  layout->addLayout(knoppen);
  setMinimumSize(560, 420);

  // Comes last: it fills the edits and the grid created above.
  Openen();
}

// Regels is a member and is destroyed before the base class deletes the child widgets. Without
// this the grid would still point at a dataset that no longer exists.
TKassadagverslagDialoog::~TKassadagverslagDialoog() {
  if (GridView)
    GridView->SetDataSet(nullptr);
}

// Without a data module the window stays empty and the report number stays 0.
void TKassadagverslagDialoog::Openen() {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm)
    return;
  // 1. The tables the report and its lines are shown and posted through.
  for (TDataSet* t :
       {static_cast<TDataSet*>(dm->Kassas_Table), static_cast<TDataSet*>(dm->Werknemers_Table),
        static_cast<TDataSet*>(dm->Standaardcoupures_Table), static_cast<TDataSet*>(dm->Kassadagverslag_Table),
        static_cast<TDataSet*>(dm->Kassadagverslagregels_Table)})
    if (t && !t->Active())
      t->Open();
  TDbConnection& db = dm->EDBDatabase.Connection();
  // A till number of zero or less means no till was chosen; the report then goes under the fixed
  // number for that case and the notice label is shown below.
  kassa_ = HuidigeKassanummer > 0 ? HuidigeKassanummer : kDagverslagZonderKassa;
  // Fixed at opening: a window left open past midnight keeps counting for the day it was opened.
  datum_ = QDate::currentDate();
  const int werknemer = LoggedInEmployeeNumber;
  // 2. and 3. The report and its lines, found or made at once.
  verslag_ = KassadagverslagMaken(db, kassa_, werknemer, datum_);
  // The table was opened before the report was made through the connection, so it is read again
  // before Locate looks for a row that may be new.
  dm->Kassadagverslag_Table->Refresh();
  dm->Kassadagverslag_Table->Locate(QStringLiteral("nummer"), {verslag_});

  const TDbResult k = db.Execute(QStringLiteral("SELECT Omschrijving FROM Kassas WHERE Nummer = ?"), {kassa_});
  kassaNaam_ = k.IsEmpty() ? QString() : k.rows[0][0].ToText();
  const TDbResult w =
      db.Execute(QStringLiteral("SELECT Naam, Inlognaam FROM Werknemers WHERE Nummer = ?"), {werknemer});
  werknemerNaam_ = w.IsEmpty() ? QString() : w.rows[0][0].ToText();
  // For an employee number without a row the name stays empty, but the login name is still known
  // from the session.
  inlognaam_ = w.IsEmpty() ? LoggedInEmployeeName : w.rows[0][1].ToText();
  Edit_Kassanummer->setText(QString::number(kassa_));
  Edit_Kassa->setText(kassaNaam_);
  Edit_Werknemer->setText(werknemerNaam_);
  Edit_Inlognaam->setText(inlognaam_);
  Edit_Datum->setText(FormatDate(UserFormatSettings().ShortDateFormat, datum_, UserFormatSettings()));
  if (kassa_ == kDagverslagZonderKassa) {
    Label_GeenKassa->setText(GeefBericht(QStringLiteral("32740")));
    Label_GeenKassa->setVisible(true);
  }

  KassadagverslagRegelsLezen(db, verslag_, Regels);
  for (const char* veld : {"coupurebedrag", "beginwaarde", "eindwaarde"})
    Regels.FieldByName(QString::fromLatin1(veld)).OnGetText = Bedrag;
  GridView->SetDataSet(&Regels);
  const struct {
    const char* veld;
    const char* kop;
  } kolommen[] = {{"coupurebedrag", "Coupure"},
                  {"aantalbegindag", "Begin aantal"},
                  {"beginwaarde", "Begin waarde"},
                  {"aantaleinddag", "Eind aantal"},
                  {"eindwaarde", "Eind waarde"}};
  // First hides and locks every column, then opens up the listed ones. Fields such as "nummer" and
  // "type" thus stay out of sight, yet remain available for finding the line and for grouping.
  for (const QString& veld : GridView->ColumnFields()) {
    GridView->SetColumnVisible(veld, false);
    GridView->SetColumnReadOnly(veld, true);
  }
  for (const auto& k : kolommen) {
    const QString veld = QString::fromLatin1(k.veld);
    GridView->SetColumnVisible(veld, true);
    GridView->SetColumnCaption(veld, WoordSnelVertalen(QString::fromLatin1(k.kop)));
    GridView->SetColumnAlignment(veld, Qt::AlignRight | Qt::AlignVCenter);
  }
  GridView->SetColumnReadOnly(kBegin, false);
  GridView->SetColumnReadOnly(kEind, false);
  GridView->Editing = true;
  GridView->EditWhileGrouped = true;
  GridView->ShowFooter = true;
  // The denomination itself gets no sum, since adding up face values says nothing about the money
  // in the drawer.
  for (const char* veld : {"aantalbegindag", "beginwaarde", "aantaleinddag", "eindwaarde"})
    GridView->SetSummary(QString::fromLatin1(veld), TDataSet::agSum);
  GridView->UpdateStrips();
  // The notes and coins in descending order of their names.
  GridView->GroupBy(QList<TcxGridDBTableView::TGroupLevel>{{QStringLiteral("type"), /*descending=*/true}});
  GroepenOpenen();
  // One delegate serves both columns, as Boeken tells them apart by field name. The view does not
  // take ownership; the dialog is its parent.
  auto* delegate = new TAantalDelegate(*this);
  GridView->setItemDelegateForColumn(GridView->ColumnOfField(kBegin), delegate);
  GridView->setItemDelegateForColumn(GridView->ColumnOfField(kEind), delegate);
  // The editor of a count opens as soon as its cell is current.
  GridView->setEditTriggers(GridView->editTriggers() | QAbstractItemView::CurrentChanged);
  // The groups are read again after each change: they stay open.
  connect(GridView->model(), &QAbstractItemModel::modelReset, this, [this] { GroepenOpenen(); });
  GridView->RecalcFooter();
}

void TKassadagverslagDialoog::GroepenOpenen() {
  if (!GridView || !GridView->model())
    return;
  // Runs from the bottom up because expanding a group inserts rows below it: with closed groups on
  // rows 0 and 1, opening row 1 first leaves row 0 in place. The IsExpanded test also ends the
  // loop of calls should expanding reset the model, which calls this method again.
  for (int r = GridView->model()->rowCount() - 1; r >= 0; --r)
    if (GridView->IsGroupRow(r) && !GridView->IsExpanded(r))
      GridView->SetExpanded(r, true);
}

void TKassadagverslagDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (getoond_)
    return;
  getoond_ = true;
  // The first count of the first group.
  GridView->setFocus(Qt::OtherFocusReason);
  // Row 0 is normally a group heading, so the search goes on to the first real line. Making its
  // cell current also opens the editor, through the CurrentChanged trigger set in Openen. With no
  // lines, no cell is chosen.
  const int kolom = GridView->ColumnOfField(kBegin);
  for (int r = 0; GridView->model() && r < GridView->model()->rowCount(); ++r)
    if (!GridView->IsGroupRow(r)) {
      GridView->setCurrentIndex(GridView->model()->index(r, kolom));
      break;
    }
}

// Works in a fixed order: read the text, store it in the line table, then update the window's row.
// A failure in the first two steps returns before Regels is touched, so the grid keeps showing the
// stored count.
bool TKassadagverslagDialoog::AantalBoeken(int regelnummer, bool begin, const QString& tekst) {
  int aantal = 0;
  if (!KassadagverslagAantalLezen(tekst, aantal)) {
    ShowMessageDialog(windowTitle(), 32741, tekst.trimmed(), QString(), kMsgWaarschuwing);
    return false;
  }
  TMBTable& t = *DataMod_Ord->Kassadagverslagregels_Table;
  const QString veld = begin ? kBegin : kEind;
  try {
    if (!t.Active())
      t.Open();
    if (!t.Locate(QStringLiteral("nummer"), {regelnummer})) {
      ShowMessageDialog(windowTitle(), 32742, QString::number(regelnummer), QString(), kMsgWaarschuwing);
      return false;
    }
    t.Edit();
    t.FieldByName(veld).SetAsInteger(aantal);
    t.Post();
  } catch (const EDatabaseError& e) {
    // The error can also come from opening or locating, when there is no edit to undo. After a
    // refused Post the row is still in edit and must be released before the next count is posted.
    if (t.State() == dsEdit || t.State() == dsInsert)
      t.Cancel();
    ShowMessageDialog(windowTitle(), 32743, e.Message(), QString(), kMsgWaarschuwing);
    return false;
  }
  // The window's row follows what is stored.
  if (Regels.Locate(QStringLiteral("nummer"), {regelnummer})) {
    // The row's value is worked out again from the denomination: 15 pieces of 0.20 give 3.00. The
    // line table itself receives only the count here.
    const Currency bedrag = Regels.FieldByName(QStringLiteral("coupurebedrag")).AsCurrency();
    Regels.Edit();
    Regels.FieldByName(veld).SetAsInteger(aantal);
    Regels.FieldByName(begin ? QStringLiteral("beginwaarde") : QStringLiteral("eindwaarde"))
        .SetAsCurrency(bedrag * aantal);
    Regels.Post();
  }
  return true;
}

bool TKassadagverslagDialoog::OpenAantalBoeken() {
  // A refused count can be without an editor for a moment, between the view closing it and the
  // timer reopening it. Clicking a button straight from the cell can land in that gap, and
  // geweigerd_ then still blocks printing and closing.
  if (!editor_)
    return !geweigerd_;
  QLineEdit* e = editor_;
  // The cast holds because the only column delegates set on this grid are of this type. A current
  // column without one gives null, which counts as not posted.
  auto* delegate = static_cast<TAantalDelegate*>(GridView->itemDelegateForColumn(GridView->currentIndex().column()));
  if (!delegate || !delegate->Boeken(e, GridView->currentIndex()))
    return false;
  return true;
}

// For till 2 named "Balie" the part after the heading starts with " : 2 - Balie / ". The date is
// taken from the window, so both show it in the same format.
QString TKassadagverslagDialoog::AfdrukTitel() const {
  return WoordSnelVertalen(QStringLiteral("Kassa dagverslag")) + QStringLiteral(" : ") + QString::number(kassa_) +
         QStringLiteral(" - ") + kassaNaam_ + QStringLiteral(" / ") + werknemerNaam_ + QStringLiteral(" - ") +
         inlognaam_ + QStringLiteral(" / ") + Edit_Datum->text();
}

void TKassadagverslagDialoog::Afdrukken() {
  // Posting first brings the count being typed into the printed rows and sums; a refused one
  // prints nothing.
  if (!OpenAantalBoeken())
    return;
  // The central module's link for the day report prints the grid, footer
  // sums included, after the print dialog.
  if (!CentralModule || !CentralModule->ComponentPrinterLink_Kassadagverslag)
    return;
  TGridPrintLink& link = *CentralModule->ComponentPrinterLink_Kassadagverslag;
  link.Component = GridView;
  link.ReportTitle = AfdrukTitel();
  link.PrintFooter = true;
  for (const char* veld : {"coupurebedrag", "beginwaarde", "eindwaarde"})
    link.SetDisplayFormat(QString::fromLatin1(veld), QStringLiteral("#,##0.00"));
  link.Print();
  // The link outlives this window.
  link.Component = nullptr;
}

void TKassadagverslagDialoog::Sluiten() {
  // A count being typed is posted first; a refused one keeps the window.
  if (!OpenAantalBoeken())
    return;
  // Calls the base class by name, because this class's own reject() leads back here and would
  // recurse without end.
  QDialog::reject();
}

// Esc and the title bar's close button arrive here through QDialog, so they pass the same check as
// "Sluiten".
void TKassadagverslagDialoog::reject() {
  Sluiten();
}

}  // namespace brevanto
