#include "chances/chances_command.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "base/refusal.h"
#include "chances/chances_pool.h"
#include "common/csv_reader.h"
#include "common/utf8.h"
#include "pool/pool_files.h"
#include "support/failing_file_system.h"
#include "support/pool_builder.h"
#include "support/refusal_of.h"

namespace scorvane::chances {
namespace {

// Three games, game 2 played (team 4 beat team 3). Open: game 1 (Gulls v Otters) and game 3
// (Owls v Bisons). Points so far: Ann 0, Bea 3, Cal 0. Over games 1 and 3:
//   FF  Ann 4  Bea 5  Cal 0      FS  all on 3
//   SF  Ann 1  Bea 6  Cal 2      SS  Ann 0  Bea 4  Cal 5
class ChancesCommandTest : public ::testing::Test {
 protected:
  ChancesCommandTest() {
    pool.teams = 6;
    pool.participants = 3;
    pool.gamesPlayed = 1;
    pool.teamNames = {"Harbor Gulls",   "Lakeside Otters", "Redrock Miners",
                      "Pinecrest Elks", "Ashford Owls",    "Brayton Bisons"};
    pool.participantNames = {"Ann", "Bea", "Cal"};
    pool.picks = {{{1, 3}, {3, 2}, {5, 1}}, {{2, 1}, {4, 3}, {5, 2}}, {{2, 2}, {3, 1}, {6, 3}}};
    pool.WriteTo(files);
    files.Put("OFFICE.RES", "4,3,4\r\n");
    files.Put("OFFICE.STA", "2,3,0,6\r\n3,0,1,5\r\n1,0,2,4\r\n");
  }

  // What the command prints; its warnings are kept in `warnings`.
  std::string Run(const ChancesCommandLine& line) {
    warnings.clear();
    ChancesProgress report;
    report.warn = [this](const std::string& warning) { warnings.push_back(warning); };
    return RunChances(line, files, report);
  }
  // Why the command refused.
  std::string Refused(const ChancesCommandLine& line) {
    std::optional<Refusal> refusal = scorvane::testing::RefusalOf([&] { Run(line); });
    return refusal ? refusal->Reason() : "not refused";
  }

  scorvane::testing::PoolBuilder pool;
  testing::FailingFileSystem files;
  std::vector<std::string> warnings;
};

TEST_F(ChancesCommandTest, ReadsTheOpenGamesAndTheStoredTotals) {
  std::unique_ptr<ChancesPool> loaded = LoadChancesPool(files, "OFFICE");
  EXPECT_EQ(loaded->openGames, (std::vector<int>{1, 3}));
  const ChancesInput& input = loaded->input;
  EXPECT_EQ(input.gameCount, 2);
  EXPECT_EQ((std::vector<int>(input.pointsScored.begin(), input.pointsScored.begin() + 3)),
            (std::vector<int>{0, 3, 0}));
  auto gains = [&](const std::array<int, kMaxParticipants>& row) {
    return std::vector<int>(row.begin(), row.begin() + 3);
  };
  EXPECT_EQ(gains(input.firstTeamGain[0]), (std::vector<int>{3, 0, 0}));
  EXPECT_EQ(gains(input.secondTeamGain[0]), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(gains(input.firstTeamGain[1]), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(gains(input.secondTeamGain[1]), (std::vector<int>{0, 0, 3}));
  EXPECT_TRUE(files.log().end() ==
              std::find_if(files.log().begin(), files.log().end(),
                           [](const std::string& op) { return op.rfind("read", 0) != 0; }))
      << "the command only reads";
}

TEST_F(ChancesCommandTest, PrintsATableForTheTerminal) {
  EXPECT_EQ(Run({.poolName = "OFFICE"}),
            "OFFICE POOL: 2 of 3 games without a result; 4 outcomes, each game won by either\n"
            "team; every outcome counts as equally likely.\n"
            "\n"
            "                                 1st           2nd           3rd\n"
            "Participant  Points  Places  alone shared  alone shared  alone shared\n"
            "Bea               3     1-2  50.0%  25.0%  25.0%   0.0%   0.0%   0.0%\n"
            "Cal               0     1-3  25.0%  25.0%  25.0%   0.0%  25.0%   0.0%\n"
            "Ann               0     1-3   0.0%  25.0%  25.0%   0.0%  50.0%   0.0%\n"
            "Places: the best and the worst place each can still reach. Alone, shared: the\n"
            "chance of finishing in that place alone or sharing it with others (the numbers\n"
            "of outcomes: --csv).\n"
            "\n"
            "Still able to finish first:\n"
            "  Bea\n"
            "    needs:               no one result in particular\n"
            "    every game left makes a difference\n"
            "  Cal\n"
            "    needs:               Brayton Bisons to beat Ashford Owls (game 3)\n"
            "    makes no difference: game 1 (Harbor Gulls v Lakeside Otters)\n"
            "  Ann\n"
            "    needs:               Harbor Gulls to beat Lakeside Otters (game 1); Brayton\n"
            "                         Bisons to beat Ashford Owls (game 3)\n"
            "    every game left makes a difference\n");
  EXPECT_EQ(warnings, std::vector<std::string>{});
}

// The longest names at 80 columns, the table of the longest lines (the counts of outcomes beside
// the chances) on a wide terminal: no line longer than the width.
TEST_F(ChancesCommandTest, TheTableFitsTheWidth) {
  pool.participantNames = {"Annabel Featherstonea",
                           "B\x82"
                           "atrice Montgomery-S",
                           "Cal"};
  pool.WriteTo(files);
  auto widest = [](const std::string& text) {
    size_t most = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      most = std::max(most, common::CharacterCount(line));
    return most;
  };
  const std::string narrow = Run({.poolName = "OFFICE"});
  EXPECT_EQ(widest(narrow), 79u) << narrow;
  EXPECT_NE(narrow.find("B\u00e9atrice Montgomery-S       3     1-2  50.0%  25.0%"),
            std::string::npos)
      << narrow;
  const std::string wide = Run({.poolName = "OFFICE", .width = 120});
  EXPECT_LE(widest(wide), 120u) << wide;
  EXPECT_NE(wide.find("B\u00e9atrice Montgomery-S       3     1-2     2  50.0%     1  25.0%"),
            std::string::npos)
      << wide;
  // Narrower than the table: the names give way.
  EXPECT_NE(Run({.poolName = "OFFICE", .width = 70}).find("\nB\u00e9atrice Mo\u2026       3"),
            std::string::npos);
}

// Far enough ahead, a participant finishes first whatever the games left give.
TEST_F(ChancesCommandTest, SaysWhoHasClinchedFirst) {
  files.Put("OFFICE.STA", "2,9,0,12\r\n3,0,1,5\r\n1,0,2,4\r\n");
  std::string text = Run({.poolName = "OFFICE"});
  EXPECT_EQ(text.substr(text.find("Still able to finish first:")),
            "Still able to finish first:\n"
            "  Bea\n"
            "    clinched:            first in every outcome\n");

  // Cal draws level with Bea when the second teams win both: first in every outcome, once shared.
  files.Put("OFFICE.STA", "2,4,0,7\r\n3,0,1,5\r\n1,0,2,4\r\n");
  text = Run({.poolName = "OFFICE"});
  EXPECT_NE(text.find("  Bea\n    clinched:            first in every outcome, in some of them "
                      "sharing the place\n"),
            std::string::npos)
      << text;
  EXPECT_NE(
      text.find("  Cal\n    needs:               Lakeside Otters to beat Harbor Gulls (game 1); "
                "Brayton\n                         Bisons to beat Ashford Owls (game 3)\n"),
      std::string::npos)
      << text;
}

// With every game played there is one outcome: the final places, not what anybody needs.
TEST_F(ChancesCommandTest, WithNoGameLeftTellsTheFinalPlaces) {
  pool.gamesPlayed = 3;
  pool.WriteTo(files);
  files.Put("OFFICE.RES", "4,3,4\r\n1,2,4\r\n5,6,4\r\n");
  files.Put("OFFICE.STA", "1,4,2,4\r\n2,4,2,4\r\n3,0,6,0\r\n");
  EXPECT_EQ(Run({.poolName = "OFFICE"}),
            "OFFICE POOL: every one of the 3 games has its result; the places are final.\n"
            "Shared first place: Ann and Bea; this pool has no tiebreaker.\n"
            "\n"
            "Place  Participant  Points\n"
            "  1st  Ann               4  shared\n"
            "  1st  Bea               4  shared\n"
            "  3rd  Cal               0\n");
}

TEST_F(ChancesCommandTest, WritesCsvForASpreadsheet) {
  EXPECT_EQ(Run({.poolName = "OFFICE", .csv = true}),
            "participant,name,points,first_alone,first_alone_percent,first_shared,"
            "first_shared_percent,second_alone,second_alone_percent,second_shared,"
            "second_shared_percent,third_alone,third_alone_percent,third_shared,"
            "third_shared_percent,best_place,worst_place,eliminated,needs,does_not_matter\r\n"
            "1,Ann,0,0,0.0000,1,25.0000,1,25.0000,0,0.0000,2,50.0000,0,0.0000,1,3,no,Harbor Gulls "
            "to beat Lakeside Otters (game 1); Brayton Bisons to beat Ashford Owls (game 3),\r\n"
            "2,Bea,3,2,50.0000,1,25.0000,1,25.0000,0,0.0000,0,0.0000,0,0.0000,1,2,no,,\r\n"
            "3,Cal,0,1,25.0000,1,25.0000,1,25.0000,0,0.0000,1,25.0000,0,0.0000,1,3,no,Brayton "
            "Bisons to beat Ashford Owls (game 3),game 1 (Harbor Gulls v Lakeside Otters)\r\n");
}

// Read back as a spreadsheet reads it: no cell a formula, whether a name or built from team names.
TEST_F(ChancesCommandTest, CsvCellsThatLookLikeFormulasAreGuarded) {
  pool.teamNames[0] = "=HYPERLINK(1)";
  pool.teamNames[5] = "-Bisons";
  pool.participantNames = {"@cmd", "+1", "Cal"};
  pool.WriteTo(files);
  std::vector<common::CsvRow> rows = common::ReadCsv(Run({.poolName = "OFFICE", .csv = true}));
  ASSERT_EQ(rows.size(), 4u);
  const size_t kName = 1, kNeeds = 18;
  EXPECT_EQ(rows[1].cells[kName], "'@cmd");
  EXPECT_EQ(rows[2].cells[kName], "'+1");
  EXPECT_EQ(
      rows[1].cells[kNeeds],
      "'=HYPERLINK(1) to beat Lakeside Otters (game 1); -Bisons to beat Ashford Owls (game 3)");
  EXPECT_EQ(rows[3].cells[kNeeds], "'-Bisons to beat Ashford Owls (game 3)");
  for (const common::CsvRow& row : rows) {
    for (const std::string& cell : row.cells) {
      EXPECT_TRUE(cell.empty() || std::string_view("=+-@\t\r").find(cell[0]) == std::string::npos)
          << "row " << row.number << ": " << cell;
    }
  }
}

TEST_F(ChancesCommandTest, RefusesAPoolItCannotAnalyse) {
  pool.picks[1][1] = {1, 3};  // Bea: both teams of game 1, none of game 2
  pool.gamesPlayed = 0;
  pool.WriteTo(files);
  EXPECT_EQ(Refused({.poolName = "OFFICE"}),
            "the pool cannot be analysed: participant 2 (Bea), game 1: a pick "
            "on both teams");
}

// A file of the pool that does not load is left to the caller, which names it in its folder.
TEST_F(ChancesCommandTest, AMissingFileIsReported) {
  try {
    Run({.poolName = "OTHER"});
    ADD_FAILURE() << "not refused";
  } catch (const PoolFileError& failure) {
    EXPECT_EQ(failure.file() + " " + failure.problem(), "OTHER.CUR is missing");
  }
}

// The first-place chances of the CSV, per participant: alone, then shared.
std::vector<std::string> FirstPlaceColumns(const std::string& csv) {
  std::vector<std::string> columns;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    columns.push_back(cells[1] + " " + cells[4] + " " + cells[6]);
  }
  return columns;
}

TEST_F(ChancesCommandTest, GameOddsWeighTheOutcomes) {
  // Game 1's first team wins 3 times in 4, named by its number; game 3 by a team, 50/50 said
  // outright: FF 3/8, FS 3/8, SF 1/8, SS 1/8.
  ChancesCommandLine line{.poolName = "OFFICE", .csv = true};
  line.oddsCsv = "Game,First team wins\r\n1,75%\r\n\r\nbrayton bisons,0.5\r\n";
  line.oddsName = "odds.csv";
  EXPECT_EQ(FirstPlaceColumns(Run(line)),
            (std::vector<std::string>{"Ann 0.0000 37.5000", "Bea 50.0000 37.5000",
                                      "Cal 12.5000 37.5000"}));
  EXPECT_EQ(warnings, std::vector<std::string>{});

  // A game the file leaves out counts 50/50, and the command says so; the table's heading names
  // the file.
  line.csv = false;
  line.oddsCsv = "1,0.75\n";
  const std::string output = Run(line);
  EXPECT_EQ(warnings,
            std::vector<std::string>{"odds.csv gives no odds for game 3; it counts 50/50."});
  EXPECT_EQ(output.substr(0, output.find("\n\n")),
            "OFFICE POOL: 2 of 3 games without a result; 4 outcomes, each game won by either\n"
            "team; each outcome weighs the product of its games' odds from odds.csv.");
  EXPECT_NE(output.find("Bea               3     1-2  50.0%  37.5%"), std::string::npos) << output;
}

// Game 1's second team is named "3": a row "3" could be game 3 or game 1; "#3" is the number.
TEST_F(ChancesCommandTest, AGameNumberThatIsAlsoATeamsNameIsRefusedUnlessMarked) {
  pool.teamNames[1] = "3";
  pool.WriteTo(files);
  ChancesCommandLine line{.poolName = "OFFICE", .csv = true};
  line.oddsName = "odds.csv";
  line.oddsCsv = "3,0.5\n1,75%\n";
  EXPECT_EQ(Refused(line),
            "odds.csv, row 1: \"3\" could be game 3 (Ashford Owls v Brayton Bisons) or game 1 "
            "(Harbor Gulls v 3); write #3 for game 3 or #1 for game 1");
  line.oddsCsv = "#3,0.5\n#1,75%\n";
  EXPECT_EQ(FirstPlaceColumns(Run(line)),
            (std::vector<std::string>{"Ann 0.0000 37.5000", "Bea 50.0000 37.5000",
                                      "Cal 12.5000 37.5000"}));
}

TEST_F(ChancesCommandTest, RefusesResultsThatAreNotOfThePool) {
  struct Case {
    const char* name;
    int gamesPlayed;
    std::string results;
    std::string problem;
  };
  const Case cases[] = {
      {"a team beyond the pool's", 1, "31,32,4\r\n",
       "record 1: teams 31 and 32 are not a game of the pool"},
      {"teams of two games", 1, "4,5,4\r\n", "record 1: teams 4 and 5 are not a game of the pool"},
      {"a game stored twice", 2, "4,3,4\r\n3,4,7\r\n",
       "record 2: game 2 already has its result in record 1"},
  };
  for (const Case& c : cases) {
    pool.gamesPlayed = c.gamesPlayed;
    pool.WriteTo(files);
    files.Put("OFFICE.RES", c.results);
    EXPECT_EQ(Refused({.poolName = "OFFICE"}), "OFFICE.RES " + c.problem) << c.name;
  }
}

}  // namespace
}  // namespace scorvane::chances
