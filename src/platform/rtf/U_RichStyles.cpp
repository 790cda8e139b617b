/*
 * Builds two fixed style sheets in code and merges one sheet into another. All text styles but one
 * start from a common Arial 10 base, on which a small function sets only what differs, and both
 * sheets take the same paragraph style. The merge goes by style name alone: formats are never
 * compared.
 */
#include "platform/rtf/U_RichStyles.h"

namespace brevanto {

namespace {

// The base font is set before the passed function runs, so that function can replace it: a title
// that asks for 14 points gets 14, and a style that asks for nothing stays at Arial 10.
rRichStyle TextStyle(const QString& name, const std::function<void(QTextCharFormat&)>& set) {
  rRichStyle s;
  s.name = name;
  s.charFormat.setFontFamilies({QStringLiteral("Arial")});
  s.charFormat.setFontPointSize(10);
  set(s.charFormat);
  return s;
}

rRichStyle LeftParagraph() {
  rRichStyle left;
  left.name = QStringLiteral("Left");
  left.blockFormat.setAlignment(Qt::AlignLeft);
  return left;
}

}  // namespace

TRichStyleSheet DefaultRVStyle1() {
  TRichStyleSheet s;
  const auto none = [](QTextCharFormat&) {};
  const auto jump = [](QTextCharFormat& f) {
    f.setForeground(QColor(0, 128, 0));
    f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
  };
  s.textStyles << TextStyle(QStringLiteral("Normal text"), none)
               << TextStyle(QStringLiteral("Heading"),
                            [](QTextCharFormat& f) {
                              f.setFontWeight(QFont::Bold);
                              f.setFontPointSize(14);
                            })
               << TextStyle(QStringLiteral("Subheading"),
                            [](QTextCharFormat& f) {
                              f.setFontWeight(QFont::Bold);
                              f.setFontPointSize(12);
                            })
               << TextStyle(QStringLiteral("Keywords"), [](QTextCharFormat& f) { f.setFontItalic(true); })
               << TextStyle(QStringLiteral("Jump 1"), jump) << TextStyle(QStringLiteral("Jump 2"), jump);
  s.paraStyles << LeftParagraph();
  return s;
}

TRichStyleSheet DefaultRVStyle_Basis() {
  TRichStyleSheet s;
  s.textStyles << TextStyle(QStringLiteral("Standaard"), [](QTextCharFormat&) {})
               << TextStyle(QStringLiteral("Standaard vet"), [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); })
               << TextStyle(QStringLiteral("Standaard titel 1"),
                            [](QTextCharFormat& f) {
                              f.setFontWeight(QFont::Bold);
                              f.setFontPointSize(14);
                            })
               << TextStyle(QStringLiteral("Standaard titel 2"), [](QTextCharFormat& f) {
                    f.setFontWeight(QFont::Bold);
                    f.setFontPointSize(12);
                  });
  // Filled in by hand, since it shares only the size of 10 with the Arial base.
  rRichStyle code;
  code.name = QStringLiteral("HTML code");
  code.charFormat.setFontFamilies({QStringLiteral("Courier New")});
  code.charFormat.setFontPointSize(10);
  code.charFormat.setForeground(Qt::white);
  code.charFormat.setBackground(Qt::gray);
  code.htmlCode = true;
  code.protectedText = true;
  s.textStyles << code;
  s.paraStyles << LeftParagraph();
  return s;
}

// A name that both sheets have keeps the target's own format, so changes made to a basic style
// there survive.
void AddBasicStyles(const TRichStyleSheet& basis, TRichStyleSheet& target) {
  for (const rRichStyle& style : basis.textStyles)
    if (target.IndexOfText(style.name) < 0)
      target.textStyles << style;
  // Must follow the copying, though copied names are found in the basis and keep their flag. With
  // "Normal text" and "Standaard" in the target, only "Normal text" loses the flag.
  for (rRichStyle& style : target.textStyles)
    if (basis.IndexOfText(style.name) < 0)
      style.standard = false;
}

}  // namespace brevanto
