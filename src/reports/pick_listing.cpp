#include "reports/pick_listing.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "base/number_forms.h"
#include "console/printer_codes.h"
#include "console/screen_pieces.h"

namespace scorvane {

namespace {

using namespace printer_codes;

constexpr int kNamesPerScreen = 45;
constexpr int kNamesPerListColumn = 15;
constexpr int kListColumnStep = 27;
constexpr int kLastTextRow = 24;

// Where the next list entry goes: the last participant listed, the entry's place within the
// current list column (0 to 15) and that column's screen column (1, 28 or 55).
struct ListPosition {
  int listedUpTo = 0;
  int listRow = 0;
  int listColumn = 1;
};

// Draws the listing screen with the entries after list.listedUpTo: up to 45 on the first
// screen, the rest on the second.
void DrawScreen(Console& console, const PoolData& pool, ListPosition& list) {
  console.Clear();
  TitleBanner(console);
  console.Locate(3, 32);
  console.PrintLine("INDIVIDUAL PICK LISTING");
  console.Locate(5, 22);
  console.PrintLine("Enter the Individual's number here:");
  console.Locate(6, 26);
  console.PrintLine("[Press RETURN for more names]");

  const int count = std::min<int>(pool.participantCount, kMaxParticipants);
  const int lastOnScreen =
      list.listedUpTo < kNamesPerScreen ? std::min(count, kNamesPerScreen) : count;
  while (list.listedUpTo < lastOnScreen) {
    ++list.listedUpTo;
    ++list.listRow;
    console.Locate(list.listRow + 8, list.listColumn);
    console.PrintNumberItem(list.listedUpTo);
    console.Tab(list.listColumn + 4);
    console.Print(pool.participantName[static_cast<size_t>(list.listedUpTo)]);
    // A name that runs to the message line must not scroll the list away.
    if (console.screen().row() < kLastTextRow) console.LineEnd();
    if (list.listRow == kNamesPerListColumn) {
      list.listRow = 0;
      list.listColumn += kListColumnStep;
    }
  }
  ReturnToMenuLine(console);
}

// The participant whose number the operator typed, after as many list screens as asked for.
// F5 gives the plain return to the menu while the list shows and the number is asked.
int ChooseParticipant(Console& console, const PoolData& pool) {
  ReturnKeyTrap& trap = console.trap();
  ListPosition list;
  auto showFirstScreen = [&] {
    trap.Disarm();
    trap.Arm(ReturnAction::kPlainReturn);
    list = ListPosition{};
    DrawScreen(console, pool, list);
  };

  showFirstScreen();
  for (;;) {
    console.Locate(5, 60);
    console.Print(Repeat(254, 2) + std::string(19, ' '));
    console.Locate(5, 60);
    std::string entry = console.ReadLine();
    if (entry.empty()) {
      if (pool.participantCount > kNamesPerScreen && list.listedUpTo == kNamesPerScreen) {
        list.listRow = 0;
        list.listColumn = 1;
        DrawScreen(console, pool, list);
      } else {
        showFirstScreen();
      }
      continue;
    }
    std::optional<int> number = DigitsValue(entry, 2);
    if (!number || *number == 0 ||
        *number > std::min<int>(pool.participantCount, kMaxParticipants)) {
      continue;
    }
    return *number;
  }
}

const std::string& PickText(const PoolData& pool, int participant, int team) {
  static const std::string kNoPick;
  return team >= 1 && team <= kMaxTeams
             ? pool.picks[static_cast<size_t>(participant)][static_cast<size_t>(team)]
             : kNoPick;
}

// One game: the picked side, "to defeat", its opponent and the confidence, whose last digit stands
// in the same column for one and two digits. No pick on team T counts as a pick of team T + 1.
void PrintPickLine(PrinterChannel& printer, const PoolData& pool, int participant, int team) {
  const std::string& firstPick = PickText(pool, participant, team);
  const std::string& secondPick = PickText(pool, participant, team + 1);
  const int confidenceColumn = firstPick.size() == 2 || secondPick.size() == 2 ? 70 : 69;
  const bool secondPicked = firstPick.empty();
  const int picked = secondPicked ? team + 1 : team;
  const int beaten = secondPicked ? team : team + 1;

  printer.Tab(10);
  printer.Print(TeamName(pool, picked));
  printer.Tab(30);
  printer.Print("to defeat");
  printer.Tab(45);
  printer.Print(TeamName(pool, beaten));
  printer.Tab(confidenceColumn);
  printer.Print(secondPicked ? secondPick : firstPick);
  printer.Print("\n");
  printer.LineEnd();
}

// Everything of the report but its closing form feed.
void PrintReport(PrinterChannel& printer, const PoolData& pool, int participant) {
  printer.Print(kReset);
  printer.Print("\n\n\n\n\n");
  printer.Tab(20);
  printer.Print(kDoubleWidth);
  printer.Print("INDIVIDUAL PICK REPORT");
  printer.Print("\n\n\n\n");
  printer.LineEnd();

  printer.Tab(19);
  printer.Print(kEmphasisOn);
  printer.Print("PARTICIPANT:   ");
  printer.Print(kEmphasisOff);
  printer.Print(pool.participantName[static_cast<size_t>(participant)]);
  printer.Print("\n");

  // The count is past column 26 here, so this tab ends the participant's line.
  printer.Tab(26);
  printer.Print(kEmphasisOn);
  printer.Print("POOL:   ");
  printer.Print(kEmphasisOff);
  printer.Print(pool.poolTitle);
  printer.Print("\n");
  printer.LineEnd();

  printer.Tab(26);
  printer.Print(kEmphasisOn);
  printer.Print("DATE:   ");
  printer.Print(kEmphasisOff);
  printer.Print(pool.poolDate);
  printer.LineEnd();

  printer.Print("\n\n\n\n");
  printer.Tab(27);
  printer.Print(kEmphasisOn);
  printer.Print("TEAMS SELECTED");
  printer.Tab(67);
  printer.Print("CONFIDENCE");
  printer.Print(kEmphasisOff);
  printer.Print("\n\n");
  printer.LineEnd();

  const int teamCount = std::min<int>(pool.teamCount, kMaxTeams);
  for (int team = 1; team <= teamCount; team += 2) PrintPickLine(printer, pool, participant, team);
}

}  // namespace

void RunPickListing(Program& program) {
  int participant = 0;
  {
    ArmedReturnKey plainReturn(program.console.trap(), ReturnAction::kPlainReturn);
    participant = ChooseParticipant(program.console, program.pool);
  }
  {
    ArmedReturnKey beepAndReturn(program.console.trap(), ReturnAction::kBeepAndReturn);
    PrintReport(program.printer, program.pool, participant);
  }
  program.printer.Print(kFormFeed);
}

}  // namespace scorvane
