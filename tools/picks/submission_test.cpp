/*
 * Checks what FindSubmissions makes of whole texts: blocks changed on their way through mail,
 * blocks with one thing wrong, and texts with several blocks or none. The cases are mostly built
 * from kBlock, and the readable ones are compared with the same expected picks in ExpectAnnsPicks.
 */
#include "picks/submission.h"

#include <gtest/gtest.h>

namespace scorvane::picks {
namespace {

// ExpectAnnsPicks repeats these values and the cases below replace pieces of this text, so a
// change here needs one there too. The two games cover both "points" and "point".
const char kBlock[] =
    "--- BEGIN SCORVANE PICKS ---\r\n"
    "Week: 9a3e1c2e7b6d4a10\r\n"
    "Participant: Ann Tremaine\r\n"
    "Token: 5f0c2b9d8e7a6c5b4a3928171605f4e3\r\n"
    "Saved: 2025-09-07T18:22:05.120Z\r\n"
    "Game 1: 2 points on team 1, Harbor Gulls\r\n"
    "Game 2: 1 point on team 4, Pinecrest Elks\r\n"
    "Tiebreaker: 41\r\n"
    "--- END SCORVANE PICKS ---\r\n";

// The one block of a text, which must read.
Submission OnlySubmission(std::string_view text) {
  // The checks are EXPECT and not ASSERT, which returns without a value and so does not compile in
  // a function that returns one. Hence the separate way out when no block was found.
  std::vector<FoundBlock> blocks = FindSubmissions(text);
  EXPECT_EQ(blocks.size(), 1u);
  if (blocks.empty()) return {};
  EXPECT_EQ(blocks[0].problem, "");
  return blocks[0].submission.value_or(Submission{});
}

void ExpectAnnsPicks(const Submission& submission) {
  EXPECT_EQ(submission.week, "9a3e1c2e7b6d4a10");
  EXPECT_EQ(submission.participant, "Ann Tremaine");
  EXPECT_EQ(submission.token, "5f0c2b9d8e7a6c5b4a3928171605f4e3");
  EXPECT_EQ(submission.saved, "2025-09-07T18:22:05.120Z");
  // ASSERT leaves the function here, so that the lines below do not index picks that are not
  // there.
  ASSERT_EQ(submission.picks.size(), 2u);
  EXPECT_EQ(submission.picks[0].game, 1);
  EXPECT_EQ(submission.picks[0].points, 2);
  EXPECT_EQ(submission.picks[0].team, 1);
  EXPECT_EQ(submission.picks[1].game, 2);
  EXPECT_EQ(submission.picks[1].points, 1);
  EXPECT_EQ(submission.picks[1].team, 4);
  EXPECT_EQ(submission.tiebreaker, 41);
}

// The same picks, as mail programs pass them on.
TEST(FindSubmissions, ReadsTheBlockAsMailsCarryIt) {
  struct Case {
    const char* name;
    std::string text;
  };
  // The quoted case mixes "> > " with ">> " and has its token in capitals, which must come back in
  // lower case. The wrapped case breaks a name, a value right after its key, and a team's name.
  const Case cases[] = {
      {"the saved file", kBlock},
      {"line feeds only, text around",
       "Hi, my picks:\n\n--- BEGIN SCORVANE PICKS ---\nWeek: 9a3e1c2e7b6d4a10\nParticipant: Ann "
       "Tremaine\nToken: 5f0c2b9d8e7a6c5b4a3928171605f4e3\nSaved: 2025-09-07T18:22:05.120Z\n"
       "Game 1: 2 points on team 1, Harbor Gulls\nGame 2: 1 point on team 4, Pinecrest Elks\n"
       "Tiebreaker: 41\n--- END SCORVANE PICKS ---\nCheers, Ann\n"},
      {"quoted twice in a reply, blank lines between",
       "> > --- BEGIN SCORVANE PICKS ---\n> > Week: 9a3e1c2e7b6d4a10\n> >\n> > Participant: Ann "
       "Tremaine\n> > Token: 5F0C2B9D8E7A6C5B4A3928171605F4E3\n> > Saved: "
       "2025-09-07T18:22:05.120Z\n"
       ">> Game 1: 2 points on team 1, Harbor Gulls\n>> Game 2: 1 point on team 4, Pinecrest Elks\n"
       ">> Tiebreaker: 41\n> > --- END SCORVANE PICKS ---\n"},
      {"wrapped lines",
       "--- BEGIN SCORVANE PICKS ---\nWeek: 9a3e1c2e7b6d4a10\nParticipant: Ann\n  "
       "Tremaine\nToken:\n"
       "5f0c2b9d8e7a6c5b4a3928171605f4e3\nSaved: 2025-09-07T18:22:05.120Z\nGame 1: 2 points on "
       "team 1, Harbor\nGulls\nGame 2: 1 point on team 4,\nPinecrest Elks\nTiebreaker: 41\n"
       "--- END SCORVANE PICKS ---\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectAnnsPicks(OnlySubmission(c.text));
  }
}

TEST(FindSubmissions, SaysWhatIsWrongWithABlock) {
  // `from` must occur in kBlock, or replace throws on the position find gives; only its first
  // occurrence is changed.
  auto replaced = [](std::string from, std::string to) {
    std::string text = kBlock;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    std::string problem;
  };
  // 150 characters end inside the "Saved" line, yet only the missing end marker is told, as the
  // lines of an unended block are not read. In the two megabyte cases the quoted text stops after
  // 59 characters and an ellipsis: "Game 1: 2 points on team 1" is 26 of them, which leaves 33
  // exclamation marks.
  const Case cases[] = {
      {"cut short", std::string(kBlock).substr(0, 150),
       "the picks are cut short: the line \"--- END SCORVANE PICKS ---\" that ends them is "
       "missing"},
      {"no token", replaced("Token: 5f0c2b9d8e7a6c5b4a3928171605f4e3\r\n", ""),
       "the line \"Token\" is missing"},
      {"a token too short", replaced("5f0c2b9d8e7a6c5b4a3928171605f4e3", "5f0c2b9d"),
       "the token \"5f0c2b9d\" is not a form's token"},
      {"a week that is no id", replaced("9a3e1c2e7b6d4a10", "last week"),
       "the week \"last week\" is not a week's id"},
      {"a time that is none", replaced("2025-09-07T18:22:05.120Z", "Sunday"),
       "the time saved \"Sunday\" is not a time"},
      {"a game twice", replaced("Game 2:", "Game 1:"), "the line \"Game 1\" is there twice"},
      {"points that are words", replaced("2 points on team 1", "two points on team 1"),
       "the line \"Game 1: two points on team 1, Harbor Gulls\" is not \"N points on team T\""},
      {"a tiebreaker that is no number", replaced("Tiebreaker: 41", "Tiebreaker: about 40"),
       "the tiebreaker \"about 40\" is not a whole number"},
      {"a line of a megabyte, cut",
       replaced("2 points on team 1", "2 points on team 1" + std::string(1 << 20, '!')),
       "the line \"Game 1: 2 points on team 1" + std::string(33, '!') +
           "\u2026\" is not \"N points on team T\""},
      {"a block begun by a line of its own, cut",
       replaced("Week:", std::string(1 << 20, 'W') + "\r\nWeek:"),
       "the block begins with a line that is none of its own: \"" + std::string(59, 'W') +
           "\u2026\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<FoundBlock> blocks = FindSubmissions(c.text);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_FALSE(blocks[0].submission.has_value());
    EXPECT_EQ(blocks[0].problem, c.problem);
  }
}

TEST(FindSubmissions, FindsEveryBlockOfAMailAndNoneInOtherText) {
  std::string thread = std::string("Second try:\n") + kBlock + "\n> First try:\n> " +
                       std::string(kBlock).substr(0, 60) + "\n";
  std::vector<FoundBlock> blocks = FindSubmissions(thread);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].line, 2);
  EXPECT_TRUE(blocks[0].submission.has_value());
  EXPECT_FALSE(blocks[1].submission.has_value());

  EXPECT_TRUE(FindSubmissions("Dear operator, my picks are attached.\n").empty());
  // A marker inside a line is text, not a block.
  EXPECT_TRUE(FindSubmissions("Participant: --- BEGIN SCORVANE PICKS ---\n").empty());
}

}  // namespace
}  // namespace scorvane::picks
