/*
 * Joins a screen held in memory to a terminal that displays it and delivers keys. Printing and
 * cursor calls change only screen_; Show hands it over before a blocking wait, before a bell and
 * at a step boundary. Boundary drains arrived keys into typeahead_ or the trap and then throws if
 * a press is pending, so a print call interrupted there has written nothing. Key reads empty
 * typeahead_ before they block, which keeps keys in the order typed.
 */
#include "console/console.h"

#include "base/error.h"
#include "base/error_locations.h"
#include "base/number_forms.h"

namespace scorvane {

Console::Console(Terminal& terminal) : terminal_(terminal) {}

void Console::SetPoolColours(const Colours& colours) {
  // A refused set leaves the earlier pool colours in place; an accepted one is only stored and
  // does not alter the screen until SetColours applies it.
  if (!ColoursAccepted(colours)) RaiseError(error::kValueOutOfRange, location::kColours);
  poolColours_ = colours;
}

void Console::Clear() {
  Boundary();
  screen_.Clear();
}

void Console::Locate(int row, int column) {
  Boundary();
  screen_.Locate(row, column);
}

void Console::SetColours(const Colours& colours) {
  Boundary();
  if (!ColoursAccepted(colours)) RaiseError(error::kValueOutOfRange, location::kColours);
  screen_.SetColours(colours);
}

void Console::Print(std::string_view text) {
  Boundary();
  screen_.Write(text);
}

void Console::PrintLine(std::string_view text) {
  Boundary();
  screen_.WriteLine(text);
}

void Console::LineEnd() {
  Boundary();
  screen_.LineEnd();
}

void Console::Tab(int column) {
  Boundary();
  screen_.Tab(column);
}

void Console::Blanks(int count) {
  Boundary();
  screen_.Blanks(count);
}

void Console::PrintNumberItem(long value) { Print(NumberItem(value)); }

void Console::PrintPattern(long value) { Print(PatternNumber(value)); }

void Console::Bell() {
  Boundary();
  Show();
  terminal_.Bell();
}

std::optional<Key> Console::PollKey() {
  Boundary();
  if (typeahead_.empty()) return std::nullopt;
  Key key = typeahead_.front();
  typeahead_.pop_front();
  return key;
}

Key Console::ReadKey() {
  Boundary();
  Show();
  if (!typeahead_.empty()) {
    Key key = typeahead_.front();
    typeahead_.pop_front();
    return key;
  }
  for (;;) {
    std::optional<Key> key = terminal_.ReadKey(KeyWait::kBlock);
    // A blocking read may come back without a key; the wait then simply goes on.
    if (!key) continue;
    if (Trapped(*key)) {
      RunPendingAction();
      continue;
    }
    return *key;
  }
}

Key Console::WaitKey() {
  // The boundary inside the discard runs before the keys are cleared, so an armed F5 that has
  // already arrived still returns to the menu.
  DiscardTypeahead();
  return ReadKey();
}

void Console::DiscardTypeahead() {
  Boundary();
  typeahead_.clear();
  terminal_.DiscardTypeahead();
}

std::string Console::ReadLine() {
  Boundary();
  entryRow_ = screen_.row();
  entryColumn_ = screen_.column();
  entryLength_ = 0;
  std::string line;
  for (;;) {
    Show();
    Key key;
    if (!typeahead_.empty()) {
      key = typeahead_.front();
      typeahead_.pop_front();
    } else {
      std::optional<Key> next = terminal_.ReadKey(KeyWait::kBlock);
      if (!next) continue;
      key = *next;
    }
    if (key.extended) {
      // The press is only recorded, so typing goes on until the Boundary after ENTER throws. While
      // the trap is not armed, F5 is dropped like other extended keys.
      if (key.code == kScanF5 && trap_.armed()) trap_.Press();
      continue;
    }
    if (key == kKeyEnter) break;
    if (key == kKeyBackspace || key.code == 127) {
      if (line.empty()) continue;
      line.pop_back();
      int row = screen_.row();
      int column = screen_.column();
      // From column 1, Backspace goes to the last column of the row above, where a wrapped echo
      // put the previous character.
      if (column > 1) {
        --column;
      } else if (row > 1) {
        --row;
        column = Screen::kColumns;
      }
      screen_.Locate(row, column);
      screen_.Write(" ");
      screen_.Locate(row, column);
      continue;
    }
    // At the length limit further characters are ignored, but Backspace and ENTER still work.
    if (key.code < 32 || static_cast<int>(line.size()) >= kMaxLineLength) continue;
    line.push_back(static_cast<char>(key.code));
    screen_.Write(std::string_view(&line.back(), 1));
  }
  // Stored before the closing Boundary, which may throw instead of letting the line be returned.
  entryLength_ = line.size();
  screen_.LineEnd();
  Boundary();
  return line;
}

void Console::ClearLastEntry() {
  Boundary();
  screen_.Locate(entryRow_, entryColumn_);
  // One blank at a time, so that the blanks wrap exactly as the echo did.
  for (size_t i = 0; i < entryLength_; ++i) screen_.Write(" ");
  screen_.Locate(entryRow_, entryColumn_);
  // A second call then blanks nothing.
  entryLength_ = 0;
}

void Console::StepBoundary() {
  // Shown first, because Boundary may throw and the finished step would then stay unseen.
  Show();
  Boundary();
}

void Console::PrintStepBoundary() {
  // A pending return to the menu throws here and so takes precedence over a stop request.
  StepBoundary();
  if (terminal_.StopRequested()) throw ProgramEnd{};
}

void Console::Show() {
  if (screen_.version() == shownVersion_) return;
  terminal_.Present(screen_);
  shownVersion_ = screen_.version();
}

void Console::Boundary() {
  TakeArrivedKeys();
  RunPendingAction();
}

void Console::TakeArrivedKeys() {
  while (std::optional<Key> key = terminal_.ReadKey(KeyWait::kPoll)) {
    if (!Trapped(*key)) typeahead_.push_back(*key);
  }
}

bool Console::Trapped(const Key& key) {
  if (!(key.extended && key.code == kScanF5 && trap_.armed())) return false;
  trap_.Press();
  return true;
}

void Console::RunPendingAction() {
  if (!trap_.pending()) return;
  // The action is read before the trap is disarmed, and disarming comes before the throw, so that
  // one press does not throw again at the next boundary.
  ReturnAction action = trap_.action();
  trap_.Disarm();
  if (action == ReturnAction::kBeepAndReturn) {
    Show();
    terminal_.Bell();
  }
  throw ReturnToMenu{};
}

}  // namespace scorvane
