// A 90-participant, 36-team pool played through all 18 games, then every report and the
// spreadsheet in 10 copies, all through the headless terminal. After each game the pool's files
// are checked against totals computed here, independently of the scoring code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "reports/pick_listing.h"
#include "reports/results_list.h"
#include "reports/spreadsheet.h"
#include "reports/standings_report.h"
#include "results/results_update.h"
#include "support/program_fixture.h"
#include "support/scoring_oracle.h"
#include "support/test_program.h"

namespace scorvane {
namespace {

using testing::PoolBuilder;
using testing::ProgramFixture;
using testing::ScoringOracle;
using testing::TestProgram;

class FullSeasonTest : public ProgramFixture {
 protected:
  void SetUp() override {
    pool.teams = 36;
    pool.participants = 90;
    pool.WriteTo(files);
    StartUpPool();
  }

  PoolBuilder pool;
  // The expected totals after the games so far; its standings file orders by best possible, then
  // points scored, then the higher participant number.
  ScoringOracle totals{pool};
};

TEST_F(FullSeasonTest, EveryGameStoredThenEveryReport) {
  std::string results;
  // Games in a shuffled order; every third one tied; winners alternate odd and even teams.
  const int order[18] = {7, 1, 18, 3, 12, 9, 15, 2, 5, 11, 17, 4, 14, 6, 10, 16, 8, 13};
  for (int i = 0; i < 18; ++i) {
    int game = order[i];
    int winner = i % 2 == 0 ? 2 * game : 2 * game - 1;
    bool tie = i % 3 == 2;
    TypeLine("HOYBSZC");
    TypeLine(std::to_string(winner));
    TypeLine(tie ? "TIE" : "Y");
    if (i < 17) TypeLine("N");
    ASSERT_EQ(Run(RunResultsUpdate), Ended::kNormally) << "game " << game;
    totals.Score(winner, tie);
    results += std::to_string(winner) + "," + std::to_string(winner % 2 ? winner + 1 : winner - 1) +
               "," + (tie ? "7" : "4") + "\r\n";
    ASSERT_EQ(File("OFFICE.RES"), results) << "after game " << game;
    ASSERT_EQ(File("OFFICE.STA"), totals.StandingsFileBytes()) << "after game " << game;
    ASSERT_EQ(File("OFFICE.CUR"), std::to_string(90) + ",36," + std::to_string(i + 1) +
                                      ",\"OFFICE\",0,\"OFFICE POOL\",\"SEPT 1990\",\"\"\r\n");
  }
  EXPECT_EQ(program.pool.gamesPlayed, 18);

  auto filesBefore = files.files();

  TypeLine("P");
  TypeLine("10");
  ASSERT_EQ(Run(RunStandingsReport), Ended::kNormally);
  size_t standingsBytes = Printed().size();
  EXPECT_GT(standingsBytes, 0u);

  TypeLine("10");
  ASSERT_EQ(Run(RunSpreadsheetPrint), Ended::kNormally);

  TypeLine("S");
  Type(" ");
  ASSERT_EQ(Run(RunResultsList), Ended::kNormally);
  EXPECT_EQ(ScreenLine(23).empty(), false);  // the 18th game stands on row 23

  TypeLine("P");
  Type(" ");
  ASSERT_EQ(Run(RunResultsList), Ended::kNormally);

  TypeLine("90");
  ASSERT_EQ(Run(RunPickListing), Ended::kNormally);

  // Ten copies of the standings and ten of the spreadsheet each end with a form feed; the
  // results list and the pick report one each.
  EXPECT_EQ(std::count(Printed().begin(), Printed().end(), '\f'), 10 * 2 + 10 * 2 + 1 + 1);
  EXPECT_EQ(files.files(), filesBefore);  // reports write nothing
  EXPECT_TRUE(terminal.scriptDone());
}

// A transcript of every screen a terminal presents, with the colours of each row, and of every
// change to the pool's files seen between two screens.
class Recorder {
 public:
  Recorder(HeadlessTerminal& terminal, const MemoryFileSystem& files) : files_(files) {
    terminal.OnPresent([this](const Screen& screen) { Present(screen); });
  }

  void RecordFileChanges() {
    for (const auto& [name, bytes] : files_.files()) {
      auto seen = seen_.find(name);
      if (seen == seen_.end() || seen->second != bytes) {
        transcript_ +=
            "=== file " + name + " (" + std::to_string(bytes.size()) + " bytes)\n" + bytes + "\n";
      }
    }
    for (const auto& [name, bytes] : seen_) {
      if (files_.files().count(name) == 0) transcript_ += "=== removed " + name + "\n";
    }
    seen_ = files_.files();
  }

  const std::string& transcript() const { return transcript_; }

 private:
  void Present(const Screen& screen) {
    RecordFileChanges();
    transcript_ += "=== screen " + std::to_string(++screens_) + "\n" + screen.Text() + "\n";
    for (int row = 1; row <= Screen::kRows; ++row) transcript_ += ColourRuns(screen, row);
  }

  // "row 3: 14/1 x27 15/1 x25 ..." for the runs of equal colours on one row.
  static std::string ColourRuns(const Screen& screen, int row) {
    std::string line = "row " + std::to_string(row) + ":";
    int run = 0;
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Screen::Cell& cell = screen.At(row, column);
      ++run;
      bool last = column == Screen::kColumns;
      if (last || screen.At(row, column + 1).foreground != cell.foreground ||
          screen.At(row, column + 1).background != cell.background) {
        line += " " + std::to_string(cell.foreground) + "/" + std::to_string(cell.background) +
                " x" + std::to_string(run);
        run = 0;
      }
    }
    return line + "\n";
  }

  const MemoryFileSystem& files_;
  std::map<std::string, std::string> seen_;
  std::string transcript_;
  int screens_ = 0;
};

// A whole season through the main menu: every game entered, and between them every report on
// the screen and on the printer, the what-if both ways and the pick listing. Every screen, every
// printed byte and every state of the pool's files is kept; with SCORVANE_SEASON_TRANSCRIPT set
// to a folder, they are written there (screens.txt, printed.bin, file_log.txt) so that two builds
// can be compared byte for byte.
TEST(FullSeasonTranscript, EveryScreenPrintoutAndFileOfASeason) {
  TestProgram run;
  Recorder recorder(run.terminal, run.files.disk());
  PoolBuilder pool;
  pool.teams = 36;
  pool.participants = 90;
  pool.WriteTo(run.files);
  HeadlessTerminal& keys = run.terminal;

  auto reportsOnScreenAndPrinter = [&keys](bool gameLeft) {
    keys.Type("1");  // standings on the screen, every page
    keys.TypeLine("S");
    keys.Type(std::string(6, ' '));
    keys.Type("1");  // and two copies printed
    keys.TypeLine("P");
    keys.TypeLine("2");
    keys.Type("2");  // the spreadsheet
    keys.TypeLine("1");
    keys.Type("5");  // the results list on the screen, then printed
    keys.TypeLine("S");
    keys.Type(" ");
    keys.Type("5");
    keys.TypeLine("P");
    keys.Type(" ");
    if (gameLeft) {
      keys.Type("4");  // what-if: a win on the screen, a tie on the printer
      keys.TypeLine("36");
      keys.TypeLine("Y");
      keys.TypeLine("S");
      keys.Type(std::string(6, ' '));
      keys.Type("4");
      keys.TypeLine("35");
      keys.TypeLine("TIE");
      keys.TypeLine("P");
      keys.TypeLine("1");
    }
    keys.Type("6");  // the pick listing: both screens of names, then one participant printed
    keys.TypeLine("");
    keys.TypeLine("90");
  };

  keys.Type("2");  // before any game: the spreadsheet and a pick report
  keys.TypeLine("1");
  keys.Type("6");
  keys.TypeLine("1");
  // Games in a shuffled order (game 18 last, for the what-ifs); every third one tied; several
  // games in one visit of the update now and then.
  const int order[18] = {7, 1, 17, 3, 12, 9, 15, 2, 5, 11, 16, 4, 14, 6, 10, 13, 8, 18};
  for (int i = 0; i < 18; ++i) {
    int game = order[i];
    bool firstOfVisit = i % 4 == 0 || i % 4 == 2;
    if (firstOfVisit) {
      keys.Type("3");
      keys.TypeLine("HOYBSZC");
    }
    keys.TypeLine(std::to_string(i % 2 == 0 ? 2 * game : 2 * game - 1));
    keys.TypeLine(i % 3 == 2 ? "TIE" : "Y");
    if (i < 17) keys.TypeLine(firstOfVisit ? "Y" : "N");
    if (i == 5 || i == 11) reportsOnScreenAndPrinter(true);
  }
  reportsOnScreenAndPrinter(false);
  keys.Type("E");

  ASSERT_EQ(RunProgram(run.program), ProgramOutcome::kLeft);
  EXPECT_TRUE(run.terminal.scriptDone());
  EXPECT_EQ(run.program.pool.gamesPlayed, 18);
  recorder.RecordFileChanges();

  const char* folder = std::getenv("SCORVANE_SEASON_TRANSCRIPT");
  if (folder == nullptr) return;
  std::filesystem::create_directories(folder);
  auto write = [folder](const char* name, const std::string& bytes) {
    std::ofstream out(std::filesystem::path(folder) / name, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << name;
  };
  std::string fileLog;
  for (const std::string& operation : run.files.log()) fileLog += operation + "\n";
  write("screens.txt", recorder.transcript());
  write("printed.bin", run.printerSink.bytes());
  write("file_log.txt", fileLog);
}

}  // namespace
}  // namespace scorvane
