// Every shipped template merged as the program merges a document: the print
// module's datasets filled through its own routines (the sales documents) or
// row by row (purchase, production and posted-form datasets, declared by the
// module), the merge engine given the module's datasets, details and
// variables, and LibreOffice converting the result to text: every value is
// there and no marker is left, in each language folder.
#include "data/settings/U_Instellingen.h"
#include "platform/db/U_DataSet.h"
#include "platform/rtf/U_RtfMerge.h"
#include "relations/U_DataMod_Print.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestLibreOffice.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

QString Gedeeld() {
  return test::SourcePath(QStringLiteral("share/documents"));
}

// A plain black picture is enough, because the tests count the pictures in the merged RTF and look
// at their size, not at what they show. The buffer writes straight into bytes.
QByteArray Png(QSize grootte) {
  QImage beeld(grootte, QImage::Format_RGB32);
  beeld.fill(Qt::black);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  beeld.save(&buffer, "PNG");
  return bytes;
}

// A row of a dataset, by field name.
void Rij(TDataSet& ds, const QList<QPair<QString, QVariant>>& velden) {
  // Integers are set as integers and everything else as text, so key fields such as Purcnr get a
  // number. After Post the dataset still stands on the new row, which Vullen uses to read back the
  // numbers it was given.
  ds.Append();
  for (const auto& [veld, waarde] : velden) {
    if (waarde.typeId() == QMetaType::Int)
      ds.FieldByName(veld).SetAsInteger(waarde.toInt());
    else
      ds.FieldByName(veld).SetAsString(waarde.toString());
  }
  ds.Post();
}

// Each test gets its own print module, filled once in SetUp, and a merge engine that is handed its
// datasets. Because the engine reads them when it merges, a test can still add a sale after SetUp.
class SjablonenSamenvoegen : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(admin.OpenenOp(deSQLite));
    ASSERT_TRUE(office.Ready()) << "LibreOffice is needed to read what the merge wrote";
    // Filling comes before the merge engine is set up, so print.MergeVariabelen is copied below
    // with whatever the filling put into it.
    Vullen();
    for (TPrintDataset* ds : print.Datasets())
      merge.ZetDataset(ds->Name, ds);
    // The details of the program's documents.
    merge.ZetDetail(QStringLiteral("Factlines"), QStringLiteral("Fact"), {{"Factnr", "Factnr"}});
    merge.ZetDetail(QStringLiteral("Factvat"), QStringLiteral("Fact"), {{"Factnr", "Factnr"}});
    // The first name of a pair is the field in the detail, the second the one in its master:
    // Purclines has Purcnr where Purc has Purchasenr.
    merge.ZetDetail(QStringLiteral("Purclines"), QStringLiteral("Purc"), {{"Purcnr", "Purchasenr"}});
    merge.ZetDetail(QStringLiteral("Purcvat"), QStringLiteral("Purc"), {{"Purcnr", "Purchasenr"}});
    merge.ZetDetail(QStringLiteral("Prodgroup"), QStringLiteral("Prod"), {{"Prodnr", "Prodnr"}});
    // The lines hang under the group and not directly under Prod, and both numbers must agree.
    // This makes three levels: Prod, Prodgroup, Prodlines.
    merge.ZetDetail(QStringLiteral("Prodlines"), QStringLiteral("Prodgroup"),
                    {{"Prodnr", "Prodnr"}, {"Prodgroupnr", "Prodgroupnr"}});
    for (const tMergeVariabele& v : print.MergeVariabelen)
      merge.ZetVariabele(v.first, v.second);
  }

  void Vullen() {
    print.FactBestandenOpenen(QString(), QString());
    // This starts the sale that the routines below fill. The invoice details, VAT rows and article
    // lines that follow all belong to it until another NieuweFact is called.
    print.NieuweFact(Gedeeld() + "/nl/factuur.rtf", 1);
    rFactgegevens g;
    g.CustCompanyname = QStringLiteral("Bakkerij Jansen");
    g.CustBeginning = QStringLiteral("Geachte heer");
    g.CustName = QStringLiteral("van");
    g.CustSalutationName = QStringLiteral("Dijk");
    g.CustAddressBeginning = QStringLiteral("Dhr.");
    g.CustStreetNumber = QStringLiteral("Molenstraat 7");
    g.CustZipcode = QStringLiteral("1234 AB");
    // The town has letters outside Latin-1, so a merge that loses characters on the way into RTF
    // is noticed when Verwacht looks for "1234 AB Łódź".
    g.CustTown = QStringLiteral("Łódź");
    g.CustCountry = QStringLiteral("Nederland");
    g.CustDebtorNumber = QStringLiteral("D-4711");
    g.CustVatnmber = QStringLiteral("NL001234567B01");
    g.InvDate = QStringLiteral("28-12-2026");
    g.InvNumber = QStringLiteral("F2026-0042");
    g.InvOrdercode = QStringLiteral("ORD88");
    g.InvReferencecustomer = QStringLiteral("Kerstbestelling");
    g.InvTotalamountexvat = QStringLiteral("91,74");
    g.InvTotalamountincvat = QStringLiteral("100,00");
    g.InvTermofpaymentLastday = QStringLiteral("11-01-2027");
    // The address has two lines. Verwacht looks for the second one, so a merge that stopped at the
    // line break would fail.
    g.InvDeliveryAddress = QStringLiteral("Achterom 3\n9999 ZZ Ergens");
    g.InvNotes = QStringLiteral("Graag voor tienen leveren");
    // Received 120,00 against a total of 100,00 leaves the 20,00 of change set on the next line.
    g.InvPaymentReceived = QStringLiteral("120,00");
    g.InvPaymentChange = QStringLiteral("20,00");
    g.InvPaydesk = QStringLiteral("Kassa 2");
    g.cInternalNr = 5;
    print.FactgegevensToekennen(g);
    // The document barcode and the payment QR as pictures, and the link.
    print.Fact.FieldByName(QStringLiteral("InvReferenceorderBarcodeSmall")).SetAsBytes(Png(QSize(256, 60)));
    // These fields are written straight into the row that FactgegevensToekennen filled, so this
    // has to happen before another sale is started.
    print.Fact.FieldByName(QStringLiteral("InvPaymentQRcode")).SetAsBytes(Png(QSize(200, 200)));
    print.Fact.FieldByName(QStringLiteral("InvPaymentLink")).SetAsString(QStringLiteral("https://pay.example/b/42"));
    // The two VAT rows add up within themselves: 45,87 + 4,13 and 41,32 + 8,68 are both 50,00,
    // together the 100,00 of the invoice.
    print.NieuweFactvat(QStringLiteral("9"), QStringLiteral("Laag tarief"), QStringLiteral("4,13"),
                        QStringLiteral("45,87"), QStringLiteral("50,00"));
    print.NieuweFactvat(QStringLiteral("21"), QStringLiteral("Hoog tarief"), QStringLiteral("8,68"),
                        QStringLiteral("41,32"), QStringLiteral("50,00"));
    // Krentenbollen has no extra text, so a line with an empty field is merged between two that
    // have one.
    for (const auto& [naam, code, extra] :
         {std::tuple{"Volkorenbrood", "BR001", "vers gebakken"}, std::tuple{"Krentenbollen", "BR017", ""},
          std::tuple{"Appeltaart", "GB120", "met slagroom"}}) {
      rFactline r;
      r.cNumber = QStringLiteral("2");
      r.DeName = QString::fromUtf8(naam);
      r.Articlecode = QString::fromUtf8(code);
      r.Extrainfo = QString::fromUtf8(extra);
      r.Priceincvat = QStringLiteral("25,00");
      r.Amountincvat = QStringLiteral("50,00");
      r.DiscountPerc = QStringLiteral("10");
      r.Location = QStringLiteral("Schap 4");
      r.Measure = QStringLiteral("stuk");
      print.NieuweFactline(r);
    }

    // The datasets for purchase and production are filled row by row, so they must be open first;
    // those already active are left alone. Purcvat is opened too but gets no rows.
    for (TPrintDataset* ds :
         {&print.Purc, &print.Purclines, &print.Purcvat, &print.Prod, &print.Prodgroup, &print.Prodlines})
      if (!ds->Active())
        ds->Open();
    // Purchasenr 0 is the key that the order line below repeats as Purcnr. If the two differed,
    // the line would not come under its order.
    Rij(print.Purc, {{"Purchasenr", 0},
                     {"SupCompanyname", "Molen De Hoop"},
                     {"SupName", "Mevrouw Bakker"},
                     {"SupBeginning", "Beste"},
                     {"PurcNumber", "I2026-0007"},
                     {"PurcDate", "27-12-2026"},
                     {"PurcTotalamountexvat", "310,00"},
                     {"PurcTotalamountincvat", "337,90"}});
    Rij(print.Purclines, {{"Purcnr", 0},
                          {"Number", "10"},
                          {"Name", "Tarwebloem 25 kg"},
                          {"Articlecode", "GR-25"},
                          {"Priceexvat", "31,00"},
                          {"Amountexvat", "310,00"},
                          {"ExpDeliveryDate", "03-01-2027"}});
    Rij(print.Prod, {{"Deliverydate", "29-12-2026"}, {"Deliveryday", "dinsdag"}, {"Printdate", "28-12-2026"}});
    // The row was added without a Prodnr, so the number is read back from the row just posted and
    // passed on to the group and its lines. Prodgroupnr is fetched in the same way.
    const int prodnr = print.Prod.FieldByName("Prodnr").AsInteger();
    Rij(print.Prodgroup, {{"Prodnr", prodnr}, {"Description", "Brood en banket"}});
    const int groep = print.Prodgroup.FieldByName("Prodgroupnr").AsInteger();
    Rij(print.Prodlines, {{"Prodnr", prodnr},
                          {"Prodgroupnr", groep},
                          {"Number", "12"},
                          {"Name", "Kerststol"},
                          {"Articlecode", "KS-1"},
                          {"Extradescription", "zonder spijs"},
                          {"CustName", "Vermeulen"}});

    // The fields of this dataset are set up here to suit one form: it is closed, its field list
    // emptied, three text fields declared, and then it is opened again. The row can be added only
    // after that.
    print.Formfields.Close();
    print.Formfields.VeldenWissen();
    for (const char* veld : {"Name", "Email", "Message"})
      print.Formfields.Veld(QString::fromLatin1(veld), ftString, 4000);
    print.Formfields.Open();
    Rij(print.Formfields, {{"Name", "Anna de Vries"}, {"Email", "anna@example.com"}, {"Message", "Graag een offerte"}});
  }

  // The template merged and read back as text; the merged RTF in *rtf.
  QString Samengevoegd(const QString& naam, QByteArray* rtf = nullptr) {
    QByteArray uit;
    QString fout;
    // The function returns a value, so it can use EXPECT but not ASSERT. After a failed merge it
    // goes on, and the caller receives whatever text came out.
    EXPECT_TRUE(merge.SamenvoegenBytes(test::ReadFile(Gedeeld() + u'/' + naam), uit, &fout))
        << naam.toStdString() << ": " << fout.toStdString();
    if (rtf)
      *rtf = uit;
    const QString tekst = office.ToText(QFileInfo(naam).fileName(), uit);
    EXPECT_FALSE(tekst.trimmed().isEmpty()) << naam.toStdString() << ": " << office.Log().toStdString();
    return tekst;
  }

  // Members are destroyed in reverse order, so print, whose datasets the merge engine holds by
  // pointer, is still there when merge goes.
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
  TDataMod_Print print;
  TRtfMerge merge;
  test::TLibreOffice office;
};

// What a merged document must show for the fields its template holds.
QStringList Verwacht(const QByteArray& bron) {
  struct rWaarde {
    const char* marker;
    const char* waarde;
  };
  // The markers stand without their backslashes, closing bracket included, so [Name] is not
  // mistaken for a longer field name. Some values differ from what Vullen stored: a discount of
  // "10" shows as "10 %", the town comes with its postcode, and the salutation is joined from
  // three fields with a comma after it.
  static const rWaarde kWaarden[] = {
      {"Formfields:[Name]", "Anna de Vries"},
      {"Formfields:[Email]", "anna@example.com"},
      {"Formfields:[Message]", "Graag een offerte"},
      {"Prod:[Deliverydate]", "29-12-2026"},
      {"Prodgroup:[Description]", "Brood en banket"},
      {"Prodlines:[Name]", "Kerststol"},
      {"Prodlines:[Extradescription]", "zonder spijs"},
      {"Purc:[SupCompanyname]", "Molen De Hoop"},
      {"Purc:[PurcNumber]", "I2026-0007"},
      {"Purc:[SupBeginning]", "Beste Mevrouw Bakker,"},
      {"Purclines:[Name]", "Tarwebloem 25 kg"},
      {"Purclines:[Articlecode]", "GR-25"},
      {"Purclines:[ExpDeliveryDate]", "03-01-2027"},
      {"Fact:[InvNumber]", "F2026-0042"},
      {"Fact:[CustCompanyname]", "Bakkerij Jansen"},
      {"Fact:[CustTown]", "1234 AB Łódź"},
      {"Fact:[CustBeginning]", "Geachte heer van Dijk,"},
      {"Fact:[InvDeliveryAddress]", "9999 ZZ Ergens"},
      {"Fact:[InvTotalamountincvat]", "100,00"},
      {"Fact:[InvPaymentChange]", "20,00"},
      {"Factlines:[Name]", "Krentenbollen"},
      {"Factlines:[Extrainfo]", "met slagroom"},
      {"Factlines:[Articlecode]", "GB120"},
      {"Factlines:[DiscountPerc]", "10 %"},
      {"Factlines:[Location]", "Schap 4"},
      {"Factvat:[Name]", "Hoog tarief"},
      {"Factvat:[AmountBasis]", "45,87"},
      {"Fact:[InvPaymentLink]", "https://pay.example/b/42"},
  };
  QStringList verwacht;
  // Only the fields that a template really holds are expected of it. One that has none of these
  // markers gives an empty list and is judged by the other checks alone.
  for (const rWaarde& w : kWaarden)
    if (bron.contains(w.marker))
      verwacht << QString::fromUtf8(w.waarde);
  return verwacht;
}

TEST_P(SjablonenSamenvoegen, EveryTemplateOfTheLanguageMergesWithEveryValueAndNoMarkerLeft) {
  const QString taal = QString::fromLatin1(GetParam());
  // The folder is read and not listed by name, so a template added to it is tested without a
  // change here.
  QDirIterator it(Gedeeld() + u'/' + taal, {QStringLiteral("*.rtf")}, QDir::Files);
  QStringList namen;
  while (it.hasNext())
    namen << taal + u'/' + QFileInfo(it.next()).fileName();
  namen.sort();
  ASSERT_FALSE(namen.isEmpty());
  for (const QString& naam : namen) {
    // The grouped picklist once several sales are merged into it.
    if (naam.endsWith(QLatin1String("/picklistgrouped.rtf")))
      continue;
    QByteArray rtf;
    const QString tekst = Samengevoegd(naam, &rtf);
    // The pictures its fields name: the barcode on every sales document, the
    // payment QR in its 30 mm box beside the totals of invoices.
    const QByteArray bron = test::ReadFile(Gedeeld() + u'/' + naam);
    // Each field counts once: a template with both the barcode and the payment QR must give two
    // pictures, one with neither must give none.
    const int plaatjes =
        (bron.contains("InvReferenceorderBarcodeSmall") ? 1 : 0) + (bron.contains("InvPaymentQRcode") ? 1 : 0);
    EXPECT_EQ(rtf.count("\\pngblip"), plaatjes) << naam.toStdString();
    // 30 mm is 30 / 25.4 * 1440 = 1700.8 twips, rounded to 1701. Both sides have this size because
    // the box is square.
    if (bron.contains("InvPaymentQRcode|30x30"))
      EXPECT_TRUE(rtf.contains("\\picwgoal1701") && rtf.contains("\\pichgoal1701")) << naam.toStdString();
    // Markers read "\Name\", "\Dataset:[Field]\" or "\scan(...)\": none is left.
    EXPECT_FALSE(tekst.contains(u'\\')) << naam.toStdString() << ":\n" << tekst.toStdString();
    // The values come from the template's source and are looked up in the merged text, so a marker
    // that was merely removed without its value still fails.
    for (const QString& waarde : Verwacht(bron))
      EXPECT_TRUE(tekst.contains(waarde)) << naam.toStdString() << ": " << waarde.toStdString() << "\n"
                                          << tekst.toStdString();
  }
}

TEST_P(SjablonenSamenvoegen, TheGroupedPicklistGivesEverySaleItsOwnPage) {
  const QString taal = QString::fromLatin1(GetParam());
  // The first sale was added in SetUp, so this one makes two. The path names the Dutch template in
  // each run; the template that is really merged is the one given to Samengevoegd below.
  print.NieuweFact(Gedeeld() + "/nl/picklistgrouped.rtf", 1);
  rFactgegevens tweede;
  tweede.CustCompanyname = QStringLiteral("Lunchroom Het Hoekje");
  tweede.InvNumber = QStringLiteral("F2026-0043");
  tweede.cInternalNr = 6;
  print.FactgegevensToekennen(tweede);
  rFactline r;
  r.cNumber = QStringLiteral("40");
  r.DeName = QStringLiteral("Saucijzenbroodjes");
  print.NieuweFactline(r);
  // The row of the second sale is posted before the merge goes through Fact, since nothing after
  // it would finish the edit.
  print.Fact.Post();

  const QString tekst = Samengevoegd(taal + QStringLiteral("/picklistgrouped.rtf"));
  EXPECT_FALSE(tekst.contains(u'\\')) << tekst.toStdString();
  // Each page starts with its customer: the first sale's page up to the
  // second customer, the second's after it.
  const qsizetype eerste = tekst.indexOf(QLatin1String("Bakkerij Jansen"));
  // The plain text is divided at the customer names. The second must come strictly after the
  // first, otherwise the two parts below would not each hold one sale.
  const qsizetype tweedeKlant = tekst.indexOf(QLatin1String("Lunchroom Het Hoekje"));
  ASSERT_GE(eerste, 0) << tekst.toStdString();
  ASSERT_GT(tweedeKlant, eerste) << tekst.toStdString();
  const QString deel1 = tekst.mid(eerste, tweedeKlant - eerste);
  const QString deel2 = tekst.mid(tweedeKlant);
  // Each part is checked for its own invoice number and article and for the absence of the
  // other's. A line filed under the wrong sale would therefore fail, even though all the values
  // are somewhere in the text.
  EXPECT_TRUE(deel1.contains(QLatin1String("F2026-0042")));
  EXPECT_TRUE(deel1.contains(QLatin1String("Volkorenbrood")));
  EXPECT_FALSE(deel1.contains(QLatin1String("Saucijzenbroodjes")));
  EXPECT_TRUE(deel2.contains(QLatin1String("F2026-0043")));
  EXPECT_TRUE(deel2.contains(QLatin1String("Saucijzenbroodjes")));
  EXPECT_FALSE(deel2.contains(QLatin1String("Volkorenbrood")));
  EXPECT_FALSE(deel2.contains(QLatin1String("F2026-0042")));
}

// Each folder code becomes its own instance with a fresh fixture, so the second sale added for the
// grouped picklist never reaches the other test.
INSTANTIATE_TEST_SUITE_P(Talen, SjablonenSamenvoegen, ::testing::Values("nl", "fr", "hr", "en"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
