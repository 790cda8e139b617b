#pragma once
// The busy (hourglass) cursor around longer work. Calls nest: only the
// outermost EndBusyCursor gives the normal cursor back.
//
//   BeginBusyCursor();
//   try { ... } catch (...) { EndBusyCursor(); throw; }
//   EndBusyCursor();
// or simply: TBusyCursor busy;   (ends on every path)

namespace brevanto {

// Nesting depth of the busy cursor.
int BusyCursorCount();

void BeginBusyCursor();
void EndBusyCursor();
// Back to the normal cursor at once, whatever the depth.
void ResetBusyCursor();

// Whether the program currently shows the busy cursor.
bool BusyCursorShown();

class TBusyCursor {
 public:
  TBusyCursor() { BeginBusyCursor(); }
  ~TBusyCursor() { EndBusyCursor(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

}  // namespace brevanto
