#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "base/colours.h"
#include "console/key.h"
#include "console/return_key_trap.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace scorvane {

// The screen and keyboard as the operations use them. Every call is a step boundary: before its
// work the console looks at the keys that have arrived; an F5 press while the trap is armed
// becomes pending (other keys are kept, in order, as typed ahead), and a pending action runs at
// the boundary by throwing ReturnToMenu after its bell. During a line entry F5 is recorded and the
// action runs after ENTER.
class Console {
 public:
  explicit Console(Terminal& terminal);

  // The pool's screen colours: the title banner and the bars restore them. 7, 0, 0 until the
  // hand-over file has been read.
  void SetPoolColours(const Colours& colours);
  const Colours& poolColours() const { return poolColours_; }

  void Clear();
  void Locate(int row, int column);
  // Error 5 when the console does not accept a colour number.
  void SetColours(const Colours& colours);
  void UsePoolColours() { SetColours(poolColours_); }
  void Print(std::string_view text);
  void PrintLine(std::string_view text);
  void LineEnd();
  void Tab(int column);
  void Blanks(int count);
  void PrintNumberItem(long value);
  void PrintPattern(long value);  // "###"
  void Bell();

  // Reads a key without waiting: nothing when no key is waiting.
  std::optional<Key> PollKey();
  // Reads keys until one arrives, without discarding what was typed ahead (blocks; no spinning).
  Key ReadKey();
  // Discards the keys typed ahead, then waits for one key.
  Key WaitKey();
  void DiscardTypeahead();
  // The line entry with an empty prompt: echo from the cursor, Backspace takes back the last
  // character, ENTER ends; afterwards the cursor stands in column 1 of the next row.
  std::string ReadLine();
  // Blanks what the last line entry echoed, its wrapped rows included, in the current colours,
  // and puts the cursor where the entry began: a refused entry leaves nothing behind.
  void ClearLastEntry();

  // A boundary between two steps of a calculation or a printout: shows what changed on the screen
  // and runs a pending return-to-menu action.
  void StepBoundary();
  // The boundary between two print steps: as StepBoundary, and a stop request (SIGTERM, SIGHUP)
  // ends the program here rather than after the whole printout.
  void PrintStepBoundary();

  ReturnKeyTrap& trap() { return trap_; }
  const Screen& screen() const { return screen_; }
  // Shows the screen now if it changed since it was last shown.
  void Show();

  static constexpr int kMaxLineLength = 255;

 private:
  void Boundary();
  void TakeArrivedKeys();
  // A key from the terminal: an F5 press while armed goes to the trap; returns whether it did.
  bool Trapped(const Key& key);
  void RunPendingAction();

  Terminal& terminal_;
  Screen screen_;
  Colours poolColours_;
  ReturnKeyTrap trap_;
  std::deque<Key> typeahead_;
  std::uint64_t shownVersion_ = ~0ull;
  // Where the last line entry began and how many characters it echoed.
  int entryRow_ = 1;
  int entryColumn_ = 1;
  size_t entryLength_ = 0;
};

}  // namespace scorvane
