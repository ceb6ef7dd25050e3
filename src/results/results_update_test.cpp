/*
 * Runs the results update on scripted keystrokes and checks the screen, the bytes of the pool's
 * files and the pool in memory. A test queues its lines first and Run then consumes them, so they
 * must stand in the order in which the guard screen, the game entry and the question about another
 * game read them. Files, pool and bell count carry over from one run to the next inside a test,
 * which lets a later update build on an earlier one.
 */
#include "results/results_update.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/error.h"
#include "support/headless_terminal.h"
#include "support/program_fixture.h"
#include "support/screen_text.h"

namespace scorvane {
namespace {

using testing::FiveParticipants;
using testing::Picture;
using testing::PoolBuilder;
using testing::ProgramFixture;
using testing::RowOf;

// The five participants' files after game 4 won by team 8 (participants 1, 3, 5 scored 6, 8,
// 10; 2 and 4 lost 7 and 9), then game 1 tied, entered as team 2 (each loses 3 to 7), then game
// 2 won by team 3 (2 and 4 score 5 and 7; 1, 3, 5 lose 4, 6, 8). Worked out by hand.
const char* const kStandingsAfterOne =
    "5,10,0,105\r\n3,8,0,105\r\n1,6,0,105\r\n2,0,7,98\r\n4,0,9,96\r\n";
// Each line holds participant, points scored, points lost and points still reachable, which is 105
// (1 to 14 added up) less those lost. Participant 2 lost 7 and then 4, so 11 and 94. The lines run
// from the most reachable points to the fewest.
const char* const kStandingsAfterTwo =
    "1,6,3,102\r\n3,8,5,100\r\n5,10,7,98\r\n2,0,11,94\r\n4,0,15,90\r\n";
// Equal reachable points are ordered by points scored: at 94, participant 3 with 8 stands before
// participant 2 with 5.
const char* const kStandingsAfterThree =
    "1,6,7,98\r\n3,8,11,94\r\n2,5,11,94\r\n5,10,15,90\r\n4,7,15,90\r\n";

// Gives the tests a known pool of five participants, a way to script whole updates, and counts of
// file reads.
class ResultsUpdateTest : public ProgramFixture {
 protected:
  void StartFresh() {
    FiveParticipants().WriteTo(files);
    // Carried fields that are not the defaults, to see them written back unchanged.
    files.Put("OFFICE.CUR", "5,28,0,\"OFFICE\",7,\"OFFICE POOL\",\"SEPT 1990\",\"KEEP\"\r\n");
    // Has to come after OFFICE.CUR is replaced, so that the program loads the carried fields the
    // tests look for later.
    StartUpPool();
  }
  // The text of OFFICE.CUR as StartFresh wrote it except for the third field, so a match also
  // shows that the other fields were kept.
  static std::string Current(int gamesPlayed) {
    return "5,28," + std::to_string(gamesPlayed) +
           ",\"OFFICE\",7,\"OFFICE POOL\",\"SEPT 1990\",\"KEEP\"\r\n";
  }
  // One update from the guard screen: the games given as (entry, answer), then "N".
  Ended StoreGames(std::initializer_list<std::pair<const char*, const char*>> games) {
    TypeLine("HOYBSZC");
    // Counts down so that the last game is answered with "N" and those before it with "y". The
    // games given must leave at least one game of the pool open, since no question follows the
    // pool's last game.
    size_t left = games.size();
    for (auto [entry, answer] : games) {
      TypeLine(entry);
      TypeLine(answer);
      TypeLine(--left == 0 ? "N" : "y");
    }
    return Run(RunResultsUpdate);
  }
  // The log covers the whole test and not just the latest run, so the counts add up over several
  // updates.
  size_t Reads(const std::string& name) const {
    return static_cast<size_t>(std::count(files.log().begin(), files.log().end(), "read " + name));
  }
};

TEST_F(ResultsUpdateTest, GuardScreen) {
  StartFresh();
  TypeAhead("HOYBSZC\r");  // typed before the screen was up: thrown away
  // No confirming word, so the update returns before it asks for a game; the typed letter stays on
  // row 23 of the picture.
  TypeLine("R");
  ASSERT_EQ(Run(RunResultsUpdate), Ended::kNormally);
  EXPECT_EQ(ScreenPicture(), Picture(R"(
                                                                   The Scorvane
                           ╔═══════════════════════╗
                           ║ ACTUAL RESULTS UPDATE ║
                           ╚═══════════════════════╝


                                ARE YOU SURE?



           ┌───────────────────────────────────────────────────────┐
           │                                                       │
           │  Don't hoybszc unless you intend to update the actual │
           │  results of games played.  This data will be written  │
           │  to disk and cannot be changed.  You must erase the   │
           │  file and re-enter all results to correct an error.   │
           │                                                       │
           └───────────────────────────────────────────────────────┘


                       TYPE   `HOYBSZC' TO CONTINUE
                    or TYPE   `   R   ' TO RETURN TO MENU
                               R
)"));
}

TEST_F(ResultsUpdateTest, OnlyTheThreeSpellingsGoOn) {
  StartFresh();
  for (const char* word : {"HOYBSZC", "hoybszc", "Hoybszc"}) {
    TypeLine(word);
    // F5 is armed only during the entry of a game, so ending with kReturnToMenu shows that the
    // word got past the guard screen.
    PressF5();
    TypeLine("");
    EXPECT_EQ(Run(RunResultsUpdate), Ended::kReturnToMenu) << word;
    EXPECT_EQ(ScreenLine(16), RowOf({{10, "WINNING TEAM NO.:"}})) << word;
  }
  // The comparison is exact: blanks are not trimmed, other mixes of case do not count, and a word
  // cut short is refused. The guard screen is then still the one shown.
  for (const char* word : {"R", "r", "", "HOYBSZC ", " HOYBSZC", "HoYbSzC", "hOYBSZC", "HOYBSZ"}) {
    TypeLine(word);
    EXPECT_EQ(Run(RunResultsUpdate), Ended::kNormally) << '"' << word << '"';
    EXPECT_EQ(ScreenLine(7), RowOf({{33, "ARE YOU SURE?"}})) << '"' << word << '"';
  }
  EXPECT_EQ(Bells(), 3);  // the three F5 presses only
  EXPECT_EQ(program.pool.gamesPlayed, 0);
  EXPECT_FALSE(files.Exists("OFFICE.RES"));
}

TEST_F(ResultsUpdateTest, FirstGameWritesAllThreeFiles) {
  StartFresh();
  ASSERT_EQ(StoreGames({{"8", "y"}}), Ended::kNormally);
  // Entering team 8 makes its opponent 7 the loser; the last field is the kind of result, here
  // kResultWon.
  EXPECT_EQ(File("OFFICE.RES"), "8,7,4\r\n");
  EXPECT_EQ(File("OFFICE.STA"), kStandingsAfterOne);
  EXPECT_EQ(File("OFFICE.CUR"), Current(1));
  EXPECT_EQ(program.pool.gamesPlayed, 1);
  EXPECT_EQ(program.pool.results[1], (ResultEntry{8, 7, kResultWon}));
  // The order in memory must match the lines of .STA. Place 1 is at index 1, hence the comparison
  // from begin() + 1.
  const std::int16_t order[] = {5, 3, 1, 2, 4};
  EXPECT_TRUE(std::equal(order, order + 5, program.standings.standingsOrder.begin() + 1));
  EXPECT_EQ(Reads("OFFICE.STA"), 0u);  // no game was stored: the totals start from 0
}

TEST_F(ResultsUpdateTest, EachUpdateBuildsOnTheStoredTotals) {
  StartFresh();
  ASSERT_EQ(StoreGames({{"8", "Y"}}), Ended::kNormally);
  // In a tie the team entered takes the winner's field, so this game is stored as 2,1 with the
  // kind for a tie.
  ASSERT_EQ(StoreGames({{"2", "TIe"}}), Ended::kNormally);
  EXPECT_EQ(File("OFFICE.STA"), kStandingsAfterTwo);
  program.standings = {};  // whatever a report or a what-if left: the next update reloads
  ASSERT_EQ(StoreGames({{"3", "Y"}}), Ended::kNormally);
  EXPECT_EQ(File("OFFICE.RES"), "8,7,4\r\n2,1,7\r\n3,4,4\r\n");
  EXPECT_EQ(File("OFFICE.STA"), kStandingsAfterThree);
  EXPECT_EQ(File("OFFICE.CUR"), Current(3));
  EXPECT_EQ(Reads("OFFICE.STA"), 2u);  // once by each update after the first
}

TEST_F(ResultsUpdateTest, AnotherGameInTheSameUpdateKeepsTheTotalsInMemory) {
  StartFresh();
  ASSERT_EQ(StoreGames({{"8", "Y"}, {"2", "TIE"}}), Ended::kNormally);
  EXPECT_EQ(File("OFFICE.STA"), kStandingsAfterTwo);
  EXPECT_EQ(File("OFFICE.RES"), "8,7,4\r\n2,1,7\r\n");
  // Stored totals are loaded once, ahead of the loop over games, and at that moment no game was
  // stored. The second game is added to the totals in memory and must give the same .STA as two
  // separate updates.
  EXPECT_EQ(Reads("OFFICE.STA"), 0u);
}

TEST_F(ResultsUpdateTest, EveryAnswerSpellingStoresItsKind) {
  StartFresh();
  struct Case {
    const char* answer;
    int kind;
  };
  const Case cases[] = {{"Y", kResultWon},    {"y", kResultWon},    {"TIE", kResultTied},
                        {"tie", kResultTied}, {"TIe", kResultTied}, {"Tie", kResultTied},
                        {"tiE", kResultTied}, {"TiE", kResultTied}};
  std::string results;
  // Steps through the even teams 2 to 16, so each answer gets a game not yet entered, games 1 to 8
  // of 14, and the loser is always team - 1.
  int team = 2;
  for (const Case& c : cases) {
    // The temporary string behind c_str() lives until the whole expression ends, and StoreGames
    // has finished its run by then.
    ASSERT_EQ(StoreGames({{std::to_string(team).c_str(), c.answer}}), Ended::kNormally) << c.answer;
    results += std::to_string(team) + "," + std::to_string(team - 1) + "," +
               std::to_string(c.kind) + "\r\n";
    EXPECT_EQ(File("OFFICE.RES"), results) << c.answer;
    team += 2;
  }
  EXPECT_EQ(program.pool.gamesPlayed, 8);
}

TEST_F(ResultsUpdateTest, AnotherGameQuestionTakesOnlyYesOrNo) {
  StartFresh();
  TypeLine("HOYBSZC");
  TypeLine("5");
  TypeLine("Y");
  PressF5();  // disarmed here: no bell, nothing happens
  TypeLine("YES");
  TypeLine("");
  // The game was stored before the question came up, so .RES already holds it although this run
  // ends in an exception.
  EXPECT_THROW(Run(RunResultsUpdate), ScriptExhausted);  // still waiting for an answer
  // \xBA is the double vertical bar of code page 437; the blank after it ends the hex escape.
  EXPECT_EQ(ScreenLine(3), RowOf({{28, "\xBA ACTUAL RESULTS UPDATE \xBA"}}));
  EXPECT_EQ(ScreenLine(10), RowOf({{25, "UPDATE RESULTS OF ANOTHER GAME?"}}));
  EXPECT_EQ(ScreenLine(12), RowOf({{38, "Y/N"}}));
  EXPECT_EQ(Bells(), 0);
  EXPECT_EQ(File("OFFICE.RES"), "5,6,4\r\n");

  // "y": the entry screen again, F5 armed, the game just stored refused.
  TypeLine("HOYBSZC");
  TypeLine("7");
  TypeLine("Y");
  TypeLine("y");
  // Team 6 lost to team 5 in the first run, so its game is taken. One bell goes with this refusal
  // and the other with F5.
  TypeLine("6");
  PressF5();
  TypeLine("");
  EXPECT_EQ(Run(RunResultsUpdate), Ended::kReturnToMenu);
  EXPECT_EQ(ScreenLine(24),
            RowOf({{8, "*** THIS TEAM'S OPPONENT HAS ALREADY BEEN ENTERED AS A WINNER ***"}}));
  EXPECT_EQ(Bells(), 2);
  EXPECT_EQ(File("OFFICE.RES"), "5,6,4\r\n7,8,4\r\n");
}

TEST_F(ResultsUpdateTest, LastGameGoesStraightToTheMenu) {
  PoolBuilder pool;
  // Four teams make two games, so the second one fills the pool and the update returns without
  // asking for another. No answer is scripted after it; a question would exhaust the script.
  pool.teams = 4;
  pool.participants = 2;
  pool.WriteTo(files);
  StartUpPool();
  TypeLine("HOYBSZC");
  TypeLine("1");
  TypeLine("Y");
  TypeLine("y");
  TypeLine("4");
  TypeLine("Y");
  ASSERT_EQ(Run(RunResultsUpdate), Ended::kNormally);
  EXPECT_TRUE(terminal.scriptDone());
  EXPECT_EQ(ScreenLine(10), RowOf({{33, "STORING RESULTS"}}));
  // Participant 1 put 1 on team 1 and 2 on team 4; participant 2 put 2 on team 2 and 1 on team 3.
  EXPECT_EQ(File("OFFICE.RES"), "1,2,4\r\n4,3,4\r\n");
  // Participant 1 wins 1 + 2 = 3 of 3 points; participant 2 loses 2 + 1 = 3 and can reach none.
  EXPECT_EQ(File("OFFICE.STA"), "1,3,0,3\r\n2,0,3,0\r\n");
  EXPECT_EQ(File("OFFICE.CUR"), "2,4,2,\"OFFICE\",0,\"OFFICE POOL\",\"SEPT 1990\",\"\"\r\n");
}

TEST_F(ResultsUpdateTest, ReturnKeyLeavesEveryFileUntouched) {
  StartFresh();
  ASSERT_EQ(StoreGames({{"8", "Y"}}), Ended::kNormally);
  // A copy of all files after one stored game; leaving the entry must not change a byte of them.
  const auto before = files.files();
  struct Case {
    const char* name;
    std::vector<const char*> linesBeforeF5;
  };
  const Case cases[] = {{"at the team question", {}}, {"at the confirmation", {"5"}}};
  for (const Case& c : cases) {
    // Bells add up over the cases, so each case compares with the count at its own start.
    int bells = Bells();
    TypeLine("HOYBSZC");
    for (const char* line : c.linesBeforeF5) TypeLine(line);
    PressF5();
    TypeLine("Y");  // the text typed with F5 is ignored
    EXPECT_EQ(Run(RunResultsUpdate), Ended::kReturnToMenu) << c.name;
    EXPECT_EQ(Bells(), bells + 1) << c.name;
    EXPECT_EQ(files.files(), before) << c.name;
    EXPECT_EQ(program.pool.gamesPlayed, 1) << c.name;
    // Leaving by F5 must also disarm the trap, or the key would stay active outside the entry.
    EXPECT_FALSE(console.trap().armed()) << c.name;
  }
}

TEST_F(ResultsUpdateTest, NoGameBeyondTheLastResultSlot) {
  // 35 teams leave game 18 (team 35 and the missing 36) open; a .RES that repeats game 1 has
  // taken every slot before it was stored.
  PoolBuilder pool;
  pool.teams = 35;
  pool.participants = 2;
  pool.gamesPlayed = 18;
  pool.picks.assign(2, {});
  for (int g = 1; g <= 18; ++g) {
    // Both participants pick the odd team of each game g with g points; game 18 has just team 35
    // to pick.
    for (auto& picks : pool.picks) picks.push_back({g == 18 ? 35 : 2 * g - 1, g});
  }
  pool.WriteTo(files);
  std::string results = "1,2,4\r\n";
  for (int g = 1; g <= 17; ++g) {
    results += std::to_string(2 * g - 1) + "," + std::to_string(2 * g) + ",4\r\n";
  }
  // Eighteen lines in all, game 1 twice and games 2 to 17 once, which matches gamesPlayed = 18.
  files.Put("OFFICE.RES", results);
  files.Put("OFFICE.STA", "1,0,0,171\r\n2,0,0,171\r\n");
  StartUpPool();
  const auto before = files.files();
  TypeLine("HOYBSZC");
  // Game 18 has no result yet, so the entry accepts team 35, and the error comes from PendingGame
  // before it changes the count or a slot.
  TypeLine("35");
  TypeLine("Y");
  ASSERT_EQ(Run(RunResultsUpdate), Ended::kError);
  EXPECT_EQ(lastError, error::kValueOutOfRange);
  EXPECT_EQ(files.files(), before);
  EXPECT_EQ(program.pool.gamesPlayed, 18);
}

}  // namespace
}  // namespace scorvane
