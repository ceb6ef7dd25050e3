#include "pdf/escp_interpreter.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "base/cp437.h"

namespace scorvane {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr int kPicaWidth = kPaperUnitsPerInch / 10;            // 10 characters per inch
constexpr int kCondensedWidth = kPaperUnitsPerInch * 7 / 120;  // 17.14 characters per inch
constexpr int kTabStopCharacters = 8;                          // the printer's stops after a reset
// ESC D and ESC B list at most 32 and 16 stops before their closing NUL.
constexpr std::size_t kMaxTabStops = 32;

// Escape commands of the printer family that this interpreter does not render, with the number
// of parameter bytes that follow the command byte, so that their parameters are not printed.
struct SkippedCommand {
  std::uint8_t command;
  std::size_t parameters;
};
constexpr SkippedCommand kSkippedCommands[] = {
    {'0', 0}, {'1', 0},  {'2', 0}, {'4', 0}, {'5', 0}, {'6', 0}, {'7', 0}, {'8', 0},
    {'9', 0}, {'<', 0},  {'=', 0}, {'>', 0}, {'#', 0}, {'G', 0}, {'H', 0}, {'M', 0},
    {'P', 0}, {'g', 0},  {'O', 0}, {'T', 0}, {'!', 1}, {'-', 1}, {'/', 1}, {'%', 1},
    {'3', 1}, {'+', 1},  {'A', 1}, {'J', 1}, {'j', 1}, {'N', 1}, {'Q', 1}, {'l', 1},
    {'W', 1}, {'w', 1},  {'x', 1}, {'k', 1}, {'t', 1}, {'R', 1}, {'S', 1}, {'p', 1},
    {'a', 1}, {'q', 1},  {'s', 1}, {'r', 1}, {'I', 1}, {'m', 1}, {'i', 1}, {'C', 1},
    {'$', 2}, {'\\', 2}, {'c', 2}, {'e', 2}, {'f', 2}, {'X', 3}, {':', 3},
};

// Bit images: ESC K, L, Y, Z nL nH, then nL + 256 nH columns of one byte each.
bool IsBitImage(std::uint8_t command) {
  return command == 'K' || command == 'L' || command == 'Y' || command == 'Z';
}

std::string Describe(std::uint8_t byte) {
  char text[16];
  if (byte > 32 && byte < 127) {
    std::snprintf(text, sizeof text, "'%c'", byte);
  } else {
    std::snprintf(text, sizeof text, "code %d", byte);
  }
  return text;
}

}  // namespace

int CharacterWidth(const PrintModes& modes) {
  int width = modes.condensed ? kCondensedWidth : kPicaWidth;
  return modes.doubleWidth ? 2 * width : width;
}

EscpInterpreter::EscpInterpreter(std::size_t maxPagesPerPrintout) : maxPages_(maxPagesPerPrintout) {
  StartPrintout();
}

void EscpInterpreter::Feed(std::string_view bytes) {
  for (char c : bytes) {
    Take(static_cast<std::uint8_t>(c));
    ++offset_;
  }
}

void EscpInterpreter::Finish() {
  if (state_ != State::kText) {
    WarnAt(commandOffset_, "the input ends inside an escape sequence; it is ignored");
    state_ = State::kText;
  }
  EndPrintout();
  StartPrintout();
}

std::vector<Printout> EscpInterpreter::TakePrintouts() { return std::exchange(done_, {}); }

std::vector<InterpreterWarning> EscpInterpreter::TakeWarnings() {
  return std::exchange(warnings_, {});
}

void EscpInterpreter::Take(std::uint8_t byte) {
  switch (state_) {
    case State::kText:
      if (byte == kEsc) {
        state_ = State::kEscape;
        commandOffset_ = offset_;
      } else if (byte < 32) {
        TakeControl(byte);
      } else {
        PrintCharacter(byte);
      }
      return;
    case State::kEscape:
      TakeEscapeCommand(byte);
      return;
    case State::kParameters:
      TakeParameter(byte);
      return;
    case State::kSkipping:
      if (--bytesToSkip_ == 0) state_ = State::kText;
      return;
    case State::kNulTerminated:
      if (byte == 0 || --bytesToSkip_ == 0) state_ = State::kText;
      return;
  }
}

void EscpInterpreter::TakeControl(std::uint8_t byte) {
  switch (byte) {
    case 0:  // NUL: padding
    case 7:  // BEL: the printer's buzzer
      return;
    case 8: {  // BS: back one character
      x_ = std::max(0, x_ - CharacterWidth(modes_));
      return;
    }
    case 9: {  // HT: to the next stop, one every 8 characters of the current pitch
      int stop = kTabStopCharacters * CharacterWidth(modes_);
      int next = (x_ / stop + 1) * stop;
      if (next < kPrintLineUnits) x_ = next;
      return;
    }
    case 10:
      LineFeed();
      return;
    case 12:
      FormFeed();
      return;
    case 13:
      CarriageReturn();
      return;
    case 14:
      modes_.doubleWidth = true;
      return;
    case 15:
      modes_.condensed = true;
      return;
    case 18:
      modes_.condensed = false;
      return;
    case 20:  // DC4: ends the double width that SO began
      modes_.doubleWidth = false;
      return;
    default:
      Warn("control code " + std::to_string(byte) + " is not understood; it is ignored");
      return;
  }
}

void EscpInterpreter::TakeEscapeCommand(std::uint8_t command) {
  command_ = command;
  state_ = State::kText;
  switch (command) {
    case '@':
      EndPrintout();
      StartPrintout();
      return;
    case 'E':
      modes_.emphasised = true;
      return;
    case 'F':
      modes_.emphasised = false;
      return;
    case 14:  // ESC SO and ESC SI mean the same as SO and SI
    case 15:
      TakeControl(command);
      return;
    case 'U':
      parametersWanted_ = 1;
      break;
    case '*':  // ESC * m nL nH and the image
    case '(':  // ESC ( c nL nH and nL + 256 nH bytes
      parametersWanted_ = 3;
      break;
    case 'D':
    case 'B':
      WarnAt(commandOffset_, "tab stops (ESC " + Describe(command) + ") are not rendered; skipped");
      state_ = State::kNulTerminated;
      bytesToSkip_ = kMaxTabStops + 1;
      return;
    default:
      parametersWanted_ = TakeOtherEscapeCommand(command);
      if (parametersWanted_ == 0) return;
      break;
  }
  parameters_.clear();
  state_ = State::kParameters;
}

std::size_t EscpInterpreter::TakeOtherEscapeCommand(std::uint8_t command) {
  if (IsBitImage(command)) return 2;
  auto known = std::find_if(std::begin(kSkippedCommands), std::end(kSkippedCommands),
                            [command](const SkippedCommand& c) { return c.command == command; });
  if (known != std::end(kSkippedCommands)) {
    if (known->parameters == 0) {
      WarnAt(commandOffset_, "ESC " + Describe(command) + " is not rendered; skipped");
    }
    return known->parameters;
  }
  if (command < 32 || command == kEsc) {
    // Not a command: the lone ESC is dropped and the byte keeps its own meaning.
    WarnAt(commandOffset_,
           "ESC followed by control code " + std::to_string(command) + "; the ESC is ignored");
    Take(command);
    return 0;
  }
  WarnAt(commandOffset_, "unknown escape sequence ESC " + Describe(command) + "; skipped");
  return 0;
}

void EscpInterpreter::TakeParameter(std::uint8_t byte) {
  if (command_ == 'U') {
    state_ = State::kText;
    if (byte == 0 || byte == 1 || byte == '0' || byte == '1') return;  // no mark on paper
    WarnAt(commandOffset_, "ESC U takes 0 or 1, not " + Describe(byte) + "; skipped");
    // A control code here was meant for the printer, not as this parameter.
    if (byte < 32) Take(byte);
    return;
  }
  parameters_.push_back(byte);
  // ESC C 0 n gives the page length in inches, ESC C n in lines.
  if (command_ == 'C' && parameters_.size() == 1 && byte == 0) parametersWanted_ = 2;
  if (parameters_.size() < parametersWanted_) return;

  state_ = State::kText;
  std::size_t dataBytes = 0;
  if (IsBitImage(command_)) {
    dataBytes = parameters_[0] + 256u * parameters_[1];
  } else if (command_ == '*') {
    std::size_t columns = parameters_[1] + 256u * parameters_[2];
    std::uint8_t density = parameters_[0];
    std::size_t bytesPerColumn = density < 32 ? 1 : density < 64 ? 3 : 6;
    dataBytes = columns * bytesPerColumn;
  } else if (command_ == '(') {
    dataBytes = parameters_[1] + 256u * parameters_[2];
  }
  std::string what = command_ == '*' || IsBitImage(command_) ? "bit image" : "command";
  WarnAt(commandOffset_, what + " ESC " + Describe(command_) + " is not rendered; skipped");
  if (dataBytes > 0) {
    state_ = State::kSkipping;
    bytesToSkip_ = dataBytes;
  }
}

void EscpInterpreter::PrintCharacter(std::uint8_t byte) {
  if (x_ + CharacterWidth(modes_) > kPrintLineUnits) {
    // A full line: the printer prints it and goes on at the start of the next.
    CarriageReturn();
    LineFeed();
  }
  int width = CharacterWidth(modes_);
  if (byte != ' ') {
    char32_t glyph = Cp437ToUnicode(byte);
    TextRun* run = openRun_ >= 0 ? &page_.runs[static_cast<std::size_t>(openRun_)] : nullptr;
    int gap = run ? x_ - (run->x + run->width()) : -1;
    if (run && run->line == line_ && run->modes == modes_ && gap >= 0 && gap % width == 0) {
      run->text.append(static_cast<std::size_t>(gap / width), U' ');
      run->text.push_back(glyph);
    } else {
      page_.runs.push_back(TextRun{line_, x_, modes_, std::u32string(1, glyph)});
      openRun_ = static_cast<int>(page_.runs.size()) - 1;
    }
  }
  x_ += width;
}

void EscpInterpreter::CarriageReturn() {
  x_ = 0;
  modes_.doubleWidth = false;
  openRun_ = -1;
}

// A line feed also brings the head back to the left margin, as on these printers.
void EscpInterpreter::LineFeed() {
  CarriageReturn();
  if (++line_ == kLinesPerPage) EndPage(true);
}

void EscpInterpreter::FormFeed() {
  CarriageReturn();
  EndPage(true);
}

void EscpInterpreter::StartPrintout() {
  printout_ = Printout{};
  page_ = PrintedPage{};
  line_ = 0;
  x_ = 0;
  modes_ = PrintModes{};
  openRun_ = -1;
}

void EscpInterpreter::EndPrintout() {
  EndPage(false);
  if (!printout_.pages.empty()) done_.push_back(std::move(printout_));
  printout_ = Printout{};
}

// A page is on paper once something is printed on it or the paper has moved past it.
void EscpInterpreter::EndPage(bool paperMovedPast) {
  if (paperMovedPast || !page_.runs.empty()) {
    if (printout_.pages.size() < maxPages_) {
      printout_.pages.push_back(std::move(page_));
    } else {
      ++printout_.pagesLeftOut;
    }
  }
  page_ = PrintedPage{};
  line_ = 0;
  openRun_ = -1;
}

void EscpInterpreter::Warn(std::string message) { WarnAt(offset_, std::move(message)); }

void EscpInterpreter::WarnAt(std::size_t offset, std::string message) {
  warnings_.push_back(InterpreterWarning{offset, std::move(message)});
}

}  // namespace scorvane
