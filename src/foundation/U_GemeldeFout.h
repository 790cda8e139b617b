#pragma once
// An error the user has already been shown where it happened: whoever
// catches it decides what to do next, and the application's exception
// handler, should it escape, does not show it a second time.

#include <stdexcept>

namespace brevanto {

class EReedsGemeld : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace brevanto
