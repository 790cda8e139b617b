#pragma once

// Finding text in a rich-text document, for tests that check what a reader
// or a round trip made of it.

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace brevanto::test {

// The bytes of a small PNG of one colour, to put into a document.
inline QByteArray PngBytes(int breedte, int hoogte, Qt::GlobalColor kleur) {
  QImage beeld(breedte, hoogte, QImage::Format_RGB32);
  beeld.fill(kleur);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  beeld.save(&buffer, "PNG");
  return bytes;
}

// Every fragment of the document with its format, in order (tables included).
inline QList<QTextFragment> Fragments(const QTextDocument& doc) {
  QList<QTextFragment> out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      out << it.fragment();
  return out;
}

inline QTextFragment FragmentWith(const QTextDocument& doc, const QString& text) {
  for (const QTextFragment& f : Fragments(doc))
    if (f.text().contains(text))
      return f;
  return {};
}

// The text of every paragraph, in order.
inline QStringList BlockTexts(const QTextDocument& doc) {
  QStringList out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    out << b.text();
  return out;
}

inline QTextBlock BlockWith(const QTextDocument& doc, const QString& text) {
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    if (b.text().contains(text))
      return b;
  return {};
}

}  // namespace brevanto::test
