#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scorvane {

// The paper as the line printer lays it out. Positions are counted in 1/360 inch, the finest unit
// in which every pitch the printer uses is a whole number: a character is 36 units at 10 per inch,
// 21 at 17.14 per inch (condensed), and twice that in double width.
inline constexpr int kPaperUnitsPerInch = 360;
inline constexpr int kLineHeightUnits = kPaperUnitsPerInch / 6;
inline constexpr int kLinesPerPage = 66;  // an 11-inch form
inline constexpr int kPrintLineUnits = 8 * kPaperUnitsPerInch;

struct PrintModes {
  bool condensed = false;    // SI on, DC2 off
  bool doubleWidth = false;  // SO, to the end of the line
  bool emphasised = false;   // ESC E on, ESC F off

  bool operator==(const PrintModes&) const = default;
};

// The width of one character in the given modes, in paper units.
int CharacterWidth(const PrintModes& modes);

// Characters printed side by side on one line in one set of modes. A run begins and ends with a
// printed character; blanks inside it are kept so that the text reads as it was sent.
struct TextRun {
  int line = 0;  // 0 to kLinesPerPage - 1, from the top of the form
  int x = 0;     // from the left end of the print line to the first character, in paper units
  PrintModes modes;
  std::u32string text;

  int width() const { return static_cast<int>(text.size()) * CharacterWidth(modes); }
};

struct PrintedPage {
  std::vector<TextRun> runs;
};

// Everything the printer put on paper between one reset and the next.
struct Printout {
  std::vector<PrintedPage> pages;
  std::size_t pagesLeftOut = 0;  // the pages past the interpreter's limit, not kept
};

// The most pages one printout keeps: far more than any report, few enough that a runaway input
// (form feeds without end) cannot make a file without bound.
inline constexpr std::size_t kMaxPagesPerPrintout = 1000;

struct InterpreterWarning {
  std::size_t offset = 0;  // of the offending byte, counted from the first byte fed
  std::string message;
};

// Turns the bytes sent to the line printer into printed pages, as an Epson ESC/P printer loaded at
// top of form would print them. Bytes may come in pieces of any size; an escape sequence may be
// split between two pieces. A printout begins at a printer reset (ESC @) and runs to the next one
// or to the end of the input. Codes the printer would not understand are skipped with a warning;
// no input makes it fail.
class EscpInterpreter {
 public:
  explicit EscpInterpreter(std::size_t maxPagesPerPrintout = kMaxPagesPerPrintout);

  void Feed(std::string_view bytes);
  // The input has ended: the printout under way is complete.
  void Finish();

  // The printouts completed since the last call, oldest first. A printout that put nothing on
  // paper is not kept.
  std::vector<Printout> TakePrintouts();
  std::vector<InterpreterWarning> TakeWarnings();

 private:
  enum class State { kText, kEscape, kParameters, kSkipping, kNulTerminated };

  void Take(std::uint8_t byte);
  void TakeControl(std::uint8_t byte);
  void TakeEscapeCommand(std::uint8_t command);
  // An escape command the table of TakeEscapeCommand does not name: a bit image, a command skipped
  // with its parameters, a control code after a lone ESC, or one unknown. Returns how many
  // parameter bytes follow; 0 when none do (it is told and done with).
  std::size_t TakeOtherEscapeCommand(std::uint8_t command);
  void TakeParameter(std::uint8_t byte);
  void PrintCharacter(std::uint8_t byte);
  void CarriageReturn();
  void LineFeed();
  void FormFeed();
  void StartPrintout();
  void EndPrintout();
  void EndPage(bool paperMovedPast);
  void Warn(std::string message);
  void WarnAt(std::size_t offset, std::string message);

  std::size_t maxPages_;

  // Paper and head.
  Printout printout_;
  PrintedPage page_;
  int line_ = 0;
  int x_ = 0;
  PrintModes modes_;
  // The run that the next character may extend, as an index into page_.runs, or -1.
  int openRun_ = -1;

  // Escape sequences under way.
  State state_ = State::kText;
  std::uint8_t command_ = 0;
  std::size_t commandOffset_ = 0;
  std::vector<std::uint8_t> parameters_;
  std::size_t parametersWanted_ = 0;
  std::size_t bytesToSkip_ = 0;

  std::size_t offset_ = 0;
  std::vector<Printout> done_;
  std::vector<InterpreterWarning> warnings_;
};

}  // namespace scorvane
