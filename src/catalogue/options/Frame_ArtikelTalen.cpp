/*
 * Builds the translation editor of one article: a language list on the left, and tabs with text
 * fields, media blocks and option grids on the right. The constructor makes the widgets and binds
 * them by name to tables of the shared data module. After that, NavBar_TalenClick does the work:
 * it posts pending edits, updates the article's rows for the chosen language, points tables and
 * media blocks at that language, and ends with TaalPaginasTonen. That last step reads the filtered
 * tables to decide which option pages are offered, so it must follow the loading.
 */
#include "catalogue/options/Frame_ArtikelTalen.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "catalogue/mediablocks/Frame_MediaBlocks.h"
#include "catalogue/options/U_ArtikelVensterHost.h"
#include "catalogue/options/U_Opties.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_ShopTalen.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"

namespace brevanto {

namespace {
// Gives null without a data module, and also when the named component is missing or is not a
// TMBTable.
TMBTable* Tabel(const QString& naam) {
  return DataMod_Ord ? dynamic_cast<TMBTable*>(DataMod_Ord->Component(naam)) : nullptr;
}
TcxGridDBTableView* TaalGrid(const QString& naam, QWidget* ouder) {
  auto* g = new TcxGridDBTableView(naam, ouder);
  g->setMinimumHeight(100);
  g->Editing = true;
  return g;
}
// Only the texts are edited here; keys and stamps stay out of sight.
void TaalGridKolommen(TcxGridDBTableView* g) {
  // The fields to show travel with the grid as a dynamic property, so the columns can be hidden
  // again after a reload without the caller repeating the list. A grid without that property would
  // get all its columns hidden.
  const QStringList velden = g->property("velden").toStringList();
  for (const QString& veld : g->ColumnFields())
    g->SetColumnVisible(veld, velden.contains(veld, Qt::CaseInsensitive));
}
void TaalGridBinden(TcxGridDBTableView* g, TMBTable* t, const QStringList& velden) {
  // The property goes in first because TaalGridKolommen reads it back from the grid.
  g->setProperty("velden", velden);
  g->SetDataSet(t);
  TaalGridKolommen(g);
}
}  // namespace

TArtikelTalenFrame::TArtikelTalenFrame(QWidget* parent, TArtikelVensterHost* host) : QWidget(parent), host_(host) {
  setObjectName(QStringLiteral("ArtikelTalenFrame"));
  Group_Talen = new QGroupBox(WoordSnelVertalen(QStringLiteral("Talen")), this);
  NavBar_Talen = new QListWidget(Group_Talen);
  NavBar_Talen->setObjectName(QStringLiteral("NavBar_Talen"));
  NavBar_Talen->setMinimumWidth(150);
  NavBar_Talen->setMaximumWidth(190);
  (new QVBoxLayout(Group_Talen))->addWidget(NavBar_Talen);
  Tabs_Languages = new QTabWidget(this);
  Tabs_Languages->setObjectName(QStringLiteral("Tabs_Languages"));
  auto* hoofd = new QHBoxLayout(this);
  hoofd->addWidget(Group_Talen);
  hoofd->addWidget(Tabs_Languages, 1);

  TMBTable* talen = Tabel(QStringLiteral("ArtikelenTalen_Table"));
  velden_ = new TDataControls(talen, this);
  // Adds a labelled line edit bound through velden_, so each field made here shows the current
  // record of ArtikelenTalen_Table and moving that record changes them together. The field name
  // also makes the object name: "badge" gives Edit_badge, so renaming a field renames the widget.
  const auto regel = [this](QFormLayout* f, QWidget* ouder, const char* veld, const char* caption) {
    auto* e = new QLineEdit(ouder);
    e->setObjectName(QStringLiteral("Edit_") + QLatin1String(veld));
    velden_->Koppelen(e, QLatin1String(veld));
    f->addRow(WoordSnelVertalen(QString::fromUtf8(caption)), e);
  };

  Page_Algemeen = new QWidget(Tabs_Languages);
  Page_Algemeen->setObjectName(QStringLiteral("Page_Algemeen"));
  auto* alg = new QVBoxLayout(Page_Algemeen);
  auto* algForm = new QFormLayout;
  regel(algForm, Page_Algemeen, "Omschrijving", "Omschrijving:");
  regel(algForm, Page_Algemeen, "KorteOmschrijving", "Specificatie:");
  regel(algForm, Page_Algemeen, "Prijstekst", "Prijstekst:");
  alg->addLayout(algForm);
  Group_Crossmarketing = new QGroupBox(WoordSnelVertalen(QStringLiteral("Crossmarketing")), Page_Algemeen);
  auto* cm = new QFormLayout(Group_Crossmarketing);
  regel(cm, Group_Crossmarketing, "CrossmarketingText", "Tekst:");
  alg->addWidget(Group_Crossmarketing);
  Group_Zoekmachines = new QGroupBox(WoordSnelVertalen(QStringLiteral("Zoekmachines")), Page_Algemeen);
  auto* zm = new QFormLayout(Group_Zoekmachines);
  regel(zm, Group_Zoekmachines, "SearchTitle", "Titel:");
  regel(zm, Group_Zoekmachines, "SearchKeywords", "Trefwoorden:");
  regel(zm, Group_Zoekmachines, "SearchDescription", "Omschrijving:");
  alg->addWidget(Group_Zoekmachines);
  alg->addStretch(1);
  Tabs_Languages->addTab(Page_Algemeen, WoordSnelVertalen(QStringLiteral("Algemeen")));

  Page_Media = new QWidget(Tabs_Languages);
  Page_Media->setObjectName(QStringLiteral("Page_Media"));
  auto* media = new QVBoxLayout(Page_Media);
  MediaBlocks_Talen_Algemeen = new TMediaBlocks(Page_Media);
  MediaBlocks_Talen_Algemeen->setObjectName(QStringLiteral("MediaBlocks_Talen_Algemeen"));
  MediaBlocks_Talen_Details = new TMediaBlocks(Page_Media);
  MediaBlocks_Talen_Details->setObjectName(QStringLiteral("MediaBlocks_Talen_Details"));
  MediaBlocks_Talen_Details->SetType(mbtContent);
  auto* mediaTabs = new QTabWidget(Page_Media);
  mediaTabs->addTab(MediaBlocks_Talen_Algemeen, WoordSnelVertalen(QStringLiteral("Algemeen")));
  mediaTabs->addTab(MediaBlocks_Talen_Details, WoordSnelVertalen(QStringLiteral("Details")));
  media->addWidget(mediaTabs);
  Tabs_Languages->addTab(Page_Media, WoordSnelVertalen(QStringLiteral("Media")));

  Page_Promotie = new QWidget(Tabs_Languages);
  Page_Promotie->setObjectName(QStringLiteral("Page_Promotie"));
  auto* promo = new QFormLayout(Page_Promotie);
  regel(promo, Page_Promotie, "badge", "Badge:");
  Tabs_Languages->addTab(Page_Promotie, WoordSnelVertalen(QStringLiteral("Promotie")));

  Page_Opties = new QWidget(Tabs_Languages);
  Page_Opties->setObjectName(QStringLiteral("Page_Opties"));
  auto* opties = new QVBoxLayout(Page_Opties);
  auto* namen = new QFormLayout;
  for (int n = 1; n <= 5; ++n) {
    // For n = 2 the field is Tekst2omschrijving and the caption "Omschrijving 2:".
    const QByteArray veld = QStringLiteral("Tekst%1omschrijving").arg(n).toLatin1();
    regel(namen, Page_Opties, veld.constData(), QStringLiteral("Omschrijving %1:").arg(n).toUtf8().constData());
  }
  opties->addLayout(namen);
  List_Languages_Options = new QListWidget(Page_Opties);
  List_Languages_Options->setObjectName(QStringLiteral("List_Languages_Options"));
  List_Languages_Options->setMaximumWidth(130);
  Tabs_Languages_Options = new QStackedWidget(Page_Opties);
  Tabs_Languages_Options->setObjectName(QStringLiteral("Tabs_Languages_Options"));
  // Page and list row are added in one step, so a row's index is also its page's index. The row
  // signal connected below and the row numbers in TaalPaginasTonen both rely on this; a page added
  // to only one of the two would shift everything after it.
  const auto optiePagina = [this](QWidget* pagina, const QString& caption) {
    Tabs_Languages_Options->addWidget(pagina);
    List_Languages_Options->addItem(caption);
  };
  for (int n = 1; n <= kOptielijsten; ++n) {
    auto* pagina = new QWidget(Tabs_Languages_Options);
    pagina->setObjectName(QStringLiteral("Page_OptieTalen%1").arg(n));
    auto* k = new QVBoxLayout(pagina);
    auto* naam = new QFormLayout;
    // The name of an option list is a field of the article's own language record (Optie1 for list
    // 1), while its lines come from a separate table per list, Artikeloptieregels1Talen_Table for
    // list 1. Lists count from 1, the grid array and the rows from 0.
    const QByteArray veld = QStringLiteral("Optie%1").arg(n).toLatin1();
    regel(naam, pagina, veld.constData(), "Optielijst:");
    k->addLayout(naam);
    Grid_OptieTalen[n - 1] = TaalGrid(QStringLiteral("Grid_OptieTalen%1").arg(n), pagina);
    TaalGridBinden(Grid_OptieTalen[n - 1], Tabel(QStringLiteral("Artikeloptieregels%1Talen_Table").arg(n)),
                   {"Optie", "popupbericht"});
    k->addWidget(Grid_OptieTalen[n - 1], 1);
    optiePagina(pagina, WoordSnelVertalen(QStringLiteral("Optielijst")) + QStringLiteral(" %1").arg(n));
  }
  // The date page takes row kOptielijsten and the images page the row after it. TaalPaginasTonen
  // addresses them by these positions, so the order of adding must stay.
  auto* datum = new QWidget(Tabs_Languages_Options);
  datum->setObjectName(QStringLiteral("Page_DatumTalen"));
  Grid_DatumTalen = TaalGrid(QStringLiteral("Grid_DatumTalen"), datum);
  TaalGridBinden(Grid_DatumTalen, Tabel(QStringLiteral("ArtikeldatumtijdTalen_Table")), {"Omschrijving"});
  (new QVBoxLayout(datum))->addWidget(Grid_DatumTalen);
  optiePagina(datum, WoordSnelVertalen(QStringLiteral("Datum")));
  auto* afb = new QWidget(Tabs_Languages_Options);
  afb->setObjectName(QStringLiteral("Page_AfbeeldingTalen"));
  Grid_AfbeeldingTalen = TaalGrid(QStringLiteral("Grid_AfbeeldingTalen"), afb);
  TaalGridBinden(Grid_AfbeeldingTalen, Tabel(QStringLiteral("artikelafbbibliotalen_Table")), {"omschrijving"});
  (new QVBoxLayout(afb))->addWidget(Grid_AfbeeldingTalen);
  optiePagina(afb, WoordSnelVertalen(QStringLiteral("Afbeeldingen")));
  auto* optieRij = new QHBoxLayout;
  optieRij->addWidget(List_Languages_Options);
  optieRij->addWidget(Tabs_Languages_Options, 1);
  opties->addLayout(optieRij, 1);
  connect(List_Languages_Options, &QListWidget::currentRowChanged, Tabs_Languages_Options,
          &QStackedWidget::setCurrentIndex);
  Tabs_Languages->addTab(Page_Opties, WoordSnelVertalen(QStringLiteral("Opties")));

  // itemClicked also reloads when the row that is already current is clicked again;
  // currentRowChanged covers the keyboard and changes from code. A click on another row raises
  // both, so the handler has to stand being run twice for the same language.
  connect(NavBar_Talen, &QListWidget::itemClicked, this, [this] { NavBar_TalenClick(); });
  connect(NavBar_Talen, &QListWidget::currentRowChanged, this, [this] { NavBar_TalenClick(); });
}

void TArtikelTalenFrame::TalenTonen() {
  // Without the blocker, filling the list would raise currentRowChanged and start a full language
  // load for a row nobody chose.
  const QSignalBlocker stil(NavBar_Talen);
  TaalListBoxTonen(NavBar_Talen, Group_Talen);
}

void TArtikelTalenFrame::NavBar_TalenClick() {
  // currentRowChanged also fires when the list loses its current row, and then there is no
  // language to load.
  if (!NavBar_Talen->currentItem() || !DataMod_Ord)
    return;
  const int artikel = HuidigArtikel();
  if (artikel < 0)
    return;
  TBusyCursor busy;
  Tabs_Languages->setVisible(false);
  // Shows the tabs again on every way out, an exception included. It is declared after the busy
  // cursor and so destroyed before it: the tabs are back while the cursor still shows busy.
  struct TTonen {
    QWidget* w;
    ~TTonen() { w->setVisible(true); }
  } tonen{Tabs_Languages};
  const QString code = TaalcodeVanListBox(NavBar_Talen);
  // A shop's number (three characters or more) has no cross-marketing,
  // promotion or option texts of its own.
  const bool kort = code.size() < 3;
  Group_Crossmarketing->setVisible(kort);
  Tabs_Languages->setTabVisible(Tabs_Languages->indexOf(Page_Promotie), kort);
  Tabs_Languages->setTabVisible(Tabs_Languages->indexOf(Page_Opties), kort);
  if (!kort && (Tabs_Languages->currentWidget() == Page_Opties || Tabs_Languages->currentWidget() == Page_Promotie))
    Tabs_Languages->setCurrentWidget(Page_Algemeen);

  // The order counts: posting happens while the tables still stand on the previous language, and
  // the language rows are updated before the tables below are opened or refreshed, so that reading
  // picks them up.
  AlleBestandenPosten();
  ArtikelTaalrijenBijwerken(OpzoekVerbinding(), artikel, code);
  code_ = code;

  TMBTable* talen = Tabel(QStringLiteral("ArtikelenTalen_Table"));
  if (talen) {
    if (!talen->Active())
      talen->Open();
    else
      talen->Refresh();
    // This table is not filtered here but moved to the record of article and language together;
    // the bound line edits follow it.
    talen->Locate(QStringLiteral("Artikelnummer;Taalcode"), {artikel, code});
  }
  MediaBlocks_Talen_Algemeen->SetDataSource(mbktArticles, QString::number(artikel), QStringLiteral("s"), code);
  MediaBlocks_Talen_Details->SetDataSource(mbktArticles, QString::number(artikel), QStringLiteral("l"), code);

  // The language tables show this language only; the code is bound, never spelled into the filter.
  QStringList namen;
  for (int n = 1; n <= kOptielijsten; ++n)
    namen << QStringLiteral("Artikeloptieregels%1Talen_Table").arg(n);
  namen << QStringLiteral("ArtikeldatumtijdTalen_Table");
  for (const QString& naam : namen)
    if (TMBTable* t = Tabel(naam)) {
      // The condition is set before the table is opened or refreshed, so the rows read are those
      // of the new language.
      t->SetFilterCondition(QStringLiteral("Taalcode = ?"), {code});
      t->SetFiltered(true);
      if (!t->Active())
        t->Open();
      else
        t->Refresh();
    }
  // Unlike the tables above, this one is not opened here, only refreshed when already open; while
  // it is closed, TaalPaginasTonen keeps the images page hidden. Its language field is called
  // taal, not Taalcode.
  if (TMBTable* t = Tabel(QStringLiteral("artikelafbbibliotalen_Table"))) {
    t->SetFilterCondition(QStringLiteral("taal = ?"), {code});
    t->SetFiltered(true);
    if (t->Active())
      t->Refresh();
  }
  // The columns are hidden anew because the tables may have been opened only just now.
  for (TcxGridDBTableView* g : Grid_OptieTalen)
    TaalGridKolommen(g);
  TaalGridKolommen(Grid_DatumTalen);
  TaalGridKolommen(Grid_AfbeeldingTalen);
  TaalPaginasTonen();
}

void TArtikelTalenFrame::TaalPaginasTonen() {
  setUpdatesEnabled(false);
  for (int n = 1; n <= kOptielijsten; ++n) {
    TMBTable* t = Tabel(QStringLiteral("Artikeloptieregels%1Talen_Table").arg(n));
    // List n sits at row n - 1. A missing, closed or empty table hides its row, and the tests run
    // in that order so a closed table is not asked whether it is empty.
    List_Languages_Options->item(n - 1)->setHidden(!(t && t->Active() && !t->IsEmpty()));
  }
  TMBTable* datum = Tabel(QStringLiteral("ArtikeldatumtijdTalen_Table"));
  List_Languages_Options->item(kOptielijsten)->setHidden(!(datum && datum->Active() && !datum->IsEmpty()));
  TMBTable* afb = Tabel(QStringLiteral("artikelafbbibliotalen_Table"));
  List_Languages_Options->item(kOptielijsten + 1)->setHidden(!(afb && afb->Active() && !afb->IsEmpty()));
  // The first page that is offered.
  for (int i = 0; i < List_Languages_Options->count(); ++i)
    if (!List_Languages_Options->item(i)->isHidden()) {
      // The current row stays if it is still visible. With only rows 2 and 4 visible, a current
      // row 4 is kept, while a hidden current row 0 moves to 2, and the signal turns the stacked
      // page along. If all rows are hidden, the selection is left as it was.
      if (!List_Languages_Options->currentItem() || List_Languages_Options->currentItem()->isHidden())
        List_Languages_Options->setCurrentRow(i);
      break;
    }
  setUpdatesEnabled(true);
}

// The page number is the list row, counted from 0: option list 1 is page 0 and the date page is
// kOptielijsten. A number outside the list gives no item and therefore false.
bool TArtikelTalenFrame::OptiePaginaZichtbaar(int pagina) const {
  const QListWidgetItem* item = List_Languages_Options->item(pagina);
  return item && !item->isHidden();
}

}  // namespace brevanto
