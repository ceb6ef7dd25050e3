#pragma once

#include <signal.h>

namespace scorvane {

// The signals a full-screen program hears at its waits, never inside a step: SIGTERM and SIGHUP
// ask it to stop, SIGWINCH says that the terminal changed size. While this lives, their handlers
// note them and write a byte to a wake pipe, so that a wait already blocked in poll() returns at
// once; at its end the handlers from before come back. SIGPIPE is ignored from then on: a reader
// that went away is a failed write, not the end of the program. One lives at a time.
class TerminalSignals {
 public:
  // Throws std::runtime_error when the wake pipe cannot be made.
  TerminalSignals();
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // Readable once a signal has come; DrainWake empties it.
  int wakeDescriptor() const { return wakeRead_; }
  void DrainWake();

  // Whether the terminal changed size since the last TakeResize. NoteResize records one learnt
  // another way (curses' resize key).
  bool resizePending() const;
  void TakeResize();
  void NoteResize();

  // Whether SIGTERM or SIGHUP has arrived; safe to ask from anywhere, such as a blocked printer
  // write. It stays so: the program is to end.
  static bool StopRequested();

 private:
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  struct sigaction previousTerm_ {};
  struct sigaction previousHup_ {};
  struct sigaction previousWinch_ {};
};

}  // namespace scorvane
