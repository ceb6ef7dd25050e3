/*
 * Checks the main menu with scripted keys: its picture, the keys open in each state of the pool,
 * and what happens to refused or early keys. The fixture starts with 28 teams and no games played,
 * so keys 1 and 5 are closed unless a test builds its own PoolData.
 */
#include "app/main_menu.h"

#include <gtest/gtest.h>

#include "support/program_fixture.h"
#include "support/picture_file.h"

namespace scorvane {
namespace {

using testing::PictureFile;
using testing::ProgramFixture;

class MainMenuTest : public ProgramFixture {
 protected:
  void SetUp() override {
    program.pool.teamCount = 28;
    program.pool.gamesPlayed = 0;
  }
};

TEST_F(MainMenuTest, DrawsTheFramedMenu) {
  Type("2");
  ShowMainMenu(program);
  EXPECT_EQ(ScreenPicture(), PictureFile("main_menu.txt"));
}

TEST_F(MainMenuTest, ChoicesOpenByTheStateOfThePool) {
  struct Case {
    const char* name;
    int teams;
    int played;
    const char* open;  // the keys among 1 to 6 that choose something
  };
  // With 28 teams, 14 stored games are all of them and close 3 and 4; with 27 teams, 14 results
  // still leave both open.
  const Case cases[] = {
      {"fresh pool", 28, 0, "2346"},
      {"some games stored", 28, 5, "123456"},
      {"every game stored", 28, 14, "1256"},
      {"odd team count, as many results as games", 27, 14, "123456"},
      {"odd team count, fresh", 27, 0, "2346"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PoolData pool;
    pool.teamCount = static_cast<std::int16_t>(c.teams);
    pool.gamesPlayed = static_cast<std::int16_t>(c.played);
    std::string open;
    for (char key : std::string("123456")) {
      MenuChoice choice;
      if (MenuChoiceFor(pool, key, choice)) open += key;
    }
    EXPECT_EQ(open, c.open);
  }
}

TEST_F(MainMenuTest, RefusedKeysAreIgnoredWithoutASound) {
  Type("1");
  Type("5");
  Type("9");
  Type("x");
  Press(kKeyF5);
  Type("6");
  EXPECT_EQ(ShowMainMenu(program), MenuChoice::kPickListing);
  EXPECT_EQ(Bells(), 0);
}

// Were the early 2 kept, the menu would return kSpreadsheet before it reached the e.
TEST_F(MainMenuTest, KeysTypedBeforeTheMenuWasDrawnAreDiscarded) {
  TypeAhead("2");
  Type("e");
  EXPECT_EQ(ShowMainMenu(program), MenuChoice::kExit);
}

// An F5 that was still armed would leave the menu before E is read.
TEST_F(MainMenuTest, TheReturnKeyIsDisarmedWhileTheMenuWaits) {
  console.trap().Arm(ReturnAction::kBeepAndReturn);
  Press(kKeyF5);
  Type("E");
  EXPECT_EQ(ShowMainMenu(program), MenuChoice::kExit);
  EXPECT_FALSE(console.trap().armed());
}

}  // namespace
}  // namespace scorvane
