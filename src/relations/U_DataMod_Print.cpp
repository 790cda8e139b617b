#include "relations/U_DataMod_Print.h"

#include <QApplication>
#include <QFileInfo>
#include <QMimeDatabase>

#include "data/settings/U_Instellingen.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_System.h"
#include "foundation/U_files.h"
#include "platform/print/U_Print.h"
#include "platform/shellexec/U_ShellExec.h"
#include "platform/ui/U_Presenter.h"
#include "relations/D_RTFViewer.h"
#include "relations/U_PDFDocument.h"
#include "relations/U_RTFDocument.h"
#include "relations/U_RelatieVensters.h"
#include "relations/U_SpreadSheetBestand.h"
#include "shell/services/U_CentralModule.h"

namespace brevanto {

void DataMod_PrintAlleBestandenSluiten() {
  BR_NOT_BUILT_YET("TDataMod_Print.AlleBestandenSluiten");
}

namespace {

// The program's own viewers, chosen by the file's extension before the
// desktop's program; each answers whether it showed the file.
bool InterneRtfViewer(const QString& bestand) {
  return RTFDocumentProberen(bestand, /*readOnly=*/false);
}
bool InternePdfViewer(const QString& bestand) {
  return PDFDocumentProberen(bestand, /*hideRibbon=*/false);
}
bool InterneSpreadsheetViewer(const QString& bestand) {
  return SpreadSheetBestandProberen(bestand, QLatin1Char(';'), QLatin1Char('"'), QString(), nullptr, nullptr, nullptr);
}
// A picture the program cannot read itself (EMF, WMF, a broken file) goes
// to the desktop, whose programs may.
bool AfbeeldingVenster(const QString& bestand) {
  return TShowImageDialoog(bestand) >= 0;
}

bool RtfViaProgramma() {
  return InstellingNrOphalenInt(tInstellingNr::Alg_RTFOpenPrintVia, QString(), 0) == 1;
}

// Attachments and downloads come from outside: a file that would run when
// the desktop opens it is never handed to it.
bool ZouStarten(const QFileInfo& info) {
  static const QStringList extensies = {QStringLiteral("desktop"), QStringLiteral("sh"), QStringLiteral("appimage"),
                                        QStringLiteral("jar"), QStringLiteral("exe")};
  static const QStringList soorten = {
      QStringLiteral("application/x-desktop"),     QStringLiteral("application/x-executable"),
      QStringLiteral("application/x-shellscript"), QStringLiteral("application/x-pie-executable"),
      QStringLiteral("application/x-sharedlib"),   QStringLiteral("application/x-ms-dos-executable"),
      QStringLiteral("application/x-msdownload"),  QStringLiteral("application/x-java-archive"),
      QStringLiteral("application/vnd.appimage"),  QStringLiteral("application/x-iso9660-appimage")};
  if (extensies.contains(info.suffix().toLower()) || shellexec::IsExecutableFile(info.absoluteFilePath()))
    return true;
  // By content too: a program renamed to "factuur.pdf".
  const QMimeType soort = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchContent);
  for (const QString& s : soorten)
    if (soort.inherits(s))
      return true;
  return false;
}

void NaarBureaublad(const QFileInfo& info) {
  if (ZouStarten(info)) {
    ShowMessageDialog(QString(), 31800, info.fileName(), QString(), kMsgWaarschuwing);
    return;
  }
  ShellOpen(info.absoluteFilePath());
}

}  // namespace

void OpenFile(const QString& cFileName) {
  const QString bestand = ExpandCompanyFolderMacro(cFileName);
  const QFileInfo info(bestand);
  if (!info.isFile())
    return;
  static const QStringList plaatjes = {QStringLiteral("bmp"),  QStringLiteral("gif"), QStringLiteral("jpg"),
                                       QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("tiff"),
                                       QStringLiteral("svg"),  QStringLiteral("emf"), QStringLiteral("wmf"),
                                       QStringLiteral("ico")};
  const QString ext = info.suffix().toLower();
  bool getoond = false;
  if (ext == QLatin1String("rtf") && RtfViaProgramma())
    getoond = InterneRtfViewer(bestand);
  else if (ext == QLatin1String("pdf"))
    getoond = InternePdfViewer(bestand);
  else if (ext == QLatin1String("xls"))
    getoond = InterneSpreadsheetViewer(bestand);
  else if (plaatjes.contains(ext))
    getoond = AfbeeldingVenster(bestand);
  if (!getoond)
    NaarBureaublad(info);
}

void PrintFoutMelden(const QString& bestand, const print::rPrintFout& fout) {
  const QString naam = QFileInfo(bestand).fileName();
  switch (fout.soort) {
    case print::tPrintFout::pfGeenPrintSysteem:
      ShowMessageDialog(QString(), 31802, naam, QString(), kMsgWaarschuwing, -2, fout.tekst);
      break;
    case print::tPrintFout::pfGeenWachtrij:
      ShowMessageDialog(QString(), 31803, naam, QString(), kMsgWaarschuwing);
      break;
    default:
      ShowMessageDialog(QString(), 31804, naam, QString(), kMsgWaarschuwing, -2, fout.tekst);
      break;
  }
}

bool PrintFile(const QString& cFileName, const QString& cPrinterName) {
  if (CentralModule)
    CentralModule->RefreshPrinters(false);
  const QString bestand = ExpandCompanyFolderMacro(cFileName);
  const QFileInfo info(bestand);
  if (!info.isFile()) {
    ShowMessageDialog(QString(), 31805, bestand, QString(), kMsgWaarschuwing);
    return false;
  }
  // A name no printer answers to selects the default printer, as an index
  // of -1 does.
  const QStringList printers = GetPrinterList();
  const int index = print::PrinterIndexVanNaam(printers, cPrinterName);
  const QString wachtrij = index >= 0 ? printers.at(index) : QString();
  const QString ext = info.suffix().toLower();
  // No desktop program prints an RTF file on command: always our own.
  if (ext == QLatin1String("rtf"))
    return RTFDocumentAfdrukken(bestand, wachtrij);
  if (ext == QLatin1String("pdf") && RtfViaProgramma())
    return PDFDocumentAfdrukken(bestand, wachtrij);
  if (!print::AfdrukbaarType(bestand)) {
    ShowMessageDialog(QString(), 31801, info.fileName(), QString(), kMsgWaarschuwing);
    return false;
  }
  print::rPrintFout fout;
  if (print::BestandAfdrukken(wachtrij, bestand, {}, &fout) > 0)
    return true;
  PrintFoutMelden(bestand, fout);
  return false;
}

void OpenSjabloon(const QString& cSjabloon) {
  const QString bestand = cSjabloon.trimmed().isEmpty() ? QString() : ResolvePathIgnoringCase(cSjabloon);
  if (bestand.isEmpty() || !QFileInfo(bestand).isFile()) {
    ShowMessageDialog(QString(), 5002, cSjabloon, QString(), kMsgWaarschuwing);
    return;
  }
  try {
    RTFDocumentTonen(bestand, /*readOnly=*/false);
  } catch (const std::exception&) {
    // The viewer reports what it cannot read or write itself; anything else
    // that ends it leaves the template as it was.
  }
}

QStringList GetPrinterList() {
  return print::Wachtrijen();
}

int PrinterIndexVanNaam(const QString& naam) {
  return print::PrinterIndexVanNaam(GetPrinterList(), naam);
}

}  // namespace brevanto
