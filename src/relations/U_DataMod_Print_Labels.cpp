// The labels of the print data module: the datasets of the label kinds,
// their folders, and designing and printing a label file with the kind's
// rows.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

#include "data/administrations/U_Mappen.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_files.h"
#include "platform/print/U_LabelLayout.h"
#include "platform/print/U_LabelRender.h"
#include "platform/ui/U_Presenter.h"
#include "relations/D_LabelOntwerp.h"
#include "relations/U_DataMod_Print.h"

namespace brevanto {

namespace {

// The messages of the label routines.
constexpr int kMsgVreemdLabel = 32090;      // made by another label program: draw it again
constexpr int kMsgLabelOnleesbaar = 32091;  // @@1 cannot be read: @@2
constexpr int kMsgLabelNaam = 32092;        // a name that is not a plain file name
constexpr int kMsgGeenLabels = 32093;       // nothing to print
constexpr int kMsgNietAfgedrukt = 32094;    // @@1 not printed: @@2
constexpr int kMsgBarcodeLog = 32095;       // log line: a value a barcode cannot carry
constexpr int kMsgAfdrukken = 32096;        // progress: printing labels

// The general log, where the rows that printed incompletely are named.
constexpr quint8 kLogAlgemeen = 1;

}  // namespace

QList<TPrintDataset*> TDataMod_Print::LabelDatasets() {
  return {&ArtikelLabels, &LocatieLabels, &DymoLabels, &OrderpickingLabels};
}

TPrintDataset& TDataMod_Print::LabelDataset(tTypeLabel soort) {
  switch (soort) {
    case tlCustomers:
      return Cust;
    case tlArtikelen:
      return ArtikelLabels;
    case tlLocaties:
      return LocatieLabels;
    case tlDymo:
      return DymoLabels;
    case tlOrderpicking:
      return OrderpickingLabels;
    case tlEmployees:
      return Employee;
  }
  return Cust;
}

QString TDataMod_Print::LabelMap(tTypeLabel soort) {
  switch (soort) {
    case tlCustomers:
      return GeefMapLabelsCustomers();
    case tlArtikelen:
      return GeefMapLabelsArticles();
    case tlLocaties:
      return GeefMapLabelsLocations();
    case tlDymo:
      return GeefMapLabelsDymo();
    case tlOrderpicking:
      return GeefMapLabelsOrderpicking();
    case tlEmployees:
      return GeefMapLabelsEmployees();
  }
  return GeefMapLabelsCustomers();
}

void TDataMod_Print::LabelDatasetsDeclareren() {
  // Article labels. Texts without a size hold 20 characters.
  const auto tekst = [this](std::initializer_list<QPair<const char*, int>> velden) {
    for (const auto& v : velden)
      ArtikelLabels.Veld(QLatin1String(v.first), ftString, v.second);
  };
  tekst({{"ArtName", 100},
         {"ArtMeasure", 40},
         {"ArtSpecification", 100},
         {"ArtArticlecode", 20},
         {"ArtArticlecode2", 100},
         {"ArtBarcode", 40},
         {"ArtLocation", 15},
         {"ArtPriceincvat", 20},
         {"ArtPriceexvat", 20}});
  ArtikelLabels.Veld(QStringLiteral("ArtShortdescription"), ftBlob);
  ArtikelLabels.Veld(QStringLiteral("ArtLongdescription"), ftBlob);
  tekst({{"ArtListpriceincvat", 20},
         {"ArtListpriceexvat", 20},
         {"ArtNZIcode", 20},
         {"ArtHScode", 20},
         {"ArtISICcode", 20},
         {"ArtOriginCountry", 40},
         {"ArtHIBC", 20}});
  for (int i = 1; i <= 20; ++i)
    ArtikelLabels.Veld(QStringLiteral("ArtVariable%1").arg(i), ftString, 255);
  ArtikelLabels.Veld(QStringLiteral("ArtCriteria"), ftMemo);

  LocatieLabels.Veld(QStringLiteral("locCode"), ftString, 20, QString(), false, /*achtBits=*/true);
  LocatieLabels.Veld(QStringLiteral("locDescription"), ftString, 50);
  LocatieLabels.Veld(QStringLiteral("locBarcode"), ftString, 40);

  // One address per row; an article label of the DYMO window carries its
  // text (also in dymAddress, for layouts that print the address) and its
  // barcode value.
  DymoLabels.Veld(QStringLiteral("dymAddress"), ftMemo);
  DymoLabels.Veld(QStringLiteral("dymText"), ftMemo);
  DymoLabels.Veld(QStringLiteral("dymBarcode"), ftString, 40);

  OrderpickingLabels.Veld(QStringLiteral("OrdCustName"), ftString, 250);
  OrderpickingLabels.Veld(QStringLiteral("OrdCustPhone"), ftString, 50);
  OrderpickingLabels.Veld(QStringLiteral("OrdInvOrdercode"), ftString, 50);
  OrderpickingLabels.Veld(QStringLiteral("OrdLinesNbrsBackBrackets"), ftString, 1000);
  OrderpickingLabels.Veld(QStringLiteral("OrdLinesNbrsFront"), ftString, 1000);
  OrderpickingLabels.Veld(QStringLiteral("OrdTotal"), ftString, 20, QString(), false, /*achtBits=*/true);
  OrderpickingLabels.Veld(QStringLiteral("OrdLabelNo"), ftInteger);
  OrderpickingLabels.Veld(QStringLiteral("OrdLabelCount"), ftInteger);
  OrderpickingLabels.Veld(QStringLiteral("OrdSalesPaymentStatusIsFullyPaid"), ftBoolean);
  OrderpickingLabels.Veld(QStringLiteral("OrdDaysequencenumber"), ftString, 10);
}

std::function<bool(QPrinter&)>& TDataMod_Print::LabelPrintDialoogHook() {
  static std::function<bool(QPrinter&)> hook;
  return hook;
}

namespace {

constexpr int kMsgBestandBestaat = 5008;  // @@1 exists: overwrite?
// Longer names make paths some file systems refuse.
constexpr int kMaxNaam = 200;

// A plain file name for a new label: no folder, no way out of the
// kind's folder, no hidden file.
bool GeldigeLabelNaam(const QString& naam) {
  return !naam.isEmpty() && naam.size() <= kMaxNaam && !naam.contains(QLatin1Char('/')) &&
         !naam.contains(QLatin1Char('\\')) && !naam.contains(QLatin1String("..")) && !naam.startsWith(QLatin1Char('.'));
}

}  // namespace

rLabelLayout TDataMod_Print::NieuweLabelLayout(tTypeLabel soort) {
  rLabelLayout l;
  l.soort = soort;
  if (soort == tlDymo) {
    // The address label of a LabelWriter roll, read across.
    l.pagina.wachtrijMedia = true;
    l.raster = {QSizeF(89, 28), 1, 1, 0, 0, 89, 28};
  } else {
    l.pagina.formaat = QStringLiteral("A4");
    l.raster = {QSizeF(70, 37), 3, 8, 0, 0.5, 70, 37};
  }
  return l;
}

void TDataMod_Print::OpenNieuweLabel(tTypeLabel LabelType) {
  QString naam;
  InputBoxWithFormatShort(WoordSnelVertalen(QStringLiteral("Nieuwe label")), QString(),
                          WoordSnelVertalen(QStringLiteral("Naam label")), QString(), ifAnyText, false, false,
                          QString(), naam);
  naam = naam.trimmed();
  if (naam.isEmpty())
    return;
  if (!GeldigeLabelNaam(naam)) {
    ShowMessageDialog(QString(), kMsgLabelNaam, naam, QString(), kMsgWaarschuwing);
    return;
  }
  if (!naam.endsWith(QLatin1String(".lbl"), Qt::CaseInsensitive))
    naam += QStringLiteral(".lbl");
  const QString pad = LabelMap(LabelType) + QLatin1Char('/') + naam;
  if (QFileInfo::exists(pad) && ShowMessageDialog(QString(), kMsgBestandBestaat, naam, QString(), kMsgJaNee) != kMrYes)
    return;
  LabelOntwerpen(LabelType, pad, NieuweLabelLayout(LabelType));
}

void TDataMod_Print::OpenLabel(tTypeLabel LabelType, const QString& LabelName) {
  if (LabelName.trimmed().isEmpty())
    return;
  const QString pad = ExpandCompanyFolderMacro(LabelName);
  const QString naam = QFileInfo(pad).fileName();
  rLabelLayout layout;
  QString fout;
  tLabelLeesFout leesFout = tLabelLeesFout::llGeen;
  if (LabelLayoutLezen(pad, layout, &fout, &leesFout)) {
    LabelOntwerpen(LabelType, pad, layout);
    return;
  }
  if (leesFout != tLabelLeesFout::llVreemdProject) {
    ShowMessageDialog(QString(), kMsgLabelOnleesbaar, naam, fout, kMsgWaarschuwing);
    return;
  }
  // Another program's project: it is drawn again here, and the old file is
  // replaced only when the user agrees.
  ShowMessageDialog(QString(), kMsgVreemdLabel, naam, QString(), kMsgWaarschuwing);
  if (ShowMessageDialog(QString(), kMsgBestandBestaat, naam, QString(), kMsgJaNee) == kMrYes)
    LabelOntwerpen(LabelType, pad, NieuweLabelLayout(LabelType));
}

void TDataMod_Print::LabelOntwerpen(tTypeLabel soort, const QString& pad, const rLabelLayout& layout) {
  // The designer offers the kind's fields without rows.
  TPrintDataset& ds = LabelDataset(soort);
  ds.Close();
  ds.Open();
  QDir().mkpath(QFileInfo(pad).path());
  rLabelLayout l = layout;
  l.soort = soort;
  TLabelOntwerpDialoog venster(QApplication::activeWindow(), pad, l, ds);
  Presenter().ShowModalForm(venster);
}

bool TDataMod_Print::PrintLabel(tTypeLabel LabelType, const QString& LabelName, int Klantnr, int HfdAdresNr,
                                int AflAdresNr, bool DirectPrint) {
  if (LabelName.trimmed().isEmpty())
    return false;
  switch (LabelType) {
    case tlEmployees:
      Data_GetAll_Employee(Klantnr);
      break;
    case tlArtikelen:
      break;  // the article-label window filled them
    case tlCustomers:
      Data_GetAll_Cust(Klantnr, HfdAdresNr, AflAdresNr, false);
      break;
    case tlLocaties:
    case tlDymo:
    case tlOrderpicking:
      // Their callers filled the kind's own rows, the only ones these
      // labels print: loading customers as well (every one of them for
      // the number -1) would only cost time.
      break;
  }
  return LabelAfdrukken(LabelType, LabelName, DirectPrint);
}

bool TDataMod_Print::PrintLabelVrij(tTypeLabel LabelType, const QString& LabelName) {
  if (LabelName.trimmed().isEmpty())
    return false;
  return LabelAfdrukken(LabelType, LabelName, false);
}

bool TDataMod_Print::LabelAfdrukken(tTypeLabel soort, const QString& bestand, bool direct) {
  const QString pad = ExpandCompanyFolderMacro(bestand);
  const QString naam = QFileInfo(pad).fileName();
  rLabelLayout layout;
  QString fout;
  tLabelLeesFout leesFout = tLabelLeesFout::llGeen;
  if (!LabelLayoutLezen(pad, layout, &fout, &leesFout)) {
    if (leesFout == tLabelLeesFout::llVreemdProject)
      ShowMessageDialog(QString(), kMsgVreemdLabel, naam, QString(), kMsgWaarschuwing);
    else
      ShowMessageDialog(QString(), kMsgLabelOnleesbaar, naam, fout, kMsgWaarschuwing);
    return false;
  }
  TPrintDataset& rijen = LabelDataset(soort);
  if (!rijen.Active())
    rijen.Open();
  if (rijen.RecordCount() == 0) {
    ShowMessageDialog(QString(), kMsgGeenLabels, naam, QString(), kMsgInformatie);
    return false;
  }

  // The layout's queue, found as a remote session renames it; when it is
  // gone, the default queue.
  QPrinter printer(QPrinter::HighResolution);
  printer.setFullPage(true);
  printer.setDocName(naam);
  const QStringList wachtrijen = GetPrinterList();
  const int index = layout.wachtrij.isEmpty() ? -1 : PrinterIndexVanNaam(layout.wachtrij);
  if (index >= 0)
    printer.setPrinterName(wachtrijen.at(index));
  else if (const QString standaard = print::StandaardWachtrij(); !standaard.isEmpty())
    printer.setPrinterName(standaard);

  if (!direct) {
    const bool afdrukken = LabelPrintDialoogHook() ? LabelPrintDialoogHook()(printer) : [&printer] {
      QPrintDialog dialoog(&printer, QApplication::activeWindow());
      return dialoog.exec() == QDialog::Accepted;
    }();
    if (!afdrukken)
      return false;
  }
  if (!printer.isValid() || printer.printerName().isEmpty()) {
    ShowMessageDialog(QString(), kMsgNietAfgedrukt, naam, WoordSnelVertalen(QStringLiteral("Geen printer")),
                      kMsgWaarschuwing);
    return false;
  }

  QStringList meldingen;
  bool geannuleerd = false;
  rLabelRenderOpties opties;
  opties.bestandPad = ExpandCompanyFolderMacro;
  opties.meldingen = &meldingen;
  opties.geannuleerd = &geannuleerd;
  for (const tMergeVariabele& v : MergeVariabelen)
    opties.variabelen.insert(v.first.toLower(), v.second);
  bool gelukt = false;
  {
    TVordering vordering(kMsgAfdrukken, naam, QString(), /*sluitbaar=*/true);
    gelukt = LabelsRenderen(
        layout, rijen, printer,
        [](int vel, int vellen) {
          VorderingZetten(100 * (vel - 1) / std::max(1, vellen), QString());
          return !VorderingGesloten();
        },
        &fout, opties);
  }
  for (const QString& m : meldingen)
    WriteLogLine(kLogAlgemeen, GeefBericht(QString::number(kMsgBarcodeLog), naam, m));
  if (!gelukt && !geannuleerd)
    ShowMessageDialog(QString(), kMsgNietAfgedrukt, naam, fout, kMsgWaarschuwing);
  return gelukt;
}

}  // namespace brevanto
