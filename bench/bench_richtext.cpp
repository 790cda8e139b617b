// Converts an article text (about 2 KB of RTF: styles, a table, a link, a
// picture) and one a hundred times larger from RTF to the shop's HTML and
// back to RTF, and prints the time of each conversion. The conversion must
// grow linearly: the ratio stays near 100.
//   richtext: small S µs, large L µs, ratio R (RTF to HTML)
//   richtext: small S µs, large L µs, ratio R (HTML to RTF)

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextTable>

#include <algorithm>
#include <cstdio>

#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_RichText.h"
#include "platform/rtf/U_Rtf.h"

using namespace brevanto;

namespace {

// One article text; "copies" repeats its body.
QByteArray ArticleRtf(int copies) {
  TRichDocument doc;
  rRichStyle heading;
  heading.name = QStringLiteral("Heading");
  heading.charFormat.setFontPointSize(14);
  heading.charFormat.setFontWeight(QFont::Bold);
  doc.Styles().textStyles << heading;
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  const QString picture = doc.AddPicture(png, tPictureKind::pkPng);
  QTextCursor c(&doc.Doc());
  for (int n = 0; n < copies; ++n) {
    QTextCharFormat h = heading.charFormat;
    h.setProperty(RichProp::TextStyleName, heading.name);
    c.insertText(QStringLiteral("Stevige eikenhouten tafel %1").arg(n), h);
    c.insertBlock();
    c.insertText(QStringLiteral("Een tafel voor zes personen, geolied en met de hand afgewerkt. "), QTextCharFormat());
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("{link_article=%1|Bijpassende stoel}").arg(n));
    link.setForeground(Qt::blue);
    c.insertText(QStringLiteral("Bijpassende stoel"), link);
    c.insertText(QStringLiteral(" is los te koop. "), QTextCharFormat());
    QTextImageFormat img;
    img.setName(picture);
    c.insertImage(img);
    QTextTable* t = c.insertTable(3, 2);
    const char* cells[] = {"Lengte", "200 cm", "Breedte", "90 cm", "Hoogte", "76 cm"};
    for (int i = 0; i < 6; ++i)
      t->cellAt(i / 2, i % 2).firstCursorPosition().insertText(QString::fromLatin1(cells[i]));
    c = t->lastCursorPosition();
    c.movePosition(QTextCursor::NextBlock);
    c.insertText(QStringLiteral("Levertijd twee weken; montage op aanvraag."));
    c.insertBlock();
  }
  return WriteRtf(doc);
}

// Each conversion's time in microseconds, the best of a few runs.
struct rTimes {
  qint64 toHtml = -1;
  qint64 toRtf = -1;
};

rTimes Convert(const QByteArray& rtf, int runs) {
  QTemporaryDir pictures;
  rTimes best;
  const auto keep = [](qint64& slot, qint64 us) { slot = slot < 0 ? us : std::min(slot, us); };
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer timer;
    timer.start();
    TRichDocument doc;
    ReadRtf(rtf, doc);
    const QString html = WriteShopHtml(doc, pictures.path(), QStringLiteral("images/"));
    keep(best.toHtml, timer.nsecsElapsed() / 1000);
    timer.restart();
    TRichDocument back;
    ImportHtml(html, back);
    const QByteArray again = WriteRtf(back);
    keep(best.toRtf, timer.nsecsElapsed() / 1000);
    if (again.isEmpty())
      std::fprintf(stderr, "empty conversion\n");
  }
  return best;
}

void Report(const char* conversion, qint64 s, qint64 l) {
  std::printf("richtext: small %lld µs, large %lld µs, ratio %.1f (%s)\n", static_cast<long long>(s),
              static_cast<long long>(l), double(l) / double(std::max<qint64>(1, s)), conversion);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QByteArray small = ArticleRtf(1);
  const QByteArray large = ArticleRtf(100);
  Convert(small, 5);  // warm up
  const rTimes s = Convert(small, 20);
  const rTimes l = Convert(large, 5);
  std::printf("richtext: RTF of %lld and %lld bytes\n", static_cast<long long>(small.size()),
              static_cast<long long>(large.size()));
  Report("RTF to HTML", s.toHtml, l.toHtml);
  Report("HTML to RTF", s.toRtf, l.toRtf);
  return 0;
}
