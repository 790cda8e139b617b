#include "till/U_KassaInvoer.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_NummerPad.h"
#include "foundation/U_NumbersAndDates.h"
#include "platform/ui/U_Presenter.h"
#include "relations/U_DataMod_Print.h"
#include "sales/U_VerkoopVensters.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/services/U_CentralModule.h"
#include "till/U_KassaApparaten.h"
#include "till/U_KassaInvoerMeldingen.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>

namespace brevanto {

namespace {

// Switches the lines' calculated fields off and gives them back on every
// path, so a scan on a long receipt does not recompute every line.
class TRegelsRekenenUit {
 public:
  explicit TRegelsRekenenUit(TDataMod_Ord& dm) : dm_(dm) { dm_.Verkopen_CalcFields_Enabled = false; }
  ~TRegelsRekenenUit() { dm_.Verkopen_CalcFields_Enabled = true; }
  TRegelsRekenenUit(const TRegelsRekenenUit&) = delete;
  TRegelsRekenenUit& operator=(const TRegelsRekenenUit&) = delete;

 private:
  TDataMod_Ord& dm_;
};

// The till's lines grid held still while its lines change.
class TGridStil {
 public:
  TGridStil() {
    if (Hoofdscherm)
      if (QWidget* pagina = Hoofdscherm->Pagina(Hoofdscherm->ActievePagina()))
        grid_ = pagina->findChild<QWidget*>(QStringLiteral("Grid_Kassa"));
    if (grid_)
      grid_->setUpdatesEnabled(false);
  }
  ~TGridStil() {
    if (grid_)
      grid_->setUpdatesEnabled(true);
  }
  TGridStil(const TGridStil&) = delete;
  TGridStil& operator=(const TGridStil&) = delete;

 private:
  QPointer<QWidget> grid_;
};

int Nummer(const TDataSet& ds) {
  return ds.Active() && !(ds.Bof() && ds.Eof()) ? ds.FieldByName(QStringLiteral("Nummer")).AsInteger() : -1;
}

// The article to sell for an article number: a shortcut gives the article
// it stands for; an unknown or archived article gives -1. Read by key on
// the module's own article dataset, so the lists on screen keep their
// position and range; it stands on the article afterwards.
int VerkoopbaarArtikel(TDataMod_Ord& dm, int artikel) {
  TMBTable& a = *dm.ArtikelBestandNG_Table;
  if (!a.Active())
    a.Open();
  // By its number, whatever order the dataset stands in.
  const QString nummer = QStringLiteral("Nummer");
  if (artikel <= 0 || !a.Locate(nummer, {artikel}))
    return -1;
  if (a.FieldByName(QStringLiteral("IsSnelkoppeling")).AsBoolean()) {
    const TField& moeder = a.FieldByName(QStringLiteral("Snelkoppeling"));
    if (moeder.IsNull() || moeder.AsInteger() <= 0 || !a.Locate(nummer, {moeder.AsInteger()}))
      return -1;
  }
  if (!a.FieldByName(QStringLiteral("Artikelgroep")).IsNull() &&
      a.FieldByName(QStringLiteral("Artikelgroep")).AsInteger() == -2)
    return -1;
  return a.FieldByName(QStringLiteral("Nummer")).AsInteger();
}

bool HeeftOptiesOfVarianten(TDataMod_Ord& dm, int artikel) {
  return dm.ArtikelHeeftVarianten(artikel, *dm.ArtikelBestandNG_Table) || dm.ArtikelHeeftOpties(artikel);
}

// The picker adds the line itself.
void PickerOpenen(int artikel, Currency aantal) {
  KassaOfNietBeschikbaar(WoordSnelVertalen(QStringLiteral("Opties en varianten kiezen")), [&] {
    ArtikelSelecteren(asdtVerkoop, /*kassa=*/true, /*variantenTonen=*/true, artikel, aantal.ToDouble());
  });
}

// A new line of the article for the open sale, priced as the sale prices it.
void NieuweRegel(TDataMod_Ord& dm, int artikel, Currency aantal) {
  const TDataMod_Ord::rVerkoopgegevens g = dm.VerkoopgegevensGeselecteerdArtikel(artikel, true, true, true);
  TDataMod_Ord::rArtikelAanVerkoop a;
  a.cArtikelnummer = artikel;
  a.cAantal = aantal;
  a.cAantalMagNulZijn = aantal.IsZero();
  a.cVerkoopprijsUitrekenen = true;
  a.cVerkoopPrijs = g.prijs + g.extraheffingenBedrag;
  a.vKorting = Currency::FromDouble(g.kortingspercentage);
  dm.ArtikelAanVerkoopToevoegen(a);
}

// The sale's first line of the article that was not priced by hand, in the
// lines dataset's order, found by one query on the sale's own lines; -1
// when there is none.
int RegelOmOpTeHogen(TDataMod_Ord& dm, int verkoop, int artikel) {
  QStringList volgorde = dm.Verkoop_Table->OrderFields();
  if (!volgorde.contains(QStringLiteral("Nummer"), Qt::CaseInsensitive))
    volgorde << QStringLiteral("Nummer");
  const TDbResult r = OpzoekRijen(
      QStringLiteral("SELECT Nummer FROM Verkoop WHERE Verkoophandelingnr = ? AND Artikelnr = ? AND "
                     "(bedraghandmatiggewijzigd IS NULL OR bedraghandmatiggewijzigd = FALSE) ORDER BY %1 LIMIT 1")
          .arg(volgorde.join(QStringLiteral(", "))),
      {verkoop, artikel});
  return r.IsEmpty() || r.rows[0][0].IsNull() ? -1 : static_cast<int>(r.rows[0][0].ToInt64());
}

// The current line on the pole display, when it is on.
void RegelOpPaal(TDataMod_Ord& dm) {
  if (!GetSales_POS_Customerdisplay_On())
    return;
  TMBTable& r = *dm.Verkoop_Table;
  if (!r.Active() || (r.Bof() && r.Eof()))
    return;
  ShowOnCustomerDisplay(GetSales_POS_Customerdisplay_Port(), r.FieldByName(QStringLiteral("Omschrijving")).AsString(),
                        QStringLiteral("€ ") + FormatRounded(2, r.FieldByName(QStringLiteral("BedragIncBTW")).AsCurrency()),
                        false);
}

void VerkoopVerversen() {
  if (Hoofdscherm)
    Hoofdscherm->KassaVerkoopVerversen();
}

// Sale mode: counts the article's line up, or adds one.
void ArtikelVerkopen(TDataMod_Ord& dm, int artikel, Currency aantal) {
  TGridStil stil;
  TRegelsRekenenUit rekenen(dm);
  TMBTable& regels = *dm.Verkoop_Table;
  if (!regels.Active())
    regels.Open();
  const int regel = RegelOmOpTeHogen(dm, Nummer(*dm.Verkoophandelingen_Table), artikel);
  if (regel != -1 && (Nummer(regels) == regel || regels.Locate(QStringLiteral("Nummer"), {regel}))) {
    const Currency oud = regels.FieldByName(QStringLiteral("Aantal")).AsCurrency();
    dm.Verkoop_AantalVeranderen(oud.ToDouble(), (oud + aantal).ToDouble(), false, true);
  } else {
    NieuweRegel(dm, artikel, aantal);
  }
}

// Purchase mode: counts the article's purchase line up, or adds one.
void ArtikelInkopen(TDataMod_Ord& dm, int artikel, Currency aantal) {
  TMBTable& regels = *dm.Inkoop_Table;
  if (!regels.Active())
    regels.Open();
  const int handeling = Nummer(*dm.Inkoophandelingen_Table);
  const TDbResult r = OpzoekRijen(
      QStringLiteral("SELECT Nummer FROM Inkoop WHERE Inkoophandelingnr = ? AND Artikelnr = ? ORDER BY Nummer LIMIT 1"),
      {QString::number(handeling), artikel});
  if (!r.IsEmpty() && regels.Locate(QStringLiteral("Nummer"), {r.rows[0][0]})) {
    regels.Edit();
    regels.FieldByName(QStringLiteral("AantalIngekocht"))
        .SetAsCurrency(regels.FieldByName(QStringLiteral("AantalIngekocht")).AsCurrency() + aantal);
    regels.Post();
    return;
  }
  regels.Append();
  regels.FieldByName(QStringLiteral("Inkoophandelingnr")).SetAsString(QString::number(handeling));
  regels.FieldByName(QStringLiteral("Artikelnr")).SetAsInteger(artikel);
  regels.FieldByName(QStringLiteral("AantalIngekocht")).SetAsCurrency(aantal);
  regels.FieldByName(QStringLiteral("InkoopPrijsPerStuk"))
      .SetAsCurrency(dm.ArtikelBestandNG_Table->FieldByName(QStringLiteral("Inkoopprijs")).AsCurrency());
  regels.Post();
}

QString InvoerTekst(const QString& cBarcode) {
  if (!cBarcode.isEmpty())
    return cBarcode;
  const TKassaInvoer& invoer = KassaInvoer();
  if (invoer.Edit_Barcode() && !invoer.Edit_Barcode()->text().isEmpty())
    return invoer.Edit_Barcode()->text();
  if (invoer.Edit_Barcode2())
    return invoer.Edit_Barcode2()->text();
  return {};
}

int HuidigArtikel(TDataSet* ds) {
  return ds && ds->Active() && !(ds->Bof() && ds->Eof()) ? ds->FieldByName(QStringLiteral("Nummer")).AsInteger() : -1;
}

void VerkooplijstTonen() {
  if (Hoofdscherm)
    if (auto* lijst = Hoofdscherm->findChild<QAction*>(QStringLiteral("Action_Kassa_Verkooplijst")))
      lijst->trigger();
}

// The sales list shown again with the line just added or counted up as the
// current line: the list, hidden while the line was made, puts back the row
// it showed before, and the pole and the line commands must have the new one.
void VerkooplijstTonenOpRegel(TDataMod_Ord& dm) {
  const int regel = Nummer(*dm.Verkoop_Table);
  VerkooplijstTonen();
  if (regel > 0 && Nummer(*dm.Verkoop_Table) != regel)
    dm.Verkoop_Table->Locate(QStringLiteral("Nummer"), {regel});
}

}  // namespace

void KassaOfNietBeschikbaar(const QString& titel, const std::function<void()>& werk) {
  const int voor = NotBuiltYetTotal();
  const quint64 gevraagd = PresenterRequests();
  werk();
  if (NotBuiltYetTotal() != voor && PresenterRequests() == gevraagd) {
    const QString opdracht = QString(titel).remove(QLatin1Char('&'));
    ShowMessageDialog(QString(), kMsgNietBeschikbaar, opdracht, QString(), kMsgInformatie, kMsgNietBeschikbaar + 1,
                      QStringLiteral("\"%1\" is nog niet beschikbaar").arg(opdracht));
  }
}

rKassaInvoer KassaInvoerLezen(const QString& tekst) {
  rKassaInvoer r;
  const qsizetype ster = tekst.indexOf(QLatin1Char('*'));
  if (ster < 0) {
    r.code = tekst;
    return r;
  }
  bool geheel = false;
  const int aantal = tekst.left(ster).toInt(&geheel);
  if (geheel)
    r.aantal = Currency::FromInteger(aantal);
  r.code = tekst.mid(ster + 1);
  return r;
}

bool KassaZoeken(int cArtikelnr, bool cIsInkoop, const QString& cBarcode) {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm)
    return false;
  // Spaces a cashier typed around a code are no part of it.
  const QString tekst = InvoerTekst(cBarcode).trimmed();
  if (tekst.isEmpty() && cArtikelnr <= 0)
    return false;

  Currency aantal = Currency::FromInteger(1);
  int artikel = -1;
  int klant = -1;
  int werknemer = -1;
  int document = -1;
  if (cArtikelnr > 0) {
    artikel = VerkoopbaarArtikel(*dm, cArtikelnr);
  } else if (cIsInkoop) {
    return false;
  } else if (tekst.size() <= kKassaInvoerMaxLengte) {
    const rKassaInvoer invoer = KassaInvoerLezen(tekst);
    aantal = invoer.aantal;
    const int gevonden = invoer.code.isEmpty() ? -1 : dm->ArticleByBarcodeOrArticlecode(invoer.code);
    if (gevonden != -1)
      artikel = VerkoopbaarArtikel(*dm, gevonden);
    else if ((klant = dm->KlantMetBarcode(tekst)) == -1 && (werknemer = dm->EmployeeByBarcode(tekst)) == -1)
      document = DocumentNumberFromBarcode(tekst);
  }

  bool gedaan = false;
  if (artikel != -1) {
    if (HeeftOptiesOfVarianten(*dm, artikel)) {
      if (cIsInkoop)
        ArtikelSelecteren(asdtInkoop, false, true, artikel, aantal.ToDouble());
      else
        PickerOpenen(artikel, aantal);
    } else if (cIsInkoop) {
      ArtikelInkopen(*dm, artikel, aantal);
    } else {
      ArtikelVerkopen(*dm, artikel, aantal);
      RegelOpPaal(*dm);
    }
    gedaan = true;
  } else if (klant != -1) {
    TMBTable& h = *dm->Verkoophandelingen_Table;
    if (h.State() == dsEdit || h.State() == dsInsert)
      h.Post();
    const TDbResult levering =
        OpzoekRijen(QStringLiteral("SELECT Levering FROM Klanten WHERE Nummer = ?"), {klant});
    dm->VerkoophandelingOverzettenNaarAndereKlant(
        klant, Nummer(*dm->Klanten_Table), Nummer(h),
        levering.IsEmpty() || levering.rows[0][0].IsNull() ? 0 : static_cast<int>(levering.rows[0][0].ToInt64()));
    gedaan = true;
  } else if (werknemer != -1) {
    if (CentralModule)
      CentralModule->EmployeeLogin(true, werknemer);
    gedaan = true;
  } else if (document != -1) {
    gedaan = dm->Verkoophandeling_Vinden(document, false);
  }

  if (cIsInkoop)
    return gedaan;
  if (!gedaan) {
    ShowMessageDialog(QString(), kMsgKassaNietGevonden, tekst.left(kKassaInvoerMaxLengte), QString(),
                      kMsgWaarschuwing);
    return false;
  }
  VerkoopVerversen();
  return true;
}

bool ZoekpadArtikelToevoegen(int artikelnr) {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm)
    return false;
  const int artikel = VerkoopbaarArtikel(*dm, artikelnr);
  if (artikel == -1)
    return false;
  if (HeeftOptiesOfVarianten(*dm, artikel)) {
    PickerOpenen(artikel, Currency::FromInteger(1));
  } else {
    TGridStil stil;
    TRegelsRekenenUit rekenen(*dm);
    NieuweRegel(*dm, artikel, Currency::FromInteger(1));
  }
  VerkooplijstTonenOpRegel(*dm);
  RegelOpPaal(*dm);
  VerkoopVerversen();
  return true;
}

void Action_Kassa_Zoekpad_ToevoegenExecute(int artikelnr) {
  if (artikelnr <= 0 && DataMod_Ord)
    artikelnr = HuidigArtikel(DataMod_Ord->Artikels_Table);
  if (artikelnr > 0)
    ZoekpadArtikelToevoegen(artikelnr);
}

void Action_Kassa_Zoeken_ToevoegenExecute(int artikelnr) {
  try {
    if (artikelnr <= 0 && DataMod_Ord)
      artikelnr = HuidigArtikel(DataMod_Ord->DeZoekAdmin_Query);
    if (artikelnr <= 0)
      return;
    KassaZoeken(artikelnr, false, QString());
    if (DataMod_Ord)
      VerkooplijstTonenOpRegel(*DataMod_Ord);
  } catch (...) {
    // The cashier stays on the search list and chooses again.
  }
}

bool Kassa2_Artikelen_GridClick(int artikelnr) {
  return artikelnr > 0 && KassaZoeken(artikelnr, false, QString());
}

// --- the controller -------------------------------------------------------------------

TKassaInvoer::TKassaInvoer(QObject* parent) : QObject(parent) {}

TKassaInvoer& KassaInvoer() {
  static TKassaInvoer* invoer = new TKassaInvoer(qApp);
  return *invoer;
}

void TKassaInvoer::Koppelen(QWidget* pagina) {
  if (!pagina)
    return;
  for (const char* naam : {"Edit_Barcode", "Edit_Barcode2"}) {
    auto* edit = pagina->findChild<QLineEdit*>(QString::fromLatin1(naam));
    if (!edit)
      continue;
    (QLatin1String(naam) == QLatin1String("Edit_Barcode") ? edit1_ : edit2_) = edit;
    edit->removeEventFilter(this);
    edit->installEventFilter(this);
  }
  for (const char* naam : {"cxButton3", "cxButton32"})
    if (auto* knop = pagina->findChild<QAbstractButton*>(QString::fromLatin1(naam))) {
      disconnect(knop, &QAbstractButton::clicked, this, nullptr);
      connect(knop, &QAbstractButton::clicked, this, &TKassaInvoer::ZoekenKnopKlik);
    }
  // The touch till's pad: its keys go to the barcode field through
  // KassaToetsInvoeren (appended at the end), not as typed keys.
  for (TNummerPad* pad : pagina->findChildren<TNummerPad*>()) {
    if (!pad->Knop(QLatin1Char('*')))
      continue;
    pad->SetTypen(false);
    disconnect(pad, &TNummerPad::Getoetst, this, nullptr);
    connect(pad, &TNummerPad::Getoetst, this, [this](QChar toets) {
      KassaToetsInvoeren(toets == QLatin1Char('.') ? QString(UserFormatSettings().DecimalSeparator) : QString(toets));
    });
  }
}

bool TKassaInvoer::eventFilter(QObject* object, QEvent* event) {
  if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
      (object == edit1_ || object == edit2_)) {
    auto* toets = static_cast<QKeyEvent*>(event);
    if (toets->key() == Qt::Key_Return || toets->key() == Qt::Key_Enter) {
      // The press is consumed, so no default button fires; the entry is
      // taken on the key's release, as a scanner ends its code.
      if (event->type() == QEvent::KeyRelease && !toets->isAutoRepeat())
        Edit_BarcodeKeyUp(toets->key());
      return true;
    }
  }
  return QObject::eventFilter(object, event);
}

void TKassaInvoer::Edit_BarcodeKeyUp(int toets) {
  if (toets != Qt::Key_Return && toets != Qt::Key_Enter)
    return;
  QString tekst = edit1_ && !edit1_->text().isEmpty() ? edit1_->text() : (edit2_ ? edit2_->text() : QString());
  if (edit1_)
    edit1_->clear();
  if (edit2_)
    edit2_->clear();
  // What a scanner sends after its Enter, and taps made meanwhile, must not
  // start a second entry.
  FlushKeyboardInput(true);
  FlushMouseInput();
  if (tekst.isEmpty() || !DataMod_Ord)
    return;
  // A longer entry is refused whole rather than cut to the queue's field
  // into another code.
  if (tekst.size() > kKassaInvoerMaxLengte) {
    ShowMessageDialog(QString(), kMsgKassaNietGevonden, tekst.left(kKassaInvoerMaxLengte), QString(),
                      kMsgWaarschuwing);
    return;
  }
  TMemTable& rij = *DataMod_Ord->barcodesqueue_MemData;
  if (!rij.Active())
    rij.Open();
  rij.Append();
  rij.FieldByName(QStringLiteral("barcode")).SetAsString(tekst);
  rij.Post();
  BarcodesqueueVerwerken();
}

void TKassaInvoer::BarcodesqueueVerwerken() {
  if (bezig_ || !DataMod_Ord)
    return;
  TMemTable& rij = *DataMod_Ord->barcodesqueue_MemData;
  if (!rij.Active())
    rij.Open();
  bezig_ = true;
  struct rKlaar {
    bool& vlag;
    ~rKlaar() { vlag = false; }
  } klaar{bezig_};
  while (!rij.IsEmpty()) {
    rij.First();
    const QString code = rij.FieldByName(QStringLiteral("barcode")).AsString();
    rij.Delete();
    KassaZoeken(-1, false, code);
  }
}

void TKassaInvoer::KassaToetsInvoeren(const QString& tekst) {
  if (Hoofdscherm)
    Hoofdscherm->KassaBarcodeVeldFocussen();
  if (!edit2_)
    return;
  edit2_->setText(edit2_->text() + tekst);
  edit2_->setCursorPosition(static_cast<int>(edit2_->text().size()));
}

void TKassaInvoer::ZoekenKnopKlik() {
  KassaZoeken(-1, false, QString());
}

}  // namespace brevanto
