/*
 * Draws the week's pick sheet into a PDF with cairo, a page for each participant or one blank
 * page. WritePickSheet owns the surface and the context, and SheetDrawer borrows the context to
 * draw a page per name. A page is laid out from the top down: each part starts at the height the
 * part before it reached, so their order matters. Cairo remembers a failure instead of reporting
 * it at each call, so the one check comes after the file is finished.
 */
#include "picks/pick_sheet.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <memory>

#include "common/kickoff_text.h"
#include "pdf/pdf_renderer.h"
#include "pool/pool_data.h"

namespace scorvane::picks {

namespace {

// A PDF surface measures in points, 72 to the inch: the page is 612 by 792 and the margin 54,
// which leaves 504 across for the content.
constexpr double kWidth = 8.5 * 72;
constexpr double kHeight = 11 * 72;
constexpr double kMargin = 0.75 * 72;
constexpr char kFont[] = "DejaVu Sans";

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

class SheetDrawer {
 public:
  SheetDrawer(cairo_t* cr, const Week& week) : cr_(cr), week_(week) {}

  void Page(const std::string& name) {
    double y = Heading(name, kMargin);
    y = Instructions(y);
    y = GamesTable(y);
    PointsAndTiebreaker(y);
  }

 private:
  // The title, PICK SHEET, the participant's name (or a line for it) and when the picks are due;
  // the height reached.
  double Heading(const std::string& name, double y) {
    // Text places its baseline at y, so y moves down before each line is drawn. Without a title
    // the rest simply starts higher.
    if (!week_.title.empty()) {
      y += 22;
      Text(week_.title, kMargin, y, 20, true, kWidth - 2 * kMargin, true);
      y += 10;
    }
    y += 20;
    Text("PICK SHEET", kMargin, y, 13, true, kWidth - 2 * kMargin, true);
    y += 34;
    Text("Name:", kMargin, y, 12, true);
    if (name.empty()) {
      Line(kMargin + 48, y + 3, kWidth - kMargin, y + 3, 0.8);
    } else {
      Text(name, kMargin + 48, y, 14, false, kWidth - 2 * kMargin - 48);
    }
    // Empty when LockOf finds no time. The deadline is then printed in the week's own words, and
    // with kickoffs it is not printed at all.
    std::optional<Kickoff> deadline = week_.LockOf(1);
    if (!week_.kickoffs.empty() || !week_.deadline.empty()) {
      y += 22;
      Text(!week_.kickoffs.empty() ? std::string("Each game's pick is due by its kickoff")
           : deadline              ? "Hand in by " + common::KickoffShown(*deadline)
                                   : "Hand in by " + week_.deadline,
           kMargin, y, 12, true, kWidth - 2 * kMargin);
    }
    return y;
  }

  double Instructions(double y) {
    y += 24;
    Text("Tick the team you pick to win in each game. Give each game its points, 1 to " +
             std::to_string(week_.games()) + ", each once:",
         kMargin, y, 10, false, kWidth - 2 * kMargin);
    y += 13;
    Text("the most to the pick you are surest of.", kMargin, y, 10, false, kWidth - 2 * kMargin);
    return y;
  }

  // The table: the game, a box and the name of each team, a box for the points.
  double GamesTable(double y) {
    const int games = week_.games();
    const double gameColumn = kMargin;
    const double firstTeam = kMargin + 52;
    const bool kickoffs = !week_.kickoffs.empty();
    // With kickoffs, the teams make room for a column of them.
    const double teamWidth = kickoffs ? 140 : 190;
    const double secondTeam = firstTeam + teamWidth;
    const double kickoffColumn = secondTeam + teamWidth;
    // The points column starts at 502. With kickoffs the teams end at 106 + 2 * 140 = 386, which
    // leaves 116 for the kickoff; without, they end at 106 + 2 * 190 = 486.
    const double pointsColumn = kWidth - kMargin - 56;
    // Rows are 30 high for up to 14 games, then shrink to keep the table within 430: 16 games get
    // 26.875 each. The max keeps a week without games from dividing by zero.
    const double rowHeight = std::min(30.0, 430.0 / std::max(games, 1));
    y += 22;
    Text("GAME", gameColumn, y, 9, true);
    Text("WINNER", firstTeam, y, 9, true);
    if (kickoffs) Text("KICKOFF", kickoffColumn, y, 9, true);
    Text("POINTS", pointsColumn, y, 9, true);
    y += 6;
    Line(kMargin, y, kWidth - kMargin, y, 1.2);
    for (int game = 1; game <= games; ++game) {
      double middle = y + rowHeight / 2;
      // The box stays at 14 until rows fall below 22, which happens from 20 games on (430 / 20 =
      // 21.5, a box of 13.5).
      double box = std::min(14.0, rowHeight - 8);
      Text(std::to_string(game), gameColumn + 8, middle + 4, 11, true);
      for (int side = 0; side < 2; ++side) {
        double x = side == 0 ? firstTeam : secondTeam;
        Box(x, middle - box / 2, box, box);
        // Box and gap take up to 21 of the column and the name at most its width less 30, so at
        // least 9 stay free before the next column.
        Text(week_.Team(side == 0 ? FirstTeamOf(game) : SecondTeamOf(game)).name, x + box + 7,
             middle + 4, 11, false, teamWidth - 30);
      }
      if (kickoffs) {
        Text(common::KickoffShown(week_.kickoffs[static_cast<size_t>(game - 1)]), kickoffColumn,
             middle + 3, 8, false, pointsColumn - kickoffColumn - 8);
      }
      Box(pointsColumn, middle - (rowHeight - 8) / 2, 44, rowHeight - 8);
      y += rowHeight;
      Line(kMargin, y, kWidth - kMargin, y, 0.4);
    }
    return y;
  }

  // The points to cross off, and the tiebreaker's box when the week asks for one.
  void PointsAndTiebreaker(double y) {
    const int games = week_.games();
    y += 24;
    std::string all;
    for (int points = 1; points <= games; ++points) all += std::to_string(points) + "  ";
    // All the numbers go on one line, however many there are; Text shrinks them to fit the width.
    Text("Points, each used once (cross them off):  " + all, kMargin, y, 10, false,
         kWidth - 2 * kMargin);
    // Without a game there may be no last two teams to name, so the count is checked before they
    // are read.
    if (week_.tiebreaker && games > 0) {
      y += 28;
      const std::string& first = week_.teams[week_.teams.size() - 2].name;
      const std::string& second = week_.teams.back().name;
      Text("Tiebreaker: total points of the last game, " + first + " v " + second + ":", kMargin, y,
           11, true, kWidth - 2 * kMargin - 70);
      Box(kWidth - kMargin - 56, y - 16, 56, 22);
    }
  }

  // The text at (x, baseline y), made smaller when it would run past `room`; centred on the page
  // when asked.
  void Text(const std::string& utf8, double x, double y, double size, bool bold, double room = 1e9,
            bool centred = false) {
    // The context keeps its font and size between calls, so both are set each time; otherwise a
    // size shrunk for one long name would carry over to the next text.
    cairo_select_font_face(cr_, kFont, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, utf8.c_str(), &extents);
    if (extents.x_advance > room) {
      // Width grows roughly in step with size: a text 600 wide at size 20, with room for 504, is
      // set at 20 * 504 / 600 = 16.8. It is measured again because centring needs the new width.
      cairo_set_font_size(cr_, size * room / extents.x_advance);
      cairo_text_extents(cr_, utf8.c_str(), &extents);
    }
    if (centred) x = (kWidth - extents.x_advance) / 2;
    cairo_move_to(cr_, x, y);
    cairo_show_text(cr_, utf8.c_str());
  }
  void Line(double x1, double y1, double x2, double y2, double width) {
    cairo_set_line_width(cr_, width);
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x2, y2);
    cairo_stroke(cr_);
  }
  void Box(double x, double y, double width, double height) {
    // Set here because Line leaves its own width in the context.
    cairo_set_line_width(cr_, 1);
    cairo_rectangle(cr_, x, y, width, height);
    cairo_stroke(cr_);
  }

  cairo_t* cr_;
  const Week& week_;
};

}  // namespace

void WritePickSheet(const Week& week, const std::string& path) {
  // Drawing text fills caches that live as long as the process; they go once the file is done.
  struct FontCachesReleased {
    ~FontCachesReleased() { ReleaseFontCaches(); }
  } released;
  // Declared after the guard and so destroyed before it: the context and the surface are gone when
  // the font caches are released, also when Refusal is thrown. If the file cannot be opened, cairo
  // returns a surface in an error state, not null.
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_pdf_surface_create(path.c_str(), kWidth, kHeight));
  std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
  SheetDrawer drawer(cr.get(), week);
  std::vector<std::string> names;
  for (const WeekParticipant& participant : week.participants) names.push_back(participant.name);
  if (names.empty()) names.push_back("");
  for (const std::string& name : names) {
    drawer.Page(name);
    cairo_show_page(cr.get());
  }
  // The context lets go of the surface first, then finishing writes out the rest of the file. The
  // status is read only after that, as a write can still fail while finishing.
  cr.reset();
  cairo_surface_finish(surface.get());
  cairo_status_t status = cairo_surface_status(surface.get());
  if (status != CAIRO_STATUS_SUCCESS) {
    throw Refusal("cannot write " + path + ": " + cairo_status_to_string(status));
  }
}

}  // namespace scorvane::picks
