#include "reports/spreadsheet.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/number_forms.h"
#include "console/printer_codes.h"
#include "console/screen_pieces.h"

namespace scorvane {

namespace {

using namespace printer_codes;

constexpr int kMaxCopies = 10;
constexpr int kRowsOnFirstPage = 40;
constexpr int kShortNameLines = 4;
constexpr int kCondensedWidth = 132;
// The place line fits on one printed line while these texts hold no more characters together.
constexpr size_t kOneLinePlaceTexts = 58;

// The layout values worked out once, before anything is shown.
struct SheetLayout {
  int titleColumn = 0;
  int subtitleColumn = 0;
  bool placeLineOnOneLine = true;
};

SheetLayout LayoutFor(const PoolData& pool) {
  SheetLayout layout;
  layout.titleColumn = CentredColumn(20, static_cast<int>(pool.poolTitle.size()));
  layout.subtitleColumn = FloorHalf(80 - static_cast<int>(pool.sheetSubtitle.size()));
  layout.placeLineOnOneLine = pool.placeText1.size() + pool.placeText2.size() +
                                  pool.placeText3.size() + pool.closingText1.size() <=
                              kOneLinePlaceTexts;
  return layout;
}

// The copies dialog: 1 to 10, typed exactly so; everything else rings the bell and says why.
int AskForCopies(Console& console) {
  console.Clear();
  TitleBanner(console);
  DoubleFrame(console, 2, 30, " PRINT SPREADSHEET ");
  console.Locate(7, 24);
  console.PrintLine("Set your printer to top of form.");
  console.Locate(11, 17);
  console.PrintLine("Now enter below the number of copies required.");
  console.Locate(16, 30);
  console.PrintLine("COPIES TO PRINT:");
  for (;;) {
    console.Locate(16, 47);
    console.Blanks(34);
    console.Locate(16, 47);
    std::string answer = console.ReadLine();
    ClearMessageLine(console);
    for (int copies = 1; copies <= kMaxCopies; ++copies) {
      if (answer == std::to_string(copies)) return copies;
    }
    console.Bell();
    console.Locate(24, 14);
    console.Print("*** A MAXIMUM OF 10 COPIES CAN BE PRINTED AT ONCE ***");
  }
}

// What follows the place texts of a page.
enum class PageEnd { kPageTwoFollows, kLastPage };

class SheetPrinter {
 public:
  SheetPrinter(PrinterChannel& printer, const PoolData& pool)
      : printer_(printer), pool_(pool), layout_(LayoutFor(pool)) {}

  void PrintCopy() {
    printer_.Print("\n\n");
    printer_.Print(kEmphasisOn);
    printer_.LineEnd();

    printer_.Print(kDoubleWidth);
    printer_.Tab(layout_.titleColumn);
    printer_.Print(pool_.poolTitle);
    printer_.Print("\r");
    printer_.Print(kEmphasisOff);
    printer_.Print("\n");
    printer_.LineEnd();

    printer_.Print(kDoubleWidth);
    printer_.Print(kCondensedOn);
    printer_.Tab(24);
    printer_.Print("COMPLETE SPREADSHEET");
    printer_.Print("\n\n");
    printer_.Print(kCondensedOff);
    printer_.LineEnd();

    printer_.Tab(layout_.subtitleColumn);
    printer_.Print(pool_.sheetSubtitle);
    printer_.Print("\n\n\n");
    printer_.Print(kCondensedOn);
    printer_.LineEnd();

    printer_.Print(kOneDirectionOn);
    printer_.LineEnd();

    printer_.SetWidth(kCondensedWidth);
    ColumnHeading();
    printer_.LineEnd();

    const int participants = std::min<int>(pool_.participantCount, kMaxParticipants);
    for (int participant = 1; participant <= participants; ++participant) {
      Row(participant);
      if (participant == kRowsOnFirstPage) {
        PlaceLine(PageEnd::kPageTwoFollows);
        printer_.Print(kDoubleWidth);
        printer_.Tab(32);
        printer_.Print("PAGE 2");
        printer_.Print("\n\n");
        printer_.LineEnd();
        ColumnHeading();
        printer_.LineEnd();
      }
    }
    PlaceLine(PageEnd::kLastPage);
    printer_.Print(kFormFeed);
  }

 private:
  int TeamCount() const { return std::min<int>(pool_.teamCount, kMaxTeams); }

  // Four lines, the short names standing vertically: team t's characters in column 20 + 3t.
  void ColumnHeading() {
    for (size_t line = 0; line < kShortNameLines; ++line) {
      printer_.Tab(23);
      for (int team = 1; team <= TeamCount(); ++team) {
        const std::string& shortName = pool_.teamShortName[static_cast<size_t>(team)];
        printer_.Print(std::string(1, line < shortName.size() ? shortName[line] : ' '));
        printer_.Print("  ");
      }
      printer_.LineEnd();
    }
  }

  // The name, then each team's confidence text in a cell of three from column 22 on; a name that
  // reaches column 22 puts the cells on the next line.
  void Row(int participant) {
    printer_.Print(pool_.participantName[static_cast<size_t>(participant)]);
    printer_.Tab(22);
    for (int team = 1; team <= TeamCount(); ++team) {
      printer_.PrintTextField(
          pool_.picks[static_cast<size_t>(participant)][static_cast<size_t>(team)]);
    }
    printer_.LineEnd();
  }

  // The texts of the places, in normal print; the one after row 40 also ends the page and turns
  // condensed print on again for page 2.
  void PlaceLine(PageEnd pageEnd) {
    printer_.Print(kCondensedOff);
    printer_.Print("\n");
    printer_.LineEnd();
    printer_.Print("1st: ");
    printer_.Print(pool_.placeText1);
    printer_.Print("  2nd: ");
    printer_.Print(pool_.placeText2);
    printer_.Print("  3rd: ");
    printer_.Print(pool_.placeText3);
    if (layout_.placeLineOnOneLine) {
      printer_.Print("  ");
    } else {
      printer_.LineEnd();
    }
    printer_.Print(pool_.closingText1);
    printer_.Print("  ");
    printer_.Print(pool_.closingText2);
    if (pageEnd == PageEnd::kPageTwoFollows) {
      printer_.Print(kCondensedOn);
      printer_.Print(kFormFeed);
    }
    printer_.LineEnd();
  }

  PrinterChannel& printer_;
  const PoolData& pool_;
  SheetLayout layout_;
};

// An abandoned or failed printout leaves the channel at the width of the next report's reset
// printer, not at the condensed width of the grid.
class NormalWidthAtEnd {
 public:
  explicit NormalWidthAtEnd(PrinterChannel& printer) : printer_(printer) {}
  ~NormalWidthAtEnd() { printer_.SetWidth(PrinterChannel::kDefaultWidth); }
  NormalWidthAtEnd(const NormalWidthAtEnd&) = delete;
  NormalWidthAtEnd& operator=(const NormalWidthAtEnd&) = delete;

 private:
  PrinterChannel& printer_;
};

}  // namespace

void RunSpreadsheetPrint(Program& program) {
  Console& console = program.console;
  PrinterChannel& printer = program.printer;
  SheetPrinter sheet(printer, program.pool);

  const int copies = AskForCopies(console);

  console.Locate(21, 28);
  console.PrintLine("NOW PRINTING COPY NO.");
  console.Locate(23, 15);
  console.PrintLine("Press FUNCT. 5 to stop printing and return to menu");
  NormalWidthAtEnd normalWidth(printer);
  printer.Print(kReset);

  ArmedReturnKey beepAndReturn(console.trap(), ReturnAction::kBeepAndReturn);
  for (int copy = 1; copy <= copies; ++copy) {
    console.Locate(21, 49);
    console.PrintNumberItem(copy);
    console.LineEnd();
    sheet.PrintCopy();
  }
  printer.SetWidth(PrinterChannel::kDefaultWidth);
  printer.Print(kCondensedOff);
  printer.Print(kOneDirectionOff);
}

}  // namespace scorvane
