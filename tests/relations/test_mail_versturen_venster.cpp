// The mail window as callers and users meet it: its components and field
// actions, the keys (no default button, Enter in the subject goes on to the
// body, Esc closes without sending, the first focus), Delete in the
// attachments, the archive question before many mails, the entry points of
// the callers' protocol, and a mail sent unseen reaching the desktop's mail
// program with its attachment.
#include "data/administrations/D_Werknemers.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_OverigeOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/Frame_RichView.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_RichTextEdit.h"
#include "platform/rtf/U_RichDocument.h"
#include "relations/D_MailVersturen.h"
#include "relations/U_RelatieVensters.h"
#include "support/U_TestDesktop.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestVertaling.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// GoogleTest makes a new fixture object for each test, so the temporary folder and the translation
// are fresh each time. They are members and so exist before SetUp runs, and they go before the
// base class does.
class MailVersturenVenster : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    ASSERT_TRUE(map.isValid());
    // The waits are set through a shared accessor and not on this object, so each test of the
    // fixture sets both to zero again before it opens a window.
    FormRunnerWaits() = {0, 0};
    // Desktop openers read these variables to choose a program. With them gone, the outcome no
    // longer depends on the desktop of the machine that runs the tests.
    for (const char* naam :
         {"XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "DESKTOP_SESSION", "MAILER"})
      qunsetenv(naam);
    // A desktop session for the mail program; its handler draws nothing.
    scherm = qgetenv("DISPLAY");
    // qgetenv gives an empty array for an unset variable and for an empty one, so both cases get
    // the placeholder. A real display is left as it is.
    if (scherm.isEmpty())
      qputenv("DISPLAY", ":0");
  }
  void TearDown() override {
    // Removes the placeholder that SetUp put in; a DISPLAY that was there beforehand stays for the
    // next test.
    if (scherm.isEmpty())
      qunsetenv("DISPLAY");
    test::TDataModTest::TearDown();
  }
  // The DISPLAY from before SetUp. Empty marks a run without a display, and the tests that just
  // show the window look at it to take the placeholder away again.
  QByteArray scherm;
  // Adds a customer and returns its number. The number is read back as the highest one in the
  // table, which holds because nothing else adds a customer between the two statements.
  int NieuweKlant(const QString& bedrijf, const QString& email) {
    Db().Execute(QStringLiteral("INSERT INTO Klanten (Bedrijfsnaam, EMail) VALUES (?, ?)"), {bedrijf, email});
    return static_cast<int>(Waarde(QStringLiteral("SELECT MAX(Nummer) FROM Klanten")).ToInt64());
  }
  test::TVertaling vertaling;
  // Holds the attachments the tests make and the files of the recording desktop handler.
  // QTemporaryDir deletes the folder with its contents when the fixture object goes.
  QTemporaryDir map;
};

TEST_P(MailVersturenVenster, ItsComponentsActionsAndFormats) {
  // This window is built but never shown, and no mail engine is stored. It therefore stands on
  // plain text, and no signature gets in the way of the exact body compared below.
  TMailVersturenDialoog d;
  EXPECT_EQ(d.windowTitle(), QStringLiteral("E-mailbericht versturen"));
  // findChild searches the whole object tree by objectName. Asking for QObject lets widgets,
  // layout items, actions and the timer share one loop, and the name in the message tells which
  // one is gone.
  for (const char* naam : {"Button_Aan",
                           "Button_CC",
                           "Button_BCC",
                           "Memo_Aan",
                           "Memo_CC",
                           "Memo_BCC",
                           "LG_CC",
                           "LG_BCC",
                           "Edit_Onderwerp",
                           "CheckBox_Archiveren",
                           "lvAttachments",
                           "CheckBox_BijlageArchiveren",
                           "LG_Tabs_HTML",
                           "LG_Tabs_Text",
                           "TRichViewFrame1",
                           "Memo_MessageTekst",
                           "BarCombo_BerichtIndeling",
                           "cxButton1",
                           "cxButton2",
                           "StatusBar",
                           "Timer_Close",
                           "Action_Verzenden",
                           "Action_Aan",
                           "Action_CC",
                           "Action_BCC",
                           "Action_BestandInvoegen",
                           "Action_BedrijfsbibliotheekInvoegen",
                           "Action_Openen",
                           "Action_Opslaan",
                           "Action_Handtekening",
                           "Action_HandtekeningInstellen"})
    EXPECT_NE(d.findChild<QObject*>(QString::fromLatin1(naam)), nullptr) << naam;
  // An exact count, so whoever adds or removes a field action has to change this number too.
  EXPECT_EQ(d.VeldActies.size(), 26);
  EXPECT_TRUE(d.CheckBox_Archiveren->isChecked());
  EXPECT_TRUE(d.CheckBox_BijlageArchiveren->isChecked());
  // A QPushButton inside a QDialog has autoDefault on unless it is switched off. One forgotten
  // button would be enough to let Enter in an edit field press it.
  for (QPushButton* knop : d.findChildren<QPushButton*>())
    EXPECT_FALSE(knop->isDefault() || knop->autoDefault()) << knop->objectName().toStdString();
  // The format box shows the tab of its item; the window is what the
  // stored mail texts work on.
  EXPECT_EQ(d.BarCombo_BerichtIndeling->currentIndex(), IMailTekstVenster::kPlatteTekst);
  // The box and the tab are checked separately, because the index of the one could change without
  // the other following.
  EXPECT_EQ(d.LG_Tabs->currentWidget(), d.LG_Tabs_Text);
  d.ZetBerichtIndeling(IMailTekstVenster::kOpgemaakt);
  EXPECT_TRUE(d.OpgemaakteTabActief());
  d.ZetBerichtIndeling(IMailTekstVenster::kPlatteTekst);
  EXPECT_FALSE(d.OpgemaakteTabActief());
  d.ZetOnderwerp(QStringLiteral("Welkom"));
  d.ZetPlatteTekst(QStringLiteral("Beste "));
  EXPECT_EQ(d.Onderwerp(), QStringLiteral("Welkom"));
  // textCursor() returns a copy, so moving it has no effect until setTextCursor puts it back. The
  // field action writes at the cursor, and the expected text needs it after "Beste ".
  QTextCursor c = d.Memo_MessageTekst->textCursor();
  c.movePosition(QTextCursor::End);
  d.Memo_MessageTekst->setTextCursor(c);
  // The action is found by its object name and adds the field code at the cursor: "Beste " becomes
  // "Beste \Cust:[CustSalutationName]\". The code stays unfilled in the body here; the test of the
  // unseen mail shows such a code filled in when sending.
  d.findChild<QAction*>(QStringLiteral("Action_Velden_101"))->trigger();
  EXPECT_EQ(d.PlatteTekst(), QStringLiteral("Beste \\Cust:[CustSalutationName]\\"));
  EXPECT_EQ(MailTekstVenster, &d) << "the stored texts go into this window";
}

TEST_P(MailVersturenVenster, TheEntryPointsOfTheCallers) {
  // The customer gets two different addresses, a general one and one for invoices, so the checks
  // can tell which of them an entry point chose.
  const int klant = NieuweKlant(QStringLiteral("Bakker"), QStringLiteral("bakker@x.nl"));
  Db().Execute(QStringLiteral("UPDATE Klanten SET emailvoorfactuur = ? WHERE Nummer = ?"),
               {QStringLiteral("factuur@bakker.nl"), klant});
  Component(QStringLiteral("Klanten_Table"));
  // The customer calls below are given no number. They work on the row the table stands on, so
  // this search has to succeed before them.
  ASSERT_TRUE(Dm().Klanten_Table->Locate(QStringLiteral("Nummer"), {klant}));
  TMailVersturenDialoog d;
  EXPECT_FALSE(d.RecipientsPresent());
  d.PutSelectedCustomerInToList(ketInvoice, QStringLiteral("archief@winkel.nl"));
  QString gevonden;
  // The address argument works both ways. It goes in empty here and comes back as the customer's
  // general address.
  d.PutSelectedCustomerInToList(ketStandard, gevonden, QString());
  EXPECT_EQ(gevonden, QStringLiteral("bakker@x.nl"));
  QString los = QStringLiteral("los@x.nl");
  // With ketNone the address handed in is itself the recipient. It belongs to no customer, so it
  // ends up with type 0 where the customer entries have type 1 and a number.
  d.PutSelectedCustomerInToList(ketNone, los, QString());
  // The spaces around the address are trimmed, and the empty address on the next line adds
  // nothing. That is why four recipients are expected after five calls.
  d.PutEmailAddressInToList(QStringLiteral("  ander@x.nl "));
  d.PutEmailAddressInToList(QString());
  // The recipients keep the order of the calls, and the checks by index below rely on it. The size
  // check is fatal because those indexes would be out of range in a shorter list.
  const QList<rMailOntvanger> aan = d.Ontvangers(0);
  ASSERT_EQ(aan.size(), 4);
  EXPECT_EQ(aan[0].email, QStringLiteral("factuur@bakker.nl"));
  EXPECT_EQ(aan[0].type, 1);
  EXPECT_EQ(aan[0].nummer, klant);
  EXPECT_EQ(aan[1].email, QStringLiteral("bakker@x.nl"));
  EXPECT_EQ(aan[2].type, 0);
  EXPECT_EQ(aan[3].email, QStringLiteral("ander@x.nl"));
  EXPECT_EQ(d.Ontvangers(2).size(), 1);
  // A customer is shown by company name and a loose address as itself. "Bakker" appears twice
  // because its two addresses are two recipients; they are not merged.
  EXPECT_EQ(d.Memo_Aan->text(), QStringLiteral("Bakker; Bakker; los@x.nl; ander@x.nl"));
  EXPECT_EQ(d.Memo_BCC->text(), QStringLiteral("archief@winkel.nl"));
  EXPECT_TRUE(d.RecipientsPresent());
}

TEST_P(MailVersturenVenster, TheKeysAndTheAttachmentsList) {
  // The format check further down depends on this setting, so it is stored before either window is
  // built.
  InstellingNrOpslaanInt(tInstellingNr::Backoffice_Mail_MailEngine, QString(), 2);
  const QString a = map.filePath(QStringLiteral("a.pdf"));
  const QString b = map.filePath(QStringLiteral("b.pdf"));
  for (const QString& p : {a, b}) {
    // The file object goes at the end of each pass, which closes the file and writes its byte out
    // before the window attaches it.
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  {
    // Without recipients the first focus is on "Aan...".
    TMailVersturenDialoog d;
    d.show();
    // Lets the show and focus events be handled; before that, focusWidget() could still give the
    // old state.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), d.Button_Aan) << test::FocusNaam();
    d.reject();
  }
  TMailVersturenDialoog d;
  // A recipient that is there before the window is shown moves the first focus from "Aan..." to
  // the subject.
  d.PutEmailAddressInToList(QStringLiteral("jan@x.nl"));
  d.PutFileInAttachment(a, true);
  // This path is never created. It is left out without stopping the next call, so b.pdf lands in
  // row 1 and the list counts two.
  d.PutFileInAttachment(map.filePath(QStringLiteral("weg.pdf")), false);
  d.PutFileInAttachment(b, false);
  d.show();
  d.activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), d.Edit_Onderwerp) << test::FocusNaam();
  ASSERT_EQ(d.lvAttachments->count(), 2) << "the missing file is not attached";
  EXPECT_EQ(d.lvAttachments->item(1)->toolTip(), QFileInfo(b).absoluteFilePath());
  // SMTP and Graph write HTML; the formatted body is edited in its own
  // window, so the plain one shows what Enter does in a body.
  EXPECT_EQ(d.BerichtIndeling(), IMailTekstVenster::kOpgemaakt);
  // From here the keys are tried on the plain body first and on the formatted one after it, in the
  // same open window.
  d.ZetBerichtIndeling(IMailTekstVenster::kPlatteTekst);
  // Enter in the subject goes on to the body and sends nothing.
  test::Toets(d.Edit_Onderwerp, Qt::Key_Return);
  EXPECT_TRUE(d.isVisible());
  // Staying open is not proof enough that nothing went out, so the outcome of the last send is
  // read as well.
  EXPECT_TRUE(d.LaatsteUitkomst().verzonden == 0 && !d.LaatsteUitkomst().gestart);
  EXPECT_EQ(QApplication::focusWidget(), d.Memo_MessageTekst) << test::FocusNaam();
  test::Toets(d.Memo_MessageTekst, Qt::Key_Return);
  test::Toets(d.Memo_MessageTekst, Qt::Key_Return);
  EXPECT_TRUE(d.isVisible());
  // The count is exact: two presses of Enter give two line breaks. It therefore needs a body
  // without line breaks to begin with, so an employee with a signature in this test would spoil
  // it.
  EXPECT_EQ(d.PlatteTekst().count(QLatin1Char('\n')), 2) << "Enter in the body is a new line";
  // The formatted body: Enter in the subject goes into it, and Enter
  // there opens its editor window (where it is edited), never a send.
  d.ZetBerichtIndeling(IMailTekstVenster::kOpgemaakt);
  // The focus is still in the plain body, so it is put back in the subject before the same key is
  // tried with the other format.
  d.Edit_Onderwerp->setFocus();
  QApplication::processEvents();
  test::Toets(d.Edit_Onderwerp, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), d.TRichViewFrame1->View()) << test::FocusNaam();
  // The answer has to be waiting before the key is pressed, because Enter opens the editor at once
  // and the key call does not return until that form has been answered.
  scope->AnswerForm(QDialog::Rejected);
  test::Toets(d.TRichViewFrame1->View(), Qt::Key_Return);
  // The list is compared whole, so a second form opened by the same key would fail here. The mail
  // window itself is shown with show() and does not appear in it.
  EXPECT_EQ(scope->Forms(), QStringList{QStringLiteral("RichViewEditDialoog")});
  EXPECT_TRUE(d.isVisible());
  EXPECT_FALSE(d.LaatsteUitkomst().gestart);
  d.ZetBerichtIndeling(IMailTekstVenster::kPlatteTekst);
  // Delete removes the selected attachment, and its copy.
  d.lvAttachments->setFocus();
  d.lvAttachments->setCurrentRow(0);
  // The path is read first, since the entry is gone from the list after Delete. The first entry
  // belongs to row 0, the row just selected.
  const QString kopie = d.Bijlagen().Lijst().first().pad;
  test::Toets(d.lvAttachments, Qt::Key_Delete);
  // A fatal check, because the next line dereferences item 0. The name left there shows that the
  // selected row went and not the other one.
  ASSERT_EQ(d.lvAttachments->count(), 1);
  EXPECT_EQ(d.lvAttachments->item(0)->text(), QStringLiteral("b.pdf"));
  EXPECT_FALSE(QFileInfo::exists(kopie));
  // Esc closes without sending.
  test::Toets(d.Edit_Onderwerp, Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
  // Hidden, rejected and not started are checked apart, since a window that had sent its mail
  // would be hidden too.
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_FALSE(d.LaatsteUitkomst().gestart);
}

TEST_P(MailVersturenVenster, TheSignatureOfTheLoggedInEmployeeOnShowAndOnTheAction) {
  // A second employee with a signature of their own, so that a lookup which ignores who is logged
  // in can give "Niet deze" and be noticed.
  Db().Execute(QStringLiteral("INSERT INTO Werknemers (Naam, Handtekening) VALUES (?, ?)"),
               {QStringLiteral("Eerste"), QStringLiteral("Niet deze")});
  Db().Execute(QStringLiteral("INSERT INTO Werknemers (Naam, Handtekening) VALUES (?, ?)"),
               {QStringLiteral("Anna"), QStringLiteral("Met vriendelijke groet,\r\nAnna de Korf")});
  // Anna was added last, so the highest number is hers.
  const int anna = static_cast<int>(Waarde(QStringLiteral("SELECT MAX(Nummer) FROM Werknemers")).ToInt64());
  // The logged-in employee is a global that outlives this test, so the old value is kept and put
  // back on the last line. The fatal check in the callback leaves just the callback, so that line
  // is still reached.
  const int oud = LoggedInEmployeeNumber;
  LoggedInEmployeeNumber = anna;
  EXPECT_EQ(GeefWerknemerHandtekening(), QStringLiteral("Met vriendelijke groet,\r\nAnna de Korf"));
  InstellingNrOpslaanInt(tInstellingNr::Backoffice_Mail_MailEngine, QString(), 2);
  {
    // Shown: the signature under both bodies, once.
    TMailVersturenDialoog d;
    d.show();
    QApplication::processEvents();
    // Counted and not merely searched for, because a signature put in twice on show would also be
    // found.
    EXPECT_EQ(d.PlatteTekst().count(QStringLiteral("Anna de Korf")), 1) << d.PlatteTekst().toStdString();
    EXPECT_FALSE(d.PlatteTekst().contains(QStringLiteral("Niet deze")));
    // The signature is stored with "\r\n". In the formatted body this has to become one break, and
    // either "\n" or the paragraph separator U+2029 is accepted for it.
    const QString opgemaakt = d.OpgemaakteTekst().Doc().toPlainText();
    EXPECT_TRUE(
        opgemaakt.contains(QStringLiteral("Met vriendelijke groet,\nAnna de Korf")) ||
        opgemaakt.contains(QStringLiteral("Met vriendelijke groet,") + QChar(0x2029) + QStringLiteral("Anna de Korf")))
        << opgemaakt.toStdString();
    EXPECT_FALSE(opgemaakt.contains(QLatin1Char('\r'))) << "no carriage returns in the formatted body";
    // The action puts it in again at the cursor.
    d.findChild<QAction*>(QStringLiteral("Action_Handtekening"))->trigger();
    // One trigger writes into both bodies, although just one tab is in front. Each count goes from
    // one to two.
    EXPECT_EQ(d.PlatteTekst().count(QStringLiteral("Anna de Korf")), 2);
    EXPECT_EQ(d.OpgemaakteTekst().Doc().toPlainText().count(QStringLiteral("Anna de Korf")), 2);
    d.reject();
  }
  {
    // Without a signature nothing is added.
    Db().Execute(QStringLiteral("UPDATE Werknemers SET Handtekening = NULL WHERE Nummer = ?"), {anna});
    // Anna stays logged in with her signature set to NULL, so this is an employee without a
    // signature and not a missing employee. A new window is needed because the earlier one was
    // filled on show.
    TMailVersturenDialoog d;
    d.show();
    QApplication::processEvents();
    EXPECT_TRUE(d.PlatteTekst().isEmpty()) << d.PlatteTekst().toStdString();
    d.reject();
  }
  // "Handtekening instellen..." opens the employees window on the logged-in
  // employee's signature tab.
  Component(QStringLiteral("Werknemers_Table"));
  // Moves the table to its first row, so that Anna's number in the callback comes from a move to
  // her record and not from a position left behind.
  Dm().Werknemers_Table->First();
  TMailVersturenDialoog d;
  // The checks inside the callback run just when the form opens. Without this flag a form that
  // never opened would let the test pass.
  bool gezien = false;
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& form) {
    auto* werknemers = dynamic_cast<TWerknemersDialoog*>(&form);
    ASSERT_NE(werknemers, nullptr);
    // The form is shown and its events are handled here, so that whatever it does on show is
    // finished before the tab and the record are read.
    form.show();
    QApplication::processEvents();
    gezien = true;
    EXPECT_EQ(werknemers->PageControl->currentWidget(), werknemers->TabHandtekening);
    EXPECT_EQ(Dm().Werknemers_Table->FieldByName(QStringLiteral("Nummer")).AsInteger(), anna);
    form.hide();
  });
  d.findChild<QAction*>(QStringLiteral("Action_HandtekeningInstellen"))->trigger();
  EXPECT_TRUE(gezien) << scope->Forms().join(u' ').toStdString();
  LoggedInEmployeeNumber = oud;
}

TEST_P(MailVersturenVenster, ElevenRecipientsAskWhetherToArchive) {
  // With this engine the mail is handed to the desktop's mail program, so the recording handler
  // below can see whether one was opened.
  InstellingNrOpslaanInt(tInstellingNr::Backoffice_Mail_MailEngine, QString(), 0);
  test::TRecordingDesktopHandler bureaublad(map.path());  // no mail program: nothing goes out
  TMailVersturenDialoog d;
  for (int i = 0; i < 11; ++i)
    d.PutEmailAddressInToList(QStringLiteral("k%1@x.nl").arg(i));
  // Answers are used in the order they are queued: the first goes to question 31250 and the second
  // to 32501. Both must be waiting before the send, which asks its questions while it runs.
  scope->AnswerButton(101);  // the extra choice: without archiving
  scope->AnswerButton(101);  // and no to the eleven compose windows
  d.Action_VerzendenExecute();
  ASSERT_GE(scope->MessageNumbers().size(), 1);
  EXPECT_EQ(scope->MessageNumbers().first(), QStringLiteral("31250"));
  // Both boxes are checked in a new window, as the first test shows, so finding them cleared
  // proves that the answer changed them.
  EXPECT_FALSE(d.CheckBox_Archiveren->isChecked());
  EXPECT_FALSE(d.CheckBox_BijlageArchiveren->isChecked());
  EXPECT_EQ(scope->MessageNumbers(), (QStringList{QStringLiteral("31250"), QStringLiteral("32501")}));
  EXPECT_TRUE(bureaublad.Opened().isEmpty());
}

TEST_P(MailVersturenVenster, SentUnseenTheMailReachesTheDesktopsMailProgram) {
  InstellingNrOpslaanInt(tInstellingNr::Backoffice_Mail_MailEngine, QString(), 0);
  // Registers a handler for mailto links, which the previous test leaves out. It has to stay alive
  // until the opened links have been read.
  test::TRecordingDesktopHandler bureaublad(map.path(), {QStringLiteral("x-scheme-handler/mailto")});
  const int klant = NieuweKlant(QStringLiteral("Visser"), QStringLiteral("visser@x.nl"));
  Component(QStringLiteral("Klanten_Table"));
  ASSERT_TRUE(Dm().Klanten_Table->Locate(QStringLiteral("Nummer"), {klant}));
  // The space in the name is there on purpose: it has to survive the encoding in the link and come
  // back when decoded.
  const QString pdf = map.filePath(QStringLiteral("factuur 12.pdf"));
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("%PDF-1.4 factuur");
  // Closed by hand, because the file object lives until the end of the test and the bytes must be
  // on disk before the file is attached.
  f.close();
  // The callback fills the window, and the call then sends it without showing it. The filling has
  // to happen inside the callback, since the window no longer exists when the call returns.
  MailZonderVensterVersturen([&](TMailVersturenDialoog& d) {
    d.PutSelectedCustomerInToList(ketStandard);
    d.PutFileInAttachment(pdf, true);
    d.ZetOnderwerp(QStringLiteral("Factuur 12"));
    d.ZetPlatteTekst(QStringLiteral("Beste \\Cust:[CustCompanyname]\\,"));
    // The archive box for the mail itself stays checked. With attachments switched off, the one
    // row counted at the end must be the mail and cannot be its file.
    d.CheckBox_BijlageArchiveren->setChecked(false);
  });
  EXPECT_EQ(MailVersturenDialoog, nullptr) << "the window is freed";
  const QStringList geopend = bureaublad.Opened();
  ASSERT_EQ(geopend.size(), 1) << scope->MessageNumbers().join(QLatin1Char(' ')).toStdString();
  const QUrl url(geopend.first());
  // A mailto link carries the recipient as its path and the rest as query items. FullyDecoded
  // turns the percent codes back, so plain text can be compared.
  EXPECT_EQ(url.path(QUrl::FullyDecoded), QStringLiteral("visser@x.nl"));
  const QUrlQuery q(url);
  EXPECT_EQ(q.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Factuur 12"));
  // The field code has been filled in on the way out: "Beste \Cust:[CustCompanyname]\," became
  // "Beste Visser,".
  EXPECT_EQ(q.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), QStringLiteral("Beste Visser,"));
  EXPECT_TRUE(
      q.queryItemValue(QStringLiteral("attach"), QUrl::FullyDecoded).endsWith(QLatin1String("/factuur 12.pdf")));
  EXPECT_EQ(Waarde(QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE Code = ?"), {QString::number(klant)}).ToInt64(),
            1)
      << "the mail itself is archived as a contact moment";
}

// The keys as a user presses them, through the X server: the first focus,
// the Tab order around the window, Enter in the subject and the bodies, a
// window without a default button, and Esc.
TEST_P(MailVersturenVenster, TheKeysOnARealDisplay) {
  // The last test of the file runs this one again on Xvfb, so a skip here does not leave the keys
  // untried.
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  InstellingNrOpslaanInt(tInstellingNr::Backoffice_Mail_MailEngine, QString(), 2);
  // Keys sent through the X server go to the active window, and activating is a request that the
  // window manager answers later. Each window therefore waits, for at most five seconds, before a
  // key is sent.
  const auto actief = [](QWidget& w) {
    w.activateWindow();
    w.raise();
    return test::WaitUntil([&] { return w.isActiveWindow(); }, 5000);
  };
  {
    // Without recipients "Aan..." has the focus; Esc closes unsent.
    TMailVersturenDialoog d;
    d.show();
    ASSERT_TRUE(actief(d)) << "the window never became active";
    EXPECT_EQ(QApplication::focusWidget(), d.Button_Aan) << test::FocusNaam();
    test::XToetsen({"key", "Escape"});
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.LaatsteUitkomst().gestart);
  }
  const QString a = map.filePath(QStringLiteral("a.pdf"));
  {
    // The inner block closes the file, and so writes it out, before it is attached.
    QFile f(a);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  TMailVersturenDialoog d;
  d.PutEmailAddressInToList(QStringLiteral("jan@x.nl"));
  d.PutFileInAttachment(a, true);
  d.show();
  ASSERT_TRUE(actief(d)) << "the window never became active";
  EXPECT_EQ(QApplication::focusWidget(), d.Edit_Onderwerp) << test::FocusNaam();
  // Checked here on a window that is on screen, because a QDialog may settle its default button
  // when it is shown.
  for (QPushButton* knop : d.findChildren<QPushButton*>())
    EXPECT_FALSE(knop->isDefault() || knop->autoDefault()) << knop->objectName().toStdString();

  // Tab goes once around the window, in the order the user reads it, with
  // the plain body and with the formatted one.
  const struct {
    // The format for this round, also printed when the round fails.
    int indeling;
    // The names in the order Tab should reach them. The subject stands first and last, so the
    // round also proves that the circle closes. The formatted round differs in two places: the
    // view and its edit button replace Button_Velden and the plain body.
    QStringList volgorde;
  } rondes[] = {
      {IMailTekstVenster::kPlatteTekst,
       {"Edit_Onderwerp", "CheckBox_Archiveren", "lvAttachments", "CheckBox_BijlageArchiveren",
        "BarCombo_BerichtIndeling", "Button_Velden", "Memo_MessageTekst", "cxButton1", "cxButton2", "Button_Aan",
        "Button_CC", "Button_BCC", "Edit_Onderwerp"}},
      {IMailTekstVenster::kOpgemaakt,
       {"Edit_Onderwerp", "CheckBox_Archiveren", "lvAttachments", "CheckBox_BijlageArchiveren",
        "BarCombo_BerichtIndeling", "RichView", "TekstBewerken", "cxButton1", "cxButton2", "Button_Aan", "Button_CC",
        "Button_BCC", "Edit_Onderwerp"}},
  };
  for (const auto& ronde : rondes) {
    d.ZetBerichtIndeling(ronde.indeling);
    d.Edit_Onderwerp->setFocus();
    // The result is not checked here: if the focus never arrives, the first name collected is
    // wrong and the comparison fails.
    test::WaitUntil([&] { return QApplication::focusWidget() == d.Edit_Onderwerp; }, 1000);
    // The starting point is entry 0, so the loop begins at 1: thirteen names take twelve presses
    // of Tab.
    QStringList gezien{QString::fromStdString(test::FocusNaam())};
    for (int i = 1; i < ronde.volgorde.size(); ++i) {
      test::XToetsen({"key", "Tab"});
      QWidget* f = QApplication::focusWidget();
      // The view and the edit button of the rich text frame are recognised by pointer and given
      // fixed names, so that the expected lists can name them.
      gezien << (f == d.TRichViewFrame1->View()         ? QStringLiteral("RichView")
                 : f == d.TRichViewFrame1->EditButton() ? QStringLiteral("TekstBewerken")
                                                        : QString::fromStdString(test::FocusNaam()));
    }
    // Joined into one string, so that a failure prints both complete orders side by side.
    EXPECT_EQ(gezien.join(u' ').toStdString(), ronde.volgorde.join(u' ').toStdString()) << ronde.indeling;
  }

  // Enter in the subject goes on to the body; in the plain body it is a new
  // line; on a check box it does nothing (no default button), and nothing
  // is ever sent.
  d.ZetBerichtIndeling(IMailTekstVenster::kPlatteTekst);
  d.Edit_Onderwerp->setFocus();
  test::XToetsen({"type", "Offerte"});
  test::XToetsen({"key", "Return"});
  EXPECT_EQ(QApplication::focusWidget(), d.Memo_MessageTekst) << test::FocusNaam();
  test::XToetsen({"type", "Beste Jan,"});
  test::XToetsen({"key", "Return"});
  test::XToetsen({"key", "Return"});
  test::XToetsen({"type", "tot ziens"});
  EXPECT_EQ(d.Onderwerp(), QStringLiteral("Offerte"));
  // The two presses of Enter leave one empty line. Just the start is compared, so text after the
  // typed part does not matter.
  EXPECT_TRUE(d.PlatteTekst().startsWith(QStringLiteral("Beste Jan,\n\ntot ziens"))) << d.PlatteTekst().toStdString();
  d.CheckBox_Archiveren->setFocus();
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(d.isVisible());
  // Enter must not toggle the box either, so it has to be checked still.
  EXPECT_TRUE(d.CheckBox_Archiveren->isChecked());
  // The formatted body: Enter in the subject goes into it, and Enter there
  // opens its editor (where it is edited), never a send.
  d.ZetBerichtIndeling(IMailTekstVenster::kOpgemaakt);
  d.Edit_Onderwerp->setFocus();
  test::XToetsen({"key", "Return"});
  EXPECT_EQ(QApplication::focusWidget(), d.TRichViewFrame1->View()) << test::FocusNaam();
  scope->AnswerForm(QDialog::Rejected);
  test::XToetsen({"key", "Return"});
  EXPECT_EQ(scope->Forms(), QStringList{QStringLiteral("RichViewEditDialoog")});
  EXPECT_TRUE(d.isVisible());
  // The editor took the activation with it, so the window has to be active again before Escape is
  // sent.
  ASSERT_TRUE(actief(d));
  // Window 0 stands for the whole screen, so the picture also shows what lies around the window.
  // Its name after "xcb-" is in the list of pictures that the Xvfb test passes on.
  const QPixmap beeld = d.screen()->grabWindow(0);
  EXPECT_TRUE(beeld.save(test::AfdrukMap() + QStringLiteral("/xcb-mailversturen-toetsen.png")));
  // Esc closes without sending.
  d.Edit_Onderwerp->setFocus();
  test::XToetsen({"key", "Escape"});
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_FALSE(d.LaatsteUitkomst().gestart);
}

// In English, as a caller opens it through the form runner: every caption
// in the word file and translated, nothing cut at its minimum size nor on a
// screen of 1024x768.
TEST_P(MailVersturenVenster, InEnglishEveryCaptionIsTranslatedAndNothingIsCut) {
  // No mail program is started here, so the placeholder display can go. TearDown removes it once
  // more, which has no effect on a variable already gone.
  if (scherm.isEmpty())
    qunsetenv("DISPLAY");
  // Made before the window exists, because the captions must be looked up while English is active.
  test::TEngels engels;
  ASSERT_TRUE(engels.Actief());
  InstellingNrOpslaanInt(tInstellingNr::Backoffice_Mail_MailEngine, QString(), 2);
  bool gezien = false;
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& form) {
    // A cast to a reference throws when another form is opened, so the checks below cannot run on
    // the wrong window.
    auto& d = dynamic_cast<TMailVersturenDialoog&>(form);
    gezien = true;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Send e-mail message"));
    // Pairs of the text found and the text wanted. An "&" marks the letter for the Alt key, so
    // "S&end" also fixes Alt+E.
    const struct {
      QString gekregen, verwacht;
    } teksten[] = {
        {d.Button_Aan->text(), QStringLiteral("To...")},
        {d.cxButton1->text(), QStringLiteral("S&end")},
        {d.cxButton2->text(), QStringLiteral("&Cancel")},
        {d.CheckBox_Archiveren->text(), QStringLiteral("Archive")},
        {d.CheckBox_BijlageArchiveren->text(), QStringLiteral("Archive attachment")},
        {d.Action_BestandInvoegen->text(), QStringLiteral("&Insert file...")},
        {d.Action_BedrijfsbibliotheekInvoegen->text(), QStringLiteral("&Company library...")},
        {d.Action_Handtekening->text(), QStringLiteral("Signature")},
        {d.Action_HandtekeningInstellen->text(), QStringLiteral("Set up signature...")},
        {d.Menu_Velden->title(), QStringLiteral("&Fields")},
        {d.BarCombo_BerichtIndeling->itemText(0), QStringLiteral("Plain text")},
    };
    for (const auto& t : teksten)
      EXPECT_EQ(t.gekregen, t.verwacht);
    // Goes through the buttons of the whole window, including those without a pair in the table
    // above.
    for (QWidget* w : d.findChildren<QWidget*>())
      if (auto* b = qobject_cast<QAbstractButton*>(w))
        EXPECT_FALSE(b->text().contains(QLatin1String("~~~"))) << b->text().toStdString();
    test::Bekijken(d, QStringLiteral("mailversturen-en"));
    test::BekijkenOp1024(d, QStringLiteral("mailversturen-en-1024x768"));
  });
  MailVensterTonen([](TMailVersturenDialoog& d) {
    d.PutEmailAddressInToList(QStringLiteral("jan@klant.nl"));
    d.ZetOnderwerp(QStringLiteral("Your quotation"));
  });
  EXPECT_TRUE(gezien);
  // The collected captions must come to an empty string; joined like this, a failure lists what is
  // missing in one go.
  EXPECT_EQ(engels.Verzameld().join(QStringLiteral(" | ")).toStdString(), std::string()) << "not in the word file";
}

// The window reopens, after a restart of the program, where and as large as
// the user left it.
TEST_P(MailVersturenVenster, ARestartReopensItWhereTheUserLeftIt) {
  if (scherm.isEmpty())
    qunsetenv("DISPLAY");
  InstellingNrOpslaanInt(tInstellingNr::Backoffice_Mail_MailEngine, QString(), 2);
  // The window is moved and resized while it is open, and closes with that place and size when the
  // answer is given.
  scope->AnswerForm(QDialog::Rejected, [](QDialog& form) {
    form.move(123, 77);
    form.resize(700, 520);
  });
  MailVensterTonen({});
  // The next run: a new data module, the window made anew.
  admin.Herstarten(false);
  // The second showing needs the connection and then the open tables, in this order. Both checks
  // are fatal because the window cannot be tried without them.
  ASSERT_TRUE(admin.Verbinden());
  ASSERT_TRUE(Dm().BestandenOpenen(false, false));
  // Starts as (0, 0), and the size as invalid. If the second window never opened, both comparisons
  // below would fail, so no separate flag is needed.
  QPoint waar;
  QSize grootte;
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& form) {
    waar = form.pos();
    grootte = form.size();
  });
  MailVensterTonen({});
  EXPECT_EQ(waar, QPoint(123, 77));
  EXPECT_EQ(grootte, QSize(700, 520));
  EXPECT_EQ(MailVersturenDialoog, nullptr) << "freed after each showing";
}

TEST_P(MailVersturenVenster, TheWindowAtItsMinimumSize) {
  if (scherm.isEmpty())
    qunsetenv("DISPLAY");
  TMailVersturenDialoog d;
  d.PutEmailAddressInToList(QStringLiteral("jan@klant.nl"));
  d.ZetOnderwerp(QStringLiteral("Offerte"));
  // Makes the picture named "mailversturen", which the Xvfb test expects under the same name.
  test::Bekijken(d, "mailversturen");
  d.reject();
}

// The prefix "Engines" and the engine name become part of each test's full name. The filter in the
// Xvfb test below is built on them, so a change here has to be made there too.
INSTANTIATE_TEST_SUITE_P(Engines, MailVersturenVenster, ::testing::Values(deSQLite), test::EngineName);

}  // namespace
}  // namespace brevanto

namespace brevanto {
namespace {

// Hands over a filter of three patterns separated by colons, followed by the pictures those tests
// should leave. Renaming a test or a picture above means changing it here as well.
TEST(MailVersturenVensterOpX, TheSameWindowOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen(
      "Engines/MailVersturenVenster.TheWindowAtItsMinimumSize/*:"
      "Engines/MailVersturenVenster.TheKeysOnARealDisplay/*:"
      "Engines/MailVersturenVenster.InEnglish*/*",
      {"mailversturen", "mailversturen-toetsen", "mailversturen-en", "mailversturen-en-1024x768"});
}

}  // namespace
}  // namespace brevanto
