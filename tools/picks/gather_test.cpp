/*
 * These tests run gathering from end to end on a small week of three games, two participants and a
 * tiebreaker. A Picks value renders itself as the text block a form saves, Files turns labelled
 * texts into received blocks, and GatherPicks checks them against the week under rules whose clock
 * is fixed, so that no result depends on the day the tests run. The outcome is compared as exact
 * CSV and messages, and once fed to the pool setup to show that it can be read there. Reading a
 * deadline and comparing the rows of two picks files are tested apart from this.
 */
#include "picks/gather.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "setup/pool_setup.h"

namespace scorvane::picks {
namespace {

// The order of the rows matters: teams are numbered from 1 as listed, and each two in a row make a
// game, so game 3 is team 5 against team 6. No name holds a digit, which is why the expected rows
// below show bare team numbers and not the "#3" form.
constexpr char kTeamsCsv[] =
    "Team,Short\r\nHarbor Gulls,HARB\r\nLakeside Otters,LAKE\r\nRedrock Miners,REDR\r\n"
    "Pinecrest Elks,PINE\r\nAshford Owls,ASHF\r\nBrayton Bisons,BRAY\r\n";
constexpr char kWeekId[] = "9a3e1c2e7b6d4a10";
constexpr char kAnnsToken[] = "5f0c2b9d8e7a6c5b4a3928171605f4e3";
constexpr char kBeasToken[] = "0123456789abcdef0123456789abcdef";

// Three games, two participants and a tiebreaker, as the forms folder gives them.
Week ThreeGames() {
  std::vector<std::string> warnings;
  Week week = CheckedWeek({"teams.csv", kTeamsCsv}, "tokens.csv",
                          {{2, "Ann Tremaine", "", kAnnsToken, "picks-ann-tremaine.html"},
                           {3, "Bea Okafor", "", kBeasToken, "picks-bea-okafor.html"}},
                          warnings);
  // The id is set by hand to a known value, because each block must carry the same one to count as
  // this week's and the refusal of another week's form quotes it.
  week.id = kWeekId;
  // This adds the Tiebreaker column to the picks file and makes a block without a tiebreaker a
  // refusal.
  week.tiebreaker = true;
  return week;
}

// The defaults are a valid set of picks of Ann's for the week above, so a test changes just the
// field it is about and any refusal comes from that change.
struct Picks {
  std::string participant = "Ann Tremaine";
  std::string token = kAnnsToken;
  std::string week = kWeekId;
  std::string saved = "2025-09-07T18:22:05.120Z";
  std::vector<std::string> games = {"3 points on team 2", "1 point on team 3",
                                    "2 points on team 6"};
  std::string tiebreaker = "41";

  std::string Text() const {
    std::string text = "--- BEGIN SCORVANE PICKS ---\r\nWeek: " + week +
                       "\r\nParticipant: " + participant + "\r\nToken: " + token +
                       "\r\nSaved: " + saved + "\r\n";
    // Games are numbered from 1 by their place in the vector, so dropping the last element yields
    // a block with no "Game 3" line.
    for (size_t game = 0; game < games.size(); ++game) {
      text += "Game " + std::to_string(game + 1) + ": " + games[game] + "\r\n";
    }
    // An empty tiebreaker leaves the whole line out, which is how the case of a missing tiebreaker
    // is made.
    if (!tiebreaker.empty()) text += "Tiebreaker: " + tiebreaker + "\r\n";
    return text + "--- END SCORVANE PICKS ---\r\n";
  }
};

// The files' blocks, as gather reads files.
std::vector<Received> Files(const std::vector<std::pair<std::string, std::string>>& files) {
  // One file may give several blocks, so they are joined into one list. The order of the files is
  // kept, since of two picks saved at the same moment the one given later counts.
  std::vector<Received> received;
  for (const auto& [label, bytes] : files) {
    std::vector<Received> ofFile = ReceivedInFile(label, bytes);
    received.insert(received.end(), ofFile.begin(), ofFile.end());
  }
  return received;
}

// A moment after every time the picks below are saved.
GatherRules Rules() {
  GatherRules rules;
  rules.now = 1757376000;  // 2025-09-09 00:00 UTC
  return rules;
}

// Gathers with no typed rows. Unless a test passes its own rules, there is no deadline and a
// participant without picks gets no row.
Gathered Gather(const Week& week, const std::vector<std::pair<std::string, std::string>>& files,
                const GatherRules& rules = Rules()) {
  return GatherPicks(week, Files(files), {}, rules);
}

TEST(GatherPicks, WritesThePicksFileThatCreateReads) {
  Week week = ThreeGames();
  Picks bea;
  bea.participant = "bea  OKAFOR";  // letter case and blanks as typed elsewhere
  bea.token = kBeasToken;
  bea.games = {"1 point on team 1", "3 points on team 4", "2 points on team 5"};
  bea.tiebreaker = "0";
  // Bea first on the command line; the file keeps the participants' order.
  Gathered gathered = Gather(week, {{"bea.txt", bea.Text()}, {"ann.eml", Picks().Text()}});
  EXPECT_EQ(gathered.refused, std::vector<std::string>{});
  EXPECT_EQ(gathered.picksCsv,
            "Participant,Game 1,Points 1,Game 2,Points 2,Game 3,Points 3,Tiebreaker\r\n"
            "Ann Tremaine,2,3,3,1,6,2,41\r\n"
            "Bea Okafor,1,1,4,3,5,2,0\r\n");
  EXPECT_EQ(gathered.sent,
            (std::vector<std::string>{"Ann Tremaine (saved 2025-09-07 18:22:05 UTC, ann.eml)",
                                      "Bea Okafor (saved 2025-09-07 18:22:05 UTC, bea.txt)"}));

  // The CSV goes through the real setup code, so a change in the format that create could not read
  // fails here even if the expected text above was changed along with it.
  setup::SetupInput input;
  input.teamsCsv = kTeamsCsv;
  input.picksCsv = gathered.picksCsv;
  setup::SetupPlan plan = setup::PlanPool(input);
  // The message after << is evaluated only when the check fails, so problems[0] is read only when
  // there is a problem to show.
  EXPECT_TRUE(plan.problems.empty()) << plan.problems[0].Text();
  // Bea's 0 must come back as a tiebreaker of 0, not as one that was not given.
  EXPECT_EQ(plan.tiebreakers, (std::vector<std::optional<int>>{41, 0}));
  EXPECT_NE(plan.files.dat.find("\"Ann Tremaine\",2,3,3,1,6,2"), std::string::npos)
      << plan.files.dat;
}

TEST(GatherPicks, KeepsTheLatestPicksOfAParticipantAndNamesWhoSentNone) {
  Week week = ThreeGames();
  Picks early;
  early.saved = "2025-09-06T09:00:00.000Z";
  Picks late;
  late.saved = "2025-09-07T20:15:00.000Z";
  late.games = {"1 point on team 1", "2 points on team 3", "3 points on team 5"};
  // The later picks are given first, so the test would fail if the last file given won instead of
  // the latest time saved.
  Gathered gathered = Gather(week, {{"second.txt", late.Text()}, {"first.eml", early.Text()}});
  EXPECT_EQ(gathered.picksCsv,
            "Participant,Game 1,Points 1,Game 2,Points 2,Game 3,Points 3,Tiebreaker\r\n"
            "Ann Tremaine,1,1,3,2,5,3,41\r\n");
  EXPECT_EQ(gathered.notes,
            std::vector<std::string>{"Ann Tremaine sent picks 2 times: the latest count (saved "
                                     "2025-09-07 20:15:00 UTC in second.txt), not the earlier "
                                     "(saved 2025-09-06 09:00:00 UTC in first.eml)"});
  EXPECT_EQ(gathered.missing, std::vector<std::string>{"Bea Okafor"});
}

TEST(GatherPicks, RefusesPicksThatAreNotThisWeeksFormsOwnAndWritesTheOthers) {
  Week week = ThreeGames();
  // Renders the default picks after one change; each call starts from a fresh Picks, so no change
  // leaks into the next case.
  auto with = [](auto change) {
    Picks picks;
    change(picks);
    return picks.Text();
  };
  struct Case {
    const char* name;
    std::string label;
    std::optional<std::string> bytes;  // nothing: a file that could not be read
    std::string refusal;
  };
  // Each case breaks one rule. With 3 points moved onto game 2, the games hold 3, 3 and 2, so 3 is
  // given twice and 1 is unused. The future time is an hour past the fixed now, beyond the few
  // minutes allowed for a wrong clock. The cut at 200 bytes falls inside the line of game 2, which
  // starts at byte 182, so the end line is lost.
  const Case cases[] = {
      {"a forged token", "forged.txt",
       with([](Picks& p) { p.token = "5f0c2b9d8e7a6c5b4a3928171605f4e4"; }),
       "forged.txt: the token is not the one of any form of this week (a form not made for this "
       "week, or a token changed by hand)"},
      {"someone else's token", "bea.txt", with([](Picks& p) { p.token = kBeasToken; }),
       "bea.txt: the picks are in the name of \"Ann Tremaine\", but the token is the one of Bea "
       "Okafor's form"},
      {"last week's form", "old.txt", with([](Picks& p) { p.week = "00000000000000ff"; }),
       "old.txt: the picks are from the forms of another week (week 00000000000000ff; this "
       "week's forms are week 9a3e1c2e7b6d4a10)"},
      {"points given twice", "twice.txt", with([](Picks& p) { p.games[1] = "3 points on team 3"; }),
       "twice.txt: the picks are not as the form saves them (changed by hand?): 3 points are "
       "given to games 1 and 2 (1 is not used; each of 1 to 3 is used once)"},
      {"points beyond the games", "big.txt",
       with([](Picks& p) { p.games[0] = "9 points on team 2"; }),
       "big.txt: the picks are not as the form saves them (changed by hand?): game 1: 9 points, "
       "not 1 to 3"},
      {"a team of another game", "team.txt",
       with([](Picks& p) { p.games[2] = "2 points on team 1"; }),
       "team.txt: the picks are not as the form saves them (changed by hand?): game 3: team 1 "
       "does not play in it (team 5 Ashford Owls v team 6 Brayton Bisons)"},
      {"a game left out", "short.txt", with([](Picks& p) { p.games.pop_back(); }),
       "short.txt: the picks are not as the form saves them (changed by hand?): no pick for "
       "game 3"},
      {"no tiebreaker", "tie.txt", with([](Picks& p) { p.tiebreaker = ""; }),
       "tie.txt: the picks are not as the form saves them (changed by hand?): the tiebreaker is "
       "missing"},
      {"a tiebreaker too large", "tie.txt", with([](Picks& p) { p.tiebreaker = "1000"; }),
       "tie.txt: the picks are not as the form saves them (changed by hand?): the tiebreaker "
       "1000 is not a whole number from 0 to 999"},
      {"a time saved in the future", "future.txt",
       with([](Picks& p) { p.saved = "2025-09-09T01:00:00Z"; }),
       "future.txt: the picks were saved 2025-09-09 01:00:00 UTC, which is later than now "
       "(2025-09-09 00:00:00 UTC): a clock set wrong, or a time changed by hand; ask for the "
       "picks again"},
      {"a file cut short", "cut.txt", Picks().Text().substr(0, 200),
       "cut.txt: the picks are cut short: the line \"--- END SCORVANE PICKS ---\" that ends "
       "them is missing"},
      {"a mail without picks", "hello.eml", "Subject: my picks\r\n\r\nSee you Sunday!\r\n",
       "hello.eml: holds no picks (no line \"--- BEGIN SCORVANE PICKS ---\")"},
      {"a file that could not be read", "huge.eml", std::nullopt, "huge.eml is too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Received> received = Files({{"good.txt", Picks().Text()}});
    if (c.bytes) {
      std::vector<Received> bad = Files({{c.label, *c.bytes}});
      received.insert(received.end(), bad.begin(), bad.end());
    } else {
      // A file that could not be read has no block, only a problem text, and that text is expected
      // as the refusal word for word, without the label put before it.
      received.push_back({c.label, std::nullopt, "huge.eml is too large", true, {}, true});
    }
    Gathered gathered = GatherPicks(week, received, {}, Rules());
    EXPECT_EQ(gathered.refused, std::vector<std::string>{c.refusal});
    EXPECT_EQ(gathered.rows, 1) << "the good picks are gathered all the same";
    // The line ends on both sides make this match a whole row, not part of a longer one.
    EXPECT_NE(gathered.picksCsv.find("\r\nAnn Tremaine,2,3,3,1,6,2,41\r\n"), std::string::npos);
  }
}

TEST(DeadlineTime, ReadsTheTimeAsTheOperatorWritesIt) {
  // Times without a zone are read in the machine's, so it is fixed here; tzset makes the C library
  // take up the change.
  setenv("TZ", "America/New_York", 1);
  tzset();
  struct Case {
    const char* text;
    std::optional<std::int64_t> seconds;
  };
  // The first five texts name one instant: 13:00 at four hours behind UTC and 19:00 at two hours
  // ahead are both 17:00 UTC. A date without a time, a month 13 and the zone name "EST" give
  // nothing.
  const Case cases[] = {
      {"2025-09-07T17:00:00Z", 1757264400},    {"2025-09-07 17:00 UTC", 1757264400},
      {"2025-09-07 13:00 -04:00", 1757264400}, {"2025-09-07T19:00+0200", 1757264400},
      {"2025-09-07 13:00", 1757264400},  // the machine's zone: EDT in September
      {"2025-09-07 13:00:30", 1757264430},     {"2025-09-07", std::nullopt},
      {"Sunday 1 pm", std::nullopt},           {"2025-13-07 13:00", std::nullopt},
      {"2025-09-07 13:00 EST", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DeadlineTime(c.text), c.seconds);
  }
  // The zone belongs to the whole process, so it is taken back before other tests run.
  unsetenv("TZ");
  tzset();
}

TEST(RowsNotWritten, TellsTheRowsSomeoneElsePutThere) {
  const std::string written = "Participant,Game 1,Points 1\r\nAnn,1,1\r\nBea,2,1\r\n";
  // Saved again by a spreadsheet: semicolons, quotes, blanks, line feeds; still gather's own.
  EXPECT_EQ(RowsNotWritten("Participant;Game 1;Points 1\n\"Ann\"; 1 ;1\nBea;2;1;\n", written),
            std::vector<std::string>{});
  // The header counts as row 1, so the two rows added after Ann and Bea are rows 4 and 5. Ann is
  // told although her name was written before, because her cells differ.
  EXPECT_EQ(RowsNotWritten(written + "Carl,1,1\r\nAnn,2,1\r\n", written),
            (std::vector<std::string>{"row 4 (Carl)", "row 5 (Ann)"}));
  // Nothing gathered before: every row is someone else's, but a header alone loses nothing.
  EXPECT_EQ(RowsNotWritten(written, ""), (std::vector<std::string>{"row 2 (Ann)", "row 3 (Bea)"}));
  EXPECT_EQ(RowsNotWritten("Participant,Game 1,Points 1\r\n", written), std::vector<std::string>{});
}

}  // namespace
}  // namespace scorvane::picks
