// The window over the stored mail texts: saving the mail window's plain or
// formatted body under a typed name (never outside the folder, an existing
// file only after "Ja"), loading a text back (a formatted file that is no
// RTF and an old Windows-1252 text among them), choosing a file, and the
// window as the user meets it: captions per mode, first focus, Enter, Esc,
// and its picture at its minimum size.
#include "data/administrations/U_Mappen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_files.h"
#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_RichText.h"
#include "relations/D_MailTekst.h"
#include "relations/D_MailVersturen.h"
#include "relations/U_MailTekstVenster.h"
#include "relations/U_RelatieVensters.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestRichText.h"
#include "support/U_TestToetsen.h"
#include "support/U_TestXServer.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestVertaling.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// The mail window as the stored texts see it.
class TTestMailVenster : public IMailTekstVenster {
 public:
  QString onderwerp;
  int indeling = kPlatteTekst;
  QString platteTekst;
  TRichDocument opgemaakt;
  // Decides which body is saved: the formatted one as ".rvf" when true, the plain one as ".txt"
  // when false. The value of indeling plays no part in that, as the test of the formatted body
  // leaves it at plain.
  bool opgemaakteTab = false;
  // Counts the requests to lay the formatted text out again, which have to follow a load into the
  // document.
  int opgemaaktKeer = 0;

  QString Onderwerp() const override { return onderwerp; }
  void ZetOnderwerp(const QString& o) override { onderwerp = o; }
  int BerichtIndeling() const override { return indeling; }
  void ZetBerichtIndeling(int i) override { indeling = i; }
  QString PlatteTekst() const override { return platteTekst; }
  void ZetPlatteTekst(const QString& t) override { platteTekst = t; }
  // Gives the document itself and not a copy, so what the window loads ends up in this member,
  // where the tests read it.
  TRichDocument& OpgemaakteTekst() override { return opgemaakt; }
  void OpgemaakteTekstOpmaken() override { ++opgemaaktKeer; }
  bool OpgemaakteTabActief() const override { return opgemaakteTab; }
};

// A file that cannot be opened gives an empty array, just as an empty file does. Where the
// difference counts, the tests look at the folder's listing as well.
QByteArray Lees(const QString& pad) {
  QFile f(pad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces what the file held. The failed ASSERT leaves only this function and not the test that
// called it; the QFile closes the file when it goes out of scope.
void Schrijf(const QString& pad, const QByteArray& bytes) {
  QFile f(pad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << pad.toStdString();
  f.write(bytes);
}

// Replaces the whole document by one bold text. The bold gives the round trip through a file a
// format to lose, not only words.
void VetTekst(TRichDocument& doc, const QString& tekst) {
  doc.Clear();
  QTextCursor c(&doc.Doc());
  QTextCharFormat vet;
  vet.setFontWeight(QFont::Bold);
  c.insertText(tekst, vet);
}

// The number is the button's place in its own message, so it means nothing without that message:
// "Ja" and "Sluiten" are both 100.
constexpr int kJa = 100;
constexpr int kNee = 101;
constexpr int kSluiten = 100;

class MailTekst : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(map.isValid());
    // The folder sits one level down, so that a name that escaped it would
    // land in a folder the test sees.
    ASSERT_TRUE(QDir(map.path()).mkdir(QStringLiteral("emailtemplates")));
    folder = map.filePath(QStringLiteral("emailtemplates"));
  }

  // The window of a mode over the test's folder, shown (not modally) so that
  // its buttons work as the user's clicks do.
  std::unique_ptr<TMailVersturenOpenenOpslaanDialoog> Venster(TmvooType modus, IMailTekstVenster* mail) {
    // The mode, folder and mail window are set before show(), so that the caption, the list and
    // the offered name that a test reads straight after this call belong to them. mail may be
    // null, for a dialog without a mail window.
    auto d = std::make_unique<TMailVersturenOpenenOpslaanDialoog>();
    d->DialogType = modus;
    d->EMailSjabloonMap = folder;
    d->AlternativeSendDialog = mail;
    d->show();
    d->activateWindow();
    // Handles the events that showing and activating brought about, so that the focus is in place
    // when a test asks for it.
    QApplication::processEvents();
    return d;
  }

  QStringList Bestanden(const QString& pad) const {
    // Lists folders and hidden files too, so that anything left behind by a save makes a
    // comparison fail. Sorted by name, as the tests compare the exact list.
    return QDir(pad).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  }

  test::TVertaling vertaling;
  // Records the messages and forms that come up and gives the queued answers. The record grows
  // during a test, which is why later checks look at the last entry.
  test::TScriptedPresenterScope scope;
  QTemporaryDir map;
  QString folder;
  TTestMailVenster mail;
};

TEST_F(MailTekst, SavingThePlainBodyWritesUtf8WithAByteOrderMarkAndNoSubject) {
  mail.onderwerp = QStringLiteral("Welkom");
  mail.platteTekst = QStringLiteral("Beste klant,\n\nWelkom bij ons: café Łódź €.\r\nGroet");
  auto d = Venster(mvooOpslaan, &mail);
  EXPECT_EQ(d->NaamVeld()->text(), QStringLiteral("Welkom")) << "the subject is the name offered";
  d->OpenenOpslaanKnop()->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(Bestanden(folder), QStringList{QStringLiteral("Welkom.txt")});
  // The body mixes "\n" and "\r\n" on purpose: each line end is written as "\r\n", never doubled,
  // and one is added after the last line. The first three bytes are the UTF-8 mark.
  EXPECT_EQ(Lees(folder + QStringLiteral("/Welkom.txt")),
            QByteArray("\xef\xbb\xbf") +
                QStringLiteral("Beste klant,\r\n\r\nWelkom bij ons: café Łódź €.\r\nGroet\r\n").toUtf8());
  // A name that is still free is saved without a question.
  EXPECT_TRUE(scope->Dialogs().isEmpty());

  // Typed with its extension it is the same file, asked about first.
  mail.platteTekst = QStringLiteral("Tweede versie");
  // Venster has made and shown the new window before the assignment destroys the old one.
  d = Venster(mvooOpslaan, &mail);
  d->NaamVeld()->setText(QStringLiteral("Welkom.txt"));
  scope->AnswerButton(kJa);
  d->OpenenOpslaanKnop()->click();
  EXPECT_EQ(scope->MessageNumbers(), QStringList{QStringLiteral("5008")});
  EXPECT_TRUE(scope->Dialogs().last().instruction.contains(QStringLiteral("Welkom.txt")));
  EXPECT_EQ(scope->Dialogs().last().title, d->windowTitle());
  EXPECT_EQ(scope->Dialogs().last().defaultButton, kNee) << "No is the default";
  EXPECT_EQ(Bestanden(folder), QStringList{QStringLiteral("Welkom.txt")}) << "not Welkom.txt.txt";
  // The second text is shorter than the first, so this also shows that nothing of the old contents
  // is left at the end.
  EXPECT_EQ(Lees(folder + QStringLiteral("/Welkom.txt")), QByteArray("\xef\xbb\xbfTweede versie\r\n"));
  EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(MailTekst, AnExistingTextAnsweredNoIsKeptAndTheWindowStaysOpen) {
  Schrijf(folder + QStringLiteral("/Welkom.txt"), "oud");
  mail.onderwerp = QStringLiteral("Welkom");
  mail.platteTekst = QStringLiteral("nieuw");
  auto d = Venster(mvooOpslaan, &mail);
  scope->AnswerButton(kNee);
  d->OpenenOpslaanKnop()->click();
  EXPECT_EQ(scope->MessageNumbers(), QStringList{QStringLiteral("5008")});
  // The stored "oud" has no byte order mark and no line end, so even saving the same word again
  // would show here.
  EXPECT_EQ(Lees(folder + QStringLiteral("/Welkom.txt")), "oud");
  EXPECT_TRUE(d->isVisible());
  // 0 is also the value of QDialog::Rejected, so it does not prove that the window is still open;
  // the isVisible check before it does.
  EXPECT_EQ(d->result(), 0);
  // Closed without an answer counts as No too.
  scope->Answer(rMessageDialogAnswer{});
  d->OpenenOpslaanKnop()->click();
  EXPECT_EQ(Lees(folder + QStringLiteral("/Welkom.txt")), "oud");
  EXPECT_TRUE(d->isVisible());
}

TEST_F(MailTekst, SavingTheFormattedBodyWritesRtfUnderRvf) {
  mail.onderwerp = QStringLiteral("Nieuwsbrief december");
  mail.opgemaakteTab = true;
  VetTekst(mail.opgemaakt, QStringLiteral("Vrolijk kerstfeest"));
  auto d = Venster(mvooOpslaan, &mail);
  d->OpenenOpslaanKnop()->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  const QString pad = folder + QStringLiteral("/Nieuwsbrief december.rvf");
  ASSERT_EQ(Bestanden(folder), QStringList{QFileInfo(pad).fileName()});
  const QByteArray bytes = Lees(pad);
  // The extension is ".rvf" but the contents are RTF, which begins with these characters.
  EXPECT_TRUE(bytes.startsWith("{\\rtf1")) << bytes.left(40).toStdString();
  EXPECT_FALSE(bytes.contains("Nieuwsbrief")) << "the subject is not stored";
  TRichDocument terug;
  // Loaded into a second document, so that text and bold can only have come from the file.
  ASSERT_EQ(LoadRichTextFile(pad, terug), tRichFileLoad::rflLoaded);
  EXPECT_EQ(PlainText(terug).trimmed(), QStringLiteral("Vrolijk kerstfeest"));
  EXPECT_EQ(test::FragmentWith(terug.Doc(), QStringLiteral("Vrolijk")).charFormat().fontWeight(), QFont::Bold);

  // The plain body's tab current: a ".txt" under the same subject.
  mail.opgemaakteTab = false;
  mail.platteTekst = QStringLiteral("platte versie");
  d = Venster(mvooOpslaan, &mail);
  d->OpenenOpslaanKnop()->click();
  // No answer is queued for this save: with another extension it is another file, so there is
  // nothing to overwrite and both stay side by side.
  EXPECT_EQ(Bestanden(folder),
            (QStringList{QStringLiteral("Nieuwsbrief december.rvf"), QStringLiteral("Nieuwsbrief december.txt")}));
}

TEST_F(MailTekst, AFormattedBodyThatCannotBeSavedIsReported) {
  mail.onderwerp = QStringLiteral("Welkom");
  mail.opgemaakteTab = true;
  VetTekst(mail.opgemaakt, QStringLiteral("tekst"));
  auto d = Venster(mvooOpslaan, &mail);
  // Writing into a folder that does not exist fails whatever rights the user running the tests
  // has, and it leaves the real folder out of it.
  d->EMailSjabloonMap = folder + QStringLiteral("/bestaat-niet");
  scope->AnswerButton(kSluiten);
  d->OpenenOpslaanKnop()->click();
  EXPECT_EQ(scope->MessageNumbers(), QStringList{QStringLiteral("31160")});
  EXPECT_TRUE(scope->Dialogs().last().instruction.contains(QStringLiteral("Welkom.rvf")));
  EXPECT_TRUE(Bestanden(folder).isEmpty());

  // A plain body that cannot be written likewise; the window stays for
  // another name.
  mail.opgemaakteTab = false;
  d = Venster(mvooOpslaan, &mail);
  d->EMailSjabloonMap = folder + QStringLiteral("/bestaat-niet");
  scope->AnswerButton(kSluiten);
  d->OpenenOpslaanKnop()->click();
  // The record still holds the message of the first half of the test, so only the last one is
  // compared.
  EXPECT_EQ(scope->MessageNumbers().last(), QStringLiteral("31160"));
  EXPECT_TRUE(d->isVisible());
  EXPECT_TRUE(Bestanden(folder).isEmpty());
}

TEST_F(MailTekst, TheTypedNameIsABaseNameInsideTheFolder) {
  // The limit holds for the name with its extension: 251 letters and ".txt" make 255 and pass, 300
  // letters make 304 and do not. Separators of both kinds, a leading dot, blanks only and a line
  // break are refused as well.
  struct rGeval {
    QString naam;
    bool toegestaan;
  } gevallen[] = {
      {QStringLiteral("../x"), false},
      {QStringLiteral("a/b"), false},
      {QStringLiteral("a\\b"), false},
      {QStringLiteral(".hidden"), false},
      {QStringLiteral(".."), false},
      {QStringLiteral("x/../../y"), false},
      {QStringLiteral("/tmp/x"), false},
      {QStringLiteral(""), false},
      {QStringLiteral("   "), false},
      {QString(300, QLatin1Char('a')), false},
      {QStringLiteral("regel\neen"), false},
      {QStringLiteral("Welkom"), true},
      {QStringLiteral("Offerte 2024 (kopie)"), true},
      {QStringLiteral("Café één"), true},
      {QString(251, QLatin1Char('a')), true},
  };
  for (const rGeval& g : gevallen) {
    const std::string wat = g.naam.left(40).toStdString();
    // The rule is checked with the extension already added, as the window does before it asks. An
    // empty name thus arrives as ".txt" and is refused for its leading dot.
    EXPECT_EQ(MailTekstNaamToegestaan(g.naam + QStringLiteral(".txt")), g.toegestaan) << wat;
    // The dialog's own cases; a line break cannot be typed in a one-line edit.
    if (g.toegestaan || g.naam.contains(QLatin1Char('\n')))
      continue;
    // The bad name comes in through the subject, which the window offers unchanged, so a mail's
    // subject needs the same check as a typed name.
    mail.onderwerp = g.naam;
    mail.platteTekst = QStringLiteral("tekst");
    auto d = Venster(mvooOpslaan, &mail);
    // Makes sure the edit kept the name whole; a shortened one would test another case than the
    // row says.
    ASSERT_EQ(d->NaamVeld()->text(), g.naam);
    scope->AnswerButton(kSluiten);
    d->OpenenOpslaanKnop()->click();
    // value() gives an empty string when no message came, so the check fails neatly where last()
    // would not be allowed on an empty list.
    EXPECT_EQ(scope->MessageNumbers().value(scope->MessageNumbers().size() - 1), QStringLiteral("32000")) << wat;
    EXPECT_TRUE(d->isVisible()) << wat;
    EXPECT_TRUE(Bestanden(folder).isEmpty()) << wat;
    // "../x" would have become x.txt beside "emailtemplates", which this listing of the folder
    // above would show.
    EXPECT_EQ(Bestanden(map.path()), QStringList{QStringLiteral("emailtemplates")}) << wat << ": nothing outside";
  }
  // Opening by such a name reads nothing outside the folder either.
  Schrijf(map.filePath(QStringLiteral("buiten.txt")), "geheim");
  // The last row above left a text here; without clearing it the final check could not tell
  // whether something was loaded.
  mail.platteTekst.clear();
  // Never shown: BestandOpenen needs only the folder and the mail window.
  TMailVersturenOpenenOpslaanDialoog d;
  d.EMailSjabloonMap = folder;
  d.AlternativeSendDialog = &mail;
  scope->AnswerButton(kSluiten);
  EXPECT_FALSE(d.BestandOpenen(QStringLiteral("../buiten.txt")));
  EXPECT_TRUE(mail.platteTekst.isEmpty());
}

TEST_F(MailTekst, OpeningLoadsTheBodyAndTheSubjectFromTheName) {
  VetTekst(mail.opgemaakt, QStringLiteral("Opgemaakte welkomsttekst"));
  ASSERT_TRUE(SaveRichTextFile(mail.opgemaakt, folder + QStringLiteral("/Welkom.rvf")));
  // Emptied after saving, so that the text found later can only have come from the file.
  mail.opgemaakt.Clear();
  Schrijf(folder + QStringLiteral("/Bedankt.txt"), "\xef\xbb\xbfRegel 1\r\nRegel 2 \xe2\x82\xac\r\n");
  // An old text written by a Windows program, without a mark.
  Schrijf(folder + QStringLiteral("/Oud.txt"), "Geachte heer, \xe9\xe9n caf\xe9 \x80 5\r\n");

  auto d = Venster(mvooOpenen, &mail);
  EXPECT_TRUE(d->BestandOpenen(QStringLiteral("Welkom.rvf")));
  // The extension of the file chooses the body: ".rvf" switches the mail to formatted, ".txt" to
  // plain.
  EXPECT_EQ(mail.indeling, IMailTekstVenster::kOpgemaakt);
  EXPECT_EQ(PlainText(mail.opgemaakt).trimmed(), QStringLiteral("Opgemaakte welkomsttekst"));
  EXPECT_EQ(mail.opgemaaktKeer, 1) << "laid out again";
  EXPECT_EQ(mail.onderwerp, QStringLiteral("Welkom"));

  EXPECT_TRUE(d->BestandOpenen(QStringLiteral("Bedankt.txt")));
  EXPECT_EQ(mail.indeling, IMailTekstVenster::kPlatteTekst);
  // The byte order mark is not part of the text, "\r\n" becomes "\n" and the line end after the
  // last line is dropped: the reverse of what saving adds.
  EXPECT_EQ(mail.platteTekst, QStringLiteral("Regel 1\nRegel 2 €"));
  EXPECT_EQ(mail.onderwerp, QStringLiteral("Bedankt"));

  EXPECT_TRUE(d->BestandOpenen(QStringLiteral("Oud.txt")));
  // The bytes E9 and 80 are "é" and "€" in Windows-1252 but no valid UTF-8 in this place, so a
  // text without a mark is not simply taken for UTF-8.
  EXPECT_EQ(mail.platteTekst, QStringLiteral("Geachte heer, één café € 5"));
  EXPECT_TRUE(scope->Dialogs().isEmpty());

  // Through the button: the dialog closes once loaded.
  d->NaamVeld()->setText(QStringLiteral("Welkom.rvf"));
  // BestandOpenen by itself leaves the window open; the button closes it after a load that
  // succeeded. The plain text opened just before makes the switch back to formatted visible.
  d->OpenenOpslaanKnop()->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(mail.indeling, IMailTekstVenster::kOpgemaakt);
}

TEST_F(MailTekst, ARvfThatIsNoRtfLeavesTheMailAsItWas) {
  Schrijf(folder + QStringLiteral("/Kapot.rvf"), "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj <<>> endobj\n");
  mail.onderwerp = QStringLiteral("Mijn onderwerp");
  mail.indeling = IMailTekstVenster::kPlatteTekst;
  VetTekst(mail.opgemaakt, QStringLiteral("wat er stond"));
  auto d = Venster(mvooOpenen, &mail);
  d->NaamVeld()->setText(QStringLiteral("Kapot.rvf"));
  scope->AnswerButton(kSluiten);
  d->OpenenOpslaanKnop()->click();
  EXPECT_EQ(scope->MessageNumbers(), QStringList{QStringLiteral("32001")});
  EXPECT_TRUE(scope->Dialogs().last().instruction.contains(QStringLiteral("Kapot.rvf")));
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(mail.onderwerp, QStringLiteral("Mijn onderwerp"));
  EXPECT_EQ(mail.indeling, IMailTekstVenster::kPlatteTekst);
  // The formatted text must survive the failed load, so the window may not empty the document
  // before it knows that the file is RTF.
  EXPECT_EQ(PlainText(mail.opgemaakt).trimmed(), QStringLiteral("wat er stond"));
  EXPECT_EQ(Lees(folder + QStringLiteral("/Kapot.rvf")).left(5), "%PDF-") << "the file is left as it is";

  // A missing text is said so too.
  scope->AnswerButton(kSluiten);
  // The result is false both for a text that cannot be read and for one that is not there; only
  // the number of the message tells them apart.
  EXPECT_FALSE(d->BestandOpenen(QStringLiteral("Weg.txt")));
  EXPECT_EQ(scope->MessageNumbers().last(), QStringLiteral("32002"));
  EXPECT_EQ(mail.onderwerp, QStringLiteral("Mijn onderwerp"));
}

TEST_F(MailTekst, OtherExtensionsLoadNothingAndExtensionsCompareExactly) {
  Schrijf(folder + QStringLiteral("/foto.png"), "\x89PNG");
  Schrijf(folder + QStringLiteral("/HOOFD.TXT"), "hoofdletters");
  mail.onderwerp = QStringLiteral("blijft");
  mail.platteTekst = QStringLiteral("blijft ook");
  // Three ways to be no mail text: another extension, a known extension in capitals, and no
  // extension at all. The last one does not even exist as a file, yet no message follows.
  for (const QString& naam : {QStringLiteral("foto.png"), QStringLiteral("HOOFD.TXT"), QStringLiteral("geen")}) {
    auto d = Venster(mvooOpenen, &mail);
    d->NaamVeld()->setText(naam);
    d->OpenenOpslaanKnop()->click();
    // An unknown extension counts as done and not as failed, so the button closes the window
    // although the mail has not changed.
    EXPECT_EQ(d->result(), QDialog::Accepted) << naam.toStdString() << ": closes";
    EXPECT_EQ(mail.onderwerp, QStringLiteral("blijft")) << naam.toStdString();
    EXPECT_EQ(mail.platteTekst, QStringLiteral("blijft ook")) << naam.toStdString();
  }
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_F(MailTekst, WithoutAMailWindowLoadingAndSavingDoNothing) {
  // The dialog falls back on this global when no window is given, so it must be null for the cases
  // below to have no mail window.
  ASSERT_EQ(MailTekstVenster, nullptr);
  Schrijf(folder + QStringLiteral("/Welkom.txt"), "tekst");
  Schrijf(folder + QStringLiteral("/Welkom.rvf"), "{\\rtf1 tekst}");
  TMailVersturenOpenenOpslaanDialoog d;
  d.EMailSjabloonMap = folder;
  EXPECT_FALSE(d.BestandOpenen(QStringLiteral("Welkom.txt")));
  EXPECT_FALSE(d.BestandOpenen(QStringLiteral("Welkom.rvf")));
  // True although there is no such file in the folder: the extension is looked at first, and with
  // another one nothing is read.
  EXPECT_TRUE(d.BestandOpenen(QStringLiteral("foto.png")));

  auto opslaan = Venster(mvooOpslaan, nullptr);
  EXPECT_TRUE(opslaan->NaamVeld()->text().isEmpty());
  opslaan->NaamVeld()->setText(QStringLiteral("Nieuw"));
  opslaan->OpenenOpslaanKnop()->click();
  EXPECT_EQ(opslaan->result(), QDialog::Accepted) << "it closes all the same";
  EXPECT_EQ(Bestanden(folder), (QStringList{QStringLiteral("Welkom.rvf"), QStringLiteral("Welkom.txt")}));

  // The program's mail window, once there, is used when the caller names
  // none.
  MailTekstVenster = &mail;
  // The global points to a member of this test, so it has to be null again before the test object
  // goes; the guard sees to that on every way out.
  const auto terug = qScopeGuard([] { MailTekstVenster = nullptr; });
  EXPECT_TRUE(d.BestandOpenen(QStringLiteral("Welkom.txt")));
  EXPECT_EQ(mail.platteTekst, QStringLiteral("tekst"));
}

TEST_F(MailTekst, ChoosingGivesTheFileNameAndCancellingNothing) {
  Schrijf(folder + QStringLiteral("/b-tekst.txt"), "b");
  Schrijf(folder + QStringLiteral("/A-tekst.rvf"), "{\\rtf1 a}");
  ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("submap")));
  auto d = Venster(mvooSelecteren, nullptr);
  ASSERT_EQ(d->Lijst()->count(), 2) << "files only";
  EXPECT_EQ(d->Lijst()->item(0)->text(), QStringLiteral("A-tekst.rvf"));
  EXPECT_EQ(d->Lijst()->item(1)->text(), QStringLiteral("b-tekst.txt"));
  EXPECT_TRUE(d->NaamVeld()->text().isEmpty()) << "nothing chosen yet";
  d->Lijst()->setCurrentRow(1);
  EXPECT_EQ(d->NaamVeld()->text(), QStringLiteral("b-tekst.txt"));
  d->OpenenOpslaanKnop()->click();
  // The choice is handed over in a global and holds the name only, without the folder.
  EXPECT_EQ(GeselecteerdMailSjabloon, QStringLiteral("b-tekst.txt"));

  // A new window starts empty; cancelled, it stays so.
  d = Venster(mvooSelecteren, nullptr);
  // A new window empties the global, so that cancelling cannot leave an earlier choice standing.
  EXPECT_TRUE(GeselecteerdMailSjabloon.isEmpty());
  d->Lijst()->setCurrentRow(0);
  d->AnnulerenKnop()->click();
  EXPECT_EQ(d->result(), QDialog::Rejected);
  EXPECT_TRUE(GeselecteerdMailSjabloon.isEmpty());
}

TEST_F(MailTekst, TheSettingsChooseAndOpenTheAdministrationsMailTexts) {
  test::TTestAdministratie admin;
  const QString map = GeefMapEmailtemplates();
  ASSERT_TRUE(QFileInfo(map).isDir()) << "made when missing";
  // Both paths are made canonical, since a symbolic link in one of them would make the comparison
  // of their beginnings fail.
  EXPECT_TRUE(QFileInfo(map).canonicalFilePath().startsWith(QFileInfo(admin.Folder()).canonicalFilePath()))
      << map.toStdString();
  EXPECT_EQ(QFileInfo(map).fileName(), QStringLiteral("emailtemplates"));
  Schrijf(map + QStringLiteral("/factuur.txt"), "Uw factuur");
  // Queued before the call that shows the form. The function runs on the form when it comes up,
  // and the result given here then closes it.
  scope->AnswerForm(QDialog::Accepted, [](QDialog& form) {
    // The cast to a reference throws std::bad_cast when another form comes up, so a wrong window
    // cannot pass unseen.
    auto& d = dynamic_cast<TMailVersturenOpenenOpslaanDialoog&>(form);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Selecteren"));
    EXPECT_EQ(d.OpenenOpslaanKnop()->text(), QStringLiteral("&Selecteren"));
    const auto items = d.Lijst()->findItems(QStringLiteral("factuur.txt"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    // A double click presses the button.
    emit d.Lijst()->itemDoubleClicked(items[0]);
  });
  EXPECT_EQ(TMailVersturenOpenenOpslaanDialoog_Kiezen(), QStringLiteral("factuur.txt"));
  scope->AnswerForm(QDialog::Rejected);
  EXPECT_TRUE(TMailVersturenOpenenOpslaanDialoog_Kiezen().isEmpty());
  EXPECT_EQ(scope->Forms(), (QStringList{QStringLiteral("MailVersturenOpenenOpslaanDialoog"),
                                         QStringLiteral("MailVersturenOpenenOpslaanDialoog")}));

  // "Bewerken" of a setting: the text goes into a new mail window, which
  // is then shown (the window needs the open administration).
  ASSERT_TRUE(admin.Verbinden());
  // Makes the check for one form. The inner function copies the texts, as it runs only later, when
  // the mail window is shown.
  const auto toont = [](const QString& tekst, const QString& onderwerp) {
    return [tekst, onderwerp](QDialog& form) {
      auto& d = dynamic_cast<TMailVersturenDialoog&>(form);
      EXPECT_EQ(d.PlatteTekst(), tekst);
      EXPECT_EQ(d.Onderwerp(), onderwerp);
      // While it is shown, the new mail window is the program's one; after it closes the global
      // must be null, as checked below.
      EXPECT_EQ(MailTekstVenster, &d);
    };
  };
  scope->AnswerForm(QDialog::Rejected, toont(QStringLiteral("Uw factuur"), QStringLiteral("factuur")));
  TMailVersturenOpenenOpslaanDialoog_BestandOpenen(QStringLiteral("factuur.txt"));
  EXPECT_EQ(scope->Forms().last(), QStringLiteral("MailVersturenDialoog"));
  EXPECT_EQ(MailTekstVenster, nullptr) << "the window is gone again";
  // A stored name with the administration's folder in front.
  const QString andere = map + QStringLiteral("/herinnering.txt");
  Schrijf(andere, "Tweede herinnering");
  scope->AnswerForm(QDialog::Rejected, toont(QStringLiteral("Tweede herinnering"), QStringLiteral("herinnering")));
  // Cuts the expanded folder off the front of the path and puts "[admin_path]" in its place. What
  // follows the macro is exactly the rest of the path, and opening has to expand it again to find
  // the file.
  TMailVersturenOpenenOpslaanDialoog_BestandOpenen(
      QStringLiteral("[admin_path]") + andere.mid(ExpandCompanyFolderMacro(QStringLiteral("[admin_path]")).size()));
  // Two forms for choosing and two mail windows.
  EXPECT_EQ(scope->Forms().size(), 4);
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  QFile::remove(map + QStringLiteral("/factuur.txt"));
  QFile::remove(andere);
}

TEST_F(MailTekst, CaptionsButtonsAndKeysByMode) {
  // The "&" in a caption marks the letter that works with Alt, so these texts check the shortcut
  // along with the word.
  struct rGeval {
    TmvooType modus;
    QString titel, knop;
  } gevallen[] = {
      {mvooOpenen, QStringLiteral("Openen"), QStringLiteral("&Openen")},
      {mvooOpslaan, QStringLiteral("Opslaan"), QStringLiteral("Op&slaan")},
      {mvooSelecteren, QStringLiteral("Selecteren"), QStringLiteral("&Selecteren")},
  };
  Schrijf(folder + QStringLiteral("/Welkom.txt"), "hallo");
  for (const rGeval& g : gevallen) {
    mail.onderwerp = QStringLiteral("Nieuw onderwerp");
    auto d = Venster(g.modus, &mail);
    EXPECT_EQ(d->windowTitle(), g.titel);
    EXPECT_EQ(d->OpenenOpslaanKnop()->text(), g.knop);
    EXPECT_TRUE(d->OpenenOpslaanKnop()->isDefault());
    EXPECT_FALSE(d->AnnulerenKnop()->isDefault());
    EXPECT_EQ(d->AnnulerenKnop()->text(), QStringLiteral("A&nnuleren"));
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("Label_Bestandsnaam"))->text(), QStringLiteral("Bestandsnaam:"));
    EXPECT_EQ(QApplication::focusWidget(), d->NaamVeld()) << g.titel.toStdString();
    // Esc cancels.
    test::Toets(d->NaamVeld(), Qt::Key_Escape);
    EXPECT_EQ(d->result(), QDialog::Rejected) << g.titel.toStdString();
    EXPECT_FALSE(d->isVisible());
  }
  // Enter in the name presses the default button.
  auto d = Venster(mvooSelecteren, &mail);
  test::Typen(d->NaamVeld(), QStringLiteral("Welkom.txt"));
  // Key_Return is the main key and Key_Enter the one on the numeric keypad. Each is tried once,
  // here and in the next window.
  test::Toets(d->NaamVeld(), Qt::Key_Return);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(GeselecteerdMailSjabloon, QStringLiteral("Welkom.txt"));

  d = Venster(mvooOpenen, &mail);
  test::Typen(d->NaamVeld(), QStringLiteral("Welkom.txt"));
  test::Toets(d->NaamVeld(), Qt::Key_Enter);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(mail.platteTekst, QStringLiteral("hallo"));
}

// The window in English, as the form runner shows it.
class MailTekstEngels : public MailTekst {
 protected:
  // The language is read when the translator is made, so the order is fixed: store the setting,
  // release the old translator, make a new one. The check on HuidigeTaal stops the test if the
  // switch did not take.
  void SetUp() override {
    MailTekst::SetUp();
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("E")));
    InternationaliseerderVrijgeven();
    InternationaliseerderAanmaken();
    ASSERT_EQ(HuidigeTaal, QStringLiteral("E"));
  }
  // Puts Dutch back for the tests that follow in the same process, as the setting, HuidigeTaal and
  // the translator all outlive this test. The base's part comes last, as it came first in SetUp.
  void TearDown() override {
    InternationaliseerderVrijgeven();
    LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("N"));
    HuidigeTaal = QStringLiteral("N");
    InternationaliseerderAanmaken();
    MailTekst::TearDown();
  }
};

TEST_F(MailTekstEngels, CaptionsAndMessagesAreTranslated) {
  scope->AnswerForm(QDialog::Rejected, [](QDialog& form) {
    auto& d = dynamic_cast<TMailVersturenOpenenOpslaanDialoog&>(form);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Select"));
    EXPECT_EQ(d.OpenenOpslaanKnop()->text(), QStringLiteral("&Select"));
    EXPECT_EQ(d.AnnulerenKnop()->text(), QStringLiteral("&Cancel"));
    EXPECT_TRUE(d.findChild<QLabel*>(QStringLiteral("Label_Bestandsnaam"))->text().startsWith(QStringLiteral("File")))
        << d.findChild<QLabel*>(QStringLiteral("Label_Bestandsnaam"))->text().toStdString();
  });
  EXPECT_TRUE(TMailVersturenOpenenOpslaanDialoog_Kiezen().isEmpty());

  Schrijf(folder + QStringLiteral("/Welcome.txt"), "old");
  mail.onderwerp = QStringLiteral("Welcome");
  auto d = Venster(mvooOpslaan, &mail);
  EXPECT_EQ(d->windowTitle(), QStringLiteral("Save"));
  EXPECT_EQ(d->OpenenOpslaanKnop()->text(), QStringLiteral("&Save"));
  scope->AnswerButton(kNee);
  d->OpenenOpslaanKnop()->click();
  EXPECT_EQ(scope->Dialogs().last().instruction,
            QStringLiteral("The file Welcome.txt already exists. Do you want to overwrite it?"));
  scope->AnswerButton(kSluiten);
  // The window is still open after the "No" above, so the same one is used for the second message.
  d->NaamVeld()->setText(QStringLiteral("../x"));
  d->OpenenOpslaanKnop()->click();
  EXPECT_TRUE(scope->Dialogs().last().instruction.startsWith(QStringLiteral("../x.txt is not a valid name")))
      << scope->Dialogs().last().instruction.toStdString();
}

// The window as the user sees it.
class MailTekstBeeld : public MailTekst {};

TEST_F(MailTekstBeeld, TheWindowAtItsMinimumSize) {
  // Gives the list some contents, a long name among them, so that the picture shows how it fits at
  // the minimum size.
  for (const char* naam : {"Welkom.txt", "Nieuwsbrief december.rvf", "Bevestiging afspraak.txt"})
    Schrijf(folder + QLatin1Char('/') + QString::fromUtf8(naam), "x");
  mail.onderwerp = QStringLiteral("Welkom");
  // Made by hand and not with Venster, which would show it already; here that is left to Bekijken.
  TMailVersturenOpenenOpslaanDialoog d;
  d.DialogType = mvooOpslaan;
  d.EMailSjabloonMap = folder;
  d.AlternativeSendDialog = &mail;
  test::Bekijken(d, "mailtekst-opslaan");
  d.reject();
}

TEST_F(MailTekstBeeld, TheKeyboardOnARealDisplay) {
  // The key presses go through the display and not straight to a widget, so without an X server
  // there is nothing to test.
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  Schrijf(folder + QStringLiteral("/Welkom.txt"), "hallo");
  for (const char* toets : {"Return", "Escape"}) {
    auto d = Venster(mvooSelecteren, &mail);
    d->activateWindow();
    // On a real display the window becomes active some time after the request, and keys sent
    // earlier could go elsewhere. Waits at most 5 seconds.
    ASSERT_TRUE(test::WaitUntil([&] { return d->isActiveWindow(); }, 5000));
    EXPECT_EQ(QApplication::focusWidget(), d->NaamVeld());
    // Tab goes from the name to the button, to cancel, to the list, back.
    test::XToetsen({"key", "Tab"});
    EXPECT_EQ(QApplication::focusWidget(), d->OpenenOpslaanKnop());
    test::XToetsen({"key", "Tab"});
    EXPECT_EQ(QApplication::focusWidget(), d->AnnulerenKnop());
    test::XToetsen({"key", "Tab"});
    EXPECT_EQ(QApplication::focusWidget(), d->Lijst());
    test::XToetsen({"key", "Tab"});
    EXPECT_EQ(QApplication::focusWidget(), d->NaamVeld());
    test::XToetsen({"type", "Welkom.txt"});
    // One picture is enough, so it is taken in the first round only: the whole screen, with the
    // name typed in.
    if (QString(toets) == "Return") {
      const QPixmap beeld = d->screen()->grabWindow(0);
      EXPECT_TRUE(beeld.save(test::AfdrukMap() + "/xcb-mailtekst-1024x768.png"));
    }
    test::XToetsen({"key", toets});
    EXPECT_FALSE(d->isVisible()) << toets;
    // Return runs first and leaves "Welkom.txt" in the global, so the empty value after Escape
    // also shows that the second window cleared it.
    EXPECT_EQ(GeselecteerdMailSjabloon, QString(toets) == "Return" ? QStringLiteral("Welkom.txt") : QString()) << toets;
  }
}

TEST(MailTekstBeeldOpX, TheSameWindowOnXvfbWithOpenbox) {
  // Runs the tests above once more under Xvfb and names the pictures that go with them. The filter
  // has a dot straight after "MailTekstBeeld", so it does not match this test's own suite, which
  // would otherwise start itself again.
  test::OpXvfbHerhalen("MailTekstBeeld.*", {"mailtekst-opslaan", "mailtekst-1024x768"});
}

}  // namespace
}  // namespace brevanto
