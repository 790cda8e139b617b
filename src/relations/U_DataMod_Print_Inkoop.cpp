// Purchase documents, production lists and posted forms of the print data
// module: the same open, fill, produce, delete and close steps as the sales
// documents, on their own datasets.
#include "relations/U_DataMod_Print_Inkoop.h"
#include "relations/U_DataMod_Print.h"

#include "data/administrations/U_Archief.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_files.h"
#include "relations/U_RelatieVensters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

namespace brevanto {

using printdm::Bewerkt;
using printdm::PostIndienBewerkt;

namespace {

// Tells the user that a routine was called out of turn. It only shows the message, so the caller
// must still return by itself, as PurcgegevensToekennen does.
void FoutInProcedure(const char* procedure) {
  ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1,
                    QStringLiteral("Error in procedure \"%1\"").arg(QLatin1String(procedure)));
}

void Zet(TDataSet& ds, const char* veld, const QString& waarde) {
  ds.FieldByName(QLatin1String(veld)).SetAsString(waarde);
}

// A merge that produced nothing: the document names the template and the
// reason, and the caller stops.
void NietGemaakt(const QString& sjabloon, const QString& fout) {
  // Only the file name of the template is shown, not its folder. An empty template is allowed:
  // PrintPurc passes one when it finds no header row, and the reason in fout then carries the
  // message.
  ShowMessageDialog(QString(), 31980, QFileInfo(sjabloon).fileName(), QString(), kMsgWaarschuwing, -2, fout);
}

// A template that is not there: message 5002 with its name, and nothing is
// made.
bool SjabloonAanwezig(const QString& sjabloon) {
  // isFile also turns down a folder, so a header that holds just a folder path stops here and
  // never reaches the merge.
  if (!sjabloon.isEmpty() && QFileInfo(sjabloon).isFile())
    return true;
  ShowMessageDialog(QString(), 5002, sjabloon, QString(), kMsgWaarschuwing);
  return false;
}

}  // namespace

// --- purchase documents -----------------------------------------------------------------

void TDataMod_Print::PurcBestandenOpenen() {
  // Datasets that are already open are left as they are, so a second call keeps the rows they
  // hold.
  for (TPrintDataset* ds : {&Purc, &Purclines, &Purcvat})
    if (!ds->Active())
      ds->Open();
  // PrintPurc merges User along with the purchase datasets but does not load it itself, so the
  // employee has to be loaded in this step, before any document is printed.
  UserLaden(LoggedInEmployeeNumber);
  CreateVars();
  // No header has been started yet. Until NieuwePurc gives a number, lines would be stored under
  // -1 and PrintPurc would filter on -1.
  Purcrecnr = -1;
}

// Starts a header and leaves its row unposted on purpose: PurcgegevensToekennen accepts values
// only while Purc is being edited. The order is NieuwePurc, PurcgegevensToekennen, then
// NieuwePurcline for each line, then PrintPurc, which posts the header.
void TDataMod_Print::NieuwePurc(const QString& cBasisDocument, int cAantalAfdrukken) {
  if (!Purc.Active())
    Purc.Open();
  // A previous header still being edited is stored first, because the number lookup below works on
  // this same dataset and Append needs the row finished.
  PostIndienBewerkt(Purc);
  const int n = printdm::LaagsteVrijNummer(Purc, QStringLiteral("Purchasenr"));
  // Kept beside the dataset because the lines take their Purcnr from it and PrintPurc finds the
  // header with it, wherever Purc's cursor stands by then.
  Purcrecnr = n;
  Purc.Append();
  Purc.FieldByName(QStringLiteral("Purchasenr")).SetAsInteger(n);
  Purc.FieldByName(QStringLiteral("Aantalafdrukken")).SetAsInteger(cAantalAfdrukken);
  Zet(Purc, "Basisdocument", ExpandCompanyFolderMacro(cBasisDocument));
}

// Fills the header row that NieuwePurc started. Without a row being edited it reports the call and
// changes nothing, so a posted header cannot be overwritten from here.
void TDataMod_Print::PurcgegevensToekennen(const rPurcgegevens& g) {
  if (!Bewerkt(Purc)) {
    FoutInProcedure("PurcgegevensToekennen");
    return;
  }
  // Pairs each field name with the address of its text, so no text is copied; the addresses stay
  // good because g outlives the list. Names do not match everywhere: the two reduction totals go
  // to fields ending in "amounte" and "amounti", and Aantekeningen goes to PurcAnnotation. A new
  // text member must be added here as well, or it never reaches the document.
  const QList<QPair<const char*, const QString*>> teksten = {
      {"SupCompanyname", &g.SupCompanyname},
      {"SupCatchname", &g.SupCatchname},
      {"SupBarcode", &g.SupBarcode},
      {"SupVatnmber", &g.SupVatnmber},
      {"SupName", &g.SupName},
      {"SupStreetNumber", &g.SupStreetNumber},
      {"SupZipcode", &g.SupZipcode},
      {"SupTown", &g.SupTown},
      {"SupCountry", &g.SupCountry},
      {"SupPhone", &g.SupPhone},
      {"SupMobilephone", &g.SupMobilephone},
      {"SupFax", &g.SupFax},
      {"SupEmail", &g.SupEmail},
      {"SupBankacount", &g.SupBankacount},
      {"SupBirthday", &g.SupBirthday},
      {"SupDelivName", &g.SupDelivName},
      {"SupDelivStreetNumber", &g.SupDelivStreetNumber},
      {"SupDelivZipcode", &g.SupDelivZipcode},
      {"SupDelivTown", &g.SupDelivTown},
      {"SupDelivCountry", &g.SupDelivCountry},
      {"SupDelivPhone", &g.SupDelivPhone},
      {"SupDelivMobilephone", &g.SupDelivMobilephone},
      {"SupDelivFax", &g.SupDelivFax},
      {"SupBeginning", &g.SupBeginning},
      {"PurcDate", &g.PurcDate},
      {"PurcNumber", &g.PurcNumber},
      {"PurcNotes", &g.PurcNotes},
      {"PurcNoteForeignCountry", &g.PurcNoteForeignCountry},
      {"PurcSubtotalamountexvat", &g.PurcSubtotalamountexvat},
      {"PurcSubtotalamountincvat", &g.PurcSubtotalamountincvat},
      {"PurcTermofpayment", &g.PurcTermofpayment},
      {"PurcTermofpaymentLastday", &g.PurcTermofpaymentLastday},
      {"PurcTotalamountexvat", &g.PurcTotalamountexvat},
      {"PurcTotalamountincvat", &g.PurcTotalamountincvat},
      {"PurcTotalamountcur2exvat", &g.PurcTotalamountcur2exvat},
      {"PurcTotalamountcur2incvat", &g.PurcTotalamountcur2incvat},
      {"PurcTotalreductionamounte", &g.PurcTotalreductionamountexvat},
      {"PurcTotalreductionamounti", &g.PurcTotalreductionamountincvat},
      {"PurcReferenceorder", &g.PurcReferenceorder},
      {"PurcSupplyConditions", &g.PurcSupplyConditions},
      {"PurcAnnotation", &g.Aantekeningen},
  };
  for (const auto& [veld, waarde] : teksten)
    Zet(Purc, veld, *waarde);
  Purc.FieldByName(QStringLiteral("Discount")).SetAsBoolean(g.Discount);
  Purc.FieldByName(QStringLiteral("VAT")).SetAsBoolean(g.VAT);
}

// Adds one line to the header last started by NieuwePurc and posts it at once. The header itself
// may still be unposted at that moment, since the link is only the number in Purcrecnr.
void TDataMod_Print::NieuwePurcline(const rPurcline& r) {
  if (!Purclines.Active())
    Purclines.Open();
  try {
    // The line's number: its place in the table.
    const qint64 regelnummer = Purclines.RecordCount() + 1;
    // The count is taken before this Append, so the new row is not in it: with 4 lines stored the
    // new one becomes number 5. If that line fails and is cancelled, the next one gets 5 again and
    // the numbering has no gap.
    Purclines.Append();
    Purclines.FieldByName(QStringLiteral("Purcnr")).SetAsInteger(Purcrecnr);
    const QList<QPair<const char*, const QString*>> teksten = {
        {"Number", &r.Number},
        {"Priceexvat", &r.Priceexvat},
        {"Amountexvat", &r.Amountexvat},
        {"Priceincvat", &r.Priceincvat},
        {"Amountincvat", &r.Amountincvat},
        {"Name", &r.DeName},
        {"Measure", &r.Measure},
        {"Articlecode", &r.Articlecode},
        {"Articlecode2", &r.Articlecode2},
        {"Barcode", &r.Barcode},
        {"Location", &r.Location},
        {"Locationcode", &r.Locationcode},
        {"Stock", &r.Stock},
        {"StockCom", &r.StockCom},
        {"Specification", &r.Specification},
        {"Shortdescription", &r.Shortdescription},
        {"Longdescription", &r.Longdescription},
        {"Weight", &r.Weight},
        {"Transportprice", &r.Transportprice},
        {"Extraline", &r.Extraline},
        {"ExpDeliveryDate", &r.ExpDeliveryDate},
    };
    for (const auto& [veld, waarde] : teksten)
      Zet(Purclines, veld, *waarde);
    // Derived from the text itself, so that flag and text cannot disagree.
    Purclines.FieldByName(QStringLiteral("ExtralineNotEmpty")).SetAsBoolean(!r.Extraline.isEmpty());
    Purclines.FieldByName(QStringLiteral("Purclinenr")).SetAsInteger(regelnummer);
    Purclines.Post();
  } catch (const std::exception&) {
    // The document goes on without this line.
    if (Bewerkt(Purclines))
      Purclines.Cancel();
  }
}

// The switch has no default, so a compiler can warn when a document kind is added without a
// printer. A value outside the three kinds gives an empty printer name.
QString TDataMod_Print::PrinterVoorInkoopdocument(TInkoopdocumentType docType) const {
  switch (docType) {
    case itPrijsofferte:
      return GetCommon_Purchase_Quotation_Printer();
    case itOrderbevestiging:
      return GetCommon_Purchase_Order_Printer();
    case itLijstVanBestelling:
      return GetCommon_Purchase_List_Printer();
  }
  return {};
}

// Makes the document of the current header and then shows, prints or mails it, depending on
// afdrukType. True means that the document was made; it says nothing about how the printing or
// mailing went.
bool TDataMod_Print::PrintPurc(TAfdrukType afdrukType, TInkoopdocumentType docType, int leveranciernr,
                               int inkoophandelingnr, int docnummer) {
  // Rows still being edited are stored first, or the merge would miss the last values; it also has
  // to happen before the filter moves Purc to another row.
  for (TPrintDataset* ds : {&Purc, &Purcvat, &Purclines})
    PostIndienBewerkt(*ds);
  Purc.SetFilter(QStringLiteral("Purchasenr = %1").arg(Purcrecnr));
  Purc.SetFiltered(true);
  // Takes the filter off on every way out, the early returns included. Left on, it would hide the
  // other headers from later calls such as NieuwePurc. It stays on until the function ends, so the
  // number of copies below is still read from the right header.
  const auto filterUit = qScopeGuard([this] {
    Purc.SetFiltered(false);
    Purc.SetFilter(QString());
  });
  if (Purc.IsEmpty()) {
    NietGemaakt(QString(), QStringLiteral("Purchasenr %1").arg(Purcrecnr));
    return false;
  }
  const QString sjabloon = Purc.FieldByName(QStringLiteral("Basisdocument")).AsString();
  if (!SjabloonAanwezig(sjabloon))
    return false;
  // Written straight into the archive, previews too: a purchase document
  // has no working copy.
  QString uitvoer = GeefArchiefBestandsnaamInkoop(docType, leveranciernr, inkoophandelingnr, docnummer);
  if (uitvoer.isEmpty()) {
    NietGemaakt(sjabloon, QString());
    return false;
  }
  QString fout;
  if (!SjabloonSamenvoegen({&Purc, &Purcvat, &Purclines, &User}, sjabloon, uitvoer, &fout)) {
    NietGemaakt(sjabloon, fout);
    return false;
  }
  // Set only after a successful merge, so after a failure it still names the previous document.
  laatsteUitvoer_ = uitvoer;
  if (afdrukType == atAfdrukvoorbeeld)
    OpenFile(uitvoer);
  // Printing and mailing are tested apart, so atVerzendViaEMailEnAfdrukken passes both tests: it
  // prints first and mails afterwards. With Aantalafdrukken 3 the file goes to the printer three
  // times, with 0 not at all, and the result is true in both cases.
  if (afdrukType == atAfdrukken || afdrukType == atVerzendViaEMailEnAfdrukken) {
    // Back to back: the purchase printers take the copies as one batch.
    const int kopieen = Purc.FieldByName(QStringLiteral("Aantalafdrukken")).AsInteger();
    const QString printer = PrinterVoorInkoopdocument(docType);
    for (int i = 0; i < kopieen; ++i)
      PrintFile(uitvoer, printer);
  }
  if (afdrukType == atVerzendViaEMail || afdrukType == atVerzendViaEMailEnAfdrukken)
    InkoopdocumentMailen(leveranciernr, uitvoer);
  return true;
}

// Clears up after a document. The line and VAT tables are emptied completely, whichever header
// their rows belong to, while from Purc only the current row goes.
void TDataMod_Print::DeletePurc() {
  PostIndienBewerkt(Purc);
  if (Purcvat.Active())
    Purcvat.EmptyTable();
  if (Purclines.Active())
    Purclines.EmptyTable();
  if (Purc.Active() && !Purc.IsEmpty())
    Purc.Delete();
}

// Drops a header that was never posted, together with all line and VAT rows. Once the header is
// posted this does nothing at all, and DeletePurc is the one to use.
void TDataMod_Print::AnnuleerPurc() {
  if (!Bewerkt(Purc))
    return;
  if (Purcvat.Active())
    Purcvat.EmptyTable();
  if (Purclines.Active())
    Purclines.EmptyTable();
  Purc.Cancel();
}

void TDataMod_Print::PurcBestandenSluiten() {
  for (TPrintDataset* ds : {&Purc, &Purclines, &Purcvat})
    ds->Close();
}

// --- the production list ----------------------------------------------------------------

void TDataMod_Print::ProdOpenFiles() {
  for (TPrintDataset* ds : {&Prod, &Prodgroup, &Prodlines})
    if (!ds->Active())
      ds->Open();
}

void TDataMod_Print::ProdCloseFiles() {
  for (TPrintDataset* ds : {&Prod, &Prodgroup, &Prodlines})
    ds->Close();
}

// Starts a production list and posts its row at once, because ProdgroupNew reads Prodnr back from
// the current Prod row. The list has to be built from the top down: ProdNew, ProdgroupNew, then
// the ProdlinesNew calls of that group.
void TDataMod_Print::ProdNew(const QString& cBaseDocument, int cNumberOfPrints, const QString& cBaseDocumentNotes,
                             int cNumberOfPrintsNotes, const QString& cDeliverydate, const QString& cDeliveryday,
                             const QString& cPrintdate, const QString& cPrinttime) {
  ProdOpenFiles();
  Prod.Append();
  Zet(Prod, "Basedocument", ExpandCompanyFolderMacro(cBaseDocument));
  Prod.FieldByName(QStringLiteral("Numberofprints")).SetAsInteger(cNumberOfPrints);
  Zet(Prod, "Basedocumentnotes", ExpandCompanyFolderMacro(cBaseDocumentNotes));
  Prod.FieldByName(QStringLiteral("Numberofprintsnotes")).SetAsInteger(cNumberOfPrintsNotes);
  Zet(Prod, "Deliverydate", cDeliverydate);
  Zet(Prod, "Deliveryday", cDeliveryday);
  Zet(Prod, "Printdate", cPrintdate);
  Zet(Prod, "Printtime", cPrinttime);
  Prod.Post();
}

// Relies on Prod still standing on the list that ProdNew added. Nothing may move that cursor while
// groups are being added.
void TDataMod_Print::ProdgroupNew(const QString& cDescription) {
  Prodgroup.Append();
  Prodgroup.FieldByName(QStringLiteral("Prodnr")).SetAsInteger(Prod.FieldByName(QStringLiteral("Prodnr")).AsInteger());
  Zet(Prodgroup, "Description", cDescription);
  Prodgroup.Post();
}

void TDataMod_Print::ProdlinesNew(const QString& cNumber, const QString& cName, const QString& cMeasure,
                                  const QString& cArticlecode, const QString& cExtraDescr, const QString& cInvOrdercode,
                                  const QString& cDebtornr, const QString& cCustName, const QString& cCustCompanyname) {
  // Both keys are copied from the current Prodgroup row, so a line belongs to the group added
  // last. All lines of one group must be added before the next ProdgroupNew.
  Prodlines.Append();
  Prodlines.FieldByName(QStringLiteral("Prodnr"))
      .SetAsInteger(Prodgroup.FieldByName(QStringLiteral("Prodnr")).AsInteger());
  Prodlines.FieldByName(QStringLiteral("Prodgroupnr"))
      .SetAsInteger(Prodgroup.FieldByName(QStringLiteral("Prodgroupnr")).AsInteger());
  Zet(Prodlines, "Number", cNumber);
  Zet(Prodlines, "Name", cName);
  Zet(Prodlines, "Measure", cMeasure);
  Zet(Prodlines, "Articlecode", cArticlecode);
  Zet(Prodlines, "Extradescription", cExtraDescr);
  const bool extra = !cExtraDescr.isEmpty();
  Prodlines.FieldByName(QStringLiteral("Hasextradescription")).SetAsBoolean(extra);
  // The customer is named only beside an extra description: a plain line
  // is made for stock, not for one customer.
  Zet(Prodlines, "InvOrdercode", extra ? cInvOrdercode : QString());
  Zet(Prodlines, "Debtornr", extra ? cDebtornr : QString());
  Zet(Prodlines, "CustName", extra ? cCustName : QString());
  Zet(Prodlines, "CustCompanyname", extra ? cCustCompanyname : QString());
  Prodlines.Post();
}

// Prints the list either with its normal template or, with cPrintNotes, with the notes template
// and that template's own number of copies.
bool TDataMod_Print::ProdPrint(bool cPrintNotes) {
  for (TPrintDataset* ds : {&Prod, &Prodgroup, &Prodlines}) {
    PostIndienBewerkt(*ds);
    // After filling, the datasets stand on their last rows. Going back to the first also decides
    // which Prod row supplies the template and the number of copies below.
    if (ds->Active())
      ds->First();
  }
  QString uitvoer = QDir(GeefAdminTempMap()).filePath(QStringLiteral("prodlist.rtf"));
  // The list always gets the same file name, so the previous one must go first. If it cannot be
  // removed, for instance because another program holds it open, nothing is made and no old list
  // is printed as if it were new.
  if (QFileInfo::exists(uitvoer) && !QFile::remove(uitvoer)) {
    NietGemaakt(uitvoer, QString());
    return false;
  }
  const QString sjabloon =
      Prod.FieldByName(cPrintNotes ? QStringLiteral("Basedocumentnotes") : QStringLiteral("Basedocument")).AsString();
  const int kopieen =
      Prod.FieldByName(cPrintNotes ? QStringLiteral("Numberofprintsnotes") : QStringLiteral("Numberofprints"))
          .AsInteger();
  if (!SjabloonAanwezig(sjabloon))
    return false;
  QString fout;
  if (!SjabloonSamenvoegen({&Prod, &Prodgroup, &Prodlines}, sjabloon, uitvoer, &fout)) {
    NietGemaakt(sjabloon, fout);
    return false;
  }
  laatsteUitvoer_ = uitvoer;
  const QString printer = PrinterVoorVerkoopdocument(otArticleGroupedPicklist, QString());
  for (int i = 0; i < kopieen; ++i) {
    // The pause comes only between copies: 3 copies give 2 pauses, and a single copy is sent
    // without waiting.
    if (i > 0)
      Wachten(500);
    PrintFile(uitvoer, printer);
  }
  return true;
}

// --- posted forms -----------------------------------------------------------------------

void TDataMod_Print::PostedForms_Klaarzetten(const QString& velden) {
  // The field list is rebuilt for every form, so the dataset has to be closed before its old
  // fields are cleared.
  Formfields.Close();
  Formfields.VeldenWissen();
  // A name is only a key: empty names and repeats add no field.
  QStringList namen;
  // Names are trimmed and compared without regard to case, and the first spelling is kept: "Name|
  // Email |name||" gives the two fields Name and Email.
  for (const QString& naam : velden.split(QLatin1Char('|'))) {
    const QString n = naam.trimmed();
    if (n.isEmpty())
      continue;
    bool al = false;
    for (const QString& m : namen)
      al = al || m.compare(n, Qt::CaseInsensitive) == 0;
    if (!al)
      namen << n;
  }
  // Memo fields: a visitor's message has no length the form promises.
  for (const QString& naam : namen)
    Formfields.Veld(naam, ftMemo);
  Formfields.Open();
  // One form is one row. It is left in insert state, ready for PostedForms_Veldtoevoegen to fill.
  Formfields.Insert();
}

void TDataMod_Print::PostedForms_Veldtoevoegen(const QString& naam, const QString& waarde) {
  // A value whose name was not announced in PostedForms_Klaarzetten is dropped silently, as is
  // every value while the dataset is closed.
  TField* veld = Formfields.Active() ? Formfields.FindField(naam.trimmed()) : nullptr;
  if (!veld)
    return;
  // After PostedForms_Afsluiten the row is no longer being edited, so a late value opens it again.
  // A name that comes twice keeps its last value.
  if (!Bewerkt(Formfields))
    Formfields.Edit();
  veld->SetAsString(waarde);
}

void TDataMod_Print::PostedForms_Afsluiten() {
  PostIndienBewerkt(Formfields);
}

bool TDataMod_Print::PostedForms_Printen(const QString& sjabloon, const QString& opslaanAls) {
  // Also stores a form for which PostedForms_Afsluiten was not called.
  PostIndienBewerkt(Formfields);
  QString uitvoer = ExpandCompanyFolderMacro(opslaanAls);
  const QString bestand = ExpandCompanyFolderMacro(sjabloon);
  if (!SjabloonAanwezig(bestand))
    return false;
  QString fout;
  if (!SjabloonSamenvoegen({&Formfields}, bestand, uitvoer, &fout)) {
    NietGemaakt(sjabloon, fout);
    return false;
  }
  laatsteUitvoer_ = uitvoer;
  Wachten(500);
  // The document is only opened for the user here; unlike the purchase documents and production
  // lists, nothing is sent to a printer.
  OpenFile(uitvoer);
  return true;
}

}  // namespace brevanto
