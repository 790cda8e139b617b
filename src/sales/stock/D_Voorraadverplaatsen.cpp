/*
 * Moves stock between locations, either one row or part of it, or everything at one location, and
 * holds the window that asks for it. The constructor only builds the controls and fills both
 * location lists; the first show reads the window's tag and the current records and sets the
 * fields for that mode. Accepting reads the tag again and either hands the one row to the stock
 * module or runs the whole-location loop under a progress window. Both ways end in the same
 * MoveStockToOtherLocation call, which takes the article, both locations, the quantity and the
 * best-before date.
 */
#include "sales/stock/D_Voorraadverplaatsen.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DbConnection.h"
#include "platform/ui/U_KnoppenRij.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "sales/stock/U_VoorraadModules.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace brevanto {

namespace {

// The rows of a whole-location move are read this many at a time.
constexpr int kPagina = 200;

// The decimals a quantity needs (at most the four stock keeps).
int Decimalen(Currency c) {
  // The raw value counts ten-thousandths, so each trailing zero is a decimal that is not needed:
  // 1.5 is 15000, loses three zeros and needs 1 decimal; 12 is 120000 and needs none. Zero stops
  // at 0 through the loop's own bound.
  std::int64_t raw = std::llabs(c.Raw());
  int decimalen = 4;
  while (decimalen > 0 && raw % 10 == 0) {
    raw /= 10;
    --decimalen;
  }
  return decimalen;
}

// Holds the bare description beside the location number, because the text shown in the list may
// have the code added to it.
constexpr int kOmschrijvingRol = Qt::UserRole + 1;

}  // namespace

rLocatieVerplaatst VoorraadVanLocatieVerplaatsen(int van, int naar, const std::function<bool(int)>& verder) {
  rLocatieVerplaatst r;
  // Without this the loop would book every row from the location to itself.
  if (van == naar)
    return r;
  TDbConnection& db = VoorraadDataMod().EDBDatabase.Connection();
  TDataMod_Mut& mut = VoorraadMutaties();
  // Counted once, before the first move, and used only for the percentage; the loop ends on an
  // empty page, not on this count.
  const qint64 totaal =
      db.Execute(QStringLiteral("SELECT COUNT(*) FROM artikelvoorraad WHERE locatie = ?"), {van}).Scalar().ToInt64();
  // Starts below every key an int can hold, so that negative article numbers are read too.
  qint64 artikel = std::numeric_limits<int>::min();
  qint64 nummer = std::numeric_limits<int>::min();
  int gedaan = 0;
  for (;;) {
    // Pages go on from the last key read, not from an offset: moved rows leave this location, and
    // an offset would then skip rows that still have to move. After article 12, row 3, the next
    // page starts at a later row of article 12 or at the next article. A row that stays behind is
    // not read twice, so the loop ends.
    const TDbResult pagina = db.Execute(
        QStringLiteral("SELECT artikelnr, nummer, aantal, tht FROM artikelvoorraad WHERE locatie = ? AND "
                       "(artikelnr > ? OR (artikelnr = ? AND nummer > ?)) ORDER BY artikelnr, nummer LIMIT %1")
            .arg(kPagina),
        {van, artikel, artikel, nummer});
    if (pagina.IsEmpty())
      break;
    for (const TDbRow& rij : pagina.rows) {
      artikel = rij[0].ToInt64();
      nummer = rij[1].ToInt64();
      const QDateTime tht = rij[3].IsNull() ? QDateTime() : rij[3].ToDateTime();
      // The row goes whole, with its own best-before date, or an invalid one when it has none. An
      // exception from here passes on to the caller, with the earlier rows already moved.
      mut.MoveStockToOtherLocation(static_cast<int>(artikel), van, naar, VoorraadAantal(rij[2]), tht);
      ++r.rijen;
      ++gedaan;
      // Rows added during the run can make the number done exceed the first count; taking the
      // larger keeps the percentage at 100 or below and the divisor above 0.
      const qint64 noemer = std::max<qint64>(totaal, gedaan);
      // Whole-number rounding to the nearest percent: 1 of 3 gives 203 / 6 = 33, 2 of 3 gives 403
      // / 6 = 67. Without a callback the loop runs to its end.
      if (verder && !verder(static_cast<int>((gedaan * 200 + noemer) / (2 * noemer)))) {
        r.gestopt = true;
        return r;
      }
    }
  }
  return r;
}

TVoorraadverplaatsenDialoog::TVoorraadverplaatsenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("VoorraadverplaatsenDialoog"));
  setWindowTitle(QStringLiteral("Voorraad verplaatsen"));
  setMinimumWidth(380);

  Label_Artikel = new QLabel(this);
  Label_Artikel->setObjectName(QStringLiteral("Label_Artikel"));
  QFont vet = Label_Artikel->font();
  vet.setBold(true);
  Label_Artikel->setFont(vet);
  Label_Artikel->setWordWrap(true);

  auto* velden = new QFormLayout();
  Label_Aantal = new QLabel(QStringLiteral("Aantal:"), this);
  Label_Aantal->setObjectName(QStringLiteral("Label_Aantal"));
  SpinEdit_Aantal = new QDoubleSpinBox(this);
  SpinEdit_Aantal->setObjectName(QStringLiteral("SpinEdit_Aantal"));
  SpinEdit_Aantal->setDecimals(0);
  // Only 0 fits until showEvent finds a stock row and widens the range.
  SpinEdit_Aantal->setRange(0, 0);
  velden->addRow(Label_Aantal, SpinEdit_Aantal);
  LookupComboBox_VanLocatie = new QComboBox(this);
  LookupComboBox_VanLocatie->setObjectName(QStringLiteral("LookupComboBox_VanLocatie"));
  LookupComboBox_NaarLocatie = new QComboBox(this);
  LookupComboBox_NaarLocatie->setObjectName(QStringLiteral("LookupComboBox_NaarLocatie"));
  for (QComboBox* lijst : {LookupComboBox_VanLocatie, LookupComboBox_NaarLocatie}) {
    lijst->setEditable(false);
    lijst->setMinimumContentsLength(24);
    LocatiesVullen(lijst);
  }
  velden->addRow(new QLabel(QStringLiteral("Van locatie:"), this), LookupComboBox_VanLocatie);
  velden->addRow(new QLabel(QStringLiteral("Naar locatie:"), this), LookupComboBox_NaarLocatie);

  Button_Accepeteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  Button_Accepeteren->setObjectName(QStringLiteral("Button_Accepeteren"));
  // In a dialog an auto-default button becomes the default once it has the focus, and Enter would
  // then press it.
  Button_Accepeteren->setAutoDefault(false);
  Button_Annuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button_Annuleren->setObjectName(QStringLiteral("Button_Annuleren"));
  // Enter does not move stock by accident.
  Button_Annuleren->setDefault(true);
  connect(Button_Accepeteren, &QPushButton::clicked, this, &TVoorraadverplaatsenDialoog::Button_AccepeterenClick);
  connect(Button_Annuleren, &QPushButton::clicked, this, [this] { done(kMrCancel); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label_Artikel);
  layout->addLayout(velden);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({Button_Annuleren, Button_Accepeteren}));
}

// Without a connection the list stays empty, and GekozenLocatie then gives -1.
void TVoorraadverplaatsenDialoog::LocatiesVullen(QComboBox* lijst) {
  lijst->clear();
  if (!DataMod_Ord || !DataMod_Ord->EDBDatabase.Connected())
    return;
  // The locations are the administration's short lookup list.
  const TDbResult r = DataMod_Ord->EDBDatabase.Connection().Execute(
      QStringLiteral("SELECT Locatienr, Omschrijving, Code FROM Locatie ORDER BY Omschrijving, Locatienr"));
  for (const TDbRow& rij : r.rows) {
    const QString omschrijving = rij[1].ToText();
    const QString code = rij[2].ToText();
    // Description "Stelling 1" with code "S1" shows as "Stelling 1  (S1)". The number is stored as
    // qint64, the type LocatieKiezen searches with.
    lijst->addItem(code.isEmpty() ? omschrijving : omschrijving + QStringLiteral("  (") + code + QLatin1Char(')'),
                   QVariant::fromValue<qint64>(rij[0].ToInt64()));
    lijst->setItemData(lijst->count() - 1, omschrijving, kOmschrijvingRol);
  }
}

int TVoorraadverplaatsenDialoog::GekozenLocatie(const QComboBox* lijst) {
  return lijst->currentIndex() < 0 ? -1 : static_cast<int>(lijst->currentData().toLongLong());
}

// A number that is not in the list, such as -1 for none, falls back to the first entry; only an
// empty list is left without a selection.
void TVoorraadverplaatsenDialoog::LocatieKiezen(QComboBox* lijst, int locatie) {
  const int index = lijst->findData(QVariant::fromValue<qint64>(locatie));
  lijst->setCurrentIndex(index >= 0 ? index : (lijst->count() > 0 ? 0 : -1));
}

Currency TVoorraadverplaatsenDialoog::Aantal() const {
  return Currency::FromDouble(SpinEdit_Aantal->value());
}

void TVoorraadverplaatsenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The fields are set at the first show only, so that hiding and showing the window again keeps
  // what the user has entered.
  if (getoond_)
    return;
  getoond_ = true;
  TDataMod_Ord* dm = DataMod_Ord;
  if (FormTag(*this) == kVerplaatsLocatie) {
    Label_Artikel->setText(WoordSnelVertalen(QStringLiteral("Alle artikelen")));
    Label_Aantal->setVisible(false);
    SpinEdit_Aantal->setVisible(false);
    TMBTable* locaties = dm ? dm->Locatie_Table : nullptr;
    // Both lists start at the current location, so accepting without a choice moves nothing.
    const int huidig = locaties && locaties->Active() && !locaties->IsEmpty()
                           ? locaties->FieldByName(QStringLiteral("Locatienr")).AsInteger()
                           : -1;
    LocatieKiezen(LookupComboBox_VanLocatie, huidig);
    LocatieKiezen(LookupComboBox_NaarLocatie, huidig);
    LookupComboBox_VanLocatie->setFocus();
    return;
  }
  TMBTable* artikelen = dm ? dm->Artikels_Table : nullptr;
  if (artikelen && artikelen->Active() && !artikelen->IsEmpty())
    Label_Artikel->setText(artikelen->FieldByName(QStringLiteral("Omschrijving")).AsString() + QLatin1Char(' ') +
                           artikelen->FieldByName(QStringLiteral("Maat")).AsString());
  TMBTable* rijen = dm ? dm->artikelvoorraad_Table : nullptr;
  if (rijen && rijen->Active() && !rijen->IsEmpty()) {
    const Currency aantal = rijen->FieldByName(QStringLiteral("aantal")).AsCurrency();
    const double waarde = aantal.ToDouble();
    // The decimals come before the range and the value, because the spin box rounds both to the
    // decimals it has: at 0 decimals, 1.25 would become 1. The range comes before the value, which
    // would otherwise be held at 0.
    SpinEdit_Aantal->setDecimals(Decimalen(aantal));
    // Never more than the row holds, and on its side of zero.
    SpinEdit_Aantal->setRange(std::min(0.0, waarde), std::max(0.0, waarde));
    SpinEdit_Aantal->setValue(waarde);
    const TField& locatie = rijen->FieldByName(QStringLiteral("locatie"));
    LocatieKiezen(LookupComboBox_VanLocatie, locatie.IsNull() ? -1 : locatie.AsInteger());
    LocatieKiezen(LookupComboBox_NaarLocatie, locatie.IsNull() ? -1 : locatie.AsInteger());
  }
  // The source is the row's own place.
  LookupComboBox_VanLocatie->setEnabled(false);
  SpinEdit_Aantal->setFocus();
  SpinEdit_Aantal->selectAll();
}

// In both modes the window closes with kMrOk even when there was nothing to move; only answering
// no to the question keeps it open.
void TVoorraadverplaatsenDialoog::Button_AccepeterenClick() {
  TDataMod_Ord& dm = VoorraadDataMod();
  const int van = GekozenLocatie(LookupComboBox_VanLocatie);
  const int naar = GekozenLocatie(LookupComboBox_NaarLocatie);
  if (FormTag(*this) == kVerplaatsLocatie) {
    // -1 means that a list has no selection.
    if (van >= 0 && naar >= 0 && van != naar) {
      if (ShowMessageDialog(windowTitle(), 31110, LookupComboBox_VanLocatie->currentData(kOmschrijvingRol).toString(),
                            LookupComboBox_NaarLocatie->currentData(kOmschrijvingRol).toString(), kMsgJaNee) != kMrYes)
        return;
      const TVordering vordering(-1, QString(), QString(), true);
      VorderingMeetbaar();
      // Shows the progress after each row and then asks whether the progress window was closed;
      // closing it stops the move after the row just done.
      VoorraadVanLocatieVerplaatsen(van, naar, [](int procent) {
        VorderingZetten(procent, QString());
        return !VorderingGesloten();
      });
    }
    done(kMrOk);
    return;
  }
  TMBTable* rijen = dm.artikelvoorraad_Table;
  // The row is read from the table again here; only the quantity and the locations come from the
  // window. A quantity below the row's own moves just that part.
  if (rijen && rijen->Active() && !rijen->IsEmpty() && naar >= 0) {
    const TBusyCursor busy;
    const TField& tht = rijen->FieldByName(QStringLiteral("tht"));
    VoorraadMutaties().MoveStockToOtherLocation(rijen->FieldByName(QStringLiteral("artikelnr")).AsInteger(), van, naar,
                                                Aantal(), tht.IsNull() ? QDateTime() : tht.AsDateTime());
  }
  done(kMrOk);
}

}  // namespace brevanto
