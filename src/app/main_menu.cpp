/*
 * Paints the main menu and turns a key press into a choice. ShowMainMenu draws the screen once,
 * then loops on ReadKey and hands each plain key to MenuChoiceFor, which alone decides what the
 * pool's state allows. The printed list is the same in every state, so a closed choice is still
 * shown and its key simply gets no answer.
 */
#include "app/main_menu.h"

#include "console/screen_pieces.h"

namespace scorvane {

// Writes choice only when it returns true, so a caller must not read it after false.
bool MenuChoiceFor(const PoolData& pool, char key, MenuChoice& choice) {
  bool played = pool.gamesPlayed >= 1;
  bool gameLeft = !AllGamesStored(pool.teamCount, pool.gamesPlayed);
  if (key == '1' && played) {
    choice = MenuChoice::kStandings;
  } else if (key == '2') {
    choice = MenuChoice::kSpreadsheet;
  } else if (key == '3' && gameLeft) {
    choice = MenuChoice::kUpdateResults;
  } else if (key == '5' && played) {
    choice = MenuChoice::kResultsList;
  } else if (key == '4' && gameLeft) {
    choice = MenuChoice::kWhatIf;
  } else if (key == '6') {
    choice = MenuChoice::kPickListing;
  } else if (key == 'E' || key == 'e') {
    choice = MenuChoice::kExit;
  } else {
    return false;
  }
  return true;
}

MenuChoice ShowMainMenu(Program& program) {
  Console& console = program.console;
  console.UsePoolColours();
  console.Clear();
  console.trap().Disarm();
  TitleBanner(console);

  console.Locate(3, 28);
  console.PrintLine("\xC9" + Repeat(0xCD, 23) + "\xBB");
  console.Locate(4, 28);
  console.PrintLine("\xBA POOL OPERATION MODULE \xBA");
  console.Locate(5, 28);
  console.PrintLine("\xC8" + Repeat(0xCD, 23) + "\xBC");
  SingleFrame(console, 6, 22, 21, 59);

  static const char* const kChoices[] = {
      "1) LIST CURRENT STANDINGS",
      "2) PRINT SPREADSHEET",
      "3) UPDATE ACTUAL RESULTS",
      "4) CALCULATE `WHAT IF' SCENARIO",
      "5) LIST RESULTS OF GAMES PLAYED",
      "6) LIST INDIVIDUAL PICKS",
      "E) EXIT THIS PROGRAM",
  };
  // Seven lines two rows apart fill rows 8 to 20, inside the frame that ends at row 21.
  int row = 8;
  for (const char* text : kChoices) {
    console.Locate(row, 26);
    console.PrintLine(text);
    row += 2;
  }
  console.Locate(24, 19);
  console.Print("Press the key corresponding to your choice");

  console.DiscardTypeahead();
  for (;;) {
    Key key = console.ReadKey();
    MenuChoice choice;
    // An extended key's code is not a character, so it is turned away before the cast could make
    // it pass for one.
    if (!key.extended && MenuChoiceFor(program.pool, static_cast<char>(key.code), choice)) {
      return choice;
    }
  }
}

}  // namespace scorvane
