#include "app/main_menu.h"

#include <gtest/gtest.h>

#include "console/screen_pieces.h"
#include "support/program_fixture.h"

namespace scorvane {
namespace {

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
  const std::string expected[] = {
      std::string(67, ' ') + "The Scorvane",
      "",
      std::string(27, ' ') + "\xC9" + Repeat(0xCD, 23) + "\xBB",
      std::string(27, ' ') + "\xBA POOL OPERATION MODULE \xBA",
      std::string(27, ' ') + "\xC8" + Repeat(0xCD, 23) + "\xBC",
      std::string(20, ' ') + "\xDA" + Repeat(0xC4, 37) + "\xBF",
  };
  for (int row = 1; row <= 6; ++row) EXPECT_EQ(ScreenLine(row), expected[row - 1]) << row;
  auto side = [](const std::string& text) {
    std::string line = std::string(20, ' ') + "\xB3" + std::string(37, ' ') + "\xB3";
    if (!text.empty()) line.replace(25, text.size(), text);
    return line;
  };
  EXPECT_EQ(ScreenLine(7), side(""));
  EXPECT_EQ(ScreenLine(8), side("1) LIST CURRENT STANDINGS"));
  EXPECT_EQ(ScreenLine(10), side("2) PRINT SPREADSHEET"));
  EXPECT_EQ(ScreenLine(12), side("3) UPDATE ACTUAL RESULTS"));
  EXPECT_EQ(ScreenLine(14), side("4) CALCULATE `WHAT IF' SCENARIO"));
  EXPECT_EQ(ScreenLine(16), side("5) LIST RESULTS OF GAMES PLAYED"));
  EXPECT_EQ(ScreenLine(18), side("6) LIST INDIVIDUAL PICKS"));
  EXPECT_EQ(ScreenLine(20), side("E) EXIT THIS PROGRAM"));
  EXPECT_EQ(ScreenLine(21), side(""));
  EXPECT_EQ(ScreenLine(22), std::string(20, ' ') + "\xC0" + Repeat(0xC4, 37) + "\xD9");
  EXPECT_EQ(ScreenLine(23), "");
  EXPECT_EQ(ScreenLine(24), std::string(18, ' ') + "Press the key corresponding to your choice");
}

TEST_F(MainMenuTest, ChoicesOpenByTheStateOfThePool) {
  struct Case {
    const char* name;
    int teams;
    int played;
    const char* open;  // the keys among 1 to 6 that choose something
  };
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

TEST_F(MainMenuTest, KeysTypedBeforeTheMenuWasDrawnAreDiscarded) {
  TypeAhead("2");
  Type("e");
  EXPECT_EQ(ShowMainMenu(program), MenuChoice::kExit);
}

TEST_F(MainMenuTest, TheReturnKeyIsDisarmedWhileTheMenuWaits) {
  console.trap().Arm(ReturnAction::kBeepAndReturn);
  Press(kKeyF5);
  Type("E");
  EXPECT_EQ(ShowMainMenu(program), MenuChoice::kExit);
  EXPECT_FALSE(console.trap().armed());
}

}  // namespace
}  // namespace scorvane
