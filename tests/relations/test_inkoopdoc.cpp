// Purchase documents, production lists and posted forms: filled as the
// purchase run and the picklist window fill them, merged into templates of
// the test's own, and what comes out read back as text.
#include "data/administrations/U_Archief.h"
#include "data/administrations/U_Mappen.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_files.h"
#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_Rtf.h"
#include "relations/D_MailVersturen.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_DataMod_Print_Inkoop.h"
#include "support/U_TestCups.h"
#include "support/U_TestDesktop.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestLibreOffice.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_DataModRtfBureaublad.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// The merged document's text as the program's own reader sees it.
QString Tekst(const QString& pad) {
  // Trouble comes back as a marker text, so a failed check prints the cause. A check that some
  // text is absent would also pass on such a marker, so pair it with one for text that must be
  // present.
  QFile f(pad);
  if (!f.open(QIODevice::ReadOnly))
    return QStringLiteral("<missing %1>").arg(pad);
  TRichDocument doc;
  if (!ReadRtf(f.readAll(), doc))
    return QStringLiteral("<no rtf>");
  return doc.Doc().toPlainText();
}

// Looks in subfolders too, and a folder that doesn't exist gives an empty list. The order of the
// files is not defined.
QStringList BestandenOnder(const QString& map) {
  QStringList b;
  QDirIterator it(map, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext())
    b << it.next();
  return b;
}

class InkoopdocTest : public test::TDataModRtfBureaubladTest {
 protected:
  // A fatal failure in the base only ends the base's own SetUp, so it is tested for here before
  // going on. The hook then notes each pause that is asked for, which lets the tests check the
  // time between copies.
  void SetUp() override {
    test::TDataModRtfBureaubladTest::SetUp();
    if (HasFatalFailure())
      return;
    TDataMod_Print::TestHook().opWachten = [this](int ms) { pauzes << ms; };
  }
  // The hook is reached through the class and not through one data module, and it holds this
  // fixture's pointer. It must be cleared before the fixture goes, or a later wait would write
  // into a dead object.
  void TearDown() override {
    TDataMod_Print::TestHook().opWachten = {};
    test::TDataModRtfBureaubladTest::TearDown();
  }
  // Gives back the full path, ready to be handed over as a base document. The bytes are written as
  // given, so the caller supplies valid RTF.
  QString Sjabloon(const QString& naam, const QByteArray& rtf) {
    const QString pad = admin.Folder() + QLatin1Char('/') + naam;
    test::WriteFile(pad, rtf);
    return pad;
  }
  QString InkoopSjabloon() {
    return Sjabloon(QStringLiteral("inkoop.rtf"),
                    QByteArrayLiteral(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 )"
                                      R"(Order \\Purc:[PurcNumber]\\ aan \\Purc:[SupCompanyname]\\\par )"
                                      R"(\\scan(Purclines)\\\\Purclines:[Number]\\ x \\Purclines:[Name]\\ )"
                                      R"(\\Purclines:[Amountexvat]\\\par\\endscan\\)"
                                      R"(BTW[\\scan(Purcvat)\\\\Purcvat:[Amount]\\\\endscan\\]\par )"
                                      R"(Totaal \\Purc:[PurcTotalamountexvat]\\ korting \\Purc:[Discount]\\\par })"));
  }
  // The order matters: the header is filled while it is still being edited, then posted, and the
  // lines follow and take its number. The header stays current, and that is the one PrintPurc
  // merges.
  void Inkooporder(TDataMod_Print& dm, const QString& sjabloon, int kopieen) {
    dm.PurcBestandenOpenen();
    dm.NieuwePurc(sjabloon, kopieen);
    rPurcgegevens g;
    // Braces and the backslash are RTF syntax. They only come out as typed when the merge escapes
    // them.
    g.SupCompanyname = QStringLiteral("Groothandel {Noord} \\ B.V.");
    g.PurcNumber = QStringLiteral("IO-2024-17");
    g.PurcTotalamountexvat = QStringLiteral("1.234,50");
    g.Discount = true;
    dm.PurcgegevensToekennen(g);
    dm.Purc.Post();
    for (const auto& [aantal, naam, bedrag] :
         {std::tuple{"12", "Bloem tarwe 25 kg", "300,00"}, std::tuple{"3", "Gist 500 g", "14,50"}}) {
      // A fresh record for each line, so that no value of the first line carries over into the
      // second.
      rPurcline r;
      r.Number = QLatin1String(aantal);
      r.DeName = QLatin1String(naam);
      r.Amountexvat = QLatin1String(bedrag);
      dm.NieuwePurcline(r);
    }
  }
  // Milliseconds, in the order asked for. Each test gets a new fixture and so starts with an empty
  // list.
  QList<int> pauzes;
};

TEST_P(InkoopdocTest, HeadersTakeTheLowestFreeNumberOfTheRun) {
  TDataMod_Print dm;
  dm.PurcBestandenOpenen();
  // No header has been made yet, hence no number.
  EXPECT_EQ(dm.Purcrecnr, -1);
  dm.NieuwePurc(QStringLiteral("[admin_path]inkoop.rtf"), 2);
  EXPECT_EQ(dm.Purcrecnr, 0);
  // The folder macro is already expanded when the header is made, so the field holds a real path
  // and not the macro.
  EXPECT_EQ(dm.Purc.FieldByName(QStringLiteral("Basisdocument")).AsString(),
            ExpandCompanyFolderMacro(QStringLiteral("[admin_path]inkoop.rtf")));
  EXPECT_FALSE(dm.Purc.FieldByName(QStringLiteral("Basisdocument")).AsString().contains(QLatin1String("[admin_path]")));
  dm.Purc.Post();
  dm.DeletePurc();
  dm.NieuwePurc(QString(), 1);
  EXPECT_EQ(dm.Purcrecnr, 0) << "after a delete the number is free again";
  dm.Purc.Post();
  // Posted one after the other, these headers take 1 and 2 next to the existing 0.
  dm.NieuwePurc(QString(), 1);
  dm.Purc.Post();
  dm.NieuwePurc(QString(), 1);
  dm.Purc.Post();
  EXPECT_EQ(dm.Purcrecnr, 2);
  // Headers 0 and 2 left: the next is 1.
  ASSERT_TRUE(dm.Purc.Locate(QStringLiteral("Purchasenr"), {1}));
  dm.Purc.Delete();
  dm.NieuwePurc(QString(), 1);
  EXPECT_EQ(dm.Purcrecnr, 1);
  // Drops the header still being filled. Number 1 was never posted, so only 0 and 2 remain.
  dm.AnnuleerPurc();
  EXPECT_EQ(dm.Purc.RecordCount(), 2);
  dm.PurcBestandenSluiten();
  EXPECT_FALSE(dm.Purc.Active());
}

TEST_P(InkoopdocTest, FillingAHeaderThatIsNotBeingEditedSaysSoAndFillsNothing) {
  TDataMod_Print dm;
  dm.PurcBestandenOpenen();
  dm.NieuwePurc(QString(), 1);
  // Posting ends the editing, which is the state that PurcgegevensToekennen refuses.
  dm.Purc.Post();
  rPurcgegevens g;
  g.SupCompanyname = QStringLiteral("Niet gezet");
  // The answer is set beforehand because the message appears inside the call that follows.
  scope->AnswerButton(1);
  dm.PurcgegevensToekennen(g);
  // An assert, because last() may not be called on an empty list.
  ASSERT_FALSE(scope->Dialogs().isEmpty());
  EXPECT_EQ(scope->Dialogs().last().instruction, QStringLiteral("Error in procedure \"PurcgegevensToekennen\""));
  EXPECT_EQ(dm.Purc.FieldByName(QStringLiteral("SupCompanyname")).AsString(), QString());
}

TEST_P(InkoopdocTest, LinesCarryTheirHeadersNumberAndTheirExtraLineFlag) {
  TDataMod_Print dm;
  dm.PurcBestandenOpenen();
  dm.NieuwePurc(QString(), 1);
  dm.Purc.Post();
  rPurcline r;
  r.DeName = QStringLiteral("Suiker");
  r.Extraline = QStringLiteral("Levering vóór 8 uur");
  dm.NieuwePurcline(r);
  r.DeName = QStringLiteral("Zout");
  // The record is reused for the second line, so the extra text has to be emptied or the flag
  // would be true again.
  r.Extraline.clear();
  dm.NieuwePurcline(r);
  ASSERT_EQ(dm.Purclines.RecordCount(), 2);
  dm.Purclines.First();
  // Headers count from 0 and lines from 1: both lines belong to header 0 and are numbered 1 and 2.
  EXPECT_EQ(dm.Purclines.FieldByName(QStringLiteral("Purcnr")).AsInteger(), 0);
  EXPECT_EQ(dm.Purclines.FieldByName(QStringLiteral("Purclinenr")).AsInteger(), 1);
  EXPECT_TRUE(dm.Purclines.FieldByName(QStringLiteral("ExtralineNotEmpty")).AsBoolean());
  dm.Purclines.Next();
  EXPECT_EQ(dm.Purclines.FieldByName(QStringLiteral("Purclinenr")).AsInteger(), 2);
  EXPECT_FALSE(dm.Purclines.FieldByName(QStringLiteral("ExtralineNotEmpty")).AsBoolean());
}

TEST_P(InkoopdocTest, AMissingTemplateMakesNothingAndSaysWhich) {
  TDataMod_Print dm;
  // The order itself is complete, so the template that isn't there is the only reason for
  // PrintPurc to fail.
  Inkooporder(dm, admin.Folder() + QStringLiteral("/bestaat-niet.rtf"), 1);
  scope->AnswerButton(1);
  EXPECT_FALSE(dm.PrintPurc(atAfdrukvoorbeeld, itLijstVanBestelling, 8, 3, 55));
  EXPECT_TRUE(scope->Shown(5002));
  EXPECT_TRUE(BestandenOnder(GeefArchiefMapInkoop(itLijstVanBestelling, 8, 3)).isEmpty());
  // The filter on the current header must also be gone after a failure, or later work on Purc
  // would see only that header.
  EXPECT_FALSE(dm.Purc.Filtered());
}

TEST_P(InkoopdocTest, ThePrinterOfEachPurchaseKindIsItsSetting) {
  TDataMod_Print dm;
  SetCommon_Purchase_Quotation_Printer(QStringLiteral("Offertes"));
  SetCommon_Purchase_Order_Printer(QStringLiteral("Orders"));
  SetCommon_Purchase_List_Printer(QStringLiteral("Lijsten"));
  EXPECT_EQ(dm.PrinterVoorInkoopdocument(itPrijsofferte), QStringLiteral("Offertes"));
  EXPECT_EQ(dm.PrinterVoorInkoopdocument(itOrderbevestiging), QStringLiteral("Orders"));
  EXPECT_EQ(dm.PrinterVoorInkoopdocument(itLijstVanBestelling), QStringLiteral("Lijsten"));
  // A value outside the three kinds gives an empty printer name.
  EXPECT_EQ(dm.PrinterVoorInkoopdocument(static_cast<TInkoopdocumentType>(7)), QString());
}

// --- the production list ---

class InkoopdocProductie : public InkoopdocTest {
 protected:
  // The heading comes first in the text, so a test can tell from the output which of the two
  // templates was used. It goes in as raw RTF and everything is written as Latin-1, so keep it to
  // plain characters. The scan over the lines sits inside the one over the groups, which should
  // give each group only its own lines.
  QString ProdSjabloon(const QString& naam, const QString& kop) {
    return Sjabloon(naam, (QStringLiteral(R"({\rtf1\ansi )") + kop +
                           QStringLiteral(R"( \\Prod:[Deliveryday]\\\par )"
                                          R"(\\scan(Prodgroup)\\Groep \\Prodgroup:[Description]\\\par )"
                                          R"(\\scan(Prodlines)\\\\Prodlines:[Number]\\ \\Prodlines:[Name]\\ )"
                                          R"([\\Prodlines:[CustName]\\|\\Prodlines:[Extradescription]\\]\par )"
                                          R"(\\endscan\\\\endscan\\})"))
                              .toLatin1());
  }
  // A line belongs to the group made last before it, so the calls have to stay in this order. Two
  // templates are given: the first for the list itself, the second for the variant with notes,
  // each with its own number of copies.
  void Lijst(TDataMod_Print& dm, int kopieen, int kopieenNotities) {
    dm.ProdOpenFiles();
    dm.ProdNew(ProdSjabloon(QStringLiteral("prod.rtf"), QStringLiteral("Productie")), kopieen,
               ProdSjabloon(QStringLiteral("prodnotes.rtf"), QStringLiteral("Notities")), kopieenNotities,
               QStringLiteral("3-6-2025"), QStringLiteral("dinsdag"), QStringLiteral("2-6-2025"),
               QStringLiteral("16:05"));
    dm.ProdgroupNew(QStringLiteral("Brood"));
    // The empty fifth value is the extra description. Order, debtor and customer are passed all
    // the same, so the tests can show that they are dropped for such a line.
    dm.ProdlinesNew(QStringLiteral("4"), QStringLiteral("Volkoren"), QStringLiteral("st"), QStringLiteral("V1"),
                    QString(), QStringLiteral("O-1"), QStringLiteral("D-9"), QStringLiteral("Jansen"),
                    QStringLiteral("Bakkerij Jansen"));
    dm.ProdgroupNew(QStringLiteral("Gebak"));
    dm.ProdlinesNew(QStringLiteral("1"), QStringLiteral("Taart"), QStringLiteral("st"), QStringLiteral("T1"),
                    QStringLiteral("Tekst: Gefeliciteerd"), QStringLiteral("O-2"), QStringLiteral("D-7"),
                    QStringLiteral("Pietersen"), QStringLiteral("Café Pietersen"));
  }
};

TEST_P(InkoopdocProductie, ALineWithoutExtraDescriptionHasNoCustomer) {
  TDataMod_Print dm;
  Lijst(dm, 1, 1);
  ASSERT_EQ(dm.Prodlines.RecordCount(), 2);
  dm.Prodlines.First();
  EXPECT_FALSE(dm.Prodlines.FieldByName(QStringLiteral("Hasextradescription")).AsBoolean());
  // Lijst did pass O-1, D-9, Jansen and Bakkerij Jansen for this line, so these empty fields are
  // the work of ProdlinesNew.
  for (const char* veld : {"InvOrdercode", "Debtornr", "CustName", "CustCompanyname"})
    EXPECT_EQ(dm.Prodlines.FieldByName(QLatin1String(veld)).AsString(), QString()) << veld;
  dm.Prodlines.Next();
  EXPECT_TRUE(dm.Prodlines.FieldByName(QStringLiteral("Hasextradescription")).AsBoolean());
  EXPECT_EQ(dm.Prodlines.FieldByName(QStringLiteral("CustName")).AsString(), QStringLiteral("Pietersen"));
  EXPECT_EQ(dm.Prodlines.FieldByName(QStringLiteral("CustCompanyname")).AsString(), QStringLiteral("Café Pietersen"));
  EXPECT_EQ(dm.Prodlines.FieldByName(QStringLiteral("Debtornr")).AsString(), QStringLiteral("D-7"));
  // Prodgroup still stands on the group added last, Gebak, which is also the group of the second
  // line.
  EXPECT_EQ(dm.Prodlines.FieldByName(QStringLiteral("Prodgroupnr")).AsInteger(),
            dm.Prodgroup.FieldByName(QStringLiteral("Prodgroupnr")).AsInteger());
}

// --- posted forms ---

TEST_P(InkoopdocTest, PostedFormFieldsComeFromTheNamesOnce) {
  TDataMod_Print dm;
  struct rGeval {
    QString velden;
    QStringList namen;
  };
  // Names are split at the bar and empty ones are skipped, so "a||b" gives a and b. A repeated
  // name counts once whatever its case, and its first spelling stays: the last case keeps Naam and
  // drops naam.
  const QList<rGeval> gevallen = {
      {QStringLiteral("Name|Email|Message"), {"Name", "Email", "Message"}},
      {QString(), {}},
      {QStringLiteral("a||b"), {"a", "b"}},
      {QStringLiteral("Naam|Email|naam|Naam"), {"Naam", "Email"}},
  };
  for (const rGeval& g : gevallen) {
    // All cases share one data module, so each call must also clear away the fields of the
    // previous one.
    dm.PostedForms_Klaarzetten(g.velden);
    EXPECT_EQ(dm.Formfields.FieldNames(), g.namen) << g.velden.toStdString();
    EXPECT_TRUE(dm.Formfields.Active());
    EXPECT_EQ(dm.Formfields.State(), dsInsert) << "one row, being filled";
    for (const QString& naam : g.namen)
      EXPECT_EQ(dm.Formfields.FieldByName(naam).AsString(), QString()) << "empty at first";
  }
}

TEST_P(InkoopdocTest, APreviewIsWrittenIntoThePurchaseArchiveAndOpened) {
  TDataMod_Print dm;
  Inkooporder(dm, InkoopSjabloon(), 1);
  ASSERT_TRUE(dm.PrintPurc(atAfdrukvoorbeeld, itOrderbevestiging, 41, 7, 1017));
  // The folder follows from the same kind and the same two numbers that went to PrintPurc, and the
  // last argument, 1017, starts the file name.
  const QString uit = dm.LaatsteUitvoer();
  EXPECT_TRUE(uit.startsWith(GeefArchiefMapInkoop(itOrderbevestiging, 41, 7))) << uit.toStdString();
  EXPECT_TRUE(QFileInfo(uit).fileName().startsWith(QLatin1String("1017 - "))) << uit.toStdString();
  EXPECT_TRUE(uit.endsWith(QLatin1String(".rtf")));
  const QString tekst = Tekst(uit);
  EXPECT_TRUE(tekst.contains(QStringLiteral("Order IO-2024-17 aan Groothandel {Noord} \\ B.V.")))
      << tekst.toStdString();
  EXPECT_TRUE(tekst.contains(QStringLiteral("12 x Bloem tarwe 25 kg 300,00"))) << tekst.toStdString();
  EXPECT_TRUE(tekst.contains(QStringLiteral("3 x Gist 500 g 14,50"))) << tekst.toStdString();
  // Purcvat has no records, so its scan leaves nothing between the brackets.
  EXPECT_TRUE(tekst.contains(QStringLiteral("BTW[]"))) << "no operation fills Purcvat: " << tekst.toStdString();
  EXPECT_TRUE(tekst.contains(QStringLiteral("Totaal 1.234,50 korting True"))) << tekst.toStdString();
  EXPECT_FALSE(tekst.contains(QLatin1String("\\Purc"))) << tekst.toStdString();
  // The document may be opened a little after PrintPurc returns, so the test waits up to five
  // seconds for it.
  EXPECT_TRUE(test::WaitUntil([&] { return desktop->Opened().contains(uit); }, 5000));
  EXPECT_FALSE(dm.Purc.Filtered()) << "the filter is removed";
  // An independent reader sees the same.
  test::TLibreOffice lo;
  // Where LibreOffice isn't available, this part is skipped and the program's own reader is the
  // only judge.
  if (lo.Ready()) {
    const QString lezer = lo.ToText(QStringLiteral("inkooporder.rtf"), test::ReadFile(uit));
    EXPECT_TRUE(lezer.contains(QStringLiteral("Order IO-2024-17 aan Groothandel {Noord} \\ B.V.")))
        << lezer.toStdString();
    EXPECT_TRUE(lezer.contains(QStringLiteral("3 x Gist 500 g 14,50"))) << lezer.toStdString();
    EXPECT_FALSE(lezer.contains(QLatin1String("\\Purc"))) << lezer.toStdString();
  }
}

TEST_P(InkoopdocTest, OnlyTheCurrentHeaderIsMerged) {
  TDataMod_Print dm;
  const QString sjabloon = InkoopSjabloon();
  Inkooporder(dm, sjabloon, 1);
  // This second header becomes the current one, and the first keeps its lines. Without the filter,
  // the merge could pick up the first supplier as well.
  dm.NieuwePurc(sjabloon, 1);
  rPurcgegevens tweede;
  tweede.SupCompanyname = QStringLiteral("Tweede leverancier");
  dm.PurcgegevensToekennen(tweede);
  dm.Purc.Post();
  // Even when nothing is to be printed the document is made and archived, which is why its text
  // can be read. The -1 goes to the archive folder's name in the same way as a real number.
  ASSERT_TRUE(dm.PrintPurc(atNietAfdrukken, itPrijsofferte, 5, -1, 1));
  const QString tekst = Tekst(dm.LaatsteUitvoer());
  EXPECT_TRUE(tekst.contains(QLatin1String("Tweede leverancier"))) << tekst.toStdString();
  EXPECT_FALSE(tekst.contains(QLatin1String("Groothandel"))) << tekst.toStdString();
  EXPECT_TRUE(dm.LaatsteUitvoer().startsWith(GeefArchiefMapInkoop(itPrijsofferte, 5, -1)));
  EXPECT_EQ(dm.Purc.RecordCount(), 2) << "the filter is off again";
}

TEST_P(InkoopdocTest, MailingOpensTheMailWindowForTheSupplierAndTheDocumentIsArchived) {
  TDataMod_Print dm;
  Inkooporder(dm, InkoopSjabloon(), 1);
  int leverancier = 0;
  bool voorLeveranciers = false;
  // The mail window is cancelled, yet the document must still be in the archive. The two values
  // are copied to locals so that they can be checked after the window has closed.
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& form) {
    auto& d = dynamic_cast<TMailVersturenDialoog&>(form);
    leverancier = d.SupplierID;
    voorLeveranciers = d.ForSuppliers;
  });
  dm.PrintPurc(atVerzendViaEMail, itOrderbevestiging, 12, 4, 99);
  EXPECT_EQ(scope->Forms(), QStringList{QStringLiteral("MailVersturenDialoog")});
  EXPECT_TRUE(voorLeveranciers);
  EXPECT_EQ(leverancier, 12);
  EXPECT_EQ(BestandenOnder(GeefArchiefMapInkoop(itOrderbevestiging, 12, 4)).size(), 1);
  EXPECT_FALSE(dm.Purc.Filtered());
}

TEST_P(InkoopdocProductie, TheListGoesToTheTemporaryFolderGroupedAndIsNotArchived) {
  TDataMod_Print dm;
  // With no copies asked for, the file is still made and the test needs no print queue.
  Lijst(dm, 0, 0);
  const QString oud = QDir(GeefAdminTempMap()).filePath(QStringLiteral("prodlist.rtf"));
  // An older list already stands under the fixed name, so the test also shows that it gets
  // replaced.
  test::WriteFile(oud, "oud");
  ASSERT_TRUE(dm.ProdPrint(false));
  EXPECT_EQ(dm.LaatsteUitvoer().toStdString(), oud.toStdString());
  const QString tekst = Tekst(oud);
  EXPECT_TRUE(tekst.startsWith(QLatin1String("Productie dinsdag"))) << tekst.toStdString();
  // The brackets stay empty because this line has no extra description and therefore no customer
  // either.
  EXPECT_TRUE(tekst.contains(QStringLiteral("Groep Brood\n4 Volkoren [|]"))) << tekst.toStdString();
  EXPECT_TRUE(tekst.contains(QStringLiteral("Groep Gebak\n1 Taart [Pietersen|Tekst: Gefeliciteerd]")))
      << tekst.toStdString();
  EXPECT_FALSE(tekst.contains(QStringLiteral("Volkoren [Jansen"))) << "lines stay under their own group";
  EXPECT_TRUE(BestandenOnder(admin.Folder() + QStringLiteral("/archive")).isEmpty());
  // The notes variant goes to the same file, so the text read next shows its heading in place of
  // the first list's.
  ASSERT_TRUE(dm.ProdPrint(true));
  EXPECT_TRUE(Tekst(oud).startsWith(QLatin1String("Notities dinsdag"))) << "the notes variant's template";
}

TEST_P(InkoopdocProductie, CopiesArePrintedOnThePicklistPrinterHalfASecondApart) {
  test::TTestCups cups;
  ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
  ASSERT_TRUE(cups.CaptureWachtrijToevoegen(QStringLiteral("Productie"))) << cups.Error().toStdString();
  cups.ClientenVanDitProces();
  // Has to be set before ProdPrint, which finds the printer through this setting. The name is that
  // of the capture queue added above.
  InstellingNrOpslaanTekst(tInstellingNr::Sales_List_ArticleGroupedPicklistPrinter, QString(),
                           QStringLiteral("Productie"));
  TDataMod_Print dm;
  Lijst(dm, 3, 1);
  ASSERT_TRUE(dm.ProdPrint(false));
  // Pauses fall between copies and not after the last, so three copies give 500 and 500.
  EXPECT_EQ(pauzes, QList<int>({500, 500})) << "two pauses for three copies";
  // A timeout isn't judged here. The exact count that follows catches it, and catches a job too
  // many as well.
  test::WaitUntil([&] { return cups.OntvangenJobs().size() >= 3; }, 30000);
  const QList<int> jobs = cups.OntvangenJobs();
  ASSERT_EQ(jobs.size(), 3);
  for (int job : jobs) {
    ASSERT_TRUE(cups.JobOntvangen(job, 20000));
    EXPECT_EQ(cups.JobGegevens(job).wachtrij, QStringLiteral("Productie"));
  }
  // Emptied so that the next check sees only the pauses of the notes variant.
  pauzes.clear();
  ASSERT_TRUE(dm.ProdPrint(true));
  EXPECT_TRUE(pauzes.isEmpty()) << "one copy of the notes variant, no pause";
  // The queue keeps counting: three jobs from the list and one from the notes make four.
  test::WaitUntil([&] { return cups.OntvangenJobs().size() >= 4; }, 30000);
  EXPECT_EQ(cups.OntvangenJobs().size(), 4);
}

TEST_P(InkoopdocTest, APostedFormMergesItsValuesAsTheyStandAndOpens) {
  TDataMod_Print dm;
  dm.PostedForms_Klaarzetten(QStringLiteral("Name|Email|Message"));
  // Looks like an RTF group and a paragraph command, but has to arrive in the document as ordinary
  // text.
  dm.PostedForms_Veldtoevoegen(QStringLiteral("Name"), QStringLiteral("{Acme} \\par"));
  dm.PostedForms_Veldtoevoegen(QStringLiteral("Email"), QStringLiteral("info@acme.example"));
  // This name was not among those prepared, so the value is ignored and no field is added for it.
  dm.PostedForms_Veldtoevoegen(QStringLiteral("Onbekend"), QStringLiteral("genegeerd"));
  // Long enough to show that a message isn't cut off at a field length.
  QString lang(5000, QLatin1Char('x'));
  // Unescaped, the closing brace would end the template's group and the rest would be read as a
  // new document.
  dm.PostedForms_Veldtoevoegen(QStringLiteral("Message"), QStringLiteral("Regel één\nTweede }{\\rtf1 ") + lang);
  // Closes the row that has been in insert state since PostedForms_Klaarzetten, so that it counts
  // as one record and can be merged.
  dm.PostedForms_Afsluiten();
  EXPECT_EQ(dm.Formfields.RecordCount(), 1);
  EXPECT_EQ(dm.Formfields.FindField(QStringLiteral("Onbekend")), nullptr);
  // No scan here: there is one row, and the fields are taken from it directly.
  const QString sjabloon =
      Sjabloon(QStringLiteral("postedform.rtf"),
               QByteArrayLiteral(R"({\rtf1\ansi Van: \\Formfields:[Name]\\ <\\Formfields:[Email]\\>\par )"
                                 R"(\\Formfields:[Message]\\\par })"));
  const QString uit = admin.Folder() + QStringLiteral("/formulier.rtf");
  ASSERT_TRUE(dm.PostedForms_Printen(sjabloon, uit));
  // A posted form asks for a single pause of half a second, unlike purchase documents, which ask
  // for none.
  EXPECT_EQ(pauzes, QList<int>({500}));
  const QString tekst = Tekst(dm.LaatsteUitvoer());
  EXPECT_TRUE(tekst.contains(QStringLiteral("Van: {Acme} \\par <info@acme.example>"))) << tekst.toStdString();
  // The two lines of the message are checked apart, so the test doesn't depend on how the line
  // break between them is rendered.
  EXPECT_TRUE(tekst.contains(QStringLiteral("Regel één"))) << tekst.toStdString();
  EXPECT_TRUE(tekst.contains(QStringLiteral("Tweede }{\\rtf1 ") + lang)) << "whole, as it stands";
  EXPECT_FALSE(tekst.contains(QLatin1String("genegeerd")));
  test::TLibreOffice lo;
  if (lo.Ready()) {
    const QString lezer = lo.ToText(QStringLiteral("formulier.rtf"), test::ReadFile(dm.LaatsteUitvoer()));
    EXPECT_TRUE(lezer.contains(QStringLiteral("Van: {Acme} \\par <info@acme.example>"))) << lezer.toStdString();
    EXPECT_TRUE(lezer.contains(QStringLiteral("Regel één"))) << lezer.toStdString();
  }
  EXPECT_TRUE(test::WaitUntil([&] { return desktop->Opened().contains(dm.LaatsteUitvoer()); }, 5000));
}

TEST_P(InkoopdocTest, AsPdfTheCopiesPrintBackToBackOnTheKindsPrinter) {
  test::TTestCups cups;
  ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
  ASSERT_TRUE(cups.CaptureWachtrijToevoegen(QStringLiteral("Inkoop"))) << cups.Error().toStdString();
  cups.ClientenVanDitProces();
  // With this value the output becomes a PDF, as the file name below confirms. It must be set
  // before printing.
  SetCom_DocumentFormat(1);
  SetCommon_Purchase_Order_Printer(QStringLiteral("Inkoop"));
  TDataMod_Print dm;
  Inkooporder(dm, InkoopSjabloon(), 2);
  ASSERT_TRUE(dm.PrintPurc(atAfdrukken, itOrderbevestiging, 41, 7, 1018));
  const QString pdf = dm.LaatsteUitvoer();
  EXPECT_TRUE(pdf.endsWith(QLatin1String(".pdf"))) << pdf.toStdString();
  const QStringList archief = BestandenOnder(GeefArchiefMapInkoop(itOrderbevestiging, 41, 7));
  // Comparing the whole list proves two things at once: the PDF is in the archive and no RTF is
  // left beside it.
  EXPECT_EQ(archief, QStringList{pdf}) << "the RTF went when its PDF was made";
  EXPECT_TRUE(pauzes.isEmpty()) << "purchase copies print without a pause";
  // Two copies arrive as two separate jobs. The count is asserted below, so a timeout here shows
  // up there.
  test::WaitUntil([&] { return cups.OntvangenJobs().size() >= 2; }, 20000);
  const QList<int> jobs = cups.OntvangenJobs();
  ASSERT_EQ(jobs.size(), 2);
  for (int job : jobs) {
    ASSERT_TRUE(cups.JobOntvangen(job, 20000));
    EXPECT_EQ(cups.JobGegevens(job).wachtrij, QStringLiteral("Inkoop"));
    // What reaches the queue is the PDF itself, recognised by the first bytes of the file.
    EXPECT_TRUE(test::ReadFile(cups.JobDocument(job)).startsWith("%PDF"));
  }
  QProcess p;
  // The dash sends the text to standard output. The program must be installed: if it can't be
  // started, waitForFinished returns false and the test fails.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString tekst = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(tekst.contains(QStringLiteral("Groothandel {Noord} \\ B.V."))) << tekst.toStdString();
  EXPECT_TRUE(tekst.contains(QStringLiteral("Bloem tarwe 25 kg"))) << tekst.toStdString();
  EXPECT_TRUE(tekst.contains(QStringLiteral("1.234,50"))) << tekst.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, InkoopdocTest, ::testing::Values(deSQLite), test::EngineName);
// Tests belong to the fixture they name, so the derived fixture needs its own instantiation.
// Without it, its tests would not run for any engine.
INSTANTIATE_TEST_SUITE_P(Engines, InkoopdocProductie, ::testing::Values(deSQLite), test::EngineName);

}  // namespace
}  // namespace brevanto
