#include "trigger/U_TriggerText.h"

#include <QLocale>
#include <QTime>

namespace brevanto::trigger {

bool IsTriggerText(const QString& text) {
  return QStringView(text).left(kTriggerMarkerLength) == QLatin1String(kTriggerMarker);
}

void SplitTriggerText(const QString& text, const QString& separator, QStringList& list) {
  if (separator.isEmpty()) {
    if (!text.isEmpty())
      list.append(text);
    return;
  }
  // Walk by index: a huge clipboard text must not be copied once per part.
  qsizetype start = 0;
  for (qsizetype found = text.indexOf(separator); found >= 0; found = text.indexOf(separator, start)) {
    list.append(text.mid(start, found - start));
    start = found + separator.size();
  }
  if (start < text.size())
    list.append(text.mid(start));
}

QString TriggerTimeText(const QTime& time) {
  // The long format shows the seconds, which tell one trigger from the next;
  // its time-zone name ("t") only takes room on the small status line.
  const QString format = QLocale::system().timeFormat(QLocale::LongFormat);
  QString shortened;
  bool quoted = false;
  for (const QChar c : format) {
    if (c == u'\'')
      quoted = !quoted;
    if (!quoted && c == u't')
      continue;
    shortened.append(c);
  }
  return QLocale::system().toString(time, shortened.simplified());
}

QString ShownPart(const QString& part) {
  if (part.size() <= kShownPartLength)
    return part;
  return part.left(kShownPartLength - 3) + QStringLiteral("...");
}

QString LastTriggerLine(const QTime& time, const QString& host, const QString& portText) {
  return QStringLiteral("Last trigger: ") + TriggerTimeText(time) + QStringLiteral(" | ") + ShownPart(host) +
         QStringLiteral(" | ") + ShownPart(portText);
}

}  // namespace brevanto::trigger
