#pragma once

#include <optional>

#include "console/key.h"
#include "console/screen.h"

namespace scorvane {

// Where the screen is shown and keys come from. The console's rules sit above it; behind it is
// either the user's terminal (ncurses) or a headless terminal for tests.
// How ReadKey waits for a key.
enum class KeyWait {
  kPoll,   // returns at once
  kBlock,  // until a key arrives
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Shows the screen (a terminal may draw only the cells that changed since the last call).
  virtual void Present(const Screen& screen) = 0;
  // The next key typed. KeyWait::kBlock blocks until one arrives; kPoll returns nothing at once
  // when no key is waiting. May throw ProgramEnd when the terminal has gone or the program is
  // told to stop, but only while blocking.
  virtual std::optional<Key> ReadKey(KeyWait mode) = 0;
  // Empties the keys typed ahead.
  virtual void DiscardTypeahead() = 0;
  virtual void Bell() = 0;
  // Whether the program has been told to stop (SIGTERM, SIGHUP, the terminal gone). Waits end the
  // program at once; a printout ends at its next print step; a store always runs to its end.
  virtual bool StopRequested() const { return false; }
};

}  // namespace scorvane
