#include "till/U_KassaBonCommandos.h"

#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "relations/D_MailVersturen.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_RelatieVensters.h"
#include "till/U_KassaApparaten.h"

#include <memory>
#include <optional>

namespace brevanto {

namespace {

// A saved mail text is a plain (".txt") or formatted (".rvf") body, named
// as the text window saves it; any other name the text window passes over
// without loading anything, which would send a mail without subject or
// body.
bool IsMailTekst(const QString& bestand) {
  return bestand.endsWith(QLatin1String(".txt")) || bestand.endsWith(QLatin1String(".rvf"));
}

}  // namespace

bool BonCommandosMogelijk() {
  return DataMod_Ord && !DataMod_Ord->LaatsteBonFileName.isEmpty();
}

void LaatsteBonPrinten() {
  if (!BonCommandosMogelijk())
    return;
  std::optional<TDataMod_Print> eigen;
  const TDataMod_Print& print = DataMod_Print ? *DataMod_Print : eigen.emplace();
  PrintFile(DataMod_Ord->LaatsteBonFileName,
            print.PrinterVoorVerkoopdocument(otKassabon, DataMod_Ord->LaatsteBonPrinter));
}

void LaatsteBonMailen() {
  if (!BonCommandosMogelijk())
    return;
  const QString bon = DataMod_Ord->LaatsteBonFileName;
  QString adres = DataMod_Ord->LaatsteBonEMail;
  const QString tekst = InstellingNrOphalenTekst(tInstellingNr::POS_Ticket_Mail_File, QString(), QString());
  CreateDialogForm(MailVersturenDialoog, /*freeAfter=*/true, /*ownedByApplication=*/false);
  if (!MailVersturenDialoog)
    return;
  TMailVersturenDialoog& venster = *MailVersturenDialoog;
  // The address as it stands serves as name and address.
  if (!adres.isEmpty())
    venster.PutSelectedCustomerInToList(ketNone, adres, QString());
  venster.PutFileInAttachment(bon, true);
  bool geladen = false;
  if (!tekst.isEmpty()) {
    if (IsMailTekst(tekst))
      geladen = OpgeslagenMailTekstLaden(venster, tekst);
    else
      ShowMessageDialog(venster.windowTitle(), 32744, tekst, QString(), kMsgWaarschuwing);
  }
  // Unseen only with both a text and an address: a text that did not load
  // would send a mail without subject or body.
  if (geladen && !DataMod_Ord->LaatsteBonEMail.isEmpty()) {
    std::unique_ptr<TMailVersturenDialoog> weg(MailVersturenDialoog);
    TVordering vordering(31025, QString(), QString(), false, QString(), 0, /*onmeetbaar=*/true);
    weg->SendMailWithoutPopup();
    return;
  }
  ShowDialogModal(MailVersturenDialoog, /*freeAfter=*/true);
}

void KassaladeOpenen() {
  OpenCashDrawer(GetSales_POS_Cashdrawer_Port());
}

}  // namespace brevanto
