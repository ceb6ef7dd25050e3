#include "weekops/journal_history.h"

#include <gtest/gtest.h>

namespace scorvane::weekops {
namespace {

// Two games: the module's files hold "Jacksonville Ja" for "Jacksonville Jaguars" and "Kim
// Sorensen" for "Kim Sørensen"; "Jacksonville Jays" and "Ann" are as given.
struct Names {
  PoolData pool;
  GivenNames given{{{"Jacksonville Jaguars", "JAX"},
                    {"Jacksonville Jays", "JAY"},
                    {"Kansas City Chiefs", "KC"},
                    {"Green Bay Packers", "GB"}},
                   {"Kim Sørensen", "Ann"}};
  Names() {
    pool.teamCount = 4;
    const char* teams[] = {"Jacksonville Ja", "Jacksonville Ja", "Kansas City Chi",
                           "Green Bay Packe"};
    for (int t = 1; t <= 4; ++t) pool.teamName[static_cast<size_t>(t)] = teams[t - 1];
    pool.teamName[2] = "Jacksonville Jays";  // by hand, longer than set-up makes: shown as it is
    pool.participantCount = 2;
    pool.participantName[1] = "Kim Sorensen";
    pool.participantName[2] = "Ann";
  }
};

TEST(HistoryLinesTest, ShowsTheNamesAsGivenWhereTheJournalHasTheModules) {
  Names names;
  const common::ShownNames shown(names.pool, names.given);
  Journal journal;
  JournalEntry entry;
  entry.time = "2027-01-03T12:00:00Z";
  entry.user = "ann";
  entry.command = "correct";
  entry.change =
      "game 1: was Jacksonville Jays defeated Jacksonville Ja, now Jacksonville Ja defeated "
      "Jacksonville Jays";
  entry.places = {"Kim Sorensen: 2 -> 1, 1 -> 3 points", "Ann: 1 -> 2, 2 -> 1 points"};
  journal.entries = {entry};
  entry.command = "enter";
  entry.change = "game 2: Kansas City Chi defeated Green Bay Packe; Kim Sorensens stays";
  entry.places = {};
  journal.entries.push_back(entry);
  EXPECT_EQ(HistoryLines(journal, &shown),
            (std::vector<std::string>{
                "2027-01-03 12:00:00 UTC  ann  correct  game 1: was Jacksonville Jays defeated "
                "Jacksonville Jaguars, now Jacksonville Jaguars defeated Jacksonville Jays",
                "    Kim Sørensen: 2 -> 1, 1 -> 3 points", "    Ann: 1 -> 2, 2 -> 1 points",
                "2027-01-03 12:00:00 UTC  ann  enter  game 2: Kansas City Chiefs defeated Green "
                "Bay Packers; Kim Sorensens stays"}));
  // Without the pool's names (it does not load), as the journal has them.
  EXPECT_EQ(HistoryLines(journal)[1], "    Kim Sorensen: 2 -> 1, 1 -> 3 points");
}

}  // namespace
}  // namespace scorvane::weekops
