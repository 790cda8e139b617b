#pragma once
// The seventeen numbered logs of the jobs that run without a user watching
// (automatic tasks, web orders, till handlings, status changes, transfers,
// exports, ...). Each log is one file in the open administration's folder,
// "log-" + name + ".log"; while no administration is open the logs go to the
// user's state folder. Seven logs are written only when their setting is on
// (the Managing_Logfile_... switches).
//
// A file that has grown beyond 3,000,000 bytes is moved aside to its one
// older generation (the name with "~old" appended) and started again with a
// header. Lines end in CR LF and are written in UTF-8 (without byte-order
// mark), so that every name and text survives whatever the language.

#include <QString>

namespace brevanto {

// Name of a numbered log ("log-general" for 1, ...); empty outside 1 to 17.
QString LogName(int logNumber);

// The full file name of a log by its name (without ".log"), and of its older
// generation.
QString LogFileName(const QString& logName);
QString OldLogFileName(const QString& logName);
// The file a numbered log is written to; empty outside 1 to 17.
QString LogFilePath(int logNumber);

// Whether a numbered log is written now (its setting, for the seven that
// have one).
bool LogActief(int logNumber);

// Appends one line to a numbered log: date and time, " - ", the logged-in
// employee, " - ", the computer name, ": " and the text (log 8: the text
// alone). Never fails towards the caller: a line that cannot be written is
// lost, and a full log whose older generation cannot be replaced keeps
// growing rather than lose what it holds.
void WriteLogLine(quint8 logNumber, const QString& text);

// The size above which a log is moved aside.
inline constexpr qint64 kLogMaxBytes = 3000000;

}  // namespace brevanto
