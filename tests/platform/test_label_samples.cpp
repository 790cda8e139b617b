// The label layouts the program ships: each one reads, belongs to the kind
// of its folder, prints its kind's rows, and every barcode on it scans back
// as stored; a new administration receives them.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "platform/barcode/U_Ean13.h"
#include "platform/print/U_LabelLayout.h"
#include "platform/print/U_LabelRender.h"
#include "relations/U_DataMod_Print.h"
#include "schema/U_ReferenceData.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestLezers.h"

using namespace brevanto;

namespace {

// Uses the program's own print datasets, so a layout is tested against the fields it meets in use.
// Each test gets a new fixture and with it empty datasets, but rows added within one test stay for
// its later renders.
class LabelLayoutSamples : public test::TTempFolderTest {
 protected:
  static QString Map() { return test::SourcePath(QStringLiteral("share/documents/labels")); }
  // A layout that does not read marks the test as failed but is still returned, so the checks
  // after it run on an incomplete layout.
  rLabelLayout Lezen(const QString& relatief) {
    rLabelLayout l;
    QString fout;
    EXPECT_TRUE(LabelLayoutLezen(Map() + "/" + relatief, l, &fout))
        << relatief.toStdString() << ": " << fout.toStdString();
    return l;
  }
  // Opens the dataset at its first row and after that only appends, so repeated calls build up
  // several labels. Fields that are not named are left unset.
  void Rij(TDataSet& ds, const QList<QPair<QString, QString>>& velden) {
    if (!ds.Active())
      ds.Open();
    ds.Append();
    for (const auto& [veld, waarde] : velden)
      ds.FieldByName(veld).SetAsString(waarde);
    ds.Post();
  }
  // Renders to PDF; the codes zbarimg reads on its pages at 300 dpi as
  // "TYPE:data", sorted.
  QStringList Codes(const rLabelLayout& l, TDataSet& ds, QString* pdfUit = nullptr) {
    // The counter goes up here and is used again for the picture folder: the first call makes
    // sample1.pdf and pages1. Without it a second render in the same test would mix with the first
    // one's pages.
    const QString pdf = Path() + QStringLiteral("/sample%1.pdf").arg(++teller_);
    {
      QPdfWriter w(pdf);
      QString fout;
      QStringList meldingen;
      rLabelRenderOpties o;
      o.meldingen = &meldingen;
      EXPECT_TRUE(LabelsRenderen(l, ds, w, {}, &fout, o)) << fout.toStdString();
      EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join("\n").toStdString();
    }
    if (pdfUit)
      *pdfUit = pdf;
    QStringList codes;
    const QString map = Path() + QStringLiteral("/pages%1").arg(teller_);
    QDir().mkpath(map);
    for (const QString& png : test::PdfPaginaBeelden(pdf, 300, map)) {
      QByteArray uit;
      // The status is not checked, because zbarimg reports an error for a page without barcodes,
      // which is the expected outcome for address labels.
      test::ToolUitvoer("zbarimg", {"-q", "--nodbus", png}, &uit);
      for (const QByteArray& regel : uit.split('\n'))
        if (!regel.isEmpty())
          codes << QString::fromUtf8(regel);
    }
    codes.sort();
    return codes;
  }
  TDataMod_Print dm;
  int teller_ = 0;
};

}  // namespace

TEST_F(LabelLayoutSamples, EveryShippedLayoutReadsAndBelongsToItsFolder) {
  // Counted so that an empty or moved folder fails at the end; the loop alone would then pass
  // without having checked anything.
  int aantal = 0;
  QDirIterator it(Map(), {"*.lbl"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString pad = it.next();
    SCOPED_TRACE(pad.toStdString());
    ++aantal;
    rLabelLayout l;
    QString fout;
    ASSERT_TRUE(LabelLayoutLezen(pad, l, &fout)) << fout.toStdString();
    const QString map = QFileInfo(pad).dir().dirName();
    // The status barcodes are article labels in a folder of their own.
    EXPECT_EQ(LabelSoortNaam(l.soort), map == "salesstatuses" ? QStringLiteral("articles") : map);
    // Every field an item names is in the kind's dataset.
    TPrintDataset& ds = dm.LabelDataset(l.soort);
    // Looks at the items' own field only; markers inside an item's text are not checked here.
    for (const rLabelItem& item : l.items)
      if (!item.veld.isEmpty())
        EXPECT_TRUE(ds.Declaratie(item.veld)) << item.veld.toStdString();
  }
  EXPECT_GE(aantal, 8);
}

TEST_F(LabelLayoutSamples, ShelfLabelsCarryNamePriceEan13AndQr) {
  // The barcodes are stored as twelve digits without a check digit, which printing has to add:
  // 870000000001 weighs 32 and must scan as 8700000000018.
  for (int i = 1; i <= 24; ++i)
    Rij(dm.ArtikelLabels, {{"ArtName", QStringLiteral("Volkoren brood %1").arg(i)},
                           {"ArtPriceincvat", QStringLiteral("%1,49").arg(i)},
                           {"ArtBarcode", QStringLiteral("87000000%1").arg(i, 4, 10, QLatin1Char('0'))},
                           {"ArtArticlecode", QStringLiteral("VB-%1").arg(i)}});
  QString pdf;
  // Both layouts print from the same dataset, so the second render has to start again at the first
  // row. Only the first PDF is kept for the text checks.
  const QStringList qr = Codes(Lezen("articles/schaplabel-qr.lbl"), dm.ArtikelLabels, &pdf);
  const QStringList ean = Codes(Lezen("articles/schaplabel-ean13.lbl"), dm.ArtikelLabels);
  QStringList verwachtQr, verwachtEan;
  for (int i = 1; i <= 24; ++i) {
    const QString e = "EAN-13:" + Ean13Code(QStringLiteral("87000000%1").arg(i, 4, 10, QLatin1Char('0')));
    verwachtQr << e << QStringLiteral("QR-Code:VB-%1").arg(i);
    verwachtEan << e;
  }
  verwachtQr.sort();
  verwachtEan.sort();
  EXPECT_EQ(qr, verwachtQr);
  EXPECT_EQ(ean, verwachtEan);
  const QString tekst = test::PdfTekst(pdf);
  EXPECT_TRUE(tekst.contains("Volkoren brood 17"));
  EXPECT_TRUE(tekst.contains("€ 17,49"));
}

TEST_F(LabelLayoutSamples, StatusBarcodesScanBackAsStored) {
  const QStringList namen = {"Nog te betalen", "Betaald", "Verzonden", "Retour"};
  QStringList verwacht;
  for (int i = 0; i < namen.size(); ++i) {
    // The LL suffix is needed, as the number does not fit in 32 bits. The codes rise with i, so
    // the expected list is already in the sorted order that Codes returns.
    const QString code = QString::number(290900000000LL + i + 1);
    Rij(dm.ArtikelLabels, {{"ArtName", namen[i]}, {"ArtBarcode", code}});
    // Here the twelve digits go out as Code 39, so they must come back unchanged, without an added
    // check digit.
    verwacht << "CODE-39:" + code;
  }
  EXPECT_EQ(Codes(Lezen("salesstatuses/salesstatuses.lbl"), dm.ArtikelLabels), verwacht);
}

TEST_F(LabelLayoutSamples, RelationLocationAndOrderPickingLabels) {
  Rij(dm.Cust, {{"CustCompanyName", "Bakkerij Noord"},
                {"CustName", "J. de Vries"},
                {"CustStreetNumber", "Molenweg 7"},
                {"CustZipcode", "6711 AB"},
                {"CustTown", "Ede"}});
  QString pdf;
  // An address label has no barcode, so the empty list is the right answer and the text is what
  // gets checked.
  EXPECT_TRUE(Codes(Lezen("customers/adreslabels-3x8.lbl"), dm.Cust, &pdf).isEmpty());
  EXPECT_TRUE(test::PdfTekst(pdf).contains("6711 AB")) << test::PdfTekst(pdf).toStdString();
  EXPECT_TRUE(test::PdfTekst(pdf).contains("Molenweg 7"));

  Rij(dm.Employee, {{"EmpName", "Anna Smit"}, {"EmpFunction", "Verkoop"}, {"EmpBarcode", "EMP0042"}});
  EXPECT_EQ(Codes(Lezen("employees/werknemers-3x8.lbl"), dm.Employee), QStringList{"CODE-39:EMP0042"});

  Rij(dm.LocatieLabels, {{"locCode", "A-01-3"}, {"locDescription", "Stelling A"}, {"locBarcode", "LOC-A013"}});
  Rij(dm.LocatieLabels, {{"locCode", "K-02"}, {"locDescription", "Koeling"}, {"locBarcode", "LOC-K02"}});
  EXPECT_EQ(Codes(Lezen("locations/locatie-code39.lbl"), dm.LocatieLabels),
            (QStringList{"CODE-39:LOC-A013", "CODE-39:LOC-K02"}));

  // The order lines hold a line break; finding the second line in the print shows that the text
  // was not cut off at the first.
  Rij(dm.OrderpickingLabels, {{"OrdCustName", "Bakkerij Noord"},
                              {"OrdInvOrdercode", "A1234"},
                              {"OrdLabelNo", "1"},
                              {"OrdLabelCount", "2"},
                              {"OrdLinesNbrsFront", "2x Roggebrood\n6x Krentenbol"},
                              {"OrdTotal", "€ 12,40"}});
  EXPECT_EQ(Codes(Lezen("orderpicking/orderpicking.lbl"), dm.OrderpickingLabels, &pdf), QStringList{"CODE-39:A1234"});
  const QString tekst = test::PdfTekst(pdf);
  // Spaces around the slash are optional, since the spacing pdftotext gives depends on how the
  // text was laid out.
  EXPECT_TRUE(tekst.contains(QRegularExpression("1\\s*/\\s*2"))) << tekst.toStdString();
  EXPECT_TRUE(tekst.contains("6x Krentenbol"));

  // The DYMO address label is the roll's own 28 x 89 mm label, lying.
  Rij(dm.DymoLabels, {{"dymAddress", "Bakkerij Noord\nMolenweg 7\n6711 AB Ede"}});
  const rLabelLayout dymo = Lezen("dymo/adres-30252.lbl");
  EXPECT_TRUE(dymo.pagina.wachtrijMedia);
  // Width comes first, so the 89 mm side lies across.
  EXPECT_EQ(dymo.raster.label, QSizeF(89, 28));
  EXPECT_TRUE(Codes(dymo, dm.DymoLabels, &pdf).isEmpty());
  // In points 89 mm is 252.3 and 28 mm is 79.4, so the page is exactly one label and not a
  // standard sheet.
  EXPECT_TRUE(test::PdfInfo(pdf).contains(QRegularExpression("Page size:\\s+252(\\.\\d+)? x 79(\\.\\d+)? pts")))
      << test::PdfInfo(pdf).toStdString();
  EXPECT_TRUE(test::PdfTekst(pdf).contains("Molenweg 7"));
}

TEST_F(LabelLayoutSamples, AnAdministrationReceivesThemWithoutLosingItsOwn) {
  const QString docs = Path() + "/admin/documents";
  // A layout of its own under a shipped name stays as it is.
  QDir().mkpath(docs + "/labels/customers");
  QFile eigen(docs + "/labels/customers/adreslabels-3x8.lbl");
  ASSERT_TRUE(eigen.open(QIODevice::WriteOnly));
  // The content need not be a usable layout; it only has to differ from the shipped file, so that
  // overwriting it would show.
  eigen.write("{\"own\": true}");
  // Closing writes out the buffered text, so the copy meets the finished file, and lets the same
  // object be opened for reading later.
  eigen.close();
  ASSERT_TRUE(CopyStandardDocuments(test::SourcePath("share/documents"), docs));
  for (const char* f :
       {"articles/schaplabel-qr.lbl", "orderpicking/orderpicking.lbl", "salesstatuses/salesstatuses.lbl",
        "dymo/adres-30252.lbl", "locations/locatie-code39.lbl", "employees/werknemers-3x8.lbl"})
    EXPECT_TRUE(QFile::exists(docs + "/labels/" + QLatin1String(f))) << f;
  ASSERT_TRUE(eigen.open(QIODevice::ReadOnly));
  EXPECT_EQ(eigen.readAll(), "{\"own\": true}");
}
