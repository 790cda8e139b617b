#pragma once
// The print data module: the datasets of documents and reports, whose names
// and field names are the merge vocabulary of every template, and the
// routines that fill them, merge them into a template and print, preview,
// archive or mail the result.

#include <QDate>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_Constanten.h"
#include "platform/db/U_MemTable.h"
#include "platform/print/U_LabelLayout.h"
#include "platform/print/U_Print.h"
#include "relations/U_DataMod_Print_Brieven.h"
#include "relations/U_DataMod_Print_Inkoop.h"

class QPrinter;

namespace brevanto {

// Closes every dataset of the print data module.
void DataMod_PrintAlleBestandenSluiten();

// Shared by the module's document kinds.
namespace printdm {
// Whether the dataset has a record being inserted or edited.
bool Bewerkt(const TDataSet& ds);
// Posts that record, when there is one.
void PostIndienBewerkt(TDataSet& ds);
// The lowest number from 0 that no row of the dataset has in that field
// (the header number of a run's next document).
int LaagsteVrijNummer(TDataSet& ds, const QString& veld);
}  // namespace printdm

// Shows a document file to the user: a leading "[admin_path]" is expanded,
// a file that does not exist is passed over without a message. By the
// extension, in lower case: ".rtf" (only when Alg_RTFOpenPrintVia is 1) to
// the program's RTF viewer, ".pdf" to its PDF viewer, ".xls" to its
// spreadsheet viewer, a picture to the picture window; anything else, and
// what those do not show, to the desktop's program for its kind. A file
// that would run there (executable, a desktop entry, a script, a program by
// its content) is refused with a message instead.
void OpenFile(const QString& cFileName);

// Prints a document file on the printer (print queue) of that name, found
// as PrinterIndexVanNaam finds it; an empty name or one no printer answers
// to prints on the default printer. ".rtf" goes through the program's own
// RTF printing, ".pdf" through its PDF printing when Alg_RTFOpenPrintVia is
// 1; the types the print system prints as they stand (PDF, PostScript, plain
// text, pictures) go to it as a file job. False, with a message naming the
// file, when it was not printed (another type included).
bool PrintFile(const QString& cFileName, const QString& cPrinterName);

// What the print layer answered about the file, told the user in words,
// naming the file.
void PrintFoutMelden(const QString& bestand, const print::rPrintFout& fout);

// Opens a document template in the program's RTF viewer, editable, modally,
// to be edited and saved there. A leading "[admin_path]" is expanded and the file
// is found without regard to case; a template that does not exist is
// reported (message 5002 with the name as given) and nothing opens. A failure
// of the viewer itself ends the edit without a report of its own here.
void OpenSjabloon(const QString& cSjabloon);

// The names of the installed printers (the print system's queues), in the
// print system's order; empty when it does not answer.
QStringList GetPrinterList();

// The index of the printer of that name in GetPrinterList(), or -1: exactly,
// else by the base name before a remote desktop's bracketed suffix
// (print::PrinterIndexVanNaam).
int PrinterIndexVanNaam(const QString& naam);

// --- the sales-document barcode -------------------------------------------------------
// "BR" and the digits of 110000000000 + n (BR110000000005 for 5).
QString DocumentBarcodeText(qint64 nummer);
// "BR11": what every sales-document barcode begins with.
QString DocumentBarcodePrefix();
// The sale's number a scanned document barcode names; -1 when the text does
// not begin with the prefix, its digits cannot be read or the number lies
// outside 0 ... 2,147,483,647 (a number that would not fit names no sale).
int DocumentNumberFromBarcode(const QString& tekst);

// One field of a print dataset as the template field list shows it. The
// size is the declared one, for the list: values are stored whole, so a
// company name longer than its column still prints whole.
struct rPrintVeld {
  QString naam;
  tDbFieldType type = ftString;
  int grootte = 0;
  bool achtBits = false;  // an 8-bit text in the declaration
  bool berekend = false;
  bool autoNummer = false;
  QString omschrijving;  // the Dutch description of the field list; empty: not listed
  bool verborgen = false;
  bool verplicht = false;
};

// An in-memory dataset of the print module: a memory table that keeps its
// declaration (sizes, descriptions, hidden marks) beside its fields.
class TPrintDataset : public TMemTable {
 public:
  explicit TPrintDataset(const QString& naam);
  // Declares a field while closed; a text without a size holds 20
  // characters in the declaration (never in the stored value).
  void Veld(const QString& naam, tDbFieldType type, int grootte = 0, const QString& omschrijving = QString(),
            bool verborgen = false, bool achtBits = false);
  void AutoVeld(const QString& naam);
  // A field that must hold a value before a row is posted.
  void Verplicht(const QString& naam);
  void BerekendVeld(const QString& naam, tDbFieldType type, int grootte = 0, bool verborgen = false);
  // Removes every declared field (the posted form's fields are made per form).
  void VeldenWissen();
  const QList<rPrintVeld>& Velden() const { return velden_; }
  // The declaration of a field by name without regard to case, or null.
  const rPrintVeld* Declaratie(const QString& naam) const;

 protected:
  void DoOpen() override;

 private:
  QList<rPrintVeld> velden_;
};

// The arguments of FactgegevensToekennen, by name and in the order callers
// know them; texts arrive formatted by the caller.
struct rFactgegevens {
  QString CustCompanyname, CustCompanynameOfAddress, CustCatchname, CustBarcode, CustVatnmber, CustChamberofcomnmber,
      CustName, CustStreetNumber, CustZipcode, CustTown, CustCountry, CustPhone, CustMobilephone, CustFax, CustEmail,
      CustBankacount, CustBirthday, CustDelivCompanyname, CustDelivName, CustDelivStreetNumber, CustDelivZipcode,
      CustDelivTown, CustDelivCountry, CustDelivPhone, CustDelivMobilephone, CustDelivFax, CustBeginning,
      CustAddressBeginning, CustDebtorNumber, CustSalutationName, InvDate, InvNumber, InvNotes, InvNoteForeignCountry,
      InvSubtotalamountexvat, InvSubtotalamountincvat, InvTermofpayment, InvTermofpaymentLastday, InvTotalamountexvat,
      InvTotalamountincvat, InvTotalamountincvatRounded, InvTotalamountcur2exvat, InvTotalamountcur2incvat,
      InvTotalreductionamountexvat, InvTotalreductionamountincvat, InvReferenceorder, InvPaydesk, InvSupplyConditions,
      InvDeliveryAddress, InvSubtotExdiscExvat, InvSubtotExdiscIncvat, InvOrdercode, InvOrdercodeReferencenumber,
      InvFooter;
  bool Discount = false;
  bool VAT = false;
  QString Notes, L, R, InvSubtotGroupAExvat, InvSubtotGroupAIncvat, InvSubtotGroupBExvat, InvSubtotGroupBIncvat;
  bool GroupBUsed = false;
  QString Status;
  QDate StatusDatum;  // invalid: no status date
  QString Notesdelpay, CustFFields, InvFormOfPayment, InvPaymentReceived, InvPaymentChange, OrderDeliveryDate,
      InvReferencecustomer;
  bool HasDecl = false;
  QString DeclSalutation, DeclProperName, DeclNameHusband, DeclInitials, DeclZipcode, DeclHousenumber, DeclTown,
      DeclBirthdate, DeclCitizenservicenumber, DeclStatusDate, DeclStatus, DeclAmount;
  bool cGeneratePaymentLink = false;
  int cPaymentStatus = 0;
  QString cPayterminalTicket, cIntegratorChannelName, cDaysequencenumber;
  int cInternalNr = 0;
};

// The arguments of NieuweFactline, by name and in order; the three images
// are file paths.
struct rFactline {
  QString cNumber, cBackorder, cTotalNumber, cTotalDelivered, cTotalStillToDeliver, Priceexvat, Amountexvat,
      Priceincvat, Amountincvat, AmountExdiscExvat, AmountExdiscIncvat, DeName, Measure, Articlecode, Articlecode2,
      Barcode, Location, LocationCode, Stock, Specification, Shortdescription, Longdescription, Weight, Transportprice,
      Extraline, Position, DiscountPerc, Deliverydate, Date, VatPercentage, VatName, VatNameFirstchar, Extrainfo,
      ImageBig, ImageSmall, ImageMini, Supplier;
};

// The arguments of PrintFact.
struct rPrintFact {
  TAfdrukType AfdrukType = atNietAfdrukken;
  TVerkoopdocumentType DocType = otFactuur;
  int Klantnr = -1;
  int Verkoophandelingnr = -1;  // -1: no sale
  QString Docnummer;            // the document number in file names
  bool GeenAutoReview = true;
  QString DeEmail;
  QString NaamPrinter;  // empty: the kind's printer setting
  QString cVoornaam, cAchternaam, cDocNummer, cTaalISO, cMultishop;
  bool cMultiFacts = false;
};

// A merge variable: its name and value.
using tMergeVariabele = QPair<QString, QString>;

class TRtfMerge;

class TDataMod_Print : public QObject {
  Q_OBJECT
 public:
  // Made once at start-up, after the stock module; the first one made
  // becomes DataMod_Print. The field list of the letter templates makes a
  // private one of its own.
  explicit TDataMod_Print(QObject* owner = nullptr);
  ~TDataMod_Print() override;

  // --- the datasets: the merge vocabulary ------------------------------------------
  // Sales documents.
  TPrintDataset Fact{QStringLiteral("Fact")};
  TPrintDataset Factvat{QStringLiteral("Factvat")};
  TPrintDataset Factlines{QStringLiteral("Factlines")};
  TPrintDataset User{QStringLiteral("User")};
  // Purchase documents, production lists, posted forms.
  TPrintDataset Purc{QStringLiteral("Purc")};
  TPrintDataset Purcvat{QStringLiteral("Purcvat")};
  TPrintDataset Purclines{QStringLiteral("Purclines")};
  TPrintDataset Prod{QStringLiteral("Prod")};
  TPrintDataset Prodgroup{QStringLiteral("Prodgroup")};
  TPrintDataset Prodlines{QStringLiteral("Prodlines")};
  TPrintDataset Formfields{QStringLiteral("Formfields")};
  // Letters and relation labels.
  TPrintDataset Cust{QStringLiteral("Cust")};
  TPrintDataset Custcontacts{QStringLiteral("Custcontacts")};
  TPrintDataset Contact{QStringLiteral("Contact")};
  TPrintDataset Supplier{QStringLiteral("Supplier")};
  TPrintDataset Employee{QStringLiteral("Employee")};

  // Every dataset above, in that order.
  QList<TPrintDataset*> Datasets();
  // A dataset by its name, without regard to case; null when none has it.
  TPrintDataset* DatasetBijNaam(const QString& naam);

  // --- state of a run ------------------------------------------------------------------
  // The Factnr of the document being built; -1 when none.
  int Factrecnr = -1;
  // The Purchasenr of the purchase document being built; -1 when none.
  int Purcrecnr = -1;
  // The relation kind of the current letter run.
  TDataSourceType DatasourceType = dsNone;
  // The extra documents of an invoice or till receipt (file paths); kept
  // until replaced.
  QStringList ExtraDocumenten;
  // The merge variables of CreateVars, in order, and the labels of the
  // first ten in the same order (the caller's variable has none).
  QList<tMergeVariabele> MergeVariabelen;
  QStringList EKRtfVarsOmschrijving;
  // The variables as "name=value", in order.
  QStringList EKRtfVars() const;

  // --- sales documents -----------------------------------------------------------------
  // Opens Fact, Factlines and Factvat (rows collected earlier stay), rebuilds
  // the variables with the caller's one and starts without a document.
  void FactBestandenOpenen(const QString& cVarFieldName1, const QString& cVarFieldValue1);
  // Appends a header with the lowest Factnr from 0 not yet present; it stays
  // in insert state for FactgegevensToekennen and becomes the current one.
  void NieuweFact(const QString& cBasisDocument, int cAantalAfdrukken);
  // Fills the header being inserted or edited (a plain message and nothing
  // filled otherwise): the order code with " / " and its reference number,
  // the status date, the paid flag, the four barcode pictures and the
  // payment link with its QR picture.
  void FactgegevensToekennen(const rFactgegevens& g);
  // Appends and posts a VAT row of the current header; a failure cancels the
  // row and the document goes on without it.
  void NieuweFactvat(const QString& Percentage, const QString& Name, const QString& Amount, const QString& Grondslag,
                     const QString& IncAmount);
  // Appends and posts a line of the current header (the pictures from the
  // files that exist); a failure cancels the row.
  void NieuweFactline(const rFactline& r);
  // Replaces the extra documents.
  void VoegExtraDocsToe(const QStringList& extraDocs);
  // Produces the current document (every collected one with cMultiFacts):
  // merged, archived, then previewed, printed or mailed by the kind; false
  // when it was not produced (reported). The filter on Fact is removed on
  // every path; an error of the merge is reported and leaves nothing in the
  // archive.
  bool PrintFact(const rPrintFact& p);
  // The archive copy of the last PrintFact that produced one (empty before).
  QString LaatsteArchiefkopie() const { return laatsteArchiefkopie_; }
  // The working file of the last PrintFact (in the temporary folder).
  QString LaatsteWerkbestand() const { return laatsteWerkbestand_; }
  // Removes the current document with its lines and VAT rows.
  void DeleteFact();
  // While the header is being inserted or edited: removes its lines and VAT
  // rows and cancels it.
  void AnnuleerFact();
  // Closes (empties) Fact, Factlines and Factvat.
  void FactBestandenSluiten();
  // Rebuilds the merge variables: the eight of the logged-in employee, the
  // correspondence date, the administration's leading letters and the
  // caller's one when a name is given.
  void CreateVars(const QString& cVarFieldName1 = QString(), const QString& cVarFieldValue1 = QString());
  // The printer of a sales document: the caller's, else the kind's setting;
  // empty for the default printer.
  QString PrinterVoorVerkoopdocument(TVerkoopdocumentType docType, const QString& printerNaam) const;
  // Sends the review invitation of an invoice when it applies; reply errors
  // only as a notification.
  void ReviewUitnodigingVersturen(bool geenAutoReview, const QString& deEmail, const QString& cVoornaam,
                                  const QString& cAchternaam, const QString& cDocNummer, const QString& cTaalISO,
                                  const QString& cMultishop);
  // Closes every dataset (an administration closes).
  void AlleBestandenSluiten();

  // Called per record a merge block scans (the dataset as the template
  // names it, the record from 1, the block's records); false cancels the
  // merge. The letters' progress window moves by it.
  std::function<bool(const QString& dataset, int recno, int aantal)> OpRecord;

  // Loads User with the employee of that number (none: closed and empty).
  void UserLaden(int werknemernummer);

  // --- purchase documents, production lists, posted forms and letters ------------------
  // (their routines live in U_DataMod_Print_Inkoop.cpp and
  // U_DataMod_Print_Brieven.cpp)

  // Purchase documents: opens Purc, Purclines and Purcvat, loads User for the
  // logged-in employee, rebuilds the variables; no document yet.
  void PurcBestandenOpenen();
  // Appends a header with the lowest Purchasenr from 0 not yet present (the
  // template's "[admin_path]" expanded); it stays in insert state for
  // PurcgegevensToekennen and becomes the current one.
  void NieuwePurc(const QString& cBasisDocument, int cAantalAfdrukken);
  // Fills the header being inserted or edited; a plain message and nothing
  // filled otherwise.
  void PurcgegevensToekennen(const rPurcgegevens& g);
  // Appends and posts a line of the current header; a failure cancels the row
  // and the document goes on without it.
  void NieuwePurcline(const rPurcline& r);
  // Produces the current purchase document straight into the purchase
  // archive (previews too): opened for a preview, printed back to back on the
  // kind's printer, mailed to the supplier. False, reported, when it was not
  // made; the filter on Purc is removed on every path.
  bool PrintPurc(TAfdrukType afdrukType, TInkoopdocumentType docType, int leveranciernr, int inkoophandelingnr,
                 int docnummer);
  void DeletePurc();
  void AnnuleerPurc();
  void PurcBestandenSluiten();
  // The kind's printer setting; empty for the default printer.
  QString PrinterVoorInkoopdocument(TInkoopdocumentType docType) const;

  // The production list: a header, its groups and their lines.
  void ProdOpenFiles();
  void ProdCloseFiles();
  void ProdNew(const QString& cBaseDocument, int cNumberOfPrints, const QString& cBaseDocumentNotes,
               int cNumberOfPrintsNotes, const QString& cDeliverydate, const QString& cDeliveryday,
               const QString& cPrintdate, const QString& cPrinttime);
  void ProdgroupNew(const QString& cDescription);
  // A line under the current group; the customer's fields only beside an
  // extra description.
  void ProdlinesNew(const QString& cNumber, const QString& cName, const QString& cMeasure, const QString& cArticlecode,
                    const QString& cExtraDescr, const QString& cInvOrdercode, const QString& cDebtornr,
                    const QString& cCustName, const QString& cCustCompanyname);
  // Merges the list (or its notes variant) into "prodlist.rtf" in the
  // temporary folder and prints its copies on the article-grouped picklist's
  // printer, half a second apart; not archived. False, reported, when it was
  // not made.
  bool ProdPrint(bool cPrintNotes);

  // Posted forms: one memo field per name of "Name|Email|Message" (empty
  // names and repeats add none) and one row being filled.
  void PostedForms_Klaarzetten(const QString& velden);
  // The value of the field of that name; a name the form lacks is ignored.
  void PostedForms_Veldtoevoegen(const QString& naam, const QString& waarde);
  void PostedForms_Afsluiten();
  // Merges the form into the template as opslaanAls (PDF when documents are
  // PDF) and opens the result.
  bool PostedForms_Printen(const QString& sjabloon, const QString& opslaanAls);

  // Letters: merges the template for one relation of the kind (cNummer) or
  // all of them (-1; -2 the selected customers) into vOutFileName, which
  // comes back as the final output (".pdf" when documents are PDF). The
  // progress window moves per relation; Esc there stops the run. False with
  // the reason in fout when nothing was made.
  bool GenerateSjabloon(TDataSourceType cWhich, const QString& cTemplateFileName, QString& vOutFileName, int cNummer,
                        QString* fout = nullptr);
  // Fills Cust with one customer (Nummer >= 0), all (-1) or the selected
  // ones (-2); the two address numbers are not used.
  void Data_GetAll_Cust(int Nummer, int HfdAdresNr, int AflAdresNr, bool MailadresSelectie);
  void Data_GetAll_Contact(int Nummer);
  void Data_GetAll_Supplier(int Nummer);
  // Every selected employee; the number is not used.
  void Data_GetAll_Employee(int Nummer);
  // Fills the Cust row being inserted or edited; a plain message otherwise.
  void MailinggegevensToekennen(const rMailinggegevens& g);

  // The file the last purchase document, production list, posted form or
  // letter produced.
  QString LaatsteUitvoer() const { return laatsteUitvoer_; }

  // --- end of purchase documents, production lists, posted forms and letters -----------

  // --- labels ------------------------------------------------------------------------
  // (their routines live in U_DataMod_Print_Labels.cpp)

  // The datasets of the label kinds that have no relation dataset of their
  // own: article labels (filled by the article-label window), location
  // labels, DYMO labels (one address, or one article text with its
  // barcode, per row) and order-picking labels.
  TPrintDataset ArtikelLabels{QStringLiteral("ArtikelLabels")};
  TPrintDataset LocatieLabels{QStringLiteral("LocatieLabels")};
  TPrintDataset DymoLabels{QStringLiteral("DymoLabels")};
  TPrintDataset OrderpickingLabels{QStringLiteral("OrderpickingLabels")};
  // The four above, in that order.
  QList<TPrintDataset*> LabelDatasets();
  // The dataset a label kind prints: Cust, ArtikelLabels, LocatieLabels,
  // DymoLabels, OrderpickingLabels or Employee.
  TPrintDataset& LabelDataset(tTypeLabel soort);
  // The kind's label folder in the open administration (made when missing).
  static QString LabelMap(tTypeLabel soort);

  // Asks for the name of a new label of the kind ("Nieuwe label", "Naam
  // label"; a base name, ".lbl" added) and opens it in the designer, with
  // the kind's dataset emptied so that it offers the fields without rows.
  void OpenNieuweLabel(tTypeLabel LabelType);
  // Opens a label file in the designer (its dataset emptied first). A file
  // that is not a layout of this program is reported and not opened.
  void OpenLabel(tTypeLabel LabelType, const QString& LabelName);
  // Loads the kind's data and prints the label file with it: employees
  // through Data_GetAll_Employee, article labels as ArtikelLabels holds
  // them, every other kind through Data_GetAll_Cust (Klantnr, HfdAdresNr,
  // AflAdresNr; -2 the selected customers). DirectPrint prints on the
  // layout's queue (the default one when it is gone) without asking,
  // otherwise the print dialog opens with that queue chosen. False when
  // nothing was printed (an empty name, a layout that cannot be read, no
  // rows, cancelled, the print system refused): reported, except an empty
  // name and a cancel.
  bool PrintLabel(tTypeLabel LabelType, const QString& LabelName, int Klantnr, int HfdAdresNr, int AflAdresNr,
                  bool DirectPrint);
  // Prints the label file with the data the kind's dataset already holds,
  // through the print dialog.
  bool PrintLabelVrij(tTypeLabel LabelType, const QString& LabelName);

  // The layout a new label of the kind starts with: three by eight on A4,
  // a DYMO address label on its roll.
  static rLabelLayout NieuweLabelLayout(tTypeLabel soort);

  // Test hook: the print dialog of PrintLabel. Given the printer as the
  // layout chose it, it answers whether to print (the printer changed as
  // the user chose); unset, the real dialog is shown.
  static std::function<bool(QPrinter& printer)>& LabelPrintDialoogHook();

  // --- end of labels -----------------------------------------------------------------

  // Test hook: the module's pauses (between copies, after extra documents,
  // before a retry) go to it instead of the clock when set.
  struct tTestHook {
    std::function<void(int pauseMs)> opWachten;
  };
  static tTestHook& TestHook();

 private:
  // Runs the merge engine on the datasets, in order, from the template into
  // the output; with Com_DocumentFormat 1 the output becomes the PDF of the
  // same name (the RTF then deleted). The final output path comes back in
  // uitvoer; false with the reason in fout when nothing was produced.
  bool SjabloonSamenvoegen(const QList<TPrintDataset*>& datasets, const QString& sjabloon, QString& uitvoer,
                           QString* fout);
  // The merge engine of the module, made at its first use; it keeps the
  // parsed templates of the run.
  TRtfMerge& Engine();
  void Wachten(int ms);
  void DatasetsDeclareren();
  void FactCalcFields(TDataSet& ds);
  void UserCalcFields(TDataSet& ds);
  // The header whose Factnr is Factrecnr, made current; false when gone.
  bool NaarHuidigeFact();
  void BarcodesToekennen(int interneNummer);
  void LabelDatasetsDeclareren();
  bool LabelAfdrukken(tTypeLabel soort, const QString& bestand, bool direct);
  void LabelOntwerpen(tTypeLabel soort, const QString& pad, const rLabelLayout& layout);
  void BetaallinkToekennen(const rFactgegevens& g);
  bool ProduceerFact(const rPrintFact& p);

  std::unique_ptr<TRtfMerge> engine_;
  QString laatsteArchiefkopie_;
  QString laatsteUitvoer_;
  QString laatsteWerkbestand_;
};

extern TDataMod_Print* DataMod_Print;

}  // namespace brevanto
