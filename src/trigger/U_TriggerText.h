#pragma once
// The trigger text that the till leaves on the clipboard, and how Kassapuls
// reads it: "BR_PaymentTerminalTrigger|<host>|<port>".

#include <QString>
#include <QStringList>

#include "trigger/U_TriggerContract.h"

class QTime;

namespace brevanto::trigger {

// True when the text's first 25 characters are the marker.
bool IsTriggerText(const QString& text);

// Splits text on separator and appends the parts to list: every part before a
// separator is added, also when empty; what follows the last separator is
// added only when it is not empty. An empty separator adds the whole text
// (when not empty).
void SplitTriggerText(const QString& text, const QString& separator, QStringList& list);

// Host and port as the status text shows them: as they came, but cut to 255
// characters ("..." at the end), so that a huge clipboard text cannot make the
// small window lay out megabytes. No host name or port is longer.
inline constexpr int kShownPartLength = 255;
QString ShownPart(const QString& part);

// "Last trigger: <time> | <host> | <port>", the first line of the status text
// after a trigger.
QString LastTriggerLine(const QTime& time, const QString& host, const QString& portText);

// The time in the system's long time format without a time-zone name.
QString TriggerTimeText(const QTime& time);

}  // namespace brevanto::trigger
