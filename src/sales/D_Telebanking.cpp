/*
 * Marks open invoices as paid from a bank statement, in three pages: reading an MT940 or CSV file,
 * linking its transactions to open invoices, and booking the links with a report. All pages work
 * on the one werk_, which holds the transactions, the invoices and the links. The grids keep no
 * copy of it: their models fetch counts and cells from werk_ through functions, so a change to
 * werk_ must be followed by LijstenVerversen. A second dialog edits the CSV layout in the
 * program's settings, from which the next reading takes it.
 */
#include "sales/D_Telebanking.h"

#include "catalogue/U_Prijs.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "platform/ui/U_KnoppenRij.h"
#include "shell/startup/U_ApplicationEvents.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevanto {

namespace {

// An invalid date gives an empty cell; a valid one follows the user's short date format.
QString DatumTekst(const QDate& d) {
  return d.isValid() ? FormatDate(UserFormatSettings().ShortDateFormat, d, UserFormatSettings()) : QString();
}

// The description's first two lines, as the grid previews it.
QString TweeRegels(const QString& tekst) {
  // The lines are separated by a carriage return, and the grid needs a line feed to break:
  // "A\rB\rC" becomes "A\nB".
  return tekst.split(QLatin1Char('\r')).mid(0, 2).join(QLatin1Char('\n'));
}

// The column numbers follow the order of TransactieKoppen, so a column moved in one must move in
// the other. The links grid also asks for columns 2 and 5 by number.
QVariant TransactieWaarde(const rTransactie& t, int kolom) {
  switch (kolom) {
    case 0:
      return DatumTekst(t.Datum);
    case 1:
      return t.Valuta;
    case 2:
      return BedragNaarTekst2(t.Bedrag);
    case 3:
      return t.Transactietype;
    case 4:
      return t.Referentie;
    default:
      return TweeRegels(t.Omschrijving);
  }
}

// Follows the order of FactuurKoppen in the same way; column 8, the outstanding amount, falls
// under default. The links grid shows these columns shifted by two.
QVariant FactuurWaarde(const rOpenFactuur& f, int kolom) {
  switch (kolom) {
    case 0:
      return f.FactuurnummerTekst();
    case 1:
      return DatumTekst(f.Datum);
    case 2:
      return f.Bedrijfsnaam;
    case 3:
      return f.Contactpersoon;
    case 4:
      return f.StraatNummer;
    case 5:
      return f.Plaats;
    case 6:
      return f.Referentienummer;
    case 7:
      return f.Bedrag();
    default:
      return f.Openstaandbedrag();
  }
}

// These titles do more than head the columns: the model right-aligns a column by finding "edrag"
// in its title, so renaming an amount column can change its alignment.
QStringList TransactieKoppen() {
  return {QStringLiteral("Datum"),          QStringLiteral("Valuta"),     QStringLiteral("Bedrag"),
          QStringLiteral("Transactietype"), QStringLiteral("Referentie"), QStringLiteral("Omschrijving")};
}

QStringList FactuurKoppen() {
  return {QStringLiteral("Factuurnr"),      QStringLiteral("Datum"),  QStringLiteral("Naam"),
          QStringLiteral("Contactpersoon"), QStringLiteral("Adres"),  QStringLiteral("Plaats"),
          QStringLiteral("Referentienr"),   QStringLiteral("Bedrag"), QStringLiteral("Openstaand bedrag")};
}

// The view does not own the model; the dialog does, as its parent. Selection is limited to one
// whole row because the commands work on a single row number from HuidigeRij.
QTableView* Grid(QWidget* ouder, const QString& naam, QAbstractItemModel* model) {
  auto* g = new QTableView(ouder);
  g->setObjectName(naam);
  g->setModel(model);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setWordWrap(true);
  g->verticalHeader()->setVisible(false);
  g->horizontalHeader()->setStretchLastSection(true);
  g->setMinimumSize(200, 120);
  return g;
}

QPushButton* Knop(QWidget* ouder, const QString& naam, const QString& tekst) {
  auto* k = new QPushButton(tekst, ouder);
  k->setObjectName(naam);
  // Push buttons in a QDialog are auto-default by nature, and one with the focus would then take
  // Enter away from the default button that PaginaTonen sets.
  k->setAutoDefault(false);
  return k;
}

QToolButton* Gereedschap(QWidget* ouder, const QString& naam, const QString& hint, const char* icoon) {
  auto* k = new QToolButton(ouder);
  k->setObjectName(naam);
  k->setToolTip(hint);
  // The text is what the button shows when the icon theme has no icon of that name.
  k->setText(hint);
  k->setIcon(QIcon::fromTheme(QString::fromLatin1(icoon)));
  return k;
}

}  // namespace

// Takes functions in place of rows, so one model class serves all three lists. The functions run
// at every request of a view, and what they read must live as long as the model.
TTelebankingLijstModel::TTelebankingLijstModel(QStringList koppen, std::function<int()> aantal, TWaarde waarde,
                                               QObject* parent)
    : QAbstractTableModel(parent), koppen_(std::move(koppen)), aantal_(std::move(aantal)), waarde_(std::move(waarde)) {}

int TTelebankingLijstModel::rowCount(const QModelIndex& parent) const {
  // A flat table: a valid parent is a cell, and cells have no children.
  return parent.isValid() ? 0 : aantal_();
}

int TTelebankingLijstModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(koppen_.size());
}

QVariant TTelebankingLijstModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid())
    return {};
  // The row goes to the function without a range check. The function indexes straight into a list,
  // so the views must be told of a shorter list before they ask again.
  if (role == Qt::DisplayRole)
    return waarde_(index.row(), index.column());
  // Leaving out the first letter lets one test catch "Bedrag", "Transactiebedrag" and "Openstaand
  // bedrag" alike. It looks at the untranslated title, so it holds in each language.
  if (role == Qt::TextAlignmentRole && koppen_.value(index.column()).contains(QLatin1String("edrag")))
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant TTelebankingLijstModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Translated only on display; koppen_ keeps the Dutch titles that the alignment test in data
  // relies on.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
    return WoordSnelVertalen(koppen_.value(section));
  return {};
}

// The lists have already changed when this is called; the reset makes the views ask for counts and
// cells anew. It also clears their current row, which LijstenVerversen then sets again.
void TTelebankingLijstModel::Verversen() {
  beginResetModel();
  endResetModel();
}

// Builds all three pages at once and connects their buttons; later steps only switch between pages
// and fill werk_.
TTelebankingDialoog::TTelebankingDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("TelebankingDialoog"));
  setWindowTitle(QStringLiteral("Telebanking"));
  setMinimumSize(760, 520);

  auto* kop = new QLabel(QStringLiteral("U kunt openstaande facturen als betaald aanmerken."), this);
  kop->setObjectName(QStringLiteral("Label_Kop"));
  QFont vet = kop->font();
  vet.setBold(true);
  kop->setFont(vet);
  PageControl = new QStackedWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));

  // The first page: the file and its format.
  TabSheet_Bestandsformaat = new QWidget(PageControl);
  TabSheet_Bestandsformaat->setObjectName(QStringLiteral("TabSheet_Bestandsformaat"));
  {
    auto* formaat = new QGroupBox(QStringLiteral("Bestandsformaat"), TabSheet_Bestandsformaat);
    RadioButton_MT940 = new QRadioButton(QStringLiteral("MT940"), formaat);
    RadioButton_MT940->setObjectName(QStringLiteral("RadioButton_MT940"));
    RadioButton_CSV = new QRadioButton(QStringLiteral("CSV"), formaat);
    RadioButton_CSV->setObjectName(QStringLiteral("RadioButton_CSV"));
    Edit_BestandMT940 = new QLineEdit(formaat);
    Edit_BestandMT940->setObjectName(QStringLiteral("Edit_BestandMT940"));
    Edit_BestandCSV = new QLineEdit(formaat);
    Edit_BestandCSV->setObjectName(QStringLiteral("Edit_BestandCSV"));
    Button_OpenMT940 =
        Gereedschap(formaat, QStringLiteral("Button_OpenMT940"), QStringLiteral("Openen"), "document-open");
    Button_OpenCSV = Gereedschap(formaat, QStringLiteral("Button_OpenCSV"), QStringLiteral("Openen"), "document-open");
    // The format pair excludes each other through this group. The Debit and Credit pair sits in a
    // group box of its own, so the two choices do not affect one another.
    auto* groep = new QButtonGroup(formaat);
    groep->addButton(RadioButton_MT940);
    groep->addButton(RadioButton_CSV);
    RadioButton_MT940->setChecked(true);
    auto* rooster = new QGridLayout(formaat);
    rooster->addWidget(RadioButton_MT940, 0, 0);
    rooster->addWidget(Edit_BestandMT940, 0, 1);
    rooster->addWidget(Button_OpenMT940, 0, 2);
    rooster->addWidget(RadioButton_CSV, 1, 0);
    rooster->addWidget(Edit_BestandCSV, 1, 1);
    rooster->addWidget(Button_OpenCSV, 1, 2);
    rooster->setColumnStretch(1, 1);

    auto* kant = new QGroupBox(QStringLiteral("Transacties"), TabSheet_Bestandsformaat);
    RadioButton_Debit = new QRadioButton(QStringLiteral("Debit"), kant);
    RadioButton_Debit->setObjectName(QStringLiteral("RadioButton_Debit"));
    RadioButton_Credit = new QRadioButton(QStringLiteral("Credit"), kant);
    RadioButton_Credit->setObjectName(QStringLiteral("RadioButton_Credit"));
    // This choice goes to the MT940 reader only; the CSV reader is called without it.
    RadioButton_Debit->setChecked(true);
    auto* kantRij = new QHBoxLayout(kant);
    kantRij->addWidget(RadioButton_Debit);
    kantRij->addWidget(RadioButton_Credit);
    kantRij->addStretch(1);

    cxButton3 = Knop(TabSheet_Bestandsformaat, QStringLiteral("cxButton3"), QStringLiteral("&Instellingen"));
    cxButton5 = Knop(TabSheet_Bestandsformaat, QStringLiteral("cxButton5"), QStringLiteral("&Volgende >>"));
    auto* sluiten = Knop(TabSheet_Bestandsformaat, QStringLiteral("Button_Sluiten1"), QStringLiteral("&Sluiten"));
    connect(sluiten, &QPushButton::clicked, this, &TTelebankingDialoog::reject);
    auto* pagina = new QVBoxLayout(TabSheet_Bestandsformaat);
    pagina->addWidget(formaat);
    pagina->addWidget(kant);
    pagina->addStretch(1);
    pagina->addLayout(KnoppenRij({cxButton3, cxButton5, sluiten}));
    connect(Button_OpenMT940, &QToolButton::clicked, this, &TTelebankingDialoog::Action_Open_MT940Execute);
    connect(Button_OpenCSV, &QToolButton::clicked, this, &TTelebankingDialoog::Action_Open_CSVExecute);
    connect(cxButton3, &QPushButton::clicked, this, &TTelebankingDialoog::cxButton3Click);
    connect(cxButton5, &QPushButton::clicked, this, &TTelebankingDialoog::AfschriftInlezen);
  }

  // The second page: the lists and their links.
  TabSheet_Koppeling = new QWidget(PageControl);
  TabSheet_Koppeling->setObjectName(QStringLiteral("TabSheet_Koppeling"));
  {
    // The functions capture the dialog and read werk_ at the moment of the call, so a new reading
    // needs no new model. The dialog is also the parent of the models, which therefore do not
    // outlive it.
    transacties_ = new TTelebankingLijstModel(
        TransactieKoppen(), [this] { return static_cast<int>(werk_.Transacties.size()); },
        [this](int r, int k) { return TransactieWaarde(werk_.Transacties[r], k); }, this);
    facturen_ = new TTelebankingLijstModel(
        FactuurKoppen(), [this] { return static_cast<int>(werk_.Facturen.size()); },
        [this](int r, int k) { return FactuurWaarde(werk_.Facturen[r], k); }, this);
    // Two transaction columns followed by the nine invoice columns, eleven in all.
    QStringList koppelKoppen{QStringLiteral("Transactiebedrag"), QStringLiteral("Omschrijving")};
    koppelKoppen << FactuurKoppen();
    koppelingen_ = new TTelebankingLijstModel(
        koppelKoppen, [this] { return static_cast<int>(werk_.Koppelingen.size()); },
        [this](int r, int k) {
          const rKoppeling& l = werk_.Koppelingen[r];
          // Column 0 is the transaction's amount (its column 2) and column 1 its description (its
          // column 5). From there two is subtracted: column 2 gives invoice column 0, the number,
          // and column 10 gives invoice column 8, the outstanding amount.
          return k == 0   ? TransactieWaarde(l.Transactie, 2)
                 : k == 1 ? TransactieWaarde(l.Transactie, 5)
                          : FactuurWaarde(l.Factuur, k - 2);
        },
        this);
    Grid_Transacties = Grid(TabSheet_Koppeling, QStringLiteral("Grid_Transacties"), transacties_);
    Grid_Facturen = Grid(TabSheet_Koppeling, QStringLiteral("Grid_Facturen"), facturen_);
    Grid_Koppelingen = Grid(TabSheet_Koppeling, QStringLiteral("Grid_Koppelingen"), koppelingen_);
    // Puts a grid in a titled box. The grid's parent is read first, because adding the grid to the
    // layout makes the box its new parent.
    const auto kolom = [](QTableView* g, const QString& titel) {
      auto* box = new QGroupBox(titel, g->parentWidget());
      auto* l = new QVBoxLayout(box);
      l->setContentsMargins(4, 4, 4, 4);
      l->addWidget(g);
      return box;
    };
    auto* boven = new QSplitter(Qt::Horizontal, TabSheet_Koppeling);
    boven->addWidget(kolom(Grid_Transacties, QStringLiteral("Transacties")));
    boven->addWidget(kolom(Grid_Facturen, QStringLiteral("Facturen")));
    Button_Koppelen = Knop(TabSheet_Koppeling, QStringLiteral("Button_Koppelen"), QStringLiteral("&Koppelen"));
    cxButton9 = Knop(TabSheet_Koppeling, QStringLiteral("cxButton9"), QStringLiteral("&Automatisch"));
    CheckBox_ExacteMatch = new QCheckBox(QStringLiteral("Exacte match"), TabSheet_Koppeling);
    CheckBox_ExacteMatch->setObjectName(QStringLiteral("CheckBox_ExacteMatch"));
    // Exact matching is the starting choice; the box is read at each press of the automatic
    // button.
    CheckBox_ExacteMatch->setChecked(true);
    auto* koppelRij = new QHBoxLayout();
    koppelRij->addWidget(Button_Koppelen);
    koppelRij->addWidget(cxButton9);
    koppelRij->addWidget(CheckBox_ExacteMatch);
    koppelRij->addStretch(1);

    auto* onder = new QGroupBox(QStringLiteral("Koppelingen"), TabSheet_Koppeling);
    Button_KoppelingVerwijderen =
        Gereedschap(onder, QStringLiteral("Button_KoppelingVerwijderen"), QStringLiteral("Verwijderen"), "edit-delete");
    auto* onderLayout = new QVBoxLayout(onder);
    onderLayout->setContentsMargins(4, 4, 4, 4);
    auto* werkbalk = new QHBoxLayout();
    werkbalk->addWidget(Button_KoppelingVerwijderen);
    werkbalk->addStretch(1);
    onderLayout->addLayout(werkbalk);
    onderLayout->addWidget(Grid_Koppelingen);
    // Two nested splitters: the outer one divides the height between the lists and the links, the
    // inner one the width between transactions and invoices. The row of link buttons belongs to
    // the upper part and moves with it.
    auto* splitter = new QSplitter(Qt::Vertical, TabSheet_Koppeling);
    auto* bovenDeel = new QWidget(splitter);
    auto* bovenLayout = new QVBoxLayout(bovenDeel);
    bovenLayout->setContentsMargins(0, 0, 0, 0);
    bovenLayout->addWidget(boven, 1);
    bovenLayout->addLayout(koppelRij);
    splitter->addWidget(bovenDeel);
    splitter->addWidget(onder);

    cxButton4 = Knop(TabSheet_Koppeling, QStringLiteral("cxButton4"), QStringLiteral("<< &Vorige"));
    cxButton6 = Knop(TabSheet_Koppeling, QStringLiteral("cxButton6"), QStringLiteral("&Volgende >>"));
    auto* sluiten = Knop(TabSheet_Koppeling, QStringLiteral("Button_Sluiten2"), QStringLiteral("&Sluiten"));
    connect(sluiten, &QPushButton::clicked, this, &TTelebankingDialoog::reject);
    auto* pagina = new QVBoxLayout(TabSheet_Koppeling);
    pagina->addWidget(splitter, 1);
    pagina->addLayout(KnoppenRij({cxButton4, cxButton6, sluiten}));
    connect(Button_Koppelen, &QPushButton::clicked, this, &TTelebankingDialoog::Button_KoppelenClick);
    connect(cxButton9, &QPushButton::clicked, this, &TTelebankingDialoog::cxButton9Click);
    connect(Button_KoppelingVerwijderen, &QToolButton::clicked, this,
            &TTelebankingDialoog::Action_Koppeling_VerwijderenExecute);
    // Going back only changes the page. The lists and links stay as they are until a statement is
    // read again.
    connect(cxButton4, &QPushButton::clicked, this, [this] { PaginaTonen(TabSheet_Bestandsformaat); });
    connect(cxButton6, &QPushButton::clicked, this, &TTelebankingDialoog::cxButton6Click);
  }

  // The third page: booking and its report.
  TabSheet_Acceptatie = new QWidget(PageControl);
  TabSheet_Acceptatie->setObjectName(QStringLiteral("TabSheet_Acceptatie"));
  {
    auto* uitleg = new QLabel(QStringLiteral("Om de betalingen van de facturen te registreren door de koppelingen te "
                                             "verwerken, klikt u op de knop Verwerken."),
                              TabSheet_Acceptatie);
    uitleg->setWordWrap(true);
    cxButton12 = Knop(TabSheet_Acceptatie, QStringLiteral("cxButton12"), QStringLiteral("Ver&werken"));
    ProgressBar = new QProgressBar(TabSheet_Acceptatie);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    // The number that the booking reports goes to the bar unchanged, so it has to lie between 0
    // and 100.
    ProgressBar->setRange(0, 100);
    Memo_Overzicht = new QTextEdit(TabSheet_Acceptatie);
    Memo_Overzicht->setObjectName(QStringLiteral("Memo_Overzicht"));
    Memo_Overzicht->setReadOnly(true);
    Memo_Overzicht->setAcceptRichText(true);
    Button_Afdrukken = Gereedschap(TabSheet_Acceptatie, QStringLiteral("Button_Afdrukken"), QStringLiteral("Afdrukken"),
                                   "document-print");
    cxButton11 = Knop(TabSheet_Acceptatie, QStringLiteral("cxButton11"), QStringLiteral("<< &Vorige"));
    auto* sluiten = Knop(TabSheet_Acceptatie, QStringLiteral("Button_Sluiten3"), QStringLiteral("&Sluiten"));
    connect(sluiten, &QPushButton::clicked, this, &TTelebankingDialoog::reject);
    auto* verwerkRij = new QHBoxLayout();
    verwerkRij->addWidget(cxButton12);
    verwerkRij->addWidget(ProgressBar, 1);
    verwerkRij->addWidget(Button_Afdrukken);
    auto* pagina = new QVBoxLayout(TabSheet_Acceptatie);
    pagina->addWidget(uitleg);
    pagina->addLayout(verwerkRij);
    pagina->addWidget(Memo_Overzicht, 1);
    pagina->addLayout(KnoppenRij({cxButton11, sluiten}));
    connect(cxButton12, &QPushButton::clicked, this, &TTelebankingDialoog::BetalingenVerwerken);
    connect(Button_Afdrukken, &QToolButton::clicked, this, &TTelebankingDialoog::Action_AfdrukkenExecute);
    connect(cxButton11, &QPushButton::clicked, this, [this] { PaginaTonen(TabSheet_Koppeling); });
  }

  PageControl->addWidget(TabSheet_Bestandsformaat);
  PageControl->addWidget(TabSheet_Koppeling);
  PageControl->addWidget(TabSheet_Acceptatie);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(kop);
  layout->addWidget(PageControl, 1);
  // Comes after the three addWidget calls: the stack can only switch to a page it holds, and
  // PaginaTonen touches buttons of all three pages, which must exist by then.
  PaginaTonen(TabSheet_Bestandsformaat);
  setWindowState(windowState() | Qt::WindowMaximized);
}

// Serves the three close buttons and Esc. It only ends the window; payments that were already
// processed are not undone.
void TTelebankingDialoog::reject() {
  done(kMrCancel);
}

// Leaves the settings as they were, since they are written only on accepting.
void TTelebankingCSVInstellingenDialoog::reject() {
  done(kMrCancel);
}

// The single place where pages change, so that the visible page, the default button and the focus
// stay in step.
void TTelebankingDialoog::PaginaTonen(QWidget* pagina) {
  PageControl->setCurrentWidget(pagina);
  // Enter goes on: the default button of each page.
  QPushButton* standaard = pagina == TabSheet_Bestandsformaat ? cxButton5
                           : pagina == TabSheet_Koppeling     ? cxButton6
                                                              : cxButton12;
  // The default mark is taken off the other two explicitly, so Enter cannot trigger a button of a
  // hidden page.
  for (QPushButton* k : {cxButton5, cxButton6, cxButton12})
    k->setDefault(k == standaard);
  // On the first page the focus goes to the format that is checked, so the arrow keys start from
  // the current choice.
  if (pagina == TabSheet_Bestandsformaat)
    (RadioButton_CSV->isChecked() ? RadioButton_CSV : RadioButton_MT940)->setFocus();
  else if (pagina == TabSheet_Koppeling)
    Grid_Transacties->setFocus();
  else
    cxButton12->setFocus();
}

void TTelebankingDialoog::Action_Open_MT940Execute() {
  TBROpenDialog kies(QString(), ocdtDefault, QString(), false);
  // Takes the first chosen file, or the dialog's file name when the list is empty. A cancelled
  // dialog leaves the edit as it was, but the format is still switched to MT940 below.
  if (kies.Execute(false))
    Edit_BestandMT940->setText(kies.fFiles.value(0, kies.fFileName));
  RadioButton_MT940->setChecked(true);
}

void TTelebankingDialoog::Action_Open_CSVExecute() {
  TBROpenDialog kies(QString(), ocdtDefault, QString(), false);
  if (kies.Execute(false))
    Edit_BestandCSV->setText(kies.fFiles.value(0, kies.fFileName));
  RadioButton_CSV->setChecked(true);
}

// The runner frees the window, as nothing is read from it afterwards: the dialog stores its values
// itself. They count from the next reading on; transactions already listed are not read again.
void TTelebankingDialoog::cxButton3Click() {
  TTelebankingCSVInstellingenDialoog* venster = nullptr;
  RunDialog(
      FormSlot(venster), [](QWidget* owner) -> QDialog* { return new TTelebankingCSVInstellingenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

// Reads the file of the chosen format into werk_, moves on to the second page, then loads the open
// invoices and starts with no links. When the file cannot be read, neither branch runs and the
// page stays, but the invoices are still loaded.
void TTelebankingDialoog::AfschriftInlezen() {
  const TBusyCursor bezig;
  const auto lees = [](const QString& naam, QByteArray& bytes) {
    const QFileInfo info(naam);
    // An empty name, a missing file and a folder all end here, before an attempt to open.
    if (naam.isEmpty() || !info.isFile())
      return false;
    QFile f(naam);
    if (!f.open(QIODevice::ReadOnly))
      return false;
    bytes = f.readAll();
    return true;
  };
  QByteArray bytes;
  try {
    if (RadioButton_MT940->isChecked() && lees(Edit_BestandMT940->text().trimmed(), bytes)) {
      rAfschrift a = Mt940Lezen(bytes, RadioButton_Debit->isChecked());
      // Emptied before the result is looked at, so a statement with an error leaves no
      // transactions of an earlier file in the list.
      werk_.Transacties.clear();
      if (a.Fout) {
        // The message names the line and at most 80 characters of its text. The page does not
        // change, so another file can be chosen at once.
        ShowMessageDialog(windowTitle(), 32070, QString::number(a.Fout->Regel), a.Fout->Tekst.left(80),
                          kMsgWaarschuwing);
      } else {
        werk_.Transacties = std::move(a.Transacties);
        PaginaTonen(TabSheet_Koppeling);
        if (a.Gelezen == 0)
          ShowMessageDialog(windowTitle(), 32071, QString(), QString(), kMsgInformatie);
      }
    } else if (RadioButton_CSV->isChecked() && lees(Edit_BestandCSV->text().trimmed(), bytes)) {
      // The layout is fetched from the settings at each reading, so a change made with the
      // settings button works without reopening the window.
      werk_.Transacties = CsvLezen(bytes, CsvIndelingUitInstellingen());
      PaginaTonen(TabSheet_Koppeling);
    }
    // Always: what was booked meanwhile is no longer open.
    werk_.Facturen = DataMod_Ord ? OpenFacturenLaden(DataMod_Ord->EDBDatabase.Connection(), GetCommon_Money_ExTax())
                                 : QList<rOpenFactuur>();
    // The links belong to the lists that have just been replaced, so they go too.
    werk_.Koppelingen.clear();
    // Sorted before the grids are refreshed, because they show the lists in exactly this order.
    werk_.LijstenSorteren();
  } catch (...) {
    // Caught here because an exception must not leave a slot and run into Qt's event loop.
    ApplicationException(std::current_exception());
  }
  // Outside the try, because werk_ may have changed partly before an error and the grids must
  // follow it in that case too.
  LijstenVerversen();
}

// Without a current row the first one counts, so a command works on a list the user has not
// clicked. An empty list gives -1, which the callers test for.
int TTelebankingDialoog::HuidigeRij(QTableView* grid) const {
  const QModelIndex i = grid->currentIndex();
  if (i.isValid())
    return i.row();
  return grid->model()->rowCount() > 0 ? 0 : -1;
}

void TTelebankingDialoog::Button_KoppelenClick() {
  const int t = HuidigeRij(Grid_Transacties);
  const int f = HuidigeRij(Grid_Facturen);
  if (t < 0 || f < 0)
    return;
  // The grid rows serve directly as positions in the lists of werk_. That holds because no sorting
  // or filtering stands between model and view; adding it would require translating the rows
  // first. A false answer means there is nothing to redraw.
  if (werk_.Koppelen(t, f, KoppelVraagVenster(windowTitle())))
    LijstenVerversen();
}

// The amount check comes from the CSV settings but is passed on whichever format was read. The
// block ends the busy cursor before the grids are refreshed.
void TTelebankingDialoog::cxButton9Click() {
  {
    const TBusyCursor bezig;
    werk_.AutomatischKoppelen(CheckBox_ExacteMatch->isChecked(), GetTelebanking_CSV_AmountControl(),
                              KoppelVraagVenster(windowTitle()));
  }
  LijstenVerversen();
}

void TTelebankingDialoog::Action_Koppeling_VerwijderenExecute() {
  const int k = HuidigeRij(Grid_Koppelingen);
  // The test on k comes first, so Ontkoppelen is never called with -1 when there are no links.
  if (k < 0 || !werk_.Ontkoppelen(k))
    return;
  // Sorting follows the unlinking and precedes the redraw, so the grids show the lists in their
  // usual order again.
  werk_.LijstenSorteren();
  LijstenVerversen();
}

// Clears away the bar and report of an earlier run, so the third page opens with only the
// explanation and the button to process. The hidden parts come back in BetalingenVerwerken.
void TTelebankingDialoog::cxButton6Click() {
  ProgressBar->setVisible(false);
  Memo_Overzicht->setVisible(false);
  Button_Afdrukken->setVisible(false);
  Memo_Overzicht->clear();
  PaginaTonen(TabSheet_Acceptatie);
}

// Books the links through the data module's connection and shows the report. Without a data module
// nothing happens. The report and the print button appear only when the booking ends without an
// exception.
void TTelebankingDialoog::BetalingenVerwerken() {
  if (!DataMod_Ord)
    return;
  ProgressBar->setValue(0);
  ProgressBar->setVisible(true);
  try {
    const TBusyCursor bezig;
    const rVerwerkResultaat r =
        werk_.BetalingenVerwerken(DataMod_Ord->EDBDatabase.Connection(), [this](int p) { ProgressBar->setValue(p); });
    // Set as plain text although the memo accepts rich text, so a "<" in the report shows as it is
    // and is not taken for markup.
    Memo_Overzicht->setPlainText(r.Rapport);
    Memo_Overzicht->setVisible(true);
    Button_Afdrukken->setVisible(true);
  } catch (...) {
    // Nothing was booked; the links stay to try again.
    ProgressBar->setVisible(false);
    ApplicationException(std::current_exception());
  }
  // Runs after success and failure alike, so the grids show what werk_ holds at that point.
  LijstenVerversen();
}

// The printer comes from the caller, so the same page can go to another output. The text is copied
// into a document of its own, which leaves the memo's layout alone; the memo's font is copied too,
// as a new document would not have it.
void TTelebankingDialoog::RapportAfdrukken(QPrinter& printer) {
  printer.setDocName(windowTitle());
  QTextDocument doc;
  doc.setDefaultFont(Memo_Overzicht->font());
  doc.setPlainText(Memo_Overzicht->toPlainText());
  doc.setMetaInformation(QTextDocument::DocumentTitle, windowTitle());
  doc.print(&printer);
}

void TTelebankingDialoog::Action_AfdrukkenExecute() {
  // No print dialog is shown: a QPrinter made this way prints to the system's default printer.
  QPrinter printer(QPrinter::HighResolution);
  RapportAfdrukken(printer);
}

// Refreshes all three lists together, as linking, unlinking and reading touch more than one of
// them. The reset removes the current row, so each list with rows gets its first row back and the
// user sees which row a command will take.
void TTelebankingDialoog::LijstenVerversen() {
  transacties_->Verversen();
  facturen_->Verversen();
  koppelingen_->Verversen();
  for (QTableView* g : {Grid_Transacties, Grid_Facturen, Grid_Koppelingen}) {
    if (g->model()->rowCount() > 0 && !g->currentIndex().isValid())
      g->setCurrentIndex(g->model()->index(0, 0));
  }
  // Descriptions can run to two lines, and the row heights do not follow new contents by
  // themselves.
  Grid_Transacties->resizeRowsToContents();
}

TTelebankingCSVInstellingenDialoog::TTelebankingCSVInstellingenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("TelebankingCSVInstellingenDialoog"));
  setWindowTitle(QStringLiteral("Telebanking CSV-instellingen"));
  auto* groep = new QGroupBox(QStringLiteral(" Scheidingsteken "), this);
  groep->setObjectName(QStringLiteral("RadioGroup_Scheidingsteken"));
  auto* groepLayout = new QVBoxLayout(groep);
  // The order matters: the position in this list is the number stored for the separator, 0 for the
  // comma up to 3 for the space. FormShow and cxButton1Click count in the same way.
  const char* namen[4] = {"Komma", "Puntkomma", "Tab", "Spatie"};
  auto* knoppen = new QButtonGroup(groep);
  for (int i = 0; i < 4; ++i) {
    Scheidingsteken[i] = new QRadioButton(QString::fromLatin1(namen[i]), groep);
    Scheidingsteken[i]->setObjectName(QStringLiteral("RadioButton_") + QString::fromLatin1(namen[i]));
    knoppen->addButton(Scheidingsteken[i], i);
    groepLayout->addWidget(Scheidingsteken[i]);
  }
  auto* velden = new QFormLayout();
  // Makes one column choice and sets the member through the reference. The list offers 1 to 20,
  // and being editable it also takes a number outside it, such as 0 for a column that is not in
  // the file.
  const auto lijst = [&](QComboBox*& box, const QString& naam, const QString& label) {
    box = new QComboBox(this);
    box->setObjectName(naam);
    box->setEditable(true);
    for (int i = 1; i <= 20; ++i)
      box->addItem(QString::number(i));
    velden->addRow(new QLabel(label, this), box);
  };
  lijst(ComboBox_Datum, QStringLiteral("ComboBox_Datum"), QStringLiteral("Datum:"));
  lijst(ComboBox_Valuta, QStringLiteral("ComboBox_Valuta"), QStringLiteral("Valuta:"));
  lijst(ComboBox_Bedrag, QStringLiteral("ComboBox_Bedrag"), QStringLiteral("Bedrag:"));
  lijst(ComboBox_Transactietype, QStringLiteral("ComboBox_Transactietype"), QStringLiteral("Transactietype:"));
  lijst(ComboBox_Referentie, QStringLiteral("ComboBox_Referentie"), QStringLiteral("Referentie:"));
  lijst(ComboBox_Omschrijving, QStringLiteral("ComboBox_Omschrijving"), QStringLiteral("Omschrijving:"));
  CheckBox_BedragInCenten = new QCheckBox(QStringLiteral("Bedrag in centen"), this);
  CheckBox_BedragInCenten->setObjectName(QStringLiteral("CheckBox_BedragInCenten"));
  CheckBox_ControlerenOpBedrag = new QCheckBox(QStringLiteral("Controleren op bedrag"), this);
  CheckBox_ControlerenOpBedrag->setObjectName(QStringLiteral("CheckBox_ControlerenOpBedrag"));
  cxButton1 = new QPushButton(QStringLiteral("A&ccepteren"), this);
  cxButton1->setObjectName(QStringLiteral("cxButton1"));
  // Enter accepts; the other button gives up its auto-default so that it does not take Enter when
  // it has the focus.
  cxButton1->setDefault(true);
  cxButton2 = new QPushButton(QStringLiteral("A&nnuleren"), this);
  cxButton2->setObjectName(QStringLiteral("cxButton2"));
  cxButton2->setAutoDefault(false);
  connect(cxButton1, &QPushButton::clicked, this, &TTelebankingCSVInstellingenDialoog::cxButton1Click);
  connect(cxButton2, &QPushButton::clicked, this, &TTelebankingCSVInstellingenDialoog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(groep);
  layout->addLayout(velden);
  layout->addWidget(CheckBox_BedragInCenten);
  layout->addWidget(CheckBox_ControlerenOpBedrag);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({cxButton1, cxButton2}));
}

// Loads the settings at each show, so values typed and then cancelled do not come back.
void TTelebankingCSVInstellingenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TTelebankingCSVInstellingenDialoog::FormShow() {
  const int sep = GetTelebanking_CSV_Separator();
  // A stored number outside 0 to 3 falls back to 1, the semicolon: 7 selects button 1, 2 selects
  // the tab. Without this test it would index beyond the four buttons.
  Scheidingsteken[sep >= 0 && sep <= 3 ? sep : 1]->setChecked(true);
  // The boxes are editable, so a stored value that is not in the list, such as 0 or 25, is still
  // shown as text.
  ComboBox_Datum->setCurrentText(QString::number(GetTelebanking_CSV_DateField()));
  ComboBox_Valuta->setCurrentText(QString::number(GetTelebanking_CSV_CurrencyField()));
  ComboBox_Bedrag->setCurrentText(QString::number(GetTelebanking_CSV_AmountField()));
  ComboBox_Transactietype->setCurrentText(QString::number(GetTelebanking_CSV_TransactiontypeField()));
  ComboBox_Referentie->setCurrentText(QString::number(GetTelebanking_CSV_ReferenceField()));
  ComboBox_Omschrijving->setCurrentText(QString::number(GetTelebanking_CSV_DescriptionField()));
  CheckBox_BedragInCenten->setChecked(GetTelebanking_CSV_AmountInCents());
  CheckBox_ControlerenOpBedrag->setChecked(GetTelebanking_CSV_AmountControl());
  Scheidingsteken[0]->setFocus();
}

void TTelebankingCSVInstellingenDialoog::cxButton1Click() {
  // A list text that is not a number is stored as 0: that column is not read.
  const auto getal = [](const QComboBox* box) {
    bool ok = false;
    // Spaces around the number are allowed: " 4 " gives 4, while "4a" is no number.
    const int n = box->currentText().trimmed().toInt(&ok);
    return ok ? n : 0;
  };
  // Starts at the semicolon, the same fallback as in FormShow; the loop then takes the position of
  // the checked button.
  int sep = 1;
  for (int i = 0; i < 4; ++i)
    if (Scheidingsteken[i]->isChecked())
      sep = i;
  SetTelebanking_CSV_Separator(sep);
  SetTelebanking_CSV_DateField(getal(ComboBox_Datum));
  SetTelebanking_CSV_CurrencyField(getal(ComboBox_Valuta));
  SetTelebanking_CSV_AmountField(getal(ComboBox_Bedrag));
  SetTelebanking_CSV_TranscationtypeField(getal(ComboBox_Transactietype));
  SetTelebanking_CSV_ReferenceField(getal(ComboBox_Referentie));
  SetTelebanking_CSV_DescriptionField(getal(ComboBox_Omschrijving));
  SetTelebanking_CSV_AmountInCents(CheckBox_BedragInCenten->isChecked());
  SetTelebanking_CSV_AmountControl(CheckBox_ControlerenOpBedrag->isChecked());
  // Closes only after all values have been handed to the settings, so the caller can read the new
  // layout as soon as the dialog returns.
  done(kMrOk);
}

}  // namespace brevanto
