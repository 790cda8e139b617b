// The print data module as the document runs use it: its datasets are the
// merge vocabulary (names, declared sizes, descriptions, hidden marks), the
// header, lines and VAT rows filled through its routines, the merge
// variables, the printer of each document kind and the document barcode
// read back.
#include "relations/U_DataMod_Print.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_MessageDialog.h"
#include "platform/barcode/U_Code39.h"
#include "platform/base/U_FormatSettings.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestWerknemers.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// --- the vocabulary ------------------------------------------------------------------------

TEST(DataModPrintDatasets, TheSixteenDatasetsByName) {
  TDataMod_Print dm;
  QStringList namen;
  for (TPrintDataset* ds : dm.Datasets())
    namen << ds->Name;
  // The order is part of the check: Datasets() has to return them in this sequence.
  EXPECT_EQ(namen,
            (QStringList{"Fact", "Factvat", "Factlines", "User", "Purc", "Purcvat", "Purclines", "Prod", "Prodgroup",
                         "Prodlines", "Formfields", "Cust", "Custcontacts", "Contact", "Supplier", "Employee"}));
  // A name is found whatever its case but has to match as a whole: "Facts" begins with Fact and
  // still finds nothing.
  EXPECT_EQ(dm.DatasetBijNaam(QStringLiteral("factLINES")), &dm.Factlines);
  EXPECT_EQ(dm.DatasetBijNaam(QStringLiteral("Facts")), nullptr);
  // The first module made is the program's.
  EXPECT_EQ(DataMod_Print, &dm);
  {
    // A second module that lives for a short while may neither take over the global pointer nor
    // clear it when it is destroyed, hence the check inside the block and the one after it.
    TDataMod_Print privaat;
    EXPECT_EQ(DataMod_Print, &dm);
  }
  EXPECT_EQ(DataMod_Print, &dm);
}

TEST(DataModPrintDatasets, FieldCountsOfTheDeclarations) {
  TDataMod_Print dm;
  // Formfields counts zero here because its fields are declared at run time, per form. The counts
  // are exact, so adding or dropping a declaration means changing the number here.
  const QList<QPair<TPrintDataset*, int>> verwacht = {
      {&dm.Fact, 105},     {&dm.Factvat, 7},       {&dm.Factlines, 41}, {&dm.Purc, 52},      {&dm.Purcvat, 5},
      {&dm.Purclines, 24}, {&dm.Prod, 9},          {&dm.Prodgroup, 3},  {&dm.Prodlines, 13}, {&dm.Formfields, 0},
      {&dm.Cust, 30},      {&dm.Custcontacts, 20}, {&dm.Contact, 21},   {&dm.Supplier, 19},  {&dm.Employee, 6}};
  for (const auto& [ds, aantal] : verwacht) {
    EXPECT_EQ(ds->Velden().size(), aantal) << ds->Name.toStdString();
    ds->Open();
    // The declarations and the fields made by Open are counted apart, so a declaration that Open
    // skips or doubles shows up. Formfields has to open without a single field.
    EXPECT_EQ(ds->FieldCount(), aantal) << ds->Name.toStdString();
  }
}

TEST(DataModPrintDatasets, SizesTypesDescriptionsAndHiddenMarks) {
  TDataMod_Print dm;
  // One expected declaration. In this table the size is above zero for text fields and zero for
  // the other types.
  struct rGeval {
    TPrintDataset* ds;
    const char* veld;
    tDbFieldType type;
    int grootte;
    bool achtBits;
    const char* omschrijving;
    bool verborgen;
  };
  // The names are looked up exactly as declared, odd spellings such as CustVatnmber included, so
  // correcting one breaks the lookup. A description and the hidden mark are independent: CustName
  // has the label Naam and is hidden. The same name may differ per dataset: ContactBirthday is
  // labelled in Custcontacts and not in Contact.
  const rGeval gevallen[] = {
      {&dm.Fact, "Factnr", ftInteger, 0, false, "", false},
      {&dm.Fact, "CustCompanyname", ftString, 40, false, "", false},
      {&dm.Fact, "CustChamberofcomnmber", ftString, 50, true, "", false},
      {&dm.Fact, "CustVatnmber", ftString, 20, false, "", false},
      {&dm.Fact, "InvNotes", ftMemo, 0, false, "", false},
      {&dm.Fact, "R", ftString, 2, false, "", false},
      {&dm.Fact, "InvPaymentLink", ftString, 400, true, "", false},
      {&dm.Fact, "InvReferenceorderBarcodeBigRa90", ftBlob, 0, false, "", false},
      {&dm.Fact, "GroupBUsed", ftBoolean, 0, false, "", false},
      {&dm.Factvat, "AmountBasis", ftString, 25, false, "", false},
      {&dm.Factlines, "VatNameFirstchar", ftString, 1, false, "", false},
      {&dm.Factlines, "ImageMini", ftBlob, 0, false, "", false},
      {&dm.Purc, "SupStreetNumber", ftString, 40, false, "", false},
      {&dm.Purclines, "Extraline", ftString, 255, false, "", false},
      {&dm.Prodlines, "Name", ftString, 250, true, "", false},
      {&dm.Cust, "Number", ftInteger, 0, false, "", true},
      {&dm.Cust, "CustCompanyName", ftString, 40, false, "Bedrijfsnaam", false},
      {&dm.Cust, "CustName", ftString, 100, false, "Naam", true},
      {&dm.Cust, "CustDelivMobilephone", ftString, 20, false, "Afleveradres - Mobiele telefoon", false},
      {&dm.Cust, "Date", ftString, 20, false, "", true},
      {&dm.Custcontacts, "RelatieNummer", ftInteger, 0, false, "", true},
      {&dm.Custcontacts, "ContactBirthday", ftDate, 0, false, "Verjaardag", false},
      {&dm.Contact, "ContactBirthday", ftDate, 0, false, "", false},
      {&dm.Supplier, "SupBankacount2", ftString, 50, false, "", true},
      {&dm.Supplier, "Supbeginning", ftString, 30, false, "Aanhef", false},
      {&dm.Employee, "EmpName", ftString, 200, false, "", false},
  };
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.ds->Name.toStdString() + "." + g.veld);
    const rPrintVeld* d = g.ds->Declaratie(QLatin1String(g.veld));
    // The pointer is used on the next lines. A failed assertion leaves the whole test, so the
    // cases after a name that is not found are not run.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->type, g.type);
    EXPECT_EQ(d->grootte, g.grootte);
    EXPECT_EQ(d->achtBits, g.achtBits);
    EXPECT_EQ(d->omschrijving, QString::fromUtf8(g.omschrijving));
    EXPECT_EQ(d->verborgen, g.verborgen);
    // The open dataset's field carries the same for grids and the field list.
    if (!g.ds->Active())
      g.ds->Open();
    // The declaration says hidden and the field says visible, so the two are each other's
    // opposite.
    TField& f = g.ds->FieldByName(QLatin1String(g.veld));
    EXPECT_EQ(f.Visible(), !g.verborgen);
    // A label is checked only where a description was declared; what an undescribed field shows is
    // left open here.
    if (*g.omschrijving) {
      EXPECT_EQ(f.DisplayLabel(), QString::fromUtf8(g.omschrijving));
    }
  }
  // Calculated fields: Supplier's selection mark is hidden, Fact's clock is not.
  const rPrintVeld* selected = dm.Supplier.Declaratie(QStringLiteral("Selected"));
  ASSERT_NE(selected, nullptr);
  // These marks belong to the declaration, so they can be read without opening the dataset.
  EXPECT_TRUE(selected->berekend);
  EXPECT_TRUE(selected->verborgen);
  ASSERT_NE(dm.Fact.Declaratie(QStringLiteral("Time")), nullptr);
  EXPECT_TRUE(dm.Fact.Declaratie(QStringLiteral("Time"))->berekend);
  // The employee's access code and password are no fields of the vocabulary.
  for (const char* geheim : {"Toegangscode", "Inlogww", "scanappwachtwoord"})
    EXPECT_EQ(dm.User.Declaratie(QLatin1String(geheim)), nullptr) << geheim;
}

TEST(DataModPrintDatasets, ValuesAreKeptWholeWhateverTheDeclaredSize) {
  TDataMod_Print dm;
  dm.FactBestandenOpenen(QString(), QString());
  // NieuweFact starts the header and leaves it open for filling. FactgegevensToekennen needs that
  // state, so the Post comes after it.
  dm.NieuweFact(QStringLiteral("/tmp/factuur.rtf"), 1);
  rFactgegevens g;
  // 76 characters against a declared size of 40, and below five characters in R against a declared
  // 2. The size describes the field in the vocabulary and must not cut the value.
  g.CustCompanyname = QString(75, QLatin1Char('B')) + QStringLiteral("V");
  g.R = QStringLiteral("12345");
  dm.FactgegevensToekennen(g);
  dm.Fact.Post();
  EXPECT_EQ(dm.Fact.FieldByName(QStringLiteral("CustCompanyname")).AsString(), g.CustCompanyname);
  EXPECT_EQ(dm.Fact.FieldByName(QStringLiteral("R")).AsString(), QStringLiteral("12345"));
}

TEST(DataModPrintDatasets, PostedFormFieldsAreDeclaredPerForm) {
  TDataMod_Print dm;
  // Fields are declared while the dataset is closed; Open then makes them.
  dm.Formfields.Veld(QStringLiteral("Name"), ftMemo);
  dm.Formfields.Open();
  EXPECT_NE(dm.Formfields.FindField(QStringLiteral("Name")), nullptr);
  dm.Formfields.Close();
  // Closing alone keeps the declarations. Without this step Name would still be there at the next
  // Open and the count at the end would be 2 instead of 1.
  dm.Formfields.VeldenWissen();
  dm.Formfields.Veld(QStringLiteral("Email"), ftMemo);
  dm.Formfields.Open();
  EXPECT_EQ(dm.Formfields.FindField(QStringLiteral("Name")), nullptr);
  EXPECT_NE(dm.Formfields.FindField(QStringLiteral("Email")), nullptr);
  EXPECT_EQ(dm.Formfields.Velden().size(), 1);
}

TEST(DataModPrintDatasets, CustomerContactsFollowTheCurrentCustomer) {
  TDataMod_Print dm;
  dm.Cust.Open();
  dm.Custcontacts.Open();
  for (int klant : {7, 8}) {
    dm.Cust.Append();
    dm.Cust.FieldByName(QStringLiteral("Number")).SetAsInteger(klant);
    dm.Cust.Post();
  }
  // The third contact has number 7 as well but kind "L". It must stay out of the list of customer
  // 7, so the number alone is not enough to link a contact.
  const QList<std::tuple<const char*, int, const char*>> contacten = {
      {"K", 7, "Anna"}, {"K", 8, "Bert"}, {"L", 7, "Leverancier"}, {"K", 7, "Carla"}};
  for (const auto& [soort, relatie, naam] : contacten) {
    // The contacts are added after customer 8 was posted as the last one, so rows for customer 7
    // go in while another customer is current. Their link comes from the values set here and not
    // from the current customer.
    dm.Custcontacts.Append();
    dm.Custcontacts.FieldByName(QStringLiteral("Relatietype")).SetAsString(QLatin1String(soort));
    dm.Custcontacts.FieldByName(QStringLiteral("RelatieNummer")).SetAsInteger(relatie);
    dm.Custcontacts.FieldByName(QStringLiteral("ContactName")).SetAsString(QLatin1String(naam));
    dm.Custcontacts.Post();
  }
  // Walks the contacts as the dataset shows them at that moment, so the same function gives
  // another result after Cust has moved.
  const auto namen = [&] {
    QStringList lijst;
    for (dm.Custcontacts.First(); !dm.Custcontacts.Eof(); dm.Custcontacts.Next())
      lijst << dm.Custcontacts.FieldByName(QStringLiteral("ContactName")).AsString();
    return lijst;
  };
  dm.Cust.Locate(QStringLiteral("Number"), {TDbValue(7)});
  // Moving Cust is enough: the contacts are neither reopened nor filtered by hand. Anna and Carla
  // appear in the order in which they were added.
  EXPECT_EQ(namen(), (QStringList{"Anna", "Carla"}));
  dm.Cust.Locate(QStringLiteral("Number"), {TDbValue(8)});
  EXPECT_EQ(namen(), (QStringList{"Bert"}));
}

// --- the header, its lines and VAT rows ----------------------------------------------------

TEST(DataModPrintFact, LowestFreeHeaderNumber) {
  TDataMod_Print dm;
  dm.FactBestandenOpenen(QString(), QString());
  // No header has been made yet, which -1 marks; 0 is already a valid number.
  EXPECT_EQ(dm.Factrecnr, -1);
  dm.NieuweFact(QStringLiteral("a.rtf"), 2);
  EXPECT_EQ(dm.Factrecnr, 0);
  EXPECT_EQ(dm.Fact.FieldByName(QStringLiteral("Aantalafdrukken")).AsInteger(), 2);
  // Removes header 0, the one Factrecnr names, so the next header gets 0 again and not 1.
  dm.DeleteFact();
  dm.NieuweFact(QStringLiteral("a.rtf"), 1);
  EXPECT_EQ(dm.Factrecnr, 0);
  dm.NieuweFact(QStringLiteral("a.rtf"), 1);
  // Called while the header before it has not been posted. That header must not be lost, which the
  // count of three at the end confirms.
  dm.NieuweFact(QStringLiteral("a.rtf"), 1);
  EXPECT_EQ(dm.Factrecnr, 2);
  dm.Fact.Post();
  // Headers 0 and 2 left: the next is 1.
  dm.Factrecnr = 1;
  // The header to delete is the one set in Factrecnr. The dataset stood on header 2 after the
  // Post, yet it is number 1 that becomes free.
  dm.DeleteFact();
  dm.NieuweFact(QStringLiteral("a.rtf"), 1);
  EXPECT_EQ(dm.Factrecnr, 1);
  dm.Fact.Post();
  // Headers 0, 2 and the new 1. The number fills the gap and says nothing about the order in which
  // headers were made.
  EXPECT_EQ(dm.Fact.RecordCount(), 3);
}

TEST(DataModPrintFact, HeaderValuesByTheRules) {
  TDataMod_Print dm;
  dm.FactBestandenOpenen(QString(), QString());
  struct rGeval {
    const char* ordercode;
    const char* referentie;
    QDate statusdatum;
    int betaalstatus;
    const char* verwachtOrdercode;
    bool datumLeeg;
    const char* betaald;
  };
  // A reference is joined with " / " only when there is one, but an order code that is empty still
  // gets the separator: "" and "5" give " / 5". An absent date, day zero and a day before it all
  // print as nothing. Of the payment states tried, 3 is the one that counts as fully paid.
  const rGeval gevallen[] = {
      {"A12", "77", QDate(2024, 3, 5), 3, "A12 / 77", false, "Y"},
      {"A12", "", QDate(), 2, "A12", true, "N"},
      {"", "5", DayZero(), 0, " / 5", true, "N"},
      {"B1", "", DayZero().addDays(-3), -1, "B1", true, "N"},
  };
  for (const rGeval& geval : gevallen) {
    SCOPED_TRACE(std::string(geval.ordercode) + "/" + geval.referentie);
    // Each case gets a header of its own, and after its Post the dataset still stands on it, so
    // the readings below belong to this case.
    dm.NieuweFact(QStringLiteral("x.rtf"), 1);
    rFactgegevens g;
    g.InvOrdercode = QLatin1String(geval.ordercode);
    g.InvOrdercodeReferencenumber = QLatin1String(geval.referentie);
    g.StatusDatum = geval.statusdatum;
    g.cPaymentStatus = geval.betaalstatus;
    // The names of the record and of the dataset differ at places: this value ends up in
    // InvTotalreductionamountex and the next one in InvTotalreductionamountin. The checks below
    // pin such pairs, because a mix-up between them would print a wrong amount without an error.
    g.InvTotalreductionamountexvat = QStringLiteral("1,00");
    g.InvTotalreductionamountincvat = QStringLiteral("1,21");
    g.HasDecl = true;
    g.cPayterminalTicket = QStringLiteral("PIN OK");
    g.cIntegratorChannelName = QStringLiteral("Markt");
    g.cDaysequencenumber = QStringLiteral("14");
    dm.FactgegevensToekennen(g);
    dm.Fact.Post();
    const auto veld = [&](const char* naam) { return dm.Fact.FieldByName(QLatin1String(naam)).AsString(); };
    EXPECT_EQ(veld("InvOrdercode"), QLatin1String(geval.verwachtOrdercode));
    EXPECT_EQ(veld("StatusDate").isEmpty(), geval.datumLeeg);
    EXPECT_EQ(veld("SalesPaymentStatusIsFullyPaid"), QLatin1String(geval.betaald));
    EXPECT_EQ(veld("InvTotalreductionamountex"), QStringLiteral("1,00"));
    EXPECT_EQ(veld("InvTotalreductionamountin"), QStringLiteral("1,21"));
    EXPECT_TRUE(dm.Fact.FieldByName(QStringLiteral("DeclHasDecl")).AsBoolean());
    EXPECT_EQ(veld("InvPayterminalTicket"), QStringLiteral("PIN OK"));
    EXPECT_EQ(veld("IntegratorChannelName"), QStringLiteral("Markt"));
    EXPECT_EQ(veld("Daysequencenumber"), QStringLiteral("14"));
    // The clock fields are the workstation's today and now.
    EXPECT_FALSE(veld("Today").isEmpty());
    // Only checked for being filled, since the value depends on the moment of the run.
    EXPECT_FALSE(veld("Time").isEmpty());
    // No link was asked for: both payment fields stay empty.
    EXPECT_TRUE(veld("InvPaymentLink").isEmpty());
    EXPECT_TRUE(dm.Fact.FieldByName(QStringLiteral("InvPaymentQRcode")).IsNull());
  }
}

TEST(DataModPrintFact, FourBarcodePicturesOfTheSale) {
  TDataMod_Print dm;
  dm.FactBestandenOpenen(QString(), QString());
  // The test makes no x.rtf, and the four pictures are expected all the same: a template that
  // cannot be read is treated as one that may show them.
  dm.NieuweFact(QStringLiteral("x.rtf"), 1);
  rFactgegevens g;
  g.cInternalNr = 5;
  dm.FactgegevensToekennen(g);
  const auto beeld = [&](const char* veld) {
    return QImage::fromData(dm.Fact.FieldByName(QLatin1String(veld)).AsBytes(), "PNG");
  };
  const QImage groot = beeld("InvReferenceorderBarcodeBig");
  const QImage grootGedraaid = beeld("InvReferenceorderBarcodeBigRa90");
  const QImage klein = beeld("InvReferenceorderBarcodeSmall");
  const QImage kleinGedraaid = beeld("InvReferenceorderBarcodeSmallRa90");
  // Stops before the sizes are compared, because two empty pictures would have equal sizes and
  // pass as each other's turned form.
  for (const QImage* b : {&groot, &grootGedraaid, &klein, &kleinGedraaid})
    ASSERT_FALSE(b->isNull());
  // Module width 2 against 1: twice the bars' length; turned by -90 degrees
  // the sides swap.
  EXPECT_GT(groot.width(), klein.width() * 3 / 2);
  // Wider than high, so swapping the sides really changes the size and the next two checks can
  // tell a turned picture from one that is not.
  EXPECT_GT(groot.width(), groot.height());
  EXPECT_EQ(grootGedraaid.size(), groot.size().transposed());
  EXPECT_EQ(kleinGedraaid.size(), klein.size().transposed());
  // The pictures are the barcode of the document text of the sale.
  // (stored as grey levels: compared as such)
  const auto grijs = [](const QImage& b) { return b.convertToFormat(QImage::Format_Grayscale8); };
  // After the text come the module width, whether the picture is turned and the resolution. The
  // pictures are compared dot by dot, so this also proves that sale 5 is encoded and not another
  // number.
  EXPECT_EQ(grijs(groot), grijs(Code39Afbeelding(DocumentBarcodeText(5), 2, false, 300)));
  EXPECT_EQ(grijs(kleinGedraaid), grijs(Code39Afbeelding(DocumentBarcodeText(5), 1, true, 300)));
  // Drawn at print resolution, which the picture states, with the physical
  // size its module widths give at 96 dpi.
  EXPECT_NEAR(groot.dotsPerMeterX() * 0.0254, 300.0, 0.5);
  const QImage scherm = Code39Afbeelding(DocumentBarcodeText(5), 2, false, 96);
  // Width in dots divided by the resolution gives inches. The tolerance is two dots at 96 dpi,
  // about 0.02 inch, because dots are whole at either resolution.
  EXPECT_NEAR(groot.width() / 300.0, scherm.width() / 96.0, 2.0 / 96.0) << "inches";
}

TEST(DataModPrintFact, TheBarcodePicturesAreMadeOnlyForATemplateThatCanShowThem) {
  QTemporaryDir map;
  // Writes a small template and returns its path. The file object is destroyed on return, which
  // closes and flushes it, so the text is on disk before NieuweFact gets the path.
  const auto sjabloon = [&](const char* naam, const QByteArray& tekst) {
    QFile f(map.filePath(QString::fromLatin1(naam)));
    // EXPECT and not ASSERT, since the latter returns without a value and this function has to
    // return a path.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi " + tekst + "\\par}");
    return f.fileName();
  };
  struct rGeval {
    const char* naam;
    QByteArray tekst;
    bool beelden;
  };
  // Four backslashes here are two in the file, which RTF reads as one literal backslash. The
  // marker in the document is therefore \Fact:[InvNumber]\. A size behind the bar, as in |40x10,
  // belongs to the marker and not to the field name.
  const rGeval gevallen[] = {
      {"zonder.rtf", "Factuur \\\\Fact:[InvNumber]\\\\", false},
      {"met.rtf", "\\\\Fact:[InvReferenceorderBarcodeSmall|40x10]\\\\", true},
      // A marker that the word processor split over groups is still one.
      {"gesplitst.rtf", "\\\\Fact:[{\\b InvReference}{\\i orderBarcodeBig}]\\\\", true},
      {"kleineletters.rtf", "\\\\fact:[invreferenceorderbarcodebigra90]\\\\", true},
  };
  for (const rGeval& geval : gevallen) {
    SCOPED_TRACE(geval.naam);
    // A module per template, so that pictures made for one case cannot be found in the next.
    TDataMod_Print dm;
    dm.FactBestandenOpenen(QString(), QString());
    dm.NieuweFact(sjabloon(geval.naam, geval.tekst), 1);
    rFactgegevens g;
    g.cInternalNr = 7;
    dm.FactgegevensToekennen(g);
    // The templates name one picture at most, yet the four are expected together: a single marker
    // is enough to have the whole set made.
    for (const char* veld : {"InvReferenceorderBarcodeBig", "InvReferenceorderBarcodeBigRa90",
                             "InvReferenceorderBarcodeSmall", "InvReferenceorderBarcodeSmallRa90"})
      EXPECT_EQ(dm.Fact.FieldByName(QLatin1String(veld)).IsNull(), !geval.beelden) << veld;
  }
}

TEST(DataModPrintFact, LinesAndVatRowsOfTheCurrentHeader) {
  QTemporaryDir map;
  const QString plaatje = map.filePath(QStringLiteral("groot.png"));
  QFile f(plaatje);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // This is no complete picture. The line has to return these same bytes further down, so the file
  // is taken over as it is and not decoded.
  f.write("\x89PNG\r\n\x1a\nfake");
  // Closed before the lines are made, otherwise the bytes could still be in the buffer when the
  // file is read.
  f.close();

  TDataMod_Print dm;
  dm.FactBestandenOpenen(QString(), QString());
  dm.NieuweFact(QStringLiteral("x.rtf"), 1);
  // Empty header data are enough here, because the lines need a header to belong to and not its
  // contents.
  dm.FactgegevensToekennen({});
  struct rGeval {
    const char* korting;
    const char* verwacht;
    const char* extrainfo;
  };
  // A discount gets " %" behind it, with the decimal comma kept: "2,5" gives "2,5 %". Both an
  // empty discount and "0" print nothing, so a line without discount does not show "0 %".
  const rGeval gevallen[] = {{"", "", ""}, {"0", "", "Graveren"}, {"10", "10 %", ""}, {"2,5", "2,5 %", ""}};
  for (const rGeval& geval : gevallen) {
    rFactline r;
    r.DeName = QStringLiteral("Boterkoek");
    r.DiscountPerc = QLatin1String(geval.korting);
    r.Extrainfo = QLatin1String(geval.extrainfo);
    // The dataset field Extraline is filled from Extrainfo and not from the member of the same
    // name. This text would turn up in the check on Extraline if that changed.
    r.Extraline = QStringLiteral("not used");
    r.Position = QStringLiteral("3");
    r.LocationCode = QStringLiteral("A-01");
    r.ImageBig = plaatje;
    // A picture that does not exist leaves the field null, and the line itself is still made.
    r.ImageSmall = map.filePath(QStringLiteral("bestaat-niet.png"));
    dm.NieuweFactline(r);
    SCOPED_TRACE(geval.korting);
    // The line carries the number of the header being filled, 0 for the first one. That number
    // links lines and VAT rows to their header.
    EXPECT_EQ(dm.Factlines.FieldByName(QStringLiteral("Factnr")).AsInteger(), 0);
    EXPECT_EQ(dm.Factlines.FieldByName(QStringLiteral("DiscountPerc")).AsString(), QLatin1String(geval.verwacht));
    EXPECT_EQ(dm.Factlines.FieldByName(QStringLiteral("Extraline")).AsString(), QLatin1String(geval.extrainfo));
    // The first character of an empty text is the closing zero, so this expects true just for the
    // case with "Graveren". Both marks follow the same text.
    EXPECT_EQ(dm.Factlines.FieldByName(QStringLiteral("ExtralineNotEmpty")).AsBoolean(), *geval.extrainfo != 0);
    EXPECT_EQ(dm.Factlines.FieldByName(QStringLiteral("ExtrainfoNotEmpty")).AsBoolean(), *geval.extrainfo != 0);
    EXPECT_EQ(dm.Factlines.FieldByName(QStringLiteral("Pos")).AsString(), QStringLiteral("3"));
    EXPECT_EQ(dm.Factlines.FieldByName(QStringLiteral("Locationcode")).AsString(), QStringLiteral("A-01"));
    EXPECT_EQ(dm.Factlines.FieldByName(QStringLiteral("ImageBig")).AsBytes(), QByteArray("\x89PNG\r\n\x1a\nfake"));
    EXPECT_TRUE(dm.Factlines.FieldByName(QStringLiteral("ImageSmall")).IsNull());
  }
  // The last two arguments are the basis and the amount including VAT: 10,00 plus the 2,10 before
  // them makes 12,10. They are all texts, so the compiler would not notice a swap; the two checks
  // below do.
  dm.NieuweFactvat(QStringLiteral("21"), QStringLiteral("Hoog"), QStringLiteral("2,10"), QStringLiteral("10,00"),
                   QStringLiteral("12,10"));
  EXPECT_EQ(dm.Factvat.FieldByName(QStringLiteral("AmountBasis")).AsString(), QStringLiteral("10,00"));
  EXPECT_EQ(dm.Factvat.FieldByName(QStringLiteral("Incamount")).AsString(), QStringLiteral("12,10"));
  // Counted before the cancel, so that the zeros afterwards mean that rows were removed and not
  // that they had never been there.
  EXPECT_EQ(dm.Factlines.RecordCount(), 4);
  EXPECT_EQ(dm.Factvat.RecordCount(), 1);
  // Cancelling the header takes its lines and VAT rows with it.
  dm.AnnuleerFact();
  EXPECT_EQ(dm.Factlines.RecordCount(), 0);
  EXPECT_EQ(dm.Factvat.RecordCount(), 0);
  // The header was still being filled and had not been posted, so cancelling it leaves no header
  // at all.
  EXPECT_EQ(dm.Fact.RecordCount(), 0);
}

TEST(DataModPrintFact, ClosingTheAdministrationClosesEveryDataset) {
  TDataMod_Print dm;
  for (TPrintDataset* ds : dm.Datasets())
    ds->Open();
  dm.FactBestandenOpenen(QString(), QString());
  // Leaves a header unposted on purpose of the check: the closing has to cope with a dataset that
  // is still being filled.
  dm.NieuweFact(QStringLiteral("x.rtf"), 1);
  // This is a free function without a module argument. It reaches dm because the first module made
  // is the one behind the global pointer.
  DataMod_PrintAlleBestandenSluiten();
  for (TPrintDataset* ds : dm.Datasets())
    EXPECT_FALSE(ds->Active()) << ds->Name.toStdString();
  // The header number has to go back to -1 as well, otherwise lines made later would refer to a
  // header that is gone.
  EXPECT_EQ(dm.Factrecnr, -1);
}

// --- the document barcode ------------------------------------------------------------------

TEST(DataModPrintBarcode, TextAndNumberBothWays) {
  // The prefix is followed by the number in ten digits, filled up with zeros. Ten is just enough
  // for 2147483647, the largest value of the number's type, so the text has the same length for
  // every sale.
  EXPECT_EQ(DocumentBarcodeText(0), QStringLiteral("BR110000000000"));
  EXPECT_EQ(DocumentBarcodeText(5), QStringLiteral("BR110000000005"));
  EXPECT_EQ(DocumentBarcodeText(2147483647), QStringLiteral("BR112147483647"));
  EXPECT_EQ(DocumentBarcodePrefix(), QStringLiteral("BR11"));
  // -1 means that the text names no sale, while 0 is a number that can be read back. The prefix
  // has to match in case too. 9999999999 narrowed to 32 bits would become 1410065407, so the range
  // is checked before narrowing. Spaces and signs are refused although number parsers often accept
  // them.
  const QList<QPair<QString, int>> gevallen = {
      {"BR110000000123", 123},
      {"BR110000000000", 0},
      {"BR112147483647", 2147483647},
      {"BR112147483648", -1},  // past the largest sale number
      {"BR119999999999", -1},  // would name another sale if narrowed
      {"BR120000000005", -1},
      {"br110000000005", -1},
      {"BR11abc", -1},
      {"BR11", -1},
      {"BR", -1},
      {"", -1},
      {"BR11 0000000005", -1},
      {"BR11+000000005", -1},
      {"BR1199999999999999999999", -1},
      {DocumentBarcodeText(-1), -1},
  };
  for (const auto& [tekst, nummer] : gevallen)
    EXPECT_EQ(DocumentNumberFromBarcode(tekst), nummer) << tekst.toStdString();
  // Writing and reading have to agree at both ends of the range, so a change to the prefix or the
  // width has to be made on both sides.
  for (int n : {0, 5, 123456, 2147483647})
    EXPECT_EQ(DocumentNumberFromBarcode(DocumentBarcodeText(n)), n);
}

// --- what needs an administration ----------------------------------------------------------

class DataModPrintAdmin : public test::TDataModTest {};

TEST_P(DataModPrintAdmin, PrinterPerDocumentKind) {
  TDataMod_Print dm;
  // The printers get different names, so that a kind that reads the setting of another one shows
  // up in the comparison.
  SetSales_Quotation_Printer(QStringLiteral("Offerte"));
  SetSales_Confirmation_Printer(QStringLiteral("Bevestiging"));
  SetSales_List_Printer(QStringLiteral("Lijst"));
  InstellingNrOpslaanTekst(tInstellingNr::Sales_List_GroupedPicklistPrinter, QString(), QStringLiteral("Gegroepeerd"));
  InstellingNrOpslaanTekst(tInstellingNr::Sales_List_ArticleGroupedPicklistPrinter, QString(),
                           QStringLiteral("Productie"));
  SetSales_Deliverynote_Printer(QStringLiteral("Pakbon"));
  SetSales_Invoice_Printer(QStringLiteral("Factuur"));
  SetSales_InvoiceCopy_Printer(QStringLiteral("Kopie"));
  SetSales_InvoiceReminder_Printer(QStringLiteral("Herinnering"));
  SetSales_POSInvoice_Printer(QStringLiteral("Bon"));
  // There are more kinds than settings. otKassaFactuur shares the printer of the ordinary invoice
  // and not that of the receipt, and otExtraDocument has no setting and gives an empty name.
  const QList<QPair<TVerkoopdocumentType, QString>> gevallen = {{otPrijsofferte, "Offerte"},
                                                                {otOrderbevestiging, "Bevestiging"},
                                                                {otPicklijst, "Lijst"},
                                                                {otGroupedPicklist, "Gegroepeerd"},
                                                                {otArticleGroupedPicklist, "Productie"},
                                                                {otAfleveringsbon, "Pakbon"},
                                                                {otFactuur, "Factuur"},
                                                                {otCopieFactuur, "Kopie"},
                                                                {otFactuurHerinnering, "Herinnering"},
                                                                {otKassabon, "Bon"},
                                                                {otKassaFactuur, "Factuur"},
                                                                {otExtraDocument, ""}};
  for (const auto& [soort, printer] : gevallen) {
    // An empty second argument means that no printer was chosen, so the setting decides. A chosen
    // name wins in the next line, also for the kind that has no setting.
    EXPECT_EQ(dm.PrinterVoorVerkoopdocument(soort, QString()), printer) << int(soort);
    EXPECT_EQ(dm.PrinterVoorVerkoopdocument(soort, QStringLiteral("Gekozen")), QStringLiteral("Gekozen"));
  }
}

TEST_P(DataModPrintAdmin, MergeVariablesOfTheLoggedInEmployee) {
  test::rTestWerknemer w;
  w.naam = QStringLiteral("Jansen");
  w.opgeslagen = QStringLiteral("geheim-opgeslagen");
  test::WerknemerToevoegen(w);
  // The number is given out when the employee is stored, so it is read back by name for the update
  // and the login below.
  const int nummer =
      static_cast<int>(Waarde(QStringLiteral("SELECT Nummer FROM Werknemers WHERE Naam = 'Jansen'")).ToInt64());
  // The access code gets a recognisable value, which the loop over the fields of User looks for
  // later.
  Db().Execute(QStringLiteral("UPDATE Werknemers SET Voorletters = 'J.', Functie = 'Verkoper', "
                              "StraatNummer = 'Dorpsstraat 1', Postcode = '1234 AB', Plaats = 'Ede', "
                              "Land = 'NL', Telefoon = '0318', Toegangscode = '9999' WHERE Nummer = ?"),
               {TDbValue(nummer)});
  SetOrders_AdminLeadingLetters(QStringLiteral("XY"));
  // CreateVars takes the employee from this global, so it has to be set first. It is set back to
  // -1 further down for the case without a login.
  LoggedInEmployeeNumber = nummer;

  TDataMod_Print dm;
  dm.CreateVars(QStringLiteral("Kenmerk"), QStringLiteral("K-77"));
  QStringList namen;
  for (const auto& v : dm.MergeVariabelen)
    namen << v.first;
  // Eight values of the employee, then the date and the leading letters, and the caller's own
  // variable last. The values below are compared by position, so both lists depend on this order.
  EXPECT_EQ(namen, (QStringList{"Username", "UserInitials", "UserJob", "UserStreetNumber", "UserZipcode", "UserTown",
                                "UserCountry", "UserPhone", "CorrespondenceDate", "AdminLeadingChars", "Kenmerk"}));
  QStringList waarden;
  for (const auto& v : dm.MergeVariabelen)
    waarden << v.second;
  const QDate vandaag = QDate::currentDate();
  // The month names are written out here so that the expected text does not follow the locale of
  // the machine. Months count from 1 and the array from 0: 5 March 2024 takes index 2 and gives "5
  // maart 2024", without a leading zero.
  static const char* const maanden[] = {"januari", "februari", "maart",     "april",   "mei",      "juni",
                                        "juli",    "augustus", "september", "oktober", "november", "december"};
  const QString datum = QStringLiteral("%1 %2 %3")
                            .arg(vandaag.day())
                            .arg(QLatin1String(maanden[vandaag.month() - 1]))
                            .arg(vandaag.year());
  EXPECT_EQ(waarden, (QStringList{"Jansen", "J.", "Verkoper", "Dorpsstraat 1", "1234 AB", "Ede", "NL", "0318", datum,
                                  "XY", "K-77"}));
  // Ten descriptions against eleven variables: the caller's variable brings a name and a value but
  // no description.
  EXPECT_EQ(dm.EKRtfVarsOmschrijving, (QStringList{"Naam", "Initialen", "Beroep", "Straat en nummer", "Postcode",
                                                   "Plaats", "Land", "Telefoon", "Datum", "Admin voorloopletters"}));
  // The same variables once more, joined as name=value in the same order.
  EXPECT_EQ(dm.EKRtfVars().first(), QStringLiteral("Username=Jansen"));
  EXPECT_EQ(dm.EKRtfVars().last(), QStringLiteral("Kenmerk=K-77"));
  // The employee's row without access code or password.
  ASSERT_FALSE(dm.User.IsEmpty());
  EXPECT_EQ(dm.User.FieldByName(QStringLiteral("Nummer")).AsInteger(), nummer);
  EXPECT_EQ(dm.User.FieldByName(QStringLiteral("UserJob")).AsString(), QStringLiteral("Verkoper"));
  // Looks through the values of the whole row and not for a field name, so the code would also be
  // found if it came in under another name.
  for (int i = 0; i < dm.User.FieldCount(); ++i)
    EXPECT_NE(dm.User.Fields(i).AsString(), QStringLiteral("9999")) << dm.User.Fields(i).FieldName().toStdString();

  // Without a caller's name there are ten, and nobody logged in leaves the
  // employee's eight empty.
  LoggedInEmployeeNumber = -1;
  dm.CreateVars();
  // Ten and not twenty-one: a second call replaces the variables of the first one. The date at
  // position 8 does not depend on a login and is still filled.
  ASSERT_EQ(dm.MergeVariabelen.size(), 10);
  EXPECT_TRUE(dm.MergeVariabelen.first().second.isEmpty());
  EXPECT_EQ(dm.MergeVariabelen.at(8).second, datum);
}

TEST_P(DataModPrintAdmin, HeaderNotBeingFilledIsReportedAndLeftAlone) {
  // The answer to the error message is set before the call that raises it, as the message would
  // otherwise wait for a user.
  scope->AnswerButton(100);
  TDataMod_Print dm;
  dm.FactBestandenOpenen(QString(), QString());
  dm.NieuweFact(QStringLiteral("x.rtf"), 1);
  // The Post ends the filling of the header, which is the state FactgegevensToekennen has to
  // refuse.
  dm.Fact.Post();
  rFactgegevens g;
  g.CustCompanyname = QStringLiteral("Bakkerij Noord");
  dm.FactgegevensToekennen(g);
  // The refusal arrives as a message and not as an exception, and exactly once. The assertion also
  // protects the first() calls below against an empty list.
  ASSERT_EQ(scope->Dialogs().size(), 1);
  ASSERT_FALSE(scope->Dialogs().first().footer.contains(QStringLiteral("W1")));
  EXPECT_EQ(scope->Dialogs().first().instruction, QStringLiteral("Error in procedure \"FactgegevensToekennen\""));
  // Nothing of the new data may have reached the posted header, not even the first field.
  EXPECT_TRUE(dm.Fact.FieldByName(QStringLiteral("CustCompanyname")).AsString().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, DataModPrintAdmin, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
