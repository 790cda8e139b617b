// Converts an article text (about 2 KB of RTF: styles, a table, a link, a
// picture) and one a hundred times larger from RTF to the shop's HTML and
// back to RTF, and prints the time of each conversion. The conversion must
// grow linearly: the ratio stays near 100.
//   richtext: small S µs, large L µs, ratio R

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

// RTF to HTML and back to RTF, in microseconds (the best of a few runs).
qint64 Convert(const QByteArray& rtf, int runs) {
  QTemporaryDir pictures;
  qint64 best = -1;
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer timer;
    timer.start();
    TRichDocument doc;
    ReadRtf(rtf, doc);
    const QString html = WriteShopHtml(doc, pictures.path(), QStringLiteral("images/"));
    TRichDocument back;
    ImportHtml(html, back);
    const QByteArray again = WriteRtf(back);
    const qint64 us = timer.nsecsElapsed() / 1000;
    if (again.isEmpty())
      std::fprintf(stderr, "empty conversion\n");
    best = best < 0 ? us : std::min(best, us);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QByteArray small = ArticleRtf(1);
  const QByteArray large = ArticleRtf(100);
  Convert(small, 5);  // warm up
  const qint64 s = Convert(small, 20);
  const qint64 l = Convert(large, 3);
  std::printf("richtext: small %lld µs, large %lld µs, ratio %.1f (RTF %lld and %lld bytes)\n",
              static_cast<long long>(s), static_cast<long long>(l), double(l) / double(std::max<qint64>(1, s)),
              static_cast<long long>(small.size()), static_cast<long long>(large.size()));
  return 0;
}
