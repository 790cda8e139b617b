/*
 * Opens the program's relation windows and hands back what the caller needs from them. Two routes
 * are used: RunDialog works through a window pointer kept outside the function, while the
 * "Venster" classes are built as local objects, given their inputs and run by
 * Presenter().ShowModalForm. Inputs travel as constructor arguments, as members set before
 * showing, or through global switches that are set just before the call and reset after it. The
 * mail functions fill a mail window first, so its recipients, attachment and text are in place
 * before it is shown or sent. The label functions at the end go to the print module instead of a
 * window.
 */
#include "relations/U_RelatieVensters.h"

#include "relations/D_RTFViewer.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_files.h"
#include "platform/ui/U_Presenter.h"
#include "relations/D_AfdrukkenArtikelLabels.h"
#include "relations/D_AfdrukkenRelatieLabels.h"
#include "relations/D_AgendaSynchroniseren.h"
#include "relations/D_AutomatischeMailCampagnes.h"
#include "relations/D_Bedrijfsbibliotheek.h"
#include "relations/D_Criteria.h"
#include "relations/D_CustomerSupplierSelection.h"
#include "relations/D_DymoWizard.h"
#include "relations/D_Klantcontract.h"
#include "relations/D_Klanten.h"
#include "relations/D_KlantenOmzetten.h"
#include "relations/D_KlantenOpCriteriaZoeken.h"
#include "relations/D_KlantenVrijevelden.h"
#include "relations/D_Leveranciers.h"
#include "relations/D_MailTekst.h"
#include "relations/D_MailVersturen.h"
#include "relations/D_RelatieOpzoeklijsten.h"
#include "relations/D_RelatiesExporteren.h"
#include "relations/D_ShowImage.h"
#include "relations/D_SjabloonBeheer.h"
#include "relations/D_SjabloonGebruiken.h"
#include "relations/D_Taken.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_MailTekstVenster.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFileInfo>

#include <optional>

namespace brevanto {

QDialog* KlantenDialoog = nullptr;
QDialog* LeveranciersDialoog = nullptr;

// The date reaches the window through two globals and the customer number through the factory's
// capture. An invalid date asks for no new task and leaves both globals untouched before the
// window runs, which is how TTakenDialoog opens the plain list.
void TakenDialoogTonen(const QDate& nieuweTaakOp, int klantnummer) {
  if (nieuweTaakOp.isValid()) {
    TakenDialoog_NieuweTaak = true;
    TakenDialoog_NieuweTaakDatum = nieuweTaakOp;
  }
  // The word class in the factory is needed: a function in this namespace is also called
  // TTakenDialoog and hides the type of that name. The same holds for the other factories written
  // with "new class".
  RunDialog(
      FormSlot(TakenDialoog),
      [klantnummer](QWidget* owner) -> QDialog* { return new class TTakenDialoog(owner, klantnummer); },
      /*freeAfter=*/true, /*tag=*/0);
  // A request the window never saw (it was refused) is not left for the next.
  TakenDialoog_NieuweTaak = false;
  TakenDialoog_NieuweTaakDatum = QDate();
}

int AgendaEventEditorKlantnr = -1;
bool MailVersturen_Nieuwsbrief = false;

// The window is a local object, so it is destroyed on return, after its modal result has been
// taken. activeWindow() is null when no window of the application has the focus; the window then
// has no parent.
int TAfdrukkenArtikelLabelsDialoog() {
  TAfdrukkenArtikelLabelsVenster venster(QApplication::activeWindow());
  return Presenter().ShowModalForm(venster);
}

int TAutomatischeMailCampagnesDialoog() {
  return RunDialog(AutomatischeMailCampagnesDialoog, /*freeAfter=*/true, /*tag=*/0);
}

namespace {
QDialog* BedrijfsbibliotheekDialoog = nullptr;
QDialog* CustomerSupplierSelectionDialoog = nullptr;
}  // namespace

int TBedrijfsbibliotheek_Dialoog() {
  // The switch of the one caller that chooses a file decides the mode.
  const bool kiezen = BedrijfsbibliotheekKiezen;
  // The factory captures the copy kiezen, so the window gets the mode that held when this function
  // was entered, whatever happens to the global switch afterwards.
  return RunDialog(
      FormSlot(BedrijfsbibliotheekDialoog),
      [kiezen](QWidget* owner) -> QDialog* { return new class TBedrijfsbibliotheek_Dialoog(owner, kiezen); },
      /*freeAfter=*/true, /*tag=*/0);
}

// Runs the library window in choosing mode. The mode goes in through BedrijfsbibliotheekKiezen and
// the file name comes back through BedrijfsbibliotheekGekozenBestand, as the window's own result
// is just a number.
QString BedrijfsbibliotheekBestandKiezen() {
  // Cleared first, so that a name left by an earlier choice cannot be returned for this one.
  BedrijfsbibliotheekGekozenBestand.clear();
  BedrijfsbibliotheekKiezen = true;
  int resultaat = 0;
  try {
    resultaat = TBedrijfsbibliotheek_Dialoog();
  } catch (...) {
    // Without this reset an exception would leave the switch on, and the next ordinary
    // TBedrijfsbibliotheek_Dialoog would open in choosing mode.
    BedrijfsbibliotheekKiezen = false;
    throw;
  }
  BedrijfsbibliotheekKiezen = false;
  // A name stored by the window counts when it was closed with kMrOk; any other result gives an
  // empty string.
  return resultaat == kMrOk ? BedrijfsbibliotheekGekozenBestand : QString();
}

int TContracttypeDialoog() {
  return RunDialog(ContracttypeDialoog, /*freeAfter=*/true, /*tag=*/0);
}

int TDocumentenBijz_Dialoog() {
  return RunDialog(DocumentenBijz_Dialoog, /*freeAfter=*/true, /*tag=*/0);
}

int TDocumenttekstenDialoog() {
  return RunDialog(DocumenttekstenDialoog, /*freeAfter=*/true, /*tag=*/0);
}

int TKlantAfleverdagenuitsluiten_Dialoog() {
  return RunDialog(KlantAfleverdagenuitsluiten_Dialoog, /*freeAfter=*/true, /*tag=*/0);
}

int TKlantcontractDialoog() {
  return RunDialog(KlantcontractDialoog, /*freeAfter=*/true, /*tag=*/0);
}

int TKlantenDialoog() {
  // The command frees a window still open first; this one is freed after
  // closing.
  return RunDialog(
      FormSlot(KlantenDialoog), [](QWidget* owner) -> QDialog* { return new class TKlantenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TKlantenOpCriteriaZoekenDialoog() {
  TKlantenOpCriteriaZoekenVenster venster(QApplication::activeWindow());
  Presenter().ShowModalForm(venster);
  // The modal result is dropped: what counts is whether a filter was set, however the window was
  // closed. Gefilterd is read here while the local window still exists.
  return venster.Gefilterd ? 1 : 0;
}

int TKlantenOmzettenNaarContactpersonen_Dialoog() {
  return RunDialog(KlantenOmzettenNaarContactpersonen_Dialoog, /*freeAfter=*/true, /*tag=*/0);
}

int TKlantenVrijeveldenDefinitieDialoog() {
  return RunDialog(KlantenVrijeveldenDefinitieDialoog, /*freeAfter=*/true, /*tag=*/0);
}

int TCriteriaToekennenDialoog(int cTag) {
  return RunDialog(CriteriaToekennenDialoog, /*freeAfter=*/true, cTag);
}

int TLeveranciersDialoog() {
  // LeveranciersDialoog holds the window while it exists: the commands that
  // open it are disabled meanwhile.
  return RunDialog(
      FormSlot(LeveranciersDialoog), [](QWidget* owner) -> QDialog* { return new class TLeveranciersDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TOnlineLoginLog_Dialoog() {
  return RunDialog(OnlineLoginLog_Dialoog, /*freeAfter=*/true, /*tag=*/0);
}

int TOutlookSynchroniserenMetAgendaDialoog() {
  TAgendaSynchroniserenVenster venster(QApplication::activeWindow());
  return Presenter().ShowModalForm(venster);
}

int TRelatiesExporterenNaarOutlook() {
  TRelatiesExporterenVenster venster(QApplication::activeWindow());
  return Presenter().ShowModalForm(venster);
}

int TTaakstatusDialoog() {
  return RunDialog(TaakstatusDialoog, /*freeAfter=*/true, /*tag=*/0);
}

int TTaaktypeDialoog() {
  return RunDialog(TaaktypeDialoog, /*freeAfter=*/true, /*tag=*/0);
}

int TTakenDialoog() {
  // TakenDialoogTonen reports nothing back, so the 0 returned below says nothing about how the
  // window was closed.
  TakenDialoogTonen(QDate());
  return 0;
}

int TdlgSjabloonBeheer() {
  TSjabloonBeheerVenster venster(QApplication::activeWindow());
  return Presenter().ShowModalForm(venster);
}

int TCustomerSupplierSelectionDialoog(int cTag) {
  // The tag goes in twice: to the window's constructor through the capture, and to RunDialog.
  return RunDialog(
      FormSlot(CustomerSupplierSelectionDialoog),
      [cTag](QWidget* owner) -> QDialog* { return new class TCustomerSupplierSelectionDialoog(owner, cTag); },
      /*freeAfter=*/true, cTag);
}

int TAfdrukkenRelatieLabelsDialoog(tAfdrukRelatieType cAfdrukRelatieType) {
  TAfdrukkenRelatieLabelsVenster venster(QApplication::activeWindow());
  // Set after construction and before showing, so the constructor cannot use this value.
  venster.AfdrukRelatieType = cAfdrukRelatieType;
  return Presenter().ShowModalForm(venster);
}

QString TMailVersturenOpenenOpslaanDialoog_Kiezen() {
  RunDialog(
      FormSlot(MailVersturenOpenenOpslaanDialoog),
      [](QWidget* owner) -> QDialog* {
        auto* dialoog = new TMailVersturenOpenenOpslaanDialoog(owner);
        // Set inside the factory, so the window has its type before RunDialog shows it.
        dialoog->DialogType = mvooSelecteren;
        return dialoog;
      },
      /*freeAfter=*/true, /*tag=*/0);
  // Emptied when the window was made: a cancelled or refused window gives
  // nothing.
  return GeselecteerdMailSjabloon;
}

void TMailVersturenOpenenOpslaanDialoog_BestandOpenen(const QString& cBestand) {
  // The text goes into a new mail window, which is then shown; a stored
  // name may carry the administration's folder.
  const QFileInfo bestand(ExpandCompanyFolderMacro(cBestand));
  // The filler holds bestand by reference, so it has to run before this function returns.
  MailVensterTonen([&bestand](class TMailVersturenDialoog& mail) {
    TMailVersturenOpenenOpslaanDialoog dialoog(&mail);
    dialoog.AlternativeSendDialog = &mail;
    // An absolute name sets the folder as well: "/mail/nl/a.rtf" gives the folder "/mail/nl" and
    // the file "a.rtf". For a bare "a.rtf" the folder the text window already has is kept.
    if (bestand.isAbsolute())
      dialoog.EMailSjabloonMap = bestand.absolutePath();
    dialoog.BestandOpenen(bestand.fileName());
  });
}

bool OpgeslagenMailTekstLaden(class TMailVersturenDialoog& venster, const QString& cBestand) {
  // A stored name may carry the administration's folder; the text window is
  // made for the load only.
  const QFileInfo bestand(ExpandCompanyFolderMacro(cBestand));
  // Child of venster but destroyed first, at the end of this function; Qt then takes it off its
  // parent's list, so it is not deleted twice.
  TMailVersturenOpenenOpslaanDialoog dialoog(&venster);
  dialoog.AlternativeSendDialog = &venster;
  if (bestand.isAbsolute())
    dialoog.EMailSjabloonMap = bestand.absolutePath();
  return dialoog.BestandOpenen(bestand.fileName());
}

// Mails a sales document, unseen when possible. The window is made and filled first, and that
// filling decides the route: sent at once, or shown for the user to complete.
void VerkoopdocumentMailen(const rVerkoopdocumentMail& mail) {
  bool zonderVenster = false;
  const auto voorbereiden = [&mail, &zonderVenster](class TMailVersturenDialoog& d) {
    d.MailType = mtVerkoopdocumenten;
    // The window adds the customer the data module stands on: the
    // document's own.
    if (DataMod_Ord && DataMod_Ord->Klanten_Table && mail.Klantnr >= 0) {
      TDataSet& k = *DataMod_Ord->Klanten_Table;
      if (!k.Active())
        k.Open();
      // IsEmpty is tested before the field is read. The table moves only when needed: standing on
      // 12 with Klantnr 15 it looks up 15, standing on 15 it stays. This must come before the
      // recipients are added, as those calls get no customer number.
      if (k.IsEmpty() || k.FieldByName(QStringLiteral("Nummer")).AsInteger() != mail.Klantnr)
        k.Locate(QStringLiteral("Nummer"), {mail.Klantnr});
    }
    // The document is archived by the printer already.
    d.CheckBox_Archiveren->setChecked(false);
    d.CheckBox_BijlageArchiveren->setChecked(false);
    if (mail.AfdrukType == atVerzendViaEMailIncContactPers ||
        mail.AfdrukType == atVerzendViaEMailIncContactPersEnAfdrukken)
      d.PutSelectedCustomerAndContactpersonInToList();
    else
      d.PutSelectedCustomerInToList(mail.DocType);
    d.PutFileInAttachment(mail.Bijlage, true);
    // An empty MailTekst skips the load altogether and counts as no text.
    const bool tekst = !mail.MailTekst.isEmpty() && OpgeslagenMailTekstLaden(d, mail.MailTekst);
    // Both are needed to go unseen: a loaded text without a recipient still brings up the window,
    // and so does a recipient without a loaded text.
    zonderVenster = tekst && d.RecipientsPresent();
  };
  // Whether it can go unseen is known once the window holds the text.
  CreateDialogForm(MailVersturenDialoog, /*freeAfter=*/true, /*ownedByApplication=*/false);
  if (!MailVersturenDialoog)
    return;
  voorbereiden(*MailVersturenDialoog);
  if (zonderVenster) {
    // On this route no modal call frees the window, so the unique_ptr does, also when sending
    // throws.
    std::unique_ptr<class TMailVersturenDialoog> venster(MailVersturenDialoog);
    venster->SendMailWithoutPopup();
    return;
  }
  ShowDialogModal(MailVersturenDialoog, /*freeAfter=*/true);
}

// Mails a purchase document to its supplier in the way of VerkoopdocumentMailen, but without an
// unseen route. A negative number leaves the supplier table on its current row.
void InkoopdocumentMailen(int leveranciernr, const QString& bijlage) {
  MailVensterTonen([leveranciernr, &bijlage](class TMailVersturenDialoog& d) {
    if (DataMod_Ord && DataMod_Ord->Leveranciers_Table && leveranciernr >= 0) {
      TDataSet& l = *DataMod_Ord->Leveranciers_Table;
      if (!l.Active())
        l.Open();
      if (l.IsEmpty() || l.FieldByName(QStringLiteral("Nummer")).AsInteger() != leveranciernr)
        l.Locate(QStringLiteral("Nummer"), {leveranciernr});
    }
    // Takes no number, so the supplier table has to stand on the right row by now.
    d.PutSelectedSupplierInToList();
    d.SupplierID = leveranciernr;
    d.PutFileInAttachment(bijlage, true);
  });
}

int TSjabloonGebruikenDialoog(tMailSjablonen cTypeSjabloon, const QStringList& cSelectieLijst) {
  TSjabloonGebruikenVenster venster(QApplication::activeWindow());
  venster.TypeSjabloon = cTypeSjabloon;
  venster.SelectieLijst = cSelectieLijst;
  return Presenter().ShowModalForm(venster);
}

int TDymoWizardDialoog(tLabelTypes cLabelType, const QStringList& cAdressen) {
  TDymoWizardVenster venster(QApplication::activeWindow());
  venster.LabelType = cLabelType;
  venster.AdressenZetten(cAdressen);
  return Presenter().ShowModalForm(venster);
}

void MailVersturenAan(const QString& cAdres) {
  MailVensterTonen([&cAdres](class TMailVersturenDialoog& d) {
    // Hidden, not unchecked: the two boxes keep the state the window gave them.
    d.CheckBox_Archiveren->setVisible(false);
    d.CheckBox_BijlageArchiveren->setVisible(false);
    d.PutEmailAddressInToList(cAdres);
  });
}

void RTFViewerTonen(bool readOnly) {
  RTFViewerAanmaken();
  if (!RTFViewerDialoog)
    return;
  RTFViewerDialoog->AlleenLezen(readOnly);
  // With freeAfter false this call does not free the viewer, unlike the mail window above.
  ShowDialogModal(RTFViewerDialoog, /*freeAfter=*/false);
}

int TShowImageDialoog(const QString& cBestand) {
  TShowImageVenster venster(QApplication::activeWindow());
  // A file that does not load gives -1 and the window is never shown; otherwise the modal result
  // is returned.
  if (!venster.Laden(cBestand))
    return -1;
  return Presenter().ShowModalForm(venster);
}

namespace {
// The program's print module; where none was made (a part started on its
// own) one for this call.
TDataMod_Print& PrintModule(std::optional<TDataMod_Print>& eigen) {
  // A module made here lives in the caller's optional and is destroyed when that caller returns,
  // so the reference must not be kept longer. With a program module present, eigen stays empty.
  return DataMod_Print ? *DataMod_Print : eigen.emplace();
}
}  // namespace

void TDataMod_Print_OpenNieuweLabel(tTypeLabel cType) {
  std::optional<TDataMod_Print> eigen;
  PrintModule(eigen).OpenNieuweLabel(cType);
}

void TDataMod_Print_OpenLabel(const QString& cBestand, tTypeLabel cType) {
  std::optional<TDataMod_Print> eigen;
  PrintModule(eigen).OpenLabel(cType, cBestand);
}

bool TDataMod_Print_PrintLabel(tTypeLabel cType, const QString& cBestand, const QList<rLocatieLabel>& cLabels) {
  std::optional<TDataMod_Print> eigen;
  TDataMod_Print& dm = PrintModule(eigen);
  // The location labels' rows come with the call; other kinds arrive with
  // their dataset filled.
  if (cType == tlLocaties) {
    // The program's module outlives this call and its dataset may have been used before, so it is
    // closed and reopened before this call's rows go in.
    TPrintDataset& ds = dm.LocatieLabels;
    ds.Close();
    ds.Open();
    for (const rLocatieLabel& l : cLabels) {
      // One Append and Post per label: three labels give three rows in list order, and an empty
      // list adds none while PrintLabel is still called.
      ds.Append();
      ds.FieldByName(QStringLiteral("locCode")).SetAsString(l.locCode);
      ds.FieldByName(QStringLiteral("locDescription")).SetAsString(l.locDescription);
      ds.FieldByName(QStringLiteral("locBarcode")).SetAsString(l.locBarcode);
      ds.Post();
    }
  }
  return dm.PrintLabel(cType, cBestand, -1, -1, -1, /*DirectPrint=*/false);
}

}  // namespace brevanto
