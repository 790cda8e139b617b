#pragma once
// The global variables of the customers and suppliers windows: each holds its
// window while it exists and is null otherwise. The windows themselves are
// made where this part of the program lives; until then they stay null.

class QDate;
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include "foundation/U_Constanten.h"

class QDialog;

namespace brevanto {

extern QDialog* KlantenDialoog;
extern QDialog* LeveranciersDialoog;

// The tasks window, run modally; with a valid date it first starts a new task
// on that day. With a customer number (the customers window's customer) it
// shows only that customer's tasks, and a new task is that customer's;
// without one it shows the tasks table in the order the caller left it.
void TakenDialoogTonen(const QDate& nieuweTaakOp, int klantnummer = -1);
// Which relations the relation labels window prints.
enum tAfdrukRelatieType : std::uint8_t { artCustomers, artSuppliers, artEmployees };
// The kind of a DYMO label.
enum tLabelTypes : std::uint8_t { ltAddress, ltArticle };
// One location label: the location's code, description and barcode.
struct rLocatieLabel {
  QString locCode;
  QString locDescription;
  QString locBarcode;
};
// The preset customer of the agenda's event editor: the editor fills its
// customer from it and sets it back to -1.
extern int AgendaEventEditorKlantnr;
// The mail window's newsletter mode (the command clears it afterwards).
extern bool MailVersturen_Nieuwsbrief;

// --- the windows and routines of customers, suppliers, tasks, mail, labels and documents that are not built yet ---
// Each is called where the finished program calls it, with what the command
// sets before showing; until it is built a window gives 0 (cancelled), a
// check refuses and a routine does nothing.
int TAfdrukkenArtikelLabelsDialoog();
int TAutomatischeMailCampagnesDialoog();
int TBedrijfsbibliotheek_Dialoog();
int TContracttypeDialoog();
int TDocumentenBijz_Dialoog();
int TDocumenttekstenDialoog();
int TKlantAfleverdagenuitsluiten_Dialoog();
int TKlantcontractDialoog();
int TKlantenDialoog();
// The customer query by criteria; 1 when it filtered the customer list.
int TKlantenOpCriteriaZoekenDialoog();
int TKlantenOmzettenNaarContactpersonen_Dialoog();
int TKlantenVrijeveldenDefinitieDialoog();
int TLeveranciersDialoog();
// The criteria assigned: tag 2 the current customer's, any other the
// current article's; its modal result.
int TCriteriaToekennenDialoog(int cTag = 1);
int TOnlineLoginLog_Dialoog();
int TOutlookSynchroniserenMetAgendaDialoog();
int TRelatiesExporterenNaarOutlook();
int TTaakstatusDialoog();
int TTaaktypeDialoog();
int TTakenDialoog();
int TdlgSjabloonBeheer();
// The relation selection: tag 0 customers, 1 suppliers; 1 when accepted
// (the data module then stands on the chosen or new relation).
int TCustomerSupplierSelectionDialoog(int cTag = 0);
int TAfdrukkenRelatieLabelsDialoog(tAfdrukRelatieType cAfdrukRelatieType);
// The chooser of stored mail texts. Choosing: the file chosen, empty when
// cancelled. Opening: the file (a leading "[admin_path]" expanded) loaded
// into the mail window, shown modally.
QString TMailVersturenOpenenOpslaanDialoog_Kiezen();
void TMailVersturenOpenenOpslaanDialoog_BestandOpenen(const QString& cBestand);
int TSjabloonGebruikenDialoog(tMailSjablonen cTypeSjabloon, const QStringList& cSelectieLijst);
// The DYMO label window with its label rows (one text per label).
int TDymoWizardDialoog(tLabelTypes cLabelType, const QStringList& cAdressen);
// The mail window, addressed to one address (none: empty), without the
// archive boxes.
void MailVersturenAan(const QString& cAdres);
// What mailing a produced sales document needs of its run: the mail window
// is made by the routine itself.
struct rVerkoopdocumentMail {
  // One of the four mail kinds; the two "IncContactPers" ones address the
  // customer and its contact persons.
  TAfdrukType AfdrukType = atVerzendViaEMail;
  // ketInvoice (with the invoice blind-copy address) for the invoice kinds,
  // else ketStandard.
  TCustomerMailType DocType = ketStandard;
  int Klantnr = -1;
  // The produced file to attach.
  QString Bijlage;
  // The stored mail text to load (empty: none; the window is shown).
  QString MailTekst;
};
// Loads a saved mail text (a name under the mail-texts folder, or a path
// that may carry the administration's folder) into the mail window through
// the text window, made for the purpose and freed at once: whether it
// loaded (a message says why not).
bool OpgeslagenMailTekstLaden(class TMailVersturenDialoog& venster, const QString& cBestand);
// Mails a produced sales document: the mail window for the customer (and its
// contact persons) with the file attached and the stored text loaded, sent
// unseen when it has a text and recipients, else shown.
void VerkoopdocumentMailen(const rVerkoopdocumentMail& mail);
// Mails a produced purchase document: the mail window for the supplier with
// the file attached, shown modally.
void InkoopdocumentMailen(int leveranciernr, const QString& bijlage);
// The RTF viewer, empty and fresh, read-only when asked, shown modally and
// kept (hidden) afterwards.
void RTFViewerTonen(bool readOnly);
// The picture window with one picture file, shown modally and freed after
// closing: its result, or -1 (nothing shown) when the file is not a picture
// this program can read.
int TShowImageDialoog(const QString& cBestand);
// A new label template of the kind in the label designer.
void TDataMod_Print_OpenNieuweLabel(tTypeLabel cType);
// A label template opened in the label designer.
void TDataMod_Print_OpenLabel(const QString& cBestand, tTypeLabel cType);
// Prints the labels with the template; false when nothing was printed.
bool TDataMod_Print_PrintLabel(tTypeLabel cType, const QString& cBestand, const QList<rLocatieLabel>& cLabels);

}  // namespace brevanto
