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

void GameList(Console& console, const TeamNameTable& teamNames, int teamCount) {
  int rightRow = 6;
  auto name = [&](int team) -> const std::string& {
    static const std::string kNone;
    return team >= 1 && team < static_cast<int>(teamNames.size())
               ? teamNames[static_cast<size_t>(team)]
               : kNone;
  };
  for (int t = 1; t <= teamCount; t += 2) {
    if (t <= 17) {
      console.PrintNumberItem(t);
      console.Tab(5);
      console.Print(name(t));
      console.Tab(20);
      console.PrintNumberItem(t + 1);
      console.Tab(24);
      console.PrintLine(name(t + 1));
      continue;
    }
    if (t == 19) rightRow = 6;
    console.Locate(rightRow, 40);
    console.PrintNumberItem(t);
    console.Tab(44);
    console.Print(name(t));
    console.Tab(60);
    console.PrintNumberItem(t + 1);
    console.Tab(64);
    console.PrintLine(name(t + 1));
    ++rightRow;
  }
}

}  // namespace scorvane
