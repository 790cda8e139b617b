/*
 * Four windows for editing reference lists of the till, built on TReferentielijstDialoog. Each
 * constructor makes its edit fields, passes a table of DataMod_Ord to TabelInstellen, and only
 * then adjusts the grid view and couples the fields to table columns. Two windows replace the
 * display text of a table field and put the previous handler back in their destructor, because the
 * table belongs to the data module and not to the window. New rows differ too: a head cashier
 * starts from an entered code and stays in insert state, while a denomination is posted at once.
 * Without a data module the table passed is null, so tables and views are tested before they are
 * adjusted.
 */
#include "till/D_KassaReferenties.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_InstellingGeheim.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_files.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_RegWdwState.h"
#include "till/U_Hoofdcassiere.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

namespace brevanto {
namespace {

// A head cashier's code is never shown: whatever it is, the same mask.
const QString kCodeMasker = QStringLiteral("******");

QLineEdit* Tekstveld(QWidget* ouder, const char* naam) {
  auto* e = new QLineEdit(ouder);
  e->setObjectName(QString::fromLatin1(naam));
  return e;
}

QCheckBox* Vinkje(QWidget* ouder, const char* naam, const char* tekst) {
  auto* c = new QCheckBox(QString::fromUtf8(tekst), ouder);
  c->setObjectName(QString::fromLatin1(naam));
  return c;
}

// A field the table does not have counts as empty, just like null and an empty text, so callers
// need no separate check.
bool Leeg(const TDataSet& ds, const char* veld) {
  const TField* f = ds.FindField(QString::fromLatin1(veld));
  return !f || f->IsNull() || f->AsString().isEmpty();
}

// The card payment link of the till (numbered setting 270): 0 none, 1 the
// web ECR service.
int PinKoppeling() {
  return InstellingNrOphalenInt(tInstellingNr::POS_PIN_Connection, QString(), 0);
}

// Does nothing without a view, so constructors can call it whether or not the table was there.
void ZoekpaneelTonen(TcxGridDBTableView* view) {
  if (!view)
    return;
  view->ShowSearchPanel = true;
  view->UpdateStrips();
}

}  // namespace

// --- Hoofdcaissières -----------------------------------------------------------------------

TKassaHoofdcassieresDialoog::TKassaHoofdcassieresDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("KassaHoofdcassieresDialoog"), QStringLiteral("Hoofdcaissières"), owner) {
  // Display only: the code is entered in NieuweRij and cannot be changed here. The field takes no
  // focus, so tabbing goes from the list to the description.
  edtCode = Tekstveld(this, "edtCode");
  edtCode->setReadOnly(true);
  edtCode->setFocusPolicy(Qt::NoFocus);
  edtOmschrijving = Tekstveld(this, "edtOmschrijving");
  Editors()->addRow(QStringLiteral("Code:"), edtCode);
  Editors()->addRow(QStringLiteral("Omschrijving:"), edtOmschrijving);
  TDataMod_Ord* dm = DataMod_Ord;
  // Sorted by who it is: the stored code is a hash, which has no order
  // worth showing.
  TabelInstellen(dm ? dm->KassaHoofdcassieres_Table : nullptr, QStringLiteral("omschrijving"),
                 QStringLiteral("Grid_Hoofdcassieres"), QStringLiteral("Grid_HoofdcassieresDBTableView1"),
                 {QStringLiteral("omschrijving"), QStringLiteral("code")});
  // The table's fields are lower case; the list heads them with words.
  if (TcxGridDBTableView* view = GridView()) {
    view->SetColumnCaption(QStringLiteral("omschrijving"), QStringLiteral("Omschrijving"));
    view->SetColumnCaption(QStringLiteral("code"), QStringLiteral("Code"));
  }
  // Only the description is coupled to the table. edtCode is filled by Bijwerken instead, so the
  // mask it shows is not written back as a code.
  Velden()->Koppelen(edtOmschrijving, QStringLiteral("omschrijving"));
  // Who it is comes first; the masked code says only that there is one.
  if (TcxGridDBTableView* view = GridView(); view && view->ColumnOfField(QStringLiteral("omschrijving")) >= 0) {
    // moveSection changes the position on screen, not the column's logical index, so lookups
    // through ColumnOfField keep working. It takes visual positions, hence the visualIndex call.
    QHeaderView* kop = view->horizontalHeader();
    kop->moveSection(kop->visualIndex(view->ColumnOfField(QStringLiteral("omschrijving"))), 0);
  }
  if (TMBTable* t = Tabel(); t && t->Active())
    if (TField* code = t->FindField(QStringLiteral("code"))) {
      // Kept for the destructor: the field outlives this window, and other users of the table
      // would otherwise go on seeing the mask.
      vorigeCodeTekst_ = code->OnGetText;
      // A null code stays blank, so a row without a code can be told from one with a code. The
      // value itself is not changed, only its display text.
      code->OnGetText = [](const TField&, const TDbValue& v) { return v.IsNull() ? QString() : kCodeMasker; };
    }
  setTabOrder(GridView(), edtOmschrijving);
  Bijwerken();
}

TKassaHoofdcassieresDialoog::~TKassaHoofdcassieresDialoog() {
  // The field is looked up again under the same conditions as in the constructor, so a table that
  // has been closed meanwhile is left alone.
  if (TMBTable* t = Tabel(); t && t->Active())
    if (TField* code = t->FindField(QStringLiteral("code")))
      code->OnGetText = vorigeCodeTekst_;
}

// Asks for the code first and adds the row only once its protected form exists. Returning false
// means that no row was begun: the answer was empty or blank, or protecting the code failed.
bool TKassaHoofdcassieresDialoog::NieuweRij() {
  const QString titel = WoordSnelVertalen(QStringLiteral("Code"));
  QString tweede;
  bool aangevinkt = false;
  QString code;
  // Accepts letters and digits, at most 20 characters. The answer arrives in the last output
  // argument, code; tweede and aangevinkt are only there because the call requires them.
  InputBoxWithFormat(titel, QString(), titel, QString(), ifLettersAndDigits, /*password=*/false,
                     /*keepOnCancel=*/false, QString(), QString(), tweede, QString(), aangevinkt, code,
                     /*maxLength=*/20);
  // Spaces around the code must not become part of what is protected; an answer of spaces alone
  // becomes empty and ends here.
  code = code.trimmed();
  if (code.isEmpty())
    return false;
  QString beschermd;
  try {
    // Done before Append, so that a failure leaves no half-filled row behind. Only EGeheimFout
    // becomes a message; other exceptions go on to the caller.
    beschermd = BeschermdeHoofdcassiereCode(AdminFolderExpanded(), code);
  } catch (const EGeheimFout& e) {
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
    return false;
  }
  // The row is not posted here: it stays in insert state so that the description can still be
  // typed. Only the protected form goes into the table, not the code as entered.
  Tabel()->Append();
  Tabel()->FieldByName(QStringLiteral("code")).SetAsString(beschermd);
  Bijwerken();
  return true;
}

// The code is already settled when a new row opens, so typing starts at the description.
QWidget* TKassaHoofdcassieresDialoog::EersteEditor() const {
  return edtOmschrijving;
}

bool TKassaHoofdcassieresDialoog::OngemoeideRij() const {
  // A new row carries the code the user gave: it is stored (or refused as a
  // duplicate), never dropped as untouched.
  const TMBTable* t = Tabel();
  return t && t->State() == dsInsert && Leeg(*t, "code");
}

void TKassaHoofdcassieresDialoog::Bijwerken() {
  if (!edtCode)
    return;  // still being built
  TMBTable* t = Tabel();
  // A row being inserted counts even when the table holds no stored rows yet; otherwise the first
  // head cashier would show no mask while being added.
  const bool rij = t && t->Active() && (t->State() == dsInsert || !t->IsEmpty());
  edtCode->setText(rij && !Leeg(*t, "code") ? kCodeMasker : QString());
}

// --- Kassa's ---------------------------------------------------------------------------------

TKassasDialoog::TKassasDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("KassasDialoog"), QStringLiteral("Kassa's"), owner) {
  edtOmschrijving = Tekstveld(this, "edtOmschrijving");
  Editors()->addRow(QStringLiteral("Omschrijving:"), edtOmschrijving);
  grpPin = new QGroupBox(QStringLiteral("PIN koppeling"), this);
  grpPin->setObjectName(QStringLiteral("grpPin"));
  // The two card payment fields share one group box, so a single setVisible below shows or hides
  // them with their captions.
  auto* pinRegels = new QFormLayout(grpPin);
  edtPinLogin = Tekstveld(grpPin, "edtPinLogin");
  edtPinSid = Tekstveld(grpPin, "edtPinSid");
  pinRegels->addRow(QStringLiteral("Login:"), edtPinLogin);
  pinRegels->addRow(QStringLiteral("SID:"), edtPinSid);
  Editors()->addRow(grpPin);
  TDataMod_Ord* dm = DataMod_Ord;
  TabelInstellen(dm ? dm->Kassas_Table : nullptr, QStringLiteral("Omschrijving"), QStringLiteral("Grid_Kassas"),
                 QStringLiteral("Grid_KassasDBTableView1"), {QStringLiteral("Omschrijving")});
  ZoekpaneelTonen(GridView());
  Velden()->Koppelen(edtOmschrijving, QStringLiteral("Omschrijving"));
  Velden()->Koppelen(edtPinLogin, QStringLiteral("pin_login"));
  Velden()->Koppelen(edtPinSid, QStringLiteral("pin_sid"));
  // Decided once, while the window is built: a changed setting shows the next time the window is
  // made. The fields stay coupled while hidden.
  grpPin->setVisible(PinKoppeling() == 1);
  setTabOrder(GridView(), edtOmschrijving);
  // Each call places its second widget right after its first, so the chain has to be built from
  // front to back.
  setTabOrder(edtOmschrijving, edtPinLogin);
  setTabOrder(edtPinLogin, edtPinSid);
}

// --- Kassabetalingsvormen --------------------------------------------------------------------

TKassabetalingenDialoog::TKassabetalingenDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("KassabetalingenDialoog"), QStringLiteral("Kassabetalingsvormen"), owner) {
  edtOmschrijving = Tekstveld(this, "edtOmschrijving");
  edtVolgorde = Tekstveld(this, "edtVolgorde");
  chkPin = Vinkje(this, "chkPin", "PIN koppeling");
  Editors()->addRow(QStringLiteral("Omschrijving:"), edtOmschrijving);
  Editors()->addRow(QStringLiteral("Volgorde:"), edtVolgorde);
  Editors()->addRow(chkPin);
  TDataMod_Ord* dm = DataMod_Ord;
  // In the checkout's order: the table's key.
  TabelInstellen(dm ? dm->Kassabetalingen_Table : nullptr, QStringLiteral("Volgorde;Nummer"),
                 QStringLiteral("Grid_Kassabetalingen"), QStringLiteral("Grid_KassabetalingenDBTableView1"),
                 {QStringLiteral("Volgorde"), QStringLiteral("Omschrijving")});
  ZoekpaneelTonen(GridView());
  Velden()->Koppelen(edtOmschrijving, QStringLiteral("Omschrijving"));
  Velden()->Koppelen(edtVolgorde, QStringLiteral("Volgorde"));
  Velden()->Koppelen(chkPin, QStringLiteral("pin"));
  // Any link other than 0 shows this tick box, while the login fields of TKassasDialoog need
  // exactly 1: a value of 2 would show the box but not those fields.
  chkPin->setVisible(PinKoppeling() != 0);
  setTabOrder(GridView(), edtOmschrijving);
  setTabOrder(edtOmschrijving, edtVolgorde);
  setTabOrder(edtVolgorde, chkPin);
}

QWidget* TKassabetalingenDialoog::EersteEditor() const {
  return edtOmschrijving;
}

// --- Standaard coupures ----------------------------------------------------------------------

TStandaardcoupuresDialoog::TStandaardcoupuresDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("StandaardcoupuresDialoog"), QStringLiteral("Standaard coupures"), owner) {
  // The form runner points it at this user's key of the window.
  new TPJRegWdwState(this);
  edtBedrag = Tekstveld(this, "edtBedrag");
  chkMunt = Vinkje(this, "chkMunt", "Munt (anders bankbiljet)");
  Editors()->addRow(QStringLiteral("Bedrag:"), edtBedrag);
  Editors()->addRow(chkMunt);
  btnOmhoog = new QPushButton(QStringLiteral("Omhoog"), this);
  btnOmhoog->setObjectName(QStringLiteral("btnOmhoog"));
  btnOmlaag = new QPushButton(QStringLiteral("Omlaag"), this);
  btnOmlaag->setObjectName(QStringLiteral("btnOmlaag"));
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter in the amount could
  // then press one and move the row.
  btnOmhoog->setAutoDefault(false);
  btnOmlaag->setAutoDefault(false);
  Commandobalk()->addWidget(btnOmhoog);
  Commandobalk()->addWidget(btnOmlaag);
  connect(btnOmhoog, &QPushButton::clicked, this, [this] { Omhoog(); });
  connect(btnOmlaag, &QPushButton::clicked, this, [this] { Omlaag(); });
  TDataMod_Ord* dm = DataMod_Ord;
  // The number decides between rows with the same order value: two new denominations, both at
  // 1000, are listed by number until one is moved.
  TabelInstellen(dm ? dm->Standaardcoupures_Table : nullptr, QStringLiteral("volgorde;nummer"),
                 QStringLiteral("Grid_Standaardcoupures"), QStringLiteral("Grid_StandaardcoupuresDBTableView1"),
                 {QStringLiteral("munt"), QStringLiteral("bedrag")});
  if (TcxGridDBTableView* view = GridView()) {
    view->SetColumnCaption(QStringLiteral("munt"), QStringLiteral("Munt"));
    view->SetColumnCaption(QStringLiteral("bedrag"), QStringLiteral("Bedrag"));
  }
  Velden()->Koppelen(edtBedrag, QStringLiteral("bedrag"));
  Velden()->Koppelen(chkMunt, QStringLiteral("munt"));
  if (TMBTable* t = Tabel(); t && t->Active())
    if (TField* bedrag = t->FindField(QStringLiteral("bedrag"))) {
      // Kept so that the destructor can restore it, as the field is shared with the rest of the
      // program.
      vorigeBedragTekst_ = bedrag->OnGetText;
      // Shows two decimals with the user's separators; a row without an amount yet stays blank
      // instead of reading 0.00.
      bedrag->OnGetText = [](const TField&, const TDbValue& v) {
        return v.IsNull() ? QString()
                          : FormatFloat(u"#,##0.00", Currency::FromRaw(v.ToDecimalRaw()), UserFormatSettings());
      };
    }
  setTabOrder(GridView(), edtBedrag);
  setTabOrder(edtBedrag, chkMunt);
  Bijwerken();
}

// Puts back the amount's own display text, provided the table is still open and has the field.
TStandaardcoupuresDialoog::~TStandaardcoupuresDialoog() {
  if (TMBTable* t = Tabel(); t && t->Active())
    if (TField* bedrag = t->FindField(QStringLiteral("bedrag")))
      bedrag->OnGetText = vorigeBedragTekst_;
}

bool TStandaardcoupuresDialoog::NieuweRij() {
  // Stored at once with the order of a new denomination (1000, from the
  // data module), so that it is listed after the others until moved.
  TMBTable* t = Tabel();
  t->Append();
  try {
    // EAbort is caught first and ends quietly; other standard exceptions are shown as a warning.
    // In both cases the method still returns true, unlike the head cashiers' NieuweRij, which
    // returns false when no row was begun.
    t->Post();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
  }
  return true;
}

QWidget* TStandaardcoupuresDialoog::EersteEditor() const {
  return edtBedrag;
}

void TStandaardcoupuresDialoog::Omhoog() {
  Verplaatsen(-1);
}

void TStandaardcoupuresDialoog::Omlaag() {
  Verplaatsen(+1);
}

// Only the sign of richting counts: negative moves the row up, anything else down, one call per
// click.
void TStandaardcoupuresDialoog::Verplaatsen(int richting) {
  TMBTable* t = Tabel();
  // The tests run from left to right, so Bewaren is reached only with an open table that has rows.
  // It comes before the move so that pending edits are stored first; when it returns false the
  // order is left unchanged.
  if (!t || !t->Active() || t->IsEmpty() || !Bewaren() || !DataMod_Ord)
    return;
  if (richting < 0)
    DataMod_Ord->RecordVolgorde_Omhoog(*t, QStringLiteral("nummer"), QString(), QString(), false,
                                       QStringLiteral("Volgorde"), QString());
  else
    DataMod_Ord->RecordVolgorde_Omlaag(*t, QStringLiteral("nummer"), QString(), QString(), false,
                                       QStringLiteral("Volgorde"), QString());
  // The row may now be first or last, so the buttons are set again.
  Bijwerken();
}

void TStandaardcoupuresDialoog::Bijwerken() {
  if (!btnOmhoog)
    return;  // still being built
  TMBTable* t = Tabel();
  // False without an open, filled table, which turns both buttons off and keeps Bof and Eof from
  // being called on a null table.
  const bool rijen = t && t->Active() && !t->IsEmpty();
  btnOmhoog->setEnabled(rijen && !t->Bof());
  btnOmlaag->setEnabled(rijen && !t->Eof());
}

}  // namespace brevanto
