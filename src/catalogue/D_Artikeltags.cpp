/*
 * Builds the window in which article tags are edited, and supplies two helpers that give a list
 * window one page for a description and one for its translations. The constructor makes the pages
 * first, then binds the tag table, the description editor and the language bar to tables of
 * DataMod_Ord, and hooks the bar to page switches last. From then on Bijwerken switches the pages
 * with the presence of a row, and done stores a pending translation before the base window closes.
 * Without a data module the window is still built, with no tables behind it.
 */
#include "catalogue/D_Artikeltags.h"

#include "catalogue/U_TaalBalk.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_NavBar.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace brevanto {

class TArtikeltagsDialoog* ArtikeltagsDialoog = nullptr;

// Hands the created widgets back through the reference parameters, so the caller's pointers are
// overwritten; eigenaar becomes the parent and owns them all. naam is appended to each object
// name: an empty one gives "PageControl", "Optie" gives "PageControlOptie", which lets one window
// hold two sets without equal names. The pages get their layouts here, a form layout on algemeen
// to which a caller can add rows.
QTabWidget* MasterPaginasMaken(QWidget* eigenaar, const QString& naam, QLineEdit*& omschrijving, TNavBar*& bar,
                               QWidget*& panel, QLabel*& kop, QLineEdit*& taalOmschrijving, QWidget*& algemeen,
                               QWidget*& talen) {
  auto* pagina = new QTabWidget(eigenaar);
  pagina->setObjectName(QStringLiteral("PageControl") + naam);
  algemeen = new QWidget(pagina);
  algemeen->setObjectName(QStringLiteral("TabSheet_Algemeen") + naam);
  omschrijving = new QLineEdit(algemeen);
  omschrijving->setObjectName(QStringLiteral("Edit_Omschrijving") + naam);
  omschrijving->setMaxLength(50);
  auto* vorm = new QFormLayout(algemeen);
  vorm->addRow(QStringLiteral("Omschrijving:"), omschrijving);
  pagina->addTab(algemeen, QStringLiteral("Algemeen"));

  talen = new QWidget(pagina);
  talen->setObjectName(QStringLiteral("TabSheet_Talen") + naam);
  bar = new TNavBar(talen);
  bar->setObjectName(QStringLiteral("NavBar_Talen") + naam);
  panel = new QWidget(talen);
  panel->setObjectName(QStringLiteral("Panel_Taal") + naam);
  kop = new QLabel(panel);
  kop->setObjectName(QStringLiteral("Label_Taal") + naam);
  taalOmschrijving = new QLineEdit(panel);
  taalOmschrijving->setObjectName(QStringLiteral("Edit_TaalOmschrijving") + naam);
  taalOmschrijving->setMaxLength(50);
  auto* panelVorm = new QFormLayout(panel);
  panelVorm->addRow(kop);
  panelVorm->addRow(QStringLiteral("Omschrijving:"), taalOmschrijving);
  auto* rij = new QHBoxLayout(talen);
  rij->addWidget(bar);
  rij->addWidget(panel, 1);
  pagina->addTab(talen, QStringLiteral("Talen"));
  return pagina;
}

// Needs an existing bar. balk is the context of the connection, so page switches stop reaching the
// bar once it is destroyed.
void TaalPaginaVolgen(QTabWidget* pagina, QWidget* talen, TTaalBalk* balk) {
  QObject::connect(pagina, &QTabWidget::currentChanged, balk, [pagina, talen, balk](int) {
    const bool toont = pagina->currentWidget() == talen;
    // Following stops on every switch, whichever page comes up. Going from "Algemeen" to "Talen"
    // thus calls Volgen(false) and then Tonen; going back calls Volgen(false) alone.
    balk->Volgen(false);
    if (toont)
      balk->Tonen();
  });
}

TArtikeltagsDialoog::TArtikeltagsDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("ArtikeltagsDialoog"), QStringLiteral("Artikeltags"), owner) {
  PageControl = MasterPaginasMaken(this, QString(), Edit_Omschrijving, NavBar_Talen, Panel_Taal, Label_Taal,
                                   Edit_TaalOmschrijving, TabSheet_Algemeen, TabSheet_Talen);
  Editors()->addRow(PageControl);

  TDataMod_Ord* dm = DataMod_Ord;
  TabelInstellen(dm ? dm->artikeltag_Table : nullptr, QString(), QStringLiteral("Grid_Artikeltags"),
                 QStringLiteral("Grid_ArtikeltagsDBTableView1"), {QStringLiteral("omschrijving")});
  if (GridView() != nullptr)
    GridView()->SetColumnCaption(QStringLiteral("omschrijving"), QStringLiteral("Omschrijving"));
  if (Velden() != nullptr)
    Velden()->Koppelen(Edit_Omschrijving, QStringLiteral("omschrijving"));
  // The language table is announced separately because TabelInstellen above only gets the tag
  // table.
  if (dm != nullptr)
    TabelGebruiken(dm->artikeltagtalen_Table);
  TaalBalk = new TTaalBalk(NavBar_Talen, Panel_Taal, Label_Taal, Edit_TaalOmschrijving, this);
  // A translation belongs to a tag when both rows have the same nummer; taal tells the languages
  // of one tag apart.
  if (dm != nullptr)
    TaalBalk->Instellen(dm->artikeltag_Table, dm->artikeltagtalen_Table, {QStringLiteral("nummer")},
                        {QStringLiteral("nummer")}, QStringLiteral("taal"), QStringLiteral("omschrijving"));
  TaalPaginaVolgen(PageControl, TabSheet_Talen, TaalBalk);

  actNieuw->setObjectName(QStringLiteral("Action_Artikeltags_Nieuw"));
  actVerwijderen->setObjectName(QStringLiteral("Action_Artikeltags_Verwijderen"));
  actSluiten->setObjectName(QStringLiteral("Action_Bestand_Sluiten"));
  actOngedaanMaken->setVisible(false);
  btnOngedaanMaken->hide();
  PageControl->setCurrentWidget(TabSheet_Algemeen);
  Bijwerken();
}

// Clears the global pointer only when it points at this window, so destroying a second instance
// leaves the first one reachable.
TArtikeltagsDialoog::~TArtikeltagsDialoog() {
  if (ArtikeltagsDialoog == this)
    ArtikeltagsDialoog = nullptr;
}

// Success is read from the table's state: anything other than dsBrowse after Post means the row
// was not stored, and the result is false.
bool TArtikeltagsDialoog::NieuweRij() {
  // Stored at once: the tag has its number before a language is chosen.
  Tabel()->Append();
  Tabel()->Post();
  return Tabel()->State() == dsBrowse;
}

// Brings the first page forward before returning its editor, since the editor would otherwise be
// hidden behind "Talen" when it gets the focus.
QWidget* TArtikeltagsDialoog::EersteEditor() const {
  PageControl->setCurrentWidget(TabSheet_Algemeen);
  return Edit_Omschrijving;
}

void TArtikeltagsDialoog::Bijwerken() {
  if (PageControl == nullptr)
    return;  // still being built
  TMBTable* t = Tabel();
  const bool rijen = t != nullptr && t->Active() && !t->IsEmpty();
  PageControl->setEnabled(rijen);
}

void TArtikeltagsDialoog::done(int r) {
  // The language row being typed in is stored with the tag; a refused post
  // keeps the window open.
  TDataSet* talen = DataMod_Ord ? DataMod_Ord->artikeltagtalen_Table : nullptr;
  // Post is only called in dsEdit or dsInsert; a closed or merely browsed table goes straight on
  // to the base window's close.
  if (talen != nullptr && talen->Active() && (talen->State() == dsEdit || talen->State() == dsInsert)) {
    talen->Post();
    if (talen->State() != dsBrowse)
      return;
  }
  TReferentielijstDialoog::done(r);
}

}  // namespace brevanto
