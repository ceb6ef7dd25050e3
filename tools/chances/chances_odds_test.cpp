/*
 * Tests the reading of odds files against a small pool held in memory. The fixture writes the
 * pool's files and loads them once per test; the tests then pass CSV text through Read or Refused.
 * They compare the chances, the listing for the operator, the warning about games left out, and
 * the full wording of refusals.
 */
#include "chances/chances_odds.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "base/refusal.h"
#include "support/pool_builder.h"
#include "support/refusal_of.h"

namespace scorvane::chances {
namespace {

// Three games, game 2 played: open are game 1 (Harbor Gulls, team 1, v Lakeside Otters, team 2)
// and game 3 (Ashford Owls, team 5, v Brayton Bisons, team 6).
class OddsFileTest : public ::testing::Test {
 protected:
  // The files must all be in place before the last statement, since LoadChancesPool reads them
  // there and the pool is not loaded again.
  OddsFileTest() {
    scorvane::testing::PoolBuilder builder;
    builder.teams = 6;
    builder.participants = 2;
    builder.gamesPlayed = 1;
    builder.teamNames = {"Harbor Gulls",   "Lakeside Otters", "Redrock Miners",
                         "Pinecrest Elks", "Ashford Owls",    "Brayton Bisons"};
    builder.shortNames = {"GULL", "OTTR", "MINE", "ELKS", "OWLS", "BISN"};
    builder.WriteTo(files);
    files.Put("OFFICE.RES", "4,3,4\r\n");
    files.Put("OFFICE.STA", "1,0,0,6\r\n2,0,0,6\r\n");
    pool = LoadChancesPool(files, "OFFICE");
  }

  // The fixed file name is the one that the expected listings and refusals contain.
  OddsFile Read(const std::string& csv, bool withTies = false) {
    return ReadOddsFile(csv, "odds.csv", *pool, withTies);
  }
  // Gives the reason of the refusal, or "not refused" when the text is accepted, so that a case
  // that wrongly passes shows up as a plain difference between two strings.
  std::string Refused(const std::string& csv, bool withTies = false) {
    std::optional<Refusal> refusal = scorvane::testing::RefusalOf([&] { Read(csv, withTies); });
    return refusal ? refusal->Reason() : "not refused";
  }

  MemoryFileSystem files;
  // Empty until the constructor's end, because the pool can only be loaded once files has its
  // contents.
  std::unique_ptr<ChancesPool> pool;
};

// Chances worked out by hand: money lines -150 / +130 stand for 150/250 = 0.6 and 100/230 =
// 0.43478, together 1.03478; divided by it, 0.57983 and 0.42017. A 7-point spread: the standard
// normal distribution below 7 / 13.86 = 0.50505, 0.69324.
TEST_F(OddsFileTest, ReadsEachFormForTheTeamARowNames) {
  // The expected values are always in the order Gulls, Otters, tie, whichever team the row names.
  // A row for the Otters therefore shows whether the chances are swapped: "ottr,0.25" must come
  // out as 0.75 and 0.25.
  struct Case {
    const char* name;
    bool withTies;
    std::string csv;
    double gullsWin, otterWin, tie;  // game 1
  };
  // Each text is a single row without a heading, and its separator sets the decimal mark allowed
  // in it. In the last case the Otters' 0.4 and the tie's 0.1 leave 0.5 for the Gulls; in the
  // underdog's case the Otters take 7 points, so the Gulls have the 0.69324 of a 7-point
  // favourite.
  const Case cases[] = {
      {"game number: its first team's chance", false, "1,0.62\n", 0.62, 0.38, 0},
      {"first team by name", false, "Harbor Gulls,62%\n", 0.62, 0.38, 0},
      {"second team by name: its own chance", false, "Lakeside Otters,100%\n", 0, 1, 0},
      {"second team by short name, letters in any case", false, "ottr,0.25\n", 0.75, 0.25, 0},
      {"a decimal comma beside semicolons", false, "OTTR;0,25\n", 0.75, 0.25, 0},
      {"a percentage with a decimal comma beside tabs", false, "1\t62,5 %\n", 0.625, 0.375, 0},
      {"a decimal point beside semicolons", false, "1;.62\n", 0.62, 0.38, 0},
      {"money lines", false, "1,-150,+130\n", 0.57983, 0.42017, 0},
      {"money lines of the second team first", false, "OTTR,-150,+130\n", 0.42017, 0.57983, 0},
      {"money lines with a printed minus sign", false, "1,\u2212150,+130\n", 0.57983, 0.42017, 0},
      {"even money lines", false, "1,+100,-100\n", 0.5, 0.5, 0},
      {"three-way money lines with ties", true, "1,-150,+130,+900\n", 0.52874, 0.38314, 0.08812},
      {"a favourite's spread", false, "GULL,-7\n", 0.69324, 0.30676, 0},
      {"an underdog's spread with a decimal comma", false, "OTTR;+7,0\n", 0.69324, 0.30676, 0},
      {"pick'em", false, "1,PK\n", 0.5, 0.5, 0},
      {"a chance and a tie for the second team", true, "OTTR,0.4,0.1\n", 0.5, 0.4, 0.1},
  };
  for (const Case& c : cases) {
    OddsFile file = Read(c.csv, c.withTies);
    // An assertion that ends the test, because the lines below index the vector. Two is the number
    // of open games, not of rows read.
    ASSERT_EQ(file.odds.size(), 2u) << c.name;
    // The expected values are rounded to five decimals, so they can be off by 0.000005; the
    // tolerance is ten times that.
    EXPECT_NEAR(file.odds[0].firstTeamWins, c.gullsWin, 5e-5) << c.name;
    EXPECT_NEAR(file.odds[0].secondTeamWins, c.otterWin, 5e-5) << c.name;
    EXPECT_NEAR(file.odds[0].tie, c.tie, 5e-5) << c.name;
    // No case mentions game 3, so it is the one game missing; game 2 is not listed because it has
    // a result.
    EXPECT_EQ(file.missing, std::vector<int>{3}) << c.name;
  }
}

TEST_F(OddsFileTest, ListsHowItReadEachRow) {
  // The heading is skipped because "Game" names no game and "Team wins" is no odds. Row numbers
  // still count the heading and the blank row, so the two games are in rows 2 and 4. Both rows
  // name the second team, which must be listed first.
  const OddsFile file = Read(
      "Game;Team wins\n"
      "Lakeside Otters;100%\n"
      "\n"
      "BISN;-150;+130\n");
  // The Bisons' line has 57 characters and the form in its brackets 25; with the space between
  // them that makes 83, over the 80 allowed, so the form moves to the next line.
  EXPECT_EQ(OddsAsRead(*pool, file, "odds.csv"),
            (std::vector<std::string>{
                "Odds as read from odds.csv:",
                "  row 2: game 1, Lakeside Otters 100.0%, Harbor Gulls 0.0%",
                "  row 4: game 3, Brayton Bisons 58.0%, Ashford Owls 42.0%",
                "    (money lines -150 / +130)",
            }));
  // What does not fit the width (80 unless given) goes on a line of its own; the games left out
  // are named.
  const OddsFile spread = Read("3,-3.5\n", true);
  // The row's line of 57 characters and the form's 19 would fit in 80, so the width of 50 is what
  // splits them. The row's line itself is longer than 50 and stays whole. Ties are counted here,
  // but a spread gives a tie of 0, which is not listed.
  EXPECT_EQ(OddsAsRead(*pool, spread, "odds.csv", 50),
            (std::vector<std::string>{
                "Odds as read from odds.csv:",
                "  row 1: game 3, Ashford Owls 60.0%, Brayton Bisons 40.0%",
                "    (point spread -3.5)",
                "  50/50, not in the file: game 1",
            }));
  // One game missing takes the singular in both halves of the sentence; the next check covers the
  // plural.
  EXPECT_EQ(MissingOddsWarning(spread, "odds.csv"),
            "odds.csv gives no odds for game 1; it counts 50/50.");
  // A file with nothing but a heading is accepted and leaves every open game at 50/50.
  EXPECT_EQ(MissingOddsWarning(Read("Game,Odds\n"), "odds.csv"),
            "odds.csv gives no odds for games 1 and 3; they count 50/50.");
}

// Covers the refusals for a wrong game, a wrong cell and a wrong number of cells. Wording is part
// of what is tested, since the message tells the operator what to write instead.
TEST_F(OddsFileTest, RefusesOddsThatDoNotFitAndSaysWhatToWrite) {
  struct Case {
    const char* name;
    bool withTies;
    std::string csv;
    // Without the file name, which the loop puts in front.
    std::string message;
  };
  // Some first rows come close to being a heading. "4,0.5" names no game, but its column B is
  // odds, and "1;likely" has no odds, but its column A is a game, so both are refused instead of
  // skipped. The examples in the messages follow the separator: 0,62 and -150;+130 beside
  // semicolons, 0.62 beside commas. The lines +150 and +130 stand for 0.4 and 0.43478, less than 1
  // together; 0.7 and 40% make 1.1.
  const Case cases[] = {
      {"a game with a result", false, "2,0.5\n", "row 1: game 2 has a result already"},
      {"no game of the pool", false, "game,odds\n1,0.5\nHarbor Seals,0.5\n",
       "row 3: \"Harbor Seals\" is no game of the pool"},
      {"a game beyond the pool's", false, "4,0.5\n", "row 1: \"4\" is no game of the pool"},
      {"a game twice", false, "1,0.5\nLakeside Otters,0.4\n", "row 2: game 1 comes twice"},
      {"no odds given", false, "1\n", "row 1: no odds for game 1"},
      {"more than certain", false, "1,120%\n",
       "row 1: \"120%\" is no chance: write one from 0% to 100% (or from 0 to 1)"},
      {"a percentage without its sign", false, "1,62\n",
       "row 1: \"62\" is no chance: write one from 0 to 1 (0.62) or from 0% to 100% (62%); a "
       "money line or a point spread takes its sign (+130, -7)"},
      {"words", false, "1;likely\n",
       "row 1: \"likely\" is no odds: write a chance (0,62 or 62%), money lines with their signs "
       "(-150 and +130) or a point spread with its sign (-7)"},
      {"not a number", false, "1,nan\n",
       "row 1: \"nan\" is no odds: write a chance (0.62 or 62%), money lines with their signs "
       "(-150 and +130) or a point spread with its sign (-7)"},
      {"a decimal comma beside commas", false, "1,\"0,62\"\n",
       "row 1: \"0,62\": the file's fields are separated by commas, so its decimals take a "
       "point: write 0.62"},
      {"one money line", false, "1;-150\n",
       "row 1: a money line needs the other team's beside it, as -150;+130"},
      {"a money line beside a chance", false, "1,-150,0.4\n",
       "row 1: \"0.4\" is no money line: write the other team's with its sign, as +130"},
      {"money lines without a margin", false, "1,+150,+130\n",
       "row 1: the money lines +150 / +130 leave the bookmaker nothing; a favourite's line "
       "takes a minus (-150)"},
      {"a tie's money line without ties", false, "1,-150,+130,+900\n",
       "row 1: a money line of a tie, but ties are not counted (--ties)"},
      {"more after a spread", true, "1,-7,0.1\n",
       "row 1: nothing follows a point spread (it gives no chance of a tie)"},
      {"a tie without ties", false, "1,0.5,0.1\n",
       "row 1: a chance of a tie, but ties are not counted (--ties)"},
      {"chances beyond 1", true, "3,0.7,40%\n", "row 1: the chances add up to more than 1"},
      {"a tie as a spread", true, "3,0.5,-1\n",
       "row 1: \"-1\" is no chance of a tie: write 0.62 or 62%"},
  };
  for (const Case& c : cases) {
    // Compares the whole reason, so a change to the wording in chances_odds.cpp has to be made
    // here too.
    EXPECT_EQ(Refused(c.csv, c.withTies), "odds.csv, " + c.message) << c.name;
  }
}

}  // namespace
}  // namespace scorvane::chances
