/*
 * ReadKey serves keys from two queues: buffer_, which every read looks at first, and script_,
 * which only a blocking read may take from. DiscardTypeahead therefore leaves the scripted keys
 * alone.
 */
#include "support/headless_terminal.h"

#include "base/error.h"

namespace scorvane {

void HeadlessTerminal::TypeAhead(std::string_view text) {
  for (char c : text) buffer_.push_back(Key::Char(static_cast<std::uint8_t>(c)));
}

void HeadlessTerminal::TypeAhead(Key key) { buffer_.push_back(key); }

void HeadlessTerminal::Type(std::string_view text) {
  for (char c : text) script_.push_back(Key::Char(static_cast<std::uint8_t>(c)));
}

void HeadlessTerminal::Type(Key key) { script_.push_back(key); }

void HeadlessTerminal::TypeLine(std::string_view text) {
  Type(text);
  Type(kKeyEnter);
}

void HeadlessTerminal::AtPoll(int n, std::function<void(HeadlessTerminal&)> action) {
  pollActions_.push_back({polls_ + n, std::move(action)});
}

void HeadlessTerminal::Present(const Screen& screen) {
  shown_ = screen;
  if (presentWatcher_) presentWatcher_(screen);
}

std::optional<Key> HeadlessTerminal::ReadKey(KeyWait mode) {
  const bool wait = mode == KeyWait::kBlock;
  // A requested stop beats keys still waiting, but only for a blocking read; polls go on as
  // before.
  if (wait && stopRequested_) throw ProgramEnd{};
  if (!wait) {
    ++polls_;
    // Actions run before the buffer is looked at, so a key that one types ahead is returned by
    // this same poll.
    for (auto it = pollActions_.begin(); it != pollActions_.end();) {
      if (it->atPoll == polls_) {
        auto action = std::move(it->action);
        it = pollActions_.erase(it);
        action(*this);
      } else {
        ++it;
      }
    }
  }
  if (!buffer_.empty()) {
    Key key = buffer_.front();
    buffer_.pop_front();
    return key;
  }
  if (!wait) return std::nullopt;
  // Throwing here keeps a test from waiting forever.
  if (script_.empty()) throw ScriptExhausted();
  Key key = script_.front();
  script_.pop_front();
  return key;
}

void HeadlessTerminal::DiscardTypeahead() { buffer_.clear(); }

}  // namespace scorvane
