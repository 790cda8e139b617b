/*
 * Lists tasks in a grid and edits the current one on two tabs beside it, both working on the data
 * module's shared Taken_Table. The constructor opens that table if needed, narrows it to one
 * customer when a number is given, and binds the editors to its fields. Changes in the data lead
 * back to Bijwerken, which derives from the table's state what is enabled. Edits stay pending in
 * the table until Bewaren posts them, which happens before a new task, before a related window is
 * opened and on closing. Because the table is shared, the destructor puts its range, index and
 * open state back.
 */
#include "relations/D_Taken.h"

#include "data/administrations/D_Werknemers.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSetVolger.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_DBLookupEdit.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_Iconen.h"
#include "platform/ui/U_LookupCombo.h"
#include "relations/U_RelatieVensters.h"
#include "shell/services/U_CentralModule.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevanto {

class TTakenDialoog* TakenDialoog = nullptr;
// A caller sets this, with an optional date in TakenDialoog_NieuweTaakDatum, before the window is
// shown. FormShow reads both once and clears them; the date has no effect without the flag.
bool TakenDialoog_NieuweTaak = false;
QDate TakenDialoog_NieuweTaakDatum;

const QList<rTaakPrioriteit>& TaakPrioriteiten() {
  // Built once, on the first call. The combo box offers the entries in this order, while waarde is
  // what is stored in the field and matched for the icon.
  static const QList<rTaakPrioriteit> lijst = {
      {0, QStringLiteral("Laag"), QStringLiteral("arrow-down")},
      {1, QStringLiteral("Normaal"), QStringLiteral("media-record")},
      {2, QStringLiteral("Hoog"), QStringLiteral("arrow-up")},
      {3, QStringLiteral("Hoogst"), QStringLiteral("emblem-important")},
  };
  return lijst;
}

// A value outside the list gives a null icon, for which the delegate draws nothing.
QIcon TaakPrioriteitIcoon(int waarde) {
  for (const rTaakPrioriteit& p : TaakPrioriteiten())
    if (p.waarde == waarde)
      return ThemaIcoon(p.icoon);
  return {};
}

// One of the two texts is enough, and white space does not count: "  " with an empty memo is not
// kept, an empty subject with memo "bellen" is.
bool TaakBewaardBijSluiten(const QString& onderwerp, const QString& memo) {
  return !onderwerp.trimmed().isEmpty() || !memo.trimmed().isEmpty();
}

namespace {

// The priority column shows its picture, with the caption as its tip.
class TPrioriteitDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    bool ok = false;
    // A value that does not convert to a whole number leaves the cell without text or icon;
    // without the ok test it would pass for 0 and show the picture of "Laag".
    const int waarde = index.data(Qt::EditRole).toInt(&ok);
    option->text.clear();
    if (!ok)
      return;
    option->icon = TaakPrioriteitIcoon(waarde);
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationAlignment = Qt::AlignCenter;
  }

  // The style draws a decoration at the cell's left whatever its alignment:
  // the cell is drawn without it and the picture in its middle.
  void paint(QPainter* painter, const QStyleOptionViewItem& optie, const QModelIndex& index) const override {
    QStyleOptionViewItem o(optie);
    initStyleOption(&o, index);
    const QIcon icoon = o.icon;
    o.icon = QIcon();
    o.features &= ~QStyleOptionViewItem::HasDecoration;
    // An option without a widget falls back to the application's style. The item is still drawn by
    // the style, so background, selection and focus look like those of the other columns.
    QStyle* stijl = o.widget ? o.widget->style() : QApplication::style();
    stijl->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
    if (icoon.isNull())
      return;
    // The picture keeps its own size and is centred in the cell: 16 pixels in a cell 100 wide
    // start 42 pixels from its left edge.
    const QRect plek = QStyle::alignedRect(o.direction, Qt::AlignCenter, o.decorationSize, o.rect);
    // Repeats the choice of icon mode that the style can no longer make, since the icon was taken
    // out of the option. Disabled goes before selected.
    const QIcon::Mode modus = !(o.state & QStyle::State_Enabled)   ? QIcon::Disabled
                              : (o.state & QStyle::State_Selected) ? QIcon::Selected
                                                                   : QIcon::Normal;
    icoon.paint(painter, plek, Qt::AlignCenter, modus);
  }
};

// Gives nullptr when there is no central module, so callers test the result before triggering it.
QAction* CentraleActie(const char* naam) {
  return CentralModule ? CentralModule->Actie(QString::fromLatin1(naam)) : nullptr;
}

// The test for pending changes used throughout this window. It accepts a null or closed table, and
// a freshly inserted row counts before anything has been typed in it.
bool Bewerkt(const TMBTable* t) {
  return t && t->Active() && (t->State() == dsEdit || t->State() == dsInsert);
}

QDateEdit* Datumveld(QWidget* ouder, const char* naam) {
  auto* d = new QDateEdit(ouder);
  d->setObjectName(QString::fromLatin1(naam));
  d->setCalendarPopup(true);
  d->setMinimumDate(QDate(1900, 1, 1));
  // Qt shows this text in place of the minimum date, so 1 January 1900 stands for "no date" and
  // appears blank. It is a space because an empty text would switch the feature off.
  d->setSpecialValueText(QStringLiteral(" "));
  return d;
}

}  // namespace

TTakenDialoog::TTakenDialoog(QWidget* owner, int klantnummer) : TBaseForm(owner), klantnummer_(klantnummer) {
  setObjectName(QStringLiteral("TakenDialoog"));
  setWindowTitle(QStringLiteral("Taken"));
  TDataMod_Ord* dm = DataMod_Ord;
  // Without a data module the table stays null and the window is still built; the methods below
  // therefore test tabel_ before using it.
  tabel_ = dm ? dm->Taken_Table : nullptr;
  if (tabel_ && !tabel_->Active()) {
    tabel_->Open();
    // Remembers that this window opened the table, so that Terugzetten closes it in that case and
    // leaves a table that was already open alone.
    geopend_ = tabel_->Active();
  }
  // A negative number means no customer filter; 0 is filtered on like any other number. The old
  // index name is saved before it is replaced, and the index is chosen before the range because
  // the bounds are values of its key. Equal bounds, such as 12 to 12, leave the tasks of that one
  // customer.
  if (tabel_ && tabel_->Active() && klantnummer_ >= 0) {
    vorigeIndex_ = tabel_->IndexName();
    tabel_->SetIndexName(QStringLiteral("KlantSignaleren"));
    tabel_->SetRange({TDbValue(klantnummer_)}, {TDbValue(klantnummer_)});
    bereikGezet_ = true;
  }

  // --- the commands
  const auto actie = [this](const char* naam, const QString& tekst) {
    auto* a = new QAction(tekst, this);
    a->setObjectName(QString::fromLatin1(naam));
    // Adding the action to the window makes its shortcut work there and puts it in actions(),
    // where Bijwerken looks for it.
    addAction(a);
    return a;
  };
  const auto knop = [this](QAction* a) {
    auto* k = new QPushButton(a->text(), this);
    // The button takes the last part of the action's name: "Action_Bestand_Nieuw" gives
    // "btnNieuw". Bijwerken relies on this to find the action again, so the two names must change
    // together.
    k->setObjectName(QStringLiteral("btn") + a->objectName().section(QLatin1Char('_'), -1));
    // In a dialog, Enter presses an auto-default button; switched off, Enter in an edit field does
    // not start a command such as deleting.
    k->setAutoDefault(false);
    connect(k, &QPushButton::clicked, a, &QAction::trigger);
    return k;
  };
  Action_Bestand_Nieuw = actie("Action_Bestand_Nieuw", QStringLiteral("&Nieuw"));
  Action_Bestand_Nieuw->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  Action_Bestand_Nieuw->setShortcutContext(Qt::WindowShortcut);
  Action_Bestand_Verwijderen = actie("Action_Bestand_Verwijderen", QStringLiteral("&Verwijderen"));
  Action_Bewerken_OngedaanMaken = actie("Action_Bewerken_OngedaanMaken", QStringLiteral("&Ongedaan maken"));
  Action_Bewerken_Klanten = actie("Action_Bewerken_Klanten", QStringLiteral("&Klanten..."));
  Action_Bewerken_Leveranciers = actie("Action_Bewerken_Leveranciers", QStringLiteral("&Leveranciers..."));
  Action_Bewerken_Werknemers = actie("Action_Bewerken_Werknemers", QStringLiteral("&Werknemers"));
  Action_Bewerken_KlantVerwijderen = actie("Action_Bewerken_KlantVerwijderen", QStringLiteral("Klant wissen"));
  Action_Bewerken_LeverancierVerwijderen =
      actie("Action_Bewerken_LeverancierVerwijderen", QStringLiteral("Leverancier wissen"));
  Action_Bewerken_WerknemerVerwijderen =
      actie("Action_Bewerken_WerknemerVerwijderen", QStringLiteral("Werknemer wissen"));
  Action_Bewerken_DatumVerwijderen = actie("Action_Bewerken_DatumVerwijderen", QStringLiteral("Datum wissen"));
  Action_Bewerken_VoltooidopVerwijderen =
      actie("Action_Bewerken_VoltooidopVerwijderen", QStringLiteral("Datum voltooid wissen"));
  btnNieuw = knop(Action_Bestand_Nieuw);
  btnVerwijderen = knop(Action_Bestand_Verwijderen);
  btnOngedaanMaken = knop(Action_Bewerken_OngedaanMaken);
  btnKlanten = knop(Action_Bewerken_Klanten);
  btnLeveranciers = knop(Action_Bewerken_Leveranciers);
  btnWerknemers = knop(Action_Bewerken_Werknemers);
  btnSluiten = new QPushButton(QStringLiteral("&Sluiten"), this);
  btnSluiten->setObjectName(QStringLiteral("btnSluiten"));
  btnSluiten->setAutoDefault(false);
  connect(btnSluiten, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(Action_Bestand_Nieuw, &QAction::triggered, this, [this] { Action_Bestand_NieuwExecute(); });
  connect(Action_Bestand_Verwijderen, &QAction::triggered, this, [this] { Action_Bestand_VerwijderenExecute(); });
  connect(Action_Bewerken_OngedaanMaken, &QAction::triggered, this, [this] { Action_Bewerken_OngedaanMakenExecute(); });
  connect(Action_Bewerken_Klanten, &QAction::triggered, this, [this] { Action_Bewerken_KlantenExecute(); });
  connect(Action_Bewerken_Leveranciers, &QAction::triggered, this, [this] { Action_Bewerken_LeveranciersExecute(); });
  connect(Action_Bewerken_Werknemers, &QAction::triggered, this, [this] { Action_Bewerken_WerknemersExecute(); });
  // Pairs each clearing action with the field it empties, so that one method, VeldLegen, serves
  // all five.
  const QList<QPair<QAction*, const char*>> legen = {{Action_Bewerken_KlantVerwijderen, "KlantNummer"},
                                                     {Action_Bewerken_LeverancierVerwijderen, "LeverancierNummer"},
                                                     {Action_Bewerken_WerknemerVerwijderen, "WerknemerNummer"},
                                                     {Action_Bewerken_DatumVerwijderen, "SignalerenVanaf"},
                                                     {Action_Bewerken_VoltooidopVerwijderen, "DatumVoltooid"}};
  for (const auto& [a, veld] : legen) {
    const QString naam = QString::fromLatin1(veld);
    // The field name is captured by value, because the loop's variable is gone by the time the
    // action is triggered.
    connect(a, &QAction::triggered, this, [this, naam] { VeldLegen(naam); });
  }
  auto* commandos = new QHBoxLayout;
  for (QPushButton* k : {btnNieuw, btnVerwijderen, btnOngedaanMaken, btnKlanten, btnLeveranciers, btnWerknemers})
    commandos->addWidget(k);
  commandos->addStretch(1);
  commandos->addWidget(btnSluiten);

  // --- the list
  Grid = new TbrcxGrid(QStringLiteral("Grid_Taken"), this);
  GridView = Grid->AddView(QStringLiteral("Grid_TakenDBTableView1"), tabel_);
  GridView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridView->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridView->setSelectionMode(QAbstractItemView::SingleSelection);
  GridView->setTabKeyNavigation(false);
  if (tabel_ && tabel_->Active()) {
    // Hides every column but the priority and the subject. The captions set after the loop are for
    // columns that start out hidden.
    for (int i = 0; i < tabel_->FieldCount(); ++i) {
      const QString veld = tabel_->Fields(i).FieldName();
      GridView->SetColumnVisible(veld, veld.compare(QLatin1String("Prioriteit"), Qt::CaseInsensitive) == 0 ||
                                           veld.compare(QLatin1String("Onderwerp"), Qt::CaseInsensitive) == 0);
    }
    GridView->SetColumnCaption(QStringLiteral("SignalerenVanaf"), QStringLiteral("Datum"));
    GridView->SetColumnCaption(QStringLiteral("DatumVoltooid"), QStringLiteral("Datum voltooid"));
    GridView->SetColumnCaption(QStringLiteral("TotaalUrenWerk"), QStringLiteral("Totaal uren werk"));
    GridView->SetColumnCaption(QStringLiteral("ReeleUrenWerk"), QStringLiteral("Reele uren werk"));
    const int kolom = GridView->ColumnOfField(QStringLiteral("Prioriteit"));
    // Negative when the grid has no such column; delegate and move are then skipped. The delegate
    // goes by the logical column but moveSection expects visual positions, hence the conversion
    // through visualIndex below.
    if (kolom >= 0) {
      GridView->setItemDelegateForColumn(kolom, new TPrioriteitDelegate(GridView));
      // The picture first, then the subject.
      GridView->horizontalHeader()->moveSection(GridView->horizontalHeader()->visualIndex(kolom), 0);
    }
  }
  Grid->Loaded();

  // --- "Taak"
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  TabTaak = new QWidget(PageControl);
  TabTaak->setObjectName(QStringLiteral("TabTaak"));
  auto* taak = new QFormLayout(TabTaak);
  // Builds one row with a lookup field and its clearing button. The edit parameter is a reference
  // to the member pointer, so calling this is what assigns edtKlant, edtLeverancier and
  // edtWerknemer.
  const auto relatie = [this, taak, dm](const QString& caption, const char* naam, TDBLookupEdit*& edit, QAction* wissen,
                                        const rLookupBron& bron) {
    edit = new TDBLookupEdit(TabTaak);
    edit->setObjectName(QString::fromLatin1(naam));
    // The lookup reads through the data module's database; without a data module the field exists
    // but gets no source.
    if (dm)
      edit->SetBron(&dm->EDBDatabase, bron);
    auto* w = new QToolButton(TabTaak);
    // As its default action, the clearing action also governs whether the tool button is enabled.
    // That is why Bijwerken handles the push buttons by name but not these.
    w->setDefaultAction(wissen);
    w->setText(QStringLiteral("X"));
    w->setObjectName(QStringLiteral("btn") + wissen->objectName().section(QLatin1Char('_'), -1));
    auto* rij = new QHBoxLayout;
    rij->setContentsMargins(0, 0, 0, 0);
    rij->addWidget(edit, 1);
    rij->addWidget(w);
    taak->addRow(caption, rij);
  };
  // These values fill rLookupBron by position. The empty entries have to stay, or "Plaats" would
  // land in another member.
  relatie(QStringLiteral("Klant:"), "edtKlant", edtKlant, Action_Bewerken_KlantVerwijderen,
          {QStringLiteral("Klanten"),
           QStringLiteral("Nummer"),
           QStringLiteral("Bedrijfsnaam"),
           QStringLiteral("Trefwoord"),
           QString(),
           {},
           QStringLiteral("Plaats")});
  relatie(QStringLiteral("Leverancier:"), "edtLeverancier", edtLeverancier, Action_Bewerken_LeverancierVerwijderen,
          {QStringLiteral("Leveranciers"),
           QStringLiteral("Nummer"),
           QStringLiteral("Bedrijfsnaam"),
           QStringLiteral("Trefwoord"),
           QString(),
           {},
           QStringLiteral("Plaats")});
  relatie(QStringLiteral("Werknemer:"), "edtWerknemer", edtWerknemer, Action_Bewerken_WerknemerVerwijderen,
          {QStringLiteral("Werknemers"),
           QStringLiteral("Nummer"),
           QStringLiteral("Naam"),
           QString(),
           QString(),
           {},
           QString()});
  edtOnderwerp = new QLineEdit(TabTaak);
  edtOnderwerp->setObjectName(QStringLiteral("edtOnderwerp"));
  taak->addRow(QStringLiteral("Onderwerp:"), edtOnderwerp);
  cbType = new TLookupCombo(TabTaak);
  cbType->setObjectName(QStringLiteral("cbType"));
  taak->addRow(QStringLiteral("Type:"), cbType);
  // The same row layout as relatie, for an editor that has been made already and needs no lookup
  // source.
  const auto metWissen = [this, taak](const QString& caption, QWidget* editor, QAction* wissen) {
    auto* w = new QToolButton(TabTaak);
    w->setDefaultAction(wissen);
    w->setText(QStringLiteral("X"));
    w->setObjectName(QStringLiteral("btn") + wissen->objectName().section(QLatin1Char('_'), -1));
    auto* rij = new QHBoxLayout;
    rij->setContentsMargins(0, 0, 0, 0);
    rij->addWidget(editor, 1);
    rij->addWidget(w);
    taak->addRow(caption, rij);
  };
  edtDatum = Datumveld(TabTaak, "edtDatum");
  metWissen(QStringLiteral("Datum:"), edtDatum, Action_Bewerken_DatumVerwijderen);
  cbStatus = new TLookupCombo(TabTaak);
  cbStatus->setObjectName(QStringLiteral("cbStatus"));
  taak->addRow(QStringLiteral("Status:"), cbStatus);
  cbPrioriteit = new TLookupCombo(TabTaak);
  cbPrioriteit->setObjectName(QStringLiteral("cbPrioriteit"));
  for (const rTaakPrioriteit& p : TaakPrioriteiten()) {
    cbPrioriteit->ItemToevoegen(p.caption, p.waarde);
    // The icon goes to the item just added, which is the last one, so its index is count() - 1.
    cbPrioriteit->setItemIcon(cbPrioriteit->count() - 1, ThemaIcoon(p.icoon));
  }
  taak->addRow(QStringLiteral("Prioriteit:"), cbPrioriteit);
  chkVoltooid = new QCheckBox(QStringLiteral("Voltooid"), TabTaak);
  chkVoltooid->setObjectName(QStringLiteral("chkVoltooid"));
  edtDatumVoltooid = Datumveld(TabTaak, "edtDatumVoltooid");
  auto* voltooid = new QHBoxLayout;
  voltooid->setContentsMargins(0, 0, 0, 0);
  voltooid->addWidget(chkVoltooid);
  voltooid->addWidget(edtDatumVoltooid, 1);
  // Made by hand because this row also holds the check box. The name follows the same pattern as
  // the other clearing buttons.
  auto* wisVoltooid = new QToolButton(TabTaak);
  wisVoltooid->setDefaultAction(Action_Bewerken_VoltooidopVerwijderen);
  wisVoltooid->setText(QStringLiteral("X"));
  wisVoltooid->setObjectName(QStringLiteral("btnVoltooidopVerwijderen"));
  voltooid->addWidget(wisVoltooid);
  taak->addRow(QString(), voltooid);
  memMemo = new QPlainTextEdit(TabTaak);
  memMemo->setObjectName(QStringLiteral("memMemo"));
  // Tab moves on to the next control instead of putting a tab character in the memo.
  memMemo->setTabChangesFocus(true);
  taak->addRow(QStringLiteral("Memo:"), memMemo);
  PageControl->addTab(TabTaak, QStringLiteral("Taak"));

  // --- "Status"
  TabStatus = new QWidget(PageControl);
  TabStatus->setObjectName(QStringLiteral("TabStatus"));
  auto* status = new QFormLayout(TabStatus);
  edtUren = new QLineEdit(TabStatus);
  edtUren->setObjectName(QStringLiteral("edtUren"));
  status->addRow(QStringLiteral("Uren:"), edtUren);
  edtReeleUren = new QLineEdit(TabStatus);
  edtReeleUren->setObjectName(QStringLiteral("edtReeleUren"));
  status->addRow(QStringLiteral("Re\u00eble uren:"), edtReeleUren);
  // Hours are stored as decimals: only what the field can hold is typed.
  for (QLineEdit* uren : {edtUren, edtReeleUren}) {
    // Accepts 0 up to 1e9 with at most four decimals. Standard notation rules out input such as
    // "1e3", and the C locale makes the decimal sign a point whatever the system uses: 7.5.
    auto* v = new QDoubleValidator(0, 1e9, 4, uren);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    uren->setValidator(v);
  }
  edtReisafstand = new QLineEdit(TabStatus);
  edtReisafstand->setObjectName(QStringLiteral("edtReisafstand"));
  // The upper bound is the largest value of a signed 32-bit integer.
  edtReisafstand->setValidator(new QIntValidator(0, 2147483647, edtReisafstand));
  auto* km = new QHBoxLayout;
  km->addWidget(edtReisafstand, 1);
  km->addWidget(new QLabel(QStringLiteral("km"), TabStatus));
  status->addRow(QStringLiteral("Reisafstand:"), km);
  PageControl->addTab(TabStatus, QStringLiteral("Status"));

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("Splitter"));
  splitter->addWidget(Grid);
  splitter->addWidget(PageControl);
  splitter->setStretchFactor(0, 2);
  splitter->setStretchFactor(1, 3);
  splitter->setChildrenCollapsible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(commandos);
  layout->addWidget(splitter, 1);
  setMinimumSize(760, 520);
  resize(900, 600);

  // The type and status lists are small lookup tables.
  if (dm && dm->EDBDatabase.Connected()) {
    // Fills a combo box with descriptions as text and Nummer as value. The blank first item with a
    // null value lets the user choose nothing, and it is all that remains when the query fails.
    // The table name is inserted in the text because SQL cannot bind an identifier as a parameter;
    // sorting on Nummer as well keeps equal descriptions in a fixed order.
    const auto vullen = [dm](TLookupCombo* combo, const char* tabel) {
      QList<QPair<QString, QVariant>> items{{QString(), QVariant()}};
      try {
        const TDbResult r = dm->EDBDatabase.Connection().Execute(
            QStringLiteral("SELECT Nummer, Omschrijving FROM %1 ORDER BY Omschrijving, Nummer")
                .arg(QLatin1String(tabel)));
        for (const TDbRow& rij : r.rows)
          items.append({rij[1].ToText(), static_cast<int>(rij[0].ToInt64())});
      } catch (const std::exception&) {
        // Without the list the stored key is kept.
      }
      combo->ItemsVullen(items);
    };
    vullen(cbType, "Taaktype");
    vullen(cbStatus, "Taakstatus");
  }

  // Bound after all editors exist and the combo boxes have their items. Each editor is tied to a
  // field by name, so a renamed field has to be changed here, in the grid setup and in the
  // clearing list.
  velden_ = new TDataControls(tabel_, this);
  velden_->Koppelen(edtKlant, QStringLiteral("KlantNummer"));
  velden_->Koppelen(edtLeverancier, QStringLiteral("LeverancierNummer"));
  velden_->Koppelen(edtWerknemer, QStringLiteral("WerknemerNummer"));
  velden_->Koppelen(edtOnderwerp, QStringLiteral("Onderwerp"));
  velden_->Koppelen(cbType, QStringLiteral("Type"));
  velden_->Koppelen(edtDatum, QStringLiteral("SignalerenVanaf"));
  velden_->Koppelen(cbStatus, QStringLiteral("Status"));
  velden_->Koppelen(cbPrioriteit, QStringLiteral("Prioriteit"));
  velden_->Koppelen(chkVoltooid, QStringLiteral("Voltooid"));
  velden_->Koppelen(edtDatumVoltooid, QStringLiteral("DatumVoltooid"));
  velden_->Koppelen(memMemo, QStringLiteral("Memo"));
  velden_->Koppelen(edtUren, QStringLiteral("TotaalUrenWerk"));
  velden_->Koppelen(edtReeleUren, QStringLiteral("ReeleUrenWerk"));
  velden_->Koppelen(edtReisafstand, QStringLiteral("ReisAfstand"));
  // This hook and the follower below both end in Bijwerken, so commands and tabs keep up with the
  // table without each method having to foresee every change.
  velden_->NaVernieuwen = [this] { Bijwerken(); };
  volger_ = std::make_unique<TDataSetVolger>(
      tabel_, [this] { Bijwerken(); }, true);
  setTabOrder(GridView, PageControl);
  PageControl->setCurrentWidget(TabTaak);
  Bijwerken();
}

TTakenDialoog::~TTakenDialoog() {
  // Cleared only if it points to this window, so that another instance registered there is left
  // alone.
  if (TakenDialoog == this)
    TakenDialoog = nullptr;
  // The follower and the bindings go before Terugzetten, which cancels, changes and may close the
  // table. If they were still alive, those changes could call Bijwerken on a window being
  // destroyed. velden_ is a child of the window, but Qt would delete it only after this body has
  // run.
  volger_.reset();
  delete velden_;
  velden_ = nullptr;
  Terugzetten();
}

void TTakenDialoog::Terugzetten() {
  if (!tabel_ || !tabel_->Active())
    return;
  // Runs from the destructor, so no exception may leave it.
  try {
    // A change still pending here is discarded; saving is the task of FormCloseQuery, earlier on.
    if (Bewerkt(tabel_))
      tabel_->Cancel();
    // Undone in reverse order of the constructor: first the range, then the index it was set on.
    // The table is closed last, and only if this window opened it.
    if (bereikGezet_) {
      tabel_->CancelRange();
      tabel_->SetIndexName(vorigeIndex_);
    }
    if (geopend_)
      tabel_->Close();
  } catch (const std::exception&) {
    // The table keeps this window's order; nothing is lost by that.
  }
  // With the flags cleared, a repeated call would not undo the range or close the table a second
  // time.
  bereikGezet_ = false;
  geopend_ = false;
}

void TTakenDialoog::FormShow() {
  TBaseForm::FormShow();
  PageControl->setCurrentWidget(TabTaak);
  GridView->setFocus(Qt::OtherFocusReason);
  // The request is copied and cleared before it is carried out, so a refused or failed insert does
  // not make the next showing start a new task again.
  const bool nieuw = TakenDialoog_NieuweTaak;
  const QDate datum = TakenDialoog_NieuweTaakDatum;
  TakenDialoog_NieuweTaak = false;
  TakenDialoog_NieuweTaakDatum = QDate();
  if (nieuw) {
    Action_Bestand_NieuwExecute();
    // Action_Bestand_NieuwExecute handles its own errors and returns nothing, so the table's state
    // tells whether there is a new row to put the date in.
    if (Bewerkt(tabel_) && datum.isValid())
      tabel_->FieldByName(QStringLiteral("SignalerenVanaf")).SetAsDate(datum);
  }
  Bijwerken();
}

// Settles pending changes before closing. Without a subject or memo the change is cancelled: a new
// row disappears and an existing one gets its stored values back. Otherwise it is posted, and if
// that fails the window stays open with the input intact.
void TTakenDialoog::FormCloseQuery(bool& canClose) {
  if (Bewerkt(tabel_)) {
    const QString onderwerp = tabel_->FieldByName(QStringLiteral("Onderwerp")).AsString();
    const QString memo = tabel_->FieldByName(QStringLiteral("Memo")).AsString();
    if (!TaakBewaardBijSluiten(onderwerp, memo)) {
      tabel_->Cancel();
    } else if (!Bewaren()) {
      canClose = false;
      return;
    }
  }
  TBaseForm::FormCloseQuery(canClose);
}

// Returns true when nothing is left pending, so also when there was nothing to save. Callers stop
// on false, because the row is then still being edited.
bool TTakenDialoog::Bewaren() {
  if (!Bewerkt(tabel_))
    return true;
  try {
    tabel_->Post();
  } catch (const EAbort&) {
    return false;  // refused (5029); the data module said why
  } catch (const std::exception& e) {
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
    return false;
  }
  // Asks the table once more: a Post that returns normally but leaves it in edit or insert state
  // does not count as saved.
  return !Bewerkt(tabel_);
}

void TTakenDialoog::Bijwerken() {
  if (!btnNieuw)
    return;
  const bool actief = tabel_ && tabel_->Active();
  const bool bewerkt = Bewerkt(tabel_);
  // A row being inserted counts as a row even if the table still reports itself empty, so the tabs
  // can be used for the very first task.
  const bool rij = actief && (bewerkt || !tabel_->IsEmpty());
  // Tells whether the current row has a value in the field. No row, an unknown field and a null
  // all give false, which disables the command that would open the related window.
  const auto nummer = [this, rij](const char* veld) {
    const TField* f = rij ? tabel_->FindField(QString::fromLatin1(veld)) : nullptr;
    return f != nullptr && !f->IsNull();
  };
  Action_Bestand_Nieuw->setEnabled(actief);
  Action_Bestand_Verwijderen->setEnabled(actief && !tabel_->IsEmpty());
  Action_Bewerken_OngedaanMaken->setEnabled(bewerkt);
  // A window that is open already is not opened a second time.
  Action_Bewerken_Klanten->setEnabled(KlantenDialoog == nullptr && nummer("KlantNummer"));
  Action_Bewerken_Leveranciers->setEnabled(LeveranciersDialoog == nullptr && nummer("LeverancierNummer"));
  Action_Bewerken_Werknemers->setEnabled(WerknemersDialoog == nullptr && nummer("WerknemerNummer"));
  for (QAction* a :
       {Action_Bewerken_KlantVerwijderen, Action_Bewerken_LeverancierVerwijderen, Action_Bewerken_WerknemerVerwijderen,
        Action_Bewerken_DatumVerwijderen, Action_Bewerken_VoltooidopVerwijderen})
    a->setEnabled(rij);
  for (QPushButton* k : {btnNieuw, btnVerwijderen, btnOngedaanMaken, btnKlanten, btnLeveranciers, btnWerknemers}) {
    // Drops "btn" and looks for the action that ends in the rest. The underscore matters:
    // "_Verwijderen" matches "Action_Bestand_Verwijderen" but not
    // "Action_Bewerken_KlantVerwijderen".
    const QString naam = k->objectName().mid(3);
    for (QAction* a : actions())
      if (a->objectName().endsWith(QLatin1Char('_') + naam))
        k->setEnabled(a->isEnabled());
  }
  // Disabling a page disables the editors on it, so nothing can be typed while there is no row to
  // hold it.
  for (QWidget* tab : {TabTaak, TabStatus})
    tab->setEnabled(rij);
}

void TTakenDialoog::Action_Bestand_NieuwExecute() {
  // The task being edited is posted first; if that is refused, no new one is started and the user
  // stays on the old row.
  if (!tabel_ || !tabel_->Active() || !Bewaren())
    return;
  PageControl->setCurrentWidget(TabTaak);
  edtOnderwerp->setFocus(Qt::ShortcutFocusReason);
  try {
    tabel_->Insert();
    // The customer the caller handed over, whatever the customers table
    // shows meanwhile.
    if (klantnummer_ >= 0 && Bewerkt(tabel_))
      tabel_->FieldByName(QStringLiteral("KlantNummer")).SetAsInteger(klantnummer_);
  } catch (const EAbort&) {
    // Refused; the data module said why.
  } catch (const std::exception& e) {
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
  }
  // Reached after success and failure alike, so the commands match whatever state the table ended
  // in.
  Bijwerken();
}

void TTakenDialoog::Action_Bestand_VerwijderenExecute() {
  if (!tabel_ || !tabel_->Active() || tabel_->IsEmpty())
    return;
  try {
    if (Bewerkt(tabel_))
      tabel_->Cancel();
    tabel_->Delete();
  } catch (const EAbort&) {
    // Not confirmed.
  } catch (const std::exception& e) {
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
  }
  Bijwerken();
}

void TTakenDialoog::Action_Bewerken_OngedaanMakenExecute() {
  if (Bewerkt(tabel_))
    tabel_->Cancel();
  // Done even if nothing was pending, so that the editors show the values of the row as it now
  // stands.
  velden_->Vernieuwen();
  Bijwerken();
}

// Empties one field of the current row, for example KlantNummer for "Klant wissen". The table is
// put in edit mode if it was not, and the change stays pending: it can still be undone and is
// saved with the rest of the row.
void TTakenDialoog::VeldLegen(const QString& veld) {
  if (!tabel_ || !tabel_->Active() || (tabel_->IsEmpty() && !Bewerkt(tabel_)))
    return;
  if (!Bewerkt(tabel_))
    tabel_->Edit();
  tabel_->FieldByName(veld).Clear();
  Bijwerken();
}

void TTakenDialoog::Action_Bewerken_KlantenExecute() {
  // Saving comes before the number is read, so the window opens for a stored task and no edit is
  // left pending behind it. A refused save stops here.
  if (KlantenDialoog || !tabel_ || !Bewaren() || !DataMod_Ord)
    return;
  const TField& f = tabel_->FieldByName(QStringLiteral("KlantNummer"));
  // Nothing is opened for a task without a customer or for a number that Klant_Vinden does not
  // find.
  if (f.IsNull() || !DataMod_Ord->Klant_Vinden(f.AsInteger()))
    return;
  if (QAction* a = CentraleActie("Action_Bewerken_Klanten"))
    a->trigger();
  Bijwerken();
}

void TTakenDialoog::Action_Bewerken_LeveranciersExecute() {
  if (LeveranciersDialoog || !tabel_ || !Bewaren() || !DataMod_Ord)
    return;
  const TField& f = tabel_->FieldByName(QStringLiteral("LeverancierNummer"));
  if (f.IsNull() || !DataMod_Ord->Leverancier_Vinden(f.AsInteger()))
    return;
  // Unlike the customers and employees commands, this one has a fallback when the central action
  // is not available.
  if (QAction* a = CentraleActie("Action_Bewerken_Leveranciers"))
    a->trigger();
  else
    TLeveranciersDialoog();
  Bijwerken();
}

void TTakenDialoog::Action_Bewerken_WerknemersExecute() {
  if (WerknemersDialoog || !tabel_ || !Bewaren() || !DataMod_Ord || !DataMod_Ord->Werknemers_Table)
    return;
  const TField& f = tabel_->FieldByName(QStringLiteral("WerknemerNummer"));
  TMBTable& w = *DataMod_Ord->Werknemers_Table;
  // The employees table is opened on demand and stays open afterwards.
  if (!w.Active())
    w.Open();
  // The order counts: a null number or a table that did not open ends the test before Locate is
  // called. Locate also has to succeed, so the window is not opened for an unknown employee.
  if (f.IsNull() || !w.Active() || !w.Locate(QStringLiteral("Nummer"), {f.Value()}))
    return;
  if (QAction* a = CentraleActie("Action_Bewerken_Werknemers"))
    a->trigger();
  // The state of this command depends on WerknemersDialoog, which opening the window may have
  // changed, so it is worked out again.
  Bijwerken();
}

}  // namespace brevanto
