// "FTP-profielen" on both engines: the editors on the current row, the
// protocol's port and warning, the sub-folder check, the protected
// password, duplicating, and the keys of the window.

#include "data/datamodule/MBTable.h"
#include "data/settings/U_InstellingGeheim.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_RadioGroup.h"
#include "publication/transport/D_FTPProfielen.h"
#include "publication/transport/U_FTPInstellingen.h"
#include "shell/settings/U_InstellingenBinding.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVerwijderen.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace brevanto {
namespace {

void Toets(QWidget* w, int key, const QString& tekst = {}) {
  QKeyEvent druk(QEvent::KeyPress, key, Qt::NoModifier, tekst);
  QApplication::sendEvent(w, &druk);
  QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier, tekst);
  QApplication::sendEvent(w, &los);
  QApplication::processEvents();
}

void Typen(QLineEdit* edit, const QString& tekst) {
  edit->setFocus();
  for (const QChar c : tekst)
    Toets(edit, 0, QString(c));
}

class FTPProfielen : public test::TDataModTest {
 protected:
  TMBTable& T() { return *Dm().Ftpprofielen_Table; }
  QString Kolom(const char* kolom, int nummer) {
    return Waarde(QStringLiteral("SELECT %1 FROM ftpprofielen WHERE nummer = ?").arg(QLatin1String(kolom)), {nummer})
        .ToText();
  }
};

TEST_P(FTPProfielen, ANewProfileIsEditedThroughTheWindow) {
  TFTPProfielenDialoog d;
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), d.Grid) << "first focus the list";
  EXPECT_FALSE(d.btnVerwijderen->isEnabled()) << "nothing to delete yet";
  for (QPushButton* k : {d.btnNieuw, d.btnOngedaan, d.btnVerwijderen, d.btnDupliceren, d.btnSluiten})
    EXPECT_FALSE(k->isDefault() || k->autoDefault()) << k->text().toStdString();

  d.Nieuw();
  ASSERT_FALSE(T().IsEmpty());
  const int nr = T().FieldByName("nummer").AsInteger();
  EXPECT_EQ(T().State(), dsBrowse) << "posted at once";
  EXPECT_EQ(QApplication::focusWidget(), d.edtOmschrijving);
  EXPECT_EQ(d.edtPoort->text(), "22");
  EXPECT_EQ(d.rgProtocol->ItemIndex(), 0);
  EXPECT_FALSE(d.chkPassive->isVisible()) << "passive only for FTP";
  EXPECT_TRUE(d.rgAuthenticatie->isVisible());

  Typen(d.edtOmschrijving, "Winkel");
  Typen(d.edtServer, "shop,nl");
  EXPECT_EQ(d.edtServer->text(), "shop.nl") << "a comma typed is a point";
  EXPECT_TRUE(d.btnOngedaan->isEnabled());
  Typen(d.edtWachtwoord, "geheim€");
  EXPECT_TRUE(d.edtWachtwoord->text().size() == 7);
  EXPECT_EQ(d.edtWachtwoord->echoMode(), QLineEdit::Password);

  // FTP: port 21, the warning, the red caption; back to SFTP: 22.
  d.rgProtocol->Button(1)->click();
  EXPECT_EQ(d.edtPoort->text(), "21");
  EXPECT_TRUE(d.chkPassive->isVisible());
  EXPECT_FALSE(d.rgAuthenticatie->isVisible());
  EXPECT_EQ(d.rgProtocol->palette().color(QPalette::WindowText), QColor(Qt::red));
  d.rgProtocol->Button(0)->click();
  EXPECT_EQ(d.edtPoort->text(), "22");
  EXPECT_NE(d.rgProtocol->palette().color(QPalette::WindowText), QColor(Qt::red));
  // Public key: the password gives way to the key group.
  d.rgAuthenticatie->Button(1)->click();
  EXPECT_FALSE(d.edtWachtwoord->isVisible());
  EXPECT_TRUE(d.grpPublicKey->isVisible());
  d.rgAuthenticatie->Button(0)->click();

  // Enter does not close; Esc posts and closes.
  Toets(d.edtOmschrijving, Qt::Key_Return);
  EXPECT_TRUE(d.isVisible());
  Toets(d.edtOmschrijving, Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(Kolom("omschrijving", nr), "Winkel");
  EXPECT_EQ(Kolom("server", nr), "shop.nl");
  EXPECT_TRUE(IsBeschermd(Kolom("password", nr)));
  rConnectionSettings s;
  LoadConnectionSettings({}, ctrfNone, nr, s);
  EXPECT_EQ(s.Password, "geheim€");

  // Shown again, the password says only that it is set.
  TFTPProfielenDialoog opnieuw;
  opnieuw.show();
  ASSERT_TRUE(FTPProfielZoeken({}, nr));
  opnieuw.Grid->DataSet()->Locate("nummer", {nr});
  QApplication::processEvents();
  EXPECT_TRUE(opnieuw.edtWachtwoord->text().isEmpty());
  EXPECT_TRUE(opnieuw.edtWachtwoord->Ingesteld());
}

TEST_P(FTPProfielen, TheSubFolderCheckAndAFailedPostKeepTheWindowOpen) {
  TFTPProfielenDialoog d;
  d.show();
  d.Nieuw();
  Typen(d.edtDoelmap, "/public_html/winkel");
  Typen(d.edtSubmap, "shop");
  scope->AnswerButton(100);
  d.edtDoelmap->setFocus();  // leaving the field
  QApplication::processEvents();
  EXPECT_TRUE(scope->Shown(30782));
  EXPECT_EQ(d.edtSubmap->text(), "shop") << "the value stays";
  // Again on closing; a destination that holds it raises none.
  scope->Clear();
  scope->AnswerButton(100);
  EXPECT_TRUE(d.Sluiten());
  EXPECT_TRUE(scope->Shown(30782));
  scope->Clear();
  d.edtDoelmap->clear();
  Typen(d.edtDoelmap, "/public_html/shop");
  EXPECT_TRUE(d.SubmapControleren());
  EXPECT_TRUE(scope->Dialogs().isEmpty());

  // An empty port is refused at the post with the cause; 70000 cannot be typed.
  d.edtPoort->clear();
  Typen(d.edtPoort, "70000");
  EXPECT_EQ(d.edtPoort->text(), "7000");
  d.edtPoort->selectAll();
  Toets(d.edtPoort, Qt::Key_Backspace);
  scope->AnswerButton(100);
  d.reject();
  EXPECT_TRUE(d.isVisible()) << "a failed post keeps the window open";
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(scope->Shown(31569));
  Typen(d.edtPoort, "2222");
  d.reject();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(Kolom("port", T().FieldByName("nummer").AsInteger()), "2222");
}

TEST_P(FTPProfielen, ADuplicateKeepsEverythingAndItsSecretsStillDecrypt) {
  TFTPProfielenDialoog d;
  d.show();
  d.Nieuw();
  const int nr = T().FieldByName("nummer").AsInteger();
  Typen(d.edtOmschrijving, QString(100, u'x'));
  Typen(d.edtServer, "sftp.example");
  Typen(d.edtDoelmap, "/www");
  Typen(d.edtWachtwoord, "zin");
  T().FieldByName("authentication").SetAsInteger(1);
  T().FieldByName("publickey").SetAsString("ssh-rsa AAAA");
  FtpProfielPrivateKeyZetten(T(), "-----BEGIN RSA PRIVATE KEY-----\nabc\n");
  T().Post();
  d.Dupliceren();
  const int dup = T().FieldByName("nummer").AsInteger();
  ASSERT_NE(dup, nr);
  EXPECT_EQ(Kolom("omschrijving", dup), QString(100, u'x')) << "the suffix cut to the column";
  ASSERT_TRUE(FTPProfielZoeken({}, nr));
  T().Edit();
  T().FieldByName("omschrijving").SetAsString("Kort");
  T().Post();
  d.Dupliceren();
  EXPECT_EQ(Kolom("omschrijving", T().FieldByName("nummer").AsInteger()), "Kort (dup)");
  for (const char* kolom : {"server", "doelmap", "publickey", "port", "authentication", "secure", "passive"})
    EXPECT_EQ(Kolom(kolom, dup), Kolom(kolom, nr)) << kolom;
  EXPECT_NE(Kolom("password", dup), Kolom("password", nr)) << "protected anew under its own number";
  rConnectionSettings s;
  LoadConnectionSettings({}, ctrfNone, dup, s);
  EXPECT_EQ(s.Password, "zin");
  EXPECT_EQ(s.PrivateKey, "-----BEGIN RSA PRIVATE KEY-----\nabc\n");

  // The keys are managed by the key dialog (posting first).
  const int voor = NotBuiltYetCalls("TRSAKeysGenereren_Dialoog");
  Typen(d.edtUrl, "winkel.example");
  d.KeysBeheren();
  EXPECT_EQ(NotBuiltYetCalls("TRSAKeysGenereren_Dialoog"), voor + 1);
  EXPECT_EQ(T().State(), dsBrowse);
  EXPECT_EQ(Kolom("url", dup), "winkel.example");

  // Deleting goes through the checked delete, which asks first.
  test::VerwijderVraagBeantwoorden(*scope, true);
  d.Verwijderen();
  EXPECT_TRUE(Waarde("SELECT COUNT(*) FROM ftpprofielen WHERE nummer = ?", {dup}).ToInt64() == 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, FTPProfielen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
