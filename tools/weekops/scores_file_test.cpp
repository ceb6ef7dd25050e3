/*
 * Feeds short CSV texts to ReadScoresFile and compares the results, or the text of the refusal,
 * with values written out by hand. One pool of six teams serves throughout: teams 1 and 2 meet in
 * game 1, 3 and 4 in game 2, 5 and 6 in game 3. Won and Tied build the expected entries from a
 * team's or a game's number. The tests go from bare rows to sheets with headings, then to rows
 * without a result and last to refusals.
 */
#include "weekops/scores_file.h"

#include <gtest/gtest.h>

#include <optional>

#include "base/refusal.h"
#include "pool/pool_data.h"
#include "support/pool_builder.h"
#include "support/refusal_of.h"

namespace scorvane::weekops {
namespace {

// Six teams; team 4 is named "3", so "3" could be team 3 or team 4.
PoolData ScoresPool() {
  PoolData pool;
  pool.poolName = "OFFICE";
  pool.teamCount = 6;
  const char* names[] = {"PINECREST ELKS", "HARBOR GULLS", "RIVER HAWKS", "3", "OWLS", "BEARS"};
  // Team 4 has the short name THR, so a row can name it in letters where a bare 3 would be
  // refused. "HAWK,THR,30,10" is read as teams 3 and 4 of game 2.
  const char* shortNames[] = {"ELKS", "GULL", "HAWK", "THR", "OWL", "BEAR"};
  // Team numbers start at 1 and these arrays at 0, so team 4 takes names[3], which is "3".
  for (int t = 1; t <= 6; ++t) {
    pool.teamName[static_cast<size_t>(t)] = names[t - 1];
    pool.teamShortName[static_cast<size_t>(t)] = shortNames[t - 1];
  }
  return pool;
}

// The winner stands first and its opponent second, whatever order the row had them in: Won(2) is
// team 2, then team 1, for "GULL,ELKS,GULL" as for "1,GULL".
ResultEntry Won(int team) {
  return {static_cast<std::int16_t>(team), static_cast<std::int16_t>(Opponent(team)), kResultWon};
}
// A tie has no winner to put first, so the game's own order of teams is used. "BEAR,OWL,17,17"
// names team 6 first and still gives 5, 6.
ResultEntry Tied(int game) {
  return {static_cast<std::int16_t>(FirstTeamOf(game)),
          static_cast<std::int16_t>(SecondTeamOf(game)), kResultTied};
}

TEST(ScoresFileTest, ReadsEachFormOfARow) {
  struct Case {
    const char* name;
    const char* row;
    int game;
    ResultEntry result;
    // Both teams' points added up, 45 for 21 and 24; unset where the row gives only a winner or a
    // tie.
    std::optional<int> points;
  };
  // Upper and lower case and a space after the comma make no difference ("pinecrest elks, TIE").
  // In "ELKS,0,GULL,3,," the 0 is a real score, unlike a blank cell, so team 2 wins with a total
  // of 3.
  const Case cases[] = {
      {"a game's number and its winner", "1,GULL", 1, Won(2), std::nullopt},
      {"a team for its game, and a tie", "pinecrest elks, TIE", 1, Tied(1), std::nullopt},
      {"a game marked as a number, the winner by short name", "#3,owl", 3, Won(5), std::nullopt},
      {"a team written as its number", "HAWK,#4,#4", 2, Won(4), std::nullopt},
      {"both teams and the winner", "GULL,ELKS,GULL", 1, Won(2), std::nullopt},
      {"each team with its points", "OWLS,21,BEARS,24", 3, Won(6), 45},
      {"the teams, then their points", "HAWK,THR,30,10", 2, Won(3), 40},
      {"equal points", "BEAR,OWL,17,17", 3, Tied(3), 34},
      {"blank cells at the end", "ELKS,0,GULL,3,,", 1, Won(2), 3},
  };
  const PoolData pool = ScoresPool();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row is the whole file, with no line break at its end. Its first cell names a team or a
    // game, so it is not passed over as a header and counts as row 1.
    std::vector<GivenResult> read = ReadScoresFile(c.row, "scores.csv", pool);
    // An assertion that ends the test here keeps read[0] from being reached in an empty vector;
    // the checks after it go on after a failure, so one run shows each field that differs.
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].game, c.game);
    EXPECT_EQ(read[0].result, c.result);
    EXPECT_EQ(read[0].points, c.points);
    EXPECT_EQ(read[0].row, 1);
    EXPECT_EQ(read[0].fileName, "scores.csv");
  }
}

// As a spreadsheet saves it: a byte order mark, semicolons, a header, blank rows.
TEST(ScoresFileTest, ReadsAWholeFileInItsOrderPassingOverItsHeader) {
  // The escape \xBF ends before "Home" only because H is no hexadecimal digit. A heading starting
  // with A to F would be taken into the escape, and the literal would have to be split.
  const std::string csv =
      "\xEF\xBB\xBFHome;Points;Away;Points\r\n"
      "BEARS;3;OWLS;10\r\n"
      ";;;\r\n"
      "ELKS;7;GULL;7\r\n";
  std::vector<GivenResult> read = ReadScoresFile(csv, "scores.csv", ScoresPool());
  ASSERT_EQ(read.size(), 2u);
  // Game 3 comes before game 1 because its row does; the results are not sorted by game.
  EXPECT_EQ(read[0].game, 3);
  EXPECT_EQ(read[0].result, Won(5));
  EXPECT_EQ(read[0].row, 2);
  EXPECT_EQ(read[1].game, 1);
  EXPECT_EQ(read[1].result, Tied(1));
  // The row of semicolons gives no result but is still counted: header 1, BEARS 2, blank 3, ELKS
  // 4. A number from this field therefore matches the row shown in the spreadsheet.
  EXPECT_EQ(read[1].row, 4);
}

// Sheets as sports sites lay them out, read by their headings; the columns they name are read,
// the others (dates, times, venues) passed over.
TEST(ScoresFileTest, ReadsASheetByItsHeadings) {
  struct Case {
    const char* name;
    const char* csv;  // the headings and one row
    int game;
    ResultEntry result;
    std::optional<int> points;
  };
  // The literals with an en dash (E2 80 93 in UTF-8) are split because the digits after it would
  // otherwise continue the last escape. A score of both teams follows the order of the team
  // columns: under "Away,Home,Score", "17 - 21 OT" gives OWLS 17 and BEARS 21, so team 6 wins with
  // a total of 38. Points also outweigh the heading a team stands under: GULL under "Winner/tie"
  // with 17 to 17 is a tie.
  const Case cases[] = {
      {"home and away with their scores among other columns",
       "Date,Time,Home,Away,Home Score,Away Score,Status,Venue\n"
       "9/7/25,1:00 PM,OWLS,BEARS,21,24,Final,\"Field, North\"\n",
       3, Won(6), 45},
      {"points after each team",
       "Visitor/Neutral,PTS,Home/Neutral,PTS,Attend.,Notes\n"
       "BEARS,10,OWLS,3,\"18,000\",\n",
       3, Won(6), 13},
      {"winner and loser, tied", "Week,Day,Winner/tie,Pts,Loser/tie,Pts\n1,Sun,GULL,17,ELKS,17\n",
       1, Tied(1), 34},
      {"team and opponent", "Team,Opponent,Pts,Opp Pts\nELKS,GULL,7,21\n", 1, Won(2), 28},
      {"the teams, then their points", "Home,Away,Pts,Pts\nHAWK,THR,30,10\n", 2, Won(3), 40},
      {"two headings alike", "Team,Team,Points,Points\nHAWK,THR,3,10\n", 2, Won(4), 13},
      {"one score of both, with an en dash",
       "Home,Score,Away\nOWLS,21\xE2\x80\x93"
       "17,BEARS\n",
       3, Won(5), 38},
      {"one score of both in the order of the columns", "Away,Home,Score\nOWLS,BEARS,17 - 21 OT\n",
       3, Won(6), 38},
      {"a score as the result", "Home,Away,Result\nELKS,GULL,3-2\n", 1, Won(1), 5},
      {"the game and its winner", "Game #,Winner\n2,HAWK\n", 2, Won(3), std::nullopt},
      {"the teams and the winner", "Home Team,Away Team,Winner\nELKS,GULL,tie\n", 1, Tied(1),
       std::nullopt},
      {"winner and loser with their points at the end, columns without headings",
       "Week,Day,Date,Time,Winner/tie,,Loser/tie,,PtsW,PtsL,YdsW,TOW,YdsL,TOL\n"
       "1,Sun,September 7,1:00PM,GULL,@,ELKS,boxscore,24,17,350,1,290,2\n",
       1, Won(2), 41},
      {"home team, score, away team",
       "Home team,Score,Away team\nHAWK,1\xE2\x80\x93"
       "2,THR\n",
       2, Won(4), 3},
      {"one word each", "Div,Date,HomeTeam,AwayTeam,FTHG,FTAG,FTR\nE0,9/7/25,ELKS,GULL,2,1,H\n", 1,
       Won(1), 3},
      {"a final after overtime", "Home,Away,Home Score,Away Score,Status\nELKS,GULL,7,10,F/OT\n", 1,
       Won(2), 17},
      {"part of a team's name", "Home,Away,Home Score,Away Score\npinecrest,harbor,7,10\n", 1,
       Won(2), 17},
  };
  const PoolData pool = ScoresPool();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<GivenResult> read = ReadScoresFile(c.csv, "scores.csv", pool);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].game, c.game);
    EXPECT_EQ(read[0].result, c.result);
    EXPECT_EQ(read[0].points, c.points);
    // The headings are row 1, so the game below them is row 2.
    EXPECT_EQ(read[0].row, 2);
    // An empty reason marks a row that has a result; the rows of games not played fill this same
    // field.
    EXPECT_EQ(read[0].notPlayed, "");
  }
}

// Files written for the forms, under headings that read only some of their rows, keep being
// read as the forms.
TEST(ScoresFileTest, HeadingsOverRowsOfTheFormsLeaveThemToTheForms) {
  std::vector<GivenResult> read = ReadScoresFile(
      "Home,Points,Away,Points\nELKS,21,GULL,17\nOWLS,BEARS,20,20\n", "scores.csv", ScoresPool());
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].result, Won(1));
  // Read by the headings, this row would have BEARS under Points and 20 under Away. Only
  // TEAM,TEAM,POINTS,POINTS fits it, giving a tie of game 3 at 20 each.
  EXPECT_EQ(read[1].result, Tied(3));
  EXPECT_EQ(read[1].points, 40);
}

// A game not played yet is a row without its score (or its winner, or with a status that says
// so), with headings or without; a row between the games names none.
TEST(ScoresFileTest, RowsWithoutAResultSayWhy) {
  struct Case {
    const char* name;
    const char* csv;
    int row;
    // 0 where the row names no game, as with "Sunday 7 September"; real games are numbered from 1.
    int game;
    const char* why;
  };
  // A status outweighs the points: 7 to 3 "In Progress" has no result, and a postponed game with
  // blank scores gives its status as the reason, not "no score yet". A blank under Winner reads
  // "no winner yet", while a blank third cell without headings reads "no score yet".
  const Case cases[] = {
      {"blank scores", "Home,Away,Home Score,Away Score\nELKS,GULL,,\n", 2, 1, "no score yet"},
      {"a blank score of both", "Home,Score,Away\nELKS,,GULL\n", 2, 1, "no score yet"},
      {"no winner yet", "Game,Winner\n#3,\n", 2, 3, "no winner yet"},
      {"a game under way", "Home,Away,Home Score,Away Score,Status\nELKS,GULL,7,3,In Progress\n", 2,
       1, "its status is \"In Progress\""},
      {"postponed", "Home,Away,Home Score,Away Score,Status\nOWLS,BEARS,,,Postponed\n", 2, 3,
       "its status is \"Postponed\""},
      {"a row between the games", "Home,Away,Home Score,Away Score\nSunday 7 September,,,\n", 2, 0,
       "names no game"},
      {"without headings, blank points", "ELKS,,GULL,\n", 1, 1, "no score yet"},
      {"without headings, blank points after the teams", "OWLS,BEARS,,\n", 1, 3, "no score yet"},
      {"without headings, a blank winner", "HAWK,THR,\n", 1, 2, "no score yet"},
  };
  const PoolData pool = ScoresPool();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<GivenResult> read = ReadScoresFile(c.csv, "scores.csv", pool);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].row, c.row);
    EXPECT_EQ(read[0].game, c.game);
    EXPECT_EQ(read[0].notPlayed, c.why);
    // Holds for the game under way too: its 7 and 3 must not come out as a total of 10.
    EXPECT_EQ(read[0].points, std::nullopt);
  }
}

TEST(ScoresFileTest, RefusesARowItCannotRead) {
  // The list of forms that several refusals share, kept once so that those cases can differ only
  // in the text around it.
  const std::string forms =
      "a row is GAME,RESULT or TEAM,TEAM,RESULT or TEAM,POINTS,TEAM,POINTS or "
      "TEAM,TEAM,POINTS,POINTS (points a whole number from 0 to 999; a team in digits is #3)";
  struct Case {
    const char* name;
    const char* csv;
    // A string rather than a pointer, since some messages are joined from forms when the table is
    // built and a pointer into such a temporary would dangle.
    std::string message;
  };
  // In "3,OWLS" the 3 is either game 3 or a team, and as team 3 or team 4 it means game 2, so two
  // games are offered. Under headings the refusal also names the column, as D ("Away Score"). One
  // side's points blank beside the other's 7 is refused, whereas both blank is a game not played.
  const Case cases[] = {
      {"no such game", "Game,Winner\n4,OWLS\n", "scores.csv, row 2: \"4\" is no game of the pool"},
      {"a number that is also a team's name", "3,OWLS",
       "scores.csv, row 1: \"3\" could be game 3 (OWLS v BEARS) or game 2 (RIVER HAWKS v 3); "
       "write #3 for game 3 or #2 for game 2"},
      {"a winner of another game", "#3,ELKS",
       "scores.csv, row 1: \"ELKS\" is team 1 (PINECREST ELKS) of game 1, not a team of game 3 "
       "(5 OWLS, 6 BEARS)"},
      {"teams that do not meet", "ELKS,HAWK,ELKS",
       "scores.csv, row 1: PINECREST ELKS and RIVER HAWKS do not meet in a game of the pool"},
      {"a name that could be two teams", "3,21,ELKS,17",
       "scores.csv, row 1: \"3\" could be team 3 (RIVER HAWKS) or team 4 (3); write #3 for "
       "team 3 or #4 for team 4"},
      {"no team of the pool, the nearest suggested", "ELKS,GULLZ,ELKS",
       "scores.csv, row 1: \"GULLZ\" is no team of the pool; did you mean HARBOR GULLS?"},
      {"no team of the pool, none near", "ELKS,Lakeside Otters,ELKS",
       "scores.csv, row 1: \"Lakeside Otters\" is no team of the pool"},
      {"points beyond 999", "ELKS,1000,GULL,3", "scores.csv, row 1: " + forms},
      {"points in every cell", "1,21,2,17", "scores.csv, row 1: " + forms},
      {"a cell too many", "ELKS,21,GULL,17,final", "scores.csv, row 1: " + forms},
      {"a game alone", "ELKS", "scores.csv, row 1: " + forms},
      {"only a header", "Home,Points,Away,Points\n",
       "scores.csv holds no game's result: a sheet's headings name the two teams (Home and Away, "
       "or Team and Opponent) with their points (Home Score and Away Score, or Points after each "
       "team, or one Score of both as 21-17), or the teams and the Winner, or the Game and its "
       "Winner"},
      {"one team's points alone", "Home,Away,Home Score,Away Score\nELKS,GULL,7,\n",
       "scores.csv, row 2: \"\" under D (\"Away Score\") is no points: a whole number from 0 to "
       "999"},
      {"a score of both that is none", "Home,Score,Away\nELKS,seven,GULL\n",
       "scores.csv, row 2: \"seven\" under B (\"Score\") is no score of both teams: write it as "
       "21-17, the points of A (\"Home\") first"},
      {"a team left out", "Home,Away,Home Score,Away Score\nELKS,,7,3\n",
       "scores.csv, row 2: no team under B (\"Away\")"},
      {"a misspelt team under a heading", "Home,Away,Home Score,Away Score\nELKS,GULLZ,7,3\n",
       "scores.csv, row 2: \"GULLZ\" is no team of the pool; did you mean HARBOR GULLS?"},
      {"headings that say nothing, rows of no form",
       "When,Where,Who,What,Why\nSun,Field,ELKS,7,1\n",
       "scores.csv, row 2: " + forms +
           "; or a sheet's headings name the two teams (Home and Away, or Team and Opponent) with "
           "their points (Home Score and Away Score, or Points after each team, or one Score of "
           "both as 21-17), or the teams and the Winner, or the Game and its Winner"},
      {"a quote left open", "ELKS,GULL\n\"OWLS,BEARS\n",
       "scores.csv, row 2, column A: the quoted field that starts here is never closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<Refusal> refusal =
        testing::RefusalOf([&] { ReadScoresFile(c.csv, "scores.csv", ScoresPool()); });
    // Ends the test before an empty optional is dereferenced below.
    ASSERT_TRUE(refusal) << "not refused";
    // The whole message is compared, so a change to the reader's wording must be made here as
    // well.
    EXPECT_EQ(std::string(refusal->what()), c.message);
  }
}

}  // namespace
}  // namespace scorvane::weekops
