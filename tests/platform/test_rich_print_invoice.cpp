// The shipped invoice template merged with two thousand lines and printed:
// its long table keeps its heading row at the top of every page and every
// line prints once, in order.
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "platform/rtf/U_RichPrint.h"
#include "platform/rtf/U_RtfMerge.h"
#include "relations/U_DataMod_Print.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestLezers.h"

using namespace brevanto;

namespace {

constexpr int PAGINAS_VOORHEEN = 63;

class RichPrintInvoice : public test::TTempFolderTest {};

TEST_F(RichPrintInvoice, TwoThousandLinesKeepTheirHeadingRowOnEveryPage) {
  const int regels = 2000;
  TDataMod_Print dm;
  dm.FactBestandenOpenen(QString(), QString());
  dm.NieuweFact(QStringLiteral("factuur.rtf"), 1);
  rFactgegevens g;
  g.CustCompanyname = QStringLiteral("Tuincentrum De Linde");
  g.InvNumber = QStringLiteral("20260417");
  g.InvTotalamountincvat = QStringLiteral("100,00");
  g.cInternalNr = 417;
  dm.FactgegevensToekennen(g);
  dm.Fact.Post();
  dm.NieuweFactvat(QStringLiteral("21"), QStringLiteral("Hoog"), QStringLiteral("17,36"), QStringLiteral("82,64"),
                   QStringLiteral("100,00"));
  for (int i = 1; i <= regels; ++i) {
    rFactline r;
    r.cNumber = QString::number(1 + i % 7);
    r.Articlecode = QStringLiteral("ART-%1").arg(10000 + i);
    r.DeName = QStringLiteral("Terracotta bloempot %1 cm, vorstbestendig, met schotel").arg(12 + i % 40);
    r.Priceincvat = QStringLiteral("1,95");
    r.Amountincvat = QStringLiteral("1,95");
    r.Extrainfo = i % 9 == 0 ? QStringLiteral("Nalevering week 3") : QString();
    dm.NieuweFactline(r);
  }
  TRtfMerge engine;
  for (TPrintDataset* ds : dm.Datasets()) {
    if (!ds->Active())
      ds->Open();
    engine.ZetDataset(ds->Name, ds);
  }
  const QList<QPair<QString, QString>> fact{{QStringLiteral("Factnr"), QStringLiteral("Factnr")}};
  engine.ZetDetail(QStringLiteral("Factlines"), QStringLiteral("Fact"), fact);
  engine.ZetDetail(QStringLiteral("Factvat"), QStringLiteral("Fact"), fact);
  for (const tMergeVariabele& v : std::as_const(dm.MergeVariabelen))
    engine.ZetVariabele(v.first, v.second);

  const QString rtf = Path(QStringLiteral("factuur.rtf")), pdf = Path(QStringLiteral("factuur.pdf"));
  QString fout;
  ASSERT_TRUE(engine.Samenvoegen(QStringLiteral(BREVANTO_SOURCE_DIR "/share/documents/nl/factuur.rtf"), rtf, &fout))
      << fout.toStdString();
  ASSERT_TRUE(RtfBestandNaarPdf(rtf, pdf, &fout)) << fout.toStdString();

  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(test::PdfInfo(pdf));
  ASSERT_TRUE(m.hasMatch());
  // The page count the renderer gave when it laid the text out twice; one
  // layout must break the pages at the same places.
  EXPECT_EQ(m.captured(1).toInt(), PAGINAS_VOORHEEN);

  QString tekst = test::PdfTekst(pdf);
  if (tekst.endsWith(QLatin1Char('\f')))
    tekst.chop(1);
  const QStringList paginas = tekst.split(QLatin1Char('\f'));
  ASSERT_EQ(paginas.size(), m.captured(1).toInt());
  int regel = 1;
  for (qsizetype i = 0; i < paginas.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const QString& p = paginas[i];
    const qsizetype kop = p.indexOf(QStringLiteral("Artikelcode"));
    const qsizetype eerste = p.indexOf(QStringLiteral("ART-%1").arg(10000 + regel));
    if (regel <= regels) {
      // A page that carries invoice lines starts its table with the heading.
      ASSERT_GE(eerste, 0);
      EXPECT_GE(kop, 0);
      EXPECT_LT(kop, eerste);
      EXPECT_EQ(p.count(QStringLiteral("Artikelcode")), 1);
    }
    while (regel <= regels && p.contains(QStringLiteral("ART-%1").arg(10000 + regel)))
      ++regel;
  }
  EXPECT_EQ(regel, regels + 1) << "every line printed once, in order";
}

}  // namespace
