#pragma once

#include <memory>
#include <vector>

#include "console/terminal.h"

namespace scorvane {

// The user's terminal, through ncurses: the screen shown as UTF-8 through the code page 437
// table, the colour numbers of the text palette, F5 read through terminfo, waits that block.
// SIGTERM and SIGHUP (or the terminal closing) end the program at its next wait for a key, never
// inside a step. Ctrl-C and Ctrl-Z are plain keys. A terminal smaller than 80 x 25 shows a notice
// instead of the screen until it is resized; on a larger one the screen stands at the top left
// and the rest takes the border colour.
class NcursesTerminal : public Terminal {
 public:
  // Takes over the terminal on standard input and output. Throws std::runtime_error when there is
  // no terminal or curses does not know its type.
  NcursesTerminal();
  ~NcursesTerminal() override;  // restores the terminal
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  void Present(const Screen& screen) override;
  std::optional<Key> ReadKey(KeyWait mode) override;
  void DiscardTypeahead() override;
  void Bell() override;

  // Leaves full-screen mode, clears the normal screen and writes the last presented screen onto
  // it as plain text, so that it stays readable after the program ends (the recovery screen).
  void EndKeepingScreen();
  // Leaves full-screen mode with the normal screen cleared, white on black, cursor at the top
  // left. After either, nothing more is shown and a wait for a key throws ProgramEnd.
  void EndCleared();

  // What becomes readable when a key or a stop signal arrives (the keyboard and the signals' wake
  // pipe), for a wait elsewhere that must hear them, such as a stalled printer's. A ReadKey
  // without wait takes what made them readable.
  std::vector<int> WakeDescriptors() const;

  bool StopRequested() const override;
  // Whether SIGTERM or SIGHUP arrived; safe to ask from anywhere, such as a blocked printer write.
  static bool StopSignalled();

 private:
  // Everything that needs curses' own types stays out of this header.
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace scorvane
