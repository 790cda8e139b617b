#pragma once
// The numbered log files. For now every log is written, into the user's
// state folder; the logs of the open administration, their settings and the
// rotation of full files come with the administration.

#include <QString>

namespace brevanto {

// Name of a numbered log ("log-general" for 1, ...); empty outside 1 to 17.
QString LogName(int logNumber);

// Appends one line to a numbered log: date and time, " - ", the employee,
// " - ", the computer name, ": " and the text (log 8: the text alone).
// Never fails towards the caller; a line that cannot be written is lost.
void WriteLogLine(quint8 logNumber, const QString& text);

// The file a numbered log is written to.
QString LogFilePath(int logNumber);

}  // namespace brevanto
