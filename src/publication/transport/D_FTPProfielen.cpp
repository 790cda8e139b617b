/*
 * Builds the profile window and keeps its editors in step with the current row of the data
 * module's profile table. The plain fields are bound through TDataControls, while port, protocol,
 * kind of login and password have their own handlers that put the row in edit state before they
 * write. Bijwerken is the way back from row to controls and runs after those changes and through
 * the data set follower. Posten stands before a new row, a copy, the key window and closing, so a
 * refused row keeps the user where they are.
 */
#include "publication/transport/D_FTPProfielen.h"

#include "platform/db/U_DataSetVolger.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_IntegerEdit.h"
#include "platform/ui/U_KnoppenRij.h"
#include "platform/ui/U_RadioGroup.h"
#include "publication/transport/U_FTPInstellingen.h"
#include "schema/U_SchemaChanges.h"
#include "shell/services/U_Notifications.h"
#include "shell/settings/U_InstellingenBinding.h"
#include "shopconfig/U_WinkelVensters.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanto {

// A TCP port: what would exceed 65535 cannot be typed.
class TPoortValidator : public QIntValidator {
 public:
  explicit TPoortValidator(QObject* parent) : QIntValidator(0, 65535, parent) {}
  // QIntValidator alone calls 70000 Intermediate, because it has no more digits than 65535, and
  // the line edit would then accept the keystroke. Input that is no number, such as an empty
  // field, keeps the base class's answer, so the field can be emptied while typing.
  State validate(QString& input, int& pos) const override {
    const State s = QIntValidator::validate(input, pos);
    bool ok = false;
    const int waarde = input.toInt(&ok);
    return ok && waarde > 65535 ? Invalid : s;
  }
};

// The order matters: the table is checked and opened before the grid and the bindings use it, and
// all widgets exist before the follower and the first Bijwerken touch them. Without a data module
// tabel_ stays null; the handlers test for that and Bijwerken then disables the editors.
TFTPProfielenDialoog::TFTPProfielenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FTPProfielenDialoog"));
  setWindowTitle(QStringLiteral("FTP-profielen"));
  tabel_ = DataMod_Ord ? DataMod_Ord->Ftpprofielen_Table : nullptr;
  if (tabel_) {
    // An older database gets the password column wide enough for the
    // protected form before anything is typed.
    if (const TField* f = tabel_->Active() ? tabel_->FindField(QStringLiteral("password")) : nullptr;
        !tabel_->Active() || (f && f->Size() > 0 && f->Size() < kFtpProfielWachtwoordBreedte)) {
      // A closed table comes here too, because its column width cannot be read before it is open.
      // An open table comes here only when the password column reports a size above zero that is
      // too small.
      TSchemaChanges schema;
      FtpProfielKolommenControleren(schema);
      // Closing makes the Open below run for a table that was already open, so it is opened again
      // after the columns were checked.
      if (tabel_->Active())
        tabel_->Close();
    }
    if (!tabel_->Active())
      tabel_->Open();
    tabel_->SetIndexName(QStringLiteral("omschrijvingindex"));
  }

  const auto knop = [this](const char* naam, const char* tekst) {
    auto* k = new QPushButton(QString::fromUtf8(tekst), this);
    k->setObjectName(QString::fromLatin1(naam));
    // No button is the default: Enter never closes the window.
    k->setAutoDefault(false);
    return k;
  };
  btnNieuw = knop("btnNieuw", "&Nieuw");
  btnOngedaan = knop("btnOngedaan", "Ongedaan");
  btnVerwijderen = knop("btnVerwijderen", "&Verwijderen");
  btnDupliceren = knop("btnDupliceren", "&Dupliceren");
  btnSluiten = knop("btnSluiten", "&Sluiten");
  btnKeysBeheren = knop("btnKeysBeheren", "Keys beheren");

  Grid = new TcxGridDBTableView(QStringLiteral("cxGrid1DBTableView1"), this);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->horizontalHeader()->hide();
  Grid->setMinimumWidth(200);
  Grid->setSortingEnabled(false);
  Grid->horizontalHeader()->setSectionsClickable(false);
  Grid->horizontalHeader()->setContextMenuPolicy(Qt::NoContextMenu);
  if (tabel_) {
    Grid->SetDataSet(tabel_);
    for (int i = 0; i < tabel_->FieldCount(); ++i) {
      const QString naam = tabel_->Fields(i).FieldName();
      // Every column but the description is hidden, compared without regard to case, which leaves
      // that one to stretch over the grid.
      Grid->SetColumnVisible(naam, naam.compare(QLatin1String("omschrijving"), Qt::CaseInsensitive) == 0);
    }
    Grid->horizontalHeader()->setStretchLastSection(true);
  }

  edtOmschrijving = new QLineEdit(this);
  rgProtocol =
      new TRadioGroup(QStringLiteral("Transfer protocol"), {QStringLiteral("SFTP"), QStringLiteral("FTP")}, this);
  edtServer = new QLineEdit(this);
  edtServer->installEventFilter(this);
  rgAuthenticatie = new TRadioGroup(QStringLiteral("Authenticatie"),
                                    {QStringLiteral("Wachtwoord"), QStringLiteral("Public key")}, this);
  edtGebruiker = new QLineEdit(this);
  lblWachtwoord = new QLabel(QStringLiteral("Wachtwoord:"), this);
  edtWachtwoord = new TGeheimEdit(this);
  grpPublicKey = new QGroupBox(QStringLiteral("Public key"), this);
  memPublicKey = new QPlainTextEdit(grpPublicKey);
  memPublicKey->setReadOnly(true);
  memPublicKey->setMaximumHeight(70);
  auto* keyLayout = new QVBoxLayout(grpPublicKey);
  keyLayout->addWidget(memPublicKey);
  keyLayout->addWidget(btnKeysBeheren, 0, Qt::AlignRight);
  // The port is left out of the bindings below, because an emptied field has to become NULL and
  // the text must not be rewritten during typing.
  edtPoort = new TIntegerEdit(this);
  edtPoort->setValidator(new TPoortValidator(edtPoort));
  chkPassive = new QCheckBox(QStringLiteral("Passive transfer"), this);
  edtDoelmap = new QLineEdit(this);
  edtSubmap = new QLineEdit(this);
  edtUrl = new QLineEdit(this);
  lblPadNaarBasis = new QLabel(QStringLiteral("Intern pad naar basis:"), this);
  edtPadNaarBasis = new QLineEdit(this);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Omschrijving:"), edtOmschrijving);
  form->addRow(rgProtocol);
  form->addRow(QStringLiteral("FTP-server:"), edtServer);
  form->addRow(rgAuthenticatie);
  form->addRow(QStringLiteral("Gebruikersnaam:"), edtGebruiker);
  form->addRow(lblWachtwoord, edtWachtwoord);
  form->addRow(grpPublicKey);
  form->addRow(QStringLiteral("FTP-poort:"), edtPoort);
  form->addRow(chkPassive);
  form->addRow(QStringLiteral("Bestemmingsmap:"), edtDoelmap);
  form->addRow(QStringLiteral("Submap:"), edtSubmap);
  form->addRow(QStringLiteral("Internetadres (URL):"), edtUrl);
  form->addRow(lblPadNaarBasis, edtPadNaarBasis);

  auto* balk = new QHBoxLayout;
  for (QPushButton* k : {btnNieuw, btnOngedaan, btnVerwijderen})
    balk->addWidget(k);
  auto* scheiding = new QFrame(this);
  scheiding->setFrameShape(QFrame::VLine);
  balk->addWidget(scheiding);
  balk->addWidget(btnDupliceren);
  balk->addStretch(1);
  auto* midden = new QHBoxLayout;
  midden->addWidget(Grid, 1);
  midden->addLayout(form, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(balk);
  layout->addLayout(midden, 1);
  layout->addLayout(KnoppenRij({btnSluiten}));
  setMinimumSize(640, 520);

  velden_ = new TDataControls(tabel_, this);
  velden_->Koppelen(edtOmschrijving, QStringLiteral("omschrijving"));
  velden_->Koppelen(edtServer, QStringLiteral("server"));
  velden_->Koppelen(edtGebruiker, QStringLiteral("username"));
  velden_->Koppelen(chkPassive, QStringLiteral("passive"));
  velden_->Koppelen(edtDoelmap, QStringLiteral("doelmap"));
  velden_->Koppelen(edtSubmap, QStringLiteral("submap"));
  velden_->Koppelen(edtUrl, QStringLiteral("url"));
  velden_->Koppelen(edtPadNaarBasis, QStringLiteral("padnaarbasis"));
  velden_->Koppelen(memPublicKey, QStringLiteral("publickey"));
  // A refresh of the bound editors does not cover the radio groups, the port and the visibility,
  // so Bijwerken follows it.
  velden_->NaVernieuwen = [this] { Bijwerken(); };
  // The follower calls Bijwerken, which touches nearly every widget, so it is made only after all
  // of them exist.
  staat_ = std::make_unique<TDataSetVolger>(tabel_, [this] { Bijwerken(); });

  connect(rgProtocol, &TRadioGroup::ItemIndexChanged, this, [this](int index) {
    // Bijwerken sets the radio group as well. Without this test, moving to another row could count
    // as a choice, put that row in edit state and overwrite its port.
    if (!bijwerken_)
      ProtocolGekozen(index);
  });
  // The port: an emptied field is no port (NULL, refused at the post).
  connect(edtPoort, &QLineEdit::textEdited, this, [this](const QString& tekst) {
    // textEdited comes only from the user and not from setText, so the text that Bijwerken fills
    // in does not start an edit.
    if (!tabel_ || tabel_->IsEmpty())
      return;
    if (tabel_->State() == dsBrowse)
      tabel_->Edit();
    bool ok = false;
    const int poort = tekst.trimmed().toInt(&ok);
    // Writing the field can lead to Bijwerken through the follower. The flag keeps it from
    // replacing the text under the cursor: with 021 typed the field holds 21, and the edit would
    // otherwise jump to that shorter text.
    poortTypen_ = true;
    if (ok)
      tabel_->FieldByName(QStringLiteral("port")).SetAsInteger(poort);
    else
      tabel_->FieldByName(QStringLiteral("port")).SetValue(TDbValue());
    poortTypen_ = false;
  });
  connect(rgAuthenticatie, &TRadioGroup::ItemIndexChanged, this, [this](int index) {
    if (bijwerken_ || !tabel_ || tabel_->IsEmpty())
      return;
    if (tabel_->State() == dsBrowse)
      tabel_->Edit();
    // Only 1 means public key, and Bijwerken reads the field the same way: any other value shows
    // as password.
    tabel_->FieldByName(QStringLiteral("authentication")).SetAsInteger(index == 1 ? 1 : 0);
    Bijwerken();
  });
  // Typed text goes into the row in its protected form; the row posts it.
  connect(edtWachtwoord, &QLineEdit::textEdited, this, [this](const QString& tekst) {
    if (!tabel_ || tabel_->IsEmpty())
      return;
    if (tabel_->State() == dsBrowse)
      tabel_->Edit();
    FtpProfielWachtwoordZetten(*tabel_, tekst);
  });
  connect(edtWachtwoord->WissenActie(), &QAction::triggered, this, [this] {
    if (!tabel_ || tabel_->IsEmpty())
      return;
    if (tabel_->State() == dsBrowse)
      tabel_->Edit();
    FtpProfielWachtwoordZetten(*tabel_, QString());
  });
  // The check only warns here; its result is not used and the typed text stays.
  connect(edtSubmap, &QLineEdit::editingFinished, this, [this] { SubmapControleren(); });
  connect(btnNieuw, &QPushButton::clicked, this, [this] { Nieuw(); });
  connect(btnOngedaan, &QPushButton::clicked, this, [this] { Ongedaan(); });
  connect(btnVerwijderen, &QPushButton::clicked, this, [this] { Verwijderen(); });
  connect(btnDupliceren, &QPushButton::clicked, this, [this] { Dupliceren(); });
  connect(btnKeysBeheren, &QPushButton::clicked, this, [this] { KeysBeheren(); });
  // Goes through reject, not straight to closing, so that pending edits are posted first.
  connect(btnSluiten, &QPushButton::clicked, this, [this] { reject(); });

  // The path to the base shop only matters with multishops.
  const bool multishop = GetEOrders_MultiShop_On();
  lblPadNaarBasis->setVisible(multishop);
  edtPadNaarBasis->setVisible(multishop);
  setTabOrder(Grid, edtOmschrijving);
  Bijwerken();
}

// Defined here because the unique_ptr needs the complete type of TDataSetVolger to delete it. The
// follower is destroyed before the base class deletes the child widgets that its callback uses.
TFTPProfielenDialoog::~TFTPProfielenDialoog() = default;

// The table is shared, so its row may have changed while the window was hidden; each showing
// therefore brings the controls up to date again.
void TFTPProfielenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Grid->setFocus();
  Bijwerken();
}

bool TFTPProfielenDialoog::eventFilter(QObject* object, QEvent* event) {
  // A "," typed in the server field is a "." (host names have no commas).
  if (object == edtServer && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->text() == QLatin1String(",")) {
      // The replacement passes through this same filter, but its text is "." and so it goes on to
      // the edit without a loop. Returning true afterwards drops the original comma.
      QKeyEvent punt(QEvent::KeyPress, Qt::Key_Period, key->modifiers(), QStringLiteral("."));
      QApplication::sendEvent(edtServer, &punt);
      return true;
    }
  }
  return QDialog::eventFilter(object, event);
}

// Reads the row and sets the choices, the visibility and the enabled state from it. bijwerken_
// stops a nested call and also keeps the radio group handlers from taking these settings for a
// choice of the user. With no row, both groups get index -1 and the editors are disabled.
void TFTPProfielenDialoog::Bijwerken() {
  if (bijwerken_)
    return;
  bijwerken_ = true;
  const bool rij = tabel_ && tabel_->Active() && !tabel_->IsEmpty();
  // Without a row the window takes the SFTP look, so the passive box stays hidden and nothing
  // turns red.
  const bool sftp = !rij || tabel_->FieldByName(QStringLiteral("secure")).AsBoolean();
  const bool publicKey = rij && tabel_->FieldByName(QStringLiteral("authentication")).AsInteger() == 1;
  rgProtocol->SetItemIndex(rij ? (sftp ? 0 : 1) : -1);
  if (!poortTypen_) {
    const QString poort = rij ? tabel_->FieldByName(QStringLiteral("port")).AsString() : QString();
    // setText moves the cursor and drops the selection, so it is called only when the text
    // differs.
    if (edtPoort->text() != poort)
      edtPoort->setText(poort);
  }
  rgAuthenticatie->SetItemIndex(rij ? (publicKey ? 1 : 0) : -1);
  // Visibility as the protocol and the kind of login say.
  chkPassive->setVisible(!sftp);
  rgAuthenticatie->setVisible(sftp);
  // The key counts only with SFTP. An FTP profile whose authentication field still holds 1 shows
  // the password box.
  const bool sleutel = sftp && publicKey;
  lblWachtwoord->setVisible(!sleutel);
  edtWachtwoord->setVisible(!sleutel);
  grpPublicKey->setVisible(sleutel);
  // Plain FTP stands out in red.
  QPalette p = rgProtocol->palette();
  p.setColor(QPalette::WindowText, sftp ? palette().color(QPalette::WindowText) : QColor(Qt::red));
  rgProtocol->setPalette(p);
  // The field is only tested for being empty, so the password itself is not read back. While the
  // box reports typed text its state is left alone.
  if (rij && !edtWachtwoord->Gewijzigd())
    edtWachtwoord->SetIngesteld(!tabel_->FieldByName(QStringLiteral("password")).AsString().isEmpty());
  btnOngedaan->setEnabled(rij && (tabel_->State() == dsEdit || tabel_->State() == dsInsert));
  btnVerwijderen->setEnabled(rij);
  btnDupliceren->setEnabled(rij);
  for (QWidget* w : std::initializer_list<QWidget*>{edtOmschrijving, rgProtocol, edtServer, rgAuthenticatie,
                                                    edtGebruiker, edtWachtwoord, grpPublicKey, edtPoort, chkPassive,
                                                    edtDoelmap, edtSubmap, edtUrl, edtPadNaarBasis})
    w->setEnabled(rij);
  bijwerken_ = false;
}

// Stores the choice and overwrites the port with the usual one, 22 for SFTP at index 0 and 21 for
// FTP, even when another port was filled in. An index of -1 means no choice and is ignored.
// Choosing FTP also raises a warning notification.
void TFTPProfielenDialoog::ProtocolGekozen(int index) {
  if (!tabel_ || tabel_->IsEmpty() || index < 0)
    return;
  if (tabel_->State() == dsBrowse)
    tabel_->Edit();
  const bool sftp = index == 0;
  tabel_->FieldByName(QStringLiteral("secure")).SetAsBoolean(sftp);
  tabel_->FieldByName(QStringLiteral("port")).SetAsInteger(sftp ? 22 : 21);
  if (!sftp)
    BRWindowsNotification(wnkWarning, 31022, 31023, QString(), QString(), -1, false);
  Bijwerken();
}

// Compares the texts in the editors as a plain, case-sensitive search: submap "shop" is found in
// "/www/shop/", while "test" brings the warning. An empty sub-folder passes.
bool TFTPProfielenDialoog::SubmapControleren() {
  if (!tabel_ || !tabel_->Active() || tabel_->IsEmpty())
    return true;
  const QString submap = edtSubmap->text();
  if (submap.isEmpty() || edtDoelmap->text().contains(submap))
    return true;
  ShowMessageDialog(QString(), 30782, QString(), QString(), kMsgWaarschuwing, 30783);
  return false;
}

// True when there is nothing to post or the post succeeded, so callers may go on. On false the row
// is not cancelled here and the user can correct it.
bool TFTPProfielenDialoog::Posten() {
  if (!tabel_ || (tabel_->State() != dsEdit && tabel_->State() != dsInsert))
    return true;
  // The port must be a port: an empty or impossible one is refused here
  // with the cause rather than by the engine.
  const TField& poort = tabel_->FieldByName(QStringLiteral("port"));
  // The validator allows 0 to be typed and the port handler stores NULL for an emptied field; both
  // are stopped here.
  if (poort.IsNull() || poort.AsString().trimmed().isEmpty() || poort.AsInteger() < 1 || poort.AsInteger() > 65535) {
    ShowMessageDialog(windowTitle(), 31569, QString(), QString(), kMsgWaarschuwing);
    return false;
  }
  try {
    tabel_->Post();
  } catch (const std::exception& e) {
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
    return false;
  }
  Bijwerken();
  return true;
}

// A pending row that is refused means no new row. The fresh row is posted at once, and the focus
// moves to the description whatever came of that post.
void TFTPProfielenDialoog::Nieuw() {
  if (!tabel_ || !Posten())
    return;
  tabel_->Append();
  Posten();
  edtOmschrijving->setFocus();
}

void TFTPProfielenDialoog::Ongedaan() {
  if (tabel_ && (tabel_->State() == dsEdit || tabel_->State() == dsInsert))
    tabel_->Cancel();
  // Reset before Bijwerken, which skips the password box while it reports typed text.
  edtWachtwoord->SetIngesteld(false);
  Bijwerken();
}

void TFTPProfielenDialoog::Verwijderen() {
  if (!tabel_ || tabel_->IsEmpty())
    return;
  // Edits are dropped and not posted, so an edited row that Posten would refuse, for instance for
  // an empty port, can still be deleted.
  if (tabel_->State() == dsEdit || tabel_->State() == dsInsert)
    tabel_->Cancel();
  try {
    tabel_->Delete();
  } catch (const std::exception&) {
    // The checked delete said why it refused.
  }
  // Also runs after a refused delete, because the edits may have been cancelled by then.
  Bijwerken();
}

void TFTPProfielenDialoog::Dupliceren() {
  if (!tabel_ || tabel_->IsEmpty() || !Posten())
    return;
  TBusyCursor bezig;
  // The values are taken out first, because after Append the current row is the new one and the
  // old values can no longer be read from it. The number is left out so that the copy does not
  // take over the key of its source.
  QList<QPair<QString, TDbValue>> waarden;
  for (int i = 0; i < tabel_->FieldCount(); ++i) {
    const TField& f = tabel_->Fields(i);
    if (!f.IsCalculated() && f.FieldName().compare(QLatin1String("nummer"), Qt::CaseInsensitive) != 0)
      waarden.append({f.FieldName(), f.Value()});
  }
  // The secrets are bound to the number: read plain here, protected again
  // under the new number below.
  const QString wachtwoord = FtpProfielWachtwoord(*tabel_);
  const QString sleutel = FtpProfielPrivateKey(*tabel_);
  tabel_->Append();
  try {
    for (const auto& [naam, waarde] : waarden) {
      TField& f = tabel_->FieldByName(naam);
      if (naam.compare(QLatin1String("omschrijving"), Qt::CaseInsensitive) == 0) {
        // The suffix takes part in the cut: with a size of 30, a description of 28 characters
        // grows to 34 and keeps only the first two characters of the suffix. A field without a
        // size gets room for 100.
        const int ruimte = f.Size() > 0 ? f.Size() : 100;
        f.SetAsString((waarde.ToText() + QStringLiteral(" (dup)")).left(ruimte));
      } else if (naam.compare(QLatin1String("password"), Qt::CaseInsensitive) != 0 &&
                 naam.compare(QLatin1String("keys"), Qt::CaseInsensitive) != 0) {
        f.SetValue(waarde);
      }
    }
    tabel_->Post();
  } catch (const std::exception& e) {
    // Only a row still being inserted is cancelled, so that no half-filled copy stays behind. The
    // secrets are then not written.
    if (tabel_->State() == dsInsert)
      tabel_->Cancel();
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
    return;
  }
  FtpProfielWachtwoordZetten(*tabel_, wachtwoord);
  FtpProfielPrivateKeyZetten(*tabel_, sleutel);
  Bijwerken();
}

// Pending edits are posted before the key window opens. Afterwards the bound editors are
// refreshed, because the public key shown here may have changed there.
void TFTPProfielenDialoog::KeysBeheren() {
  if (!Posten())
    return;
  TRSAKeysGenereren_Dialoog(0);
  velden_->Vernieuwen();
}

// The sub-folder check only warns; the post alone decides whether the window may close.
bool TFTPProfielenDialoog::Sluiten() {
  SubmapControleren();
  return Posten();
}

// The close box in the title bar ends up here as well: QDialog's closeEvent calls reject and
// ignores the event when the dialog is still visible afterwards.
void TFTPProfielenDialoog::reject() {
  // Esc and "&Sluiten" post first; a failed post keeps the window open.
  if (Sluiten())
    QDialog::reject();
}

}  // namespace brevanto
