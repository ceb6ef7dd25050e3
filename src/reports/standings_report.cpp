#include "reports/standings_report.h"

#include <optional>
#include <string>
#include <string_view>

#include "base/number_forms.h"
#include "console/printer_codes.h"
#include "console/screen_pieces.h"
#include "pool/pool_files.h"
#include "reports/output_choice.h"
#include "scoring/standings_order.h"

namespace scorvane {

namespace {

using namespace printer_codes;

constexpr int kScreenPlacesPerPage = 17;
constexpr int kPaperPlacesPerPage = 45;
constexpr int kMaxCopies = 10;
constexpr Colours kColumnTitleColours{15, 1, 0};  // the border stays the pool's

enum class Mode { kWhatIf, kOfficial, kFinal };

int Length(const std::string& text) { return static_cast<int>(text.size()); }

// The name of the team entered as the winner in ResultLog slot `game`; empty for a slot that is
// not in the log.
const std::string& WinnerName(const PoolData& pool, int game) {
  if (game < 1 || game > kResultLogSlots) return TeamName(pool, 0);
  return TeamName(pool, pool.results[static_cast<size_t>(game)].winningTeam);
}

Mode ModeOf(const PoolData& pool, const Hypothetical* whatIf) {
  if (whatIf != nullptr) return Mode::kWhatIf;
  if (AllGamesStored(pool.teamCount, pool.gamesPlayed)) return Mode::kFinal;
  return Mode::kOfficial;
}

// Where the name and the three totals of a place line stand, on the screen and on paper.
struct PlaceColumns {
  int name;
  int scored;
  int lost;
  int best;
};
constexpr PlaceColumns kScreenColumns{16, 44, 58, 71};
constexpr PlaceColumns kPaperColumns{17, 47, 57, 67};

// From the place number on: the number, the name and the totals of participant p, and the line
// end. Output is the console or the printer channel.
template <typename Output>
void WritePlace(Output& out, const Program& program, int place, size_t p,
                const PlaceColumns& columns) {
  const StandingsTable& standings = program.standings;
  out.PrintNumberItem(place);
  out.Tab(columns.name);
  out.Print(program.pool.participantName[p]);
  out.Tab(columns.scored);
  out.PrintPattern(standings.pointsScored[p]);
  out.Tab(columns.lost);
  out.PrintPattern(standings.pointsLost[p]);
  out.Tab(columns.best);
  out.PrintPattern(standings.bestPossible[p]);
  out.LineEnd();
}

// The participant listed at a place, by standingsOrder.
int ParticipantAtPlace(const StandingsTable& standings, int place) {
  int participant = standings.standingsOrder[static_cast<size_t>(place)];
  // A key or a record naming no participant of the tables lists as the empty row 0.
  return participant >= 0 && participant <= kMaxParticipants ? participant : 0;
}

// Places 1 to 9 one column right of the others, so that every place number ends in column 13.
int PlaceColumn(int place) { return place >= 10 ? 11 : 12; }

void ScreenHeading(Program& program, const Hypothetical* whatIf) {
  Console& console = program.console;
  const PoolData& pool = program.pool;
  switch (ModeOf(pool, whatIf)) {
    case Mode::kWhatIf: {
      const std::string& team = WinnerName(pool, whatIf->game);
      console.Locate(3, CentredColumn(40, Length(team) + 33));
      console.Print("IF ");
      console.Print(team);
      console.Print(" ");
      console.Print(HypotheticalVerb(*whatIf));
      console.PrintLine(", THE STANDINGS WOULD BE: ");
      break;
    }
    case Mode::kOfficial: {
      const std::string& team = WinnerName(pool, pool.gamesPlayed);
      console.Locate(3, CentredColumn(40, Length(pool.poolTitle) + 19));
      console.Print(pool.poolTitle);
      console.PrintLine(" OFFICIAL STANDINGS");
      console.Locate(4, CentredColumn(40, Length(team) + 19));
      console.Print("INCLUDING THE ");
      console.Print(team);
      console.PrintLine(" GAME");
      break;
    }
    case Mode::kFinal:
      console.Locate(3, CentredColumn(39, Length(pool.poolTitle) + 19));
      console.Print(pool.poolTitle);
      console.PrintLine(" FINAL STANDINGS");
      break;
  }
}

void ColumnTitleBar(Console& console) {
  Colours bar = kColumnTitleColours;
  bar.border = console.poolColours().border;
  console.SetColours(bar);
  console.Locate(5, 1);
  console.Blanks(18);
  console.Print("NAME");
  console.Blanks(18);
  console.Print("PTS. SCORED");
  console.Blanks(3);
  console.Print("PTS. LOST");
  console.Blanks(2);
  console.Print("BEST POSSIBLE");
  console.Blanks(2);
  console.UsePoolColours();
}

// One screen page from firstPlace; returns the first place not listed on it.
int ScreenPage(Program& program, const Hypothetical* whatIf, int firstPlace) {
  Console& console = program.console;
  console.Clear();
  TitleBanner(console);
  ScreenHeading(program, whatIf);
  ColumnTitleBar(console);

  int row = 6;
  int place = firstPlace;
  for (; place < firstPlace + kScreenPlacesPerPage; ++place) {
    if (place > program.pool.participantCount || place > kMaxParticipants) break;
    auto p = static_cast<size_t>(ParticipantAtPlace(program.standings, place));
    console.Locate(row, PlaceColumn(place));
    WritePlace(console, program, place, p, kScreenColumns);
    ++row;
  }

  console.Locate(24, 27);
  console.Print("Press any key to continue");
  console.WaitKey();
  return place;
}

void ScreenListing(Program& program, const Hypothetical* whatIf) {
  int firstPlace = 1;
  for (;;) {
    int notListed = ScreenPage(program, whatIf, firstPlace);
    if (notListed > program.pool.participantCount) return;
    firstPlace += kScreenPlacesPerPage;
  }
}

// The copies answer: one or two decimal digits with a value from 1 to 10, else 0 (refused).
int CopiesFromAnswer(const std::string& answer) {
  std::optional<int> copies = DigitsValue(answer, 2);
  return copies && *copies >= 1 && *copies <= kMaxCopies ? *copies : 0;
}

int AskCopies(Console& console) {
  console.Locate(19, 24);
  console.PrintLine("SET YOUR PRINTER TO TOP OF FORM.");
  console.Locate(21, 22);
  console.PrintLine("ENTER THE NUMBER OF COPIES REQUIRED");
  console.DiscardTypeahead();
  for (;;) {
    console.Locate(21, 59);
    console.Blanks(22);
    console.Locate(21, 59);
    if (int copies = CopiesFromAnswer(console.ReadLine()); copies > 0) return copies;
  }
}

void PaperHeading(Program& program, const Hypothetical* whatIf) {
  PrinterChannel& printer = program.printer;
  const PoolData& pool = program.pool;
  switch (ModeOf(pool, whatIf)) {
    case Mode::kWhatIf: {
      const std::string& team = WinnerName(pool, whatIf->game);
      printer.Print(kDoubleWidth);
      printer.Print(kCondensedOn);
      printer.Tab(FloorHalf(35 - Length(team)));
      printer.Print("IF ");
      printer.Print(team);
      printer.Print(" ");
      printer.Print(HypotheticalVerb(*whatIf));
      printer.Print(", THE STANDINGS WOULD BE:");
      printer.Print(kCondensedOff);
      printer.LineEnd();
      break;
    }
    case Mode::kOfficial: {
      const std::string& team = WinnerName(pool, pool.gamesPlayed);
      printer.Print(kDoubleWidth);
      printer.Print(kCondensedOn);
      printer.Tab(25);
      printer.Print("OFFICIAL STANDINGS");
      printer.Print(kLineFeed);
      printer.LineEnd();
      printer.Print(kDoubleWidth);
      printer.Tab(FloorHalf(49 - Length(team)));
      printer.Print("INCLUDING THE ");
      printer.Print(team);
      printer.Print(" GAME");
      printer.Print(kCondensedOff);
      printer.LineEnd();
      break;
    }
    case Mode::kFinal:
      printer.Print(kDoubleWidth);
      printer.Print(kCondensedOn);
      printer.Tab(26);
      printer.Print("FINAL STANDINGS");
      printer.Print(kLineFeed);
      printer.Print(kCondensedOff);
      printer.LineEnd();
      break;
  }
}

// Page top, title, heading and column titles of a printed page.
void PaperPageHead(Program& program, const Hypothetical* whatIf, int page) {
  PrinterChannel& printer = program.printer;
  if (page == 1) {
    printer.Print(kLineFeed);
    printer.Print(kLineFeed);
  } else {
    printer.Print(kLineFeed);
    printer.Tab(72);
    printer.Print("Page");
    printer.PrintNumberItem(page);
    printer.Print(kLineFeed);
  }
  printer.Print(kEmphasisOn);
  printer.LineEnd();

  const std::string& title = program.pool.poolTitle;
  printer.Print(kDoubleWidth);
  printer.Tab(CentredColumn(20, Length(title)));
  printer.Print(title);
  printer.Print(kLineFeed);
  printer.Print(kEmphasisOff);
  printer.Print(kLineFeed);
  printer.Print(kLineFeed);
  printer.LineEnd();

  PaperHeading(program, whatIf);
  printer.Print(kLineFeed);
  printer.Print(kLineFeed);
  printer.LineEnd();

  printer.Tab(46);
  printer.Print("POINTS");
  printer.Tab(56);
  printer.Print("POINTS");
  printer.Tab(64);
  printer.Print("BEST SCORE");
  printer.LineEnd();
  printer.Tab(46);
  printer.Print("SCORED");
  printer.Tab(57);
  printer.Print("LOST");
  printer.Tab(65);
  printer.Print("POSSIBLE");
  printer.Print(kLineFeed);
  printer.Print(kLineFeed);
  printer.LineEnd();
}

void PaperCopy(Program& program, const Hypothetical* whatIf) {
  PrinterChannel& printer = program.printer;
  const int participantCount = program.pool.participantCount;

  printer.Print(kReset);
  PaperPageHead(program, whatIf, 1);
  // Page 1 holds places 1 to 45 and page 2 the rest; page 2 begins as soon as place 45 is
  // printed, so a pool of exactly 45 gets a page 2 with its headings only.
  for (int place = 1; place <= 2 * kPaperPlacesPerPage; ++place) {
    if (place > participantCount) break;
    auto p = static_cast<size_t>(ParticipantAtPlace(program.standings, place));
    printer.Tab(PlaceColumn(place));
    WritePlace(printer, program, place, p, kPaperColumns);
    if (place == kPaperPlacesPerPage) {
      printer.Print(kFormFeed);
      PaperPageHead(program, whatIf, 2);
    }
    if (place == participantCount) break;
  }
  printer.Print(kFormFeed);
}

void PrinterListing(Program& program, const Hypothetical* whatIf) {
  Console& console = program.console;
  int copies = AskCopies(console);
  // F5 stops the printout between two print steps: no form feed, no closing reset.
  ArmedReturnKey armed(console.trap(), ReturnAction::kBeepAndReturn);
  console.Locate(21, 15);
  console.Print("Press FUNCT. 5 to stop printing and return to menu");
  for (int copy = 1; copy <= copies; ++copy) PaperCopy(program, whatIf);
}

// The totals are scratch for one listing: the next operation finds them at 0.
void ClosingReset(Program& program) {
  StandingsTable& standings = program.standings;
  for (int p = 1; p <= program.pool.participantCount && p <= kMaxParticipants; ++p) {
    auto slot = static_cast<size_t>(p);
    standings.pointsScored[slot] = 0;
    standings.pointsLost[slot] = 0;
    standings.bestPossible[slot] = 0;
  }
}

}  // namespace

const char* HypotheticalVerb(const Hypothetical& whatIf) { return whatIf.tie ? "TIES" : "WINS"; }

void RunStandingsReport(Program& program) {
  LoadCurrent(program.files, program.pool);
  if (program.pool.gamesPlayed > 0) {
    LoadStandingsFile(program.files, program.pool, program.standings, StandingsOrder::kFromFile);
  }

  Console& console = program.console;
  console.Clear();
  TitleBanner(console);
  DoubleFrame(console, 2, 30, " CURRENT STANDINGS ");
  ListStandings(program, nullptr);
}

void ListStandings(Program& program, const Hypothetical* whatIf) {
  // The stored order came with the standings file; a what-if's comes from its sorted keys.
  if (whatIf != nullptr)
    SetStandingsOrderFromKeys(program.standings, program.pool.participantCount);
  if (AskScreenOrPrinter(program.console, "DO YOU WANT THE STANDINGS TO BE -", 24)) {
    PrinterListing(program, whatIf);
  } else {
    ScreenListing(program, whatIf);
  }
  ClosingReset(program);
}

}  // namespace scorvane
