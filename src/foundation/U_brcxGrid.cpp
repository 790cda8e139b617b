#include "foundation/U_brcxGrid.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/D_GridFilter.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_GridExport.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_System.h"
#include "foundation/U_files.h"
#include "platform/db/U_DataSet.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbError.h"
#include "platform/registry/U_UserStore.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/U_DataMod_Print.h"
#include "shell/mainwindow/D_GridProfiles.h"
#include "shell/mainwindow/U_Hoofdscherm.h"

#include <QHeaderView>
#include <QIcon>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace brevanto {

namespace {

constexpr const char* kTabel = "settings_gridviews";

// Layouts are stored and read only while the main window is there and not
// closing, and the administration's layout table is open.
bool LayoutTabelOpen() {
  return Hoofdscherm != nullptr && !Hoofdscherm->ClosingForm && DataMod_Ord != nullptr && !DataMod_Ord->ClosingForm &&
         DataMod_Ord->settings_gridviews_Table != nullptr && DataMod_Ord->settings_gridviews_Table->Active();
}

struct rSleutel {
  QString form, grid, view;
  int userid = 0;
  QString profiel;
};

// The id of the row of a key: the private row of the employee, or the
// shared row, of that profile name (an empty name may be stored as null).
std::optional<qint64> ZoekRij(const rSleutel& k, bool isPrivate) {
  QString sql = QStringLiteral(
                    "SELECT id FROM %1 WHERE form = ? AND grid = ? AND view = ? AND private = ? "
                    "AND (profilename = ? OR (? = '' AND profilename IS NULL))")
                    .arg(QLatin1String(kTabel));
  QList<TDbValue> waarden = {TDbValue(k.form),    TDbValue(k.grid),    TDbValue(k.view),
                             TDbValue(isPrivate), TDbValue(k.profiel), TDbValue(k.profiel)};
  if (isPrivate) {
    sql += QStringLiteral(" AND userid = ?");
    waarden << TDbValue(static_cast<qint64>(k.userid));
  }
  sql += QStringLiteral(" ORDER BY id");
  const TDbResult r = DataMod_Ord->EDBDatabase.Connection().Execute(sql, waarden);
  if (r.IsEmpty())
    return std::nullopt;
  return r.rows.front().front().ToInt64();
}

QString LeesLayout(qint64 id) {
  return DataMod_Ord->EDBDatabase.Connection()
      .Execute(QStringLiteral("SELECT gridviewconfig FROM %1 WHERE id = ?").arg(QLatin1String(kTabel)), {TDbValue(id)})
      .Scalar()
      .ToText();
}

// A layout of ours that names no column: what a view stored before its
// columns were bound.
bool LegeLayout(const QString& tekst) {
  return !TcxGridDBTableView::LayoutNamesColumns(tekst) &&
         QJsonDocument::fromJson(tekst.toUtf8()).object().value(QStringLiteral("kind")).toString() ==
             QLatin1String(TcxGridDBTableView::kLayoutKind);
}

void Melding(const QString& tekst) {
  WriteLogLine(0, tekst);
}

// The captions of the header menu in the interface language: its own French
// for "F" and English for "E", the Dutch text translated by the word file
// otherwise (the menu is made when asked for, after the window's own
// translation).
QString Tekst(const char* nl, const char* en, const char* fr) {
  if (HuidigeTaal == QLatin1String("F"))
    return QString::fromUtf8(fr);
  if (HuidigeTaal == QLatin1String("E"))
    return QString::fromUtf8(en);
  return WoordSnelVertalen(QString::fromUtf8(nl));
}

}  // namespace

TbrcxGrid::TbrcxGrid(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("Levels"));
  tabs_->setDocumentMode(true);
  tabs_->tabBar()->setAutoHide(true);  // one level shows no tab
  setMinimumSize(200, 120);            // a few rows and columns, whatever the window
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tabs_);
}

TbrcxGrid::~TbrcxGrid() {
  // No busy cursor here: it runs the pending events, which would reach the
  // window this grid is being destroyed with.
  if (loaded_) {
    try {
      StoreGridSettings(QString(), true, QString(), nullptr, QString());
    } catch (...) {
      // A grid that goes away never takes its window down with it.
    }
  }
}

TcxGridDBTableView* TbrcxGrid::AddView(const QString& name, TDataSet* dataSet, const QString& caption) {
  // A level's page: the view with its strips around it.
  auto* pagina = new QWidget(tabs_);
  pagina->setObjectName(name + QStringLiteral("_Page"));
  // A level without a caption shows none: its view's name is no word of the
  // program's (and a single level hides its tab anyway). The page takes its
  // place before it is filled: a filled page moved there would be polished
  // again under the program's style sheet, widget by widget.
  tabs_->addTab(pagina, caption);
  auto* view = new TcxGridDBTableView(name, pagina);
  view->SetDataSet(dataSet);
  auto* kolom = new QVBoxLayout(pagina);
  kolom->setContentsMargins(0, 0, 0, 0);
  kolom->setSpacing(0);
  kolom->addWidget(view->GroupByBox());
  kolom->addWidget(view->SearchPanel());
  kolom->addWidget(view->FilterRow());
  kolom->addWidget(view, 1);
  kolom->addWidget(view->FilterBox());
  kolom->addWidget(view->Footer());
  view->UpdateStrips();
  views_.append(view);
  connect(view, &TcxGridDBTableView::HeaderMenuRequested, this, [this, view](int kolom, const QPoint& waar) {
    std::unique_ptr<QMenu> menu(MakeHeaderMenu(view, kolom));
    menu->exec(waar);
  });
  return view;
}

TcxGridDBTableView* TbrcxGrid::ActiveView() const {
  QWidget* pagina = tabs_->currentWidget();
  return pagina ? pagina->findChild<TcxGridDBTableView*>() : nullptr;
}

QString TbrcxGrid::FormName() const {
  return window() != this ? window()->objectName() : QString();
}

void TbrcxGrid::Standaarden(TcxGridDBTableView& view) {
  // Only horizontal lines between the rows (the skin draws them), the row
  // under the mouse lit.
  view.setShowGrid(false);
  view.SetHotTrack(true);
}

void TbrcxGrid::Loaded() {
  TBusyCursor busy;
  defaultViews_.clear();
  for (TcxGridDBTableView* view : std::as_const(views_)) {
    defaultViews_.append(view->StoreLayout());
    Standaarden(*view);
  }
  loaded_ = true;
  RestoreGridSettings(QString(), true, QString());
}

bool TbrcxGrid::StoreGridSettings(const QString& keyExt, bool isPrivate, const QString& importConfig,
                                  TcxGridDBTableView* importView, const QString& profileName) {
  enum { vNietGevraagd, vOverschrijven, vLaten } vraag = vNietGevraagd;
  struct rSchrijven {
    rSleutel k;
    std::optional<qint64> id;
    QString tekst;
  };
  // First what is to be written, and the one question, with nothing written
  // yet: the grid's layout is then stored in one transaction, so that a stop
  // midway never leaves its views from two different saves.
  QList<rSchrijven> teSchrijven;
  const QList<TcxGridDBTableView*> views = importView ? QList<TcxGridDBTableView*>{importView} : views_;
  for (TcxGridDBTableView* view : views) {
    if (!LayoutTabelOpen())
      return false;
    // A view that never had its columns would store a layout without any
    // over the one the employee made.
    if (!importView && !view->HasColumnLayout())
      continue;
    try {
      const rSleutel k{FormName(), objectName(), view->objectName() + keyExt, LoggedInEmployeeNumber, profileName};
      std::optional<qint64> id = ZoekRij(k, true);
      if (!id)
        id = ZoekRij(k, false);
      if (id && !(isPrivate && profileName.isEmpty())) {
        if (vraag == vNietGevraagd)
          vraag = ShowMessageDialog(QString(), 31220, QString(), QString(), kMsgJaNee, 31221) == kMrYes ? vOverschrijven
                                                                                                        : vLaten;
        if (vraag == vLaten)
          break;  // this view and every following one stay as they are
      }
      teSchrijven.append({k, id, importView ? importConfig : view->StoreLayout()});
    } catch (const EDatabaseError& e) {
      // One view that cannot be stored does not keep the others from it.
      Melding(QStringLiteral("Grid layout %1/%2/%3 not stored: %4")
                  .arg(FormName(), objectName(), view->objectName(), e.Message()));
    }
  }
  // The question pumps events: the administration may have gone meanwhile.
  if (teSchrijven.isEmpty() || !LayoutTabelOpen())
    return false;
  TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
  const QString tabel = QString::fromLatin1(kTabel);
  bool opgeslagen = false;
  const bool eigenTransactie = !db.InCallerTransaction();
  // Whatever ends the save early (also an exception that is no database
  // error) takes back what it wrote.
  struct TTerugdraaien {
    TDbConnection& db;
    bool actief = false;
    ~TTerugdraaien() {
      try {
        if (actief && db.InTransaction())
          db.Rollback();
      } catch (...) {
      }
    }
  } terug{db};
  try {
    if (eigenTransactie) {
      db.StartTransaction();
      terug.actief = true;
    }
    for (const rSchrijven& w : teSchrijven) {
      try {
        // A view whose write fails is skipped; the others are stored.
        TDbGuardedStatements bewaakt(db);
        qint64 geraakt = 0;
        if (w.id)
          geraakt = db.Execute(QStringLiteral("UPDATE %1 SET gridviewconfig = ? WHERE id = ?").arg(tabel),
                               {TDbValue(w.tekst), TDbValue(*w.id)})
                        .rowsAffected;
        if (geraakt == 0)  // no row, or removed since it was looked up
          db.Execute(QStringLiteral("INSERT INTO %1 (form, grid, view, private, userid, profilename, gridviewconfig) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)")
                         .arg(tabel),
                     {TDbValue(w.k.form), TDbValue(w.k.grid), TDbValue(w.k.view), TDbValue(isPrivate),
                      TDbValue(static_cast<qint64>(w.k.userid)), TDbValue(w.k.profiel), TDbValue(w.tekst)});
        opgeslagen = true;
      } catch (const EDatabaseError& e) {
        Melding(QStringLiteral("Grid layout %1/%2/%3 not stored: %4").arg(w.k.form, w.k.grid, w.k.view, e.Message()));
      }
    }
    if (eigenTransactie) {
      terug.actief = false;
      db.Commit();
    }
  } catch (const EDatabaseError& e) {
    if (eigenTransactie && db.InTransaction())
      db.Rollback();
    Melding(QStringLiteral("Grid layouts of %1/%2 not stored: %3").arg(FormName(), objectName(), e.Message()));
    opgeslagen = false;
  }
  if (opgeslagen && DataMod_Ord->settings_gridviews_Table->Active())
    DataMod_Ord->settings_gridviews_Table->Refresh();
  return opgeslagen;
}

void TbrcxGrid::RestoreGridSettings(const QString& keyExt, bool isPrivate, const QString& profileName) {
  if (ApplicationTerminating())
    return;
  for (TcxGridDBTableView* view : std::as_const(views_)) {
    try {
      std::optional<QString> tekst;
      if (LayoutTabelOpen()) {
        const rSleutel k{FormName(), objectName(), view->objectName() + keyExt, LoggedInEmployeeNumber, profileName};
        const std::optional<qint64> id = ZoekRij(k, isPrivate);
        // A layout stored without columns (by an older version, from a view
        // that was not bound) holds nothing of the employee's: ignored.
        const QString opgeslagen = id ? LeesLayout(*id) : QString();
        if (id && !LegeLayout(opgeslagen)) {
          QString fout;
          if (view->RestoreLayout(opgeslagen, &fout))
            view->Tag = static_cast<int>(*id);
          else
            Melding(QStringLiteral("Grid layout %1 of %2/%3/%4 not restored: %5")
                        .arg(*id)
                        .arg(k.form, k.grid, k.view, fout));
          continue;
        }
      }
      if (profileName.isEmpty()) {
        // A layout an older version kept in the per-user store; only read.
        tekst = TUserStore::Root(tStoreRoot::srCurrentUser).ReadText(LegacyLayoutKey(*view, keyExt), QString());
        QString fout;
        if (tekst && !tekst->isEmpty() && !view->RestoreLayout(*tekst, &fout))
          Melding(QStringLiteral("Old grid layout %1 not restored: %2").arg(LegacyLayoutKey(*view, keyExt), fout));
      }
    } catch (const EDatabaseError& e) {
      Melding(QStringLiteral("Grid layout of %1/%2/%3 not restored: %4")
                  .arg(FormName(), objectName(), view->objectName(), e.Message()));
    }
  }
}

QString TbrcxGrid::LegacyLayoutKey(const TcxGridDBTableView& view, const QString& keyExt) const {
  return QStringLiteral("Software\\brevanto\\br6\\gridview\\") + FormName() + QLatin1Char('\\') + objectName() +
         QLatin1Char('\\') + view.objectName() + keyExt;
}

void TbrcxGrid::RestoreDefaultViews() {
  for (int i = 0; i < views_.size() && i < defaultViews_.size(); ++i)
    views_.at(i)->RestoreLayout(defaultViews_.at(i));
}

void TbrcxGrid::ClearGridColumns() {
  if (ApplicationTerminating())
    return;
  // A view's columns are the fields its dataset has: a dataset that changed
  // shape is shown again with the columns it has now.
  for (TcxGridDBTableView* view : std::as_const(views_)) {
    if (view->DataSet() == nullptr)
      continue;
    const QString layout = view->StoreLayout();
    view->SetDataSet(view->DataSet());
    view->RestoreLayout(layout);  // drops the columns of fields that went
  }
}

QMenu* TbrcxGrid::MakeHeaderMenu(TcxGridDBTableView* view, int column) {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("HeaderMenu"));
  const QString veld = view->FieldOfColumn(column);
  const auto entry = [&](const QString& tekst, const char* icoon, bool groep, int tag, bool aan,
                         std::function<void()> doe) {
    if (groep && !menu->actions().isEmpty())
      menu->addSeparator();
    QAction* a = menu->addAction(QIcon::fromTheme(QString::fromLatin1(icoon)), tekst);
    a->setData(tag);
    a->setEnabled(aan && static_cast<bool>(doe));
    if (doe)
      connect(a, &QAction::triggered, this, std::move(doe));
    return a;
  };
  const bool kolom = !veld.isEmpty();
  // Search and filters switch on every table view of the grid alike.
  const auto alle = [this](bool TcxGridDBTableView::*schakelaar, bool aan) {
    for (TcxGridDBTableView* v : std::as_const(views_)) {
      v->*schakelaar = aan;
      v->UpdateStrips();
    }
  };
  // Search and filters need an active view that is not in grid mode.
  const TcxGridDBTableView* actief = ActiveView();
  const bool zoekbaar = actief != nullptr && !actief->GridMode();
  // A search panel that goes takes its text with it, as its close button does.
  QAction* zoeken = entry(Tekst("Zoeken", "Search", "Recherche"), "edit-find", false, 0, zoekbaar, [this, view, alle] {
    const bool aan = !view->ShowSearchPanel;
    alle(&TcxGridDBTableView::ShowSearchPanel, aan);
    if (!aan)
      for (TcxGridDBTableView* v : std::as_const(views_))
        v->SetSearchText(QString());
  });
  zoeken->setCheckable(true);
  zoeken->setChecked(view->ShowSearchPanel);
  entry(Tekst("Profielen", "Profiles", "Profiles"), "document-properties", true, 0, true, [view] {
    CreateDialogForm(GridProfiles_Dialoog, true, false);
    if (GridProfiles_Dialoog == nullptr)
      return;
    GridProfiles_Dialoog->SetFilter(view, LoggedInEmployeeNumber);
    ShowDialogModal(GridProfiles_Dialoog, true);
  });
  entry(Tekst("Oplopend sorteren", "Sort ascending", "Tri croissant"), "view-sort-ascending", true, 0,
        kolom && view->CanSort(veld), [view, veld] { view->SortBy(veld, false); });
  entry(Tekst("Aflopend sorteren", "Sort descending", "Tri décroissant"), "view-sort-descending", false, 1,
        kolom && view->CanSort(veld), [view, veld] { view->SortBy(veld, true); });
  entry(Tekst("Sortering uitschakelen", "Disable sorting", "Désactiver le tri"), "", false, 0,
        !view->SortField().isEmpty(), [view] { view->SortBy(QString(), false); });
  // Grouping on a column adds it as the innermost level; ending it removes
  // that level only, the others stay.
  QList<TcxGridDBTableView::TGroupLevel> niveaus = view->GroupLevels();
  const auto niveau = std::find_if(niveaus.begin(), niveaus.end(), [&](const TcxGridDBTableView::TGroupLevel& n) {
    return kolom && n.field.compare(veld, Qt::CaseInsensitive) == 0;
  });
  const bool gegroepeerd = niveau != niveaus.end();
  if (gegroepeerd)
    niveaus.erase(niveau);
  else
    niveaus.append({veld, false});
  entry(gegroepeerd ? Tekst("Niet groeperen op dit veld", "Do not group on this field", "Ne pas grouper par champ")
                    : Tekst("Groeperen op dit veld", "Group on this field", "Grouper par champ"),
        "view-list-tree", true, 0, gegroepeerd || (kolom && view->CanGroup(veld)), [view, niveaus] {
          view->GroupBy(niveaus);
          view->ShowGroupByBox = true;
          view->UpdateStrips();
        });
  QAction* vak = entry(Tekst("Vak groeperen op", "Group box by", "Grouper le champ par"), "view-list-details", false, 0,
                       !view->GridMode(), [view] {
                         view->ShowGroupByBox = !view->ShowGroupByBox;
                         view->UpdateStrips();
                       });
  vak->setCheckable(true);
  vak->setChecked(view->ShowGroupByBox);
  QAction* voet =
      entry(Tekst("Voetnoot", "Footnote", "Pied de page"), "view-statistics", true, 0, !view->GridMode(), [view] {
        view->ShowFooter = !view->ShowFooter;
        view->UpdateStrips();
      });
  voet->setCheckable(true);
  voet->setChecked(view->ShowFooter);
  QAction* groepVoet = entry(Tekst("Groepsvoetnoten", "Group footnotes", "Pied de page par groupe"), "view-statistics",
                             false, 0, !view->GridMode(), [view] {
                               view->ShowGroupFooters = !view->ShowGroupFooters;
                               view->UpdateStrips();
                             });
  groepVoet->setCheckable(true);
  groepVoet->setChecked(view->ShowGroupFooters);
  entry(Tekst("Deze kolom verwijderen", "Delete colomn", "Supprimer cette colonne"), "edit-delete", true, 0, kolom,
        [view, veld] { view->SetColumnVisible(veld, false); });
  QAction* kiezer =
      entry(Tekst("Veldkiezer", "Field picker", "Sélecteur de colonne"), "view-choose", false, 0, true, [] {});
  auto* velden = new QMenu(menu);
  for (const QString& v : view->ColumnFields()) {
    QAction* a = velden->addAction(view->ColumnCaption(v));
    a->setCheckable(true);
    a->setChecked(view->ColumnVisible(v));
    connect(a, &QAction::toggled, this, [view, v](bool aan) { view->SetColumnVisible(v, aan); });
  }
  kiezer->setMenu(velden);
  entry(Tekst("Links uitlijnen", "Align left", "Alignement à gauche"), "format-justify-left", true, 0, kolom,
        [view, veld] { view->SetColumnAlignment(veld, Qt::AlignLeft); });
  entry(Tekst("Rechts uitlijnen", "Align right", "Alignement à droite"), "format-justify-right", false, 1, kolom,
        [view, veld] { view->SetColumnAlignment(veld, Qt::AlignRight); });
  entry(Tekst("Centreren", "Align centre", "Centré"), "format-justify-center", false, 2, kolom,
        [view, veld] { view->SetColumnAlignment(veld, Qt::AlignHCenter); });
  entry(Tekst("Best passend", "Best fitting", "Ajustement"), "zoom-fit-best", true, 0, kolom,
        [view, veld] { view->BestFit(veld); });
  entry(Tekst("Best passend (alle kolommen)", "Best fitting (all columns)", "Ajustement (toutes colonnes)"),
        "zoom-fit-best", false, 0, true, [view] { view->BestFitAll(); });
  // Filtering on switches the views' filters on; off, it clears their
  // conditions (the search text is the search panel's).
  QAction* filters =
      entry(Tekst("Filters", "Filters", "Filtres"), "view-filter", true, 0, zoekbaar, [this, view, alle] {
        const bool aan = !view->ShowFilterRow;
        alle(&TcxGridDBTableView::ShowFilterRow, aan);
        for (TcxGridDBTableView* v : std::as_const(views_)) {
          if (aan)
            v->SetFilterActive(true);
          else
            v->SetFilterTree(TGridFilter());
        }
      });
  filters->setCheckable(true);
  filters->setChecked(view->ShowFilterRow);
  // The filter builder edits this view's filter, on the columns it can filter.
  bool filterbaar = false;
  for (const QString& v : view->ColumnFields())
    filterbaar = filterbaar || view->CanFilter(v);
  entry(Tekst("Filter bewerken", "Edit filter", "Modifier le filtre"), "view-filter", true, 0,
        filterbaar && view->DataSet()->Active(), [view, veld] { GridFilterBewerken(view, veld); });
  entry(Tekst("Exporteren naar spreadsheet", "Export to excel", "Exporter vers une feuille de calcul"),
        "x-office-spreadsheet", true, 0, view->DataSet() != nullptr, [this] { GridExporteren(this, false); });
  return menu;
}

QString GridExporteren(TbrcxGrid* grid, bool asHtml) {
  TcxGridDBTableView* view = grid ? grid->ActiveView() : nullptr;
  if (view == nullptr)
    return {};
  TBusyCursor busy;
  const QString map = AddTrailingBackslash(GeefTempMap()) + QStringLiteral("Brevanto/");
  QString fout;
  QString bestand;
  if (!ForceFolder(map)) {
    fout = QStringLiteral("%1 cannot be made").arg(map);
  } else {
    bestand = GridExportBestand(map, asHtml ? QStringLiteral(".html") : QStringLiteral(".xlsx"));
    const bool goed = asHtml ? GridViewNaarHtml(*view, bestand, &fout) : GridViewNaarXlsx(*view, bestand, &fout);
    if (!goed)
      bestand.clear();
  }
  if (bestand.isEmpty()) {
    Melding(QStringLiteral("Grid export failed: %1").arg(fout));
    ShowMessageDialog(QString(), -1, fout, QString(), kMsgWaarschuwing, -1,
                      WoordSnelVertalen(QStringLiteral("Het raster kan niet worden geëxporteerd: @@1")));
    return {};
  }
  OpenFile(bestand);
  return bestand;
}

}  // namespace brevanto
