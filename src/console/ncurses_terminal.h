#pragma once

#include <memory>

#include "console/terminal.h"

namespace scorvane {

// The user's terminal, through ncurses: the screen shown as UTF-8 through the code page 437
// table, the colour numbers of the text palette, F5 read through terminfo, waits that block.
// SIGTERM and SIGHUP (or the terminal closing) end the program at its next wait for a key.
class NcursesTerminal : public Terminal {
 public:
  // Takes over the terminal on standard input and output. Throws std::runtime_error when there is
  // no terminal.
  NcursesTerminal();
  ~NcursesTerminal() override;  // restores the terminal
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  void Present(const Screen& screen) override;
  std::optional<Key> ReadKey(bool wait) override;
  void DiscardTypeahead() override;
  void Bell() override;

  // Leaves full-screen mode and writes the last presented screen onto the normal screen, so that
  // it stays visible after the program ends (the recovery screen).
  void EndKeepingScreen();
  // Leaves full-screen mode with the terminal cleared, white on black, cursor at the top left.
  void EndCleared();

  // Whether SIGTERM or SIGHUP arrived.
  static bool StopRequested();

 private:
  // Everything that needs curses' own types stays out of this header.
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace scorvane
