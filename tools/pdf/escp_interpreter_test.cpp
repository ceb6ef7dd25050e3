#include "pdf/escp_interpreter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace scorvane {
namespace {

const std::string kSO = "\x0e";
const std::string kSI = "\x0f";
const std::string kDC2 = "\x12";
const std::string kFF = "\x0c";
const std::string kCRLF = "\r\n";
// The braces make a string of two characters. With parentheses the same arguments would mean a
// count and a character: 27 copies of command.
std::string Esc(char command) { return std::string{'\x1b', command}; }
// Appending a char keeps a NUL parameter, as in Esc('U', '\0'); a NUL inside a plain literal would
// end the string there.
std::string Esc(char command, char parameter) { return Esc(command) + parameter; }
const std::string kReset = Esc('@');

// Narrows each code point to one char, which is exact only below 128; the texts expected here are
// all in that range.
std::string Ascii(const std::u32string& text) { return std::string(text.begin(), text.end()); }

// "line 2 x 72 SO SI E: TEXT": where a run stands, in which modes, and what it says.
std::string Describe(const TextRun& run) {
  std::string modes;
  if (run.modes.doubleWidth) modes += " SO";
  if (run.modes.condensed) modes += " SI";
  if (run.modes.emphasised) modes += " E";
  return "line " + std::to_string(run.line) + " x " + std::to_string(run.x) + modes + ": " +
         Ascii(run.text);
}

// Keeps the order of page.runs, so the comparisons also fix the order in which runs are made: for
// "ABC\rX", ABC must come before X.
std::vector<std::string> Describe(const PrintedPage& page) {
  std::vector<std::string> out;
  for (const TextRun& run : page.runs) out.push_back(Describe(run));
  return out;
}

// Finish has to come before TakePrintouts: a printout that no later reset ends is complete only
// when the input is.
std::vector<Printout> Interpret(const std::string& bytes) {
  EscpInterpreter interpreter;
  interpreter.Feed(bytes);
  interpreter.Finish();
  return interpreter.TakePrintouts();
}

// Gives an empty list when there is no printout or no page, so such a case fails by comparison
// instead of by an index out of range. A blank first page gives the same empty list.
std::vector<std::string> FirstPage(const std::string& bytes) {
  std::vector<Printout> printouts = Interpret(bytes);
  if (printouts.empty() || printouts[0].pages.empty()) return {};
  return Describe(printouts[0].pages[0]);
}

TEST(EscpInterpreterTest, PlacesCharactersWhereThePrinterPutsThem) {
  // Units: 36 to a character at 10 per inch, 21 condensed, twice that in double width.
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> runs;
  };
  // Some numbers: with SO and SI a blank is 2 * 21 = 42 units, so A stands at 42. HT after one
  // character moves to column 8, which leaves seven blanks inside the run. After DC2, D stands at
  // 21, one condensed C from the margin. The literal "A\x14" is apart from "B" because a hex
  // escape takes every hex digit that follows, and B is one.
  const Case cases[] = {
      {"blanks move the head; a run starts at ink", "   AB  CD   ", {"line 0 x 108: AB  CD"}},
      {"CR returns for an overprint", "ABC\rX", {"line 0 x 0: ABC", "line 0 x 0: X"}},
      {"LF alone also returns to the margin", "AB\nCD", {"line 0 x 0: AB", "line 1 x 0: CD"}},
      {"the letters of escape codes take no room on paper",
       "A" + Esc('E') + "B" + Esc('F') + "C",
       {"line 0 x 0: A", "line 0 x 36 E: B", "line 0 x 72: C"}},
      {"SO doubles to the end of the line",
       kSO + " AB" + kCRLF + "CD",
       {"line 0 x 72 SO: AB", "line 1 x 0: CD"}},
      {"LF ends double width too", kSO + "AB\nCD", {"line 0 x 0 SO: AB", "line 1 x 0: CD"}},
      {"DC4 ends double width",
       kSO + "A\x14"
             "B",
       {"line 0 x 0 SO: A", "line 0 x 72: B"}},
      {"SI condenses until DC2, across lines",
       kSI + "AB" + kCRLF + "C" + kDC2 + "D",
       {"line 0 x 0 SI: AB", "line 1 x 0 SI: C", "line 1 x 21: D"}},
      {"SO with SI", kSO + kSI + " A", {"line 0 x 42 SO SI: A"}},
      {"one-direction printing leaves no mark",
       "A" + Esc('U', '\x01') + "B" + Esc('U', '\0') + "C",
       {"line 0 x 0: ABC"}},
      {"BS steps back one character", "AB\bC", {"line 0 x 0: AB", "line 0 x 36: C"}},
      {"HT goes to the next stop of eight", "A\tB", {"line 0 x 0: A       B"}},
      {"a reset returns to normal print",
       kReset + kSI + Esc('E') + kReset + "B",
       {"line 0 x 0: B"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstPage(c.bytes), c.runs) << c.name;
  }
}

TEST(EscpInterpreterTest, AFullLineGoesOnAtTheStartOfTheNext) {
  struct Case {
    const char* name;
    std::string modes;
    int fit;  // characters on an 8-inch line
  };
  // The print line is 8 * 360 = 2880 units, and a character must fit whole: 2880 / 36 = 80, 2880 /
  // 21 = 137 with 3 units over, 2880 / 72 = 40, 2880 / 42 = 68 with 24 over.
  const Case cases[] = {
      {"10 per inch", "", 80},
      {"condensed: 132 columns and a little more", kSI, 137},
      {"double width", kSO, 40},
      {"double condensed", kSO + kSI, 68},
  };
  for (const Case& c : cases) {
    std::string full(static_cast<std::size_t>(c.fit), 'X');
    std::vector<std::string> runs = FirstPage(c.modes + full + "Y");
    ASSERT_EQ(runs.size(), 2u) << c.name;
    EXPECT_EQ(runs[0].substr(runs[0].find(": ") + 2), full) << c.name;
    // rfind from position 0 asks whether the text starts this way. The modes of the second run
    // come after this prefix, so they are left unchecked.
    EXPECT_EQ(runs[1].rfind("line 1 x 0", 0), 0u) << c.name << ": " << runs[1];
  }
}

TEST(EscpInterpreterTest, FormFeedAndTheEndOfTheFormStartNewPages) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::vector<std::string>> pages;
  };
  const Case cases[] = {
      {"FF starts a page at its top line",
       "\n\nA" + kFF + "B",
       {{"line 2 x 0: A"}, {"line 0 x 0: B"}}},
      {"nothing after the last FF is no page", "A" + kFF + kCRLF + kDC2, {{"line 0 x 0: A"}}},
      {"a sheet fed empty is a page", kFF + kFF + "A", {{}, {}, {"line 0 x 0: A"}}},
      {"line 66 is the last of the form", std::string(65, '\n') + "A", {{"line 65 x 0: A"}}},
      {"then the next form begins", std::string(66, '\n') + "A", {{}, {"line 0 x 0: A"}}},
  };
  for (const Case& c : cases) {
    std::vector<Printout> printouts = Interpret(c.bytes);
    ASSERT_EQ(printouts.size(), 1u) << c.name;
    std::vector<std::vector<std::string>> pages;
    for (const PrintedPage& page : printouts[0].pages) pages.push_back(Describe(page));
    EXPECT_EQ(pages, c.pages) << c.name;
  }
}

TEST(EscpInterpreterTest, EachResetBeginsAPrintout) {
  // Four resets cut this input into five stretches. The one between two adjacent resets and the
  // one with only line feeds print nothing and give no printout, which leaves A, B, and C with D.
  // D has no form feed after it, so its page is closed by the end of the input.
  std::vector<Printout> printouts = Interpret("A" + kFF + kReset + "\n" + kSO + "B" + kFF + kReset +
                                              kReset + "\n\n" + kReset + "C" + kFF + "D");
  // What came before the first reset, then one printout per reset that printed anything.
  ASSERT_EQ(printouts.size(), 3u);
  EXPECT_EQ(Describe(printouts[0].pages.at(0)), std::vector<std::string>{"line 0 x 0: A"});
  ASSERT_EQ(printouts[1].pages.size(), 1u);
  EXPECT_EQ(Describe(printouts[1].pages[0]), std::vector<std::string>{"line 1 x 0 SO: B"});
  ASSERT_EQ(printouts[2].pages.size(), 2u);
  EXPECT_EQ(Describe(printouts[2].pages[1]), std::vector<std::string>{"line 0 x 0: D"});
}

TEST(EscpInterpreterTest, BytesInPiecesReadAsTheWhole) {
  const std::string bytes = kReset + "\n\n" + Esc('E') + kCRLF + kSO + "   TITLE\n" + Esc('F') +
                            Esc('U', '\x01') + kSI + "  12  3" + kDC2 + kFF + kReset + "X" +
                            Esc('W', '1') + "Y" + kFF;
  std::vector<Printout> whole = Interpret(bytes);
  EscpInterpreter interpreter;
  // One byte at a time puts a break inside every escape sequence, both before the command letter
  // and before its parameter.
  for (char byte : bytes) interpreter.Feed(std::string(1, byte));
  interpreter.Finish();
  std::vector<Printout> pieces = interpreter.TakePrintouts();
  ASSERT_EQ(pieces.size(), whole.size());
  // Without a fixed count, two results that were both empty would agree and the test would pass.
  ASSERT_EQ(whole.size(), 2u);
  for (std::size_t i = 0; i < whole.size(); ++i) {
    ASSERT_EQ(pieces[i].pages.size(), whole[i].pages.size());
    for (std::size_t p = 0; p < whole[i].pages.size(); ++p) {
      EXPECT_EQ(Describe(pieces[i].pages[p]), Describe(whole[i].pages[p]));
    }
  }
  EXPECT_EQ(Describe(whole[0].pages[0]),
            (std::vector<std::string>{"line 3 x 216 SO E: TITLE", "line 4 x 42 SI: 12  3"}));
}

TEST(EscpInterpreterTest, WarnsOfWhatItCannotPrintAndGoesOn) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> runs;  // what is printed despite the fault
    std::size_t offset;             // of the byte warned about
    const char* warning;            // part of the message
  };
  // The offset is that of the ESC, not of the command letter: 1 after "A", 2 after "AB". The bit
  // image's length comes low byte first, so 3 and 0 mean three data bytes; xyz is swallowed and B
  // prints. A CR or LF that cuts a sequence short still moves the head, which is why the next
  // letter starts a run at x 0.
  const Case cases[] = {
      {"unknown command", "A" + Esc('z') + "B", {"line 0 x 0: AB"}, 1, "unknown escape"},
      {"a command's parameter is not printed",
       "A" + Esc('W', '1') + "B",
       {"line 0 x 0: AB"},
       1,
       "not rendered"},
      {"a bit image's data is not printed",
       "A" + Esc('K', '\x03') + std::string(1, '\0') + "xyzB",
       {"line 0 x 0: AB"},
       1,
       "bit image"},
      {"page length in inches has two parameters",
       "A" + Esc('C', '\0') +
           "\x0b"
           "B",
       {"line 0 x 0: AB"},
       1,
       "not rendered"},
      {"tab stops run to a NUL",
       "A" + Esc('D') + "\x08\x10" + std::string(1, '\0') + "B",
       {"line 0 x 0: AB"},
       1,
       "tab stops"},
      {"ESC U with another value", "A" + Esc('U', '7') + "B", {"line 0 x 0: AB"}, 1, "ESC U"},
      {"ESC U cut short by a CR keeps the CR",
       "AB" + Esc('U') + "\rC",
       {"line 0 x 0: AB", "line 0 x 0: C"},
       2,
       "ESC U"},
      {"a lone ESC before LF keeps the LF",
       "A" + Esc('\n') + "B",
       {"line 0 x 0: A", "line 1 x 0: B"},
       1,
       "ESC followed by control code 10"},
      {"an unknown control code",
       "A\x03"
       "B",
       {"line 0 x 0: AB"},
       1,
       "control code 3"},
      {"the input ends inside a sequence",
       "AB" + Esc('U'),
       {"line 0 x 0: AB"},
       2,
       "ends inside an escape sequence"},
  };
  for (const Case& c : cases) {
    EscpInterpreter interpreter;
    interpreter.Feed(c.bytes);
    interpreter.Finish();
    std::vector<Printout> printouts = interpreter.TakePrintouts();
    std::vector<InterpreterWarning> warnings = interpreter.TakeWarnings();
    ASSERT_EQ(printouts.size(), 1u) << c.name;
    EXPECT_EQ(Describe(printouts[0].pages.at(0)), c.runs) << c.name;
    // Exactly one warning: the parameter and data bytes that are skipped must not raise more of
    // their own.
    ASSERT_EQ(warnings.size(), 1u) << c.name;
    EXPECT_EQ(warnings[0].offset, c.offset) << c.name;
    EXPECT_NE(warnings[0].message.find(c.warning), std::string::npos)
        << c.name << ": " << warnings[0].message;
  }
}

// Sends ESC U with both 1 and 0, the two values that must pass without the warning that '7' gets
// in the table above.
TEST(EscpInterpreterTest, TheCodesTheModuleSendsRaiseNoWarning) {
  EscpInterpreter interpreter;
  interpreter.Feed(kReset + "\n" + Esc('E') + kCRLF + kSO + kSI + "A" + Esc('F') + kDC2 +
                   Esc('U', '\x01') + "\x08" + Esc('U', '\0') + kFF);
  interpreter.Finish();
  EXPECT_TRUE(interpreter.TakeWarnings().empty());
}

TEST(EscpInterpreterTest, AnyBytesStayOnThePaper) {
  // The fixed seed gives the same bytes on every run with the same standard library, so a failure
  // can be repeated.
  std::mt19937 random(1990);
  std::uniform_int_distribution<int> byteValue(0, 255);
  std::uniform_int_distribution<int> pieceLength(1, 300);
  // Rich in the codes that matter, so that every state is reached often.
  const std::string likely = "\x1b\x1b\x0e\x0f\x12\x0c\r\n\x08\t EUK@*(CD ";
  EscpInterpreter interpreter;
  std::size_t runs = 0;
  // A failed ASSERT returns from this lambda only; the loop that feeds the pieces goes on. The
  // count in runs adds up over all the calls.
  auto check = [&](const std::vector<Printout>& printouts) {
    for (const Printout& printout : printouts) {
      for (const PrintedPage& page : printout.pages) {
        for (const TextRun& run : page.runs) {
          ++runs;
          ASSERT_GE(run.line, 0);
          ASSERT_LT(run.line, kLinesPerPage);
          ASSERT_GE(run.x, 0);
          // Equality is allowed: 80 characters of 36 units from x 0 end exactly at 2880.
          ASSERT_LE(run.x + run.width(), kPrintLineUnits) << Describe(run);
          ASSERT_FALSE(run.text.empty());
          ASSERT_NE(run.text.front(), U' ');
          ASSERT_NE(run.text.back(), U' ');
        }
      }
    }
  };
  for (int piece = 0; piece < 2000; ++piece) {
    std::string bytes;
    for (int n = pieceLength(random); n > 0; --n) {
      int value = byteValue(random);
      // Values 0 to 95, three in eight, pick from likely, so bytes in that range come only from
      // its list; 96 to 255 go in unchanged.
      bytes.push_back(value < 96 ? likely[static_cast<std::size_t>(value) % likely.size()]
                                 : static_cast<char>(value));
    }
    interpreter.Feed(bytes);
    // Each call takes only the printouts completed since the last one, so no run is checked or
    // counted twice.
    check(interpreter.TakePrintouts());
  }
  interpreter.Finish();
  check(interpreter.TakePrintouts());
  EXPECT_GT(runs, 100u);  // the input did print
}

}  // namespace
}  // namespace scorvane
