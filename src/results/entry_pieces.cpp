/*
 * Puts up the screen pieces used while a game is entered: warnings on row 24 and the list of
 * games, in which an odd team meets the even one after it. The warnings share a helper that rings,
 * then prints at a column chosen to centre the text. The list runs from the cursor for teams 1 to
 * 18 and places later lines itself.
 */
#include "results/entry_pieces.h"

namespace scorvane {

namespace {
void Warning(Console& console, int column, std::string_view text) {
  console.Bell();
  console.Locate(24, column);
  console.Print(text);
}
}  // namespace

void AlreadyWinnerWarning(Console& console) {
  Warning(console, 14, "*** THIS TEAM HAS ALREADY BEEN ENTERED AS A WINNER ***");
}

void OpponentWarning(Console& console) {
  Warning(console, 8, "*** THIS TEAM'S OPPONENT HAS ALREADY BEEN ENTERED AS A WINNER ***");
}

void TeamNumberWarning(Console& console) {
  Warning(console, 16, "*** YOU MUST ENTER THE WINNING TEAM'S NUMBER ***");
}

namespace {
// One game from the cursor: each team's number item from its column, its name four columns on.
void GameLine(Console& console, const TeamNameTable& teamNames, int team, int firstColumn,
              int secondColumn) {
  auto name = [&](int t) -> const std::string& {
    // Static, so that the returned reference stays valid for a number outside the table.
    static const std::string kNone;
    return t >= 1 && t < static_cast<int>(teamNames.size()) ? teamNames[static_cast<size_t>(t)]
                                                            : kNone;
  };
  console.PrintNumberItem(team);
  console.Tab(firstColumn + 4);
  console.Print(name(team));
  console.Tab(secondColumn);
  console.PrintNumberItem(team + 1);
  console.Tab(secondColumn + 4);
  console.PrintLine(name(team + 1));
}
}  // namespace

void GameList(Console& console, const TeamNameTable& teamNames, int teamCount) {
  int rightRow = 6;
  for (int t = 1; t <= teamCount; t += 2) {
    if (t <= 17) {
      GameLine(console, teamNames, t, 1, 20);
      continue;
    }
    // The left half has moved the cursor down, so each right line is placed by hand: team 19 on
    // row 6, team 27 on row 10.
    console.Locate(rightRow, 40);
    GameLine(console, teamNames, t, 40, 60);
    ++rightRow;
  }
}

}  // namespace scorvane
