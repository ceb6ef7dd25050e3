// A 90-participant, 36-team pool played through all 18 games, then every report and the
// spreadsheet in 10 copies, all through the headless terminal. After each game the pool's files
// are checked against totals computed here, independently of the scoring code.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "reports/pick_listing.h"
#include "reports/results_list.h"
#include "reports/spreadsheet.h"
#include "reports/standings_report.h"
#include "results/results_update.h"
#include "support/program_fixture.h"

namespace scorvane {
namespace {

using testing::PoolBuilder;
using testing::ProgramFixture;

class FullSeasonTest : public ProgramFixture {
 protected:
  struct Totals {
    int scored = 0;
    int lost = 0;
  };

  void SetUp() override {
    pool.teams = 36;
    pool.participants = 90;
    pool.WriteTo(files);
    StartUpPool();
  }

  // The expected .STA bytes after the games so far: best possible, then points scored, then the
  // higher participant number decide the order.
  std::string ExpectedStandingsFile() const {
    std::vector<std::tuple<int, int, int>> rows;  // best, scored, participant
    for (int p = 1; p <= pool.participants; ++p) {
      rows.emplace_back(171 - totals[static_cast<size_t>(p)].lost,
                        totals[static_cast<size_t>(p)].scored, p);
    }
    std::sort(rows.rbegin(), rows.rend());
    std::string bytes;
    for (auto [best, scored, p] : rows) {
      bytes += std::to_string(p) + "," + std::to_string(scored) + "," +
               std::to_string(totals[static_cast<size_t>(p)].lost) + "," + std::to_string(best) +
               "\r\n";
    }
    return bytes;
  }

  void Score(int winner, bool tie) {
    int loser = winner % 2 == 1 ? winner + 1 : winner - 1;
    int game = (std::min(winner, loser) + 1) / 2;
    for (int p = 1; p <= pool.participants; ++p) {
      auto [team, confidence] = pool.Pick(p, game);
      Totals& t = totals[static_cast<size_t>(p)];
      if (tie) {
        t.lost += confidence;
      } else if (team == winner) {
        t.scored += confidence;
      } else {
        t.lost += confidence;
      }
    }
  }

  PoolBuilder pool;
  std::array<Totals, 91> totals{};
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
    Score(winner, tie);
    results += std::to_string(winner) + "," + std::to_string(winner % 2 ? winner + 1 : winner - 1) +
               "," + (tie ? "7" : "4") + "\r\n";
    ASSERT_EQ(File("OFFICE.RES"), results) << "after game " << game;
    ASSERT_EQ(File("OFFICE.STA"), ExpectedStandingsFile()) << "after game " << game;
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

}  // namespace
}  // namespace scorvane
