/*
 * Lets the user tick the customers that letters or a mailing go to and hands their numbers back as
 * text. Showing the window turns Selectie into the set aangevinkt_, empties Selectie and opens a
 * paged query; the tick column is not in that query but is calculated per row from the set.
 * Clicks, the space bar and the selection buttons change the set and then refresh the rows and the
 * count. Accepteren writes the set back to Selectie before it closes the window, and hiding drops
 * the query.
 */
#include "relations/D_DocumentSamenvoegen.h"

#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbConnection.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"
#include "platform/ui/U_Presenter.h"
#include "relations/D_KlantenOpCriteriaZoeken.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevanto {

TdlgDocumentSamenvoegen* dlgDocumentSamenvoegen = nullptr;

namespace {

TDbConnection* Verbinding() {
  return DataMod_Ord ? &DataMod_Ord->EDBDatabase.Connection() : nullptr;
}

// Most customer numbers bound in one IN list: 1200 different numbers take three queries, of 500,
// 500 and 200.
constexpr int kStuk = 500;

// Serves twice in showEvent: it decides which columns are visible and in what order. Other fields
// of the statement, such as Number and BTWnr, stay in the data set but hidden.
const char* const kZichtbaar[] = {"Selected", "Trefwoord", "Bedrijfsnaam", "Contactpersoon", "Adres",
                                  "Postcode", "Plaats",    "Land",         "Telefoon",       "EMail"};

}  // namespace

// Street 'Dorpsstraat', number '12' and suffix 'a' give the Adres 'Dorpsstraat 12 a'. The CASE
// parts are needed because joining text with NULL gives NULL, so a missing house number would
// otherwise blank the whole address.
QString TdlgDocumentSamenvoegen::LijstSql(bool mailadresSelectie) {
  // The preferred address as the letters take it: the invoice address, else
  // the postal one; with the mail selection the customer's own columns. The
  // first contact gives the salutations. Each joined row is one row at most,
  // so the customer's number stays a key of the list.
  const QString adres =
      mailadresSelectie
          ? QStringLiteral(
                "k.StraatNummer AS Adres, k.Postcode AS Postcode, k.Plaats AS Plaats, k.Land AS Land, "
                "k.Telefoon AS Telefoon")
          : QStringLiteral(
                "a.Straat || CASE WHEN a.Huisnummer IS NULL OR a.Huisnummer = '' THEN '' ELSE ' ' || a.Huisnummer "
                "END || CASE WHEN a.Huisnrtoevoeging IS NULL OR a.Huisnrtoevoeging = '' THEN '' ELSE ' ' || "
                "a.Huisnrtoevoeging END AS Adres, a.Postcode AS Postcode, a.Plaats AS Plaats, a.Land AS Land, "
                "a.Telefoon AS Telefoon");
  QString sql = QStringLiteral(
                    "SELECT k.Nummer AS Number, k.Trefwoord AS Trefwoord, k.Bedrijfsnaam AS Bedrijfsnaam, "
                    "k.Contactpersoon AS Contactpersoon, %1, k.EMail AS EMail, k.BTWnr AS BTWnr, k.Barcode AS "
                    "Barcode, k.MobieleTelefoon AS MobieleTelefoon, c.Aanhef AS Aanhef, c.Adresaanhef AS "
                    "Adresaanhef FROM Klanten k")
                    .arg(adres);
  // Only the column list of this branch names the alias a, so the two choices must stay in step.
  // The type sorts before Volgorde: an invoice address with Volgorde 2 still beats a postal one
  // with Volgorde 1.
  if (!mailadresSelectie)
    sql += QStringLiteral(
        " LEFT JOIN Adressen a ON a.Nummer = (SELECT x.Nummer FROM Adressen x WHERE x.Relatietype = 'K' AND "
        "x.Relatienummer = k.Nummer AND x.Adrestype IN ('F', 'P') ORDER BY CASE WHEN x.Adrestype = 'F' THEN 0 ELSE "
        "1 END, x.Volgorde, x.Nummer LIMIT 1)");
  // The lower Nummer settles a tie in Volgorde, so the same contact is found each time. A customer
  // without contacts keeps its row.
  sql += QStringLiteral(
      " LEFT JOIN Contactpersonen c ON c.Nummer = (SELECT y.Nummer FROM Contactpersonen y WHERE y.Relatietype = 'K' "
      "AND y.Relatienummer = k.Nummer ORDER BY y.Volgorde, y.Nummer LIMIT 1)");
  return sql;
}

TdlgDocumentSamenvoegen::TdlgDocumentSamenvoegen(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("dlgDocumentSamenvoegen"));
  setWindowTitle(QStringLiteral("Geadresseerden selecteren"));
  if (!dlgDocumentSamenvoegen)
    dlgDocumentSamenvoegen = this;

  GroupBox_Klanten = new QGroupBox(QStringLiteral("Klanten"), this);
  GroupBox_Klanten->setObjectName(QStringLiteral("GroupBox_Klanten"));
  Grid_Klanten = new TcxGridDBTableView(QStringLiteral("Grid_KlantenDBTableView1"), GroupBox_Klanten);
  Grid_Klanten->installEventFilter(this);
  Label_Aantal = new QLabel(GroupBox_Klanten);
  Label_Aantal->setObjectName(QStringLiteral("Label_Aantal"));
  auto* klanten = new QVBoxLayout(GroupBox_Klanten);
  klanten->addWidget(Grid_Klanten, 1);
  klanten->addWidget(Label_Aantal);

  Panel_LosseEmailAdressen = new QGroupBox(QStringLiteral(" Losse e-mail adressen "), this);
  Panel_LosseEmailAdressen->setObjectName(QStringLiteral("Panel_LosseEmailAdressen"));
  Memo_LosseEmailAdressen = new QPlainTextEdit(Panel_LosseEmailAdressen);
  Memo_LosseEmailAdressen->setObjectName(QStringLiteral("Memo_LosseEmailAdressen"));
  Memo_LosseEmailAdressen->setTabChangesFocus(true);
  auto* los = new QVBoxLayout(Panel_LosseEmailAdressen);
  los->addWidget(Memo_LosseEmailAdressen);
  Panel_LosseEmailAdressen->hide();

  const auto knop = [this](const char* tekst, const char* naam) {
    auto* b = new QPushButton(QString::fromUtf8(tekst), this);
    b->setObjectName(QString::fromLatin1(naam));
    // A focused button then does not take Enter away from Accepteren, which is made the default
    // below.
    b->setAutoDefault(false);
    return b;
  };
  Button_AllesSelecteren = knop("&Alles selecteren", "Button_AllesSelecteren");
  Button_NietsSelecteren = knop("&Niets selecteren", "Button_NietsSelecteren");
  Button_Nieuwsbrief = knop("Nieuwsbrief", "Button_Nieuwsbrief");
  Button_Nieuwsbrief->setToolTip(QStringLiteral("Alle nieuwsbrief geabonneerden"));
  Button_OpCriteriaZoeken = knop("Op criteria zoeken", "Button_OpCriteriaZoeken");
  Button_Accepteren = knop("A&ccepteren", "Button_Accepteren");
  Button_Accepteren->setDefault(true);
  Button_Annuleren = knop("A&nnuleren", "Button_Annuleren");

  auto* selecties = new QHBoxLayout;
  for (QPushButton* b : {Button_AllesSelecteren, Button_NietsSelecteren, Button_Nieuwsbrief, Button_OpCriteriaZoeken})
    selecties->addWidget(b);
  selecties->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox_Klanten, 3);
  layout->addWidget(Panel_LosseEmailAdressen, 1);
  layout->addLayout(selecties);
  layout->addLayout(KnoppenRij({Button_Accepteren, Button_Annuleren}));
  setMinimumSize(640, 480);
  resize(900, 620);

  connect(Button_AllesSelecteren, &QPushButton::clicked, this, &TdlgDocumentSamenvoegen::AllesSelecteren);
  connect(Button_NietsSelecteren, &QPushButton::clicked, this, &TdlgDocumentSamenvoegen::NietsSelecteren);
  connect(Button_Nieuwsbrief, &QPushButton::clicked, this, &TdlgDocumentSamenvoegen::Nieuwsbrief);
  connect(Button_OpCriteriaZoeken, &QPushButton::clicked, this, &TdlgDocumentSamenvoegen::OpCriteriaZoeken);
  connect(Button_Accepteren, &QPushButton::clicked, this, &TdlgDocumentSamenvoegen::Accepteren);
  connect(Button_Annuleren, &QPushButton::clicked, this, &QDialog::reject);
  connect(Grid_Klanten, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (!lijst_ || !index.isValid() || Grid_Klanten->FieldOfColumn(index.column()) != QLatin1String("Selected"))
      return;
    // The cursor goes to the clicked row first, because Number is read from the current record.
    if (TDataSetModel* model = Grid_Klanten->Model()) {
      model->SelectRow(index.row());
      Wisselen(lijst_->FieldByName(QStringLiteral("Number")).AsInteger());
    }
  });
}

// lijst_ is destroyed before the base class deletes the child widgets, so the grid must let go of
// the data set here, while both still exist.
TdlgDocumentSamenvoegen::~TdlgDocumentSamenvoegen() {
  Grid_Klanten->SetDataSet(nullptr);
  if (dlgDocumentSamenvoegen == this)
    dlgDocumentSamenvoegen = nullptr;
}

void TdlgDocumentSamenvoegen::showEvent(QShowEvent* event) {
  {
    TBusyCursor bezig;
    // The numbers are copied before Selectie is emptied. Only Accepteren fills it again, which is
    // how a cancel returns nothing.
    QList<int> werk;
    for (const QString& regel : Selectie)
      werk << regel.trimmed().toInt();  // not a number: 0, which is no customer
    Selectie.clear();
    Grid_Klanten->SetDataSet(nullptr);
    lijst_ = std::make_unique<TMBPagedQuery>();
    lijst_->SetStatement(LijstSql(MailadresSelectie));
    lijst_->SetKeyFields({QStringLiteral("Number")});
    lijst_->SetIndexFieldNames(QStringLiteral("Number"));
    // Each row's value is a lookup in aangevinkt_, so a changed tick shows only once its row is
    // calculated anew.
    lijst_->AddCalculatedField(QStringLiteral("Selected"), ftBoolean);
    lijst_->OnCalcFields = [this](TDataSet& ds) {
      ds.FieldByName(QStringLiteral("Selected"))
          .SetAsBoolean(aangevinkt_.contains(ds.FieldByName(QStringLiteral("Number")).AsInteger()));
    };
    aangevinkt_.clear();
    // Done before Open, so that the first rows calculated already find their ticks. The list is
    // not active yet, so the Vernieuwen in this call only sets the count.
    SetAlleNodesChecked(werk);
    lijst_->Open();
    if (lijst_->Active()) {
      Grid_Klanten->SetDataSet(lijst_.get());
      const QStringList velden = Grid_Klanten->ColumnFields();
      for (const QString& veld : velden)
        Grid_Klanten->SetColumnVisible(veld, std::any_of(std::begin(kZichtbaar), std::end(kZichtbaar),
                                                         [&veld](const char* z) { return veld == QLatin1String(z); }));
      // The tick first, then the columns in their order.
      if (auto* kop = Grid_Klanten->horizontalHeader()) {
        // visualIndex is asked anew for each column, since earlier moves shift the others. A field
        // without a column takes no place, so no gap arises.
        int plaats = 0;
        for (const char* z : kZichtbaar) {
          const int kolom = Grid_Klanten->ColumnOfField(QString::fromLatin1(z));
          if (kolom >= 0)
            kop->moveSection(kop->visualIndex(kolom), plaats++);
        }
      }
      Grid_Klanten->SetColumnCaption(QStringLiteral("Selected"), QString());
      Grid_Klanten->SetColumnCaption(QStringLiteral("EMail"), WoordSnelVertalen(QStringLiteral("E-mail")));
    }
    GroupBox_Klanten->setTitle(WoordSnelVertalen(QStringLiteral("Klanten")));
    Panel_LosseEmailAdressen->setVisible(LosseEmailAdressen);
    AantalBijwerken();
  }
  QDialog::showEvent(event);
  Grid_Klanten->setFocus();
}

// The grid lets go of the query before it is destroyed. The ticks stay in aangevinkt_ until the
// next show clears them.
void TdlgDocumentSamenvoegen::hideEvent(QHideEvent* event) {
  Grid_Klanten->SetDataSet(nullptr);
  lijst_.reset();
  QDialog::hideEvent(event);
}

bool TdlgDocumentSamenvoegen::eventFilter(QObject* object, QEvent* event) {
  // Space ticks or unticks the current customer.
  if (object == Grid_Klanten && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && lijst_ && lijst_->Active() && !lijst_->IsEmpty()) {
    Wisselen(lijst_->FieldByName(QStringLiteral("Number")).AsInteger());
    // True ends the event here, so the grid does not handle this space as well.
    return true;
  }
  return QDialog::eventFilter(object, event);
}

// Drops numbers that have no record in Klanten, such as the 0 from unreadable text. The result has
// no promised order, and without a connection it is empty, so nothing gets ticked.
QList<int> TdlgDocumentSamenvoegen::BestaandeKlanten(const QList<int>& nummers) {
  QList<int> bestaand;
  TDbConnection* db = Verbinding();
  if (!db)
    return bestaand;
  QList<int> uniek = nummers;
  // std::unique drops only neighbouring duplicates, hence the sort: 7, 3, 7 becomes 3, 7.
  std::sort(uniek.begin(), uniek.end());
  uniek.erase(std::unique(uniek.begin(), uniek.end()), uniek.end());
  for (qsizetype i = 0; i < uniek.size(); i += kStuk) {
    QStringList vragen;
    QList<TDbValue> waarden;
    for (qsizetype j = i; j < std::min(uniek.size(), i + kStuk); ++j) {
      vragen << QStringLiteral("?");
      waarden << uniek[j];
    }
    for (const auto& r :
         db->Execute(
               QStringLiteral("SELECT Nummer FROM Klanten WHERE Nummer IN (%1)").arg(vragen.join(QStringLiteral(", "))),
               waarden)
             .rows)
      bestaand << static_cast<int>(r[0].ToInt64());
  }
  return bestaand;
}

// The numbers pass BestaandeKlanten first, because one that matches no customer would still be
// counted in the label and returned by Accepteren.
void TdlgDocumentSamenvoegen::SetAlleNodesChecked(const QList<int>& nummers) {
  TBusyCursor bezig;
  for (const int n : BestaandeKlanten(nummers))
    aangevinkt_.insert(n);
  Vernieuwen();
}

void TdlgDocumentSamenvoegen::SetAlleNodesChecked(const QStringList& nummers) {
  QList<int> n;
  for (const QString& s : nummers)
    n << s.trimmed().toInt();
  SetAlleNodesChecked(n);
}

// Used after a change to many ticks: Refresh has Selected calculated again, and the list returns
// to its first customer. While the list is closed only the count is updated.
void TdlgDocumentSamenvoegen::Vernieuwen() {
  if (lijst_ && lijst_->Active()) {
    lijst_->Refresh();
    lijst_->First();
  }
  AantalBijwerken();
}

// Reads the numbers from the table and not from the grid, whose query is paged. The set is emptied
// only when there is a connection, so without one the ticks stay.
void TdlgDocumentSamenvoegen::AllesSelecteren() {
  if (TDbConnection* db = Verbinding()) {
    TBusyCursor bezig;
    aangevinkt_.clear();
    for (const auto& r : db->Execute(QStringLiteral("SELECT Nummer FROM Klanten")).rows)
      aangevinkt_.insert(static_cast<int>(r[0].ToInt64()));
  }
  Vernieuwen();
  Grid_Klanten->setFocus();
}

void TdlgDocumentSamenvoegen::NietsSelecteren() {
  aangevinkt_.clear();
  Vernieuwen();
  Grid_Klanten->setFocus();
}

// Replaces the ticks instead of adding to them: with 4 and 9 ticked and 9 and 12 subscribed, 9 and
// 12 remain.
void TdlgDocumentSamenvoegen::Nieuwsbrief() {
  if (TDbConnection* db = Verbinding()) {
    TBusyCursor bezig;
    aangevinkt_.clear();
    for (const auto& r : db->Execute(QStringLiteral("SELECT Nummer FROM Klanten WHERE Nieuwsbrief = ?"), {true}).rows)
      aangevinkt_.insert(static_cast<int>(r[0].ToInt64()));
  }
  Vernieuwen();
}

void TdlgDocumentSamenvoegen::OpCriteriaZoeken() {
  TKlantenOpCriteriaZoekenVenster zoeken(this);
  zoeken.DocumentSamenvoegenDialoog = true;
  // Adds to the ticks already set. Capturing this is possible because the search window is a local
  // that ends before this window does.
  zoeken.BijAccepterenAanvinken = [this](const QList<int>& nummers) { SetAlleNodesChecked(nummers); };
  Presenter().ShowModalForm(zoeken);
  AantalBijwerken();
}

void TdlgDocumentSamenvoegen::Wisselen(int nummer) {
  // remove tells whether the number was there: a ticked 17 is taken out, an unticked 17 is not
  // found and so is inserted.
  if (!aangevinkt_.remove(nummer))
    aangevinkt_.insert(nummer);
  // One row is enough here, and unlike Vernieuwen this does not jump to the first customer.
  if (lijst_ && lijst_->Active())
    lijst_->RefreshRow({nummer});
  AantalBijwerken();
}

void TdlgDocumentSamenvoegen::AantalBijwerken() {
  Label_Aantal->setText(WoordSnelVertalen(QStringLiteral("Aantal selecties")) + QStringLiteral(": ") +
                        QString::number(aangevinkt_.size()));
}

void TdlgDocumentSamenvoegen::Accepteren() {
  // The list is ordered by number: the ticked numbers in that order.
  QList<int> nummers(aangevinkt_.begin(), aangevinkt_.end());
  // A QSet has no fixed order. Sorting as numbers puts 9 before 10, where sorting the texts would
  // put 10 first.
  std::sort(nummers.begin(), nummers.end());
  Selectie.clear();
  for (const int n : nummers)
    Selectie << QString::number(n);
  // Comes last, since it closes the window and the caller then reads Selectie.
  accept();
}

}  // namespace brevanto
