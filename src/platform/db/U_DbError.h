#pragma once
// The one error class of the database layer.
//
// Both engines report their failures through EDatabaseError with a numeric
// code of the program's own table below, so that code which reacts to a
// failure (a duplicate key, a lost connection, a full disk) tests the code and
// works the same on SQLite and PostgreSQL. The engine's own code (SQLite's
// extended result code, PostgreSQL's SQLSTATE) and message stay available for
// logs and for the user.

#include <QString>

#include <stdexcept>

namespace brevanto {

// Codes of EDatabaseError::ErrorCode(). 300, 1005, 1100, 1101 and 1107 are the
// numbers the rest of the program already knows from the original engine; the
// others follow the same numbering.
enum tDbErrorCode : int {
  dbeGeneral = 1,            // anything not listed below
  dbeLocked = 300,           // a row, table or the database is locked by another session (busy, deadlock)
  dbeDamaged = 400,          // the database file or an index is damaged
  dbeRecordChanged = 601,    // the record was changed or deleted by another session since it was read
  dbeSyntax = 700,           // the statement is not valid SQL or names an unknown table or column
  dbeDuplicateKey = 1004,    // a primary-key or unique-index violation
  dbeInUse = 1005,           // the object is in use and cannot be changed or dropped now
  dbeNotFound = 1008,        // the database, table, column or index does not exist
  dbeAlreadyExists = 1009,   // the object to create exists already
  dbeInvalidValue = 1011,    // a value cannot be converted to the column's type, or is out of range
  dbeValueTooLong = 1012,    // a text longer than its column's size
  dbeNotNull = 1014,         // a required column left empty
  dbeDiskFull = 1015,        // insufficient disk space
  dbeReadOnly = 1016,        // the database cannot be written (read-only file, no permission)
  dbeIoError = 1017,         // the disk reported an error
  dbeCannotConnect = 1100,   // the database or its server cannot be reached
  dbeConnectionLost = 1101,  // the connection to the server was lost
  dbeTimeout = 1107,         // the server did not answer in time
  dbeInvalidState = 1200,    // an operation not allowed in the dataset's or connection's state
};

class EDatabaseError : public std::runtime_error {
 public:
  // message: the text for the user; native: the engine's own code ("SQLITE_CONSTRAINT_UNIQUE", "23505").
  EDatabaseError(int code, const QString& message, const QString& native = {});

  int ErrorCode() const { return code_; }
  const QString& Message() const { return message_; }
  const QString& NativeCode() const { return native_; }
  bool IsConnectionLoss() const {
    return code_ == dbeCannotConnect || code_ == dbeConnectionLost || code_ == dbeTimeout;
  }
  // Of a bulk write: the row that failed (0-based, in the order given); -1
  // when unknown or not a bulk write.
  qint64 FailedRow() const { return failedRow_; }
  void SetFailedRow(qint64 row) { failedRow_ = row; }

 private:
  int code_;
  qint64 failedRow_ = -1;
  QString message_;
  QString native_;
};

// Thrown by a record event to stop the dataset operation without a message
// (the user has already been told or has cancelled); see TDataSet.
class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

// Stops the current dataset operation silently.
[[noreturn]] void Abort();

// Runs f when the scope ends, however it ends (a state restored after an
// event, a flag cleared after a step).
template <typename F>
struct TFinally {
  F f;
  ~TFinally() { f(); }
};
template <typename F>
TFinally(F) -> TFinally<F>;

// Throws EDatabaseError with that code and message.
[[noreturn]] void DatabaseError(int code, const QString& message);

}  // namespace brevanto
