// Generated barcodes for articles, customers and stock locations.
#include "shell/commands/U_Barcodes.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_ArtikelOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NumbersAndDates.h"
#include "shell/mainwindow/U_Hoofdscherm.h"

#include <functional>
#include <stdexcept>

namespace brevanto {

namespace {

// Length up to which BarcodeOpbouwen fills with zeros. It is a lower bound only: a prefix and
// number that are already longer keep their full length.
constexpr int kBarcodeLengte = 12;

bool InBewerking(const TDataSet& ds) {
  return ds.State() == dsEdit || ds.State() == dsInsert;
}

QString Hoofdtitel() {
  return Hoofdscherm ? Hoofdscherm->windowTitle() : QString();
}

struct rBarcodeWandeling {
  TDataSet* tabel = nullptr;
  QString nummerVeld;
  QString prefix;
  // Whether the walk returns to the record that was current, with the
  // table's controls held still meanwhile.
  bool positieHouden = false;
  // Records that get no code even without one.
  std::function<bool(TDataSet&)> overslaan;
};

// Walks the whole table in one transaction: either every record without a
// code gets one or, after an error, none does.
void BarcodesToekennen(const rBarcodeWandeling& w) {
  TDataSet& tabel = *w.tabel;
  TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
  TBookmark terug;
  if (w.positieHouden) {
    // Taken before First moves the cursor, so that the normal end and the error path can both go
    // back to the same record.
    terug = tabel.GetBookmark();
    tabel.DisableControls();
  }
  bool gelukt = false;
  try {
    TDbTransaction transactie(db);
    const qint64 aantal = tabel.RecordCount();
    qint64 n = 0;
    for (tabel.First(); !tabel.Eof(); tabel.Next()) {
      ++n;
      TField& barcode = tabel.FieldByName(QStringLiteral("Barcode"));
      // Only an empty code is filled, so running the command again touches just the records that
      // still lack one. The overslaan test is asked only for those records.
      if (barcode.AsString().isEmpty() && !(w.overslaan && w.overslaan(tabel))) {
        const QString code = BarcodeOpbouwen(w.prefix, tabel.FieldByName(w.nummerVeld).AsLargeInt());
        // Cut short, the code would be another record's or nobody's.
        if (barcode.Size() > 0 && code.size() > barcode.Size())
          throw std::length_error("the barcode " + code.toStdString() + " does not fit the barcode column");
        tabel.Edit();
        barcode.SetAsString(code);
        tabel.Post();
      }
      // Progress in percent: with 4 records the third gives 100 / 4 * 3 = 75. The test keeps a
      // record count of zero or below out of the division.
      if (aantal > 0)
        VorderingZetten(static_cast<int>(RoundToInteger(100.0 / static_cast<double>(aantal) * static_cast<double>(n))),
                        QString());
    }
    transactie.Commit();
    gelukt = true;
  } catch (...) {
    // When the failure came between Edit and Post the record is still open; cancelling drops the
    // unsaved code before the table is read again.
    if (InBewerking(tabel))
      tabel.Cancel();
    // The rows the cursor still holds were read inside the transaction that
    // has been rolled back.
    if (tabel.Active())
      tabel.Refresh();
    if (w.positieHouden) {
      if (tabel.BookmarkValid(terug))
        tabel.GotoBookmark(terug);
      tabel.EnableControls();
    }
    // Passed on once the table is usable again. The caller stops here as well, so nothing after
    // its call to this walk is carried out.
    throw;
  }
  if (gelukt && w.positieHouden) {
    if (tabel.BookmarkValid(terug))
      tabel.GotoBookmark(terug);
    tabel.EnableControls();
  }
}

void BarcodesVoorTabel(TMBTable* tabel, const QString& nummerVeld, const QString& prefix) {
  if (ShowMessageDialog(Hoofdtitel(), 7020, QString(), QString(), kMsgJaNee) != kMrYes)
    return;
  if (!tabel->Active())
    tabel->Open();
  // A change the user still had open is saved before the walk starts its transaction, so rolling
  // back the barcodes does not undo it.
  if (InBewerking(*tabel))
    tabel->Post();
  TVordering vordering(7014);
  BarcodesToekennen({tabel, nummerVeld, prefix, true, {}});
}

}  // namespace

// With prefix "20" and number 57 there are 12 - 2 - 2 = 8 zeros, giving "200000000057". When the
// subtraction comes out negative no zeros are added and nothing is cut off; the check against the
// column size is made by BarcodesToekennen.
QString BarcodeOpbouwen(const QString& prefix, qint64 nummer) {
  const QString getal = QString::number(nummer);
  const qsizetype nullen = kBarcodeLengte - prefix.size() - getal.size();
  return prefix + QString(nullen > 0 ? nullen : 0, QLatin1Char('0')) + getal;
}

void Action_Bewerken_ArtikelbarcodeGenererenExecute() {
  if (ShowMessageDialog(Hoofdtitel(), 7020, QString(), QString(), kMsgJaNee) != kMrYes)
    return;
  TDataMod_Ord& dm = *DataMod_Ord;
  TVordering vordering(7014);
  if (dm.Artikels_Table->Active() && InBewerking(*dm.Artikels_Table))
    dm.Artikels_Table->Post();
  TMBTable* artikelen = dm.ArtikelBestandNG_Table;
  if (!artikelen->Active())
    artikelen->Open();
  // Looked up once before the walk and captured by value, so the test per record only compares
  // numbers.
  const int administratief = MaakAdministratieveArtikelgroep();
  BarcodesToekennen(
      {artikelen, QStringLiteral("Nummer"), GetBarcoding_Articles_FirstNumbers(), false, [administratief](TDataSet& a) {
         // An article without a group is not left out on account of its group; only its
         // IsSnelkoppeling mark decides then.
         const TField& groep = a.FieldByName(QStringLiteral("Artikelgroep"));
         if (!groep.IsNull() && (groep.AsInteger() == -2 || groep.AsInteger() == administratief))
           return true;
         return a.FieldByName(QStringLiteral("IsSnelkoppeling")).AsBoolean();
       }});
  // The codes were written through ArtikelBestandNG_Table, so Artikels_Table has to read its rows
  // again to show them.
  if (dm.Artikels_Table->Active())
    dm.Artikels_Table->Refresh();
}

void Action_Bewerken_KlantbarcodeGenererenExecute() {
  BarcodesVoorTabel(DataMod_Ord->Klanten_Table, QStringLiteral("Nummer"), GetBarcoding_Clients_FirstNumbers());
}

void Action_Bewerken_LocatiebarcodeGenererenExecute() {
  BarcodesVoorTabel(DataMod_Ord->Locatie_Table, QStringLiteral("Locatienr"), GetBarcoding_Locations_FirstNumbers());
}

}  // namespace brevanto
