#pragma once
// One delete through a table component of the program, with everything its
// guard does for it: the reference check, the rows that hang on the record
// and the row itself commit together, or nothing of them does. Files that
// hang on the record (pictures, texts, a media-block folder) are removed only
// after the commit, so that a delete that fails never leaves a record without
// its files.
//
// TMBTable::Delete opens a round around the dataset's delete; deletes made by
// a cascade inside it join the outermost round. The transaction starts only
// when the check begins (after the user's "yes"), never while a question
// waits for the user. Inside a transaction of the caller's the round joins
// that transaction, and committing stays the caller's.

#include <functional>

namespace brevanto {

class TDbConnection;

class TVerwijderRonde {
 public:
  TVerwijderRonde();
  // A round not ended (an exception passing through) is ended as failed.
  ~TVerwijderRonde();
  TVerwijderRonde(const TVerwijderRonde&) = delete;
  TVerwijderRonde& operator=(const TVerwijderRonde&) = delete;

  // Ends the round: the outermost round commits when the delete went
  // through (or its work must stay) and then does the waiting file work;
  // otherwise it rolls back and forgets that work. A failed commit raises.
  void Einde(bool gelukt);
  // The guard found the row already removed by another workstation.
  bool RijAlWeg() const;

 private:
  bool buitenste_ = false;
  bool beeindigd_ = false;
};

// Whether a round is running.
bool VerwijderRondeActief();
// The check of the running round begins: its database work starts a
// transaction here (or joins the caller's).
void VerwijderTransactieStarten(TDbConnection& verbinding);
// File work that waits for the commit of the running round (at once when no
// round runs); dropped when the round rolls back.
void NaVerwijderen(std::function<void()> werk);
// The delete is aborted, but what the check did stays (an archived article).
void VerwijderWerkBewaren();
// The row to delete was already removed by another workstation: the delete
// of the component goes on as done.
void VerwijderRijAlWeg();

}  // namespace brevanto
