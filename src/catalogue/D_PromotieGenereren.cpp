/*
 * Lays out three pages of choices for promotion articles and passes them to the routines that do
 * the database work. The constructor builds everything at once, including a small table in memory
 * with one row per shop language, which the grid edits and CrossmarketingToepassen reads back. The
 * two apply buttons each collect their page into arguments and give a callback that moves a
 * progress bar; the clean-up buttons ask first and run without one. Database errors from the offer
 * run and the clean-ups are caught and reported in one shared way, while the cross-marketing run
 * hands its failure back in its result.
 */
#include "catalogue/D_PromotieGenereren.h"

#include "catalogue/U_GroepenTree.h"
#include "catalogue/U_Promotie.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_ShopTalen.h"
#include "platform/db/U_DbError.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_GridTableView.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brevanto {

class TPromotieGenererenDialoog* PromotieGenererenDialoog = nullptr;

namespace {

// A question under the window's caption, the button's text with "?".
constexpr int kMsgVraag = 32331;

// Adds the button to the list's layout but checks none; the constructor picks the first of each
// set. Radio buttons exclude each other by having the same parent, so every set needs its own
// group box as ouder.
QRadioButton* Keuze(const QString& tekst, const QString& naam, QWidget* ouder, QVBoxLayout* lijst) {
  auto* r = new QRadioButton(tekst, ouder);
  r->setObjectName(naam);
  lijst->addWidget(r);
  return r;
}

QPushButton* Knop(const QString& tekst, const QString& naam, QWidget* ouder) {
  auto* k = new QPushButton(tekst, ouder);
  k->setObjectName(naam);
  // No default button: Enter in a field never starts a run.
  k->setAutoDefault(false);
  return k;
}

// Works in percent, as the progress callbacks do. The explicit hide means that showing the page
// does not bring the bar up; a run must call show itself.
QProgressBar* Balk(const QString& naam, QWidget* ouder) {
  auto* b = new QProgressBar(ouder);
  b->setObjectName(naam);
  b->setRange(0, 100);
  b->hide();
  return b;
}

}  // namespace

// The language table is made before the body runs, because the body adds its fields and ties the
// grid to it. The widgets belong to their Qt parents, the table to this object.
TPromotieGenererenDialoog::TPromotieGenererenDialoog(QWidget* owner)
    : QDialog(owner), talen_(std::make_unique<TMemTable>()) {
  setObjectName(QStringLiteral("PromotieGenererenDialoog"));
  setWindowTitle(QStringLiteral("Promotieartikelen genereren"));
  setMinimumSize(560, 480);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));

  // --- offers and attention articles
  TabSheet_Aanbieding = new QWidget(PageControl1);
  TabSheet_Aanbieding->setObjectName(QStringLiteral("TabSheet_Aanbieding"));
  auto* status = new QGroupBox(QStringLiteral("Artikelstatus"), TabSheet_Aanbieding);
  auto* statusLijst = new QVBoxLayout(status);
  Radio_Aanbiedingsartikelen =
      Keuze(QStringLiteral("Aanbiedingsartikelen"), QStringLiteral("Radio_Aanbiedingsartikelen"), status, statusLijst);
  Radio_Attentieartikelen =
      Keuze(QStringLiteral("Attentieartikelen"), QStringLiteral("Radio_Attentieartikelen"), status, statusLijst);
  Radio_Aanbiedingsartikelen->setChecked(true);
  auto* basis = new QGroupBox(QStringLiteral("Op basis van"), TabSheet_Aanbieding);
  auto* basisLijst = new QVBoxLayout(basis);
  auto* periode = new QGroupBox(QStringLiteral("Best verkochte artikelen in de afgelopen..."), basis);
  auto* periodeLijst = new QVBoxLayout(periode);
  const QStringList perioden{QStringLiteral("Week"), QStringLiteral("Maand"), QStringLiteral("3 maanden"),
                             QStringLiteral("6 maanden"), QStringLiteral("Jaar")};
  // The index is the value the run gets as its period: 0 for "Week" up to 4 for "Jaar". Reordering
  // the captions would change what a choice means, and the count must stay equal to the loops and
  // the array.
  for (int i = 0; i < 5; ++i)
    Radio_Periode[i] = Keuze(perioden[i], QStringLiteral("Radio_Periode%1").arg(i), periode, periodeLijst);
  Radio_Periode[0]->setChecked(true);
  basisLijst->addWidget(periode);
  // The starting text equals the number AanbiedingToepassen passes to PromotieAantal beside the
  // text; change the two together. The cross-marketing field does the same with 5.
  Edit_AantalArtikelen = new QLineEdit(QStringLiteral("10"), TabSheet_Aanbieding);
  Edit_AantalArtikelen->setObjectName(QStringLiteral("Edit_AantalArtikelen"));
  ProgressBar_Aanbieding = Balk(QStringLiteral("ProgressBar_Aanbieding"), TabSheet_Aanbieding);
  Button_ToepassenAanbieding =
      Knop(QStringLiteral("&Toepassen"), QStringLiteral("Button_ToepassenAanbieding"), TabSheet_Aanbieding);
  connect(Button_ToepassenAanbieding, &QPushButton::clicked, this, [this] { AanbiedingToepassen(); });
  {
    auto* vorm = new QFormLayout;
    vorm->addRow(QStringLiteral("Aantal artikelen:"), Edit_AantalArtikelen);
    auto* onder = new QHBoxLayout;
    onder->addWidget(ProgressBar_Aanbieding, 1);
    onder->addStretch();
    onder->addWidget(Button_ToepassenAanbieding);
    auto* pagina = new QVBoxLayout(TabSheet_Aanbieding);
    pagina->addWidget(status);
    pagina->addWidget(basis);
    pagina->addLayout(vorm);
    pagina->addStretch();
    pagina->addLayout(onder);
  }
  PageControl1->addTab(TabSheet_Aanbieding, QStringLiteral("Aanbiedings- en attentieartikelen"));

  // --- cross-marketing
  TabSheet_Crossmarketing = new QWidget(PageControl1);
  TabSheet_Crossmarketing->setObjectName(QStringLiteral("TabSheet_Crossmarketing"));
  auto* cmBasis = new QGroupBox(QStringLiteral("Op basis van"), TabSheet_Crossmarketing);
  auto* cmLijst = new QVBoxLayout(cmBasis);
  const QStringList bases{QStringLiteral("Combinatie verkopen - Afgelopen jaar"),
                          QStringLiteral("Combinatie verkopen - Afgelopen halfjaar"), QStringLiteral("Willekeurig")};
  // Here too the position is the value, stored in Basis: 0 for the past year, 1 for the half year,
  // 2 for random.
  for (int i = 0; i < 3; ++i)
    Radio_Basis[i] = Keuze(bases[i], QStringLiteral("Radio_Basis%1").arg(i), cmBasis, cmLijst);
  Radio_Basis[0]->setChecked(true);
  Edit_AantalCrossmarketing = new QLineEdit(QStringLiteral("5"), TabSheet_Crossmarketing);
  Edit_AantalCrossmarketing->setObjectName(QStringLiteral("Edit_AantalCrossmarketing"));
  auto* toelichting = new QGroupBox(QStringLiteral("Toelichting bij verwijzing"), TabSheet_Crossmarketing);
  Edit_Beschrijving = new QLineEdit(toelichting);
  Edit_Beschrijving->setObjectName(QStringLiteral("Edit_Beschrijving"));
  // The same length as the Beschrijving field of the language table below, so the general text and
  // the text per language have the same limit.
  Edit_Beschrijving->setMaxLength(60);
  GroupBox_Talen = new QGroupBox(QStringLiteral("Talen"), toelichting);
  GroupBox_Talen->setObjectName(QStringLiteral("GroupBox_Talen"));
  // The fields have to be defined before Open, and the rows are appended after it. Beschrijving
  // starts empty in each row and is the part meant for typing.
  talen_->AddField(QStringLiteral("Taalcode"), ftString, 2);
  talen_->AddField(QStringLiteral("Taal"), ftString, 30);
  talen_->AddField(QStringLiteral("Beschrijving"), ftString, 60);
  talen_->Open();
  const std::unique_ptr<QStringList> codes = ShopTalenLijst();
  for (const QString& code : *codes) {
    talen_->Append();
    // The key keeps two characters, the size of the field, while the name is looked up with the
    // whole code. A code such as "nl_BE" would be stored as "nl".
    talen_->FieldByName(QStringLiteral("Taalcode")).SetAsString(code.left(2));
    talen_->FieldByName(QStringLiteral("Taal")).SetAsString(TaalcodeNaarNaam(code) + QStringLiteral(":"));
    talen_->Post();
  }
  // Appending leaves the cursor on the last language; this puts it back on the first before the
  // grid is connected.
  talen_->First();
  Grid_TalenDBTableView1 = new TcxGridDBTableView(QStringLiteral("Grid_TalenDBTableView1"), GroupBox_Talen);
  Grid_TalenDBTableView1->SetDataSet(talen_.get());
  // Hidden from the user but still needed: CrossmarketingToepassen reads the code from each row to
  // tell which language a description belongs to.
  Grid_TalenDBTableView1->SetColumnVisible(QStringLiteral("Taalcode"), false);
  (new QVBoxLayout(GroupBox_Talen))->addWidget(Grid_TalenDBTableView1);
  // Without shop languages the table has no rows, so the whole box is left out and only the
  // general description remains.
  GroupBox_Talen->setVisible(!codes->isEmpty());
  {
    auto* vorm = new QFormLayout(toelichting);
    vorm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    vorm->addRow(QStringLiteral("Beschrijving:"), Edit_Beschrijving);
    vorm->addRow(GroupBox_Talen);
  }
  CheckBox_Overschrijven = new QCheckBox(QStringLiteral("Overschrijf bestaande lijsten"), TabSheet_Crossmarketing);
  CheckBox_Overschrijven->setObjectName(QStringLiteral("CheckBox_Overschrijven"));
  auto* toepassenOp = new QGroupBox(QStringLiteral("Toepassen op..."), TabSheet_Crossmarketing);
  auto* opLijst = new QVBoxLayout(toepassenOp);
  Radio_AlleArtikelgroepen =
      Keuze(QStringLiteral("Alle artikelgroepen"), QStringLiteral("Radio_AlleArtikelgroepen"), toepassenOp, opLijst);
  Radio_GeselecteerdeArtikelgroep = Keuze(QStringLiteral("Geselecteerde artikelgroep"),
                                          QStringLiteral("Radio_GeselecteerdeArtikelgroep"), toepassenOp, opLijst);
  Radio_AlleArtikelgroepen->setChecked(true);
  TreeView_Groepen = new QTreeWidget(toepassenOp);
  TreeView_Groepen->setObjectName(QStringLiteral("TreeView_Groepen"));
  TreeView_Groepen->setHeaderHidden(true);
  TreeView_Groepen->setEnabled(false);
  opLijst->addWidget(TreeView_Groepen, 1);
  // The toggled signal comes for switching on as well as off, so the tree is usable exactly while
  // "Geselecteerde artikelgroep" is chosen. It reports changes only, hence the separate setting of
  // the first state.
  connect(Radio_GeselecteerdeArtikelgroep, &QRadioButton::toggled, TreeView_Groepen, &QWidget::setEnabled);
  if (TDataMod_Ord* dm = DataMod_Ord) {
    // Holds back the tree's signals while it is filled and releases them at the end of this block.
    // Without a data module the tree simply stays empty.
    const QSignalBlocker stil(TreeView_Groepen);
    GroepenTreeVullen(TreeView_Groepen, dm->ArtikelgroepenNG_Table, dm->CategorieenNG_Table, dm->SubcategorieenNG_Table,
                      false, false, nullptr, false, /*eersteSelecteren=*/false, false, QString());
  }
  // After the filling, which enables the tree it fills.
  TreeView_Groepen->setEnabled(Radio_GeselecteerdeArtikelgroep->isChecked());
  ProgressBar_Crossmarketing = Balk(QStringLiteral("ProgressBar_Crossmarketing"), TabSheet_Crossmarketing);
  Button_ToepassenCrossmarketing =
      Knop(QStringLiteral("&Toepassen"), QStringLiteral("Button_ToepassenCrossmarketing"), TabSheet_Crossmarketing);
  connect(Button_ToepassenCrossmarketing, &QPushButton::clicked, this, [this] { CrossmarketingToepassen(); });
  {
    auto* vorm = new QFormLayout;
    vorm->addRow(QStringLiteral("Aantal artikelen:"), Edit_AantalCrossmarketing);
    auto* onder = new QHBoxLayout;
    onder->addWidget(ProgressBar_Crossmarketing, 1);
    onder->addStretch();
    onder->addWidget(Button_ToepassenCrossmarketing);
    auto* links = new QVBoxLayout;
    links->addWidget(cmBasis);
    links->addLayout(vorm);
    links->addWidget(toelichting, 1);
    links->addWidget(CheckBox_Overschrijven);
    auto* boven = new QHBoxLayout;
    boven->addLayout(links, 1);
    boven->addWidget(toepassenOp, 1);
    auto* pagina = new QVBoxLayout(TabSheet_Crossmarketing);
    pagina->addLayout(boven, 1);
    pagina->addLayout(onder);
  }
  PageControl1->addTab(TabSheet_Crossmarketing, QStringLiteral("Crossmarketing"));

  // --- clean-ups
  TabSheet_Opschonen = new QWidget(PageControl1);
  TabSheet_Opschonen->setObjectName(QStringLiteral("TabSheet_Opschonen"));
  Button_AanbiedingOpschonen = Knop(QStringLiteral("Aanbiedingsartikelen opschonen"),
                                    QStringLiteral("Button_AanbiedingOpschonen"), TabSheet_Opschonen);
  Button_AttentieOpschonen = Knop(QStringLiteral("Attentieartikelen opschonen"),
                                  QStringLiteral("Button_AttentieOpschonen"), TabSheet_Opschonen);
  // The argument picks the kind: true for offers, false for attention articles. Opschonen uses it
  // for the button's text as well as for the status to clean up.
  connect(Button_AanbiedingOpschonen, &QPushButton::clicked, this, [this] { Opschonen(true); });
  connect(Button_AttentieOpschonen, &QPushButton::clicked, this, [this] { Opschonen(false); });
  {
    auto* pagina = new QVBoxLayout(TabSheet_Opschonen);
    pagina->addWidget(Button_AanbiedingOpschonen);
    pagina->addWidget(Button_AttentieOpschonen);
    pagina->addStretch();
  }
  PageControl1->addTab(TabSheet_Opschonen, QStringLiteral("Opschonen"));

  (new QVBoxLayout(this))->addWidget(PageControl1);
  PageControl1->setCurrentWidget(TabSheet_Aanbieding);
  Radio_Aanbiedingsartikelen->setFocus();
}

// Clears the global pointer only if it refers to this window, so that destroying one window does
// not wipe the pointer to another.
TPromotieGenererenDialoog::~TPromotieGenererenDialoog() {
  if (PromotieGenererenDialoog == this)
    PromotieGenererenDialoog = nullptr;
}

// Runs straight from the choices without asking first. After a good run the bar stays in view at
// the last percentage reported; a database error hides it before the message appears. Other
// exceptions pass through to the caller.
void TPromotieGenererenDialoog::AanbiedingToepassen() {
  int periode = 0;
  // Turns the checked button into its index; with "3 maanden" on, periode becomes 2. If none were
  // checked it would stay 0, the week.
  for (int i = 0; i < 5; ++i)
    if (Radio_Periode[i]->isChecked())
      periode = i;
  ProgressBar_Aanbieding->setValue(0);
  ProgressBar_Aanbieding->show();
  try {
    TBusyCursor bezig;
    PromotieArtikelenZetten(
        Radio_Aanbiedingsartikelen->isChecked() ? tPromotieStatus::Aanbieding : tPromotieStatus::Attentie, periode,
        PromotieAantal(Edit_AantalArtikelen->text(), 10), [this](int procent) {
          ProgressBar_Aanbieding->setValue(procent);
          // Lets the bar repaint during the run but holds back mouse and keyboard, so a second
          // click cannot start a run inside this one. Qt keeps those events queued and delivers
          // them afterwards. The callback always returns true, so the run is never stopped from
          // here.
          QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
          return true;
        });
  } catch (const EDatabaseError& e) {
    // One transaction: the flags are as they were.
    ProgressBar_Aanbieding->hide();
    DatabaseFoutMelden(e);
  }
}

// Shared by the offer run and the clean-ups. The text of the exception goes along as the last
// argument, beside the fixed message number.
void TPromotieGenererenDialoog::DatabaseFoutMelden(const EDatabaseError& e) {
  ShowMessageDialog(windowTitle(), 32581, QString(), QString(), kMsgWaarschuwing, -2, e.Message());
}

// Collects the whole order first and only then touches the bar and the button, so the run works on
// a copy of the choices and not on the widgets.
void TPromotieGenererenDialoog::CrossmarketingToepassen() {
  rCrossmarketingOpdracht o;
  for (int i = 0; i < 3; ++i)
    if (Radio_Basis[i]->isChecked())
      o.Basis = i;
  o.Aantal = PromotieAantal(Edit_AantalCrossmarketing->text(), 5);
  o.Beschrijving = Edit_Beschrijving->text();
  o.Overschrijven = CheckBox_Overschrijven->isChecked();
  // A description still being typed in the grid is not yet part of the stored row. Posting it
  // first makes sure that the loop below reads it.
  if (talen_->State() == dsEdit || talen_->State() == dsInsert)
    talen_->Post();
  // Each language goes into the order, also when its description is empty; what an empty text
  // means is left to the run. The loop ends with the cursor past the last row.
  for (talen_->First(); !talen_->Eof(); talen_->Next())
    o.Talen.append({talen_->FieldByName(QStringLiteral("Taalcode")).AsString(),
                    talen_->FieldByName(QStringLiteral("Beschrijving")).AsString()});
  // Only in this case are the keys filled in. For all groups AlleenGroep and the three keys keep
  // the defaults of the record, whatever node is current in the disabled tree.
  if (Radio_GeselecteerdeArtikelgroep->isChecked()) {
    o.AlleenGroep = true;
    GroepNodeNaarSleutels(TreeView_Groepen->currentItem(), o.Groep, o.Categorie, o.Subcategorie);
  }
  TBusyCursor bezig;
  Button_ToepassenCrossmarketing->setEnabled(false);
  ProgressBar_Crossmarketing->setValue(0);
  ProgressBar_Crossmarketing->show();
  // Puts the page back when the function ends, by return or by exception. Its destructor runs
  // after the message below has been closed, so until then the bar stays visible and the button
  // disabled.
  struct rHerstel {
    TPromotieGenererenDialoog* d;
    ~rHerstel() {
      d->ProgressBar_Crossmarketing->hide();
      d->Button_ToepassenCrossmarketing->setEnabled(true);
    }
  } herstel{this};
  const rCrossmarketingUitkomst uitkomst = CrossmarketingGenereren(o, [this](int procent) {
    ProgressBar_Crossmarketing->setValue(procent);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
  });
  // An article number of 0 counts as no failure and the function ends silently. Otherwise the
  // message gets the failing article and the number in Gevuld, with the error text as the last
  // argument.
  if (uitkomst.FoutArtikel != 0)
    ShowMessageDialog(windowTitle(), 32582, QString::number(uitkomst.FoutArtikel), QString::number(uitkomst.Gevuld),
                      kMsgWaarschuwing, -2, uitkomst.Fout);
}

// The question is built from the button's caption, for example "Aanbiedingsartikelen opschonen?",
// so a new caption changes the question too. An ampersand in the caption would show up in it. Any
// answer other than yes leaves everything untouched.
void TPromotieGenererenDialoog::Opschonen(bool aanbieding) {
  QPushButton* knop = aanbieding ? Button_AanbiedingOpschonen : Button_AttentieOpschonen;
  if (ShowMessageDialog(windowTitle(), kMsgVraag, knop->text() + QStringLiteral("?"), QString(), kMsgJaNee) != kMrYes)
    return;
  // The busy cursor belongs to the try block, so it is released before an error is reported. A
  // clean-up that succeeds gives no message.
  try {
    TBusyCursor bezig;
    PromotieOpschonen(aanbieding ? tPromotieStatus::Aanbieding : tPromotieStatus::Attentie);
  } catch (const EDatabaseError& e) {
    DatabaseFoutMelden(e);
  }
}

}  // namespace brevanto
