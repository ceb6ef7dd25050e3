#pragma once

#include <deque>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "console/terminal.h"

namespace scorvane {

// Thrown when a test's key script runs out while the program waits for a key: the test fails
// instead of hanging. Not a std::exception, so that the program's own handlers do not take it for
// one of its faults.
struct ScriptExhausted {
  const char* what() const { return "the key script ran out while the program waited"; }
};

// A terminal for tests. Keys come from a script: keys typed ahead sit in the keyboard buffer at
// once (and a discard of the typeahead throws them away); keys typed later arrive one at a time,
// each when the program waits for a key. The last presented screen stays readable.
class HeadlessTerminal : public Terminal {
 public:
  // Keys in the keyboard buffer now, before the program reads or discards.
  void TypeAhead(std::string_view text);
  void TypeAhead(Key key);
  // Keys the operator types later, each arriving when the program next waits for a key.
  void Type(std::string_view text);
  void Type(Key key);
  // A line answered later: the text and ENTER.
  void TypeLine(std::string_view text);
  // Calls action at the n-th poll without waiting (counted from now, 1 for the next poll); lets a
  // test press a key in the middle of a calculation or a printout.
  void AtPoll(int n, std::function<void(HeadlessTerminal&)> action);
  // Calls watcher with every screen presented from now on; lets a test follow what was shown.
  void OnPresent(std::function<void(const Screen&)> watcher) {
    presentWatcher_ = std::move(watcher);
  }

  void Present(const Screen& screen) override;
  std::optional<Key> ReadKey(KeyWait mode) override;
  void DiscardTypeahead() override;
  void Bell() override { ++bells_; }
  bool StopRequested() const override { return stopRequested_; }
  // As SIGTERM would: the next wait for a key, or the next print step, ends the program.
  void RequestStop() { stopRequested_ = true; }

  const Screen& screen() const { return shown_; }
  int bells() const { return bells_; }
  bool scriptDone() const { return buffer_.empty() && script_.empty(); }
  size_t keysLeft() const { return buffer_.size() + script_.size(); }

 private:
  struct PollAction {
    long atPoll;
    std::function<void(HeadlessTerminal&)> action;
  };

  std::deque<Key> buffer_;
  std::deque<Key> script_;
  std::vector<PollAction> pollActions_;
  std::function<void(const Screen&)> presentWatcher_;
  long polls_ = 0;
  Screen shown_;
  int bells_ = 0;
  bool stopRequested_ = false;
};

}  // namespace scorvane
