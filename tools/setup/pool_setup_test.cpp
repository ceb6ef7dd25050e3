/*
 * Checks that a CSV text of teams and one of picks become a pool's files, and that bad input is
 * answered with a message naming its place. PlanPool takes the input without a file system and
 * returns problems, warnings and the bytes of the files. WritePool then stores those bytes,
 * returns its refusals as problems and throws NumberedError when the disk fails. The planning
 * tests change a fresh TinyPool and compare messages or file contents. The writing tests use a
 * file system that can fail at a chosen operation, and the last test follows a pool into the
 * module's printout.
 */
#include "setup/pool_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <sstream>

#include "base/error.h"
#include "pool/memory_file_system.h"
#include "pool/pool_lock.h"
#include "pool/store_transaction.h"
#include "pool/stored_pool.h"
#include "reports/spreadsheet.h"
#include "support/failing_file_system.h"
#include "support/program_fixture.h"

namespace scorvane::setup {
namespace {

// A pool of four teams (two games) and two participants; picks by short name, by number and by
// name in any letter case.
const std::string kTeams =
    "Team,Short\r\n"
    "Harbor Gulls,GULL\r\n"
    "Lakeside Otters,OTTR\r\n"
    "Caf\xC3\xA9 Comets,COM\r\n"
    "Redrock Miners,MINE\r\n";
// Ann has team 1 with 2 points and team 4 with 1; Bea has team 2 with 1 and team 3 with 2. Her
// name needs its quotes because of the comma. Tests below find and replace pieces of both texts by
// their exact spelling and length, so a name changed here must be changed there too: replace
// throws when find returns npos.
const std::string kPicks =
    "Participant,Game 1,Points 1,Game 2,Points 2\r\n"
    "Ann Tremaine,GULL,2,4,1\r\n"
    "\"Okafor, Bea\",lakeside otters,1,Caf\xC3\xA9 Comets,2\r\n";

// Each call builds a new input, so a test can change its copy freely. The options left alone
// matter too: no colours are set, so the files get the default 14,1,1, and no second closing text,
// so the last record of TINY.DAT ends in an empty field.
SetupInput TinyPool() {
  SetupInput input;
  input.teamsCsv = kTeams;
  input.picksCsv = kPicks;
  SetupOptions& options = input.options;
  options.poolName = "TINY";
  options.title = "TINY POOL";
  options.date = "SEP 1 2025";
  options.sheetSubtitle = "WEEK 1";
  options.placeText1 = "$50";
  options.placeText2 = "$25";
  options.placeText3 = "$10";
  options.closingText1 = "GOOD LUCK";
  return input;
}

// Compares the complete set of files byte for byte, CR LF line ends included.
TEST(PoolSetupTest, WritesThePoolsFilesInTheirRecordSyntax) {
  SetupPlan plan = PlanPool(TinyPool());
  // The message after << is evaluated only when the assertion fails, so problems[0] is not touched
  // while the list is empty. The other tests rely on this as well.
  ASSERT_TRUE(plan.problems.empty()) << plan.problems[0].Text();
  testing::FailingFileSystem files;
  EXPECT_TRUE(WritePool(files, plan.files, false).empty());

  // The same name is stored in two encodings: TINY.DAT has é as the single byte 0x82 of code page
  // 437, TINY.NAM has it as the UTF-8 bytes C3 A9. A participant's record is the name followed by
  // team number and points for each game, so Ann's GULL,2,4,1 becomes 1,2,4,1 whichever way the
  // team was named.
  std::map<std::string, std::string> expected = {
      {"TRANSFER", "\"TINY\",14,1,1\r\n"},
      {"TINY.CUR", "2,4,0,\"TINY\",0,\"TINY POOL\",\"SEP 1 2025\",\"14,1,1\"\r\n"},
      {"TINY.DAT",
       "\"Harbor Gulls\",\"GULL\"\r\n"
       "\"Lakeside Otters\",\"OTTR\"\r\n"
       "\"Caf\x82 Comets\",\"COM\"\r\n"
       "\"Redrock Miners\",\"MINE\"\r\n"
       "\"Ann Tremaine\",1,2,4,1\r\n"
       "\"Okafor, Bea\",2,1,3,2\r\n"
       "\"WEEK 1\",\"$50\",\"$25\",\"$10\",\"GOOD LUCK\",\"\"\r\n"},
      {"TINY.NAM",
       "4,2\r\n"
       "\"Harbor Gulls\",\"GULL\"\r\n"
       "\"Lakeside Otters\",\"OTTR\"\r\n"
       "\"Caf\xC3\xA9 Comets\",\"COM\"\r\n"
       "\"Redrock Miners\",\"MINE\"\r\n"
       "\"Ann Tremaine\"\r\n"
       "\"Okafor, Bea\"\r\n"},
  };
  std::map<std::string, std::string> written = files.files();
  // The journal is taken out here and checked by itself below. Since the maps must then be equal,
  // a lock or temporary file left behind by WritePool would fail the test.
  written.erase("TINY.LOG");
  EXPECT_EQ(written, expected);
  // The journal starts with the set-up.
  std::optional<Journal> journal = LoadJournal(files, "TINY");
  ASSERT_TRUE(journal);
  ASSERT_EQ(journal->entries.size(), 1u);
  EXPECT_EQ(journal->entries[0].command, "create");
  EXPECT_EQ(journal->entries[0].change, "pool set up: 4 teams (2 games), 2 participants");
  // Setting up a pool records no game results, so the entry's list must be empty.
  EXPECT_EQ(journal->entries[0].results, std::vector<ResultEntry>{});
}

TEST(PoolSetupTest, ColoursAreThreeNumbersKeptInTheCarriedText) {
  EXPECT_EQ(ParseColours("15,4,12"), (Colours{15, 4, 12}));
  // Each text breaks the form of three numbers in its own way: a number too few, a comma at the
  // end, an empty middle, a letter, a number of three digits, nothing at all.
  for (const char* refused : {"14,1", "14,1,1,", "14,,1", "a,1,1", "140,1,1", ""}) {
    EXPECT_FALSE(ParseColours(refused)) << refused;
  }
  // 31, 7 and 15 are the highest values allowed, so this also shows that the limits are inclusive.
  // The loop below goes one past each limit in turn: 32, 8 and 16.
  EXPECT_EQ(KeptColours(KeptColoursText({31, 7, 15})), (Colours{31, 7, 15}));
  // What the screen does not take, or a carried text of another program, keeps no colours.
  for (const char* none : {"32,1,1", "14,8,1", "14,1,16", "", "WEEK 3"}) {
    EXPECT_FALSE(KeptColours(none)) << none;
  }
}

// A 2-game picks row for participant p (1-based) whose picks are valid.
std::string ValidPicksRow(int p) { return "P" + std::to_string(p) + ",1,1,3,2\n"; }

// Runs a table of inputs with one mistake each and expects exactly one message, word for word. The
// rows in the messages count the header as row 1, and the columns are lettered as in a
// spreadsheet.
TEST(PoolSetupTest, RefusesBadInputNamingWhereAndWhat) {
  std::string manyTeams = "Team,Short\n";
  // One team more than the 36 allowed. Team 37 stands in row 38, below the header. The count is
  // odd as well, but the limit is the only problem expected, not the missing opponent.
  for (int t = 1; t <= 37; ++t)
    manyTeams += "Team " + std::to_string(t) + ",T" + std::to_string(t) + "\n";
  std::string manyPicks = "Participant,G1,P1,G2,P2\n";
  // The same for participants: number 91 stands in row 92. Their picks are valid, so that the
  // limit is the only thing wrong.
  for (int p = 1; p <= 91; ++p) manyPicks += ValidPicksRow(p);
  const std::string header = "Participant,G1,P1,G2,P2\n";
  const std::string game1 = " for game 1";
  // Messages describe a game by both its teams with their numbers, so that the reader sees which
  // picks would have been accepted.
  const std::string gameText1 = "game 1 (team 1 Harbor Gulls v team 2 Lakeside Otters)";

  // A case changes a fresh TinyPool and gives the message it must cause, without the final line
  // end. The lambdas capture the texts above by reference, which holds because the table is used
  // only inside this test.
  struct Case {
    const char* name;
    std::function<void(SetupInput&)> change;
    std::string expected;
  } cases[] = {
      {"37 teams", [&](SetupInput& in) { in.teamsCsv = manyTeams; },
       "teams.csv, row 38: more than 36 teams; a pool holds at most 36"},
      {"odd team count", [](SetupInput& in) { in.teamsCsv = "T,S\nA,A\nB,B\nC,C\n"; },
       "teams.csv, row 4: 3 teams: the last one has no opponent (two consecutive rows make one "
       "game)"},
      {"no teams", [](SetupInput& in) { in.teamsCsv = "Team,Short\n"; },
       "teams.csv: the file names no teams (a game needs two, one row each, under a header row)"},
      {"team without short name",
       [](SetupInput& in) { in.teamsCsv.replace(in.teamsCsv.find("GULL"), 4, ""); },
       "teams.csv, row 2, column B: the team has no short name"},
      {"third column in teams",
       [](SetupInput& in) { in.teamsCsv.replace(in.teamsCsv.find("MINE"), 4, "MINE,note"); },
       "teams.csv, row 5, column C: a team row holds only the name and the short name; this "
       "column is not empty"},
      {"kickoff missing for a game",
       [](SetupInput& in) {
         // Game 1 has its kickoff in its first team's row, which is enough. Game 2 has none in
         // either row, and the message points to the row of its first team, row 4.
         in.teamsCsv = "Team,Short,Kickoff\nA,A,2027-01-10T13:00-05:00\nB,B\nC,C\nD,D\n";
       },
       "teams.csv, row 4, column C: game 2 has no kickoff; with a Kickoff column every game "
       "needs one, or it would never lock"},
      {"kickoff without its offset",
       [](SetupInput& in) {
         // Game 2 has a correct kickoff, so the missing offset in row 2 stays the only problem.
         in.teamsCsv =
             "Team,Short,Kickoff\nA,A,2027-01-10 13:00\nB,B\nC,C,2027-01-10T13:00Z\nD,D\n";
       },
       "teams.csv, row 2, column C: the kickoff \"2027-01-10 13:00\" is not a date and time with "
       "its offset from UTC, as 2027-01-10T13:00-05:00"},
      {"two kickoffs of one game",
       [](SetupInput& in) {
         // A game may have its kickoff in both rows, but then they must agree. Here they are an
         // hour apart, and the second row is the one reported.
         in.teamsCsv =
             "Team,Short,Kickoff\nA,A,2027-01-10T13:00Z\nB,B,2027-01-10T14:00Z\n"
             "C,C,2027-01-10T13:00Z\nD,D\n";
       },
       "teams.csv, row 3, column C: the kickoff \"2027-01-10T14:00Z\" differs from the one of its "
       "game in row 2 (one game, one kickoff)"},
      {"a column after the kickoff",
       [](SetupInput& in) {
         in.teamsCsv =
             "Team,Short,Kickoff\nA,A,2027-01-10T13:00Z,x\nB,B\nC,C,2027-01-10T13:00Z\nD,D\n";
       },
       "teams.csv, row 2, column D: a team row holds only the name and the short name and the "
       "kickoff; this column is not empty"},
      {"quote in team name",
       [](SetupInput& in) {
         // Inside a quoted CSV field a doubled quote stands for one, so this field reads as The
         // "Gulls". It is correct CSV; it is refused because the pool's records have no way to
         // store a quote.
         in.teamsCsv.replace(in.teamsCsv.find("Harbor Gulls"), 12, "\"The \"\"Gulls\"\"\"");
       },
       "teams.csv, row 2, column A: the text \"The \"Gulls\"\" holds a double quote, which the "
       "pool's files cannot store"},
      {"not UTF-8",
       [](SetupInput& in) { in.teamsCsv.replace(in.teamsCsv.find("MINE"), 4, "M\xE9NE"); },
       "teams.csv, row 5, column B: the text is not UTF-8 text (byte 0xE9 at character 2); save "
       "the file as UTF-8"},
      {"91 participants", [&](SetupInput& in) { in.picksCsv = manyPicks; },
       "picks.csv, row 92: more than 90 participants; a pool holds at most 90"},
      {"no participants", [&](SetupInput& in) { in.picksCsv = header + ",,,,\n"; },
       "picks.csv: the file names no participants (one row each, under a header row)"},
      {"header missing", [](SetupInput& in) { in.picksCsv = "Ann,1,2,3,1\n"; },
       "picks.csv, row 1: the first row must be a header naming the columns; this one looks "
       "like a participant's picks"},
      {"game without pick", [&](SetupInput& in) { in.picksCsv = header + "Ann,,2,3,1\n"; },
       "picks.csv, row 2, column B: no pick for " + gameText1},
      {"team number of another game",
       [&](SetupInput& in) { in.picksCsv = header + "Ann,3,2,4,1\n"; },
       "picks.csv, row 2, column B: team 3 is not in " + gameText1},
      {"team name of another game",
       [&](SetupInput& in) { in.picksCsv = header + "Ann,Redrock Miners,2,4,1\n"; },
       "picks.csv, row 2, column B: \"Redrock Miners\" is team 4, of game 2, not a team of " +
           gameText1},
      {"short name of another game",
       [&](SetupInput& in) { in.picksCsv = header + "Ann,com,2,4,1\n"; },
       "picks.csv, row 2, column B: \"com\" is team 3 (Caf\xC3\xA9 Comets), of game 2, not a team "
       "of " +
           gameText1},
      {"a number that is the other team's name",
       [&](SetupInput& in) {
         // With team 4 named "3", the pick 3 in game 2 fits team 3 by number and team 4 by name.
         // Neither reading wins: the pick is refused, and the message offers the # form, which
         // means the number alone.
         in.teamsCsv.replace(in.teamsCsv.find("Redrock Miners"), 14, "3");
         in.picksCsv = header + "Ann,1,2,3,1\n";
       },
       "picks.csv, row 2, column D: \"3\" could be team 3 (Caf\xC3\xA9 Comets) or team 4 (3); "
       "write "
       "#3 for team 3 or #4 for team 4"},
      {"a name that is both teams'",
       [&](SetupInput& in) {
         // Team 4's short name is now team 3's full name. The pick, in small letters, fits both
         // teams of game 2, so names and short names clash with each other and not just among
         // themselves.
         in.teamsCsv.replace(in.teamsCsv.find("MINE"), 4, "Caf\xC3\xA9 Comets");
         in.picksCsv = header + "Ann,1,2,caf\xC3\xA9 comets,1\n";
       },
       "picks.csv, row 2, column D: \"caf\xC3\xA9 comets\" could be team 3 (Caf\xC3\xA9 Comets) or "
       "team 4 (Redrock Miners); write #3 for team 3 or #4 for team 4"},
      {"misspelt team", [&](SetupInput& in) { in.picksCsv = header + "Ann,Lakesde Oters,2,4,1\n"; },
       "picks.csv, row 2, column B: \"Lakesde Oters\" is not a team of " + gameText1 +
           "; did you mean Lakeside Otters?"},
      {"misspelt short name", [&](SetupInput& in) { in.picksCsv = header + "Ann,GUL,2,4,1\n"; },
       "picks.csv, row 2, column B: \"GUL\" is not a team of " + gameText1 +
           "; did you mean Harbor Gulls?"},
      {"nothing like either team",
       [&](SetupInput& in) { in.picksCsv = header + "Ann,XXXX,2,4,1\n"; },
       "picks.csv, row 2, column B: \"XXXX\" is not a team of " + gameText1},
      {"confidence missing", [&](SetupInput& in) { in.picksCsv = header + "Ann,1,,4,1\n"; },
       "picks.csv, row 2, column C: no confidence value" + game1},
      {"confidence beyond game count",
       [&](SetupInput& in) { in.picksCsv = header + "Ann,1,3,4,1\n"; },
       "picks.csv, row 2, column C: the confidence value \"3\"" + game1 +
           " is not a whole number from 1 to 2"},
      {"confidence zero", [&](SetupInput& in) { in.picksCsv = header + "Ann,1,0,4,1\n"; },
       "picks.csv, row 2, column C: the confidence value \"0\"" + game1 +
           " is not a whole number from 1 to 2"},
      {"confidence used twice", [&](SetupInput& in) { in.picksCsv = header + "Ann,1,2,4,2\n"; },
       "picks.csv, row 2, column E: the confidence value 2 is used twice (also in column C); each "
       "of 1 to 2 is used once; 1 is not used"},
      {"two teams one in the module's spelling",
       [](SetupInput& in) {
         // The module keeps 15 characters of a team name, so both become "Jacksonville Ja". Names
         // that differ as given but not after the cut are refused, and the message shows the cut
         // form, as the clash would otherwise be hard to see.
         in.teamsCsv.replace(in.teamsCsv.find("Harbor Gulls"), 12, "Jacksonville Jaguars");
         in.teamsCsv.replace(in.teamsCsv.find("Redrock Miners"), 14, "Jacksonville Jays");
       },
       "teams.csv, row 5, column A: the team name \"Jacksonville Jays\" (\"Jacksonville Ja\" "
       "in the module) is also the name of the team in row 2; each team needs a name of its own"},
      {"a name too long to keep",
       [&](SetupInput& in) { in.picksCsv = header + std::string(61, 'Z') + ",1,2,4,1\n"; },
       "picks.csv, row 2, column A: the name has 61 characters; at most 60 are kept (the "
       "module's screens show the first 21)"},
      {"two participants one in the module's spelling",
       [&](SetupInput& in) {
         // The ø is spelt o in the module, which makes the two names equal there although they
         // differ in the CSV.
         in.picksCsv = header + "Kim S\xC3\xB8rensen,1,2,4,1\nKim Sorensen,1,2,4,1\n";
       },
       "picks.csv, row 3, column A: \"Kim Sorensen\" and the participant in row 2, \"Kim "
       "S\xC3\xB8rensen\", are both \"Kim Sorensen\" in the module's screens and printouts; make "
       "the names differ within their first 21 characters"},
      {"two teams of one name",
       [](SetupInput& in) {
         // Team names are compared without regard to letter case, as picks are, so "harbor gulls"
         // would leave a pick by name with two possible teams.
         in.teamsCsv.replace(in.teamsCsv.find("Redrock Miners"), 14, "harbor gulls");
       },
       "teams.csv, row 5, column A: the team name \"harbor gulls\" is also the name of the team "
       "in row 2; each team needs a name of its own"},
      {"two teams of one short name",
       [](SetupInput& in) { in.teamsCsv.replace(in.teamsCsv.find("MINE"), 4, "OTTR"); },
       "teams.csv, row 5, column B: the short name \"OTTR\" is also the short name of the team in "
       "row 3; each team needs a short name of its own"},
      {"too many columns", [&](SetupInput& in) { in.picksCsv = header + "Ann,1,2,4,1,,9\n"; },
       "picks.csv, row 2, column G: more columns than the 2 games need (the name, then a team and "
       "a confidence value per game, and optionally a last column \"Tiebreaker\")"},
      {"tiebreaker not whole",
       [&](SetupInput& in) { in.picksCsv = "Name,G1,P1,G2,P2,Tiebreaker\nAnn,1,2,4,1,4.5\n"; },
       "picks.csv, row 2, column F: the tiebreaker \"4.5\" is not a whole number from 0 to 999"},
      {"tiebreaker too large",
       [&](SetupInput& in) { in.picksCsv = "Name,G1,P1,G2,P2,Tiebreaker\nAnn,1,2,4,1,1000\n"; },
       "picks.csv, row 2, column F: the tiebreaker \"1000\" is not a whole number from 0 to 999"},
      {"column after the tiebreaker",
       [&](SetupInput& in) { in.picksCsv = "Name,G1,P1,G2,P2,Tiebreaker\nAnn,1,2,4,1,40,x\n"; },
       "picks.csv, row 2, column G: more columns than the 2 games need (the name, then a team and "
       "a confidence value per game, and optionally a last column \"Tiebreaker\")"},
      {"a misnamed tiebreaker column, told once",
       [&](SetupInput& in) {
         // One message about the header replaces one for each participant's row. The "2 rows" in
         // it counts the rows with a value in that column.
         in.picksCsv = "Name,G1,P1,G2,P2,Tie breaker\nAnn,1,2,4,1,40\nBea,2,1,3,2,37\n";
       },
       "picks.csv, row 1, column F: the column \"Tie breaker\" holds values in 2 rows, but only a "
       "column headed \"Tiebreaker\" is read after the last game (each participant's guess of its "
       "total points); rename it, or remove it"},
      {"a headed column after the tiebreaker",
       [&](SetupInput& in) {
         // Bea's cell under Notes is empty, so just Ann's row counts and the message says 1 row.
         // Unlike in the case above, the advice is only to remove the column, since the tiebreaker
         // is already there.
         in.picksCsv = "Name,G1,P1,G2,P2,Tiebreaker,Notes\nAnn,1,2,4,1,40,x\nBea,2,1,3,2,37,\n";
       },
       "picks.csv, row 1, column G: the column \"Notes\" holds values in 1 row, but no column "
       "after the tiebreaker is read; remove it"},
      {"character outside code page 437",
       [&](SetupInput& in) { in.picksCsv = header + "Zo\xC3\xAB \xE2\x98\x85,1,2,4,1\n"; },
       "picks.csv, row 2, column A: the text \"Zo\xC3\xAB \xE2\x98\x85\" holds '\xE2\x98\x85' "
       "(U+2605), which code page 437 does not have"},
      {"unclosed quote", [&](SetupInput& in) { in.picksCsv = header + "Ann,1,2,4,1\n\"Bea,2,1\n"; },
       "picks.csv, row 3, column A: the quoted field that starts here is never closed"},
      {"quote in title", [](SetupInput& in) { in.options.title = "THE \"BIG\" POOL"; },
       "--title: the text \"THE \"BIG\" POOL\" holds a double quote, which the pool's files "
       "cannot store"},
      {"pool name with a folder", [](SetupInput& in) { in.options.poolName = "../TINY"; },
       "--name: the pool name \"../TINY\" is not a plain file name (use letters, digits and the "
       "like; no / or \\)"},
      {"pool name not ASCII", [](SetupInput& in) { in.options.poolName = "CAF\xC3\x89"; },
       "--name: the pool name \"CAF\xC3\x89\" is not a plain file name (use letters, digits and "
       "the like; no / or \\)"},
      {"colours out of range",
       [](SetupInput& in) {
         // Only the background is out of range, 9 where 7 is the highest, but the message states
         // all three ranges.
         in.options.colours = {14, 9, 1};
       },
       "--colours: the colours must be a foreground of 0 to 31, a background of 0 to 7 and a "
       "border of 0 to 15"},
  };
  for (const Case& c : cases) {
    // A new input for each case keeps one case's change from reaching the next.
    SetupInput input = TinyPool();
    c.change(input);
    SetupPlan plan = PlanPool(input);
    std::string problems;
    // All problems are joined before comparing, so an extra message fails the case just as a
    // missing or different one does.
    for (const SetupProblem& problem : plan.problems) problems += problem.Text() + "\n";
    EXPECT_EQ(problems, c.expected + "\n") << c.name;
    // A plan with problems must carry no pool data and no hand-over, so that a caller has nothing
    // half right to write.
    EXPECT_TRUE(plan.files.dat.empty() && plan.files.transfer.empty()) << c.name;
  }
}

TEST(PoolSetupTest, TakesTheTiebreakerColumnApartFromThePoolFiles) {
  SetupInput input = TinyPool();
  SetupPlan without = PlanPool(input);
  EXPECT_TRUE(without.tiebreakers.empty());
  // The header has spaces around it and a small first letter and must still be recognised as the
  // tiebreaker column.
  input.picksCsv =
      "Participant,Game 1,Points 1,Game 2,Points 2, tiebreaker \r\n"
      "Ann Tremaine,GULL,2,4,1,47\r\n"
      "\"Okafor, Bea\",lakeside otters,1,Caf\xC3\xA9 Comets,2,0\r\n";
  SetupPlan with = PlanPool(input);
  ASSERT_TRUE(with.problems.empty()) << with.problems[0].Text();
  // The guesses stand in the order of the participants. Bea's 0 is a real guess and must not be
  // taken for a missing one.
  EXPECT_EQ(with.tiebreakers, (std::vector<std::optional<int>>{47, 0}));
  // A guess left blank is no guess (the participant cannot win on the tiebreaker).
  input.picksCsv.replace(input.picksCsv.find(",47\r\n"), 5, ", \r\n");
  SetupPlan blank = PlanPool(input);
  ASSERT_TRUE(blank.problems.empty()) << blank.problems[0].Text();
  // The blank keeps its place as nullopt. If it were left out, Bea's 0 would move to Ann's
  // position.
  EXPECT_EQ(blank.tiebreakers, (std::vector<std::optional<int>>{std::nullopt, 0}));
  // The column may not change what the module reads: both files are the same with and without
  // guesses.
  EXPECT_EQ(with.files.dat, without.files.dat);
  EXPECT_EQ(with.files.current, without.files.current);
}

TEST(PoolSetupTest, TakesTheKickoffsApartFromThePoolFiles) {
  SetupInput input = TinyPool();
  SetupPlan without = PlanPool(input);
  EXPECT_TRUE(without.kickoffs.empty());
  // The kickoff in the first team's row, or the second's, or both alike.
  input.teamsCsv =
      "Team,Short,Kickoff\r\n"
      "Harbor Gulls,GULL,2027-01-10T13:00-05:00\r\n"
      "Lakeside Otters,OTTR,2027-01-10T18:00Z\r\n"
      "Caf\xC3\xA9 Comets,COM,\r\n"
      "Redrock Miners,MINE,2027-01-10 16:25:00-05:00\r\n";
  SetupPlan with = PlanPool(input);
  ASSERT_TRUE(with.problems.empty()) << with.problems[0].Text();
  // There is one kickoff per game, not per team. The two rows of game 1 write the same moment
  // differently, as 13:00 at five hours behind UTC is 18:00Z, so they do not count as a conflict.
  // Game 2 has it in the second team's row only, with a space for the T and with seconds.
  EXPECT_EQ(with.kickoffs, (Kickoffs{*ParseKickoff("2027-01-10T13:00-05:00"),
                                     *ParseKickoff("2027-01-10T16:25-05:00")}));
  EXPECT_EQ(with.files.dat, without.files.dat);
  EXPECT_EQ(with.files.current, without.files.current);
}

// Team 4 is named "3": "#3" and "#4" say the number.
TEST(PoolSetupTest, TheNumberSignSaysATeamsNumber) {
  SetupInput input = TinyPool();
  input.teamsCsv.replace(input.teamsCsv.find("Redrock Miners"), 14, "3");
  input.picksCsv =
      "Participant,Game 1,Points 1,Game 2,Points 2\r\n"
      "Ann Tremaine,GULL,2,#4,1\r\n"
      "\"Okafor, Bea\",#2,1,#3,2\r\n";
  SetupPlan plan = PlanPool(input);
  ASSERT_TRUE(plan.problems.empty()) << plan.problems[0].Text();
  // The # is dropped when stored: #4 becomes 4 and #3 becomes 3. A plain 3 would be refused here,
  // because it is also team 4's name.
  EXPECT_NE(plan.files.dat.find("\"Ann Tremaine\",1,2,4,1\r\n\"Okafor, Bea\",2,1,3,2\r\n"),
            std::string::npos)
      << plan.files.dat;
}

TEST(PoolSetupTest, ReportsEveryProblemOfAFileAtOnce) {
  SetupInput input = TinyPool();
  // Two mistakes in each row. Ann picks team 3 in game 1 (column 2) and uses 2 points twice, told
  // at the second use (column 5). Bea has no pick for game 2 (column 4), and her 5 is above the 2
  // games (column 5). One mistake must not stop the checks of the rest of its row or of later
  // rows.
  input.picksCsv = "Participant,G1,P1,G2,P2\nAnn,3,2,4,2\nBea,1,1,,5\n";
  SetupPlan plan = PlanPool(input);
  std::vector<std::string> places;
  for (const SetupProblem& problem : plan.problems) {
    places.push_back(std::to_string(problem.row) + ":" + std::to_string(problem.column));
  }
  EXPECT_EQ(places, (std::vector<std::string>{"2:2", "2:5", "3:4", "3:5"}));
}

// Names at their limits pass; what only looks odd is a warning, and the pool is still written.
TEST(PoolSetupTest, WarnsOfWhatOnlyLooksWrong) {
  SetupInput input = TinyPool();
  // "Harbor City Gul" has exactly 15 characters, so it is not cut and gives no warning. "GULLS"
  // has 5, one more than the spreadsheet's heading shows.
  input.teamsCsv.replace(input.teamsCsv.find("Harbor Gulls,GULL"), 17, "Harbor City Gul,GULLS");
  // The short name GULL no longer exists, so Ann's pick has to name the team by its number.
  input.picksCsv.replace(input.picksCsv.find("Ann Tremaine,GULL"), 17, "Ann Tremaine,1");
  // Exactly 21 characters, the most the module's screens show, so this name passes without a
  // warning.
  input.picksCsv += "Maximilian Oberhauser,1,1,3,2\r\n";
  // Two participants whose names differ only in letter case get a warning, whereas two such teams
  // are refused: a pick must lead to one team, but nothing in the input refers to a participant.
  input.picksCsv += "ann tremaine,2,1,3,2\r\n";
  SetupPlan plan = PlanPool(input);
  EXPECT_TRUE(plan.problems.empty()) << plan.problems[0].Text();
  std::string warnings;
  for (const SetupProblem& warning : plan.warnings) warnings += warning.Text() + "\n";
  EXPECT_EQ(warnings,
            "teams.csv, row 2, column B: the spreadsheet heads the team's column with the first "
            "4 characters of its short name only\n"
            "picks.csv, row 5, column A: \"ann tremaine\" is also the name of the participant in "
            "row 2; the standings and reports will not tell the two apart\n");
  // Unlike problems, warnings do not empty the files.
  EXPECT_FALSE(plan.files.dat.empty());
}

// A name the module's files cannot hold as given is stored in its closest spelling there, cut to
// its width, with a warning that shows both; the names file keeps it as given, and a pick may name
// the team either way.
TEST(PoolSetupTest, NamesTheModuleCannotHoldAreSpeltAndCut) {
  SetupInput input = TinyPool();
  input.teamsCsv.replace(input.teamsCsv.find("Harbor Gulls"), 12, "Jacksonville Jaguars");
  input.teamsCsv.replace(input.teamsCsv.find("Redrock Miners,MINE"), 19, "Łódź,ŁÓD");
  // Team 1 is picked once by its full name and once by its cut form, team 4 by its name and by its
  // short name as given. All four must resolve, or the plan would have problems.
  input.picksCsv =
      "Participant,Game 1,Points 1,Game 2,Points 2\r\n"
      "Kim Sørensen,jacksonville jaguars,2,Łódź,1\r\n"
      "Maximiliane Oberhausen-Weiß,Jacksonville Ja,1,ŁÓD,2\r\n";
  SetupPlan plan = PlanPool(input);
  ASSERT_TRUE(plan.problems.empty()) << plan.problems[0].Text();
  std::string warnings;
  for (const SetupProblem& warning : plan.warnings) warnings += warning.Text() + "\n";
  const std::string asGiven = "; pages, forms and sheets show it as given\n";
  const std::string spelt = " (spelt in the letters of code page 437)" + asGiven;
  // Warnings come in reading order: teams before picks, then by row and column. Each gives its own
  // reason, spelt or cut. "Maximiliane Oberhause" is reported as cut only, since the ß lies beyond
  // the 21 characters kept.
  EXPECT_EQ(warnings,
            "teams.csv, row 2, column A: the module shows \"Jacksonville Jaguars\" as "
            "\"Jacksonville Ja\" (cut to the 15 characters its screens have room for)" +
                asGiven + "teams.csv, row 5, column A: the module shows \"Łódź\" as \"Lódz\"" +
                spelt + "teams.csv, row 5, column B: the module shows \"ŁÓD\" as \"LOD\"" + spelt +
                "picks.csv, row 2, column A: the module shows \"Kim Sørensen\" as \"Kim "
                "Sorensen\"" +
                spelt +
                "picks.csv, row 3, column A: the module shows \"Maximiliane Oberhausen-Weiß\" as "
                "\"Maximiliane Oberhause\" (cut to the 21 characters its screens have room for)" +
                asGiven);
  // The module's files: ó is the code page's (162), Ó is not.
  EXPECT_NE(plan.files.dat.find("\"Jacksonville Ja\",\"GULL\"\r\n\"Lakeside Otters\",\"OTTR\"\r\n"
                                "\"Caf\x82 Comets\",\"COM\"\r\n\"L\xA2"
                                "dz\",\"LOD\"\r\n\"Kim Sorensen\",1,2,4,1\r\n"
                                "\"Maximiliane Oberhause\",1,1,4,2\r\n"),
            std::string::npos)
      << plan.files.dat;
  // The names file has every name uncut and in UTF-8, including those that TINY.DAT stores as
  // "Jacksonville Ja" or "Kim Sorensen".
  EXPECT_EQ(plan.files.givenNames,
            "4,2\r\n\"Jacksonville Jaguars\",\"GULL\"\r\n\"Lakeside Otters\",\"OTTR\"\r\n"
            "\"Café Comets\",\"COM\"\r\n\"Łódź\",\"ŁÓD\"\r\n"
            "\"Kim Sørensen\"\r\n\"Maximiliane Oberhausen-Weiß\"\r\n");
}

// The same pool saved by different spreadsheet programs gives the same files.
TEST(PoolSetupTest, ReadsTheDialectsOfSpreadsheetPrograms) {
  SetupPlan expected = PlanPool(TinyPool());
  ASSERT_TRUE(expected.problems.empty());
  // Rewrites a CSV text the way another program would save it: another separator, with or without
  // a byte order mark, with CR LF or LF alone.
  auto dialect = [](std::string csv, char separator, bool byteOrderMark, bool crlf) {
    std::string converted = byteOrderMark ? "\xEF\xBB\xBF" : "";
    bool quoted = false;
    for (size_t i = 0; i < csv.size(); ++i) {
      char ch = csv[i];
      // Each quote flips the state, so the comma in "Okafor, Bea" is left alone while the commas
      // around the field become separators. A doubled quote would flip it twice and change
      // nothing.
      if (ch == '"') quoted = !quoted;
      if (!quoted && ch == ',') ch = separator;
      // Dropping only the CR turns each CR LF into LF.
      if (!crlf && ch == '\r') continue;
      converted += ch;
    }
    return converted;
  };
  struct Case {
    const char* name;
    char separator;
    bool byteOrderMark, crlf;
  } cases[] = {
      {"semicolons, byte order mark, CR LF", ';', true, true},
      {"semicolons, LF", ';', false, false},
      {"tabs, byte order mark", '\t', true, true},
      {"commas, byte order mark, LF", ',', true, false},
  };
  for (const Case& c : cases) {
    SetupInput input = TinyPool();
    input.teamsCsv = dialect(kTeams, c.separator, c.byteOrderMark, c.crlf);
    input.picksCsv = dialect(kPicks, c.separator, c.byteOrderMark, c.crlf);
    SetupPlan plan = PlanPool(input);
    ASSERT_TRUE(plan.problems.empty()) << c.name << ": " << plan.problems[0].Text();
    EXPECT_EQ(plan.files.dat, expected.files.dat) << c.name;
    EXPECT_EQ(plan.files.current, expected.files.current) << c.name;
  }

  // The comma inside "Okafor, Bea" stays a comma in a semicolon export; unquoted, it is text too.
  SetupInput input = TinyPool();
  // The reader has to settle on the semicolon for the file although a comma occurs too. Splitting
  // at both would push Bea's picks one column to the right.
  input.picksCsv =
      "Participant;Game 1;Points 1;Game 2;Points 2\r\nAnn Tremaine;GULL;2;4;1\r\n"
      "Okafor, Bea;lakeside otters;1;Caf\xC3\xA9 Comets;2\r\n";
  SetupPlan plan = PlanPool(input);
  ASSERT_TRUE(plan.problems.empty()) << plan.problems[0].Text();
  EXPECT_EQ(plan.files.dat, expected.files.dat);
}

// GoogleTest builds a new fixture object for each test, so every test starts with empty files.
class WritePoolTest : public ::testing::Test {
 protected:
  // Plans anew on each call; the same input gives the same bytes, so a test can write one result
  // and compare with another. EXPECT is used because ASSERT returns without a value, which does
  // not compile in a function that returns one.
  PoolFileSet Tiny() {
    SetupPlan plan = PlanPool(TinyPool());
    EXPECT_TRUE(plan.problems.empty());
    return plan.files;
  }
  testing::FailingFileSystem files;
};

TEST_F(WritePoolTest, NeverOverwritesAnExistingPoolUnlessAsked) {
  const std::map<std::string, std::string> before = {
      {"TINY.CUR", "old"}, {"TINY.RES", "1,2,4\r\n"}, {"TINY.STA", "old"}};
  for (const auto& [name, bytes] : before) files.Put(name, bytes);

  std::vector<SetupProblem> refused = WritePool(files, Tiny(), false);
  std::vector<std::string> named;
  for (const SetupProblem& problem : refused) named.push_back(problem.where);
  // Every file in the way is named, not just the first, and results and standings count as much as
  // the pool itself.
  EXPECT_EQ(named, (std::vector<std::string>{"TINY.CUR", "TINY.RES", "TINY.STA"}));
  // A refusal leaves everything as it was: no pool file, no TRANSFER and no temporary file.
  EXPECT_EQ(files.files(), before);

  // Replacing also removes the old pool's TINY.RES and TINY.STA. The new pool does not write them,
  // so they would otherwise stay and be read as its own results.
  EXPECT_TRUE(WritePool(files, Tiny(), true).empty());
  EXPECT_EQ(files.Get("TINY.CUR"), Tiny().current);
  EXPECT_FALSE(files.Exists("TINY.RES"));
  EXPECT_FALSE(files.Exists("TINY.STA"));
  EXPECT_TRUE(files.Exists("TRANSFER"));
}

TEST_F(WritePoolTest, APendingHandOverIsNotReplacedUnlessAsked) {
  // The hand-over belongs to another pool and no file of TINY exists, yet it alone is enough for a
  // refusal.
  files.Put("TRANSFER", "\"OTHER\",7,0,0\r\n");
  EXPECT_EQ(WritePool(files, Tiny(), false).size(), 1u);
  EXPECT_EQ(files.files().size(), 1u);
}

// A store of the module that was cut short after its marker counts as done: it is completed
// before the checks, which then find the pool it stored.
TEST_F(WritePoolTest, AnInterruptedStoreIsCompletedFirst) {
  files.Put("TINY.CUR", "old");
  files.Put("TINY.CUR.new", "stored");
  files.Put("TINY.RES.new", "1,2,4\r\n");
  // The store lists two files whose new contents wait under the name with .new added. Completing
  // it moves them into place and removes the list, so TINY.CUR changes from "old" to "stored" even
  // though WritePool then refuses its own files.
  files.Put("STORE.JNL", "TINY.RES\nTINY.CUR\n/\n");
  std::vector<SetupProblem> refused = WritePool(files, Tiny(), false);
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0].where, "TINY.CUR");
  EXPECT_EQ(refused[1].where, "TINY.RES");
  EXPECT_EQ(files.files(), (std::map<std::string, std::string>{{"TINY.CUR", "stored"},
                                                               {"TINY.RES", "1,2,4\r\n"}}));
}

TEST_F(WritePoolTest, APoolOpenInAnotherProgramIsLeftAlone) {
  files.Put("TINY.CUR", "old");
  files.HoldLockElsewhere(kPoolLock);
  // The last argument allows replacing files, but it does not override the lock.
  std::vector<SetupProblem> refused = WritePool(files, Tiny(), true);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].Text(),
            "the pool's folder: TINY is open in another program; nothing was written");
  EXPECT_EQ(files.files(), (std::map<std::string, std::string>{{"TINY.CUR", "old"}}));
  // The lock must come before every other operation, or the checks could look at files that the
  // other program is just changing.
  EXPECT_EQ(files.operations(), 1);  // the lock's attempt only
}

TEST_F(WritePoolTest, AFailingDiskLeavesNoHandOver) {
  // A run without failures counts the writes, so the loop below can let each of them fail once
  // without a fixed number that changes to WritePool would make wrong.
  testing::FailingFileSystem dryRun;
  WritePool(dryRun, Tiny(), false);
  int writes = static_cast<int>(
      std::count_if(dryRun.log().begin(), dryRun.log().end(),
                    [](const std::string& op) { return op.rfind("write", 0) == 0; }));
  // With no writes counted the loop would not run and the test would pass without checking
  // anything.
  ASSERT_GE(writes, 3);
  for (int failing = 1; failing <= writes; ++failing) {
    testing::FailingFileSystem disk;
    disk.FailOperation(testing::FailingFileSystem::Op::kWrite, failing, ENOSPC);
    try {
      WritePool(disk, Tiny(), false);
      // Reached only if WritePool returns normally although the disk was full; the failure must
      // come out as an exception, not as a refusal or as success.
      ADD_FAILURE() << "write " << failing << ": the failure was not reported";
    } catch (const NumberedError& failure) {
      EXPECT_EQ(failure.number(), error::kDiskFull) << "write " << failing;
    }
    // TRANSFER names the pool the module is to load, so it may not exist when the pool's files are
    // incomplete, whichever write failed.
    EXPECT_FALSE(disk.Exists("TRANSFER")) << "write " << failing;
  }
}

// The guesses belong to the picks they came with: they are written, or an old pool's go, in the
// same step as the pool's files, so a failure anywhere leaves the old pool with its own guesses.
TEST_F(WritePoolTest, TheTiebreakerIsWrittenOrRemovedInTheSameStep) {
  PoolFileSet withGuesses = Tiny();
  withGuesses.tiebreak = "2,-1\r\n1,45\r\n2,38\r\n";
  ASSERT_TRUE(WritePool(files, withGuesses, false).empty());
  EXPECT_EQ(files.Get("TINY.TIE"), *withGuesses.tiebreak);
  const std::map<std::string, std::string> old = files.files();

  // A replacement without failures gives the second of the two states allowed below. The first is
  // the old pool with its guesses.
  testing::FailingFileSystem dryRun;
  for (const auto& [name, bytes] : old) dryRun.Put(name, bytes);
  ASSERT_TRUE(WritePool(dryRun, Tiny(), true).empty());
  EXPECT_FALSE(dryRun.Exists("TINY.TIE"));
  const std::map<std::string, std::string> replaced = dryRun.files();

  // The number of operations is not known beforehand. The loop lets the first, second, third and
  // so on fail, and ends when the chosen number lies past the last one and WritePool gets through.
  for (int failing = 1;; ++failing) {
    testing::FailingFileSystem disk;
    for (const auto& [name, bytes] : old) disk.Put(name, bytes);
    // Unlike the test with the full disk, this lets an operation of any kind fail, not just a
    // write.
    disk.FailOperation(failing, EIO);
    try {
      WritePool(disk, Tiny(), true);
      break;  // every operation has had its turn to fail
    } catch (const NumberedError&) {
    }
    // A failure may leave a store half done, so it is first finished or dropped as the next start
    // would do. After that the folder must be entirely old or entirely new; old guesses beside new
    // picks, or the reverse, would fail here.
    FinishCutStore(disk, "TINY");
    EXPECT_TRUE(disk.files() == old || disk.files() == replaced) << "operation " << failing;
  }
}

TEST_F(WritePoolTest, TheKickoffsAreWrittenOrRemovedWithThePool) {
  PoolFileSet withKickoffs = Tiny();
  withKickoffs.kickoffs = KickoffFileBytes(
      {*ParseKickoff("2027-01-10T13:00-05:00"), *ParseKickoff("2027-01-10T16:25-05:00")});
  ASSERT_TRUE(WritePool(files, withKickoffs, false).empty());
  EXPECT_EQ(files.Get("TINY.TIM"), *withKickoffs.kickoffs);
  // The kickoffs are asked for explicitly when the pool is opened to read.
  StoredPool stored = OpenPoolToRead(files, "TINY", {.kickoffs = true});
  ASSERT_TRUE(stored.kickoffs);
  // Index 1 is the second game. The time comes back with the offset it was given in, not converted
  // to UTC.
  EXPECT_EQ(stored.kickoffs->at(1).IsoText(), "2027-01-10T16:25-05:00");
  // The second pool has no kickoffs, so the old file must go, or its times would be applied to the
  // new games.
  ASSERT_TRUE(WritePool(files, Tiny(), true).empty());
  EXPECT_FALSE(files.Exists("TINY.TIM"));
}

// From the spreadsheet files to the module: the pool loads and its spreadsheet print shows every
// pick in its team's column.
class SetupRoundTripTest : public scorvane::testing::ProgramFixture {};

TEST_F(SetupRoundTripTest, TheModuleLoadsThePoolAndPrintsItsPicks) {
  SetupPlan plan = PlanPool(TinyPool());
  ASSERT_TRUE(plan.problems.empty());
  ASSERT_TRUE(WritePool(files, plan.files, false).empty());

  StartUpPool();
  // Loading the pool uses up the hand-over.
  EXPECT_FALSE(files.Exists("TRANSFER"));
  EXPECT_EQ(program.pool.participantCount, 2);
  EXPECT_EQ(program.pool.teamCount, 4);
  // Teams and participants are numbered from 1 here, so index 3 is the third row of teams. In
  // memory the é is still the byte of code page 437.
  EXPECT_EQ(program.pool.teamName[3], "Caf\x82 Comets");
  EXPECT_EQ(program.pool.participantName[2], "Okafor, Bea");

  // The answer is typed ahead, because the print routine asks for input while it runs.
  TypeLine("1");
  ASSERT_EQ(Run(RunSpreadsheetPrint), Ended::kNormally);
  std::vector<std::string> lines;
  std::istringstream printed(Printed());
  for (std::string line; std::getline(printed, line, '\n');) {
    // Reading up to LF leaves the CR of a CR LF at the end of the line, where it would spoil the
    // exact comparison of the rows.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  // Finds the first line that starts with the name. A text is returned when there is none, so that
  // the failed comparison shows what is missing.
  auto rowOf = [&](const std::string& name) {
    for (const std::string& line : lines) {
      if (line.rfind(name, 0) == 0) return line;
    }
    return std::string("(no row)");
  };
  // Cells of three characters from column 22: teams 1 to 4.
  EXPECT_EQ(rowOf("Ann Tremaine"), "Ann Tremaine" + std::string(9, ' ') + " 2       " + " 1 ");
  // The name takes 11 characters and 10 spaces fill it up to column 21. Then come four cells:
  // empty, " 1 " for team 2, " 2 " for team 3, and empty.
  EXPECT_EQ(rowOf("Okafor, Bea"), "Okafor, Bea" + std::string(10, ' ') + "    1  2    ");
}

}  // namespace
}  // namespace scorvane::setup
