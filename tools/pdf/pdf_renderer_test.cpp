#include "pdf/pdf_renderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "base/number_forms.h"
#include "pdf/escp_interpreter.h"
#include "pool/pool_data.h"
#include "reports/pick_listing.h"
#include "reports/spreadsheet.h"
#include "reports/standings_report.h"
#include "support/program_fixture.h"
#include "support/temporary_folder.h"

namespace scorvane {
namespace {

namespace fs = std::filesystem;

constexpr double kPicaPoints = 7.2;       // 10 characters per inch
constexpr double kCondensedPoints = 4.2;  // 17.14 characters per inch

std::string PlayerName(int p) { return "PLAYER " + std::to_string(p); }

struct Word {
  int page = 0;  // from 1
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::string text;
};

// Column (from 1) of a word that begins at xMin, at the given pitch.
double Column(double xMin, double pitch) { return (xMin - kLeftMarginPoints) / pitch + 1; }

// The module's reports, printed through its own printer channel, rendered and read back.
class PdfRendererTest : public testing::ProgramFixture {
 protected:
  // The standings after three games, places 1 to 45 on page 1 and the rest on page 2. Place k is
  // participant k with 100 - k scored, k - 50 lost and 150 - k best possible.
  std::string PrintStandings(int participants) {
    testing::PoolBuilder builder;
    builder.participants = participants;
    builder.WriteTo(files);
    StartUpPool();
    program.pool.gamesPlayed = 3;
    program.pool.results[1] = {2, 1, kResultWon};
    program.pool.results[2] = {3, 4, kResultWon};
    program.pool.results[3] = {13, 14, kResultWon};
    for (int k = 1; k <= participants; ++k) {
      auto slot = static_cast<std::size_t>(k);
      program.standings.standingsOrder[slot] = static_cast<std::int16_t>(k);
      program.standings.pointsScored[slot] = static_cast<std::int16_t>(100 - k);
      program.standings.pointsLost[slot] = static_cast<std::int16_t>(k - 50);
      program.standings.bestPossible[slot] = static_cast<std::int16_t>(150 - k);
    }
    TypeLine("P");
    TypeLine("1");
    EXPECT_EQ(Run([](Program& p) { ListStandings(p, nullptr); }), Ended::kNormally);
    return Printed();
  }

  std::string PrintSpreadsheet(int participants, int teams) {
    testing::PoolBuilder builder;
    builder.participants = participants;
    builder.teams = teams;
    builder.WriteTo(files);
    StartUpPool();
    TypeLine("1");
    EXPECT_EQ(Run(RunSpreadsheetPrint), Ended::kNormally);
    return Printed();
  }

  std::string PrintPickReport(int participant) {
    testing::PoolBuilder().WriteTo(files);
    StartUpPool();
    TypeLine(std::to_string(participant));
    EXPECT_EQ(Run(RunPickListing), Ended::kNormally);
    return Printed();
  }

  const std::string& Pick(int participant, int team) const {
    return program.pool
        .picks[static_cast<std::size_t>(participant)][static_cast<std::size_t>(team)];
  }

  // Interprets the bytes as one printout and writes it; the PDF's path.
  std::string Render(const std::string& bytes) {
    EscpInterpreter interpreter;
    interpreter.Feed(bytes);
    interpreter.Finish();
    EXPECT_TRUE(interpreter.TakeWarnings().empty()) << "the module's own codes are understood";
    std::vector<Printout> printouts = interpreter.TakePrintouts();
    EXPECT_EQ(printouts.size(), 1u);
    std::string path = (folder_.path() / "printout.pdf").string();
    if (!printouts.empty()) WritePrintoutPdf(printouts[0], path);
    return path;
  }

  // The output of a poppler tool, or a failed test when it cannot run.
  static std::string Poppler(const std::string& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
      ADD_FAILURE() << "cannot run " << command;
      return output;
    }
    char buffer[4096];
    std::size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    if (pclose(pipe) != 0) ADD_FAILURE() << command << " failed (poppler-utils installed?)";
    return output;
  }

  // The lines of one page as `pdftotext -layout` lays them out on a grid of the given pitch,
  // from the left end of the print line: a character printed in column n at that pitch stands
  // at index n - 1 of its line.
  static std::vector<std::string> LayoutLines(const std::string& path, int page, double pitch) {
    // The crop box takes whole points.
    std::string crop = " -x " + std::to_string(static_cast<int>(kLeftMarginPoints)) + " -y 0 -W " +
                       std::to_string(8 * 72) + " -H " +
                       std::to_string(static_cast<int>(kPagePointsHigh));
    std::string text =
        Poppler("pdftotext -layout -fixed " + std::to_string(pitch) + crop + " -f " +
                std::to_string(page) + " -l " + std::to_string(page) + " '" + path + "' -");
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }

  // The layout line that holds the text, or the empty text.
  static std::string LineWith(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
      if (line.find(text) != std::string::npos) return line;
    }
    ADD_FAILURE() << "no line holds \"" << text << "\"";
    return "";
  }

  // Every word of the PDF with its box, from `pdftotext -bbox`.
  static std::vector<Word> Words(const std::string& path) {
    std::string html = Poppler("pdftotext -bbox '" + path + "' -");
    std::vector<Word> words;
    static const std::regex kPage("<page ");
    static const std::regex kWord(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"
        "([^<]*)</word>");
    int page = 0;
    std::size_t lineStart = 0;
    for (std::size_t end; (end = html.find('\n', lineStart)) != std::string::npos;
         lineStart = end + 1) {
      std::string line = html.substr(lineStart, end - lineStart);
      std::smatch match;
      if (std::regex_search(line, kPage)) ++page;
      if (std::regex_search(line, match, kWord)) {
        words.push_back(Word{page, std::stod(match[1]), std::stod(match[2]), std::stod(match[3]),
                             std::stod(match[4]), match[5]});
      }
    }
    return words;
  }

  static int PageCount(const std::string& path) {
    std::smatch match;
    std::string info = Poppler("pdfinfo '" + path + "'");
    static const std::regex kPages("Pages: +([0-9]+)");
    return std::regex_search(info, match, kPages) ? std::stoi(match[1]) : -1;
  }

  testing::TemporaryFolder folder_;  // where the PDF files go
};

TEST_F(PdfRendererTest, StandingsPlacesStandInTheirColumnsOnBothPages) {
  std::string path = Render(PrintStandings(46));
  ASSERT_EQ(PageCount(path), 2);
  std::string info = Poppler("pdfinfo '" + path + "'");
  EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;

  std::vector<std::string> page1 = LayoutLines(path, 1, kPicaPoints);
  // Place 7: its number ends in column 13, the name starts in 17, the three totals fill columns
  // 47-49, 57-59 and 67-69.
  for (int place : {7, 10, 45}) {
    std::string line = LineWith(page1, PlayerName(place) + " ");
    std::string number = std::to_string(place);
    EXPECT_EQ(line.substr(13 - number.size(), number.size()), number) << line;
    EXPECT_EQ(line.substr(16, PlayerName(place).size()), PlayerName(place)) << line;
    EXPECT_EQ(line.substr(46, 3), PatternNumber(100 - place)) << line;
    EXPECT_EQ(line.substr(56, 3), PatternNumber(place - 50)) << line;
    EXPECT_EQ(line.substr(66, 3), PatternNumber(150 - place)) << line;
  }
  std::string scored = LineWith(page1, "SCORED");
  EXPECT_EQ(scored.find("SCORED"), 45u) << scored;
  EXPECT_EQ(scored.find("LOST"), 56u) << scored;
  EXPECT_EQ(scored.find("POSSIBLE"), 64u) << scored;

  // The form feed after place 45: page 2 holds place 46 and its page number.
  std::vector<std::string> page2 = LayoutLines(path, 2, kPicaPoints);
  std::string pageNumber = LineWith(page2, "Page");
  EXPECT_EQ(pageNumber.find("Page 2"), 71u) << pageNumber;
  EXPECT_EQ(LineWith(page2, PlayerName(46)).find(PlayerName(46)), 16u);
  for (const std::string& line : page2) {
    EXPECT_EQ(line.find(PlayerName(45) + " "), std::string::npos) << line;
  }
}

TEST_F(PdfRendererTest, DoubleWidthTitleIsTwiceAsWide) {
  std::vector<Word> words = Words(Render(PrintStandings(12)));
  const Word* title = nullptr;
  const Word* name = nullptr;
  for (const Word& word : words) {
    if (word.text == "OFFICE" && !title) title = &word;
    if (word.text == "PLAYER" && !name) name = &word;
  }
  ASSERT_TRUE(title && name);
  // Both words have six letters: the title's box is twice as wide, and it begins in the column
  // the module's tab chose (15), counted in double-width columns.
  EXPECT_NEAR(title->xMax - title->xMin, 2 * (name->xMax - name->xMin), 0.01);
  EXPECT_NEAR(name->xMax - name->xMin, 6 * kPicaPoints, 0.01);
  EXPECT_NEAR(Column(title->xMin, 2 * kPicaPoints), 15, 0.01);
}

TEST_F(PdfRendererTest, CondensedSpreadsheetRowsFitTheLine) {
  constexpr int kTeams = 36;
  std::string path = Render(PrintSpreadsheet(41, kTeams));
  ASSERT_EQ(PageCount(path), 2);
  // Each row on the condensed grid as the module laid it out: the name, then from column 22 one
  // three-column cell per team, out to column 129 for team 36, all on one printed line.
  for (int participant : {1, 17, 40, 41}) {
    std::string row = PlayerName(participant);
    row.resize(21, ' ');
    for (int t = 1; t <= kTeams; ++t) row += PatternText(Pick(participant, t));
    row.erase(row.find_last_not_of(' ') + 1);
    std::vector<std::string> lines = LayoutLines(path, participant <= 40 ? 1 : 2, kCondensedPoints);
    EXPECT_EQ(LineWith(lines, PlayerName(participant) + " "), row);
  }
  std::vector<std::string> page2 = LayoutLines(path, 2, kPicaPoints);
  EXPECT_FALSE(LineWith(page2, "1st: FIRST  2nd: SECOND").empty());
  // Nothing runs past the 8-inch line.
  double rightEdge = 0;
  for (const Word& word : Words(path)) rightEdge = std::max(rightEdge, word.xMax);
  EXPECT_LE(rightEdge, kLeftMarginPoints + 8 * 72);
  EXPECT_GT(rightEdge, kLeftMarginPoints + 128 * kCondensedPoints);
}

TEST_F(PdfRendererTest, PickReportLinesStandAtTheirColumns) {
  std::string path = Render(PrintPickReport(3));
  ASSERT_EQ(PageCount(path), 1);
  std::vector<std::string> lines = LayoutLines(path, 1, kPicaPoints);
  // An escape's letter counts in the module's tab but takes no room on paper: "CONFIDENCE", tabbed
  // to column 67 on a line that began with ESC E, stands in column 66.
  EXPECT_EQ(LineWith(lines, "PARTICIPANT:").find("PARTICIPANT:   PLAYER 3"), 18u);
  EXPECT_EQ(LineWith(lines, "POOL:").find("POOL:   OFFICE POOL"), 25u);
  EXPECT_EQ(LineWith(lines, "DATE:").find("DATE:   SEPT 1990"), 25u);
  std::string heading = LineWith(lines, "TEAMS SELECTED");
  EXPECT_EQ(heading.find("TEAMS SELECTED"), 26u) << heading;
  EXPECT_EQ(heading.find("CONFIDENCE"), 65u) << heading;
  int pickLines = 0;
  for (const std::string& line : lines) {
    if (line.find("to defeat") == std::string::npos) continue;
    ++pickLines;
    EXPECT_EQ(line.find("TEAM"), 9u) << line;
    EXPECT_EQ(line.find("to defeat"), 29u) << line;
    EXPECT_EQ(line.find("TEAM", 30), 44u) << line;
    // The last digit of every confidence value in column 71.
    EXPECT_EQ(line.find_last_not_of(' '), 70u) << line;
  }
  EXPECT_EQ(pickLines, 14);
}

TEST_F(PdfRendererTest, CodePage437CharactersPrintAsTheirGlyphs) {
  const std::string bar(19, '\xCD');
  std::string path =
      Render("\x1b@\n    \xC9" + bar + "\xBB\r\n    \xBA CURRENT STANDINGS \xBA\r\n    \xC8" + bar +
             "\xBC\r\n\n    \xFE\xFE \xDA\xC4\xBF\x0c");
  std::vector<std::string> lines = LayoutLines(path, 1, kPicaPoints);
  std::string doubleBar;
  for (int i = 0; i < 19; ++i) doubleBar += "\u2550";
  const std::vector<std::string> frame = {
      "    \u2554" + doubleBar + "\u2557",   "    \u2551 CURRENT STANDINGS \u2551",
      "    \u255A" + doubleBar + "\u255D",   "",
      "    \u25A0\u25A0 \u250C\u2500\u2510",
  };
  auto top = std::find(lines.begin(), lines.end(), frame[0]);
  ASSERT_NE(top, lines.end()) << "no frame top";
  ASSERT_GE(lines.end() - top, static_cast<std::ptrdiff_t>(frame.size()));
  EXPECT_EQ(std::vector<std::string>(top, top + static_cast<std::ptrdiff_t>(frame.size())), frame);
}

// cairo and fontconfig keep their font caches for the life of the process; freeing them at the
// end leaves the sanitizer build's leak check with this program's own allocations.
struct FontCachesFreedAtEnd : ::testing::Environment {
  void TearDown() override { ReleaseFontCaches(); }
};
[[maybe_unused]] const auto* const kFontCachesFreedAtEnd =
    ::testing::AddGlobalTestEnvironment(new FontCachesFreedAtEnd);

}  // namespace
}  // namespace scorvane
