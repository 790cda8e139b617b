#include "data/administrations/D_WachtwoordWijzigen.h"

#include "data/administrations/U_WachtwoordCoderen.h"
#include "foundation/U_EncryptIt.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DataSet.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanto {

TWachtwoordWijzigenDialoog* WachtwoordWijzigenDialoog = nullptr;

TWachtwoordWijzigenDialoog::TWachtwoordWijzigenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("WachtwoordWijzigenDialoog"));
  setWindowTitle(QStringLiteral("Wachtwoord wijzigen"));
  edtHuidig = new QLineEdit(this);
  edtNieuw = new QLineEdit(this);
  edtBevestiging = new QLineEdit(this);
  for (QLineEdit* veld : {edtHuidig, edtNieuw, edtBevestiging})
    veld->setEchoMode(QLineEdit::Password);
  lblHuidig = new QLabel(QStringLiteral("Huidig wachtwoord:"), this);
  btnAnnuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  btnAccepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  btnAccepteren->setDefault(true);

  auto* velden = new QFormLayout;
  velden->addRow(lblHuidig, edtHuidig);
  velden->addRow(new QLabel(QStringLiteral("Nieuw wachtwoord:"), this), edtNieuw);
  velden->addRow(new QLabel(QStringLiteral("Nieuw wachtwoord (bevestiging):"), this), edtBevestiging);
  QHBoxLayout* knoppen = KnoppenRij({btnAnnuleren, btnAccepteren});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(velden);
  layout->addLayout(knoppen);

  connect(btnAnnuleren, &QPushButton::clicked, this, [this] { done(2); });
  connect(btnAccepteren, &QPushButton::clicked, this, &TWachtwoordWijzigenDialoog::AccepterenClick);
}

namespace {

// Whether there is a current password to ask for. A stored value that is not
// one of our hashes (older converted data) cannot be checked by anyone: it is
// treated as no password, so that an administrator can give that employee a
// new one instead of being locked out of the change.
bool HuidigTeControleren(const QString& opgeslagen) {
  return !opgeslagen.isEmpty() && IsBcryptHash(opgeslagen);
}

}  // namespace

void TWachtwoordWijzigenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const bool zonder = !HuidigTeControleren(OpgeslagenWachtwoord);
  lblHuidig->setEnabled(!zonder);
  edtHuidig->setEnabled(!zonder);
  (zonder ? edtNieuw : edtHuidig)->setFocus();
}

void TWachtwoordWijzigenDialoog::AccepterenClick() {
  if (Tabel == nullptr || Veldnaam.isEmpty())
    return;
  if (HuidigTeControleren(OpgeslagenWachtwoord) && !WachtwoordKlopt(OpgeslagenWachtwoord, edtHuidig->text()))
    return;
  const QString nieuw = edtNieuw->text();
  if (nieuw.isEmpty() || nieuw != edtBevestiging->text())
    return;
  if (!WachtwoordPast(nieuw)) {
    ShowMessageDialog(windowTitle(), 31312, QString::number(kMaxWachtwoordBytes), QString(), kMsgWaarschuwing, 31313);
    edtNieuw->setFocus();
    return;
  }
  QString beschermd;
  try {
    beschermd = WachtwoordCoderen(nieuw);
  } catch (const EWachtwoordFout&) {
    return;  // a password that cannot be stored is not taken
  }
  if (Tabel->State() != dsEdit && Tabel->State() != dsInsert)
    Tabel->Edit();
  Tabel->FieldByName(Veldnaam).SetAsString(beschermd);
  done(1);
}

}  // namespace brevanto
