/*
 * Checks what the banner and the menu line put on the screen, including where each leaves the
 * cursor.
 */
#include "console/screen_pieces.h"

#include <gtest/gtest.h>

#include "support/console_fixture.h"
#include "support/headless_terminal.h"

namespace scorvane {
namespace {

using ScreenPiecesTest = testing::ConsoleFixture;

TEST_F(ScreenPiecesTest, TitleBannerIsABarInTheBorderColour) {
  console.SetPoolColours({15, 3, 1});
  console.UsePoolColours();
  console.Clear();
  TitleBanner(console);
  // The banner fills all 80 columns (67 + 12 + 1), so X lands in row 2, column 1, in the pool's
  // colours.
  console.Print("X");
  EXPECT_EQ(CurrentRow(1), std::string(67, ' ') + "The Scorvane");
  for (int column : {1, 68, 79, 80}) {
    EXPECT_EQ(terminal.screen().At(1, column).foreground, 15);
    EXPECT_EQ(terminal.screen().At(1, column).background, 1);
  }
  // The rest of the screen keeps the pool's colours.
  EXPECT_EQ(terminal.screen().At(2, 1), (Screen::Cell{'X', 15, 3}));
}

TEST_F(ScreenPiecesTest, ReturnToMenuLine) {
  ReturnToMenuLine(console);
  EXPECT_EQ(CurrentRow(24),
            std::string(17, ' ') + "To Return to Menu:  Press FUNCT. 5, THEN ENTER");
  // 17 + 46 + 15 = 78 characters put the cursor in column 79, short of the wrap.
  EXPECT_EQ(console.screen().column(), 79);
}

}  // namespace
}  // namespace scorvane
