#include "pdf/pdf_renderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless_terminal.h"
#include "console/number_forms.h"
#include "console/printer_channel.h"
#include "console/printer_sink.h"
#include "pdf/escp_interpreter.h"

namespace scorvane {
namespace {

namespace fs = std::filesystem;

const std::string kEsc = "\x1b";
const std::string kReset = kEsc + "@";
const std::string kEmphasisOn = kEsc + "E";
const std::string kEmphasisOff = kEsc + "F";
const std::string kSO = "\x0e";
const std::string kSI = "\x0f";
const std::string kDC2 = "\x12";
const std::string kFF = "\x0c";
const std::string kLF = "\n";

constexpr double kPicaPoints = 7.2;       // 10 characters per inch
constexpr double kCondensedPoints = 4.2;  // 17.14 characters per inch

// The printer channel of the module over memory: the reports' layouts below are sent through it,
// so tabs and line ends come out as the module sends them.
struct Paper {
  HeadlessTerminal terminal;
  Console console{terminal};
  MemoryPrinterSink sink;
  PrinterChannel printer{sink, console};
  const std::string& bytes() const { return sink.bytes(); }
};

std::string PlayerName(int p) { return "PLAYER " + std::to_string(p); }

// The standings on paper, official heading, one copy: places 1 to 45 on page 1, the rest on 2.
std::string StandingsPrintout(int participants) {
  const std::string title = "OFFICE POOL";
  const std::string winner = "TEAM 13";
  Paper paper;
  PrinterChannel& p = paper.printer;
  int page = 1;
  auto pageTop = [&] {
    if (page == 1) {
      p.Print(kLF + kLF + kEmphasisOn);
    } else {
      p.Print(kLF);
      p.Tab(72);
      p.Print("Page");
      p.PrintNumberItem(page);
      p.Print(kLF + kEmphasisOn);
    }
    p.LineEnd();
    p.Print(kSO);
    p.Tab(20 - static_cast<int>(title.size()) / 2);
    p.Print(title);
    p.Print(kLF + kEmphasisOff + kLF + kLF);
    p.LineEnd();
    p.Print(kSO + kSI);
    p.Tab(25);
    p.Print("OFFICIAL STANDINGS");
    p.Print(kLF);
    p.LineEnd();
    p.Print(kSO);
    p.Tab((49 - static_cast<int>(winner.size())) / 2);
    p.Print("INCLUDING THE " + winner + " GAME");
    p.Print(kDC2);
    p.LineEnd();
    p.Print(kLF + kLF);
    p.LineEnd();
    p.Tab(46);
    p.Print("POINTS");
    p.Tab(56);
    p.Print("POINTS");
    p.Tab(64);
    p.Print("BEST SCORE");
    p.LineEnd();
    p.Tab(46);
    p.Print("SCORED");
    p.Tab(57);
    p.Print("LOST");
    p.Tab(65);
    p.Print("POSSIBLE");
    p.Print(kLF + kLF);
    p.LineEnd();
  };
  p.Print(kReset);
  pageTop();
  for (int k = 1; k <= participants; ++k) {
    p.Tab(k >= 10 ? 11 : 12);
    p.PrintNumberItem(k);
    p.Tab(17);
    p.Print(PlayerName(k));
    p.Tab(47);
    p.PrintPattern(100 - k);
    p.Tab(57);
    p.PrintPattern(k - 50);
    p.Tab(67);
    p.PrintPattern(150 - k);
    p.LineEnd();
    if (k == 45) {
      page = 2;
      p.Print(kFF);
      pageTop();
    }
  }
  p.Print(kFF);
  return paper.bytes();
}

// Participant p's confidence text for team t, as the pool's pick table holds it: participant p
// picks the odd team of game g when p + g is even, with confidence ((g + p) mod games) + 1.
std::string PickText(int p, int t, int teams) {
  int games = (teams + 1) / 2;
  int g = (t - 1) / 2;
  bool picksOdd = (p + g) % 2 == 0;
  if (picksOdd != (t % 2 == 1)) return "";
  return NumberText((g + p) % games + 1);
}

// The spreadsheet, one copy, in condensed print on a 132-column line.
std::string SpreadsheetPrintout(int participants, int teams) {
  const std::string title = "OFFICE POOL";
  const std::string subtitle = "WEEK 1";
  Paper paper;
  PrinterChannel& p = paper.printer;
  auto columnHeading = [&] {
    for (int r = 1; r <= 4; ++r) {
      p.Tab(23);
      for (int t = 1; t <= teams; ++t) {
        std::string shortName = "T" + std::to_string(t);
        p.Print(std::string(1, r <= static_cast<int>(shortName.size()) ? shortName[r - 1] : ' '));
        p.Blanks(2);
      }
      p.LineEnd();
    }
  };
  auto placeLine = [&](bool pageBreak) {
    p.Print(kDC2 + kLF);
    p.LineEnd();
    p.Print("1st: FIRST  2nd: SECOND  3rd: THIRD  GOOD LUCK  !");
    if (pageBreak) p.Print(kSI + kFF);
    p.LineEnd();
  };
  p.Print(kReset);
  p.Print(kLF + kLF + kEmphasisOn);
  p.LineEnd();
  p.Print(kSO);
  p.Tab(20 - static_cast<int>(title.size()) / 2);
  p.Print(title);
  p.Print("\r" + kEmphasisOff + kLF);
  p.LineEnd();
  p.Print(kSO + kSI);
  p.Tab(24);
  p.Print("COMPLETE SPREADSHEET");
  p.Print(kLF + kLF + kDC2);
  p.LineEnd();
  p.Tab((80 - static_cast<int>(subtitle.size())) / 2);
  p.Print(subtitle);
  p.Print(kLF + kLF + kLF + kSI);
  p.LineEnd();
  p.Print(kEsc + "U\x01");
  p.LineEnd();
  p.SetWidth(132);
  columnHeading();
  p.LineEnd();
  for (int participant = 1; participant <= participants; ++participant) {
    p.Print(PlayerName(participant));
    p.Tab(22);
    for (int t = 1; t <= teams; ++t) p.PrintTextField(PickText(participant, t, teams));
    p.LineEnd();
    if (participant == 40) {
      placeLine(true);
      p.Print(kSO);
      p.Tab(32);
      p.Print("PAGE 2");
      p.Print(kLF + kLF);
      p.LineEnd();
      columnHeading();
      p.LineEnd();
    }
  }
  placeLine(false);
  p.Print(kFF);
  p.SetWidth(80);
  p.Print(kDC2 + kEsc + "U" + std::string(1, '\0'));
  return paper.bytes();
}

std::string TeamName(int t) { return "TEAM " + std::to_string(t); }

// The pick report of participant 3 of a 28-team pool.
std::string PickReportPrintout() {
  constexpr int kTeams = 28;
  constexpr int kParticipant = 3;
  Paper paper;
  PrinterChannel& p = paper.printer;
  p.Print(kReset + kLF + kLF + kLF + kLF + kLF);
  p.Tab(20);
  p.Print(kSO + "INDIVIDUAL PICK REPORT" + kLF + kLF + kLF + kLF);
  p.LineEnd();
  p.Tab(19);
  p.Print(kEmphasisOn + "PARTICIPANT:   " + kEmphasisOff + PlayerName(kParticipant) + kLF);
  p.Tab(26);
  p.Print(kEmphasisOn + "POOL:   " + kEmphasisOff + "OFFICE POOL" + kLF);
  p.LineEnd();
  p.Tab(26);
  p.Print(kEmphasisOn + "DATE:   " + kEmphasisOff + "SEPT 1990");
  p.LineEnd();
  p.Print(kLF + kLF + kLF + kLF);
  p.Tab(27);
  p.Print(kEmphasisOn + "TEAMS SELECTED");
  p.Tab(67);
  p.Print("CONFIDENCE" + kEmphasisOff + kLF + kLF);
  p.LineEnd();
  for (int t = 1; t < kTeams; t += 2) {
    std::string first = PickText(kParticipant, t, kTeams);
    std::string second = PickText(kParticipant, t + 1, kTeams);
    int confidenceColumn = first.size() == 2 || second.size() == 2 ? 70 : 69;
    bool secondPicked = first.empty();
    p.Tab(10);
    p.Print(TeamName(secondPicked ? t + 1 : t));
    p.Tab(30);
    p.Print("to defeat");
    p.Tab(45);
    p.Print(TeamName(secondPicked ? t : t + 1));
    p.Tab(confidenceColumn);
    p.Print((secondPicked ? second : first) + kLF);
    p.LineEnd();
  }
  p.Print(kFF);
  return paper.bytes();
}

struct Word {
  int page = 0;  // from 1
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::string text;
};

// Column (from 1) of a word that begins at xMin, at the given pitch.
double Column(double xMin, double pitch) { return (xMin - kLeftMarginPoints) / pitch + 1; }

class PdfRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("scorvane_pdf_test_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Interprets the bytes as one printout and writes it; the PDF's path.
  std::string Render(const std::string& bytes) {
    EscpInterpreter interpreter;
    interpreter.Feed(bytes);
    interpreter.Finish();
    EXPECT_TRUE(interpreter.TakeWarnings().empty());
    std::vector<Printout> printouts = interpreter.TakePrintouts();
    EXPECT_EQ(printouts.size(), 1u);
    std::string path = (dir_ / "printout.pdf").string();
    if (!printouts.empty()) WritePrintoutPdf(printouts[0], path);
    return path;
  }

  // The output of a poppler tool, or a failed test when it cannot run.
  static std::string Run(const std::string& command) {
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
        Run("pdftotext -layout -fixed " + std::to_string(pitch) + crop + " -f " +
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
    std::string html = Run("pdftotext -bbox '" + path + "' -");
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
    std::string info = Run("pdfinfo '" + path + "'");
    static const std::regex kPages("Pages: +([0-9]+)");
    return std::regex_search(info, match, kPages) ? std::stoi(match[1]) : -1;
  }

  fs::path dir_;
};

TEST_F(PdfRendererTest, StandingsPlacesStandInTheirColumnsOnBothPages) {
  std::string path = Render(StandingsPrintout(46));
  ASSERT_EQ(PageCount(path), 2);
  std::string info = Run("pdfinfo '" + path + "'");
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
  std::vector<Word> words = Words(Render(StandingsPrintout(12)));
  const Word* title = nullptr;
  const Word* name = nullptr;
  for (const Word& word : words) {
    if (word.text == "OFFICE" && !title) title = &word;
    if (word.text == "PLAYER" && !name) name = &word;
  }
  ASSERT_TRUE(title && name);
  // Both words have six letters: the title's box is twice as wide, its lines on the page's line
  // grid, and it stands centred at the column the module's tab chose (column 15, doubled).
  EXPECT_NEAR(title->xMax - title->xMin, 2 * (name->xMax - name->xMin), 0.01);
  EXPECT_NEAR(name->xMax - name->xMin, 6 * kPicaPoints, 0.01);
  EXPECT_NEAR(Column(title->xMin, 2 * kPicaPoints), 15, 0.01);
}

TEST_F(PdfRendererTest, CondensedSpreadsheetRowsFitTheLine) {
  constexpr int kTeams = 36;
  std::string path = Render(SpreadsheetPrintout(41, kTeams));
  ASSERT_EQ(PageCount(path), 2);
  // Each row on the condensed grid as the module laid it out: the name, then from column 22 one
  // three-column cell per team, out to column 129 for team 36, all on one printed line.
  for (int participant : {1, 17, 40, 41}) {
    std::string row = PlayerName(participant);
    row.resize(21, ' ');
    for (int t = 1; t <= kTeams; ++t) row += PatternText(PickText(participant, t, kTeams));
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
  std::string path = Render(PickReportPrintout());
  ASSERT_EQ(PageCount(path), 1);
  std::vector<std::string> lines = LayoutLines(path, 1, kPicaPoints);
  // The escape letters count in the module's tab but take no room on paper, so text behind an
  // ESC E on its line stands one column left of the tab's column.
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

}  // namespace
}  // namespace scorvane
