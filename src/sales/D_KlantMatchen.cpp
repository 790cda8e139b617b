/*
 * Looks up the customers that resemble an order's buyer and makes the one the user picks the data
 * module's current customer. The caller fills the four search values before showing the window;
 * each show starts a timer, and its run builds the condition, opens the query behind the grid and
 * closes with Cancel when no row comes back. Accepting, by button or double click, passes the
 * chosen number to the data module and closes with OK. Each way of closing ends in done, which
 * stops the timer.
 */
#include "sales/D_KlantMatchen.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DbText.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace brevanto {

namespace {

// The upper-casing covers the pattern only. The "%" signs are added after EscapeLike has run, so
// they stay wildcards while those inside the value do not.
QString Patroon(const QString& waarde) {
  return QStringLiteral("%") + EscapeLike(waarde.toUpper()) + QStringLiteral("%");
}

const char* const kKolommen[] = {"Trefwoord", "Bedrijfsnaam", "Contactpersoon", "StraatNummer", "Postcode",
                                 "Plaats",    "Land",         "Telefoon",       "EMail"};

}  // namespace

rKlantMatchVoorwaarde KlantMatchenVoorwaarde(const QString& adres, const QString& postcode, const QString& telefoon,
                                             const QString& email) {
  rKlantMatchVoorwaarde v;
  QStringList groepen;
  QString a = adres, p = postcode, t = telefoon, e = email;
  // Works on the current state of a, p, t and e, so each call records one stage of the stripping.
  // The values are appended in the order of the question marks, and a new condition must keep that
  // order in both lists.
  const auto groep = [&] {
    QStringList delen{QStringLiteral("StraatNummer LIKE ? ESCAPE '\\'"), QStringLiteral("Postcode LIKE ? ESCAPE '\\'")};
    v.waarden << Patroon(a) << Patroon(p);
    // Tested again in each group: a phone of just "-" counts in the first two groups and drops out
    // once the "-" has been removed.
    if (!t.isEmpty()) {
      delen << QStringLiteral("Telefoon LIKE ? ESCAPE '\\'");
      v.waarden << Patroon(t);
    }
    if (!e.isEmpty()) {
      delen << QStringLiteral("EMail LIKE ? ESCAPE '\\'");
      v.waarden << Patroon(e);
    }
    groepen << QStringLiteral("(") + delen.join(QStringLiteral(" OR ")) + QStringLiteral(")");
  };
  groep();
  // The removals add up. Phone "06-12 34" is searched as "06-12 34", then "06-1234" without the
  // space, then "061234" without the dash as well.
  for (const QChar teken : {QChar(u' '), QChar(u'-'), QChar(u'/'), QChar(u'\\'), QChar(u'('), QChar(u')')}) {
    for (QString* s : {&a, &p, &t, &e})
      s->remove(teken);
    groep();
  }
  v.sql = groepen.join(QStringLiteral(" OR "));
  return v;
}

TKlantMatchenDialoog::TKlantMatchenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("KlantMatchenDialoog"));
  setWindowTitle(QStringLiteral("Klant matchen"));
  Label1 = new QLabel(QStringLiteral("Mogelijk heeft een van de onderstaande klanten de bestelling geplaatst. "
                                     "Selecteer de klant en kies Accepteren, of kies Annuleren."),
                      this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  // Made before the grid, because the view is given a pointer to it.
  Query_Klanten = std::make_unique<TMBPagedQuery>(DataMod_Ord ? &DataMod_Ord->EDBDatabase : nullptr);
  Grid = new TbrcxGrid(QStringLiteral("Grid_Klanten"), this);
  GridView = Grid->AddView(QStringLiteral("Grid_KlantenDBTableView1"), Query_Klanten.get());
  GridView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridView->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridView->setSelectionMode(QAbstractItemView::SingleSelection);
  GridView->setTabKeyNavigation(false);
  Button_Accepteren = DialoogKnop(QStringLiteral("A&ccepteren"), "Button_Accepteren", this, true);
  Button_Annuleren = DialoogKnop(QStringLiteral("A&nnuleren"), "Button_Annuleren", this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(Grid, 1);
  layout->addLayout(KnoppenRij({Button_Accepteren, Button_Annuleren}));
  setMinimumSize(560, 300);
  resize(760, 380);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setSingleShot(true);
  Timer1->setInterval(250);
  connect(Timer1, &QTimer::timeout, this, &TKlantMatchenDialoog::Timer1Timer);
  connect(Button_Accepteren, &QPushButton::clicked, this, &TKlantMatchenDialoog::Button_AccepterenClick);
  connect(Button_Annuleren, &QPushButton::clicked, this, &TKlantMatchenDialoog::reject);
  connect(GridView, &QAbstractItemView::doubleClicked, this, &TKlantMatchenDialoog::Button_AccepterenClick);
}

// Members are destroyed before the QWidget base deletes the child widgets, so without this delete
// the query would be gone while the grid still pointed to it.
TKlantMatchenDialoog::~TKlantMatchenDialoog() {
  // The grid lets go of the list before the list goes.
  delete Grid;
  Grid = nullptr;
}

void TKlantMatchenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!verplaatst_) {
    // Out of the way of the window that asked, whose data the user compares.
    verplaatst_ = true;
    move(x(), y() + height() / 2);
  }
  GridView->setFocus();
  // The search runs from the event loop after the show, not inside it, and again at each later
  // show.
  Timer1->start();
}

void TKlantMatchenDialoog::Timer1Timer() {
  Timer1->stop();
  if (!isVisible())
    return;
  const rKlantMatchVoorwaarde v = KlantMatchenVoorwaarde(Adres, Postcode, Telefoon, EMail);
  QStringList kolommen{QStringLiteral("Nummer")};
  for (const char* k : kKolommen)
    kolommen << QString::fromLatin1(k);
  {
    TBusyCursor busy;
    if (Query_Klanten->Active())
      Query_Klanten->Close();
    // The two-argument arg fills both places in one pass, and the search values travel separately
    // as bound values in v.waarden.
    Query_Klanten->SetStatement(
        QStringLiteral("SELECT %1 FROM Klanten WHERE %2").arg(kolommen.join(QStringLiteral(", ")), v.sql), v.waarden);
    Query_Klanten->SetKeyFields({QStringLiteral("Nummer")});
    Query_Klanten->SetIndexFieldNames(QStringLiteral("Bedrijfsnaam;Nummer"));
    Query_Klanten->Open();
  }
  if (!Query_Klanten->Active() || Query_Klanten->IsEmpty()) {
    done(kMrCancel);
    return;
  }
  GridView->SetColumnVisible(QStringLiteral("Nummer"), false);
  GridView->SetColumnCaption(QStringLiteral("StraatNummer"), QStringLiteral("Straat + nummer"));
  GridView->SetColumnCaption(QStringLiteral("EMail"), QStringLiteral("E-mail"));
  GridView->setFocus();
}

void TKlantMatchenDialoog::Button_AccepterenClick() {
  if (!Query_Klanten->Active() || Query_Klanten->IsEmpty() || !DataMod_Ord)
    return;
  // The number is read before the data module is touched, and the row is known to exist from the
  // test above.
  const int nummer = Query_Klanten->FieldByName(QStringLiteral("Nummer")).AsInteger();
  DataMod_Ord->KlantenZoekFilterUitschakelen();
  DataMod_Ord->Klant_Vinden(nummer);
  Delay(50, true);
  done(kMrOk);
}

void TKlantMatchenDialoog::done(int result) {
  // A run still pending does nothing once the window closes.
  Timer1->stop();
  QDialog::done(result);
}

// Answers kMrCancel in place of the Rejected that QDialog's own reject would give.
void TKlantMatchenDialoog::reject() {
  done(kMrCancel);
}

}  // namespace brevanto
