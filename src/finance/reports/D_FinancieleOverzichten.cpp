/*
 * Lets the user pick an overview in a navigation bar, fill in its conditions, build its figures
 * into in-memory tables and view, print or export the grids over them. Kiezen shows an overview's
 * selection page; OverzichtMaken and BackordersMaken go through Maken and Bouwen to a builder
 * function and on to ResultaatTonen, which arranges the grids with Inrichten. The chosen customer,
 * article, employee and till are not held here: they are the current rows of the data module's
 * tables. KassarapportModus must be set before construction, as the constructor copies it to
 * decide which items are offered.
 */
#include "finance/reports/D_FinancieleOverzichten.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/settings/U_Instellingen.h"
#include "finance/U_FinancieelVensters.h"
#include "finance/reports/U_FinancieleOverzichten.h"
#include "finance/reports/U_Kassarapport.h"
#include "finance/reports/U_OverzichtWeergave.h"
#include "finance/reports/U_OverzichtenVoorraad.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_GridAfdruk.h"
#include "foundation/U_GridExport.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbError.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"
#include "platform/ui/U_NavBar.h"
#include "relations/U_DataMod_Print.h"
#include "shell/services/U_CentralModule.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>

namespace brevanto {

// The word class is needed because U_FinancieelVensters.h declares a function of the same name,
// which hides the class in plain use. The pointer is the place the form runner is given for this
// window; the destructor clears it.
class TFinancieleOverzichtenDialoog* FinancieleOverzichtenDialoog = nullptr;

namespace {

// The navigation items: name, caption, overview.
struct rItem {
  const char* naam;
  const char* bijschrift;
  tOverzichtType soort;
};
// The bar shows the items in this order. A new overview needs a row here, but also a pair of pages
// through MaakPagina, a case in Bouwen and in ExportGrids, and a line in WeergaveVan for each of
// its grids.
constexpr rItem kItems[] = {
    {"NavBar_Verkochteartikelen", "Verkochte artikelen", otVerkochteartikelen},
    {"NavBar_Aftedragenbtw", "Af te dragen BTW", otAftedragenbtw},
    {"NavBar_Btwlisting", "BTW-listing", otBtwlisting},
    {"NavBar_Kassarapport", "Kassarapport", otKassarapport},
    {"NavBar_Klanten", "Klanten", otKlanten},
    {"NavBar_Televerenbestellingen", "Leverbare backorders", otTeleverenbestellingen},
    {"NavBar_IntrastatRapport", "Intrastat rapport", otIntrastat},
    {"NavBar_Kassadagverslagen", "Kassadagverslagen", otKassadagverslagen},
};

template <class W>
W* Benoemd(W* w, const char* naam) {
  w->setObjectName(QString::fromLatin1(naam));
  return w;
}

QDateEdit* Datumvak(QWidget* ouder, const char* naam, QDate datum) {
  auto* vak = Benoemd(new QDateEdit(ouder), naam);
  // The calendar shows the week numbers.
  vak->setCalendarPopup(true);
  // The user's short date pattern is translated, because QDateEdit expects Qt's own pattern
  // letters.
  vak->setDisplayFormat(ToQtDateTimeFormat(UserFormatSettings().ShortDateFormat, UserFormatSettings()));
  vak->setDate(datum);
  return vak;
}

QLineEdit* Alleenlezen(QWidget* ouder, const char* naam) {
  auto* vak = Benoemd(new QLineEdit(ouder), naam);
  vak->setReadOnly(true);
  // Without focus, Tab goes past the box to the button beside it, and EersteVak skips it as well.
  // The text is filled in by KeuzesTonen.
  vak->setFocusPolicy(Qt::NoFocus);
  return vak;
}

QPushButton* Selecteerknop(QWidget* ouder, const char* naam) {
  auto* knop = Benoemd(new QPushButton(QStringLiteral("&Selecteren..."), ouder), naam);
  // A push button in a QDialog is an auto-default button unless told otherwise, and Enter would
  // then press it while it has the focus. With that off, Enter goes to btnOverzicht, the dialog's
  // default button.
  knop->setAutoDefault(false);
  return knop;
}

// "Periode:" van "t/m" tot on one row of a grid layout.
void PeriodeRij(QGridLayout* g, int rij, QCheckBox* vak, QDateEdit* van, QDateEdit* tot) {
  auto* rijLayout = new QHBoxLayout;
  rijLayout->addWidget(van);
  rijLayout->addWidget(new QLabel(QStringLiteral("t/m")));
  rijLayout->addWidget(tot);
  rijLayout->addStretch(1);
  g->addWidget(vak, rij, 0);
  // The dates span columns 1 and 2, which KeuzeRij uses for the chosen row's text and its button.
  g->addLayout(rijLayout, rij, 1, 1, 2);
}

// A condition on a chosen row: the check box, the row shown and the button.
void KeuzeRij(QGridLayout* g, int rij, QCheckBox* vak, QLineEdit* tekst, QPushButton* knop) {
  g->addWidget(vak, rij, 0);
  g->addWidget(tekst, rij, 1);
  g->addWidget(knop, rij, 2);
}

// How the four grids of the sales overviews show their tables (the other
// builders hand theirs over with their tables).
rOverzichtWeergave Weergave(std::initializer_list<const char*> groepen, std::initializer_list<const char*> kolommen,
                            std::initializer_list<const char*> bedragen, std::initializer_list<const char*> groepRij,
                            std::initializer_list<const char*> groepVoet, std::initializer_list<const char*> voet) {
  auto lijst = [](std::initializer_list<const char*> namen) {
    QStringList l;
    for (const char* n : namen)
      l << QString::fromLatin1(n);
    return l;
  };
  // The groups all sort ascending, and each field in bedragen gets the amount format. The last
  // three lists name the fields to be totalled in the group row, the group footer and the grid's
  // footer; Inrichten applies them.
  rOverzichtWeergave w;
  for (const char* g : groepen)
    w.groepen << rOverzichtGroep{QString::fromLatin1(g), false};
  w.kolommen = lijst(kolommen);
  for (const QString& b : lijst(bedragen))
    w.formaten.insert(b, kBedragFormaat);
  w.groepRijSommen = lijst(groepRij);
  w.groepVoetSommen = lijst(groepVoet);
  w.voetSommen = lijst(voet);
  return w;
}

rOverzichtWeergave VerkochteArtikelenWeergave() {
  return Weergave({"Artikelgroepnaam", "Categorienaam"},
                  {"Omschrijving", "Maat", "SUM OF Aantal", "Bedrag", "Bedrijfsnaam"}, {"Bedrag"}, {}, {}, {});
}
rOverzichtWeergave AfTeDragenBTWWeergave() {
  return Weergave({"BTWI", "BTWOmschrijving"}, {"Artikelgroep", "Omschrijving", "Maat", "Bedrag", "BTWBedrag"},
                  {"Bedrag", "BTWBedrag"}, {"BTWBedrag"}, {"SUM OF Aantal", "Bedrag", "BTWHoogte", "BTWBedrag"},
                  {"SUM OF Aantal", "Bedrag", "BTWHoogte", "BTWBedrag"});
}
rOverzichtWeergave IntracommunautairWeergave() {
  return Weergave({}, {"BTWnr", "Bedrag"}, {"Bedrag"}, {}, {"Bedrag"}, {"Bedrag"});
}
rOverzichtWeergave BTWListingWeergave() {
  return Weergave({}, {"Bedrijfsnaam", "BTWnr", "Zakencijfer", "BTW", "Adres"}, {"Zakencijfer", "BTW"}, {}, {}, {});
}
rOverzichtWeergave KlantenWeergave() {
  return Weergave({}, {"Bedrijfsnaam", "Contactpersoon", "StraatNummer", "Postcode", "Plaats", "Land", "Email"}, {}, {},
                  {}, {});
}

// The current row's fields of a data module table as one text; empty
// without a current row.
QString RijTekst(TDataSet* tabel, std::initializer_list<const char*> velden) {
  // Reads the current row and does not move the table. A till with Nummer 3 and Omschrijving
  // "Balie" reads "3 - Balie"; a field the table lacks drops out, while a field with empty text
  // still gets its separator.
  if (!tabel || !tabel->Active() || tabel->IsEmpty())
    return {};
  QStringList delen;
  for (const char* v : velden)
    if (TField* f = tabel->FindField(QString::fromLatin1(v)))
      delen << f->AsString();
  return delen.join(QStringLiteral(" - "));
}

// The current row's number; -1 without one.
int HuidigNummer(TDataSet* tabel) {
  // The value -1 stands for no table, a closed or empty one, and a row whose number is null, so
  // callers test for a number below zero.
  if (!tabel || !tabel->Active() || tabel->IsEmpty())
    return -1;
  TField* f = tabel->FindField(QStringLiteral("Nummer"));
  return f && !f->IsNull() ? f->AsInteger() : -1;
}

// The first control of a page that takes the keyboard by Tab.
QWidget* EersteVak(QWidget* pagina) {
  // Follows Qt's circular focus chain from the page until it is back at the page. isVisibleTo asks
  // whether a control would show if the page did, so this also works for a page that is not on
  // screen yet. Null means that no control on the page can take the keyboard by Tab.
  for (QWidget* w = pagina->nextInFocusChain(); w && w != pagina; w = w->nextInFocusChain())
    if (pagina->isAncestorOf(w) && w->isVisibleTo(pagina) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
      return w;
  return nullptr;
}

}  // namespace

// --- the till report's layouts, period and title --------------------------------------------

void KassarapportLayoutZetten(TGridPrintLink& link, bool tachtigMm) {
  rGridPagina& p = link.Page;
  // On the receipt, 80 wide with 4.243 on either side leaves 71.514 for the columns.
  if (tachtigMm) {
    p.SetCustom(80, 297);
    p.MarginLeft = 4.243;
    p.MarginRight = 4.243;
    p.MarginTop = 9.2;
    p.MarginBottom = 5.006;
    p.Header = 5.005;
    p.Footer = 5.006;
  } else {
    p.SetA4();
    p.MarginLeft = p.MarginRight = p.MarginTop = p.MarginBottom = 12.7;
    p.Header = p.Footer = 6.35;
  }
  p.Landscape = false;
  // The parts are emptied first and then the fixed ones are set. The title in the header's part 0
  // on A4 and the footer's part 1 change from print to print, so KassarapportAfdrukken fills them
  // in.
  for (QString& deel : link.PageHeader)
    deel.clear();
  for (QString& deel : link.PageFooter)
    deel.clear();
  link.PageHeader[2] = QString::fromLatin1(kGridVeldDatumTijd);
  if (!tachtigMm)
    link.PageFooter[2] = QString::fromLatin1(kGridVeldPaginaVan);
  // The title stands in the page header on A4 and on no page of the
  // receipt; it names the job on both.
  link.TitleMode = tGridTitel::gtNone;
  link.Shading = true;
  link.PrintFooter = false;
  link.SetDisplayFormat(QStringLiteral("Bedrag"), kBedragFormaat);
}

QString KassarapportPeriodeTekst(QDate van, QDate tot) {
  const TFormatSettings fs = UserFormatSettings();
  // Both dates are named even when they are the same day, and "t/m" goes through the translation
  // like the other words of the report.
  return FormatDate(fs.ShortDateFormat, van, fs) + QLatin1Char(' ') + WoordSnelVertalen(QStringLiteral("t/m")) +
         QLatin1Char(' ') + FormatDate(fs.ShortDateFormat, tot, fs);
}

QString KassarapportTitel(const QString& periode) {
  // The title has the form "Kassarapport - number / employee - till (period)". The employee and
  // the till are those of the login state at the moment of the call.
  return WoordSnelVertalen(QStringLiteral("Kassarapport")) + QStringLiteral(" - ") +
         QString::number(LoggedInEmployeeNumber) + QStringLiteral(" / ") + LoggedInEmployeeName +
         QStringLiteral(" - ") + HuidigeKassaOmschrijving + QStringLiteral(" (") + periode + QLatin1Char(')');
}

QString KassarapportOpgemaaktDoor() {
  return WoordSnelVertalen(QStringLiteral("Opgemaakt door")) + QLatin1Char(' ') + LoggedInEmployeeName;
}

// --- the customers page's article list ------------------------------------------------------

// The article list with a tick column after the article's columns: the
// ticks are the window's set of article numbers, so a tick counts the
// moment it is set and the list itself reads its rows a page at a time.
class TFinancieleOverzichtenDialoog::TVinkjes : public QIdentityProxyModel {
 public:
  TVinkjes(QSet<int>& aangevinkt, QObject* ouder) : QIdentityProxyModel(ouder), aangevinkt_(aangevinkt) {}
  // The ticks take the column just after the source's last one: with three source columns, 0 to 2,
  // VinkKolom is 3 and columnCount gives 4. Without a source model there are no columns at all.
  int VinkKolom() const { return sourceModel() ? sourceModel()->columnCount() : 0; }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() || !sourceModel() ? 0 : VinkKolom() + 1;
  }
  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override {
    // The base class makes an index by way of the source, which has no such column and would give
    // an invalid one, so the index is made here. A row outside the list still falls through to the
    // base class.
    if (!parent.isValid() && column == VinkKolom() && row >= 0 && row < rowCount())
      return createIndex(row, column);
    return QIdentityProxyModel::index(row, column, parent);
  }
  QModelIndex parent(const QModelIndex& child) const override {
    // The list is flat, so a tick cell has no parent. Asking the base class would mean mapping a
    // cell the source does not know.
    if (child.isValid() && child.column() == VinkKolom())
      return {};
    return QIdentityProxyModel::parent(child);
  }
  QModelIndex sibling(int row, int column, const QModelIndex& idx) const override {
    return index(row, column, idx.parent());
  }
  QModelIndex mapToSource(const QModelIndex& proxy) const override {
    // There is no source cell behind a tick, which the invalid index tells the caller. That is why
    // flags, data and setData handle this column themselves before they fall back on the base
    // class.
    if (proxy.isValid() && proxy.column() == VinkKolom())
      return {};
    return QIdentityProxyModel::mapToSource(proxy);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (index.isValid() && index.column() == VinkKolom())
      return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    return QIdentityProxyModel::flags(index);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (index.isValid() && index.column() == VinkKolom()) {
      // Only the check state is answered; the other roles give nothing, so the cell shows a box
      // without text.
      if (role == Qt::CheckStateRole)
        return aangevinkt_.contains(Nummer(index.row())) ? Qt::Checked : Qt::Unchecked;
      return {};
    }
    return QIdentityProxyModel::data(index, role);
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || index.column() != VinkKolom() || role != Qt::CheckStateRole)
      return QIdentityProxyModel::setData(index, value, role);
    const int nummer = Nummer(index.row());
    // A row without an article number cannot be ticked: -1 would otherwise land in the set and be
    // passed on by Selectie as if it were an article.
    if (nummer < 0)
      return false;
    if (value.toInt() == Qt::Checked)
      aangevinkt_.insert(nummer);
    else
      aangevinkt_.remove(nummer);
    // Without this signal the view would not draw the box anew, because the set itself tells
    // nobody that it changed.
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    // The caption is answered here because the source has no section of this number; it is an
    // empty text.
    if (orientation == Qt::Horizontal && section == VinkKolom())
      return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    return QIdentityProxyModel::headerData(section, orientation, role);
  }
  int Nummer(int rij) const {
    // Gives -1 when the number is null or when there is no TDataSetModel behind this model, as is
    // the case until ArtikellijstVullen has set one.
    auto* bron = qobject_cast<TDataSetModel*>(sourceModel());
    const TDbValue v = bron ? bron->RowValue(rij, QStringLiteral("Nummer")) : TDbValue();
    return v.IsNull() ? -1 : static_cast<int>(v.ToInt64());
  }
  void Omdraaien(int rij) {
    // Goes through setData, so that a tick by the space bar meets the same checks and gives the
    // same signal as one set in the view.
    const QModelIndex i = index(rij, VinkKolom());
    setData(i, aangevinkt_.contains(Nummer(rij)) ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
  }

 private:
  // This is the window's own set and not a copy: Selectie reads the same numbers, and
  // ArtikellijstVullen clears them without going through the model.
  QSet<int>& aangevinkt_;
};

namespace {

// The list's keys: the space bar ticks the current row in any column;
// typing finds the first article whose description starts with what was
// typed, by a bound search in the engine.
class TArtikelVinkLijst : public QTableView {
 public:
  using QTableView::QTableView;
  // Set in the window's constructor, as keyPressEvent calls it without a test.
  std::function<void(int)> Omdraaien;
  // This and Bron stay null until ArtikellijstVullen has opened the article query; until then
  // typing searches nothing.
  TDataSet* DataSet = nullptr;
  TDataSetModel* Bron = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // A plain space on a current row does not reach the base class, so it ticks and is not added
    // to the search text. Without a current row, or together with Shift, Ctrl or Alt, the base
    // class handles the key.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && currentIndex().isValid()) {
      Omdraaien(currentIndex().row());
      return;
    }
    QTableView::keyPressEvent(event);
  }
  void keyboardSearch(const QString& search) override {
    if (search.isEmpty() || !DataSet || !DataSet->Active() || !Bron)
      return;
    // Text typed within the pause is added to what was there: "b" and then "o" looks for "bo".
    // After a longer pause the search starts afresh, and so does the very first key, when the
    // timer is not valid yet.
    zoek_ =
        (zoekTijd_.isValid() && zoekTijd_.elapsed() < TcxGridDBTableView::kIncSearchPause ? zoek_ : QString()) + search;
    zoekTijd_.start();
    bool gevonden = false;
    try {
      gevonden = DataSet->Locate(QStringLiteral("Omschrijving"), {TDbValue(zoek_)}, loPartialKey | loCaseInsensitive);
    } catch (const EDatabaseError&) {
      // A failing search counts as not found, so a database error while typing gives the beep
      // below and no message.
      gevonden = false;
    }
    if (!gevonden) {
      // Only what was just typed is dropped: when "box" finds nothing, "bo" stays and the next key
      // builds on that.
      zoek_.chop(search.size());
      QApplication::beep();
      return;
    }
    // Locate moved the dataset, and PlaceCurrent gives the list row that goes with it. The column
    // is kept, or becomes 0 when there was no current cell.
    const int rij = Bron->PlaceCurrent();
    if (rij >= 0)
      setCurrentIndex(model()->index(rij, qMax(0, currentIndex().column())));
  }

 private:
  QString zoek_;
  QElapsedTimer zoekTijd_;
};

}  // namespace

// --- the window ----------------------------------------------------------------------------

// A read-only result grid over a table of its own, which the overview's
// builder fills.
TbrcxGrid* TFinancieleOverzichtenDialoog::Raster(QWidget* ouder, const char* grid, const char* view) {
  // The view works on the table through a plain pointer, while tabellen_ owns the table beside its
  // grid. Tabel finds it there, and the destructor has to delete the grid before the table goes.
  auto tabel = std::make_unique<TMemTable>();
  auto* raster = new TbrcxGrid(QString::fromLatin1(grid), ouder);
  TcxGridDBTableView* v = raster->AddView(QString::fromLatin1(view), tabel.get());
  v->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->setSelectionBehavior(QAbstractItemView::SelectRows);
  tabellen_.emplace_back(raster, std::move(tabel));
  return raster;
}

TMemTable* TFinancieleOverzichtenDialoog::Tabel(const TbrcxGrid* grid) const {
  // Bouwen dereferences the result without a test, so a grid it hands to a builder must have been
  // made by Raster; another grid gives null.
  for (const auto& [raster, tabel] : tabellen_)
    if (raster == grid)
      return tabel.get();
  return nullptr;
}

// After a build the grid shows its table as the overview has it: its
// groups, its columns, its amounts and totals, every group open and the
// first row current. The columns' widths and places stay as the user left
// them.
void TFinancieleOverzichtenDialoog::Inrichten(TbrcxGrid* grid) {
  TcxGridDBTableView* v = grid->ActiveView();
  TMemTable* t = Tabel(grid);
  // A closed table has no fields or figures to arrange, so the grid is left as it was.
  if (!v || !t || !t->Active())
    return;
  const rOverzichtWeergave w = WeergaveVan(grid);
  for (auto i = w.formaten.cbegin(); i != w.formaten.cend(); ++i)
    if (TField* f = t->FindField(i.key())) {
      // The format is copied into the handler, because the handler stays on the field after w is
      // gone. A null amount shows as empty text and not as a zero.
      const QString formaat = i.value();
      f->OnGetText = [formaat](const TField&, const TDbValue& waarde) {
        return waarde.IsNull() ? QString()
                               : FormatFloat(formaat, Currency::FromRaw(waarde.ToDecimalRaw()), UserFormatSettings());
      };
    }
  // Every field is a column of the view, so that the hidden ones can be
  // grouped on and shown again by the user; the view hides those the
  // overview does not show.
  bool verborgen = false;
  // The flag limits the rebinding to a table that had hidden fields; when all of them were visible
  // already, the view keeps the columns it has.
  for (int i = 0; i < t->FieldCount(); ++i)
    if (!t->Fields(i).Visible()) {
      t->Fields(i).SetVisible(true);
      verborgen = true;
    }
  if (verborgen) {
    // Bound again, the view takes the fields as its columns.
    v->SetDataSet(t);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
  }
  for (const QString& veld : v->ColumnFields())
    v->SetColumnVisible(veld, w.kolommen.contains(veld, Qt::CaseInsensitive));
  QHeaderView* kop = v->horizontalHeader();
  int plek = 0;
  for (const QString& veld : w.kolommen) {
    // moveSection counts by position on screen while ColumnOfField gives the column's own index,
    // hence visualIndex. plek moves on only for a column that was found, so an absent field leaves
    // no gap.
    const int kolom = v->ColumnOfField(veld);
    if (kolom >= 0)
      kop->moveSection(kop->visualIndex(kolom), plek++);
  }
  QList<TcxGridDBTableView::TGroupLevel> groepen;
  // A group field that the table lacks is skipped and the remaining levels move up. The same test
  // guards the totals and the sort order further down.
  for (const rOverzichtGroep& g : w.groepen)
    if (t->FindField(g.veld))
      groepen << TcxGridDBTableView::TGroupLevel{g.veld, g.aflopend};
  v->GroupBy(groepen);
  // The view shows a group's totals in its group row and its footer alike.
  QStringList groepSommen = w.groepRijSommen;
  // A field in both lists is taken once. For the VAT to pay, {BTWBedrag} from the group row plus
  // {SUM OF Aantal, Bedrag, BTWHoogte, BTWBedrag} from the footer gives BTWBedrag, SUM OF Aantal,
  // Bedrag, BTWHoogte.
  for (const QString& veld : w.groepVoetSommen)
    if (!groepSommen.contains(veld, Qt::CaseInsensitive))
      groepSommen << veld;
  for (const QString& veld : groepSommen)
    if (t->FindField(veld))
      v->SetGroupSummary(veld, TDataSet::agSum);
  v->ShowGroupFooters = !groepSommen.isEmpty();
  for (const QString& veld : w.voetSommen)
    if (t->FindField(veld))
      v->SetSummary(veld, TDataSet::agSum);
  v->ShowFooter = !w.voetSommen.isEmpty();
  if (!w.sorteerVeld.isEmpty() && t->FindField(w.sorteerVeld))
    v->SortBy(w.sorteerVeld, w.sorteerAflopend);
  v->UpdateStrips();
  if (v->Grouped())
    v->ExpandAll();
  // Comes after the grouping and expanding, so that row 0 is the top row as the user sees it. The
  // cell is in the overview's first column; when the view does not have that column, -1 becomes 0.
  if (v->model()->rowCount() > 0)
    v->setCurrentIndex(v->model()->index(0, qMax(0, v->ColumnOfField(w.kolommen.value(0)))));
}

// A grid that is not named here gets an empty layout, and Inrichten would then hide all its
// columns, so a new result grid needs a line of its own.
rOverzichtWeergave TFinancieleOverzichtenDialoog::WeergaveVan(const TbrcxGrid* grid) const {
  if (grid == Grid_Verkochteartikelen)
    return VerkochteArtikelenWeergave();
  if (grid == Grid_Aftedragenbtw)
    return AfTeDragenBTWWeergave();
  if (grid == Grid_Intracommunautair)
    return IntracommunautairWeergave();
  if (grid == Grid_Btwlisting)
    return BTWListingWeergave();
  if (grid == Grid_Kassarapport)
    return KassarapportWeergave();
  if (grid == Grid_Klanten)
    return KlantenWeergave();
  if (grid == Grid_Backorders)
    return BackordersWeergave();
  if (grid == Grid_IntrastatVerkoop)
    return IntrastatVerkopenWeergave();
  if (grid == Grid_IntrastatInkoop)
    return IntrastatInkopenWeergave();
  if (grid == Grid_Kassadagverslagen)
    return DagverslagenWeergave();
  return {};
}

TFinancieleOverzichtenDialoog::TFinancieleOverzichtenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FinancieleOverzichtenDialoog"));
  setWindowTitle(QStringLiteral("Inkoop en verkoopoverzichten"));
  // Copied, because the global is cleared in done and by the functions that open the window, while
  // this window keeps its mode for as long as it lives.
  kassarapport_ = KassarapportModus;
  const QDate vandaag = QDate::currentDate();
  const QDate jan1(vandaag.year(), 1, 1);
  const QDate dec31(vandaag.year(), 12, 31);

  NavBar = new TNavBar(this);
  for (const rItem& i : kItems) {
    TNavBarItem* item = NavBar->AddItem(QString::fromUtf8(i.bijschrift), QString(), -1);
    item->setObjectName(QString::fromLatin1(i.naam));
    // The property ties an item to its overview: the click handler and Item both read it, so the
    // Item calls below have to follow this loop.
    item->setProperty("overzicht", static_cast<int>(i.soort));
    item->setFocusPolicy(Qt::NoFocus);
  }
  NavBar_Verkochteartikelen = Item(otVerkochteartikelen);
  NavBar_Aftedragenbtw = Item(otAftedragenbtw);
  NavBar_Btwlisting = Item(otBtwlisting);
  NavBar_Kassarapport = Item(otKassarapport);
  NavBar_Klanten = Item(otKlanten);
  NavBar_Televerenbestellingen = Item(otTeleverenbestellingen);
  NavBar_IntrastatRapport = Item(otIntrastat);
  NavBar_Kassadagverslagen = Item(otKassadagverslagen);
  connect(NavBar, &TNavBar::LinkClicked, this,
          [this](TNavBarItem* item) { Kiezen(static_cast<tOverzichtType>(item->property("overzicht").toInt())); });

  lblTitel = Benoemd(new QLabel(this), "lblTitel");
  QFont vet = lblTitel->font();
  vet.setBold(true);
  vet.setPointSizeF(vet.pointSizeF() * 1.3);
  lblTitel->setFont(vet);

  PageControl = Benoemd(new QTabWidget(this), "PageControl");
  // Without its tab bar the control serves as a stack of pages, from which Kiezen and
  // ResultaatTonen pick the one to show.
  PageControl->tabBar()->hide();

  // Sold articles.
  {
    // The page has no parent yet; MaakPagina puts it in PageControl, which then owns it. The same
    // goes for r and for the pages of the other overviews.
    auto* s = new QWidget;
    auto* g = new QGridLayout(s);
    cbVA_Klant = Benoemd(new QCheckBox(QStringLiteral("Klant:"), s), "cbVA_Klant");
    edtVA_Klant = Alleenlezen(s, "edtVA_Klant");
    btnVA_Klant = Selecteerknop(s, "btnVA_Klant");
    cbVA_Artikel = Benoemd(new QCheckBox(QStringLiteral("Artikel:"), s), "cbVA_Artikel");
    edtVA_Artikel = Alleenlezen(s, "edtVA_Artikel");
    btnVA_Artikel = Selecteerknop(s, "btnVA_Artikel");
    cbVA_Periode = Benoemd(new QCheckBox(QStringLiteral("Periode:"), s), "cbVA_Periode");
    dtVA_Van = Datumvak(s, "dtVA_Van", jan1);
    dtVA_Tm = Datumvak(s, "dtVA_Tm", dec31);
    cbVA_VerdelingPerKlant = Benoemd(new QCheckBox(QStringLiteral("Verdeling per klant"), s), "cbVA_VerdelingPerKlant");
    KeuzeRij(g, 0, cbVA_Klant, edtVA_Klant, btnVA_Klant);
    KeuzeRij(g, 1, cbVA_Artikel, edtVA_Artikel, btnVA_Artikel);
    PeriodeRij(g, 2, cbVA_Periode, dtVA_Van, dtVA_Tm);
    g->addWidget(cbVA_VerdelingPerKlant, 3, 0, 1, 3);
    g->setRowStretch(4, 1);
    g->setColumnStretch(1, 1);
    auto* r = new QWidget;
    Grid_Verkochteartikelen = Raster(r, "Grid_Verkochteartikelen", "View_Verkochteartikelen");
    (new QVBoxLayout(r))->addWidget(Grid_Verkochteartikelen);
    MaakPagina(otVerkochteartikelen, s, r);
  }
  // VAT to pay.
  {
    auto* s = new QWidget;
    auto* g = new QGridLayout(s);
    cbBTW_Klant = Benoemd(new QCheckBox(QStringLiteral("Klant:"), s), "cbBTW_Klant");
    edtBTW_Klant = Alleenlezen(s, "edtBTW_Klant");
    btnBTW_Klant = Selecteerknop(s, "btnBTW_Klant");
    cbBTW_Artikel = Benoemd(new QCheckBox(QStringLiteral("Artikel:"), s), "cbBTW_Artikel");
    edtBTW_Artikel = Alleenlezen(s, "edtBTW_Artikel");
    btnBTW_Artikel = Selecteerknop(s, "btnBTW_Artikel");
    cbBTW_Periode = Benoemd(new QCheckBox(QStringLiteral("Periode:"), s), "cbBTW_Periode");
    dtBTW_Van = Datumvak(s, "dtBTW_Van", jan1);
    dtBTW_Tm = Datumvak(s, "dtBTW_Tm", dec31);
    KeuzeRij(g, 0, cbBTW_Klant, edtBTW_Klant, btnBTW_Klant);
    KeuzeRij(g, 1, cbBTW_Artikel, edtBTW_Artikel, btnBTW_Artikel);
    PeriodeRij(g, 2, cbBTW_Periode, dtBTW_Van, dtBTW_Tm);
    g->setRowStretch(3, 1);
    g->setColumnStretch(1, 1);
    auto* r = new QWidget;
    PageControl_BTW = Benoemd(new QTabWidget(r), "PageControl_BTW");
    auto* btw = Benoemd(new QWidget, "TabSheet_Aftedragenbtw");
    auto* ic = Benoemd(new QWidget, "TabSheet_Intracommunautair");
    Grid_Aftedragenbtw = Raster(btw, "Grid_Aftedragenbtw", "View_Aftedragenbtw");
    Grid_Intracommunautair = Raster(ic, "Grid_Intracommunautair", "View_Intracommunautair");
    (new QVBoxLayout(btw))->addWidget(Grid_Aftedragenbtw);
    (new QVBoxLayout(ic))->addWidget(Grid_Intracommunautair);
    PageControl_BTW->addTab(btw, QStringLiteral("Af te dragen BTW"));
    PageControl_BTW->addTab(ic, QStringLiteral("Intracommunautair"));
    (new QVBoxLayout(r))->addWidget(PageControl_BTW);
    MaakPagina(otAftedragenbtw, s, r);
  }
  // VAT listing.
  {
    auto* s = new QWidget;
    auto* g = new QGridLayout(s);
    cbBL_Periode = Benoemd(new QCheckBox(QStringLiteral("Periode:"), s), "cbBL_Periode");
    dtBL_Van = Datumvak(s, "dtBL_Van", jan1);
    dtBL_Tm = Datumvak(s, "dtBL_Tm", dec31);
    edtBL_Landcode = Benoemd(new QLineEdit(QStringLiteral("BE"), s), "edtBL_Landcode");
    PeriodeRij(g, 0, cbBL_Periode, dtBL_Van, dtBL_Tm);
    auto* label = new QLabel(QStringLiteral("BTW landcode:"), s);
    label->setBuddy(edtBL_Landcode);
    g->addWidget(label, 1, 0);
    g->addWidget(edtBL_Landcode, 1, 1);
    g->setRowStretch(2, 1);
    g->setColumnStretch(2, 1);
    auto* r = new QWidget;
    Grid_Btwlisting = Raster(r, "Grid_Btwlisting", "View_Btwlisting");
    (new QVBoxLayout(r))->addWidget(Grid_Btwlisting);
    MaakPagina(otBtwlisting, s, r);
  }
  // Till report.
  {
    auto* s = new QWidget;
    auto* g = new QGridLayout(s);
    cbKR_Periode = Benoemd(new QCheckBox(QStringLiteral("Periode:"), s), "cbKR_Periode");
    dtKR_Van = Datumvak(s, "dtKR_Van", vandaag);
    dtKR_Tm = Datumvak(s, "dtKR_Tm", vandaag);
    cbKR_Alles = Benoemd(new QCheckBox(QStringLiteral("Alle kassa's en werknemers"), s), "cbKR_Alles");
    PeriodeRij(g, 0, cbKR_Periode, dtKR_Van, dtKR_Tm);
    g->addWidget(cbKR_Alles, 1, 0, 1, 3);
    g->setRowStretch(2, 1);
    g->setColumnStretch(2, 1);
    auto* r = new QWidget;
    Grid_Kassarapport = Raster(r, "Grid_Kassarapport", "View_Kassarapport");
    (new QVBoxLayout(r))->addWidget(Grid_Kassarapport);
    MaakPagina(otKassarapport, s, r);
  }
  // Customers.
  {
    auto* s = new QWidget;
    auto* g = new QGridLayout(s);
    cbKL_Periode = Benoemd(new QCheckBox(QStringLiteral("Periode:"), s), "cbKL_Periode");
    dtKL_Van = Datumvak(s, "dtKL_Van", jan1);
    dtKL_Tm = Datumvak(s, "dtKL_Tm", dec31);
    auto* lijst = new TArtikelVinkLijst(s);
    View_Artikelen = Benoemd(lijst, "View_Artikelen");
    View_Artikelen->setSelectionBehavior(QAbstractItemView::SelectRows);
    View_Artikelen->setSelectionMode(QAbstractItemView::SingleSelection);
    View_Artikelen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    View_Artikelen->verticalHeader()->hide();
    // Tab leaves the list for the next control and does not move from cell to cell.
    View_Artikelen->setTabKeyNavigation(false);
    // The model gets its source in ArtikellijstVullen, when the page is first chosen, so the
    // article query is not opened along with the window.
    vinkjes_ = new TVinkjes(aangevinkt_, this);
    lijst->Omdraaien = [this](int rij) { vinkjes_->Omdraaien(rij); };
    PeriodeRij(g, 0, cbKL_Periode, dtKL_Van, dtKL_Tm);
    auto* label = new QLabel(QStringLiteral("Artikelen:"), s);
    label->setBuddy(View_Artikelen);
    g->addWidget(label, 1, 0, Qt::AlignTop);
    g->addWidget(View_Artikelen, 1, 1, 1, 2);
    g->setRowStretch(1, 1);
    g->setColumnStretch(2, 1);
    auto* r = new QWidget;
    Grid_Klanten = Raster(r, "Grid_Klanten", "View_Klanten");
    (new QVBoxLayout(r))->addWidget(Grid_Klanten);
    MaakPagina(otKlanten, s, r);
  }
  // Back orders.
  {
    auto* s = new QWidget;
    auto* v = new QVBoxLayout(s);
    rbBO_Leverbaar = Benoemd(
        new QRadioButton(QStringLiteral("Leverbare backorders (rekening houdend met de technische voorraad)"), s),
        "rbBO_Leverbaar");
    rbBO_Backorders = Benoemd(new QRadioButton(QStringLiteral("Backorders"), s), "rbBO_Backorders");
    rbBO_Leverbaar->setChecked(true);
    auto* groep = Benoemd(new QGroupBox(QStringLiteral(" Gewenste leverdatum "), s), "GroupBox_Leverdatum");
    const TFormatSettings fs = UserFormatSettings();
    // These are plain text boxes: what is typed goes to the builder as text, and Bouwen shows an
    // EConvertError raised while building as a message. The range starts as today up to seven days
    // ahead.
    edtBO_Van = Benoemd(new QLineEdit(FormatDate(fs.ShortDateFormat, vandaag, fs), groep), "edtBO_Van");
    edtBO_Tm = Benoemd(new QLineEdit(FormatDate(fs.ShortDateFormat, vandaag.addDays(7), fs), groep), "edtBO_Tm");
    auto* rij = new QHBoxLayout(groep);
    rij->addWidget(new QLabel(QStringLiteral("van"), groep));
    rij->addWidget(edtBO_Van);
    rij->addWidget(new QLabel(QStringLiteral("t/m"), groep));
    rij->addWidget(edtBO_Tm);
    rij->addStretch(1);
    v->addWidget(rbBO_Leverbaar);
    v->addWidget(rbBO_Backorders);
    v->addWidget(groep);
    v->addStretch(1);
    auto* r = new QWidget;
    Grid_Backorders = Raster(r, "Grid_Backorders", "View_Backorders");
    (new QVBoxLayout(r))->addWidget(Grid_Backorders);
    // There is a view to connect to here because Raster adds one as soon as it makes the grid.
    connect(Grid_Backorders->Views().first(), &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { BackorderOpenen(i.row()); });
    MaakPagina(otTeleverenbestellingen, s, r);
  }
  // Intrastat.
  {
    auto* s = new QWidget;
    auto* g = new QGridLayout(s);
    cbIS_Maand = Benoemd(new QComboBox(s), "cbIS_Maand");
    // Being editable, the box also takes a text other than 1 to 12. The text itself, not the
    // position in the list, goes into the selection.
    cbIS_Maand->setEditable(true);
    for (int m = 1; m <= 12; ++m)
      cbIS_Maand->addItem(QString::number(m));
    cbIS_Maand->setCurrentIndex(0);
    edtIS_Jaar = Benoemd(new QLineEdit(QString::number(vandaag.year()), s), "edtIS_Jaar");
    auto* maand = new QLabel(QStringLiteral("Maand:"), s);
    maand->setBuddy(cbIS_Maand);
    auto* jaar = new QLabel(QStringLiteral("Jaar:"), s);
    jaar->setBuddy(edtIS_Jaar);
    g->addWidget(maand, 0, 0);
    g->addWidget(cbIS_Maand, 0, 1);
    g->addWidget(jaar, 1, 0);
    g->addWidget(edtIS_Jaar, 1, 1);
    g->setRowStretch(2, 1);
    g->setColumnStretch(2, 1);
    auto* r = new QWidget;
    Splitter_Intrastat = Benoemd(new QSplitter(Qt::Vertical, r), "Splitter_Intrastat");
    Grid_IntrastatVerkoop = Raster(Splitter_Intrastat, "Grid_IntrastatVerkoop", "View_IntrastatVerkoop");
    Grid_IntrastatInkoop = Raster(Splitter_Intrastat, "Grid_IntrastatInkoop", "View_IntrastatInkoop");
    Splitter_Intrastat->addWidget(Grid_IntrastatVerkoop);
    Splitter_Intrastat->addWidget(Grid_IntrastatInkoop);
    (new QVBoxLayout(r))->addWidget(Splitter_Intrastat);
    MaakPagina(otIntrastat, s, r);
  }
  // Till day reports.
  {
    auto* s = new QWidget;
    auto* g = new QGridLayout(s);
    cbDV_Werknemer = Benoemd(new QCheckBox(QStringLiteral("Werknemer:"), s), "cbDV_Werknemer");
    edtDV_Werknemer = Alleenlezen(s, "edtDV_Werknemer");
    btnDV_Werknemer = Selecteerknop(s, "btnDV_Werknemer");
    cbDV_Kassa = Benoemd(new QCheckBox(QStringLiteral("Kassa:"), s), "cbDV_Kassa");
    edtDV_Kassa = Alleenlezen(s, "edtDV_Kassa");
    btnDV_Kassa = Selecteerknop(s, "btnDV_Kassa");
    cbDV_Periode = Benoemd(new QCheckBox(QStringLiteral("Periode:"), s), "cbDV_Periode");
    // From seven days back up to and including today, which makes eight days.
    dtDV_Van = Datumvak(s, "dtDV_Van", vandaag.addDays(-7));
    dtDV_Tm = Datumvak(s, "dtDV_Tm", vandaag);
    KeuzeRij(g, 0, cbDV_Werknemer, edtDV_Werknemer, btnDV_Werknemer);
    KeuzeRij(g, 1, cbDV_Kassa, edtDV_Kassa, btnDV_Kassa);
    PeriodeRij(g, 2, cbDV_Periode, dtDV_Van, dtDV_Tm);
    g->setRowStretch(3, 1);
    g->setColumnStretch(1, 1);
    auto* r = new QWidget;
    Grid_Kassadagverslagen = Raster(r, "Grid_Kassadagverslagen", "View_Kassadagverslagen");
    (new QVBoxLayout(r))->addWidget(Grid_Kassadagverslagen);
    MaakPagina(otKassadagverslagen, s, r);
  }
  // The period boxes start ticked; the other conditions do not.
  for (QCheckBox* c : {cbVA_Periode, cbBTW_Periode, cbBL_Periode, cbKR_Periode, cbKL_Periode, cbDV_Periode})
    c->setChecked(true);

  // This has to come after the last MaakPagina, since findChildren reaches the grids through the
  // pages that PageControl has taken in. A grid made later would miss its Loaded call.
  for (TbrcxGrid* grid : findChildren<TbrcxGrid*>())
    grid->Loaded();

  // The "&Selecteren..." buttons position the data module's rows in the
  // windows of their commands.
  for (QPushButton* k : {btnVA_Klant, btnBTW_Klant})
    connect(k, &QPushButton::clicked, this, [this] { Selecteren("Action_Bewerken_Klanten"); });
  for (QPushButton* k : {btnVA_Artikel, btnBTW_Artikel})
    connect(k, &QPushButton::clicked, this, [this] { Selecteren("Action_Bewerken_Artikelen"); });
  connect(btnDV_Werknemer, &QPushButton::clicked, this, [this] { Selecteren("Action_Bewerken_Werknemers"); });
  connect(btnDV_Kassa, &QPushButton::clicked, this, [this] { Selecteren("Action_Kassa_Kassas"); });

  // The till report's two print layouts.
  linkA4_ = std::make_unique<TGridPrintLink>(QStringLiteral("Kassarapport_A4"));
  link80mm_ = std::make_unique<TGridPrintLink>(QStringLiteral("Kassarapport_80mm"));
  // The fixed part of both layouts is set once here; KassarapportAfdrukken adds what differs from
  // print to print.
  KassarapportLayoutZetten(*linkA4_, false);
  KassarapportLayoutZetten(*link80mm_, true);

  // The toolbar.
  ToolBar = Benoemd(new QToolBar(this), "ToolBar");
  Menu_KassarapportAfdrukken = Benoemd(new QMenu(this), "Menu_KassarapportAfdrukken");
  Action_KassarapportA4 =
      Benoemd(new QAction(QStringLiteral("Kassarapport: A4 formaat"), this), "Action_KassarapportA4");
  Action_Kassarapport80mm =
      Benoemd(new QAction(QStringLiteral("Kassarapport: 80mm formaat"), this), "Action_Kassarapport80mm");
  Menu_KassarapportAfdrukken->addAction(Action_KassarapportA4);
  Menu_KassarapportAfdrukken->addAction(Action_Kassarapport80mm);
  Button_KassarapportAfdrukken = Benoemd(new QToolButton(ToolBar), "Button_KassarapportAfdrukken");
  Button_KassarapportAfdrukken->setText(QStringLiteral("Kassarapport afdrukken"));
  Button_KassarapportAfdrukken->setMenu(Menu_KassarapportAfdrukken);
  Button_KassarapportAfdrukken->setPopupMode(QToolButton::InstantPopup);
  Button_KassarapportAfdrukken->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Kept, because a widget in a toolbar is shown and hidden through the action that addWidget
  // returns and not through the widget itself.
  QAction* kassaKnop = ToolBar->addWidget(Button_KassarapportAfdrukken);
  Action_Exporteren = Benoemd(new QAction(QStringLiteral("Exporteren naar spreadsheet"), this), "Action_Exporteren");
  Action_Overzicht = Benoemd(new QAction(QStringLiteral("&Overzicht"), this), "Action_Overzicht");
  ToolBar->addAction(Action_Exporteren);
  ToolBar->addAction(Action_Overzicht);
  // The tool buttons of the actions exist only after addAction, so the loop below must follow it.
  // Without focus on them, a click on the toolbar leaves the keyboard in the page.
  ToolBar->setFocusPolicy(Qt::NoFocus);
  for (QToolButton* b : ToolBar->findChildren<QToolButton*>())
    b->setFocusPolicy(Qt::NoFocus);
  connect(Action_KassarapportA4, &QAction::triggered, this, [this] { KassarapportAfdrukken(false); });
  connect(Action_Kassarapport80mm, &QAction::triggered, this, [this] { KassarapportAfdrukken(true); });
  connect(Action_Exporteren, &QAction::triggered, this, [this] { Exporteren(); });
  connect(Action_Overzicht, &QAction::triggered, this, &TFinancieleOverzichtenDialoog::OverzichtMaken);

  btnSluiten = Benoemd(new QPushButton(QStringLiteral("&Sluiten"), this), "btnSluiten");
  btnOverzicht = Benoemd(new QPushButton(QStringLiteral("&Overzicht"), this), "btnOverzicht");
  btnSluiten->setAutoDefault(false);
  btnOverzicht->setAutoDefault(false);
  // Enter in a page builds the overview. Maken disables the button afterwards, and Enter then
  // builds nothing until an item is chosen again.
  btnOverzicht->setDefault(true);
  connect(btnSluiten, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnOverzicht, &QPushButton::clicked, this, &TFinancieleOverzichtenDialoog::OverzichtMaken);
  // Connected after the pages were added: the first addTab already emits currentChanged, and at
  // that moment Action_Exporteren had not been made.
  connect(PageControl, &QTabWidget::currentChanged, this,
          [this] { Action_Exporteren->setEnabled(ResultaatGetoond()); });

  auto* rechts = new QVBoxLayout;
  rechts->addWidget(lblTitel);
  rechts->addWidget(PageControl, 1);
  auto* midden = new QHBoxLayout;
  midden->addWidget(NavBar);
  midden->addLayout(rechts, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ToolBar);
  layout->addLayout(midden, 1);
  layout->addLayout(KnoppenRij({btnOverzicht, btnSluiten}));
  setMinimumSize(800, 520);
  // This is the size the window takes when the user leaves the maximized state set below.
  resize(1024, 700);
  setWindowState(windowState() | Qt::WindowMaximized);

  // Till-report mode offers the till report alone, with its print
  // commands; the normal mode everything else.
  for (TNavBarItem* item : NavBar->Items())
    item->setVisible(kassarapport_ == (item == NavBar_Kassarapport));
  kassaKnop->setVisible(kassarapport_);
  // The last step, because Kiezen uses the title, the buttons and the actions made above. The
  // window is not visible yet, so no focus is set here; showEvent does that.
  Kiezen(kassarapport_ ? otKassarapport : otVerkochteartikelen);
}

// Members are destroyed before the QDialog base deletes the child widgets, so without these steps
// the views would outlive the tables and the article query they read from. Deleting the grids and
// taking the model away from the article list breaks those links in time.
TFinancieleOverzichtenDialoog::~TFinancieleOverzichtenDialoog() {
  // The grids and the article list let go of their datasets before these go.
  for (TbrcxGrid* grid : findChildren<TbrcxGrid*>())
    delete grid;
  if (View_Artikelen)
    View_Artikelen->setModel(nullptr);
  // A second window can exist beside the one in the global, as when the till report is printed
  // without being shown. Its end must not clear the place of the other.
  if (FinancieleOverzichtenDialoog == this)
    FinancieleOverzichtenDialoog = nullptr;
}

TNavBarItem* TFinancieleOverzichtenDialoog::Item(tOverzichtType soort) const {
  for (TNavBarItem* item : NavBar->Items())
    if (item->property("overzicht").toInt() == soort)
      return item;
  return nullptr;
}

QWidget* TFinancieleOverzichtenDialoog::MaakPagina(tOverzichtType soort, QWidget* selectie, QWidget* resultaat) {
  // Each overview has one page for its conditions and one for its result, and ResultaatGetoond
  // compares the page on show with the second. The tab texts stay empty because the tab bar is
  // hidden.
  selectiePaginas_[soort] = selectie;
  resultaatPaginas_[soort] = resultaat;
  PageControl->addTab(selectie, QString());
  PageControl->addTab(resultaat, QString());
  return selectie;
}

// The constructor, a click on the bar and BackordersMaken all come through here. It goes back to
// the selection page and allows building again, also when the same item is chosen twice, so an
// earlier result is out of sight until the next build. otNone is ignored.
void TFinancieleOverzichtenDialoog::Kiezen(tOverzichtType soort) {
  if (soort == otNone)
    return;
  TNavBarItem* item = Item(soort);
  if (item && !item->isChecked())
    item->setChecked(true);
  lblTitel->setText(item ? item->text() : QString());
  // Set before ResultaatGetoond is asked below, because that compares the page on show with the
  // result page of overzicht_.
  overzicht_ = soort;
  KeuzesTonen();
  if (soort == otKlanten)
    ArtikellijstVullen();
  PageControl->setCurrentWidget(selectiePaginas_[soort]);
  btnOverzicht->setEnabled(true);
  Action_Overzicht->setEnabled(true);
  Action_Exporteren->setEnabled(ResultaatGetoond());
  // The first control of the page takes the keyboard.
  if (isVisible())
    if (QWidget* eerste = EersteVak(selectiePaginas_[soort]))
      eerste->setFocus(Qt::OtherFocusReason);
}

// Kiezen sets no focus while the window is hidden, so the first show makes up for it. getoond_
// keeps later show events, such as the one after minimizing, from taking the keyboard away from
// where the user left it.
void TFinancieleOverzichtenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (getoond_)
    return;
  getoond_ = true;
  // The page on show (a selection, or the back orders already built) gives
  // its first control the keyboard.
  if (QWidget* pagina = PageControl->currentWidget())
    if (QWidget* eerste = EersteVak(pagina))
      eerste->setFocus(Qt::OtherFocusReason);
}

// Both btnSluiten and the close button of the window frame end here, as QDialog turns closing into
// reject and that into done.
void TFinancieleOverzichtenDialoog::done(int r) {
  // Closing ends the till-report mode; the next opening is a normal one.
  KassarapportModus = false;
  QDialog::done(r);
}

// The chosen customer, article, employee and till as the selection pages
// show them.
void TFinancieleOverzichtenDialoog::KeuzesTonen() {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm)
    return;
  // There is one choice of customer and one of article, the current rows in the data module. The
  // pages for sold articles and VAT to pay therefore show the same texts, and a choice made on one
  // of them holds for the other.
  const QString klant = RijTekst(dm->Klanten_Table, {"Contactpersoon", "Bedrijfsnaam"});
  const QString artikel = RijTekst(dm->Artikels_Table, {"Maat", "Omschrijving"});
  edtVA_Klant->setText(klant);
  edtBTW_Klant->setText(klant);
  edtVA_Artikel->setText(artikel);
  edtBTW_Artikel->setText(artikel);
  edtDV_Werknemer->setText(RijTekst(dm->Werknemers_Table, {"Inlognaam", "Naam"}));
  edtDV_Kassa->setText(RijTekst(dm->Kassas_Table, {"Nummer", "Omschrijving"}));
}

// The command's window can make another row current in the data module, so the texts are read
// again once it returns. Without a central module or without such an action, only the texts are
// refreshed.
void TFinancieleOverzichtenDialoog::Selecteren(const char* actie) {
  if (CentralModule)
    if (QAction* a = CentralModule->Actie(QString::fromLatin1(actie)))
      CentralModule->ActionExecute(a);
  KeuzesTonen();
}

// Every time the page shows, the list starts over with nothing ticked; the
// list reads the article table a page at a time by its key.
void TFinancieleOverzichtenDialoog::ArtikellijstVullen() {
  // Cleared before the early returns below, so that the old ticks are gone even when the list
  // cannot be filled.
  aangevinkt_.clear();
  // The cast holds because the constructor made View_Artikelen as a TArtikelVinkLijst.
  auto* lijst = static_cast<TArtikelVinkLijst*>(View_Artikelen);
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm)
    return;
  // The query, its model and the column order are made on the first visit and kept; later visits
  // only have the ticks drawn again.
  if (!artikelen_) {
    artikelen_ = std::make_unique<TMBPagedQuery>(&dm->EDBDatabase);
    artikelen_->SetStatement(QStringLiteral("SELECT Nummer, Omschrijving, Maat FROM Artikels"));
    artikelen_->SetKeyFields({QStringLiteral("Nummer")});
    artikelen_->Open();
    if (!artikelen_->Active())
      return;  // reported; the list stays empty
    artikelen_->FieldByName(QStringLiteral("Maat")).SetDisplayLabel(QStringLiteral("Maat/eenheid"));
    // This model is owned by vinkjes_, while the query it reads belongs to the window.
    auto* bron = new TDataSetModel(artikelen_.get(), vinkjes_);
    vinkjes_->setSourceModel(bron);
    lijst->DataSet = artikelen_.get();
    lijst->Bron = bron;
    // The header has no sections before the model is set, so the tick column can be moved only
    // after this. VinkKolom stays the last column of the model; just its place on screen changes.
    View_Artikelen->setModel(vinkjes_);
    // The tick column stands first.
    View_Artikelen->horizontalHeader()->moveSection(vinkjes_->VinkKolom(), 0);
  } else {
    // The set was cleared without the model knowing, so the view is told to draw the whole tick
    // column again. qMax keeps the last row from becoming -1 when the list is empty.
    emit vinkjes_->dataChanged(vinkjes_->index(0, vinkjes_->VinkKolom()),
                               vinkjes_->index(qMax(0, vinkjes_->rowCount() - 1), vinkjes_->VinkKolom()));
  }
  // With a row current, the space bar and the search have a place to start from.
  if (vinkjes_->rowCount() > 0)
    View_Artikelen->setCurrentIndex(vinkjes_->index(0, 0));
}

bool TFinancieleOverzichtenDialoog::ResultaatGetoond() const {
  // otNone is tested first, because MaakPagina gave it no result page to compare with.
  return overzicht_ != otNone && PageControl->currentWidget() == resultaatPaginas_[overzicht_];
}

// soort has to equal overzicht_, since ExportGrids answers for the chosen overview; Maken passes
// it that way. For the VAT to pay the first of the two inner tabs comes forward, whichever was
// looked at last.
void TFinancieleOverzichtenDialoog::ResultaatTonen(tOverzichtType soort) {
  PageControl->setCurrentWidget(resultaatPaginas_[soort]);
  if (soort == otAftedragenbtw)
    PageControl_BTW->setCurrentIndex(0);
  for (TbrcxGrid* grid : ExportGrids())
    Inrichten(grid);
  // Set here as well, since currentChanged is not emitted when the result page was already on
  // show.
  Action_Exporteren->setEnabled(true);
}

// Serves both ResultaatTonen and Exporteren, so the grids arranged after a build are also the ones
// that are exported. The order counts: the first grid gets the regular export file and the second
// the next one.
QList<TbrcxGrid*> TFinancieleOverzichtenDialoog::ExportGrids() const {
  switch (overzicht_) {
    case otVerkochteartikelen:
      return {Grid_Verkochteartikelen};
    case otAftedragenbtw:
      return {Grid_Aftedragenbtw, Grid_Intracommunautair};
    case otBtwlisting:
      return {Grid_Btwlisting};
    case otKassarapport:
      return {Grid_Kassarapport};
    case otKlanten:
      return {Grid_Klanten};
    case otTeleverenbestellingen:
      // With neither choice ticked Bouwen builds nothing, so there is no grid to offer.
      if (rbBO_Leverbaar->isChecked() || rbBO_Backorders->isChecked())
        return {Grid_Backorders};
      return {};
    case otIntrastat:
      return {Grid_IntrastatVerkoop, Grid_IntrastatInkoop};
    case otKassadagverslagen:
      return {Grid_Kassadagverslagen};
    case otNone:
      break;
  }
  return {};
}

void TFinancieleOverzichtenDialoog::OverzichtMaken() {
  // The state of the button doubles as the mark that the figures stand: the toolbar action and a
  // direct call stop here too, until Kiezen enables the button again.
  if (!btnOverzicht->isEnabled())
    return;
  // "&Overzicht" always lists the back orders of every supplier.
  Maken(-1);
}

void TFinancieleOverzichtenDialoog::BackordersMaken(int leverancier) {
  // Choosing first sets overzicht_ for Maken and enables building again. This route does not look
  // at the button, so it can also rebuild a list that already stands.
  Kiezen(otTeleverenbestellingen);
  Maken(leverancier);
}

void TFinancieleOverzichtenDialoog::Maken(int leverancier) {
  TVordering vordering(0);
  VorderingOnmeetbaar();
  // The supplier counts for the back orders alone; the other overviews take no notice of it. The
  // value -1 stands for every supplier.
  Bouwen(overzicht_, leverancier);
  // Until another item (or the same again) is chosen, the figures stand.
  btnOverzicht->setEnabled(false);
  Action_Overzicht->setEnabled(false);
}

// The selection of one of the four overviews of sales as its page holds it.
rFinancieelOverzichtSelectie TFinancieleOverzichtenDialoog::Selectie(tOverzichtType soort) const {
  // Starts from the defaults, so what a page does not offer, such as the country code outside the
  // VAT listing, keeps its default value.
  rFinancieelOverzichtSelectie s = StandaardOverzichtSelectie(QDate::currentDate(), GetCommon_Money_ExTax());
  TDataMod_Ord* dm = DataMod_Ord;
  // Turns the -1 of HuidigNummer into no value: a current row with number 12 gives 12, an empty
  // table gives nullopt.
  auto nummer = [](TDataSet* tabel) -> std::optional<qint64> {
    const int n = HuidigNummer(tabel);
    return n < 0 ? std::nullopt : std::optional<qint64>(n);
  };
  auto keuzes = [&](QCheckBox* klant, QCheckBox* artikel) {
    // The tick and the number are kept apart: a ticked box without a current row gives a condition
    // without a number, and an unticked box still passes the number along.
    s.klantVoorwaarde = klant->isChecked();
    s.artikelVoorwaarde = artikel->isChecked();
    if (dm) {
      s.klant = nummer(dm->Klanten_Table);
      s.artikel = nummer(dm->Artikels_Table);
    }
  };
  // The dates go along even when the box is not ticked; s.periode holds whether it was.
  auto periode = [&](QCheckBox* vak, QDateEdit* van, QDateEdit* tot) {
    s.periode = vak->isChecked();
    s.van = van->date();
    s.tot = tot->date();
  };
  switch (soort) {
    case otVerkochteartikelen:
      keuzes(cbVA_Klant, cbVA_Artikel);
      periode(cbVA_Periode, dtVA_Van, dtVA_Tm);
      s.verdelingPerKlant = cbVA_VerdelingPerKlant->isChecked();
      break;
    case otAftedragenbtw:
      keuzes(cbBTW_Klant, cbBTW_Artikel);
      periode(cbBTW_Periode, dtBTW_Van, dtBTW_Tm);
      break;
    case otBtwlisting:
      periode(cbBL_Periode, dtBL_Van, dtBL_Tm);
      s.landcode = edtBL_Landcode->text();
      break;
    case otKlanten: {
      periode(cbKL_Periode, dtKL_Van, dtKL_Tm);
      // A QSet has no fixed order. Sorting gives the builder the same list for the same ticks: 21,
      // 3 and 8 go in as 3, 8, 21.
      QList<int> nummers(aangevinkt_.cbegin(), aangevinkt_.cend());
      std::sort(nummers.begin(), nummers.end());
      for (int n : nummers)
        s.aangevinkt << n;
      break;
    }
    // The other overviews have selection types of their own, filled in Bouwen and in
    // KassarapportSelectie.
    default:
      break;
  }
  return s;
}

// The till report's selection as its page holds it, for the login till and
// cashier.
rKassarapportSelectie TFinancieleOverzichtenDialoog::KassarapportSelectie() const {
  rKassarapportSelectie s = KassarapportSelectieVanVandaag(QDate::currentDate());
  s.periode = cbKR_Periode->isChecked();
  s.van = dtKR_Van->date();
  s.tm = dtKR_Tm->date();
  s.alleKassasEnWerknemers = cbKR_Alles->isChecked();
  return s;
}

// Fills the overview's tables from what its selection page holds and then shows them. True means
// that the result page was brought forward; false leaves the page that was on show where it is.
bool TFinancieleOverzichtenDialoog::Bouwen(tOverzichtType soort, int leverancier) {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm)
    return false;
  const TBusyCursor bezig;
  TDbConnection& db = dm->EDBDatabase.Connection();
  rOverzichtUitkomst uitkomst;
  try {
    switch (soort) {
      case otVerkochteartikelen:
      case otAftedragenbtw:
      case otBtwlisting:
      case otKlanten: {
        // These four share one selection type and differ only in their builder and tables; the VAT
        // to pay fills two tables in one call.
        const rFinancieelOverzichtSelectie s = Selectie(soort);
        if (soort == otVerkochteartikelen)
          uitkomst = VerkochteArtikelenBouwen(db, s, *Tabel(Grid_Verkochteartikelen));
        else if (soort == otAftedragenbtw)
          uitkomst = AfTeDragenBTWBouwen(db, s, *Tabel(Grid_Aftedragenbtw), *Tabel(Grid_Intracommunautair));
        else if (soort == otBtwlisting)
          uitkomst = BTWListingBouwen(db, s, *Tabel(Grid_Btwlisting));
        else
          uitkomst = KlantenBouwen(db, s, *Tabel(Grid_Klanten));
        break;
      }
      case otKassarapport:
        uitkomst = KassarapportBouwen(db, KassarapportSelectie(), *Tabel(Grid_Kassarapport));
        break;
      case otTeleverenbestellingen: {
        rBackorderSelectie s;
        // The deliverable choice is looked at first, and bkGeen remains when neither button is
        // ticked.
        s.keuze = rbBO_Leverbaar->isChecked() ? bkLeverbaar : rbBO_Backorders->isChecked() ? bkLeverdatum : bkGeen;
        s.datumVan = edtBO_Van->text();
        s.datumTm = edtBO_Tm->text();
        s.leverancier = leverancier;
        uitkomst = BackordersBouwen(db, s, *Tabel(Grid_Backorders));
        break;
      }
      case otIntrastat: {
        rIntrastatSelectie s;
        s.maand = cbIS_Maand->currentText();
        s.jaar = edtIS_Jaar->text();
        uitkomst = IntrastatBouwen(db, s, *Tabel(Grid_IntrastatVerkoop), *Tabel(Grid_IntrastatInkoop));
        break;
      }
      case otKassadagverslagen: {
        rDagverslagenSelectie s;
        s.opWerknemer = cbDV_Werknemer->isChecked();
        s.opKassa = cbDV_Kassa->isChecked();
        // Without a current row the field of the selection keeps its default. A row with number 0
        // does count, as only -1 means no row.
        if (const int n = HuidigNummer(dm->Werknemers_Table); n >= 0)
          s.werknemer = n;
        if (const int n = HuidigNummer(dm->Kassas_Table); n >= 0)
          s.kassa = n;
        s.opPeriode = cbDV_Periode->isChecked();
        s.van = dtDV_Van->date();
        s.tm = dtDV_Tm->date();
        uitkomst = DagverslagenBouwen(db, s, *Tabel(Grid_Kassadagverslagen));
        break;
      }
      case otNone:
        return false;
    }
  } catch (const EConvertError& e) {
    // This message brings its own text and passes -1 where the call further down passes the number
    // of a known message.
    ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
    return false;
  } catch (const EDatabaseError& e) {
    // The result stays empty; the failure is said once.
    ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, e.Message());
  }
  // Neither back-order choice: nothing built and nothing to say.
  if (uitkomst.melding == kNietsGebouwd)
    return false;
  if (!uitkomst.Gebouwd()) {
    ShowMessageDialog(QString(), uitkomst.melding, QString(), QString(), kMsgWaarschuwing);
    return false;
  }
  ResultaatTonen(soort);
  return true;
}

QStringList TFinancieleOverzichtenDialoog::Exporteren() {
  QStringList bestanden;
  // Only a result that is on show is exported; otherwise the list comes back empty.
  if (!ResultaatGetoond())
    return bestanden;
  for (TbrcxGrid* grid : ExportGrids()) {
    TcxGridDBTableView* v = grid->ActiveView();
    // A grid that shows nothing (its query stayed closed) writes no file.
    if (!v || !v->DataSet() || !v->DataSet()->Active())
      continue;
    // The first file goes the regular way. If that gives no file, the list is still empty and the
    // next grid is again treated as the first.
    const QString bestand = bestanden.isEmpty() ? GridExporteren(grid, false) : VolgendeExport(*v, bestanden);
    if (!bestand.isEmpty())
      bestanden << bestand;
  }
  return bestanden;
}

// The export names its file "GridExport~1" again whenever the old one can
// be removed, which here it always can, also while a spreadsheet program
// has it open: the overview's second grid would replace the first before it
// was looked at. The further grids of one export each get a file of their
// own beside the first, and are opened the same way.
QString TFinancieleOverzichtenDialoog::VolgendeExport(TcxGridDBTableView& view, const QStringList& al) {
  // al must hold at least one file: its directory is where this one goes too.
  const QString map = QFileInfo(al.first()).path();
  QString bestand;
  // With GridExport~1.xlsx already written in this export, 1 is passed over; 2 is taken when it
  // does not exist or can be removed, and otherwise 3 is tried.
  for (int n = 1; bestand.isEmpty(); ++n) {
    const QString kandidaat = QDir(map).filePath(QStringLiteral("GridExport~%1.xlsx").arg(n));
    if (!al.contains(kandidaat) && (!QFileInfo::exists(kandidaat) || QFile::remove(kandidaat)))
      bestand = kandidaat;
  }
  const TBusyCursor bezig;
  QString fout;
  if (!GridViewNaarXlsx(view, bestand, &fout)) {
    ShowMessageDialog(QString(), -1, fout, QString(), kMsgWaarschuwing, -1,
                      WoordSnelVertalen(QStringLiteral("Het raster kan niet worden geëxporteerd: @@1")));
    // The empty name makes Exporteren leave this grid out of its list; the files written before it
    // stay.
    return {};
  }
  OpenFile(bestand);
  return bestand;
}

bool TFinancieleOverzichtenDialoog::KassarapportAfdrukken(bool tachtigMm) {
  // The dates of the boxes, also when the period is not ticked.
  const QString titel = KassarapportTitel(KassarapportPeriodeTekst(dtKR_Van->date(), dtKR_Tm->date()));
  // Prints the grid as it stands and builds nothing, so the report has to be made first, as
  // KassarapportMakenEnAfdrukken does by calling OverzichtMaken.
  TGridPrintLink& link = KassarapportLink(tachtigMm);
  link.Component = Grid_Kassarapport->ActiveView();
  link.PrintTitle = titel;
  link.ReportTitle = titel;
  // On the receipt part 0 stays empty, as the layout left it, and the title serves only to name
  // the print job.
  if (!tachtigMm)
    link.PageHeader[0] = titel;
  link.PageFooter[1] = KassarapportOpgemaaktDoor();
  return link.Print();
}

void TFinancieleOverzichtenDialoog::BackorderOpenen(int /*rij*/) {
  TDataMod_Ord* dm = DataMod_Ord;
  TcxGridDBTableView* v = Grid_Backorders->ActiveView();
  TDataSet* ds = v ? v->DataSet() : nullptr;
  if (!dm || !ds || !ds->Active() || ds->IsEmpty())
    return;
  // The view has put its dataset on the row clicked.
  TField* klant = ds->FindField(QStringLiteral("Klantnummer"));
  TField* handeling = ds->FindField(QStringLiteral("Verkoophandelingnr"));
  if (!klant || !handeling || klant->IsNull() || handeling->IsNull())
    return;
  // The sales command runs only when the customer and sale numbers of the row lead to a sale.
  if (dm->Verkoophandeling_Vinden(klant->AsInteger(), handeling->AsInteger()))
    Selecteren("Action_Verkopen_Verkopen");
  // The list is built anew whether or not the sale was found, since the sale may have changed
  // while its window was open; -1 lists every supplier.
  BackordersMaken(-1);
}

}  // namespace brevanto
