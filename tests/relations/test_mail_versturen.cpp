// The mail window's run without its window, through an engine of the test
// that records what it is asked to send: the passes (single CC and BCC
// rules, rows without address), the supplier prompt's separators, the
// copies of the attachments, the per-recipient bodies, the archive as
// contact moments, the newsletter marks, a run that cannot start, and a mail
// that fails ending only itself and being reported by name.
#include "data/administrations/U_Mappen.h"
#include "foundation/U_MessageDialog.h"
#include "platform/rtf/U_RichDocument.h"
#include "relations/U_MailVerzendRun.h"
#include "support/U_TestRichText.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVertaling.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextImageFormat>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

using net::rMailAdres;

// Builds a recipient that stands for a customer. Its first value is 1, where Los gives 0, and
// nummer is the customer's number, which the run needs to write contact moments and clear
// newsletter marks.
rMailOntvanger Klant(int nummer, const QString& naam, const QString& email) {
  return {1, nummer, naam, email};
}
// Builds a recipient typed in by hand: -1 stands where a customer number would be, and the address
// doubles as the name. The planner is expected to drop such a name from the mail header.
rMailOntvanger Los(const QString& email) {
  return {0, -1, email, email};
}
QStringList Adressen(const QList<rMailAdres>& lijst) {
  QStringList uit;
  for (const rMailAdres& a : lijst)
    uit << a.adres;
  return uit;
}

// Three To rows and one CC row must give one pass of three mails. The CC address therefore
// receives three copies, one per customer, and no separate mail.
TEST(MailVersturen, ASingleCcGoesOnEveryToMailAndHasNoPassOfItsOwn) {
  const QList<rMailPas> passen =
      MailPassenPlannen({Klant(1, "A", "a@x.nl"), Klant(2, "B", "b@x.nl"), Klant(3, "C", "c@x.nl")},
                        {Los(QStringLiteral("boekhouding@winkel.nl"))}, {});
  // The size checks are ASSERTs because the lines after them index into the lists; going on after
  // a wrong size could read past the end.
  ASSERT_EQ(passen.size(), 1);
  ASSERT_EQ(passen[0].mails.size(), 3);
  EXPECT_EQ(passen[0].rijen, 3);
  for (const rMailPasMail& m : passen[0].mails) {
    EXPECT_EQ(Adressen(m.kop.cc), QStringList{QStringLiteral("boekhouding@winkel.nl")});
    EXPECT_TRUE(m.kop.bcc.isEmpty());
    EXPECT_EQ(m.kop.aan.size(), 1);
  }
  // A planned mail holds both the header and the recipient row it came from. The two must stay in
  // step, or customer 2 would get the text merged for another.
  EXPECT_EQ(passen[0].mails[1].kop.aan[0].naam, QStringLiteral("B"));
  EXPECT_EQ(passen[0].mails[1].ontvanger.nummer, 2);
}

// Two CC rows are too many to ride along, so the plan is three To mails followed by two CC mails.
// The single BCC goes on the three To mails only, which keeps it from getting five copies.
TEST(MailVersturen, TwoCcRowsHaveTheirOwnPassAndASingleBccRidesAlong) {
  const QList<rMailPas> passen = MailPassenPlannen(
      {Klant(1, "A", "a@x.nl"), Klant(2, "B", "b@x.nl"), Klant(3, "C", "c@x.nl")},
      {Los(QStringLiteral("cc1@x.nl")), Los(QStringLiteral("cc2@x.nl"))}, {Los(QStringLiteral("bcc@x.nl"))});
  ASSERT_EQ(passen.size(), 2);
  ASSERT_EQ(passen[0].mails.size(), 3);
  for (const rMailPasMail& m : passen[0].mails) {
    EXPECT_TRUE(m.kop.cc.isEmpty());
    EXPECT_EQ(Adressen(m.kop.bcc), QStringList{QStringLiteral("bcc@x.nl")});
  }
  ASSERT_EQ(passen[1].mails.size(), 2);
  for (const rMailPasMail& m : passen[1].mails) {
    EXPECT_TRUE(m.kop.aan.isEmpty()) << "a CC mail has no To";
    EXPECT_EQ(m.kop.cc.size(), 1);
    EXPECT_TRUE(m.kop.bcc.isEmpty());
  }
  EXPECT_EQ(passen[1].mails[1].kop.cc[0].adres, QStringLiteral("cc2@x.nl"));
  // A loose row's name is its address: the mail names nobody.
  EXPECT_TRUE(passen[1].mails[1].kop.cc[0].naam.isEmpty());
}

// An empty address and one of only spaces both count as no address. Of the three To rows only B
// yields a mail, yet rijen stays 3.
TEST(MailVersturen, RowsWithoutAddressAreKeptButNeverMailed) {
  const QList<rMailPas> passen = MailPassenPlannen({Klant(1, "A", ""), Klant(2, "B", "b@x.nl"), Klant(3, "C", "  ")},
                                                   {Los(QString())}, {Los(QStringLiteral("x@y.nl")), Los("")});
  // The CC row without address gets no pass, which leaves To and BCC. Whether a BCC is single is
  // decided by its rows, not its usable addresses: two rows, one of them empty, still make a pass
  // of their own with one mail.
  ASSERT_EQ(passen.size(), 2);
  EXPECT_EQ(passen[0].rijen, 3) << "the progress counts the table's rows";
  ASSERT_EQ(passen[0].mails.size(), 1);
  EXPECT_TRUE(passen[0].mails[0].kop.cc.isEmpty()) << "a single CC row without address is no CC";
  EXPECT_TRUE(passen[0].mails[0].kop.bcc.isEmpty()) << "two BCC rows: no single BCC";
  ASSERT_EQ(passen[1].mails.size(), 1);
  EXPECT_EQ(Adressen(passen[1].mails[0].kop.bcc), QStringList{QStringLiteral("x@y.nl")});
  EXPECT_TRUE(MailPassenPlannen({}, {}, {}).isEmpty());
}

TEST(MailVersturen, TheSupplierPromptSeparatesOnSpacesCommasSemicolonsAndSlashes) {
  // The doubled backslash is one backslash in the input, so that separator is covered too.
  // Neighbouring separators such as a semicolon and a space must not leave empty entries between
  // the addresses.
  EXPECT_EQ(AdressenUitInvoer(QStringLiteral("a@b.nl; c@d.nl, e@f.nl / g@h.nl\\i@j.nl")),
            (QStringList{"a@b.nl", "c@d.nl", "e@f.nl", "g@h.nl", "i@j.nl"}));
  // A hyphen belongs to the address and may not split it.
  EXPECT_EQ(AdressenUitInvoer(QStringLiteral("a-b@c.nl")), QStringList{QStringLiteral("a-b@c.nl")});
  EXPECT_TRUE(AdressenUitInvoer(QString()).isEmpty());
  EXPECT_TRUE(AdressenUitInvoer(QStringLiteral(" ;, ")).isEmpty());
}

// Opening with WriteOnly empties an existing file, so a second call replaces the content. The
// ASSERT makes the function return void, and its failure leaves only this helper; the calling test
// goes on.
void Schrijf(const QString& pad, const QByteArray& bytes) {
  QFile f(pad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << pad.toStdString();
  f.write(bytes);
}
// An unreadable file gives the same empty result as an empty one, so a comparison proves that the
// file exists only when the expected bytes are not empty.
QByteArray Lees(const QString& pad) {
  QFile f(pad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Two files with the same name from different folders, and one of them chosen twice, must end up
// as separate copies in one folder.
TEST(MailVersturen, AttachmentsAreCopiesUnderFreeNames) {
  QTemporaryDir bron;
  ASSERT_TRUE(bron.isValid());
  ASSERT_TRUE(QDir(bron.path()).mkpath(QStringLiteral("a")));
  ASSERT_TRUE(QDir(bron.path()).mkpath(QStringLiteral("b")));
  const QString een = bron.filePath(QStringLiteral("a/offerte.pdf"));
  const QString twee = bron.filePath(QStringLiteral("b/offerte.pdf"));
  Schrijf(een, "een");
  Schrijf(twee, "twee");
  // An empty file is a valid attachment, and its name brings in spaces and an accented letter that
  // must survive the copying.
  const QString leeg = bron.filePath(QStringLiteral("lege café lijst.txt"));
  Schrijf(leeg, QByteArray());

  TMailBijlagen bijlagen;
  ASSERT_TRUE(bijlagen.Toevoegen(een));
  ASSERT_TRUE(bijlagen.Toevoegen(twee));
  ASSERT_TRUE(bijlagen.Toevoegen(een));
  ASSERT_TRUE(bijlagen.Toevoegen(leeg));
  QString fout;
  // A missing file and a folder are both refused. Neither may leave an entry behind, which is why
  // the list still counts four afterwards.
  EXPECT_FALSE(bijlagen.Toevoegen(bron.filePath(QStringLiteral("weg.pdf")), &fout));
  EXPECT_TRUE(fout.contains(QLatin1String("weg.pdf"))) << fout.toStdString();
  EXPECT_FALSE(bijlagen.Toevoegen(bron.filePath(QStringLiteral("a"))));
  ASSERT_EQ(bijlagen.Lijst().size(), 4);
  QStringList kopieen, namen;
  for (const auto& b : bijlagen.Lijst()) {
    kopieen << QFileInfo(b.pad).fileName();
    namen << b.naam;
    EXPECT_EQ(QFileInfo(b.pad).absolutePath(), QFileInfo(bijlagen.Map()).absoluteFilePath());
  }
  // Only the copy on disk gets a number in its name. The naam field keeps the name of the chosen
  // file, so three entries can all be called offerte.pdf.
  EXPECT_EQ(kopieen, (QStringList{"offerte.pdf", "offerte (1).pdf", "offerte (2).pdf", "lege café lijst.txt"}));
  EXPECT_EQ(namen, (QStringList{"offerte.pdf", "offerte.pdf", "offerte.pdf", "lege café lijst.txt"}));
  // Later changes to the chosen file do not reach the mail.
  Schrijf(een, "gewijzigd");
  EXPECT_EQ(Lees(bijlagen.Lijst()[0].pad), "een");
  EXPECT_EQ(Lees(bijlagen.Lijst()[1].pad), "twee");
  EXPECT_EQ(bijlagen.Lijst()[3].naam, QStringLiteral("lege café lijst.txt"));
  // Removed, the copy goes too, and its free name can be drawn again.
  const QString tweede = bijlagen.Lijst()[1].pad;
  // The entry leaves the list together with its file, so the path was saved beforehand. The first
  // copy still holds the plain name and the third holds (2), which makes (1) the first free name
  // for the next addition, placed at the end.
  bijlagen.Verwijderen(1);
  EXPECT_FALSE(QFileInfo::exists(tweede));
  ASSERT_TRUE(bijlagen.Toevoegen(twee));
  EXPECT_EQ(QFileInfo(bijlagen.Lijst().last().pad).fileName(), QStringLiteral("offerte (1).pdf"));
}

// An engine of the test: it records every call and refuses what it is told.
class TOpnameEngine : public IMailEngine {
 public:
  // One mail as the engine received it. The two picture lists run in parallel: the bytes at an
  // index belong to the name at the same index.
  struct rMail {
    rMailKop kop;
    rMailInhoud inhoud;
    QStringList afbeeldingen;
    QList<QByteArray> afbeeldingBytes;
  };
  QList<rMail> verzonden;
  QList<int> passen;
  QString startFout;
  // A mail with this address among its To, CC or BCC is refused by MailVersturen. Other mails of
  // the same run are unaffected.
  QString weigerAdres;
  bool gestart = false, beeindigd = false;

  bool Starten(IMailVoortgang&, IMailKlok&, QString& fout) override {
    if (!startFout.isEmpty()) {
      fout = startFout;
      return false;
    }
    gestart = true;
    return true;
  }
  void PasBegint(int rijen) override { passen << rijen; }
  // Starts from an empty record. Without the reset, pictures of the previous mail, also of a
  // refused one, would stay in the list and the content ids would count on.
  bool MailBeginnen(const rMailKop& kop, QString&) override {
    huidig = {};
    huidig.kop = kop;
    return true;
  }
  // Reads the picture during the call, so the record does not depend on how long the file exists.
  // The id follows the number of pictures in this mail: the first is cid-1 in every mail.
  QString AfbeeldingAanbieden(const QString& pad, const QString& naam) override {
    huidig.afbeeldingen << naam;
    huidig.afbeeldingBytes << Lees(pad);
    return QStringLiteral("cid-") + QString::number(huidig.afbeeldingen.size());
  }
  // The refusal is decided before the mail is added to verzonden, so that list holds accepted
  // mails only.
  bool MailVersturen(const rMailInhoud& inhoud, QString& fout) override {
    huidig.inhoud = inhoud;
    for (const auto* lijst : {&huidig.kop.aan, &huidig.kop.cc, &huidig.kop.bcc})
      for (const rMailAdres& a : *lijst)
        if (a.adres == weigerAdres) {
          // The text has the form of an SMTP server's refusal, because the tests check that the
          // reason reaches the result and the closing report.
          fout = QStringLiteral("550 5.1.1 <") + a.adres + QStringLiteral(">: Recipient address rejected");
          return false;
        }
    // What the engine reads of a file, it reads while sending.
    for (const auto& b : inhoud.bijlagen)
      EXPECT_TRUE(QFileInfo(b.pad).isFile()) << b.pad.toStdString();
    verzonden << huidig;
    return true;
  }
  void Beeindigen() override { beeindigd = true; }

 private:
  // The mail being built, from MailBeginnen until MailVersturen copies it into verzonden.
  rMail huidig;
};

// Shows nothing and never asks to stop, so a run ends only when its mails are done or its start
// fails.
class TStilleVoortgang : public IMailVoortgang {
 public:
  void Tekst(const QString&, const QString&) override {}
  void Procent(int) override {}
  bool Gestopt() override { return false; }
};
class TTelKlok : public IMailKlok {
 public:
  // Adds up the requested pauses instead of sleeping, so a pause between mails costs the test no
  // time.
  void Wachten(int ms) override { totaal += ms; }
  int totaal = 0;
};

class MailVersturenRun : public test::TDataModTest {
 protected:
  int NieuweKlant(const QString& bedrijf, const QString& email, bool nieuwsbrief = false) {
    Db().Execute(QStringLiteral("INSERT INTO Klanten (Bedrijfsnaam, EMail, nieuwsbriefselectie) VALUES (?, ?, ?)"),
                 {bedrijf, email, nieuwsbrief});
    // The highest number is that of the row just inserted, as long as numbers rise and nothing
    // else adds customers in between.
    return static_cast<int>(Waarde(QStringLiteral("SELECT MAX(Nummer) FROM Klanten")).ToInt64());
  }
  QStringList Contactmomenten(int klant) {
    QStringList uit;
    // Code is compared as text, so the customer number is converted. Sorting on Nummer makes the
    // order predictable for the tests that compare whole lists.
    const TDbResult r = Db().Execute(
        QStringLiteral("SELECT Beschrijving FROM Bestanden WHERE DataSource = ? AND Code = ? ORDER BY Nummer"),
        {static_cast<int>(dsKlanten), QString::number(klant)});
    for (const TDbRow& rij : r.rows)
      uit << rij[0].ToText();
    return uit;
  }
  bool Gemarkeerd(int klant) {
    return Waarde(QStringLiteral("SELECT nieuwsbriefselectie FROM Klanten WHERE Nummer = ?"), {klant}).ToBool();
  }

  TOpnameEngine engine;
  test::TVertaling vertaling;
  TStilleVoortgang voortgang;
  TTelKlok klok;
};

TEST_P(MailVersturenRun, EachCustomerGetsItsOwnMergedMailAndItsContactMoments) {
  // The ampersand shows that a plain text body takes the name as it is; the HTML test below
  // expects it escaped.
  const int a = NieuweKlant(QStringLiteral("Bakker & Zn"), QStringLiteral("bakker@x.nl"));
  const int b = NieuweKlant(QStringLiteral("Slager"), QStringLiteral("slager@x.nl"));
  const int c = NieuweKlant(QStringLiteral("Visser"), QStringLiteral("visser@x.nl"));
  QTemporaryDir bron;
  const QString pdf = bron.filePath(QStringLiteral("factuur.pdf"));
  Schrijf(pdf, "%PDF-1.4 test");
  TMailBijlagen bijlagen;
  ASSERT_TRUE(bijlagen.Toevoegen(pdf));

  rMailOpdracht opdracht;
  for (int k : {a, b, c}) {
    rMailOntvanger o;
    ASSERT_TRUE(KlantOntvanger(k, ketStandard, o));
    opdracht.aan << o;
  }
  opdracht.cc << Los(QStringLiteral("kopie@winkel.nl"));
  opdracht.onderwerp = QStringLiteral("Uw factuur");
  // In the text itself the field is enclosed in single backslashes. It is replaced anew for each
  // recipient, so the first mail reads Bakker & Zn and the third Visser.
  opdracht.platteTekst = QStringLiteral("Beste \\Cust:[CustCompanyname]\\,\nbijgaand de factuur.");
  opdracht.bijlagen = bijlagen.Lijst();
  const rMailUitkomst uit = MailRunUitvoeren(opdracht, engine, voortgang, klok);
  ASSERT_TRUE(uit.gestart);
  EXPECT_TRUE(engine.beeindigd);
  EXPECT_EQ(uit.verzonden, 3);
  EXPECT_TRUE(uit.mislukt.isEmpty());
  ASSERT_EQ(engine.verzonden.size(), 3);
  // One pass of three rows: the single CC adds no pass, otherwise a second number would be
  // recorded here.
  EXPECT_EQ(engine.passen, QList<int>{3});
  EXPECT_EQ(engine.verzonden[0].inhoud.tekst, QStringLiteral("Beste Bakker & Zn,\nbijgaand de factuur."));
  EXPECT_EQ(engine.verzonden[2].inhoud.tekst, QStringLiteral("Beste Visser,\nbijgaand de factuur."));
  EXPECT_FALSE(engine.verzonden[0].inhoud.html);
  for (const auto& m : engine.verzonden) {
    EXPECT_EQ(Adressen(m.kop.cc), QStringList{QStringLiteral("kopie@winkel.nl")});
    ASSERT_EQ(m.inhoud.bijlagen.size(), 1);
    EXPECT_EQ(m.inhoud.bijlagen[0].naam, QStringLiteral("factuur.pdf"));
  }
  EXPECT_EQ(engine.verzonden[1].kop.aan[0].naam, QStringLiteral("Slager"));
  for (int k : {a, b, c})
    EXPECT_EQ(Contactmomenten(k), (QStringList{QStringLiteral("E-mailbericht: Uw factuur"),
                                               QStringLiteral("E-mailbericht (Bijlage): Uw factuur (factuur.pdf)")}));
  // The saved bodies went once they were archived.
  EXPECT_TRUE(QDir(QDir(GeefAdminTempMap()).filePath(QStringLiteral("brmail")))
                  .entryList(QDir::Files | QDir::NoDotAndDotDot)
                  .isEmpty());
}

TEST_P(MailVersturenRun, AFailedRecipientEndsOnlyItsOwnMailAndIsReported) {
  const int a = NieuweKlant(QStringLiteral("Een"), QStringLiteral("een@x.nl"), true);
  const int b = NieuweKlant(QStringLiteral("Twee"), QStringLiteral("weiger@x.nl"), true);
  const int c = NieuweKlant(QStringLiteral("Drie"), QStringLiteral("drie@x.nl"), true);
  // This customer is marked but not among the recipients. Its mark must survive, which shows that
  // marks are cleared per mail sent and not for the whole table.
  const int d = NieuweKlant(QStringLiteral("Niet gekozen"), QStringLiteral("vier@x.nl"), true);
  engine.weigerAdres = QStringLiteral("weiger@x.nl");
  rMailOpdracht opdracht;
  opdracht.aan = {Klant(a, "Een", "een@x.nl"), Klant(b, "Twee", "weiger@x.nl"), Klant(c, "Drie", "drie@x.nl")};
  opdracht.onderwerp = QStringLiteral("Nieuwsbrief");
  opdracht.platteTekst = QStringLiteral("Hallo");
  opdracht.nieuwsbrief = true;
  opdracht.bijlageArchiveren = false;
  const rMailUitkomst uit = MailRunUitvoeren(opdracht, engine, voortgang, klok);
  // The refused address is the second of three, so a count of 2 proves that the run went on after
  // the failure.
  EXPECT_EQ(uit.verzonden, 2);
  ASSERT_EQ(uit.mislukt.size(), 1);
  EXPECT_EQ(uit.mislukt[0].adres, QStringLiteral("weiger@x.nl"));
  EXPECT_EQ(uit.mislukt[0].naam, QStringLiteral("Twee"));
  EXPECT_TRUE(uit.mislukt[0].reden.startsWith(QLatin1String("550"))) << uit.mislukt[0].reden.toStdString();
  EXPECT_FALSE(Gemarkeerd(a));
  EXPECT_TRUE(Gemarkeerd(b)) << "the one that did not get it keeps its mark";
  EXPECT_FALSE(Gemarkeerd(c));
  EXPECT_TRUE(Gemarkeerd(d));
  EXPECT_EQ(Contactmomenten(a), QStringList{QStringLiteral("E-mailbericht: Nieuwsbrief")});
  EXPECT_TRUE(Contactmomenten(b).isEmpty());

  // The closing report names the recipient and its reason.
  scope->AnswerButton(100);
  // The answer is set before this call because the report asks for one while it runs. Its line is
  // made of the name, the address and the reason from uit.mislukt.
  MisluktRapporteren(QStringLiteral("E-mailbericht versturen"), uit);
  ASSERT_EQ(scope->MessageNumbers(), QStringList{QStringLiteral("32500")});
  EXPECT_TRUE(scope->Dialogs().last().content.contains(QLatin1String("Twee <weiger@x.nl>: 550")))
      << scope->Dialogs().last().content.toStdString();
}

TEST_P(MailVersturenRun, ARunThatCannotStartSendsAndArchivesNothing) {
  const int a = NieuweKlant(QStringLiteral("Een"), QStringLiteral("een@x.nl"), true);
  engine.startFout = QStringLiteral("535 5.7.8 Authentication credentials invalid");
  rMailOpdracht opdracht;
  opdracht.aan = {Klant(a, "Een", "een@x.nl")};
  opdracht.nieuwsbrief = true;
  const rMailUitkomst uit = MailRunUitvoeren(opdracht, engine, voortgang, klok);
  EXPECT_FALSE(uit.gestart);
  // The engine's reason comes back unchanged. The newsletter option is on, yet the mark stays,
  // since nobody received anything.
  EXPECT_EQ(uit.startFout, engine.startFout);
  EXPECT_TRUE(engine.verzonden.isEmpty());
  EXPECT_TRUE(Contactmomenten(a).isEmpty());
  EXPECT_TRUE(Gemarkeerd(a));
}

TEST_P(MailVersturenRun, SalesDocumentsAndSuppliersLeaveTheNewsletterMarksAlone) {
  const int a = NieuweKlant(QStringLiteral("Een"), QStringLiteral("een@x.nl"), true);
  rMailOpdracht opdracht;
  opdracht.aan = {Klant(a, "Een", "een@x.nl")};
  opdracht.nieuwsbrief = true;
  opdracht.archiveren = false;
  opdracht.mailType = mtVerkoopdocumenten;
  // The count belongs to one run: the second run also gives 1, although the same engine has
  // recorded two mails by then.
  EXPECT_EQ(MailRunUitvoeren(opdracht, engine, voortgang, klok).verzonden, 1);
  EXPECT_TRUE(Gemarkeerd(a));
  // The type goes back to general so that in the second run only the supplier flag can be what
  // protects the mark.
  opdracht.mailType = mtAlgemeen;
  opdracht.voorLeveranciers = true;
  EXPECT_EQ(MailRunUitvoeren(opdracht, engine, voortgang, klok).verzonden, 1);
  EXPECT_TRUE(Gemarkeerd(a));
  EXPECT_TRUE(Contactmomenten(a).isEmpty()) << "archiving was off";
}

TEST_P(MailVersturenRun, TheNewsletterQuestionGivesTheMarkedCustomersOrClearsEveryMark) {
  const int a = NieuweKlant(QStringLiteral("Een"), QStringLiteral("een@x.nl"), true);
  // A marked customer without a company name still counts and is still returned, with its address.
  const int b = NieuweKlant(QString(), QStringLiteral("twee@x.nl"), true);
  NieuweKlant(QStringLiteral("Drie"), QStringLiteral("drie@x.nl"), false);
  EXPECT_EQ(NieuwsbriefAantal(), 2);
  scope->AnswerButton(100);
  const QList<rMailOntvanger> leden = NieuwsbriefVragen(QStringLiteral("titel"));
  ASSERT_EQ(scope->MessageNumbers(), QStringList{QStringLiteral("30800")});
  // Button 100 returns the marked customers, without the third one, and leaves their marks in
  // place.
  ASSERT_EQ(leden.size(), 2);
  EXPECT_EQ(leden[0].nummer, a);
  EXPECT_EQ(leden[0].naam, QStringLiteral("Een"));
  EXPECT_EQ(leden[1].nummer, b);
  EXPECT_EQ(leden[1].email, QStringLiteral("twee@x.nl"));
  EXPECT_TRUE(Gemarkeerd(a));

  // Button 101 returns nobody and clears the marks, so the count drops from 2 to 0.
  scope->AnswerButton(101);
  EXPECT_TRUE(NieuwsbriefVragen(QStringLiteral("titel")).isEmpty());
  EXPECT_EQ(NieuwsbriefAantal(), 0);
  EXPECT_FALSE(Gemarkeerd(b));
  // Nothing marked: no question at all.
  EXPECT_TRUE(NieuwsbriefVragen(QStringLiteral("titel")).isEmpty());
  // The message list grows over the whole test. Three calls with two messages show that the last
  // call asked nothing.
  EXPECT_EQ(scope->MessageNumbers().size(), 2);
}

TEST_P(MailVersturenRun, AnHtmlBodyIsBuiltForEveryRecipientWithItsPicturesOffered) {
  // Both names hold characters with a meaning in HTML. Merged in unescaped, the first would become
  // a tag in the mail.
  const int a = NieuweKlant(QStringLiteral("<script>"), QStringLiteral("een@x.nl"));
  const int b = NieuweKlant(QStringLiteral("a & b"), QStringLiteral("twee@x.nl"));
  TRichDocument doc;
  QTextCursor c(&doc.Doc());
  c.insertText(QStringLiteral("Beste \\Cust:[CustCompanyname]\\ "));
  const QByteArray png = test::PngBytes(6, 6, Qt::blue);
  QTextImageFormat plaatje;
  // The picture must be in the document before the format can refer to it, because AddPicture
  // returns the name that links the two.
  plaatje.setName(doc.AddPicture(png, tPictureKind::pkPng));
  c.insertImage(plaatje);
  rMailOpdracht opdracht;
  opdracht.aan = {Klant(a, "<script>", "een@x.nl"), Klant(b, "a & b", "twee@x.nl")};
  opdracht.onderwerp = QStringLiteral("Aanbieding");
  opdracht.html = true;
  // The order holds only a pointer, so the document has to live until the run has finished.
  opdracht.opgemaakt = &doc;
  opdracht.archiveren = true;
  ASSERT_EQ(MailRunUitvoeren(opdracht, engine, voortgang, klok).verzonden, 2);
  ASSERT_EQ(engine.verzonden.size(), 2);
  for (const auto& m : engine.verzonden) {
    EXPECT_TRUE(m.inhoud.html);
    // One picture in each record, and cid-1 in both bodies, means the picture is offered again for
    // the second mail rather than reused from the first.
    ASSERT_EQ(m.afbeeldingen.size(), 1) << "each body offers its own picture";
    EXPECT_EQ(m.afbeeldingBytes[0], png);
    EXPECT_TRUE(m.inhoud.tekst.contains(QLatin1String("src=\"cid:cid-1\"")));
  }
  EXPECT_TRUE(engine.verzonden[0].inhoud.tekst.contains(QLatin1String("Beste &lt;script&gt; ")));
  EXPECT_FALSE(engine.verzonden[0].inhoud.tekst.contains(QLatin1String("<script>")));
  EXPECT_TRUE(engine.verzonden[1].inhoud.tekst.contains(QLatin1String("Beste a &amp; b ")));
  // The inline picture is part of the body and gives no contact moment of its own, unlike an
  // attached file.
  EXPECT_EQ(Contactmomenten(a), QStringList{QStringLiteral("E-mailbericht: Aanbieding")});
}

// Runs each TEST_P of this fixture once on SQLite and once on PostgreSQL. The plain TEST cases
// above do not use the fixture's database and run once.
INSTANTIATE_TEST_SUITE_P(Engines, MailVersturenRun, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
