// Every shipped sample template, in every language, merges against the print
// module's datasets (its real field names) with an invoice of three lines and
// two VAT rows, and LibreOffice finds no marker left in what came out.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "platform/rtf/U_RtfMerge.h"
#include "relations/U_DataMod_Print.h"
#include "support/U_TestLibreOffice.h"

using namespace brevanto;

namespace {

// Builds the invoice in the order the data module is driven here: open the Fact datasets, start an
// invoice, assign its fields, post it, and then add the VAT rows and lines that belong to it.
void FillInvoice(TDataMod_Print& dm) {
  dm.FactBestandenOpenen(QString(), QString());
  dm.NieuweFact(QStringLiteral("factuur.rtf"), 1);
  rFactgegevens g;
  // Braces and a backslash word are RTF syntax, and Łódź lies outside ASCII. A merge that copied
  // the value without escaping it would lose text or upset the groups, and the full-name check at
  // the end would fail.
  g.CustCompanyname = QStringLiteral("Bloemenhuis Łódź {Acme} \\par");
  g.CustBeginning = QStringLiteral("Geachte heer");
  g.CustName = QStringLiteral("van");
  g.CustSalutationName = QStringLiteral("Dijk");
  g.InvNumber = QStringLiteral("20260005");
  g.InvTotalamountincvat = QStringLiteral("36,30");
  g.cInternalNr = 5;
  dm.FactgegevensToekennen(g);
  dm.Fact.Post();
  // The amounts agree with each other: 21% of 25,00 is 5,25, together 30,25; 9% of 5,55 is 0,50,
  // together 6,05. The two totals make the 36,30 of the invoice, as do three lines of 12,10.
  dm.NieuweFactvat(QStringLiteral("21"), QStringLiteral("Hoog"), QStringLiteral("5,25"), QStringLiteral("25,00"),
                   QStringLiteral("30,25"));
  dm.NieuweFactvat(QStringLiteral("9"), QStringLiteral("Laag"), QStringLiteral("0,50"), QStringLiteral("5,55"),
                   QStringLiteral("6,05"));
  for (const char* name : {"Fountain pen", "Ink", "Paper"}) {
    rFactline r;
    r.cNumber = QStringLiteral("1");
    r.DeName = QString::fromUtf8(name);
    r.Amountincvat = QStringLiteral("12,10");
    dm.NieuweFactline(r);
  }
}

TEST(RtfMergeTemplates, EveryShippedTemplateMergesWithNoMarkerLeft) {
  const QString root = QStringLiteral(BREVANTO_SOURCE_DIR "/share/documents");
  QStringList templates;
  for (QDirIterator it(root, {QStringLiteral("*.rtf")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
    templates << it.next();
  // The directory walk promises no order; sorting makes a failing run stop at the same template
  // every time.
  templates.sort();
  // Without this lower bound of 52 files, a moved or empty folder would let the loop below pass
  // without checking anything.
  ASSERT_GE(templates.size(), 4 * 13) << "the samples of four languages";

  // The engine is handed plain pointers to this module's datasets, so the module is declared first
  // and is destroyed after the engine.
  TDataMod_Print dm;
  FillInvoice(dm);
  TRtfMerge engine;
  // A posted form declares its own fields; the sample's form has these.
  for (const char* field : {"Name", "Email", "Message"})
    dm.Formfields.Veld(QString::fromUtf8(field), ftMemo);
  // Registration uses the dataset's own Name, which is how the ZetDetail calls below refer to it.
  // Datasets that are already active are not opened a second time.
  for (TPrintDataset* ds : dm.Datasets()) {
    if (!ds->Active())
      ds->Open();
    engine.ZetDataset(ds->Name, ds);
  }
  // A link is a list of field name pairs between a detail dataset and its master. The two names
  // may differ, as Purcnr and Purchasenr do.
  const QList<QPair<QString, QString>> fact{{QStringLiteral("Factnr"), QStringLiteral("Factnr")}};
  const QList<QPair<QString, QString>> purc{{QStringLiteral("Purcnr"), QStringLiteral("Purchasenr")}};
  engine.ZetDetail(QStringLiteral("Factlines"), QStringLiteral("Fact"), fact);
  engine.ZetDetail(QStringLiteral("Factvat"), QStringLiteral("Fact"), fact);
  engine.ZetDetail(QStringLiteral("Purclines"), QStringLiteral("Purc"), purc);
  engine.ZetDetail(QStringLiteral("Purcvat"), QStringLiteral("Purc"), purc);
  engine.ZetDetail(QStringLiteral("Prodgroup"), QStringLiteral("Prod"),
                   {{QStringLiteral("Prodnr"), QStringLiteral("Prodnr")}});
  // Prodgroup is a detail of Prod and itself the master of Prodlines, so the chain is three levels
  // deep. The last link takes two pairs: a line has to match on product number and on group
  // number.
  engine.ZetDetail(QStringLiteral("Prodlines"), QStringLiteral("Prodgroup"),
                   {{QStringLiteral("Prodnr"), QStringLiteral("Prodnr")},
                    {QStringLiteral("Prodgroupnr"), QStringLiteral("Prodgroupnr")}});
  engine.ZetDetail(QStringLiteral("Custcontacts"), QStringLiteral("Cust"),
                   {{QStringLiteral("RelatieNummer"), QStringLiteral("Number")}});
  for (const tMergeVariabele& v : std::as_const(dm.MergeVariabelen))
    engine.ZetVariabele(v.first, v.second);

  test::TLibreOffice writer;
  // A marker is a backslash, letters, and then a colon, period, opening parenthesis or second
  // backslash, as in \Fact: or \Datum\. A \par before a space does not match, but one before a
  // period would, so the customer's name is cut out before the search.
  const QRegularExpression marker(QStringLiteral(R"(\\[A-Za-z]+([:.(]|\\))"));
  for (const QString& path : std::as_const(templates)) {
    SCOPED_TRACE(path.toStdString());
    QByteArray merged;
    QString error;
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The same engine and datasets serve every template in turn, so a merge that left them in
    // another state could show up in a later template. A failed merge ends the whole test, while a
    // leftover marker is reported and the loop goes on.
    ASSERT_TRUE(engine.SamenvoegenBytes(in.readAll(), merged, &error)) << error.toStdString();
    // Without LibreOffice the merges are still tried; just the checks on the converted text are
    // left out.
    if (!writer.Ready())
      continue;
    const QString text = writer.ToText(QStringLiteral("merged.rtf"), merged);
    ASSERT_FALSE(text.isEmpty()) << writer.Log().toStdString();
    QString rest = text;
    rest.remove(QStringLiteral("{Acme} \\par"));  // the value itself prints as it stands
    EXPECT_FALSE(marker.match(rest).hasMatch()) << marker.match(rest).captured(0).toStdString() << "\n"
                                                << text.toStdString();
    // A sales template shows the invoice's lines and its customer.
    if (path.contains(QStringLiteral("factu")) || path.contains(QStringLiteral("invoice"))) {
      // The condition looks at the whole path and minds case; factu covers a name such as
      // factuur.rtf.
      EXPECT_TRUE(text.contains(QStringLiteral("Bloemenhuis Łódź {Acme} \\par"))) << text.toStdString();
      for (const char* line : {"Fountain pen", "Ink", "Paper"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << text.toStdString();
    }
  }
}

}  // namespace
