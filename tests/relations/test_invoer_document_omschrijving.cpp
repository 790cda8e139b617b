/*
 * Checks the text rules for a note, the window in which it is typed and the printed result. The
 * text tests call the accept and trim functions directly, without a window. The window tests show
 * the dialog, make it active, send keys and clicks, and then read its result code and text. The
 * print tests set up a printer, send its output to a PDF in a temporary folder and read that file
 * back with the external programs pdfinfo and pdftotext, which must be installed.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "relations/D_InvoerDocumentOmschrijving.h"
#include "support/U_TestToetsen.h"

using namespace brevanto;

namespace {

struct rNotitieGeval {
  const char* naam;
  QString tekst;
  bool accepteerbaar;
  QString opgeslagen;
};

// Returns standard output only; the exit code and error output are not looked at. A program that
// cannot be started also makes waitForFinished return false, so it shows up as "<timeout>" in the
// failed check.
QString Uitvoer(const QString& programma, const QStringList& argumenten) {
  QProcess p;
  p.start(programma, argumenten);
  if (!p.waitForFinished(30000))
    return QStringLiteral("<timeout>");
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(BestandenPanelNotitie, AcceptRuleAndTrimRule) {
  const QList<rNotitieGeval> gevallen{
      {"empty", QString(), false, QString()},
      {"spaces and empty lines", QStringLiteral("   \n\n \t \n"), false, QString()},
      {"carriage returns only", QStringLiteral("\r\n\r\n"), false, QString()},
      {"one word", QStringLiteral("a"), true, QStringLiteral("a")},
      {"inner lines kept", QStringLiteral("\n\nA\n\nB\n\n"), true, QStringLiteral("A\n\nB")},
      {"blank lines of spaces at both ends", QStringLiteral("  \nA\n  \n"), true, QStringLiteral("A")},
      {"spaces inside a line kept", QStringLiteral("  A  B  "), true, QStringLiteral("  A  B  ")},
      {"windows line ends", QStringLiteral("\r\nA\r\n\r\nB\r\n"), true, QStringLiteral("A\n\nB")},
  };
  for (const rNotitieGeval& g : gevallen) {
    EXPECT_EQ(NotitieAccepteerbaar(g.tekst), g.accepteerbaar) << g.naam;
    // For a refused text there is nothing to store, so opgeslagen is not compared in those rows.
    if (g.accepteerbaar)
      EXPECT_EQ(NotitieBijgesneden(g.tekst), g.opgeslagen) << g.naam;
  }
}

TEST(BestandenPanelNotitie, HundredThousandLinesAreKept) {
  QStringList regels;
  for (int i = 0; i < 100000; ++i)
    regels << QString::number(i);
  // One empty line in front and two behind must go, while the 100000 lines between them come back
  // unchanged and in order.
  const QString tekst = QStringLiteral("\n") + regels.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
  ASSERT_TRUE(NotitieAccepteerbaar(tekst));
  EXPECT_EQ(NotitieBijgesneden(tekst), regels.join(QLatin1Char('\n')));
}

TEST(BestandenPanelNotitie, WindowFocusDefaultAcceptAndEscape) {
  TdlgInvoerDocumentOmschrijving dlg;
  dlg.notitie = true;
  dlg.show();
  // hasFocus is true only in the active window, and activation is handled through events, so both
  // calls must come before the focus check.
  QApplication::setActiveWindow(&dlg);
  QApplication::processEvents();
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Notitie"));
  EXPECT_TRUE(dlg.Memo()->hasFocus());
  EXPECT_TRUE(dlg.AccepterenButton()->isDefault());
  EXPECT_FALSE(dlg.AccepterenButton()->isEnabled());

  // Spaces only: Enter on the default button does not accept.
  test::Typen(dlg.Memo(), QStringLiteral("   "));
  EXPECT_FALSE(dlg.AccepterenButton()->isEnabled());
  // In Qt, click() on a disabled button does nothing, so the window stays open.
  dlg.AccepterenButton()->click();
  EXPECT_TRUE(dlg.isVisible());

  dlg.SetTekst(QStringLiteral("\n\nA\n\nB\n\n"));
  EXPECT_TRUE(dlg.AccepterenButton()->isEnabled());
  dlg.AccepterenButton()->click();
  EXPECT_FALSE(dlg.isVisible());
  // The result 1 is QDialog::Accepted. The text read afterwards is the trimmed one: the outer
  // empty lines are gone, the one between A and B is kept.
  EXPECT_EQ(dlg.result(), 1);
  EXPECT_EQ(dlg.Tekst(), QStringLiteral("A\n\nB"));

  // Escape clears the text and answers "abort".
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  QApplication::processEvents();
  dlg.SetTekst(QStringLiteral("kept?"));
  test::Toets(dlg.Memo(), Qt::Key_Escape);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), TdlgInvoerDocumentOmschrijving::kMrAbort);
  EXPECT_EQ(dlg.Tekst(), QString());
}

TEST(BestandenPanelNotitie, TabLeavesTheTextForTheButtons) {
  TdlgInvoerDocumentOmschrijving dlg;
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  QApplication::processEvents();
  dlg.SetTekst(QStringLiteral("x"));
  // By default a QPlainTextEdit puts a tab character in the text; here the key must move the focus
  // and leave "x" as it was.
  test::Toets(dlg.Memo(), Qt::Key_Tab);
  EXPECT_FALSE(dlg.Memo()->hasFocus());
  EXPECT_EQ(dlg.Tekst(), QStringLiteral("x"));
}

TEST(BestandenPanelNotitie, PrintsOnALetterPage) {
  QTemporaryDir map;
  ASSERT_TRUE(map.isValid());
  const QString pdf = map.filePath(QStringLiteral("notitie.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  NotitiePrinterInrichten(printer);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  NotitieAfdrukken(printer, QStringLiteral("Klant belde terug\nLevering dinsdag"));
  const QString info = Uitvoer(QStringLiteral("pdfinfo"), {pdf});
  // Letter is 8.5 by 11 inches; at 72 points an inch that is 612 by 792.
  EXPECT_TRUE(info.contains(QStringLiteral("612 x 792 pts (letter)"))) << info.toStdString();
  const QString tekst = Uitvoer(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  EXPECT_TRUE(tekst.contains(QStringLiteral("Klant belde terug"))) << tekst.toStdString();
  EXPECT_TRUE(tekst.contains(QStringLiteral("Levering dinsdag"))) << tekst.toStdString();
  // 12.7 mm is 36 points: the text starts at the margin, not at the edge.
  const QString bbox = Uitvoer(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  const int i = bbox.indexOf(QStringLiteral("xMin=\""));
  ASSERT_GE(i, 0) << bbox.toStdString();
  // The searched text is six characters long, so i + 6 is the first digit. From 36.000000" the ten
  // characters include the closing quote, and section cuts there, leaving 36.
  const double xMin = bbox.mid(i + 6, 10).section(QLatin1Char('"'), 0, 0).toDouble();
  EXPECT_NEAR(xMin, 36.0, 3.0);
  // Searching from i takes the yMin of the same first word.
  const int j = bbox.indexOf(QStringLiteral("yMin=\""), i);
  const double yMin = bbox.mid(j + 6, 10).section(QLatin1Char('"'), 0, 0).toDouble();
  EXPECT_NEAR(yMin, 36.0, 6.0);
}

TEST(BestandenPanelNotitie, LongNotesRunOverSeveralPages) {
  QTemporaryDir map;
  ASSERT_TRUE(map.isValid());
  const QString pdf = map.filePath(QStringLiteral("lang.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  NotitiePrinterInrichten(printer);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  QStringList regels;
  for (int i = 1; i <= 200; ++i)
    regels << QStringLiteral("regel %1").arg(i);
  NotitieAfdrukken(printer, regels.join(QLatin1Char('\n')));
  const QString info = Uitvoer(QStringLiteral("pdfinfo"), {pdf});
  const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
  EXPECT_GE(pages.captured(1).toInt(), 2);
  const QString tekst = Uitvoer(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  // The line break keeps "regel 10" or "regel 100" from passing for the first line.
  EXPECT_TRUE(tekst.contains(QStringLiteral("regel 1\n"))) << tekst.left(200).toStdString();
  EXPECT_TRUE(tekst.contains(QStringLiteral("regel 200")));
}
