/*
 * Opens and prints files by their type, and sets up the in-memory datasets that documents are
 * merged from. Opening tries the program's own viewer for the extension and falls back to the
 * desktop; printing picks between the program's RTF and PDF routines and the print system. The
 * data module declares its fields once, in its constructor: each declaration goes both into the
 * memory table and into a list of descriptions, and opening a dataset applies that list to the
 * live fields. The global DataMod_Print points to the first module made, and code elsewhere
 * reaches the datasets through it.
 */
#include "relations/U_DataMod_Print.h"

#include <QApplication>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>

#include <tuple>

#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_System.h"
#include "foundation/U_files.h"
#include "platform/print/U_Print.h"
#include "platform/rtf/U_RtfMerge.h"
#include "platform/shellexec/U_ShellExec.h"
#include "platform/ui/U_Presenter.h"
#include "relations/D_RTFViewer.h"
#include "relations/U_PDFDocument.h"
#include "relations/U_RTFDocument.h"
#include "relations/U_RelatieVensters.h"
#include "relations/U_SpreadSheetBestand.h"
#include "shell/services/U_CentralModule.h"

namespace brevanto {

namespace printdm {

// A dataset in insert or edit state holds values that are not yet part of its rows until Post is
// called.
bool Bewerkt(const TDataSet& ds) {
  return ds.State() == dsInsert || ds.State() == dsEdit;
}

// The open check comes first, so a closed dataset is left alone. With nothing being edited the
// call does nothing, which makes it usable before a step that needs the rows complete.
void PostIndienBewerkt(TDataSet& ds) {
  if (ds.Active() && Bewerkt(ds))
    ds.Post();
}

// Collects the numbers in use and counts up from 0 to the first gap: 0, 1 and 3 give 2, and an
// empty dataset gives 0. The walk moves the dataset's cursor and leaves it at the end, so a caller
// that needs its current row has to go back to it.
int LaagsteVrijNummer(TDataSet& ds, const QString& veld) {
  QSet<int> bezet;
  for (ds.First(); !ds.Eof(); ds.Next())
    bezet.insert(ds.FieldByName(veld).AsInteger());
  int n = 0;
  while (bezet.contains(n))
    ++n;
  return n;
}

}  // namespace printdm

// Can be called when no data module exists; it then does nothing.
void DataMod_PrintAlleBestandenSluiten() {
  if (DataMod_Print)
    DataMod_Print->AlleBestandenSluiten();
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
  // A negative result means the picture was not shown, and OpenFile then goes on to the desktop.
  return TShowImageDialoog(bestand) >= 0;
}

// One setting with two uses: value 1 makes OpenFile show RTF files in the program and makes
// PrintFile print PDF files through it. Without a stored value it counts as 0, and both then take
// the other road. Showing a PDF does not depend on it.
bool RtfViaProgramma() {
  return InstellingNrOphalenInt(tInstellingNr::Alg_RTFOpenPrintVia, QString(), 0) == 1;
}

// Attachments and downloads come from outside: a file that would run when
// the desktop opens it is never handed to it.
bool ZouStarten(const QFileInfo& info) {
  // Compared with the lower-cased last suffix, so "factuur.pdf.EXE" is judged as "exe". A new
  // entry has to be in lower case and without the dot.
  static const QStringList extensies = {QStringLiteral("desktop"), QStringLiteral("sh"), QStringLiteral("appimage"),
                                        QStringLiteral("jar"), QStringLiteral("exe")};
  static const QStringList soorten = {
      QStringLiteral("application/x-desktop"),     QStringLiteral("application/x-executable"),
      QStringLiteral("application/x-shellscript"), QStringLiteral("application/x-pie-executable"),
      QStringLiteral("application/x-sharedlib"),   QStringLiteral("application/x-ms-dos-executable"),
      QStringLiteral("application/x-msdownload"),  QStringLiteral("application/x-java-archive"),
      QStringLiteral("application/vnd.appimage"),  QStringLiteral("application/x-iso9660-appimage")};
  // The name and the executable test settle the clear cases without reading the file's content for
  // its type.
  if (extensies.contains(info.suffix().toLower()) || shellexec::IsExecutableFile(info.absoluteFilePath()))
    return true;
  // By content too: a program renamed to "factuur.pdf".
  const QMimeType soort = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchContent);
  // inherits also accepts a type derived from a listed one, so a script type whose parent is the
  // shell script type counts too. A plain comparison of names would let such a type through.
  for (const QString& s : soorten)
    if (soort.inherits(s))
      return true;
  return false;
}

// The common end of the road for files no viewer has shown. A file that would start gets a message
// with its name, and nothing is opened.
void NaarBureaublad(const QFileInfo& info) {
  if (ZouStarten(info)) {
    ShowMessageDialog(QString(), 31800, info.fileName(), QString(), kMsgWaarschuwing);
    return;
  }
  ShellOpen(info.absoluteFilePath());
}

}  // namespace

// Expands the folder macro once and uses the result for both the test and the viewers. A path that
// is not an existing file ends the call without a message, unlike PrintFile, which reports it.
void OpenFile(const QString& cFileName) {
  const QString bestand = ExpandCompanyFolderMacro(cFileName);
  const QFileInfo info(bestand);
  if (!info.isFile())
    return;
  static const QStringList plaatjes = {QStringLiteral("bmp"),  QStringLiteral("gif"), QStringLiteral("jpg"),
                                       QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("tiff"),
                                       QStringLiteral("svg"),  QStringLiteral("emf"), QStringLiteral("wmf"),
                                       QStringLiteral("ico")};
  // Lower-cased, so "FOTO.JPG" is found among the picture types.
  const QString ext = info.suffix().toLower();
  // Stays false when no branch fits and also when a viewer answers that it could not show the
  // file, so both cases reach the desktop. An RTF file with the setting off matches none of the
  // later branches and goes the same way.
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

// Turns the print system's error into a message that names the file without its folder. A missing
// queue has a fixed text; the other kinds also pass on the print system's own words, and the
// default branch takes care of kinds without a message of their own.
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

// True means the file was handed over for printing. The failures found here have been reported by
// the time false is returned; for the RTF and PDF routines their answer is passed on as it is.
bool PrintFile(const QString& cFileName, const QString& cPrinterName) {
  // The refresh comes before the list is read, so the name is looked up among the current
  // printers. Without a central module the list is read as it stands.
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
  // With queues "Balie" and "Magazijn", the name "Magazijn" gives index 1 and that queue. An
  // unknown name gives -1 and an empty queue name; the test on the index also keeps at() from
  // being called outside the list.
  const int index = print::PrinterIndexVanNaam(printers, cPrinterName);
  const QString wachtrij = index >= 0 ? printers.at(index) : QString();
  const QString ext = info.suffix().toLower();
  // No desktop program prints an RTF file on command: always our own.
  if (ext == QLatin1String("rtf"))
    return RTFDocumentAfdrukken(bestand, wachtrij);
  if (ext == QLatin1String("pdf") && RtfViaProgramma())
    return PDFDocumentAfdrukken(bestand, wachtrij);
  // Asked after the RTF and PDF branches, because those files are printed by the program itself
  // and need not be a type the print system accepts.
  if (!print::AfdrukbaarType(bestand)) {
    ShowMessageDialog(QString(), 31801, info.fileName(), QString(), kMsgWaarschuwing);
    return false;
  }
  // Filled by BestandAfdrukken when it fails; a result above 0 is the sign of success, so 0 and
  // negative values both lead to the message.
  print::rPrintFout fout;
  if (print::BestandAfdrukken(wachtrij, bestand, {}, &fout) > 0)
    return true;
  PrintFoutMelden(bestand, fout);
  return false;
}

// Opens a template for editing. The path is looked up without regard to case, so a name stored as
// "Factuur.RTF" still finds "factuur.rtf" on a file system that tells them apart.
void OpenSjabloon(const QString& cSjabloon) {
  // A blank name skips the lookup and ends in the same message as a template that does not exist.
  // The message shows the name as it was given, not the resolved path.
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

// Reads the list of queues anew on each call, so an index is tied to the list of that moment. Keep
// the name rather than the index when printers may be added or removed in between.
int PrinterIndexVanNaam(const QString& naam) {
  return print::PrinterIndexVanNaam(GetPrinterList(), naam);
}

// --- the print datasets ------------------------------------------------------------------

TPrintDataset::TPrintDataset(const QString& naam) {
  // DatasetBijNaam finds a dataset by this name, without regard to case.
  Name = naam;
}

// Declares a stored field twice: in the memory table, which creates it, and in velden_, which
// keeps what the table does not know, such as the description and the 8-bit mark. Description and
// visibility reach the field in DoOpen, so a declaration belongs before the dataset is opened.
void TPrintDataset::Veld(const QString& naam, tDbFieldType type, int grootte, const QString& omschrijving,
                         bool verborgen, bool achtBits) {
  // The stored field has no size: a value is never refused or cut for its
  // length; the declared size is only shown in the field list.
  AddField(naam, type, 0);
  rPrintVeld veld;
  veld.naam = naam;
  veld.type = type;
  // A text field without a size is listed as 20 characters; other types are listed as 0, whatever
  // size was given. For example, ftString with 0 gives 20, and ftInteger with 8 gives 0.
  veld.grootte = type == ftString ? (grootte > 0 ? grootte : 20) : 0;
  veld.achtBits = achtBits;
  veld.omschrijving = omschrijving;
  veld.verborgen = verborgen;
  velden_.append(veld);
}

// A field the table numbers itself. It is listed as an integer, with autoNummer as the mark that
// code filling the rows need not supply the value.
void TPrintDataset::AutoVeld(const QString& naam) {
  AddAutoIncField(naam);
  rPrintVeld veld;
  veld.naam = naam;
  veld.type = ftInteger;
  veld.autoNummer = true;
  velden_.append(veld);
}

// Declares a field whose value comes from the dataset's OnCalcFields handler and not from stored
// data. Such a field survives VeldenWissen.
void TPrintDataset::BerekendVeld(const QString& naam, tDbFieldType type, int grootte, bool verborgen) {
  AddCalculatedField(naam, type, 0);
  rPrintVeld veld;
  veld.naam = naam;
  veld.type = type;
  veld.grootte = type == ftString ? (grootte > 0 ? grootte : 20) : 0;
  veld.berekend = true;
  veld.verborgen = verborgen;
  velden_.append(veld);
}

// Marks a field that has already been declared, so it has to be called after Veld; a name not
// found changes nothing. The mark takes effect when the dataset is opened.
void TPrintDataset::Verplicht(const QString& naam) {
  for (rPrintVeld& veld : velden_)
    if (veld.naam.compare(naam, Qt::CaseInsensitive) == 0)
      veld.verplicht = true;
}

// Drops the stored fields so that a dataset can be given a new set, as Formfields needs for each
// posted form. The table's definitions and velden_ are cleared together; with one of them left as
// it was, DoOpen and the field list would speak of fields the table lacks.
void TPrintDataset::VeldenWissen() {
  RemoveFieldDefs();
  QList<rPrintVeld> berekend;
  for (const rPrintVeld& veld : velden_)
    if (veld.berekend)
      berekend.append(veld);
  velden_ = berekend;
}

// Null when there is no such field. The pointer leads into velden_, so it is good until the next
// declaration or VeldenWissen; do not keep it across those.
const rPrintVeld* TPrintDataset::Declaratie(const QString& naam) const {
  for (const rPrintVeld& veld : velden_)
    if (veld.naam.compare(naam, Qt::CaseInsensitive) == 0)
      return &veld;
  return nullptr;
}

// The base opens the table first, and the declarations are then applied to the fields found. This
// happens at each opening, so a label or visibility changed on a live field is set back to the
// declaration.
void TPrintDataset::DoOpen() {
  TMemTable::DoOpen();
  for (const rPrintVeld& veld : velden_) {
    TField* field = FindField(veld.naam);
    if (!field)
      continue;
    // Without a description the field keeps the label it already has, instead of getting an empty
    // one.
    if (!veld.omschrijving.isEmpty())
      field->SetDisplayLabel(veld.omschrijving);
    field->SetVisible(!veld.verborgen);
    field->SetRequired(veld.verplicht);
  }
}

// --- the print data module ------------------------------------------------------------------

TDataMod_Print* DataMod_Print = nullptr;

// One hook for the whole program, made on first use. It is returned by reference so that a test
// can set and clear it.
TDataMod_Print::tTestHook& TDataMod_Print::TestHook() {
  static tTestHook hook;
  return hook;
}

// The datasets get their owner and their fields here but are not opened; whoever fills them opens
// them. The global is set last, when the declarations are in place, so code that finds it does not
// meet a half-declared module.
TDataMod_Print::TDataMod_Print(QObject* owner) : QObject(owner) {
  setObjectName(QStringLiteral("DataMod_Print"));
  for (TPrintDataset* ds : Datasets())
    ds->SetOwner(this);
  for (TPrintDataset* ds : LabelDatasets())
    ds->SetOwner(this);
  DatasetsDeclareren();
  LabelDatasetsDeclareren();
  // A second module leaves the global alone and works on its own datasets. The destructor keeps to
  // the same rule and clears the global only if it points to this module.
  if (!DataMod_Print)
    DataMod_Print = this;
}

TDataMod_Print::~TDataMod_Print() {
  // Cleared before the datasets are closed, so a handler that runs during closing and looks at the
  // global finds null instead of an object being destroyed.
  if (DataMod_Print == this)
    DataMod_Print = nullptr;
  // An exception that leaves a destructor ends the program, so whatever closing throws is stopped
  // here.
  try {
    AlleBestandenSluiten();
  } catch (...) {
    // Closing memory tables gives nothing back that could be kept.
  }
}

// The list behind the owner, the lookup by name and the closing of the document datasets. A
// dataset added to the class but not here would be missed by those three. The label datasets have
// a list of their own.
QList<TPrintDataset*> TDataMod_Print::Datasets() {
  return {&Fact,      &Factvat,   &Factlines,  &User, &Purc,         &Purcvat, &Purclines, &Prod,
          &Prodgroup, &Prodlines, &Formfields, &Cust, &Custcontacts, &Contact, &Supplier,  &Employee};
}

// Searches the document datasets and not the label datasets. An unknown name gives null, so the
// caller has to test the result.
TPrintDataset* TDataMod_Print::DatasetBijNaam(const QString& naam) {
  for (TPrintDataset* ds : Datasets())
    if (ds->Name.compare(naam, Qt::CaseInsensitive) == 0)
      return ds;
  return nullptr;
}

// The merge variables as "name=value" lines, in the order in which MergeVariabelen holds them.
QStringList TDataMod_Print::EKRtfVars() const {
  QStringList lijst;
  for (const tMergeVariabele& v : MergeVariabelen)
    lijst << v.first + QLatin1Char('=') + v.second;
  return lijst;
}

// Closes both groups of datasets and puts the two record numbers back to -1, so that neither keeps
// pointing at a row of a closed table.
void TDataMod_Print::AlleBestandenSluiten() {
  for (TPrintDataset* ds : Datasets())
    ds->Close();
  for (TPrintDataset* ds : LabelDatasets())
    ds->Close();
  Factrecnr = -1;
  Purcrecnr = -1;
}

// A hook set by a test takes the place of the pause and receives its length, so the test need not
// wait in real time.
void TDataMod_Print::Wachten(int ms) {
  if (TestHook().opWachten) {
    TestHook().opWachten(ms);
    return;
  }
  Delay(ms, true);
}

// Gives the document datasets their fields, in groups that go together: a header with its VAT rows
// and lines, then the production list, the relations and the employee. Templates refer to these
// field names, so a renamed field no longer matches the templates that use it, odd spellings
// included.
void TDataMod_Print::DatasetsDeclareren() {
  // A negative size stands for a memo: {"InvNotes", kMemo} becomes a memo of size 0, {"InvNumber",
  // 20} a text listed as 20 characters.
  const auto tekst = [](TPrintDataset& ds, std::initializer_list<QPair<const char*, int>> velden) {
    for (const auto& v : velden)
      ds.Veld(QLatin1String(v.first), v.second < 0 ? ftMemo : ftString, v.second < 0 ? 0 : v.second);
  };
  constexpr int kMemo = -1;

  // Sales document header.
  Fact.Veld(QStringLiteral("Factnr"), ftInteger);
  // Factnr is the number that VAT rows and lines share with their header, and it is required in
  // all three: a row without it would belong to no document.
  Fact.Verplicht(QStringLiteral("Factnr"));
  Fact.Veld(QStringLiteral("Aantalafdrukken"), ftInteger);
  tekst(Fact, {{"Basisdocument", 255},
               {"CustCompanyname", 40},
               {"CustCompanynameOfAddress", 50},
               {"CustCatchname", 10},
               {"CustBarcode", 40},
               {"CustVatnmber", 20}});
  // Declared apart because the helper has no way to pass the 8-bit mark. The fields keep their
  // place in the list this way, which splitting them off to the end would change.
  Fact.Veld(QStringLiteral("CustChamberofcomnmber"), ftString, 50, QString(), false, true);
  tekst(Fact, {{"CustName", 60},
               {"CustStreetNumber", 70},
               {"CustZipcode", 20},
               {"CustTown", 80},
               {"CustCountry", 20},
               {"CustPhone", 20},
               {"CustMobilephone", 20},
               {"CustFax", 20},
               {"CustEmail", 100},
               {"CustBankacount", 30},
               {"CustBirthday", 15},
               {"CustDelivCompanyname", 40},
               {"CustDelivName", 60},
               {"CustDelivStreetNumber", 70},
               {"CustDelivZipcode", 20},
               {"CustDelivTown", 80},
               {"CustDelivCountry", 20},
               {"CustDelivPhone", 20},
               {"CustDelivMobilephone", 20},
               {"CustDelivFax", 20},
               {"CustBeginning", 30},
               {"CustAddressBeginning", 30},
               {"CustDebtorNumber", 10},
               {"CustSalutationName", 60},
               {"InvDate", 15},
               {"InvNumber", 20},
               {"InvNotes", kMemo},
               {"InvNoteForeignCountry", 255},
               {"InvSubtotalamountexvat", 25},
               {"InvSubtotalamountincvat", 25},
               {"InvTermofpayment", 15},
               {"InvTermofpaymentLastday", 15},
               {"InvTotalamountexvat", 25},
               {"InvTotalamountincvat", 25},
               {"InvTotalamountincvatRounded", 25},
               {"InvTotalamountcur2exvat", 25},
               {"InvTotalamountcur2incvat", 25},
               {"InvTotalreductionamountex", 25},
               {"InvTotalreductionamountin", 25},
               {"InvReferenceorder", 25},
               {"InvDelivdate", 25},
               {"InvDelivtime", 25},
               {"InvDelivform", 60},
               {"InvDelivway", 60},
               {"InvPaydesk", 20},
               {"InvProjectname", 30},
               {"InvSupplyConditions", kMemo},
               {"InvDeliveryAddress", kMemo}});
  // A real boolean, like VAT, DeclHasDecl and GroupBUsed, where the amounts around it are texts
  // that arrive already formatted.
  Fact.Veld(QStringLiteral("Discount"), ftBoolean);
  Fact.Veld(QStringLiteral("VAT"), ftBoolean);
  tekst(Fact, {{"InvSubtotExdiscExvat", 25},
               {"InvSubtotExdiscIncvat", 25},
               {"InvOrdercode", 10},
               {"InvFooter", kMemo},
               {"Notes", kMemo},
               {"L", 10},
               {"R", 2},
               {"InvSubtotGroupAExvat", 20},
               {"InvSubtotGroupAIncvat", 20},
               {"InvSubtotGroupBExvat", 20},
               {"InvSubtotGroupBIncvat", 20}});
  Fact.Veld(QStringLiteral("GroupBUsed"), ftBoolean);
  // Calculated, like Time further on: FactCalcFields supplies the value, so code that fills the
  // header leaves both alone.
  Fact.BerekendVeld(QStringLiteral("Today"), ftString, 15);
  tekst(Fact, {{"Status", 30},
               {"StatusDate", 20},
               {"Notesdelpay", kMemo},
               {"CustFFields", kMemo},
               {"InvFormOfPayment", kMemo},
               {"InvPaymentReceived", 255},
               {"InvPaymentChange", 255},
               {"OrderDeliveryDate", 40}});
  Fact.Veld(QStringLiteral("InvReferencecustomer"), ftString, 50, QString(), false, true);
  // Pictures, hence blobs: two sizes of the order reference's barcode, each also in a variant
  // whose name ends in Ra90.
  for (const char* veld : {"InvReferenceorderBarcodeBig", "InvReferenceorderBarcodeSmall",
                           "InvReferenceorderBarcodeBigRa90", "InvReferenceorderBarcodeSmallRa90"})
    Fact.Veld(QLatin1String(veld), ftBlob);
  tekst(Fact, {{"DeclSalutation", 20},
               {"DeclProperName", 40},
               {"DeclNameHusband", 40},
               {"DeclInitials", 20},
               {"DeclZipcode", 10},
               {"DeclHousenumber", 10},
               {"DeclTown", 40},
               {"DeclBirthdate", 20},
               {"DeclCitizenservicenumber", 20},
               {"DeclStatusDate", 20},
               {"DeclStatus", 20},
               {"DeclAmount", 20}});
  Fact.Veld(QStringLiteral("DeclHasDecl"), ftBoolean);
  Fact.Veld(QStringLiteral("InvPaymentQRcode"), ftBlob);
  Fact.Veld(QStringLiteral("InvPaymentLink"), ftString, 400, QString(), false, true);
  // A text of one character and not a boolean, unlike the flags above, so it has to be filled and
  // compared as text.
  tekst(Fact, {{"SalesPaymentStatusIsFullyPaid", 1}});
  Fact.BerekendVeld(QStringLiteral("Time"), ftString, 20);
  tekst(Fact, {{"InvPayterminalTicket", kMemo}});
  Fact.Veld(QStringLiteral("IntegratorChannelName"), ftString, 100, QString(), false, true);
  tekst(Fact, {{"Daysequencenumber", 10}});
  // The handler captures this. That holds because Fact is a member of the module and does not
  // outlive it.
  Fact.OnCalcFields = [this](TDataSet& ds) { FactCalcFields(ds); };

  // VAT rows.
  Factvat.Veld(QStringLiteral("Factnr"), ftInteger);
  Factvat.Verplicht(QStringLiteral("Factnr"));
  // The table numbers the rows itself; Factnr, by contrast, has to be filled in with the header's
  // number.
  Factvat.AutoVeld(QStringLiteral("Factvatnr"));
  tekst(Factvat, {{"Percentage", 10}, {"Name", 30}, {"Amount", 25}, {"AmountBasis", 25}, {"Incamount", 25}});

  // Document lines.
  Factlines.Veld(QStringLiteral("Factnr"), ftInteger);
  Factlines.Verplicht(QStringLiteral("Factnr"));
  Factlines.AutoVeld(QStringLiteral("Factlinenr"));
  tekst(Factlines, {{"Number", 25},
                    {"Backorder", 25},
                    {"TotalNumber", 25},
                    {"TotalDelivered", 25},
                    {"TotalStillToDeliver", 25},
                    {"Priceexvat", 25},
                    {"Amountexvat", 25},
                    {"Priceincvat", 25},
                    {"Amountincvat", 25},
                    {"AmountExdiscExvat", 25},
                    {"AmountExdiscIncvat", 25},
                    {"Name", 100},
                    {"Measure", 40},
                    {"Articlecode", 20},
                    {"Articlecode2", 20},
                    {"Barcode", 40},
                    {"Location", 15},
                    {"Locationcode", 10},
                    {"Stock", 25},
                    {"Specification", 100},
                    {"Shortdescription", kMemo},
                    {"Longdescription", kMemo},
                    {"Weight", 25},
                    {"Transportprice", 25},
                    {"Extraline", kMemo}});
  // A stored field, not a calculated one: whoever fills Extraline also has to set this flag, or a
  // template that tests it goes by a stale answer. ExtrainfoNotEmpty works the same way for
  // Extrainfo.
  Factlines.Veld(QStringLiteral("ExtralineNotEmpty"), ftBoolean);
  tekst(Factlines, {{"Pos", 10},
                    {"DiscountPerc", 10},
                    {"Deliverydate", 20},
                    {"Date", 15},
                    {"VatPercentage", 3},
                    {"VatName", 30},
                    {"VatNameFirstchar", 1},
                    {"Extrainfo", kMemo}});
  Factlines.Veld(QStringLiteral("ExtrainfoNotEmpty"), ftBoolean);
  // Three sizes of the article picture as separate fields, so a template picks a size by the field
  // name.
  for (const char* veld : {"ImageBig", "ImageSmall", "ImageMini"})
    Factlines.Veld(QLatin1String(veld), ftBlob);
  tekst(Factlines, {{"Supplier", 40}});

  // The logged-in employee: the columns of Werknemers without the access
  // code and the login password.
  tekst(User, {{"Naam", 20}, {"Trefwoord", 10}});
  User.Veld(QStringLiteral("Nummer"), ftInteger);
  tekst(User, {{"Barcode", 40},
               {"Voorletters", 10},
               {"Functie", 40},
               {"Rechten", 25},
               {"StraatNummer", 25},
               {"Postcode", 10},
               {"Plaats", 20},
               {"Land", 20},
               {"Sociaalnummer", 20},
               {"Telefoon", 20},
               {"MobieleTelefoon", 20},
               {"Rekeningnr", 30},
               {"Bijzonderheden", kMemo}});
  // Back to Veld for these types, since the helper makes texts and memos. They stand between the
  // text fields to keep the field order.
  User.Veld(QStringLiteral("Geselecteerd"), ftBoolean);
  User.Veld(QStringLiteral("GeboorteDatum"), ftDate);
  User.Veld(QStringLiteral("Inloggen"), ftBoolean);
  tekst(User, {{"Inlognaam", 20}});
  // English names next to the stored Dutch columns, with the same sizes where they correspond:
  // UserJob has 40, as Functie does. They are calculated by UserCalcFields, so the code that
  // copies the employee's record does not fill them.
  for (const auto& [veld, grootte] : std::initializer_list<QPair<const char*, int>>{{"UserName", 20},
                                                                                    {"UserInitials", 10},
                                                                                    {"UserJob", 40},
                                                                                    {"UserStreetNumber", 25},
                                                                                    {"UserZipcode", 10},
                                                                                    {"UserTown", 20},
                                                                                    {"UserCountry", 20},
                                                                                    {"UserPhone", 20},
                                                                                    {"Today", 15}})
    User.BerekendVeld(QLatin1String(veld), ftString, grootte);
  User.OnCalcFields = [this](TDataSet& ds) { UserCalcFields(ds); };

  // Purchase document header.
  Purc.Veld(QStringLiteral("Purchasenr"), ftInteger);
  // The purchase header's key is called Purchasenr, while its VAT rows and lines call theirs
  // Purcnr. Code that links them has to use both names.
  Purc.Verplicht(QStringLiteral("Purchasenr"));
  Purc.Veld(QStringLiteral("Aantalafdrukken"), ftInteger);
  tekst(Purc, {{"Basisdocument", 255},
               {"SupCompanyname", 40},
               {"SupCatchname", 10},
               {"SupBarcode", 40},
               {"SupVatnmber", 20},
               {"SupName", 60},
               {"SupStreetNumber", 40},
               {"SupZipcode", 10},
               {"SupTown", 40},
               {"SupCountry", 20},
               {"SupPhone", 20},
               {"SupMobilephone", 20},
               {"SupFax", 20},
               {"SupEmail", 100},
               {"SupBankacount", 50},
               {"SupBankacount2", 50},
               {"SupBirthday", 15},
               {"SupBeginning", 30},
               {"SupDelivName", 60},
               {"SupDelivStreetNumber", 40},
               {"SupDelivZipcode", 10},
               {"SupDelivTown", 40},
               {"SupDelivCountry", 20},
               {"SupDelivPhone", 20},
               {"SupDelivMobilephone", 20},
               {"SupDelivFax", 20},
               {"PurcDate", 15},
               {"PurcNumber", 20},
               {"PurcNotes", kMemo},
               {"PurcAnnotation", kMemo},
               {"PurcNoteForeignCountry", 255},
               {"PurcSubtotalamountexvat", 25},
               {"PurcSubtotalamountincvat", 25},
               {"PurcTotalamountexvat", 25},
               {"PurcTotalamountincvat", 25},
               {"PurcTotalamountcur2exvat", 25},
               {"PurcTotalamountcur2incvat", 25},
               {"PurcTotalreductionamounte", 25},
               {"PurcTotalreductionamounti", 25},
               {"PurcTermofpayment", 15},
               {"PurcTermofpaymentLastday", 15},
               {"PurcReferenceorder", 25},
               {"PurcDelivdate", 25},
               {"PurcDelivtime", 25},
               {"PurcDelivform", 60},
               {"PurcDelivway", 60}});
  Purc.Veld(QStringLiteral("Discount"), ftBoolean);
  Purc.Veld(QStringLiteral("VAT"), ftBoolean);
  tekst(Purc, {{"PurcSupplyConditions", kMemo}});
  // Calculated like the field of that name in the sales header, so it is not filled in with the
  // purchase data.
  Purc.BerekendVeld(QStringLiteral("Today"), ftString, 15);

  // Holds less than the sales side: percentage, name and amount, without the basis and the amount
  // including VAT. A template part copied from a sales document cannot count on those two here.
  Purcvat.Veld(QStringLiteral("Purcnr"), ftInteger);
  Purcvat.Verplicht(QStringLiteral("Purcnr"));
  Purcvat.AutoVeld(QStringLiteral("Purcvatnr"));
  tekst(Purcvat, {{"Percentage", 10}, {"Name", 30}, {"Amount", 25}});

  Purclines.Veld(QStringLiteral("Purcnr"), ftInteger);
  Purclines.Verplicht(QStringLiteral("Purcnr"));
  // A plain integer, where the sales lines have a number the table gives out: the code that fills
  // purchase lines has to number them itself.
  Purclines.Veld(QStringLiteral("Purclinenr"), ftInteger);
  tekst(Purclines, {{"Number", 25},
                    {"Priceexvat", 25},
                    {"Amountexvat", 25},
                    {"Priceincvat", 25},
                    {"Amountincvat", 25},
                    {"Name", 100},
                    {"Measure", 40},
                    {"Articlecode", 20},
                    {"Articlecode2", 20},
                    {"Barcode", 40},
                    {"Location", 15},
                    {"Stock", 25},
                    {"StockCom", 25},
                    {"Specification", 100},
                    {"Shortdescription", kMemo},
                    {"Longdescription", kMemo},
                    {"Weight", 25},
                    {"Transportprice", 25},
                    {"Extraline", 255}});
  // Stored, as on the sales lines, so it has to be set together with Extraline.
  Purclines.Veld(QStringLiteral("ExtralineNotEmpty"), ftBoolean);
  tekst(Purclines, {{"ExpDeliveryDate", 20}, {"Locationcode", 10}});

  // Production list: every text an 8-bit one.
  const auto acht = [](TPrintDataset& ds, std::initializer_list<QPair<const char*, int>> velden) {
    // The last argument is the 8-bit mark; the empty description and false before it are the
    // values Veld would otherwise be given by default.
    for (const auto& v : velden)
      ds.Veld(QLatin1String(v.first), ftString, v.second, QString(), false, true);
  };
  // Three levels: a list gets its own number, a group carries the number of its list, and a line
  // carries both. As the tables give out these numbers, the list has to be added before its groups
  // and a group before its lines.
  Prod.AutoVeld(QStringLiteral("Prodnr"));
  acht(Prod, {{"Deliverydate", 50}, {"Deliveryday", 50}, {"Printdate", 50}, {"Printtime", 50}, {"Basedocument", 250}});
  Prod.Veld(QStringLiteral("Numberofprints"), ftInteger);
  acht(Prod, {{"Basedocumentnotes", 255}});
  Prod.Veld(QStringLiteral("Numberofprintsnotes"), ftInteger);

  Prodgroup.Veld(QStringLiteral("Prodnr"), ftInteger);
  Prodgroup.AutoVeld(QStringLiteral("Prodgroupnr"));
  acht(Prodgroup, {{"Description", 250}});

  // Carrying Prodnr as well as Prodgroupnr lets lines be picked for a whole list without going
  // through the groups.
  Prodlines.Veld(QStringLiteral("Prodnr"), ftInteger);
  Prodlines.Veld(QStringLiteral("Prodgroupnr"), ftInteger);
  Prodlines.AutoVeld(QStringLiteral("Prodlinenr"));
  acht(Prodlines, {{"Number", 50}, {"Name", 250}, {"Measure", 250}, {"Articlecode", 250}});
  Prodlines.Veld(QStringLiteral("Extradescription"), ftMemo);
  // The flag for the memo above it, stored and therefore set by whoever fills the line.
  Prodlines.Veld(QStringLiteral("Hasextradescription"), ftBoolean);
  acht(Prodlines, {{"InvOrdercode", 50}, {"Debtornr", 50}, {"CustCompanyname", 20}, {"CustName", 50}});

  // Formfields has no fixed fields: a posted form declares its own.

  // Relations. The descriptions are what the template field list shows.
  const auto beschreven = [](TPrintDataset& ds,
                             std::initializer_list<std::tuple<const char*, int, const char*>> velden) {
    // The descriptions are read as UTF-8, so a label with an accent comes through unharmed. Field
    // names go through Latin-1 and should stay plain ASCII.
    for (const auto& [naam, grootte, omschrijving] : velden)
      ds.Veld(QLatin1String(naam), ftString, grootte, QString::fromUtf8(omschrijving));
  };
  // Hidden from the field list, but needed: the filter on Custcontacts compares its RelatieNummer
  // with this number. Both are integers, so the comparison is one of numbers and not of text.
  Cust.Veld(QStringLiteral("Number"), ftInteger, 0, QString(), true);
  beschreven(Cust, {{"CustCompanyName", 40, "Bedrijfsnaam"},
                    {"CustCatchname", 10, "Trefwoord"},
                    {"CustBarCode", 40, "Barcode"},
                    {"CustVatnmber", 20, "BTW-nummer"}});
  // Declared apart because it is hidden, which the helper cannot express. It keeps its label all
  // the same.
  Cust.Veld(QStringLiteral("CustName"), ftString, 100, QStringLiteral("Naam"), true);
  beschreven(Cust, {{"CustStreetNumber", 70, "Straat en nummer"},
                    {"CustZipcode", 20, "Postcode"},
                    {"CustTown", 80, "Plaats"},
                    {"CustCountry", 50, "Land"},
                    {"CustPhone", 20, "Telefoon"},
                    {"CustMobilephone", 20, "Mobiele telefoon"},
                    {"CustFax", 20, "Fax"},
                    {"CustEmail", 100, "E-mail"},
                    {"CustBankacount", 30, "Rekeningnummer"},
                    {"CustBirthday", 15, "Geboortedatum"},
                    {"CustDelivName", 60, "Afleveradres - Naam"},
                    {"CustDelivStreetNumber", 70, "Afleveradres - Straat en nummer"},
                    {"CustDelivZipcode", 20, "Afleveradres - Postcode"},
                    {"CustDelivTown", 80, "Afleveradres - Plaats"},
                    {"CustDelivCountry", 20, "Afleveradres - Land"},
                    {"CustDelivPhone", 20, "Afleveradres - Telefoon"},
                    {"CustDelivMobilephone", 20, "Afleveradres - Mobiele telefoon"},
                    {"CustDelivFax", 20, "Afleveradres - Fax"},
                    {"CustBeginning", 30, "Aanhef"},
                    {"CustAddressBeginning", 30, "Adresveld aanhef"},
                    {"Text", 10, "Tekst"}});
  Cust.Veld(QStringLiteral("Date"), ftString, 20, QString(), true);
  beschreven(Cust, {{"CustSalutationName", 60, "Aanhef naam"}});
  // Stored here, so it can be set per customer; in Contact and Supplier the field of this name is
  // a calculated one.
  Cust.Veld(QStringLiteral("Selected"), ftBoolean);

  // A customer's contact persons and the contact persons of a letter run
  // share their fields; only the customer's carry descriptions.
  const auto contactVelden = [&](TPrintDataset& ds, bool metOmschrijving) {
    // Answers with an empty text for the letter run's dataset. DoOpen then leaves the label of the
    // field as it is.
    const auto o = [metOmschrijving](const char* tekst) {
      return metOmschrijving ? QString::fromUtf8(tekst) : QString();
    };
    // The same flag also decides what is hidden: the linking fields disappear from the list for
    // the customer's contacts and stay visible for the letter run. Number is a text here,
    // RelatieNummer an integer.
    ds.Veld(QStringLiteral("Number"), ftString, 20, QString(), metOmschrijving);
    ds.Veld(QStringLiteral("Relatietype"), ftString, 1, QString(), metOmschrijving);
    ds.Veld(QStringLiteral("RelatieNummer"), ftInteger, 0, QString(), metOmschrijving);
    ds.Veld(QStringLiteral("ContactOrder"), ftInteger, 0, o("Volgorde"));
    for (const auto& [naam, grootte, omschrijving] : std::initializer_list<std::tuple<const char*, int, const char*>>{
             {"ContactCatchname", 10, "Trefwoord"},
             {"ContactFunction", 15, "Functie"},
             {"ContactDepartment", 40, "Afdeling"},
             {"ContactPhone", 20, "Telefoon"},
             {"ContactMobilephone", 20, "Mobiele telefoon"},
             {"ContactFax", 20, "Fax"},
             {"ContactEmail", 100, "E-mail"}})
      ds.Veld(QLatin1String(naam), ftString, grootte, o(omschrijving));
    // A true date, where CustBirthday and SupBirthday are texts. It stands between the two lists
    // so that the field order stays the same for both datasets.
    ds.Veld(QStringLiteral("ContactBirthday"), ftDate, 0, o("Verjaardag"));
    for (const auto& [naam, grootte, omschrijving] : std::initializer_list<std::tuple<const char*, int, const char*>>{
             {"ContactName", 60, "Naam"},
             {"ContactSalutationName", 60, "Aanhef naam"},
             {"ContactBeginning", 30, "Aanhef"},
             {"ContactAddressBeginning", 20, "Adres aanhef"},
             {"ContactStreetNumber", 40, "Straat en nummer"},
             {"ContactZipCode", 10, "Postcode"},
             {"ContactTown", 40, "Plaats"},
             {"ContactCountry", 20, "Land"}})
      ds.Veld(QLatin1String(naam), ftString, grootte, o(omschrijving));
  };
  contactVelden(Custcontacts, true);
  // Only the current customer's contact persons.
  Custcontacts.OnFilterRecord = [this](TDataSet& ds, bool& accept) {
    // The order of the tests matters: Cust has to be open and hold a row before its Number is
    // read. With customer 12 current, a contact of type "K" and number 12 is accepted; "K" with 13
    // is not, nor is another type with 12, since relation types may share numbers. With Cust
    // closed or empty no contact is shown.
    accept = ds.FieldByName(QStringLiteral("Relatietype")).AsString() == QLatin1String("K") && Cust.Active() &&
             !Cust.IsEmpty() &&
             ds.FieldByName(QStringLiteral("RelatieNummer")).AsInteger() ==
                 Cust.FieldByName(QStringLiteral("Number")).AsInteger();
  };
  // Setting the handler alone does not filter; this switches it on. Code that walks Custcontacts
  // therefore sees one customer's contacts and has to switch the filter off to reach the others.
  Custcontacts.SetFiltered(true);
  // The filter depends on a row in another dataset, so moving to another customer has to make it
  // look again. Without the refresh the contacts of the previous customer would stay in view. The
  // test allows for Cust being walked while the contacts are closed.
  Cust.AfterScroll = [this](TDataSet&) {
    if (Custcontacts.Active())
      Custcontacts.Refresh();
  };
  // The letter run gets the same fields but no filter, so its rows do not depend on the current
  // customer.
  contactVelden(Contact, false);
  Contact.BerekendVeld(QStringLiteral("Selected"), ftBoolean);

  // A text here, while the customer's Number is an integer; code that handles both kinds of
  // relation has to convert.
  Supplier.Veld(QStringLiteral("Number"), ftString, 20, QString(), true);
  beschreven(Supplier, {{"SupCompanyName", 40, "Bedrijfsnaam"},
                        {"SupCatchname", 10, "Trefwoord"},
                        {"SupBarcode", 40, "Barcode"},
                        {"SupVatnmber", 20, "BTW-nummer"},
                        {"SupName", 60, "Naam"},
                        {"SupStreetNumber", 40, "Straat en nummer"},
                        {"SupZipcode", 10, "Postcode"},
                        {"SupTown", 40, "Plaats"},
                        {"SupCountry", 20, "Land"},
                        {"SupPhone", 20, "Telefoon"},
                        {"SupMobilephone", 20, "Mobiele telefoon"},
                        {"SupFax", 20, "Fax"},
                        {"SupEmail", 100, "E-mail"},
                        {"SupBankacount", 50, "Rekeningnummer"}});
  // Hidden and without a label, so it is missing from the field list although a template can still
  // name it.
  Supplier.Veld(QStringLiteral("SupBankacount2"), ftString, 50, QString(), true);
  beschreven(Supplier, {{"SupBirthday", 15, "Verjaardag"}, {"Supbeginning", 30, "Aanhef"}});
  // Calculated and hidden: it is not part of the stored supplier data and does not turn up among
  // the fields offered for a template.
  Supplier.BerekendVeld(QStringLiteral("Selected"), ftBoolean, 0, true);

  // Declared without descriptions, so these fields keep their default labels.
  tekst(Employee, {{"EmpCatchname", 100},
                   {"EmpInitials", 50},
                   {"EmpName", 200},
                   {"EmpFunction", 200},
                   {"EmpEmail", 200},
                   {"EmpBarcode", 50}});
}

}  // namespace brevanto
