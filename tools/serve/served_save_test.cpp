/*
 * Checks the decoding of form bodies and the rules AcceptedSave applies around kickoffs, on a week
 * of three games built in memory. Times are small second counts passed as `now`, so a case can sit
 * just before or exactly on a lock without a clock. The form bodies go through PostedFields first,
 * so the save tests exercise both steps together.
 */
#include "serve/served_save.h"

#include <gtest/gtest.h>

namespace scorvane::serve {
namespace {

// Three games; game 1 kicks off at 1,000 and game 2 at 2,000, game 3 at 3,000.
picks::Week ThreeGames(bool tiebreaker = false) {
  // Teams are numbered from 1 in list order, two to a game: 1 and 2 play game 1, 3 and 4 game 2, 5
  // and 6 game 3.
  picks::Week week;
  week.id = "9a3e1c2e7b6d4a10";
  week.tiebreaker = tiebreaker;
  week.teams = {{"Gulls", "G"}, {"Otters", "O"}, {"Miners", "M"},
                {"Elks", "E"},  {"Comets", "C"}, {"Hawks", "H"}};
  week.kickoffs = {{1000, 0}, {2000, 0}, {3000, 0}};
  week.participants = {{2, "Ann", "", "5f0c2b9d8e7a6c5b4a3928171605f4e3", "picks-ann.html"}};
  return week;
}

// Only for bodies that decode, as the result is dereferenced unchecked; refused bodies go to
// PostedFields directly.
std::map<std::string, std::string> Fields(const std::string& body) { return *PostedFields(body); }

TEST(PostedFields, DecodesTheFormsEncoding) {
  // "4%32+" decodes to "42 " with its space: trimming is left to the reading of numbers.
  EXPECT_EQ(Fields("winner-1=1&points-1=3&tiebreaker=4%32+"),
            (std::map<std::string, std::string>{
                {"winner-1", "1"}, {"points-1", "3"}, {"tiebreaker", "42 "}}));
  EXPECT_EQ(Fields(""), (std::map<std::string, std::string>{}));
  // An escape without digits, one cut short, one that is not hex, and a name given twice.
  for (const char* refused : {"a=%", "a=%4", "a=%zz", "a=1&a=2"}) {
    EXPECT_FALSE(PostedFields(refused)) << refused;
  }
}

TEST(AcceptedSave, GamesNotStartedChangeAndStartedOnesStay) {
  const picks::Week week = ThreeGames();
  const picks::WeekParticipant& ann = week.participants[0];
  picks::Submission stored;
  // The order is game, points, team: {2, 2, 3} is game 2 for 2 points on team 3.
  stored.picks = {{1, 3, 1}, {2, 2, 3}, {3, 1, 5}};
  const std::string all = "winner-1=1&points-1=3&winner-2=3&points-2=2&winner-3=5&points-3=1";
  // `picks` is compared only for an accepted save. The two cases that take game 1's points differ
  // in status: a field contradicting the stored 3 gives 409, while leaving it out keeps the 3,
  // which then clashes with game 2's 3 and gives 400.
  struct Case {
    const char* name;
    std::string body;
    std::int64_t now;
    bool hasStored;
    int status;  // 0: accepted
    std::vector<picks::SubmittedPick> picks;
  } cases[] = {
      {"a first save before every kickoff", all, 999, false, 0, {{1, 3, 1}, {2, 2, 3}, {3, 1, 5}}},
      {"a first save after a kickoff", all, 1000, false, 409, {}},
      {"points swapped among games not started",
       "winner-1=1&points-1=3&winner-2=4&points-2=1&winner-3=6&points-3=2",
       1500,
       true,
       0,
       {{1, 3, 1}, {2, 1, 4}, {3, 2, 6}}},
      {"a started game left out of the form",
       "winner-2=4&points-2=1&winner-3=5&points-3=2",
       1500,
       true,
       0,
       {{1, 3, 1}, {2, 1, 4}, {3, 2, 5}}},
      {"a started game's winner changed",
       "winner-1=2&points-1=3&winner-2=3&points-2=2&winner-3=5&points-3=1",
       1000,
       true,
       409,
       {}},
      {"points taken from a started game",
       "winner-1=1&points-1=2&winner-2=3&points-2=3&winner-3=5&points-3=1",
       1500,
       true,
       409,
       {}},
      {"points taken from a started game, the field left out",
       "winner-2=3&points-2=3&winner-3=5&points-3=1",
       1500,
       true,
       400,
       {}},
      {"a value used twice",
       "winner-1=1&points-1=3&winner-2=3&points-2=3&winner-3=5&points-3=1",
       999,
       false,
       400,
       {}},
      {"a team of another game",
       "winner-1=3&points-1=3&winner-2=3&points-2=2&winner-3=5&points-3=1",
       999,
       false,
       400,
       {}},
      {"points out of range",
       "winner-1=1&points-1=4&winner-2=3&points-2=2&winner-3=5&points-3=1",
       999,
       false,
       400,
       {}},
      {"every game started", all, 5000, true, 0, {{1, 3, 1}, {2, 2, 3}, {3, 1, 5}}},
  };
  for (const Case& c : cases) {
    std::optional<picks::Submission> kept;
    if (c.hasStored) kept = stored;
    try {
      picks::Submission save = AcceptedSave(week, ann, kept, Fields(c.body), c.now);
      // Getting here means nothing was thrown, so a case that expects a refusal fails on this
      // line.
      EXPECT_EQ(c.status, 0) << c.name << ": accepted";
      // An assertion, because the loop below indexes save.picks by the expected count.
      ASSERT_EQ(save.picks.size(), c.picks.size()) << c.name;
      for (size_t i = 0; i < c.picks.size(); ++i) {
        EXPECT_EQ(save.picks[i].game, c.picks[i].game) << c.name;
        EXPECT_EQ(save.picks[i].points, c.picks[i].points) << c.name;
        EXPECT_EQ(save.picks[i].team, c.picks[i].team) << c.name;
      }
      EXPECT_EQ(save.token, ann.token);
      EXPECT_EQ(save.saved, SavedText(c.now));
    } catch (const SaveRefused& refused) {
      // An accepted case that is refused fails here too, as its expected status is 0.
      EXPECT_EQ(refused.status, c.status) << c.name << ": " << refused.message;
    }
  }
}

TEST(AcceptedSave, TheTiebreakerLocksWithTheLastGame) {
  const picks::Week week = ThreeGames(true);
  const std::string picks = "winner-1=1&points-1=3&winner-2=3&points-2=2&winner-3=5&points-3=1";
  picks::Submission stored =
      AcceptedSave(week, week.participants[0], std::nullopt, Fields(picks + "&tiebreaker=41"), 0);
  EXPECT_EQ(stored.tiebreaker, 41);
  EXPECT_THROW(AcceptedSave(week, week.participants[0], std::nullopt, Fields(picks), 0),
               SaveRefused);
  // At 2999 games 1 and 2 have started, and the form repeats their stored picks, so it passes;
  // game 3 has a second left, so the guess moves from 41 to 50.
  picks::Submission later =
      AcceptedSave(week, week.participants[0], stored, Fields(picks + "&tiebreaker=50"), 2999);
  EXPECT_EQ(later.tiebreaker, 50);
  // At 3000 the last game starts: the 7 is ignored, not refused, and 50 stays.
  picks::Submission locked =
      AcceptedSave(week, week.participants[0], later, Fields(picks + "&tiebreaker=7"), 3000);
  EXPECT_EQ(locked.tiebreaker, 50);
}

TEST(AcceptedSave, WithoutKickoffsTheWeekLocksAtItsDeadline) {
  picks::Week week = ThreeGames();
  week.kickoffs.clear();
  week.deadline = "1970-01-01T00:20+00:00";  // 1,200
  const std::string picks = "winner-1=1&points-1=3&winner-2=3&points-2=2&winner-3=5&points-3=1";
  // One second before the deadline all three games are open; at 1200 all have started with nothing
  // stored, so the same form is refused.
  EXPECT_NO_THROW(AcceptedSave(week, week.participants[0], std::nullopt, Fields(picks), 1199));
  EXPECT_THROW(AcceptedSave(week, week.participants[0], std::nullopt, Fields(picks), 1200),
               SaveRefused);
  EXPECT_EQ(SavedText(1799604005), "2027-01-10T18:00:05.000Z");
}

}  // namespace
}  // namespace scorvane::serve
