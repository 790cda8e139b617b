/*
 * Changes, prices, removes and annotates the current line of the open till sale, and steps through
 * or searches the sales. One object creates all the actions with their shortcuts, and a data link
 * on the lines dataset keeps the line actions enabled only while there is a line on a till page. A
 * line command checks for a line, asks for input if it needs any, and then writes inside a wrapper
 * that turns a failure into a message. As a window can move the current line, commands that open
 * one remember the line's number and look it up again before writing. The screen is refreshed
 * after a change.
 */
#include "till/U_KassaRegelCommandos.h"

#include "catalogue/U_Prijs.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_GetalIngeven.h"
#include "foundation/D_TekstIngeven.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_Presenter.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/services/U_CentralModule.h"
#include "till/U_Hoofdcassiere.h"
#include "till/U_KassaInvoer.h"
#include "till/U_KassaInvoerMeldingen.h"
#include "till/U_KassaSchermen.h"
#include "till/U_KassaWachtrij.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedWidget>

#include <optional>

namespace brevanto {

namespace {

TDataMod_Ord* Dm() {
  return DataMod_Ord;
}

// The line commands act only on a till page: the same keys elsewhere in the
// window must not touch the sales page's lines.
bool OpKassaPagina() {
  // Without a main window there is no page to ask for, so the commands are not held back.
  if (!Hoofdscherm)
    return true;
  const QString nu = Hoofdscherm->ActievePagina();
  return nu == QLatin1String("TabSheet_Kassa") || nu == QLatin1String("TabSheet_Kassa2");
}

// The guard of the line commands: once it gives true, the data module and its open lines dataset
// exist, and the code after it uses both without further tests.
bool HeeftRegel() {
  if (!OpKassaPagina())
    return false;
  TDataMod_Ord* dm = Dm();
  if (!dm || !dm->Verkoop_Table || !dm->Verkoop_Table->Active())
    return false;
  TMBTable& r = *dm->Verkoop_Table;
  // Both ends at once means an empty dataset; on a single line at most one of them need hold.
  return !(r.Bof() && r.Eof());
}

void Verversen() {
  if (Hoofdscherm)
    Hoofdscherm->KassaVerkoopVerversen();
}

void BarcodeVeldFocussen() {
  if (Hoofdscherm)
    Hoofdscherm->KassaBarcodeVeldFocussen();
}

// Needs HeeftRegel to have given true just before: neither the data module nor the current line is
// checked here.
Currency RegelAantal() {
  return Dm()->Verkoop_Table->FieldByName(QStringLiteral("Aantal")).AsCurrency();
}

// Expects the line to be the current one. The old quantity goes along with the new, so a caller
// must pass the value the line really had.
void AantalZetten(Currency oud, Currency nieuw) {
  Dm()->Verkoop_AantalVeranderen(oud.ToDouble(), nieuw.ToDouble(), false, false);
  Verversen();
}

// The number entry window with that caption and text; the typed text after
// OK, nothing after Cancel. The window is freed on every path.
std::optional<QString> GetalVragen(const QString& caption, const QString& tekst) {
  // Runs on Cancel, on OK and on an exception alike. The returned text is built before this
  // destructor runs, so it does not depend on the freed window.
  struct rVrij {
    ~rVrij() {
      delete GetalIngeven_Dialoog;
      GetalIngeven_Dialoog = nullptr;
    }
  } vrij;
  CreateDialogForm(GetalIngeven_Dialoog, /*freeAfter=*/true, /*ownedByApplication=*/false);
  GetalIngeven_Dialoog->Voorbereiden(caption, tekst);
  // The pointer is tested again because the window may be gone by the time the modal loop ends.
  if (ShowDialogModal(GetalIngeven_Dialoog, false) != QDialog::Accepted || !GetalIngeven_Dialoog)
    return std::nullopt;
  return GetalIngeven_Dialoog->dxCalcDisplay1->text();
}

// A typed number: nothing (and the cashier told) when it is too large; the
// old value when it is no number.
std::optional<Currency> GetalLezen(const QString& tekst, Currency oud) {
  Currency waarde;
  // Only a number that is too large is singled out here. A text that is no number comes back as
  // the old value, which Aantal then treats as no change.
  if (GetalIngevenLezen(tekst, oud, waarde) == glTeGroot) {
    // At most 40 characters of the entry go into the message, so a long text cannot stretch it.
    ShowMessageDialog(QString(), kMsgGetalTeGroot, tekst.trimmed().left(40), QString(), kMsgWaarschuwing);
    return std::nullopt;
  }
  return waarde;
}

// A line change that fails leaves the line as it was and says why.
void RegelWijzigen(const std::function<void()>& werk) {
  // Callers put the whole change in the step, including the look-up of the line, so an error in
  // any part of it ends here and not in the event loop. An exception not derived from
  // std::exception still passes through.
  try {
    werk();
  } catch (const EAbort&) {
    // Refused quietly: its own message was shown.
  } catch (const std::exception& fout) {
    // A half-made edit or insert is dropped before the message opens; otherwise the dataset would
    // stay in edit state and a later post could still write it.
    TMBTable& r = *Dm()->Verkoop_Table;
    if (r.State() == dsEdit || r.State() == dsInsert)
      r.Cancel();
    ShowMessageDialog(QString(), kMsgRegelNietGewijzigd, QString::fromUtf8(fout.what()), QString(), kMsgWaarschuwing);
  }
}

QColor KleurGevonden(bool kassa2) {
  return kassa2 ? QColor(192, 220, 192) : QColor(0, 128, 0);
}

// The colour's name is also kept as a property on the field, because VeldNormaal reads that to
// know whether there is anything to undo. Palette and property must change together.
void VeldKleuren(QLineEdit* veld, const QColor& kleur) {
  QPalette p = veld->palette();
  p.setColor(QPalette::Base, kleur);
  veld->setPalette(p);
  veld->setProperty("ZoekKleur", kleur.isValid() ? kleur.name() : QString());
}

// Called on every focus change and ordinary key, so a field without a search colour returns at
// once. An empty palette gives the field its inherited colours back.
void VeldNormaal(QLineEdit* veld) {
  if (veld->property("ZoekKleur").toString().isEmpty())
    return;
  veld->setPalette(QPalette());
  veld->setProperty("ZoekKleur", QString());
}

// Until the sales-handling window is built, its picklist command.
void VerkoophandelingPicklijsten() {
  BR_NOT_BUILT_YET("TVerkoophandelingDialoog.Action_Verkopen_Picklijsten");
}

}  // namespace

// Makes the text that fills the number window: with a comma as the user's separator, 2.5 becomes
// "2,5".
QString KassaAantalTekst(Currency aantal) {
  return aantal.ToText().replace(QLatin1Char('.'), UserFormatSettings().DecimalSeparator);
}

// Two decimals are shown even for whole amounts, and thousands are grouped: 1234.5 becomes
// "1.234,50" with a point for thousands and a comma for decimals.
QString KassaPrijsTekst(Currency prijs) {
  return FormatFloat(u"#,##0.00", prijs, UserFormatSettings());
}

// Follows the sale's lines: the line commands are enabled while it has one.
class TKassaRegelCommandos::TRegelLink : public TDataLink {
 public:
  explicit TRegelLink(TKassaRegelCommandos& c) : c_(c) {}
  // Unregisters first, so the dataset does not keep a pointer to a link that no longer exists.
  ~TRegelLink() override {
    if (ds_)
      ds_->RemoveLink(this);
  }
  // Moves the link to another dataset, or only detaches it for null. Bijwerken calls this on each
  // update, also from the link's own notifications, so the same dataset must return at once
  // without registering again.
  void Volgen(TDataSet* ds) {
    if (ds == ds_)
      return;
    if (ds_)
      ds_->RemoveLink(this);
    ds_ = ds;
    if (ds_)
      ds_->AddLink(this);
  }
  void ActiveChanged(TDataSet&) override { c_.Bijwerken(); }
  void DataSetChanged(TDataSet&) override { c_.Bijwerken(); }
  void RecordWritten(TDataSet&, const TDbRow&, const TDbRow*) override { c_.Bijwerken(); }
  void DataSetScrolled(TDataSet&) override { c_.Bijwerken(); }
  // Only the pointer is forgotten: the dataset is on its way out, and the destructor must not call
  // RemoveLink on it later.
  void DataSetDestroyed(TDataSet&) override { ds_ = nullptr; }

 private:
  TKassaRegelCommandos& c_;
  TDataSet* ds_ = nullptr;
};

TKassaRegelCommandos::TKassaRegelCommandos(QWidget* eigenaar)
    : QObject(eigenaar), link_(std::make_unique<TRegelLink>(*this)), eigenaar_(eigenaar) {
  setObjectName(QStringLiteral("KassaRegelCommandos"));
  const auto w = [](const char* woord) { return WoordSnelVertalen(QString::fromUtf8(woord)); };
  Action_Kassa_Meer = Maak("Action_Kassa_Meer", w("Meer"), w("Meer") + QStringLiteral(" Ctrl+F10"),
                           QStringLiteral("Ctrl+F10"), &TKassaRegelCommandos::Meer);
  Action_Kassa_Minder = Maak("Action_Kassa_Minder", w("Minder"), w("Minder") + QStringLiteral(" Ctrl+F11"),
                             QStringLiteral("Ctrl+F11"), &TKassaRegelCommandos::Minder);
  // Text and hint are swapped compared with Meer and Minder: the button shows the key and the hint
  // the word. Action_Kassa_Extra does the same.
  Action_Kassa_Aantal = Maak("Action_Kassa_Aantal", QStringLiteral("Ctrl+F5"), w("Aantal"), QStringLiteral("Ctrl+F5"),
                             &TKassaRegelCommandos::Aantal);
  Action_Kassa_Prijs = Maak("Action_Kassa_Prijs", w("Artikel prijs"), w("Artikel prijs wijzigen") + " Ctrl+F6",
                            QStringLiteral("Ctrl+F6"), &TKassaRegelCommandos::Prijs);
  Action_Kassa_Weg = Maak("Action_Kassa_Weg", w("Verwijderen"), w("Verwijderen") + QStringLiteral(" Ctrl+F7"),
                          QStringLiteral("Ctrl+F7"), &TKassaRegelCommandos::Weg);
  Action_Kassa_Extra = Maak("Action_Kassa_Extra", QStringLiteral("Ctrl+F8"), w("Extra"), QStringLiteral("Ctrl+F8"),
                            &TKassaRegelCommandos::Extra);
  Action_Kassa2_TotaalPrijsWijzigen = Maak("Action_Kassa2_TotaalPrijsWijzigen", w("Totaalprijs"),
                                           w("Totaalprijs wijzigen"), QString(),
                                           &TKassaRegelCommandos::TotaalPrijsWijzigen);
  // The actions Bijwerken switches on and off together. A new line command has to be listed here,
  // or it stays enabled on an empty sale.
  regelCommandos_ = {Action_Kassa_Meer,  Action_Kassa_Minder, Action_Kassa_Aantal, Action_Kassa_Prijs,
                     Action_Kassa_Weg,   Action_Kassa_Extra,  Action_Kassa2_TotaalPrijsWijzigen};
  Action_Kassa_VorigeVerkoop = Maak("Action_Kassa_VorigeVerkoop", w("Vorige"), w("Vorige"), QString(),
                                    &TKassaRegelCommandos::VorigeVerkoop);
  Action_Kassa_VolgendeVerkoop = Maak("Action_Kassa_VolgendeVerkoop", w("Volgende"), w("Volgende"), QString(),
                                      &TKassaRegelCommandos::VolgendeVerkoop);
  // No method is passed because the search needs to know which till page it serves; the lambda
  // below supplies that.
  Action_Kassa_VerkoopZoekenOp = Maak("Action_Kassa_VerkoopZoekenOp", w("Zoeken"), w("Zoeken"), QString(), nullptr);
  connect(Action_Kassa_VerkoopZoekenOp, &QAction::triggered, this, [this] { VerkoopZoekenOp(false); });
  Action_Kassa2_VerkoopZoekenOp = Maak("Action_Kassa2_VerkoopZoekenOp", w("Zoeken"), w("Zoeken"), QString(), nullptr);
  connect(Action_Kassa2_VerkoopZoekenOp, &QAction::triggered, this, [this] { VerkoopZoekenOp(true); });
  Action_Kassa2_Picklijsten = Maak("Action_Kassa2_Picklijsten", w("Picklijsten"), w("Picklijsten"), QString(),
                                   &TKassaRegelCommandos::Picklijsten);
  Action_Kassa2_Wachtrij_InDeWacht =
      Maak("Action_Kassa2_Wachtrij_InDeWacht", w("Huidige bon in de wacht"), w("Huidige bon in de wacht"), QString(),
           nullptr);
  connect(Action_Kassa2_Wachtrij_InDeWacht, &QAction::triggered, this,
          [] { Kassa2_ZetInWachtrijUitvoeren(zikwBasic, -1, QString()); });
  Action_Kassa_Zoekpad_Toevoegen =
      Maak("Action_Kassa_Zoekpad_Toevoegen", w("Toevoegen"), w("Toevoegen"), QString(), nullptr);
  connect(Action_Kassa_Zoekpad_Toevoegen, &QAction::triggered, this, [] { Action_Kassa_Zoekpad_ToevoegenExecute(); });
  Action_Kassa_Zoeken_Toevoegen = Maak("Action_Kassa_Zoeken_Toevoegen", w("Toevoegen"), w("Toevoegen"), QString(), nullptr);
  connect(Action_Kassa_Zoeken_Toevoegen, &QAction::triggered, this, [] { Action_Kassa_Zoeken_ToevoegenExecute(); });
  // Whether a line command may run also depends on the page in front, and a page change gives no
  // dataset notification, so it is followed separately.
  if (Hoofdscherm && Hoofdscherm->PageControl_Main)
    connect(Hoofdscherm->PageControl_Main, &QStackedWidget::currentChanged, this, [this] { Bijwerken(); });
  // Stays last: it uses the list of line commands and Action_Kassa2_Picklijsten, which must both
  // exist by now.
  Bijwerken();
}

TKassaRegelCommandos::~TKassaRegelCommandos() = default;

// Creates one action, named so that others can find it by that name. An empty key gives no
// shortcut; a null method leaves the connecting to the caller.
QAction* TKassaRegelCommandos::Maak(const char* naam, const QString& tekst, const QString& hint, const QString& toets,
                                    void (TKassaRegelCommandos::*werk)()) {
  auto* actie = new QAction(tekst, eigenaar_ ? static_cast<QObject*>(eigenaar_.data()) : this);
  actie->setObjectName(QString::fromLatin1(naam));
  actie->setToolTip(hint);
  actie->setStatusTip(hint);
  if (!toets.isEmpty()) {
    actie->setShortcut(QKeySequence(toets));
    // The key works anywhere in the window, not just on the till page, which is why HeeftRegel
    // also checks the active page.
    actie->setShortcutContext(Qt::WindowShortcut);
  }
  // A shortcut only fires for an action that has been added to a widget; being its parent is not
  // enough.
  if (eigenaar_)
    eigenaar_->addAction(actie);
  if (werk)
    connect(actie, &QAction::triggered, this, [this, werk] { (this->*werk)(); });
  return actie;
}

// Brings the actions in line with the current state; it may be called at any time and as often as
// needed. The dataset is handed to the link again on each call, so a data module that appears
// after the constructor is still picked up.
void TKassaRegelCommandos::Bijwerken() {
  if (Dm())
    link_->Volgen(Dm()->Verkoop_Table);
  const bool aan = HeeftRegel();
  for (QAction* a : regelCommandos_)
    a->setEnabled(aan);
  Action_Kassa2_Picklijsten->setVisible(brModulesEnRechten().ur_pospicklists());
}

// Hooks up the search field and its choice list on a till page. The two layouts use different
// names, so what is not found is skipped, and the page is remembered for the layout whose field it
// holds.
void TKassaRegelCommandos::Koppelen(QWidget* pagina) {
  if (!pagina)
    return;
  for (const char* naam : {"Edit_KassaZoekVerkoopOp", "Edit_Kassa2ZoekVerkoopOp"})
    if (auto* veld = pagina->findChild<QLineEdit*>(QString::fromLatin1(naam))) {
      // Attaching the same page again leaves one filter on the field, so one Enter starts one
      // search.
      veld->removeEventFilter(this);
      veld->installEventFilter(this);
      (QLatin1String(naam) == QLatin1String("Edit_KassaZoekVerkoopOp") ? kassaPagina_ : kassa2Pagina_) = pagina;
    }
  for (const char* naam : {"ComboBox_KassaZoekVerkoopOp", "ComboBox_Kassa2ZoekVerkoopOp"})
    if (auto* keus = pagina->findChild<QComboBox*>(QString::fromLatin1(naam)); keus && keus->count() == 0) {
      // The order counts: VerkoopZoekenOp reads index 1 as the sales code and anything else as the
      // reference number. Filling only an empty list keeps a second call from doubling the
      // entries.
      keus->addItems({WoordSnelVertalen(QStringLiteral("Referentienr")), WoordSnelVertalen(QStringLiteral("Verkoopcode"))});
      keus->setCurrentIndex(0);
    }
  Bijwerken();
}

bool TKassaRegelCommandos::eventFilter(QObject* object, QEvent* event) {
  auto* veld = qobject_cast<QLineEdit*>(object);
  if (!veld)
    return QObject::eventFilter(object, event);
  switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      // The colour tells the result of the last search, so it goes as soon as the cashier enters
      // or leaves the field.
      VeldNormaal(veld);
      break;
    case QEvent::KeyPress: {
      auto* toets = static_cast<QKeyEvent*>(event);
      if (toets->key() == Qt::Key_Return || toets->key() == Qt::Key_Enter) {
        VerkoopZoekenOp(veld->objectName() == QLatin1String("Edit_Kassa2ZoekVerkoopOp"));
        // Enter is consumed here, so it does not also reach the field or a default button.
        return true;
      }
      // Any other key starts changing the entry, so the old result colour no longer applies; the
      // key itself still goes to the field.
      VeldNormaal(veld);
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(object, event);
}

// --- the line commands ----------------------------------------------------------------------

void TKassaRegelCommandos::Meer() {
  if (!HeeftRegel())
    return;
  RegelWijzigen([] {
    const Currency oud = RegelAantal();
    Currency nieuw = oud + Currency::FromInteger(1);
    // Zero is skipped on the way up: from -1 the sum is 0 and the line goes straight to 1.
    if (nieuw.IsZero())
      nieuw = Currency::FromInteger(1);
    AantalZetten(oud, nieuw);
  });
}

void TKassaRegelCommandos::Minder() {
  if (!HeeftRegel())
    return;
  RegelWijzigen([] {
    const Currency oud = RegelAantal();
    Currency nieuw = oud - Currency::FromInteger(1);
    // Zero is skipped on the way down as well: 1 becomes -1, not 0.
    if (nieuw.IsZero())
      nieuw = Currency::FromInteger(-1);
    // Tested after the zero step, on the quantity that will be written: 3 to 2 passes freely,
    // while 1 to -1 and 1.5 to 0.5 need the check. A refusal leaves the line untouched.
    if (nieuw < Currency::FromInteger(1) && !HoofdcassiereControle(hccAantal, false))
      return;
    AantalZetten(oud, nieuw);
  });
}

void TKassaRegelCommandos::Aantal() {
  if (!HeeftRegel())
    return;
  const int regel = Dm()->Verkoop_Table->FieldByName(QStringLiteral("Nummer")).AsInteger();
  const Currency oud = RegelAantal();
  const std::optional<QString> getypt = GetalVragen(WoordSnelVertalen(QStringLiteral("Aantal")), KassaAantalTekst(oud));
  if (!getypt)
    return;
  const std::optional<Currency> nieuw = GetalLezen(*getypt, oud);
  // Ends without a write for a number that was too large, for the same quantity, and for a text
  // that is no number, since that reads as the old quantity.
  if (!nieuw || *nieuw == oud)
    return;
  RegelWijzigen([&] {
    // The window may have pumped a change of line under it.
    TMBTable& r = *Dm()->Verkoop_Table;
    // When another line became current, the remembered one is looked up again. If it no longer
    // exists nothing is changed, rather than the wrong line.
    if (r.FieldByName(QStringLiteral("Nummer")).AsInteger() != regel && !r.Locate(QStringLiteral("Nummer"), {regel}))
      return;
    // Unlike Meer and Minder, a typed 0 is not skipped: it needs the check, as negatives and
    // fractions below 1 do, and is then passed on as 0.
    if (*nieuw < Currency::FromInteger(1) && !HoofdcassiereControle(hccAantal, false))
      return;
    AantalZetten(oud, *nieuw);
  });
}

void TKassaRegelCommandos::Prijs() {
  // The check comes before the window, so a cashier who is refused never gets to type a price.
  if (!HeeftRegel() || !HoofdcassiereControle(hccPrijs, false))
    return;
  TMBTable& r = *Dm()->Verkoop_Table;
  const int regel = r.FieldByName(QStringLiteral("Nummer")).AsInteger();
  const int artikel = r.FieldByName(QStringLiteral("Artikelnr")).AsInteger();
  const Currency oud = r.FieldByName(QStringLiteral("GebruiktePrijs")).AsCurrency();
  const bool exBtw = GetCommon_Money_ExTax();
  // With prices kept without VAT, the cashier still sees and types them with VAT. At a rate of
  // 21%, a stored 10.00 is shown as 12.10, and a typed 24.20 is stored as 20.00.
  const Currency getoond = exBtw ? PrijsIncBTWVanArtikel(artikel, oud) : oud;
  const std::optional<QString> getypt = GetalVragen(WoordSnelVertalen(QStringLiteral("Prijs")), KassaPrijsTekst(getoond));
  if (!getypt)
    return;
  Currency waarde;
  // Read directly and not through GetalLezen, because a text that is no number must be told apart
  // here: it keeps the stored price itself, without a conversion to VAT and back that could round
  // it.
  const tGetalLezing lezing = GetalIngevenLezen(*getypt, getoond, waarde);
  if (lezing == glTeGroot) {
    ShowMessageDialog(QString(), kMsgGetalTeGroot, getypt->trimmed().left(40), QString(), kMsgWaarschuwing);
    return;
  }
  // No number keeps the price as it was, still set as a price by hand.
  const Currency nieuw = lezing == glGeenGetal ? oud : (exBtw ? PrijsExBTWVanArtikel(artikel, true, waarde) : waarde);
  RegelWijzigen([&] {
    if (r.FieldByName(QStringLiteral("Nummer")).AsInteger() != regel && !r.Locate(QStringLiteral("Nummer"), {regel}))
      return;
    Dm()->Verkoop_PrijsHandmatigVeranderen(nieuw);
    Verversen();
  });
}

void TKassaRegelCommandos::Weg() {
  try {
    // The test sits inside the try and does not return, because the clean-up after it has to run
    // even when there was no line to remove.
    if (HeeftRegel()) {
      Dm()->Verkoop_Table->Delete();
      Verversen();
      // The payment panel is refreshed only when the second till page is in front.
      if (Hoofdscherm && Hoofdscherm->ActievePagina() == QLatin1String("TabSheet_Kassa2"))
        Kassa2_AfrekenPaneelVerversen();
    }
  } catch (...) {
    // A refused or failed removal leaves the line; the cashier goes on.
  }
  // Runs after a removal, a failure and an empty sale alike: keys still waiting are dropped and
  // the second barcode field is emptied, so no leftover input becomes the next entry.
  FlushKeyboardInput(false);
  if (QLineEdit* veld = KassaInvoer().Edit_Barcode2())
    veld->clear();
}

void TKassaRegelCommandos::Extra() {
  if (!HeeftRegel())
    return;
  TMBTable& r = *Dm()->Verkoop_Table;
  const int regel = r.FieldByName(QStringLiteral("Nummer")).AsInteger();
  QString tekst;
  {
    // The block around this makes sure the window is freed before the line is written; the text is
    // copied out first.
    struct rVrij {
      ~rVrij() {
        delete TekstIngeven_Dialoog;
        TekstIngeven_Dialoog = nullptr;
      }
    } vrij;
    CreateDialogForm(TekstIngeven_Dialoog, true, false);
    TekstIngeven_Dialoog->Voorbereiden(WoordSnelVertalen(QStringLiteral("Extra")),
                                       r.FieldByName(QStringLiteral("Extrainfo")).AsString());
    if (ShowDialogModal(TekstIngeven_Dialoog, false) != QDialog::Accepted || !TekstIngeven_Dialoog)
      return;
    tekst = TekstIngeven_Dialoog->Edit1->text();
  }
  RegelWijzigen([&] {
    if (r.FieldByName(QStringLiteral("Nummer")).AsInteger() != regel && !r.Locate(QStringLiteral("Nummer"), {regel}))
      return;
    // A line already being edited is used as it stands; calling Edit is only needed from browse
    // state.
    if (r.State() != dsEdit && r.State() != dsInsert)
      r.Edit();
    r.FieldByName(QStringLiteral("Extrainfo")).SetAsString(tekst);
    // A line with a remark is never counted up by a later scan.
    r.FieldByName(QStringLiteral("bedraghandmatiggewijzigd")).SetAsBoolean(true);
    // If posting fails, RegelWijzigen cancels the edit, so remark and flag are dropped together.
    r.Post();
    Verversen();
  });
}

void TKassaRegelCommandos::TotaalPrijsWijzigen() {
  if (!HeeftRegel() || !CentralModule)
    return;
  // The change itself is left to the central module's action; here it is only triggered, and the
  // sale is refreshed afterwards whether or not the action was found.
  if (QAction* a = CentralModule->Actie(QStringLiteral("Action_Verkopen_PrijzenWijzigen")))
    a->trigger();
  Verversen();
}

// --- the sale commands --------------------------------------------------------------------

void TKassaRegelCommandos::VorigeVerkoop() {
  // With no open dataset the step is skipped, but the barcode field still gets the focus, so the
  // next scan lands there.
  if (Dm() && Dm()->Verkoophandelingen_Table->Active())
    Dm()->Verkoophandelingen_Table->Prior();
  BarcodeVeldFocussen();
}

void TKassaRegelCommandos::VolgendeVerkoop() {
  if (Dm() && Dm()->Verkoophandelingen_Table->Active())
    Dm()->Verkoophandelingen_Table->Next();
  BarcodeVeldFocussen();
}

void TKassaRegelCommandos::VerkoopZoekenOp(bool kassa2) {
  // Null until Koppelen has found that layout's search field; the search then does nothing.
  QWidget* pagina = kassa2 ? kassa2Pagina_.data() : kassaPagina_.data();
  if (!pagina || !Dm())
    return;
  auto* veld =
      pagina->findChild<QLineEdit*>(kassa2 ? QStringLiteral("Edit_Kassa2ZoekVerkoopOp") : QStringLiteral("Edit_KassaZoekVerkoopOp"));
  auto* keus = pagina->findChild<QComboBox*>(kassa2 ? QStringLiteral("ComboBox_Kassa2ZoekVerkoopOp")
                                                    : QStringLiteral("ComboBox_KassaZoekVerkoopOp"));
  if (!veld)
    return;
  // A layout without the choice list searches by reference number.
  const tVerkoopZoektype soort = keus && keus->currentIndex() == 1 ? vztVerkoopcode : vztReferentienr;
  const bool gevonden = Dm()->Verkoophandelingen_ZoekenOp(soort, veld->text(), true, true);
  // Green for found, in the page's own shade, and red for not found. The colour stays until the
  // next key or focus change; the typed text is left in place.
  VeldKleuren(veld, gevonden ? KleurGevonden(kassa2) : QColor(255, 0, 0));
  if (gevonden)
    Verversen();
}

void TKassaRegelCommandos::Picklijsten() {
  TDataMod_Ord* dm = Dm();
  if (!dm)
    return;
  // The customer and sale are noted before the step runs; -1 stands for none.
  const int klant = dm->Klanten_Table->Active() && !dm->Klanten_Table->IsEmpty()
                        ? dm->Klanten_Table->FieldByName(QStringLiteral("Nummer")).AsInteger()
                        : -1;
  const int verkoop = dm->Verkoophandelingen_Table->Active() && !dm->Verkoophandelingen_Table->IsEmpty()
                          ? dm->Verkoophandelingen_Table->FieldByName(QStringLiteral("Nummer")).AsInteger()
                          : -1;
  struct rTerug {
    TDataMod_Ord* dm;
    int klant, verkoop;
    // Puts the noted sale back when the step ends, also when it ends by an exception. Errors are
    // caught inside because one that leaves a destructor would end the program.
    ~rTerug() {
      try {
        if (verkoop != -1)
          dm->Verkoophandeling_Vinden(klant, verkoop);
      } catch (...) {
        // The till stays on whatever sale is current.
      }
    }
  } terug{dm, klant, verkoop};
  KassaOfNietBeschikbaar(Action_Kassa2_Picklijsten->text(), [] {
    VerkoophandelingPicklijsten();
    Delay(20, true);
  });
}

// The owner counts only for the call that creates the object; later calls get the existing one
// whatever they pass.
TKassaRegelCommandos& KassaRegelCommandos(QWidget* eigenaar) {
  // Becomes null when the owning widget destroys the object, so the next call makes a new one
  // instead of returning a dangling reference.
  static QPointer<TKassaRegelCommandos> commandos;
  if (!commandos)
    commandos = new TKassaRegelCommandos(eigenaar ? eigenaar : static_cast<QWidget*>(Hoofdscherm));
  return *commandos;
}

}  // namespace brevanto
